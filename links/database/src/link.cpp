/*
 * Opens and closes the ODBC connection and turns the names a caller gives into tables and columns
 * of the data source. A connection must be open before a table is resolved; connecting also learns
 * the identifier quote and the kind of database, which later decide how names are quoted and rows
 * are ordered. Resolving a table runs catalog queries, then an empty select for its columns, then
 * the primary key, and last the row order, each step using the one before. Autocommit is off, so
 * work lasts only if it is committed, and disconnecting rolls back the rest.
 */
#include "link.h"

#include <algorithm>
#include <array>

#include "failure.h"

namespace tvdb {
namespace {

// The ODBC functions take non-const text although they only read it here. The pointer is good only
// while s lives unchanged, so callers pass named strings and not temporaries.
SQLCHAR* sql_text(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }

// Folds the letters A to Z only, independent of locale; bytes of accented letters must be equal as
// they stand.
bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

// The one name of `names` that `wanted` means: the exact one, else the only
// one equal without regard to case. -1 when there is none, -2 when several.
template <class Name>
int match_name(std::string_view wanted, const std::vector<Name>& names) {
  // With the names Cost and COST, the wanted COST gives index 1 as the one exact match, while cost
  // matches none exactly and two by folding, which gives -2.
  int exact = -1, folded = -1, exact_count = 0, folded_count = 0;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& n = names[k].name;
    if (n == wanted) {
      exact = static_cast<int>(k);
      ++exact_count;
    } else if (same_folded(n, wanted)) {
      folded = static_cast<int>(k);
      ++folded_count;
    }
  }
  if (exact_count == 1) return exact;
  // Several exact matches occur when the same table name exists in more than one schema.
  if (exact_count > 1) return -2;
  if (folded_count == 1) return folded;
  return folded_count > 1 ? -2 : -1;
}

// A refused request gives an empty string, so callers treat an unknown property like an absent
// one.
std::string info_text(SQLHANDLE connection, SQLUSMALLINT what) {
  std::array<char, 256> text{};
  SQLSMALLINT length = 0;
  if (!succeeded(SQLGetInfo(connection, what, text.data(), static_cast<SQLSMALLINT>(text.size()), &length)))
    return std::string();
  return std::string(text.data());
}

void wipe(std::string& s) noexcept {
  // Clearing alone would only reset the length and leave the characters in the buffer, so they are
  // overwritten first.
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

}  // namespace

// The ODBC version has to be declared on the environment before a connection handle can be
// allocated from it, which is why it is done on construction.
Link::Link() : environment_(SQL_HANDLE_ENV, SQL_NULL_HANDLE) {
  if (!succeeded(SQLSetEnvAttr(environment_.get(), SQL_ATTR_ODBC_VERSION,
                               reinterpret_cast<SQLPOINTER>(static_cast<std::intptr_t>(SQL_OV_ODBC3)), 0)))
    fail("The ODBC driver manager does not speak ODBC 3.");
}

Link::~Link() { disconnect(); }

void Link::connect(std::string_view source, std::string_view user, std::string_view password) {
  // All three texts must match; a changed password alone ends the old connection and makes a new
  // one.
  if (connection_ && source == source_ && user == user_ && password == password_) return;
  disconnect();
  // Copies give the NUL terminator that SQL_NTS relies on and a string_view does not promise.
  std::string s(source), u(user), p(password);
  if (s.empty()) fail("No data source was named.");
  auto c = std::make_unique<Handle>(SQL_HANDLE_DBC, environment_.get());
  const SQLRETURN rc = SQLConnect(c->get(), sql_text(s), SQL_NTS, sql_text(u), SQL_NTS, sql_text(p), SQL_NTS);
  if (!succeeded(rc)) {
    std::string text = "Could not connect to the data source '" + s + "'";
    const std::string detail = diagnostics(*c);
    if (!detail.empty()) text += ": " + detail;
    // The local copy is emptied before the throw, so the masking takes the password from the
    // parameter instead.
    wipe(p);
    fail(masked(text, std::string(password)));
  }
  // Every call of the link is one transaction of its own.
  if (!succeeded(SQLSetConnectAttr(c->get(), SQL_ATTR_AUTOCOMMIT,
                                   reinterpret_cast<SQLPOINTER>(static_cast<std::intptr_t>(SQL_AUTOCOMMIT_OFF)), 0))) {
    // A connection handle cannot be freed while it is connected, so it is disconnected before c
    // goes out of scope.
    SQLDisconnect(c->get());
    wipe(p);
    fail("The data source '" + s + "' cannot group writes into transactions.");
  }
  quote_ = info_text(c->get(), SQL_IDENTIFIER_QUOTE_CHAR);
  const std::string dbms = info_text(c->get(), SQL_DBMS_NAME);
  dbms_ = same_folded(dbms, "SQLite") ? Dbms::Sqlite : same_folded(dbms, "PostgreSQL") ? Dbms::Postgres : Dbms::Other;
  // The link takes the connection over only here; a connect that failed earlier leaves it with
  // none, as disconnect has already dropped the old one.
  connection_ = std::move(c);
  source_ = std::move(s);
  user_ = std::move(u);
  password_ = std::move(p);
}

void Link::disconnect() noexcept {
  if (connection_) {
    // Drivers refuse to disconnect while a transaction is open, so the rollback has to come first.
    SQLEndTran(SQL_HANDLE_DBC, connection_->get(), SQL_ROLLBACK);
    SQLDisconnect(connection_->get());
    connection_.reset();
  }
  source_.clear();
  user_.clear();
  wipe(password_);
}

void Link::require_connection() const {
  if (!connection_) fail("The database link has no open data source.");
}

// The statement keeps a reference to password_ and a handle of this connection, so it must be gone
// before the link disconnects or is destroyed.
Statement Link::statement() {
  require_connection();
  return Statement(connection_->get(), password_);
}

void Link::commit() {
  require_connection();
  check(SQLEndTran(SQL_HANDLE_DBC, connection_->get(), SQL_COMMIT), *connection_,
        "The data source did not commit the transaction", password_);
}

void Link::rollback() noexcept {
  if (connection_) SQLEndTran(SQL_HANDLE_DBC, connection_->get(), SQL_ROLLBACK);
}

std::string Link::quoted(std::string_view name) const {
  // A single blank is how ODBC says that identifiers cannot be quoted. Names then pass only if
  // they need no quoting: a_1 does, 1a and my col do not.
  if (quote_.empty() || quote_ == " ") {
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }) && !(name[0] >= '0' && name[0] <= '9');
    if (!plain) fail("The data source cannot quote the name '" + std::string(name) + "'.");
    return std::string(name);
  }
  std::string out = quote_;
  for (char c : name) {
    out.push_back(c);
    // Doubles a quote inside the name so it cannot end the identifier early: with the quote ", the
    // name a"b becomes "a""b".
    if (quote_.size() == 1 && c == quote_[0]) out.push_back(c);
  }
  return out + quote_;
}

