/*
 * Shows sets, attributes, scalar variables and rows as tables and lists, and also builds the lists
 * as workspace blocks for a caller that draws them itself. The listing helpers turn a name into
 * parallel arrays of object names, item codes and column titles. SETLISTREPORT has such a listing
 * printed, while BUILDLISTTABLE has its cells computed and gathers them in a TableBuilder before
 * copying them to blocks. The printing reports also give back the line numbers of their headers:
 * the capacity argument holds the room in the results on entry and the number of entries on
 * return.
 */
#include "reports/grid_reports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/attr_table.h"
#include "data/list_report.h"
#include "data/model_facts.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/number_parse.h"
#include "kernel/params.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/solution_values.h"

namespace tv {

namespace {

// A text that begins with this selects the whole list of sets in SETTABLEREPORT instead of naming
// one.
constexpr std::string_view ALL_SETS = "SETS:";
// Characters kept free in the input line capacity when a title is cut to length.
constexpr std::int32_t TITLE_ROOM = 24;

// The list of one browser command: objects of one name, and their titles.
struct Listing {
  ListObjects objects;
  std::vector<std::string> titles;
  // Names, codes and titles are parallel arrays, so they must grow together, and count must follow
  // them.
  void add(const std::string& name, std::int32_t code, std::string_view title = {}) {
    objects.names.push_back(name);
    objects.codes.push_back(code);
    titles.emplace_back(title);
    ++objects.count;
  }
};

// Adds a scalar or an attribute under the same titles but with different item codes. The short
// form has two columns and the full form seven.
void variable_listing(Listing& l, const std::string& name, bool scalar, bool all) {
  l.add(name, scalar ? item::TEXT : item::FULL_NAME, "VARIABLE");
  l.add(name, scalar ? item::VALUE : item::ATTRIBUTE, "PRIMAL");
  if (!all) return;
  // The codes for lower bound, upper bound, type and class follow one another from this base, so
  // their order is fixed.
  const std::int32_t base = scalar ? item::SCALAR_LOWER : item::ATTR_LOWER;
  l.add(name, scalar ? item::VALUE + 1 : item::ATTRIBUTE + 1, "DUAL");
  l.add(name, base, "LOWER");
  l.add(name, base + 1, "UPPER");
  l.add(name, base + 2, "TYPE");
  l.add(name, base + 3, "CLASS");
}

// The short form has two columns and the full form five.
void row_listing(Listing& l, const std::string& name, bool all) {
  l.add(name, item::FULL_NAME, "ROW");
  l.add(name, item::ROW, "SLACK");
  if (!all) return;
  l.add(name, item::ROW + 1, "DUAL");
  l.add(name, item::ROW_RELATION, "TYPE");
  l.add(name, item::ROW_CLASS, "CLASS");
}

// Entry 0 is the set itself and the attributes follow. BUILDLISTTABLE relies on this order when it
// makes the titles.
void set_listing(std::int32_t* ws, const TVKTYPE& env, Listing& l, std::int32_t set, bool attributes) {
  const std::string name(object_table_name(ws, env, NK_SET, set));
  l.add(name, item::SET);
  if (!attributes) return;
  // The attributes of a set are numbered without gaps from this entry: a first number of 5 and a
  // count of 3 give attributes 5, 6 and 7.
  const std::int32_t first = set_entry(ws, env, ST_LASTUB, set);
  for (std::int32_t k = 0; k < set_attribute_count(ws, env, set); ++k)
    l.add(std::string(object_table_name(ws, env, NK_ATTRIBUTE, first + k)), item::ATTRIBUTE);
}

// The leading name characters of a text (A-Z, 0-9, "_" after upper-casing).
std::string leading_name(std::string_view text) {
  std::string name;
  for (const char c : text) {
    const char u = UPPER_CHAR(c);
    // The first character outside the name alphabet ends the name, as does reaching NAME_WIDTH;
    // cost(1) gives COST.
    if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_') || name.size() >= NAME_WIDTH) break;
    name += u;
  }
  return name;
}

// FIXED16_TEXT: the value in fixed point with 8 decimals in 16 characters
// (16 asterisks when it does not fit), right-aligned in 16.
std::string fixed16(double x) {
  char buf[64];
  // The test replaces a negative zero with plain zero, so no minus sign is printed for it.
  std::snprintf(buf, sizeof buf, "%.8f", x == 0.0 ? 0.0 : x);
  std::string s(buf);
  // 2.5 becomes 2.50000000 with six blanks before it. 1234567 fills the 16 characters exactly, and
  // 12345678 needs 17 and is shown as asterisks. A number too long for the buffer is cut to 63
  // characters, which still fails this test.
  if (s.size() > 16) return std::string(16, '*');
  return std::string(16 - s.size(), ' ') + s;
}

// Collects line numbers in the caller's array. Numbers beyond its room are dropped, so count stays
// within what was really stored.
struct Entries {
  std::span<std::int32_t> out;
  std::int32_t count = 0;
  void add(std::int32_t v) {
    if (static_cast<std::size_t>(count) < out.size()) out[static_cast<std::size_t>(count++)] = v;
  }
};

// Prints the scalar variables in one table without going through the list report, as the columns
// are lined up over the longest name. The number of a scalar also serves as its number in the
// variable tables.
void all_scalars(std::int32_t* ws, TVKTYPE& env, bool all, std::int32_t flag, Entries& e) {
  const std::int64_t unit = env.io.screen_unit;
  const NameTable& t = env.compiler.tables.names[NK_SCALAR];
  // The name column is at least as wide as its header, VARIABLE, which has 8 characters.
  std::size_t w = 8;
  for (std::int32_t v = 1; v <= t.count; ++v) w = std::max(w, object_table_name(ws, env, NK_SCALAR, v).size());
  auto pad = [](std::string s, std::size_t n) {
    s.resize(std::max(s.size(), n), ' ');
    return s;
  };
  // Puts a title at the right end of n columns with one blank after it. n must be larger than the
  // title's length, since the subtraction is unsigned. A width of 17 matches a 16-character number
  // and its separating blank.
  auto right = [](std::string_view title, std::size_t n) { return std::string(n - title.size() - 1, ' ') + std::string(title) + " "; };
  std::string header = " " + pad("VARIABLE", w + 1) + right("PRIMAL", 17);
  if (all) header += right("DUAL", 17) + right("LOWER", 17) + right("UPPER", 17) + right("TYPE", 5) + right("CLASS", 6);
  PRINT_LINE(env, unit, header);
  if (flag >= 0) e.add(1);
  const double inf = env.constants.infinity > 0.0 ? env.constants.infinity : ENGINE_INFINITY;
  const VariableTables& vt = env.compiler.tables.vars;
  auto bound = [&](double b, bool upper) {
    // Seven blanks and nine letters keep the 16 characters of a number. The sign comes from which
    // bound it is, not from the value.
    if (std::fabs(b) >= inf) return std::string(7, ' ') + (upper ? "+INFINITY" : "-INFINITY");
    return fixed16(b);
  };
  for (std::int32_t v = 1; v <= t.count; ++v) {
    // The printed value is read from the variable table; the solution query further down supplies
    // the DUAL column.
    const double value = reinterpret_cast<const double*>(block_words(ws, env, vt.real_id[VT_VALUE]))[v - 1];
    std::string line = " " + pad(std::string(object_table_name(ws, env, NK_SCALAR, v)), w + 1) +
                       fixed16(value == VAR_VALUE_UNSET ? 0.0 : value);
    if (all) {
      double x = 0.0, cost = 0.0;
      GET_VAR_SOLUTION(ws, env, v, x, cost, 0);
      double lo = reinterpret_cast<const double*>(block_words(ws, env, vt.real_id[VT_LOWER]))[v - 1];
      double up = UPPER_OF(reinterpret_cast<const double*>(block_words(ws, env, vt.real_id[VT_UPPER]))[v - 1]);
      // A lower bound of 0 with an upper bound at minus infinity stands for a free variable, which
      // is shown as unbounded on both sides.
      if (lo == 0.0 && up <= -inf) {
        lo = -inf;
        up = inf;
      }
      // A variable without a column gets class F; the others get N or L according to whether the
      // column is nonlinear.
      const std::int32_t j = variable_column(ws, env, v);
      line += " " + fixed16(cost) + " " + bound(lo, false) + " " + bound(up, true) + " " +
              (int_entry(ws, env, vt.int_id[VT_TYPE], v) == VAR_TYPE_INTEGER ? "I" : "C") + "   " + " " +
              (j < 0 ? "F" : column_nonlinear(ws, env, j) ? "N" : "L");
    }
    PRINT_LINE(env, unit, line);
  }
}

}  // namespace

// Returns the number of the set, or 0 when the name is unknown or belongs to another kind of
// object. The name as it was looked up is handed back in both cases.
std::int32_t FIND_SET_BY_NAME(std::int32_t* ws, TVKTYPE& env, std::string_view text, std::string& name) {
  name = leading_name(text);
  const NameRef ref = LOOKUP_NAME(ws, env, name);
  return ref.kind == NK_SET ? ref.index : 0;
}

std::int32_t ATTR_SET_SIZE(std::int32_t* ws, TVKTYPE& env, std::int32_t a) {
  return member_count(ws, env, attribute_set(ws, env, a));
}

// Prints one attribute as a table over its set. capacity_flag gives the room in results on entry;
// on return it is 1 when the title's line number was stored and 0 otherwise.
void ATTRTABLEREPORT(std::int32_t* ws, TVKTYPE& env, std::string_view name, std::int32_t& capacity_flag,
                     std::span<std::int32_t> results) {
  // The capacity is saved first, because the argument is cleared so that the error returns report
  // no entries.
  const std::int32_t capacity = capacity_flag;
  capacity_flag = 0;
  const NameRef ref = LOOKUP_NAME(ws, env, name);
  if (ref.kind != NK_ATTRIBUTE) {
    ERRMSH(ws, env, Msg::UnexpectedError);
    return;
  }
  const std::int32_t s = attribute_set(ws, env, ref.index);
  // Checked before the title is printed, so a set with too many dimensions produces the message
  // alone.
  if (OBJ_NDIM1(ws, env, s) > TABLE_POSITION_LIMIT) {
    env.run_error.msg_int[1] = TABLE_POSITION_LIMIT;
    ERRMSH(ws, env, Msg::TableDimensionTooLarge);
    return;
  }
  const std::string_view attr = object_table_name(ws, env, NK_ATTRIBUTE, ref.index);
  const std::size_t room = static_cast<std::size_t>(std::max(INPUT_LINE_CAPACITY - TITLE_ROOM, 0));
  PRINT_LINE(env, env.io.output_unit, " " + std::string(attr.substr(0, room)) + ":");
  if (capacity > 0 && !results.empty()) {
    results[0] = 1;
    capacity_flag = 1;
  }
  std::int32_t lines = 0;
  const std::int32_t st = ATTR_TABLE_WRITER(ws, env, s, attribute_place(ws, env, ref.index), {},
                                            default_table_columns(ws, env, s), env.io.screen_unit, lines);
  // The writer returns a status rather than issuing these two messages, so they are raised here.
  if (st == TABLE_TOO_MANY) ERRMSH(ws, env, Msg::TableDimensionTooLarge);
  if (st == TABLE_TOO_WIDE) ERRMSH(ws, env, Msg::ReportTooWide);
}

// Prints the membership table of one set or of the whole list, and records the line of each title
// that fits in results.
void SETTABLEREPORT(std::int32_t* ws, TVKTYPE& env, std::string_view text, std::int32_t& capacity_count,
                    std::span<std::int32_t> results) {
  // The room is the smaller of the array and the stated capacity, with a negative capacity taken
  // as 0: a capacity of 10 with an array of 4 gives 4.
  Entries e{results.subspan(0, std::min<std::size_t>(results.size(), static_cast<std::size_t>(std::max(capacity_count, 0))))};
  capacity_count = 0;
  std::vector<std::int32_t> sets;
  std::string title;
  const bool all = text.substr(0, ALL_SETS.size()) == ALL_SETS;
  if (all) {
    for (std::int32_t s = 1; s <= set_count(env); ++s) sets.push_back(s);
  } else {
    std::string name;
    const std::int32_t s = FIND_SET_BY_NAME(ws, env, text, name);
    if (s == 0) {
      ERRMSH(ws, env, Msg::UnexpectedError);
      return;
    }
    sets.push_back(s);
    // For a single set the title is the caller's text as typed, cut at a null character or at the
    // title room. When there is no null character, find gives the largest value and the room
    // decides.
    title = std::string(text.substr(0, std::min(text.find('\0'), static_cast<std::size_t>(INPUT_LINE_CAPACITY - TITLE_ROOM))));
  }
  std::int32_t lines_so_far = 0;
  for (const std::int32_t s : sets) {
    if (OBJ_NDIM1(ws, env, s) > TABLE_POSITION_LIMIT) {
      env.run_error.msg_int[1] = TABLE_POSITION_LIMIT;
      ERRMSH(ws, env, Msg::TableDimensionTooLarge);
      break;
    }
    PRINT_BLANK_LINES(env, env.io.screen_unit, 1);
    PRINT_LINE(env, env.io.output_unit, " " + (all ? std::string(object_table_name(ws, env, NK_SET, s)) : title) + ":");
    e.add(lines_so_far + 2);
    std::int32_t lines = 0;
    const std::int32_t st =
        ATTR_TABLE_WRITER(ws, env, s, 0, {}, default_table_columns(ws, env, s), env.io.screen_unit, lines);
    if (st == TABLE_TOO_MANY) {
      ERRMSH(ws, env, Msg::TableDimensionTooLarge);
      break;
    }
    if (st == TABLE_TOO_WIDE) {
      ERRMSH(ws, env, Msg::ReportTooWide);
      break;
    }
    lines_so_far += lines + 2;
  }
  // Also reached after a break, so the titles printed before an error are still counted.
  capacity_count = e.count;
}

// Prints the list that kind selects. Kinds 1, 2, 10 and 11 are sets, 5, 6, 14 and 15 rows, 3 and 4
// an attribute, 7 and 8 a scalar, 16 and 17 the table of scalars. An unknown name or kind prints
// nothing and still returns true; false means memory ran out.
bool SETLISTREPORT(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t flag,
                   std::span<std::int32_t> results, std::int32_t& capacity_count, std::string_view text) {
  Entries e{results.subspan(0, std::min<std::size_t>(results.size(), static_cast<std::size_t>(std::max(capacity_count, 0))))};
  capacity_count = 0;
  std::int32_t base = 0;
  bool stepwise = false;
  auto report = [&](Listing& l, bool set_list) {
    ListReportRequest rq;
    rq.header = set_list ? 1 : 0;
    rq.titles = l.titles;
    rq.flags = -1;
    rq.messages = -1;
    ListReportLines lines;
    const std::int32_t st = LIST_REPORT(ws, env, l.objects, rq, lines);
    // Header lines are counted within one list, so the lines of the lists before it are added.
    for (const std::int32_t h : lines.header_lines) e.add(h + base);
    if (stepwise) {
      PRINT_BLANK_LINES(env, env.io.screen_unit, 1);
      base += lines.line_count + 1;
    }
    return st != LIST_NO_MEMORY;
  };
  try {
    // These kinds ask for the full set of columns; for sets the choice of attributes is made
    // separately below.
    const bool all = kind == 4 || kind == 6 || kind == 8 || kind == 11 || kind == 15 || kind == 17;
    switch (kind) {
      case 1: case 2: case 10: case 11: {
        stepwise = true;
        std::vector<std::int32_t> sets;
        if (kind <= 2) {
          std::string name;
          if (const std::int32_t s = FIND_SET_BY_NAME(ws, env, text, name); s > 0) sets.push_back(s);
        } else {
          for (std::int32_t s = 1; s <= set_count(env); ++s) sets.push_back(s);
        }
        for (const std::int32_t s : sets) {
          Listing l;
          set_listing(ws, env, l, s, kind == 2 || kind == 11);
          if (!report(l, true)) return false;
        }
        break;
      }
      case 5: case 6: case 14: case 15: {
        stepwise = true;
        std::vector<std::string> rows;
        if (kind <= 6) {
          // The name ends at a null character, and blanks at its end are removed before the
          // lookup.
          const std::string name(trim_right(text.substr(0, std::min(text.find('\0'), text.size()))));
          const NameRef ref = LOOKUP_NAME(ws, env, name);
          int pos = 0;
          std::int32_t n = 0;
          if (ref.kind == NK_ROW) {
            rows.emplace_back(object_table_name(ws, env, NK_ROW, ref.index));
          } else if (!name.empty() && name[0] >= '0' && name[0] <= '9' && PARSE_INT(name, pos, n) == NUM_OK &&
                     n >= 1 && n <= env.compiler.tables.row_count && env.compiler.tables.row_name_id > 0 &&
                     int_entry(ws, env, env.compiler.tables.row_name_id, n) <= 0) {
            // A number is taken as a row only when the text starts with a digit, lies between 1
            // and the row count, and the row has no name of its own. A named row must be asked for
            // by its name.
            rows.push_back(std::to_string(n));
          }
        } else {
          // This runs over the row names, so rows without a name do not appear in the list.
          for (std::int32_t r = 1; r <= env.compiler.tables.names[NK_ROW].count; ++r)
            rows.emplace_back(object_table_name(ws, env, NK_ROW, r));
        }
        for (const std::string& r : rows) {
          Listing l;
          row_listing(l, r, all);
          if (!report(l, false)) return false;
        }
        break;
      }
      case 3: case 4: case 7: case 8: {
        // Here the name ends at the first blank or null character, and it is then cut to
        // NAME_WIDTH.
        const std::string_view bare = text.substr(0, std::min({text.find(' '), text.find('\0'), text.size()}));
        const std::string name(bare.substr(0, std::min<std::size_t>(bare.size(), NAME_WIDTH)));
        const NameRef ref = LOOKUP_NAME(ws, env, name);
        const bool scalar = kind >= 7;
        if (ref.kind != (scalar ? NK_SCALAR : NK_ATTRIBUTE)) break;
        Listing l;
        variable_listing(l, name, scalar, all);
        if (!report(l, false)) return false;
        break;
      }
      case 16: case 17: all_scalars(ws, env, kind == 17, flag, e); break;
      default: break;
    }
  } catch (const std::bad_alloc&) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    // The headers entered before memory ran out are still reported.
    capacity_count = e.count;
    return false;
  }
  capacity_count = e.count;
  return true;
}

