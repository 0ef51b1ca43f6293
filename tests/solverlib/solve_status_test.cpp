// How LP solves end: optimal with the sign conventions of duals, reduced
// costs and slacks; infeasible; unbounded; stopped by the callback, by the
// time limit and by the iteration limit.
#include <limits>

#include "library_fixture.h"

namespace {

using pxtest::CodeModel;
using pxtest::Library;

// min or max c0 x + c1 y  s.t.  x + y >= 1,  x + y <= 5.
CodeModel small_lp(int sense, double c0, double c1) {
  CodeModel m;
  m.variables(2);
  m.objective(sense, [&](auto& b) { b.linear({{0, c0}, {1, c1}}, 0.0); });
  // A row's constant stands on the left with its terms, so -1.0 here makes x + y - 1 >= 0, that is
  // x + y >= 1. Rows elsewhere in these tests negate their right-hand side for the same reason.
  m.row('G', [](auto& b) { b.linear({{0, 1.0}, {1, 1.0}}, -1.0); });
  m.row('L', [](auto& b) { b.linear({{0, 1.0}, {1, 1.0}}, -5.0); });
  return m;
}

// A transportation program that takes a few hundred simplex iterations.
CodeModel transportation(int n) {
  CodeModel m;
  // Variable i * n + j is what source i ships to sink j, so one index covers both loops below.
  m.variables(n * n);
  m.objective(PX_MIN, [&](auto& b) {
    std::vector<std::pair<int, double>> t;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) t.emplace_back(i * n + j, (i * 7 + j * 13) % 17 + 1);
    b.linear(t, 0.0);
  });
  for (int i = 0; i < n; ++i)
    m.row('L', [&](auto& b) {
      std::vector<std::pair<int, double>> t;
      for (int j = 0; j < n; ++j) t.emplace_back(i * n + j, 1.0);
      // Sources hold 20 to 24 and sinks ask for 18 to 20. For n = 30 that is 660 on offer against
      // 570 asked, so the program is feasible and an early end comes from the stop under test.
      b.linear(t, -(20.0 + i % 5));
    });
  for (int j = 0; j < n; ++j)
    m.row('G', [&](auto& b) {
      std::vector<std::pair<int, double>> t;
      for (int i = 0; i < n; ++i) t.emplace_back(i * n + j, 1.0);
      b.linear(t, -(18.0 + j % 3));
    });
  return m;
}

// Solves one point under both senses. The reduced cost of x is its cost less the duals of its
// rows: 3 - 1 = 2 when minimizing, -3 - (-1) = -2 when maximizing. Primal values and slacks must
// not change with the sense.
TEST(SolveStatus, DualsReducedCostsAndSlacksFollowTheObjectiveSense) {
  struct Case {
    int sense;
    double c0, c1, objective, dual_ge, reduced_x;
  };
  // min 3x + y: y = 1; raising the ">=" bound costs 1; x would cost 2 more.
  // max -3x - y: the same point; the derivatives of the objective flip.
  for (const Case& c : {Case{PX_MIN, 3, 1, 1, 1, 2}, Case{PX_MAX, -3, -1, -1, -1, -2}}) {
    Library lib;
    ASSERT_EQ(small_lp(c.sense, c.c0, c.c1).load(lib.model), 0);
    int status = -1;
    ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_PRIMAL, &status), 0);
    EXPECT_EQ(status, PX_STATUS_BASIC_OPT);
    double obj = 0, x[2], dual[2], reduced[2], slack[2];
    PXgetInfo(lib.model, PX_DINFO_POBJ, &obj);
    ASSERT_EQ(PXgetPrimalSolution(lib.model, x), 0);
    ASSERT_EQ(PXgetDualSolution(lib.model, dual), 0);
    ASSERT_EQ(PXgetReducedCosts(lib.model, reduced), 0);
    ASSERT_EQ(PXgetSlacks(lib.model, slack), 0);
    EXPECT_DOUBLE_EQ(obj, c.objective);
    EXPECT_NEAR(x[0], 0.0, 1e-9);
    EXPECT_NEAR(x[1], 1.0, 1e-9);
    EXPECT_NEAR(dual[0], c.dual_ge, 1e-9);
    EXPECT_NEAR(dual[1], 0.0, 1e-9);
    EXPECT_NEAR(reduced[0], c.reduced_x, 1e-9);
    EXPECT_NEAR(slack[0], 0.0, 1e-9);
    // The "<=" row is not binding: 5 - (0 + 1) leaves 4, which is also why its dual above is zero.
    EXPECT_NEAR(slack[1], 4.0, 1e-9);
  }
}

