/*
 * Writes model results to a database table and tells how it went. ODBC_OUT starts from the texts
 * and items of an @ODBC call, completes them with ODBCARG3 and passes names, classes and columns
 * on to ODBCEXP, which does the export. ODBCEXP looks up all pairs and collects their values
 * before it writes, so an unknown name or unequal lengths leave the table untouched; the cells
 * then go out in a single write. Failures come back as statuses, which the two functions at the
 * end turn into a message or a run code.
 */
#include "database/db_export.h"

#include <algorithm>

#include "database/db_connection.h"
#include "kernel/fortran_format.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/number_parse.h"
#include "kernel/params.h"
#include "model/model_names.h"
#include "model/name_lookup.h"
#include "model/solution_access.h"
#include "model/solution_values.h"
#include "model/value_storage.h"

namespace tv::db {
namespace {

constexpr std::int32_t TRACE_EXPORT = 4;
constexpr std::size_t SUMMARY_NAME_LIMIT = 200;
constexpr std::size_t LENGTHS_INSERT_LIMIT = 60;
constexpr std::size_t BUFFER_LIMIT = TEXT_LEN - 1;  // the names of source and table, NUL after them

bool is_set_kind(std::int32_t kind) { return kind == CLASS_SET; }

// One numeric pair: its object and how many rows it gives.
struct NumericPair {
  std::string name;
  std::int32_t kind = 0;
  NameRef ref;
  std::int32_t position = 0;  // kind 26: the caller's value
  std::int32_t rows = 0;
  std::string column;
  std::vector<double> values;  // the object's values in the pair's form
};

struct SetPair {
  std::string name;
  std::int32_t set = 0;
  std::int32_t rows = 0;
  std::vector<std::int32_t> index_sets;
  std::vector<std::string> columns;
};

// Carries the workspace, the environment and the flags through one export, so that an early exit
// is a plain return of fail or unknown. prepare must have succeeded for a pair before value reads
// it.
class Export {
 public:
  Export(std::int32_t* ws, TVKTYPE& env, std::int32_t flags) : ws_(ws), env_(env), flags_(flags) {}

  // The status comes back unchanged, reported or not. The table follows the order of the statuses
  // from 1 up, so a new status needs its message at the matching place; one above EXP_TOO_SMALL
  // returns without a message.
  std::int32_t fail(std::int32_t status) {
    static constexpr Msg BY_STATUS[] = {
        Msg::VariableNameUnknown, Msg::OutputNamesNeedValues, Msg::GeneratorOutOfMemory, Msg::OdbcServerError,
        Msg::DualsDisabled,       Msg::RangeOnSubstitutedRow, Msg::UnexpectedError,      Msg::OutputLengthsDiffer,
        Msg::RangeValuesDisabled, Msg::TableTooSmall};
    if ((flags_ & EXPORT_REPORTS) != 0 && status >= 1 && status <= EXP_TOO_SMALL)
      ERRMSH(ws_, env_, BY_STATUS[status - 1]);
    return status;
  }

  std::int32_t unknown(const std::string& name) {
    env_.text.msg_text2.set(name);
    return fail(EXP_UNKNOWN_NAME);
  }

