// Stochastic programs solved through GO: each objective equals that of its
// deterministic equivalent written out by hand as an ordinary model; the
// samples follow the seed; the correlations asked for appear on the
// samples; a chance-constrained set holds in its share of the scenarios;
// an infeasible scenario is named in the summary; the summary and the
// statistics of a stochastic model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/params.h"
#include "pelka.h"
#include "solve_helpers.h"
#include "support/model_helpers.h"
#include "support/recording_host.h"
#include "support/stochastic_models.h"
#include "support/temp_files.h"

namespace {

using tvtest::FARMER;
using tvtest::host;
using tvtest::NEWSVENDOR;
using tvtest::NEWSVENDOR_BY_ATTRIBUTES;
using tvtest::solve;
using tvtest::THREE_STAGES;
using tvtest::with_model;
using Lines = std::vector<std::string>;

// The deterministic equivalents of the shared models, written out by hand.
const Lines NEWSVENDOR_DETEQ = {
    "SETS:", " SCEN /1..3/: PROB, DEM, SOLD, LEFT;", "ENDSETS",
    "DATA:", " PROB = 0.3 0.5 0.2;", " DEM = 60 100 140;", "ENDDATA",
    "MAX = @SUM(SCEN(s): PROB(s) * (10*SOLD(s) + LEFT(s))) - 4*BUY;",
    "@FOR(SCEN(s): SOLD(s) <= BUY; SOLD(s) <= DEM(s); LEFT(s) = BUY - SOLD(s));"};

const Lines FARMER_DETEQ = {
    "SETS:", " CROP /WHEAT CORN BEETS/: COST, ACRES;", " SCEN /1..3/: BUYW, SELLW, BUYC, SELLC, SELLB, EXTRAB;",
    " OUTC(SCEN, CROP): Y;", "ENDSETS",
    "DATA:", " COST = 150 230 260;", " Y = 3 3.6 24  2.5 3 20  2 2.4 16;", "ENDDATA",
    "MIN = @SUM(CROP(c): COST(c) * ACRES(c)) + @SUM(SCEN(s): (238*BUYW(s) - 170*SELLW(s) + 210*BUYC(s) - "
    "150*SELLC(s) - 36*SELLB(s) - 10*EXTRAB(s)) / 3);",
    "@SUM(CROP(c): ACRES(c)) <= 500;",
    "@FOR(SCEN(s): Y(s, 1) * ACRES(1) + BUYW(s) - SELLW(s) >= 200;",
    " Y(s, 2) * ACRES(2) + BUYC(s) - SELLC(s) >= 240;",
    " SELLB(s) + EXTRAB(s) <= Y(s, 3) * ACRES(3); SELLB(s) <= 6000);"};

// Three stages: buy now at 1, learn the first demand, buy more at 2 and
// carry stock (0.1), learn the second demand; a shortage costs 5 and stock
// left at the end 0.5. Two equally likely demands in each stage.
const Lines THREE_STAGE_DETEQ = {
    "SETS:", " FIRST /1..2/: P1, DA, I1, S1, X1;", " SECOND /1..2/: P2, DB;", " PATH(FIRST, SECOND): I2, S2;",
    "ENDSETS",
    "DATA:", " P1 = 0.5 0.5;", " DA = 1 3;", " P2 = 0.4 0.6;", " DB = 1 4;", "ENDDATA",
    "MIN = X0 + @SUM(FIRST(a): P1(a) * (0.1*I1(a) + 5*S1(a) + 2*X1(a) + "
    "@SUM(SECOND(b): P2(b) * (5*S2(a, b) + 0.5*I2(a, b)))));",
    "@FOR(FIRST(a): I1(a) - S1(a) = X0 - DA(a);", " @FOR(SECOND(b): I2(a, b) - S2(a, b) = I1(a) + X1(a) - DB(b)));"};

// The farmer's yields as a table over an attribute: the yields of every crop
// per scenario (a whole attribute of random variables), equally likely.
Lines replaced(const Lines& model, std::size_t from, const Lines& with) {
  Lines out(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(from));
  out.insert(out.end(), with.begin(), with.end());
  return out;
}
const Lines FARMER_BY_ATTRIBUTES = replaced(FARMER, 16, {"@SPDISTTABLE(Y, YIELD);"});

TEST(StochasticSolve, ObjectivesEqualTheirDeterministicEquivalents) {
  const struct {
    const char* name;
    const Lines& stochastic;
    const Lines& deteq;
  } cases[] = {{"newsvendor", NEWSVENDOR, NEWSVENDOR_DETEQ},
               {"newsvendor by attributes", NEWSVENDOR_BY_ATTRIBUTES, NEWSVENDOR_DETEQ},
               {"farmer", FARMER, FARMER_DETEQ},
               {"farmer by attributes", FARMER_BY_ATTRIBUTES, FARMER_DETEQ},
               {"three stages", THREE_STAGES, THREE_STAGE_DETEQ}};
  for (const auto& c : cases) {
    tvtest::Engine a, b;
    const double sp = solve(a, c.stochastic), de = solve(b, c.deteq);
    EXPECT_NEAR(sp, de, 1e-6 * std::max(1.0, std::fabs(de))) << c.name;
  }
  // The farmer's known expected profit.
  tvtest::Engine e;
  EXPECT_NEAR(solve(e, FARMER), -108390.0, 1e-3);
}

// An integer or a nonlinear stochastic model hands the library a start point
// for the columns the library holds: the random variables, which stand last
// among the model's variables, are none of them. The solve runs without a
// complaint from the library and finds the expected optimum.
TEST(StochasticSolve, IntegerAndNonlinearModelsSolveFromTheirStartPoints) {
  Lines quadratic = NEWSVENDOR;
  ASSERT_EQ(quadratic[7].rfind("MAX =", 0), 0u);
  quadratic[7] = "MAX = 10*SOLD - 4*BUY + LEFT - 0.01*BUY^2;";
  const struct {
    const char* name;
    Lines model;
    double ev;
  } cases[] = {
      {"whole papers, at most 90", replaced(NEWSVENDOR, NEWSVENDOR.size(), {"@GIN(BUY);", "[CAP] BUY <= 90;"}),
       459.0},
      {"a quadratic cost of buying", quadratic, 392.0},
  };
  for (const auto& c : cases) {
    tvtest::Engine e;
    const std::string out = tvtest::run_lines(e, with_model(c.model, {"SET TERSEO 1", "GO"}));
    EXPECT_FALSE(tvtest::has_message(191)) << c.name << "\n" << out;
    EXPECT_NEAR(e.env().generator.stochastic.ev, c.ev, 1e-5 * std::max(1.0, c.ev)) << c.name << "\n" << out;
  }
}

// A derived model's figures reach the status window at once, all of them:
// the deterministic equivalent's 7 variables and 9 rows, a scenario's 3 and
// 3, not the user's model's variables beside the derived model's rows.
TEST(StochasticSolve, TheDerivedModelsPostTheirOwnFigures) {
  const struct {
    const char* command;
    double variables, rows;
  } cases[] = {{"XDETEQ", 7, 9}, {"SCENE 2", 3, 3}};
  for (const auto& c : cases) {
    tvtest::Engine e;
    tvtest::run_lines(e, with_model(NEWSVENDOR, {"SET TERSEO 1", "GO"}));
    host().figures.clear();
    const std::string out = tvtest::run_lines(e, {c.command});
    const auto& f = host().figures;
    const auto last = [&](int code) {
      double v = -1;
      for (const auto& [k, value] : f)
        if (k == code) v = value;
      return v;
    };
    EXPECT_EQ(last(-1), c.variables) << c.command << "\n" << out;
    EXPECT_EQ(last(-2), c.rows) << c.command << "\n" << out;
  }
}

// The summary of a two-stage model with its expected-value figures; the
// statistics of the model beside those of its deterministic equivalent.
TEST(StochasticSolve, TheSummaryShowsTheExpectedValuesAndTheStatisticsTheClass) {
  tvtest::Engine e;
  const std::string out = tvtest::run_lines(e, with_model(NEWSVENDOR, {"GO"}));
  EXPECT_NE(out.find("  Global optimal solution found.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Expected value of:\n"), std::string::npos) << out;
  for (const char* label : {"    Objective (EV):", "    Wait-and-see model's objective (WS):",
                            "    Perfect information (EVPI = |EV - WS|):", "    Policy based on mean outcome (EM):",
                            "    Modeling uncertainty (EVMU = |EM - EV|):"})
    EXPECT_NE(out.find(label), std::string::npos) << label << "\n" << out;
  EXPECT_NE(out.find("  Stochastic Model Class:        SINGLE-STAGE STOCHASTIC\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Deteq Model Class:                                  LP\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Total scenarios/leaf nodes:                          3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Total random variables:                              1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Total stages:                                        1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("                                     Core          Deteq\n"), std::string::npos) << out;
  // The core's three decisions and the equivalent's one plus two a scenario.
  EXPECT_NE(out.find("  Total variables:                      3              7\n"), std::string::npos) << out;
}

// A normally distributed demand, sampled: the seed decides the sample.
const Lines SAMPLED = {
    "MAX = 10*SOLD - 4*BUY + LEFT;", "[SUP] SOLD <= BUY;", "[CAPD] SOLD <= DEMAND;", "[INV] LEFT = BUY - SOLD;",
    "@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPDISTNORM(100, 20, DEMAND);", "@SPSAMPSIZE(1, 40);"};

TEST(StochasticSolve, TheSameSeedGivesTheSameObjectiveAnotherSeedAnother) {
  tvtest::Engine a, b, c;
  const double first = solve(a, SAMPLED, {"SET SPSEED 1031"});
  const double again = solve(b, SAMPLED, {"SET SPSEED 1031", "SET NTHRDS 4"});
  const double other = solve(c, SAMPLED, {"SET SPSEED 77"});
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_EQ(a.env().generator.stochastic.scenario_count, 40);
}

// Correlations of each kind, measured on the samples: within 0.1 of the
// target with 400 points.
TEST(StochasticSolve, CorrelationsAppearOnTheSamples) {
  for (const char* kind : {"PEARSON", "KENDALL", "SPEARMAN"}) {
    const Lines model = {"MIN = X + Y;", "[RA] X >= A;", "[RB] Y >= B;", "@SPSTGVAR(0, Z);", "Z <= 1;",
                         "@SPSTGRNDV(1, A);", "@SPSTGRNDV(1, B);", "@SPDISTNORM(0, 1, A);", "@SPDISTUNIF(0, 1, B);",
                         "@SPSAMPSIZE(1, 400);", std::string("@SPCORR") + kind + "(A, B, 0.6);"};
    tvtest::Engine e;
    solve(e, model);
    const int type = std::string(kind) == "PEARSON" ? 1 : std::string(kind) == "KENDALL" ? 2 : 3;
    int n = 1, i = 0, j = 0;
    double r = 0.0;
    ASSERT_EQ(PXgetCorrelationMatrix(reinterpret_cast<pxModel>(e.env().run.px_model), 1, type, &n, &i, &j, &r), 0)
        << kind;
    EXPECT_NEAR(r, 0.6, 0.1) << kind;
  }
}

// The service level: the demand is met in at least 80% of the scenarios'
// weight.
TEST(StochasticSolve, AChanceConstrainedSetHoldsInItsShareOfTheScenarios) {
  const Lines model = {"MIN = 4*BUY;", "[MEET] BUY >= DEMAND;", "@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);",
                       "@SPDISTUNIF(50, 150, DEMAND);", "@SPSAMPSIZE(1, 50);", "@SPCHANCE('SERVICE', '>=', 0.8);",
                       "@SPCHANCE('SERVICE', MEET);"};
  tvtest::Engine e;
  solve(e, model);
  const auto m = reinterpret_cast<pxModel>(e.env().run.px_model);
  double count = 0.0, held = 0.0;
  ASSERT_EQ(PXgetStocInfo(m, 13221, 0, &count), 0);
  for (int s = 0; s < static_cast<int>(count); ++s) {
    double p = 0.0;
    int violated = 0;
    ASSERT_EQ(PXgetStocParOutcomes(m, s, nullptr, &p), 0);
    ASSERT_EQ(PXgetStocCCPInfo(m, 13311, s, 0, &violated), 0);
    if (violated == 0) held += p;
  }
  EXPECT_GE(held, 0.8 - 1e-9);
  EXPECT_LT(held, 0.8 + 1.0 / count + 1e-9);  // and no more than it must
}

// A scenario that cannot be met alone is named in the summary.
TEST(StochasticSolve, AnInfeasibleScenarioIsNamed) {
  const Lines model = {"SETS:", " SCEN /1..3/: PROB, DEM;", "ENDSETS", "DATA:", " PROB = 0.3 0.5 0.2;",
                       " DEM = 60 100 140;", "ENDDATA", "MAX = 10*SOLD - 4*BUY;", "[SUP] SOLD <= BUY;",
                       "[ALL] SOLD = DEMAND;", "@BND(0, BUY, 120);", "@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);",
                       "@SPTABLESHAPE('DTAB', 3, 1);", "@FOR(SCEN(s): @SPTABLEOUTC('DTAB', PROB(s), DEM(s)));",
                       "@SPTABLEINST('DTAB', 'DI');", "@SPTABLERNDV('DI', DEMAND);"};
  tvtest::Engine e;
  const std::string out = tvtest::run_lines(e, with_model(model, {"SET TERSEO 1", "GO"}));
  EXPECT_TRUE(tvtest::has_message(81)) << out;
  EXPECT_NE(out.find("  Infeasible scenario index:                           3\n"), std::string::npos) << out;
}

}  // namespace

namespace {

// Faults the solver library finds in the data handed over, each with its
// message, and the next GO after the model is mended solves it.
TEST(StochasticSolve, FaultsTheLibraryFindsGetTheirMessages) {
  const Lines base = {"MIN = X + Y + W;", "[RA] X >= A;", "[RB] Y >= B;", "[RC] W >= C;", "@SPSTGVAR(0, Z);",
                      "Z <= 1;", "@SPSTGRNDV(1, A);", "@SPSTGRNDV(1, B);", "@SPSTGRNDV(1, C);",
                      "@SPDISTNORM(0, 1, A);", "@SPDISTNORM(0, 1, B);", "@SPDISTNORM(0, 1, C);"};
  const struct {
    const char* what;
    Lines more;
    int message;
  } cases[] = {
      // -0.9 between every pair of three: no correlation matrix.
      {"correlations not positive semidefinite",
       {"@SPCORRPEARSON(A, B, -0.9);", "@SPCORRPEARSON(A, C, -0.9);", "@SPCORRPEARSON(B, C, -0.9);"},
       310},
      {"a sample of one", {"@SPSAMPSIZE(1, 1);"}, 326},
  };
  for (const auto& c : cases) {
    Lines model = base;
    model.insert(model.end(), c.more.begin(), c.more.end());
    tvtest::Engine e;
    const std::string out = tvtest::run_lines(e, with_model(model, {"SET TERSEO 1", "GO"}));
    EXPECT_TRUE(tvtest::has_message(c.message)) << c.what << "\n" << out;
    EXPECT_TRUE(tvtest::objectives(out).empty()) << c.what;
    host().calls.clear();
    const std::string mended = tvtest::run_lines(e, with_model(base, {"GO"}));
    EXPECT_EQ(tvtest::objectives(mended).size(), 1u) << c.what << "\n" << mended;
  }
  // One scenario only.
  tvtest::Engine e;
  const std::string out = tvtest::run_lines(
      e, with_model({"MIN = X;", "[RA] X >= A;", "@SPSTGVAR(0, Z);", "Z <= 1;", "@SPSTGRNDV(1, A);",
                     "@SPTABLESHAPE('T', 1, 1);", "@SPTABLEOUTC('T', 1, 5);", "@SPTABLEINST('T', 'I');",
                     "@SPTABLERNDV('I', A);"},
                    {"SET TERSEO 1", "GO"}));
  EXPECT_TRUE(tvtest::has_message(343)) << out;
}

}  // namespace

namespace {

// A stochastic model's output operations write the current solution: the
// first scenario's after the solve (the stage 0 decision is every
// scenario's).
TEST(StochasticSolve, OutputOperationsWriteTheFirstScenariosSolution) {
  tvtest::TempDir dir;
  const std::string file = dir.path() + "/bought.txt";
  Lines model = NEWSVENDOR;
  model.insert(model.end(), {"DATA:", " @TEXT('" + file + "') = BUY, SOLD;", "ENDDATA"});
  tvtest::Engine e;
  const std::string out = tvtest::run_lines(e, with_model(model, {"SET TERSEO 1", "GO"}));
  std::FILE* f = std::fopen(file.c_str(), "r");
  ASSERT_NE(f, nullptr) << out;
  double buy = 0.0, sold = 0.0;
  EXPECT_EQ(std::fscanf(f, "%lf %lf", &buy, &sold), 2);
  std::fclose(f);
  EXPECT_EQ(buy, 100.0);
  EXPECT_EQ(sold, 60.0);  // scenario 1: a demand of 60
}

}  // namespace
