/*
 * Turns a list of named objects into a table of cells and prints it as report lines. Each object
 * is first resolved to a kind, a line count and a column count; the line counts must agree, and
 * then the cells are filled line by line, with numbers and texts kept in separate pools that the
 * cells index from 1. The text target is opened only after the table is complete, so a list that
 * fails leaves the file alone. The header goes before the values because it can widen columns that
 * the value lines then use. Failures travel as status codes, and their messages are printed only
 * on request.
 */
#include "data/list_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "data/model_facts.h"
#include "data/name_patterns.h"
#include "data/text_target.h"
#include "executor/helpers.h"
#include "kernel/expr_text.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/number_parse.h"
#include "kernel/params.h"
#include "kernel/run_time.h"
#include "kernel/text_format.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/row_gather.h"
#include "model/solution_access.h"
#include "model/solution_values.h"
#include "model/value_storage.h"
#include "solver/result_summary.h"

namespace tv {

namespace {

bool variable_code(std::int32_t c) { return (c >= item::VALUE && c <= 7) || (c >= item::ATTR_LOWER && c <= 22); }
bool row_code(std::int32_t c) {
  return (c >= item::ROW && c <= 11) || c == item::ROW_INDICES || c == item::ROW_RELATION || c == item::ROW_CLASS;
}
// Codes whose columns hold numbers. put_number leaves a column's width at 0, so the header uses
// this test to give such a column the number field, and run uses it to leave that width alone.
bool number_code(std::int32_t c) {
  return (c >= 0 && c <= 11) || c == 15 || c == 16 || c == 19 || c == 20 || c == item::NUMBER;
}

// One object of the list as the first pass resolved it.
struct Resolved {
  std::int32_t code = 0;
  NameKind kind = NK_UNKNOWN;
  std::int32_t index = 0;
  std::int32_t lines = -1;  // -1: the object sets no line count
  std::int32_t columns = 1;
  std::int32_t row = 0;    // a row given by its number
  std::int32_t entry = 0;  // the value-array entry of a number item
  bool substituted = false;
  RowGather gather;
};

// Works in two passes over the list: resolve for each object, then fill for each line. It holds
// references, so the request and the table must outlive it, and the table must start empty because
// cells are only appended.
struct Body {
  std::int32_t* ws;
  TVKTYPE& env;
  const ListObjects& in;
  ListTable& t;
  std::vector<Resolved> objects;

  double infinity() const { return env.constants.infinity > 0.0 ? env.constants.infinity : ENGINE_INFINITY; }

  // Texts and numbers return before any name lookup and keep lines at -1, so they repeat on
  // however many lines the other objects set. A name whose kind does not fit its code gets one
  // more chance as a row number before it counts as unknown.
  std::int32_t resolve(std::int32_t i, Resolved& r) {
    const std::string& name = in.names[static_cast<std::size_t>(i)];
    r.code = in.codes[static_cast<std::size_t>(i)];
    if (r.code == item::TEXT) return LIST_OK;
    if (r.code == item::NUMBER) {
      int pos = 0;
      std::int32_t n = 0;
      // Text that is no number gives entry 0. Entries count from 1, so fill shows 0.0 for it.
      if (PARSE_INT(name, pos, n) != NUM_OK) n = 0;
      r.entry = n;
      return LIST_OK;
    }
    const NameRef ref = LOOKUP_NAME(ws, env, name);
    r.kind = ref.kind;
    r.index = ref.index;
    const bool fits = (ref.kind == NK_SET && r.code == item::SET) ||
                      ((ref.kind == NK_SCALAR || ref.kind == NK_ATTRIBUTE) &&
                       (variable_code(r.code) || r.code == item::FULL_NAME)) ||
                      (ref.kind == NK_ROW && (row_code(r.code) || r.code == item::FULL_NAME));
    if (!fits) return row_number(name, r) ? LIST_OK : unknown(name);
    switch (ref.kind) {
      case NK_ATTRIBUTE: r.lines = member_count(ws, env, attribute_set(ws, env, ref.index)); return LIST_OK;
      case NK_SCALAR: r.lines = 1; return LIST_OK;
      case NK_SET:
        r.columns = OBJ_NDIM1(ws, env, ref.index);
        r.lines = member_count(ws, env, ref.index);
        return LIST_OK;
      default: break;
    }
    const std::int32_t st = GATHER_ROWS(ws, env, ref.index, r.gather);
    if (st == GATHER_BAD_OBJECT || st == GATHER_TOO_MANY_INDICES) return LIST_GATHER_FAILED;
    if (st == GATHER_NO_MEMORY) return LIST_NO_MEMORY;
    r.substituted = st == GATHER_SUBSTITUTED;
    r.lines = r.gather.count();
    // The first gathered row sets the number of index columns, at least 1 even when no row was
    // gathered. Rows with fewer indices get empty cells in row_indices.
    if (r.code == item::ROW_INDICES)
      r.columns = std::max(r.gather.count() > 0 ? row_dimension(ws, env, r.gather.rows[0]) : 0, 1);
    return LIST_OK;
  }

