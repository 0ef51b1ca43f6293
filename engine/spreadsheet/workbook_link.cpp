/*
 * Forwards the engine's spreadsheet calls to a shared library that is bound at run time, so the
 * engine can start without it. Each wrapper looks its function up by name through entry on its
 * first call, keeps the pointer in a local static and passes its arguments on unchanged. When the
 * lookup gives null, the wrapper answers with a failure value of its own. All wrappers share
 * g_link, and XLXEXIT asks it first whether there is anything to end.
 */
#include "spreadsheet/workbook_link.h"

#include "kernel/link_library.h"

namespace tv {
namespace {

// One object for all wrappers, so every function comes from the same loaded library.
LinkLibrary g_link("libtarvxl64_5.so");

// The library's function of the same type as F, looked up once.
template <auto F>
auto entry(const char* name) {
  // Only the type of F is used. The compiler does not compare F with the name, so the two must be
  // kept in step by hand.
  return reinterpret_cast<decltype(F)>(g_link.function(name));
}

}  // namespace

std::int32_t XLXINIT(XlxHandle* handle) {
  // The static keeps a null result too, so a failed lookup is not tried again in this process. The
  // leading :: selects the declaration of tarvxl.h rather than this function of the same name.
  static const auto f = entry<&::XLXINIT>("XLXINIT");
  return f == nullptr ? 0 : f(handle);
}

unsigned char XLXOPENFILE(XlxHandle* handle, const char* file_name) {
  static const auto f = entry<&::XLXOPENFILE>("XLXOPENFILE");
  return f == nullptr ? 0 : f(handle, file_name);
}

std::int32_t XLXGETNAMEOFACTIVEWORKBOOK(XlxHandle* handle, char* name_out) {
  static const auto f = entry<&::XLXGETNAMEOFACTIVEWORKBOOK>("XLXGETNAMEOFACTIVEWORKBOOK");
  if (f != nullptr) return f(handle, name_out);
  // Leaves an empty string, so name_out can be read even after this failure; it needs room for at
  // least one character.
  name_out[0] = '\0';
  return XLX_NO_WORKBOOK;
}

std::int32_t XLXGETCELLCOUNT(XlxHandle* handle, const char* range, std::int32_t* cells) {
  static const auto f = entry<&::XLXGETCELLCOUNT>("XLXGETCELLCOUNT");
  // Without the function, cells is not written. The same holds for the output arguments of the
  // wrappers below, so callers must check the result or set their variables beforehand.
  return f == nullptr ? XLX_FAILED : f(handle, range, cells);
}

std::int32_t XLXGETRANGEINFO(XlxHandle* handle, const char* range, char* sheet_out, std::int32_t* first_row,
                             std::int32_t* first_column, std::int32_t* rows, std::int32_t* columns) {
  static const auto f = entry<&::XLXGETRANGEINFO>("XLXGETRANGEINFO");
  return f == nullptr ? XLX_FAILED : f(handle, range, sheet_out, first_row, first_column, rows, columns);
}

unsigned char XLXBUILDRANGE(XlxHandle* handle, const char* sheet, const std::int32_t* first_row,
                            const std::int32_t* first_column, const std::int32_t* rows, const std::int32_t* columns,
                            char* range_out) {
  static const auto f = entry<&::XLXBUILDRANGE>("XLXBUILDRANGE");
  return f == nullptr ? 0 : f(handle, sheet, first_row, first_column, rows, columns, range_out);
}

std::int32_t XLXPUTVALUES(XlxHandle* handle, const char* range, const double* values, const std::int32_t* count,
                          std::int32_t* range_cells) {
  static const auto f = entry<&::XLXPUTVALUES>("XLXPUTVALUES");
  return f == nullptr ? XLX_FAILED : f(handle, range, values, count, range_cells);
}

std::int32_t XLXPUTSET(XlxHandle* handle, const char* range, const char* names, const std::int32_t* count,
                       const std::int32_t* width, std::int32_t* range_cells) {
  static const auto f = entry<&::XLXPUTSET>("XLXPUTSET");
  return f == nullptr ? XLX_FAILED : f(handle, range, names, count, width, range_cells);
}

std::int32_t XLXPUTMIXED(XlxHandle* handle, const char* range, const std::int32_t* count, const std::int32_t* kinds,
                         const std::int64_t* cells, std::int32_t* range_cells, std::int32_t* written) {
  static const auto f = entry<&::XLXPUTMIXED>("XLXPUTMIXED");
  return f == nullptr ? XLX_FAILED : f(handle, range, count, kinds, cells, range_cells, written);
}

std::int32_t XLXGETSET(XlxHandle* handle, const char* range, char* names, const std::int32_t* capacity,
                       const std::int32_t* width, std::int32_t* count) {
  static const auto f = entry<&::XLXGETSET>("XLXGETSET");
  return f == nullptr ? XLX_FAILED : f(handle, range, names, capacity, width, count);
}

std::int32_t XLXGETVALUES(XlxHandle* handle, const char* range, double* values, const std::int32_t* capacity,
                          std::int32_t* returned, std::int32_t* range_cells, std::int32_t* more) {
  static const auto f = entry<&::XLXGETVALUES>("XLXGETVALUES");
  return f == nullptr ? XLX_FAILED : f(handle, range, values, capacity, returned, range_cells, more);
}

std::int32_t XLXEXIT(XlxHandle* handle) {
  // A link never opened has nothing to save.
  if (!g_link.opened()) {
    *handle = 0;
    // Ending a link that was never used counts as success, and the zeroed handle shows that no
    // session is held.
    return XLX_OK;
  }
  // Looked up after the opened() test, as a lookup made earlier would load the library merely to
  // end it. If the function is missing here, the handle keeps its value.
  static const auto f = entry<&::XLXEXIT>("XLXEXIT");
  return f == nullptr ? XLX_FAILED : f(handle);
}

}  // namespace tv
