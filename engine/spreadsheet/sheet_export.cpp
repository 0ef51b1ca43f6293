/*
 * Writes solution values, set member names and captured write items into workbook ranges, then
 * prints a summary of the transfer. OLE_OUT starts from item numbers: it normalises the literals
 * through SSARGS, turns items into names and hands them to EXPORTX, or sends the pending written
 * items when it is given none. EXPORTX leaves the work to export_pairs, which opens the workbook,
 * gathers all data and then writes it. Each put ends in after_put, which turns the link's result
 * into a status and moves the counts. Failures leave their texts and numbers in env for the
 * message chosen from the status.
 */
#include "spreadsheet/sheet_export.h"

#include <algorithm>
#include <cstdio>

#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/number_parse.h"
#include "kernel/params.h"
#include "kernel/upward_services.h"
#include "kernel/write_items.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/solution_access.h"
#include "model/solution_values.h"
#include "model/value_storage.h"
#include "spreadsheet/sheet_args.h"
#include "spreadsheet/workbook_link.h"

namespace tv::sheet {
namespace {

// Characters per name in the block handed to the link; longer names are cut to this.
constexpr std::int32_t NAME_CELL = 64;
constexpr std::size_t SUMMARY_WORKBOOK = 170;

// Right-aligned in 7 places so that the summary's figures line up; a longer number is printed
// whole.
std::string count7(std::int32_t n) {
  char b[32];
  std::snprintf(b, sizeof b, "%7d", n);
  return b;
}

// The order of the parents must agree with the one EXPAND_SET_ARGS uses: SSARGS lines up ranges by
// component, and the names are sliced in this order.
std::vector<std::int32_t> primitive_parents(std::int32_t* ws, const TVKTYPE& env, std::int32_t s) {
  const std::int32_t a = set_entry(ws, env, ST_LXSTUB, s);
  const std::int32_t b = set_entry(ws, env, ST_LXSTUB, s + 1);
  if (b <= a) return {s};
  std::vector<std::int32_t> out;
  for (std::int32_t k = a; k < b; ++k) out.push_back(int_entry(ws, env, env.compiler.tables.ndxstb.id, k));
  return out;
}

// The values of a numeric pair by its kind; a status above 0 on failure.
std::int32_t pair_values(std::int32_t* ws, TVKTYPE& env, const ExportPair& p, std::span<const double> caller_values,
                         std::vector<double>& out) {
  if (p.kind == CLASS_NUMBER) {
    // An index variable: its value where the statement ran.
    int end = 0;
    std::int32_t position = 0;
    // For an index variable the name is its position in decimal, counted from 1: "3" reads
    // caller_values[2]. Text that is no number, or a position outside the values, is an unknown
    // object.
    if (PARSE_INT(p.name, end, position) != NUM_OK || position < 1 ||
        static_cast<std::size_t>(position) > caller_values.size()) {
      env.text.input_line.set(p.name);
      env.text.msg_text2.set(p.name);
      return EX_UNKNOWN;
    }
    double v = caller_values[static_cast<std::size_t>(position - 1)];
    SNAP_TO_ZERO(env, v);
    out.assign(1, v);
    return EX_OK;
  }
  const NameRef r = LOOKUP_NAME(ws, env, p.name);
  const std::int32_t dualco = icell(env, prm::DUALCO);
  // The remainder selects the kind of figure, while the lookup decides what the object is: class 9
  // is 8 + 1, so form 1 of a row.
  const std::int32_t form = p.kind % 4;
  if (r.kind != NK_SCALAR && r.kind != NK_ATTRIBUTE && r.kind != NK_ROW) {
    env.text.input_line.set(p.name);
    env.text.msg_text2.set(p.name);
    return EX_UNKNOWN;
  }
  // Form 1 needs DUALCO to be nonzero, and forms 2 and 3 need it to be 2. Checked before any
  // values are fetched, so the user is told of the setting.
  if (form == 1 && dualco == 0) return EX_DUALS;
  if (form >= 2 && dualco != 2) return EX_RANGE_VALUES;
  std::int32_t st = SOLUTION_OK;
  if (r.kind == NK_ROW) {
    st = row_object_values(ws, env, r.index, form, out);
  } else {
    std::vector<std::int32_t> vars;
    if (r.kind == NK_SCALAR) {
      vars.push_back(r.index);
    } else {
      const std::int32_t set = int_entry(ws, env, env.compiler.tables.idownr_id, r.index);
      std::int32_t status = 0;
      // The set must be generated before its members are counted. The cells then follow member
      // order, 1 to n.
      upward().generate_set(ws, env, set, status);
      if (status != 0) return EX_MEMORY;
      const std::int32_t n = member_count(ws, env, set);
      for (std::int32_t m = 1; m <= n; ++m) vars.push_back(attribute_variable(ws, env, r.index, m));
    }
    st = variable_form_values(ws, env, vars, form, out);
  }
  // Indexed directly by the solution status with no range check, so a status added there needs an
  // entry here at the same position.
  static constexpr std::int32_t BY_STATUS[] = {EX_OK,     EX_DUALS,  EX_RANGE_VALUES, EX_SUBSTITUTED,
                                               EX_MEMORY, EX_MEMORY, EX_UNEXPECTED};
  return BY_STATUS[st];
}

// The member names of a set, member by member; for a derived set each
// member's component names side by side (components = its dimension).
std::int32_t set_names(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::vector<std::string>& out,
                       std::int32_t& components) {
  std::int32_t status = 0;
  // Generated first, because the count and the names below are those of the generated members.
  upward().generate_set(ws, env, set, status);
  if (status != 0) return EX_MEMORY;
  const std::vector<std::int32_t> parents = primitive_parents(ws, env, set);
  components = static_cast<std::int32_t>(parents.size());
  const std::int32_t n = member_count(ws, env, set);
  out.clear();
  std::vector<std::int32_t> idx(parents.size() + 1);
  for (std::int32_t m = 1; m <= n; ++m) {
    if (OBJ_NDIM(ws, env, set) == 0) {
      out.emplace_back(member_name(ws, env, set, m));
      continue;
    }
    std::int32_t dim = 0;
    MEMBER_INDICES(ws, env, set, m, dim, idx.data());
    // A derived set's names lie member by member: with 2 components, member 1 fills places 0 and
    // 1, member 2 places 2 and 3. The caller slices by this layout when each component has its own
    // range.
    for (std::size_t k = 0; k < parents.size(); ++k) out.emplace_back(member_name(ws, env, parents[k], idx[k]));
  }
  return EX_OK;
}

struct Counts {
  // Ranges written, ranges larger than their data, and cells filled, added up over all puts of one
  // export.
  std::int32_t found = 0, mismatches = 0, transferred = 0;
};

// The result of one put: a failure status, or the counts moved on.
std::int32_t after_put(TVKTYPE& env, std::int32_t result, const std::string& range, std::int32_t cells,
                       std::int32_t count, Counts& c, bool values) {
  // Set before the tests, so that whichever failure follows can be reported with the range's name.
  env.text.msg_text2.set(range);
  if (result == XLX_NO_WORKBOOK) return EX_LINK;
  // Another program writes the workbook: refused as a locked workbook is.
  if (result == XLX_LOCKED) return EX_OPEN;
  if (result == XLX_NO_RANGE) return EX_NO_RANGE;
  if (result == XLX_SEVERAL_AREAS) return EX_AREAS;
  // Only a put of numeric values has a status of its own for this; for names and mixed items it
  // counts as a failed put.
  if (values && result == XLX_OUT_OF_MEMORY) return EX_SYSTEM_MEMORY;
  if (result != XLX_OK) return EX_PUT;
  // A range that is too small ends the export, while a larger one is accepted and counted as a
  // mismatch. 10 values into 12 cells give one mismatch and 10 transferred; into 8 cells they
  // fail, with 8 and 10 left for the message.
  if (cells < count) {
    env.run_error.msg_int[1] = cells;
    env.run_error.msg_int[2] = count;
    return EX_TOO_SMALL;
  }
  ++c.found;
  if (cells != count) ++c.mismatches;
  c.transferred += std::min(cells, count);
  return EX_OK;
}

std::int32_t put_names(TVKTYPE& env, const std::string& range, const std::vector<std::string>& names, Counts& c) {
  // The names form one block of fixed-width cells padded with blanks, name k starting at byte 64 *
  // k. At least one cell is allocated so that an empty set still passes a real address, while its
  // count stays 0.
  std::vector<char> cells(std::max<std::size_t>(names.size(), 1) * NAME_CELL, ' ');
  for (std::size_t k = 0; k < names.size(); ++k)
    std::copy_n(names[k].data(), std::min<std::size_t>(names[k].size(), NAME_CELL), cells.data() + k * NAME_CELL);
  const auto count = static_cast<std::int32_t>(names.size());
  const std::int32_t width = NAME_CELL;
  std::int32_t range_cells = 0;
  const std::int32_t r = XLXPUTSET(&env.data.spreadsheet_handle, range.c_str(), cells.data(), &count, &width,
                                   &range_cells);
  return after_put(env, r, range, range_cells, count, c, false);
}

std::int32_t put_values(TVKTYPE& env, const std::string& range, const std::vector<double>& v, Counts& c) {
  const auto count = static_cast<std::int32_t>(v.size());
  std::int32_t range_cells = 0;
  const std::int32_t r = XLXPUTVALUES(&env.data.spreadsheet_handle, range.c_str(), v.data(), &count, &range_cells);
  return after_put(env, r, range, range_cells, count, c, true);
}

std::int32_t export_pairs(std::int32_t* ws, TVKTYPE& env, const std::string& workbook, std::int32_t special,
                          const std::vector<ExportPair>& pairs, const std::vector<std::string>& ranges,
                          std::span<const double> caller_values) {
  if (env.trace_level >= 2) {
    PRINT_LINE(env, env.io.screen_unit, " INPUT  FILE FOR EXPORT: " + workbook.substr(0, 32));
    PRINT_LINE(env, env.io.screen_unit,
               " NUMRAN: " + std::to_string(special < 0 ? special : static_cast<std::int32_t>(pairs.size())));
    host().PRINTB();
  }
  const OpenStatus open = open_workbook(env, workbook);
  if (open == OpenStatus::LinkFailed) return EX_LINK;
  if (open != OpenStatus::Open) return EX_OPEN;
  Counts c;
  // A negative code asks for one figure of the whole model. It goes to the first range, and the
  // pairs are not looked at.
  if (special < 0) {
    if (ranges.empty()) return env.run_error.msg_int[1] = 0, env.run_error.msg_int[2] = 1, EX_RANGES;
    if (const std::int32_t st = put_values(env, ranges[0], {special_figure(env, special)}, c); st != EX_OK) return st;
    export_summary(env, workbook, {ranges[0]}, c.found, c.mismatches, c.transferred);
    return EX_OK;
  }
  // Every pair one range, or every component of a set a range of its own.
  std::int32_t set_columns = 0, others = 0;
  for (const ExportPair& p : pairs) {
    if (p.kind == CLASS_SET) {
      const NameRef r = LOOKUP_NAME(ws, env, p.name);
      // A name that is no set counts as one column here; the gathering loop below then refuses it
      // as unknown.
      set_columns += r.kind == NK_SET ? std::max(OBJ_NDIM1(ws, env, r.index), 1) : 1;
    } else {
      ++others;
    }
  }
  const auto nrng = static_cast<std::int32_t>(ranges.size());
  const auto npairs = static_cast<std::int32_t>(pairs.size());
  // Two counts are accepted. For a two-dimensional set and an attribute these are 2 ranges, one
  // per pair, or 3, one per component and one for the attribute.
  if (nrng != npairs && nrng != set_columns + others) {
    env.run_error.msg_int[1] = nrng;
    env.run_error.msg_int[2] = npairs;
    return EX_RANGES;
  }
  // If both counts fit, nothing is split, since each set then has a single range anyway.
  const bool split = nrng != npairs;
  std::size_t next = 0;
  struct SetRange {
    std::string range;
    std::vector<std::string> names;
  };
  // Every item's values and names are gathered before the first cell is
  // written: an item that cannot be sent (ranges off, a row substituted out,
  // an unknown set) leaves the workbook as it was.
  struct ValueRange {
    // Points into the caller's list, which outlives this one.
    const std::string* range;
    std::vector<double> values;
  };
  std::vector<ValueRange> value_ranges;
  std::vector<SetRange> set_ranges;
  for (const ExportPair& p : pairs) {
    if (p.kind != CLASS_SET) {
      // Ranges are used up in the order of the pairs, with no bounds check. The count test above
      // is what keeps next within the list, provided set_names finds as many components as were
      // counted there.
      ValueRange vr{&ranges[next++], {}};
      if (const std::int32_t st = pair_values(ws, env, p, caller_values, vr.values); st != EX_OK) return st;
      value_ranges.push_back(std::move(vr));
      continue;
    }
    const NameRef r = LOOKUP_NAME(ws, env, p.name);
    if (r.kind != NK_SET) {
      env.text.input_line.set(p.name);
      return EX_UNKNOWN;
    }
    std::vector<std::string> names;
    std::int32_t d = 1;
    if (const std::int32_t st = set_names(ws, env, r.index, names, d); st != EX_OK) return st;
    // Without a split, a derived set's component names go side by side into its single range.
    if (!split || d == 1) {
      set_ranges.push_back({ranges[next++], names});
      continue;
    }
    // One slice of component names per range.
    for (std::int32_t k = 0; k < d; ++k) {
      SetRange s{ranges[next++], {}};
      // Steps by the dimension: with 3 members of 2 components, the first range gets names 0, 2, 4
      // and the second 1, 3, 5.
      for (std::size_t i = static_cast<std::size_t>(k); i < names.size(); i += static_cast<std::size_t>(d))
        s.names.push_back(names[i]);
      set_ranges.push_back(std::move(s));
    }
  }
  // All values go out before any names, whatever the order of the pairs. A put that fails ends the
  // export without a summary, and ranges written before it keep their new contents.
  for (const ValueRange& v : value_ranges)
    if (const std::int32_t st = put_values(env, *v.range, v.values, c); st != EX_OK) return st;
  for (const SetRange& s : set_ranges)
    if (const std::int32_t st = put_names(env, s.range, s.names, c); st != EX_OK) return st;
  export_summary(env, workbook, ranges, c.found, c.mismatches, c.transferred);
  return EX_OK;
}

}  // namespace

// Used when EXPORTX reports for itself. The @OLE path has its own table in ole_out_message, which
// words some statuses differently, such as a missing range.
Msg export_message(std::int32_t status) {
  switch (status) {
    case EX_OPEN: return Msg::FileOpenFailed;
    case EX_UNKNOWN: return Msg::ModelObjectUnknown;
    case EX_MEMORY: return Msg::GeneratorOutOfMemory;
    case EX_LINK: return Msg::WorkbookCannotInitialize;
    case EX_DUALS: return Msg::DualsDisabled;
    case EX_SUBSTITUTED: return Msg::RangeOnSubstitutedRow;
    case EX_RANGES: return Msg::RangeCountWrong;
    case EX_RANGE_VALUES: return Msg::RangeValuesDisabled;
    case EX_PUT: return Msg::ExcelLinkFailed;
    case EX_TOO_SMALL: return Msg::RangeTooSmall;
    case EX_NO_RANGE: return Msg::SpreadsheetRangeNotFound;
    case EX_AREAS: return Msg::SpreadsheetRangeDiscontinuous;
    case EX_SYSTEM_MEMORY: return Msg::SystemMemoryShort;
    default: return Msg::UnexpectedError;
  }
}

std::int32_t EXPORTX(std::int32_t* ws, TVKTYPE& env, const std::string& workbook, std::int32_t special,
                     const std::vector<ExportPair>& pairs, const std::vector<std::string>& ranges, bool report,
                     std::span<const double> caller_values) {
  // The workbook is not saved here. That happens when open_workbook switches to another one, or
  // when end_spreadsheet_link is called.
  const std::int32_t status = export_pairs(ws, env, workbook, special, pairs, ranges, caller_values);
  if (status != EX_OK && report) ERRMSH(ws, env, export_message(status));
  return status;
}

void export_summary(TVKTYPE& env, const std::string& workbook, const std::vector<std::string>& ranges,
                    std::int32_t found, std::int32_t mismatches, std::int32_t transferred) {
  // Suppresses the report alone; the transfer has already been made.
  if (icell(env, prm::TERSEO) != 0) return;
  const std::int64_t u = env.io.output_unit;
  PRINT_BLANK_LINES(env, u, 1);
  PRINT_LINE(env, u, "  Export Summary Report");
  PRINT_LINE(env, u, "  ---------------------");
  PRINT_LINE(env, u, "  Transfer Method:       OLE BASED");
  PRINT_LINE(env, u, "  Workbook:              " + workbook.substr(0, SUMMARY_WORKBOOK));
  // Shows at least 1, even for an empty list.
  PRINT_LINE(
      env, u,
      "  Ranges Specified:         " + count7(std::max<std::int32_t>(static_cast<std::int32_t>(ranges.size()), 1)));
  for (const std::string& r : ranges) PRINT_LINE(env, u, "     " + r);
  PRINT_LINE(env, u, "  Ranges Found:             " + count7(found));
  PRINT_LINE(env, u, "  Range Size Mismatches:    " + count7(mismatches));
  PRINT_LINE(env, u, "  Values Transferred:       " + count7(transferred));
  PRINT_BLANK_LINES(env, u, 1);
}

Msg ole_out_message(std::int32_t status) {
  static constexpr Msg BY_STATUS[] = {Msg::FileOpenFailed,
                                      Msg::ModelObjectUnknown,
                                      Msg::GeneratorOutOfMemory,
                                      Msg::DefaultWorkbookClosed,
                                      Msg::OutputNamesNeedValues,
                                      Msg::WorkbookCannotInitialize,
                                      Msg::UnexpectedError,
                                      Msg::DualsDisabled,
                                      Msg::RangeOnSubstitutedRow,
                                      Msg::UnexpectedError,
                                      Msg::RangeCountWrong,
                                      Msg::MixedRangeTypes,
                                      Msg::UnexpectedError,
                                      Msg::OutputLengthsVary,
                                      Msg::RangeValuesDisabled,
                                      Msg::ExcelLinkFailed,
                                      Msg::RangeTooSmall,
                                      Msg::RangeNameNotFound,
                                      Msg::SpreadsheetRangeDiscontinuous,
                                      Msg::SystemMemoryShort};
  // The table is read by position, status 1 at index 0, so its order is the numbering of the
  // statuses. Anything outside 1 to 20 becomes the unexpected error.
  return status >= 1 && status <= 20 ? BY_STATUS[status - 1] : Msg::UnexpectedError;
}

// The running section's pending written items (@OLE( book, ranges) =
// @WRITE( ..) or = @WRITEFOR( ..)) into the ranges: one range takes every
// item in order; with several ranges a line holds one item per range, and
// range j takes item j of every line.
namespace {
std::int32_t put_pending_items(TVKTYPE& env, const std::vector<std::string>& texts) {
  const WriteItems* list = write_capture(env);
  // Without a capture the line length is 0, and the test below returns before the list is used.
  const std::int32_t per_line = list != nullptr ? list->per_row : 0;
  const auto n = static_cast<std::int32_t>(texts.size());
  // One range accepts any line length, but several must match it exactly: lines of 3 items take 1
  // range or 3.
  if (n < 2 || per_line < 1 || (n >= 3 && n != per_line + 1)) {
    env.run_error.msg_int[1] = n - 1;
    env.run_error.msg_int[2] = per_line;
    return EX_RANGES;
  }
  const std::int32_t ranges = n - 1;
  const auto count = static_cast<std::int32_t>(list->items.size());
  // The items must fill whole lines: 7 items over 3 ranges are refused, 12 give each range 4.
  if (count % ranges != 0) {
    env.run_error.msg_int[1] = env.run_error.msg_int[2] = 0;
    return EX_RANGES;
  }
  const std::int32_t per = count / ranges;
  // Started before the active workbook is asked for, so that a link failure is not taken for the
  // lack of an open workbook.
  if (XLXINIT(&env.data.spreadsheet_handle) == 0) return EX_LINK;
  std::string workbook = texts[0];
  // This SSARGS status can be returned as it stands, because BY_ARGS in OLE_OUT maps it to the
  // same number, 4.
  if (workbook.empty() && !ACTIVE_WORKBOOK(env, workbook)) return ARGS_NO_WORKBOOK;
  const OpenStatus open = open_workbook(env, workbook);
  if (open == OpenStatus::LinkFailed) return EX_LINK;
  if (open != OpenStatus::Open) return EX_OPEN;
  // Each item a cell of 8 bytes: the address of its text or of its number.
  std::vector<std::int32_t> kinds(static_cast<std::size_t>(per));
  // The addresses point into the captured items themselves, not into copies, so the list must stay
  // unchanged until the put returns.
  std::vector<std::int64_t> cells(static_cast<std::size_t>(per));
  const std::vector<std::string> names(texts.begin() + 1, texts.end());
  Counts c;
  for (std::int32_t j = 0; j < ranges; ++j) {
    for (std::int32_t k = 0; k < per; ++k) {
      // Items are stored line by line, so a range takes every ranges-th one: with 3 ranges, range
      // 1 gets items 1, 4, 7 and so on.
      const WriteItem& it = list->items[static_cast<std::size_t>(k * ranges + j)];
      kinds[static_cast<std::size_t>(k)] = it.is_text ? 1 : 0;
      cells[static_cast<std::size_t>(k)] = it.is_text ? reinterpret_cast<std::int64_t>(it.text.c_str())
                                                      : reinterpret_cast<std::int64_t>(&it.number);
    }
    const std::string& range = names[static_cast<std::size_t>(j)];
    std::int32_t range_cells = 0, written = 0;
    const std::int32_t r = XLXPUTMIXED(&env.data.spreadsheet_handle, range.c_str(), &per, kinds.data(), cells.data(),
                                       &range_cells, &written);
    if (const std::int32_t st = after_put(env, r, range, range_cells, per, c, false); st != EX_OK) return st;
  }
  export_summary(env, workbook, names, c.found, c.mismatches, c.transferred);
  return EX_OK;
}
}  // namespace

// The literals are taken by value because SSARGS rewrites them.
std::int32_t OLE_OUT(std::int32_t* ws, TVKTYPE& env, std::vector<std::string> texts, const std::vector<LinkItem>& items,
                     std::span<const double> caller_values) {
  if (items.empty()) return put_pending_items(env, texts);
  std::vector<IoItem> list;
  for (const LinkItem& i : items) {
    // A negative object is the code of a special figure. It has no name to fall back on, so SSARGS
    // demands a range for it.
    if (i.object < 0) {
      list.push_back({i.object, CLASS_NUMBER, 0, 0});
    } else if (i.kind == CLASS_SET) {
      list.push_back({i.object, CLASS_SET, i.object, OBJ_NDIM(ws, env, i.object) > 0 ? FORM_DERIVED : FORM_PRIMITIVE});
    } else {
      list.push_back({i.object, i.kind, 0, 0});
    }
  }
  // The expanded list serves the literals alone. The pairs below come from the original items, so
  // a derived set stays one pair, and export_pairs tells from the number of ranges whether to
  // split it.
  const std::vector<IoItem> expanded = EXPAND_SET_ARGS(ws, env, list);
  std::int32_t objects = 0;
  const std::int32_t args = SSARGS(ws, env, false, expanded, texts, objects);
  // SSARGS' statuses as the handler's.
  static constexpr std::int32_t BY_ARGS[] = {0, 3, 11, 14, 4, 5, 16, 1, 18, 10};
  if (args != ARGS_OK) return args <= 9 ? BY_ARGS[args] : 10;
  // The items' names; a special code alone is the pair count EXPORTX gets.
  std::int32_t special = 0;
  std::vector<ExportPair> pairs;
  for (const LinkItem& i : items) {
    if (i.object < 0) {
      // The first special code ends the list, since export_pairs then ignores the pairs.
      special = i.object;
      break;
    }
    // Other classes above the set class are a fault of the program, not of the model, so the run
    // stops here.
    if (i.kind > CLASS_SET && i.kind != CLASS_NUMBER) internal_stop("BAD OLE OUTPUT ITEM");
    // An index variable travels as its number in text, which pair_values parses back into a
    // position.
    pairs.push_back({i.kind == CLASS_NUMBER ? std::to_string(i.object) : item_name(ws, env, i.kind, i.object), i.kind});
  }
  const std::vector<std::string> ranges(texts.begin() + 1, texts.end());
  // Reporting is off: the status goes back to the caller, which can look up the @OLE wording for
  // it.
  return EXPORTX(ws, env, texts[0], special, pairs, ranges, false, caller_values);
}

}  // namespace tv::sheet
