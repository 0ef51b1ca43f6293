/*
 * Runs one data statement by choosing a handler from the request's function and direction, then
 * turns the handler's status into a run-time status. Text and pointer statements first check the
 * kinds of their arguments, so a wrong kind is answered before a handler is called. Spreadsheet
 * and database statements go through a shared table of function pointers, which must be filled
 * before such a statement runs; their results are passed on unmapped.
 */
#include "data/data_io.h"

#include <array>
#include <vector>

#include "data/pointer_io.h"
#include "data/text_io.h"
#include "kernel/internal_stop.h"

namespace tv {

namespace {

constexpr std::int32_t NUMBER_EXPECTED = 23;  // message 217
constexpr std::int32_t TEXT_EXPECTED = 27;    // message 216

// The run-time status of each handler status, by handler (index: status).
constexpr std::array<std::int32_t, 11> TEXT_OUT_CODES = {0, 75, 62, 22, 20, 57, 58, 61, 24, 107, 42};
constexpr std::array<std::int32_t, 15> TEXT_IN_CODES = {0, 22, 67, 68, 58, 66, 54, 51, 65, 69, 70, 71, 72, 116, 42};
constexpr std::array<std::int32_t, 5> POINTER_IN_CODES = {0, 76, 22, 38, 77};
constexpr std::array<std::int32_t, 10> POINTER_OUT_CODES = {0, 76, 78, 22, 77, 58, 20, 57, 61, 24};
constexpr std::int32_t UNEXPECTED = 58;

// The status is used as an array index, so one that is negative or past the end gives 58 instead
// of reading outside the table. POINTER_IN_CODES has 5 entries: status 3 gives 38, status 5 gives
// 58.
template <std::size_t N>
std::int32_t code_of(const std::array<std::int32_t, N>& table, std::int32_t status) {
  return status >= 0 && static_cast<std::size_t>(status) < N ? table[static_cast<std::size_t>(status)] : UNEXPECTED;
}

std::int32_t text_statement(std::int32_t* ws, TVKTYPE& env, const DataIoRequest& r) {
  for (const DataIoArgument& a : r.arguments)
    if (!a.is_text) return TEXT_EXPECTED;
  if (r.output) return code_of(TEXT_OUT_CODES, TEXT_OUT(ws, env, r.arguments, r.items));
  // Only reading needs an argument to name its source; an output statement without arguments has
  // already gone to TEXT_OUT.
  if (r.arguments.empty()) return TEXT_EXPECTED;
  return code_of(TEXT_IN_CODES, TEXT_IN(ws, env, r.targets, r.arguments.front().text, r.read_values));
}

std::int32_t pointer_statement(std::int32_t* ws, TVKTYPE& env, const DataIoRequest& r) {
  std::vector<double> pointers;
  for (const DataIoArgument& a : r.arguments) {
    if (a.is_text) return NUMBER_EXPECTED;
    pointers.push_back(a.number);
  }
  if (r.output) return code_of(POINTER_OUT_CODES, POINTER_OUT(ws, env, pointers, r.items));
  return code_of(POINTER_IN_CODES, POINTER_IN(ws, env, r.targets, pointers, r.read_values));
}

}  // namespace

// The table is created on the first call with both entries null, so a link may fill its entry
// during static initialization, whatever the order of the source files.
LinkStatementHandlers& link_statement_handlers() {
  static LinkStatementHandlers table{};
  return table;
}

void RUN_DATA_IO(std::int32_t* ws, TVKTYPE& env, const DataIoRequest& request, std::int32_t& run_code) {
  const LinkStatementHandlers& links = link_statement_handlers();
  switch (request.function) {
    case DataIoFunction::Text: run_code = text_statement(ws, env, request); return;
    case DataIoFunction::Pointer: run_code = pointer_statement(ws, env, request); return;
    case DataIoFunction::Spreadsheet:
      if (links.spreadsheet == nullptr) internal_stop("NO SPREADSHEET STATEMENT HANDLER");
      run_code = links.spreadsheet(ws, env, request);
      return;
    case DataIoFunction::Database:
      if (links.database == nullptr) internal_stop("NO DATABASE STATEMENT HANDLER");
      run_code = links.database(ws, env, request);
      return;
  }
  run_code = UNEXPECTED;
}

}  // namespace tv
