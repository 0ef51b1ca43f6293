// The growing arrays the row scalarizer writes rows into: memory mapped
// from the system for the array alone, so that growing it moves no element
// (the system moves the pages) and releasing it gives the memory back at
// once. A thread's rows go into a chain of such arrays, released one by one
// as the model's arrays take them over, so that the rows are not held twice
// over while they are gathered. A buffer on the engine's heap instead
// (on_heap) can become one of the model's arrays itself (take).
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "kernel/cmem.h"

namespace tv {

template <typename T>
class RowBuffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  RowBuffer() = default;
  RowBuffer(const RowBuffer&) = delete;
  RowBuffer& operator=(const RowBuffer&) = delete;
  ~RowBuffer() { release(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }

  void push_back(T v) {
    if (size_ == capacity_) reserve(size_ + 1);
    data_[size_++] = v;
  }
  // New elements are not initialised.
  void resize(std::size_t n) {
    if (n > capacity_) reserve(n);
    size_ = n;
  }
  void clear() { size_ = 0; }
  // Removes the elements first..last-1.
  void erase(std::size_t first, std::size_t last) {
    std::memmove(data_ + first, data_ + last, (size_ - last) * sizeof(T));
    size_ -= last - first;
  }
  // Room for n elements at least (the capacity grows by half again or more).
  void reserve(std::size_t n) {
    if (n <= capacity_) return;
    std::size_t want = capacity_ + capacity_ / 2;
    if (want < n) want = n;
    std::size_t bytes = (want * sizeof(T) + PAGE - 1) / PAGE * PAGE;
    if (bytes < MIN_BYTES) bytes = MIN_BYTES;
    if (heap_) {
      // Mapped from the system from the first (the heap maps an array this
      // large apart), so that it grows in place or is moved by the system,
      // never copied, and pages not written are never touched. No large
      // pages: each would be cleared whole before the rows reach it, and the
      // system may stop to compact memory for it.
      // (Where the address space is short, only what is asked for.)
      void* q = bytes < HEAP_FIRST_BYTES ? std::realloc(reinterpret_cast<void*>(cell_), HEAP_FIRST_BYTES) : nullptr;
      if (q != nullptr) bytes = HEAP_FIRST_BYTES;
      else q = std::realloc(reinterpret_cast<void*>(cell_), bytes);
      if (q == nullptr) throw std::bad_alloc();
      cell_ = reinterpret_cast<std::int64_t>(q);
      data_ = reinterpret_cast<T*>(cell_);
      capacity_ = bytes / sizeof(T);
      return;
    }
    // The first mapping takes the room the owner expects the buffer to need
    // at once: each growth of a mapping stops every thread's page faults
    // while the system moves the pages. Its pages come as they are written.
    std::size_t from = 0;
    if (data_ == nullptr && room_ > bytes) {
      bytes = room_;
      from = HUGE;
    }
    void* p = data_ == nullptr ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                               : mremap(data_, capacity_ * sizeof(T), bytes, MREMAP_MAYMOVE);
    if (p == MAP_FAILED && data_ != nullptr) {
      // A room whose pages are of two kinds is two mappings to the system,
      // which moves one only: the elements are copied to a new mapping.
      p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p != MAP_FAILED) {
        std::memcpy(p, data_, size_ * sizeof(T));
        munmap(data_, capacity_ * sizeof(T));
      }
    }
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Large pages where the system gives them: fewer faults as rows come
    // (in a room taken at once, past the size a growing buffer would have
    // reached on small pages).
    if (bytes >= HUGE && bytes > from) madvise(static_cast<char*>(p) + from, bytes - from, MADV_HUGEPAGE);
    data_ = static_cast<T*>(p);
    capacity_ = bytes / sizeof(T);
  }
  // The room of the buffer's first mapping: n elements (see reserve); only
  // for a buffer mapped from the system.
  void map_room(std::size_t n) { room_ = (n * sizeof(T) + PAGE - 1) / PAGE * PAGE; }
  // Gives the pages back to the system, the mapping kept (it goes with the
  // buffer); the buffer is empty. Unlike a release, it does not wait for
  // other threads giving back pages of their own.
  void give_back() {
    if (!heap_ && data_ != nullptr) madvise(data_, capacity_ * sizeof(T), MADV_DONTNEED);
    size_ = 0;
  }
  // Gives the memory back; the buffer is empty.
  void release() {
    if (heap_) CMEM_RELEASE(cell_);
    else if (data_ != nullptr) munmap(data_, capacity_ * sizeof(T));
    data_ = nullptr;
    size_ = capacity_ = 0;
  }
  // From now on the elements lie in one array of the C heap (as CMEM_ALLOC
  // allocates them); only while the buffer is empty and holds no memory.
  void on_heap() {
    if (data_ == nullptr) heap_ = true;
  }
  // A heap buffer's array, handed over to the caller (a pointer cell for
  // CMEM_RELEASE; 0 when it holds none); the buffer is empty.
  std::int64_t take() {
    // (The room past the elements goes back first.)
    if (heap_ && cell_ != 0 && size_ < capacity_)
      if (void* q = std::realloc(reinterpret_cast<void*>(cell_), std::max<std::size_t>(size_, 1) * sizeof(T)))
        cell_ = reinterpret_cast<std::int64_t>(q);
    const std::int64_t cell = heap_ ? cell_ : 0;
    if (heap_) cell_ = 0;
    else release();
    data_ = nullptr;
    size_ = capacity_ = 0;
    return cell;
  }

 private:
  static constexpr std::size_t PAGE = 4096;
  static constexpr std::size_t MIN_BYTES = 64 * 1024;
  static constexpr std::size_t HUGE = std::size_t{4} << 20;
  static constexpr std::size_t HEAP_FIRST_BYTES = std::size_t{64} << 20;
  T* data_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
  bool heap_ = false;
  std::size_t room_ = 0;   // bytes of the first mapping at least
  std::int64_t cell_ = 0;  // on the heap: the array's pointer cell
};

}  // namespace tv
