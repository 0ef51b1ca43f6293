/*
 * Fills sets, scalars and attributes of a model from the ranges of a workbook. OLE_IN has its
 * texts brought to one workbook and one range per target, opens the workbook and reads every range
 * into local lists; only then does it store anything, sets through store_set before numbers
 * through store_numbers. OLE_SET_MEMBERS joins one range per component into a single member list
 * and ends in the same store_set. Failures travel up as one shared status numbering, which
 * ole_in_message turns into a message, while the name and counts to insert wait in env.text and
 * env.run_error.
 */
#include "spreadsheet/sheet_input.h"

#include <algorithm>

#include "kernel/text_scan.h"
#include "kernel/upward_services.h"
#include "model/member_names.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/value_storage.h"
#include "spreadsheet/sheet_args.h"
#include "spreadsheet/workbook_link.h"

namespace tv::sheet {
namespace {

// Characters given to each name in the buffer of XLXGETSET; read_names cuts the buffer at
// multiples of it, so both must use the same width.
constexpr std::int32_t NAME_CELL = 64;
// Sizes of the first attempt at a range. Larger ranges are read again with more room.
constexpr std::int32_t FIRST_NAMES = 100, FIRST_VALUES = 100, MIN_GROWN_VALUES = 1024;
constexpr std::size_t RANGE_NAME_INSERT = 256, BAD_NAME_INSERT = 132;

// The numbers are positions in the table of ole_in_message, so neither can be reordered alone.
// OLE_IN also returns the results of SSARGS untranslated, which ties those to the same numbering.
enum : std::int32_t {
  IN_OK = 0,
  IN_MEMORY = 1,
  IN_ARGS = 2,
  IN_NO_WORKBOOK = 4,
  IN_ARGS_DEFAULT = 5,
  IN_LINK = 6,
  IN_OPEN = 7,
  IN_NO_RANGE = 8,
  IN_COLUMNS = 9,
  IN_READ = 10,
  IN_BAD_NAME = 11,
  IN_RANGE_LENGTHS = 12,
  IN_EMPTY_NAME = 13,
  IN_AREAS = 14,
  IN_COUNT = 15,
  IN_SET_MEMORY = 16,
  IN_REDEFINED = 17,
  IN_INDEX_COUNT = 18,
  IN_NOT_IN_PARENT = 19,
  IN_REPEATED = 20,
};

// v counts from 1. The block is looked up through its id on every call, so no pointer into the
// workspace is held between calls.
double& var_value(std::int32_t* ws, const TVKTYPE& env, std::int32_t v) {
  return reinterpret_cast<double*>(block_words(ws, env, env.compiler.tables.vars.real_id[VT_VALUE]))[v - 1];
}
std::int32_t& var_type(std::int32_t* ws, const TVKTYPE& env, std::int32_t v) {
  return block_words(ws, env, env.compiler.tables.vars.int_id[VT_TYPE])[v - 1];
}

// The set an attribute is defined on, whose member count decides how many values the attribute
// takes.
std::int32_t attribute_set(std::int32_t* ws, const TVKTYPE& env, std::int32_t a) {
  return int_entry(ws, env, env.compiler.tables.idownr_id, a);
}

// Translates the target's kind into the class that item_name expects; whatever is neither a set
// nor an attribute is named as a scalar.
std::string target_name(std::int32_t* ws, const TVKTYPE& env, const InTarget& t) {
  const std::int32_t kind = t.kind == NK_SET ? CLASS_SET : t.kind == NK_ATTRIBUTE ? CLASS_ATTRIBUTE : CLASS_SCALAR;
  return item_name(ws, env, kind, t.index);
}

// Leaves the object's name and both counts for the message of IN_COUNT, replacing the range name
// that OLE_IN had put in msg_text2. The caller still has to return the status.
void value_count_wrong(std::int32_t* ws, TVKTYPE& env, const InTarget& t, std::size_t found, std::int32_t expected) {
  env.text.msg_text2.set(target_name(ws, env, t));
  env.run_error.msg_int[2] = static_cast<std::int32_t>(found);
  env.run_error.msg_int[3] = expected;
}

// Replaces nothing by itself: assign_set_members takes the flat name list, in which a derived
// set's components follow each other member by member, and the set is then generated from it.
std::int32_t store_set(std::int32_t* ws, TVKTYPE& env, const InTarget& t, const std::vector<std::string>& names) {
  std::int32_t status = 0;
  assign_set_members(ws, env, t.index, names, status);
  // Entry k answers status k + 1, and a status above 6 is treated as 6, which gives IN_REPEATED.
  static constexpr std::int32_t BY_STATUS[] = {IN_MEMORY,        IN_REDEFINED,  IN_INDEX_COUNT,
                                               IN_NOT_IN_PARENT, IN_SET_MEMORY, IN_REPEATED};
  if (status != 0) return BY_STATUS[std::min(status, 6) - 1];
  // A set generated while it had no members is generated again with them.
  if (set_entry(ws, env, ST_INANTR, t.index) <= 0) set_entry(ws, env, ST_GENERATED, t.index) = 0;
  upward().generate_set(ws, env, t.index, status);
  if (status != 0) {
    env.run_error.msg_int[2] = t.index;
    return IN_SET_MEMORY;
  }
  return IN_OK;
}

// Checks the number of values against the target before the first one is stored. Calculation
// sections write straight into the variable tables; data and INIT sections go through
// STORE_VAR_VALUES, which can also refuse them.
std::int32_t store_numbers(std::int32_t* ws, TVKTYPE& env, const InTarget& t, const std::vector<double>& values,
                           InputStore store) {
  if (t.kind == NK_SCALAR) {
    if (values.size() != 1) return value_count_wrong(ws, env, t, values.size(), 1), IN_COUNT;
  } else {
    const std::int32_t set = attribute_set(ws, env, t.index);
    std::int32_t status = 0;
    // The set must be generated before its members are counted, since the count is compared with
    // the number of values.
    upward().generate_set(ws, env, set, status);
    if (status != 0) return env.run_error.msg_int[2] = set, IN_SET_MEMORY;
    // Three values for an attribute on an empty primitive set create the members 1, 2 and 3, and
    // the count check below then passes. An empty derived set is left alone, so the same three
    // values end in IN_COUNT with 0 expected.
    if (member_count(ws, env, set) == 0 && !values.empty() && OBJ_NDIM(ws, env, set) == 0) {
      // A set without members takes "1" to the number of values.
      std::string duplicate;
      ADD_MEMBER_RANGE(ws, env, set, "1", std::to_string(values.size()), status, duplicate);
      if (status != 0) return IN_MEMORY;
      // The set was already generated as empty above; clearing the mark lets the next call
      // generate it with its new members.
      set_entry(ws, env, ST_GENERATED, set) = 0;
      upward().generate_set(ws, env, set, status);
      if (status != 0) return env.run_error.msg_int[2] = set, IN_SET_MEMORY;
    }
    const std::int32_t members = member_count(ws, env, set);
    if (static_cast<std::size_t>(members) != values.size())
      return value_count_wrong(ws, env, t, values.size(), members), IN_COUNT;
  }
  const std::int32_t kind = t.kind == NK_ATTRIBUTE ? STORE_ATTRIBUTE : STORE_SCALAR;
  if (store == InputStore::Calc) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      // Member positions count from 1 while values count from 0, so values[0] goes to the variable
      // of member 1.
      const std::int32_t v = t.kind == NK_ATTRIBUTE
                                 ? attribute_variable(ws, env, t.index, static_cast<std::int32_t>(k) + 1)
                                 : t.index;
      // Values assigned earlier in this loop stay assigned when a later variable is not found.
      if (v <= 0) return IN_MEMORY;
      var_value(ws, env, v) = values[k];
      // The type is only ever raised: a variable already at VAR_TYPE_DATA or above keeps its type.
      if (var_type(ws, env, v) < VAR_TYPE_DATA) var_type(ws, env, v) = VAR_TYPE_DATA;
    }
    return IN_OK;
  }
  std::int32_t status = 0;
  STORE_VAR_VALUES(ws, env, values.data(), &t.index, &kind, 1, store == InputStore::Init ? STORE_INITIAL : STORE_FIXED,
                   status);
  // Status 1 is a value given twice; any other failure is reported as an attribute on a set
  // without members.
  return status == 0 ? IN_OK : status == 1 ? IN_DUPLICATE : IN_EMPTY_SET;
}

}  // namespace

