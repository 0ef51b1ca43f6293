// The engine's side of @ODBC: the arguments' normal form with its defaults,
// the credentials, and the output operations of data sections written
// through the database target (against the fixture's SQLite data source).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile.h"
#include "data/database_targets.h"
#include "database/db_args.h"
#include "database/db_connection.h"
#include "database/db_export.h"
#include "database/sql_helper.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "support/recording_host.h"

namespace {

using tv::db::IoItem;
using Texts = std::vector<std::string>;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A compiled model: the lines between MODEL: and END.
struct Model {
  tvtest::Engine e;
  explicit Model(const std::vector<std::string>& lines) {
    std::vector<std::string> all{"MODEL:"};
    all.insert(all.end(), lines.begin(), lines.end());
    all.push_back("END");
    e.run(all);
    compiled = tv::COMPILE(e.ws(), e.env(), 0) == -1;
  }
  bool compiled = false;
};

const std::vector<std::string> SHAPES = {
    "TITLE Shapes;", "SETS:", " A /A1 A2/;", " B /B1 B2 B3/;", " S /1..5/: X, Y;", " AB(A, B): W;", "ENDSETS",
    "DATA:", " Q = 3;", " X = 1 2 3 4 5;", " Y = 5 4 3 2 1;", "ENDDATA"};
constexpr std::int32_t SET_A = 1, SET_S = 3, SET_AB = 4, ATTR_X = 1, ATTR_Y = 2, ATTR_W = 3, SCALAR_Q = 1;

// The normal form of each parser: data source, table, one name per column,
// the defaults taken where texts are missing or empty.
TEST(OdbcArguments, DefaultsFillTheNormalForm) {
  Model m(SHAPES);
  ASSERT_TRUE(m.compiled) << tvtest::host().output;
  std::int32_t* ws = m.e.ws();
  TVKTYPE& env = m.e.env();
  const IoItem x{ATTR_X, 4}, y{ATTR_Y, 4}, w{ATTR_W, 4}, s{SET_S, 12}, ab{SET_AB, 12};
  struct Case {
    Texts texts;
    std::vector<IoItem> items;
    std::int32_t status;
    Texts normal;
  };
  const std::vector<Case> output = {
      {{}, {x, y}, 0, {"Shapes", "S", "X", "Y"}},
      {{""}, {x, y}, 0, {"", "S", "X", "Y"}},              // an empty first text is an empty source
      {{"dsn", "T"}, {x, y}, 0, {"dsn", "T", "X", "Y"}},
      {{"dsn", "", "", "YY"}, {x, y}, 0, {"dsn", "S", "X", "YY"}},
      {{"dsn", "T", "C1"}, {x, y}, 1, {}},                 // texts for some columns only
      {{"dsn", "T", "C1", "C2", "C3"}, {x, y}, 1, {}},
      {{}, {ab, w}, 0, {"Shapes", "AB", "A", "B", "W"}},   // a set's columns are its index sets
      {{"dsn"}, {{SCALAR_Q, 0}, x}, 3, {}},                // defaulted columns of 1 and 5 values
      {{"dsn"}, {{1, 26}}, 1, {}},                         // no set names the table
      {{"dsn", "T"}, {{1, 26}}, 4, {}},                    // a caller's value has no name
      {{"dsn", "", "C"}, {{-1, 0}}, 1, {}},                // a special figure names no table
  };
  for (const Case& c : output) {
    Texts t = c.texts;
    EXPECT_EQ(tv::db::ODBCARG3(ws, env, t, c.items), c.status) << c.texts.size();
    if (c.status == 0) {
      EXPECT_EQ(t, c.normal);
    }
  }
  Texts sets = {"dsn", "T"};
  EXPECT_EQ(tv::db::ODBCARGS(ws, env, sets, SET_AB), 0);
  EXPECT_EQ(sets, (Texts{"dsn", "T", "A", "B"}));
  sets = {};
  EXPECT_EQ(tv::db::ODBCARGS(ws, env, sets, SET_A), 0);
  EXPECT_EQ(sets, (Texts{"Shapes", "A", "A"}));
  // Input: the set is dropped from the columns and names the table.
  Texts in = {};
  std::vector<IoItem> items = {s, x};
  EXPECT_EQ(tv::db::ODBCARGS_DEFAULT(ws, env, SET_S, tv::db::FORM_OBJECTS, in, items), 0);
  EXPECT_EQ(in, (Texts{"Shapes", "S", "X"}));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].object, ATTR_X);
  in = {"dsn", "T", "CS", "CX"};
  items = {s, x};
  EXPECT_EQ(tv::db::ODBCARGS_DEFAULT(ws, env, SET_S, tv::db::FORM_SETS, in, items), 0);
  EXPECT_EQ(in, (Texts{"dsn", "T", "CS"}));
  in = {"dsn"};
  items = {{1, 0}};
  EXPECT_EQ(tv::db::ODBCARGS_DEFAULT(ws, env, 0, tv::db::FORM_OBJECTS, in, items), 1) << "scalars name no table";
}

