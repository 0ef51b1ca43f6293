// The MINLP backend on Bonmin: NLP-based branch and bound (B-BB) over the
// problem's functions. Progress, the limits and interrupts are checked in
// the function evaluations: a stop tells Bonmin's tree search to end
// (sayEventHappened) after the node solve under way.
#include <chrono>
#include <csignal>
#include <cmath>
#include <new>

#include "BonBonminSetup.hpp"
#include "BonCbc.hpp"
#include "BonTMINLP.hpp"
#include "../backend_guard.h"
#include "../ipopt/tnlp_functions.h"
#include "../minlp_backend.h"
#include "../backend_modules.h"

namespace pelka::backend {
namespace {

// Why the callbacks ended a search, kept apart from the status Bonmin reports itself. Problem sets
// the value during an evaluation and BonminBackend::solve reads it once the tree search is over,
// where anything but none outranks Bonmin's status. The values split in two: after iterations,
// time or interrupt the evaluations still give true figures, after memory or error they fail.
enum class Stop { none, iterations, time, interrupt, memory, error };

// Keeps references to the variable types and the settings, so it must not outlive the solve call
// that passed them in.
class Problem : public TnlpFunctions<Bonmin::TMINLP, Problem> {
 public:
  Problem(NlpFunctions& f, const std::vector<char>& types, const MinlpSettings& s, MinlpObserver* o)
      : TnlpFunctions(f), types_(types), settings_(s), observer_(o), started_(std::chrono::steady_clock::now()) {}

  // Null except while the tree search object exists in solve. Evaluations made without it still
  // count iterations and check the time, but have no node figures and no search to tell of a stop.
  Bonmin::Bab* bab = nullptr;
  Stop stop = Stop::none;
  std::int64_t iterations = 0;
  bool finalized = false;
  std::vector<double> final_x;
  double final_obj = 0.0;
  TMINLP::SolverReturn final_status = TMINLP::MINLP_ERROR;

  bool get_variables_types(Index n, VariableType* t) override {
    for (Index j = 0; j < n; ++j) {
      const char c = types_[static_cast<std::size_t>(j)];
      // Any character other than 'B' and 'I' makes the variable continuous.
      t[j] = c == 'B' ? BINARY : (c == 'I' ? INTEGER : CONTINUOUS);
    }
    return true;
  }
  bool get_variables_linearity(Index n, Ipopt::TNLP::LinearityType* t) override {
    // Nonlinear is the cautious answer for every variable, since nothing here knows which ones
    // enter linearly.
    for (Index j = 0; j < n; ++j) t[j] = Ipopt::TNLP::NON_LINEAR;
    return true;
  }
  bool get_starting_point(Index, bool init_x, Number* x, bool, Number*, Number*, Index, bool, Number*) override {
    return guard([&] {
      // Only the point itself is supplied; requests for bound or constraint multipliers are
      // ignored.
      if (init_x) f_.start(x);
      return true;
    });
  }
  bool eval_grad_f(Index, const Number* x, bool, Number* grad) override {
    // Once per iteration of a node's solve: the place for the checks. After
    // a stop the tree search is told again until it has ended (it clears
    // the event when it starts).
    if (stop == Stop::none) check();
    else if (bab != nullptr) bab->model().sayEventHappened();
    // The check above may just have set a stop: eval then refuses for memory or error, and
    // computes the gradient as usual for a limit or an interrupt.
    return eval([&] { return f_.eval_grad_f(x, grad); });
  }
  void finalize_solution(TMINLP::SolverReturn status, Index n, const Number* x, Number obj) override {
    final_status = status;
    finalized = true;
    if (x != nullptr) final_x.assign(x, x + n);
    final_obj = obj;
  }
  const BranchingInfo* branchingInfo() const override { return nullptr; }
  const SosInfo* sosConstraints() const override { return nullptr; }

