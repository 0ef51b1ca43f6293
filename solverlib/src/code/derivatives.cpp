// Derivatives of instruction code: local partials of each instruction, the
// forward mode value type, the row tape with its reverse sweep and
// Hessian-vector products, and the colouring of Hessian columns.
#include "code/derivatives.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "code/functions.h"

namespace pelka {
namespace {

constexpr double LN10 = 2.302585092994046;
constexpr double INV_SQRT_PI2 = 1.1283791670955126;  // 2 / sqrt(pi)
constexpr double STEEP = 1e12;  // the slope given where a function's derivative is infinite

// Infinities become the limit of their sign. NaN fails the test v < 0 and so becomes +1e12, which
// means the result is finite for every input.
double steep(double v) { return std::isfinite(v) ? std::clamp(v, -STEEP, STEEP) : (v < 0 ? -STEEP : STEEP); }

// The function's value at a, through the usercalc for a user function.
int evaluate_op(const EvalContext& ctx, int op, const double* a, int n, double& out) {
  if (op == PX_INS_USER) {
    if (ctx.usercalc == nullptr) return PXERR_UNSUPPORTED_FUNCTION;
    // Any nonzero return of the user function is reported as a numeric error; its own code is not
    // passed on.
    return ctx.usercalc(ctx.handle, n, a, ctx.usercalc_data, &out) == 0 ? 0 : PXERR_NUMERIC_ERROR;
  }
  return apply_function(op, a, n, out);
}

// Central differences of the function (one-sided at the edge of its
// domain). An argument at which no difference can be formed gets 0.
void numeric_partials(const EvalContext& ctx, int op, const double* a, int n, double value,
                      double* grad, double* hess) {
  // The perturbed point: on the stack for the usual few arguments.
  double small[8];
  std::vector<double> large;
  double* p = small;
  if (n > 8) {
    large.assign(a, a + n);
    p = large.data();
  } else {
    std::copy(a, a + n, small);
  }
  // f reads the perturbed point through p, so the loops below change single entries of p and must
  // put them back before the next argument is treated.
  auto f = [&](double& out) { return evaluate_op(ctx, op, p, n, out); };
  for (int i = 0; i < n; ++i) {
    // The step grows with the argument so that it is not lost in rounding: it is 1e-6 for
    // arguments up to 1 in size and 0.002 at 2000.
    const double h = 1e-6 * std::max(1.0, std::fabs(a[i]));
    double up = 0, down = 0;
    p[i] = a[i] + h;
    const bool ok_up = f(up) == 0;
    p[i] = a[i] - h;
    const bool ok_down = f(down) == 0;
    p[i] = a[i];
    // The one-sided forms use value, which therefore has to be the function at the unperturbed a.
    // For a function defined from 0 upwards, at 0 only the upper point succeeds and (up - value) /
    // h is taken.
    if (ok_up && ok_down) grad[i] = (up - down) / (2 * h);
    else if (ok_up) grad[i] = (up - value) / h;
    else if (ok_down) grad[i] = (value - down) / h;
    else grad[i] = 0.0;
  }
  if (hess == nullptr) return;
  for (int i = 0; i < n; ++i) {
    // Wider steps than for the slopes, since a second difference is divided by the step squared: a
    // rounding error of 1e-16 grows to about 1e-8 with a step of 1e-4, but to 1e-4 with a step of
    // 1e-6.
    const double hi = 1e-4 * std::max(1.0, std::fabs(a[i]));
    for (int j = 0; j <= i; ++j) {
      const double hj = 1e-4 * std::max(1.0, std::fabs(a[j]));
      double r = 0.0;
      if (i == j) {
        double up = 0, down = 0;
        p[i] = a[i] + hi;
        const bool ok = f(up) == 0;
        p[i] = a[i] - hi;
        if (ok && f(down) == 0) r = (up - 2 * value + down) / (hi * hi);
        p[i] = a[i];
      } else {
        double v[4];
        bool ok = true;
        // The corners come in the order (+,+), (+,-), (-,+), (-,-), which the signs + - - + in the
        // quotient rely on. For x y the sum is 4 hi hj, and the quotient is 1.
        const double si[4] = {hi, hi, -hi, -hi}, sj[4] = {hj, -hj, hj, -hj};
        for (int k = 0; k < 4 && ok; ++k) {
          p[i] = a[i] + si[k];
          p[j] = a[j] + sj[k];
          ok = f(v[k]) == 0;
        }
        // Both entries are restored here also when a failing corner ended the loop early; r then
        // stays 0.
        p[i] = a[i];
        p[j] = a[j];
        if (ok) r = (v[0] - v[1] - v[2] + v[3]) / (4 * hi * hj);
      }
      // Only the lower triangle is computed, and mirrored, because readers of the block index it
      // in full as n x n.
      hess[i * n + j] = hess[j * n + i] = r;
    }
  }
}

bool set1(double* g, double* h, double g0, double h00) {
  g[0] = g0;
  // A null h means that only slopes are wanted. The constant result lets a case of
  // analytic_partials return the call directly.
  if (h) h[0] = h00;
  return true;
}

bool set2(double* g, double* h, double g0, double g1, double h00, double h01, double h11) {
  g[0] = g0;
  g[1] = g1;
  if (h) {
    h[0] = h00;
    h[1] = h[2] = h01;
    h[3] = h11;
  }
  return true;
}

// Analytic partials; false when the instruction has none here.
bool analytic_partials(int op, const double* a, int n, double v, double* g, double* h) {
  // Cleared first, so that cases which write slopes only, such as IF or MAX, leave zero second
  // derivatives and not old contents.
  if (h) std::fill(h, h + n * n, 0.0);
  // Instructions without arguments, such as PI, come here with n equal to 0, when a[0] must not be
  // read.
  const double x = n > 0 ? a[0] : 0.0;
  switch (op) {
    case PX_INS_PLUS:
    case PX_INS_SUM: return set2(g, h, 1, 1, 0, 0, 0);
    case PX_INS_MINUS: return set2(g, h, 1, -1, 0, 0, 0);
    case PX_INS_AVG: return set2(g, h, 0.5, 0.5, 0, 0, 0);
    case PX_INS_MULTIPLY:
    case PX_INS_MULTMULT: return set2(g, h, a[1], a[0], 0, 1, 0);
    case PX_INS_DIVIDE: {
      const double b = a[1];
      // For 6 / 2 the slopes are 0.5 and -1.5, the mixed second derivative is -0.25 and the one in
      // the divisor 12 / 8 = 1.5.
      return set2(g, h, 1 / b, -a[0] / (b * b), 0, -1 / (b * b), 2 * a[0] / (b * b * b));
    }
    case PX_INS_POWER: {
      const double b = a[0], e = a[1];
      // Handled apart because the general formulas take the logarithm of the base and may raise 0
      // to a negative power. At base 0, exponent 2 gives slope 0 and second derivative 2; exponent
      // 1.5 gives slope 0 and 1e12.
      if (b == 0.0) {
        // 0 ^ e with e > 0: the slope in the base only.
        const double d = e == 1.0 ? 1.0 : (e > 1.0 ? 0.0 : STEEP);
        const double dd = e == 2.0 ? 2.0 : (e > 2.0 ? 0.0 : STEEP);
        return set2(g, h, d, 0, e == 1.0 ? 0.0 : dd, 0, 0);
      }
      const double lb = b > 0 ? std::log(b) : 0.0;  // a negative base has a whole exponent
      const double p1 = std::pow(b, e - 1);
      // For 2 ^ 3, v is 8 and p1 is 4: the slope is 12 in the base and 8 ln 2 in the exponent, and
      // the second derivative in the base is 12. With a negative base lb is 0, so the slope in the
      // exponent is 0.
      return set2(g, h, steep(e * p1), v * lb, steep(e * (e - 1) * std::pow(b, e - 2)),
                  p1 * (1 + e * lb), v * lb * lb);
    }
    case PX_INS_EQUAL: case PX_INS_NOTEQUAL: case PX_INS_LTOREQ: case PX_INS_GTOREQ:
    case PX_INS_LTHAN: case PX_INS_GTHAN: case PX_INS_AND: case PX_INS_OR: case PX_INS_NOT:
    case PX_INS_SIGN: case PX_INS_FLOOR: case PX_INS_INT: case PX_INS_TRUNC:
    case PX_INS_EP_ROUND: case PX_INS_EP_ROUNDUP: case PX_INS_EP_ROUNDDOWN:
    case PX_INS_EXTAND: case PX_INS_EXTOR: case PX_INS_MULTINV: case PX_INS_EP_MLTNMINV:
    case PX_INS_RAND: case PX_INS_PI: case PX_INS_E: case PX_INS_TRUE:
      // These are treated as constant between their jumps, so no derivative passes through them to
      // the arguments.
      std::fill(g, g + n, 0.0);
      return true;
    case PX_INS_PERCENT: return set1(g, h, 0.01, 0);
    case PX_INS_POSATE: case PX_INS_PUSHSTR: case PX_INS_VPUSHSTR: return set1(g, h, 1, 0);
    case PX_INS_NEGATE: return set1(g, h, -1, 0);
    case PX_INS_ABS: return set1(g, h, x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0), 0);
    case PX_INS_SQRT:
      // The formulas divide by v and x, so 0 gets the capped slope instead. At 4, v is 2, the
      // slope 0.25 and the second derivative -0.03125.
      return x == 0.0 ? set1(g, h, STEEP, -STEEP) : set1(g, h, 0.5 / v, -0.25 / (v * x));
    case PX_INS_LOG10: return set1(g, h, 1 / (x * LN10), -1 / (x * x * LN10));
    case PX_INS_LN: return set1(g, h, 1 / x, -1 / (x * x));
    case PX_INS_SIN: return set1(g, h, std::cos(x), -v);
    case PX_INS_COS: return set1(g, h, -std::sin(x), -v);
    case PX_INS_TAN: return set1(g, h, 1 + v * v, 2 * v * (1 + v * v));
    case PX_INS_ATAN2: {
      const double y = a[0], z = a[1], r = y * y + z * z;
      return set2(g, h, z / r, -y / r, -2 * y * z / (r * r), (y * y - z * z) / (r * r),
                  2 * y * z / (r * r));
    }
    case PX_INS_ATAN: return set1(g, h, 1 / (1 + x * x), -2 * x / ((1 + x * x) * (1 + x * x)));
    case PX_INS_ASIN:
    case PX_INS_ACOS: {
      // The two functions differ by a constant and a sign, so s covers both. At the ends of the
      // domain w is 0 and the quotients would be infinite.
      const double s = op == PX_INS_ASIN ? 1.0 : -1.0, w = 1 - x * x;
      if (w <= 0) return set1(g, h, s * STEEP, s * STEEP);
      return set1(g, h, s / std::sqrt(w), s * x / (w * std::sqrt(w)));
    }
    case PX_INS_EXP: return set1(g, h, v, v);
    // Between jumps the result is a[0] - trunc(a[0] / a[1]) * a[1], with the truncated quotient
    // held fixed: for 7 and 3 the slope in the divisor is -2.
    case PX_INS_MOD: return set2(g, h, 1, -std::trunc(a[0] / a[1]), 0, 0, 0);
    case PX_INS_IF:
      // The condition gets slope 0, and only the branch taken passes a derivative on.
      g[0] = 0;
      g[1] = a[0] != 0.0 ? 1 : 0;
      g[2] = a[0] != 0.0 ? 0 : 1;
      return true;
    case PX_INS_PSN: return set1(g, h, normal_density(x), -x * normal_density(x));
    case PX_INS_PSL: return set1(g, h, normal_cdf(x) - 1, normal_density(x));
    case PX_INS_NORMSDENS: return set1(g, h, -x * v, (x * x - 1) * v);
    case PX_INS_MIN:
    case PX_INS_MAX: {
      // On a tie both searches return the first of the equal arguments, so MAX(2, 2) gives its
      // whole slope to the first; the slopes always sum to 1.
      const double* best = op == PX_INS_MIN ? std::min_element(a, a + n) : std::max_element(a, a + n);
      std::fill(g, g + n, 0.0);
      g[best - a] = 1;
      return true;
    }
    case PX_INS_SQR: return set1(g, h, 2 * x, 2);
    case PX_INS_SINH: return set1(g, h, std::cosh(x), v);
    case PX_INS_COSH: return set1(g, h, std::sinh(x), v);
    case PX_INS_TANH: return set1(g, h, 1 - v * v, -2 * v * (1 - v * v));
    case PX_INS_ASINH: return set1(g, h, 1 / std::sqrt(1 + x * x), -x / std::pow(1 + x * x, 1.5));
    case PX_INS_ACOSH: {
      const double w = x * x - 1;
      if (w <= 0) return set1(g, h, STEEP, -STEEP);
      return set1(g, h, 1 / std::sqrt(w), -x / (w * std::sqrt(w)));
    }
    case PX_INS_ATANH: return set1(g, h, 1 / (1 - x * x), 2 * x / ((1 - x * x) * (1 - x * x)));
    case PX_INS_LOGB: {
      // Differentiates ln a[0] / ln a[1]. For 8 to base 2 the slope in a[0] is 1 / (8 ln 2), about
      // 0.18.
      const double lx = std::log(a[0]), b = a[1], lb = std::log(b);
      return set2(g, h, 1 / (a[0] * lb), -lx / (b * lb * lb), -1 / (a[0] * a[0] * lb),
                  -1 / (a[0] * b * lb * lb), lx * (lb + 2) / (b * b * lb * lb * lb));
    }
    case PX_INS_EP_RADIANS: return set1(g, h, 3.141592653589793 / 180, 0);
    case PX_INS_EP_DEGREES: return set1(g, h, 180 / 3.141592653589793, 0);
    case PX_INS_EP_ERF: {
      const double e = INV_SQRT_PI2 * std::exp(-x * x);
      return set1(g, h, e, -2 * x * e);
    }
    case PX_INS_NPV: {
      // Differentiates a[1] / (1 + a[0]), which is linear in a[1]; hence the last second
      // derivative is 0.
      const double q = 1 + a[0];
      return set2(g, h, -a[1] / (q * q), 1 / q, 2 * a[1] / (q * q * q), -1 / (q * q), 0);
    }
    case PX_INS_SUMPROD:
      // One step of a running sum, a[0] + a[1] * a[2]. The two entries set are (1, 2) and (2, 1)
      // of the 3 x 3 block.
      g[0] = 1;
      g[1] = a[2];
      g[2] = a[1];
      if (h) h[1 * 3 + 2] = h[2 * 3 + 1] = 1;
      return true;
    case PX_INS_SUMIF:
      // One step of a conditional sum: a[2] is added to a[0] when a[1] is not 0, and the test
      // itself gets slope 0.
      g[0] = 1;
      g[1] = 0;
      g[2] = a[1] != 0.0 ? 1 : 0;
      return true;
    case PX_INS_VLOOK: {
      // The slopes follow a choice between a[3], when a[1] reaches a[2], and the earlier result
      // a[0].
      const bool take = a[1] >= a[2];
      g[0] = take ? 0 : 1;
      g[1] = g[2] = 0;
      g[3] = take ? 1 : 0;
      return true;
    }
    case PX_INS_LSQ: {
      const double d = a[0] - a[1];
      return set2(g, h, 2 * d, -2 * d, 2, -2, 2);
    }
    case PX_INS_LNX:
      return x <= 0 ? set1(g, h, -STEEP, STEEP) : set1(g, h, std::log(x) + 1, 1 / x);
    case PX_INS_LOGX:
      return x <= 0 ? set1(g, h, -STEEP, STEEP)
                    : set1(g, h, (std::log(x) + 1) / LN10, 1 / (x * LN10));
    case PX_INS_LNPSNX:
    case PX_INS_LNCPSN: {
      // d/dx ln P(x) for P the normal cdf or its complement; both have
      // the second derivative -x g - g^2.
      const double p = op == PX_INS_LNPSNX ? normal_cdf(x) : normal_cdf(-x);
      // The floor keeps the division defined far out in the tail, where p underflows to 0; steep
      // then bounds what comes out.
      const double d = (op == PX_INS_LNPSNX ? 1.0 : -1.0) * normal_density(x) / std::max(p, 1e-300);
      return set1(g, h, steep(d), steep(-x * d - d * d));
    }
    case PX_INS_XEXPNAX: {
      const double c = a[1], e = std::exp(-c * x);
      return set2(g, h, e * (1 - c * x), -x * x * e, e * (c * c * x - 2 * c),
                  e * (c * x * x - 2 * x), x * x * x * e);
    }
    // An instruction without a case here falls back to numeric_partials in local_partials.
    default: return false;
  }
}

}  // namespace

