#include "generator/solver_model.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "binding/binding.h"
#include "compiler/instruction_list.h"
#include "kernel/cmem.h"
#include "kernel/host.h"
#include "kernel/memory.h"
#include "kernel/thread_count.h"
#include "model/model_state.h"

namespace tv {
namespace {

constexpr std::int64_t MIN_ENTRIES = 1024;
constexpr std::int32_t PARALLEL_COLUMNS = 10000;  // columns from which the fill runs in parallel

struct Reader {
  std::int32_t* ws;
  TVKTYPE& env;
  std::int32_t* ids;

  bool allocate(SolverModelBlock b, std::int32_t type, std::int64_t n) {
    std::int64_t size = std::max<std::int64_t>(n, 1);
    std::int32_t err = 0;
    SETBLK(type, size, ws, env, ids[b], err);
    return err == 0;
  }
  std::int32_t* ints(SolverModelBlock b) const { return block_words(ws, env, ids[b]); }
  double* reals(SolverModelBlock b) const { return reinterpret_cast<double*>(block_words(ws, env, ids[b])); }
};

bool library_failure(TVKTYPE& env, int rc, const char* routine, std::int32_t& status) {
  if (rc == 0) return false;
  env.run_error.msg_int[0] = rc;
  env.text.msg_text1.set(routine);
  status = 2;
  return true;
}

// The rows (0-based, the objective -1) in which column j occurs nonlinearly,
// from the library's nonlinear structure and its quadratic terms: the
// columns' lists one after another, each sorted and without repeats.
struct NonlinearRows {
  std::vector<std::int32_t> start, rows;
  std::vector<char> in_objective;
};

// The loaded model's dimensions and its linear program as the library
// hands it out (the library writes these arrays in full, so they are never
// cleared first).
struct LoadedLp {
  std::int32_t vars = 0, cons = 0, nz = 0, qc = 0, nl = 0, nl_obj = 0;
  std::unique_ptr<char[]> row_type;
  std::unique_ptr<std::int32_t[]> col_start, col_length, row_index;
  std::unique_ptr<double[]> values;
  bool has_nonlinear() const { return nl + nl_obj > 0 || qc > 0; }
};

// The blocks of the read-back and the library's linear program: the
// objective, right-hand sides, row types and bounds in the blocks, the
// matrix in the arrays. status 1 when memory is short, 2 when the library
// fails.
bool read_lp(Reader& r, const HandleCell& model, LoadedLp& lp, std::int32_t& status) {
  std::int32_t cone_nz = 0, a = 0, b = 0, c = 0;
  if (library_failure(r.env, PXGETDIMENSIONS_F(model, lp.vars, lp.cons, lp.nz, lp.qc, cone_nz, lp.nl, lp.nl_obj, a, b, c),
                      "PXgetDimensions", status))
    return false;
  const std::int32_t vars = lp.vars, cons = lp.cons;
  if (!r.allocate(SMB_QUADRATIC_ROWS, BT_INT, cons + 1) || !r.allocate(SMB_NONLINEAR_VARS, BT_INT, vars) ||
      !r.allocate(SMB_OBJECTIVE, BT_DOUBLE, vars) || !r.allocate(SMB_RHS, BT_DOUBLE, cons + 2) ||
      !r.allocate(SMB_ROW_TYPES, BT_INT, cons + 2) || !r.allocate(SMB_LOWER, BT_DOUBLE, vars) ||
      !r.allocate(SMB_UPPER, BT_DOUBLE, vars) || !r.allocate(SMB_STARTS, BT_INT, std::int64_t{vars} + 1)) {
    status = 1;
    return false;
  }
  std::fill_n(r.ints(SMB_QUADRATIC_ROWS), cons + 1, 0);
  std::fill_n(r.ints(SMB_NONLINEAR_VARS), vars, 0);
  try {
    lp.row_type.reset(new char[static_cast<std::size_t>(cons) + 1]);
    lp.col_start.reset(new std::int32_t[static_cast<std::size_t>(vars) + 1]);
    lp.col_length.reset(new std::int32_t[static_cast<std::size_t>(vars) + 1]);
    lp.row_index.reset(new std::int32_t[static_cast<std::size_t>(lp.nz) + 1]);
    lp.values.reset(new double[static_cast<std::size_t>(lp.nz) + 1]);
  } catch (const std::bad_alloc&) {
    status = 1;
    return false;
  }
  // No block is allocated while the library writes into them.
  std::int32_t sense = 0;
  double constant = 0.0;
  if (library_failure(r.env,
                      PXGETLPDATA_F(model, sense, constant, r.reals(SMB_OBJECTIVE), r.reals(SMB_RHS) + 1,
                                    lp.row_type.get(), lp.col_start.get(), lp.col_length.get(), lp.values.get(),
                                    lp.row_index.get(), r.reals(SMB_LOWER), r.reals(SMB_UPPER)),
                      "PXgetLPData", status))
    return false;
  r.reals(SMB_RHS)[0] = constant;
  return true;
}

// The row types (the objective's first) and the bounds as lower bound and
// range; without an objective row no objective coefficients.
void set_types_and_bounds(Reader& r, const LoadedLp& lp, std::int32_t objective, std::int32_t objective_type) {
  std::int32_t* types = r.ints(SMB_ROW_TYPES);
  types[0] = objective == 0 ? 1 : objective_type / -2;
  for (std::int32_t i = 0; i < lp.cons; ++i) types[i + 1] = lp.row_type[i] == 'L' ? 1 : lp.row_type[i] == 'G' ? -1 : 0;
  const double inf = r.env.constants.infinity;
  double* lower = r.reals(SMB_LOWER);
  double* upper = r.reals(SMB_UPPER);
  for (std::int32_t j = 0; j < lp.vars; ++j)
    if (std::fabs(upper[j]) != inf) upper[j] -= lower[j];
  if (objective == 0) std::fill_n(r.reals(SMB_OBJECTIVE), lp.vars, 0.0);
}

// Where the columns occur nonlinearly: the (column, row) pairs of the
// library's nonlinear structure and of its quadratic terms (which mark
// their rows quadratic), sorted by column, then row, without repeats.
// Throws bad_alloc when memory is short; false when the library fails.
bool nonlinear_structure(Reader& r, const HandleCell& model, const LoadedLp& lp, NonlinearRows& nonlinear,
                         std::int32_t& status) {
  const std::int32_t vars = lp.vars, cons = lp.cons;
  std::vector<std::int32_t> pairs;
  nonlinear.in_objective.assign(static_cast<std::size_t>(vars) + 1, 0);
  if (lp.nl + lp.nl_obj > 0) {
    std::vector<std::int32_t> start(static_cast<std::size_t>(vars) + 1), rows(static_cast<std::size_t>(lp.nl) + 1),
        count(static_cast<std::size_t>(vars) + 1), nl_vars(static_cast<std::size_t>(vars) + 1),
        obj_vars(static_cast<std::size_t>(vars) + 1);
    std::vector<char> con_nonlinear(static_cast<std::size_t>(cons) + 1);
    std::int32_t n_nl_vars = 0, n_obj_vars = 0, n_nl_cons = 0;
    if (library_failure(r.env,
                        PXGETNLPDATA_F(model, start.data(), rows.data(), count.data(), n_nl_vars, nl_vars.data(),
                                       n_obj_vars, obj_vars.data(), n_nl_cons, con_nonlinear.data()),
                        "PXgetNLPData", status))
      return false;
    for (std::int32_t j = 0; j < vars; ++j)
      for (std::int32_t k = 0; k < count[static_cast<std::size_t>(j)]; ++k) {
        pairs.push_back(j);
        pairs.push_back(rows[static_cast<std::size_t>(start[static_cast<std::size_t>(j)] + k)]);
      }
    for (std::int32_t k = 0; k < n_obj_vars; ++k)
      nonlinear.in_objective[static_cast<std::size_t>(obj_vars[static_cast<std::size_t>(k)])] = 1;
  }
  if (lp.qc > 0) {
    const auto qc = static_cast<std::size_t>(lp.qc);
    std::vector<std::int32_t> row(qc), var1(qc), var2(qc);
    std::vector<double> coef(qc);
    if (library_failure(r.env, PXGETQCDATA_F(model, row.data(), var1.data(), var2.data(), coef.data()), "PXgetQCData",
                        status))
      return false;
    std::int32_t* quadratic = r.ints(SMB_QUADRATIC_ROWS);
    for (std::size_t k = 0; k < qc; ++k) {
      const std::int32_t i = row[k];
      if (i >= -1 && i < cons) quadratic[i + 1] = 1;
      for (std::int32_t v : {var1[k], var2[k]}) {
        if (v < 0 || v >= vars) continue;
        if (i < 0) {
          nonlinear.in_objective[static_cast<std::size_t>(v)] = 1;
          continue;
        }
        pairs.push_back(v);
        pairs.push_back(i);
      }
    }
  }
  const std::size_t n = pairs.size() / 2;
  std::vector<std::int64_t> keys(n);
  for (std::size_t k = 0; k < n; ++k)
    keys[k] = (static_cast<std::int64_t>(pairs[2 * k]) << 32) | static_cast<std::uint32_t>(pairs[2 * k + 1]);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  nonlinear.start.assign(static_cast<std::size_t>(vars) + 1, 0);
  nonlinear.rows.resize(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    ++nonlinear.start[static_cast<std::size_t>(keys[k] >> 32) + 1];
    nonlinear.rows[k] = static_cast<std::int32_t>(keys[k] & 0xffffffff);
  }
  for (std::int32_t j = 0; j < vars; ++j)
    nonlinear.start[static_cast<std::size_t>(j) + 1] += nonlinear.start[static_cast<std::size_t>(j)];
  return true;
}

// The entries of every column: its objective entry, its linear
// coefficients in the library's order, then a marker per row in which it
// occurs nonlinearly. Where each column's entries start (1-based), then the
// columns filled in parallel. False (status 1) when memory is short.
bool column_entries(Reader& r, const LoadedLp& lp, const NonlinearRows& nonlinear, bool maximize, std::int32_t& status) {
  const std::int32_t vars = lp.vars;
  const bool has_nonlinear = lp.has_nonlinear();
  auto nonlinear_in_objective = [&](std::int32_t j) {
    return has_nonlinear && nonlinear.in_objective[static_cast<std::size_t>(j)] != 0;
  };
  auto nonlinear_rows = [&](std::int32_t j) -> std::int64_t {
    if (!has_nonlinear) return 0;
    return nonlinear.start[static_cast<std::size_t>(j) + 1] - nonlinear.start[static_cast<std::size_t>(j)];
  };
  std::int32_t* starts = r.ints(SMB_STARTS);
  std::int64_t entries = 0;
  {
    const double* obj = r.reals(SMB_OBJECTIVE);
    for (std::int32_t j = 0; j < vars; ++j) {
      if (entries >= CAP_LIMIT) {
        status = 1;
        return false;
      }
      starts[j] = static_cast<std::int32_t>(entries + 1);
      entries += (nonlinear_in_objective(j) || obj[j] != 0.0 ? 1 : 0) + lp.col_length[j] + nonlinear_rows(j);
    }
    if (entries >= CAP_LIMIT) {
      status = 1;
      return false;
    }
  }
  if (!r.allocate(SMB_VALUES, BT_DOUBLE, std::max(entries, MIN_ENTRIES)) ||
      !r.allocate(SMB_CODES, BT_INT, std::max(entries, MIN_ENTRIES))) {
    status = 1;
    return false;
  }
  double* value = r.reals(SMB_VALUES);
  std::int32_t* code = r.ints(SMB_CODES);
  starts = r.ints(SMB_STARTS);
  std::int32_t* nonlinear_vars = r.ints(SMB_NONLINEAR_VARS);
  const double* obj = r.reals(SMB_OBJECTIVE);
  const std::int32_t* col_start = lp.col_start.get();
  const std::int32_t* col_length = lp.col_length.get();
  const std::int32_t* row_index = lp.row_index.get();
  const double* values = lp.values.get();
  const std::int32_t threads = vars > PARALLEL_COLUMNS ? THREAD_COUNT(r.env) : 1;
#pragma omp parallel for schedule(static) num_threads(threads)
  for (std::int32_t j = 0; j < vars; ++j) {
    std::int64_t at = starts[j] - 1;
    if (nonlinear_in_objective(j)) {
      value[at] = maximize ? -1.0 : 1.0;
      code[at++] = -1;
    } else if (obj[j] != 0.0) {
      value[at] = maximize ? -obj[j] : obj[j];
      code[at++] = 1;
    }
    const std::int32_t s0 = col_start[j];
    for (std::int32_t k = 0; k < col_length[j]; ++k) {
      value[at] = values[s0 + k];
      code[at++] = row_index[s0 + k] + 2;
    }
    nonlinear_vars[j] = nonlinear_in_objective(j) || nonlinear_rows(j) > 0 ? 1 : 0;
    for (std::int64_t k = 0; k < nonlinear_rows(j); ++k) {
      value[at] = 1.0;
      code[at++] = -(nonlinear.rows[static_cast<std::size_t>(nonlinear.start[static_cast<std::size_t>(j)] + k)] + 2);
    }
  }
  starts[vars] = static_cast<std::int32_t>(entries + 1);
  return true;
}

}  // namespace

void READ_SOLVER_MODEL(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  GeneratorState& gen = env.generator;
  RLS_SOLVER_MODEL(env);
  host().WINDOZ();
  const HandleCell& model = env.run.px_model;
  Reader r{ws, env, gen.solver_model_id};
  LoadedLp lp;
  if (!read_lp(r, model, lp, status)) return;
  const std::int32_t objective = gen.objective_row;
  const std::int32_t objective_type = objective > 0 && gen.tables.row_int_id[RT_TYPE] > 0
                                          ? block_words(ws, env, gen.tables.row_int_id[RT_TYPE])[objective - 1]
                                          : 0;
  set_types_and_bounds(r, lp, objective, objective_type);
  NonlinearRows nonlinear;
  if (lp.has_nonlinear()) {
    try {
      if (!nonlinear_structure(r, model, lp, nonlinear, status)) return;
    } catch (const std::bad_alloc&) {
      status = 1;
      return;
    }
  }
  const bool maximize = objective > 0 && objective_type == row_type::MAXIMIZE;
  if (!column_entries(r, lp, nonlinear, maximize, status)) return;
  host().WINDOZ();
}

void SOLVER_MODEL_READ_BACK(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  GeneratorState& gen = env.generator;
  if (gen.read_back_due == 0) return;
  READ_SOLVER_MODEL(ws, env, status);
  if (status != 0) return;
  // The matrix the host reads: every column, the objective row and the constraints.
  std::int32_t library_columns = 0, library_rows = 0;
  if (PXGETDIMENSIONS_COUNT_F(env.run.px_model, library_columns, library_rows) == 0) {
    gen.matrix_columns = library_columns;
    gen.matrix_rows = library_rows + 1;
  }
  // Once: the loaded model does not change until the next generation.
  gen.read_back_due = 0;
  const std::int32_t* starts = block_words(ws, env, gen.solver_model_id[SMB_STARTS]);
  const std::int32_t columns = std::min(gen.explicit_vars, gen.solver_vars);
  gen.empty_columns = 0;
  for (std::int32_t j = 0; j < columns; ++j)
    if (starts[j] == starts[j + 1]) ++gen.empty_columns;
}

}  // namespace tv
