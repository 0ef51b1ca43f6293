// Writing a model file: the checks and the opening and closing that every
// writer shares.
#pragma once

#include <cstdio>

#include "store/store.h"

namespace pelka {

// Opens `file` for a loaded model and lets `write(out, model)` fill it.
template <class Write>
int write_model_file(pxModel handle, const char* file, Write&& write) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (file == nullptr) return PXERR_INVALID_NULL;
  if (!m->loaded) return PXERR_NO_MODEL_LOADED;
  std::FILE* out = std::fopen(file, "w");
  if (out == nullptr) return PXERR_UNABLE_TO_OPEN_FILE;
  write(out, *m);
  // A write that failed on the way (a full disk) leaves its mark on the stream.
  const bool written = std::ferror(out) == 0;
  return std::fclose(out) == 0 && written ? PXERR_NO_ERROR : PXERR_UNABLE_TO_OPEN_FILE;
}

}  // namespace pelka