// Decides which Hessian space record reserves and which pairs hessian_pattern lists. An operation
// put under none has its second derivatives dropped, so it may have none but zeros; one that is
// not listed counts as full, which costs space but loses no entry.
Curvature curvature_of(int op) {
  switch (op) {
    case PX_INS_PLUS: case PX_INS_MINUS: case PX_INS_SUM: case PX_INS_AVG:
    case PX_INS_PERCENT: case PX_INS_POSATE: case PX_INS_NEGATE: case PX_INS_ABS:
    case PX_INS_EQUAL: case PX_INS_NOTEQUAL: case PX_INS_LTOREQ: case PX_INS_GTOREQ:
    case PX_INS_LTHAN: case PX_INS_GTHAN: case PX_INS_AND: case PX_INS_OR: case PX_INS_NOT:
    case PX_INS_SIGN: case PX_INS_FLOOR: case PX_INS_INT: case PX_INS_TRUNC:
    case PX_INS_EP_ROUND: case PX_INS_EP_ROUNDUP: case PX_INS_EP_ROUNDDOWN:
    case PX_INS_EXTAND: case PX_INS_EXTOR: case PX_INS_MULTINV: case PX_INS_EP_MLTNMINV:
    case PX_INS_MIN: case PX_INS_MAX: case PX_INS_IF: case PX_INS_MOD: case PX_INS_WRAP:
    case PX_INS_SUMIF: case PX_INS_VLOOK: case PX_INS_EP_RADIANS: case PX_INS_EP_DEGREES:
    case PX_INS_PUSHSTR: case PX_INS_VPUSHSTR: case PX_INS_RAND:
      return Curvature::none;
    case PX_INS_MULTIPLY:
    case PX_INS_MULTMULT:
      // Second derivatives join the two factors only: x * y needs the pair (x, y), but neither (x,
      // x) nor (y, y).
      return Curvature::bilinear;
    default:
      return Curvature::full;
  }
}

