// Range analysis against glpsol: the Netlib LPs are solved here, glpsol is
// started from the same final basis (--ini) and its sensitivity report
// (--ranges) is compared with the library's cost and right-hand-side
// ranges wherever both define them. Quadratic and nonlinear models too.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../backends/lp_backend.h"
#include "pelka.h"
#include "store/store.h"
#include "../support/glpk_ranges.h"

namespace {

using tvtest::GlpkRange;
using tvtest::read_report;

// The process id in the directory name keeps test processes that run at the same time from
// overwriting each other's files. The directory is made on demand, and an existing one is no
// error.
std::string temp_path(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("pxranges_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Gives a test its own environment and model, released at the end of the scope even when an ASSERT
// leaves the test early.
struct Lib {
  Lib() {
    int status = 0;
    env = PXcreateEnvProdCode(&status, nullptr, "ranges", nullptr);
    model = PXcreateModel(env, &status);
  }
  ~Lib() { PXdeleteEnv(&env); }
  pxEnv env = nullptr;
  pxModel model = nullptr;
};

// Translates the library's basis status into the letter of GLPK's basis file: b basic, l and u at
// a bound, s fixed, f free. GLPK keeps s for nonbasic entries whose bounds coincide, so the caller
// passes fixed for an equality row or a column with equal bounds; a basic entry stays b
// regardless.
char glpk_status(std::uint8_t s, bool fixed) {
  using namespace pelka::backend;
  switch (s) {
    case at_basic: return 'b';
    case at_upper: return fixed ? 's' : 'u';
    case at_lower: return fixed ? 's' : 'l';
    case at_fixed: return 's';
    default: return 'f';
  }
}

// An infinite end on glpsol's side has to match the library's 1e30, whatever its sign. Otherwise
// the tolerance grows with scale and has a floor for small values: 4e-5 up to a scale of 1, about
// 2.02e-3 at a scale of 100.
bool close(double ours, double theirs, double scale) {
  if (std::isinf(theirs)) return ours >= 1e30;
  return std::fabs(ours - theirs) <= 2e-5 * std::max(1.0, std::fabs(scale)) + 2e-5;
}

// The shell's exit status is 0 only if it finds the command; the output is thrown away.
bool have_glpsol() { return std::system("command -v glpsol > /dev/null 2>&1") == 0; }

// For each instance: solve, fetch the ranges, write model and basis to files, run glpsol on them
// and compare column by column and row by row. An optimal vertex can have several bases with
// different ranges, which is why both programs must start from the same one.
TEST(Ranges, NetlibRangesAgreeWithGlpsolOnTheSameBasis) {
  const std::string dir = std::string(TARVO_TEST_DATA) + "/netlib";
  if (!std::filesystem::exists(dir + "/VALUES.tsv")) GTEST_SKIP() << "no instances in " << dir;
  if (!have_glpsol()) GTEST_SKIP() << "glpsol (glpk-utils) is not installed";
  int compared = 0;
  for (const char* name : {"afiro", "sc50a", "sc50b", "adlittle", "blend", "sc105", "kb2", "share2b"}) {
    Lib lib;
    ASSERT_EQ(PXreadMPSFile(lib.model, (dir + "/" + name + ".mps.gz").c_str(), PX_MPS_FORMAT_FIXED), 0);
    int status = 0;
    ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_DUAL, &status), 0);
    // A basic optimum is required, since the basis is both what is ranged and what is handed to
    // glpsol.
    ASSERT_EQ(status, PX_STATUS_BASIC_OPT) << name;
    int n = 0, m = 0;
    PXgetInfo(lib.model, PX_IINFO_NUM_VARS, &n);
    PXgetInfo(lib.model, PX_IINFO_NUM_CONS, &m);
    std::vector<double> obj_dec(n), obj_inc(n), rhs_dec(m), rhs_inc(m), obj(n), rhs(m), lower(n), upper(n);
    ASSERT_EQ(PXgetObjectiveRanges(lib.model, obj_dec.data(), obj_inc.data()), 0);
    ASSERT_EQ(PXgetConstraintRanges(lib.model, rhs_dec.data(), rhs_inc.data()), 0);
    int kind = -1;
    std::vector<double> nlp_dec(m), nlp_obj_inc(n);
    // For a linear model (kind 1) the general call must give the very numbers of the two special
    // ones, hence exact equality below. Null is passed for the results not wanted here.
    ASSERT_EQ(PXgetNLPRanges(lib.model, &kind, nlp_dec.data(), nullptr, nullptr, nlp_obj_inc.data(), nullptr, nullptr), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(nlp_dec, rhs_dec);
    EXPECT_EQ(nlp_obj_inc, obj_inc);
    std::vector<char> row_type(m);
    ASSERT_EQ(PXgetLPData(lib.model, nullptr, nullptr, obj.data(), rhs.data(), row_type.data(), nullptr, nullptr,
                          nullptr, nullptr, lower.data(), upper.data()),
              0);

    // glpsol from the library's basis.
    const pelka::Model* model = pelka::find_model(lib.model);
    // The basis is read from the library's internal model object, reached through the public
    // handle.
    ASSERT_NE(model, nullptr);
    const auto& s = model->solution;
    ASSERT_EQ(s.col_status.size(), static_cast<std::size_t>(n));
    const std::string mps = temp_path(std::string(name) + ".mps"), basis = temp_path(std::string(name) + ".bas"),
                      report = temp_path(std::string(name) + ".rng"), out = temp_path(std::string(name) + ".out");
    // The basis file names rows and columns by number, so the written model must keep the
    // library's order for the statuses to land on the right ones.
    ASSERT_EQ(PXwriteMPSFile(lib.model, mps.c_str(), PX_MPS_FORMAT_FREE), 0);
    {
      // The block closes the stream, so that the file is complete before glpsol reads it. Rows and
      // columns are numbered from 1, and the zeros fill the places of primal and dual values; the
      // information handed over is the statuses.
      std::ofstream b(basis);
      b << "s bas " << m << " " << n << " f f 0\n";
      for (int i = 0; i < m; ++i)
        b << "i " << i + 1 << " " << glpk_status(s.row_status[static_cast<std::size_t>(i)], row_type[i] == 'E') << " 0 0\n";
      for (int j = 0; j < n; ++j)
        b << "j " << j + 1 << " " << glpk_status(s.col_status[static_cast<std::size_t>(j)], lower[j] == upper[j]) << " 0 0\n";
      b << "e o f\n";
    }
    const std::string command = "glpsol --freemps " + mps + " --ini " + basis + " --ranges " + report + " > " + out + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::map<std::string, GlpkRange> rows, cols;
    read_report(report, rows, cols);
    // With the counts equal, each name can be expected in the maps; at() below would throw on one
    // that is absent.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(m)) << name;
    ASSERT_EQ(cols.size(), static_cast<std::size_t>(n)) << name;

    char text[256];
    for (int j = 0; j < n; ++j) {
      PXgetVariableNamej(lib.model, j, text);
      const GlpkRange& g = cols.at(text);
      // Shows that glpsol ended on the basis it was given; if it had pivoted away, the ranges
      // would describe something else.
      EXPECT_EQ(g.status == "BS", s.col_status[static_cast<std::size_t>(j)] == pelka::backend::at_basic) << name << " " << text;
      // Objective coefficient ranges: glpsol gives the two ends.
      EXPECT_TRUE(close(obj[j] - obj_dec[j], g.obj_low == -INFINITY ? -INFINITY : g.obj_low, obj[j]) ||
                  (std::isinf(g.obj_low) && obj_dec[j] >= 1e30))
          << name << " column " << text << ": decrease " << obj_dec[j] << ", glpsol's low end " << g.obj_low;
      // The library reports distances from the present cost, glpsol the end points, so cost plus
      // increase is compared: a cost of 2 with an increase of 1 means a high end of 3. An infinite
      // end is tested on the distance itself.
      EXPECT_TRUE(std::isinf(g.obj_high) ? obj_inc[j] >= 1e30 : close(obj[j] + obj_inc[j], g.obj_high, obj[j]))
          << name << " column " << text << ": increase " << obj_inc[j] << ", glpsol's high end " << g.obj_high;
      ++compared;
    }
    for (int i = 0; i < m; ++i) {
      PXgetConstraintNamei(lib.model, i, text);
      const GlpkRange& g = rows.at(text);
      // glpsol's activity range of a row at a bound is its right-hand
      // side's range; for a basic row it reports something else.
      if (g.status == "BS") continue;
      // For a row at its bound the activity equals the right-hand side, so the library's distances
      // are measured from it.
      const double at = g.activity;
      EXPECT_TRUE(std::isinf(g.act_low) ? rhs_dec[i] >= 1e30 : close(at - rhs_dec[i], g.act_low, at))
          << name << " row " << text << ": decrease " << rhs_dec[i] << ", glpsol's low end " << g.act_low;
      EXPECT_TRUE(std::isinf(g.act_high) ? rhs_inc[i] >= 1e30 : close(at + rhs_inc[i], g.act_high, at))
          << name << " row " << text << ": increase " << rhs_inc[i] << ", glpsol's high end " << g.act_high;
      ++compared;
    }
  }
  // Guards against a run that passes because hardly anything was compared.
  EXPECT_GT(compared, 500);
}

TEST(Ranges, AMaximisedModelIsRangedInItsOwnSense) {
  // max 3x + 2y  s.t.  x + y <= 4, x + 3y <= 9, x <= 3: x = 3, y = 1.
  std::vector<double> numbers = {3.0, 2.0, -4.0, 3.0, -9.0};
  // The objective takes words 0 to 10, the first row 11 to 18, the second 19 to 29. Right-hand
  // sides are stored negated and added, so a row reads x + y - 4 <= 0. The limit x <= 3 is a
  // bound, not a row.
  std::vector<int> code = {PX_INS_PUSHNUM, 0, PX_INS_PUSHVAR, 0, PX_INS_MULTIPLY, PX_INS_PUSHNUM, 1, PX_INS_PUSHVAR, 1,
                           PX_INS_MULTIPLY, PX_INS_PLUS,
                           PX_INS_PUSHVAR, 0, PX_INS_PUSHVAR, 1, PX_INS_PLUS, PX_INS_PUSHNUM, 2, PX_INS_PLUS,
                           PX_INS_PUSHVAR, 0, PX_INS_PUSHNUM, 3, PX_INS_PUSHVAR, 1, PX_INS_MULTIPLY, PX_INS_PLUS,
                           PX_INS_PUSHNUM, 4, PX_INS_PLUS};
  int sense = PX_MAX, obj_start = 0, obj_length = 11;
  int row_start[] = {11, 19}, row_length[] = {8, 11};
  char row_type[] = {'L', 'L'};
  std::vector<double> lower = {0, 0}, upper = {3, 1e30};
  Lib lib;
  ASSERT_EQ(PXloadNLPCode(lib.model, 2, 1, 2, 5, &sense, numbers.data(), code.data(), row_start, 30, nullptr,
                          row_length, nullptr, &obj_start, &obj_length, row_type, nullptr, lower.data(), upper.data()),
            0);
  int status = 0;
  ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_DUAL, &status), 0);
  ASSERT_EQ(status, PX_STATUS_BASIC_OPT);
  double dec[2], inc[2], rdec[2], rinc[2];
  ASSERT_EQ(PXgetObjectiveRanges(lib.model, dec, inc), 0);
  ASSERT_EQ(PXgetConstraintRanges(lib.model, rdec, rinc), 0);
  // The first row's dual value is 2, the cost of y, so x has a reduced cost of 3 - 2 = 1 and may
  // lose just that much; a higher cost only holds it more firmly at its upper bound.
  EXPECT_NEAR(dec[0], 1, 1e-9);  // x stays at its bound while 3 - 1 >= 2
  EXPECT_EQ(inc[0], 1e30);
  EXPECT_NEAR(dec[1], 2, 1e-9);  // y stays in the basis for 0 <= c <= 3
  EXPECT_NEAR(inc[1], 1, 1e-9);
  // With x at 3, y is the right-hand side minus 3. y >= 0 keeps that side at 3 or more, and 3 + 3y
  // <= 9 keeps it at 5 or less.
  EXPECT_NEAR(rdec[0], 1, 1e-9);  // 3 <= x + y <= 5
  EXPECT_NEAR(rinc[0], 1, 1e-9);
  // The right-hand side 9 can fall to the activity 3 + 3 = 6 before the row binds, and raising it
  // changes nothing.
  EXPECT_NEAR(rdec[1], 3, 1e-9);  // x + 3y is 6: slack 3
  EXPECT_EQ(rinc[1], 1e30);
}

