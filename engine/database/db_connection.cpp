/*
 * Keeps one connection to a data source and moves table columns through it in both directions.
 * ODBC_OPEN has to succeed before a read or a write, since these all work on
 * env.data.database_handle; a db_source_len above 0 marks a source as open. Credentials go from
 * DBUSER into cells of env.data and from there into the next connect. Connects, reads and writes
 * share MSG_TEXT2 as their message buffer, so a later one wipes the text of an earlier failure.
 */
#include "database/db_connection.h"

#include <algorithm>
#include <cstring>

#include "kernel/params.h"
#include "database/database_link.h"

namespace tv::db {
namespace {

constexpr std::int32_t NAME_CELL = 64;
constexpr std::int32_t ONE = 1;  // the length the engine passes after a text

std::string kept(const FixedText<DB_CREDENTIAL_LEN>& cell, std::int32_t length) {
  const auto n = static_cast<std::size_t>(std::clamp(length, 0, DB_CREDENTIAL_LEN - 1));
  return std::string(cell.c, std::find(cell.c, cell.c + n, '\0'));
}

// The link's message text: MSG_TEXT2 blanked, passed whole.
char* message(TVKTYPE& env) {
  env.text.msg_text2.blank();
  return env.text.msg_text2.data();
}

// A credential of a caller's buffer: up to its NUL, never past its room,
// never more than the cell keeps.
std::string_view caller_text(const char* text, std::int32_t room) {
  // The result points into the caller's buffer and has to be copied while that lives; DBUSER hands
  // it straight to keep_credential. A null pointer gives an empty credential.
  if (text == nullptr) return {};
  const std::int32_t limit = room > 0 ? std::min(room, DB_CREDENTIAL_LEN) : DB_CREDENTIAL_LEN;
  const auto n = static_cast<std::size_t>(std::find(text, text + limit, '\0') - text);
  return {text, std::min<std::size_t>(n, DB_CREDENTIAL_LEN - 1)};
}

void give_back(const FixedText<DB_CREDENTIAL_LEN>& cell, std::int32_t length, char* out, std::int32_t room) {
  if (out == nullptr) return;
  // The limit counts the NUL: a kept text of 8 characters and a room of 5 give 4 characters and
  // the NUL.
  const std::int32_t limit = room > 0 ? std::min(room, DB_CREDENTIAL_LEN) : DB_CREDENTIAL_LEN;
  const std::string text = kept(cell, length);
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(limit - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

void keep_credential(FixedText<DB_CREDENTIAL_LEN>& cell, std::int32_t& length, std::string_view text) {
  // Cutting to one below the cell's size leaves a place for the NUL. The text must not point into
  // the cell itself, which is blanked before the copy.
  text = text.substr(0, std::min<std::size_t>(text.size(), DB_CREDENTIAL_LEN - 1));
  cell.blank();
  std::memcpy(cell.c, text.data(), text.size());
  cell.c[text.size()] = '\0';
  length = static_cast<std::int32_t>(text.size());
}

std::int32_t ODBC_OPEN(TVKTYPE& env, std::string_view source) {
  DataState& d = env.data;
  if (d.db_source_len > 0) {
    // Only the name is compared, so credentials changed while a source is open are used at the
    // next connect, not now.
    if (static_cast<std::size_t>(d.db_source_len) == source.size() &&
        std::string_view(d.db_source.c, source.size()) == source)
      return OPEN_OK;
    ODBC_CLOSE(env);
  }
  ODBCINIT(&d.database_handle);
  if (d.database_handle == 0) {
    env.text.msg_text2.set("Could not initialize database object.");
    return OPEN_NO_LINK;
  }
  char* text = message(env);
  if (source.size() >= static_cast<std::size_t>(DB_SOURCE_LEN)) {
    env.text.msg_text2.set("The name of the data source is longer than 799 characters.");
    return OPEN_REFUSED;
  }
  // The copies end in a NUL, which the view in source need not do.
  const std::string name(source), user = kept(d.db_user, d.db_user_len),
                                  password = kept(d.db_password, d.db_password_len);
  std::int32_t status = 0;
  ODBCDSRC(&d.database_handle, name.c_str(), ONE, user.c_str(), ONE, password.c_str(), ONE, &status, text, TEXT_LEN);
  if (status > 0) return OPEN_REFUSED;
  // Recorded only once the link has accepted the source: after a refusal db_source_len stays 0 and
  // the next ODBC_OPEN tries again.
  d.db_source.set(source);
  d.db_source_len = static_cast<std::int32_t>(source.size());
  return OPEN_OK;
}

void ODBC_CLOSE(TVKTYPE& env) {
  ODBCEND(&env.data.database_handle);
  // Without this reset ODBC_OPEN would take the same name for an open connection and go on with an
  // ended handle.
  env.data.db_source_len = 0;
}

void DBUSER(TVKTYPE& env, std::int32_t mode, char* user, std::int32_t user_room, char* password,
            std::int32_t password_room) {
  DataState& d = env.data;
  if (mode == 1) {
    keep_credential(d.db_user, d.db_user_len, caller_text(user, user_room));
    keep_credential(d.db_password, d.db_password_len, caller_text(password, password_room));
    return;
  }
  give_back(d.db_user, d.db_user_len, user, user_room);
  give_back(d.db_password, d.db_password_len, password, password_room);
}

std::string column_list(const std::vector<std::string>& names) {
  // The names A and BC become A, NUL, B, C, NUL, NUL: 6 characters in all.
  std::string list;
  for (const std::string& n : names) list += n + '\0';
  return list + '\0';
}

std::int32_t read_numbers(TVKTYPE& env, const std::string& table, const std::vector<std::string>& columns,
                          std::int32_t capacity, std::vector<double>& values) {
  const std::string list = column_list(columns);
  const char* t = table.c_str();
  const char* c = list.c_str();
  char* text = message(env);
  // A first guess of 0 or less still gives the link a buffer of one value.
  capacity = std::max(capacity, 1);
  for (;;) {
    values.assign(static_cast<std::size_t>(capacity), 0.0);
    std::int32_t returned = 0, available = 0, rows = 0, status = 0;
    ODBCGETD(&env.data.database_handle, values.data(), &capacity, &t, &c, &returned, &available, &rows, "", ONE, "",
             ONE, &status, text, TEXT_LEN);
    if (status > 0) return 1;
    // The buffer grows to the full count and the read starts over, not on from where it stopped.
    // With a capacity of 10 and 25 values in the table, the second pass offers room for 25.
    if (returned < available) {
      capacity = available;
      continue;
    }
    values.resize(static_cast<std::size_t>(returned));
    return 0;
  }
}

std::int32_t read_texts(TVKTYPE& env, const std::string& table, const std::vector<std::string>& columns,
                        std::int32_t capacity, std::vector<std::string>& texts) {
  const std::string list = column_list(columns);
  const char* t = table.c_str();
  const char* c = list.c_str();
  char* text = message(env);
  const std::int32_t width = NAME_CELL;
  capacity = std::max(capacity, 1);
  std::vector<char> cells;
  for (;;) {
    // The cast comes before the product, which keeps the size out of 32-bit arithmetic.
    cells.assign(static_cast<std::size_t>(capacity) * NAME_CELL, ' ');
    std::int32_t returned = 0, available = 0, rows = 0, status = 0;
    ODBCGETS(&env.data.database_handle, cells.data(), &capacity, &width, &t, &c, &returned, &available, &rows, "", ONE,
             "", ONE, &status, text, TEXT_LEN);
    if (status > 0) return 1;
    if (returned < available) {
      capacity = available;
      continue;
    }
    texts.clear();
    for (std::int32_t k = 0; k < returned; ++k) {
      std::string cell(cells.data() + static_cast<std::size_t>(k) * NAME_CELL, NAME_CELL);
      // For an all-blank cell the search yields npos, and npos + 1 is 0, so the whole cell is
      // erased and an empty text remains.
      cell.erase(cell.find_last_not_of(' ') + 1);
      texts.push_back(std::move(cell));
    }
    return 0;
  }
}

std::int32_t write_numbers(TVKTYPE& env, const std::string& table, const std::vector<std::string>& columns,
                           const std::vector<double>& values, std::int32_t& written) {
  const std::string list = column_list(columns);
  const auto count = static_cast<std::int32_t>(values.size());
  const std::int32_t fill = icell(env, prm::FILOUT);
  std::int32_t rows = 0, status = 0;
  written = 0;
  ODBCPUTD(&env.data.database_handle, values.data(), &count, table.c_str(), ONE, list.c_str(), &rows, &written, "", ONE,
           "", ONE, &fill, &status, message(env), TEXT_LEN);
  return status > 0 ? 1 : 0;
}

std::int32_t write_texts(TVKTYPE& env, const std::string& table, const std::vector<std::string>& columns,
                         const std::vector<std::string>& texts, std::int32_t& written) {
  const std::string list = column_list(columns);
  std::vector<char> cells(texts.size() * NAME_CELL, ' ');
  for (std::size_t k = 0; k < texts.size(); ++k)
    std::memcpy(cells.data() + k * NAME_CELL, texts[k].data(), std::min<std::size_t>(texts[k].size(), NAME_CELL));
  const auto count = static_cast<std::int32_t>(texts.size());
  const std::int32_t width = NAME_CELL, fill = icell(env, prm::FILOUT);
  std::int32_t rows = 0, status = 0;
  written = 0;
  ODBCPUTS(&env.data.database_handle, cells.data(), &count, &width, table.c_str(), ONE, list.c_str(), &rows, &written,
           "", ONE, "", ONE, &fill, &status, message(env), TEXT_LEN);
  return status > 0 ? 1 : 0;
}

std::int32_t write_cells(TVKTYPE& env, const std::string& table, const std::vector<std::string>& columns,
                         const std::vector<std::int32_t>& kinds, const std::vector<const void*>& cells,
                         std::int32_t& written) {
  // kinds and cells run in parallel, and the addresses in cells have to stay valid until the link
  // returns.
  const std::string list = column_list(columns);
  const auto column_count = static_cast<std::int32_t>(columns.size()), count = static_cast<std::int32_t>(cells.size());
  const std::int32_t fill = icell(env, prm::FILOUT);
  std::int32_t rows = 0;
  written = 0;
  const std::int32_t r = ODBCPUT(&env.data.database_handle, table.c_str(), &column_count, list.c_str(), &count,
                                 kinds.data(), cells.data(), &fill, &rows, &written, message(env), TEXT_LEN);
  // ODBCPUT answers by its return value, where 0 is the failure; the other calls fail with a
  // status above 0.
  return r == 0 ? 1 : 0;
}

}  // namespace tv::db
