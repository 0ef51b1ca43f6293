// Queries of a loaded model: dimensions, the linear, quadratic and
// nonlinear data, the instruction code, names, and the solution.
#include <omp.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "analysis/analysis.h"
#include "analysis/lp_form.h"
#include "analysis/row_code.h"
#include "store/guard.h"
#include "store/names.h"
#include "store/params.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {

// Turns a zero-based index into the stored name, or into a one-based default: j = 0 without a name
// gives "C1". The name table may be shorter than the number of variables, or hold empty entries,
// and both cases take the default. The index is not checked against the model here, so
// PXgetVariableNamej does that before it calls.
std::string var_name(const Model& m, std::int32_t j) {
  const auto k = static_cast<std::size_t>(j);
  if (k < m.names.vars.size() && !m.names.vars[k].empty()) return m.names.vars[k];
  return "C" + std::to_string(j + 1);
}

// Same rule as var_name with "R" for rows. name_chars computes the lengths of these names without
// making them, so a change to the prefix, the numbering or the test for an unnamed entry has to be
// made there too.
std::string row_name(const Model& m, std::int32_t i) {
  const auto k = static_cast<std::size_t>(i);
  if (k < m.names.rows.size() && !m.names.rows[k].empty()) return m.names.rows[k];
  return "R" + std::to_string(i + 1);
}

std::string objective_name(const Model& m) { return m.names.obj_name.empty() ? std::string("OBJ") : m.names.obj_name; }

namespace {

// Copies the whole vector, and a null target means the caller does not want it. No capacity is
// passed, so the caller's array must hold v.size() elements. An empty vector leaves the array
// untouched rather than zeroed, which is why callers that promise zeros fill them in themselves.
template <class T, class A>
void copy_out(T* out, const std::vector<T, A>& v) {
  if (out != nullptr && !v.empty()) std::copy(v.begin(), v.end(), out);
}

// Sets rc on every path and returns null exactly when rc is nonzero, so callers may leave rc
// uninitialised and return it as soon as the pointer is null. The handle is tested first, since
// loaded can only be read from a model that was found.
Model* loaded_model(pxModel handle, int& rc) {
  Model* m = find_model(handle);
  rc = m == nullptr ? PXERR_INVALID_HANDLE : (!m->loaded ? PXERR_NO_MODEL_LOADED : 0);
  return rc == 0 ? m : nullptr;
}

// Characters of the decimal form of k (k >= 1).
std::int64_t digits(std::int64_t k) {
  std::int64_t d = 1;
  for (; k >= 10; k /= 10) ++d;
  return d;
}

// The characters of every row's or variable's name, each with its NUL; an
// unnamed one counts as its default name ("R" or "C" and its number) without
// the name being made.
std::int64_t name_chars(const Model& m, bool rows) {
  std::int64_t total = 0;
  const std::int32_t n = rows ? static_cast<std::int32_t>(m.program.rows.size()) : m.program.n_vars;
  const std::vector<std::string>& names = rows ? m.names.rows : m.names.vars;
  // With n = 12 the first pass counts the 9 names "R1".."R9" at 3 characters each (prefix, digit,
  // NUL), 27 in all. The second counts the 3 names "R10".."R12" at 4 each, 12 more, giving 39. The
  // min cuts the last group off at n, and n = 0 never enters the loop.
  if (names.empty()) {
    // "R1".."Rn": the numbers of each length at once.
    for (std::int64_t low = 1, d = 1; low <= n; low *= 10, ++d)
      total += (std::min<std::int64_t>(n, 10 * low - 1) - low + 1) * (d + 2);
    return total;
  }
  for (std::int32_t k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // The test for an unnamed entry mirrors var_name and row_name. For k = 9 the default name
    // "R10" counts 1 + digits(10) = 3, plus 1 for the NUL.
    total += (i < names.size() && !names[i].empty() ? static_cast<std::int64_t>(names[i].size()) : 1 + digits(k + 1)) + 1;
  }
  return total;
}

}  // namespace
}  // namespace pelka

