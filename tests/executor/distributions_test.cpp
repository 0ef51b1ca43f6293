// The 24 distribution families against reference values computed
// independently: Boost.Math where it has the family, direct sums or a
// different integral otherwise.
#include <gtest/gtest.h>

#include <boost/math/distributions.hpp>
#include <cmath>
#include <functional>
#include <vector>

#include "executor/distributions.h"

namespace bm = boost::math;
using namespace tv;

namespace {

// The three reference functions of one family, in the order density, distribution, inverse. They
// own what they capture, so a Reference can be copied and kept in the case table.
struct Reference {
  std::function<double(double)> pdf, cdf, quantile;
};

template <class D>
Reference from(const D& d) {
  // The distribution is captured by value: callers pass temporaries, which are gone by the time
  // the test calls these functions.
  return {[d](double x) { return bm::pdf(d, x); }, [d](double x) { return bm::cdf(d, x); },
          [d](double p) { return bm::quantile(d, p); }};
}

// A discrete family's inverse is the smallest k with cdf(k) >= p.
template <class D>
Reference from_discrete(const D& d) {
  // The distribution function from above is kept; density and inverse are replaced. The density is
  // 0 between integers.
  Reference r = from(d);
  r.pdf = [d](double x) { return x == std::floor(x) ? bm::pdf(d, x) : 0.0; };
  // The search starts at 0, so it suits only families whose support begins there. The slack of
  // 1e-12 stops a rounding error in the sum from pushing the answer one step too far when cdf(k)
  // equals p.
  r.quantile = [d](double p) {
    double k = 0.0;
    while (bm::cdf(d, k) < p - 1e-12) k += 1.0;
    return k;
  };
  return r;
}

// Discrete families without a Boost counterpart: probabilities from a pmf.
Reference from_pmf(std::function<double(int)> pmf, int lo) {
  // The sum starts at lo, the smallest value with a probability, and is empty below it, which
  // gives 0. The logarithmic family needs lo = 1, since its formula divides by k.
  auto cdf = [pmf, lo](double x) {
    double s = 0.0;
    for (int k = lo; k <= std::floor(x); ++k) s += pmf(k);
    return s;
  };
  // Each step sums again from lo, which is affordable for the small values used here. The loop
  // ends only once the sum reaches p, so p must stay clear of 1.
  auto quantile = [cdf, lo](double p) {
    int k = lo;
    while (cdf(k) < p - 1e-12) ++k;
    return static_cast<double>(k);
  };
  return {[pmf](double x) { return x == std::floor(x) ? pmf(static_cast<int>(x)) : 0.0; }, cdf, quantile};
}

// One family with its parameters in the order EVAL_DISTRIBUTION takes them, and the points at
// which density and distribution are compared.
struct FamilyCase {
  Family family;
  std::vector<double> params;
  Reference ref;
  std::vector<double> points;
};

std::vector<FamilyCase> cases() {
  using std::exp;
  using std::lgamma;
  const double q = 0.4;
  // The probability of k is -q^k / (k ln(1 - q)); for q = 0.4 and k = 1 that is 0.4 / 0.511, about
  // 0.783.
  auto logr = [q](int k) { return -std::pow(q, k) / (k * std::log1p(-q)); };
  const int n = 9;
  const double al = 2.0, be = 3.5;
  // The binomial coefficient times a ratio of beta functions, worked out in logarithms and raised
  // once at the end, so that no gamma value can overflow on the way.
  auto btbn = [=](int k) {
    auto lbeta = [](double a, double b) { return lgamma(a) + lgamma(b) - lgamma(a + b); };
    return exp(lgamma(n + 1.0) - lgamma(k + 1.0) - lgamma(n - k + 1.0) + lbeta(k + al, n - k + be) - lbeta(al, be));
  };
  // The parameter order on the left often differs from the Boost constructor's. Gamma {2, 3} is
  // shape 3 and scale 2 in Boost, Triangular {1, 5, 2} has its mode last, and Hypergeometric {20,
  // 6, 8} puts the population first. A new row must respect both orders.
  return {
      {Family::Beta, {2.0, 3.0}, from(bm::beta_distribution<>(2.0, 3.0)), {0.1, 0.4, 0.8}},
      {Family::Cauchy, {1.0, 2.0}, from(bm::cauchy(1.0, 2.0)), {-3.0, 1.0, 4.5}},
      {Family::ChiSquare, {5.0}, from(bm::chi_squared(5.0)), {0.5, 4.0, 11.0}},
      {Family::Exponential, {1.5}, from(bm::exponential(1.5)), {0.1, 1.0, 3.0}},
      {Family::F, {4.0, 9.0}, from(bm::fisher_f(4.0, 9.0)), {0.3, 1.0, 2.7}},
      {Family::Gamma, {2.0, 3.0}, from(bm::gamma_distribution<>(3.0, 2.0)), {0.5, 5.0, 12.0}},
      {Family::Gumbel, {1.0, 2.0}, from(bm::extreme_value(1.0, 2.0)), {-2.0, 1.0, 6.0}},
      {Family::Laplace, {0.5, 1.5}, from(bm::laplace(0.5, 1.5)), {-2.0, 0.5, 3.0}},
      {Family::Logistic, {1.0, 0.7}, from(bm::logistic(1.0, 0.7)), {-1.0, 1.0, 2.5}},
      {Family::Lognormal, {0.2, 0.6}, from(bm::lognormal(0.2, 0.6)), {0.3, 1.2, 4.0}},
      {Family::Normal, {3.0, 2.0}, from(bm::normal(3.0, 2.0)), {-1.0, 3.0, 6.5}},
      {Family::Pareto, {2.0, 3.0}, from(bm::pareto(2.0, 3.0)), {2.0, 2.5, 9.0}},
      {Family::StudentT, {4.0}, from(bm::students_t(4.0)), {-2.0, 0.3, 3.5}},
      {Family::Triangular, {1.0, 5.0, 2.0}, from(bm::triangular(1.0, 2.0, 5.0)), {1.5, 2.0, 4.0}},
      {Family::Uniform, {-1.0, 3.0}, from(bm::uniform(-1.0, 3.0)), {-0.5, 0.0, 2.9}},
      {Family::Weibull, {2.0, 1.5}, from(bm::weibull(1.5, 2.0)), {0.2, 1.5, 4.0}},
      {Family::Binomial, {12.0, 0.35}, from_discrete(bm::binomial_distribution<>(12, 0.35)), {0.0, 4.0, 9.0}},
      {Family::Geometric, {0.3}, from_discrete(bm::geometric_distribution<>(0.3)), {0.0, 2.0, 7.0}},
      {Family::Hypergeometric, {20.0, 6.0, 8.0}, from_discrete(bm::hypergeometric_distribution<>(6, 8, 20)), {0.0, 2.0, 5.0}},
      {Family::Logarithmic, {q}, from_pmf(logr, 1), {1.0, 2.0, 5.0}},
      {Family::NegativeBinomial, {3.0, 0.4}, from_discrete(bm::negative_binomial_distribution<>(3.0, 0.4)), {0.0, 3.0, 10.0}},
      {Family::Poisson, {3.5}, from_discrete(bm::poisson_distribution<>(3.5)), {0.0, 3.0, 8.0}},
      {Family::BetaBinomial, {static_cast<double>(n), al, be}, from_pmf(btbn, 0), {0.0, 3.0, 7.0}},
  };
}

}  // namespace

