// The solver interface's region of the environment record.
#pragma once

#include <cstdint>

namespace tv {

struct SolverState {
  // Status vectors handed to the host's progress services.
  std::int32_t status_record[16];
  double status_values[16];
  double best_bound;
  // Numbers of solutions at hand (the host's model-loaded test reads both).
  std::int32_t solution_count1;
  std::int32_t solution_count2;
  std::int32_t solution_status;
  std::int32_t stored_solution_count;  // alternative solutions kept by the last solve
  std::int32_t solve_depth;            // nesting of the solve driver
  // 1 while the solve driver writes an MPI file (the generator passes it to
  // the new solver model as model parameter 1039).
  std::int32_t mpi_output;
};

}  // namespace tv
