// The XLX functions: one-line forwards inside the guard.
#include "guard.h"
#include "link.h"

// C linkage keeps each name unmangled so that a caller can look it up as spelled, and default
// visibility exports it even when the library is built with hidden symbols.
#define XLX_EXPORT extern "C" __attribute__((visibility("default")))

XLX_EXPORT int32_t XLXINIT(XlxHandle* h) {
  return xlx::guarded([&] { return xlx::init(h); });
}
// The one-byte result is a flag: guarded sees sizeof(R) == 1 and turns an exception into 0, the
// value open_file itself gives when the workbook did not open.
XLX_EXPORT unsigned char XLXOPENFILE(XlxHandle* h, const char* name) {
  return xlx::guarded([&] { return xlx::open_file(h, name); });
}
XLX_EXPORT int32_t XLXGETNAMEOFACTIVEWORKBOOK(XlxHandle* h, char* out) {
  return xlx::guarded([&] { return xlx::active_name(h, out); });
}
XLX_EXPORT int32_t XLXGETCELLCOUNT(XlxHandle* h, const char* range, int32_t* cells) {
  return xlx::guarded([&] { return xlx::cell_count(h, range, cells); });
}
XLX_EXPORT int32_t XLXGETRANGEINFO(XlxHandle* h, const char* range, char* sheet, int32_t* row, int32_t* column,
                                   int32_t* rows, int32_t* columns) {
  return xlx::guarded([&] { return xlx::range_info(h, range, sheet, row, column, rows, columns); });
}
// The result is a one-byte flag here too, so a caller sees 0 for a refused area and for an
// exception alike.
XLX_EXPORT unsigned char XLXBUILDRANGE(XlxHandle* h, const char* sheet, const int32_t* row, const int32_t* column,
                                       const int32_t* rows, const int32_t* columns, char* out) {
  return xlx::guarded([&] { return xlx::build_range(h, sheet, row, column, rows, columns, out); });
}
// XLX_OK alone does not prove a write: with 5 values and a range of 3 cells the result is XLX_OK,
// *cells is 3 and nothing is written, so the caller compares count with *cells.
XLX_EXPORT int32_t XLXPUTVALUES(XlxHandle* h, const char* range, const double* values, const int32_t* count,
                                int32_t* cells) {
  return xlx::guarded([&] { return xlx::put_values(h, range, values, count, cells); });
}
XLX_EXPORT int32_t XLXPUTSET(XlxHandle* h, const char* range, const char* names, const int32_t* count,
                             const int32_t* width, int32_t* cells) {
  return xlx::guarded([&] { return xlx::put_set(h, range, names, count, width, cells); });
}
// Here *written settles the question that *cells leaves to a comparison: it stays 0 unless the
// whole block went in.
XLX_EXPORT int32_t XLXPUTMIXED(XlxHandle* h, const char* range, const int32_t* count, const int32_t* kinds,
                               const int64_t* items, int32_t* cells, int32_t* written) {
  return xlx::guarded([&] { return xlx::put_mixed(h, range, count, kinds, items, cells, written); });
}
XLX_EXPORT int32_t XLXGETSET(XlxHandle* h, const char* range, char* names, const int32_t* capacity,
                             const int32_t* width, int32_t* count) {
  return xlx::guarded([&] { return xlx::get_set(h, range, names, capacity, width, count); });
}
XLX_EXPORT int32_t XLXGETVALUES(XlxHandle* h, const char* range, double* values, const int32_t* capacity,
                                int32_t* returned, int32_t* cells, int32_t* more) {
  return xlx::guarded([&] { return xlx::get_values(h, range, values, capacity, returned, cells, more); });
}
// The link is deleted even when its workbook could not be saved; XLX_FAILED is then the caller's
// one sign that changes were lost.
XLX_EXPORT int32_t XLXEXIT(XlxHandle* h) {
  return xlx::guarded([&] { return xlx::exit_link(h); });
}
