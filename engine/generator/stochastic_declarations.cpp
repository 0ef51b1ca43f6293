/*
 * Turns a model's stochastic declarations into the lists of env.generator.stochastic and the stage
 * and binding cells of the variables. A short-lived Declaration object checks one declaration's
 * arguments and stores it; declarations recorded in calc sections are first rebuilt into the same
 * form and then take the same path. Definitions, instances and chance sets are numbered as they
 * are added, so a name must be declared before a statement refers to it. Declarations that name a
 * row are only queued, and FINISH_SP_DECLARATIONS resolves them once the rows can be looked up. It
 * also tests there that each bound variable is random, because the stage may be declared after the
 * distribution.
 */
#include "generator/stochastic_declarations.h"

#include <cmath>
#include <string>
#include <vector>

#include "executor/distributions.h"
#include "executor/model_access.h"
#include "generator/row_scalarizer.h"
#include "kernel/memory.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/stochastic_data.h"

namespace tv {
namespace {

// A kind marked this way is left out of both the compile-time count comparison and the parameter
// check in parametric.
constexpr std::int32_t NO_FAMILY = -1;

constexpr std::int32_t fam(Family f) { return static_cast<std::int32_t>(f); }

// Kind k at entry k - 1: its declaration, parameter counts, the solver
// library's distribution code (its samplers' codes) and the family the
// engine checks the parameters with.
constexpr DistributionKind KINDS[dist_kind::LAST_PARAMETRIC] = {
    {"SPTABLESHAPE", op::SPTABLESHAPE, 0, 0, 0, NO_FAMILY},
    {"SPDISTNORM", op::SPDISTNORM, 2, 2, 811, fam(Family::Normal)},
    {"SPDISTUNIF", op::SPDISTUNIF, 2, 2, 816, fam(Family::Uniform)},
    {"SPDISTTRIA", op::SPDISTTRIA, 3, 3, 815, fam(Family::Triangular)},
    {"SPDISTBINO", op::SPDISTBINO, 2, 2, 701, fam(Family::Binomial)},
    {"SPDISTPOIS", op::SPDISTPOIS, 1, 1, 706, fam(Family::Poisson)},
    {"SPDISTCHIS", op::SPDISTCHIS, 1, 1, 803, fam(Family::ChiSquare)},
    {"SPDISTEXPO", op::SPDISTEXPO, 1, 1, 804, fam(Family::Exponential)},
    {"SPDISTFDST", op::SPDISTFDST, 2, 2, 805, fam(Family::F)},
    {"SPDISTGEOM", op::SPDISTGEOM, 1, 1, 705, fam(Family::Geometric)},
    {"SPDISTHYPG", op::SPDISTHYPG, 3, 3, 708, fam(Family::Hypergeometric)},
    {"SPDISTSTUT", op::SPDISTSTUT, 1, 1, 814, fam(Family::StudentT)},
    {"SPDISTNEGB", op::SPDISTNEGB, 2, 2, 704, fam(Family::NegativeBinomial)},
    {"SPDISTLOGR", op::SPDISTLOGR, 1, 1, 707, fam(Family::Logarithmic)},
    {"SPDISTBETA", op::SPDISTBETA, 2, 2, 801, fam(Family::Beta)},
    {"SPDISTCACY", op::SPDISTCACY, 2, 2, 802, fam(Family::Cauchy)},
    {"SPDISTGAMM", op::SPDISTGAMM, 2, 2, 806, fam(Family::Gamma)},
    {"SPDISTGMBL", op::SPDISTGMBL, 2, 2, 807, fam(Family::Gumbel)},
    {"SPDISTLAPL", op::SPDISTLAPL, 2, 2, 808, fam(Family::Laplace)},
    {"SPDISTLOGN", op::SPDISTLOGN, 2, 2, 809, fam(Family::Lognormal)},
    {"SPDISTLGST", op::SPDISTLGST, 2, 2, 810, fam(Family::Logistic)},
    {"SPDISTPRTO", op::SPDISTPRTO, 2, 2, 812, fam(Family::Pareto)},
    {"SPDISTSTPA", op::SPDISTSTPA, 1, 4, 813, NO_FAMILY},
    {"SPDISTWEIB", op::SPDISTWEIB, 2, 2, 817, fam(Family::Weibull)},
    {"SPDISTWLCX", op::SPDISTWLCX, 1, 2, 709, NO_FAMILY},
    {"SPDISTBTBN", op::SPDISTBTBN, 3, 3, 719, fam(Family::BetaBinomial)},
    {"SPDISTSMST", op::SPDISTSMST, 1, 1, 820, fam(Family::SymmetricStable)},
};

// The parameter counts agree with the families' own.
constexpr bool kinds_agree() {
  // Only min_params is compared, which is enough because the kinds with optional parameters (1 to
  // 4, 1 to 2) have no family.
  for (const DistributionKind& k : KINDS)
    if (k.family != NO_FAMILY && FAMILIES[k.family].params != k.min_params) return false;
  return true;
}
static_assert(kinds_agree(), "a distribution declaration's parameters differ from its family's");

// Declaration faults travel as negative numbers, which keeps them apart from the row_status codes
// returned by the same functions. APPLY_CALC_SP_DECLARATIONS turns the sign back.
std::int32_t fail(std::int32_t status) { return -status; }

// Accepts 3.0 and -3.0, refuses 2.5. The magnitude test comes first and is negated so that a value
// that is not a number fails and the cast below cannot overflow. out is left alone on failure.
bool integer_value(const Slot& s, std::int32_t& out) {
  if (s.tag != tag::NUMBER || !(std::fabs(s.value) < 2147483647.0) || s.value != std::floor(s.value)) return false;
  out = static_cast<std::int32_t>(s.value);
  return true;
}

// Handles one declaration: apply picks the handler, which checks the arguments and then stores the
// result. A handler returns row_status::OK (0), a negated sp_status for a faulty declaration, or a
// positive row_status such as WORKSPACE.
class Declaration {
 public:
  Declaration(std::int32_t* ws, TVKTYPE& env, const ModelView& view, const DeferredDeclaration& d)
      : ws_(ws), env_(env), view_(view), d_(d), data_(env.generator.stochastic) {}

