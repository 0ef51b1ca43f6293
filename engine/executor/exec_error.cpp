/*
 * Moves run-time error details between a run's own record, the environment's message inserts and a
 * growing list. Clearing a record gives it the zeros and blanks that the merge reads as no detail;
 * the store copies those too, and the load goes the other way. A list entry takes six places at
 * the same offset in an integer block and a double block, so one capacity serves both. The time
 * limit and text printing routines do not touch the list.
 */
#include "executor/exec_error.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/run_time.h"

namespace tv {

namespace {
constexpr int ENTRY_WIDTH = 6;
constexpr int LIST_SLACK = 22;
constexpr int LIST_GROWTH = 24;

bool all_blank(std::string_view s) {
  for (char c : s)
    if (c != ' ') return false;
  return true;
}
}  // namespace

void CLEAR_EXEC_ERROR(EXEC_ERROR_RECORD& r) {
  for (auto& c : r.code) c = 0;
  for (auto& v : r.value) v = 0.0;
  r.first_text.blank();
  r.second_text.blank();
}

void MERGE_EXEC_ERROR(std::int32_t*, TVKTYPE& env, const EXEC_ERROR_RECORD& r) {
  // The codes go to places 1 to 4 and msg_int[0] is left alone. A detail that is truly zero cannot
  // be passed on here, whereas STORE_EXEC_ERROR writes it.
  for (int k = 0; k < 4; ++k)
    if (r.code[k] != 0) env.run_error.msg_int[k + 1] = r.code[k];
  for (int k = 0; k < 3; ++k)
    if (r.value[k] != 0.0) env.run_error.msg_real[k] = r.value[k];
  for (int k = 3; k < 5; ++k)
    if (r.value[k] != 0.0) env.executor.run_error_value45[k - 3] = r.value[k];
  if (!all_blank(r.first_text.view())) env.text.msg_text1 = r.first_text;
  if (!all_blank(r.second_text.view())) env.text.msg_text2 = r.second_text;
}

void STORE_EXEC_ERROR(TVKTYPE& env, const EXEC_ERROR_RECORD& r) {
  for (int k = 0; k < 4; ++k) env.run_error.msg_int[k + 1] = r.code[k];
  for (int k = 0; k < 3; ++k) env.run_error.msg_real[k] = r.value[k];
  for (int k = 3; k < 5; ++k) env.executor.run_error_value45[k - 3] = r.value[k];
  env.text.msg_text1 = r.first_text;
  env.text.msg_text2 = r.second_text;
}

void LOAD_EXEC_ERROR(std::int32_t*, const TVKTYPE& env, EXEC_ERROR_RECORD& r) {
  for (int k = 0; k < 4; ++k) r.code[k] = env.run_error.msg_int[k + 1];
  for (int k = 0; k < 3; ++k) r.value[k] = env.run_error.msg_real[k];
  for (int k = 3; k < 5; ++k) r.value[k] = env.executor.run_error_value45[k - 3];
  r.first_text = env.text.msg_text1;
  r.second_text = env.text.msg_text2;
}

std::int32_t CAPTURE_EXEC_ERROR(std::int32_t* ws, TVKTYPE& env, ErrorList& list, const ErrorEntry& e) {
  std::int32_t number = 0;
#pragma omp critical(tv_executor_errors)
  {
    bool room = true;
    // An entry needs 6 places and the test keeps a margin above that. At count 0 the blocks get 24
    // elements; at count 1, 6 + 22 = 28 passes 24, so they grow to 48, which lasts until count 5
    // (30 + 22 = 52) asks for 144.
    if (list.count == 0 || ENTRY_WIDTH * list.count + LIST_SLACK >= list.capacity) {
      std::int64_t size = static_cast<std::int64_t>(LIST_GROWTH) * (list.count + 1);
      std::int32_t err = 0;
      std::int32_t int_id = list.int_block, dbl_id = list.double_block;
      SETBLK(BT_INT, size, ws, env, int_id, err);
      if (err == 0) {
        std::int64_t dsize = size;
        SETBLK(BT_DOUBLE, dsize, ws, env, dbl_id, err);
      }
      if (err == 0) {
        list.int_block = int_id;
        list.double_block = dbl_id;
        list.capacity = size;
      } else {
        // Keep the blocks the list had; a fresh block that did not fit goes.
        if (list.int_block == 0) RLSBLK(env, int_id);
        else list.int_block = int_id;
        if (list.double_block == 0 && dbl_id != 0) RLSBLK(env, dbl_id);
        // The capacity is not raised, so an integer block that did grow is merely larger than the
        // list counts on.
        room = false;
      }
    }
    if (room) {
      const std::int64_t base = static_cast<std::int64_t>(ENTRY_WIDTH) * list.count;
      // The addresses are fetched after any resize, so they belong to the blocks the list now
      // names.
      std::int32_t* iv = block_words(ws, env, list.int_block);
      auto* dv = reinterpret_cast<double*>(block_words(ws, env, list.double_block));
      iv[base] = e.status;
      for (int k = 0; k < 4; ++k) iv[base + 1 + k] = e.code[k];
      iv[base + 5] = e.position;
      for (int k = 0; k < 5; ++k) dv[base + k] = e.value[k];
      dv[base + 5] = e.extra;
      number = ++list.count;
    }
  }
  return number;
}

// A k outside 1..count gives an entry of zeros. The read takes no lock, so it belongs after the
// appending threads have finished.
ErrorEntry FETCH_EXEC_ERROR(std::int32_t* ws, const TVKTYPE& env, const ErrorList& list, std::int32_t k) {
  ErrorEntry e;
  if (k < 1 || k > list.count) return e;
  const std::int64_t base = static_cast<std::int64_t>(ENTRY_WIDTH) * (k - 1);
  const std::int32_t* iv = block_words(ws, env, list.int_block);
  const auto* dv = reinterpret_cast<const double*>(block_words(ws, env, list.double_block));
  e.status = iv[base];
  for (int j = 0; j < 4; ++j) e.code[j] = iv[base + 1 + j];
  e.position = iv[base + 5];
  for (int j = 0; j < 5; ++j) e.value[j] = dv[base + j];
  e.extra = dv[base + 5];
  return e;
}

void RELEASE_ERROR_LIST(TVKTYPE& env, ErrorList& list) {
#pragma omp critical(tv_executor_errors)
  {
    RLSBLK(env, list.int_block);
    RLSBLK(env, list.double_block);
  }
  list.capacity = 0;
  list.count = 0;
}

void TIGHTEN_TIME_LIMIT(TVKTYPE& env) {
  std::int32_t& limit = icell(env, prm::TIMLIM);
  // Saved before the early return, so RESTORE_TIME_LIMIT has a value to put back even when the
  // statement has no limit. There is one slot, so calls cannot nest.
  env.executor.saved_time_limit = limit;
  const std::int32_t own = env.executor.statement_time_limit;
  if (own == 0) return;
  // At run time 12.7 with a statement limit of 30, 43.2 is cut to 43. A limit of 0 counts as none
  // and is replaced; one of 40 is tighter and stays.
  const double until = std::trunc(CLOCKGETRUNTIME(env) + 0.5 + own);
  if (limit == 0 || limit > until) limit = static_cast<std::int32_t>(until);
}

void RESTORE_TIME_LIMIT(TVKTYPE& env) { icell(env, prm::TIMLIM) = env.executor.saved_time_limit; }

void PRINT_TEXT_LIST(std::int32_t* ws, TVKTYPE& env, std::int32_t block, std::int32_t n) {
  const auto* text = reinterpret_cast<const char*>(block_words(ws, env, block));
  const std::int64_t size = env.blocks.length[block] * 4;
  std::int64_t at = 0;
  // The end of the block stops the printing even when fewer than n texts were found. Two NULs in a
  // row print an empty line.
  for (std::int32_t i = 0; i < n && at < size; ++i) {
    std::int64_t end = at;
    while (end < size && text[end] != '\0') ++end;
    PRINT_LINE(env, env.io.output_unit, std::string_view(text + at, static_cast<size_t>(end - at)));
    at = end + 1;
  }
}

}  // namespace tv
