// The loaders of the stochastic data and the queries of what was loaded.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "stochastic/correlation.h"
#include "stochastic/families.h"
#include "store/guard.h"
#include "stochastic/stoc.h"

using namespace pelka;
using namespace pelka::stoc;

namespace pelka::api {
namespace {

// Checks the stages, random variables, distributions, correlations, chance constraints and sample
// sizes a caller hands over and keeps them in the model's stochastic Input, from which the queries
// read. PXsetNumStages has to come first, since stages are checked against its count, and
// PXloadStocParData before any distribution or correlation, since these name random variables by
// index. The field rv_owner ties each random variable to at most one block or distribution.
// Distributions, correlations and chance constraints are built in a local object and stored only
// after their checks pass, so a refused call leaves the earlier data as it was.
constexpr double PROBABILITY_TOLERANCE = 1e-5;

bool stage_in_range(const Input& in, std::int32_t s) { return s >= 0 && s < in.n_stages; }

// The model of a handle with stochastic data whose random variables are
// known (PXloadStocParData ran).
int with_params(pxModel handle, Model*& m, StocData*& d) {
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  // A negative count means that no random variables were loaded; 0 passes, as a load with none of
  // them is valid.
  return d->input.n_params < 0 ? PXERR_STOC_NO_DATA : 0;
}

// Sizes the per-row and per-stage data and clears it, so stages of rows and sample sizes loaded
// earlier are lost and must be loaded after this call.
int PXsetNumStages(pxModel handle, int n) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (!m->loaded) return PXERR_NO_MODEL_LOADED;
  if (n < 1) return PXERR_INVALID_INPUT;
  StocData& d = m->stoc.make();
  d.input.n_stages = n;
  d.input.row_stage.assign(m->program.rows.size(), PX_STAGE_NONE);
  // A size of 0 means none given; PXloadSampleSizes then checks the stage with the size from the
  // parameter instead.
  d.input.sample_size.assign(static_cast<std::size_t>(n), 0);
  return 0;
}

// Reads stages up to PX_STAGE_END or one per column, whichever comes first, so an array shorter
// than the columns must carry the mark. With 4 columns and the stages 0, 1, PX_STAGE_END, the last
// two columns stay at PX_STAGE_NONE.
int PXloadVariableStages(pxModel handle, const int* stages) {
  Model* m;
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  if (stages == nullptr) return PXERR_INVALID_NULL;
  Input& in = d->input;
  // One stage per column, up to the end mark; columns after it are inferred.
  std::vector<std::int32_t> v(static_cast<std::size_t>(m->program.n_vars), PX_STAGE_NONE);
  for (std::int32_t j = 0; j < m->program.n_vars && stages[j] != PX_STAGE_END; ++j) {
    if (stages[j] != PX_STAGE_NONE && !stage_in_range(in, stages[j])) return PXERR_STOC_BAD_STAGE;
    v[static_cast<std::size_t>(j)] = stages[j];
  }
  in.var_stage = std::move(v);
  // Keeps a later PXloadStocParData from resetting these stages to PX_STAGE_NONE.
  in.var_stages_loaded = true;
  data_changed(*d);
  return 0;
}

// Reads a stage for every row; unlike PXloadVariableStages it has no end mark, so the array must
// be as long as the rows. Null is accepted only when the model has no rows.
int PXloadConstraintStages(pxModel handle, const int* stages) {
  Model* m;
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  if (stages == nullptr && !m->program.rows.empty()) return PXERR_INVALID_NULL;
  Input& in = d->input;
  std::vector<std::int32_t> v(m->program.rows.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (stages[i] != PX_STAGE_NONE && !stage_in_range(in, stages[i])) return PXERR_STOC_BAD_STAGE;
    v[i] = stages[i];
  }
  in.row_stage = std::move(v);
  data_changed(*d);
  return 0;
}

// Replaces the random variables as a whole. Blocks, distributions and the correlation refer to
// them by index, so they are dropped here and must be added again; chance constraints and sample
// sizes stay.
int PXloadStocParData(pxModel handle, int n_params, const int* stages, const double* values) {
  Model* m;
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  Input& in = d->input;
  if (n_params < 0) return PXERR_INVALID_INPUT;
  if (n_params > 0 && stages == nullptr) return PXERR_INVALID_NULL;
  const std::int32_t n_dec = m->program.n_vars;
  std::vector<std::int32_t> st(static_cast<std::size_t>(n_params));
  // The caller's codes are turned into stages counted from 0 in a local list, so a bad one is
  // refused before the old data is touched.
  for (std::size_t k = 0; k < st.size(); ++k) {
    st[k] = stage_of_code(stages[k]);
    if (!stage_in_range(in, st[k])) return PXERR_STOC_BAD_STAGE;
  }
  in.n_params = n_params;
  in.rv_stage = std::move(st);
  in.rv_value.assign(static_cast<std::size_t>(n_params), 0.0);
  // Without values each random variable keeps the 0 set above.
  if (values != nullptr) std::copy(values, values + n_params, in.rv_value.begin());
  // -1 marks a variable that has no distribution yet. PXaddDiscreteBlocks puts a block index of 0
  // or more here, PXaddParamDistIndep a number of -2 or less.
  in.rv_owner.assign(static_cast<std::size_t>(n_params), -1);
  in.blocks.clear();
  in.dists.clear();
  in.has_correlation = false;
  if (!in.var_stages_loaded) in.var_stage.assign(static_cast<std::size_t>(n_dec), PX_STAGE_NONE);
  data_changed(*d);
  return ensure_stages(*m, *d);
}

// Adds a joint discrete distribution of some random variables of one stage, given as n outcomes.
// The array start holds n + 1 offsets into params and values, and the first outcome fixes which
// variables the block has and in what order their values are kept.
int PXaddDiscreteBlocks(pxModel handle, int stage, int n, const double* prob, const int* start, const int* params,
                        const double* values) {
  Model* m;
  StocData* d;
  if (int rc = with_params(handle, m, d); rc != 0) return rc;
  Input& in = d->input;
  if (n < 1) return PXERR_INVALID_INPUT;
  if (prob == nullptr || start == nullptr || params == nullptr || values == nullptr) return PXERR_INVALID_NULL;
  const int c = start[1] - start[0];
  if (start[0] != 0 || c < 1) return PXERR_INVALID_INPUT;
  Block b;
  b.vars.assign(params, params + c);
  for (const std::int32_t k : b.vars)
    if (k < 0 || k >= in.n_params) return PXERR_INVALID_INDEX;
  // A repeated variable would have two places in the block, and the search below would find only
  // the first.
  if (std::set<std::int32_t>(b.vars.begin(), b.vars.end()).size() != b.vars.size()) return PXERR_INVALID_INPUT;
  for (const std::int32_t k : b.vars)
    if (in.rv_owner[static_cast<std::size_t>(k)] != -1) return PXERR_STOC_NO_DISTRIBUTION;
  b.stage = in.rv_stage[static_cast<std::size_t>(b.vars[0])];
  for (const std::int32_t k : b.vars)
    if (in.rv_stage[static_cast<std::size_t>(k)] != b.stage) return PXERR_STOC_BAD_STAGE;
  // The stage argument decides nothing; it must agree with the stage the variables already have.
  if (stage_of_code(stage) != b.stage) return PXERR_STOC_BAD_STAGE;
  // Each outcome lists the block's variables (in any order) with a value each.
  double sum = 0.0;
  b.values.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(c));
  for (int o = 0; o < n; ++o) {
    // The negated comparison refuses NaN as well as negative numbers.
    if (!(prob[o] >= 0.0) || !std::isfinite(prob[o])) return PXERR_STOC_BAD_PROBABILITY;
    sum += prob[o];
    if (start[o + 1] - start[o] != c) return PXERR_INVALID_INPUT;
    for (int e = start[o]; e < start[o + 1]; ++e) {
      // Values are stored by the block's order, not the outcome's. With the variables 4, 2 in the
      // block, outcome 1 listing 2 first puts that value at 1 * 2 + 1 = 3.
      const auto it = std::find(b.vars.begin(), b.vars.end(), params[e]);
      if (it == b.vars.end() || !std::isfinite(values[e])) return PXERR_INVALID_INPUT;
      b.values[static_cast<std::size_t>(o) * static_cast<std::size_t>(c) + static_cast<std::size_t>(it - b.vars.begin())] =
          values[e];
    }
  }
  // Leaves room for rounded input: three times 0.333333 gives 0.999999, which passes and is then
  // scaled so that the probabilities sum to 1.
  if (std::fabs(sum - 1.0) > PROBABILITY_TOLERANCE) return PXERR_STOC_BAD_PROBABILITY;
  b.prob.assign(prob, prob + n);
  for (double& p : b.prob) p /= sum;
  // Taken before the block is appended, so it is the place the block will have.
  const auto index = static_cast<std::int32_t>(in.blocks.size());
  for (const std::int32_t k : b.vars) in.rv_owner[static_cast<std::size_t>(k)] = index;
  in.blocks.push_back(std::move(b));
  data_changed(*d);
  return 0;
}

