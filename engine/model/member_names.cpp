#include "model/member_names.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kernel/memory.h"
#include "kernel/text_scan.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/set_hash.h"
#include "model/set_members.h"

namespace tv {
namespace {

// Kind codes of variables that the loader writes: 4 and above hold data; 6 is
// data that came from outside.
constexpr std::int32_t KIND_FIRST_DATA = 4;
constexpr std::int32_t KIND_OUTSIDE_DATA = 6;

char* name_cells(std::int32_t* ws, const TVKTYPE& env, std::int32_t id) {
  return reinterpret_cast<char*>(block_words(ws, env, id));
}

std::int32_t attribute_count(std::int32_t* ws, const TVKTYPE& env, std::int32_t set) {
  return set_entry(ws, env, ST_LASTUB, set + 1) - set_entry(ws, env, ST_LASTUB, set);
}

// The name as the finder compares it: up to its first blank (or NUL), at most
// 64 characters. Member names hold no blanks, so a member equals the name
// exactly when it equals this prefix.
std::string_view compared_part(std::string_view name) {
  name = name.substr(0, std::min<std::size_t>(name.size(), NAME_WIDTH));
  const std::size_t end = name.find_first_of(std::string_view(" \0", 2));
  return end == std::string_view::npos ? name : name.substr(0, end);
}

std::int32_t find_in_set(std::int32_t* ws, const TVKTYPE& env, std::int32_t set, std::string_view name) {
  if (!SET_IS_PRIMITIVE(ws, env, set)) return 0;
  const NameTable& members = env.compiler.tables.members;
  const std::int32_t n = member_count(ws, env, set);
  const std::int32_t first = set_entry(ws, env, ST_INXNTR, set);
  if (n <= 0 || first <= 0 || members.count <= 0) return 0;
  const std::int32_t k = NAMETAB_FIND_IN(ws, env, members, name, first, first + n - 1);
  return k > 0 ? k - first + 1 : 0;
}

// The variables just reserved for a set's attributes hold no data and no stage.
void clear_new_variables(std::int32_t* ws, TVKTYPE& env, std::int32_t first, std::int64_t count) {
  const VariableTables& v = env.compiler.tables.vars;
  if (count <= 0) return;
  std::fill_n(block_words(ws, env, v.int_id[VT_TYPE]) + (first - 1), count, 0);
  if (v.stoc_id[VT_STAGE] > 0) std::fill_n(block_words(ws, env, v.stoc_id[VT_STAGE]) + (first - 1), count, UNSET_MARK);
  if (v.stoc_id[VT_STAGE2] > 0) std::fill_n(block_words(ws, env, v.stoc_id[VT_STAGE2]) + (first - 1), count, 0);
}

}  // namespace

void NORMALIZE_MEMBER_NAMES(std::int32_t* ws, TVKTYPE& env, std::int32_t names_id, std::int32_t count,
                            bool allow_prefix, std::int32_t& blank, std::int32_t& changed) {
  blank = 0;
  changed = 0;
  char buffer[NAME_WIDTH];
  for (std::int32_t k = 1; k <= count; ++k) {
    char* cell = name_cells(ws, env, names_id) + static_cast<std::int64_t>(k - 1) * NAME_WIDTH;
    std::memcpy(buffer, cell, NAME_WIDTH);
    int length = name_length(buffer, NAME_WIDTH);
    if (length == 0) {
      blank = -1;
      continue;
    }
    bool unchanged = true;
    LEGALIZE_NAME(buffer, NAME_WIDTH, length, allow_prefix, unchanged);
    if (unchanged) continue;
    ++changed;
    std::memcpy(cell, buffer, NAME_WIDTH);
  }
}

void FIND_MEMBER_NAME(std::int32_t* ws, const TVKTYPE& env, std::string_view name, std::int32_t& set,
                      std::int32_t& position) {
  position = 0;
  const std::int32_t sets = set_count(env);
  if (set > sets || env.compiler.tables.members.count <= 0) return;
  const std::string_view q = compared_part(name);
  if (set > 0) {
    position = find_in_set(ws, env, set, q);
    return;
  }
  for (std::int32_t s = 1; s <= sets; ++s) {
    position = find_in_set(ws, env, s, q);
    if (position > 0) {
      if (set == 0) set = s;
      return;
    }
  }
}

namespace {

// A table of member names and attribute values as the loader hands it
// over: per column its object, stride, kind and second word (blocks of
// one word per column), the names and the values read in row order.
struct MemberTable {
  std::int32_t* ws;
  TVKTYPE& env;
  std::int32_t object_id, stride_id, kind_id, second_id, names_id, values_id;
  std::int64_t next_name = 0, next_value = 0;

