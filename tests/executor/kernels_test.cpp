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
#include <cmath>

#include "executor/kernels.h"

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
  EXPECT_DOUBLE_EQ(NORMAL_CDF(-9.0), 1.0 - NORMAL_CDF(8.0));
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

TEST(FiniteSourceKernel, ExactSumAndShortcuts) {
  // c servers and K sources of total load a: the machine-repair model.
  auto mean_in_system = [](double a, int c, int K) {
    double p = 1.0, sum = 1.0, mean = 0.0;
    for (int j = 0; j < K; ++j) {
      p *= (K - j) * (a / K) / std::min(j + 1, c);
      sum += p;
      mean += (j + 1) * p;
    }
    return mean / sum;
  };
  double r, s;
  FINITE_SOURCE(1.0, 2.0, 10.0, r, s);
  EXPECT_NEAR(r, mean_in_system(1.0, 2, 10), 1e-10);
  EXPECT_EQ(s, 0.0);
  FINITE_SOURCE(1.5, 2.0, 10.0, r, s);
  EXPECT_NEAR(r, (mean_in_system(1.0, 2, 10) + mean_in_system(2.0, 2, 10)) / 2.0, 1e-10);
  FINITE_SOURCE(2.0, 2.0, 10.0, r, s);  // a >= c: the base value
  EXPECT_NEAR(r, 10.0 / (5.0 + 1.0), 1e-12);
  FINITE_SOURCE(0.5, 2.0, 10.0, r, s);
  EXPECT_EQ(r, 100.0 * 0.5 - 101.0);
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