  // A name that is no model object: a row of the model given by its number.
  bool row_number(const std::string& name, Resolved& r) {
    if (!row_code(r.code) && r.code != item::FULL_NAME) return false;
    // The full-name code also fits variables, so a number is taken as a row here only when the
    // lookup found nothing under that name.
    if (r.code == item::FULL_NAME && r.kind != NK_UNKNOWN) return false;
    if (name.empty() || name[0] < '0' || name[0] > '9') return false;
    int pos = 0;
    std::int32_t n = 0;
    // The whole name must be the number: "12" can be row 12, while "12A" is refused.
    if (PARSE_INT(name, pos, n) != NUM_OK || pos != static_cast<int>(name.size())) return false;
    if (n < 1 || n > env.compiler.tables.row_count || library_row(ws, env, n) == -2) return false;
    r.kind = NK_ROW;
    r.row = n;
    r.lines = 1;
    r.columns = 1;
    return true;
  }

  // Leaves the name, cut to NAME_WIDTH, in the environment record, where it remains after the
  // status is returned.
  std::int32_t unknown(const std::string& name) {
    std::string shown = name.substr(0, NAME_WIDTH);
    env.text.input_line.set(shown);
    return LIST_UNKNOWN_NAME;
  }

  // The variable of a scalar or attribute object at line m.
  std::int32_t variable(const Resolved& r, std::int32_t m) const {
    return r.kind == NK_SCALAR ? r.index : attribute_variable(ws, env, r.index, m);
  }

  // The cell's index is the 1-based place its value is about to take: with 4 values stored, the
  // new one gets 5. The column width is not touched, since numbers print in a field whose size
  // depends on PRECIS alone.
  void put_number(double x) {
    SNAP_TO_ZERO(env, x);
    t.kind.push_back(CELL_NUMBER);
    t.index.push_back(static_cast<std::int32_t>(t.values.size()) + 1);
    t.values.push_back(x);
  }

  // All texts share one block, each ended by a NUL, and the cell's index is the 1-based start of
  // its text. If "AB" is stored first it starts at 1 and takes 3 bytes, so the next text starts at
  // 4. The column grows to its longest text.
  void put_text(std::int32_t column, std::string_view text) {
    t.kind.push_back(CELL_TEXT);
    t.index.push_back(static_cast<std::int32_t>(t.texts.size()) + 1);
    t.texts.append(text);
    t.texts.push_back('\0');
    std::int32_t& w = t.widths[static_cast<std::size_t>(column)];
    w = std::max(w, static_cast<std::int32_t>(text.size()));
  }

