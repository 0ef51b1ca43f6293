// Irreducible infeasible and unbounded sets of a linear model (of the
// continuous relaxation when it has integer variables), by filters over
// LP solves on CLP.
//
// Infeasible set: an elastic program (every row and every bound may be
// violated at a cost) picks the rows and bounds whose duals prove the
// infeasibility; a deletion filter then drops every member without which
// the rest stays infeasible. What is left is irreducible: without any one
// member it is feasible.
//
// Unbounded set: the model is unbounded when a direction d exists that
// the rows and bounds allow (a.d >= 0 for a row with a lower bound, d >= 0
// for a column with one, ...) and that lowers the objective; a box keeps
// d finite. The columns of such a direction are filtered the same way:
// the set is the columns that must move, and fixing any one of them
// leaves no direction in the rest.
//
// Each member is then tried on the whole model: a sufficient member is
// one whose dropping alone (or, for the unbounded set, bounding) repairs
// the whole model; the others are necessary. Sufficient members come
// first.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/lp_form.h"
#include "solve/lp_tools.h"
#include "store/guard.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

using backend::INF;
using backend::LpProblem;
using backend::Outcome;
using Clock = std::chrono::steady_clock;

// A member of an infeasible set: a row (side 0) or a column's lower (-1) or
// upper (1) bound.
struct Member {
  std::int32_t index;
  std::int32_t side;
};

// The LP solves of one search: settings of the model, its progress
// callback, and one deadline for the whole search. Feasibility is asked
// of the primal simplex: CLP's dual simplex misjudges some of these
// programs, whose columns are mostly free.
class Search : public backend::LpObserver {
 public:
  Search(Model& m, int level) : m_(m), level_(level), settings_(lp_settings(m, PX_METHOD_PRIMAL)) {
    settings_.presolve = true;
    if (settings_.time_limit >= 0)
      deadline_ = Clock::now() +
                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings_.time_limit));
  }

  int progress(const backend::LpFigures& f) override {
    m_.live.iterations = f.iterations;
    if (m_.callbacks.progress == nullptr) return 0;
    return m_.callbacks.progress(handle_of(m_), PX_CALLBACKLOC_SOLVING, m_.callbacks.progress_data);
  }

  // Solves the program; false when the search must stop (stop_code()).
  bool solve(const LpProblem& lp, backend::LpResult& r) {
    if (stop_ != 0) return false;
    backend::LpSettings s = settings_;
    if (settings_.time_limit >= 0) {
      s.time_limit = std::chrono::duration<double>(deadline_ - Clock::now()).count();
      if (s.time_limit <= 0) return halt(PXERR_TIME_LIMIT);
    }
    if (progress(backend::LpFigures{}) != 0) return halt(PXERR_USER_INTERRUPT);
    if (clp_ == nullptr) return halt(module_not_loaded(m_));
    r = clp_->solve(lp, s, this);
    ++solves_;
    switch (r.outcome) {
      case Outcome::iteration_limit: return halt(PXERR_ITERATION_LIMIT);
      case Outcome::time_limit: return halt(PXERR_TIME_LIMIT);
      case Outcome::interrupted: return halt(PXERR_USER_INTERRUPT);
      case Outcome::out_of_memory: return halt(PXERR_OUT_OF_MEMORY);
      case Outcome::error: return halt(PXERR_INTERNAL_ERROR);
      default: return true;
    }
  }

  // Whether the program is infeasible; `known` is false when the search
  // stopped or the solver could not tell.
  bool infeasible(const LpProblem& lp, bool& known) {
    backend::LpResult r;
    known = solve(lp, r) &&
            (r.outcome == Outcome::infeasible || r.outcome == Outcome::optimal || r.outcome == Outcome::unbounded);
    return known && r.outcome == Outcome::infeasible;
  }

  void log(int at_level, const std::string& text) const {
    if (level_ >= at_level) log_line(m_, text);
  }
  int stop_code() const { return stop_; }
  int solves() const { return solves_; }

 private:
  bool halt(int code) {
    stop_ = code;
    return false;
  }
  Model& m_;
  int level_;
  backend::LpSettings settings_;
  Clock::time_point deadline_{};
  int stop_ = 0;
  int solves_ = 0;
  std::unique_ptr<backend::LpBackend> clp_ = backend::make_clp_backend();
};

