/*
 * Sorts row numbers instead of rows: the keys stay where they are and an index array of 1-based
 * numbers is permuted. SORT_ROWS_DBL and SORT_ROWS_TEXT build that array, sort it through the
 * matching QSORT_ROWS function and copy it out as doubles. Both variants share one quicksort and
 * differ only in the row comparison passed to it.
 */
#include "executor/row_sort.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace tv {
namespace {

// Ascending quicksort of x[0..c-1] by row comparison cmp(a, b).
template <typename Compare>
void quicksort(std::int32_t* x, std::int64_t c, Compare cmp) {
  // Equal rows can change order: with the keys 2, 1, 1 the index 1, 2, 3 ends as 3, 2, 1.
  while (c > 1) {
    const std::int32_t pivot = x[0];
    std::int64_t i = 0, j = c;
    while (true) {
      do ++i;
      while (i < c && cmp(x[i], pivot) < 0);
      // Needs no lower bound: at x[0] the pivot meets itself, compares equal and stops the scan.
      do --j;
      while (cmp(x[j], pivot) > 0);
      if (i >= j) break;
      std::swap(x[i], x[j]);
    }
    std::swap(x[i - 1], x[0]);
    // The pivot is in its place i - 1: the smaller part first, the larger one in this loop.
    const std::int64_t left = i - 1, right = c - i;
    // Recursing only into the smaller part keeps the depth within about log2(c), even when every
    // split is lopsided.
    if (left < right) {
      quicksort(x, left, cmp);
      x += i;
      c = right;
    } else {
      quicksort(x + i, right, cmp);
      c = left;
    }
  }
}

// On success the caller owns the array and must free it.
bool identity_index(std::int32_t n, std::int32_t*& index) {
  index = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * (static_cast<std::size_t>(n) + 1)));
  if (index == nullptr) return false;
  for (std::int32_t k = 0; k < n; ++k) index[k] = k + 1;
  index[n] = 0;
  return true;
}

void deliver(std::int32_t n, const std::int32_t* index, double* result) {
  for (std::int32_t k = 0; k < n; ++k) result[k] = index[k];
}

}  // namespace

int COMPARE_ROWS_DBL(std::int32_t a, std::int32_t b, std::int32_t m, const double* keys) {
  // Widened before multiplying: 50,000 keys and row 50,001 give the offset 2,500,000,000, too
  // large for 32 bits.
  const double* ka = keys + static_cast<std::int64_t>(m) * (a - 1);
  const double* kb = keys + static_cast<std::int64_t>(m) * (b - 1);
  for (std::int32_t j = 0; j < m; ++j) {
    if (ka[j] < kb[j]) return -1;
    if (ka[j] > kb[j]) return 1;
  }
  return 0;
}

int COMPARE_ROWS_TEXT(std::int32_t a, std::int32_t b, std::int32_t m, const char* const* pointers) {
  const char* const* ka = pointers + static_cast<std::int64_t>(m) * (a - 1);
  const char* const* kb = pointers + static_cast<std::int64_t>(m) * (b - 1);
  for (std::int32_t j = 0; j < m; ++j) {
    const int c = std::strcmp(ka[j], kb[j]);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  return 0;
}

// The index may list just some of the table's rows, as long as its entries are valid 1-based row
// numbers.
void QSORT_ROWS_DBL(std::int32_t count, std::int32_t m, const double* keys, std::int32_t* index) {
  quicksort(index, count, [&](std::int32_t a, std::int32_t b) { return COMPARE_ROWS_DBL(a, b, m, keys); });
}

void QSORT_ROWS_TEXT(std::int32_t count, std::int32_t m, const char* const* pointers, std::int32_t* index) {
  quicksort(index, count, [&](std::int32_t a, std::int32_t b) { return COMPARE_ROWS_TEXT(a, b, m, pointers); });
}

std::int32_t SORT_ROWS_DBL(std::int32_t n, std::int32_t m, const double* keys, double* result) {
  if (n <= 0) return 1;
  std::int32_t* index = nullptr;
  if (!identity_index(n, index)) return 0;
  QSORT_ROWS_DBL(n, m, keys, index);
  deliver(n, index, result);
  std::free(index);
  return 1;
}

std::int32_t SORT_ROWS_TEXT(std::int32_t n, std::int32_t m, const char* texts, double* result) {
  if (n <= 0) return 1;
  const std::int64_t cells = static_cast<std::int64_t>(n) * (m > 0 ? m : 0);
  std::int32_t* index = nullptr;
  if (!identity_index(n, index)) return 0;
  auto* pointers = static_cast<const char**>(
      std::malloc(sizeof(const char*) * static_cast<std::size_t>(cells > 0 ? cells : 1)));
  if (pointers == nullptr) {
    std::free(index);
    return 0;
  }
  // The pointers refer into texts, which must hold all n * m terminators. For "ab" and "c" packed
  // together they are at offsets 0 and 3.
  const char* p = texts;
  for (std::int64_t k = 0; k < cells; ++k) {
    pointers[k] = p;
    p += std::strlen(p) + 1;
  }
  QSORT_ROWS_TEXT(n, m, pointers, index);
  deliver(n, index, result);
  std::free(pointers);
  std::free(index);
  return 1;
}

}  // namespace tv
