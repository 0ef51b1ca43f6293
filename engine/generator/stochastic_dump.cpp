// The trace listings of the stochastic data: STAGE_TABLE (the stage of every
// variable and constraint) and SP_DATA_DUMP (everything the data hold).
#include <string>
#include <vector>

#include "generator/stochastic_declarations.h"
#include "generator/stochastic_handover.h"
#include "generator/stochastic_internal.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "model/model_tables.h"
#include "model/object_names.h"
#include "model/stochastic_data.h"

namespace tv {

using namespace sp_detail;

namespace {

const char* const RULE =
    "   ---------------------------------------"
    "-------------------------";

// A name in a field of the width, blank padded.
std::string field(std::string s, std::size_t width) {
  // A longer name is never cut; it keeps its full length and pushes what follows on the line to
  // the right.
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

// An integer right-aligned in w columns; a wider value is written whole.
std::string column(std::int64_t v, int w) {
  std::string s = std::to_string(v);
  return s.size() < static_cast<std::size_t>(w) ? std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s : s;
}

// The leading blank is the separator, so callers can append several values one after another
// without adding their own.
std::string real(double x) { return " " + fmt_g(x, 14, 6); }

// Writes the listings section by section to the output unit of the environment. The object keeps
// only references, so each method shows the stochastic data as they stand at the moment it is
// called, and no method changes them.
class Dump {
 public:
  Dump(std::int32_t* ws, TVKTYPE& env) : ws_(ws), env_(env), data_(env.generator.stochastic) {}

  void line(const std::string& text) {
    PRINT_LINE(env_, env_.io.output_unit, text);
    host().PRINTB();
  }
  void blank() { PRINT_BLANK_LINES(env_, env_.io.output_unit, 1); }
  std::string variable(std::int32_t v) { return object_name(ws_, env_, ObjectKind::Variable, v); }
  std::string row(std::int32_t r) { return object_name(ws_, env_, ObjectKind::Row, r); }

  // The variable table over the variables in the order given.
  void variables(const std::vector<std::int32_t>& order) {
    blank();
    line("   VARIABLE  TYPE  STAGE   NAME");
    line(RULE);
    for (std::int32_t v : order) {
      // The stage word also tells the type. A random variable holds the one's complement of its
      // stage, so -3 is listed as RV in stage 2, while a plain 2 is listed as SP in stage 2. The
      // unset mark is tested first, before the sign is read.
      const std::int32_t s = var_stage(ws_, env_, v);
      const char* type = s == UNSET_MARK ? "??" : s < 0 ? "RV" : "SP";
      line(column(v, 10) + ")   " + type + "   " + column(s < 0 ? ~s : s, 6) + "   " + field(variable(v), 40));
    }
  }
  void constraints() {
    const GeneratorState& gen = env_.generator;
    blank();
    line("   CONSTRAINT STAGE   NAME");
    line(RULE);
    // Without the row stages or the row order there is nothing to look up, so the section ends
    // after its heading.
    if (gen.tables.row_stoc_id[RT_STAGE] <= 0 || gen.tables.row_int_id[RT_ORDER] <= 0) return;
    std::int32_t count = 0;
    // The walk follows the row order and starts behind the first nfixed positions, which belong to
    // the rows that fixed variables.
    for (std::int32_t p = gen.tables.nfixed + 1; p <= gen.tables.numcon; ++p) {
      const std::int32_t r = block_words(ws_, env_, gen.tables.row_int_id[RT_ORDER])[p - 1];
      // The objective is passed over before the count is raised, so the printed numbers run
      // without a gap over the constraints.
      if (r == gen.objective_row) continue;
      line(column(++count, 10) + ")   " + column(row_stage(ws_, env_, r), 6) + "   " + field(row(r), 40));
    }
  }
  void definitions();
  void random_variables();
  void instances();
  void correlations();
  void chance_sets();

 private:
  std::int32_t* ws_;
  TVKTYPE& env_;
  const StochasticData& data_;
};

// Prints each definition in one of three layouts chosen by its kind, the first number of its data.
// What the numbers after it mean depends on that kind.
void Dump::definitions() {
  blank();
  line("   DISTRIBUTIONS DEFINED:");
  line(RULE);
  // Sorting the outcome values by table once, before the loop, avoids a scan of the whole outcome
  // list for each definition.
  const OutcomeStreams streams = outcome_streams(ws_, env_);
  for (std::int32_t k = 1; k <= data_.definitions.count; ++k) {
    const std::vector<double> def = definition_data(ws_, env_, k);
    const auto kind = static_cast<std::int32_t>(def[0]);
    const std::string name = definition_name(ws_, env_, k);
    if (kind == dist_kind::OUTCOME_TABLE) {
      const auto c = static_cast<std::int32_t>(def[1]);
      // An outcome takes c + 1 numbers, its probability and c values, hence the division: with c =
      // 2, a def[3] of 12 is shown as 4 declared outcomes.
      line("    DIST:" + fmt_i(k, 3) + "   TYPE:" + fmt_i(kind, 3) + "   DIM:" + fmt_i(c, 3) +
           "   SCENES:" + fmt_i(static_cast<std::int64_t>(def[2]), 3) +
           "   DECLARED:" + fmt_i(static_cast<std::int64_t>(def[3]) / (c + 1), 3));
      line("    NAME: " + field(name, 40));
      line("   SCENARIOS:");
      line("   PROB, X(1),...,X(N):");
      const std::vector<double>& stream = streams[static_cast<std::size_t>(k)];
      for (std::size_t at = 0; at < stream.size(); at += static_cast<std::size_t>(c) + 1) {
        std::string text = "  ";
        // One line per outcome: with c = 2 the lines start at stream positions 0, 3 and 6. The
        // upper bound also stops at the end of the stream, so an incomplete last outcome is
        // printed as far as it goes.
        for (std::size_t j = at; j < std::min(stream.size(), at + static_cast<std::size_t>(c) + 1); ++j)
          text += real(stream[j]);
        line(text);
      }
    } else if (kind == dist_kind::ATTRIBUTE_TABLE) {
      const std::string outcomes = object_name(ws_, env_, ObjectKind::Attribute, static_cast<int>(def[1]));
      line("    DIST:" + fmt_i(k, 3) + "   TYPE: ATTRIBUTE-BASED TABLE   OUTCOME ATTR: " + outcomes);
      // A zero in place of the probability attribute means equal probabilities, the same rule
      // definition_outcomes applies when it builds the outcomes.
      line(def[2] > 0.0 ? "   PROB ATTR: " + object_name(ws_, env_, ObjectKind::Attribute, static_cast<int>(def[2]))
                        : std::string("   PROB ATTR: EQUI-PROBABLE"));
    } else {
      const DistributionKind* d = distribution_kind(kind);
      // A kind without a table entry is listed with a question mark, so the trace goes on where
      // the hand-over would stop.
      std::string text = "    DIST:" + fmt_i(k, 3) + "   TYPE: " + field(d != nullptr ? d->name : "?", 16) +
                         "   PARAMS: ";
      for (std::size_t j = 1; j < def.size(); ++j) text += real(def[j]);
      line(text);
      line("    NAME: " + field(name, 40));
    }
  }
}

void Dump::random_variables() {
  blank();
  line("   RANDOM VARIABLES          BOUND TO LIVE DISTRIBUTION");
  line(RULE);
  const std::int32_t n = env_.compiler.tables.vars.count;
  const std::int32_t id = env_.compiler.tables.vars.stoc_id[VT_STAGE3];
  for (std::int32_t v = 1; v <= n; ++v) {
    // Only a negative stage word marks a random variable; the others are left out.
    if (var_stage(ws_, env_, v) >= 0) continue;
    // The third stage word holds the number of the bound instance, as listed under the live
    // distributions. Zero, or a missing block, is shown as unmapped.
    const std::int32_t bound = id > 0 ? block_words(ws_, env_, id)[v - 1] : 0;
    line(column(v, 10) + ")   " + field(variable(v), 32) +
         (bound > 0 ? column(bound, 10) : std::string("   *** UNMAPPED ***")));
  }
}

void Dump::instances() {
  blank();
  line("   LIVE DISTRIBUTIONS (I.E., DIST & RV BINDINGS):");
  line(RULE);
  for (std::int32_t i = 1; i <= data_.instances.count; ++i) {
    const std::int32_t d = instance_definition(ws_, env_, i);
    const std::vector<double> def = definition_data(ws_, env_, d);
    std::string text = column(i, 10) + ")   " + field(instance_name(ws_, env_, i), 32) + "      " +
                       field(definition_name(ws_, env_, d), 32);
    line(text);
    // A parametric distribution's parameters on a line of their own.
    if (!def.empty() && def[0] >= dist_kind::FIRST_PARAMETRIC) {
      std::string params = std::string(14, ' ') + "PARAMS:";
      for (std::size_t j = 1; j < def.size(); ++j) params += real(def[j]);
      line(params);
    }
  }
}

void Dump::correlations() {
  if (data_.correlation_coef.count <= 0) return;
  blank();
  const std::int32_t t = data_.correlation_type;
  // Every type number below 2 is listed as Pearson, not just 1.
  line(t < 2    ? "   CORRELATION TYPE: PEARSON"
       : t == 2 ? "   CORRELATION TYPE: KENDALL"
       : t == 3 ? "   CORRELATION TYPE: SPEARMAN"
                : "   CORRELATION TYPE: UNKNOWN");
  line("   CORRELATION MATRIX:");
  line("   VAR1                   VAR2                   CORRELATION");
  line(RULE);
  for (std::int32_t k = 0; k < data_.correlation_coef.count; ++k) {
    // The variables lie flat, two words per pair: pair k = 3 has its variables at 6 and 7 and its
    // coefficient at 3. The pointers are fetched again in each pass, so none is kept across the
    // naming and printing calls.
    const std::int32_t* vars = int_list(ws_, env_, data_.correlation_vars);
    const std::int32_t a = vars[2 * k], b = vars[2 * k + 1];
    const double rho = double_list(ws_, env_, data_.correlation_coef)[k];
    line("   " + field(variable(a), 20) + "   " + field(variable(b), 20) + real(rho));
  }
}

void Dump::chance_sets() {
  const std::int32_t sets = data_.chance_sets.count;
  for (std::int32_t s = 1; s <= sets; ++s) {
    blank();
    const std::int32_t sense = int_list(ws_, env_, data_.chance_sense)[s - 1];
    const double* values = double_list(ws_, env_, data_.chance_values);
    // Each set has two reals, probability then objective weight: set 3 has them at 4 and 5.
    line("   CCP SET NAME: " + object_name(ws_, env_, ObjectKind::ChanceSet, s) + "   DIR: " + (sense > 0 ? ">=" : "<=") +
         "   PROB: " + shortest_real(values[2 * (s - 1)]) + "   OBJWGT: " + shortest_real(values[2 * (s - 1) + 1]));
    line("   " + std::string(64, '-'));
    // Scanning all the pairs for each set makes the listing independent of their order, so it is
    // right before and after the hand-over sorts them.
    for (std::int32_t k = 0; k < data_.chance_rows.count / 2; ++k) {
      const std::int32_t* pairs = int_list(ws_, env_, data_.chance_rows);
      if (pairs[2 * k + 1] == s) line("   " + row(pairs[2 * k]));
    }
  }
}

}  // namespace

void STAGE_TABLE(std::int32_t* ws, TVKTYPE& env) {
  if (!is_stochastic(env) || env.compiler.tables.vars.stoc_id[VT_STAGE] <= 0) return;
  Dump d(ws, env);
  std::vector<std::int32_t> order;
  for (std::int32_t v = 1; v <= env.compiler.tables.vars.count; ++v) order.push_back(v);
  d.variables(order);
  d.constraints();
}

void SP_DATA_DUMP(std::int32_t* ws, TVKTYPE& env) {
  if (!is_stochastic(env) || env.compiler.tables.vars.stoc_id[VT_STAGE] <= 0) return;
  Dump d(ws, env);
  d.blank();
  d.line("   STOCHASTIC PROGRAMMING DATA:");
  d.line(RULE);
  d.line("   NUMBER OF STAGES: " + std::to_string(env.compiler.tables.stochastic));
  std::vector<std::int32_t> order;
  const std::int32_t n = env.compiler.tables.vars.count;
  for (std::int32_t v = 1; v <= n; ++v) order.push_back(v);
  d.variables(order);
  // The second table repeats the variables in the order of the generated model, and is printed
  // only if that order exists and covers every variable.
  if (env.generator.var_order_id > 0 && env.generator.var_order_count == n) {
    const std::int32_t* map = block_words(ws, env, env.generator.var_order_id);
    order.assign(map, map + n);
    d.variables(order);
  }
  d.constraints();
  d.definitions();
  d.random_variables();
  d.instances();
  d.correlations();
  d.chance_sets();
}

}  // namespace tv
