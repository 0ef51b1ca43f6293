// Probability distributions of the instruction code: the distribution
// function, density and inverse of 23 families, and the queueing and loss
// functions (Erlang's loss and delay, the finite-source queue). Parameters
// come first, the point (or the probability of an inverse) last. Discrete
// distributions are continuous in the point: their distribution function and
// density are interpolated linearly between neighbouring whole numbers, so
// that a solver sees no steps.
#include <algorithm>
#include <cmath>
#include <functional>

#include "code/functions.h"
#include "pelka.h"

namespace pelka {
namespace {

constexpr double PI_VALUE = 3.141592653589793;
// The same cap bounds the steps of the discrete inverse, the server counts of the Erlang formulas
// and the point of the Poisson loss, since each of them loops once per whole number.
constexpr long long MAX_TERMS = 10000000;  // longest sum of a discrete distribution

// ------------------------------------------------------ special functions

// The regularized lower incomplete gamma function P(a, x).
double gamma_p(double a, double x) {
  // Needed before the logarithm below; the distribution functions that call this rely on it to
  // give 0 at and below the start of their support.
  if (x <= 0) return 0.0;
  // The common factor x^a e^-x / Gamma(a) is kept as a logarithm, so that a large a or x does not
  // overflow before the parts cancel.
  const double log_front = a * std::log(x) - x - std::lgamma(a);
  // The power series converges quickly for x below a + 1, the continued fraction above it. With a
  // = 1 and x = 1 the terms 1, 1/2, 1/6, ... add up to e - 1, and the factor e^-1 makes it 0.632.
  if (x < a + 1) {
    double term = 1.0 / a, sum = term;
    for (int n = 1; n < 1000; ++n) {
      term *= x / (a + n);
      sum += term;
      if (std::fabs(term) < std::fabs(sum) * 1e-16) break;
    }
    return std::min(1.0, sum * std::exp(log_front));
  }
  // The continued fraction of Q(a, x), by the modified Lentz method.
  const double tiny = 1e-300;
  double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
  for (int i = 1; i < 1000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    // A denominator that hits zero is replaced by a tiny number, so that the next division stays
    // finite and the recurrence can go on.
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    // Doubles next to 1 lie at least 1.1e-16 away, so this holds only once delta is exactly 1;
    // otherwise the loop runs to its cap.
    if (std::fabs(delta - 1) < 1e-16) break;
  }
  // The fraction gives the upper tail, so the result is its complement; the max absorbs rounding
  // that would push it below 0.
  return std::max(0.0, 1.0 - std::exp(log_front) * h);
}

// The continued fraction of the incomplete beta function, without its leading factor, by the same
// guarded recurrence as in gamma_p. Each pass applies two coefficients, the even and then the odd
// one, and convergence is tested after the second. beta_i must call it on the side where it
// converges quickly.
double beta_fraction(double a, double b, double x) {
  const double tiny = 1e-300;
  double c = 1, d = 1 - (a + b) * x / (a + 1);
  if (std::fabs(d) < tiny) d = tiny;
  d = 1 / d;
  double h = d;
  for (int m = 1; m < 1000; ++m) {
    const double m2 = 2.0 * m;
    double aa = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
    d = 1 + aa * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1 + aa / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    h *= d * c;
    aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
    d = 1 + aa * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1 + aa / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < 1e-16) break;
  }
  return h;
}

// The regularized incomplete beta function I_x(a, b).
double beta_i(double a, double b, double x) {
  if (x <= 0) return 0.0;
  if (x >= 1) return 1.0;
  // This factor does not change when a and b are swapped together with x and 1 - x, so both
  // branches below can share it.
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                a * std::log(x) + b * std::log1p(-x));
  // Beyond this point the fraction converges slowly, so the identity I_x(a, b) = 1 - I_(1-x)(b, a)
  // is used. For a = b = 1 and x = 0.5 the limit is 2/4, the second branch runs with factor 0.25
  // and fraction 2, and the result is 1 - 0.5 = 0.5.
  if (x < (a + 1) / (a + b + 2)) return front * beta_fraction(a, b, x) / a;
  return 1.0 - front * beta_fraction(b, a, 1 - x) / b;
}

// Logarithm of the binomial coefficient. It accepts fractional arguments and avoids overflow where
// the coefficient itself would not fit a double, as for 2000 over 1000. Callers check 0 <= k <= n
// first, because lgamma drops the sign of the gamma function outside that range.
double log_choose(double n, double k) {
  return std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1);
}

// -------------------------------------------------------------- families

enum class Kind { cdf, density, inverse };