// Status s takes entry s - 1, so 22 picks the last one. Anything outside 1 to 22, 0 included,
// gives UnexpectedError.
Msg ole_in_message(std::int32_t status) {
  static constexpr Msg BY_STATUS[] = {Msg::GeneratorOutOfMemory,
                                      Msg::OleArgumentsInvalid,
                                      Msg::OutputLengthsDiffer,
                                      Msg::DefaultWorkbookClosed,
                                      Msg::OleArgumentsInvalid,
                                      Msg::ExcelLinkFailed,
                                      Msg::FileOpenFailed,
                                      Msg::RangeNameNotFound,
                                      Msg::RangeColumnCountWrong,
                                      Msg::ReadError,
                                      Msg::NameInvalid,
                                      Msg::DerivedRangeLengthsDiffer,
                                      Msg::PrimitiveMemberInvalid,
                                      Msg::SpreadsheetRangeDiscontinuous,
                                      Msg::ObjectValueCountWrong,
                                      Msg::SetOutOfMemory,
                                      Msg::SetRedefined,
                                      Msg::DerivedIndexCountWrong,
                                      Msg::DerivedMemberNotInParent,
                                      Msg::MemberRepeated,
                                      Msg::DuplicateInitialization,
                                      Msg::NullSetAttributeInitialized};
  return status >= 1 && status <= 22 ? BY_STATUS[status - 1] : Msg::UnexpectedError;
}

