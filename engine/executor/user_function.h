// @USER: calls the MYUSER export of the user function library when it was
// loaded; otherwise stands in for it: shows the arguments once and asks the
// user for the value to return for the rest of the run.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

double USER_DEFAULT(TVKTYPE& env, std::int32_t count, double* values);

// Forgets the answer (a new run asks again).
void RESET_USER_ANSWER(TVKTYPE& env);

}  // namespace tv
