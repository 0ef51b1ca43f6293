#include "solver/model_statistics.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "binding/binding.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/own_pages.h"
#include "kernel/params.h"
#include "kernel/thread_count.h"
#include "solver/result_summary.h"
#include "solver/solve_paths.h"
#include "solver/solve_stats.h"

namespace tv {

namespace {

// A value in `width` columns by the fixed-or-exponent rule of the report
// field with `digits` significant digits, fixed notation keeping its four
// trailing blanks.
std::string g_field(double value, int digits, int width) {
  bool fixed = false;
  std::string text = report_number_text(value, digits, &fixed);
  if (fixed) text += "    ";
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

void out(TVKTYPE& env, const std::string& text) { PRINT_LINE(env, env.io.output_unit, text); }

// The rows' weights, counted: small weights in a table, the few large ones
// listed. How many of the heaviest rows must be taken out until their
// weights cover the overlap (all of them when they never do). The table
// grows as far as the weights come (a count of short rows stays small: a
// count on every thread is made and merged in a moment).
class WeightCount {
 public:
  [[gnu::always_inline]] inline void add(std::int64_t w) {
    ++rows_;
    if (static_cast<std::uint64_t>(w) < small_.size()) ++small_[static_cast<std::size_t>(w)];
    else add_beyond(w);
  }
  // The rows another count holds, counted here too.
  void merge(const WeightCount& other) {
    rows_ += other.rows_;
    if (small_.size() < other.small_.size()) small_.resize(other.small_.size(), 0);
    for (std::size_t w = 0; w < other.small_.size(); ++w) small_[w] += other.small_[w];
    large_.insert(large_.end(), other.large_.begin(), other.large_.end());
  }
  std::int32_t heaviest_covering(std::int64_t overlap) {
    std::int32_t removed = 0;
    if (overlap <= 0) return 0;
    std::sort(large_.begin(), large_.end(), std::greater<>());
    for (const std::int64_t w : large_) {
      overlap -= w;
      ++removed;
      if (overlap <= 0) return removed;
    }
    for (auto w = static_cast<std::int64_t>(small_.size()) - 1; w > 0; --w) {
      const std::int64_t n = small_[static_cast<std::size_t>(w)];
      if (n == 0) continue;
      const std::int64_t need = (overlap + w - 1) / w;
      if (need <= n) return removed + static_cast<std::int32_t>(need);
      overlap -= n * w;
      removed += static_cast<std::int32_t>(n);
    }
    return rows_;
  }

 private:
  static constexpr std::int64_t SMALL = 1 << 16;
  [[gnu::noinline]] void add_beyond(std::int64_t w) {
    if (w >= SMALL) {
      large_.push_back(w);
      return;
    }
    small_.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(2 * w, 64, SMALL)), 0);
    ++small_[static_cast<std::size_t>(w)];
  }
  std::vector<std::int64_t> small_;
  std::vector<std::int64_t> large_;
  std::int32_t rows_ = 0;
};

// One tally of the loaded model, pass by pass: its nonlinear structure, the
// objective, the right-hand sides, the constraints' linear terms, then the
// figures drawn from them. A pass answers the library's status (0 when it
// succeeded).
class Tally {
 public:
  Tally(TVKTYPE& env, ModelTally& t) : env_(env), t_(t), model_(env.run.px_model) {}