// Used by record to flag a row whose slopes may jump. An operation that is not listed counts as
// smooth, so a new one with kinks has to be added here.
bool is_nonsmooth(int op) {
  switch (op) {
    case PX_INS_ABS: case PX_INS_MIN: case PX_INS_MAX: case PX_INS_IF: case PX_INS_MOD:
    case PX_INS_WRAP: case PX_INS_SIGN: case PX_INS_FLOOR: case PX_INS_INT: case PX_INS_TRUNC:
    case PX_INS_EP_ROUND: case PX_INS_EP_ROUNDUP: case PX_INS_EP_ROUNDDOWN:
    case PX_INS_EQUAL: case PX_INS_NOTEQUAL: case PX_INS_LTOREQ: case PX_INS_GTOREQ:
    case PX_INS_LTHAN: case PX_INS_GTHAN: case PX_INS_AND: case PX_INS_OR: case PX_INS_NOT:
    case PX_INS_EXTAND: case PX_INS_EXTOR: case PX_INS_SUMIF: case PX_INS_VLOOK:
    case PX_INS_MULTINV: case PX_INS_EP_MLTNMINV: case PX_INS_RAND:
    // Whole-number arguments interpolated linearly: kinks at whole numbers.
    case PX_INS_PEL: case PX_INS_PEB: case PX_INS_PFS: case PX_INS_PPS: case PX_INS_PPL:
    case PX_INS_PBN: case PX_INS_EP_PBN: case PX_INS_PHG: case PX_INS_EP_PBNINV:
    case PX_INS_EP_BNDENS: case PX_INS_EP_PBB: case PX_INS_EP_PBBINV: case PX_INS_EP_BBDENS:
    case PX_INS_EP_PGE: case PX_INS_EP_PGEINV: case PX_INS_EP_GEDENS: case PX_INS_EP_PHGINV:
    case PX_INS_EP_HGDENS: case PX_INS_EP_PLG: case PX_INS_EP_PLGINV: case PX_INS_EP_LGDENS:
    case PX_INS_EP_NGBN: case PX_INS_EP_NGBNINV: case PX_INS_EP_NGBNDENS: case PX_INS_EP_PPSINV:
    case PX_INS_EP_PSDENS:
    // Densities and distribution functions defined piece by piece.
    case PX_INS_EP_UNIFM: case PX_INS_EP_UNIFDENS: case PX_INS_EP_TRIAN: case PX_INS_EP_TRIADENS:
    case PX_INS_EP_LADENS: case PX_INS_EP_PLA: case PX_INS_EP_PPT: case PX_INS_EP_PTDENS:
    case PX_INS_TRIAINV:
      return true;
    default:
      return false;
  }
}

