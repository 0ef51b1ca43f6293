/*
 * Decides what kind of range two texts span and writes out its members as consecutive
 * NUL-terminated names. The sizing call and the listing call both upper-case the caller's texts in
 * place and run the same classification, which yields a member count and a byte total. The first
 * returns the bytes, so the caller can provide the buffer, and the second walks the count. Nothing
 * is kept between the two calls, so the listing call must get the same texts again.
 */
#include "model/set_ranges.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace tv {
namespace {

constexpr const char* WEEKDAYS[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
constexpr const char* MONTHS[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::int64_t INT_LIMIT = std::numeric_limits<std::int32_t>::max();

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Changes the caller's text itself, since the name tables hold capitals only and the comparisons
// are exact.
void upper_in_place(char* t) {
  for (; *t; ++t)
    if (*t >= 'a' && *t <= 'z') *t = static_cast<char>(*t - 32);
}

enum class Kind { Invalid, Weekdays, Months, Letters, MonthYears, Numbered, Single };

// An Invalid range keeps count 0. The byte total includes one NUL for each member.
struct Range {
  Kind kind = Kind::Invalid;
  std::int64_t count = 0;
  std::int64_t bytes = 0;
  int from = 0, to = 0;              // weekday or month positions, letters
  std::int64_t first = 0, last = 0;  // months counted from year 0, or the numbers
  std::size_t prefix = 0;            // length of the common prefix of numbered members
};

// A month-year text: a month name and four digits. Months counted from year 0.
bool month_year(const char* t, std::int64_t& months) {
  if (std::strlen(t) != 7) return false;
  const int m = MONTH_INDEX(t);
  if (m < 0) return false;
  for (int k = 3; k < 7; ++k)
    if (!is_digit(t[k])) return false;
  // JAN2015 becomes 2015 x 12 + 0 = 24180 and MAR2016 becomes 24194, so month ranges cross a year
  // end by plain subtraction.
  months = std::atoi(t + 3) * 12LL + m;
  return true;
}

// The text before the trailing run of digits, and the number of that run;
// false when the text does not end in a digit or the number is too large.
bool numbered(const char* t, std::size_t& prefix, std::int64_t& number) {
  const std::size_t n = std::strlen(t);
  if (n == 0 || !is_digit(t[n - 1])) return false;
  // The prefix shrinks back over the trailing digits: WH12 gives prefix 2 and number 12, while a
  // text of digits alone gives prefix 0.
  prefix = n;
  while (prefix > 0 && is_digit(t[prefix - 1])) --prefix;
  number = 0;
  for (std::size_t k = prefix; k < n; ++k) {
    number = number * 10 + (t[k] - '0');
    // Tested after each digit, so the 64-bit number cannot overflow however long the run of digits
    // is.
    if (number > INT_LIMIT) return false;
  }
  return true;
}

// The first kind that fits wins, so the order of the tests matters.
Range classify(const char* a, const char* b) {
  Range r;
  const std::size_t la = std::strlen(a), lb = std::strlen(b);
  // Weekdays and months wrap around their cycle.
  auto cyclic = [&](Kind kind, int (*index)(const char*), int period) {
    // The length test keeps JAN2015 out of the plain months, because MONTH_INDEX looks at the
    // first three characters only.
    if (la != 3 || lb != 3 || index(a) < 0 || index(b) < 0) return false;
    r.kind = kind;
    r.from = index(a);
    r.to = index(b);
    // Adding the period keeps the remainder non-negative: FRI..MON is (1 - 5 + 7) % 7 + 1 = 4
    // members. Equal ends give 1, not a full cycle.
    r.count = (r.to - r.from + period) % period + 1;
    r.bytes = 4 * r.count;
    return true;
  };
  if (cyclic(Kind::Weekdays, WEEKDAY_INDEX, 7) || cyclic(Kind::Months, MONTH_INDEX, 12)) return r;
  // Letters do not wrap and must ascend, so C..A is not taken here.
  if (la == 1 && lb == 1 && a[0] >= 'A' && a[0] <= 'Z' && b[0] >= 'A' && b[0] <= 'Z' && b[0] >= a[0]) {
    r.kind = Kind::Letters;
    r.from = a[0];
    r.to = b[0];
    r.count = r.to - r.from + 1;
    r.bytes = 2 * r.count;
    return r;
  }
  if (month_year(a, r.first) && month_year(b, r.last) && r.last >= r.first) {
    r.kind = Kind::MonthYears;
    r.count = r.last - r.first + 1;
    r.bytes = 8 * r.count;
    return r;
  }
  std::size_t pa = 0, pb = 0;
  if (numbered(a, pa, r.first) && numbered(b, pb, r.last) && pa == pb && std::strncmp(a, b, pa) == 0) {
    r.kind = Kind::Numbered;
    r.prefix = pa;
    r.count = (r.last > r.first ? r.last - r.first : r.first - r.last) + 1;
    // Uses the text of the end with the larger number for each member, which is an upper bound:
    // WH9..WH11 counts 3 x 5 = 15 bytes and writes 14.
    r.bytes = r.count * (static_cast<std::int64_t>(r.last > r.first ? lb : la) + 1);
    return r;
  }
  // Equal texts that no earlier kind took, such as PLANT..PLANT, form a set of one member.
  if (std::strcmp(a, b) == 0) {
    r.kind = Kind::Single;
    r.count = 1;
    r.bytes = static_cast<std::int64_t>(la) + 1;
    return r;
  }
  // The fields first and last may hold leftovers of failed tests here, but the kind is still
  // Invalid and the count 0.
  return r;
}

// Copies the name with its NUL and returns the place for the next one.
char* put(char* out, const std::string& name) {
  std::memcpy(out, name.c_str(), name.size() + 1);
  return out + name.size() + 1;
}

}  // namespace

int WEEKDAY_INDEX(const char* text) {
  for (int k = 0; k < 7; ++k)
    if (std::strcmp(text, WEEKDAYS[k]) == 0) return k;
  return -1;
}

int MONTH_INDEX(const char* text) {
  for (int k = 0; k < 12; ++k)
    if (std::strncmp(text, MONTHS[k], 3) == 0) return k;
  return -1;
}

// The buffer must hold 16 bytes, the limit given to snprintf.
void YEAR_TEXT4(std::int32_t year, char* buffer) { std::snprintf(buffer, 16, "%04d", year); }

std::int32_t RANGE_COUNT(char* first, char* last) {
  upper_in_place(first);
  upper_in_place(last);
  const Range r = classify(first, last);
  // The sums are made in 64 bits, so a range such as 0..2147483647, with one member more than the
  // limit, is caught before the cast.
  if (r.kind == Kind::Invalid || r.count > INT_LIMIT || r.bytes > INT_LIMIT) return -1;
  return static_cast<std::int32_t>(r.bytes);
}

std::int32_t RANGE_LIST(char* first, char* last, char* buffer) {
  upper_in_place(first);
  upper_in_place(last);
  const Range r = classify(first, last);
  char* out = buffer;
  for (std::int64_t k = 0; k < r.count; ++k) {
    switch (r.kind) {
      case Kind::Weekdays: out = put(out, WEEKDAYS[(r.from + k) % 7]); break;
      case Kind::Months: out = put(out, MONTHS[(r.from + k) % 12]); break;
      case Kind::Letters: out = put(out, std::string(1, static_cast<char>(r.from + k))); break;
      case Kind::MonthYears: {
        const std::int64_t m = r.first + k;
        char year[16];
        YEAR_TEXT4(static_cast<std::int32_t>(m / 12), year);
        out = put(out, std::string(MONTHS[m % 12]) + year);
        break;
      }
      case Kind::Numbered: {
        // Numbered ranges may run downwards: WH3..WH1 lists WH3, WH2, WH1.
        const std::int64_t v = r.last >= r.first ? r.first + k : r.first - k;
        out = put(out, std::string(first, r.prefix) + std::to_string(v));
        break;
      }
      case Kind::Single: out = put(out, first); break;
      case Kind::Invalid: return 0;
    }
  }
  return static_cast<std::int32_t>(r.count);
}

}  // namespace tv
