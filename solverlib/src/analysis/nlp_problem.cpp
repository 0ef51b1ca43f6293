// A model as a smooth nonlinear program (see nlp_problem.h).
#include "analysis/nlp_problem.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "analysis/lp_form.h"

namespace pelka {
namespace {

// Caps the second-derivative pattern of a single nonlinear function; collect takes the smaller of
// this and the caller's hessian_limit.
constexpr std::size_t ROW_HESSIAN_LIMIT = 1'000'000;

// Two infinities meet here, the library's and the solver's. A bound that reaches either one
// becomes the solver's; finite bounds pass unchanged.
double solver_bound(double v) {
  if (v >= PX_INFINITY || v >= backend::NLP_INF) return backend::NLP_INF;
  if (v <= -PX_INFINITY || v <= -backend::NLP_INF) return -backend::NLP_INF;
  return v;
}

}  // namespace

// The evaluator needs the handle and the user's callback as well as the program, because a row may
// call a user function during the solve.
EvalContext solve_context(const Model& m) {
  EvalContext ctx = context_of(m.program);
  ctx.handle = handle_of(m);
  ctx.usercalc = m.callbacks.usercalc;
  ctx.usercalc_data = m.callbacks.usercalc_data;
  return ctx;
}

// Fills f in one of two ways. A nonlinear function is recorded on a tape, and f.code points into
// the model's own code array, so that array must stay in place as long as f is evaluated. Linear
// and quadratic functions become coefficients over f.vars.
int NlpProblem::build_function(const Model& m, const RowForm& form, const RowCode& rc, Function& f) {
  const Analysis& a = m.analysis;
  f.kind = form.kind;
  f.constant = form.constant;
  if (form.kind == RowKind::nonlinear) {
    f.code = m.program.code.data() + rc.start;
    f.length = rc.length;
    if (int r = f.tape.record(ctx_, f.code, f.length); r != 0) return r;
    f.vars = f.tape.vars();
    nonsmooth = nonsmooth || f.tape.nonsmooth();
    uses_user_function = uses_user_function || f.tape.has_user_function();
    return 0;
  }
  for (std::int64_t k = 0; k < form.lin.count; ++k) f.vars.push_back(a.lin[form.lin.begin + k].var);
  for (std::int64_t k = 0; k < a.quad_of(form).count; ++k) {
    f.vars.push_back(a.quad[a.quad_of(form).begin + k].var1);
    f.vars.push_back(a.quad[a.quad_of(form).begin + k].var2);
  }
  // Sorted and unique, f.vars gives each variable one local position, which pos finds by binary
  // search. Terms on variables 7, 2, 7 give vars {2, 7}, so variable 7 has position 1.
  std::sort(f.vars.begin(), f.vars.end());
  f.vars.erase(std::unique(f.vars.begin(), f.vars.end()), f.vars.end());
  auto pos = [&](std::int32_t v) {
    return static_cast<std::int32_t>(std::lower_bound(f.vars.begin(), f.vars.end(), v) - f.vars.begin());
  };
  f.lin.assign(f.vars.size(), 0.0);
  for (std::int64_t k = 0; k < form.lin.count; ++k) {
    const LinearTerm& t = a.lin[form.lin.begin + k];
    // Adding rather than assigning merges repeated terms: 2x + 3x is stored as 5.
    f.lin[static_cast<std::size_t>(pos(t.var))] += t.coef;
  }
  for (std::int64_t k = 0; k < a.quad_of(form).count; ++k) {
    const QuadTerm& t = a.quad[a.quad_of(form).begin + k];
    // From here on var1 and var2 are positions in f.vars, not model variables, so readers of
    // f.quad must map them back through f.vars.
    f.quad.push_back({pos(t.var1), pos(t.var2), t.coef});
  }
  return 0;
}

// The order matters: ctx_ is set before any tape is recorded, bounds before the start point is
// clamped to them, and every function is built before the Jacobian layout and the Hessian, which
// depend on the variable lists and on nonsmooth.
int NlpProblem::build(const Model& m, const EvalContext& ctx, const NlpOptions& options) {
  const Program& p = m.program;
  const Analysis& a = m.analysis;
  ctx_ = ctx;
  options_ = options;
  n_ = p.n_vars;
  has_objective = !p.objectives.empty();
  // A maximised objective is negated in eval_f, eval_grad_f and eval_hess, so the solver can
  // always minimise.
  sense = has_objective && !p.obj_sense.empty() && p.obj_sense[0] == PX_MAX ? -1.0 : 1.0;
  const auto n = static_cast<std::size_t>(n_);
  x_lower.resize(n);
  x_upper.resize(n);
  for (std::size_t j = 0; j < n; ++j) {
    x_lower[j] = solver_bound(p.lower[j]);
    x_upper[j] = solver_bound(p.upper[j]);
  }
  var_type.assign(p.var_type.begin(), p.var_type.end());
  if (var_type.size() != n) var_type.assign(n, 'C');
  start_point.resize(n);
  for (std::size_t j = 0; j < n; ++j) {
    const double s = p.start_point.empty() ? 0.0 : p.start_point[j];
    // A missing start point counts as 0 and is then moved into the bounds: with bounds 2 to 5 the
    // variable starts at 2.
    start_point[j] = std::clamp(s, x_lower[j], x_upper[j]);
  }
  if (has_objective) {
    if (int rc = build_function(m, a.obj[0], p.objectives[0], obj_); rc != 0) {
      // Row -1 stands for the objective, here and in the calls to fail.
      error_row = -1;
      return rc;
    }
  }
  rows_.resize(p.rows.size());
  g_lower.resize(p.rows.size());
  g_upper.resize(p.rows.size());
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    if (int rc = build_function(m, a.con[i], p.rows[i], rows_[i]); rc != 0) {
      error_row = static_cast<std::int32_t>(i);
      return rc;
    }
    double lo, up;
    // These limits apply to the row's value without its constant, which is why eval_g and
    // infeasibility subtract the constant before they use them.
    row_bounds(p.row_type[i], rows_[i].constant, p.row_range.empty() ? 0.0 : p.row_range[i], lo, up);
    g_lower[i] = solver_bound(lo);
    g_upper[i] = solver_bound(up);
  }
  // The Jacobian: each row's variables in order.
  jac_row_start_.assign(rows_.size() + 1, 0);
  // Row i owns the slots from jac_row_start_[i] up to jac_row_start_[i + 1]. Rows with 2 and 3
  // variables give starts 0, 2, 5.
  jac_col_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    jac_col_.insert(jac_col_.end(), rows_[i].vars.begin(), rows_[i].vars.end());
    jac_row_start_[i + 1] = static_cast<std::int32_t>(jac_col_.size());
  }
  build_hessian(options);
  work_.assign(n, 0.0);
  return 0;
}

