// Interval arithmetic over the instruction code, for the global solver:
// the range of each instruction over a box of its arguments (forward), the
// narrowing of the arguments by the range a result must lie in (backward),
// and the convexity of the one-argument functions on an interval.
#pragma once

#include <algorithm>
#include <cmath>

namespace pelka {

inline constexpr double IV_INF = 1e300;

struct Interval {
  double lo = -IV_INF;
  double hi = IV_INF;
  bool empty() const { return !(lo <= hi); }
  bool bounded() const { return lo > -IV_INF && hi < IV_INF; }
  double width() const { return hi - lo; }
  double mid() const {
    if (bounded()) return 0.5 * (lo + hi);
    if (lo > -IV_INF) return lo + std::max(1.0, std::fabs(lo));
    if (hi < IV_INF) return hi - std::max(1.0, std::fabs(hi));
    return 0.0;
  }
  bool contains(double v) const { return lo <= v && v <= hi; }
};

inline Interval point(double v) { return {v, v}; }
inline Interval meet(const Interval& a, const Interval& b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// The range of `op` over the argument boxes: 0, or PXERR_UNSUPPORTED_FUNCTION
// for an instruction without an interval form here. An argument box
// entirely outside the function's domain gives an empty result.
int interval_apply(int op, const Interval* a, int n, Interval& out);

// Narrows the arguments so that op(a) can lie in `out`; false when no
// argument value can (the box holds no point of the row). Instructions
// without a backward rule leave the arguments as they are.
bool interval_backward(int op, Interval* a, int n, const Interval& out);

// The shape of a one-argument function on an interval of its argument.
enum class Shape { none, convex, concave, linear };

// `op` applied to one variable argument; `param` is the constant second
// argument of POWER and LOGB and the constant numerator of a reciprocal.
Shape shape_of(int op, const Interval& x, double param);

}  // namespace pelka
