/*
 * Feeds scripted lines to the engine's command loop and checks both the text it prints and the
 * state it leaves in the environment. A script passes through Loop::run to the engine, which takes
 * each line either as a command or as the answer to a prompt. The recording host gathers output,
 * pause texts and stability calls on the other side. Lines still in host().input after a run show
 * that the loop ended before its script did.
 */
#include <gtest/gtest.h>

#include <string>

#include "kernel/internal_stop.h"
#include "kernel/params.h"
#include "kernel/scan.h"
#include "support/recording_host.h"
#include "support/temp_files.h"

namespace {

using tvtest::host;

struct Loop : ::testing::Test {
  tvtest::Engine e{100000};
  // A new Loop, and with it a new engine, is built for each test, but host() is shared by them.
  // Without the reset, output and unread input from an earlier test would be counted here.
  void SetUp() override {
    host().reset();
    tv::icell(e.env(), tv::prm::ERRDLG) = 0;
  }
  std::string run(const std::vector<std::string>& lines) { return e.run(lines); }
  static bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }
};

// A shortened word runs a command only when it fits a single one: GE is still ambiguous, while GEN
// already reaches GENERATE, which then reports the missing model. Unknown words are reported in
// upper case, whatever was typed.
TEST_F(Loop, FullNamesAndUniquePrefixes) {
  struct Case {
    const char* word;
    const char* expect;  // text in the output
  };
  const Case cases[] = {
      {"T", "  Ambiguous command: T"},
      {"GE", "  Ambiguous command: GE"},
      {"SOL", "  Ambiguous command: SOL"},
      {"G", "  Ambiguous command: G"},
      {"foo bar", "  Invalid command: FOO BAR"},
      {"TA", "File name?"},
      {"COMMANDS", " TARVO commands by category."},
      {"GENERATE", "  There is no current model."},
      {"GEN", "  There is no current model."},
      {"M", "  Ambiguous command: M"},
  };
  for (const Case& c : cases) {
    host().reset();
    EXPECT_TRUE(has(run({c.word}), c.expect)) << c.word << ":\n" << host().output;
  }
  for (const char* w : {"TERS", "TERSE", "TERSEO"}) {
    // Back to 0 before each spelling; otherwise the 1 left by TERS would let TERSE and TERSEO pass
    // without having done anything.
    tv::icell(e.env(), tv::prm::TERSEO) = 0;
    run({w});
    EXPECT_EQ(tv::icell(e.env(), tv::prm::TERSEO), 1) << w;
  }
  run({"VERB"});
  EXPECT_EQ(tv::icell(e.env(), tv::prm::TERSEO), 0);
}

// A1 to A6 use up the limit of six errors in a row, so the seventh line of the file is dropped
// together with the file. TRACE 2 comes from the terminal and still runs, which shows that the
// loop itself went on.
TEST_F(Loop, SixErrorsFromATakeFileReturnToTheTerminal) {
  tvtest::TempDir dir;
  const std::string f = dir.write("bad.tvf", "A1\nA2\nA3\nA4\nA5\nA6\nTRACE 3\n");
  const std::string out = run({"TAKE " + f, "TRACE 2"});
  EXPECT_TRUE(has(out, "  Too many consecutive command errors.  Revert to terminal input."));
  EXPECT_EQ(e.env().io.take_depth, 0);
  EXPECT_EQ(e.env().trace_level, 2) << "the file's TRACE 3 never ran; the terminal's did";
}

// Six bad words in all, but the BAT after A3 sets the count back to zero, so neither group gets
// beyond three.
TEST_F(Loop, ARecognisedCommandRestartsTheCount) {
  const std::string out = run({"A1", "A2", "A3", "BAT", "A4", "A5", "A6", "BAT"});
  EXPECT_FALSE(has(out, "Too many consecutive"));
}

// The same six errors that only close a take file end the whole loop in batch mode. TRACE 4 is
// then the one line left unread.
TEST_F(Loop, BatchModeStopsAtTheErrorLimit) {
  const std::string out = run({"BAT", "A1", "A2", "A3", "A4", "A5", "A6", "TRACE 4"});
  EXPECT_TRUE(has(out, "  Too many consecutive errors in batch mode.  TARVO will stop."));
  EXPECT_EQ(e.env().trace_level, 0) << "the loop ended before TRACE";
  EXPECT_EQ(host().input.size(), 1u);
}

TEST_F(Loop, HiddenModelRefusesCommandsWithoutTheFlag) {
  e.env().host.hidden_state = 2;
  const std::string out = run({"TRACE 3", "CLRMEM", "TIME"});
  EXPECT_TRUE(has(out, "  Command not available when model is hidden."));
  EXPECT_EQ(e.env().trace_level, 0);
  EXPECT_TRUE(has(out, "Cumulative HR:MIN:SEC")) << "TIME is allowed while hidden";
}

