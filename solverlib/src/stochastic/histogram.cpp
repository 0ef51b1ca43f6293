// PXgetHistogram: the bins of a (weighted) sample.
#include <algorithm>
#include <cmath>
#include <vector>

#include "store/guard.h"
#include "store/store.h"

using namespace pelka;

namespace pelka::api {
namespace {

// Sorts a sample into bins of equal width between low and high and gives, per bin, the count, the
// share of the weight, the extremes and the edges, each only where the caller passed an array. The
// input is checked before anything is written. With *n_bins at 0 the bin count is chosen here and
// written back, so a call without arrays serves to learn it and a second one, with arrays of that
// size, to fill them.
int PXgetHistogram(pxModel handle, int n, const double* x, const double* w, double low, double high, int* n_bins,
                   int* counts, double* prob, double* vmin, double* vmax, double* left, double* right) {
  // The histogram needs no model; a handle given must be a live one.
  if (handle != nullptr && find_model(handle) == nullptr) return PXERR_INVALID_HANDLE;
  if (n_bins == nullptr) return PXERR_INVALID_NULL;
  if (n < 0 || *n_bins < 0) return PXERR_INVALID_INPUT;
  if (n > 0 && x == nullptr) return PXERR_INVALID_NULL;
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(x[i]) || (w != nullptr && !(w[i] >= 0.0 && std::isfinite(w[i])))) return PXERR_INVALID_INPUT;
  // Two zero limits ask for the sample's own range. A sample of 5s only becomes 4.5 to 5.5 and an
  // empty one -0.5 to 0.5, so the width stays above zero.
  if (low == 0.0 && high == 0.0) {
    if (n > 0) {
      const auto [lo, hi] = std::minmax_element(x, x + n);
      low = *lo;
      high = *hi;
    }
    if (low == high) {
      low -= 0.5;
      high += 0.5;
    }
  }
  if (!(low < high) || !std::isfinite(low) || !std::isfinite(high)) return PXERR_INVALID_INPUT;
  // Sturges' rule: 1000 points give ceil(9.97) + 1 = 11 bins.
  if (*n_bins == 0) *n_bins = n > 1 ? static_cast<int>(std::ceil(std::log2(static_cast<double>(n)))) + 1 : 1;
  const auto bins = static_cast<std::size_t>(*n_bins);
  if (counts == nullptr && prob == nullptr && vmin == nullptr && vmax == nullptr && left == nullptr && right == nullptr)
    return 0;
  const double width = (high - low) / static_cast<double>(bins);
  std::vector<int> c(bins, 0);
  std::vector<double> weight(bins, 0.0), smallest(bins, HUGE_VAL), largest(bins, -HUGE_VAL);
  double total = 0.0;
  for (int i = 0; i < n; ++i) {
    const double wi = w != nullptr ? w[i] : 1.0;
    // Weight outside the range counts in the total too, so the shares in prob may add up to less
    // than 1.
    total += wi;
    if (x[i] < low || x[i] > high) continue;
    // A point equal to high would land one past the end; with 5 bins on 0 to 10, 10 / 2 = 5 is
    // pulled back to bin 4.
    const auto b = std::min(static_cast<std::size_t>((x[i] - low) / width), bins - 1);
    ++c[b];
    weight[b] += wi;
    smallest[b] = std::min(smallest[b], x[i]);
    largest[b] = std::max(largest[b], x[i]);
  }
  for (std::size_t b = 0; b < bins; ++b) {
    const double l = low + width * static_cast<double>(b);
    // The last edge is high itself, not a sum that rounding could move off it.
    const double r = b + 1 == bins ? high : low + width * static_cast<double>(b + 1);
    if (counts != nullptr) counts[b] = c[b];
    if (prob != nullptr) prob[b] = total > 0 ? weight[b] / total : 0.0;
    if (vmin != nullptr) vmin[b] = c[b] > 0 ? smallest[b] : l;
    if (vmax != nullptr) vmax[b] = c[b] > 0 ? largest[b] : r;
    if (left != nullptr) left[b] = l;
    if (right != nullptr) right[b] = r;
  }
  return 0;
}

}  // namespace
}  // namespace pelka::api

// The export, inside the guard (guard.h).
extern "C" int PXgetHistogram(pxModel h, int n, const double* x, const double* w, double low, double high, int* n_bins,
                              int* counts, double* prob, double* vmin, double* vmax, double* left, double* right) {
  return guarded(
      [&] { return api::PXgetHistogram(h, n, x, w, low, high, n_bins, counts, prob, vmin, vmax, left, right); });
}
