// Models derived from the generated one, shown as model text: the dual of a
// linear program (DUAL, @GENDUAL), the deterministic equivalent of a
// stochastic program (XDETEQ, @GENXDET) and the model of one of its
// scenarios (SCENE, @GENSCENE). The derived text is listed on the output
// unit; the user's model text and solver model are put back afterwards,
// and the next run compiles and generates the user's model anew.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// The dual of the generated linear program, listed as model text. A hidden
// model gives message 111, a model with integer or nonlinear parts message
// 272, a failed library call message 191; every path leaves the user's
// model as it was.
void GEN_DUAL_MODEL(std::int32_t* ws, TVKTYPE& env);

// The deterministic equivalent of the generated stochastic program. A model
// that is not stochastic gives message 317, a hidden one 111, a library
// that cannot build it 316.
void GEN_DETEQ_MODEL(std::int32_t* ws, TVKTYPE& env);

// The model of scenario k (1-based): 317, 111 as above; a scenario outside
// 1 .. the scenario count message 314; a library that cannot build it 321.
void GEN_SCENARIO_MODEL(std::int32_t* ws, TVKTYPE& env, std::int32_t scenario);

}  // namespace tv
