// Stochastic models through the generator driver: the declarations recorded,
// each fault of the declarations and of the stochastic structure reported
// with its message (and nothing of the generation left behind), the data
// dump, and the release of the stochastic data with the generated model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_fixture.h"
#include "generator/generate_model.h"
#include "generator/stochastic_handover.h"
#include "model/model_state.h"
#include "kernel/params.h"
#include "model/stochastic_data.h"

namespace {

using tvtest::host;

// Releases the generated model in its destructor. A derived destructor runs before the base one,
// so the workspace and environment are still there for the call. Tests that release the model
// themselves get a second release here.
struct CompiledModel : tvtest::CompiledModel {
  using tvtest::CompiledModel::CompiledModel;
  ~CompiledModel() { tv::RLSGENERATED(ws(), env()); }
};

// A two-stage newsvendor: buy before the demand is known, sell after.
struct Newsvendor {
  // The three probabilities belong to the three members of SCEN and sum to 1. A case that needs
  // another sum replaces the whole line.
  std::string prob = " PROB = 0.3 0.5 0.2;";
  // CAPD is the one base row that holds DEMAND, so the chance-set cases put CAPD in their sets.
  // SUP holds no random variable.
  std::vector<std::string> rows = {"[SUP] SOLD <= BUY;", "[CAPD] SOLD <= DEMAND;", "[INV] LEFT = BUY - SOLD;"};
  // The cases replace these by index: 0 is the decision's stage, 1 the random variable's. SOLD and
  // LEFT get no stage here.
  std::vector<std::string> stages = {"@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);"};
  // The statements build on each other: the shape (3 outcomes, 1 random variable), one outcome per
  // scenario, an instance of the table, then DEMAND bound to that instance. Cases edit entries 0,
  // 2 and 3 by index, so the order has to stay.
  std::vector<std::string> table = {"@SPTABLESHAPE('DTAB', 3, 1);",
                                    "@FOR(SCEN(s): @SPTABLEOUTC('DTAB', PROB(s), DEM(s)));",
                                    "@SPTABLEINST('DTAB', 'DI');", "@SPTABLERNDV('DI', DEMAND);"};
  // Goes in after the base declarations, so a statement here that repeats one of them is the
  // second of the two.
  std::vector<std::string> more;
  std::string objective = "MAX = 10*SOLD - 4*BUY + LEFT;";

  std::vector<std::string> text() const {
    std::vector<std::string> t = {"MODEL:", "SETS:", " SCEN /1..3/: PROB, DEM, VOUT, R;", "ENDSETS", "DATA:", prob,
                                  " DEM = 60 100 140;", "ENDDATA", objective};
    // Rows come before the declarations that name their variables, and the parts keep this order
    // in every model built here.
    for (const auto* part : {&rows, &stages, &table, &more}) t.insert(t.end(), part->begin(), part->end());
    t.push_back("END");
    return t;
  }
};

// The numbers of the message boxes since the calls were last cleared, in order and with repeats.
// Comparing with a one-element list therefore also proves that no second message followed.
std::vector<int> messages() {
  std::vector<int> numbers;
  for (const std::string& call : host().calls)
    if (call.rfind("EBOX ", 0) == 0) numbers.push_back(std::stoi(call.substr(5)));
  return numbers;
}

// Clears the recorded output and calls first, since the host is shared by all models. What
// messages() and the output show afterwards comes from this generation alone.
bool generate(tvtest::CompiledModel& m) {
  std::int32_t skipped = 0;
  host().output.clear();
  host().calls.clear();
  return tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0) != 0;
}

struct Fault {
  const char* what;
  // Held by value, so each case owns its edited copy of the model.
  Newsvendor model;
  int message;
};