int local_partials(const EvalContext& ctx, int op, const double* a, int n, double& value,
                   double* grad, double* hess) {
  // The value has to come first: the analytic formulas reuse it, the one-sided differences need
  // it, and an argument outside the domain leaves here before a derivative is formed.
  if (int rc = evaluate_op(ctx, op, a, n, value); rc != 0) return rc;
  if (!analytic_partials(op, a, n, value, grad, hess)) numeric_partials(ctx, op, a, n, value, grad, hess);
  // Only the slopes are bounded here; second derivatives keep what their formulas gave, capped or
  // not.
  for (int i = 0; i < n; ++i) grad[i] = steep(grad[i]);
  return 0;
}

int ValueOps<Tangent>::apply(const EvalContext& ctx, int code, const Tangent* args, int n, Tangent& out) {
  // Fixed buffers serve up to eight arguments, and only longer lists allocate.
  double v[8], g[8];
  std::vector<double> vv, gg;
  double* pv = v;
  double* pg = g;
  if (n > 8) {
    vv.resize(static_cast<std::size_t>(n));
    gg.resize(static_cast<std::size_t>(n));
    pv = vv.data();
    pg = gg.data();
  }
  for (int i = 0; i < n; ++i) pv[i] = args[i].v;
  double value = 0.0;
  if (int rc = local_partials(ctx, code, pv, n, value, pg, nullptr); rc != 0) return rc;
  // The chain rule, with the slopes weighted by the tangents of the arguments. For x * x at 3 with
  // tangent 1, the slopes are 3 and 3 and the result is {9, 6}.
  double d = 0.0;
  for (int i = 0; i < n; ++i)
    if (args[i].d != 0.0) d += pg[i] * args[i].d;
  out = {value, d};
  return 0;
}

