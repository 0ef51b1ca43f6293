/*
 * Carries out the spreadsheet calls on a per-handle link that owns at most one open workbook.
 * Calls that take a range first go through target, which finds the link, resolves the range text
 * in the active workbook and caps its size; the cells are then visited row by row. Writes share
 * one template that checks the count, takes the workbook's lock and tests the area before the
 * first cell changes. Changes stay in memory until another workbook is opened or the link is
 * ended, since those two steps save. A handle must be initialised before a workbook can be opened
 * through it.
 */
#include "link.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "workbook.h"

namespace xlx {
namespace {

// The most cells one range may hold in memory at once.
constexpr std::int64_t RANGE_CELL_LIMIT = 16 << 20;

// The three fields change together: name and key are set only after a workbook has opened and are
// cleared when it is closed, so they describe active whenever it is not null.
struct Link {
  std::unique_ptr<Workbook> active;
  std::string active_name;  // the file name as the caller gave it
  std::string active_key;   // its absolute form, to know a workbook again
};

// The handle is an integer that holds the address of a Link. A null handle pointer and a handle of
// 0 both come out as nullptr, which is what the callers test for.
Link* link_of(XlxHandle* h) { return h == nullptr ? nullptr : reinterpret_cast<Link*>(*h); }

// Reads at most XLX_TEXT_CAPACITY bytes, so a buffer of that size without a terminator is not read
// past its end; a null pointer counts as an empty text.
std::string text_arg(const char* s) {
  return s == nullptr ? std::string() : std::string(s, strnlen(s, XLX_TEXT_CAPACITY));
}

// Copies a text into a caller's buffer; false (nothing copied but an empty
// text) when it does not fit: a text is never cut.
bool copy_out(const std::string& s, char* out) {
  if (out == nullptr) return false;
  // The terminator needs a byte too, so the longest text that fits has XLX_TEXT_CAPACITY - 1
  // characters.
  if (s.size() + 1 > XLX_TEXT_CAPACITY) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, s.c_str(), s.size() + 1);
  return true;
}

// Different spellings of one path get the same key, for example "a.xlsx" and "./a.xlsx", because
// dots and symbolic links are resolved as far as the path exists. When the path cannot be
// resolved, the name itself serves as key.
std::string key_of(const std::string& name) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(name, ec), ec);
  return ec ? name : p.string();
}

// The active workbook and the range resolved in it.
struct Target {
  std::int32_t status = XLX_OK;
  Workbook* book = nullptr;
  Resolved where;
};

// The caller must look at status first: book is null without a workbook, and the area means
// something only when the status is XLX_OK.
Target target(XlxHandle* h, const char* range) {
  Target t;
  Link* l = link_of(h);
  if (l == nullptr || !l->active) {
    t.status = XLX_NO_WORKBOOK;
    return t;
  }
  t.book = l->active.get();
  t.where = t.book->resolve(text_arg(range));
  t.status = t.where.status;
  // The cap is 16 << 20 = 16777216 cells, so 16 whole columns of 1048576 rows just pass and 17 are
  // refused. It also guarantees that a cell count fits the 32-bit results it is later cast to.
  if (t.status == XLX_OK && t.where.area.cells() > RANGE_CELL_LIMIT) t.status = XLX_OUT_OF_MEMORY;
  return t;
}

// The cells of an area, row by row.
template <class Visit>
bool each_cell(const Area& a, std::int64_t count, Visit&& visit) {
  // For an area at row 2, column 3 that is 4 columns wide, k = 5 gives row 2 + 5 / 4 = 3 and
  // column 3 + 5 % 4 = 4. The walk stops at the first visit that returns false.
  for (std::int64_t k = 0; k < count; ++k) {
    const auto row = static_cast<std::int32_t>(a.row + k / a.columns);
    const auto column = static_cast<std::int32_t>(a.column + k % a.columns);
    if (!visit(k, row, column)) return false;
  }
  return true;
}

// Writes count values (value(k) gives the k-th) into the range, when all fit.
template <class Value>
std::int32_t put(XlxHandle* h, const char* range, std::int32_t count, std::int32_t* cells, std::int32_t* written,
                 Value&& value) {
  Target t = target(h, range);
  // Both results are set before any early return, so a caller never reads an old value after an
  // error.
  if (cells != nullptr) *cells = 0;
  if (written != nullptr) *written = 0;
  if (t.status != XLX_OK) return t.status;
  const auto n = static_cast<std::int32_t>(t.where.area.cells());
  if (cells != nullptr) *cells = n;
  if (count < 0) return XLX_FAILED;
  if (count > n) return XLX_OK;  // too small: nothing is written, the caller reports it
  // The lock is taken at the first write and kept by the workbook, so later writes pass here at
  // once. Both this and the writable test come before the loop: a refused range leaves its cells
  // untouched.
  if (!t.book->take_lock()) return XLX_LOCKED;
  if (!t.book->writable(t.where.sheet, t.where.area)) return XLX_FAILED;
  const bool ok = each_cell(t.where.area, count, [&](std::int64_t k, std::int32_t r, std::int32_t c) {
    return t.book->write(t.where.sheet, r, c, value(k));
  });
  if (!ok) return XLX_FAILED;
  if (written != nullptr) *written = count;
  return XLX_OK;
}