Table Link::table(std::string_view name) {
  require_connection();
  if (name.empty()) fail("No table name was given.");
  struct Found {
    std::string schema, name;
  };
  std::vector<Found> found;
  {
    // The inner block frees this statement before the next one is opened on the connection.
    Statement s = statement();
    static const std::string kinds = "TABLE,VIEW";
    s.check(SQLTables(s.get(), nullptr, 0, nullptr, 0, nullptr, 0, sql_text(kinds), SQL_NTS),
            "The data source did not list its tables");
    while (s.fetch()) {
      const std::optional<std::string> schema = s.text(2), table = s.text(3);
      // The name is compared here and not passed to SQLTables, which would take _ and % in it as
      // wildcards. Everything kept already matches without case, so match_name only has to choose
      // among these.
      if (table && same_folded(*table, name)) found.push_back({schema.value_or(std::string()), *table});
    }
  }
  const std::string wanted(name);
  const int k = match_name(wanted, found);
  if (k == -1) fail("The data source has no table named '" + wanted + "'.");
  if (k == -2) fail("The name '" + wanted + "' fits several tables of the data source; give the table's exact name.");
  Table t;
  t.name = found[static_cast<std::size_t>(k)].name;
  const std::string& schema = found[static_cast<std::size_t>(k)].schema;
  t.reference = (schema.empty() ? std::string() : quoted(schema) + ".") + quoted(t.name);
  {
    Statement d = statement();
    // The condition is false for every row, so the result describes the columns without reading
    // data.
    d.execute_direct("SELECT * FROM " + t.reference + " WHERE 1 = 0");
    const SQLSMALLINT n = d.column_count();
    for (SQLSMALLINT c = 1; c <= n; ++c) {
      const Statement::ColumnInfo info = d.describe(static_cast<SQLUSMALLINT>(c));
      t.columns.push_back({info.name, info.type, info.size, info.digits});
    }
  }
  // The key needs t.columns for its types, and order_rows needs the key, so this order matters.
  t.key = primary_key(t, schema);
  order_rows(t);
  return t;
}