// A data source or table name longer than its 800-character buffer is
// refused (status 11, message 45) before any connection is made.
TEST(OdbcArguments, NamesOverTheirBuffersAreRefused) {
  Model m(SHAPES);
  ASSERT_TRUE(m.compiled) << tvtest::host().output;
  const std::vector<IoItem> x = {{ATTR_X, 4}};
  const std::string long_name(800, 'n');
  for (const Texts& texts : {Texts{long_name, "T", "C"}, Texts{"tarvo_lite", long_name, "C"}}) {
    EXPECT_EQ(tv::db::ODBC_OUT(m.e.ws(), m.e.env(), texts, x, {}), tv::db::EXP_ARGS);
    EXPECT_EQ(m.e.env().data.db_source_len, 0) << "no connection was opened";
  }
  EXPECT_EQ(tv::db::odbc_out_message(tv::db::EXP_ARGS), tv::Msg::OdbcArgumentsInvalid);
}

// The credentials are cut to their cells and given back with a NUL, never
// past the caller's buffer.
TEST(OdbcCredentials, CutToTheirCells) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  char user[128], password[128];
  tv::db::DBUSER(env, 0, user, 128, password, 128);
  EXPECT_EQ(std::string(user), "");
  EXPECT_EQ(std::string(password), "");
  std::string long_user(128, 'u');  // no NUL within the 128 bytes
  char secret[] = "s3cret";
  tv::db::DBUSER(env, 1, long_user.data(), 128, secret, 128);
  EXPECT_EQ(env.data.db_user_len, 127);
  EXPECT_EQ(env.data.db_user.c[127], '\0');
  tv::db::DBUSER(env, 0, user, 128, password, 128);
  EXPECT_EQ(std::string(user), std::string(127, 'u'));
  EXPECT_EQ(std::string(password), "s3cret");
  char small[4];
  tv::db::DBUSER(env, 0, small, 4, password, 128);
  EXPECT_EQ(std::string(small), "uuu");
}

// A data section's output statement keeps its texts in the normal form; the
// database target writes the objects when the driver runs the entry, with
// the summary; a table too small is left as it was (message 105).
TEST(OdbcOutputOperations, TheDatabaseTargetWrites) {
  tvtest::Sql sql("tarvo_lite");
  sql.run("DROP TABLE IF EXISTS ot_s;\nCREATE TABLE ot_s (k INTEGER PRIMARY KEY, s VARCHAR(9), x REAL, y REAL);\n");
  for (int k = 1; k <= 5; ++k) sql.run("INSERT INTO ot_s VALUES (" + std::to_string(k) + ", NULL, 0, 0);\n");
  std::vector<std::string> lines = SHAPES;
  lines.insert(lines.end() - 1, " @ODBC('tarvo_lite', 'OT_S', '', 'X', 'Y') = S, X, Y;");
  Model m(lines);
  ASSERT_TRUE(m.compiled) << tvtest::host().output;
  const tv::OutputOps& o = m.e.env().data.output;
  ASSERT_EQ(o.ends.count, 1);
  // The entry as the driver finds it (the target compacts the workspace, so
  // the list's block may move).
  const std::int32_t length = tv::block_words(m.e.ws(), m.e.env(), o.ends.id)[0];
  const std::int32_t* list = tv::block_words(m.e.ws(), m.e.env(), o.list.id);
  const std::vector<std::int32_t> entry(list, list + length);
  const std::int32_t* words = entry.data();
  std::string texts;
  for (std::int32_t p = 8; p < length; ++p) texts += words[p] == 0 ? '|' : static_cast<char>(words[p]);
  EXPECT_EQ(texts, "tarvo_lite|OT_S|S|X|Y||");
  tvtest::host().output.clear();
  EXPECT_EQ(tv::run_database_objects(m.e.ws(), m.e.env(), words, length), 0) << tvtest::host().output;
  EXPECT_TRUE(has(tvtest::host().output, "  Transfer Method:       ODBC BASED\n")) << tvtest::host().output;
  EXPECT_EQ(sql.rows("SELECT s, x, y FROM ot_s ORDER BY k"),
            (std::vector<std::string>{"1|1|5", "2|2|4", "3|3|3", "4|4|2", "5|5|1"}));
  sql.run("DELETE FROM ot_s WHERE k = 5;\nUPDATE ot_s SET x = -1;\n");
  tvtest::host().output.clear();
  EXPECT_EQ(tv::run_database_objects(m.e.ws(), m.e.env(), words, length), tv::OUTPUT_DATABASE_FAILED);
  EXPECT_EQ(m.e.env().host.last_message_number, 105) << tvtest::host().output;
  EXPECT_TRUE(has(tvtest::host().output, "     Rows in table:            4\n     Rows required:            5"));
  EXPECT_EQ(sql.rows("SELECT x FROM ot_s ORDER BY k"), (std::vector<std::string>{"-1", "-1", "-1", "-1"}));
  tv::db::ODBC_CLOSE(m.e.env());
}

