// The solve paths of the integer, K-best, nonlinear, integer nonlinear,
// quadratic, cone, semidefinite and global classes through GO: the models
// of tests/solver/models reach their published optima with the status
// their method may claim, the K best solutions of a binary program are the
// true next best ones and are kept for the host's selector, ordered sets,
// semicontinuous variables and priorities reach the integer solver, and
// every solver stops at the limits and interrupts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "model/name_lookup.h"
#include "pelka.h"
#include "solve_helpers.h"
#include "solver/solve_driver.h"
#include "solver/stored_solutions.h"
#include "support/recording_host.h"

namespace {

using tvtest::host;

const std::string MODELS = SOLVER_MODELS_DIR;

std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, by);) parts.push_back(part);
  return parts;
}

using tvtest::count_of;
using tvtest::with_model;

bool near(double got, double want, double tolerance) {
  return std::fabs(got - want) <= tolerance * std::max(1.0, std::fabs(want));
}

const char* remark_text(const std::string& remark) {
  if (remark == "cone") return " Model is a second-order cone";
  if (remark == "quadratic") return " Model is convex quadratic";
  if (remark == "sdp") return " Model is convex SDP.";
  return nullptr;
}

// Each model of the table reaches its value with the summary its method may
// print: a local solve never says "Global".
TEST(ClassPaths, ModelsReachTheirPublishedOptima) {
  std::ifstream table(MODELS + "/RESULTS.tsv");
  ASSERT_TRUE(table.good());
  int rows = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = split(line, '\t');
    ASSERT_GE(f.size(), 7u) << line;
    const std::string& name = f[0];
    ++rows;
    tvtest::Engine e;
    std::vector<std::string> commands = {"TAKE " + MODELS + "/" + f[1]};
    if (f[2] != "-")
      for (const std::string& s : split(f[2], ';')) commands.push_back("SET " + s);
    commands.insert(commands.end(), {"SET TERSEO 1", "GO"});
    const std::string out = e.run(commands);
    const TVKTYPE& env = e.env();
    const std::string& outcome = f[3];
    if (outcome == "local" || outcome == "global") {
      const bool local = outcome == "local";
      EXPECT_NE(out.find(local ? "  Local optimal solution found." : "  Global optimal solution found."),
                std::string::npos)
          << name << "\n" << out;
      if (local) {
        EXPECT_EQ(out.find("Global optimal"), std::string::npos) << name;
      }
      EXPECT_EQ(env.solver.solution_status, local ? PX_STATUS_LOCAL_OPT : PX_STATUS_OPTIMAL) << name;
      EXPECT_TRUE(near(env.solver.objective, std::stod(f[4]), std::stod(f[5])))
          << name << ": " << env.solver.objective << " for " << f[4];
    } else {
      // Refused: the model is not solved, the library's reason is told.
      ASSERT_EQ(outcome, "not-convex") << name;
      EXPECT_NE(out.find("  Quadratic model is not convex."), std::string::npos) << name << "\n" << out;
      EXPECT_EQ(env.solver.solution_status, PX_STATUS_UNKNOWN2) << name;
    }
    for (const std::string remark : {"cone", "quadratic", "sdp"})
      EXPECT_EQ(out.find(remark_text(remark)) != std::string::npos, f[6] == remark) << name << " " << remark << "\n"
                                                                                   << out;
  }
  EXPECT_GE(rows, 40);
}

// The status and objective of a file imported and solved through GO, in a
// child process of its own: CBC's search depends on what its process
// solved before (bell5 after the others takes 15 times as long as alone).
struct Outcome {
  int status = -1;
  double objective = 0.0;
};