// Gives one free random variable a distribution from the library's families. The caller may leave
// out trailing parameters; the completed list is what gets checked and stored.
int PXaddParamDistIndep(pxModel handle, int code, int n_dp, int var, const double* dp) {
  Model* m;
  StocData* d;
  if (int rc = with_params(handle, m, d); rc != 0) return rc;
  Input& in = d->input;
  const FamilyInfo* f = family_of(code);
  if (f == nullptr || n_dp < f->min_params || n_dp > f->n_params) return PXERR_STOC_BAD_DISTRIBUTION;
  if (dp == nullptr) return PXERR_INVALID_NULL;
  const std::vector<double> params = full_params(*f, dp, n_dp);
  if (!family_valid(*f, params.data())) return PXERR_STOC_BAD_DISTRIBUTION;
  if (var < 0 || var >= in.n_params) return PXERR_INVALID_INDEX;
  if (in.rv_owner[static_cast<std::size_t>(var)] != -1) return PXERR_STOC_NO_DISTRIBUTION;
  ParamDist pd;
  pd.var = var;
  pd.code = code;
  pd.params = params;
  // The place in dists is stored as -index - 2: the first distribution gives -2, the third -4.
  // That keeps it apart from -1 for a free variable and from block indices. It has to be computed
  // before the append below.
  in.rv_owner[static_cast<std::size_t>(var)] = -static_cast<std::int32_t>(in.dists.size()) - 2;
  in.dists.push_back(std::move(pd));
  data_changed(*d);
  return 0;
}

