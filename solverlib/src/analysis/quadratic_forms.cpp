// Quadratic parts of rows as dense symmetric matrices (see quadratic_forms.h).
#include "analysis/quadratic_forms.h"

#include <algorithm>
#include <cmath>

namespace pelka {
namespace {

// Counts distinct variables, so the largest matrix has 500 * 500 = 250000 entries. Above it
// quadratic_of leaves q empty and symmetric_eigen returns false, which semidefinite and
// square_factor pass on as a plain false.
constexpr std::size_t DENSE_LIMIT = 500;  // larger quadratic parts are not examined

}  // namespace

// The sorted, duplicate-free vars fix the matrix order: row and column i belong to vars[i]. A
// result with vars filled but q empty means the row was too large, and callers have to test for
// it.
DenseQuadratic quadratic_of(const Analysis& a, const RowForm& f) {
  DenseQuadratic d;
  for (std::int64_t k = 0; k < a.quad_of(f).count; ++k) {
    d.vars.push_back(a.quad[a.quad_of(f).begin + k].var1);
    d.vars.push_back(a.quad[a.quad_of(f).begin + k].var2);
  }
  std::sort(d.vars.begin(), d.vars.end());
  d.vars.erase(std::unique(d.vars.begin(), d.vars.end()), d.vars.end());
  const std::size_t n = d.vars.size();
  if (n > DENSE_LIMIT) return d;
  d.q.assign(n * n, 0.0);
  auto pos = [&](std::int32_t v) {
    return static_cast<std::size_t>(std::lower_bound(d.vars.begin(), d.vars.end(), v) - d.vars.begin());
  };
  for (std::int64_t k = 0; k < a.quad_of(f).count; ++k) {
    const QuadTerm& t = a.quad[a.quad_of(f).begin + k];
    const std::size_t i = pos(t.var1), j = pos(t.var2);
    // A mixed term is split over two mirrored entries, so that x' Q x gives it back: 3 x y puts
    // 1.5 at (x, y) and 1.5 at (y, x). Repeated pairs add up in either order.
    if (i == j) d.q[i * n + i] += t.coef;
    else {
      d.q[i * n + j] += 0.5 * t.coef;
      d.q[j * n + i] += 0.5 * t.coef;
    }
  }
  return d;
}

bool symmetric_eigen(const std::vector<double>& q, std::size_t k, std::vector<double>& values, std::vector<double>& v) {
  if (k > DENSE_LIMIT || q.size() != k * k) return false;
  std::vector<double> a = q;
  v.assign(k * k, 0.0);
  for (std::size_t i = 0; i < k; ++i) v[i * k + i] = 1.0;
  // Cyclic Jacobi rotations.
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0.0, total = 0.0;
    for (std::size_t i = 0; i < k; ++i)
      for (std::size_t j = 0; j < k; ++j) {
        total += a[i * k + j] * a[i * k + j];
        if (i != j) off += a[i * k + j] * a[i * k + j];
      }
    // Rotations leave the total unchanged and move weight onto the diagonal, so the ratio measures
    // convergence. The floor on the total lets a zero matrix stop in the first sweep.
    if (off <= 1e-30 * std::max(total, 1e-300)) break;
    for (std::size_t p = 0; p < k; ++p)
      for (std::size_t r = p + 1; r < k; ++r) {
        const double apr = a[p * k + r];
        if (std::fabs(apr) < 1e-300) continue;
        // t is the smaller root of t^2 + 2 theta t - 1 = 0, so the angle stays within 45 degrees.
        // For [[2, 1], [1, 2]] theta is 0 and t is 1, which gives the diagonal 1 and 3.
        const double theta = (a[r * k + r] - a[p * k + p]) / (2 * apr);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (std::size_t i = 0; i < k; ++i) {
          const double aip = a[i * k + p], air = a[i * k + r];
          a[i * k + p] = c * aip - s * air;
          a[i * k + r] = s * aip + c * air;
        }
        for (std::size_t i = 0; i < k; ++i) {
          const double api = a[p * k + i], ari = a[r * k + i];
          a[p * k + i] = c * api - s * ari;
          a[r * k + i] = s * api + c * ari;
        }
        // v takes the column rotation only, so its column e stays paired with the diagonal entry
        // e.
        for (std::size_t i = 0; i < k; ++i) {
          const double vip = v[i * k + p], vir = v[i * k + r];
          v[i * k + p] = c * vip - s * vir;
          v[i * k + r] = s * vip + c * vir;
        }
      }
  }
  values.resize(k);
  for (std::size_t i = 0; i < k; ++i) values[i] = a[i * k + i];
  return true;
}

namespace {

double tolerance_of(const std::vector<double>& values) {
  double big = 0.0;
  for (double e : values) big = std::max(big, std::fabs(e));
  // With eigenvalues 1e6 and -1e-4 the tolerance is 1e-3, and the negative one passes as zero.
  return 1e-9 * std::max(1.0, big);
}

}  // namespace

bool semidefinite(const DenseQuadratic& q, double sign) {
  if (q.size() == 0) return true;
  std::vector<double> values, v;
  if (!symmetric_eigen(q.q, q.size(), values, v)) return false;
  const double tol = tolerance_of(values);
  return std::all_of(values.begin(), values.end(), [&](double e) { return sign * e >= -tol; });
}

bool square_factor(const DenseQuadratic& q, std::vector<std::vector<double>>& rows) {
  rows.clear();
  const std::size_t k = q.size();
  std::vector<double> values, v;
  if (!symmetric_eigen(q.q, k, values, v)) return false;
  const double tol = tolerance_of(values);
  for (std::size_t e = 0; e < k; ++e) {
    if (values[e] < -tol) return false;
    // Eigenvalues near zero give no row, so there can be fewer than k rows: [[1, 1], [1, 1]] has 0
    // and 2 and yields one row, (1, 1) up to sign.
    if (values[e] <= tol) continue;
    const double s = std::sqrt(values[e]);
    std::vector<double> row(k);
    for (std::size_t i = 0; i < k; ++i) row[i] = s * v[i * k + e];
    rows.push_back(std::move(row));
  }
  return true;
}

bool convex_quadratic_model(const Model& m) {
  const Analysis& a = m.analysis;
  const Program& p = m.program;
  auto shaped = [&](const RowForm& f, double sign) {
    if (f.kind == RowKind::linear) return true;
    // Sign 0 stands for a row bounded on both sides or an equality, where only a linear form is
    // convex.
    if (f.kind != RowKind::quadratic || sign == 0.0) return false;
    const DenseQuadratic d = quadratic_of(a, f);
    return !d.q.empty() && semidefinite(d, sign);
  };
  if (!a.obj.empty()) {
    const double sign = !p.obj_sense.empty() && p.obj_sense[0] == PX_MAX ? -1.0 : 1.0;
    if (!shaped(a.obj[0], sign)) return false;
  }
  for (std::size_t i = 0; i < a.con.size(); ++i) {
    const char t = p.row_type[i];
    const bool ranged = !p.row_range.empty() && p.row_range[i] != 0.0;  // bounded on both sides
    const double sign = ranged ? 0.0 : (t == 'L' ? 1.0 : (t == 'G' ? -1.0 : 0.0));
    if (!shaped(a.con[i], sign)) return false;
  }
  return true;
}

}  // namespace pelka
