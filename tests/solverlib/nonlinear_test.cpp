// The nonlinear solvers through the library's C interface: the table of
// test problems (problems/INSTANCES.tsv) with their known optima, and the
// stops, limits and callbacks of every solver.
#include <chrono>
#include <ctime>
#include <map>

#include <sys/wait.h>

#include "library_fixture.h"
#include "problem_text.h"
#include "support/temp_files.h"

namespace {

using pxtest::Library;
using pxtest::ProblemText;

std::string problems_dir() { return PROBLEMS_DIR; }

struct Instance {
  std::string name, file, solve, status, note;
  double objective = 0, tolerance = 1e-6;
};

std::vector<Instance> instances() {
  std::vector<Instance> out;
  std::ifstream in(problems_dir() + "/INSTANCES.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t')) f.push_back(cell);
    if (f.size() < 6) continue;
    Instance i;
    i.name = f[0];
    i.file = f[1];
    i.solve = f[2];
    i.status = f[3];
    i.objective = std::stod(f[4]);
    i.tolerance = std::stod(f[5]);
    i.note = f.size() > 6 ? f[6] : "";
    out.push_back(i);
  }
  return out;
}

const char* status_name(int s) {
  static const char* const NAMES[] = {"UNKNOWN",  "OPTIMAL",  "BASIC_OPT", "INFEASIBLE", "UNBOUNDED",
                                      "FEASIBLE", "INFORUNB", "NEAR_OPT",  "LOCAL_OPT",  "LCL_INFEAS",
                                      "CUTOFF",   "NUM_ERR",  "UNKNOWN",   "UNLOADED",   "LOADED"};
  return s >= 0 && s <= 14 ? NAMES[s] : "?";
}

// Solves the loaded model by the table's solve word ("local", "global",
// "mip", "qp", "multistart:N"); returns the call's status.
int solve_by(pxModel m, const std::string& how, int& status, double& objective) {
  int rc;
  if (how == "global") {
    rc = PXsolveGOP(m, &status);
    PXgetInfo(m, PX_DINFO_GOP_OBJ, &objective);
    // An integer program's result is read through the integer queries too.
    int binaries = 0, integers = 0, mip_status = -1;
    double mip_objective = 0.0;
    PXgetInfo(m, PX_IINFO_NUM_BIN, &binaries);
    PXgetInfo(m, PX_IINFO_NUM_INT, &integers);
    if (rc == 0 && binaries + integers > 0) {
      EXPECT_EQ(PXgetInfo(m, PX_IINFO_MIP_STATUS, &mip_status), 0);
      EXPECT_EQ(mip_status, status);
      std::vector<double> x(64);
      EXPECT_EQ(PXgetMIPSolution(m, &mip_objective, x.data()), 0);
      EXPECT_EQ(mip_objective, objective);
    }
  } else if (how == "mip") {
    rc = PXsolveMIP(m, &status);
    PXgetInfo(m, PX_DINFO_MIP_OBJ, &objective);
  } else if (how == "qp") {
    rc = PXoptimizeQP(m, &status);
    PXgetInfo(m, PX_DINFO_POBJ, &objective);
  } else {
    if (how.rfind("multistart:", 0) == 0) {
      EXPECT_EQ(PXsetModelIntParameter(m, 2521, std::stoi(how.substr(11))), 0);
    }
    rc = PXoptimize(m, PX_METHOD_FREE, &status);
    PXgetInfo(m, PX_DINFO_POBJ, &objective);
  }
  return rc;
}

ProblemText load_file(const Library& lib, const std::string& file) {
  ProblemText p = pxtest::parse_problem_file(problems_dir() + "/" + file);
  EXPECT_EQ(p.load(lib.model), 0) << file;
  return p;
}

TEST(NonlinearProblems, EveryInstanceReachesItsKnownOptimum) {
  const auto all = instances();
  ASSERT_GE(all.size(), 12u);
  for (const Instance& i : all) {
    Library lib;
    load_file(lib, i.file);
    int status = -1;
    double objective = 0;
    const int rc = solve_by(lib.model, i.solve, status, objective);
    EXPECT_EQ(rc, 0) << i.name;
    if (std::getenv("PXTEST_VERBOSE")) std::printf("%s %s %.10g\n", i.name.c_str(), status_name(status), objective);
    EXPECT_STREQ(status_name(status), i.status.c_str()) << i.name << " (" << i.solve << ")";
    EXPECT_NEAR(objective, i.objective, i.tolerance * std::max(1.0, std::fabs(i.objective)))
        << i.name << " (" << i.solve << ") " << i.note;
  }
}

}  // namespace

