// The engine's one database connection and the credentials it passes: at
// most one data source open through the database link, reused while the
// models keep naming it; the user id and password that DBUID, DBPWD and the
// export DBUSER keep. The password goes to the link alone, never to output,
// logs or messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/tvktype.h"

namespace tv::db {

// Statuses of ODBC_OPEN.
enum OpenStatus : std::int32_t {
  OPEN_OK = 0,
  OPEN_NO_LINK = 1,  // the link did not start ("Could not initialize database object." in MSG_TEXT2)
  OPEN_REFUSED = 2,  // the link refused the data source (its text in MSG_TEXT2)
};

// The connection for the data source: the open one when it has this name
// (compared byte for byte), else a new one (the open one ended first).
std::int32_t ODBC_OPEN(TVKTYPE& env, std::string_view source);
// Ends the connection (the link's use ends with it).
void ODBC_CLOSE(TVKTYPE& env);

// DBUSER: mode 1 keeps the caller's user id and password (NUL-terminated
// texts in buffers of `room` bytes, or DB_CREDENTIAL_LEN when room is 0 or
// less), each cut to 127 characters; any other mode copies the kept texts
// out, each followed by a NUL, cut to the caller's room.
void DBUSER(TVKTYPE& env, std::int32_t mode, char* user, std::int32_t user_room, char* password,
            std::int32_t password_room);
// Keeps one credential (the typed text, at most 127 characters of it).
void keep_credential(FixedText<DB_CREDENTIAL_LEN>& cell, std::int32_t& length, std::string_view text);

// The names of a column list as the link takes it: each NUL-terminated, an
// empty name last.
std::string column_list(const std::vector<std::string>& names);

// Reads the columns of a table through the open connection, all rows in the
// table's order, row by row. The values come back as many as the table
// holds; capacity is the first guess (the read repeats once the link tells
// how many there are). Status 0, or 1 with the link's text in MSG_TEXT2.
std::int32_t read_numbers(TVKTYPE& env, const std::string& table, const std::vector<std::string>& columns,
                          std::int32_t capacity, std::vector<double>& values);
// The same for texts (64-character cells, trailing blanks dropped).
std::int32_t read_texts(TVKTYPE& env, const std::string& table, const std::vector<std::string>& columns,
                        std::int32_t capacity, std::vector<std::string>& texts);

// Writes through the open connection (the link's ODBCPUTD, ODBCPUTS, ODBCPUT;
// `fill` is the FILOUT parameter). written: the values the table took, or,
// for a table too small, the values it holds. Status 0, or 1 with the link's
// text in MSG_TEXT2.
std::int32_t write_numbers(TVKTYPE& env, const std::string& table, const std::vector<std::string>& columns,
                           const std::vector<double>& values, std::int32_t& written);
std::int32_t write_texts(TVKTYPE& env, const std::string& table, const std::vector<std::string>& columns,
                         const std::vector<std::string>& texts, std::int32_t& written);
// Cells of mixed kinds, row by row: cell k the address of a NUL-terminated
// text when kinds[k] is 1, else of a double. One transaction for them all.
std::int32_t write_cells(TVKTYPE& env, const std::string& table, const std::vector<std::string>& columns,
                         const std::vector<std::int32_t>& kinds, const std::vector<const void*>& cells,
                         std::int32_t& written);

}  // namespace tv::db
