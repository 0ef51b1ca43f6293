// The solve driver and the solve paths through the command language: models
// typed at the prompt, GO, calculation sections that solve, the parameters
// a run restores, the limits and interrupts, the concurrent linear solve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "pelka.h"
#include "kernel/messages.h"
#include "solver/result_summary.h"
#include "solver/solve_driver.h"
#include "solver/solve_paths.h"
#include "solver/solver_params.h"
#include "solve_helpers.h"
#include "support/model_helpers.h"
#include "support/recording_host.h"

namespace {

using tvtest::count_of;
using tvtest::host;
using tvtest::objectives;
using tvtest::with_model;

// A transportation LP of n x n links.
std::vector<std::string> transport(int n) {
  const std::string size = std::to_string(n);
  return {"SETS:",
          " SRC /1.." + size + "/: SUPPLY;",
          " DST /1.." + size + "/: DEMAND;",
          " LINK(SRC, DST): COST, X;",
          "ENDSETS",
          "CALC:",
          " @FOR(LINK(I, J): COST(I, J) = 1 + @MOD(I*7 + J*13, 100));",
          " @FOR(SRC(I): SUPPLY(I) = 100);",
          " @FOR(DST(J): DEMAND(J) = 100);",
          "ENDCALC",
          "MIN = @SUM(LINK(I, J): COST(I, J) * X(I, J));",
          "@FOR(SRC(I): @SUM(DST(J): X(I, J)) <= SUPPLY(I));",
          "@FOR(DST(J): @SUM(SRC(I): X(I, J)) >= DEMAND(J));"};
}

std::int32_t model_int_parameter(TVKTYPE& env, int param) {
  int value = 0;
  EXPECT_EQ(PXgetModelIntParameter(reinterpret_cast<pxModel>(env.run.px_model), param, &value), 0) << param;
  return value;
}

// A calculation section that changes data and solves 20 times prints every
// new solution, and GO does not solve the whole model once more.
TEST(SolveDriver, CalcSectionSolvesTwentyTimesInALoop) {
  tvtest::Engine e;
  const std::string out = e.run(with_model(
      {"SETS:", " RUNS /1..20/;", " P /1..2/: CAP, X;", "ENDSETS", "DATA:", " CAP = 1 1;", "ENDDATA",
       "MAX = X(1) + 2 * X(2);", "@FOR(P(I): X(I) <= CAP(I));", "CALC:", " @SET('TERSEO', 1);",
       " @FOR(RUNS(K): CAP(2) = K; @SOLVE(); @WRITE('RUN ', K, ' X2 ', X(2), ' OBJ ', @OBJBND(), @NEWLINE(1)););",
       "ENDCALC"},
      {"GO"}));
  EXPECT_EQ(count_of(out, "Global optimal solution found."), 20);
  const std::vector<double> obj = objectives(out);
  ASSERT_EQ(obj.size(), 20u);
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(obj[static_cast<std::size_t>(k - 1)], 1.0 + 2.0 * k);
    EXPECT_NE(
        out.find("RUN " + std::to_string(k) + " X2 " + std::to_string(k) + " OBJ " + std::to_string(1 + 2 * k) + "\n"),
        std::string::npos)
        << k;
  }
  // The model set TERSEO for the run only.
  EXPECT_EQ(tv::icell(e.env(), tv::prm::TERSEO), 0);
  EXPECT_EQ(e.env().solver.solve_depth, 0);
}

// A submodel solves alone: its rows and objective, none of the other's.
TEST(SolveDriver, SubmodelSolvesAlone) {
  tvtest::Engine e;
  const std::string out = e.run(
      with_model({"SUBMODEL SMALL:", " MAX = X;", " [CX] X <= 3;", "ENDSUBMODEL", "SUBMODEL LARGE:", " MAX = Y;",
                  " [CY] Y <= 5;", "ENDSUBMODEL", "CALC:", " @SOLVE( SMALL);", " @SOLVE( LARGE);", "ENDCALC"},
                 {"GO"}));
  EXPECT_EQ(objectives(out), (std::vector<double>{3.0, 5.0}));
  const std::size_t second = out.find("Global optimal solution found.", out.find("Global optimal solution found.") + 1);
  ASSERT_NE(second, std::string::npos);
  const std::string first_report = out.substr(0, second), second_report = out.substr(second);
  EXPECT_NE(first_report.find("CX"), std::string::npos);
  EXPECT_EQ(first_report.find("CY"), std::string::npos);
  EXPECT_NE(second_report.find("CY"), std::string::npos);
  EXPECT_EQ(second_report.find("CX"), std::string::npos);
}