Outcome solve_alone(const std::string& file) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (child == 0) {
    close(fds[0]);
    Outcome o;
    {
      tvtest::Engine e;
      e.run({"RMPS " + file, "SET TERSEO 1", "GO"});
      o = {e.env().solver.solution_status, e.env().solver.objective};
    }
    const bool sent = write(fds[1], &o, sizeof o) == static_cast<ssize_t>(sizeof o);
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  Outcome o;
  if (read(fds[0], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) o = {};
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return o;
}

// The instances of a shared folder: file and value.
std::vector<std::pair<std::string, double>> shared_instances(const std::string& folder) {
  std::vector<std::pair<std::string, double>> out;
  std::ifstream table(std::string(TARVO_TEST_DATA) + "/" + folder + "/VALUES.tsv");
  std::string line;
  std::getline(table, line);  // the header
  while (std::getline(table, line)) {
    const std::vector<std::string> f = split(line, '\t');
    if (f.size() >= 2) out.emplace_back(f[0], std::stod(f[1]));
  }
  return out;
}

// The library's own answer for a QPS file, read and solved as pxsolve does.
Outcome solve_in_library(const std::string& file) {
  Outcome o;
  int status = 0;
  pxEnv env = PXcreateEnvProdCode(&status, nullptr, "tests", nullptr);
  pxModel model = env != nullptr ? PXcreateModel(env, &status) : nullptr;
  if (model != nullptr && PXreadMPSFile(model, file.c_str(), PX_MPS_FORMAT_FIXED) == 0 &&
      PXoptimizeQP(model, &o.status) == 0)
    PXgetInfo(model, PX_DINFO_POBJ, &o.objective);
  if (env != nullptr) PXdeleteEnv(&env);
  return o;
}

// Every convex QP of the shared sets (the ones the library once called
// optimal away from their value among them) reaches its value through
// the library, as pxsolve reads and solves it, and through RMPS and GO,
// whose model comes from the generated model text: one path, one answer.
TEST(ClassPaths, QuadraticInstancesGiveOneAnswerThroughTheLibraryAndGo) {
  int solved = 0;
  for (const char* folder : {"qp", "qp-bench"}) {
    for (const auto& [file, value] : shared_instances(folder)) {
      const std::string path = std::string(TARVO_TEST_DATA) + "/" + folder + "/" + file;
      const Outcome library = solve_in_library(path), go = solve_alone(path);
      EXPECT_EQ(library.status, PX_STATUS_OPTIMAL) << file;
      EXPECT_EQ(go.status, PX_STATUS_OPTIMAL) << file;
      EXPECT_TRUE(near(library.objective, value, 1e-6)) << file << ": " << library.objective << " for " << value;
      EXPECT_TRUE(near(go.objective, value, 1e-6)) << file << ": GO " << go.objective << " for " << value;
      EXPECT_TRUE(near(go.objective, library.objective, 1e-7)) << file << ": " << go.objective << " and " << library.objective;
      ++solved;
    }
  }
  if (solved == 0) GTEST_SKIP() << "no instances in " << TARVO_TEST_DATA;
}

// The shared integer programs (MPS files with integer markers) imported as
// model text and solved through GO: each reaches its value of VALUES.tsv
// (relative 1e-6), proved.
TEST(ClassPaths, SharedIntegerInstancesReachTheirValues) {
  int solved = 0;
  for (const char* folder : {"miplib"}) {
    const std::string dir = std::string(TARVO_TEST_DATA) + "/" + folder;
    std::ifstream table(dir + "/VALUES.tsv");
    if (!table) continue;
    std::string line;
    std::getline(table, line);  // the header
    while (std::getline(table, line)) {
      const std::vector<std::string> f = split(line, '\t');
      if (f.size() < 2) continue;
      const Outcome o = solve_alone(dir + "/" + f[0]);
      EXPECT_EQ(o.status, PX_STATUS_OPTIMAL) << f[0];
      EXPECT_TRUE(near(o.objective, std::stod(f[1]), 1e-6)) << f[0] << ": " << o.objective << " for " << f[1];
      ++solved;
    }
  }
  if (solved == 0) GTEST_SKIP() << "no instances in " << TARVO_TEST_DATA;
}

// A knapsack over eight binaries, written with scalar variables.
struct Knapsack {
  std::vector<int> value{12, 9, 8, 7, 6, 5, 4, 3};
  std::vector<int> weight{7, 5, 4, 4, 3, 3, 2, 1};
  int capacity = 14;

  std::vector<std::string> model() const {
    std::string objective = "MAX = ", row;
    std::vector<std::string> lines;
    for (std::size_t j = 0; j < value.size(); ++j) {
      const std::string x = "X" + std::to_string(j + 1);
      objective += (j ? " + " : "") + std::to_string(value[j]) + "*" + x;
      row += (j ? " + " : "") + std::to_string(weight[j]) + "*" + x;
      lines.push_back("@BIN(" + x + ");");
    }
    lines.insert(lines.begin(), {objective + ";", row + " <= " + std::to_string(capacity) + ";"});
    return lines;
  }
  // The objectives of every feasible choice, best first.
  std::vector<int> feasible_objectives() const {
    std::vector<int> all;
    for (unsigned pick = 0; pick < (1u << value.size()); ++pick) {
      int v = 0, w = 0;
      for (std::size_t j = 0; j < value.size(); ++j)
        if (pick & (1u << j)) v += value[j], w += weight[j];
      if (w <= capacity) all.push_back(v);
    }
    std::sort(all.rbegin(), all.rend());
    return all;
  }
};

// K = 5: five distinct solutions in objective order, each the true next
// best (checked against every feasible choice); each is stored with its
// figures and values, the best is current at the end, and the host's
// selector is offered them.
TEST(KBest, FindsTheFiveBestSolutionsOfAKnapsack) {
  tvtest::Engine e;
  const Knapsack k;
  host().calls.clear();
  const std::string out = e.run(with_model(k.model(), {"SET KBESTS 5", "SET TERSEO 1", "GO"}));
  TVKTYPE& env = e.env();
  ASSERT_EQ(env.solver.stored_solution_count, 5) << out;
  std::vector<double> objectives(5);
  tv::GETMULTIMIPOBJVALS(e.ws(), env, objectives.data());
  const std::vector<int> best = k.feasible_objectives();
  std::vector<std::vector<int>> picks(5);
  for (std::size_t j = 0; j < k.value.size(); ++j) {
    std::vector<double> x(5);
    ASSERT_EQ(tv::GETMULTIMIPTRADEOFFS(e.ws(), env, "X" + std::to_string(j + 1), x.data()), -1);
    for (int s = 0; s < 5; ++s) picks[static_cast<std::size_t>(s)].push_back(static_cast<int>(std::lround(x[static_cast<std::size_t>(s)])));
  }
  for (int s = 0; s < 5; ++s) {
    // The true next best: the s-th of every feasible objective, best first.
    EXPECT_EQ(objectives[static_cast<std::size_t>(s)], best[static_cast<std::size_t>(s)]) << s;
    int v = 0, w = 0;
    for (std::size_t j = 0; j < k.value.size(); ++j) {
      v += picks[static_cast<std::size_t>(s)][j] * k.value[j];
      w += picks[static_cast<std::size_t>(s)][j] * k.weight[j];
    }
    EXPECT_EQ(v, objectives[static_cast<std::size_t>(s)]) << s;
    EXPECT_LE(w, k.capacity) << s;
  }
  EXPECT_EQ(std::set<std::vector<int>>(picks.begin(), picks.end()).size(), 5u) << "distinct solutions";
  // One summary a solution, the cause of the end, the selector offered.
  EXPECT_EQ(count_of(out, "  Global optimal solution found."), 5) << out;
  EXPECT_NE(out.find(" K-Best termination cause: Solution limit reached.\n\n"), std::string::npos) << out;
  EXPECT_EQ(host().count("SELECTMULTIMIPSOLUTION"), 1);
  EXPECT_EQ(host().count("SETPANE0LOCK2  Solving for next best 4..."), 1);
  // The best is current.
  EXPECT_EQ(env.solver.objective, objectives[0]);
}

}  // namespace

