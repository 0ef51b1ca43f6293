#include "solver/solve_paths.h"

#include <malloc.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "binding/api_params.h"
#include "binding/binding.h"
#include "executor/helpers.h"
#include "generator/generate_model.h"
#include "generator/root_solver.h"
#include "kernel/file_layer.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "kernel/stop_check.h"
#include "model/model_maps.h"
#include "model/model_state.h"
#include "model/model_tables.h"
#include "model/qmark.h"
#include "solver/callbacks.h"
#include "solver/ranges.h"
#include "solver/solve_driver.h"
#include "solver/solve_stats.h"
#include "solver/solver_params.h"
#include "solver/stochastic_solve.h"

namespace tv {

namespace {

constexpr std::int32_t STATUS_UNKNOWN = PX_STATUS_UNKNOWN2;

// A library failure without a message of its own: message 191 naming the
// routine; the status becomes UNKNOWN.
void api_failure(std::int32_t* ws, TVKTYPE& env, int rc, const char* routine) {
  env.run_error.msg_int[1] = rc;
  env.text.msg_text1.set(routine);
  ERRMSH(ws, env, Msg::ApiError);
  env.solver.solution_status = STATUS_UNKNOWN;
}

void stop_message(std::int32_t* ws, TVKTYPE& env) {
  const std::int32_t code = env.host.stop_code;
  ERRMSH(ws, env,
         code == STOP_INTERRUPT    ? Msg::UserInterrupt
         : code == STOP_TIME_LIMIT ? Msg::SolverTimeLimit
                                   : Msg::SolverIterationLimit);
}

std::int64_t address_of(void* p) { return reinterpret_cast<std::int64_t>(p); }
template <typename F>
std::int64_t function_address(F* f) {
  return reinterpret_cast<std::int64_t>(f);
}

int register_progress(TVKTYPE& env, std::int64_t model, pxCallback callback) {
  return set_progress_callback(model, callback, env);
}

// Debug dumps of the model and of the library's parameters.
void debug_files(TVKTYPE& env) {
  const std::int64_t m = env.run.px_model;
  const std::int32_t fixed = PX_MPS_FORMAT_FIXED;
  WRITE_REPLACING("TARVO.MPS", [&](const char* path) { return PXWRITEMPSFILE_F(m, path, fixed); });
  WRITE_REPLACING("TARVO.QTX", [&](const char* path) { return PXWRITEPELKAFILE_F(m, path); });
  WRITE_REPLACING("TARVO.MPI", [&](const char* path) { return PXWRITEMPIFILE_F(m, path); });
  WRITE_REPLACING("TARVO.PAR", [&](const char* path) { return PXWRITEMODELPARAMETER_F(m, path); });
}

// The variables and constraints of a model; the library's code.
int dimensions(std::int64_t model, std::int32_t& vars, std::int32_t& cons) {
  return PXGETDIMENSIONS_COUNT_F(model, vars, cons);
}

bool all_integer(TVKTYPE& env, std::int64_t model, std::int32_t& rc) {
  std::int32_t bins = 0, ints = 0, vars = 0, cons = 0;
  if ((rc = info_int(model, PX_IINFO_NUM_BIN, bins)) != 0 || (rc = info_int(model, PX_IINFO_NUM_INT, ints)) != 0) {
    env.text.msg_text1.set("PXgetInfoI");
    return false;
  }
  if ((rc = dimensions(model, vars, cons)) != 0) {
    env.text.msg_text1.set("PXgetDimensions");
    return false;
  }
  return bins + ints >= vars;
}

// The solve method of the model: by its integer and nonlinear parts and the
// parameters (GLOBAL, MULTIS, BNPBLK).
void choose_method(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  const bool ints = has_integers(env), nonlinear = has_nonlinear_vars(env);
  if (!ints)
    s.solve_method = env.compiler.tables.stochastic == 0 ? solve_method::BRANCH_AND_BOUND : solve_method::CONTINUOUS;
  else
    s.solve_method = icell(env, prm::BNPBLK) != 0 && !nonlinear ? solve_method::BRANCH_AND_PRICE
                                                                : solve_method::BRANCH_AND_BOUND;
  if (!nonlinear) return;
  if (icell(env, prm::GLOBAL) >= 1) {
    s.solve_method = solve_method::GLOBAL;
  } else if (icell(env, prm::MULTIS) >= 2) {
    if (icell(env, prm::NSLPSV) == 1) ERRMSH(ws, env, Msg::MultistartWithSlp);
    else s.solve_method = ints ? solve_method::BRANCH_AND_BOUND : solve_method::MULTISTART;
  } else if (icell(env, prm::MULTIS) == 0 && !ints && env.generator.explicit_vars < 6 && env.generator.quadratic < 1) {
    s.solve_method = solve_method::MULTISTART;
  }
}

// One core of a concurrent linear solve.
struct Core {
  std::int32_t method = 0;  // 1 primal, 2 dual, 3 barrier, 4 primal simplex number 2
  std::int64_t copy = 0;
  std::int32_t rc = 0;
  std::int32_t status = 0;
};

std::int32_t core_method(const TVKTYPE& env, int i) {
  static constexpr int keys[4] = {prm::LCORE1, prm::LCORE2, prm::LCORE3, prm::LCORE4};
  return icell(env, keys[i]);
}

std::int32_t lp_method_of(std::int32_t core) {
  switch (core) {
    case 1: return PX_METHOD_PRIMAL;
    case 3: return PX_METHOD_BARRIER;
    default: return PX_METHOD_DUAL;
  }
}

// The concurrent linear solve: one copy of the model per core, solved in
// threads; the first that finishes wins and the others stop. Returns the
// winner's code; false when the solve could not run (message given).
bool concurrent_solve(std::int32_t* ws, TVKTYPE& env, std::int32_t& rc) {
  SolverState& s = env.solver;
  const int k = std::clamp(icell(env, prm::LCORES), 2, 4);
  std::vector<Core> cores(static_cast<std::size_t>(k));
  bool has_barrier = false, has_primal_two = false;
  for (int i = 0; i < k; ++i) {
    cores[static_cast<std::size_t>(i)].method = core_method(env, i);
    has_barrier = has_barrier || cores[static_cast<std::size_t>(i)].method == 3;
    has_primal_two = has_primal_two || cores[static_cast<std::size_t>(i)].method == 4;
  }
  if (has_primal_two && !has_barrier) {
    ERRMSH(ws, env, Msg::Primal2NeedsBarrier);
    s.solution_status = STATUS_UNKNOWN;
    RLSGENERATED(ws, env);
    return false;
  }
  // The copies are made from the model before any core solves.
  for (int i = 0; i < k; ++i) {
    Core& c = cores[static_cast<std::size_t>(i)];
    if (c.method == 4) continue;
    std::int32_t st = 0;
    c.copy = PXCOPYMODEL_F(env.run.px_model, st);
    if (st != 0 || c.copy == 0) {
      for (Core& d : cores) PXDELETEMODEL_F(d.copy);
      api_failure(ws, env, st != 0 ? st : PXERR_INTERNAL_ERROR, "PXcopyModel");
      return false;
    }
    if (i > 0) register_progress(env, c.copy, CONCURRENT_STOP_CB);
    if (c.method == 3 && has_primal_two) PXSETMODELINTPARAMETER_F(c.copy, PX_PARAM_CONCURRENT_BARRIER, 1);
  }
  int winner = -1;
  std::exception_ptr failure;
#pragma omp parallel for schedule(static) num_threads(k)
  for (int i = 0; i < k; ++i) {
    Core& c = cores[static_cast<std::size_t>(i)];
    if (c.method == 4) continue;
    try {
      c.rc = SOLVE_BY_CLASS(env, c.copy, lp_method_of(c.method), c.status);
    } catch (...) {
#pragma omp critical(tarvo_concurrent_lp)
      if (!failure) failure = std::current_exception();
      c.rc = PXERR_INTERNAL_ERROR;
    }
#pragma omp critical(tarvo_concurrent_lp)
    {
      if (c.rc == 0 && winner < 0) {
        winner = i;
        RAISE_CONCURRENT_STOP(env);
      } else if (c.rc == PXERR_USER_INTERRUPT) {
        RAISE_CONCURRENT_STOP(env);
      }
    }
  }
  const bool named = winner >= 0;
  if (winner < 0) winner = 0;
  Core& w = cores[static_cast<std::size_t>(winner)];
  if (named && icell(env, prm::TERSEO) < 2) {
    const char* name = concurrent_method_name(w.method, false);
    if (w.method == 3 && has_primal_two) {
      std::int32_t last = PX_METHOD_BARRIER;
      if (info_int(w.copy, PX_IINFO_METHOD, last) == 0 && last != PX_METHOD_BARRIER)
        name = concurrent_method_name(4, true);
    }
    s.winner_name.set(name);
  }
  SET_STOP_FROM_STATUS(env, w.rc);
  PXDELETEMODEL_F(env.run.px_model);
  env.run.px_model = w.copy;
  w.copy = 0;
  for (Core& c : cores) PXDELETEMODEL_F(c.copy);
  std::int32_t iterations = 0;
  if (info_int(env.run.px_model, w.method == 3 ? PX_IINFO_BAR_ITER : PX_IINFO_SIM_ITER, iterations) == 0)
    s.status_record[status_item::ITERATIONS] = iterations;
  if (failure) std::rethrow_exception(failure);
  rc = w.rc;
  return true;
}

bool set_real_block(std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int64_t n) {
  std::int32_t err = 0;
  std::int64_t size = std::max<std::int64_t>(n, 1);
  SETBLK(BT_DOUBLE, size, ws, env, id, err);
  return err == 0;
}

// The solution back into the engine's cells and blocks. false
// when the workspace ran out (message 0 given).
bool read_back(std::int32_t* ws, TVKTYPE& env, std::int32_t sense) {
  SolverState& s = env.solver;
  GeneratorState& gen = env.generator;
  const std::int64_t model = env.run.px_model;
  std::int32_t cols = 0, cons = 0;
  if (const int rc = dimensions(model, cols, cons); rc != 0) {
    api_failure(ws, env, rc, "PXgetDimensions");
    return true;
  }
  register_progress(env, model, INTERRUPT_CB);
  const bool ints = has_integers(env);
  const bool want_duals = icell(env, prm::DUALCO) >= 1;
  std::vector<double> values(static_cast<std::size_t>(cols) + 1, 0.0), costs(static_cast<std::size_t>(cols) + 1, 0.0);
  s.primal_available = s.duals_available = 0;
  if (!ints) {
    if (PXGETPRIMALSOLUTION_F(model, values.data()) == 0) s.primal_available = -1;
    if (want_duals && PXGETREDUCEDCOSTS_F(model, costs.data()) == 0) s.duals_available = -1;
  } else {
    double objective = 0.0;
    if (PXGETMIPSOLUTION_F(model, objective, values.data()) == 0) {
      s.primal_available = -1;
    } else {
      s.objective = 0.0;
    }
    if (want_duals && s.primal_available != 0) {
      register_progress(env, model, SOLVE_PROGRESS_CB);
      const char text[] = "Running dual solver...";
      host().SETPANE0LOCK2(&env, text, static_cast<int>(sizeof text - 1));
      if (PXGETDUALMIPSOLUTION_RC_F(model, costs.data()) == 0) s.duals_available = -1;
      rethrow_callback_failure(env);
      register_progress(env, model, INTERRUPT_CB);
    }
  }
  CLEAR_INTERRUPT_STATE(env);
  if (s.primal_available == 0) std::fill(values.begin(), values.end(), 0.0);
  if (s.duals_available == 0) std::fill(costs.begin(), costs.end(), 0.0);

  // Columns to engine variables: the columns taken from the model's own
  // variables; the dummy column and any other column the engine or the
  // library added stand for no variable of the model.
  VariableTables& vt = env.compiler.tables.vars;
  const std::int32_t n = vt.count;
  if (!set_real_block(ws, env, s.reduced_cost_id, n)) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    return false;
  }
  s.reduced_cost_count = n;
  auto* rc = reinterpret_cast<double*>(block_words(ws, env, s.reduced_cost_id));
  std::fill(rc, rc + std::max(n, 1), 0.0);
  auto* held = reinterpret_cast<double*>(block_words(ws, env, vt.real_id[VT_VALUE]));
  const std::int32_t* order = gen.var_order_id > 0 ? block_words(ws, env, gen.var_order_id) : nullptr;
  const std::int32_t fixed = gen.tables.nfixed;
  const std::int32_t columns = std::min(cols, gen.explicit_vars);
  for (std::int32_t j = 1; j <= columns && order != nullptr; ++j) {
    const std::int32_t v = order[fixed + j - 1];
    if (v < 1 || v > n) continue;
    held[v - 1] = values[static_cast<std::size_t>(j - 1)];
    const double cost = costs[static_cast<std::size_t>(j - 1)];
    rc[v - 1] = sense == 1 ? -cost : cost;
  }
  s.solution_count1 = cols;
  s.solution_count2 = n;

