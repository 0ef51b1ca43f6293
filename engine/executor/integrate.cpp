/*
 * Refines a Simpson estimate by doubling the intervals, evaluating the function only at the new
 * midpoints and reusing the sums of all earlier values. It ends when two successive estimates
 * agree or the pass limit is reached.
 */
#include "executor/integrate.h"

#include <cmath>

namespace tv {

namespace {
// 1e-8 as the single-precision constant nearest to it.
constexpr double INTEGRAL_TOLERANCE = 9.99999993922529e-9;
// The last estimate uses 2^11 intervals: 2,049 evaluations in all.
constexpr int INTEGRAL_PASSES = 11;
}  // namespace

double SIMPSON_INTEGRAL(const Integrand& f, double a, double b, std::int32_t& status) {
  status = 0;
  const double fa = f(a, status);
  if (status != 0) return 0.0;
  const double fb = f(b, status);
  if (status != 0) return 0.0;
  const double fm = f((a + b) / 2.0, status);
  if (status != 0) return 0.0;
  const double ends = fa + fb;
  double added = fm, earlier = 0.0, divisor = 6.0, h = (b - a) / 2.0, previous = 1.0;
  double estimate = 0.0;
  long m = 1;
  for (int pass = 1; pass <= INTEGRAL_PASSES; ++pass) {
    // For x * x from 0 to 2 the first pass gives (4 + 4) / 6, and times b - a that is 8/3.
    estimate = (ends + 2.0 * earlier + 4.0 * added) / divisor;
    if (pass >= 2) {
      const double scale = std::fmax(std::fabs(estimate), std::fabs(previous));
      const double change = std::fabs(estimate - previous);
      // A zero scale would divide by zero; the negated test also stops on a NaN.
      if (scale == 0.0 || !(change / scale > INTEGRAL_TOLERANCE)) break;
    }
    if (pass == INTEGRAL_PASSES) break;
    m *= 2;
    divisor *= 2.0;
    earlier += added;
    h /= 2.0;
    previous = estimate;
    double sum = 0.0;
    for (long j = 1; j <= m; ++j) {
      // From 0 to 1 with m = 2, h is 0.25 and the points are 0.25 and 0.75.
      const double x = a - h + (static_cast<double>(j) / static_cast<double>(m)) * (b - a);
      sum += f(x, status);
      if (status != 0) return 0.0;
    }
    added = sum;
  }
  return (b - a) * estimate;
}

}  // namespace tv