namespace {

// A market split program: m rows of n binaries with random weights, each
// row to be met at half its sum; the slacks count the misses. Hard for
// branch and bound, so a search of any length can be had.
std::vector<std::string> market_split(int m, int n, unsigned seed) {
  std::string weights;
  std::vector<int> half(static_cast<std::size_t>(m), 0);
  for (int i = 0; i < m; ++i) {
    int sum = 0;
    for (int j = 0; j < n; ++j) {
      seed = seed * 1103515245u + 12345u;
      const int a = static_cast<int>((seed >> 16) % 100);
      weights += " " + std::to_string(a);
      sum += a;
    }
    half[static_cast<std::size_t>(i)] = sum / 2;
  }
  std::string targets;
  for (int b : half) targets += " " + std::to_string(b);
  return {"SETS:",
          " R /1.." + std::to_string(m) + "/: B, S, T;",
          " C /1.." + std::to_string(n) + "/: X;",
          " RC(R, C): A;",
          "ENDSETS",
          "DATA:",
          " A =" + weights + ";",
          " B =" + targets + ";",
          "ENDDATA",
          "MIN = @SUM(R(I): S(I) + T(I));",
          "@FOR(R(I): @SUM(C(J): A(I, J) * X(J)) + S(I) - T(I) = B(I));",
          "@FOR(C(J): @BIN(X(J)));"};
}

}  // namespace

