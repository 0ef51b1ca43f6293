// A cell of the engine (a parameter, a clock, an upward service, ...) set
// for the rest of a scope: the old value comes back when the scope ends, a
// failed assertion included.
#pragma once

#include <utility>

namespace tvtest {

template <class T>
class Scoped {
 public:
  explicit Scoped(T& cell) : cell_(cell), saved_(cell) {}
  Scoped(T& cell, T value) : cell_(cell), saved_(cell) { cell_ = std::move(value); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
  ~Scoped() { cell_ = saved_; }

 private:
  T& cell_;
  T saved_;
};

}  // namespace tvtest