namespace {

// The cells of a list-report table appended to the list table.
struct TableBuilder {
  std::vector<std::int32_t> kinds, index;
  std::string texts;
  std::vector<double> values;
  std::vector<std::string> titles;
  std::int32_t rows = 0, columns = 0;

  void text(std::string_view t) {
    kinds.push_back(0);
    // The place is taken before the text is added. AB followed by C gives the places 1 and 4, as
    // AB and its null character fill the first three.
    index.push_back(static_cast<std::int32_t>(texts.size()) + 1);
    texts.append(t);
    texts.push_back('\0');
  }
  void number(double x) {
    kinds.push_back(1);
    index.push_back(static_cast<std::int32_t>(values.size()) + 1);
    values.push_back(x);
  }
  // The table of one list; bound columns show infinite bounds as text.
  void append(const TVKTYPE& env, const ListObjects& objects, const ListTable& t) {
    const double inf = env.constants.infinity > 0.0 ? env.constants.infinity : ENGINE_INFINITY;
    // The column count of the last list is kept while rows add up, so the lists appended to one
    // builder must have the same columns.
    columns = t.columns;
    std::vector<std::int32_t> code_of_column;
    // One object can take several columns. Its code is repeated for them, so object_columns of 2
    // and 1 give the codes of objects 0, 0 and 1.
    for (std::size_t i = 0; i < t.object_columns.size(); ++i)
      for (std::int32_t k = 0; k < t.object_columns[i]; ++k) code_of_column.push_back(objects.codes[i]);
    for (std::int32_t r = 0; r < t.lines; ++r) {
      for (std::int32_t c = 0; c < t.columns; ++c) {
        const std::size_t cell = static_cast<std::size_t>(r) * static_cast<std::size_t>(t.columns) + static_cast<std::size_t>(c);
        if (t.kind[cell] == CELL_TEXT) {
          // The index counts from 1, and the text is read up to its null character.
          text(t.texts.data() + (t.index[cell] - 1));
          continue;
        }
        const double x = t.values[static_cast<std::size_t>(t.index[cell] - 1)];
        const std::int32_t code = code_of_column[static_cast<std::size_t>(c)];
        // Only columns with these codes show an infinite value as text; in another column a value
        // of that size remains a number.
        const bool bound = code == 15 || code == 16 || code == 19 || code == 20;
        if (bound && std::fabs(x) >= inf) text(x > 0.0 ? "+INFINITY" : "-INFINITY");
        else number(x);
      }
    }
    rows += t.lines;
  }
};

// Allocates a block and copies count items of element bytes into it. element must match the block
// type, since the copy is sized by it.
bool copy_block(std::int32_t* ws, TVKTYPE& env, std::int32_t type, const void* data, std::int64_t count,
                std::int32_t element, std::int32_t& id) {
  // An empty array still gets a block of one element, so the caller receives an id for it.
  std::int64_t size = std::max<std::int64_t>(count, 1);
  std::int32_t err = 0;
  SETBLK(type, size, ws, env, id, err);
  if (err != 0) return false;
  if (count > 0) std::memcpy(block_words(ws, env, id), data, static_cast<std::size_t>(count * element));
  return true;
}

}  // namespace

