// The check of an answer against the model: rows, bounds, integrality,
// duals, complementarity and the objective.
#include "solve/answer_check.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "analysis/lp_form.h"
#include "analysis/nlp_problem.h"
#include "analysis/row_code.h"
#include "code/evaluator.h"
#include "store/params.h"

namespace pelka {
namespace {

// The solvers apply their tolerances to the scaled model; the check reads
// the unscaled one.
constexpr double WIDENING = 10.0;

// Magnitudes from PX_INFINITY upwards stand for "no bound". A NaN also counts as no bound, since
// the comparison is false.
bool finite_bound(double v) { return std::fabs(v) < PX_INFINITY; }

// Multiplying gradients, duals and reduced costs by this turns a maximisation into a minimisation,
// so one set of sign rules serves both. An empty obj_sense means minimise.
double sense_of(const Program& p) { return !p.obj_sense.empty() && p.obj_sense[0] == PX_MAX ? -1.0 : 1.0; }

// The largest value seen and where.
struct Worst {
  double value = 0.0;
  std::int32_t at = -1;
  // The strict comparison keeps the first of equal values and leaves at = -1 while nothing exceeds
  // 0. A NaN is stored as infinity, because a NaN would compare false against a tolerance.
  void take(double v, std::int32_t i) {
    if (v > value || std::isnan(v)) {
      value = std::isnan(v) ? INFINITY : v;
      at = i;
    }
  }
};

// The violation of lo <= v <= up relative to scale.
double violation(double v, double lo, double up, double scale) {
  // A NaN compares false with both bounds and would otherwise come out as no violation.
  if (std::isnan(v)) return INFINITY;
  double out = 0.0;
  if (finite_bound(lo) && v < lo) out = lo - v;
  if (finite_bound(up) && v > up) out = v - up;
  // For example, v = 10.5 against up = 10 at scale 10 gives 0.05.
  return out / scale;
}

// Starts at 1, so small bounds leave the violation absolute. Infinite bounds are skipped, as they
// would shrink any violation to nothing: with only up = 200 the scale is 200.
double bound_scale(double lo, double up) {
  double s = 1.0;
  if (finite_bound(lo)) s = std::max(s, std::fabs(lo));
  if (finite_bound(up)) s = std::max(s, std::fabs(up));
  return s;
}

// The value of a row or objective at x (its constant included): its code
// run with the model's user function, or its linear form.
int value_at(const Model& m, const EvalContext& ctx, const RowCode& code, const RowForm& form,
             const std::vector<double>& x, std::vector<double>& stack, double& v) {
  // A nonzero return means that v holds no usable value. The caller owns stack and passes the same
  // one for each row, so its storage is reused.
  if (keeps_code(code)) return evaluate(ctx, m.program.code.data() + code.start, code.length, x.data(), v, stack);
  return row_value(m, code, form, x.data(), stack, v);
}

class Timer {
 public:
  double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