namespace pelka::api {

// Reports the sizes a caller needs before allocating arrays for the other queries. Any output may
// be null and is then skipped. Apart from the name lengths, the figures are read from the program
// and the stored analysis without a pass over the rows; each is narrowed to int by put.
int PXgetDimensions(pxModel handle, int* n_vars, int* n_cons, int* n_cones, int* n_nonz, int* n_qc_nonz, int* n_cone_nonz,
                    int* n_nlp_nonz, int* n_nlp_obj_nonz, int* var_name_len, int* con_name_len, int* cone_name_len) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  const Analysis& a = m->analysis;
  auto put = [](int* out, std::int64_t v) {
    if (out) *out = static_cast<int>(v);
  };
  put(n_vars, m->program.n_vars);
  put(n_cons, static_cast<std::int64_t>(m->program.rows.size()));
  put(n_cones, a.sdp_rows);
  put(n_nonz, a.con_nonz);
  put(n_qc_nonz, a.qc_nonz);
  put(n_cone_nonz, a.sdp_nonz);
  put(n_nlp_nonz, a.nlp_con_nonz);
  put(n_nlp_obj_nonz, a.nlp_obj_nonz);
  // put would ignore a null pointer as well, but its argument would still be computed; the test
  // here avoids a walk over all the names when the length is not wanted.
  if (var_name_len) put(var_name_len, name_chars(*m, false));
  if (con_name_len) put(con_name_len, name_chars(*m, true));
  put(cone_name_len, 0);
  return PXERR_NO_ERROR;
}

