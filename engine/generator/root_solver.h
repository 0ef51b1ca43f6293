// The numerical side of the fixed-variable reduction: the value of one
// generated row at the current variable values (EVAL_ROW), and the solving
// of one row for one variable (SECSLV, with its reverse-communication root
// finder ROOT_STEP), with the integer roundings it applies.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// The value of generated row `row` at the current variable values. status 0;
// 8 when the row's frame holds more than 60 values; otherwise the row
// evaluator's status (5: the value is the offending value of the failure).
// aux is the evaluator's auxiliary value.
void EVAL_ROW(std::int32_t* ws, TVKTYPE& env, std::int32_t row, double& value, std::int32_t& status, double& aux);

// The integer nearest x (halves away from zero), the smallest integer not
// below x and the largest not above it; beyond +-2147483640 the bound.
double ROUND_INT(double x);
double CEIL_INT(double x);
double FLOOR_INT(double x);

// One point of the root finder: abscissa, row value, auxiliary value and
// sign (+1, -1, or 0 when the point is unusable).
struct RootPoint {
  double x = 0.0, f = 0.0, g = 0.0;
  std::int32_t s = 0;
};

// The root finder's record between steps: point 0 the newest trial, 1 and 2
// the retained points.
struct RootSearch {
  RootPoint p[3];
  std::int32_t replaced_sign = 0;  // the sign of the end the newest point replaced last
  std::int32_t last_sign = 0;      // the sign of the previous newest point
  std::int32_t phase = 0;          // 0..4; negative: the search failed
  bool started = false;
  bool converged = false;
  double x = 0.0;  // the next trial, or the root once converged
};

// One step: from the newest point (and on the first call, points 0 and 1),
// the next trial x, or convergence (the root in x).
void ROOT_STEP(RootSearch& r);

// Solves row `row` for variable `variable`: result 0 a root, unique; -1 a
// root, but the row is zero beside it too; 1 no root. The variable's value
// is left at the root (or the last trial), the row's residual at the row's
// value there. count: the evaluations that failed with an arithmetic error.
void SECSLV(std::int32_t* ws, TVKTYPE& env, std::int32_t row, std::int32_t variable, std::int32_t& count,
            std::int32_t& result);

}  // namespace tv