// Builds the cells and titles of a list as six workspace blocks. On success the caller holds their
// ids; on failure it gets false and an empty structure.
bool BUILDLISTTABLE(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::string_view name, ListTableBlocks& out) {
  // Cleared first, so that the early returns leave no ids from an earlier call.
  out = ListTableBlocks{};
  const std::string bare(trim_right(name.substr(0, std::min(name.find('\0'), name.size()))));
  TableBuilder b;
  auto unknown = [&] {
    // The name is placed in the input line before the message is issued, as the message concerns
    // that text.
    env.text.input_line.set(bare + " ");
    ERRMSH(ws, env, Msg::ModelObjectUnknown);
    return false;
  };
  auto body = [&](const Listing& l) {
    ListTable t;
    const std::int32_t st = LIST_REPORT_BODY(ws, env, l.objects, 0, t);
    if (st == LIST_NO_MEMORY) {
      ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
      return false;
    }
    if (st != LIST_OK) {
      ERRMSH(ws, env, Msg::UnexpectedError);
      return false;
    }
    // Appending is the last step, so a list that failed adds no rows.
    b.append(env, l.objects, t);
    return true;
  };
  bool done = false;
  try {
    switch (kind) {
      case 1: case 2: {
        std::string set_name;
        const std::int32_t s = FIND_SET_BY_NAME(ws, env, bare, set_name);
        if (s == 0) {
          ERRMSH(ws, env, Msg::SetNameInvalid);
          return false;
        }
        Listing l;
        set_listing(ws, env, l, s, kind == 2);
        std::int32_t sets[INDEX_SCOPE_LIMIT];
        const std::int32_t d = index_sets(ws, env, s, sets);
        // The member column of a set is shown as one column for each of its index sets. A set over
        // two index sets with the attributes COST and VOL therefore gets four titles.
        for (std::int32_t k = 0; k < d; ++k) b.titles.emplace_back(object_table_name(ws, env, NK_SET, sets[k]));
        // Starts at 1 because entry 0 is the set, whose titles were added just above.
        for (std::size_t i = 1; i < l.objects.names.size(); ++i) b.titles.push_back(l.objects.names[i]);
        done = body(l);
        break;
      }
      case 3: case 4: case 7: case 8: {
        const bool scalar = kind >= 7;
        if (LOOKUP_NAME(ws, env, bare).kind != (scalar ? NK_SCALAR : NK_ATTRIBUTE)) return unknown();
        Listing l;
        variable_listing(l, bare, scalar, kind == 4 || kind == 8);
        b.titles = l.titles;
        done = body(l);
        break;
      }
      case 5: case 6: {
        if (LOOKUP_NAME(ws, env, bare).kind != NK_ROW) return unknown();
        Listing l;
        row_listing(l, bare, kind == 6);
        b.titles = l.titles;
        done = body(l);
        break;
      }
      case 14: case 15: case 16: case 17: {
        const bool rows = kind <= 15;
        // Rows are counted by row_count, not by their names, so rows without a name are included
        // here.
        const std::int32_t n = rows ? env.compiler.tables.row_count : env.compiler.tables.names[NK_SCALAR].count;
        done = true;
        // The loop stops at the first list that fails, and done then carries the failure out of
        // the switch.
        for (std::int32_t k = 1; k <= n && done; ++k) {
          Listing l;
          // A row is asked for by its number written as text, which stands for the row whether or
          // not it has a name.
          if (rows) row_listing(l, std::to_string(k), kind == 15);
          else variable_listing(l, std::string(object_table_name(ws, env, NK_SCALAR, k)), true, kind == 17);
          // The lists have the same titles, so those of the first are kept.
          if (b.titles.empty()) b.titles = l.titles;
          done = body(l);
        }
        // With no rows or scalars the loop has set no titles. A made-up name supplies them and the
        // column count; it is not looked up, so the table has headers and zero rows.
        if (b.titles.empty()) {
          Listing l;
          if (rows) row_listing(l, "1", kind == 15);
          else variable_listing(l, "X", true, kind == 17);
          b.titles = l.titles;
          b.columns = static_cast<std::int32_t>(l.titles.size());
        }
        break;
      }
      default: return false;
    }
  } catch (const std::bad_alloc&) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    return false;
  }
  if (!done) return false;
  std::string titles;
  std::vector<std::int32_t> title_at;
  for (const std::string& t : b.titles) {
    // Titles are packed like the cell texts: ROW and SLACK start at places 1 and 5.
    title_at.push_back(static_cast<std::int32_t>(titles.size()) + 1);
    titles += t;
    titles.push_back('\0');
  }
  // The copies stop at the first one that fails, and the element sizes 4, 1 and 8 match the
  // integer, character and double blocks.
  const bool ok = copy_block(ws, env, BT_INT, b.kinds.data(), static_cast<std::int64_t>(b.kinds.size()), 4, out.kinds) &&
                  copy_block(ws, env, BT_INT, b.index.data(), static_cast<std::int64_t>(b.index.size()), 4, out.index) &&
                  copy_block(ws, env, BT_CHAR, b.texts.data(), static_cast<std::int64_t>(b.texts.size()), 1, out.texts) &&
                  copy_block(ws, env, BT_DOUBLE, b.values.data(), static_cast<std::int64_t>(b.values.size()), 8, out.values) &&
                  copy_block(ws, env, BT_CHAR, titles.data(), static_cast<std::int64_t>(titles.size()), 1, out.titles) &&
                  copy_block(ws, env, BT_INT, title_at.data(), static_cast<std::int64_t>(title_at.size()), 4, out.title_at);
  if (!ok) {
    // The blocks made before the failure are released here, since the structure handed back no
    // longer holds their ids.
    for (std::int32_t* id : {&out.kinds, &out.index, &out.texts, &out.values, &out.titles, &out.title_at}) RLSBLK(env, *id);
    out = ListTableBlocks{};
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    return false;
  }
  // The counts are filled in only after the six copies have succeeded, so a failed call does not
  // report rows without data.
  out.rows = b.rows;
  out.columns = b.columns;
  out.text_bytes = static_cast<std::int32_t>(b.texts.size());
  out.value_count = static_cast<std::int32_t>(b.values.size());
  return true;
}

}  // namespace tv
