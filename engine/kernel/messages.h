// Numbered messages: every user-facing message of the engine is written by
// ERRMSH from its number; callers first fill the inserts (MSG_INT0..4 in
// env.run_error.msg_int, MSG_REAL1..3 in env.run_error.msg_real, MSG_TEXT1
// and MSG_TEXT2 in env.text).
#pragma once

#include <cstdint>

#include "kernel/message_numbers.h"
#include "state/tvktype.h"

namespace tv {

// Writes the message on the console and, when output is diverted, again on
// the output unit. ws may be null; the block table's workspace is used then.
// A number from outside (the exported ERRMSH, a solver's failure code) is
// passed as Msg{number}.
void ERRMSH(std::int32_t* ws, TVKTYPE& env, Msg message);
// The header block of one copy of a message.
void ERRHDR(TVKTYPE& env, std::int64_t unit, int number);
// The two-line marker under a compile error at a compile-buffer position.
void SHOW_ERROR_POSITION(TVKTYPE& env, std::int64_t unit, int position);
// Reports the first failure of a series of solver-library calls (message 191);
// the caller stores the routine's name in MSG_TEXT1 first.
void REPORT_API_ERROR(TVKTYPE& env, int status, int& flags);
// Message 191 for a failed solver-library call: the status and the name of
// the library's routine.
void API_FAILURE(std::int32_t* ws, TVKTYPE& env, int status, const char* routine);
void ERRMSH_HOOK();

// The messages that share one print-once counter (reset by each solve).
inline bool is_print_once_message(Msg m) {
  return m == Msg::UserInterrupt || m == Msg::SolverTimeLimit || m == Msg::SolverIterationLimit ||
         m == Msg::InternalSolverError;
}

}  // namespace tv
