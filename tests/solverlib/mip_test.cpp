// Integer programs, K-best solutions, ordered sets, semicontinuous
// variables, priorities, linearisation, limits and interrupts of the
// integer search, and convex quadratic programs.
#include <csignal>
#include <cstdlib>
#include <set>

#include <sys/wait.h>

#include "library_fixture.h"
#include "support/temp_files.h"

namespace {

using pxtest::CodeBuilder;
using pxtest::CodeModel;
using pxtest::Library;

// The library's log lines of the model, appended to log.
void log_into(pxModel m, std::string& log) {
  PXsetModelLogfunc(
      m,
      [](pxModel, const char* line, void* data) {
        *static_cast<std::string*>(data) += line;
        return 0;
      },
      &log);
}

struct MipRun {
  int rc = -1, status = -1;
  double objective = 0.0;
  std::vector<double> x;
};

MipRun solve_mip(pxModel m, int n) {
  MipRun r;
  r.rc = PXsolveMIP(m, &r.status);
  r.x.assign(static_cast<std::size_t>(n), 0.0);
  PXgetMIPSolution(m, &r.objective, r.x.data());
  return r;
}

// Runs pxsolve on a file: its status word, objective and exit status.
struct PxsolveRun {
  std::string status = "NO OUTPUT";
  double objective = 0.0;
  int exit = -1;
};

PxsolveRun pxsolve(const std::string& file) {
  const std::string command = std::string(PXSOLVE_PATH) + " '" + file + "'";
  PxsolveRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char status[64] = "";
  if (std::fscanf(pipe, "STATUS %63s OBJECTIVE %lf", status, &run.objective) == 2) run.status = status;
  const int rc = pclose(pipe);
  if (WIFEXITED(rc)) run.exit = WEXITSTATUS(rc);
  return run;
}

void expect_instances_reach_their_values(const std::string& folder) {
  const std::string dir = pxtest::data_dir() + "/" + folder;
  if (!std::filesystem::exists(dir + "/VALUES.tsv")) GTEST_SKIP() << "no instances in " << dir;
  const auto table = pxtest::instances(dir);
  ASSERT_FALSE(table.empty());
  for (const auto& [file, value] : table) {
    const PxsolveRun run = pxsolve(dir + "/" + file);
    EXPECT_EQ(run.status, "OPTIMAL") << file;
    EXPECT_EQ(run.exit, 0) << file;
    EXPECT_TRUE(pxtest::close_relative(run.objective, value)) << file << ": " << run.objective << " for " << value;
  }
}

TEST(MipInstances, EveryMiplibInstanceReachesItsValue) { expect_instances_reach_their_values("miplib"); }
TEST(MipInstances, EveryQpInstanceReachesItsValue) { expect_instances_reach_their_values("qp"); }
// The instances on which the search once took minutes where CBC's own
// program takes a second, and the QPs once called optimal away from their
// value.
TEST(MipInstances, TheBenchInstancesReachTheirValues) {
  expect_instances_reach_their_values("miplib-bench");
  expect_instances_reach_their_values("qp-bench");
}

// max sum v x  s.t.  sum w x <= capacity, x binary.
struct Knapsack {
  std::vector<double> value{10, 13, 7, 8, 11, 9, 4, 6};
  std::vector<double> weight{5, 7, 3, 4, 6, 5, 2, 3};
  double capacity = 15;
  int n() const { return static_cast<int>(value.size()); }
  CodeModel model(bool with_objective = true) const {
    CodeModel m;
    m.variables(n(), 0.0, 1.0);
    m.var_type.assign(static_cast<std::size_t>(n()), 'B');
    std::vector<std::pair<int, double>> v, w;
    for (int j = 0; j < n(); ++j) {
      v.emplace_back(j, value[static_cast<std::size_t>(j)]);
      w.emplace_back(j, weight[static_cast<std::size_t>(j)]);
    }
    m.objective(PX_MAX, [&](CodeBuilder& b) {
      if (with_objective) b.linear(v, 0.0);
      else b.num(0.0);
    });
    m.row('L', [&](CodeBuilder& b) { b.linear(w, -capacity); });
    return m;
  }
  // Every feasible pattern (bit j: x_j = 1) with its value.
  std::vector<std::pair<unsigned, double>> feasible() const {
    std::vector<std::pair<unsigned, double>> out;
    for (unsigned p = 0; p < (1u << n()); ++p) {
      double v = 0, w = 0;
      for (int j = 0; j < n(); ++j)
        if (p & (1u << j)) {
          v += value[static_cast<std::size_t>(j)];
          w += weight[static_cast<std::size_t>(j)];
        }
      if (w <= capacity) out.emplace_back(p, v);
    }
    return out;
  }
};

unsigned pattern_of(const std::vector<double>& x) {
  unsigned p = 0;
  for (std::size_t j = 0; j < x.size(); ++j)
    if (x[j] > 0.5) p |= 1u << j;
  return p;
}

TEST(KBest, FiveKnapsackSolutionsAreEachTheTrueNextBest) {
  const Knapsack k;
  Library lib;
  ASSERT_EQ(k.model().load(lib.model), 0);
  const auto feasible = k.feasible();
  std::set<unsigned> found;
  int rows_before = 0;
  PXgetDimensions(lib.model, nullptr, &rows_before, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr);
  double previous = 1e300;
  for (int s = 1; s <= 5; ++s) {
    int status = -1;
    ASSERT_EQ(s == 1 ? PXsolveMIP(lib.model, &status) : PXgetNextBestMIPSol(lib.model, &status), 0);
    EXPECT_EQ(status, PX_STATUS_OPTIMAL) << "solution " << s;
    double objective = 0;
    std::vector<double> x(static_cast<std::size_t>(k.n()));
    ASSERT_EQ(PXgetMIPSolution(lib.model, &objective, x.data()), 0);
    // The best of the patterns not found yet, by enumeration.
    double best = -1;
    for (const auto& [p, v] : feasible)
      if (found.count(p) == 0) best = std::max(best, v);
    const unsigned p = pattern_of(x);
    EXPECT_EQ(found.count(p), 0u) << "solution " << s << " repeats an earlier one";
    EXPECT_TRUE(std::any_of(feasible.begin(), feasible.end(), [&](auto& f) { return f.first == p; }));
    EXPECT_DOUBLE_EQ(objective, best) << "solution " << s;
    EXPECT_LE(objective, previous);
    previous = objective;
    found.insert(p);
    // Each solution is kept; the count grows by one each time.
    int count = 0;
    PXgetInfo(lib.model, PX_IINFO_MIP_NUM_KBEST, &count);
    EXPECT_EQ(count, s);
    double kept = 0;
    EXPECT_EQ(PXgetKBestMIPSolution(lib.model, s, &kept, nullptr), 0);
    EXPECT_DOUBLE_EQ(kept, objective);
  }
  // Four no-good rows were added; the store refuses numbers outside 1..5.
  int rows_after = 0;
  PXgetDimensions(lib.model, nullptr, &rows_after, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr);
  EXPECT_EQ(rows_after, rows_before + 4);
  double objective = 0;
  EXPECT_EQ(PXgetKBestMIPSolution(lib.model, 0, &objective, nullptr), PXERR_INVALID_INDEX);
  EXPECT_EQ(PXgetKBestMIPSolution(lib.model, 6, &objective, nullptr), PXERR_INVALID_INDEX);
}

TEST(KBest, WithoutAnObjectiveFeasibleSolutionsCountUntilNoneIsLeft) {
  // x0 + x1 + x2 = 1: three feasible points.
  CodeModel m;
  m.variables(3, 0.0, 1.0);
  m.var_type.assign(3, 'B');
  m.objective(PX_MIN, [](CodeBuilder& b) { b.num(0.0); });
  m.row('E', [](CodeBuilder& b) { b.linear({{0, 1.0}, {1, 1.0}, {2, 1.0}}, -1.0); });
  Library lib;
  ASSERT_EQ(m.load(lib.model), 0);
  std::set<unsigned> found;
  int status = -1;
  ASSERT_EQ(PXsolveMIP(lib.model, &status), 0);
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(status, PX_STATUS_FEASIBLE) << "solution " << s;
    std::vector<double> x(3);
    ASSERT_EQ(PXgetMIPSolution(lib.model, nullptr, x.data()), 0);
    found.insert(pattern_of(x));
    ASSERT_EQ(PXgetNextBestMIPSol(lib.model, &status), 0);
  }
  EXPECT_EQ(found.size(), 3u);
  EXPECT_EQ(status, PX_STATUS_INFEASIBLE);
  int count = 0;
  PXgetInfo(lib.model, PX_IINFO_MIP_NUM_KBEST, &count);
  EXPECT_EQ(count, 3);
}

