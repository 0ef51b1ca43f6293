#include <gtest/gtest.h>

#include <cmath>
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
    if (status != tv::NUM_NONE) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

TEST(ParseDouble, PlainRowSyntaxHasNoExponent) {
  tvtest::Engine e(10000);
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
  EXPECT_EQ(tv::PARSE_INT("2147483641", pos, v), tv::NUM_OK);
  EXPECT_EQ(v, 214748364);
  EXPECT_EQ(pos, 9);
  pos = 0;
  EXPECT_EQ(tv::PARSE_INT(" x", pos, v), tv::NUM_NONE);
  EXPECT_EQ(pos, 0);
}

}  // namespace
