#pragma once

#include <cstddef>

typedef struct TVKTYPE TVKTYPE;

namespace console {

// Longest command line handed to the engine; the rest of a longer line is dropped.
inline constexpr std::size_t kInputLineLimit = 799;

// With a script, the first command lines are "TAKE script" and "QUIT".
void start(TVKTYPE* env, const char* script);
void finish();

}  // namespace console
