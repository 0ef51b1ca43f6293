// Fixed-length, blank-padded character fields of the environment record.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tv {

template <std::size_t N>
struct FixedText {
  char c[N];

  static constexpr std::size_t size() { return N; }
  char* data() { return c; }
  const char* data() const { return c; }
  // 1-based character access, as the engine's positions count.
  char& at(std::size_t pos) { return c[pos - 1]; }
  char at(std::size_t pos) const { return c[pos - 1]; }

  void blank() { std::memset(c, ' ', N); }
  // Copies text (cut to N) and pads with blanks.
  void set(std::string_view text) {
    std::size_t n = text.size() < N ? text.size() : N;
    if (n) std::memcpy(c, text.data(), n);
    if (n < N) std::memset(c + n, ' ', N - n);
  }
  std::string_view view() const { return {c, N}; }
  // The text without trailing blanks (and without anything from the first NUL).
  std::string_view trimmed() const {
    std::size_t n = 0;
    while (n < N && c[n] != '\0') ++n;
    while (n > 0 && c[n - 1] == ' ') --n;
    return {c, n};
  }
};

// The text up to its last non-blank character, stopping at a NUL.
inline std::string_view trim_right(std::string_view s) {
  std::size_t nul = s.find('\0');
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

}  // namespace tv
