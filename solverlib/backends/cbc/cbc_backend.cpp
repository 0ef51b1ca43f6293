// The integer backend on CBC with the Cgl cut generators: branch and cut
// over CLP, special ordered sets as CBC objects, branching priorities, a
// start solution, and the limits and stop requests checked after every
// node and at every new solution.
#include <CbcCompareDepth.hpp>
#include <CbcCompareObjective.hpp>
#include <CbcEventHandler.hpp>
#include <CbcHeuristic.hpp>
#include <CbcHeuristicDiveCoefficient.hpp>
#include <CbcHeuristicFPump.hpp>
#include <CbcHeuristicGreedy.hpp>
#include <CbcHeuristicLocal.hpp>
#include <CbcHeuristicRINS.hpp>
#include <CbcModel.hpp>
#include <CbcSOS.hpp>
#include <CbcSimpleInteger.hpp>
#include <CbcTree.hpp>
#include <CglClique.hpp>
#include <CglFlowCover.hpp>
#include <CglGomory.hpp>
#include <CglKnapsackCover.hpp>
#include <CglLandP.hpp>
#include <CglMixedIntegerRounding2.hpp>
#include <CglProbing.hpp>
#include <CglRedSplit.hpp>
#include <CglTwomir.hpp>
#include <CglZeroHalf.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <new>
#include <stdexcept>

#include "cbc_setup.h"

namespace pelka::backend {
namespace {

using Clock = std::chrono::steady_clock;

// Shared by the handler and the clones CBC makes of it.
struct SearchState {
  const MipSettings* settings = nullptr;
  MipObserver* observer = nullptr;
  const CbcModel* main = nullptr;  // events of sub-searches only check the stop
  Clock::time_point start;
  MipOutcome stop = MipOutcome::optimal;  // optimal: no stop requested
  double last_objective = INF;
  bool gap_relaxed = false;
  std::exception_ptr error;  // thrown in the handler, rethrown once CBC has returned
};

MipFigures figures_of(const CbcModel& m) {
  MipFigures f;
  f.nodes = m.getNodeCount();
  f.iterations = m.getIterationCount();
  f.active_nodes = m.tree() != nullptr ? m.tree()->size() : 0;
  f.has_solution = m.bestSolution() != nullptr;
  if (f.has_solution) f.objective = m.getObjValue();
  f.bound = m.getBestPossibleObjValue();
  return f;
}

class SearchHandler : public CbcEventHandler {
 public:
  explicit SearchHandler(SearchState* state) : state_(state) {}
  CbcEventHandler* clone() const override { return new SearchHandler(*this); }

  // Nothing unwinds through CBC: an exception stops the search and waits
  // in the state until CBC has returned.
  CbcAction event(CbcEvent which) override {
    try {
      return checked_event(which);
    } catch (...) {
      state_->error = std::current_exception();
      state_->stop = MipOutcome::error;
      return stop;
    }
  }

 private:
  CbcAction checked_event(CbcEvent which) {
    SearchState& s = *state_;
    if (s.stop != MipOutcome::optimal) return stop;
    if (model_ != s.main) return noAction;
    if (which != node && which != solution && which != heuristicSolution && which != treeStatus)
      return noAction;
    const MipSettings& set = *s.settings;
    const MipFigures f = figures_of(*model_);
    if (set.iteration_limit >= 0 && f.iterations >= set.iteration_limit) {
      s.stop = MipOutcome::iteration_limit;
      return stop;
    }
    if (set.time_limit >= 0 &&
        std::chrono::duration<double>(Clock::now() - s.start).count() >= set.time_limit) {
      s.stop = MipOutcome::time_limit;
      return stop;
    }
    if (set.relative_gap_delay > 0 && !s.gap_relaxed &&
        std::chrono::duration<double>(Clock::now() - s.start).count() >= set.relative_gap_delay) {
      model_->setAllowableFractionGap(std::max(0.0, set.relative_gap));
      s.gap_relaxed = true;
    }
    if (s.observer == nullptr) return noAction;
    if (f.has_solution && f.objective != s.last_objective) {
      s.last_objective = f.objective;
      const double* x = model_->bestSolution();
      s.observer->new_solution(f, std::vector<double>(x, x + model_->getNumCols()));
    }
    if (s.observer->progress(f) != 0) {
      s.stop = MipOutcome::interrupted;
      return stop;
    }
    return noAction;
  }