  std::int32_t variable_cell(const Resolved& r, std::int32_t m, std::int32_t column) {
    const std::int32_t v = variable(r, m);
    // Codes from SCALAR_LOWER on drop by 4 onto the attribute codes, so 22 becomes 18 and one set
    // of cases serves scalars and attributes.
    const std::int32_t c = r.code >= item::SCALAR_LOWER ? r.code - 4 : r.code;
    double value = 0.0, cost = 0.0;
    if (c <= 7) {
      GET_VAR_SOLUTION(ws, env, v, value, cost, -1);
      // The low two bits pick the quantity, so codes 1 and 5 both give the cost, which needs
      // DUALCO of at least 1. Remainders 2 and 3 need DUALCO equal to 2 and a model without
      // integer variables.
      switch (c & 3) {
        case 0: put_number(value); return LIST_OK;
        case 1:
          if (icell(env, prm::DUALCO) < 1) return LIST_DUALS_OFF;
          put_number(cost);
          return LIST_OK;
        default: {
          if (icell(env, prm::DUALCO) != 2 || env.generator.integer_var_count > 0) return LIST_RANGES_OFF;
          double x = 0.0;
          variable_form_value(ws, env, v, c & 3, x);
          put_number(x);
          return LIST_OK;
        }
      }
    }
    const VariableTables& vt = env.compiler.tables.vars;
    const double lower = reinterpret_cast<const double*>(block_words(ws, env, vt.real_id[VT_LOWER]))[v - 1];
    const double upper = UPPER_OF(reinterpret_cast<const double*>(block_words(ws, env, vt.real_id[VT_UPPER]))[v - 1]);
    // A free variable is stored as lower bound 0 with an upper bound at or below minus infinity.
    // The two bound cases turn that pair into minus and plus infinity, as the stored figures would
    // mislead a reader.
    const bool free_marker = lower == 0.0 && upper <= -infinity();
    switch (c) {
      case item::ATTR_LOWER: put_number(free_marker ? -infinity() : lower); return LIST_OK;
      case item::ATTR_LOWER + 1: put_number(free_marker ? infinity() : upper); return LIST_OK;
      case item::ATTR_LOWER + 2:
        put_text(column, int_entry(ws, env, vt.int_id[VT_TYPE], v) == VAR_TYPE_INTEGER ? "I" : "C");
        return LIST_OK;
      default: {
        const std::int32_t j = variable_column(ws, env, v);
        // The test for a negative column comes first, so column_nonlinear is asked only about a
        // column that exists.
        put_text(column, j < 0 ? "F" : column_nonlinear(ws, env, j) ? "N" : "L");
        return LIST_OK;
      }
    }
  }

  std::int32_t row_cell(const Resolved& r, std::int32_t m, std::int32_t column) {
    // A row given by number has no gathered figures and is fetched on its own. Gathered rows are
    // read from parallel vectors, where line m is element m - 1.
    const std::int32_t row = r.row > 0 ? r.row : r.gather.rows[static_cast<std::size_t>(m - 1)];
    double slack = 0.0, dual = 0.0, up = 0.0, down = 0.0;
    if (r.row > 0) {
      GET_ROW_SOLUTION(ws, env, row, slack, dual, -1);
      row_ranges(ws, env, row, up, down);
    } else {
      const auto k = static_cast<std::size_t>(m - 1);
      slack = r.gather.slack[k];
      dual = r.gather.dual[k];
      up = r.gather.range_up[k];
      down = r.gather.range_down[k];
    }
    switch (r.code) {
      case item::ROW: put_number(slack); return LIST_OK;
      case item::ROW + 1:
        if (icell(env, prm::DUALCO) < 1) return LIST_DUALS_OFF;
        put_number(dual);
        return LIST_OK;
      case item::ROW + 2:
      case item::ROW + 3:
        // Substitution is tested before the range settings, so a substituted row reports
        // LIST_SUBSTITUTED even when ranges are switched off.
        if (r.substituted || row_substituted(ws, env, row)) return LIST_SUBSTITUTED;
        if (icell(env, prm::DUALCO) != 2 || env.generator.integer_var_count > 0) return LIST_RANGES_OFF;
        put_number(r.code == item::ROW + 2 ? up : down);
        return LIST_OK;
      case item::ROW_RELATION: {
        const GeneratedTables& g = env.generator.tables;
        // 99 matches no relation and gives an empty text. It stands in when there is no type table
        // or the row number lies above numcon.
        const std::int32_t type = g.row_int_id[RT_TYPE] > 0 && row <= g.numcon
                                      ? int_entry(ws, env, g.row_int_id[RT_TYPE], row)
                                      : 99;
        put_text(column, type == 0    ? "="
                         : type == 1  ? "<"
                         : type == -1 ? ">"
                         : type == 2  ? "MAX"
                         : type == -2 ? "MIN"
                                      : "");
        return LIST_OK;
      }
      case item::ROW_CLASS: {
        // -1 means the objective and -2 gives "F"; only results from 0 up are passed to
        // library_row_nonlinear.
        const std::int32_t lib = library_row(ws, env, row);
        const bool nonlinear = lib == -1 ? objective_nonlinear(ws, env) : lib >= 0 && library_row_nonlinear(env, lib);
        put_text(column, lib == -2 ? "F" : nonlinear ? "N" : "L");
        return LIST_OK;
      }
      default: {  // FULL_NAME
        char name[TEXT_LEN];
        const std::int32_t n = ROW_NAME(ws, env, row, name, TEXT_LEN);
        put_text(column, std::string_view(name, static_cast<std::size_t>(n)));
        return LIST_OK;
      }
    }
  }

