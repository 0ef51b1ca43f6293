/*
 * Converts between calendar fields and two running counts: day or hour numbers from March 1800,
 * and seconds from the start of the base year. Both calendars begin their years in March, which
 * puts the leap day last and keeps the month offsets fixed. The standard-time functions go through
 * days since 1970 and subtract or add the base date's own day count, so both directions must use
 * the same BASEYR. Times of day pass through NORMALIZE_DATE_FIELDS, which rounds the seconds and
 * carries any overflow upward.
 */
#include "kernel/dates.h"

#include <cmath>
#include <ctime>

#include "kernel/params.h"

namespace tv {
namespace {

bool is_leap(std::int64_t y) { return y % 4 == 0 && (y % 400 == 0 || y % 100 != 0); }

// Rounds toward minus infinity where C++ division rounds toward zero: -1 by 4 gives -1, not 0.
// Years before a calendar's origin depend on this.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days before the first of each month, counting from March (index 1), and one
// past the year's end.
constexpr std::int32_t MONTH_OFFSET[14] = {0, 0, 31, 61, 92, 122, 153, 184, 214, 245, 275, 306, 337, 365};
constexpr std::int32_t MONTH_DAYS[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double SECONDS_PER_DAY = 86400.0;
constexpr double FIVE_DECIMALS = 100000.0;

// The month indexes the table unchecked, so callers test for 1 to 12 first.
std::int32_t month_length(std::int64_t year, std::int32_t month) {
  return MONTH_DAYS[month] + (month == 2 && is_leap(year) ? 1 : 0);
}

// Leap days before March-based year y (counted from 1800).
std::int64_t days_before(std::int64_t y) {
  // The shift by 200 lines the 400-year rule up with 2000: y = 200 gives 73000 + 50 - 2 + 1 =
  // 73049, with 29 February 2000 counted.
  return 365 * y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y + 200, 400);
}

// The date arithmetic that stands for the solver library's: days of the
// proleptic Gregorian calendar from 1 January 1970, both directions.
std::int64_t days_from_civil(std::int64_t y, std::int32_t m, std::int32_t d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t yoe = y - era * 400;
  // Gives the day of the March-based year from 0; the month term yields 0 for March, 31 for April
  // and 61 for May.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t z, std::int64_t& y, std::int32_t& m, std::int32_t& d) {
  z += 719468;
  const std::int64_t era = floor_div(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. On the last day of an era, 146096, this gives
  // 145999 / 365 = 399; plain division would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<std::int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<std::int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

std::int64_t base_days(const TVKTYPE& env) { return days_from_civil(icell(env, prm::BASEYR), 1, 1); }

// Monday 0 .. Sunday 6, as the library counts; 1 January 1970 was a Thursday.
std::int32_t weekday_from_zero(std::int64_t days_since_1970) {
  // The second + 7 keeps days before 1970 in range: -4 gives -1, then 6, a Sunday.
  return static_cast<std::int32_t>(((days_since_1970 + 3) % 7 + 7) % 7);
}

}  // namespace

DayNumber DAY_NUMBER(std::int32_t year, std::int32_t month, std::int32_t day) {
  if (year < 1800 || month < 1 || month > 12 || day < 1 || day > 31) return {0, 0};
  // A refused date is told apart by weekday 0, since 28 February 1800 is valid and also has day
  // number 0.
  if (day > month_length(year, month)) return {0, 0};
  const std::int64_t y = month <= 2 ? year - 1801 : year - 1800;
  const std::int32_t index = month >= 3 ? month - 2 : month + 10;
  const std::int64_t days = day + days_before(y) + MONTH_OFFSET[index];
  const std::int64_t wd = ((days + 4) % 7 + 7) % 7 + 1;
  return {static_cast<std::int32_t>(days), static_cast<std::int32_t>(wd)};
}

DateFields DATE_OF_DAY_NUMBER(std::int32_t days) {
  DateFields f;
  // For days from 1 up this guess is never too low, as no year is shorter than 365 days, so the
  // loop only steps back. Day 365 starts at y = 1 with rest 0 and ends at y = 0 with rest 365, 28
  // February 1801.
  std::int64_t y = days / 365;
  std::int64_t rest = days - days_before(y);
  while (rest <= 0) {
    --y;
    rest = days - days_before(y);
  }
  int index = 1;
  while (index < 12 && MONTH_OFFSET[index + 1] < rest) ++index;
  f.day = static_cast<std::int32_t>(rest - MONTH_OFFSET[index]);
  f.month = index <= 10 ? index + 2 : index - 10;
  f.year = static_cast<std::int32_t>(1800 + y + (index > 10 ? 1 : 0));
  f.hour = 0;
  f.minute = 0;
  f.second = 0.0;
  f.weekday = static_cast<std::int32_t>(((days + 4) % 7 + 7) % 7 + 1);
  return f;
}

double HOUR_NUMBER(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour) {
  // A date that DAY_NUMBER refuses counts as day 0, so the result is then the bare hour.
  return static_cast<double>(DAY_NUMBER(year, month, day).days) * 24.0 + hour;
}

DateFields DATE_OF_HOUR_NUMBER(double hours) {
  const double whole_days = std::floor(hours / 24.0);
  DateFields f = DATE_OF_DAY_NUMBER(static_cast<std::int32_t>(whole_days));
  double rest = hours - whole_days * 24.0;
  f.hour = static_cast<std::int32_t>(std::floor(rest));
  rest = (rest - f.hour) * 60.0;
  f.minute = static_cast<std::int32_t>(std::floor(rest));
  f.second = (rest - f.minute) * 60.0;
  NORMALIZE_DATE_FIELDS(f);
  return f;
}

void NORMALIZE_DATE_FIELDS(DateFields& f) {
  // Rounding comes first because it can itself reach 60: 59.999996 becomes 60.0 and carries into
  // the minute. The carries then run from the smallest unit up, so one pass can take the last
  // instant of December into the next year.
  f.second = std::trunc(f.second * FIVE_DECIMALS + 0.5) / FIVE_DECIMALS;
  if (f.second >= 60.0) {
    f.second -= 60.0;
    ++f.minute;
  }
  if (f.minute >= 60) {
    f.minute = 0;
    ++f.hour;
  }
  if (f.hour >= 24) {
    f.hour = 0;
    ++f.day;
  }
  // An excess day becomes the first of the next month, however large the excess: 30 February turns
  // into 1 March.
  if (f.month >= 1 && f.month <= 12 && f.day > month_length(f.year, f.month)) {
    f.day = 1;
    ++f.month;
  }
  if (f.month >= 13) {
    f.month = 1;
    ++f.year;
  }
}

bool YMDHMS_TO_STM(const TVKTYPE& env, std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                   std::int32_t minute, double second, double& result) {
  result = STM_FAILURE;
  // Day 31 passes for every month, so 31 April is taken as 1 May, where DAY_NUMBER refuses it. The
  // negated test on the seconds also rejects NaN.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      !(second >= 0.0 && second < 60.0))
    return false;
  DateFields f;
  f.year = year;
  f.month = month;
  f.day = day;
  f.hour = hour;
  f.minute = minute;
  f.second = second;
  NORMALIZE_DATE_FIELDS(f);
  const std::int64_t days = days_from_civil(f.year, f.month, f.day) - base_days(env);
  result = static_cast<double>(days) * SECONDS_PER_DAY + f.hour * 3600.0 + f.minute * 60.0 + f.second;
  return true;
}

bool STM_TO_YMDHMS(const TVKTYPE& env, double stm, DateFields& f) {
  f = DateFields{};
  if (!std::isfinite(stm) || std::fabs(stm) > 1e17) return false;
  // Floor keeps the rest non-negative before the base date: -1 gives day -1 and 86399 seconds,
  // which is 23:59:59 on the previous day.
  const double whole_days = std::floor(stm / SECONDS_PER_DAY);
  double rest = stm - whole_days * SECONDS_PER_DAY;
  const std::int64_t days = static_cast<std::int64_t>(whole_days) + base_days(env);
  std::int64_t y;
  civil_from_days(days, y, f.month, f.day);
  f.year = static_cast<std::int32_t>(y);
  f.hour = static_cast<std::int32_t>(std::floor(rest / 3600.0));
  rest -= f.hour * 3600.0;
  f.minute = static_cast<std::int32_t>(std::floor(rest / 60.0));
  f.second = rest - f.minute * 60.0;
  f.weekday = weekday_from_zero(days) + 1;
  NORMALIZE_DATE_FIELDS(f);
  return true;
}

double STM_NOW(const TVKTYPE& env) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  const time_t t = ts.tv_sec;
  localtime_r(&t, &tm);
  double result;
  // The fields are local time. A leap second can make tm_sec 60, which YMDHMS_TO_STM would refuse,
  // so 59.99999 is passed instead, the largest value that five-decimal rounding leaves below 60.
  const double second = tm.tm_sec + static_cast<double>(ts.tv_nsec) * 1e-9;
  YMDHMS_TO_STM(env, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                second < 60.0 ? second : 59.99999, result);
  return result;
}

}  // namespace tv
