// The scan for candidates of a presolve's reductions (reductions.h). It
// looks for what CLP's presolve acts on: empty, fixed, free and singleton
// columns and rows, short equalities (doubletons, tripletons) and short
// rows, equalities of equal coefficients, duplicate columns and rows (by
// their patterns alone, so that parallel ones count too), zero
// coefficients, implied free columns, rows whose activity bounds make a
// side of them redundant or force them, bounds that such rows tighten to
// a fixed value or beyond each other, and columns that their costs and the
// signs of the row duals fix (dual fixing) or that tighten the bounds of
// the row duals. Every test is loose by a tolerance, so that a near case
// counts as a candidate. The scan is a few passes over the matrix.
#include "solve/reductions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelka {
namespace {

constexpr double INFINITE_BOUND = 1e27;  // CLP takes bounds from here on as infinite
constexpr double TOLERANCE = 1e-6;

bool finite(double v) { return std::fabs(v) < INFINITE_BOUND; }
double slack_at(double v) { return TOLERANCE * std::max(1.0, std::fabs(v)); }

std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Whether two of the keys are equal (an open-addressed table).
bool has_equal_keys(const std::vector<std::uint64_t>& keys) {
  std::size_t size = 16;
  while (size < 2 * keys.size()) size *= 2;
  std::vector<std::uint64_t> slots(size, 0);
  for (std::uint64_t key : keys) {
    if (key == 0) key = 1;  // 0 marks an empty slot
    std::size_t s = static_cast<std::size_t>(key) & (size - 1);
    while (slots[s] != 0) {
      if (slots[s] == key) return true;
      s = (s + 1) & (size - 1);
    }
    slots[s] = key;
  }
  return false;
}

// The bounds of a sum of terms a·x over the boxes of the x: the finite part
// of each side and the count of terms that make that side infinite.
struct Activity {
  double lo = 0.0, up = 0.0;
  std::int32_t infinite_lo = 0, infinite_up = 0;

  void add(double a, double l, double u) {
    const double at_lo = a > 0 ? l : u;  // the bound where a·x is least
    const double at_up = a > 0 ? u : l;
    if (finite(at_lo)) lo += a * at_lo;
    else ++infinite_lo;
    if (finite(at_up)) up += a * at_up;
    else ++infinite_up;
  }
  // The least (largest) value of the sum without the term a·x; false where
  // that side is infinite.
  bool without(bool largest, double a, double l, double u, double& out) const {
    const double at = (a > 0) == largest ? u : l;  // the bound of x where a·x is least (largest)
    const double side = largest ? up : lo;
    const std::int32_t infinite = largest ? infinite_up : infinite_lo;
    if (finite(at)) {
      out = side - a * at;
      return infinite == 0;
    }
    out = side;
    return infinite == 1;
  }
};

// What the scan gathers of a row, a cache line each (the rows are met in
// the columns' order, scattered). The sign the dual of a row can take in a
// minimisation: a row with only a lower bound has a dual of at least 0, one
// with only an upper bound one of at most 0; an equality or a ranged row
// any.
struct alignas(64) RowScan {
  double lo = 0.0, up = 0.0;  // the row's bounds
  double first = 0.0;         // its first coefficient
  std::uint64_t key = 0;      // of its pattern
  Activity activity;          // over the columns' own bounds
  std::int32_t length = 0;
  bool equal = true;          // every coefficient equal so far
  bool dual_lo_zero = false;  // the dual's lower bound is 0 (else infinite)
  bool dual_up_zero = false;  // its upper bound is 0 (else infinite)
  bool implies = false;       // the row can imply a bound on a column
};
static_assert(sizeof(RowScan) == 64);

}  // namespace