  int run() {
    t_ = ModelTally{};
    std::int32_t nonz = 0, qc = 0, cone = 0, a = 0, b = 0, c = 0;
    if (const int rc = PXGETDIMENSIONS_F(model_, vars_, cons_, nonz, qc, cone, nl_, nl_obj_, a, b, c); rc != 0)
      return rc;
    nonz_ = nonz;
    // Without the dummy row (the first) and the dummy column (the last).
    const std::int32_t dummy = env_.generator.scalar.dummy_row;
    columns_ = std::max(vars_ - dummy, 0);
    first_row_ = dummy;
    rows_ = std::max(cons_ - first_row_, 0);
    long_rows_ = static_cast<std::int64_t>(rows_) * 64 < nonz_;
    t_.rows = rows_ + 1;
    t_.columns = columns_;
    any_nonlinear_ = nl_ > 0 || nl_obj_ > 0 || qc > 0;
    if (any_nonlinear_) {
      if (const int rc = nonlinear_structure(); rc != 0) return rc;
    }
    t_.objective_nonlinear = n_obj_vars_ > 0;
    // (Every column's flags written by the objective's pass.)
    flags_.reset(new char[static_cast<std::size_t>(columns_) + 1]);
    const GeneratorState& gen = env_.generator;
    own_ = std::min(rows_, gen.tables.numcon - gen.tables.nfixed - (has_objective(env_) ? 1 : 0));
    all_small_ = own_small_ = env_.constants.infinity;
    // The dense objective goes before the columns' counts come: the two
    // never stand together.
    if (const int rc = objective(); rc != 0) return rc;
    // (Zeros as they come from the system.)
    entry_pages_ = std::make_unique<OwnPages<std::int32_t>>(static_cast<std::size_t>(columns_) + 1, column_threads(),
                                                            true);
    con_entries_ = entry_pages_->data();
    if (any_nonlinear_) nonlinear_entries();
    stamp_.assign(any_nonlinear_ ? static_cast<std::size_t>(vars_) + 1 : 0, -1);
    if (const int rc = linear_terms(); rc != 0) return rc;
    // Largest and smallest: of the model's own constraints when they hold a
    // nonzero, else of every entry (so too for a model without columns).
    if (columns_ < 1) own_found_ = false;
    t_.largest = own_found_ ? own_large_ : all_large_;
    t_.smallest = own_found_ ? own_small_ : all_small_;
    return upper_bound_rows();
  }

 private:
  static constexpr char IN_OBJECTIVE = 1, NONLINEAR = 2;

  static bool take(double x, double& large, double& small) {
    const double v = std::fabs(x);
    if (v <= 0.0) return false;
    large = std::max(large, v);
    small = std::min(small, v);
    return true;
  }

  // The nonlinear occurrences, column by column, and the same row by row
  // (a linear term where the row also holds the column nonlinearly is that
  // occurrence, not a second entry).
  int nonlinear_structure() {
    const auto V = static_cast<std::size_t>(vars_), C = static_cast<std::size_t>(cons_);
    nl_start_.assign(V + 1, 0);
    nl_count_.assign(V + 1, 0);
    nl_rows_.assign(static_cast<std::size_t>(std::max(nl_, 0)) + 1, 0);
    nonlinear_row_.assign(C + 1, 0);
    std::vector<std::int32_t> nl_vars(V + 1), obj_vars(V + 1);
    std::int32_t n_nl_vars = 0, n_nl_cons = 0;
    if (const int rc = PXGETNLPDATA_F(model_, nl_start_.data(), nl_rows_.data(), nl_count_.data(), n_nl_vars,
                                      nl_vars.data(), n_obj_vars_, obj_vars.data(), n_nl_cons, nonlinear_row_.data());
        rc != 0)
      return rc;
    nonlinear_in_obj_.assign(V + 1, 0);
    for (std::int32_t k = 0; k < n_obj_vars_; ++k)
      nonlinear_in_obj_[static_cast<std::size_t>(obj_vars[static_cast<std::size_t>(k)])] = 1;
    nl_row_start_.assign(C + 1, 0);
    auto each_occurrence = [&](auto&& fn) {
      for (std::int32_t j = 0; j < vars_; ++j) {
        const auto J = static_cast<std::size_t>(j);
        for (std::int32_t k = nl_start_[J]; k < nl_start_[J] + nl_count_[J]; ++k)
          fn(nl_rows_[static_cast<std::size_t>(k)], j);
      }
    };
    each_occurrence([&](std::int32_t r, std::int32_t) { ++nl_row_start_[static_cast<std::size_t>(r) + 1]; });
    for (std::int32_t i = 0; i < cons_; ++i)
      nl_row_start_[static_cast<std::size_t>(i) + 1] += nl_row_start_[static_cast<std::size_t>(i)];
    nl_row_vars_.assign(static_cast<std::size_t>(nl_row_start_[C]) + 1, 0);
    std::vector<std::int32_t> next(nl_row_start_.begin(), nl_row_start_.end() - 1);
    each_occurrence([&](std::int32_t r, std::int32_t j) {
      nl_row_vars_[static_cast<std::size_t>(next[static_cast<std::size_t>(r)]++)] = j;
    });
    return 0;
  }

