// The check of answers against the model: the right answer of a small LP
// and of a small integer program passes, and each kind of wrong answer is
// caught with its own reason.
#include <cmath>
#include <limits>

#include "solve/answer_check.h"
#include "library_fixture.h"
#include "store/store.h"

namespace {

using pxtest::CodeBuilder;
using pxtest::CodeModel;
using pxtest::Library;

// min x + 2y  s.t.  x + y >= 2, x - y <= 1, 0 <= x, y <= 3: x = 1.5,
// y = 0.5, objective 2.5; duals 1.5 (the G row) and -0.5 (the L row).
CodeModel small_lp() {
  CodeModel m;
  m.variables(2, 0.0, 3.0);
  m.objective(PX_MIN, [](CodeBuilder& b) { b.linear({{0, 1.0}, {1, 2.0}}, 0.0); });
  m.row('G', [](CodeBuilder& b) { b.linear({{0, 1.0}, {1, 1.0}}, -2.0); });
  m.row('L', [](CodeBuilder& b) { b.linear({{0, 1.0}, {1, -1.0}}, -1.0); });
  return m;
}

// A solution with the reduced costs that its duals give.
pelka::Solution answer(std::vector<double> x, std::vector<double> y) {
  pelka::Solution s;
  s.status = PX_STATUS_BASIC_OPT;
  s.primal = x;
  s.dual = y;
  s.reduced_cost = {1.0 - y[0] - y[1], 2.0 - y[0] + y[1]};
  s.objective = x[0] + 2 * x[1];
  s.primal_available = s.dual_available = true;
  return s;
}

TEST(AnswerCheck, ContinuousAnswersPassOnlyWhenRight) {
  Library lib;
  ASSERT_EQ(small_lp().load(lib.model), 0);
  const pelka::Model& m = *pelka::find_model(lib.model);
  const pelka::CheckTolerances tol;
  struct Case {
    const char* what;
    pelka::Solution s;
    const char* failed;  // "" passes
  };
  std::vector<Case> cases = {
      {"the optimum", answer({1.5, 0.5}, {1.5, -0.5}), ""},
      {"a row violated", answer({1.4, 0.5}, {1.5, -0.5}), "a row is violated"},
      {"a bound violated", answer({-0.5, 2.5}, {1.5, -0.5}), "a bound is violated"},
      // The vertex (0, 2): feasible, but x at its lower bound has reduced
      // cost -1 (it should rise), the basis is not optimal.
      {"a vertex that is not optimal", answer({0.0, 2.0}, {2.0, 0.0}), "complementarity does not hold"},
      // The L row's dual must not be positive.
      {"a dual of the wrong sign", answer({1.5, 0.5}, {1.5, 0.5}), "the duals are infeasible"},
      {"objective off", answer({1.5, 0.5}, {1.5, -0.5}), "the objective does not match its value at x"},
      {"objective not finite", answer({1.5, 0.5}, {1.5, -0.5}), "the objective is not a finite number"},
      {"reduced costs off", answer({1.5, 0.5}, {1.5, -0.5}), "the duals are infeasible"},
      {"no duals", answer({1.5, 0.5}, {1.5, -0.5}), "no duals for an optimum"},
  };
  cases[5].s.objective = 2.4;
  cases[6].s.objective = std::numeric_limits<double>::infinity();
  cases[7].s.reduced_cost[0] = 0.5;
  cases[8].s.dual_available = false;
  for (const Case& c : cases) {
    const pelka::AnswerCheck r = pelka::check_continuous(m, c.s, tol);
    EXPECT_EQ(r.passed, c.failed[0] == '\0') << c.what << ": " << r.text();
    EXPECT_STREQ(r.failed, c.failed) << c.what << ": " << r.text();
  }
}

TEST(AnswerCheck, IntegerAnswersMeetRowsIntegralityAndSets) {
  // min -x - y - z  s.t.  |x - y| <= 1 (a row of code: no linear form),
  // x + y + z <= 4; x integer in [0, 3], y in [0, 3], z = 0 or in [1, 2];
  // y and z an ordered set of type 1.
  CodeModel cm;
  cm.variables(3, 0.0, 3.0);
  cm.upper[2] = 2.0;
  cm.var_type[0] = 'I';
  cm.objective(PX_MIN, [](CodeBuilder& b) { b.linear({{0, -1.0}, {1, -1.0}, {2, -1.0}}, 0.0); });
  cm.row('L', [](CodeBuilder& b) { b.var(0).var(1).op(PX_INS_MINUS).op(PX_INS_ABS).num(-1.0).op(PX_INS_PLUS); });
  cm.row('L', [](CodeBuilder& b) { b.linear({{0, 1.0}, {1, 1.0}, {2, 1.0}}, -4.0); });
  Library lib;
  ASSERT_EQ(cm.load(lib.model), 0);
  const char type = 1;
  const int card = 0, start[] = {0, 2}, members[] = {1, 2};
  ASSERT_EQ(PXloadSETSData(lib.model, 1, &type, &card, start, members), 0);
  const int var = 2;
  const double lo = 1.0, up = 2.0;
  ASSERT_EQ(PXloadSemiContData(lib.model, 1, &var, &lo, &up), 0);
  const pelka::Model& m = *pelka::find_model(lib.model);
  struct Case {
    const char* what;
    std::vector<double> x;
    const char* failed;
  };
  const Case cases[] = {
      {"a solution", {1, 0, 2}, ""},
      {"the semicontinuous variable at 0", {1, 0, 0}, ""},
      {"a fractional integer", {0.5, 0, 2}, "an integer variable is fractional"},
      {"the row of code violated", {3, 0, 1}, "a row is violated"},
      {"the linear row violated", {3, 3, 0}, "a row is violated"},
      {"the ordered set broken", {1, 1, 2}, "an ordered or cardinality set is violated"},
      {"the semicontinuous variable between 0 and its lower bound", {1, 0, 0.5}, "a bound is violated"},
  };
  for (const Case& c : cases) {
    const double objective = -c.x[0] - c.x[1] - c.x[2];
    const pelka::AnswerCheck r = pelka::check_integer(m, c.x, objective, pelka::CheckTolerances{});
    EXPECT_STREQ(r.failed, c.failed) << c.what << ": " << r.text();
  }
  const pelka::AnswerCheck off = pelka::check_integer(m, {1, 0, 2}, -2.0, pelka::CheckTolerances{});
  EXPECT_STREQ(off.failed, "the objective does not match its value at x") << off.text();
  const pelka::AnswerCheck inf = pelka::check_integer(m, {1, 0, 2}, -std::numeric_limits<double>::infinity(),
                                                      pelka::CheckTolerances{});
  EXPECT_STREQ(inf.failed, "the objective is not a finite number") << inf.text();
}

}  // namespace
