// The guard of every export: no exception leaves the link through its C
// interface. Each extern "C" function is a one-line forward inside it:
//
//   extern "C" int32_t XLXFOO(XlxHandle* h, ...) {
//     return guarded([&] { return xlx::foo(h, ...); });
//   }
//
// An allocation that failed answers XLX_OUT_OF_MEMORY, any other exception
// XLX_FAILED; a function whose result is a flag answers 0.
#pragma once

#include <new>
#include <stdexcept>

#include "tarvxl.h"

namespace xlx {

template <class Body>
auto guarded(Body&& body) noexcept -> decltype(body()) {
  using R = decltype(body());
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return sizeof(R) == 1 ? R{0} : R{XLX_OUT_OF_MEMORY};
  } catch (const std::length_error&) {
    return sizeof(R) == 1 ? R{0} : R{XLX_OUT_OF_MEMORY};
  } catch (...) {
    return sizeof(R) == 1 ? R{0} : R{XLX_FAILED};
  }
}

}  // namespace xlx
