// @TEXT and @POINTER in calculation and data sections: the values read, the
// messages of bad files and arguments, and the values handed to the
// calling program's memory.
#include <gtest/gtest.h>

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

std::vector<std::string> model(std::vector<std::string> lines) {
  lines.insert(lines.begin(), "MODEL:");
  lines.push_back("END");
  return lines;
}

const std::vector<std::string> SETS = {"SETS:", " S /A B C D/: X, Y;", "ENDSETS"};

// The model with the sets, the lines and an objective of its own, solved.
std::vector<std::string> with_sets(std::vector<std::string> lines) {
  lines.insert(lines.begin(), SETS.begin(), SETS.end());
  lines.insert(lines.end(), {"MAX = QQ;", "QQ <= 1;"});
  std::vector<std::string> m = model(lines);
  m.push_back("GO");
  return m;
}

TEST(TextInput, CalculationAndDataSectionsReadTheirValues) {
  tvtest::TempDir dir;
  const std::string four = dir.write("four.txt", "1 2\n3 4\n");
  const std::string eight = dir.write("eight.txt", "1, 10\n2, 20\n3, 30\n4, 40\n");
  Engine e;
  const std::string out = e.run(with_sets(
      {"DATA:", " X, Y = @TEXT('" + eight + "');", "ENDDATA", "CALC:", " @WRITE(X(4), ' ', Y(4), @NEWLINE(1));",
       " X = @TEXT('" + four + "');", " Z = @TEXT('" + four.substr(0, four.size() - 8) + "one.txt');", "ENDCALC"}));
  EXPECT_TRUE(has(out, "4 40")) << out;
  // The missing file of the last statement: the values before it stay.
  EXPECT_TRUE(has(out, "[Error Code:   55]")) << out;
  EXPECT_TRUE(has(out, "one.txt")) << out;
}

TEST(TextInput, BadFilesAndTargetsGiveTheirMessages) {
  tvtest::TempDir dir;
  struct Case {
    std::string section, statement, file, message, detail;
  };
  const std::vector<Case> cases = {
      {"DATA", "X, Y = @TEXT('F');", "1 2 3 4 5 6 7", "[Error Code:   29]",
       "required number of values is:           8."},
      {"DATA", "X, Y = @TEXT('F');", "1 2 3 4 5 6 7 8 9", "[Error Code:   59]", "Number of values needed:            8"},
      {"CALC", "X = @TEXT('F');", "1 2 3", "[Error Code:   29]", "required number of values is:           4."},
      {"DATA", "X, Z = @TEXT('F');", "1 2 3 4 5", "[Error Code:   16]", "same parent set"},
      {"DATA", "Z, X = @TEXT('F');", "1 2 3 4 5", "[Error Code:   16]", "same parent set"},
      {"DATA", "X = @TEXT('F');", "1 2 x 4", "[Error Code:   57]", "on line:"},
      {"CALC", "X = @TEXT('F');", "", "[Error Code:   55]", "@TEXT data file"},
  };
  for (const Case& c : cases) {
    std::string file = dir.path() + "/missing.txt";
    if (!c.file.empty()) file = dir.write("in.txt", c.file + "\n");
    std::string statement = c.statement;
    statement.replace(statement.find("'F'"), 3, "'" + file + "'");
    Engine e;
    const std::string out = e.run(with_sets({c.section + ":", " " + statement, "END" + c.section}));
    EXPECT_TRUE(has(out, c.message) && has(out, c.detail)) << statement << "\n" << out;
  }
}

