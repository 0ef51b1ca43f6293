// The custom solver-parameter list: (parameter id, type, value) entries that
// the engine hands to the solver library beside its own parameters, set by
// the APISET command (command/apiset.h) and by models (@APISET); and the
// solver library's parameter file PELKA.PAR in the working directory.
#pragma once

#include <cstdint>
#include <vector>

#include "state/tvktype.h"

namespace tv {

struct ApiParam {
  double id;
  double type;  // 0 integer, any other value double
  double value;
};

// Writes the list to the screen unit (nothing when it is empty).
void APISET_LIST(std::int32_t* ws, TVKTYPE& env);
// Replaces the entry with the same id or appends one; status 1 when the list
// cannot grow (nothing changes then).
void APISET_STORE(std::int32_t* ws, TVKTYPE& env, double id, double type, double value, std::int32_t& status);
void APISET_CLEAR(TVKTYPE& env);
// A copy of the list, and the list put back from a copy with its changed
// flag (a run's own settings last only for the run).
std::vector<ApiParam> APISET_SNAPSHOT(std::int32_t* ws, const TVKTYPE& env);
void APISET_PUT_BACK(std::int32_t* ws, TVKTYPE& env, const std::vector<ApiParam>& list, std::int32_t changed);
// Entry k (0-based) of the list.
ApiParam apiset_entry(std::int32_t* ws, const TVKTYPE& env, int k);
// Applies PELKA.PAR and then the list to the solver library's environment and model.
void READ_API_PARAMS(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
