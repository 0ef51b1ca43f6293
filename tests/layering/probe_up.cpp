// Does not compile against the kernel floor's include root: the command
// interpreter stands on a higher floor.
#include "command/commnd.h"

int probe() { return 0; }
