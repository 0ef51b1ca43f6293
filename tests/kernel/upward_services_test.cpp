/*
 * Checks the table of entries through which the kernel calls routines that stand above it. The
 * first test calls the entries of an unfilled table and expects an internal stop that names the
 * routine, except for two entries that answer quietly. The second compares that table with the one
 * in use after an engine has been set up, covering the same 16 entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kernel/internal_stop.h"
#include "kernel/upward_services.h"
#include "support/recording_host.h"

namespace {

using tv::UpwardServices;

// An entry that nobody filled stops the call and names the routine it stands for.
TEST(UpwardServices, AnEntryNobodyFilledStopsNamingTheMissingRoutine) {
  tvtest::Engine e;
  std::int32_t* ws = e.ws();
  TVKTYPE& env = e.env();
  // The unfilled table is a local copy, so these calls do not go through the table that
  // tv::upward() returns.
  const UpwardServices s = tv::unfilled_upward_services();
  std::int32_t status = 0;
  double value = 0.0;
  const std::int32_t submodels[1] = {1};
  // The entries have different parameters, so each call is wrapped in a function without any, and
  // one loop can run them all. The wrappers refer to the locals above, which must outlive the
  // loop.
  struct Case {
    std::function<void()> call;
    const char* text;
  };
  const Case cases[] = {
      {[&] { s.list_model_lines(ws, env, 1, 1, tv::LookOptions{}); },
       "UPWARD SERVICE NOT FILLED: the listing of model lines (LOOK2)"},
      {[&] { s.takes_secret_argument("HIDE"); }, "UPWARD SERVICE NOT FILLED: the command table (secret arguments)"},
      {[&] { s.run_calc_code(ws, env, 1, 1, status); },
       "UPWARD SERVICE NOT FILLED: calculation sections (RUN_XECUTES_P)"},
      {[&] { s.generate_set(ws, env, 1, status); }, "UPWARD SERVICE NOT FILLED: derived-set generation (GENERATE_SET)"},
      {[&] { s.eval_row(ws, env, 1, value, status); }, "UPWARD SERVICE NOT FILLED: the row evaluator (EVAL_ROW)"},
      {[&] { s.solver(ws, env, 8, 1, submodels, 0, "", status); },
       "UPWARD SERVICE NOT FILLED: the solve driver (SOLVER)"},
      {[&] { s.store_scenarios(ws, env, status); },
       "UPWARD SERVICE NOT FILLED: the scenario solution store (SAVE_SCENARIO_SOLUTIONS)"},
      {[&] { s.select_scenario(ws, env, 1, status); },
       "UPWARD SERVICE NOT FILLED: the scenario solution store (SELECT_SCENARIO_SOLUTION)"},
      {[&] {
         double f[4];
         s.scenario_stats(ws, env, 1, 1, f, status);
       },
       "UPWARD SERVICE NOT FILLED: the scenario statistics (SCENARIO_STATS)"},
      {[&] { s.dodebug(ws, env, -1, 1, submodels); }, "UPWARD SERVICE NOT FILLED: the model debugger (DODEBUG)"},
      {[&] { s.range_report(ws, env); }, "UPWARD SERVICE NOT FILLED: the range report (DORANGE_REPORT)"},
      {[&] { s.solution_report(ws, env, 1, "", "", -1); }, "UPWARD SERVICE NOT FILLED: the solution report (OUTSOL)"},
      {[&] { s.fixed_var_report(ws, env); }, "UPWARD SERVICE NOT FILLED: the fixed-variable report (FIXED_VAR_REPORT)"},
      {[&] { s.run_output_ops(ws, env, status); }, "UPWARD SERVICE NOT FILLED: the output operations (RUN_OUTPUT_OPS)"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only when the call returned instead of stopping. The failure does not end the
      // test, so the entries after it are still checked.
      ADD_FAILURE() << c.text << ": no stop";
    } catch (const tv::InternalStop& stop) {
      // The whole message is compared, so changing the wording of an entry means changing its row
      // here.
      EXPECT_STREQ(stop.what(), c.text);
    }
  }
  // Unfilled, the value read from the variable tables stands, and no solver
  // row has a model row.
  value = 2.5;
  s.get_var_solution(ws, env, 1, value);
  // The variable held 2.5 before the call; a start of 0 would not show an entry that cleared it.
  EXPECT_EQ(value, 2.5);
  // 0 stands for no model row.
  EXPECT_EQ(s.model_row_of_solver_row(ws, env, 3), 0);
}

// Start-up fills the entries whose owners are built; the others stay missing.
TEST(UpwardServices, StartUpFillsTheEntriesOfBuiltOwners) {
  tvtest::Engine e;
  // Unfilled entries can be called and are not null, so a filled entry is recognised by differing
  // from its unfilled counterpart. The comparison runs none of the routines.
  const UpwardServices unfilled = tv::unfilled_upward_services();
  const UpwardServices& filled = tv::upward();
  EXPECT_NE(filled.list_model_lines, unfilled.list_model_lines);
  EXPECT_NE(filled.takes_secret_argument, unfilled.takes_secret_argument);
  EXPECT_NE(filled.run_calc_code, unfilled.run_calc_code);
  EXPECT_NE(filled.generate_set, unfilled.generate_set);
  EXPECT_NE(filled.solution_report, unfilled.solution_report);
  EXPECT_NE(filled.fixed_var_report, unfilled.fixed_var_report);
  EXPECT_NE(filled.run_output_ops, unfilled.run_output_ops);
  EXPECT_NE(filled.solver, unfilled.solver);
  // This entry and the next do not stop when unfilled, so a missing fill would show up as a wrong
  // answer and not as an error. These two comparisons catch it here.
  EXPECT_NE(filled.get_var_solution, unfilled.get_var_solution);
  EXPECT_NE(filled.model_row_of_solver_row, unfilled.model_row_of_solver_row);
  EXPECT_NE(filled.eval_row, unfilled.eval_row);
  EXPECT_NE(filled.dodebug, unfilled.dodebug);
  EXPECT_NE(filled.range_report, unfilled.range_report);
  EXPECT_NE(filled.store_scenarios, unfilled.store_scenarios);
  EXPECT_NE(filled.select_scenario, unfilled.select_scenario);
  EXPECT_NE(filled.scenario_stats, unfilled.scenario_stats);
  // Calling the filled entry shows that it really decides: two words give true, and LOOK gives
  // false.
  EXPECT_TRUE(filled.takes_secret_argument("DBPWD"));
  EXPECT_TRUE(filled.takes_secret_argument("HI"));
  EXPECT_FALSE(filled.takes_secret_argument("LOOK"));
}

}  // namespace