// Special sets, semicontinuous variables and priorities, each against its
// value worked out by hand.
TEST(MipSideData, SetsSemicontinuousAndPrioritiesGiveTheirValues) {
  struct Case {
    const char* what;
    int n;
    double upper;
    std::vector<double> upper_of;  // empty: all `upper`
    int sense;
    std::vector<std::pair<int, double>> objective;
    std::vector<std::pair<int, double>> row;  // sum <= row_rhs
    double row_rhs;
    char set_type;
    int card;
    double optimum;
  };
  const std::vector<Case> cases = {
      // One member nonzero: 4 * 1.5.
      {"SOS1", 3, 1.5, {}, PX_MAX, {{0, 3}, {1, 2}, {2, 4}}, {{0, 1}, {1, 1}, {2, 1}}, 2, 1, -1, 6.0},
      // Two adjacent members: the LP's x0 = x2 = 0.5 (value 3) is cut off.
      {"SOS2", 3, 0.5, {}, PX_MAX, {{0, 3}, {1, 1}, {2, 3}}, {{0, 1}, {1, 1}, {2, 1}}, 1, 2, -1, 2.0},
      // Exactly one member is 1.
      {"SOS3", 3, 1.0, {}, PX_MAX, {{0, 5}, {1, 3}, {2, 4}}, {{0, 1}, {1, 1}, {2, 1}}, 3, 3, -1, 5.0},
      // At most two of x_j in [0, j + 1] nonzero: 4 + 3.
      {"cardinality", 4, 0, {1, 2, 3, 4}, PX_MAX, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{0, 1}}, 10, 4, 2, 7.0},
  };
  for (const Case& c : cases) {
    CodeModel m;
    m.variables(c.n, 0.0, c.upper);
    if (!c.upper_of.empty()) m.upper = c.upper_of;
    m.objective(c.sense, [&](CodeBuilder& b) { b.linear(c.objective, 0.0); });
    m.row('L', [&](CodeBuilder& b) { b.linear(c.row, -c.row_rhs); });
    Library lib;
    ASSERT_EQ(m.load(lib.model), 0);
    const char type = c.set_type;
    std::vector<int> members;
    for (int j = 0; j < c.n; ++j) members.push_back(j);
    const int start[] = {0, c.n};
    ASSERT_EQ(PXloadSETSData(lib.model, 1, &type, &c.card, start, members.data()), 0) << c.what;
    const MipRun r = solve_mip(lib.model, c.n);
    EXPECT_EQ(r.rc, 0) << c.what;
    EXPECT_EQ(r.status, PX_STATUS_OPTIMAL) << c.what;
    EXPECT_NEAR(r.objective, c.optimum, 1e-6) << c.what;
    // A start point beside the sets leaves the optimum as it is.
    const std::vector<double> zero(static_cast<std::size_t>(c.n), 0.0);
    ASSERT_EQ(PXloadVarStartPoint(lib.model, zero.data()), 0);
    const MipRun s = solve_mip(lib.model, c.n);
    EXPECT_EQ(s.status, PX_STATUS_OPTIMAL) << c.what << " from a start";
    EXPECT_NEAR(s.objective, c.optimum, 1e-6) << c.what << " from a start";
  }

  // min 1.5 x + y  s.t.  x + y >= 3, y <= 2, x = 0 or 2 <= x <= 10: x = 2,
  // y = 1 (the LP would take x = 1).
  CodeModel sc;
  sc.variables(2, 0.0, 10.0);
  sc.upper[1] = 2.0;
  sc.objective(PX_MIN, [](CodeBuilder& b) { b.linear({{0, 1.5}, {1, 1.0}}, 0.0); });
  sc.row('G', [](CodeBuilder& b) { b.linear({{0, 1.0}, {1, 1.0}}, -3.0); });
  Library lib;
  ASSERT_EQ(sc.load(lib.model), 0);
  const int var = 0;
  const double lo = 2.0, up = 10.0;
  ASSERT_EQ(PXloadSemiContData(lib.model, 1, &var, &lo, &up), 0);
  MipRun r = solve_mip(lib.model, 2);
  EXPECT_EQ(r.status, PX_STATUS_OPTIMAL);
  EXPECT_NEAR(r.objective, 4.0, 1e-6);
  EXPECT_NEAR(r.x[0], 2.0, 1e-6);
  EXPECT_NEAR(r.x[1], 1.0, 1e-6);

  // Priorities steer the search, never the optimum.
  const Knapsack k;
  Library kl;
  ASSERT_EQ(k.model().load(kl.model), 0);
  const int priority[] = {1, 8, 2, 7, 3, 6, 4, 5};
  ASSERT_EQ(PXloadVarPriorities(kl.model, priority), 0);
  r = solve_mip(kl.model, k.n());
  double best = 0;
  for (const auto& f : k.feasible()) best = std::max(best, f.second);
  EXPECT_EQ(r.status, PX_STATUS_OPTIMAL);
  EXPECT_DOUBLE_EQ(r.objective, best);
}

