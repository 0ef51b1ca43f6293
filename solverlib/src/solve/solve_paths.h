// The solves that several entry points share: the LP solve (linear and
// convex quadratic programs) and the integer solve (the MIP solve itself,
// the next best solution, the block-structured entry and a linear solve of
// a model whose nonlinear rows linearise).
#pragma once

#include <cstdint>
#include <string>

#include "../../backends/lp_backend.h"
#include "solve/answer_check.h"
#include "solve/outcome.h"
#include "store/store.h"

namespace pelka {

// True when the model has integer variables, ordered or cardinality sets,
// or semicontinuous variables.
bool has_integer_parts(const Model& m);

// Builds the model's integer program and solves it; the solution goes to
// the model's MIP state (and its solution). A model that cannot be built
// (PXERR_NOT_SUPPORTED and the like) is left as it was.
int run_mip(Model& m, int* status);

// Runs the LP solve of the model: the method asked for, then the others
// until an answer passes the check against the model; returns the library
// status of the call (PXERR_ANSWER_CHECK_FAILED when none passed).
int solve_lp(Model& m, int method, int* status);

// Settles a program that needs no solver (a number that is not finite, a
// bound no value meets, no variables); true when the model's solution is
// so settled, rc the call's status.
bool settle_lp(Model& m, const backend::LpProblem& lp, int* status, int& rc);

// One solve by a backend, not yet the model's solution.
struct LpAttempt {
  int rc = 0;            // the library status of the call
  bool optimal = false;  // the solver claims an optimum: the check decides
  bool final = false;    // an error, a stop, or an infeasible or unbounded verdict
  Solution solution;
  std::int64_t iterations = 0;
  bool checked = false;
  AnswerCheck check;
};

// The LP (with the model's quadratic objective when `quadratic` is set)
// solved once by the LP backend.
LpAttempt attempt_lp(Model& m, const backend::LpProblem& lp, const backend::LpSettings& settings, bool quadratic);

// Checks an attempt that claims an optimum (and logs the check); true when
// it passed.
bool check_attempt(Model& m, LpAttempt& a);

// Of two attempts whose answers failed the check, whether `a` says more
// than `kept` (it was checked, and is primal feasible where kept is not).
bool better_unchecked(const LpAttempt& a, const LpAttempt& kept);

// Takes the attempt over as the model's solution; returns its status.
int finish_attempt(Model& m, LpAttempt&& a, const char* what, int* status);

// Takes over an attempt whose objective overflowed at its point: a
// numerical error in the objective row (PX_STATUS_NUM_ERR, error row -1).
int finish_overflow(Model& m, LpAttempt&& a, const char* what, int* status);

// Takes over an attempt whose answer failed the check: FEASIBLE when its
// values meet the rows and bounds, else UNKNOWN; no duals. Returns
// PXERR_ANSWER_CHECK_FAILED.
int finish_unchecked(Model& m, LpAttempt&& a, const char* what, int* status);

}  // namespace pelka