// Each output is optional and only the work for those requested is done. The caller's arrays need
// n_vars entries for obj, col_length, lower and upper, one per row for rhs and row_type, n_vars +
// 1 for col_start, and one per matrix entry for values and row_index.
int PXgetLPData(pxModel handle, int* obj_sense, double* obj_const, double* obj, double* rhs, char* row_type,
                int* col_start, int* col_length, double* values, int* row_index, double* lower, double* upper) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  const Program& p = m->program;
  const Analysis& a = m->analysis;
  // Only the first objective is reported. A model without one reads as a minimisation with
  // constant 0 and, below, all-zero coefficients.
  if (obj_sense) *obj_sense = p.obj_sense.empty() ? PX_MIN : p.obj_sense[0];
  if (obj_const) *obj_const = a.obj.empty() ? 0.0 : a.obj[0].constant;
  if (obj) {
    // A large table on every thread, each a stretch of the variables: its
    // pages populated at once, then each entry written once, a term's
    // coefficient or zero. The terms of a row come by variable, each once,
    // so a stretch's terms lie together (found by halving); were they out
    // of order, the table is written again on one thread, the last of a
    // variable's terms standing.
    const std::int64_t n = p.n_vars;
    // Below 1,048,576 variables a single thread does the whole table, and the parallel region then
    // runs with a team of one.
    const int threads = n >= (1 << 20) ? thread_count(m->params) : 1;
    const std::int64_t terms = a.obj.empty() ? 0 : a.obj[0].lin.count;
    // Without an objective term is null and terms is 0, so the searches below run over an empty
    // range, both give 0, and every entry is written as zero.
    const LinearTerm* term = a.obj.empty() ? nullptr : a.lin.data() + a.obj[0].lin.begin;
    // Gives the position of the first term whose variable is at least var, by binary search. This
    // relies on the terms being sorted by variable.
    auto first_from = [&](std::int64_t var) {
      return std::partition_point(term, term + terms, [&](const LinearTerm& t) { return t.var < var; }) - term;
    };
    bool in_order = true;
#pragma omp parallel num_threads(threads) reduction(&& : in_order)
    {
      const std::int64_t k = omp_get_thread_num(), team = omp_get_num_threads();
      // Neighbouring threads share a boundary, so the stretches cover every variable once with no
      // overlap: n = 10 on 4 threads gives 0-2, 2-5, 5-7 and 7-10, upper ends excluded. The team
      // size is asked for inside the region because OpenMP may grant fewer threads than requested.
      const std::int64_t lo = n * k / team, hi = n * (k + 1) / team;
      prefault(obj + lo, static_cast<std::size_t>(hi - lo) * sizeof(double), 1, PageSize::small);
      std::int64_t i = first_from(lo);
      const std::int64_t end = first_from(hi);
      for (std::int64_t j = lo; j < hi; ++j) {
        // Walks variables and terms side by side, and a term is consumed only when its variable
        // comes up. With terms for variables 2, 2 and 5, the first is used at j = 2; the second
        // can then no longer match, so i stays on it and never reaches end.
        const bool here = i < end && term[i].var == j;
        obj[j] = here ? term[i].coef : 0.0;
        i += here ? 1 : 0;
      }
      // A term left over means this stretch was not strictly ascending. The reduction joins the
      // threads' answers with a logical and, so one such stretch is enough to trigger the rewrite.
      in_order = i == end;
    }
    // The parallel pass may already have stored some coefficients, so the table is cleared before
    // the terms are scattered by variable, which needs no order.
    if (!in_order) {
      std::fill(obj, obj + n, 0.0);
      for (std::int64_t i = 0; i < terms; ++i) obj[term[i].var] = term[i].coef;
    }
  }
  // Both arrays are filled in one pass over the rows. Each iteration writes only its own entries,
  // so the threads need no locking.
  if (rhs || row_type) {
    // (Many rows on the model's threads, each a stretch.)
    const auto n_rows = static_cast<std::int64_t>(p.rows.size());
    const int threads = n_rows >= (1 << 20) ? thread_count(m->params) : 1;
#pragma omp parallel for num_threads(threads) if (threads > 1) schedule(static)
    for (std::int64_t i = 0; i < n_rows; ++i) {
      const auto r = static_cast<std::size_t>(i);
      if (rhs) rhs[r] = row_rhs(a.con[r]);
      if (row_type) row_type[r] = p.row_type[r];
    }
  }
  // The analysis keeps linear terms by row, while these four arrays are by column. build_lp makes
  // the column form for this call, so it is run only when at least one of them is requested.
  if (col_start || col_length || values || row_index) {
    const backend::LpProblem lp = build_lp(*m);
    // A column's length is the distance to the next column's start: starts 0, 2, 5 give lengths 2
    // and 3. Reading entry j + 1 is valid for the last variable because lp.col_start has one entry
    // more than there are variables.
    for (std::int32_t j = 0; j < p.n_vars; ++j) {
      if (col_start) col_start[j] = static_cast<int>(lp.col_start[static_cast<std::size_t>(j)]);
      if (col_length)
        col_length[j] = static_cast<int>(lp.col_start[static_cast<std::size_t>(j) + 1] -
                                         lp.col_start[static_cast<std::size_t>(j)]);
    }
    // The closing entry holds the end of the last column, so col_start needs n_vars + 1 places,
    // one more than col_length.
    if (col_start) col_start[p.n_vars] = static_cast<int>(lp.col_start.back());
    copy_out(values, lp.values);
    copy_out(row_index, lp.row_index);
  }
  copy_out(lower, p.lower);
  copy_out(upper, p.upper);
  return PXERR_NO_ERROR;
}

// Here the single output is required, so null is an error rather than a request to skip. An empty
// row_range stands for a model without ranges and gives 0.0 for every row; otherwise the table is
// read with one entry per row.
int PXgetConstraintRangeData(pxModel handle, double* range) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  if (range == nullptr) return PXERR_INVALID_NULL;
  const Program& p = m->program;
  for (std::size_t i = 0; i < p.rows.size(); ++i) range[i] = p.row_range.empty() ? 0.0 : p.row_range[i];
  return PXERR_NO_ERROR;
}

