// The run clock, the time of day and today's day number; the open-file table.
#pragma once

#include <cstdint>

#include "kernel/tvktype.h"

namespace tv {

void FILETAB_INIT(TVKTYPE& env);
void RUNCLOCK_RESET(TVKTYPE& env);
// Time of day in hundredths of a second.
std::int32_t CLOCK_HSEC();
// CLOCK_HSEC * 0.01 in single precision.
double CLOCK_SECONDS();
// Today's day number counted from 1800.
std::int32_t TODAY_DAY_NUMBER();

}  // namespace tv
