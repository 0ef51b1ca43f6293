/*
 * Forwards each database call to the function of the same name in a shared library that is loaded
 * at run time, so the engine starts and runs without it. Each wrapper looks its function up on its
 * first call and keeps the pointer in a static of its own. When the pointer is null, the wrapper
 * reports failure through the status, message or return value its signature offers. All wrappers
 * share the one g_link, and ODBCEND asks it whether the library was opened before touching it.
 */
#include "database/database_link.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/link_library.h"

namespace tv {
namespace {

// Used both to load the library and in the failure message, so the two cannot disagree.
constexpr const char* FILE_NAME = "libtarvdb64_3.so";
LinkLibrary g_link(FILE_NAME);

// The library's function of the same type as F, looked up once.
template <auto F>
auto entry(const char* name) {
  // F serves only for its type; the function itself is found by name. The compiler does not
  // compare the two, so a wrong string would give a pointer called with the wrong signature.
  return reinterpret_cast<decltype(F)>(g_link.function(name));
}

// A call without the library: status 1, the reason in the message
// (blank-filled as the link leaves its messages).
void missing(std::int32_t* status, char* message, std::int32_t message_length) {
  // A null status is allowed for ODBCPUT, which has none.
  if (status != nullptr) *status = 1;
  if (message == nullptr || message_length <= 0) return;
  const std::string text = std::string("The database link ") + FILE_NAME + " could not be loaded.";
  // The text is 55 characters long. A buffer of 80 gets it and 25 blanks; a buffer of 20 gets its
  // first 20 characters. No NUL is written, so the caller must go by the length.
  const auto n = std::min(text.size(), static_cast<std::size_t>(message_length));
  std::memcpy(message, text.data(), n);
  std::memset(message + n, ' ', static_cast<std::size_t>(message_length) - n);
}

}  // namespace

void ODBCINIT(std::int64_t* handle) {
  // The leading :: picks the library's declaration; without it the name would mean this wrapper.
  // The static is set once, so a null result is kept too and the lookup is not tried again.
  static const auto f = entry<&::ODBCINIT>("ODBCINIT");
  // With no function the handle is left as the caller set it, and nothing else tells of the
  // failure.
  if (f != nullptr) f(handle);
}

void ODBCDSRC(std::int64_t* handle, const char* source, std::int32_t source_length, const char* user,
              std::int32_t user_length, const char* password, std::int32_t password_length, std::int32_t* status,
              char* message, std::int32_t message_length) {
  static const auto f = entry<&::ODBCDSRC>("ODBCDSRC");
  // missing returns nothing, so this both fills the status and message and leaves the wrapper.
  if (f == nullptr) return missing(status, message, message_length);
  f(handle, source, source_length, user, user_length, password, password_length, status, message, message_length);
}

void ODBCGETD(std::int64_t* handle, double* values, const std::int32_t* capacity, const char* const* table,
              const char* const* columns, std::int32_t* returned, std::int32_t* available, std::int32_t* rows,
              const char* unused1, std::int32_t unused1_length, const char* unused2, std::int32_t unused2_length,
              std::int32_t* status, char* message, std::int32_t message_length) {
  static const auto f = entry<&::ODBCGETD>("ODBCGETD");
  // Only status and message are set on this path. The values and the three counts keep what the
  // caller had in them, so status must be tested before they are read.
  if (f == nullptr) return missing(status, message, message_length);
  f(handle, values, capacity, table, columns, returned, available, rows, unused1, unused1_length, unused2,
    unused2_length, status, message, message_length);
}

void ODBCGETS(std::int64_t* handle, char* cells, const std::int32_t* capacity, const std::int32_t* width,
              const char* const* table, const char* const* columns, std::int32_t* returned, std::int32_t* available,
              std::int32_t* rows, const char* unused1, std::int32_t unused1_length, const char* unused2,
              std::int32_t unused2_length, std::int32_t* status, char* message, std::int32_t message_length) {
  static const auto f = entry<&::ODBCGETS>("ODBCGETS");
  // As in ODBCGETD, the cells and counts stay untouched here.
  if (f == nullptr) return missing(status, message, message_length);
  f(handle, cells, capacity, width, table, columns, returned, available, rows, unused1, unused1_length, unused2,
    unused2_length, status, message, message_length);
}

void ODBCPUTD(std::int64_t* handle, const double* values, const std::int32_t* count, const char* table,
              std::int32_t table_length, const char* columns, std::int32_t* rows_in_table, std::int32_t* written,
              const char* unused1, std::int32_t unused1_length, const char* unused2, std::int32_t unused2_length,
              const std::int32_t* fill, std::int32_t* status, char* message, std::int32_t message_length) {
  static const auto f = entry<&::ODBCPUTD>("ODBCPUTD");
  // Nothing has been written to the table on this path, and written itself is not set to 0.
  if (f == nullptr) return missing(status, message, message_length);
  f(handle, values, count, table, table_length, columns, rows_in_table, written, unused1, unused1_length, unused2,
    unused2_length, fill, status, message, message_length);
}

void ODBCPUTS(std::int64_t* handle, const char* cells, const std::int32_t* count, const std::int32_t* width,
              const char* table, std::int32_t table_length, const char* columns, std::int32_t* rows_in_table,
              std::int32_t* written, const char* unused1, std::int32_t unused1_length, const char* unused2,
              std::int32_t unused2_length, const std::int32_t* fill, std::int32_t* status, char* message,
              std::int32_t message_length) {
  static const auto f = entry<&::ODBCPUTS>("ODBCPUTS");
  // Leaves rows_in_table and written unset, as ODBCPUTD does.
  if (f == nullptr) return missing(status, message, message_length);
  f(handle, cells, count, width, table, table_length, columns, rows_in_table, written, unused1, unused1_length, unused2,
    unused2_length, fill, status, message, message_length);
}

std::int32_t ODBCPUT(std::int64_t* handle, const char* table, const std::int32_t* column_count, const char* columns,
                     const std::int32_t* cell_count, const std::int32_t* kinds, const void* const* cells,
                     const std::int32_t* fill, std::int32_t* rows_in_table, std::int32_t* written, char* message,
                     std::int32_t message_length) {
  static const auto f = entry<&::ODBCPUT>("ODBCPUT");
  if (f == nullptr) {
    // There is no status to set: the 0 returned below is the sign of failure, and the message
    // gives the reason.
    missing(nullptr, message, message_length);
    return 0;
  }
  return f(handle, table, column_count, columns, cell_count, kinds, cells, fill, rows_in_table, written, message,
           message_length);
}

void ODBCEND(std::int64_t* handle) {
  // A link never opened has nothing to end.
  if (!g_link.opened()) {
    *handle = 0;
    return;
  }
  static const auto f = entry<&::ODBCEND>("ODBCEND");
  // If the lookup fails the handle keeps its value, unlike the return above, which clears it.
  if (f != nullptr) f(handle);
}

}  // namespace tv
