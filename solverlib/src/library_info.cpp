// Version texts, error-message texts and the base date of the date functions.
#include <cstdio>
#include <cstring>

#include "pelka.h"

namespace {

int g_base_year = 2000, g_base_month = 1, g_base_day = 1;

struct ErrorText {
  int code;
  const char* text;
};

constexpr ErrorText ERROR_TEXTS[] = {
    {PXERR_NO_ERROR, "No error."},
    {PXERR_INVALID_NULL, "A null or deleted handle was passed to the library."},
    {PXERR_NOT_SUPPORTED, "The requested operation is not supported for this model class."},
    {PXERR_INVALID_INPUT, "The input to the library is invalid."},
};

}  // namespace

extern "C" int PXgetVersionInfo(char* version, char* build) {
  if (version) std::snprintf(version, 800, "%s", "9.0.0");
  if (build) std::snprintf(build, 800, "%s", "Dec 31 2026");
  return PXERR_NO_ERROR;
}

extern "C" int PXgetErrorMessage(pxEnv, int code, char* text) {
  for (const ErrorText& e : ERROR_TEXTS) {
    if (e.code == code) {
      if (text) std::snprintf(text, 1000, "%s", e.text);
      return PXERR_NO_ERROR;
    }
  }
  return PXERR_INVALID_INPUT;
}

extern "C" int PXdateSetBaseDate(int year, int month, int day) {
  g_base_year = year;
  g_base_month = month;
  g_base_day = day;
  return PXERR_NO_ERROR;
}
