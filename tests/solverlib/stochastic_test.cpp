// The stochastic solver through the library's C interface: two-stage and
// three-stage programs against their deterministic equivalents written out
// by hand, the expected-value figures of a known program, sampling that a
// seed reproduces on any thread count, induced correlations, chance
// constraints, per-scenario results, histograms, samplers and the statuses
// of bad input.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "stochastic_models.h"

namespace {

using pxtest::CodeBuilder;
using pxtest::CodeModel;
using pxtest::Library;

// Solves a deterministic model (an equivalent written by hand) and
// returns its optimum.
double deterministic_optimum(const CodeModel& cm) {
  Library lib;
  EXPECT_EQ(cm.load(lib.model), 0);
  return pxtest::lp_optimum(lib.model);
}

double stoc_double(pxModel m, int item) {
  double v = std::nan("");
  EXPECT_EQ(PXgetStocInfo(m, item, 0, &v), 0) << item;
  return v;
}

int stoc_int(pxModel m, int item) {
  int v = -1;
  EXPECT_EQ(PXgetStocInfo(m, item, 0, &v), 0) << item;
  return v;
}

// Loads the stage data of a core model whose rows push its random
// variables (PUSHRNDV).
void load_stages(pxModel m, int n_stages, const std::vector<int>& var_stages, const std::vector<int>& rv_stages) {
  ASSERT_EQ(PXsetNumStages(m, n_stages), 0);
  std::vector<int> vs = var_stages;
  vs.push_back(PX_STAGE_END);
  ASSERT_EQ(PXloadVariableStages(m, vs.data()), 0);
  std::vector<int> codes;
  for (const int s : rv_stages) codes.push_back(-s - 1);
  ASSERT_EQ(PXloadStocParData(m, static_cast<int>(codes.size()), codes.data(), nullptr), 0);
}

// One outcome table over the random variables `vars`: values per outcome.
int add_table(pxModel m, int stage, const std::vector<int>& vars, const std::vector<double>& prob,
              const std::vector<std::vector<double>>& values) {
  std::vector<int> start, params;
  std::vector<double> flat;
  for (std::size_t o = 0; o < prob.size(); ++o) {
    start.push_back(static_cast<int>(params.size()));
    for (std::size_t k = 0; k < vars.size(); ++k) {
      params.push_back(vars[k]);
      flat.push_back(values[o][k]);
    }
  }
  start.push_back(static_cast<int>(params.size()));
  return PXaddDiscreteBlocks(m, -stage - 1, static_cast<int>(prob.size()), prob.data(), start.data(), nullptr, nullptr,
                             params.data(), flat.data(), 0);
}

double solve_sp(pxModel m) {
  int status = -1;
  EXPECT_EQ(PXsolveSP(m, &status), 0);
  EXPECT_EQ(status, PX_STATUS_OPTIMAL);
  return stoc_double(m, PX_DSINFO_EV);
}

// The newsvendor: order Q (stage 0) at 3, sell S <= Q and S <= D at 5;
// demand 1, 3, 5 with probabilities 0.3, 0.4, 0.3. Columns Q, S; the
// demand is random variable 0.
CodeModel newsvendor_core() {
  CodeModel cm;
  cm.variables(2);
  cm.objective(PX_MAX, [](CodeBuilder& b) { b.linear({{1, 5.0}, {0, -3.0}}, 0.0); });
  cm.row('L', [](CodeBuilder& b) { b.linear({{1, 1.0}, {0, -1.0}}, 0.0); });
  cm.row('L', [](CodeBuilder& b) { b.var(1).rv(0).op(PX_INS_MINUS); });
  return cm;
}

const std::vector<double> kDemand = {1, 3, 5}, kDemandProb = {0.3, 0.4, 0.3};

TEST(Stochastic, NewsvendorEqualsItsDeterministicEquivalent) {
  Library lib;
  ASSERT_EQ(newsvendor_core().load(lib.model), 0);
  load_stages(lib.model, 2, {0, PX_STAGE_NONE}, {1});
  ASSERT_EQ(add_table(lib.model, 1, {0}, kDemandProb, {{1}, {3}, {5}}), 0);
  EXPECT_EQ(stoc_double(lib.model, PX_DSINFO_NUM_SCENARIOS), 3.0);
  int stages[2] = {-1, -1};
  ASSERT_EQ(PXgetVariableStages(lib.model, stages), 0);
  EXPECT_EQ(stages[1], 1) << "sales infer the stage of the demand";

  // By hand: Q, S_1 .. S_3.
  CodeModel de;
  de.variables(4);
  de.objective(PX_MAX, [](CodeBuilder& b) { b.linear({{0, -3.0}, {1, 5 * 0.3}, {2, 5 * 0.4}, {3, 5 * 0.3}}, 0.0); });
  for (int s = 0; s < 3; ++s) {
    de.row('L', [&](CodeBuilder& b) { b.linear({{s + 1, 1.0}, {0, -1.0}}, 0.0); });
    de.row('L', [&](CodeBuilder& b) { b.linear({{s + 1, 1.0}}, -kDemand[static_cast<std::size_t>(s)]); });
  }
  const double by_hand = deterministic_optimum(de);
  EXPECT_NEAR(by_hand, 3.0, 1e-9);
  EXPECT_NEAR(solve_sp(lib.model), by_hand, 1e-7);

  // Each scenario: its outcome, probability, decisions and objective.
  for (int s = 0; s < 3; ++s) {
    double d = 0, p = 0, obj = 0;
    double x[2] = {0, 0};
    ASSERT_EQ(PXgetStocParOutcomes(lib.model, s, &d, &p), 0);
    EXPECT_EQ(d, kDemand[static_cast<std::size_t>(s)]);
    EXPECT_NEAR(p, kDemandProb[static_cast<std::size_t>(s)], 1e-12);
    ASSERT_EQ(PXgetScenarioPrimalSolution(lib.model, s, x, &obj), 0);
    EXPECT_NEAR(x[0], 3.0, 1e-7);
    EXPECT_NEAR(x[1], std::min(3.0, d), 1e-7);
    EXPECT_NEAR(obj, 5 * x[1] - 3 * x[0], 1e-7);
  }
  // The figures: WS orders each demand (profit 2 d), the mean outcome's
  // order is the solution's own.
  EXPECT_NEAR(stoc_double(lib.model, PX_DSINFO_WS), 6.0, 1e-7);
  EXPECT_NEAR(stoc_double(lib.model, PX_DSINFO_EVPI), 3.0, 1e-7);
  EXPECT_NEAR(stoc_double(lib.model, PX_DSINFO_EM), 3.0, 1e-7);
  EXPECT_NEAR(stoc_double(lib.model, PX_DSINFO_EVMU), 0.0, 1e-7);
  EXPECT_EQ(stoc_int(lib.model, 13234), 4);
  EXPECT_EQ(stoc_int(lib.model, 13236), 6);
  EXPECT_EQ(PXgetScenarioPrimalSolution(lib.model, 3, nullptr, nullptr), PXERR_INVALID_INDEX);
}

// The farmer: 500 acres of wheat, corn and beets whose yields are high,
// average or low with probability 1/3 each; the published figures of this
// program are RP -108390, WS -115405.56, EEV -107240.
TEST(Stochastic, FarmerGivesItsPublishedFigures) {
  using namespace pxtest::farmer;
  const CodeModel cm = rows();
  Library lib;
  ASSERT_EQ(cm.load(lib.model), 0);
  std::vector<int> stages(9, PX_STAGE_NONE);
  stages[XW] = stages[XC] = stages[XB] = 0;
  load_stages(lib.model, 2, stages, {1, 1, 1});
  ASSERT_EQ(add_table(lib.model, 1, {0, 1, 2}, {1.0 / 3, 1.0 / 3, 1.0 / 3}, {{3, 3.6, 24}, {2.5, 3, 20}, {2, 2.4, 16}}),
            0);
  EXPECT_NEAR(solve_sp(lib.model), -108390, 1e-3);
  EXPECT_NEAR(stoc_double(lib.model, PX_DSINFO_WS), -115405.5556, 1e-3);
  EXPECT_NEAR(stoc_double(lib.model, PX_DSINFO_EVPI), 7015.5556, 1e-3);
  EXPECT_NEAR(stoc_double(lib.model, PX_DSINFO_EM), -107240, 1e-3);
  EXPECT_NEAR(stoc_double(lib.model, PX_DSINFO_EVMU), 1150, 1e-3);
  std::vector<int> inferred(9);
  ASSERT_EQ(PXgetVariableStages(lib.model, inferred.data()), 0);
  EXPECT_EQ(inferred, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1}));
  // The first-stage plan of every scenario is the published one.
  for (int s = 0; s < 3; ++s) {
    std::vector<double> x(9);
    ASSERT_EQ(PXgetScenarioPrimalSolution(lib.model, s, x.data(), nullptr), 0);
    EXPECT_NEAR(x[XW], 170, 1e-6);
    EXPECT_NEAR(x[XC], 80, 1e-6);
    EXPECT_NEAR(x[XB], 250, 1e-6);
  }
}

