// The database link through its C interface, against SQLite and a private
// PostgreSQL server (the fixture of pg_server.sh): connection and
// credentials, reads and writes in key order, names resolved against the
// catalog, whole-or-nothing writes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "database/sql_helper.h"
#include "tarvdb.h"

namespace {

using tvtest::PG_PASSWORD;
using tvtest::PG_USER;
using tvtest::Sql;

// Capacity in characters handed to the link with each message buffer; a buffer declared smaller
// than this could be written past its end.
constexpr int MESSAGE = 800;

// One link handle connected to a data source; ends the link when it goes.
class Link {
 public:
  // The member initializer sets handle to 0 before ODBCINIT gets its address. A Link exists first
  // and gets its data source later through connect, so tests can also try a link with none open.
  Link() { ODBCINIT(&handle); }
  ~Link() { ODBCEND(&handle); }
  // The destructor ends the link behind handle, so a copy would end the same link a second time.
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // ODBCDSRC's status; the message in `message`.
  int connect(const std::string& dsn, const std::string& user, const std::string& password) {
    // Starts at -1, so a call that left the status unset could not pass for the 0 of success.
    int32_t status = -1;
    blank();
    ODBCDSRC(&handle, dsn.c_str(), 1, user.c_str(), 1, password.c_str(), 1, &status, buffer.data(), MESSAGE);
    return status;
  }

  // Counts are in cells except rows, which counts table rows: two columns of a three-row table
  // give available 6 and rows 3. returned stays below available when the capacity is too small.
  struct Read {
    int status = 0;
    int returned = 0, available = 0, rows = 0;
    std::vector<double> values;
    std::vector<std::string> texts;
  };
  // The table and column texts go in as addresses of pointers, while the write calls take the
  // characters directly. columns must be a list built by the columns() helper, with its closing
  // empty name.
  Read numbers(const std::string& table, const std::string& columns, int capacity = 100) {
    Read r;
    r.values.assign(static_cast<std::size_t>(capacity), -1.0);
    const char* t = table.c_str();
    const char* c = columns.c_str();
    int32_t status = 0, returned = 0, available = 0, rows = 0, cap = capacity;
    blank();
    ODBCGETD(&handle, r.values.data(), &cap, &t, &c, &returned, &available, &rows, "", 1, "", 1, &status, buffer.data(),
             MESSAGE);
    r.status = status, r.returned = returned, r.available = available, r.rows = rows;
    // Cuts the vector to the cells delivered, so tests can compare it whole. The max matters
    // because a negative count cast to size_t would ask for an enormous vector.
    r.values.resize(static_cast<std::size_t>(std::max(returned, 0)));
    return r;
  }
  Read texts(const std::string& table, const std::string& columns, int capacity = 100) {
    Read r;
    // Filled with '#' rather than blanks, so a cell counted as returned but never written shows up
    // in the comparison instead of being trimmed to an empty text.
    std::vector<char> cells(static_cast<std::size_t>(capacity) * 64, '#');
    const char* t = table.c_str();
    const char* c = columns.c_str();
    int32_t status = 0, returned = 0, available = 0, rows = 0, cap = capacity, width = 64;
    blank();
    ODBCGETS(&handle, cells.data(), &cap, &width, &t, &c, &returned, &available, &rows, "", 1, "", 1, &status,
             buffer.data(), MESSAGE);
    r.status = status, r.returned = returned, r.available = available, r.rows = rows;
    for (int k = 0; k < returned; ++k) {
      // Cells are 64 characters wide, blank-padded and without a NUL, so cell k is cut out by
      // position: cell 2 begins at character 128.
      std::string cell(cells.data() + k * 64, 64);
      // For an all-blank cell find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
      // cell is erased and an empty text remains.
      cell.erase(cell.find_last_not_of(' ') + 1);
      r.texts.push_back(cell);
    }
    return r;
  }

