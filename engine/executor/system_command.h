// @SYSTEM( 'command') of calculation sections.
#pragma once

#include <string>

namespace tv {

// Runs the command through /bin/sh -c (the text is the shell's one command
// argument) and waits for it: its exit status, 128 + the signal number when a
// signal ended it, -1 when it could not be started.
double RUN_SYSTEM_COMMAND(const std::string& command);

}  // namespace tv
