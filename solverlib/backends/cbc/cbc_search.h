// What the two setups of the integer search share: the program loaded into
// CBC's solver, ordered sets and priorities as CBC objects, a start point,
// the event handler that checks the limits and stop requests and relays the
// search, and the outcome read from a finished search.
#pragma once

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <OsiClpSolverInterface.hpp>

#include <chrono>
#include <exception>
#include <functional>
#include <vector>

#include "../mip_backend.h"

namespace pelka::backend {

using Clock = std::chrono::steady_clock;

// Shared by the handler and the clones CBC makes of it.
struct SearchState {
  const MipSettings* settings = nullptr;
  MipObserver* observer = nullptr;
  const CbcModel* main = nullptr;  // the search whose events count; others only check the stop
  Clock::time_point start;
  MipOutcome stop = MipOutcome::optimal;  // optimal: no stop requested
  double last_objective = INF;
  std::int64_t iterations_before = 0;  // LP iterations before the main search (its first LP)
  bool gap_relaxed = false;
  // The values of the main search's best solution per column of the
  // program (a preprocessed search maps and completes them); false when
  // they cannot be had.
  std::function<bool(const CbcModel&, std::vector<double>&)> solution_values;
  std::exception_ptr error;  // thrown in the handler, rethrown once CBC has returned
};

class SearchHandler : public CbcEventHandler {
 public:
  explicit SearchHandler(SearchState* state) : state_(state) {}
  CbcEventHandler* clone() const override { return new SearchHandler(*this); }
  // Nothing unwinds through CBC: an exception stops the search and waits
  // in the state until CBC has returned.
  CbcAction event(CbcEvent which) override;

 private:
  CbcAction checked_event(CbcEvent which);
  SearchState* state_;
};

// The program into the solver, its integer columns marked.
void load_problem(OsiClpSolverInterface& solver, const MipProblem& mp);
// Ordered sets and priorities as CBC objects of the model; `dynamic` turns
// the integers into objects with pseudo-costs (CBC's driver does that
// itself).
void add_objects(CbcModel& model, const MipProblem& mp, bool dynamic);
// The start point, which CBC keeps only when it is feasible.
void add_start(CbcModel& model, const MipProblem& mp);
// How the search ended.
MipOutcome outcome_of(const CbcModel& model, const SearchState& state);
// The result of a finished search whose best solution is in the
// program's columns.
MipResult result_of(const CbcModel& model, const MipProblem& p, const SearchState& state);

}  // namespace pelka::backend
