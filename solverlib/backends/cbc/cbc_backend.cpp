// The integer backend on CBC with the Cgl cut generators: by default the
// search as CBC's own program runs it (cbc_driver.cpp); the library's own
// setup of the search below (cut generators of the cut masks, heuristics
// of a level, node choice, strong branching, limits) on CBC's branch and
// cut without preprocessing. Both take special ordered sets as CBC
// objects, branching priorities and a start point, and check the limits
// and stop requests in the event handler of cbc_search.h.
#include <CbcCompareDepth.hpp>
#include <CbcCompareObjective.hpp>
#include <CbcHeuristic.hpp>
#include <CbcHeuristicDiveCoefficient.hpp>
#include <CbcHeuristicFPump.hpp>
#include <CbcHeuristicGreedy.hpp>
#include <CbcHeuristicLocal.hpp>
#include <CbcHeuristicRINS.hpp>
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

#include <algorithm>
#include <new>
#include <stdexcept>

#include "../backend_modules.h"
#include "cbc_search.h"
#include "cbc_setup.h"

namespace pelka::backend {

// The library's own setup: every setting as the fields give it.
MipResult solve_own(const MipProblem& p, const MipSettings& settings, MipObserver* observer) {
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.getModelPtr()->setLogLevel(0);
  load_problem(solver, p);
  solver.setDblParam(OsiPrimalTolerance, settings.lp.primal_tolerance);
  solver.setDblParam(OsiDualTolerance, settings.lp.dual_tolerance);
  solver.setHintParam(OsiDoReducePrint, true, OsiHintTry);

  CbcModel model(solver);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  model.solver()->messageHandler()->setLogLevel(0);
  configure_cbc(model, settings);
  add_objects(model, p, true);
  add_start(model, p);

  SearchState state;
  state.settings = &settings;
  state.observer = observer;
  state.main = &model;
  state.start = Clock::now();
  state.solution_values = [](const CbcModel& m, std::vector<double>& x) {
    const double* best = m.bestSolution();
    if (best == nullptr) return false;
    x.assign(best, best + m.getNumCols());
    return true;
  };
  SearchHandler handler(&state);
  model.passInEventHandler(&handler);
  model.branchAndBound();
  if (state.error) std::rethrow_exception(state.error);
  MipResult r = result_of(model, p, state);
  r.setup = "the library's own setup of the search";
  return r;
}

namespace {

class CbcBackend : public MipBackend {
 public:
  MipResult solve(const MipProblem& p, const MipSettings& settings, MipObserver* observer) noexcept override {
    MipResult failure;
    try {
      return settings.strategy == MipStrategy::cbc_program ? solve_with_driver(p, settings, observer)
                                                           : solve_own(p, settings, observer);
    } catch (const std::bad_alloc&) {
      failure.outcome = MipOutcome::out_of_memory;
    } catch (const std::length_error&) {
      failure.outcome = MipOutcome::out_of_memory;
    } catch (...) {  // a CoinError of CBC's, or any other
      failure.outcome = MipOutcome::error;
    }
    return failure;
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
  if (s.node_limit >= 0) model.setMaximumNodes(static_cast<int>(std::min<std::int64_t>(s.node_limit, 2147483647)));
  if (s.first_solution) model.setMaximumSolutions(1);
  model.setAllowableFractionGap(s.relative_gap_delay > 0 ? 0.0 : std::max(0.0, s.relative_gap));
  model.setAllowableGap(std::max(0.0, s.absolute_gap));
  model.setIntegerTolerance(std::max(1e-9, s.integer_tolerance));
  if (s.cutoff < INF) model.setCutoff(s.cutoff);
  if ((s.root_cuts & cuts::OBJECTIVE) == 0) model.setCutoffIncrement(1e-5);
  model.setMaximumCutPassesAtRoot(std::max(0, s.root_passes));
  model.setMaximumCutPasses(std::max(0, s.tree_passes));
}

PELKA_MODULE_ENTRY MipBackend* pelka_make_cbc_backend() { return new CbcBackend(); }

}  // namespace pelka::backend