// The parameters in force before a run are in force after it, whatever the
// model set; a nested solve does not end the run.
TEST(SolveDriver, ARunPutsTheParametersBack) {
  tvtest::Engine e;
  tv::icell(e.env(), tv::prm::ITRLIM) = 0;
  e.run(with_model(
      {"MAX = X;", "X <= 2;", "CALC:", " @SET('ITRLIM', 77);", " @SET('PRECIS', 9);", " @SOLVE();", "ENDCALC"},
      {"GO"}));
  EXPECT_EQ(tv::icell(e.env(), tv::prm::ITRLIM), 0);
  EXPECT_EQ(tv::icell(e.env(), tv::prm::PRECIS), 7);
}

// The parameter push: the values the library receives for the options.
TEST(SolverParams, TheOptionsReachTheLibrary) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  e.run(with_model({"MAX = X;", "X <= 2;"}, {"SET PRBLVL 7", "SET NODESL 0", "SET REFRAQ 0", "SET TERSEO 3", "GO"}));
  EXPECT_EQ(model_int_parameter(env, 5303), 2046);
  EXPECT_EQ(model_int_parameter(env, 5304), 4);
  EXPECT_EQ(model_int_parameter(env, 1032), 200);
  EXPECT_EQ(model_int_parameter(env, 5314), 24574);
  EXPECT_EQ(model_int_parameter(env, 5315), 20478);
  EXPECT_EQ(model_int_parameter(env, 1030), -1);
  EXPECT_EQ(model_int_parameter(env, 3166), 2147483640);
  EXPECT_EQ(model_int_parameter(env, 2545), -1);
  struct Case {
    int prblvl, pushed;
  };
  for (const Case c : {Case{0, 1022}, Case{1, 0}, Case{2, 62}, Case{6, 1022}}) {
    tv::icell(env, tv::prm::PRBLVL) = c.prblvl;
    tv::PUSH_SOLVER_PARAMS(e.ws(), env);
    EXPECT_EQ(model_int_parameter(env, 5303), c.pushed) << c.prblvl;
  }
  for (int p : {tv::prm::GUBCTS, tv::prm::FLWCTS, tv::prm::LFTCTS, tv::prm::PLOCTS, tv::prm::DISCTS, tv::prm::KNPCTS,
                tv::prm::LATCTS, tv::prm::GOMCTS, tv::prm::COFCTS, tv::prm::GCDCTS, tv::prm::OBJCTS, tv::prm::BASCTS})
    tv::icell(env, p) = 0;
  EXPECT_EQ(tv::cut_mask(env, true), 16384);
  EXPECT_EQ(tv::cut_mask(env, false), 16384);
  // The time limit counts the run time already spent.
  tv::icell(env, tv::prm::TIMLIM) = 100;
  env.clock.start = 0.0;
  for (const auto& [spent, pushed] : {std::pair{99.7, 1}, std::pair{30.9, 70}}) {
    env.clock.elapsed = spent;
    tv::PUSH_SOLVER_LIMITS(env, 0);
    EXPECT_EQ(model_int_parameter(env, 5300), pushed) << spent;
    EXPECT_EQ(model_int_parameter(env, 1252), pushed) << spent;
  }
  // The debugger's call switches the limits off but keeps the real ones beside.
  tv::icell(env, tv::prm::ITRLIM) = 500;
  tv::PUSH_SOLVER_LIMITS(env, -1);
  EXPECT_EQ(model_int_parameter(env, 1030), -1);
  EXPECT_EQ(model_int_parameter(env, 3166), 500);
  EXPECT_EQ(model_int_parameter(env, 5300), -1);
  EXPECT_EQ(model_int_parameter(env, 1559), 70);
}

// The custom solver parameters go to the library after the push, so they
// win over it; a model's own settings last for its run only.
TEST(SolverParams, CustomParametersWinOverThePush) {
  tvtest::Engine e;
  e.run(with_model({"MAX = X;", "X <= 2;", "CALC:", " @APISET( 1030, 'INT', 99);", " @SOLVE();", "ENDCALC"},
                   {"SET TERSEO 3", "GO"}));
  EXPECT_EQ(model_int_parameter(e.env(), 1030), 99);
  EXPECT_EQ(e.env().params.apiset_count, 0);
}

