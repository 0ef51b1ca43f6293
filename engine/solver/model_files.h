// The generated model written to a file in an exchange format through the
// solver library: the SMPS, SMPI and SLPF commands and the @SMPS and @SMPI
// statements of calculation sections.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Format codes of WRITE_MODEL_FILE.
inline constexpr std::int32_t MODEL_FILE_MPS = 1, MODEL_FILE_MPI = 2, MODEL_FILE_LP = 3;

// Writes the generated model to the file in the format; reports what it
// does by messages (5, 357, 0, 7, 191). A file already there is left as it
// was unless the library writes it.
void WRITE_MODEL_FILE(std::int32_t* ws, TVKTYPE& env, std::string_view file, std::int32_t format);

}  // namespace tv
