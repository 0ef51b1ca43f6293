// The boundary of every backend: what the solver or our code throws while
// a solve runs ends it with an outcome, never an exception.
#pragma once

#include <new>

namespace pelka::backend {

// Runs body(result); an allocation failure gives a fresh result with
// `out_of_memory`, any other exception one with `error`.
template <class Result, class Outcome, class Body>
Result run_guarded(Outcome out_of_memory, Outcome error, Body&& body) noexcept {
  Result result;
  try {
    body(result);
  } catch (const std::bad_alloc&) {
    result = Result{};
    result.outcome = out_of_memory;
  } catch (...) {
    result = Result{};
    result.outcome = error;
  }
  return result;
}

}  // namespace pelka::backend
