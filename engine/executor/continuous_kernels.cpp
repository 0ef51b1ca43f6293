// The chi-square, F and Student t distribution kernels. Each runs an integer
// kernel at the whole numbers of degrees of freedom on both sides of its
// argument and blends the two values by the fractional part.
#include <cmath>

#include "executor/kernels.h"
#include "executor/gamma_beta.h"

namespace tv {

namespace {

constexpr double CHISQ_NORMAL_DF = 214748000.0;
constexpr double T_NORMAL_DF = 214748000.0;
constexpr double T_KERNEL_NORMAL_DF = 99999.0;
constexpr double F_INFINITE_DF = 9999999.0;
constexpr double F_NORMAL_DF = 500.0;
constexpr double F_RATIO = 750.0;
constexpr double WEIGHT_EPS = 1e-8;
constexpr double TWO_OVER_PI = 0.6366197723675813;

// Chi-square series of whole k. Both series of Abramowitz and Stegun (26.4.4
// for odd k, 26.4.5 for even k) are sums of the terms
//   T(v) = e^-h h^v / Gamma(v + 1),  h = x/2,
// over v = 0, 1, ..., k/2 - 1 (even k) or v = 1/2, 3/2, ..., k/2 - 1 (odd k,
// with 2 Q(sqrt x) added): Q = 1 - P. The complement P is the same sum over
// v = k/2, k/2 + 1, ... It is summed from its largest term outward, the
// largest term taken in the deviance form that keeps its digits for large v
// and h, so that a long series costs a few standard deviations of terms.

constexpr double SERIES_TOL = 1e-17;  // a direction ends below this share of the peak
constexpr double PI_2 = 6.283185307179586;
// Where P = 1 - Q falls below TAIL_HIGH the series loses digits to the
// cancellation (and, for odd k, to the error of the normal approximation):
// below TAIL_LOW the complement is summed directly, between them the two are
// blended by the direct value.
constexpr double TAIL_CHECK = 1e-3;
constexpr double TAIL_HIGH = 1e-4;
constexpr double TAIL_LOW = 1e-5;

// v ln(v/h) + h - v without the cancellation near v = h.
double deviance(double v, double h) {
  if (std::fabs(v - h) < 0.1 * (v + h)) {
    double r = (v - h) / (v + h);
    double sum = (v - h) * r;
    double e = 2.0 * v * r;
    r *= r;
    for (int j = 1; j < 1000; ++j) {
      e *= r;
      const double next = sum + e / (2 * j + 1);
      if (next == sum) return next;
      sum = next;
    }
    return sum;
  }
  return v * std::log(v / h) + h - v;
}

double poisson_term(double v, double h) {
  if (v == 0.0) return std::exp(-h);
  return std::exp(-special::stirling_remainder(v) - deviance(v, h)) / std::sqrt(PI_2 * v);
}

// The sum of T(v) over v = first, first + 1, ..., last (last may be infinite).
double poisson_terms(double first, double last, double h, KernelStop* stop) {
  if (last < first) return 0.0;
  // T(v + 1) / T(v) = h / (v + 1): the terms grow while v + 1 < h.
  double peak = first + std::fmax(0.0, std::ceil(h - 1.0 - first));
  if (peak > last) peak = last;
  const double top = poisson_term(peak, h);
  double sum = top, t = top;
  for (double v = peak; v > first; v -= 1.0) {
    t *= v / h;
    if (!(t > SERIES_TOL * top) || stop_now(stop)) break;
    sum += t;
  }
  t = top;
  for (double v = peak; v < last; v += 1.0) {
    t *= h / (v + 1.0);
    if (!(t > SERIES_TOL * top) || stop_now(stop)) break;
    sum += t;
  }
  return sum;
}

// P(chi-square with k degrees of freedom <= x) for whole k, cut to 0 and 1
// beyond five standard deviations.
double chisq_whole(double k, double x, bool& error, KernelStop* stop) {
  if (k < 1.0) {
    error = true;
    return 0.0;
  }
  if (x <= 0.0) return 0.0;
  const double spread = 5.0 * std::sqrt(2.0 * k);
  if (x <= k - spread) return 0.0;
  if (x >= k + spread) return 1.0;
  const bool odd = static_cast<long>(k) % 2 == 1;
  const double half_k = k / 2.0, h = x / 2.0;
  double q = poisson_terms(odd ? 0.5 : 0.0, half_k - 1.0, h, stop);
  if (odd) q += 2.0 * NORMAL_CDF(-std::sqrt(x));
  const double p = 1.0 - q;
  if (p >= TAIL_CHECK) return p;
  const double direct = poisson_terms(half_k, INFINITY, h, stop);
  if (direct >= TAIL_HIGH) return p;
  if (direct <= TAIL_LOW) return direct;
  const double w = (direct - TAIL_LOW) / (TAIL_HIGH - TAIL_LOW);
  return w * p + (1.0 - w) * direct;
}

// Two-sided tail 1 - A(t|k) of Student's t for whole k (Abramowitz and Stegun
// 26.7.3 for odd k, 26.7.4 for even k), floored at 0.
double t_tail_whole(double t, double k, bool& error) {
  if (k < 1.0) {
    error = true;
    return 0.0;
  }
  const long kk = static_cast<long>(k);
  const double theta = std::atan(std::fabs(t) / std::sqrt(k));
  const double s = std::sin(theta), c = std::cos(theta), c2 = c * c;
  double a;
  if (kk % 2 == 1) {
    double sum = 0.0;
    if (kk > 1) {
      double term = c;
      sum = term;
      for (long j = 3; j <= kk - 2; j += 2) {
        term *= c2 * static_cast<double>(j - 1) / static_cast<double>(j);
        sum += term;
      }
    }
    a = TWO_OVER_PI * (theta + s * sum);
  } else {
    double term = 1.0, sum = 1.0;
    for (long j = 2; j <= kk - 2; j += 2) {
      term *= c2 * static_cast<double>(j - 1) / static_cast<double>(j);
      sum += term;
    }
    a = s * sum;
  }
  return std::fmax(1.0 - a, 0.0);
}

double t_whole(double t, double k, bool& error) {
  if (k < 1.0) {
    error = true;
    return 0.0;
  }
  if (k > T_KERNEL_NORMAL_DF) return NORMAL_CDF(t);
  const double tail = t_tail_whole(t, k, error);
  return t >= 0.0 ? 1.0 - tail / 2.0 : tail / 2.0;
}

// Blends f at floor(d) and floor(d) + 1 by the fractional part of d; a weight
// not above WEIGHT_EPS skips its evaluation.
template <class F>
double blend_df(double d, F f) {
  const double whole = std::floor(d);
  const double frac = d - whole;
  double result = 0.0;
  if (1.0 - frac > WEIGHT_EPS) result += (1.0 - frac) * f(whole);
  if (frac > WEIGHT_EPS) result += frac * f(whole + 1.0);
  return result;
}

// P(F <= x) for whole degrees of freedom.
double f_whole(double d1, double d2, double x) { return special::beta_i(d1 / 2.0, d2 / 2.0, d1 * x / (d1 * x + d2)); }

}  // namespace

void CHISQ_DIST(double d, double x, double& result, double& shortfall, KernelStop* stop) {
  if (d < 1.0) {
    result = d - 1.0;
    shortfall = 1.0 - d;
    return;
  }
  shortfall = x - d;
  if (d >= CHISQ_NORMAL_DF) {
    result = NORMAL_CDF((x - d) / std::sqrt(2.0 * d));
    return;
  }
  bool error = false;
  result = blend_df(d, [&](double k) { return chisq_whole(k, x, error, stop); });
}

void STUDENT_T_DIST(double t, double d, double& result, double& tail_marker) {
  if (d >= T_NORMAL_DF) {
    result = NORMAL_CDF(t);
    tail_marker = std::fabs(t) > 3.0 ? t : 0.0;
    return;
  }
  if (d < 1.0) {
    result = d - 1.0;
    tail_marker = 1.0 - d;
    return;
  }
  bool error = false;
  result = blend_df(d, [&](double k) { return t_whole(t, k, error); });
  tail_marker = std::fabs(t) > 3.0 ? t : 0.0;
}

void F_DIST(double d1, double d2, double x, double& result, double& aux, KernelStop* stop) {
  double v = 0.0;
  if (d1 < 1.0) v += d1 - 1.0;
  if (d2 < 1.0) v += d2 - 1.0;
  if (v < 0.0) {
    result = v;
    aux = 0.0;
    return;
  }
  aux = (d1 + d2) * (x - 1.0);
  if (x <= 0.0) {
    result = 0.0;
    return;
  }
  if (d1 > F_INFINITE_DF || d2 > F_INFINITE_DF) {
    result = x > 1.0 ? 1.0 : 0.0;
    return;
  }
  if (d1 >= F_NORMAL_DF && d2 >= F_NORMAL_DF) {
    result = NORMAL_CDF((x - 1.0) / std::sqrt(2.0 / d1 + 2.0 / d2));
    return;
  }
  double s;
  if (d2 >= F_RATIO * d1) {
    CHISQ_DIST(d1, d1 * x, result, s, stop);
    return;
  }
  if (d1 >= F_RATIO * d2) {
    CHISQ_DIST(d2, d2 / x, result, s, stop);
    result = 1.0 - result;
    return;
  }
  const double w1 = std::floor(d1), w2 = std::floor(d2);
  double f1 = d1 - w1, f2 = d2 - w2;
  if (f1 <= WEIGHT_EPS) f1 = 0.0;
  if (f2 <= WEIGHT_EPS) f2 = 0.0;
  const double sum = f1 + f2;
  auto at = [&](double a, double b) { return f_whole(a, b, x); };
  if (sum <= 1.0 - WEIGHT_EPS) {
    double r = 0.0;
    if (1.0 - sum > 0.0) r += (1.0 - sum) * at(w1, w2);
    if (f1 > 0.0) r += f1 * at(w1 + 1.0, w2);
    if (f2 > 0.0) r += f2 * at(w1, w2 + 1.0);
    result = r;
  } else if (sum <= 1.0 + WEIGHT_EPS) {
    result = f1 * at(w1 + 1.0, w2) + f2 * at(w1, w2 + 1.0);
  } else {
    const double share = 2.0 - sum;
    result = (sum - 1.0) * at(w1 + 1.0, w2 + 1.0) + share * (f1 / sum) * at(w1 + 1.0, w2) +
             share * (f2 / sum) * at(w1, w2 + 1.0);
  }
}

}  // namespace tv
