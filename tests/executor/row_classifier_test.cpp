// The symbolic row classifier: how a row's code depends on its variables.
#include <gtest/gtest.h>

#include "executor/row_classifier.h"
#include "fake_model.h"
#include "kernel/internal_stop.h"
#include "support/recording_host.h"

using namespace tv;
using tvtest::Code;

namespace {

class Classifier : public ::testing::Test {
 protected:
  void SetUp() override {
    // X and Y are created with a value, yet a scan without a chosen variable treats them as
    // variables of the row.
    x = model.add_variable("X", 0.0);
    y = model.add_variable("Y", 0.0);
  }
  // Takes the code by value because it appends the ENDROW that closes the row; the caller's copy
  // stays open.
  std::int32_t scan(Code c) {
    c.op(op::ENDROW, 0);
    c.install(engine.ws(), engine.env());
    return SCAN_ROW_TERMS(engine.ws(), engine.env(), main_code_block(engine.env()), 1, nullptr, 0, &model);
  }
  tvtest::Engine engine;
  tvtest::FakeModel model;
  std::int32_t x = 0, y = 0;
};

}  // namespace

TEST_F(Classifier, RowClasses) {
  struct Case {
    const char* what;
    Code code;
    std::int32_t row;
  };
  // A single variable needs a constant part beside it for ROW_SINGLE_WITH_CONSTANT: x + 3 has one,
  // while 2 x has none and gives ROW_OTHER, as does x - x. A function of a constant stays a
  // constant, so log 2 + x is classed like x + 3, but log x is nonlinear.
  const Case cases[] = {
      {"x - x", Code().op(op::PUSHV, x).op(op::PUSHV, x).op(op::SUB), ROW_OTHER},
      {"x + 3", Code().op(op::PUSHV, x).num(3).op(op::ADD), ROW_SINGLE_WITH_CONSTANT},
      {"2 x", Code().num(2).op(op::PUSHV, x).op(op::MUL), ROW_OTHER},
      {"x + y", Code().op(op::PUSHV, x).op(op::PUSHV, y).op(op::ADD), ROW_LINEAR},
      {"x y", Code().op(op::PUSHV, x).op(op::PUSHV, y).op(op::MUL), ROW_NONLINEAR},
      {"log x", Code().op(op::PUSHV, x).op(op::LOG), ROW_NONLINEAR},
      {"log 2 + x", Code().num(2).op(op::LOG).op(op::PUSHV, x).op(op::ADD), ROW_SINGLE_WITH_CONSTANT},
      {"1 / 0", Code().num(1).num(0).op(op::DIV), ROW_UNDEFINED},
      {"(x + 5) / 0.5", Code().op(op::PUSHV, x).num(5).op(op::ADD).num(0.5).op(op::DIV), ROW_UNDEFINED},
      {"(x + 4) / 2", Code().op(op::PUSHV, x).num(4).op(op::ADD).num(2).op(op::DIV), ROW_SINGLE_WITH_CONSTANT},
      {"1 / x", Code().num(1).op(op::PUSHV, x).op(op::DIV), ROW_NONLINEAR},
      {"-(x - 1)", Code().op(op::PUSHV, x).num(1).op(op::SUB).op(op::NEGATE), ROW_SINGLE_WITH_CONSTANT},
  };
  for (const Case& c : cases) EXPECT_EQ(scan(c.code), c.row) << c.what;
}