  // The objective's entries and their extremes.
  int objective() {
    std::int32_t sense = PX_MIN;
    const OwnPages<double> obj(static_cast<std::size_t>(vars_) + 1, column_threads(), true);
    if (const int rc = PXGETLPDATA_OBJ_F(model_, sense, t_.objective_constant, obj.data()); rc != 0) return rc;
    t_.objective_sense = has_objective(env_) ? (sense == PX_MIN ? 1 : -1) : 0;
    // The columns in ranges on every thread (each writes only its columns'
    // entries; counts, largest and smallest come out the same on any count).
    std::int64_t nonzeros = 0;
    double large = all_large_, small = all_small_;
#pragma omp parallel for schedule(static) num_threads(column_threads()) reduction(+ : nonzeros) \
    reduction(max : large) reduction(min : small)
    for (std::int32_t j = 0; j < columns_; ++j) {
      const auto J = static_cast<std::size_t>(j);
      const bool nonlinear_obj = any_nonlinear_ && nonlinear_in_obj_[J] != 0;
      char flags = 0;
      if (nonlinear_obj || obj[J] != 0.0) {
        flags = nonlinear_obj ? IN_OBJECTIVE | NONLINEAR : IN_OBJECTIVE;
        ++nonzeros;
        take(obj[J], large, small);
      }
      flags_[J] = flags;
    }
    t_.nonzeros += nonzeros;
    all_large_ = large;
    all_small_ = small;
    return 0;
  }

  // The columns' nonlinear entries in the constraints.
  void nonlinear_entries() {
    std::int64_t nonzeros = 0;
#pragma omp parallel for schedule(static) num_threads(column_threads()) reduction(+ : nonzeros)
    for (std::int32_t j = 0; j < columns_; ++j) {
      const auto J = static_cast<std::size_t>(j);
      for (std::int32_t k = nl_start_[J]; k < nl_start_[J] + nl_count_[J]; ++k) {
        if (nl_rows_[static_cast<std::size_t>(k)] < first_row_) continue;
        ++con_entries_[J];
        flags_[J] |= NONLINEAR;
        ++nonzeros;
      }
    }
    t_.nonzeros += nonzeros;
    t_.constraint_nonzeros += nonzeros;
  }

  // The rows by type and their right-hand sides, counted as the rows pass
  // (linear_terms): the nonzero sides and their extremes among those of
  // every entry and of the model's own constraint rows (rows beyond them,
  // such as symmetry rows, and the objective left out).
  struct Sides {
    std::int64_t less = 0, greater = 0, equal = 0, nonzeros = 0;
    double all_large = 0.0, all_small = 0.0, own_large = 0.0, own_small = 0.0;
    bool own_found = false;
  };
  void side(Sides& s, std::int32_t k, char type, double r) const {
    if (type == 'L') ++s.less;
    else if (type == 'G') ++s.greater;
    else ++s.equal;
    if (r != 0.0) {
      ++s.nonzeros;
      take(r, s.all_large, s.all_small);
    }
    if (k <= own_ && take(r, s.own_large, s.own_small)) s.own_found = true;
  }

