// The program tarvd: runs command scripts through the callable library, in
// one environment, one after the other. The engine's output and messages go
// to standard output. Exit status 0 after the last script; 1 when a script
// cannot be read, the environment cannot be had or an internal stop ended a
// script; 2 for a wrong argument.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tarvd.h"

namespace {

void usage(std::FILE* out) { std::fputs("usage: tarvd SCRIPT...\n", out); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage(stderr);
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      usage(stdout);
      return 0;
    }
    if (argv[i][0] == '-') {
      usage(stderr);
      return 2;
    }
  }
  TVDenv* env = TVDcreateEnv();
  if (env == nullptr) {
    std::fputs("tarvd: no memory for the engine\n", stderr);
    return 1;
  }
  int result = 0;
  for (int i = 1; i < argc && result == 0; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
      std::fprintf(stderr, "tarvd: cannot read %s\n", argv[i]);
      result = 1;
      break;
    }
    if (!script.empty() && TVDexecuteScript(env, script.c_str()) != TVD_OK) result = 1;
  }
  TVDdeleteEnv(&env);
  return result;
}