// ------------------------------------------------------------------ tape

int RowTape::record(const EvalContext& ctx, const std::int32_t* code, std::int64_t length) {
  // Nodes are appended in the order of the instructions, so arguments stand before the node that
  // takes them; forward sweeps run up the list and reverse sweeps down it. Constants and random
  // values are stored in the nodes, so a change to them needs a new recording.
  nodes_.clear();
  args_.clear();
  vars_.clear();
  nonsmooth_ = has_user_ = false;
  // Holds node indices, not values: the instruction stack is replayed to find out which nodes feed
  // which.
  std::vector<std::int32_t> stack;
  struct Visitor {
    RowTape& t;
    const EvalContext& ctx;
    std::vector<std::int32_t>& stack;
    std::vector<double> values;
    int depth() const { return static_cast<int>(stack.size()); }
    int push(Node n) {
      // The index is taken before the node is appended, so it is the new node's own. Each PUSHVAR
      // makes a node of its own, even for a variable met before.
      stack.push_back(static_cast<std::int32_t>(t.nodes_.size()));
      t.nodes_.push_back(n);
      return 0;
    }
    int number(double v) {
      Node n;
      n.op = CONST;
      n.constant = v;
      return push(n);
    }
    int random(double v) { return number(v); }
    int variable(std::int32_t j) {
      Node n;
      n.op = VAR;
      n.local = j;  // the model variable until the locals are numbered
      n.active = true;
      return push(n);
    }
    int semidefinite(const std::int32_t*, std::int64_t) { return PXERR_NOT_SUPPORTED; }
    int apply(int op, int n) {
      // The subtraction cannot wrap below zero, because walk_row has checked that the stack holds
      // at least n values.
      const std::size_t first = stack.size() - static_cast<std::size_t>(n);
      bool active = false;
      for (std::size_t k = first; k < stack.size(); ++k) active = active || t.nodes_[static_cast<std::size_t>(stack[k])].active;
      if (!active && op != PX_INS_USER) {
        // A constant subtree: folded to its value.
        values.resize(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) values[static_cast<std::size_t>(k)] = t.nodes_[static_cast<std::size_t>(stack[first + static_cast<std::size_t>(k)])].constant;
        double v = 0.0;
        if (int rc = apply_function(op, values.data(), n, v); rc != 0) return rc;
        // The folded arguments stay in nodes_ without a user: 2 * 3 + x records 2, 3, 6, x and the
        // PLUS, which refers to the last two before it.
        stack.resize(first);
        return number(v);
      }
      Node node;
      node.op = op;
      // All nodes share args_, each owning the n_args entries from first on, in the order of its
      // arguments.
      node.first = static_cast<std::int32_t>(t.args_.size());
      node.n_args = n;
      node.active = active;
      for (std::size_t k = first; k < stack.size(); ++k) t.args_.push_back(stack[k]);
      stack.resize(first);
      if (op == PX_INS_USER) t.has_user_ = true;
      // A kink in a part without variables does not matter, as no derivative passes through it.
      if (active && is_nonsmooth(op)) t.nonsmooth_ = true;
      return push(node);
    }
  } v{*this, ctx, stack, {}};
  if (int rc = walk_row(ctx, code, length, v); rc != 0) return rc;
  // The row must leave exactly one value, and it must be the last node, because the sweeps read
  // the result from val_.back() and start the reverse pass at adj_.back().
  if (stack.size() != 1 || static_cast<std::size_t>(stack.back()) + 1 != nodes_.size())
    return PXERR_INVALID_INSTRUCTION;
  // Number the variables and lay out the slots of the partials.
  for (const Node& n : nodes_)
    if (n.op == VAR) vars_.push_back(n.local);
  // Sorted so that the position found by binary search below can serve as the local number.
  std::sort(vars_.begin(), vars_.end());
  vars_.erase(std::unique(vars_.begin(), vars_.end()), vars_.end());
  n_slots_ = n_hess_ = 0;
  for (Node& n : nodes_) {
    if (n.op == VAR)
      n.local = static_cast<std::int32_t>(std::lower_bound(vars_.begin(), vars_.end(), n.local) - vars_.begin());
    if (n.op > 0) {
      // Slots are offsets into the shared arrays of partials. For x * y + z the MULTIPLY gets
      // slopes 0 to 1 and a Hessian block 0 to 3, the PLUS slopes 2 to 3 and no block.
      n.slot = n_slots_;
      n_slots_ += n.n_args;
      if (n.active && curvature_of(n.op) != Curvature::none) {
        n.hess_slot = n_hess_;
        n_hess_ += n.n_args * n.n_args;
      }
    }
  }
  return 0;
}