  // Calls term(row k of the report, column, value) for every linear entry of
  // the constraints, row by row, then row_done(k, type, rhs); one buffer the length of
  // the longest row (its pages are touched only that far).
  template <class Term, class RowDone>
  int each_row(Term&& term, RowDone&& row_done) {
    if (var_ == nullptr) {
      var_.reset(new std::int32_t[static_cast<std::size_t>(vars_) + 1]);
      value_.reset(new double[static_cast<std::size_t>(vars_) + 1]);
    }
    for (std::int32_t i = first_row_; i < cons_; ++i) {
      char type = 'N';
      double row_rhs = 0.0;
      std::int32_t n = 0;
      if (const int rc = PXGETLPCONSTRAINTDATAI_F(model_, i, &type, row_rhs, n, var_.get(), value_.get()); rc != 0)
        return rc;
      if (any_nonlinear_)
        for (std::int32_t q = nl_row_start_[static_cast<std::size_t>(i)];
             q < nl_row_start_[static_cast<std::size_t>(i) + 1]; ++q)
          stamp_[static_cast<std::size_t>(nl_row_vars_[static_cast<std::size_t>(q)])] = i;
      const std::int32_t k = i - first_row_ + 1;
      for (std::int32_t q = 0; q < n; ++q) {
        const std::int32_t j = var_[static_cast<std::size_t>(q)];
        if (j >= columns_ || (any_nonlinear_ && stamp_[static_cast<std::size_t>(j)] == i)) continue;
        term(k, j, value_[static_cast<std::size_t>(q)]);
      }
      row_done(k, type, row_rhs);
    }
    return 0;
  }

  // Threads for a pass over the rows: every thread for a large linear model
  // (a nonlinear one passes over its nonlinear occurrences row by row); the
  // figures are the same on any count.
  int row_threads() const { return !any_nonlinear_ && nonz_ >= (1 << 20) && rows_ >= 64 ? THREAD_COUNT(env_) : 1; }
  // Threads for a pass over the columns: every thread for many columns.
  int column_threads() const { return columns_ >= (1 << 20) ? THREAD_COUNT(env_) : 1; }

  // What one thread finds in its rows, on cache lines of its own: the
  // threads count into their parts at every entry, and parts that shared a
  // line had every thread wait on the others' writes.
  struct alignas(64) Part {
    std::int64_t entries = 0, units = 0, row_begin = 0;
    Sides sides;  // the right-hand sides' figures, and the extremes of the entries too
    WeightCount weights;
    int rc = 0;
    // The columns' entries counted here before they go to the shared
    // counts, a column to a slot by its number: a column in many rows (a
    // variable every row holds) is counted on every thread without the
    // threads taking turns at its count. A slot keeps the first column that
    // comes to it; another column of the slot is counted straight (one
    // shared add either way, no slot emptied and filled at each entry).
    static constexpr std::size_t SLOTS = 512;
    std::array<std::int32_t, SLOTS> column{};
    std::array<std::int32_t, SLOTS> pending{};
  };

  // Calls term(part, row k of the report, column, value) for every linear
  // entry of a linear model's constraints and row_done(part, k, type, rhs) after each
  // row, the rows in ranges on every thread; the first status a part met.
  template <class Term, class RowDone>
  int rows_on_threads(std::vector<Part>& parts, Term&& term, RowDone&& row_done) {
    const auto n_parts = static_cast<int>(parts.size());
    const std::int32_t chunk = std::clamp<std::int32_t>(rows_ / (n_parts * 16), 1, 256);
#pragma omp parallel num_threads(n_parts)
    {
      Part& p = parts[static_cast<std::size_t>(omp_get_thread_num())];
      // The pages of a part's buffers are touched only as far as its longest row.
      std::unique_ptr<std::int32_t[]> var(new std::int32_t[static_cast<std::size_t>(vars_) + 1]);
      std::unique_ptr<double[]> value(new double[static_cast<std::size_t>(vars_) + 1]);
      // (Large steps first, smaller ones at the end: each thread's rows lie
      // together, so that the threads mostly count columns apart from each
      // other's; small steps where the rows are few and long.)
#pragma omp for schedule(guided, chunk)
      for (std::int32_t i = first_row_; i < cons_; ++i) {
        if (p.rc != 0) continue;
        char type = 'N';
        double row_rhs = 0.0;
        std::int32_t n = 0;
        if (const int rc = PXGETLPCONSTRAINTDATAI_F(model_, i, &type, row_rhs, n, var.get(), value.get()); rc != 0) {
          p.rc = rc;
          continue;
        }
        const std::int32_t k = i - first_row_ + 1;
        for (std::int32_t q = 0; q < n; ++q) {
          const std::int32_t j = var[static_cast<std::size_t>(q)];
          if (j < columns_) term(p, k, j, value[static_cast<std::size_t>(q)]);
        }
        row_done(p, k, type, row_rhs);
      }
    }
    for (const Part& p : parts)
      if (p.rc != 0) return p.rc;
    return 0;
  }

