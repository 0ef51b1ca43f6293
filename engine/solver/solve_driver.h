// The solve driver: SOLVER runs every action on a model by mode (solve and
// report, statistics, model files, derived models, ...), making sure a
// compiled and generated model exists first, and keeps the bookkeeping of a
// run around it: the run clock, the nesting of calls, the parameters in force
// before the run, the status window, the files opened during the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// SOLVER_MODE values the engine passes.
namespace solver_mode {
inline constexpr std::int32_t QUIET = -1, SOLVE = 0, FORMULATION = 1, COMPILE_ONLY = 2, MPS_FILE = 3, STATISTICS = 4,
                              GENERATE = 5, PICTURE = 6, MPI_FILE = 7, SUB_SOLVE = 8, SUB_GEN = 9, SUB_PICTURE = 10,
                              SUB_MPI = 11, DUAL = 12, GENERATED_ONLY = 13, VECTOR = 14, SUB_DETEQ = 15, DETEQ = 16,
                              SUB_DUAL = 17, SUB_MPS = 18, SCENARIO = 19, SUB_SCENARIO = 20, SUB_STATISTICS = 21,
                              NONLINEAR_ROWS = 22, PICTURE_L = 23, PICTURE_B = 24, GENERATE_25 = 25, FIXED_VARS = 26,
                              GENERATE_27 = 27;
}  // namespace solver_mode

// Bit 0 of the run flags: start the run clock anew (else it runs on).
inline constexpr std::int32_t RUN_CLOCK_RESTART = 1;

// The result: that of the compile-and-generate step, of the generation of
// the submodels or of the vectorized-model writer; 0 when the run stopped
// before any of them.
std::int32_t SOLVER(std::int32_t* ws, TVKTYPE& env, std::int32_t mode, std::int32_t count, const std::int32_t* submodels,
                    std::int32_t outline, std::int32_t argument, std::string_view file, std::int32_t run_flags);

// The summary of the current solution, its report and the output operations.
void ENDRUN(std::int32_t* ws, TVKTYPE& env);

// -1 when a usable solution is at hand (optimal, locally optimal, cutoff, or
// feasible without an objective; primal values there; the model text
// unchanged since the solve), else 0.
std::int32_t TSTOPT(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
