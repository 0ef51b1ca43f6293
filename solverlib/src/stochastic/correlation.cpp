// Target matrices and correlation measures.
#include "stochastic/correlation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pelka::stoc {
namespace {

constexpr double PI = 3.141592653589793;
// Rounding can push the eigenvalue of a semidefinite matrix slightly below zero, so values down to
// -1e-9 still count as zero.
constexpr double PSD_TOLERANCE = 1e-9;

// Turns a rank correlation into the linear correlation that a bivariate normal pair with that rank
// correlation has. Kendall 0.5 gives sin(pi/4) = 0.707, Spearman 0.5 gives 2 sin(pi/12) = 0.518;
// -1, 0 and 1 map to themselves up to rounding, and any other type passes r through.
double score_correlation(int type, double r) {
  switch (type) {
    case PX_CORR_KENDALL: return std::sin(PI * r / 2);
    case PX_CORR_SPEARMAN: return 2 * std::sin(PI * r / 6);
    default: return r;
  }
}

// Ranks 1 .. n, ties at their mean rank.
std::vector<double> ranks(const double* x, std::int64_t n, std::int64_t stride) {
  std::vector<std::int64_t> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::int64_t a, std::int64_t b) { return x[a * stride] < x[b * stride]; });
  std::vector<double> r(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n;) {
    std::int64_t e = i;
    while (e + 1 < n &&
           x[order[static_cast<std::size_t>(e + 1)] * stride] == x[order[static_cast<std::size_t>(i)] * stride])
      ++e;
    // i and e are zero-based ends of a run of ties: a run at positions 1 and 2 holds ranks 2 and
    // 3, and 0.5 * 3 + 1 gives 2.5 to both.
    const double mean = 0.5 * static_cast<double>(i + e) + 1.0;
    for (std::int64_t k = i; k <= e; ++k) r[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] = mean;
    i = e + 1;
  }
  return r;
}

double pearson(const double* x, const double* y, std::int64_t n, std::int64_t sx, std::int64_t sy) {
  double mx = 0, my = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    mx += x[i * sx];
    my += y[i * sy];
  }
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  double sxy = 0, sxx = 0, syy = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double dx = x[i * sx] - mx, dy = y[i * sy] - my;
    sxy += dx * dy;
    sxx += dx * dx;
    syy += dy * dy;
  }
  // A constant series has no spread and yields 0 instead of a division by zero.
  return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

// Pairs of equal values among consecutive equal runs of v (sorted).
double tied_pairs(const std::vector<double>& v) {
  double t = 0;
  for (std::size_t i = 0; i < v.size();) {
    std::size_t e = i;
    while (e + 1 < v.size() && v[e + 1] == v[i]) ++e;
    // A run of three equal values holds 3 * 2 / 2 = 3 tied pairs, a run of one none.
    const double run = static_cast<double>(e - i + 1);
    t += run * (run - 1) / 2;
    i = e + 1;
  }
  return t;
}

// Sorts y[lo, hi) stably, counting the pairs that stand in the wrong order.
double merge_count(std::vector<double>& y, std::vector<double>& buffer, std::size_t lo, std::size_t hi) {
  if (hi - lo < 2) return 0;
  const std::size_t mid = lo + (hi - lo) / 2;
  double swaps = merge_count(y, buffer, lo, mid) + merge_count(y, buffer, mid, hi);
  std::size_t a = lo, b = mid, out = lo;
  while (a < mid || b < hi) {
    // On a tie the left element goes first, which keeps the sort stable and leaves equal values
    // out of the count.
    if (b >= hi || (a < mid && y[a] <= y[b])) {
      buffer[out++] = y[a++];
    } else {
      // The right element overtakes everything still waiting on the left, all of it greater. For
      // {3, 1, 2}, 1 and 2 each pass the 3, giving 2 swaps.
      swaps += static_cast<double>(mid - a);
      buffer[out++] = y[b++];
    }
  }
  // The caller's merge reads its halves from y, so the merged range has to be back there before
  // returning.
  std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(lo), buffer.begin() + static_cast<std::ptrdiff_t>(hi),
            y.begin() + static_cast<std::ptrdiff_t>(lo));
  return swaps;
}

// Kendall's tau-b in n log n (Knight's method).
double kendall(const double* x, const double* y, std::int64_t n, std::int64_t stride) {
  std::vector<std::pair<double, double>> p(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) p[static_cast<std::size_t>(i)] = {x[i * stride], y[i * stride]};
  // Ordering by x and then by y puts pairs tied in x in ascending y, so they add no swaps below.
  std::sort(p.begin(), p.end());
  std::vector<double> xs(p.size()), ys(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    xs[i] = p[i].first;
    ys[i] = p[i].second;
  }
  const double n1 = tied_pairs(xs);
  double n3 = 0;  // pairs tied in both
  for (std::size_t i = 0; i < p.size();) {
    std::size_t e = i;
    while (e + 1 < p.size() && p[e + 1] == p[i]) ++e;
    const double run = static_cast<double>(e - i + 1);
    n3 += run * (run - 1) / 2;
    i = e + 1;
  }
  std::vector<double> buffer(ys.size());
  // Besides counting the discordant pairs this leaves ys sorted, which tied_pairs needs on the
  // next line; the two calls cannot change places.
  const double swaps = merge_count(ys, buffer, 0, ys.size());
  const double n2 = tied_pairs(ys);
  const double n0 = static_cast<double>(n) * static_cast<double>(n - 1) / 2;
  const double denominator = std::sqrt((n0 - n1) * (n0 - n2));
  // n0 - n1 - n2 + n3 counts the pairs tied in neither series; taking the discordant ones off
  // twice leaves concordant minus discordant. For x = 1, 2, 3 and y = 3, 1, 2 that is (3 - 4) / 3
  // = -1/3. A constant series makes the denominator zero and yields 0.
  return denominator > 0 ? (n0 - n1 - n2 + n3 - 2 * swaps) / denominator : 0.0;
}

}  // namespace