// The duals of an integer solution: min x + 2y, x + y >= 2.5, x <= 1, y
// integer: y = 2, x = 0.5; with y fixed the row's dual is 1 and y's
// reduced cost 2 - 1.
TEST(MipDuals, FixingTheIntegersGivesTheDualsOfTheLp) {
  CodeModel m;
  m.variables(2, 0.0, 10.0);
  m.upper[0] = 1.0;
  m.var_type[1] = 'I';
  m.objective(PX_MIN, [](CodeBuilder& b) { b.linear({{0, 1.0}, {1, 2.0}}, 0.0); });
  m.row('G', [](CodeBuilder& b) { b.linear({{0, 1.0}, {1, 1.0}}, -2.5); });
  Library lib;
  ASSERT_EQ(m.load(lib.model), 0);
  const MipRun r = solve_mip(lib.model, 2);
  ASSERT_EQ(r.status, PX_STATUS_OPTIMAL);
  EXPECT_NEAR(r.objective, 4.5, 1e-9);
  double dual = 0, slack = -1;
  double rc[2] = {-1, -1};
  ASSERT_EQ(PXgetDualMIPsolution(lib.model, nullptr, &dual, rc, nullptr, nullptr), 0);
  EXPECT_NEAR(dual, 1.0, 1e-9);
  EXPECT_NEAR(rc[0], 0.0, 1e-9);
  EXPECT_NEAR(rc[1], 1.0, 1e-9);
  ASSERT_EQ(PXgetMIPSlacks(lib.model, &slack), 0);
  EXPECT_NEAR(slack, 0.0, 1e-9);
  double bound = 0;
  PXgetInfo(lib.model, PX_DINFO_MIP_BESTBOUND, &bound);
  EXPECT_NEAR(bound, 4.5, 1e-9);
}

// A market split: rows sum a x + s - t = b with 40 binaries x, weights a
// in 0..99 and b half each row's total, minimising sum s + t. These 40
// binaries split no row exactly (the optimum is 1 or more), while the LP
// bound stays 0 until almost every binary is fixed: proving the optimum
// takes an exponential tree (after six million nodes, a minute, the bound
// is still 0), while a first solution is there at once (x = 0 and the
// deviations).
constexpr int SPLIT_ROWS = 5, SPLIT_BINARIES = 40;
CodeModel market_split() {
  const int n = SPLIT_BINARIES;
  CodeModel m;
  m.variables(n + 2 * SPLIT_ROWS);
  for (int j = 0; j < n; ++j) {
    m.upper[static_cast<std::size_t>(j)] = 1.0;
    m.var_type[static_cast<std::size_t>(j)] = 'B';
  }
  std::vector<std::pair<int, double>> deviations;
  for (int k = n; k < n + 2 * SPLIT_ROWS; ++k) deviations.emplace_back(k, 1.0);
  m.objective(PX_MIN, [&](CodeBuilder& b) { b.linear(deviations, 0.0); });
  unsigned seed = 5;
  for (int i = 0; i < SPLIT_ROWS; ++i) {
    std::vector<std::pair<int, double>> w;
    int total = 0;
    for (int j = 0; j < n; ++j) {
      seed = seed * 1103515245u + 12345u;
      const int a = static_cast<int>((seed >> 16) % 100);
      total += a;
      w.emplace_back(j, a);
    }
    w.emplace_back(n + 2 * i, 1.0);
    w.emplace_back(n + 2 * i + 1, -1.0);
    m.row('E', [&](CodeBuilder& b) { b.linear(w, -static_cast<double>(total / 2)); });
  }
  return m;
}

int stop_at_first_solution(pxModel model, int location, void*) {
  if (location != PX_CALLBACKLOC_SOLVING) return 0;
  int status = 0;
  PXgetCallbackInfo(model, location, PX_IINFO_CUR_STATUS, &status);
  return status == PX_STATUS_FEASIBLE ? 1 : 0;
}

