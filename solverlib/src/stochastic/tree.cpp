// The scenario tree: the outcomes of every stage (outcome tables
// enumerated or sampled, parametric distributions sampled by Latin
// hypercube, correlations induced by rank reordering) and the nodes.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "stochastic/correlation.h"
#include "stochastic/families.h"
#include "code/functions.h"
#include "stochastic/random.h"
#include "stochastic/stoc.h"

namespace pelka::stoc {
namespace {

constexpr double MAX_SCENARIOS = 2147483647.0;
constexpr std::int64_t SUM_CHUNK = 4096;  // points per partial sum: the sums do not depend on the threads

enum Purpose : std::uint64_t { STRATA = 1, JITTER = 2, SCORES = 3 };

// Loops of fewer items run on the calling thread: waking a team costs more.
template <class T>
bool parallel(T items) {
  return static_cast<std::int64_t>(items) >= 2048;
}

// What a stage's outcomes are made of.
struct StagePlan {
  std::vector<std::int32_t> vars;            // the stage's random variables, ascending
  std::vector<std::int32_t> tables;          // outcome tables enumerated
  std::vector<std::int32_t> sampled_blocks;  // outcome tables sampled
  std::vector<std::int32_t> sampled_dists;   // parametric distributions (all sampled)
  std::int64_t n = 1;                        // sample size; 1 when nothing is sampled
  double combos = 1;                         // outcomes of the enumerated tables
};

std::int64_t sample_size(const Model& m, const Input& in, std::int32_t t) {
  const std::int32_t given = t < static_cast<std::int32_t>(in.sample_size.size())
                                 ? in.sample_size[static_cast<std::size_t>(t)]
                                 : 0;
  return given > 0 ? given : std::max(int_param_of(m, PX_PARAM_SP_SAMPLE_SIZE), 1);
}

std::int32_t correlated_var(const Input& in, const Block& b);

std::vector<StagePlan> plan_stages(const Model& m, const Input& in) {
  std::vector<StagePlan> plans(static_cast<std::size_t>(in.n_stages));
  for (std::size_t k = 0; k < in.rv_stage.size(); ++k)
    plans[static_cast<std::size_t>(in.rv_stage[k])].vars.push_back(static_cast<std::int32_t>(k));
  for (std::size_t d = 0; d < in.dists.size(); ++d)
    plans[static_cast<std::size_t>(in.rv_stage[static_cast<std::size_t>(in.dists[d].var)])].sampled_dists.push_back(
        static_cast<std::int32_t>(d));
  // Tables are enumerated unless the parameters ask for sampling them, or
  // their scenarios would pass the limit.
  bool sample_tables = int_param_of(m, PX_PARAM_SP_SAMPLE_CONTINUOUS) == 0;
  auto count = [&](bool sampled_tables) {
    double total = 1;
    for (std::int32_t t = 0; t < in.n_stages; ++t) {
      bool any_sampled = false;
      double c = 1;
      for (const Block& b : in.blocks)
        if (b.stage == t) {
          if (sampled_tables || correlated_var(in, b) >= 0) any_sampled = true;
          else c *= static_cast<double>(b.prob.size());
        }
      for (const ParamDist& pd : in.dists)
        any_sampled = any_sampled || in.rv_stage[static_cast<std::size_t>(pd.var)] == t;
      total *= c * (any_sampled ? static_cast<double>(sample_size(m, in, t)) : 1.0);
    }
    return total;
  };
  const int limit = int_param_of(m, PX_PARAM_SP_MAX_SCENARIOS);
  if (!sample_tables && limit >= 0 && count(false) > limit) sample_tables = true;
  // A table with a correlated variable is sampled: its outcomes take the
  // order the correlation induces.
  for (std::size_t b = 0; b < in.blocks.size(); ++b) {
    StagePlan& p = plans[static_cast<std::size_t>(in.blocks[b].stage)];
    const bool sampled = sample_tables || correlated_var(in, in.blocks[b]) >= 0;
    (sampled ? p.sampled_blocks : p.tables).push_back(static_cast<std::int32_t>(b));
  }
  for (std::size_t t = 0; t < plans.size(); ++t) {
    StagePlan& p = plans[t];
    if (!p.sampled_blocks.empty() || !p.sampled_dists.empty()) p.n = sample_size(m, in, static_cast<std::int32_t>(t));
    for (const std::int32_t b : p.tables)
      p.combos *= static_cast<double>(in.blocks[static_cast<std::size_t>(b)].prob.size());
  }
  return plans;
}

// Lower Cholesky factor of a k x k matrix; false when it is not positive
// definite.
bool cholesky(const std::vector<double>& a, std::size_t k, std::vector<double>& l) {
  l.assign(k * k, 0.0);
  for (std::size_t i = 0; i < k; ++i)
    for (std::size_t j = 0; j <= i; ++j) {
      double s = a[i * k + j];
      for (std::size_t p = 0; p < j; ++p) s -= l[i * k + p] * l[j * k + p];
      if (i == j) {
        if (!(s > 1e-12)) return false;
        l[i * k + i] = std::sqrt(s);
      } else {
        l[i * k + j] = s / l[j * k + j];
      }
    }
  return true;
}

// The strata of correlated variables (Iman-Conover): normal scores of
// independent permutations, turned to the target correlation, and each
// variable's strata ordered as its column of scores.
std::vector<std::vector<std::int64_t>> induced_strata(std::uint64_t seed, std::int32_t stage,
                                                      const std::vector<std::int32_t>& vars,
                                                      const std::vector<double>& factor, std::int64_t n, int threads) {
  const auto k = vars.size();
  const auto nk = static_cast<std::size_t>(n) * k;
  std::vector<double> s(nk);
  std::vector<Permutation> perm;
  for (const std::int32_t v : vars)
    perm.emplace_back(stream_key(seed, static_cast<std::uint64_t>(stage), static_cast<std::uint64_t>(v), SCORES),
                      static_cast<std::uint64_t>(n));
#pragma omp parallel for num_threads(threads) if (parallel(n)) schedule(dynamic, 512)
  for (std::int64_t i = 0; i < n; ++i)
    for (std::size_t a = 0; a < k; ++a)
      s[static_cast<std::size_t>(i) * k + a] = normal_inverse(
          (static_cast<double>(perm[a](static_cast<std::uint64_t>(i))) + 1.0) / (static_cast<double>(n) + 1.0));
  // The scores' own correlation E (their mean is 0: each column holds the
  // same symmetric scores), summed in fixed chunks.
  const std::int64_t chunks = (n + SUM_CHUNK - 1) / SUM_CHUNK;
  std::vector<double> partial(static_cast<std::size_t>(chunks) * k * k, 0.0);
#pragma omp parallel for num_threads(threads) if (parallel(n)) schedule(static)
  for (std::int64_t c = 0; c < chunks; ++c) {
    double* out = partial.data() + static_cast<std::size_t>(c) * k * k;
    for (std::int64_t i = c * SUM_CHUNK; i < std::min(n, (c + 1) * SUM_CHUNK); ++i) {
      const double* row = s.data() + static_cast<std::size_t>(i) * k;
      for (std::size_t a = 0; a < k; ++a)
        for (std::size_t b = 0; b <= a; ++b) out[a * k + b] += row[a] * row[b];
    }
  }
  std::vector<double> e(k * k, 0.0);
  for (std::int64_t c = 0; c < chunks; ++c)
    for (std::size_t x = 0; x < k * k; ++x) e[x] += partial[static_cast<std::size_t>(c) * k * k + x];
  for (std::size_t a = 0; a < k; ++a)
    for (std::size_t b = 0; b < a; ++b) e[b * k + a] = e[a * k + b];
  std::vector<double> diag(k);
  for (std::size_t a = 0; a < k; ++a) diag[a] = std::sqrt(e[a * k + a]);
  for (std::size_t a = 0; a < k; ++a)
    for (std::size_t b = 0; b < k; ++b) e[a * k + b] /= diag[a] * diag[b];
  std::vector<double> q;
  for (double jitter = 0.0; !cholesky(e, k, q); jitter = jitter == 0.0 ? 1e-10 : jitter * 10)
    for (std::size_t a = 0; a < k; ++a) e[a * k + a] = 1.0 + jitter;
  // t_i = factor * q^-1 * s_i.
  std::vector<double> t(nk);
#pragma omp parallel for num_threads(threads) if (parallel(n)) schedule(dynamic, 512)
  for (std::int64_t i = 0; i < n; ++i) {
    const double* si = s.data() + static_cast<std::size_t>(i) * k;
    double z[64];
    std::vector<double> big;
    double* zi = z;
    if (k > 64) {
      big.resize(k);
      zi = big.data();
    }
    for (std::size_t a = 0; a < k; ++a) {
      double v = si[a];
      for (std::size_t b = 0; b < a; ++b) v -= q[a * k + b] * zi[b];
      zi[a] = v / q[a * k + a];
    }
    for (std::size_t a = 0; a < k; ++a) {
      double v = 0.0;
      for (std::size_t b = 0; b < k; ++b) v += factor[a * k + b] * zi[b];
      t[static_cast<std::size_t>(i) * k + a] = v;
    }
  }
  std::vector<std::vector<std::int64_t>> strata(k, std::vector<std::int64_t>(static_cast<std::size_t>(n)));
#pragma omp parallel for num_threads(threads) if (k > 1 && parallel(n)) schedule(dynamic, 1)
  for (std::size_t a = 0; a < k; ++a) {
    std::vector<std::int64_t> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::int64_t x, std::int64_t y) {
      const double tx = t[static_cast<std::size_t>(x) * k + a], ty = t[static_cast<std::size_t>(y) * k + a];
      return tx < ty || (tx == ty && x < y);
    });
    for (std::int64_t r = 0; r < n; ++r) strata[a][static_cast<std::size_t>(order[static_cast<std::size_t>(r)])] = r;
  }
  return strata;
}