std::vector<Column> Link::primary_key(const Table& t, const std::string& schema) {
  Statement s = statement();
  const std::string table = t.name;
  s.check(SQLPrimaryKeys(s.get(), nullptr, 0, schema.empty() ? nullptr : sql_text(schema), schema.empty() ? 0 : SQL_NTS,
                         sql_text(table), SQL_NTS),
          "The data source did not name the primary key of '" + t.name + "'");
  std::vector<std::pair<int, std::string>> parts;
  while (s.fetch()) {
    const std::optional<std::string> column = s.text(4), sequence = s.text(5);
    if (!column) continue;
    parts.emplace_back(sequence ? std::atoi(sequence->c_str()) : 0, *column);
  }
  // Puts a composite key into its declared column order; parts with equal numbers stay as the
  // driver returned them.
  std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Column> key;
  for (const auto& [sequence, column] : parts) {
    const auto c = std::find_if(t.columns.begin(), t.columns.end(), [&](const Column& x) { return x.name == column; });
    // A key column missing from the table's list still counts, as text of size 0, for which
    // bind_text takes the value's own length.
    key.push_back(c != t.columns.end() ? *c : Column{column, SQL_VARCHAR, 0, 0});
  }
  return key;
}

// A primary key comes first; without one the order depends on the database and may stay empty. For
// the key columns a and b with the quote ", the clause is ORDER BY "a", "b".
void Link::order_rows(Table& t) {
  if (!t.key.empty()) {
    t.read_order = " ORDER BY ";
    for (std::size_t k = 0; k < t.key.size(); ++k) t.read_order += (k > 0 ? ", " : "") + quoted(t.key[k].name);
    return;
  }
  if (dbms_ == Dbms::Sqlite) {
    // The row id, under the first of its names that no column takes.
    for (const char* alias : {"rowid", "_rowid_", "oid"}) {
      const bool taken = std::any_of(t.columns.begin(), t.columns.end(),
                                     [&](const Column& c) { return same_folded(c.name, alias); });
      // A real column of that name hides the row id, so the next alias is tried; if all three are
      // taken, the table keeps no key and no order.
      if (taken) continue;
      t.key.push_back({alias, SQL_BIGINT, 19, 0});
      t.row_id = true;
      t.read_order = std::string(" ORDER BY ") + alias;
      return;
    }
  }
  // PostgreSQL reads a table without a key in the order it stores the rows.
  if (dbms_ == Dbms::Postgres) t.read_order = " ORDER BY ctid";
}

// The result follows the order of names, and a name listed twice gives its column twice.
std::vector<Column> Link::columns(const Table& t, const std::vector<std::string>& names) const {
  std::vector<Column> out;
  for (const std::string& n : names) {
    if (n.empty()) fail("A column name of table '" + t.name + "' is empty.");
    const int k = match_name(n, t.columns);
    if (k == -1) fail("The table '" + t.name + "' has no column named '" + n + "'.");
    if (k == -2)
      fail("The name '" + n + "' fits several columns of table '" + t.name + "'; give the column's exact name.");
    out.push_back(t.columns[static_cast<std::size_t>(k)]);
  }
  return out;
}

}  // namespace tvdb
