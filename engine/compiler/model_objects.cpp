/*
 * Adds names and words to tables in workspace blocks and keeps a stack of the index names in
 * scope. The enter functions return the new 1-based number, or 0 with a status when a table cannot
 * grow. Both list_append overloads share one template that grows the block before writing. The
 * index stack is a fixed array that never allocates. Word addresses are fetched after any growth,
 * not kept across it.
 */
#include "compiler/model_objects.h"

#include <algorithm>
#include <cstring>

#include "kernel/memory.h"
#include "model/model_tables.h"
#include "model/name_table.h"

namespace tv {
namespace {

constexpr std::int32_t MIN_LIST = 64;

template <class List>
bool append(std::int32_t* ws, TVKTYPE& env, List& list, std::int32_t value) {
  if (list.count >= list.capacity || list.id <= 0) {
    // Capacity 0 or 20 asks for 64 words, 64 asks for 128.
    std::int64_t size = std::max<std::int64_t>(MIN_LIST, 2 * static_cast<std::int64_t>(list.capacity));
    std::int32_t err = 0;
    SETBLK(BT_INT, size, ws, env, list.id, err);
    if (err != 0) return false;
    // Updated only after success, so a failed growth leaves count and capacity as they were.
    list.capacity = static_cast<std::int32_t>(size);
  }
  list.count += 1;
  block_words(ws, env, list.id)[list.count - 1] = value;
  return true;
}

}  // namespace

bool list_append(std::int32_t* ws, TVKTYPE& env, WordList& list, std::int32_t value) {
  return append(ws, env, list, value);
}
bool list_append(std::int32_t* ws, TVKTYPE& env, IntList& list, std::int32_t value) {
  return append(ws, env, list, value);
}

std::int32_t& list_word(std::int32_t* ws, const TVKTYPE& env, std::int32_t id, std::int32_t i) {
  return block_words(ws, env, id)[i - 1];
}

std::int32_t enter_scalar(std::int32_t* ws, TVKTYPE& env, std::string_view name, std::int32_t& status) {
  CompiledTables& t = env.compiler.tables;
  VariableTables& v = t.vars;
  status = 0;
  // Bottom and top entries share one capacity, so their sum decides.
  if (v.bottom_count + v.top_count + 1 > v.capacity) {
    std::int32_t err = 0;
    ADD_VARS(ws, env, std::max(1, v.capacity), err);
    if (err != 0) {
      status = TABLE_GROWTH_FAILED;
      return 0;
    }
  }
  NameTable& scalars = t.names[NK_SCALAR];
  std::int32_t err = 0;
  NAMETAB_ADD(ws, env, scalars, name, err);
  if (err != 0) {
    status = TABLE_GROWTH_FAILED;
    return 0;
  }
  // The class code of each scalar, as many entries as the names block.
  std::int64_t size = scalars.capacity;
  // Checked after NAMETAB_ADD, which may have raised the capacity this block must match.
  if (t.scalar_class_id <= 0 || env.blocks.length[t.scalar_class_id] < size) {
    SETBLK(BT_INT, size, ws, env, t.scalar_class_id, err);
    if (err != 0) {
      status = TABLE_GROWTH_FAILED;
      return 0;
    }
  }
  block_words(ws, env, t.scalar_class_id)[scalars.count - 1] = 0;
  // Raised last, after each step that can fail.
  v.bottom_count += 1;
  v.count = v.bottom_count + v.top_count;
  return v.bottom_count;
}

std::int32_t enter_name(std::int32_t* ws, TVKTYPE& env, NameKind kind, std::string_view name, std::int32_t& status) {
  NameTable& table = env.compiler.tables.names[kind];
  std::int32_t err = 0;
  NAMETAB_ADD(ws, env, table, name, err);
  status = err != 0 ? TABLE_GROWTH_FAILED : 0;
  return err != 0 ? 0 : table.count;
}

std::int32_t push_index(TVKTYPE& env, std::string_view name) {
  CompiledTables& t = env.compiler.tables;
  // 0 tells the caller that the scope is full.
  if (t.index_count >= INDEX_SCOPE_LIMIT) return 0;
  // An index name already in scope: the new entry records the earlier one.
  std::int32_t earlier = 0;
  for (std::int32_t k = t.index_count; k >= 1 && earlier == 0; --k) {
    const std::string_view cell(t.index_names + static_cast<std::ptrdiff_t>(k - 1) * NAME_WIDTH, NAME_WIDTH);
    if (trim_right(cell) == name) earlier = k;
  }
  t.index_count += 1;
  char* cell = t.index_names + static_cast<std::ptrdiff_t>(t.index_count - 1) * NAME_WIDTH;
  std::memset(cell, ' ', NAME_WIDTH);
  std::memcpy(cell, name.data(), std::min<std::size_t>(name.size(), NAME_WIDTH));
  t.index_link[t.index_count - 1] = earlier;
  return t.index_count;
}

void pop_indices(TVKTYPE& env, std::int32_t count) {
  CompiledTables& t = env.compiler.tables;
  // Only shrinks: a count above the current one changes nothing, and a negative one empties the
  // scope.
  t.index_count = std::max(0, std::min(t.index_count, count));
}

}  // namespace tv
