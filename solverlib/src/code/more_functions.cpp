// The evaluations of the instructions that the generator never writes
// (their arguments are listed in pelka.h) and the symmetric stable
// distribution.
#include <algorithm>
#include <cmath>

#include "code/functions.h"
#include "pelka.h"

namespace pelka {
namespace {

constexpr double PI_VALUE = 3.141592653589793;
constexpr double STABLE_NEAR_ONE = 1e-6;  // alpha this close to 1 is the Cauchy law
constexpr int STABLE_PANELS = 400;        // Gauss-Legendre panels over (0, pi/2)

int ok(double& out, double v) {
  if (!std::isfinite(v)) return PXERR_NUMERIC_ERROR;
  out = v;
  return 0;
}

// The symmetric stable law with characteristic function exp(-|t|^alpha),
// 0 < alpha <= 2, by Zolotarev's integrals over (0, pi/2).
template <class G>
double quarter_turn(G g) {
  static const double X[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
  static const double W[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
  const double h = PI_VALUE / 2 / STABLE_PANELS;
  double sum = 0.0;
  for (int p = 0; p < STABLE_PANELS; ++p) {
    const double mid = (p + 0.5) * h;
    for (int k = 0; k < 4; ++k) sum += W[k] * (g(mid - 0.5 * h * X[k]) + g(mid + 0.5 * h * X[k]));
  }
  return sum * 0.5 * h;
}

// ln V(theta) = alpha/(alpha-1) ln(cos t / sin(alpha t)) + ln(cos((alpha-1) t) / cos t)
double log_v(double alpha, double t) {
  return alpha / (alpha - 1.0) * std::log(std::cos(t) / std::sin(alpha * t)) +
         std::log(std::cos((alpha - 1.0) * t) / std::cos(t));
}

double stable_cdf_positive(double alpha, double x) {
  const double lx = alpha / (alpha - 1.0) * std::log(x);
  const double i = quarter_turn([&](double t) { return std::exp(-std::exp(lx + log_v(alpha, t))); });
  return alpha < 1.0 ? 0.5 + i / PI_VALUE : 1.0 - i / PI_VALUE;
}

double stable_pdf_positive(double alpha, double x) {
  const double lx = alpha / (alpha - 1.0) * std::log(x);
  const double i = quarter_turn([&](double t) {
    const double e = lx + log_v(alpha, t);
    return std::exp(e - std::exp(e));
  });
  return alpha * i / (PI_VALUE * std::fabs(alpha - 1.0) * x);
}

}  // namespace

double stable_cdf(const double* p, double x) {
  const double alpha = p[0];
  if (std::fabs(alpha - 1.0) < STABLE_NEAR_ONE) return 0.5 + std::atan(x) / PI_VALUE;
  if (x == 0.0) return 0.5;
  const double v = stable_cdf_positive(alpha, std::fabs(x));
  return std::clamp(x > 0 ? v : 1.0 - v, 0.0, 1.0);
}

double stable_pdf(const double* p, double x) {
  const double alpha = p[0];
  if (std::fabs(alpha - 1.0) < STABLE_NEAR_ONE) return 1.0 / (PI_VALUE * (1.0 + x * x));
  if (x == 0.0) return std::tgamma(1.0 + 1.0 / alpha) / PI_VALUE;
  return stable_pdf_positive(alpha, std::fabs(x));
}

bool stable_valid(const double* p) { return p[0] > 0.0 && p[0] <= 2.0; }

int apply_more_function(int code, const double* a, int n, double& out) {
  (void)n;
  switch (code) {
    case PX_INS_SUM: return ok(out, a[0] + a[1]);
    case PX_INS_AVG: return ok(out, 0.5 * (a[0] + a[1]));
    case PX_INS_MULTMULT: return ok(out, a[0] * a[1]);
    case PX_INS_NPV:
      if (a[0] <= -1.0) return PXERR_NUMERIC_ERROR;
      return ok(out, a[1] / (1.0 + a[0]));
    case PX_INS_EXTAND: out = a[0] != 0.0 && a[1] != 0.0; return 0;
    case PX_INS_EXTOR: out = a[0] != 0.0 || a[1] != 0.0; return 0;
    case PX_INS_SUMPROD: return ok(out, a[0] + a[1] * a[2]);
    case PX_INS_SUMIF: return ok(out, a[0] + (a[1] != 0.0 ? a[2] : 0.0));
    case PX_INS_VLOOK: out = a[1] >= a[2] ? a[3] : a[0]; return 0;
    case PX_INS_PUSHSTR:
    case PX_INS_VPUSHSTR: out = a[0]; return 0;
    case PX_INS_LSQ: return ok(out, (a[0] - a[1]) * (a[0] - a[1]));
    case PX_INS_LNX:
    case PX_INS_LOGX: {
      if (a[0] < 0) return PXERR_NUMERIC_ERROR;
      const double v = a[0] == 0.0 ? 0.0 : a[0] * std::log(a[0]);
      return ok(out, code == PX_INS_LOGX ? v / std::log(10.0) : v);
    }
    case PX_INS_LNPSNX:
    case PX_INS_LNCPSN: {
      // ln P(x) from the complementary error function, accurate in the tails.
      const double z = code == PX_INS_LNPSNX ? a[0] : -a[0];
      const double p = 0.5 * std::erfc(-z / std::sqrt(2.0));
      if (p > 1e-300) return ok(out, std::log(p));
      // Far in the lower tail: ln P(z) ~ -z^2/2 - ln(-z) - ln(sqrt(2 pi)).
      return ok(out, -0.5 * z * z - std::log(-z) - 0.9189385332046727);
    }
    case PX_INS_XEXPNAX: return ok(out, a[0] * std::exp(-a[1] * a[0]));
    case PX_INS_XNEXPMX: {
      if (a[0] < 0 && a[1] != std::floor(a[1])) return PXERR_NUMERIC_ERROR;
      if (a[0] == 0.0) return a[1] > 0 ? ok(out, 0.0) : (a[1] == 0 ? ok(out, 1.0) : PXERR_NUMERIC_ERROR);
      return ok(out, std::pow(a[0], a[1]) * std::exp(-a[0]));
    }
    case PX_INS_EP_MLTNMINV: {
      // The inverse of the uniform distribution over 1 .. n.
      if (a[0] < 0 || a[0] > 1 || a[1] < 1) return PXERR_NUMERIC_ERROR;
      return ok(out, std::max(1.0, std::ceil(a[0] * std::floor(a[1]))));
    }
    default: return PXERR_INVALID_INSTRUCTION;
  }
}

}  // namespace pelka
