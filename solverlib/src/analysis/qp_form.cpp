// Quadratic objectives: the matrix, the value and the convexity test.
#include "analysis/qp_form.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pelka {
namespace {

// Blocks larger than this are not factorised densely.
constexpr std::size_t LARGEST_BLOCK = 4000;
// The tolerance of the convexity test relative to the matrix's size.
constexpr double SEMIDEFINITE_TOLERANCE = 1e-6;

double objective_sense(const Model& m) {
  return !m.program.obj_sense.empty() && m.program.obj_sense[0] == PX_MAX ? -1.0 : 1.0;
}

// The quadratic terms of the objective, or none.
std::vector<QuadTerm> objective_terms(const Model& m) {
  const Analysis& a = m.analysis;
  std::vector<QuadTerm> terms;
  if (a.obj.empty()) return terms;
  const RowForm& f = a.obj[0];
  for (std::int64_t k = 0; k < a.quad_of(f).count; ++k) terms.push_back(a.quad[a.quad_of(f).begin + k]);
  return terms;
}

// True when the dense symmetric matrix (n x n, row-major) is positive
// semidefinite within a tolerance relative to its size: H + tau I, tau =
// SEMIDEFINITE_TOLERANCE times the Frobenius norm of H, has a Cholesky
// factor. The norm bounds the rounding of the coefficients a model's file
// gives (a semidefinite matrix whose coefficients carry six or seven
// digits may have eigenvalues a little below zero); a matrix with an
// eigenvalue below -tau is not convex.
bool semidefinite(std::vector<double>& a, std::size_t n) {
  double norm = 0.0;
  for (double v : a) norm += v * v;
  norm = std::sqrt(norm);
  if (norm == 0.0) return true;
  const double tau = SEMIDEFINITE_TOLERANCE * norm;
  auto at = [&](std::size_t i, std::size_t j) -> double& { return a[i * n + j]; };
  for (std::size_t i = 0; i < n; ++i) at(i, i) += tau;
  // The lower triangle becomes the factor L (H + tau I = L L').
  for (std::size_t j = 0; j < n; ++j) {
    double d = at(j, j);
    for (std::size_t k = 0; k < j; ++k) d -= at(j, k) * at(j, k);
    if (!(d > 0.0)) return false;
    const double l = std::sqrt(d);
    at(j, j) = l;
    for (std::size_t i = j + 1; i < n; ++i) {
      double v = at(i, j);
      for (std::size_t k = 0; k < j; ++k) v -= at(i, k) * at(j, k);
      at(i, j) = v / l;
    }
  }
  return true;
}

}  // namespace

void add_quadratic_objective(const Model& m, backend::LpProblem& lp) {
  const double sense = objective_sense(m);
  const auto n = static_cast<std::size_t>(lp.n_cols);
  // The Hessian's lower triangle column by column: column j holds rows i >= j.
  std::vector<std::vector<std::pair<std::int32_t, double>>> cols(n);
  for (const QuadTerm& t : objective_terms(m)) {
    const double h = t.var1 == t.var2 ? 2.0 * sense * t.coef : sense * t.coef;
    cols[static_cast<std::size_t>(t.var1)].push_back({t.var2, h});
  }
  lp.q_start.assign(n + 1, 0);
  lp.q_index.clear();
  lp.q_values.clear();
  for (std::size_t j = 0; j < n; ++j) {
    auto& c = cols[j];
    std::sort(c.begin(), c.end());
    for (std::size_t k = 0; k < c.size(); ++k) {
      if (!lp.q_index.empty() && k > 0 && c[k - 1].first == c[k].first) {
        lp.q_values.back() += c[k].second;
        continue;
      }
      lp.q_index.push_back(c[k].first);
      lp.q_values.push_back(c[k].second);
    }
    lp.q_start[j + 1] = static_cast<std::int64_t>(lp.q_index.size());
  }
}

double quadratic_objective(const Model& m, const std::vector<double>& x) {
  double v = 0.0;
  for (const QuadTerm& t : objective_terms(m))
    v += t.coef * x[static_cast<std::size_t>(t.var1)] * x[static_cast<std::size_t>(t.var2)];
  return v;
}

Convexity objective_convexity(const Model& m) {
  const std::vector<QuadTerm> terms = objective_terms(m);
  if (terms.empty()) return Convexity::convex;
  const double sense = objective_sense(m);
  // Blocks: the variables that meet in a term.
  const auto n = static_cast<std::size_t>(m.program.n_vars);
  std::vector<std::int32_t> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](std::int32_t j) {
    while (parent[static_cast<std::size_t>(j)] != j)
      j = parent[static_cast<std::size_t>(j)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(j)])];
    return j;
  };
  for (const QuadTerm& t : terms) parent[static_cast<std::size_t>(find(t.var1))] = find(t.var2);
  std::vector<std::int32_t> block(n, -1), position(n, -1);
  std::vector<std::size_t> size;
  for (const QuadTerm& t : terms)
    for (std::int32_t v : {t.var1, t.var2}) {
      const auto j = static_cast<std::size_t>(v);
      if (position[j] >= 0) continue;
      const auto r = static_cast<std::size_t>(find(v));
      if (block[r] < 0) {
        block[r] = static_cast<std::int32_t>(size.size());
        size.push_back(0);
      }
      position[j] = static_cast<std::int32_t>(size[static_cast<std::size_t>(block[r])]++);
    }
  for (std::size_t s : size)
    if (s > LARGEST_BLOCK) return Convexity::too_large;
  std::vector<std::vector<double>> dense(size.size());
  for (std::size_t b = 0; b < size.size(); ++b) dense[b].assign(size[b] * size[b], 0.0);
  for (const QuadTerm& t : terms) {
    const auto b = static_cast<std::size_t>(block[static_cast<std::size_t>(find(t.var1))]);
    const auto i = static_cast<std::size_t>(position[static_cast<std::size_t>(t.var1)]);
    const auto j = static_cast<std::size_t>(position[static_cast<std::size_t>(t.var2)]);
    const std::size_t w = size[b];
    if (i == j) dense[b][i * w + i] += 2.0 * sense * t.coef;
    else {
      dense[b][i * w + j] += sense * t.coef;
      dense[b][j * w + i] += sense * t.coef;
    }
  }
  for (std::size_t b = 0; b < size.size(); ++b)
    if (!semidefinite(dense[b], size[b])) return Convexity::not_convex;
  return Convexity::convex;
}

}  // namespace pelka
