// @OLE: members, data and results between models and named ranges of a
// workbook, in sets, data and calculation sections.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/recording_host.h"
#include "support/temp_files.h"
#include "support/workbook_tools.h"
#include "compiler/compile.h"
#include "data/spreadsheet_targets.h"
#include "kernel/memory.h"
#include "solver/solve_driver.h"
#include "spreadsheet/sheet_args.h"
#include "tarvxl.h"

namespace {

// A fresh folder holding book.xlsx, the working folder of the test.
struct Folder {
  tvtest::TempDir dir;
  std::string old;
  Folder() {
    char cwd[4096];
    old = getcwd(cwd, sizeof cwd);
    tvtest::make_book(dir.path());
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
  }
  ~Folder() { EXPECT_EQ(chdir(old.c_str()), 0); }
};

std::string run(const std::vector<std::string>& model, const std::vector<std::string>& commands = {"GO"}) {
  std::vector<std::string> lines{"MODEL:"};
  lines.insert(lines.end(), model.begin(), model.end());
  lines.push_back("END");
  lines.insert(lines.end(), commands.begin(), commands.end());
  tvtest::Engine e;
  return e.run(lines);
}

std::vector<double> values(const char* range) {
  XlxHandle h = 0;
  XLXINIT(&h);
  std::vector<double> v(100);
  if ((XLXOPENFILE(&h, "book.xlsx") & 1) == 0) return {};
  std::int32_t cap = 100, returned = 0, cells = 0, more = 0;
  XLXGETVALUES(&h, range, v.data(), &cap, &returned, &cells, &more);
  v.resize(static_cast<std::size_t>(returned));
  XLXEXIT(&h);
  return v;
}

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> names(const char* range) {
  XlxHandle h = 0;
  XLXINIT(&h);
  if ((XLXOPENFILE(&h, "book.xlsx") & 1) == 0) return {};
  std::vector<char> cells(100 * 64);
  std::int32_t cap = 100, width = 64, count = 0;
  XLXGETSET(&h, range, cells.data(), &cap, &width, &count);
  std::vector<std::string> out;
  for (std::int32_t k = 0; k < count; ++k) {
    std::string s(cells.data() + k * 64, 64);
    s.erase(s.find_last_not_of(' ') + 1);
    if (!s.empty()) out.push_back(s);
  }
  XLXEXIT(&h);
  return out;
}

bool has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

const std::vector<std::string> SETS_SX = {"SETS:", " S: X, Y;", "ENDSETS"};

std::vector<std::string> calc(std::vector<std::string> model, const std::vector<std::string>& statements) {
  model.push_back("CALC:");
  model.insert(model.end(), statements.begin(), statements.end());
  model.push_back("ENDCALC");
  return model;
}

TEST(Ole, CalcReadsWritesAndSummarises) {
  Folder f;
  const std::string out = run(calc(SETS_SX, {" X = @OLE('book.xlsx', 'RX');", " @FOR(S(i): Y(i) = 10 * X(i));",
                                             " @OLE('book.xlsx', 'RY', 'WIDE') = Y, S;"}));
  // S had no members: the three values gave it members 1 to 3.
  EXPECT_EQ(values("RY"), (std::vector<double>{15, 25, 35}));
  EXPECT_EQ(names("WIDE"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(has(out, "  Transfer Method:       OLE BASED\n  Workbook:              book.xlsx\n"
                       "  Ranges Specified:               2\n     RY\n     WIDE\n  Ranges Found:                   2\n"
                       "  Range Size Mismatches:          1\n  Values Transferred:             6\n"))
      << out;
  EXPECT_FALSE(has(out, "Error Code"));
}

// An index variable of the loops around the statement writes its value;
// a range name left to its default has none to take (message 149).
TEST(Ole, AnIndexVariableWritesItsValue) {
  {
    Folder f;
    const std::string out = run(calc({"SETS:", " S /A B C/: Y;", "ENDSETS"},
                                     {" @FOR(S(i) | i #EQ# 2: Y(i) = 7; @OLE('book.xlsx', 'ONE', 'RY') = i, Y);"}));
    EXPECT_FALSE(has(out, "Error Code")) << out;
    EXPECT_EQ(values("ONE"), (std::vector<double>{2}));
  }
  {
    Folder f;
    const std::string before = bytes_of("book.xlsx");
    const std::string out = run(calc({"SETS:", " S /A B C/;", "ENDSETS"}, {" @FOR(S(i): @OLE('book.xlsx') = i);"}));
    EXPECT_TRUE(has(out, "  Target range names and ODBC column names can't\n  take default values for index variable output."))
        << out;
    EXPECT_EQ(bytes_of("book.xlsx"), before);
  }
}

TEST(Ole, OneRangeSplitAmongObjectsAndMembersFromARange) {
  Folder f;
  const std::string out = run(calc({"SETS:", " S / @OLE('book.xlsx', 'RS') /: X;", "ENDSETS"},
                                   {" X = @OLE('book.xlsx', 'RX');", " @FOR(S(i): X(i) = X(i) + 1);",
                                    " @OLE('book.xlsx', 'BOTH') = S, X;"}));
  EXPECT_FALSE(has(out, "Error Code")) << out;
  EXPECT_EQ(names("RS"), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
  EXPECT_EQ(values("RX"), (std::vector<double>{2.5, 3.5, 4.5}));
}

TEST(Ole, DerivedSetFromARangeOfNames) {
  const std::vector<std::string> sets = {"SETS:", " A / A1 A2 A3 /;", " B / B1 B2 B3 /;", " P(A, B);", "ENDSETS"};
  {
    Folder f;
    const std::string out = run(calc(sets, {" P = @OLE('book.xlsx', 'PAIRS');", " N = @SIZE(P);",
                                            " @OLE('book.xlsx', 'ONE') = N;"}));
    EXPECT_FALSE(has(out, "Error Code")) << out;
    EXPECT_EQ(values("ONE"), (std::vector<double>{3}));
  }
  {
    Folder f;
    const std::string out = run(calc(sets, {" P = @OLE('book.xlsx', 'FIVE');"}));
    EXPECT_TRUE(has(out, "  Invalid number of data values for object:\n    P\n  Number of values found:              5\n"
                         "  Number of values expected:           6"))
        << out;
  }
}

// Each failure gets its message, and the workbook stays as it was.
TEST(Ole, FailuresLeaveTheWorkbookAsItWas) {
  struct Case {
    std::string statement;
    std::string message;
  };
  const std::vector<Case> cases = {
      {" @OLE('book.xlsx', 'SMALL') = X;",
       "  The following range is too small to receive\n  all requested output: SMALL\n\n     Cells in range:"
       "            2\n     Cells required:            3"},
      {" X = @OLE();", "  Default workbook not open."},
      {" X = @OLE('damaged.xlsx', 'RX');", "  Unable to open file:\n    damaged.xlsx"},
      {" X = @OLE('missing.xlsx', 'RX');", "  Unable to open file:\n    missing.xlsx"},
      {" X = @OLE('book.xlsx', 'NOSUCH');", "  Unable to locate range name: NOSUCH"},
      {" X = @OLE('book.xlsx', 'NOSHEET!A1:A3');", "  Unable to locate range name: NOSHEET!A1:A3"},
      {" X = @OLE('book.xlsx', 'TWO');", "  Error reading from: book.xlsx"},
      {" @OLE('locked.xlsx', 'RX') = X;", "  Unable to open file:\n    locked.xlsx"},
      // Write lists: a range too small, a line of one item for two ranges,
      // a range not found or of two areas, a locked workbook.
      {" @OLE('book.xlsx', 'SMALL') = @WRITEFOR(S(i): X(i));",
       "  The following range is too small to receive\n  all requested output: SMALL\n\n     Cells in range:"
       "            2\n     Cells required:            3"},
      {" @OLE('book.xlsx', 'RS', 'RX') = @WRITE('a', 1);",
       "  Incorrect number of ranges specified:            2\n  Number of ranges required:                       1"},
      {" @OLE('book.xlsx', 'NOSUCH') = @WRITE(1);", "  Unable to locate range name: NOSUCH"},
      {" @OLE('book.xlsx', 'TWO') = @WRITE(1);", "  The following spreadsheet range is discontinuous:\n     TWO"},
      {" @OLE('locked.xlsx', 'RX') = @WRITEFOR(S(i): X(i));", "  Unable to open file:\n    locked.xlsx"},
  };
  for (const Case& c : cases) {
    Folder f;
    const std::string book = bytes_of("book.xlsx");
    {
      std::ofstream("damaged.xlsx") << book.substr(0, 100);
      std::ofstream("locked.xlsx", std::ios::binary) << book;
      std::ofstream(".~lock.locked.xlsx#") << "someone";
    }
    const std::string out =
        run(calc({"SETS:", " S /1..3/: X;", "ENDSETS"}, {" @FOR(S(i): X(i) = i);", c.statement}));
    EXPECT_TRUE(has(out, c.message)) << c.statement << "\n" << out;
    EXPECT_EQ(bytes_of("book.xlsx"), book) << c.statement;
    EXPECT_EQ(bytes_of("locked.xlsx"), book) << c.statement;
  }
}

// A workbook another engine is writing (its link holds the lock file) is
// refused with the lock message; what the other writes is kept.
TEST(Ole, AWorkbookAnotherEngineWritesIsRefused) {
  Folder f;
  XlxHandle other = 0;
  ASSERT_NE(XLXINIT(&other), 0);
  ASSERT_NE(XLXOPENFILE(&other, "book.xlsx") & 1, 0);
  const double v = 99;
  const std::int32_t one = 1;
  std::int32_t cells = 0;
  ASSERT_EQ(XLXPUTVALUES(&other, "ONE", &v, &one, &cells), 0);
  for (const char* statement : {" @OLE('book.xlsx', 'RY') = X;", " @OLE('book.xlsx', 'RY') = @WRITEFOR(S(i): X(i));"}) {
    const std::string out = run(calc({"SETS:", " S /1..3/: X;", "ENDSETS"}, {" @FOR(S(i): X(i) = i);", statement}));
    EXPECT_TRUE(has(out, "  Unable to open file:\n    book.xlsx")) << statement << "\n" << out;
  }
  EXPECT_EQ(XLXEXIT(&other), XLX_OK);
  EXPECT_EQ(values("ONE"), (std::vector<double>{99}));
  EXPECT_EQ(values("RY"), (std::vector<double>{3, 5, 7}));
}

// A write list of a calculation section goes into ranges: one range takes
// every item in order; with several ranges each takes its item of every
// line. An empty workbook name is the active workbook.
TEST(Ole, CalcWriteListsGoToRanges) {
  Folder f;
  const std::string out =
      run(calc({"SETS:", " S /P Q R/: X;", "ENDSETS"},
               {" @FOR(S(i): X(i) = 1.5 * i);", " @OLE('book.xlsx', 'RS', 'RX', 'RY') = @WRITEFOR(S(i): S(i), X(i), 10 * X(i));",
                " @OLE('', 'WIDE') = @WRITE('total', @SUM(S: X));"}));
  EXPECT_FALSE(has(out, "Error Code")) << out;
  EXPECT_EQ(names("RS"), (std::vector<std::string>{"P", "Q", "R"}));
  EXPECT_EQ(values("RX"), (std::vector<double>{1.5, 3, 4.5}));
  EXPECT_EQ(values("RY"), (std::vector<double>{15, 30, 45}));
  EXPECT_EQ(names("WIDE"), (std::vector<std::string>{"total", "9"}));
  EXPECT_TRUE(has(out, "  Workbook:              book.xlsx\n  Ranges Specified:               3\n     RS\n     RX\n     RY\n"
                       "  Ranges Found:                   3\n  Range Size Mismatches:          0\n"
                       "  Values Transferred:             9\n"))
      << out;
  EXPECT_TRUE(has(out, "  Ranges Specified:               1\n     WIDE\n  Ranges Found:                   1\n"
                       "  Range Size Mismatches:          1\n  Values Transferred:             2\n"))
      << out;
}

// Data sections read at compile time; an output statement becomes an output
// operation whose texts are in their normal form (here the active workbook),
// and the spreadsheet target writes it when the driver runs it.
TEST(Ole, DataSectionsReadAndTheirOutputOperationWrites) {
  Folder f;
  tvtest::Engine e;
  e.run({"MODEL:", "SETS:", " S: X;", "ENDSETS", "DATA:", " S = @OLE('book.xlsx', 'RS');",
         " X = @OLE('book.xlsx', 'RX');", " @OLE('', 'RY', 'Data!$H$1:$H$5') = X, S;", "ENDDATA", "END"});
  ASSERT_EQ(tv::COMPILE(e.ws(), e.env(), 0), -1) << tvtest::host().output;
  const tv::OutputOps& o = e.env().data.output;
  ASSERT_EQ(o.ends.count, 1);
  const std::int32_t* words = tv::block_words(e.ws(), e.env(), o.list.id);
  const std::int32_t length = tv::block_words(e.ws(), e.env(), o.ends.id)[0];
  std::string texts;
  for (std::int32_t p = 6; p < length; ++p) texts += words[p] == 0 ? '|' : static_cast<char>(words[p]);
  EXPECT_EQ(texts, "book.xlsx||RY|Data!$H$1:$H$5||");  // target 4: one unused text
  tvtest::host().output.clear();
  EXPECT_EQ(tv::run_spreadsheet_objects(e.ws(), e.env(), words, length), 0);
  tv::sheet::end_spreadsheet_link(e.env());
  EXPECT_EQ(values("RY"), (std::vector<double>{1.5, 2.5, 3.5}));
  EXPECT_EQ(names("Data!$H$1:$H$5"), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
  EXPECT_TRUE(has(tvtest::host().output, "  Range Size Mismatches:          1\n  Values Transferred:             6"))
      << tvtest::host().output;
}

// After a solve the output operations driver sends @OLE outputs to the
// spreadsheet targets: an object list to its range, a write list to the
// block a single cell anchors; the workbook is saved when the run ends.
TEST(Ole, OutputOperationsAfterASolveWriteTheWorkbook) {
  Folder f;
  const std::string out = run({"SETS:", " S: X, Y;", "ENDSETS", "DATA:", " S = @OLE('book.xlsx', 'RS');",
                               " X = @OLE('book.xlsx', 'RX');", " @OLE('book.xlsx', 'RY') = Y;",
                               " @OLE('book.xlsx', 'ONE') = @WRITEFOR(S(i): S(i), Y(i));", "ENDDATA",
                               "MAX = @SUM(S: Y);", "@FOR(S: Y <= 2 * X);"});
  EXPECT_FALSE(has(out, "Error")) << out;
  EXPECT_EQ(values("RY"), (std::vector<double>{3, 5, 7}));
  EXPECT_EQ(names("Data!$F$1:$G$3"), (std::vector<std::string>{"ALPHA", "3", "BETA", "5", "GAMMA", "7"}));
  // A range the workbook lacks: the entry's message, then the driver's.
  const std::string bad = run({"SETS:", " S /1..2/: Y;", "ENDSETS", "DATA:", " @OLE('book.xlsx', 'NOSUCH') = Y;",
                               "ENDDATA", "MAX = @SUM(S: Y);", "@FOR(S: Y <= 1);"});
  EXPECT_TRUE(has(bad, "A specified spreadsheet range was not found.\n     NOSUCH")) << bad;
  EXPECT_TRUE(has(bad, "Unable to complete all output operations.")) << bad;
}

// A workbook that cannot be saved (the disk is full) loses what was written
// into it: the run reports the write failure (message 195) and fails, and
// the workbook stays as it was, without a temporary file beside it. Its
// results were written by a calculation section (saved as the compilation
// ends), by the output operations after the solve (saved as the run ends),
// and before the link switched to another workbook.
TEST(Ole, AWorkbookThatCannotBeSavedFailsTheRun) {
  const std::vector<std::string> base = {"MODEL:", "SETS:", " S /1..3/: Y;", "ENDSETS", "MAX = @SUM(S: Y);",
                                         "@FOR(S: Y <= 2);"};
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int failures;  // workbooks not saved
  };
  const std::vector<Case> cases = {
      {"calculation section", {"CALC:", " @FOR(S(i): Y(i) = i);", " @OLE('book.xlsx', 'RY') = Y;", "ENDCALC"}, 1},
      {"output operation", {"DATA:", " @OLE('book.xlsx', 'RY') = Y;", "ENDDATA"}, 1},
      // (book.xlsx when the link switches, other.xlsx as the compilation ends)
      {"switching workbooks",
       {"CALC:", " @FOR(S(i): Y(i) = i);", " @OLE('book.xlsx', 'RY') = Y;", " @OLE('other.xlsx', 'RY') = Y;", "ENDCALC"},
       2},
  };
  for (const Case& c : cases) {
    Folder f;
    tvtest::make_book(".", "other.xlsx");
    const std::string book = bytes_of("book.xlsx");
    std::vector<std::string> lines = base;
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back("END");
    tvtest::Engine e;
    e.run(lines);
    tvtest::host().calls.clear();
    std::int32_t result = 0;
    {
      const tvtest::FileSizeLimit full(512);
      result = tv::SOLVER(e.ws(), e.env(), tv::solver_mode::SOLVE, 0, nullptr, 0, 0, " ", -1);
    }
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(tvtest::host().count("EBOX 195"), c.failures) << c.name << "\n" << tvtest::host().output;
    EXPECT_TRUE(has(tvtest::host().output, "  An error occurred while attempting to write to a file.")) << c.name;
    EXPECT_EQ(bytes_of("book.xlsx"), book) << c.name;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++files;
    EXPECT_EQ(files, 2u) << c.name << ": a temporary file was left";
    // With room on the disk the same run saves its results.
    tvtest::host().calls.clear();
    EXPECT_NE(tv::SOLVER(e.ws(), e.env(), tv::solver_mode::SOLVE, 0, nullptr, 0, 0, " ", -1), 0) << c.name;
    EXPECT_EQ(tvtest::host().count("EBOX 195"), 0) << c.name << "\n" << tvtest::host().output;
    EXPECT_EQ(values("RY").size(), 3u) << c.name;
  }
}

// After a solve with range analysis (DUALCO 2) an object list sends the
// values, ranges, slacks and dual prices of variables and rows, one range
// each; with ranges off the entry fails with message 184, on a row
// substituted out with 141, and writes nothing.
TEST(Ole, RangesAndRowValuesGoToRanges) {
  Folder f;
  const std::vector<std::string> model = {
      "MODEL:", "SETS:", " S /A B/: X, P;", " K /1 2/: B;", " KS(K, S): W;", "ENDSETS", "MAX = @SUM(S: P * X);",
      "@FOR(K(i): [R] @SUM(S(j): W(i, j) * X(j)) <= B(i));", "X(1) <= 3;", "[FX] Z = 1;", "DATA:", " P = 3 2;", " B = 4 9;",
      " W = 1 1 1 3;",
      " @OLE('book.xlsx', 'Data!$J$1:$J$2', 'Data!$K$1:$K$2', 'Data!$L$1:$L$2', 'Data!$M$1:$M$2', 'Data!$N$1:$N$2',"
      " 'Data!$O$1:$O$2', 'Data!$P$1:$P$2') = X, @RANGEU(X), @RANGED(X), R, @DUAL(R), @RANGEU(R), @RANGED(R);",
      "ENDDATA", "END", "GO"};
  tvtest::Engine e;
  std::vector<std::string> lines = model;
  lines.insert(lines.begin(), "SET DUALCO 2");
  const std::string out = e.run(lines);
  EXPECT_FALSE(has(out, "Error")) << out;
  EXPECT_TRUE(has(out, "  Ranges Found:                   7\n  Range Size Mismatches:          0\n"
                       "  Values Transferred:            14\n")) << out;
  const std::vector<std::vector<double>> expected = {{3, 1}, {1e30, 1}, {1, 2}, {0, 3}, {2, 0}, {1, 1e30}, {1, 3}};
  const char* columns = "JKLMNOP";
  for (std::size_t c = 0; c < expected.size(); ++c) {
    const std::string range = std::string("Data!$") + columns[c] + "$1:$" + columns[c] + "$2";
    const std::vector<double> got = values(range.c_str());
    ASSERT_EQ(got.size(), 2U) << range;
    for (std::size_t k = 0; k < 2; ++k) EXPECT_NEAR(got[k], expected[c][k], 1e-6 * std::max(1.0, expected[c][k])) << range;
  }
  tvtest::Engine off;
  lines[0] = "SET DUALCO 1";
  // Not rewritten at all: a rewrite with the same cells would still change
  // the file's time (and its archive's times, when a second boundary falls
  // between).
  const std::string before = bytes_of("book.xlsx");
  const auto written = std::filesystem::last_write_time("book.xlsx");
  const std::string refused = off.run(lines);
  EXPECT_TRUE(has(refused, "Range values can't be reported when range")) << refused;
  EXPECT_EQ(bytes_of("book.xlsx"), before);
  EXPECT_EQ(std::filesystem::last_write_time("book.xlsx"), written);
  // The ranges of a row substituted out of the model: message 141.
  tvtest::Engine substituted;
  lines[0] = "SET DUALCO 2";
  lines[lines.size() - 4] = " @OLE('book.xlsx', 'Data!$J$1') = @RANGEU(FX);";
  const std::string sub = substituted.run(lines);
  EXPECT_TRUE(has(sub, "Range values were requested on a row that was")) << sub;
  EXPECT_EQ(bytes_of("book.xlsx"), before);
  EXPECT_EQ(std::filesystem::last_write_time("book.xlsx"), written);
}

// A write list into one cell: the cell anchors a block of the items' rows
// and columns.
TEST(Ole, AWriteListGrowsFromASingleCell) {
  Folder f;
  tvtest::Engine e;
  const char* a = "first";
  const char* b = "second";
  const double x = 1.25, y = -2;
  const std::vector<std::int32_t> kinds = {1, 0, 1, 0};
  const std::vector<std::int64_t> cells = {reinterpret_cast<std::int64_t>(a), reinterpret_cast<std::int64_t>(&x),
                                           reinterpret_cast<std::int64_t>(b), reinterpret_cast<std::int64_t>(&y)};
  EXPECT_EQ(tv::run_spreadsheet_write_list(e.ws(), e.env(), "book.xlsx", {"ONE"}, kinds, cells, 2), 0);
  // Too small a range for the items: message 224, nothing written.
  EXPECT_EQ(tv::run_spreadsheet_write_list(e.ws(), e.env(), "book.xlsx", {"SMALL"}, {0, 0, 0}, {cells[1], cells[1], cells[1]}, 1),
            tv::OUTPUT_TOO_SMALL);
  tv::sheet::end_spreadsheet_link(e.env());
  EXPECT_EQ(names("Data!$F$1:$G$2"), (std::vector<std::string>{"first", "1.25", "second", "-2"}));
  EXPECT_EQ(values("SMALL"), (std::vector<double>{1.5, 2.5}));
}

// A workbook name longer than the link's text is refused, never cut to a
// shorter name that could open or overwrite another file.
TEST(Ole, AnOverlongWorkbookNameIsRefused) {
  Folder f;
  const std::string cut(799, 'b');
  { std::ofstream(cut, std::ios::binary) << bytes_of("book.xlsx"); }
  const std::string before = bytes_of(cut);
  tvtest::Engine e;
  EXPECT_EQ(tv::sheet::open_workbook(e.env(), cut + std::string(100, 'b')), tv::sheet::OpenStatus::NotOpen);
  EXPECT_EQ(tv::sheet::open_workbook(e.env(), cut), tv::sheet::OpenStatus::NotOpen);  // no room for its NUL
  tv::sheet::end_spreadsheet_link(e.env());
  EXPECT_EQ(bytes_of(cut), before);
}

// What the spreadsheet program shows of a workbook the engine wrote: the
// values in the cells' own styles, the other sheet as it was.
TEST(Ole, TheSpreadsheetProgramShowsWhatTheModelWrote) {
  Folder f;
  const std::string out = run(calc({"SETS:", " S /1..3/: X;", "ENDSETS"},
                                   {" @FOR(S(i): X(i) = 10 * i + 0.125);", " @OLE('book.xlsx', 'RX') = X;"}));
  EXPECT_FALSE(has(out, "Error"));
  if (!tvtest::have_libreoffice()) GTEST_SKIP() << "LibreOffice is not installed";
  auto sheets = tvtest::sheets_as_shown(f.dir.path() + "/book.xlsx", f.dir.path());
  ASSERT_EQ(sheets.count("Data"), 1u);
  const auto& d = sheets["Data"];
  ASSERT_GE(d.size(), 4u);
  EXPECT_EQ(d[0], (std::vector<std::string>{"Name", "Value", "Twice", "", "a1", "7"}));
  EXPECT_EQ((std::vector<std::string>{d[1][1], d[2][1], d[3][1]}), (std::vector<std::string>{"10.13", "20.13", "30.13"}));
  EXPECT_EQ(sheets["Other"][0], (std::vector<std::string>{"keep me", "42"}));
}

}  // namespace
