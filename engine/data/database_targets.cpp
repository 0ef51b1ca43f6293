/*
 * Carries output operations to a database table, either from an encoded list entry or from cells
 * that are already evaluated. Both paths open the data source first and stop with its code if that
 * fails. The entry path decodes names, kinds and text fields in storage order and hands them to
 * ODBCEXP; the write-list path sends cell addresses to write_cells and compares the rows written
 * with the rows wanted.
 */
#include "data/database_targets.h"

#include <algorithm>

#include "database/db_args.h"
#include "database/db_connection.h"
#include "database/db_export.h"
#include "data/output_entry.h"
#include "kernel/internal_stop.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"

namespace tv {
namespace {

constexpr std::int32_t ITEM_TEXT = 13;

// The connection for the data source: code 0, or the failure's code with
// its message printed.
std::int32_t open_source(std::int32_t* ws, TVKTYPE& env, const std::string& source) {
  const std::int32_t open = db::ODBC_OPEN(env, source);
  if (open == db::OPEN_NO_LINK) return output_failure(ws, env, Msg::GeneratorOutOfMemory, OUTPUT_NO_WORKSPACE);
  if (open != db::OPEN_OK) return output_failure(ws, env, Msg::OdbcServerError, OUTPUT_DATABASE_FAILED);
  return 0;
}

// A text literal of the model (its position in the literal block).
std::string literal_text(std::int32_t* ws, const TVKTYPE& env, std::int32_t position) {
  const WordList& lit = env.compiler.cells.text_literals;
  // Positions count from 1 within the block, and the text runs to its NUL. A position outside the
  // block gives an empty text.
  if (lit.id <= 0 || position < 1 || position > lit.count) return std::string();
  const char* bytes = reinterpret_cast<const char*>(block_words(ws, env, lit.id));
  return std::string(bytes + position - 1);
}

}  // namespace

// The object numbers come first, then as many kinds, then the text fields. With n = 2 the objects
// are entry[2] and entry[3], the kinds entry[4] and entry[5], and the source starts at p = 6. Each
// output_entry_text call moves p on, so source, table and columns must be read in this order.
std::int32_t run_database_objects(std::int32_t* ws, TVKTYPE& env, const std::int32_t* entry, std::int32_t length) {
  const std::int32_t n = entry[1];
  if (n < 0) internal_stop("BAD OUT OP");
  std::vector<std::string> names;
  std::vector<std::int32_t> kinds;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t object = entry[2 + i], kind = entry[2 + n + i];
    if (kind > ITEM_TEXT) internal_stop("BAD NAME TYPE");
    names.push_back(kind == ITEM_TEXT ? literal_text(ws, env, object) : db::item_name(ws, env, {object, kind}));
    kinds.push_back(kind);
  }
  std::int32_t p = 2 + 2 * n;
  const std::string source = output_entry_text(entry, length, p);
  const std::string table = output_entry_text(entry, length, p);
  std::vector<std::string> columns;
  while (p < length && entry[p] != 0) columns.push_back(output_entry_text(entry, length, p));
  if (const std::int32_t code = open_source(ws, env, source); code != 0) return code;
  // Names and text fields are already copied into strings, and the entry is not read after this
  // call, so no pointer into the workspace is kept across it.
  CMPACT(ws, env);
  const std::int32_t status = db::ODBCEXP(ws, env, n, source, table, names, columns, kinds, db::EXPORT_REPORTS, {});
  return status == 0 ? 0 : status == db::EXP_MEMORY ? OUTPUT_NO_WORKSPACE : OUTPUT_DATABASE_FAILED;
}

std::int32_t run_database_write_list(std::int32_t* ws, TVKTYPE& env, const std::string& source,
                                     const std::string& table, const std::vector<std::string>& columns,
                                     const std::vector<std::int32_t>& kinds, const std::vector<std::int64_t>& cells) {
  if (kinds.empty()) return 0;
  if (const std::int32_t code = open_source(ws, env, source); code != 0) return code;
  std::vector<const void*> addresses;
  // The cells are addresses held as integers; what they point to must stay in place until
  // write_cells returns.
  for (std::int64_t c : cells) addresses.push_back(reinterpret_cast<const void*>(c));
  std::int32_t written = 0;
  if (db::write_cells(env, table, columns, kinds, addresses, written) != 0)
    return output_failure(ws, env, Msg::OdbcServerError, OUTPUT_DATABASE_FAILED);
  // At least 1, so the divisions below are defined when no columns are named. With 12 cells over 3
  // columns there are 4 rows; 9 cells written make 3 rows, and the message then gets 3 and 4.
  const auto width = static_cast<std::int32_t>(std::max<std::size_t>(columns.size(), 1));
  const auto rows = static_cast<std::int32_t>(kinds.size()) / width;
  if (icell(env, prm::TERSEO) == 0)
    db::database_export_summary(env, source, table, width, columns, rows, written / width);
  if (written / width < rows) {
    // The table has fewer rows than the list: it was left as it was.
    env.text.msg_text2.set(table);
    env.run_error.msg_int[1] = written / width;
    env.run_error.msg_int[2] = rows;
    return output_failure(ws, env, Msg::TableTooSmall, OUTPUT_DATABASE_FAILED);
  }
  return 0;
}

}  // namespace tv