// Three stages: buy x0 at 1; in stage 1 sell s1 <= d1 (1 or 3) out of x0
// and buy x1 at 2; in stage 2 sell s2 <= d2 (2 or 4) out of what is left.
// Columns x0, s1, x1, s2; random variables d1, d2.
TEST(Stochastic, ThreeStagesEqualTheirDeterministicEquivalent) {
  const CodeModel cm = pxtest::three_stage_rows();
  Library lib;
  ASSERT_EQ(cm.load(lib.model), 0);
  load_stages(lib.model, 3, {0, 1, 1, 2}, {1, 2});
  ASSERT_EQ(add_table(lib.model, 1, {0}, {0.5, 0.5}, {{1}, {3}}), 0);
  ASSERT_EQ(add_table(lib.model, 2, {1}, {0.5, 0.5}, {{2}, {4}}), 0);
  EXPECT_EQ(stoc_double(lib.model, PX_DSINFO_NUM_SCENARIOS), 4.0);

  // By hand: x0; per stage-1 node a: s1_a, x1_a; per leaf (a, b): s2_ab.
  CodeModel de;
  de.variables(9);
  const double d1[2] = {1, 3}, d2[2] = {2, 4};
  auto s1 = [](int a) { return 1 + 2 * a; };
  auto x1 = [](int a) { return 2 + 2 * a; };
  auto s2 = [](int a, int b) { return 5 + 2 * a + b; };
  de.objective(PX_MAX, [&](CodeBuilder& b) {
    std::vector<std::pair<int, double>> t{{0, -1}};
    for (int a = 0; a < 2; ++a) {
      t.push_back({s1(a), 4 * 0.5});
      t.push_back({x1(a), -2 * 0.5});
      for (int c = 0; c < 2; ++c) t.push_back({s2(a, c), 4 * 0.25});
    }
    b.linear(t, 0.0);
  });
  for (int a = 0; a < 2; ++a) {
    de.row('L', [&](CodeBuilder& b) { b.linear({{s1(a), 1}}, -d1[a]); });
    de.row('L', [&](CodeBuilder& b) { b.linear({{s1(a), 1}, {0, -1}}, 0.0); });
    for (int c = 0; c < 2; ++c) {
      de.row('L', [&](CodeBuilder& b) { b.linear({{s2(a, c), 1}}, -d2[c]); });
      de.row('L', [&](CodeBuilder& b) { b.linear({{s2(a, c), 1}, {0, -1}, {s1(a), 1}, {x1(a), -1}}, 0.0); });
    }
  }
  EXPECT_NEAR(solve_sp(lib.model), deterministic_optimum(de), 1e-7);
  // Duals per scenario are the DE's per unit of the node's probability:
  // a stage-2 demand row of a leaf carries its objective price 4 when it binds.
  std::vector<double> dual(4);
  ASSERT_EQ(PXgetScenarioDualSolution(lib.model, 0, dual.data()), 0);
  for (const double v : dual) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(stoc_int(lib.model, PX_ISINFO_NUM_STAGES), 3);
}