// After a solve with range analysis (DUALCO 2) the values, ranges, slacks
// and dual prices of variables and rows fill the table's columns; with
// ranges off the entry fails with message 184, on a row substituted out
// with 141, and the table is unchanged.
TEST(OdbcOutputOperations, RangesAndRowValuesFillColumns) {
  tvtest::Sql sql("tarvo_lite");
  sql.run("DROP TABLE IF EXISTS ot_r;\nCREATE TABLE ot_r (k INTEGER PRIMARY KEY, x REAL, xu REAL, xd REAL, rs REAL,"
          " rp REAL, ru REAL, rd REAL);\nINSERT INTO ot_r VALUES (1, 0, 0, 0, 0, 0, 0, 0);\n"
          "INSERT INTO ot_r VALUES (2, 0, 0, 0, 0, 0, 0, 0);\n");
  std::vector<std::string> lines = {
      "SET DUALCO 2", "MODEL:", "SETS:", " S /A B/: X, P;", " K /1 2/: B;", " KS(K, S): W;", "ENDSETS",
      "MAX = @SUM(S: P * X);", "@FOR(K(i): [R] @SUM(S(j): W(i, j) * X(j)) <= B(i));", "X(1) <= 3;", "[FX] Z = 1;", "DATA:",
      " P = 3 2;", " B = 4 9;", " W = 1 1 1 3;",
      " @ODBC('tarvo_lite', 'OT_R', 'X', 'XU', 'XD', 'RS', 'RP', 'RU', 'RD') ="
      " X, @RANGEU(X), @RANGED(X), R, @DUAL(R), @RANGEU(R), @RANGED(R);",
      "ENDDATA", "END", "GO"};
  {
    tvtest::Engine e;
    const std::string out = e.run(lines);
    EXPECT_FALSE(has(out, "Error Code")) << out;
    EXPECT_TRUE(has(out, "  Columns Specified:              7\n")) << out;
    tv::db::ODBC_CLOSE(e.env());
  }
  // Six digits: the ranges carry the solver's tolerances.
  std::string query = "SELECT ";
  for (const char* c : {"x", "xu", "xd", "rs", "rp", "ru", "rd"})
    query += std::string(query.size() > 7 ? ", " : "") + "printf('%.6g', " + c + ")";
  query += " FROM ot_r ORDER BY k";
  EXPECT_EQ(sql.rows(query), (std::vector<std::string>{"3|1e+30|1|0|2|1|1", "1|1|2|3|0|1e+30|3"}));
  sql.run("UPDATE ot_r SET xu = -1;\n");
  lines[0] = "SET DUALCO 1";
  tvtest::Engine off;
  const std::string refused = off.run(lines);
  EXPECT_TRUE(has(refused, "Range values can't be reported when range")) << refused;
  EXPECT_EQ(sql.rows("SELECT xu FROM ot_r ORDER BY k"), (std::vector<std::string>{"-1", "-1"}));
  tv::db::ODBC_CLOSE(off.env());
  // The ranges of a row substituted out of the model: message 141.
  lines[0] = "SET DUALCO 2";
  lines[lines.size() - 4] = " @ODBC('tarvo_lite', 'OT_R', 'XU') = @RANGEU(FX);";
  tvtest::Engine substituted;
  const std::string sub = substituted.run(lines);
  EXPECT_TRUE(has(sub, "Range values were requested on a row that was")) << sub;
  EXPECT_EQ(sql.rows("SELECT xu FROM ot_r ORDER BY k"), (std::vector<std::string>{"-1", "-1"}));
  tv::db::ODBC_CLOSE(substituted.env());
}

