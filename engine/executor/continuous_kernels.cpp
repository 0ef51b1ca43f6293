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
constexpr double CHISQ_LOG_TERMS = 40.0;
constexpr double TWO_OVER_PI = 0.6366197723675813;
constexpr double LN_SQRT_2PI = 0.9189385332046727;

// P(chi-square with k degrees of freedom <= x) for whole k (Abramowitz and
// Stegun 26.4.4 for odd k, 26.4.5 for even k), cut to 0 and 1 beyond five
// standard deviations.
double chisq_whole(double k, double x, bool& error) {
  if (k < 1.0) {
    error = true;
    return 0.0;
  }
  if (x <= 0.0) return 0.0;
  const double spread = 5.0 * std::sqrt(2.0 * k);
  if (x <= k - spread) return 0.0;
  if (x >= k + spread) return 1.0;
  const long kk = static_cast<long>(k);
  const bool logs = x > CHISQ_LOG_TERMS;
  double q = 0.0;
  if (kk % 2 == 0) {
    // Q = exp(-x/2) sum_{j < k/2} (x/2)^j / j!
    const double half = x / 2.0;
    double log_t = -half, t = std::exp(-half);
    for (long j = 0; j < kk / 2; ++j) {
      if (j > 0) {
        log_t += std::log(half / static_cast<double>(j));
        t *= half / static_cast<double>(j);
      }
      q += logs ? std::exp(log_t) : t;
    }
  } else {
    // Q = 2 Q(sqrt x) + 2 phi(sqrt x) sum_{r=1}^{(k-1)/2} x^(r - 1/2) / (1 3 ... (2r - 1))
    const double chi = std::sqrt(x);
    q = 2.0 * NORMAL_CDF(-chi);
    double log_t = std::log(2.0) - x / 2.0 - LN_SQRT_2PI + std::log(chi);
    double t = 2.0 * INV_SQRT_2PI * std::exp(-x / 2.0) * chi;
    for (long r = 1; r <= (kk - 1) / 2; ++r) {
      if (r > 1) {
        const double f = x / static_cast<double>(2 * r - 1);
        log_t += std::log(f);
        t *= f;
      }
      q += logs ? std::exp(log_t) : t;
    }
  }
  return 1.0 - q;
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
double f_whole(double d1, double d2, double x) {
  return special::beta_i(d1 / 2.0, d2 / 2.0, d1 * x / (d1 * x + d2));
}

}  // namespace

void CHISQ_DIST(double d, double x, double& result, double& shortfall) {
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
  result = blend_df(d, [&](double k) { return chisq_whole(k, x, error); });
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

void F_DIST(double d1, double d2, double x, double& result, double& aux) {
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
    CHISQ_DIST(d1, d1 * x, result, s);
    return;
  }
  if (d1 >= F_RATIO * d2) {
    CHISQ_DIST(d2, d2 / x, result, s);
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