// Gives one row's linear terms. A caller can first pass null for var and values to learn nnz, then
// call again with arrays of that size. The index is checked before the row's form is looked up,
// and nothing is written when it is rejected.
int PXgetLPConstraintDatai(pxModel handle, int row, char* row_type, double* rhs, int* nnz, int* var, double* values) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  if (!has_row(*m, row)) return PXERR_INVALID_INDEX;
  const RowForm& f = m->analysis.con[static_cast<std::size_t>(row)];
  if (row_type) *row_type = m->program.row_type[static_cast<std::size_t>(row)];
  if (rhs) *rhs = row_rhs(f);
  if (nnz) *nnz = static_cast<int>(f.lin.count);
  // (the terms and their count in locals: the caller's arrays might alias
  // the row's form as far as the compiler knows)
  const LinearTerm* terms = m->analysis.lin.data() + f.lin.begin;
  const std::int64_t n = f.lin.count;
  // The null tests are made once, outside the loops, so each loop does only the copying that was
  // requested.
  if (var && values) {
    for (std::int64_t i = 0; i < n; ++i) {
      var[i] = terms[i].var;
      values[i] = terms[i].coef;
    }
  } else if (var) {
    for (std::int64_t i = 0; i < n; ++i) var[i] = terms[i].var;
  } else if (values) {
    for (std::int64_t i = 0; i < n; ++i) values[i] = terms[i].coef;
  }
  return PXERR_NO_ERROR;
}

int PXgetConstraintDatai(pxModel handle, int row, char* row_type, char* nonlinear, double* rhs) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  if (!has_row(*m, row)) return PXERR_INVALID_INDEX;
  const RowForm& f = m->analysis.con[static_cast<std::size_t>(row)];
  if (row_type) *row_type = m->program.row_type[static_cast<std::size_t>(row)];
  if (nonlinear) *nonlinear = f.kind == RowKind::linear ? 0 : 1;
  if (rhs) *rhs = f.kind == RowKind::nonlinear ? 0.0 : row_rhs(f);
  return PXERR_NO_ERROR;
}

// Writes all quadratic terms as parallel arrays, the objectives' first and marked with row -1,
// then the constraints' in row order. With two objective terms and a single term in row 3, row
// receives -1, -1, 3. No count is returned, so the arrays must be sized beforehand.
int PXgetQCData(pxModel handle, int* row, int* var1, int* var2, double* coef) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  const Analysis& a = m->analysis;
  // The write position is captured by reference and runs on across the calls of emit, so each
  // row's terms follow directly on those before.
  std::int64_t k = 0;
  auto emit = [&](const RowForm& f, int r) {
    const SmallSpan quad = a.quad_of(f);
    for (std::int64_t i = 0; i < quad.count; ++i, ++k) {
      const QuadTerm& t = a.quad[quad.begin + i];
      if (row) row[k] = r;
      if (var1) var1[k] = t.var1;
      if (var2) var2[k] = t.var2;
      if (coef) coef[k] = t.coef;
    }
  };
  for (const RowForm& f : a.obj) emit(f, -1);
  for (std::size_t i = 0; i < a.con.size(); ++i) emit(a.con[i], static_cast<int>(i));
  return PXERR_NO_ERROR;
}

// Terms of one row, with -1 selecting the first objective. Calling with only n_terms set gives the
// size needed for the other arrays.
int PXgetQCDatai(pxModel handle, int row, int* n_terms, int* var1, int* var2, double* coef) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  const Analysis& a = m->analysis;
  if (row < -1 || row >= static_cast<int>(a.con.size())) return PXERR_INVALID_INDEX;
  // A model without an objective answers -1 with zero terms and success. This has to come before
  // a.obj[0] is formed below.
  if (row == -1 && a.obj.empty()) {
    if (n_terms) *n_terms = 0;
    return PXERR_NO_ERROR;
  }
  const RowForm& f = row == -1 ? a.obj[0] : a.con[static_cast<std::size_t>(row)];
  const SmallSpan quad = a.quad_of(f);
  if (n_terms) *n_terms = static_cast<int>(quad.count);
  for (std::int64_t i = 0; i < quad.count; ++i) {
    const QuadTerm& t = a.quad[quad.begin + i];
    if (var1) var1[i] = t.var1;
    if (var2) var2[i] = t.var2;
    if (coef) coef[i] = t.coef;
  }
  return PXERR_NO_ERROR;
}

