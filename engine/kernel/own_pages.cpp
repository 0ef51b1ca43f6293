/*
 * Maps zero-filled memory in whole pages for one array; on destruction a team of threads first
 * drops the pages, then a single call removes the mapping.
 */
#include "kernel/own_pages.h"

#include <omp.h>
#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace tv {

namespace {

constexpr std::size_t PAGE = 4096;
// Large pages from this size on.
constexpr std::size_t LARGE_FROM = std::size_t{8} << 20;

}  // namespace

// A size of 0 still takes one page, as mmap rejects an empty length; 4097 bytes take two.
OwnPageBytes::OwnPageBytes(std::size_t bytes, int threads, bool large_pages)
    : bytes_((std::max<std::size_t>(bytes, 1) + PAGE - 1) / PAGE * PAGE), threads_(std::max(threads, 1)) {
  void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  data_ = p;
  if (large_pages && bytes_ >= LARGE_FROM) madvise(p, bytes_, MADV_HUGEPAGE);
}

OwnPageBytes::~OwnPageBytes() {
  if (threads_ > 1) {
    const std::size_t pages = bytes_ / PAGE;
    char* base = static_cast<char*>(data_);
#pragma omp parallel num_threads(threads_)
    {
      const auto t = static_cast<std::size_t>(omp_get_thread_num()),
                 team = static_cast<std::size_t>(omp_get_num_threads());
      // Ten pages on a team of four split at 0, 2, 5, 7 and 10, without gap or overlap.
      const std::size_t lo = pages * t / team, hi = pages * (t + 1) / team;
      if (hi > lo) madvise(base + lo * PAGE, (hi - lo) * PAGE, MADV_DONTNEED);
    }
  }
  munmap(data_, bytes_);
}

}  // namespace tv
