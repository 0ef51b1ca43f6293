// EVALEXP: the serial evaluator of one compiled expression, for set
// conditions, generated rows and output operations. It runs only the
// expression part of the instruction set and refuses statements; errors are
// deferred: an error reaches the caller only when its value reaches the
// result.
#pragma once

#include <cstdint>

#include "executor/model_access.h"
#include "state/tvktype.h"

namespace tv {

// Statuses of EVALEXP.
namespace eval_status {
inline constexpr std::int32_t OK = 0;
inline constexpr std::int32_t REFUSED = 2;        // a refused opcode's value reached the result
inline constexpr std::int32_t DOMAIN = 5;         // result: the first double of the record
inline constexpr std::int32_t LIST_FULL = 7;      // the deferred-error list could not grow
inline constexpr std::int32_t STACK_FULL = 8;     // message 85
inline constexpr std::int32_t SET_NOT_READY = 9;  // result: the set's number
}  // namespace eval_status

// The last position that runs to the end of a row.
inline constexpr std::int32_t EVAL_TO_END = 2147483640;

// Evaluates positions first..last of the code in block code_block with the
// enclosing loop indices frame[0..frame_count-1]. stop_position: on entry,
// above 0 stops at the next BEGROW; on return, where the evaluation stopped.
// arg8 and arg10 are passed over. Returns true when the expression pushed a
// variable whose kind code is below 4.
bool EVALEXP(std::int32_t* ws, TVKTYPE& env, std::int32_t code_block, std::int32_t first, std::int32_t last,
             const std::int32_t* frame, std::int32_t frame_count, std::int32_t arg8, std::int32_t arg10,
             std::int32_t& stop_position, std::int32_t& status, double& aux, double& result,
             ModelAccess* model = nullptr);

}  // namespace tv
