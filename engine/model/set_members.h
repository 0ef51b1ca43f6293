// Adding member tuples to derived sets: the member hash grows as members
// come, from the compiler's set declarations and data sections, the
// executor's @INSERT and the generator's derived sets. A parent set not
// generated yet is generated first (GENERATE_SET, through the upward
// services).
#pragma once

#include <cstdint>
#include <functional>

#include "state/tvktype.h"

namespace tv {

// Adds the tuple as the set's next member. status: 0 added; 1 no workspace;
// 2 the tuple is a member already (its text in MSG_TEXT2, its length in
// MSG_INT1 and MSG_INT3, the set in MSG_INT2); 3 a parent set could not be
// generated; 4 a component lies outside its parent; 5 the set is primitive.
void SET_HASH_ADD_MEMBER(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::int32_t* tuple,
                         std::int32_t& status);
// Appends the tuple without hash, duplicate or range test (dense sets).
// status 0, 1 (no workspace) or 5 (primitive set).
void SET_HASH_APPEND(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::int32_t* tuple, std::int32_t& status);
// Members known to be valid and distinct (a derived set built from its
// parents' product), added at once in their order: the first `appended` as
// SET_HASH_APPEND would add them (the set still dense), the others as
// SET_HASH_ADD_MEMBER would (its member store and hash grow through the same
// capacities, so the set ends as those calls would leave it; the hash
// statistics count one lookup a member). status 0, or 1 (no workspace).
void SET_HASH_ADD_MEMBERS(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::int32_t* tuples,
                          std::int64_t count, std::int64_t appended, std::int32_t& status);
// The same, the members' tuples written by fill(to) straight into the
// member store (count x the set's dimension words from to, each written
// once; fill must not move the workspace's blocks).
void SET_HASH_ADD_MEMBERS_FILLED(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int64_t count,
                                 std::int64_t appended, const std::function<void(std::int32_t*)>& fill,
                                 std::int32_t& status);
// Builds the hash of a set that has members but no buckets (appended to
// while it looked dense, then found not to be): every member is entered.
// Nothing to do when the set has its hash. False when the workspace is short.
bool SET_HASH_COMPLETE(std::int32_t* ws, TVKTYPE& env, std::int32_t set);
// True when every component lies in its parent's range.
bool SET_TUPLE_VALID(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::int32_t* tuple);

// Reserves the variables of the attributes of `set` for `members` members
// from the top of the variable tables (INANTR := the first of them), growing
// the tables when they are full; false when they cannot grow. The variable
// of member m and attribute position j (0-based) is
// INANTR + (m - 1) x (attributes of the set) + j.
bool RESERVE_SET_ATTRIBUTES(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int64_t members);

// GENERATE_SET on each immediate parent; on a failure status 1 and the
// parent in MSG_INT2.
void GENERATE_PARENT_SETS(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t& status);

// Resizes the per-set block whose id stands in hash table t to the given
// words; false when the workspace is short.
bool resize_set_block(std::int32_t* ws, TVKTYPE& env, SetHashTable t, std::int32_t set, std::int64_t words);

}  // namespace tv