namespace {

// A progress callback that asks the search to stop at its n-th call.
struct StopAt {
  int calls = 0;
  int at = 1;
  static int callback(pxModel, int location, void* data) {
    auto* s = static_cast<StopAt*>(data);
    if (location != PX_CALLBACKLOC_SOLVING) return 0;  // the last call after the solve
    return ++s->calls >= s->at ? 1 : 0;
  }
};

struct StopCase {
  const char* what;
  const char* file;
  std::string solve;
};

const StopCase SOLVERS[] = {
    {"local", "hs071.txt", "local"},
    {"multistart", "camel.txt", "multistart:5"},
    {"global", "floudas.txt", "global"},
    {"integer nonlinear", "synthes1.txt", "mip"},
    {"cone", "socp_distance.txt", "qp"},
    {"semidefinite", "theta_c5.txt", "local"},
    {"mixed-integer cone", "micone.txt", "qp"},
};

TEST(NonlinearStops, InterruptsStopEverySolverWithTheSolutionSoFar) {
  for (const StopCase& c : SOLVERS) {
    for (int at : {1, 3}) {
      Library lib;
      load_file(lib, c.file);
      StopAt stop;
      stop.at = at;
      ASSERT_EQ(PXsetCallback(lib.model, &StopAt::callback, &stop), 0);
      int status = -1;
      double objective = 0;
      EXPECT_EQ(solve_by(lib.model, c.solve, status, objective), PXERR_USER_INTERRUPT) << c.what << " at call " << at;
      EXPECT_EQ(stop.calls, at) << c.what << ": no call after the stop";
      EXPECT_TRUE(status == PX_STATUS_FEASIBLE || status == PX_STATUS_UNKNOWN2 || status == PX_STATUS_LOCAL_OPT)
          << c.what << " status " << status;
    }
  }
}

TEST(NonlinearStops, TimeAndIterationLimitsStopEverySolver) {
  for (const StopCase& c : SOLVERS) {
    {
      Library lib;
      load_file(lib, c.file);
      ASSERT_EQ(PXsetModelIntParameter(lib.model, 1559, 0), 0);  // no time at all
      int status = -1;
      double objective = 0;
      EXPECT_EQ(solve_by(lib.model, c.solve, status, objective), PXERR_TIME_LIMIT) << c.what;
    }
    {
      Library lib;
      load_file(lib, c.file);
      // Two iterations (the integer searches: two nodes and two NLP iterations).
      ASSERT_EQ(PXsetModelIntParameter(lib.model, 3166, 2), 0);
      ASSERT_EQ(PXsetModelDouParameter(lib.model, 5342, 2.0), 0);
      int status = -1;
      double objective = 0;
      EXPECT_EQ(solve_by(lib.model, c.solve, status, objective), PXERR_ITERATION_LIMIT) << c.what;
      int iterations = -1;
      EXPECT_EQ(PXgetInfo(lib.model, PX_IINFO_STEPS, &iterations), 0);
    }
  }
  // The class's own limit counts too: the NLP iteration limit.
  Library lib;
  load_file(lib, "hs071.txt");
  ASSERT_EQ(PXsetModelIntParameter(lib.model, 2513, 1), 0);
  int status = -1;
  EXPECT_EQ(PXoptimize(lib.model, PX_METHOD_FREE, &status), PXERR_ITERATION_LIMIT);
  std::vector<double> x(4);
  EXPECT_EQ(PXgetPrimalSolution(lib.model, x.data()), 0) << "the point so far can be read";
}

// The market split problem (3 rows, 24 binaries, deviations s and t) with
// an objective the integer searches take long over: nonlinear (the
// integer nonlinear search), as a cone (the cone branch and bound), and
// Rastrigin's function in eight coupled variables for the global solver
// (which proves the optimum of seven in some 40 seconds; of eight, in far
// more than a minute).
std::string long_search(const std::string& kind) {
  if (kind == "global") {
    std::string text, objective = "MIN = ", coupling;
    constexpr int dimension = 8;
    for (int i = 1; i <= dimension; ++i) {
      text += "VAR x" + std::to_string(i) + " -5.12 5.12\n";
      objective += (i > 1 ? " + " : "") + std::string("x") + std::to_string(i) + "^2 - 10*cos(2*pi()*x" +
                   std::to_string(i) + ") + 10";
      if (i < dimension) coupling += " + x" + std::to_string(i) + "*x" + std::to_string(i + 1);
    }
    return text + objective + coupling + "\n";
  }
  unsigned seed = 7;
  std::string text;
  for (int j = 1; j <= 24; ++j) text += "BIN x" + std::to_string(j) + "\n";
  std::string deviations;
  for (int i = 1; i <= 3; ++i) {
    text += "VAR s" + std::to_string(i) + "\nVAR t" + std::to_string(i) + "\n";
    std::string row = "ROW ";
    int sum = 0;
    for (int j = 1; j <= 24; ++j) {
      seed = seed * 1103515245u + 12345u;
      const int a = static_cast<int>((seed >> 16) % 100);
      sum += a;
      row += std::to_string(a) + "*x" + std::to_string(j) + " + ";
    }
    text += row + "s" + std::to_string(i) + " - t" + std::to_string(i) + " = " + std::to_string(sum / 2) + "\n";
    deviations += (i > 1 ? " + " : "") + std::string("s") + std::to_string(i) + "^2 + t" + std::to_string(i) + "^2";
  }
  if (kind == "cone") return text + "VAR z\nMIN = z\nROW " + deviations + " - z^2 <= 0\n";
  std::string exps;
  for (int j = 1; j <= 24; ++j) exps += " + exp(x" + std::to_string(j) + "/10)";
  return text + "MIN = " + deviations + exps + "\n";
}

// Every search polls the clock often enough to stop within a tenth of its
// time limit, and nothing after it (the duals at its solution) runs on
// past the limit.
TEST(NonlinearStops, LongSearchesStopWithinATenthOfTheTimeLimit) {
  struct Case {
    const char* what;
    const char* kind;
    const char* solve;
  };
  for (const Case& c : {Case{"integer nonlinear", "nonlinear", "mip"}, Case{"integer cone", "cone", "mip"},
                        Case{"global", "global", "global"}}) {
    Library lib;
    const ProblemText p = pxtest::parse_problem_text(long_search(c.kind));
    ASSERT_EQ(p.load(lib.model), 0) << c.what;
    ASSERT_EQ(PXsetModelIntParameter(lib.model, 1559, 1), 0);
    ASSERT_EQ(PXsetModelDouParameter(lib.model, 6400, 1e-12), 0);  // the global gap never closes in time
    int status = -1;
    double objective = 0;
    const auto started = std::chrono::steady_clock::now();
    const double cpu_started = pxtest::cpu_seconds();
    const int rc = solve_by(lib.model, c.solve, status, objective);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpu = pxtest::cpu_seconds() - cpu_started;
    EXPECT_EQ(rc, PXERR_TIME_LIMIT) << c.what;
    // On a quiet machine each stops within a hundredth of a second of the
    // limit. On a busy one the wall clock runs on while the search waits
    // for the processor: then the processor time it took counts (a search
    // that ran on past its limit, or a solve after it that did, takes
    // seconds of both). Under the sanitizers freeing the search's tree
    // takes a second more.
#ifdef __SANITIZE_ADDRESS__
    constexpr double slack = 1.2;
#else
    constexpr double slack = 0.2;
#endif
    EXPECT_LT(std::min(seconds, cpu), 1.0 + slack) << c.what << ": " << seconds << " s, " << cpu << " s of the processor";
  }
}

// The user function: x * x of its one argument, counting its calls.
struct UserSquare {
  int calls = 0;
  static int calc(pxModel, int nargs, const double* args, void* data, double* result) {
    auto* u = static_cast<UserSquare*>(data);
    ++u->calls;
    if (nargs != 1) return 1;
    *result = args[0] * args[0];
    return 0;
  }
};

TEST(NonlinearUser, TheUserFunctionIsReachedDuringTheSolve) {
  const std::string text = "VAR x 0 10 1\nMIN = (user(x) - 2)^2 + x\n";
  for (const std::string how : {"local", "mip"}) {
    Library lib;
    const ProblemText p = pxtest::parse_problem_text(text);
    ASSERT_EQ(p.load(lib.model), 0);
    UserSquare u;
    ASSERT_EQ(PXsetUsercalc(lib.model, &UserSquare::calc, &u), 0);
    int status = -1;
    double objective = 0;
    EXPECT_EQ(solve_by(lib.model, how, status, objective), 0) << how;
    EXPECT_GT(u.calls, 0);
    EXPECT_EQ(status, PX_STATUS_LOCAL_OPT);
    double x = 0;
    ASSERT_EQ(PXgetPrimalSolution(lib.model, &x), 0);
    // d/dx: 4 x (x^2 - 2) + 1 = 0
    EXPECT_NEAR(4 * x * (x * x - 2) + 1, 0.0, 1e-5);
  }
  // Without a usercalc, or in the global solver, the function is not supported.
  Library lib;
  ASSERT_EQ(pxtest::parse_problem_text(text).load(lib.model), 0);
  int status = -1;
  EXPECT_EQ(PXoptimize(lib.model, PX_METHOD_FREE, &status), PXERR_UNSUPPORTED_FUNCTION);
  UserSquare u;
  ASSERT_EQ(PXsetUsercalc(lib.model, &UserSquare::calc, &u), 0);
  EXPECT_EQ(PXsolveGOP(lib.model, &status), PXERR_UNSUPPORTED_FUNCTION);
}

TEST(NonlinearGlobal, FunctionsWithoutAnIntervalFormAreNotSupported) {
  Library lib;
  ASSERT_EQ(pxtest::parse_problem_text("VAR x -1 1\nMIN = ep_nrm(0, 1, x) + x^2\n").load(lib.model), 0);
  int status = -1;
  EXPECT_EQ(PXsolveGOP(lib.model, &status), PXERR_UNSUPPORTED_FUNCTION);
  // The local solver has derivatives of every function.
  EXPECT_EQ(PXoptimize(lib.model, PX_METHOD_FREE, &status), 0);
  EXPECT_EQ(status, PX_STATUS_LOCAL_OPT);
}

TEST(NonlinearGlobal, EveryNewIncumbentReachesTheCallbackAndTheBoundClosesTheGap) {
  Library lib;
  load_file(lib, "camel.txt");
  struct Seen {
    int calls = 0;
    double last = 1e30;
    static int cb(pxModel, void* data, double objective, const double* primal) {
      auto* s = static_cast<Seen*>(data);
      EXPECT_NE(primal, nullptr);
      EXPECT_LE(objective, s->last + 1e-12) << "incumbents only improve";
      s->last = objective;
      ++s->calls;
      return 0;
    }
  } seen;
  ASSERT_EQ(PXsetGOPCallback(lib.model, &Seen::cb, &seen), 0);
  int status = -1;
  ASSERT_EQ(PXsolveGOP(lib.model, &status), 0);
  EXPECT_EQ(status, PX_STATUS_OPTIMAL);
  EXPECT_GE(seen.calls, 1);
  double objective = 0, bound = 0;
  PXgetInfo(lib.model, PX_DINFO_GOP_OBJ, &objective);
  PXgetInfo(lib.model, PX_DINFO_GOP_BOUND, &bound);
  EXPECT_NEAR(seen.last, objective, 1e-12);
  EXPECT_LE(bound, objective + 1e-9);
  EXPECT_GE(bound, objective - 2e-5 * std::fabs(objective));
}

TEST(NonlinearLocal, DualsAndSlacksFollowTheLinearConventions) {
  // min (x - 3)^2 s.t. x <= 1: the row is active with dual d obj / d rhs = -4
  // (+4 for the maximisation of its negation), as for a linear program.
  for (const auto& [sense, text] : {std::pair{1.0, "VAR x -inf inf 0\nMIN = (x - 3)^2\nROW x <= 1\n"},
                                    std::pair{-1.0, "VAR x -inf inf 0\nMAX = -(x - 3)^2\nROW x <= 1\n"}}) {
    Library lib;
    ASSERT_EQ(pxtest::parse_problem_text(text).load(lib.model), 0);
    int status = -1;
    ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_FREE, &status), 0);
    ASSERT_EQ(status, PX_STATUS_LOCAL_OPT);
    double dual = 0, slack = -1, x = 0;
    ASSERT_EQ(PXgetDualSolution(lib.model, &dual), 0);
    ASSERT_EQ(PXgetSlacks(lib.model, &slack), 0);
    ASSERT_EQ(PXgetPrimalSolution(lib.model, &x), 0);
    EXPECT_NEAR(x, 1.0, 1e-6);
    EXPECT_NEAR(dual, -sense * 4.0, 1e-5);
    EXPECT_NEAR(slack, 0.0, 1e-6);
  }
}