const char* first_reduction(const backend::LpProblem& lp) {
  const auto n = static_cast<std::size_t>(lp.n_cols);
  const auto m = static_cast<std::size_t>(lp.n_rows);
  std::vector<RowScan> rows(m);
  for (std::size_t i = 0; i < m; ++i) {
    RowScan& r = rows[i];
    r.lo = lp.row_lower[i];
    r.up = lp.row_upper[i];
    const bool lo = finite(r.lo), up = finite(r.up);
    if (!lo && !up) return "a free row";
    r.dual_lo_zero = lo && !up;
    r.dual_up_zero = up && !lo;
  }

  // The columns alone; what the rows gather of them.
  std::vector<std::uint64_t> col_key(n);
  for (std::size_t j = 0; j < n; ++j) {
    const auto begin = static_cast<std::size_t>(lp.col_start[j]);
    const auto end = static_cast<std::size_t>(lp.col_start[j + 1]);
    const double l = lp.col_lower[j], u = lp.col_upper[j];
    if (end == begin) return "an empty column";
    if (end - begin == 1) return "a column singleton";
    if (!finite(l) && !finite(u)) return "a free column";
    if (finite(l) && finite(u) && u - l <= slack_at(std::max(std::fabs(l), std::fabs(u)))) return "a fixed column";
    std::uint64_t key = 0;
    for (std::size_t k = begin; k < end; ++k) {
      RowScan& r = rows[static_cast<std::size_t>(lp.row_index[k])];
      const double a = lp.values[k];
      if (a == 0.0) return "a zero coefficient";
      key += mix(static_cast<std::uint64_t>(lp.row_index[k]) + 1);
      if (r.length++ == 0) r.first = a;
      else if (a != r.first) r.equal = false;
      r.key += mix(j + 1);
      r.activity.add(a, l, u);
    }
    col_key[j] = mix(key ^ ((end - begin) << 40));
  }
  if (has_equal_keys(col_key)) return "duplicate columns";
  col_key = {};

  // The rows by their length and pattern.
  std::vector<std::uint64_t> row_key(m);
  for (std::size_t i = 0; i < m; ++i) {
    RowScan& r = rows[i];
    if (r.length == 0) return "an empty row";
    if (r.length == 1) return "a row singleton";
    if (r.length == 2) return "a row of two entries";
    const bool equality = finite(r.lo) && finite(r.up) &&
                          r.up - r.lo <= slack_at(std::max(std::fabs(r.lo), std::fabs(r.up)));
    if (equality && r.length == 3) return "a tripleton equality";
    if (equality && r.equal) return "an equality of equal coefficients";
    row_key[i] = mix(r.key ^ (static_cast<std::uint64_t>(r.length) << 40));
    r.implies = (finite(r.up) && r.activity.infinite_lo <= 1) || (finite(r.lo) && r.activity.infinite_up <= 1);
  }
  if (has_equal_keys(row_key)) return "duplicate rows";
  row_key = {};

  // Each column against its rows: bounds the rows imply on it, and the
  // signs of its reduced cost that the duals' signs allow. The rows'
  // activity bounds over the implied bounds are gathered on the way.
  std::vector<Activity> tight(m);
  for (std::size_t j = 0; j < n; ++j) {
    const auto begin = static_cast<std::size_t>(lp.col_start[j]);
    const auto end = static_cast<std::size_t>(lp.col_start[j + 1]);
    const double l = lp.col_lower[j], u = lp.col_upper[j], c = lp.obj[j];
    double tight_lo = l, tight_up = u;
    // The terms a·y of the column's reduced cost c - sum a·y whose least
    // (largest) value is infinite; the others are bounded by 0 there.
    std::int32_t infinite_least = 0, infinite_largest = 0;
    for (std::size_t k = begin; k < end; ++k) {
      const RowScan& r = rows[static_cast<std::size_t>(lp.row_index[k])];
      const double a = lp.values[k];
      infinite_least += (a > 0 ? r.dual_lo_zero : r.dual_up_zero) ? 0 : 1;
      infinite_largest += (a > 0 ? r.dual_up_zero : r.dual_lo_zero) ? 0 : 1;
      if (!r.implies) continue;
      double rest_lo = 0.0, rest_up = 0.0;
      const bool has_rest_lo = r.activity.without(false, a, l, u, rest_lo);
      const bool has_rest_up = r.activity.without(true, a, l, u, rest_up);
      // a·x lies in [r.lo - rest_up, r.up - rest_lo].
      double implied_lo = -INFINITE_BOUND, implied_up = INFINITE_BOUND;
      const bool from_lo = finite(r.lo) && has_rest_up;
      const bool from_up = finite(r.up) && has_rest_lo;
      if (a > 0) {
        if (from_lo) implied_lo = (r.lo - rest_up) / a;
        if (from_up) implied_up = (r.up - rest_lo) / a;
      } else {
        if (from_up) implied_lo = (r.up - rest_lo) / a;
        if (from_lo) implied_up = (r.lo - rest_up) / a;
      }
      const bool lo_implied = !finite(l) || (finite(implied_lo) && implied_lo >= l - slack_at(l));
      const bool up_implied = !finite(u) || (finite(implied_up) && implied_up <= u + slack_at(u));
      if (lo_implied && up_implied) return "an implied free column";
      tight_lo = std::max(tight_lo, implied_lo);
      tight_up = std::min(tight_up, implied_up);
    }
    if (finite(tight_lo) && finite(tight_up) &&
        tight_up - tight_lo <= slack_at(std::max(std::fabs(tight_lo), std::fabs(tight_up))))
      return "a column its rows fix";
    if (infinite_largest == 0 && c >= -slack_at(c)) return "a column its cost fixes at its lower bound";
    if (infinite_least == 0 && c <= slack_at(c)) return "a column its cost fixes at its upper bound";
    for (std::size_t k = begin; k < end; ++k)
      tight[static_cast<std::size_t>(lp.row_index[k])].add(lp.values[k], tight_lo, tight_up);
    // A column bounded on one side only needs a reduced cost of one sign:
    // c - sum a·y >= 0 with only a lower bound, <= 0 with only an upper one.
    // Where all terms but one are bounded the right way, that bounds the
    // dual of the one left; a bound at least as tight as its sign's is a
    // candidate.
    const bool needs_nonnegative = finite(l) && !finite(u);
    const bool needs_nonpositive = finite(u) && !finite(l);
    if (needs_nonnegative ? infinite_least > 1 : !needs_nonpositive || infinite_largest > 1) continue;
    for (std::size_t k = begin; k < end; ++k) {
      const RowScan& r = rows[static_cast<std::size_t>(lp.row_index[k])];
      const double a = lp.values[k];
      const double bound = c / a;
      if (needs_nonnegative) {
        // a·y_i <= c - (the least of the rest), the rest's least being 0:
        // y_i <= bound for a > 0, >= bound for a < 0.
        const std::int32_t own = (a > 0 ? r.dual_lo_zero : r.dual_up_zero) ? 0 : 1;
        if (infinite_least - own != 0) continue;
        if (a > 0 ? (!r.dual_up_zero || bound <= slack_at(bound)) : (!r.dual_lo_zero || bound >= -slack_at(bound)))
          return "a column that bounds a row's dual";
      } else {
        // a·y_i >= c - (the largest of the rest), the rest's largest being
        // 0: y_i >= bound for a > 0, <= bound for a < 0.
        const std::int32_t own = (a > 0 ? r.dual_up_zero : r.dual_lo_zero) ? 0 : 1;
        if (infinite_largest - own != 0) continue;
        if (a > 0 ? (!r.dual_lo_zero || bound >= -slack_at(bound)) : (!r.dual_up_zero || bound <= slack_at(bound)))
          return "a column that bounds a row's dual";
      }
    }
  }

  // The rows' activity bounds over the bounds the rows imply: a side that
  // cannot bind, or a side that holds only with every term at a bound.
  for (std::size_t i = 0; i < m; ++i) {
    const Activity& act = tight[i];
    const double lo = rows[i].lo, up = rows[i].up;
    const bool least = act.infinite_lo == 0, largest = act.infinite_up == 0;
    if (finite(lo) && ((least && act.lo >= lo - slack_at(lo)) || (largest && act.up <= lo + slack_at(lo))))
      return "a row its bounds make redundant or forcing";
    if (finite(up) && ((largest && act.up <= up + slack_at(up)) || (least && act.lo >= up - slack_at(up))))
      return "a row its bounds make redundant or forcing";
  }
  return nullptr;
}

}  // namespace pelka
