// The parameters the library knows: number, type, scope and default.
#pragma once

#include "store/store.h"

namespace pelka {

enum class ParamScope { regular, stochastic };

struct ParamDef {
  int number;
  bool is_int;
  ParamScope scope;
  double default_value;
};

// Parameter numbers that the LP backend applies.
namespace param {
inline constexpr int LP_ITERATION_LIMIT = 1030;  // -1: none
inline constexpr int LP_TIME_LIMIT = 1252;       // seconds, -1: none
inline constexpr int PRIMAL_TOLERANCE = 1254;
inline constexpr int OPTIMALITY_TOLERANCE = 1257;
inline constexpr int BARRIER_CROSSOVER = 1251;   // 1: cross over to a basis
inline constexpr int SCALING = 1029;             // 0: none
inline constexpr int PRESOLVE = 1041;            // 0: none
inline constexpr int THREADS = 1048;             // threads of a load (and of the solvers)
}  // namespace param

const ParamDef* find_param(int number);
ParamMap default_params();

// Sets a parameter of `params`. `stochastic_setter` says which setter was
// called; an environment setter (`env` true) accepts only regular
// parameters, a model setter both kinds.
int set_param(ParamMap& params, int number, bool is_int, double value, bool env,
              bool stochastic_setter);

int int_param(const ParamMap& params, int number);

// The threads of the library's own parallel work (loading, laying out the
// LP): the thread parameter when a caller set it, else the OpenMP run
// time's default; 1 to 64.
int thread_count(const ParamMap& params);
double double_param(const ParamMap& params, int number);

}  // namespace pelka
