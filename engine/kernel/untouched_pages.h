// The pages of the process never written since they were mapped or given
// back to the system read as zeros; the system's page map tells them
// (neither in memory nor in swap). A reader of a large table of mostly zero
// entries leaves out the elements that lie wholly in such pages: reading
// them would only map the system's zero page there, page after page, and a
// later store into such a page would copy it first.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

class UntouchedPages {
 public:
  // Opens the process's page map; without one (or with one that does not
  // show a page just written as there) every element counts as touched.
  UntouchedPages();
  ~UntouchedPages();
  UntouchedPages(const UntouchedPages&) = delete;
  UntouchedPages& operator=(const UntouchedPages&) = delete;

  // Calls each(from, to) for the runs of the n elements of `size` bytes at
  // p that may hold other than zeros, in order (all n when the map cannot be
  // read). An element that reaches into a touched page is in a run.
  template <class Each>
  void each_run(const void* p, std::size_t size, std::size_t n, Each&& each) const {
    const auto base = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = base / PAGE, last = (base + n * size + PAGE - 1) / PAGE;
    std::size_t i = 0;
    std::uint64_t map[BATCH];
    for (std::uintptr_t at = first; at < last && fd_ >= 0; at += BATCH) {
      const auto pages = static_cast<std::size_t>(std::min<std::uintptr_t>(BATCH, last - at));
      const auto bytes = static_cast<ssize_t>(pages * sizeof(std::uint64_t));
      if (pread(fd_, map, static_cast<std::size_t>(bytes), static_cast<off_t>(at * sizeof(std::uint64_t))) != bytes)
        break;
      for (std::size_t q = 0; q < pages; ++q) {
        if ((map[q] & (PRESENT | SWAPPED)) != 0) continue;
        // The run of untouched pages from here, and the elements wholly in it.
        std::size_t r = q + 1;
        while (r < pages && (map[r] & (PRESENT | SWAPPED)) == 0) ++r;
        const std::uintptr_t lo = (at + q) * PAGE, hi = (at + r) * PAGE;
        const std::size_t from = lo > base ? static_cast<std::size_t>((lo - base + size - 1) / size) : 0;
        const std::size_t to = std::min(n, static_cast<std::size_t>((hi - base) / size));
        if (from < to && to > i) {
          if (from > i) each(i, from);
          i = to;
        }
        q = r - 1;
      }
    }
    if (i < n) each(i, n);
  }

  // For the n elements of `size` bytes at p: for each page from p's page
  // on, 1 where an element there may hold other than zeros (where the map
  // cannot tell, every page).
  std::vector<char> touched(const void* p, std::size_t size, std::size_t n) const;
  // Whether element i of an array whose pages touched() gave may hold other
  // than zeros.
  template <typename T>
  static bool may_hold(const std::vector<char>& pages, const T* p, std::size_t i) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p + i) / PAGE - reinterpret_cast<std::uintptr_t>(p) / PAGE;
    return at >= pages.size() || pages[at] != 0;
  }

 private:
  static constexpr std::uintptr_t PAGE = 4096;
  static constexpr std::uint64_t PRESENT = std::uint64_t{1} << 63, SWAPPED = std::uint64_t{1} << 62;
  static constexpr std::size_t BATCH = 512;
  int fd_;
};

}  // namespace tv