// A nonlinear program: the fraction x of wealth 1 put in an asset whose
// return r is 1.5 or 0.7 (equally likely) maximises the expected log of the
// wealth W = 1 + (r - 1) x at stage 1 (x = 2/3, the Kelly fraction), under
// a row that is nonlinear in the random variable (W <= 10 exp(r), never
// binding). Its deterministic equivalent by hand reaches the same optimum.
TEST(Stochastic, ANonlinearProgramEqualsItsDeterministicEquivalent) {
  CodeModel cm;
  cm.variables(2);  // x, W
  cm.upper[0] = 1;
  cm.objective(PX_MAX, [](CodeBuilder& b) { b.var(1).op(PX_INS_LN); });
  cm.row('E', [](CodeBuilder& b) {  // W - 1 - (r - 1) x = 0
    b.var(1).num(1).op(PX_INS_MINUS).rv(0).num(1).op(PX_INS_MINUS).var(0).op(PX_INS_MULTIPLY).op(PX_INS_MINUS);
  });
  cm.row('L', [](CodeBuilder& b) { b.var(1).num(10).rv(0).op(PX_INS_EXP).op(PX_INS_MULTIPLY).op(PX_INS_MINUS); });
  Library lib;
  ASSERT_EQ(cm.load(lib.model), 0);
  load_stages(lib.model, 2, {0, PX_STAGE_NONE}, {1});
  ASSERT_EQ(add_table(lib.model, 1, {0}, {0.5, 0.5}, {{1.5}, {0.7}}), 0);
  int status = -1;
  ASSERT_EQ(PXsolveSP(lib.model, &status), 0);
  EXPECT_EQ(status, PX_STATUS_LOCAL_OPT);
  const double ev = stoc_double(lib.model, PX_DSINFO_EV);
  EXPECT_NEAR(ev, 0.5 * std::log(4.0 / 3) + 0.5 * std::log(0.8), 1e-6);
  double x[2];
  ASSERT_EQ(PXgetScenarioPrimalSolution(lib.model, 1, x, nullptr), 0);
  EXPECT_NEAR(x[0], 2.0 / 3, 1e-5);
  EXPECT_NEAR(x[1], 1 - 0.3 * 2.0 / 3, 1e-5);

  CodeModel de;  // x, W_1, W_2
  de.variables(3);
  de.upper[0] = 1;
  de.objective(PX_MAX, [](CodeBuilder& b) {
    b.var(1).op(PX_INS_LN).num(0.5).op(PX_INS_MULTIPLY).var(2).op(PX_INS_LN).num(0.5).op(PX_INS_MULTIPLY).op(PX_INS_PLUS);
  });
  de.row('E', [](CodeBuilder& b) { b.linear({{1, 1}, {0, -0.5}}, -1); });
  de.row('E', [](CodeBuilder& b) { b.linear({{2, 1}, {0, 0.3}}, -1); });
  Library hand;
  ASSERT_EQ(de.load(hand.model), 0);
  ASSERT_EQ(PXoptimize(hand.model, PX_METHOD_FREE, &status), 0);
  double by_hand = 0;
  ASSERT_EQ(PXgetInfo(hand.model, PX_DINFO_POBJ, &by_hand), 0);
  EXPECT_NEAR(ev, by_hand, 1e-7);
}

