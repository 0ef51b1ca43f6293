// The stochastic declarations of the formulation report: the model's
// stochastic data written as the declarations that give it again.
#include <algorithm>
#include <string>
#include <vector>

#include "data/model_facts.h"
#include "generator/model_view.h"
#include "generator/stochastic_declarations.h"
#include "generator/stochastic_handover.h"
#include "generator/stochastic_internal.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/text_format.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/stochastic_data.h"
#include "reports/formulation_text.h"

namespace tv {

namespace {

using namespace sp_detail;

// A name the language takes for a table or an instance: the engine names
// the tables over attributes and the parametric distributions itself,
// beginning with "@".
std::string table_name(const std::string& name) { return !name.empty() && name[0] == '@' ? name.substr(1) : name; }

// Writes the stochastic declarations section by section into the caller's buffer. Its methods
// flush what they add, so no section's text runs on into the next.
struct StochasticWriter {
  std::int32_t* ws;
  TVKTYPE& env;
  FormulationNames& names;
  DeclarationText& out;
  const StochasticData& d;

  std::string number(double x) const { return EXACT_REAL_TEXT(x); }
  std::string integer(std::int32_t n) const { return std::to_string(n); }

  // The legal name of model variable v, empty when it is no column of the
  // generated model (a random variable counts as one).
  std::string variable(std::int32_t v) {
    const std::int32_t j = variable_column(ws, env, v);
    return j < 0 ? std::string() : std::string(names.column(j));
  }
  // A row as its statement is labelled.
  std::string row(std::int32_t r) const {
    std::string label = names.row(r);
    // A label that begins with a digit gets an underscore in front: row 3 is written as _3.
    if (!label.empty() && label[0] >= '0' && label[0] <= '9') label.insert(label.begin(), '_');
    return label;
  }

  void stages() {
    const VariableTables& t = env.compiler.tables.vars;
    const std::int32_t columns = solver_columns(env);
    if (t.stoc_id[VT_STAGE] > 0) {
      for (std::int32_t v = 1; v <= t.count; ++v) {
        // A negative code marks a random variable and holds its stage. A code of -2 means stage 2
        // when the stochastic count is below 1; otherwise ~(-2) gives stage 1.
        const std::int32_t code = block_words(ws, env, t.stoc_id[VT_STAGE])[v - 1];
        const std::string name = variable(v);
        // A variable that is no column has an empty name and is left out.
        if (code >= 0 || name.empty()) continue;
        // A model of chance-constrained sets alone keeps its random
        // variables' stage 1 as stage 0.
        const std::string stage = integer(env.compiler.tables.stochastic < 1 ? -code : ~code);
        out.add("@SPSTGRNDV( " + stage + ", " + name + "); ", stage.size() + name.size(), 25);
      }
      out.flush();
      // The decision variables whose stage the model gave.
      for (std::int32_t v = 1; v <= t.count; ++v) {
        const std::int32_t s = block_words(ws, env, t.stoc_id[VT_STAGE])[v - 1];
        const std::int32_t j = variable_column(ws, env, v);
        const bool inferred = t.stoc_id[VT_STAGE2] > 0 && block_words(ws, env, t.stoc_id[VT_STAGE2])[v - 1] != 0;
        // Random variables (negative codes) were handled above. Variables with no stage, with no
        // column, with a column past the solver's own, or with a stage that was inferred are not
        // declared.
        if (s < 0 || s == UNSET_MARK || j < 0 || j >= columns || inferred) continue;
        const std::string name(names.column(j)), stage = integer(s);
        out.add("@SPSTGVAR( " + stage + ", " + name + "); ", stage.size() + name.size(), 24);
      }
      out.flush();
    }
    const GeneratedTables& g = env.generator.tables;
    if (g.row_stoc_id[RT_STAGE] > 0 && g.row_stoc_id[RT_STAGE_SET] > 0) {
      // The first nfixed entries of the row order belong to the rows that fixed a variable, so the
      // scan starts after them. With nfixed 2 and numcon 5, positions 3, 4 and 5 are read.
      for (std::int32_t p = g.nfixed + 1; p <= g.numcon; ++p) {
        const std::int32_t r = block_words(ws, env, g.row_int_id[RT_ORDER])[p - 1];
        // Only a row whose stage is marked as set is declared; r counts from 1, hence the r - 1.
        if (block_words(ws, env, g.row_stoc_id[RT_STAGE_SET])[r - 1] <= 0) continue;
        const std::string name = row(r), stage = integer(block_words(ws, env, g.row_stoc_id[RT_STAGE])[r - 1]);
        out.add("@SPSTGROW( " + stage + ", " + name + "); ", stage.size() + name.size(), 24);
      }
      out.flush();
    }
  }

