// The deterministic equivalent of a stochastic model: every decision
// column and row copied once per node of its stage, the random variables
// replaced by each node's outcomes, the objective the expectation over the
// scenarios; in a single-stage program the rows of random variables once
// per scenario, those of chance-constrained sets relaxed by big M.
#pragma once

#include <cstdint>
#include <vector>

#include "stochastic/stoc.h"

namespace pelka::stoc {

// A row of the core model as a function of the decisions x and the random
// variables w:
//   c0 + sum cw_k w_k + sum cww_kl w_k w_l
//      + sum_j (a_j + sum_k b_jk w_k) x_j + sum q_ij x_i x_j.
// `affine` is false for a row that is not of that shape.
struct ParamRow {
  struct Term {
    std::int32_t var;  // decision column
    double a;
    std::int32_t b_begin, b_count;  // into b
  };
  bool affine = true;
  bool random = false;  // refers to random variables
  double c0 = 0.0;
  std::vector<std::pair<std::int32_t, double>> cw;
  std::vector<std::pair<std::int32_t, std::int32_t>> cww_vars;
  std::vector<double> cww;
  std::vector<Term> x;
  std::vector<std::pair<std::int32_t, double>> b;  // (random variable, coefficient)
  std::vector<QuadTerm> q;                         // decision x decision

  double constant(const double* w) const;
  double coefficient(const Term& t, const double* w) const;
};

// The core model's rows in that form (objective first).
struct ParamModel {
  std::int32_t n_dec = 0, n_rand = 0;
  ParamRow objective;
  std::vector<ParamRow> rows;
  bool all_affine = true;  // every row and the objective; rows have no q
  // When not: the core's program with the code of every row, random
  // variable k pushed as variable n_dec + k.
  bool has_code = false;
  Program code;
};
int param_model(const Model& m, const Input& in, ParamModel& out);

// Builds the deterministic equivalent of the tree into `de` (its data
// replaced) and the layout of its copies; split (see Layout) when asked
// and the DE is a linear multistage one; named when asked: a copy of a
// core column or row takes the core's name with the number of its node
// (of its scenario in a single-stage program) where its level has several,
// the chance sets' columns and rows Z, V, U and CC names.
int build_deteq(const Model& core, const Input& in, const ParamModel& pm, const Tree& tree, Model& de, Layout& layout,
                bool split = false, bool names = false);

// The values of a split DE's columns in the compact layout: a node's
// copy from its first scenario, or (sum) the sum over its scenarios.
std::vector<double> compact_values(const Layout& l, const Tree& tree, std::int32_t n_dec,
                                   const std::vector<double>& split, bool sum);

// The outcomes of every random variable on the path of scenario s
// (values[P]).
void path_values(const Input& in, const Tree& tree, std::int64_t s, double* values);

// The DE column of decision column j on scenario s's path.
std::int64_t deteq_column(const Layout& l, const Tree& tree, const Input& in, std::int32_t j, std::int64_t s);
// The DE row of core row i on scenario s's path, -1 when it has none (a
// relaxed chance row that always holds).
std::int64_t deteq_row(const Layout& l, const Tree& tree, const Input& in, std::int32_t i, std::int64_t s);

// The tree and the rows of the core (and the DE when asked) of the data as
// it stands, built once (solve_sp.cpp).
int prepare(Model& core, StocData& d, bool deteq, const ParamModel** pm_out);

// The tree of one scenario's path (each stage its one outcome there), or of
// the mean outcome of every stage.
Tree path_tree_of(const Tree& tree, std::int64_t s, bool mean);

}  // namespace pelka::stoc