namespace {

// The loop ends once no further solution is optimal (with an objective) or
// feasible (without): the cause is printed unless TERSEO is 2 or more, and
// the best solution is current at the end.
TEST(KBest, EndsWhenNoFurtherSolutionIsGood) {
  struct Case {
    std::vector<std::string> model;
    std::string terse;
    const char* line;  // null: none
    double objective;
  };
  const std::vector<std::string> two_points = {"X + Y = 1;", "@BIN(X);", "@BIN(Y);"};
  std::vector<std::string> with_objective = two_points;
  with_objective.insert(with_objective.begin(), "MAX = 2*X + Y;");
  const std::vector<Case> cases = {
      {with_objective, "1", " K-Best termination cause: Solution not globally optimal.", 2.0},
      {two_points, "1", " K-Best termination cause: No feasible solution found.", 0.0},
      {with_objective, "2", nullptr, 2.0},
  };
  for (const Case& c : cases) {
    tvtest::Engine e;
    const std::string out = e.run(with_model(c.model, {"SET KBESTS 3", "SET TERSEO " + c.terse, "GO"}));
    TVKTYPE& env = e.env();
    EXPECT_EQ(env.solver.stored_solution_count, 2) << out;
    EXPECT_EQ(count_of(out, "K-Best termination cause"), c.line ? 1 : 0) << out;
    if (c.line) {
      EXPECT_NE(out.find(std::string(c.line) + "\n\n"), std::string::npos) << out;
    }
    // Solution 1 is current again.
    EXPECT_EQ(env.solver.solution_status, c.model.size() > 3 ? PX_STATUS_OPTIMAL : PX_STATUS_FEASIBLE);
    if (c.model.size() > 3) {
      EXPECT_EQ(env.solver.objective, c.objective);
    }
  }
}

double scalar_value(tvtest::Engine& e, const std::string& name) {
  const tv::NameRef ref = tv::LOOKUP_NAME(e.ws(), e.env(), name);
  const auto* values = reinterpret_cast<const double*>(
      tv::block_words(e.ws(), e.env(), e.env().compiler.tables.vars.real_id[tv::VT_VALUE]));
  return values[ref.index - 1];
}

// A stored solution made current brings back its status, figures and
// values, and the summary and report show it; a number outside the store
// changes nothing. The next GO generates the model afresh (the K-best rows
// are gone) and solves it once when K is 1.
TEST(KBest, AStoredSolutionCanBeMadeCurrentAgain) {
  tvtest::Engine e;
  const Knapsack k;
  e.run(with_model(k.model(), {"SET KBESTS 4", "SET TERSEO 3", "GO"}));
  TVKTYPE& env = e.env();
  ASSERT_EQ(env.solver.stored_solution_count, 4);
  std::vector<double> objectives(4), x1(4);
  tv::GETMULTIMIPOBJVALS(e.ws(), env, objectives.data());
  ASSERT_EQ(tv::GETMULTIMIPTRADEOFFS(e.ws(), env, "X1", x1.data()), -1);
  EXPECT_EQ(tv::RESTOREMULTISOL(e.ws(), env, 3), 0);
  EXPECT_EQ(env.solver.objective, objectives[2]);
  EXPECT_EQ(env.solver.status_values[tv::status_item::OBJECTIVE], objectives[2]);
  EXPECT_EQ(scalar_value(e, "X1"), x1[2]);
  EXPECT_EQ(env.solver.solution_status, PX_STATUS_OPTIMAL);
  host().output.clear();
  tv::ENDRUN(e.ws(), env);
  std::smatch shown;
  const std::string summary = host().output;
  ASSERT_TRUE(std::regex_search(summary, shown, std::regex("Objective value: +([-0-9.]+)"))) << summary;
  EXPECT_EQ(std::stod(shown[1]), objectives[2]);
  EXPECT_NE(host().output.find("X1"), std::string::npos);
  for (std::int32_t outside : {0, 5}) {
    EXPECT_EQ(tv::RESTOREMULTISOL(e.ws(), env, outside), 2);
    EXPECT_EQ(env.solver.objective, objectives[2]);
  }
  // Back to the first: its figures as they were shown.
  EXPECT_EQ(tv::RESTOREMULTISOL(e.ws(), env, 1), 0);
  EXPECT_EQ(env.solver.objective, objectives[0]);
  // Only scalars have trade-off values.
  EXPECT_EQ(tv::GETMULTIMIPTRADEOFFS(e.ws(), env, "NOSUCH", x1.data()), 0);
  // The next run generates again; with K at 1 it solves once.
  const std::int32_t cuts = env.generator.solver_cons;
  const std::string again = e.run({"SET KBESTS 1", "SET TERSEO 1", "GO"});
  EXPECT_EQ(count_of(again, "Global optimal solution found."), 1) << again;
  EXPECT_EQ(env.solver.stored_solution_count, 0);
  EXPECT_EQ(env.solver.objective, objectives[0]);
  EXPECT_EQ(env.generator.solver_cons, cuts);
}

// An integer program through GO: the summary shows the objective, the
// bound, the branches and the iterations of the search, and the status
// window follows the search (branch and bound, steps that never fall).
TEST(IntegerPath, TheSummaryAndTheStatusWindowShowTheSearch) {
  tvtest::Engine e;
  host().steps_shown.clear();
  host().methods_shown.clear();
  const std::string out = e.run(with_model(market_split(3, 17, 11), {"SET TERSEO 1", "GO"}));
  EXPECT_NE(out.find("  Global optimal solution found."), std::string::npos) << out;
  for (const char* line : {"  Objective value:", "  Objective bound:", "  Infeasibilities:", "  Extended solver steps:",
                           "  Total solver iterations:"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  const TVKTYPE& env = e.env();
  EXPECT_EQ(env.solver.solve_method, tv::solve_method::BRANCH_AND_BOUND);
  EXPECT_EQ(env.solver.bound, env.solver.objective);
  EXPECT_GT(env.solver.status_record[tv::status_item::STEPS], 0) << out;
  EXPECT_NE(std::find(host().methods_shown.begin(), host().methods_shown.end(), tv::solve_method::BRANCH_AND_BOUND),
            host().methods_shown.end());
  EXPECT_GT(*std::max_element(host().steps_shown.begin(), host().steps_shown.end()), 0);
}

// Ordered sets, cardinality, semicontinuous variables and priorities: each
// model's optimum (worked out by hand in its note) differs from that of the
// model without the declaration, except for the priorities, which steer the
// search only.
TEST(IntegerPath, OrderedSetsSemicontinuousVariablesAndPriorities) {
  struct Case {
    const char* name;
    std::vector<std::string> model;
    double objective;
  };
  const std::vector<Case> cases = {
      // One of the three may be nonzero: X2 = 7 gives 14 (X1 = 4 and X3 = 3 give 12).
      {"sos1", {"MAX = 3*X1 + 2*X2 + 4*X3;", "X1 + X2 + X3 <= 10;", "@BND(0, X1, 4);", "@BND(0, X2, 7);",
                "@BND(0, X3, 3);", "@SOS1('S', X1);", "@SOS1('S', X2);", "@SOS1('S', X3);"},
       14.0},
      // A piecewise linear f through (0, 0), (1, 3), (2, 1), (3, 4) at x = 1.5:
      // two neighbouring weights give f = 2 (the points 1 and 3 would give 3.25).
      {"sos2", {"MAX = 3*L1 + L2 + 4*L3;", "L0 + L1 + L2 + L3 = 1;", "L1 + 2*L2 + 3*L3 = 1.5;", "@SOS2('P', L0);",
                "@SOS2('P', L1);", "@SOS2('P', L2);", "@SOS2('P', L3);"},
       2.0},
      // Exactly one of the three at 1: the best is Z3.
      {"sos3", {"MAX = Z1 + 2*Z2 + 3*Z3;", "@SOS3('T', Z1);", "@SOS3('T', Z2);", "@SOS3('T', Z3);"}, 3.0},
      // At most two of four nonzero: X3 and X4, 7.
      {"card", {"MAX = X1 + 2*X2 + 3*X3 + 4*X4;", "@BND(0, X1, 1);", "@BND(0, X2, 1);", "@BND(0, X3, 1);",
                "@BND(0, X4, 1);", "@CARD('C', X1);", "@CARD('C', X2);", "@CARD('C', X3);", "@CARD('C', X4);",
                "@CARD('C', 2);"},
       7.0},
      // X is 0 or between 2 and 5: covering 1 costs 6 with X = 2 (3 with X = 1 otherwise).
      {"semic", {"MIN = 3*X + 10*Y;", "X + Y >= 1;", "@SEMIC(2, X, 5);"}, 6.0},
      // Priorities steer the branching only: the knapsack's optimum stays 26.
      {"priority", {"MAX = 12*X1 + 9*X2 + 8*X3 + 7*X4;", "7*X1 + 5*X2 + 4*X3 + 4*X4 <= 14;", "@BIN(X1);", "@BIN(X2);",
                    "@BIN(X3);", "@BIN(X4);", "@PRIORITY(X4, 10);", "@PRIORITY(X1, 1);"},
       24.0},
  };
  for (const Case& c : cases) {
    tvtest::Engine e;
    const std::string out = e.run(with_model(c.model, {"SET TERSEO 1", "GO"}));
    EXPECT_NE(out.find("  Global optimal solution found."), std::string::npos) << c.name << "\n" << out;
    EXPECT_NEAR(e.env().solver.objective, c.objective, 1e-7) << c.name << "\n" << out;
  }
}

// Every solver stops at the iteration limit (message 109) and at an
// interrupt asked for in the status window (message 73); neither stop
// outlives its solve.
TEST(Stops, EverySolverStopsAtTheLimitsAndInterrupts) {
  struct Case {
    const char* name;
    std::vector<std::string> commands;
  };
  const std::vector<Case> cases = {
      {"integer", with_model(market_split(3, 17, 11), {})},
      {"nonlinear", {"TAKE " + MODELS + "/hs071.tvk", "SET MULTIS 1"}},
      {"multistart", {"TAKE " + MODELS + "/camel.tvk", "SET MULTIS 20"}},
      {"integer nonlinear", {"TAKE " + MODELS + "/synthes1.tvk"}},
      {"integer quadratic", {"TAKE " + MODELS + "/iqp1.tvk"}},
      {"cone", {"TAKE " + MODELS + "/socp_distance.tvk"}},
      {"semidefinite", {"TAKE " + MODELS + "/theta_c5.tvk"}},
      {"integer cone", {"TAKE " + MODELS + "/micone.tvk"}},
      {"global", {"TAKE " + MODELS + "/camel.tvk", "SET GLOBAL 1"}},
  };
  for (const Case& c : cases) {
    for (const bool interrupt : {false, true}) {
      tvtest::Engine e;
      std::vector<std::string> commands = c.commands;
      commands.insert(commands.end(), {"SET TERSEO 1", interrupt ? "SET ITRLIM 0" : "SET ITRLIM 1", "GO"});
      host().interrupt_at_post = interrupt ? 1 : 0;
      host().iterations_shown.clear();
      const std::string out = e.run(commands);
      host().interrupt_at_post = 0;
      EXPECT_EQ(count_of(out, interrupt ? "A user interrupt occurred." : "The solver iteration limit was exceeded."), 1)
          << c.name << "\n" << out;
      const std::string again = e.run({"SET ITRLIM 0", "GO"});
      EXPECT_EQ(count_of(again, "optimal solution found."), 1) << c.name << "\n" << again;
    }
  }
}

// Branch and cut and the global solver stop at the time limit, and branch
// and cut at an interrupt, with the best solution found so far, which is
// reported with the bound of the search.
TEST(Stops, SearchesStopWithTheBestFound) {
  // Rastrigin's function in eight variables, coupled: many local minima,
  // whose optimum the global solver proves in far more than a minute.
  const std::vector<std::string> rastrigin = {
      "SETS:", " D /1..8/: X;", "ENDSETS",
      "MIN = @SUM(D(I): X(I)^2 - 10*@COS(2*@PI()*X(I)) + 10) + @SUM(D(I) | I #LT# 8: X(I)*X(I+1));",
      "@FOR(D(I): @BND(-5.12, X(I), 5.12));"};
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int interrupt_at;  // 0: the time limit of 1 second
  };
  // Five rows of 40 binaries that split no row exactly (the optimum is 1
  // or more) while the bound stays 0 for millions of nodes: no machine
  // ends this search within the limit.
  const std::vector<std::string> split = market_split(5, 40, 5);
  const std::vector<Case> cases = {
      {"integer, time", with_model(split, {"SET TIMLIM 1"}), 0},
      {"integer, interrupt", with_model(split, {}), 40},
      {"global, time", with_model(rastrigin, {"SET GLOBAL 1", "SET TIMLIM 1"}), 0},
  };
  for (const Case& c : cases) {
    tvtest::Engine e;
    host().interrupt_at_post = c.interrupt_at;
    host().iterations_shown.clear();
    std::vector<std::string> lines = c.lines;
    lines.insert(lines.end(), {"SET TERSEO 1", "GO"});
    const std::string out = e.run(lines);
    host().interrupt_at_post = 0;
    EXPECT_NE(out.find(c.interrupt_at ? "A user interrupt occurred." : "The solver time limit was exceeded."),
              std::string::npos)
        << c.name << "\n" << out;
    EXPECT_NE(out.find("  Feasible solution found."), std::string::npos) << c.name << "\n" << out;
    EXPECT_NE(out.find("  Objective bound:"), std::string::npos) << c.name << "\n" << out;
    const TVKTYPE& env = e.env();
    EXPECT_EQ(env.solver.solution_status, PX_STATUS_FEASIBLE) << c.name;
    EXPECT_NE(env.solver.primal_available, 0) << c.name;
    EXPECT_LT(env.solver.bound, env.solver.objective) << c.name << ": the gap is open";
  }
}

// Rows with @ABS, @SMAX and @IF are solved exactly as integer programs
// (the global optimum) unless LNRISE 1 asks for none, when the nonlinear
// solver finds a local optimum.
TEST(LinearisedPath, LogicalRowsAreSolvedExactly) {
  const std::vector<std::string> model = {"MAX = 3*X + 2*Y - @IF(X #GT# 2, 5, 0);", "X + Y <= 4;", "X <= 4;",
                                          "Y <= 3;"};
  struct Case {
    const char* lnrise;
    const char* line;
    double objective;
  };
  // Without linearisation the search stops at X = 4, Y = 0 (7); the
  // optimum is X = Y = 2 (10), where the penalty is not due.
  for (const Case& c : {Case{"0", "  Global optimal solution found.", 10.0}, Case{"3", "  Global optimal solution found.", 10.0},
                        Case{"1", "  Local optimal solution found.", 7.0}}) {
    tvtest::Engine e;
    const std::string out = e.run(with_model(model, {"SET LNRISE " + std::string(c.lnrise), "SET TERSEO 1", "GO"}));
    EXPECT_NE(out.find(c.line), std::string::npos) << c.lnrise << "\n" << out;
    EXPECT_NEAR(e.env().solver.objective, c.objective, 1e-6) << c.lnrise;
  }
}

// Branch and price: the library finds the blocks of a program (or merges
// them into as many as asked for), the summary prints their count, and the
// program is solved whole; a program whose rows do not fall apart is
// refused with message 359 when blocks are asked for.
TEST(BranchAndPrice, TheSummaryCountsTheBlocks) {
  auto knapsacks = [](int blocks) {
    return std::vector<std::string>{
        "SETS:", " B /1.." + std::to_string(blocks) + "/;", " I /1..4/;", " BI(B, I): V, W, X;", "ENDSETS", "CALC:",
        " @FOR(BI(K, J): V(K, J) = 3 + @MOD(K*7 + J*5, 11); W(K, J) = 2 + @MOD(K*3 + J*13, 7));", "ENDCALC",
        "MAX = @SUM(BI(K, J): V(K, J) * X(K, J));", "@FOR(B(K): @SUM(I(J): W(K, J) * X(K, J)) <= 9);",
        "@FOR(BI(K, J): @BIN(X(K, J)));"};
  };
  struct Case {
    int blocks;
    const char* bnpblk;
    const char* line;  // null: message 359
  };
  const std::vector<Case> cases = {
      {6, "-1", " Number of branch-and-price blocks:                   6"},
      {6, "2", " Number of branch-and-price blocks:                   2"},
      {6, "0", nullptr},
      {3, "2", nullptr},
  };
  double optimum = 0.0;
  for (const Case& c : cases) {
    tvtest::Engine e;
    const std::string out = e.run(with_model(knapsacks(c.blocks), {"SET BNPBLK " + std::string(c.bnpblk), "SET TERSEO 1", "GO"}));
    if (std::string(c.bnpblk) == "0") {
      // Branch and cut alone: no block line.
      EXPECT_EQ(out.find("branch-and-price"), std::string::npos) << out;
      EXPECT_EQ(e.env().solver.objective, optimum);
    } else if (c.line) {
      EXPECT_NE(out.find(c.line), std::string::npos) << c.bnpblk << "\n" << out;
      EXPECT_EQ(e.env().solver.solve_method, tv::solve_method::BRANCH_AND_PRICE);
      optimum = e.env().solver.objective;
    } else {
      EXPECT_NE(out.find("  Unable to find a block partitioning."), std::string::npos) << out;
    }
  }
  EXPECT_EQ(optimum, 119.0);
}

// @BLOCKROW puts rows into the user's blocks: BNPBLK 1 loads them for
// branch and price, the library keeps them (PXgetBlockStructure), and GEN
// writes them as @BLOCKROW lines that compile back to the same blocks.
TEST(BranchAndPrice, TheUsersBlocksReachTheLibraryAndComeBackFromGen) {
  const std::vector<std::string> model = {
      "SETS:", " B /1..3/;", " I /1..4/;", " BI(B, I): V, W, X;", "ENDSETS", "CALC:",
      " @FOR(BI(K, J): V(K, J) = 3 + @MOD(K*7 + J*5, 11); W(K, J) = 2 + @MOD(K*3 + J*13, 7));", "ENDCALC",
      "MAX = @SUM(BI(K, J): V(K, J) * X(K, J));", "@FOR(B(K): [CAP] @SUM(I(J): W(K, J) * X(K, J)) <= 9);",
      "[ALL] @SUM(BI(K, J): X(K, J)) <= 10;", "@FOR(BI(K, J): @BIN(X(K, J)));",
      "@FOR(B(K): @BLOCKROW(4 - K, CAP(K)));", "@BLOCKROW(2, ALL);"};
  // The blocks of the library's rows, in its row order.
  auto blocks_of = [](tvtest::Engine& e) {
    std::int32_t vars = 0, cons = 0, n = 0, type = 0;
    EXPECT_EQ(tv::PXGETDIMENSIONS_COUNT_F(e.env().run.px_model, vars, cons), 0);
    std::vector<std::int32_t> rows(static_cast<std::size_t>(cons), -1), cols(1, -1);
    EXPECT_EQ(tv::PXGETBLOCKSTRUCTURE_F(e.env().run.px_model, n, rows.data(), cols.data(), type), 0);
    return rows;
  };
  tvtest::Engine e;
  const std::string out = e.run(with_model(model, {"SET BNPBLK 1", "SET TERSEO 1", "GO"}));
  EXPECT_EQ(out.find("Error Code"), std::string::npos) << out;
  EXPECT_EQ(e.env().solver.solve_method, tv::solve_method::BRANCH_AND_PRICE);
  EXPECT_EQ(blocks_of(e), (std::vector<std::int32_t>{3, 2, 1, 2}));
  const double optimum = e.env().solver.objective;

  const std::string gen = e.run({"GEN"});
  for (const char* line : {"@BLOCKROW( 3, CAP_1);", "@BLOCKROW( 2, CAP_2);", "@BLOCKROW( 1, CAP_3);", "@BLOCKROW( 2, ALL);"})
    EXPECT_NE(gen.find(line), std::string::npos) << line << "\n" << gen;
  // The generated model text, read as a model, has the same blocks.
  std::vector<std::string> text;
  std::size_t p = gen.find("MODEL:"), end = gen.find("\nEND", p);
  ASSERT_NE(p, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  for (std::size_t q = gen.find('\n', p) + 1; q <= end; q = gen.find('\n', q) + 1)
    text.push_back(gen.substr(q, gen.find('\n', q) - q));
  tvtest::Engine again;
  const std::string out2 = again.run(with_model(text, {"SET BNPBLK 1", "SET TERSEO 1", "GO"}));
  EXPECT_EQ(out2.find("Error Code"), std::string::npos) << out2;
  EXPECT_EQ(blocks_of(again), (std::vector<std::int32_t>{3, 2, 1, 2})) << out2;
  EXPECT_EQ(again.env().solver.objective, optimum);
}

// A @BLOCKROW that names no generated row, or whose arguments are no block
// number and row, ends the generation with its message (358).
TEST(BranchAndPrice, MisusedBlockRowsAreRefused) {
  struct Case {
    std::vector<std::string> lines;
    int message;
  };
  const std::vector<Case> cases = {
      {{"@FOR(S(K) | K #LE# 2: [C] X(K) <= 1);", "@BLOCKROW(1, C(3));"}, 358},  // C(3) is not generated
      {{"[C] X(1) <= 1;", "@BLOCKROW(X(2), C);"}, 358},                         // no block number
      {{"[C] X(1) <= 1;", "@BLOCKROW(1, 2);"}, 358},                            // no row
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"SETS:", " S /1..3/: X;", "ENDSETS", "MAX = @SUM(S: X);", "@FOR(S(K): X(K) <= K);"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    tvtest::Engine e;
    tv::icell(e.env(), tv::prm::ERRDLG) = 0;
    const std::string out = e.run(with_model(lines, {"GO"}));
    EXPECT_NE(out.find("[Error Code:  " + std::to_string(c.message) + "]"), std::string::npos) << c.lines.back() << "\n" << out;
  }
}

}  // namespace
