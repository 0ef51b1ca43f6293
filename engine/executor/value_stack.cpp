/*
 * Keeps temporary texts in workspace blocks: new_text lists each block's id in texts, stack slots
 * refer to it by that id, and the release methods free blocks through the list, so slots own
 * nothing.
 */
#include "executor/value_stack.h"

#include <cstring>

#include "kernel/memory.h"

namespace tv {

Machine::~Machine() { release_texts(); }

std::int32_t Machine::new_text(std::string_view text, std::int32_t& block) {
  block = 0;
  // The sweep spares only texts that a stack slot refers to; an id held elsewhere may be freed
  // here.
  if (text_count >= TEXT_TEMPORARY_LIMIT) release_dead_texts();
  if (text_count >= TEXT_TEMPORARY_LIMIT) return run_status::TOO_MANY_TEXTS;
  std::int64_t size = static_cast<std::int64_t>(text.size()) + 1;
  std::int32_t err = 0, id = 0;
  GETBLK(BT_CHAR, size, ws, env, id, err);
  if (err != 0 || id == 0) return run_status::NO_TEXT_MEMORY;
  auto* bytes = reinterpret_cast<char*>(block_words(ws, env, id));
  if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
  bytes[text.size()] = '\0';
  texts[text_count++] = id;
  block = id;
  return run_status::OK;
}

std::string Machine::text_of(const Slot& s) const {
  if (s.tag != tag::TEXT || s.ref < 1) return {};
  const auto* bytes = reinterpret_cast<const char*>(block_words(ws, env, s.ref));
  // The length comes from the slot's value, not from the final zero byte.
  return std::string(bytes, static_cast<std::size_t>(s.value));
}

void Machine::drop_text_if_latest(std::int32_t block) {
  if (text_count > 0 && texts[text_count - 1] == block) {
    std::int32_t id = block;
    RLSBLK(env, id);
    --text_count;
  }
}

void Machine::release_dead_texts() {
  int kept = 0;
  for (int i = 0; i < text_count; ++i) {
    bool live = false;
    for (int k = 1; k <= sp && !live; ++k) live = stack[k].tag == tag::TEXT && stack[k].ref == texts[i];
    if (live) {
      // Closes gaps in place: ids 5, 7, 9 with 7 dead become 5, 9.
      texts[kept++] = texts[i];
    } else {
      RLSBLK(env, texts[i]);
    }
  }
  text_count = kept;
}

// Does not look at the stack, so end_statement sets sp to 0 first.
void Machine::release_texts() {
  if (text_count == 0) return;
  for (int i = 0; i < text_count; ++i) RLSBLK(env, texts[i]);
  text_count = 0;
}

}  // namespace tv
