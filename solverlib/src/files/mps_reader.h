// The reader of MPS files, fixed and free form, plain or gzip-compressed.
#pragma once

#include <string>

#include "analysis/linear_model.h"

namespace pelka {

struct MpsError {
  int code = 0;  // 0, PXERR_UNABLE_TO_OPEN_FILE or PXERR_BAD_FILE
  int line = 0;  // 1-based line of the complaint (0: none)
  std::string text;
};

// Reads `file` into `lp`. `fixed` reads a line laid out in the fixed
// columns by its columns (names may hold blanks), any other line by its
// words. A duplicate matrix entry and a coefficient that is not finite
// are refused with their line.
MpsError read_mps(const std::string& file, bool fixed, LinearModel& lp);

}  // namespace pelka