  // Keeps exceptions of our functions from passing through Bonmin's code: each becomes a stop and
  // a false return. A false from the body itself is handed on without setting a stop.
  template <class Body>
  bool guard(Body&& body) noexcept {
    try {
      return body();
    } catch (const std::bad_alloc&) {
      halt(Stop::memory);
    } catch (...) {
      halt(Stop::error);
    }
    return false;
  }
  // A stop lets the node solve under way finish (Bonmin throws, and loses
  // memory, when a node solve fails); an error of ours fails it.
  template <class Body>
  bool eval(Body&& body) noexcept {
    if (stop == Stop::memory || stop == Stop::error) return false;
    return guard(body);
  }

 private:
  void halt(Stop why) {
    stop = why;
    if (bab != nullptr) bab->model().sayEventHappened();
  }
  void check() {
    ++iterations;
    // A limit of 100 lets 100 checks pass and stops at the 101st; 0 stops at the first, and a
    // negative limit means none.
    if (settings_.iteration_limit >= 0 && iterations > settings_.iteration_limit) return halt(Stop::iterations);
    if (settings_.time_limit >= 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() > settings_.time_limit)
      return halt(Stop::time);
    if (observer_ == nullptr) return;
    MinlpFigures fig;
    fig.iterations = iterations;
    if (bab != nullptr) {
      const CbcModel& cbc = bab->model();
      fig.nodes = cbc.getNodeCount();
      if (settings_.node_limit >= 0 && fig.nodes >= settings_.node_limit) return halt(Stop::iterations);
      fig.has_solution = cbc.bestSolution() != nullptr;
      fig.objective = fig.has_solution ? cbc.getObjValue() : 0.0;
      fig.x = cbc.bestSolution();
      fig.bound = cbc.getBestPossibleObjValue();
    }
    // An observer that throws also makes guard return false, but has already set memory or error;
    // the test for none keeps that reason from being overwritten with interrupt.
    if (!guard([&] { return observer_->progress(fig) == 0; }) && stop == Stop::none) halt(Stop::interrupt);
  }

  const std::vector<char>& types_;
  const MinlpSettings& settings_;
  MinlpObserver* observer_;
  std::chrono::steady_clock::time_point started_;
};

// Bonmin installs a handler for the interrupt signal while it runs; the
// caller's own handler is put back afterwards.
class KeepSignalHandler {
 public:
  // With a null new action sigaction only reads the handler in place.
  KeepSignalHandler() { sigaction(SIGINT, nullptr, &saved_); }
  ~KeepSignalHandler() { sigaction(SIGINT, &saved_, nullptr); }
  KeepSignalHandler(const KeepSignalHandler&) = delete;
  KeepSignalHandler& operator=(const KeepSignalHandler&) = delete;