  // Status 0 alone does not prove that anything was stored. For a table too small the status is
  // still 0 and written holds the number of values the table has room for, so callers compare it
  // with the count they sent.
  struct Write {
    int status = 0;
    int rows_in_table = 0, written = 0;
  };
  // The count sent is the number of values, not of rows: four values for two columns cover two
  // rows. A fill of 1 also empties the given columns in the rows after the values.
  Write put_numbers(const std::string& table, const std::string& columns, const std::vector<double>& values,
                    int fill = 0) {
    Write w;
    int32_t count = static_cast<int32_t>(values.size()), status = 0, rows = 0, written = 0;
    blank();
    ODBCPUTD(&handle, values.data(), &count, table.c_str(), 1, columns.c_str(), &rows, &written, "", 1, "", 1, &fill,
             &status, buffer.data(), MESSAGE);
    w.status = status, w.rows_in_table = rows, w.written = written;
    return w;
  }
  Write put_texts(const std::string& table, const std::string& columns, const std::vector<std::string>& names) {
    Write w;
    std::vector<char> cells(names.size() * 64, ' ');
    // string::copy adds no NUL and stops at 64 characters, so shorter names keep the blanks laid
    // down before and longer ones are cut without notice.
    for (std::size_t k = 0; k < names.size(); ++k) names[k].copy(cells.data() + k * 64, 64);
    int32_t count = static_cast<int32_t>(names.size()), width = 64, status = 0, rows = 0, written = 0, fill = 0;
    blank();
    ODBCPUTS(&handle, cells.data(), &count, &width, table.c_str(), 1, columns.c_str(), &rows, &written, "", 1, "", 1,
             &fill, &status, buffer.data(), MESSAGE);
    w.status = status, w.rows_in_table = rows, w.written = written;
    return w;
  }

  // Gives the text of the latest call made through this object's methods, so it must be read
  // before the next one. Trailing blanks are dropped, and an all-blank buffer gives an empty
  // string.
  std::string message() const {
    std::string m(buffer.data(), MESSAGE);
    m.erase(m.find_last_not_of(' ') + 1);
    return m;
  }

  // Public because the mixed-cell test passes it to ODBCPUT directly.
  int64_t handle = 0;

 private:
  // Each method that calls the link runs this first; otherwise the end of an earlier, longer
  // message could remain behind a shorter one.
  void blank() { buffer.fill(' '); }
  std::array<char, MESSAGE> buffer{};
};

// A column-name list: names joined by NUL, an empty name last.
std::string columns(std::initializer_list<const char*> names) {
  std::string out;
  // The NUL is added as a char, since a string literal would end at it. {"x", "id"} becomes x,
  // NUL, i, d, NUL, and the return adds the NUL of the empty last name.
  for (const char* n : names) out += std::string(n) + '\0';
  return out + '\0';
}

// postgres selects the expectations that differ between the two databases; dsn is used both for
// the helper's connection and for the link under test.
struct Source {
  const char* dsn;
  bool postgres;
};
// googletest finds this by argument-dependent lookup and prints the source's name in reports
// instead of the raw bytes of the struct.
void PrintTo(const Source& s, std::ostream* out) { *out << s.dsn; }

class LinkTest : public ::testing::TestWithParam<Source> {
 protected:
  // sql prepares and inspects the tables while link is the object under test, so results are not
  // checked through the code that made them. A failed assertion here keeps the test body from
  // running.
  void SetUp() override {
    sql = std::make_unique<Sql>(GetParam().dsn);
    ASSERT_EQ(link.connect(GetParam().dsn, PG_USER, PG_PASSWORD), 0) << link.message();
  }
  // A fresh table of the test's own.
  void table(const std::string& name, const std::string& definition, const std::string& rows = "") {
    // The name is pasted in as SQL, so one with capitals to keep or quotes inside must arrive
    // already quoted. rows holds complete INSERT statements.
    sql->run("DROP TABLE IF EXISTS " + name + ";\nCREATE TABLE " + name + " " + definition + ";\n" + rows);
  }
  std::vector<std::string> contents(const std::string& query) { return sql->rows(query); }

