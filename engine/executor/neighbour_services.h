// Services of the subsystems above the executor that its instructions call:
// the solve driver, the model debugger, set generation, row evaluation, the
// solution accessor, the time limit and the run clock. The executor knows
// them only through this table, which their owners fill in when their objects
// are linked; an entry whose owner is not built yet fails loudly.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

struct NeighbourServices {
  // The solve driver in a mode on n submodels (n = 0: the whole model); file
  // is the file name of the statements that write one (empty otherwise).
  void (*solver)(std::int32_t* ws, TVKTYPE& env, std::int32_t mode, std::int32_t count,
                 const std::int32_t* submodels, std::string_view file, std::int32_t& status);
  // The model debugger.
  void (*dodebug)(std::int32_t* ws, TVKTYPE& env, std::int32_t mode, std::int32_t count,
                  const std::int32_t* submodels);
  // Generates the members of a derived set; status 0 on success.
  void (*generate_set)(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t& status);
  // The value of one generated row at the current variable values.
  void (*eval_row)(std::int32_t* ws, TVKTYPE& env, std::int32_t row, double& value,
                   std::int32_t& status);
  // The current solution value of a variable; null until the solution blocks
  // exist, when the value in the variable tables is the current one.
  void (*get_var_solution)(std::int32_t* ws, TVKTYPE& env, std::int32_t variable,
                           double& value);
  // True when the run clock has reached the time limit.
  bool (*timelimit_reached)(TVKTYPE& env);
  // Seconds elapsed on the run clock.
  double (*clock_runtime)(TVKTYPE& env);
};

NeighbourServices& neighbours();

}  // namespace tv
