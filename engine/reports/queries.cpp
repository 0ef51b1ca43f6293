/*
 * Answers queries about rows, attributes, sets and solution values by filling buffers that the
 * caller owns. Calls that take a name resolve it to a position counted from 1, and the calls that
 * take a number work from such positions. Lists of names are packed end to end, each with its NUL,
 * and where a call takes flags the same test picks the entries for names and for values. The value
 * arrays carry no length, so the caller must size them beforehand from the matching length query.
 */
#include "reports/queries.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "data/model_facts.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/name_table.h"
#include "model/row_gather.h"
#include "model/solution_values.h"
#include "model/value_storage.h"

namespace tv {

namespace {

// Solution states whose values a caller may read as the model's primal values.
bool primal_state(std::int32_t s) { return s == 1 || s == 3 || s == 7; }

// Without QUERY_NONZERO every value passes. With it, the magnitude must reach CUTOFF, so negative
// values count by their size and a NaN is dropped.
bool kept(const TVKTYPE& env, std::int32_t flags, double x) {
  return (flags & QUERY_NONZERO) == 0 || std::fabs(x) >= dcell(env, prm::CUTOFF);
}

// Appends a name and its NUL within the buffer; counts every character.
void append_name(std::span<char> out, std::int32_t& used, std::string_view name) {
  // The loop runs one step past the name to place the NUL, and used keeps growing after the buffer
  // is full so that the caller learns the size needed. With 5 bytes, "AB" and "CD" fill the buffer
  // without the last NUL, and used ends at 6.
  for (std::size_t k = 0; k <= name.size(); ++k, ++used)
    if (used >= 0 && static_cast<std::size_t>(used) < out.size())
      out[static_cast<std::size_t>(used)] = k < name.size() ? name[k] : '\0';
}

bool attribute_known(const TVKTYPE& env, std::int32_t a) {
  return a >= 1 && a <= env.compiler.tables.names[NK_ATTRIBUTE].count;
}

}  // namespace

// Only a row name yields an object. The count is of all gathered rows, with no filter, so it is an
// upper bound for what GETROWNAMES and GETROWVALUES deliver for that object.
std::int32_t GETROWLENGTH(std::int32_t* ws, TVKTYPE& env, std::string_view name, std::int32_t& object) {
  object = 0;
  const NameRef ref = LOOKUP_NAME(ws, env, name);
  if (ref.kind != NK_ROW) return 0;
  RowGather g;
  const std::int32_t st = GATHER_ROWS(ws, env, ref.index, g);
  if (st != GATHER_OK && st != GATHER_SUBSTITUTED) return 0;
  object = ref.index;
  return g.count();
}

void GETROWNAMES(std::int32_t* ws, TVKTYPE& env, std::int32_t object, std::span<char> names, std::int32_t& needed,
                 std::int32_t flags, std::int32_t& count, std::int32_t& status) {
  count = 0;
  RowGather g;
  const std::int32_t st = GATHER_ROWS(ws, env, object, g);
  // On this path needed keeps whatever the caller had in it; only count and status are set.
  if (st >= GATHER_BAD_OBJECT && st <= GATHER_TOO_MANY_INDICES) {
    status = 1;
    return;
  }
  std::int32_t used = 0;
  char name[TEXT_LEN];
  for (std::int32_t k = 0; k < g.count(); ++k) {
    // The row's slack decides whether its name is listed, the same test GETROWVALUES makes; with
    // equal flags on an unchanged model, name k belongs to value k.
    if (!kept(env, flags, g.slack[static_cast<std::size_t>(k)])) continue;
    ++count;
    const std::int32_t n = ROW_NAME(ws, env, g.rows[static_cast<std::size_t>(k)], name, TEXT_LEN);
    append_name(names, used, std::string_view(name, static_cast<std::size_t>(n)));
  }
  // Status 2 means that the names were cut: needed then holds the full byte count for a second
  // call, while count already covers every row kept.
  status = used > static_cast<std::int32_t>(names.size()) ? 2 : 0;
  needed = used;
}

void GETROWVALUES(std::int32_t* ws, TVKTYPE& env, std::int32_t object, std::int32_t flags, std::int32_t& count,
                  double* values, std::int32_t& status) {
  count = 0;
  RowGather g;
  const std::int32_t st = GATHER_ROWS(ws, env, object, g);
  if (st >= GATHER_BAD_OBJECT && st <= GATHER_TOO_MANY_INDICES) {
    // Passes on the gather code itself, where GETROWNAMES reports 1 for the same failures.
    status = st;
    return;
  }
  for (std::int32_t k = 0; k < g.count(); ++k) {
    const double x = g.slack[static_cast<std::size_t>(k)];
    // Kept values are packed without gaps, so an entry's place is not its row's place in the
    // gather once a value has been dropped.
    if (kept(env, flags, x)) values[count++] = x;
  }
  status = 0;
}

std::int32_t GETATTRLENGTH(std::int32_t* ws, TVKTYPE& env, std::string_view name, std::int32_t& attribute) {
  attribute = 0;
  const NameRef ref = LOOKUP_NAME(ws, env, name);
  if (ref.kind != NK_ATTRIBUTE) return 0;
  attribute = ref.index;
  return member_count(ws, env, attribute_set(ws, env, ref.index));
}

std::int32_t GETATTRNAMES(std::int32_t* ws, TVKTYPE& env, std::int32_t attribute, std::span<char> names,
                          std::int32_t& needed, std::int32_t flags, std::int32_t& count, std::int32_t& overflow) {
  count = 0;
  overflow = 0;
  needed = 0;
  // A loaded solution is required even for names, because the filter reads each variable's value.
  if (!attribute_known(env, attribute) || !solution_loaded(env)) return 0;
  const std::int32_t m = member_count(ws, env, attribute_set(ws, env, attribute));
  std::int32_t used = 0;
  char name[TEXT_LEN];
  for (std::int32_t j = 1; j <= m; ++j) {
    const std::int32_t v = attribute_variable(ws, env, attribute, j);
    double value = 0.0, cost = 0.0;
    GET_VAR_SOLUTION(ws, env, v, value, cost, 0);
    if (!kept(env, flags, value)) continue;
    ++count;
    const std::int32_t n = VAR_NAME(ws, env, v, name, 512);
    append_name(names, used, std::string_view(name, static_cast<std::size_t>(n)));
  }
  needed = used;
  // A buffer that is too small sets overflow but the call still returns 1; 0 is kept for an
  // unknown attribute or no loaded solution.
  overflow = used > static_cast<std::int32_t>(names.size()) ? 1 : 0;
  return 1;
}

void GETATTRVALUES(std::int32_t* ws, TVKTYPE& env, std::int32_t attribute, std::int32_t flags, std::int32_t& count,
                   double* values, std::int32_t& status) {
  count = 0;
  // Set to failure up front, so that each early return below reports 1 with a count of 0.
  status = 1;
  if (!attribute_known(env, attribute) || !solution_loaded(env)) return;
  // A pending relayout of the variables is carried out before attribute_variable is asked for
  // positions; if the rebuild fails, no value is written.
  if (env.compiler.tables.vars.relayout > 0) {
    std::int32_t err = 0;
    REBUILD_VARS(ws, env, 0, err);
    if (err != 0) return;
  }
  const std::int32_t m = member_count(ws, env, attribute_set(ws, env, attribute));
  for (std::int32_t j = 1; j <= m; ++j) {
    double value = 0.0, cost = 0.0;
    GET_VAR_SOLUTION(ws, env, attribute_variable(ws, env, attribute, j), value, cost, 0);
    if (kept(env, flags, value)) values[count++] = value;
  }
  status = 0;
}

std::int32_t GETSETINDEX(std::int32_t* ws, TVKTYPE& env, std::string_view name) {
  // Only the first NAME_WIDTH characters of the name take part in the lookup.
  const NameRef ref = LOOKUP_NAME(ws, env, name.substr(0, std::min<std::size_t>(name.size(), NAME_WIDTH)));
  return ref.kind == NK_SET ? ref.index : 0;
}

std::int32_t GETSETLENGTH(std::int32_t* ws, TVKTYPE& env, std::int32_t set) {
  return set >= 1 && set <= set_count(env) ? member_count(ws, env, set) : 0;
}

// On entry capacity is the room in text, NUL included; on return it is the length written without
// the NUL. A bad set or member gives an empty string, and with no room at all text is left alone.
std::int32_t GETSETMEMBERNAME(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t member,
                              std::int32_t& capacity, char* text) {
  const std::int32_t room = capacity;
  if (set < 1 || set > set_count(env) || member < 1 || member > member_count(ws, env, set) || room < 1) {
    capacity = 0;
    if (room >= 1) text[0] = '\0';
    return 0;
  }
  std::int32_t sets[INDEX_SCOPE_LIMIT], comp[INDEX_SCOPE_LIMIT];
  std::string name;
  // A set without index sets has plain member names; a member of a derived set is spelled from its
  // components. Components A and B give "( A, B)", which a capacity of 5 cuts to "( A,", with 4
  // returned.
  if (OBJ_NDIM(ws, env, set) <= 0) {
    name = primitive_member_name(ws, env, set, member);
  } else {
    const std::int32_t d = std::min(index_sets(ws, env, set, sets), member_components(ws, env, set, member, comp));
    name = "( ";
    for (std::int32_t k = 0; k < d; ++k) {
      if (k > 0) name += ", ";
      name += primitive_member_name(ws, env, sets[k], comp[k]);
    }
    name += ")";
  }
  const auto n = static_cast<std::int32_t>(std::min<std::size_t>(name.size(), static_cast<std::size_t>(room - 1)));
  std::memcpy(text, name.data(), static_cast<std::size_t>(n));
  text[n] = '\0';
  capacity = n;
  return n;
}

std::int32_t GETINDEXSET(std::int32_t* ws, TVKTYPE& env, std::string_view attribute, std::span<char> text,
                         std::int32_t& dimension, std::int32_t& count) {
  count = 0;
  dimension = 0;
  const NameRef ref = LOOKUP_NAME(ws, env, attribute);
  if (ref.kind != NK_ATTRIBUTE) return 0;
  const std::int32_t s = attribute_set(ws, env, ref.index);
  dimension = std::max(OBJ_NDIM(ws, env, s), 0);
  // The dimension is reported for any attribute, but names are listed only for a set over exactly
  // two index sets, and only those of the first.
  if (dimension != 2) return 0;
  std::int32_t sets[INDEX_SCOPE_LIMIT];
  index_sets(ws, env, s, sets);
  std::int32_t used = 0;
  const std::int32_t n = member_count(ws, env, sets[0]);
  for (std::int32_t m = 1; m <= n; ++m) {
    const std::string_view name = primitive_member_name(ws, env, sets[0], m);
    // Stops at the first name that does not fit whole, so no name is cut. With 6 bytes and members
    // AB, CD and E, the first two are stored and 6 is returned, while count is still 3.
    if (used + static_cast<std::int32_t>(name.size()) + 1 > static_cast<std::int32_t>(text.size())) break;
    append_name(text, used, name);
  }
  count = n;
  return used;
}

std::int32_t GETATTRINDEX(std::int32_t* ws, TVKTYPE& env, std::string_view name) {
  // Searches the attribute table alone, so no check of the name's kind is needed here.
  return NAMETAB_FIND(ws, env, env.compiler.tables.names[NK_ATTRIBUTE], name);
}

std::int32_t GETATTRSET(std::int32_t* ws, TVKTYPE& env, std::string_view name) {
  const NameRef ref = LOOKUP_NAME(ws, env, name);
  return ref.kind == NK_ATTRIBUTE ? attribute_set(ws, env, ref.index) : 0;
}

void GETNODELABELS(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, const std::int32_t* sets, std::span<char> text,
                   std::int32_t& count) {
  count = 0;
  // Kind 6 brings four sets and the others one. All those checked must share the same first index
  // set, a set without index sets standing for itself; otherwise count stays 0.
  const std::int32_t checked = kind == 6 ? 4 : 1;
  std::int32_t parent = -1;
  for (std::int32_t k = 0; k < checked; ++k) {
    const std::int32_t s = sets[k];
    if (s < 1 || s > set_count(env)) return;
    std::int32_t idx[INDEX_SCOPE_LIMIT];
    const std::int32_t p = index_sets(ws, env, s, idx) >= 1 ? idx[0] : s;
    if (parent >= 0 && p != parent) return;
    parent = p;
  }
  std::string labels;
  // Labels come from the first set and, for kind 6, the third; the 0 entry is skipped below.
  const std::int32_t first[2] = {sets[0], kind == 6 ? sets[2] : 0};
  std::int32_t n = 0;
  for (const std::int32_t s : first) {
    if (s <= 0) continue;
    const std::int32_t members = member_count(ws, env, s);
    std::int32_t comp[INDEX_SCOPE_LIMIT], idx[INDEX_SCOPE_LIMIT];
    index_sets(ws, env, s, idx);
    // One label per member, named by its first component, so repeats are kept: members (1,3),
    // (1,4) and (2,3) give the name of 1 twice, then that of 2.
    for (std::int32_t m = 1; m <= members; ++m) {
      member_components(ws, env, s, m, comp);
      labels += primitive_member_name(ws, env, idx[0], comp[0]);
      labels += '\0';
    }
    n += members;
  }
  // All or nothing: when the labels do not fit, text is untouched and count remains 0.
  if (labels.size() > text.size()) return;
  std::memcpy(text.data(), labels.data(), labels.size());
  count = n;
}

std::int32_t GETVARPRIMAL(TVKTYPE& env, std::string_view name, double* values) {
  std::int32_t* ws = workspace(env);
  if (ws == nullptr) return 2;
  // The name ends at the first blank or NUL, so "X1 REST" looks up X1. The explicit length 2 is
  // needed, since the literal would otherwise stop before its NUL.
  std::string_view bare = name.substr(0, std::min(name.find_first_of(std::string_view(" \0", 2)), name.size()));
  bare = bare.substr(0, std::min<std::size_t>(bare.size(), NAME_WIDTH));
  const NameRef ref = LOOKUP_NAME(ws, env, bare);
  if (ref.kind != NK_SCALAR && ref.kind != NK_ATTRIBUTE) return 1;
  // The negated comparison also refuses a NaN objective. The name was tested first, so an unknown
  // one returns 1 even when there is no solution to read.
  if (!primal_state(env.solver.solution_status) || !(std::fabs(env.solver.objective) < ENGINE_INFINITY)) return 2;
  double cost = 0.0;
  if (ref.kind == NK_SCALAR) {
    GET_VAR_SOLUTION(ws, env, ref.index, values[0], cost, 0);
    return 0;
  }
  // No filter applies here: member j lands in values[j - 1], and the array must hold every member
  // of the attribute's set.
  const std::int32_t m = member_count(ws, env, attribute_set(ws, env, ref.index));
  for (std::int32_t j = 1; j <= m; ++j)
    GET_VAR_SOLUTION(ws, env, attribute_variable(ws, env, ref.index, j), values[j - 1], cost, 0);
  return 0;
}

}  // namespace tv
