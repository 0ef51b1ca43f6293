// The permutation that sorts the rows of a table of keys (n rows of m keys,
// all numbers or all texts): for each place of the sorted order the 1-based
// number of the row that goes there, as doubles. An in-place quicksort of an
// index array with the first element as pivot; its partitioning decides the
// order of rows whose keys are all equal (the sort is not stable).
#pragma once

#include <cstdint>

namespace tv {

// Keys row-major: key j of row i is keys[m (i - 1) + j - 1]. 1 on success, 0
// when the index array cannot be had (the result is untouched).
std::int32_t SORT_ROWS_DBL(std::int32_t n, std::int32_t m, const double* keys, double* result);
// n x m NUL-terminated texts packed end to end in row-major order.
std::int32_t SORT_ROWS_TEXT(std::int32_t n, std::int32_t m, const char* texts, double* result);

// -1, 0 or 1: the first key that differs decides; a NaN counts as equal.
int COMPARE_ROWS_DBL(std::int32_t a, std::int32_t b, std::int32_t m, const double* keys);
// Texts compare as the C library's string order; pointers[m (i - 1) + j - 1].
int COMPARE_ROWS_TEXT(std::int32_t a, std::int32_t b, std::int32_t m, const char* const* pointers);

// Sort an index array of `count` row numbers in place.
void QSORT_ROWS_DBL(std::int32_t count, std::int32_t m, const double* keys, std::int32_t* index);
void QSORT_ROWS_TEXT(std::int32_t count, std::int32_t m, const char* const* pointers, std::int32_t* index);

}  // namespace tv
