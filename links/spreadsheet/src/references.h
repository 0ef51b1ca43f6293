// Cell references: "B7" and "$B$7", areas "A1:C4", whole columns or rows,
// and sheet-qualified references such as 'My sheet'!$A$1:$B$2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xlx {

inline constexpr std::int32_t MAX_ROWS = 1048576;
inline constexpr std::int32_t MAX_COLUMNS = 16384;

struct Area {
  std::int32_t row = 1, column = 1;  // first cell, 1-based
  std::int32_t rows = 1, columns = 1;
  std::int64_t cells() const { return std::int64_t{rows} * columns; }
};

// An area on a named sheet (the sheet empty when the text named none).
struct SheetArea {
  std::string sheet;
  Area area;
};

// "B7" (or "$B$7") as row and column; nullopt when it is no cell.
std::optional<Area> parse_cell(std::string_view text);
// "A1", "A1:C4", "A:C", "3:5" with or without '$'.
std::optional<Area> parse_area(std::string_view text);
// A reference text: areas separated by ',', each with an optional sheet
// ("Sheet1!A1", "'It''s'!A1:B2"). nullopt when it is no reference.
std::optional<std::vector<SheetArea>> parse_reference(std::string_view text);

std::string column_letters(std::int32_t column);
std::string cell_name(std::int32_t row, std::int32_t column);
// 'Sheet'!$A$1:$C$4 (one cell: 'Sheet'!$A$1).
std::string build_reference(std::string_view sheet, const Area& a);

}  // namespace xlx