// The random variable of a block that a correlation names, or -1.
std::int32_t correlated_var(const Input& in, const Block& b) {
  if (!in.has_correlation) return -1;
  for (const std::int32_t v : b.vars)
    for (std::size_t k = 0; k < in.correlation.i.size(); ++k)
      if (in.correlation.i[k] == v || in.correlation.j[k] == v) return v;
  return -1;
}

// A sampled item of a stage: a parametric variable or a sampled table. Its
// key variable is the one a correlation may name (a table's outcomes are
// then drawn in the order of that variable's values).
struct SampledItem {
  std::int32_t dist = -1, block = -1;
  std::int32_t key = -1;
  std::uint64_t label = 0;
  std::vector<std::int64_t> strata;  // empty: a permutation of its own
};

// The sampled items of a stage: the parametric variables, then the
// sampled tables.
std::vector<SampledItem> sampled_items(const Input& in, const StagePlan& plan) {
  std::vector<SampledItem> items;
  for (const std::int32_t d : plan.sampled_dists) {
    const std::int32_t v = in.dists[static_cast<std::size_t>(d)].var;
    items.push_back({d, -1, v, static_cast<std::uint64_t>(v), {}});
  }
  for (const std::int32_t b : plan.sampled_blocks)
    items.push_back({-1,
                     b,
                     correlated_var(in, in.blocks[static_cast<std::size_t>(b)]),
                     static_cast<std::uint64_t>(in.n_params + b),
                     {}});
  return items;
}

