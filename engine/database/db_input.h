// @ODBC input: numbers from a table's columns into scalars and attributes,
// and set members from its columns (sets sections, and the set target of a
// data statement). ODBC_IN serves calculation sections (the values are
// assigned; a set target only names the set the attributes are read over)
// and data sections (the values become fixed data, or starting points in
// INIT; a set target takes its members from its columns first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/message_numbers.h"
#include "model/link_records.h"
#include "state/tvktype.h"

namespace tv::db {

// Statuses of the input: 1..9 as the data handler's table, 10..13 only where
// set members or fixed data are stored.
enum InStatus : std::int32_t {
  IN_OK = 0,
  IN_MEMORY = 1,
  IN_ARGS = 2,
  IN_LINK = 3,   // the link's text in MSG_TEXT2
  IN_COUNT = 4,  // found (MSG_INT2) and expected (MSG_INT3) values, the objects in MSG_TEXT2
  IN_PARENTS = 5,
  IN_NOT_IN_PARENT = 6,
  IN_SET_MEMORY = 7,  // the set in MSG_INT2
  IN_NULL_SET = 8,
  IN_REPEATED = 9,
  IN_DUPLICATE = 10,  // a value given twice
  IN_REDEFINED = 11,  // the set has members already
  IN_INDEX_COUNT = 12,
  IN_BAD_NAME = 13,  // a member name that is no name (MSG_TEXT2)
};

// Reads the targets from the table the texts name (data source, table,
// column names, missing ones defaulted). The message inserts are set before
// a status above 0.
std::int32_t ODBC_IN(std::int32_t* ws, TVKTYPE& env, const std::vector<InTarget>& targets,
                     std::vector<std::string> texts, InputStore store);

// The members of a set declared in a sets section with @ODBC.
std::int32_t database_set_members(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::vector<std::string> texts);

// The message of an input status, and the executor's run code of it.
Msg odbc_in_message(std::int32_t status);
std::int32_t odbc_in_run_code(std::int32_t status);

}  // namespace tv::db