// An interrupt asked for in the status window reaches the library at its
// next callback: message 73 and the solution found so far; the iterations
// shown never decrease.
TEST(SolvePaths, AnInterruptStopsTheSolve) {
  tvtest::Engine e;
  host().interrupt_at_post = 1;
  host().iterations_shown.clear();
  const std::string out = e.run(with_model(transport(25), {"GO"}));
  host().interrupt_at_post = 0;
  EXPECT_NE(out.find("A user interrupt occurred."), std::string::npos) << out;
  EXPECT_EQ(out.find("Global optimal solution found."), std::string::npos);
  const std::vector<std::int32_t>& shown = host().iterations_shown;
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  // The next solve is not stopped by the earlier request.
  host().iterations_shown.clear();
  const std::string again = e.run({"SET TERSEO 1", "GO"});
  EXPECT_NE(again.find("Global optimal solution found."), std::string::npos) << again;
}

// The limits stop a solve as they are set: the iteration limit with message
// 109, the time limit already spent with message 90.
TEST(SolvePaths, TheLimitsStopTheSolve) {
  tvtest::Engine e;
  const std::string out = e.run(with_model(transport(12), {"SET ITRLIM 3", "SET TERSEO 1", "GO"}));
  EXPECT_NE(out.find("The solver iteration limit was exceeded."), std::string::npos) << out;
  tv::icell(e.env(), tv::prm::ITRLIM) = 0;
  tv::icell(e.env(), tv::prm::TIMLIM) = 2;
  host().output.clear();
  // A run that goes on from a clock started 5 seconds ago.
  tv::RUNCLOCK_START(e.env());
  e.env().clock.start -= 5.0;
  tv::SOLVER(e.ws(), e.env(), tv::solver_mode::SOLVE, 0, nullptr, 0, 0, " ", 0);
  EXPECT_NE(host().output.find("The solver time limit was exceeded."), std::string::npos) << host().output;
  tv::icell(e.env(), tv::prm::TIMLIM) = 0;
}

// Several linear methods at once: the first to finish wins and is named;
// its solution is the one reported.
TEST(SolvePaths, ConcurrentCoresNameTheFirstFinisher) {
  tvtest::Engine e;
  const std::string one = e.run(with_model(transport(20), {"SET TERSEO 1", "GO"}));
  const std::string three = e.run({"SET LCORES 3", "GO"});
  EXPECT_NE(three.find(" First returning solver: "), std::string::npos) << three;
  const std::regex winner(" First returning solver: (PRIMAL SIMPLEX #1|DUAL SIMPLEX|BARRIER)\n");
  EXPECT_TRUE(std::regex_search(three, winner)) << three;
  EXPECT_EQ(objectives(three), objectives(one));
  // Primal simplex number 2 runs only beside the barrier.
  const std::string refused = e.run({"SET LCORES 2", "SET LCORE1 1", "SET LCORE2 4", "GO"});
  EXPECT_NE(refused.find("Primal2 may not be run without barrier running in parallel."), std::string::npos);
  const std::string beside = e.run({"SET LCORES 3", "SET LCORE3 3", "GO"});
  EXPECT_EQ(objectives(beside), objectives(one));
}

// With FORCEB a value the model fixed outside its bounds stops the solve.
TEST(SolvePaths, ForcedBoundsStopAFixedVariableOutsideThem) {
  tvtest::Engine e;
  const std::string out = e.run(
      with_model({"MAX = X + A;", "X <= 2;", "CALC:", " A = -3;", "ENDCALC"}, {"SET FORCEB 1", "GO"}));
  EXPECT_NE(out.find("The following variable violates its bounds:"), std::string::npos) << out;
  EXPECT_EQ(out.find("Global optimal solution found."), std::string::npos);
}

// A model without variables and rows is feasible; its report lists data.
TEST(SolvePaths, AnEmptyModelIsFeasible) {
  tvtest::Engine e;
  const std::string out = e.run(with_model({"CALC:", " A = 4;", "ENDCALC"}, {"GO"}));
  EXPECT_NE(out.find("  Feasible solution found."), std::string::npos) << out;
  EXPECT_NE(out.find("A        4.000000"), std::string::npos) << out;
}