// A quadratic objective: min (x - 3)^2 + 2 y with y >= d - x, d 2 or 6
// (equally likely); the DE by hand goes to the same QP solve.
TEST(Stochastic, AQuadraticProgramEqualsItsDeterministicEquivalent) {
  CodeModel cm;
  cm.variables(2);  // x, y
  cm.objective(PX_MIN, [](CodeBuilder& b) {
    b.var(0)
        .num(3)
        .op(PX_INS_MINUS)
        .var(0)
        .num(3)
        .op(PX_INS_MINUS)
        .op(PX_INS_MULTIPLY)
        .num(2)
        .var(1)
        .op(PX_INS_MULTIPLY)
        .op(PX_INS_PLUS);
  });
  cm.row('G', [](CodeBuilder& b) { b.var(1).rv(0).op(PX_INS_MINUS).var(0).op(PX_INS_PLUS); });
  Library lib;
  ASSERT_EQ(cm.load(lib.model), 0);
  load_stages(lib.model, 2, {0, PX_STAGE_NONE}, {1});
  ASSERT_EQ(add_table(lib.model, 1, {0}, {0.5, 0.5}, {{2}, {6}}), 0);
  const double ev = solve_sp(lib.model);
  CodeModel de;  // x, y_1, y_2
  de.variables(3);
  de.objective(PX_MIN, [](CodeBuilder& b) {
    b.var(0).num(3).op(PX_INS_MINUS).var(0).num(3).op(PX_INS_MINUS).op(PX_INS_MULTIPLY).var(1).op(PX_INS_PLUS).var(2).op(PX_INS_PLUS);
  });
  de.row('G', [](CodeBuilder& b) { b.linear({{1, 1}, {0, 1}}, -2); });
  de.row('G', [](CodeBuilder& b) { b.linear({{2, 1}, {0, 1}}, -6); });
  Library hand;
  ASSERT_EQ(de.load(hand.model), 0);
  int status = -1;
  ASSERT_EQ(PXoptimizeQP(hand.model, &status), 0);
  double by_hand = 0;
  ASSERT_EQ(PXgetInfo(hand.model, PX_DINFO_POBJ, &by_hand), 0);
  EXPECT_NEAR(ev, by_hand, 1e-6);
  EXPECT_NEAR(ev, 2.75, 1e-6);  // x = 3.5: (0.5)^2 + 0.5 * 2 * (0 + 2.5)
}

// A newsvendor of normal demand (mean 100, deviation 20) sampled with 200
// points.
void sampled_newsvendor(Library& lib, int seed, int threads) {
  ASSERT_EQ(newsvendor_core().load(lib.model), 0);
  ASSERT_EQ(PXsetModelIntParameter(lib.model, 1048, threads), 0);
  ASSERT_EQ(PXsetModelStocIntParameter(lib.model, 6602, seed), 0);
  load_stages(lib.model, 2, {0, PX_STAGE_NONE}, {1});
  const double params[2] = {100, 20};
  ASSERT_EQ(PXaddParamDistIndep(lib.model, 811, 2, 0, 0, 0, params, 0), 0);
  const int sizes[3] = {1, 200, -1};
  ASSERT_EQ(PXloadSampleSizes(lib.model, sizes), 0);
}

TEST(Stochastic, ASeedGivesTheSameScenariosOnAnyThreadCount) {
  std::vector<double> objectives;
  std::vector<std::vector<double>> demands;
  for (const auto& [seed, threads] : std::vector<std::pair<int, int>>{{7, 1}, {7, 4}, {7, 3}, {8, 4}}) {
    Library lib;
    sampled_newsvendor(lib, seed, threads);
    objectives.push_back(solve_sp(lib.model));
    EXPECT_EQ(stoc_double(lib.model, PX_DSINFO_NUM_SCENARIOS), 200.0);
    std::vector<double> d(200);
    for (int s = 0; s < 200; ++s)
      ASSERT_EQ(PXgetStocParOutcomes(lib.model, s, &d[static_cast<std::size_t>(s)], nullptr), 0);
    demands.push_back(d);
  }
  EXPECT_EQ(objectives[0], objectives[1]);
  EXPECT_EQ(objectives[0], objectives[2]);
  EXPECT_EQ(demands[0], demands[1]);
  EXPECT_NE(objectives[0], objectives[3]);
  // A Latin hypercube sample: one point in each 1/200 of the distribution.
  std::vector<int> strata(200, 0);
  for (const double d : demands[0]) {
    const double u = 0.5 * std::erfc(-(d - 100) / (20 * std::sqrt(2.0)));
    ++strata[static_cast<std::size_t>(std::min(199.0, std::floor(u * 200)))];
  }
  EXPECT_EQ(std::count(strata.begin(), strata.end(), 1), 200);
  // The critical ratio 0.4 puts the order near the 0.4 quantile, 94.93.
  Library lib;
  sampled_newsvendor(lib, 7, 2);
  solve_sp(lib.model);
  double x[2];
  ASSERT_EQ(PXgetScenarioPrimalSolution(lib.model, 0, x, nullptr), 0);
  EXPECT_NEAR(x[0], 94.93, 1.0);
}