// Turns the analysis' lists of nonlinear variables by row into lists of rows by variable, in three
// steps: count the entries of each variable, sum the counts into start positions, then drop each
// row into its variable's stretch. The objectives are kept apart from that structure and only join
// in the list of nonlinear variables.
int PXgetNLPData(pxModel handle, int* col_start, int* row_index, int* col_nnz, int* n_nlp_vars, int* nlp_vars,
                 int* n_obj_vars, int* obj_vars, int* n_nlp_cons, char* con_nonlinear) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  const Analysis& a = m->analysis;
  const auto n = static_cast<std::size_t>(m->program.n_vars);
  std::vector<int> count(n, 0);
  // Semidefinite rows are cone rows, not part of the nonlinear structure.
  auto nl_count = [&a](std::size_t r) { return a.con[r].semidefinite ? 0 : a.nl_of(a.con[r]).count; };
  // The counting pass and the filling pass below must skip the same rows. Both go through
  // nl_count, which gives 0 for a semidefinite row, so each stretch receives exactly the number of
  // entries reserved for it.
  for (std::size_t r = 0; r < a.con.size(); ++r)
    for (std::int64_t i = 0; i < nl_count(r); ++i) ++count[static_cast<std::size_t>(a.nl[a.nl_of(a.con[r]).begin + i])];
  std::vector<int> start(n + 1, 0);
  // Running sum: counts 2, 0, 1 give starts 0, 2, 2, 3. A variable without entries has equal
  // neighbouring starts, and the last value is the total number of entries, which is also the size
  // row_index needs.
  for (std::size_t j = 0; j < n; ++j) start[j + 1] = start[j] + count[j];
  if (col_start) copy_out(col_start, start);
  if (col_nnz) copy_out(col_nnz, count);
  if (row_index) {
    // A separate cursor per variable, beginning at its start; the closing total is left off as it
    // belongs to no variable. Rows are visited in ascending order, so the row numbers within each
    // variable come out ascending.
    std::vector<int> next(start.begin(), start.end() - 1);
    for (std::size_t r = 0; r < a.con.size(); ++r)
      for (std::int64_t i = 0; i < nl_count(r); ++i)
        row_index[next[static_cast<std::size_t>(a.nl[a.nl_of(a.con[r]).begin + i])]++] = static_cast<int>(r);
  }
  std::vector<char> in_obj(n, 0);
  std::vector<int> objv;
  for (const RowForm& f : a.obj)
    for (std::int64_t i = 0; i < a.nl_of(f).count; ++i) {
      const std::int32_t v = a.nl[a.nl_of(f).begin + i];
      // The marks keep a variable that occurs in several objectives from being listed twice.
      // obj_vars is therefore in order of first appearance, not necessarily by index.
      if (!in_obj[static_cast<std::size_t>(v)]) objv.push_back(v);
      in_obj[static_cast<std::size_t>(v)] = 1;
    }
  if (n_obj_vars) *n_obj_vars = static_cast<int>(objv.size());
  copy_out(obj_vars, objv);
  int nl_vars = 0;
  // Lists each variable that is nonlinear in a constraint or an objective once, in ascending
  // order. The count runs even when nlp_vars is null, so it can be queried first.
  for (std::size_t j = 0; j < n; ++j)
    if (count[j] > 0 || in_obj[j]) {
      if (nlp_vars) nlp_vars[nl_vars] = static_cast<int>(j);
      ++nl_vars;
    }
  if (n_nlp_vars) *n_nlp_vars = nl_vars;
  if (n_nlp_cons) *n_nlp_cons = a.nlp_cons;
  // Set only for the nonlinear kind, and not for semidefinite rows. This is narrower than the flag
  // of PXgetConstraintDatai, which is set for every row that is not linear.
  if (con_nonlinear)
    for (std::size_t r = 0; r < a.con.size(); ++r)
      con_nonlinear[r] = a.con[r].kind == RowKind::nonlinear && !a.con[r].semidefinite ? 1 : 0;
  return PXERR_NO_ERROR;
}

