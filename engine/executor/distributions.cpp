/*
 * Evaluates the density, distribution function or inverse of a family chosen at run time, from a
 * plain array of parameters. EVAL_DISTRIBUTION checks the parameters first, and the routines below
 * rely on that for their logarithms and divisions. It then branches to the continuous or the
 * discrete group. Closed forms and the incomplete gamma and beta functions serve most families;
 * the stable law is integrated numerically and three discrete families are summed term by term.
 * The inverses search on the distribution functions of the same group where no formula is at hand.
 * A KernelStop can end the long sums and the discrete search early.
 */
#include "executor/distributions.h"

#include <cmath>
#include <limits>

#include "executor/gamma_beta.h"

namespace tv {

namespace {

using special::beta_i;
using special::gamma_p;
using special::gamma_q;
using special::log_beta;
using special::log_gamma;

constexpr double PI = 3.14159265358979323846;
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double INVERSE_SLACK = 1e-12;   // p within this of cdf(k) counts as reached
constexpr double STABLE_NEAR_ONE = 1e-6;  // alpha this close to 1 is the Cauchy case
constexpr int STABLE_NODES = 2000;        // Simpson panels over (0, pi/2)
// Below 2^53, about 9.0e15, so whole numbers and steps of one are still exact in a double
// throughout the search.
constexpr double DISCRETE_SEARCH_LIMIT = 1e15;

// erfc keeps the digits of the lower tail; 1 + erf would cancel to 0 for a strongly negative z.
double normal_cdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }
double normal_pdf(double z) { return std::exp(-z * z / 2.0) / std::sqrt(2.0 * PI); }
// Works in logarithms, so large n does not overflow. It needs 0 <= k <= n, which the support test
// in pmf ensures for its callers.
double log_choose(double n, double k) { return log_gamma(n + 1.0) - log_gamma(k + 1.0) - log_gamma(n - k + 1.0); }
bool whole(double v) { return v == std::floor(v); }

// ---- the symmetric stable law with characteristic function exp(-|t|^alpha) ----

// Simpson's rule over (0, pi/2) of g, avoiding the end points.
template <class G>
double quarter_turn_integral(G g) {
  const double a = 0.0, b = PI / 2.0, h = (b - a) / STABLE_NODES;
  double sum = 0.0;
  for (int i = 0; i <= STABLE_NODES; ++i) {
    double t = a + h * i;
    // The integrands divide by sin(alpha t) and cos(t), which vanish at t = 0 and t = pi/2, so
    // both ends are moved inward by a millionth of a step.
    if (i == 0) t = h * 1e-6;
    if (i == STABLE_NODES) t = b - h * 1e-6;
    // The weights 1, 4, 2, ..., 4, 1 require an even STABLE_NODES.
    const double w = (i == 0 || i == STABLE_NODES) ? 1.0 : (i % 2 ? 4.0 : 2.0);
    sum += w * g(t);
  }
  return sum * h / 3.0;
}

// The angular factor of the integral representation of the stable law. The exponent alpha / (alpha
// - 1) has no value at alpha = 1, so callers must handle the neighbourhood of 1 before they get
// here.
double stable_v(double alpha, double theta) {
  return std::pow(std::cos(theta) / std::sin(alpha * theta), alpha / (alpha - 1.0)) * std::cos((alpha - 1.0) * theta) /
         std::cos(theta);
}

double stable_cdf_positive(double alpha, double x) {
  const double scale = std::pow(x, alpha / (alpha - 1.0));
  const double i = quarter_turn_integral([&](double th) { return std::exp(-scale * stable_v(alpha, th)); });
  // The two forms agree at the centre. As x falls to 0 the integral tends to 0 for alpha < 1,
  // giving 0.5 + 0, and to pi/2 for alpha > 1, giving 1 - 0.5.
  return alpha < 1.0 ? 0.5 + i / PI : 1.0 - i / PI;
}

// The derivative of stable_cdf_positive with respect to x: differentiating the exponential brings
// down the factor v, and the derivative of scale supplies the power of x in front. fabs covers the
// opposite signs of the two forms there.
double stable_pdf_positive(double alpha, double x) {
  const double scale = std::pow(x, alpha / (alpha - 1.0));
  const double i = quarter_turn_integral([&](double th) {
    const double v = stable_v(alpha, th);
    return v * std::exp(-scale * v);
  });
  return alpha * std::pow(x, 1.0 / (alpha - 1.0)) / (PI * std::fabs(alpha - 1.0)) * i;
}

double stable_cdf(double alpha, double x) {
  if (std::fabs(alpha - 1.0) < STABLE_NEAR_ONE) return 0.5 + std::atan(x) / PI;
  if (x == 0.0) return 0.5;
  // The integral holds for x > 0 only; symmetry gives the other side as 1 - F(-x).
  return x > 0.0 ? stable_cdf_positive(alpha, x) : 1.0 - stable_cdf_positive(alpha, -x);
}

double stable_pdf(double alpha, double x) {
  if (std::fabs(alpha - 1.0) < STABLE_NEAR_ONE) return 1.0 / (PI * (1.0 + x * x));
  // The integral form cannot be used at 0, where x is raised to a power that is negative for alpha
  // < 1. At alpha = 2 this gives Gamma(1.5) / pi = 0.2821, the peak of a normal density with
  // variance 2.
  if (x == 0.0) return std::tgamma(1.0 + 1.0 / alpha) / PI;
  return stable_pdf_positive(alpha, std::fabs(x));
}

// ---- parameter checks ----

bool valid(Family f, const double* q) {
  // Each test states what must hold, so a NaN in a tested parameter fails it. Location parameters,
  // such as q[0] of the normal family, are not tested.
  switch (f) {
    case Family::Beta: return q[0] > 0.0 && q[1] > 0.0;
    case Family::Cauchy:
    case Family::Gumbel:
    case Family::Laplace:
    case Family::Logistic:
    case Family::Lognormal:
    case Family::Normal: return q[1] > 0.0;
    case Family::ChiSquare:
    case Family::StudentT:
    case Family::Exponential:
    case Family::Poisson: return q[0] > 0.0;
    case Family::F:
    case Family::Gamma:
    case Family::Pareto:
    case Family::Weibull: return q[0] > 0.0 && q[1] > 0.0;
    case Family::Triangular: return q[0] < q[1] && q[2] >= q[0] && q[2] <= q[1];
    case Family::Uniform: return q[0] < q[1];
    case Family::Binomial: return q[0] >= 0.0 && whole(q[0]) && q[1] >= 0.0 && q[1] <= 1.0;
    case Family::Geometric: return q[0] > 0.0 && q[0] <= 1.0;
    case Family::Hypergeometric:
      return q[0] >= 0.0 && whole(q[0]) && q[1] >= 0.0 && whole(q[1]) && q[1] <= q[0] && q[2] >= 0.0 && whole(q[2]) &&
             q[2] <= q[0];
    case Family::Logarithmic: return q[0] > 0.0 && q[0] < 1.0;
    case Family::NegativeBinomial: return q[0] > 0.0 && q[1] > 0.0 && q[1] <= 1.0;
    case Family::BetaBinomial: return q[0] >= 0.0 && whole(q[0]) && q[1] > 0.0 && q[2] > 0.0;
    case Family::SymmetricStable: return q[0] > 0.0 && q[0] <= 2.0;
  }
  return false;
}

// ---- continuous families ----

double continuous_pdf(Family f, const double* q, double x) {
  switch (f) {
    case Family::Beta:
      if (x < 0.0 || x > 1.0) return 0.0;
      return std::exp((q[0] - 1.0) * std::log(x) + (q[1] - 1.0) * std::log1p(-x) - log_beta(q[0], q[1]));
    case Family::Cauchy: {
      const double z = (x - q[0]) / q[1];
      return 1.0 / (PI * q[1] * (1.0 + z * z));
    }
    case Family::ChiSquare: {
      if (x < 0.0) return 0.0;
      const double k = q[0] / 2.0;
      // The density at 0 depends on the degrees of freedom: infinite below 2, 0.5 at 2 and 0
      // above. EVAL_DISTRIBUTION turns the infinite value into BadArgument.
      if (x == 0.0) return k < 1.0 ? INF : (k == 1.0 ? 0.5 : 0.0);
      return std::exp((k - 1.0) * std::log(x) - x / 2.0 - k * std::log(2.0) - log_gamma(k));
    }
    case Family::Exponential: return x < 0.0 ? 0.0 : q[0] * std::exp(-q[0] * x);
    case Family::F: {
      if (x < 0.0) return 0.0;
      const double a = q[0], b = q[1];
      if (x == 0.0) return a < 2.0 ? INF : (a == 2.0 ? 1.0 : 0.0);
      // Formed in logarithms because the separate powers of a x, b and a x + b can overflow for
      // large degrees of freedom although their quotient is moderate.
      return std::exp(0.5 * (a * std::log(a * x) + b * std::log(b) - (a + b) * std::log(a * x + b)) - std::log(x) -
                      log_beta(a / 2.0, b / 2.0));
    }
    case Family::Gamma: {
      // The scale comes first and the shape second; the distribution function and the inverse read
      // the parameters in the same order.
      const double theta = q[0], k = q[1];
      if (x < 0.0) return 0.0;
      if (x == 0.0) return k < 1.0 ? INF : (k == 1.0 ? 1.0 / theta : 0.0);
      return std::exp((k - 1.0) * std::log(x) - x / theta - log_gamma(k) - k * std::log(theta));
    }
    case Family::Gumbel: {
      const double z = (x - q[0]) / q[1];
      return std::exp(-(z + std::exp(-z))) / q[1];
    }
    case Family::Laplace: return std::exp(-std::fabs(x - q[0]) / q[1]) / (2.0 * q[1]);
    case Family::Logistic: {
      // The density is symmetric, so the negative side is used for both: e stays at or below 1 and
      // cannot overflow far from the centre.
      const double z = -std::fabs(x - q[0]) / q[1];
      const double e = std::exp(z);
      return e / (q[1] * (1.0 + e) * (1.0 + e));
    }
    case Family::Lognormal:
      if (x <= 0.0) return 0.0;
      return normal_pdf((std::log(x) - q[0]) / q[1]) / (x * q[1]);
    case Family::Normal: return normal_pdf((x - q[0]) / q[1]) / q[1];
    case Family::Pareto:
      if (x < q[0]) return 0.0;
      return q[1] * std::pow(q[0], q[1]) / std::pow(x, q[1] + 1.0);
    case Family::StudentT: {
      const double v = q[0];
      return std::exp(log_gamma((v + 1.0) / 2.0) - log_gamma(v / 2.0) - 0.5 * std::log(v * PI) -
                      (v + 1.0) / 2.0 * std::log1p(x * x / v));
    }
    case Family::Triangular: {
      const double lo = q[0], hi = q[1], m = q[2];
      if (x < lo || x > hi) return 0.0;
      if (x < m) return 2.0 * (x - lo) / ((hi - lo) * (m - lo));
      // The mode needs its own case because it may coincide with an end, where the slopes would
      // give 0 / 0. With lo = m = 0 and hi = 4, x = 0 gives 0.5.
      if (x == m) return 2.0 / (hi - lo);
      return 2.0 * (hi - x) / ((hi - lo) * (hi - m));
    }
    case Family::Uniform: return (x < q[0] || x > q[1]) ? 0.0 : 1.0 / (q[1] - q[0]);
    case Family::Weibull: {
      const double lam = q[0], k = q[1];
      if (x < 0.0) return 0.0;
      if (x == 0.0) return k < 1.0 ? INF : (k == 1.0 ? 1.0 / lam : 0.0);
      const double z = x / lam;
      return k / lam * std::pow(z, k - 1.0) * std::exp(-std::pow(z, k));
    }
    case Family::SymmetricStable: return stable_pdf(q[0], x);
    default: return 0.0;
  }
}

double continuous_cdf(Family f, const double* q, double x) {
  switch (f) {
    case Family::Beta: return beta_i(q[0], q[1], x);
    case Family::Cauchy: return 0.5 + std::atan((x - q[0]) / q[1]) / PI;
    case Family::ChiSquare: return gamma_p(q[0] / 2.0, x / 2.0);
    // expm1 keeps the digits for small q[0] * x, where 1 - exp(..) would cancel.
    case Family::Exponential: return x <= 0.0 ? 0.0 : -std::expm1(-q[0] * x);
    case Family::F: return x <= 0.0 ? 0.0 : beta_i(q[0] / 2.0, q[1] / 2.0, q[0] * x / (q[0] * x + q[1]));
    case Family::Gamma: return gamma_p(q[1], x / q[0]);
    case Family::Gumbel: return std::exp(-std::exp(-(x - q[0]) / q[1]));
    case Family::Laplace: {
      // Each side uses a decaying exponential, so neither overflows, and both give 0.5 at the
      // centre.
      const double z = (x - q[0]) / q[1];
      return z < 0.0 ? 0.5 * std::exp(z) : 1.0 - 0.5 * std::exp(-z);
    }
    case Family::Logistic: return 1.0 / (1.0 + std::exp(-(x - q[0]) / q[1]));
    case Family::Lognormal: return x <= 0.0 ? 0.0 : normal_cdf((std::log(x) - q[0]) / q[1]);
    case Family::Normal: return normal_cdf((x - q[0]) / q[1]);
    case Family::Pareto: return x <= q[0] ? 0.0 : 1.0 - std::pow(q[0] / x, q[1]);
    case Family::StudentT: {
      // Near 0 the tail form loses the small distance from one half.
      const double v = q[0], t2 = x * x;
      if (t2 < v) {
        const double half_mass = 0.5 * beta_i(0.5, v / 2.0, t2 / (v + t2));
        return x < 0.0 ? 0.5 - half_mass : 0.5 + half_mass;
      }
      // Far from 0 the tail is computed directly and keeps its relative precision. With v = 1 and
      // x = 1, beta_i(0.5, 0.5, 0.5) is 0.5, so the tail is 0.25 and the result 0.75.
      const double tail = 0.5 * beta_i(v / 2.0, 0.5, v / (v + t2));
      return x < 0.0 ? tail : 1.0 - tail;
    }
    case Family::Triangular: {
      const double lo = q[0], hi = q[1], m = q[2];
      // The early returns at both ends also protect the divisions: with m == lo the rising branch
      // is not reached, and with m == hi the falling one is not.
      if (x <= lo) return 0.0;
      if (x >= hi) return 1.0;
      if (x <= m) return (x - lo) * (x - lo) / ((hi - lo) * (m - lo));
      return 1.0 - (hi - x) * (hi - x) / ((hi - lo) * (hi - m));
    }
    case Family::Uniform: return x <= q[0] ? 0.0 : (x >= q[1] ? 1.0 : (x - q[0]) / (q[1] - q[0]));
    case Family::Weibull: return x <= 0.0 ? 0.0 : -std::expm1(-std::pow(x / q[0], q[1]));
    case Family::SymmetricStable: return stable_cdf(q[0], x);
    default: return 0.0;
  }
}

// Inverse of a continuous family; returns false at an infinite end.
bool continuous_inverse(Family f, const double* q, double p, double& x) {
  // Handles p of exactly 0 or 1 by storing the end of the support in x; false means p lies
  // strictly between and x is untouched.
  auto ends = [&](double lo, double hi) {
    if (p == 0.0) {
      x = lo;
      return true;
    }
    if (p == 1.0) {
      x = hi;
      return true;
    }
    return false;
  };
  auto numeric = [&](double lo, double hi, double guess_lo, double guess_hi) {
    // An infinite end counts as failure, a finite one as a result: the beta family returns 1 for p
    // = 1, the normal family fails there.
    if (ends(lo, hi)) return !std::isinf(x);
    x = special::invert_cdf([&](double v) { return continuous_cdf(f, q, v); }, p, guess_lo, guess_hi);
    return true;
  };
  switch (f) {
    case Family::Beta: return numeric(0.0, 1.0, 0.0, 1.0);
    case Family::Cauchy:
      if (ends(-INF, INF)) return false;
      x = q[0] + q[1] * std::tan(PI * (p - 0.5));
      return true;
    case Family::ChiSquare: return numeric(0.0, INF, 0.0, q[0] + 10.0);
    case Family::Exponential:
      // Of the two ends only the lower one, at p = 0, is finite.
      if (ends(0.0, INF)) return p == 0.0;
      x = -std::log1p(-p) / q[0];
      return true;
    case Family::F: return numeric(0.0, INF, 0.0, 10.0);
    case Family::Gamma: return numeric(0.0, INF, 0.0, q[0] * (q[1] + 10.0));
    case Family::Gumbel:
      if (ends(-INF, INF)) return false;
      x = q[0] - q[1] * std::log(-std::log(p));
      return true;
    case Family::Laplace:
      if (ends(-INF, INF)) return false;
      // Each half is inverted with its own logarithm. For p = 0.75 the second gives q[0] + 0.693
      // q[1], where the distribution function is 1 - 0.5 * 0.5 = 0.75.
      x = p < 0.5 ? q[0] + q[1] * std::log(2.0 * p) : q[0] - q[1] * std::log(2.0 - 2.0 * p);
      return true;
    case Family::Logistic:
      if (ends(-INF, INF)) return false;
      x = q[0] + q[1] * std::log(p / (1.0 - p));
      return true;
    case Family::Lognormal: {
      const double n[2] = {0.0, 1.0};
      double z;
      if (ends(0.0, INF)) return p == 0.0;
      // Solves for the standard normal value and then shifts, scales and exponentiates it. The
      // ends are settled before this call, since the normal inverse fails at p = 0, where the
      // lognormal answer is the finite 0.
      if (!continuous_inverse(Family::Normal, n, p, z)) return false;
      x = std::exp(q[0] + q[1] * z);
      return true;
    }
    case Family::Normal: return numeric(-INF, INF, q[0] - 10.0 * q[1], q[0] + 10.0 * q[1]);
    case Family::Pareto:
      if (ends(q[0], INF)) return p == 0.0;
      x = q[0] * std::pow(1.0 - p, -1.0 / q[1]);
      return true;
    case Family::StudentT: return numeric(-INF, INF, -10.0, 10.0);
    case Family::Triangular: {
      const double lo = q[0], hi = q[1], m = q[2];
      // The mass below the mode, (m - lo) / (hi - lo), selects the side. With lo = 0, hi = 4, m =
      // 1 it is 0.25, and p = 0.25 gives sqrt(0.25 * 4 * 1) = 1, the mode itself. Both ends are
      // finite, so p = 0 and p = 1 need no special case.
      x = p <= (m - lo) / (hi - lo) ? lo + std::sqrt(p * (hi - lo) * (m - lo))
                                    : hi - std::sqrt((1.0 - p) * (hi - lo) * (hi - m));
      return true;
    }
    case Family::Uniform: x = q[0] + p * (q[1] - q[0]); return true;
    case Family::Weibull:
      if (ends(0.0, INF)) return p == 0.0;
      x = q[0] * std::pow(-std::log1p(-p), 1.0 / q[1]);
      return true;
    case Family::SymmetricStable: return numeric(-INF, INF, -10.0, 10.0);
    default: return false;
  }
}

// ---- discrete families ----

struct Support {
  // Both bounds are inclusive; hi is infinite for families without a largest value.
  double lo, hi;
};

Support support(Family f, const double* q) {
  switch (f) {
    case Family::Binomial:
    case Family::BetaBinomial: return {0.0, q[0]};
    // The lower bound exceeds 0 when the draws outnumber the unmarked items: q = {10, 7, 6} leaves
    // 3 unmarked, so at least 3 of the 6 draws are marked and the support is 3 to 6.
    case Family::Hypergeometric: return {std::fmax(0.0, q[2] + q[1] - q[0]), std::fmin(q[1], q[2])};
    case Family::Logarithmic: return {1.0, INF};
    default: return {0.0, INF};
  }
}

double pmf(Family f, const double* q, double k) {
  const Support s = support(f, q);
  // Values outside the support or between whole numbers have probability 0; rejecting them here
  // also keeps the log-gamma arguments below positive.
  if (k < s.lo || k > s.hi || !whole(k)) return 0.0;
  switch (f) {
    case Family::Binomial: {
      const double n = q[0], p = q[1];
      // p = 0 and p = 1 are split off because the general form would multiply 0 by an infinite
      // logarithm and yield NaN.
      if (p == 0.0) return k == 0.0 ? 1.0 : 0.0;
      if (p == 1.0) return k == n ? 1.0 : 0.0;
      return std::exp(log_choose(n, k) + k * std::log(p) + (n - k) * std::log1p(-p));
    }
    // k counts the failures before the first success, so k = 0 has probability q[0].
    case Family::Geometric: return q[0] == 1.0 ? (k == 0.0 ? 1.0 : 0.0) : q[0] * std::exp(k * std::log1p(-q[0]));
    case Family::Hypergeometric:
      return std::exp(log_choose(q[1], k) + log_choose(q[0] - q[1], q[2] - k) - log_choose(q[0], q[2]));
    // log1p(-q[0]) is negative, and the leading minus makes the result positive: q[0] = 0.5 and k
    // = 1 give 0.5 / 0.6931 = 0.7213.
    case Family::Logarithmic: return -std::exp(k * std::log(q[0]) - std::log(k)) / std::log1p(-q[0]);
    case Family::NegativeBinomial: {
      const double r = q[0], p = q[1];
      if (p == 1.0) return k == 0.0 ? 1.0 : 0.0;
      // r need not be whole, hence the gamma functions in place of a binomial coefficient.
      return std::exp(log_gamma(k + r) - log_gamma(k + 1.0) - log_gamma(r) + r * std::log(p) + k * std::log1p(-p));
    }
    case Family::Poisson: return std::exp(k * std::log(q[0]) - q[0] - log_gamma(k + 1.0));
    case Family::BetaBinomial:
      return std::exp(log_choose(q[0], k) + log_beta(k + q[1], q[0] - k + q[2]) - log_beta(q[1], q[2]));
    default: return 0.0;
  }
}

// ---- families summed from their largest terms ----
//
// The hypergeometric, logarithmic and beta-binomial distribution functions
// have no closed form here. Their probabilities are summed outward from the
// largest one, which is taken as 1, by the ratios of neighbouring
// probabilities; a direction ends where its terms fall below SUM_TOL of the
// start, and the sums are normalised at the end. No factorial is formed, and
// the work is the width of the distribution, not the length of its support.

constexpr double SUM_TOL = 1e-17;
constexpr int SUM_BLOCK = 256;  // terms summed plainly before they join the compensated sum

// A sum of many terms of slowly changing size, whose rounding errors would
// otherwise pile up in one direction.
struct CompensatedSum {
  double sum = 0.0, carry = 0.0;
  void add(double v) {
    const double t = sum + v;
    // Recovers what rounding dropped from t, starting from the larger operand: adding 1e-17 to 1
    // leaves t = 1 and puts 1e-17 in carry. A compiler setting that reorders floating-point
    // arithmetic would reduce this correction to 0.
    carry += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
    sum = t;
  }
  double value() const { return sum + carry; }
};

// Terms of index <= n and above n.
struct TermSums {
  explicit TermSums(double last_below) : n(last_below) {}
  CompensatedSum at_or_below, above;
  double n;
  void add(double k, double t) { (k <= n ? at_or_below : above).add(t); }
  double cdf() const {
    const double le = at_or_below.value();
    // A common factor of all terms cancels here, which is why the largest term can be taken as 1.
    // It holds only if the terms on both sides of n were summed.
    return le / (le + above.value());
  }
};

// Adds the terms after `from` up to `to` (inclusive, either direction),
// starting from the term t0 at `from`; ratio(k) is the next term over the
// term at k. Indices stop where a step of one no longer changes them.
template <class Ratio>
void walk(double from, double to, double t0, Ratio ratio, TermSums& sums, KernelStop* stop) {
  // The term at `from` itself is not added; the caller must do that, or it would be missing from
  // the sums.
  const double step = to >= from ? 1.0 : -1.0;
  double t = t0, block = 0.0;
  int in_block = 0;
  bool block_le = from + step <= sums.n;
  for (double k = from; (step > 0.0 ? k < to : k > to) && k + step != k; k += step) {
    t *= ratio(k);
    // The cut-off is relative to t0, so the walk must lead away from a peak. In a direction where
    // the terms first dip and then rise again it would end too early.
    if (!(t > SUM_TOL * t0) || stop_now(stop)) break;
    const bool le = k + step <= sums.n;
    // A block holds terms from one side of n only, so it is flushed when the walk crosses n as
    // well as when it is full.
    if (le != block_le || in_block == SUM_BLOCK) {
      (block_le ? sums.at_or_below : sums.above).add(block);
      block = 0.0;
      in_block = 0;
      block_le = le;
    }
    block += t;
    ++in_block;
  }
  (block_le ? sums.at_or_below : sums.above).add(block);
}

// The terms of a single-peaked family from its peak `mode` to both ends.
template <class Up, class Down>
double from_peak(double mode, const Support& s, Up up, Down down, TermSums& sums, KernelStop* stop) {
  // The formula for the peak can land outside the support, where the ratios do not apply, so it is
  // clamped to the nearest end.
  mode = std::fmin(std::fmax(mode, s.lo), s.hi);
  sums.add(mode, 1.0);
  walk(mode, s.lo, 1.0, down, sums, stop);
  walk(mode, s.hi, 1.0, up, sums, stop);
  return sums.cdf();
}

double hypergeometric_cdf(const double* q, const Support& s, TermSums& sums, KernelStop* stop) {
  const double N = q[0], G = q[1], n = q[2];
  return from_peak(
      std::floor((n + 1.0) * (G + 1.0) / (N + 2.0)), s,
      [=](double k) { return (G - k) * (n - k) / ((k + 1.0) * (N - G - n + k + 1.0)); },
      [=](double k) { return k * (N - G - n + k) / ((G - k + 1.0) * (n - k + 1.0)); }, sums, stop);
}

// Decreasing from k = 1, whose probability is known: only the terms up to n
// are needed.
double logarithmic_cdf(const double* q, TermSums& sums, KernelStop* stop) {
  const double p = q[0];
  sums.add(1.0, 1.0);
  walk(
      1.0, sums.n, 1.0, [=](double k) { return p * k / (k + 1.0); }, sums, stop);
  // The walk stops at n, so `above` is empty and cdf() would return 1. The partial sum is scaled
  // by the known first probability instead: p = 0.5, n = 2 gives 0.7213 * (1 + 0.25) = 0.9017.
  // fmin removes a rounding excess over 1.
  return std::fmin(pmf(Family::Logarithmic, q, 1.0) * sums.at_or_below.value(), 1.0);
}

// The ratio pmf(k + 1) / pmf(k) crosses 1 once, where
// (a - 1) n + 1 - b + k (2 - a - b) changes sign: for a + b above 2 there is
// one peak; below it the probabilities fall and then rise, and both ends are
// peaks.
double beta_binomial_cdf(const double* q, const Support& s, TermSums& sums, KernelStop* stop) {
  const double n = q[0], a = q[1], b = q[2];
  auto up = [=](double k) { return (n - k) * (k + a) / ((k + 1.0) * (n - k - 1.0 + b)); };
  auto down = [=](double k) { return k * (n - k + b) / ((n - k + 1.0) * (k - 1.0 + a)); };
  const double slope = 2.0 - a - b, level = (a - 1.0) * n + 1.0 - b;
  const double cross = slope != 0.0 ? -level / slope : 0.0;
  // For n = 10 and a = b = 2, slope is -2 and level 9, so cross is 4.5 and the peak is at 5.
  if (slope < 0.0) return from_peak(std::ceil(cross), s, up, down, sums, stop);
  // Without a sign change inside the support the probabilities run one way, and the sign of level
  // tells which end is the largest. Slope and level are both 0 only for a = b = 1, where all terms
  // are equal and either end will do.
  if (slope == 0.0 || cross <= s.lo || cross >= s.hi)
    return from_peak(level > 0.0 ? s.hi : s.lo, s, up, down, sums, stop);
  // Two peaks: the falling part up to `last_falling`, the rising part after
  // it; the upper peak's share from the probabilities themselves.
  const double last_falling = std::floor(cross);
  // pmf(n) / pmf(0) = Gamma(n + a) Gamma(b) / (Gamma(a) Gamma(n + b))
  const double t_hi = std::exp(special::log_gamma_ratio(n, a, b) + log_gamma(b) - log_gamma(a));
  // The two walks meet without overlap. For n = 10 and a = b = 0.5, cross is 4.5: the first covers
  // 0 to 4 and the second 10 down to 5. The terms at the ends are added separately because walk
  // leaves out its starting term.
  sums.add(s.lo, 1.0);
  walk(s.lo, last_falling, 1.0, up, sums, stop);
  sums.add(s.hi, t_hi);
  walk(s.hi, last_falling + 1.0, t_hi, down, sums, stop);
  return sums.cdf();
}

// P(X <= n) of a summed family at a whole n inside its support.
double summed_cdf(Family f, const double* q, double n, KernelStop* stop) {
  const Support s = support(f, q);
  TermSums sums(n);
  switch (f) {
    case Family::Hypergeometric: return hypergeometric_cdf(q, s, sums, stop);
    case Family::Logarithmic: return logarithmic_cdf(q, sums, stop);
    case Family::BetaBinomial: return beta_binomial_cdf(q, s, sums, stop);
    default: return 0.0;
  }
}

double discrete_cdf(Family f, const double* q, double x, KernelStop* stop) {
  const Support s = support(f, q);
  const double k = std::floor(x);
  if (k < s.lo) return 0.0;
  // Past this test k is below the upper bound, so the cases that follow may assume k < n; this
  // keeps q[0] - k positive for beta_i and makes 0 the right answer for a binomial with p = 1.
  if (k >= s.hi) return 1.0;
  switch (f) {
    case Family::Binomial:
      if (q[1] == 0.0) return 1.0;
      if (q[1] == 1.0) return 0.0;
      return beta_i(q[0] - k, k + 1.0, 1.0 - q[1]);
    case Family::Geometric: return -std::expm1((k + 1.0) * std::log1p(-q[0]));
    case Family::NegativeBinomial: return beta_i(q[0], k + 1.0, q[1]);
    case Family::Poisson: return gamma_q(k + 1.0, q[0]);
    default: return summed_cdf(f, q, k, stop);
  }
}

// The smallest whole k of the support with cdf(k) >= p.
bool discrete_inverse(Family f, const double* q, double p, double& x, KernelStop* stop) {
  const Support s = support(f, q);
  // The slack stops a rounding error from pushing the answer up by one when p equals a value of
  // the distribution function: a computed 0.4999999999999 still reaches p = 0.5.
  auto reached = [&](double k) { return discrete_cdf(f, q, k, stop) >= p - INVERSE_SLACK; };
  // The search below needs a lower bound that has not reached p, so the first point of the support
  // is settled here; p = 0 ends here too.
  if (reached(s.lo)) {
    x = s.lo;
    return true;
  }
  // On an unbounded support no finite k has a distribution function of exactly 1.
  if (p >= 1.0 && std::isinf(s.hi)) return false;
  double lo = s.lo, hi = s.lo + 1.0;
  while (!reached(hi)) {
    if (stop != nullptr && stop->stopped()) return false;
    lo = hi;
    // The distance from s.lo doubles, 1, 2, 4, 8, and is capped at the upper bound, where
    // discrete_cdf returns 1 and ends the loop.
    hi = std::fmin(s.lo + 2.0 * (hi - s.lo), s.hi);
    if (hi > DISCRETE_SEARCH_LIMIT) return false;
  }
  // Throughout the bisection lo has not reached p and hi has, so once they are neighbours hi is
  // the smallest answer. This relies on the distribution function not decreasing.
  while (hi - lo > 1.0) {
    if (stop != nullptr && stop->stopped()) return false;
    const double mid = std::floor(lo + (hi - lo) / 2.0);
    if (reached(mid)) hi = mid;
    else lo = mid;
  }
  x = hi;
  return true;
}

}  // namespace

