// The stochastic hand-over as the solver library receives it: this program
// defines the library's stochastic loaders itself (they take the place of
// the library's in this program only), records every call with its arrays,
// and answers the stage queries as a library that puts every stage left open
// in the last stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_fixture.h"
#include "generator/generate_model.h"
#include "model/model_state.h"
#include "pelka.h"

namespace {

struct Block {
  int stage = 0;
  std::vector<double> probability, values;
  std::vector<int> start, params;
};
struct Parametric {
  int distribution = 0, index = 0, stage = 0;
  std::vector<double> params;
};
struct Chance {
  int sense = 0;
  std::vector<int> rows;
  double probability = 0.0, weight = 0.0;
};

struct Recording {
  int stages = 0;
  std::vector<int> variable_stages, constraint_stages, parameter_codes, sample_sizes;
  std::vector<double> parameter_values;
  std::vector<Block> blocks;
  std::vector<Parametric> parametric;
  std::vector<Chance> chance;
  int correlation_used = 0, correlation_type = 0;
  std::vector<int> correlation_i, correlation_j;
  std::vector<double> correlation_r;
  int columns = 0, constraints = 0;
};
Recording g;

}  // namespace

// The library's loaders, recorded.
extern "C" {
int PXsetNumStages(pxModel model, int n) {
  g = Recording{};
  g.stages = n;
  int cones = 0, nz = 0, qc = 0, cnz = 0, nl = 0, nlo = 0, a = 0, b = 0, c = 0;
  return PXgetDimensions(model, &g.columns, &g.constraints, &cones, &nz, &qc, &cnz, &nl, &nlo, &a, &b, &c);
}
int PXloadVariableStages(pxModel, const int* stages) {
  g.variable_stages.assign(stages, stages + g.columns + 1);
  return 0;
}
int PXloadConstraintStages(pxModel, const int* stages) {
  g.constraint_stages.assign(stages, stages + g.constraints);
  return 0;
}
int PXloadStocParData(pxModel, int n, const int* stages, const double* values) {
  g.parameter_codes.assign(stages, stages + n);
  g.parameter_values.assign(values, values + n);
  return 0;
}
int PXgetVariableStages(pxModel, int* stages) {
  for (int k = 0; k < g.columns; ++k) stages[k] = g.variable_stages[static_cast<std::size_t>(k)] >= 0 ? g.variable_stages[static_cast<std::size_t>(k)] : g.stages - 1;
  return 0;
}
int PXgetConstraintStages(pxModel, int* stages) {
  for (int k = 0; k < g.constraints; ++k)
    stages[k] = g.constraint_stages[static_cast<std::size_t>(k)] >= 0 ? g.constraint_stages[static_cast<std::size_t>(k)] : g.stages - 1;
  return 0;
}
int PXaddDiscreteBlocks(pxModel, int stage, int n, const double* probability, const int* start, const int*, const int*,
                        const int* params, const double* values, int) {
  Block b;
  b.stage = stage;
  b.probability.assign(probability, probability + n);
  b.start.assign(start, start + n + 1);
  b.params.assign(params, params + start[n]);
  b.values.assign(values, values + start[n]);
  g.blocks.push_back(b);
  return 0;
}
int PXaddParamDistIndep(pxModel, int distribution, int n, int index, int stage, int, const double* params, int) {
  g.parametric.push_back({distribution, index, stage, std::vector<double>(params, params + n)});
  return 0;
}
int PXloadCorrelationMatrix(pxModel, int used, int type, int n, const int* i, const int* j, const double* r) {
  g.correlation_used = used;
  g.correlation_type = type;
  g.correlation_i.assign(i, i + n);
  g.correlation_j.assign(j, j + n);
  g.correlation_r.assign(r, r + n);
  return 0;
}
int PXaddChanceConstraint(pxModel, int sense, int n, const int* rows, double p, double weight) {
  g.chance.push_back({sense, std::vector<int>(rows, rows + n), p, weight});
  return 0;
}
int PXloadSampleSizes(pxModel, const int* sizes) {
  g.sample_sizes.assign(sizes, sizes + g.stages);
  return 0;
}
}

