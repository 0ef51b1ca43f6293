// Run-time error records. A run of the executor may run on any thread of a
// parallel region, so it reports into an EXEC_ERROR_RECORD of its own; the
// caller merges that record into the environment's RUN_ERROR_RECORD (the
// message inserts) after the run, on the owning thread. Errors that do not
// end a run are captured into a list held in two workspace blocks.
#pragma once

#include <cstdint>

#include "state/fixed_text.h"
#include "state/tvktype.h"

namespace tv {

struct EXEC_ERROR_RECORD {
  std::int32_t code[4];  // integer details: set, member, attribute or variable, position
  double value[5];       // numeric details: an argument or result value
  FixedText<TEXT_LEN> second_text;
  FixedText<TEXT_LEN> first_text;
};
static_assert(sizeof(EXEC_ERROR_RECORD) == 1656, "record layout");

void CLEAR_EXEC_ERROR(EXEC_ERROR_RECORD& r);
// Every non-zero code and value and every text that is not all blank
// overwrites its counterpart in the environment's record and inserts.
void MERGE_EXEC_ERROR(std::int32_t* ws, TVKTYPE& env, const EXEC_ERROR_RECORD& r);
// Copies every field, blank texts included.
void STORE_EXEC_ERROR(TVKTYPE& env, const EXEC_ERROR_RECORD& r);
// The inverse of STORE_EXEC_ERROR.
void LOAD_EXEC_ERROR(std::int32_t* ws, const TVKTYPE& env, EXEC_ERROR_RECORD& r);

// A list of captured (or deferred) errors: entry k holds six integers (the
// run-time status, the four codes, the instruction position) and six doubles
// (the five values and one more) at places 6(k-1)+1 .. 6k of two blocks.
struct ErrorList {
  std::int32_t int_block = 0;
  std::int32_t double_block = 0;
  std::int64_t capacity = 0;  // elements of each block
  std::int32_t count = 0;
};

struct ErrorEntry {
  std::int32_t status = 0;
  std::int32_t code[4] = {0, 0, 0, 0};
  std::int32_t position = 0;
  double value[5] = {0, 0, 0, 0, 0};
  double extra = 0.0;
};

// Appends an entry and returns its number (1-based), or 0 when a block could
// not grow (the list is then left as it was). Thread-safe: the growth and the
// write run inside the executor's critical section.
std::int32_t CAPTURE_EXEC_ERROR(std::int32_t* ws, TVKTYPE& env, ErrorList& list, const ErrorEntry& entry);
// Reads entry k back.
ErrorEntry FETCH_EXEC_ERROR(std::int32_t* ws, const TVKTYPE& env, const ErrorList& list, std::int32_t k);
// Releases both blocks.
void RELEASE_ERROR_LIST(TVKTYPE& env, ErrorList& list);

// Narrows the time limit to the running statement's own limit and puts it back.
void TIGHTEN_TIME_LIMIT(TVKTYPE& env);
void RESTORE_TIME_LIMIT(TVKTYPE& env);

// Prints n NUL-terminated texts that follow each other in a byte block.
void PRINT_TEXT_LIST(std::int32_t* ws, TVKTYPE& env, std::int32_t block, std::int32_t n);

}  // namespace tv