// One distribution as data: cdf_of, density_of and inverse_of work from these entries alone.
// `valid` has to accept the parameters before another function is called, since the formulas take
// logarithms of them and divide by them. A discrete family leaves `cdf` null, because its
// distribution function is summed from `density`.
struct Family {
  bool discrete;
  int params;
  bool (*valid)(const double* p);
  double (*density)(const double* p, double x);  // pmf at a whole number for discrete
  double (*cdf)(const double* p, double x);      // continuous families only
  double low, high;                              // support; discrete: whole numbers in it
  double (*support_low)(const double* p);        // null: `low`
  double (*support_high)(const double* p);       // null: `high`
};

// The checks are written as conditions that must hold, so a NaN parameter compares false and is
// rejected.
bool positive2(const double* p) { return p[0] > 0 && p[1] > 0; }
bool positive1(const double* p) { return p[0] > 0; }
// For families with a location first and a scale second: the location may have either sign, only
// the scale must be positive.
bool scale2(const double* p) { return p[1] > 0; }
bool probability1(const double* p) { return p[0] > 0 && p[0] <= 1; }

// Continuous families.
double beta_pdf(const double* p, double x) {
  if (x < 0 || x > 1) return 0.0;
  return std::exp((p[0] - 1) * std::log(x) + (p[1] - 1) * std::log1p(-x) + std::lgamma(p[0] + p[1]) -
                  std::lgamma(p[0]) - std::lgamma(p[1]));
}
double beta_cdf(const double* p, double x) { return beta_i(p[0], p[1], x); }
double cauchy_pdf(const double* p, double x) {
  const double z = (x - p[0]) / p[1];
  return 1 / (PI_VALUE * p[1] * (1 + z * z));
}
double cauchy_cdf(const double* p, double x) { return 0.5 + std::atan((x - p[0]) / p[1]) / PI_VALUE; }
double chisq_pdf(const double* p, double x) {
  if (x <= 0) return 0.0;
  const double k = p[0] / 2;
  return std::exp((k - 1) * std::log(x) - x / 2 - k * std::log(2.0) - std::lgamma(k));
}
double chisq_cdf(const double* p, double x) { return gamma_p(p[0] / 2, x / 2); }
double expo_pdf(const double* p, double x) { return x < 0 ? 0.0 : p[0] * std::exp(-p[0] * x); }
// expm1 keeps the digits of small probabilities: for p[0] * x = 1e-20, 1 - exp(-1e-20) would round
// to 0.
double expo_cdf(const double* p, double x) { return x < 0 ? 0.0 : -std::expm1(-p[0] * x); }
double f_pdf(const double* p, double x) {
  if (x <= 0) return 0.0;
  const double a = p[0] / 2, b = p[1] / 2;
  return std::exp(a * std::log(p[0] / p[1]) + (a - 1) * std::log(x) -
                  (a + b) * std::log1p(p[0] * x / p[1]) - std::lgamma(a) - std::lgamma(b) +
                  std::lgamma(a + b));
}
double f_cdf(const double* p, double x) {
  // The ratio maps x from 0 .. infinity to 0 .. 1, the range beta_i works on.
  return x <= 0 ? 0.0 : beta_i(p[0] / 2, p[1] / 2, p[0] * x / (p[0] * x + p[1]));
}
double gamma_pdf(const double* p, double x) {  // (scale, shape)
  if (x <= 0) return 0.0;
  return std::exp((p[1] - 1) * std::log(x) - x / p[0] - std::lgamma(p[1]) - p[1] * std::log(p[0]));
}
// The shape is the second parameter and becomes the first argument of gamma_p; the scale only
// divides x.
double gamma_cdf(const double* p, double x) { return gamma_p(p[1], x / p[0]); }
double gumbel_pdf(const double* p, double x) {
  const double z = (x - p[0]) / p[1];
  return std::exp(-(z + std::exp(-z))) / p[1];
}
double gumbel_cdf(const double* p, double x) { return std::exp(-std::exp(-(x - p[0]) / p[1])); }
double laplace_pdf(const double* p, double x) { return std::exp(-std::fabs(x - p[0]) / p[1]) / (2 * p[1]); }
double laplace_cdf(const double* p, double x) {
  const double z = (x - p[0]) / p[1];
  // Each half uses a decaying exponential, so neither overflows far from the centre; both give 0.5
  // at z = 0.
  return z < 0 ? 0.5 * std::exp(z) : 1 - 0.5 * std::exp(-z);
}
double logistic_pdf(const double* p, double x) {
  // The density is symmetric, so the absolute value changes nothing but keeps e <= 1. With the
  // sign left in, a point far on the left would give infinity over infinity.
  const double e = std::exp(-std::fabs(x - p[0]) / p[1]);
  return e / (p[1] * (1 + e) * (1 + e));
}
double logistic_cdf(const double* p, double x) { return 1 / (1 + std::exp(-(x - p[0]) / p[1])); }
double lognormal_pdf(const double* p, double x) {
  return x <= 0 ? 0.0 : normal_density((std::log(x) - p[0]) / p[1]) / (x * p[1]);
}
double lognormal_cdf(const double* p, double x) {
  return x <= 0 ? 0.0 : normal_cdf((std::log(x) - p[0]) / p[1]);
}
double normal_pdf(const double* p, double x) { return normal_density((x - p[0]) / p[1]) / p[1]; }
double normal_cdf2(const double* p, double x) { return normal_cdf((x - p[0]) / p[1]); }
double pareto_pdf(const double* p, double x) {  // (scale, shape)
  return x < p[0] ? 0.0 : p[1] * std::pow(p[0], p[1]) / std::pow(x, p[1] + 1);
}
double pareto_cdf(const double* p, double x) { return x < p[0] ? 0.0 : 1 - std::pow(p[0] / x, p[1]); }
double t_pdf(const double* p, double x) {
  const double v = p[0];
  return std::exp(std::lgamma((v + 1) / 2) - std::lgamma(v / 2) - 0.5 * std::log(v * PI_VALUE) -
                  (v + 1) / 2 * std::log1p(x * x / v));
}
double t_cdf(const double* p, double x) {
  // The probability beyond |x| on one side. At x = 0 the argument is 1, beta_i returns 1 and the
  // tail is 0.5, so the two signs of x join there.
  const double tail = 0.5 * beta_i(p[0] / 2, 0.5, p[0] / (p[0] + x * x));
  return x >= 0 ? 1 - tail : tail;
}
bool triangular_valid(const double* p) { return p[0] < p[1] && p[2] >= p[0] && p[2] <= p[1]; }
double triangular_pdf(const double* p, double x) {  // (low, high, mode)
  const double a = p[0], b = p[1], c = p[2];
  if (x < a || x > b) return 0.0;
  // The strict comparisons also protect the divisions: x < c implies c > a, and x > c implies c <
  // b. The peak has its own case, so a mode equal to low or high does not lead to 0/0.
  return x < c ? 2 * (x - a) / ((b - a) * (c - a)) : (x == c ? 2 / (b - a) : 2 * (b - x) / ((b - a) * (b - c)));
}
double triangular_cdf(const double* p, double x) {
  const double a = p[0], b = p[1], c = p[2];
  if (x <= a) return 0.0;
  if (x >= b) return 1.0;
  // For low 0, high 4 and mode 1, both formulas give 0.25 at x = 1: 1/4 on the left and 1 - 9/12
  // on the right.
  return x <= c ? (x - a) * (x - a) / ((b - a) * (c - a)) : 1 - (b - x) * (b - x) / ((b - a) * (b - c));
}
bool uniform_valid(const double* p) { return p[0] < p[1]; }
double uniform_pdf(const double* p, double x) { return x < p[0] || x > p[1] ? 0.0 : 1 / (p[1] - p[0]); }
double uniform_cdf(const double* p, double x) { return std::clamp((x - p[0]) / (p[1] - p[0]), 0.0, 1.0); }
double weibull_pdf(const double* p, double x) {  // (scale, shape)
  if (x < 0) return 0.0;
  const double z = x / p[0];
  return p[1] / p[0] * std::pow(z, p[1] - 1) * std::exp(-std::pow(z, p[1]));
}
double weibull_cdf(const double* p, double x) { return x < 0 ? 0.0 : -std::expm1(-std::pow(x / p[0], p[1])); }