  // Rows: the library's slacks and duals to the engine rows.
  std::vector<double> slacks(static_cast<std::size_t>(cons) + 1, 0.0), duals(static_cast<std::size_t>(cons) + 1, 0.0);
  if ((ints ? PXGETMIPSLACKS_F(model, slacks.data()) : PXGETSLACKS_F(model, slacks.data())) != 0)
    s.primal_available = 0;
  bool row_duals = false;
  if (want_duals && s.duals_available != 0) {
    if (ints) {
      register_progress(env, model, SOLVE_PROGRESS_CB);
      row_duals = PXGETDUALMIPSOLUTION_DUAL_F(model, duals.data()) == 0;
      rethrow_callback_failure(env);
      register_progress(env, model, INTERRUPT_CB);
    } else {
      row_duals = PXGETDUALSOLUTION_F(model, duals.data()) == 0;
    }
  }
  if (!row_duals) std::fill(duals.begin(), duals.end(), 0.0);
  if (s.primal_available == 0) std::fill(slacks.begin(), slacks.end(), 0.0);
  const std::int32_t rows = gen.tables.numcon;
  if (!set_real_block(ws, env, s.row_value_id, rows) || !set_real_block(ws, env, s.row_dual_id, rows)) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    return false;
  }
  s.row_value_count = rows;
  auto* activity = reinterpret_cast<double*>(block_words(ws, env, s.row_value_id));
  auto* price = reinterpret_cast<double*>(block_words(ws, env, s.row_dual_id));
  std::fill(activity, activity + std::max(rows, 1), 0.0);
  std::fill(price, price + std::max(rows, 1), 0.0);
  const std::vector<std::int32_t> engine_rows = ENGINE_ROWS(ws, env, cons);
  const std::int32_t* types = block_words(ws, env, gen.tables.row_int_id[RT_TYPE]);
  const bool minimize = objective_type(ws, env) == -2;
  for (std::int32_t k = 0; k < cons; ++k) {
    const std::int32_t r = engine_rows[static_cast<std::size_t>(k)];
    if (r < 1 || r > rows) continue;
    // A row "at least" keeps its surplus negated; the accessor shows it
    // positive while the row holds.
    const double slack = slacks[static_cast<std::size_t>(k)];
    activity[r - 1] = types[r - 1] == -1 ? -slack : slack;
    const double dual = duals[static_cast<std::size_t>(k)];
    price[r - 1] = minimize ? -dual : dual;
  }
  if (has_objective(env)) {
    const std::int32_t obj = gen.objective_row;
    activity[obj - 1] = s.objective;
    // The objective's own dual price: one unit of objective per unit.
    price[obj - 1] = row_duals ? (sense < 0 ? -1.0 : 1.0) : 0.0;
  }
  if (!row_duals) s.duals_available = 0;
  return true;
}