  std::unique_ptr<Sql> sql;
  Link link;
};

// Rows come in key order, row by row, whatever order they were stored in;
// a capacity too small is answered with the count available.
TEST_P(LinkTest, ReadsRowsInKeyOrder) {
  table("lt_read", "(id INTEGER PRIMARY KEY, x DOUBLE PRECISION, name VARCHAR(20))",
        "INSERT INTO lt_read VALUES (3, 30.5, 'C');\nINSERT INTO lt_read VALUES (1, 10.25, 'A');\n"
        "INSERT INTO lt_read VALUES (2, -20, 'B');\n");
  // The cells of a row follow the order of the requested list, not that of the table: x comes
  // before id, giving 10.25, 1 for the first row.
  Link::Read r = link.numbers("lt_read", columns({"x", "id"}));
  ASSERT_EQ(r.status, 0) << link.message();
  EXPECT_EQ(r.rows, 3);
  EXPECT_EQ(r.available, 6);
  EXPECT_EQ(r.values, (std::vector<double>{10.25, 1, -20, 2, 30.5, 3}));
  r = link.numbers("lt_read", columns({"x", "id"}), 4);
  EXPECT_EQ(r.returned, 4);
  EXPECT_EQ(r.available, 6);
  r = link.texts("lt_read", columns({"name", "id"}));
  ASSERT_EQ(r.status, 0) << link.message();
  EXPECT_EQ(r.texts, (std::vector<std::string>{"A", "1", "B", "2", "C", "3"}));
}

// Values that are missing, no number or too long are refused by name.
TEST_P(LinkTest, RefusesValuesThatDoNotFit) {
  // One table serves three refusals: row 2 has no x, 'seven' in row 1 is no number, and the 70
  // characters in row 2 exceed the 64-character cells that texts() asks for.
  table("lt_bad", "(id INTEGER PRIMARY KEY, x DOUBLE PRECISION, t VARCHAR(100))",
        "INSERT INTO lt_bad VALUES (1, 1, 'seven');\nINSERT INTO lt_bad VALUES (2, NULL, '" + std::string(70, 'm') +
            "');\n");
  EXPECT_EQ(link.numbers("lt_bad", columns({"x"})).status, 1);
  EXPECT_EQ(link.message(), "Row 2 of table 'lt_bad' holds no number in column 'x'.");
  EXPECT_EQ(link.numbers("lt_bad", columns({"t"})).status, 1);
  EXPECT_EQ(link.message(), "The value 'seven' in row 1 of column 't' of table 'lt_bad' is not a number.");
  EXPECT_EQ(link.texts("lt_bad", columns({"t"})).status, 1);
  EXPECT_NE(link.message().find("is longer than 64 characters"), std::string::npos) << link.message();
}

// Names resolve against the catalog: the exact name, else the one name equal
// without case; names are quoted, so quotes and SQL in a name are only
// characters of a name that no table has.
TEST_P(LinkTest, ResolvesNamesAgainstTheCatalog) {
  // The quoted table name keeps its capitals in both databases, but the unquoted Val is folded to
  // val by PostgreSQL and kept by SQLite. Asking for VAL therefore needs the match without case in
  // either one.
  table("\"lt_Names\"", "(id INTEGER PRIMARY KEY, Val DOUBLE PRECISION)", "INSERT INTO \"lt_Names\" VALUES (1, 5);\n");
  // A doubled quote inside a quoted SQL name stands for one quote, so the catalog holds
  // lt_odd"name and v"q, the spellings requested below.
  table("\"lt_odd\"\"name\"", "(id INTEGER PRIMARY KEY, \"v\"\"q\" DOUBLE PRECISION)",
        "INSERT INTO \"lt_odd\"\"name\" VALUES (1, 7);\n");
  EXPECT_EQ(link.numbers("LT_NAMES", columns({"VAL"})).values, std::vector<double>{5});
  EXPECT_EQ(link.numbers("lt_odd\"name", columns({"v\"q"})).values, std::vector<double>{7});
  EXPECT_EQ(link.numbers("lt_nosuch", columns({"x"})).status, 1);
  EXPECT_EQ(link.message(), "The data source has no table named 'lt_nosuch'.");
  EXPECT_EQ(link.numbers("lt_names", columns({"nosuch"})).status, 1);
  // The message shows the catalog's spelling, lt_Names, though the request said lt_names.
  EXPECT_EQ(link.message(), "The table 'lt_Names' has no column named 'nosuch'.");
  const std::string injected = "lt_names; DROP TABLE lt_names; --";
  EXPECT_EQ(link.put_numbers(injected, columns({"val"}), {1}).status, 1);
  EXPECT_EQ(link.message(), "The data source has no table named '" + injected + "'.");
  EXPECT_EQ(link.numbers("lt_names", columns({"val\" FROM lt_names; --"})).status, 1);
  // The 5 shows that the table was not dropped and that the refused write did not store its 1.
  EXPECT_EQ(contents("SELECT val FROM \"lt_Names\""), std::vector<std::string>{"5"});
}

// A name that fits two tables only without case is refused (SQLite's names
// are not told apart by case).
TEST_P(LinkTest, RefusesAmbiguousNames) {
  if (!GetParam().postgres) GTEST_SKIP();
  table("\"lt_Two\"", "(id INTEGER PRIMARY KEY, x DOUBLE PRECISION)");
  table("\"lt_tWO\"", "(id INTEGER PRIMARY KEY, x DOUBLE PRECISION)");
  EXPECT_EQ(link.numbers("lt_two", columns({"x"})).status, 1);
  EXPECT_EQ(link.message(), "The name 'lt_two' fits several tables of the data source; give the table's exact name.");
  // An exact match wins even though lt_tWO also fits without case.
  EXPECT_EQ(link.numbers("lt_Two", columns({"x"})).status, 0);
  table("lt_cols", "(id INTEGER PRIMARY KEY, \"Ab\" DOUBLE PRECISION, \"aB\" DOUBLE PRECISION)");
  EXPECT_EQ(link.numbers("lt_cols", columns({"ab"})).status, 1);
  EXPECT_EQ(link.message(), "The name 'ab' fits several columns of table 'lt_cols'; give the column's exact name.");
}

// Writes update the first rows in key order, one transaction each; a table
// too small is left as it was and answered with the count it holds.
TEST_P(LinkTest, WritesRowsInKeyOrder) {
  table("lt_write", "(id INTEGER PRIMARY KEY, x DOUBLE PRECISION, y DOUBLE PRECISION, s VARCHAR(20))",
        "INSERT INTO lt_write VALUES (20, 0, 0, 'a');\nINSERT INTO lt_write VALUES (10, 0, 0, 'b');\n"
        "INSERT INTO lt_write VALUES (30, 0, 0, 'c');\n");
  // Key order is 10, 20, 30, not the stored 20, 10, 30: the pair 1.5, 2 goes to id 10 and 3, 4 to
  // id 20. With fill 0, id 30 keeps its zeros.
  Link::Write w = link.put_numbers("lt_write", columns({"x", "y"}), {1.5, 2, 3, 4});
  ASSERT_EQ(w.status, 0) << link.message();
  EXPECT_EQ(w.rows_in_table, 3);
  EXPECT_EQ(w.written, 4);
  EXPECT_EQ(contents("SELECT id, x, y FROM lt_write ORDER BY id"),
            (std::vector<std::string>{"10|1.5|2", "20|3|4", "30|0|0"}));
  w = link.put_texts("lt_write", columns({"s"}), {"P", "Q", "R"});
  ASSERT_EQ(w.status, 0) << link.message();
  EXPECT_EQ(contents("SELECT s FROM lt_write ORDER BY id"), (std::vector<std::string>{"P", "Q", "R"}));
  // Four values for three rows: nothing is stored, not even the three that would fit, and written
  // reports 3.
  w = link.put_numbers("lt_write", columns({"x"}), {9, 9, 9, 9});
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.written, 3);
  EXPECT_EQ(contents("SELECT x FROM lt_write ORDER BY id"), (std::vector<std::string>{"1.5", "3", "0"}));
  // Filling: the rows after the values are emptied.
  w = link.put_numbers("lt_write", columns({"y"}), {7}, 1);
  EXPECT_EQ(w.written, 1);
  EXPECT_EQ(contents("SELECT y FROM lt_write ORDER BY id"), (std::vector<std::string>{"7", "NULL", "NULL"}));
  EXPECT_EQ(link.put_numbers("lt_write", columns({"x", "x"}), {1, 2}).status, 1);
  EXPECT_EQ(link.message(), "The column 'x' is named twice.");
}