// Discrete families: the probability of the whole number k.
bool binomial_valid(const double* p) { return p[0] >= 0 && p[1] >= 0 && p[1] <= 1; }
double binomial_pmf(const double* p, double k) {
  if (k < 0 || k > p[0]) return 0.0;
  // Probabilities 0 and 1 are answered directly, because the general formula would multiply 0 by
  // log(0) and give NaN.
  if (p[1] == 0) return k == 0 ? 1.0 : 0.0;
  if (p[1] == 1) return k == p[0] ? 1.0 : 0.0;
  return std::exp(log_choose(p[0], k) + k * std::log(p[1]) + (p[0] - k) * std::log1p(-p[1]));
}
// Upper end of the support for the families whose first parameter is the number of trials.
double upper_n(const double* p) { return std::floor(p[0]); }
bool betabin_valid(const double* p) { return p[0] >= 0 && p[1] > 0 && p[2] > 0; }
// The binomial coefficient times B(k + p[1], n - k + p[2]) / B(p[1], p[2]), with both beta
// functions formed as logarithms. For one trial and p[1] = p[2] = 1, k = 0 gives 1 * 0.5 / 1 =
// 0.5.
double betabin_pmf(const double* p, double k) {
  if (k < 0 || k > p[0]) return 0.0;
  const double lbeta_num = std::lgamma(k + p[1]) + std::lgamma(p[0] - k + p[2]) - std::lgamma(p[0] + p[1] + p[2]);
  const double lbeta_den = std::lgamma(p[1]) + std::lgamma(p[2]) - std::lgamma(p[1] + p[2]);
  return std::exp(log_choose(p[0], k) + lbeta_num - lbeta_den);
}
// k counts the failures before the first success, so the support starts at 0. With p[0] = 1,
// pow(0, 0) = 1 puts all probability on k = 0.
double geometric_pmf(const double* p, double k) { return k < 0 ? 0.0 : p[0] * std::pow(1 - p[0], k); }
bool hyper_valid(const double* p) { return p[0] >= 0 && p[1] >= 0 && p[1] <= p[0] && p[2] >= 0 && p[2] <= p[0]; }
double hyper_pmf(const double* p, double k) {  // (N, defective, sample)
  const double n = p[0], d = p[1], s = p[2];
  // When the sample exceeds the good items, some defective ones must be drawn: N = 10, 8 defective
  // and a sample of 5 give at least 5 - 2 = 3. The family's support still starts at 0; the smaller
  // k just contribute 0 to the sums.
  if (k < std::max(0.0, s - (n - d)) || k > std::min(s, d)) return 0.0;
  return std::exp(log_choose(d, k) + log_choose(n - d, s - k) - log_choose(n, s));
}
double hyper_high(const double* p) { return std::floor(std::min(p[1], p[2])); }
bool logarithmic_valid(const double* p) { return p[0] > 0 && p[0] < 1; }
double logarithmic_pmf(const double* p, double k) {
  // log1p(-p[0]) is negative, hence the leading minus. For p[0] = 0.5 and k = 1 the result is 0.5
  // / 0.693 = 0.721.
  return k < 1 ? 0.0 : -std::pow(p[0], k) / (k * std::log1p(-p[0]));
}
bool negbin_valid(const double* p) { return p[0] > 0 && p[1] > 0 && p[1] <= 1; }
// k counts failures before the p[0]-th success; lgamma lets p[0] be fractional.
double negbin_pmf(const double* p, double k) {
  if (k < 0) return 0.0;
  if (p[1] == 1) return k == 0 ? 1.0 : 0.0;
  return std::exp(std::lgamma(k + p[0]) - std::lgamma(k + 1) - std::lgamma(p[0]) + p[0] * std::log(p[1]) +
                  k * std::log1p(-p[1]));
}
bool poisson_valid(const double* p) { return p[0] >= 0; }
double poisson_pmf(const double* p, double k) {
  if (k < 0) return 0.0;
  if (p[0] == 0) return k == 0 ? 1.0 : 0.0;
  return std::exp(k * std::log(p[0]) - p[0] - std::lgamma(k + 1));
}

