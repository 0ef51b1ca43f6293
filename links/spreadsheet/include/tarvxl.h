/* The spreadsheet link libtarvxl64_5.so: named ranges of .xlsx workbooks read
 * and written in place.
 *
 * Every argument is an address. Texts are NUL-terminated in the caller's
 * buffers; a text the link writes (the active workbook's name, a sheet name,
 * a built range) fits XLX_TEXT_CAPACITY bytes with its NUL. The first argument
 * is always the address of the caller's link handle, 0 before XLXINIT.
 *
 * A range argument is a defined name of the workbook, global or of one sheet,
 * matched without regard to case (SHEET!NAME picks a sheet's own name), or a
 * reference such as 'Sheet 1'!$A$1:$C$4 (as XLXBUILDRANGE builds them). Cells
 * are taken row by row, left to right.
 *
 * The workbook is held in memory; it is written back (a temporary file renamed
 * over the original) when XLXEXIT ends the link or XLXOPENFILE switches to
 * another workbook, and only when something was written into it. The first
 * put takes the lock file .~lock.NAME# beside the workbook, held until the
 * link lets the workbook go: a second writer is refused (XLX_LOCKED), and a
 * workbook locked so does not open.
 */
#ifndef TARVXL_H
#define TARVXL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XLX_TEXT_CAPACITY 800

/* Results of the get and put functions. */
enum {
  XLX_OK = 0,
  XLX_NO_WORKBOOK = 3,   /* no workbook is open */
  XLX_NO_RANGE = 5,      /* the workbook defines no such range (or sheet) */
  XLX_OUT_OF_MEMORY = 6, /* the range is too large to hold */
  XLX_SEVERAL_AREAS = 7, /* the name refers to several areas */
  XLX_TOO_SMALL = 8,     /* XLXGETSET: more names than the caller's cells */
  XLX_FAILED = 9,        /* any other failure (a cell that is no number, a name too long, ...) */
  XLX_LOCKED = 10        /* a put: another program holds the workbook's lock file */
};

typedef int64_t XlxHandle;

/* Nonzero: the link is ready. */
int32_t XLXINIT(XlxHandle* handle);
/* Bit 0 set: the workbook is open (and active). A missing, damaged or
 * locked workbook (another program's lock file beside it) does not open. */
unsigned char XLXOPENFILE(XlxHandle* handle, const char* file_name);
/* The file name of the active workbook; empty when there is none. */
int32_t XLXGETNAMEOFACTIVEWORKBOOK(XlxHandle* handle, char* name_out);
int32_t XLXGETCELLCOUNT(XlxHandle* handle, const char* range, int32_t* cells);
int32_t XLXGETRANGEINFO(XlxHandle* handle, const char* range, char* sheet_out, int32_t* first_row,
                        int32_t* first_column, int32_t* rows, int32_t* columns);
/* Bit 0 set: range_out holds a reference to that block of cells. */
unsigned char XLXBUILDRANGE(XlxHandle* handle, const char* sheet, const int32_t* first_row, const int32_t* first_column,
                            const int32_t* rows, const int32_t* columns, char* range_out);
/* The put functions write nothing when the range has fewer cells than values;
 * *range_cells tells the caller so. */
int32_t XLXPUTVALUES(XlxHandle* handle, const char* range, const double* values, const int32_t* count,
                     int32_t* range_cells);
int32_t XLXPUTSET(XlxHandle* handle, const char* range, const char* names, const int32_t* count, const int32_t* width,
                  int32_t* range_cells);
/* kinds[i] 1: cells[i] is the address of a NUL-terminated text; otherwise the
 * address of a double. */
int32_t XLXPUTMIXED(XlxHandle* handle, const char* range, const int32_t* count, const int32_t* kinds,
                    const int64_t* cells, int32_t* range_cells, int32_t* written);
/* Names into cells of `width` characters, blank-padded; a number cell gives
 * its shortest exact text, an empty cell a blank name. */
int32_t XLXGETSET(XlxHandle* handle, const char* range, char* names, const int32_t* capacity, const int32_t* width,
                  int32_t* count);
/* Numbers of the range's cells (an empty cell reads as 0); *more tells how
 * many did not fit the capacity. */
int32_t XLXGETVALUES(XlxHandle* handle, const char* range, double* values, const int32_t* capacity, int32_t* returned,
                     int32_t* range_cells, int32_t* more);
/* Saves the active workbook when it was written to and ends the link; the
 * handle is 0 afterwards. 0: done; XLX_FAILED: the workbook could not be saved. */
int32_t XLXEXIT(XlxHandle* handle);

#ifdef __cplusplus
}
#endif

#endif