// Correlated variables of the stage take their strata from the scores of
// the stage's part of the target correlation.
void correlate_items(const Input& in, std::int32_t stage, const TargetMatrix& target, std::uint64_t seed,
                     std::int64_t n, int threads, std::vector<SampledItem>& items) {
  std::vector<std::int32_t> vars;
  std::vector<std::size_t> at;
  for (std::size_t a = 0; a < target.vars.size(); ++a)
    if (in.rv_stage[static_cast<std::size_t>(target.vars[a])] == stage) {
      vars.push_back(target.vars[a]);
      at.push_back(a);
    }
  if (vars.empty()) return;
  // The factor of the stage's part of the target: the target is block
  // diagonal by stage, so its rows restricted to the stage's columns.
  const std::size_t k = vars.size(), all = target.vars.size();
  std::vector<double> sub(k * k);
  for (std::size_t a = 0; a < k; ++a)
    for (std::size_t b = 0; b < k; ++b) sub[a * k + b] = target.c[at[a] * all + at[b]];
  std::vector<double> values, vecs, factor(k * k);
  symmetric_eigen(sub, static_cast<int>(k), values, vecs);
  for (std::size_t a = 0; a < k; ++a)
    for (std::size_t b = 0; b < k; ++b) factor[a * k + b] = vecs[a * k + b] * std::sqrt(std::max(values[b], 0.0));
  auto strata = induced_strata(seed, stage, vars, factor, n, threads);
  for (SampledItem& it : items) {
    const auto pos = std::find(vars.begin(), vars.end(), it.key);
    if (it.key >= 0 && pos != vars.end()) it.strata = std::move(strata[static_cast<std::size_t>(pos - vars.begin())]);
  }
}