// The rows of `p` for which keep_row holds, with the column bounds given.
LpProblem subsystem(const LpProblem& p, const std::vector<char>& keep_row, const std::vector<double>& lower,
                    const std::vector<double>& upper) {
  LpProblem q;
  q.n_cols = p.n_cols;
  q.obj.assign(static_cast<std::size_t>(p.n_cols), 0.0);
  q.col_lower = lower;
  q.col_upper = upper;
  std::vector<std::int32_t> new_row(static_cast<std::size_t>(p.n_rows), -1);
  for (std::int32_t i = 0; i < p.n_rows; ++i)
    if (keep_row[static_cast<std::size_t>(i)]) {
      new_row[static_cast<std::size_t>(i)] = q.n_rows++;
      q.row_lower.push_back(p.row_lower[static_cast<std::size_t>(i)]);
      q.row_upper.push_back(p.row_upper[static_cast<std::size_t>(i)]);
    }
  q.col_start.push_back(0);
  for (std::int32_t j = 0; j < p.n_cols; ++j) {
    for (std::int64_t k = p.col_start[static_cast<std::size_t>(j)]; k < p.col_start[static_cast<std::size_t>(j) + 1];
         ++k) {
      const std::int32_t r = new_row[static_cast<std::size_t>(p.row_index[static_cast<std::size_t>(k)])];
      if (r < 0) continue;
      q.row_index.push_back(r);
      q.values.push_back(p.values[static_cast<std::size_t>(k)]);
    }
    q.col_start.push_back(static_cast<std::int64_t>(q.values.size()));
  }
  return q;
}

// A set of members as the rows kept and the bounds kept.
struct MemberSet {
  std::vector<char> row, lower, upper;
  explicit MemberSet(const LpProblem& p, bool all)
      : row(static_cast<std::size_t>(p.n_rows), all),
        lower(static_cast<std::size_t>(p.n_cols), all),
        upper(static_cast<std::size_t>(p.n_cols), all) {}
  char& at(const Member& m) {
    const auto k = static_cast<std::size_t>(m.index);
    return m.side == 0 ? row[k] : (m.side < 0 ? lower[k] : upper[k]);
  }
  LpProblem program(const LpProblem& p) const {
    std::vector<double> lo(p.col_lower), up(p.col_upper);
    for (std::size_t j = 0; j < lo.size(); ++j) {
      if (!lower[j]) lo[j] = -INF;
      if (!upper[j]) up[j] = INF;
    }
    return subsystem(p, row, lo, up);
  }
};

bool finite(double v) { return v > -INF && v < INF; }

// Every row and bound that can take part in an infeasibility.
std::vector<Member> all_members(const LpProblem& p) {
  std::vector<Member> out;
  for (std::int32_t i = 0; i < p.n_rows; ++i)
    if (finite(p.row_lower[static_cast<std::size_t>(i)]) || finite(p.row_upper[static_cast<std::size_t>(i)]))
      out.push_back({i, 0});
  for (std::int32_t j = 0; j < p.n_cols; ++j) {
    if (finite(p.col_lower[static_cast<std::size_t>(j)])) out.push_back({j, -1});
    if (finite(p.col_upper[static_cast<std::size_t>(j)])) out.push_back({j, 1});
  }
  return out;
}