TEST(MipLimits, TimeLimitBranchLimitAndInterruptReportTheBestFound) {
  const CodeModel m = market_split();
  const int n = m.n_vars;
  struct Case {
    const char* what;
    int parameter, value;
    bool interrupt;
    int rc;
  };
  for (const Case& c : {Case{"time limit", PX_PARAM_MIP_TIME_LIMIT, 1, false, PXERR_TIME_LIMIT},
                        Case{"branch limit", PX_PARAM_HARD_ITERATION_LIMIT, 50, false, PXERR_ITERATION_LIMIT},
                        Case{"interrupt", 0, 0, true, PXERR_USER_INTERRUPT}}) {
    Library lib;
    ASSERT_EQ(m.load(lib.model), 0);
    if (c.parameter != 0) {
      ASSERT_EQ(PXsetModelIntParameter(lib.model, c.parameter, c.value), 0);
    }
    if (c.interrupt) {
      ASSERT_EQ(PXsetCallback(lib.model, stop_at_first_solution, nullptr), 0);
    }
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = pxtest::cpu_seconds();
    const MipRun r = solve_mip(lib.model, n);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = pxtest::cpu_seconds() - cpu0;
    EXPECT_EQ(r.rc, c.rc) << c.what;
    EXPECT_EQ(r.status, PX_STATUS_FEASIBLE) << c.what;
    // The clock is polled often enough to stop within 10% of the limit
    // (and a little for setting the search up). On a busy machine the wall
    // clock runs on while the search waits for the processor: then the
    // processor time it took counts (a search that ran on past its limit
    // takes seconds of both).
#ifdef __SANITIZE_ADDRESS__
    constexpr double slack = 1.2;
#else
    constexpr double slack = 0.6;
#endif
    const double limit = c.parameter == PX_PARAM_MIP_TIME_LIMIT ? 1.1 * c.value + slack : 20.0;
    EXPECT_LT(std::min(seconds, cpu), limit) << c.what << ": " << seconds << " s, " << cpu << " s of the processor";
    // The best solution found is there, whole, and feasible; the gap is
    // open (no split is exact, so the objective is a whole number from 1).
    double info_obj = 0, bound = 0;
    PXgetInfo(lib.model, PX_DINFO_MIP_OBJ, &info_obj);
    PXgetInfo(lib.model, PX_DINFO_MIP_BESTBOUND, &bound);
    EXPECT_GE(r.objective, 1.0) << c.what;
    EXPECT_DOUBLE_EQ(info_obj, r.objective) << c.what;
    EXPECT_LT(bound, r.objective) << c.what;
    double deviation = 0;
    for (int j = 0; j < n; ++j) {
      const double x = r.x[static_cast<std::size_t>(j)];
      if (j < SPLIT_BINARIES) EXPECT_TRUE(x == 0.0 || x == 1.0) << c.what;
      else EXPECT_GE(x, 0.0) << c.what;
      if (j >= SPLIT_BINARIES) deviation += x;
    }
    EXPECT_NEAR(deviation, r.objective, 1e-6) << c.what;
    std::vector<double> slacks(SPLIT_ROWS);
    ASSERT_EQ(PXgetMIPSlacks(lib.model, slacks.data()), 0);
    for (double s : slacks) EXPECT_NEAR(s, 0.0, 1e-6) << c.what;
    double f[25];
    ASSERT_EQ(PXgetCurrentMIPSolutionInfo(lib.model, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8],
                                          &f[9], &f[10], &f[11], &f[12], &f[13], &f[14], &f[15], &f[16], &f[17], &f[18],
                                          &f[19], &f[20], &f[21], &f[22], &f[23], &f[24]),
              0);
    EXPECT_DOUBLE_EQ(f[0], r.objective);
    EXPECT_DOUBLE_EQ(f[1], bound);
  }
}

// Rows with ABS, MAX, IF and logic, as the generator writes them, become
// integer programs of the same value.
TEST(Linearization, AbsMaxIfAndLogicSolveToTheirValues) {
  auto load = [](CodeModel& m, Library& lib) { ASSERT_EQ(m.load(lib.model), 0); };
  {
    // min |x - 3| + |y + 1|  s.t.  x + y = 5: 3 (|x - 3| + |6 - x| on [3, 6]).
    CodeModel m;
    m.variables(2, -10.0, 10.0);
    m.objective(PX_MIN, [](CodeBuilder& b) {
      b.var(0).num(3).op(PX_INS_MINUS).op(PX_INS_ABS).var(1).num(1).op(PX_INS_PLUS).op(PX_INS_ABS).op(PX_INS_PLUS);
    });
    m.row('E', [](CodeBuilder& b) { b.linear({{0, 1}, {1, 1}}, -5); });
    Library lib;
    load(m, lib);
    int status = -1;
    // A continuous model goes through the LP entry too.
    EXPECT_EQ(PXoptimize(lib.model, PX_METHOD_FREE, &status), 0);
    EXPECT_EQ(status, PX_STATUS_OPTIMAL);
    double obj = 0;
    PXgetInfo(lib.model, PX_DINFO_MIP_OBJ, &obj);
    EXPECT_NEAR(obj, 3.0, 1e-6);
  }
  {
    // min max(x, 2 - x) on [0, 3]: 1 at x = 1.
    CodeModel m;
    m.variables(1, 0.0, 3.0);
    m.objective(PX_MIN, [](CodeBuilder& b) { b.var(0).num(2).var(0).op(PX_INS_MINUS).op(PX_INS_MAX, 2); });
    m.row('G', [](CodeBuilder& b) { b.linear({{0, 1}}, 0); });
    Library lib;
    load(m, lib);
    const MipRun r = solve_mip(lib.model, 1);
    EXPECT_EQ(r.status, PX_STATUS_OPTIMAL);
    EXPECT_NEAR(r.objective, 1.0, 1e-6);
    EXPECT_NEAR(r.x[0], 1.0, 1e-6);
  }
  {
    // min IF(x >= 2, 5, 0) + 3y  s.t.  x + y >= 4 on [0, 4]: 5 at x = 4
    // (x below 2 costs 3 (4 - x) > 6).
    CodeModel m;
    m.variables(2, 0.0, 4.0);
    m.objective(PX_MIN, [](CodeBuilder& b) {
      b.var(0).num(2).op(PX_INS_GTOREQ).num(5).num(0).op(PX_INS_IF).num(3).var(1).op(PX_INS_MULTIPLY).op(PX_INS_PLUS);
    });
    m.row('G', [](CodeBuilder& b) { b.linear({{0, 1}, {1, 1}}, -4); });
    Library lib;
    load(m, lib);
    const MipRun r = solve_mip(lib.model, 2);
    EXPECT_EQ(r.status, PX_STATUS_OPTIMAL);
    EXPECT_NEAR(r.objective, 5.0, 1e-6);
  }
  {
    // min x + 2y  s.t.  (x >= 3) OR (y >= 3) on [0, 5]: 3 at x = 3; with
    // linearisation off, or only for ABS, MIN and MAX, no integer solver
    // takes it: the local nonlinear solver does, and proves nothing.
    CodeModel m;
    m.variables(2, 0.0, 5.0);
    m.objective(PX_MIN, [](CodeBuilder& b) { b.linear({{0, 1}, {1, 2}}, 0); });
    m.row('E', [](CodeBuilder& b) {
      b.var(0).num(3).op(PX_INS_GTOREQ).var(1).num(3).op(PX_INS_GTOREQ).op(PX_INS_OR).num(1).op(PX_INS_MINUS);
    });
    Library lib;
    load(m, lib);
    const MipRun r = solve_mip(lib.model, 2);
    EXPECT_EQ(r.status, PX_STATUS_OPTIMAL);
    EXPECT_NEAR(r.objective, 3.0, 1e-6);
    for (int level : {1, 2}) {
      ASSERT_EQ(PXsetModelIntParameter(lib.model, 2514, level), 0);
      int status = -1;
      PXsolveMIP(lib.model, &status);
      EXPECT_NE(status, PX_STATUS_OPTIMAL) << "level " << level;
    }
  }
}

