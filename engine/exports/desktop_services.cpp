// The engine library's own routines for services that the callable build
// takes from its host: linked into libTarvf64_15.so alone, so that the
// callable build binds the host's by name.
#include "tarvo.h"

// The desktop's host has no pointers of its own names: both counts 0.
int GETPTRNAMES(int64_t*, const void*, const void*, const void*, int32_t* count1, int32_t* count2) {
  *count1 = 0;
  *count2 = 0;
  return 1;
}
