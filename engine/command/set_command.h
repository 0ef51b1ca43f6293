// The SET command: shows or changes one parameter by index or keyword, or
// restores every default; and the parameter listing of the HELP text for SET.
#pragma once

#include <cstdint>

#include "state/fixed_text.h"
#include "state/tvktype.h"

namespace tv {

// The body of SET: operands from the rest of the command line, prompting for
// what is missing.
void DOSET(std::int32_t* ws, TVKTYPE& env);
// Asks for the external solver code and module name. True when a code was
// given (code 0..6, name filled for codes 1..6) or when nothing was given
// (code -1); false on invalid input.
bool ASK_XSOLVER(std::int32_t* ws, TVKTYPE& env, std::int32_t& code, FixedText<TEXT_LEN>& name);
// The listing of parameters 1..129 with their marks, values and descriptions,
// and the note on parameters not at their defaults. The LINLEN line shows
// linlen_shown (the width in force before HELP widened it).
void PARAM_LISTING(TVKTYPE& env, std::int64_t unit, std::int32_t linlen_shown);

}  // namespace tv
