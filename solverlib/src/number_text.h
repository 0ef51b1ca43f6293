// Numbers read from and written to model files.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace pelka {

// Reads the whole text as a number: a leading "+" is allowed; a value too
// large for a double reads as an infinity and one too small as the
// nearest double (a subnormal or 0). False for anything else, and for
// "nan".
inline bool parse_number(std::string_view s, double& v) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return false;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, v);
  if (r.ec == std::errc::result_out_of_range && r.ptr == end) {
    // Out of range: strtod tells an overflow (an infinity) from an underflow.
    char buf[512];
    if (s.size() >= sizeof buf) return false;
    std::memcpy(buf, s.data(), s.size());
    buf[s.size()] = '\0';
    v = std::strtod(buf, nullptr);
    return !std::isnan(v);
  }
  return r.ec == std::errc() && r.ptr == end && !std::isnan(v);
}

// The shortest text that reads back as exactly the same double.
inline std::string number_text(double v) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace pelka
