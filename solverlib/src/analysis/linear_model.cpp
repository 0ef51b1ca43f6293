// Linear programs as instruction code and back.
#include "analysis/linear_model.h"

#include <algorithm>
#include <new>

#include "analysis/analysis.h"
#include "analysis/lp_form.h"
#include "analysis/row_code.h"

namespace pelka {
namespace {

// Appends + coef x_i x_j for each quadratic term.
void emit_quadratic(Program& p, const std::vector<QuadTerm>& terms) {
  // Each term adds to a value already on the stack, so this code must follow the linear part. For
  // 3 x0 x1 it pushes 3, x0 and x1, multiplies twice and adds the product to the value below,
  // leaving one value again.
  for (const QuadTerm& t : terms) {
    p.code.push_back(PX_INS_PUSHNUM);
    // The index is read before the coefficient is appended, so it names the slot that the next
    // push fills.
    p.code.push_back(static_cast<std::int32_t>(p.numbers.size()));
    p.numbers.push_back(t.coef);
    p.code.insert(p.code.end(),
                  {PX_INS_PUSHVAR, t.var1, PX_INS_PUSHVAR, t.var2, PX_INS_MULTIPLY, PX_INS_MULTIPLY, PX_INS_PLUS});
  }
}

}  // namespace

void set_linear_model(Model& m, const LinearModel& lp) {
  reset_model_data(m);
  Program& p = m.program;
  Analysis& a = m.analysis;
  p.n_vars = lp.n_cols;
  p.var_type.assign(lp.var_type.begin(), lp.var_type.end());
  if (p.var_type.empty()) p.var_type.assign(static_cast<std::size_t>(lp.n_cols), 'C');
  p.lower.assign(lp.lower.begin(), lp.lower.end());
  p.upper.assign(lp.upper.begin(), lp.upper.end());
  p.row_type.assign(lp.row_type.begin(), lp.row_type.end());
  p.row_property.assign(static_cast<std::size_t>(lp.n_rows), 0);
  // An empty row_range stands for no ranges at all; readers take each row's range as 0 then.
  if (std::any_of(lp.range.begin(), lp.range.end(), [](double r) { return r != 0.0; })) p.row_range = lp.range;

  // The terms go into the analysis' arena row by row, the objective first:
  // a counting sort of the columns, so that each row's terms come in
  // column order.
  const auto rows = static_cast<std::size_t>(lp.n_rows);
  const auto cols = static_cast<std::size_t>(lp.n_cols);
  // Slot 0 is the objective and slot i + 1 is row i. The count of slot s is kept at s + 1, so the
  // running sum turns counts into starts: an objective of 2 terms and rows of 1 and 3 terms give
  // {0, 2, 1, 3}, then {0, 2, 3, 6}.
  std::vector<std::int64_t> start(rows + 2, 0);
  for (std::size_t j = 0; j < cols; ++j) {
    // Zero coefficients are left out here and in the filling pass below. Both passes must use the
    // same test, or the terms would not fit the counted slots.
    if (lp.obj[j] != 0.0) ++start[1];
    for (std::int64_t k = lp.col_start[j]; k < lp.col_start[j + 1]; ++k)
      if (lp.values[static_cast<std::size_t>(k)] != 0.0)
        ++start[static_cast<std::size_t>(lp.row_index[static_cast<std::size_t>(k)]) + 2];
  }
  for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  // (the rows' spans reach so many terms: Analysis::fits)
  if (start.back() >= std::int64_t{1} << 32) throw std::bad_alloc();
  a.lin.resize(static_cast<std::size_t>(start.back()));
  // The write positions move as terms are placed; start stays as it is, since add_row reads the
  // spans from it.
  std::vector<std::int64_t> next(start.begin(), start.end() - 1);
  for (std::size_t j = 0; j < cols; ++j) {
    const auto var = static_cast<std::int32_t>(j);
    if (lp.obj[j] != 0.0) a.lin[static_cast<std::size_t>(next[0]++)] = {var, lp.obj[j]};
    for (std::int64_t k = lp.col_start[j]; k < lp.col_start[j + 1]; ++k) {
      const double v = lp.values[static_cast<std::size_t>(k)];
      if (v != 0.0)
        a.lin[static_cast<std::size_t>(next[static_cast<std::size_t>(lp.row_index[static_cast<std::size_t>(k)]) + 1]++)] = {
            var, v};
    }
  }
  auto add_row = [&](std::size_t slot, double constant, RowForm& f) {
    f.kind = RowKind::linear;
    f.constant = constant;
    f.lin = {start[slot], start[slot + 1] - start[slot]};
  };
  // The rows are linear and keep no code; a quadratic objective keeps its
  // own (the linear part, then the quadratic terms).
  p.objectives.resize(1);
  p.obj_sense.push_back(lp.sense);
  a.obj.resize(1);
  add_row(0, lp.obj_const, a.obj[0]);
  if (!lp.quad_obj.empty()) {
    // Reads the objective's terms back from the arena, so it has to come after the fill above.
    emit_linear(p.code, p.numbers, a.lin.data() + a.obj[0].lin.begin, a.obj[0].lin.count, lp.obj_const);
    emit_quadratic(p, lp.quad_obj);
    p.objectives[0] = {0, static_cast<std::int32_t>(p.code.size())};
    a.obj[0].kind = RowKind::quadratic;
    a.set_spans(a.obj[0], {static_cast<std::int64_t>(a.quad.size()), static_cast<std::int64_t>(lp.quad_obj.size())}, {});
    a.quad.insert(a.quad.end(), lp.quad_obj.begin(), lp.quad_obj.end());
    if (!a.fits()) throw std::bad_alloc();
  }
  a.con.resize(rows);
  p.rows.resize(rows);
  // A row is held as a x + c, so a right-hand side of 5 becomes the constant -5. Zero is handled
  // apart to avoid a negative zero.
  for (std::size_t i = 0; i < rows; ++i) add_row(i + 1, lp.rhs[i] == 0.0 ? 0.0 : -lp.rhs[i], a.con[i]);
  finish_analysis(a);
  m.names = lp.names;
  m.loaded = true;
}

// Both checks come before lp is touched, so a refused model leaves the caller's lp as it was.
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
  // The objective is taken from the analysis and not from build_lp below, which negates it for a
  // maximisation; here it must keep its own sign beside lp.sense.
  lp.obj.assign(static_cast<std::size_t>(p.n_vars), 0.0);
  if (!a.obj.empty())
    for (std::int64_t i = 0; i < a.obj[0].lin.count; ++i)
      lp.obj[static_cast<std::size_t>(a.lin[a.obj[0].lin.begin + i].var)] = a.lin[a.obj[0].lin.begin + i].coef;
  lp.row_type.assign(p.row_type.begin(), p.row_type.end());
  lp.range = p.row_range.empty() ? std::vector<double>(p.rows.size(), 0.0) : p.row_range;
  for (const RowForm& f : a.con) lp.rhs.push_back(row_rhs(f));
  const backend::LpProblem cols = build_lp(m);
  lp.col_start = cols.col_start;
  lp.row_index = cols.row_index;
  lp.values = cols.values;
  lp.lower.assign(p.lower.begin(), p.lower.end());
  lp.upper.assign(p.upper.begin(), p.upper.end());
  lp.var_type.assign(p.var_type.begin(), p.var_type.end());
  lp.names = m.names;
  return PXERR_NO_ERROR;
}

}  // namespace pelka
