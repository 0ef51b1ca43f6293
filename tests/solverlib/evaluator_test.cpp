// The evaluator of instruction code: values of rows at a point, and the
// errors of code that does not evaluate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "evaluator.h"

namespace {

using pelka::EvalContext;

struct Row {
  std::vector<double> numbers;
  std::vector<int> code;
};

int evaluate(const Row& r, const std::vector<double>& x, double& value) {
  EvalContext ctx;
  ctx.numbers = r.numbers.data();
  ctx.n_numbers = static_cast<std::int64_t>(r.numbers.size());
  ctx.n_vars = static_cast<std::int32_t>(x.size());
  std::vector<double> stack;
  return pelka::evaluate(ctx, r.code.data(), static_cast<std::int64_t>(r.code.size()), x.data(),
                         value, stack);
}

constexpr int N = PX_INS_PUSHNUM, V = PX_INS_PUSHVAR;

TEST(Evaluator, ValuesOfRowsAtAPoint) {
  struct Case {
    const char* what;
    Row row;
    double expected;
  };
  const std::vector<double> x = {2.0, -3.0, 0.5};
  const std::vector<Case> cases = {
      {"2x - 3y", {{2, 3}, {N, 0, V, 0, PX_INS_MULTIPLY, N, 1, V, 1, PX_INS_MULTIPLY, PX_INS_MINUS}}, 13},
      {"x ^ 3 / z", {{3}, {V, 0, N, 0, PX_INS_POWER, V, 2, PX_INS_DIVIDE}}, 16},
      {"-y ^ 2 (negative base, integer power)", {{2}, {V, 1, N, 0, PX_INS_POWER, PX_INS_NEGATE}}, -9},
      {"exp(ln x) + sqrt(sqr(y))", {{}, {V, 0, PX_INS_LN, PX_INS_EXP, V, 1, PX_INS_SQR, PX_INS_SQRT, PX_INS_PLUS}}, 5},
      {"if(x > y, x, y)", {{}, {V, 0, V, 1, PX_INS_GTHAN, V, 0, V, 1, PX_INS_IF}}, 2},
      {"max of three", {{}, {V, 0, V, 1, V, 2, PX_INS_MAX, 3}}, 2},
      {"min of three", {{}, {V, 0, V, 1, V, 2, PX_INS_MIN, 3}}, -3},
      {"abs(y) * sign(y)", {{}, {V, 1, PX_INS_ABS, V, 1, PX_INS_SIGN, PX_INS_MULTIPLY}}, -3},
      {"log10(100) + pi - pi", {{100}, {N, 0, PX_INS_LOG10, PX_INS_PI, PX_INS_PLUS, PX_INS_PI, PX_INS_MINUS}}, 2},
      {"floor(-2.5) toward zero, int(-2.5) below", {{-2.5}, {N, 0, PX_INS_FLOOR, N, 0, PX_INS_INT, PX_INS_MINUS}}, 1},
      {"round(1234.5, -2)", {{1234.5, -2}, {N, 0, N, 1, PX_INS_EP_ROUND}}, 1200},
      {"round(2.5, 0)", {{2.5, 0}, {N, 0, N, 1, PX_INS_EP_ROUND}}, 3},
      {"normal cdf at 0", {{0}, {N, 0, PX_INS_PSN}}, 0.5},
      {"x with a marker and a no-op", {{}, {PX_INS_USER_MARKER, 0, 7, 8, V, 0, PX_INS_NOOP, PX_INS_USER_MARKER, -101}}, 2},
      {"wrap(7, 3)", {{7, 3}, {N, 0, N, 1, PX_INS_WRAP}}, 1},
      {"annuity at 0 interest", {{0, 4}, {N, 0, N, 1, PX_INS_FPA}}, 4},
  };
  for (const Case& c : cases) {
    double v = 0;
    ASSERT_EQ(evaluate(c.row, x, v), 0) << c.what;
    EXPECT_NEAR(v, c.expected, 1e-12 * (1 + std::fabs(c.expected))) << c.what;
  }
}

TEST(Evaluator, DomainErrorsAndBrokenCode) {
  struct Case {
    const char* what;
    Row row;
    int expected;
  };
  const std::vector<double> x = {0.0, -1.0};
  const std::vector<Case> cases = {
      {"divide by zero", {{1}, {N, 0, V, 0, PX_INS_DIVIDE}}, PXERR_NUMERIC_ERROR},
      {"log of zero", {{}, {V, 0, PX_INS_LN}}, PXERR_NUMERIC_ERROR},
      {"sqrt of negative", {{}, {V, 1, PX_INS_SQRT}}, PXERR_NUMERIC_ERROR},
      {"0 ^ 0", {{0}, {V, 0, N, 0, PX_INS_POWER}}, PXERR_NUMERIC_ERROR},
      {"negative base, fractional power", {{0.5}, {V, 1, N, 0, PX_INS_POWER}}, PXERR_NUMERIC_ERROR},
      {"exp overflow", {{1000}, {N, 0, PX_INS_EXP}}, PXERR_NUMERIC_ERROR},
      {"user function without a usercalc", {{}, {V, 0, PX_INS_USER, 1}}, PXERR_UNSUPPORTED_FUNCTION},
      {"stack underflow", {{}, {PX_INS_PLUS}}, PXERR_INVALID_INSTRUCTION},
      {"constant index out of range", {{}, {N, 3}}, PXERR_INVALID_INSTRUCTION},
      {"code past the instruction set", {{}, {1175}}, PXERR_INVALID_INSTRUCTION},
  };
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(evaluate(c.row, x, v), c.expected) << c.what;
  }
}

}  // namespace
