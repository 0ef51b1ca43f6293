// The character readers of staged texts (the compile buffer and command
// lines): line marks, comments and blanks are passed over.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Writes a line mark (NUL, the line number as 4 bytes least significant
// first, NUL) into the 6 bytes at mark.
void put_line_mark(char* mark, std::int32_t line);
// The line number of the mark whose NUL byte is at mark.
std::int32_t line_mark_number(const char* mark);

// The next significant character of a staged text, whose positions are
// 1..end (text[0] is position 1): blanks are passed over, a comment runs from
// the comment character (a blank one turns comments off) to the next ';',
// which is consumed with it, and a line mark sets the compile buffer's current
// line (when line_tracking is 0 or more). The cursor is left on the character
// returned; at the end of the text it is left on the end and a blank is
// returned.
char NEXT_CHAR(TVKTYPE& env, char comment, std::string_view text, int& cursor, int end, int line_tracking);

// The trace level at which NEXT_CHAR traces every reading.
inline constexpr std::int32_t TRACE_EVERY_READING = 6;
// NEXT_CHAR where the next byte is itself the character (taken at once, in
// the caller), NEXT_CHAR's own search otherwise.
inline char next_char(TVKTYPE& env, char comment, std::string_view text, int& cursor, int end, int line_tracking) {
  if (cursor >= 0 && cursor < end && static_cast<std::size_t>(cursor) < text.size() &&
      env.trace_level < TRACE_EVERY_READING) {
    const char b = text[static_cast<std::size_t>(cursor)];
    if (b != ' ' && b != '\0' && b != comment) {
      cursor += 1;
      return b;
    }
  }
  return NEXT_CHAR(env, comment, text, cursor, end, line_tracking);
}

}  // namespace tv
