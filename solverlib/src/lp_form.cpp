// The linear program of a model: the recognised linear rows, column-wise.
#include "lp_form.h"

#include <cmath>

namespace pelka {

// Turns an analysed model into the column-wise linear program the backend takes. build_lp copies
// objective, column bounds and rows; row_bounds turns each row's type, constant and range into a
// lower and an upper limit. A row is held as terms plus constant, so its right-hand side is minus
// the constant: with -10 and range 3, G gives [10, 13] and L gives [7, 10].
void row_bounds(char type, double constant, double range, double& lower, double& upper) {
  const double rhs = -constant;
  const double r = std::fabs(range);
  switch (type) {
    case 'G':
      lower = rhs;
      upper = range != 0.0 ? rhs + r : backend::INF;
      break;
    case 'L':
      lower = range != 0.0 ? rhs - r : -backend::INF;
      upper = rhs;
      break;
    case 'E':
      // For E the sign of the range picks the side: at right-hand side 10, a range of -3 gives [7,
      // 10] and 3 gives [10, 13].
      lower = range < 0.0 ? rhs + range : rhs;
      upper = range > 0.0 ? rhs + range : rhs;
      break;
    default:
      lower = -backend::INF;
      upper = backend::INF;
      break;
  }
}

backend::LpProblem build_lp(const Model& model) {
  const Program& p = model.program;
  const Analysis& a = model.analysis;
  backend::LpProblem lp;
  lp.n_rows = static_cast<std::int32_t>(p.rows.size());
  lp.n_cols = p.n_vars;
  const std::size_t n = static_cast<std::size_t>(p.n_vars);
  lp.obj.assign(n, 0.0);
  if (!a.obj.empty()) {
    // The backend problem is always a minimisation, so a maximised objective goes in negated and
    // its results carry the opposite sign.
    const double sense = p.obj_sense.empty() ? 1.0 : (p.obj_sense[0] == PX_MAX ? -1.0 : 1.0);
    const RowForm& f = a.obj[0];
    for (std::int64_t i = 0; i < f.lin.count; ++i) {
      const LinearTerm& t = a.lin[f.lin.begin + i];
      lp.obj[static_cast<std::size_t>(t.var)] = sense * t.coef;
    }
  }
  auto inf = [](double v) { return v >= PX_INFINITY ? backend::INF : (v <= -PX_INFINITY ? -backend::INF : v); };
  lp.col_lower.resize(n);
  lp.col_upper.resize(n);
  for (std::size_t j = 0; j < n; ++j) {
    lp.col_lower[j] = inf(p.lower[j]);
    lp.col_upper[j] = inf(p.upper[j]);
  }
  lp.row_lower.resize(static_cast<std::size_t>(lp.n_rows));
  lp.row_upper.resize(static_cast<std::size_t>(lp.n_rows));
  // Counts sit one place up so that a running sum gives the starts: columns with 2, 0 and 1
  // entries give col_start 0, 2, 2, 3.
  std::vector<std::int64_t> count(n + 1, 0);
  for (std::int32_t i = 0; i < lp.n_rows; ++i) {
    const RowForm& f = a.con[static_cast<std::size_t>(i)];
    const double range = p.row_range.empty() ? 0.0 : p.row_range[static_cast<std::size_t>(i)];
    double& lo = lp.row_lower[static_cast<std::size_t>(i)];
    double& up = lp.row_upper[static_cast<std::size_t>(i)];
    row_bounds(p.row_type[static_cast<std::size_t>(i)], f.constant, range, lo, up);
    lo = inf(lo);
    up = inf(up);
    for (std::int64_t k = 0; k < f.lin.count; ++k) ++count[static_cast<std::size_t>(a.lin[f.lin.begin + k].var) + 1];
  }
  lp.col_start.assign(n + 1, 0);
  for (std::size_t j = 0; j < n; ++j) lp.col_start[j + 1] = lp.col_start[j] + count[j + 1];
  lp.row_index.resize(static_cast<std::size_t>(lp.col_start[n]));
  lp.values.resize(static_cast<std::size_t>(lp.col_start[n]));
  // The next free slot of each column. Rows are visited in ascending order, so row indices ascend
  // within a column.
  std::vector<std::int64_t> next(lp.col_start.begin(), lp.col_start.end() - 1);
  for (std::int32_t i = 0; i < lp.n_rows; ++i) {
    const RowForm& f = a.con[static_cast<std::size_t>(i)];
    for (std::int64_t k = 0; k < f.lin.count; ++k) {
      const LinearTerm& t = a.lin[f.lin.begin + k];
      const std::int64_t at = next[static_cast<std::size_t>(t.var)]++;
      lp.row_index[static_cast<std::size_t>(at)] = i;
      lp.values[static_cast<std::size_t>(at)] = t.coef;
    }
  }
  return lp;
}

}  // namespace pelka
