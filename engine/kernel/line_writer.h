// The one road of every line of engine output: to the host console (with
// paging) or to a file, by the unit it is given.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Writes one line: cut at LINLEN, trailing blanks trimmed.
void PRINT_LINE(TVKTYPE& env, std::int64_t unit, std::string_view text);
// As PRINT_LINE, with or without a line end.
void PRINT_TEXT(TVKTYPE& env, std::int64_t unit, std::string_view text, bool line_end);
// As PRINT_TEXT without a line end, its blanks kept: a piece of a longer
// text whose rest follows on the same line.
void PRINT_TEXT_KEEP(TVKTYPE& env, std::int64_t unit, std::string_view text);
// Blank-fills the output line and writes it count times.
void PRINT_BLANK_LINES(TVKTYPE& env, std::int64_t unit, int count);
// Closes a file the writers wrote to (a file opened to replace another
// replaces it now). False when a write or the close failed: message 195,
// once for the file (not again when a write reported it already); a file
// that was to be replaced then stays as it was.
bool CLOSE_WRITTEN_FILE(TVKTYPE& env, std::int64_t& unit);
// Shows the @WARN text (the built-in notice when length < 1); returns the
// host's answer: 0 go on, 1 halt.
int WARN_BOX(TVKTYPE& env, const char* text, int first, int length);

// The notice shown by WARN_BOX when the model gives no text.
inline constexpr std::string_view WARN_NOTICE =
    "TARVO has encountered an @WARN function in the model. Please press the OK button to "
    "continue, or press Cancel to halt the solver.";

}  // namespace tv
