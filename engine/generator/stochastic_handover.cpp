/*
 * Passes the stochastic part of a generated model to the solver library and reads back the stages
 * the library settled. The accessors at the top turn the flat lists of the workspace into
 * definitions, instances, bound variables and outcomes, and the trace listings use them too.
 * Handover::run then drives the transfer: chance rows are sorted and default stages set, the
 * stages go to the library and come back, and distributions, correlations, chance constraints and
 * sample sizes follow. The steps share the position tables of variables and rows, from which the
 * library's 0-based indices are derived. The first step that fails ends the run, and handed_over
 * is set only after the last one succeeds.
 */
#include "generator/stochastic_handover.h"

#include <algorithm>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "generator/generate_model.h"
#include "generator/stochastic_declarations.h"
#include "generator/stochastic_internal.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "kernel/params.h"
#include "model/stochastic_data.h"
#include "model/value_storage.h"

namespace tv {

namespace sp_detail {

// Cuts one definition out of the common data list. The starts count from 1, and a definition ends
// where the next one starts, or at the end of the list for the last. With starts 1 and 5 and 8
// numbers, definition 1 is offsets 0 to 3 and definition 2 is offsets 4 to 7. A number out of
// range gives an empty vector; otherwise the result is a copy, which does not depend on the
// workspace afterwards.
std::vector<double> definition_data(std::int32_t* ws, const TVKTYPE& env, std::int32_t definition) {
  const StochasticData& d = env.generator.stochastic;
  const std::int32_t* starts = int_list(ws, env, d.def_start);
  const double* data = double_list(ws, env, d.def_data);
  if (definition < 1 || definition > d.def_start.count || data == nullptr) return {};
  const std::int32_t from = starts[definition - 1] - 1;
  const std::int32_t to = definition < d.def_start.count ? starts[definition] - 1 : d.def_data.count;
  return std::vector<double>(data + from, data + to);
}

std::string definition_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t definition) {
  const NameTable& t = env.generator.stochastic.definitions;
  return definition >= 1 && definition <= t.count ? std::string(name_cell(ws, env, t.names_id, definition))
                                                  : std::string();
}

std::string instance_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t instance) {
  const NameTable& t = env.generator.stochastic.instances;
  return instance >= 1 && instance <= t.count ? std::string(name_cell(ws, env, t.names_id, instance)) : std::string();
}

// Returns 0 for an instance out of range, a number for which definition_data gives an empty
// vector.
std::int32_t instance_definition(std::int32_t* ws, const TVKTYPE& env, std::int32_t instance) {
  const StochasticData& d = env.generator.stochastic;
  return instance >= 1 && instance <= d.instance_def.count ? int_list(ws, env, d.instance_def)[instance - 1] : 0;
}

// The count of random variables one instance of the definition needs. Only an outcome table states
// it, in def[1]; every other kind counts as 1, and an empty definition as 0.
std::int32_t random_variables_of(const std::vector<double>& def) {
  if (def.empty()) return 0;
  const auto kind = static_cast<std::int32_t>(def[0]);
  return kind == dist_kind::OUTCOME_TABLE && def.size() > 1 ? static_cast<std::int32_t>(def[1]) : 1;
}

std::int32_t var_kind(std::int32_t* ws, const TVKTYPE& env, std::int32_t v) {
  return block_words(ws, env, env.compiler.tables.vars.int_id[VT_TYPE])[v - 1];
}

// Returns a reference into the table itself, so an assignment changes the stored stage. A random
// variable holds the one's complement of its stage: -1 for stage 0, -2 for stage 1.
std::int32_t& var_stage(std::int32_t* ws, const TVKTYPE& env, std::int32_t v) {
  return block_words(ws, env, env.compiler.tables.vars.stoc_id[VT_STAGE])[v - 1];
}

std::int32_t& row_stage(std::int32_t* ws, const TVKTYPE& env, std::int32_t r) {
  return block_words(ws, env, env.generator.tables.row_stoc_id[RT_STAGE])[r - 1];
}

}  // namespace sp_detail

using namespace sp_detail;

