// Numbers read from and written to model files.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace pelka {

// Of a decimal number's text whose value lies outside the range of a
// double: true when it is too large, false when too small. Its decimal
// order (the digits before the point, or minus the zeros after it, plus the
// exponent) tells: such a value is above 1e308 or below 1e-323.
inline bool beyond_the_largest(std::string_view s) {
  std::size_t k = s.empty() || s[0] != '-' ? 0 : 1;
  std::int64_t order = 0;
  bool significant = false;
  for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) {
    significant = significant || s[k] != '0';
    if (significant) ++order;
  }
  if (k < s.size() && s[k] == '.')
    for (++k; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) {
      if (significant) continue;
      if (s[k] == '0') --order;
      else significant = true;
    }
  if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
    ++k;
    const bool negative = k < s.size() && s[k] == '-';
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    std::int64_t e = 0;
    const auto r = std::from_chars(s.data() + k, s.data() + s.size(), e);
    if (r.ec == std::errc::result_out_of_range) e = std::numeric_limits<std::int32_t>::max();
    order += negative ? -std::min<std::int64_t>(e, std::numeric_limits<std::int32_t>::max())
                      : std::min<std::int64_t>(e, std::numeric_limits<std::int32_t>::max());
  }
  return order > 0;
}

// Reads the whole text as a number, correctly rounded and whatever the C
// locale: a leading "+" is allowed; a value too large for a double reads as
// an infinity and one too small as the nearest double (a subnormal or 0).
// False for anything else, and for "nan".
inline bool parse_number(std::string_view s, double& v) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return false;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, v);
  if (r.ec == std::errc::result_out_of_range && r.ptr == end) {
    // Subnormals read as they are; what is left rounds to 0 or beyond the
    // largest double.
    const double magnitude = beyond_the_largest(s) ? HUGE_VAL : 0.0;
    v = s[0] == '-' ? -magnitude : magnitude;
    return true;
  }
  return r.ec == std::errc() && r.ptr == end && !std::isnan(v);
}

// Reads the whole text as a whole number of type T (a leading "+" allowed).
template <class T>
bool parse_integer(std::string_view s, T& v) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The shortest text that reads back as exactly the same double (with a
// point, whatever the C locale).
inline std::string number_text(double v) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace pelka
