// One link handle: the driver manager's environment, at most one open
// connection, and what the link knows of that connection's data source
// (its identifier quote, whether it is SQLite or PostgreSQL).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "odbc.h"

namespace tvdb {

// A column as the table defines it.
struct Column {
  std::string name;
  SQLSMALLINT type = SQL_VARCHAR;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
};

// A table resolved against the catalog.
struct Table {
  std::string name;             // as the catalog spells it
  std::string reference;        // quoted (with its schema): what statements name
  std::vector<Column> columns;  // every column, in table order
  std::vector<Column> key;      // the columns that order its rows; empty: none
  bool row_id = false;          // the key is SQLite's row id
  std::string read_order;       // " ORDER BY ...", or "" when the rows have no order
};

enum class Dbms { Other, Sqlite, Postgres };

class Link {
 public:
  Link();
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Connects; a connection to the same source with the same credentials is
  // kept, any other ended first.
  void connect(std::string_view source, std::string_view user, std::string_view password);
  void disconnect() noexcept;

  // The table a model names, and its listed columns (exact names, else the
  // one match without case).
  Table table(std::string_view name);
  std::vector<Column> columns(const Table& t, const std::vector<std::string>& names) const;
  // A name quoted as an identifier.
  std::string quoted(std::string_view name) const;

  Statement statement();
  void commit();
  void rollback() noexcept;
  const std::string& secret() const { return password_; }

 private:
  void require_connection() const;
  void order_rows(Table& t);
  std::vector<Column> primary_key(const Table& t, const std::string& schema);

  Handle environment_;
  std::unique_ptr<Handle> connection_;
  std::string source_, user_, password_;
  std::string quote_;
  Dbms dbms_ = Dbms::Other;
};

// Ends the transaction of one link call: rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(Link& link) : link_(link) {}
  ~Transaction() {
    if (!done_) link_.rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    link_.commit();
    done_ = true;
  }

 private:
  Link& link_;
  bool done_ = false;
};

}  // namespace tvdb
