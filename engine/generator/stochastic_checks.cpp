// SP_STRUCTURE_CHECK: is the stochastic data of a generated model a
// consistent stochastic program? The first inconsistency is reported with
// its numbered message and status; generation stops on any.
#include <cmath>
#include <string>
#include <vector>

#include "generator/stochastic_declarations.h"
#include "generator/stochastic_handover.h"
#include "generator/stochastic_internal.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "model/model_tables.h"
#include "kernel/params.h"
#include "model/stochastic_data.h"

namespace tv {

using namespace sp_detail;

// Looks the status up in a fixed table and issues its message; a status without an entry comes out
// as UnexpectedError. The inserts (msg_int, msg_real, msg_text1, msg_text2) are not touched here,
// so whoever found the inconsistency must have set them before the call.
void report_check(std::int32_t* ws, TVKTYPE& env, std::int32_t status) {
  static constexpr struct {
    std::int32_t status;
    Msg message;
  } MESSAGES[] = {
      {check_status::EMPTY_TABLE, Msg::OutcomeTableEmpty},
      {check_status::PROBABILITIES, Msg::ProbabilitiesNotOne},
      {check_status::STAGE_NO_RANDOM, Msg::StageWithoutRandoms},
      {check_status::RANDOM_COUNT, Msg::RandomVariableCountWrong},
      {check_status::TWO_STAGES, Msg::StochasticNeedsTwoStages},
      {check_status::CORRELATED_NON_RANDOM, Msg::CorrelatedNonRandom},
      {check_status::UNBOUND_RANDOM, Msg::RandomVariableUnassigned},
      {check_status::ATTRIBUTE_STAGES, Msg::RandomAttributeStagesDiffer},
      {check_status::NOT_CONSTANT, Msg::ProbabilityNotConstant},
      {check_status::NO_RECOURSE, Msg::StageWithoutRecourse},
      {check_status::CHANCE_STAGES, Msg::ChanceNeedsOneStage},
      {check_status::CHANCE_EMPTY, Msg::ChanceSetEmpty},
      {check_status::CHANCE_NO_RANDOM, Msg::ChanceRowWithoutRandoms},
      {check_status::CHANCE_OBJECTIVE, Msg::ObjectiveInChanceSet},
      {check_status::ASSUME_LINEAR, Msg::AssumeLinearOnStochastic},
      {check_status::RANDOM_OUTSIDE_CHANCE, Msg::RandomsOutsideChanceRow},
      {check_status::TWO_CHANCE_SETS, Msg::RowInTwoChanceSets},
      {check_status::OUTCOME_COUNT, Msg::OutcomeCountWrong},
      {check_status::DECLARATION, Msg::DistributionDeclarationInvalid},
  };
  for (const auto& m : MESSAGES)
    if (m.status == status) {
      ERRMSH(ws, env, m.message);
      return;
    }
  ERRMSH(ws, env, Msg::UnexpectedError);
}

namespace {

// Rounding slack for a probability sum. Three outcomes of 0.3333 add up to 0.9999 and are refused,
// three of 0.333333 add up to 0.999999 and pass.
constexpr double SUM_LOW = 0.99999, SUM_HIGH = 1.00001;

// Each check returns 0 or a check_status whose message is already out, so a caller only hands a
// nonzero status on. The object keeps references to the environment and the view and must not
// outlive them.
class Checks {
 public:
  Checks(std::int32_t* ws, TVKTYPE& env, const ModelView& view)
      : ws_(ws), env_(env), view_(view), data_(env.generator.stochastic), last_(env.compiler.tables.stochastic) {}

  std::int32_t run();

 private:
  std::int32_t fail(std::int32_t status) {
    report_check(ws_, env_, status);
    return status;
  }
  std::int32_t chance_sets();
  std::int32_t tables();
  std::int32_t stage_coverage();
  std::int32_t bindings();
  std::int32_t attribute_stages();