// The uniform of an item's sample point i: its stratum (from its own
// permutation or the correlation's strata) jittered within the stratum.
class StratifiedUniform {
 public:
  StratifiedUniform(const SampledItem& it, std::uint64_t seed, std::int32_t stage, std::int64_t n)
      : strata_(it.strata),
        jitter_(stream_key(seed, static_cast<std::uint64_t>(stage), it.label, JITTER)),
        perm_(stream_key(seed, static_cast<std::uint64_t>(stage), it.label, STRATA), static_cast<std::uint64_t>(n)),
        n_(n) {}
  double operator()(std::int64_t i) const {
    const std::int64_t r = strata_.empty() ? static_cast<std::int64_t>(perm_(static_cast<std::uint64_t>(i)))
                                           : strata_[static_cast<std::size_t>(i)];
    return (static_cast<double>(r) + uniform(jitter_, static_cast<std::uint64_t>(r))) / static_cast<double>(n_);
  }

 private:
  const std::vector<std::int64_t>& strata_;
  std::uint64_t jitter_;
  Permutation perm_;
  std::int64_t n_;
};

// A parametric variable's n values by inversion of its distribution, into
// column `column` of the ns-wide sample points.
int sample_distribution(const ParamDist& pd, const StratifiedUniform& u_of, std::int64_t n, std::size_t ns,
                        std::size_t column, int threads, std::vector<double>& samples) {
  const Inverter inverse(*family_of(pd.code), pd.params);
  bool bad = false;
#pragma omp parallel for num_threads(threads) if (parallel(n)) schedule(dynamic, 512) reduction(|| : bad)
  for (std::int64_t i = 0; i < n; ++i) {
    const double v = inverse(u_of(i));
    bad = bad || !std::isfinite(v);
    samples[static_cast<std::size_t>(i) * ns + column] = v;
  }
  return bad ? PXERR_STOC_BAD_DISTRIBUTION : 0;
}

// A table's n outcomes by inversion of its distribution, in the order of
// its key variable's values when a correlation names one, into the
// columns from `column` on of the ns-wide sample points.
void sample_table(const Block& b, std::int32_t key, const StratifiedUniform& u_of, std::int64_t n, std::size_t ns,
                  std::size_t column, int threads, std::vector<double>& samples) {
  const std::size_t c = b.vars.size();
  std::vector<std::size_t> order(b.prob.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (key >= 0) {
    const auto kp = static_cast<std::size_t>(std::find(b.vars.begin(), b.vars.end(), key) - b.vars.begin());
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return b.values[x * c + kp] < b.values[y * c + kp]; });
  }
  std::vector<double> cum(order.size());
  double sum = 0.0;
  for (std::size_t o = 0; o < order.size(); ++o) cum[o] = sum += b.prob[order[o]];
