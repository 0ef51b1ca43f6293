// Direct SQL against the tests' data sources (tarvo_pg, tarvo_lite of the
// server fixture), for setting tables up and reading them back apart from
// the link.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvtest {

inline constexpr const char* PG_USER = "tarvo";
inline constexpr const char* PG_PASSWORD = "tarvo-pw-91ad";

class Sql {
 public:
  explicit Sql(std::string dsn) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    std::string user = PG_USER, password = PG_PASSWORD;
    const SQLRETURN rc = SQLConnect(dbc_, text(dsn), SQL_NTS, text(user), SQL_NTS, text(password), SQL_NTS);
    if (!SQL_SUCCEEDED(rc)) throw std::runtime_error("cannot connect to " + dsn);
  }
  ~Sql() {
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  Sql(const Sql&) = delete;
  Sql& operator=(const Sql&) = delete;

  // Runs each statement (separated by ';' at line ends).
  void run(const std::string& statements) {
    std::size_t from = 0;
    while (from < statements.size()) {
      std::size_t to = statements.find(";\n", from);
      if (to == std::string::npos) to = statements.size();
      const std::string one = statements.substr(from, to - from);
      from = to + 2;
      if (one.find_first_not_of(" \n") == std::string::npos) continue;
      SQLHSTMT s = nullptr;
      SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &s);
      std::string copy = one;
      const SQLRETURN rc = SQLExecDirect(s, text(copy), SQL_NTS);
      SQLFreeHandle(SQL_HANDLE_STMT, s);
      if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) throw std::runtime_error("statement failed: " + one);
    }
  }

  // The rows of a query, each as its values joined by '|' (NULL as "NULL").
  std::vector<std::string> rows(const std::string& query) {
    std::vector<std::string> out;
    SQLHSTMT s = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &s);
    std::string copy = query;
    if (!SQL_SUCCEEDED(SQLExecDirect(s, text(copy), SQL_NTS))) {
      SQLFreeHandle(SQL_HANDLE_STMT, s);
      throw std::runtime_error("query failed: " + query);
    }
    SQLSMALLINT n = 0;
    SQLNumResultCols(s, &n);
    while (SQL_SUCCEEDED(SQLFetch(s))) {
      std::string row;
      for (SQLSMALLINT c = 1; c <= n; ++c) {
        char buffer[256] = {};
        SQLLEN indicator = 0;
        SQLGetData(s, static_cast<SQLUSMALLINT>(c), SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        row += (c > 1 ? "|" : "") + (indicator == SQL_NULL_DATA ? std::string("NULL") : normal(buffer));
      }
      out.push_back(row);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    return out;
  }

 private:
  // A number as %.15g (SQLite writes 3.0 where PostgreSQL writes 3), any
  // other text as it is.
  static std::string normal(const char* text) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (*text == '\0' || *end != '\0') return text;
    char out[64];
    std::snprintf(out, sizeof out, "%.15g", v);
    return out;
  }
  static SQLCHAR* text(std::string& s) { return reinterpret_cast<SQLCHAR*>(s.data()); }
  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
};

}  // namespace tvtest
