/*
 * Holds the single table through which the executor calls services of other subsystems. The
 * solver, debugger, set generation and row entries start as stubs that pass the service's name to
 * not_built, while the time limit and clock work at once. The solution accessor starts null, so
 * callers test it before the call.
 */
#include "executor/neighbour_services.h"

#include "kernel/internal_stop.h"
#include "reports/run_time.h"
#include "solver/time_limit.h"

namespace tv {

namespace {

void solver_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t, const std::int32_t*,
                    std::string_view, std::int32_t&) {
  not_built("the solve driver (SOLVER)");
}
void dodebug_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t, const std::int32_t*) {
  not_built("the model debugger (DODEBUG)");
}
void generate_set_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t&) {
  not_built("derived-set generation (GENERATE_SET)");
}
void eval_row_missing(std::int32_t*, TVKTYPE&, std::int32_t, double&, std::int32_t&) {
  not_built("the row evaluator (EVAL_ROW)");
}

double clock_runtime(TVKTYPE& env) { return CLOCKGETRUNTIME(env); }

}  // namespace

NeighbourServices& neighbours() {
  // Built on the first call, so an owner that writes its entry during static initialization finds
  // the table ready.
  static NeighbourServices table{solver_missing,   dodebug_missing,   generate_set_missing,
                                 eval_row_missing, nullptr, TIMELIMIT_REACHED,
                                 clock_runtime};
  return table;
}

}  // namespace tv
