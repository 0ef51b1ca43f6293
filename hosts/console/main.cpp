// tarvo [FILE]: the console engine. With FILE, it takes FILE as a command
// script and then quits; without, it reads commands from standard input until
// QUIT or the end of input. Exit status: 0 after a run to its end; 1 when an
// internal stop ended the run, FILE could not be run or no workspace could be
// had; 2 for arguments it does not take (the usage is shown).
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console_host.h"
#include "tarvo.h"

namespace {

constexpr const char* USAGE =
    "usage: tarvo [COMMAND-FILE]\n"
    "  Without COMMAND-FILE, reads commands from standard input until QUIT or the\n"
    "  end of input (COM lists the commands). With COMMAND-FILE, takes it as a\n"
    "  command script and then quits.\n"
    "  Exit status: 0 after a run to its end; 1 when an internal stop ended the\n"
    "  run or COMMAND-FILE could not be run; 2 for arguments it does not take.\n";

// True when the file opens and its first byte can be read (an empty file too).
bool readable(const char* path) {
  std::FILE* f = std::fopen(path, "r");
  if (f == nullptr) return false;
  std::fgetc(f);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  // An option it does not know is refused, never taken as a file name.
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  const char* script = argc == 2 ? argv[1] : nullptr;
  const bool script_runs = script == nullptr || readable(script);

  TVKTYPE* env = static_cast<TVKTYPE*>(std::calloc(1, static_cast<std::size_t>(SIZEOFTVKTYPE())));
  if (env == nullptr) {
    std::fprintf(stderr, "tarvo: not enough memory for the engine\n");
    return 1;
  }
  INIT(env);
  // The process ends after the run: what the engine and the solver library
  // hold goes with it, not piece by piece.
  ENDSPROCESS(env);
  console::start(env, script);
  int64_t host_handle = 0;
  const int ran = TARVO(env, &host_handle);
  console::finish();
  int code = 0;
  if (ran == 0) {
    std::fprintf(stderr, "tarvo: no workspace could be allocated\n");
    code = 1;
  } else if (ran == 2) {
    std::fprintf(stderr, "tarvo: an internal stop ended the run\n");
    code = 1;
  } else if (!script_runs) {
    std::fprintf(stderr, "tarvo: the command file %s could not be run\n", script);
    code = 1;
  }
  // Every stream is flushed; the static destructors (the solver library's
  // registry of models among them) are not run.
  std::fflush(nullptr);
  std::_Exit(code);
}
