// The linear program of a model: the recognised linear rows, column-wise.
#include "analysis/lp_form.h"

#include <cmath>

#include "analysis/analysis.h"
#include "store/params.h"

namespace pelka {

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
      lower = range < 0.0 ? rhs + range : rhs;
      upper = range > 0.0 ? rhs + range : rhs;
      break;
    default:
      lower = -backend::INF;
      upper = backend::INF;
      break;
  }
}

namespace {

// Below this size an array is populated on the calling thread: waking the
// other threads costs more than its pages, and on a busy machine a thread
// that is not running holds up the rest at the end.
constexpr std::size_t PARALLEL_POPULATE_BYTES = std::size_t{32} << 20;

// v sized n in memory populated at once (the serial fill that follows then
// runs at the speed of memory).
template <class T>
void sized(std::vector<T>& v, std::size_t n, int threads) {
  v.reserve(n);
  const std::size_t bytes = n * sizeof(T);
  prefault(v.data(), bytes, bytes >= PARALLEL_POPULATE_BYTES ? threads : 1);
  v.resize(n);
}

}  // namespace

std::int32_t out_of_range_row(const backend::LpProblem& lp, bool objective) {
  if (objective)
    for (double c : lp.obj)
      if (std::fabs(c) >= LARGEST_COEFFICIENT) return -1;
  std::int32_t row = NO_ROW;
  for (std::size_t k = 0; k < lp.values.size(); ++k)
    if (std::fabs(lp.values[k]) >= LARGEST_COEFFICIENT && (row == NO_ROW || lp.row_index[k] < row))
      row = lp.row_index[k];
  return row;
}

backend::LpProblem build_lp(const Model& model) {
  const Program& p = model.program;
  const Analysis& a = model.analysis;
  const int threads = thread_count(model.params);
  backend::LpProblem lp;
  lp.n_rows = static_cast<std::int32_t>(p.rows.size());
  lp.n_cols = p.n_vars;
  const auto n = static_cast<std::size_t>(p.n_vars), rows = static_cast<std::size_t>(lp.n_rows);
  sized(lp.obj, n, threads);
  if (!a.obj.empty()) {
    const double sense = p.obj_sense.empty() ? 1.0 : (p.obj_sense[0] == PX_MAX ? -1.0 : 1.0);
    const RowForm& f = a.obj[0];
    for (std::int64_t i = 0; i < f.lin.count; ++i) {
      const LinearTerm& t = a.lin[static_cast<std::size_t>(f.lin.begin + i)];
      lp.obj[static_cast<std::size_t>(t.var)] = sense * t.coef;
    }
  }
  auto inf = [](double v) { return v >= PX_INFINITY ? backend::INF : (v <= -PX_INFINITY ? -backend::INF : v); };
  sized(lp.col_lower, n, threads);
  sized(lp.col_upper, n, threads);
  for (std::size_t j = 0; j < n; ++j) {
    lp.col_lower[j] = inf(p.lower[j]);
    lp.col_upper[j] = inf(p.upper[j]);
  }
  sized(lp.row_lower, rows, threads);
  sized(lp.row_upper, rows, threads);
  // The columns by a counting sort of the rows' terms: the counts, then the
  // starts, then each term at its column's next place (col_start[j] runs
  // to the start of column j + 1 and is moved back after).
  sized(lp.col_start, n + 1, threads);
  for (std::size_t i = 0; i < rows; ++i) {
    const RowForm& f = a.con[i];
    const double range = p.row_range.empty() ? 0.0 : p.row_range[i];
    double& lo = lp.row_lower[i];
    double& up = lp.row_upper[i];
    row_bounds(p.row_type[i], f.constant, range, lo, up);
    lo = inf(lo);
    up = inf(up);
    for (std::int64_t k = 0; k < f.lin.count; ++k)
      ++lp.col_start[static_cast<std::size_t>(a.lin[static_cast<std::size_t>(f.lin.begin + k)].var) + 1];
  }
  for (std::size_t j = 0; j < n; ++j) lp.col_start[j + 1] += lp.col_start[j];
  const auto nonz = static_cast<std::size_t>(lp.col_start[n]);
  sized(lp.row_index, nonz, threads);
  sized(lp.values, nonz, threads);
  for (std::size_t i = 0; i < rows; ++i) {
    const RowForm& f = a.con[i];
    for (std::int64_t k = 0; k < f.lin.count; ++k) {
      const LinearTerm& t = a.lin[static_cast<std::size_t>(f.lin.begin + k)];
      const auto at = static_cast<std::size_t>(lp.col_start[static_cast<std::size_t>(t.var)]++);
      lp.row_index[at] = static_cast<std::int32_t>(i);
      lp.values[at] = t.coef;
    }
  }
  for (std::size_t j = n; j > 0; --j) lp.col_start[j] = lp.col_start[j - 1];
  lp.col_start[0] = 0;
  return lp;
}

}  // namespace pelka
