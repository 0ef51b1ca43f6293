// The spreadsheet targets of the output operations (OUTPUT_TARGET 2 and 4),
// for RUN_OUTPUT_OPS to call on an entry of the output-operations list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/tvktype.h"

namespace tv {

// Codes of the driver's failure table these targets give (0: done).
inline constexpr std::int32_t OUTPUT_LINK_FAILED = 15, OUTPUT_OPEN_FAILED = 16, OUTPUT_NO_RANGE = 17,
                              OUTPUT_BUILD_FAILED = 18, OUTPUT_TOO_SMALL = 19, OUTPUT_PUT_NO_RANGE = 23,
                              OUTPUT_PUT_NO_WORKBOOK = 24, OUTPUT_PUT_AREAS = 25, OUTPUT_EXPORT_FAILED = 33;

// An object-list entry of target 2 or 4: entry[0] is its word 1, `length`
// its words. The objects go to their ranges through EXPORTX, which reports
// its own failure (code 33, no message of the driver's own).
std::int32_t run_spreadsheet_objects(std::int32_t* ws, TVKTYPE& env, const std::int32_t* entry, std::int32_t length);

// A write list of target 2: the evaluated items (kind 1 a text, its cell the
// address of the NUL-terminated text; any other kind a number, its cell the
// address of the double), `per_row` items a line (WRITE_ITEMS_PER_ROW), into
// the workbook's ranges; a single cell grows into rows and columns. Prints
// the driver's message of a failure and gives its code.
std::int32_t run_spreadsheet_write_list(std::int32_t* ws, TVKTYPE& env, const std::string& workbook,
                                        const std::vector<std::string>& ranges, const std::vector<std::int32_t>& kinds,
                                        const std::vector<std::int64_t>& cells, std::int32_t per_row);

}  // namespace tv
