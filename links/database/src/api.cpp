/*
 * Moves blocks of values between the caller's buffers and database tables by row position. Reads
 * go through read_rows and writes through write_rows; both resolve the table and its columns
 * through the Link inside a Transaction and leave to a callback how one value is fetched or bound.
 * The handle carries the address of a heap-allocated Link: start creates it, the reads, writes and
 * connect refuse a handle of 0, and end destroys it. Failures leave by fail() before the commit,
 * so a write takes effect as a whole or not at all.
 */
#include "api.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <memory>

#include "failure.h"
#include "link.h"

namespace tvdb::api {
namespace {

// Room for the names the engine passes: no list reaches this length.
constexpr std::size_t NAME_LIST_LIMIT = 1 << 20;
// Counts go back to the caller as 32-bit integers, so products of rows and columns are formed in
// 64 bits and held against this limit before they are narrowed.
constexpr std::int64_t COUNT_LIMIT = std::numeric_limits<std::int32_t>::max();

Link& link_of(const std::int64_t* handle) {
  if (handle == nullptr || *handle == 0) fail("The database link was not started.");
  return *reinterpret_cast<Link*>(*handle);
}

std::string text_of(const char* s) { return s == nullptr ? std::string() : std::string(s); }

std::string row_text(std::int64_t row) { return std::to_string(row); }

// A number written as text: blanks around it allowed, nothing else.
bool parse_number(std::string_view text, double& value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars accepts a leading minus but no plus, so the plus is taken off here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text: for "12 kg" the conversion succeeds with 12 but stops at
  // the blank.
  return error == std::errc() && end == text.data() + text.size();
}

// Runs the read of the listed columns of every row, in the table's row
// order; take(statement, column number, column, row) receives each value.
template <class Take>
std::int32_t read_rows(Link& link, const char* table, const char* columns, Take&& take) {
  const std::vector<std::string> names = name_list(columns);
  if (names.empty()) fail("No column names were given.");
  Transaction transaction(link);
  const Table t = link.table(text_of(table));
  const std::vector<Column> cols = link.columns(t, names);
  std::string sql = "SELECT ";
  for (std::size_t j = 0; j < cols.size(); ++j) sql += (j > 0 ? ", " : "") + link.quoted(cols[j].name);
  sql += " FROM " + t.reference + t.read_order;
  Statement s = link.statement();
  s.execute_direct(sql);
  std::int64_t rows = 0;
  // Rows are numbered from 1 for the callback's messages. The limit is tested before a row's
  // values are taken: with 3 columns row 715827882 still passes (2147483646 values) and the next
  // one fails.
  while (s.fetch()) {
    ++rows;
    if (rows * static_cast<std::int64_t>(cols.size()) > COUNT_LIMIT) fail("The table '" + t.name + "' is too large.");
    for (std::size_t j = 0; j < cols.size(); ++j) take(s, static_cast<SQLUSMALLINT>(j + 1), cols[j], t, rows);
  }
  // The cursor is closed before the commit because ODBC drivers differ in what a commit does to an
  // open cursor.
  s.close_cursor();
  transaction.commit();
  return static_cast<std::int32_t>(rows);
}

[[noreturn]] void no_value(const Table& t, const Column& c, std::int64_t row) {
  fail("Row " + row_text(row) + " of table '" + t.name + "' holds no value in column '" + c.name + "'.");
}

// With 4 rows of 3 columns and a capacity of 10 this gives returned 10 and available 12, so the
// copied part may end in the middle of a row. A capacity of 0 or less returns nothing but still
// reports the full size.
ReadCounts counted(std::int32_t rows, std::size_t values, std::int32_t capacity) {
  ReadCounts r;
  r.rows = rows;
  r.available = static_cast<std::int32_t>(values);
  r.returned = capacity < r.available ? (capacity > 0 ? capacity : 0) : r.available;
  return r;
}

// How a write fills one parameter: bind(statement, parameter, row, column
// number, column) for row 0.. and column 0.. of the values.
template <class Bind>
WriteCounts write_rows(Link& link, const char* table, const std::vector<std::string>& names, std::int64_t count,
                       bool fill, Bind&& bind) {
  // Must come before the remainder and the division below, which would otherwise divide by zero.
  if (names.empty()) fail("No column names were given.");
  const std::int64_t width = static_cast<std::int64_t>(names.size());
  if (count < 0 || count % width != 0)
    fail("The " + std::to_string(count) + " values do not fill whole rows of " + std::to_string(width) + " columns.");
  // 12 values for 3 columns need 4 rows. A count of 0 needs none, yet with fill it still sets the
  // columns to NULL in the whole table.
  const std::int64_t needed = count / width;
  Transaction transaction(link);
  const Table t = link.table(text_of(table));
  const std::vector<Column> cols = link.columns(t, names);
  // Compared after the catalog look-up, so two spellings that resolve to the same column are
  // caught as well. An UPDATE must not set one column twice.
  for (std::size_t j = 0; j < cols.size(); ++j)
    for (std::size_t i = 0; i < j; ++i)
      if (cols[i].name == cols[j].name) fail("The column '" + cols[j].name + "' is named twice.");
  if (t.key.empty())
    fail("The table '" + t.name + "' has no primary key, so its rows have no fixed order and cannot be " +
         "written by position. Give the table a primary key.");
  // The key of every row, in the table's row order.
  std::vector<std::vector<std::string>> keys;
  {
    std::string sql = "SELECT ";
    // When row_id is set, the key's name goes into the statement as it stands, without identifier
    // quotes; the WHERE clause below must treat it the same way.
    for (std::size_t k = 0; k < t.key.size(); ++k)
      sql += (k > 0 ? ", " : "") + (t.row_id ? t.key[k].name : link.quoted(t.key[k].name));
    Statement s = link.statement();
    s.execute_direct(sql + " FROM " + t.reference + t.read_order);
    while (s.fetch()) {
      std::vector<std::string>& key = keys.emplace_back();
      for (std::size_t k = 0; k < t.key.size(); ++k) {
        // Key values are kept as texts and later bound with the key column's own type, size and
        // digits. keys[r] thus identifies row r of the read order, which is what ties a position
        // in the caller's values to a table row.
        std::optional<std::string> v = s.text(static_cast<SQLUSMALLINT>(k + 1));
        if (!v) no_value(t, t.key[k], static_cast<std::int64_t>(keys.size()));
        key.push_back(std::move(*v));
      }
    }
  }
  WriteCounts counts;
  const std::int64_t rows = static_cast<std::int64_t>(keys.size());
  if (rows * width > COUNT_LIMIT) fail("The table '" + t.name + "' is too large.");
  counts.rows_in_table = static_cast<std::int32_t>(rows);
  // For 15 values in 3 columns and a table of 2 rows, needed is 5 and written becomes 6: the
  // caller recognises the small table by written being below its count.
  if (rows < needed) {
    // Too small: nothing is written (the transaction is rolled back).
    counts.written = static_cast<std::int32_t>(rows * width);
    return counts;
  }
  std::string sql = "UPDATE " + t.reference + " SET ";
  for (std::size_t j = 0; j < cols.size(); ++j) sql += (j > 0 ? ", " : "") + link.quoted(cols[j].name) + " = ?";
  sql += " WHERE ";
  for (std::size_t k = 0; k < t.key.size(); ++k)
    sql += (k > 0 ? " AND " : "") + (t.row_id ? t.key[k].name : link.quoted(t.key[k].name)) + " = ?";
  Statement u = link.statement();
  u.prepare(sql);
  // In a table of 10 rows, 12 values for 3 columns update rows 1 to 4; with fill the loop runs on
  // and sets those columns to NULL in rows 5 to 10.
  const std::int64_t touched = fill ? rows : needed;
  for (std::int64_t r = 0; r < touched; ++r) {
    // The one prepared statement serves all rows, so the previous row's parameters are dropped
    // before new ones are bound.
    u.unbind();
    for (std::size_t j = 0; j < cols.size(); ++j) {
      const auto p = static_cast<SQLUSMALLINT>(j + 1);
      if (r < needed) bind(u, p, r, static_cast<std::int64_t>(j), cols[j]);
      else u.bind_null(p, cols[j].type, cols[j].size, cols[j].digits);
    }
    // Key parameters follow the value parameters in the order of the question marks: with 3
    // columns and a key of 2, they are numbers 4 and 5.
    for (std::size_t k = 0; k < t.key.size(); ++k)
      u.bind_text(static_cast<SQLUSMALLINT>(cols.size() + k + 1), keys[static_cast<std::size_t>(r)][k], t.key[k].type,
                  t.key[k].size, t.key[k].digits);
    u.execute();
    // A key must hit exactly one row. Failing here also undoes the rows already updated in this
    // call, since the commit is not reached.
    const SQLLEN n = u.rows_affected();
    if (n != 1)
      fail("Row " + row_text(r + 1) + " of table '" + t.name + "' could not be written: its key matched " +
           std::to_string(n) + " rows.");
  }
  transaction.commit();
  // Rows set to NULL by fill are not counted; only the caller's own values are.
  counts.written = static_cast<std::int32_t>(needed * width);
  return counts;
}

// Trailing blanks of a cell dropped.
std::string_view cell_text(const char* cells, std::int64_t k, std::int32_t width) {
  // The view points into the caller's buffer without copying, so it is valid only as long as that
  // buffer is.
  std::string_view v(cells + k * width, static_cast<std::size_t>(width));
  // A NUL inside the cell ends the text early, and the blanks before it are then dropped too. A
  // cell without a NUL is read to its full width.
  const std::size_t nul = v.find('\0');
  if (nul != std::string_view::npos) v = v.substr(0, nul);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

}  // namespace

// "ID", NUL, "NAME", NUL, NUL gives two names. A null or empty list gives an empty vector, which
// read_rows and write_rows refuse.
std::vector<std::string> name_list(const char* list) {
  std::vector<std::string> names;
  if (list == nullptr) return names;
  std::size_t used = 0;
  while (*list != '\0') {
    const std::size_t n = std::strlen(list);
    used += n + 1;
    if (used > NAME_LIST_LIMIT) fail("The list of column names is too long.");
    names.emplace_back(list, n);
    list += n + 1;
  }
  return names;
}

// Ownership passes to the handle, so end must be called to free the Link. A handle that is not 0
// is left alone, as overwriting it would leak the Link it refers to.
void start(std::int64_t* handle) {
  if (handle == nullptr || *handle != 0) return;
  *handle = reinterpret_cast<std::int64_t>(std::make_unique<Link>().release());
}

// Takes ownership back and destroys the Link on return. The handle is 0 by then, so a second call
// does nothing, but a copy of the old handle value must not be used any more.
void end(std::int64_t* handle) {
  if (handle == nullptr || *handle == 0) return;
  std::unique_ptr<Link> link(reinterpret_cast<Link*>(*handle));
  *handle = 0;
}

void connect(std::int64_t* handle, const char* source, const char* user, const char* password) {
  link_of(handle).connect(text_of(source), text_of(user), text_of(password));
}

// The whole table is collected before anything is copied, so a failure in a late row leaves the
// caller's buffer untouched.
ReadCounts get_numbers(std::int64_t* handle, double* values, std::int32_t capacity, const char* table,
                       const char* columns) {
  std::vector<double> all;
  const std::int32_t rows = read_rows(
      link_of(handle), table, columns,
      [&](Statement& s, SQLUSMALLINT c, const Column& col, const Table& t, std::int64_t row) {
        if (is_numeric_type(col.type)) {
          // A driver answers NULL also for a stored value that is no number.
          const std::optional<double> v = s.number(c);
          if (!v)
            fail("Row " + row_text(row) + " of table '" + t.name + "' holds no number in column '" + col.name + "'.");
          all.push_back(*v);
          return;
        }
        // Columns of other types are read as text and parsed, so a stored " +2.5 " yields 2.5.
        const std::optional<std::string> v = s.text(c);
        if (!v) no_value(t, col, row);
        double x = 0.0;
        if (!parse_number(*v, x))
          fail("The value '" + v->substr(0, 64) + "' in row " + row_text(row) + " of column '" + col.name +
               "' of table '" + t.name + "' is not a number.");
        all.push_back(x);
      });
  const ReadCounts r = counted(rows, all.size(), capacity);
  // With nothing to return the buffer is not touched, so a caller may ask for the size alone with
  // a capacity of 0.
  if (r.returned > 0) std::memcpy(values, all.data(), static_cast<std::size_t>(r.returned) * sizeof(double));
  return r;
}

ReadCounts get_texts(std::int64_t* handle, char* cells, std::int32_t capacity, std::int32_t width, const char* table,
                     const char* columns) {
  if (width < 1) fail("The width of the name cells is not positive.");
  std::vector<std::string> all;
  const std::int32_t rows = read_rows(
      link_of(handle), table, columns,
      [&](Statement& s, SQLUSMALLINT c, const Column& col, const Table& t, std::int64_t row) {
        std::optional<std::string> v = s.text(c);
        if (!v) no_value(t, col, row);
        while (!v->empty() && v->back() == ' ') v->pop_back();
        // Measured after the trailing blanks are gone: "AB" followed by blanks fits a width of 2.
        // The length counts bytes, not characters of a multi-byte encoding.
        if (v->size() > static_cast<std::size_t>(width))
          fail("The value '" + v->substr(0, 64) + "...' in row " + row_text(row) + " of column '" + col.name +
               "' of table '" + t.name + "' is longer than " + std::to_string(width) + " characters.");
        all.push_back(std::move(*v));
      });
  const ReadCounts r = counted(rows, all.size(), capacity);
  for (std::int32_t k = 0; k < r.returned; ++k) {
    char* cell = cells + static_cast<std::int64_t>(k) * width;
    const std::string& v = all[static_cast<std::size_t>(k)];
    // Blanks first, then the value over them: "AB" in a width of 4 ends with two blanks and no
    // NUL.
    std::memset(cell, ' ', static_cast<std::size_t>(width));
    std::memcpy(cell, v.data(), v.size());
  }
  return r;
}

WriteCounts put_numbers(std::int64_t* handle, const double* values, std::int32_t count, const char* table,
                        const char* columns, bool fill) {
  const std::vector<std::string> names = name_list(columns);
  const auto width = static_cast<std::int64_t>(names.size());
  return write_rows(link_of(handle), table, names, count, fill,
                    [&](Statement& u, SQLUSMALLINT p, std::int64_t r, std::int64_t j, const Column&) {
                      // Row and column count from 0 here: row 2, column 1 of 3 columns is element
                      // 7, the eighth value.
                      u.bind_number(p, values[r * width + j]);
                    });
}

WriteCounts put_texts(std::int64_t* handle, const char* cells, std::int32_t count, std::int32_t width,
                      const char* table, const char* columns, bool fill) {
  if (width < 1) fail("The width of the name cells is not positive.");
  const std::vector<std::string> names = name_list(columns);
  const auto n = static_cast<std::int64_t>(names.size());
  return write_rows(link_of(handle), table, names, count, fill,
                    [&](Statement& u, SQLUSMALLINT p, std::int64_t r, std::int64_t j, const Column& c) {
                      u.bind_text(p, cell_text(cells, r * n + j, width), c.type, c.size, c.digits);
                    });
}

std::int32_t put_mixed(std::int64_t* handle, const char* table, std::int32_t column_count, const char* columns,
                       std::int32_t cell_count, const std::int32_t* kinds, const void* const* cells, bool fill,
                       WriteCounts& counts) {
  const std::vector<std::string> names = name_list(columns);
  // Checked before the database is used, because the cell index below relies on the number of
  // names as the row width.
  if (static_cast<std::int64_t>(names.size()) != column_count)
    fail("The output names " + std::to_string(names.size()) + " columns for " + std::to_string(column_count) + ".");
  const auto n = static_cast<std::int64_t>(names.size());
  // counts is assigned only when write_rows returns; after a failure it keeps what the caller had
  // in it.
  counts = write_rows(link_of(handle), table, names, cell_count, fill,
                      [&](Statement& u, SQLUSMALLINT p, std::int64_t r, std::int64_t j, const Column& c) {
                        const std::int64_t k = r * n + j;
                        // Any kind other than 1 is taken as the address of a double, so kinds and
                        // cells must agree element by element.
                        if (kinds[k] == 1) u.bind_text(p, static_cast<const char*>(cells[k]), c.type, c.size, c.digits);
                        else u.bind_number(p, *static_cast<const double*>(cells[k]));
                      });
  return 1;
}

}  // namespace tvdb::api
