/*
 * Picks the library's method, checks the scenario count and then runs a loop of at most two
 * passes: limits, solve, figures, stop test, status. The second pass comes only when the first
 * ends unbounded and a library parameter can be switched off; its old value is held in a local and
 * written back before the function returns. A stop by interrupt or limit is reported but still
 * goes on to the scenario store, whereas a failed solve returns at once.
 */
#include "solver/stochastic_solve.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "binding/binding.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/stop_check.h"
#include "kernel/upward_services.h"
#include "solver/callbacks.h"
#include "solver/solve_paths.h"
#include "solver/solve_stats.h"
#include "solver/solver_params.h"

namespace tv {

namespace {

constexpr std::int32_t SP_FILE_FORMAT_DUMP = 7;
constexpr std::int32_t SP_SCENARIOS = 13221;
constexpr std::int32_t LIBRARY_GLOBAL = 7, LIBRARY_MULTISTART = 6;

// Also marks the solution status unknown, so that an earlier status does not stand. It does not
// end the solve: the caller must still restore the parameter and return.
void api_failure(std::int32_t* ws, TVKTYPE& env, int rc, const char* routine) {
  env.run_error.msg_int[1] = rc;
  env.text.msg_text1.set(routine);
  ERRMSH(ws, env, Msg::ApiError);
  env.solver.solution_status = PX_STATUS_UNKNOWN2;
}

void set_parameter(TVKTYPE& env, std::int32_t param, std::int32_t value, int& flags) {
  if (const int rc = PXSETMODELINTPARAMETER_F(env.run.px_model, param, value); rc != 0) {
    env.text.msg_text1.set("PXsetModelIntParameter");
    REPORT_API_ERROR(env, rc, flags);
  }
}

// The sizes of the deterministic equivalent from the single-stage or the
// multistage items, in the order of the model statistics (variables,
// nonlinear variables, integers, constraints with the objective, nonlinear
// constraints, nonzeros, nonlinear nonzeros); -1 where the library has no
// answer.
void deteq_sizes(TVKTYPE& env) {
  const bool multistage = env.compiler.tables.stochastic >= 1;
  struct Items {
    std::int32_t item[3];
  };
  static constexpr Items SINGLE[7] = {{{13312, 0, 0}},     {{13327, 13318, 0}}, {{13320, 13321, 0}},    {{13313, 0, 0}},
                                      {{13326, 13314, 0}}, {{13319, 13328, 0}}, {{13323, 13324, 13325}}};
  static constexpr Items MULTI[7] = {{{13234, 0, 0}},     {{13292, 13256, 0}}, {{13260, 13261, 0}},    {{13236, 0, 0}},
                                     {{13293, 13252, 0}}, {{13259, 13329, 0}}, {{13263, 13264, 13265}}};
  const Items* items = multistage ? MULTI : SINGLE;
  for (int k = 0; k < 7; ++k) {
    std::int32_t total = 0;
    bool ok = true;
    for (std::int32_t item : items[k].item) {
      if (item == 0) continue;
      std::int32_t v = 0;
      // One failed query spoils the whole figure: with one item giving 5 and another failing, the
      // result is -1, not 5.
      if (PXGETSTOCINFO_F(env.run.px_model, item, 0, &v) != 0) ok = false;
      total += v;
    }
    // The constraints with the objective row, as the engine counts its rows.
    env.generator.stochastic.deteq_counts[k] = !ok ? -1 : k == 3 ? total + 1 : total;
  }
}

}  // namespace

bool SOLVE_STOCHASTIC(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  StochasticData& d = env.generator.stochastic;
  const std::int64_t& model = env.run.px_model;
  int flags = 0;
  // The library's method: the global solver, multistart, the LP method of a
  // linear model, else its own choice.
  std::int32_t method = 0;
  // The SOLVEL cell counts only for a model without nonlinear variables or quadratic parts, and is
  // forced into 0 to 3: a cell of 5 gives 3, and -1 gives 0.
  if (s.solve_method == solve_method::GLOBAL) method = LIBRARY_GLOBAL;
  else if (s.solve_method == solve_method::MULTISTART) method = LIBRARY_MULTISTART;
  else if (s.solve_method == solve_method::CONTINUOUS && !has_nonlinear_vars(env) && env.generator.quadratic < 1)
    method = std::clamp(icell(env, prm::SOLVEL), 0, 3);
  set_parameter(env, PX_PARAM_SP_SOLVER_METHOD, method, flags);
  set_parameter(env, PX_PARAM_SP_RESERVED_6604, 0, flags);
  double count = 0.0;
  // The count arrives as a double, and casting one too large for the integer would be undefined,
  // so the bound is tested first. A failed query or an oversized count becomes INT_MIN, which the
  // test for two scenarios turns away.
  const std::int32_t scenarios = PXGETSTOCINFO_F(model, SP_SCENARIOS, 0, &count) == 0 && count < 2147483647.0
                                     ? static_cast<std::int32_t>(count)
                                     : INT_MIN;
  if (scenarios < 2) {
    ERRMSH(ws, env, Msg::StochasticNeedsTwoScenarios);
    return false;
  }
  d.scenario_count = scenarios;
  if (env.trace_level >= 1) {
    // The stochastic model as the library holds it, for the developer.
    set_parameter(env, PX_PARAM_SP_FILE_FORMAT, SP_FILE_FORMAT_DUMP, flags);
    PXWRITESMPIFILE_F(model, "SPMPS.CORE", "SPMPS.TIME", "SPMPS.STOC");
    // Not PELKA.PAR: that name in the working directory is the parameter
    // file every solve reads.
    PXWRITEMODELPARAMETER_F(model, "SPMPS.PAR");
  }
  // INT_MIN means that nothing was changed: put_back does nothing until a re-solve has been set
  // up, so the exits can call it without asking.
  std::int32_t saved_wait_and_see = INT_MIN;
  auto put_back = [&] {
    if (saved_wait_and_see != INT_MIN) PXSETMODELINTPARAMETER_F(model, PX_PARAM_SP_EXPECTED_VALUES, saved_wait_and_see);
  };
  bool resolved = false;
  while (true) {
    PUSH_SOLVER_LIMITS(env, 0);
    std::int32_t status = PX_STATUS_UNKNOWN2;
    std::int32_t rc = 0;
    try {
      rc = PXSOLVESP_F(model, status);
      // Stands inside the try so that whatever it throws also passes through put_back.
      rethrow_callback_failure(env);
    } catch (...) {
      put_back();
      throw;
    }
    s.stochastic_phase = 0;
    if (const int got = set_progress_callback(model, INTERRUPT_CB, env); got != 0) {
      api_failure(ws, env, got, "PXsetCallback");
      put_back();
      return false;
    }
    GET_SOLVE_INFO(env);
    deteq_sizes(env);
    GET_SOLVE_STATS(env);
    if (SET_STOP_FROM_STATUS(env, rc) == STOP_NONE) CHECK_STOP(env);
    // A stop is told before rc is looked at, so a nonzero rc that comes with it gives no second
    // message. There is no return here: control goes on to the status fetch and the scenario
    // store.
    if (env.host.stop_code != STOP_NONE) {
      const std::int32_t code = env.host.stop_code;
      ERRMSH(ws, env,
             code == STOP_INTERRUPT    ? Msg::UserInterrupt
             : code == STOP_TIME_LIMIT ? Msg::SolverTimeLimit
                                       : Msg::SolverIterationLimit);
    } else if (rc != 0) {
      api_failure(ws, env, rc, "PXsolveSP");
      put_back();
      return false;
    }
    if (const int got = FETCH_SOLUTION_STATUS(env); got != 0) {
      api_failure(ws, env, got, "PXgetInfoI");
      put_back();
      return false;
    }
    CLEAR_INTERRUPT_STATE(env);
    // An unbounded wait-and-see model: solved again without it.
    if (s.solution_status == PX_STATUS_UNBOUNDED && icell(env, prm::SPEXPV) >= 1 && !resolved) {
      std::int32_t value = 0;
      if (const int got = PXGETMODELINTPARAMETER_F(model, PX_PARAM_SP_EXPECTED_VALUES, value); got != 0) {
        api_failure(ws, env, got, "PXgetModelIntParameter");
        put_back();
        return false;
      }
      // If the library's own setting is already 0 there is nothing to switch off, so the loop
      // ends.
      if (value >= 1) {
        if (const int got = PXSETMODELINTPARAMETER_F(model, PX_PARAM_SP_EXPECTED_VALUES, 0); got != 0) {
          api_failure(ws, env, got, "PXsetModelIntParameter");
          return false;
        }
        // Saved only after the library took the 0. A setting of 1 is read, replaced by 0 for the
        // second pass and written back as 1 afterwards.
        saved_wait_and_see = value;
        resolved = true;
        const char text[] = "Re-solving due to unbounded Wait-and-See solution...";
        host().SETPANE0LOCK2(&env, text, static_cast<int>(std::strlen(text)));
        PRINT_LINE(env, env.io.output_unit, "* Model was re-solved due to unbounded Wait-and-See solution. *");
        continue;
      }
    }
    break;
  }
  // Every scenario's solution kept; the first is the current solution.
  std::int32_t st = 0;
  try {
    upward().store_scenarios(ws, env, st);
  } catch (...) {
    put_back();
    throw;
  }
  // Restored before the store's status is examined, so success and failure alike pass through it.
  put_back();
  // Status 2 prints with the code and routine name already in the message fields; an unlisted
  // status is itself passed on as the error code.
  switch (st) {
    case 0: return true;
    case 1: ERRMSH(ws, env, Msg::GeneratorOutOfMemory); break;
    case 2: ERRMSH(ws, env, Msg::ApiError); break;
    case 3: ERRMSH(ws, env, Msg::UndefinedArithmetic); break;
    default: api_failure(ws, env, st, "PXsolveSP"); break;
  }
  s.solution_status = PX_STATUS_UNKNOWN2;
  return false;
}

}  // namespace tv