int RowTape::forward(const EvalContext& ctx, const double* x, bool partials, bool second) {
  const std::size_t n = nodes_.size();
  // The buffers are members and are reused between sweeps, so two threads must not sweep the same
  // tape at once.
  val_.resize(n);
  if (partials) grad_.resize(static_cast<std::size_t>(n_slots_));
  if (second) hess_.resize(static_cast<std::size_t>(n_hess_));
  for (std::size_t k = 0; k < n; ++k) {
    const Node& node = nodes_[k];
    if (node.op == CONST) {
      val_[k] = node.constant;
      continue;
    }
    if (node.op == VAR) {
      // x is indexed by model variable, whereas the gradients, directions and products of the tape
      // use local numbers, the positions in vars_.
      val_[k] = x[vars_[static_cast<std::size_t>(node.local)]];
      continue;
    }
    argv_.resize(static_cast<std::size_t>(node.n_args));
    for (std::int32_t i = 0; i < node.n_args; ++i)
      argv_[static_cast<std::size_t>(i)] = val_[static_cast<std::size_t>(args_[static_cast<std::size_t>(node.first + i)])];
    int rc;
    // Inactive nodes get a value only. Their slope slots may hold old numbers, which is why the
    // reverse sweeps skip such nodes.
    if (partials && node.active) {
      double* h = second && node.hess_slot >= 0 ? hess_.data() + node.hess_slot : nullptr;
      rc = local_partials(ctx, node.op, argv_.data(), node.n_args, val_[k], grad_.data() + node.slot, h);
    } else {
      rc = evaluate_op(ctx, node.op, argv_.data(), node.n_args, val_[k]);
    }
    // On an error the values from this node on are left over from before, so the callers return
    // without reading them.
    if (rc != 0) return rc;
  }
  return 0;
}

