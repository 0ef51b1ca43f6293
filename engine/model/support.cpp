/*
 * Builds zero-padded names and turns a tuple of member indices into the member's number within its
 * set.
 */
#include "model/support.h"

#include <cmath>
#include <cstdlib>

#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/set_hash.h"

namespace tv {

// Prefix "R", width 8 and number 42 give "R0000042". A name that is already too long is not cut.
std::string NUMBERED_NAME(std::string_view prefix, std::int32_t width, std::int64_t number) {
  const std::string digits = std::to_string(std::llabs(number));
  std::string name(prefix);
  const std::int64_t pad = static_cast<std::int64_t>(width) - static_cast<std::int64_t>(name.size() + digits.size());
  if (pad > 0) name.append(static_cast<std::size_t>(pad), '0');
  return name + digits;
}

std::int32_t SET_MEMBER_INDEX(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const double* indices,
                              std::int32_t count) {
  if (set < 1 || set > set_count(env)) return 0;
  const std::int32_t n = OBJ_NDIM(ws, env, set);
  // A set without dimensions counts as one dimension, with itself as the parent.
  const std::int32_t dims = n < 1 ? 1 : n;
  if (count < dims || dims > INDEX_SCOPE_LIMIT) return -1;
  std::int32_t tuple[INDEX_SCOPE_LIMIT];
  for (std::int32_t i = 0; i < dims; ++i) {
    const double r = std::round(indices[i]);
    const std::int32_t parent = n < 1 ? set
                                      : int_entry(ws, env, env.compiler.tables.ndxstb.id,
                                                  set_entry(ws, env, ST_LXSTUB, set) + i);
    // Written as a negated range test so that a NaN is refused as well.
    if (!(r >= 1 && r <= member_count(ws, env, parent))) return -1;
    tuple[i] = static_cast<std::int32_t>(r);
  }
  if (n < 1) return tuple[0];
  if (set_entry(ws, env, ST_ITSDNS, set) < 0) {
    // A dense set: the members are numbered in odometer order, last index fastest.
    std::int64_t number = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t parent = int_entry(ws, env, env.compiler.tables.ndxstb.id,
                                            set_entry(ws, env, ST_LXSTUB, set) + i);
      // With parents of 3 and 4 members, tuple (2, 3) gives 1, then 1 * 4 + 2 = 6, and so member
      // 7.
      number = number * member_count(ws, env, parent) + (tuple[i] - 1);
    }
    return static_cast<std::int32_t>(number + 1);
  }
  // A sparse set holds just some of the combinations, so the tuple is looked up in its hash.
  std::int32_t member = 0;
  return SET_HASH_FIND(ws, env, set, tuple, member) ? member : 0;
}

}  // namespace tv