// Marks an unbounded end of a support. It is a finite number, and inverse_of compares against it
// to decide whether an end is real or has to be searched for, so table entries must use exactly
// this value.
constexpr double INF = 1e300;

const Family BETA{false, 2, positive2, beta_pdf, beta_cdf, 0, 1, nullptr, nullptr};
const Family CAUCHY{false, 2, scale2, cauchy_pdf, cauchy_cdf, -INF, INF, nullptr, nullptr};
const Family CHISQ{false, 1, positive1, chisq_pdf, chisq_cdf, 0, INF, nullptr, nullptr};
const Family EXPO{false, 1, positive1, expo_pdf, expo_cdf, 0, INF, nullptr, nullptr};
const Family FDIST{false, 2, positive2, f_pdf, f_cdf, 0, INF, nullptr, nullptr};
const Family GAMMA{false, 2, positive2, gamma_pdf, gamma_cdf, 0, INF, nullptr, nullptr};
const Family GUMBEL{false, 2, scale2, gumbel_pdf, gumbel_cdf, -INF, INF, nullptr, nullptr};
const Family LAPLACE{false, 2, scale2, laplace_pdf, laplace_cdf, -INF, INF, nullptr, nullptr};
const Family LOGISTIC{false, 2, scale2, logistic_pdf, logistic_cdf, -INF, INF, nullptr, nullptr};
const Family LOGNORMAL{false, 2, scale2, lognormal_pdf, lognormal_cdf, 0, INF, nullptr, nullptr};
const Family NORMAL{false, 2, scale2, normal_pdf, normal_cdf2, -INF, INF, nullptr, nullptr};
const Family PARETO{false, 2, positive2, pareto_pdf, pareto_cdf, 0, INF, nullptr, nullptr};
const Family STUDENT{false, 1, positive1, t_pdf, t_cdf, -INF, INF, nullptr, nullptr};
const Family TRIANGULAR{false, 3, triangular_valid, triangular_pdf, triangular_cdf, -INF, INF, nullptr, nullptr};
const Family UNIFORM{false, 2, uniform_valid, uniform_pdf, uniform_cdf, -INF, INF, nullptr, nullptr};
const Family WEIBULL{false, 2, positive2, weibull_pdf, weibull_cdf, 0, INF, nullptr, nullptr};
// The 0, 0 here fixes only the lower end; the upper end depends on the parameters and comes from
// the function in the last field, which takes precedence over `high`.
const Family BINOMIAL{true, 2, binomial_valid, binomial_pmf, nullptr, 0, 0, nullptr, upper_n};
const Family BETABIN{true, 3, betabin_valid, betabin_pmf, nullptr, 0, 0, nullptr, upper_n};
const Family GEOMETRIC{true, 1, probability1, geometric_pmf, nullptr, 0, INF, nullptr, nullptr};
const Family HYPER{true, 3, hyper_valid, hyper_pmf, nullptr, 0, 0, nullptr, hyper_high};
const Family LOGARITHMIC{true, 1, logarithmic_valid, logarithmic_pmf, nullptr, 1, INF, nullptr, nullptr};
const Family NEGBIN{true, 2, negbin_valid, negbin_pmf, nullptr, 0, INF, nullptr, nullptr};
const Family POISSON{true, 1, poisson_valid, poisson_pmf, nullptr, 0, INF, nullptr, nullptr};
const Family STABLE{false, 1, stable_valid, stable_pdf, stable_cdf, -INF, INF, nullptr, nullptr};

