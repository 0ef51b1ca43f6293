/*
 * Brings the literals of a spreadsheet statement into the form workbook, then ranges, and manages
 * the link that opens and saves workbooks. Items pass through EXPAND_SET_ARGS first, since SSARGS
 * groups a derived set by stepping over its whole run of entries. SSARGS then either cuts one
 * range into blocks of columns or fills empty ranges with object names. The link handle, the
 * unsaved flag and the message texts live in env and are shared by these calls.
 */
#include "spreadsheet/sheet_args.h"

#include <cstring>

#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "spreadsheet/workbook_link.h"

namespace tv::sheet {
namespace {

// The levels are thresholds: at 2 the resulting literals are printed, at 4 those on entry as well.
constexpr int TRACE_LEAVING = 2;
constexpr int TRACE_ENTRY = 4;

// The primitive parents of set s (s itself for a primitive set).
std::vector<std::int32_t> primitive_parents(std::int32_t* ws, const TVKTYPE& env, std::int32_t s) {
  // Entries s and s + 1 bound the set's slice of the parent list, the end excluded: 5 and 7 mean
  // cells 5 and 6. An empty slice marks a primitive set.
  const std::int32_t a = set_entry(ws, env, ST_LXSTUB, s);
  const std::int32_t b = set_entry(ws, env, ST_LXSTUB, s + 1);
  if (b <= a) return {s};
  std::vector<std::int32_t> out;
  for (std::int32_t k = a; k < b; ++k) out.push_back(int_entry(ws, env, env.compiler.tables.ndxstb.id, k));
  return out;
}

// An object of the grouped list: one item, or the run of a derived set.
struct Object {
  std::int32_t object;
  std::int32_t kind;
  // Width of the object's block in a divided range: the dimension for a derived set on output,
  // otherwise 1.
  std::int32_t columns;
};

std::vector<Object> group(std::int32_t* ws, const TVKTYPE& env, const std::vector<IoItem>& items, bool input,
                          std::size_t& last_derived) {
  std::vector<Object> out;
  last_derived = 0;
  for (std::size_t i = 0; i < items.size();) {
    const IoItem& it = items[i];
    if (!input && it.kind == CLASS_SET && it.form == FORM_DERIVED) {
      // The jump by d relies on the set having been expanded into d entries in a row; the minimum
      // of 1 keeps the loop moving. A two-dimensional set followed by an attribute is 3 items but
      // 2 objects, of 2 columns and 1 column.
      const std::int32_t d = std::max(OBJ_NDIM1(ws, env, it.set), 1);
      out.push_back({it.set, CLASS_SET, d});
      last_derived = i + 1;
      i += static_cast<std::size_t>(d);
    } else {
      out.push_back({it.kind == CLASS_SET ? it.set : it.object, it.kind, 1});
      ++i;
    }
  }
  return out;
}

void trace(TVKTYPE& env, const char* head, const std::vector<std::string>& literals) {
  for (const std::string& l : literals) PRINT_LINE(env, env.io.output_unit, std::string(head) + l);
}

void trace_leaving(TVKTYPE& env, const std::vector<std::string>& literals) {
  if (env.trace_level < TRACE_LEAVING) return;
  PRINT_LINE(env, env.io.output_unit, " LEAVING SSARGS, NTXTLIT = " + std::to_string(literals.size()));
  trace(env, "    STRING( I)=", literals);
  host().PRINTB();
}

}  // namespace

// Classes come in blocks of four per name table, so 4 to 7 all give an attribute's name. Objects
// are numbered from 1, and a number outside the table gives an empty name.
std::string item_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t kind, std::int32_t object) {
  NameKind k = NK_UNKNOWN;
  if (kind >= 0 && kind <= 3) k = NK_SCALAR;
  else if (kind >= 4 && kind <= 7) k = NK_ATTRIBUTE;
  else if (kind >= 8 && kind <= 11) k = NK_ROW;
  else if (kind == CLASS_SET) k = NK_SET;
  if (k == NK_UNKNOWN) return {};
  const NameTable& t = env.compiler.tables.names[k];
  if (object < 1 || object > t.count) return {};
  return std::string(name_cell(ws, env, t.names_id, object));
}

