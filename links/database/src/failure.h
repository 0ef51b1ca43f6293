// An expected failure of a link call and the message buffer it is reported in.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tvdb {

// The text the engine shows for a failed call (its message 38 prints it).
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& text) : std::runtime_error(text) {}
};

[[noreturn]] inline void fail(const std::string& text) { throw Failure(text); }

// Copies text into the caller's buffer of `length` characters, blank-filled
// after it; cut to the buffer. Nothing when there is no buffer.
inline void put_message(char* buffer, std::int32_t length, std::string_view text) noexcept {
  if (buffer == nullptr || length <= 0) return;
  const std::size_t room = static_cast<std::size_t>(length);
  const std::size_t n = text.size() < room ? text.size() : room;
  if (n > 0) std::memcpy(buffer, text.data(), n);
  if (n < room) std::memset(buffer + n, ' ', room - n);
}

}  // namespace tvdb
