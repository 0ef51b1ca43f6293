// The top floor fills the table of upward services (kernel/upward_services.h)
// with the routine of the floor that owns each entry. An entry whose owner is
// not built yet keeps its missing routine, which fails loudly.
#include "binding/binding.h"
#include "command/command_table.h"
#include "data/data_io.h"
#include "data/output_ops.h"
#include "executor/xecutes.h"
#include "exports/startup.h"
#include "generator/root_solver.h"
#include "generator/set_generation.h"
#include "kernel/upward_services.h"
#include "model/object_names.h"
#include "model/solution_values.h"
#include "reports/fixed_var_report.h"
#include "reports/formulation.h"
#include "reports/look.h"
#include "reports/scenario_store.h"
#include "reports/solution_report.h"
#include "solver/callbacks.h"
#include "solver/debugger.h"
#include "solver/ranges.h"
#include "solver/solve_driver.h"
#include "solver/solve_paths.h"

namespace tv {

void fill_upward_services() {
  UpwardServices& s = upward();
  s.list_model_lines = LOOK2;
  s.solution_report = OUTSOL;
  s.formulation_report = FORMULATION_REPORT;
  s.fixed_var_report = FIXED_VAR_REPORT;
  s.report_name_list = REPORT_NAME_LIST;
  s.store_scenarios = STORE_SCENARIOS;
  s.select_scenario = [](std::int32_t* ws, TVKTYPE& env, std::int32_t k, std::int32_t& status) {
    std::int32_t parts = 0;
    SELECT_SCENARIO_SOLUTION(ws, env, k, parts, status);
  };
  s.scenario_stats = [](std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t object, double figures[4],
                        std::int32_t& status) {
    ScenarioStatistics out{};
    SCENARIO_STATS(ws, env, kind, object, -1, out, status);
    figures[0] = out.mean;
    figures[1] = out.stddev;
    figures[2] = out.min;
    figures[3] = out.max;
  };
  s.library_error_text = LIBRARY_ERROR_TEXT;
  s.object_name = object_name;
  s.run_output_ops = RUN_OUTPUT_OPS;
  s.data_io = RUN_DATA_IO;
  s.takes_secret_argument = [](std::string_view word) { return takes_secret_argument(match_command_word(word)); };
  s.run_calc_code = [](std::int32_t* ws, TVKTYPE& env, std::int32_t first, std::int32_t last, std::int32_t& status) {
    RUN_XECUTES_P(ws, env, first, last, status);
  };
  s.generate_set = GENERATE_SET;
  s.eval_row = [](std::int32_t* ws, TVKTYPE& env, std::int32_t row, double& value, std::int32_t& status) {
    double aux = 0.0;
    EVAL_ROW(ws, env, row, value, status, aux);
  };
  // The statements of calculation sections run the solve driver with run
  // flags 0: the run clock goes on.
  s.solver = [](std::int32_t* ws, TVKTYPE& env, std::int32_t mode, std::int32_t count, const std::int32_t* submodels,
                std::int32_t argument, std::string_view file,
                std::int32_t& status) { status = SOLVER(ws, env, mode, count, submodels, 0, argument, file, 0); };
  // The value of a solved model's variable from the solution accessor; any
  // other value as the caller read it.
  s.get_var_solution = [](std::int32_t* ws, TVKTYPE& env, std::int32_t variable, double& value) {
    const VariableTables& v = env.compiler.tables.vars;
    if (!solution_loaded(env) || variable < 1 || variable > v.count || v.real_id[VT_VALUE] <= 0) return;
    double cost = 0.0;
    GET_VAR_SOLUTION(ws, env, variable, value, cost, 0);
  };
  s.range_report = RANGE_REPORT_CHECKED;
  // @DEBUG passes mode -1: the debugger runs from a model.
  s.dodebug = [](std::int32_t* ws, TVKTYPE& env, std::int32_t mode, std::int32_t count, const std::int32_t* submodels) {
    DODEBUG(ws, env, mode != 0, submodels, count);
  };
  s.model_row_of_solver_row = [](std::int32_t* ws, TVKTYPE& env, std::int32_t row) -> std::int32_t {
    return env.solver.numeric_row_named != 0 ? MAPSOLVERROW(ws, env, row) : 0;
  };
  s.usercalc_relay = USERCALC_RELAY;
}

}  // namespace tv
