// The check of an answer against the model the library holds, after every
// LP, QP and integer solve: no solve reports an optimum that has not
// passed it.
//
// Primal: every row and bound at x, within the primal tolerance relative to
// the row's size (its largest term, its bound, at least 1); for an integer
// solution also integrality and the ordered, cardinality and
// semicontinuous sets. Dual (continuous models): the reduced costs that
// the duals give (the objective's gradient less the duals' weight of the
// rows) must agree with those reported, and every reduced cost and dual
// must have the sign its bound allows, and its scaled product with x's
// distance from that bound must be small (complementarity), within the
// optimality tolerance; the duality gap these leave is small beside the
// objective. The objective must be a finite number and agree with its
// value at x.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/store.h"

namespace pelka {

struct CheckTolerances {
  double primal = 1e-6;       // row and bound violations, relative
  double dual = 1e-6;         // reduced costs and duals of the wrong sign, relative
  double gap = 1e-7;          // duality gap relative to the objective
  double integrality = 1e-6;  // absolute distance to a whole number
};

// The tolerances of the check from the model's parameters: the primal and
// optimality tolerances of the solvers (1254, 1257) widened for the
// unscaled model, and the integrality tolerance (5305).
CheckTolerances check_tolerances(const ParamMap& params);

struct AnswerCheck {
  bool passed = false;
  bool primal_feasible = false;
  bool integer = false;           // an integer solution: no duals, integrality instead
  double primal_violation = 0.0;  // largest scaled row or bound violation
  double integrality = 0.0;       // largest distance of an integer variable to a whole number
  double dual_violation = 0.0;    // largest scaled dual infeasibility
  double complementarity = 0.0;   // largest scaled complementarity violation
  double gap = 0.0;               // duality gap relative to the objective
  double objective_error = 0.0;   // reported objective against its value at x, relative
  std::int32_t row = -1;          // the row of the largest primal violation (-1: none or a bound)
  std::int32_t col = -1;          // the variable of the largest bound or dual violation
  const char* failed = "";        // what did not pass ("" when passed)
  bool overflow = false;          // the objective at x is not a finite number: a numerical error
  double seconds = 0.0;           // the check's own time
  // "check passed in S s (primal P, dual D, ...)" or "check failed: WHAT ...".
  std::string text() const;
};

// A solution of a continuous model whose rows are linear (an LP or a QP):
// its values, and when it has them its duals and reduced costs.
AnswerCheck check_continuous(const Model& m, const Solution& s, const CheckTolerances& tol);

// An integer solution: x per variable of the model, every row evaluated
// from the model (nonlinear rows that a linearisation rewrote included),
// its objective as reported.
AnswerCheck check_integer(const Model& m, const std::vector<double>& x, double objective, const CheckTolerances& tol);

}  // namespace pelka
