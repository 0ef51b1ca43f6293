// The NLP backend on Ipopt: the problem's functions behind Ipopt's TNLP, the
// iteration callback for progress, the wall-clock limit and interrupts.
#include <chrono>
#include <cmath>
#include <exception>
#include <new>

#include "IpIpoptApplication.hpp"
#include "IpTNLP.hpp"
#include "../backend_guard.h"
#include "../nlp_backend.h"
#include "tnlp_functions.h"
#include "../backend_modules.h"

namespace pelka::backend {
namespace {

using Ipopt::Index;
using Ipopt::Number;

// Why our side ends the solve. Once it is set, eval refuses further evaluations, the next
// iteration callback returns false, and outcome_of prefers it to Ipopt's status.
enum class Stop { none, time, interrupt, memory, error };

// Answers Ipopt's questions from the problem's functions and writes the solution straight into the
// caller's result. The base class reaches guard and eval through the derived type, so both have to
// be public. It holds references only: problem, settings and result must outlive it. The clock
// starts at construction, so the time limit also covers Ipopt's initialisation.
class Adapter : public TnlpFunctions<Ipopt::TNLP, Adapter> {
 public:
  Adapter(NlpFunctions& f, const NlpSettings& s, NlpObserver* o, NlpResult& r)
      : TnlpFunctions(f), settings_(s), observer_(o), result_(r), started_(std::chrono::steady_clock::now()) {}

  Stop stop = Stop::none;
  // Stays set once an evaluation has failed, even if Ipopt recovers with a shorter step;
  // outcome_of therefore weighs it together with the final status.
  bool evaluation_failed = false;
  // True only when finalize_solution has run to its end, so it tells whether the result holds a
  // complete solution.
  bool finalized = false;

  bool get_starting_point(Index, bool init_x, Number* x, bool init_z, Number*, Number*, Index, bool init_lambda,
                          Number*) override {
    return guard([&] {
      if (init_x) f_.start(x);
      // Only x can be supplied; a request for starting multipliers is refused.
      return !init_z && !init_lambda;
    });
  }
  bool eval_grad_f(Index, const Number* x, bool, Number* grad) override {
    return eval([&] { return f_.eval_grad_f(x, grad); });
  }
  bool intermediate_callback(Ipopt::AlgorithmMode, Index iter, Number obj, Number inf_pr, Number, Number, Number, Number,
                             Number, Number, Index, const Ipopt::IpoptData*, Ipopt::IpoptCalculatedQuantities*) override {
    // An exception in an evaluation since the last iteration is noticed here; returning false
    // makes Ipopt stop.
    if (stop != Stop::none) return false;
    iterations = iter;
    if (settings_.time_limit >= 0) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
      if (elapsed > settings_.time_limit) {
        stop = Stop::time;
        return false;
      }
    }
    if (observer_ != nullptr) {
      // False can mean a nonzero answer or an exception. After an exception guard has already set
      // memory or error, which must not be overwritten, so interrupt is set only while stop is
      // still none.
      const bool go_on = guard([&] { return observer_->progress({iter, obj, inf_pr}) == 0; });
      if (!go_on && stop == Stop::none) stop = Stop::interrupt;
      return go_on;
    }
    return true;
  }
  void finalize_solution(Ipopt::SolverReturn, Index n, const Number* x, const Number* z_l, const Number* z_u, Index m,
                         const Number* g, const Number* lambda, Number obj, const Ipopt::IpoptData*,
                         Ipopt::IpoptCalculatedQuantities*) override {
    guard([&] {
      result_.x.assign(x, x + n);
      result_.z_lower.assign(z_l, z_l + n);
      result_.z_upper.assign(z_u, z_u + n);
      result_.lambda.assign(lambda, lambda + m);
      result_.objective = obj;
      std::vector<Number> xl(static_cast<std::size_t>(n)), xu(static_cast<std::size_t>(n)),
          gl(static_cast<std::size_t>(m)), gu(static_cast<std::size_t>(m));
      f_.bounds(xl.data(), xu.data(), gl.data(), gu.data());
      // The largest violation of a row, absolute, and 0 when all rows hold. For a row within [1,
      // 5] and g = 5.25 the two terms are -4.25 and 0.25, so worst becomes 0.25.
      double worst = 0.0;
      for (Index i = 0; i < m; ++i) {
        worst = std::fmax(worst, gl[static_cast<std::size_t>(i)] - g[i]);
        worst = std::fmax(worst, g[i] - gu[static_cast<std::size_t>(i)]);
      }
      // A lower bound of 0 turns -1e-8 into 0. The objective and the row violation stay those of
      // the point Ipopt delivered.
      for (Index j = 0; j < n; ++j) {
        // Keep the point within its bounds (Ipopt may relax them slightly).
        result_.x[static_cast<std::size_t>(j)] = std::fmin(std::fmax(x[j], xl[static_cast<std::size_t>(j)]),
                                                           xu[static_cast<std::size_t>(j)]);
      }
      result_.infeasibility = worst;
      // Set last: an exception in any step above leaves it false, and solve then drops the partly
      // filled x.
      finalized = true;
      return true;
    });
  }

