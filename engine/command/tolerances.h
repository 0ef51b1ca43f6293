// The options exchange with the host: the whole parameter table out to the
// host's tolerances record and the current values back.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// The host's arrays, each of at least PARAM_COUNT entries, 0-based.
struct ToleranceArrays {
  std::int32_t* kind;
  double *cur_d, *def_d, *min_d, *max_d;
  std::int32_t *cur_i, *def_i, *min_i, *max_i;
};

// Refreshes the table from the working cells and fills the arrays; returns
// the parameter count.
int RETTOLS(TVKTYPE& env, const ToleranceArrays& out);
// Parameters 1..count take the current values (both slots, no bound checks);
// then the cells are refreshed. A count above the table's is taken as its count.
void RECTOLS(TVKTYPE& env, int count, const double* cur_d, const std::int32_t* cur_i);

}  // namespace tv