// Quadratic objectives: convex ones solve, others are refused untouched.
TEST(ConvexQp, ConvexObjectivesSolveAndOthersAreReportedNotConvex) {
  auto square = [](CodeBuilder& b, int j, double c) { b.num(c).var(j).var(j).op(PX_INS_MULTIPLY).op(PX_INS_MULTIPLY); };
  {
    // min x^2 + y^2 - 2x - 4y  s.t.  x + y <= 1: (0, 1), -3.
    CodeModel m;
    m.variables(2, -10.0, 10.0);
    m.objective(PX_MIN, [&](CodeBuilder& b) {
      square(b, 0, 1);
      square(b, 1, 1);
      b.op(PX_INS_PLUS).num(-2).var(0).op(PX_INS_MULTIPLY).op(PX_INS_PLUS).num(-4).var(1).op(PX_INS_MULTIPLY).op(PX_INS_PLUS);
    });
    m.row('L', [](CodeBuilder& b) { b.linear({{0, 1}, {1, 1}}, -1); });
    Library lib;
    ASSERT_EQ(m.load(lib.model), 0);
    int status = -1, kind = 0;
    ASSERT_EQ(PXoptimizeQP(lib.model, &status), 0);
    EXPECT_EQ(status, PX_STATUS_OPTIMAL);
    double obj = 0, x[2] = {};
    PXgetInfo(lib.model, PX_DINFO_POBJ, &obj);
    PXgetInfo(lib.model, PX_IINFO_SOLVED_KIND, &kind);
    PXgetPrimalSolution(lib.model, x);
    EXPECT_NEAR(obj, -3.0, 1e-7);
    EXPECT_NEAR(x[0], 0.0, 1e-6);
    EXPECT_NEAR(x[1], 1.0, 1e-6);
    EXPECT_EQ(kind, PX_KIND_CONVEX_QP);
  }
  struct Case {
    const char* what;
    int sense;
    double a, b, c;  // a x^2 + b y^2 + c x y
    int rc;
  };
  for (const Case& k :
       {Case{"concave maximised", PX_MAX, -1, -2, 1, 0}, Case{"semidefinite (x - y)^2", PX_MIN, 1, 1, -2, 0},
        // (x + y/3)^2 with its coefficients rounded to seven
        // digits: an eigenvalue of -4e-8, within the tolerance.
        Case{"semidefinite within the tolerance", PX_MIN, 1, 0.1111111, 0.6666667, 0},
        // An eigenvalue of -0.004, a thousandth of the matrix's size.
        Case{"indefinite by a thousandth", PX_MIN, 1, 1, 2.004, PXERR_NOT_CONVEX},
        Case{"saddle", PX_MIN, 1, -1, 0, PXERR_NOT_CONVEX},
        Case{"indefinite cross term", PX_MIN, 1, 1, 3, PXERR_NOT_CONVEX},
        Case{"convex maximised", PX_MAX, 1, 1, 0, PXERR_NOT_CONVEX}}) {
    CodeModel m;
    m.variables(2, -5.0, 5.0);
    m.objective(k.sense, [&](CodeBuilder& b) {
      square(b, 0, k.a);
      square(b, 1, k.b);
      b.op(PX_INS_PLUS).num(k.c).var(0).var(1).op(PX_INS_MULTIPLY).op(PX_INS_MULTIPLY).op(PX_INS_PLUS);
      b.var(0).op(PX_INS_PLUS);
    });
    m.row('L', [](CodeBuilder& b) { b.linear({{0, 1}, {1, 1}}, -1); });
    Library lib;
    ASSERT_EQ(m.load(lib.model), 0);
    int status = -1;
    EXPECT_EQ(PXoptimizeQP(lib.model, &status), k.rc) << k.what;
    if (k.rc == 0) {
      EXPECT_EQ(status, PX_STATUS_OPTIMAL) << k.what;
    } else {
      EXPECT_EQ(status, PX_STATUS_UNKNOWN2) << k.what;
      double x[2];
      EXPECT_EQ(PXgetPrimalSolution(lib.model, x), PXERR_NO_SOLUTION) << k.what;
    }
  }
  {
    // Integer variables and quadratic rows belong to the cone solver's
    // branch and bound: x0 = 0 is best.
    CodeModel m;
    m.variables(2, 0.0, 5.0);
    m.var_type[0] = 'I';
    m.objective(PX_MIN, [&](CodeBuilder& b) { square(b, 0, 1); });
    m.row('L', [&](CodeBuilder& b) {
      square(b, 1, 1);
      b.num(-4).op(PX_INS_PLUS);
    });
    Library lib;
    ASSERT_EQ(m.load(lib.model), 0);
    int status = -1;
    EXPECT_EQ(PXoptimizeQP(lib.model, &status), 0);
    EXPECT_EQ(status, PX_STATUS_OPTIMAL);
    EXPECT_EQ(PXsolveMIP(lib.model, &status), 0);
    EXPECT_EQ(status, PX_STATUS_OPTIMAL);
  }
}

// The LP path: a barrier that stops the process inside CLP falls back to
// the simplex; a large cost keeps the small ones; the iteration items.
bool g_aborted_once = false;
int abort_in_barrier(pxModel model, int location, void*) {
  int method = 0, iterations = 0;
  PXgetCallbackInfo(model, location, PX_IINFO_CUR_METHOD, &method);
  PXgetCallbackInfo(model, location, PX_IINFO_CUR_ITER, &iterations);
  if (location == PX_CALLBACKLOC_SOLVING && method == PX_METHOD_BARRIER && iterations > 0 && !g_aborted_once) {
    g_aborted_once = true;
    std::abort();  // as CLP's own checks do
  }
  return 0;
}