int PXgetNLPObjectiveData(pxModel handle, int* n_obj_vars, int* obj_vars, char* var_in_objective) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  const Analysis& a = m->analysis;
  // The loop below only sets ones, so all n_vars marks are cleared first.
  if (var_in_objective) std::fill(var_in_objective, var_in_objective + m->program.n_vars, 0);
  // Counts entries over the lists of all objectives laid end to end, and advances whether or not
  // obj_vars is given.
  int k = 0;
  for (const RowForm& f : a.obj)
    for (std::int64_t i = 0; i < a.nl_of(f).count; ++i, ++k) {
      if (obj_vars) obj_vars[k] = a.nl[a.nl_of(f).begin + i];
      if (var_in_objective) var_in_objective[a.nl[a.nl_of(f).begin + i]] = 1;
    }
  if (n_obj_vars) *n_obj_vars = k;
  return PXERR_NO_ERROR;
}

// Returns the model in its instruction form: one shared code array and one shared numbers array,
// with a start and length per objective and per row that locate their pieces. Any output may be
// null.
int PXgetInstruct(pxModel handle, int* obj_sense, char* row_type, char* var_type, int* code, double* numbers,
                  double* start_point, int* obj_start, int* obj_length, int* row_start, int* row_length, double* lower,
                  double* upper) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  Program whole;
  // The program with its code is requested only when an output that depends on the code is wanted;
  // types, bounds and start point alone come straight from the stored program. whole is declared
  // outside the expression so that anything p refers to in it lasts until the function returns.
  const Program& p = code || numbers || obj_start || obj_length || row_start || row_length ? program_with_code(*m, whole)
                                                                                           : m->program;
  copy_out(obj_sense, p.obj_sense);
  copy_out(row_type, p.row_type);
  copy_out(var_type, p.var_type);
  copy_out(code, p.code);
  copy_out(numbers, p.numbers);
  if (start_point) {
    // copy_out would leave the caller's array unset for an empty vector, so a model without a
    // start point gets explicit zeros.
    if (p.start_point.empty()) std::fill(start_point, start_point + p.n_vars, 0.0);
    else copy_out(start_point, p.start_point);
  }
  for (std::size_t k = 0; k < p.objectives.size(); ++k) {
    if (obj_start) obj_start[k] = static_cast<int>(p.objectives[k].start);
    if (obj_length) obj_length[k] = p.objectives[k].length;
  }
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    if (row_start) row_start[i] = static_cast<int>(p.rows[i].start);
    if (row_length) row_length[i] = p.rows[i].length;
  }
  copy_out(lower, p.lower);
  copy_out(upper, p.upper);
  return PXERR_NO_ERROR;
}

int PXgetVarType(pxModel handle, char* var_type) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  if (var_type == nullptr) return PXERR_INVALID_NULL;
  copy_out(var_type, m->program.var_type);
  return PXERR_NO_ERROR;
}

// var counts from zero, although default names count from one. No buffer size is passed, so the
// caller must provide room for the name and its NUL.
int PXgetVariableNamej(pxModel handle, int var, char* name) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  if (var < 0 || var >= m->program.n_vars) return PXERR_INVALID_INDEX;
  if (name == nullptr) return PXERR_INVALID_NULL;
  const std::string s = var_name(*m, var);
  // The extra character is the terminating NUL, which c_str() guarantees; the same form of copy is
  // used in the other name queries.
  std::memcpy(name, s.c_str(), s.size() + 1);
  return PXERR_NO_ERROR;
}

int PXgetConstraintNamei(pxModel handle, int row, char* name) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  if (!has_row(*m, row)) return PXERR_INVALID_INDEX;
  if (name == nullptr) return PXERR_INVALID_NULL;
  const std::string s = row_name(*m, row);
  std::memcpy(name, s.c_str(), s.size() + 1);
  return PXERR_NO_ERROR;
}

