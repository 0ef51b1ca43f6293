// Special functions behind the distribution families: log gamma, the
// regularized incomplete gamma and beta functions, and a root finder for the
// inverse of a monotone distribution function.
#pragma once

#include <functional>

namespace tv::special {

// ln |Gamma(x)|, reentrant.
double log_gamma(double x);
// ln Gamma(v + 1) - ((v + 1/2) ln v - v + ln sqrt(2 pi)), Stirling's
// remainder, for v > 0.
double stirling_remainder(double v);
// ln Gamma(n + a) - ln Gamma(n + b), without the cancellation of the two
// logarithms for large n.
double log_gamma_ratio(double n, double a, double b);
// ln B(a, b).
double log_beta(double a, double b);
// Regularized lower incomplete gamma P(a, x) and its complement Q(a, x).
double gamma_p(double a, double x);
double gamma_q(double a, double x);
// Regularized incomplete beta I_x(a, b).
double beta_i(double a, double b, double x);

// The x in [lo, hi] with cdf(x) = p for a non-decreasing cdf, by bisection
// refined to full precision; lo and hi are widened while they do not bracket p.
double invert_cdf(const std::function<double(double)>& cdf, double p, double lo, double hi);

}  // namespace tv::special
