// The Poisson, binomial and hypergeometric distribution kernels. Each sums its
// terms outward from the mode, where the term is 1, multiplying by the ratio
// of neighbouring probabilities, and normalises at the end: no factorial or
// power is ever formed.
#include <cmath>

#include "executor/kernels.h"

namespace tv {

namespace {

// Once the mean plus several standard deviations passes this bound, the Poisson and binomial
// kernels use the normal distribution instead of a sum.
constexpr double TWO_30 = 1073741824.0;
constexpr double POISSON_TOL = 1e-11;
constexpr double BINOMIAL_TOL = 1e-8;
constexpr double HYPERGEOM_TOL = 1e-13;
constexpr double HYPERGEOM_NEAR = 1e-5;
constexpr double HYPERGEOM_MAX_N = 2147483646.0;
constexpr long BINOMIAL_MAX_STEPS = 10000000;

// One pass of a mode-centred sum: the caller gives the ratio t(k+1)/t(k) and
// t(k-1)/t(k); the sum collects S, S<= (k <= n), C = sum over k <= n of
// (x - k) t(k), and t(n), t(n+1).
struct ModeSum {
  // t_n and t_n1 stay 0 when the pass ends before it reaches n or n + 1, so the formulas that use
  // them then add nothing for those terms.
  double s = 0.0, s_le = 0.0, c = 0.0, t_n = 0.0, t_n1 = 0.0;
  long low = 0, high = 0;  // first and last index summed

