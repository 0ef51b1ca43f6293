// The names of variables and rows as reports and messages show them, and the
// set-shape queries they are built on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// The dimension of set k: 0 for a primitive set; -1 when k is no set.
std::int32_t OBJ_NDIM(std::int32_t* ws, const TVKTYPE& env, std::int32_t k);
// The dimension, at least 1; 0 when k is no set.
std::int32_t OBJ_NDIM1(std::int32_t* ws, const TVKTYPE& env, std::int32_t k);
// The member indices of member m of set k in each primitive parent; the
// dimension out is -1 (indices untouched) when the set's dimension is 0 or
// above 48. m must lie in 1..member count.
void MEMBER_INDICES(std::int32_t* ws, const TVKTYPE& env, std::int32_t k, std::int32_t m, std::int32_t& dimension,
                    std::int32_t* indices);

// The member count of set k (0 while it has none).
std::int32_t member_count(std::int32_t* ws, const TVKTYPE& env, std::int32_t k);
// The name of member m of primitive set p.
std::string_view member_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t p, std::int32_t m);

// The name of variable v written into the buffer, which is blank-filled
// first; cut at its capacity. Returns the characters written.
std::int32_t VAR_NAME(std::int32_t* ws, const TVKTYPE& env, std::int32_t v, char* name, std::int32_t capacity);
// The name of row r; blanks fill the buffer after it.
std::int32_t ROW_NAME(std::int32_t* ws, const TVKTYPE& env, std::int32_t r, char* name, std::int32_t capacity);

}  // namespace tv
