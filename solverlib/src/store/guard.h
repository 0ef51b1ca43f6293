// The guard of every export: no exception leaves the library through its C
// interface. Each `extern "C"` function is a one-line forward into C++ code
// inside the guard:
//
//   extern "C" int PXfoo(pxModel m, int k) {
//     return guarded([&] { return api::PXfoo(m, k); });
//   }
//
// A function that creates a handle uses guarded_create, which answers a
// null handle and puts the status into the function's status argument.
#pragma once

#include <new>
#include <stdexcept>

#include "pelka.h"

namespace pelka {

// The status of the exception being handled: PXERR_OUT_OF_MEMORY for an
// allocation that failed or a size no container can hold,
// PXERR_INTERNAL_ERROR for any other.
inline int status_of_exception() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return PXERR_OUT_OF_MEMORY;
  } catch (const std::length_error&) {
    return PXERR_OUT_OF_MEMORY;
  } catch (...) {
    return PXERR_INTERNAL_ERROR;
  }
}

// Runs body, which returns a status; an exception becomes a status.
template <class Body>
int guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return status_of_exception();
  }
}

// Runs body, which returns a handle; on an exception the handle is null and
// *status (when status is not null) gets the exception's status.
template <class Body>
auto guarded_create(int* status, Body&& body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    if (status != nullptr) *status = status_of_exception();
    return nullptr;
  }
}

}  // namespace pelka
