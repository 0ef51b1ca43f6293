// The callable build's output: the console lines on standard output, and the
// capture of each numbered message, handed to the host in one SIGERROR call.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv::callable {

// Appends a written line (or a piece of one, without line end) to the
// capture area while a message is captured: the text, then CR LF when
// line_end, as long as the text, CR LF and the closing NUL fit the area; a
// line that finds no room adds nothing.
void CAPTURE_LINE(TVKTYPE& env, std::string_view text, bool line_end);

// RECORD: flag 1 starts the capture of a message; flag 0 ends it and hands
// the captured text with the message number to the host's SIGERROR.
int RECORD(TVKTYPE* env, const std::int32_t* flag);

// A console line (or a piece of one) on standard output.
void CONSOLE_TEXT(TVKTYPE& env, const char* text, bool line_end);

// PXBPOST and SETPANE0LOCK2: the progress text as a line of the output unit
// (and of the screen unit when that differs), unless the host's output mode
// is neither 13 nor 14 and TERSEO is above 1.
int PXBPOST(TVKTYPE* env, const std::int32_t* range, const char* text, int len);
int SETPANE0LOCK2(TVKTYPE* env, const char* text, int len);

}  // namespace tv::callable