struct CodeEntry {
  int code;
  const Family* family;
  Kind kind;
};

// Maps an instruction to its family and to what is asked of it. apply_distribution scans it from
// the top and takes the first match; two instructions may share one entry's meaning, as the two
// binomial distribution functions do. An instruction absent from it is passed on to
// apply_more_function.
const CodeEntry CODES[] = {
    {PX_INS_EP_PBT, &BETA, Kind::cdf},          {PX_INS_EP_PBTINV, &BETA, Kind::inverse},
    {PX_INS_EP_BTDENS, &BETA, Kind::density},   {PX_INS_EP_PCC, &CAUCHY, Kind::cdf},
    {PX_INS_EP_PCCINV, &CAUCHY, Kind::inverse}, {PX_INS_EP_CCDENS, &CAUCHY, Kind::density},
    {PX_INS_PCX, &CHISQ, Kind::cdf},            {PX_INS_EP_PCXINV, &CHISQ, Kind::inverse},
    {PX_INS_EP_CXDENS, &CHISQ, Kind::density},  {PX_INS_EP_EXPN, &EXPO, Kind::cdf},
    {PX_INS_EP_EXPNINV, &EXPO, Kind::inverse},  {PX_INS_EP_EXPDENS, &EXPO, Kind::density},
    {PX_INS_PFD, &FDIST, Kind::cdf},            {PX_INS_EP_PFDINV, &FDIST, Kind::inverse},
    {PX_INS_EP_FDENS, &FDIST, Kind::density},   {PX_INS_EP_PGA, &GAMMA, Kind::cdf},
    {PX_INS_EP_PGAINV, &GAMMA, Kind::inverse},  {PX_INS_EP_GADENS, &GAMMA, Kind::density},
    {PX_INS_EP_PGU, &GUMBEL, Kind::cdf},        {PX_INS_EP_PGUINV, &GUMBEL, Kind::inverse},
    {PX_INS_EP_GUDENS, &GUMBEL, Kind::density}, {PX_INS_EP_PLA, &LAPLACE, Kind::cdf},
    {PX_INS_EP_PLAINV, &LAPLACE, Kind::inverse}, {PX_INS_EP_LADENS, &LAPLACE, Kind::density},
    {PX_INS_EP_LGT, &LOGISTIC, Kind::cdf},      {PX_INS_EP_LGTINV, &LOGISTIC, Kind::inverse},
    {PX_INS_EP_LGTDENS, &LOGISTIC, Kind::density}, {PX_INS_EP_LGNM, &LOGNORMAL, Kind::cdf},
    {PX_INS_EP_LGNMINV, &LOGNORMAL, Kind::inverse}, {PX_INS_EP_LGNMDENS, &LOGNORMAL, Kind::density},
    {PX_INS_EP_NRM, &NORMAL, Kind::cdf},        {PX_INS_EP_NRMINV, &NORMAL, Kind::inverse},
    {PX_INS_EP_NRMDENS, &NORMAL, Kind::density}, {PX_INS_EP_PPT, &PARETO, Kind::cdf},
    {PX_INS_EP_PPTINV, &PARETO, Kind::inverse}, {PX_INS_EP_PTDENS, &PARETO, Kind::density},
    {PX_INS_PTD, &STUDENT, Kind::cdf},          {PX_INS_EP_PTDINV, &STUDENT, Kind::inverse},
    {PX_INS_EP_TDENS, &STUDENT, Kind::density}, {PX_INS_EP_TRIAN, &TRIANGULAR, Kind::cdf},
    {PX_INS_EP_TRIANINV, &TRIANGULAR, Kind::inverse}, {PX_INS_EP_TRIADENS, &TRIANGULAR, Kind::density},
    {PX_INS_EP_UNIFM, &UNIFORM, Kind::cdf},     {PX_INS_EP_UNIFMINV, &UNIFORM, Kind::inverse},
    {PX_INS_EP_UNIFDENS, &UNIFORM, Kind::density}, {PX_INS_EP_PWB, &WEIBULL, Kind::cdf},
    {PX_INS_EP_PWBINV, &WEIBULL, Kind::inverse}, {PX_INS_EP_WBDENS, &WEIBULL, Kind::density},
    {PX_INS_PBN, &BINOMIAL, Kind::cdf},         {PX_INS_EP_PBN, &BINOMIAL, Kind::cdf},
    {PX_INS_EP_PBNINV, &BINOMIAL, Kind::inverse}, {PX_INS_EP_BNDENS, &BINOMIAL, Kind::density},
    {PX_INS_EP_PBB, &BETABIN, Kind::cdf},       {PX_INS_EP_PBBINV, &BETABIN, Kind::inverse},
    {PX_INS_EP_BBDENS, &BETABIN, Kind::density}, {PX_INS_EP_PGE, &GEOMETRIC, Kind::cdf},
    {PX_INS_EP_PGEINV, &GEOMETRIC, Kind::inverse}, {PX_INS_EP_GEDENS, &GEOMETRIC, Kind::density},
    {PX_INS_PHG, &HYPER, Kind::cdf},            {PX_INS_EP_PHGINV, &HYPER, Kind::inverse},
    {PX_INS_EP_HGDENS, &HYPER, Kind::density},  {PX_INS_EP_PLG, &LOGARITHMIC, Kind::cdf},
    {PX_INS_EP_PLGINV, &LOGARITHMIC, Kind::inverse}, {PX_INS_EP_LGDENS, &LOGARITHMIC, Kind::density},
    {PX_INS_EP_NGBN, &NEGBIN, Kind::cdf},       {PX_INS_EP_NGBNINV, &NEGBIN, Kind::inverse},
    {PX_INS_EP_NGBNDENS, &NEGBIN, Kind::density}, {PX_INS_PPS, &POISSON, Kind::cdf},
    {PX_INS_EP_PPSINV, &POISSON, Kind::inverse}, {PX_INS_EP_PSDENS, &POISSON, Kind::density},
    {PX_INS_EP_PSS, &STABLE, Kind::cdf},        {PX_INS_EP_SSINV, &STABLE, Kind::inverse},
    {PX_INS_EP_PSSDENS, &STABLE, Kind::density},
};