  SearchState* state_;
};

void load(OsiClpSolverInterface& solver, const MipProblem& mp) {
  const LpProblem& p = mp.lp;
  std::vector<CoinBigIndex> starts(p.col_start.begin(), p.col_start.end());
  std::vector<int> lengths(static_cast<std::size_t>(p.n_cols));
  for (std::int32_t j = 0; j < p.n_cols; ++j)
    lengths[static_cast<std::size_t>(j)] = static_cast<int>(p.col_start[j + 1] - p.col_start[j]);
  CoinPackedMatrix matrix(true, p.n_rows, p.n_cols, static_cast<CoinBigIndex>(p.values.size()),
                          p.values.data(), p.row_index.data(), starts.data(), lengths.data());
  auto bound = [](double v) { return v >= INF ? COIN_DBL_MAX : (v <= -INF ? -COIN_DBL_MAX : v); };
  std::vector<double> cl(p.col_lower), cu(p.col_upper), rl(p.row_lower), ru(p.row_upper);
  for (double& v : cl) v = bound(v);
  for (double& v : cu) v = bound(v);
  for (double& v : rl) v = bound(v);
  for (double& v : ru) v = bound(v);
  solver.loadProblem(matrix, cl.data(), cu.data(), p.obj.data(), rl.data(), ru.data());
  for (std::int32_t j = 0; j < p.n_cols; ++j)
    if (mp.integer[static_cast<std::size_t>(j)] != 0) solver.setInteger(j);
}

// Special ordered sets and priorities as CBC objects.
void add_objects(CbcModel& model, const MipProblem& mp) {
  model.findIntegers(false);
  if (model.numberBeforeTrust() > 0) model.convertToDynamic();
  if (!mp.sos.empty()) {
    std::vector<CbcObject*> objects;
    try {
      for (std::size_t k = 0; k < mp.sos.size(); ++k) {
        const SosSet& s = mp.sos[k];
        objects.push_back(new CbcSOS(&model, static_cast<int>(s.cols.size()), s.cols.data(),
                                     s.weights.data(), static_cast<int>(k), s.type));
      }
      model.addObjects(static_cast<int>(objects.size()), objects.data());
    } catch (...) {
      for (CbcObject* o : objects) delete o;
      throw;
    }
    for (CbcObject* o : objects) delete o;  // CBC keeps copies
  }
  if (!mp.priority.empty()) {
    // CBC branches first on the smallest priority number.
    const std::int32_t top = *std::max_element(mp.priority.begin(), mp.priority.end());
    OsiObject** objects = model.objects();
    for (int k = 0; k < model.numberObjects(); ++k) {
      auto* integer = dynamic_cast<CbcSimpleInteger*>(objects[k]);
      if (integer == nullptr) continue;
      const std::size_t col = static_cast<std::size_t>(integer->columnNumber());
      integer->setPriority(1 + top - mp.priority[col]);
    }
  }
}

void add_start(CbcModel& model, const MipProblem& mp) {
  if (mp.start.size() != static_cast<std::size_t>(mp.lp.n_cols)) return;
  double objective = 0.0;
  for (std::size_t j = 0; j < mp.start.size(); ++j) objective += mp.lp.obj[j] * mp.start[j];
  // CBC checks the point and keeps it only when it is feasible.
  model.setBestSolution(mp.start.data(), mp.lp.n_cols, objective, true);
}

MipOutcome outcome_of(const CbcModel& model, const SearchState& state) {
  if (state.stop != MipOutcome::optimal) return state.stop;
  if (model.isContinuousUnbounded()) return MipOutcome::unbounded;
  if (model.isSecondsLimitReached()) return MipOutcome::time_limit;
  if (model.isNodeLimitReached()) return MipOutcome::node_limit;
  if (model.isSolutionLimitReached()) return MipOutcome::optimal;  // the first solution was asked for
  if (model.isProvenInfeasible()) return MipOutcome::infeasible;
  if (model.isProvenOptimal() && model.bestSolution() != nullptr) return MipOutcome::optimal;
  if (model.status() == 0 && model.bestSolution() == nullptr) return MipOutcome::infeasible;
  return MipOutcome::failed;
}

class CbcBackend : public MipBackend {
 public:
  MipResult solve(const MipProblem& p, const MipSettings& settings,
                  MipObserver* observer) noexcept override {
    MipResult failure;
    try {
      return solve_with_cbc(p, settings, observer);
    } catch (const std::bad_alloc&) {
      failure.outcome = MipOutcome::out_of_memory;
    } catch (const std::length_error&) {
      failure.outcome = MipOutcome::out_of_memory;
    } catch (...) {  // a CoinError of CBC's, or any other
      failure.outcome = MipOutcome::error;
    }
    return failure;
  }