CellValue number(double v) {
  CellValue c;
  c.kind = CellValue::Kind::Number;
  c.number = v;
  return c;
}

CellValue text(std::string s) {
  CellValue c;
  c.kind = CellValue::Kind::Text;
  c.text = std::move(s);
  return c;
}

// A cell of a packed name block: its characters less the trailing blanks.
std::string name_cell(const char* names, std::int64_t k, std::int32_t width) {
  // Names lie at fixed distances without separators: with width 8, the name for k = 2 starts at
  // byte 16. A zero byte ends a name early, otherwise its trailing blanks are dropped, and a
  // wholly blank slot becomes an empty text.
  const char* p = names + k * width;
  std::size_t n = strnlen(p, static_cast<std::size_t>(width));
  while (n > 0 && p[n - 1] == ' ') --n;
  return std::string(p, n);
}

}  // namespace

// Answers 1 or 0, not an XLX status. A handle that is not 0 is kept as it is, so a repeated call
// does not replace the link and its workbook; the caller must therefore set the handle to 0 before
// the first call.
std::int32_t init(XlxHandle* h) {
  if (h == nullptr) return 0;
  if (*h == 0) *h = reinterpret_cast<XlxHandle>(new Link);
  return 1;
}

unsigned char open_file(XlxHandle* h, const char* name) {
  Link* l = link_of(h);
  if (l == nullptr) return 0;
  const std::string file = text_arg(name);
  if (file.empty()) return 0;
  const std::string key = key_of(file);
  // Opening the active workbook again succeeds without reading the file, so changes not saved yet
  // are kept.
  if (l->active && l->active_key == key) return 1;
  // Another workbook: the one open now is saved first; when it cannot be,
  // it stays open and the new one does not open.
  if (l->active) {
    // The save must succeed before the reset, because destroying a workbook does not save it.
    if (!l->active->save()) return 0;
    l->active.reset();
    l->active_name.clear();
    l->active_key.clear();
  }
  // The new workbook is held locally until it has opened. If that fails, the link is left without
  // an active workbook, as the previous one has already been saved and closed.
  std::unique_ptr<Workbook> w;
  if (Workbook::open(file, w) != OpenResult::Open) return 0;
  l->active = std::move(w);
  l->active_name = file;
  l->active_key = key;
  return 1;
}

std::int32_t active_name(XlxHandle* h, char* out) {
  Link* l = link_of(h);
  if (out == nullptr) return XLX_FAILED;
  // Having no workbook is no error here: the caller gets an empty name with XLX_OK.
  if (l == nullptr || !l->active) {
    out[0] = '\0';
    return XLX_OK;
  }
  copy_out(l->active_name, out);
  return XLX_OK;
}

std::int32_t cell_count(XlxHandle* h, const char* range, std::int32_t* cells) {
  Target t = target(h, range);
  if (cells != nullptr) *cells = t.status == XLX_OK ? static_cast<std::int32_t>(t.where.area.cells()) : 0;
  return t.status;
}

std::int32_t range_info(XlxHandle* h, const char* range, char* sheet, std::int32_t* row, std::int32_t* column,
                        std::int32_t* rows, std::int32_t* columns) {
  Target t = target(h, range);
  if (t.status != XLX_OK) return t.status;
  // The name comes from the workbook, so it has the workbook's own spelling even if the range text
  // used other letter case. It is copied first, so the four numbers are not set when it does not
  // fit.
  if (!copy_out(t.book->sheet_name(t.where.sheet), sheet)) return XLX_FAILED;
  *row = t.where.area.row;
  *column = t.where.area.column;
  *rows = t.where.area.rows;
  *columns = t.where.area.columns;
  return XLX_OK;
}

unsigned char build_range(XlxHandle* h, const char* sheet, const std::int32_t* row, const std::int32_t* column,
                          const std::int32_t* rows, const std::int32_t* columns, char* out) {
  Link* l = link_of(h);
  if (l == nullptr || !l->active || out == nullptr) return 0;
  Area a{*row, *column, *rows, *columns};
  // The sums are made in 64 bits so that large arguments cannot overflow. Row 1048576 with 2 rows
  // gives 1048575 + 2 = 1048577, one more than MAX_ROWS, and is refused.
  if (a.row < 1 || a.column < 1 || a.rows < 1 || a.columns < 1 || a.row - 1 + std::int64_t{a.rows} > MAX_ROWS ||
      a.column - 1 + std::int64_t{a.columns} > MAX_COLUMNS)
    return 0;
  std::optional<std::size_t> s = l->active->find_sheet(text_arg(sheet));
  if (!s) return 0;
  return copy_out(build_reference(l->active->sheet_name(*s), a), out) ? 1 : 0;
}