// The Hessian of the Lagrangian: the union of every function's entries.
void NlpProblem::build_hessian(const NlpOptions& options) {
  // When the library decides, one nonsmooth function is enough to give up the exact Hessian. Both
  // difference methods rule it out even if it was asked for.
  exact_hessian_ = (options.hessian == HessianChoice::exact || (options.hessian == HessianChoice::library && !nonsmooth)) &&
                   (options.method == DerivativeMethod::reverse || options.method == DerivativeMethod::forward);
  std::vector<std::int64_t> keys;
  // Packs a pair of variables into one number, larger index first, so (i, j) and (j, i) share a
  // lower-triangle entry. With 10 variables, (2, 7) gives 72, which is later split back into row 7
  // and column 2.
  auto key = [&](std::int32_t i, std::int32_t j) {
    return static_cast<std::int64_t>(std::max(i, j)) * n_ + std::min(i, j);
  };
  // Lists the second-derivative entries of one function and adds their keys to the shared list.
  // False means the pattern was refused, and the exact Hessian is dropped for the whole problem.
  auto collect = [&](Function& f) {
    f.hess.clear();
    if (f.kind == RowKind::linear) return true;
    if (f.kind == RowKind::quadratic) {
      for (const QuadTerm& t : f.quad) {
        const std::int32_t i = f.vars[static_cast<std::size_t>(t.var1)], j = f.vars[static_cast<std::size_t>(t.var2)];
        // The second derivative of 3x² is 6, while 3xy contributes 3 to its single lower-triangle
        // entry. These entries hold model variables; those of nonlinear functions below hold local
        // positions.
        f.hess.push_back({i, j, 0, t.var1 == t.var2 ? 2 * t.coef : t.coef});
        keys.push_back(key(i, j));
      }
      return true;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> pattern;
    if (!f.tape.hessian_pattern(pattern, std::min(ROW_HESSIAN_LIMIT, options.hessian_limit))) return false;
    // Columns of one colour share a single Hessian-vector product in add_hessian. That works only
    // if no listed entry has another column of its colour that is nonzero in the same row.
    const int colours = colour_columns(static_cast<std::int32_t>(f.vars.size()), pattern, f.colour);
    // Entries of one colour must lie side by side, because colour_start describes them as a range.
    std::sort(pattern.begin(), pattern.end(), [&](const auto& x, const auto& y) {
      return f.colour[static_cast<std::size_t>(x.second)] < f.colour[static_cast<std::size_t>(y.second)];
    });
    f.colour_start.assign(static_cast<std::size_t>(colours) + 1, 0);
    for (auto [i, j] : pattern) {
      // Counts go one slot late so that the running sum below turns them into starts: 3, 1 and 2
      // entries become 0, 3, 4, 6.
      ++f.colour_start[static_cast<std::size_t>(f.colour[static_cast<std::size_t>(j)]) + 1];
      f.hess.push_back({i, j, 0, 0.0});
      keys.push_back(key(f.vars[static_cast<std::size_t>(i)], f.vars[static_cast<std::size_t>(j)]));
    }
    for (int c = 0; c < colours; ++c)
      f.colour_start[static_cast<std::size_t>(c) + 1] += f.colour_start[static_cast<std::size_t>(c)];
    return true;
  };
  if (exact_hessian_) {
    bool ok = !has_objective || collect(obj_);
    for (std::size_t i = 0; ok && i < rows_.size(); ++i) {
      ok = collect(rows_[i]);
      // Rows often repeat the same pairs, so the limit is tested on distinct keys. Waiting for
      // twice the limit keeps the sorting rare: with a limit of 100, the 201st key triggers a
      // clean-up, and more than 100 survivors end the attempt.
      if (keys.size() > 2 * options.hessian_limit) {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        ok = ok && keys.size() <= options.hessian_limit;
      }
    }
    exact_hessian_ = ok;
  }
  hess_row_.clear();
  hess_col_.clear();
  if (exact_hessian_) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // The loop tests only lists longer than twice the limit, so the final count still has to be
    // checked. On failure the structure stays empty.
    exact_hessian_ = keys.size() <= options.hessian_limit;
  }
  if (exact_hessian_) {
    for (std::int64_t k : keys) {
      hess_row_.push_back(static_cast<std::int32_t>(k / n_));
      hess_col_.push_back(static_cast<std::int32_t>(k % n_));
    }
    // Gives each entry its slot in the values array. The search finds an exact match because
    // collect stored the same key, and functions that share a pair of variables share the slot.
    auto place = [&](Function& f) {
      for (HessEntry& e : f.hess) {
        std::int32_t i = e.i, j = e.j;
        if (f.kind == RowKind::nonlinear) {
          i = f.vars[static_cast<std::size_t>(e.i)];
          j = f.vars[static_cast<std::size_t>(e.j)];
        }
        e.pos = std::lower_bound(keys.begin(), keys.end(), key(i, j)) - keys.begin();
      }
    };
    if (has_objective) place(obj_);
    for (Function& f : rows_) place(f);
  }
}

