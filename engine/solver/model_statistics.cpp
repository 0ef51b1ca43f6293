#include "solver/model_statistics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "binding/binding.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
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
// weights cover the overlap (all of them when they never do).
class WeightCount {
 public:
  void add(std::int64_t w) {
    ++rows_;
    if (w < SMALL) ++small_[static_cast<std::size_t>(w)];
    else large_.push_back(w);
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
    for (std::int64_t w = SMALL - 1; w > 0; --w) {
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
  std::vector<std::int64_t> small_ = std::vector<std::int64_t>(SMALL, 0);
  std::vector<std::int64_t> large_;
  std::int32_t rows_ = 0;
};

}  // namespace

int STATS_TALLY(TVKTYPE& env, ModelTally& t) {
  t = ModelTally{};
  const std::int64_t model = env.run.px_model;
  std::int32_t vars = 0, cons = 0, nonz = 0, qc = 0, cone = 0, nl = 0, nl_obj = 0, a = 0, b = 0, c = 0;
  if (const int rc = PXGETDIMENSIONS_F(model, vars, cons, nonz, qc, cone, nl, nl_obj, a, b, c); rc != 0) return rc;
  // Without the dummy row (the first) and the dummy column (the last).
  const std::int32_t dummy = env.generator.scalar.dummy_row;
  const std::int32_t columns = std::max(vars - dummy, 0);
  const std::int32_t first_row = dummy;
  const std::int32_t rows = std::max(cons - first_row, 0);
  t.rows = rows + 1;
  t.columns = columns;
  // The nonlinear occurrences, column by column, and the same row by row
  // (a linear term where the row also holds the column nonlinearly is that
  // occurrence, not a second entry).
  const bool any_nonlinear = nl > 0 || nl_obj > 0 || qc > 0;
  std::vector<std::int32_t> nl_start, nl_count, nl_rows, nl_row_start, nl_row_vars;
  std::vector<char> nonlinear_row, nonlinear_in_obj;
  std::int32_t n_obj_vars = 0;
  if (any_nonlinear) {
    nl_start.assign(static_cast<std::size_t>(vars) + 1, 0);
    nl_count.assign(static_cast<std::size_t>(vars) + 1, 0);
    nl_rows.assign(static_cast<std::size_t>(std::max(nl, 0)) + 1, 0);
    nonlinear_row.assign(static_cast<std::size_t>(cons) + 1, 0);
    std::vector<std::int32_t> nl_vars(static_cast<std::size_t>(vars) + 1), obj_vars(static_cast<std::size_t>(vars) + 1);
    std::int32_t n_nl_vars = 0, n_nl_cons = 0;
    if (const int rc = PXGETNLPDATA_F(model, nl_start.data(), nl_rows.data(), nl_count.data(), n_nl_vars, nl_vars.data(),
                                      n_obj_vars, obj_vars.data(), n_nl_cons, nonlinear_row.data());
        rc != 0)
      return rc;
    nonlinear_in_obj.assign(static_cast<std::size_t>(vars) + 1, 0);
    for (std::int32_t k = 0; k < n_obj_vars; ++k) nonlinear_in_obj[static_cast<std::size_t>(obj_vars[static_cast<std::size_t>(k)])] = 1;
    nl_row_start.assign(static_cast<std::size_t>(cons) + 1, 0);
    auto each_occurrence = [&](auto&& fn) {
      for (std::int32_t j = 0; j < vars; ++j) {
        const auto J = static_cast<std::size_t>(j);
        for (std::int32_t k = nl_start[J]; k < nl_start[J] + nl_count[J]; ++k) fn(nl_rows[static_cast<std::size_t>(k)], j);
      }
    };
    each_occurrence([&](std::int32_t r, std::int32_t) { ++nl_row_start[static_cast<std::size_t>(r) + 1]; });
    for (std::int32_t i = 0; i < cons; ++i) nl_row_start[static_cast<std::size_t>(i) + 1] += nl_row_start[static_cast<std::size_t>(i)];
    nl_row_vars.assign(static_cast<std::size_t>(nl_row_start[static_cast<std::size_t>(cons)]) + 1, 0);
    std::vector<std::int32_t> next(nl_row_start.begin(), nl_row_start.end() - 1);
    each_occurrence([&](std::int32_t r, std::int32_t j) { nl_row_vars[static_cast<std::size_t>(next[static_cast<std::size_t>(r)]++)] = j; });
  }
  t.objective_nonlinear = n_obj_vars > 0;
  // Per column: its constraint entries, and flags: an entry in the
  // objective, a nonlinear entry.
  constexpr char IN_OBJECTIVE = 1, NONLINEAR = 2;
  std::vector<std::int32_t> con_entries(static_cast<std::size_t>(columns) + 1, 0);
  std::vector<char> flags(static_cast<std::size_t>(columns) + 1, 0);
  // The extremes: of every entry, and of the model's own constraint rows
  // (rows beyond them, such as symmetry rows, and the objective left out),
  // right-hand sides included.
  const GeneratorState& gen = env.generator;
  const std::int32_t own = std::min(rows, gen.tables.numcon - gen.tables.nfixed - (has_objective(env) ? 1 : 0));
  double all_large = 0.0, all_small = env.constants.infinity, own_large = 0.0, own_small = env.constants.infinity;
  bool own_found = false;
  auto take = [](double x, double& large, double& small) {
    const double v = std::fabs(x);
    if (v <= 0.0) return false;
    large = std::max(large, v);
    small = std::min(small, v);
    return true;
  };
  {
    std::int32_t sense = PX_MIN;
    std::vector<double> obj(static_cast<std::size_t>(vars) + 1);
    if (const int rc = PXGETLPDATA_OBJ_F(model, sense, t.objective_constant, obj.data()); rc != 0) return rc;
    t.objective_sense = has_objective(env) ? (sense == PX_MIN ? 1 : -1) : 0;
    for (std::int32_t j = 0; j < columns; ++j) {
      const auto J = static_cast<std::size_t>(j);
      const bool nonlinear_obj = any_nonlinear && nonlinear_in_obj[J] != 0;
      if (nonlinear_obj || obj[J] != 0.0) {
        flags[J] |= IN_OBJECTIVE;
        ++t.nonzeros;
        if (nonlinear_obj) flags[J] |= NONLINEAR;
        take(obj[J], all_large, all_small);
      }
      if (any_nonlinear)
        for (std::int32_t k = nl_start[J]; k < nl_start[J] + nl_count[J]; ++k) {
          if (nl_rows[static_cast<std::size_t>(k)] < first_row) continue;
          ++con_entries[J];
          flags[J] |= NONLINEAR;
          ++t.nonzeros;
          ++t.constraint_nonzeros;
        }
    }
  }
  {
    std::vector<double> rhs(static_cast<std::size_t>(cons) + 1);
    std::vector<char> types(static_cast<std::size_t>(cons) + 1);
    if (const int rc = PXGETLPDATA_RHS_F(model, rhs.data()); rc != 0) return rc;
    if (const int rc = PXGETLPDATA_CONTYPES_F(model, types.data()); rc != 0) return rc;
    for (std::int32_t i = first_row; i < cons; ++i) {
      const std::int32_t k = i - first_row + 1;
      const char type = types[static_cast<std::size_t>(i)];
      if (type == 'L') ++t.less;
      else if (type == 'G') ++t.greater;
      else ++t.equal;
      if (any_nonlinear && nonlinear_row[static_cast<std::size_t>(i)] != 0) ++t.nonlinear_rows;
      const double r = rhs[static_cast<std::size_t>(i)];
      if (r != 0.0) {
        ++t.nonzeros;
        take(r, all_large, all_small);
      }
      if (k <= own && take(r, own_large, own_small)) own_found = true;
    }
  }
  // The constraints' linear terms, row by row; one buffer the length of the
  // longest row (its pages are touched only that far).
  std::unique_ptr<std::int32_t[]> var(new std::int32_t[static_cast<std::size_t>(vars) + 1]);
  std::unique_ptr<double[]> value(new double[static_cast<std::size_t>(vars) + 1]);
  std::vector<std::int32_t> stamp(any_nonlinear ? static_cast<std::size_t>(vars) + 1 : 0, -1);
  // Calls term(row k of the report, column, value) for every linear entry,
  // then row_done(k).
  auto each_row = [&](auto&& term, auto&& row_done) {
    for (std::int32_t i = first_row; i < cons; ++i) {
      char type = 'N';
      double row_rhs = 0.0;
      std::int32_t n = 0;
      if (const int rc = PXGETLPCONSTRAINTDATAI_F(model, i, &type, row_rhs, n, var.get(), value.get()); rc != 0) return rc;
      if (any_nonlinear)
        for (std::int32_t q = nl_row_start[static_cast<std::size_t>(i)]; q < nl_row_start[static_cast<std::size_t>(i) + 1]; ++q)
          stamp[static_cast<std::size_t>(nl_row_vars[static_cast<std::size_t>(q)])] = i;
      const std::int32_t k = i - first_row + 1;
      for (std::int32_t q = 0; q < n; ++q) {
        const std::int32_t j = var[static_cast<std::size_t>(q)];
        if (j >= columns || (any_nonlinear && stamp[static_cast<std::size_t>(j)] == i)) continue;
        term(k, j, value[static_cast<std::size_t>(q)]);
      }
      row_done(k);
    }
    return 0;
  };
  const int rc = each_row(
      [&](std::int32_t k, std::int32_t j, double v) {
        ++con_entries[static_cast<std::size_t>(j)];
        ++t.nonzeros;
        ++t.constraint_nonzeros;
        if (std::fabs(v) == 1.0) ++t.unit_entries;
        take(v, all_large, all_small);
        if (k <= own && take(v, own_large, own_small)) own_found = true;
      },
      [](std::int32_t) {});
  if (rc != 0) return rc;
  // Largest and smallest: of the model's own constraints when they hold a
  // nonzero, else of every entry (so too for a model without columns).
  if (columns < 1) own_found = false;
  t.largest = own_found ? own_large : all_large;
  t.smallest = own_found ? own_small : all_small;
  // The rows that can serve as generalized upper bounds: every column in
  // k > 1 constraints overlaps (k - 1) min(k - 1, 8), and weighs
  // min(k - 1, 8) on each of its rows; the heaviest rows are taken out until
  // no overlap is left.
  auto share = [&](std::int32_t j) {
    const std::int32_t k = con_entries[static_cast<std::size_t>(j)];
    return k > 1 ? std::min<std::int64_t>(k - 1, 8) : 0;
  };
  std::int64_t overlap = 0;
  for (std::int32_t j = 0; j < columns; ++j) {
    const auto J = static_cast<std::size_t>(j);
    if (con_entries[J] + ((flags[J] & IN_OBJECTIVE) != 0 ? 1 : 0) <= 1) ++t.singles;
    if ((flags[J] & NONLINEAR) != 0) ++t.nonlinear_vars;
    overlap += (con_entries[J] - 1) * share(j);
  }
  if (overlap > 0) {
    WeightCount weights;
    std::int64_t weight = 0;
    if (const int rw = each_row([&](std::int32_t, std::int32_t j, double) { weight += share(j); },
                                [&](std::int32_t) {
                                  weights.add(weight);
                                  weight = 0;
                                });
        rw != 0)
      return rw;
    t.removed = weights.heaviest_covering(overlap);
  }
  return 0;
}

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
    out(env, "  Rows=" + fmt_i(rows - (has_objective(env) ? 0 : 1), 8) + " Vars=" + fmt_i(vars, 8) +
                 "  ( all are linear)");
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
  const double figures[8] = {static_cast<double>(vars - dummy),
                             static_cast<double>(cons - dummy),
                             static_cast<double>(nonz + qc + obj_nz),
                             static_cast<double>(integers),
                             static_cast<double>(nl + nl_obj + qc),
                             static_cast<double>((nl_obj > 0 ? 1 : 0) + nl_cons),
                             static_cast<double>(nl_vars + qc_vars),
                             static_cast<double>(cls)};
  RESET_SOLVESTATS(env);
  for (std::int32_t k = 0; k < 8; ++k) {
    const std::int32_t code = k == 0 ? 1 : -(k + 1);
    host().STATUPD(&env.host.host_handle, &code, &figures[k]);
  }
}

}  // namespace tv