  // The constraints' linear terms: the columns' entries, unit entries, the
  // extremes.
  int linear_terms() {
    if (const int threads = row_threads(); threads > 1) {
      std::vector<Part> parts(static_cast<std::size_t>(threads));
      for (Part& p : parts) p.sides.all_small = p.sides.own_small = env_.constants.infinity;
      // Where the rows are short a column can be in very many of them (and
      // its entries go through a part's slots); long rows count straight.
      const int rc = rows_on_threads(
          parts,
          [&](Part& p, std::int32_t k, std::int32_t j, double v) {
            if (long_rows_) {
              std::atomic_ref<std::int32_t>(con_entries_[static_cast<std::size_t>(j)]).fetch_add(1, std::memory_order_relaxed);
            } else if (const std::size_t slot = static_cast<std::size_t>(j) & (Part::SLOTS - 1); p.pending[slot] == 0) {
              p.column[slot] = j;
              p.pending[slot] = 1;
            } else if (p.column[slot] == j) {
              ++p.pending[slot];
            } else {
              std::atomic_ref<std::int32_t>(con_entries_[static_cast<std::size_t>(j)]).fetch_add(1, std::memory_order_relaxed);
            }
            ++p.entries;
            if (std::fabs(v) == 1.0) ++p.units;
            take(v, p.sides.all_large, p.sides.all_small);
            if (k <= own_ && take(v, p.sides.own_large, p.sides.own_small)) p.sides.own_found = true;
          },
          [&](Part& p, std::int32_t k, char type, double r) {
            side(p.sides, k, type, r);
            if (long_rows_) p.weights.add(p.entries - p.row_begin);
            p.row_begin = p.entries;
          });
      for (Part& p : parts)
        for (std::size_t slot = 0; slot < Part::SLOTS; ++slot) add_entries(p, slot);
      for (const Part& p : parts) {
        row_lengths_.merge(p.weights);
        add_sides(p.sides);
        t_.nonzeros += p.entries;
        t_.constraint_nonzeros += p.entries;
        t_.unit_entries += p.units;
      }
      return rc;
    }
    Sides sides;
    sides.all_small = sides.own_small = env_.constants.infinity;
    std::int64_t length = 0;
    const int rc = each_row(
        [&](std::int32_t k, std::int32_t j, double v) {
          ++con_entries_[static_cast<std::size_t>(j)];
          ++length;
          ++t_.nonzeros;
          ++t_.constraint_nonzeros;
          if (std::fabs(v) == 1.0) ++t_.unit_entries;
          take(v, all_large_, all_small_);
          if (k <= own_ && take(v, own_large_, own_small_)) own_found_ = true;
        },
        [&](std::int32_t k, char type, double r) {
          side(sides, k, type, r);
          if (long_rows_) row_lengths_.add(length);
          length = 0;
          if (any_nonlinear_ && nonlinear_row_[static_cast<std::size_t>(k + first_row_ - 1)] != 0) ++t_.nonlinear_rows;
        });
    add_sides(sides);
    return rc;
  }

  // A part's pending entries of the column in a slot to its count.
  void add_entries(Part& p, std::size_t slot) {
    if (p.pending[slot] == 0) return;
    std::atomic_ref<std::int32_t>(con_entries_[static_cast<std::size_t>(p.column[slot])])
        .fetch_add(p.pending[slot], std::memory_order_relaxed);
    p.pending[slot] = 0;
  }