// An index variable of the loops around a calculation section's @ODBC
// writes its value; a column name left to its default has none to take
// (message 149) and the table stays as it was.
TEST(OdbcOutputOperations, AnIndexVariableWritesItsValue) {
  tvtest::Sql sql("tarvo_lite");
  sql.run("DROP TABLE IF EXISTS ot_i;\nCREATE TABLE ot_i (k INTEGER PRIMARY KEY, v REAL, x REAL);\n"
          "INSERT INTO ot_i VALUES (1, 0, 0);\n");
  auto run = [](const std::string& statement) {
    tvtest::Engine e;
    tv::icell(e.env(), tv::prm::ERRDLG) = 0;
    const std::string out = e.run({"MODEL:", "SETS:", " S /1..5/: X;", "ENDSETS", "CALC:", " " + statement, "ENDCALC",
                                   "END", "GO"});
    tv::db::ODBC_CLOSE(e.env());
    return out;
  };
  std::string out = run("@FOR(S(i) | i #EQ# 4: Z = 10 * i; @ODBC('tarvo_lite', 'OT_I', 'V', 'X') = i, Z);");
  EXPECT_FALSE(has(out, "Error Code")) << out;
  EXPECT_EQ(sql.rows("SELECT v, x FROM ot_i"), (std::vector<std::string>{"4|40"}));
  out = run("@FOR(S(i) | i #EQ# 2: @ODBC('tarvo_lite', 'OT_I') = i);");
  EXPECT_TRUE(has(out, "[Error Code:  149]")) << out;
  EXPECT_EQ(sql.rows("SELECT v, x FROM ot_i"), (std::vector<std::string>{"4|40"}));
}

// A write list: texts and numbers of one row after another in one write.
TEST(OdbcOutputOperations, AWriteListWritesRows) {
  tvtest::Sql sql("tarvo_lite");
  sql.run("DROP TABLE IF EXISTS ot_w;\nCREATE TABLE ot_w (k INTEGER PRIMARY KEY, name VARCHAR(9), v REAL);\n"
          "INSERT INTO ot_w VALUES (1, NULL, 0);\nINSERT INTO ot_w VALUES (2, NULL, 0);\n");
  tvtest::Engine e;
  const char* a = "first";
  const char* b = "second";
  const double x = 1.25, y = -2;
  auto cell = [](const void* p) { return reinterpret_cast<std::int64_t>(p); };
  EXPECT_EQ(tv::run_database_write_list(e.ws(), e.env(), "tarvo_lite", "OT_W", {"NAME", "V"}, {1, 0, 1, 0},
                                        {cell(a), cell(&x), cell(b), cell(&y)}),
            0)
      << tvtest::host().output;
  EXPECT_EQ(sql.rows("SELECT name, v FROM ot_w ORDER BY k"), (std::vector<std::string>{"first|1.25", "second|-2"}));
  tvtest::host().output.clear();
  EXPECT_EQ(tv::run_database_write_list(e.ws(), e.env(), "tarvo_lite", "OT_W", {"V"}, {0, 0, 0},
                                        {cell(&y), cell(&y), cell(&y)}),
            tv::OUTPUT_DATABASE_FAILED);
  EXPECT_EQ(e.env().host.last_message_number, 105) << tvtest::host().output;
  EXPECT_EQ(sql.rows("SELECT v FROM ot_w ORDER BY k"), (std::vector<std::string>{"1.25", "-2"}));
  EXPECT_EQ(tv::run_database_write_list(e.ws(), e.env(), "tarvo_lite", "OT_W", {"NOSUCH"}, {0}, {cell(&y)}),
            tv::OUTPUT_DATABASE_FAILED);
  EXPECT_TRUE(has(tvtest::host().output, "The table 'ot_w' has no column named 'NOSUCH'.")) << tvtest::host().output;
  tv::db::ODBC_CLOSE(e.env());
}

}  // namespace
