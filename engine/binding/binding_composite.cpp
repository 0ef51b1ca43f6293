// Binding layer: the wrappers that do more than forward one call: names
// fetched and repacked, optional output pairs, the irreducible-set
// searches, and the counts computed on the engine side.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "binding/binding.h"
#include "binding/binding_cells.h"
#include "kernel/own_pages.h"
#include "pelka.h"

namespace tv {

using namespace binding;

namespace {

// A zeroed work array, or false when it cannot be had.
template <class T>
bool work_array(std::vector<T>& v, std::size_t n) {
  try {
    v.assign(n, T{});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

int count_marks(const std::vector<char>& marks) {
  int n = 0;
  // Any nonzero byte counts as one, so marks 1, 0, 5 give 2.
  for (char c : marks) n += c != 0 ? 1 : 0;
  return n;
}

}  // namespace

// Joins count zero-terminated names in text without separators and records in end[i] the offset
// just past name i. Names x and cost give xcost with ends 1 and 5; an empty name repeats the
// previous end. The addresses must follow the order of the names in the buffer, or a write could
// land on a name not yet read.
void PACK_NAMES(char* text, i32* end, char* const* addresses, int count) {
  i32 at = 0;
  for (int i = 0; i < count; ++i) {
    // Each name moves towards the front of the buffer, so a forward copy
    // in place is safe.
    for (const char* c = addresses[i]; *c != '\0'; ++c) text[at++] = *c;
    end[i] = at;
  }
}

// Asks for the sizes first, lets the library fill the text buffers and a temporary array of name
// addresses, then packs both buffers in place. The caller gets end offsets instead of pointers, so
// nothing refers to the temporary arrays after return.
int PXGETNAMEDATA_F(const HandleCell& m, char* title, char* obj_name, char* rhs_name, char* range_name,
                    char* bound_name, i32* row_end, char* row_text, i32* var_end, char* var_text) {
  int n_vars = 0, n_rows = 0, nonz = 0, qc = 0, cone_nonz = 0, nlp = 0;
  if (PXgetDimensions(model(m), &n_vars, &n_rows, nullptr, &nonz, &qc, &cone_nonz, &nlp, nullptr, nullptr, nullptr,
                      nullptr) != 0)
    return PX_ENGINE_NAME_DIMENSIONS;
  std::vector<char*> var_addr, row_addr;
  if ((n_vars > 0 && !work_array(var_addr, static_cast<std::size_t>(n_vars))) ||
      (n_rows > 0 && !work_array(row_addr, static_cast<std::size_t>(n_rows))))
    return PX_ENGINE_NAME_MEMORY;
  const int rc = PXgetNameData(model(m), title, obj_name, rhs_name, range_name, bound_name,
                               n_rows > 0 ? row_addr.data() : nullptr, row_text, n_vars > 0 ? var_addr.data() : nullptr,
                               var_text);
  // Packing reads through the addresses, so a failed fetch must not reach it: the entries may
  // still be null.
  if (rc == 0) {
    PACK_NAMES(var_text, var_end, var_addr.data(), n_vars);
    PACK_NAMES(row_text, row_end, row_addr.data(), n_rows);
  }
  return rc;
}

// Each want flag governs one decrease and increase pair: zero passes null for both, whatever
// arrays the caller gave.
int PXGETNLPRANGES_F(const HandleCell& m, i32* kind, const i32& want_a, double* a_dec, double* a_inc, const i32& want_b,
                     double* b_dec, double* b_inc, const i32& want_c, double* c_dec, double* c_inc) {
  return PXgetNLPRanges(model(m), kind, want_a != 0 ? a_dec : nullptr, want_a != 0 ? a_inc : nullptr,
                        want_b != 0 ? b_dec : nullptr, want_b != 0 ? b_inc : nullptr, want_c != 0 ? c_dec : nullptr,
                        want_c != 0 ? c_inc : nullptr);
}

// Runs the search, then fetches the set it left in the model, since these are two library calls.
// The fetch writes the outputs, so this function leaves them alone when the search fails outright.
int PXFINDIIS_F(const HandleCell& m, i32& n_suf_rows, i32& n_iis_rows, i32* rows, i32& n_suf_cols, i32& n_iis_cols,
                i32* cols, i32* bound_type, const i32& level) {
  const int search = PXfindIIS(model(m), level);
  // A search that stopped early still hands over the set found so far.
  const bool stopped_early = search == PXERR_ITERATION_LIMIT || search == PXERR_TIME_LIMIT ||
                             search == PXERR_USER_INTERRUPT;
  // Codes of zero or below, and the three early stops, go on to the fetch; any other positive code
  // ends the call here.
  if (search > 0 && !stopped_early) return search;
  const int fetch = PXgetIIS(model(m), &n_suf_rows, &n_iis_rows, rows, &n_suf_cols, &n_iis_cols, cols, bound_type);
  // A fetch error wins. Otherwise the search code is returned, so a set fetched after a time limit
  // still reports the time limit.
  return fetch != 0 ? fetch : search;
}

// Follows the same steps as PXFINDIIS_F, for columns alone.
int PXFINDIUS_F(const HandleCell& m, i32& n_suf, i32& n_ius, i32* cols, const i32& level) {
  const int search = PXfindIUS(model(m), level);
  const bool stopped_early = search == PXERR_ITERATION_LIMIT || search == PXERR_TIME_LIMIT ||
                             search == PXERR_USER_INTERRUPT;
  if (search > 0 && !stopped_early) return search;
  const int fetch = PXgetIUS(model(m), &n_suf, &n_ius, cols);
  return fetch != 0 ? fetch : search;
}

// Counts the rows the library flags as nonlinear, one flag byte per row. count is cleared before
// anything can fail, so an error return leaves it at 0.
int PXGETNLPCONSTRAINTCOUNT_F(const HandleCell& m, i32& count) {
  count = 0;
  int n_rows = 0, nlp = 0, nlp_obj = 0;
  if (int rc = PXgetDimensions(model(m), nullptr, &n_rows, nullptr, nullptr, nullptr, nullptr, &nlp, &nlp_obj, nullptr,
                               nullptr, nullptr);
      rc != 0)
    return rc;
  if (nlp == 0 && nlp_obj == 0) return 0;
  std::vector<char> flags;
  if (!work_array(flags, static_cast<std::size_t>(n_rows))) return PX_ENGINE_NO_MEMORY;
  if (int rc = PXgetNLPData(model(m), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            flags.data());
      rc != 0)
    return rc;
  count = count_marks(flags);
  return 0;
}

// Counts the variables that are nonlinear in a constraint or in the objective, each once. With
// per_var 2, 0, 1 and objective variables 0 and 1, all three marks are set and the count is 3, not
// 4.
int PXGETNLPVARCOUNT_F(const HandleCell& m, i32& count) {
  count = 0;
  int n_vars = 0, nlp = 0, nlp_obj = 0;
  if (int rc = PXgetDimensions(model(m), &n_vars, nullptr, nullptr, nullptr, nullptr, nullptr, &nlp, &nlp_obj, nullptr,
                               nullptr, nullptr);
      rc != 0)
    return rc;
  if (nlp == 0 && nlp_obj == 0) return 0;
  const auto n = static_cast<std::size_t>(n_vars);
  std::vector<int> per_var, obj_vars;
  std::vector<char> marks;
  // obj_vars gets room for all n variables because n_obj is not known until the same call that
  // fills the list.
  if (!work_array(per_var, n) || !work_array(obj_vars, n) || !work_array(marks, n)) return PX_ENGINE_NO_MEMORY;
  int n_obj = 0;
  if (int rc = PXgetNLPData(model(m), nullptr, nullptr, per_var.data(), nullptr, nullptr, &n_obj, obj_vars.data(),
                            nullptr, nullptr);
      rc != 0)
    return rc;
  for (std::size_t j = 0; j < n; ++j) marks[j] = per_var[j] != 0;
  for (int k = 0; k < n_obj; ++k) marks[static_cast<std::size_t>(obj_vars[static_cast<std::size_t>(k)])] = 1;
  count = count_marks(marks);
  return 0;
}

// Counts the distinct variables in the quadratic terms. Each term names two, which may be equal:
// terms (0,0) and (0,2) mark variables 0 and 2 and give 2.
int PXGETQCVARCOUNT_F(const HandleCell& m, i32& count) {
  count = 0;
  int n_terms = 0, n_vars = 0;
  if (int rc = PXgetInfo(model(m), PX_IINFO_NUM_QC_NONZ, &n_terms); rc != 0) return rc;
  if (n_terms == 0) return 0;
  if (int rc = PXgetInfo(model(m), PX_IINFO_NUM_VARS, &n_vars); rc != 0) return rc;
  std::vector<int> var1, var2;
  std::vector<char> marks;
  if (!work_array(var1, static_cast<std::size_t>(n_terms)) || !work_array(var2, static_cast<std::size_t>(n_terms)) ||
      !work_array(marks, static_cast<std::size_t>(n_vars)))
    return PX_ENGINE_NO_MEMORY;
  if (int rc = PXgetQCData(model(m), nullptr, var1.data(), var2.data(), nullptr); rc != 0) return rc;
  for (std::size_t k = 0; k < var1.size(); ++k) {
    marks[static_cast<std::size_t>(var1[k])] = 1;
    marks[static_cast<std::size_t>(var2[k])] = 1;
  }
  count = count_marks(marks);
  return 0;
}

// Counts the distinct rows that hold quadratic terms, the objective included. Terms in rows -1, -1
// and 3 set slots 0 and 4, giving 2.
int PXGETQCEXPRESSIONCOUNT_F(const HandleCell& m, i32& count) {
  count = 0;
  int n_terms = 0, n_rows = 0;
  if (int rc = PXgetInfo(model(m), PX_IINFO_NUM_QC_NONZ, &n_terms); rc != 0) return rc;
  if (n_terms == 0) return 0;
  std::vector<int> rows;
  if (!work_array(rows, static_cast<std::size_t>(n_terms))) return PX_ENGINE_NO_MEMORY;
  if (int rc = PXgetQCData(model(m), rows.data(), nullptr, nullptr, nullptr); rc != 0) return rc;
  if (int rc = PXgetDimensions(model(m), nullptr, &n_rows, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
      rc != 0)
    return rc;
  std::vector<char> marks;  // slot 0 is the objective (row -1)
  // One slot more than there are rows, so the shift by one keeps the last row, n_rows - 1, inside
  // the array.
  if (!work_array(marks, static_cast<std::size_t>(n_rows) + 1)) return PX_ENGINE_NO_MEMORY;
  for (int r : rows) marks[static_cast<std::size_t>(r + 1)] = 1;
  count = count_marks(marks);
  return 0;
}

// Counts the linear objective coefficients that are not zero, then adds the variables found solely
// in the objective's nonlinear part. Coefficients 0, 2.5, 0 with nonlinear variables 0 and 1 give
// 1 + 1 = 2, since variable 1 was already counted.
int PXGETOBJECTIVENZCOUNT_F(const HandleCell& m, i32& count, int threads) {
  count = 0;
  int n_vars = 0;
  if (int rc = PXgetDimensions(model(m), &n_vars, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
      rc != 0)
    return rc;
  const auto n = static_cast<std::size_t>(n_vars);
  // (Not zeroed here: the library writes every entry. Small pages of its
  // own, given back on the threads: fresh large pages often cost more than
  // the library's whole copy.)
  std::optional<OwnPages<double>> obj;
  try {
    // Built inside the try but held by the optional outside it, so the array outlives the block
    // and an allocation failure still becomes a return code.
    obj.emplace(n, threads, false);
  } catch (const std::bad_alloc&) {
    return PX_ENGINE_NO_MEMORY;
  }
  if (int rc = PXgetLPData(model(m), nullptr, nullptr, obj->data(), nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr);
      rc != 0)
    return rc;
  const double* values = obj->data();
  const auto n_all = static_cast<std::int64_t>(n);
  std::int64_t nonzero = 0;
#pragma omp parallel for num_threads(std::max(threads, 1)) if (threads > 1 && n_all >= (1 << 20)) reduction(+ : nonzero)
  for (std::int64_t j = 0; j < n_all; ++j) nonzero += !(values[j] == 0.0) ? 1 : 0;  // NaN counts as nonzero
  count = static_cast<i32>(nonzero);
  int nlp_obj = 0;
  if (int rc = PXgetDimensions(model(m), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nlp_obj,
                               nullptr, nullptr, nullptr);
      rc != 0)
    return rc;
  if (nlp_obj == 0) return 0;
  // The variables in the objective's nonlinear part, each once.
  std::vector<int> obj_vars;
  if (!work_array(obj_vars, n)) return PX_ENGINE_NO_MEMORY;
  int n_obj = 0;
  if (int rc = PXgetNLPObjectiveData(model(m), &n_obj, obj_vars.data(), nullptr); rc != 0) return rc;
  for (int k = 0; k < n_obj; ++k) {
    double& c = (*obj)[static_cast<std::size_t>(obj_vars[static_cast<std::size_t>(k)])];
    if (c == 0.0) {
      ++count;
      // The array doubles as the mark list: a nonzero here keeps a variable listed twice from
      // being counted again.
      c = 1.0;
    }
  }
  return 0;
}

// Adds up the row counts of the chance sets, so sets of 2 and 3 rows give 5, and a row in two sets
// counts twice. The sum is kept apart from count, which stays 0 if a set cannot be read.
int PXGETCHANCECONSTRAINT_TOTAL_F(const HandleCell& m, i32& count) {
  count = 0;
  int n_sets = 0;
  if (int rc = PXgetInfo(model(m), PX_IINFO_NUM_CHANCE_SETS, &n_sets); rc != 0) return rc;
  int total = 0;
  for (int k = 0; k < n_sets; ++k) {
    int rows = 0;
    if (int rc = PXgetChanceConstraint(model(m), k, nullptr, &rows, nullptr, nullptr, nullptr); rc != 0) return rc;
    total += rows;
  }
  count = total;
  return 0;
}

}  // namespace tv
