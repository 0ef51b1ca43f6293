// Queueing kernels: the Erlang loss (blocking) and busy (waiting) probabilities
// and the expected number of customers of a finite-source queue.
#include <cmath>

#include "executor/kernels.h"

namespace tv {

namespace {

constexpr double TWO_31 = 2147483648.0;
constexpr double ERLANG_TOL = 1e-14;
constexpr double SQRT_2PI = 2.5066282749176025;
constexpr double FINITE_TOL = 1e-12;
constexpr long FINITE_MAX_STEPS = 32766;
constexpr double FINITE_SPLIT_LIMIT = 32700.0;

// Poisson-like terms t(k) = a^k / k! relative to the term at the mode,
// summed for k = 0..n; returns S and t(n).
void truncated_poisson_terms(double a, long n, double& s, double& t_n) {
  long mode = static_cast<long>(std::floor(a));
  if (mode > n) mode = n;
  s = 1.0;
  t_n = mode == n ? 1.0 : 0.0;
  double t = 1.0;
  for (long k = mode; k >= 1; --k) {
    t *= static_cast<double>(k) / a;
    if (!(t > ERLANG_TOL)) break;
    s += t;
  }
  t = 1.0;
  for (long k = mode; k < n; ++k) {
    t *= a / static_cast<double>(k + 1);
    if (!(t > ERLANG_TOL)) {
      t = 0.0;
      break;
    }
    s += t;
  }
  if (mode < n) t_n = t;
}

double invalid_load(double a, double c) {
  double v = 0.0;
  if (c < 0.0) v += 10.0 * c;
  if (a < 0.0) v += 10.0 * a;
  return v;
}

enum class ErlangKind { Loss, Busy };

void erlang(double a, double c, ErlangKind kind, double& result, double& shortfall) {
  shortfall = kind == ErlangKind::Loss ? c - a : c - 1.0 - a;
  const double v = invalid_load(a, c);
  if (v < 0.0) {
    result = v;
    return;
  }
  if (a <= 0.0) {
    result = 0.0;
    return;
  }
  if (kind == ErlangKind::Busy && c <= a) {
    result = 1.0;
    return;
  }
  double b;
  if (c > 6.0 || a >= TWO_31) {
    const double z = (c - a) / std::sqrt(a);
    if (z >= 6.0) {
      result = 0.0;
      return;
    }
    if (!(c < TWO_31 && a < TWO_31)) {
      const double phi = NORMAL_CDF(z);
      const double e = std::exp(-z * z / 2.0);
      if (kind == ErlangKind::Loss) {
        b = phi <= 1e-14 ? 1.0 : e / (std::sqrt(a) * SQRT_2PI * phi);
      } else {
        const double r = 1.0 / (1.0 - a / c);
        b = r / (phi * std::sqrt(a) * SQRT_2PI / e + r);
      }
      result = b;
      if (b > ERLANG_TOL && b < 1.0) shortfall = 0.0;
      return;
    }
  }
  const long n = static_cast<long>(std::floor(c));
  double s, t_n;
  truncated_poisson_terms(a, n, s, t_n);
  const double t_n1 = t_n * a / static_cast<double>(n + 1);
  const double nd = static_cast<double>(n);
  if (kind == ErlangKind::Loss) {
    b = (nd + 1.0 - c) * t_n / s + (c - nd) * t_n1 / (t_n1 + s);
  } else {
    const double rho = a / c;
    const double tail = t_n * rho / (1.0 - rho);
    b = ((nd + 1.0 - c) * t_n + tail) / (s + tail);
  }
  result = b;
  if (b > ERLANG_TOL && b < 1.0) shortfall = 0.0;
}

// Expected number of customers waiting or in service in a queue of c servers
// fed by K sources with total load a (each source a/K), for whole c: the
// state probabilities p(j), j = 0..K, follow
// p(j+1)/p(j) = (K - j)(a/K) / min(j + 1, c), summed from the mode.
double finite_source_whole(double a, double c, double K) {
  const double r = a / K;
  const long kk = static_cast<long>(std::floor(K));
  auto up = [&](long j) {
    return (K - static_cast<double>(j)) * r / std::fmin(static_cast<double>(j + 1), c);
  };
  // The mode: the first state whose successor is not larger.
  long mode = 0;
  while (mode < kk && mode < FINITE_MAX_STEPS && up(mode) > 1.0) ++mode;
  double s = 1.0, l = static_cast<double>(mode), t = 1.0;
  long steps = 0;
  for (long j = mode; j > 0 && steps < FINITE_MAX_STEPS; --j, ++steps) {
    t /= up(j - 1);
    if (!(t > FINITE_TOL)) break;
    s += t;
    l += static_cast<double>(j - 1) * t;
  }
  t = 1.0;
  steps = 0;
  for (long j = mode; j < kk && steps < FINITE_MAX_STEPS; ++j, ++steps) {
    t *= up(j);
    if (!(t > FINITE_TOL)) break;
    s += t;
    l += static_cast<double>(j + 1) * t;
  }
  return l / s;
}

}  // namespace

void ERLANG_LOSS(double a, double c, double& result, double& shortfall) {
  erlang(a, c, ErlangKind::Loss, result, shortfall);
}

void ERLANG_BUSY(double a, double c, double& result, double& shortfall) {
  erlang(a, c, ErlangKind::Busy, result, shortfall);
}

void FINITE_SOURCE(double a, double c, double K, double& result, double& shortfall) {
  double v = a >= 1.0 ? 0.0 : 100.0 * a - 101.0;
  if (c < 0.0) v -= (1.0 - c) * 1000.0;
  if (K < 0.0) v -= (1.0 - K) * 1000.0;
  if (v < 0.0) {
    result = v;
    shortfall = 0.0;
    return;
  }
  double b = K / (K / c + 1.0);
  if (a >= c) {
    shortfall = a - c;
    result = b;
    return;
  }
  shortfall = 0.0;
  const double e = K > 0.0 ? (1.0 - a / K) * c : 0.0;
  b = std::fmax(b, e);
  if (a >= b + 4.0 * std::sqrt(b) || (a < b && b > a + 25.0 && K * (1.0 / a - 1.0 / c) > 15.0) ||
      a > FINITE_SPLIT_LIMIT) {
    result = b;
    return;
  }
  // Bilinear interpolation over the whole values of a and c.
  const double a0 = std::floor(a), fa = a - a0;
  const bool split_c = c <= FINITE_SPLIT_LIMIT;
  const double c0 = split_c ? std::floor(c) : c, fc = split_c ? c - c0 : 0.0;
  auto at = [&](double aa, double cc) { return finite_source_whole(aa, std::fmax(cc, 1.0), K); };
  const double v00 = at(a0, c0);
  const double v10 = fa > 0.0 ? at(a0 + 1.0, c0) : v00;
  double low_c = (1.0 - fa) * v00 + fa * v10;
  if (fc > 0.0) {
    const double v01 = at(a0, c0 + 1.0);
    const double v11 = fa > 0.0 ? at(a0 + 1.0, c0 + 1.0) : v01;
    const double high_c = (1.0 - fa) * v01 + fa * v11;
    low_c = (1.0 - fc) * low_c + fc * high_c;
  }
  result = low_c;
}

}  // namespace tv
