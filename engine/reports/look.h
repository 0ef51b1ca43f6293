// Listing of model-text lines (LOOK, SAVE, ALTER, the message writer).
#pragma once

#include <cstdint>

#include "kernel/tvktype.h"

namespace tv {

struct LookOptions {
  int width_allowance = 0;  // m: a line reaching LINLEN - 2m is too long
  bool wrapper = false;     // " MODEL:" before and " END" after
  bool cut_long = false;    // cut a line at the width instead of refusing it
  bool numbers = false;     // "n]" in front of each line
  int indent = 0;           // blanks before the line number
};

// Lists lines first..last (clipped to the text) on OUTPUT_UNIT.
void LOOK2(std::int32_t* ws, TVKTYPE& env, int first, int last, const LookOptions& options);

}  // namespace tv
