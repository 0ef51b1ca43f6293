// The values of variables and rows in the forms the data interfaces, the
// spreadsheet and database exports and the list reports hand out: value,
// reduced cost or dual price, and the two range values, each snapped to
// zero as every report shows it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/row_gather.h"
#include "state/tvktype.h"

namespace tv {

enum SolutionValueStatus : std::int32_t {
  SOLUTION_OK = 0,
  SOLUTION_DUALS_OFF = 1,         // a reduced cost or dual price while DUALCO is 0
  SOLUTION_RANGES_OFF = 2,        // a range while range analysis is off (DUALCO not 2, or integers)
  SOLUTION_SUBSTITUTED = 3,       // a range of a row object one of whose rows was substituted out
  SOLUTION_BAD_OBJECT = 4,        // the row object's index is out of range (GATHER_BAD_OBJECT)
  SOLUTION_NO_MEMORY = 5,         // the rows could not be gathered (GATHER_NO_MEMORY)
  SOLUTION_TOO_MANY_INDICES = 6,  // GATHER_TOO_MANY_INDICES
};

// which: 0 the value, 1 the reduced cost, 2 the allowable increase and 3 the
// allowable decrease of its objective coefficient (1e30 for a variable that
// is no column of the solver's model).
std::int32_t variable_form_value(std::int32_t* ws, const TVKTYPE& env, std::int32_t v, std::int32_t which, double& x);
// Row k (0-based) of a gathering; which: 0 slack, 1 dual price, 2 and 3 the
// allowable increase and decrease of its right-hand side.
std::int32_t row_form_value(std::int32_t* ws, const TVKTYPE& env, const RowGather& g, std::int32_t k,
                            std::int32_t which, bool substituted, double& x);

// The values of a list of variables (a variable number at or below 0 reads
// 0), or of the rows of row object `object`, in form `which`; the first
// status that is not SOLUTION_OK ends the list.
std::int32_t variable_form_values(std::int32_t* ws, const TVKTYPE& env, std::span<const std::int32_t> variables,
                                  std::int32_t which, std::vector<double>& out);
std::int32_t row_object_values(std::int32_t* ws, const TVKTYPE& env, std::int32_t object, std::int32_t which,
                               std::vector<double>& out);

// The special figures of output items: -1 the model's status code, -2 the
// iterations, -3 the run time, -4 the objective bound (an optimum is its own
// bound).
double special_figure(const TVKTYPE& env, std::int32_t code);

}  // namespace tv
