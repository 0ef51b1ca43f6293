// The model object tables: groups of parallel workspace blocks indexed by the
// same entry number (variables, generated rows, sets), sized together so that
// every block of a group holds the group's capacity, with the initial values
// of new entries.
#pragma once

#include <cstdint>

#include "kernel/memory.h"
#include "state/tvktype.h"

namespace tv {

// SETBLK of each variable table to `size` entries in the group's order; 0
// releases them all. The stochastic tables are sized only while the model is
// stochastic, or released with size 0. err as SETBLK (the first failure stops).
void SIZE_VAR_BLKS(std::int32_t* ws, TVKTYPE& env, std::int32_t size, std::int32_t& err);
// Room for n more variables (at least 256): the new entries get their initial
// values and the variables reserved from the top move to the new top. err 2
// on failure, when the capacity stays as it was.
void ADD_VARS(std::int32_t* ws, TVKTYPE& env, std::int32_t n, std::int32_t& err);
// Lays the variable tables out anew after the attribute ranges changed, with
// n more entries: each set's attribute elements are reserved again from the
// top in set order and keep their values. err 1 when the new group cannot be
// had; the old tables then stay as they were.
void REBUILD_VARS(std::int32_t* ws, TVKTYPE& env, std::int32_t n, std::int32_t& err);

// SETBLK of each generated-row table to `size` entries (the frame and variable starts to
// size + 1).
void SIZE_ROW_BLKS(std::int32_t* ws, TVKTYPE& env, std::int32_t size, std::int32_t& err);
// Room for at least n rows (at least 256, never fewer than now).
void ADD_ROWS(std::int32_t* ws, TVKTYPE& env, std::int32_t n, std::int32_t& err);

// Every set table by 32 more sets: the set names block and the per-set
// tables of the compiler and of the member hash. New entries are 0.
void GROW_SET_TABLES(std::int32_t* ws, TVKTYPE& env, std::int32_t& err);

// Releases each set's data block (a positive ITSDNS) and zeroes the entry.
void RLS_SET_DATA(std::int32_t* ws, TVKTYPE& env);
// Releases each set's member store, bucket array and auxiliary block, then
// the per-set hash tables.
void RLS_SET_HASHES(std::int32_t* ws, TVKTYPE& env);

// The model's set count and whether it is stochastic.
inline std::int32_t set_count(const TVKTYPE& env) { return env.compiler.tables.names[NK_SET].count; }
inline bool is_stochastic(const TVKTYPE& env) { return env.compiler.tables.stochastic >= 0; }

// Entry i (1-based) of an int32 table (set tables, set hash tables, any
// type 2 block); valid until the next allocation.
inline std::int32_t& int_entry(std::int32_t* ws, const TVKTYPE& env, std::int32_t id, std::int32_t i) {
  return block_words(ws, env, id)[i - 1];
}
inline std::int32_t& set_entry(std::int32_t* ws, const TVKTYPE& env, SetTable t, std::int32_t set) {
  return int_entry(ws, env, env.compiler.tables.set_table_id[t], set);
}
inline std::int32_t& hash_entry(std::int32_t* ws, const TVKTYPE& env, SetHashTable t, std::int32_t set) {
  return int_entry(ws, env, env.generator.tables.set_hash_id[t], set);
}

}  // namespace tv
