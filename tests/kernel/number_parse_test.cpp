/*
 * Runs the kernel's decimal and integer readers over short texts and checks three results
 * together: the status, the value and the position left behind. The position is passed by
 * reference and starts at 0 in nearly all calls, so it is reset before a variable is used again.
 * Fixed tables cover syntax and rounding, and a generated series compares the reader with strtod.
 * The last tests pin the limits at which a digit or a whole number is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/number_parse.h"
#include "support/recording_host.h"

namespace {

struct Case {
  const char* text;
  int status;
  double value;
  int position;  // after the call; it starts at 0
};

TEST(ParseDouble, Cases) {
  tvtest::Engine e(10000);
  // An exponent letter without digits after it is left unread: "7E+" gives 7 and stops at 1. A
  // blank after the point is passed over, so ". 5" gives 0.5 at 3, while a second point ends
  // "1.2.3" at 3. A value too large is still consumed to its end and comes back as 1e307.
  const Case cases[] = {
      {"12.5E-3", tv::NUM_OK, 0.0125, 7},
      {"7E", tv::NUM_OK, 7, 1},
      {"7E+", tv::NUM_OK, 7, 1},
      {"7Ex", tv::NUM_OK, 7, 1},
      {"1..5", tv::NUM_NONE, 0, 0},
      {".", tv::NUM_OK, 0, 1},
      {". 5", tv::NUM_OK, 0.5, 3},
      {"-5", tv::NUM_NONE, 0, 0},
      {"E5", tv::NUM_NONE, 0, 0},
      {"  42 7", tv::NUM_OK, 42, 4},
      {"1E400", tv::NUM_TOO_LARGE, 1e307, 5},
      {"1.2.3", tv::NUM_OK, 1.2, 3},
      {"3e2", tv::NUM_OK, 300, 3},
  };
  for (const Case& c : cases) {
    int pos = 0;
    double v = -1;
    const int status = tv::PARSE_DOUBLE(e.env(), c.text, pos, v);
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_EQ(pos, c.position) << c.text;
    // After NUM_NONE the value is not compared; the status and the unmoved position are the whole
    // result.
    if (status != tv::NUM_NONE) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

// Every number reads as the double nearest to its decimal text, as the
// compiler reads the same literal.
TEST(ParseDouble, NearestDouble) {
  tvtest::Engine e(10000);
  struct Exact {
    const char* text;
    double value;
  };
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and rounds to the even one,
  // 9007199254740992. A value too small, such as 1e-400, is not an error: it reads as 0 with
  // NUM_OK.
  const Exact cases[] = {
      {"6.51894e+04", 65189.4},
      {"2.41441e2", 241.441},
      {"0.30000000000000004", 0.30000000000000004},
      {"1.2345678901234567e-5", 1.2345678901234567e-5},
      {"9007199254740993", 9007199254740993.0},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"4.9e-324", 4.9e-324},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"0.000001e-399", 0.0},
      {"1e-400", 0.0},
      {"5.e-3", 5e-3},
      {"0.1", 0.1},
      {"000.0100", 0.01},
  };
  for (const Exact& c : cases) {
    int pos = 0;
    double v = -1;
    EXPECT_EQ(tv::PARSE_DOUBLE(e.env(), c.text, pos, v), tv::NUM_OK) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(pos, static_cast<int>(std::string(c.text).size())) << c.text;
  }
  // Numbers written with 17 and with 6 significant digits, in exponent and
  // in plain form, against the C library's correctly rounded reading; also
  // through the workspace-bytes form.
  std::uint64_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps, so the fixed seed gives the same series on each run.
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift leaves 53 bits, which a double holds exactly. The power of two runs from -150 to
    // 49, far from overflow and from subnormal numbers.
    const double x = std::ldexp(static_cast<double>(seed >> 11), static_cast<int>(seed % 200) - 150);
    char text[64];
    const char* forms[] = {"%.16e", "%.5e", "%.17g", "%.6g"};
    std::snprintf(text, sizeof text, forms[i % 4], x);
    // The expected value is read back from the text and not taken from x, since the forms with 6
    // digits lose part of x.
    const double expected = std::strtod(text, nullptr);
    int pos = 0;
    double v = -1;
    ASSERT_EQ(tv::PARSE_DOUBLE(e.env(), text, pos, v), tv::NUM_OK) << text;
    ASSERT_EQ(v, expected) << text;
    // Both are reset so that the second reader cannot pass on what the first one left.
    pos = 0;
    v = -1;
    const int n = static_cast<int>(std::strlen(text));
    ASSERT_EQ(tv::PARSE_DOUBLE_WS(e.env(), "", text, pos, n, 0, true, v), tv::NUM_OK) << text;
    ASSERT_EQ(v, expected) << text;
  }
}

TEST(ParseDouble, PlainRowSyntaxHasNoExponent) {
  tvtest::Engine e(10000);
  // With this flag set the letter E ends the number, so "2E1" reads as 2 and stops at 1.
  e.env().host.model_syntax = 1;
  int pos = 0;
  double v = 0;
  EXPECT_EQ(tv::PARSE_DOUBLE(e.env(), "2E1", pos, v), tv::NUM_OK);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(pos, 1);
}

TEST(ParseDouble, MantissaDigitLimit) {
  tvtest::Engine e(10000);
  int pos = 0;
  double v = 0;
  // 128 digits are the most accepted; one more refuses the whole number instead of cutting it, and
  // the position stays. A negative start position is refused too.
  EXPECT_EQ(tv::PARSE_DOUBLE(e.env(), std::string(128, '1'), pos, v), tv::NUM_OK);
  pos = 0;
  EXPECT_EQ(tv::PARSE_DOUBLE(e.env(), std::string(129, '1'), pos, v), tv::NUM_NONE);
  EXPECT_EQ(pos, 0);
  pos = -1;
  EXPECT_EQ(tv::PARSE_DOUBLE(e.env(), "5", pos, v), tv::NUM_NONE);
}

TEST(ParseInt, Limit) {
  int pos = 0;
  std::int32_t v = 0;
  EXPECT_EQ(tv::PARSE_INT("2147483640", pos, v), tv::NUM_OK);
  EXPECT_EQ(v, 2147483640);
  EXPECT_EQ(pos, 10);
  pos = 0;
  // The last digit would pass the limit, so it stays unread: the status is still NUM_OK, and only
  // the position, 9 instead of 10, shows that a digit is left.
  EXPECT_EQ(tv::PARSE_INT("2147483641", pos, v), tv::NUM_OK);
  EXPECT_EQ(v, 214748364);
  EXPECT_EQ(pos, 9);
  pos = 0;
  // The blank is not consumed when no digit follows it.
  EXPECT_EQ(tv::PARSE_INT(" x", pos, v), tv::NUM_NONE);
  EXPECT_EQ(pos, 0);
}

}  // namespace
