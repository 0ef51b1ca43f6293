// The integer search as CBC's own program runs it: CBC's solver driver
// (CbcMain0 and CbcMain1 of libCbcSolver), which preprocesses the program
// and sets up its cut generators, heuristics and branching at their
// defaults. Of the library's settings, the numbers (tolerances, gaps,
// cutoff, limits) always reach the driver's options; a strategy setting
// does only when a parameter set it apart from the library's default.
#include <CbcCompareDepth.hpp>
#include <CbcCompareObjective.hpp>
#include <CbcSolver.hpp>
#include <ClpSimplex.hpp>
#include <CoinMessageHandler.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "cbc_search.h"
#include "cbc_setup.h"

namespace pelka::backend {
namespace {

// The driver keeps state of its own between calls and calls back through
// a plain function: one search at a time, found by the callback here. A
// search started from inside one (by a callback) is not the driver's.
std::mutex g_driver_lock;
SearchState* g_search = nullptr;
thread_local bool t_in_driver = false;

std::string number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

// The driver's option of a cut generator from the bits of both masks: at
// the root and in the tree while it pays (CBC's own choice for most), at
// the root only, or off; the driver has no mode for the tree alone, which
// takes "on" (root and tree).
const char* cut_mode(const MipSettings& s, int bits) {
  const bool root = (s.root_cuts & bits) != 0, tree = (s.node_cuts & bits) != 0;
  return root && tree ? "ifmove" : root ? "root" : tree ? "on" : "off";
}

// The driver's arguments: the library's settings as its options.
std::vector<std::string> driver_arguments(const MipSettings& s) {
  std::vector<std::string> a{"pelka", "-log", "0", "-slog", "0"};
  auto option = [&](const char* name, const std::string& value) {
    a.push_back(name);
    a.push_back(value);
  };
  option("-primalTolerance", number(s.lp.primal_tolerance));
  option("-dualTolerance", number(s.lp.dual_tolerance));
  if ((s.changed & changed::INTEGER_TOLERANCE) != 0) option("-integerTolerance", number(s.integer_tolerance));
  if (s.relative_gap_delay > 0) option("-ratioGap", "0");  // exact until the delay has passed
  else if (s.relative_gap > 0) option("-ratioGap", number(s.relative_gap));
  if (s.absolute_gap > 0) option("-allowableGap", number(s.absolute_gap));
  if (s.cutoff < INF) option("-cutoff", number(s.cutoff));
  if (s.time_limit >= 0) {
    option("-timeMode", "elapsed");
    option("-seconds", number(s.time_limit));
  }
  if (s.node_limit >= 0) option("-maxNodes", std::to_string(std::min<std::int64_t>(s.node_limit, 2147483647)));
  if (s.first_solution) option("-maxSolutions", "1");

  // Cut generators whose bits a parameter changed.
  using namespace cuts;
  struct Generator {
    int bits;
    const char* option;
  };
  static constexpr Generator GENERATORS[] = {
      {GUB, "-cliqueCuts"},
      {FLOW, "-flowCoverCuts"},
      {FLOW, "-mixedIntegerRoundingCuts"},
      {LIFT_PROJECT, "-liftAndProjectCuts"},
      {PLANT | DISAGGREGATION | COEFFICIENT, "-probingCuts"},
      {KNAPSACK, "-knapsackCuts"},
      {LATTICE, "-twoMirCuts"},
      {GOMORY, "-gomoryCuts"},
      {GCD, "-zeroHalfCuts"},
      {BASIS, "-reduceAndSplitCuts"},
  };
  for (const Generator& g : GENERATORS)
    if ((s.cuts_changed & g.bits) != 0) option(g.option, cut_mode(s, g.bits));
  if ((s.cuts_changed & OBJECTIVE) != 0 && (s.root_cuts & OBJECTIVE) == 0) option("-increment", "1e-5");

  if ((s.changed & changed::HEURISTICS) != 0 && s.heuristics < 3) {
    option("-heuristicsOnOff", "off");
    if (s.heuristics >= 1) option("-roundingHeuristic", "on");
    if (s.heuristics >= 2) {
      option("-greedyHeuristic", "on");
      option("-feasibilityPump", "on");
    }
  }
  if ((s.changed & changed::STRONG_BRANCHING) != 0)
    option("-strongBranching", std::to_string(std::max(0, s.strong_branching)));
  if ((s.changed & changed::ROOT_PASSES) != 0) option("-passCuts", std::to_string(std::max(0, s.root_passes)));
  if ((s.changed & changed::TREE_PASSES) != 0) option("-passTreeCuts", std::to_string(std::max(0, s.tree_passes)));
  a.push_back("-solve");
  a.push_back("-quit");
  return a;
}

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Between the driver's phases (after the first LP, after preprocessing,
// before the search): the search to follow is the one whose events count;
// the node choice a parameter set; the limits and stop requests. Nonzero
// stops the driver.
int between_phases(CbcModel* model, int where) {
  SearchState* s = g_search;
  if (s == nullptr || model == nullptr) return 0;
  if (where == 1 && model->solver() != nullptr) s->iterations_before = model->solver()->getIterationCount();
  if (where == 3) {
    s->main = model;
    const MipSettings& set = *s->settings;
    if ((set.changed & changed::NODE_SELECTION) != 0) {
      if (set.node_selection == 1) {
        CbcCompareDepth depth;
        model->setNodeComparison(depth);
      } else if (set.node_selection == 3) {
        CbcCompareObjective best_bound;
        model->setNodeComparison(best_bound);
      }
    }
  }
  if (where > 3) return 0;
  if (s->stop != MipOutcome::optimal) return 1;
  if (s->settings->time_limit >= 0 && seconds_since(s->start) >= s->settings->time_limit) {
    s->stop = MipOutcome::time_limit;
    return 1;
  }
  if (s->observer != nullptr) {
    MipFigures f;
    f.iterations = s->iterations_before;
    if (s->observer->progress(f) != 0) {
      s->stop = MipOutcome::interrupted;
      return 1;
    }
  }
  return 0;
}

// The values of a solution of the preprocessed program per column of the
// program: the columns that preprocessing kept take theirs, the others
// come from the LP with the kept ones fixed. False when that LP finds
// none.
bool complete_solution(const MipProblem& p, const CbcModel& search, std::vector<double>& x) {
  const double* best = search.bestSolution();
  if (best == nullptr) return false;
  const auto n = static_cast<std::size_t>(p.lp.n_cols);
  const int kept = search.getNumCols();
  const int* original = search.originalColumns();
  if (original == nullptr) {
    if (static_cast<std::size_t>(kept) != n) return false;
    x.assign(best, best + n);
    return true;
  }
  std::vector<char> known(n, 0);
  x.assign(n, 0.0);
  for (int k = 0; k < kept; ++k) {
    const auto j = static_cast<std::size_t>(original[k]);
    if (j >= n) return false;
    x[j] = best[k];
    known[j] = 1;
  }
  if (static_cast<std::size_t>(kept) == n) return true;
  const LpProblem& lp = p.lp;
  ClpSimplex clp;
  clp.setLogLevel(0);
  clp.messageHandler()->setLogLevel(0);
  std::vector<CoinBigIndex> starts(lp.col_start.begin(), lp.col_start.end());
  std::vector<double> lower(lp.col_lower), upper(lp.col_upper);
  for (std::size_t j = 0; j < n; ++j)
    if (known[j] != 0) lower[j] = upper[j] = x[j];
  clp.loadProblem(lp.n_cols, lp.n_rows, starts.data(), lp.row_index.data(), lp.values.data(), lower.data(),
                  upper.data(), lp.obj.data(), lp.row_lower.data(), lp.row_upper.data());
  clp.setPrimalTolerance(1e-6);  // the fixed values keep the integer tolerance's slack
  clp.dual();
  if (!clp.isProvenOptimal()) return false;
  const double* values = clp.primalColumnSolution();
  for (std::size_t j = 0; j < n; ++j)
    if (known[j] == 0) x[j] = values[j];
  return true;
}

}  // namespace

MipResult solve_with_driver(const MipProblem& p, const MipSettings& settings, MipObserver* observer) {
  if (t_in_driver) {
    MipSettings own = settings;
    own.strategy = MipStrategy::library;
    return solve_own(p, own, observer);
  }
  const std::lock_guard<std::mutex> lock(g_driver_lock);
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.getModelPtr()->setLogLevel(0);
  load_problem(solver, p);
  CbcModel model(solver);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  model.solver()->messageHandler()->setLogLevel(0);
  add_objects(model, p, false);
  add_start(model, p);

  SearchState state;
  state.settings = &settings;
  state.observer = observer;
  state.main = nullptr;  // the driver's search, once it starts
  state.start = Clock::now();
  state.solution_values = [&p](const CbcModel& search, std::vector<double>& x) {
    return complete_solution(p, search, x);
  };
  SearchHandler handler(&state);
  model.passInEventHandler(&handler);

  const std::vector<std::string> arguments = driver_arguments(settings);
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  CbcSolverUsefulData data;
  data.noPrinting_ = true;
  data.useSignalHandler_ = false;  // interrupts reach the search through the observer
  CbcMain0(model, data);
  g_search = &state;
  t_in_driver = true;
  struct Clear {
    ~Clear() {
      g_search = nullptr;
      t_in_driver = false;
    }
  } clear;
  CbcMain1(static_cast<int>(argv.size()), argv.data(), model, between_phases, data);
  if (state.error) std::rethrow_exception(state.error);
  MipResult r = result_of(model, p, state);
  r.setup = "CBC's own program's search";
  for (std::size_t k = 5; k + 2 < arguments.size(); ++k) r.setup += " " + arguments[k];
  if ((settings.changed & changed::NODE_SELECTION) != 0 && (settings.node_selection == 1 || settings.node_selection == 3))
    r.setup += settings.node_selection == 1 ? " (depth first)" : " (best bound first)";
  return r;
}

}  // namespace pelka::backend