// The duals of the rows the structural analysis solved out, from
// the duals of the rows the solver had. Every row's fixed variables are in
// its fixed-column list; a fixed variable's row is the row at its position.
// First each remaining row's dual is carried to the fixed rows of its fixed
// variables through the row's derivatives; then the fixed rows are walked in
// reverse solve order: each divides by the derivative for the row's own variable
// and carries the result on to the rows of its other variables (fixed
// earlier). Returns false when a stop ended it (its message given); a
// derivative that cannot be had leaves the model without duals.
bool recover_fixed_duals(std::int32_t* ws, TVKTYPE& env, std::int32_t sense) {
  SolverState& s = env.solver;
  const GeneratorState& gen = env.generator;
  const GeneratedTables& g = gen.tables;
  const std::int32_t f = g.nfixed, m = g.numcon, objective = gen.objective_row;
  auto price = [&]() { return reinterpret_cast<double*>(block_words(ws, env, s.row_dual_id)); };
  auto table = [&](int t) { return block_words(ws, env, g.row_int_id[t]); };
  auto fixed_row = [&](std::int32_t v) { return table(RT_ORDER)[block_words(ws, env, gen.var_position_id)[v - 1] - 1]; };
  auto post = [&](std::int32_t range, const char* text) {
    host().PXBREMV();
    host().PXBPOST(&env, &range, text, static_cast<int>(std::strlen(text)) + 1);
  };
  // 1: a derivative; 0 none to be had; -1 a stop.
  auto derivative = [&](std::int32_t row, std::int32_t v, double& d) -> int {
    std::int32_t st = 0;
    ROW_DERIVATIVE(ws, env, row, v, d, st);
    if (st != 0) {
      s.duals_available = 0;
      return 0;
    }
    const std::int32_t pump = 1024;
    const double none = 0.0;
    host().STATUPD(&env.host.host_handle, &pump, &none);
    if (CHECK_STOP(env) != STOP_NONE) {
      s.duals_available = 0;
      stop_message(ws, env);
      return -1;
    }
    return 1;
  };
  post(m - f, " Computing duals, step 1...");
  const std::int32_t st = s.solution_status;
  price()[objective - 1] = st == PX_STATUS_INFEASIBLE || st == PX_STATUS_LCL_INFEAS ? 0.0 : -sense;
  // The derivatives are taken from each row's value at the solution.
  for (std::int32_t p = f + 1; p <= m; ++p) {
    const std::int32_t row = table(RT_ORDER)[p - 1];
    double value = 0.0, aux = 0.0;
    std::int32_t est = 0;
    EVAL_ROW(ws, env, row, value, est, aux);
    if (est != 0) {
      s.duals_available = 0;
      host().PXBREMV();
      return true;
    }
    reinterpret_cast<double*>(block_words(ws, env, g.row_real_id[RT_RESIDUAL]))[row - 1] = value;
  }
  for (std::int32_t p = f + 1; p <= m; ++p) {
    const std::int32_t row = table(RT_ORDER)[p - 1];
    for (std::int32_t k = table(RT_VARS_START)[row - 1]; k < table(RT_VARS_START)[row]; ++k) {
      const std::int32_t v = block_words(ws, env, g.row_vars_id)[k - 1];
      double d = 0.0;
      if (const int got = derivative(row, v, d); got <= 0) {
        host().PXBREMV();
        return got == 0;
      }
      price()[fixed_row(v) - 1] -= price()[row - 1] * d;
    }
    const std::int32_t done = p - f;
    host().PXBUPDT(&done);
  }
  post(f, " Computing duals, step 2...");
  for (std::int32_t k = f; k >= 1; --k) {
    const std::int32_t v = block_words(ws, env, gen.var_order_id)[k - 1];
    const std::int32_t r = table(RT_ORDER)[k - 1];
    double d = 0.0;
    if (const int got = derivative(r, v, d); got <= 0) {
      host().PXBREMV();
      return got == 0;
    }
    double& own = price()[r - 1];
    if (d == 0.0) own = env.constants.infinity;
    else if (d != 1.0) own /= d;
    for (std::int32_t j = table(RT_VARS_START)[r - 1]; j < table(RT_VARS_START)[r]; ++j) {
      const std::int32_t w = block_words(ws, env, g.row_vars_id)[j - 1];
      if (w == v) continue;
      double dw = 0.0;
      if (const int got = derivative(r, w, dw); got <= 0) {
        host().PXBREMV();
        return got == 0;
      }
      price()[fixed_row(w) - 1] -= price()[r - 1] * dw;
    }
    host().WINDOZ();
  }
  host().PXBREMV();
  price()[objective - 1] = sense < 0 ? -1.0 : 1.0;
  return true;
}

}  // namespace