// The first model asks for x >= 2 and x <= 1 at once. The second maximizes x + y under x - y <= 1,
// which y can satisfy while growing without end. Neither outcome is an error: the call returns 0
// and the status tells what happened.
TEST(SolveStatus, InfeasibleAndUnboundedProgramsForEveryMethod) {
  CodeModel infeasible;
  infeasible.variables(1);
  infeasible.objective(PX_MIN, [](auto& b) { b.linear({{0, 1.0}}, 0.0); });
  infeasible.row('G', [](auto& b) { b.linear({{0, 1.0}}, -2.0); });
  infeasible.row('L', [](auto& b) { b.linear({{0, 1.0}}, -1.0); });
  CodeModel unbounded;
  unbounded.variables(2);
  unbounded.objective(PX_MAX, [](auto& b) { b.linear({{0, 1.0}, {1, 1.0}}, 0.0); });
  unbounded.row('L', [](auto& b) { b.linear({{0, 1.0}, {1, -1.0}}, -1.0); });
  // Stepping through the methods relies on their constants being consecutive integers from
  // PX_METHOD_FREE to PX_METHOD_BARRIER.
  for (int method = PX_METHOD_FREE; method <= PX_METHOD_BARRIER; ++method) {
    for (const auto& [model, expected] :
         {std::pair{&infeasible, PX_STATUS_INFEASIBLE}, std::pair{&unbounded, PX_STATUS_UNBOUNDED}}) {
      Library lib;
      ASSERT_EQ(model->load(lib.model), 0);
      int status = -1;
      EXPECT_EQ(PXoptimize(lib.model, method, &status), 0);
      EXPECT_EQ(status, expected) << "method " << method;
      // The status is also read back from the model, which must agree with the one the solve
      // handed out.
      int info_status = -1;
      PXgetInfo(lib.model, PX_IINFO_MODEL_STATUS, &info_status);
      EXPECT_EQ(info_status, expected);
    }
  }
}

// With a = r = 1 the cheapest point is x = 1, y = 0, so both the objective and the row's dual
// equal c, however large c is. With r = 1e300 the left side reaches at most 10, hence infeasible.
// Numbers that are not finite must end in a numerical error.
TEST(SolveStatus, NumbersTheLpSolverCannotTakeAreSettledByTheLibrary) {
  // min c x + y  s.t.  a x - y >= r,  0 <= x, y <= 10.
  struct Case {
    const char* what;
    double c, a, r;
    // The row blamed for a numerical error: 0 is the only constraint, -1 stands for the objective.
    // It is compared only in the cases that expect such an error.
    int status, error_row;
    double objective;
  };
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  for (const Case& k : {Case{"huge objective coefficient", 1e26, 1, 1, PX_STATUS_BASIC_OPT, -1, 1e26},
                        Case{"objective coefficient beyond doubles", 1e300, 1, 1, PX_STATUS_BASIC_OPT, -1, 1e300},
                        Case{"right-hand side no value meets", 1, 1, 1e300, PX_STATUS_INFEASIBLE, -1, 0},
                        Case{"objective coefficient not a number", nan, 1, 1, PX_STATUS_NUM_ERR, -1, 0},
                        Case{"infinite coefficient", 1, inf, 1, PX_STATUS_NUM_ERR, 0, 0},
                        Case{"infinite right-hand side", 1, 1, inf, PX_STATUS_NUM_ERR, 0, 0}}) {
    CodeModel cm;
    cm.variables(2, 0.0, 10.0);
    cm.objective(PX_MIN, [&](auto& b) { b.linear({{0, k.c}, {1, 1.0}}, 0.0); });
    cm.row('G', [&](auto& b) { b.linear({{0, k.a}, {1, -1.0}}, -k.r); });
    for (int method = PX_METHOD_FREE; method <= PX_METHOD_BARRIER; ++method) {
      Library lib;
      // Loading has to accept even NaN and infinity; the bad number is reported by the solve,
      // through its status and not its return code.
      ASSERT_EQ(cm.load(lib.model), 0) << k.what;
      ASSERT_EQ(PXsetModelIntParameter(lib.model, 1041, 0), 0);  // no presolve
      int status = -1;
      EXPECT_EQ(PXoptimize(lib.model, method, &status), 0) << k.what;
      EXPECT_EQ(status, k.status) << k.what << ", method " << method;
      if (k.status == PX_STATUS_NUM_ERR) {
        // Starts at a value no case expects, so a query that leaves it untouched fails the check
        // even where -1 is the answer.
        int row = -2;
        PXgetErrorRowIndex(lib.model, &row);
        EXPECT_EQ(row, k.error_row) << k.what;
      }
      if (k.status == PX_STATUS_BASIC_OPT) {
        double objective = 0;
        PXgetInfo(lib.model, PX_DINFO_POBJ, &objective);
        // This comparison allows a few units in the last place, not a fixed distance, so it stays
        // strict at 1e300 as well as at 1e26.
        EXPECT_DOUBLE_EQ(objective, k.objective) << k.what << ", method " << method;
        double dual = 0;  // x = r, so the row's dual is c, unscaled
        ASSERT_EQ(PXgetDualSolution(lib.model, &dual), 0);
        EXPECT_DOUBLE_EQ(dual, k.c) << k.what << ", method " << method;
      }
    }
  }
}