 private:
  static MipResult solve_with_cbc(const MipProblem& p, const MipSettings& settings,
                                  MipObserver* observer) {
    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(0);
    solver.getModelPtr()->setLogLevel(0);
    load(solver, p);
    solver.setDblParam(OsiPrimalTolerance, settings.lp.primal_tolerance);
    solver.setDblParam(OsiDualTolerance, settings.lp.dual_tolerance);
    solver.setHintParam(OsiDoReducePrint, true, OsiHintTry);

    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    model.solver()->messageHandler()->setLogLevel(0);
    configure_cbc(model, settings);
    add_objects(model, p);
    add_start(model, p);

    SearchState state;
    state.settings = &settings;
    state.observer = observer;
    state.main = &model;
    state.start = Clock::now();
    SearchHandler handler(&state);
    model.passInEventHandler(&handler);
    model.branchAndBound();
    if (state.error) std::rethrow_exception(state.error);

    MipResult r;
    r.outcome = outcome_of(model, state);
    r.nodes = model.getNodeCount();
    r.iterations = model.getIterationCount();
    r.has_solution = model.bestSolution() != nullptr;
    r.bound = model.getBestPossibleObjValue();
    if (r.has_solution) {
      const double* x = model.bestSolution();
      r.x.assign(x, x + p.lp.n_cols);
      r.objective = model.getObjValue();
      if (r.outcome == MipOutcome::optimal) r.bound = std::min(r.bound, r.objective);
    }
    return r;
  }
};

}  // namespace

void configure_cbc(CbcModel& model, const MipSettings& s) {
  // A generator of the root mask runs at the root; when the tree mask has
  // it too, CBC keeps it in the tree while it pays.
  auto on = [&](int bits) { return (s.root_cuts & bits) != 0; };
  auto often = [&](int bits) { return (s.node_cuts & bits) != 0 ? -1 : -99; };
  using namespace cuts;
  // Probing: implications (plant location), disaggregation rows and the
  // strengthening of row coefficients.
  if (on(PLANT | DISAGGREGATION | COEFFICIENT)) {
    CglProbing probing;
    probing.setUsingObjective(1);
    probing.setMaxPass(1);
    probing.setMaxPassRoot(1);
    probing.setMaxProbe(10);
    probing.setMaxLook(10);
    probing.setMaxElements(200);
    probing.setRowCuts((on(DISAGGREGATION) ? 1 : 0) | (on(COEFFICIENT) ? 2 : 0));
    model.addCutGenerator(&probing, often(PLANT | DISAGGREGATION | COEFFICIENT), "Probing");
  }
  if (on(GOMORY)) {
    CglGomory gomory;
    gomory.setLimitAtRoot(1000);
    gomory.setLimit(50);
    model.addCutGenerator(&gomory, often(GOMORY), "Gomory");
  }
  if (on(KNAPSACK)) {
    CglKnapsackCover knapsack;
    model.addCutGenerator(&knapsack, often(KNAPSACK), "Knapsack");
  }
  if (on(GUB)) {
    CglClique clique;
    clique.setStarCliqueReport(false);
    clique.setRowCliqueReport(false);
    model.addCutGenerator(&clique, often(GUB), "Clique");
  }
  if (on(FLOW)) {
    CglFlowCover flow;
    model.addCutGenerator(&flow, often(FLOW), "FlowCover");
    CglMixedIntegerRounding2 mir;
    model.addCutGenerator(&mir, often(FLOW), "MixedIntegerRounding2");
  }
  if (on(LATTICE)) {
    CglTwomir twomir;
    twomir.setMaxElements(250);
    model.addCutGenerator(&twomir, often(LATTICE), "TwoMirCuts");
  }
  if (on(GCD)) {
    CglZeroHalf zero_half;
    model.addCutGenerator(&zero_half, often(GCD), "ZeroHalf");
  }
  if (on(LIFT_PROJECT)) {
    CglLandP landp;
    model.addCutGenerator(&landp, -99, "LiftAndProject");
  }
  if (on(BASIS)) {
    CglRedSplit red_split;
    model.addCutGenerator(&red_split, -99, "ReduceAndSplit");
  }

  if (s.heuristics >= 1) {
    CbcRounding rounding(model);
    model.addHeuristic(&rounding);
  }
  if (s.heuristics >= 2) {
    CbcHeuristicGreedyCover greedy(model);
    model.addHeuristic(&greedy);
    CbcHeuristicFPump pump(model);
    pump.setMaximumPasses(20);
    model.addHeuristic(&pump);
  }
  if (s.heuristics >= 3) {
    CbcHeuristicLocal local(model);
    model.addHeuristic(&local);
    CbcHeuristicRINS rins(model);
    model.addHeuristic(&rins);
  }
  if (s.heuristics >= 5) {
    CbcHeuristicDiveCoefficient dive(model);
    model.addHeuristic(&dive);
  }

  if (s.node_selection == 1) {
    CbcCompareDepth depth;
    model.setNodeComparison(depth);
  } else if (s.node_selection == 3) {
    CbcCompareObjective best_bound;
    model.setNodeComparison(best_bound);
  }
  model.setNumberStrong(std::max(0, s.strong_branching));
  model.setNumberBeforeTrust(s.strong_branching > 0 ? 10 : 0);
  model.setUseElapsedTime(true);
  if (s.time_limit >= 0) model.setMaximumSeconds(s.time_limit);
  if (s.node_limit >= 0)
    model.setMaximumNodes(static_cast<int>(std::min<std::int64_t>(s.node_limit, 2147483647)));
  if (s.first_solution) model.setMaximumSolutions(1);
  model.setAllowableFractionGap(s.relative_gap_delay > 0 ? 0.0 : std::max(0.0, s.relative_gap));
  model.setAllowableGap(std::max(0.0, s.absolute_gap));
  model.setIntegerTolerance(std::max(1e-9, s.integer_tolerance));
  if (s.cutoff < INF) model.setCutoff(s.cutoff);
  if ((s.root_cuts & cuts::OBJECTIVE) == 0) model.setCutoffIncrement(1e-5);
  model.setMaximumCutPassesAtRoot(std::max(0, s.root_passes));
  model.setMaximumCutPasses(std::max(0, s.tree_passes));
}

std::unique_ptr<MipBackend> make_cbc_backend() { return std::make_unique<CbcBackend>(); }

}  // namespace pelka::backend