// Cyclic Jacobi rotations on a symmetric, row-major k by k matrix; a is taken by value because it
// is reduced to diagonal form in place. Column j of v is the eigenvector for values[j], and the
// eigenvalues come in no particular order.
void symmetric_eigen(std::vector<double> a, int k, std::vector<double>& values, std::vector<double>& v) {
  const auto n = static_cast<std::size_t>(k);
  v.assign(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) v[i * n + i] = 1.0;
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0;
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = p + 1; q < n; ++q) off += a[p * n + q] * a[p * n + q];
    // off sums squares, so this stops once the entries above the diagonal have a norm below about
    // 1e-11; the limit is absolute, not relative to the size of a.
    if (off < 1e-22) break;
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = p + 1; q < n; ++q) {
        const double apq = a[p * n + q];
        if (std::fabs(apq) < 1e-300) continue;
        const double theta = (a[q * n + q] - a[p * n + p]) / (2 * apq);
        // The smaller root of t * t + 2 * theta * t - 1 = 0, which keeps the rotation within 45
        // degrees and zeroes entry (p, q). With diagonal 1, 1 and apq = 0.5, theta is 0, t is 1
        // and the diagonal becomes 0.5 and 1.5.
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (std::size_t r = 0; r < n; ++r) {  // columns p and q
          const double arp = a[r * n + p], arq = a[r * n + q];
          a[r * n + p] = c * arp - s * arq;
          a[r * n + q] = s * arp + c * arq;
        }
        // Works on the entries the column pass has just changed; both passes together make the
        // similarity transform that preserves the eigenvalues.
        for (std::size_t r = 0; r < n; ++r) {  // rows p and q
          const double apr = a[p * n + r], aqr = a[q * n + r];
          a[p * n + r] = c * apr - s * aqr;
          a[q * n + r] = s * apr + c * aqr;
        }
        // Applying the same rotation to v's columns keeps the original matrix equal to v * a *
        // transpose(v).
        for (std::size_t r = 0; r < n; ++r) {
          const double vrp = v[r * n + p], vrq = v[r * n + q];
          v[r * n + p] = c * vrp - s * vrq;
          v[r * n + q] = s * vrp + c * vrq;
        }
      }
  }
  values.resize(n);
  for (std::size_t i = 0; i < n; ++i) values[i] = a[i * n + i];
}

TargetMatrix target_matrix(const Correlation& c) {
  TargetMatrix t;
  t.vars.insert(t.vars.end(), c.i.begin(), c.i.end());
  t.vars.insert(t.vars.end(), c.j.begin(), c.j.end());
  // The sorted, duplicate-free order fixes each variable's row and column in the matrix, and both
  // unique and the binary search in place rely on it.
  std::sort(t.vars.begin(), t.vars.end());
  t.vars.erase(std::unique(t.vars.begin(), t.vars.end()), t.vars.end());
  const auto k = t.vars.size();
  t.c.assign(k * k, 0.0);
  for (std::size_t i = 0; i < k; ++i) t.c[i * k + i] = 1.0;
  auto place = [&](std::int32_t var) {
    return static_cast<std::size_t>(std::lower_bound(t.vars.begin(), t.vars.end(), var) - t.vars.begin());
  };
  for (std::size_t e = 0; e < c.r.size(); ++e) {
    const std::size_t a = place(c.i[e]), b = place(c.j[e]);
    // Both halves are written to keep the matrix symmetric for symmetric_eigen. Pairs not listed
    // stay at 0, and a pair listed twice keeps its last value.
    t.c[a * k + b] = t.c[b * k + a] = score_correlation(c.type, c.r[e]);
  }
  // factor = V sqrt(max(lambda, 0)): a square root that holds for a
  // semidefinite matrix too.
  std::vector<double> values, v;
  symmetric_eigen(t.c, static_cast<int>(k), values, v);
  t.positive_semidefinite = true;
  for (const double l : values)
    if (l < -PSD_TOLERANCE) t.positive_semidefinite = false;
  t.factor.assign(k * k, 0.0);
  // factor times its transpose gives back t.c when no eigenvalue is negative; clipping negative
  // ones to 0 avoids the root of a negative number, but the product then differs from t.c.
  for (std::size_t i = 0; i < k; ++i)
    for (std::size_t j = 0; j < k; ++j) t.factor[i * k + j] = v[i * k + j] * std::sqrt(std::max(values[j], 0.0));
  return t;
}

double measure_correlation(int type, const double* x, const double* y, std::int64_t n, std::int64_t stride) {
  // A single observation has no pairs and no spread, so the measure is defined as 0.
  if (n < 2) return 0.0;
  switch (type) {
    case PX_CORR_KENDALL: return kendall(x, y, n, stride);
    case PX_CORR_SPEARMAN: {
      const std::vector<double> rx = ranks(x, n, stride), ry = ranks(y, n, stride);
      // The ranks are packed without gaps, hence stride 1 here whatever the stride of the samples.
      return pearson(rx.data(), ry.data(), n, 1, 1);
    }
    default: return pearson(x, y, n, stride, stride);
  }
}

}  // namespace pelka::stoc
