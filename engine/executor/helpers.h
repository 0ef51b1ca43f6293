// Small routines shared by the interpreters, the chart builders and a few
// reports: texts in workspace byte blocks, number-format checks, the result
// kind of an operation, number-field clean-up, and name and list helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "executor/value_stack.h"
#include "state/tvktype.h"

namespace tv {

// Copies a byte block's text up to and including its first NUL into buffer;
// the length is the position of the NUL, or -1 when the text-width limit (800)
// passes before a NUL.
void TEXT_FROM_BLOCK(std::int32_t* ws, const TVKTYPE& env, std::int32_t block, char* buffer, std::int32_t& length);
// Characters before the first NUL of a byte block.
std::int32_t BLOCK_TEXT_LENGTH(std::int32_t* ws, const TVKTYPE& env, std::int32_t block);
// Position of the first blank scanning back from last to first; last + 1 when none.
std::int32_t LAST_BLANK_BEFORE(const char* text, std::int32_t first, std::int32_t last);
void COPY_CHARS(const char* source, std::int32_t n, char* target);

// A C-style format of one conversion: "%", flags from " #+-", at most two
// width digits, optionally "." and at most two precision digits, and one of
// e f g E G (or s when strings are allowed); F and S are lowered in place.
// Returns the conversion character, or -1 when the text is no such format.
struct NumberFormat {
  bool left = false, plus = false, space = false, alternate = false;
  int width = -1, precision = -1;
  char conversion = 0;
};
int CHECK_NUMBER_FORMAT(std::string& format, bool allow_string, NumberFormat* parsed = nullptr);
// Writes a number (or a text, for "s") by a checked format; the format text
// itself never reaches the C library.
std::string apply_number_format(const NumberFormat& f, double value);
std::string apply_text_format(const NumberFormat& f, std::string_view text);

// The kind of an operation's result from its operands' tags.
std::int32_t RESULT_KIND(const Slot* operands, int count, std::int32_t& pending);

// Blanks every exponent E+00 (the letter and the three characters after it).
void STRIP_E00(char* field, std::int32_t length);
// Moves the text left over its leading blanks and returns its length without
// trailing blanks (an all-blank text keeps the width).
std::int32_t LEFT_JUSTIFY(char* text, std::int32_t width);
void DOUBLE_TO_SINGLE(float* target, const double* values, std::int32_t i);

// Forward difference of generated row `row` by variable `variable` with the
// step 2^-12 against the row value stored for the row (its residual); the
// variable keeps its value; status 1 when the row cannot be evaluated.
void ROW_DERIVATIVE(std::int32_t* ws, TVKTYPE& env, std::int32_t row, std::int32_t variable, double& derivative,
                    std::int32_t& status);

// The name of row object r (a row over sets as its statement names it).
std::string row_object_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t r);

// Text comparison with wildcards, letters compared as upper case: "*" makes
// the rest equal, "%" matches one character; -1, 0 or 1.
int WILDCARD_COMPARE(std::string_view a, std::string_view b);

// Removes blanks, a final ")", and while more than 8 characters remain the
// "," and "(" from the left (dropped is then 1); cuts to 8 characters. The
// rest of the field is blank-filled; returns the new length.
std::int32_t COMPACT_NAME(char* text, std::int32_t length, std::int32_t& dropped);
// True when the text is exactly "NONE" in any case.
bool IS_NONE(std::string_view text);
// |x| + 1.
double ONE_PLUS_MAGNITUDE(double x, double& out);
// A free list of entry numbers kept as a head and links: take the head
// (0 or less when empty) and give an entry back.
void FREE_LIST_TAKE(std::int32_t& head, std::int32_t& out, std::int32_t* links);
void FREE_LIST_GIVE(std::int32_t& head, std::int32_t entry, std::int32_t* links);

}  // namespace tv
