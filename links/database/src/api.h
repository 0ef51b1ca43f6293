// What each export of the link does (exports.cpp forwards to these). Every
// failure is a tvdb::Failure with the text the engine reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvdb::api {

void start(std::int64_t* handle);
void end(std::int64_t* handle);
void connect(std::int64_t* handle, const char* source, const char* user, const char* password);

// Counts of a read: the values copied, the values the table holds for the
// columns, and its rows.
struct ReadCounts {
  std::int32_t returned = 0;
  std::int32_t available = 0;
  std::int32_t rows = 0;
};
ReadCounts get_numbers(std::int64_t* handle, double* values, std::int32_t capacity, const char* table,
                       const char* columns);
ReadCounts get_texts(std::int64_t* handle, char* cells, std::int32_t capacity, std::int32_t width, const char* table,
                     const char* columns);

// Counts of a write: the table's rows and the values written (rows x columns
// of the table when it is too small; nothing is written then).
struct WriteCounts {
  std::int32_t rows_in_table = 0;
  std::int32_t written = 0;
};
WriteCounts put_numbers(std::int64_t* handle, const double* values, std::int32_t count, const char* table,
                        const char* columns, bool fill);
WriteCounts put_texts(std::int64_t* handle, const char* cells, std::int32_t count, std::int32_t width,
                      const char* table, const char* columns, bool fill);
// Returns 1 (a failure is a tvdb::Failure).
std::int32_t put_mixed(std::int64_t* handle, const char* table, std::int32_t column_count, const char* columns,
                       std::int32_t cell_count, const std::int32_t* kinds, const void* const* cells, bool fill,
                       WriteCounts& counts);

// The names of an engine column-name list (NUL-terminated names, an empty
// name last).
std::vector<std::string> name_list(const char* list);

}  // namespace tvdb::api