// Every case starts from a fresh, consistent newsvendor and changes just what brings on its fault.
// The first entry is also the model that a later test mends, so it must remain one that fails.
std::vector<Fault> faults() {
  std::vector<Fault> f;
  // The edit parameter is generic because every lambda has a type of its own.
  auto add = [&](const char* what, int message, auto edit) {
    Newsvendor n;
    edit(n);
    f.push_back({what, n, message});
  };
  // Misused declarations (found as the rows are defined).
  add("stage not a variable", 287, [](Newsvendor& n) { n.stages[0] = "@SPSTGVAR(0, 5);"; });
  add("negative stage", 288, [](Newsvendor& n) { n.stages[0] = "@SPSTGVAR(-1, BUY);"; });
  // The same message as for a negative stage: a decision may stand in stage 0, as BUY does, but a
  // random variable may not.
  add("random variable in stage 0", 288, [](Newsvendor& n) { n.stages[1] = "@SPSTGRNDV(0, DEMAND);"; });
  add("stage given twice", 289, [](Newsvendor& n) { n.more = {"@SPSTGVAR(1, BUY);"}; });
  // The two statements are identical, so a repeat is refused even when it does not contradict the
  // first.
  add("row stage given twice", 289, [](Newsvendor& n) { n.more = {"@SPSTGROW(1, CAPD);", "@SPSTGROW(1, CAPD);"}; });
  add("table without random variables", 290, [](Newsvendor& n) { n.table[0] = "@SPTABLESHAPE('DTAB', 3, 0);"; });
  add("table name twice", 292, [](Newsvendor& n) { n.more = {"@SPTABLESHAPE('DTAB', 2, 1);"}; });
  add("negative deviation", 293, [](Newsvendor& n) { n.table = {"@SPDISTNORM(100, -5, DEMAND);"}; });
  // The table already holds its three outcomes, yet the expected message is the one for the value
  // (294), not the one for the count (296).
  add("outcome not a number", 294, [](Newsvendor& n) { n.more = {"@SPTABLEOUTC('DTAB', 'X');"}; });
  // DI is then never created, and the next statement binds DEMAND to it. Still just one message is
  // expected, so the first fault must end the reporting.
  add("instance of no table", 295, [](Newsvendor& n) { n.table[2] = "@SPTABLEINST('NOTAB', 'DI');"; });
  add("more outcomes than the shape", 296, [](Newsvendor& n) { n.more = {"@SPTABLEOUTC('DTAB', 0.1, 50);"}; });
  // The loop over SCEN gives three outcomes for a shape of four. Too few and too many share
  // message 296.
  add("fewer outcomes than the shape", 296, [](Newsvendor& n) { n.table[0] = "@SPTABLESHAPE('DTAB', 4, 1);"; });
  add("random variables of no instance", 297, [](Newsvendor& n) { n.table[3] = "@SPTABLERNDV('NOINST', DEMAND);"; });
  add("distribution of a variable that is not random", 299, [](Newsvendor& n) { n.stages[1] = "@SPSTGVAR(1, DEMAND);"; });
  add("random variable bound twice", 300, [](Newsvendor& n) { n.more = {"@SPDISTNORM(100, 10, DEMAND);"}; });
  add("sample size of 0", 302, [](Newsvendor& n) { n.more = {"@SPSAMPSIZE(1, 0);"}; });
  // Z has a stage, a distribution and a row that uses it, so the coefficient 1.5 is the one thing
  // wrong.
  add("correlation above 1", 312, [](Newsvendor& n) {
    n.more = {"@SPSTGRNDV(1, Z);", "@SPDISTNORM(0, 1, Z);", "[CZ] SOLD <= 100 + Z;", "@SPCORRPEARSON(DEMAND, Z, 1.5);"};
  });
  add("correlation types mixed", 306, [](Newsvendor& n) {
    n.more = {"@SPSTGRNDV(1, Z);", "@SPDISTNORM(0, 1, Z);", "@SPSTGRNDV(1, Y);", "@SPDISTNORM(0, 1, Y);",
              "[CZ] SOLD <= 100 + Z + Y;", "@SPCORRPEARSON(DEMAND, Z, 0.5);", "@SPCORRKENDALL(DEMAND, Y, 0.5);"};
  });
  add("chance sense", 335, [](Newsvendor& n) { n.more = {"@SPCHANCE('CC', 'X', 0.9);"}; });
  // The second declaration has another sense and probability; the repeated set name alone is what
  // counts.
  add("chance set twice", 338, [](Newsvendor& n) { n.more = {"@SPCHANCE('CC', '>=', 0.9);", "@SPCHANCE('CC', '<=', 0.1);"}; });
  add("row in no declared set", 339, [](Newsvendor& n) { n.more = {"@SPCHANCE('NOSET', CAPD);"}; });
  // The structure of the stochastic program.
  add("no outcomes", 304, [](Newsvendor& n) { n.table = {"@SPTABLESHAPE('DTAB', 0, 1);"}; });
  // The sum is 0.99998, which misses 1 by 2e-5 and so lies outside the tolerance of 1e-5. The
  // accepted counterpart in the test of consistent models sums to 0.999995, off by 5e-6.
  add("probabilities off by 2e-5", 303, [](Newsvendor& n) { n.prob = " PROB = 0.3 0.5 0.19998;"; });
  add("probabilities of an attribute table", 303, [](Newsvendor& n) {
    n.prob = " PROB = 0.3 0.5 0.1;";
    n.table = {"@SPDISTTABLE(DEM, DEMAND, PROB);"};
  });
  // VOUT gets no values in the DATA section, so its elements are variables of the model and cannot
  // serve as outcomes. The added row uses them.
  add("outcome attribute of variables", 325, [](Newsvendor& n) {
    n.table = {"@SPDISTTABLE(VOUT, DEMAND);"};
    n.more = {"[CV] @SUM(SCEN(s): VOUT(s)) >= 0;"};
  });
  add("a stage without random variables", 305, [](Newsvendor& n) { n.more = {"@SPSTGVAR(2, LEFT);"}; });
  // Dropping CAPD and INV takes DEMAND and LEFT out of the model, which leaves BUY in stage 0 and
  // nothing random.
  add("a single stage", 307, [](Newsvendor& n) {
    n.rows = {"[SUP] SOLD <= BUY;"};
    n.objective = "MAX = 10*SOLD - 4*BUY;";
    n.stages = {"@SPSTGVAR(0, BUY);"};
    n.table = {};
  });
  // Z makes stage 2 the last one, while stage 1 has the random DEMAND but no decision variable
  // declared in it. Adding @SPSTGVAR(1, SOLD) to this same model makes it pass, as the three-stage
  // model in the test of consistent models shows.
  add("no recourse in a middle stage", 334, [](Newsvendor& n) {
    n.more = {"@SPSTGRNDV(2, Z);", "@SPDISTNORM(0, 1, Z);", "[CZ] LEFT <= 100 + Z;"};
  });
  // The shape and its outcomes carry two values each, but a single variable is bound to the
  // instance.
  add("random variables per distribution", 298, [](Newsvendor& n) {
    n.table = {"@SPTABLESHAPE('DTAB', 3, 2);", "@FOR(SCEN(s): @SPTABLEOUTC('DTAB', PROB(s), DEM(s), DEM(s)));",
               "@SPTABLEINST('DTAB', 'DI');", "@SPTABLERNDV('DI', DEMAND);"};
  });
  add("correlating a variable that is not random", 311, [](Newsvendor& n) { n.more = {"@SPCORRPEARSON(DEMAND, BUY, 0.5);"}; });
  add("random variable without a distribution", 323, [](Newsvendor& n) {
    n.more = {"@SPSTGRNDV(1, D2);", "[C2] SOLD <= D2;"};
  });
  // R(1) and R(2) belong to one attribute but stand in stages 1 and 2. SOLD and LEFT get stages of
  // their own, so both stages have a decision.
  add("one random attribute in two stages", 324, [](Newsvendor& n) {
    n.more = {"@SPSTGVAR(1, SOLD);", "@SPSTGVAR(2, LEFT);", "@SPSTGRNDV(1, R(1));", "@SPSTGRNDV(2, R(2));",
              "@SPDISTNORM(0, 1, R(1));", "@SPDISTNORM(0, 1, R(2));", "[CR] LEFT <= 100 + R(1) + R(2);"};
  });
  // Chance-constrained sets.
  add("chance set in a multistage model", 336, [](Newsvendor& n) {
    // SOLD is placed in stage 1 so that the middle stage has a decision; otherwise the model would
    // be the one refused with message 334.
    n.more = {"@SPSTGVAR(1, SOLD);", "@SPSTGRNDV(2, Z);", "@SPDISTNORM(0, 1, Z);", "[CZ] LEFT <= 100 + Z;",
              "@SPCHANCE('CC', '>=', 0.9);", "@SPCHANCE('CC', CAPD);"};
  });
  add("empty chance set", 337, [](Newsvendor& n) { n.more = {"@SPCHANCE('CC', '>=', 0.9);"}; });
  add("row in two chance sets", 345, [](Newsvendor& n) {
    n.more = {"@SPCHANCE('CC', '>=', 0.9);", "@SPCHANCE('DD', '>=', 0.8);", "@SPCHANCE('CC', CAPD);",
              "@SPCHANCE('DD', CAPD);"};
  });
  // The objective needs a row name before a statement can put it in a set. CAPD is in the set too,
  // so the set is not refused as empty.
  add("objective in a chance set", 341, [](Newsvendor& n) {
    n.objective = "[OBJ] MAX = 10*SOLD - 4*BUY + LEFT;";
    n.more = {"@SPCHANCE('CC', '>=', 0.9);", "@SPCHANCE('CC', CAPD);", "@SPCHANCE('CC', OBJ);"};
  });
  add("chance row without random variables", 340, [](Newsvendor& n) {
    n.more = {"@SPCHANCE('CC', '>=', 0.9);", "@SPCHANCE('CC', SUP);", "@SPCHANCE('CC', CAPD);"};
  });
  // CAPD is in the set, but C2 uses DEMAND as well and belongs to none.
  add("random variables outside the chance sets", 344, [](Newsvendor& n) {
    n.more = {"[C2] SOLD <= DEMAND + 1;", "@SPCHANCE('CC', '>=', 0.9);", "@SPCHANCE('CC', CAPD);"};
  });
  return f;
}