  // The rows and the reading of each numeric pair.
  std::int32_t prepare(NumericPair& p, std::span<const double> caller_values) {
    if (p.kind == CLASS_CALLER_VALUE) {
      // A caller's value is named by its position, counted from 1 and written as text. With three
      // values, 1 to 3 pass, while 0, 4 or a text that is no number end as an unknown name.
      int position = 0;
      if (PARSE_INT(p.name, position, p.position) != NUM_OK || p.position < 1 ||
          static_cast<std::size_t>(p.position) > caller_values.size())
        return unknown(p.name);
      p.rows = 1;
      return EXP_OK;
    }
    p.ref = LOOKUP_NAME(ws_, env_, p.name);
    // The class holds two things: its range tells variables from rows, and the remainder is the
    // form of the value. Kind 5 is form 1 of a variable, kind 10 is form 2 of a row.
    const std::int32_t form = p.kind % 4;
    const bool row = p.ref.kind == NK_ROW;
    if (p.ref.kind != NK_SCALAR && p.ref.kind != NK_ATTRIBUTE && !row) return unknown(p.name);
    // Kinds 0 to 7 read variables, 8 to 11 rows.
    if ((p.kind >= CLASS_ROW) != row || p.kind > CLASS_ROW + 3) return unknown(p.name);
    // Tested before any value is read: form 1 needs DUALCO above 0, while forms 2 and 3 need
    // exactly 2.
    if (form == 1 && icell(env_, prm::DUALCO) <= 0) return fail(EXP_DUALS_OFF);
    if (form >= 2 && icell(env_, prm::DUALCO) != 2) return fail(EXP_RANGES_OFF);
    std::int32_t st = SOLUTION_OK;
    if (row) {
      st = row_object_values(ws_, env_, p.ref.index, form, p.values);
    } else {
      std::vector<std::int32_t> variables;
      if (p.ref.kind == NK_SCALAR) {
        variables.push_back(p.ref.index);
      } else {
        const std::int32_t n = member_count(ws_, env_, attribute_set(ws_, env_, p.ref.index));
        // Members count from 1, and their order here becomes the row order of the column.
        for (std::int32_t m = 1; m <= n; ++m) variables.push_back(attribute_variable(ws_, env_, p.ref.index, m));
      }
      st = variable_form_values(ws_, env_, variables, form, p.values);
    }
    static constexpr std::int32_t BY_STATUS[] = {EXP_OK,           EXP_DUALS_OFF, EXP_RANGES_OFF, EXP_SUBSTITUTED,
                                                 EXP_UNKNOWN_NAME, EXP_MEMORY,    EXP_UNEXPECTED};
    // Handled apart from the table because the name has to go into the message text. The other
    // solution statuses index the table directly, so its order must follow theirs.
    if (st == SOLUTION_BAD_OBJECT) return unknown(p.name);
    if (st != SOLUTION_OK) return fail(BY_STATUS[st]);
    p.rows = static_cast<std::int32_t>(p.values.size());
    return EXP_OK;
  }

  double value(const NumericPair& p, std::int32_t row, std::span<const double> caller_values) const {
    if (p.kind == CLASS_CALLER_VALUE) {
      double v = caller_values[static_cast<std::size_t>(p.position - 1)];
      SNAP_TO_ZERO(env_, v);
      return v;
    }
    return p.values[static_cast<std::size_t>(row)];
  }

  // The member name of a set pair's index set j in row r.
  std::string member(const SetPair& s, std::int32_t row, std::size_t j) const {
    // A primitive set is its own single index set, so the member's name is the cell. Otherwise the
    // member is split into one index per index set. Rows count from 0 and members from 1, hence
    // the + 1.
    if (s.index_sets.size() == 1 && s.index_sets[0] == s.set)
      return std::string(member_name(ws_, env_, s.set, row + 1));
    std::int32_t dimension = 0;
    std::vector<std::int32_t> indices(s.index_sets.size() + 1);
    MEMBER_INDICES(ws_, env_, s.set, row + 1, dimension, indices.data());
    return std::string(member_name(ws_, env_, s.index_sets[j], indices[j]));
  }

