/*
 * Stores the syntax flag; a return to 0 leaves the two preset cells and model_syntax_forced
 * unchanged.
 */
#include "compiler/model_syntax.h"

#include "kernel/params.h"

namespace tv {

void SET_MODEL_SYNTAX(TVKTYPE& env, std::int32_t value) {
  env.host.model_syntax = value;
  if (value == 1 && !env.host.model_syntax_forced) {
    icell(env, prm::TERSEO) = 0;
    icell(env, prm::DUALCO) = 2;
    env.host.model_syntax_forced = 1;
  }
}

}  // namespace tv