// The result includes the function's constant for linear and quadratic functions; x is indexed by
// model variable.
int NlpProblem::value_of(Function& f, const double* x, double& v) {
  if (f.kind == RowKind::nonlinear) return f.tape.value(ctx_, x, v);
  double s = f.constant;
  for (std::size_t k = 0; k < f.vars.size(); ++k) s += f.lin[k] * x[f.vars[k]];
  for (const QuadTerm& t : f.quad)
    s += t.coef * x[f.vars[static_cast<std::size_t>(t.var1)]] * x[f.vars[static_cast<std::size_t>(t.var2)]];
  v = s;
  return std::isfinite(v) ? 0 : PXERR_NUMERIC_ERROR;
}

// Writes one derivative per entry of f.vars, in that order. For the forward and difference
// methods, prepare_point must have been called with the same x. Linear and quadratic functions use
// exact formulas whatever the method.
int NlpProblem::gradient_of(Function& f, const double* x, double* grad) {
  const std::size_t k = f.vars.size();
  if (f.kind != RowKind::nonlinear) {
    for (std::size_t i = 0; i < k; ++i) grad[i] = f.lin[i];
    for (const QuadTerm& t : f.quad) {
      const auto p1 = static_cast<std::size_t>(t.var1), p2 = static_cast<std::size_t>(t.var2);
      // For a square both lines hit the same slot, which supplies the factor 2: 3x² at x = 2 gives
      // 6 + 6 = 12.
      grad[p1] += t.coef * x[f.vars[p2]];
      grad[p2] += t.coef * x[f.vars[p1]];
    }
    return 0;
  }
  double v = 0.0;
  switch (options_.method) {
    case DerivativeMethod::reverse: return f.tape.gradient(ctx_, x, v, grad);
    case DerivativeMethod::forward: {
      // One pass of the evaluator per variable, each carrying its direction
      // (the point is in tangent_x_, see prepare_point).
      for (std::size_t i = 0; i < k; ++i) {
        const auto j = static_cast<std::size_t>(f.vars[i]);
        tangent_x_[j].d = 1.0;
        Tangent out;
        const int rc = evaluate(ctx_, f.code, f.length, tangent_x_.data(), out, tangent_stack_);
        // Cleared before the error check, so the shared point has no direction left for the next
        // variable or function, even after a failure.
        tangent_x_[j].d = 0.0;
        if (rc != 0) return rc;
        grad[i] = out.d;
      }
      return 0;
    }
    case DerivativeMethod::forward_differences:
    case DerivativeMethod::central_differences: {
      // The point is in xwork_ (see prepare_point); each step is undone.
      const bool central = options_.method == DerivativeMethod::central_differences;
      std::vector<double>& stack = value_stack_;
      double f0 = 0.0;
      if (int rc = evaluate(ctx_, f.code, f.length, xwork_.data(), f0, stack); rc != 0) return rc;
      for (std::size_t i = 0; i < k; ++i) {
        const auto j = static_cast<std::size_t>(f.vars[i]);
        // The step grows with the variable: forward differences use 1.5e-8 up to |x| = 1 and
        // 1.5e-5 at x = 1000. Central differences can take a longer step because their truncation
        // error falls with h squared.
        const double h = (central ? 6e-6 : 1.5e-8) * std::max(1.0, std::fabs(x[j]));
        double up = 0.0, down = f0;
        xwork_[j] = x[j] + h;
        int rc = evaluate(ctx_, f.code, f.length, xwork_.data(), up, stack);
        if (rc == 0 && central) {
          xwork_[j] = x[j] - h;
          rc = evaluate(ctx_, f.code, f.length, xwork_.data(), down, stack);
        }
        // Copied back from x rather than computed by undoing the step, so no rounding error builds
        // up, and done before a failure can return.
        xwork_[j] = x[j];
        if (rc != 0) return rc;
        grad[i] = (up - down) / (central ? 2 * h : h);
      }
      return 0;
    }
  }
  return 0;
}

