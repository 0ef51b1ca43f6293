/*
 * Completes the texts of an @ODBC call with default names for data source, table and columns, and
 * puts them in one fixed order. The three entry points each build a Plan, which says what the
 * defaults are and which of them are refused with a status; normalize then does the checking and
 * filling for all three. Names and set structure come from the model's tables through ws and env.
 * On success the caller's texts are replaced, and on failure they stay as they were.
 */
#include "database/db_args.h"

#include <algorithm>

#include "kernel/fortran_format.h"
#include "kernel/line_writer.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"

namespace tv::db {
namespace {

constexpr std::int32_t TRACE_ARGUMENTS = 4;
constexpr std::int32_t NOT_COUNTED = -1;

// One column of the normal form: the item it belongs to, whether it is kept,
// the name it takes when its text is missing or empty (or the status that
// makes a default impossible), and the length the defaulted column has
// (NOT_COUNTED: none).
struct ColumnPlan {
  bool kept = true;
  std::string name;
  std::int32_t refused = ARGS_OK;
  std::int32_t length = NOT_COUNTED;
};

struct Plan {
  std::vector<ColumnPlan> columns;
  std::string table;  // the default table
  std::int32_t table_refused = ARGS_OK;
  bool title_may_be_empty = true;
  const char* trace = "";
};

std::string model_title(std::int32_t* ws, const TVKTYPE& env) {
  if (env.model.title_id <= 0 || env.model.title_len <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(block_words(ws, env, env.model.title_id)),
                     static_cast<std::size_t>(env.model.title_len));
}

void trace(TVKTYPE& env, const char* text, const std::vector<std::string>& texts) {
  if (env.trace_level < TRACE_ARGUMENTS) return;
  const std::int64_t unit = env.io.screen_unit;
  PRINT_LINE(env, unit, std::string(text) + std::to_string(texts.size()));
  for (std::size_t k = 0; k < texts.size(); ++k)
    PRINT_LINE(env, unit, "    STRING(" + fmt_i(static_cast<std::int32_t>(k + 1), 2) + ")=" + texts[k]);
}

// The normal form of the texts by the plan; the texts are left as they were
// on a failure.
std::int32_t normalize(std::int32_t* ws, TVKTYPE& env, std::vector<std::string>& texts, const Plan& plan) {
  const std::size_t n = texts.size(), c = plan.columns.size();
  auto failed = [&](std::int32_t status) {
    trace(env, plan.trace, texts);
    return status;
  };
  // Once a column is named there must be a text for every planned column, kept or not: with 3
  // columns, 0, 1, 2 or 5 texts pass, while 3, 4 or 6 do not.
  if (n >= 3 && n != c + 2) return failed(ARGS_INVALID);
  std::vector<std::string> out;
  if (n >= 1) {
    out.push_back(texts[0]);
  } else {
    out.push_back(model_title(ws, env));
    if (out.back().empty() && !plan.title_may_be_empty) return failed(ARGS_INVALID);
  }
  if (n >= 2 && !texts[1].empty()) {
    out.push_back(texts[1]);
  } else {
    if (plan.table_refused != ARGS_OK) return failed(plan.table_refused);
    out.push_back(plan.table);
  }
  std::int32_t length = NOT_COUNTED;
  // k also runs over dropped columns, so that texts[k + 2] stays beside its own column. With a
  // dropped two-column set, a kept attribute and five texts, the result is texts[0], texts[1] and
  // texts[4].
  for (std::size_t k = 0; k < c; ++k) {
    const ColumnPlan& col = plan.columns[k];
    if (!col.kept) continue;
    if (k + 2 < n && !texts[k + 2].empty()) {
      out.push_back(texts[k + 2]);
      continue;
    }
    if (col.refused != ARGS_OK) return failed(col.refused);
    if (col.length > 0) {
      // Columns named in the call are not compared. Defaults for an attribute over 5 members and a
      // scalar give 5 and then 1, hence ARGS_LENGTHS; an empty text for the attribute and a name
      // for the scalar pass.
      if (length != NOT_COUNTED && length != col.length) return failed(ARGS_LENGTHS);
      length = col.length;
    }
    out.push_back(col.name);
  }
  texts = std::move(out);
  trace(env, plan.trace, texts);
  return ARGS_OK;
}

bool is_set(const IoItem& item) { return item.kind == CLASS_SET; }
bool is_attribute(const IoItem& item) { return item.kind >= CLASS_ATTRIBUTE && item.kind < CLASS_ROW; }

// The columns of a set: one per index set, named by it.
void set_columns(std::int32_t* ws, const TVKTYPE& env, std::int32_t set, bool kept, std::int32_t length,
                 std::vector<ColumnPlan>& out) {
  for (std::int32_t s : index_sets(ws, env, set)) out.push_back({kept, set_name(ws, env, s), ARGS_OK, length});
}

}  // namespace

std::string set_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t set) {
  return std::string(name_cell(ws, env, env.compiler.tables.names[NK_SET].names_id, set));
}

