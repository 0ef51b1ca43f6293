#include "solver/model_statistics.h"

#include <algorithm>
#include <cmath>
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

// Max-heap of row indices by weight.
void heap_down(std::vector<std::int32_t>& heap, std::size_t n, std::size_t i, const std::vector<std::int64_t>& key) {
  while (true) {
    std::size_t largest = i;
    const std::size_t l = 2 * i + 1, r = l + 1;
    if (l < n && key[static_cast<std::size_t>(heap[l])] > key[static_cast<std::size_t>(heap[largest])]) largest = l;
    if (r < n && key[static_cast<std::size_t>(heap[r])] > key[static_cast<std::size_t>(heap[largest])]) largest = r;
    if (largest == i) return;
    std::swap(heap[i], heap[largest]);
    i = largest;
  }
}

}  // namespace

int STATS_INTO_BLOCKS(TVKTYPE& env, StatsMatrix& m) {
  const std::int64_t model = env.run.px_model;
  std::int32_t vars = 0, cons = 0, nonz = 0, qc = 0, cone = 0, nl = 0, nl_obj = 0, a = 0, b = 0, c = 0;
  if (const int rc = PXGETDIMENSIONS_F(model, vars, cons, nonz, qc, cone, nl, nl_obj, a, b, c); rc != 0) return rc;
  std::int32_t sense = PX_MIN;
  double constant = 0.0;
  std::vector<double> obj(static_cast<std::size_t>(vars) + 1), rhs(static_cast<std::size_t>(cons) + 1),
      values(static_cast<std::size_t>(nonz) + 1), lower(static_cast<std::size_t>(vars) + 1),
      upper(static_cast<std::size_t>(vars) + 1);
  std::vector<char> types(static_cast<std::size_t>(cons) + 1);
  std::vector<std::int32_t> starts(static_cast<std::size_t>(vars) + 1), lengths(static_cast<std::size_t>(vars) + 1),
      rows(static_cast<std::size_t>(nonz) + 1);
  if (const int rc = PXGETLPDATA_F(model, sense, constant, obj.data(), rhs.data(), types.data(), starts.data(),
                                   lengths.data(), values.data(), rows.data(), lower.data(), upper.data());
      rc != 0)
    return rc;
  std::vector<std::int32_t> nl_start(static_cast<std::size_t>(vars) + 1), nl_count(static_cast<std::size_t>(vars) + 1),
      nl_rows(static_cast<std::size_t>(std::max(nl, 0)) + 1), nl_vars(static_cast<std::size_t>(vars) + 1),
      obj_vars(static_cast<std::size_t>(vars) + 1);
  std::vector<char> nonlinear_row(static_cast<std::size_t>(cons) + 1, 0);
  std::int32_t n_nl_vars = 0, n_obj_vars = 0, n_nl_cons = 0;
  const bool any_nonlinear = nl > 0 || nl_obj > 0 || qc > 0;
  if (any_nonlinear) {
    if (const int rc = PXGETNLPDATA_F(model, nl_start.data(), nl_rows.data(), nl_count.data(), n_nl_vars, nl_vars.data(),
                                      n_obj_vars, obj_vars.data(), n_nl_cons, nonlinear_row.data());
        rc != 0)
      return rc;
  }
  std::vector<char> nonlinear_in_obj(static_cast<std::size_t>(vars) + 1, 0);
  for (std::int32_t k = 0; k < n_obj_vars; ++k) nonlinear_in_obj[static_cast<std::size_t>(obj_vars[static_cast<std::size_t>(k)])] = 1;
  // Without the dummy row (the first) and the dummy column (the last).
  const std::int32_t dummy = env.generator.scalar.dummy_row;
  const std::int32_t columns = std::max(vars - dummy, 0);
  const std::int32_t first_row = dummy;
  m = StatsMatrix{};
  m.start.assign(static_cast<std::size_t>(columns) + 1, 0);
  m.rhs.assign(static_cast<std::size_t>(cons - first_row) + 1, 0.0);
  m.nonlinear.assign(m.rhs.size(), 0);
  m.sense.assign(m.rhs.size(), 0);
  m.rhs[0] = constant;
  m.sense[0] = has_objective(env) ? (sense == PX_MIN ? 1 : -1) : 0;
  m.nonlinear[0] = n_obj_vars > 0 ? 1 : 0;
  for (std::int32_t i = first_row; i < cons; ++i) {
    const auto k = static_cast<std::size_t>(i - first_row + 1);
    m.rhs[k] = rhs[static_cast<std::size_t>(i)];
    const char t = types[static_cast<std::size_t>(i)];
    m.sense[k] = t == 'L' ? 1 : t == 'G' ? -1 : 0;
    m.nonlinear[k] = nonlinear_row[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
  }
  m.value.reserve(static_cast<std::size_t>(nonz) + static_cast<std::size_t>(vars) + static_cast<std::size_t>(std::max(nl, 0)));
  m.row.reserve(m.value.capacity());
  std::vector<std::int32_t> nl_mark(static_cast<std::size_t>(cons) + 1, -1);
  for (std::int32_t j = 0; j < columns; ++j) {
    const auto J = static_cast<std::size_t>(j);
    m.start[J] = static_cast<std::int32_t>(m.value.size());
    if (nonlinear_in_obj[J] != 0) {
      m.value.push_back(obj[J]);
      m.row.push_back(-1);
    } else if (obj[J] != 0.0) {
      m.value.push_back(obj[J]);
      m.row.push_back(1);
    }
    if (any_nonlinear)
      for (std::int32_t k = nl_start[J]; k < nl_start[J] + nl_count[J]; ++k) {
        const std::int32_t r = nl_rows[static_cast<std::size_t>(k)];
        if (r < first_row) continue;
        nl_mark[static_cast<std::size_t>(r)] = j;
        m.value.push_back(0.0);
        m.row.push_back(-(r - first_row + 2));
      }
    for (std::int32_t k = starts[J]; k < starts[J + 1]; ++k) {
      const std::int32_t r = rows[static_cast<std::size_t>(k)];
      if (r < first_row || (any_nonlinear && nl_mark[static_cast<std::size_t>(r)] == j)) continue;
      m.value.push_back(values[static_cast<std::size_t>(k)]);
      m.row.push_back(r - first_row + 2);
    }
  }
  m.start[static_cast<std::size_t>(columns)] = static_cast<std::int32_t>(m.value.size());
  return 0;
}

void MATRIX_EXTREMES(std::int32_t* ws, TVKTYPE& env, const StatsMatrix& m, bool warn, Extremes& e) {
  if (m.rows() < 1 || m.columns() < 1) return;
  e = Extremes{};
  e.smallest = env.constants.infinity;
  const GeneratorState& gen = env.generator;
  const std::int32_t own = gen.tables.numcon - gen.tables.nfixed - (has_objective(env) ? 1 : 0);
  const std::int32_t last = std::min(m.rows(), own + 1);  // rows 2..last
  auto take = [&](double x, std::int32_t row, std::int32_t col) {
    const double a = std::fabs(x);
    if (a <= 0.0) return;
    if (a > e.largest) {
      e.largest = a;
      e.largest_row = row;
      e.largest_var = col;
    }
    if (a < e.smallest) {
      e.smallest = a;
      e.smallest_row = row;
      e.smallest_var = col;
    }
  };
  for (std::int32_t i = 2; i <= last; ++i) take(m.rhs[static_cast<std::size_t>(i - 1)], i, 0);
  for (std::int32_t j = 0; j < m.columns(); ++j)
    for (std::int32_t k = m.start[static_cast<std::size_t>(j)]; k < m.start[static_cast<std::size_t>(j) + 1]; ++k) {
      const std::int32_t r = m.row[static_cast<std::size_t>(k)];
      if (r >= 2 && r <= last) take(m.value[static_cast<std::size_t>(k)], r, j + 1);
    }
  // Library positions to the engine's rows and variables.
  const std::int32_t* order = gen.var_order_id > 0 ? block_words(ws, env, gen.var_order_id) : nullptr;
  auto engine_row = [&](std::int32_t r) { return r < 2 ? r : MAPSOLVERROW(ws, env, r - 2 + gen.scalar.dummy_row); };
  auto engine_var = [&](std::int32_t c) { return c <= 0 || order == nullptr ? c : order[gen.tables.nfixed + c - 1]; };
  e.largest_row = engine_row(e.largest_row);
  e.smallest_row = engine_row(e.smallest_row);
  e.largest_var = engine_var(e.largest_var);
  e.smallest_var = engine_var(e.smallest_var);
  const double limit = dcell(env, prm::SCALEW);
  if (warn && limit > 0.0 && e.largest > 0.0 && (e.largest > e.smallest * limit || e.largest > limit)) {
    env.run_error.msg_real[0] = e.largest;
    env.run_error.msg_real[1] = e.smallest;
    env.run_error.msg_int[1] = e.largest_row;
    env.run_error.msg_int[2] = e.largest_var;
    env.run_error.msg_int[3] = e.smallest_row;
    env.run_error.msg_int[4] = e.smallest_var;
    ERRMSH(ws, env, Msg::PoorlyScaled);
  }
}

void STATS_REPORT(std::int32_t* ws, TVKTYPE& env, bool print, const StatsMatrix& m) {
  const std::int32_t rows = m.rows(), vars = m.columns();
  std::int64_t nonzeros = m.start.empty() ? 0 : m.start.back();
  double largest = 0.0, smallest = env.constants.infinity;
  std::int32_t nonlinear_rows = 0, less = 0, equal = 0, greater = 0;
  for (std::int32_t i = 2; i <= rows; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    if (m.nonlinear[k] > 0) ++nonlinear_rows;
    if (m.sense[k] > 0) ++less;
    else if (m.sense[k] == 0) ++equal;
    else ++greater;
    if (m.rhs[k] != 0.0) {
      ++nonzeros;
      largest = std::max(largest, std::fabs(m.rhs[k]));
      smallest = std::min(smallest, std::fabs(m.rhs[k]));
    }
  }
  if (rows >= 1 && m.rhs[0] != 0.0) ++nonzeros;
  if (rows >= 1 && m.nonlinear[0] > 0) ++nonlinear_rows;
  const double density = rows > 0 ? static_cast<double>(nonzeros) / (static_cast<double>(rows) * (vars + 1)) : 0.0;
  std::int32_t singles = 0, nonlinear_vars = 0;
  std::int64_t constraint_nonzeros = 0, unit_entries = 0, overlap = 0;
  std::vector<std::int64_t> weight(static_cast<std::size_t>(rows) + 1, 0);
  for (std::int32_t j = 0; j < vars; ++j) {
    const std::int32_t s = m.start[static_cast<std::size_t>(j)], e = m.start[static_cast<std::size_t>(j) + 1];
    if (e - s <= 1) ++singles;
    bool nonlinear = false;
    std::int64_t k_entries = 0;
    for (std::int32_t k = s; k < e; ++k) {
      const std::int32_t r = m.row[static_cast<std::size_t>(k)];
      const double a = std::fabs(m.value[static_cast<std::size_t>(k)]);
      if (r < 0) nonlinear = true;
      if (a > 0.0) {
        largest = std::max(largest, a);
        smallest = std::min(smallest, a);
      }
      if (std::abs(r) != 1) {
        ++constraint_nonzeros;
        ++k_entries;
        if (a == 1.0) ++unit_entries;
      }
    }
    if (nonlinear) ++nonlinear_vars;
    if (k_entries > 1) {
      const std::int64_t c = std::min<std::int64_t>(k_entries - 1, 8);
      overlap += (k_entries - 1) * c;
      for (std::int32_t k = s; k < e; ++k) {
        const std::int32_t r = std::abs(m.row[static_cast<std::size_t>(k)]);
        if (r != 1 && m.value[static_cast<std::size_t>(k)] != 0.0) weight[static_cast<std::size_t>(r)] += c;
      }
    }
  }
  Extremes x;
  MATRIX_EXTREMES(ws, env, m, false, x);
  if (x.largest_row >= 0 || x.smallest_row >= 0) {
    largest = x.largest;
    smallest = x.smallest;
  }
  if (!print) return;
  // Rows that can serve as generalized upper bounds: the heaviest rows are
  // taken out until no overlap is left.
  std::vector<std::int32_t> heap;
  for (std::int32_t i = 2; i <= rows; ++i) heap.push_back(i);
  for (std::size_t i = heap.size() / 2; i-- > 0;) heap_down(heap, heap.size(), i, weight);
  std::size_t n = heap.size();
  std::int32_t removed = 0;
  while (overlap > 0 && n > 0) {
    overlap -= weight[static_cast<std::size_t>(heap[0])];
    std::swap(heap[0], heap[n - 1]);
    --n;
    heap_down(heap, n, 0, weight);
    ++removed;
  }
  const std::int32_t gubs = rows - removed - 1;
  const std::string objective = !has_objective(env) ? "N/A" : (rows >= 1 && m.sense[0] > 0 ? "MIN" : "MAX");
  std::int32_t integers = 0, binaries = 0;
  info_int(env.run.px_model, PX_IINFO_NUM_BIN, binaries);
  std::int32_t general = 0;
  info_int(env.run.px_model, PX_IINFO_NUM_INT, general);
  integers = binaries + general;
  const std::string extremes = "  Smallest and largest elements in abs value=" + std::string(" ") +
                               g_field(smallest >= env.constants.infinity ? 0.0 : smallest, 6, 14) + " " +
                               g_field(largest, 6, 14);
  if (nonlinear_rows > 0 || nonlinear_vars > 0) {
    out(env, "  Rows=" + fmt_i(rows, 8) + " Vars=" + fmt_i(vars, 8));
    out(env, "  Integer vars=" + fmt_i(integers, 8) + " Binary vars=" + fmt_i(binaries, 8));
    out(env, "  Nonl rows=" + fmt_i(nonlinear_rows, 8) + " Nonl vars=" + fmt_i(nonlinear_vars, 8) +
                 " Nonl constraints=" + fmt_i(nonlinear_rows - (m.nonlinear[0] > 0 ? 1 : 0), 8));
    out(env, "  Nonzeros=" + fmt_i(nonzeros, 9) + " Constraint nonz=" + fmt_i(constraint_nonzeros, 9) +
                 " Density=" + fmt_f(density, 5, 3));
    out(env, extremes);
    out(env, "  No. < :" + fmt_i(less, 8) + " No. =:" + fmt_i(equal, 8) + " No. > :" + fmt_i(greater, 8) +
                 ", Obj= " + objective + " Single cols=" + fmt_i(singles, 8));
  } else {
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
    out(env, "  Rows=" + fmt_i(rows - (has_objective(env) ? 0 : 1), 8) + " Vars=" + fmt_i(vars, 8) +
                 "  ( all are linear)");
    out(env, "  Integer vars=" + fmt_i(integers, 8) + " Binary vars=" + fmt_i(binaries, 8));
    out(env, "  Nonzeros=" + fmt_i(nonzeros, 9) + " Const nonz=" + fmt_i(constraint_nonzeros, 9) + "(" +
                 fmt_i(unit_entries, 9) + " are +- 1)" + " Density=" + fmt_f(density, 6, 3));
    out(env, extremes);
    out(env, "  No. < :" + fmt_i(less, 8) + " No. =:" + fmt_i(equal, 8) + " No. > :" + fmt_i(greater, 8) +
                 " Obj= " + objective + ", GUBs <=" + fmt_i(gubs, 8));
    out(env, "  Single cols=" + fmt_i(singles, 8));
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
  StatsMatrix m;
  if (const int rc = STATS_INTO_BLOCKS(env, m); rc != 0) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set("PXgetLPData");
    ERRMSH(ws, env, Msg::ApiError);
    return;
  }
  STATS_REPORT(ws, env, true, m);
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