TEST_F(Loop, ArgumentsOnTheLineOrAtThePrompt) {
  std::string out = run({"TRACE 3"});
  EXPECT_TRUE(has(out, " Old value:       0 New value:       3"));
  out = run({"TRACE", "-2"});
  EXPECT_TRUE(has(out, "Trace level?"));
  EXPECT_EQ(e.env().trace_level, -2);
  run({"TRACE 9"});
  EXPECT_EQ(e.env().trace_level, 5) << "capped at 5";
  // The value is clamped to the smallest 32-bit integer, -2147483648. Its 11 characters do not fit
  // the field of 8 columns, which is therefore filled with asterisks.
  out = run({"TRACE -1E300"});
  EXPECT_EQ(e.env().trace_level, -2147483647 - 1) << "no lower bound but the integer's";
  EXPECT_TRUE(has(out, " New value:********"));
  run({"TRACE 0"});
  out = run({"PAGE ABC"});
  EXPECT_TRUE(has(out, " Old value:       0 New value:       0")) << "letters read as 0";
  out = run({"PAGE", ""});
  EXPECT_TRUE(has(out, "Page length?"));
  EXPECT_TRUE(has(out, "  Command disregarded.")) << "no answer";
  // 63 and 801 are the nearest values outside 64 to 800, so a bound that is off by one would
  // accept one of them.
  out = run({"WIDTH 63"});
  EXPECT_TRUE(has(out, "  Minimum and maximum values for width are:   64  800"));
  out = run({"WIDTH 801"});
  EXPECT_TRUE(has(out, "  Minimum and maximum values for width are:   64  800"));
  run({"WIDTH 120"});
  EXPECT_EQ(tv::icell(e.env(), tv::prm::LINLEN), 120);
  out = run({"IPTOL 0.25"});
  EXPECT_TRUE(has(out, " Old value:      0.10000000E-04 New value:      0.25000000\n"));
  out = run({"IPTOL 2"});
  EXPECT_TRUE(has(out, "  Command disregarded."));
}

// A header in quotes directly after the command word, then the rest of the
// line with blanks folded (none inside parentheses).
TEST_F(Loop, QuotedHeaderAndRestOfLine) {
  struct Case {
    const char* line;
    const char* header;
    int cursor;  // after the header is read
    const char* rest;
  };
  // A header counts only when its quote follows the command word after exactly one blank and is
  // closed again. The cursor then moves past it: "SOLU " has 5 characters and 'My Header' with its
  // quotes 11, which gives 16. In the last three cases it stays at 1, and REST_OF_LINE skips the
  // command word by itself.
  const Case cases[] = {
      {"SOLU 'My Header' x  y", "My Header", 16, "X Y"},
      {"SOLU \"dq\" A( B , C )  D", "dq", 9, "A(B,C) D"},
      {"SOLU  'two blanks'", "", 1, "'TWO BLANKS'"},
      {"SOLU 'open", "", 1, "'OPEN"},
      {"SOLU x ! a comment", "", 1, "X"},
  };
  TVKTYPE& env = e.env();
  for (const Case& c : cases) {
    const std::string typed = c.line;
    std::string upper = typed;
    for (char& ch : upper) ch = tv::UPCASE1(ch);
    // Both copies of the line are needed: the header comes back in its typed case, the rest of the
    // line in upper case.
    env.text.input_echo.set(typed);
    env.text.input_line.set(upper);
    env.io.input_end = static_cast<int>(typed.size());
    env.io.input_cursor = 1;
    EXPECT_EQ(tv::QUOTED_TEXT(env), c.header) << c.line;
    EXPECT_EQ(env.io.input_cursor, c.cursor) << c.line;
    EXPECT_EQ(tv::REST_OF_LINE(env), c.rest) << c.line;
  }
}

TEST_F(Loop, BoundOnIntegerSolution) {
  // HURDLE uses two cells: the integer one tells whether a bound is set, the real one holds it.
  // The integer cell is what distinguishes "no bound" from a bound of zero, so NONE has to clear
  // it.
  std::string out = run({"BIP -5"});
  EXPECT_TRUE(has(out, " Bound on integer solution:      -5.0000000\n"));
  EXPECT_EQ(tv::icell(e.env(), tv::prm::HURDLE), 1);
  EXPECT_EQ(tv::dcell(e.env(), tv::prm::HURDLE), -5.0);
  out = run({"BIP NONE"});
  EXPECT_TRUE(has(out, " Bound on integer solution: NONE"));
  EXPECT_EQ(tv::icell(e.env(), tv::prm::HURDLE), 0);
  out = run({"BIP MAYBE"});
  EXPECT_TRUE(has(out, "  Command disregarded."));
}

