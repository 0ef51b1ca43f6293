// Reading handles and addresses out of the engine's cells.
#pragma once

#include "binding/binding.h"

namespace tv::binding {

// Converts between the engine's cells and the library's pointers by recasting the value alone;
// nothing is looked up, copied or owned here.
inline pxModel model(const HandleCell& cell) { return reinterpret_cast<pxModel>(cell); }
inline pxEnv env(const HandleCell& cell) { return reinterpret_cast<pxEnv>(cell); }
inline pxSampler sampler(const HandleCell& cell) { return reinterpret_cast<pxSampler>(cell); }

template <class T>
T* address(const AddressCell& cell) {
  return reinterpret_cast<T*>(cell);
}

template <class T>
std::int64_t cell_of(T* handle) {
  // T is deduced, so one template serves models, environments and samplers.
  return reinterpret_cast<std::int64_t>(handle);
}

}  // namespace tv::binding
