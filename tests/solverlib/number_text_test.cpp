// Numbers read from model files: whole texts only, correctly rounded, and
// beyond the range of a double an infinity or zero by the text's order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "store/number_text.h"

namespace {

TEST(NumberText, WholeTextsReadCorrectlyRoundedAndOutOfRangeByTheirOrder) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"+2.5", true, 2.5},
      {"0.1", true, 0.1},
      {"1e-310", true, 1e-310},  // a subnormal as it is
      {"1.5e400", true, INF},
      {"-1e400", true, -INF},
      {"10000e305", true, INF},
      {"1e99999999999999999999", true, INF},
      {"2e-324", true, 0.0},
      {"0.01e-322", true, 0.0},
      {"-1e-99999999999999999999", true, -0.0},
      {"0.000001e314", true, 1e308},
      {"++1", false, 0},
      {"1,5", false, 0},
      {"1.5x", false, 0},
      {"nan", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    double v = -7;
    ASSERT_EQ(pelka::parse_number(c.text, v), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
  }
}

}  // namespace