// An objective that overflows to an infinity is no optimum: whatever the
// solver said, the summary names the objective row as the place of a
// numerical error (message 69) and the session goes on.
TEST(SolvePaths, AnObjectiveThatOverflowsIsNoSolution) {
  const std::vector<std::vector<std::string>> models = {
      {"MIN = -1e307*X;", "X <= 100;"},
      {"[COST] MAX = 1e307*X + 1e307*Y;", "X + Y <= 100;"},
  };
  for (const std::vector<std::string>& m : models) {
    tvtest::Engine e;
    const std::string out = e.run(with_model(m, {"GO", "SET TERSEO 1", "GO"}));
    EXPECT_EQ(out.find("optimal solution found"), std::string::npos) << m[0] << "\n" << out;
    EXPECT_EQ(out.find("Feasible solution found"), std::string::npos) << m[0] << "\n" << out;
    EXPECT_EQ(tvtest::count_of(out, "  Undefined arithmetic operation."), 2) << m[0] << "\n" << out;
    const std::string row = m[0].rfind("[COST]", 0) == 0 ? "COST" : "1";
    EXPECT_NE(out.find("The error occurred in row: " + row), std::string::npos) << out;
    EXPECT_EQ(e.env().solver.solution_status, PX_STATUS_NUM_ERR) << m[0];
  }
}

// A usable solution needs the model text it was found for.
TEST(SolveDriver, ASolutionIsUsableWhileTheTextIsUnchanged) {
  tvtest::Engine e;
  e.run(with_model({"MAX = X;", "X <= 2;"}, {"SET TERSEO 3", "GO"}));
  EXPECT_EQ(tv::TSTOPT(e.ws(), e.env()), -1);
  e.run({"EXT", "X <= 1;", "END"});
  EXPECT_EQ(tv::TSTOPT(e.ws(), e.env()), 0);
}

// Every variable and row shown goes to the host.
TEST(SolutionReport, HandsEveryLineToTheHost) {
  tvtest::Engine e;
  host().recvar_names.clear();
  e.run(with_model({"MAX = X + Y;", "[CAP] X + Y <= 2;"}, {"GO"}));
  std::vector<std::string> names;
  for (std::string n : host().recvar_names) {
    n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
    names.push_back(n);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"X", "Y", "1", "CAP"}));
}

}  // namespace

namespace {

// The engine row of each row of the solver library, the dummy row first on
// both load paths; message 69 names the row of a numerical error.
TEST(SolvePaths, SolverRowsMapToTheModelsRows) {
  for (const char* linear : {"0", "1"}) {
    tvtest::Engine e;
    e.run(with_model({"[PROFIT] MAX = X + Y;", "[A] X <= 1;", "[B] Y <= 2;", "[C] X + Y <= 2.5;"},
                     {std::string("SET LINEAR ") + linear, "SET TERSEO 3", "GO"}));
    TVKTYPE& env = e.env();
    const std::int32_t* names = tv::block_words(e.ws(), env, env.compiler.tables.row_name_id);
    auto row_named = [&](std::int32_t r) { return r > 0 ? names[r - 1] : 0; };
    // Rows of the name table: PROFIT 1, A 2, B 3, C 4.
    EXPECT_EQ(row_named(tv::MAPSOLVERROW(e.ws(), env, -1)), 1) << linear;
    for (std::int32_t k = 0; k < 3; ++k) EXPECT_EQ(row_named(tv::MAPSOLVERROW(e.ws(), env, k)), k + 2) << linear;
    // Without variables the dummy row comes first.
    e.run(with_model({"[A] 3 >= 1;", "[B] 2 <= 5;"}, {"GO"}));
    const std::int32_t* names2 = tv::block_words(e.ws(), env, env.compiler.tables.row_name_id);
    EXPECT_EQ(tv::MAPSOLVERROW(e.ws(), env, 0), 0) << linear;
    EXPECT_EQ(names2[tv::MAPSOLVERROW(e.ws(), env, 1) - 1], 1) << linear;
    EXPECT_EQ(names2[tv::MAPSOLVERROW(e.ws(), env, 2) - 1], 2) << linear;
  }
  // A numerical error in the objective (the library's row -1) is named.
  tvtest::Engine e;
  e.run(with_model({"[PROFIT] MAX = X;", "X <= 1;"}, {"SET TERSEO 3", "GO", "SET TERSEO 0"}));
  e.env().solver.solution_status = PX_STATUS_NUM_ERR;
  host().output.clear();
  tv::RESULTSUMMARY(e.ws(), e.env());
  EXPECT_NE(host().output.find("  Undefined arithmetic operation.\n  The error occurred in row: PROFIT"), std::string::npos)
      << host().output;
  EXPECT_EQ(count_of(host().output, "Undefined arithmetic operation."), 1) << host().output;
  // A calculation section's message 69 names no row.
  host().output.clear();
  e.env().run_error.msg_int[1] = 0;
  tv::ERRMSH(e.ws(), e.env(), tv::Msg::UndefinedArithmetic);
  EXPECT_EQ(host().output.find("The error occurred in row"), std::string::npos);
}

}  // namespace
