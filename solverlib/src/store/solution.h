// The solution of a model as the last solve left it.
#pragma once

#include <cstdint>
#include <vector>

#include "pelka.h"

namespace pelka {

struct Solution {
  std::int32_t status = PX_STATUS_LOADED;  // PX_STATUS_*
  bool primal_available = false;
  bool dual_available = false;
  std::int32_t method_used = 0;  // PX_METHOD_*
  std::int32_t simplex_iterations = 0;
  std::int32_t barrier_iterations = 0;
  std::int32_t solved_kind = 0;  // PX_KIND_*: what kind of program was solved
  double objective = 0.0;
  double dual_objective = 0.0;
  double primal_infeasibility = 0.0;
  double dual_infeasibility = 0.0;
  std::vector<double> primal;        // per variable
  std::vector<double> reduced_cost;  // per variable: d obj / d x_j
  std::vector<double> dual;          // per constraint: d obj / d rhs
  std::vector<double> slack;         // per constraint, see PXgetSlacks
  // The nonlinear, integer, global and conic solvers.
  double bound = 0.0;           // best bound on the objective (integer and global solvers)
  std::int32_t best_start = 0;  // multistart: the attempt (0-based) that found the solution
  std::int64_t steps = 0;       // branch-and-bound nodes or multistart attempts
  // The final basis of an LP solve (backend::BasisStatus per column and
  // per row), empty when the solve ended at none.
  std::vector<std::uint8_t> col_status, row_status;
  // The ranges of this solution, once they were asked for (ranges.cpp).
  bool ranges_known = false;
  std::int32_t range_kind = 0;
  std::vector<double> obj_decrease, obj_increase, rhs_decrease, rhs_increase;
};

}  // namespace pelka