CodeModel small_lp(double big_cost) {
  // min big x + y  s.t.  x + y >= 1, 2x + y >= 1.5  on [0, 10]: x = y = 0.5
  // when big is 1; with a big cost x = 0, y = 1.5.
  CodeModel m;
  m.variables(2, 0.0, 10.0);
  m.objective(PX_MIN, [&](CodeBuilder& b) { b.linear({{0, big_cost}, {1, 1.0}}, 0.0); });
  m.row('G', [](CodeBuilder& b) { b.linear({{0, 1}, {1, 1}}, -1); });
  m.row('G', [](CodeBuilder& b) { b.linear({{0, 2}, {1, 1}}, -1.5); });
  return m;
}

TEST(LpFaults, BarrierAbortLargeCostsAndIterationCounts) {
  {
    Library lib;
    ASSERT_EQ(small_lp(1.0).load(lib.model), 0);
    ASSERT_EQ(PXsetCallback(lib.model, abort_in_barrier, nullptr), 0);
    int status = -1;
    EXPECT_EQ(PXoptimize(lib.model, PX_METHOD_BARRIER, &status), 0);
    EXPECT_TRUE(g_aborted_once);
    EXPECT_EQ(status, PX_STATUS_BASIC_OPT);
    double obj = 0;
    PXgetInfo(lib.model, PX_DINFO_POBJ, &obj);
    EXPECT_NEAR(obj, 1.0, 1e-9);
  }
  for (double big : {1e19, 1e21, 1e24}) {
    for (int presolve : {0, 126}) {
      Library lib;
      ASSERT_EQ(small_lp(big).load(lib.model), 0);
      ASSERT_EQ(PXsetModelIntParameter(lib.model, 1041, presolve), 0);
      for (int method = PX_METHOD_FREE; method <= PX_METHOD_DUAL; ++method) {
        int status = -1;
        EXPECT_EQ(PXoptimize(lib.model, method, &status), 0);
        EXPECT_EQ(status, PX_STATUS_BASIC_OPT) << big << " method " << method << " presolve " << presolve;
        double obj = 0;
        PXgetInfo(lib.model, PX_DINFO_POBJ, &obj);
        EXPECT_NEAR(obj, 1.5, 1e-9) << big << " method " << method << " presolve " << presolve;
      }
    }
  }
  if (!std::filesystem::exists(pxtest::netlib_dir() + "/afiro.mps.gz")) return;
  for (int method : {PX_METHOD_DUAL, PX_METHOD_BARRIER}) {
    Library lib;
    ASSERT_EQ(PXreadMPSFile(lib.model, (pxtest::netlib_dir() + "/afiro.mps.gz").c_str(), PX_MPS_FORMAT_FIXED), 0);
    int status = -1, barrier = -1, simplex = -1;
    ASSERT_EQ(PXoptimize(lib.model, method, &status), 0);
    PXgetInfo(lib.model, PX_IINFO_BAR_ITER, &barrier);
    PXgetInfo(lib.model, PX_IINFO_SIM_ITER, &simplex);
    if (method == PX_METHOD_BARRIER) {
      EXPECT_GT(barrier, 3);
      EXPECT_LT(barrier, 100);
    } else {
      EXPECT_EQ(barrier, 0);
      EXPECT_GT(simplex, 0);
    }
  }
}

// An answer that does not pass the check is never called optimal: under an
// optimality tolerance no solver meets, every method of the LP and both of
// the QP are tried and the solve answers FEASIBLE (its values meet the rows)
// with error 2067, without duals.
TEST(TrustedAnswers, AnswersThatFailTheCheckAreNotOptimal) {
  const std::string dir = pxtest::data_dir();
  if (!std::filesystem::exists(dir + "/netlib/afiro.mps.gz")) GTEST_SKIP() << "no instances in " << dir;
  struct Case {
    std::string file;
    bool qp;
  };
  for (const Case& c : {Case{dir + "/netlib/afiro.mps.gz", false}, Case{dir + "/qp/HS21.qps.gz", true}}) {
    Library lib;
    ASSERT_EQ(PXreadMPSFile(lib.model, c.file.c_str(), PX_MPS_FORMAT_FIXED), 0) << c.file;
    ASSERT_EQ(PXsetModelDouParameter(lib.model, 1257, 1e-30), 0);
    std::string log;
    log_into(lib.model, log);
    int status = -1;
    EXPECT_EQ(c.qp ? PXoptimizeQP(lib.model, &status) : PXoptimize(lib.model, PX_METHOD_FREE, &status),
              PXERR_ANSWER_CHECK_FAILED)
        << c.file;
    EXPECT_EQ(status, PX_STATUS_FEASIBLE) << c.file;
    int n = 0;
    PXgetInfo(lib.model, PX_IINFO_NUM_VARS, &n);
    std::vector<double> x(static_cast<std::size_t>(n)), y(100);
    EXPECT_EQ(PXgetPrimalSolution(lib.model, x.data()), 0) << c.file;
    EXPECT_EQ(PXgetDualSolution(lib.model, y.data()), PXERR_NO_SOLUTION) << c.file;
    EXPECT_NE(log.find("check failed"), std::string::npos) << log;
    EXPECT_NE(log.find("no answer passed the check"), std::string::npos) << log;
  }
}

// An integer solution that fails the check is solved for again: its
// continuous values by the LP at its integer values, then the whole search
// by the library's own setup; when none passes (here under a primal
// tolerance no solver meets), no solution is reported.
TEST(TrustedAnswers, IntegerAnswersThatFailTheCheckAreNotReported) {
  const std::string file = pxtest::data_dir() + "/miplib/egout.mps.gz";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
  Library lib;
  ASSERT_EQ(PXreadMPSFile(lib.model, file.c_str(), PX_MPS_FORMAT_FIXED), 0);
  ASSERT_EQ(PXsetModelDouParameter(lib.model, 1254, 1e-30), 0);
  std::string log;
  log_into(lib.model, log);
  int status = -1;
  EXPECT_EQ(PXsolveMIP(lib.model, &status), PXERR_ANSWER_CHECK_FAILED);
  EXPECT_EQ(status, PX_STATUS_UNKNOWN2);
  double objective = 0;
  std::vector<double> x(141);
  EXPECT_EQ(PXgetMIPSolution(lib.model, &objective, x.data()), PXERR_NO_SOLUTION);
  for (const char* step : {"MIP: check failed", "with the continuous values from the LP at the integer values",
                           "the library's own setup of the search solves again", "no answer passed the check"})
    EXPECT_NE(log.find(step), std::string::npos) << step << "\n" << log;
}