  // The outcome tables (as declared, or those over the model's attributes
  // with the values the attributes hold) and their instances.
  bool tables() {
    const ModelView view(ws, env);
    const OutcomeStreams streams = outcome_streams(ws, env);
    // The lists of random variables are looked up by instance number, which counts from 1.
    const auto randoms = instance_randoms(ws, env);
    for (std::int32_t k = 1; k <= d.definitions.count; ++k) {
      const std::vector<double> def = definition_data(ws, env, k);
      // The first number of a definition is its kind. Parametric kinds are left to parametric(),
      // which makes the opposite test, so a definition is written by one of the two only.
      if (def.empty() || def[0] >= dist_kind::FIRST_PARAMETRIC) continue;
      Outcomes o;
      if (const std::int32_t st = definition_outcomes(ws, env, view, k, streams, o); st != 0) {
        // Outcomes that cannot be formed are reported, and the false result stops the whole
        // formulation report.
        report_check(ws, env, st);
        return false;
      }
      const std::string t = table_name(definition_name(ws, env, k));
      // The shape, n outcomes of c values, is written before the outcomes and instances that refer
      // to the table.
      out.add("@SPTABLESHAPE( '" + t + "', " + integer(o.n) + ", " + integer(o.c) + "); ", 0, 0);
      out.flush();
      for (std::int32_t i = 0; i < o.n; ++i) {
        std::string item = "@SPTABLEOUTC( '" + t + "', " + number(o.probability[static_cast<std::size_t>(i)]);
        // Values are stored outcome by outcome. With 2 values per outcome, outcome 1 (the second)
        // uses entries 2 and 3.
        for (std::int32_t c = 0; c < o.c; ++c) item += ", " + number(o.values[static_cast<std::size_t>(i * o.c + c)]);
        out.add(item + "); ", 0, 0);
        out.flush();
      }
      for (std::int32_t inst = 1; inst <= d.instances.count; ++inst) {
        // The instances are scanned again for each table, which places an instance directly after
        // the table it uses.
        if (instance_definition(ws, env, inst) != k) continue;
        const std::string name = table_name(instance_name(ws, env, inst));
        out.add("@SPTABLEINST( '" + t + "', '" + name + "'); ", 0, 0);
        out.flush();
        std::string item = "@SPTABLERNDV( '" + name + "'";
        // The variables are listed in the order the instance holds them, after its name.
        for (std::int32_t v : randoms[static_cast<std::size_t>(inst)]) item += ", " + variable(v);
        out.add(item + "); ", 0, 0);
        out.flush();
      }
    }
    return true;
  }

  void parametric() {
    const auto randoms = instance_randoms(ws, env);
    for (std::int32_t inst = 1; inst <= d.instances.count; ++inst) {
      const std::vector<double> def = definition_data(ws, env, instance_definition(ws, env, inst));
      if (def.empty() || def[0] < dist_kind::FIRST_PARAMETRIC) continue;
      const DistributionKind* kind = distribution_kind(static_cast<std::int32_t>(def[0]));
      if (kind == nullptr) continue;
      for (std::int32_t v : randoms[static_cast<std::size_t>(inst)]) {
        std::string item = "@" + std::string(kind->name) + "( ";
        // def[0] is the kind, so the parameters start at 1. Parameters 0 and 1 for variable X give
        // the distribution's name followed by ( 0, 1, X);, and an instance with two variables
        // gives two such declarations.
        for (std::size_t p = 1; p < def.size(); ++p) item += number(def[p]) + ", ";
        out.add(item + variable(v) + "); ", 0, 0);
      }
      out.flush();
    }
  }

