// The link's exported C interface (include/tarvdb.h): one-line forwards
// inside the guard.
#include "api.h"
#include "guard.h"
#include "tarvdb.h"

// Keeps these entry points visible to the dynamic loader even when the library is built with
// hidden symbols by default.
#define TARVDB_EXPORT __attribute__((visibility("default")))

using tvdb::guarded;
namespace api = tvdb::api;

// Without a status or message argument the guard still stops an exception here, but nothing about
// it reaches the caller.
extern "C" TARVDB_EXPORT void ODBCINIT(int64_t* handle) {
  guarded(nullptr, nullptr, 0, [&] { api::start(handle); });
}

// The unnamed lengths beside the three texts only hold their places in the argument list; connect
// receives the bare pointers.
extern "C" TARVDB_EXPORT void ODBCDSRC(int64_t* handle, const char* source, int32_t, const char* user, int32_t,
                                       const char* password, int32_t, int32_t* status, char* message,
                                       int32_t message_length) {
  guarded(status, message, message_length, [&] { api::connect(handle, source, user, password); });
}

// Table and columns come as addresses of text pointers, one level deeper than in the put
// functions, so each is dereferenced once before the call.
extern "C" TARVDB_EXPORT void ODBCGETD(int64_t* handle, double* values, const int32_t* capacity,
                                       const char* const* table, const char* const* columns, int32_t* returned,
                                       int32_t* available, int32_t* rows, const char*, int32_t, const char*, int32_t,
                                       int32_t* status, char* message, int32_t message_length) {
  guarded(status, message, message_length, [&] {
    // The three counts are stored only after the read has returned. When it throws they keep
    // whatever the caller had in them, so status has to be looked at first.
    const api::ReadCounts r = api::get_numbers(handle, values, *capacity, *table, *columns);
    *returned = r.returned, *available = r.available, *rows = r.rows;
  });
}

extern "C" TARVDB_EXPORT void ODBCGETS(int64_t* handle, char* cells, const int32_t* capacity, const int32_t* width,
                                       const char* const* table, const char* const* columns, int32_t* returned,
                                       int32_t* available, int32_t* rows, const char*, int32_t, const char*, int32_t,
                                       int32_t* status, char* message, int32_t message_length) {
  guarded(status, message, message_length, [&] {
    // Works as in ODBCGETD, with width added because the texts go into one flat character buffer
    // rather than an array of pointers.
    const api::ReadCounts r = api::get_texts(handle, cells, *capacity, *width, *table, *columns);
    *returned = r.returned, *available = r.available, *rows = r.rows;
  });
}

// Apart from table and columns, which are plain text pointers here, the scalars are still passed
// by address and must be valid, since the guard catches exceptions and not bad pointers.
extern "C" TARVDB_EXPORT void ODBCPUTD(int64_t* handle, const double* values, const int32_t* count, const char* table,
                                       int32_t, const char* columns, int32_t* rows_in_table, int32_t* written,
                                       const char*, int32_t, const char*, int32_t, const int32_t* fill, int32_t* status,
                                       char* message, int32_t message_length) {
  guarded(status, message, message_length, [&] {
    // Only the value 1 switches fill on; 0, 2 and -1 all count as off.
    const api::WriteCounts w = api::put_numbers(handle, values, *count, table, columns, *fill == 1);
    *rows_in_table = w.rows_in_table, *written = w.written;
  });
}

extern "C" TARVDB_EXPORT void ODBCPUTS(int64_t* handle, const char* cells, const int32_t* count, const int32_t* width,
                                       const char* table, int32_t, const char* columns, int32_t* rows_in_table,
                                       int32_t* written, const char*, int32_t, const char*, int32_t,
                                       const int32_t* fill, int32_t* status, char* message, int32_t message_length) {
  guarded(status, message, message_length, [&] {
    const api::WriteCounts w = api::put_texts(handle, cells, *count, *width, table, columns, *fill == 1);
    *rows_in_table = w.rows_in_table, *written = w.written;
  });
}

// Differs from the other puts in returning a code instead of setting a status, and in taking
// numbers and texts together, told apart by kinds.
extern "C" TARVDB_EXPORT int32_t ODBCPUT(int64_t* handle, const char* table, const int32_t* column_count,
                                         const char* columns, const int32_t* cell_count, const int32_t* kinds,
                                         const void* const* cells, const int32_t* fill, int32_t* rows_in_table,
                                         int32_t* written, char* message, int32_t message_length) {
  // Declared outside the body so that it outlives the guard; it stays 0 when the body throws
  // before put_mixed returns, and the message buffer then holds the text.
  int32_t result = 0;
  guarded(nullptr, message, message_length, [&] {
    api::WriteCounts w;
    // put_mixed answers in two ways: its return value becomes the export's result, and the counts
    // come back through w.
    result = api::put_mixed(handle, table, *column_count, columns, *cell_count, kinds, cells, *fill == 1, w);
    *rows_in_table = w.rows_in_table, *written = w.written;
  });
  return result;
}

extern "C" TARVDB_EXPORT void ODBCEND(int64_t* handle) {
  guarded(nullptr, nullptr, 0, [&] { api::end(handle); });
}