  std::int64_t iterations = 0;

  // Runs body; an exception stops the solve at the next iteration.
  template <class Body>
  bool guard(Body&& body) noexcept {
    try {
      return body();
    } catch (const std::bad_alloc&) {
      stop = Stop::memory;
    } catch (...) {
      stop = Stop::error;
    }
    return false;
  }
  // An evaluation: refused once the solve is stopping.
  template <class Body>
  bool eval(Body&& body) noexcept {
    // A refusal returns before evaluation_failed is touched, so only evaluations that were really
    // tried count as failures.
    if (stop != Stop::none) return false;
    const bool ok = guard(body);
    if (!ok) evaluation_failed = true;
    return ok;
  }

 private:
  const NlpSettings& settings_;
  NlpObserver* observer_;
  NlpResult& result_;
  std::chrono::steady_clock::time_point started_;
};

// Turns our stop reason, or failing that Ipopt's status, into the outcome. Ipopt reports a refused
// evaluation or callback with statuses of its own, so the stop reason has to be looked at first.
NlpOutcome outcome_of(Ipopt::ApplicationReturnStatus s, const Adapter& a) {
  switch (a.stop) {
    case Stop::time: return NlpOutcome::time_limit;
    case Stop::interrupt: return NlpOutcome::interrupted;
    case Stop::memory: return NlpOutcome::out_of_memory;
    case Stop::error: return NlpOutcome::error;
    case Stop::none: break;
  }
  switch (s) {
    case Ipopt::Solve_Succeeded:
    case Ipopt::Solved_To_Acceptable_Level:
    case Ipopt::Feasible_Point_Found: return NlpOutcome::optimal;
    case Ipopt::Infeasible_Problem_Detected: return NlpOutcome::infeasible;
    case Ipopt::Diverging_Iterates: return NlpOutcome::unbounded;
    case Ipopt::Maximum_Iterations_Exceeded: return NlpOutcome::iteration_limit;
    case Ipopt::Maximum_CpuTime_Exceeded: return NlpOutcome::time_limit;
    case Ipopt::User_Requested_Stop: return NlpOutcome::interrupted;
    case Ipopt::Invalid_Number_Detected: return NlpOutcome::evaluation_error;
    case Ipopt::Insufficient_Memory: return NlpOutcome::out_of_memory;
    case Ipopt::Search_Direction_Becomes_Too_Small:
    case Ipopt::Restoration_Failed:
    case Ipopt::Error_In_Step_Computation:
    case Ipopt::Not_Enough_Degrees_Of_Freedom:
      // These statuses are blamed on the functions only if an evaluation failed and no solution
      // was delivered; otherwise the solver itself gave up.
      return a.evaluation_failed && !a.finalized ? NlpOutcome::evaluation_error : NlpOutcome::failed;
    default: return a.evaluation_failed ? NlpOutcome::evaluation_error : NlpOutcome::error;
  }
}

class IpoptBackend : public NlpBackend {
 public:
  NlpResult solve(NlpFunctions& problem, const NlpSettings& settings, NlpObserver* observer) noexcept override {
    return run_guarded<NlpResult>(NlpOutcome::out_of_memory, NlpOutcome::error, [&](NlpResult& result) {
      // Held by our own smart pointer, since stop, iterations and finalized are still read after
      // OptimizeTNLP returns.
      Ipopt::SmartPtr<Adapter> adapter = new Adapter(problem, settings, observer, result);
      Ipopt::SmartPtr<Ipopt::IpoptApplication> app = new Ipopt::IpoptApplication(false);
      Ipopt::OptionsList& o = *app->Options();
      o.SetIntegerValue("print_level", 0);
      o.SetStringValue("sb", "yes");
      o.SetNumericValue("tol", settings.tolerance);
      o.SetNumericValue("constr_viol_tol", settings.constraint_tolerance);
      // Points accepted at the looser level may violate rows ten times as much: a tolerance of
      // 1e-8 allows 1e-7 there.
      o.SetNumericValue("acceptable_constr_viol_tol", 10 * settings.constraint_tolerance);
      // Ipopt takes bounds at or beyond these values as absent. The factor 0.99 puts the
      // thresholds inside NLP_INF, so a bound of exactly that size counts as infinite.
      o.SetNumericValue("nlp_lower_bound_inf", -0.99 * NLP_INF);
      o.SetNumericValue("nlp_upper_bound_inf", 0.99 * NLP_INF);
      // The limit is clipped before the cast so that it fits Ipopt's int: 3000000000 becomes
      // 2000000000. A negative limit means none and gives 3000.
      o.SetIntegerValue("max_iter", settings.iteration_limit >= 0
                                        ? static_cast<Index>(std::min<std::int64_t>(settings.iteration_limit, 2000000000))
                                        : 3000);
      // This option counts processor time, while the iteration callback measures wall time; either
      // one ends as time_limit. The floor is there because Ipopt demands a value above zero, so a
      // limit of 0 becomes 0.001.
      if (settings.time_limit >= 0) o.SetNumericValue("max_cpu_time", std::fmax(settings.time_limit, 1e-3));
      // A negative count says that the problem has no second derivatives, so Ipopt approximates
      // them; get_nlp_info reports 0 nonzeros in that case.
      if (problem.hessian_nonzeros() < 0) o.SetStringValue("hessian_approximation", "limited-memory");
      // With a quadratic objective and linear rows the derivative matrices do not change, so Ipopt
      // may evaluate them once and reuse them. An acceptable_iter of 0 turns off stopping at the
      // acceptable level, and a relax factor of 0 keeps the bounds exact.
      if (settings.convex_qp) {
        o.SetStringValue("mehrotra_algorithm", "yes");
        o.SetStringValue("hessian_constant", "yes");
        o.SetStringValue("jac_c_constant", "yes");
        o.SetStringValue("jac_d_constant", "yes");
        o.SetIntegerValue("acceptable_iter", 0);
        o.SetNumericValue("bound_relax_factor", 0.0);
      }
      if (app->Initialize() != Ipopt::Solve_Succeeded) {
        result.outcome = NlpOutcome::error;
        return;
      }
      const Ipopt::ApplicationReturnStatus status = app->OptimizeTNLP(Ipopt::SmartPtr<Ipopt::TNLP>(GetRawPtr(adapter)));
      result.outcome = outcome_of(status, *adapter);
      result.iterations = adapter->iterations;
      if (status == Ipopt::Maximum_Iterations_Exceeded && settings.iteration_limit < 0)
        result.outcome = NlpOutcome::failed;  // the solver's own cap, not the caller's limit
      // Without a complete solution x is left empty, and optimal is turned into failed so that it
      // never comes without a point.
      if (!adapter->finalized) {
        result.x.clear();
        if (result.outcome == NlpOutcome::optimal) result.outcome = NlpOutcome::failed;
      }
    });
  }
};

}  // namespace

// The caller owns the returned object and has to delete it.
PELKA_MODULE_ENTRY NlpBackend* pelka_make_ipopt_backend() { return new IpoptBackend(); }

}  // namespace pelka::backend
