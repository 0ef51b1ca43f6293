/*
 * Turns a calendar date into a running day count and a weekday from 1 to 7, with {0, 0} for a
 * rejected date.
 */
#include "executor/dates.h"

namespace tv {
namespace {

bool is_leap(std::int32_t y) { return y % 4 == 0 && (y % 400 == 0 || y % 100 != 0); }

// Rounds down where / truncates: January 1800 has y = -1, and -1 / 4 must give -1, not 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days before the first of each month, counting from March.
constexpr std::int32_t MONTH_OFFSET[13] = {0, 0, 31, 61, 92, 122, 153, 184, 214, 245, 275, 306, 337};
constexpr std::int32_t MONTH_DAYS[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

DayNumber DAY_NUMBER(std::int32_t year, std::int32_t month, std::int32_t day) {
  if (year < 1800 || month < 1 || month > 12 || day < 1 || day > 31) return {0, 0};
  const std::int32_t length = MONTH_DAYS[month] + (month == 2 && is_leap(year) ? 1 : 0);
  if (day > length) return {0, 0};
  // Years run from March, which puts the leap day last: 1 March 1800 has y = 0 and gives day 1,
  // weekday 6.
  const std::int64_t y = month <= 2 ? year - 1801 : year - 1800;
  const std::int32_t index = month >= 3 ? month - 2 : month + 10;
  const std::int64_t days = day + 365 * y + floor_div(y, 4) - floor_div(y, 100) +
                            floor_div(y + 200, 400) + MONTH_OFFSET[index];
  const std::int64_t wd = ((days + 4) % 7 + 7) % 7 + 1;
  return {static_cast<std::int32_t>(days), static_cast<std::int32_t>(wd)};
}

}  // namespace tv
