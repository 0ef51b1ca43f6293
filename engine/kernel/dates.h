// Dates and standard time. Standard time counts seconds from the base date,
// 1 January of the BASEYR parameter; the date functions validate and
// normalise the calendar fields themselves. A second, self-contained calendar
// of day numbers from 1 March 1800 serves date arithmetic in hours.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// The failure value of standard time (-1e30 held in single precision).
inline constexpr double STM_FAILURE = -1.0000000150474662e30;

struct DayNumber {
  std::int32_t days;     // 0 for an invalid date or a year before 1800
  std::int32_t weekday;  // (days + 4) mod 7 + 1
};

DayNumber DAY_NUMBER(std::int32_t year, std::int32_t month, std::int32_t day);

// Calendar fields of a date and time; weekday 1 (Monday) .. 7.
struct DateFields {
  std::int32_t year = 1, month = 1, day = 1, hour = 1, minute = 1;
  double second = 1.0;
  std::int32_t weekday = 1;
};

// The date of a day number (the inverse of DAY_NUMBER for days >= 1).
DateFields DATE_OF_DAY_NUMBER(std::int32_t days);
// Hour number of a date and time (day number * 24 + hour) and its inverse.
double HOUR_NUMBER(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour);
DateFields DATE_OF_HOUR_NUMBER(double hours);

// Rounds the seconds to five decimals and carries overflowing seconds,
// minutes, hours, days past the month's end and month 13 upward.
void NORMALIZE_DATE_FIELDS(DateFields& f);

// Standard time of the fields; false (result STM_FAILURE) when a field is out
// of range: month 1-12, day 1-31, hour 0-23, minute 0-59, 0 <= second < 60.
bool YMDHMS_TO_STM(const TVKTYPE& env, std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                   std::int32_t minute, double second, double& result);
// Calendar fields of a standard time (every field 1 when it fails).
bool STM_TO_YMDHMS(const TVKTYPE& env, double stm, DateFields& fields);
// Standard time of the current date and time.
double STM_NOW(const TVKTYPE& env);

}  // namespace tv