TEST(Stochastic, EachFaultGetsItsMessageAndLeavesNoGeneratedModel) {
  for (const Fault& fault : faults()) {
    CompiledModel m(fault.model.text());
    EXPECT_FALSE(generate(m)) << fault.what;
    EXPECT_EQ(messages(), std::vector<int>{fault.message}) << fault.what << "\n" << host().output;
    // After a failure the row count, the stage count and the answer of NEEDTOGENERATE must all
    // show that no model is there; -1 marks absent stages, as 0 is a valid stage number.
    EXPECT_EQ(m.env().generator.tables.numcon, 0) << fault.what;
    EXPECT_EQ(m.env().compiler.tables.stochastic, -1) << fault.what;
    EXPECT_EQ(tv::NEEDTOGENERATE(m.ws(), m.env()), -1) << fault.what;
  }
}

TEST(Stochastic, TheAssumeLinearOptionIsRefused) {
  CompiledModel m(Newsvendor{}.text());
  tv::icell(m.env(), tv::prm::LINEAR) = 1;
  EXPECT_FALSE(generate(m));
  EXPECT_EQ(messages(), std::vector<int>{342}) << host().output;
}

TEST(Stochastic, ConsistentModelsPassTheChecksAndAMendedModelGoesOn) {
  // Entry 0 stays unedited as the plain newsvendor; two more models are appended below.
  std::vector<Newsvendor> good(6);
  // Probabilities that sum to 1 within 1e-5.
  good[1].prob = " PROB = 0.3 0.5 0.199995;";
  // A table over attributes, equally likely outcomes; a parametric
  // distribution with its sample size; a correlation.
  good[2].table = {"@SPDISTTABLE(DEM, DEMAND);"};
  good[3].table = {"@SPDISTNORM(100, 10, DEMAND);", "@SPSAMPSIZE(1, 20);"};
  good[4].more = {"@SPSTGRNDV(1, Z);", "@SPDISTUNIF(0, 1, Z);", "[CZ] SOLD <= 100 + Z;", "@SPCORRSPEARMAN(DEMAND, Z, 0.3);",
                  "@SPSAMPSIZE(1, 10);"};
  // Three stages, a row stage, a chance-constrained set on a two-stage
  // model (which makes it a single-stage one).
  good[5].more = {"@SPSTGROW(1, CAPD);"};
  // Stages 0, 1 and 2 each have a decision or take one without a declaration: BUY in 0, SOLD in 1,
  // and LEFT, which shares a row with the stage 2 variable Z.
  Newsvendor three;
  three.more = {"@SPSTGVAR(1, SOLD);", "@SPSTGRNDV(2, Z);", "@SPDISTNORM(0, 1, Z);", "[CZ] LEFT <= 100 + Z;"};
  good.push_back(three);
  Newsvendor chance;
  chance.more = {"@SPCHANCE('CC', '>=', 0.9);", "@SPCHANCE('CC', CAPD);"};
  good.push_back(chance);
  for (const Newsvendor& n : good) {
    CompiledModel m(n.text());
    EXPECT_TRUE(generate(m)) << host().output;
    EXPECT_EQ(messages(), std::vector<int>{}) << host().output;
  }
  // A faulty model mended generates as far as the good one.
  CompiledModel m(faults()[0].model.text());
  EXPECT_FALSE(generate(m));
  // The same object is loaded again on purpose: a new one could not show that the failed
  // generation left nothing behind to disturb the next.
  m.load(Newsvendor{}.text());
  ASSERT_TRUE(m.compile());
  EXPECT_TRUE(generate(m)) << host().output;
}

}  // namespace