// Copies the model's names into the caller's buffers, each skipped when null. Missing objective,
// right-hand side, range and bound names are replaced by defaults, while a missing title is
// returned as an empty string.
int PXgetNameData(pxModel handle, char* title, char* obj_name, char* rhs_name, char* range_name, char* bound_name,
                  char** row_name_addr, char* row_name_text, char** var_name_addr, char* var_name_text) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  const Names& n = m->names;
  auto put = [](char* out, const std::string& s) {
    if (out) std::memcpy(out, s.c_str(), s.size() + 1);
  };
  put(title, n.title);
  put(obj_name, objective_name(*m));
  put(rhs_name, n.rhs_name.empty() ? std::string("RHS") : n.rhs_name);
  put(range_name, n.range_name.empty() ? std::string("RNG") : n.range_name);
  put(bound_name, n.bound_name.empty() ? std::string("BND") : n.bound_name);
  // Lays the names end to end in text, each with its NUL, and records where each begins. Two
  // unnamed rows give "R1" at offset 0 and "R2" at offset 3, 6 characters in all, the length
  // PXgetDimensions reports. The addresses point into the caller's own buffer, so they last only
  // as long as it does; without text they are not written at all.
  auto pack = [](char** addr, char* text, std::int32_t count, auto name_of) {
    if (text == nullptr) return;
    char* at = text;
    for (std::int32_t k = 0; k < count; ++k) {
      const std::string s = name_of(k);
      if (addr) addr[k] = at;
      std::memcpy(at, s.c_str(), s.size() + 1);
      at += s.size() + 1;
    }
  };
  pack(row_name_addr, row_name_text, static_cast<std::int32_t>(m->program.rows.size()),
       [&](std::int32_t i) { return row_name(*m, i); });
  pack(var_name_addr, var_name_text, m->program.n_vars, [&](std::int32_t j) { return var_name(*m, j); });
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// ------------------------------------------------------------------ solution

namespace {

// Shared body of the four vector queries; the member pointer selects which vector of the solution
// is copied. A primal solution is required in every case, and with duals set a dual one as well.
// The array must have room for the whole vector, as no size is passed.
int solution_vector(pxModel handle, double* out, const std::vector<double> Solution::*member, bool duals) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  if (out == nullptr) return PXERR_INVALID_NULL;
  const Solution& s = m->solution;
  if (!s.primal_available || (duals && !s.dual_available)) return PXERR_NO_SOLUTION;
  copy_out(out, s.*member);
  return PXERR_NO_ERROR;
}

}  // namespace

