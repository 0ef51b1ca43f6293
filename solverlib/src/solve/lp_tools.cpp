// The linear program of a model at a point (lp_tools.h).
#include "solve/lp_tools.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "analysis/lp_form.h"
#include "code/derivatives.h"
#include "code/evaluator.h"

namespace pelka {

// The order of the rows does not matter: a quadratic row raises the form only from linear, while a
// nonlinear row sets it outright, so a quadratic row seen later cannot lower it again.
ModelForm model_form(const Model& m) {
  ModelForm form = ModelForm::linear;
  auto see = [&](const RowForm& f) {
    if (f.kind == RowKind::nonlinear) form = ModelForm::nonlinear;
    else if (f.kind == RowKind::quadratic && form == ModelForm::linear) form = ModelForm::quadratic;
  };
  for (const RowForm& f : m.analysis.obj) see(f);
  for (const RowForm& f : m.analysis.con) see(f);
  return form;
}

bool has_integers(const Model& m) {
  return std::any_of(m.program.var_type.begin(), m.program.var_type.end(), [](char t) { return t != 'C'; });
}

namespace {

// The linear form of one row at x: its gradient there (reverse mode over
// the row's recorded code) and the constant that makes it exact at x.
int linear_form_at(const Model& m, const RowCode& code, const RowForm& f, std::vector<double>& x,
                   std::vector<LinearTerm>& terms, double& constant) {
  const Analysis& a = m.analysis;
  terms.clear();
  // The stored terms hold at any x, so a linear row needs neither the tape nor the point.
  if (f.kind == RowKind::linear) {
    terms.assign(a.lin.begin() + f.lin.begin, a.lin.begin() + f.lin.begin + f.lin.count);
    constant = f.constant;
    return PXERR_NO_ERROR;
  }
  const EvalContext ctx = context_of(m.program);
  RowTape tape;
  if (int rc = tape.record(ctx, m.program.code.data() + code.start, code.length); rc != 0) return rc;
  std::vector<double> gradient(tape.vars().size());
  double value = 0.0;
  if (int rc = tape.gradient(ctx, x.data(), value, gradient.data()); rc != 0) return rc;
  constant = value;
  for (std::size_t k = 0; k < gradient.size(); ++k) {
    const std::int32_t j = tape.vars()[k];
    const double g = gradient[k];
    if (!std::isfinite(g)) return PXERR_NUMERIC_ERROR;
    if (g != 0.0) terms.push_back({j, g});
    // Taking off the terms' share at x leaves the constant with which the linear form meets the
    // row's own value there. For a row x*x at 3 the value is 9 and the gradient 6, so the constant
    // becomes 9 - 18 = -9, and 6x - 9 gives 9 again.
    constant -= g * x[static_cast<std::size_t>(j)];
  }
  return PXERR_NO_ERROR;
}

}  // namespace

int linearised_lp(const Model& m, const double* x, backend::LpProblem& lp) {
  // For a model that is not linear, the costs, the row bounds and the matrix are replaced below;
  // the column bounds stay as build_lp set them.
  lp = build_lp(m);
  if (model_form(m) == ModelForm::linear) return PXERR_NO_ERROR;
  const Program& p = m.program;
  const Analysis& a = m.analysis;
  std::vector<double> point(x, x + p.n_vars);
  std::vector<LinearTerm> terms;
  double constant = 0.0;
  const auto n = static_cast<std::size_t>(p.n_vars);
  // Cleared first, because the loop below writes just the variables with a nonzero gradient. The
  // objective's constant does not enter the costs.
  std::fill(lp.obj.begin(), lp.obj.end(), 0.0);
  if (!a.obj.empty()) {
    if (int rc = linear_form_at(m, p.objectives[0], a.obj[0], point, terms, constant); rc != 0) return rc;
    const double sense = !p.obj_sense.empty() && p.obj_sense[0] == PX_MAX ? -1.0 : 1.0;
    for (const LinearTerm& t : terms) lp.obj[static_cast<std::size_t>(t.var)] = sense * t.coef;
  }
  // The rows, row-wise, then by columns.
  std::vector<std::vector<LinearTerm>> rows(p.rows.size());
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    if (int rc = linear_form_at(m, p.rows[i], a.con[i], point, rows[i], constant); rc != 0) return rc;
    double lo, up;
    row_bounds(p.row_type[i], constant, p.row_range.empty() ? 0.0 : p.row_range[i], lo, up);
    lp.row_lower[i] = lo <= -PX_INFINITY ? -backend::INF : lo;
    lp.row_upper[i] = up >= PX_INFINITY ? backend::INF : up;
  }
  // Counting one place up lets the running sum turn counts into column starts. Three columns with
  // 2, 0 and 1 entries give 0, 2, 0, 1 and then 0, 2, 2, 3.
  std::vector<std::int64_t> count(n + 1, 0);
  for (const auto& r : rows)
    for (const LinearTerm& t : r) ++count[static_cast<std::size_t>(t.var) + 1];
  for (std::size_t j = 0; j < n; ++j) count[j + 1] += count[j];
  // Copied before the next pass, which uses count as the write position of each column and moves
  // it on. Rows are visited in order, so the row indices ascend within a column.
  lp.col_start = count;
  lp.row_index.assign(static_cast<std::size_t>(count[n]), 0);
  lp.values.assign(static_cast<std::size_t>(count[n]), 0.0);
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const LinearTerm& t : rows[i]) {
      const auto at = static_cast<std::size_t>(count[static_cast<std::size_t>(t.var)]++);
      lp.row_index[at] = static_cast<std::int32_t>(i);
      lp.values[at] = t.coef;
    }
  return PXERR_NO_ERROR;
}

}  // namespace pelka
