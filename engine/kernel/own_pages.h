// An array on pages of its own, mapped for it and given back to the system
// when it goes: a dense array of every column, there only for a moment,
// would otherwise stay on the heap beside the arrays that come after it (or,
// at the heap's top, have its pages freed on one thread when it goes).
#pragma once

#include <cstddef>

namespace tv {

class OwnPageBytes {
 public:
  // `bytes` (whole pages) that read as zeros; with `large_pages` a large
  // mapping is in large pages (a fraction of the faults, and of the misses
  // of the passes over it, where the system has them at hand). When it goes
  // its pages are given back on `threads` threads, each a stretch: one
  // thread freeing a large array's pages alone has the others wait. Throws
  // std::bad_alloc when the system has no room.
  OwnPageBytes(std::size_t bytes, int threads, bool large_pages);
  ~OwnPageBytes();
  OwnPageBytes(const OwnPageBytes&) = delete;
  OwnPageBytes& operator=(const OwnPageBytes&) = delete;
  void* data() const { return data_; }

 private:
  std::size_t bytes_;
  int threads_;
  void* data_ = nullptr;
};

// n elements of T (a trivial type: they start as zeros) on pages of their own.
template <class T>
class OwnPages {
 public:
  OwnPages(std::size_t n, int threads, bool large_pages) : bytes_((n > 0 ? n : 1) * sizeof(T), threads, large_pages) {}
  T* data() const { return static_cast<T*>(bytes_.data()); }
  T& operator[](std::size_t i) const { return data()[i]; }

 private:
  OwnPageBytes bytes_;
};

}  // namespace tv