// Asks for the names with room for 100 and, if the link reports a larger count, repeats with
// exactly that room: a range of 250 names takes two calls. The caller's list is replaced only on
// success.
std::int32_t read_names(TVKTYPE& env, const std::string& range, std::vector<std::string>& names) {
  std::int32_t capacity = FIRST_NAMES, count = 0;
  const std::int32_t width = NAME_CELL;
  std::vector<char> cells;
  for (;;) {
    cells.assign(static_cast<std::size_t>(capacity) * NAME_CELL, ' ');
    const std::int32_t r = XLXGETSET(&env.data.spreadsheet_handle, range.c_str(), cells.data(), &capacity, &width,
                                     &count);
    // The count must exceed the capacity for another attempt, so each repeat has more room and the
    // loop cannot spin on the same size.
    if (r == XLX_TOO_SMALL && count > capacity) {
      capacity = count;
      continue;
    }
    if (r != XLX_OK) return r;
    break;
  }
  names.clear();
  for (std::int32_t k = 0; k < count; ++k) {
    std::string s(cells.data() + static_cast<std::size_t>(k) * NAME_CELL, NAME_CELL);
    // Cells are padded with blanks, so trailing blanks are not part of a name. For an all-blank
    // cell find_last_not_of gives npos, and npos + 1 wraps to 0, which erases the whole string.
    s.erase(s.find_last_not_of(' ') + 1);
    if (!s.empty()) names.push_back(s);  // blank cells are dropped
  }
  return XLX_OK;
}

// Works like read_names but sizes the buffer from the range's cell count. On failure the caller's
// list holds zeros, not its old contents.
std::int32_t read_values(TVKTYPE& env, const std::string& range, std::vector<double>& values) {
  std::int32_t capacity = FIRST_VALUES;
  for (;;) {
    values.assign(static_cast<std::size_t>(capacity), 0.0);
    std::int32_t returned = 0, cells = 0, more = 0;
    const std::int32_t r = XLXGETVALUES(&env.data.spreadsheet_handle, range.c_str(), values.data(), &capacity,
                                        &returned, &cells, &more);
    if (r != XLX_OK) return r;
    if (cells >= capacity && more > 0) {
      // One more than the cell count, and at least 1024: 100 cells lead to 1024, 5000 cells to
      // 5001. The new capacity is above the old one in either case.
      capacity = std::max(cells + 1, MIN_GROWN_VALUES);
      continue;
    }
    values.resize(static_cast<std::size_t>(returned));
    return XLX_OK;
  }
}

