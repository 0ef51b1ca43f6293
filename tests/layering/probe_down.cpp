// Compiles against the kernel floor's include root: the kernel sees itself
// and the state records.
#include "kernel/memory.h"
#include "state/tvktype.h"

int probe() { return static_cast<int>(sizeof(TVKTYPE) > 0); }
