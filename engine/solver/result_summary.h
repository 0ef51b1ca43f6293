// The result summary printed after every solve, the fixed-width number field
// of every report (FMTNUM), the counts of what linearization added to the
// model, and the shared names of solver statuses and model classes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// The name of a solver status (0..14), right-aligned in 10 characters.
std::string_view STATUS_NAME(std::int32_t status);
// The name of a model class (0..12), right-aligned in 8 characters;
// class 0 is "   . . .".
std::string_view MODEL_CLASS_NAME(std::int32_t model_class);

// Writes value into out[0..width-1] as the report field: PRECIS significant
// digits, fixed notation for 0.1 <= |x| < 10^PRECIS (and zero) with four
// blanks after it, exponent notation otherwise, right-aligned; magnitudes at
// or below CUTOFF print as zero. With align set, a fixed-notation number
// ends 4 columns before the field's end. False (out untouched) when width is
// below PRECIS + 7 or above 32.
bool FMTNUM(const TVKTYPE& env, double value, char* out, int width, bool align);
// The number as the report field writes it, without blanks: `digits`
// significant digits in fixed notation (fixed set) or exponent notation.
std::string report_number_text(double value, int digits, bool* fixed);
// The field as a text; width blanks when FMTNUM refuses.
std::string fmtnum(const TVKTYPE& env, double value, int width, bool align);

// The constraints, variables and integer variables that generation added
// to the user's model (linearization components and other engine-made rows).
void USER_MODEL_COUNTS(const TVKTYPE& env, std::int32_t& constraints, std::int32_t& variables, std::int32_t& integers);

// Prints the summary of the last solve on the output unit (nothing at
// TERSEO 3; only the numbered messages at TERSEO 2).
void RESULTSUMMARY(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
