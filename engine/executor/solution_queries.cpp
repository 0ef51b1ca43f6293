#include "executor/solution_queries.h"

#include <cmath>

#include "compiler/instruction_list.h"
#include "kernel/internal_stop.h"
#include "kernel/params.h"
#include "kernel/upward_services.h"
#include "model/model_maps.h"
#include "model/solution_access.h"
#include "model/solution_values.h"

namespace tv {

namespace {

constexpr std::int32_t DUAL_NAME_INSERT = 8;  // message 222 names @DUAL()
constexpr std::int32_t RANGEU_NAME_INSERT = 7, RANGED_NAME_INSERT = 6;

// PUSHSR object: the subscripts on top become the generated row, whose
// value is its slack or surplus.
std::int32_t push_row(Machine& m, ModelAccess& model, std::int32_t object) {
  const std::int32_t d = model.row_dimension(object);
  if (d > m.sp) internal_stop("VALUE STACK UNDERFLOW");
  std::int32_t subscripts[INDEX_FRAME_LIMIT + 1] = {};
  std::int32_t pending = 0;
  for (std::int32_t k = 0; k < d; ++k) {
    const Slot& s = m.stack[m.sp - d + 1 + k];
    if (s.tag == tag::TEXT) return run_status::WRONG_KIND;
    if (s.tag == tag::UNRESOLVED || s.pending > 0) pending = std::max(pending, std::max(s.pending, 1));
    subscripts[k] = static_cast<std::int32_t>(std::lround(s.value));
  }
  if (pending > 0) {
    m.sp -= d;
    m.stack[++m.sp] = Slot{0.0, tag::UNRESOLVED, -1, pending};
    return run_status::OK;
  }
  // On a failure the subscripts stay for the caller, as a function's arguments do.
  const std::int32_t row = model.row_instance(object, subscripts);
  if (row < 1) {
    m.record.code[0] = object;
    return run_status::UNSUPPORTED;
  }
  m.sp -= d;
  double slack = 0.0, dual = 0.0;
  GET_ROW_SOLUTION(m.ws, m.env, row, slack, dual, -1);
  m.stack[++m.sp] = Slot{slack, tag::ROW, row, 0};
  return run_status::OK;
}

// @DUAL( variable | row): the reduced cost or the dual price.
std::int32_t dual(Machine& m) {
  Slot& s = m.top();
  if (s.tag != tag::SCALAR && s.tag != tag::ROW) {
    m.record.code[0] = DUAL_NAME_INSERT;
    return run_status::NAME_ARGUMENT;
  }
  if (icell(m.env, prm::DUALCO) <= 0) return run_status::DUALS_DISABLED;
  double value = 0.0, price = 0.0;
  if (s.tag == tag::SCALAR) GET_VAR_SOLUTION(m.ws, m.env, s.ref, value, price, -1);
  else GET_ROW_SOLUTION(m.ws, m.env, s.ref, value, price, -1);
  s = Slot{price, tag::NUMBER, -1, 0};
  return run_status::OK;
}

// @RANGEU( variable | row), @RANGED: how far the objective coefficient or
// the right-hand side may rise (fall) before the optimal basis changes;
// 1e30 (no limit) where no range was computed.
std::int32_t range(Machine& m, bool up) {
  Slot& s = m.top();
  if (s.tag != tag::SCALAR && s.tag != tag::ROW) {
    m.record.code[0] = up ? RANGEU_NAME_INSERT : RANGED_NAME_INSERT;
    return run_status::NAME_ARGUMENT;
  }
  if (icell(m.env, prm::DUALCO) != 2) return run_status::RANGES_DISABLED;
  if (m.env.generator.integer_var_count > 0) return run_status::RANGE_ON_INTEGERS;
  double current = 0.0, increase = RANGE_UNLIMITED, decrease = RANGE_UNLIMITED;
  if (s.tag == tag::SCALAR) {
    GETVARRANGE(m.ws, m.env, s.ref, -1, current, increase, decrease);
  } else if (GETROWRANGE(m.ws, m.env, s.ref, -1, current, increase, decrease) == 2 &&
             SOLVER_ROW(m.ws, m.env, s.ref) == SOLVER_ROW_NONE) {
    return run_status::RANGE_ROW_SOLVED_OUT;
  }
  s = Slot{up ? increase : decrease, tag::NUMBER, -1, 0};
  return run_status::OK;
}

// The scenario statistics: message 222 names the function by these inserts.
std::int32_t statistic_insert(std::int32_t op) {
  switch (op) {
    case op::SPMAX: return 1;
    case op::SPMIN: return 2;
    case op::SPSTDDEV: return 3;
    default: return 4;
  }
}

// A loader status of the scenario store as the run status that tells it.
std::int32_t loader_status(std::int32_t st) {
  switch (st) {
    case 0: return run_status::OK;
    case 1: return run_status::NO_TEXT_MEMORY;
    case 3: return run_status::DOMAIN;
    default: return run_status::LIBRARY_FAILURE;
  }
}

// @SPMEAN( variable | row), @SPSTDDEV, @SPMIN, @SPMAX: over the scenarios of
// the last stochastic solve, the probability-weighted mean and standard
// deviation and the extremes of a variable's value or a row's slack. A
// figure that a scenario without its solution spoils is not given (319).
std::int32_t scenario_statistic(Machine& m, std::int32_t op) {
  Slot& s = m.top();
  if (s.tag != tag::SCALAR && s.tag != tag::ROW) {
    m.record.code[0] = statistic_insert(op);
    return run_status::NAME_ARGUMENT;
  }
  double figures[4] = {};
  std::int32_t st = 0;
  upward().scenario_stats(m.ws, m.env, s.tag == tag::SCALAR ? 1 : 2, s.ref, figures, st);
  if (st != 0) return loader_status(st);
  const double x = figures[op - op::SPMEAN];
  if (x <= -m.env.constants.infinity) return run_status::SCENARIOS_MISSING;
  s = Slot{x, tag::NUMBER, -1, 0};
  return run_status::OK;
}

// A scenario number argument: integral and within 1 .. the scenarios kept.
bool scenario_number(const TVKTYPE& env, double x, std::int32_t& k) {
  const std::int32_t count = env.generator.stochastic.store.scenarios;
  if (!(std::fabs(x - std::round(x)) <= 1e-5) || x < 1.0 || x > count) return false;
  k = static_cast<std::int32_t>(std::lround(x));
  return true;
}

// @SPPRBSCENE( [k]): the probability of scenario k, or without k (the
// compiler passes 0) of the scenario whose solution is current.
std::int32_t scenario_probability(Machine& m) {
  const StochasticData& d = m.env.generator.stochastic;
  Slot& s = m.top();
  if (s.tag == tag::TEXT) return run_status::WRONG_KIND;
  if (s.value == 0.0) {
    if (d.current_scenario < 1 || d.scenario_probability < 0.0) return run_status::SCENARIOS_MISSING;
    s = Slot{d.scenario_probability, tag::NUMBER, -1, 0};
    return run_status::OK;
  }
  std::int32_t k = 0;
  if (!scenario_number(m.env, s.value, k)) return run_status::SCENARIO_INDEX;
  const ScenarioStore& store = d.store;
  const std::int64_t at = static_cast<std::int64_t>(k - 1) * (2LL * store.vars + 2LL * store.rows + 2);
  const double p = reinterpret_cast<const double*>(block_words(m.ws, m.env, store.values_id))[at];
  if (p < 0.0) return run_status::SCENARIOS_MISSING;
  s = Slot{p, tag::NUMBER, -1, 0};
  return run_status::OK;
}

}  // namespace

std::int32_t load_scenario_statement(Machine& m) {
  const Slot s = m.top();
  m.sp -= 1;
  if (s.tag == tag::TEXT) return run_status::WRONG_KIND;
  const double x = s.value;
  if (!(std::fabs(x - std::round(x)) <= 1e-5) || x < 1.0) return run_status::SCENARIO_INDEX;
  const std::int32_t k = x > 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(std::lround(x));
  std::int32_t st = 0;
  upward().select_scenario(m.ws, m.env, k, st);
  if (st == 0) return run_status::OK;
  m.record.code[0] = k;
  return run_status::SCENARIO_NOT_STORED;
}

int solution_query_arity(ModelAccess& model, std::int32_t op, std::int32_t w1) {
  switch (op) {
    case op::PUSHSR: return model.row_dimension(w1);
    case op::DUAL:
    case op::RANGEU:
    case op::RANGED: return 1;
    case op::STATUS:
    case op::ITERS:
    case op::OBJBND:
    case op::SPNMSCEN: return 0;
    case op::SPPRSCEN: return 1;
    case op::SPMEAN:
    case op::SPSTDDEV:
    case op::SPMIN:
    case op::SPMAX: return 1;
    default: return -1;
  }
}

bool solution_query(Machine& m, ModelAccess& model, std::int32_t op, std::int32_t w1, std::int32_t& status) {
  status = run_status::OK;
  switch (op) {
    case op::PUSHSR: status = push_row(m, model, w1); return true;
    case op::DUAL: status = dual(m); return true;
    case op::STATUS: m.push_number(STATUS_CODE(m.env)); return true;
    case op::ITERS: m.push_number(m.env.solver.status_record[status_item::ITERATIONS]); return true;
    case op::OBJBND: m.push_number(special_figure(m.env, -4)); return true;
    case op::RANGEU:
    case op::RANGED: status = range(m, op == op::RANGEU); return true;
    case op::SPNMSCEN: m.push_number(m.env.generator.stochastic.store.scenarios); return true;
    case op::SPPRSCEN: status = scenario_probability(m); return true;
    case op::SPMEAN:
    case op::SPSTDDEV:
    case op::SPMIN:
    case op::SPMAX: status = scenario_statistic(m, op); return true;
    default: return false;
  }
}

}  // namespace tv