// Coefficients of 1e25 or more stop CLP inside (an assertion) or leave it
// without an answer: they are refused with error 2068 and the row that
// holds them (-1 the objective); a large LP objective is scaled instead.
// The unbounded integer program is unbounded, as its relaxation.
TEST(BadInput, CoefficientsBeyondTheSolversReachAreRefused) {
  struct Case {
    const char* what;
    double c, a;  // min c x + y  s.t.  a x + y >= 1.5
    bool integer;
    int rc, status, row;
  };
  for (const Case& k :
       {Case{"integer program, objective", 1e26, 1, true, PXERR_COEFFICIENT_RANGE, PX_STATUS_UNKNOWN2, -1},
        Case{"integer program, row", 1, 1e26, true, PXERR_COEFFICIENT_RANGE, PX_STATUS_UNKNOWN2, 0},
        Case{"linear program, row", 1, -1e25, false, PXERR_COEFFICIENT_RANGE, PX_STATUS_UNKNOWN2, 0},
        Case{"linear program, objective", 1e26, 1, false, 0, PX_STATUS_BASIC_OPT, -1}}) {
    CodeModel m;
    m.variables(2, 0.0, 10.0);
    if (k.integer) m.var_type.assign(2, 'I');
    m.objective(PX_MIN, [&](CodeBuilder& b) { b.linear({{0, k.c}, {1, 1.0}}, 0.0); });
    m.row('G', [&](CodeBuilder& b) { b.linear({{0, k.a}, {1, 1.0}}, -1.5); });
    Library lib;
    ASSERT_EQ(m.load(lib.model), 0);
    int status = -1;
    EXPECT_EQ(k.integer ? PXsolveMIP(lib.model, &status) : PXoptimize(lib.model, PX_METHOD_FREE, &status), k.rc)
        << k.what;
    EXPECT_EQ(status, k.status) << k.what;
    if (k.rc != 0) {
      int row = -5;
      PXgetErrorRowIndex(lib.model, &row);
      EXPECT_EQ(row, k.row) << k.what;
    }
  }
  // min x + y + 2w  s.t.  x + y + w >= 2.5, x + w <= 3, w free, x integer.
  CodeModel u;
  u.variables(3, 0.0, 1e30);
  u.lower[2] = -1e30;
  u.var_type[0] = 'I';
  u.objective(PX_MIN, [](CodeBuilder& b) { b.linear({{0, 1.0}, {1, 1.0}, {2, 2.0}}, 0.0); });
  u.row('G', [](CodeBuilder& b) { b.linear({{0, 1.0}, {1, 1.0}, {2, 1.0}}, -2.5); });
  u.row('L', [](CodeBuilder& b) { b.linear({{0, 1.0}, {2, 1.0}}, -3.0); });
  Library lib;
  ASSERT_EQ(u.load(lib.model), 0);
  int status = -1;
  EXPECT_EQ(PXsolveMIP(lib.model, &status), 0);
  EXPECT_EQ(status, PX_STATUS_UNBOUNDED);
}

