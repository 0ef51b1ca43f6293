/*
 * Checks the exact text and host calls of ERRMSH, SHOW_ERROR_POSITION and REPORT_API_ERROR. The
 * fixture gives each test its own engine and a reset host with the dialog off; a test then sets
 * inserts, flags or parameters and compares the output byte for byte or searches it. Tests of the
 * dialog switch ERRDLG on themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/file_layer.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "support/recording_host.h"

namespace {

using tvtest::host;

struct Messages : ::testing::Test {
  tvtest::Engine e{10000};
  TVKTYPE& env() { return e.env(); }
  void SetUp() override {
    host().reset();
    tv::icell(env(), tv::prm::ERRDLG) = 0;
  }
  // Empties the output but not the recorded calls, so a test that counts calls clears those
  // itself.
  std::string message(int n) {
    host().output.clear();
    tv::ERRMSH(e.ws(), env(), tv::Msg{n});
    return host().output;
  }
};

TEST_F(Messages, HeaderBodyAndEnding) {
  EXPECT_EQ(message(5), "\n [Error Code:    5]\n\n  There is no current model.\n\n");
  env().text.msg_text1.set("model.tvk");
  EXPECT_EQ(message(7), "\n [Error Code:    7]\n\n Unable to open file:\n    model.tvk\n\n");
  env().run_error.msg_int[1] = 64;
  env().run_error.msg_int[2] = 800;
  EXPECT_EQ(message(106), "\n [Error Code:  106]\n\n  Minimum and maximum values for width are:   64  800\n\n");
}

TEST_F(Messages, GenericTexts) {
  const std::string generic =
      "  An unexpected error occurred.  Please contact PELKA.\n  Systems Technical Support.\n\n";
  EXPECT_EQ(message(9), "\n [Error Code:    9]\n\n" + generic);
  EXPECT_EQ(message(400), "\n [Error Code:  400]\n\n" + generic);
  EXPECT_EQ(message(-1), "\n [Error Code:   -1]\n\n" + generic);
  EXPECT_EQ(message(10045),
            "\n [Error Code:10045]\n\n"
            "  The optimizer failed due to a serious error.  Please refer\n"
            "  to your documentation under Appendix B, \"Error Messages\".\n\n");
  // The first 21 characters are the line break, the header with its five asterisks and the break
  // after it.
  EXPECT_EQ(message(123456).substr(0, 21), "\n [Error Code:*****]\n");
}

TEST_F(Messages, TerseThreeSilencesEverything) {
  tv::icell(env(), tv::prm::TERSEO) = 3;
  host().calls.clear();
  EXPECT_EQ(message(61), "");
  EXPECT_TRUE(host().calls.empty());
  // The number is stored even though nothing is printed.
  EXPECT_EQ(env().host.last_message_number, 61);
}

TEST_F(Messages, PrintOnceCounterIsSharedAndReset) {
  env().host.print_once_count = 0;
  EXPECT_NE(message(73), "");
  EXPECT_EQ(message(73), "");
  // 172 has not been printed yet, but 73 has already raised the counter.
  EXPECT_EQ(message(172), "") << "the four messages share one counter";
  env().host.print_once_count = 0;  // a new solve
  EXPECT_NE(message(73), "");
}

TEST_F(Messages, ErrorDialogsTakeTheConsoleHeaderAndBracketTheConsoleCopy) {
  tv::icell(env(), tv::prm::ERRDLG) = 1;
  host().calls.clear();
  EXPECT_EQ(message(5), "  There is no current model.\n\n");
  EXPECT_EQ(host().count("RECORD"), 2);
  EXPECT_EQ(host().count("EBOX"), 1);
  // The header goes out through PRINTB before the other calls; rfind from position 0 tests for a
  // prefix.
  EXPECT_EQ(host().calls.front().rfind("PRINTB", 0), 0u);
}

TEST_F(Messages, DivertedOutputGetsASecondFullCopy) {
  tv::icell(env(), tv::prm::ERRDLG) = 1;
  char path[] = "/tmp/tarvo-msg-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Only the unique name is needed, since FILE_OPEN opens the path again.
  close(fd);
  env().io.output_unit = tv::FILE_OPEN(path, "wt");
  ASSERT_NE(env().io.output_unit, 0);
  host().calls.clear();
  EXPECT_EQ(message(61), "  Command disregarded.\n\n");
  EXPECT_EQ(host().count("RECORD"), 2) << "RECORD and EBOX belong to the console copy only";
  EXPECT_EQ(host().count("EBOX"), 1);
  // Closed before reading, so that text still buffered reaches the file.
  tv::FILE_CLOSE(env().io.output_unit);
  std::ifstream in(path);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_EQ(file.str(), "\n [Error Code:   61]\n\n  Command disregarded.\n\n");
  std::remove(path);
}

TEST_F(Messages, PositionMarkerShowsAWindowAroundTheError) {
  // A line mark for line 7, then a 300-byte line.
  char* b = env().compiler.buffer;
  // The line mark takes six bytes with the line number in b[1]; the text starts at b[6], which
  // puts the end at 6 + 300 = 306.
  std::memset(b, 0, 6);
  b[1] = 7;
  for (int i = 0; i < 300; ++i) b[6 + i] = static_cast<char>('a' + i % 26);
  env().compiler.buffer_end = 306;
  env().host.compiling = 1;
  tv::icell(env(), tv::prm::LINLEN) = 200;
  host().output.clear();
  host().calls.clear();
  tv::SHOW_ERROR_POSITION(env(), env().io.screen_unit, 120);
  // Position 120 sits in the middle of 51 characters, 25 on either side. The prefix "      7] " is
  // 9 wide, so the caret follows 9 + 25 = 34 blanks.
  const std::string window(b + 94, 51);  // positions 95..145
  EXPECT_EQ(host().output, "      7] " + window + "\n" + std::string(34, ' ') + "^\n");
  EXPECT_EQ(host().count("GOTOLF 7"), 1);
  env().host.hidden_state = 2;
  host().output.clear();
  tv::SHOW_ERROR_POSITION(env(), env().io.screen_unit, 120);
  EXPECT_EQ(host().output, "") << "nothing of a hidden model is shown";
}

TEST_F(Messages, ApiErrorsReportTheFirstFailureOnly) {
  env().text.msg_text1.set("PXoptimize");
  // Carries the state between calls: code 0 prints nothing, 2009 prints and sets it to -1, and
  // 2010 then stays silent because of that.
  int flags = 0;
  host().output.clear();
  tv::REPORT_API_ERROR(env(), 0, flags);
  EXPECT_EQ(host().output, "");
  tv::REPORT_API_ERROR(env(), 2009, flags);
  EXPECT_NE(host().output.find("  The PELKA API returned the following error code:        2009"), std::string::npos);
  EXPECT_NE(host().output.find("  PELKA API routine: PXoptimize"), std::string::npos);
  EXPECT_EQ(flags, -1);
  host().output.clear();
  tv::REPORT_API_ERROR(env(), 2010, flags);
  EXPECT_EQ(host().output, "");
}

}  // namespace