TEST_F(Classifier, LoopsAndCorruptCodes) {
  const std::int32_t s = model.add_primitive_set(3);
  const std::int32_t a = model.add_attribute(s, "A");
  // @SUM( S(I): A(I)) is linear in three variables.
  Code c;
  c.op(op::PUSHZ, 1).op(op::SETUP, s);
  const std::int32_t top = c.here();
  // The way out of the loop is not known until the body is written, so the operand starts as 0 and
  // is patched below to reach POPSET.
  c.op(op::GETNEXT, 0);
  const std::int32_t exit_operand = c.last();
  // PUSHS turns the index from PUSHX into the element A(I), and ADD joins it to the running total
  // that PUSHZ put on the stack.
  c.op(op::PUSHX, 1).op(op::PUSHS, a, s).op(op::ADD).op(op::GOTO, c.to(top));
  c.patch(exit_operand, c.here());
  c.op(op::POPSET);
  EXPECT_EQ(scan(c), ROW_LINEAR);
  // The scan answers an opcode it does not handle with InternalStop instead of a class.
  EXPECT_THROW(scan(Code().num(1).op(18)), InternalStop);
  SymbolicSlot bad[1];
  // 7 is a value that combine_classes refuses as a class.
  bad[0].term_class = 7;
  bool nonconstant;
  EXPECT_THROW(combine_classes(bad, 1, nonconstant), InternalStop);
  // With a count of 0 no slot is looked at, so the same bad entry does no harm and the result is
  // TC_EMPTY.
  EXPECT_EQ(combine_classes(bad, 0, nonconstant), TC_EMPTY);
  SymbolicSlot mixed[2];
  mixed[0].term_class = TC_SINGLE;
  mixed[1].term_class = TC_LINEAR;
  // One variable joined with a linear part gives a linear part of several variables, and the flag
  // reports that the result is not constant.
  EXPECT_EQ(combine_classes(mixed, 2, nonconstant), TC_MULTI_LINEAR);
  EXPECT_TRUE(nonconstant);
}

// A scan for one variable x: another unknown u is a linear part, a fixed
// variable a constant with its value.
TEST_F(Classifier, KindsForOneVariable) {
  const std::int32_t z = model.add_variable("Z", 4.0);
  const std::int32_t u = model.add_variable("U", 0.0, false);
  // The scan with its last argument given: it classes the row as a function of v alone. X itself
  // has a value but is still the variable here.
  auto kind = [&](Code c, std::int32_t v) {
    c.op(op::ENDROW, 0);
    c.install(engine.ws(), engine.env());
    return SCAN_ROW_TERMS(engine.ws(), engine.env(), main_code_block(engine.env()), 1, nullptr, 0, &model, v);
  };
  struct Case {
    const char* what;
    Code code;
    std::int32_t kind;
  };
  // Z is fixed at 4, so x z is 4 x and stays linear, while x u multiplies two unknowns and is
  // nonlinear. u + 1 does not contain x at all. The last case has no operator, so two values are
  // left when the row ends and no kind can be given.
  const Case cases[] = {
      {"2 x - z", Code().num(2).op(op::PUSHV, x).op(op::MUL).op(op::PUSHV, z).op(op::SUB), KIND_LINEAR_ALONE},
      {"x - 4 (no constant part needed)", Code().op(op::PUSHV, x).num(4).op(op::SUB), KIND_LINEAR_ALONE},
      {"x + u", Code().op(op::PUSHV, x).op(op::PUSHV, u).op(op::ADD), KIND_LINEAR_WITH_OTHERS},
      {"x u", Code().op(op::PUSHV, x).op(op::PUSHV, u).op(op::MUL), KIND_NONLINEAR},
      {"x z", Code().op(op::PUSHV, x).op(op::PUSHV, z).op(op::MUL), KIND_LINEAR_ALONE},
      {"u + 1", Code().op(op::PUSHV, u).num(1).op(op::ADD), KIND_ABSENT},
      {"x - x", Code().op(op::PUSHV, x).op(op::PUSHV, x).op(op::SUB), KIND_ABSENT},
      {"exp x", Code().op(op::PUSHV, x).op(op::EXP), KIND_NONLINEAR},
      {"x / 0", Code().op(op::PUSHV, x).num(0).op(op::DIV), KIND_UNDEFINED},
      {"x u (stack of two)", Code().op(op::PUSHV, x).op(op::PUSHV, u), KIND_UNCLASSED},
  };
  for (const Case& c : cases) EXPECT_EQ(kind(c.code, x), c.kind) << c.what;
}