 private:
  using Clock = std::chrono::steady_clock;
  // Timing starts when the object is constructed, so it has to be the first local of a check. The
  // steady clock ignores changes of the system time.
  Clock::time_point start_ = Clock::now();
};

// The rows' primal figures at x: activity of the linear and quadratic
// parts (the constant apart) and the size it is measured against.
struct RowFigures {
  std::vector<double> activity, scale, lower, upper;
};

// For a nonlinear row these figures cover only the terms held in its form; check_integer replaces
// them with the value from value_at.
void row_figures(const Model& m, const std::vector<double>& x, RowFigures& f) {
  const Program& p = m.program;
  const Analysis& a = m.analysis;
  const std::size_t rows = a.con.size();
  f.activity.assign(rows, 0.0);
  f.scale.assign(rows, 1.0);
  f.lower.resize(rows);
  f.upper.resize(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    const RowForm& form = a.con[i];
    double act = 0.0, largest = 0.0;
    for (std::int64_t k = 0; k < form.lin.count; ++k) {
      // The linear terms are packed, so var and coef are copied out instead of being bound by
      // reference.
      const std::int32_t var = a.lin[static_cast<std::size_t>(form.lin.begin + k)].var;
      const double coef = a.lin[static_cast<std::size_t>(form.lin.begin + k)].coef;
      const double term = coef * x[static_cast<std::size_t>(var)];
      act += term;
      // The largest single term, not the sum, sets the size, because rounding error follows the
      // terms even when they cancel. Terms of 1e6 and -999999.5 leave an activity of 0.5, yet are
      // measured against 1e6.
      largest = std::max(largest, std::fabs(term));
    }
    for (std::int64_t k = 0; k < a.quad_of(form).count; ++k) {
      const QuadTerm& t = a.quad[static_cast<std::size_t>(a.quad_of(form).begin + k)];
      const double term = t.coef * x[static_cast<std::size_t>(t.var1)] * x[static_cast<std::size_t>(t.var2)];
      act += term;
      largest = std::max(largest, std::fabs(term));
    }
    // The constant goes into the bounds because act leaves it out. An empty row_range means that
    // no row has a range.
    row_bounds(p.row_type[i], form.constant, p.row_range.empty() ? 0.0 : p.row_range[i], f.lower[i], f.upper[i]);
    f.activity[i] = act;
    // At least 1, through bound_scale, so the division in violation is by a nonzero number.
    f.scale[i] = std::max(largest, bound_scale(f.lower[i], f.upper[i]));
  }
}

// Bounds of the variables; fills the worst bound violation.
void check_bounds(const Program& p, const std::vector<double>& x, Worst& worst_col) {
  // Needs x to have one value per variable, which both callers test first. The scale is the
  // variable's own size, not that of its bound.
  for (std::size_t j = 0; j < x.size(); ++j)
    worst_col.take(violation(x[j], p.lower[j], p.upper[j], std::max(1.0, std::fabs(x[j]))), static_cast<std::int32_t>(j));
}

// The objective of the linear and quadratic forms at x (constant included)
// and its gradient, in the model's sense.
double objective_at(const Model& m, const std::vector<double>& x, std::vector<double>* gradient) {
  // Covers the terms of the form only, so check_integer sends a nonlinear objective to value_at
  // instead. A model without an objective gives 0 and a zero gradient.
  const Analysis& a = m.analysis;
  if (gradient != nullptr) gradient->assign(x.size(), 0.0);
  if (a.obj.empty()) return 0.0;
  const RowForm& f = a.obj[0];
  double v = f.constant;
  for (std::int64_t k = 0; k < f.lin.count; ++k) {
    const std::int32_t var = a.lin[static_cast<std::size_t>(f.lin.begin + k)].var;
    const double coef = a.lin[static_cast<std::size_t>(f.lin.begin + k)].coef;
    v += coef * x[static_cast<std::size_t>(var)];
    if (gradient != nullptr) (*gradient)[static_cast<std::size_t>(var)] += coef;
  }
  for (std::int64_t k = 0; k < a.quad_of(f).count; ++k) {
    const QuadTerm& t = a.quad[static_cast<std::size_t>(a.quad_of(f).begin + k)];
    const auto i = static_cast<std::size_t>(t.var1), j = static_cast<std::size_t>(t.var2);
    v += t.coef * x[i] * x[j];
    // Product rule. For a square i equals j and both lines add to the same entry: 3x² at x = 2
    // gets 6 + 6 = 12.
    if (gradient != nullptr) {
      (*gradient)[i] += t.coef * x[j];
      (*gradient)[j] += t.coef * x[i];
    }
  }
  return v;
}

// Measured against the recomputed value, and absolutely below 1: 1000.01 reported for 1000 gives
// 1e-5. A non-finite side gives infinity, which fails any finite tolerance.
double relative_error(double reported, double at_x) {
  if (!std::isfinite(reported) || !std::isfinite(at_x)) return INFINITY;
  return std::fabs(reported - at_x) / std::max(1.0, std::fabs(at_x));
}

// One side's complementarity: the multiplier's part that pushes towards
// the bound times the distance from it (both scaled); with no bound on that
// side the multiplier itself is a dual infeasibility.
void complementarity(double multiplier, double distance, bool bounded, double& comp, double& infeasible) {
  // Callers pass the multiplier for the lower side and its negative for the upper, so at most one
  // of the two calls has an effect.
  if (multiplier <= 0.0) return;
  // A multiplier of 0.5 at distance 0.01 gives 0.005; without a bound it gives an infeasibility of
  // 0.5. A negative distance counts as 0, since the primal check already measures it.
  if (bounded) comp = std::max(comp, multiplier * std::max(0.0, distance));
  else infeasible = std::max(infeasible, multiplier);
}

}  // namespace

// A parameter that is not positive leaves the default of CheckTolerances in place.
CheckTolerances check_tolerances(const ParamMap& params) {
  CheckTolerances t;
  const double p = double_param(params, PX_PARAM_PRIMAL_TOLERANCE);
  const double d = double_param(params, PX_PARAM_OPTIMALITY_TOLERANCE);
  if (p > 0) t.primal = WIDENING * p;
  // With d = 1e-6 the dual tolerance becomes 1e-5 while the gap keeps 1e-6: the gap is relative to
  // the objective and is not widened.
  if (d > 0) {
    t.dual = WIDENING * d;
    t.gap = d;
  }
  const double i = double_param(params, PX_PARAM_MIP_INTEGRALITY_TOLERANCE);
  if (i > 0) t.integrality = i;
  return t;
}

std::string AnswerCheck::text() const {
  char figures[240];
  // An integer answer has no dual figures, so its line shows integrality instead.
  if (integer) {
    std::snprintf(figures, sizeof figures, "primal %.3g, integrality %.3g, objective %.3g", primal_violation,
                  integrality, objective_error);
  } else {
    std::snprintf(figures, sizeof figures, "primal %.3g, dual %.3g, complementarity %.3g, gap %.3g, objective %.3g",
                  primal_violation, dual_violation, complementarity, gap, objective_error);
  }
  char line[400];
  if (passed) std::snprintf(line, sizeof line, "check passed in %.6f s (%s)", seconds, figures);
  else
    std::snprintf(line, sizeof line, "check failed: %s (%s; row %d, variable %d) in %.6f s", failed, figures, row, col,
                  seconds);
  return line;
}

AnswerCheck check_continuous(const Model& m, const Solution& s, const CheckTolerances& tol) {
  const Timer timer;
  AnswerCheck c;
  const Program& p = m.program;
  const Analysis& a = m.analysis;
  const auto n = static_cast<std::size_t>(p.n_vars);
  const std::size_t rows = a.con.size();
  // Returns before x is indexed by the model's variables; passed keeps its default of false.
  if (s.primal.size() != n || !s.primal_available) {
    c.failed = "no values";
    c.seconds = timer.seconds();
    return c;
  }
  const std::vector<double>& x = s.primal;

  // Primal: rows and bounds.
  RowFigures r;
  row_figures(m, x, r);
  Worst worst_row, worst_col;
  for (std::size_t i = 0; i < rows; ++i)
    worst_row.take(violation(r.activity[i], r.lower[i], r.upper[i], r.scale[i]), static_cast<std::int32_t>(i));
  check_bounds(p, x, worst_col);
  c.primal_violation = std::max(worst_row.value, worst_col.value);
  // Only one of row and col is set, and a tie goes to the row. With no violation at all both stay
  // -1.
  c.row = worst_row.value >= worst_col.value ? worst_row.at : -1;
  c.col = worst_row.value >= worst_col.value ? -1 : worst_col.at;
  c.primal_feasible = c.primal_violation <= tol.primal;

  // The objective.
  std::vector<double> gradient;
  // The gradient comes back in the model's own sense and is turned to minimisation in the dual
  // part below.
  const double objective = objective_at(m, x, &gradient);
  c.objective_error = relative_error(s.objective, objective);

  // Dual: reduced costs from the duals, their signs and complementarity,
  // all in the minimising sense.
  bool dual_ok = true;
  // Duals are checked only when both vectors have the model's sizes. Otherwise just the two
  // optimal statuses demand them, and another status passes on its primal figures and objective.
  if (s.dual_available && s.dual.size() == rows && s.reduced_cost.size() == n) {
    const double sense = sense_of(p);
    // weight sums the duals' share in each variable's cost. largest keeps the biggest term in that
    // sum, the scale for errors left by cancellation.
    std::vector<double> weight(n, 0.0), largest(n, 0.0);
    double cost_scale = 1.0;
    for (std::size_t j = 0; j < n; ++j) {
      gradient[j] *= sense;
      largest[j] = std::fabs(gradient[j]);
      cost_scale = std::max(cost_scale, largest[j]);
    }
    double gap = 0.0;
    Worst dual_inf, comp;
    for (std::size_t i = 0; i < rows; ++i) {
      const double y = sense * s.dual[i];
      const RowForm& form = a.con[i];
      for (std::int64_t k = 0; k < form.lin.count; ++k) {
        const auto var = static_cast<std::size_t>(a.lin[static_cast<std::size_t>(form.lin.begin + k)].var);
        const double term = y * a.lin[static_cast<std::size_t>(form.lin.begin + k)].coef;
        // Only linear terms enter, so the reduced costs are right only for models whose rows are
        // linear.
        weight[var] += term;
        largest[var] = std::max(largest[var], std::fabs(term));
      }
      // A row is a variable (its activity) within its bounds; its dual
      // is positive towards the lower bound.
      const double scale_x = r.scale[i];
      double row_comp = 0.0, row_inf = 0.0;
      // A row with equal bounds is bounded on both sides, so its dual may have either sign.
      complementarity(y / cost_scale, (r.activity[i] - r.lower[i]) / scale_x, finite_bound(r.lower[i]), row_comp,
                      row_inf);
      complementarity(-y / cost_scale, (r.upper[i] - r.activity[i]) / scale_x, finite_bound(r.upper[i]), row_comp,
                      row_inf);
      // std::max keeps its first argument when the second is NaN, so complementarity would let a
      // NaN dual through unseen.
      if (std::isnan(y)) row_inf = INFINITY;
      // Recorded with -1 because the index ends up in col, which names variables, not rows.
      comp.take(row_comp, -1);
      dual_inf.take(row_inf, -1);
      // The gap adds up unscaled products of multiplier and distance over rows and variables. For
      // y = -2 at 0.5 below the upper bound, the next line subtracts -1 and so adds 1.
      if (y > 0 && finite_bound(r.lower[i])) gap += y * std::max(0.0, r.activity[i] - r.lower[i]);
      if (y < 0 && finite_bound(r.upper[i])) gap -= y * std::max(0.0, r.upper[i] - r.activity[i]);
    }
    double mismatch = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      // The reduced cost recomputed from the duals: a cost of 5 with y = 2 on a coefficient of 2
      // gives d = 1, at scale 5.
      const double d = gradient[j] - weight[j];
      const double scale = std::max(1.0, largest[j]);
      // The reported reduced cost is in the model's sense, so it is flipped before the comparison.
      mismatch = std::max(mismatch, std::fabs(d - sense * s.reduced_cost[j]) / scale);
      if (std::isnan(d)) mismatch = INFINITY;
      const double lo = p.lower[j], up = p.upper[j];
      const double scale_x = std::max(1.0, std::fabs(x[j]));
      double col_comp = 0.0, col_inf = 0.0;
      complementarity(d / scale, (x[j] - lo) / scale_x, finite_bound(lo), col_comp, col_inf);
      complementarity(-d / scale, (up - x[j]) / scale_x, finite_bound(up), col_comp, col_inf);
      comp.take(col_comp, static_cast<std::int32_t>(j));
      dual_inf.take(col_inf, static_cast<std::int32_t>(j));
      if (d > 0 && finite_bound(lo)) gap += d * std::max(0.0, x[j] - lo);
      if (d < 0 && finite_bound(up)) gap -= d * std::max(0.0, up - x[j]);
    }
    c.dual_violation = std::max(dual_inf.value, mismatch);
    c.complementarity = comp.value;
    c.gap = gap / std::max(1.0, std::fabs(objective));
    // The variable of a primal violation is kept; col turns to the dual side only when the primal
    // part holds.
    if (c.primal_feasible && (dual_inf.value > tol.dual || mismatch > tol.dual || comp.value > tol.dual))
      c.col = dual_inf.value >= comp.value ? dual_inf.at : comp.at;
    dual_ok = c.dual_violation <= tol.dual && c.complementarity <= tol.dual && c.gap <= tol.gap;
  } else if (s.status == PX_STATUS_OPTIMAL || s.status == PX_STATUS_BASIC_OPT) {
    c.failed = "no duals for an optimum";
    dual_ok = false;
  }