TEST(DistributionFamilies, DensityDistributionAndInverseMatchReferences) {
  for (const FamilyCase& c : cases()) {
    const char* code = family_info(c.family).code;
    // The count is checked first because EVAL_DISTRIBUTION gets a bare pointer and cannot tell how
    // many parameters stand behind it.
    ASSERT_EQ(static_cast<int>(c.params.size()), family_info(c.family).params) << code;
    for (double x : c.points) {
      double v;
      ASSERT_EQ(EVAL_DISTRIBUTION(c.family, DistFunction::Density, c.params.data(), x, v), DistStatus::Ok) << code;
      // The tolerance is absolute for values up to 1 and relative above that; the inverse below
      // uses the same scheme with 1e-8.
      EXPECT_NEAR(v, c.ref.pdf(x), 1e-10 * std::fmax(1.0, std::fabs(v))) << code << " pdf " << x;
      ASSERT_EQ(EVAL_DISTRIBUTION(c.family, DistFunction::Distribution, c.params.data(), x, v), DistStatus::Ok) << code;
      EXPECT_NEAR(v, c.ref.cdf(x), 1e-10) << code << " cdf " << x;
    }
    for (double p : {0.05, 0.5, 0.93}) {
      double v;
      ASSERT_EQ(EVAL_DISTRIBUTION(c.family, DistFunction::Inverse, c.params.data(), p, v), DistStatus::Ok) << code;
      EXPECT_NEAR(v, c.ref.quantile(p), 1e-8 * std::fmax(1.0, std::fabs(v))) << code << " inv " << p;
    }
  }
}

