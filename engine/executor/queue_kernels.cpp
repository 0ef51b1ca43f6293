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
constexpr double FINITE_SPLIT_LIMIT = 32700.0;

// Poisson-like terms t(k) = a^k / k! relative to the term at the mode,
// summed for k = 0..n; returns S and t(n).
void truncated_poisson_terms(double a, long n, double& s, double& t_n, KernelStop* stop) {
  long mode = static_cast<long>(std::floor(a));
  if (mode > n) mode = n;
  s = 1.0;
  t_n = mode == n ? 1.0 : 0.0;
  double t = 1.0;
  for (long k = mode; k >= 1; --k) {
    t *= static_cast<double>(k) / a;
    if (!(t > ERLANG_TOL) || stop_now(stop)) break;
    s += t;
  }
  t = 1.0;
  for (long k = mode; k < n; ++k) {
    t *= a / static_cast<double>(k + 1);
    if (!(t > ERLANG_TOL) || stop_now(stop)) {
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

void erlang(double a, double c, ErlangKind kind, double& result, double& shortfall, KernelStop* stop) {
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
  truncated_poisson_terms(a, n, s, t_n, stop);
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
// fed by K sources of total load a (each source a/K): the state
// probabilities p(j), j = 0 .. ceil(K), follow
//   p(j+1)/p(j) = (K - j)(a/K) / min(j + 1, c),
// summed outward from the most likely state. The ratio falls with j, so that
// state is found by bisection. A fractional K adds the state ceil(K) with the
// weight K - floor(K) (continuous in K); c need not be whole.
double finite_source_states(double a, double c, double K, KernelStop* stop) {
  const double r = a / K;
  const double last = std::ceil(K);
  auto up = [&](double j) { return (K - j) * r / std::fmin(j + 1.0, c); };
  double lo = 0.0, hi = last;  // the mode: the first state whose successor is not larger
  while (lo < hi) {
    const double mid = std::floor(lo + (hi - lo) / 2.0);
    if (up(mid) > 1.0) lo = mid + 1.0;
    else hi = mid;
  }
  const double mode = lo;
  double s = 1.0, l = mode, t = 1.0;
  for (double j = mode; j > 0.0 && j - 1.0 != j; j -= 1.0) {
    t /= up(j - 1.0);
    if (!(t > FINITE_TOL) || stop_now(stop)) break;
    s += t;
    l += (j - 1.0) * t;
  }
  t = 1.0;
  for (double j = mode; j < last && j + 1.0 != j; j += 1.0) {
    t *= up(j);
    if (!(t > FINITE_TOL) || stop_now(stop)) break;
    s += t;
    l += (j + 1.0) * t;
  }
  return l / s;
}

}  // namespace

void ERLANG_LOSS(double a, double c, double& result, double& shortfall, KernelStop* stop) {
  erlang(a, c, ErlangKind::Loss, result, shortfall, stop);
}

void ERLANG_BUSY(double a, double c, double& result, double& shortfall, KernelStop* stop) {
  erlang(a, c, ErlangKind::Busy, result, shortfall, stop);
}

void FINITE_SOURCE(double a, double c, double K, double& result, double& shortfall, KernelStop* stop) {
  double v = a >= 0.0 ? 0.0 : 100.0 * a - 1.0;
  if (c < 0.0) v -= (1.0 - c) * 1000.0;
  if (K < 0.0) v -= (1.0 - K) * 1000.0;
  if (v < 0.0) {
    result = v;
    shortfall = 0.0;
    return;
  }
  shortfall = a >= c ? a - c : 0.0;
  if (a == 0.0 || K == 0.0) {
    result = 0.0;
    return;
  }
  if (c == 0.0) {  // nobody is served: every source ends up waiting
    result = std::ceil(K);
    return;
  }
  // Whole server counts on both sides of c are interpolated; below one server
  // and above FINITE_SPLIT_LIMIT c is taken as it stands.
  const bool split = c >= 1.0 && c <= FINITE_SPLIT_LIMIT;
  const double c0 = split ? std::floor(c) : c, fc = c - c0;
  result = finite_source_states(a, c0, K, stop);
  if (fc > 0.0) {
    const double upper = finite_source_states(a, c0 + 1.0, K, stop);
    result = (1.0 - fc) * result + fc * upper;
  }
}

}  // namespace tv
