// @SYSTEM( 'command'): runs a command of the operating system and waits for
// it. The model's text goes to /bin/sh -c as one argument, never spliced into
// a larger command line.
#include "executor/system_command.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tv {

double RUN_SYSTEM_COMMAND(const std::string& command) {
  std::fflush(nullptr);  // what the run wrote so far comes before the command's output
  char shell[] = "/bin/sh", dash_c[] = "-c";
  std::string text = command;
  char* argv[] = {shell, dash_c, text.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, shell, nullptr, nullptr, argv, environ) != 0) return -1.0;
  int wstatus = 0;
  while (waitpid(child, &wstatus, 0) < 0)
    if (errno != EINTR) return -1.0;
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) return 128.0 + WTERMSIG(wstatus);
  return -1.0;
}

}  // namespace tv
