#include "kernel/thread_count.h"

#include <omp.h>

#include <algorithm>
#include <cstdlib>

#include "kernel/params.h"

namespace tv {

std::int32_t THREAD_COUNT(const TVKTYPE& env) {
  std::int32_t n = icell(env, prm::NTHRDS);
  if (n == 0) return omp_get_num_procs();
  if (n == -1) {
    const char* v = std::getenv("OMP_NUM_THREADS");
    char* end = nullptr;
    long k = v ? std::strtol(v, &end, 10) : 0;
    n = (v && end != v) ? static_cast<std::int32_t>(std::clamp(k, -1000L, 1000L)) : 1;
  }
  return std::clamp(n, 1, 32);
}

}  // namespace tv
