// Linear programs as instruction code and back.
#include "linear_model.h"

#include <algorithm>

#include "analysis.h"
#include "lp_form.h"

namespace pelka {

void set_linear_model(Model& m, const LinearModel& lp) {
  reset_model_data(m);
  Program& p = m.program;
  Analysis& a = m.analysis;
  p.n_vars = lp.n_cols;
  p.var_type = lp.var_type;
  if (p.var_type.empty()) p.var_type.assign(static_cast<std::size_t>(lp.n_cols), 'C');
  p.lower = lp.lower;
  p.upper = lp.upper;
  p.row_type = lp.row_type;
  p.row_property.assign(static_cast<std::size_t>(lp.n_rows), 0);
  if (std::any_of(lp.range.begin(), lp.range.end(), [](double r) { return r != 0.0; }))
    p.row_range = lp.range;

  // Rows from the columns: count, then fill.
  const auto rows = static_cast<std::size_t>(lp.n_rows);
  std::vector<std::vector<LinearTerm>> row_terms(rows);
  for (std::int32_t j = 0; j < lp.n_cols; ++j)
    for (std::int64_t k = lp.col_start[static_cast<std::size_t>(j)]; k < lp.col_start[static_cast<std::size_t>(j) + 1]; ++k)
      if (lp.values[static_cast<std::size_t>(k)] != 0.0)
        row_terms[static_cast<std::size_t>(lp.row_index[static_cast<std::size_t>(k)])].push_back(
            {j, lp.values[static_cast<std::size_t>(k)]});

  std::vector<LinearTerm> obj_terms;
  for (std::int32_t j = 0; j < lp.n_cols; ++j)
    if (lp.obj[static_cast<std::size_t>(j)] != 0.0) obj_terms.push_back({j, lp.obj[static_cast<std::size_t>(j)]});

  auto add_form = [&](const std::vector<LinearTerm>& terms, double constant, RowForm& f) {
    f.kind = RowKind::linear;
    f.constant = constant;
    f.lin = {static_cast<std::int64_t>(a.lin.size()), static_cast<std::int64_t>(terms.size())};
    a.lin.insert(a.lin.end(), terms.begin(), terms.end());
  };
  // The rows are linear: they keep no code.
  p.objectives.resize(1);
  p.obj_sense.push_back(lp.sense);
  a.obj.resize(1);
  add_form(obj_terms, lp.obj_const, a.obj[0]);
  a.con.resize(rows);
  p.rows.resize(rows);
  for (std::size_t i = 0; i < rows; ++i)
    add_form(row_terms[i], lp.rhs[i] == 0.0 ? 0.0 : -lp.rhs[i], a.con[i]);
  finish_analysis(a);
  m.names = lp.names;
  m.loaded = true;
}

int linear_model_of(const Model& m, LinearModel& lp) {
  const Program& p = m.program;
  const Analysis& a = m.analysis;
  for (const RowForm& f : a.obj)
    if (f.kind != RowKind::linear) return PXERR_NOT_SUPPORTED;
  for (const RowForm& f : a.con)
    if (f.kind != RowKind::linear) return PXERR_NOT_SUPPORTED;
  lp = LinearModel{};
  lp.n_rows = static_cast<std::int32_t>(p.rows.size());
  lp.n_cols = p.n_vars;
  lp.sense = p.obj_sense.empty() ? PX_MIN : p.obj_sense[0];
  lp.obj_const = a.obj.empty() ? 0.0 : a.obj[0].constant;
  lp.obj.assign(static_cast<std::size_t>(p.n_vars), 0.0);
  if (!a.obj.empty())
    for (std::int64_t i = 0; i < a.obj[0].lin.count; ++i)
      lp.obj[static_cast<std::size_t>(a.lin[a.obj[0].lin.begin + i].var)] = a.lin[a.obj[0].lin.begin + i].coef;
  lp.row_type = p.row_type;
  lp.range = p.row_range.empty() ? std::vector<double>(p.rows.size(), 0.0) : p.row_range;
  for (const RowForm& f : a.con) lp.rhs.push_back(row_rhs(f));
  const backend::LpProblem cols = build_lp(m);
  lp.col_start = cols.col_start;
  lp.row_index = cols.row_index;
  lp.values = cols.values;
  lp.lower = p.lower;
  lp.upper = p.upper;
  lp.var_type = p.var_type;
  lp.names = m.names;
  return PXERR_NO_ERROR;
}

}  // namespace pelka