// Every new incumbent of the search, preprocessed as CBC's own program
// does it, reaches the MIP callback with the model's values (the columns
// preprocessing set aside filled in: every row and bound holds) and their
// objective; a nonzero
// result stops the search with the best found.
TEST(MipCallback, IncumbentsReachTheCallbackWholeAndItsResultStops) {
  const std::string file = pxtest::data_dir() + "/miplib/bell5.mps.gz";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
  struct Seen {
    pxModel model = nullptr;
    int calls = 0, stop_at = 0, wrong = 0;
    std::vector<double> lower, upper, cost, values, rhs;
    std::vector<int> starts, lengths, rows;
    std::vector<char> types;
    static int cb(pxModel, void* data, double objective, const double* x) {
      auto* s = static_cast<Seen*>(data);
      double at_x = 0;
      std::vector<double> activity(s->rhs.size(), 0.0);
      for (std::size_t j = 0; j < s->cost.size(); ++j) {
        at_x += s->cost[j] * x[j];
        if (x[j] < s->lower[j] - 1e-6 || x[j] > s->upper[j] + 1e-6) ++s->wrong;
        for (int k = s->starts[j]; k < s->starts[j] + s->lengths[j]; ++k)
          activity[static_cast<std::size_t>(s->rows[static_cast<std::size_t>(k)])] +=
              s->values[static_cast<std::size_t>(k)] * x[j];
      }
      for (std::size_t i = 0; i < activity.size(); ++i) {
        const double slack = activity[i] - s->rhs[i], tol = 1e-6 * std::max(1.0, std::fabs(s->rhs[i]));
        if ((s->types[i] == 'G' && slack < -tol) || (s->types[i] == 'L' && slack > tol) ||
            (s->types[i] == 'E' && std::fabs(slack) > tol))
          ++s->wrong;
      }
      if (std::fabs(at_x - objective) > 1e-6 * std::max(1.0, std::fabs(objective))) ++s->wrong;
      return ++s->calls == s->stop_at ? 1 : 0;
    }
  };
  for (const int stop_at : {0, 2}) {
    Library lib;
    ASSERT_EQ(PXreadMPSFile(lib.model, file.c_str(), PX_MPS_FORMAT_FIXED), 0);
    int n = 0, m = 0;
    PXgetInfo(lib.model, PX_IINFO_NUM_VARS, &n);
    PXgetInfo(lib.model, PX_IINFO_NUM_CONS, &m);
    Seen seen;
    seen.stop_at = stop_at;
    seen.lower.resize(static_cast<std::size_t>(n));
    seen.upper.resize(static_cast<std::size_t>(n));
    seen.cost.resize(static_cast<std::size_t>(n));
    seen.rhs.resize(static_cast<std::size_t>(m));
    seen.types.resize(static_cast<std::size_t>(m));
    int nz = 0;
    PXgetDimensions(lib.model, nullptr, nullptr, nullptr, &nz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
    seen.starts.resize(static_cast<std::size_t>(n) + 1);
    seen.lengths.resize(static_cast<std::size_t>(n));
    seen.rows.resize(static_cast<std::size_t>(nz));
    seen.values.resize(static_cast<std::size_t>(nz));
    int sense = 0;
    double constant = 0;
    ASSERT_EQ(PXgetLPData(lib.model, &sense, &constant, seen.cost.data(), seen.rhs.data(), seen.types.data(),
                          seen.starts.data(), seen.lengths.data(), seen.values.data(), seen.rows.data(),
                          seen.lower.data(), seen.upper.data()),
              0);
    ASSERT_EQ(PXsetMIPCallback(lib.model, &Seen::cb, &seen), 0);
    int status = -1;
    const int rc = PXsolveMIP(lib.model, &status);
    EXPECT_GE(seen.calls, stop_at == 0 ? 1 : 2);
    EXPECT_EQ(seen.wrong, 0);
    if (stop_at == 0) {
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(status, PX_STATUS_OPTIMAL);
    } else {
      EXPECT_EQ(rc, PXERR_USER_INTERRUPT);
      EXPECT_EQ(status, PX_STATUS_FEASIBLE);
    }
  }
}

// The search is CBC's own program's at its defaults: a strategy parameter
// reaches the driver's options only when set apart from its default, and
// each setting keeps the optimum.
TEST(MipStrategy, ParametersSetApartFromTheirDefaultsReachTheDriver) {
  const std::string file = pxtest::data_dir() + "/miplib/p0033.mps.gz";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> parameters;
    std::vector<const char*> options;  // in the log's setup line
    std::vector<const char*> absent;
  };
  const std::vector<Case> cases = {
      {"the defaults", {}, {"CBC's own program's search"}, {"Cuts", "-heuristicsOnOff", "-strongBranching"}},
      {"no heuristics", {{5319, 0}}, {"-heuristicsOnOff off"}, {"-roundingHeuristic"}},
      {"rounding only", {{5319, 1}}, {"-heuristicsOnOff off -roundingHeuristic on"}, {}},
      {"Gomory cuts in the tree only", {{5314, 24574 - 256}}, {"-gomoryCuts on"}, {"-knapsackCuts"}},
      {"Gomory cuts at the root only", {{5315, 20478 - 256}}, {"-gomoryCuts root"}, {"-knapsackCuts"}},
      {"no cuts at all", {{5314, 0}, {5315, 0}}, {"-gomoryCuts off", "-knapsackCuts off", "-probingCuts off"}, {}},
      {"no probing", {{5303, 0}}, {"-probingCuts off"}, {"-gomoryCuts"}},
      {"no strong branching", {{5324, 0}}, {"-strongBranching 0"}, {}},
      {"one root pass", {{5309, 1}}, {"-passCuts 1"}, {}},
      {"depth first", {{5304, 1}}, {"(depth first)"}, {}},
      {"best bound first", {{5304, 3}}, {"(best bound first)"}, {}},
      {"integrality 1e-9", {{5305, 1e-9}}, {"-integerTolerance 1e-09"}, {}},
  };
  for (const Case& c : cases) {
    Library lib;
    ASSERT_EQ(PXreadMPSFile(lib.model, file.c_str(), PX_MPS_FORMAT_FIXED), 0);
    for (const auto& [parameter, value] : c.parameters) {
      if (parameter == 5305) {
        ASSERT_EQ(PXsetModelDouParameter(lib.model, parameter, value), 0);
      } else {
        ASSERT_EQ(PXsetModelIntParameter(lib.model, parameter, static_cast<int>(value)), 0);
      }
    }
    std::string log;
    log_into(lib.model, log);
    int status = -1;
    EXPECT_EQ(PXsolveMIP(lib.model, &status), 0) << c.what;
    EXPECT_EQ(status, PX_STATUS_OPTIMAL) << c.what;
    double objective = 0;
    PXgetInfo(lib.model, PX_DINFO_MIP_OBJ, &objective);
    EXPECT_DOUBLE_EQ(objective, 3089) << c.what;
    const std::string setup = log.substr(log.find("MIP: CBC's"),
                                         log.find('\n', log.find("MIP: CBC's")) - log.find("MIP: CBC's"));
    for (const char* o : c.options) EXPECT_NE(setup.find(o), std::string::npos) << c.what << ": " << setup;
    for (const char* o : c.absent) EXPECT_EQ(setup.find(o), std::string::npos) << c.what << ": " << setup;
  }
}

// The integer, nonlinear and conic solvers are modules beside the library,
// opened on first use: a library without them still solves linear
// programs, and an integer program then fails with a numbered error (and
// the module's path in the log) instead of a result.
TEST(SolverModules, ALibraryWithoutItsModulesSolvesLpsAndRefusesTheRest) {
  const tvtest::TempDir lone;
  const std::filesystem::path bin = std::filesystem::path(PXSOLVE_PATH).parent_path();
  for (const char* file : {"pxsolve", "libpelka64_9_0.so"})
    std::filesystem::copy_file(bin / file, std::filesystem::path(lone.path()) / file);
  const std::string rows = "NAME          TINY\nROWS\n N  COST\n L  LIM\nCOLUMNS\n";
  const std::string column = "    X         COST              -1.0   LIM                1.0\n";
  const std::string rest =
      "RHS\n    RHS       LIM                2.5\nBOUNDS\n UP BND       X                 10.0\nENDATA\n";
  const std::string lp = lone.write("lp.mps", rows + column + rest);
  const std::string mip = lone.write("mip.mps",
                                     rows + "    MARKER                 'MARKER'                 'INTORG'\n" + column +
                                         "    MARKER                 'MARKER'                 'INTEND'\n" + rest);
  auto run = [&](const std::string& program, const std::string& file, int& exit) {
    const std::string out = lone.path() + "/out.txt";
    const int rc = std::system((program + " -v '" + file + "' > '" + out + "' 2>&1").c_str());
    exit = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return lone.read("out.txt");
  };
  int exit = -1;
  const std::string alone = lone.path() + "/pxsolve";
  EXPECT_NE(run(alone, lp, exit).find("OBJECTIVE -2.5"), std::string::npos);
  EXPECT_EQ(exit, 0);
  const std::string refused = run(alone, mip, exit);
  EXPECT_NE(refused.find("ERROR 2069 PXsolveMIP"), std::string::npos) << refused;
  EXPECT_NE(refused.find(lone.path() + "/libpelka64_9_0_cbc.so"), std::string::npos) << refused;
  EXPECT_EQ(exit, 1);
  // The same file beside the modules.
  const std::string solved = run(PXSOLVE_PATH, mip, exit);
  EXPECT_NE(solved.find("STATUS OPTIMAL"), std::string::npos) << solved;
  EXPECT_NE(solved.find("OBJECTIVE -2"), std::string::npos) << solved;
}

}  // namespace
