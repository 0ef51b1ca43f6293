/*
 * Moves scenario solutions between the solver library, the current-solution blocks and a store of
 * fixed-size records. LOAD_SCENARIO_SOLUTION fills the blocks from the library, evaluating the
 * rows itself. SAVE_SCENARIO_SOLUTIONS runs it for the scenarios in turn, copies the blocks into
 * records and sums up the random variables; SELECT_SCENARIO_SOLUTION copies a record back.
 * SCENARIO_STATS loads the scenarios again to summarise one variable or row. They share the same
 * blocks, so a load replaces the solution held before it. Missing pieces are added up as flags in
 * parts, while status is kept for failures that end the work.
 */
#include "reports/scenario_store.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "generator/generate_model.h"
#include "generator/root_solver.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_tables.h"
#include "model/solution_values.h"
#include "pelka_constants.h"
#include "reports/solution_lines.h"

namespace tv {

namespace {

// Starting point of the running extremes, which the first ordinary value replaces.
constexpr double BIG_VALUE = 1e307;

// Stands in the results for a statistic that could not be formed, where 0 would read as a real
// figure.
double not_available(const TVKTYPE& env) { return -env.constants.infinity; }

// The address holds only until a call that may allocate workspace blocks, so it is taken again
// after such a call.
double* reals(std::int32_t* ws, const TVKTYPE& env, std::int32_t id) {
  return reinterpret_cast<double*>(block_words(ws, env, id));
}

// A block of n doubles (at least one), kept when it is big enough.
bool real_block(std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int64_t n) {
  std::int64_t size = std::max<std::int64_t>(n, 1);
  std::int32_t err = 0;
  SETBLK(BT_DOUBLE, size, ws, env, id, err);
  return err == 0;
}

// The current-solution blocks that a scenario fills: the reduced costs of
// the model's variables and the slacks and dual prices of its rows.
bool solution_blocks(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  const std::int32_t n = env.compiler.tables.vars.count, rows = env.generator.tables.numcon;
  // Blocks of the right size keep their contents, so a value that a load fails to replace is the
  // one from before. They are zeroed only when made or resized.
  if (s.reduced_cost_id <= 0 || s.reduced_cost_count != n) {
    if (!real_block(ws, env, s.reduced_cost_id, n)) return false;
    std::fill_n(reals(ws, env, s.reduced_cost_id), std::max(n, 1), 0.0);
    s.reduced_cost_count = n;
  }
  if (s.row_value_id <= 0 || s.row_dual_id <= 0 || s.row_value_count != rows) {
    if (!real_block(ws, env, s.row_value_id, rows) || !real_block(ws, env, s.row_dual_id, rows)) return false;
    std::fill_n(reals(ws, env, s.row_value_id), std::max(rows, 1), 0.0);
    std::fill_n(reals(ws, env, s.row_dual_id), std::max(rows, 1), 0.0);
    // Recorded after both blocks exist: if either fails, the old count stays and the next call
    // tries again.
    s.row_value_count = rows;
  }
  return true;
}

std::int32_t objective_sense(std::int32_t* ws, const TVKTYPE& env) {
  const std::int32_t obj = env.generator.objective_row;
  // Without an objective row or a table of row types the answer is -1.
  if (obj == 0 || env.generator.tables.row_int_id[RT_TYPE] <= 0) return -1;
  // The objective's type is twice its sense: 2 gives 1 and -2 gives -1.
  return block_words(ws, env, env.generator.tables.row_int_id[RT_TYPE])[obj - 1] / 2;
}

// The positions of the generated orders: the fixed variables and their key
// rows first, then the solver's columns, then the random variables.
struct Layout {
  // With nfixed 2, explicit_vars 7 and 3 random variables, columns is 4: positions 1 and 2 are
  // fixed, 3 to 6 are solver columns and 7 to 9 random variables. Positions count from 1, and so
  // do the variable and row numbers they yield.
  std::int32_t fixed, columns, randoms, rows;
  std::int32_t variable(std::int32_t* ws, const TVKTYPE& env, std::int32_t position) const {
    return block_words(ws, env, env.generator.var_order_id)[position - 1];
  }
  std::int32_t row(std::int32_t* ws, const TVKTYPE& env, std::int32_t position) const {
    return block_words(ws, env, env.generator.tables.row_int_id[RT_ORDER])[position - 1];
  }
  std::int32_t random_variable(std::int32_t* ws, const TVKTYPE& env, std::int32_t j) const {
    return variable(ws, env, fixed + columns + j);
  }
};

Layout layout(const TVKTYPE& env) {
  const GeneratorState& g = env.generator;
  const std::int32_t randoms = g.stochastic.random_count;
  return {g.tables.nfixed, g.explicit_vars - randoms, randoms, g.tables.numcon};
}

// Tested before a load because the accessors of Layout index the two order blocks without checking
// that they exist.
bool has_scenarios(const TVKTYPE& env) {
  return is_stochastic(env) && env.generator.stochastic.scenario_count > 0 && env.generator.var_order_id > 0 &&
         env.generator.tables.row_int_id[RT_ORDER] > 0;
}

void library_failure(TVKTYPE& env, int rc, const char* routine, std::int32_t& status) {
  env.run_error.msg_int[1] = rc;
  env.text.msg_text1.set(routine);
  status = scenario_status::LIBRARY;
}

// The row values of the scenario now in the variables: each row's slack or
// surplus signed as the solution accessor reads it. False when a row could
// not be evaluated (its number in the first integer insert).
bool row_slacks(std::int32_t* ws, TVKTYPE& env, const Layout& at, std::int32_t& parts) {
  // The evaluation may allocate workspace blocks: every address is taken
  // after it.
  for (std::int32_t p = at.fixed + 1; p <= at.rows; ++p) {
    const std::int32_t r = at.row(ws, env, p);
    double v = 0.0, aux = 0.0;
    std::int32_t st = 0;
    EVAL_ROW(ws, env, r, v, st, aux);
    if (st != 0) {
      // The flags are added, not or-ed, so PRIMAL must not go in twice. A value up to OUTCOMES
      // shows that the primal read has not added it yet.
      if (parts <= scenario_parts::OUTCOMES) parts += scenario_parts::PRIMAL;
      env.run_error.msg_int[1] = r;
      return false;
    }
    const std::int32_t t = block_words(ws, env, env.generator.tables.row_int_id[RT_TYPE])[r - 1];
    // Type 1 or -1 turns the sign, so -3 becomes 3. For type 0 the result is never positive: 2 and
    // -2 both become -2.
    if (std::abs(t) == 1 || (t == 0 && v > 0.0)) v = -v;
    reals(ws, env, env.solver.row_value_id)[r - 1] = v;
  }
  return true;
}

// The dual prices of the rows and the reduced costs of the columns, when
// the model has them: not for a model without stages or with integers.
void scenario_duals(std::int32_t* ws, TVKTYPE& env, const Layout& at, std::int32_t k, std::int32_t sense,
                    std::vector<double>& scratch, std::int32_t& parts) {
  SolverState& s = env.solver;
  const HandleCell& model = env.run.px_model;
  // Leaving at the first failure also keeps DUALS from being added a second time by the reduced
  // costs.
  if (PXGETSCENARIODUALSOLUTION_F(model, k - 1, scratch.data()) != 0) {
    parts += scenario_parts::DUALS;
    return;
  }
  const std::int32_t obj = env.generator.objective_row;
  // The library's array has no entry for the objective, so that row is skipped without moving f.
  // With dummy_row 1, the first other row reads entry 1 and the next entry 2.
  std::size_t f = static_cast<std::size_t>(env.generator.scalar.dummy_row);
  for (std::int32_t p = at.fixed + 1; p <= at.rows; ++p) {
    const std::int32_t r = at.row(ws, env, p);
    if (r == obj) continue;
    const double d = scratch[f++];
    reals(ws, env, s.row_dual_id)[r - 1] = sense == -1 ? -d : d;
  }
  // The objective's own price: one unit of objective per unit.
  if (obj != 0) reals(ws, env, s.row_dual_id)[obj - 1] = sense < 0 ? -1.0 : 1.0;
  // Set when the row prices are in and taken back if the reduced costs fail, so after this
  // function -1 means that both were loaded.
  s.duals_available = -1;
  if (PXGETSCENARIOREDUCEDCOST_F(model, k - 1, scratch.data()) != 0) {
    parts += scenario_parts::DUALS;
    s.duals_available = 0;
    return;
  }
  for (std::int32_t u = 1; u <= at.columns; ++u) {
    const std::int32_t x = at.variable(ws, env, at.fixed + u);
    const double c = scratch[static_cast<std::size_t>(u - 1)];
    // The turn is opposite to that of the row prices: costs change sign for sense 1, prices for
    // sense -1.
    reals(ws, env, s.reduced_cost_id)[x - 1] = sense == 1 ? -c : c;
  }
}

void load(std::int32_t* ws, TVKTYPE& env, std::int32_t k, std::int32_t& parts, std::int32_t& status) {
  SolverState& s = env.solver;
  StochasticData& d = env.generator.stochastic;
  const HandleCell& model = env.run.px_model;
  const Layout at = layout(env);
  const std::int32_t sense = objective_sense(ws, env);
  if (env.trace_level > 1) {
    const std::string file = "SPSOL" + std::to_string(k) + ".TXT";
    PXWRITESCENARIOSOLUTIONFILE_F(model, k - 1, file.c_str());
  }
  std::int32_t a = 0, b = 0;
  if (const int rc = PXGETINFO_F(model, PX_IINFO_NUM_VARS, &a); rc != 0)
    return library_failure(env, rc, "PXgetInfo", status);
  if (const int rc = PXGETINFO_F(model, PX_IINFO_NUM_CONS, &b); rc != 0)
    return library_failure(env, rc, "PXgetInfo", status);
  if (!solution_blocks(ws, env)) {
    status = scenario_status::WORKSPACE;
    return;
  }
  // One array serves the outcomes, the primal values, the dual prices and the reduced costs in
  // turn, so it covers variables plus constraints and at least the random variables.
  std::vector<double> scratch(static_cast<std::size_t>(std::max(a + b + 1, at.randoms + 1)), 0.0);
  // Taken after solution_blocks and last used before row_slacks, as both may allocate and move the
  // block.
  double* value = reals(ws, env, env.compiler.tables.vars.real_id[VT_VALUE]);
  d.current_scenario = k;
  if (PXGETSTOCPAROUTCOMES_F(model, k - 1, scratch.data(), d.scenario_probability) == 0) {
    parts = 0;
    for (std::int32_t j = 1; j <= at.randoms; ++j)
      value[at.random_variable(ws, env, j) - 1] = scratch[static_cast<std::size_t>(j - 1)];
  } else {
    parts = scenario_parts::OUTCOMES;
    // The negative probability is the mark that the saving and statistics loops test for.
    d.scenario_probability = -1.0;
  }
  double objective = 0.0;
  if (PXGETSCENARIOPRIMALSOLUTION_F(model, k - 1, scratch.data(), objective) == 0) {
    for (std::int32_t u = 1; u <= at.columns; ++u)
      value[at.variable(ws, env, at.fixed + u) - 1] = scratch[static_cast<std::size_t>(u - 1)];
  } else {
    parts += scenario_parts::PRIMAL;
  }
  // Must follow both reads, since the rows are evaluated from the variables' values. After a
  // failed read it still runs, on whatever values the variables hold.
  if (!row_slacks(ws, env, at, parts)) {
    status = scenario_status::ROW_VALUE;
    return;
  }
  const std::int32_t obj = env.generator.objective_row;
  // Taken from the evaluated row, so it carries the sign that row_slacks gave it.
  d.scenario_objective = obj != 0 ? reals(ws, env, s.row_value_id)[obj - 1] : 0.0;
  // Decided before the duals are read: a failure there adds to parts but does not withdraw the
  // primal values.
  s.primal_available = parts == 0 ? -1 : 0;
  s.duals_available = 0;
  if (icell(env, prm::DUALCO) > 0 && env.compiler.tables.stochastic != 0 && env.generator.integer_var_count <= 0)
    scenario_duals(ws, env, at, k, sense, scratch, parts);
  status = scenario_status::OK;
}

// The record of stored scenario k (1-based) in the values block.
std::int64_t record_start(const ScenarioStore& store, std::int32_t k) {
  return static_cast<std::int64_t>(k - 1) * (2LL * store.vars + 2LL * store.rows + 2);
}

// One scenario's outcomes into the running statistics of the random
// variables: mean and second moment, smallest and largest value.
struct RandomStatistics {
  // s1 must stay the first member, because the initialisers of the others take their size from it.
  std::vector<double> s1, s2, low, high;
  bool complete = true;