const char* concurrent_method_name(std::int32_t method, bool primal_two) {
  if (primal_two) return "PRIMAL SIMPLEX #2";
  switch (method) {
    case 3: return "BARRIER";
    case 2: return "DUAL SIMPLEX";
    case 1: return "PRIMAL SIMPLEX #1";
    default: return "PRIMAL SIMPLEX #2";
  }
}

std::int32_t GET_SOLVE_INFO(TVKTYPE& env) {
  if (env.generator.quadratic < 1) return 0;
  const std::int64_t model = env.run.px_model;
  std::int32_t kind = 0;
  if (const int rc = info_int(model, PX_IINFO_SOLVED_KIND, kind); rc != 0) {
    env.text.msg_text1.set("PXgetInfo");
    return rc;
  }
  std::int32_t& cls = env.generator.model_class;
  std::int32_t rc = 0;
  auto integer_class = [&](std::int32_t pure, std::int32_t mixed) {
    const bool all = all_integer(env, model, rc);
    if (rc == 0) cls = all ? pure : mixed;
  };
  switch (kind) {
    case 12: cls = 10; break;
    case 17: integer_class(11, 12); break;
    case 11:
    case 20:
      cls = 4;
      if (kind == 20) env.solver.convex_model = -1;
      break;
    case 16:
    case 22:
      integer_class(5, 6);
      if (kind == 22) env.solver.convex_model = -1;
      break;
    case 14:
    case 21: cls = 7; break;
    case 19:
    case 23: integer_class(8, 9); break;
    default: break;
  }
  env.solver.status_record[status_item::CLASS] = cls;
  return rc;
}

