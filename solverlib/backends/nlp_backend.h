// The interface behind which the library's nonlinear solvers sit: a smooth
// minimisation min f(x) s.t. g_l <= g(x) <= g_u, x_l <= x <= x_u, given by
// its functions and their sparse derivatives, and for the mixed-integer
// solver the variables that must take whole values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pelka::backend {

inline constexpr double NLP_INF = 1e20;  // bounds at or beyond are infinite

// The problem as the solver sees it. Evaluations return false when the
// functions cannot be evaluated at x (the solver then shortens its step).
class NlpFunctions {
 public:
  virtual ~NlpFunctions() = default;
  virtual std::int32_t n() const = 0;
  virtual std::int32_t m() const = 0;
  virtual void bounds(double* xl, double* xu, double* gl, double* gu) const = 0;
  virtual void start(double* x) const = 0;
  virtual std::int64_t jacobian_nonzeros() const = 0;
  virtual void jacobian_structure(std::int32_t* rows, std::int32_t* cols) const = 0;
  // The lower triangle of the Hessian of the Lagrangian; -1: not available
  // (the solver then uses a quasi-Newton approximation).
  virtual std::int64_t hessian_nonzeros() const = 0;
  virtual void hessian_structure(std::int32_t* rows, std::int32_t* cols) const = 0;
  virtual bool linear_row(std::int32_t i) const = 0;
  virtual bool eval_f(const double* x, double& f) = 0;
  virtual bool eval_grad_f(const double* x, double* grad) = 0;
  virtual bool eval_g(const double* x, double* g) = 0;
  virtual bool eval_jac(const double* x, double* values) = 0;
  virtual bool eval_hess(const double* x, double obj_factor, const double* lambda, double* values) = 0;
};

struct NlpSettings {
  std::int64_t iteration_limit = -1;   // -1: none
  double time_limit = -1.0;            // seconds of wall time, -1: none
  double tolerance = 1e-8;             // optimality (scaled)
  double constraint_tolerance = 1e-6;  // absolute violation of the rows
  // A convex QP with linear rows: the solver's predictor-corrector for
  // such programs, constant derivatives, and no stop at an "acceptable"
  // point short of the tolerance; the bounds are kept exactly (not
  // relaxed, so that the point needs no moving back into them).
  bool convex_qp = false;
};

// Figures of a running solve, handed to the observer.
struct NlpIterate {
  std::int64_t iteration = 0;
  double objective = 0.0;      // of the minimisation
  double infeasibility = 0.0;  // largest row violation
};

class NlpObserver {
 public:
  virtual ~NlpObserver() = default;
  // Called once per iteration; nonzero stops the solve.
  virtual int progress(const NlpIterate& figures) = 0;
};

enum class NlpOutcome {
  optimal,     // a local optimum (or a point that satisfies the tolerances loosely)
  infeasible,  // the solver converged to a point of locally least infeasibility
  unbounded,   // the iterates diverged
  iteration_limit,
  time_limit,
  interrupted,
  evaluation_error,  // the functions could not be evaluated at the start or on the way
  failed,            // the solver gave up
  out_of_memory,
  error
};

struct NlpResult {
  NlpOutcome outcome = NlpOutcome::failed;
  std::vector<double> x;        // n, within the bounds
  std::vector<double> lambda;   // m: multipliers of the rows (L = f + lambda g)
  std::vector<double> z_lower;  // n: multipliers of the lower bounds (>= 0)
  std::vector<double> z_upper;  // n: multipliers of the upper bounds (>= 0)
  double objective = 0.0;       // f(x)
  double infeasibility = 0.0;   // largest violation of the rows at x
  std::int64_t iterations = 0;
};

// A backend throws nothing.
class NlpBackend {
 public:
  virtual ~NlpBackend() = default;
  virtual NlpResult solve(NlpFunctions& problem, const NlpSettings& settings, NlpObserver* observer) noexcept = 0;
};

// In the module libpelka64_9_0_ipopt.so, opened on first use (backend_modules.cpp):
// null when it cannot be loaded.
std::unique_ptr<NlpBackend> make_ipopt_backend();

}  // namespace pelka::backend
