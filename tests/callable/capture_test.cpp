// The capture of numbered messages in the callable build: the lines the
// writers write while a message is captured, handed to the host's SIGERROR
// in one text; and the progress lines that stand in for the status window.
// The engine's objects with the callable adapter, over a host of the twelve
// services that keeps what SIGERROR receives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "callable/capture.h"
#include "exports/startup.h"
#include "kernel/line_writer.h"
#include "kernel/params.h"
#include "tarvfd.h"

namespace {

struct Handed {
  int number = 0;
  std::string text;
};
std::vector<Handed> handed;

}  // namespace

extern "C" {
int GETCALLINPUT(int64_t*, char*, int, int32_t* count) {
  *count = -1;
  return 0;
}
int SIGERROR(int64_t*, const int32_t* number, const char* text) {
  handed.push_back({*number, text});
  return 0;
}
int SIGBOXF(const char*, int) { return 0; }
int STATUPD(int64_t*, const int32_t*, const double*) { return 0; }
int NZELKUPC(int64_t*, int32_t*, double*) { return 0; }
int ZELKUPGEN(int64_t*, int32_t*, double*, const int32_t*) { return 0; }
int USERINTERRUPT(int64_t*, int32_t* flag) {
  *flag = 0;
  return 0;
}
int WINDOZ(void) { return 0; }
int GETPTRVALS(int64_t*, const int32_t*, const int32_t*, double*) { return 1; }
int PUTPTRVALS(int64_t*, const int32_t*, const int32_t*, const double*) { return 1; }
int PUTPTRSET(int64_t*, const int32_t*, const int32_t*, const char*) { return 1; }
int GETPTRNAMES(int64_t*, const void*, const void*, const void*, int32_t* count1, int32_t* count2) {
  *count1 = *count2 = 0;
  return 0;
}
}

namespace {

// A fresh record whose output units are one temporary file.
class Capture : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = static_cast<TVKTYPE*>(std::calloc(1, sizeof(TVKTYPE)));
    tv::INIT(*env_);
    file_ = std::tmpfile();
    env_->io.output_unit = env_->io.screen_unit = reinterpret_cast<std::int64_t>(file_);
    handed.clear();
  }
  void TearDown() override {
    std::fclose(file_);
    std::free(env_);
  }
  void record(std::int32_t flag) { tv::callable::RECORD(env_, &flag); }
  std::string written() {
    std::fflush(file_);
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }
  TVKTYPE& env() { return *env_; }

 private:
  TVKTYPE* env_ = nullptr;
  std::FILE* file_ = nullptr;
};

TEST_F(Capture, TheLinesOfAMessageReachTheHostAtItsEnd) {
  env().host.captured_message_number = 12;
  record(1);
  for (int k = 0; k < 3; ++k) tv::PRINT_LINE(env(), env().io.output_unit, "ABCDEFGHIJ   ");
  EXPECT_TRUE(handed.empty());
  record(0);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].number, 12);
  EXPECT_EQ(handed[0].text, "ABCDEFGHIJ\r\nABCDEFGHIJ\r\nABCDEFGHIJ\r\n");
  EXPECT_EQ(handed[0].text.size(), 36u);
  EXPECT_EQ(env().host.outcapture_len, 0);
  EXPECT_EQ(env().host.outcapture_flag, 0);
  // Every line was written as well.
  EXPECT_EQ(written(), "ABCDEFGHIJ\nABCDEFGHIJ\nABCDEFGHIJ\n");
}

TEST_F(Capture, PiecesJoinAndABlankLineKeepsOneBlank) {
  record(1);
  tv::PRINT_TEXT_KEEP(env(), env().io.output_unit, "AB ");
  tv::PRINT_TEXT(env(), env().io.output_unit, "CD", true);
  tv::PRINT_BLANK_LINES(env(), env().io.output_unit, 1);
  record(0);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].text, "AB CD\r\n \r\n");
}

TEST_F(Capture, ALongMessageIsCutWithinTheArea) {
  record(1);
  const std::string line(80, 'X');
  for (int k = 0; k < 60; ++k) tv::PRINT_LINE(env(), env().io.output_unit, line);
  // Its first lines whole, then what room is left, CR LF, and the NUL.
  EXPECT_EQ(env().host.outcapture_len, tv::OUTCAPTURE_LIMIT - 1);
  record(0);
  ASSERT_EQ(handed.size(), 1u);
  const std::string& text = handed[0].text;
  EXPECT_EQ(text.size(), 4095u);
  EXPECT_EQ(text.substr(0, 82), line + "\r\n");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // The next message starts empty.
  record(1);
  tv::PRINT_LINE(env(), env().io.output_unit, "NEXT");
  record(0);
  EXPECT_EQ(handed.back().text, "NEXT\r\n");
}

TEST_F(Capture, OutsideAMessageTheWritersOnlyWrite) {
  tv::PRINT_LINE(env(), env().io.output_unit, "PLAIN");
  EXPECT_EQ(env().host.outcapture_len, 0);
  EXPECT_TRUE(handed.empty());
  EXPECT_EQ(written(), "PLAIN\n");
}

TEST_F(Capture, ProgressTextsFollowTheOutputModeAndTerseo) {
  struct Case {
    std::int32_t terseo, mode;
    bool written;
  };
  const char text[] = " Compiling model ...";
  for (const Case& c : {Case{2, 0, false}, Case{2, 13, true}, Case{2, 14, true}, Case{1, 0, true}, Case{0, 0, true}}) {
    tv::icell(env(), tv::prm::TERSEO) = c.terseo;
    env().host.output_mode = c.mode;
    const std::string before = written();
    const std::int32_t range = 0;
    tv::callable::PXBPOST(&env(), &range, text, static_cast<int>(sizeof text));
    tv::callable::SETPANE0LOCK2(&env(), "Solving ...", 11);
    const std::string added = written().substr(before.size());
    EXPECT_EQ(added, c.written ? std::string(text) + "\nSolving ...\n" : "") << c.terseo << " " << c.mode;
  }
}

}  // namespace