// The members whose duals in the elastic program prove the infeasibility.
// Rows and bounds (as rows of their own) may be violated at a cost of 1.
bool elastic_members(Search& search, const LpProblem& p, std::vector<Member>& out) {
  LpProblem e;
  e.n_cols = p.n_cols;
  e.obj.assign(static_cast<std::size_t>(p.n_cols), 0.0);
  e.col_lower.assign(static_cast<std::size_t>(p.n_cols), -INF);
  e.col_upper.assign(static_cast<std::size_t>(p.n_cols), INF);
  e.col_start = p.col_start;
  e.row_index = p.row_index;
  e.values = p.values;
  e.row_lower = p.row_lower;
  e.row_upper = p.row_upper;
  e.n_rows = p.n_rows;
  // Bound rows: the x columns get their entries appended column by column,
  // so they are rebuilt with the bound row at the end of each column.
  std::vector<std::int32_t> bound_row(static_cast<std::size_t>(p.n_cols), -1);
  {
    std::vector<std::int64_t> start{0};
    std::vector<std::int32_t> index;
    std::vector<double> values;
    for (std::int32_t j = 0; j < p.n_cols; ++j) {
      const auto c = static_cast<std::size_t>(j);
      for (std::int64_t k = p.col_start[c]; k < p.col_start[c + 1]; ++k) {
        index.push_back(p.row_index[static_cast<std::size_t>(k)]);
        values.push_back(p.values[static_cast<std::size_t>(k)]);
      }
      if (finite(p.col_lower[c]) || finite(p.col_upper[c])) {
        bound_row[c] = e.n_rows++;
        e.row_lower.push_back(p.col_lower[c]);
        e.row_upper.push_back(p.col_upper[c]);
        index.push_back(bound_row[c]);
        values.push_back(1.0);
      }
      start.push_back(static_cast<std::int64_t>(values.size()));
    }
    e.col_start = std::move(start);
    e.row_index = std::move(index);
    e.values = std::move(values);
  }
  // The elastic columns.
  for (std::int32_t r = 0; r < e.n_rows; ++r)
    for (double sign : {1.0, -1.0}) {
      if (!finite(sign > 0 ? e.row_lower[static_cast<std::size_t>(r)] : e.row_upper[static_cast<std::size_t>(r)]))
        continue;
      ++e.n_cols;
      e.obj.push_back(1.0);
      e.col_lower.push_back(0.0);
      e.col_upper.push_back(INF);
      e.row_index.push_back(r);
      e.values.push_back(sign);
      e.col_start.push_back(static_cast<std::int64_t>(e.values.size()));
    }
  backend::LpResult r;
  if (!search.solve(e, r)) return false;
  if (r.outcome != Outcome::optimal) return true;  // no certificate: every member stays a candidate
  out.clear();
  constexpr double TINY = 1e-9;
  for (std::int32_t i = 0; i < p.n_rows; ++i)
    if (std::fabs(r.row_dual[static_cast<std::size_t>(i)]) > TINY) out.push_back({i, 0});
  for (std::int32_t j = 0; j < p.n_cols; ++j) {
    const std::int32_t b = bound_row[static_cast<std::size_t>(j)];
    if (b < 0) continue;
    const double y = r.row_dual[static_cast<std::size_t>(b)];
    if (y > TINY && finite(p.col_lower[static_cast<std::size_t>(j)])) out.push_back({j, -1});
    if (y < -TINY && finite(p.col_upper[static_cast<std::size_t>(j)])) out.push_back({j, 1});
  }
  return true;
}