// Replaces the whole correlation with n entries of two variables and their coefficient; with n at
// 0, and n_used at 0 to match, it removes the correlation.
int PXloadCorrelationMatrix(pxModel handle, int n_used, int type, int n, const int* i, const int* j, const double* r) {
  Model* m;
  StocData* d;
  if (int rc = with_params(handle, m, d); rc != 0) return rc;
  Input& in = d->input;
  if (type == 0) type = PX_CORR_PEARSON;
  if (type < PX_CORR_PEARSON || type > PX_CORR_SPEARMAN || n < 0) return PXERR_INVALID_INPUT;
  if (n > 0 && (i == nullptr || j == nullptr || r == nullptr)) return PXERR_INVALID_NULL;
  Correlation c;
  c.type = type;
  std::set<std::pair<std::int32_t, std::int32_t>> pairs;
  std::set<std::int32_t> used;
  for (int k = 0; k < n; ++k) {
    if (i[k] < 0 || i[k] >= in.n_params || j[k] < 0 || j[k] >= in.n_params) return PXERR_INVALID_INDEX;
    // The negated comparison refuses NaN too. An entry of a variable with itself is not accepted.
    if (i[k] == j[k] || !(std::fabs(r[k]) <= 1.0)) return PXERR_STOC_BAD_CORRELATION;
    // The smaller index goes first, so 2, 5 and 5, 2 count as the same pair and the second is
    // refused.
    if (!pairs.insert({std::min(i[k], j[k]), std::max(i[k], j[k])}).second) return PXERR_STOC_BAD_CORRELATION;
    used.insert(i[k]);
    used.insert(j[k]);
    c.i.push_back(i[k]);
    c.j.push_back(j[k]);
    c.r.push_back(r[k]);
  }
  // The caller's count must match the distinct variables: the pairs 0, 1 and 1, 2 use 3.
  if (n_used != static_cast<int>(used.size())) return PXERR_INVALID_INPUT;
  // Coefficients that are fine one by one can be impossible together: 0.9 for 0, 1 and for 1, 2
  // but -0.9 for 0, 2 gives a negative determinant.
  if (n > 0 && !target_matrix(c).positive_semidefinite) return PXERR_STOC_BAD_CORRELATION;
  in.has_correlation = n > 0;
  in.correlation = std::move(c);
  data_changed(*d);
  return 0;
}

