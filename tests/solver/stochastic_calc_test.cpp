// Stochastic declarations run by a calculation section or a procedure: the
// model solves and reports as with the same declarations in the model
// section; a misused one gives the model section's message; what they
// declared lasts for every generation of the compiled model and goes with
// it.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "solve_helpers.h"
#include "support/model_helpers.h"
#include "support/recording_host.h"
#include "support/stochastic_models.h"

namespace {

using tvtest::host;
using tvtest::joined;
using tvtest::NEWSVENDOR_ROWS;
using tvtest::with_model;
using Lines = std::vector<std::string>;

// The newsvendor's rows (NEWSVENDOR_ROWS) with its declarations:
const Lines BY_TABLE = {"@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPSTGROW(1, CAPD);",
                        "@SPTABLESHAPE('DTAB', 3, 1);",
                        "@FOR(SCEN(s): @SPTABLEOUTC('DTAB', PROB(s), DEM(s)));", "@SPTABLEINST('DTAB', 'DI');",
                        "@SPTABLERNDV('DI', DEMAND);"};
const Lines BY_ATTRIBUTES = {"@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPDISTTABLE(DEM, DEMAND, PROB);"};
const Lines SAMPLED = {"@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPDISTNORM(100, 20, DEMAND);",
                       "@SPSAMPSIZE(1, 12);"};
// The farmer's planting: acres first, then, when the yields are known,
// purchases and sales; three equally likely yield scenarios. The
// declarations name attribute elements and rows over a set.
const Lines FARMER = {
    "SETS:", " CROP /WHEAT CORN BEETS/: COST, ACRES, YIELD;", " SCEN /1..3/;", " OUTC(SCEN, CROP): Y;", "ENDSETS",
    "DATA:", " COST = 150 230 260;", " Y = 3 3.6 24  2.5 3 20  2 2.4 16;", "ENDDATA",
    "MIN = @SUM(CROP(c): COST(c) * ACRES(c)) + 238*BUYW - 170*SELLW + 210*BUYC - 150*SELLC - 36*SELLB - 10*EXTRAB;",
    "[LAND] @SUM(CROP(c): ACRES(c)) <= 500;", "@FOR(CROP(c): [PLANT] ACRES(c) >= 0);",
    "[FEEDW] YIELD(1) * ACRES(1) + BUYW - SELLW >= 200;", "[FEEDC] YIELD(2) * ACRES(2) + BUYC - SELLC >= 240;",
    "[BEETS] SELLB + EXTRAB <= YIELD(3) * ACRES(3);", "[QUOTA] SELLB <= 6000;"};
const Lines PLANTING = {"@FOR(CROP(c): @SPSTGVAR(0, ACRES(c)); @SPSTGRNDV(1, YIELD(c)); @SPSTGROW(0, PLANT(c)));",
                        "@SPDISTTABLE(Y, YIELD);"};
// A service level: the demand is met in at least 80% of the scenarios.
const Lines SERVICE = {"MIN = 4*BUY;", "[MEET] BUY >= DEMAND;"};
const Lines SERVICE_LEVEL = {"@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPDISTUNIF(50, 150, DEMAND);",
                             "@SPSAMPSIZE(1, 20);", "@SPCHANCE('SERVICE', '>=', 0.8);",
                             "@SPCHANCE('SERVICE', MEET);"};

Lines in_calc(const Lines& declarations) { return joined(joined({"CALC:"}, declarations), {"ENDCALC"}); }
Lines in_procedure(const Lines& declarations) {
  return joined(joined({"PROCEDURE DECLARE:"}, declarations), {"ENDPROCEDURE", "CALC:", " DECLARE;", "ENDCALC"});
}

// What GO prints, from its first line on, with the run times blanked.
std::string go(const Lines& model, const Lines& commands = {"GO"}) {
  tvtest::Engine e;
  const std::string out = tvtest::run_lines(e, with_model(model, joined({"SET SPSEED 1031"}, commands)));
  const auto at = out.find("SPSEED");
  const std::string tail = at == std::string::npos ? out : out.substr(at);
  return std::regex_replace(tail, std::regex("(runtime seconds: +)[0-9.]+"), "$1-");
}

TEST(StochasticCalc, DeclarationsRunByCalculationsSolveAndReportAsInTheModelSection) {
  const struct {
    const char* name;
    const Lines& model;
    const Lines& declarations;
  } cases[] = {{"outcome table, row stage", NEWSVENDOR_ROWS, BY_TABLE},
               {"table over attributes", NEWSVENDOR_ROWS, BY_ATTRIBUTES},
               {"attribute elements, rows over a set", FARMER, PLANTING},
               {"normal distribution, sample size", NEWSVENDOR_ROWS, SAMPLED},
               {"chance-constrained set", SERVICE, SERVICE_LEVEL}};
  for (const auto& c : cases) {
    const std::string in_model = go(joined(c.model, c.declarations));
    ASSERT_EQ(tvtest::objectives(in_model).size(), 1u) << c.name << "\n" << in_model;
    EXPECT_NE(in_model.find("Stochastic Model Class:"), std::string::npos) << c.name << "\n" << in_model;
    EXPECT_EQ(go(joined(c.model, in_calc(c.declarations))), in_model) << c.name;
    EXPECT_EQ(go(joined(c.model, in_procedure(c.declarations))), in_model) << c.name;
  }
  EXPECT_NE(go(joined(FARMER, in_calc(PLANTING))).find("Objective value:                             -108390.0"),
            std::string::npos);
  // The calculation section may come before the rows (the variables it
  // names first come first, as in a model section).
  const Lines data(NEWSVENDOR_ROWS.begin(), NEWSVENDOR_ROWS.begin() + 7), rows(NEWSVENDOR_ROWS.begin() + 7, NEWSVENDOR_ROWS.end());
  EXPECT_EQ(go(joined(joined(data, in_calc(BY_ATTRIBUTES)), rows)), go(joined(joined(data, BY_ATTRIBUTES), rows)));
}

// Each misuse in a calculation section: the model section's message, no
// solve.
TEST(StochasticCalc, MisusedDeclarationsGiveTheModelSectionsMessages) {
  const struct {
    const char* declaration;
    int message;
  } cases[] = {
      {"@SPSTGVAR(-1, BUY);", 288},
      {"@SPSTGVAR(0, PROB(1));", 287},
      {"@SPTABLEOUTC('NOTABLE', 1, 2);", 295},
      {"@SPDISTNORM(100, -5, DEMAND);", 293},
      {"@SPSAMPSIZE(1, 0);", 302},
      {"@SPCHANCE('CC', '>>', 0.5);", 335},
      {"@SPCHANCE('UNDECLARED', CAPD);", 339},
      {"@SPCORRPEARSON(DEMAND, DEMAND, 0.5);", 312},
  };
  const Lines good = {"@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPDISTTABLE(DEM, DEMAND, PROB);"};
  for (const auto& c : cases) {
    const Lines declarations = joined({c.declaration}, good);
    tvtest::Engine a;
    const std::string model_out = tvtest::run_lines(a, with_model(joined(NEWSVENDOR_ROWS, declarations), {"GO"}));
    EXPECT_TRUE(tvtest::has_message(c.message)) << c.declaration << "\n" << model_out;
    tvtest::Engine b;
    const std::string calc_out = tvtest::run_lines(b, with_model(joined(NEWSVENDOR_ROWS, in_calc(declarations)), {"GO"}));
    EXPECT_TRUE(tvtest::has_message(c.message)) << c.declaration << "\n" << calc_out;
    EXPECT_TRUE(tvtest::objectives(calc_out).empty()) << c.declaration;
  }
}

TEST(StochasticCalc, CalculationDeclarationsLastForEveryGenerationAndGoWithTheModel) {
  tvtest::Engine e;
  const Lines model = joined(NEWSVENDOR_ROWS, in_calc(BY_TABLE));
  const std::string first = tvtest::run_lines(e, with_model(model, {"GO"}));
  ASSERT_EQ(tvtest::objectives(first).size(), 1u) << first;
  const double ev = e.env().generator.stochastic.ev;
  // A release of the generation keeps them: the next generation is the
  // same stochastic model.
  tv::RLSGENERATED(e.ws(), e.env());
  EXPECT_GT(e.env().generator.stochastic_calc.count, 0);
  const std::string again = tvtest::run_lines(e, {"GO"});
  ASSERT_EQ(tvtest::objectives(again).size(), 1u) << again;
  EXPECT_EQ(e.env().generator.stochastic.ev, ev);
  EXPECT_EQ(e.env().compiler.tables.stochastic, 1);
  // A new model has none of them.
  const std::string plain = tvtest::run_lines(e, with_model(NEWSVENDOR_ROWS, {"GO"}));
  EXPECT_EQ(e.env().generator.stochastic_calc.count, 0);
  EXPECT_EQ(e.env().compiler.tables.stochastic, -1) << plain;
}

}  // namespace