int find_iis(Model& m, int level) {
  Diagnosis& d = m.diagnosis;
  d = Diagnosis{};
  LpProblem p = build_lp(m);
  std::fill(p.obj.begin(), p.obj.end(), 0.0);
  Search search(m, level);
  bool known = false;
  const bool infeasible = search.infeasible(p, known);
  if (!known) return search.stop_code() != 0 ? search.stop_code() : PXERR_NUMERIC_ERROR;
  d.iis_found = true;
  if (!infeasible) {
    search.log(1, "IIS: the model is feasible");
    return PXERR_NO_ERROR;
  }
  std::vector<Member> members = all_members(p);
  std::vector<Member> candidates = members;
  if (!elastic_members(search, p, candidates)) return search.stop_code();
  MemberSet set(p, false);
  for (const Member& c : candidates) set.at(c) = 1;
  if (!search.infeasible(set.program(p), known)) {
    if (search.stop_code() != 0) return search.stop_code();
    // The certificate did not hold up: filter every member.
    candidates = members;
    set = MemberSet(p, true);
  }
  search.log(1, "IIS: " + std::to_string(candidates.size()) + " candidates of " + std::to_string(members.size()));
  // The deletion filter.
  std::vector<Member> kept;
  int stop = 0;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const Member& c = candidates[k];
    if (stop == 0) {
      set.at(c) = 0;
      const bool still = search.infeasible(set.program(p), known);
      stop = search.stop_code();
      if (stop == 0 && known && still) continue;  // not needed
      set.at(c) = 1;
    }
    kept.push_back(c);  // needed, or not tried before the search stopped
  }
  // Which members repair the whole model alone.
  std::vector<char> sufficient(kept.size(), 0);
  for (std::size_t k = 0; k < kept.size() && stop == 0; ++k) {
    MemberSet whole(p, true);
    whole.at(kept[k]) = 0;
    const bool still = search.infeasible(whole.program(p), known);
    stop = search.stop_code();
    sufficient[k] = stop == 0 && known && !still;
  }
  for (int pass = 1; pass >= 0; --pass)
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (sufficient[k] != pass) continue;
      if (kept[k].side == 0) {
        d.rows.push_back(kept[k].index);
        d.suf_rows += pass;
      } else {
        d.bound_cols.push_back(kept[k].index);
        d.bound_types.push_back(kept[k].side);
        d.suf_bounds += pass;
      }
    }
  search.log(1, "IIS: " + std::to_string(d.rows.size()) + " rows and " + std::to_string(d.bound_cols.size()) +
                    " bounds after " + std::to_string(search.solves()) + " solves");
  return stop;
}

// The direction program: d as the rows and bounds allow, in a box, the
// columns not in `free_cols` fixed at 0; its optimum is below 0 when such
// a direction lowers the objective.
LpProblem direction_program(const LpProblem& p, const std::vector<char>& free_cols) {
  LpProblem q = p;
  for (std::size_t j = 0; j < q.col_lower.size(); ++j) {
    q.col_lower[j] = finite(p.col_lower[j]) || !free_cols[j] ? 0.0 : -1.0;
    q.col_upper[j] = finite(p.col_upper[j]) || !free_cols[j] ? 0.0 : 1.0;
  }
  for (std::size_t i = 0; i < q.row_lower.size(); ++i) {
    q.row_lower[i] = finite(p.row_lower[i]) ? 0.0 : -INF;
    q.row_upper[i] = finite(p.row_upper[i]) ? 0.0 : INF;
  }
  return q;
}

int find_ius(Model& m, int level) {
  Diagnosis& d = m.diagnosis;
  d = Diagnosis{};
  const LpProblem p = build_lp(m);
  const auto n = static_cast<std::size_t>(p.n_cols);
  double largest = 1.0;
  for (double c : p.obj) largest = std::max(largest, std::fabs(c));
  const double tol = 1e-7 * largest;
  Search search(m, level);
  // Whether a direction of the columns in `cols` lowers the objective; the
  // direction goes to `dir`.
  auto descends = [&](const std::vector<char>& cols, bool& known, std::vector<double>* dir) {
    backend::LpResult r;
    known = search.solve(direction_program(p, cols), r) && r.outcome == Outcome::optimal;
    if (!known) return false;
    double value = 0.0;
    for (std::size_t j = 0; j < n; ++j) value += p.obj[j] * r.x[j];
    if (dir != nullptr) *dir = r.x;
    return value < -tol;
  };
  std::vector<char> cols(n, 1);
  std::vector<double> dir;
  bool known = false;
  const bool unbounded = descends(cols, known, &dir);
  if (!known) return search.stop_code() != 0 ? search.stop_code() : PXERR_NUMERIC_ERROR;
  d.ius_found = true;
  if (!unbounded) {
    search.log(1, "IUS: no direction lowers the objective");
    return PXERR_NO_ERROR;
  }
  std::vector<std::int32_t> candidates;
  for (std::size_t j = 0; j < n; ++j) {
    cols[j] = std::fabs(dir[j]) > 1e-9;
    if (cols[j]) candidates.push_back(static_cast<std::int32_t>(j));
  }
  std::vector<std::int32_t> kept;
  int stop = 0;
  for (std::int32_t j : candidates) {
    if (stop == 0) {
      cols[static_cast<std::size_t>(j)] = 0;
      const bool still = descends(cols, known, nullptr);
      stop = search.stop_code();
      if (stop == 0 && known && still) continue;
      cols[static_cast<std::size_t>(j)] = 1;
    }
    kept.push_back(j);
  }
  std::vector<char> sufficient(kept.size(), 0);
  for (std::size_t k = 0; k < kept.size() && stop == 0; ++k) {
    std::vector<char> all(n, 1);
    all[static_cast<std::size_t>(kept[k])] = 0;
    const bool still = descends(all, known, nullptr);
    stop = search.stop_code();
    sufficient[k] = stop == 0 && known && !still;
  }
  for (int pass = 1; pass >= 0; --pass)
    for (std::size_t k = 0; k < kept.size(); ++k)
      if (sufficient[k] == pass) {
        d.cols.push_back(kept[k]);
        d.suf_cols += pass;
      }
  search.log(1,
             "IUS: " + std::to_string(d.cols.size()) + " columns after " + std::to_string(search.solves()) + " solves");
  return stop;
}