std::int32_t SOLVE_BY_CLASS(TVKTYPE& env, std::int64_t model, std::int32_t lp_method, std::int32_t& status) {
  if (env.trace_level >= 1 && omp_get_thread_num() == 0)
    WRITE_REPLACING("TARVO.PAR", [&](const char* path) { return PXWRITEMODELPARAMETER_F(model, path); });
  status = STATUS_UNKNOWN;
  if (omp_get_thread_num() == 0) env.solver.convex_model = 0;
  const std::int32_t cls = env.generator.model_class;
  if ((cls >= 4 && cls <= 6) || (cls >= 10 && cls <= 12)) {
    const int rc = PXOPTIMIZEQP_F(model, status);
    if (rc == 0) GET_SOLVE_INFO(env);
    return rc;
  }
  if (!has_integers(env)) {
    if (icell(env, prm::MTMODE) == 2 && cls == 1 && omp_get_thread_num() == 0) PUSH_SOLVER_PARAMS(workspace(env), env);
    return PXOPTIMIZE_F(model, std::max(lp_method, 0), status);
  }
  if (env.solver.solve_method == solve_method::BRANCH_AND_PRICE) {
    const std::int32_t b = icell(env, prm::BNPBLK);
    // BNPBLK 1: the user's blocks, loaded before (the library solves on
    // the loaded structure when it is given the block count 1).
    const std::int32_t blocks = b == -1 ? -1 : b;
    std::int32_t untouched = 0;
    const int rc = PXSOLVEMIPBNP_F(model, blocks, untouched);
    if (rc == 0) info_int(model, PX_IINFO_MIP_STATUS, status);
    return rc;
  }
  return PXSOLVEMIP_F(model, status);
}

std::int32_t PRESOLVE_CHECK(std::int32_t* ws, TVKTYPE& env) {
  const GeneratorState& gen = env.generator;
  const VariableTables& vt = env.compiler.tables.vars;
  if (gen.var_order_id <= 0) return -1;
  const std::int32_t* order = block_words(ws, env, gen.var_order_id);
  const std::int32_t* type = block_words(ws, env, vt.int_id[VT_TYPE]);
  const auto* value = reinterpret_cast<const double*>(block_words(ws, env, vt.real_id[VT_VALUE]));
  const auto* lower = reinterpret_cast<const double*>(block_words(ws, env, vt.real_id[VT_LOWER]));
  const auto* upper = reinterpret_cast<const double*>(block_words(ws, env, vt.real_id[VT_UPPER]));
  const double tol = dcell(env, prm::FLFTOL);
  for (std::int32_t p = gen.tables.nfixed + gen.explicit_vars + 1; p <= std::min(vt.count, gen.var_order_count); ++p) {
    const std::int32_t v = order[p - 1];
    const double x = value[v - 1] == VAR_VALUE_UNSET ? 0.0 : value[v - 1];
    if (type[v - 1] == VAR_TYPE_INTEGER &&
        (std::fabs(x) >= 2147483640.0 || std::fabs(x - std::round(x)) > dcell(env, prm::ABSINT))) {
      env.run_error.msg_int[1] = v;
      ERRMSH(ws, env, Msg::VariableViolatesIntegrality);
      return 0;
    }
    const double lo = lower[v - 1], up = UPPER_OF(upper[v - 1]);
    if (lo == 0.0 && up == -env.constants.infinity) continue;
    if (x < lo - tol || x > up + tol) {
      env.run_error.msg_int[1] = v;
      env.run_error.msg_real[0] = x;
      env.run_error.msg_real[1] = lo;
      env.run_error.msg_real[2] = up;
      ERRMSH(ws, env, Msg::VariableViolatesBounds);
      return 0;
    }
  }
  return -1;
}

std::int32_t MAPSOLVERROW(std::int32_t* ws, const TVKTYPE& env, std::int32_t solver_row) {
  if (solver_row == -1) return env.generator.objective_row;
  if (solver_row < 0) return 0;
  const std::vector<std::int32_t> rows = ENGINE_ROWS(ws, env, solver_row + 1);
  return rows[static_cast<std::size_t>(solver_row)];
}

namespace {

// What every way out of SOLVEIT restores: the status pane and the progress
// box, the memory figures, the progress callback, the stop code of the run,
// the time limit the solve lowered, the solving flag. It runs once, at the
// latest when the solve ends, an exception included.
class SolveExit {
 public:
  explicit SolveExit(TVKTYPE& env) : env_(env), saved_timlim_(icell(env, prm::TIMLIM)) {}
  SolveExit(const SolveExit&) = delete;
  SolveExit& operator=(const SolveExit&) = delete;
  ~SolveExit() { finish(); }
  void finish() {
    if (done_) return;
    done_ = true;
    SolverState& s = env_.solver;
    const char blank[] = " ";
    host().SETPANE0UNLOCK(blank, 1);
    host().PXBREMV();
    const std::int64_t free_words = -env_.blocks.free, total = env_.blocks.total;
    host().STSMEM(&free_words, &total);
    s.status_record[status_item::COMPLETE] = 0;
    if (env_.run.px_model != 0) register_progress(env_, env_.run.px_model, nullptr);
    env_.host.stop_code = std::max(env_.host.stop_code, remembered_stop);
    icell(env_, prm::TIMLIM) = saved_timlim_;
    s.solving = 0;
  }
  // The stop code the read-back cleared, given back at the end.
  std::int32_t remembered_stop = 0;

