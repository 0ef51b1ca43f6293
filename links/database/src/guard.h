// The guard of every export: no exception leaves the link through its C
// interface. Each `extern "C"` function is a one-line forward into C++ code
// inside the guard:
//
//   extern "C" void ODBCFOO(int64_t* h, ..., int32_t* status, char* m, int32_t n) {
//     guarded(status, m, n, [&] { tvdb::foo(link_of(h), ...); });
//   }
//
// A failure that the link expects (a refused connection, an unknown table, a
// value that is no number) is a tvdb::Failure carrying the text for the
// engine's message; anything else becomes a text of its own.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string_view>

#include "failure.h"

namespace tvdb {

// The text for the exception being handled.
inline std::string_view text_of_exception() noexcept {
  try {
    throw;
  } catch (const Failure& f) {
    return f.what();
  } catch (const std::bad_alloc&) {
    return "The database link ran out of memory.";
  } catch (const std::length_error&) {
    return "The database link ran out of memory.";
  } catch (...) {
    return "An internal error occurred in the database link.";
  }
}

// Runs body; status 0 when it returns, else 1 with the failure's text in the
// message buffer.
template <class Body>
void guarded(std::int32_t* status, char* message, std::int32_t message_length, Body&& body) noexcept {
  try {
    body();
    if (status != nullptr) *status = 0;
  } catch (...) {
    if (status != nullptr) *status = 1;
    put_message(message, message_length, text_of_exception());
  }
}

}  // namespace tvdb
