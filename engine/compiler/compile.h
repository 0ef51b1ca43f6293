// The compile driver: turns the current model text into compiled instruction
// lists and model tables, statement by statement, runs calculation sections
// at once and keeps procedures apart.
#pragma once

#include <cstdint>

#include "kernel/message_numbers.h"
#include "state/tvktype.h"

namespace tv {

// TRUE (-1) when the model is ready (compiled now, or no compilation needed),
// FALSE (0) after a reported failure. outline_mode 2 or more feeds the outline.
std::int32_t COMPILE(std::int32_t* ws, TVKTYPE& env, std::int32_t outline_mode);

// Reports a run-time status of a calculation section (codes 1..122) as its
// numbered message.
void COMPILE_ERRMSG(std::int32_t* ws, TVKTYPE& env, std::int32_t code);
// The message of a run-time status (the one COMPILE_ERRMSG prints).
Msg run_status_message(std::int32_t code);

// FALSE in the engine library; the callable build answers TRUE.
bool IS_CALLABLE_BUILD();

// TRUE when the compiled sets fail the check (a sparse set whose members are
// out of order stops the engine with "UNSORTED SPARSE SET").
bool POST_COMPILE_CHECK(std::int32_t* ws, TVKTYPE& env, std::int32_t flags);

}  // namespace tv
