// The spreadsheet link's functions as the engine calls them (those of
// tarvxl.h, in namespace tv): libtarvxl64_5.so is opened on the first call
// (kernel/link_library.h). Without it, XLXINIT finds the link not ready,
// every other function fails (XLX_FAILED, or bit 0 clear), and XLXEXIT has
// nothing to end.
#pragma once

#include <cstdint>

#include "tarvxl.h"

namespace tv {

std::int32_t XLXINIT(XlxHandle* handle);
unsigned char XLXOPENFILE(XlxHandle* handle, const char* file_name);
std::int32_t XLXGETNAMEOFACTIVEWORKBOOK(XlxHandle* handle, char* name_out);
std::int32_t XLXGETCELLCOUNT(XlxHandle* handle, const char* range, std::int32_t* cells);
std::int32_t XLXGETRANGEINFO(XlxHandle* handle, const char* range, char* sheet_out, std::int32_t* first_row,
                             std::int32_t* first_column, std::int32_t* rows, std::int32_t* columns);
unsigned char XLXBUILDRANGE(XlxHandle* handle, const char* sheet, const std::int32_t* first_row,
                            const std::int32_t* first_column, const std::int32_t* rows, const std::int32_t* columns,
                            char* range_out);
std::int32_t XLXPUTVALUES(XlxHandle* handle, const char* range, const double* values, const std::int32_t* count,
                          std::int32_t* range_cells);
std::int32_t XLXPUTSET(XlxHandle* handle, const char* range, const char* names, const std::int32_t* count,
                       const std::int32_t* width, std::int32_t* range_cells);
std::int32_t XLXPUTMIXED(XlxHandle* handle, const char* range, const std::int32_t* count, const std::int32_t* kinds,
                         const std::int64_t* cells, std::int32_t* range_cells, std::int32_t* written);
std::int32_t XLXGETSET(XlxHandle* handle, const char* range, char* names, const std::int32_t* capacity,
                       const std::int32_t* width, std::int32_t* count);
std::int32_t XLXGETVALUES(XlxHandle* handle, const char* range, double* values, const std::int32_t* capacity,
                          std::int32_t* returned, std::int32_t* range_cells, std::int32_t* more);
std::int32_t XLXEXIT(XlxHandle* handle);

}  // namespace tv
