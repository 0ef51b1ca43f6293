// The results of a stochastic solve: the expected-value figures against the
// scenarios solved alone and the mean-value model, every scenario's values
// handed to the host, the scenarios read back in calculation sections with
// their statistics, the derived models (the deterministic equivalent, a
// scenario's model) and GEN's text solving to the same figures, a scenario
// whose outcome cannot be had, and the bad input of the scenario functions
// and commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/params.h"
#include "reports/scenario_store.h"
#include "reports/stochastic_sections.h"
#include "support/recording_host.h"
#include "support/stochastic_models.h"
#include "support/temp_files.h"

namespace {

using Lines = std::vector<std::string>;
using tvtest::FARMER;
using tvtest::host;
using tvtest::NEWSVENDOR;
using tvtest::THREE_STAGES;

struct Engine : tvtest::Engine {
  Engine() { tv::icell(env(), tv::prm::ERRDLG) = 0; }
  std::string go(const Lines& model, const Lines& after = {}) {
    Lines lines = {"MODEL:"};
    lines.insert(lines.end(), model.begin(), model.end());
    lines.push_back("END");
    lines.insert(lines.end(), after.begin(), after.end());
    host().calls.clear();
    host().recvar_names.clear();
    return run(lines);
  }
  const tv::StochasticData& sp() { return env().generator.stochastic; }
};

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
bool has_message(int number) { return host().count("EBOX " + std::to_string(number)) > 0; }

// The objective of an ordinary model (NaN when none was found).
double optimum(const Lines& model) {
  Engine e;
  return tvtest::solve(e, model);
}

// The numbers after "NAME=" in what a calculation section wrote.
double written(const std::string& out, const std::string& name) {
  const std::size_t at = out.find(name + "=");
  if (at == std::string::npos) {
    ADD_FAILURE() << name << " not written\n" << out;
    return std::nan("");
  }
  return std::stod(out.substr(at + name.size() + 1));
}

// The newsvendor's scenarios' demands and probabilities.
const double DEMANDS[] = {60, 100, 140}, PROBS[] = {0.3, 0.5, 0.2};
// One outcome of the demand as an ordinary model; with `buy` the first
// decision is taken as given.
Lines newsvendor_alone(double demand, const std::string& buy = {}) {
  Lines m = {"MAX = 10*SOLD - 4*BUY + LEFT;", "SOLD <= BUY;", "SOLD <= " + std::to_string(demand) + ";",
             "LEFT = BUY - SOLD;"};
  if (!buy.empty()) m.push_back("BUY = " + buy + ";");
  return m;
}

// The farmer's three equally likely yields.
const double YIELDS[3][3] = {{3, 3.6, 24}, {2.5, 3, 20}, {2, 2.4, 16}};
Lines farmer_alone(const double* y, const std::vector<double>& acres = {}) {
  auto n = [](double x) { return std::to_string(x); };
  Lines m = {"MIN = 150*AW + 230*AC + 260*AB + 238*BUYW - 170*SELLW + 210*BUYC - 150*SELLC - 36*SELLB - 10*EXTRAB;",
             "AW + AC + AB <= 500;",
             n(y[0]) + " * AW + BUYW - SELLW >= 200;",
             n(y[1]) + " * AC + BUYC - SELLC >= 240;",
             "SELLB + EXTRAB <= " + n(y[2]) + " * AB;",
             "SELLB <= 6000;"};
  if (!acres.empty())
    m.insert(m.end(), {"AW = " + n(acres[0]) + ";", "AC = " + n(acres[1]) + ";", "AB = " + n(acres[2]) + ";"});
  return m;
}

// EV is the deterministic equivalent's objective; WS the expectation of the
// scenarios solved alone; EM the expectation of the scenarios solved with
// the first decision the mean-value model takes.
TEST(StochasticReport, TheExpectedValueFiguresEqualTheScenariosSolvedAlone) {
  // The first decisions of a mean-value model, as its calculation section
  // writes them.
  auto decided = [](Lines model, const std::vector<std::string>& names) {
    std::string write = " @WRITE(";
    for (const std::string& n : names) write += "'" + n + "=', " + n + ", ' ', ";
    model.insert(model.end(), {"CALC:", " @SOLVE();", write + "@NEWLINE(1));", "ENDCALC"});
    Engine m;
    const std::string out = m.go(model, {"SET TERSEO 1", "GO"});
    std::vector<double> values;
    for (const std::string& n : names) values.push_back(written(out, n));
    return values;
  };
  {
    Engine e;
    e.go(NEWSVENDOR, {"SET TERSEO 1", "GO"});
    double ws = 0.0, em = 0.0, mean = 0.0;
    for (int s = 0; s < 3; ++s) mean += PROBS[s] * DEMANDS[s];
    const std::string buy = std::to_string(decided(newsvendor_alone(mean), {"BUY"})[0]);
    for (int s = 0; s < 3; ++s) {
      ws += PROBS[s] * optimum(newsvendor_alone(DEMANDS[s]));
      em += PROBS[s] * optimum(newsvendor_alone(DEMANDS[s], buy));
    }
    EXPECT_NEAR(e.sp().ev, 492.0, 1e-6);
    EXPECT_NEAR(e.sp().ws, ws, 1e-6);
    EXPECT_NEAR(e.sp().em, em, 1e-6);
    EXPECT_NEAR(e.sp().evpi, std::fabs(e.sp().ev - ws), 1e-6);
    EXPECT_NEAR(e.sp().evmu, std::fabs(em - e.sp().ev), 1e-6);
  }
  {
    Engine e;
    e.go(FARMER, {"SET TERSEO 1", "GO"});
    double ws = 0.0, em = 0.0, y[3] = {};
    for (int c = 0; c < 3; ++c) y[c] = (YIELDS[0][c] + YIELDS[1][c] + YIELDS[2][c]) / 3;
    const std::vector<double> acres = decided(farmer_alone(y), {"AW", "AC", "AB"});
    for (int s = 0; s < 3; ++s) {
      ws += optimum(farmer_alone(YIELDS[s])) / 3;
      em += optimum(farmer_alone(YIELDS[s], acres)) / 3;
    }
    EXPECT_NEAR(e.sp().ev, -108390.0, 1e-3);
    EXPECT_NEAR(e.sp().ws, ws, 1e-3);
    EXPECT_NEAR(e.sp().em, em, 1e-3);
    EXPECT_NEAR(e.sp().evpi, std::fabs(e.sp().ev - ws), 1e-3);
    EXPECT_NEAR(e.sp().evmu, std::fabs(em - e.sp().ev), 1e-3);
  }
}

// Each scenario's report: its objective is its model solved with the first
// decision of the solve; every variable and row goes to the host as
// "name[k]"; the random variable's distribution and staging are shown.
TEST(StochasticReport, EachScenarioIsReportedAndHandedToTheHost) {
  Engine e;
  const std::string out = e.go(NEWSVENDOR, {"GO"});
  const std::vector<std::string> names = host().recvar_names;
  for (const char* section : {"  Stage 0 Solution\n", "  Fixed Variables/Parameters\n", "  Staging Report\n",
                              "  Random Variable Distribution Report\n"})
    EXPECT_TRUE(has(out, section)) << section << out;
  EXPECT_TRUE(has(out, " DEMAND      96.00000      28.00000      DTAB,DI\n")) << out;
  EXPECT_TRUE(has(out, "                                     BUY        100.0000            0.000000\n")) << out;
  for (int s = 0; s < 3; ++s) {
    const double alone = optimum(newsvendor_alone(DEMANDS[s], "100"));
    std::ostringstream head;
    head << "  Scenario: " << s + 1 << "   Probability: ";
    const std::size_t at = out.find(head.str());
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t obj = out.find("Objective: ", at);
    EXPECT_NEAR(std::stod(out.substr(obj + 11)), alone, 1e-4) << s + 1;
  }
  for (const char* name : {"DEMAND[1]", "DEMAND[3]", "SOLD[2]", "BUY[1]", "LEFT[3]", "SUP[1]", "CAPD[2]", "INV[3]"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// A calculation section reads the scenarios back: their count and
// probabilities, each scenario's solution, and the statistics over them,
// which equal the sums a test takes by hand.
TEST(StochasticReport, CalculationSectionsReadTheScenariosAndTheirStatistics) {
  Lines model = NEWSVENDOR;
  model.insert(
      model.end(),
      {"CALC:", " @SOLVE();", " @WRITE('N=', @SPNUMSCENE(), ' P2=', @SPPRBSCENE(2), @NEWLINE(1));", " S1 = 0; S2 = 0;",
       " @FOR(SCEN(k): @SPLOADSCENE(k); S1 = S1 + @SPPRBSCENE() * SOLD; S2 = S2 + @SPPRBSCENE() * CAPD);",
       " @WRITE('S1=', S1, ' S2=', S2, @NEWLINE(1));",
       " @WRITE('MEAN=', @SPMEAN(SOLD), ' SD=', @SPSTDDEV(SOLD), ' MIN=', @SPMIN(SOLD), ' MAX=', @SPMAX(SOLD),"
       " ' RMEAN=', @SPMEAN(CAPD), ' DMEAN=', @SPMEAN(DEMAND), @NEWLINE(1));",
       " @SPLOADSCENE(1);", " @WRITE('SOLD1=', SOLD, ' P1=', @SPPRBSCENE(), @NEWLINE(1));", " @SOLU(1, SOLD);",
       " @WRITE('AFTER=', SOLD, @NEWLINE(1));", "ENDCALC"});
  Engine e;
  const std::string out = e.go(model, {"SET TERSEO 1", "GO"});
  // By hand: the scenarios sell 60, 100, 100 and leave 0, 0, 40 of their
  // demand unmet.
  const double sold[] = {60, 100, 100}, unmet[] = {0, 0, 40};
  double s1 = 0, s2 = 0, m2 = 0, d1 = 0;
  for (int k = 0; k < 3; ++k) {
    s1 += PROBS[k] * sold[k];
    m2 += PROBS[k] * sold[k] * sold[k];
    s2 += PROBS[k] * unmet[k];
    d1 += PROBS[k] * DEMANDS[k];
  }
  EXPECT_EQ(written(out, "N"), 3);
  EXPECT_EQ(written(out, "P2"), 0.5);
  EXPECT_NEAR(written(out, "S1"), s1, 1e-9);
  EXPECT_NEAR(written(out, "S2"), s2, 1e-9);
  EXPECT_NEAR(written(out, "MEAN"), s1, 1e-9);
  EXPECT_NEAR(written(out, "SD"), std::sqrt(m2 - s1 * s1), 1e-9);
  EXPECT_EQ(written(out, "MIN"), 60);
  EXPECT_EQ(written(out, "MAX"), 100);
  EXPECT_NEAR(written(out, "RMEAN"), s2, 1e-9);
  EXPECT_NEAR(written(out, "DMEAN"), d1, 1e-9);
  EXPECT_EQ(written(out, "SOLD1"), 60);
  EXPECT_EQ(written(out, "P1"), 0.3);
  // @SOLU after a selection reports that scenario alone, which stays current.
  EXPECT_TRUE(has(out, "  Scenario: 1   Probability: 0.3000000")) << out;
  EXPECT_FALSE(has(out, "  Scenario: 2   Probability:")) << out;
  EXPECT_EQ(written(out, "AFTER"), 60);
}

// The scenario functions and commands refuse what is not a scenario's, and
// change nothing.
TEST(StochasticReport, BadScenarioInputGetsItsMessage) {
  const struct {
    const char* statement;
    bool solved;
    int message;
  } cases[] = {
      {" @SPLOADSCENE(1);", false, 320},  // no stochastic solve yet
      {" @SPLOADSCENE(4);", true, 320},   // beyond the scenarios
      {" @SPLOADSCENE(0);", true, 313},    {" @SPLOADSCENE(1.5);", true, 313},
      {" X = @SPPRBSCENE(7);", true, 313}, {" X = @SPMEAN(3);", true, 222},  // a variable or row is needed
  };
  for (const auto& c : cases) {
    Lines model = NEWSVENDOR;
    model.insert(model.end(), {"CALC:", c.solved ? " @SOLVE();" : " X = 0;", " @SPLOADSCENE(2);", c.statement,
                               " @WRITE('SOLD=', SOLD, @NEWLINE(1));", "ENDCALC"});
    if (!c.solved) model[model.size() - 4] = " X = 0;";
    Engine e;
    const std::string out = e.go(model, {"SET TERSEO 1", "GO"});
    EXPECT_TRUE(has_message(c.message)) << c.statement << "\n" << out;
  }
  // The commands: a model that is not stochastic, scenarios out of range,
  // the dual of a stochastic model.
  Engine e;
  e.go({"MAX = X;", "X <= 1;"}, {"XDETEQ"});
  EXPECT_TRUE(has_message(317));
  e.go(NEWSVENDOR, {"DUAL"});
  EXPECT_TRUE(has_message(272));
  e.go(NEWSVENDOR, {"SET TERSEO 1", "GO", "SCENE 0", "SCENE 4", "GO"});
  EXPECT_EQ(host().count("EBOX 314"), 2);
  EXPECT_EQ(e.sp().ev, 492.0);
}

// The listing of a derived model as model text: what the command wrote,
// without the prompts.
Lines derived_text(const std::string& out) {
  Lines text = {"MODEL:"};
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    while (line.rfind(": ", 0) == 0) line.erase(0, 2);
    if (!line.empty() && line != ":") text.push_back(line);
  }
  text.push_back("END");
  return text;
}

// XDETEQ's text solves to the expected objective, SCENE k's to scenario k's
// wait-and-see objective; afterwards GO gives the same answer as before.
TEST(StochasticReport, TheDerivedModelsSolveToTheirFigures) {
  const struct {
    const char* name;
    const Lines& model;
  } cases[] = {{"newsvendor", NEWSVENDOR}, {"farmer", FARMER}, {"three stages", THREE_STAGES}};
  for (const auto& c : cases) {
    Engine e;
    e.go(c.model, {"SET TERSEO 1", "GO"});
    const double ev = e.sp().ev;
    const std::string deteq = e.run({"XDETEQ"}), scene = e.run({"SCENE 2"});
    tvtest::Engine a;
    a.run(derived_text(deteq));
    a.run({"SET TERSEO 1", "GO"});
    EXPECT_NEAR(a.env().solver.objective, ev, 1e-6 * std::max(1.0, std::fabs(ev))) << c.name << "\n" << deteq;
    tvtest::Engine b;
    b.run(derived_text(scene));
    b.run({"SET TERSEO 1", "GO"});
    double wait_and_see = 0.0;
    if (std::string(c.name) == "newsvendor") wait_and_see = optimum(newsvendor_alone(DEMANDS[1]));
    if (std::string(c.name) == "farmer") wait_and_see = optimum(farmer_alone(YIELDS[1]));
    if (std::string(c.name) == "three stages")
      wait_and_see = optimum(
          {"MIN = X0 + 0.1*I1 + 5*S1 + 2*X1 + 5*S2 + 0.5*I2;", "I1 - S1 = X0 - 1;", "I2 - S2 = I1 + X1 - 4;"});
    EXPECT_NEAR(b.env().solver.objective, wait_and_see, 1e-6 * std::max(1.0, std::fabs(wait_and_see))) << c.name;
    e.run({"SET TERSEO 1", "GO"});
    EXPECT_NEAR(e.sp().ev, ev, 1e-9) << c.name;
  }
}

// The formulation (GEN) of a stochastic model compiles back to a model with
// the same figures: tables, parametric distributions with their sample
// size, correlations, chance-constrained sets.
TEST(StochasticReport, TheFormulationCompilesBackToTheSameModel) {
  const Lines sampled = {"MIN = X + Y;",
                         "[RA] X >= A;",
                         "[RB] Y >= B;",
                         "@SPSTGVAR(0, Z);",
                         "Z <= 1;",
                         "@SPSTGRNDV(1, A);",
                         "@SPSTGRNDV(1, B);",
                         "@SPDISTNORM(0, 1, A);",
                         "@SPDISTUNIF(0, 1, B);",
                         "@SPSAMPSIZE(1, 30);",
                         "@SPCORRSPEARMAN(A, B, 0.6);"};
  const Lines service = {"MIN = 4*BUY;",
                         "[MEET] BUY >= DEMAND;",
                         "@SPSTGVAR(0, BUY);",
                         "@SPSTGRNDV(1, DEMAND);",
                         "@SPDISTUNIF(50, 150, DEMAND);",
                         "@SPSAMPSIZE(1, 20);",
                         "@SPCHANCE('SERVICE', '>=', 0.8, 100);",
                         "@SPCHANCE('SERVICE', MEET);"};
  const struct {
    const char* name;
    const Lines& model;
  } cases[] = {{"farmer", FARMER},
               {"three stages", THREE_STAGES},
               {"sampled", sampled},
               {"service level", service},
               {"attribute table", tvtest::NEWSVENDOR_BY_ATTRIBUTES}};
  for (const auto& c : cases) {
    Engine e;
    e.go(c.model, {"SET TERSEO 1", "GO"});
    const double ev = e.sp().ev;
    const std::int32_t scenarios = e.sp().scenario_count;
    const std::string out = e.run({"GEN"});
    const std::size_t from = out.find("MODEL:\n"), to = out.rfind("\nEND\n");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << c.name << "\n" << out;
    std::istringstream in(out.substr(from, to + 5 - from));
    Lines text;
    for (std::string l; std::getline(in, l);) text.push_back(l);
    Engine back;
    const std::string solved = back.run([&] {
      Lines l = text;
      l.insert(l.end(), {"SET TERSEO 1", "GO"});
      return l;
    }());
    EXPECT_FALSE(has(solved, "Error Code")) << c.name << "\n" << out << solved;
    EXPECT_EQ(back.sp().scenario_count, scenarios) << c.name;
    EXPECT_NEAR(back.sp().ev, ev, 1e-9 * std::max(1.0, std::fabs(ev))) << c.name << "\n" << out;
  }
}

// A scenario whose outcome cannot be had stays out of every sum, and the
// figures it spoils are not available: the statistics of the random
// variables, the scenario statistics, a chance set's count.
TEST(StochasticReport, AScenarioWithoutItsOutcomeSpoilsNoSum) {
  Engine e;
  e.go({"MIN = 4*BUY;", "[MEET] BUY >= DEMAND;", "@SPSTGVAR(0, BUY);", "@SPSTGRNDV(1, DEMAND);",
        "@SPTABLESHAPE('DT', 4, 1);", "@SPTABLEOUTC('DT', 0.25, 50, 0.25, 80, 0.25, 100, 0.25, 150);",
        "@SPTABLEINST('DT', 'DI');", "@SPTABLERNDV('DI', DEMAND);", "@SPCHANCE('SERVICE', '>=', 0.7);",
        "@SPCHANCE('SERVICE', MEET);"},
       {"SET TERSEO 1", "GO"});
  TVKTYPE& env = e.env();
  // One scenario more than the library holds: its outcome cannot be had.
  env.generator.stochastic.scenario_count = 5;
  std::int32_t status = 0;
  tv::SAVE_SCENARIO_SOLUTIONS(e.ws(), env, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(env.generator.stochastic.store.scenarios, 5);
  host().output.clear();
  tv::RV_DISTRIBUTION_REPORT(e.ws(), env);
  EXPECT_TRUE(has(host().output, "DEMAND           N/A           N/A      DT,DI")) << host().output;
  host().output.clear();
  tv::CCP_SETS_REPORT(e.ws(), env);
  EXPECT_TRUE(has(host().output, "SERVICE          N/A             N/A    >=")) << host().output;
  // BUY, the model's first variable: its mean and extremes over the five.
  tv::ScenarioStatistics st{};
  tv::SCENARIO_STATS(e.ws(), env, 1, 1, -1, st, status);
  EXPECT_EQ(status, 0);
  EXPECT_LE(st.mean, -env.constants.infinity);
  EXPECT_LE(st.stddev, -env.constants.infinity);
  EXPECT_LE(st.max, -env.constants.infinity);
  // The four that load give their figures.
  env.generator.stochastic.scenario_count = 4;
  tv::SCENARIO_STATS(e.ws(), env, 1, 1, -1, st, status);
  EXPECT_EQ(st.mean, 100.0);
  EXPECT_EQ(st.stddev, 0.0);
  EXPECT_EQ(st.min, 100.0);
  EXPECT_EQ(st.max, 100.0);
}

// The standard deviation never takes the root of the small negative that
// rounding leaves for a value the same in every scenario.
TEST(StochasticReport, TheStandardDeviationOfAConstantIsZero) {
  const double p = 1.0 / 3, x = 0.1;
  const double mean = p * x + p * x + p * x, second = p * x * x + p * x * x + p * x * x;
  EXPECT_EQ(tv::scenario_stddev(mean, second), std::sqrt(std::max(0.0, second - mean * mean)));
  EXPECT_EQ(tv::scenario_stddev(0.1, 0.01 - 1e-18), 0.0);
  EXPECT_EQ(tv::scenario_stddev(5.0, 28.0), std::sqrt(3.0));
}

}  // namespace

namespace {

bool exists(const std::string& file) {
  std::FILE* f = std::fopen(file.c_str(), "r");
  if (f != nullptr) std::fclose(f);
  return f != nullptr;
}

// Above trace level 1 every scenario load has the library write the
// scenario's solution file into the working folder; at level 1 none is
// written. The test works in a folder of its own.
TEST(StochasticReport, TraceLevelTwoWritesEachScenariosSolutionFile) {
  const char* const files[] = {"SPSOL1.TXT", "SPSOL2.TXT", "SPSOL3.TXT"};
  for (const int level : {1, 2}) {
    tvtest::TempDir dir;
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    Engine e;
    e.go(NEWSVENDOR, {"SET TERSEO 1", "TRACE " + std::to_string(level), "GO"});
    std::filesystem::current_path(cwd);
    for (const char* f : files) EXPECT_EQ(exists(dir.path() + "/" + f), level == 2) << f << " at trace level " << level;
    EXPECT_TRUE(exists(dir.path() + "/SPMPS.CORE")) << "the developer's dump at trace level " << level;
  }
}

}  // namespace