// The texts are taken by value because SSARGS rewrites them. A failed read returns before any
// target is stored, but a failure while storing leaves the earlier targets changed.
std::int32_t OLE_IN(std::int32_t* ws, TVKTYPE& env, const std::vector<InTarget>& targets,
                    std::vector<std::string> texts, InputStore store) {
  // Every target is one object of one column.
  std::vector<IoItem> items;
  for (const InTarget& t : targets) {
    if (t.kind == NK_SET) {
      const bool derived = OBJ_NDIM(ws, env, t.index) > 0;
      items.push_back({t.index, CLASS_SET, t.index, derived ? FORM_PRIMITIVE : FORM_DERIVED});
    } else {
      items.push_back({t.index, t.kind == NK_ATTRIBUTE ? CLASS_ATTRIBUTE : CLASS_SCALAR, 0, 0});
    }
  }
  std::int32_t objects = 0;
  // Afterwards texts[0] is the workbook and texts[k + 1] the range of target k; the reading loop
  // relies on this.
  const std::int32_t args = SSARGS(ws, env, true, items, texts, objects);
  if (args != ARGS_OK) return args;
  const OpenStatus open = open_workbook(env, texts[0]);
  if (open != OpenStatus::Open) return open == OpenStatus::LinkFailed ? IN_LINK : IN_OPEN;
  // Range k + 1 of the normal form is target k's.
  std::vector<std::vector<std::string>> names(targets.size());
  std::vector<std::vector<double>> values(targets.size());
  for (std::size_t k = 0; k < targets.size(); ++k) {
    const std::string& range = texts[k + 1];
    // Set before the read so that a failure message names this range, cut to what the insert
    // takes.
    env.text.msg_text2.set(range.substr(0, RANGE_NAME_INSERT));
    if (targets[k].kind == NK_SET) {
      std::vector<std::string> cells;
      const std::int32_t r = read_names(env, range, cells);
      if (r != XLX_OK) return r == XLX_SEVERAL_AREAS ? IN_AREAS : r == XLX_NO_RANGE ? IN_NO_RANGE : IN_LINK;
      for (const std::string& cell : cells) {
        std::string name;
        if (!MEMBER_NAME_OF_CELL(env, cell, name)) {
          // The offending cell's text replaces the range name in the insert.
          env.text.msg_text2.set(cell.substr(0, BAD_NAME_INSERT));
          return IN_BAD_NAME;
        }
        names[k].push_back(name);
      }
    } else {
      const std::int32_t r = read_values(env, range, values[k]);
      if (r == XLX_NO_RANGE) return IN_NO_RANGE;
      if (r != XLX_OK) return env.run_error.msg_int[2] = 3, IN_READ;
    }
  }
  // Sets first (an attribute may be defined on one of them), then numbers.
  for (std::size_t k = 0; k < targets.size(); ++k) {
    const InTarget& t = targets[k];
    if (t.kind != NK_SET) continue;
    // Names per member: the components of a derived set, or 1 for a primitive one, where the
    // remainder test below can never fail.
    const auto d = static_cast<std::size_t>(std::max(OBJ_NDIM1(ws, env, t.index), 1));
    if (names[k].size() % d != 0) {
      // The expected count is the next full multiple: 7 names for a set of two components give (7
      // / 2 + 1) * 2 = 8.
      value_count_wrong(ws, env, t, names[k].size(), static_cast<std::int32_t>((names[k].size() / d + 1) * d));
      return IN_COUNT;
    }
    if (const std::int32_t st = store_set(ws, env, t, names[k]); st != IN_OK) return st;
  }
  for (std::size_t k = 0; k < targets.size(); ++k)
    if (targets[k].kind != NK_SET)
      if (const std::int32_t st = store_numbers(ws, env, targets[k], values[k], store); st != IN_OK) return st;
  return IN_OK;
}

std::int32_t OLE_SET_MEMBERS(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::vector<std::string>& literals) {
  // A workbook with at most one range is OLE_IN's own case. The store mode has no effect there, as
  // it is used for numbers only.
  if (literals.size() <= 2) return OLE_IN(ws, env, {{NK_SET, set}}, literals, InputStore::Data);
  const OpenStatus open = open_workbook(env, literals[0]);
  if (open != OpenStatus::Open) return open == OpenStatus::LinkFailed ? IN_LINK : IN_OPEN;
  // Component k of member i is name i of range k.
  std::vector<std::vector<std::string>> columns;
  for (std::size_t k = 1; k < literals.size(); ++k) {
    env.text.msg_text2.set(literals[k].substr(0, RANGE_NAME_INSERT));
    std::vector<std::string> cells, names;
    const std::int32_t r = read_names(env, literals[k], cells);
    if (r != XLX_OK) return r == XLX_SEVERAL_AREAS ? IN_AREAS : r == XLX_NO_RANGE ? IN_NO_RANGE : IN_LINK;
    for (const std::string& cell : cells) {
      std::string name;
      if (!MEMBER_NAME_OF_CELL(env, cell, name)) {
        env.text.msg_text2.set(cell.substr(0, BAD_NAME_INSERT));
        return IN_BAD_NAME;
      }
      names.push_back(name);
    }
    // Lengths are compared after blank cells are dropped, and each range is checked against the
    // first one.
    if (!columns.empty() && names.size() != columns.front().size()) return IN_RANGE_LENGTHS;
    columns.push_back(std::move(names));
  }
  // Interleaves the columns into the order store_set takes: ranges A, B and X, Y become A, X, B,
  // Y. At least two ranges were read by now, so columns.front() exists.
  std::vector<std::string> names;
  for (std::size_t i = 0; i < columns.front().size(); ++i)
    for (const std::vector<std::string>& col : columns) names.push_back(col[i]);
  return store_set(ws, env, {NK_SET, set}, names);
}

}  // namespace tv::sheet
