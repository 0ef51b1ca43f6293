// The numeric semantics of the value-computing instructions.
#include "code/functions.h"

#include <algorithm>
#include <cmath>

#include "pelka.h"

namespace pelka {
namespace {

// Turns one instruction code and its arguments into a double, or into an error code when the
// arguments lie outside the function's domain. apply_function is one switch: where a domain exists
// it is tested first, and results that could overflow pass through ok, which rejects NaN and
// anything beyond BIG. Codes without a case go on to apply_distribution once instruction_info
// knows them. The normal distribution functions and apply_function itself are also called by the
// interval code, so both agree on the values at a point.
constexpr double BIG = 1e307;  // the largest value a row may produce
const double LOG_BIG = std::log(BIG);
constexpr double LOG_FLOOR = 1e-30;  // smallest argument of a logarithm
constexpr double PI_VALUE = 3.141592653589793;

// Stores v only when it passes; on failure out keeps its old value. An infinity fails the
// magnitude test, but NaN needs its own test because comparing it with BIG is false.
int ok(double& out, double v) {
  if (std::isnan(v) || std::fabs(v) > BIG) return PXERR_NUMERIC_ERROR;
  out = v;
  return PXERR_NO_ERROR;
}

// The integer part toward zero, snapped to the next integer when x lies
// within a relative 1e-14 of it.
double integer_part(double x) {
  const double a = std::fabs(x);
  // e is the decimal exponent of x, so the tolerance follows its size: 250 gives e = 2 and tol =
  // 1.1e-12, 0.5 gives e = -1 and tol = 1.1e-15. The guard keeps zero away from log10.
  const double e = a > 2.220446049250313e-16 ? std::floor(std::log10(a)) : 0.0;
  const double tol = 1.1 * std::pow(10.0, e - 14.0);
  const double i = std::trunc(x);
  // A value held as 2.9999999999999996 truncates to 2, but its gap to 3 is 4.4e-16, under the
  // tolerance of 1.1e-14, so 3 is returned.
  if (x > 0 && (i + 1) - x < tol) return i + 1;
  if (x < 0 && x - (i - 1) < tol) return i - 1;
  return i;
}

int power(double base, double expo, double& out) {
  if (base == 0.0) {
    // Zero to the power zero is an error here, although std::pow would answer 1.
    if (expo <= 0.0) return PXERR_NUMERIC_ERROR;
    out = 0.0;
    return PXERR_NO_ERROR;
  }
  if (base < 0.0 && expo != std::floor(expo)) return PXERR_NUMERIC_ERROR;
  // Comparing logarithms catches an overflow before pow runs: 10^400 gives 400 * 2.3026 = 921,
  // above LOG_BIG of about 706.9.
  if (std::fabs(expo) > 1.0 && expo * std::log(std::fabs(base)) > LOG_BIG) return PXERR_NUMERIC_ERROR;
  return ok(out, std::pow(base, expo));
}

// Decimal rounding of x to `digits` decimal digits: mode 0 nearest, 1 up
// (away from zero), 2 down (toward zero).
double round_decimal(double x, double digits, int mode) {
  if (x == 0.0) return 0.0;
  double n = std::clamp(digits, -14.0, 14.00000001);
  // The nudge away from zero lets a digit count computed as 1.999999999 act as 2 when integer_part
  // cuts it.
  n += n >= 0 ? 1e-8 : -1e-8;
  const double k = integer_part(n);
  const double a = std::fabs(x);
  // For k >= 0 only the fraction is scaled and the whole part is added back at the end, which
  // leaves more precision to the digits being rounded. For k < 0 the whole part itself is rounded.
  const double w = k >= 0 ? a - std::floor(a) : std::floor(a);
  const double s = std::pow(10.0, k);
  double r = integer_part(s * w) / s;
  const double unit = k > 0 ? 1.0 / s : std::pow(10.0, -k);
  const double half = 5.0 * std::pow(10.0, -(k + 1));
  // 2.675 to 2 digits: w is 0.675 stored slightly low, r = 0.67 and half = 0.005. w - r falls
  // short of half by about 2e-16, so only the 1e-15 tolerance makes the tie round up to 2.68.
  if (mode == 0 && (std::fabs(w - r - half) < 1e-15 || w - r > half)) r += unit;
  if (mode == 1 && std::fabs(r - w) > 1e-15) r += unit;
  if (k >= 0) r += std::floor(a);
  return x < 0 ? -r : r;
}

// The pseudo-random number of a seed: a pure function of the seed.
double random_of_seed(double seed) {
  double x = std::fabs(seed);
  x -= std::floor(x);
  long long s = static_cast<long long>(x * 2147483648.0);
  // A whole seed has fraction 0 and starts from 1, because a zero state would stay zero through
  // both steps.
  if (s < 1 || s > 2147483646) s = 1;
  constexpr long long m = 2147483647;
  // Computes a * v mod m without forming the full product, by splitting m into a * q + r: 21309 *
  // 100778 + 5245 = 2147483647. Since r < q, both terms stay below m, and adding m once is enough
  // to repair a negative t.
  auto step = [](long long v, long long a, long long q, long long r) {
    long long t = a * (v % q) - r * (v / q);
    return t < 0 ? t + m : t;
  };
  s = step(s, 21309, 100778, 5245);
  s = step(s, 34865, 61594, 8837);
  // The factor is 2^-31 and s lies in 1 .. m - 1, so the result is strictly between 0 and 1.
  return static_cast<double>(s) * 4.656612873077393e-10;
}

}  // namespace

// The caller must supply as many arguments as the code reads. n is used just by MIN, MAX, MULTINV
// and the distributions; MIN and MAX need it to be at least 1.
int apply_function(int code, const double* a, int n, double& out) {
  switch (code) {
    case PX_INS_PLUS: return ok(out, a[0] + a[1]);
    case PX_INS_MINUS: return ok(out, a[0] - a[1]);
    case PX_INS_MULTIPLY: return ok(out, a[0] * a[1]);
    case PX_INS_DIVIDE:
      // Finds an overflowing quotient before dividing; |a[1]| < 1 keeps the product with BIG in
      // range. 1e300 / 1e-10 fails because 1e300 > 1e297.
      if (a[1] == 0.0 || (std::fabs(a[1]) < 1.0 && std::fabs(a[0]) > std::fabs(a[1]) * BIG)) return PXERR_NUMERIC_ERROR;
      return ok(out, a[0] / a[1]);
    case PX_INS_POWER: return power(a[0], a[1], out);
    case PX_INS_EQUAL: out = a[0] == a[1]; return 0;
    case PX_INS_NOTEQUAL: out = a[0] != a[1]; return 0;
    case PX_INS_LTOREQ: out = a[0] <= a[1]; return 0;
    case PX_INS_GTOREQ: out = a[0] >= a[1]; return 0;
    case PX_INS_LTHAN: out = a[0] < a[1]; return 0;
    case PX_INS_GTHAN: out = a[0] > a[1]; return 0;
    case PX_INS_AND: out = a[0] != 0.0 && a[1] != 0.0; return 0;
    case PX_INS_OR: out = a[0] != 0.0 || a[1] != 0.0; return 0;
    case PX_INS_NOT: out = a[0] == 0.0; return 0;
    case PX_INS_PERCENT: return ok(out, a[0] / 100.0);
    case PX_INS_POSATE: return ok(out, a[0]);
    case PX_INS_NEGATE: return ok(out, -a[0]);
    case PX_INS_ABS: return ok(out, std::fabs(a[0]));
    case PX_INS_SQRT: return a[0] < 0 ? PXERR_NUMERIC_ERROR : ok(out, std::sqrt(a[0]));
    case PX_INS_LOG10: return a[0] < LOG_FLOOR ? PXERR_NUMERIC_ERROR : ok(out, std::log10(a[0]));
    case PX_INS_LN: return a[0] < LOG_FLOOR ? PXERR_NUMERIC_ERROR : ok(out, std::log(a[0]));
    case PX_INS_PI: out = PI_VALUE; return 0;
    case PX_INS_SIN: return ok(out, std::sin(a[0]));
    case PX_INS_COS: return ok(out, std::cos(a[0]));
    case PX_INS_TAN: return ok(out, std::tan(a[0]));
    case PX_INS_ATAN2:
      if (a[0] == 0.0 && a[1] == 0.0) return PXERR_NUMERIC_ERROR;
      return ok(out, std::atan2(a[0], a[1]));
    case PX_INS_ATAN: return ok(out, std::atan(a[0]));
    case PX_INS_ASIN: return std::fabs(a[0]) > 1 ? PXERR_NUMERIC_ERROR : ok(out, std::asin(a[0]));
    case PX_INS_ACOS: return std::fabs(a[0]) > 1 ? PXERR_NUMERIC_ERROR : ok(out, std::acos(a[0]));
    case PX_INS_EXP:
      if (a[0] >= LOG_BIG) return PXERR_NUMERIC_ERROR;
      out = a[0] <= -LOG_BIG ? 0.0 : std::exp(a[0]);
      return 0;
    case PX_INS_MOD: return a[1] == 0.0 ? PXERR_NUMERIC_ERROR : ok(out, std::fmod(a[0], a[1]));
    case PX_INS_E: out = std::exp(1.0); return 0;
    case PX_INS_TRUE: out = 1.0; return 0;
    case PX_INS_IF: out = a[0] != 0.0 ? a[1] : a[2]; return 0;
    case PX_INS_PSN: out = normal_cdf(a[0]); return 0;
    // normal_cdf(-x) replaces 1 - normal_cdf(x), which would round to 0 near x = 9.
    case PX_INS_PSL: return ok(out, normal_density(a[0]) - a[0] * normal_cdf(-a[0]));  // the tail kept whole
    case PX_INS_LGM: return a[0] <= 8e-8 ? PXERR_NUMERIC_ERROR : ok(out, std::lgamma(a[0]));
    case PX_INS_SIGN: out = a[0] > 0 ? 1.0 : (a[0] < 0 ? -1.0 : 0.0); return 0;
    case PX_INS_FLOOR: return ok(out, integer_part(a[0]));
    case PX_INS_INT: return ok(out, integer_part(a[0]));  // the same integer part as FLOOR
    case PX_INS_TRUNC: return ok(out, std::trunc(a[0]));
    case PX_INS_FPA:
      if (a[0] < 0 || a[1] < 0) return PXERR_NUMERIC_ERROR;
      // A rate of 0 would divide by zero, so the limit a[1] is returned. Rate 0.1 over 2 periods
      // gives (1 - 1/1.21) / 0.1 = 1.7355.
      return a[0] == 0.0 ? ok(out, a[1]) : ok(out, (1 - std::pow(1 + a[0], -a[1])) / a[0]);
    case PX_INS_FPL:
      if (a[0] < 0 || a[1] < 0) return PXERR_NUMERIC_ERROR;
      return ok(out, std::pow(1 + a[0], -a[1]));
    case PX_INS_WRAP: {
      if (std::fabs(a[1]) < LOG_FLOOR) return PXERR_NUMERIC_ERROR;
      // For a positive a[1] this maps onto the range from 1 up to a[1] for whole numbers: with
      // a[1] = 5, 6 becomes 1, and 0 gives fmod(-1, 5) + 1 = 0, which the next line lifts to 5.
      double v = std::fmod(a[0] - 1, a[1]) + 1;
      if (v < 1) v += a[1];
      return ok(out, v);
    }
    case PX_INS_RAND: out = random_of_seed(a[0]); return 0;
    case PX_INS_MIN: out = *std::min_element(a, a + n); return 0;
    case PX_INS_MAX: out = *std::max_element(a, a + n); return 0;
    case PX_INS_MULTINV: {
      // The first k whose cumulative probability a[1] + ... + a[k] reaches a[0].
      double cumulative = 0.0;
      for (int k = 1; k < n; ++k) {
        cumulative += a[k];
        if (cumulative >= a[0]) {
          out = k;
          return 0;
        }
      }
      // Reached when the probabilities add up to less than a[0]; the last index is the answer.
      out = n - 1;
      return 0;
    }
    case PX_INS_NORMSDENS: out = normal_density(a[0]); return 0;
    case PX_INS_NORMSINV: return a[0] < 0 || a[0] > 1 ? PXERR_NUMERIC_ERROR : ok(out, normal_inverse(a[0]));
    case PX_INS_NORMINV:
      if (a[0] < 0 || a[0] > 1 || a[2] < 0) return PXERR_NUMERIC_ERROR;
      return ok(out, a[1] + a[2] * normal_inverse(a[0]));
    case PX_INS_EXPOINV:
      if (a[0] < 0 || a[0] > 1 || a[1] < 0) return PXERR_NUMERIC_ERROR;
      // The floor of 1e-11 keeps the logarithm finite at a[0] = 1, where the result is about 25.33
      // * a[1].
      return ok(out, -std::log(std::max(1.0 - a[0], 1e-11)) * a[1]);
    case PX_INS_UNIFINV:
      if (a[0] < 0 || a[0] > 1 || a[2] < a[1]) return PXERR_NUMERIC_ERROR;
      return ok(out, a[1] + (a[2] - a[1]) * a[0]);
    case PX_INS_TRIAINV: {
      const double p = a[0], low = a[1], mode = a[2], high = a[3];
      if (p < 0 || p > 1 || mode < low || mode > high) return PXERR_NUMERIC_ERROR;
      // Without this test a triangle of zero width would divide by zero below.
      if (high == low) return ok(out, high);
      // The rising side holds the share (mode - low) / (high - low). For 0, 2, 10 that is 0.2: p =
      // 0.2 gives sqrt(10 * 2 * 0.2) = 2, the mode, and a larger p is measured back from high.
      if (p <= (mode - low) / (high - low)) return ok(out, low + std::sqrt((high - low) * (mode - low) * p));
      return ok(out, high - std::sqrt((high - mode) * (high - low) * (1 - p)));
    }
    case PX_INS_SQR: return ok(out, a[0] * a[0]);
    case PX_INS_SINH: return ok(out, std::sinh(a[0]));
    case PX_INS_COSH: return ok(out, std::cosh(a[0]));
    case PX_INS_TANH: return ok(out, std::tanh(a[0]));
    case PX_INS_ASINH: return ok(out, std::asinh(a[0]));
    case PX_INS_ACOSH: return a[0] < 1 ? PXERR_NUMERIC_ERROR : ok(out, std::acosh(a[0]));
    case PX_INS_ATANH: return std::fabs(a[0]) >= 1 ? PXERR_NUMERIC_ERROR : ok(out, std::atanh(a[0]));
    case PX_INS_LOGB:
      if (a[0] <= 0 || a[1] <= 0 || a[1] == 1.0) return PXERR_NUMERIC_ERROR;
      return ok(out, std::log(a[0]) / std::log(a[1]));
    case PX_INS_PNORMPDF:
      if (a[1] <= 0) return PXERR_NUMERIC_ERROR;
      return ok(out, normal_density((a[2] - a[0]) / a[1]) / a[1]);
    case PX_INS_PNORMCDF:
      if (a[1] <= 0) return PXERR_NUMERIC_ERROR;
      return ok(out, normal_cdf((a[2] - a[0]) / a[1]));
    case PX_INS_EP_RADIANS: return ok(out, a[0] * PI_VALUE / 180.0);
    case PX_INS_EP_DEGREES: return ok(out, a[0] * 180.0 / PI_VALUE);
    case PX_INS_EP_ROUND: return ok(out, round_decimal(a[0], a[1], 0));
    case PX_INS_EP_ROUNDUP: return ok(out, round_decimal(a[0], a[1], 1));
    case PX_INS_EP_ROUNDDOWN: return ok(out, round_decimal(a[0], a[1], 2));
    case PX_INS_EP_ERF: return ok(out, std::erf(a[0]));
    default: break;
  }
  const InstructionInfo* info = instruction_info(code);
  if (info == nullptr || info->stack_args == PX_INS_UNDEFINED) return PXERR_INVALID_INSTRUCTION;
  return apply_distribution(code, a, n, out);
}

// erfc keeps the small values of the lower tail, which 1 + erf would lose to cancellation.
double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

double normal_density(double x) { return 0.3989422804014327 * std::exp(-0.5 * x * x); }

double normal_inverse(double p) {
  if (p <= 0.0) return -8.0;
  if (p >= 1.0) return 8.0;
  // A rational first guess (the tails by the log form), then Newton steps on
  // the complementary error function.
  const double q = std::min(p, 1 - p);
  const double y = std::sqrt(-2.0 * std::log(q));
  double z = y - (2.515517 + y * (0.802853 + y * 0.010328)) / (1 + y * (1.432788 + y * (0.189269 + y * 0.001308)));
  // The guess is made for the upper tail, so the lower half takes its mirror image.
  if (p < 0.5) z = -z;
  for (int i = 0; i < 3; ++i) {
    const double d = normal_density(z);
    // Far out the density underflows and the Newton step would divide by almost nothing; the
    // current z is kept.
    if (d < 1e-300) break;
    z -= (normal_cdf(z) - p) / d;
  }
  return z;
}

}  // namespace pelka