std::int32_t attribute_set(std::int32_t* ws, const TVKTYPE& env, std::int32_t attribute) {
  return int_entry(ws, env, env.compiler.tables.idownr_id, attribute);
}

// The class picks the name table and item.object the cell in it; ODBCARG3 refuses objects at or
// below 0 before it comes here.
std::string item_name(std::int32_t* ws, const TVKTYPE& env, const IoItem& item) {
  NameKind kind = NK_SCALAR;
  if (is_set(item)) kind = NK_SET;
  else if (is_attribute(item)) kind = NK_ATTRIBUTE;
  else if (item.kind >= CLASS_ROW && item.kind < CLASS_SET) kind = NK_ROW;
  return std::string(name_cell(ws, env, env.compiler.tables.names[kind].names_id, item.object));
}

std::vector<std::int32_t> index_sets(std::int32_t* ws, const TVKTYPE& env, std::int32_t set) {
  // The index sets lie in the half-open range from this set's entry to the next one's, so the
  // entry after the last set is read too. An empty range marks a primitive set, and the result is
  // never empty.
  const std::int32_t a = set_entry(ws, env, ST_LXSTUB, set), b = set_entry(ws, env, ST_LXSTUB, set + 1);
  if (b <= a) return {set};
  std::vector<std::int32_t> out;
  for (std::int32_t k = a; k < b; ++k) out.push_back(int_entry(ws, env, env.compiler.tables.ndxstb.id, k));
  return out;
}

std::int32_t item_columns(std::int32_t* ws, const TVKTYPE& env, const IoItem& item) {
  return is_set(item) ? std::max(OBJ_NDIM1(ws, env, item.object), 1) : 1;
}

std::int32_t ODBCARG3(std::int32_t* ws, TVKTYPE& env, std::vector<std::string>& texts, const std::vector<IoItem>& items) {
  Plan plan;
  plan.trace = " LEAVING ODBCARG3, NTXTLIT = ";
  plan.title_may_be_empty = false;
  plan.table_refused = ARGS_INVALID;
  // The first set or attribute settles the table. With neither, as when only scalars are written,
  // table_refused stays ARGS_INVALID and the call must name its table.
  for (const IoItem& item : items) {
    if (is_set(item) || is_attribute(item)) {
      plan.table = set_name(ws, env, is_set(item) ? item.object : attribute_set(ws, env, item.object));
      plan.table_refused = ARGS_OK;
      break;
    }
  }
  for (const IoItem& item : items) {
    if (is_set(item)) {
      set_columns(ws, env, item.object, true, member_count(ws, env, item.object), plan.columns);
      continue;
    }
    ColumnPlan col;
    // Tested first because class 26 also lies above CLASS_SET and would otherwise end as
    // ARGS_INVALID. A refusal takes effect only where normalize finds no text for the column.
    if (item.kind == CLASS_CALLER_VALUE) {
      col.refused = ARGS_CALLER_VALUE;
    } else if (item.object <= 0 || item.kind < CLASS_SCALAR || item.kind >= CLASS_SET) {
      col.refused = ARGS_INVALID;
    } else {
      col.name = item_name(ws, env, item);
      // Rows get a default name but no length, so they take no part in the length check.
      if (item.kind < CLASS_ATTRIBUTE) col.length = 1;
      else if (is_attribute(item)) col.length = member_count(ws, env, attribute_set(ws, env, item.object));
    }
    plan.columns.push_back(col);
  }
  return normalize(ws, env, texts, plan);
}

std::int32_t ODBCARGS(std::int32_t* ws, TVKTYPE& env, std::vector<std::string>& texts, std::int32_t set) {
  Plan plan;
  plan.trace = " LEAVING ODBCARGS, NTXTLIT = ";
  plan.table = set_name(ws, env, set);
  // All columns belong to one set, so NOT_COUNTED leaves the length check out.
  set_columns(ws, env, set, true, NOT_COUNTED, plan.columns);
  return normalize(ws, env, texts, plan);
}

std::int32_t ODBCARGS_DEFAULT(std::int32_t* ws, TVKTYPE& env, std::int32_t table_set, std::int32_t form,
                              std::vector<std::string>& texts, std::vector<IoItem>& items) {
  Plan plan;
  plan.trace = " LEAVING ODBCARGS, NTXTLIT = ";
  if (table_set > 0) plan.table = set_name(ws, env, table_set);
  else plan.table_refused = ARGS_INVALID;
  std::vector<IoItem> kept;
  for (const IoItem& item : items) {
    const bool keep = (form == FORM_SETS) == is_set(item);
    if (keep) kept.push_back(item);
    if (is_set(item)) set_columns(ws, env, item.object, keep, NOT_COUNTED, plan.columns);
    else plan.columns.push_back({keep, keep ? item_name(ws, env, item) : std::string(), ARGS_OK, NOT_COUNTED});
  }
  const std::int32_t status = normalize(ws, env, texts, plan);
  // A failure leaves items, like texts, as the caller passed it.
  if (status == ARGS_OK) items = std::move(kept);
  return status;
}

}  // namespace tv::db