namespace {

// The lines of the first stochastic data dump in the output, trailing
// blanks dropped.
std::string first_dump(const std::string& output) {
  const std::size_t from = output.find("   STOCHASTIC PROGRAMMING DATA:");
  // No heading gives an empty string, which the comparisons then report as a mismatch.
  if (from == std::string::npos) return {};
  // It ends where the next one begins (after the library settled the
  // stages).
  const std::size_t to = output.find("   STOCHASTIC PROGRAMMING DATA:", from + 1);
  // Without a second heading the length is huge and substr stops at the end of the output. Lines
  // are added at their newline, so an unfinished last line is dropped.
  std::string out, line;
  for (char ch : output.substr(from, to - from)) {
    if (ch != '\n') {
      line.push_back(ch);
      continue;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
    line.clear();
  }
  while (out.size() >= 2 && out.substr(out.size() - 2) == "\n\n") out.pop_back();
  return out;
}

TEST(Stochastic, TheDataDumpListsStagesDistributionsAndBindings) {
  // The order of the statements fixes the numbers in the listing: CZ comes first and numbers SOLD,
  // Z and Y as 1 to 3, the objective adds BUY and LEFT, and CAPD adds DEMAND as 6. SOLD and LEFT
  // have no declared stage and print as 2147483640.
  CompiledModel m({"MODEL:", "SETS:", " SCEN /1..3/: PROB, DEM;", "ENDSETS", "DATA:", " PROB = 0.3 0.5 0.2;",
                   " DEM = 60 100 140;", "ENDDATA", "[CZ] SOLD <= 200 + Z + Y;",
                   "MAX = 10*SOLD - 4*BUY + LEFT - Z - Y;", "[SUP] SOLD <= BUY;", "[CAPD] SOLD <= DEMAND;",
                   "[INV] LEFT = BUY - SOLD;", "@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPSTGRNDV(1, Z);",
                   "@SPSTGRNDV(1, Y);", "@SPSTGROW(1, CAPD);", "@SPTABLESHAPE('DTAB', 3, 1);",
                   "@FOR(SCEN(s): @SPTABLEOUTC('DTAB', PROB(s), DEM(s)));", "@SPTABLEINST('DTAB', 'DI');",
                   "@SPTABLERNDV('DI', DEMAND);", "@SPDISTNORM(0, 2.5, Z);", "@SPDISTTABLE(DEM, Y, PROB);",
                   "@SPCORRSPEARMAN(Z, Y, 0.25);", "END"});
  // The dump is written only under tracing, so the level is raised for this one generation and put
  // back afterwards.
  m.env().trace_level = 1;
  generate(m);
  m.env().trace_level = 0;
  // The variables in model order and in the generator's (the random
  // variables last among the explicit ones, the data after them); the row
  // stage declared; each definition, binding and the correlation.
  EXPECT_EQ(first_dump(host().output), R"(   STOCHASTIC PROGRAMMING DATA:
   ----------------------------------------------------------------
   NUMBER OF STAGES: 1

   VARIABLE  TYPE  STAGE   NAME
   ----------------------------------------------------------------
         1)   ??   2147483640   SOLD
         2)   RV        1   Z
         3)   RV        1   Y
         4)   SP        0   BUY
         5)   ??   2147483640   LEFT
         6)   RV        1   DEMAND
         7)   SP        0   PROB( 1)
         8)   SP        0   DEM( 1)
         9)   SP        0   PROB( 2)
        10)   SP        0   DEM( 2)
        11)   SP        0   PROB( 3)
        12)   SP        0   DEM( 3)

   VARIABLE  TYPE  STAGE   NAME
   ----------------------------------------------------------------
         1)   ??   2147483640   SOLD
         4)   SP        0   BUY
         5)   ??   2147483640   LEFT
         2)   RV        1   Z
         3)   RV        1   Y
         6)   RV        1   DEMAND
        12)   SP        0   DEM( 3)
        11)   SP        0   PROB( 3)
        10)   SP        0   DEM( 2)
         9)   SP        0   PROB( 2)
         8)   SP        0   DEM( 1)
         7)   SP        0   PROB( 1)

   CONSTRAINT STAGE   NAME
   ----------------------------------------------------------------
         1)   2147483640   CZ
         2)   2147483640   SUP
         3)        1   CAPD
         4)   2147483640   INV

   DISTRIBUTIONS DEFINED:
   ----------------------------------------------------------------
    DIST:  1   TYPE:  1   DIM:  1   SCENES:  3   DECLARED:  3
    NAME: DTAB
   SCENARIOS:
   PROB, X(1),...,X(N):
     0.300000        60.0000
     0.500000        100.000
     0.200000        140.000
    DIST:  2   TYPE: SPDISTNORM         PARAMS:     0.00000        2.50000
    NAME: @SPDISTNORM_2
    DIST:  3   TYPE: ATTRIBUTE-BASED TABLE   OUTCOME ATTR: DEM
   PROB ATTR: PROB

   RANDOM VARIABLES          BOUND TO LIVE DISTRIBUTION
   ----------------------------------------------------------------
         2)   Z                                        2
         3)   Y                                        3
         6)   DEMAND                                   1

   LIVE DISTRIBUTIONS (I.E., DIST & RV BINDINGS):
   ----------------------------------------------------------------
         1)   DI                                    DTAB
         2)   @SPDISTNORM_2                         @SPDISTNORM_2
              PARAMS:    0.00000        2.50000
         3)   @SPDISTTABLE_3                        @SPDISTTABLE_3

   CORRELATION TYPE: SPEARMAN
   CORRELATION MATRIX:
   VAR1                   VAR2                   CORRELATION
   ----------------------------------------------------------------
   Z                      Y                      0.250000
)");
}

