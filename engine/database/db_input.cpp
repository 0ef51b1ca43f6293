/*
 * Reads numbers and set members through the ODBC connection and stores them in the model's sets,
 * attributes and scalars. ODBC_IN first checks that its targets share one parent set, lets the set
 * target of a data statement take its members, then reads the remaining columns and stores them
 * object by object. The order matters, because the number of values expected comes from the
 * parent's member count. A sets section enters through database_set_members and shares
 * read_members with that path. Failures come back as InStatus values, which the last two functions
 * turn into a message and a run code.
 */
#include "database/db_input.h"

#include <algorithm>

#include "database/db_args.h"
#include "database/db_connection.h"
#include "kernel/text_scan.h"
#include "kernel/upward_services.h"
#include "model/member_names.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/value_storage.h"

namespace tv::db {
namespace {

constexpr std::int32_t FIRST_NAMES = 100;
// Longest part of a refused cell that is copied into MSG_TEXT2.
constexpr std::size_t BAD_NAME_INSERT = 132;

// The set a target is read over: an attribute's defining set, a set itself,
// 0 for a scalar.
std::int32_t parent_of(std::int32_t* ws, const TVKTYPE& env, const InTarget& t) {
  // A set counts as its own parent, so a set and the attributes defined on it pass the equality
  // test in ODBC_IN.
  if (t.kind == NK_ATTRIBUTE) return attribute_set(ws, env, t.index);
  return t.kind == NK_SET ? t.index : 0;
}

IoItem item_of(const InTarget& t) {
  return {t.index, t.kind == NK_SET ? CLASS_SET : t.kind == NK_ATTRIBUTE ? CLASS_ATTRIBUTE : CLASS_SCALAR};
}

// The columns of a normal form (texts 3 and up).
std::vector<std::string> columns_of(const std::vector<std::string>& texts) {
  // The minimum keeps the start iterator within the vector: with fewer than two texts the result
  // is empty.
  return std::vector<std::string>(
      texts.begin() + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(texts.size())), texts.end());
}

std::int32_t open_source(TVKTYPE& env, const std::string& source) {
  const std::int32_t open = ODBC_OPEN(env, source);
  return open == OPEN_OK ? IN_OK : open == OPEN_NO_LINK ? IN_MEMORY : IN_LINK;
}

// The members of a set from the columns of a normal form.
std::int32_t read_members(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::vector<std::string>& texts) {
  // Tested before the connection is opened, so a set that already has members is left as it is.
  if (member_count(ws, env, set) > 0) return IN_REDEFINED;
  if (const std::int32_t st = open_source(env, texts[0]); st != IN_OK) return st;
  std::vector<std::string> cells;
  if (read_texts(env, texts[1], columns_of(texts), FIRST_NAMES, cells) != 0) return IN_LINK;
  std::vector<std::string> names;
  for (const std::string& cell : cells) {
    std::string name;
    // Every cell is checked before assign_set_members runs, so one bad name leaves the set without
    // members.
    if (!MEMBER_NAME_OF_CELL(env, cell, name)) {
      env.text.msg_text2.set(cell.substr(0, BAD_NAME_INSERT));
      return IN_BAD_NAME;
    }
    names.push_back(std::move(name));
  }
  std::int32_t status = 0;
  assign_set_members(ws, env, set, names, status);
  // Indexed by status - 1; a status above 6 is read as 6 and gives IN_REPEATED.
  static constexpr std::int32_t BY_STATUS[] = {IN_MEMORY,        IN_REDEFINED,  IN_INDEX_COUNT,
                                               IN_NOT_IN_PARENT, IN_SET_MEMORY, IN_REPEATED};
  env.run_error.msg_int[2] = set;
  if (status != 0) return BY_STATUS[std::min(status, 6) - 1];
  // A set generated while it had no members is generated again with them.
  if (set_entry(ws, env, ST_INANTR, set) <= 0) set_entry(ws, env, ST_GENERATED, set) = 0;
  upward().generate_set(ws, env, set, status);
  return status == 0 ? IN_OK : IN_SET_MEMORY;
}

std::string names_of(std::int32_t* ws, const TVKTYPE& env, const std::vector<IoItem>& items) {
  std::string out;
  for (const IoItem& i : items) out += (out.empty() ? "" : " ") + item_name(ws, env, i);
  return out;
}

// Stores the values (row by row: member m of object j at (m - 1) x K + j)
// into the K objects.
std::int32_t store_values(std::int32_t* ws, TVKTYPE& env, const std::vector<IoItem>& items,
                          const std::vector<double>& values, InputStore store) {
  // Turns rows into one run per object. With 2 objects and 3 rows, the second object's value in
  // the second row moves from index 3 to index 4. The division needs at least one item, which
  // ODBC_IN ensures.
  const std::size_t k = items.size(), rows = values.size() / k;
  std::vector<double> by_object(values.size());
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t j = 0; j < k; ++j) by_object[j * rows + r] = values[r * k + j];
  std::vector<std::int32_t> objects, kinds;
  for (const IoItem& i : items) {
    objects.push_back(i.object);
    kinds.push_back(i.kind == CLASS_ATTRIBUTE ? STORE_ATTRIBUTE : STORE_SCALAR);
  }
  const std::int32_t mode = store == InputStore::Calc   ? STORE_FIXED2
                            : store == InputStore::Init ? STORE_INITIAL
                                                        : STORE_FIXED;
  std::int32_t status = 0;
  STORE_VAR_VALUES(ws, env, by_object.data(), objects.data(), kinds.data(), static_cast<std::int32_t>(k), mode, status);
  return status == 0 ? IN_OK : status == 1 ? IN_DUPLICATE : IN_NULL_SET;
}

}  // namespace

