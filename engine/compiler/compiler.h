// The model compiler proper: one call compiles one statement of the model
// text from the compile buffer, appends its instructions to the compiled code
// and enters its names, sets and attributes into the model tables.
#pragma once

#include <cstdint>

#include "compiler/grammar.h"
#include "state/tvktype.h"

namespace tv {

// The compiler state at the start of a model text, and the state of its END.
inline constexpr std::int32_t START_STATE = state_number(State::ModelTextStart);
inline constexpr std::int32_t END_STATE = state_number(State::EndOfModel);
static_assert(START_STATE == 126 && END_STATE == 15);

// state: in, the state to start from; out, the state the call ended in.
// insert: out, the compile-buffer position of the token an error names.
// calc_mode: set while calculation or procedure statements are compiled.
// procedure, submodel: the open procedure and submodel (positive while open).
// outline_mode: 2 or more feeds the outline (not kept in this build).
// thread_safe: out, 1 when every token of the statement allows parallel runs.
// status: 0, or a compile error code (compile_codes.h; printed as its message).
void COMPILER(std::int32_t* ws, TVKTYPE& env, std::int32_t& state, std::int32_t& insert, std::int32_t& calc_mode,
              std::int32_t& procedure, std::int32_t& submodel, std::int32_t outline_mode, std::int32_t& thread_safe,
              std::int32_t& status);

}  // namespace tv