  c.overflow = !std::isfinite(objective) || !std::isfinite(s.objective);
  // The first reason that applies is reported. A missing-duals reason set above gives way to a
  // primal or objective failure, and the test for an empty text keeps it from being replaced by a
  // dual one.
  if (c.overflow) c.failed = "the objective is not a finite number";
  else if (!c.primal_feasible) c.failed = c.row >= 0 ? "a row is violated" : "a bound is violated";
  else if (c.objective_error > tol.primal) c.failed = "the objective does not match its value at x";
  else if (!dual_ok && c.failed[0] == '\0')
    c.failed = c.dual_violation > tol.dual    ? "the duals are infeasible"
               : c.complementarity > tol.dual ? "complementarity does not hold"
                                              : "the duality gap is too large";
  // The verdict rests on the text alone, so a new test must set failed to have an effect.
  c.passed = c.failed[0] == '\0';
  c.seconds = timer.seconds();
  return c;
}

AnswerCheck check_integer(const Model& m, const std::vector<double>& x, double objective, const CheckTolerances& tol) {
  const Timer timer;
  AnswerCheck c;
  c.integer = true;
  const Program& p = m.program;
  const Analysis& a = m.analysis;
  const auto n = static_cast<std::size_t>(p.n_vars);
  if (x.size() != n) {
    c.failed = "no values";
    c.seconds = timer.seconds();
    return c;
  }
  // Rows: linear and quadratic ones from their forms, the others from
  // their code.
  RowFigures r;
  row_figures(m, x, r);
  Worst worst_row, worst_col;
  std::vector<double> stack;
  const EvalContext ctx = solve_context(m);
  bool evaluates = true;
  for (std::size_t i = 0; i < a.con.size(); ++i) {
    const RowForm& form = a.con[i];
    double v = r.activity[i], lo = r.lower[i], up = r.upper[i], scale = r.scale[i];
    if (form.kind == RowKind::nonlinear) {
      // A row that does not evaluate counts as infinitely violated, and the loop goes on so that
      // the other rows are still measured.
      if (value_at(m, ctx, p.rows[i], form, x, stack, v) != 0) {
        evaluates = false;
        worst_row.take(INFINITY, static_cast<std::int32_t>(i));
        continue;
      }
      // The constant passed is 0 because v already includes it; passing form.constant would count
      // it twice.
      row_bounds(p.row_type[i], 0.0, p.row_range.empty() ? 0.0 : p.row_range[i], lo, up);
      // No separate terms are at hand here, so the row's own value stands in for the largest one.
      scale = std::max(std::fabs(v), bound_scale(lo, up));
    }
    worst_row.take(violation(v, lo, up, scale), static_cast<std::int32_t>(i));
  }
  check_bounds(p, x, worst_col);
  c.primal_violation = std::max(worst_row.value, worst_col.value);
  c.row = worst_row.value >= worst_col.value ? worst_row.at : -1;
  c.col = worst_row.value >= worst_col.value ? -1 : worst_col.at;

  // Integrality and the sets.
  Worst whole;
  // The distance is absolute, not scaled by the value: 2.9999995 is off by 5e-7.
  for (std::size_t j = 0; j < n; ++j)
    if (p.var_type[j] != 'C') whole.take(std::fabs(x[j] - std::round(x[j])), static_cast<std::int32_t>(j));
  const SideData& side = m.side;
  auto nonzero = [&](std::int32_t j) { return std::fabs(x[static_cast<std::size_t>(j)]) > tol.integrality; };
  bool sets_hold = true;
  // set_start has one entry more than there are sets. Writing k + 1 < size also copes with an
  // empty vector, where size - 1 would wrap around.
  for (std::size_t k = 0; k + 1 < side.set_start.size() && k < side.set_type.size(); ++k) {
    // Holds positions within set_members rather than variable numbers, so that neighbours can be
    // told by the order of the set.
    std::vector<std::int32_t> on;
    for (std::int32_t q = side.set_start[k]; q < side.set_start[k + 1]; ++q)
      if (nonzero(side.set_members[static_cast<std::size_t>(q)])) on.push_back(q);
    switch (side.set_type[k]) {
      case 1: sets_hold = sets_hold && on.size() <= 1; break;
      // Two nonzero members must be adjacent: positions 4 and 5 hold, 4 and 6 do not.
      case 2: sets_hold = sets_hold && (on.size() <= 1 || (on.size() == 2 && on[1] == on[0] + 1)); break;
      // Members must be whole here even when their own type is 'C', and must sum to 1. An all-zero
      // set therefore fails.
      case 3: {
        double sum = 0.0;
        for (std::int32_t q = side.set_start[k]; q < side.set_start[k + 1]; ++q) {
          const double v = x[static_cast<std::size_t>(side.set_members[static_cast<std::size_t>(q)])];
          whole.take(std::fabs(v - std::round(v)), side.set_members[static_cast<std::size_t>(q)]);
          sum += v;
        }
        // The slack grows with the nonzero members, each of which may be off by the tolerance:
        // three of them at 1e-6 allow 3e-6.
        sets_hold = sets_hold &&
                    std::fabs(sum - 1.0) <= tol.integrality * static_cast<double>(std::max<std::size_t>(1, on.size()));
        break;
      }
      default: sets_hold = sets_hold && static_cast<std::int32_t>(on.size()) <= side.set_card[k]; break;
    }
  }
  for (std::size_t k = 0; k < side.semicont_var.size(); ++k) {
    const double v = x[static_cast<std::size_t>(side.semicont_var[k])];
    // Zero is allowed even when it lies below semicont_lower. With limits 5 and 20, 0 holds, while
    // 3 is violated by 2 / 3.
    if (std::fabs(v) <= tol.integrality) continue;
    worst_col.take(violation(v, side.semicont_lower[k], side.semicont_upper[k], std::max(1.0, std::fabs(v))),
                   side.semicont_var[k]);
  }
  // Taken again because the semicontinuous violations entered worst_col after the first maximum.
  c.primal_violation = std::max(c.primal_violation, worst_col.value);
  c.integrality = whole.value;
  c.primal_feasible = evaluates && c.primal_violation <= tol.primal && c.integrality <= tol.integrality && sets_hold;

  // The objective at x.
  double at_x = 0.0;
  bool objective_evaluates = true;
  // Without an objective at_x stays 0, and the reported value is compared with that.
  if (!p.objectives.empty() && !a.obj.empty()) {
    if (a.obj[0].kind == RowKind::nonlinear) {
      objective_evaluates = value_at(m, ctx, p.objectives[0], a.obj[0], x, stack, at_x) == 0;
    } else {
      at_x = objective_at(m, x, nullptr);
    }
  }
  c.objective_error = objective_evaluates ? relative_error(objective, at_x) : INFINITY;

  c.overflow = !objective_evaluates || !std::isfinite(objective) || !std::isfinite(at_x);
  // An unevaluated row also has an infinite violation, so it is tested before the primal figure to
  // get its own message.
  if (c.overflow) c.failed = "the objective is not a finite number";
  else if (!evaluates) c.failed = "a row does not evaluate";
  else if (c.primal_violation > tol.primal) c.failed = c.row >= 0 ? "a row is violated" : "a bound is violated";
  else if (c.integrality > tol.integrality) {
    c.failed = "an integer variable is fractional";
    // Replaces the variable of the bound check, which is within tolerance on this branch.
    c.col = whole.at;
  } else if (!sets_hold) c.failed = "an ordered or cardinality set is violated";
  else if (c.objective_error > tol.primal) c.failed = "the objective does not match its value at x";
  c.passed = c.failed[0] == '\0';
  c.seconds = timer.seconds();
  return c;
}

}  // namespace pelka
