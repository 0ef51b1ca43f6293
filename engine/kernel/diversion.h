// Diversion of report output to files, level by level.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

enum DivertStatus : int { DIVERT_OK = 0, DIVERT_STACK_FULL = 1, DIVERT_NO_FILE = 2 };

// Pushes OUTPUT_UNIT and opens a divert file with the C mode; an empty name
// asks for one on the command line.
int DODIVE(std::int32_t* ws, TVKTYPE& env, std::string_view name, const char* mode);
// Closes the current divert level.
void DORVRT(TVKTYPE& env);
// Makes a new file both SCREEN_UNIT and OUTPUT_UNIT; status 1 when refused.
int DVRTOUT(TVKTYPE& env, std::string_view name);
void RVRTOUT(TVKTYPE& env);

inline constexpr std::size_t DIVERT_NAME_LIMIT = 800;
inline constexpr std::size_t HOST_OUTPUT_NAME_LIMIT = 512;

}  // namespace tv
