#include "kernel/thread_count.h"

#include <omp.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kernel/params.h"

namespace tv {

std::int32_t THREAD_COUNT(const TVKTYPE& env) {
  std::int32_t n = icell(env, prm::NTHRDS);
  if (n == 0) return omp_get_num_procs();
  if (n == -1) {
    // Read into 16 characters: unset or 16 characters or longer give 1;
    // otherwise the digits after any leading blanks, up to the first other
    // character; no digit gives 1.
    const char* v = std::getenv("OMP_NUM_THREADS");
    n = 1;
    if (v != nullptr && std::strlen(v) < 16) {
      const char* p = v;
      while (*p == ' ') ++p;
      std::int64_t k = 0;
      bool digit = false;
      for (; *p >= '0' && *p <= '9'; ++p) {
        digit = true;
        k = std::min<std::int64_t>(k * 10 + (*p - '0'), 1000);
      }
      if (digit) n = static_cast<std::int32_t>(k);
    }
  }
  return std::clamp(n, 1, 32);
}

}  // namespace tv