TEST(Stochastic, TheDataDumpListsChanceSetsAndNothingWithoutStages) {
  // The fourth argument of the chance set, 2, is what the dump prints as OBJWGT. The distribution
  // has no name in the model and is listed under its function's name and number, @SPDISTUNIF_1.
  CompiledModel m({"MODEL:", "MAX = 10*SOLD - 4*BUY;", "[SUP] SOLD <= BUY;", "[CAPD] SOLD <= DEMAND;",
                   "@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);", "@SPDISTUNIF(50, 150, DEMAND);",
                   "@SPCHANCE('SERVICE', '>=', 0.75, 2);", "@SPCHANCE('SERVICE', CAPD);", "END"});
  m.env().trace_level = 1;
  generate(m);
  const std::string dump = first_dump(host().output);
  EXPECT_NE(dump.find("    DIST:  1   TYPE: SPDISTUNIF         PARAMS:     50.0000        150.000\n"
                      "    NAME: @SPDISTUNIF_1\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("   CCP SET NAME: SERVICE   DIR: >=   PROB: 0.75   OBJWGT: 2\n"
                      "   ----------------------------------------------------------------\n"
                      "   CAPD\n"),
            std::string::npos)
      << dump;
  // Released with the generated model: nothing to list.
  tv::RLSGENERATED(m.ws(), m.env());
  // Tracing is still on here, so the empty output comes from the missing data and not from a
  // silenced dump.
  host().output.clear();
  tv::STAGE_TABLE(m.ws(), m.env());
  tv::SP_DATA_DUMP(m.ws(), m.env());
  m.env().trace_level = 0;
  EXPECT_EQ(host().output, "");
}

}  // namespace