// Entry i lists the random variables of instance i, and entry 0 stays empty so that instance
// numbers index directly. The variables keep the order in which they were bound, which matters
// because the j-th one receives the j-th value of each outcome.
std::vector<std::vector<std::int32_t>> instance_randoms(std::int32_t* ws, const TVKTYPE& env) {
  const StochasticData& d = env.generator.stochastic;
  std::vector<std::vector<std::int32_t>> out(static_cast<std::size_t>(d.instances.count) + 1);
  const std::int32_t* pairs = int_list(ws, env, d.bindings);
  for (std::int32_t k = 0; k < d.bindings.count / 2; ++k) {
    const std::int32_t instance = pairs[2 * k];
    if (instance >= 1 && instance <= d.instances.count)
      out[static_cast<std::size_t>(instance)].push_back(pairs[2 * k + 1]);
  }
  return out;
}

// Outcome values of all tables are stored in one list in declaration order, with the table number
// beside each. One pass deals them out: tables 1, 2, 1 with values 0.5, 0.3, 10 give stream 1 as
// 0.5, 10 and stream 2 as 0.3. Entry 0 stays empty.
OutcomeStreams outcome_streams(std::int32_t* ws, const TVKTYPE& env) {
  const StochasticData& d = env.generator.stochastic;
  OutcomeStreams streams(static_cast<std::size_t>(d.definitions.count) + 1);
  const std::int32_t* table = int_list(ws, env, d.outcome_table);
  const double* value = double_list(ws, env, d.outcome_value);
  for (std::int32_t k = 0; k < d.outcome_table.count; ++k)
    if (table[k] >= 1 && table[k] <= d.definitions.count)
      streams[static_cast<std::size_t>(table[k])].push_back(value[k]);
  return streams;
}

// Brings both kinds of table to one form: n probabilities, and n times c values with the c values
// of an outcome side by side. Returns 0 or a check status; a parametric definition has no outcomes
// and is refused as a declaration error. After a failure `out` may be partly filled.
std::int32_t definition_outcomes(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t definition,
                                 const OutcomeStreams& streams, Outcomes& out) {
  out = Outcomes{};
  const std::vector<double> def = definition_data(ws, env, definition);
  if (def.empty()) return check_status::DECLARATION;
  const auto kind = static_cast<std::int32_t>(def[0]);
  if (kind == dist_kind::OUTCOME_TABLE) {
    out.c = static_cast<std::int32_t>(def[1]);
    out.n = static_cast<std::int32_t>(def[2]);
    const std::vector<double>& stream = streams[static_cast<std::size_t>(definition)];
    const auto width = static_cast<std::size_t>(out.c) + 1;
    // The stream must hold exactly n outcomes of c + 1 numbers: with n = 3 and c = 2 that is 9.
    // This check is what keeps the indexing below inside the stream.
    if (stream.size() != static_cast<std::size_t>(out.n) * width) {
      env.text.msg_text2.set(definition_name(ws, env, definition));
      return check_status::OUTCOME_COUNT;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(out.n); ++i) {
      out.probability.push_back(stream[i * width]);
      for (std::size_t j = 1; j < width; ++j) out.values.push_back(stream[i * width + j]);
    }
    return 0;
  }
  if (kind != dist_kind::ATTRIBUTE_TABLE || def.size() < 3) return check_status::DECLARATION;
  const auto outcomes = static_cast<std::int32_t>(def[1]), probabilities = static_cast<std::int32_t>(def[2]);
  // An element that is no constant of the model's data.
  auto constant = [&](std::int32_t a, std::int32_t v, double& x) {
    // The value of a variable is read only when its type marks it as data; for anything else the
    // attribute number is left for the message.
    if (v < 1 || var_kind(ws, env, v) < VAR_TYPE_DATA) {
      env.run_error.msg_int[1] = a;
      return false;
    }
    x = view.value(v);
    return true;
  };
  const std::int32_t set = view.attribute_set[static_cast<std::size_t>(outcomes)];
  const SetView& s = view.sets[static_cast<std::size_t>(set)];
  // The shape comes from the set of the outcome attribute. Over a one-dimensional set each member
  // is an outcome with a single value; over a dense two-dimensional set the first component counts
  // outcomes and the second random variables. A 4 by 2 set gives n = 4 and c = 2. Any other shape
  // is refused.
  if (s.dim == 1) {
    out.n = s.count;
    out.c = 1;
  } else if (s.dim == 2 && s.dense) {
    out.n = s.component_count[0];
    out.c = s.component_count[1];
  } else {
    return check_status::DECLARATION;
  }
  for (std::int32_t m = 1; m <= s.count; ++m) {
    double x = 0.0;
    if (!constant(outcomes, view.attribute_variable(outcomes, m), x)) return check_status::NOT_CONSTANT;
    out.values.push_back(x);
  }
  if (probabilities == 0) {
    // No probability attribute means equal shares, so 4 outcomes get 0.25 each. The test on n
    // avoids a division by zero for an empty set.
    out.probability.assign(static_cast<std::size_t>(out.n), out.n > 0 ? 1.0 / out.n : 0.0);
    return 0;
  }
  const std::int32_t pset = view.attribute_set[static_cast<std::size_t>(probabilities)];
  // There is one probability per outcome, not per value: a 4 by 2 outcome attribute needs a
  // probability set of 4 members.
  if (view.sets[static_cast<std::size_t>(pset)].count != out.n) return check_status::DECLARATION;
  for (std::int32_t m = 1; m <= out.n; ++m) {
    double x = 0.0;
    if (!constant(probabilities, view.attribute_variable(probabilities, m), x)) return check_status::NOT_CONSTANT;
    out.probability.push_back(x);
  }
  return 0;
}