TEST(Ranges, QuadraticModelsGetUnlimitedRangesAndRangesNeedAnOptimum) {
  // min x^2 + y  s.t.  x + y >= 1.
  std::vector<double> numbers = {1.0, -1.0};
  std::vector<int> code = {PX_INS_PUSHVAR, 0, PX_INS_PUSHVAR, 0, PX_INS_MULTIPLY, PX_INS_PUSHVAR, 1, PX_INS_PLUS,
                           PX_INS_PUSHVAR, 0, PX_INS_PUSHVAR, 1, PX_INS_PLUS, PX_INS_PUSHNUM, 1, PX_INS_PLUS};
  int sense = PX_MIN, obj_start = 0, obj_length = 8, row_start = 8, row_length = 8;
  char row_type = 'G';
  std::vector<double> lower = {-1e30, 0}, upper = {1e30, 1e30};
  Lib lib;
  ASSERT_EQ(PXloadNLPCode(lib.model, 1, 1, 2, 2, &sense, numbers.data(), code.data(), &row_start, 16, nullptr,
                          &row_length, nullptr, &obj_start, &obj_length, &row_type, nullptr, lower.data(),
                          upper.data()),
            0);
  // Starting from zeros proves that the call itself writes the 1e30s. No solve comes first: for a
  // quadratic model the call is expected to succeed with kind 0 all the same.
  double dec[2] = {0, 0}, inc[2] = {0, 0}, row_dec = 0, row_inc = 0;
  int kind = -1;
  ASSERT_EQ(PXgetNLPRanges(lib.model, &kind, &row_dec, &row_inc, dec, inc, nullptr, nullptr), 0);
  EXPECT_EQ(kind, 0);
  for (double v : {dec[0], dec[1], inc[0], inc[1], row_dec, row_inc}) EXPECT_EQ(v, 1e30);
  // The last two arrays are passed here, where the calls above give null, and the request must be
  // refused.
  EXPECT_EQ(PXgetNLPRanges(lib.model, &kind, nullptr, nullptr, nullptr, nullptr, dec, inc), PXERR_INVALID_INPUT);

  // A linear model before its solve has no ranges; after an infeasible
  // one neither.
  Lib lp;
  // min x with x - 5 >= 0 and x between 0 and 1, so no point is feasible. Words 0 and 1 are the
  // objective, 2 to 6 the row; sense and obj_start are shared with the model above.
  std::vector<int> lin = {PX_INS_PUSHVAR, 0, PX_INS_PUSHVAR, 0, PX_INS_PUSHNUM, 0, PX_INS_MINUS};
  int lin_obj_length = 2, lin_row_start = 2, lin_row_length = 5;
  std::vector<double> box_upper = {1.0};
  std::vector<double> lin_numbers = {5.0};
  char lt = 'G';
  double zero = 0.0;
  ASSERT_EQ(PXloadNLPCode(lp.model, 1, 1, 1, 1, &sense, lin_numbers.data(), lin.data(), &lin_row_start, 7, nullptr,
                          &lin_row_length, nullptr, &obj_start, &lin_obj_length, &lt, nullptr, &zero, box_upper.data()),
            0);
  EXPECT_EQ(PXgetObjectiveRanges(lp.model, dec, inc), PXERR_NO_SOLUTION);
  int status = 0;
  // The call itself succeeds; infeasibility is reported through status, not through the return
  // code.
  ASSERT_EQ(PXoptimize(lp.model, PX_METHOD_PRIMAL, &status), 0);
  EXPECT_EQ(status, PX_STATUS_INFEASIBLE);
  EXPECT_EQ(PXgetConstraintRanges(lp.model, &row_dec, &row_inc), PXERR_NO_SOLUTION);
}

