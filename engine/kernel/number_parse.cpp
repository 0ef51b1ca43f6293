#include "kernel/number_parse.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "kernel/cmem.h"

namespace tv {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The number syntax over any character source: at(p) is the character at
// 1-based position p, for p = 1..end. The characters scanned are gathered in
// their plain decimal form (digits, the point, the exponent) and converted
// once, so that the value is the double nearest to the decimal text.
template <typename At>
int parse_double(const TVKTYPE& env, At at, int end, int& position, double& value, bool no_exponent) {
  value = 0.0;
  if (position < 0) return NUM_NONE;
  int status = NUM_NONE;
  int digits = 0;
  bool point = false, in_exponent = false;
  // The mantissa's digits and point, then 'e', a sign and at most six digits.
  char text[MANTISSA_DIGIT_LIMIT + 16];
  int length = 0;
  int leading = 0;  // the mantissa's leading zeros, before and after a point
  int whole = 0;    // its digits before the point, leading zeros left out
  long exponent = 0;
  int exp_sign = 1;
  int last = position;  // last character of the number
  int p = position + 1;
  for (; p <= end; ++p) {
    const char c = at(p);
    if (c == ' ') {
      if (digits == 0 && !in_exponent) continue;
      break;
    }
    if (is_digit(c)) {
      if (in_exponent) {
        if (exponent < 100000) exponent = exponent * 10 + (c - '0');
      } else {
        if (++digits > MANTISSA_DIGIT_LIMIT) return NUM_NONE;
        if (c == '0' && leading == digits - 1) ++leading;
        else if (!point) ++whole;
        text[length++] = c;
      }
      status = NUM_OK;
      last = p;
      continue;
    }
    if (c == '.' && !in_exponent) {
      if (point) break;                                  // a second point ends the number before it
      if (p < end && at(p + 1) == '.') return NUM_NONE;  // the range operator
      point = true;
      text[length++] = '.';
      status = NUM_OK;
      last = p;
      continue;
    }
    const char u = upper(c);
    if (u == 'E' && !no_exponent && !in_exponent) {
      if (digits == 0) return NUM_NONE;
      const char n1 = p < end ? at(p + 1) : ' ';
      const char n2 = p + 1 < end ? at(p + 2) : ' ';
      if (is_digit(n1)) {
        in_exponent = true;
        continue;
      }
      if ((n1 == '+' || n1 == '-') && is_digit(n2)) {
        in_exponent = true;
        exp_sign = n1 == '-' ? -1 : 1;
        ++p;
        continue;
      }
    }
    break;
  }
  if (status != NUM_OK) return NUM_NONE;
  double v = 0.0;
  if (digits > 0) {
    char* e = text + length;
    *e++ = 'e';
    e = std::to_chars(e, text + sizeof text, exp_sign * exponent).ptr;
    const std::from_chars_result r = std::from_chars(text, e, v);
    // Out of range: too large when the first significant digit stands above
    // the units, too small (zero) otherwise.
    if (r.ec == std::errc::result_out_of_range)
      v = whole + exp_sign * exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  position = last;
  if (v > env.constants.infinity) {
    value = env.constants.infinity;
    return NUM_TOO_LARGE;
  }
  value = v;
  return NUM_OK;
}

}  // namespace

int PARSE_DOUBLE(const TVKTYPE& env, std::string_view text, int& position, double& value, bool no_exponent) {
  auto at = [&](int p) { return text[static_cast<std::size_t>(p - 1)]; };
  return parse_double(env, at, static_cast<int>(text.size()), position, value, no_exponent);
}

int PARSE_DOUBLE_WS(const TVKTYPE& env, std::string_view text, const void* bytes, int& position, int end,
                    int no_exponent, bool from_bytes, double& value) {
  if (!from_bytes) {
    end = std::min(end, static_cast<int>(text.size()));
    auto at = [&](int p) { return text[static_cast<std::size_t>(p - 1)]; };
    return parse_double(env, at, end, position, value, env.host.model_syntax > 0);
  }
  auto at = [&](int p) {
    char c;
    GET1(bytes, p, c);
    return c;
  };
  return parse_double(env, at, end, position, value, no_exponent > 0);
}

int PARSE_DOUBLE(const TVKTYPE& env, std::string_view text, int& position, double& value) {
  return PARSE_DOUBLE(env, text, position, value, env.host.model_syntax > 0);
}

int PARSE_INT(std::string_view text, int& position, std::int32_t& value) {
  value = 0;
  if (position < 0) return NUM_NONE;
  const int end = static_cast<int>(text.size());
  int status = NUM_NONE;
  int last = position;
  for (int p = position + 1; p <= end; ++p) {
    const char c = text[static_cast<std::size_t>(p - 1)];
    if (c == ' ' && status == NUM_NONE) continue;
    if (!is_digit(c)) break;
    const std::int32_t d = c - '0';
    if (value > (PARSE_INT_LIMIT - d) / 10) break;
    value = value * 10 + d;
    status = NUM_OK;
    last = p;
  }
  if (status == NUM_OK) position = last;
  return status;
}

}  // namespace tv
