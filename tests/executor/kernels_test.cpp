// The numeric kernels: their own approximations where they give one, and the
// exact values (computed independently) where the kernel's sum is exact.
#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <bit>
#include <cmath>
#include <cstdint>

#include "executor/kernels.h"
#include "executor/math_functions.h"

namespace bm = boost::math;
using namespace tv;

namespace {

double erlang_b(double a, int c) {
  double b = 1.0;
  for (int k = 1; k <= c; ++k) b = a * b / (k + a * b);
  return b;
}

double erlang_c(double a, int c) {
  const double b = erlang_b(a, c);
  return c * b / (c - a * (1.0 - b));
}

}  // namespace

TEST(NormalKernel, ApproximationAndClamp) {
  EXPECT_NEAR(NORMAL_CDF(0.0), 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(NORMAL_CDF(9.0), NORMAL_CDF(8.0));
  EXPECT_EQ(NORMAL_CDF(-9.0), NORMAL_CDF(-8.0));
  EXPECT_NEAR(NORMAL_CDF(-9.0), 1.0 - NORMAL_CDF(8.0), 1e-16);
  const bm::normal n;
  for (double x : {-3.1, -1.0, -0.2, 0.4, 1.7, 2.5}) {
    EXPECT_NEAR(NORMAL_CDF(x), bm::cdf(n, x), 1e-7) << x;
  }
  double p, copy;
  NORMAL_CDF(1.25, p, copy);
  EXPECT_EQ(copy, 1.25);
  double cdf, dens, loss;
  EXPECT_NEAR(NORMS_DENS(1.0, &cdf, &dens, &loss), bm::pdf(n, 1.0), 1e-10);
  EXPECT_NEAR(loss, bm::pdf(n, 1.0) - (1.0 - bm::cdf(n, 1.0)), 1e-7);
  EXPECT_DOUBLE_EQ(NORMS_DENS(-20.0, nullptr, nullptr, nullptr), NORMS_DENS(8.0, nullptr, nullptr, nullptr));
}

// Reference values of this file marked "mpmath" were computed with mpmath 1.3
// at 40 digits: ncdf, the regularized incomplete gamma function (its series
// 1F1), and the exact sums of the finite-source states.

TEST(NormalKernel, FarLowerTailKeepsItsDigits) {
  struct Case {
    double x, expected, rel;
  };
  const Case cases[] = {
      // mpmath; the far tail is the complementary error function
      {-7.0, 1.279812543885835e-12, 1e-13},  {-7.5, 3.1908916729108962e-14, 1e-13},
      {-7.9, 1.3945171466592683e-15, 1e-13}, {-8.0, 6.2209605742717841e-16, 1e-13},
      {-9.0, 6.2209605742717841e-16, 1e-13},  // clamped to 8
      {-6.5, 4.0160005838591178e-11, 5e-3},   // blended
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(NORMAL_CDF(c.x), c.expected, c.rel * c.expected) << c.x;
    EXPECT_NEAR(NORMAL_TAIL(-c.x), c.expected, c.rel * c.expected) << c.x;
  }
  // Up to 6 the approximation stands as it is (Abramowitz and Stegun 26.2.17
  // evaluated in double precision).
  EXPECT_DOUBLE_EQ(NORMAL_CDF(-6.0), 9.901218733787687e-10);
  EXPECT_DOUBLE_EQ(NORMAL_CDF(-5.0), 2.8710499944129e-07);
  EXPECT_DOUBLE_EQ(NORMAL_CDF(-2.0), 0.02275006200846763);
  // Continuous where the tail is blended in.
  for (double x : {-6.0, -7.0}) {
    EXPECT_NEAR(NORMAL_CDF(x - 1e-9), NORMAL_CDF(x), 1e-18) << x;
    EXPECT_NEAR(NORMAL_CDF(x + 1e-9), NORMAL_CDF(x), 1e-18) << x;
  }
  // The loss output of the density kernel uses the same tail: mpmath 4.1151778345837655e-15
  // (phi(7.5) - 7.5 (1 - Phi(7.5))); the density's ten-digit constant limits it.
  double loss;
  NORMS_DENS(7.5, nullptr, nullptr, &loss);
  EXPECT_NEAR(loss, 4.1151778345837655e-15, 1e-7 * 4.1151778345837655e-15);
}

TEST(NormalKernel, InverseApproximation) {
  const bm::normal n;
  for (double p : {0.001, 0.05, 0.3, 0.5, 0.8, 0.999}) {
    EXPECT_NEAR(NORMS_INV(p), bm::quantile(n, p), 5e-4) << p;
  }
  EXPECT_EQ(NORMS_INV(1e-19), -8.0);
  EXPECT_EQ(NORMS_INV(1.0), 8.0);
  double r;
  EXPECT_EQ(NORM_INV(0.5, 10.0, 2.0, r), KERNEL_OK);
  EXPECT_NEAR(r, 10.0, 1e-7);
  EXPECT_EQ(NORM_INV(1.5, 0.0, 1.0, r), INVALID_ARGUMENT);
}

TEST(LogGamma, Cases) {
  double r, e;
  LOG_GAMMA(1e-9, r, e);
  EXPECT_EQ(r, 16.635549545288086);
  EXPECT_GT(e, 0.0);
  LOG_GAMMA(1.0, r, e);
  EXPECT_NEAR(r, 0.0, 1e-10);
  EXPECT_EQ(e, 0.0);
  for (double x : {0.3, 2.5, 6.9, 7.0, 31.0, 1e5}) {
    LOG_GAMMA(x, r, e);
    EXPECT_NEAR(r, std::lgamma(x), 1e-10 * std::fmax(1.0, std::fabs(r))) << x;
  }
  double big, big31;
  LOG_GAMMA(1e40, big, e);
  LOG_GAMMA(1e31, big31, e);
  EXPECT_EQ(big, big31);
}

TEST(PoissonKernel, ExactAtWholeNumbersAndInterpolated) {
  const bm::poisson d(4.0);
  for (int k : {0, 2, 3, 7, 12}) {
    EXPECT_NEAR(POISSON_DIST(4.0, k).p, bm::cdf(d, k), 1e-10) << k;
  }
  const double p2 = bm::cdf(d, 2), p3 = bm::cdf(d, 3);
  EXPECT_NEAR(POISSON_DIST(4.0, 2.5).p, (p2 + p3) / 2.0, 1e-10);
  // Expected excess E[max(X - 2, 0)].
  double excess = 0.0;
  for (int k = 3; k < 60; ++k) excess += (k - 2) * bm::pdf(d, k);
  EXPECT_NEAR(POISSON_DIST(4.0, 2.0).loss, excess, 1e-9);
  const PoissonResult bad = POISSON_DIST(-1.0, 3.0);
  for (double v : {bad.p, bad.ratio1, bad.ratio2, bad.loss, bad.shortfall}) EXPECT_EQ(v, -1000.5);
  EXPECT_EQ(POISSON_DIST(4.0, -1.0).p, 0.0);
  EXPECT_EQ(POISSON_DIST(0.0, 2.0).p, 1.0);
  EXPECT_EQ(POISSON_DIST(100.0, 200.0).p, 1.0);
}

TEST(ErlangKernels, LossAndBusy) {
  double r, s;
  for (int c : {1, 3, 8, 12}) {
    ERLANG_LOSS(5.0, c, r, s);
    EXPECT_NEAR(r, erlang_b(5.0, c), 1e-10) << c;
  }
  ERLANG_LOSS(5.0, 20.0, r, s);  // six standard deviations above the load
  EXPECT_EQ(r, 0.0);
  ERLANG_LOSS(2.0, 2.5, r, s);
  EXPECT_LT(r, erlang_b(2.0, 2));
  EXPECT_GT(r, erlang_b(2.0, 3));
  EXPECT_EQ(s, 0.0);
  ERLANG_LOSS(-3.0, 2.0, r, s);
  EXPECT_EQ(r, -30.0);
  ERLANG_LOSS(1.0, 100.0, r, s);
  EXPECT_EQ(r, 0.0);
  for (int c : {3, 6, 9}) {
    ERLANG_BUSY(2.5, c, r, s);
    EXPECT_NEAR(r, erlang_c(2.5, c), 1e-10) << c;
  }
  ERLANG_BUSY(4.0, 3.0, r, s);
  EXPECT_EQ(r, 1.0);
}

TEST(BinomialKernel, Cases) {
  double r, s;
  const bm::binomial d(10, 0.3);
  for (int k : {0, 2, 5, 9}) {
    BINOMIAL_DIST(10.0, 0.3, k, r, s);
    EXPECT_NEAR(r, bm::cdf(d, k), 2e-8) << k;
  }
  BINOMIAL_DIST(10.0, 0.3, 10.0, r, s);
  EXPECT_EQ(r, 1.0);
  BINOMIAL_DIST(10.0, 1.2, 4.0, r, s);
  EXPECT_LT(r, 0.0);
  // Fractional trials interpolate between the neighbours.
  double r10, r11;
  BINOMIAL_DIST(10.0, 0.3, 3.0, r10, s);
  BINOMIAL_DIST(11.0, 0.3, 3.0, r11, s);
  BINOMIAL_DIST(10.25, 0.3, 3.0, r, s);
  EXPECT_NEAR(r, 0.75 * r10 + 0.25 * r11, 1e-12);
}

TEST(HypergeometricKernel, Cases) {
  double r, s;
  const bm::hypergeometric d(7, 12, 30);  // 7 marked, sample of 12, population 30
  for (int k : {1, 3, 5}) {
    HYPERGEOM_DIST(30.0, 7.0, 12.0, k, r, s);
    EXPECT_NEAR(r, bm::cdf(d, static_cast<unsigned>(k)), 1e-10) << k;
  }
  HYPERGEOM_DIST(30.0, 7.0, 12.0, 7.5, r, s);
  EXPECT_EQ(r, 1.0);
  HYPERGEOM_DIST(30.0, 7.0, -2.0, 1.0, r, s);
  EXPECT_LT(r, 0.0);
}

TEST(ChiSquareStudentF, WithinTheirCutOffs) {
  double r, s;
  for (double k : {1.0, 2.0, 5.0, 8.0}) {
    for (double x : {0.5, 3.0, 7.5}) {
      CHISQ_DIST(k, x, r, s);
      // Odd degrees use the kernel's normal approximation (error below 1e-7).
      EXPECT_NEAR(r, bm::cdf(bm::chi_squared(k), x), 3e-7) << k << " " << x;
    }
  }
  CHISQ_DIST(0.5, 2.0, r, s);
  EXPECT_EQ(r, -0.5);
  CHISQ_DIST(4.0, 40.0, r, s);  // beyond five standard deviations
  EXPECT_EQ(r, 1.0);
  for (double k : {1.0, 2.0, 3.0, 6.0, 15.0}) {
    for (double t : {-2.5, -0.4, 0.0, 1.3, 4.0}) {
      STUDENT_T_DIST(t, k, r, s);
      EXPECT_NEAR(r, bm::cdf(bm::students_t(k), t), 1e-12) << k << " " << t;
    }
  }
  double big;
  STUDENT_T_DIST(1.1, 3e8, big, s);
  EXPECT_EQ(big, NORMAL_CDF(1.1));
  for (auto [a, b, x] : {std::tuple{3.0, 5.0, 1.2}, {4.0, 7.0, 0.5}, {1.0, 2.0, 3.0}}) {
    F_DIST(a, b, x, r, s);
    EXPECT_NEAR(r, bm::cdf(bm::fisher_f(a, b), x), 1e-12) << a << " " << b;
  }
  F_DIST(0.5, 3.0, 1.0, r, s);
  EXPECT_EQ(r, -0.5);
}

TEST(ChiSquareKernel, SmallTailsKeepTheirDigits) {
  struct Case {
    double k, x, expected, rel;
  };
  const Case cases[] = {
      // mpmath: P(k/2, x/2)
      {7.0, 0.001, 2.4020490518976899e-13, 1e-12},
      {1.0, 1e-12, 7.9788456080273237e-7, 1e-12},
      {2.0, 1e-8, 4.9999999875000001e-9, 1e-12},
      {10.0, 0.5, 6.611710561034247e-6, 1e-12},
      {31.0, 6.0, 2.9061301748356286e-7, 1e-12},
      {100.0, 40.0, 1.2458926079719379e-8, 1e-12},
      {1001.0, 800.0, 7.221363016767824e-7, 1e-11},
      {6.5, 0.01, 1.075615266626055e-8, 1e-12},  // halfway between 6 and 7
      // Between 1e-5 and 1e-4 the direct tail is blended with the series,
      // whose normal approximation (odd k) errs by up to 1.5e-7.
      {3.0, 0.004, 6.7202851321541898e-5, 2e-7 / 6.72e-5},
      // Above, the series stands.
      {3.0, 0.05, 0.002929332764619927, 2e-7 / 0.00293},
      {5.0, 0.2, 0.00088613878881244261, 2e-7 / 0.000886},
  };
  for (const Case& c : cases) {
    double r, s;
    CHISQ_DIST(c.k, c.x, r, s);
    EXPECT_NEAR(r, c.expected, c.rel * c.expected) << c.k << " " << c.x;
  }
}

TEST(ChiSquareKernel, LongSeriesFromTheirLargestTerm) {
  // mpmath; the series has about 1e8 terms, of which a few standard
  // deviations around the largest count.
  double r, s;
  CHISQ_DIST(214747999.5, 214747999.5, r, s);
  EXPECT_NEAR(r, 0.50001283332655922, 1e-12);
  CHISQ_DIST(1e8, 1e8 + 3e4, r, s);
  EXPECT_NEAR(r, 0.98304563593487518, 1e-12);
}

TEST(FiniteSourceKernel, ExpectedNumberForEveryLoad) {
  struct Case {
    double a, c, K, expected;
  };
  const Case cases[] = {
      // mpmath: sum of j p(j) over the states of c servers and K sources of
      // total load a, p(j+1)/p(j) = (K - j)(a/K)/min(j + 1, c)
      {2.0, 2.0, 20.0, 3.4520942437478538},
      {1000.0, 2.0, 20.0, 19.96},
      {0.5, 2.0, 20.0, 0.51293260206580962},
      {0.25, 1.0, 3.0, 0.26541554959785523},
      {7.3, 3.0, 12.0, 7.1166637204427741},
      {5.0, 10.0, 1000.0, 5.008715108359802},
      {9.5, 10.0, 1000.0, 18.211512676058973},
      {50.0, 10.0, 1000.0, 800.0},
      {900.0, 100.0, 1000.0, 888.88888888888889},
      {40000.0, 150.0, 50000.0, 49812.5},
      {0.5, 0.5, 4.0, 1.2427184466019417},   // below one server, c as it stands
      {2.0, 2.0, 10.5, 2.4662836577110202},  // the state 11 with weight 1/2
      // servers interpolated: halfway between 2 and 3
      {3.0, 2.5, 10.0, 3.312269826070697},
      // as many servers as sources: binomial, K a / (K + a)
      {3e11, 1e12, 1e12, 230769230769.23076},
  };
  for (const Case& c : cases) {
    double r, s;
    FINITE_SOURCE(c.a, c.c, c.K, r, s);
    EXPECT_NEAR(r, c.expected, 1e-10 * c.expected) << c.a << " " << c.c << " " << c.K;
  }
  // Continuous in the load where the rules used to change, and in the sources.
  for (double a : {1.0, 2.0, 6.0}) {
    double below, above, s;
    FINITE_SOURCE(a - 1e-9, 2.0, 20.0, below, s);
    FINITE_SOURCE(a + 1e-9, 2.0, 20.0, above, s);
    EXPECT_NEAR(below, above, 1e-7) << a;
    EXPECT_GT(above, below) << a;
  }
  double at11, near11, s;
  FINITE_SOURCE(2.0, 2.0, 11.0, at11, s);
  FINITE_SOURCE(2.0, 2.0, 11.0 - 1e-9, near11, s);
  EXPECT_NEAR(at11, near11, 1e-7);
  double r;
  FINITE_SOURCE(0.0, 2.0, 10.0, r, s);
  EXPECT_EQ(r, 0.0);
  FINITE_SOURCE(3.0, 2.0, 10.0, r, s);
  EXPECT_EQ(s, 1.0);  // the load above the servers
  FINITE_SOURCE(-0.5, 2.0, 10.0, r, s);
  EXPECT_EQ(r, -51.0);
  FINITE_SOURCE(1.0, -1.0, 10.0, r, s);
  EXPECT_EQ(r, -2000.0);
}

TEST(KernelStopTest, AsksEveryFewTenThousandStepsAndStaysStopped) {
  int asks = 0;
  KernelStop stop([](void* n) { return ++*static_cast<int*>(n) >= 2; }, &asks);
  long steps = 0;
  while (!stop.step()) ++steps;
  EXPECT_EQ(asks, 2);
  EXPECT_EQ(steps, 2 * 65536 - 1);
  EXPECT_TRUE(stop.stopped());
  EXPECT_TRUE(stop.step());
  EXPECT_EQ(asks, 2);  // not asked again
  EXPECT_FALSE(stop_now(nullptr));
}

TEST(InverseKernels, ValuesStatusesAndDerivatives) {
  double r;
  EXPECT_EQ(UNIFINV(0.25, 2.0, 6.0, r), KERNEL_OK);
  EXPECT_EQ(r, 3.0);
  EXPECT_EQ(UNIFINV(0.25, 6.0, 2.0, r), INVALID_ARGUMENT);
  EXPECT_EQ(r, -4.0);
  EXPECT_EQ(EXPO_INV(0.5, 2.0, r), KERNEL_OK);
  EXPECT_NEAR(r, 2.0 * std::log(2.0), 1e-15);
  EXPECT_EQ(EXPO_INV(1.0, 2.0, r), KERNEL_OK);
  EXPECT_NEAR(r, -std::log(1e-11) * 2.0, 1e-9);
  EXPECT_EQ(EXPO_INV(-0.5, -1.0, r), INVALID_ARGUMENT);
  EXPECT_EQ(r, -1.5);
  EXPECT_EQ(TRIA_INV(0.5, 0.0, 1.0, 2.0, r), KERNEL_OK);
  EXPECT_NEAR(r, 1.0, 1e-15);
  EXPECT_EQ(TRIA_INV(0.3, 3.0, 3.0, 3.0, r), KERNEL_OK);
  EXPECT_EQ(r, 3.0);
  EXPECT_EQ(TRIA_INV(0.5, 2.0, 1.0, 3.0, r), INVALID_ARGUMENT);
  // Mode 2: the derivative by the chain rule against a central difference.
  const double args[4] = {0.7, 1.0, 2.0, 5.0};
  const double dargs[4] = {1.0, 0.0, 0.0, 0.0};
  double v, dv, lo, hi, unused;
  TRIA_INV(2, args, dargs, v, dv);
  const double h = 1e-6;
  const double a_lo[4] = {0.7 - h, 1.0, 2.0, 5.0}, a_hi[4] = {0.7 + h, 1.0, 2.0, 5.0};
  TRIA_INV(1, a_lo, dargs, lo, unused);
  TRIA_INV(1, a_hi, dargs, hi, unused);
  EXPECT_NEAR(dv, (hi - lo) / (2 * h), 1e-5);
  const double nargs[3] = {0.2, 1.0, 3.0}, ndargs[3] = {0.0, 0.0, 1.0};
  NORM_INV(2, nargs, ndargs, v, dv);
  EXPECT_NEAR(dv, NORMS_INV(0.2), 1e-12);
}

TEST(RoundingKernels, Table) {
  struct Case {
    double x, n, near, up, down;
  };
  const Case cases[] = {
      {2.5, 0, 3, 3, 2},
      {1234.5, -2, 1200, 1300, 1200},
      {1.0000000000000002, 0, 1, 1, 1},
      {-2.345, 2, -2.35, -2.35, -2.34},
      {0.0, 3, 0, 0, 0},
      {3.14159, 20, 3.14159, 3.14159, 3.14159},
      {1.15, 1, 1.2, 1.2, 1.1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ROUND_NEAR(c.x, c.n), c.near, 1e-12) << c.x << " " << c.n;
    EXPECT_NEAR(ROUND_UP(c.x, c.n), c.up, 1e-12) << c.x << " " << c.n;
    EXPECT_NEAR(ROUND_DOWN(c.x, c.n), c.down, 1e-12) << c.x << " " << c.n;
  }
  EXPECT_EQ(ROUND_NEAR(123.456, 20), ROUND_NEAR(123.456, 14));
  EXPECT_EQ(INT_PART(2.9999999999999996), 3.0);
  EXPECT_EQ(INT_PART(-2.5), -2.0);
  EXPECT_EQ(INT_PART(-2.9999999999999996), -3.0);
  EXPECT_EQ(INT_PART(7.2), 7.0);
}

// @MOD and @WRAP's remainder is fmod's, bit for bit: signs, zeros of either
// sign, whole numbers at the edge of exactness, fractions, infinities.
TEST(Kernels, RemainderIsFmodBitForBit) {
  const double big = 9007199254740992.0;  // 2^53
  const double inf = HUGE_VAL;
  const double cases[][2] = {{7, 3},       {-7, 3},         {7, -3},      {-7, -3},     {6, 3},       {-6, 3},
                             {6, -3},      {0.0, 5},        {-0.0, 5},    {0.0, -5},    {1, 1},       {-1, 1},
                             {big - 1, 7}, {-(big - 1), 7}, {big, 7},     {big * 4, 3}, {7, big - 1}, {1e300, 7},
                             {7.5, 2},     {-7.5, 2},       {7, 2.5},     {0.1, 0.03},  {inf, 3},     {3, inf},
                             {-3, inf},    {3, 1e-300},     {1234567, 89}};
  for (const auto& c : cases) {
    const double got = math::remainder_of(c[0], c[1]), want = std::fmod(c[0], c[1]);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << c[0] << " mod " << c[1];
      continue;
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want)) << c[0] << " mod " << c[1];
  }
}