TEST(DistributionFamilies, SymmetricStableAgainstItsCharacteristicFunction) {
  // Density (1/pi) int_0^inf cos(x t) exp(-t^alpha) dt and distribution
  // 1/2 + (1/pi) int_0^inf sin(x t)/t exp(-t^alpha) dt, by the trapezoid rule.
  auto reference = [](double alpha, double x, bool cdf) {
    // The integral is cut off where t^alpha reaches 60, as exp(-60) is about 1e-26. A small alpha
    // needs a longer range: about 167 for 0.8, against 7.7 for 2.
    const double h = 1e-4, top = std::pow(60.0, 1.0 / alpha);
    // At t = 0 the cosine integrand is 1 and sin(x t)/t tends to x. Starting from the halved limit
    // also avoids a division by zero in the loop.
    double s = cdf ? x / 2.0 : 0.5;  // the integrand at t = 0, halved
    for (double t = h; t < top; t += h) {
      const double e = std::exp(-std::pow(t, alpha));
      s += cdf ? std::sin(x * t) / t * e : std::cos(x * t) * e;
    }
    return (cdf ? 0.5 : 0.0) + s * h / M_PI;
  };
  // Alpha 1 is the Cauchy distribution and alpha 2 a normal one with variance 2; the other two
  // values have no such familiar form.
  for (double alpha : {0.8, 1.0, 1.5, 2.0}) {
    const double params[1] = {alpha};
    for (double x : {-2.0, 0.0, 0.7, 3.0}) {
      double v;
      ASSERT_EQ(EVAL_DISTRIBUTION(Family::SymmetricStable, DistFunction::Density, params, x, v), DistStatus::Ok);
      EXPECT_NEAR(v, reference(alpha, x, false), 2e-6) << alpha << " pdf " << x;
      ASSERT_EQ(EVAL_DISTRIBUTION(Family::SymmetricStable, DistFunction::Distribution, params, x, v), DistStatus::Ok);
      EXPECT_NEAR(v, reference(alpha, x, true), 2e-6) << alpha << " cdf " << x;
    }
    // The density is symmetric about 0, so the median is 0. The 0.9 quantile is checked by a round
    // trip through the distribution function, which the loop above has compared with the integral.
    double median, p90, back;
    EVAL_DISTRIBUTION(Family::SymmetricStable, DistFunction::Inverse, params, 0.5, median);
    EXPECT_NEAR(median, 0.0, 1e-9);
    EVAL_DISTRIBUTION(Family::SymmetricStable, DistFunction::Inverse, params, 0.9, p90);
    EVAL_DISTRIBUTION(Family::SymmetricStable, DistFunction::Distribution, params, p90, back);
    EXPECT_NEAR(back, 0.9, 1e-9);
  }
}

TEST(DistributionFamilies, DomainErrors) {
  struct Bad {
    Family f;
    std::vector<double> params;
    DistFunction fn;
    double x;
    DistStatus expected;
  };
  // The bad parameters are a negative scale, a zero shape, a fractional number of trials, a mode
  // of 3 above the upper limit of 2, and an alpha over 2. The bad arguments are a probability
  // above 1, and probability 1 for families without an upper bound, where no finite inverse
  // exists.
  const Bad bad[] = {
      {Family::Normal, {0.0, -1.0}, DistFunction::Density, 0.0, DistStatus::BadParameter},
      {Family::Beta, {0.0, 1.0}, DistFunction::Distribution, 0.5, DistStatus::BadParameter},
      {Family::Binomial, {5.5, 0.5}, DistFunction::Density, 1.0, DistStatus::BadParameter},
      {Family::Triangular, {1.0, 2.0, 3.0}, DistFunction::Density, 1.5, DistStatus::BadParameter},
      {Family::SymmetricStable, {2.5}, DistFunction::Density, 0.0, DistStatus::BadParameter},
      {Family::Normal, {0.0, 1.0}, DistFunction::Inverse, 1.2, DistStatus::BadArgument},
      {Family::Normal, {0.0, 1.0}, DistFunction::Inverse, 1.0, DistStatus::BadArgument},
      {Family::Poisson, {2.0}, DistFunction::Inverse, 1.0, DistStatus::BadArgument},
  };
  for (const Bad& b : bad) {
    double v;
    EXPECT_EQ(EVAL_DISTRIBUTION(b.f, b.fn, b.params.data(), b.x, v), b.expected) << family_info(b.f).code;
  }
  double v;
  const double unif[2] = {2.0, 5.0};
  // Probability 0 is accepted here because the support is bounded below; the inverse is its lower
  // end.
  EXPECT_EQ(EVAL_DISTRIBUTION(Family::Uniform, DistFunction::Inverse, unif, 0.0, v), DistStatus::Ok);
  EXPECT_EQ(v, 2.0);
}