// Keeps the locations in the order of the calls, so a test can check the first and the last one.
// Returning 0 lets the solve go on.
int count_calls(pxModel, int location, void* data) {
  auto* calls = static_cast<std::vector<int>*>(data);
  calls->push_back(location);
  return 0;
}

// Asks for a stop by returning 1, but only once an iteration has been counted; calls that still
// see 0 iterations let the solve continue. The counter behind data grows with solving calls only.
int stop_while_solving(pxModel model, int location, void* data) {
  if (location != PX_CALLBACKLOC_SOLVING) return 0;
  int iterations = -1;
  EXPECT_EQ(PXgetCallbackInfo(model, location, PX_IINFO_CUR_ITER, &iterations), 0);
  ++*static_cast<int*>(data);
  return iterations > 0 ? 1 : 0;
}

// Each way of stopping must end every method with its own return code, without claiming an
// optimum. The program needs far more than five iterations, so the limit bites before the solve is
// done.
TEST(SolveStatus, CallbackInterruptAndLimitsStopTheSolve) {
  const CodeModel lp = transportation(30);
  struct Case {
    const char* what;
    // A param of 0 marks the case that stops through the callback; otherwise param and value are
    // an integer parameter to set.
    int param, value, expected_rc;
  };
  for (const Case& c : {Case{"interrupt", 0, 0, PXERR_USER_INTERRUPT}, Case{"time limit", 1252, 0, PXERR_TIME_LIMIT},
                        Case{"iteration limit", 1030, 5, PXERR_ITERATION_LIMIT}}) {
    for (int method : {PX_METHOD_FREE, PX_METHOD_PRIMAL, PX_METHOD_DUAL, PX_METHOD_BARRIER}) {
      Library lib;
      ASSERT_EQ(lp.load(lib.model), 0);
      ASSERT_EQ(PXsetModelIntParameter(lib.model, 1041, 0), 0);  // no presolve
      int calls = 0;
      if (c.param == 0) ASSERT_EQ(PXsetCallback(lib.model, stop_while_solving, &calls), 0);
      else ASSERT_EQ(PXsetModelIntParameter(lib.model, c.param, c.value), 0);
      int status = -1;
      EXPECT_EQ(PXoptimize(lib.model, method, &status), c.expected_rc) << c.what;
      EXPECT_NE(status, PX_STATUS_BASIC_OPT) << c.what;
      if (c.param == 0) {
        // The stop comes at the first iteration the callback sees, for the
        // barrier too (not after it has run to its end).
        EXPECT_GE(calls, 1);
        int simplex = 0, barrier = 0;
        PXgetInfo(lib.model, PX_IINFO_SIM_ITER, &simplex);
        PXgetInfo(lib.model, PX_IINFO_BAR_ITER, &barrier);
        // The two counters are added so that one bound serves the simplex methods and the barrier
        // alike.
        EXPECT_LE(simplex + barrier, 2) << "method " << method;
      }
      // One value for each of the 30 * 30 variables of the program.
      std::vector<double> x(900);
      EXPECT_EQ(PXgetPrimalSolution(lib.model, x.data()), 0) << "the solution so far stays readable";
    }
  }
  // Without a stop the same program solves, and the callback sees the solve
  // and its end.
  Library lib;
  ASSERT_EQ(lp.load(lib.model), 0);
  std::vector<int> locations;
  // Set after the load on purpose: loading makes calls of its own, and with those in the list the
  // first location would not be the solving one.
  ASSERT_EQ(PXsetCallback(lib.model, count_calls, &locations), 0);
  int status = -1;
  EXPECT_EQ(PXoptimize(lib.model, PX_METHOD_DUAL, &status), 0);
  EXPECT_EQ(status, PX_STATUS_BASIC_OPT);
  ASSERT_FALSE(locations.empty());
  EXPECT_EQ(locations.front(), PX_CALLBACKLOC_SOLVING);
  EXPECT_EQ(locations.back(), PX_CALLBACKLOC_DONE);
}

}  // namespace

