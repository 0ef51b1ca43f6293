/*
 * Computes the incomplete gamma and beta functions from a power series or a continued fraction,
 * whichever converges at the given x, and derives the complement or the mirrored case by
 * subtraction from 1. The sums are scaled by an exponential of added logarithms from log_gamma and
 * log_beta, so large parameters do not overflow in a separate Gamma value. Each iteration stops
 * when its last step no longer changes the result, or at a fixed count. Inverses come from
 * bisection on a caller's distribution function.
 */
#include "executor/gamma_beta.h"

#include <cmath>
#include <limits>

namespace tv::special {

namespace {
constexpr int SERIES_LIMIT = 1000;
constexpr double SERIES_EPS = 1e-16;
constexpr double TINY = 1e-300;
constexpr int BISECTION_LIMIT = 400;
constexpr int BRACKET_LIMIT = 200;
constexpr double STIRLING_DIRECT = 15.0;  // below, Stirling's remainder from ln Gamma
constexpr double LN_SQRT_2PI = 0.9189385332046727;
}  // namespace

double log_gamma(double x) {
  int sign = 0;
  // The sign goes to a local variable instead of the C library's global, so parallel calls do not
  // disturb each other.
  return ::lgamma_r(x, &sign);
}

double stirling_remainder(double v) {
  if (v <= STIRLING_DIRECT) return log_gamma(v + 1.0) - (v + 0.5) * std::log(v) + v - LN_SQRT_2PI;
  const double vv = v * v;
  constexpr double S0 = 1.0 / 12, S1 = 1.0 / 360, S2 = 1.0 / 1260, S3 = 1.0 / 1680, S4 = 1.0 / 1188;
  // Larger v needs fewer terms: at v = 500 the first one dropped, S2 / v^5, is about 2.5e-17.
  if (v > 500.0) return (S0 - S1 / vv) / v;
  if (v > 80.0) return (S0 - (S1 - S2 / vv) / vv) / v;
  if (v > 35.0) return (S0 - (S1 - (S2 - S3 / vv) / vv) / vv) / v;
  return (S0 - (S1 - (S2 - (S3 - S4 / vv) / vv) / vv) / vv) / v;
}

double log_gamma_ratio(double n, double a, double b) {
  const double u = n + a, w = n + b;
  if (u <= STIRLING_DIRECT || w <= STIRLING_DIRECT) return log_gamma(u) - log_gamma(w);
  // ln Gamma(x) = (x - 1/2) ln x - x + ln sqrt(2 pi) + stirling_remainder(x),
  // and (u - 1/2) ln u - (w - 1/2) ln w = (u - 1/2) ln(1 + d/w) + d ln w, with
  // d = a - b taken as given rather than as u - w.
  const double d = a - b;
  // The two ln sqrt(2 pi) terms cancel, and -d stands for -u + w.
  return (u - 0.5) * std::log1p(d / w) + d * std::log(w) - d + stirling_remainder(u) - stirling_remainder(w);
}

double log_beta(double a, double b) { return log_gamma(a) + log_gamma(b) - log_gamma(a + b); }

namespace {

// Series for P(a, x), good for x < a + 1.
double gamma_series(double a, double x) {
  double term = 1.0 / a, sum = term;
  for (int n = 1; n < SERIES_LIMIT; ++n) {
    // With x < a + 1 each factor x / (a + n) is below 1, so the terms shrink from the start.
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * SERIES_EPS) break;
  }
  return sum * std::exp(-x + a * std::log(x) - log_gamma(a));
}

// Continued fraction for Q(a, x), good for x >= a + 1 (modified Lentz).
double gamma_fraction(double a, double x) {
  double b = x + 1.0 - a, c = 1.0 / TINY, d = 1.0 / b, h = d;
  for (int i = 1; i < SERIES_LIMIT; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    // A zero here would be divided by below; TINY replaces it and the recurrence goes on.
    if (std::fabs(d) < TINY) d = TINY;
    c = b + an / c;
    if (std::fabs(c) < TINY) c = TINY;
    d = 1.0 / d;
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1.0) < SERIES_EPS) break;
  }
  return std::exp(-x + a * std::log(x) - log_gamma(a)) * h;
}

// Continued fraction of the incomplete beta function.
double beta_fraction(double a, double b, double x) {
  const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
  double c = 1.0, d = 1.0 - qab * x / qap;
  if (std::fabs(d) < TINY) d = TINY;
  d = 1.0 / d;
  double h = d;
  // Each pass applies two coefficients of the fraction, an even and an odd one; convergence is
  // tested only after the second.
  for (int m = 1; m < SERIES_LIMIT; ++m) {
    const int m2 = 2 * m;
    double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < TINY) d = TINY;
    c = 1.0 + aa / c;
    if (std::fabs(c) < TINY) c = TINY;
    d = 1.0 / d;
    h *= d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < TINY) d = TINY;
    c = 1.0 + aa / c;
    if (std::fabs(c) < TINY) c = TINY;
    d = 1.0 / d;
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1.0) < SERIES_EPS) break;
  }
  return h;
}

}  // namespace

double gamma_p(double a, double x) {
  if (x <= 0.0) return 0.0;
  // An infinite x would make -x + a ln x in the scaling factor a NaN, so the limit is returned
  // directly.
  if (std::isinf(x)) return 1.0;
  return x < a + 1.0 ? gamma_series(a, x) : 1.0 - gamma_fraction(a, x);
}

double gamma_q(double a, double x) {
  if (x <= 0.0) return 1.0;
  if (std::isinf(x)) return 0.0;
  // The upper tail comes straight from the fraction, which keeps its digits: Q(1, 50) is about
  // 1.9e-22, while 1 - P would round to 0.
  return x < a + 1.0 ? 1.0 - gamma_series(a, x) : gamma_fraction(a, x);
}

double beta_i(double a, double b, double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  const double front = std::exp(a * std::log(x) + b * std::log1p(-x) - log_beta(a, b));
  // Beyond this point I_x(a, b) = 1 - I_(1-x)(b, a) converges faster. For a = 2, b = 3 the limit
  // is 3/7, so x = 0.5 takes the mirrored form.
  if (x < (a + 1.0) / (a + b + 2.0)) return front * beta_fraction(a, b, x) / a;
  return 1.0 - front * beta_fraction(b, a, 1.0 - x) / b;
}

double invert_cdf(const std::function<double(double)>& cdf, double p, double lo, double hi) {
  // The width more than doubles each time, and the + 1 moves even an empty interval: from [0, 1],
  // lo goes to -2 and then to -6.
  for (int i = 0; i < BRACKET_LIMIT && cdf(lo) > p; ++i) lo -= (hi - lo) + 1.0;
  for (int i = 0; i < BRACKET_LIMIT && cdf(hi) < p; ++i) hi += (hi - lo) + 1.0;
  for (int i = 0; i < BISECTION_LIMIT; ++i) {
    const double mid = lo + (hi - lo) / 2.0;
    // No double lies strictly between lo and hi any more, so further halving cannot improve the
    // result.
    if (mid <= lo || mid >= hi) break;
    // A value equal to p moves hi, so on a flat stretch the search closes in on its left end.
    if (cdf(mid) < p) lo = mid;
    else hi = mid;
  }
  return lo + (hi - lo) / 2.0;
}

}  // namespace tv::special
