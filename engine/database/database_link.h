// The database link's functions as the engine calls them (those of tarvdb.h,
// in namespace tv): libtarvdb64_3.so is opened on the first call
// (kernel/link_library.h). Without it, ODBCINIT leaves the handle 0, every
// other function fails with the library's name in its message, and ODBCEND
// has nothing to end.
#pragma once

#include <cstdint>

#include "tarvdb.h"

namespace tv {

// Set the handle to 0 before the call: when the library cannot be loaded it is not written, and a
// 0 left in it is the only sign. Inside tv a plain call reaches this function, while ::ODBCINIT
// names the library's own.
void ODBCINIT(std::int64_t* handle);
// Each text goes with its length, and the message comes back filled with blanks, not ended by a
// NUL.
void ODBCDSRC(std::int64_t* handle, const char* source, std::int32_t source_length, const char* user,
              std::int32_t user_length, const char* password, std::int32_t password_length, std::int32_t* status,
              char* message, std::int32_t message_length);
// Table and columns are passed as addresses of text pointers here, but as plain texts in ODBCPUTD.
void ODBCGETD(std::int64_t* handle, double* values, const std::int32_t* capacity, const char* const* table,
              const char* const* columns, std::int32_t* returned, std::int32_t* available, std::int32_t* rows,
              const char* unused1, std::int32_t unused1_length, const char* unused2, std::int32_t unused2_length,
              std::int32_t* status, char* message, std::int32_t message_length);
// Takes one flat character buffer, with a cell width beside the capacity.
void ODBCGETS(std::int64_t* handle, char* cells, const std::int32_t* capacity, const std::int32_t* width,
              const char* const* table, const char* const* columns, std::int32_t* returned, std::int32_t* available,
              std::int32_t* rows, const char* unused1, std::int32_t unused1_length, const char* unused2,
              std::int32_t unused2_length, std::int32_t* status, char* message, std::int32_t message_length);
// The count and the fill flag go in by address; test status before using written.
void ODBCPUTD(std::int64_t* handle, const double* values, const std::int32_t* count, const char* table,
              std::int32_t table_length, const char* columns, std::int32_t* rows_in_table, std::int32_t* written,
              const char* unused1, std::int32_t unused1_length, const char* unused2, std::int32_t unused2_length,
              const std::int32_t* fill, std::int32_t* status, char* message, std::int32_t message_length);
void ODBCPUTS(std::int64_t* handle, const char* cells, const std::int32_t* count, const std::int32_t* width,
              const char* table, std::int32_t table_length, const char* columns, std::int32_t* rows_in_table,
              std::int32_t* written, const char* unused1, std::int32_t unused1_length, const char* unused2,
              std::int32_t unused2_length, const std::int32_t* fill, std::int32_t* status, char* message,
              std::int32_t message_length);
// Unlike its neighbours it has no status: a return of 0 means failure, with the reason in message.
std::int32_t ODBCPUT(std::int64_t* handle, const char* table, const std::int32_t* column_count, const char* columns,
                     const std::int32_t* cell_count, const std::int32_t* kinds, const void* const* cells,
                     const std::int32_t* fill, std::int32_t* rows_in_table, std::int32_t* written, char* message,
                     std::int32_t message_length);
// The handle must not be null: it is set to 0 when the library was never opened.
void ODBCEND(std::int64_t* handle);

}  // namespace tv