std::vector<IoItem> EXPAND_SET_ARGS(std::int32_t* ws, const TVKTYPE& env, const std::vector<IoItem>& items) {
  std::vector<IoItem> out;
  for (const IoItem& it : items) {
    if (it.kind == CLASS_SET && it.form == FORM_DERIVED) {
      // Both numbers are kept so that either default name can be found: the parent's when ranges
      // are given per item, the derived set's when they are given per object.
      for (std::int32_t p : primitive_parents(ws, env, it.set)) out.push_back({p, CLASS_SET, it.set, FORM_DERIVED});
    } else {
      out.push_back(it);
    }
  }
  return out;
}

bool ACTIVE_WORKBOOK(TVKTYPE& env, std::string& name) {
  if (XLXINIT(&env.data.spreadsheet_handle) == 0) return false;
  char buffer[XLX_TEXT_CAPACITY] = {};
  XLXGETNAMEOFACTIVEWORKBOOK(&env.data.spreadsheet_handle, buffer);
  name.assign(buffer, strnlen(buffer, sizeof buffer - 1));
  return !name.empty();
}

OpenStatus open_workbook(TVKTYPE& env, const std::string& name) {
  // A zero byte inside the name would end it early at the link and open another workbook. The link
  // is still started, so that its failure can be told from a name that cannot be opened.
  if (name.empty() || name.size() >= XLX_TEXT_CAPACITY || name.find('\0') != std::string::npos) {
    env.text.msg_text1.set(name);
    return XLXINIT(&env.data.spreadsheet_handle) == 0 ? OpenStatus::LinkFailed : OpenStatus::NotOpen;
  }
  // Switching workbooks saves the one written to before: done here, so that
  // a failure is reported as what it is, not as the new one not opening.
  std::string active;
  // The flag is set after the call returns because end_spreadsheet_link clears it. On a further
  // switch that call sees the flag, returns false again, and the flag is set once more, so an
  // earlier failure lasts until the end of the run.
  if (ACTIVE_WORKBOOK(env, active) && active != name && !end_spreadsheet_link(env)) env.data.workbook_unsaved = 1;
  env.text.msg_text1.set(name);
  // The save above sets the handle to zero, so the link has to be started again before the file is
  // opened.
  if (XLXINIT(&env.data.spreadsheet_handle) == 0) return OpenStatus::LinkFailed;
  return (XLXOPENFILE(&env.data.spreadsheet_handle, name.c_str()) & 1) != 0 ? OpenStatus::Open : OpenStatus::NotOpen;
}

bool end_spreadsheet_link(TVKTYPE& env) {
  // The kept failure is read and cleared together, so it is returned once unless the caller sets
  // it again.
  bool saved = env.data.workbook_unsaved == 0;
  env.data.workbook_unsaved = 0;
  if (env.data.spreadsheet_handle != 0 && XLXEXIT(&env.data.spreadsheet_handle) != XLX_OK) {
    ERRMSH(nullptr, env, Msg::FileWriteFailed);
    saved = false;
  }
  env.data.spreadsheet_handle = 0;
  return saved;
}