 private:
  TVKTYPE& env_;
  const std::int32_t saved_timlim_;
  bool done_ = false;
};

// A model without rows and variables: feasible as it stands (a stochastic
// model has nothing to report).
void solve_empty_model(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  if (env.compiler.tables.stochastic < 1) {
    s.solution_status = PX_STATUS_FEASIBLE;
    s.primal_available = s.duals_available = -1;
    s.status_record[status_item::ITERATIONS] = 0;
    s.status_record[status_item::STEPS] = 0;
    SAVE_MODEL_TEXT(ws, env, s.solve_text_id, s.solve_text_len);
    const std::int32_t one = 1;
    host().CLRSTS(&one);
    GET_SOLVE_STATS(env);
    s.solution_count1 = 0;
    s.solution_count2 = env.compiler.tables.vars.count;
  } else {
    s.solution_status = STATUS_UNKNOWN;
    s.primal_available = s.duals_available = 0;
  }
}

// Branch and price: the blocks by row names or as the model declares them.
// False (the message given) when they cannot be loaded.
bool load_blocks(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  const std::int32_t b = icell(env, prm::BNPBLK);
  std::int32_t st = 0;
  if (b == -1) LOADNAMES(ws, env, 0, st);
  else if (b == 1) LOAD_BLOCK_STRUCTURE(ws, env, st);
  if (st == 1) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    s.solution_status = STATUS_UNKNOWN;
    RLSGENERATED(ws, env);
    return false;
  }
  if (st == 2) {
    ERRMSH(ws, env, Msg::ApiError);
    s.solution_status = STATUS_UNKNOWN;
    return false;
  }
  return true;
}

// The values asked for as '?' at the solve; false when the user stopped.
bool ask_qmark_values(std::int32_t* ws, TVKTYPE& env) {
  if (env.compiler.tables.qmark_data.count <= 0) return true;
  if (ASK_QMARK_VALUES(ws, env, 2) > 0) {
    env.host.stop_code = STOP_INTERRUPT;
    ERRMSH(ws, env, Msg::UserInterrupt);
    return false;
  }
  RLSBLK(env, env.compiler.tables.qmark_data.id);
  env.compiler.tables.qmark_data = IntList{};
  return true;
}

// The library's settings for the solve: the parameters, the custom ones, the
// start point, the debug and parameter files, the callbacks. False (the
// message given) when the solve cannot go on.
bool set_up_library(std::int32_t* ws, TVKTYPE& env) {
  PUSH_SOLVER_PARAMS(ws, env);
  READ_API_PARAMS(ws, env);
  std::int32_t st = 0;
  LOAD_START_POINT(ws, env, st);
  if (st == 1) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    return false;
  }
  if (env.trace_level >= 1) debug_files(env);
  if (env.run.solver_par_flag != 0) {
    const std::string file(env.run.solver_par_path.trimmed());
    WRITE_REPLACING(file, [&](const char* path) { return PXWRITEMODELPARAMETER_F(env.run.px_model, path); });
  }
  const std::int64_t m = env.run.px_model, data = address_of(&env);
  // A build whose host follows the incumbents registers its own.
  const HostAdapter* adapter = host_adapter();
  const pxSolutionCallback incumbent = adapter != nullptr && adapter->new_solution != nullptr ? adapter->new_solution
                                                                                              : NEW_SOLUTION_CB;
  int rc = register_progress(env, m, SOLVE_PROGRESS_CB);
  if (rc == 0) rc = PXSETMIPCALLBACK_F(m, function_address(incumbent), data);
  if (rc == 0) rc = PXSETGOPCALLBACK_F(m, function_address(incumbent), data);
  if (rc != 0) {
    api_failure(ws, env, rc, "PXsetCallback");
    return false;
  }
  return true;
}

// Everything before the library solves: the method, the blocks, the stop
// check, the copy of the model text, the '?' values, the library's
// settings. False when the solve ends here.
bool prepare_solve(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  s.primal_available = s.duals_available = 0;
  s.solution_status = STATUS_UNKNOWN;
  std::int32_t v = 0, c = 0;
  if (const int rc = dimensions(env.run.px_model, v, c); rc != 0) {
    api_failure(ws, env, rc, "PXgetDimensions");
    return false;
  }
  if (env.model.line_count == 0) return false;
  choose_method(ws, env);
  if (s.solve_method == solve_method::BRANCH_AND_PRICE && !load_blocks(ws, env)) return false;
  const std::int32_t zero = 0;
  host().CLRSTAT(&zero);
  if (CHECK_STOP(env) != STOP_NONE) {
    stop_message(ws, env);
    return false;
  }
  SAVE_MODEL_TEXT(ws, env, s.solve_text_id, s.solve_text_len);
  host().PXBPOST(&env, &zero, " Solving ...", 12);
  return true;
}