// Appends a set of distinct rows with its sense, probability and weight; its place in the list is
// the index PXgetChanceConstraint takes. It needs the number of stages to be 1 but no random
// variables, so it may run before PXloadStocParData.
int PXaddChanceConstraint(pxModel handle, int sense, int n_rows, const int* rows, double p, double weight) {
  Model* m;
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  Input& in = d->input;
  if (sense != 'G' && sense != 'L' && sense != 'E') return PXERR_INVALID_INPUT;
  if (n_rows < 1) return PXERR_INVALID_INPUT;
  if (rows == nullptr) return PXERR_INVALID_NULL;
  if (in.n_stages != 1) return PXERR_STOC_BAD_STAGE;
  if (!(p >= 0.0 && p <= 1.0)) return PXERR_STOC_BAD_PROBABILITY;
  if (!std::isfinite(weight)) return PXERR_INVALID_INPUT;
  ChanceSet s;
  s.sense = static_cast<char>(sense);
  s.rows.assign(rows, rows + n_rows);
  for (const std::int32_t r : s.rows)
    if (!has_row(*m, r)) return PXERR_INVALID_INDEX;
  if (std::set<std::int32_t>(s.rows.begin(), s.rows.end()).size() != s.rows.size()) return PXERR_INVALID_INPUT;
  s.probability = p;
  s.weight = weight;
  in.chance.push_back(std::move(s));
  data_changed(*d);
  return 0;
}

// Reads one size per stage and takes a negative one as 0. The check at the end covers only stages
// with a variable in dists, so a size of 1 passes for a stage whose variables are all in blocks.
int PXloadSampleSizes(pxModel handle, const int* sizes) {
  Model* m;
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  if (sizes == nullptr) return PXERR_INVALID_NULL;
  Input& in = d->input;
  in.sample_size.assign(sizes, sizes + in.n_stages);
  for (std::int32_t& s : in.sample_size) s = std::max(s, 0);
  data_changed(*d);
  // A stage whose random variables are sampled needs two points at least.
  const std::int32_t fallback = std::max(int_param_of(*m, PX_PARAM_SP_SAMPLE_SIZE), 1);
  for (std::int32_t t = 0; t < in.n_stages; ++t) {
    const std::int32_t size = in.sample_size[static_cast<std::size_t>(t)] > 0
                                  ? in.sample_size[static_cast<std::size_t>(t)]
                                  : fallback;
    bool sampled = false;
    for (const ParamDist& pd : in.dists) sampled = sampled || in.rv_stage[static_cast<std::size_t>(pd.var)] == t;
    if (sampled && size < 2) return PXERR_STOC_SAMPLE_SIZE;
  }
  return 0;
}

// Queries of the data as loaded.

int PXgetVariableStages(pxModel handle, int* stages) {
  Model* m;
  StocData* d;
  if (int rc = with_params(handle, m, d); rc != 0) return rc;
  if (int rc = ensure_stages(*m, *d); rc != 0) return rc;
  if (stages == nullptr) return PXERR_INVALID_NULL;
  std::copy(d->input.var_stage_final.begin(), d->input.var_stage_final.end(), stages);
  return 0;
}

// The row counterpart of PXgetVariableStages; null is accepted when the model has no rows.
int PXgetConstraintStages(pxModel handle, int* stages) {
  Model* m;
  StocData* d;
  if (int rc = with_params(handle, m, d); rc != 0) return rc;
  if (int rc = ensure_stages(*m, *d); rc != 0) return rc;
  if (stages == nullptr && !m->program.rows.empty()) return PXERR_INVALID_NULL;
  std::copy(d->input.row_stage_final.begin(), d->input.row_stage_final.end(), stages);
  return 0;
}