  explicit RandomStatistics(std::int32_t m)
      : s1(static_cast<std::size_t>(m), 0.0), s2(s1), low(s1.size(), BIG_VALUE), high(s1.size(), -BIG_VALUE) {}
  // Nothing divides by the sum of the probabilities, so the mean relies on their adding up to 1.
  // Outcomes 2 and 4 at 0.5 each give s1 = 3 and s2 = 10.
  void add(std::size_t j, double x, double p) {
    s1[j] += x * p;
    s2[j] += x * x * p;
    if (low[j] > x) low[j] = x;
    if (!(high[j] >= x)) high[j] = x;
  }
};

}  // namespace

// A mean of 3 and a second moment of 10 give 1. Rounding can push the difference just below 0 when
// the values hardly vary, and the bound keeps the root from becoming NaN.
double scenario_stddev(double mean, double second_moment) {
  return std::sqrt(std::max(0.0, second_moment - mean * mean));
}

void LOAD_SCENARIO_SOLUTION(std::int32_t* ws, TVKTYPE& env, std::int32_t k, std::int32_t& parts, std::int32_t& status) {
  env.solver.primal_available = 0;
  env.generator.stochastic.selected_scenario = 0;
  parts = scenario_parts::NOTHING_LOADED;
  // Returns with status untouched, so callers set it to OK first and tell this case by parts.
  if (!has_scenarios(env)) return;
  try {
    load(ws, env, k, parts, status);
  } catch (const std::bad_alloc&) {
    status = scenario_status::WORKSPACE;
  }
}

void SAVE_SCENARIO_SOLUTIONS(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  SLIDE_VECTORS(ws, env);
  StochasticData& d = env.generator.stochastic;
  ScenarioStore& store = d.store;
  const Layout at = layout(env);
  // Stays 0 until the last record is written. A save that fails halfway thus leaves an empty
  // store, and SELECT_SCENARIO_SOLUTION refuses it.
  store.scenarios = 0;
  const std::int32_t count = d.scenario_count;
  store.vars = store.own_vars = env.compiler.tables.vars.count;
  store.rows = env.generator.tables.numcon;
  const std::int64_t per = 2LL * store.vars + 2LL * store.rows + 2;
  std::int32_t* stats[] = {&store.rv_mean_id, &store.rv_stddev_id, &store.rv_min_id, &store.rv_max_id};
  // per has 64 bits, so the product does not overflow the 32-bit count.
  bool ok = real_block(ws, env, store.values_id, count * per + 1);
  std::int64_t parts_size = count + 1;
  std::int32_t err = 0;
  if (ok) SETBLK(BT_INT, parts_size, ws, env, store.parts_id, err);
  ok = ok && err == 0;
  // ok stops the remaining allocations after the first failure.
  for (std::int32_t* id : stats) ok = ok && real_block(ws, env, *id, at.randoms);
  if (!ok) {
    status = scenario_status::WORKSPACE;
    return;
  }
  RandomStatistics rv(at.randoms);
  for (std::int32_t k = 1; k <= count; ++k) {
    std::int32_t parts = 0, st = scenario_status::OK;
    LOAD_SCENARIO_SOLUTION(ws, env, k, parts, st);
    if (st != scenario_status::OK) {
      status = st == scenario_status::WORKSPACE || st == scenario_status::ROW_VALUE ? st : scenario_status::LIBRARY;
      return;
    }
    block_words(ws, env, store.parts_id)[k - 1] = parts;
    // Whatever the blocks hold is kept, whether or not the load was whole.
    const SolverState& s = env.solver;
    // Addresses are taken here, after the load, which may have moved the blocks. The order of the
    // copies below is the record layout that SELECT_SCENARIO_SOLUTION reads back.
    double* w = reals(ws, env, store.values_id) + (k - 1) * per;
    *w++ = d.scenario_probability;
    *w++ = d.scenario_objective;
    w = std::copy_n(reals(ws, env, env.compiler.tables.vars.real_id[VT_VALUE]), store.vars, w);
    w = std::copy_n(reals(ws, env, s.reduced_cost_id), store.vars, w);
    w = std::copy_n(reals(ws, env, s.row_value_id), store.rows, w);
    std::copy_n(reals(ws, env, s.row_dual_id), store.rows, w);
    // A scenario without its outcomes stays out of the statistics, which it
    // leaves incomplete.
    if ((parts & scenario_parts::OUTCOMES) != 0 || d.scenario_probability < 0.0) {
      // One such scenario makes all four statistics unavailable for every random variable; its
      // record has been stored all the same.
      rv.complete = false;
      continue;
    }
    const double* value = reals(ws, env, env.compiler.tables.vars.real_id[VT_VALUE]);
    for (std::int32_t j = 1; j <= at.randoms; ++j)
      rv.add(static_cast<std::size_t>(j - 1), value[at.random_variable(ws, env, j) - 1], d.scenario_probability);
  }
  for (std::int32_t j = 0; j < at.randoms; ++j) {
    const auto i = static_cast<std::size_t>(j);
    const double none = not_available(env);
    reals(ws, env, store.rv_mean_id)[j] = rv.complete ? rv.s1[i] : none;
    reals(ws, env, store.rv_stddev_id)[j] = rv.complete ? scenario_stddev(rv.s1[i], rv.s2[i]) : none;
    reals(ws, env, store.rv_min_id)[j] = rv.complete ? rv.low[i] : none;
    reals(ws, env, store.rv_max_id)[j] = rv.complete ? rv.high[i] : none;
  }
  // From here on the records can be selected.
  store.scenarios = count;
  status = scenario_status::OK;
}

void STORE_SCENARIOS(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = scenario_status::OK;
  SAVE_SCENARIO_SOLUTIONS(ws, env, status);
  if (status != scenario_status::OK) return;
  std::int32_t parts = 0;
  // The save leaves its last scenario in the blocks; this makes scenario 1 the current solution.
  LOAD_SCENARIO_SOLUTION(ws, env, 1, parts, status);
  SolverState& s = env.solver;
  std::int32_t columns = 0;
  // A failed query keeps the former column count and is not reported.
  if (PXGETINFO_F(env.run.px_model, PX_IINFO_NUM_VARS, &columns) == 0) s.solution_count1 = columns;
  s.solution_count2 = env.compiler.tables.vars.count;
}

void SELECT_SCENARIO_SOLUTION(std::int32_t* ws, TVKTYPE& env, std::int32_t k, std::int32_t& parts, std::int32_t& status) {
  StochasticData& d = env.generator.stochastic;
  const ScenarioStore& store = d.store;
  if (k < 1 || k > store.scenarios || store.values_id <= 0 || !is_stochastic(env)) {
    status = 1;
    return;
  }
  SLIDE_VECTORS(ws, env);
  // Has to come before any address is taken below, as it may allocate.
  if (!solution_blocks(ws, env)) {
    status = 1;
    return;
  }
  parts = block_words(ws, env, store.parts_id)[k - 1];
  const std::int64_t q = record_start(store, k);
  const double* r = reals(ws, env, store.values_id) + q;
  d.current_scenario = d.selected_scenario = k;
  d.scenario_objective = r[1];
  // The probability is asked from the library anew. A failure only sets the mark -1, and the
  // stored values are still restored.
  if (PXGETSTOCPAROUTCOMES_XVAL_F(env.run.px_model, k - 1, d.scenario_probability) != 0) d.scenario_probability = -1.0;
  // The model's own variables map one to one, variables the engine added
  // are aligned at the end; variables fixed by the structural analysis keep
  // their values.
  const VariableTables& vt = env.compiler.tables.vars;
  const std::int32_t n = vt.count;
  std::vector<std::int32_t> targets;
  // With 7 stored variables, 5 of them own, and now 8 in the model, the targets are 1 to 5, 7 and
  // 8: stored entries 6 and 7 go to the last two and variable 6 is passed over. When own_vars
  // equals the stored count, as after SAVE_SCENARIO_SOLUTIONS, the second loop adds none.
  for (std::int32_t v = 1; v <= std::min(store.own_vars, n); ++v) targets.push_back(v);
  for (std::int32_t v = std::max(store.own_vars + n - store.vars + 1, store.own_vars + 1); v <= n; ++v)
    targets.push_back(v);
  const std::int64_t kept = std::min<std::int64_t>(static_cast<std::int64_t>(targets.size()), store.vars);
  double* value = reals(ws, env, vt.real_id[VT_VALUE]);
  double* cost = reals(ws, env, env.solver.reduced_cost_id);
  const double* stored_values = r + 2;
  const double* stored_costs = r + 2 + store.vars;
  for (std::int64_t i = 0; i < kept; ++i) {
    // Variables fixed by the structural analysis and data (a calculation
    // section's values among them) keep theirs.
    const std::int32_t v = targets[static_cast<std::size_t>(i)];
    // i still moves on past a skipped variable, so the later ones stay aligned with their stored
    // entries.
    if (fixed_or_parameter(ws, env, v)) continue;
    value[v - 1] = stored_values[i];
    cost[v - 1] = stored_costs[i];
  }
  // Rows as stored; nothing is read beyond the record.
  const std::int32_t rows = std::min(env.solver.row_value_count, store.rows);
  std::copy_n(r + 2 + 2LL * store.vars, rows, reals(ws, env, env.solver.row_value_id));
  std::copy_n(r + 2 + 2LL * store.vars + store.rows, rows, reals(ws, env, env.solver.row_dual_id));
  status = 0;
}

// Kind 1 is a variable, another kind a row. status is written only on failure, so the caller sets
// it first. The last scenario loaded remains the current solution.
void SCENARIO_STATS(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t object, std::int32_t flags,
                    ScenarioStatistics& out, std::int32_t& status) {
  double s1 = 0.0, s2 = 0.0, low = BIG_VALUE, high = -BIG_VALUE;
  bool sums = true, extremes = true;
  const StochasticData& d = env.generator.stochastic;
  if (has_scenarios(env)) {
    // A random variable's value is its outcome; a decision variable's its
    // primal value; a row's slack needs both.
    const bool random = kind == 1 && env.compiler.tables.vars.stoc_id[VT_STAGE] > 0 &&
                        block_words(ws, env, env.compiler.tables.vars.stoc_id[VT_STAGE])[object - 1] < 0;
    // A mask over parts that names what x depends on; for a variable, missing duals do not count
    // against the scenario.
    const std::int32_t needs = kind != 1 ? scenario_parts::NOTHING_LOADED
                               : random  ? scenario_parts::OUTCOMES
                                         : scenario_parts::PRIMAL;
    for (std::int32_t k = 1; k <= d.scenario_count; ++k) {
      std::int32_t parts = 0, st = scenario_status::OK;
      LOAD_SCENARIO_SOLUTION(ws, env, k, parts, st);
      if (st != scenario_status::OK) {
        status = st;
        // The figures gathered so far are still written to out, so status has to be looked at
        // before they are used.
        break;
      }
      double x = 0.0, other = 0.0;
      if (kind == 1) GET_VAR_SOLUTION(ws, env, object, x, other, flags);
      else GET_ROW_SOLUTION(ws, env, object, x, other, flags);
      const double p = d.scenario_probability;
      // Extremes need no probability: a scenario whose value loaded but whose probability is
      // unknown still counts for min and max, while mean and deviation become unavailable.
      if ((parts & needs) != 0) extremes = false;
      else {
        low = std::min(low, x);
        high = std::max(high, x);
      }
      // A scenario whose probability could not be had stays out of the sums.
      if (p < 0.0 || (parts & needs) != 0) {
        sums = false;
        continue;
      }
      s1 += x * p;
      s2 += x * x * p;
    }
  }
  const double none = not_available(env);
  out.mean = sums ? s1 : none;
  out.stddev = sums ? scenario_stddev(s1, s2) : none;
  out.min = extremes ? low : none;
  out.max = extremes ? high : none;
}

}  // namespace tv
