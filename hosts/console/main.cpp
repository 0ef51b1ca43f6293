// tarvo [FILE]: the console engine. With FILE, it takes FILE as a command
// script and then quits; without, it reads commands from standard input until
// QUIT or the end of input.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console_host.h"
#include "tarvo.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  const char* script = nullptr;
  if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))) {
    std::fprintf(stderr, "usage: tarvo [COMMAND-FILE]\n");
    return 2;
  }
  if (argc == 2) script = argv[1];

  TVKTYPE* env = static_cast<TVKTYPE*>(std::calloc(1, static_cast<std::size_t>(SIZEOFTVKTYPE())));
  if (env == nullptr) {
    std::fprintf(stderr, "tarvo: not enough memory for the engine\n");
    return 1;
  }
  INIT(env);
  console::start(env, script);
  int64_t host_handle = 0;
  const int ran = TARVO(env, &host_handle);
  console::finish();
  DELETEPELKA(env);
  std::free(env);
  if (!ran) {
    std::fprintf(stderr, "tarvo: no workspace could be allocated\n");
    return 1;
  }
  return 0;
}