  void add(long k, double t, long n, double x) {
    s += t;
    if (k <= n) {
      s_le += t;
      c += (x - static_cast<double>(k)) * t;
    }
    if (k == n) t_n = t;
    if (k == n + 1) t_n1 = t;
  }
};

template <class Up, class Down>
ModeSum mode_sum(long mode, long lo_limit, long hi_limit, double tol, long max_up, long n, double x, Up up, Down down,
                 KernelStop* stop) {
  // The mode is added once, as 1, before both walks. Each walk then restarts from t = 1 and moves
  // away from the mode, so no index is counted twice.
  ModeSum m;
  m.add(mode, 1.0, n, x);
  m.low = m.high = mode;
  double t = 1.0;
  for (long k = mode; k > lo_limit; --k) {
    t *= down(k);
    // The negated comparison also ends the walk when t has become NaN, which t <= tol would not
    // do.
    if (!(t > tol) || stop_now(stop)) break;
    m.add(k - 1, t, n, x);
    m.low = k - 1;
  }
  t = 1.0;
  long steps = 0;
  for (long k = mode; k < hi_limit && steps < max_up; ++k, ++steps) {
    t *= up(k);
    if (!(t > tol) || stop_now(stop)) break;
    m.add(k + 1, t, n, x);
    m.high = k + 1;
  }
  return m;
}

}  // namespace

PoissonResult POISSON_DIST(double lambda, double x, KernelStop* stop) {
  PoissonResult r{};
  r.shortfall = x - lambda;
  // A negative mean is reported through every field as a value below -0.5, which no probability
  // can be: lambda = -0.002 gives -2.5.
  if (lambda < 0.0) {
    const double v = 1000.0 * lambda - 0.5;
    return {v, v, v, v, v};
  }
  if (lambda == 0.0 || x < 0.0) {
    if (x < 0.0) {
      r.p = 0.0;
      r.ratio1 = r.ratio2 = 1.0;
      // With x below every possible count, the expected excess over x is the whole distance lambda
      // - x.
      r.loss = lambda - x;
    } else {
      r.p = 1.0;
      r.ratio1 = r.ratio2 = 0.0;
      r.loss = 0.0;
    }
    return r;
  }
  const double root = static_cast<double>(std::sqrt(static_cast<float>(lambda)));
  const double z = (x - lambda) / root;
  if (z >= 6.0 && lambda > 6.0) {
    r.p = 1.0;
    r.loss = 0.0;
    return r;
  }
  if (z <= -5.0) {
    r.p = 0.0;
    r.ratio1 = r.ratio2 = 1.0;
    r.loss = lambda - x;
    return r;
  }
  if (lambda + 6.0 * std::sqrt(lambda) > TWO_30) {
    r.p = NORMAL_CDF(z);
    r.loss = INV_SQRT_2PI * std::exp(-z * z / 2.0) - z * (1.0 - r.p);
    r.ratio1 = r.ratio2 = 1.0;
    r.shortfall = 0.0;
    return r;
  }
  const long n = static_cast<long>(std::floor(x));
  const long m = static_cast<long>(std::floor(lambda));
  // The upward walk ends about six standard deviations past the mode even if the tolerance is not
  // met: lambda = 4 gives 4 + 12 + 6 = 22.
  const long top = static_cast<long>(static_cast<double>(m) + 6.0 * std::sqrt(lambda) + 6.0);
  const ModeSum s = mode_sum(
      m, 0, top, POISSON_TOL, top + 1, n, x, [&](long k) { return lambda / static_cast<double>(k + 1); },
      [&](long k) { return static_cast<double>(k) / lambda; }, stop);
  const double frac = x - static_cast<double>(n);
  // Between whole numbers the distribution is interpolated linearly: x = 2.5 gives P(X <= 2) + 0.5
  // P(X = 3).
  r.p = (s.s_le + frac * s.t_n1) / s.s;
  // The expected excess E[max(0, X - x)] equals lambda - x + E[max(0, x - X)], and s.c / s.s is
  // that last expectation. Only terms up to n are needed for it; fmax removes a small negative
  // rounding result.
  r.loss = std::fmax(0.0, lambda - x + s.c / s.s);
  // Zero when the pass collected terms on both sides of x; otherwise the signed distance from the
  // mean.
  r.shortfall = (s.s_le > 0.0 && s.s_le < s.s) ? 0.0 : x - lambda;
  const double nd = static_cast<double>(n);
  // No term at or below n was collected, so the division by s_le has to be avoided.
  if (s.s_le == 0.0) {
    r.ratio1 = 1.0;
  } else {
    r.ratio1 = frac * s.t_n1 / (s.s_le + s.t_n1) + s.t_n * (nd + 1.0 - x) / s.s_le;
  }
  if (lambda >= 0.99999 * x || s.s_le == 0.0) {
    r.ratio2 = 1.0;
  } else {
    const double w_n = s.t_n / (1.0 - lambda / nd);
    const double w_n1 = s.t_n1 / (1.0 - lambda / (nd + 1.0));
    r.ratio2 = frac * w_n1 / (s.s_le + s.t_n1) + w_n * (nd + 1.0 - x) / s.s_le;
  }
  return r;
}

namespace {

// P(X <= x) of the binomial distribution for whole n.
double binomial_whole(double n, double p, double x, KernelStop* stop) {
  // Parameters out of range add up to a negative result that grows with the violation: n = -1
  // gives -100.5 and p = 1.2 gives -120.5.
  double v = 0.0;
  if (n < 0.0) v += 100.0 * n - 0.5;
  if (p < 0.0) v += 100.0 * p - 0.5;
  if (p > 1.0) v += -0.5 - 100.0 * p;
  if (v < 0.0) return v;
  if (x < 0.0) return 0.0;
  if (x >= n) return 1.0;
  const long nn = static_cast<long>(n);
  const long mode = static_cast<long>(std::floor(n * p));
  const long k = static_cast<long>(std::floor(x));
  // p = 0 and p = 1 need no case of their own. The mode is then 0 or n, and odds of 0 or infinity
  // make the first ratio away from it 0, which ends the walk.
  const double odds = p / (1.0 - p);
  const ModeSum s = mode_sum(
      mode, 0, nn, BINOMIAL_TOL, BINOMIAL_MAX_STEPS, k, x,
      [&](long j) { return static_cast<double>(nn - j) / static_cast<double>(j + 1) * odds; },
      [&](long j) { return static_cast<double>(j) / static_cast<double>(nn - j + 1) / odds; }, stop);
  return (s.s_le + s.t_n1 * (x - static_cast<double>(k))) / s.s;
}

}  // namespace

void BINOMIAL_DIST(double n, double p, double x, double& result, double& shortfall, KernelStop* stop) {
  const double mu = n * p;
  const double var = (1.0 - p) * mu;
  // Zero within two standard deviations of the mean, else the distance: for n = 100, p = 0.5 the
  // mean is 50 and the variance 25, so x = 59 gives 0 and x = 61 gives 11.
  shortfall = 4.0 * var <= (x - mu) * (x - mu) ? std::fabs(x - mu) : 0.0;
  if (var > 0.0 && 5.0 * std::sqrt(var) + mu > TWO_30) {
    const double z = (x - mu) / std::sqrt(var);
    result = NORMAL_CDF(z);
    shortfall = z;
    return;
  }
  const double whole = n >= TWO_30 ? n : std::floor(n);
  result = binomial_whole(whole, p, x, stop);
  // A fractional n blends the two neighbouring whole cases: n = 10.25 takes 0.75 of the value at
  // 10 and 0.25 of the value at 11.
  if (whole < n) {
    const double upper = binomial_whole(whole + 1.0, p, x, stop);
    const double f = n - whole;
    result = (1.0 - f) * result + f * upper;
  }
}

namespace {

void hypergeom_whole(double N, double G, double n, double x, double& result, double& shortfall, KernelStop* stop) {
  double v = 0.0;
  if (n < 0.0) v += 100.0 * n - 0.5;
  if (n > N) v += (N - n) * 100.0 - 0.5;
  if (G < 0.0) v += 100.0 * G - 0.5;
  if (N < G) v += -10.0 - (G - N) * 100.0;
  // Tested before v, so a negative x with valid parameters returns v = 0, the correct probability,
  // together with a positive shortfall.
  if (x < 0.0) {
    result = v;
    shortfall = -x + HYPERGEOM_NEAR;
    return;
  }
  if (v < 0.0) {
    result = v;
    shortfall = 0.0;
    return;
  }
  if (x >= n) {
    result = 1.0;
    shortfall = x - n * G / N + HYPERGEOM_NEAR;
    return;
  }
  if (x >= G) {
    result = 1.0;
    shortfall = x - G + HYPERGEOM_NEAR;
    return;
  }
  // Here 0 <= x < min(n, G) and n <= N, so N is above 0 and the division for the mode is defined.
  // N = 10, G = 7, n = 6 gives lo = 3, hi = 6 and mode = floor(4.2) = 4.
  const long lo = static_cast<long>(std::fmax(0.0, n + G - N));
  const long hi = static_cast<long>(std::fmin(n, G));
  long mode = static_cast<long>(std::floor(n * G / N));
  if (mode < lo) mode = lo;
  if (mode > hi) mode = hi;
  const long k = static_cast<long>(std::floor(x));
  const ModeSum s = mode_sum(
      mode, lo, hi, HYPERGEOM_TOL, hi - lo + 1, k, x,
      [&](long j) {
        const double jd = static_cast<double>(j);
        return (G - jd) * (n - jd) / ((jd + 1.0) * (N - G - n + jd + 1.0));
      },
      [&](long j) {
        const double jd = static_cast<double>(j);
        return jd * (N - G - n + jd) / ((G - jd + 1.0) * (n - jd + 1.0));
      },
      stop);
  result = (s.s_le + s.t_n1 * (x - static_cast<double>(k))) / s.s;
  // Positive when even the lowest index summed lies above x: x = 1 with a walk that ended at 3
  // gives 2.
  const double ended_at = static_cast<double>(s.low);
  shortfall = ended_at > x ? ended_at - x : 0.0;
}

}  // namespace

void HYPERGEOM_DIST(double N, double G, double n, double x, double& result, double& shortfall, KernelStop* stop) {
  // The excess over the limit comes back as a negative result, before n is floored or a sum is
  // started.
  if (n > HYPERGEOM_MAX_N) {
    result = HYPERGEOM_MAX_N - n;
    shortfall = 0.0;
    return;
  }
  const double whole = std::floor(n);
  hypergeom_whole(N, G, whole, x, result, shortfall, stop);
  if (whole < n) {
    double r2, s2;
    hypergeom_whole(N, G, whole + 1.0, x, r2, s2, stop);
    const double f = n - whole;
    result = (1.0 - f) * result + f * r2;
    shortfall = (1.0 - f) * shortfall + f * s2;
  }
}

}  // namespace tv