namespace {

constexpr std::int32_t NO_STAGE = -1, STAGE_LIST_END = -2147483640;
constexpr int STATUS_NO_RECOURSE = 2376, STATUS_SAMPLES_TOO_SMALL = 2371, STATUS_SAMPLES_NOTE = 2381;

// Reports a library error code together with the name of the routine. It always returns false, so
// a step can report and give up in a single return statement.
bool failure(std::int32_t* ws, TVKTYPE& env, int rc, const char* routine) {
  env.run_error.msg_int[0] = rc;
  env.run_error.msg_int[1] = rc;
  env.text.msg_text1.set(routine);
  ERRMSH(ws, env, Msg::ApiError);
  return false;
}

// One hand-over of one model. Each step returns false to stop the run and depends on those before
// it, so the methods are meant to be called through run and in its order.
class Handover {
 public:
  Handover(std::int32_t* ws, TVKTYPE& env, const ModelView& view)
      : ws_(ws), env_(env), view_(view), gen_(env.generator), data_(env.generator.stochastic) {}
  bool run();

 private:
  // The order tables give the variable or row at a position, and the position tables give the
  // position of a variable or row. Both count from 1. Among the variables, the fixed ones come
  // first, then the solver's columns, then the random variables.
  const std::int32_t* var_order() const { return block_words(ws_, env_, gen_.var_order_id); }
  const std::int32_t* var_position() const { return block_words(ws_, env_, gen_.var_position_id); }
  const std::int32_t* row_order() const { return block_words(ws_, env_, gen_.tables.row_int_id[RT_ORDER]); }
  const std::int32_t* row_position() const { return block_words(ws_, env_, gen_.tables.row_int_id[RT_POSITION]); }
  // The 0-based index of a random variable among the stochastic parameters.
  std::int32_t parameter_of(std::int32_t v) const {
    // With 2 fixed variables and 5 columns, the random variable at position 8 is parameter 0. A
    // variable that stands before the random ones gives a negative index, which correlations
    // checks for.
    return var_position()[v - 1] - (gen_.tables.nfixed + solver_columns(env_) + 1);
  }
  // The solver library's 0-based constraint index of a row.
  std::int32_t solver_row(std::int32_t r) const {
    // The objective, when there is one, takes the first place after the fixed rows and is no
    // constraint, so it is subtracted. A dummy row is constraint 0 and moves the others up by one.
    // With 2 fixed rows, an objective and no dummy row, position 4 is constraint 0; with a dummy
    // row it is 1.
    return row_position()[r - 1] - gen_.tables.nfixed - 1 - (gen_.objective_row != 0 ? 1 : 0) + gen_.scalar.dummy_row;
  }
  bool order_chance_rows();
  void defaults();
  bool stages_to_library();
  bool stages_from_library();
  bool distributions();
  bool correlations();
  bool chance_constraints();
  bool sample_sizes();

