// Which model object a name stands for: one search order for the whole
// engine, so that a name that could mean two things always means the first
// kind in that order; full references NAME(M1, M2) down to one element; and
// the order of integer tuples.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

struct NameRef {
  NameKind kind = NK_UNKNOWN;
  std::int32_t index = 0;
};

// The first kind, in the order set, index variable in scope, attribute,
// scalar, row, submodel, SOS set, distribution, instance, chance set,
// procedure, whose table holds the name (the text up to its first blank or
// NUL, at most 64 characters); kind and index 0 when none does.
NameRef LOOKUP_NAME(std::int32_t* ws, const TVKTYPE& env, std::string_view name);

// A scalar's name alone (its index), or an attribute with one member name per
// dimension of its defining set, NAME(M1, M2) (the element's number within
// the attribute); blanks anywhere are dropped, names are upper case. 0 for
// anything else.
std::int32_t LOOKUP_NAME_REF(std::int32_t* ws, TVKTYPE& env, std::string_view text);

// 1, -1 or 0: the first of a[ia + k], b[ib + k] (k = 0 .. n-1, offsets from
// the arrays' first elements) that differ decides, as signed integers.
int COMPARE_TUPLES(const std::int32_t* a, std::int64_t ia, const std::int32_t* b, std::int64_t ib, std::int32_t n);

}  // namespace tv
