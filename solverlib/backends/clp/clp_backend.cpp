// The LP backend on CLP: primal and dual simplex, barrier with crossover,
// and the library's choice (the dual simplex). Iteration and time limits
// and the observer's stop requests are checked at the end of every simplex
// and barrier iteration.
#include <ClpEventHandler.hpp>
#include <ClpPackedMatrix.hpp>
#include <ClpSimplex.hpp>
#include <ClpSolve.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>

#include <csetjmp>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>

#include "../backend_modules.h"
#include "../lp_backend.h"
#include "clp_common.h"

namespace pelka::backend {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t OBSERVE_EVERY = 50;  // iterations between observer calls

// CLP stops the process on an objective coefficient of 1e25 or more (after
// its own scaling); a larger objective goes to it scaled down by a power of
// two, and its figures are scaled back. Below the limit the costs go as
// they are: scaling them down would push the small ones below the dual
// tolerance.
constexpr double OBJECTIVE_LIMIT = 1e20;

// CLP's own program switches perturbation on.
constexpr int PERTURBATION_ON = 50;

double objective_scale(const LpProblem& p) {
  double largest = 0.0;
  for (double c : p.obj) largest = std::max(largest, std::fabs(c));
  double scale = 1.0;
  while (largest * scale > OBJECTIVE_LIMIT) scale *= 0.5;
  return scale;
}

// Shared by the handler and every clone CLP makes of it (presolve works on
// a model of its own).
struct StopState {
  const LpSettings* settings = nullptr;
  LpObserver* observer = nullptr;
  Clock::time_point start;
  Method method = Method::choice;
  Outcome stop = Outcome::optimal;  // optimal: no stop requested
  std::int64_t calls = 0;
  std::int64_t barrier_iterations = 0;
  LpFigures last;  // the figures last handed to the observer
  double objective_scale = 1.0;
  std::exception_ptr error;  // thrown in the handler, rethrown once CLP has returned
};

class StopHandler : public ClpEventHandler {
 public:
  explicit StopHandler(StopState* state) : state_(state) {}
  ClpEventHandler* clone() const override { return new StopHandler(*this); }

  // Nothing unwinds through CLP: an exception stops the solve and waits
  // in the state until CLP has returned.
  int event(Event which) override {
    try {
      return checked_event(which);
    } catch (...) {
      state_->error = std::current_exception();
      state_->stop = Outcome::error;
      return 0;
    }
  }

 private:
  int checked_event(Event which) {
    if (which != endOfIteration) return -1;
    StopState& s = *state_;
    if (s.stop != Outcome::optimal) return 0;  // a stop asked for holds in every phase
    // The barrier's iterations come without a simplex model: they are
    // counted here and each one is shown to the observer.
    const bool barrier = model_ == nullptr;
    const std::int64_t it = barrier ? ++s.barrier_iterations : model_->numberIterations();
    if (s.settings->iteration_limit >= 0 && it >= s.settings->iteration_limit) {
      s.stop = Outcome::iteration_limit;
      return 0;
    }
    if (s.settings->time_limit >= 0) {
      const double elapsed = std::chrono::duration<double>(Clock::now() - s.start).count();
      if (elapsed >= s.settings->time_limit) {
        s.stop = Outcome::time_limit;
        return 0;
      }
    }
    if (s.observer != nullptr && (barrier || s.calls == 0 || it % OBSERVE_EVERY == 0)) {
      ++s.calls;
      LpFigures f = s.last;
      f.iterations = it;
      if (!barrier) {
        f.objective = model_->objectiveValue() / s.objective_scale;
        f.infeasibility = model_->sumPrimalInfeasibilities();
      }
      f.method = s.method;
      s.last = f;
      if (s.observer->progress(f) != 0) {
        s.stop = Outcome::interrupted;
        return 0;
      }
    }
    return -1;
  }