namespace {

// Appends each piece of text, so the string ends up holding the whole log however it was split
// into calls.
int log_to_string(pxModel, const char* text, void* data) {
  *static_cast<std::string*>(data) += text;
  return 0;
}

int loading_figures(pxModel model, int location, void* data) {
  // The callback stays set while the model is solved later, so calls from other places have to be
  // ignored.
  if (location != PX_CALLBACKLOC_LOADING) return 0;
  int rows = -1, vars = -1, nonz = -1;
  EXPECT_EQ(PXgetCallbackInfo(model, location, PX_IINFO_LOAD_ROWS, &rows), 0);
  EXPECT_EQ(PXgetCallbackInfo(model, location, PX_IINFO_LOAD_NONZ, &nonz), 0);
  EXPECT_EQ(PXgetCallbackInfo(model, location, PX_IINFO_LOAD_VARS, &vars), 0);
  // The progress figure is a percentage (the engine's bar has range 100);
  // the model loaded below has 8 rows.
  double percent = -1;
  EXPECT_EQ(PXgetCallbackInfo(model, location, PX_DINFO_LOAD_PROGRESS, &percent), 0);
  // The 8 ties this callback to transportation(4), with 4 sources and 4 sinks; after 2 rows the
  // figure must be 25. Another size of program needs another divisor.
  EXPECT_DOUBLE_EQ(percent, 100.0 * rows / 8);
  static_cast<std::vector<std::pair<int, int>>*>(data)->emplace_back(rows, nonz);
  return 0;
}

TEST(SolveStatus, LoadingReportsProgressAndTheLogSeesTheSolve) {
  const CodeModel lp = transportation(4);
  Library lib;
  std::vector<std::pair<int, int>> rows_seen;  // rows and nonzeros so far
  std::string log;
  ASSERT_EQ(PXsetCallback(lib.model, loading_figures, &rows_seen), 0);
  ASSERT_EQ(PXsetModelLogfunc(lib.model, log_to_string, &log), 0);
  for (int load = 0; load < 2; ++load) {  // a second load counts afresh
    ASSERT_EQ(lp.load(lib.model), 0);
    ASSERT_FALSE(rows_seen.empty());
    // All 16 variables stand in one source row and one sink row, which gives 32 nonzeros. The list
    // is not emptied between loads, so the last entry is compared; totals carried over would end
    // at 16 and 64.
    EXPECT_EQ(rows_seen.back(), std::make_pair(8, 32));
  }
  int status = 0;
  ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_DUAL, &status), 0);
  EXPECT_NE(log.find("8 rows, 16 columns"), std::string::npos) << log;
  EXPECT_NE(log.find("objective"), std::string::npos) << log;
}

int record_caller(pxModel model, int, void* data) {
  static_cast<std::vector<pxModel>*>(data)->push_back(model);
  return 0;
}

// Runs one copy per thread, each with another method, and expects equal objectives. Every thread
// works on its own handle, and the original model is left alone meanwhile.
TEST(SolveStatus, CopiesSolveAtTheSameTimeOnSeveralThreads) {
  const CodeModel lp = transportation(25);
  Library lib;
  ASSERT_EQ(lp.load(lib.model), 0);
  int status = 0;
  std::vector<pxModel> copies;
  for (int k = 0; k < 4; ++k) copies.push_back(PXcopyModel(lib.model, &status));
  // Both result vectors get their full size before the threads start, so each thread writes its
  // own element and nothing is reallocated under it.
  std::vector<double> objective(copies.size(), 0.0);
  std::vector<int> rc(copies.size(), -1);
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < copies.size(); ++k)
    threads.emplace_back([&, k] {
      int s = 0;
      // The index of the copy doubles as the method number. It is captured by value because the
      // loop changes k while the threads run.
      rc[k] = PXoptimize(copies[k], static_cast<int>(k), &s);
      PXgetInfo(copies[k], PX_DINFO_POBJ, &objective[k]);
    });
  // The results may be read, and the copies deleted, only after every thread has ended.
  for (auto& t : threads) t.join();
  for (std::size_t k = 0; k < copies.size(); ++k) {
    EXPECT_EQ(rc[k], 0) << "method " << k;
    EXPECT_TRUE(pxtest::close_relative(objective[k], objective[0])) << "method " << k;
  }
  for (pxModel& c : copies) EXPECT_EQ(PXdeleteModel(&c), 0);

  // A copy keeps the callbacks of its model: the copy's solve reaches them
  // with the copy's handle.
  std::vector<pxModel> callers;
  ASSERT_EQ(PXsetCallback(lib.model, record_caller, &callers), 0);
  // The copies above were made before this callback was set, so a new one is needed to see whether
  // it is carried over.
  pxModel copy = PXcopyModel(lib.model, &status);
  ASSERT_EQ(PXoptimize(copy, PX_METHOD_DUAL, &status), 0);
  ASSERT_FALSE(callers.empty());
  EXPECT_EQ(callers.back(), copy);
  EXPECT_EQ(PXdeleteModel(&copy), 0);
}

}  // namespace
