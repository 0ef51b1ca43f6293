// The normal distribution, log gamma, the inverse distributions and decimal
// rounding.
#include <cmath>

#include "executor/kernels.h"

namespace tv {

namespace {
// Larger arguments are treated as 8, so results stop changing there: NORMAL_CDF(-10) equals
// NORMAL_CDF(-8), about 6.2e-16.
constexpr double NORMAL_CLAMP = 8.0;
// Below -TAIL_DIRECT the lower tail is the complementary error function; from
// -TAIL_BLEND on it is blended in linearly, so that the function stays
// continuous. Above -TAIL_BLEND the approximation keeps its digits.
constexpr double TAIL_BLEND = 6.0;
constexpr double TAIL_DIRECT = 7.0;
constexpr double SQRT_HALF = 0.70710678118654752440;
constexpr double LGAMMA_MAX_ARG = 1e31;
constexpr double LGAMMA_MIN_ARG = 8e-8;
constexpr double LGAMMA_AT_MIN = 16.635549545288086;
constexpr double HALF_LN_2PI = 0.918938533204673;
constexpr double NORMS_INV_TINY = 1e-18;
constexpr double EXPO_INV_TINY_Q = 1e-11;
constexpr double INT_PART_EPS = 2.220446049250313e-16;
constexpr double ROUND_DIGITS_MAX = 14.0;
constexpr double ROUND_EQUAL = 1e-15;
constexpr double ROUND_NUDGE = 1e-8;
}  // namespace

// A polynomial in k gives the upper tail q at |x|, and symmetry gives the other side. Negative x
// beyond the blend limit switches to erfc.
double NORMAL_CDF(double x) {
  const double t = std::fmin(std::fabs(x), NORMAL_CLAMP);
  const double k = 1.0 / (1.0 + 0.2316419 * t);
  const double q = INV_SQRT_2PI * std::exp(-t * t / 2.0) * k *
                   (0.31938153 + k * (-0.356563782 + k * (1.781477937 + k * (-1.821255978 + k * 1.330274429))));
  // Near zero the approximated q may slightly exceed one half; the floor keeps both sides from
  // crossing there.
  const double p = std::fmax(1.0 - q, 0.5);
  if (x >= 0.0) return p;
  // 1 - p is q again, but rounded through 1 - q: far out it loses every digit.
  const double lower = 1.0 - p;
  if (t <= TAIL_BLEND) return lower;
  const double direct = 0.5 * std::erfc(t * SQRT_HALF);
  if (t >= TAIL_DIRECT) return direct;
  // The weight is 0 at t = 6 and 1 at t = 7; at t = 6.5 the two forms are averaged.
  const double w = (t - TAIL_BLEND) / (TAIL_DIRECT - TAIL_BLEND);
  return (1.0 - w) * lower + w * direct;
}

// For positive x the tail comes from the negative side, which keeps its small digits; 1 -
// NORMAL_CDF(x) would round them away.
double NORMAL_TAIL(double x) { return x > 0.0 ? NORMAL_CDF(-x) : 1.0 - NORMAL_CDF(x); }

void NORMAL_CDF(double x, double& p, double& x_copy) {
  p = NORMAL_CDF(x);
  x_copy = x;
}

// Uses Stirling's series, which needs a large argument. Error is 0 in the normal range; at or
// below the lower limit it is at least 1 and grows as x falls.
void LOG_GAMMA(double x, double& result, double& error) {
  if (x > LGAMMA_MAX_ARG) x = LGAMMA_MAX_ARG;
  if (x <= LGAMMA_MIN_ARG) {
    result = LGAMMA_AT_MIN;
    error = 1.00000008 - x;
    return;
  }
  error = 0.0;
  double product = 1.0;
  bool shifted = false;
  if (x < 7.0) {
    shifted = true;
    // Raises x to 7 or more by Gamma(x + 1) = x Gamma(x) and collects the factors. For x = 5 the
    // product is 5 * 6 = 30, and ln 720 - ln 30 gives ln 24.
    while (x < 7.0) {
      product *= x;
      x += 1.0;
    }
  }
  const double h = 1.0 / (x * x);
  result = (x - 0.5) * std::log(x) - x + HALF_LN_2PI +
           (0.083333333333333 + h * (-0.002777777777778 + h * (0.000793650793651 - h * 0.000595238095238))) / x;
  if (shifted) result -= std::log(product);
}

// Odeh and Evans rational approximation.
double NORMS_INV(double p) {
  const double q = std::fmin(p, 1.0 - p);
  double z;
  if (q <= NORMS_INV_TINY) {
    z = NORMAL_CLAMP;
  } else {
    const double y = std::sqrt(-std::log(q * q));
    z = y +
        (-0.322232431088 + y * (-1.0 + y * (-0.342242088547 + y * (-0.0204231210245 - y * 4.53642210148e-05)))) /
            (0.099348462606 + y * (0.588581570495 + y * (0.531103462366 + y * (0.10353775285 + y * 0.0038560700634))));
  }
  return p < 0.5 ? -z : z;
}

namespace {

double density_at(double z) { return INV_SQRT_2PI * std::exp(-z * z / 2.0); }

// How far p lies outside 0..1, as a negative number: 1.2 and -0.2 both give about -0.2, and a
// valid p gives 0.
double probability_measure(double p) {
  double m = 0.0;
  if (p < 0.0) m += p;
  if (p > 1.0) m += 1.0 - p;
  return m;
}

}  // namespace

// Arguments are p, mean and deviation, with their derivatives in da in the same order. Only mode 2
// reads da. Invalid arguments return a negative measure of the violation in result.
std::int32_t NORM_INV(int mode, const double* a, const double* da, double& result, double& dresult) {
  const double p = a[0], mu = a[1], sigma = a[2];
  if (p < 0.0 || p > 1.0 || sigma < 0.0) {
    result = probability_measure(p) + (sigma < 0.0 ? sigma : 0.0);
    dresult = 0.0;
    return INVALID_ARGUMENT;
  }
  const double z = NORMS_INV(p);
  result = mu + sigma * z;
  dresult = 0.0;
  if (mode == 2) {
    const double phi = density_at(z);
    // The slope of the inverse is one over the density at z.
    const double dz = phi > 0.0 ? da[0] / phi : 0.0;
    dresult = da[1] + da[2] * z + sigma * dz;
  }
  return KERNEL_OK;
}

std::int32_t TRIA_INV(int mode, const double* a, const double* da, double& result, double& dresult) {
  const double p = a[0], low = a[1], peak = a[2], high = a[3];
  dresult = 0.0;
  if (peak < low || peak > high || p < 0.0 || p > 1.0) {
    double m = probability_measure(p);
    if (peak < low) m += low - peak;
    if (peak > high) m += high - peak;
    result = m;
    return INVALID_ARGUMENT;
  }
  // All three points coincide here; leaving early avoids dividing by a zero width.
  if (high == low) {
    result = high;
    if (mode == 2) dresult = da[3];
    return KERNEL_OK;
  }
  const double w = high - low;
  // The peak splits the probability at (peak - low) / w. With 0, 2, 10 the split is 0.2: p = 0.05
  // gives 0 + sqrt(10 * 2 * 0.05) = 1, and p = 0.8 gives 10 - sqrt(8 * 10 * 0.2) = 6.
  if (p <= (peak - low) / w) {
    const double r = std::sqrt(w * (peak - low) * p);
    result = low + r;
    if (mode == 2) {
      // d/d of (w (peak - low) p) = dw (peak-low) p + w (dpeak - dlow) p + w (peak-low) dp
      const double dw = da[3] - da[1];
      const double inner = dw * (peak - low) * p + w * (da[2] - da[1]) * p + w * (peak - low) * da[0];
      // The root has no finite slope at zero, so that term is dropped when r is 0.
      dresult = da[1] + (r > 0.0 ? inner / (2.0 * r) : 0.0);
    }
  } else {
    const double r = std::sqrt((high - peak) * w * (1.0 - p));
    result = high - r;
    if (mode == 2) {
      const double dw = da[3] - da[1];
      const double inner = (da[3] - da[2]) * w * (1.0 - p) + (high - peak) * dw * (1.0 - p) - (high - peak) * w * da[0];
      dresult = da[3] - (r > 0.0 ? inner / (2.0 * r) : 0.0);
    }
  }
  return KERNEL_OK;
}

std::int32_t EXPO_INV(int mode, const double* a, const double* da, double& result, double& dresult) {
  const double p = a[0], mean = a[1];
  dresult = 0.0;
  if (mean < 0.0 || p < 0.0 || p > 1.0) {
    result = probability_measure(p) + (mean < 0.0 ? mean : 0.0);
    return INVALID_ARGUMENT;
  }
  double q = 1.0 - p;
  // At p = 1 the logarithm would be infinite; this value caps the result at about 25.3 times the
  // mean and keeps the derivative's division finite.
  if (q == 0.0) q = EXPO_INV_TINY_Q;
  result = -std::log(q) * mean;
  if (mode == 2) dresult = -std::log(q) * da[1] + mean * da[0] / q;
  return KERNEL_OK;
}

std::int32_t UNIFINV(int mode, const double* a, const double* da, double& result, double& dresult) {
  const double p = a[0], low = a[1], high = a[2];
  dresult = 0.0;
  if (high < low || p < 0.0 || p > 1.0) {
    result = probability_measure(p) + (high < low ? high - low : 0.0);
    return INVALID_ARGUMENT;
  }
  result = low + (high - low) * p;
  if (mode == 2) dresult = da[1] + (da[2] - da[1]) * p + (high - low) * da[0];
  return KERNEL_OK;
}

// The plain overloads run mode 1, which never touches the null derivative array, and discard d.
std::int32_t NORM_INV(double p, double mu, double sigma, double& result) {
  const double a[3] = {p, mu, sigma};
  double d;
  return NORM_INV(1, a, nullptr, result, d);
}
std::int32_t TRIA_INV(double p, double low, double mode, double high, double& result) {
  const double a[4] = {p, low, mode, high};
  double d;
  return TRIA_INV(1, a, nullptr, result, d);
}
std::int32_t EXPO_INV(double p, double mean, double& result) {
  const double a[2] = {p, mean};
  double d;
  return EXPO_INV(1, a, nullptr, result, d);
}
std::int32_t UNIFINV(double p, double low, double high, double& result) {
  const double a[3] = {p, low, high};
  double d;
  return UNIFINV(1, a, nullptr, result, d);
}

// The three output pointers may be null. The density is held at its value for 8 beyond that
// distance, while the loss uses x itself.
double NORMS_DENS(double x, double* cdf, double* density, double* loss) {
  const double t = std::fmin(std::fabs(x), NORMAL_CLAMP);
  const double phi = density_at(t);
  const double big_phi = NORMAL_CDF(x);
  if (cdf) *cdf = big_phi;
  if (density) *density = phi;
  // Expected excess of a standard normal over x. At x = 10 the clamped density is smaller than the
  // product, so the difference would turn negative without the floor.
  if (loss) *loss = std::fmax(phi - x * NORMAL_TAIL(x), 0.0);
  return phi;
}

// Truncates toward zero, except that a value just short of the next whole number is taken as that
// number. The derivative is reported as 1, although the function is a step.
double INT_PART(double x, double* derivative) {
  if (derivative) *derivative = 1.0;
  const double ax = std::fabs(x);
  const double e = ax > INT_PART_EPS ? std::floor(std::log10(ax)) : 0.0;
  // The tolerance follows the size of x, about 14 digits down. 0.29 * 100 is stored slightly below
  // 29; its tolerance is 1.1e-13, so it yields 29, not 28.
  const double tol = 1.1 * std::pow(10.0, e - 14.0);
  const double i = std::trunc(x);
  if (x > 0.0 && (i + 1.0) - x < tol) return i + 1.0;
  if (x < 0.0 && x - (i - 1.0) < tol) return i - 1.0;
  return i;
}

namespace {

enum class RoundKind { Near, Up, Down };

// Works on the absolute value and restores the sign last, so Up moves away from zero and Down
// toward it. Negative n rounds to tens, hundreds and so on.
double round_decimal(double x, double n, RoundKind kind) {
  if (x == 0.0) return 0.0;
  if (n > ROUND_DIGITS_MAX) n = ROUND_DIGITS_MAX + ROUND_NUDGE;
  if (n < -ROUND_DIGITS_MAX) n = -ROUND_DIGITS_MAX;
  // Lets a computed digit count such as 1.999999995 count as 2 before the fraction is cut off.
  n += n >= 0.0 ? ROUND_NUDGE : -ROUND_NUDGE;
  const double k = INT_PART(n);
  const double a = std::fabs(x);
  const double whole = std::floor(a);
  // For k >= 0 only the fraction is scaled, so a large whole part costs it no digits; it is added
  // back at the end.
  const double w = k >= 0.0 ? a - whole : whole;
  const double s = std::pow(10.0, k);
  double r = INT_PART(s * w) / s;
  const double u = std::pow(10.0, -(k + 1.0));
  bool raise = false;
  if (kind == RoundKind::Near) {
    // A tie within 1e-15 counts as a half and goes up. For 2.345 and n = 2, w is 0.345, r is 0.34
    // and the rest 0.005 equals 5u, so the result is 2.35.
    raise = std::fabs(w - r - 5.0 * u) < ROUND_EQUAL || w - r > 5.0 * u;
  } else if (kind == RoundKind::Up) {
    raise = std::fabs(r - w) > ROUND_EQUAL;
  }
  // Adds one unit of the last kept place. For 1250 and n = -2, r is 1200 and the unit 100, giving
  // 1300.
  if (raise) r = k > 0.0 ? (s * r + 1.0) / s : r + std::pow(10.0, -k);
  if (k >= 0.0) r += whole;
  return x < 0.0 ? -r : r;
}

}  // namespace

double ROUND_NEAR(double x, double n) { return round_decimal(x, n, RoundKind::Near); }
double ROUND_UP(double x, double n) { return round_decimal(x, n, RoundKind::Up); }
double ROUND_DOWN(double x, double n) { return round_decimal(x, n, RoundKind::Down); }

}  // namespace tv
