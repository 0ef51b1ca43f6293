// XECUTES_P: the parallel-safe interpreter of compiled instruction lists. It
// runs one range of instruction positions of the main code block with its own
// value stack, loop frames and error record; several threads may run it at
// once on the same environment record and workspace.
#pragma once

#include <cstdint>
#include <vector>

#include "executor/exec_error.h"
#include "executor/model_access.h"
#include "state/tvktype.h"

namespace tv {

// The rows that a symbolic run defines, in lists the caller reads after the
// run, one entry per row in the order of definition. The "end" lists are
// cumulative: the k-th row (0-based) owns the entries end[k-1] .. end[k]-1 of
// its list (from 0 for the first row).
enum RowList : int {
  RL_FRAME,       // the index frame values of each row, row after row
  RL_FRAME_END,   // per row: one past its last frame value
  RL_EXPRESSION,  // per row: the expression that defined it
  RL_FRAME_HALF,  // per row: 1 when the frame holds two halves (not used here: 0)
  RL_TYPE,        // per row: its row type (ENDROW's operand)
  RL_VARS_END,    // per row: one past its last variable
  RL_VARS,        // the variables each row uses whose values are not known
  ROW_LIST_COUNT
};

// The caller's cells of one run.
struct XecutesCells {
  // Results of the run (zeroed on entry).
  std::int32_t rows_ended = 0;      // rows defined (a symbolic run) or ended
  std::int32_t marked_count = 0;    // entries appended to marked_list
  std::int32_t objective_row = 0;   // the local number of the objective row, 0 none
  std::int32_t unfinished = 0;      // 1: the run stopped at a value not known yet
  std::int32_t convexity = 0;       // the convexity opcode of the last relation, 0 none
  std::int32_t statements_run = 0;  // statements run (kept by RUN_XECUTES_P)
  std::int32_t line_reached = 0;    // the model line of the last instruction run
  // The calling thread's arrays: a marker per variable (1-based) and the
  // list of the variables marked during the run; either may be null.
  std::int32_t* markers = nullptr;
  std::int32_t* marked_list = nullptr;
  std::int32_t marked_capacity = 0;
  // Inputs: the number of the expression being run and the analysis pass.
  std::int32_t expression = 1;
  std::int32_t pass = 0;
  // The rows of a symbolic run (RowList); cleared on entry.
  std::vector<std::int32_t> rows[ROW_LIST_COUNT];
};

// Runs positions first..last (last is read again after every captured error
// and every operation that can move blocks). execute false is the symbolic
// run of the structural analysis: every ENDROW defines a row (RowList) with
// the current index frame and the variables it met whose values are not known;
// domain errors are captured and the run goes on; a condition or a subscript
// on a value not known yet ends the run as unfinished (status 0, the record's
// second and third codes name what is missing, -1 when nothing is named).
// status: 0 when the range ran to its end, else a run-time status.
// model: the model tables (the engine's own when null).
void XECUTES_P(std::int32_t* ws, TVKTYPE& env, std::int32_t first, std::int32_t& last, bool execute,
               XecutesCells& cells, EXEC_ERROR_RECORD& record, std::int32_t& status, ModelAccess* model = nullptr);

// Runs the statements of a calculation or procedure section: a local error
// record merged into the environment's when the run fails.
void RUN_XECUTES_P(std::int32_t* ws, TVKTYPE& env, std::int32_t first, std::int32_t last, std::int32_t& status,
                   ModelAccess* model = nullptr);

// Runs expression k of the separate expression code (integrals and function
// charts): positions expr_start[k] .. expr_start[k+1] - 1 of code_block.
void RUN_XECUTES_EXPR(std::int32_t* ws, TVKTYPE& env, std::int32_t code_block, std::int32_t start_block, std::int32_t k,
                      std::int32_t& status, ModelAccess* model = nullptr);

// The jumps between two stop checks.
inline constexpr std::int32_t JUMPS_PER_STOP_CHECK = 100000;
// Nested procedure calls allowed.
inline constexpr std::int32_t PROCEDURE_DEPTH_LIMIT = 64;

}  // namespace tv
