/*
 * Turns numbers and texts into characters, in fixed fields, strings or a bounded result buffer.
 * Formats that come from a user are first taken apart by check_format, which rebuilds the one
 * conversion from checked pieces; snprintf sees only that rebuilt pattern, and finish joins the
 * literal text around it. The double writers differ in how they pick the digit count, but both
 * make sure a finite number reads back unchanged where sixteen digits are not enough.
 */
#include "kernel/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tv {
namespace {

constexpr int MAX_FIELD_DIGITS = 3;               // widths and precisions below 1000 ...
constexpr int MAX_FIELD = FORMAT_RESULT_LEN - 1;  // ... and below 800

// One checked conversion of a user's format: the text before it, the
// conversion rebuilt from checked parts, and the text after it.
struct CheckedFormat {
  std::string before, after;
  std::string pattern;  // "%" flags width .precision conversion
  char conversion = 0;
};

// Literal text of a format up to its next conversion; "%%" becomes '%'.
// Returns the position of the '%' that opens a conversion, or npos.
std::size_t literal(std::string_view f, std::size_t from, std::string& out) {
  for (std::size_t k = from; k < f.size(); ++k) {
    if (f[k] != '%') {
      out.push_back(f[k]);
    } else if (k + 1 < f.size() && f[k + 1] == '%') {
      out.push_back('%');
      ++k;
    } else {
      return k;
    }
  }
  return std::string_view::npos;
}

// Having no digits is accepted, so width and precision are optional. The digit limit keeps value
// at 999 or less while it is built; the final test then refuses 800 to 999.
bool read_number(std::string_view f, std::size_t& k, std::string& pattern) {
  std::size_t n = 0;
  int value = 0;
  while (k < f.size() && f[k] >= '0' && f[k] <= '9') {
    if (++n > MAX_FIELD_DIGITS) return false;
    value = value * 10 + (f[k] - '0');
    pattern.push_back(f[k++]);
  }
  return value <= MAX_FIELD;
}

// "Cost: %8.2lf EUR" splits into "Cost: ", "%8.2f" and " EUR". A '*' for width or precision is
// refused, since it is neither a digit nor an accepted conversion and would make snprintf read an
// argument that is not passed.
bool check_format(std::string_view f, std::string_view conversions, CheckedFormat& out) {
  std::size_t k = literal(f, 0, out.before);
  if (k == std::string_view::npos) return false;
  out.pattern.assign(1, '%');
  ++k;
  while (k < f.size() && std::strchr("-+ #0", f[k]) != nullptr && f[k] != '\0') out.pattern.push_back(f[k++]);
  if (!read_number(f, k, out.pattern)) return false;
  if (k < f.size() && f[k] == '.') {
    out.pattern.push_back(f[k++]);
    if (!read_number(f, k, out.pattern)) return false;
  }
  // "%lf" and its kind mean the same as "%f".
  if (conversions != "s" && k < f.size() && f[k] == 'l') ++k;
  if (k >= f.size() || f[k] == '\0' || conversions.find(f[k]) == std::string_view::npos) return false;
  out.conversion = f[k];
  out.pattern.push_back(f[k++]);
  // A second conversion, or a lone '%', in the remaining text makes the whole format invalid.
  return literal(f, k, out.after) == std::string_view::npos;
}

void finish(char* result, const CheckedFormat& f, const char* converted) {
  std::string all = f.before + converted + f.after;
  // The joined text is cut to 799 characters to leave room for the NUL.
  const std::size_t n = std::min(all.size(), static_cast<std::size_t>(FORMAT_RESULT_LEN - 1));
  std::memcpy(result, all.data(), n);
  result[n] = '\0';
}

}  // namespace

int ABS_INT_TEXT(std::int32_t n, char* field, int length) {
  std::memset(field, ' ', static_cast<std::size_t>(std::max(0, length)));
  char digits[16];
  // Widened before the sign is dropped, because the magnitude of -2147483648 does not fit in 32
  // bits.
  const int len = std::snprintf(digits, sizeof digits, "%lld", std::llabs(static_cast<long long>(n)));
  // A field that is too short keeps the leading digits: 12345 in 3 characters shows 123.
  const int shown = std::min(len, length);
  std::memcpy(field, digits, static_cast<std::size_t>(std::max(0, shown)));
  return shown;
}