// A write that fails part way leaves the table as it was.
TEST_P(LinkTest, FailedWritesChangeNothing) {
  table("lt_tx", "(id INTEGER PRIMARY KEY, x DOUBLE PRECISION NOT NULL, n INTEGER)",
        "INSERT INTO lt_tx VALUES (1, 0, 0);\nINSERT INTO lt_tx VALUES (2, 0, 0);\n");
  // The 5 suits row 1, but fill 1 must then empty row 2, which NOT NULL forbids. Row 1 still
  // holding 0 shows that the write is undone as a whole.
  EXPECT_EQ(link.put_numbers("lt_tx", columns({"x"}), {5}, 1).status, 1);
  EXPECT_FALSE(link.message().empty());
  EXPECT_EQ(contents("SELECT x FROM lt_tx ORDER BY id"), (std::vector<std::string>{"0", "0"}));
  // SQLite would store 'four' in an INTEGER column as text, so only PostgreSQL refuses this write.
  if (GetParam().postgres) {
    EXPECT_EQ(link.put_texts("lt_tx", columns({"n"}), {"4", "four"}).status, 1);
    EXPECT_EQ(contents("SELECT n FROM lt_tx ORDER BY id"), (std::vector<std::string>{"0", "0"}));
  }
}

// Without a primary key SQLite orders by row id; PostgreSQL reads in stored
// order and refuses to write.
TEST_P(LinkTest, TablesWithoutKey) {
  table("lt_nokey", "(x DOUBLE PRECISION)", "INSERT INTO lt_nokey VALUES (4);\nINSERT INTO lt_nokey VALUES (2);\n");
  EXPECT_EQ(link.numbers("lt_nokey", columns({"x"})).values, (std::vector<double>{4, 2}));
  const Link::Write w = link.put_numbers("lt_nokey", columns({"x"}), {8, 9});
  if (GetParam().postgres) {
    EXPECT_EQ(w.status, 1);
    EXPECT_EQ(link.message(),
              "The table 'lt_nokey' has no primary key, so its rows have no fixed order and cannot be written by "
              "position. Give the table a primary key.");
    EXPECT_EQ(contents("SELECT x FROM lt_nokey"), (std::vector<std::string>{"4", "2"}));
  } else {
    EXPECT_EQ(w.status, 0) << link.message();
    EXPECT_EQ(contents("SELECT x FROM lt_nokey ORDER BY rowid"), (std::vector<std::string>{"8", "9"}));
  }
}

