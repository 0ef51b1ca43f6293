// Generating sets: a derived set whose members are not listed takes every
// combination of its parents' members that meets its membership condition;
// each generated set reserves the variables of its attributes. Adding one
// member is the kernel's (model/set_members.h).
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Generates the set (its parents first) and reserves its attribute
// variables. status 0, or 1 after a printed message.
void GENERATE_SET(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t& status);

}  // namespace tv
