// The parameters the library knows (PX_PARAMETER_LIST of pelka_constants.h)
// and their values in an environment or a model.
#pragma once

#include "store/store.h"

namespace pelka {

// The entry of a parameter number in the list of pelka_constants.h; null
// for a number the library does not know.
const ParameterInfo* find_param(int number);
ParamMap default_params();

// Sets a parameter of `params`. `stochastic_setter` says which setter was
// called; an environment setter (`env` true) accepts only regular
// parameters, a model setter both kinds.
int set_param(ParamMap& params, int number, bool is_int, double value, bool env, bool stochastic_setter);

int int_param(const ParamMap& params, int number);

// The threads of the library's own parallel work (loading, laying out the
// LP): the thread parameter when a caller set it, else the OpenMP run
// time's default; 1 to 64.
int thread_count(const ParamMap& params);
double double_param(const ParamMap& params, int number);

}  // namespace pelka