  std::int32_t* ws_;
  TVKTYPE& env_;
  const ModelView& view_;
  GeneratorState& gen_;
  StochasticData& data_;
};

// The chance rows sorted by set (the order within a set kept), each with
// its constraint index in the solver library. A chance-constrained model
// without stages is a single-stage stochastic model.
bool Handover::order_chance_rows() {
  const std::int32_t sets = data_.chance_sets.count;
  if (sets < 1) return true;
  const std::int32_t rows = data_.chance_rows.count / 2;
  std::vector<std::int32_t> start(static_cast<std::size_t>(sets) + 2, 0);
  const std::int32_t* pairs = int_list(ws_, env_, data_.chance_rows);
  // A counting sort: the rows of set s are counted at s + 1, so that the running sums give the
  // place where each set begins. For rows in sets 2, 1, 2 the sums put set 1 at place 0 and set 2
  // at place 1.
  for (std::int32_t k = 0; k < rows; ++k) ++start[static_cast<std::size_t>(pairs[2 * k + 1]) + 1];
  for (std::int32_t s = 1; s <= sets + 1; ++s)
    start[static_cast<std::size_t>(s)] += start[static_cast<std::size_t>(s) - 1];
  std::vector<std::int32_t> sorted(2 * static_cast<std::size_t>(rows)), solver(static_cast<std::size_t>(rows));
  std::vector<std::int32_t> next(start.begin(), start.end());
  for (std::int32_t k = 0; k < rows; ++k) {
    const std::int32_t r = pairs[2 * k], set = pairs[2 * k + 1];
    // Taking the next free place of the set while reading the rows in their old order is what
    // keeps the order within a set.
    const auto at = static_cast<std::size_t>(next[static_cast<std::size_t>(set)]++);
    sorted[2 * at] = r;
    sorted[2 * at + 1] = set;
    solver[at] = solver_row(r);
  }
  std::int32_t* list = int_list(ws_, env_, data_.chance_rows);
  // The sorted pairs replace the old ones in place, as their number is the same.
  // chance_constraints relies on the rows of a set standing together.
  std::copy(sorted.begin(), sorted.end(), list);
  // Starting from an empty list keeps a repeated hand-over from appending to old indices. Room for
  // all rows is requested before the first one is pushed.
  data_.chance_solver_rows.count = 0;
  if (!grow_gen_list(ws_, env_, data_.chance_solver_rows, BT_INT, rows)) {
    ERRMSH(ws_, env_, Msg::GeneratorOutOfMemory);
    return false;
  }
  for (std::int32_t x : solver) push_int(ws_, env_, data_.chance_solver_rows, x);
  // A negative last stage means the model has no stages yet.
  if (env_.compiler.tables.stochastic < 0) {
    std::int32_t st = 0;
    GROW_SP_STAGES(ws_, env_, 0, st);
    if (st != 0) {
      ERRMSH(ws_, env_, Msg::GeneratorOutOfMemory);
      return false;
    }
  }
  return true;
}

// Fixed and data variables stand in stage 0, and so do the rows that fixed
// variables.
void Handover::defaults() {
  const std::int32_t f = gen_.tables.nfixed, n = env_.compiler.tables.vars.count;
  const std::int32_t* order = var_order();
  std::int32_t* second = block_words(ws_, env_, env_.compiler.tables.vars.stoc_id[VT_STAGE2]);
  auto stage0 = [&](std::int32_t v) {
    var_stage(ws_, env_, v) = 0;
    second[v - 1] = 1;
  };
  for (std::int32_t p = 1; p <= f; ++p) stage0(order[p - 1]);
  // The data variables stand behind the fixed and explicit ones: with 2 fixed, 10 explicit and 15
  // in all, positions 13 to 15 are set here and positions 3 to 12 keep their stages.
  for (std::int32_t p = f + gen_.explicit_vars + 1; p <= n; ++p) stage0(order[p - 1]);
  std::int32_t* set = block_words(ws_, env_, gen_.tables.row_stoc_id[RT_STAGE_SET]);
  std::int32_t* third = block_words(ws_, env_, gen_.tables.row_stoc_id[RT_STAGE3]);
  const std::int32_t* rows = row_order();
  for (std::int32_t p = 1; p <= f; ++p) {
    const std::int32_t r = rows[p - 1];
    row_stage(ws_, env_, r) = 0;
    set[r - 1] = 1;
    third[r - 1] = 0;
  }
}

// The stages, the names and the stochastic parameters.
bool Handover::stages_to_library() {
  const HandleCell& model = env_.run.px_model;
  const std::int32_t last = env_.compiler.tables.stochastic;
  const std::int32_t f = gen_.tables.nfixed, columns = solver_columns(env_);
  // Stages count from 0, so a last stage of 2 means 3 stages.
  if (int rc = PXSETNUMSTAGES_F(model, last + 1); rc != 0) return failure(ws_, env_, rc, "PXsetNumStages");
  std::vector<std::int32_t> stages;
  const std::int32_t* order = var_order();
  for (std::int32_t p = f + 1; p <= f + columns; ++p) {
    const std::int32_t s = var_stage(ws_, env_, order[p - 1]);
    // A stage that is unset or negative is passed as -1, and the stage the library settles on is
    // read back in stages_from_library.
    stages.push_back(s >= 0 && s < UNSET_MARK ? s : NO_STAGE);
  }
  // The dummy row brings a column of its own, which stands behind all the others, whereas among
  // the constraints the dummy comes first. Both belong to stage 0.
  if (gen_.scalar.dummy_row != 0) stages.push_back(0);
  // One entry per column, and the end mark for a reader that looks for it.
  stages.push_back(STAGE_LIST_END);
  if (int rc = PXLOADVARIABLESTAGES_F(model, stages.data()); rc != 0)
    return failure(ws_, env_, rc, "PXloadVariableStages");
  stages.clear();
  if (gen_.scalar.dummy_row != 0) stages.push_back(0);
  const std::int32_t* rows = row_order();
  for (std::int32_t p = f + 1; p <= gen_.tables.numcon; ++p) {
    const std::int32_t r = rows[p - 1];
    if (r == gen_.objective_row) continue;
    const std::int32_t s = row_stage(ws_, env_, r);
    stages.push_back(s >= 0 && s < UNSET_MARK ? s : NO_STAGE);
  }
  if (int rc = PXLOADCONSTRAINTSTAGES_F(model, stages.data()); rc != 0)
    return failure(ws_, env_, rc, "PXloadConstraintStages");
  std::int32_t st = 0;
  LOADNAMES(ws_, env_, 0, st);
  // Status 1 is a lack of memory; with status 2 the library's code is already in msg_int[0].
  if (st == 1) {
    ERRMSH(ws_, env_, Msg::GeneratorOutOfMemory);
    return false;
  }
  if (st == 2) return failure(ws_, env_, env_.run_error.msg_int[0], "PXloadNames");
  // The random variables: their stage codes (minus the stage, minus one:
  // the one's complement they hold) and current values, with their count.
  const std::int32_t randoms = data_.random_count;
  std::vector<std::int32_t> codes;
  std::vector<double> values;
  const double* value = reinterpret_cast<const double*>(
      block_words(ws_, env_, env_.compiler.tables.vars.real_id[VT_VALUE]));
  for (std::int32_t p = f + columns + 1; p <= f + columns + randoms; ++p) {
    const std::int32_t v = order[p - 1];
    codes.push_back(var_stage(ws_, env_, v));
    // A random variable without a current value is passed as 0.
    values.push_back(value[v - 1] == VAR_VALUE_UNSET ? 0.0 : value[v - 1]);
  }
  // The extra entry keeps both arrays from being empty when there are no random variables; the
  // count passed to the library leaves it out.
  codes.push_back(0);
  values.push_back(0.0);
  const int rc = PXLOADSTOCPARDATA_F(model, randoms, codes.data(), values.data());
  if (rc == STATUS_NO_RECOURSE) {
    env_.run_error.msg_int[1] = -1;
    ERRMSH(ws_, env_, Msg::StageWithoutRecourse);
    return false;
  }
  if (rc != 0) return failure(ws_, env_, rc, "PXloadStocParData");
  return true;
}

// The stages the library settled, for every column and constraint; every
// stage after the first must hold a constraint.
bool Handover::stages_from_library() {
  const HandleCell& model = env_.run.px_model;
  const std::int32_t f = gen_.tables.nfixed, columns = solver_columns(env_);
  const std::int32_t last = env_.compiler.tables.stochastic;
  std::int32_t* second = block_words(ws_, env_, env_.compiler.tables.vars.stoc_id[VT_STAGE2]);
  const std::int32_t n = env_.compiler.tables.vars.count;
  // This must run before the library's stages are written below, since they overwrite the unset
  // marks and with them the record of which variables had no stage of their own.
  for (std::int32_t v = 1; v <= n; ++v) {
    const std::int32_t s = var_stage(ws_, env_, v);
    second[v - 1] = s == UNSET_MARK ? 1 : 0;
  }
  std::vector<std::int32_t> stages(static_cast<std::size_t>(columns + gen_.scalar.dummy_row) + 1, 0);
  if (int rc = PXGETVARIABLESTAGES_F(model, stages.data()); rc != 0)
    return failure(ws_, env_, rc, "PXgetVariableStages");
  const std::int32_t* order = var_order();
  // Only the real columns are copied back; the entry of the dummy column behind them is not used.
  for (std::int32_t k = 0; k < columns; ++k) var_stage(ws_, env_, order[f + k]) = stages[static_cast<std::size_t>(k)];
  const std::int32_t constraints = gen_.explicit_rows - (gen_.objective_row != 0 ? 1 : 0) + gen_.scalar.dummy_row;
  stages.assign(static_cast<std::size_t>(constraints) + 1, 0);
  if (int rc = PXGETCONSTRAINTSTAGES_F(model, stages.data()); rc != 0)
    return failure(ws_, env_, rc, "PXgetConstraintStages");
  std::vector<std::int32_t> held(static_cast<std::size_t>(std::max(last, 0)) + 1, 0);
  const std::int32_t* rows = row_order();
  // Reading starts behind the dummy row's entry, if there is one, and moves on only for real
  // constraints, because the library's list has no entry for the objective. The objective is put
  // in the last stage instead.
  std::size_t next = static_cast<std::size_t>(gen_.scalar.dummy_row);
  for (std::int32_t p = f + 1; p <= gen_.tables.numcon; ++p) {
    const std::int32_t r = rows[p - 1];
    if (r == gen_.objective_row) {
      row_stage(ws_, env_, r) = last;
      continue;
    }
    const std::int32_t s = stages[next++];
    row_stage(ws_, env_, r) = s;
    if (s >= 0 && s <= last) held[static_cast<std::size_t>(s)] = 1;
  }
  // The listing comes before the check, so the settled stages can be seen even when the check
  // fails.
  if (env_.trace_level >= 1) SP_DATA_DUMP(ws_, env_);
  // Stage 0 is exempt. With a last stage of 2 and constraints in stages 0 and 2 only, the run
  // stops and the message names stage 1.
  for (std::int32_t s = 1; s <= last; ++s)
    if (held[static_cast<std::size_t>(s)] == 0) {
      env_.run_error.msg_int[1] = s;
      ERRMSH(ws_, env_, Msg::StageWithoutConstraints);
      return false;
    }
  return true;
}

// One library call per instance: a block of outcomes, or a parametric
// distribution of one random variable.
bool Handover::distributions() {
  const HandleCell& model = env_.run.px_model;
  const std::vector<std::vector<std::int32_t>> randoms = instance_randoms(ws_, env_);
  const OutcomeStreams streams = outcome_streams(ws_, env_);
  for (std::int32_t i = 1; i <= data_.instances.count; ++i) {
    const std::vector<std::int32_t>& rv = randoms[static_cast<std::size_t>(i)];
    // An instance to which no random variable is bound has nothing to pass on.
    if (rv.empty()) continue;
    const std::int32_t definition = instance_definition(ws_, env_, i);
    const std::vector<double> def = definition_data(ws_, env_, definition);
    const auto kind = static_cast<std::int32_t>(def[0]);
    const std::int32_t code = var_stage(ws_, env_, rv[0]);  // -stage - 1 of the first parameter
    if (kind == dist_kind::OUTCOME_TABLE || kind == dist_kind::ATTRIBUTE_TABLE) {
      Outcomes o;
      if (const std::int32_t st = definition_outcomes(ws_, env_, view_, definition, streams, o); st != 0) {
        report_check(ws_, env_, st);
        return false;
      }
      // Each outcome must carry one value per bound variable. Otherwise the values and the
      // parameter indices built below would no longer match entry for entry.
      if (o.c != static_cast<std::int32_t>(rv.size())) {
        env_.text.msg_text2.set(instance_name(ws_, env_, i));
        ERRMSH(ws_, env_, Msg::RandomVariableCountWrong);
        return false;
      }
      std::vector<std::int32_t> start, params;
      // One start per outcome plus the total at the end: n = 3 and c = 2 give 0, 2, 4, 6. The
      // parameter indices are repeated for each outcome, so parameters 4 and 5 become 4, 5, 4, 5,
      // 4, 5 beside the six values.
      for (std::int32_t k = 0; k <= o.n; ++k) start.push_back(k * o.c);
      for (std::int32_t k = 0; k < o.n; ++k)
        for (std::int32_t v : rv) params.push_back(parameter_of(v));
      const std::int32_t mode = 0;
      if (int rc = PXADDDISCRETEBLOCKS_F(model, code, o.n, o.probability.data(), start.data(), params.data(),
                                         o.values.data(), mode);
          rc != 0)
        return failure(ws_, env_, rc, "PXaddDiscreteBlocks");
      continue;
    }
    const DistributionKind* k = distribution_kind(kind);
    if (k == nullptr) internal_stop("UNKNOWN DISTRIBUTION");
    // The first number of a definition is its kind, so the parameters begin at the second.
    std::vector<double> params(def.begin() + 1, def.end());
    const auto count = static_cast<std::int32_t>(params.size());
    const std::int32_t index = parameter_of(rv[0]), no_kind = 0, mode = 0;
    if (int rc = PXADDPARAMDISTINDEP_F(model, k->library_code, count, index, code, no_kind, params.data(), mode); rc != 0)
      return failure(ws_, env_, rc, "PXaddContinuousIndep");
  }
  return true;
}

bool Handover::correlations() {
  const std::int32_t pairs = data_.correlation_coef.count;
  if (pairs <= 0) return true;
  std::vector<std::int32_t> first, second;
  std::vector<double> rho(double_list(ws_, env_, data_.correlation_coef),
                          double_list(ws_, env_, data_.correlation_coef) + pairs);
  // Marks the parameters that occur in a pair, so that each is counted once however many pairs
  // name it: the pairs 0-1 and 1-2 name 3 parameters, not 4.
  std::vector<char> used(static_cast<std::size_t>(data_.random_count), 0);
  const std::int32_t* vars = int_list(ws_, env_, data_.correlation_vars);
  for (std::int32_t k = 0; k < pairs; ++k) {
    const std::int32_t a = parameter_of(vars[2 * k]), b = parameter_of(vars[2 * k + 1]);
    // Refuses a variable that is not among the random ones, and does so before its index is used
    // to mark an entry.
    if (a < 0 || b < 0 || a >= data_.random_count || b >= data_.random_count) {
      ERRMSH(ws_, env_, Msg::CorrelationMatrixInvalid);
      return false;
    }
    first.push_back(a);
    second.push_back(b);
    used[static_cast<std::size_t>(a)] = used[static_cast<std::size_t>(b)] = 1;
  }
  const auto named = static_cast<std::int32_t>(std::count(used.begin(), used.end(), 1));
  if (PXLOADCORRELATIONMATRIX_F(env_.run.px_model, named, data_.correlation_type, pairs, first.data(), second.data(),
                                rho.data()) != 0) {
    ERRMSH(ws_, env_, Msg::CorrelationMatrixInvalid);
    return false;
  }
  return true;
}

// Walks the rows once, taking for each set the run of rows that carry its number. This needs the
// order made by order_chance_rows: with rows in sets 1, 1, 2, set 1 takes places 0 and 1 and set 2
// takes place 2. A set without rows is still passed on, with a count of 0.
bool Handover::chance_constraints() {
  const std::int32_t sets = data_.chance_sets.count;
  const std::int32_t* pairs = int_list(ws_, env_, data_.chance_rows);
  const std::int32_t* rows = int_list(ws_, env_, data_.chance_solver_rows);
  std::int32_t at = 0;
  for (std::int32_t s = 1; s <= sets; ++s) {
    std::int32_t n = 0;
    while (at + n < data_.chance_solver_rows.count && pairs[2 * (at + n) + 1] == s) ++n;
    std::vector<std::int32_t> slice(rows + at, rows + at + n);
    // The library's senses: 'G' the rows hold with at least the
    // probability, 'L' at most.
    const std::int32_t sense = int_list(ws_, env_, data_.chance_sense)[s - 1] > 0 ? 'G' : 'L';
    const double p = double_list(ws_, env_, data_.chance_values)[2 * (s - 1)];
    const double weight = double_list(ws_, env_, data_.chance_values)[2 * (s - 1) + 1];
    if (int rc = PXADDCHANCECONSTRAINT_F(env_.run.px_model, sense, n, slice.data(), p, weight); rc != 0)
      return failure(ws_, env_, rc, "PXaddChanceConstraint");
    at += n;
    // Both pointers into the workspace are fetched anew after the library call, before the next
    // set reads through them.
    pairs = int_list(ws_, env_, data_.chance_rows);
    rows = int_list(ws_, env_, data_.chance_solver_rows);
  }
  return true;
}

bool Handover::sample_sizes() {
  const std::int32_t last = env_.compiler.tables.stochastic;
  std::vector<std::int32_t> sizes;
  const std::int32_t* given = int_list(ws_, env_, data_.sample_sizes);
  for (std::int32_t s = 0; s <= last; ++s) {
    // The list of given sizes may be shorter than the stages, and an entry below 1 counts as not
    // given; both take the default parameter. With a last stage of 2 and sizes 0, 8 given, stage 1
    // gets 8 and the stages 0 and 2 get the default.
    const std::int32_t g = s < data_.sample_sizes.count ? given[s] : 0;
    sizes.push_back(g >= 1 ? g : icell(env_, prm::SPSMSZ));
  }
  sizes.push_back(0);
  const int rc = PXLOADSAMPLESIZES_F(env_.run.px_model, sizes.data());
  // The note status counts as success, and no message is raised for it here.
  if (rc == 0 || rc == STATUS_SAMPLES_NOTE) return true;
  if (rc == STATUS_SAMPLES_TOO_SMALL) {
    ERRMSH(ws_, env_, Msg::SampleSizesTooSmall);
    return false;
  }
  return failure(ws_, env_, rc, "PXloadSampleSizes");
}

bool Handover::run() {
  // Comes before the test for stages, because it can turn a model with chance constraints but no
  // stages into a stochastic one.
  if (!order_chance_rows()) return false;
  // A reference, so lowering the last stage further down changes the model's own entry, which the
  // later steps read again.
  std::int32_t& last = env_.compiler.tables.stochastic;
  if (last < 0) return true;
  defaults();
  if (env_.trace_level >= 1) SP_DATA_DUMP(ws_, env_);
  // A two-stage model with chance constraints is a single-stage one: its
  // random variables and their sample size move to stage 0.
  if (last == 1 && data_.chance_sets.count >= 1) {
    GenList& sizes = data_.sample_sizes;
    // The size given for stage 1 replaces that of stage 0. With fewer than two entries no size was
    // given for stage 1, and the list stays as it is.
    if (sizes.count >= 2) int_list(ws_, env_, sizes)[0] = int_list(ws_, env_, sizes)[1];
    const std::int32_t n = env_.compiler.tables.vars.count;
    for (std::int32_t v = 1; v <= n; ++v) {
      std::int32_t& s = var_stage(ws_, env_, v);
      // Adding one to the complement lowers the stage by one: -2, stage 1, becomes -1, stage 0.
      // Variables with a stage of 0 or more are not touched.
      if (s < 0) ++s;
    }
    last = 0;
    if (gen_.model_class == 1 || gen_.model_class == 4 || gen_.model_class == 7) gen_.model_class += 2;
  }
  // The structure check is optional, switched by a parameter, and comes before the first call that
  // loads anything into the library.
  if (icell(env_, prm::SPERRC) >= 1 && SP_STRUCTURE_CHECK(ws_, env_, view_) != 0) return false;
  // Evaluation stops at the first step that returns false, so the later ones never run on a model
  // that is only partly loaded.
  if (!stages_to_library() || !stages_from_library() || !distributions() || !correlations() || !chance_constraints() ||
      !sample_sizes())
    return false;
  data_.handed_over = 1;
  return true;
}

}  // namespace

bool STOCHASTIC_HANDOVER(std::int32_t* ws, TVKTYPE& env, const ModelView& view) {
  return Handover(ws, env, view).run();
}

}  // namespace tv