  // The names of the index members of row `row` in columns column ...
  void row_indices(const Resolved& r, std::int32_t m, std::int32_t column) {
    if (r.row > 0) {
      put_text(column, DBL_TO_TEXT(r.row));
      return;
    }
    const std::int32_t row = r.gather.rows[static_cast<std::size_t>(m - 1)];
    const CompiledTables& c = env.compiler.tables;
    const std::int32_t h = row_dimension(ws, env, row);
    // A row's subscripts are stored as h sets followed by h members. With h = 2 and start = 7, the
    // sets are entries 7 and 8 and their members entries 9 and 10.
    const std::int32_t start = h > 0 ? int_entry(ws, env, c.row_subscript_start_id, row) : 0;
    for (std::int32_t k = 0; k < r.columns; ++k) {
      if (k >= h) {
        put_text(column + k, "");
        continue;
      }
      const std::int32_t set = int_entry(ws, env, c.row_subscripts.id, start + k);
      const std::int32_t member = int_entry(ws, env, c.row_subscripts.id, start + h + k);
      put_text(column + k, primitive_member_name(ws, env, set, member));
    }
  }

  // Appends one cell for each column of the table, in object order. write_values computes a cell's
  // place from its line and column, so a branch that added more or fewer cells than r.columns
  // would shift everything after it. A failure stops in mid-line, and LIST_REPORT_BODY then clears
  // the table.
  std::int32_t fill(std::int32_t line) {
    std::int32_t column = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const Resolved& r = objects[i];
      std::int32_t st = LIST_OK;
      if (r.code == item::TEXT) {
        put_text(column, in.names[i]);
      } else if (r.code == item::NUMBER) {
        put_number(in.values != nullptr && r.entry >= 1 ? in.values[r.entry - 1] : 0.0);
      } else if (r.kind == NK_SET) {
        std::int32_t sets[INDEX_SCOPE_LIMIT], comp[INDEX_SCOPE_LIMIT];
        const std::int32_t d = index_sets(ws, env, r.index, sets);
        const std::int32_t n = member_components(ws, env, r.index, line, comp);
        for (std::int32_t k = 0; k < r.columns; ++k)
          put_text(column + k, k < std::min(d, n) ? primitive_member_name(ws, env, sets[k], comp[k]) : "");
      } else if (r.kind == NK_ROW && r.code == item::ROW_INDICES) {
        row_indices(r, line, column);
      } else if (r.kind == NK_ROW) {
        st = row_cell(r, line, column);
      } else if (r.code == item::FULL_NAME) {
        char name[TEXT_LEN];
        const std::int32_t n = VAR_NAME(ws, env, variable(r, line), name, TEXT_LEN);
        put_text(column, std::string_view(name, static_cast<std::size_t>(n)));
      } else {
        st = variable_cell(r, line, column);
      }
      if (st != LIST_OK) return st;
      column += r.columns;
    }
    return LIST_OK;
  }

