// The stochastic data of a model: what its stochastic declarations record
// while the rows of a generation are defined (stages of variables and rows,
// random variables, distributions and outcome tables, their instances and
// bindings, correlations, sample sizes, chance-constrained sets), read by the
// structure checks, the stage table and dump and the hand-over to the solver
// library, and the figures of the last stochastic solve. Everything here is
// workspace blocks held by id and plain counts; RESET_STOCDATA
// (model/stochastic_data.h) releases it whenever the generated model is
// released, so nothing of it outlives its generation.
//
// The stage count cell is the compiler's `CompiledTables::stochastic` (-1: no
// stages; else the highest stage). The stage of each variable is the
// variable table VT_STAGE: a stage, the unset mark 2147483640, or for a
// random variable the one's complement of its stage (always negative); the
// stage of each row the row table RT_STAGE.
#pragma once

#include <cstdint>

#include "state/compiler_state.h"

namespace tv {

// A growing list in one workspace block (4-byte or 8-byte entries).
struct GenList {
  std::int32_t id;
  std::int32_t count;
  std::int32_t capacity;
};

// Kinds of distribution definitions: the first number of a definition's data.
namespace dist_kind {
inline constexpr std::int32_t ATTRIBUTE_TABLE = 0;   // @SPDISTTABLE: outcome attribute [, probabilities]
inline constexpr std::int32_t OUTCOME_TABLE = 1;     // @SPTABLESHAPE with @SPTABLEOUTC outcomes
inline constexpr std::int32_t FIRST_PARAMETRIC = 2;  // @SPDISTNORM ..
inline constexpr std::int32_t LAST_PARAMETRIC = 27;  // @SPDISTSMST
}  // namespace dist_kind

// Correlation types.
namespace corr_type {
inline constexpr std::int32_t NONE = 0, PEARSON = 1, KENDALL = 2, SPEARMAN = 3;
}

// What a declaration that names a row records until the rows are named
// (a row of RowDeclaration ints in `row_declarations`): its kind, its value
// (a stage or a chance set), its model line, the row object and the member
// numbers of its subscripts.
namespace row_declaration {
inline constexpr std::int32_t STAGE = 1;   // @SPSTGROW
inline constexpr std::int32_t CHANCE = 2;  // @SPCHANCE( set, row)
inline constexpr std::int32_t HEADER = 5;  // kind, value, line, object, subscript count
}  // namespace row_declaration

// What a scenario load fetched (or failed to): 0 everything; +1 the
// outcomes of the random variables (and the probability) could not be had;
// +2 the primal values, or a row's value; +4 the dual prices or the reduced
// costs.
namespace scenario_parts {
inline constexpr std::int32_t OUTCOMES = 1, PRIMAL = 2, DUALS = 4;
inline constexpr std::int32_t NOTHING_LOADED = OUTCOMES | PRIMAL;
}  // namespace scenario_parts

// The scenario store: every scenario's solution of the last stochastic
// solve, kept in the workspace so that calculation sections switch between
// scenarios without asking the solver library again. Scenario k's record (k
// 1-based) starts at element (k-1)(2V + 2R + 2) of `values_id` (doubles):
// its probability, its objective, the V variable values, the V reduced
// costs, the R row slacks, the R dual prices. `parts_id` (4-byte) holds
// each scenario's scenario_parts. The statistics of the random variables
// (by their order among the random variables): probability-weighted mean,
// standard deviation, smallest and largest outcome; minus the engine's
// infinity where a scenario's outcome could not be had.
struct ScenarioStore {
  std::int32_t scenarios;  // S; 0: nothing stored
  std::int32_t vars;       // V at the save
  std::int32_t own_vars;   // the model's own variables at the save
  std::int32_t rows;       // R at the save
  std::int32_t values_id;
  std::int32_t parts_id;
  std::int32_t rv_mean_id;
  std::int32_t rv_stddev_id;
  std::int32_t rv_min_id;
  std::int32_t rv_max_id;
};

// The stochastic declarations a calculation section or a procedure ran, in
// the order run, for every generation of the compiled model to apply before
// the declarations of the model's own sections (model/stochastic_data.h
// writes and reads them). They belong to the compiled model: a generation's
// release keeps them, a new compilation or a new model releases them. One
// 4-byte block, one record after another (CALC_DECLARATION_HEADER words,
// then the arguments, the row reference and the texts).
struct CalcDeclarations {
  GenList words;
  std::int32_t count;
};

struct StochasticData {
  // Distribution definitions, numbered 1..definitions.count by their names
  // (a generated name beginning with "@" for a parametric distribution and an
  // attribute table). def_start(k) is the 1-based start of definition k in
  // def_data (doubles); def_start(count + 1) its end. The data: the kind,
  // then for an outcome table its random-variable count c and outcome count
  // n; for an attribute table the outcome attribute and the probability
  // attribute (0: equally probable); for a parametric one its parameters.
  NameTable definitions;
  GenList def_start;
  GenList def_data;
  // The outcomes of outcome tables as declared, value by value: the table of
  // each value (4-byte) and the value (8-byte); per table the values run
  // probability, c outcome values, probability, ...
  GenList outcome_table;
  GenList outcome_value;
  // Instances (live distributions), numbered by their names; the definition
  // of each (4-byte).
  NameTable instances;
  GenList instance_def;
  // The random variables bound to instances, in the order bound: (instance,
  // variable) pairs; and the model line of each binding (for messages).
  GenList bindings;
  GenList binding_line;
  // Correlations: (first variable, second variable) pairs, their
  // coefficients (8-byte) and the type of all of them (corr_type).
  GenList correlation_vars;
  GenList correlation_coef;
  std::int32_t correlation_type;
  // Sample sizes: entry s + 1 for stage s, 0 where none was given.
  GenList sample_sizes;
  // Chance-constrained sets, numbered by their names: per set its sense
  // (1 ">=", -1 "<="), and its probability and objective weight (two
  // doubles); the (row, set) pairs of their rows (CHANCE_ROWS), after the
  // generation sorted by set; and, in the same order, each row's 0-based
  // constraint index in the solver library.
  NameTable chance_sets;
  GenList chance_sense;
  GenList chance_values;
  GenList chance_rows;
  GenList chance_solver_rows;
  // Declarations that name rows, kept until the rows have names.
  GenList row_declarations;
  // The random variables P: the last P explicit variables of the order.
  std::int32_t random_count;
  // Set once a stochastic declaration was applied in this generation.
  std::int32_t declared;
  // After the hand-over: the solver library has the stochastic data.
  std::int32_t handed_over;

  // Figures of the last stochastic solve (minus the engine's infinity when
  // not available): the expected objective EV, the wait-and-see objective
  // WS, EVPI, the mean-outcome policy's objective EM, EVMU; the scenario
  // count, the 1-based index of the scenario that made the model
  // infeasible (0 the non-anticipativity rows, -1 none), and the sizes of
  // the deterministic equivalent in the order of the model statistics:
  // variables, nonlinear variables, integer variables, constraints (with
  // the objective), nonlinear constraints, nonzeros, nonlinear nonzeros
  // (-1 unknown).
  double ev, ws, evpi, em, evmu;
  std::int32_t scenario_count;
  std::int32_t infeasible_scenario;
  std::int32_t deteq_counts[7];

  // The scenario whose solution is current (0: none), its probability (-1
  // when it could not be had) and its objective; the scenario a calculation
  // section selected from the store (0: none; the solution report then
  // shows it alone); the store.
  std::int32_t current_scenario;
  std::int32_t selected_scenario;
  double scenario_probability;
  double scenario_objective;
  ScenarioStore store;
};

}  // namespace tv