std::int32_t SSARGS(std::int32_t* ws, TVKTYPE& env, bool input, const std::vector<IoItem>& items,
                    std::vector<std::string>& literals, std::int32_t& objects) {
  if (env.trace_level >= TRACE_ENTRY) trace(env, " ON ENTRY-> ", literals);
  std::size_t last_derived = 0;
  const std::vector<Object> obj = group(ws, env, items, input, last_derived);
  objects = static_cast<std::int32_t>(obj.size());
  const std::size_t n_obj = obj.size(), n_items = items.size();
  std::int32_t status = ARGS_OK;
  std::vector<std::string> out;
  // The lambda lets each failure return early and still reach the common tail, which replaces the
  // literals on success alone and traces them in both cases. A workbook name filled in from the
  // active one stays even on failure.
  [&] {
    if (literals.empty()) literals.emplace_back();
    if (literals[0].empty()) {
      std::string active;
      if (!ACTIVE_WORKBOOK(env, active)) {
        status = ARGS_NO_WORKBOOK;
        return;
      }
      literals[0] = active;
      if (env.trace_level >= TRACE_ENTRY) trace(env, " ON ENTRY-> ", literals);
    }
    const std::size_t L = literals.size();
    // For a two-dimensional set and an attribute on output (2 objects, 3 items), 1, 2, 3 or 4
    // literals are accepted.
    if (L != 1 && L != 2 && L != n_obj + 1 && L != n_items + 1) {
      status = ARGS_COUNT_WRONG;
      return;
    }
    out.push_back(literals[0]);
    if (L == 2 && n_obj >= 2) {
      // One range divided among the objects, column by column.
      if (input && last_derived > 1) {
        status = ARGS_COUNT_WRONG;
        return;
      }
      const OpenStatus open = open_workbook(env, literals[0]);
      if (open != OpenStatus::Open) {
        status = open == OpenStatus::LinkFailed ? ARGS_LINK_FAILED : ARGS_OPEN_FAILED;
        return;
      }
      // Set before the query, so that a message about a failure can name the range.
      env.text.msg_text2.set(literals[1]);
      char sheet[XLX_TEXT_CAPACITY] = {};
      std::int32_t row = 0, column = 0, rows = 0, columns = 0;
      const std::int32_t r = XLXGETRANGEINFO(&env.data.spreadsheet_handle, literals[1].c_str(), sheet, &row, &column,
                                             &rows, &columns);
      if (r != XLX_OK) {
        status = r == XLX_NO_RANGE ? ARGS_NO_RANGE : ARGS_LINK_FAILED;
        return;
      }
      // The width must match the items, not the objects: a derived set needs one column per
      // component.
      if (columns != static_cast<std::int32_t>(n_items)) {
        env.run_error.msg_int[2] = static_cast<std::int32_t>(n_items);
        status = ARGS_COLUMNS_WRONG;
        return;
      }
      for (const Object& o : obj) {
        char built[XLX_TEXT_CAPACITY] = {};
        if ((XLXBUILDRANGE(&env.data.spreadsheet_handle, sheet, &row, &column, &rows, &o.columns, built) & 1) == 0) {
          status = ARGS_LINK_FAILED;
          return;
        }
        // The next block starts where this one ends. A range of 3 columns starting at column 3
        // gives a two-dimensional set columns 3 and 4, and the attribute after it column 5.
        column += o.columns;
        out.emplace_back(built);
      }
      return;
    }
    // When both counts fit, ranges go by object. This also covers a workbook alone, where each
    // object gets its default.
    const bool per_item = L == n_items + 1 && L != n_obj + 1;
    const std::size_t r = per_item ? n_items : n_obj;
    for (std::size_t k = 1; k <= r; ++k) {
      if (k < L && !literals[k].empty()) {
        out.push_back(literals[k]);
        continue;
      }
      const std::int32_t kind = per_item ? items[k - 1].kind : obj[k - 1].kind;
      const std::int32_t object = per_item ? items[k - 1].object : obj[k - 1].object;
      // An item known by number has no name that could serve as a range.
      if (kind == CLASS_NUMBER) {
        status = ARGS_NO_DEFAULT;
        return;
      }
      out.push_back(item_name(ws, env, kind, object));
    }
  }();
  if (status == ARGS_OK) literals = std::move(out);
  trace_leaving(env, literals);
  return status;
}

std::int32_t SSARGS_DEFAULT(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::vector<std::string>& literals) {
  const std::size_t d = static_cast<std::size_t>(std::max(OBJ_NDIM1(ws, env, set), 1));
  if (literals.empty() || literals[0].empty()) {
    std::string active;
    if (!ACTIVE_WORKBOOK(env, active)) return ARGS_LINK_FAILED;
    if (literals.empty()) literals.push_back(active);
    else literals[0] = active;
  }
  const std::size_t L = literals.size();
  if (L != 1 && L != 2 && L != d + 1) return ARGS_COUNT_WRONG;
  // A single range is taken as given, whatever the set's dimension; unlike in SSARGS it is not cut
  // into columns.
  if (L == 2) {
    trace_leaving(env, literals);
    return ARGS_OK;
  }
  std::vector<std::string> out{literals[0]};
  // With the workbook alone, one range named after the set is added; otherwise there is one per
  // component, and empty ones take the set's name.
  const std::size_t r = L == 1 ? 1 : d;
  const std::string own = item_name(ws, env, CLASS_SET, set);
  for (std::size_t k = 1; k <= r; ++k) out.push_back(k < L && !literals[k].empty() ? literals[k] : own);
  literals = std::move(out);
  trace_leaving(env, literals);
  return ARGS_OK;
}

}  // namespace tv::sheet
