/*
 * Opens the process's page map, tries it on a page just written, and turns the runs from each_run
 * into one flag per page for may_hold to look up. If the trial fails, fd_ becomes -1 and each_run
 * hands out all elements as one run.
 */
#include "kernel/untouched_pages.h"

#include <fcntl.h>

#include <algorithm>

namespace tv {

UntouchedPages::UntouchedPages() : fd_(open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC)) {
  static volatile char probe = 0;
  // The write forces the page into memory, so a usable map must show it present.
  probe = 1;
  std::uint64_t e = 0;
  const auto page = reinterpret_cast<std::uintptr_t>(&probe) / PAGE;
  if (fd_ >= 0 && (pread(fd_, &e, sizeof e, static_cast<off_t>(page * sizeof e)) != static_cast<ssize_t>(sizeof e) ||
                   (e & PRESENT) == 0)) {
    close(fd_);
    fd_ = -1;
  }
}

std::vector<char> UntouchedPages::touched(const void* p, std::size_t size, std::size_t n) const {
  const auto base = reinterpret_cast<std::uintptr_t>(p);
  // Pages count from p's own page: base 4000 with 200 bytes touches pages 0 and 1, giving two
  // flags.
  std::vector<char> pages(static_cast<std::size_t>((base + n * size + PAGE - 1) / PAGE - base / PAGE), 0);
  each_run(p, size, n, [&](std::size_t a, std::size_t b) {
    const std::uintptr_t first = (base + a * size) / PAGE - base / PAGE,
                         last = (base + b * size - 1) / PAGE - base / PAGE;
    std::fill(pages.begin() + static_cast<std::ptrdiff_t>(first), pages.begin() + static_cast<std::ptrdiff_t>(last) + 1,
              char{1});
  });
  return pages;
}

UntouchedPages::~UntouchedPages() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace tv
