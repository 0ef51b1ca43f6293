// @POINTER: the memory areas that the calling program registered with the
// host, by number. As a data source a pointer fills model objects; as a
// target it receives values (or a set's member names). Every value passes
// through the host services GETPTRVALS, PUTPTRVALS and PUTPTRSET, each of
// which answers 0 when it took the request and anything else when it
// refused it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kernel/data_io_call.h"
#include "state/tvktype.h"

namespace tv {

// Statuses of POINTER_IN.
enum PointerInStatus : std::int32_t {
  POINTER_IN_OK = 0,
  POINTER_IN_INVALID = 1,    // message 144: bad arguments, or the host refused
  POINTER_IN_NO_MEMORY = 2,  // message 0
  POINTER_IN_LENGTHS = 3,    // message 143: targets of different lengths
  POINTER_IN_NOT_WHOLE = 4,  // message 107: the truncated number in MSG_INT1
};

// Statuses of POINTER_OUT.
enum PointerOutStatus : std::int32_t {
  POINTER_OUT_OK = 0,
  POINTER_OUT_INVALID = 1,      // message 144
  POINTER_OUT_MIXED = 2,        // message 283: text beside numbers
  POINTER_OUT_NO_MEMORY = 3,    // message 0
  POINTER_OUT_REFUSED = 4,      // message 107: the pointer number in MSG_INT1
  POINTER_OUT_UNEXPECTED = 5,   // message 142
  POINTER_OUT_DUALS_OFF = 6,    // message 140
  POINTER_OUT_SUBSTITUTED = 7,  // message 141
  POINTER_OUT_LENGTHS = 8,      // message 166
  POINTER_OUT_RANGES_OFF = 9,   // message 184
};

// Statuses of the gatherers of the output operations.
enum GatherPointerStatus : std::int32_t {
  GATHER_POINTER_OK = 0,
  GATHER_POINTER_REFUSED = 2,      // unknown object (message 102) or the host refused (107)
  GATHER_POINTER_NO_MEMORY = 3,    // message 0
  GATHER_POINTER_DUALS_OFF = 4,    // message 140
  GATHER_POINTER_SUBSTITUTED = 5,  // message 141
  GATHER_POINTER_UNEXPECTED = 6,   // message 142
  GATHER_POINTER_RANGES_OFF = 7,   // message 184
};

// Reads the targets (scalars or attributes) from the pointers, one per
// target or one for all (then member by member, the targets in turn). With
// `values` the numbers come back (member by member, the targets in turn)
// and nothing is stored; without, they are stored as assignments of a
// calculation section.
std::int32_t POINTER_IN(std::int32_t* ws, TVKTYPE& env, std::span<const DataIoTarget> targets,
                        std::span<const double> pointers, std::vector<double>* values);

// Writes the items to the pointers, one for all or one per item.
std::int32_t POINTER_OUT(std::int32_t* ws, TVKTYPE& env, std::span<const double> pointers,
                         std::span<const DataIoItem> items);

// One object (its name, blank-padded to 64) or a special figure (form -4..-1)
// of an output operation to one pointer.
std::int32_t GATHER_POINTER_VALUES(std::int32_t* ws, TVKTYPE& env, std::int32_t pointer, std::string_view name,
                                   std::int32_t form);
// One object's values into a shared table of `columns` objects: element k
// at column + (k - 1) x columns (1-based); the table grows as needed.
std::int32_t GATHER_POINTER_ROWS(std::int32_t* ws, TVKTYPE& env, std::vector<double>& table, std::string_view name,
                                 std::int32_t form, std::int32_t column, std::int32_t columns, std::int32_t& last);

// An item-major table of r items of c values each becomes member-major.
void TRANSPOSE_VALUES(std::vector<double>& values, std::int32_t r, std::int32_t c);

// The set service: the member names, each followed by a line feed, to the
// caller's memory behind the pointer. The engine library's own routine takes
// the text and does nothing with it (0); the callable build's host takes it.
std::int32_t PUTPTRSET(std::int64_t* host_handle, std::int32_t pointer, std::int32_t length, const char* text);

}  // namespace tv
