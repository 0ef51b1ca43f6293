// Member ranges of primitive sets in model text (MON..FRI, JAN..DEC,
// JAN2015..MAR2016, A..F, WH1..WH20, 1..5): their size, and the member names
// written one after the other, each followed by a NUL.
#pragma once

#include <cstdint>

namespace tv {

// The bytes the member list of first..last needs, or -1 for an invalid
// range (also for one whose count or size does not fit 32 bits). Both texts
// are NUL-terminated and come back upper-cased.
std::int32_t RANGE_COUNT(char* first, char* last);
// Writes the member list of a range that RANGE_COUNT accepted into the
// buffer (at least that many bytes); returns the number of members.
std::int32_t RANGE_LIST(char* first, char* last, char* buffer);

// 0..6 for SUN..SAT, the text equal to the name; else -1.
int WEEKDAY_INDEX(const char* text);
// 0..11 for JAN..DEC, the first three characters equal to the name; else -1.
int MONTH_INDEX(const char* text);
// The year in decimal, padded on the left with '0' to four digits, NUL-terminated.
void YEAR_TEXT4(std::int32_t year, char* buffer);

}  // namespace tv
