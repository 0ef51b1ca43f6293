#include "generator/root_solver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "executor/evalexp.h"
#include "executor/model_access.h"
#include "kernel/fortran_format.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_names.h"
#include "model/value_storage.h"

namespace tv {

namespace {

constexpr double INT_LIMIT = 2147483640.0;
// The tolerances of the search, as the single-precision constants they were.
constexpr double ZERO_TOL = 9.999999960041972e-13;  // 1e-12
constexpr double E1 = 9.99999983775159e-18;         // 1e-17
constexpr double E2 = 9.9999998245167e-15;          // 1e-14
constexpr double NUDGE = 1.0000000116860974e-7;     // 1e-7
constexpr double STEP = 0.009999999776482582;       // 0.01
constexpr double GROWTH = 1.100000023841858;        // 1.1
constexpr double SAME_POINT = 1e-11;
constexpr std::int32_t ITERATIONS = 120;
constexpr std::int32_t FRAME_LIMIT = 60;
constexpr std::int32_t EVAL_DOMAIN = 5;

std::int32_t sign_of(double f) { return f >= 0.0 ? 1 : -1; }

// The secant point through two points.
double secant(const RootPoint& a, const RootPoint& b) { return (a.f * b.x - b.f * a.x) / (a.f - b.f); }

// The regula falsi point of the bracket ends 1 and 2.
double falsi(const RootSearch& r) {
  const RootPoint &a = r.p[1], &b = r.p[2];
  return (a.x * b.f - b.x * a.f) / (b.f - a.f);
}

// The auxiliary secant step on the auxiliary values of points 0 and 1.
double auxiliary_step(RootSearch& r) {
  RootPoint &p0 = r.p[0], &p1 = r.p[1];
  if (p0.g == 0.0) p0.g = std::copysign(NUDGE, p1.g);
  if (p1.g == 0.0) p1.g = std::copysign(NUDGE, p0.g);
  if (std::fabs(p0.g - p1.g) > E1) {
    const double x = (p1.x * p0.g - p1.g * p0.x) / (p0.g - p1.g);
    if (std::fabs(p1.g) > std::fabs(p0.g)) p1 = p0;
    return x;
  }
  const double x = -4.0 * p0.x;
  return x == 0.0 ? 16.0 : x;
}

// The bracket of phase 4 from two points of opposite signs: 1 the lower end,
// 2 the upper; the first trial is the regula falsi point.
void bracket(RootSearch& r, const RootPoint& a, const RootPoint& b) {
  r.p[1] = a.x <= b.x ? a : b;
  r.p[2] = a.x <= b.x ? b : a;
  r.phase = 4;
  r.last_sign = r.p[0].s;
  r.x = falsi(r);
}

// The step of phase 2 from one signed point (point 1): outwards by 1/128.
void one_signed(RootSearch& r) {
  r.phase = 2;
  r.x = 1.0078125 * r.p[1].x - 0.0078125 * r.p[2].x;
}

// Phase 3: both points have the same sign; the step stays near the points.
void same_signs(RootSearch& r) {
  RootPoint &p0 = r.p[0], &p1 = r.p[1];
  const RootPoint p2 = r.p[2];
  r.phase = 3;
  double x = 0.0;
  if (p0.s == 0) {
    if (std::fabs(p0.g) + E1 >= std::fabs(p2.g)) {
      x = 0.75 * p1.x + 0.25 * p0.x;
    } else {
      x = (p2.x * p0.g - p0.x * p2.g) / (p0.g - p2.g);
    }
    r.p[2] = p0;
  } else if (std::fabs(p0.f - p1.f) <= E1) {
    x = auxiliary_step(r);
  } else {
    const bool better = std::fabs(p0.f) < std::fabs(p1.f);
    RootPoint one = p1;
    if (better) one.f = (p1.f + p0.f) / 2.0;
    x = secant(p0, one);
    const RootPoint& best = better ? p0 : p1;
    const RootPoint& worst = better ? p1 : p0;
    x += std::copysign(std::fabs(best.x) * NUDGE, best.x - worst.x);
    if (better) p1 = p0;
  }
  if ((p2.x >= p0.x && x > p2.x) || (p2.x < p0.x && x < r.p[1].x)) x = 0.5 * (r.p[1].x + p2.x);
  r.x = x;
}

// Phase 4: the root lies between the ends 1 and 2.
void bracketed(RootSearch& r) {
  const RootPoint p0 = r.p[0];
  const RootPoint lo = r.p[1], hi = r.p[2];
  if (p0.s == 0) {
    r.x = 0.5 * (lo.x + hi.x);
    return;
  }
  const bool low_side = p0.s == lo.s;
  if (low_side) r.p[1] = p0;
  else r.p[2] = p0;
  r.replaced_sign = p0.s;
  double x = 0.0;
  if (p0.s == r.last_sign) {
    const RootPoint& other = low_side ? r.p[2] : r.p[1];
    x = 0.5 * (p0.x + other.x);
  } else {
    const RootPoint& near = std::fabs(lo.f) <= std::fabs(hi.f) ? lo : hi;
    x = near.f != p0.f ? secant(p0, near) : falsi(r);
    const double a = std::min(lo.x, hi.x), b = std::max(lo.x, hi.x);
    if (!(x > a && x < b)) x = falsi(r);
  }
  r.last_sign = p0.s;
  r.x = x;
  if (std::fabs(x) >= E1 ? std::fabs(r.p[2].x - r.p[1].x) <= std::fabs(x) * E2 : std::fabs(x - r.p[2].x) <= E1) {
    r.phase = 0;
    r.converged = true;
  }
}

struct VariableCells {
  double& value;
  double lo, hi;
  bool integer;
};

std::string name_of(std::int32_t* ws, TVKTYPE& env, bool row, std::int32_t k) {
  char buf[TEXT_LEN];
  const std::int32_t n = row ? ROW_NAME(ws, env, k, buf, TEXT_LEN) : VAR_NAME(ws, env, k, buf, TEXT_LEN);
  return std::string(buf, static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace

double ROUND_INT(double x) {
  if (x >= INT_LIMIT) return INT_LIMIT;
  if (x <= -INT_LIMIT) return -INT_LIMIT;
  return std::round(x);
}

double CEIL_INT(double x) {
  if (x >= INT_LIMIT) return INT_LIMIT;
  if (x < -INT_LIMIT) return -INT_LIMIT;
  const double r = std::round(x);
  return r < x ? r + 1.0 : r;
}

double FLOOR_INT(double x) {
  if (x > INT_LIMIT) return INT_LIMIT;
  if (x < -INT_LIMIT) return -INT_LIMIT;
  const double r = std::round(x);
  return r > x ? r - 1.0 : r;
}

void EVAL_ROW(std::int32_t* ws, TVKTYPE& env, std::int32_t row, double& value, std::int32_t& status, double& aux) {
  const GeneratedTables& g = env.generator.tables;
  if (row < 1 || row > g.numcon) internal_stop("EVALUATION OF A ROW THAT DOES NOT EXIST");
  const std::int32_t* starts = block_words(ws, env, g.row_int_id[RT_FRAME_START]);
  const std::int32_t half = block_words(ws, env, g.row_int_id[RT_FRAME_HALF])[row - 1];
  const std::int32_t begrow = block_words(ws, env, g.row_int_id[RT_CODE])[row - 1];
  std::int32_t from = starts[row - 1], n = starts[row] - starts[row - 1];
  if (half > 0) {
    n /= 2;
    from += n;
  }
  value = aux = 0.0;
  if (n > FRAME_LIMIT) {
    status = 8;
    return;
  }
  std::int32_t frame[FRAME_LIMIT];
  if (n > 0) std::copy_n(block_words(ws, env, g.frame_values_id) + (from - 1), n, frame);
  std::int32_t stop = 0, st = 0;
  EVALEXP(ws, env, env.compiler.tables.code_block_id, begrow + 1, EVAL_TO_END, frame, n, 0, 0, stop, st, aux, value);
  status = st > 0 ? st : 0;
}

void ROOT_STEP(RootSearch& r) {
  RootPoint& p0 = r.p[0];
  if (r.started && p0.s != 0 && std::fabs(p0.f) <= (std::fabs(p0.x) + 1.0) * E1 && p0.f <= E2) {
    r.phase = 0;
    r.converged = true;
    r.x = p0.x;
    return;
  }
  if (!r.started) {
    // The first call: points 0 and 1 as the caller made them.
    r.started = true;
    RootPoint& p1 = r.p[1];
    r.p[2] = p1;
    if (p1.s != 0 && std::fabs(p1.f) <= E1) {
      r.converged = true;
      r.x = p0.x = p1.x;
      return;
    }
    if (p0.s != 0 && p0.s == p1.s) {
      r.phase = 3;
      r.x = std::fabs(p0.f - p1.f) > E1 ? secant(p0, p1) : auxiliary_step(r);
      return;
    }
    if (p0.s != 0 && p1.s != 0) return bracket(r, p0, p1);
    if (p0.s != 0 || p1.s != 0) {
      if (p0.s != 0) std::swap(r.p[1], r.p[0]);
      r.p[2] = r.p[0];
      return one_signed(r);
    }
    r.phase = 1;
    r.x = auxiliary_step(r);
    return;
  }
  switch (r.phase) {
    case 1:
      if (p0.s != 0) {
        r.p[2] = r.p[1];
        r.p[1] = p0;
        return one_signed(r);
      }
      r.x = auxiliary_step(r);
      return;
    case 2:
      if (p0.s == 0) {
        r.p[2] = p0;
        r.phase = 3;
        r.x = 0.75 * r.p[1].x + 0.25 * p0.x;
        return;
      }
      if (p0.s == r.p[1].s) return same_signs(r);
      return bracket(r, p0, r.p[1]);
    case 3:
      if (p0.s != 0 && p0.s != r.p[1].s) return bracket(r, p0, r.p[1]);
      return same_signs(r);
    case 4: return bracketed(r);
    default: r.phase = -1; return;
  }
}

namespace {

// The row as a function of one variable: each trial point is stored as the
// variable's value before the row is evaluated there.
struct RowFunction {
  std::int32_t* ws;
  TVKTYPE& env;
  std::int32_t row, variable;
  std::int32_t& domain_errors;  // the evaluations that failed with an arithmetic error

  // The value's cell is read again after every evaluation: the evaluator's
  // text temporaries may move the blocks.
  double& value_cell() const {
    return reinterpret_cast<double*>(block_words(ws, env, env.compiler.tables.vars.real_id[VT_VALUE]))[variable - 1];
  }

  // The row at x into p; false when the evaluation failed (p.g then holds
  // the evaluator's offending value).
  bool eval(double x, RootPoint& p) const {
    value_cell() = x;
    std::int32_t st = 0;
    double f = 0.0, aux = 0.0;
    EVAL_ROW(ws, env, row, f, st, aux);
    if (st == EVAL_DOMAIN) ++domain_errors;
    p.x = x;
    p.f = f;
    p.s = st == 0 ? sign_of(f) : 0;
    p.g = st == 0 ? aux : f;
    return st == 0;
  }
};

// The values the variable may take: its bounds (the pair 0, -infinity marks
// a free variable), narrowed to whole numbers for an integer variable.
struct VariableRange {
  double lo = 0.0, hi = 0.0;
  bool integer = false;
};

VariableRange variable_range(std::int32_t* ws, TVKTYPE& env, std::int32_t variable) {
  const VariableTables& t = env.compiler.tables.vars;
  const double inf = env.constants.infinity;
  VariableRange r;
  r.lo = reinterpret_cast<const double*>(block_words(ws, env, t.real_id[VT_LOWER]))[variable - 1];
  r.hi = UPPER_OF(reinterpret_cast<const double*>(block_words(ws, env, t.real_id[VT_UPPER]))[variable - 1]);
  r.integer = block_words(ws, env, t.int_id[VT_TYPE])[variable - 1] == VAR_TYPE_INTEGER;
  if (r.lo == 0.0 && r.hi == -inf) {
    r.lo = -inf;
    r.hi = inf;
  }
  if (r.integer) {
    r.lo = CEIL_INT(r.lo);
    r.hi = FLOOR_INT(r.hi);
  }
  return r;
}

// The root of the row as if the variable's coefficient were 1: x* = -f(0),
// kept when the row is zero there and x* lies in the range.
bool unit_coefficient_root(const RowFunction& row, const VariableRange& range, double x0, double& root) {
  RootPoint p;
  if (!row.eval(0.0, p)) return false;
  double x = -p.f;
  if (std::fabs(x - x0) <= SAME_POINT) x += STEP;
  if (!row.eval(x, p) || std::fabs(p.f) > ZERO_TOL || x < range.lo || x > range.hi) return false;
  root = x;
  return true;
}

// The secant and bracketing search from x0, whose point the caller has
// evaluated into search.p[0]; points outside the range (by more than the
// tolerance) or where the row fails count as unusable and steer the search
// back. trial is left at the last point tried.
bool searched_root(const RowFunction& row, const VariableRange& range, double tolerance, bool trace, RootSearch& search,
                   double x0, double& root, double& trial) {
  double x1 = GROWTH * x0 + STEP;
  if (std::fabs(x1 - x0) <= SAME_POINT) x1 = x0 + STEP;
  trial = x1;
  if (!row.eval(x1, search.p[1]) || x1 < range.lo || x1 > range.hi) {
    search.p[1].s = 0;
    search.p[1].g = search.p[1].f;
  }
  const double lo = range.lo, hi = range.hi;
  for (std::int32_t k = 1; k <= ITERATIONS; ++k) {
    ROOT_STEP(search);
    if (search.converged) {
      root = search.x;
      return true;
    }
    if (search.phase < 0) break;
    const double x = trial = search.x;
    RootPoint& p = search.p[0];
    if (row.eval(x, p)) {
      if (x < lo - tolerance || x > hi + tolerance) {
        p.s = 0;
        p.g = x > hi ? x - std::max(lo, hi - 1e-5 / k) : std::min(hi, lo + 1e-5 / k) - x;
      }
    } else {
      p.s = 0;
      p.g = x - 1.0;
    }
    if (trace)
      PRINT_LINE(row.env, row.env.io.output_unit,
                 fmt_i(k, 6) + fmt_g(x, 24, 15) + fmt_g(p.f, 24, 15) + fmt_i(search.phase, 4));
  }
  ROOT_STEP(search);
  if (!search.converged) return false;
  root = search.x;
  return true;
}

// Whether the root is the row's only zero nearby: -1 when the row is zero at
// a probe beside the root too (by 10% either way, then one step, 1 for an
// integer variable, 0.1 otherwise), else 0.
std::int32_t root_uniqueness(const RowFunction& row, const VariableRange& range, double root) {
  int decided = 0;  // 1 unique, -1 not
  RootPoint p;
  auto probe = [&](double x) {
    x = std::min(std::max(x, range.lo), range.hi);
    if (decided != 0 || std::fabs(x - root) <= ZERO_TOL) return;
    if (!row.eval(x, p)) return;
    decided = std::fabs(p.f) > ZERO_TOL ? 1 : -1;
  };
  if (!range.integer && std::fabs(root) > ZERO_TOL) {
    probe(root * 1.1);
    probe(root / 1.1);
  }
  const double d = range.integer ? 1.0 : 0.1;
  probe(root + d);
  probe(root - d);
  return decided == -1 ? -1 : 0;
}

}  // namespace

void SECSLV(std::int32_t* ws, TVKTYPE& env, std::int32_t row, std::int32_t variable, std::int32_t& count,
            std::int32_t& result) {
  const RowFunction f{ws, env, row, variable, count};
  const double start = f.value_cell();
  const VariableRange range = variable_range(ws, env, variable);
  const double tolerance = dcell(env, prm::FLFTOL);
  const bool trace = env.trace_level >= 3;
  if (trace)
    PRINT_LINE(env, env.io.output_unit,
               " IN SECSLV, ROW, VAR, DTEMP:   " + name_of(ws, env, true, row).substr(0, 60) + "   " +
                   name_of(ws, env, false, variable).substr(0, 60) + fmt_g(start, 20, 10));
  count = 0;
  result = 1;
  if (range.lo > range.hi) return;
  RootSearch search;
  double root = 0.0;
  double x0 = range.integer ? ROUND_INT(start) : start;
  x0 = std::min(std::max(x0, range.lo), range.hi);
  double trial = x0;  // the last trial of the search
  bool found = f.eval(x0, search.p[0]) && std::fabs(search.p[0].f) <= ZERO_TOL;
  if (found) root = x0;
  if (!found) found = unit_coefficient_root(f, range, x0, root);
  if (!found) found = searched_root(f, range, tolerance, trace, search, x0, root, trial);
  if (found && range.integer && std::fabs(ROUND_INT(root) - root) > ZERO_TOL) found = false;
  if (found) result = root_uniqueness(f, range, root);
  // The value at the end: the root, or the last trial.
  const double x = found ? root : trial;
  RootPoint last;
  f.eval(x, last);
  reinterpret_cast<double*>(block_words(ws, env, env.generator.tables.row_real_id[RT_RESIDUAL]))[row - 1] = last.f;
  if (trace)
    PRINT_LINE(env, env.io.output_unit,
               " EXIT SECSLV, NOSOLN, X, F(X):" + fmt_i(result, 4) + fmt_g(x, 24, 15) + fmt_g(last.f, 24, 15));
}

}  // namespace tv
