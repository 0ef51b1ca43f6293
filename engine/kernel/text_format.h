// Numbers and texts formatted into the texts that messages, reports,
// generated model text and the banner show. A double is written as "%.16g"
// would write it in the C locale, with a seventeenth digit when sixteen do not
// give the number back, and minus zero as 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

inline constexpr int ABS_INT_FIELD = 10;
inline constexpr int ABS_TEXT_FIELD = 24;
inline constexpr int DBL_TEXT_BYTES = 24;
inline constexpr int FORMAT_RESULT_LEN = 800;

// The digits of |n| left-justified in the field (length characters, 10 as a
// rule), blanks after; returns the digit count.
int ABS_INT_TEXT(std::int32_t n, char* field, int length);
// "%.16g" of |x| right-justified in the field (24 characters as a rule),
// blanks before; returns the text's length.
int ABS_TEXT24(double x, char* field, int length);
// "%.16g" of x into a buffer of at least 24 bytes, NUL-terminated; minus zero
// is written as "0". Returns the length.
int DBL_TO_TEXT(double x, char* buffer);
std::string DBL_TO_TEXT(double x);
// The shortest of "%.15g", "%.16g" and "%.17g" that reads back as x (minus
// zero written as "0"): the numbers of generated model text.
std::string EXACT_REAL_TEXT(double x);

// A user's C format applied to a number (minus zero as zero) or a text, into
// a result buffer of 800 bytes, NUL-terminated. The format must hold exactly
// one conversion (e, E, f, F, g, G, a or A for a number, s for a text) with
// only the flags - + blank # 0, a width and a precision below 800; "%%"
// stands for '%'. Any other format is refused: false, and the result is
// empty. The format is never handed to the C library as it stands.
bool DBL_FORMAT(char* result, std::string_view format, double x);
bool TEXT_FORMAT(char* result, std::string_view format, std::string_view text);

// text := text, a blank and n in decimal.
void APPEND_INT(std::string& text, std::int32_t n);
// The release: four version numbers and the release date shown in the banner.
inline constexpr int VERSION_MAJOR = 15, VERSION_MINOR = 0, VERSION_RELEASE = 1, VERSION_BUILD = 0;
// text := "text a.b.c.d (date)".
void VERSION_TEXT(std::string& text, int a, int b, int c, int d, std::string_view date);
// The note on numbers of the model that were cut to the infinity value.
std::string LARGE_NUMBERS_NOTE(std::int32_t count, double value);

}  // namespace tv
