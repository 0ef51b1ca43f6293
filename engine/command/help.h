// The HELP command: the general text and the help of each command.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Prints the text of a command code on a unit (a code below 1: the general
// text; a code without a text of its own: the default text). LINLEN is 132
// while it prints, so that no help line is cut, and is put back afterwards.
void HELP(std::int32_t* ws, TVKTYPE& env, int code, std::int64_t unit);

// HELP on SCREEN_UNIT, and again on OUTPUT_UNIT when output is diverted.
void HELP_FOR_CODE(std::int32_t* ws, TVKTYPE& env, int code);

inline constexpr std::int32_t HELP_LINE_WIDTH = 132;

}  // namespace tv