// The value is in the model's own direction; eval_f applies sense.
int NlpProblem::objective_value(const double* x, double& f) {
  if (!has_objective) {
    f = 0.0;
    return 0;
  }
  return value_of(obj_, x, f);
}

int NlpProblem::row_value(std::int32_t i, const double* x, double& f) {
  return value_of(rows_[static_cast<std::size_t>(i)], x, f);
}

// The largest absolute violation of a variable bound or row limit, 0 when there is none. A row
// that cannot be evaluated gives -1, so callers must check the sign before comparing with a
// tolerance.
double NlpProblem::infeasibility(const double* x) {
  double worst = 0.0;
  for (std::int32_t j = 0; j < n_; ++j) {
    worst = std::max(worst, x_lower[static_cast<std::size_t>(j)] - x[j]);
    worst = std::max(worst, x[j] - x_upper[static_cast<std::size_t>(j)]);
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    double v = 0.0;
    if (value_of(rows_[i], x, v) != 0) return -1.0;
    v -= rows_[i].constant;
    worst = std::max(worst, g_lower[i] - v);
    worst = std::max(worst, v - g_upper[i]);
  }
  return worst;
}

void NlpProblem::bounds(double* xl, double* xu, double* gl, double* gu) const {
  std::copy(x_lower.begin(), x_lower.end(), xl);
  std::copy(x_upper.begin(), x_upper.end(), xu);
  std::copy(g_lower.begin(), g_lower.end(), gl);
  std::copy(g_upper.begin(), g_upper.end(), gu);
}

void NlpProblem::start(double* x) const { std::copy(start_point.begin(), start_point.end(), x); }

// The order must match eval_jac, where gradient_of writes each row's derivatives in the order of
// its variables.
void NlpProblem::jacobian_structure(std::int32_t* rows, std::int32_t* cols) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    for (std::int32_t k = jac_row_start_[i]; k < jac_row_start_[i + 1]; ++k) {
      rows[k] = static_cast<std::int32_t>(i);
      cols[k] = jac_col_[static_cast<std::size_t>(k)];
    }
}