// The figures of a finished solve for the status window, and the copy of
// the model text kept only for a usable solution.
void record_solve_end(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  s.status_record[status_item::COMPLETE] = 1;
  GET_SOLVE_STATS(env);
  const std::int32_t st = s.solution_status;
  if (st == PX_STATUS_OPTIMAL || st == PX_STATUS_LOCAL_OPT || (st == PX_STATUS_FEASIBLE && !has_objective(env))) {
    SAVE_MODEL_TEXT(ws, env, s.solve_text_id, s.solve_text_len);
  } else {
    RLSBLK(env, s.solve_text_id);
    s.solve_text_len = 0;
  }
  s.status_values[status_item::INFEASIBILITY] = s.infeasibility;
  s.status_values[status_item::OBJECTIVE] = s.objective;
  s.status_values[status_item::BOUND] = s.bound;
  NZELKUPC_RELAY(env);
}

// The stochastic path. It keeps no duals of its own and no ranges: the
// scenarios' solutions are the engine's record of it.
void solve_stochastic_model(std::int32_t* ws, TVKTYPE& env) {
  const bool reached = SOLVE_STOCHASTIC(ws, env);
  env.solver.solving = 0;
  if (reached) record_solve_end(ws, env);
}

// A process that ends with the run (the console) keeps what the solver
// frees while it solves for the solver's next arrays: a simplex solve frees
// and takes again arrays of megabytes at every phase (the presolve's copies
// of the program, each factorization), and memory handed back to the
// system comes back zeroed, a fault a page, the next time. Blocks above
// 32 MiB still come from the system and go back to it. After the solve the
// top of the heap goes back to the system again once more than 64 MiB of
// it are free (the largest limit the allocator sets itself). A host whose
// process lives on keeps its allocator as it has it.
class SolverHeap {
 public:
  explicit SolverHeap(const TVKTYPE& env) : kept_(env.host.process_ends != 0) {
    if (!kept_) return;
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  }
  ~SolverHeap() {
    if (kept_) mallopt(M_TRIM_THRESHOLD, 2 * LARGE_BLOCK);
  }
  SolverHeap(const SolverHeap&) = delete;
  SolverHeap& operator=(const SolverHeap&) = delete;

 private:
  static constexpr int LARGE_BLOCK = 32 << 20;
  bool kept_;
};

// The library's solve of the model by its class: a nonlinear model locally
// or by the global solver, a continuous one by its method or by the
// concurrent race (LCORES), an integer one by branch and bound (or price),
// the next of the K best, or the global solver. False when the concurrent
// race could not start (its message given).
bool run_solve(std::int32_t* ws, TVKTYPE& env, bool ints, std::int32_t& rc, std::int32_t& status, const char*& routine) {
  const SolverState& s = env.solver;
  const bool nonlinear = has_nonlinear_vars(env);
  const SolverHeap heap(env);
  routine = "PXsolve";
  auto solve_global = [&] {
    routine = "PXsolveGOP";
    rc = PXSOLVEGOP_F(env.run.px_model, status);
    if (rc == 0) {
      info_int(env.run.px_model, PX_IINFO_MODEL_STATUS, status);
      GET_SOLVE_INFO(env);
    }
  };
  if (!ints && nonlinear) {
    if (s.solve_method == solve_method::GLOBAL) solve_global();
    else rc = SOLVE_BY_CLASS(env, env.run.px_model, 0, status);
  } else if (!ints) {
    if (icell(env, prm::LCORES) < 2) {
      rc = SOLVE_BY_CLASS(env, env.run.px_model, std::clamp(icell(env, prm::SOLVEL), 0, 3), status);
    } else if (!concurrent_solve(ws, env, rc)) {
      return false;
    }
  } else if (s.solve_method == solve_method::GLOBAL) {
    solve_global();
  } else {
    routine = s.solve_method == solve_method::BRANCH_AND_PRICE ? "PXsolveMIPBNP" : "PXsolveMIP";
    if (s.stored_solution_count < 1) rc = SOLVE_BY_CLASS(env, env.run.px_model, -1, status);
    else rc = PXGETNEXTBESTMIPSOL_F(env.run.px_model, status);
  }
  rethrow_callback_failure(env);
  return true;
}

// An integer solve's objective and bound; for branch and price the blocks
// it found. False (the message given) when it found no partition.
bool integer_solve_results(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  register_progress(env, env.run.px_model, nullptr);
  double f[25] = {};
  if (PXGETCURRENTMIPSOLUTIONINFO_F(env.run.px_model, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                                    f[11], f[12], f[13], f[14], f[15], f[16], f[17], f[18], f[19], f[20], f[21], f[22],
                                    f[23], f[24]) == 0) {
    s.objective = f[0];
    s.bound = f[1];
  }
  if (s.solve_method == solve_method::BRANCH_AND_PRICE && icell(env, prm::BNPBLK) > 1) {
    std::int32_t blocks = 0;
    if (PXGETBLOCKSTRUCTURE_COUNT_F(env.run.px_model, blocks) != 0 || blocks < 2) {
      env.run_error.msg_int[1] = icell(env, prm::BNPBLK);
      ERRMSH(ws, env, Msg::BlockPartitionNotFound);
      s.solution_status = STATUS_UNKNOWN;
      return false;
    }
  }
  return true;
}

