// Numbered messages: every user-facing message of the engine is written by
// ERRMSH from its number; callers first fill the inserts (MSG_INT0..4 in
// env.run_error.msg_int, MSG_REAL1..3 in env.run_error.msg_real, MSG_TEXT1
// and MSG_TEXT2 in env.text).
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Writes message `number` on the console and, when output is diverted, again
// on the output unit. ws may be null; the block table's workspace is used then.
void ERRMSH(std::int32_t* ws, TVKTYPE& env, int number);
// The header block of one copy of a message.
void ERRHDR(TVKTYPE& env, std::int64_t unit, int number);
// The two-line marker under a compile error at a compile-buffer position.
void SHOW_ERROR_POSITION(TVKTYPE& env, std::int64_t unit, int position);
// Reports the first failure of a series of solver-library calls (message 191);
// the caller stores the routine's name in MSG_TEXT1 first.
void REPORT_API_ERROR(TVKTYPE& env, int status, int& flags);
void ERRMSH_HOOK();

// The messages that share one print-once counter (reset by each solve).
inline bool is_print_once_message(int n) { return n == 73 || n == 90 || n == 109 || n == 172; }

}  // namespace tv
