// The console program's threads wait for work asleep, not spinning.
//
// Between two parallel stretches of a run the OpenMP runtime keeps its idle
// threads spinning for a while (some 300,000 turns of a loop) before they
// sleep. A run on many threads has many short serial stretches between its
// parallel loops; on a machine that other programs share, the spinning threads
// take the processors that the working threads wait for, and a run on eight
// threads can take three times as long as with threads that sleep at once.
//
// The runtime reads its settings by getenv in its own initialisation, before
// main, so the program cannot set them in time. The program defines getenv
// instead: a library's call of getenv is bound to the program's own
// definition, whatever order the libraries are initialised in. It answers as
// the environment stands, except that OMP_WAIT_POLICY reads as PASSIVE when
// the user has set neither it nor GOMP_SPINCOUNT. The environment itself is
// not changed: programs that a run starts get it as the user set it. Only the
// console program does this; the hosts of the callable library keep the
// runtime's own default (their process is the caller's).
//
// Nothing here calls into the C library: getenv can be called while the
// libraries are still being initialised.
#include <cstddef>

extern "C" {
extern char** environ;
}

namespace {

// The value of NAME in the environment as it stands, or nullptr.
char* environment_value(const char* name) {
  if (environ == nullptr || name == nullptr || name[0] == '\0') return nullptr;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* e = *entry;
    std::size_t k = 0;
    while (name[k] != '\0' && e[k] == name[k]) ++k;
    if (name[k] == '\0' && e[k] == '=') return *entry + k + 1;
  }
  return nullptr;
}

bool same(const char* a, const char* b) {
  std::size_t k = 0;
  while (a[k] != '\0' && a[k] == b[k]) ++k;
  return a[k] == b[k];
}

char passive[] = "PASSIVE";

}  // namespace

// (Exported: the libraries bind to it.)
extern "C" __attribute__((visibility("default"))) char* getenv(const char* name) noexcept {
  char* value = environment_value(name);
  if (value != nullptr || name == nullptr || !same(name, "OMP_WAIT_POLICY")) return value;
  return environment_value("GOMP_SPINCOUNT") == nullptr ? passive : nullptr;
}
