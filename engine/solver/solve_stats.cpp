#include "solver/solve_stats.h"

#include <limits>

namespace tv {

void RESET_SOLVESTATS(TVKTYPE& env) {
  env.solver.best_bound = -std::numeric_limits<double>::infinity();
  env.solver.solution_count1 = 0;
  env.solver.solution_count2 = 0;
  env.solver.solution_status = 0;
}

}  // namespace tv
