// Internal consistency stops: a check that user input can never reach fails.
// The exported entry points catch the stop, print its fixed text and end the run.
#pragma once

#include <cstdio>
#include <exception>

namespace tv {

class InternalStop : public std::exception {
 public:
  explicit InternalStop(const char* text) { std::snprintf(text_, sizeof text_, "%s", text); }
  const char* what() const noexcept override { return text_; }

 private:
  char text_[160];
};

[[noreturn]] inline void internal_stop(const char* text) { throw InternalStop(text); }

}  // namespace tv

namespace tv {

// A call into a part of the system that is not built yet. The command loop
// reports it and goes on with the next command.
class NotBuilt : public InternalStop {
 public:
  explicit NotBuilt(const char* what) : InternalStop(what) {}
};

[[noreturn]] inline void not_built(const char* what) {
  char text[160];
  std::snprintf(text, sizeof text, "NOT BUILT YET: %s", what);
  throw NotBuilt(text);
}

}  // namespace tv
