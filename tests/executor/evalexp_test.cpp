// The serial evaluator: deferred errors, refused codes, wildcard text
// equality, limits, and its result conventions.
#include <gtest/gtest.h>

#include <vector>

#include "executor/evalexp.h"
#include "fake_model.h"
#include "kernel/upward_services.h"
#include "support/recording_host.h"
#include "support/scoped.h"

using namespace tv;
using tvtest::Code;

namespace {

// Each test assembles code and passes it to the fixture's eval, which installs it as the main code
// block, runs EVALEXP over it from position 1 and returns the outcome in this struct. The engine
// and the model live as long as one test, so later evaluations see the variables and sets added
// earlier. The error record in the engine's environment is read straight after the evaluation that
// filled it.
struct Eval {
  bool free_variable;
  std::int32_t status;
  double result;
  std::int32_t stopped_at;
};

class Evaluator : public ::testing::Test {
 protected:
  void SetUp() override { tvtest::host().reset(); }
  // A negative last means the whole code, while 0 is a real value that ends the range before
  // position 1. The field stopped_at goes in as the stop flag and comes back as the position
  // reached.
  Eval eval(const Code& code, std::vector<std::int32_t> frame = {}, std::int32_t stop = 0, std::int32_t last = -1) {
    code.install(engine.ws(), engine.env());
    Eval e{};
    // Starting at 1.0 lets the check below prove that EVALEXP itself writes 0 here.
    double aux = 1.0;
    e.stopped_at = stop;
    e.free_variable = EVALEXP(engine.ws(), engine.env(), main_code_block(engine.env()), 1,
                              last < 0 ? code.last() : last, frame.data(), static_cast<std::int32_t>(frame.size()), 0,
                              0, e.stopped_at, e.status, aux, e.result, &model);
    EXPECT_EQ(aux, 0.0);
    return e;
  }
  tvtest::Engine engine;
  tvtest::FakeModel model;
};

constexpr std::int32_t REFUSED = op::SYSTEM;

}  // namespace

TEST_F(Evaluator, ValuesAndEmptyRange) {
  Eval e = eval(Code().num(2).num(5).op(op::MUL).num(1).op(op::SUB));
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.result, 9.0);
  // The code holds a 7, but the range 1 to 0 is empty, so nothing runs and the result is 0.
  e = eval(Code().num(7), {}, 0, 0);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.result, 0.0);
  // PUSHX counts the frame from 1: it pushes 3, then 10, and 3 - 10 gives -7.
  e = eval(Code().op(op::PUSHX, 2).op(op::PUSHX, 1).op(op::SUB), {10, 3});
  EXPECT_EQ(e.result, -7.0);
}

TEST_F(Evaluator, ErrorsSurfaceOnlyWhenTheirValueReachesTheResult) {
  // @IF( 0, <refused>, 2): the refused value is not taken.
  Eval e = eval(Code().num(0).num(1).op(REFUSED).num(2).op(op::IF));
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.result, 2.0);
  // The message is printed when the code is met, even though its value is then dropped.
  EXPECT_EQ(tvtest::host().output, "UNSUPPORTED FUNCTION:        170\n");
  e = eval(Code().num(1).num(1).op(REFUSED).num(2).op(op::IF));
  EXPECT_EQ(e.status, eval_status::REFUSED);
  e = eval(Code().num(3).num(-4).op(op::SQRT).op(op::ADD));
  EXPECT_EQ(e.status, eval_status::DOMAIN);
  // A domain error that reaches the end yields the offending argument -4, not a sum with the 3.
  EXPECT_EQ(e.result, -4.0);
  EXPECT_EQ(engine.env().run_error.msg_real[0], -4.0);
  e = eval(Code().num(0).num(-4).op(op::SQRT).num(5).op(op::IF));
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.result, 5.0);
}

TEST_F(Evaluator, TextEqualityWithWildcards) {
  struct Case {
    const char *a, *b;
    double equal;
  };
  // Case is ignored, % stands for exactly one character, * for a longer run, and either operand
  // may hold the wildcard.
  const Case cases[] = {{"ABC", "A*", 1},  {"AB", "a%", 1}, {"ABC", "A%", 0},
                        {"ABX", "ABY", 0}, {"", "", 1},     {"AB*", "ABCD", 1}};
  for (const Case& c : cases) {
    const Eval e = eval(Code().text(c.a).text(c.b).op(op::CMPEQ));
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.result, c.equal) << c.a << " " << c.b;
  }
}

TEST_F(Evaluator, StackAndFrameLimits) {
  Code full;
  // The stack takes 510 values; the 511th push fails.
  for (int i = 0; i < 510; ++i) full.num(1);
  EXPECT_EQ(eval(full).status, 0);
  full.num(1);
  EXPECT_EQ(eval(full).status, eval_status::STACK_FULL);
  EXPECT_EQ(engine.env().host.last_message_number, 85);
  // The frame has its own limit of 60 values, reached here with a single push.
  EXPECT_EQ(eval(Code().num(1), std::vector<std::int32_t>(61, 1)).status, eval_status::STACK_FULL);
  EXPECT_EQ(eval(Code().num(1), std::vector<std::int32_t>(60, 1)).status, 0);
}

TEST_F(Evaluator, StopsAtTheNextRowAndReportsFreeVariables) {
  const std::int32_t x = model.add_variable("X", 4.0);
  const std::int32_t fixed = model.add_variable("F", 6.0);
  // Both variables start with a value and the fixed flag set, so the kind alone makes this one not
  // count as free.
  model.kinds[fixed] = 4;
  Code c;
  c.op(op::PUSHV, fixed).num(1).op(op::ADD).op(op::BEGROW).op(op::PUSHV, x);
  Eval e = eval(c, {}, 1);
  EXPECT_EQ(e.result, 7.0);
  EXPECT_FALSE(e.free_variable);
  // PUSHV takes positions 1-2, the number 3-5 and ADD 6, which puts BEGROW at 7.
  EXPECT_EQ(e.stopped_at, 7);  // the BEGROW
  e = eval(c, {}, 0);          // without the stop the BEGROW is passed over
  EXPECT_TRUE(e.free_variable);
  // X's 4 lies above the 7 left by the first expression, and the result is read from the bottom.
  EXPECT_EQ(e.result, 7.0);  // the bottom slot
}

TEST_F(Evaluator, SetThatCannotBeGenerated) {
  const std::int32_t s = model.add_primitive_set(3);
  model.sets[s - 1].generated = false;
  Eval e{};
  {
    const tvtest::Scoped<decltype(upward().generate_set)> generate_set(
        upward().generate_set, [](std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t& st) { st = 1; });
    e = eval(Code().op(op::PUSHZ, 1).op(op::SETUP, s));
  }
  EXPECT_EQ(e.status, eval_status::SET_NOT_READY);
  // With this status the result holds the number of the set that could not be generated.
  EXPECT_EQ(e.result, s);
}