#pragma omp parallel for num_threads(threads) if (parallel(n)) schedule(dynamic, 512)
  for (std::int64_t i = 0; i < n; ++i) {
    const auto pos = std::min<std::size_t>(
        static_cast<std::size_t>(std::lower_bound(cum.begin(), cum.end(), u_of(i)) - cum.begin()), cum.size() - 1);
    const std::size_t idx = order[pos];
    for (std::size_t e = 0; e < c; ++e) samples[static_cast<std::size_t>(i) * ns + column + e] = b.values[idx * c + e];
  }
}

// The sample points: the values of every sampled variable, point-major
// (out.sampled names the columns: each item's variables in turn).
int sample_points(const Input& in, const std::vector<SampledItem>& items, std::uint64_t seed, std::int32_t stage,
                  std::int64_t n, int threads, StageOutcomes& out) {
  std::vector<std::size_t> first(items.size());
  for (std::size_t a = 0; a < items.size(); ++a) {
    const SampledItem& it = items[a];
    first[a] = out.sampled.size();
    if (it.dist >= 0) {
      out.sampled.push_back(it.key);
    } else {
      const Block& b = in.blocks[static_cast<std::size_t>(it.block)];
      out.sampled.insert(out.sampled.end(), b.vars.begin(), b.vars.end());
    }
  }
  const auto ns = out.sampled.size();
  out.sample_size = items.empty() ? 0 : n;
  if (items.empty()) return 0;
  out.samples.assign(static_cast<std::size_t>(n) * ns, 0.0);
  for (std::size_t a = 0; a < items.size(); ++a) {
    const SampledItem& it = items[a];
    const StratifiedUniform u_of(it, seed, stage, n);
    if (it.dist < 0) {
      sample_table(in.blocks[static_cast<std::size_t>(it.block)], it.key, u_of, n, ns, first[a], threads, out.samples);
    } else if (int rc = sample_distribution(in.dists[static_cast<std::size_t>(it.dist)], u_of, n, ns, first[a], threads,
                                            out.samples);
               rc != 0) {
      return rc;
    }
  }
  return 0;
}

// The outcomes: every combination of the enumerated tables (the first
// table varying slowest) with every one of the n sample points (each of
// probability point_prob).
void combine_outcomes(const Input& in, const StagePlan& plan, std::int64_t n, double point_prob, int threads,
                      StageOutcomes& out) {
  const auto nv = plan.vars.size();
  const auto ns = out.sampled.size();
  auto place = [&](std::int32_t var) {
    return static_cast<std::size_t>(std::lower_bound(plan.vars.begin(), plan.vars.end(), var) - plan.vars.begin());
  };
  out.count = static_cast<std::int64_t>(plan.combos) * n;
  out.prob.assign(static_cast<std::size_t>(out.count), 0.0);
  out.values.assign(static_cast<std::size_t>(out.count) * nv, 0.0);
#pragma omp parallel for num_threads(threads) if (parallel(out.count)) schedule(dynamic, 512)
  for (std::int64_t o = 0; o < out.count; ++o) {
    double* v = out.values.data() + static_cast<std::size_t>(o) * nv;
    std::int64_t combo = o / n;
    const std::int64_t i = o % n;
    double p = point_prob;
    for (std::size_t tb = plan.tables.size(); tb-- > 0;) {
      const Block& b = in.blocks[static_cast<std::size_t>(plan.tables[tb])];
      const auto c = static_cast<std::int64_t>(b.prob.size());
      const auto idx = static_cast<std::size_t>(combo % c);
      combo /= c;
      p *= b.prob[idx];
      for (std::size_t e = 0; e < b.vars.size(); ++e) v[place(b.vars[e])] = b.values[idx * b.vars.size() + e];
    }
    for (std::size_t e = 0; e < ns; ++e) v[place(out.sampled[e])] = out.samples[static_cast<std::size_t>(i) * ns + e];
    out.prob[static_cast<std::size_t>(o)] = p;
  }
}

