#include "kernel/untouched_pages.h"

#include <fcntl.h>

namespace tv {

UntouchedPages::UntouchedPages() : fd_(open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC)) {
  static volatile char probe = 0;
  probe = 1;
  std::uint64_t e = 0;
  const auto page = reinterpret_cast<std::uintptr_t>(&probe) / PAGE;
  if (fd_ >= 0 && (pread(fd_, &e, sizeof e, static_cast<off_t>(page * sizeof e)) != static_cast<ssize_t>(sizeof e) ||
                   (e & PRESENT) == 0)) {
    close(fd_);
    fd_ = -1;
  }
}

UntouchedPages::~UntouchedPages() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace tv