TEST(NonlinearLocal, DerivativeMethodsAndQuasiNewtonReachTheSameOptimum) {
  // Forward mode, forward and central differences, exact and quasi-Newton Hessians.
  const std::vector<std::pair<int, int>> methods = {{2, 0}, {1, 0}, {0, 1}, {0, 3}};
  for (auto [deriv, diff] : methods)
    for (int second : {1, 2}) {
      Library lib;
      load_file(lib, "hs071.txt");
      ASSERT_EQ(PXsetModelIntParameter(lib.model, 2520, deriv), 0);
      ASSERT_EQ(PXsetModelIntParameter(lib.model, 2505, diff), 0);
      ASSERT_EQ(PXsetModelIntParameter(lib.model, 2526, second), 0);
      int status = -1;
      ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_FREE, &status), 0);
      EXPECT_EQ(status, PX_STATUS_LOCAL_OPT) << deriv << " " << diff << " " << second;
      double objective = 0;
      PXgetInfo(lib.model, PX_DINFO_POBJ, &objective);
      EXPECT_NEAR(objective, 17.0140172891, 1e-5) << deriv << " " << diff << " " << second;
    }
}

TEST(NonlinearLocal, AStartWhereARowDoesNotEvaluateNamesTheRow) {
  Library lib;
  ASSERT_EQ(pxtest::parse_problem_text("VAR x -inf inf -1\nMIN = x^2\nROW ln(x) >= -5\n").load(lib.model), 0);
  int status = -1;
  EXPECT_EQ(PXoptimize(lib.model, PX_METHOD_FREE, &status), 0);
  EXPECT_EQ(status, PX_STATUS_NUM_ERR);
  int row = -2;
  EXPECT_EQ(PXgetErrorRowIndex(lib.model, &row), 0);
  EXPECT_EQ(row, 0);
}

}  // namespace