// On BadParameter result is 0. For Inverse, x is the probability.
DistStatus EVAL_DISTRIBUTION(Family f, DistFunction fn, const double* params, double x, double& result, KernelStop* stop) {
  result = 0.0;
  if (!valid(f, params)) return DistStatus::BadParameter;
  const bool discrete = family_info(f).discrete;
  switch (fn) {
    case DistFunction::Density:
      result = discrete ? pmf(f, params, x) : continuous_pdf(f, params, x);
      // An infinite density, as for chi-square with one degree of freedom at 0, is reported as a
      // bad argument, though result still holds it.
      return std::isfinite(result) ? DistStatus::Ok : DistStatus::BadArgument;
    case DistFunction::Distribution:
      result = discrete ? discrete_cdf(f, params, x, stop) : continuous_cdf(f, params, x);
      return DistStatus::Ok;
    case DistFunction::Inverse: {
      // Written as a negated range test so that a NaN probability is rejected as well.
      if (!(x >= 0.0 && x <= 1.0)) return DistStatus::BadArgument;
      const bool ok = discrete ? discrete_inverse(f, params, x, result, stop) : continuous_inverse(f, params, x, result);
      return ok && std::isfinite(result) ? DistStatus::Ok : DistStatus::BadArgument;
    }
  }
  return DistStatus::BadArgument;
}

}  // namespace tv