  // A negative count asks for one figure of the run instead of a list, giving a table of one line
  // and one column; names and codes are not read. object_columns stays empty, so write_header
  // prints nothing for it.
  std::int32_t special() {
    t.lines = 1;
    t.columns = 1;
    t.widths.assign(1, 0);
    double x = 0.0;
    switch (in.count) {
      case -1: x = STATUS_CODE(env); break;
      case -2: x = env.solver.status_record[status_item::ITERATIONS]; break;
      case -3: x = CLOCKGETRUNTIME(env); break;
      default: x = env.solver.bound; break;
    }
    put_number(x);
    return LIST_OK;
  }

  std::int32_t run() {
    if (in.count < 0) return special();
    // An empty list still has one line, without cells, so the report gets one blank line.
    if (in.count == 0) {
      t.lines = 1;
      return LIST_OK;
    }
    const auto n = static_cast<std::size_t>(in.count);
    objects.resize(n);
    std::int32_t lines = -1;
    std::size_t previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::int32_t st = resolve(static_cast<std::int32_t>(i), objects[i]);
      if (st != LIST_OK) return st;
      // Texts and numbers set no line count and are left out of the comparison. Otherwise each
      // count must equal the one before: 3 lines followed by 5 ends the run, with both object
      // names stored for the message.
      if (objects[i].lines < 0) continue;
      if (lines >= 0 && objects[i].lines != lines) {
        env.text.msg_text2.set(in.names[previous] + "   " + in.names[i]);
        return LIST_LENGTHS_DIFFER;
      }
      lines = objects[i].lines;
      previous = i;
    }
    // A list of only texts and numbers never sets a count, so it gets 0 lines and no values are
    // printed.
    t.lines = std::max(lines, 0);
    for (const Resolved& r : objects) {
      t.object_columns.push_back(r.columns);
      t.columns += r.columns;
    }
    // The widths must exist before the first fill, because put_text updates them by column number.
    t.widths.assign(static_cast<std::size_t>(t.columns), 0);
    const std::size_t cells = static_cast<std::size_t>(t.lines) * static_cast<std::size_t>(t.columns);
    t.kind.reserve(cells);
    t.index.reserve(cells);
    for (std::int32_t line = 1; line <= t.lines; ++line)
      if (const std::int32_t st = fill(line); st != LIST_OK) return st;
    // The single-letter columns are at least one character wide.
    for (std::size_t i = 0, c = 0; i < objects.size(); c += static_cast<std::size_t>(objects[i].columns), ++i)
      if (!number_code(objects[i].code)) t.widths[c] = std::max(t.widths[c], 1);
    return LIST_OK;
  }
};

// The report's lines: built as the items come, written at LINLEN.
struct Writer {
  TVKTYPE& env;
  std::int64_t unit;
  ListReportLines& out;
  std::size_t width;
  std::string line;

  // Ends the current line and clears it for the next. The count goes up before it is recorded, so
  // header_lines holds line numbers from 1. STRIP_E00 is applied to value lines only, since a
  // title is text that must stay as given.
  void write(bool header) {
    ++out.line_count;
    if (header) {
      out.header_lines.push_back(out.line_count);
      PRINT_LONG_LINE(env, unit, line);
    } else {
      STRIP_E00(line.data(), static_cast<std::int32_t>(std::min(line.size(), width)));
      PRINT_LONG_LINE(env, unit, line);
    }
    line.clear();
  }
};

// The digits are held to 1 to 17, so the field is 9 to 25 wide; PRECIS 7 gives 15. The 9 at the
// low end is needed: write_values copies the nine characters of "+INFINITY" to the field's end.
std::int32_t number_width(const TVKTYPE& env) { return std::clamp(icell(env, prm::PRECIS), 1, 17) + 8; }

