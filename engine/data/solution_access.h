// The values of variables and rows in the forms the data interfaces and the
// list reports hand out: value, reduced cost or dual price, and the two
// range values, each snapped to zero as every report shows it.
#pragma once

#include <cstdint>

#include "data/row_gather.h"
#include "state/tvktype.h"

namespace tv {

enum SolutionValueStatus : std::int32_t {
  SOLUTION_OK = 0,
  SOLUTION_DUALS_OFF = 1,    // a reduced cost or dual price while DUALCO is 0
  SOLUTION_RANGES_OFF = 2,   // a range while range analysis is off (DUALCO not 2, or integers)
  SOLUTION_SUBSTITUTED = 3,  // a range of a row object one of whose rows was substituted out
};

// which: 0 the value, 1 the reduced cost, 2 and 3 the range values.
std::int32_t variable_form_value(std::int32_t* ws, const TVKTYPE& env, std::int32_t v, std::int32_t which, double& x);
// Row k (0-based) of a gathering; which: 0 slack, 1 dual price, 2 and 3 the
// range values of its right-hand side.
std::int32_t row_form_value(std::int32_t* ws, const TVKTYPE& env, const RowGather& g, std::int32_t k,
                            std::int32_t which, bool substituted, double& x);
// The special figures of output items: -1 the model's status code, -2 the
// iterations, -3 the run time, -4 the objective bound.
double special_figure(const TVKTYPE& env, std::int32_t code);

}  // namespace tv