  void add_sides(const Sides& s) {
    t_.less += static_cast<std::int32_t>(s.less);
    t_.greater += static_cast<std::int32_t>(s.greater);
    t_.equal += static_cast<std::int32_t>(s.equal);
    t_.nonzeros += s.nonzeros;
    all_large_ = std::max(all_large_, s.all_large);
    all_small_ = std::min(all_small_, s.all_small);
    own_large_ = std::max(own_large_, s.own_large);
    own_small_ = std::min(own_small_, s.own_small);
    own_found_ = own_found_ || s.own_found;
  }

  // The single columns, the nonlinear ones, and the rows that can serve as
  // generalized upper bounds: every column in k > 1 constraints overlaps
  // (k - 1) min(k - 1, 8), and weighs min(k - 1, 8) on each of its rows; the
  // heaviest rows are taken out until no overlap is left. When every column
  // weighs the same, a row weighs that times its linear terms, counted as
  // linear_terms passed when the rows are long (a count a row is cheap
  // there): the rows need not be read again.
  int upper_bound_rows() {
    auto share = [&](std::int32_t j) {
      const std::int32_t k = con_entries_[static_cast<std::size_t>(j)];
      return k > 1 ? std::min<std::int64_t>(k - 1, 8) : 0;
    };
    // (And the columns that weigh other than the first.)
    const std::int64_t first = columns_ > 0 ? share(0) : 0;
    std::int64_t overlap = 0, others = 0;
    std::int32_t singles = 0, nonlinear_vars = 0;
#pragma omp parallel for schedule(static) num_threads(column_threads()) \
    reduction(+ : overlap, others, singles, nonlinear_vars)
    for (std::int32_t j = 0; j < columns_; ++j) {
      const auto J = static_cast<std::size_t>(j);
      if (con_entries_[J] + ((flags_[J] & IN_OBJECTIVE) != 0 ? 1 : 0) <= 1) ++singles;
      if ((flags_[J] & NONLINEAR) != 0) ++nonlinear_vars;
      const std::int64_t s = share(j);
      overlap += (con_entries_[J] - 1) * s;
      others += s != first ? 1 : 0;
    }
    t_.singles += singles;
    t_.nonlinear_vars += nonlinear_vars;
    if (overlap <= 0) return 0;
    // (Weights all s times the lengths: the heaviest rows cover the overlap
    // exactly when their lengths cover it divided by s, rounded up.)
    if (long_rows_ && others == 0) {
      t_.removed = row_lengths_.heaviest_covering((overlap + first - 1) / first);
      return 0;
    }
    WeightCount weights;
    if (const int threads = row_threads(); threads > 1) {
      std::vector<Part> parts(static_cast<std::size_t>(threads));
      const int rc = rows_on_threads(
          parts, [&](Part& p, std::int32_t, std::int32_t j, double) { p.entries += share(j); },
          [&](Part& p, std::int32_t, char, double) {
            p.weights.add(p.entries);
            p.entries = 0;
          });
      if (rc != 0) return rc;
      for (const Part& p : parts) weights.merge(p.weights);
      t_.removed = weights.heaviest_covering(overlap);
      return 0;
    }
    std::int64_t weight = 0;
    if (const int rw = each_row([&](std::int32_t, std::int32_t j, double) { weight += share(j); },
                                [&](std::int32_t, char, double) {
                                  weights.add(weight);
                                  weight = 0;
                                });
        rw != 0)
      return rw;
    t_.removed = weights.heaviest_covering(overlap);
    return 0;
  }

