// The one place that speaks unixODBC: handles that free themselves, the
// driver's diagnostics as text, and statements with their columns and bound
// parameters.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace tvdb {

// An ODBC handle of one type, freed when it goes.
class Handle {
 public:
  Handle(SQLSMALLINT type, SQLHANDLE parent);
  ~Handle();
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  SQLHANDLE get() const { return handle_; }
  SQLSMALLINT type() const { return type_; }

 private:
  SQLSMALLINT type_;
  SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The diagnostic records of a handle as one line ("" when there are none).
std::string diagnostics(const Handle& h);

// True for SQL_SUCCESS and SQL_SUCCESS_WITH_INFO.
inline bool succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The text with every occurrence of the secret (the password) masked, so
// that no driver text the engine shows can hold it.
std::string masked(std::string text, const std::string& secret);

// Fails (tvdb::Failure) with `what`, then the diagnostics of h, masked,
// unless rc is a success.
void check(SQLRETURN rc, const Handle& h, std::string_view what, const std::string& secret);

// A statement of a connection. Its failures mask the connection's secret.
class Statement {
 public:
  Statement(SQLHANDLE connection, const std::string& secret);

  SQLHANDLE get() const { return handle_.get(); }

  // Fails (tvdb::Failure) with `what` and the driver's diagnostics unless rc
  // is a success.
  void check(SQLRETURN rc, std::string_view what) const;

  void execute_direct(const std::string& sql);
  void prepare(const std::string& sql);
  void execute();
  // The next row; false after the last.
  bool fetch();
  // Ends the open cursor so the statement can run again.
  void close_cursor();
  SQLLEN rows_affected();

  // The number of result columns and the name and SQL type of column c
  // (1-based).
  SQLSMALLINT column_count();
  struct ColumnInfo {
    std::string name;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
  };
  ColumnInfo describe(SQLUSMALLINT c);

  // Column c of the current row: empty when it is NULL.
  std::optional<std::string> text(SQLUSMALLINT c);
  std::optional<double> number(SQLUSMALLINT c);

  // Parameter p (1-based) for the next execution, of the SQL type of the
  // column it goes into; the value is copied and kept until unbind().
  void bind_text(SQLUSMALLINT p, std::string_view value, SQLSMALLINT sql_type, SQLULEN size, SQLSMALLINT digits);
  void bind_number(SQLUSMALLINT p, double value);
  void bind_null(SQLUSMALLINT p, SQLSMALLINT sql_type, SQLULEN size, SQLSMALLINT digits);
  void unbind();

 private:
  struct Parameter {
    std::string text;
    double number = 0.0;
    SQLLEN indicator = 0;
  };
  Parameter& parameter();

  Handle handle_;
  const std::string& secret_;
  std::deque<Parameter> parameters_;  // stable addresses for the driver
};

// SQL types whose values the link reads as numbers.
bool is_numeric_type(SQLSMALLINT type);

}  // namespace tvdb
