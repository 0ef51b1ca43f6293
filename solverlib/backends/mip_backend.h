// The interface behind which the library's integer solver sits. A backend
// gets a mixed-integer linear program (always a minimisation), with its
// special ordered sets, semicontinuous columns and branching priorities,
// and gives back the best solution found and how the search ended.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lp_backend.h"

namespace pelka::backend {

// Cut generators, chosen by the library's cut mask (bit values).
namespace cuts {
inline constexpr int GUB = 2;              // clique cuts over GUB rows
inline constexpr int FLOW = 4;             // flow covers and mixed-integer rounding
inline constexpr int LIFT_PROJECT = 8;     // lift-and-project
inline constexpr int PLANT = 16;           // plant location: implications found by probing
inline constexpr int DISAGGREGATION = 32;  // disaggregation rows of probing
inline constexpr int KNAPSACK = 64;        // knapsack covers
inline constexpr int LATTICE = 128;        // two-step rounding
inline constexpr int GOMORY = 256;         // Gomory mixed-integer cuts
inline constexpr int COEFFICIENT = 512;    // coefficient reduction: rows strengthened by probing
inline constexpr int GCD = 1024;           // {0, 1/2} cuts
inline constexpr int OBJECTIVE = 2048;     // objective integrality: cutoff steps
inline constexpr int BASIS = 4096;         // reduce-and-split over the optimal basis
}  // namespace cuts

struct SosSet {
  int type = 1;  // 1 or 2
  std::vector<std::int32_t> cols;
  std::vector<double> weights;  // increasing, one per column
};

// A column that is 0 or lies in [lower, upper] (lower > 0).
struct SemiContinuous {
  std::int32_t col = 0;
  double lower = 0.0, upper = 0.0;
};

struct MipProblem {
  LpProblem lp;
  std::vector<char> integer;  // per column: 1 integer
  std::vector<SosSet> sos;
  std::vector<SemiContinuous> semicont;
  std::vector<std::int32_t> priority;  // empty, or per column: larger branches first
  std::vector<double> start;           // empty, or a start point per column
};

// Strategy settings that a parameter set apart from the library's
// default (MipSettings::changed).
namespace changed {
inline constexpr unsigned HEURISTICS = 1;
inline constexpr unsigned NODE_SELECTION = 2;
inline constexpr unsigned STRONG_BRANCHING = 4;
inline constexpr unsigned ROOT_PASSES = 8;
inline constexpr unsigned TREE_PASSES = 16;
inline constexpr unsigned INTEGER_TOLERANCE = 32;
}  // namespace changed

// Who sets the search up.
enum class MipStrategy {
  // CBC's own program at its defaults: its solver driver with its
  // preprocessing, cut generators, heuristics and branching; only the
  // strategy settings marked changed (and the cut-mask bits marked
  // changed) leave its choice.
  cbc_program,
  // The library's own setup of every field below on CBC's search alone
  // (no preprocessing): the second method when an answer of the first does
  // not pass the check.
  library
};

struct MipSettings {
  MipStrategy strategy = MipStrategy::cbc_program;
  unsigned changed = 0;               // changed:: bits
  int cuts_changed = 0;               // bits of either cut mask set apart from the default
  int root_cuts = 0;                  // cut mask at the root
  int node_cuts = 0;                  // cut mask in the tree
  int heuristics = 3;                 // 0 none .. higher more
  int node_selection = 4;             // 1 depth first .. 4 the solver's default
  int strong_branching = 5;           // candidates for strong branching
  bool first_solution = false;        // stop at the first feasible solution
  int root_passes = 100;              // cut passes at the root
  int tree_passes = 2;                // cut passes at a node of the tree
  double time_limit = -1.0;           // seconds of wall time, -1: none
  std::int64_t node_limit = -1;       // -1: none
  std::int64_t iteration_limit = -1;  // LP iterations in all, -1: none
  double relative_gap = 1e-9;
  double relative_gap_delay = 0.0;  // seconds before the relative gap applies (exact until then)
  double absolute_gap = 1e-6;
  double integer_tolerance = 1e-6;
  double cutoff = INF;  // only solutions better than this
  LpSettings lp;        // tolerances of the LP relaxations
};

struct MipFigures {
  std::int64_t nodes = 0;       // branches so far
  std::int64_t iterations = 0;  // LP iterations so far
  std::int64_t active_nodes = 0;
  bool has_solution = false;
  double objective = INF;  // of the best solution found
  double bound = -INF;     // best possible objective
};

class MipObserver {
 public:
  virtual ~MipObserver() = default;
  // Called after every node and at each new solution; nonzero stops.
  virtual int progress(const MipFigures& figures) = 0;
  // Whether new_solution wants the values of each new best solution (a
  // search that preprocessed the program must then complete them).
  virtual bool wants_solutions() const = 0;
  // A new best solution (column values); nonzero stops the search.
  virtual int new_solution(const MipFigures& figures, const std::vector<double>& x) = 0;
};

enum class MipOutcome {
  optimal,  // the best solution is proven optimal
  infeasible,
  unbounded,  // the relaxation is unbounded
  node_limit,
  iteration_limit,
  time_limit,
  interrupted,
  failed,
  out_of_memory,
  error
};

struct MipResult {
  MipOutcome outcome = MipOutcome::failed;
  bool has_solution = false;
  std::vector<double> x;  // the best solution found (when has_solution)
  double objective = INF;
  double bound = -INF;
  std::int64_t nodes = 0;
  std::int64_t iterations = 0;
  std::string setup;  // how the search was set up, for the log
};

// A backend throws nothing, as the LP backend.
class MipBackend {
 public:
  virtual ~MipBackend() = default;
  virtual MipResult solve(const MipProblem& problem, const MipSettings& settings, MipObserver* observer) noexcept = 0;
};

// In the module libpelka64_9_0_cbc.so, opened on first use (backend_modules.cpp):
// null when it cannot be loaded.
std::unique_ptr<MipBackend> make_cbc_backend();

}  // namespace pelka::backend
