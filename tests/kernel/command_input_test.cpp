/*
 * Follows command lines from their source to the engine's input buffer. TAKE and DOMEMTAKE push a
 * file or a host text level on one stack, READ_CMDLINE fetches the next line from the current
 * level, and UNDOMEMTAKE and CLOSE_TAKE_FILES take levels off again. The tests read through
 * next_line and then look at the stack depth, the input unit and the text the recording host
 * received. Since that host is shared, each test resets it before reading.
 */
#include <gtest/gtest.h>

#include <string>

#include "kernel/command_input.h"
#include "kernel/file_layer.h"
#include "kernel/params.h"
#include "support/recording_host.h"
#include "support/temp_files.h"

namespace {

using tvtest::host;

// Reads the next command line and returns it from the cursor to its end.
std::string next_line(tvtest::Engine& e) {
  TVKTYPE& env = e.env();
  // An end of 0 stands for an empty line, so both positions are cleared first and a value left by
  // the line before cannot be taken for a new one.
  env.io.input_end = 0;
  env.io.input_cursor = 0;
  tv::READ_CMDLINE(env, ": ", 1, 1);
  if (env.io.input_end == 0) return "<empty>";
  // Cursor and end are 1-based and inclusive: cursor 1 and end 5 give the five characters from c +
  // 0, as for FIRST.
  return std::string(env.text.input_line.c + env.io.input_cursor - 1,
                     static_cast<std::size_t>(env.io.input_end - env.io.input_cursor + 1));
}

TEST(CommandInput, TakeFileLines) {
  tvtest::TempDir dir;
  const std::string f = dir.write("a.tvf", "first\r\n! a comment line\n  \tsecond  x\nlast without end");
  tvtest::Engine e(10000);
  host().reset();
  tv::TAKE(e.ws(), e.env(), f);
  EXPECT_EQ(e.env().io.take_depth, 1);
  EXPECT_EQ(next_line(e), "FIRST");
  EXPECT_EQ(next_line(e), "SECOND  X") << "comment lines are skipped, tabs are blanks";
  // Two blanks and a tab come before the word in the file, so the untouched copy has it at offset
  // 3.
  EXPECT_EQ(std::string(e.env().text.input_echo.c + 3, 6), "second") << "the typed case is kept";
  EXPECT_EQ(next_line(e), "LAST WITHOUT END");
  EXPECT_EQ(next_line(e), "<empty>") << "the end of the outermost file gives an empty line";
  EXPECT_EQ(e.env().io.take_depth, 0);
  EXPECT_EQ(e.env().io.input_unit, 0);
  EXPECT_EQ(host().count("EVENTLOOP"), 0);
}

TEST(CommandInput, OverlongLineIsReportedOnceAndItsTailDropped) {
  tvtest::TempDir dir;
  const std::string longline = "TRACE " + std::string(1500, '9');
  const std::string f = dir.write("long.tvf", longline + "\nNEXT\n");
  tvtest::Engine e(10000);
  host().reset();
  // The tests here that look for a message's text in the host's output set ERRDLG to 0 first.
  tv::icell(e.env(), tv::prm::ERRDLG) = 0;
  tv::TAKE(e.ws(), e.env(), f);
  const std::string first = next_line(e);
  // The line has 6 + 1500 = 1506 characters, of which 799 are kept.
  EXPECT_EQ(first.size(), 799u);
  EXPECT_NE(host().output.find("[Error Code:    3]"), std::string::npos);
  EXPECT_NE(host().output.find("so that line length does not exceed: 800"), std::string::npos);
  EXPECT_NE(host().output.find("\n TRACE 9999"), std::string::npos) << "the start of the line is shown";
  EXPECT_EQ(next_line(e), "NEXT") << "the tail of the long line never runs as a command";
}

// Characters lost past the line capacity give message 3 also when the part
// kept ends in blanks; blanks alone lost past it do not.
TEST(CommandInput, LostCharactersAreReportedWhenTheKeptPartEndsInBlanks) {
  // 6 + 780 + 13 = 799 characters, just what the buffer keeps, so whatever a case appends is the
  // part that gets lost.
  const std::string kept = "TRACE " + std::string(780, '9') + std::string(13, ' ');
  struct Case {
    std::string line;
    bool from_host;
    bool reported;
  };
  const Case cases[] = {
      {kept + "TAIL", false, true},  {kept + "      ", false, false},
      {"TRACE 99   ", false, false}, {kept + "TAIL", true, true},  // the host hands over what fills the line
      {"TRACE 99   ", true, false},
  };
  // A new engine and a host reset for each case keep the cut flag and the output of one case out
  // of the next.
  for (const Case& c : cases) {
    tvtest::TempDir dir;
    tvtest::Engine e(10000);
    host().reset();
    tv::icell(e.env(), tv::prm::ERRDLG) = 0;
    if (c.from_host) {
      host().input = {c.line};
    } else {
      tv::TAKE(e.ws(), e.env(), dir.write("long.tvf", c.line + "\nNEXT\n"));
    }
    EXPECT_EQ(next_line(e).substr(0, 6), "TRACE ");
    EXPECT_EQ(host().output.find("[Error Code:    3]") != std::string::npos, c.reported)
        << c.line.size() << (c.from_host ? " from the host" : " from a take file");
    // The flag must agree with the message in both directions, also for lines that come from the
    // host.
    EXPECT_EQ(e.env().io.input_line_cut != 0, c.reported);
  }
}

TEST(CommandInput, BinaryBytesAndEmptyFile) {
  tvtest::TempDir dir;
  // The length 5 is needed because the text holds a NUL byte; built from the pointer alone, the
  // string would end after the A.
  const std::string f = dir.write("bin.tvf", std::string("A\0B\x01\xff", 5) + "\n");
  const std::string empty = dir.write("empty.tvf", "");
  tvtest::Engine e(10000);
  host().reset();
  tv::TAKE(e.ws(), e.env(), f);
  // The bytes come as they are: a NUL byte in model text is refused when
  // the model is compiled.
  EXPECT_EQ(next_line(e), std::string("A\0B\x01\xff", 5));
  // The first file is still open below this one, as its end has not been read yet. One read
  // therefore passes the end of both files and leaves depth 0.
  tv::TAKE(e.ws(), e.env(), empty);
  EXPECT_EQ(next_line(e), "<empty>");
  EXPECT_EQ(e.env().io.take_depth, 0);
}

TEST(CommandInput, NestingLimitAndReturnToTheOuterFile) {
  tvtest::TempDir dir;
  const std::string inner = dir.write("inner.tvf", "INNER\n");
  const std::string outer = dir.write("outer.tvf", "BEFORE\nAFTER\n");
  tvtest::Engine e(10000);
  host().reset();
  tv::icell(e.env(), tv::prm::ERRDLG) = 0;
  tv::TAKE(e.ws(), e.env(), outer);
  EXPECT_EQ(next_line(e), "BEFORE");
  tv::TAKE(e.ws(), e.env(), inner);
  EXPECT_EQ(next_line(e), "INNER");
  EXPECT_EQ(next_line(e), "AFTER") << "an inner file's end continues the outer one";

  // The outer file still holds level 1, so the limit of 10 is reached before this loop ends. The
  // output is cleared afterwards so that the message looked for comes from the next call alone.
  for (int level = 1; level <= 10; ++level) tv::TAKE(e.ws(), e.env(), inner);
  EXPECT_EQ(e.env().io.take_depth, 10);
  host().output.clear();
  tv::TAKE(e.ws(), e.env(), inner);
  EXPECT_NE(host().output.find("  Too many nested TAKE commands."), std::string::npos);
  EXPECT_EQ(e.env().io.take_depth, 10);
  tv::CLOSE_TAKE_FILES(e.env());
  EXPECT_EQ(e.env().io.take_depth, 0);
}

TEST(CommandInput, MissingTakeFile) {
  tvtest::Engine e(10000);
  host().reset();
  tv::icell(e.env(), tv::prm::ERRDLG) = 0;
  tv::TAKE(e.ws(), e.env(), "/nonexistent/none.txt");
  EXPECT_NE(host().output.find(" Unable to open file:\n    /nonexistent/none.txt"), std::string::npos);
  EXPECT_EQ(e.env().io.take_depth, 0);
}

// Mixes file levels and host text levels on the one stack, and checks that each way of closing
// restores the right input unit.
TEST(CommandInput, HostLevelsAndClosingOnlyFiles) {
  tvtest::TempDir dir;
  const std::string f = dir.write("f.tvf", "FROMFILE\n");
  tvtest::Engine e(10000);
  host().reset();
  tv::TAKE(e.ws(), e.env(), f);
  // A host text level on top of the take file: its entry holds the file as the
  // unit to return to; closing all levels must close the file only once.
  EXPECT_EQ(tv::DOMEMTAKE(e.env()), 0);
  EXPECT_EQ(e.env().io.input_unit, tv::MEMTEXT_UNIT);
  host().input = {"from host"};
  EXPECT_EQ(next_line(e), "FROM HOST");
  tv::CLOSE_TAKE_FILES(e.env());
  EXPECT_EQ(e.env().io.take_depth, 0);
  EXPECT_EQ(e.env().io.input_unit, 0);

  EXPECT_EQ(tv::DOMEMTAKE(e.env()), 0);
  tv::UNDOMEMTAKE(e.env());
  EXPECT_EQ(e.env().io.take_depth, 0);
  tv::UNDOMEMTAKE(e.env());  // nothing at depth 0
  EXPECT_EQ(e.env().io.take_depth, 0);

  // The host's text took a file and quit inside it: ending the host level
  // closes that file too, and input returns to where it was before the level.
  tv::TAKE(e.ws(), e.env(), f);
  // Kept to show that input returns to this very file and not merely to the right depth.
  const std::int64_t outer = e.env().io.input_unit;
  EXPECT_EQ(tv::DOMEMTAKE(e.env()), 0);
  tv::TAKE(e.ws(), e.env(), f);
  // Level 1 is the file, level 2 the host text, level 3 the file taken from within it. Ending the
  // host level drops levels 3 and 2 together.
  EXPECT_EQ(e.env().io.take_depth, 3);
  tv::UNDOMEMTAKE(e.env());
  EXPECT_EQ(e.env().io.take_depth, 1);
  EXPECT_EQ(e.env().io.input_unit, outer);
  EXPECT_EQ(e.env().io.take_stack[2], 0) << "the inner file is closed";
  tv::UNDOMEMTAKE(e.env());
  EXPECT_EQ(e.env().io.take_depth, 1) << "a take file is no host level";
  // The line was not read before, so getting it now shows that the outer file stayed open with its
  // position unchanged.
  EXPECT_EQ(next_line(e), "FROMFILE");
}

TEST(CommandInput, HostQuitBecomesQuit) {
  tvtest::Engine e(10000);
  host().reset();
  // No input is queued for the host here, and the reader turns its quit into an ordinary command
  // line.
  EXPECT_EQ(next_line(e), "QUIT");
}

TEST(CommandInput, AnotherConsoleCodeReadsTheHostWithoutAPrompt) {
  tvtest::Engine e(10000);
  host().reset();
  e.env().io.host_console_code = 6;  // the input unit stays 0
  host().input = {"mem"};
  EXPECT_EQ(next_line(e), "MEM");
  EXPECT_EQ(host().output, "");
}

TEST(CommandInput, BatchEchoesLinesAfterThePrompt) {
  tvtest::Engine e(10000);
  host().reset();
  e.env().io.batch_flag = 1;
  // The prompt is written first and the echo follows. The echo puts its own ": " before a line
  // unless the line already starts with a colon after any blanks: "mem" gives ": : mem", while the
  // second line is echoed as it stands.
  host().input = {"mem", ": typed after an echoed prompt", "  : after blanks"};
  next_line(e);
  next_line(e);
  next_line(e);
  EXPECT_EQ(host().output, ": : mem\n: : typed after an echoed prompt\n:   : after blanks\n");
}

TEST(CommandInput, TheEchoNeverShowsAPasswordTypedAfterItsCommand) {
  tvtest::Engine e(10000);
  host().reset();
  e.env().io.batch_flag = 1;
  // For the first two lines the echo stops after the command word, which keeps its typed case; the
  // other two are shown whole.
  host().input = {"dbpwd Secret1", "HIDE hush", "DB x", "DBUID someone"};
  for (int i = 0; i < 4; ++i) next_line(e);
  EXPECT_EQ(host().output, ": : dbpwd\n: : HIDE\n: : DB x\n: : DBUID someone\n")
      << "DB is ambiguous and DBUID's argument is no secret";
}

}  // namespace