std::int32_t ODBC_IN(std::int32_t* ws, TVKTYPE& env, const std::vector<InTarget>& targets,
                     std::vector<std::string> texts, InputStore store) {
  std::int32_t parent = -1, set_target = 0;
  std::vector<IoItem> items;
  for (const InTarget& t : targets) {
    const std::int32_t p = parent_of(ws, env, t);
    // -1 means no target seen yet, while 0 is the parent of a scalar. A scalar next to an
    // attribute over set 4 therefore compares 0 with 4 and is refused.
    if (parent >= 0 && p != parent) return IN_PARENTS;
    parent = p;
    items.push_back(item_of(t));
    if (t.kind == NK_SET) set_target = t.index;
  }
  if (items.empty()) return IN_ARGS;
  // A data statement's set takes its members first, from its own columns.
  if (store != InputStore::Calc && set_target > 0) {
    // Works on copies, so that defaults filled in for the set's columns do not carry over to the
    // objects' call below.
    std::vector<std::string> set_texts = texts;
    std::vector<IoItem> sets = items;
    if (ODBCARGS_DEFAULT(ws, env, parent, FORM_SETS, set_texts, sets) != ARGS_OK) return IN_ARGS;
    if (const std::int32_t st = read_members(ws, env, set_target, set_texts); st != IN_OK) return st;
  }
  if (ODBCARGS_DEFAULT(ws, env, parent, FORM_OBJECTS, texts, items) != ARGS_OK) return IN_ARGS;
  // Nothing is left when the set was the only target: a data statement is then complete, but a
  // calculation has nothing to assign.
  if (items.empty()) return store == InputStore::Calc ? IN_ARGS : IN_OK;
  if (const std::int32_t st = open_source(env, texts[0]); st != IN_OK) return st;
  std::int32_t members = 1;
  if (parent > 0) {
    std::int32_t status = 0;
    upward().generate_set(ws, env, parent, status);
    if (status != 0) return env.run_error.msg_int[2] = parent, IN_SET_MEMORY;
    members = member_count(ws, env, parent);
  }
  // Scalars count as one member, so 3 of them expect 3 values; 3 attributes over 12 members expect
  // 36. The product is taken in 64 bits to avoid overflow.
  const std::int64_t expected = static_cast<std::int64_t>(members) * static_cast<std::int64_t>(items.size());
  std::vector<double> values;
  // Only the count passed here is capped, at 1,048,576; the test below uses the full one.
  if (read_numbers(env, texts[1], columns_of(texts),
                   static_cast<std::int32_t>(std::min<std::int64_t>(expected, 1 << 20)), values) != 0)
    return IN_LINK;
  if (static_cast<std::int64_t>(values.size()) != expected) {
    if (expected == 0) return IN_NULL_SET;
    env.text.msg_text2.set(names_of(ws, env, items));
    env.run_error.msg_int[2] = static_cast<std::int32_t>(values.size());
    env.run_error.msg_int[3] = static_cast<std::int32_t>(expected);
    return IN_COUNT;
  }
  return store_values(ws, env, items, values, store);
}

std::int32_t database_set_members(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::vector<std::string> texts) {
  if (ODBCARGS(ws, env, texts, set) != ARGS_OK) return IN_ARGS;
  return read_members(ws, env, set, texts);
}

// The table follows the order of InStatus from 1, so a new status needs an entry here and in
// odbc_in_run_code.
Msg odbc_in_message(std::int32_t status) {
  static constexpr Msg BY_STATUS[] = {
      Msg::GeneratorOutOfMemory, Msg::OdbcArgumentsInvalid,     Msg::OdbcServerError, Msg::ObjectValueCountWrong,
      Msg::ParentSetsDiffer,     Msg::DerivedMemberNotInParent, Msg::SetOutOfMemory,  Msg::NullSetAttributeInitialized,
      Msg::MemberRepeated,       Msg::DuplicateInitialization,  Msg::SetRedefined,    Msg::DerivedIndexCountWrong,
      Msg::NameInvalid};
  return status >= 1 && status <= IN_BAD_NAME ? BY_STATUS[status - 1] : Msg::UnexpectedError;
}

// A status outside the table gives 58, the same code as IN_DUPLICATE.
std::int32_t odbc_in_run_code(std::int32_t status) {
  // The executor's codes of the messages above (COMPILE_ERRMSG's table).
  static constexpr std::int32_t BY_STATUS[] = {22, 64, 63, 50, 66, 54, 51, 65, 116, 58, 52, 53, 46};
  return status >= 1 && status <= IN_BAD_NAME ? BY_STATUS[status - 1] : 58;
}

}  // namespace tv::db