int RowTape::value(const EvalContext& ctx, const double* x, double& v) {
  if (int rc = forward(ctx, x, false, false); rc != 0) return rc;
  v = val_.back();
  return 0;
}

int RowTape::gradient(const EvalContext& ctx, const double* x, double& v, double* grad) {
  // Cleared before the sweep, so a failed evaluation leaves zeros in grad, which needs room for
  // vars_.size() entries; v is then not written.
  std::fill(grad, grad + vars_.size(), 0.0);
  if (int rc = forward(ctx, x, true, false); rc != 0) return rc;
  v = val_.back();
  adj_.assign(nodes_.size(), 0.0);
  // The result has slope 1 in itself. For x * y + x at (2, 3) the PLUS passes 1 to the product and
  // to the second x, and the product passes 3 and 2 on, so the gradient is (3 + 1, 2).
  adj_.back() = 1.0;
  for (std::size_t k = nodes_.size(); k-- > 0;) {
    const Node& node = nodes_[k];
    const double a = adj_[k];
    if (a == 0.0 || !node.active) continue;
    if (node.op == VAR) {
      // Summed, since a variable used several times has several nodes with one local number.
      grad[node.local] += a;
      continue;
    }
    for (std::int32_t i = 0; i < node.n_args; ++i)
      adj_[static_cast<std::size_t>(args_[static_cast<std::size_t>(node.first + i)])] += a * grad_[static_cast<std::size_t>(node.slot + i)];
  }
  return 0;
}

int RowTape::hessian_vector(const EvalContext& ctx, const double* x, const double* s, double* hs) {
  std::fill(hs, hs + vars_.size(), 0.0);
  if (int rc = forward(ctx, x, true, true); rc != 0) return rc;
  const std::size_t n = nodes_.size();
  // The tangents of the nodes in the direction s.
  tan_.assign(n, 0.0);
  // Runs upwards, as each tangent needs those of the arguments: it is the derivative of the node's
  // value when x moves along s.
  for (std::size_t k = 0; k < n; ++k) {
    const Node& node = nodes_[k];
    if (!node.active) continue;
    if (node.op == VAR) {
      tan_[k] = s[node.local];
      continue;
    }
    double t = 0.0;
    for (std::int32_t i = 0; i < node.n_args; ++i)
      t += grad_[static_cast<std::size_t>(node.slot + i)] * tan_[static_cast<std::size_t>(args_[static_cast<std::size_t>(node.first + i)])];
    tan_[k] = t;
  }
  adj_.assign(n, 0.0);
  // adj_tan_ holds the derivative of each adjoint along s. It starts at 0 for the result too,
  // because the adjoint there is the constant 1.
  adj_tan_.assign(n, 0.0);
  adj_.back() = 1.0;
  for (std::size_t k = n; k-- > 0;) {
    const Node& node = nodes_[k];
    if (!node.active) continue;
    const double a = adj_[k], b = adj_tan_[k];
    if (node.op == VAR) {
      hs[node.local] += b;
      continue;
    }
    // Both have to be 0 before a node is skipped, since a zero adjoint can still have a nonzero
    // derivative along s.
    if (a == 0.0 && b == 0.0) continue;
    const std::int32_t m = node.n_args;
    for (std::int32_t i = 0; i < m; ++i) {
      const auto arg = static_cast<std::size_t>(args_[static_cast<std::size_t>(node.first + i)]);
      const double g = grad_[static_cast<std::size_t>(node.slot + i)];
      // The change of this slope along s, a row of the local Hessian times the argument tangents.
      // For x * y with s = (1, 0) it is 0 for x and 1 for y, so the product is (0, 1). A node
      // without a block has constant slopes and adds nothing here.
      double second = 0.0;
      if (node.hess_slot >= 0 && a != 0.0)
        for (std::int32_t j = 0; j < m; ++j)
          second += hess_[static_cast<std::size_t>(node.hess_slot + i * m + j)] *
                    tan_[static_cast<std::size_t>(args_[static_cast<std::size_t>(node.first + j)])];
      adj_[arg] += a * g;
      // The product rule for a * g: the adjoint's change times the slope, plus the adjoint times
      // the slope's change.
      adj_tan_[arg] += b * g + a * second;
    }
  }
  return 0;
}