namespace {

// The problems travel as MPI files (instruction code as text) and pxsolve
// solves them by each entry.
TEST(NonlinearFiles, ProblemsWrittenAsMpiFilesSolveThroughPxsolve) {
  struct Case {
    const char* file;
    const char* solve;
    const char* status;
    double objective;
  };
  const Case cases[] = {{"hs071.txt", "optimize", "LOCAL_OPT", 17.0140172891},
                        {"camel.txt", "global", "OPTIMAL", -1.0316284535},
                        {"ex1221.txt", "mip", "LOCAL_OPT", 7.66718},
                        {"iqp1.txt", "qp", "OPTIMAL", -4.9},
                        {"theta_c5.txt", "optimize", "OPTIMAL", 2.2360679775}};
  for (const Case& c : cases) {
    Library lib;
    load_file(lib, c.file);
    const std::string mpi = pxtest::temp_file(std::string(c.file) + ".mpi");
    ASSERT_EQ(PXwriteMPIFile(lib.model, mpi.c_str()), 0) << c.file;
    const std::string out = pxtest::temp_file(std::string(c.file) + ".out");
    const std::string command = std::string(PXSOLVE_PATH) + " -s " + c.solve + " " + mpi + " > " + out;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out);
    std::string word, status;
    double objective = 0;
    in >> word >> status >> word >> objective;
    EXPECT_EQ(status, c.status) << c.file;
    EXPECT_NEAR(objective, c.objective, 2e-5 * std::max(1.0, std::fabs(c.objective))) << c.file;
  }
}

}  // namespace

