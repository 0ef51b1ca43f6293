/*
 * Turns reference texts into 1-based areas and areas back into texts. Parsing works in layers: a
 * reference is split at commas and sheet names, each piece at its colon, and each end into an
 * optional column and an optional row. A piece that is not consumed to its last character makes
 * the whole text no reference, which lets a caller tell references from other texts. Every area
 * parsed lies within MAX_ROWS and MAX_COLUMNS.
 */
#include "references.h"

#include <algorithm>
#include <cctype>

namespace xlx {
namespace {

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Letters of a column at s[p..]; 0 when none or out of range.
std::int32_t read_column(std::string_view s, std::size_t& p) {
  std::int64_t col = 0;
  std::size_t start = p;
  while (p < s.size() && is_letter(s[p]) && p - start < 4) {
    // Letters are digits of base 26 that run from 1 to 26: "AB" gives 1 * 26 + 2 = 28.
    col = col * 26 + (std::toupper(static_cast<unsigned char>(s[p])) - 'A' + 1);
    ++p;
  }
  // The last column is "XFD": 24 * 676 + 6 * 26 + 4 = 16384. The loop reads at most four letters,
  // which keeps the number small, and a further letter is refused here.
  if (p == start || col > MAX_COLUMNS || (p < s.size() && is_letter(s[p]))) return 0;
  return static_cast<std::int32_t>(col);
}

std::int32_t read_row(std::string_view s, std::size_t& p) {
  std::int64_t row = 0;
  std::size_t start = p;
  while (p < s.size() && is_digit(s[p]) && p - start < 8) row = row * 10 + (s[p++] - '0');
  // Row 0, a row past MAX_ROWS and a ninth digit all give 0, which read_end takes as a failure.
  if (p == start || row < 1 || row > MAX_ROWS || (p < s.size() && is_digit(s[p]))) return 0;
  return static_cast<std::int32_t>(row);
}

// One end of an area: a cell, a column alone or a row alone.
struct End {
  std::int32_t row = 0, column = 0;  // 0: not given
};

std::optional<End> read_end(std::string_view s) {
  std::size_t p = 0;
  End e;
  // In "$B$7" this skips the first '$', the column reads as 2, the second '$' is skipped below and
  // the row reads as 7. In "$7" no letter follows, so only the row is set.
  if (p < s.size() && s[p] == '$') ++p;
  if (p < s.size() && is_letter(s[p])) {
    e.column = read_column(s, p);
    if (e.column == 0) return std::nullopt;
    if (p < s.size() && s[p] == '$') ++p;
  }
  if (p < s.size() && is_digit(s[p])) {
    e.row = read_row(s, p);
    if (e.row == 0) return std::nullopt;
  }
  // Something left over, as in "B7x", or neither row nor column means that the text is no end of
  // an area.
  if (p != s.size() || (e.row == 0 && e.column == 0)) return std::nullopt;
  return e;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Area> parse_cell(std::string_view text) {
  std::optional<End> e = read_end(text);
  if (!e || e->row == 0 || e->column == 0) return std::nullopt;
  return Area{e->row, e->column, 1, 1};
}

std::optional<Area> parse_area(std::string_view text) {
  const std::size_t colon = text.find(':');
  std::optional<End> a = read_end(text.substr(0, colon));
  // Without a colon both ends are the same, so "B7" becomes an area of one cell.
  std::optional<End> b = colon == std::string_view::npos ? a : read_end(text.substr(colon + 1));
  if (!a || !b) return std::nullopt;
  // Both ends cells, both columns alone, or both rows alone.
  const bool cells = a->row && a->column && b->row && b->column;
  // The colon is required for whole columns: "A:A" is a column, while "A" alone is refused and so
  // can still be looked up as a name. The same holds for rows.
  const bool columns = !a->row && !b->row && a->column && b->column && colon != std::string_view::npos;
  const bool rows = !a->column && !b->column && a->row && b->row && colon != std::string_view::npos;
  if (!cells && !columns && !rows) return std::nullopt;
  Area r;
  // Taking the smaller and larger of both ends allows any order: "C4:A1" gives row 1, column 1, 4
  // rows and 3 columns, just as "A1:C4" does. A whole column runs from row 1 to MAX_ROWS.
  const std::int32_t r1 = columns ? 1 : std::min(a->row, b->row);
  const std::int32_t r2 = columns ? MAX_ROWS : std::max(a->row, b->row);
  const std::int32_t c1 = rows ? 1 : std::min(a->column, b->column);
  const std::int32_t c2 = rows ? MAX_COLUMNS : std::max(a->column, b->column);
  r.row = r1;
  r.column = c1;
  r.rows = r2 - r1 + 1;
  r.columns = c2 - c1 + 1;
  return r;
}

std::optional<std::vector<SheetArea>> parse_reference(std::string_view text) {
  std::vector<SheetArea> out;
  std::size_t p = 0;
  text = trim(text);
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  for (;;) {
    SheetArea sa;
    if (p < text.size() && text[p] == '\'') {
      // A quoted sheet name, '' standing for one quote.
      ++p;
      for (;;) {
        if (p >= text.size()) return std::nullopt;
        if (text[p] == '\'') {
          if (p + 1 < text.size() && text[p + 1] == '\'') {
            sa.sheet += '\'';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        sa.sheet += text[p++];
      }
      // After the closing quote a '!' must follow; a quoted text alone is no area.
      if (p >= text.size() || text[p] != '!') return std::nullopt;
      ++p;
    } else {
      const std::size_t bang = text.find('!', p);
      const std::size_t comma = text.find(',', p);
      // A '!' belongs to this piece only if it comes before the next comma. In "A1,Data!B2" the
      // first piece has no sheet, and the '!' is used in the second round.
      if (bang != std::string_view::npos && (comma == std::string_view::npos || bang < comma)) {
        sa.sheet = std::string(text.substr(p, bang - p));
        if (sa.sheet.empty()) return std::nullopt;
        p = bang + 1;
      }
    }
    const std::size_t comma = text.find(',', p);
    // The comma is searched from p, after the sheet name, so a comma inside a quoted name does not
    // split the reference.
    std::optional<Area> a = parse_area(trim(text.substr(p, comma == std::string_view::npos ? text.npos : comma - p)));
    if (!a) return std::nullopt;
    sa.area = *a;
    out.push_back(std::move(sa));
    if (comma == std::string_view::npos) break;
    p = comma + 1;
  }
  return out;
}

std::string column_letters(std::int32_t column) {
  std::string s;
  while (column > 0) {
    // One is subtracted because there is no digit 0: 28 gives 27 % 26 = 1, 'B', then 27 / 26 = 1,
    // 'A', so "AB"; 26 gives 'Z' and ends. A column below 1 gives an empty text.
    const std::int32_t r = (column - 1) % 26;
    s.insert(s.begin(), static_cast<char>('A' + r));
    column = (column - 1) / 26;
  }
  return s;
}

std::string cell_name(std::int32_t row, std::int32_t column) { return column_letters(column) + std::to_string(row); }

std::string build_reference(std::string_view sheet, const Area& a) {
  // The name is quoted whatever it contains, so blanks and commas in it need no test, and each
  // quote inside is doubled as parse_reference expects.
  std::string s = "'";
  for (char c : sheet) {
    s += c;
    if (c == '\'') s += '\'';
  }
  s += "'!$" + column_letters(a.column) + "$" + std::to_string(a.row);
  if (a.rows > 1 || a.columns > 1)
    s += ":$" + column_letters(a.column + a.columns - 1) + "$" + std::to_string(a.row + a.rows - 1);
  return s;
}

}  // namespace xlx