double support_low(const Family& f, const double* p) { return f.support_low ? f.support_low(p) : f.low; }
double support_high(const Family& f, const double* p) { return f.support_high ? f.support_high(p) : f.high; }

// The distribution function of a discrete family at whole number n.
int discrete_cdf_whole(const Family& f, const double* p, double n, double& out) {
  const double lo = support_low(f, p);
  // Stopping at the end of the support keeps a large n cheap and within the term limit when the
  // support is short. For n below the support the loop does not run and the result is 0.
  const double hi = std::min(n, support_high(f, p));
  if (hi - lo > MAX_TERMS) return PXERR_NUMERIC_ERROR;
  double sum = 0;
  for (double k = lo; k <= hi; ++k) sum += f.density(p, k);
  // Rounding in a long sum can exceed 1 slightly.
  out = std::min(sum, 1.0);
  return 0;
}

int cdf_of(const Family& f, const double* p, double x, double& out) {
  if (!f.discrete) {
    out = f.cdf(p, x);
    return 0;
  }
  // For a geometric distribution with p = 0.5 and x = 1.5, the sum up to 1 is 0.75 and P(2) =
  // 0.125, so the result is 0.75 + 0.5 * 0.125 = 0.8125. Between -1 and 0 the value already rises
  // from 0 towards P(0).
  const double n = std::floor(x);
  double at_n = 0;
  if (int rc = discrete_cdf_whole(f, p, n, at_n); rc != 0) return rc;
  out = std::min(1.0, at_n + (x - n) * f.density(p, n + 1));
  return 0;
}

int density_of(const Family& f, const double* p, double x, double& out) {
  if (!f.discrete) {
    out = f.density(p, x);
    return 0;
  }
  const double n = std::floor(x);
  // With the same geometric distribution at x = 1.5 this is 0.25 + 0.5 * (0.125 - 0.25) = 0.1875.
  out = f.density(p, n) + (x - n) * (f.density(p, n + 1) - f.density(p, n));
  return 0;
}