  std::int32_t* ws_;
  TVKTYPE& env_;
  const ModelView& view_;
  const StochasticData& data_;
  // Highest stage of the model. Negative means there is no stage structure to check; 0 is a
  // single-stage model, which is accepted only together with chance-constrained sets.
  const std::int32_t last_;
};

// The stage test comes first, so beyond it a model with chance sets has last_ == 0. Without chance
// sets, a negative last_ ends the checks with 0 and last_ == 0 is refused.
std::int32_t Checks::run() {
  const std::int32_t sets = data_.chance_sets.count;
  if (sets >= 1 && last_ != 0) return fail(check_status::CHANCE_STAGES);
  if (icell(env_, prm::LINEAR) > 0) return fail(check_status::ASSUME_LINEAR);
  if (sets >= 1)
    if (const std::int32_t st = chance_sets(); st != 0) return st;
  if (last_ < 0) return 0;
  if (last_ == 0 && sets == 0) return fail(check_status::TWO_STAGES);
  // The first failure stops the sequence, so the later checks work on tables whose outcomes have
  // already been accepted.
  for (auto check : {&Checks::tables, &Checks::stage_coverage, &Checks::bindings, &Checks::attribute_stages})
    if (const std::int32_t st = (this->*check)(); st != 0) return st;
  return 0;
}

// Every set holds rows, none of them the objective, none in two sets; its
// rows hold random variables and the rows outside every set none.
std::int32_t Checks::chance_sets() {
  // chance_rows is a flat list of pairs, row then set. Rows 4 and 7 in set 1 are stored as 4, 1,
  // 7, 1: the count of 4 gives two pairs, and the set of pair k is list[2 * k + 1].
  const std::int32_t sets = data_.chance_sets.count, rows = env_.generator.tables.numcon;
  const std::int32_t pairs = data_.chance_rows.count / 2;
  std::vector<std::int32_t> members(static_cast<std::size_t>(sets) + 1, 0);
  const std::int32_t* list = int_list(ws_, env_, data_.chance_rows);
  for (std::int32_t k = 0; k < pairs; ++k) ++members[static_cast<std::size_t>(list[2 * k + 1])];
  for (std::int32_t s = 1; s <= sets; ++s)
    if (members[static_cast<std::size_t>(s)] == 0) {
      env_.run_error.msg_int[1] = s;
      return fail(check_status::CHANCE_EMPTY);
    }
  // outside[r] stays 1 until a set claims row r. Finding it already 0 means a second claim, which
  // also stops a row listed twice in one set.
  std::vector<char> outside(static_cast<std::size_t>(rows) + 1, 1);
  for (std::int32_t s = 1; s <= sets; ++s)
    for (std::int32_t k = 0; k < pairs; ++k) {
      if (list[2 * k + 1] != s) continue;
      const std::int32_t r = list[2 * k];
      if (outside[static_cast<std::size_t>(r)] == 0) {
        env_.run_error.msg_int[1] = r;
        return fail(check_status::TWO_CHANCE_SETS);
      }
      if (r == env_.generator.objective_row) return fail(check_status::CHANCE_OBJECTIVE);
      outside[static_cast<std::size_t>(r)] = 0;
    }
  const std::int32_t* random = block_words(ws_, env_, env_.generator.tables.row_int_id[RT_RANDOM]);
  const std::int32_t* order = block_words(ws_, env_, env_.generator.tables.row_int_id[RT_ORDER]);
  // The rows the scalarizer saw, in their order.
  for (std::int32_t p = env_.generator.tables.nfixed + 1; p <= rows; ++p) {
    // order maps a position to a row number, both counted from 1, hence the subtractions here and
    // below. Rows at positions up to nfixed are not tested for random variables, inside or outside
    // a set.
    const std::int32_t r = order[p - 1];
    const bool has_random = random[r - 1] != 0;
    if (outside[static_cast<std::size_t>(r)] == 0 && !has_random) {
      env_.run_error.msg_int[1] = r;
      return fail(check_status::CHANCE_NO_RANDOM);
    }
    if (outside[static_cast<std::size_t>(r)] != 0 && has_random) {
      env_.run_error.msg_int[1] = r;
      return fail(check_status::RANDOM_OUTSIDE_CHANCE);
    }
  }
  return 0;
}

// Outcome tables with outcomes, as many as their shape says, whose
// probabilities (or probability attribute) sum to 1; the elements of a
// table's attributes are data.
std::int32_t Checks::tables() {
  // Works in passes over all definitions, so the type of a fault decides before its position which
  // one is reported: empty tables first, then wrong outcome counts and declarations, then
  // probability sums, and last any other status from definition_outcomes.
  const std::int32_t n = data_.definitions.count;
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::vector<double> def = definition_data(ws_, env_, k);
    if (static_cast<std::int32_t>(def[0]) == dist_kind::OUTCOME_TABLE && def[2] < 1.0) {
      env_.text.msg_text1.set(definition_name(ws_, env_, k));
      return fail(check_status::EMPTY_TABLE);
    }
  }
  const OutcomeStreams streams = outcome_streams(ws_, env_);
  std::vector<Outcomes> outcomes(static_cast<std::size_t>(n) + 1);
  std::vector<std::int32_t> statuses(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t k = 1; k <= n; ++k) {
    const auto kind = static_cast<std::int32_t>(definition_data(ws_, env_, k)[0]);
    if (kind != dist_kind::OUTCOME_TABLE && kind != dist_kind::ATTRIBUTE_TABLE) continue;
    statuses[static_cast<std::size_t>(k)] = definition_outcomes(ws_, env_, view_, k, streams,
                                                                outcomes[static_cast<std::size_t>(k)]);
    const std::int32_t st = statuses[static_cast<std::size_t>(k)];
    if (st == check_status::OUTCOME_COUNT || st == check_status::DECLARATION) return fail(st);
  }
  for (std::int32_t k = 1; k <= n; ++k) {
    if (statuses[static_cast<std::size_t>(k)] != 0) continue;
    const Outcomes& o = outcomes[static_cast<std::size_t>(k)];
    // Parametric definitions were skipped in the pass above and still have status 0; their empty
    // probability list passes them over here.
    if (o.probability.empty()) continue;
    double sum = 0.0;
    for (double p : o.probability) sum += p;
    // The negated range test also refuses a sum that is not a number.
    if (!(sum >= SUM_LOW && sum <= SUM_HIGH)) {
      std::string name = definition_name(ws_, env_, k);
      // A generated name such as @SPDISTTABLE_2 appears in the message with a blank in place of
      // its @.
      if (!name.empty() && name[0] == '@') name[0] = ' ';
      env_.text.msg_text1.set(name);
      env_.run_error.msg_real[0] = sum;
      return fail(check_status::PROBABILITIES);
    }
  }
  for (std::int32_t k = 1; k <= n; ++k) {
    // Later calls in the second pass may have overwritten the insert, so the first faulty
    // definition is evaluated once more before its status is reported.
    if (statuses[static_cast<std::size_t>(k)] == 0) continue;
    // (definition_outcomes set the attribute as the insert)
    definition_outcomes(ws_, env_, view_, k, streams, outcomes[static_cast<std::size_t>(k)]);
    return fail(statuses[static_cast<std::size_t>(k)]);
  }
  return 0;
}

// Every stage after the first holds a random variable, every stage but the
// first and the last a variable that is not random (stage 0 both for a
// single-stage model). Only the stages the model gave count.
std::int32_t Checks::stage_coverage() {
  const std::int32_t n = env_.compiler.tables.vars.count;
  std::vector<char> random(static_cast<std::size_t>(last_) + 1, 0), recourse(static_cast<std::size_t>(last_) + 1, 0);
  for (std::int32_t v = 1; v <= n; ++v) {
    // A random variable comes back as the one's complement of its stage: -3 is random in stage 2,
    // since ~-3 is 2, while a plain 2 is a variable of stage 2 that is not random. A variable
    // without a stage covers nothing.
    const std::int32_t s = var_stage(ws_, env_, v);
    if (s >= UNSET_MARK) continue;
    const std::int32_t stage = s < 0 ? ~s : s;
    if (stage > last_) continue;
    (s < 0 ? random : recourse)[static_cast<std::size_t>(stage)] = 1;
  }
  // With last_ == 2, random variables are needed in stages 1 and 2 and others in stage 1. With
  // last_ == 1 the second loop would run from 1 to 0 and asks for nothing; with last_ == 0 both
  // loops look at stage 0.
  const std::int32_t first = last_ == 0 ? 0 : 1;
  for (std::int32_t s = first; s <= last_; ++s)
    if (random[static_cast<std::size_t>(s)] == 0) {
      env_.run_error.msg_int[1] = s;
      return fail(check_status::STAGE_NO_RANDOM);
    }
  for (std::int32_t s = first; s <= std::max(last_ - 1, 0); ++s)
    if (recourse[static_cast<std::size_t>(s)] == 0) {
      env_.run_error.msg_int[1] = s;
      return fail(check_status::NO_RECOURSE);
    }
  return 0;
}

// Each instance has the random variables its distribution takes; only
// random variables are correlated; every random variable has a distribution.
std::int32_t Checks::bindings() {
  const std::vector<std::vector<std::int32_t>> randoms = instance_randoms(ws_, env_);
  for (std::int32_t i = 1; i <= data_.instances.count; ++i) {
    const std::int32_t definition = instance_definition(ws_, env_, i);
    const std::vector<double> def = definition_data(ws_, env_, definition);
    std::int32_t wanted = random_variables_of(def);
    // For an attribute table the number of random variables comes from reading its outcomes (o.c).
    // If that reading fails, the count taken from the definition's data stands.
    if (static_cast<std::int32_t>(def[0]) == dist_kind::ATTRIBUTE_TABLE) {
      Outcomes o;
      if (definition_outcomes(ws_, env_, view_, definition, {}, o) == 0) wanted = o.c;
    }
    const auto given = static_cast<std::int32_t>(randoms[static_cast<std::size_t>(i)].size());
    if (given != wanted) {
      env_.text.msg_text2.set(instance_name(ws_, env_, i));
      env_.run_error.msg_int[1] = wanted;
      env_.run_error.msg_int[2] = given;
      return fail(check_status::RANDOM_COUNT);
    }
  }
  const std::int32_t* vars = int_list(ws_, env_, data_.correlation_vars);
  // The list holds two variables per correlation, but each is tested by itself, so the pairing
  // plays no part here.
  for (std::int32_t k = 0; k < data_.correlation_vars.count; ++k)
    if (var_stage(ws_, env_, vars[k]) >= 0) {
      env_.run_error.msg_int[1] = vars[k];
      return fail(check_status::CORRELATED_NON_RANDOM);
    }
  const std::int32_t n = env_.compiler.tables.vars.count;
  // Entry v - 1 holds the number of the instance variable v was bound to, 0 when it was bound to
  // none.
  const std::int32_t* bound = block_words(ws_, env_, env_.compiler.tables.vars.stoc_id[VT_STAGE3]);
  for (std::int32_t v = 1; v <= n; ++v)
    if (var_stage(ws_, env_, v) < 0 && bound[v - 1] == 0) {
      env_.run_error.msg_int[1] = v;
      return fail(check_status::UNBOUND_RANDOM);
    }
  return 0;
}

// The random elements of one attribute lie in one stage.
std::int32_t Checks::attribute_stages() {
  // The first random element fixes seen, and each later random one must carry the same encoded
  // stage. Random stages are negative, so 0 can stand for none seen yet. Elements that are not
  // random are passed over, and the insert is the attribute's number, not the variable's.
  for (std::size_t a = 1; a < view_.attribute_set.size(); ++a) {
    const std::int32_t set = view_.attribute_set[a];
    if (set < 1) continue;
    const std::int32_t members = view_.sets[static_cast<std::size_t>(set)].count;
    std::int32_t seen = 0;
    for (std::int32_t m = 1; m <= members; ++m) {
      const std::int32_t v = view_.attribute_variable(static_cast<std::int32_t>(a), m);
      if (v < 1) break;
      const std::int32_t s = var_stage(ws_, env_, v);
      if (s >= 0) continue;
      if (seen == 0) seen = s;
      if (s != seen) {
        env_.run_error.msg_int[1] = static_cast<std::int32_t>(a);
        return fail(check_status::ATTRIBUTE_STAGES);
      }
    }
  }
  return 0;
}

}  // namespace

// Returns 0 for a consistent model, otherwise the check_status.
std::int32_t SP_STRUCTURE_CHECK(std::int32_t* ws, TVKTYPE& env, const ModelView& view) {
  return Checks(ws, env, view).run();
}

}  // namespace tv