// Mixed cells in one transaction.
TEST_P(LinkTest, WritesMixedCells) {
  table("lt_mixed", "(k VARCHAR(5) PRIMARY KEY, name VARCHAR(20), v DOUBLE PRECISION)",
        "INSERT INTO lt_mixed VALUES ('b', '', 0);\nINSERT INTO lt_mixed VALUES ('a', '', 0);\n");
  const double one = 1.25, two = 2.5;
  // Each cell is an untyped pointer, row by row, and the entry of kinds at the same position tells
  // how to read it: 1 for a text, 0 for a double. A mismatch would make the link read the wrong
  // type.
  const std::array<const void*, 4> cells = {"first", &one, "second", &two};
  const std::array<int32_t, 4> kinds = {1, 0, 1, 0};
  const std::string cols = columns({"name", "v"});
  int32_t ncols = 2, count = 4, fill = 0, rows = 0, written = 0;
  std::array<char, MESSAGE> message{};
  // ODBCPUT returns 1 on success and 0 on failure, the reverse of the status the other calls set.
  EXPECT_EQ(ODBCPUT(&link.handle, "lt_mixed", &ncols, cols.c_str(), &count, kinds.data(), cells.data(), &fill, &rows,
                    &written, message.data(), MESSAGE),
            1);
  EXPECT_EQ(written, 4);
  EXPECT_EQ(contents("SELECT k, name, v FROM lt_mixed ORDER BY k"),
            (std::vector<std::string>{"a|first|1.25", "b|second|2.5"}));
  // One column of numbers; then three rows for a table of two, which is left
  // as it was.
  const std::array<const void*, 3> numbers = {&two, &one, &two};
  const std::array<int32_t, 3> number_kinds = {0, 0, 0};
  const std::string one_col = columns({"v"});
  // Only the first two of the three prepared numbers are sent, so key a gets 2.5 and key b gets
  // 1.25.
  count = 2;
  ncols = 1;
  EXPECT_EQ(ODBCPUT(&link.handle, "lt_mixed", &ncols, one_col.c_str(), &count, number_kinds.data(), numbers.data(),
                    &fill, &rows, &written, message.data(), MESSAGE),
            1);
  EXPECT_EQ(contents("SELECT v FROM lt_mixed ORDER BY k"), (std::vector<std::string>{"2.5", "1.25"}));
  count = 3;
  EXPECT_EQ(ODBCPUT(&link.handle, "lt_mixed", &ncols, one_col.c_str(), &count, number_kinds.data(), numbers.data(),
                    &fill, &rows, &written, message.data(), MESSAGE),
            1);
  // The return value is 1 here too; only written, 2 against the 3 sent, tells that the table was
  // too small.
  EXPECT_EQ(written, 2);
  EXPECT_EQ(contents("SELECT v FROM lt_mixed ORDER BY k"), (std::vector<std::string>{"2.5", "1.25"}));
  EXPECT_EQ(ODBCPUT(&link.handle, "lt_nosuch", &ncols, one_col.c_str(), &count, number_kinds.data(), numbers.data(),
                    &fill, &rows, &written, message.data(), MESSAGE),
            0);
  EXPECT_EQ(std::string(message.data(), 47), "The data source has no table named 'lt_nosuch'.");
}

