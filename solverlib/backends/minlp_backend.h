// The interface behind which the library's mixed-integer nonlinear solver
// sits: the functions of nlp_backend.h and the variables that must take
// whole values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "nlp_backend.h"

namespace pelka::backend {

struct MinlpSettings {
  NlpSettings nlp;                    // of every node's solve (its limits unused)
  std::int64_t iteration_limit = -1;  // NLP iterations over the whole search; -1: none
  std::int64_t node_limit = -1;       // nodes of the search; -1: none (a stop by it: iteration_limit)
  double time_limit = -1.0;           // seconds of wall time; -1: none
  double integrality_tolerance = 1e-6;
  double absolute_gap = 0.0;
  double relative_gap = 1e-6;
  double cutoff = NLP_INF;  // only solutions better than this (of the minimisation)
  int node_selection = 0;   // 0 the solver's, 1 depth first, 2 worst bound, 3 best bound
};

struct MinlpFigures {
  std::int64_t iterations = 0;
  std::int64_t nodes = 0;
  bool has_solution = false;
  double objective = 0.0;     // of the best solution so far (minimisation)
  const double* x = nullptr;  // its values (n), while the call lasts
  double bound = 0.0;         // best bound so far
};

class MinlpObserver {
 public:
  virtual ~MinlpObserver() = default;
  // Called now and then; nonzero stops the search.
  virtual int progress(const MinlpFigures& figures) = 0;
};

enum class MinlpOutcome {
  optimal,          // the search ended with its best solution
  infeasible,       // the search found no integral point
  unbounded,        // the continuous relaxation is unbounded
  iteration_limit,  // stops: the best solution so far, when any, is given
  time_limit,
  interrupted,
  failed,
  out_of_memory,
  error
};

struct MinlpResult {
  MinlpOutcome outcome = MinlpOutcome::failed;
  std::vector<double> x;  // empty: no solution
  double objective = 0.0;
  double bound = -NLP_INF;
  std::int64_t nodes = 0;
  std::int64_t iterations = 0;
};

// A backend throws nothing.
class MinlpBackend {
 public:
  virtual ~MinlpBackend() = default;
  // var_type: 'C', 'I', 'B' per variable.
  virtual MinlpResult solve(NlpFunctions& problem, const std::vector<char>& var_type, const MinlpSettings& settings,
                            MinlpObserver* observer) noexcept = 0;
};

// In the module libpelka64_9_0_bonmin.so, opened on first use (backend_modules.cpp):
// null when it cannot be loaded.
std::unique_ptr<MinlpBackend> make_bonmin_backend();

}  // namespace pelka::backend