// Lower triangle only, in the slot order that eval_hess fills; nothing is written when there is no
// exact Hessian.
void NlpProblem::hessian_structure(std::int32_t* rows, std::int32_t* cols) const {
  std::copy(hess_row_.begin(), hess_row_.end(), rows);
  std::copy(hess_col_.begin(), hess_col_.end(), cols);
}

bool NlpProblem::eval_f(const double* x, double& f) {
  double v = 0.0;
  if (int rc = objective_value(x, v); rc != 0) return fail(-1, rc);
  f = sense * v;
  return true;
}

// Makes the working copy that gradient_of perturbs and restores, so one call serves all functions
// at the same point. The reverse method reads x directly and needs no copy.
void NlpProblem::prepare_point(const double* x) {
  if (options_.method == DerivativeMethod::forward) {
    tangent_x_.resize(static_cast<std::size_t>(n_));
    for (std::int32_t j = 0; j < n_; ++j) tangent_x_[static_cast<std::size_t>(j)] = {x[j], 0.0};
  } else if (options_.method != DerivativeMethod::reverse) {
    xwork_.assign(x, x + n_);
  }
}

bool NlpProblem::eval_grad_f(const double* x, double* grad) {
  std::fill(grad, grad + n_, 0.0);
  if (!has_objective) return true;
  prepare_point(x);
  work_.resize(obj_.vars.size());
  if (int rc = gradient_of(obj_, x, work_.data()); rc != 0) return fail(-1, rc);
  // Spreads the compact derivatives over the full vector. Variables outside the objective keep the
  // zero set above, and assignment is enough because f.vars has no duplicates.
  for (std::size_t k = 0; k < obj_.vars.size(); ++k) grad[obj_.vars[k]] = sense * work_[k];
  return true;
}

bool NlpProblem::eval_g(const double* x, double* g) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    double v = 0.0;
    if (int rc = value_of(rows_[i], x, v); rc != 0) return fail(static_cast<std::int32_t>(i), rc);
    g[i] = v - rows_[i].constant;
  }
  return true;
}

bool NlpProblem::eval_jac(const double* x, double* values) {
  prepare_point(x);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    double* out = values + jac_row_start_[i];
    if (int rc = gradient_of(rows_[i], x, out); rc != 0) return fail(static_cast<std::int32_t>(i), rc);
  }
  return true;
}

// Adds weight times the function's second derivatives to values, so the caller must clear the
// array first. A zero weight skips the function, and with it any evaluation error it would have
// raised.
void NlpProblem::add_hessian(Function& f, const double* x, double weight, double* values, bool& ok) {
  if (weight == 0.0 || f.kind == RowKind::linear) return;
  if (f.kind == RowKind::quadratic) {
    for (const HessEntry& e : f.hess) values[e.pos] += weight * e.coef;
    return;
  }
  const std::size_t k = f.vars.size();
  work_.assign(k, 0.0);
  work2_.assign(k, 0.0);
  const std::size_t colours = f.colour_start.empty() ? 0 : f.colour_start.size() - 1;
  for (std::size_t c = 0; c < colours; ++c) {
    if (f.colour_start[c] == f.colour_start[c + 1]) continue;
    // The direction has 1 in every column of this colour. The product then holds, at row h.i, the
    // sum over those columns, which is the wanted entry as the others are zero there.
    for (std::size_t i = 0; i < k; ++i) work_[i] = f.colour[i] == static_cast<std::int32_t>(c) ? 1.0 : 0.0;
    if (f.tape.hessian_vector(ctx_, x, work_.data(), work2_.data()) != 0) {
      ok = false;
      return;
    }
    for (std::int32_t e = f.colour_start[c]; e < f.colour_start[c + 1]; ++e) {
      const HessEntry& h = f.hess[static_cast<std::size_t>(e)];
      values[h.pos] += weight * work2_[static_cast<std::size_t>(h.i)];
    }
  }
}

// Only the objective's weight carries sense, since rows are passed to the solver unnegated. Any
// failed product is reported as a numeric error, and values may then be partly filled.
bool NlpProblem::eval_hess(const double* x, double obj_factor, const double* lambda, double* values) {
  std::fill(values, values + hess_row_.size(), 0.0);
  bool ok = true;
  if (has_objective) add_hessian(obj_, x, sense * obj_factor, values, ok);
  if (!ok) return fail(-1, PXERR_NUMERIC_ERROR);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    add_hessian(rows_[i], x, lambda[i], values, ok);
    if (!ok) return fail(static_cast<std::int32_t>(i), PXERR_NUMERIC_ERROR);
  }
  return true;
}

}  // namespace pelka
