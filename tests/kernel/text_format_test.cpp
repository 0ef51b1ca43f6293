/*
 * Checks how numbers and texts are turned into characters: into fixed fields padded with blanks,
 * into the short form of a double, and through formats supplied by a user. The field writers
 * return how many characters the number takes, without the padding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/text_format.h"

namespace {

TEST(AbsIntText, Field) {
  char f[10];
  EXPECT_EQ(tv::ABS_INT_TEXT(-120, f, 10), 3);
  EXPECT_EQ(std::string(f, 10), "120       ");
  EXPECT_EQ(tv::ABS_INT_TEXT(2147483647, f, 10), 10);
  EXPECT_EQ(std::string(f, 10), "2147483647");
  // The smallest int is written as a difference because 2147483648 does not fit an int. Its
  // absolute value does not fit either, so the routine cannot simply negate it in 32 bits; its 10
  // digits fill the field.
  EXPECT_EQ(tv::ABS_INT_TEXT(-2147483647 - 1, f, 10), 10);
  EXPECT_EQ(std::string(f, 10), "2147483648");
  EXPECT_EQ(tv::ABS_INT_TEXT(0, f, 10), 1);
}

TEST(AbsText24, Field) {
  char f[24];
  // This field is filled from the right: three characters after 21 blanks. The sign is dropped,
  // also that of a negative zero.
  EXPECT_EQ(tv::ABS_TEXT24(-0.5, f, 24), 3);
  EXPECT_EQ(std::string(f, 24), std::string(21, ' ') + "0.5");
  EXPECT_EQ(tv::ABS_TEXT24(1e307, f, 24), 6);
  EXPECT_EQ(std::string(f + 18, 6), "1e+307");
  EXPECT_EQ(tv::ABS_TEXT24(-0.0, f, 24), 1);
}

TEST(DblToText, ShortestExactForm) {
  EXPECT_EQ(tv::DBL_TO_TEXT(-0.0), "0");
  EXPECT_EQ(tv::DBL_TO_TEXT(0.1), "0.1");
  EXPECT_EQ(tv::DBL_TO_TEXT(1.0 / 3.0), "0.3333333333333333");
  // The 17 digits given come out as 16.
  EXPECT_EQ(tv::DBL_TO_TEXT(-1.2345678901234567e-300), "-1.234567890123457e-300");
}

TEST(UserFormats, CheckedBeforeUse) {
  char r[tv::FORMAT_RESULT_LEN];
  struct Case {
    const char* format;
    double x;
    const char* result;  // nullptr: refused
  };
  // A format needs exactly one conversion that takes a double; "%%" is plain text and does not
  // count. "%d", "%s" and "%n" would make the C formatter read the argument as another type, and
  // "%*f" would read a width that is not passed.
  const Case cases[] = {
      {"%8.2f", 3.14159, "    3.14"},
      {"x=%g%%", -0.0, "x=0%"},
      {"%-+6.1e|", 12.0, "+1.2e+01|"},
      {"%lf", 1.5, "1.500000"},
      {"%d", 1.0, nullptr},
      {"%s", 1.0, nullptr},
      {"%f %f", 1.0, nullptr},
      {"no conversion", 1.0, nullptr},
      {"%*f", 1.0, nullptr},
      {"%n", 1.0, nullptr},
      {"%900f", 1.0, nullptr},
      {"%.2", 1.0, nullptr},
  };
  for (const Case& c : cases) {
    const bool ok = tv::DBL_FORMAT(r, c.format, c.x);
    EXPECT_EQ(ok, c.result != nullptr) << c.format;
    // A refused format leaves an empty text in the buffer, not the previous result.
    EXPECT_EQ(std::string(r), c.result ? c.result : "") << c.format;
  }
  // 799 characters and the closing null need 800 bytes.
  EXPECT_TRUE(tv::DBL_FORMAT(r, "%799.1f", 1.0));
  EXPECT_EQ(std::string(r).size(), 799u) << "the result stays within its buffer";
  EXPECT_TRUE(tv::TEXT_FORMAT(r, "[%5s]", "ab"));
  EXPECT_EQ(std::string(r), "[   ab]");
  EXPECT_FALSE(tv::TEXT_FORMAT(r, "%f", "ab"));
}

TEST(Texts, AppendVersionNote) {
  std::string t;
  // The number is appended with a blank in front, even to an empty text.
  tv::APPEND_INT(t, 42);
  EXPECT_EQ(t, " 42");
  std::string v = "  TARVO";
  tv::VERSION_TEXT(v, 15, 0, 1, 0, "Dec 31 2026");
  EXPECT_EQ(v, "  TARVO 15.0.1.0 (Dec 31 2026)");
  EXPECT_EQ(tv::LARGE_NUMBERS_NOTE(3, 1e307), "3 large number(s) were truncated to a value of: 1e+307");
}

}  // namespace