TEST(DistributionFamilies, SummedFamiliesFromTheirPeaks) {
  // mpmath 1.3 at 40 digits: sums of the probabilities from ln Gamma (the
  // first by symmetry, 1/2 + P(X = 5e8)/2).
  struct Case {
    Family f;
    std::vector<double> params;
    double x, expected;
  };
  // The arguments lie where much of the probability counts. In the second row the mean is 3e5 *
  // 2e5 / 1e6 = 60000, just below x. With both shapes under 1, the beta-binomial rows pile up at 0
  // and at n: in the fifth, about two thirds of the probability sits near 0.
  const Case cases[] = {
      {Family::Hypergeometric, {2e9, 1e9, 1e9}, 5e8, 0.50001784124115484},
      {Family::Hypergeometric, {1e6, 3e5, 2e5}, 60100.0, 0.70829992098212392},
      {Family::BetaBinomial, {2000.0, 2.0, 3.0}, 700.0, 0.4375725514862584},
      {Family::BetaBinomial, {10000.0, 0.5, 0.7}, 3000.0, 0.45217406619611918},  // two peaks
      {Family::BetaBinomial, {1e6, 1e-3, 2e-3}, 999000.0, 0.6712387648488888},   // a deep trough
      {Family::Logarithmic, {0.999}, 5000.0, 0.99983435176809507},
      {Family::Logarithmic, {0.9999999}, 1e9, 1.0},
  };
  for (const Case& c : cases) {
    double v;
    ASSERT_EQ(EVAL_DISTRIBUTION(c.f, DistFunction::Distribution, c.params.data(), c.x, v), DistStatus::Ok);
    EXPECT_NEAR(v, c.expected, 1e-11) << family_info(c.f).code << " " << c.x;
  }
  const double big[3] = {2e9, 1e9, 1e9};
  double median;
  // P(X <= 5e8) is just over one half and, by symmetry, P(X <= 5e8 - 1) just under it, so the
  // smallest k that reaches 0.5 is 5e8 exactly.
  ASSERT_EQ(EVAL_DISTRIBUTION(Family::Hypergeometric, DistFunction::Inverse, big, 0.5, median), DistStatus::Ok);
  EXPECT_EQ(median, 5e8);
}

TEST(DistributionFamilies, LongSumsStopWhenAsked) {
  struct Case {
    Family f;
    std::vector<double> params;
    DistFunction fn;
    double x;
  };
  // Summing term by term over ranges near 1e15 would not finish in reasonable time, so these cases
  // return only if the sum heeds the stop. The third reaches it through the search for the
  // inverse.
  const Case cases[] = {
      {Family::BetaBinomial, {1e15, 2.0, 3.0}, DistFunction::Distribution, 5e14},
      {Family::Logarithmic, {1.0 - 1e-15}, DistFunction::Distribution, 1e15},
      {Family::BetaBinomial, {1e15, 2.0, 3.0}, DistFunction::Inverse, 0.5},
  };
  for (const Case& c : cases) {
    int asks = 0;
    // The callback counts its calls through the pointer and asks for a stop at the first. A count
    // of exactly 1 shows that the request is remembered and that nothing asks again while the
    // evaluation unwinds.
    KernelStop stop([](void* n) { return ++*static_cast<int*>(n) > 0; }, &asks);
    double v;
    // Status and value are ignored, as an interrupted sum has no result to compare.
    EVAL_DISTRIBUTION(c.f, c.fn, c.params.data(), c.x, v, &stop);
    EXPECT_TRUE(stop.stopped()) << family_info(c.f).code;
    EXPECT_EQ(asks, 1) << family_info(c.f).code;
  }
  // A short sum is not asked.
  int asks = 0;
  KernelStop stop([](void* n) { return ++*static_cast<int*>(n) > 0; }, &asks);
  // At most seven values are possible here, 0 to 6. The callback would stop the sum if it were
  // called, so a count of 0 shows that it was not consulted.
  const double small[3] = {20.0, 6.0, 8.0};
  double v;
  EVAL_DISTRIBUTION(Family::Hypergeometric, DistFunction::Distribution, small, 3.0, v, &stop);
  EXPECT_FALSE(stop.stopped());
  EXPECT_EQ(asks, 0);
}
