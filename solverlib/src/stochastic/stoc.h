// What the parts of the stochastic solver share: the stochastic data of a
// handle, stage codes, the stages after inference, and the rows of the
// core model with its random variables seen as variables.
#pragma once

#include <cstdint>
#include <vector>

#include "stochastic/stoc_data.h"
#include "store/store.h"

namespace pelka::stoc {

// The model of a handle and its stochastic data: PXERR_INVALID_HANDLE, or
// PXERR_STOC_NO_DATA for a model without any (d is then null).
int data_of(pxModel handle, Model*& m, StocData*& d);

// A stage from a stage code (-(s + 1)) or a plain stage (s >= 0).
inline std::int32_t stage_of_code(std::int32_t code) { return code < 0 ? -code - 1 : code; }

// The decision columns of the model: all its columns (the random
// variables are none; rows push them by PUSHRNDV).
inline std::int32_t decision_count(const Model& m, const Input&) { return m.program.n_vars; }

// The rows of the core model with random variable k as variable
// n_vars + k: every PUSHRNDV k of the model's code pushes that variable
// instead, and the rows are recognised again (the model's own analysis
// takes a random variable for a constant).
struct CoreForms {
  CoreForms() = default;
  CoreForms(const CoreForms&) = delete;  // points into itself
  CoreForms& operator=(const CoreForms&) = delete;
  std::int32_t n_vars = 0, n_dec = 0, n_rand = 0;
  const Analysis* a = nullptr;
  const Program* p = nullptr;
  Analysis own;
  Program own_program;
};
int core_forms(const Model& m, const Input& in, CoreForms& out);

// Calls f(variable) for every variable of a row form: its linear terms,
// both variables of each quadratic term and its nonlinear variables (a
// variable may come more than once).
template <class F>
void for_members(const Analysis& a, const RowForm& r, F&& f) {
  for (std::int64_t k = 0; k < r.lin.count; ++k) f(a.lin[static_cast<std::size_t>(r.lin.begin + k)].var);
  for (std::int64_t k = 0; k < a.quad_of(r).count; ++k) {
    const QuadTerm& q = a.quad[static_cast<std::size_t>(a.quad_of(r).begin + k)];
    f(q.var1);
    f(q.var2);
  }
  for (std::int64_t k = 0; k < a.nl_of(r).count; ++k) f(a.nl[static_cast<std::size_t>(a.nl_of(r).begin + k)]);
}

// Builds the scenario tree of the data (tree.cpp): the outcomes of every
// stage, sampled where they are to be, and the nodes. Returns 0 or
// PXERR_STOC_NO_DISTRIBUTION, PXERR_STOC_BAD_CORRELATION,
// PXERR_STOC_TOO_MANY_SCENARIOS.
int build_tree(const Model& m, const Input& in, Tree& tree);

// The number of scenarios the data gives, without sampling.
double scenario_count(const Model& m, const Input& in);

// Infers the stages left open (once per change of the data): a row's
// stage is the largest stage among its variables and random variables
// (or the stage it was given), a variable's the largest stage of its rows.
// Returns 0, PXERR_STOC_BAD_STAGE or PXERR_STOC_NO_RECOURSE.
int ensure_stages(const Model& m, StocData& d);

// The data changed: what was inferred and solved is out of date.
void data_changed(StocData& d);

// The threads of the library's own parallel work on this model.
int threads_of(const Model& m);

// Integer and double parameters of a model.
int int_param_of(const Model& m, int number);
double double_param_of(const Model& m, int number);

}  // namespace pelka::stoc
