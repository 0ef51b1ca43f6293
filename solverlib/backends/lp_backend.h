// The interface behind which the library's LP solvers sit. A backend gets
// a linear program in column-wise form (always a minimisation) and gives
// back the solution and how the solve ended.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pelka::backend {

inline constexpr double INF = 1e300;  // bounds at or beyond are infinite

struct LpProblem {
  std::int32_t n_rows = 0;
  std::int32_t n_cols = 0;
  std::vector<double> obj;                   // n_cols
  std::vector<double> col_lower, col_upper;  // n_cols
  std::vector<double> row_lower, row_upper;  // n_rows
  std::vector<std::int64_t> col_start;       // n_cols + 1
  std::vector<std::int32_t> row_index;
  std::vector<double> values;
  // A quadratic objective 1/2 x'Hx (empty: none): the lower triangle of H
  // column-wise, column j holding the rows i >= j (q_start has n_cols + 1
  // entries). Such a program is solved by the barrier or the primal method.
  std::vector<std::int64_t> q_start;
  std::vector<std::int32_t> q_index;
  std::vector<double> q_values;
};

enum class Method { choice, primal, dual, barrier };

struct LpSettings {
  Method method = Method::choice;
  bool crossover = true;  // barrier: cross over to a basic solution
  bool presolve = true;
  bool scaling = true;
  std::int64_t iteration_limit = -1;  // -1: none
  double time_limit = -1.0;           // seconds of wall time, -1: none
  double primal_tolerance = 1e-7;
  double dual_tolerance = 1e-7;
};

// Figures of a running solve, handed to the observer.
struct LpFigures {
  std::int64_t iterations = 0;
  double objective = 0.0;
  double infeasibility = 0.0;
  Method method = Method::choice;
};

class LpObserver {
 public:
  virtual ~LpObserver() = default;
  // Called now and then while the solve runs; nonzero stops it.
  virtual int progress(const LpFigures& figures) = 0;
};

enum class Outcome {
  optimal,  // a basic optimal solution (or interior, without crossover)
  infeasible,
  unbounded,
  infeasible_or_unbounded,
  iteration_limit,
  time_limit,
  interrupted,
  failed,         // the solver gave up (numerical trouble)
  out_of_memory,  // an allocation failed: no solution
  error           // the solver or our code stopped on an error: no solution
};

struct LpResult {
  Outcome outcome = Outcome::failed;
  bool basic = true;  // the solution is a vertex
  bool primal_feasible = false;
  Method method_used = Method::dual;
  std::int64_t iterations = 0;          // as CLP counts them (simplex, crossover)
  std::int64_t barrier_iterations = 0;  // iterations of the barrier
  double primal_infeasibility = 0.0;
  double dual_infeasibility = 0.0;
  std::vector<double> x;             // n_cols
  std::vector<double> reduced_cost;  // n_cols
  std::vector<double> row_activity;  // n_rows
  std::vector<double> row_dual;      // n_rows: d obj / d row bound
  // The final basis, when the solve ended at one: per column and per row
  // a BasisStatus.
  std::vector<std::uint8_t> col_status, row_status;
};

enum BasisStatus : std::uint8_t { at_free = 0, at_basic = 1, at_upper = 2, at_lower = 3, at_super = 4, at_fixed = 5 };

// Ranges of an optimal basis of a program: how far each cost and each row's
// bounds (moved together) may go down or up before the basis changes;
// INF for no limit.
struct LpRanges {
  std::vector<double> cost_decrease, cost_increase;  // n_cols
  std::vector<double> rhs_decrease, rhs_increase;    // n_rows
};

// A backend throws nothing: an exception of the solver's or of ours (the
// observer's included, which never unwinds through the solver) ends the
// solve with out_of_memory or error.
class LpBackend {
 public:
  virtual ~LpBackend() = default;
  virtual LpResult solve(const LpProblem& problem, const LpSettings& settings, LpObserver* observer) noexcept = 0;
  // An optimal basis from the basis given (or from scratch when none is
  // given), and its ranges. Outcome::optimal when the ranges were filled.
  virtual Outcome ranges(const LpProblem& problem, const LpSettings& settings,
                         const std::vector<std::uint8_t>& col_status, const std::vector<std::uint8_t>& row_status,
                         LpRanges& ranges) noexcept = 0;
};

// In the module libpelka64_9_0_clp.so, opened on first use (backend_modules.cpp):
// null when it cannot be loaded.
std::unique_ptr<LpBackend> make_clp_backend();

}  // namespace pelka::backend