TEST_F(Loop, DatabaseCredentialsKeepTheirTypedCase) {
  TVKTYPE& env = e.env();
  run({"DBUID Scott"});
  EXPECT_EQ(std::string(env.data.db_user.c, 6), std::string("Scott\0", 6));
  EXPECT_EQ(env.data.db_user_len, 5);
  // DBPWD without an argument asks for the password, so it arrives as an answer of its own. It may
  // appear neither in the output nor in the 800 characters of input_echo, where typed lines are
  // otherwise kept.
  const std::string out = run({"BAT", "DBPWD", "Tiger Pass"});
  EXPECT_TRUE(has(out, "Database password?"));
  EXPECT_FALSE(has(out, "Tiger")) << "the password is not echoed";
  EXPECT_EQ(std::string(env.data.db_password.c, 11), std::string("Tiger Pass\0", 11));
  EXPECT_EQ(std::string(env.text.input_echo.c, 800).find("Tiger"), std::string::npos);
  run({"BAT"});
  run({"DBUID " + std::string(200, 'u')});
  EXPECT_EQ(env.data.db_user_len, 127) << "cut to 127 characters, a NUL after them";
  EXPECT_EQ(std::string(env.data.db_user.c, 128), std::string(127, 'u') + '\0');
  run({"DBUID", ""});
  EXPECT_EQ(env.data.db_user_len, 0) << "an empty answer stores an empty text";
  EXPECT_EQ(env.data.db_user.c[0], '\0');
}

TEST_F(Loop, PauseShowsItsTextInTypedCase) {
  run({"PAUSE Check the Data"});
  EXPECT_EQ(host().last_pause_text, "Check the Data");
  run({"PAUS"});
  EXPECT_EQ(host().last_pause_text, "");
  tvtest::TempDir dir;
  const std::string f = dir.write("p.tvf", "PAUSE stop here\nTRACE 3\n");
  // With this answer the host reports the pause as interrupted. The file's TRACE 3 must then stay
  // unread, unlike after an ordinary pause.
  host().paws_answer = 1;
  const std::string out = run({"TAKE " + f});
  EXPECT_TRUE(has(out, "  A user interrupt occurred."));
  EXPECT_EQ(e.env().trace_level, 0) << "an interrupted pause closes the take files";
}

TEST_F(Loop, CategoriesOnRequest) {
  std::string out = run({"CAT", "5", "10"});
  EXPECT_TRUE(has(out, " Which category is of interest (1 to  9)?"));
  EXPECT_TRUE(has(out, " The commands in this category are:\n      GO      SOLU    NONZ    RANGE   DEBUG\n"));
  // An empty answer is accepted as a reply to the category question and is consumed, so nothing is
  // left for the loop to read as a command.
  out = run({"CAT", ""});
  EXPECT_EQ(host().input.size(), 0u);
}

TEST_F(Loop, StabilityFlagBracketsEveryCommand) {
  run({"BAT"});
  // Waiting: the host receives -1 (stable); running: 0.
  int waiting = host().count("STABILITY -1"), running = host().count("STABILITY 0");
  EXPECT_GE(waiting, 1);
  EXPECT_GE(running, 1);
}

// A host goes on after an internal stop ended a run: it lays the workspace
// out again (CLRMEM, INTMEM) and solves again. The generated model's arrays
// on the C heap are given back, not forgotten with the workspace (under the
// leak checker of the asan build a lost array fails this test).
TEST_F(Loop, AHostThatGoesOnAfterAStopKeepsNoGeneratedArrays) {
  const std::vector<std::string> model = {"MODEL:", "MAX = 3 * X + 2 * Y;", "X + Y <= 4;", "X * X <= 9;", "END"};
  std::vector<std::string> first = model;
  first.insert(first.end(), {"GO", tvtest::INTERNAL_STOP_LINE});
  // The stop leaves the command loop; the host's boundary takes it.
  EXPECT_THROW(run(first), tv::InternalStop);
  EXPECT_NE(e.env().generator.scalar.row_map_built, 0) << "the model generated before the stop";
  // CLRMEM has to come first: the generated model from the stopped run is still recorded in the
  // environment, and this is the step that must release its arrays before the same model is
  // generated again.
  std::vector<std::string> again = {"CLRMEM"};
  again.insert(again.end(), model.begin(), model.end());
  again.push_back("GO");
  EXPECT_TRUE(has(run(again), "optimal solution found"));
  run({"CLRMEM"});
  // The flag and the pointer have to go back to zero together; a flag left set would claim a row
  // map whose arrays are gone.
  EXPECT_EQ(e.env().generator.scalar.row_map_built, 0);
  EXPECT_EQ(e.env().generator.scalar.lower, 0);
}

TEST_F(Loop, QuitEndsTheLoop) {
  run({"QUIT", "TRACE 3"});
  EXPECT_EQ(e.env().trace_level, 0);
  EXPECT_EQ(host().input.size(), 1u);
}

}  // namespace