 private:
  struct sigaction saved_ {};
};

class BonminBackend : public MinlpBackend {
 public:
  MinlpResult solve(NlpFunctions& problem, const std::vector<char>& var_type, const MinlpSettings& settings,
                    MinlpObserver* observer) noexcept override {
    return run_guarded<MinlpResult>(MinlpOutcome::out_of_memory, MinlpOutcome::error, [&](MinlpResult& result) {
      // Declared first and so destroyed last: the handler is put back after Bonmin's objects are
      // gone, also when an exception leaves the body.
      KeepSignalHandler keep;
      Ipopt::SmartPtr<Problem> p = new Problem(problem, var_type, settings, observer);
      Bonmin::BonminSetup setup;
      setup.initializeOptionsAndJournalist();
      Ipopt::SmartPtr<Ipopt::OptionsList> o = setup.options();
      o->SetStringValue("bonmin.algorithm", "B-BB");
      o->SetIntegerValue("bonmin.bb_log_level", 0);
      o->SetIntegerValue("bonmin.nlp_log_level", 0);
      o->SetIntegerValue("bonmin.lp_log_level", 0);
      o->SetIntegerValue("bonmin.milp_log_level", 0);
      o->SetIntegerValue("print_level", 0);
      o->SetStringValue("sb", "yes");
      // A node whose solve fails is dropped and the search goes on with the others.
      o->SetStringValue("bonmin.nlp_failure_behavior", "fathom");
      o->SetNumericValue("bonmin.integer_tolerance", std::fmax(settings.integrality_tolerance, 1e-9));
      o->SetNumericValue("bonmin.allowable_gap", settings.absolute_gap);
      o->SetNumericValue("bonmin.allowable_fraction_gap", settings.relative_gap);
      if (settings.cutoff < NLP_INF) o->SetNumericValue("bonmin.cutoff", settings.cutoff);
      // A limit of 0 reaches Bonmin as 0.001 seconds; the check in the evaluations uses the limit
      // unchanged.
      if (settings.time_limit >= 0) o->SetNumericValue("bonmin.time_limit", std::fmax(settings.time_limit, 1e-3));
      o->SetNumericValue("tol", settings.nlp.tolerance);
      o->SetNumericValue("constr_viol_tol", settings.nlp.constraint_tolerance);
      // The thresholds lie one percent inside NLP_INF, so a bound of exactly that size counts as
      // infinite for Ipopt.
      o->SetNumericValue("nlp_lower_bound_inf", -0.99 * NLP_INF);
      o->SetNumericValue("nlp_upper_bound_inf", 0.99 * NLP_INF);
      // A negative count says the problem has no second derivatives, so Ipopt approximates them
      // from gradients.
      if (problem.hessian_nonzeros() < 0) o->SetStringValue("hessian_approximation", "limited-memory");
      switch (settings.node_selection) {
        case 1: o->SetStringValue("bonmin.node_comparison", "dfs"); break;
        case 3: o->SetStringValue("bonmin.node_comparison", "best-bound"); break;
        default: break;
      }
      // The options above have to be set by now, as the setup reads them here.
      setup.initialize(Ipopt::GetRawPtr(p));
      Bonmin::Bab bab;
      p->bab = &bab;
      try {
        bab(setup);
      } catch (...) {
        // After an error of ours the node solve failed, which Bonmin may
        // answer by throwing; the stop decides the outcome then.
        if (p->stop == Stop::none) throw;
      }
      // The search object dies before the problem does, so the pointer is cleared while both still
      // exist.
      p->bab = nullptr;
      result.nodes = bab.numNodes();
      result.iterations = p->iterations;
      result.bound = bab.bestBound();
      // The best point found is copied out before the stop is looked at, so a search ended by a
      // limit or an interrupt still returns it. The array belongs to the search object.
      if (bab.bestSolution() != nullptr) {
        result.x.assign(bab.bestSolution(), bab.bestSolution() + problem.n());
        result.objective = bab.bestObj();
      }
      switch (p->stop) {
        case Stop::iterations: result.outcome = MinlpOutcome::iteration_limit; return;
        case Stop::time: result.outcome = MinlpOutcome::time_limit; return;
        case Stop::interrupt: result.outcome = MinlpOutcome::interrupted; return;
        case Stop::memory: result.outcome = MinlpOutcome::out_of_memory; return;
        case Stop::error: result.outcome = MinlpOutcome::error; return;
        case Stop::none: break;
      }
      switch (bab.mipStatus()) {
        case Bonmin::Bab::FeasibleOptimal: result.outcome = MinlpOutcome::optimal; break;
        case Bonmin::Bab::ProvenInfeasible: result.outcome = MinlpOutcome::infeasible; break;
        case Bonmin::Bab::UnboundedOrInfeasible: result.outcome = MinlpOutcome::unbounded; break;
        case Bonmin::Bab::Feasible:
        case Bonmin::Bab::NoSolutionKnown:
        default:
          // The solver's own limit (its time limit) ended the search.
          result.outcome = settings.time_limit >= 0 ? MinlpOutcome::time_limit : MinlpOutcome::failed;
          break;
      }
    });
  }
};

}  // namespace

// backend_modules.cpp finds this function by its name as a string, so both must change together;
// its make() takes ownership of the object.
PELKA_MODULE_ENTRY MinlpBackend* pelka_make_bonmin_backend() { return new BonminBackend(); }

}  // namespace pelka::backend
