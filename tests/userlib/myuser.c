/* A user function library: MYUSER(count, values, result), every argument by
 * reference. The result tells the count and the values apart: 100 x count
 * plus the sum of the values. */
#include <stdint.h>

__attribute__((visibility("default"))) void MYUSER(const int32_t* count, const double* values, double* result) {
  double sum = 0.0;
  for (int32_t k = 0; k < *count; ++k) sum += values[k];
  *result = 100.0 * *count + sum;
}
