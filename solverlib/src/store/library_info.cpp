// Version texts, error-message texts and the date functions.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "pelka.h"
#include "store/guard.h"

using namespace pelka;

namespace {

// Answers version and error-text queries from constants and does the calendar arithmetic. Date
// functions turn calendar fields into seconds since 1970-01-01, with no time zone or leap seconds,
// compute there and split the result back into fields. days_from_civil and civil_from_days are
// inverses, so a change to one needs the matching change in the other. Dates given by a caller
// pass valid_date before they are converted. The functions in pelka::api do the work and the
// exports forward to them, except the leap-year test, which sits in its export.
struct ErrorText {
  int code;
  const char* text;
};

// Searched from the top by PXgetErrorMessage, so the order is free as long as no code appears
// twice. A status without an entry here has no text, and asking for it answers
// PXERR_INVALID_INPUT.
constexpr ErrorText ERROR_TEXTS[] = {
    {PXERR_NO_ERROR, "No error."},
    {PXERR_OUT_OF_MEMORY, "Out of dynamic system memory."},
    {PXERR_UNABLE_TO_OPEN_FILE, "Unable to open the file."},
    {PXERR_BAD_FILE, "The file could not be read: see the line reported."},
    {PXERR_INVALID_INDEX, "A row, variable or set index is out of range."},
    {PXERR_INVALID_PARAMETER, "Unknown parameter number, or a value of the wrong type."},
    {PXERR_INVALID_HANDLE, "A null or deleted handle was passed to the library."},
    {PXERR_INVALID_NULL, "A required argument is null."},
    {PXERR_NO_MODEL_LOADED, "No model is loaded."},
    {PXERR_NOT_SUPPORTED, "The requested operation is not supported for this model class yet."},
    {PXERR_INVALID_INPUT, "The input to the library is invalid."},
    {PXERR_NO_SOLUTION, "No solution of the requested kind is available."},
    {PXERR_INVALID_INSTRUCTION, "The instruction code of a row does not evaluate."},
    {PXERR_ITERATION_LIMIT, "The iteration limit was reached."},
    {PXERR_TIME_LIMIT, "The time limit was reached."},
    {PXERR_NOT_CONVEX, "The quadratic model is not convex."},
    {PXERR_NUMERIC_ERROR, "An undefined arithmetic operation occurred in a row."},
    {PXERR_USER_INTERRUPT, "The solver was interrupted."},
    {PXERR_FORMAT_NOT_SUPPORTED, "The file format is not supported."},
    {PXERR_DUPLICATE_VARIABLES, "A variable is listed more than once."},
    {PXERR_UNSUPPORTED_FUNCTION, "A function of the model is not supported by the solver."},
    {PXERR_BOUNDS_OUT_OF_RANGE, "A lower bound lies above its upper bound."},
    {PXERR_NONLINEAR_ROW, "A nonlinear row was passed to the linear program loader."},
    {PXERR_INTERNAL_ERROR, "An internal error occurred in the solver library."},
    {PXERR_NAMES_NOT_WRITABLE, "A name of the model cannot be written in this file format."},
    {PXERR_ANSWER_CHECK_FAILED,
     "No solver's answer passed the check against the model (rows, bounds, duals): it is not reported as optimal."},
    {PXERR_COEFFICIENT_RANGE,
     "A coefficient of the model is 1e25 or more in size, beyond the solvers' range: rescale the row or variable."},
    {PXERR_SOLVER_NOT_LOADED,
     "The solver this model needs could not be loaded: its module is missing from the library's folder or cannot be "
     "opened."},
    {PXERR_STOC_NO_DATA, "The model has no stochastic data."},
    {PXERR_STOC_SAMPLE_SIZE, "A sample size is too small for the random variables of its stage."},
    {PXERR_STOC_BAD_STAGE, "A stage is out of range, or a row refers to a later stage than its own."},
    {PXERR_STOC_BAD_PROBABILITY, "Probabilities are negative or do not sum to 1."},
    {PXERR_STOC_BAD_DISTRIBUTION, "Unknown distribution, or parameters outside its domain."},
    {PXERR_STOC_BAD_CORRELATION, "The correlation matrix is invalid or not positive semidefinite."},
    {PXERR_STOC_NO_RECOURSE, "A stage has no decision variables."},
    {PXERR_STOC_NO_DISTRIBUTION, "A random variable has no distribution, or more than one."},
    {PXERR_STOC_TOO_MANY_SCENARIOS, "The stochastic model has too many scenarios."},
};

// Set by every engine that starts, also on several threads at once.
std::atomic<int> g_base_year{2000}, g_base_month{1}, g_base_day{1};

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
long long days_from_civil(long long y, long long m, long long d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // is the last day of its year. 1970-01-01 is thus handled as day 306 of year 1969.
  y -= m <= 2;
  // Integer division truncates toward zero; the 399 makes it round down for negative years, which
  // keeps yoe in 0 to 399. Year -1 gives era -1 and yoe 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 gives the days before each month: 0, 31, 61, 92
  // and so on.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // For 2000-03-01, era is 5 and doe 0, so the result is 730485 - 719468 = 11017.
  return era * 146097 + doe - 719468;
}

// Undoes days_from_civil step by step, again with years that start in March. Day -1 becomes
// 719467, era 4, doe 135079, yoe 369, doy 305 and mp 9, which is 1969-12-31.
void civil_from_days(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era: doe 146096 gives 145999 / 365 = 399, where leaving it out would give 400, a year too
  // many.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the calendar year that the March-based count had moved them
  // out of.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Hour, minute and second are simply added, without a range check, so hour 24 means midnight of
// the next day.
double seconds_of(int y, int mo, int d, int h, int mi, double s) {
  return static_cast<double>(days_from_civil(y, mo, d)) * 86400.0 + h * 3600.0 + mi * 60.0 + s;
}

void fields_of(double t, int* y, int* mo, int* d, int* h, int* mi, double* s, int* wday) {
  // Rounding down rather than toward zero keeps the time of day non-negative before 1970: t = -1
  // gives day -1 and rest 86399, which is 23:59:59 on 1969-12-31.
  const double days = std::floor(t / 86400.0);
  double rest = t - days * 86400.0;
  int yy, mm, dd;
  civil_from_days(static_cast<long long>(days), yy, mm, dd);
  const int hh = static_cast<int>(rest / 3600.0);
  rest -= hh * 3600.0;
  const int mn = static_cast<int>(rest / 60.0);
  rest -= mn * 60.0;
  // Each output is optional; a null pointer skips that field.
  if (y) *y = yy;
  if (mo) *mo = mm;
  if (d) *d = dd;
  if (h) *h = hh;
  if (mi) *mi = mn;
  if (s) *s = rest;
  // 1970-01-01 was a Thursday (4, counting Sunday as 0).
  if (wday) *wday = static_cast<int>(((static_cast<long long>(days) % 7) + 11) % 7);
}

bool valid_date(int y, int m, int d) {
  // Must come before the table lookup, since month - 1 is the index. The year has no limits here.
  if (m < 1 || m > 12 || d < 1) return false;
  static constexpr int LENGTH[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // February gets its 29th day only in a leap year, so 2000-02-29 passes and 1900-02-29 does not.
  const int len = LENGTH[m - 1] + (m == 2 && PXdateIsLeapYear(y) ? 1 : 0);
  return d <= len;
}

}  // namespace

namespace pelka::api {

int PXgetVersionInfo(char* version, char* build) {
  if (version) std::snprintf(version, 800, "%s", "9.0.0");
  if (build) std::snprintf(build, 800, "%s", "Dec 31 2026");
  return PXERR_NO_ERROR;
}

// The code is looked up even when text is null, so a caller can test whether a code is known. An
// unknown code leaves text untouched.
int PXgetErrorMessage(int code, char* text) {
  for (const ErrorText& e : ERROR_TEXTS) {
    if (e.code == code) {
      if (text) std::snprintf(text, 1000, "%s", e.text);
      return PXERR_NO_ERROR;
    }
  }
  return PXERR_INVALID_INPUT;
}

int PXdateSetBaseDate(int year, int month, int day) {
  // A rejected date leaves the previous base date in place.
  if (!valid_date(year, month, day)) return PXERR_INVALID_INPUT;
  g_base_year = year;
  g_base_month = month;
  g_base_day = day;
  return PXERR_NO_ERROR;
}

// The result is signed, second moment minus first: from 2024-02-28 to 2024-03-01, both at
// midnight, it is 172800, and with the two swapped -172800. On an error *seconds is not written.
int PXdateDiffSecs(int y1, int mo1, int d1, int h1, int mi1, double s1, int y2, int mo2, int d2, int h2, int mi2,
                   double s2, double* seconds) {
  if (seconds == nullptr) return PXERR_INVALID_NULL;
  if (!valid_date(y1, mo1, d1) || !valid_date(y2, mo2, d2)) return PXERR_INVALID_INPUT;
  *seconds = seconds_of(y2, mo2, d2, h2, mi2, s2) - seconds_of(y1, mo1, d1, h1, mi1, s1);
  return PXERR_NO_ERROR;
}

int PXdateYmdhms(double seconds, int y, int mo, int d, int h, int mi, double s, int* out_y, int* out_mo, int* out_d,
                 int* out_h, int* out_mi, double* out_s, int* weekday) {
  // An infinite or NaN offset has no calendar date and could not be converted to a whole number of
  // days.
  if (!valid_date(y, mo, d) || !std::isfinite(seconds)) return PXERR_INVALID_INPUT;
  // Adding in seconds lets carries run through every field: 2024-02-28 23:30 plus 3600 seconds
  // gives 2024-02-29 00:30.
  fields_of(seconds_of(y, mo, d, h, mi, s) + seconds, out_y, out_mo, out_d, out_h, out_mi, out_s, weekday);
  return PXERR_NO_ERROR;
}

int PXdateToday(int* y, int* mo, int* d, int* h, int* mi, double* s, int* weekday) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own struct, so threads do not share a result buffer.
  if (localtime_r(&now, &local) == nullptr) return PXERR_INVALID_INPUT;
  // tm counts years from 1900 and months from 0. The round trip through seconds reuses the weekday
  // calculation and the null handling of fields_of.
  fields_of(seconds_of(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec),
            y, mo, d, h, mi, s, weekday);
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXgetVersionInfo(char* version, char* build) {
  // The api:: prefix is essential: without it the name would find this export itself and the call
  // would never end.
  return guarded([&] { return api::PXgetVersionInfo(version, build); });
}
// The environment argument is ignored, so texts can be fetched even with a null handle.
extern "C" int PXgetErrorMessage(pxEnv, int code, char* text) {
  return guarded([&] { return api::PXgetErrorMessage(code, text); });
}
extern "C" int PXdateIsLeapYear(int year) {
  return guarded([&] { return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 1 : 0; });
}
extern "C" int PXdateSetBaseDate(int year, int month, int day) {
  return guarded([&] { return api::PXdateSetBaseDate(year, month, day); });
}
extern "C" int PXdateDiffSecs(int y1, int mo1, int d1, int h1, int mi1, double s1, int y2, int mo2, int d2, int h2,
                              int mi2, double s2, double* seconds) {
  return guarded([&] { return api::PXdateDiffSecs(y1, mo1, d1, h1, mi1, s1, y2, mo2, d2, h2, mi2, s2, seconds); });
}
extern "C" int PXdateYmdhms(double seconds, int y, int mo, int d, int h, int mi, double s, int* out_y, int* out_mo,
                            int* out_d, int* out_h, int* out_mi, double* out_s, int* weekday) {
  return guarded([&] {
    return api::PXdateYmdhms(seconds, y, mo, d, h, mi, s, out_y, out_mo, out_d, out_h, out_mi, out_s, weekday);
  });
}
extern "C" int PXdateToday(int* y, int* mo, int* d, int* h, int* mi, double* s, int* weekday) {
  return guarded([&] { return api::PXdateToday(y, mo, d, h, mi, s, weekday); });
}