  StopState* state_;
};

void load(ClpSimplex& clp, const LpProblem& p, double objective_scale) {
  // CLP takes bounds beyond 1e27 as infinite, so the bounds go to it as they
  // stand, the objective scaled when it must be. The matrix goes over in
  // arrays CLP then owns, copied once: its load from arrays would copy it
  // twice (into a packed matrix, and that again into its own).
  std::vector<double> scaled;
  if (objective_scale != 1.0) {
    scaled = p.obj;
    for (double& c : scaled) c *= objective_scale;
  }
  const auto n_cols = static_cast<std::size_t>(p.n_cols);
  const std::size_t nonzeros = p.col_start.empty() ? 0 : static_cast<std::size_t>(p.col_start[n_cols]);
  std::unique_ptr<CoinBigIndex[]> starts(new CoinBigIndex[n_cols + 1]);
  std::unique_ptr<int[]> rows(new int[std::max<std::size_t>(nonzeros, 1)]);
  std::unique_ptr<double[]> values(new double[std::max<std::size_t>(nonzeros, 1)]);
  for (std::size_t j = 0; j <= n_cols; ++j)
    starts[j] = p.col_start.empty() ? 0 : static_cast<CoinBigIndex>(p.col_start[j]);
  std::copy_n(p.row_index.data(), nonzeros, rows.get());
  std::copy_n(p.values.data(), nonzeros, values.get());
  auto matrix = std::make_unique<CoinPackedMatrix>();
  double* elements = values.release();
  int* indices = rows.release();
  CoinBigIndex* major_starts = starts.release();
  int* lengths = nullptr;
  matrix->assignMatrix(true, p.n_rows, p.n_cols, static_cast<CoinBigIndex>(nonzeros), elements, indices, major_starts,
                       lengths);
  // The program without its matrix, then the matrix in place.
  const std::vector<CoinBigIndex> no_starts(n_cols + 1, 0);
  const int no_index = 0;
  const double no_value = 0.0;
  clp.loadProblem(p.n_cols, p.n_rows, no_starts.data(), &no_index, &no_value, p.col_lower.data(), p.col_upper.data(),
                  scaled.empty() ? p.obj.data() : scaled.data(), p.row_lower.data(), p.row_upper.data());
  auto packed = std::make_unique<ClpPackedMatrix>(matrix.get());
  matrix.release();
  clp.replaceMatrix(packed.release(), true);
  if (!p.q_start.empty()) {
    std::vector<CoinBigIndex> q_starts(p.q_start.begin(), p.q_start.end());
    std::vector<double> q(p.q_values);
    for (double& v : q) v *= objective_scale;
    clp.loadQuadraticObjective(p.n_cols, q_starts.data(), p.q_index.data(), q.data());
  }
}

// CLP's barrier stops the process (abort) on some infeasible programs. A
// barrier solve runs with SIGABRT caught: the handler jumps back out of
// CLP, which is then given up, and the solve falls back to the simplex.
thread_local sigjmp_buf* abort_target = nullptr;
struct sigaction previous_abort_action;

void on_abort(int signal) {
  if (abort_target != nullptr) siglongjmp(*abort_target, 1);
  // Not ours: as before.
  sigaction(SIGABRT, &previous_abort_action, nullptr);
  std::raise(signal);
}

void install_abort_handler() {
  static const bool installed = [] {
    struct sigaction act {};
    act.sa_handler = on_abort;
    sigemptyset(&act.sa_mask);
    return sigaction(SIGABRT, &act, &previous_abort_action) == 0;
  }();
  (void)installed;
}

// The models CLP aborted in: never touched again, kept only so that they
// are not lost from sight.
std::vector<ClpSimplex*>& given_up_models() {
  static std::vector<ClpSimplex*> models;
  return models;
}

// Runs CLP's initialSolve; false when CLP aborted (the model is then
// unusable and must not be touched again, not even destroyed).
bool initial_solve_guarded(ClpSimplex& clp, ClpSolve& options) {
  install_abort_handler();
  sigjmp_buf target;
  if (sigsetjmp(target, 1) != 0) {
    abort_target = nullptr;
    return false;
  }
  abort_target = &target;
  clp.initialSolve(options);
  abort_target = nullptr;
  return true;
}

ClpSolve options_for(const LpSettings& s) {
  ClpSolve options;
  switch (s.method) {
    // The library's choice is the dual simplex: CLP's own automatic choice
    // runs phases that never reach the event handler, so an interrupt or a
    // time limit would wait for them.
    case Method::choice:
    case Method::dual: options.setSolveType(ClpSolve::useDual); break;
    case Method::primal: options.setSolveType(ClpSolve::usePrimal); break;
    case Method::barrier: options.setSolveType(s.crossover ? ClpSolve::useBarrier : ClpSolve::useBarrierNoCross); break;
  }
  options.setPresolveType(s.presolve ? ClpSolve::presolveOn : ClpSolve::presolveOff);
  // CLP's own Ctrl-C handler would take the host's signal and end the solve
  // as if by a limit, and it keeps the model in a static, which concurrent
  // solves cannot share: interrupts reach the solve through the observer.
  options.setSpecialOption(2, 1);
  return options;
}

// A quadratic objective goes to the barrier (or the primal method when
// asked for); the dual simplex does not take one.
Method method_for(const LpProblem& p, Method asked) {
  if (p.q_start.empty()) return asked;
  return asked == Method::primal ? Method::primal : Method::barrier;
}

// The outcome of a solve; `aborted` when the barrier stopped inside CLP.
Outcome run(ClpSimplex& clp, const LpSettings& settings, StopState& state, bool* aborted = nullptr) {
  state.start = Clock::now();
  state.stop = Outcome::optimal;
  state.barrier_iterations = 0;
  StopHandler handler(&state);
  clp.passInEventHandler(&handler);
  ClpSolve options = options_for(settings);
  if (settings.method == Method::barrier && aborted != nullptr) {
    if (!initial_solve_guarded(clp, options)) {
      *aborted = true;
      return Outcome::failed;
    }
  } else {
    clp.initialSolve(options);
  }
  if (state.error) std::rethrow_exception(state.error);
  if (state.stop != Outcome::optimal) return state.stop;
  if (clp.isProvenOptimal()) return Outcome::optimal;
  if (clp.isProvenPrimalInfeasible()) return Outcome::infeasible;
  if (clp.isProvenDualInfeasible()) return Outcome::infeasible_or_unbounded;
  if (clp.status() == 3) {
    // CLP's own limits: tell them apart by the figures.
    if (settings.iteration_limit >= 0 && clp.numberIterations() >= settings.iteration_limit)
      return Outcome::iteration_limit;
    return Outcome::time_limit;
  }
  return Outcome::failed;
}

// Whether a barrier solution holds values of a size that only an
// unbounded program produces.
bool barrier_diverged(const ClpSimplex& clp) {
  constexpr double RUNAWAY = 1e15;
  const double* x = clp.getColSolution();
  for (int j = 0; j < clp.getNumCols(); ++j)
    if (std::fabs(x[j]) >= RUNAWAY) return true;
  return false;
}

// Costs far above CLP's infeasibility weight can make the simplex call a
// feasible program infeasible. Such a verdict is checked without the
// costs; from the feasible basis found the primal simplex then solves
// with them again.
constexpr double LARGE_COST = 1e9;

double largest_cost(const ClpSimplex& clp) {
  double largest = 0.0;
  const double* c = clp.getObjCoefficients();
  for (int j = 0; j < clp.getNumCols(); ++j) largest = std::max(largest, std::fabs(c[j]));
  return largest;
}

Outcome recheck_feasibility(ClpSimplex& clp) {
  const int n = clp.getNumCols();
  const std::vector<double> costs(clp.getObjCoefficients(), clp.getObjCoefficients() + n);
  for (int j = 0; j < n; ++j) clp.setObjectiveCoefficient(j, 0.0);
  clp.primal();
  const bool infeasible = clp.isProvenPrimalInfeasible() || !clp.isProvenOptimal();
  for (int j = 0; j < n; ++j) clp.setObjectiveCoefficient(j, costs[static_cast<std::size_t>(j)]);
  if (infeasible) return Outcome::infeasible;
  clp.primal();
  if (clp.isProvenOptimal()) return Outcome::optimal;
  if (clp.isProvenDualInfeasible()) return Outcome::unbounded;
  return Outcome::failed;
}

class ClpBackend : public LpBackend {
 public:
  Outcome ranges(const LpProblem& p, const LpSettings& settings, const std::vector<std::uint8_t>& col_status,
                 const std::vector<std::uint8_t>& row_status, LpRanges& ranges) noexcept override {
    return lp_ranges(p, settings, col_status, row_status, ranges);
  }
  LpResult solve(const LpProblem& p, const LpSettings& settings, LpObserver* observer) noexcept override {
    LpResult failure;
    try {
      return solve_with_clp(p, settings, observer);
    } catch (const std::bad_alloc&) {
      failure.outcome = Outcome::out_of_memory;
    } catch (const std::length_error&) {
      failure.outcome = Outcome::out_of_memory;
    } catch (...) {  // a CoinError of CLP's, or any other
      failure.outcome = Outcome::error;
    }
    failure.method_used = settings.method == Method::choice ? Method::dual : settings.method;
    return failure;
  }