TEST(Ranges, NonlinearModelsAreRangedOnTheirLinearisation) {
  // min exp(x) + 3 y  s.t.  x + 2 y >= 2 (a solution handed in as a
  // nonlinear solver leaves it): x = ln 1.5, y = (2 - x) / 2.
  std::vector<double> numbers = {3.0, 2.0, -2.0};
  std::vector<int> code = {PX_INS_PUSHVAR, 0, PX_INS_EXP, PX_INS_PUSHNUM, 0, PX_INS_PUSHVAR, 1, PX_INS_MULTIPLY,
                           PX_INS_PLUS, PX_INS_PUSHVAR, 0, PX_INS_PUSHNUM, 1, PX_INS_PUSHVAR, 1, PX_INS_MULTIPLY,
                           PX_INS_PLUS, PX_INS_PUSHNUM, 2, PX_INS_PLUS};
  int sense = PX_MIN, obj_start = 0, obj_length = 9, row_start = 9, row_length = 11;
  char row_type = 'G';
  std::vector<double> lower = {0, 0}, upper = {1e30, 1e30};
  Lib lib;
  ASSERT_EQ(PXloadNLPCode(lib.model, 1, 1, 2, 3, &sense, numbers.data(), code.data(), &row_start, 20, nullptr,
                          &row_length, nullptr, &obj_start, &obj_length, &row_type, nullptr, lower.data(),
                          upper.data()),
            0);
  // Sets the result fields directly instead of running a solver, so the test depends on the
  // ranging alone. The point lies on the row, x + 2y = 2, and there exp(x) has the slope 1.5.
  pelka::Model* m = pelka::find_model(lib.model);
  const double x = std::log(1.5);
  m->solution.status = PX_STATUS_LOCAL_OPT;
  m->solution.primal_available = true;
  m->solution.primal = {x, (2 - x) / 2};
  int kind = -1;
  double dec[2], inc[2], row_dec = -1, row_inc = -1;
  ASSERT_EQ(PXgetNLPRanges(lib.model, &kind, &row_dec, &row_inc, dec, inc, nullptr, nullptr), 0);
  EXPECT_EQ(kind, 2);
  // The linearisation: min 1.5 x + 3 y  s.t.  x + 2 y >= 2, which the
  // basis {x} or {y} solves: either way the right-hand side may grow
  // without limit and fall to 0.
  EXPECT_NEAR(row_dec, 2.0, 1e-6);
  EXPECT_EQ(row_inc, 1e30);
  // Per unit of the row x costs 1.5 and y costs 3 / 2, a tie, so the cost ranges depend on which
  // basis is taken. Only their sign is checked.
  for (double v : {dec[0], dec[1], inc[0], inc[1]}) EXPECT_GE(v, 0.0);
}

}  // namespace