namespace {

// Whatever path releases the generated model, nothing of its stochastic
// data stays to be read: stages, distributions, chance sets, the scenario
// count and the figures of its solve.
TEST(Stochastic, ReleasingTheGeneratedModelResetsTheStochasticData) {
  Newsvendor n;
  // This set has no rows and would be refused by a generation, but none is run: the test fills the
  // data by hand below.
  n.more = {"@SPCHANCE('CC', '>=', 0.9);"};
  CompiledModel m(n.text());
  TVKTYPE& env = m.env();
  tv::StochasticData& d = env.generator.stochastic;
  // Taken after the model is loaded and before anything stochastic is allocated, so it is the
  // exact figure the release has to restore.
  const std::int64_t free_before = env.blocks.free;
  // The declarations recorded by hand, as a generation leaves them.
  std::int32_t st = 0;
  tv::GROW_SP_STAGES(m.ws(), env, 2, st);
  ASSERT_EQ(st, 0);
  ASSERT_TRUE(tv::push_int(m.ws(), env, d.chance_sense, 1));
  ASSERT_TRUE(tv::push_double(m.ws(), env, d.def_data, 1.0));
  // Every value differs from its reset value, so a field the release forgets is noticed.
  d.scenario_count = 12;
  d.random_count = 3;
  d.infeasible_scenario = 4;
  // Here d.ws is one of the solve's figures, not the workspace that m.ws() returns.
  d.ev = d.ws = d.evpi = d.em = d.evmu = 7.5;
  d.deteq_counts[0] = 40;
  d.correlation_type = tv::corr_type::KENDALL;
  // Shows that the stage data really exists before the release; otherwise the checks after it
  // could pass without anything having been reset.
  ASSERT_EQ(env.compiler.tables.stochastic, 2);
  ASSERT_GT(env.compiler.tables.vars.stoc_id[tv::VT_STAGE], 0);
  tv::RLSGENERATED(m.ws(), env);
  EXPECT_EQ(env.compiler.tables.stochastic, -1);
  EXPECT_FALSE(tv::has_stochastic_data(env));
  // An id of 0 means that no block is held, for the variables' lists as for the rows'.
  for (std::int32_t id : env.compiler.tables.vars.stoc_id) EXPECT_EQ(id, 0);
  for (std::int32_t id : env.generator.tables.row_stoc_id) EXPECT_EQ(id, 0);
  EXPECT_EQ(d.chance_sense.id, 0);
  EXPECT_EQ(d.def_data.id, 0);
  EXPECT_EQ(d.sample_sizes.id, 0);
  EXPECT_EQ(d.scenario_count, 0);
  EXPECT_EQ(d.random_count, 0);
  // Unset is not 0 everywhere: this field and the counts go back to -1, and the figures of the
  // solve to minus infinity.
  EXPECT_EQ(d.infeasible_scenario, -1);
  EXPECT_EQ(d.correlation_type, tv::corr_type::NONE);
  EXPECT_EQ(d.deteq_counts[0], -1);
  for (double x : {d.ev, d.ws, d.evpi, d.em, d.evmu}) EXPECT_EQ(x, -env.constants.infinity);
  // The blocks went back to the workspace.
  EXPECT_EQ(env.blocks.free, free_before);
}

}  // namespace
