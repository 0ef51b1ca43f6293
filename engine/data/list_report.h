// The list report: the values of a list of model objects side by side, one
// line per member (a set's member names beside the values of attributes
// defined on it, a row object's slacks and duals, ...). The body resolves
// the objects and builds the table of cells; LIST_REPORT writes it to a text
// file or the output unit. @TEXT output, the text-file targets of the output
// operations and the desktop program's grid report print through it; the
// @POINTER output handler hands the body's table to the calling program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/tvktype.h"

namespace tv {

// What is listed of an object (IO_ITEM_KIND).
namespace item {
inline constexpr std::int32_t VALUE = 0;      // +1 reduced cost, +2 +3 ranges (scalar 0..3)
inline constexpr std::int32_t ATTRIBUTE = 4;  // 4..7 the same for an attribute
inline constexpr std::int32_t ROW = 8;        // 8 slack, 9 dual, 10 11 ranges
inline constexpr std::int32_t SET = 12;
inline constexpr std::int32_t TEXT = 13;          // a text literal
inline constexpr std::int32_t ROW_INDICES = 14;   // the names of a row's index members
inline constexpr std::int32_t ATTR_LOWER = 15;    // 15..18 lower, upper, type, class
inline constexpr std::int32_t SCALAR_LOWER = 19;  // 19..22 the same for a scalar
inline constexpr std::int32_t ROW_RELATION = 23;
inline constexpr std::int32_t ROW_CLASS = 24;
inline constexpr std::int32_t FULL_NAME = 25;
inline constexpr std::int32_t NUMBER = 26;  // an entry of the caller's value array
}  // namespace item

// Statuses of the list report and its body.
enum ListStatus : std::int32_t {
  LIST_OK = 0,
  LIST_CANNOT_OPEN = 1,     // message 48
  LIST_UNKNOWN_NAME = 2,    // message 102
  LIST_NO_MEMORY = 3,       // message 0
  LIST_DUALS_OFF = 4,       // message 140
  LIST_SUBSTITUTED = 5,     // message 141
  LIST_GATHER_FAILED = 6,   // message 142
  LIST_LENGTHS_DIFFER = 7,  // message 143
  LIST_RANGES_OFF = 8,      // message 184
  LIST_TOO_MANY_FILES = 9,  // message 47: the run's open-file table is full
};

// The object list: count N >= 1 objects (or 0: an empty list, or -1..-4 one
// special figure: status code, iterations, run time, objective bound), their
// names (for a text literal its text, for a number item the entry number)
// and what is listed of each.
struct ListObjects {
  std::int32_t count = 0;
  std::vector<std::string> names;
  std::vector<std::int32_t> codes;
  const double* values = nullptr;  // the caller's value array of number items
};

// The table of cells, line by line: cell (r, c) at (r - 1) x columns + c - 1.
struct ListTable {
  std::int32_t lines = 0;
  std::int32_t columns = 0;
  std::vector<std::int8_t> kind;    // 1 number, 2 text
  std::vector<std::int32_t> index;  // position in values, or first byte in texts
  std::vector<double> values;
  std::string texts;                 // every text ends with a NUL
  std::vector<std::int32_t> widths;  // the longest text of each column (0: numbers)
  std::vector<std::int32_t> object_columns;
};

inline constexpr std::int8_t CELL_NUMBER = 1, CELL_TEXT = 2;

// Builds the table; a failure leaves nothing in it. Bit 0 of flags: the
// caller's progress box is in use and is removed before the body returns.
std::int32_t LIST_REPORT_BODY(std::int32_t* ws, TVKTYPE& env, const ListObjects& objects, std::int32_t flags,
                              ListTable& table);

struct ListReportRequest {
  std::string_view file;  // empty: the current output unit
  char mode = ' ';        // 'A' or 'a' appends, anything else writes anew
  // Negative: no header; 1: each object's name heads its columns; any other
  // value: the titles below.
  std::int32_t header = -1;
  std::vector<std::string> titles;
  std::int32_t flags = 0;     // bit 0: the progress box " Building report ..."
  std::int32_t messages = 0;  // bit 0: failures are reported by their messages
};

struct ListReportLines {
  std::vector<std::int32_t> header_lines;  // numbers of the header lines among the lines written
  std::int32_t line_count = 0;
};

// Writes the list report. A file named is written through the run's
// open-file table: a file an earlier operation of the run opened is written
// on, whatever the mode, and a file opened here stays open until the run
// ends (outside a run it is closed at once).
std::int32_t LIST_REPORT(std::int32_t* ws, TVKTYPE& env, const ListObjects& objects, const ListReportRequest& request,
                         ListReportLines& lines);

}  // namespace tv
