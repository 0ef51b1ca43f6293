// Calendar day numbers counted from 1800.
#pragma once

#include <cstdint>

namespace tv {

struct DayNumber {
  std::int32_t days;     // 0 for an invalid date or a year before 1800
  std::int32_t weekday;  // (days + 4) mod 7 + 1
};

DayNumber DAY_NUMBER(std::int32_t year, std::int32_t month, std::int32_t day);

}  // namespace tv