// Runs each LinkTest case once per data source, with the database's name as suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Sources, LinkTest, ::testing::Values(Source{"tarvo_lite", false}, Source{"tarvo_pg", true}),
                         [](const auto& source) { return std::string(source.param.postgres ? "PostgreSQL" : "SQLite"); });

// Connection: credentials apart, a refusal reported without the password,
// the same connection kept, another data source switched to.
TEST(LinkConnection, CredentialsAndSwitching) {
  Link link;
  EXPECT_EQ(link.connect("tarvo_pg", PG_USER, "Wrong-Secret-42"), 1);
  EXPECT_NE(link.message().find("Could not connect to the data source 'tarvo_pg'"), std::string::npos) << link.message();
  EXPECT_NE(link.message().find("password authentication failed"), std::string::npos) << link.message();
  EXPECT_EQ(link.message().find("Wrong-Secret-42"), std::string::npos);
  // A semicolon separates attributes in an ODBC connection string; here it stands inside the user
  // name, and the connection must be refused.
  EXPECT_EQ(link.connect("tarvo_pg", "nobody;DATABASE=postgres", PG_PASSWORD), 1);
  EXPECT_EQ(link.connect("no_such_source", "", ""), 1);
  EXPECT_NE(link.message().find("'no_such_source'"), std::string::npos);
  // After three refused connections the link has no source open, yet the same handle must still
  // connect below.
  EXPECT_EQ(link.numbers("x", columns({"y"})).status, 1);
  EXPECT_EQ(link.message(), "The database link has no open data source.");
  EXPECT_EQ(link.connect("tarvo_pg", PG_USER, PG_PASSWORD), 0) << link.message();
  EXPECT_EQ(link.connect("tarvo_pg", PG_USER, PG_PASSWORD), 0);
  EXPECT_EQ(link.connect("tarvo_lite", "", ""), 0);
  // A handle of 0 was never started: ending it must do no harm, and connecting with it must report
  // an error.
  int64_t none = 0;
  ODBCEND(&none);
  int32_t status = 0;
  std::array<char, MESSAGE> message{};
  ODBCDSRC(&none, "tarvo_lite", 1, "", 1, "", 1, &status, message.data(), MESSAGE);
  EXPECT_EQ(status, 1);
  // The sentence has 34 characters; the two blanks after it show that the call pads the message,
  // since this buffer began as NULs.
  EXPECT_EQ(std::string(message.data(), 36), "The database link was not started.  ");
}

// A password the driver would echo is masked in every message.
TEST(LinkConnection, MasksThePasswordInMessages) {
  Link link;
  // The user name contains the password, so a driver message that quotes the user would reveal it.
  // The mask replaces that part alone, and its four asterisks do not give away the length of
  // seven.
  EXPECT_EQ(link.connect("tarvo_pg", "user-named-hunter2", "hunter2"), 1);
  EXPECT_EQ(link.message().find("hunter2"), std::string::npos) << link.message();
  EXPECT_NE(link.message().find("user-named-****"), std::string::npos) << link.message();
}

}  // namespace