int ABS_TEXT24(double x, char* field, int length) {
  char text[DBL_TEXT_BYTES];
  const int len = DBL_TO_TEXT(std::fabs(x), text);
  std::memset(field, ' ', static_cast<std::size_t>(std::max(0, length)));
  const int shown = std::min(len, length);
  // Aligned at the right end, so a short field keeps the last characters: 12345 in 3 characters
  // shows 345, and 2.5 in 8 gets five blanks before it.
  std::memcpy(field + (length - shown), text + (len - shown), static_cast<std::size_t>(std::max(0, shown)));
  return shown;
}

int DBL_TO_TEXT(double x, char* buffer) {
  if (x == 0.0) x = 0.0;  // minus zero prints as zero
  // "%.16g" in the C locale whatever the host's; sixteen digits that do not
  // give the number back take a seventeenth.
  char* end = buffer + DBL_TEXT_BYTES - 1;
  // 0.1 reads back from sixteen digits and stays "0.1"; the sum 0.1 + 0.2 does not, and becomes
  // "0.30000000000000004". Infinities and NaN skip the check, as NaN never equals itself.
  char* last = std::to_chars(buffer, end, x, std::chars_format::general, 16).ptr;
  double back = 0.0;
  if (std::isfinite(x) && (std::from_chars(buffer, last, back).ec != std::errc{} || back != x))
    last = std::to_chars(buffer, end, x, std::chars_format::general, 17).ptr;
  *last = '\0';
  return static_cast<int>(last - buffer);
}

std::string DBL_TO_TEXT(double x) {
  char text[DBL_TEXT_BYTES];
  const int n = DBL_TO_TEXT(x, text);
  return std::string(text, static_cast<std::size_t>(n));
}

std::string EXACT_REAL_TEXT(double x) {
  // Equality ignores the sign of zero, so the assignment replaces -0.0 with plain zero.
  if (x == 0.0) x = 0.0;
  // Whole numbers below 1e15 read as their digits.
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) return std::to_string(static_cast<long long>(x));
  char text[40];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, x);
    // Seventeen digits always identify a double, so the last round needs no check; it also ends
    // the loop for NaN.
    if (digits == 17 || std::strtod(text, nullptr) == x) break;
  }
  return text;
}

bool DBL_FORMAT(char* result, std::string_view format, double x) {
  result[0] = '\0';
  CheckedFormat f;
  if (!check_format(format, "eEfFgGaA", f)) return false;
  if (x == 0.0) x = 0.0;
  char converted[FORMAT_RESULT_LEN];
  std::snprintf(converted, sizeof converted, f.pattern.c_str(), x);
  finish(result, f, converted);
  return true;
}

bool TEXT_FORMAT(char* result, std::string_view format, std::string_view text) {
  result[0] = '\0';
  CheckedFormat f;
  if (!check_format(format, "s", f)) return false;
  // The copy ends at the first NUL and supplies the terminator that "%s" needs and a string_view
  // may lack.
  const std::string arg(text.substr(0, text.find('\0')));
  char converted[FORMAT_RESULT_LEN];
  std::snprintf(converted, sizeof converted, f.pattern.c_str(), arg.c_str());
  finish(result, f, converted);
  return true;
}

void APPEND_INT(std::string& text, std::int32_t n) {
  text += ' ';
  text += std::to_string(n);
}

void VERSION_TEXT(std::string& text, int a, int b, int c, int d, std::string_view date) {
  char numbers[64];
  // Four numbers of up to 11 characters and the 6 fixed ones make 50 at most, within the buffer;
  // the date is appended separately because its length is not bounded.
  std::snprintf(numbers, sizeof numbers, " %d.%d.%d.%d (", a, b, c, d);
  text += numbers;
  text += date;
  text += ')';
}

std::string LARGE_NUMBERS_NOTE(std::int32_t count, double value) {
  char text[128];
  std::snprintf(text, sizeof text, "%d large number(s) were truncated to a value of: %.3g", count, value);
  return text;
}

}  // namespace tv