namespace {

TEST(NonlinearIntegers, NewIncumbentsReachTheMipCallbackAndItsResultCanStop) {
  struct Seen {
    int calls = 0;
    int stop_at = 0;
    static int cb(pxModel, void* data, double, const double* primal) {
      auto* s = static_cast<Seen*>(data);
      EXPECT_NE(primal, nullptr);
      return ++s->calls == s->stop_at ? 1 : 0;
    }
  };
  for (const char* file : {"synthes1.txt", "micone.txt"}) {
    Library lib;
    load_file(lib, file);
    Seen seen;
    ASSERT_EQ(PXsetMIPCallback(lib.model, &Seen::cb, &seen), 0);
    int status = -1;
    ASSERT_EQ(PXsolveMIP(lib.model, &status), 0) << file;
    EXPECT_GE(seen.calls, 1) << file;
    Library again;
    load_file(again, file);
    Seen stopper;
    stopper.stop_at = 1;
    ASSERT_EQ(PXsetMIPCallback(again.model, &Seen::cb, &stopper), 0);
    EXPECT_EQ(PXsolveMIP(again.model, &status), PXERR_USER_INTERRUPT) << file;
    EXPECT_EQ(status, PX_STATUS_FEASIBLE) << file;
  }
}

}  // namespace

namespace {

TEST(NonlinearIntegers, DualsOfTheIntegerSolutionAreGivenOnlyWhenTheFixedSolveFoundThem) {
  // The mixed-integer cone gets its duals from the continuous solve at x = 1
  // (y^2 <= 1.5 active: dual 1 / (2 root 1.5)); a semidefinite program with
  // an integer has none, and the call says so instead of handing out zeros.
  struct Case {
    const char* what;
    std::string text;
    int rc;
  };
  const Case cases[] = {
      {"mixed-integer cone", "INT x 0 5\nVAR y -inf inf\nMIN = -x - y\nROW x^2 + y^2 <= 2.5\n", 0},
      {"integer semidefinite", "INT a 0 5\nVAR b -inf inf\nVAR c 0 inf\nMIN = a + c\nROW b = 1\nPOSD 2 a b c\n",
       PXERR_NO_SOLUTION},
  };
  for (const Case& c : cases) {
    Library lib;
    ASSERT_EQ(pxtest::parse_problem_text(c.text).load(lib.model), 0) << c.what;
    int status = -1;
    ASSERT_EQ(PXsolveMIP(lib.model, &status), 0) << c.what;
    EXPECT_EQ(status, PX_STATUS_OPTIMAL) << c.what;
    double objective = 0, x[3] = {-7, -7, -7};
    ASSERT_EQ(PXgetMIPSolution(lib.model, &objective, x), 0) << c.what;
    double primal[3] = {-7, -7, -7}, dual[2] = {-7, -7}, reduced[3] = {-7, -7, -7};
    EXPECT_EQ(PXgetDualMIPsolution(lib.model, primal, dual, reduced, nullptr, nullptr), c.rc) << c.what;
    if (c.rc == 0) {
      EXPECT_NEAR(std::fabs(dual[0]), 1.0 / (2.0 * std::sqrt(1.5)), 1e-5) << c.what;
      EXPECT_EQ(primal[0], x[0]) << c.what;
    } else {
      EXPECT_NEAR(objective, 2.0, 1e-5) << c.what;
      EXPECT_EQ(dual[0], -7.0) << c.what;  // nothing written
      EXPECT_EQ(primal[0], -7.0) << c.what;
    }
  }
}

}  // namespace