// A continuous solve's objective and status. A model found infeasible or
// unbounded is solved again once, without the presolve that could not tell
// the two apart. False (the message given) when there is no solution to
// read back.
bool continuous_solve_results(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  std::int32_t library_status = 0;
  if (PXGETSOLUTIONSTATUS_F(env.run.px_model, library_status) == 0 && library_status == PX_STATUS_INFORUNB &&
      s.resolving == 0) {
    const std::int32_t mregen = icell(env, prm::MREGEN), reduce = icell(env, prm::REDUCE);
    icell(env, prm::MREGEN) = 0;
    icell(env, prm::REDUCE) = 0;
    s.resolving = 1;
    auto restore = [&] {
      s.resolving = 0;
      icell(env, prm::MREGEN) = mregen;
      icell(env, prm::REDUCE) = reduce;
    };
    try {
      SOLVER(ws, env, solver_mode::QUIET, 0, nullptr, 0, 0, {}, 0);
    } catch (...) {
      restore();
      throw;
    }
    restore();
    const int fetched = FETCH_SOLUTION_STATUS(env);
    if (fetched != 0 || s.solution_status == PX_STATUS_UNLOADED) {
      ERRMSH(ws, env, Msg::InternalSolverError);
      return false;
    }
  }
  if (const int got = info_double(env.run.px_model, PX_DINFO_POBJ, s.objective); got != 0) {
    api_failure(ws, env, got, "PXgetInfo");
    return false;
  }
  std::int32_t report = 0;
  if (const int got = info_int(env.run.px_model, PX_IINFO_MODEL_STATUS, report); got != 0) {
    api_failure(ws, env, got, "PXgetInfoI");
    return false;
  }
  if (report == PX_STATUS_NUM_ERR) {
    // The summary names the row (message 69) or says it cannot (172).
    s.solution_status = PX_STATUS_NUM_ERR;
    return false;
  }
  return true;
}

// The solution back into the engine: the values, the duals of the rows that
// the structural analysis solved out, the ranges when DUALCO asks for them.
// False when the solve ends without a solution.
bool take_solution(std::int32_t* ws, TVKTYPE& env, SolveExit& exit, std::int32_t sense, bool ints) {
  SolverState& s = env.solver;
  exit.remembered_stop = env.host.stop_code;
  CLEAR_INTERRUPT_STATE(env);
  icell(env, prm::TIMLIM) = 0;
  GET_SOLVE_STATS(env);
  s.solving = 0;
  const std::string_view winner = s.winner_name.trimmed();
  if (!winner.empty()) {
    PRINT_LINE(env, env.io.output_unit, " First returning solver: " + std::string(s.winner_name.view()));
    host().PRINTB();
  }
  const bool read = read_back(ws, env, sense);
  // The queries evaluate rows too (@USER among them).
  rethrow_callback_failure(env);
  if (!read) {
    s.solution_status = STATUS_UNKNOWN;
    RLSGENERATED(ws, env);
    return false;
  }
  if (has_objective(env) && env.generator.tables.nfixed > 0 && icell(env, prm::DUALCO) != 0 &&
      icell(env, prm::DUALCO) != 3 && s.duals_available != 0 && !recover_fixed_duals(ws, env, sense))
    return false;
  const std::int32_t st = s.solution_status;
  if (!ints && icell(env, prm::DUALCO) == 2 &&
      (st == PX_STATUS_OPTIMAL || st == PX_STATUS_FEASIBLE || st == PX_STATUS_LOCAL_OPT)) {
    std::int32_t got = 0;
    GET_RANGES(ws, env, got);
    if (got == 1) ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    else if (got == 3) ERRMSH(ws, env, Msg::ApiError);
  }
  return true;
}

}  // namespace

void SOLVEIT(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  RESET_SOLVESTATS(env);
  // The ranges of an earlier solution never outlive it.
  RLS_RANGES(env);
  std::atomic_ref<std::int32_t>(s.concurrent_stop).store(0);
  SolveExit exit(env);
  s.winner_name.blank();
  if (model_is_empty(env)) return solve_empty_model(ws, env);
  if (!prepare_solve(ws, env)) return;
  const std::int32_t sense = has_objective(env) ? objective_type(ws, env) / 2 : -1;
  if (!ask_qmark_values(ws, env) || !set_up_library(ws, env)) return;
  s.solving = -1;
  if (env.compiler.tables.stochastic >= 0) return solve_stochastic_model(ws, env);

  std::int32_t rc = 0, status = STATUS_UNKNOWN;
  const char* routine = "PXsolve";
  const bool ints = has_integers(env);
  if (!run_solve(ws, env, ints, rc, status, routine)) return;
  GET_SOLVE_STATS(env);
  if (SET_STOP_FROM_STATUS(env, rc) == STOP_NONE) CHECK_STOP(env);
  if (env.host.stop_code != STOP_NONE) {
    stop_message(ws, env);
    rc = 0;
  } else if (rc == PXERR_NOT_CONVEX || rc == PXERR_UNSUPPORTED_FUNCTION) {
    ERRMSH(ws, env, rc == PXERR_NOT_CONVEX ? Msg::QuadraticNotConvex : Msg::GlobalUnsupportedFunctions);
    s.solution_status = STATUS_UNKNOWN;
    exit.finish();
    RLSGENERATED(ws, env);
    return;
  } else if (rc != 0) {
    api_failure(ws, env, rc, routine);
    return;
  }
  if (ints ? !integer_solve_results(ws, env) : !continuous_solve_results(ws, env)) return;
  if (!take_solution(ws, env, exit, sense, ints)) return;
  record_solve_end(ws, env);
}

}  // namespace tv
