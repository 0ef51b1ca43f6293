/*
 * Copies the title's characters into a workspace block without a closing zero, so readers need
 * title_len to find its end. The length is set last, after SETBLK has succeeded and the characters
 * are in.
 */
#include "compiler/model_title.h"

#include <cstring>

#include "kernel/memory.h"

namespace tv {

void SET_MODEL_TITLE(std::int32_t* ws, TVKTYPE& env, std::string_view text, std::int32_t& status) {
  status = 0;
  const auto length = static_cast<std::int32_t>(text.size());
  if (length <= 0) {
    RLSBLK(env, env.model.title_id);
    env.model.title_len = length;
    return;
  }
  std::int64_t size = length;
  SETBLK(BT_CHAR, size, ws, env, env.model.title_id, status);
  if (status > 0) return;
  std::memcpy(reinterpret_cast<char*>(block_words(ws, env, env.model.title_id)), text.data(), text.size());
  env.model.title_len = length;
}

}  // namespace tv
