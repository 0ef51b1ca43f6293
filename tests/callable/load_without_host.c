/* The callable build cannot be loaded by a program that lacks its host's
 * services: the loader names the first one missing. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  void* engine = dlopen(argv[1], RTLD_LAZY | RTLD_LOCAL);
  if (engine != NULL) {
    fprintf(stderr, "%s was loaded without its host\n", argv[1]);
    return 1;
  }
  const char* why = dlerror();
  printf("%s\n", why);
  return strstr(why, "undefined symbol") != NULL ? 0 : 1;
}
