// The evaluator of instruction code: values of rows at a point, and the
// errors of code that does not evaluate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "code/evaluator.h"

namespace {

using pelka::EvalContext;

// Runs short programs of postfix instruction words through pelka::evaluate and compares the status
// and the value with tables of known answers. A Row is the input of one case: numbers is the pool
// of constants, and code holds the words, where a push instruction is followed by an index. The
// first test checks values at a fixed point, the second the statuses of code that cannot be
// evaluated, and the third functions of constant arguments, which function_of turns into a Row.
// Every run goes through the local evaluate, which sets up a new context and stack.
struct Row {
  std::vector<double> numbers;
  std::vector<int> code;
};

// Lends the row's vectors to the context by pointer, so r has to outlive the call, and returns the
// status, 0 for success. The answer comes back through value, which the tests read only once the
// status has been asserted to be 0.
int evaluate(const Row& r, const std::vector<double>& x, double& value) {
  EvalContext ctx;
  ctx.numbers = r.numbers.data();
  ctx.n_numbers = static_cast<std::int64_t>(r.numbers.size());
  ctx.n_vars = static_cast<std::int32_t>(x.size());
  std::vector<double> stack;
  return pelka::evaluate(ctx, r.code.data(), static_cast<std::int64_t>(r.code.size()), x.data(), value, stack);
}

// Both take one operand word: N, k pushes numbers[k] and V, j pushes x[j], counted from 0.
constexpr int N = PX_INS_PUSHNUM, V = PX_INS_PUSHVAR;

TEST(Evaluator, ValuesOfRowsAtAPoint) {
  struct Case {
    const char* what;
    Row row;
    double expected;
  };
  // Called x, y and z in the case names. The negative y exercises signs: 2x - 3y is 4 + 9 = 13.
  const std::vector<double> x = {2.0, -3.0, 0.5};
  // Operands come before their operator, and MAX and MIN carry their operand count in the next
  // word. In the third case the power is taken before the sign: (-3)^2 = 9, then -9. INT is
  // expected to cut toward zero, so -2147483645.5 gives -2147483645 where rounding down would give
  // ...646, and 3e9 + 0.5 checks a result too large for a 32-bit int. The marker case gives 2 only
  // if 0, 7, 8 and -101 are skipped as operands of the markers.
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
      {"floor(-2.5) and int(-2.5): one integer part", {{-2.5}, {N, 0, PX_INS_FLOOR, N, 0, PX_INS_INT, PX_INS_MINUS}}, 0},
      {"int(-2147483645.5)", {{-2147483645.5}, {N, 0, PX_INS_INT}}, -2147483645},
      {"int(3e9 + 0.5)", {{3e9 + 0.5}, {N, 0, PX_INS_INT}}, 3e9},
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
    // The tolerance is absolute near zero and relative for large values: at 3e9 it is about 0.003,
    // still small enough to notice a fraction of 0.5 that was not cut off.
    EXPECT_NEAR(v, c.expected, 1e-12 * (1 + std::fabs(c.expected))) << c.what;
  }
}

