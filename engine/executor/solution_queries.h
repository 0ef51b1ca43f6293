// The solution queries of calculation sections and output expressions, the
// same in both interpreters: row values (PUSHSR), @DUAL, @STATUS, @ITERS,
// @OBJBND, @RANGEU and @RANGED, and the scenarios of a stochastic solve
// (@SPNUMSCENE, @SPPRBSCENE, @SPMEAN, @SPSTDDEV, @SPMIN, @SPMAX). They read
// the current solution through the solution accessor.
#pragma once

#include <cstdint>

#include "executor/model_access.h"
#include "executor/value_stack.h"

namespace tv {

// True when op is one of them; status is the run status of the query.
bool solution_query(Machine& m, ModelAccess& model, std::int32_t op, std::int32_t w1, std::int32_t& status);

// The arguments a query takes from the stack (-1 when op is none of them).
int solution_query_arity(ModelAccess& model, std::int32_t op, std::int32_t w1);

// @SPLOADSCENE( k): stored scenario k of the last stochastic solve becomes
// the current solution; the run status (313 a number that is not a
// scenario's, 320 a scenario not stored).
std::int32_t load_scenario_statement(Machine& m);

}  // namespace tv
