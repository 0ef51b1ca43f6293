// The solvers of the nonlinear model classes: smooth nonlinear programs
// (with multistart), mixed-integer nonlinear and integer quadratic
// programs, cone and semidefinite programs, and the global solver. Each
// runs one solve of a loaded model, fills the model's solution and returns
// the library status of the call (PXERR_ITERATION_LIMIT, PXERR_TIME_LIMIT,
// PXERR_USER_INTERRUPT when it stopped early with the solution so far).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "../backends/nlp_backend.h"
#include "nlp_problem.h"
#include "solve_paths.h"
#include "store.h"

namespace pelka {

// Parameter numbers these solvers read (the engine's options reach them so).
namespace param {
inline constexpr int NLP_FEASIBILITY_TOLERANCE = 2506;  // largest row violation accepted
inline constexpr int NLP_OPTIMALITY_TOLERANCE = 2507;
inline constexpr int NLP_ITERATION_LIMIT = 2513;        // -1: none
inline constexpr int DERIVATIVES = 2520;                // 2 reverse, 1 forward, 0 differences
inline constexpr int DIFFERENCES = 2505;                // with 2520 at 0: 1 forward, 3 central
inline constexpr int MULTISTART = 2521;                 // attempts; 0 and 1: one start
inline constexpr int SECOND_ORDER = 2526;               // 1 exact, 2 quasi-Newton, 0 the library's choice
inline constexpr int HARD_ITERATION_LIMIT = 3166;       // every solver; -1 or 2147483640: none
inline constexpr int ALL_TIME_LIMIT = 1559;             // every solver, seconds; -1: none
inline constexpr int NLP_TIME_LIMIT = 1252;
inline constexpr int MIP_TIME_LIMIT = 5300;
inline constexpr int MIP_ITERATION_LIMIT = 5342;        // double
inline constexpr int MIP_ABS_INTEGRALITY = 5305;        // double
inline constexpr int MIP_ABS_GAP = 5347;                // double
inline constexpr int MIP_REL_GAP = 5308;                // double
inline constexpr int MIP_NODE_SELECTION = 5304;
inline constexpr int GOP_REL_GAP = 6400;                // double
inline constexpr int GOP_DELTA = 6404;                  // double: feasibility of the rows
inline constexpr int GOP_VARIABLE_BOUND = 6405;         // double: box of unbounded variables
inline constexpr int GOP_TIME_LIMIT = 6406;
inline constexpr int GOP_BOX_SELECTION = 6412;          // 0 depth first, 1 best bound
}  // namespace param

// Limits of one solve: the smaller of the given limits that are set.
struct SolveLimits {
  std::int64_t iterations = -1;  // -1: none
  std::int64_t nodes = -1;       // branch-and-bound nodes; -1: none
  double seconds = -1.0;         // -1: none
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  double elapsed() const;
  double remaining() const;      // -1: none
  bool out_of_time() const { return seconds >= 0 && elapsed() > seconds; }
  // The seconds a solve after the search (the duals at its solution) may
  // take: at most `cap`, and no more than the limit leaves.
  double after_search(double cap) const { return seconds < 0 ? cap : std::min(cap, remaining()); }
};

enum class SolverClass { nlp, minlp, global };
// The integer searches count nodes against parameter 3166 and NLP
// iterations against 5342; the others count iterations against 3166 and
// their own limit.
SolveLimits limits_of(const ParamMap& params, SolverClass c);

// The options of the NLP functions from the parameters.
NlpOptions nlp_options_of(const ParamMap& params);
backend::NlpSettings nlp_settings_of(const ParamMap& params);

// True when the model holds a semidefinite block.
bool has_semidefinite_rows(const Model& m);
// True when every quadratic row is a second-order cone (or a convex
// quadratic row, which is one) and the objective linear or convex
// quadratic: a model for the cone solver.
bool conic_model(const Model& m);
// True when every quadratic row and the objective are linear or quadratic.
bool quadratic_only(const Analysis& a);

// Relays a solver's figures to the model's progress callback; nonzero asks
// the solver to stop.
int report_progress(Model& m);
// Hands a new incumbent (objective in the model's sense, its values) to a
// solution callback; nonzero asks the search to stop.
int report_incumbent(Model& m, pxSolutionCallback cb, void* data, double objective, const double* x);

// The solution of a model from a point of the NLP: values, slacks, the
// objective, and the duals and reduced costs from the multipliers when
// given (lambda, z_lower, z_upper as the NLP backend gives them).
void store_point(Model& m, NlpProblem& nlp, const std::vector<double>& x, const double* lambda,
                 const double* z_lower, const double* z_upper, Solution& s);

// Builds the NLP of a model for a solve. False when the solve cannot
// start; rc is then the solve's result and the model's solution says why.
bool prepare_nlp(Model& m, NlpProblem& nlp, int* status, int& rc);

// The solvers.
int solve_nlp(Model& m, int* status);         // local, with multistart
int solve_minlp(Model& m, int* status);       // integer variables with nonlinear or quadratic rows
int solve_conic(Model& m, int* status);       // second-order cones and semidefinite blocks
int solve_global(Model& m, int* status);      // spatial branch and bound

// Takes over the solution of a finished solve: the log line, the live
// figures, the status and the callback's last call.
void finish_solve(Model& m, Solution&& s, const char* what, std::int64_t iterations, int* status);

// Copies the solution of an integer search into the model's MIP state,
// which the integer solution queries read.
void publish_integer_solution(Model& m);

// The model's solution after a solve that could not start.
int fail_solve(Model& m, int* status, int rc, std::int32_t solution_status);

// The entries of the nonlinear models (the entry points of PXoptimize,
// PXsolveMIP and PXoptimizeQP hand them what their own solvers do not
// take): a continuous model with nonlinear or quadratic rows, a model with
// integer variables and nonlinear or quadratic parts, and a quadratic model
// that is not a convex QP of linear rows. Ordered and cardinality sets and
// semicontinuous variables give PXERR_NOT_SUPPORTED here.
int solve_nonlinear_continuous(Model& m, int* status);
int solve_nonlinear_integer(Model& m, int* status);
int solve_quadratic(Model& m, int* status);

}  // namespace pelka

namespace pelka::api {
int PXsolveGOP(pxModel handle, int* status);
}  // namespace pelka::api
