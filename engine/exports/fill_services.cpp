// The top floor fills the table of upward services (kernel/upward_services.h)
// with the routine of the floor that owns each entry. An entry whose owner is
// not built yet keeps its missing routine, which fails loudly.
#include "command/command_table.h"
#include "executor/xecutes.h"
#include "exports/startup.h"
#include "generator/root_solver.h"
#include "generator/set_generation.h"
#include "kernel/upward_services.h"
#include "reports/look.h"

namespace tv {

void fill_upward_services() {
  UpwardServices& s = upward();
  s.list_model_lines = LOOK2;
  s.takes_secret_argument = [](std::string_view word) {
    return takes_secret_argument(match_command_word(word));
  };
  s.run_calc_code = [](std::int32_t* ws, TVKTYPE& env, std::int32_t first, std::int32_t last,
                       std::int32_t& status) { RUN_XECUTES_P(ws, env, first, last, status); };
  s.generate_set = GENERATE_SET;
  s.eval_row = [](std::int32_t* ws, TVKTYPE& env, std::int32_t row, double& value, std::int32_t& status) {
    double aux = 0.0;
    EVAL_ROW(ws, env, row, value, status, aux);
  };
  // Not built yet, so left missing: solver and dodebug (the solve driver and
  // the model debugger), get_var_solution (the solution blocks of a solve).
}

}  // namespace tv
