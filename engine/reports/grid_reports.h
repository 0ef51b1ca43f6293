// The reports of the desktop program's model browser: an attribute or a set
// as a table over its index sets, the list reports of sets, attributes,
// scalars and rows (SETLISTREPORT), and the list table that a grid window
// reads in place (BUILDLISTTABLE).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// The set whose name leads the text (letters, digits and "_" after
// upper-casing, at most 64), 0 when it names none; the name goes to name.
std::int32_t FIND_SET_BY_NAME(std::int32_t* ws, TVKTYPE& env, std::string_view text, std::string& name);

// The attribute's table on the screen unit, after its title line. flag 1
// (and result entry 1 = 1) when the capacity is above 0, else 0.
void ATTRTABLEREPORT(std::int32_t* ws, TVKTYPE& env, std::string_view name, std::int32_t& capacity_flag,
                     std::span<std::int32_t> results);
// The membership table of the named set, or of every set for a text that
// begins "SETS:"; one result entry (the number of its title line) per set,
// at most the capacity; the capacity cell receives the entries written.
void SETTABLEREPORT(std::int32_t* ws, TVKTYPE& env, std::string_view text, std::int32_t& capacity_count,
                    std::span<std::int32_t> results);

// The list reports of the browser by kind (1, 2, 10, 11 sets; 3, 4
// attributes; 7, 8 scalars; 5, 6, 14, 15 rows; 16, 17 every scalar). The
// results receive the numbers of the header lines, at most the capacity;
// the capacity cell receives their count. False only when memory ran out.
bool SETLISTREPORT(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t flag,
                   std::span<std::int32_t> results, std::int32_t& capacity_count, std::string_view text);

// The list table of the browser's grid window (kinds 1..8, 14..17), in
// workspace blocks that the caller reads and releases. False (every block
// released) after a failure's message.
struct ListTableBlocks {
  std::int32_t kinds = 0;     // int32, rows x columns: 0 text, 1 number
  std::int32_t index = 0;     // int32: the text's first byte, or the number's position
  std::int32_t texts = 0;     // bytes: every text ends with a NUL
  std::int32_t values = 0;    // float64
  std::int32_t titles = 0;    // bytes: the columns' titles, each with a NUL
  std::int32_t title_at = 0;  // int32: position of each title
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::int32_t text_bytes = 0;
  std::int32_t value_count = 0;
};
bool BUILDLISTTABLE(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::string_view name, ListTableBlocks& out);

// The member count of the set on which attribute a is defined.
std::int32_t ATTR_SET_SIZE(std::int32_t* ws, TVKTYPE& env, std::int32_t a);

}  // namespace tv
