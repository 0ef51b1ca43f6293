// The command interpreter loop.
#pragma once

#include <cstdint>

#include "state/fixed_text.h"
#include "state/tvktype.h"

namespace tv {

// Reads one command line after another and runs each command until QUIT, the
// batch-mode error limit, or the host's request to quit.
void COMMND(std::int32_t* ws, TVKTYPE& env, const std::int64_t* host_handle);

inline constexpr int HIDDEN_PASSWORD_LEN = 56;
inline constexpr int CONSECUTIVE_ERROR_LIMIT = 5;

// What lives for one call of COMMND.
struct CommandSession {
  int errors = 0;         // consecutive 117 and 118 messages
  bool help_arg = false;  // the next word names a command to explain
  FixedText<HIDDEN_PASSWORD_LEN> password;
  int password_len = 0;
};

enum class CommandResult { Next, Quit, Rematch };

// Runs the action of one command (the words already matched).
CommandResult run_command(std::int32_t* ws, TVKTYPE& env, int code, CommandSession& session);

}  // namespace tv
