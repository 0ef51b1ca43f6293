// @ODBC output: model results written as columns of one database table
// (ODBCEXP), with the database export summary and the check that every row
// arrived; ODBC_OUT, the handler of calculation sections.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/db_args.h"
#include "kernel/message_numbers.h"
#include "state/tvktype.h"

namespace tv::db {

// Statuses of ODBCEXP (and of ODBC_OUT, which adds 2 and 11).
enum ExportStatus : std::int32_t {
  EXP_OK = 0,
  EXP_UNKNOWN_NAME = 1,   // the name in MSG_TEXT2
  EXP_DEFAULT_INDEX = 2,  // ODBC_OUT: a caller's value needs a default column name
  EXP_MEMORY = 3,
  EXP_LINK = 4,  // the link's text in MSG_TEXT2
  EXP_DUALS_OFF = 5,
  EXP_SUBSTITUTED = 6,
  EXP_UNEXPECTED = 7,
  EXP_LENGTHS = 8,  // the objects' names in MSG_TEXT2
  EXP_RANGES_OFF = 9,
  EXP_TOO_SMALL = 10,  // the table in MSG_TEXT2, rows written (MSG_INT1) and supplied (MSG_INT2)
  EXP_ARGS = 11,       // ODBC_OUT: the argument list, or a name too long for its buffer
};

// Bit 0 of ODBCEXP's flags: it reports its failures itself.
inline constexpr std::int32_t EXPORT_REPORTS = 1;

// Writes the pairs (objects named by `names`, with their kinds; `count` of
// them, or at or below 0 one special figure: -1 status, -2 iterations, -3
// run time, -4 objective bound) into the columns of the table. The
// connection for the source is opened when it is not the open one. Kind 26
// names a position (from 1) in caller_values (none: such a name is unknown).
std::int32_t ODBCEXP(std::int32_t* ws, TVKTYPE& env, std::int32_t count, const std::string& source,
                     const std::string& table, const std::vector<std::string>& names,
                     const std::vector<std::string>& columns, const std::vector<std::int32_t>& kinds,
                     std::int32_t flags, std::span<const double> caller_values);

// The database export summary on the output unit.
void database_export_summary(TVKTYPE& env, const std::string& source, const std::string& table,
                             std::int32_t column_count, const std::vector<std::string>& columns,
                             std::int32_t model_rows, std::int32_t database_rows);

// ODBC_OUT: the statement's texts (data source, table, columns; defaults
// filled) and its items. Status as ODBCEXP's, messages not printed.
std::int32_t ODBC_OUT(std::int32_t* ws, TVKTYPE& env, std::vector<std::string> texts, const std::vector<IoItem>& items,
                      std::span<const double> caller_values);

// The message of an ODBC_OUT status, and the executor's run code of it.
Msg odbc_out_message(std::int32_t status);
std::int32_t odbc_out_run_code(std::int32_t status);

}  // namespace tv::db