  std::int32_t apply();

 private:
  // Arguments count from 1. The first DECLARATION_ARGS of them lie in args and the rest in more,
  // so argument DECLARATION_ARGS + 1 is more[0]. A number out of range yields an omitted slot,
  // which lets the handlers test tags without checking the count first.
  const Slot& arg(std::int32_t k) const {
    static const Slot none{0.0, tag::OMITTED, -1, 0};
    if (k < 1 || k > d_.n) return none;
    return k <= DECLARATION_ARGS ? d_.args[k] : d_.more[static_cast<std::size_t>(k - DECLARATION_ARGS - 1)];
  }
  // A variable of the model that is not data (0 otherwise).
  std::int32_t variable(std::int32_t k) const {
    // The range of ref is tested before column_of is asked, and a negative column marks a variable
    // that is data.
    const Slot& s = arg(k);
    return s.tag == tag::SCALAR && s.ref >= 1 && s.ref <= view_.variables && view_.column_of(s.ref) >= 0 ? s.ref : 0;
  }
  std::int32_t& stage_cell(std::int32_t v) {
    return int_entry(ws_, env_, env_.compiler.tables.vars.stoc_id[VT_STAGE], v);
  }
  std::int32_t& binding_cell(std::int32_t v) {
    return int_entry(ws_, env_, env_.compiler.tables.vars.stoc_id[VT_STAGE3], v);
  }
  // Has to succeed before a stage or binding cell is touched. bind passes -1 because it has no
  // stage of its own to give.
  bool stages(std::int32_t stage) {
    std::int32_t st = 0;
    GROW_SP_STAGES(ws_, env_, stage, st);
    return st == 0;
  }

  std::int32_t stage_declaration();
  std::int32_t row_stage();
  std::int32_t table_shape();
  std::int32_t table_outcomes();
  std::int32_t table_instance();
  std::int32_t table_randoms();
  std::int32_t parametric(std::int32_t kind);
  std::int32_t attribute_table();
  std::int32_t sample_size();
  std::int32_t correlation();
  std::int32_t chance();

  // A name of a definition, instance or chance set that is new in its
  // table: 0, or the status (its insert set).
  std::int32_t new_name(const NameTable& table, const std::string& name, std::int32_t in_use);
  // Any result that is not a positive entry number becomes 0, so callers have one value for an
  // unknown name.
  std::int32_t find(const NameTable& table, const std::string& name) const {
    if (table.count <= 0) return 0;
    const std::int32_t k = NAMETAB_FIND(ws_, env_, table, name);
    return k > 0 ? k : 0;
  }
  bool add_name(NameTable& table, const std::string& name) {
    std::int32_t err = 0;
    NAMETAB_ADD(ws_, env_, table, name, err);
    return err == 0;
  }
  // A new definition with its data; its number, 0 when the workspace is short.
  std::int32_t add_definition(const std::string& name, const std::vector<double>& data);
  // A new instance of a definition; its number, 0 when short.
  std::int32_t add_instance(const std::string& name, std::int32_t definition);
  // Binds a variable to an instance: 0, or the status.
  std::int32_t bind(std::int32_t instance, std::int32_t v);
  // A row declaration kept until the rows have names.
  std::int32_t keep_row(std::int32_t kind, std::int32_t value);