  std::int32_t& column(std::int32_t id, std::int32_t j) const { return block_words(ws, env, id)[j]; }
  bool set_column(std::int32_t j) const {
    const std::int32_t k = column(kind_id, j);
    return k == TABLE_PRIMITIVE_NAMES || k == TABLE_TUPLE_COMPONENT;
  }
  const char* next_name_cell() { return name_cells(ws, env, names_id) + next_name++ * NAME_WIDTH; }
  double next_value_cell() { return reinterpret_cast<const double*>(block_words(ws, env, values_id))[next_value++]; }
};

// Each row of the table is one member of its set: the set's attribute
// variables are reserved for them (reserved: their count). Status 1 when
// the workspace has no room.
std::int32_t reserve_member_rows(MemberTable& t, std::int32_t table_set, std::int32_t rows, std::int64_t& reserved) {
  std::int32_t* ws = t.ws;
  TVKTYPE& env = t.env;
  if (SET_IS_PRIMITIVE(ws, env, table_set)) {
    // The set's members are the names of the table: its first member is
    // the first name entered below.
    hash_entry(ws, env, SH_IHSMNMEMS, table_set) = rows;
    set_entry(ws, env, ST_INXNTR, table_set) = 0;
  }
  if (!RESERVE_SET_ATTRIBUTES(ws, env, table_set, rows)) return 1;
  reserved = std::int64_t{attribute_count(ws, env, table_set)} * rows;
  clear_new_variables(ws, env, set_entry(ws, env, ST_INANTR, table_set), reserved);
  return 0;
}

// Attribute columns start at the variable of row 1 (first_var) and advance
// by the set's attribute count. Status 2 for an attribute column of a
// table without a set.
std::int32_t place_attribute_columns(MemberTable& t, std::int32_t columns, std::int32_t table_set,
                                     std::int32_t first_var) {
  for (std::int32_t j = 0; j < columns; ++j) {
    if (t.set_column(j)) continue;
    if (table_set <= 0) return 2;
    t.column(t.object_id, j) = first_var + (t.column(t.second_id, j) - set_entry(t.ws, t.env, ST_LASTUB, table_set));
    t.column(t.stride_id, j) = attribute_count(t.ws, t.env, table_set);
  }
  return 0;
}

// The next name of column j, a new member of its primitive set.
std::int32_t add_primitive_name(MemberTable& t, std::int32_t j) {
  char name[NAME_WIDTH];
  std::memcpy(name, t.next_name_cell(), NAME_WIDTH);
  int length = name_length(name, NAME_WIDTH);
  bool unchanged = true;
  LEGALIZE_NAME(name, NAME_WIDTH, length, false, unchanged);
  std::int32_t err = 0;
  NameTable& members = t.env.compiler.tables.members;
  NAMETAB_ADD(t.ws, t.env, members, std::string_view(name, static_cast<std::size_t>(length)), err);
  if (err != 0) return 1;
  const std::int32_t p = t.column(t.second_id, j);
  if (set_entry(t.ws, t.env, ST_INXNTR, p) == 0) set_entry(t.ws, t.env, ST_INXNTR, p) = members.count;
  return 0;
}

// The next name of column j, a member of its primitive set, as the next
// component of the tuple of a derived set; a complete tuple is added to the
// set. first_row: the table's first row (the set's parents are generated
// then). Status 2 for a name not in the primitive set (named in
// msg_text2), else the adding's.
std::int32_t add_tuple_component(MemberTable& t, std::int32_t j, bool first_row, std::vector<std::int32_t>& tuple) {
  std::int32_t* ws = t.ws;
  TVKTYPE& env = t.env;
  const std::int32_t set = t.column(t.object_id, j);
  if (first_row) {
    std::int32_t st = 0;
    GENERATE_PARENT_SETS(ws, env, set, st);
    if (st != 0) return 1;
  }
  const char* cell = t.next_name_cell();
  const std::string_view name(cell, static_cast<std::size_t>(name_length(cell, NAME_WIDTH)));
  const std::int32_t p = t.column(t.second_id, j);
  std::int32_t m = 0;
  const std::int32_t first = set_entry(ws, env, ST_INXNTR, p);
  const std::int32_t n = member_count(ws, env, p);
  if (first > 0 && n > 0) {
    const std::int32_t k = NAMETAB_FIND_IN(ws, env, env.compiler.tables.members, name, first, first + n - 1);
    m = k > 0 ? k - first + 1 : 0;
  }
  if (m <= 0) {
    env.text.msg_text2.set(name);
    return 2;
  }
  tuple.push_back(m);
  if (static_cast<std::int32_t>(tuple.size()) < SET_DIMENSION(ws, env, set)) return 0;
  std::int32_t st = 0;
  SET_HASH_ADD_MEMBER(ws, env, set, tuple.data(), st);
  tuple.clear();
  switch (st) {
    case 0:
    case 5: break;
    case 1: return 1;
    case 2: return 4;
    case 3: return 3;
    default: return 2;
  }
  // A member added to a dense set breaks its odometer order: it is sparse
  // from now on.
  if (set_entry(ws, env, ST_INXNTR, set) == 0 && set_entry(ws, env, ST_ITSDNS, set) < 0)
    set_entry(ws, env, ST_ITSDNS, set) = 0;
  return 0;
}

// The next value of attribute column j into its variable of the row, which
// must lie within the reserved variables from first_var on (else status 2):
// mode above 0 marks it data from outside; mode 0 keeps data already there.
std::int32_t store_attribute_value(MemberTable& t, std::int32_t j, std::int32_t first_var, std::int64_t reserved,
                                   std::int32_t mode) {
  const std::int32_t v = t.column(t.object_id, j);
  t.column(t.object_id, j) = v + t.column(t.stride_id, j);
  const double x = t.next_value_cell();
  if (v < first_var || v >= first_var + reserved) return 2;
  const VariableTables& vars = t.env.compiler.tables.vars;
  std::int32_t& kind_code = block_words(t.ws, t.env, vars.int_id[VT_TYPE])[v - 1];
  double& value = reinterpret_cast<double*>(block_words(t.ws, t.env, vars.real_id[VT_VALUE]))[v - 1];
  if (mode > 0) {
    kind_code = KIND_OUTSIDE_DATA;
    block_words(t.ws, t.env, vars.int_id[VT_MARK])[v - 1] = 0;
    value = x;
  } else if (mode == 0 && kind_code < KIND_FIRST_DATA) {
    value = x;
  }
  return 0;
}

}  // namespace

void SET_ADD_MEMBER_NAMES(std::int32_t* ws, TVKTYPE& env, std::int32_t object_id, std::int32_t stride_id,
                          std::int32_t kind_id, std::int32_t second_id, std::int32_t names_id, std::int32_t values_id,
                          std::int32_t rows, std::int32_t columns, std::int32_t mode, std::int32_t& status) {
  status = 0;
  if (rows <= 0 || columns <= 0) return;
  MemberTable t{ws, env, object_id, stride_id, kind_id, second_id, names_id, values_id};
  // The table's set: that of its first set column.
  std::int32_t table_set = 0;
  for (std::int32_t j = 0; j < columns && table_set == 0; ++j)
    if (t.set_column(j)) table_set = t.column(object_id, j);
  if (table_set < 0 || table_set > set_count(env)) {
    status = 2;
    return;
  }
  std::int64_t reserved = 0;
  if (table_set > 0 && (status = reserve_member_rows(t, table_set, rows, reserved)) != 0) return;
  const std::int32_t first_var = table_set > 0 ? set_entry(ws, env, ST_INANTR, table_set) : 0;
  if ((status = place_attribute_columns(t, columns, table_set, first_var)) != 0) return;
  std::vector<std::int32_t> tuple;
  for (std::int32_t i = 1; i <= rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      const std::int32_t kind = t.column(kind_id, j);
      status = kind == TABLE_PRIMITIVE_NAMES   ? add_primitive_name(t, j)
               : kind == TABLE_TUPLE_COMPONENT ? add_tuple_component(t, j, i == 1, tuple)
                                               : store_attribute_value(t, j, first_var, reserved, mode);
      if (status != 0) return;
    }
}

// The name scanner's modes: member names, then back to model names.
constexpr std::int32_t NAME_SCAN_MEMBER = 1, NAME_SCAN_MODEL = 11;

bool MEMBER_NAME_OF_CELL(TVKTYPE& env, std::string_view cell, std::string& name) {
  char text[NAME_WIDTH + 1];
  std::fill(text, text + NAME_WIDTH + 1, ' ');
  const int length0 = static_cast<int>(std::min<std::size_t>(cell.size(), NAME_WIDTH));
  std::copy_n(cell.data(), length0, text);
  int length = length0;
  bool unchanged = true;
  LEGALIZE_NAME(text, NAME_WIDTH, length, false, unchanged);
  FixedText<NAME_WIDTH> scanned;
  int position = 0;
  env.compiler.name_scan_mode = NAME_SCAN_MEMBER;
  const int n = SCAN_NAME(env, std::string_view(text, static_cast<std::size_t>(length)), position, length, 0, scanned);
  env.compiler.name_scan_mode = NAME_SCAN_MODEL;
  if (n <= 0 || position < length) return false;
  name.assign(scanned.view().substr(0, static_cast<std::size_t>(n)));
  return true;
}

}  // namespace tv