  TVKTYPE& env_;
  ModelTally& t_;
  const std::int64_t model_;
  std::int32_t vars_ = 0, cons_ = 0, nl_ = 0, nl_obj_ = 0, nonz_ = 0;
  std::int32_t columns_ = 0, first_row_ = 0, rows_ = 0, own_ = 0;
  bool any_nonlinear_ = false;
  // Rows of more than 64 entries on average.
  bool long_rows_ = false;
  std::vector<std::int32_t> nl_start_, nl_count_, nl_rows_, nl_row_start_, nl_row_vars_;
  std::vector<char> nonlinear_row_, nonlinear_in_obj_;
  std::int32_t n_obj_vars_ = 0;
  // Per column: its constraint entries, and flags: an entry in the
  // objective, a nonlinear entry.
  std::unique_ptr<OwnPages<std::int32_t>> entry_pages_;
  std::int32_t* con_entries_ = nullptr;
  std::unique_ptr<char[]> flags_;
  double all_large_ = 0.0, all_small_ = 0.0, own_large_ = 0.0, own_small_ = 0.0;
  bool own_found_ = false;
  std::unique_ptr<std::int32_t[]> var_;
  std::unique_ptr<double[]> value_;
  std::vector<std::int32_t> stamp_;
  // The long rows' linear terms (those of the columns), row by row.
  WeightCount row_lengths_;
};

}  // namespace

int STATS_TALLY(TVKTYPE& env, ModelTally& t) { return Tally(env, t).run(); }

void STATS_REPORT(TVKTYPE& env, const ModelTally& t) {
  const std::int32_t rows = t.rows, vars = t.columns;
  std::int64_t nonzeros = t.nonzeros;
  if (rows >= 1 && t.objective_constant != 0.0) ++nonzeros;
  const std::int32_t nonlinear_rows = t.nonlinear_rows + (rows >= 1 && t.objective_nonlinear ? 1 : 0);
  const double density = rows > 0 ? static_cast<double>(nonzeros) / (static_cast<double>(rows) * (vars + 1)) : 0.0;
  const std::int32_t gubs = rows - t.removed - 1;
  const std::string objective = !has_objective(env) ? "N/A" : (rows >= 1 && t.objective_sense > 0 ? "MIN" : "MAX");
  std::int32_t integers = 0, binaries = 0;
  info_int(env.run.px_model, PX_IINFO_NUM_BIN, binaries);
  std::int32_t general = 0;
  info_int(env.run.px_model, PX_IINFO_NUM_INT, general);
  integers = binaries + general;
  const std::string extremes = "  Smallest and largest elements in abs value=" + std::string(" ") +
                               g_field(t.smallest >= env.constants.infinity ? 0.0 : t.smallest, 6, 14) + " " +
                               g_field(t.largest, 6, 14);
  if (nonlinear_rows > 0 || t.nonlinear_vars > 0) {
    out(env, "  Rows=" + fmt_i(rows, 8) + " Vars=" + fmt_i(vars, 8));
    out(env, "  Integer vars=" + fmt_i(integers, 8) + " Binary vars=" + fmt_i(binaries, 8));
    out(env, "  Nonl rows=" + fmt_i(nonlinear_rows, 8) + " Nonl vars=" + fmt_i(t.nonlinear_vars, 8) +
                 " Nonl constraints=" + fmt_i(nonlinear_rows - (t.objective_nonlinear ? 1 : 0), 8));
    out(env, "  Nonzeros=" + fmt_i(nonzeros, 9) + " Constraint nonz=" + fmt_i(t.constraint_nonzeros, 9) +
                 " Density=" + fmt_f(density, 5, 3));
    out(env, extremes);
    out(env, "  No. < :" + fmt_i(t.less, 8) + " No. =:" + fmt_i(t.equal, 8) + " No. > :" + fmt_i(t.greater, 8) +
                 ", Obj= " + objective + " Single cols=" + fmt_i(t.singles, 8));
  } else {
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
    out(env,
        "  Rows=" + fmt_i(rows - (has_objective(env) ? 0 : 1), 8) + " Vars=" + fmt_i(vars, 8) + "  ( all are linear)");
    out(env, "  Integer vars=" + fmt_i(integers, 8) + " Binary vars=" + fmt_i(binaries, 8));
    out(env, "  Nonzeros=" + fmt_i(nonzeros, 9) + " Const nonz=" + fmt_i(t.constraint_nonzeros, 9) + "(" +
                 fmt_i(t.unit_entries, 9) + " are +- 1)" + " Density=" + fmt_f(density, 6, 3));
    out(env, extremes);
    out(env, "  No. < :" + fmt_i(t.less, 8) + " No. =:" + fmt_i(t.equal, 8) + " No. > :" + fmt_i(t.greater, 8) +
                 " Obj= " + objective + ", GUBs <=" + fmt_i(gubs, 8));
    out(env, "  Single cols=" + fmt_i(t.singles, 8));
  }
  if (env.generator.posd_rows > 0) out(env, "  No. posd= " + fmt_i(env.generator.posd_rows, 8));
  PRINT_BLANK_LINES(env, env.io.output_unit, 1);
  host().PRINTB();
}

