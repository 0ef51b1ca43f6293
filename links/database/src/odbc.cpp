/*
 * Wraps ODBC handles and statements so that driver errors become exceptions with readable, masked
 * text. A statement is prepared, its parameters are bound, it is executed and its rows are
 * fetched; nearly every return code goes through check, which gathers the driver's diagnostics
 * before it throws. Bound values live in the statement itself, because the driver keeps their
 * addresses and reads them only at execution.
 */
#include "odbc.h"

#include <array>

#include "failure.h"

namespace tvdb {

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
  if (!succeeded(SQLAllocHandle(type, parent, &handle_))) {
    // The destructor does not run when a constructor throws, so nothing is freed after this
    // failure.
    handle_ = SQL_NULL_HANDLE;
    fail(type == SQL_HANDLE_ENV ? "The ODBC driver manager could not be started."
                                : "The ODBC driver manager could not allocate a handle.");
  }
}

Handle::~Handle() {
  if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
}

// Must run before another ODBC call on the same handle, since each such call discards the records
// of the one before.
std::string diagnostics(const Handle& h) {
  std::string out;
  for (SQLSMALLINT record = 1;; ++record) {
    std::array<SQLCHAR, 6> state{};
    std::array<SQLCHAR, 1024> text{};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Records count from 1, and asking past the last one fails, which ends the loop. Text beyond
    // 1023 bytes is cut.
    const SQLRETURN rc = SQLGetDiagRec(h.type(), h.get(), record, state.data(), &native, text.data(),
                                       static_cast<SQLSMALLINT>(text.size()), &length);
    if (!succeeded(rc)) break;
    std::string line(reinterpret_cast<const char*>(text.data()));
    for (char& c : line)
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) continue;
    if (!out.empty()) out += "; ";
    out += line;
  }
  return out;
}

std::string masked(std::string text, const std::string& secret) {
  // An empty text would be found at every position and fill the message with masks.
  if (secret.empty()) return text;
  // The search goes on after the four asterisks just written; otherwise a secret such as * would
  // be found in its own mask forever.
  for (std::size_t p = text.find(secret); p != std::string::npos; p = text.find(secret, p + 4))
    text.replace(p, secret.size(), "****");
  return text;
}

void check(SQLRETURN rc, const Handle& h, std::string_view what, const std::string& secret) {
  if (succeeded(rc)) return;
  std::string text(what);
  const std::string detail = diagnostics(h);
  if (!detail.empty()) text += ": " + detail;
  fail(masked(text, secret));
}

bool is_numeric_type(SQLSMALLINT type) {
  switch (type) {
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT: return true;
    default: return false;
  }
}

Statement::Statement(SQLHANDLE connection, const std::string& secret)
    : handle_(SQL_HANDLE_STMT, connection), secret_(secret) {}

void Statement::check(SQLRETURN rc, std::string_view what) const { tvdb::check(rc, handle_, what, secret_); }

