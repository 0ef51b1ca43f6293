// The executor region of the environment record.
#pragma once

#include <cstdint>

namespace tv {

struct ExecutorState {
  // The default @USER function: the answer the user gave for the rest of the run.
  std::int32_t user_answered;   // 0 until answered, then 1
  std::int32_t user_prompting;  // logical: -1 while the question is open
  double user_answer;
  // Result 26 of the last run of a calculation section.
  std::int32_t last_run_result;
  // The time limit around one statement (TIGHTEN_TIME_LIMIT): the limit of
  // the statement in seconds (0: none) and the time-limit cell saved before.
  std::int32_t statement_time_limit;
  std::int32_t saved_time_limit;
  // The fourth and fifth doubles of the run-time error record (the first three
  // are the message inserts MSG_REAL1..3).
  double run_error_value45[2];
  // The model line current when the serial evaluator last ran (LINEMARK).
  std::int32_t current_line;
  // Blanks that ended the text @WRITE wrote last: written only when more text
  // follows on the same line, so that the line writer's trimming keeps them.
  std::int32_t write_pending_blanks;
  // While an output operation evaluates its write list: the address of the
  // list that collects the written items (kernel/write_items.h); 0 otherwise.
  std::intptr_t write_capture;
};

}  // namespace tv