namespace pelka::api {

// Uses find_model rather than loaded_model because a model with nothing loaded is a valid case
// here: it reports PX_STATUS_UNLOADED and succeeds, where the other queries return an error.
int PXgetSolutionStatus(pxModel handle, int* status) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (status == nullptr) return PXERR_INVALID_NULL;
  *status = m->loaded ? m->solution.status : PX_STATUS_UNLOADED;
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXgetDimensions(pxModel handle, int* n_vars, int* n_cons, int* n_cones, int* n_nonz, int* n_qc_nonz,
                               int* n_cone_nonz, int* n_nlp_nonz, int* n_nlp_obj_nonz, int* var_name_len,
                               int* con_name_len, int* cone_name_len) {
  // The api:: qualifier is needed in each of these exports. The inner function has the same name
  // and parameters, so an unqualified call would find the export itself and recurse without end.
  return guarded([&] {
    return api::PXgetDimensions(handle, n_vars, n_cons, n_cones, n_nonz, n_qc_nonz, n_cone_nonz, n_nlp_nonz,
                                n_nlp_obj_nonz, var_name_len, con_name_len, cone_name_len);
  });
}
extern "C" int PXgetLPData(pxModel handle, int* obj_sense, double* obj_const, double* obj, double* rhs, char* row_type,
                           int* col_start, int* col_length, double* values, int* row_index, double* lower, double* upper) {
  return guarded([&] {
    return api::PXgetLPData(handle, obj_sense, obj_const, obj, rhs, row_type, col_start, col_length, values, row_index,
                            lower, upper);
  });
}
extern "C" int PXgetConstraintRangeData(pxModel handle, double* range) {
  return guarded([&] { return api::PXgetConstraintRangeData(handle, range); });
}
extern "C" int PXgetLPConstraintDatai(pxModel handle, int row, char* row_type, double* rhs, int* nnz, int* var,
                                      double* values) {
  return guarded([&] { return api::PXgetLPConstraintDatai(handle, row, row_type, rhs, nnz, var, values); });
}
extern "C" int PXgetConstraintDatai(pxModel handle, int row, char* row_type, char* nonlinear, double* rhs) {
  return guarded([&] { return api::PXgetConstraintDatai(handle, row, row_type, nonlinear, rhs); });
}
extern "C" int PXgetQCData(pxModel handle, int* row, int* var1, int* var2, double* coef) {
  return guarded([&] { return api::PXgetQCData(handle, row, var1, var2, coef); });
}
extern "C" int PXgetQCDatai(pxModel handle, int row, int* n_terms, int* var1, int* var2, double* coef) {
  return guarded([&] { return api::PXgetQCDatai(handle, row, n_terms, var1, var2, coef); });
}
extern "C" int PXgetNLPData(pxModel handle, int* col_start, int* row_index, int* col_nnz, int* n_nlp_vars,
                            int* nlp_vars, int* n_obj_vars, int* obj_vars, int* n_nlp_cons, char* con_nonlinear) {
  return guarded([&] {
    return api::PXgetNLPData(handle, col_start, row_index, col_nnz, n_nlp_vars, nlp_vars, n_obj_vars, obj_vars,
                             n_nlp_cons, con_nonlinear);
  });
}
extern "C" int PXgetNLPObjectiveData(pxModel handle, int* n_obj_vars, int* obj_vars, char* var_in_objective) {
  return guarded([&] { return api::PXgetNLPObjectiveData(handle, n_obj_vars, obj_vars, var_in_objective); });
}
extern "C" int PXgetInstruct(pxModel handle, int* obj_sense, char* row_type, char* var_type, int* code, double* numbers,
                             double* start_point, int* obj_start, int* obj_length, int* row_start, int* row_length,
                             double* lower, double* upper) {
  return guarded([&] {
    return api::PXgetInstruct(handle, obj_sense, row_type, var_type, code, numbers, start_point, obj_start, obj_length,
                              row_start, row_length, lower, upper);
  });
}
extern "C" int PXgetVarType(pxModel handle, char* var_type) {
  return guarded([&] { return api::PXgetVarType(handle, var_type); });
}
extern "C" int PXgetVariableNamej(pxModel handle, int var, char* name) {
  return guarded([&] { return api::PXgetVariableNamej(handle, var, name); });
}
extern "C" int PXgetConstraintNamei(pxModel handle, int row, char* name) {
  return guarded([&] { return api::PXgetConstraintNamei(handle, row, name); });
}
extern "C" int PXgetNameData(pxModel handle, char* title, char* obj_name, char* rhs_name, char* range_name,
                             char* bound_name, char** row_name_addr, char* row_name_text, char** var_name_addr,
                             char* var_name_text) {
  return guarded([&] {
    return api::PXgetNameData(handle, title, obj_name, rhs_name, range_name, bound_name, row_name_addr, row_name_text,
                              var_name_addr, var_name_text);
  });
}
extern "C" int PXgetSolutionStatus(pxModel handle, int* status) {
  return guarded([&] { return api::PXgetSolutionStatus(handle, status); });
}
// Needs only a primal solution, as does PXgetSlacks; the flag is true for dual values and reduced
// costs, which are refused with PXERR_NO_SOLUTION when only primal values exist.
extern "C" int PXgetPrimalSolution(pxModel handle, double* primal) {
  return guarded([&] { return solution_vector(handle, primal, &Solution::primal, false); });
}
extern "C" int PXgetDualSolution(pxModel handle, double* dual) {
  return guarded([&] { return solution_vector(handle, dual, &Solution::dual, true); });
}
extern "C" int PXgetSlacks(pxModel handle, double* slacks) {
  return guarded([&] { return solution_vector(handle, slacks, &Solution::slack, false); });
}
extern "C" int PXgetReducedCosts(pxModel handle, double* reduced_costs) {
  return guarded([&] { return solution_vector(handle, reduced_costs, &Solution::reduced_cost, true); });
}