// The header: the objects' titles over their columns.
void write_header(TVKTYPE& env, const ListObjects& in, const ListReportRequest& rq, ListTable& t, Writer& w) {
  const std::int32_t nw = number_width(env);
  std::size_t c = 0;
  for (std::size_t i = 0; i < t.object_columns.size(); ++i) {
    const std::int32_t cols = t.object_columns[i];
    // The object's width is one blank for each column plus the column widths. Text columns of 3
    // and 5 make 2 + 3 + 5 = 10. A title of 12 does not fit with its blank, so the last column
    // grows by 12 + 1 - 10 = 3 and the width becomes 13.
    std::int32_t g = cols;
    for (std::int32_t k = 0; k < cols; ++k) {
      const std::int32_t cw = t.widths[c + static_cast<std::size_t>(k)];
      g += cw == 0 && number_code(in.codes[i]) ? nw : cw;
    }
    // Header 1 takes the objects' own names as titles; other values take the request's titles,
    // with an empty one where the list is too short.
    std::string title = rq.header == 1 ? in.names[i] : i < rq.titles.size() ? rq.titles[i] : std::string();
    title = std::string(trim_right(title));
    const auto tl = static_cast<std::int32_t>(title.size());
    if (tl >= g) {
      t.widths[c + static_cast<std::size_t>(cols - 1)] += tl + 1 - g;
      g = tl + 1;
    }
    // An object's title is not split: if it would pass the line width, the line is written first.
    // The test for an empty line lets a title that is too wide stand alone.
    if (!w.line.empty() && w.line.size() + static_cast<std::size_t>(g) > w.width) w.write(true);
    // The first title starts after one blank at the left; later ones end at the right edge of
    // their width. With g = 10 and a title of 4, 6 blanks go before it.
    if (i == 0) {
      std::string field = " " + title;
      field.resize(static_cast<std::size_t>(std::max<std::int32_t>(g, static_cast<std::int32_t>(field.size()))), ' ');
      w.line += field;
    } else {
      w.line.append(static_cast<std::size_t>(g - tl), ' ');
      w.line += title;
    }
    c += static_cast<std::size_t>(cols);
  }
  if (!w.line.empty()) w.write(true);
}

void write_values(TVKTYPE& env, const ListObjects& in, const ListTable& t, bool progress, Writer& w) {
  const std::int32_t nw = number_width(env);
  const double inf = env.constants.infinity > 0.0 ? env.constants.infinity : ENGINE_INFINITY;
  std::string field;
  for (std::int32_t r = 1; r <= t.lines; ++r) {
    if (progress) host().PXBUPDT(&r);
    w.line.clear();
    for (std::int32_t c = 1; c <= t.columns; ++c) {
      const std::size_t cell = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(t.columns) +
                               static_cast<std::size_t>(c - 1);
      const bool number = t.kind[cell] == CELL_NUMBER;
      const std::int32_t fw = number ? nw : t.widths[static_cast<std::size_t>(c - 1)];
      // A row too wide for the line goes on in a new one, broken between fields and counting the
      // blank before the field. A field wider than the whole line is still written, on a line of
      // its own.
      if (!w.line.empty() && w.line.size() + 1 + static_cast<std::size_t>(fw) > w.width) w.write(false);
      w.line += ' ';
      if (!number) {
        const char* text = t.texts.data() + (t.index[cell] - 1);
        field.assign(text);
        if (static_cast<std::int32_t>(field.size()) < fw) field.resize(static_cast<std::size_t>(fw), ' ');
      } else {
        const double x = t.values[static_cast<std::size_t>(t.index[cell] - 1)];
        field.assign(static_cast<std::size_t>(fw), ' ');
        if (in.count >= 1 && std::fabs(x) >= inf) {
          const char* s = x > 0.0 ? "+INFINITY" : "-INFINITY";
          std::memcpy(field.data() + fw - 9, s, 9);
        } else if (in.count == -1 || in.count == -2) {
          // The status code and the iteration count print as whole numbers without sign: -3.7
          // would show as 3. Digits that do not fit leave the field blank instead of writing in
          // front of it.
          const std::string digits = std::to_string(static_cast<std::int64_t>(std::fabs(std::trunc(x))));
          if (static_cast<std::int32_t>(digits.size()) <= fw)
            std::memcpy(field.data() + fw - digits.size(), digits.data(), digits.size());
        } else {
          FMTNUM(env, x, field.data(), fw, false);
          RIGHT_JUSTIFY(field.data(), fw);
        }
      }
      w.line += field;
    }
    w.write(false);
  }
}

