// What an integer solve leaves in a model: the best solution found and its
// figures, the duals of the program with the integers fixed, and the
// solutions of a K-best sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "../../backends/mip_backend.h"

namespace pelka {

// One solution of a K-best sequence: its objective and the values of the
// model's variables.
struct KBestSolution {
  double objective = 0.0;
  std::vector<double> x;
};

// The solutions found one after the other; each later one is the best that
// differs from all before it in a binary variable. Adding is all or
// nothing: when memory runs out the count stays as it was.
class KBestStore {
 public:
  std::int32_t count() const { return static_cast<std::int32_t>(solutions_.size()); }
  // Solution k, 1-based; null outside 1..count().
  const KBestSolution* at(std::int32_t k) const {
    return k >= 1 && k <= count() ? &solutions_[static_cast<std::size_t>(k - 1)] : nullptr;
  }
  void add(double objective, const std::vector<double>& x) {
    KBestSolution s{objective, x};  // copied before the store changes
    solutions_.reserve(solutions_.size() + 1);
    solutions_.push_back(std::move(s));  // no throw: room was made
  }
  void clear() { solutions_.clear(); }

 private:
  std::vector<KBestSolution> solutions_;
};

struct MipState {
  bool solved = false;      // an integer solve has run
  bool running = false;     // an integer solve is running (callbacks see live figures)
  std::int32_t status = 0;  // PX_STATUS_*
  bool has_solution = false;
  double objective = 0.0;  // of the best solution, in the model's sense
  double bound = 0.0;      // best possible objective
  std::int64_t branches = 0;
  std::int64_t iterations = 0;
  double row_infeasibility = 0.0;
  double integer_infeasibility = 0.0;
  std::vector<double> x;       // per variable of the model
  std::vector<double> full_x;  // per column of the program solved
  std::vector<double> slack;   // per constraint
  // The program solved (after reformulation), for the duals.
  backend::MipProblem problem;
  double sense = 1.0, obj_const = 0.0;
  // Duals of the LP with the integers fixed, computed when first asked;
  // duals_available is false when that solve found none.
  bool duals_done = false;
  bool duals_available = false;
  std::vector<double> dual, reduced_cost;
  std::vector<int> col_status, row_status;
  KBestStore kbest;
};

}  // namespace pelka
