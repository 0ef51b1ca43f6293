// XECUTES_P: the parallel-safe interpreter of compiled instruction lists. It
// runs one range of instruction positions of the main code block with its own
// value stack, loop frames and error record; several threads may run it at
// once on the same environment record and workspace.
#pragma once

#include <cstdint>

#include "executor/exec_error.h"
#include "executor/model_access.h"
#include "kernel/tvktype.h"

namespace tv {

// The caller's cells of one run.
struct XecutesCells {
  // Results of the run (zeroed on entry): rows ended, variables marked, and
  // the count of statements run (result 26, kept in the environment record
  // by RUN_XECUTES_P).
  std::int32_t rows_ended = 0;       // 7
  std::int32_t marked_count = 0;     // 8: entries appended to marked_list
  std::int32_t result11 = 0;
  std::int32_t result12 = 0;
  std::int32_t result15 = 0;
  std::int32_t statements_run = 0;   // 26
  // The calling thread's arrays: a marker per variable (1-based) and the
  // list of the variables marked during the run; either may be null.
  std::int32_t* markers = nullptr;    // 9
  std::int32_t* marked_list = nullptr;  // 10
  std::int32_t marked_capacity = 0;
  std::int32_t input13 = 1;
  std::int32_t input14 = 0;
  // Ten work arrays a run may allocate on the C heap; the caller frees them.
  void* work[10] = {};
};

// Runs positions first..last (last is read again after every captured error
// and every operation that can move blocks). execute false is the symbolic
// run of the structural analysis: domain errors are captured and the run goes
// on. status: 0 when the range ran to its end, else a run-time status.
// model: the model tables (the engine's own when null).
void XECUTES_P(std::int32_t* ws, TVKTYPE& env, std::int32_t first, std::int32_t& last,
               bool execute, XecutesCells& cells, EXEC_ERROR_RECORD& record,
               std::int32_t& status, ModelAccess* model = nullptr);

// Runs the statements of a calculation or procedure section: a local error
// record merged into the environment's when the run fails.
void RUN_XECUTES_P(std::int32_t* ws, TVKTYPE& env, std::int32_t first, std::int32_t last,
                   std::int32_t& status, ModelAccess* model = nullptr);

// Runs expression k of the separate expression code (integrals and function
// charts): positions expr_start[k] .. expr_start[k+1] - 1 of code_block.
void RUN_XECUTES_EXPR(std::int32_t* ws, TVKTYPE& env, std::int32_t code_block,
                      std::int32_t start_block, std::int32_t k, std::int32_t& status,
                      ModelAccess* model = nullptr);

// The jumps between two stop checks.
inline constexpr std::int32_t JUMPS_PER_STOP_CHECK = 100000;
// Nested procedure calls allowed.
inline constexpr std::int32_t PROCEDURE_DEPTH_LIMIT = 64;

}  // namespace tv
