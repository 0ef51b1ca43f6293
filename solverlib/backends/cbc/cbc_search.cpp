// What both setups of the integer search share (cbc_search.h).
#include "cbc_search.h"

#include <CbcSOS.hpp>
#include <CbcSimpleInteger.hpp>
#include <CbcTree.hpp>
#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <cmath>

namespace pelka::backend {
namespace {

// Counts cover this model's own search only, so a caller that wants the LP work done before it
// must add that itself. The objective keeps the struct's default until a solution exists, so
// has_solution has to be read first.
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

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

}  // namespace

// Recording the error outcome as well as the exception matters: checked_event then returns at its
// first test, so no later event reaches the clock or the observer again.
CbcEventHandler::CbcAction SearchHandler::event(CbcEvent which) {
  try {
    return checked_event(which);
  } catch (...) {
    state_->error = std::current_exception();
    state_->stop = MipOutcome::error;
    return stop;
  }
}

CbcEventHandler::CbcAction SearchHandler::checked_event(CbcEvent which) {
  SearchState& s = *state_;
  // The first recorded reason wins. Handler clones share one state, so a stop found in any search
  // ends the others at their next event, and its outcome is not overwritten.
  if (s.stop != MipOutcome::optimal) return stop;
  const MipSettings& set = *s.settings;
  // Every search checks the clock, the heuristics' small searches too.
  if (set.time_limit >= 0 && seconds_since(s.start) >= set.time_limit) {
    s.stop = MipOutcome::time_limit;
    return stop;
  }
  // Node counts and solutions of a heuristic's small search would mislead the limits and the
  // observer, so everything below needs s.main to be the very model CBC runs.
  if (model_ != s.main) return noAction;
  if (which != node && which != solution && which != heuristicSolution && which != treeStatus) return noAction;
  MipFigures f = figures_of(*model_);
  // With 400 iterations before the main search and a limit of 1000, the stop comes once the main
  // search itself has made 600.
  f.iterations += s.iterations_before;
  if (set.iteration_limit >= 0 && f.iterations >= set.iteration_limit) {
    s.stop = MipOutcome::iteration_limit;
    return stop;
  }
  // This stands before the observer test so that the wider gap also takes effect without an
  // observer. The flag makes it happen once, at the first main-search event after the delay.
  if (set.relative_gap_delay > 0 && !s.gap_relaxed && seconds_since(s.start) >= set.relative_gap_delay) {
    model_->setAllowableFractionGap(std::max(0.0, set.relative_gap));
    s.gap_relaxed = true;
  }
  if (s.observer == nullptr) return noAction;
  // The comparison is exact and starts from INF, so the first solution passes, while a different
  // solution with an equal objective is not reported again.
  if (f.has_solution && f.objective != s.last_objective) {
    s.last_objective = f.objective;
    std::vector<double> x;
    if (s.observer->wants_solutions() && s.solution_values && s.solution_values(*model_, x) &&
        s.observer->new_solution(f, x) != 0) {
      s.stop = MipOutcome::interrupted;
      return stop;
    }
  }
  if (s.observer->progress(f) != 0) {
    s.stop = MipOutcome::interrupted;
    return stop;
  }
  return noAction;
}

void load_problem(OsiClpSolverInterface& solver, const MipProblem& mp) {
  const LpProblem& p = mp.lp;
  std::vector<CoinBigIndex> starts(p.col_start.begin(), p.col_start.end());
  // Adjacent column starts give the lengths: starts 0, 2, 5 mean columns of 2 and 3 entries.
  std::vector<int> lengths(static_cast<std::size_t>(p.n_cols));
  for (std::int32_t j = 0; j < p.n_cols; ++j)
    lengths[static_cast<std::size_t>(j)] = static_cast<int>(p.col_start[j + 1] - p.col_start[j]);
  CoinPackedMatrix matrix(true, p.n_rows, p.n_cols, static_cast<CoinBigIndex>(p.values.size()), p.values.data(),
                          p.row_index.data(), starts.data(), lengths.data());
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

// Conversion has to come before the priorities, which are written into the objects present at that
// moment. It also depends on numberBeforeTrust being set on the model beforehand.
void add_objects(CbcModel& model, const MipProblem& mp, bool dynamic) {
  model.findIntegers(false);
  if (dynamic && model.numberBeforeTrust() > 0) model.convertToDynamic();
  if (!mp.sos.empty()) {
    std::vector<CbcObject*> objects;
    try {
      for (std::size_t k = 0; k < mp.sos.size(); ++k) {
        const SosSet& s = mp.sos[k];
        objects.push_back(new CbcSOS(&model, static_cast<int>(s.cols.size()), s.cols.data(), s.weights.data(),
                                     static_cast<int>(k), s.type));
      }
      model.addObjects(static_cast<int>(objects.size()), objects.data());
    } catch (...) {
      // The sets built before the failure still belong to this function, so they are freed before
      // the exception goes on.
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
      // Ordered sets fail the cast and keep the priority they were created with.
      if (integer == nullptr) continue;
      const auto col = static_cast<std::size_t>(integer->columnNumber());
      // The scale is reversed: priorities 0, 5 and 10 become 11, 6 and 1, so the column with 10 is
      // branched on first.
      integer->setPriority(1 + top - mp.priority[col]);
    }
  }
}

void add_start(CbcModel& model, const MipProblem& mp) {
  // An empty or wrongly sized start is skipped silently, and the search runs without one.
  if (mp.start.size() != static_cast<std::size_t>(mp.lp.n_cols)) return;
  double objective = 0.0;
  for (std::size_t j = 0; j < mp.start.size(); ++j) objective += mp.lp.obj[j] * mp.start[j];
  model.setBestSolution(mp.start.data(), mp.lp.n_cols, objective, true);
}

MipOutcome outcome_of(const CbcModel& model, const SearchState& state) {
  // Our own stop goes first because CBC knows only that an event ended the search, not whether
  // time, iterations or the observer caused it.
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

MipResult result_of(const CbcModel& model, const MipProblem& p, const SearchState& state) {
  MipResult r;
  r.outcome = outcome_of(model, state);
  r.nodes = model.getNodeCount();
  r.iterations = state.iterations_before + model.getIterationCount();
  // The copy below reads n_cols values, so a solution from a model with another column count is
  // treated as none.
  r.has_solution = model.bestSolution() != nullptr && model.getNumCols() == p.lp.n_cols;
  r.bound = model.getBestPossibleObjValue();
  if (r.has_solution) {
    const double* x = model.bestSolution();
    r.x.assign(x, x + p.lp.n_cols);
    r.objective = model.getObjValue();
    // An optimal result never shows a bound above its objective: bound 12 with objective 10
    // becomes 10, while a bound of 9.5 stays and shows the remaining gap.
    if (r.outcome == MipOutcome::optimal) r.bound = std::min(r.bound, r.objective);
  }
  return r;
}

}  // namespace pelka::backend