// A write list of a calculation section goes to the file, after the
// objects an earlier statement wrote there; a write list stands only after
// @TEXT (or @OLE): a database or the caller's memory takes none here.
TEST(TextOutput, CalculationWriteListsGoToTheFile) {
  tvtest::TempDir dir;
  const std::string f = "'" + dir.path() + "/out.txt'";
  Engine e;
  const std::string out = e.run(with_sets({"CALC:", " @FOR(S(i): X(i) = i);", " @TEXT(" + f + ") = S, X;",
                                           " @TEXT(" + f + ", 'a') = @WRITE('total ', @SUM(S: X), @NEWLINE(1));",
                                           " @TEXT(" + f + ") = @WRITEFOR(S(i) | i #GT# 2: S(i), ' ', X(i), @NEWLINE(1));",
                                           " @WRITE('on the screen', @NEWLINE(1));", "ENDCALC"}));
  EXPECT_FALSE(has(out, "Error Code")) << out;
  EXPECT_TRUE(has(out, "on the screen")) << out;
  EXPECT_EQ(dir.read("out.txt"),
            " A        1.000000\n B        2.000000\n C        3.000000\n D        4.000000\n"
            "total 10.00000\nC 3.000000\nD 4.000000\n");
  const std::vector<std::pair<std::string, std::string>> bad = {
      {" Z = @WRITE('x');", "[Error Code:   11]"},
      {" Z = @WRITEFOR(S: X);", "[Error Code:   11]"},
      {" @POINTER(1) = @WRITE('x');", "[Error Code:   84]"},
      {" @ODBC('dsn', 'T', 'C') = @WRITEFOR(S: X);", "[Error Code:   84]"},
      {" @TEXT(" + f + ") = X, @WRITE('x');", "[Error Code:   11]"},
  };
  for (const auto& [statement, message] : bad) {
    Engine e2;
    const std::string o = e2.run(with_sets({"CALC:", statement, "ENDCALC"}));
    EXPECT_TRUE(has(o, message)) << statement << "\n" << o;
  }
}

// A file name longer than the run's open-file table holds is refused, not
// cut.
TEST(TextOutput, AFileNameTooLongIsRefused) {
  Engine e;
  const std::string name = "/tmp/" + std::string(600, 'f');
  const std::string out = e.run(with_sets({"CALC:", " @TEXT('" + name + "') = X;", "ENDCALC"}));
  EXPECT_TRUE(has(out, "[Error Code:   48]")) << out;
}

TEST(PointerData, ValuesComeFromAndGoToTheCallersMemory) {
  Engine e;
  host().reset();
  host().pointer_values[1] = {1, 2, 3, 4};
  host().pointer_values[7] = {5, 50, 6, 60, 7, 70, 8, 80};
  const std::string out = e.run(with_sets({"DATA:", " X, Y = @POINTER(7);", "ENDDATA", "CALC:", " @POINTER(2) = X, Y;",
                                           " Y = @POINTER(1);", " @POINTER(3) = Y;", "ENDCALC"}));
  EXPECT_FALSE(has(out, "Error Code")) << out;
  // One pointer for two objects: member by member, the objects in turn.
  EXPECT_EQ(host().pointer_values[2], (std::vector<double>{5, 50, 6, 60, 7, 70, 8, 80}));
  EXPECT_EQ(host().pointer_values[3], (std::vector<double>{1, 2, 3, 4}));
}

TEST(PointerData, BadPointersGiveTheirMessages) {
  struct Case {
    std::string statement, message;
  };
  const std::vector<Case> cases = {
      {"@POINTER(2.5) = X;", "[Error Code:  107]"},
      {"@POINTER(0) = X;", "[Error Code:  107]"},
      {"X = @POINTER(9);", "[Error Code:  144]"},  // the host refuses an area it lacks
      {"@POINTER(1) = S;", ""},                    // a set alone goes to the set service
      {"@POINTER(1) = X, S;", "[Error Code:  283]"},
  };
  for (const Case& c : cases) {
    Engine e;
    host().reset();
    host().pointer_values[1] = {1, 2, 3, 4};
    host().refused_pointers = {9};
    const std::string out = e.run(with_sets({"CALC:", " " + c.statement, "ENDCALC"}));
    if (c.message.empty()) EXPECT_FALSE(has(out, "Error Code")) << c.statement << "\n" << out;
    else EXPECT_TRUE(has(out, c.message)) << c.statement << "\n" << out;
  }
  // The host refuses the values: message 107 with the pointer number.
  Engine e;
  host().reset();
  host().refused_pointers = {4};
  const std::string out = e.run(with_sets({"CALC:", " @POINTER(4) = X;", "ENDCALC"}));
  EXPECT_TRUE(has(out, "Invalid @POINTER() index value:    4")) << out;
}

}  // namespace
