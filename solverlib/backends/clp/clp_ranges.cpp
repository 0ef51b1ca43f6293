// Ranges of an optimal basis on CLP: its dual ranging for the costs, its
// primal ranging for the rows at a bound; a row off its bounds may move
// its bounds until they meet its activity.
#include <CoinMessageHandler.hpp>

#include <cmath>
#include <exception>
#include <new>
#include <numeric>
#include <stdexcept>

#include "clp_common.h"

namespace pelka::backend {
namespace {

double limit(double v) { return std::fabs(v) >= 1e29 || !std::isfinite(v) ? INF : std::max(0.0, v); }

Outcome ranges_with_clp(const LpProblem& p, const LpSettings& settings, const std::vector<std::uint8_t>& col_status,
                        const std::vector<std::uint8_t>& row_status, LpRanges& out) {
  ClpSimplex clp;
  quiet_clp(clp, settings);
  // The ranges divide reduced costs by small pivots: they are taken with
  // the tightest tolerances CLP works with and without scaling.
  clp.setPrimalTolerance(1e-10);
  clp.setDualTolerance(1e-10);
  clp.scaling(0);
  const double scale = clp_objective_scale(p);
  load_into_clp(clp, p, scale);
  const int n = p.n_cols, m = p.n_rows;
  if (col_status.size() == static_cast<std::size_t>(n) && row_status.size() == static_cast<std::size_t>(m)) {
    clp.createStatus();
    for (int j = 0; j < n; ++j)
      clp.setColumnStatus(j, static_cast<ClpSimplex::Status>(col_status[static_cast<std::size_t>(j)]));
    for (int i = 0; i < m; ++i)
      clp.setRowStatus(i, static_cast<ClpSimplex::Status>(row_status[static_cast<std::size_t>(i)]));
    clp.primal();
  } else {
    clp.dual();
  }
  if (!clp.isProvenOptimal()) return Outcome::failed;
  out.cost_decrease.assign(static_cast<std::size_t>(n), INF);
  out.cost_increase.assign(static_cast<std::size_t>(n), INF);
  out.rhs_decrease.assign(static_cast<std::size_t>(m), INF);
  out.rhs_increase.assign(static_cast<std::size_t>(m), INF);
  std::vector<int> sequence(static_cast<std::size_t>(std::max(n, m)));
  if (n > 0) {
    std::vector<int> which(static_cast<std::size_t>(n));
    std::iota(which.begin(), which.end(), 0);
    clp.dualRanging(n, which.data(), out.cost_increase.data(), sequence.data(), out.cost_decrease.data(),
                    sequence.data());
    for (int j = 0; j < n; ++j) {
      out.cost_increase[static_cast<std::size_t>(j)] = limit(out.cost_increase[static_cast<std::size_t>(j)] / scale);
      out.cost_decrease[static_cast<std::size_t>(j)] = limit(out.cost_decrease[static_cast<std::size_t>(j)] / scale);
    }
  }
  if (m > 0) {
    std::vector<int> which(static_cast<std::size_t>(m));
    std::iota(which.begin(), which.end(), n);
    std::vector<double> up(static_cast<std::size_t>(m)), down(static_cast<std::size_t>(m));
    clp.primalRanging(m, which.data(), up.data(), sequence.data(), down.data(), sequence.data());
    const double* activity = clp.primalRowSolution();
    for (int i = 0; i < m; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (clp.getRowStatus(i) == ClpSimplex::basic) {
        // Off its bounds: the bounds, moved together, may go until one of
        // them meets the activity.
        out.rhs_increase[k] = p.row_lower[k] <= -INF ? INF : limit(activity[i] - p.row_lower[k]);
        out.rhs_decrease[k] = p.row_upper[k] >= INF ? INF : limit(p.row_upper[k] - activity[i]);
      } else {
        out.rhs_increase[k] = limit(up[k]);
        out.rhs_decrease[k] = limit(down[k]);
      }
    }
  }
  return Outcome::optimal;
}

}  // namespace

Outcome lp_ranges(const LpProblem& problem, const LpSettings& settings, const std::vector<std::uint8_t>& col_status,
                  const std::vector<std::uint8_t>& row_status, LpRanges& ranges) noexcept {
  try {
    return ranges_with_clp(problem, settings, col_status, row_status, ranges);
  } catch (const std::bad_alloc&) {
    return Outcome::out_of_memory;
  } catch (const std::length_error&) {
    return Outcome::out_of_memory;
  } catch (...) {
    return Outcome::error;
  }
}

}  // namespace pelka::backend