  void sample_sizes() {
    const std::int32_t* sizes = int_list(ws, env, d.sample_sizes);
    // A model of chance-constrained sets alone holds its stage 1 sample size
    // in the entry of stage 0.
    const std::int32_t last = env.compiler.tables.stochastic, shift = last < 1 ? 1 : 0;
    // Stages 0 to last are covered as far as the list reaches. With last 0 the shift is 1, so
    // entry 0 is written as stage 1; with last 2 the entries 0 to 2 keep their own numbers. Sizes
    // of 0 are not written.
    for (std::int32_t s = 0; s < std::min(d.sample_sizes.count, last + 1); ++s)
      if (sizes[s] > 0) out.add("@SPSAMPSIZE( " + integer(s + shift) + ", " + integer(sizes[s]) + "); ", 0, 0);
    out.flush();
  }

  void correlations() {
    if (d.correlation_coef.count <= 0) return;
    // A type that is neither Kendall nor Spearman is written as Pearson.
    const char* head = d.correlation_type == corr_type::KENDALL    ? "@SPCORRKENDALL("
                       : d.correlation_type == corr_type::SPEARMAN ? "@SPCORRSPEARMAN("
                                                                   : "@SPCORRPEARSON(";
    for (std::int32_t k = 0; k < d.correlation_coef.count; ++k) {
      const std::int32_t* vars = int_list(ws, env, d.correlation_vars);
      // The variables are stored in pairs beside the coefficients: coefficient k belongs to
      // entries 2k and 2k + 1. A pair of a variable with itself says nothing and is skipped.
      if (vars[2 * k] == vars[2 * k + 1]) continue;
      const double rho = double_list(ws, env, d.correlation_coef)[k];
      out.add(std::string(head) + " " + variable(vars[2 * k]) + ", " + variable(vars[2 * k + 1]) + ", " + number(rho) +
                  "); ",
              0, 0);
    }
    out.flush();
  }

  void chance_sets() {
    for (std::int32_t c = 1; c <= d.chance_sets.count; ++c) {
      const std::string set(name_cell(ws, env, d.chance_sets.names_id, c));
      const std::int32_t sense = int_list(ws, env, d.chance_sense)[c - 1];
      // Two numbers are stored for a set, the probability and then the weight: set 2 uses entries
      // 2 and 3.
      const double p = double_list(ws, env, d.chance_values)[2 * (c - 1)];
      const double weight = double_list(ws, env, d.chance_values)[2 * (c - 1) + 1];
      std::string head = "@SPCHANCE( '" + set + "', '" + (sense > 0 ? ">=" : "<=") + "', " + number(p);
      // A zero weight is left out of the declaration.
      if (weight != 0.0) head += ", " + number(weight);
      out.add(head + "); ", 0, 0);
      // The set's own declaration goes on a line before those of its rows.
      out.flush();
      const std::int32_t* pairs = int_list(ws, env, d.chance_rows);
      for (std::int32_t k = 0; k < d.chance_rows.count / 2; ++k) {
        // The list holds pairs of row and set number for the sets together, so it is filtered for
        // the current set.
        if (pairs[2 * k + 1] != c) continue;
        const std::string name = row(pairs[2 * k]);
        out.add("@SPCHANCE( '" + set + "', " + name + "); ", set.size() + name.size(), 32);
      }
      out.flush();
    }
  }
};

}  // namespace

// Only the outcome tables can fail. They are written before the later sections, so a failure
// leaves the stages already printed and nothing after the failing table.
bool STOCHASTIC_DECLARATIONS(std::int32_t* ws, TVKTYPE& env, FormulationNames& names, DeclarationText& out) {
  StochasticWriter w{ws, env, names, out, env.generator.stochastic};
  w.stages();
  if (!w.tables()) return false;
  w.parametric();
  w.sample_sizes();
  w.correlations();
  w.chance_sets();
  return true;
}

}  // namespace tv
