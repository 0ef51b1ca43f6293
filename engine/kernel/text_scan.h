// Scanning identifiers out of blank-padded texts, finding a name in a table
// of fixed-width cells, and walking a text stored in a workspace block line
// by line. Positions are 1-based and name the last character consumed; a scan
// that reads nothing leaves the position where it was.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/fixed_text.h"
#include "state/tvktype.h"

namespace tv {

// Reads one identifier of the text (positions 1..end): the first significant
// character through NEXT_CHAR (blanks, comments and line marks passed over;
// line_tracking as there), then name characters (A-Z after upper-casing,
// 0-9, '_') straight from the text, at most 64. The first character must be
// a letter or '_' (or a digit while NAME_SCAN_MODE is 1). The name comes back
// upper-cased and blank padded; the result is its length, 0 when none.
int SCAN_NAME(TVKTYPE& env, std::string_view text, int& position, int end, int line_tracking,
              FixedText<NAME_WIDTH>& name);

// The position (1-based) of the last of `count` cells of `width` characters
// that holds the name (blank padded to the width), or count + 1 when none
// does; 1 when count is 0 or less.
int FIND_NAME(std::string_view name, const char* table, int count, int width);

// The next character after the position, line feeds passed over; the
// position is left on it. NUL past the end.
char NEXT_CHAR_NO_LF(std::string_view text, int end, int& position);

// A text kept in a workspace byte block as lines: line_ends[j - 1] is the
// position after line j (lines 1..last_line). Each call returns the next
// byte, a carriage return at each line end (line advances) and NUL after the
// last line; position counts the bytes consumed.
char STORED_TEXT_CHAR(std::int32_t* ws, const TVKTYPE& env, std::int32_t text_id, const std::int32_t* line_ends,
                      std::int32_t last_line, std::int32_t& line, std::int32_t& position);

// True when the text (positions 1..end, line feeds ignored) equals the
// stored text (a carriage return at each line end); a single final line end
// on only one side does not make them differ.
bool COMPARE_STORED_TEXT(std::int32_t* ws, const TVKTYPE& env, std::string_view text, int end, std::int32_t text_id,
                         const std::int32_t* line_ends, std::int32_t last_line);

// Makes the first `length` characters of the text (capacity characters in
// all) a legal name in place: leading blanks dropped (the text moves left,
// blanks fill its end), cut to 64 characters, "_" put in front of a leading
// digit when digit_prefix holds (a 64-character name loses its last
// character first), upper case, and every character other than A-Z, 0-9 and
// "_" made "_". `length` becomes the name's new length; `unchanged` stays
// true unless the name was cut, prefixed or had a character changed. An
// all-blank text is left as it is.
void LEGALIZE_NAME(char* text, int capacity, int& length, bool digit_prefix, bool& unchanged);

}  // namespace tv