void RowTape::collect_vars(std::int32_t node, std::vector<std::int32_t>& out) const {
  // An explicit list replaces recursion, so a long sum nested thousands deep cannot exhaust the
  // call stack.
  std::vector<std::int32_t> todo{node};
  while (!todo.empty()) {
    const Node& n = nodes_[static_cast<std::size_t>(todo.back())];
    todo.pop_back();
    if (!n.active) continue;
    if (n.op == VAR) {
      out.push_back(n.local);
      continue;
    }
    for (std::int32_t i = 0; i < n.n_args; ++i) todo.push_back(args_[static_cast<std::size_t>(n.first + i)]);
  }
  // Sorts all of out, including what earlier calls left in it, so a caller that wants one
  // argument's variables alone has to clear it first.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

bool RowTape::hessian_pattern(std::vector<std::pair<std::int32_t, std::int32_t>>& pattern,
                              std::size_t limit) const {
  pattern.clear();
  std::vector<std::int32_t> left, right;
  // Pairs are local numbers with the larger first, so only the lower triangle is kept and (i, j)
  // and (j, i) become the same entry.
  auto add = [&](std::int32_t i, std::int32_t j) { pattern.emplace_back(std::max(i, j), std::min(i, j)); };
  for (const Node& n : nodes_) {
    if (n.op <= 0 || !n.active) continue;
    const Curvature c = curvature_of(n.op);
    if (c == Curvature::none) continue;
    if (c == Curvature::bilinear) {
      left.clear();
      right.clear();
      collect_vars(args_[static_cast<std::size_t>(n.first)], left);
      collect_vars(args_[static_cast<std::size_t>(n.first + 1)], right);
      // Tested before the pairs are formed, so a huge product costs no memory. When false is
      // returned, pattern may hold a part of the pairs and is not to be used.
      if (left.size() * right.size() > limit) return false;
      for (std::int32_t i : left)
        for (std::int32_t j : right) add(i, j);
    } else {
      // Every pair among the variables below the node can meet in its second derivative, the
      // diagonal included: three variables give 3 * 4 / 2 = 6 pairs.
      left.clear();
      for (std::int32_t i = 0; i < n.n_args; ++i) collect_vars(args_[static_cast<std::size_t>(n.first + i)], left);
      std::sort(left.begin(), left.end());
      left.erase(std::unique(left.begin(), left.end()), left.end());
      if (left.size() * (left.size() + 1) / 2 > limit) return false;
      for (std::size_t i = 0; i < left.size(); ++i)
        for (std::size_t j = 0; j <= i; ++j) add(left[i], left[j]);
    }
    // Duplicates are removed only now and then, as sorting after each node would be slow. A node
    // adds at most limit pairs, so the list stays within five times the limit.
    if (pattern.size() > 4 * limit) {
      std::sort(pattern.begin(), pattern.end());
      pattern.erase(std::unique(pattern.begin(), pattern.end()), pattern.end());
      if (pattern.size() > limit) return false;
    }
  }
  std::sort(pattern.begin(), pattern.end());
  pattern.erase(std::unique(pattern.begin(), pattern.end()), pattern.end());
  return pattern.size() <= limit;
}

// Two columns get the same colour only when they are neither linked nor linked to a common third.
// One Hessian-vector product per colour, with ones at its columns, then yields their entries
// unmixed. The pairs (1, 0) and (2, 1) need three colours, a purely diagonal pattern one.
int colour_columns(std::int32_t n, const std::vector<std::pair<std::int32_t, std::int32_t>>& pattern,
                   std::vector<std::int32_t>& colour) {
  std::vector<std::vector<std::int32_t>> adj(static_cast<std::size_t>(n));
  for (auto [i, j] : pattern)
    if (i != j) {
      adj[static_cast<std::size_t>(i)].push_back(j);
      adj[static_cast<std::size_t>(j)].push_back(i);
    }
  colour.assign(static_cast<std::size_t>(n), -1);
  std::vector<std::int32_t> mark;  // mark[c] == v: colour c is taken near v
  int colours = 0;
  for (std::int32_t v = 0; v < n; ++v) {
    auto forbid = [&](std::int32_t u) {
      const std::int32_t c = colour[static_cast<std::size_t>(u)];
      // Stamping with v makes the marks of earlier columns stale by themselves, so mark is not
      // cleared between columns.
      if (c >= 0) mark[static_cast<std::size_t>(c)] = v;
    };
    for (std::int32_t u : adj[static_cast<std::size_t>(v)]) {
      forbid(u);
      // The second step: columns 0 and 2 that both meet row 1 would have their entries added there
      // if they shared a colour.
      for (std::int32_t w : adj[static_cast<std::size_t>(u)])
        if (w != v) forbid(w);
    }
    std::int32_t c = 0;
    while (c < colours && mark[static_cast<std::size_t>(c)] == v) ++c;
    if (c == colours) {
      ++colours;
      // mark grows along with the colours and so has one entry for each; -1 matches no column.
      mark.push_back(-1);
    }
    colour[static_cast<std::size_t>(v)] = c;
  }
  return colours;
}

}  // namespace pelka
