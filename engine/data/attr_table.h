// The values of one attribute (or the membership of one set) as a text
// table: the set's index positions split into row positions, whose member
// names label the lines, and column positions, whose member names head the
// columns; a table too wide for a line is split into pages of columns. The
// @TABLE output operation and the desktop program's attribute and set table
// reports print through it.
#pragma once

#include <cstdint>
#include <span>

#include "state/tvktype.h"

namespace tv {

inline constexpr std::int32_t TABLE_POSITION_LIMIT = 16;

enum TableStatus : std::int32_t {
  TABLE_OK = 0,        // also when there is nothing to print
  TABLE_TOO_MANY = 1,  // more than 16 index positions (16 in MSG_INT1)
  TABLE_TOO_WIDE = 2,  // not even one column fits into the line width
};

// object above 0: the attribute's place among the set's attributes, whose
// values fill the cells; 0 or below: a membership table ("X" for members).
// order[g] (1-based, one per index position; empty: natural order) is the
// set's index position that table position g shows; the last `columns`
// table positions go across. Lines go to the unit; `lines` counts them.
std::int32_t ATTR_TABLE_WRITER(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t object,
                               std::span<const std::int32_t> order, std::int32_t columns, std::int64_t unit,
                               std::int32_t& lines);

// The natural column count of a table of set s: 0 for one index position,
// 1 for more.
std::int32_t default_table_columns(std::int32_t* ws, const TVKTYPE& env, std::int32_t s);

}  // namespace tv
