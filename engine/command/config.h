// The configuration file TARVO.CNF: the parameters that differ from their
// defaults, kept from one run to the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Searches for the configuration file (TARVO64_15_CNF_FILE, TARVO64_15_HOME,
// the working directory dir2, the start-up directory dir1) and reads it; the
// first that exists and reads without error ends the search and becomes the
// kept location. found: the last candidate tried existed; status: its status
// (0 read, 1 error).
void GETCONFIG(TVKTYPE& env, std::string_view dir1, std::string_view dir2, std::int32_t& found, std::int32_t& status);
// Reads one file into the parameter table: found 0 when it does not exist;
// status 1 when a line could not be read or a value was refused.
void READ_CONFIG_FILE(TVKTYPE& env, std::string_view path, std::int32_t& found, std::int32_t& status);
// Writes the parameters to the kept location, or when there is none to the
// first candidate place that accepts the file. status 0 written, -1 no place.
void PUTCONFIG(TVKTYPE& env, std::string_view dir1, std::string_view dir2, std::int32_t& status);
// Writes one file; with create false only a file that exists already.
bool WRITE_CONFIG_FILE(TVKTYPE& env, bool create, std::string_view path);
// The kept location into a caller's buffer of len characters, NUL-terminated
// after its last non-blank character (a blank and a NUL when there is none).
void GETCFGLOC(TVKTYPE& env, char* buffer, int len);
// A blank line, then "  Config  location: " and the kept location when there is one.
void CFGLOC_LINE(TVKTYPE& env, std::int64_t unit);

// The kept location, empty when there is none.
std::string config_location(const TVKTYPE& env);
// The directory (up to a NUL; trailing blanks dropped), a '/' unless it is
// empty or ends in one, and the configuration file name.
std::string JOIN_PATH(std::string_view dir, std::string_view name);

}  // namespace tv
