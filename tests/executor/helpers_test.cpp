// Helper routines of the interpreters: format checks, name compaction, text
// fields and free lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "executor/helpers.h"
#include "kernel/memory.h"
#include "support/recording_host.h"

using namespace tv;

// These tests run the text helpers on small tables of inputs and check both the return value and
// the text left behind. Many helpers edit their argument in place and keep the field width by
// writing blanks, so inputs are copied into writable buffers first. The last test uses a real
// engine block and a free list threaded through a plain array.
TEST(Helpers, NumberFormatsAreCheckedAndRebuilt) {
  struct Case {
    const char* format;
    bool strings;
    int result;
    const char* shown;  // 12.345 written by the format
  };
  const Case cases[] = {
      {"%8.2f", false, 'f', "   12.35"}, {"%-8.1F", false, 'f', "12.3    "}, {"%+e", false, 'e', "+1.234500e+01"},
      {"%G", false, 'G', "12.345"},      {"%s", false, -1, nullptr},         {"%s", true, 's', nullptr},
      {"%123f", false, -1, nullptr},     {"%5.123f", false, -1, nullptr},    {"%d", false, -1, nullptr},
      {"8.2f", false, -1, nullptr},      {"%8.2f%n", false, -1, nullptr},    {"%*f", false, -1, nullptr},
      {"%n", false, -1, nullptr},
  };
  for (const Case& c : cases) {
    // A writable copy is needed because the check may rewrite the format, as it does with %10S
    // below.
    std::string f = c.format;
    NumberFormat parsed;
    EXPECT_EQ(CHECK_NUMBER_FORMAT(f, c.strings, &parsed), c.result) << c.format;
    if (c.shown != nullptr) {
      EXPECT_EQ(apply_number_format(parsed, 12.345), c.shown) << c.format;
    }
  }
  std::string upper = "%10S";
  NumberFormat t;
  EXPECT_EQ(CHECK_NUMBER_FORMAT(upper, true, &t), 's');
  EXPECT_EQ(upper, "%10s");
  EXPECT_EQ(apply_text_format(t, "ABC"), "       ABC");
}

TEST(Helpers, TextFields) {
  char field[] = "1.5E+00  2.0E+01";
  // E+00 becomes four blanks so later columns keep their place; E+01 stays because it changes the
  // value.
  STRIP_E00(field, static_cast<std::int32_t>(std::strlen(field)));
  EXPECT_STREQ(field, "1.5      2.0E+01");
  char text[] = "   AB C   ";
  EXPECT_EQ(LEFT_JUSTIFY(text, 10), 4);
  EXPECT_STREQ(text, "AB C      ");
  char blank[] = "    ";
  // An all-blank field reports its full width, not 0.
  EXPECT_EQ(LEFT_JUSTIFY(blank, 4), 4);
  // Positions count from 1, so the last blank is at 6. Without a blank in the range the answer is
  // one past its end: 7 for 1 to 6, and 3 for the empty range 3 to 2.
  EXPECT_EQ(LAST_BLANK_BEFORE("AB CD EF", 1, 8), 6);
  EXPECT_EQ(LAST_BLANK_BEFORE("ABCDEF", 1, 6), 7);
  EXPECT_EQ(LAST_BLANK_BEFORE("A B", 3, 2), 3);
  EXPECT_TRUE(IS_NONE("none"));
  EXPECT_FALSE(IS_NONE("NONE "));
  double out;
  EXPECT_EQ(ONE_PLUS_MAGNITUDE(-2.5, out), 3.5);
  EXPECT_EQ(out, 3.5);
}

TEST(Helpers, NameCompaction) {
  struct Case {
    const char* in;
    const char* out;
    std::int32_t dropped;
  };
  // Blanks and the closing parenthesis go first. The longer name also loses its other punctuation
  // and is cut to eight characters; dropped is then 1, a flag rather than the number of letters
  // lost.
  const Case cases[] = {{"X( A, B)", "X(A,B", 0}, {"COST( AMS, BERLIN)", "COSTAMSB", 1}, {"  Y  ", "Y", 0}};
  for (const Case& c : cases) {
    char buf[32];
    std::memset(buf, 0, sizeof buf);
    std::strcpy(buf, c.in);
    const auto len = static_cast<std::int32_t>(std::strlen(c.in));
    std::int32_t dropped = 0;
    const std::int32_t n = COMPACT_NAME(buf, len, dropped);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), c.out) << c.in;
    EXPECT_EQ(dropped, c.dropped) << c.in;
    // The freed tail is blanked up to the old length, so no old characters remain.
    for (std::int32_t i = n; i < len; ++i) EXPECT_EQ(buf[i], ' ');
  }
}

TEST(Helpers, TextOfAByteBlockAndFreeLists) {
  tvtest::Engine e;
  std::int64_t size = 900;
  std::int32_t id = 0, err = 0;
  SETBLK(BT_CHAR, size, e.ws(), e.env(), id, err);
  auto* bytes = reinterpret_cast<char*>(block_words(e.ws(), e.env(), id));
  // Six bytes include the terminating zero, which TEXT_FROM_BLOCK counts and BLOCK_TEXT_LENGTH
  // does not.
  std::memcpy(bytes, "HELLO", 6);
  char buffer[900];
  std::int32_t length = 0;
  TEXT_FROM_BLOCK(e.ws(), e.env(), id, buffer, length);
  EXPECT_EQ(length, 6);
  EXPECT_STREQ(buffer, "HELLO");
  EXPECT_EQ(BLOCK_TEXT_LENGTH(e.ws(), e.env(), id), 5);
  // Filling every byte leaves no terminating zero, which is reported as length -1.
  std::memset(bytes, 'X', 900);
  TEXT_FROM_BLOCK(e.ws(), e.env(), id, buffer, length);
  EXPECT_EQ(length, -1);

  std::int32_t links[4] = {0, 0, 0, 0}, head = 0, out = 0;
  FREE_LIST_TAKE(head, out, links);
  // An empty list yields no entry, shown by a value of 0 or less.
  EXPECT_LE(out, 0);
  FREE_LIST_GIVE(head, 3, links);
  // The list is last in, first out: 1 comes back before 3. Entry n uses links[n - 1], which is
  // zero again once entry 1 is taken.
  FREE_LIST_GIVE(head, 1, links);
  FREE_LIST_TAKE(head, out, links);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(links[0], 0);
  FREE_LIST_TAKE(head, out, links);
  EXPECT_EQ(out, 3);
  EXPECT_EQ(head, 0);
}
