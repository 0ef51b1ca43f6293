/*
 * Keeps arrays on the C heap behind 8-byte integer variables and works out how far capacities
 * grow. CMEM_ARRAY turns an element count into bytes and leaves the allocation to CMEM_ALLOC. The
 * capacity rules only change a number and allocate nothing.
 */
#include "kernel/cmem.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "kernel/memory.h"

namespace tv {

std::int32_t CMEM_ALLOC(std::int64_t& pointer, std::int64_t bytes) {
  // malloc may answer a request for 0 bytes with null, which would read as a failure below.
  if (bytes < 1) bytes = 1;
  void* p = pointer == 0 ? std::malloc(static_cast<std::size_t>(bytes))
                         : std::realloc(detail::target(pointer), static_cast<std::size_t>(bytes));
  if (p == nullptr) return 1;
  pointer = reinterpret_cast<std::int64_t>(p);
  // A large array gets large pages where the system gives them (it is
  // written in full soon after: fewer page faults).
  constexpr std::uintptr_t LARGE = std::uintptr_t{2} << 20;
  if (bytes >= 4 * static_cast<std::int64_t>(LARGE)) {
    // The start is rounded up and the end down, so the advice covers only whole 2 MiB pages inside
    // the allocation.
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(p) + LARGE - 1) & ~(LARGE - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(p) + static_cast<std::uintptr_t>(bytes)) & ~(LARGE - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
  return 0;
}

void CMEM_FREE(std::int64_t& pointer) {
  if (pointer != 0) std::free(detail::target(pointer));
}

void CMEM_RELEASE(std::int64_t& pointer) {
  if (pointer == 0) return;
  std::free(detail::target(pointer));
  pointer = 0;
}

void CMEM_ARRAY(std::int32_t type, std::int32_t& n, std::int64_t& pointer, std::int32_t& err) {
  // Rounded in 64 bits, so a count near 2^31 cannot wrap: 33 gives 64, while 2147483617 gives 2^31
  // and is refused with the pointer untouched.
  const std::int64_t rounded = (static_cast<std::int64_t>(n) + 31) / 32 * 32;
  if (rounded > std::numeric_limits<std::int32_t>::max()) {
    err = 1;
    n = 0;
    return;
  }
  const std::int64_t size = type >= 1 && type <= 8 ? BLOCK_ELEMENT_SIZE[type] : 8;
  std::int64_t bytes = rounded * size;
  if (bytes <= 8) bytes = 8;
  err = CMEM_ALLOC(pointer, bytes);
  n = err == 0 ? static_cast<std::int32_t>(rounded) : 0;
}

void CAP_DOUBLE(std::int32_t& capacity) { capacity = capacity > CAP_LIMIT / 2 ? CAP_LIMIT : 2 * capacity; }

bool CAP_GROW(std::int32_t& capacity, std::int32_t need) {
  constexpr std::int64_t step = CAP_LIMIT / 16;
  const std::int64_t old = capacity;
  const std::int64_t sum = old + need;
  std::int64_t grown;
  if (sum < step) {
    grown = 2 * sum;
  } else {
    grown = std::max(sum, old + step);
    grown = std::min<std::int64_t>(grown, CAP_LIMIT);
  }
  capacity = static_cast<std::int32_t>(grown);
  // The capacity has been raised even when this is false: 2147483000 with a need of 1000 stops at
  // CAP_LIMIT, a gain of only 640.
  return need <= grown - old;
}

}  // namespace tv