TEST(Evaluator, DomainErrorsAndBrokenCode) {
  struct Case {
    const char* what;
    Row row;
    int expected;
  };
  // The zero serves the division, logarithm and 0 ^ 0 cases, the -1 the square root and the
  // fractional power.
  const std::vector<double> x = {0.0, -1.0};
  // Three kinds of failure keep separate statuses: arithmetic outside a function's domain or
  // range, a user function with no callback to answer it, and code that is itself malformed. In
  // the last group PLUS finds no operands, and index 3 points into an empty pool.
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

namespace {

// f(args): the function of a code on constant arguments.
int function_of(int code, std::vector<double> args, double& value) {
  Row r;
  // Pushes the arguments in the order given, so the last one ends on top of the stack. Two
  // arguments become N, 0, N, 1.
  for (std::size_t k = 0; k < args.size(); ++k) r.code.insert(r.code.end(), {N, static_cast<int>(k)});
  // Has to follow the loop, which takes its count from args; after the move there would be nothing
  // left to push.
  r.numbers = std::move(args);
  // No word follows the code, so this helper suits functions that take a fixed number of
  // arguments, not MAX or MIN with their count.
  r.code.push_back(code);
  return evaluate(r, {}, value);
}

TEST(Evaluator, DistributionsMatchKnownValues) {
  // The chi-square, gamma, exponential and Weibull cases are chosen so that the exponent is -1,
  // which gives them this one answer, about 0.632.
  const double e1 = 1 - std::exp(-1.0);
  struct Case {
    const char* what;
    int code;
    std::vector<double> args;
    double expected;
  };
  // Distribution parameters come first and the point or probability last. Discrete functions are
  // expected to be linear between whole numbers: Erlang loss at load 1 is 0.5 with one server and
  // 0.2 with two, so 1.5 servers give 0.35. SUMPROD and SUMIF start from a running total: 1 + 2 *
  // 3 = 7, and a false condition leaves 1. In the overloaded finite source the servers are
  // practically always busy, so the mean is 20 - 2 * 20 / 1000 = 19.96.
  const std::vector<Case> cases = {
      {"normal cdf", PX_INS_EP_NRM, {0, 1, 1.96}, 0.9750021048517795},
      {"normal inverse", PX_INS_EP_NRMINV, {0, 1, 0.975}, 1.959963984540054},
      {"normal density", PX_INS_EP_NRMDENS, {1, 2, 1}, 0.19947114020071635},
      {"chi-square cdf", PX_INS_PCX, {2, 2}, e1},
      {"Student t cdf", PX_INS_PTD, {1, 1}, 0.75},
      {"Student t inverse", PX_INS_EP_PTDINV, {1, 0.75}, 1},
      {"gamma cdf (scale, shape)", PX_INS_EP_PGA, {2, 1, 2}, e1},
      {"beta cdf", PX_INS_EP_PBT, {2, 3, 0.4}, 0.5248},
      {"beta inverse", PX_INS_EP_PBTINV, {2, 2, 0.5}, 0.5},
      {"F cdf", PX_INS_PFD, {2, 2, 1}, 0.5},
      {"exponential cdf (rate)", PX_INS_EP_EXPN, {0.5, 2}, e1},
      {"Weibull cdf", PX_INS_EP_PWB, {1, 1, 1}, e1},
      {"uniform inverse", PX_INS_EP_UNIFMINV, {2, 4, 0.25}, 2.5},
      {"triangular cdf (low, high, mode)", PX_INS_EP_TRIAN, {0, 2, 1, 1}, 0.5},
      {"Gumbel inverse", PX_INS_EP_PGUINV, {0, 1, std::exp(-1.0)}, 0},
      {"Laplace cdf", PX_INS_EP_PLA, {0, 1, 0}, 0.5},
      {"lognormal cdf", PX_INS_EP_LGNM, {0, 1, 1}, 0.5},
      {"Cauchy inverse", PX_INS_EP_PCCINV, {1, 2, 0.75}, 3},
      {"Poisson cdf", PX_INS_PPS, {2, 2}, 5 * std::exp(-2.0)},
      {"Poisson cdf between whole numbers", PX_INS_PPS, {2, 2.5}, 5 * std::exp(-2.0) + 0.5 * std::exp(-2.0) * 8 / 6},
      {"Poisson inverse", PX_INS_EP_PPSINV, {2, 0.6}, 2},
      {"binomial density", PX_INS_EP_BNDENS, {10, 0.5, 5}, 0.24609375},
      {"binomial inverse", PX_INS_EP_PBNINV, {10, 0.5, 0.5}, 5},
      {"hypergeometric cdf", PX_INS_PHG, {10, 4, 3, 0}, 1.0 / 6},
      {"negative binomial density", PX_INS_EP_NGBNDENS, {1, 0.5, 0}, 0.5},
      {"logarithmic density", PX_INS_EP_LGDENS, {0.5, 1}, 0.7213475204444817},
      {"beta-binomial density", PX_INS_EP_BBDENS, {1, 1, 1, 0}, 0.5},
      {"geometric cdf", PX_INS_EP_PGE, {0.5, 1}, 0.75},
      {"Erlang loss, 2 servers", PX_INS_PEL, {2, 2}, 0.4},
      {"Erlang loss between server counts", PX_INS_PEL, {1, 1.5}, 0.5 - 0.5 * (0.5 - 0.2)},
      {"Erlang busy", PX_INS_PEB, {1, 2}, 1.0 / 3},
      {"finite source, one source and one server", PX_INS_PFS, {1, 1, 1}, 0.5},
      {"finite source, two sources and one server", PX_INS_PFS, {1, 1, 2}, 0.8},
      {"stable of index 2: the normal of variance 2", PX_INS_EP_PSS, {2, 1}, 0.7602499389065233},
      {"stable of index 1: Cauchy", PX_INS_EP_PSS, {1, 1}, 0.75},
      {"stable density of index 2", PX_INS_EP_PSSDENS, {2, 1.3}, 0.1848866908416275},
      {"stable inverse of index 2", PX_INS_EP_SSINV, {2, 0.7602499389065233}, 1},
      {"sum", PX_INS_SUM, {2, 3}, 5},
      {"average", PX_INS_AVG, {2, 3}, 2.5},
      {"product", PX_INS_MULTMULT, {2, 3}, 6},
      {"one period's discount", PX_INS_NPV, {0.1, 110}, 100},
      {"sum of products", PX_INS_SUMPROD, {1, 2, 3}, 7},
      {"conditional sum, condition false", PX_INS_SUMIF, {1, 0, 5}, 1},
      {"lookup, key reached", PX_INS_VLOOK, {7, 5, 3, 9}, 9},
      {"squared residual", PX_INS_LSQ, {3, 1}, 4},
      {"x ln x", PX_INS_LNX, {std::exp(1.0)}, std::exp(1.0)},
      {"x log10 x", PX_INS_LOGX, {100}, 200},
      {"x exp(-a x)", PX_INS_XEXPNAX, {2, 0.5}, 2 * std::exp(-1.0)},
      {"x^n exp(-x)", PX_INS_XNEXPMX, {2, 3}, 8 * std::exp(-2.0)},
      {"ln of the normal cdf", PX_INS_LNPSNX, {0}, std::log(0.5)},
      {"ln of the normal cdf far out", PX_INS_LNCPSN, {40}, -800 - std::log(40.0) - 0.9189385332046727},
      {"uniform outcome of four", PX_INS_EP_MLTNMINV, {0.5, 4}, 2},
      {"Poisson linear loss", PX_INS_PPL, {2, 0}, 2},
      // mpmath 1.3: the exact sums of the finite-source states (load, servers, sources)
      {"finite source below one", PX_INS_PFS, {0.5, 2, 20}, 0.51293260206580962},
      {"finite source at the servers", PX_INS_PFS, {2, 2, 20}, 3.4520942437478538},
      {"finite source overloaded", PX_INS_PFS, {1000, 2, 20}, 19.96},
      {"finite source between server counts", PX_INS_PFS, {3, 2.5, 10}, 3.312269826070697},
      {"finite source, many sources", PX_INS_PFS, {900, 100, 1000}, 888.88888888888889},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a call that reports success without storing a value still fails.
    double v = -1;
    ASSERT_EQ(function_of(c.code, c.args, v), 0) << c.what;
    EXPECT_NEAR(v, c.expected, 1e-9) << c.what;
  }
  double v;
  // The arguments are mean, sigma and point. These four calls check the status alone, so v may
  // stay unset.
  EXPECT_EQ(function_of(PX_INS_EP_NRM, {0, -1, 0}, v), PXERR_NUMERIC_ERROR) << "negative sigma";
  EXPECT_EQ(function_of(PX_INS_EP_PBNINV, {10, 0.5, 1.5}, v), PXERR_NUMERIC_ERROR) << "probability";
  EXPECT_EQ(function_of(PX_INS_EP_PSS, {2.5, 0}, v), PXERR_NUMERIC_ERROR) << "stable index above 2";
  EXPECT_EQ(function_of(PX_INS_PFS, {-1, 1, 3}, v), PXERR_NUMERIC_ERROR) << "negative load";
  // The linear loss keeps its small upper tail (mpmath: phi(7.5) - 7.5 (1 - Phi(7.5))).
  ASSERT_EQ(function_of(PX_INS_PSL, {7.5}, v), 0);
  // The tolerance is relative because the 1e-9 used above would accept 0 for a value near 4e-15.
  EXPECT_NEAR(v, 4.1151778345837655e-15, 1e-12 * 4.1151778345837655e-15);
}

}  // namespace