// From 1000 scenarios on the library solves a linear DE split (a copy of
// every column per scenario, equal copies tied) by the barrier; the
// dual simplex on the compact DE finds the same optimum and the same
// values, duals and reduced costs per scenario (1001 points: the order's
// quantile 0.4 falls on one point, so the optimum is a vertex).
TEST(Stochastic, ASplitDeterministicEquivalentGivesTheCompactOnesResults) {
  Library split, compact;
  sampled_newsvendor(split, 11, 4);
  sampled_newsvendor(compact, 11, 4);
  const int sizes[3] = {1, 1001, -1};
  for (pxModel m : {split.model, compact.model}) {
    ASSERT_EQ(PXloadSampleSizes(m, sizes), 0);
    ASSERT_EQ(PXsetModelStocIntParameter(m, 6609, 0), 0);
  }
  ASSERT_EQ(PXsetModelStocIntParameter(compact.model, 6605, PX_METHOD_DUAL), 0);
  EXPECT_NEAR(solve_sp(split.model), solve_sp(compact.model), 1e-6);
  EXPECT_GT(stoc_int(split.model, 13234), stoc_int(compact.model, 13234)) << "a copy per scenario";
  for (const int s : {0, 123, 1000}) {
    double xs[2], xc[2], ys[3], yc[3], ds[2], dc[2], os = 0, oc = 0;
    ASSERT_EQ(PXgetScenarioPrimalSolution(split.model, s, xs, &os), 0);
    ASSERT_EQ(PXgetScenarioPrimalSolution(compact.model, s, xc, &oc), 0);
    ASSERT_EQ(PXgetScenarioDualSolution(split.model, s, ys), 0);
    ASSERT_EQ(PXgetScenarioDualSolution(compact.model, s, yc), 0);
    ASSERT_EQ(PXgetScenarioReducedCost(split.model, s, ds), 0);
    ASSERT_EQ(PXgetScenarioReducedCost(compact.model, s, dc), 0);
    EXPECT_NEAR(os, oc, 1e-5);
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(xs[k], xc[k], 1e-5) << s << " " << k;
      EXPECT_NEAR(ds[k], dc[k], 1e-5) << s << " " << k;
      EXPECT_NEAR(ys[k], yc[k], 1e-5) << s << " " << k;
    }
  }
}