  std::int32_t* ws_;
  TVKTYPE& env_;
  const ModelView& view_;
  const DeferredDeclaration& d_;
  StochasticData& data_;
};

std::int32_t Declaration::apply() {
  // Set before the arguments are looked at, so even a declaration that is then refused marks the
  // model as having stochastic ones.
  data_.declared = 1;
  const std::int32_t opcode = d_.opcode;
  switch (opcode) {
    case op::SPSTGVAR:
    case op::SPSTGRNDV: return stage_declaration();
    case op::SPSTGROW: return row_stage();
    case op::SPTABLESHAPE: return table_shape();
    case op::SPTABLEOUTC: return table_outcomes();
    case op::SPTABLEINST: return table_instance();
    case op::SPTABLERNDV: return table_randoms();
    case op::SPDISTTABLE: return attribute_table();
    case op::SPSAMPSIZE: return sample_size();
    case op::SPCORRPEARSO:
    case op::SPCORRKENDAL:
    case op::SPCORRSPEARM: return correlation();
    case op::SPCHANCE: return chance();
    default: {
      // The parametric distributions have no case of their own: the KINDS table recognises them,
      // so a new one needs a table entry rather than a case. An opcode found in neither place
      // gives row_status::CODE.
      const std::int32_t kind = kind_of_opcode(opcode);
      if (kind >= dist_kind::FIRST_PARAMETRIC) return parametric(kind);
      return row_status::CODE;
    }
  }
}

// @SPSTGVAR( stage, variable), @SPSTGRNDV( stage, variable): the stage of a
// variable; a random variable keeps the one's complement of its stage.
std::int32_t Declaration::stage_declaration() {
  const bool random = d_.opcode == op::SPSTGRNDV;
  const std::int32_t v = d_.n == 2 ? variable(2) : 0;
  if (v == 0) return fail(sp_status::STAGE_USAGE);
  std::int32_t stage = 0;
  // Stage 0 is accepted for an ordinary variable, while a random one starts at stage 1.
  if (!integer_value(arg(1), stage) || stage < 0 || (random && stage < 1)) return fail(sp_status::STAGE_VALUE);
  if (!stages(stage)) return row_status::WORKSPACE;
  // The cell is looked up only after stages() has run. UNSET_MARK means no stage yet; a second
  // declaration is refused even if it repeats the same stage.
  std::int32_t& cell = stage_cell(v);
  if (cell != UNSET_MARK) return fail(sp_status::REPEATED);
  // Stage 2 is stored as 2 for an ordinary variable and as -3 for a random one, so the sign alone
  // tells them apart.
  cell = random ? ~stage : stage;
  return row_status::OK;
}

// @SPSTGROW( stage, row): kept until the rows have names.
std::int32_t Declaration::row_stage() {
  if (d_.n != 2 || d_.row.empty()) return fail(sp_status::STAGE_USAGE);
  std::int32_t stage = 0;
  if (!integer_value(arg(1), stage) || stage < 0) return fail(sp_status::STAGE_VALUE);
  if (!stages(stage)) return row_status::WORKSPACE;
  return keep_row(row_declaration::STAGE, stage);
}

// @SPTABLESHAPE( 'table', outcomes, random variables).
std::int32_t Declaration::table_shape() {
  // The statement gives outcomes before random variables, but the definition stores them the other
  // way round: a table T with 3 outcomes and 2 random variables becomes kind, 2, 3, 0. Zero
  // outcomes pass here and are refused later by the structure check as an empty table.
  std::int32_t outcomes = 0, randoms = 0;
  if (d_.n != 3 || arg(1).tag != tag::TEXT || !integer_value(arg(2), outcomes) || !integer_value(arg(3), randoms) ||
      randoms < 1 || outcomes < 0)
    return fail(sp_status::DISTRIBUTION);
  if (const std::int32_t st = new_name(data_.definitions, d_.text, sp_status::NAME_IN_USE); st != 0) return st;
  // kind, random variables, outcomes, values given so far
  if (add_definition(d_.text,
                     {dist_kind::OUTCOME_TABLE, static_cast<double>(randoms), static_cast<double>(outcomes), 0.0}) == 0)
    return row_status::WORKSPACE;
  return row_status::OK;
}

// @SPTABLEOUTC( 'table', probability, values, ..): outcome values, in any
// number of statements: probability, then one value per random variable,
// outcome after outcome.
std::int32_t Declaration::table_outcomes() {
  if (d_.n < 2 || arg(1).tag != tag::TEXT) return fail(sp_status::OUTCOME_USAGE);
  const std::int32_t table = find(data_.definitions, d_.text);
  if (table == 0) {
    env_.text.msg_text2.set(d_.text);
    return fail(sp_status::TABLE_UNDEFINED);
  }
  const std::int32_t start = int_list(ws_, env_, data_.def_start)[table - 1];
  // def_start counts from 1, hence the - 1. def points into the workspace, so its last use comes
  // before the lists below grow.
  double* def = double_list(ws_, env_, data_.def_data) + (start - 1);
  if (static_cast<std::int32_t>(def[0]) != dist_kind::OUTCOME_TABLE) return fail(sp_status::OUTCOME_USAGE);
  // All values are checked before one is stored, so a statement with a wrong argument adds
  // nothing.
  for (std::int32_t k = 2; k <= d_.n; ++k)
    if (arg(k).tag != tag::NUMBER) return fail(sp_status::OUTCOME_USAGE);
  // Each outcome takes its probability plus one value per random variable: 3 outcomes of 2 random
  // variables hold 3 * (2 + 1) = 9 numbers. Statements with 6 and then 3 values fill the table,
  // and one more value is refused. Too few values cannot be noticed here, since another statement
  // may follow.
  const double capacity = def[2] * (def[1] + 1.0);
  if (def[3] + (d_.n - 1) > capacity) {
    env_.text.msg_text2.set(d_.text);
    return fail(sp_status::OUTCOME_COUNT);
  }
  def[3] += d_.n - 1;
  // Room is secured in both lists before anything is pushed, which keeps them parallel: entry k of
  // one is the table that entry k of the other belongs to. Statements for different tables may
  // therefore alternate.
  if (!grow_gen_list(ws_, env_, data_.outcome_table, BT_INT, d_.n) ||
      !grow_gen_list(ws_, env_, data_.outcome_value, BT_DOUBLE, d_.n))
    return row_status::WORKSPACE;
  for (std::int32_t k = 2; k <= d_.n; ++k) {
    push_int(ws_, env_, data_.outcome_table, table);
    push_double(ws_, env_, data_.outcome_value, arg(k).value);
  }
  return row_status::OK;
}

// @SPTABLEINST( 'table', 'instance'): a live copy of an outcome table.
std::int32_t Declaration::table_instance() {
  if (d_.n != 2 || arg(1).tag != tag::TEXT || arg(2).tag != tag::TEXT) return fail(sp_status::INSTANCE_USAGE);
  const std::int32_t table = find(data_.definitions, d_.text);
  if (table == 0) {
    env_.text.msg_text2.set(d_.text);
    return fail(sp_status::TABLE_UNDEFINED);
  }
  // The definitions also hold parametric and attribute distributions under their generated names;
  // only an outcome table can be given a named instance.
  const std::int32_t start = int_list(ws_, env_, data_.def_start)[table - 1];
  if (static_cast<std::int32_t>(double_list(ws_, env_, data_.def_data)[start - 1]) != dist_kind::OUTCOME_TABLE)
    return fail(sp_status::INSTANCE_USAGE);
  if (const std::int32_t st = new_name(data_.instances, d_.text2, sp_status::NAME_IN_USE); st != 0) return st;
  return add_instance(d_.text2, table) == 0 ? row_status::WORKSPACE : row_status::OK;
}

// @SPTABLERNDV( 'instance', variable, ..): the random variables of an
// instance, in the order of the table's values.
std::int32_t Declaration::table_randoms() {
  if (d_.n < 2 || arg(1).tag != tag::TEXT) return fail(sp_status::RANDOM_USAGE);
  const std::int32_t instance = find(data_.instances, d_.text);
  if (instance == 0) return fail(sp_status::RANDOM_USAGE);
  // A first pass over the arguments makes sure that one that is not a model variable leaves the
  // others unbound. A variable that already has a distribution, or is listed twice, is found by
  // bind in the second pass.
  for (std::int32_t k = 2; k <= d_.n; ++k)
    if (variable(k) == 0) return fail(sp_status::RANDOM_USAGE);
  for (std::int32_t k = 2; k <= d_.n; ++k)
    if (const std::int32_t st = bind(instance, variable(k)); st != 0) return st;
  return row_status::OK;
}

// @SPDISTNORM( mean, deviation, variable) and the other parametric
// families: the parameters in the order of the family's functions, the
// random variable last. The parameters must give the family's functions a
// value (checked at the median).
std::int32_t Declaration::parametric(std::int32_t kind) {
  // For a normal distribution with mean 10, deviation 2 and variable X, n is 3, params is 2, and
  // data becomes the kind followed by 10 and 2. With no arguments v is 0, so the statement is
  // refused before a parameter is read.
  const DistributionKind& k = KINDS[kind - 1];
  const std::int32_t params = d_.n - 1;
  const std::int32_t v = d_.n >= 2 ? variable(d_.n) : 0;
  if (v == 0 || params < k.min_params || params > k.max_params) return fail(sp_status::DISTRIBUTION);
  std::vector<double> data{static_cast<double>(kind)};
  for (std::int32_t p = 1; p <= params; ++p) {
    if (arg(p).tag != tag::NUMBER) return fail(sp_status::DISTRIBUTION);
    data.push_back(arg(p).value);
  }
  if (k.family != NO_FAMILY) {
    double median = 0.0;
    // Only the status matters; the median itself is dropped. data[0] is the kind, so the
    // parameters begin one entry later. Nothing but BadParameter refuses the declaration, and the
    // message gets the first parameter as its insert.
    const DistStatus st = EVAL_DISTRIBUTION(static_cast<Family>(k.family), DistFunction::Inverse, data.data() + 1, 0.5,
                                            median);
    if (st == DistStatus::BadParameter) {
      env_.run_error.msg_real[0] = data[1];
      return fail(sp_status::PARAMETER);
    }
  }
  // The statement gives no name, so one is built from the number the definition is about to get:
  // the fourth definition, if normal, is @SPDISTNORM_4. Its single instance shares the name, which
  // is possible because instances have a table of their own.
  const std::string name = "@" + std::string(k.name) + "_" + std::to_string(data_.definitions.count + 1);
  const std::int32_t definition = add_definition(name, data);
  if (definition == 0) return row_status::WORKSPACE;
  const std::int32_t instance = add_instance(name, definition);
  if (instance == 0) return row_status::WORKSPACE;
  return bind(instance, v);
}

// @SPDISTTABLE( outcomes, random variable(s) [, probabilities]): a table
// over attributes. The outcome attribute over a set of outcomes gives one
// random variable's value per outcome; over the product of the outcomes and
// a second set, a value for each of that many random variables (a whole
// attribute of them). Without probabilities the outcomes are equally likely.
std::int32_t Declaration::attribute_table() {
  if (d_.n < 2 || d_.n > 3 || arg(1).tag != tag::ATTRIBUTE || (d_.n == 3 && arg(3).tag != tag::ATTRIBUTE))
    return fail(sp_status::DISTRIBUTION);
  std::vector<std::int32_t> randoms;
  // An attribute stands for all its elements, in member order, and each must be a variable with a
  // column. An element that is data refuses the whole statement before a definition is added.
  if (arg(2).tag == tag::ATTRIBUTE) {
    const std::int32_t a = arg(2).ref;
    // The reference is checked against the table before it is used as an index; an attribute
    // without a set gives less than 1 and is refused.
    const std::int32_t set = a >= 1 && a < static_cast<std::int32_t>(view_.attribute_set.size())
                                 ? view_.attribute_set[static_cast<std::size_t>(a)]
                                 : 0;
    if (set < 1) return fail(sp_status::DISTRIBUTION);
    const std::int32_t n = view_.sets[static_cast<std::size_t>(set)].count;
    for (std::int32_t m = 1; m <= n; ++m) {
      const std::int32_t v = view_.attribute_variable(a, m);
      if (v < 1 || view_.column_of(v) < 0) return fail(sp_status::DISTRIBUTION);
      randoms.push_back(v);
    }
  } else if (const std::int32_t v = variable(2); v != 0) {
    randoms.push_back(v);
  }
  // Catches both an attribute over an empty set and a second argument that is neither an attribute
  // nor a model variable.
  if (randoms.empty()) return fail(sp_status::DISTRIBUTION);
  const std::string name = "@SPDISTTABLE_" + std::to_string(data_.definitions.count + 1);
  // The data are the kind, the outcome attribute and the probability attribute, with 0 for the
  // last when no probabilities are given.
  const std::int32_t definition = add_definition(name, {dist_kind::ATTRIBUTE_TABLE, static_cast<double>(arg(1).ref),
                                                        d_.n == 3 ? static_cast<double>(arg(3).ref) : 0.0});
  if (definition == 0) return row_status::WORKSPACE;
  const std::int32_t instance = add_instance(name, definition);
  if (instance == 0) return row_status::WORKSPACE;
  for (std::int32_t v : randoms)
    if (const std::int32_t st = bind(instance, v); st != 0) return st;
  return row_status::OK;
}

// @SPSAMPSIZE( stage, size).
std::int32_t Declaration::sample_size() {
  std::int32_t stage = 0, size = 0;
  if (d_.n != 2 || !integer_value(arg(1), stage) || !integer_value(arg(2), size) || stage < 0 || size < 1)
    return fail(sp_status::SAMPLE_SIZE);
  GenList& sizes = data_.sample_sizes;
  // The list is indexed by stage from 0 and padded with zeros up to the one needed: stage 3 in an
  // empty list adds four entries. As a size below 1 is refused, 0 can only mean that the stage has
  // no size yet.
  while (sizes.count < stage + 1)
    if (!push_int(ws_, env_, sizes, 0)) return row_status::WORKSPACE;
  // Taken after the padding, because pushing entries may move the list.
  std::int32_t& cell = int_list(ws_, env_, sizes)[stage];
  if (cell != 0) return fail(sp_status::REPEATED);
  cell = size;
  return row_status::OK;
}

// @SPCORRPEARSON( variable, variable, coefficient), @SPCORRKENDALL,
// @SPCORRSPEARMAN: one type in a model.
std::int32_t Declaration::correlation() {
  const std::int32_t a = d_.n == 3 ? variable(1) : 0, b = d_.n == 3 ? variable(2) : 0;
  if (a == 0 || b == 0 || arg(3).tag != tag::NUMBER) return fail(sp_status::DISTRIBUTION);
  const double rho = arg(3).value;
  // The negated range also refuses a coefficient that is not a number. A variable correlated with
  // itself gives the same status.
  if (a == b || !(rho >= -1.0 && rho <= 1.0)) {
    env_.run_error.msg_real[0] = rho;
    env_.run_error.msg_int[1] = a;
    env_.run_error.msg_int[2] = b;
    return fail(sp_status::CORRELATION);
  }
  const std::int32_t type = d_.opcode == op::SPCORRPEARSO   ? corr_type::PEARSON
                            : d_.opcode == op::SPCORRKENDAL ? corr_type::KENDALL
                                                            : corr_type::SPEARMAN;
  // The type is held once for the whole model, so a second type is refused rather than stored with
  // its pair.
  if (data_.correlation_type != corr_type::NONE && data_.correlation_type != type)
    return fail(sp_status::CORRELATION_MIXED);
  data_.correlation_type = type;
  // Each coefficient goes with two variables: coefficient k, counted from 0, belongs to entries 2
  // * k and 2 * k + 1 of correlation_vars.
  if (!grow_gen_list(ws_, env_, data_.correlation_vars, BT_INT, 2) ||
      !push_double(ws_, env_, data_.correlation_coef, rho))
    return row_status::WORKSPACE;
  push_int(ws_, env_, data_.correlation_vars, a);
  push_int(ws_, env_, data_.correlation_vars, b);
  return row_status::OK;
}

// @SPCHANCE( 'set', '>=' | '<=', probability [, weight]) declares a
// chance-constrained set; @SPCHANCE( 'set', row) puts a row in it.
std::int32_t Declaration::chance() {
  if (d_.n < 2 || d_.n > 4 || arg(1).tag != tag::TEXT) return fail(sp_status::CHANCE_USAGE);
  // The argument count alone separates the two forms. The set has to be declared before a row is
  // put in it, since the queued declaration keeps the set's number and not its name.
  if (d_.n == 2) {
    const std::int32_t set = find(data_.chance_sets, d_.text);
    if (set == 0) return fail(sp_status::CHANCE_UNDEFINED);
    if (d_.row.empty()) return fail(sp_status::CHANCE_USAGE);
    return keep_row(row_declaration::CHANCE, set);
  }
  if (arg(2).tag != tag::TEXT || arg(3).tag != tag::NUMBER || (d_.n == 4 && arg(4).tag != tag::NUMBER))
    return fail(sp_status::CHANCE_USAGE);
  std::string sense;
  // Blanks are dropped, so a sense written "> =" is read as ">=".
  for (char ch : d_.text2)
    if (ch != ' ') sense.push_back(ch);
  const std::int32_t code = sense == ">=" || sense == "=>" || sense == ">"   ? 1
                            : sense == "<=" || sense == "=<" || sense == "<" ? -1
                                                                             : 0;
  const double p = arg(3).value;
  if (code == 0 || !(p >= 0.0 && p <= 1.0)) return fail(sp_status::CHANCE_USAGE);
  if (find(data_.chance_sets, d_.text) != 0) return fail(sp_status::CHANCE_IN_USE);
  if (d_.text.size() > static_cast<std::size_t>(NAME_WIDTH)) return fail(sp_status::NAME_LENGTH);
  // Three lists grow together, one entry per set in names and senses and two in the values. Set s,
  // counted from 1, has its probability at 2 * (s - 1) and its weight right after it; a weight
  // that is left out is stored as 0.
  if (!add_name(data_.chance_sets, d_.text) || !push_int(ws_, env_, data_.chance_sense, code) ||
      !grow_gen_list(ws_, env_, data_.chance_values, BT_DOUBLE, 2))
    return row_status::WORKSPACE;
  push_double(ws_, env_, data_.chance_values, p);
  push_double(ws_, env_, data_.chance_values, d_.n == 4 ? arg(4).value : 0.0);
  return row_status::OK;
}

// The length is tested before the lookup. Nothing is added here; a return of 0 only says that the
// name can be.
std::int32_t Declaration::new_name(const NameTable& table, const std::string& name, std::int32_t in_use) {
  if (name.size() > static_cast<std::size_t>(NAME_WIDTH)) return fail(sp_status::NAME_LENGTH);
  if (find(table, name) == 0) return 0;
  env_.text.msg_text2.set(name);
  return fail(in_use);
}

// The start is recorded before the data are pushed, as a position counted from 1: after a first
// definition of 4 numbers, the second starts at 5. Names and starts gain one entry each, so a
// definition's number indexes both.
std::int32_t Declaration::add_definition(const std::string& name, const std::vector<double>& data) {
  if (!add_name(data_.definitions, name) || !push_int(ws_, env_, data_.def_start, data_.def_data.count + 1) ||
      !grow_gen_list(ws_, env_, data_.def_data, BT_DOUBLE, static_cast<std::int32_t>(data.size())))
    return 0;
  for (double x : data) push_double(ws_, env_, data_.def_data, x);
  return data_.definitions.count;
}

// Names and instance_def stay parallel, so entry i - 1 of instance_def is the definition of
// instance i.
std::int32_t Declaration::add_instance(const std::string& name, std::int32_t definition) {
  if (!add_name(data_.instances, name) || !push_int(ws_, env_, data_.instance_def, definition)) return 0;
  return data_.instances.count;
}

// A variable belongs to at most one instance; a nonzero cell means it is taken. The binding is
// kept twice, in the variable's cell for direct lookup and in the bindings list, which preserves
// the order in which an instance received its variables.
std::int32_t Declaration::bind(std::int32_t instance, std::int32_t v) {
  if (!stages(-1)) return row_status::WORKSPACE;
  std::int32_t& cell = binding_cell(v);
  if (cell != 0) return fail(sp_status::REBOUND);
  // binding_line gets one entry per pair in bindings, so the line of pair k can be reported if its
  // variable turns out not to be random.
  if (!grow_gen_list(ws_, env_, data_.bindings, BT_INT, 2) || !push_int(ws_, env_, data_.binding_line, d_.line))
    return row_status::WORKSPACE;
  // The cell is looked up afresh instead of through the reference above, because lists have grown
  // in between.
  binding_cell(v) = instance;
  push_int(ws_, env_, data_.bindings, instance);
  push_int(ws_, env_, data_.bindings, v);
  return row_status::OK;
}

// Writes a record of varying length: kind, value, line, row object, number of subscripts, then the
// subscripts. A row with two subscripts arrives as three numbers and takes HEADER + 2 entries.
// HEADER must match the five leading numbers, and the caller must have checked that the row is not
// empty.
std::int32_t Declaration::keep_row(std::int32_t kind, std::int32_t value) {
  const auto subscripts = static_cast<std::int32_t>(d_.row.size()) - 1;
  GenList& l = data_.row_declarations;
  if (!grow_gen_list(ws_, env_, l, BT_INT, row_declaration::HEADER + subscripts)) return row_status::WORKSPACE;
  for (std::int32_t x : {kind, value, d_.line, d_.row[0], subscripts}) push_int(ws_, env_, l, x);
  for (std::int32_t k = 1; k <= subscripts; ++k) push_int(ws_, env_, l, d_.row[static_cast<std::size_t>(k)]);
  return row_status::OK;
}

}  // namespace

// Returns null for a kind outside the table, which includes attribute tables if their kind lies
// past LAST_PARAMETRIC.
const DistributionKind* distribution_kind(std::int32_t kind) {
  return kind >= 1 && kind <= dist_kind::LAST_PARAMETRIC ? &KINDS[kind - 1] : nullptr;
}

// The search starts at FIRST_PARAMETRIC, so the outcome table's own opcode is not found and gives
// 0.
std::int32_t kind_of_opcode(std::int32_t opcode) {
  for (std::int32_t k = dist_kind::FIRST_PARAMETRIC; k <= dist_kind::LAST_PARAMETRIC; ++k)
    if (KINDS[k - 1].opcode == opcode) return k;
  return 0;
}

std::int32_t APPLY_SP_DECLARATION(std::int32_t* ws, TVKTYPE& env, const ModelView& view, const DeferredDeclaration& decl) {
  return Declaration(ws, env, view, decl).apply();
}

// Applies the recorded declarations in order and stops at the first that fails, with line set to
// its source line. Those applied before it stay in place.
std::int32_t APPLY_CALC_SP_DECLARATIONS(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t& line) {
  line = 0;
  std::int32_t at = 0;
  RecordedDeclaration r;
  while (READ_CALC_DECLARATION(ws, env, at, r)) {
    DeferredDeclaration d;
    d.opcode = r.opcode;
    d.n = static_cast<std::int32_t>(r.args.size());
    d.line = r.line;
    d.text = r.text;
    d.text2 = r.text2;
    d.row = r.row;
    for (std::int32_t k = 1; k <= d.n; ++k) {
      const RecordedArgument& a = r.args[static_cast<std::size_t>(k - 1)];
      Slot s{a.value, a.tag, a.ref, a.pending};
      if (s.tag == tag::SCALAR) {
        // A scalar argument is settled in four steps. A model variable with a column stays a
        // variable. Otherwise, with nothing pending, the recorded value is used as a number; a
        // pending model variable takes its value from the view; anything else is marked
        // unresolved, which the handlers refuse because they ask for a number or a variable.
        const bool model_variable = s.ref >= 1 && s.ref <= view.variables;
        if (model_variable && view.column_of(s.ref) >= 0) {
          // a variable of the rows
        } else if (a.pending == 0) {
          s = Slot{a.value, tag::NUMBER, -1, 0};
        } else if (model_variable) {
          s = Slot{view.value(a.ref), tag::NUMBER, -1, 0};
        } else {
          s = Slot{0.0, tag::UNRESOLVED, -1, a.pending};
        }
      }
      // Splits the arguments the way Declaration::arg reads them back.
      if (k <= DECLARATION_ARGS) d.args[k] = s;
      else d.more.push_back(s);
    }
    const std::int32_t st = APPLY_SP_DECLARATION(ws, env, view, d);
    if (st == row_status::OK) continue;
    line = r.line;
    // A declaration fault comes back negated and is returned as its plain sp_status; a positive
    // row_status is shifted by ROW_FAILURE so that the two ranges stay distinguishable.
    return st < 0 ? -st : analysis_status::ROW_FAILURE + st;
  }
  return 0;
}

// Needs the rows to exist with their names and stage cells. Statuses are returned without the sign
// change used above, and 1 means the workspace is short. On a faulty declaration line holds its
// source line.
std::int32_t FINISH_SP_DECLARATIONS(std::int32_t* ws, TVKTYPE& env, std::int32_t& line) {
  StochasticData& data = env.generator.stochastic;
  line = 0;
  // The declarations that name rows, in the order given.
  ModelAccess& model = model_tables(ws, env);
  std::vector<std::int32_t> subscripts;
  for (std::int32_t at = 0; at < data.row_declarations.count;) {
    // The record is fetched anew on each round and copied out, subscripts included, before
    // chance_rows grows, since growth may move the list r points into.
    const std::int32_t* r = int_list(ws, env, data.row_declarations) + at;
    const std::int32_t kind = r[0], value = r[1], object = r[3], d = r[4];
    line = r[2];
    subscripts.assign(r + row_declaration::HEADER, r + row_declaration::HEADER + d);
    // Records differ in length, so the next one starts after this one's own subscripts.
    at += row_declaration::HEADER + d;
    const std::int32_t row = model.row_instance(object, subscripts.data());
    if (kind == row_declaration::STAGE) {
      if (row < 1) return sp_status::STAGE_USAGE;
      std::int32_t& stage = int_entry(ws, env, env.generator.tables.row_stoc_id[RT_STAGE], row);
      if (stage != UNSET_MARK) return sp_status::REPEATED;
      stage = value;
      // Marks the stage as one given by a declaration.
      int_entry(ws, env, env.generator.tables.row_stoc_id[RT_STAGE_SET], row) = 1;
    } else {
      if (row < 1) return sp_status::CHANCE_USAGE;
      if (!grow_gen_list(ws, env, data.chance_rows, BT_INT, 2)) return 1;
      // Stored as row, then set, the pair order that the structure check's chance_sets reads.
      push_int(ws, env, data.chance_rows, row);
      push_int(ws, env, data.chance_rows, value);
    }
  }
  // A variable bound to a distribution must be a random variable.
  for (std::int32_t k = 0; k < data.bindings.count / 2; ++k) {
    const std::int32_t v = int_list(ws, env, data.bindings)[2 * k + 1];
    // A random variable's stage is negative, so a bound variable with an ordinary stage is refused
    // here, with the line of the statement that bound it.
    if (int_entry(ws, env, env.compiler.tables.vars.stoc_id[VT_STAGE], v) >= 0) {
      line = int_list(ws, env, data.binding_line)[k];
      return sp_status::NOT_RANDOM;
    }
  }
  // The loop over the row declarations leaves its last line behind, so it is cleared for a
  // successful return.
  line = 0;
  return 0;
}

}  // namespace tv
