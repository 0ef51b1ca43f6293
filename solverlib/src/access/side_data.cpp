// Side data kept for the solvers of other model classes: special ordered
// and cardinality sets, semicontinuous variables, branching priorities and
// the block structure of the rows and columns.
#include <algorithm>

#include "store/guard.h"
#include "store/store.h"

using namespace pelka;

namespace {

Model* loaded(pxModel handle, int& rc) {
  Model* m = find_model(handle);
  rc = m == nullptr ? PXERR_INVALID_HANDLE : (!m->loaded ? PXERR_NO_MODEL_LOADED : 0);
  return rc == 0 ? m : nullptr;
}

bool valid_var(const Model& m, int j) { return j >= 0 && j < m.program.n_vars; }

}  // namespace

namespace pelka::api {

int PXloadSETSData(pxModel handle, int n_sets, const char* set_type, const int* set_card, const int* set_start,
                   const int* set_members) {
  int rc;
  Model* m = loaded(handle, rc);
  if (m == nullptr) return rc;
  if (n_sets < 0) return PXERR_INVALID_INPUT;
  if (n_sets > 0 && (set_type == nullptr || set_start == nullptr || set_members == nullptr)) return PXERR_INVALID_NULL;
  const auto n = static_cast<std::size_t>(n_sets);
  // Check everything before anything is kept.
  for (std::size_t k = 0; k < n; ++k)
    if (set_type[k] < 1 || set_type[k] > 4 || (k == 0 && set_start[0] != 0) || set_start[k] > set_start[k + 1])
      return PXERR_INVALID_INPUT;
  const int members = n > 0 ? set_start[n] : 0;
  for (int k = 0; k < members; ++k)
    if (!valid_var(*m, set_members[k])) return PXERR_INVALID_INDEX;
  SideData& d = m->side;
  d.set_type.assign(set_type, set_type + n);
  d.set_card.assign(n, 0);
  if (set_card != nullptr) d.set_card.assign(set_card, set_card + n);
  d.set_start.assign(set_start, set_start + n + (n > 0 ? 1 : 0));
  d.set_members.assign(set_members, set_members + members);
  return PXERR_NO_ERROR;
}

int PXgetSETSData(pxModel handle, int* n_sets, int* n_members, int* set_type, int* set_card, int* set_start,
                  int* set_count, int* set_members) {
  int rc;
  Model* m = loaded(handle, rc);
  if (m == nullptr) return rc;
  const SideData& d = m->side;
  if (n_sets) *n_sets = static_cast<int>(d.set_type.size());
  if (n_members) *n_members = static_cast<int>(d.set_members.size());
  put(set_type, d.set_type);
  put(set_card, d.set_card);
  put(set_start, d.set_start);
  if (set_count)
    for (std::size_t k = 0; k < d.set_type.size(); ++k) set_count[k] = d.set_start[k + 1] - d.set_start[k];
  put(set_members, d.set_members);
  return PXERR_NO_ERROR;
}

int PXloadSemiContData(pxModel handle, int n, const int* var, const double* lower, const double* upper) {
  int rc;
  Model* m = loaded(handle, rc);
  if (m == nullptr) return rc;
  if (n < 0) return PXERR_INVALID_INPUT;
  if (n > 0 && (var == nullptr || lower == nullptr || upper == nullptr)) return PXERR_INVALID_NULL;
  std::vector<int> seen(var, var + n);
  std::sort(seen.begin(), seen.end());
  if (std::adjacent_find(seen.begin(), seen.end()) != seen.end()) return PXERR_DUPLICATE_VARIABLES;
  for (int k = 0; k < n; ++k) {
    if (!valid_var(*m, var[k])) return PXERR_INVALID_INDEX;
    if (lower[k] > upper[k]) return PXERR_BOUNDS_OUT_OF_RANGE;
  }
  SideData& d = m->side;
  d.semicont_var.assign(var, var + n);
  d.semicont_lower.assign(lower, lower + n);
  d.semicont_upper.assign(upper, upper + n);
  return PXERR_NO_ERROR;
}

int PXgetSemiContData(pxModel handle, int* n, int* var, double* lower, double* upper) {
  int rc;
  Model* m = loaded(handle, rc);
  if (m == nullptr) return rc;
  if (n) *n = static_cast<int>(m->side.semicont_var.size());
  put(var, m->side.semicont_var);
  put(lower, m->side.semicont_lower);
  put(upper, m->side.semicont_upper);
  return PXERR_NO_ERROR;
}

int PXloadVarPriorities(pxModel handle, const int* priority) {
  int rc;
  Model* m = loaded(handle, rc);
  if (m == nullptr) return rc;
  if (priority == nullptr) return PXERR_INVALID_NULL;
  m->side.priority.assign(priority, priority + m->program.n_vars);
  return PXERR_NO_ERROR;
}

int PXloadBlockStructure(pxModel handle, int n_blocks, const int* row_block, const int* col_block, int type) {
  int rc;
  Model* m = loaded(handle, rc);
  if (m == nullptr) return rc;
  if (n_blocks < 1) return PXERR_INVALID_INPUT;
  if (row_block == nullptr) return PXERR_INVALID_NULL;
  SideData& d = m->side;
  const std::size_t rows = m->program.rows.size();
  for (std::size_t i = 0; i < rows; ++i)
    if (row_block[i] < 0 || row_block[i] >= n_blocks) return PXERR_INVALID_INPUT;
  d.n_blocks = n_blocks;
  d.row_block.assign(row_block, row_block + rows);
  d.col_block.clear();
  if (col_block != nullptr) d.col_block.assign(col_block, col_block + static_cast<std::size_t>(m->program.n_vars));
  d.block_type = type;
  return PXERR_NO_ERROR;
}

int PXgetBlockStructure(pxModel handle, int* n_blocks, int* row_block, int* col_block, int* type) {
  int rc;
  Model* m = loaded(handle, rc);
  if (m == nullptr) return rc;
  const SideData& d = m->side;
  if (n_blocks) *n_blocks = d.n_blocks;
  if (row_block) {
    if (d.row_block.empty()) std::fill(row_block, row_block + m->program.rows.size(), 0);
    else put(row_block, d.row_block);
  }
  if (col_block) {
    if (d.col_block.empty()) std::fill(col_block, col_block + m->program.n_vars, 0);
    else put(col_block, d.col_block);
  }
  if (type) *type = d.block_type;
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXloadSETSData(pxModel handle, int n_sets, const char* set_type, const int* set_card,
                              const int* set_start, const int* set_members) {
  return guarded([&] { return api::PXloadSETSData(handle, n_sets, set_type, set_card, set_start, set_members); });
}
extern "C" int PXgetSETSData(pxModel handle, int* n_sets, int* n_members, int* set_type, int* set_card, int* set_start,
                             int* set_count, int* set_members) {
  return guarded([&] {
    return api::PXgetSETSData(handle, n_sets, n_members, set_type, set_card, set_start, set_count, set_members);
  });
}
extern "C" int PXloadSemiContData(pxModel handle, int n, const int* var, const double* lower, const double* upper) {
  return guarded([&] { return api::PXloadSemiContData(handle, n, var, lower, upper); });
}
extern "C" int PXgetSemiContData(pxModel handle, int* n, int* var, double* lower, double* upper) {
  return guarded([&] { return api::PXgetSemiContData(handle, n, var, lower, upper); });
}
extern "C" int PXloadVarPriorities(pxModel handle, const int* priority) {
  return guarded([&] { return api::PXloadVarPriorities(handle, priority); });
}
extern "C" int PXloadBlockStructure(pxModel handle, int n_blocks, const int* row_block, const int* col_block, int type) {
  return guarded([&] { return api::PXloadBlockStructure(handle, n_blocks, row_block, col_block, type); });
}
extern "C" int PXgetBlockStructure(pxModel handle, int* n_blocks, int* row_block, int* col_block, int* type) {
  return guarded([&] { return api::PXgetBlockStructure(handle, n_blocks, row_block, col_block, type); });
}