// Finds the point at which the distribution function reaches `prob`. Discrete families are summed
// upward and give a whole number, without the interpolation used by cdf_of; continuous ones are
// solved by bisection, which needs only a nondecreasing `cdf`.
int inverse_of(const Family& f, const double* p, double prob, double& out) {
  if (prob < 0 || prob > 1) return PXERR_NUMERIC_ERROR;
  if (f.discrete) {
    const double lo = support_low(f, p), hi = support_high(f, p);
    double sum = 0;
    for (double k = lo; k <= hi && k - lo <= MAX_TERMS; ++k) {
      sum += f.density(p, k);
      // The slack keeps rounding in the sum from pushing the answer one number too far. It also
      // lets prob = 1 end on an unbounded support, once the sum is within 1e-12 of 1. For the
      // geometric distribution with p = 0.5, prob = 0.75 gives 1 and prob = 0.8 gives 2.
      if (sum >= prob - 1e-12) {
        out = k;
        return 0;
      }
    }
    out = std::min(hi, lo + MAX_TERMS);
    return 0;
  }
  // Bisection on the distribution function over a bracket grown outward.
  double lo = support_low(f, p), hi = support_high(f, p);
  // Probabilities 0 and 1 are settled before the search: a finite end of the support is the answer
  // itself, an unbounded one has no finite answer and is an error.
  if (prob == 0 && lo > -INF) { out = lo; return 0; }
  if (prob == 1 && hi < INF) { out = hi; return 0; }
  if (prob == 0 || prob == 1) return PXERR_NUMERIC_ERROR;
  // An unbounded side starts at -1 or 1 and doubles until the bracket encloses prob. For the
  // exponential distribution with rate 1 and prob = 0.99, b goes 1, 2, 4, 8, and the root 4.605
  // lies inside.
  double a = lo > -INF ? lo : -1.0, b = hi < INF ? hi : 1.0;
  while (lo <= -INF && f.cdf(p, a) > prob) a *= 2;
  while (hi >= INF && f.cdf(p, b) < prob) b *= 2;
  // The tolerance is relative for large brackets and absolute near 0, where a relative one might
  // not be reached; the count bounds the loop in either case.
  for (int i = 0; i < 200 && b - a > 1e-15 * std::max(1.0, std::fabs(a) + std::fabs(b)); ++i) {
    // The conditional below selects which end moves to mid, so that cdf(a) <= prob <= cdf(b)
    // remains true.
    const double mid = 0.5 * (a + b);
    (f.cdf(p, mid) < prob ? a : b) = mid;
  }
  out = 0.5 * (a + b);
  return 0;
}

// Erlang's loss formula for a offered load and c servers, interpolated
// linearly between whole server counts.
double erlang_b(double a, double c) {
  // Builds the loss for n servers from that for n - 1, which avoids the large powers and
  // factorials of the direct formula. For a = 2 it gives 1, 2/3, 0.4 for 0, 1, 2 servers, so c =
  // 1.5 yields 0.533.
  auto at = [a](double n) {
    double b = 1.0;
    for (double k = 1; k <= n; ++k) b = a * b / (k + a * b);
    return b;
  };
  const double n = std::floor(c);
  return at(n) + (c - n) * (at(n + 1) - at(n));
}

// Expected number of customers waiting or in service in a queue of c servers
// fed by K sources of total load a (each source a/K): the state
// probabilities p(j), j = 0 .. ceil(K), follow
//   p(j+1)/p(j) = (K - j)(a/K) / min(j + 1, c),
// summed outward from the most likely state (the ratio falls with j, so it
// is found by bisection). A fractional K adds the state ceil(K) with the
// weight K - floor(K).
double finite_source_states(double a, double c, double K) {
  constexpr double tol = 1e-12;
  const double r = a / K, last = std::ceil(K);
  // Ratio of the probability of state j + 1 to that of state j. It is at most 0 at j = last, so
  // the bisection always has a valid upper end.
  auto up = [&](double j) { return (K - j) * r / std::min(j + 1.0, c); };
  double lo = 0.0, hi = last;
  while (lo < hi) {
    const double mid = std::floor(lo + (hi - lo) / 2.0);
    if (up(mid) > 1.0) lo = mid + 1.0; else hi = mid;
  }
  // The most likely state gets weight 1 and the others are relative to it; dividing l by s at the
  // end normalizes them. With a = 2, c = 1, K = 2 the search ends at state 1, the weights are 0.5,
  // 1, 1, and the result is 3 / 2.5 = 1.2.
  double s = 1.0, l = lo, t = 1.0;
  // Below the starting state each ratio exceeds 1, so the division is defined and the terms
  // shrink. The test j - 1.0 != j ends the loop for values so large that subtracting 1 no longer
  // changes them.
  for (double j = lo; j > 0.0 && j - 1.0 != j; j -= 1.0) {
    t /= up(j - 1.0);
    // Written as a negation so that a NaN term also ends the sum.
    if (!(t > tol)) break;
    s += t;
    l += (j - 1.0) * t;
  }
  // The upward sweep starts again from the weight of the most likely state, which s and l already
  // contain.
  t = 1.0;
  for (double j = lo; j < last && j + 1.0 != j; j += 1.0) {
    t *= up(j);
    if (!(t > tol)) break;
    s += t;
    l += (j + 1.0) * t;
  }
  return l / s;
}