void Statement::execute_direct(const std::string& sql) {
  const SQLRETURN rc = SQLExecDirect(get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
  // ODBC 3 reports an update or delete that touched no row as SQL_NO_DATA, which counts as success
  // here.
  if (rc != SQL_NO_DATA) check(rc, "The data source refused a statement");
}

void Statement::prepare(const std::string& sql) {
  check(SQLPrepare(get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS),
        "The data source refused a statement");
}

void Statement::execute() {
  const SQLRETURN rc = SQLExecute(get());
  if (rc != SQL_NO_DATA) check(rc, "The data source refused a statement");
}

bool Statement::fetch() {
  const SQLRETURN rc = SQLFetch(get());
  if (rc == SQL_NO_DATA) return false;
  check(rc, "Reading a row failed");
  return true;
}

// Keeps the prepared statement and its bindings, and does no harm when no cursor is open, unlike
// SQLCloseCursor.
void Statement::close_cursor() { SQLFreeStmt(get(), SQL_CLOSE); }

SQLLEN Statement::rows_affected() {
  SQLLEN n = 0;
  check(SQLRowCount(get(), &n), "The data source did not count the rows written");
  return n;
}

SQLSMALLINT Statement::column_count() {
  SQLSMALLINT n = 0;
  check(SQLNumResultCols(get(), &n), "The data source did not describe a table");
  return n;
}

Statement::ColumnInfo Statement::describe(SQLUSMALLINT c) {
  std::array<SQLCHAR, 512> name{};
  SQLSMALLINT length = 0, nullable = 0;
  ColumnInfo info;
  check(SQLDescribeCol(get(), c, name.data(), static_cast<SQLSMALLINT>(name.size()), &length, &info.type, &info.size,
                       &info.digits, &nullable),
        "The data source did not describe a column");
  info.name = reinterpret_cast<const char*>(name.data());
  return info;
}

// Reads a value of any length in pieces, as each SQLGetData call continues where the last one
// stopped. The indicator gives the bytes left before the call: for 1200 bytes it reads 1200, 689
// and 178, so 511, 511 and 178 are appended.
std::optional<std::string> Statement::text(SQLUSMALLINT c) {
  std::string out;
  std::array<char, 512> chunk{};
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(get(), c, SQL_C_CHAR, chunk.data(), static_cast<SQLLEN>(chunk.size()), &indicator);
    if (rc == SQL_NO_DATA) break;
    check(rc, "Reading a value failed");
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    // One byte of each piece is the NUL that the driver adds.
    const std::size_t room = chunk.size() - 1;
    const bool more = indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > room;
    out.append(chunk.data(), more ? room : static_cast<std::size_t>(indicator));
    if (!more) break;
  }
  return out;
}

std::optional<double> Statement::number(SQLUSMALLINT c) {
  double value = 0.0;
  SQLLEN indicator = 0;
  // The driver does the conversion, so a text that is no number fails here.
  check(SQLGetData(get(), c, SQL_C_DOUBLE, &value, 0, &indicator), "Reading a value failed");
  if (indicator == SQL_NULL_DATA) return std::nullopt;
  return value;
}

// A deque does not move its elements when it grows at the end, so addresses already given to the
// driver stay valid.
Statement::Parameter& Statement::parameter() { return parameters_.emplace_back(); }

void Statement::bind_text(SQLUSMALLINT p, std::string_view value, SQLSMALLINT sql_type, SQLULEN size, SQLSMALLINT digits) {
  Parameter& b = parameter();
  b.text.assign(value);
  b.indicator = static_cast<SQLLEN>(b.text.size());
  // An unknown size falls back to the text's length, and to 1 for an empty text, because drivers
  // may reject a size of 0: abc gives 3.
  const SQLULEN column_size = size > 0 ? size : static_cast<SQLULEN>(b.text.size() > 0 ? b.text.size() : 1);
  check(SQLBindParameter(get(), p, SQL_PARAM_INPUT, SQL_C_CHAR, sql_type, column_size, digits, b.text.data(),
                         static_cast<SQLLEN>(b.text.size()), &b.indicator),
        "The data source refused a value");
}

void Statement::bind_number(SQLUSMALLINT p, double value) {
  Parameter& b = parameter();
  b.number = value;
  b.indicator = 0;
  check(SQLBindParameter(get(), p, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &b.number, 0, &b.indicator),
        "The data source refused a value");
}

void Statement::bind_null(SQLUSMALLINT p, SQLSMALLINT sql_type, SQLULEN size, SQLSMALLINT digits) {
  Parameter& b = parameter();
  // This indicator alone makes the value NULL; the empty text buffer is not read.
  b.indicator = SQL_NULL_DATA;
  check(SQLBindParameter(get(), p, SQL_PARAM_INPUT, SQL_C_CHAR, sql_type, size > 0 ? size : 1, digits, b.text.data(), 0,
                         &b.indicator),
        "The data source refused a value");
}

void Statement::unbind() {
  // The driver lets go of the addresses before the values behind them are destroyed.
  SQLFreeStmt(get(), SQL_RESET_PARAMS);
  parameters_.clear();
}

}  // namespace tvdb
