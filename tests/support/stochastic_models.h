// The stochastic models the solve, file and report tests share, and a solve
// of a model through GO that gives its objective.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solver/solve_helpers.h"
#include "support/model_helpers.h"
#include "support/recording_host.h"

namespace tvtest {

inline Lines joined(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The objective of the model after GO (the expected objective of a
// stochastic one), from the figures the summary prints; NaN when the solve
// found none.
inline double solve(Engine& e, const Lines& model, const Lines& before = {}) {
  Lines commands = before;
  commands.insert(commands.begin(), "SET TERSEO 1");
  commands.push_back("GO");
  const std::string out = run_lines(e, with_model(model, commands));
  if (objectives(out).empty()) {
    ADD_FAILURE() << out;
    return std::nan("");
  }
  return e.env().compiler.tables.stochastic >= 0 ? e.env().generator.stochastic.ev : e.env().solver.objective;
}

// The newsvendor: buy at 4 before the demand is known, sell at 10, return
// what is left for 1; the rows, then the demand's three outcomes as a table
// or as a table over the attributes.
inline const Lines NEWSVENDOR_ROWS = {"SETS:",
                                      " SCEN /1..3/: PROB, DEM;",
                                      "ENDSETS",
                                      "DATA:",
                                      " PROB = 0.3 0.5 0.2;",
                                      " DEM = 60 100 140;",
                                      "ENDDATA",
                                      "MAX = 10*SOLD - 4*BUY + LEFT;",
                                      "[SUP] SOLD <= BUY;",
                                      "[CAPD] SOLD <= DEMAND;",
                                      "[INV] LEFT = BUY - SOLD;"};
inline const Lines NEWSVENDOR = joined(
    NEWSVENDOR_ROWS, {"@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPTABLESHAPE('DTAB', 3, 1);",
                      "@FOR(SCEN(s): @SPTABLEOUTC('DTAB', PROB(s), DEM(s)));", "@SPTABLEINST('DTAB', 'DI');",
                      "@SPTABLERNDV('DI', DEMAND);"});
inline const Lines NEWSVENDOR_BY_ATTRIBUTES = joined(
    NEWSVENDOR_ROWS, {"@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPDISTTABLE(DEM, DEMAND, PROB);"});

// The farmer: acres now, purchases and sales once the yields are known;
// three equally likely yields.
inline const Lines FARMER = {
    "SETS:",
    " CROP /WHEAT CORN BEETS/: COST, ACRES, YIELD;",
    " SCEN /1..3/;",
    " OUTC(SCEN, CROP): Y;",
    "ENDSETS",
    "DATA:",
    " COST = 150 230 260;",
    " Y = 3 3.6 24  2.5 3 20  2 2.4 16;",
    "ENDDATA",
    "MIN = @SUM(CROP(c): COST(c) * ACRES(c)) + 238*BUYW - 170*SELLW + 210*BUYC - 150*SELLC - 36*SELLB - 10*EXTRAB;",
    "[LAND] @SUM(CROP(c): ACRES(c)) <= 500;",
    "[FEEDW] YIELD(1) * ACRES(1) + BUYW - SELLW >= 200;",
    "[FEEDC] YIELD(2) * ACRES(2) + BUYC - SELLC >= 240;",
    "[BEETS] SELLB + EXTRAB <= YIELD(3) * ACRES(3);",
    "[QUOTA] SELLB <= 6000;",
    "@FOR(CROP(c): @SPSTGVAR(0, ACRES(c)); @SPSTGRNDV(1, YIELD(c)));",
    "@SPTABLESHAPE('YIELDS', 3, 3);",
    "@FOR(SCEN(s): @SPTABLEOUTC('YIELDS', 1/3); @FOR(CROP(c): @SPTABLEOUTC('YIELDS', Y(s, c))));",
    "@SPTABLEINST('YIELDS', 'Y1');",
    "@FOR(CROP(c): @SPTABLERNDV('Y1', YIELD(c)));"};

// Three stages: buy now at 1, learn the first demand, buy more at 2 and
// carry stock (0.1), learn the second demand; a shortage costs 5 and stock
// left at the end 0.5. Two demands in each stage.
inline const Lines THREE_STAGES = {"MIN = X0 + 0.1*I1 + 5*S1 + 2*X1 + 5*S2 + 0.5*I2;",
                                   "[BAL1] I1 - S1 = X0 - D1;",
                                   "[BAL2] I2 - S2 = I1 + X1 - D2;",
                                   "@SPSTGVAR(0, X0); @SPSTGVAR(1, X1); @SPSTGVAR(1, I1); @SPSTGVAR(1, S1);",
                                   "@SPSTGRNDV(1, D1); @SPSTGRNDV(2, D2);",
                                   "@SPTABLESHAPE('T1', 2, 1); @SPTABLEOUTC('T1', 0.5, 1, 0.5, 3);",
                                   "@SPTABLESHAPE('T2', 2, 1); @SPTABLEOUTC('T2', 0.4, 1); @SPTABLEOUTC('T2', 0.6, 4);",
                                   "@SPTABLEINST('T1', 'I1'); @SPTABLERNDV('I1', D1);",
                                   "@SPTABLEINST('T2', 'I2'); @SPTABLERNDV('I2', D2);"};

}  // namespace tvtest