namespace {

TEST(NonlinearCones, SemidefiniteRowsCountAsConeRowsAndSolveAsConvexPrograms) {
  // The counts a caller classes a model by: a semidefinite row is a cone row
  // (its variables the cone nonzeros), no nonlinear constraint, and it
  // leaves quadratic rows quadratic; the solved kind of a semidefinite
  // program is the convex one of the quadratic family.
  struct Case {
    const char* what;
    std::string text;
    std::string solve;
    int cones, cone_nonz, qc_nonz, kind;
    double objective;
  };
  const Case cases[] = {
      {"semidefinite", "@theta_c5.txt", "local", 1, 15, 0, PX_KIND_CONVEX_QP, std::sqrt(5.0)},
      {"semidefinite with a quadratic row",
       "VAR a 0 inf\nVAR b -inf inf\nVAR c 0 inf\nMIN = a + c\nROW b = 1\nROW a^2 <= 0.81\nPOSD 2 a b c\n", "qp", 1, 3,
       1, PX_KIND_CONVEX_QP, 0.9 + 1 / 0.9},
      {"semidefinite with an integer", "INT a 0 5\nVAR b -inf inf\nVAR c 0 inf\nMIN = a + c\nROW b = 1\nPOSD 2 a b c\n",
       "mip", 1, 3, 0, PX_KIND_CONVEX_IQP, 2},
      {"second-order cone", "@socp_distance.txt", "qp", 0, 0, 3, PX_KIND_CONE, 3 / std::sqrt(2.0)},
      // Every variable fixed by its bounds: the cone solver gets nothing to
      // vary (an interior point finds no room between equal bounds), the
      // row is checked as a constant.
      {"cone with every variable fixed", "INT x 1 1\nVAR y 2 2\nMIN = x + y\nROW x^2 + y^2 <= 9\n", "mip", 0, 0, 2,
       PX_KIND_MICONE, 3},
  };
  for (const Case& c : cases) {
    Library lib;
    if (c.text[0] == '@') load_file(lib, c.text.substr(1));
    else ASSERT_EQ(pxtest::parse_problem_text(c.text).load(lib.model), 0) << c.what;
    int cones = -1, cone_nonz = -1, qc = -1, nlp = -1, nlp_obj = -1, nlp_cons = -1, nlp_vars = -1, obj_vars = -1;
    ASSERT_EQ(PXgetDimensions(lib.model, nullptr, nullptr, &cones, nullptr, &qc, &cone_nonz, &nlp, &nlp_obj, nullptr,
                              nullptr, nullptr),
              0);
    EXPECT_EQ(cones, c.cones) << c.what;
    EXPECT_EQ(cone_nonz, c.cone_nonz) << c.what;
    EXPECT_EQ(qc, c.qc_nonz) << c.what;
    EXPECT_EQ(nlp + nlp_obj, 0) << c.what;
    ASSERT_EQ(PXgetInfo(lib.model, PX_IINFO_NUM_NLP_CONS, &nlp_cons), 0);
    EXPECT_EQ(nlp_cons, 0) << c.what;
    ASSERT_EQ(
        PXgetNLPData(lib.model, nullptr, nullptr, nullptr, &nlp_vars, nullptr, &obj_vars, nullptr, &nlp_cons, nullptr),
        0);
    EXPECT_EQ(nlp_vars + obj_vars + nlp_cons, 0) << c.what;
    EXPECT_EQ(PXgetConeDatai(lib.model, 0, nullptr, nullptr, nullptr), c.cones > 0 ? PXERR_NOT_SUPPORTED : PXERR_INVALID_INDEX)
        << c.what;
    int status = -1, kind = -1;
    double objective = 0;
    ASSERT_EQ(solve_by(lib.model, c.solve, status, objective), 0) << c.what;
    EXPECT_EQ(status, PX_STATUS_OPTIMAL) << c.what;
    EXPECT_NEAR(objective, c.objective, 1e-5) << c.what;
    ASSERT_EQ(PXgetInfo(lib.model, PX_IINFO_SOLVED_KIND, &kind), 0);
    EXPECT_EQ(kind, c.kind) << c.what;
  }
}

// The solvers are modules beside the library, opened on first use: a
// library without them still reads a model, and a linear, an integer or a
// nonlinear solve then fails with a numbered error (the module's path in
// the log) instead of a result.
TEST(SolverModules, ALibraryWithoutItsModulesReadsModelsAndRefusesToSolve) {
#ifdef PELKA_MODULES_AT_START
  GTEST_SKIP() << "the sanitizer builds load the modules with the library";
#endif
  const tvtest::TempDir lone;
  const std::filesystem::path bin = std::filesystem::path(PXSOLVE_PATH).parent_path();
  for (const char* file : {"pxsolve", "libpelka64_9_0.so"})
    std::filesystem::copy_file(bin / file, std::filesystem::path(lone.path()) / file);
  const std::string lp = lone.write(
      "lp.mps",
      "NAME          TINY\nROWS\n N  COST\n L  LIM\nCOLUMNS\n"
      "    X         COST              -1.0   LIM                1.0\n"
      "RHS\n    RHS       LIM                2.5\nBOUNDS\n UP BND       X                 10.0\n"
      "ENDATA\n");
  const std::string mip = lone.write(
      "mip.mps",
      "NAME          TINYMIP\nROWS\n N  COST\n L  LIM\nCOLUMNS\n"
      "    MARKER                 'MARKER'                 'INTORG'\n"
      "    X         COST              -1.0   LIM                1.0\n"
      "    MARKER                 'MARKER'                 'INTEND'\n"
      "RHS\n    RHS       LIM                2.5\nBOUNDS\n UP BND       X                 10.0\n"
      "ENDATA\n");
  const std::string nlp = lone.path() + "/hs001.mpi";
  {
    Library lib;
    load_file(lib, "hs001.txt");
    ASSERT_EQ(PXwriteMPIFile(lib.model, nlp.c_str()), 0);
  }
  auto run = [&](const std::string& program, const std::string& file, int& exit, const char* solve = "optimize") {
    const std::string out = lone.path() + "/out.txt";
    const int rc = std::system((program + " -v -s " + solve + " '" + file + "' > '" + out + "' 2>&1").c_str());
    exit = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return lone.read("out.txt");
  };
  int exit = -1;
  const std::string alone = lone.path() + "/pxsolve";
  const std::string refused_lp = run(alone, lp, exit);
  EXPECT_NE(refused_lp.find("ERROR 2069 PXoptimize"), std::string::npos) << refused_lp;
  EXPECT_NE(refused_lp.find(lone.path() + "/libpelka64_9_0_clp.so"), std::string::npos) << refused_lp;
  EXPECT_EQ(exit, 1);
  const std::string refused = run(alone, nlp, exit);
  EXPECT_NE(refused.find("ERROR 2069 PXoptimize"), std::string::npos) << refused;
  EXPECT_NE(refused.find(lone.path() + "/libpelka64_9_0_ipopt.so"), std::string::npos) << refused;
  EXPECT_EQ(exit, 1);
  const std::string refused_mip = run(alone, mip, exit, "mip");
  EXPECT_NE(refused_mip.find("ERROR 2069 PXsolveMIP"), std::string::npos) << refused_mip;
  EXPECT_NE(refused_mip.find(lone.path() + "/libpelka64_9_0_cbc.so"), std::string::npos) << refused_mip;
  EXPECT_EQ(exit, 1);
  // The same files beside the modules.
  const std::string solved_lp = run(PXSOLVE_PATH, lp, exit);
  EXPECT_NE(solved_lp.find("OBJECTIVE -2.5"), std::string::npos) << solved_lp;
  EXPECT_EQ(exit, 0);
  const std::string solved = run(PXSOLVE_PATH, nlp, exit);
  EXPECT_NE(solved.find("STATUS LOCAL_OPT"), std::string::npos) << solved;
  EXPECT_EQ(exit, 0);
  const std::string solved_mip = run(PXSOLVE_PATH, mip, exit, "mip");
  EXPECT_NE(solved_mip.find("OBJECTIVE -2\n"), std::string::npos) << solved_mip;
  EXPECT_EQ(exit, 0);
}

}  // namespace
