// Interval arithmetic over the instruction code (see interval.h).
#include "code/interval.h"

#include <limits>

#include "code/functions.h"
#include "pelka.h"

namespace pelka {
namespace {

// Bounds the values an instruction can take when its arguments range over intervals, and runs the
// same relation backwards. interval_apply goes from argument intervals to a result interval;
// interval_backward takes a result interval and shrinks the arguments in place, answering false
// when it finds that none can fit; shape_of tells whether an operation is convex or concave over
// an interval. The helpers evaluate monotone functions at the two ends through increasing or
// decreasing and pass the results to widen. Arithmetic runs on real infinities, which are turned
// back into the IV_INF bounds afterwards.
constexpr double PI = 3.141592653589793;
constexpr double LOG_FLOOR = 1e-30;  // the evaluator's smallest logarithm argument
const double INF = std::numeric_limits<double>::infinity();

// Endpoints as real infinities for the library functions, and back.
double real(double v) { return v >= IV_INF ? INF : (v <= -IV_INF ? -INF : v); }
double sat(double v) {
  if (std::isnan(v)) return v;
  return v >= IV_INF ? IV_INF : (v <= -IV_INF ? -IV_INF : v);
}
// A slightly wider interval, against the rounding of the endpoints.
Interval widen(double lo, double hi) {
  // The margin is relative plus absolute, so an end at 0 moves by 1e-12 and an end at 999 by 1e-9.
  // An infinite end stays where it is. A lower bound of 0 can therefore come out slightly
  // negative.
  const double e = 1e-12;
  lo = sat(lo);
  hi = sat(hi);
  return {lo > -IV_INF ? lo - e * (1 + std::fabs(lo)) : lo, hi < IV_INF ? hi + e * (1 + std::fabs(hi)) : hi};
}
// Reversed ends mark the interval that holds no value.
Interval empty_interval() { return {1.0, -1.0}; }

// Right only if f never falls anywhere on a, since just the two ends are evaluated. f must also
// accept infinite arguments.
template <class F>
Interval increasing(const Interval& a, F f) {
  return widen(f(real(a.lo)), f(real(a.hi)));
}
// The ends trade places, because the largest argument gives the smallest value.
template <class F>
Interval decreasing(const Interval& a, F f) {
  return widen(f(real(a.hi)), f(real(a.lo)));
}

// In floating point 0 times infinity is NaN, which would spoil the minimum and maximum in mul; as
// a bound the product is 0.
double mul_end(double x, double y) {
  if (x == 0.0 || y == 0.0) return 0.0;
  return x * y;
}

Interval add(const Interval& a, const Interval& b) { return widen(real(a.lo) + real(b.lo), real(a.hi) + real(b.hi)); }
// Flipping signs is exact, so no widening is needed: [2, 5] becomes [-5, -2].
Interval negate(const Interval& a) { return {-a.hi, -a.lo}; }
// The operands count as independent: x - x over [0, 1] gives about [-1, 1], not 0.
Interval sub(const Interval& a, const Interval& b) { return add(a, negate(b)); }
Interval scale(const Interval& a, double s) {
  return s >= 0 ? widen(mul_end(real(a.lo), s), mul_end(real(a.hi), s))
                : widen(mul_end(real(a.hi), s), mul_end(real(a.lo), s));
}

// A product takes its extremes at the corners: [-2, 3] * [4, 5] has corners -8, -10, 12 and 15, so
// the result is about [-10, 15].
Interval mul(const Interval& a, const Interval& b) {
  const double p[4] = {mul_end(real(a.lo), real(b.lo)), mul_end(real(a.lo), real(b.hi)),
                       mul_end(real(a.hi), real(b.lo)), mul_end(real(a.hi), real(b.hi))};
  return widen(*std::min_element(p, p + 4), *std::max_element(p, p + 4));
}

Interval reciprocal(const Interval& b) {
  if (b.lo == 0.0 && b.hi == 0.0) return empty_interval();
  // With 0 strictly inside, 1/b runs to infinity on both sides, so the default interval is
  // returned. With 0 at one end a half-line remains: [0, 4] gives 0.25 and up.
  if (b.lo < 0.0 && b.hi > 0.0) return {};
  if (b.lo == 0.0) return widen(1.0 / real(b.hi), INF);
  if (b.hi == 0.0) return widen(-INF, 1.0 / real(b.lo));
  return widen(1.0 / real(b.hi), 1.0 / real(b.lo));
}

Interval divide(const Interval& a, const Interval& b) {
  const Interval r = reciprocal(b);
  return r.empty() ? r : mul(a, r);
}

// The size limit lets callers cast p to long long without overflow.
bool whole(double p) { return std::fabs(p) < 1e15 && p == std::floor(p); }

Interval power_const(Interval a, double p) {
  if (p == 0.0) return point(1.0);
  if (p == 1.0) return a;
  if (whole(p)) {
    const long long k = static_cast<long long>(p);
    const bool even = k % 2 == 0;
    if (k < 0) {
      // A negative whole power is the reciprocal of the positive one; the recursion is one level
      // deep because -k is positive.
      const Interval base = power_const(a, static_cast<double>(-k));
      return reciprocal(base);
    }
    auto f = [p](double v) { return std::pow(v, p); };
    if (!even) return increasing(a, f);
    if (a.lo >= 0) return increasing(a, f);
    if (a.hi <= 0) return decreasing(a, f);
    // An even power turns at 0, so with 0 inside the lower bound is 0 and the farther end gives
    // the upper: [-3, 2] squared has its top at 9.
    return widen(0.0, std::max(f(real(a.lo)), f(real(a.hi))));
  }
  // A fractional power has no real value for a negative base, so that part of a is cut off first.
  // If nothing is left, the empty interval is the result.
  a = meet(a, {p > 0 ? 0.0 : LOG_FLOOR, IV_INF});
  if (a.empty()) return a;
  auto f = [p](double v) { return std::pow(v, p); };
  return p > 0 ? increasing(a, f) : decreasing(a, f);
}

Interval sine(const Interval& a, double shift) {
  // sin(x + shift): the extremes inside the interval or at its ends.
  if (!a.bounded() || a.width() >= 2 * PI) return {-1.0, 1.0};
  const double lo = a.lo + shift, hi = a.hi + shift;
  double vlo = std::min(std::sin(lo), std::sin(hi)), vhi = std::max(std::sin(lo), std::sin(hi));
  // k_max picks the first crest at or after lo, and the next line asks whether it comes before hi.
  // For [1, 2] and shift 0, k_max = 0 puts the crest at 1.5708, inside, so the upper bound is 1
  // although the ends reach only 0.841 and 0.909.
  const double k_max = std::ceil((lo - PI / 2) / (2 * PI));
  if (PI / 2 + 2 * PI * k_max <= hi) vhi = 1.0;
  const double k_min = std::ceil((lo + PI / 2) / (2 * PI));
  if (-PI / 2 + 2 * PI * k_min <= hi) vlo = -1.0;
  return widen(vlo, vhi);
}

// The value of a step function at an end (infinite ends stay infinite).
Interval steps(int op, const Interval& a) {
  // Going through apply_function applies the evaluator's own snapping to whole numbers. Two ends
  // are enough because these step functions never fall.
  auto at = [op](double v) {
    if (v <= -IV_INF || v >= IV_INF) return v;
    double out = 0.0;
    apply_function(op, &v, 1, out);
    return out;
  };
  return {at(a.lo), at(a.hi)};
}

}  // namespace

// Returns 0 with the bounds in out, or PXERR_UNSUPPORTED_FUNCTION for an operation it cannot
// bound. An empty argument makes the result empty, and so does an argument wholly outside the
// domain of functions such as SQRT or LN; neither is an error.
int interval_apply(int op, const Interval* a, int n, Interval& out) {
  for (int i = 0; i < n; ++i)
    if (a[i].empty()) {
      out = empty_interval();
      return 0;
    }
  const Interval x = n > 0 ? a[0] : Interval{};
  switch (op) {
    case PX_INS_PLUS:
    case PX_INS_SUM: out = add(a[0], a[1]); return 0;
    case PX_INS_AVG: out = scale(add(a[0], a[1]), 0.5); return 0;
    case PX_INS_MINUS: out = sub(a[0], a[1]); return 0;
    case PX_INS_NEGATE: out = negate(x); return 0;
    case PX_INS_POSATE: out = x; return 0;
    case PX_INS_PERCENT: out = scale(x, 0.01); return 0;
    case PX_INS_MULTIPLY:
    case PX_INS_MULTMULT: out = mul(a[0], a[1]); return 0;
    case PX_INS_DIVIDE: out = divide(a[0], a[1]); return 0;
    case PX_INS_SQR: out = power_const(x, 2.0); return 0;
    case PX_INS_POWER:
      if (a[1].lo == a[1].hi) {
        out = power_const(a[0], a[1].lo);
        return 0;
      }
      // With a fixed positive base c the power is monotone in the exponent: it rises for c >= 1
      // and falls for c < 1.
      if (a[0].lo == a[0].hi && a[0].lo > 0) {
        const double c = a[0].lo;
        auto f = [c](double v) { return std::pow(c, v); };
        out = c >= 1 ? increasing(a[1], f) : decreasing(a[1], f);
        return 0;
      } else {
        // x ^ y = exp(y ln x) for x > 0.
        Interval base = meet(a[0], {LOG_FLOOR, IV_INF});
        if (base.empty()) {
          out = base;
          return 0;
        }
        const Interval l = increasing(base, [](double v) { return std::log(v); });
        out = increasing(mul(a[1], l), [](double v) { return std::exp(std::min(v, 709.0)); });
        return 0;
      }
    case PX_INS_SQRT: {
      // Just the part of x inside the domain counts: [-4, 9] is cut to [0, 9] and gives about [0,
      // 3].
      const Interval d = meet(x, {0.0, IV_INF});
      out = d.empty() ? d : increasing(d, [](double v) { return std::sqrt(v); });
      return 0;
    }
    case PX_INS_LN:
    case PX_INS_LOG10: {
      const Interval d = meet(x, {LOG_FLOOR, IV_INF});
      const bool ten = op == PX_INS_LOG10;
      out = d.empty() ? d : increasing(d, [ten](double v) { return ten ? std::log10(v) : std::log(v); });
      return 0;
    }
    case PX_INS_LOGB: {
      if (a[1].lo != a[1].hi || a[1].lo <= 0 || a[1].lo == 1.0) return PXERR_UNSUPPORTED_FUNCTION;
      const Interval d = meet(x, {LOG_FLOOR, IV_INF});
      if (d.empty()) {
        out = d;
        return 0;
      }
      const double lb = std::log(a[1].lo);
      // For a base below 1 the factor is negative and scale swaps the ends: base 0.5 over [1, 4]
      // gives about [-2, 0].
      out = scale(increasing(d, [](double v) { return std::log(v); }), 1.0 / lb);
      return 0;
    }
    // exp(709) is about 8.2e307, still finite yet above the 1e307 limit of the evaluator, so the
    // cap does not cut off a value that EXP can return.
    case PX_INS_EXP: out = increasing(x, [](double v) { return std::exp(std::min(v, 709.0)); }); return 0;
    case PX_INS_SIN: out = sine(x, 0.0); return 0;
    case PX_INS_COS: out = sine(x, PI / 2); return 0;
    case PX_INS_TAN: {
      if (!x.bounded() || x.width() >= PI) {
        out = {};
        return 0;
      }
      // k picks the first pole at or after x.lo. [1, 2] has the pole at 1.5708 inside, so nothing
      // is known; [2, 4] has its next pole at 4.712, and tan rises throughout.
      const double k = std::ceil((x.lo - PI / 2) / PI);
      if (PI / 2 + k * PI <= x.hi) out = {};
      else out = increasing(x, [](double v) { return std::tan(v); });
      return 0;
    }
    case PX_INS_ATAN: out = increasing(x, [](double v) { return std::atan(v); }); return 0;
    case PX_INS_ASIN:
    case PX_INS_ACOS: {
      const Interval d = meet(x, {-1.0, 1.0});
      if (d.empty()) out = d;
      else if (op == PX_INS_ASIN) out = increasing(d, [](double v) { return std::asin(v); });
      else out = decreasing(d, [](double v) { return std::acos(v); });
      return 0;
    }
    case PX_INS_SINH: out = increasing(x, [](double v) { return std::sinh(std::clamp(v, -709.0, 709.0)); }); return 0;
    case PX_INS_TANH: out = increasing(x, [](double v) { return std::tanh(v); }); return 0;
    case PX_INS_ASINH: out = increasing(x, [](double v) { return std::asinh(v); }); return 0;
    case PX_INS_COSH: {
      auto f = [](double v) { return std::cosh(std::clamp(v, -709.0, 709.0)); };
      if (x.lo >= 0) out = increasing(x, f);
      else if (x.hi <= 0) out = decreasing(x, f);
      else out = widen(1.0, std::max(f(real(x.lo)), f(real(x.hi))));
      return 0;
    }
    case PX_INS_ACOSH: {
      const Interval d = meet(x, {1.0, IV_INF});
      out = d.empty() ? d : increasing(d, [](double v) { return std::acosh(v); });
      return 0;
    }
    case PX_INS_ATANH: {
      // 1 - 1e-16 rounds to the largest double below 1, where atanh is still finite, about 18.7.
      const Interval d = meet(x, {-1.0 + 1e-16, 1.0 - 1e-16});
      out = d.empty() ? d : increasing(d, [](double v) { return std::atanh(v); });
      return 0;
    }
    case PX_INS_EP_ERF: out = increasing(x, [](double v) { return std::erf(v); }); return 0;
    case PX_INS_PSN: out = increasing(x, [](double v) { return normal_cdf(v); }); return 0;
    case PX_INS_NORMSDENS: {
      auto f = [](double v) { return std::isinf(v) ? 0.0 : normal_density(v); };
      if (x.lo >= 0) out = decreasing(x, f);
      else if (x.hi <= 0) out = increasing(x, f);
      else out = widen(std::min(f(real(x.lo)), f(real(x.hi))), normal_density(0.0));
      return 0;
    }
    case PX_INS_ABS:
      if (x.lo >= 0) out = x;
      else if (x.hi <= 0) out = negate(x);
      else out = {0.0, std::max(-x.lo, x.hi)};
      return 0;
    case PX_INS_MIN:
    case PX_INS_MAX: {
      out = a[0];
      for (int i = 1; i < n; ++i) {
        // Each end is combined on its own: MIN of [1, 5] and [2, 3] is [1, 3].
        if (op == PX_INS_MIN) out = {std::min(out.lo, a[i].lo), std::min(out.hi, a[i].hi)};
        else out = {std::max(out.lo, a[i].lo), std::max(out.hi, a[i].hi)};
      }
      return 0;
    }
    case PX_INS_LNX: {
      const Interval d = meet(x, {0.0, IV_INF});
      if (d.empty()) {
        out = d;
        return 0;
      }
      auto f = [](double v) { return v == 0.0 ? 0.0 : v * std::log(v); };
      // x ln x falls until 1/e and rises after it, and its lowest value is -1/e, so turn serves as
      // both place and depth. Over [0.1, 2] the bounds are about -0.368 and 1.386.
      const double turn = 1.0 / std::exp(1.0);
      if (d.lo >= turn) out = increasing(d, f);
      else if (d.hi <= turn) out = decreasing(d, f);
      else out = widen(-turn, std::max(f(real(d.lo)), f(real(d.hi))));
      return 0;
    }
    case PX_INS_FLOOR:
    case PX_INS_INT:
    case PX_INS_TRUNC:
    case PX_INS_SIGN: out = steps(op, x); return 0;
    default: return PXERR_UNSUPPORTED_FUNCTION;
  }
}

// Narrows the arguments to values that can still give a result in r. False means that no such
// values exist; the arguments may then be left partly narrowed or empty. True can also mean that
// nothing was learned, as for operations without a case.
bool interval_backward(int op, Interval* a, int n, const Interval& r) {
  if (r.empty()) return false;
  auto narrow = [](Interval& v, const Interval& by) {
    v = meet(v, by);
    return !v.empty();
  };
  switch (op) {
    case PX_INS_PLUS:
    case PX_INS_SUM: {
      // Both steps use the arguments as they were on entry. With [0, 10] + [3, 4] in [0, 5], the
      // first becomes [0, 2] from r - a1, and the second stays [3, 4].
      const Interval a0 = a[0], a1 = a[1];
      return narrow(a[0], sub(r, a1)) && narrow(a[1], sub(r, a0));
    }
    case PX_INS_MINUS: {
      const Interval a0 = a[0], a1 = a[1];
      return narrow(a[0], add(r, a1)) && narrow(a[1], sub(a0, r));
    }
    case PX_INS_NEGATE: return narrow(a[0], negate(r));
    case PX_INS_POSATE: return narrow(a[0], r);
    case PX_INS_PERCENT: return narrow(a[0], scale(r, 100.0));
    case PX_INS_MULTIPLY: {
      const Interval a0 = a[0], a1 = a[1];
      // A factor that may be 0 puts no limit on the other one when r holds 0 as well, so the
      // division is made only for a factor that excludes 0.
      if (!a1.contains(0.0) && !narrow(a[0], divide(r, a1))) return false;
      if (!a0.contains(0.0) && !narrow(a[1], divide(r, a0))) return false;
      return true;
    }
    case PX_INS_DIVIDE: {
      const Interval a0 = a[0], a1 = a[1];
      if (!narrow(a[0], mul(r, a1))) return false;
      // When r contains 0 the divisor can be arbitrarily large, so it is left alone.
      if (!r.contains(0.0) && !narrow(a[1], divide(a0, r))) return false;
      return true;
    }
    case PX_INS_SQR:
    case PX_INS_POWER: {
      if (op == PX_INS_POWER && (a[1].lo != a[1].hi)) return true;
      const double p = op == PX_INS_SQR ? 2.0 : a[1].lo;
      if (p == 2.0) {
        const Interval rr = meet(r, {0.0, IV_INF});
        if (rr.empty()) return false;
        const double s = std::sqrt(real(rr.hi));
        if (!narrow(a[0], widen(-s, s))) return false;
        if (rr.lo > 0) {
          // Squares of at least rr.lo leave a gap between -q and q. The factor shrinks the gap a
          // little so that rounding cannot cut off a valid end.
          const double q = std::sqrt(rr.lo) * (1 - 1e-12);
          // For r = [4, 9] and a = [-1, 10], the step above leaves [-1, 3]; -1 lies inside the gap
          // of 2, so the lower end moves up to 2. An interval reaching past both sides of the gap
          // stays as it is.
          if (a[0].lo > -q) a[0].lo = std::max(a[0].lo, q);
          else if (a[0].hi < q) a[0].hi = std::min(a[0].hi, -q);
          if (a[0].empty()) return false;
        }
        return true;
      }
      if (whole(p) && p > 0 && static_cast<long long>(p) % 2 == 1) {
        // pow returns NaN for a negative base with a fractional exponent, so the sign is taken out
        // first: for p = 3, r = [-8, 27] gives about [-2, 3].
        auto root = [p](double v) { return v < 0 ? -std::pow(-v, 1 / p) : std::pow(v, 1 / p); };
        return narrow(a[0], increasing(r, root));
      }
      if (!whole(p) && p > 0) {
        const Interval rr = meet(r, {0.0, IV_INF});
        if (rr.empty()) return false;
        return narrow(a[0], increasing(rr, [p](double v) { return std::pow(v, 1 / p); }));
      }
      // Other constant exponents, such as 0, 4 or -1, narrow nothing.
      return true;
    }
    case PX_INS_EXP: {
      const Interval rr = meet(r, {0.0, IV_INF});
      if (rr.empty() || rr.hi <= 0) return false;
      // A lower end of 0 sets no lower limit on the exponent, hence minus infinity.
      return narrow(a[0], increasing(rr, [](double v) { return v <= 0 ? -INF : std::log(v); }));
    }
    case PX_INS_LN: return narrow(a[0], increasing(r, [](double v) { return std::exp(std::min(v, 709.0)); }));
    case PX_INS_LOG10: return narrow(a[0], increasing(r, [](double v) { return std::pow(10.0, std::min(v, 307.0)); }));
    case PX_INS_SQRT: {
      const Interval rr = meet(r, {0.0, IV_INF});
      if (rr.empty()) return false;
      return narrow(a[0], increasing(rr, [](double v) { return v * v; }));
    }
    default: (void)n; return true;
  }
}

// The answer holds over the whole of x; Shape::none claims nothing. param is the constant operand:
// the exponent for POWER, the base for LOGB, the numerator for DIVIDE. An interval that merely
// touches 0 still counts as one-sided.
Shape shape_of(int op, const Interval& x, double param) {
  const bool pos = x.lo >= 0, neg = x.hi <= 0;
  switch (op) {
    case PX_INS_EXP:
    case PX_INS_SQR:
    case PX_INS_ABS:
    case PX_INS_COSH:
    case PX_INS_LNX:
    case PX_INS_PSL: return Shape::convex;
    case PX_INS_LN:
    case PX_INS_LOG10:
    case PX_INS_SQRT:
    case PX_INS_ACOSH: return Shape::concave;
    case PX_INS_SINH:
    case PX_INS_ASIN:
    // These bend the other way on each side of 0, so an interval with 0 inside has no single
    // shape.
    case PX_INS_ATANH: return pos ? Shape::convex : (neg ? Shape::concave : Shape::none);
    case PX_INS_ATAN:
    case PX_INS_TANH:
    case PX_INS_ASINH:
    case PX_INS_EP_ERF:
    case PX_INS_PSN: return pos ? Shape::concave : (neg ? Shape::convex : Shape::none);
    case PX_INS_ACOS: return pos ? Shape::concave : (neg ? Shape::convex : Shape::none);
    // Dividing by the logarithm of a base below 1 flips the sign, and with it the curvature of ln.
    case PX_INS_LOGB: return param > 1 ? Shape::concave : Shape::convex;
    case PX_INS_POWER: {
      const double p = param;
      if (p == 1.0 || p == 0.0) return Shape::linear;
      if (pos) return p > 1 || p < 0 ? Shape::convex : Shape::concave;
      if (!whole(p)) return Shape::none;
      const long long k = static_cast<long long>(p);
      if (k > 0 && k % 2 == 0) return Shape::convex;
      if (neg) {
        const double sign = k % 2 == 0 ? 1.0 : -1.0;  // (-1)^p
        // The second derivative is p (p - 1) x^(p - 2), and x^(p - 2) has the sign of (-1)^p for x
        // < 0. p = 3 gives 3 * 2 * -1 = -6, so the cube is concave there.
        return p * (p - 1) * sign >= 0 ? Shape::convex : Shape::concave;
      }
      return Shape::none;
    }
    case PX_INS_DIVIDE:  // param / x
      // The strict test keeps the pole at 0 out of the interval, which pos alone would let in.
      if (pos && x.lo > 0) return param >= 0 ? Shape::convex : Shape::concave;
      if (neg && x.hi < 0) return param >= 0 ? Shape::concave : Shape::convex;
      return Shape::none;
    default: return Shape::none;
  }
}

}  // namespace pelka
