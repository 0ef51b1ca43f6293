// PXgetDualModel: the dual of a linear program, as a linear program of its
// own in a second model.
//
// The primal is read as  opt c'x + c0  over rows lo_i <= a_i x <= up_i and
// bounds l_j <= x_j <= u_j. The dual has
// - one variable per finite side of each row (a ranged row has two; an
//   equality row one free variable; a free row none), named after the row,
// - one variable per finite bound of a variable, except a bound at 0 on a
//   variable bounded on that side only: its dual turns the variable's row
//   into an inequality instead,
// - one row per primal variable, named after it:  sum_i a_ij y_i + (bound
//   duals) = c_j,
// - the objective  sum lo_i y_i + sum up_i y_i + sum l_j w_j + sum u_j v_j + c0
//   in the opposite sense, named as the primal's.
// For a minimisation the duals of lower sides are >= 0 and of upper sides
// <= 0; for a maximisation the other way round. The two optima agree.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/linear_model.h"
#include "analysis/lp_form.h"
#include "store/guard.h"
#include "store/store.h"

using namespace pelka;

namespace pelka::api {
namespace {

bool finite(double v) { return std::fabs(v) < PX_INFINITY; }

std::string named(const std::vector<std::string>& names, std::size_t k, const char* suffix) {
  if (k >= names.size() || names[k].empty()) return std::string();
  return names[k] + suffix;
}

// A column of the dual under construction.
struct DualColumn {
  double cost;
  bool lower_side;  // the dual of a lower side (or of an equality when free)
  bool free;
  std::int32_t row = -1;  // primal row whose coefficients it carries, or -1
  std::int32_t var = -1;  // primal variable whose bound it prices, or -1
  std::string name;
};

int dual_of(const LinearModel& p, LinearModel& d) {
  for (const char t : p.var_type)
    if (t != 'C') return PXERR_NOT_SUPPORTED;
  if (!p.quad_obj.empty()) return PXERR_NOT_SUPPORTED;
  const bool minimise = p.sense != PX_MAX;
  const auto rows = static_cast<std::size_t>(p.n_rows);
  const auto cols = static_cast<std::size_t>(p.n_cols);

  std::vector<DualColumn> dc;
  for (std::size_t i = 0; i < rows; ++i) {
    double lo = 0.0, up = 0.0;
    row_bounds(p.row_type[i], p.rhs[i] == 0.0 ? 0.0 : -p.rhs[i], p.range.empty() ? 0.0 : p.range[i], lo, up);
    const bool has_lo = finite(lo), has_up = finite(up);
    const auto row = static_cast<std::int32_t>(i);
    if (has_lo && has_up && lo == up) {
      dc.push_back({lo, true, true, row, -1, named(p.names.rows, i, "")});
    } else if (has_lo && has_up) {
      dc.push_back({lo, true, false, row, -1, named(p.names.rows, i, "_L")});
      dc.push_back({up, false, false, row, -1, named(p.names.rows, i, "_U")});
    } else if (has_lo) {
      dc.push_back({lo, true, false, row, -1, named(p.names.rows, i, "")});
    } else if (has_up) {
      dc.push_back({up, false, false, row, -1, named(p.names.rows, i, "")});
    }
  }
  // The dual rows' senses: E unless a lone zero bound makes an inequality.
  std::vector<char> senses(cols, 'E');
  for (std::size_t j = 0; j < cols; ++j) {
    const double l = p.lower[j], u = p.upper[j];
    const auto var = static_cast<std::int32_t>(j);
    const bool has_l = finite(l), has_u = finite(u);
    if (has_l && !has_u && l == 0.0) {
      // y'a_j + w = c_j with w >= 0 (min) or w <= 0 (max).
      senses[j] = minimise ? 'L' : 'G';
      continue;
    }
    if (has_u && !has_l && u == 0.0) {
      senses[j] = minimise ? 'G' : 'L';
      continue;
    }
    if (has_l && has_u && l == u) {
      dc.push_back({l, true, true, -1, var, named(p.names.vars, j, "_B")});
      continue;
    }
    if (has_l) dc.push_back({l, true, false, -1, var, named(p.names.vars, j, has_u ? "_LB" : "_B")});
    if (has_u) dc.push_back({u, false, false, -1, var, named(p.names.vars, j, has_l ? "_UB" : "_B")});
  }

  // The primal's rows, row-wise, give the dual's columns.
  std::vector<std::int64_t> row_start(rows + 1, 0);
  for (std::size_t j = 0; j < cols; ++j)
    for (std::int64_t k = p.col_start[j]; k < p.col_start[j + 1]; ++k)
      ++row_start[static_cast<std::size_t>(p.row_index[static_cast<std::size_t>(k)]) + 1];
  for (std::size_t i = 0; i < rows; ++i) row_start[i + 1] += row_start[i];
  std::vector<std::int32_t> row_col(static_cast<std::size_t>(row_start[rows]));
  std::vector<double> row_val(row_col.size());
  {
    std::vector<std::int64_t> next(row_start.begin(), row_start.end() - 1);
    for (std::size_t j = 0; j < cols; ++j)
      for (std::int64_t k = p.col_start[j]; k < p.col_start[j + 1]; ++k) {
        const auto at = static_cast<std::size_t>(
            next[static_cast<std::size_t>(p.row_index[static_cast<std::size_t>(k)])]++);
        row_col[at] = static_cast<std::int32_t>(j);
        row_val[at] = p.values[static_cast<std::size_t>(k)];
      }
  }

  d = LinearModel{};
  d.row_type = std::move(senses);
  d.n_rows = p.n_cols;
  d.n_cols = static_cast<std::int32_t>(dc.size());
  d.sense = minimise ? PX_MAX : PX_MIN;
  d.obj_const = p.obj_const;
  d.rhs = p.obj;
  d.range.assign(cols, 0.0);
  d.col_start.push_back(0);
  d.var_type.assign(dc.size(), 'C');
  bool any_name = false;
  for (const DualColumn& c : dc) {
    d.obj.push_back(c.cost);
    if (c.free) {
      d.lower.push_back(-PX_INFINITY);
      d.upper.push_back(PX_INFINITY);
    } else if (c.lower_side == minimise) {
      d.lower.push_back(0.0);
      d.upper.push_back(PX_INFINITY);
    } else {
      d.lower.push_back(-PX_INFINITY);
      d.upper.push_back(0.0);
    }
    if (c.row >= 0) {
      const auto i = static_cast<std::size_t>(c.row);
      for (std::int64_t k = row_start[i]; k < row_start[i + 1]; ++k) {
        d.row_index.push_back(row_col[static_cast<std::size_t>(k)]);
        d.values.push_back(row_val[static_cast<std::size_t>(k)]);
      }
    } else {
      d.row_index.push_back(c.var);
      d.values.push_back(1.0);
    }
    d.col_start.push_back(static_cast<std::int64_t>(d.row_index.size()));
    d.names.vars.push_back(c.name);
    any_name = any_name || !c.name.empty();
  }
  if (!any_name) d.names.vars.clear();
  d.names.rows = p.names.vars;
  d.names.obj_name = p.names.obj_name;
  if (!p.names.title.empty()) d.names.title = p.names.title;
  return PXERR_NO_ERROR;
}

int PXgetDualModel(pxModel handle, pxModel dual) {
  Model* m = find_model(handle);
  Model* target = find_model(dual);
  if (m == nullptr || target == nullptr || m == target) return PXERR_INVALID_HANDLE;
  if (!m->loaded) return PXERR_NO_MODEL_LOADED;
  LinearModel primal;
  if (const int rc = linear_model_of(*m, primal); rc != 0) return rc;
  LinearModel d;
  if (const int rc = dual_of(primal, d); rc != 0) return rc;
  set_linear_model(*target, d);
  return PXERR_NO_ERROR;
}

}  // namespace
}  // namespace pelka::api

extern "C" int PXgetDualModel(pxModel model, pxModel dual) {
  return guarded([&] { return api::PXgetDualModel(model, dual); });
}