// A stage's outcomes: its sampled items drawn by Latin hypercube (the
// correlated ones in the order the target correlation induces), combined
// with its enumerated tables.
int sample_stage(const Model& m, const Input& in, std::int32_t stage, const StagePlan& plan, const TargetMatrix* target,
                 StageOutcomes& out) {
  const std::uint64_t seed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(int_param_of(m, PX_PARAM_SP_SEED)));
  const int threads = threads_of(m);
  out.vars = plan.vars;
  std::vector<SampledItem> items = sampled_items(in, plan);
  if (target != nullptr && !items.empty()) correlate_items(in, stage, *target, seed, plan.n, threads, items);
  if (int rc = sample_points(in, items, seed, stage, plan.n, threads, out); rc != 0) return rc;
  combine_outcomes(in, plan, plan.n, items.empty() ? 1.0 : 1.0 / static_cast<double>(plan.n), threads, out);
  return 0;
}

}  // namespace

double scenario_count(const Model& m, const Input& in) {
  if (in.n_params < 0) return 0.0;
  double total = 1;
  for (const StagePlan& p : plan_stages(m, in)) total *= p.combos * static_cast<double>(p.n);
  return total;
}

int build_tree(const Model& m, const Input& in, Tree& tree) {
  for (const std::int32_t owner : in.rv_owner)
    if (owner == -1) return PXERR_STOC_NO_DISTRIBUTION;
  // Correlated variables are sampled together: parametric ones of one stage.
  std::unique_ptr<TargetMatrix> target;
  if (in.has_correlation) {
    const Correlation& c = in.correlation;
    for (std::size_t k = 0; k < c.i.size(); ++k) {
      const auto a = static_cast<std::size_t>(c.i[k]), b = static_cast<std::size_t>(c.j[k]);
      if (in.rv_stage[a] != in.rv_stage[b]) return PXERR_STOC_BAD_CORRELATION;
    }
    // A table may have one correlated variable (its outcomes are drawn in
    // that variable's order).
    for (const Block& b : in.blocks) {
      const std::int32_t key = correlated_var(in, b);
      for (const std::int32_t v : b.vars)
        for (std::size_t k = 0; v != key && k < c.i.size(); ++k)
          if (c.i[k] == v || c.j[k] == v) return PXERR_STOC_BAD_CORRELATION;
    }
    target = std::make_unique<TargetMatrix>(target_matrix(c));
    if (!target->positive_semidefinite) return PXERR_STOC_BAD_CORRELATION;
  }
  const std::vector<StagePlan> plans = plan_stages(m, in);
  double total = 1;
  for (const StagePlan& p : plans) total *= p.combos * static_cast<double>(p.n);
  if (total > MAX_SCENARIOS) return PXERR_STOC_TOO_MANY_SCENARIOS;
  tree = Tree{};
  tree.single_stage = in.n_stages == 1;
  tree.stages.resize(plans.size());
  for (std::size_t t = 0; t < plans.size(); ++t)
    if (int rc = sample_stage(m, in, static_cast<std::int32_t>(t), plans[t], target.get(), tree.stages[t]); rc != 0)
      return rc;
  const std::size_t levels = plans.size();
  tree.nodes.resize(levels);
  tree.stride.resize(levels);
  tree.node_prob.resize(levels);
  if (tree.single_stage) {
    tree.nodes[0] = tree.stages[0].count;
    tree.node_prob[0] = tree.stages[0].prob;
  } else {
    tree.nodes[0] = 1;
    tree.node_prob[0] = {1.0};
    for (std::size_t t = 1; t < levels; ++t) {
      const StageOutcomes& so = tree.stages[t];
      tree.nodes[t] = tree.nodes[t - 1] * so.count;
      std::vector<double>& p = tree.node_prob[t];
      p.resize(static_cast<std::size_t>(tree.nodes[t]));
      const std::vector<double>& up = tree.node_prob[t - 1];
      for (std::int64_t n = 0; n < tree.nodes[t]; ++n)
        p[static_cast<std::size_t>(n)] = up[static_cast<std::size_t>(n / so.count)] *
                                         so.prob[static_cast<std::size_t>(n % so.count)];
    }
  }
  tree.scenarios = tree.nodes[levels - 1];
  for (std::size_t t = 0; t < levels; ++t) tree.stride[t] = tree.scenarios / tree.nodes[t];
  return 0;
}

}  // namespace pelka::stoc
