// Small support routines of the instruction interpreters that other
// subsystems call as well.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// The prefix, then as many '0' as make the whole name `width` characters
// long (none when the digits already fill it), then the digits of |number|.
std::string NUMBERED_NAME(std::string_view prefix, std::int32_t width, std::int64_t number);

// The number within the set of the member tuple given by one member index per
// dimension (each rounded to the nearest integer, counted within its primitive
// parent): 0 for a set number outside 1..set count or a tuple that is not a
// member, -1 when an index lies outside its parent set.
std::int32_t SET_MEMBER_INDEX(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const double* indices,
                              std::int32_t count);

}  // namespace tv
