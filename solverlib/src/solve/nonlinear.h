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

#include "../../backends/nlp_backend.h"
#include "analysis/nlp_problem.h"
#include "solve/outcome.h"
#include "solve/solve_paths.h"
#include "store/store.h"

namespace pelka {

// Limits of one solve: the smaller of the given limits that are set.
struct SolveLimits {
  std::int64_t iterations = -1;  // -1: none
  std::int64_t nodes = -1;       // branch-and-bound nodes; -1: none
  double seconds = -1.0;         // -1: none
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  double elapsed() const;
  double remaining() const;  // -1: none
  bool out_of_time() const { return seconds >= 0 && elapsed() > seconds; }
  // The seconds a solve after the search (the duals at its solution) may
  // take: at most `cap`, and no more than the limit leaves.
  double after_search(double cap) const { return seconds < 0 ? cap : std::min(cap, remaining()); }
};

enum class SolverClass { nlp, minlp, global };
// The integer searches count nodes against PX_PARAM_HARD_ITERATION_LIMIT
// and NLP iterations against PX_PARAM_MIP_ITERATION_LIMIT; the others count
// iterations against PX_PARAM_HARD_ITERATION_LIMIT and their own limit.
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

// The solution of a model from a point of the NLP: values, slacks, the
// objective, and the duals and reduced costs from the multipliers when
// given (lambda, z_lower, z_upper as the NLP backend gives them).
void store_point(Model& m, NlpProblem& nlp, const std::vector<double>& x, const double* lambda, const double* z_lower,
                 const double* z_upper, Solution& s);

// Builds the NLP of a model for a solve. False when the solve cannot
// start; rc is then the solve's result and the model's solution says why.
bool prepare_nlp(Model& m, NlpProblem& nlp, int* status, int& rc);

// The solvers.
int solve_nlp(Model& m, int* status);     // local, with multistart
int solve_minlp(Model& m, int* status);   // integer variables with nonlinear or quadratic rows
int solve_conic(Model& m, int* status);   // second-order cones and semidefinite blocks
int solve_global(Model& m, int* status);  // spatial branch and bound

// The answer of a nonlinear, cone or global solve that claims an optimum
// (or a local one), checked against the model's rows, bounds, integrality
// and objective: rc as it stands when it passes; when it does not, the
// solution is withdrawn (UNKNOWN, or NUM_ERR for an objective that
// overflowed) and PXERR_ANSWER_CHECK_FAILED returned.
int checked_answer(Model& m, int rc, const char* what, int* status);

// Copies the solution of an integer search into the model's MIP state,
// which the integer solution queries read.
void publish_integer_solution(Model& m);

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
