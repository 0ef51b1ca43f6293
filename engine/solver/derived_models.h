// Models derived from the generated one, shown as model text: the dual of a
// linear program (DUAL, @GENDUAL). The derived text is listed on the output
// unit; the user's model text and solver model are put back afterwards.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// The dual of the generated linear program, listed as model text. A hidden
// model gives message 111, a model with integer or nonlinear parts message
// 272, a failed library call message 191; every path leaves the user's
// model as it was.
void GEN_DUAL_MODEL(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
