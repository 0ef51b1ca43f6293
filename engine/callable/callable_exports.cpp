// The exports of the callable build that the engine library lacks: the
// workspace size by the console entry's rule, the outcome of the last
// command loop, and the closing of the files a run left open.
#include "exports/startup.h"
#include "kernel/command_input.h"
#include "kernel/diversion.h"
#include "kernel/params.h"
#include "tarvfd.h"

int64_t SIZEWORKSPACE(TVKTYPE* env) {
  if (env == nullptr) return 0;
  const std::int64_t words = tv::workspace_words(tv::icell(*env, tv::prm::MXMEMB));
  env->blocks.total = words;
  return words;
}

int32_t RUNSTOPPED(TVKTYPE* env) { return env != nullptr && env->host.run_stopped != 0 ? -1 : 0; }

void CLOSEUNITS(TVKTYPE* env) {
  if (env == nullptr) return;
  try {
    while (env->io.divert_depth > 0) tv::DORVRT(*env);
    tv::CLOSE_TAKE_FILES(*env);
  } catch (...) {
    // A failed close has been reported; the rest stays as it is.
  }
}