namespace {

using tvtest::host;

struct CompiledModel : tvtest::CompiledModel {
  using tvtest::CompiledModel::CompiledModel;
  ~CompiledModel() { tv::RLSGENERATED(ws(), env()); }
};

bool generate(tvtest::CompiledModel& m) {
  std::int32_t skipped = 0;
  host().output.clear();
  return tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0) != 0;
}

constexpr int END = -2147483640;

TEST(StochasticHandover, AnOutcomeTableGoesAsOneBlockOfItsRandomVariable) {
  CompiledModel m({"MODEL:", "SETS:", " SCEN /1..3/: PROB, DEM;", "ENDSETS", "DATA:", " PROB = 0.3 0.5 0.2;",
                   " DEM = 60 100 140;", "ENDDATA", "MAX = 10*SOLD - 4*BUY + LEFT;", "[CAPD] SOLD <= DEMAND;",
                   "[SUP] SOLD <= BUY;", "[INV] LEFT = BUY - SOLD;", "@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);",
                   "@SPSTGROW(1, SUP);", "@SPTABLESHAPE('DTAB', 3, 1);",
                   "@FOR(SCEN(s): @SPTABLEOUTC('DTAB', PROB(s), DEM(s)));", "@SPTABLEINST('DTAB', 'DI');",
                   "@SPTABLERNDV('DI', DEMAND);", "@SPSAMPSIZE(1, 5);", "END"});
  ASSERT_TRUE(generate(m)) << host().output;
  EXPECT_EQ(g.stages, 2);
  // The columns SOLD, BUY, LEFT (DEMAND is no column), then the end mark.
  EXPECT_EQ(g.columns, 3);
  EXPECT_EQ(g.variable_stages, (std::vector<int>{-1, 0, -1, END}));
  EXPECT_EQ(g.constraint_stages, (std::vector<int>{-1, 1, -1}));
  // One random variable in stage 1: its code -2, counted.
  EXPECT_EQ(g.parameter_codes, std::vector<int>{-2});
  ASSERT_EQ(g.blocks.size(), 1u);
  const Block& b = g.blocks[0];
  EXPECT_EQ(b.stage, -2);
  EXPECT_EQ(b.probability, (std::vector<double>{0.3, 0.5, 0.2}));
  EXPECT_EQ(b.start, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(b.params, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(b.values, (std::vector<double>{60, 100, 140}));
  EXPECT_EQ(g.sample_sizes, (std::vector<int>{2, 5}));
  EXPECT_TRUE(g.chance.empty() && g.parametric.empty() && g.correlation_r.empty());
  // The stages the library settled are the model's now.
  EXPECT_EQ(m.env().compiler.tables.stochastic, 1);
}

// A chance-constrained model written in two stages is a single-stage one:
// its random variable's code is -1, which is passed with its count (never
// as an end mark), and the continuous model counts as mixed-integer.
TEST(StochasticHandover, AChanceConstrainedModelIsSingleStage) {
  CompiledModel m({"MODEL:", "MAX = 10*SOLD - 4*BUY;", "[SUP] SOLD <= BUY;", "[CAPD] SOLD <= DEMAND;",
                   "@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPDISTUNIF(50, 150, DEMAND);",
                   "@SPSAMPSIZE(1, 30);", "@SPCHANCE('SERVICE', '>=', 0.75, 2);", "@SPCHANCE('SERVICE', CAPD);",
                   "END"});
  ASSERT_TRUE(generate(m)) << host().output;
  EXPECT_EQ(g.stages, 1);
  EXPECT_EQ(g.parameter_codes, std::vector<int>{-1});
  ASSERT_EQ(g.parametric.size(), 1u);
  EXPECT_EQ(g.parametric[0].distribution, 816);
  EXPECT_EQ(g.parametric[0].index, 0);
  EXPECT_EQ(g.parametric[0].params, (std::vector<double>{50, 150}));
  ASSERT_EQ(g.chance.size(), 1u);
  EXPECT_EQ(g.chance[0].sense, 'G');
  EXPECT_EQ(g.chance[0].rows, std::vector<int>{1});  // CAPD, after SUP
  EXPECT_EQ(g.chance[0].probability, 0.75);
  EXPECT_EQ(g.chance[0].weight, 2.0);
  EXPECT_EQ(g.sample_sizes, std::vector<int>{30});
  EXPECT_EQ(m.env().compiler.tables.stochastic, 0);
  EXPECT_EQ(m.env().generator.model_class, 3);  // MILP
}

// Random variables of several stages and distributions: each keeps its
// index among the stochastic parameters (the order of the variables), the
// correlation names them by it.
TEST(StochasticHandover, ParametersAreNumberedInTheirOrderAndCorrelated) {
  CompiledModel m({"MODEL:", "MIN = X1 + X2 + X3;", "[R1] X1 >= A;", "[R2] X2 >= B + X1;", "[R3] X3 >= C + X2;",
                   "@SPSTGVAR(0, X1);", "@SPSTGVAR(1, X2);", "@SPSTGROW(1, R2);", "@SPSTGRNDV(2, C);", "@SPSTGRNDV(1, A);",
                   "@SPSTGRNDV(1, B);", "@SPDISTNORM(10, 2, A);", "@SPDISTEXPO(0.5, B);", "@SPDISTTRIA(1, 4, 2, C);",
                   "@SPCORRKENDALL(A, B, -0.4);", "END"});
  ASSERT_TRUE(generate(m)) << host().output;
  EXPECT_EQ(g.stages, 3);
  EXPECT_EQ(g.variable_stages, (std::vector<int>{0, 1, -1, END}));
  // A, B, C in the order of the variables: A and B in stage 1, C in 2.
  EXPECT_EQ(g.parameter_codes, (std::vector<int>{-2, -2, -3}));
  ASSERT_EQ(g.parametric.size(), 3u);
  EXPECT_EQ(g.parametric[0].distribution, 811);
  EXPECT_EQ(g.parametric[0].index, 0);
  EXPECT_EQ(g.parametric[1].distribution, 804);
  EXPECT_EQ(g.parametric[1].index, 1);
  EXPECT_EQ(g.parametric[1].params, std::vector<double>{0.5});
  EXPECT_EQ(g.parametric[2].distribution, 815);
  EXPECT_EQ(g.parametric[2].index, 2);
  EXPECT_EQ(g.parametric[2].stage, -3);
  EXPECT_EQ(g.parametric[2].params, (std::vector<double>{1, 4, 2}));  // low, high, mode
  EXPECT_EQ(g.correlation_type, 2);
  EXPECT_EQ(g.correlation_used, 2);
  EXPECT_EQ(g.correlation_i, std::vector<int>{0});
  EXPECT_EQ(g.correlation_j, std::vector<int>{1});
  EXPECT_EQ(g.correlation_r, std::vector<double>{-0.4});
  EXPECT_EQ(g.sample_sizes, (std::vector<int>{2, 2, 2}));
}

}  // namespace

namespace {

// At trace level 1 the stage table follows the generation: every variable
// and constraint with the stage the library settled.
TEST(StochasticHandover, TheStageTableShowsTheSettledStages) {
  CompiledModel m({"MODEL:", "MAX = 10*SOLD - 4*BUY;", "[SUP] SOLD <= BUY;", "[CAPD] SOLD <= DEMAND;",
                   "@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPDISTNORM(100, 10, DEMAND);", "END"});
  m.env().trace_level = 1;
  const bool ok = generate(m);
  m.env().trace_level = 0;
  ASSERT_TRUE(ok) << host().output;
  const std::string& out = host().output;
  const std::size_t at = out.find("   STAGE DETERMINATION AFTER COMPILATION:");
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.substr(at), R"(   STAGE DETERMINATION AFTER COMPILATION:

   VARIABLE  TYPE  STAGE   NAME
   ----------------------------------------------------------------
         1)   SP        1   SOLD
         2)   SP        0   BUY
         3)   RV        1   DEMAND

   CONSTRAINT STAGE   NAME
   ----------------------------------------------------------------
         1)        1   SUP
         2)        1   CAPD
)");
}

}  // namespace
