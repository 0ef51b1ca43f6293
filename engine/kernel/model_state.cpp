#include "kernel/model_state.h"

#include <cstring>

#include "kernel/memory.h"
#include "kernel/messages.h"

namespace tv {

void reset_model_state(TVKTYPE& env) {
  std::memset(&env.model, 0, sizeof env.model);
  // The custom solver-parameter list lived in the old workspace too.
  env.params.apiset_count = 0;
  env.params.apiset_block_id = 0;
  env.compiler.code_block_id = 0;
  env.compiler.instruction_count = 0;
  env.compiler.code_capacity = 0;
}

void release_set_data(TVKTYPE& env) {
  // Sets keep no data blocks until the generator builds them; the generator's
  // per-set data table is released here once it exists.
  (void)env;
}

void RLSGENERATED(std::int32_t* ws, TVKTYPE& env) {
  // No generated-model tables exist until the generator builds them.
  (void)ws;
  (void)env;
}

void RLSCOMPANDGEN(std::int32_t* ws, TVKTYPE& env) {
  RLSGENERATED(ws, env);
  release_set_data(env);
  // A fresh, empty compiled-code block.
  env.compiler.instruction_count = 0;
  env.compiler.code_capacity = INITIAL_CODE_CAPACITY;
  std::int64_t size = INITIAL_CODE_CAPACITY;
  std::int32_t err = 0;
  RLSBLK(env, env.compiler.code_block_id);
  SETBLK(BT_INT, size, ws, env, env.compiler.code_block_id, err);
  if (err != 0) ERRMSH(ws, env, 142);
}

}  // namespace tv
