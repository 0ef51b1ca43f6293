/*
 * Sends lines through the engine's line writer and checks where they end up: on the recording
 * host's console, in a stream set as the output unit, or in a file the host has diverted output
 * to. Paging, the report of a failed write and the warning box are checked through the same
 * recording host. Unit 0 is the screen, and settings such as the page length are written straight
 * into the engine's parameter cells before printing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kernel/diversion.h"
#include "kernel/line_writer.h"
#include "kernel/params.h"
#include "support/recording_host.h"
#include "support/temp_files.h"

namespace {

using tvtest::host;

TEST(LineWriter, CutsAtTheLineWidthAndTrimsBlanks) {
  tvtest::Engine e(10000);
  host().reset();
  tv::PRINT_LINE(e.env(), 0, std::string(100, 'x'));
  tv::PRINT_LINE(e.env(), 0, "abc     ");
  tv::PRINT_LINE(e.env(), 0, "        ");
  // The 15 characters past the width of 85 are dropped, not wrapped, and a line of blanks still
  // gives an empty line.
  EXPECT_EQ(host().output, std::string(85, 'x') + "\nabc\n\n");
  tv::PRINT_TEXT(e.env(), 0, "no end ", false);
  EXPECT_EQ(host().calls.back(), "TEXTOUTF 00");
}

// A file that takes no writes (as a full disk): message 195 once, although
// the message's own copy for the output unit fails too; output goes on.
TEST(LineWriter, AFailedFileWriteIsReportedOnce) {
  tvtest::TempDir dir;
  // Writing to a stream opened for reading fails, which brings about the error without filling a
  // disk.
  std::FILE* f = std::fopen(dir.write("read-only.txt", "").c_str(), "r");
  ASSERT_NE(f, nullptr);
  tvtest::Engine e(10000);
  host().reset();
  tv::icell(e.env(), tv::prm::ERRDLG) = 0;
  // A file unit is the stream's pointer carried in a 64-bit integer.
  e.env().io.output_unit = reinterpret_cast<std::int64_t>(f);
  // Counts every occurrence in the output so far. Stepping p by one after a hit keeps the search
  // from finding the same place again.
  auto reports = [] {
    std::size_t n = 0;
    for (std::size_t p = 0; (p = host().output.find("[Error Code:  195]", p)) != std::string::npos; ++p) ++n;
    return n;
  };
  tv::PRINT_LINE(e.env(), e.env().io.output_unit, "a report line");
  EXPECT_EQ(reports(), 1u);
  tv::PRINT_LINE(e.env(), e.env().io.output_unit, "the next line");
  EXPECT_EQ(reports(), 1u);
  tv::PRINT_LINE(e.env(), e.env().io.screen_unit, "the console still works");
  EXPECT_NE(host().output.find("the console still works\n"), std::string::npos);
  // The unit goes back to the screen before the stream is closed, so the engine is not left
  // holding a closed stream.
  e.env().io.output_unit = 0;
  std::fclose(f);
}

TEST(LineWriter, PagesAfterThePageLength) {
  for (bool batch : {false, true}) {
    tvtest::Engine e(10000);
    host().reset();
    // With a page length of 20, the first 20 lines pass without a stop and the 21st asks for MORE
    // before it is shown. In batch mode the same lines run through without a stop.
    tv::icell(e.env(), tv::prm::LENPAG) = 20;
    e.env().io.batch_flag = batch ? 1 : 0;
    for (int i = 0; i < 20; ++i) tv::PRINT_LINE(e.env(), 0, "line");
    EXPECT_EQ(host().count("MORE"), 0);
    tv::PRINT_LINE(e.env(), 0, "21st");
    EXPECT_EQ(host().count("MORE"), batch ? 0 : 1);
    if (!batch) {
      // PRINTB, MORE, then the line itself.
      const auto& c = host().calls;
      // The line itself is the last recorded call, so the two calls before it are at size - 3 and
      // size - 2.
      EXPECT_EQ(c[c.size() - 3], "PRINTB");
      EXPECT_EQ(c[c.size() - 2], "MORE");
    }
  }
}

TEST(LineWriter, NoPagingWhileOutputIsDiverted) {
  tvtest::Engine e(10000);
  host().reset();
  tv::icell(e.env(), tv::prm::LENPAG) = 2;
  // The number is not used as a stream, since the lines below go to unit 0.
  e.env().io.output_unit = 12345;  // any unit other than the screen
  for (int i = 0; i < 5; ++i) tv::PRINT_LINE(e.env(), 0, "line");
  EXPECT_EQ(host().count("MORE"), 0);
}

TEST(LineWriter, WarnBoxShowsTheBuiltInNotice) {
  tvtest::Engine e(10000);
  host().reset();
  host().warn_answer = 1;
  // An empty text brings up the built-in notice, and the host's answer is returned unchanged.
  EXPECT_EQ(tv::WARN_BOX(e.env(), "", 1, 0), 1);
  EXPECT_EQ(host().last_warn_text.size(), 129u);
  EXPECT_EQ(host().last_warn_text, tv::WARN_NOTICE);
  const char text[] = "xxCheck the demand data";
  host().warn_answer = 0;
  // Start 3 is 1-based and 5 is the length, so the two leading x characters are skipped and only
  // "Check" is shown.
  EXPECT_EQ(tv::WARN_BOX(e.env(), text, 3, 5), 0);
  EXPECT_EQ(host().last_warn_text, "Check");
}

}  // namespace

namespace {

TEST(LineWriter, AHostOutputFileTakesTheScreenLines) {
  tvtest::TempDir dir;
  tvtest::Engine e(10000);
  tvtest::host().reset();
  const std::string path = dir.path() + "/host.log";
  // From here until RVRTOUT, lines for the screen unit and for the output unit both go to the
  // host's file, in the order printed. The units are read from the environment again at each call.
  ASSERT_EQ(tv::DVRTOUT(e.env(), path), 0);
  tv::PRINT_LINE(e.env(), e.env().io.screen_unit, "to the host file");
  tv::PRINT_LINE(e.env(), e.env().io.output_unit, "report line");
  tv::RVRTOUT(e.env());
  tv::PRINT_LINE(e.env(), e.env().io.screen_unit, "back on the console");
  EXPECT_EQ(dir.read("host.log"), "to the host file\nreport line\n");
  EXPECT_EQ(tvtest::host().output, "back on the console\n");
}

}  // namespace