void STATS_CMD(std::int32_t* ws, TVKTYPE& env) {
  if (model_is_empty(env) || env.run.px_model == 0) {
    ERRMSH(ws, env, Msg::ModelNotSolved);
    return;
  }
  ModelTally t;
  if (const int rc = STATS_TALLY(env, t); rc != 0) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set("PXgetLPData");
    ERRMSH(ws, env, Msg::ApiError);
    return;
  }
  STATS_REPORT(env, t);
}

void POST_MODEL_STATS(TVKTYPE& env, std::int32_t& status) {
  status = 0;
  const std::int64_t model = env.run.px_model;
  auto failed = [&](int rc, const char* routine) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set(routine);
    status = 1;
  };
  std::int32_t vars = 0, cons = 0, nonz = 0, qc = 0, cone = 0, nl = 0, nl_obj = 0, a = 0, b = 0, c = 0;
  if (const int rc = PXGETDIMENSIONS_F(model, vars, cons, nonz, qc, cone, nl, nl_obj, a, b, c); rc != 0)
    return failed(rc, "PXgetDimensions");
  std::int32_t obj_nz = 0, bins = 0, ints = 0, nl_cons = 0, nl_vars = 0, qc_vars = 0;
  if (const int rc = PXGETOBJECTIVENZCOUNT_F(model, obj_nz); rc != 0) return failed(rc, "PXgetObjectiveNZCount");
  if (const int rc = info_int(model, PX_IINFO_NUM_BIN, bins); rc != 0) return failed(rc, "PXgetInfoI");
  if (const int rc = info_int(model, PX_IINFO_NUM_INT, ints); rc != 0) return failed(rc, "PXgetInfoI");
  if (const int rc = PXGETNLPCONSTRAINTCOUNT_F(model, nl_cons); rc != 0) return failed(rc, "PXgetNLPConstraintCount");
  if (const int rc = PXGETNLPVARCOUNT_F(model, nl_vars); rc != 0) return failed(rc, "PXgetNLPVarCount");
  if (const int rc = PXGETQCVARCOUNT_F(model, qc_vars); rc != 0) return failed(rc, "PXgetQCVarCount");
  const std::int32_t integers = bins + ints;
  std::int32_t cls = qc == 0 && nl == 0 && nl_obj == 0 ? 3 : qc > 0 ? 6 : 9;
  if (integers >= vars) cls -= 1;
  else if (integers == 0) cls -= 2;
  const std::int32_t dummy = env.generator.scalar.dummy_row;
  const double figures[8] = {
      static_cast<double>(vars - dummy),       static_cast<double>(cons - dummy),
      static_cast<double>(nonz + qc + obj_nz), static_cast<double>(integers),
      static_cast<double>(nl + nl_obj + qc),   static_cast<double>((nl_obj > 0 ? 1 : 0) + nl_cons),
      static_cast<double>(nl_vars + qc_vars),  static_cast<double>(cls)};
  RESET_SOLVESTATS(env);
  // Forced, all eight: the generation posted its own figures a moment ago,
  // and a figure held back by the update interval would show the user's
  // model beside the derived one's.
  for (std::int32_t k = 0; k < 8; ++k) {
    const std::int32_t code = -(k + 1);
    host().STATUPD(&env.host.host_handle, &code, &figures[k]);
  }
}

}  // namespace tv