std::int32_t put_values(XlxHandle* h, const char* range, const double* values, const std::int32_t* count,
                        std::int32_t* cells) {
  return put(h, range, *count, cells, nullptr, [&](std::int64_t k) { return number(values[k]); });
}

std::int32_t put_set(XlxHandle* h, const char* range, const char* names, const std::int32_t* count,
                     const std::int32_t* width, std::int32_t* cells) {
  // The width is checked before put, since name_cell uses it both as the distance between names
  // and as the length to read.
  if (*width < 1) return XLX_FAILED;
  return put(h, range, *count, cells, nullptr, [&](std::int64_t k) { return text(name_cell(names, k, *width)); });
}

std::int32_t put_mixed(XlxHandle* h, const char* range, const std::int32_t* count, const std::int32_t* kinds,
                       const std::int64_t* items, std::int32_t* cells, std::int32_t* written) {
  return put(h, range, *count, cells, written, [&](std::int64_t k) {
    // Each item is an address stored as a 64-bit integer: of a terminated text when its kind is 1,
    // of a double for any other kind.
    if (kinds[k] == 1) return text(text_arg(reinterpret_cast<const char*>(items[k])));
    return number(*reinterpret_cast<const double*>(items[k]));
  });
}

std::int32_t get_set(XlxHandle* h, const char* range, char* names, const std::int32_t* capacity,
                     const std::int32_t* width, std::int32_t* count) {
  Target t = target(h, range);
  *count = 0;
  if (t.status != XLX_OK) return t.status;
  if (*width < 1) return XLX_FAILED;
  const std::int64_t n = t.where.area.cells();
  // Nothing is read when the names do not all fit; *count then tells how many the caller must make
  // room for.
  if (n > *capacity) {
    *count = static_cast<std::int32_t>(n);
    return XLX_TOO_SMALL;
  }
  const bool ok = each_cell(t.where.area, n, [&](std::int64_t k, std::int32_t r, std::int32_t c) {
    CellValue v;
    // An unreadable cell, an error value or a name that is too long ends the whole call with
    // XLX_FAILED, and *count stays 0.
    if (!t.book->read(t.where.sheet, r, c, v)) return false;
    std::string s;
    using K = CellValue::Kind;
    if (v.kind == K::Text) s = v.text;
    else if (v.kind == K::Number) s = number_text(v.number);
    else if (v.kind == K::Boolean) s = v.number != 0.0 ? "TRUE" : "FALSE";
    else if (v.kind == K::Error) return false;
    // A name longer than its cell is refused rather than cut to another name.
    if (s.size() > static_cast<std::size_t>(*width)) return false;
    char* cell = names + k * *width;
    // The slot is filled with blanks first and gets no terminator: "AB" in a width of 8 is
    // followed by six blanks, the form name_cell reads back.
    std::memset(cell, ' ', static_cast<std::size_t>(*width));
    std::memcpy(cell, s.data(), s.size());
    return true;
  });
  if (!ok) return XLX_FAILED;
  *count = static_cast<std::int32_t>(n);
  return XLX_OK;
}

std::int32_t get_values(XlxHandle* h, const char* range, double* values, const std::int32_t* capacity,
                        std::int32_t* returned, std::int32_t* cells, std::int32_t* more) {
  Target t = target(h, range);
  *returned = 0;
  *cells = 0;
  *more = 0;
  if (t.status != XLX_OK) return t.status;
  const std::int64_t n = t.where.area.cells();
  // Unlike get_set, a small buffer gets the first part of the range: 10 cells with a capacity of 4
  // give *returned = 4, *cells = 10 and *more = 6. A negative capacity counts as 0.
  const std::int64_t take = std::min<std::int64_t>(n, std::max(*capacity, 0));
  *cells = static_cast<std::int32_t>(n);
  const bool ok = each_cell(t.where.area, take, [&](std::int64_t k, std::int32_t r, std::int32_t c) {
    CellValue v;
    if (!t.book->read(t.where.sheet, r, c, v)) return false;
    using K = CellValue::Kind;
    if (v.kind == K::Number || v.kind == K::Boolean || v.kind == K::Empty) {
      values[k] = v.number;
      return true;
    }
    // An error value, or a text that is no number, fails the call; *returned is then 0 although
    // values before that cell have already been stored.
    if (v.kind != K::Text) return false;
    // A text that is a number whole reads as that number.
    return parse_number(v.text, values[k]);
  });
  if (!ok) return XLX_FAILED;
  *returned = static_cast<std::int32_t>(take);
  *more = static_cast<std::int32_t>(n - take);
  return XLX_OK;
}

std::int32_t exit_link(XlxHandle* h) {
  Link* l = link_of(h);
  if (l == nullptr) return XLX_OK;
  // The link is deleted whatever the save gave, and the handle goes back to 0, so a second call
  // finds no link and answers XLX_OK.
  const bool saved = !l->active || l->active->save();
  delete l;
  *h = 0;
  return saved ? XLX_OK : XLX_FAILED;
}

}  // namespace xlx
