// The solver interface's region of the environment record.
#pragma once

#include <cstdint>

#include "state/fixed_text.h"

namespace tv {

inline constexpr int STATUS_RECORD_INTS = 16;
inline constexpr int STATUS_RECORD_REALS = 6;

// Elements of the status record that the host's status window follows
// (0-based positions of the integer and the real part).
namespace status_item {
inline constexpr int STATUS = 0;      // solution status (library code)
inline constexpr int FINAL = 1;       // 1 while the figures of a finished solve are sent
inline constexpr int METHOD = 2;      // SOLVE_METHOD
inline constexpr int ITERATIONS = 3;  // total solver iterations, never decreasing
inline constexpr int STEPS = 4;       // extended solver steps, -1 when not applicable
inline constexpr int INTERRUPT = 5;   // written by the host: nonzero asks the library to stop
inline constexpr int GEN_ROWS = 6;    // generator figures during loading (7..10)
inline constexpr int GEN_VARS = 7;
inline constexpr int GEN_COUNTER = 8;
inline constexpr int GEN_NONZEROS = 9;
inline constexpr int LOCATION = 10;  // 1 generation, 2 solving, 3 finished
inline constexpr int FURTHER = 11;   // a further solver figure, -1 when not applicable
inline constexpr int COMPLETE = 12;  // 1 once the solution has been read back
inline constexpr int CLASS = 14;     // MODEL_CLASS shown by the window
// The real part.
inline constexpr int INFEASIBILITY = 0;
inline constexpr int OBJECTIVE = 1;
inline constexpr int BOUND = 2;
inline constexpr int BEST_BOUND = 3;
inline constexpr int GEN_PROGRESS = 4;
}  // namespace status_item

// Solve methods (SOLVE_METHOD).
namespace solve_method {
inline constexpr std::int32_t GLOBAL = 1, MULTISTART = 2, BRANCH_AND_BOUND = 3, CONTINUOUS = 4, DEBUGGER = 5,
                              BRANCH_AND_PRICE = 7;
}  // namespace solve_method

// The blocks of the stored alternative solutions (STOREMULTISOL): per
// solution k its figures at entry k, its vectors as slice k.
enum StoredSolutionBlock : int {
  SS_STATUS,         // int32: the solution status
  SS_DUALCO,         // int32: DUALCO in force for the solution
  SS_STEPS,          // int32: the extended solver steps shown
  SS_ITERATIONS,     // int32: the total solver iterations shown
  SS_OBJECTIVE,      // doubles
  SS_BOUND,          // doubles
  SS_INFEASIBILITY,  // doubles
  SS_VALUES,         // doubles, a slice of stored_vars per solution
  SS_REDUCED_COSTS,  // doubles, a slice of stored_vars per solution
  SS_ROW_VALUES,     // doubles, a slice of stored_rows per solution
  SS_DUALS,          // doubles, a slice of stored_rows per solution
  STORED_SOLUTION_BLOCKS
};

struct SolverState {
  // The status record handed to the host's progress services: sixteen
  // integers, then six reals (status_item holds the positions).
  std::int32_t status_record[STATUS_RECORD_INTS];
  double status_values[STATUS_RECORD_REALS];
  // The counts of the solution at hand: the generated variables and the
  // scalar variables of the model it belongs to (the host's model-loaded
  // test reads both; 0 before any solve).
  std::int32_t solution_count1;
  std::int32_t solution_count2;
  std::int32_t solution_status;        // library status code 0..14 (STATUS_NAME_TABLE)
  std::int32_t stored_solution_count;  // alternative solutions kept by the last solve
  // Their blocks (StoredSolutionBlock; 0 = none) and the variables and rows
  // of each vector slice.
  std::int32_t stored_id[STORED_SOLUTION_BLOCKS];
  std::int32_t stored_vars;
  std::int32_t stored_rows;
  std::int32_t solve_depth;  // nesting of the solve driver
  // Raised for every submodel statement of a calculation section that has
  // generated (and for SOLVE solved) a model during the run's compilation.
  std::int32_t submodel_solves;
  // Extents recorded at the last nested generation: the last code position,
  // the set count, the output-operation count and one further counter.
  std::int32_t nested_extents[4];

  // Figures of the last solve; "not available" is minus the infinity value.
  double objective;
  // The objective of the last incumbent an integer or global solve reported
  // (the callable build keeps each incumbent's values as they come).
  double incumbent_objective;
  double infeasibility;
  double bound;
  std::int32_t solve_method;
  std::int32_t primal_available;  // logical
  std::int32_t duals_available;   // logical
  std::int32_t convex_model;      // logical: the quadratic model was found convex
  std::int32_t multistart_best_step;
  std::int32_t multistart_runs;
  std::int32_t loaded_blocks;      // blocks of the structure loaded for branch and price
  std::int32_t stochastic_phase;   // -1 while the library runs its wait-and-see solve
  std::int32_t concurrent_stop;    // raised by the first concurrent core that finishes
  std::int32_t solving;            // -1 while a solve call runs
  std::int32_t numeric_row_named;  // logical: message 69 names a row of the solver library
  std::int32_t resolving;          // 1 during the re-solve of an "infeasible or unbounded" answer
  FixedText<32> winner_name;       // the concurrent method that returned first, blank when none
  // The solution blocks (8-byte reals, 1-based): reduced costs per engine
  // variable, row activities (slack or surplus) and dual prices per
  // generated row. The values themselves are the variable tables' current
  // values.
  std::int32_t reduced_cost_id;
  std::int32_t reduced_cost_count;
  std::int32_t row_value_id;
  std::int32_t row_dual_id;
  std::int32_t row_value_count;
  // The copy of the model text taken at the last usable solve (TSTOPT).
  std::int32_t solve_text_id;
  std::int64_t solve_text_len;
  // 1 while the solve driver writes an MPI file (the generator passes it to
  // the new solver model as PX_PARAM_MPI_OUTPUT).
  std::int32_t mpi_output;
  // The ranges of the last optimal solution (DUALCO 2), 8-byte reals:
  // allowable decrease and increase of each column's objective coefficient
  // (the library's columns) and of each constraint's right-hand side (the
  // library's constraints); 1e30 or more is unlimited. Id 0: none fetched.
  std::int32_t range_cost_dec_id;
  std::int32_t range_cost_inc_id;
  std::int32_t range_rhs_dec_id;
  std::int32_t range_rhs_inc_id;
  std::int32_t range_columns;
  std::int32_t range_rows;
};

}  // namespace tv
