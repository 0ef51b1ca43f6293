// The shape of sets and the lookup of member tuples in a set's member hash.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// The dimension of a set: its number of primitive components, at least 1.
std::int32_t SET_DIMENSION(std::int32_t* ws, const TVKTYPE& env, std::int32_t set);
// True when the set has no components.
bool SET_IS_PRIMITIVE(std::int32_t* ws, const TVKTYPE& env, std::int32_t set);
// True when the tuple (dimension components) is a member, with out = its
// member number; else false with out = the first empty bucket on the tuple's
// probe path, or -1 when the set has neither members nor buckets, or when
// every bucket was probed.
bool SET_HASH_FIND(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::int32_t* tuple, std::int32_t& out);

}  // namespace tv
