// The output operations of data sections after a solve: text files written
// through the run's open-file table, write lists cut into pieces, tables,
// the calling program's memory, and the messages of failing entries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/params.h"
#include "support/recording_host.h"
#include "support/temp_files.h"

namespace {

using tvtest::host;

// An engine that writes every message with its header on the console.
struct Engine : tvtest::Engine {
  Engine() { tv::icell(env(), tv::prm::ERRDLG) = 0; }
};

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// A small LP whose data section writes its results; then the commands.
std::vector<std::string> solved(const std::vector<std::string>& output, const std::vector<std::string>& commands) {
  std::vector<std::string> lines = {"MODEL:", "SETS:", " S /A B C D/: X, Y;", "ENDSETS", "DATA:", " X = 1 2 3 4;"};
  for (const std::string& o : output) lines.push_back(" " + o);
  lines.insert(lines.end(), {"ENDDATA", "MAX = @SUM(S: Y);", "@FOR(S: Y <= X);", "END"});
  lines.insert(lines.end(), commands.begin(), commands.end());
  return lines;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Two operations on one file in a run write one after the other, whatever
// their modes; the next run writes the file anew.
TEST(OutputOps, OneFileInARunTakesEveryOperation) {
  tvtest::TempDir dir;
  const std::string f = dir.path() + "/out.txt";
  Engine e;
  const std::string out = e.run(solved(
      {"@TEXT(" + quoted(f) + ") = S, Y;", "@TEXT(" + quoted(f) + ", 'W') = @WRITE('total ', @SUM(S: Y), @NEWLINE(1));",
       "@TEXT(" + quoted(f) + ") = Y;"},
      {"GO", "GO"}));
  EXPECT_FALSE(has(out, "Error Code")) << out;
  const std::string text = dir.read("out.txt");
  EXPECT_EQ(count_of(text, "total 10"), 1) << text;
  EXPECT_EQ(count_of(text, " D        4.000000"), 1) << text;
  EXPECT_EQ(count_of(text, "\n"), 9) << text;
  // A file opened before the output operations, by a calculation section
  // of the same run, is written on as well.
  Engine e2;
  e2.run({"MODEL:", "SETS:", " S /A B/: Y;", "ENDSETS", "CALC:", " @TEXT(" + quoted(f) + ") = S;", "ENDCALC",
          "DATA:", " @TEXT(" + quoted(f) + ") = Y;", "ENDDATA", "MAX = @SUM(S: Y);", "@FOR(S: Y <= 1);", "END", "GO"});
  const std::string both = dir.read("out.txt");
  EXPECT_TRUE(has(both, " A\n B\n")) << both;
  EXPECT_TRUE(has(both, "        1.000000\n        1.000000\n")) << both;
}

// A long write list is cut into pieces at the engine's line width; the
// blanks at the cuts stay, numbers show their sign and shortest digits.
TEST(OutputOps, WriteListsKeepEveryCharacter) {
  tvtest::TempDir dir;
  const std::string f = dir.path() + "/long.txt";
  Engine e;
  e.run({"MODEL:", "SETS:", " R /1..300/;", "ENDSETS", "DATA:", " @TEXT(" + quoted(f) + ") = @WRITEFOR(R: 'abcd ');",
         " @TEXT(" + quoted(dir.path() + "/numbers.txt") + ") = @WRITE(-0.5, ' ', 2, ' ', 1/3, @NEWLINE(1));",
         "ENDDATA", "MAX = X;", "X <= 1;", "END", "GO"});
  std::string expected;
  for (int i = 0; i < 300; ++i) expected += "abcd ";
  EXPECT_EQ(dir.read("long.txt"), expected);
  EXPECT_EQ(dir.read("numbers.txt"), "-0.5 2 0.3333333333333333\n");
}

TEST(OutputOps, TablesSplitIntoPagesOfColumns) {
  tvtest::TempDir dir;
  const std::string f = dir.path() + "/table.txt";
  std::string cols;
  for (int j = 1; j <= 20; ++j) cols += " COLUMN" + std::string(j < 10 ? "0" : "") + std::to_string(j);
  Engine e;
  const std::string out = e.run({"MODEL:", "SETS:", " R /ROWONE_A ROWTWO_B ROWTHREE/;", " C /" + cols + "/;",
                                 " RC(R, C): V;", "ENDSETS", "CALC:", " @FOR(RC(I, J): V(I, J) = 100 + J);",
                                 " V(1, 1) = 1e307;", "ENDCALC", "DATA:", " @TEXT(" + quoted(f) + ") = @TABLE(V);",
                                 "ENDDATA", "MAX = X;", "X <= 1;", "END", "GO"});
  const std::string t = dir.read("table.txt");
  // Names of 8 characters, values of at most 9 (+INFINITY): six columns a
  // page in 85 characters, four pages.
  EXPECT_EQ(count_of(t, "COLUMN01"), 1) << t;
  EXPECT_EQ(count_of(t, "\n\n"), 3) << t;
  EXPECT_TRUE(has(t, "+INFINITY")) << t;
  EXPECT_TRUE(has(t, "   ROWTHREE ")) << t;
}

// An LP with known ranges (DUALCO 2): the two variables' objective
// coefficients and the two rows' right-hand sides, written after the solve
// with their values, slacks and dual prices.
std::vector<std::string> ranged(const std::vector<std::string>& outputs) {
  std::vector<std::string> lines = {"SET DUALCO 2",
                                    "MODEL:",
                                    "SETS:",
                                    " S /A B/: X, P;",
                                    " K /1 2/: B;",
                                    " KS(K, S): W;",
                                    "ENDSETS",
                                    "MAX = @SUM(S: P * X);",
                                    "@FOR(K(i): [R] @SUM(S(j): W(i, j) * X(j)) <= B(i));",
                                    "X(1) <= 3;",
                                    "[FX] Z = 1;",
                                    "DATA:",
                                    " P = 3 2;",
                                    " B = 4 9;",
                                    " W = 1 1 1 3;"};
  for (const std::string& o : outputs) lines.push_back(" " + o);
  lines.insert(lines.end(), {"ENDDATA", "END", "GO"});
  return lines;
}
const std::string RANGED_ITEMS = "X, @RANGEU(X), @RANGED(X), R, @DUAL(R), @RANGEU(R), @RANGED(R);";
// Member by member: X, its two ranges, R's slack, dual and two ranges.
const std::vector<double> RANGED_VALUES = {3, 1e30, 1, 0, 2, 1, 1, 1, 1, 2, 3, 0, 1e30, 3};

std::vector<double> numbers_in(const std::string& text) {
  std::vector<double> out;
  const char* p = text.c_str();
  for (char* end = nullptr;; p = end) {
    const double x = std::strtod(p, &end);
    if (end == p) break;
    out.push_back(x);
  }
  return out;
}

void expect_ranged(const std::vector<double>& got, const std::string& where) {
  ASSERT_EQ(got.size(), RANGED_VALUES.size()) << where;
  for (std::size_t k = 0; k < got.size(); ++k)
    EXPECT_NEAR(got[k], RANGED_VALUES[k], 1e-6 * std::max(1.0, RANGED_VALUES[k])) << k << where;
}

// Range values of variables and rows reach a text file and the caller's
// memory; with ranges off (DUALCO 1) the entry fails with message 184, on
// a substituted row with 141.
TEST(OutputOps, RangesAndRowValuesReachTextAndMemory) {
  tvtest::TempDir dir;
  const std::string f = dir.path() + "/ranges.txt";
  Engine e;
  host().reset();
  const std::string out = e.run(ranged({"@TEXT(" + quoted(f) + ") = " + RANGED_ITEMS, "@POINTER(1) = " + RANGED_ITEMS}));
  EXPECT_FALSE(has(out, "Error Code")) << out;
  expect_ranged(numbers_in(dir.read("ranges.txt")), dir.read("ranges.txt"));
  expect_ranged(host().pointer_values[1], out);
  // Ranges off, and ranges of a row the structural analysis substituted out.
  struct Case {
    const char* dualco;
    std::string entry;
    const char* message;
  };
  for (const Case& c : {Case{"SET DUALCO 1", "@POINTER(1) = R, @RANGED(R);", "[Error Code:  184]"},
                        Case{"SET DUALCO 2", "@POINTER(1) = FX, @RANGEU(FX);", "[Error Code:  141]"},
                        Case{"SET DUALCO 2", "@TEXT(" + quoted(f) + ") = @RANGED(FX);", "[Error Code:  141]"}}) {
    Engine off;
    std::vector<std::string> lines = ranged({c.entry});
    lines[0] = c.dualco;
    const std::string refused = off.run(lines);
    EXPECT_TRUE(has(refused, c.message)) << c.entry << refused;
  }
}

TEST(OutputOps, CallersMemoryTakesValuesAndFigures) {
  Engine e;
  host().reset();
  const std::string out = e.run(
      solved({"@POINTER(1) = Y;", "@POINTER(2) = @STATUS();", "@POINTER(3) = X, Y;"}, {"GO"}));
  EXPECT_FALSE(has(out, "Error Code")) << out;
  EXPECT_EQ(host().pointer_values[1], (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(host().pointer_values[2], (std::vector<double>{0}));
  EXPECT_EQ(host().pointer_values[3], (std::vector<double>{1, 1, 2, 2, 3, 3, 4, 4}));
}

// The first failing entry prints its message and message 134; the entries
// after it do not run.
TEST(OutputOps, AFailingEntryEndsTheRun) {
  tvtest::TempDir dir;
  struct Case {
    std::string entry;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"@TEXT(" + quoted(dir.path() + "/a.txt") + ") = X, Z;", {"[Error Code:  143]", "[Error Code:  136]"}},
      {"@TEXT(" + quoted(dir.path() + "/no/such/dir.txt") + ") = X;", {"[Error Code:   48]"}},
      {"@TEXT(" + quoted(dir.path() + "/no/such/dir.txt") + ") = @WRITE('x');", {"[Error Code:   48]"}},
      {"@TEXT(" + quoted(dir.path() + "/" + std::string(600, 'n')) + ") = X;", {"[Error Code:   48]"}},
      {"@POINTER(2.5) = X;", {"[Error Code:  144]"}},
      {"@POINTER(4) = X;", {"[Error Code:  107]"}},
  };
  for (const Case& c : cases) {
    Engine e;
    host().reset();
    host().refused_pointers = {4};
    const std::string third = dir.path() + "/third.txt";
    const std::string out = e.run(solved({"Z = 1;", c.entry, "@TEXT(" + quoted(third) + ") = X;"}, {"GO"}));
    for (const std::string& m : c.messages) EXPECT_TRUE(has(out, m)) << c.entry << "\n" << out;
    EXPECT_TRUE(has(out, "[Error Code:  134]")) << c.entry << "\n" << out;
    EXPECT_EQ(dir.read("third.txt"), "") << c.entry;
  }
}

}  // namespace