// Three normal random variables correlated by each measure; the measure on
// 4000 sample points lies within 0.03 of its target (the sampling error of
// a correlation on that many points is below 0.016).
TEST(Stochastic, InducedCorrelationsHoldOnTheSample) {
  for (const int type : {PX_CORR_PEARSON, PX_CORR_KENDALL, PX_CORR_SPEARMAN}) {
    Library lib;
    CodeModel cm;
    cm.variables(2);  // x (stage 0), y (stage 1); three random variables
    cm.objective(PX_MIN, [](CodeBuilder& b) { b.linear({{0, 1}, {1, 1}}, 0.0); });
    cm.row('G', [](CodeBuilder& b) {
      b.var(0).var(1).op(PX_INS_PLUS).rv(0).op(PX_INS_MINUS).rv(1).op(PX_INS_MINUS).rv(2).op(PX_INS_MINUS);
    });
    ASSERT_EQ(cm.load(lib.model), 0);
    load_stages(lib.model, 2, {0, 1}, {1, 1, 1});
    for (int k = 0; k < 3; ++k) {
      const double params[2] = {10.0 * (k + 1), 1.0 + k};
      ASSERT_EQ(PXaddParamDistIndep(lib.model, 811, 2, k, 0, 0, params, 0), 0);
    }
    const int i[3] = {0, 0, 1}, j[3] = {1, 2, 2};
    const double r[3] = {0.5, -0.2, 0.1};
    ASSERT_EQ(PXloadCorrelationMatrix(lib.model, 3, type, 3, i, j, r), 0);
    const int sizes[2] = {1, 4000};
    ASSERT_EQ(PXloadSampleSizes(lib.model, sizes), 0);
    ASSERT_EQ(PXsetModelStocIntParameter(lib.model, 6609, 0), 0);  // no expected-value figures
    solve_sp(lib.model);
    int n = 0;
    ASSERT_EQ(PXgetCorrelationMatrix(lib.model, 0, -1, &n, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(n, 3);
    int mi[3], mj[3];
    double measured[3];
    ASSERT_EQ(PXgetCorrelationMatrix(lib.model, 1, -1, &n, mi, mj, measured), 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(measured[k], r[k], 0.03) << "type " << type << " pair " << k;
  }
}

// A variable of an outcome table correlated with a normal one: the table is
// sampled in the order of its values. With ten equally likely outcomes
// the ties leave Spearman's rho within 0.05 of its target on 4000 points.
TEST(Stochastic, ACorrelatedTableVariableIsSampledInOrder) {
  Library lib;
  CodeModel cm;
  cm.variables(2);
  cm.objective(PX_MIN, [](CodeBuilder& b) { b.linear({{0, 1}, {1, 1}}, 0.0); });
  cm.row('G', [](CodeBuilder& b) { b.var(0).var(1).op(PX_INS_PLUS).rv(0).op(PX_INS_MINUS).rv(1).op(PX_INS_MINUS); });
  ASSERT_EQ(cm.load(lib.model), 0);
  load_stages(lib.model, 2, {0, 1}, {1, 1});
  std::vector<std::vector<double>> values;
  for (int v = 1; v <= 10; ++v) values.push_back({static_cast<double>(v)});
  ASSERT_EQ(add_table(lib.model, 1, {0}, std::vector<double>(10, 0.1), values), 0);
  const double params[2] = {0, 1};
  ASSERT_EQ(PXaddParamDistIndep(lib.model, 811, 2, 1, 0, 0, params, 0), 0);
  const int i[1] = {0}, j[1] = {1};
  const double r[1] = {0.6};
  ASSERT_EQ(PXloadCorrelationMatrix(lib.model, 2, PX_CORR_SPEARMAN, 1, i, j, r), 0);
  const int sizes[2] = {1, 4000};
  ASSERT_EQ(PXloadSampleSizes(lib.model, sizes), 0);
  ASSERT_EQ(PXsetModelStocIntParameter(lib.model, 6609, 0), 0);
  solve_sp(lib.model);
  EXPECT_EQ(stoc_double(lib.model, PX_DSINFO_NUM_SCENARIOS), 4000.0) << "the table is sampled, not enumerated";
  int n = 0, mi = 0, mj = 0;
  double measured = 0;
  ASSERT_EQ(PXgetCorrelationMatrix(lib.model, 1, -1, &n, &mi, &mj, &measured), 0);
  EXPECT_NEAR(measured, 0.6, 0.05);
  // Every outcome of the table is drawn about as often as its probability.
  std::vector<int> seen(10, 0);
  for (int s = 0; s < 4000; ++s) {
    double w[2];
    ASSERT_EQ(PXgetStocParOutcomes(lib.model, s, w, nullptr), 0);
    ++seen[static_cast<std::size_t>(w[0]) - 1];
  }
  for (const int c : seen) EXPECT_EQ(c, 400);
}

// One chance-constrained row x >= d, d uniform on 1 .. 10 (ten outcomes),
// x at most 100. Minimising x with probability p leaves the share 1 - p
// unsatisfied; a priced set gives up probability where x costs more;
// maximising x with the probability bounded above keeps x below the
// outcomes it may not reach.
struct ChanceCase {
  int obj_sense;
  char set_sense;
  double p, weight, objective;
};

TEST(Stochastic, ChanceConstraintHoldsInItsShareOfTheScenarios) {
  const ChanceCase cases[] = {
      {PX_MIN, 'G', 0.8, 0.0, 8.0},   {PX_MIN, 'G', 0.55, 0.0, 6.0},
      {PX_MIN, 'G', 1.0, 0.0, 10.0},  {PX_MIN, 'G', 0.8, 1.0, 0.8},  // x = 0, shortfall 0.8 at price 1
      {PX_MIN, 'G', 0.8, 100.0, 8.0}, {PX_MAX, 'L', 0.3, 0.0, 4.0},  // x just below 4
  };
  for (const ChanceCase& k : cases) {
    Library lib;
    CodeModel cm;
    cm.variables(1);
    cm.objective(k.obj_sense, [](CodeBuilder& b) { b.linear({{0, 1}}, 0.0); });
    cm.row('G', [](CodeBuilder& b) { b.var(0).rv(0).op(PX_INS_MINUS); });
    cm.upper[0] = 100;
    ASSERT_EQ(cm.load(lib.model), 0);
    load_stages(lib.model, 1, {0}, {0});
    std::vector<double> prob(10, 0.1);
    std::vector<std::vector<double>> values;
    for (int v = 1; v <= 10; ++v) values.push_back({static_cast<double>(v)});
    ASSERT_EQ(add_table(lib.model, 0, {0}, prob, values), 0);
    const int rows[1] = {0};
    ASSERT_EQ(PXaddChanceConstraint(lib.model, k.set_sense, 1, rows, k.p, k.weight), 0);
    int sets = 0;
    ASSERT_EQ(PXgetInfo(lib.model, PX_IINFO_NUM_CHANCE_SETS, &sets), 0);
    EXPECT_EQ(sets, 1);
    const double objective = solve_sp(lib.model);
    EXPECT_NEAR(objective, k.objective, 1e-3) << k.set_sense << " " << k.p << " " << k.weight;
    double held = 0.0;
    for (int s = 0; s < 10; ++s) {
      int violated = -1;
      double probability = 0;
      ASSERT_EQ(PXgetStocCCPInfo(lib.model, PX_ISINFO_CCP_VIOLATED, s, 0, &violated), 0);
      ASSERT_EQ(PXgetStocParOutcomes(lib.model, s, nullptr, &probability), 0);
      if (violated == 0) held += probability;
    }
    if (k.weight == 0.0 && k.set_sense == 'G') {
      EXPECT_GE(held, k.p - 1e-9);
    }
    if (k.set_sense == 'L') {
      EXPECT_LE(held, k.p + 1e-9);
    }
  }
}

// Bad input: each its status, and the model is fine again once mended.
TEST(Stochastic, BadInputGetsItsStatus) {
  auto fresh = [](Library& lib) {
    ASSERT_EQ(newsvendor_core().load(lib.model), 0);
    ASSERT_EQ(PXsetNumStages(lib.model, 2), 0);
    const int stages[3] = {0, PX_STAGE_NONE, PX_STAGE_END};
    ASSERT_EQ(PXloadVariableStages(lib.model, stages), 0);
  };
  {
    Library lib;
    fresh(lib);
    const int codes[1] = {-2};
    ASSERT_EQ(PXloadStocParData(lib.model, 1, codes, nullptr), 0);
    EXPECT_EQ(add_table(lib.model, 1, {0}, {0.5, 0.49998}, {{1}, {2}}), PXERR_STOC_BAD_PROBABILITY);
    EXPECT_EQ(add_table(lib.model, 1, {0}, {0.5, 0.499995}, {{1}, {2}}), 0) << "within the tolerance";
  }
  {
    Library lib;
    fresh(lib);
    const int codes[1] = {-2};
    ASSERT_EQ(PXloadStocParData(lib.model, 1, codes, nullptr), 0);
    int status = -1;
    EXPECT_EQ(PXsolveSP(lib.model, &status), PXERR_STOC_NO_DISTRIBUTION);
    ASSERT_EQ(add_table(lib.model, 1, {0}, kDemandProb, {{1}, {3}, {5}}), 0);
    EXPECT_NEAR(solve_sp(lib.model), 3.0, 1e-7) << "mended";
  }
  {
    Library lib;  // the row of sales given stage 0 refers to the demand of stage 1
    fresh(lib);
    const int rows[2] = {PX_STAGE_NONE, 0};
    ASSERT_EQ(PXloadConstraintStages(lib.model, rows), 0);
    const int codes[1] = {-2};
    EXPECT_EQ(PXloadStocParData(lib.model, 1, codes, nullptr), PXERR_STOC_BAD_STAGE);
  }
  {
    Library lib;  // a stage out of range
    fresh(lib);
    const int codes[1] = {-4};
    EXPECT_EQ(PXloadStocParData(lib.model, 1, codes, nullptr), PXERR_STOC_BAD_STAGE);
  }
  {
    Library lib;  // a middle stage without decisions
    ASSERT_EQ(newsvendor_core().load(lib.model), 0);
    ASSERT_EQ(PXsetNumStages(lib.model, 3), 0);
    const int stages[3] = {0, 2, PX_STAGE_END};
    ASSERT_EQ(PXloadVariableStages(lib.model, stages), 0);
    const int codes[1] = {-3};
    EXPECT_EQ(PXloadStocParData(lib.model, 1, codes, nullptr), PXERR_STOC_NO_RECOURSE);
  }
  {
    Library lib;  // a correlation matrix that is not positive semidefinite
    CodeModel cm;
    cm.variables(1);
    cm.objective(PX_MIN, [](CodeBuilder& b) { b.linear({{0, 1}}, 0.0); });
    cm.row('G', [](CodeBuilder& b) { b.var(0).rv(0).op(PX_INS_MINUS).rv(1).op(PX_INS_MINUS).rv(2).op(PX_INS_MINUS); });
    ASSERT_EQ(cm.load(lib.model), 0);
    load_stages(lib.model, 2, {0}, {1, 1, 1});
    const double params[2] = {0, 1};
    for (int k = 0; k < 3; ++k) ASSERT_EQ(PXaddParamDistIndep(lib.model, 811, 2, k, 0, 0, params, 0), 0);
    const int i[3] = {0, 0, 1}, j[3] = {1, 2, 2};
    const double bad[3] = {0.9, 0.9, -0.9};
    EXPECT_EQ(PXloadCorrelationMatrix(lib.model, 3, PX_CORR_PEARSON, 3, i, j, bad), PXERR_STOC_BAD_CORRELATION);
    const double good[3] = {0.5, 0.2, 0.1};
    EXPECT_EQ(PXloadCorrelationMatrix(lib.model, 3, PX_CORR_PEARSON, 3, i, j, good), 0);
    // A sample of one point is too small for sampled variables.
    ASSERT_EQ(PXsetModelStocIntParameter(lib.model, 6601, 1), 0);
    const int zero[2] = {0, 0};
    EXPECT_EQ(PXloadSampleSizes(lib.model, zero), PXERR_STOC_SAMPLE_SIZE);
    const int two[2] = {0, 2};
    EXPECT_EQ(PXloadSampleSizes(lib.model, two), 0);
  }
  {
    Library lib;  // unknown distribution, parameters outside the domain
    fresh(lib);
    const int codes[1] = {-2};
    ASSERT_EQ(PXloadStocParData(lib.model, 1, codes, nullptr), 0);
    const double params[2] = {100, -1};
    EXPECT_EQ(PXaddParamDistIndep(lib.model, 899, 2, 0, 0, 0, params, 0), PXERR_STOC_BAD_DISTRIBUTION);
    EXPECT_EQ(PXaddParamDistIndep(lib.model, 811, 2, 0, 0, 0, params, 0), PXERR_STOC_BAD_DISTRIBUTION);
  }
  {
    Library lib;  // no stochastic data at all
    ASSERT_EQ(newsvendor_core().load(lib.model), 0);
    int status = -1;
    EXPECT_EQ(PXsolveSP(lib.model, &status), PXERR_STOC_NO_DATA);
    double v = 0;
    EXPECT_EQ(PXgetStocInfo(lib.model, PX_DSINFO_EV, 0, &v), PXERR_STOC_NO_DATA);
  }
}

// The count of random variables comes with their stage codes: two random
// variables of stage 0 (code -1 each) are both loaded.
TEST(Stochastic, StageZeroRandomVariablesAreCounted) {
  Library lib;
  CodeModel cm;
  cm.variables(1);
  cm.objective(PX_MIN, [](CodeBuilder& b) { b.linear({{0, 1}}, 0.0); });
  cm.row('G', [](CodeBuilder& b) { b.var(0).rv(0).op(PX_INS_MINUS).rv(1).op(PX_INS_MINUS); });
  ASSERT_EQ(cm.load(lib.model), 0);
  ASSERT_EQ(PXsetNumStages(lib.model, 1), 0);
  const int codes[3] = {-1, -1, -1};  // the third is past the count
  ASSERT_EQ(PXloadStocParData(lib.model, 2, codes, nullptr), 0);
  EXPECT_EQ(stoc_int(lib.model, PX_ISINFO_NUM_RANDOM), 2);
  int back[2] = {7, 7};
  ASSERT_EQ(PXgetStocParData(lib.model, back, nullptr), 0);
  EXPECT_EQ(back[0], -1);
  EXPECT_EQ(back[1], -1);
}

TEST(Stochastic, HistogramBinsItsSample) {
  const double x[8] = {0, 1, 1, 2, 3, 3, 3, 4};
  int bins = 0;
  ASSERT_EQ(PXgetHistogram(nullptr, 8, x, nullptr, 0, 0, &bins, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(bins, 4) << "Sturges: ceil(log2 8) + 1";
  std::vector<int> counts(4);
  std::vector<double> prob(4), lo(4), hi(4), left(4), right(4);
  ASSERT_EQ(PXgetHistogram(nullptr, 8, x, nullptr, 0, 0, &bins, counts.data(), prob.data(), lo.data(), hi.data(),
                           left.data(), right.data()),
            0);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 4}));
  EXPECT_DOUBLE_EQ(prob[3], 0.5);
  EXPECT_DOUBLE_EQ(left[1], 1.0);
  EXPECT_DOUBLE_EQ(right[3], 4.0);
  EXPECT_DOUBLE_EQ(lo[3], 3.0);
  EXPECT_DOUBLE_EQ(hi[3], 4.0);
  const double w[8] = {1, 1, 1, 1, 0, 0, 0, 4};
  ASSERT_EQ(
      PXgetHistogram(nullptr, 8, x, w, 0, 4, &bins, counts.data(), prob.data(), nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_DOUBLE_EQ(prob[3], 0.5);
  EXPECT_EQ(
      PXgetHistogram(nullptr, 8, x, nullptr, 3, 1, &bins, counts.data(), nullptr, nullptr, nullptr, nullptr, nullptr),
      PXERR_INVALID_INPUT);
}

TEST(Stochastic, SamplersEvaluateTheirDistribution) {
  Library lib;
  int status = -1;
  pxSampler s = PXsampCreate(lib.env, 811, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(PXsampSetDistrParam(s, 0, 10.0), 0);
  ASSERT_EQ(PXsampSetDistrParam(s, 1, 2.0), 0);
  double v = 0;
  ASSERT_EQ(PXsampEvalDistr(s, PX_SAMP_CDF, 10.0, &v), 0);
  EXPECT_NEAR(v, 0.5, 1e-12);
  ASSERT_EQ(PXsampEvalDistr(s, PX_SAMP_INVERSE, 0.975, &v), 0);
  EXPECT_NEAR(v, 10 + 2 * 1.959964, 1e-5);
  ASSERT_EQ(PXsampEvalDistr(s, PX_SAMP_DENSITY, 10.0, &v), 0);
  EXPECT_NEAR(v, 1 / (2 * std::sqrt(2 * M_PI)), 1e-12);
  EXPECT_EQ(PXsampSetDistrParam(s, 2, 1.0), PXERR_INVALID_INDEX);
  ASSERT_EQ(PXsampSetDistrParam(s, 1, -1.0), 0);
  EXPECT_EQ(PXsampEvalDistr(s, PX_SAMP_CDF, 10.0, &v), PXERR_NUMERIC_ERROR);
  ASSERT_EQ(PXsampDelete(&s), 0);
  EXPECT_EQ(s, nullptr);
  // The Wilcoxon signed-rank statistic of 3 pairs: 0 .. 6, P(W = 3) = 2/8.
  pxSampler w = PXsampCreate(lib.env, 709, &status);
  ASSERT_EQ(PXsampSetDistrParam(w, 0, 3.0), 0);
  ASSERT_EQ(PXsampEvalDistr(w, PX_SAMP_DENSITY, 3.0, &v), 0);
  EXPECT_DOUBLE_EQ(v, 0.25);
  ASSERT_EQ(PXsampEvalDistr(w, PX_SAMP_CDF, 6.0, &v), 0);
  EXPECT_DOUBLE_EQ(v, 1.0);
  // The rank sum of the first of two samples of 2: 3 .. 7, P(W = 5) = 2/6.
  ASSERT_EQ(PXsampSetDistrParam(w, 0, 2.0), 0);
  ASSERT_EQ(PXsampSetDistrParam(w, 1, 2.0), 0);
  ASSERT_EQ(PXsampEvalDistr(w, PX_SAMP_DENSITY, 5.0, &v), 0);
  EXPECT_NEAR(v, 2.0 / 6, 1e-12);
  ASSERT_EQ(PXsampEvalDistr(w, PX_SAMP_CDF, 2.0, &v), 0);
  EXPECT_DOUBLE_EQ(v, 0.0);
  PXsampDelete(&w);
  // A stable Paretian law of index 2 (normal, variance 2) moved and scaled.
  pxSampler p = PXsampCreate(lib.env, 813, &status);
  ASSERT_EQ(PXsampSetDistrParam(p, 0, 2.0), 0);
  ASSERT_EQ(PXsampSetDistrParam(p, 2, 3.0), 0);
  ASSERT_EQ(PXsampSetDistrParam(p, 3, 5.0), 0);
  ASSERT_EQ(PXsampEvalDistr(p, PX_SAMP_CDF, 5.0, &v), 0);
  EXPECT_NEAR(v, 0.5, 1e-9);
  ASSERT_EQ(PXsampEvalDistr(p, PX_SAMP_CDF, 5.0 + 3.0 * std::sqrt(2.0), &v), 0);
  EXPECT_NEAR(v, 0.841345, 1e-5);
  ASSERT_EQ(PXsampSetDistrParam(p, 1, 0.5), 0);  // a skewed law is not taken
  EXPECT_EQ(PXsampEvalDistr(p, PX_SAMP_CDF, 5.0, &v), PXERR_NUMERIC_ERROR);
  PXsampDelete(&p);
  EXPECT_EQ(PXsampCreate(lib.env, 42, &status), nullptr);
  EXPECT_EQ(status, PXERR_STOC_BAD_DISTRIBUTION);
}

}  // namespace