 private:
  static std::unique_ptr<ClpSimplex> loaded(const LpProblem& p, const LpSettings& settings, double scale) {
    auto clp = std::make_unique<ClpSimplex>();
    clp->setLogLevel(0);
    clp->messageHandler()->setLogLevel(0);
    load(*clp, p, scale);
    clp->setPrimalTolerance(settings.primal_tolerance);
    clp->setDualTolerance(settings.dual_tolerance);
    clp->setPerturbation(PERTURBATION_ON);
    clp->scaling(settings.scaling ? 3 : 0);
    if (settings.iteration_limit >= 0)
      clp->setMaximumIterations(static_cast<int>(std::min<std::int64_t>(settings.iteration_limit, 2147483647)));
    if (settings.time_limit >= 0) clp->setMaximumSeconds(settings.time_limit);
    return clp;
  }

  static LpResult solve_with_clp(const LpProblem& p, const LpSettings& asked, LpObserver* observer) {
    LpSettings settings = asked;
    settings.method = method_for(p, asked.method);
    if (!p.q_start.empty()) {
      settings.crossover = false;  // CLP crosses over from linear programs only
      settings.presolve = false;
    }
    StopState state;
    state.objective_scale = objective_scale(p);
    std::unique_ptr<ClpSimplex> holder = loaded(p, settings, state.objective_scale);
    state.settings = &settings;
    state.observer = observer;
    state.method = settings.method;
    LpResult r;
    bool aborted = false;
    r.outcome = run(*holder, settings, state, &aborted);
    if (aborted) {
      // CLP's state is lost with the jump: the model is given up (kept, as
      // destroying it could fail too) and the simplex solves afresh.
      given_up_models().push_back(holder.release());
      settings.method = p.q_start.empty() ? Method::dual : Method::primal;
      holder = loaded(p, settings, state.objective_scale);
      state.method = settings.method;
      r.outcome = run(*holder, settings, state);
    }
    ClpSimplex& clp = *holder;
    const std::int64_t barrier_iterations = state.barrier_iterations;
    if (r.outcome == Outcome::infeasible && p.q_start.empty() && largest_cost(clp) > LARGE_COST)
      r.outcome = recheck_feasibility(clp);
    if (r.outcome == Outcome::infeasible_or_unbounded && settings.method != Method::primal) {
      // The primal simplex tells an unbounded program from an infeasible one.
      LpSettings primal = settings;
      primal.method = Method::primal;
      primal.presolve = false;
      state.method = Method::primal;
      r.outcome = run(clp, primal, state);
    }
    if (r.outcome == Outcome::optimal && settings.method == Method::barrier && barrier_diverged(clp)) {
      // The barrier calls an unbounded program optimal with values that
      // ran off towards infinity; the primal simplex from a slack basis
      // finds the ray.
      clp.allSlackBasis(true);
      clp.primal();
      r.outcome = clp.isProvenOptimal()            ? Outcome::optimal
                  : clp.isProvenDualInfeasible()   ? Outcome::unbounded
                  : clp.isProvenPrimalInfeasible() ? Outcome::infeasible
                                                   : Outcome::failed;
    }
    if (r.outcome == Outcome::infeasible_or_unbounded && clp.sumPrimalInfeasibilities() <= settings.primal_tolerance)
      r.outcome = Outcome::unbounded;
    if (r.outcome == Outcome::optimal && clp.isProvenDualInfeasible()) r.outcome = Outcome::unbounded;
    r.method_used = settings.method == Method::choice ? Method::dual : settings.method;
    r.basic = p.q_start.empty() && !(settings.method == Method::barrier && !settings.crossover);
    r.barrier_iterations = settings.method == Method::barrier ? barrier_iterations : 0;
    r.iterations = clp.numberIterations();
    r.primal_infeasibility = clp.sumPrimalInfeasibilities();
    r.dual_infeasibility = clp.sumDualInfeasibilities() / state.objective_scale;
    r.primal_feasible = r.primal_infeasibility <= settings.primal_tolerance * std::max(1, p.n_rows);
    const double* x = clp.primalColumnSolution();
    const double* dj = clp.dualColumnSolution();
    const double* act = clp.primalRowSolution();
    const double* y = clp.dualRowSolution();
    r.x.assign(x, x + p.n_cols);
    r.reduced_cost.assign(dj, dj + p.n_cols);
    r.row_activity.assign(act, act + p.n_rows);
    r.row_dual.assign(y, y + p.n_rows);
    if (r.outcome == Outcome::optimal && r.basic) {
      r.col_status.resize(static_cast<std::size_t>(p.n_cols));
      r.row_status.resize(static_cast<std::size_t>(p.n_rows));
      for (int j = 0; j < p.n_cols; ++j)
        r.col_status[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(clp.getColumnStatus(j));
      for (int i = 0; i < p.n_rows; ++i)
        r.row_status[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(clp.getRowStatus(i));
    }
    for (double& d : r.reduced_cost) d /= state.objective_scale;
    for (double& d : r.row_dual) d /= state.objective_scale;
    return r;
  }
};

}  // namespace

PELKA_MODULE_ENTRY LpBackend* pelka_make_clp_backend() { return new ClpBackend(); }

void load_into_clp(ClpSimplex& clp, const LpProblem& p, double scale) { load(clp, p, scale); }
double clp_objective_scale(const LpProblem& p) { return objective_scale(p); }

}  // namespace pelka::backend
