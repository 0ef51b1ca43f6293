/*
 * Keeps the open-file table, the run clock and saved copies of the model text, all in env. The
 * table is one array of slots threaded by two doubly linked lists, in use and free; a slot moves
 * from the head of one to the head of the other, so files close newest first. A clock that runs is
 * marked by -1 in its end and elapsed fields. A saved text is compared with the current one by
 * length, then by bytes.
 */
#include "kernel/run_clock.h"

#include <cstring>
#include <ctime>

#include "kernel/dates.h"
#include "kernel/file_layer.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"

namespace tv {
namespace {

constexpr double CLOCK_RUNNING = -1.0;

// Seconds of standard time: the run time (CLOCKGETRUNTIME) is the standard
// time now less the start, so both ends come from the same calendar.
double now_seconds(const TVKTYPE& env) { return STM_NOW(env); }

}  // namespace

void FILETAB_INIT(TVKTYPE& env) {
  FileTable& t = env.files;
  for (int i = 1; i <= FILE_TABLE_SLOTS; ++i) {
    t.slot[i].file = 0;
    t.slot[i].buffer_id = 0;
    // Slot numbers start at 1, so that 0 can end both lists.
    t.slot[i].next = i < FILE_TABLE_SLOTS ? i + 1 : 0;
    t.slot[i].prev = i - 1;
    t.slot[i].name.blank();
  }
  t.most_recent = 0;
  t.first_free = 1;
  t.capacity = FILE_TABLE_SLOTS;
  env.compiler.include_line_number = 1;
}

void CLOSE_FILES_TO(TVKTYPE& env, std::int32_t mark) {
  FileTable& t = env.files;
  // With slots 3, 2, 1 in use and mark 1, slots 3 and 2 close and the free list then starts 2, 3.
  // A mark that is not in use closes everything.
  while (t.most_recent != mark && t.most_recent > 0) {
    const std::int32_t s = t.most_recent;
    FileSlot& slot = t.slot[s];
    RLSBLK(env, slot.buffer_id);
    CLOSE_WRITTEN_FILE(env, slot.file);
    t.most_recent = slot.next;
    if (t.most_recent > 0) t.slot[t.most_recent].prev = 0;
    slot.next = t.first_free;
    slot.prev = 0;
    if (t.first_free > 0) t.slot[t.first_free].prev = s;
    t.first_free = s;
  }
}

std::int32_t FILETAB_TAKE_SLOT(TVKTYPE& env) {
  FileTable& t = env.files;
  const std::int32_t s = t.first_free;
  if (s <= 0) return 0;
  t.first_free = t.slot[s].next;
  if (t.first_free > 0) t.slot[t.first_free].prev = 0;
  t.slot[s].next = t.most_recent;
  t.slot[s].prev = 0;
  if (t.most_recent > 0) t.slot[t.most_recent].prev = s;
  t.most_recent = s;
  return s;
}

std::int32_t FIND_OUT_FILE(const TVKTYPE& env, std::string_view name) {
  // Just the list in use is walked, so a name left behind in a freed slot is not found.
  for (std::int32_t s = env.files.most_recent; s > 0; s = env.files.slot[s].next)
    if (env.files.slot[s].name.trimmed() == name) return s;
  return 0;
}

std::int32_t ADD_OUT_FILE(TVKTYPE& env, std::string_view name, std::int64_t file) {
  const std::int32_t s = FILETAB_TAKE_SLOT(env);
  if (s == 0) return 0;
  FileSlot& slot = env.files.slot[s];
  slot.name.set(name);
  slot.file = file;
  slot.buffer_id = 0;
  return s;
}

void RUNCLOCK_RESET(TVKTYPE& env) {
  env.clock.start = 0.0;
  env.clock.end = 0.0;
  env.clock.elapsed = 0.0;
}

double RUNCLOCK_START(TVKTYPE& env) {
  env.clock.start = now_seconds(env);
  env.clock.end = CLOCK_RUNNING;
  env.clock.elapsed = CLOCK_RUNNING;
  return env.clock.start;
}

void RUNCLOCK_CONTINUE(TVKTYPE& env) {
  // The start is kept, so time spent stopped counts: started at 100 and stopped at 130 gives 30;
  // continued and stopped at 150 gives 50.
  env.clock.end = CLOCK_RUNNING;
  env.clock.elapsed = CLOCK_RUNNING;
}

double RUNCLOCK_STOP(TVKTYPE& env) {
  if (env.clock.end == CLOCK_RUNNING) {
    env.clock.end = now_seconds(env);
    env.clock.elapsed = env.clock.end - env.clock.start;
  }
  return env.clock.elapsed;
}

std::int32_t CLOCK_HSEC() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  time_t t = ts.tv_sec;
  localtime_r(&t, &tm);
  // 01:02:03.45 local time is 3723450 ms, which returns 372345. The count restarts at midnight, so
  // a difference taken across it is negative.
  const std::int64_t ms = tm.tm_hour * 3600000LL + tm.tm_min * 60000LL + tm.tm_sec * 1000LL + ts.tv_nsec / 1000000;
  return static_cast<std::int32_t>(ms / 10);
}

double CLOCK_SECONDS() { return static_cast<double>(static_cast<float>(CLOCK_HSEC()) * 0.01f); }

std::int32_t TODAY_DAY_NUMBER() {
  time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return DAY_NUMBER(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).days;
}

std::int64_t model_text_length(std::int32_t* ws, const TVKTYPE& env) {
  const ModelHeader& m = env.model;
  if (m.line_count <= 0 || m.line_table_id <= 0 || m.text_id <= 0) return 0;
  // The table entry at line_count is one more than the length: 121 means 120 characters.
  return static_cast<std::int64_t>(block_words(ws, env, m.line_table_id)[m.line_count]) - 1;
}

std::int32_t SAVE_MODEL_TEXT(std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int64_t& length) {
  length = model_text_length(ws, env);
  if (length <= 0) {
    length = 0;
    RLSBLK(env, id);
    return MEM_OK;
  }
  std::int64_t size = length;
  std::int32_t err = MEM_OK;
  SETBLK(BT_CHAR, size, ws, env, id, err);
  if (err != MEM_OK) return err;
  // Both addresses are looked up after SETBLK, so neither predates the allocation.
  std::memcpy(block_words(ws, env, id), block_words(ws, env, env.model.text_id), static_cast<std::size_t>(length));
  return MEM_OK;
}

bool SAME_MODEL_TEXT(std::int32_t* ws, const TVKTYPE& env, std::int32_t id, std::int64_t length) {
  // Equal lengths are required before memcmp, which then reads no further than the current text.
  // Two empty texts do not count as the same.
  if (id == 0 || length == 0 || length != model_text_length(ws, env)) return false;
  return std::memcmp(block_words(ws, env, id), block_words(ws, env, env.model.text_id),
                     static_cast<std::size_t>(length)) == 0;
}

}  // namespace tv
