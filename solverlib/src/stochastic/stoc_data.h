// The stochastic data of a model: what the loaders were handed (stages,
// random variables, distributions, correlations, chance constraints,
// sample sizes) and what a solve made of it (the scenario tree, the
// deterministic equivalent, the per-scenario results).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pelka.h"

namespace pelka {
struct Model;
}

namespace pelka::stoc {

// A joint outcome table over some random variables of one stage.
struct Block {
  std::int32_t stage = 0;
  std::vector<std::int32_t> vars;  // 0-based among the random variables
  std::vector<double> prob;        // per outcome
  std::vector<double> values;      // outcome-major: values[o * vars.size() + i]
};

// An independent parametric distribution of one random variable.
struct ParamDist {
  std::int32_t var = 0;
  std::int32_t code = 0;  // 7xx or 8xx (families.h)
  std::vector<double> params;
};

struct Correlation {
  std::int32_t type = PX_CORR_PEARSON;
  std::vector<std::int32_t> i, j;
  std::vector<double> r;
};

struct ChanceSet {
  char sense = 'G';  // the probability that the rows hold is >= ('G'), <= ('L'), = ('E') p
  std::vector<std::int32_t> rows;
  double probability = 0.0;
  double weight = 0.0;
};

// What the loaders were handed.
struct Input {
  std::int32_t n_stages = 0;
  std::vector<std::int32_t> var_stage;  // per decision column; PX_STAGE_NONE: inferred
  bool var_stages_loaded = false;
  std::vector<std::int32_t> row_stage;  // per constraint; PX_STAGE_NONE: inferred
  std::int32_t n_params = -1;           // P, -1 before PXloadStocParData
  std::vector<std::int32_t> rv_stage;   // per random variable, a stage
  std::vector<double> rv_value;         // per random variable, its value as loaded
  std::vector<Block> blocks;
  std::vector<ParamDist> dists;
  // Per random variable: its distribution, -1 none; b >= 0 block b,
  // -(d + 2) parametric distribution d.
  std::vector<std::int32_t> rv_owner;
  bool has_correlation = false;
  Correlation correlation;
  std::vector<ChanceSet> chance;
  std::vector<std::int32_t> sample_size;  // per stage; below 1: parameter 6601
  // The stages after inference (PXloadStocParData).
  bool inferred = false;
  std::vector<std::int32_t> var_stage_final, row_stage_final;
};

// The outcomes of one stage: each a value of every random variable of the
// stage, with its probability.
struct StageOutcomes {
  std::vector<std::int32_t> vars;  // the stage's random variables
  std::int64_t count = 1;
  std::vector<double> prob;    // per outcome
  std::vector<double> values;  // outcome-major: values[o * vars.size() + i]
  // The sampled random variables of the stage, their sample size, and
  // each sample point's values (point-major), for the correlation measures.
  std::vector<std::int32_t> sampled;
  std::int64_t sample_size = 0;
  std::vector<double> samples;
};

// The scenario tree: level t's nodes are level t-1's times stage t's
// outcomes (the last stage varies fastest). A single-stage program has one
// level whose outcomes are the scenarios and one decision node.
struct Tree {
  bool single_stage = false;
  std::vector<StageOutcomes> stages;
  std::vector<std::int64_t> nodes;   // per level
  std::vector<std::int64_t> stride;  // per level: leaves under one of its nodes
  std::int64_t scenarios = 1;
  std::vector<std::vector<double>> node_prob;  // per level, per node

  // The node at level t on the path of scenario s, and its outcome index.
  std::int64_t node_of(std::int64_t s, std::int32_t t) const { return s / stride[static_cast<std::size_t>(t)]; }
  std::int64_t outcome_of(std::int64_t node, std::int32_t t) const {
    return node % stages[static_cast<std::size_t>(t)].count;
  }
};

// Where the copies of the core's columns and rows lie in the deterministic
// equivalent. Multistage: the copies of stage t's decision columns (rows)
// for node n of level t lie at col_offset[t] + n * cols_of[t].size() + the
// column's place in its stage (rows likewise). Single stage: the decision
// columns once (col_offset[0] = 0), the rows without random variables
// once, the rows with random variables once per scenario.
//
// A large linear multistage DE is built split instead: every scenario has
// its own copy of every decision column (at split_column), equal copies of
// a node's columns tied by rows x(s) - x(s+1) = 0 after the other rows.
// Its solution is taken back into the compact layout above (a node's
// value from its first scenario, its reduced cost summed over its
// scenarios), so the queries read one layout.
struct Layout {
  std::int32_t kind = 1;  // 1 multistage, 2 single stage
  bool split = false;
  std::vector<std::vector<std::int32_t>> cols_of, rows_of;  // per stage: core columns, rows
  std::vector<std::int32_t> col_place, row_place;           // core column (row): its place in its stage
  std::vector<std::int64_t> col_offset, row_offset;
  // Single stage: the rows with random variables, per scenario at
  // row_offset[0] + s * per_scenario_rows + their place (rows_of[0] holds
  // the others, once).
  std::vector<std::int32_t> random_rows;
  std::vector<std::int32_t> random_place;  // per core row: its place in a scenario's rows, -1
  std::int64_t per_scenario_rows = 0;
  std::int64_t n_cols = 0, n_rows = 0;
};

// The figures of a solve.
struct Figures {
  bool solved = false;
  std::int32_t status = PX_STATUS_UNKNOWN2;
  double ev = 0.0, infeasibility = 0.0;
  bool have_ws = false, have_em = false;
  double ws = 0.0, em = 0.0;
  std::int64_t cause_scenario = -1;
};

struct ParamModel;  // deteq.h

// What a solve (or a build of the deterministic equivalent) made.
struct Result {
  std::unique_ptr<ParamModel> param;  // the core's rows as functions of the random variables
  bool tree_built = false;
  Tree tree;
  bool deteq_built = false;
  Layout layout;
  std::uint64_t deteq_id = 0;  // the library's own model of the deterministic equivalent
  bool deteq_integer = false;  // solved by the integer solver
  Figures figures;
  std::vector<double> primal, dual, reduced_cost;  // of the deterministic equivalent
  bool duals = false;
  ~Result();
};

struct StocData {
  Input input;
  std::unique_ptr<Result> result;  // null until a tree is built
};

}  // namespace pelka::stoc