// The status is the index into MESSAGES, so the array must keep the order of the LIST_ codes. A
// status outside the tested range prints nothing and is returned as it is.
std::int32_t report_status(std::int32_t* ws, TVKTYPE& env, std::int32_t st) {
  static constexpr Msg MESSAGES[] = {Msg::GeneratorOutOfMemory, Msg::FileOpenFailed,      Msg::ModelObjectUnknown,
                                     Msg::GeneratorOutOfMemory, Msg::DualsDisabled,       Msg::RangeOnSubstitutedRow,
                                     Msg::UnexpectedError,      Msg::OutputLengthsDiffer, Msg::RangeValuesDisabled,
                                     Msg::TooManyFilesOpen};
  if (st >= LIST_CANNOT_OPEN && st <= LIST_TOO_MANY_FILES) ERRMSH(ws, env, MESSAGES[st]);
  return st;
}

}  // namespace

// The caller gets either a complete table or an empty one: the table is reset at the start and
// again on failure, and running out of memory becomes LIST_NO_MEMORY. With flag bit 1 the progress
// box is removed on success and on failure alike.
std::int32_t LIST_REPORT_BODY(std::int32_t* ws, TVKTYPE& env, const ListObjects& objects, std::int32_t flags,
                              ListTable& table) {
  table = ListTable{};
  std::int32_t st = LIST_OK;
  try {
    Body body{ws, env, objects, table, {}};
    st = body.run();
  } catch (const std::bad_alloc&) {
    st = LIST_NO_MEMORY;
  }
  if (st != LIST_OK) table = ListTable{};
  if ((flags & 1) != 0) host().PXBREMV();
  return st;
}

std::int32_t LIST_REPORT(std::int32_t* ws, TVKTYPE& env, const ListObjects& objects, const ListReportRequest& rq,
                         ListReportLines& lines) {
  lines = ListReportLines{};
  const bool progress = (rq.flags & 1) != 0;
  const bool messages = (rq.messages & 1) != 0;
  ListTable table;
  // The flags go in as 0 because this function posts and removes its own progress box, and only
  // after the table is built.
  std::int32_t st = LIST_REPORT_BODY(ws, env, objects, 0, table);
  if (st != LIST_OK) return messages ? report_status(ws, env, st) : st;
  std::int64_t unit = 0;
  bool owned = false;
  const std::int32_t open = open_text_target(env, rq.file, append_mode(rq.mode), unit, owned);
  if (open != TARGET_OK) {
    st = open == TARGET_CANNOT_OPEN ? LIST_CANNOT_OPEN : LIST_TOO_MANY_FILES;
    return messages ? report_status(ws, env, st) : st;
  }
  Writer w{env, unit, lines, static_cast<std::size_t>(std::max(icell(env, prm::LINLEN), 1)), {}};
  try {
    // A negative header value leaves the header out.
    if (rq.header >= 0) write_header(env, objects, rq, table, w);
    if (progress) {
      const std::int32_t range = table.lines;
      host().PXBPOST(&env, &range, " Building report ...", 20);
    }
    write_values(env, objects, table, progress, w);
  } catch (...) {
    if (progress) host().PXBREMV();
    // The target must be given up before the exception goes on, or the unit would stay open.
    // Running out of memory while writing therefore reaches the caller as an exception, not as a
    // status as in LIST_REPORT_BODY.
    discard_text_target(unit, owned);
    throw;
  }
  if (progress) host().PXBREMV();
  close_text_target(env, unit, owned);
  return LIST_OK;
}

}  // namespace tv