 private:
  std::int32_t* ws_;
  TVKTYPE& env_;
  std::int32_t flags_;
};

void trace_entry(TVKTYPE& env, std::int32_t count, const std::string& source, const std::string& table,
                 const std::vector<std::string>& names, const std::vector<std::string>& columns) {
  // Prints from trace level 5 up.
  if (env.trace_level <= TRACE_EXPORT) return;
  const std::int64_t unit = env.io.screen_unit;
  auto first10 = [](const std::vector<std::string>& list) {
    std::string joined;
    // The joined names are cut or padded to 10 characters, with NULs shown as blanks: COST and QTY
    // come out as COST QTY and two blanks.
    for (const std::string& n : list) joined += n + '\0';
    joined.resize(10, '\0');
    for (char& ch : joined)
      if (ch == '\0') ch = ' ';
    return joined;
  };
  PRINT_LINE(env, unit, " ENTER ODBCEXP, NPAIRS=" + fmt_i(count, 8));
  PRINT_LINE(env, unit, " KODBC=" + source);
  PRINT_LINE(env, unit, " ICHAR(KODBC(LENODBC+1)):" + fmt_i(0, 4));
  PRINT_LINE(env, unit, " KTABLE=" + table);
  PRINT_LINE(env, unit, " ICHAR(KTABLE(LENTAB+1)):" + fmt_i(0, 4));
  PRINT_LINE(env, unit, " KATTR=" + first10(names));
  PRINT_LINE(env, unit, " KCOL=" + first10(columns));
}

}  // namespace

void database_export_summary(TVKTYPE& env, const std::string& source, const std::string& table,
                             std::int32_t column_count, const std::vector<std::string>& columns,
                             std::int32_t model_rows, std::int32_t database_rows) {
  const std::int64_t unit = env.io.output_unit;
  PRINT_LINE(env, unit, "  Export Summary Report");
  PRINT_LINE(env, unit, "  ---------------------");
  PRINT_LINE(env, unit, "  Transfer Method:       ODBC BASED");
  PRINT_LINE(env, unit, "  ODBC Data Source:      " + source.substr(0, SUMMARY_NAME_LIMIT));
  PRINT_LINE(env, unit, "  Data Table Name:       " + table.substr(0, SUMMARY_NAME_LIMIT));
  PRINT_LINE(env, unit, "  Columns Specified:        " + fmt_i(column_count, 7));
  for (const std::string& c : columns)
    if (!c.empty()) PRINT_LINE(env, unit, "     " + c);
  PRINT_LINE(env, unit, "  TARVO Column Length:      " + fmt_i(model_rows, 7));
  PRINT_LINE(env, unit, "  Database Column Length:   " + fmt_i(database_rows, 7));
  PRINT_BLANK_LINES(env, unit, 1);
}

std::int32_t ODBCEXP(std::int32_t* ws, TVKTYPE& env, std::int32_t count, const std::string& source,
                     const std::string& table, const std::vector<std::string>& names,
                     const std::vector<std::string>& columns, const std::vector<std::int32_t>& kinds,
                     std::int32_t flags, std::span<const double> caller_values) {
  Export x(ws, env, flags);
  trace_entry(env, count, source, table, names, columns);
  if (ODBC_OPEN(env, source) != OPEN_OK) return x.fail(EXP_LINK);
  std::int32_t written = 0;
  std::int64_t rows = 0, width = 0;
  std::vector<std::string> used_columns;
  if (count < 1) {
    // A special figure: one value in the first column.
    if (columns.empty()) return x.fail(EXP_UNEXPECTED);
    // The count serves as the code of the figure here; ODBC_OUT passes the object of a special
    // item in its place.
    double v = special_figure(env, count);
    SNAP_TO_ZERO(env, v);
    used_columns = {columns[0]};
    if (write_numbers(env, table, used_columns, {v}, written) != 0) return x.fail(EXP_LINK);
    rows = width = 1;
  } else {
    auto kind_of = [&](std::size_t i) { return i < kinds.size() ? kinds[i] : 0; };
    if (names.size() < static_cast<std::size_t>(count)) return x.fail(EXP_UNEXPECTED);
    // Sets first: their rows are their members, their columns their index sets.
    std::vector<SetPair> sets;
    std::vector<NumericPair> numbers;
    // Moves on with sets and numbers alike, so columns are handed out in the order of the pairs. A
    // set takes one per index set, and once the list runs out the rest get empty names.
    std::size_t column = 0;
    std::int64_t first_rows = -1;
    std::string lengths;
    bool lengths_differ = false;
    // The first pair sets the row count and later ones are held against it: 5, 5 and 4 rows set
    // lengths_differ. The length of the list is tested before a name is added, so the text can
    // pass 60 characters by one name.
    auto same_rows = [&](const std::string& name, std::int64_t n) {
      if (lengths.size() <= LENGTHS_INSERT_LIMIT) lengths += (lengths.empty() ? "" : "   ") + name;
      if (first_rows >= 0 && n != first_rows) lengths_differ = true;
      if (first_rows < 0) first_rows = n;
    };
    for (std::int32_t i = 0; i < count; ++i) {
      const std::string& name = names[static_cast<std::size_t>(i)];
      if (is_set_kind(kind_of(static_cast<std::size_t>(i)))) {
        const NameRef r = LOOKUP_NAME(ws, env, name);
        if (r.kind != NK_SET) return x.unknown(name);
        SetPair s{name, r.index, member_count(ws, env, r.index), index_sets(ws, env, r.index), {}};
        for (std::size_t j = 0; j < s.index_sets.size(); ++j)
          s.columns.push_back(column < columns.size() ? columns[column++] : std::string());
        same_rows(name, s.rows);
        sets.push_back(std::move(s));
      } else {
        NumericPair p;
        p.name = name;
        p.kind = kind_of(static_cast<std::size_t>(i));
        p.column = column < columns.size() ? columns[column++] : std::string();
        if (const std::int32_t st = x.prepare(p, caller_values); st != EXP_OK) return st;
        same_rows(name, p.rows);
        numbers.push_back(std::move(p));
      }
    }
    // Checked after the loop, so that the text can also list pairs behind the first mismatch.
    if (lengths_differ) {
      env.text.msg_text2.set(lengths);
      return x.fail(EXP_LENGTHS);
    }
    rows = std::max<std::int64_t>(first_rows, 0);
    std::size_t set_columns = 0;
    for (const SetPair& s : sets) set_columns += s.columns.size();
    width = static_cast<std::int64_t>(numbers.size() + set_columns);
    // Must match the order in which the cells are laid down. A set with columns A and B, followed
    // by a number with column C, gives C, A, B.
    for (const NumericPair& p : numbers) used_columns.push_back(p.column);
    for (const SetPair& s : sets) used_columns.insert(used_columns.end(), s.columns.begin(), s.columns.end());
    // Row by row: the numbers, then the member names.
    std::vector<double> values;
    std::vector<std::string> texts;
    values.reserve(static_cast<std::size_t>(rows) * numbers.size());
    for (std::int64_t r = 0; r < rows; ++r) {
      for (const NumericPair& p : numbers) values.push_back(x.value(p, static_cast<std::int32_t>(r), caller_values));
      for (const SetPair& s : sets)
        for (std::size_t j = 0; j < s.columns.size(); ++j)
          texts.push_back(x.member(s, static_cast<std::int32_t>(r), j));
    }
    std::int32_t st = 0;
    if (sets.empty()) {
      st = write_numbers(env, table, used_columns, values, written);
    } else if (numbers.empty()) {
      st = write_texts(env, table, used_columns, texts, written);
    } else {
      // Numbers and names together: one write, so the table changes whole or not at all.
      std::vector<std::int32_t> cell_kinds;
      // Holds addresses into values and texts, which is why both are complete before this loop:
      // growing either vector now could leave the pointers dangling.
      std::vector<const void*> cells;
      for (std::int64_t r = 0; r < rows; ++r) {
        for (std::size_t j = 0; j < numbers.size(); ++j) {
          cell_kinds.push_back(0);
          cells.push_back(&values[static_cast<std::size_t>(r) * numbers.size() + j]);
        }
        for (std::size_t j = 0; j < set_columns; ++j) {
          cell_kinds.push_back(1);
          cells.push_back(texts[static_cast<std::size_t>(r) * set_columns + j].c_str());
        }
      }
      st = write_cells(env, table, used_columns, cell_kinds, cells, written);
    }
    if (st != 0) return x.fail(EXP_LINK);
  }
  // Keeps the division below away from 0. The link counts values, not rows: 12 values written in 3
  // columns are 4 rows.
  const std::int64_t columns_out = std::max<std::int64_t>(width, 1);
  const auto rows_written = static_cast<std::int32_t>(written / columns_out);
  if (icell(env, prm::TERSEO) == 0 && rows > 0)
    database_export_summary(env, source, table, static_cast<std::int32_t>(columns_out), columns,
                            static_cast<std::int32_t>(std::max<std::int64_t>(rows, 1)), rows_written);
  // The summary, where it is on, has been printed by now, so a table that is too small still gets
  // one. The rows taken and the rows needed are stored before fail, which may issue the message at
  // once.
  if (rows_written < rows) {
    env.text.msg_text2.set(table);
    env.run_error.msg_int[1] = rows_written;
    env.run_error.msg_int[2] = static_cast<std::int32_t>(rows);
    return x.fail(EXP_TOO_SMALL);
  }
  return EXP_OK;
}

// texts is taken by value because ODBCARG3 rewrites it. After ARGS_OK it holds at least the source
// and the table, which the indexing below relies on.
std::int32_t ODBC_OUT(std::int32_t* ws, TVKTYPE& env, std::vector<std::string> texts, const std::vector<IoItem>& items,
                      std::span<const double> caller_values) {
  switch (ODBCARG3(ws, env, texts, items)) {
    case ARGS_OK: break;
    case ARGS_INVALID: return EXP_ARGS;
    case ARGS_MEMORY: return EXP_MEMORY;
    case ARGS_LENGTHS: return EXP_LENGTHS;
    case ARGS_CALLER_VALUE: return EXP_DEFAULT_INDEX;
    default: return EXP_UNEXPECTED;
  }
  // The data source and the table each fit an 800-character buffer with its NUL.
  if (texts[0].size() > BUFFER_LIMIT || texts[1].size() > BUFFER_LIMIT) return EXP_ARGS;
  // Opened here as well because ODBCEXP turns every failed open into EXP_LINK, while this function
  // tells a link that did not start from a refused source.
  const std::int32_t open = ODBC_OPEN(env, texts[0]);
  if (open != OPEN_OK) return open == OPEN_NO_LINK ? EXP_MEMORY : EXP_LINK;
  std::int32_t count = static_cast<std::int32_t>(items.size());
  std::vector<std::string> names;
  std::vector<std::int32_t> kinds;
  for (const IoItem& i : items) {
    // One special output code takes over the whole call: it becomes the count, the other items are
    // dropped, and ODBCEXP writes that single figure to the first column.
    if (i.object <= 0) {
      count = i.object;
      names.clear();
      kinds.clear();
      break;
    }
    // The position travels as text, and prepare parses it back into a number.
    if (i.kind == CLASS_CALLER_VALUE) names.push_back(std::to_string(i.object));
    else if (i.kind >= CLASS_SCALAR && i.kind <= CLASS_SET) names.push_back(item_name(ws, env, i));
    else internal_stop("BAD NAME TYPE");
    kinds.push_back(i.kind);
  }
  const std::vector<std::string> columns(texts.begin() + 2, texts.end());
  // Flags of 0 keep ODBCEXP from issuing messages itself; the status goes back to the caller
  // instead.
  return ODBCEXP(ws, env, count, texts[0], texts[1], names, columns, kinds, 0, caller_values);
}

// Meant for failures: 0 lies outside the range too and gives UnexpectedError. The order is that of
// the table in fail, with one more entry for EXP_ARGS, and status 8 has a different message here.
Msg odbc_out_message(std::int32_t status) {
  static constexpr Msg BY_STATUS[] = {Msg::VariableNameUnknown, Msg::OutputNamesNeedValues, Msg::GeneratorOutOfMemory,
                                      Msg::OdbcServerError,     Msg::DualsDisabled,         Msg::RangeOnSubstitutedRow,
                                      Msg::UnexpectedError,     Msg::OutputLengthsVary,     Msg::RangeValuesDisabled,
                                      Msg::TableTooSmall,       Msg::OdbcArgumentsInvalid};
  return status >= 1 && status <= EXP_ARGS ? BY_STATUS[status - 1] : Msg::UnexpectedError;
}

// Status 1 gives 62 and status 10 gives 105. The fallback 58 is also the entry for status 7, so a
// status outside the table reads as an unexpected error.
std::int32_t odbc_out_run_code(std::int32_t status) {
  // The executor's codes of the messages above (COMPILE_ERRMSG's table).
  static constexpr std::int32_t BY_STATUS[] = {62, 40, 22, 63, 20, 57, 58, 61, 24, 105, 64};
  return status >= 1 && status <= EXP_ARGS ? BY_STATUS[status - 1] : 58;
}

}  // namespace tv::db
