// The database target of the output operations (OUTPUT_TARGET 3), for
// RUN_OUTPUT_OPS to call on an entry of the output-operations list. Each
// prints the message of its failure and gives the driver's code; the driver
// then prints message 134 and runs no further entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/tvktype.h"

namespace tv {

// Codes of the driver's failure table these targets give (0: done).
inline constexpr std::int32_t OUTPUT_DATABASE_FAILED = 20, OUTPUT_NO_WORKSPACE = 100;

// An object-list entry of target 3: entry[0] is its word 1, `length` its
// words (object numbers, kinds, then the data source, the table and the
// column names as text fields, the list ended by one more word 0). The
// objects go to the table's columns through ODBCEXP, which reports its own
// failures (code 20).
std::int32_t run_database_objects(std::int32_t* ws, TVKTYPE& env, const std::int32_t* entry, std::int32_t length);

// A write list of target 3: the evaluated items (kind 1 a text, its cell
// the address of the NUL-terminated text; any other kind a number, its cell
// the address of the double), row by row over the columns, into the table
// in one transaction; the database export summary unless TERSEO is set. A
// table too small for the rows is left as it was (message 105).
std::int32_t run_database_write_list(std::int32_t* ws, TVKTYPE& env, const std::string& source,
                                     const std::string& table, const std::vector<std::string>& columns,
                                     const std::vector<std::int32_t>& kinds, const std::vector<std::int64_t>& cells);

}  // namespace tv
