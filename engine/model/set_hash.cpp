/*
 * Derives a set's dimension from neighbouring start entries and finds tuples by linear probing
 * over buckets that hold member numbers, the tuples themselves standing in a separate store.
 */
#include "model/set_hash.h"

#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/name_table.h"

namespace tv {

std::int32_t SET_DIMENSION(std::int32_t* ws, const TVKTYPE& env, std::int32_t set) {
  // A primitive set spans no entries; its difference of 0 is reported as 1.
  const std::int32_t n = set_entry(ws, env, ST_LXSTUB, set + 1) - set_entry(ws, env, ST_LXSTUB, set);
  return n < 1 ? 1 : n;
}

bool SET_IS_PRIMITIVE(std::int32_t* ws, const TVKTYPE& env, std::int32_t set) {
  return set_entry(ws, env, ST_LXSTUB, set + 1) == set_entry(ws, env, ST_LXSTUB, set);
}

bool SET_HASH_FIND(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::int32_t* tuple, std::int32_t& out) {
  GeneratedTables& g = env.generator.tables;
  out = -1;
  if (g.set_hash_id[SH_IHSMNMEMS] <= 0) return false;
  const std::int32_t members = hash_entry(ws, env, SH_IHSMNMEMS, set);
  const std::int32_t buckets = hash_entry(ws, env, SH_BUCKET_COUNT, set);
  if (members <= 0 && buckets <= 0) return false;
  g.hash_lookups += 1;
  if (buckets <= 0) return false;
  const std::int32_t n = SET_DIMENSION(ws, env, set);
  std::int32_t h = HASH_TUPLE(tuple, n, buckets);
  for (std::int32_t k = 0; k < buckets; ++k) {
    const std::int32_t m = int_entry(ws, env, hash_entry(ws, env, SH_BUCKETS, set), h);
    // Member numbers start at 1, so 0 marks a free bucket and ends the search.
    if (m == 0) {
      out = h;
      return false;
    }
    const std::int32_t* store = block_words(ws, env, hash_entry(ws, env, SH_IHSMLIST, set));
    if (COMPARE_TUPLES(store, n * (m - 1), tuple, 0, n) == 0) {
      out = m;
      return true;
    }
    g.hash_collisions += 1;
    // Buckets are 1-based and the path wraps: with 5 buckets, home 4 probes 4, 5, 1, 2, 3.
    h = h == buckets ? 1 : h + 1;
  }
  return false;
}

}  // namespace tv
