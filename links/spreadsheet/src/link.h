// What the XLX functions do, in C++: one Link per handle, holding the active
// workbook.
#pragma once

#include <cstdint>

#include "tarvxl.h"

namespace xlx {

// *h must be 0 or a handle made by an earlier call; any other value would be taken for the address
// of a link.
std::int32_t init(XlxHandle* h);
// Gives 1 when the workbook is active afterwards. It can also fail because the workbook open
// before could not be saved.
unsigned char open_file(XlxHandle* h, const char* name);
std::int32_t active_name(XlxHandle* h, char* out);
std::int32_t cell_count(XlxHandle* h, const char* range, std::int32_t* cells);
std::int32_t range_info(XlxHandle* h, const char* range, char* sheet, std::int32_t* row, std::int32_t* column,
                        std::int32_t* rows, std::int32_t* columns);
// The area must lie within the sheet limits and the sheet must exist in the active workbook,
// otherwise the answer is 0.
unsigned char build_range(XlxHandle* h, const char* sheet, const std::int32_t* row, const std::int32_t* column,
                          const std::int32_t* rows, const std::int32_t* columns, char* out);
std::int32_t put_values(XlxHandle* h, const char* range, const double* values, const std::int32_t* count,
                        std::int32_t* cells);
std::int32_t put_set(XlxHandle* h, const char* range, const char* names, const std::int32_t* count,
                     const std::int32_t* width, std::int32_t* cells);
std::int32_t put_mixed(XlxHandle* h, const char* range, const std::int32_t* count, const std::int32_t* kinds,
                       const std::int64_t* items, std::int32_t* cells, std::int32_t* written);
// names needs capacity times width bytes; no terminators are written.
std::int32_t get_set(XlxHandle* h, const char* range, char* names, const std::int32_t* capacity,
                     const std::int32_t* width, std::int32_t* count);
// more counts the cells of the range left out for lack of room, so 0 after XLX_OK means the range
// was read whole.
std::int32_t get_values(XlxHandle* h, const char* range, double* values, const std::int32_t* capacity,
                        std::int32_t* returned, std::int32_t* cells, std::int32_t* more);
std::int32_t exit_link(XlxHandle* h);

}  // namespace xlx