int PXgetStocParData(pxModel handle, int* stages, double* values) {
  Model* m;
  StocData* d;
  if (int rc = with_params(handle, m, d); rc != 0) return rc;
  const Input& in = d->input;
  // Turns the stages, counted from 0 inside, back into the caller's negative codes: stage 0 is
  // given as -1, stage 2 as -3.
  if (stages != nullptr)
    for (std::size_t k = 0; k < in.rv_stage.size(); ++k) stages[k] = -in.rv_stage[k] - 1;
  put(values, in.rv_value);
  return 0;
}

// Sets are numbered from 0 in the order they were added.
int PXgetChanceConstraint(pxModel handle, int set, char* sense, int* n_rows, int* rows, double* p, double* weight) {
  Model* m;
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  const std::vector<ChanceSet>& sets = d->input.chance;
  if (set < 0 || set >= static_cast<int>(sets.size())) return PXERR_INVALID_INDEX;
  const ChanceSet& s = sets[static_cast<std::size_t>(set)];
  if (sense != nullptr) *sense = s.sense;
  if (n_rows != nullptr) *n_rows = static_cast<int>(s.rows.size());
  put(rows, s.rows);
  if (p != nullptr) *p = s.probability;
  if (weight != nullptr) *weight = s.weight;
  return 0;
}

}  // namespace
}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXsetNumStages(pxModel h, int n) {
  return guarded([&] { return api::PXsetNumStages(h, n); });
}
extern "C" int PXloadVariableStages(pxModel h, const int* stages) {
  return guarded([&] { return api::PXloadVariableStages(h, stages); });
}
extern "C" int PXloadConstraintStages(pxModel h, const int* stages) {
  return guarded([&] { return api::PXloadConstraintStages(h, stages); });
}
extern "C" int PXloadStocParData(pxModel h, int n, const int* stages, const double* values) {
  return guarded([&] { return api::PXloadStocParData(h, n, stages, values); });
}
extern "C" int PXloadSampleSizes(pxModel h, const int* sizes) {
  return guarded([&] { return api::PXloadSampleSizes(h, sizes); });
}
// The unnamed arguments are not read; the size of the block comes from start alone.
extern "C" int PXaddDiscreteBlocks(pxModel h, int stage, int n, const double* prob, const int* start, const int*,
                                   const int*, const int* params, const double* values, int) {
  return guarded([&] { return api::PXaddDiscreteBlocks(h, stage, n, prob, start, params, values); });
}
// Only code, n_dp, var and dp reach the loader; the unnamed arguments are not read.
extern "C" int PXaddParamDistIndep(pxModel h, int code, int n_dp, int var, int, int, const double* dp, int) {
  return guarded([&] { return api::PXaddParamDistIndep(h, code, n_dp, var, dp); });
}
extern "C" int PXloadCorrelationMatrix(pxModel h, int n_used, int type, int n, const int* i, const int* j,
                                       const double* r) {
  return guarded([&] { return api::PXloadCorrelationMatrix(h, n_used, type, n, i, j, r); });
}
extern "C" int PXaddChanceConstraint(pxModel h, int sense, int n_rows, const int* rows, double p, double w) {
  return guarded([&] { return api::PXaddChanceConstraint(h, sense, n_rows, rows, p, w); });
}
extern "C" int PXgetVariableStages(pxModel h, int* stages) {
  return guarded([&] { return api::PXgetVariableStages(h, stages); });
}
extern "C" int PXgetConstraintStages(pxModel h, int* stages) {
  return guarded([&] { return api::PXgetConstraintStages(h, stages); });
}
extern "C" int PXgetStocParData(pxModel h, int* stages, double* values) {
  return guarded([&] { return api::PXgetStocParData(h, stages, values); });
}
extern "C" int PXgetChanceConstraint(pxModel h, int set, char* sense, int* n_rows, int* rows, double* p, double* w) {
  return guarded([&] { return api::PXgetChanceConstraint(h, set, sense, n_rows, rows, p, w); });
}