Model* linear_model(pxModel handle, int& rc) {
  Model* m = find_model(handle);
  rc = m == nullptr ? PXERR_INVALID_HANDLE : (!m->loaded ? PXERR_NO_MODEL_LOADED : 0);
  if (rc == 0 && model_form(*m) != ModelForm::linear) rc = PXERR_NOT_SUPPORTED;
  return rc == 0 ? m : nullptr;
}

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXfindIIS(pxModel handle, int level) {
  int rc;
  Model* m = linear_model(handle, rc);
  return m == nullptr ? rc : find_iis(*m, level);
}

int PXgetIIS(pxModel handle, int* n_suf_rows, int* n_iis_rows, int* rows, int* n_suf_cols, int* n_iis_cols, int* cols,
             int* bound_type) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  const Diagnosis& d = m->diagnosis;
  if (!d.iis_found) return PXERR_NO_SOLUTION;
  if (n_suf_rows) *n_suf_rows = d.suf_rows;
  if (n_iis_rows) *n_iis_rows = static_cast<int>(d.rows.size());
  if (n_suf_cols) *n_suf_cols = d.suf_bounds;
  if (n_iis_cols) *n_iis_cols = static_cast<int>(d.bound_cols.size());
  put(rows, d.rows);
  put(cols, d.bound_cols);
  put(bound_type, d.bound_types);
  return PXERR_NO_ERROR;
}

int PXfindIUS(pxModel handle, int level) {
  int rc;
  Model* m = linear_model(handle, rc);
  return m == nullptr ? rc : find_ius(*m, level);
}

int PXgetIUS(pxModel handle, int* n_suf, int* n_ius, int* cols) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  const Diagnosis& d = m->diagnosis;
  if (!d.ius_found) return PXERR_NO_SOLUTION;
  if (n_suf) *n_suf = d.suf_cols;
  if (n_ius) *n_ius = static_cast<int>(d.cols.size());
  put(cols, d.cols);
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXfindIIS(pxModel handle, int level) {
  return guarded([&] { return api::PXfindIIS(handle, level); });
}
extern "C" int PXgetIIS(pxModel handle, int* n_suf_rows, int* n_iis_rows, int* rows, int* n_suf_cols, int* n_iis_cols,
                        int* cols, int* bound_type) {
  return guarded(
      [&] { return api::PXgetIIS(handle, n_suf_rows, n_iis_rows, rows, n_suf_cols, n_iis_cols, cols, bound_type); });
}
extern "C" int PXfindIUS(pxModel handle, int level) {
  return guarded([&] { return api::PXfindIUS(handle, level); });
}
extern "C" int PXgetIUS(pxModel handle, int* n_suf, int* n_ius, int* cols) {
  return guarded([&] { return api::PXgetIUS(handle, n_suf, n_ius, cols); });
}