// The finite-source queue for every load a >= 0; whole server counts on
// both sides of c (from 1 to 32,700) are interpolated, so that the value is
// continuous in all three arguments.
int finite_source(double a, double c, double K, double& out) {
  if (a < 0 || c < 0 || K < 0) return PXERR_NUMERIC_ERROR;
  // Must come before finite_source_states, which divides by K.
  if (a == 0 || K == 0) { out = 0.0; return 0; }
  if (c == 0) { out = std::ceil(K); return 0; }  // nobody is served
  // Outside this range c is used as it stands, as a service rate that caps min(j + 1, c). Inside
  // it, c = 2.25 gives 0.75 times the value for 2 servers plus 0.25 times that for 3.
  const bool split = c >= 1 && c <= 32700;
  const double c0 = split ? std::floor(c) : c, fc = c - c0;
  out = finite_source_states(a, c0, K);
  if (fc > 0) out = (1 - fc) * out + fc * finite_source_states(a, c0 + 1, K);
  return 0;
}

}  // namespace

// Evaluates one instruction: the queueing and loss functions directly, then the table of families,
// then apply_more_function. Returns 0 or an error code. The direct cases do not check n, so the
// caller must supply the arguments they read.
int apply_distribution(int code, const double* a, int n, double& out) {
  switch (code) {
    case PX_INS_PEL:
      if (a[0] < 0 || a[1] < 0 || a[1] > MAX_TERMS) return PXERR_NUMERIC_ERROR;
      // Without load nothing is lost, even with 0 servers, where the recursion would start from 1.
      out = a[0] == 0 ? 0.0 : erlang_b(a[0], a[1]);
      return 0;
    case PX_INS_PEB: {
      // Erlang's delay formula from the loss formula; a load at or above
      // the servers keeps them all busy.
      if (a[0] < 0 || a[1] < 0 || a[1] > MAX_TERMS) return PXERR_NUMERIC_ERROR;
      // Tested before the comparison with the servers, so that no load and no servers give 0 and
      // not 1.
      if (a[0] == 0) { out = 0.0; return 0; }
      if (a[0] >= a[1]) { out = 1.0; return 0; }
      const double b = erlang_b(a[0], a[1]);
      // The load is below the server count here, so the denominator is positive. For load 1 and 2
      // servers, b = 0.2 and the result is 0.4 / (2 - 0.8) = 1/3.
      out = a[1] * b / (a[1] - a[0] * (1 - b));
      return 0;
    }
    case PX_INS_PPL: {
      // Poisson linear loss E[max(X - x, 0)] = lambda - x + sum_{k <= x} (x - k) P(k).
      if (a[0] < 0) return PXERR_NUMERIC_ERROR;
      const double lambda = a[0], x = a[1];
      // The Poisson variable is never negative, so for x < 0 the maximum has no effect and the
      // expectation is lambda - x.
      if (x < 0) { out = lambda - x; return 0; }
      if (x > MAX_TERMS) return PXERR_NUMERIC_ERROR;
      double c = 0;
      for (double k = 0; k <= std::floor(x); ++k) c += (x - k) * poisson_pmf(&lambda, k);
      // For lambda = 2 and x = 1 the sum is P(0) = 0.135 and the loss 1.135. For x far above
      // lambda the terms nearly cancel, and the max removes a negative rounding remainder.
      out = std::max(0.0, lambda - x + c);
      return 0;
    }
    case PX_INS_PFS: return finite_source(a[0], a[1], a[2], out);
    default: break;
  }
  for (const CodeEntry& e : CODES) {
    if (e.code != code) continue;
    const Family& f = *e.family;
    // The count is compared first, so `valid` reads only parameters that were passed.
    if (n != f.params + 1 || !f.valid(a)) return PXERR_NUMERIC_ERROR;
    const double x = a[f.params];
    int rc = 0;
    switch (e.kind) {
      case Kind::cdf: rc = cdf_of(f, a, x, out); break;
      case Kind::density: rc = density_of(f, a, x, out); break;
      case Kind::inverse: rc = inverse_of(f, a, x, out); break;
    }
    // A density can be infinite at an end of its support, for instance the Weibull density at 0
    // with a shape below 1; such values are reported as an error and not handed on as a result.
    if (rc == 0 && !std::isfinite(out)) rc = PXERR_NUMERIC_ERROR;
    return rc;
  }
  return apply_more_function(code, a, n, out);
}

}  // namespace pelka
