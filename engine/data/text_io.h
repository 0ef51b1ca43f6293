// @TEXT in calculation and data sections: a text file (or, with no
// argument, the current output) as a data source or target. Input reads the
// numbers of scalars or of the attributes of one set; output writes a list
// of objects through the list report, or the pending written items.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kernel/data_io_call.h"
#include "state/tvktype.h"

namespace tv {

// Statuses of TEXT_OUT (and of TEXT_ITEMS_WRITER).
enum TextOutStatus : std::int32_t {
  TEXT_OUT_OK = 0,
  TEXT_OUT_CANNOT_OPEN = 1,     // message 7
  TEXT_OUT_UNKNOWN = 2,         // message 126
  TEXT_OUT_NO_MEMORY = 3,       // message 0
  TEXT_OUT_DUALS_OFF = 4,       // message 140
  TEXT_OUT_SUBSTITUTED = 5,     // message 141
  TEXT_OUT_UNEXPECTED = 6,      // message 142
  TEXT_OUT_LENGTHS = 7,         // message 166
  TEXT_OUT_RANGES_OFF = 8,      // message 184
  TEXT_OUT_TOO_MANY_FILES = 9,  // message 47
  TEXT_OUT_NAME_TOO_LONG = 10,  // message 48: a file name longer than the line buffer is refused
};

// Statuses of TEXT_IN.
enum TextInStatus : std::int32_t {
  TEXT_IN_OK = 0,
  TEXT_IN_NO_MEMORY = 1,       // message 0
  TEXT_IN_CANNOT_OPEN = 2,     // message 55
  TEXT_IN_READ_ERROR = 3,      // message 56
  TEXT_IN_UNEXPECTED = 4,      // message 142
  TEXT_IN_PARENTS = 5,         // message 16: targets of different sets
  TEXT_IN_NOT_IN_PARENT = 6,   // message 159
  TEXT_IN_SET_MEMORY = 7,      // message 177
  TEXT_IN_NULL_SET = 8,        // message 124
  TEXT_IN_INVALID = 9,         // message 57
  TEXT_IN_COUNT = 10,          // message 29: the required number in MSG_INT2
  TEXT_IN_ARGUMENTS = 11,      // message 156
  TEXT_IN_TOO_MANY = 12,       // message 59: the number needed in MSG_INT2
  TEXT_IN_REPEATED = 13,       // message 315
  TEXT_IN_NAME_TOO_LONG = 14,  // message 48: a file name longer than the line buffer is refused
};

// arguments: none (the output unit), the file name, and a mode text whose
// single letter "A" or "a" appends.
std::int32_t TEXT_OUT(std::int32_t* ws, TVKTYPE& env, std::span<const DataIoArgument> arguments,
                      std::span<const DataIoItem> items);
std::int32_t TEXT_ITEMS_WRITER(std::int32_t* ws, TVKTYPE& env, std::string_view file, char mode);

// Reads the targets' numbers from the file. With `values` the numbers come
// back (member by member, the targets in turn) and nothing is stored;
// without, they are stored as assignments of a calculation section.
std::int32_t TEXT_IN(std::int32_t* ws, TVKTYPE& env, std::span<const DataIoTarget> targets, std::string_view file,
                     std::vector<double>* values);

// The longest file name a text operation takes (the engine's line width).
std::int32_t file_name_limit(const TVKTYPE& env);

}  // namespace tv
