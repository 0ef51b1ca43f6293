// The executor frame: dispatch, control and stack instructions, operators,
// statements of calculation sections, captured errors and parallel runs.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "binding/api_params.h"
#include "executor/value_stack.h"
#include "executor/xecutes.h"
#include "fake_model.h"
#include "kernel/internal_stop.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/upward_services.h"
#include "support/recording_host.h"
#include "support/scoped.h"

using namespace tv;
using tvtest::Code;

namespace {

struct Outcome {
  // Starts at -1 so that a run that never sets its status cannot pass for one that ended with 0.
  std::int32_t status = -1;
  EXEC_ERROR_RECORD record{};
  XecutesCells cells;
};

class Executor : public ::testing::Test {
 protected:
  void SetUp() override { tvtest::host().reset(); }
  // Installs the code as the main block and runs words 1 to last. With execute true the statements
  // take effect and the first error ends the run; with false the run is symbolic: it collects rows
  // and variables and captures domain errors on the way.
  Outcome run(const Code& code, bool execute = true) {
    code.install(engine.ws(), engine.env());
    Outcome r;
    CLEAR_EXEC_ERROR(r.record);
    std::int32_t last = code.last();
    XECUTES_P(engine.ws(), engine.env(), 1, last, execute, r.cells, r.record, r.status, &model);
    return r;
  }
  // X = <value code>; as a calculation statement.
  Code assign(std::int32_t var, const Code& value) {
    Code c;
    c.op(op::BEGROW).op(op::LINEMARK, 7).op(op::PUSHV, var);
    // The words are copied unchanged behind the prefix. That works for a value with loops because
    // jump operands are relative to their own place, so a shift of the whole expression does not
    // disturb them.
    c.words.insert(c.words.end(), value.words.begin(), value.words.end());
    c.op(op::ENDROW, 0);
    return c;
  }
  tvtest::Engine engine;
  tvtest::FakeModel model;
};

Code num(double v) { return Code().num(v); }

}  // namespace

TEST_F(Executor, ArithmeticAssignsTheValue) {
  const std::int32_t x = model.add_variable("X", 0.0, false);
  const std::int32_t y = model.add_variable("Y", 4.0);
  Code v;
  v.num(2).num(3).op(op::MUL).op(op::PUSHV, y).op(op::ADD).num(2).op(op::POW);  // (2*3 + Y)^2
  const Outcome r = run(assign(x, v));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(model.values[x - 1], 100.0);
  EXPECT_EQ(r.cells.statements_run, 1);
}

TEST_F(Executor, EmptyRangeRunsNothing) {
  Code c;
  c.op(op::PUSH_ATX, 1);
  c.install(engine.ws(), engine.env());
  Outcome r;
  // The last word lies before the first, so the range is empty. The installed instruction would
  // end the run as unsupported if it were reached.
  std::int32_t last = 0;
  XECUTES_P(engine.ws(), engine.env(), 1, last, true, r.cells, r.record, r.status, &model);
  EXPECT_EQ(r.status, 0);
}

TEST_F(Executor, DomainErrorsOfOperatorsAndFunctions) {
  const std::int32_t x = model.add_variable("X", 0.0, false);
  struct Case {
    Code value;
    std::int32_t status;
  };
  // The first group leaves the range of a double or the domain of the function: 1 / 1e-310 and
  // 1e200 * 1e200 are too large, and -8 ^ 0.5 is not real. Texts may be joined with texts but not
  // added to a number or subtracted. PNORMINV fails at the probability 1.5 and accepts 0.5.
  const Case cases[] = {
      {Code().num(1).num(1e-310).op(op::DIV), run_status::DOMAIN},
      {Code().num(0).num(0).op(op::DIV), run_status::DOMAIN},
      {Code().num(1e-31).op(op::LOG), run_status::DOMAIN},
      {Code().num(-1).op(op::SQRT), run_status::DOMAIN},
      {Code().num(-8).num(0.5).op(op::POW), run_status::DOMAIN},
      {Code().num(1e200).num(1e200).op(op::MUL), run_status::DOMAIN},
      {Code().num(1000).op(op::EXP), run_status::DOMAIN},
      {Code().num(2).op(op::ACOSH), run_status::OK},
      {Code().text("A").num(1).op(op::ADD), run_status::WRONG_KIND},
      {Code().text("A").text("B").op(op::SUB), run_status::WRONG_KIND},
      {Code().text("A").op(op::SQRT), run_status::WRONG_KIND},
      {Code().num(0.0).num(1.0).num(1.5).op(op::PNORMINV), run_status::DOMAIN},
      {Code().num(0.0).num(1.0).num(0.5).op(op::PNORMINV), run_status::OK},
  };
  for (const Case& c : cases) {
    const Outcome r = run(assign(x, c.value));
    EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.value.words);
  }
}

TEST_F(Executor, TextsJoinCompareAndWrite) {
  Code c;
  c.op(op::BEGROW).op(op::LINEMARK, 1);
  c.text("A").text("BC").op(op::ADD);        // "ABC"
  c.text("AB").text("A%").op(op::CMPEQ);     // % matches one character
  c.text("ABCD").text("AB*").op(op::CMPEQ);  // * matches the rest
  c.text("").op(op::STRLEN);                 // 0
  c.num(2.5).text("%6.2f").op(op::FORMAT);   // "  2.50"
  // The line break is a value on the stack like the others and counts among those that WRITE
  // takes.
  c.num(1).op(op::NEWLINE);
  // The six values are the joined text, the two comparisons, the length, the formatted number and
  // the line break; the two texts given to ADD have become one. WRITE puts nothing between them,
  // hence ABC110 followed by the padded 2.50.
  c.op(op::WRITE, 6).op(op::ENDROW, 3);
  const Outcome r = run(c);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(tvtest::host().output, "ABC110  2.50\n");
}

TEST_F(Executor, FormatPatternsAreCheckedBeforeUse) {
  // A pattern must hold exactly one floating-point conversion. Another conversion letter or a
  // second conversion would make a C formatting routine read an argument of the wrong type or one
  // that is not there. A width of three digits is refused as well, and so is a pattern without a
  // conversion.
  for (const char* bad : {"%n", "%s", "%d", "%123f", "%5.2f%s", "abc"}) {
    Code c;
    c.op(op::BEGROW).num(1.0).text(bad).op(op::FORMAT).op(op::WRITE, 1).op(op::ENDROW, 3);
    EXPECT_EQ(run(c).status, run_status::BAD_FORMAT) << bad;
  }
  Code ok;
  // The percent sign may be left out. The result 1.250e+01 has nine characters, more than the
  // width of 8, so no blank comes before the bar.
  ok.op(op::BEGROW).num(12.5).text("-8.3e").op(op::FORMAT).text("|").op(op::WRITE, 2).op(op::ENDROW, 3);
  // run() does not reset the host, so whatever earlier runs wrote is dropped before the output is
  // compared.
  tvtest::host().output.clear();
  EXPECT_EQ(run(ok).status, 0);
  EXPECT_EQ(tvtest::host().output, "1.250e+01|");
}

TEST_F(Executor, WritesKeepBlanksBetweenStatements) {
  const std::int32_t x = model.add_variable("X", 5.0);
  Code c;
  // The text ends in a blank and no line break follows, so the blank must survive until the second
  // statement writes its 5 on the same line.
  c.op(op::BEGROW).text("X = ").op(op::WRITE, 1).op(op::ENDROW, 3);
  c.op(op::BEGROW).op(op::PUSHV, x).num(1).op(op::NEWLINE).op(op::WRITE, 2).op(op::ENDROW, 3);
  EXPECT_EQ(run(c).status, 0);
  EXPECT_EQ(tvtest::host().output, "X = 5\n");
}

TEST_F(Executor, SetLoopsSumAndNest) {
  const std::int32_t s = model.add_primitive_set(4);
  const std::int32_t empty = model.add_primitive_set(0);
  const std::int32_t pairs = model.add_derived_set({{1, 2}, {3, 1}});
  const std::int32_t x = model.add_variable("X", 0.0, false);
  // Builds the loop for a set of one or two dimensions; pushes tells how many indices the body
  // reads.
  auto sum_over = [&](std::int32_t set, int pushes) {
    // @SUM( set(I..): I1 * 10 + I2 ) as PUSHZ 1, SETUP, GETNEXT, body, GOTO, POPSET.
    Code v;
    // PUSHZ puts the total on the stack as 0 before the loop opens, so a set without members still
    // leaves a value.
    v.op(op::PUSHZ, 1).op(op::SETUP, set);
    const std::int32_t top = v.here();
    v.op(op::GETNEXT, 0);
    // Remembers where the operand of GETNEXT stands, because the distance to the exit is known
    // only after the body.
    const std::int32_t exit_operand = v.last();
    v.op(op::PUSHX, 1).num(10).op(op::MUL);
    if (pushes == 2) v.op(op::PUSHX, 2).op(op::ADD);
    // This ADD takes the member's value into the total below it; then GOTO returns to GETNEXT for
    // the next member.
    v.op(op::ADD).op(op::GOTO, v.to(top));
    v.patch(exit_operand, v.here());
    v.op(op::POPSET);
    return v;
  };
  EXPECT_EQ(run(assign(x, sum_over(s, 1))).status, 0);
  // 10 + 20 + 30 + 40 for the indices 1 to 4.
  EXPECT_EQ(model.values[x - 1], 100.0);
  EXPECT_EQ(run(assign(x, sum_over(empty, 1))).status, 0);
  EXPECT_EQ(model.values[x - 1], 0.0);
  EXPECT_EQ(run(assign(x, sum_over(pairs, 2))).status, 0);
  // The pair (1, 2) gives 12 and (3, 1) gives 31. Both indices are in use, so an exchange of the
  // two would give 21 + 13.
  EXPECT_EQ(model.values[x - 1], 12.0 + 31.0);
  // A derived set of one dimension loops over its members' primitive indices.
  const std::int32_t some = model.add_derived_set({{2}, {4}});
  EXPECT_EQ(run(assign(x, sum_over(some, 1))).status, 0);
  // The members are 2 and 4, so the sum is 20 + 40; counting positions 1 and 2 instead would give
  // 30.
  EXPECT_EQ(model.values[x - 1], 60.0);
}

TEST_F(Executor, LoopAndStackLimits) {
  const std::int32_t s = model.add_primitive_set(1);
  Code nest;
  // Loops may be nested 20 deep. The 21st SETUP fails, and the run of twenty below shows that the
  // limit itself is still allowed.
  for (int i = 0; i < 21; ++i) nest.op(op::SETUP, s);
  Outcome r = run(nest);
  EXPECT_EQ(r.status, run_status::STACK_OVERFLOW);
  Code twenty;
  for (int i = 0; i < 20; ++i) twenty.op(op::SETUP, s);
  EXPECT_EQ(run(twenty).status, 0);

  Code pushes;
  for (int i = 0; i < 510; ++i) pushes.num(1);
  EXPECT_EQ(run(pushes).status, 0);
  // PUSHZ fails as soon as the depth plus its count comes to 510, a depth that single pushes may
  // reach. It therefore fails here even with a count of 0, and again below with 510 on an empty
  // stack, while a count of 0 on an empty stack is accepted.
  pushes.op(op::PUSHZ, 0);
  EXPECT_EQ(run(pushes).status, run_status::STACK_OVERFLOW);
  Code zeros;
  zeros.op(op::PUSHZ, 510).op(op::NOP);
  EXPECT_EQ(run(zeros).status, run_status::STACK_OVERFLOW);
  Code none;
  none.op(op::PUSHZ, 0);
  EXPECT_EQ(run(none).status, 0);
}

TEST_F(Executor, JumpsSkipsAndUnsupportedCodes) {
  const std::int32_t x = model.add_variable("X", 0.0, false);
  // IF 0 THEN X = 1 ELSE X = 2, with a 1070 pair passed over on the way.
  Code c;
  // IFGOTO jumps when the value is 0, which is the way into the ELSE part; any other value would
  // go on into THEN.
  c.op(op::BEGROW).num(0).op(op::IFGOTO, 0);
  const std::int32_t else_operand = c.last();
  // The GOTO after the THEN part leads past the ELSE part. Without it both assignments would run,
  // and X = 2 would hide the wrong path.
  c.op(op::PUSHV, x).num(1).op(op::ENDROW, 0).op(op::GOTO, 0);
  const std::int32_t end_operand = c.last();
  c.patch(else_operand, c.here());
  // The operand 99 must be skipped together with its code; read as an instruction of its own it
  // would upset the run.
  c.op(1070, 99).op(op::PUSHV, x).num(2).op(op::ENDROW, 0);
  c.patch(end_operand, c.here());
  EXPECT_EQ(run(c).status, 0);
  EXPECT_EQ(model.values[x - 1], 2.0);

  tvtest::host().output.clear();
  Code bad;
  bad.op(op::PUSH_ATX, 1);
  EXPECT_EQ(run(bad).status, run_status::UNSUPPORTED);
  EXPECT_EQ(tvtest::host().output, " Unsupported function code:         12\n");
}

TEST_F(Executor, TightLoopStopsOnInterrupt) {
  Code spin;
  spin.op(op::GOTO, -1);  // jumps to itself
  // The request is there before the run starts, so the first poll has to find it. The loop
  // contains nothing but the jump, so the jump itself must lead to a check.
  tvtest::host().interrupt = true;
  const Outcome r = run(spin);
  EXPECT_EQ(r.status, run_status::INTERRUPTED);
  EXPECT_EQ(tvtest::host().interrupt_polls, 1);
  EXPECT_EQ(engine.env().host.stop_code, 1);
  // The time limit ends it the same way, with its own status.
  tvtest::host().interrupt = false;
  // The code of the interrupt would otherwise stay in force and decide the next run before the
  // time limit is looked at.
  engine.env().host.stop_code = 0;
  // Scoped puts the old value back when the test ends, also after a failed check.
  const tvtest::Scoped<std::int32_t> stop_code(engine.env().host.stop_code);
  const tvtest::Scoped<tv::RunClock> clock(engine.env().clock);
  engine.env().clock.elapsed = 5.0;  // a stopped clock past the limit
  const tvtest::Scoped<std::int32_t> timlim(icell(engine.env(), prm::TIMLIM), 1);
  EXPECT_EQ(run(spin).status, run_status::TIME_LIMIT);
}

TEST_F(Executor, LongKernelStopsOnInterruptAndTimeLimit) {
  // Some 1e15 terms: only the stop ends it.
  const std::int32_t x = model.add_variable("X", 0.0, false);
  const Code value = Code().num(1e15).num(2).num(3).num(5e14).op(op::PBTBNCDF);
  // The whole wait is inside one function, so the check between instructions gets no turn and the
  // function has to look for the stop itself.
  tvtest::host().interrupt = true;
  EXPECT_EQ(run(assign(x, value)).status, run_status::INTERRUPTED);
  EXPECT_EQ(engine.env().host.stop_code, 1);
  tvtest::host().interrupt = false;
  // As in the tight loop, the stored interrupt must go before the time limit can show its own
  // status.
  engine.env().host.stop_code = 0;
  const tvtest::Scoped<std::int32_t> stop_code(engine.env().host.stop_code);
  const tvtest::Scoped<tv::RunClock> clock(engine.env().clock);
  engine.env().clock.elapsed = 5.0;  // a stopped clock past the limit
  const tvtest::Scoped<std::int32_t> timlim(icell(engine.env(), prm::TIMLIM), 1);
  // A kernel that ends within its first few ten thousand steps is not asked.
  EXPECT_EQ(run(assign(x, Code().num(1e15).num(2).num(3).op(op::PFS))).status, run_status::OK);
  EXPECT_EQ(run(assign(x, value)).status, run_status::TIME_LIMIT);
}

TEST_F(Executor, IntAndFloorGiveOneIntegerPart) {
  const std::int32_t x = model.add_variable("X", 0.0, false);
  struct Case {
    double arg, expected;
  };
  // Both functions cut toward zero, so FLOOR of -2.5 is -2 and not -3. A value one rounding step
  // below 3 counts as 3. The arguments around 2147483647 and beyond show that the result is not
  // forced through a 32-bit integer, and -1e300, which has no fraction, comes back unchanged.
  const Case cases[] = {
      {-2.5, -2.0},
      {2.9999999999999996, 3.0},
      {2147483639.5, 2147483639.0},
      {2147483645.5, 2147483645.0},
      {-2147483645.5, -2147483645.0},
      {3e9 + 0.5, 3e9},
      {-1e300, -1e300},
  };
  for (const Case& c : cases) {
    for (std::int32_t code : {op::INT, op::FLOOR}) {
      // An assertion that ends the test is used because after a failed run X would still hold the
      // result of the case before.
      ASSERT_EQ(run(assign(x, Code().num(c.arg).op(code))).status, 0) << c.arg << " " << code;
      EXPECT_EQ(model.values[x - 1], c.expected) << c.arg << " " << code;
    }
  }
}

TEST_F(Executor, NormalLinearLossInTheFarTail) {
  // mpmath 1.3: phi(7.5) - 7.5 (1 - Phi(7.5)); the density's ten-digit
  // constant limits the agreement.
  const std::int32_t x = model.add_variable("X", 0.0, false);
  ASSERT_EQ(run(assign(x, Code().num(7.5).op(op::PSL))).status, 0);
  // The tolerance is scaled by the expected value. With a fixed one such as 1e-7, a result of 0
  // would pass, and the small difference of two nearly equal terms would not be tested at all.
  EXPECT_NEAR(model.values[x - 1], 4.1151778345837655e-15, 1e-7 * 4.1151778345837655e-15);
}

TEST_F(Executor, ConditionalJumpOnUnknownValue) {
  const std::int32_t u = model.add_variable("U", 0.0, false);
  Code c;
  // The offset 1 leads to the NOP that follows anyway, so both ways are the same and only the kind
  // of the value decides the outcome. In a real run an unknown value is an error; the symbolic run
  // stops without one.
  c.op(op::PUSHV, u).op(op::IFGOTO, 1).op(op::NOP);
  EXPECT_EQ(run(c).status, run_status::WRONG_KIND);
  Code t;
  t.text("X").op(op::IFGOTO, 1).op(op::NOP);
  EXPECT_EQ(run(t).status, run_status::WRONG_KIND);
}

TEST_F(Executor, StatementsStopSetAndRelease) {
  const std::int32_t x = model.add_variable("X", 3.0);
  Code stop;
  // STOP joins the two values on the stack, a text and a number, into the message kept as the
  // second text of the record.
  stop.op(op::BEGROW).op(op::LINEMARK, 12).text("Bad X: ").op(op::PUSHV, x).op(op::STOP, 2).op(op::ENDROW, 3);
  Outcome r = run(stop);
  EXPECT_EQ(r.status, run_status::STOPPED);
  EXPECT_EQ(r.record.second_text.trimmed(), "Bad X: 3");
  // The line comes from the last LINEMARK passed before the failure.
  EXPECT_EQ(engine.env().host.error_line, 12);

  Code set;
  // The name is in lower case here and is still found.
  set.op(op::BEGROW).text("terseo").num(2).op(op::SET, 2).op(op::ENDROW, 3);
  EXPECT_EQ(run(set).status, 0);
  Code bad_set;
  bad_set.op(op::BEGROW).text("NOSUCH").num(2).op(op::SET, 2).op(op::ENDROW, 3);
  EXPECT_EQ(run(bad_set).status, run_status::BAD_SET_ARGUMENT);

  Code api;
  // The values are the number of the parameter, the word for its type and the setting. The type
  // may be written in small letters.
  api.op(op::BEGROW).num(5011).text("double").num(0.25).op(op::APISET, 3).op(op::ENDROW, 3);
  EXPECT_EQ(run(api).status, 0);
  ASSERT_EQ(engine.env().params.apiset_count, 1);
  EXPECT_EQ(apiset_entry(engine.ws(), engine.env(), 0).value, 0.25);
  Code bad_api;
  // The same parameter that took a double is refused when it is declared as LONG.
  bad_api.op(op::BEGROW).num(5011).text("LONG").num(1).op(op::APISET, 3).op(op::ENDROW, 3);
  EXPECT_EQ(run(bad_api).status, run_status::BAD_APISET);
  Code reset_api;
  // The word Default stands alone without a number or value and empties the list, so the entry
  // stored above is gone afterwards.
  reset_api.op(op::BEGROW).text("Default").op(op::APISET, 1).op(op::ENDROW, 3);
  EXPECT_EQ(run(reset_api).status, 0);
  EXPECT_EQ(engine.env().params.apiset_count, 0);

  Code rel;
  rel.op(op::BEGROW).op(op::PUSHV, x).op(op::RELEASE).op(op::ENDROW, 3);
  EXPECT_EQ(run(rel).status, 0);
  EXPECT_FALSE(model.fixed[x - 1]);
  EXPECT_TRUE(model.has_value[x - 1]);  // kept as a starting value
  Code bad_rel;
  // A constant is no variable, so there is nothing that could be released.
  bad_rel.op(op::BEGROW).num(1).op(op::RELEASE).op(op::ENDROW, 3);
  EXPECT_EQ(run(bad_rel).status, run_status::BAD_RELEASE);
}

TEST_F(Executor, AttributeElementsAndMembership) {
  const std::int32_t s = model.add_primitive_set(3);
  const std::int32_t a = model.add_attribute(s, "COST");
  const std::int32_t first = model.attribute_element(a, 1);
  // COST(2) = 5; then X = COST(2) + @IN(S, 3) + @SIZE(S) + @INDEX(S, 'M3').
  Code c;
  // PUSHS replaces the index 2 on the stack by the element of COST, which then serves as the
  // target of the assignment just as a plain variable would.
  c.op(op::BEGROW).num(2).op(op::PUSHS, a, s).num(5).op(op::ENDROW, 0);
  const std::int32_t x = model.add_variable("X", 0.0, false);
  // 3 is a member of S, so IN leaves 1. ADD then joins it to COST(2).
  c.op(op::BEGROW).op(op::PUSHV, x).num(2).op(op::PUSHS, a, s).num(3).op(op::IN, s).op(op::ADD);
  c.op(op::SIZE, s).op(op::ADD).text("M3").op(op::INDEX, s).op(op::ADD).op(op::ENDROW, 0);
  EXPECT_EQ(run(c).status, 0);
  // Variable numbers count from 1 and values from 0, so the place first holds the second element.
  EXPECT_EQ(model.values[first], 5.0);
  EXPECT_EQ(model.values[x - 1], 5.0 + 1.0 + 3.0 + 3.0);
  Code out;
  // The set has three members, so index 4 leads to no element; the record names the set for the
  // message.
  out.op(op::BEGROW).num(4).op(op::PUSHS, a, s).op(op::ENDROW, 3);
  const Outcome r = run(out);
  EXPECT_EQ(r.status, run_status::MISSING_VARIABLE);
  EXPECT_EQ(r.record.code[1], s);
}

TEST_F(Executor, SymbolicRunCapturesDomainErrorsAndGoesOn) {
  const std::int32_t s = model.add_primitive_set(5);
  // @SUM( S(I): @SQRT( -I)) then a conditional jump on the sum.
  Code c;
  c.op(op::PUSHZ, 1).op(op::SETUP, s);
  const std::int32_t top = c.here();
  c.op(op::GETNEXT, 0);
  const std::int32_t exit_operand = c.last();
  // The square root of -1 to -5 fails for each member. The symbolic run captures the error and
  // goes on, so the loop reaches its end with five entries.
  c.op(op::PUSHX, 1).op(op::NEGATE).op(op::SQRT).op(op::ADD).op(op::GOTO, c.to(top));
  c.patch(exit_operand, c.here());
  // The jump needs the value of the sum. That is where the captured errors become the status of
  // the run.
  c.op(op::POPSET).op(op::IFGOTO, 1).op(op::NOP);
  const Outcome r = run(c, false);
  EXPECT_EQ(r.status, run_status::DOMAIN);
  EXPECT_EQ(r.record.value[0], -5.0);  // the error of the last captured entry
  const Outcome e = run(c, true);      // for real, the first error ends the run
  EXPECT_EQ(e.status, run_status::DOMAIN);
  // The real run ends at the first member, so it reports -1 where the symbolic run reports -5.
  EXPECT_EQ(e.record.value[0], -1.0);
}

TEST_F(Executor, SymbolicRunMarksTheVariablesItMeets) {
  const std::int32_t a = model.add_variable("A", 1.0);
  const std::int32_t b = model.add_variable("B", 2.0);
  model.add_variable("C", 3.0);
  Code c;
  // B is pushed before A, so the order of meeting differs from the order of the numbers and the
  // list can be told apart from a sorted one.
  c.op(op::BEGROW).op(op::PUSHV, b).op(op::PUSHV, a).op(op::ADD).op(op::ENDROW, 1);
  c.install(engine.ws(), engine.env());
  std::int32_t markers[3] = {0, 0, 0}, list[8] = {};
  Outcome r;
  // The caller owns both arrays: one marker for each variable of the model, and a list with the
  // capacity given below. The run sets a marker and adds a list entry when it meets a variable,
  // even one that has a value.
  r.cells.markers = markers;
  r.cells.marked_list = list;
  r.cells.marked_capacity = 8;
  std::int32_t last = c.last();
  XECUTES_P(engine.ws(), engine.env(), 1, last, false, r.cells, r.record, r.status, &model);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.cells.marked_count, 2);
  EXPECT_EQ(list[0], b);
  EXPECT_EQ(list[1], a);
  EXPECT_EQ(markers[0], 1);
  EXPECT_EQ(markers[1], 1);
  // C is in the model but not in the code, so its marker stays 0.
  EXPECT_EQ(markers[2], 0);
  EXPECT_EQ(r.cells.rows_ended, 1);
}

TEST_F(Executor, SymbolicRunDefinesRowsWithTheirFramesAndVariables) {
  const std::int32_t s = model.add_primitive_set(3);
  const std::int32_t flow = model.add_attribute(s, "FLOW");  // decision variables
  const std::int32_t cap = model.add_variable("CAP", 10.0);  // data
  // MAX = FLOW(1);  @FOR( S(I): FLOW(I) * CAP <= 5);
  Code c;
  // The operand of ENDROW becomes the type of the row: 2 for this objective, 1 for the constraints
  // below.
  c.op(op::BEGROW).op(op::LINEMARK, 3).num(1).op(op::PUSHS, flow, s).op(op::ENDROW, 2);
  c.op(op::BEGFOR).op(op::LINEMARK, 4).op(op::SETUP, s);
  const std::int32_t top = c.here();
  c.op(op::GETNEXT, 0);
  const std::int32_t exit_operand = c.last();
  // The index is pushed and turned into FLOW(I), so each pass of the loop defines a row with a
  // variable of its own.
  c.op(op::BEGROW).op(op::LINEMARK, 4).op(op::PUSHX, 1).op(op::PUSHS, flow, s).op(op::PUSHV, cap);
  c.op(op::MUL).num(5).op(op::SUB).op(op::ENDROW, 1).op(op::GOTO, c.to(top));
  c.patch(exit_operand, c.here());
  c.op(op::POPSET).op(op::ENDFOR);
  c.install(engine.ws(), engine.env());
  Outcome r;
  // The run copies this number into each row it defines.
  r.cells.expression = 7;
  std::int32_t last = c.last();
  XECUTES_P(engine.ws(), engine.env(), 1, last, false, r.cells, r.record, r.status, &model);
  ASSERT_EQ(r.status, 0);
  // One row for the objective and one for each of the three members of S.
  EXPECT_EQ(r.cells.rows_ended, 4);
  EXPECT_EQ(r.cells.objective_row, 1);
  EXPECT_EQ(r.cells.unfinished, 0);
  const auto& rows = r.cells.rows;
  EXPECT_EQ(rows[RL_TYPE], (std::vector<std::int32_t>{2, 1, 1, 1}));
  EXPECT_EQ(rows[RL_EXPRESSION], (std::vector<std::int32_t>{7, 7, 7, 7}));
  EXPECT_EQ(rows[RL_FRAME], (std::vector<std::int32_t>{1, 2, 3}));
  // Each entry is the end of a row's part in RL_FRAME, and the part starts where the row before
  // ended. Row 1 stands outside a loop and has none; row 3 has the entry from 1 to 2, which is its
  // index 2.
  EXPECT_EQ(rows[RL_FRAME_END], (std::vector<std::int32_t>{0, 1, 2, 3}));
  const std::int32_t f1 = model.attribute_element(flow, 1);
  EXPECT_EQ(rows[RL_VARS], (std::vector<std::int32_t>{f1, f1, f1 + 1, f1 + 2}));  // CAP is data
  // The ends work as for the frames: row 1 uses the first entry, and each row here has one
  // variable. FLOW(1) appears twice because it is listed anew for the objective and for the first
  // constraint.
  EXPECT_EQ(rows[RL_VARS_END], (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(r.cells.line_reached, 4);
}

TEST_F(Executor, SymbolicRunStopsUnfinishedAtAnUnknownCondition) {
  const std::int32_t u = model.add_variable("U", 0.0, false);
  Code c;
  // U has no value, so the comparison has none either and the run cannot choose a way.
  c.op(op::BEGROW).op(op::PUSHV, u).num(1).op(op::CMPGT).op(op::IFGOTO, 1).op(op::NOP).op(op::ENDROW, 1);
  const Outcome r = run(c, false);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.cells.unfinished, 1);
  // The run stops at the jump, so the row that BEGROW opened is never closed and does not count.
  EXPECT_EQ(r.cells.rows_ended, 0);
  EXPECT_EQ(r.record.code[1], -1);  // a comparison: no single variable to name
  Code direct;
  direct.op(op::BEGROW).op(op::PUSHV, u).op(op::IFGOTO, 1).op(op::NOP).op(op::ENDROW, 1);
  const Outcome d = run(direct, false);
  EXPECT_EQ(d.cells.unfinished, 1);
  // Here the condition is the variable itself, and the record can name it.
  EXPECT_EQ(d.record.code[1], u);
}

TEST_F(Executor, ParallelRunsKeepTheirOwnStacksAndRecords) {
  const std::int32_t s = model.add_primitive_set(40);
  const std::int32_t v = model.add_variable("V", 0.25);
  // Expression A: @SUM( S(I): @LOG( I * V)) + @SUM( S(I): @SQRT( -I * F)), then a
  // jump on it, at two different positions of one code block (F = 1 and 2), so
  // that each run captures 40 errors and ends with the last one.
  Code c;
  std::int32_t starts[2], ends[2];
  for (int e = 0; e < 2; ++e) {
    starts[e] = c.here();
    c.op(op::PUSHZ, 1).op(op::SETUP, s);
    std::int32_t top = c.here();
    c.op(op::GETNEXT, 0);
    std::int32_t exit_operand = c.last();
    // I * V runs from 0.25 to 10, so this first loop raises no error; it makes the runs read the
    // shared model and open a loop before the failing one.
    c.op(op::PUSHX, 1).op(op::PUSHV, v).op(op::MUL).op(op::LOG).op(op::ADD).op(op::GOTO, c.to(top));
    c.patch(exit_operand, c.here());
    c.op(op::POPSET).op(op::PUSHZ, 1).op(op::SETUP, s);
    top = c.here();
    c.op(op::GETNEXT, 0);
    exit_operand = c.last();
    // The argument is -I * F. The last member gives -40 in the first expression and -80 in the
    // second, so a record taken from the other run would be noticed.
    c.op(op::PUSHX, 1).op(op::NEGATE).num(e + 1.0).op(op::MUL).op(op::SQRT).op(op::ADD).op(op::GOTO, c.to(top));
    c.patch(exit_operand, c.here());
    c.op(op::POPSET).op(op::ADD).op(op::IFGOTO, 1).op(op::NOP);
    ends[e] = c.last();
  }
  // The code is installed once, before the threads start; the runs read it together and differ in
  // their start and end.
  c.install(engine.ws(), engine.env());
  struct Result {
    std::int32_t status;
    double value;
    std::int32_t position;
  };
  // Record, cells and status are local to the call, so what the runs share is the engine, the code
  // and the model.
  auto one_run = [&](int e) {
    EXEC_ERROR_RECORD rec;
    CLEAR_EXEC_ERROR(rec);
    XecutesCells cells;
    std::int32_t status = -1, last = ends[e];
    XECUTES_P(engine.ws(), engine.env(), starts[e], last, false, cells, rec, status, &model);
    return Result{status, rec.value[0], rec.code[2]};
  };
  // The runs made one after the other supply the expected values for the parallel ones.
  const Result serial[2] = {one_run(0), one_run(1)};
  ASSERT_EQ(serial[0].status, run_status::DOMAIN);
  EXPECT_EQ(serial[0].value, -40.0);
  EXPECT_EQ(serial[1].value, -80.0);
  // Captured errors occupy blocks of the shared workspace. The number of free ids is taken after
  // the serial runs, so a list left behind by a parallel run would lower it.
  const std::int32_t before = engine.env().blocks.freeids;

  constexpr int RUNS = 64;
  Result parallel[RUNS];
#pragma omp parallel for num_threads(8) schedule(dynamic, 1)
  // Odd and even runs use different expressions, so threads work on both at once. Each writes only
  // its own place in the array, and the comparison waits until all have ended.
  for (int i = 0; i < RUNS; ++i) parallel[i] = one_run(i % 2);
  for (int i = 0; i < RUNS; ++i) {
    EXPECT_EQ(parallel[i].status, serial[i % 2].status) << i;
    EXPECT_EQ(parallel[i].value, serial[i % 2].value) << i;
    EXPECT_EQ(parallel[i].position, serial[i % 2].position) << i;
  }
  EXPECT_EQ(engine.env().blocks.freeids, before);  // every captured-error list released
}

TEST_F(Executor, RunOfACalculationSectionMergesOnlyFailures) {
  const std::int32_t x = model.add_variable("X", 0.0, false);
  TVKTYPE& env = engine.env();
  // A value that no run here produces, so it shows whether a successful run touches the message
  // fields.
  env.run_error.msg_real[0] = 77.0;
  Code ok = assign(x, num(1));
  ok.install(engine.ws(), env);
  std::int32_t status;
  RUN_XECUTES_P(engine.ws(), env, 1, ok.last(), status, &model);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(env.run_error.msg_real[0], 77.0);
  Code bad = assign(x, Code().num(-4).op(op::SQRT));
  bad.install(engine.ws(), env);
  RUN_XECUTES_P(engine.ws(), env, 1, bad.last(), status, &model);
  EXPECT_EQ(status, run_status::DOMAIN);
  // The failing argument of the square root has replaced the 77.
  EXPECT_EQ(env.run_error.msg_real[0], -4.0);
  EXPECT_EQ(env.host.error_line, 7);  // the message lists the failing line
  EXPECT_EQ(env.host.error_line_known, 1);
  // A later failure that sets other fields shows none of the earlier
  // inserts, texts and line included.
  env.text.msg_text2.set("AN EARLIER TEXT");
  const std::int32_t s = model.add_primitive_set(2);
  const std::int32_t a = model.add_attribute(s, "A");
  Code missing;
  // Index 3 is outside the set of two members. The statement carries no LINEMARK, so the line of
  // the failure before must not be shown for it.
  missing.op(op::BEGROW).num(3).op(op::PUSHS, a, s).op(op::ENDROW, 3);
  missing.install(engine.ws(), env);
  RUN_XECUTES_P(engine.ws(), env, 1, missing.last(), status, &model);
  EXPECT_EQ(status, run_status::MISSING_VARIABLE);
  EXPECT_EQ(env.run_error.msg_int[2], s);
  // The -4 of the earlier failure is gone although this error sets no real value.
  EXPECT_EQ(env.run_error.msg_real[0], 0.0);
  EXPECT_EQ(env.text.msg_text2.view().find_first_not_of(' '), std::string_view::npos);
  EXPECT_EQ(env.host.error_line_known, 0);  // the run met no line mark
}

TEST_F(Executor, TextTemporariesAreLimited) {
  Code c;
  // Every second text is empty; all of them count, so 128 are the most a run can hold.
  for (int i = 0; i < 128; ++i) c.text(i % 2 ? "" : "AB");
  EXPECT_EQ(run(c).status, 0);
  const std::int32_t free_ids = engine.env().blocks.freeids;
  // The 129th text fails the run. The number of free ids was taken before it, so the comparison
  // covers the release after a failure.
  c.text("X");
  EXPECT_EQ(run(c).status, run_status::TOO_MANY_TEXTS);
  EXPECT_EQ(engine.env().blocks.freeids, free_ids);  // all released again
}

namespace {
struct SolveCall {
  std::int32_t mode;
  std::vector<std::int32_t> submodels;
  std::string file;
  std::int32_t argument;
};
// Kept outside the fixture because the replaced driver is a plain function that knows nothing of
// the test object. The test empties the list before use.
std::vector<SolveCall> solve_calls;
std::int32_t stop_after_solve = 0;
void recording_solver(std::int32_t*, TVKTYPE& env, std::int32_t mode, std::int32_t n, const std::int32_t* subs,
                      std::int32_t argument, std::string_view file, std::int32_t& status) {
  // The submodel numbers and the file name are copied, so the call can be examined after the
  // caller's own storage is gone.
  solve_calls.push_back({mode, std::vector<std::int32_t>(subs, subs + n), std::string(file), argument});
  // Imitates a solve that ended with this stop code, 0 for a normal end, while the status stays 0.
  env.host.stop_code = stop_after_solve;
  status = 0;
}
}  // namespace

TEST_F(Executor, SolveStatementsCallTheDriverWithTheirSubmodels) {
  // Puts the recording function in the place of the driver for this test and restores the real one
  // at its end.
  const tvtest::Scoped<decltype(upward().solver)> solver(upward().solver, recording_solver);
  const tvtest::Scoped<tv::RunClock> clock(engine.env().clock);
  const tvtest::Scoped<std::int32_t> stop_code(engine.env().host.stop_code);
  const tvtest::Scoped<std::int32_t> timlim(icell(engine.env(), prm::TIMLIM));
  const tvtest::Scoped<std::int32_t> stop_after(stop_after_solve);
  engine.env().clock.elapsed = 3.0;  // a stopped clock
  solve_calls.clear();
  Code c;
  c.op(op::BEGROW).op(op::SOLVE, 0).op(op::ENDROW, 3);
  // GEN is followed by its count 2 and that many submodel numbers; the second number, 5, is
  // appended as a bare word.
  c.op(op::BEGROW).op(op::GEN, 2, 3).words.push_back(5);
  c.op(op::ENDROW, 3);
  EXPECT_EQ(run(c).status, 0);
  ASSERT_EQ(solve_calls.size(), 2u);
  EXPECT_EQ(solve_calls[0].mode, 8);
  // A count of 0 gives an empty list, which stands for the whole model.
  EXPECT_TRUE(solve_calls[0].submodels.empty());
  EXPECT_EQ(solve_calls[1].mode, 9);
  EXPECT_EQ(solve_calls[1].submodels, (std::vector<std::int32_t>{3, 5}));
  Code smps;
  // The file name and the submodel number come from the stack, not from operands as with GEN; the
  // operand 2 counts both.
  smps.op(op::BEGROW).text("out.mps").num(4).op(op::SMPS, 2).op(op::ENDROW, 3);
  EXPECT_EQ(run(smps).status, 0);
  EXPECT_EQ(solve_calls.back().mode, 18);
  EXPECT_EQ(solve_calls.back().file, "out.mps");
  EXPECT_EQ(solve_calls.back().submodels, (std::vector<std::int32_t>{4}));
  // @GENSCENE( k): the whole model, scenario k.
  Code scene;
  scene.op(op::BEGROW).num(3).op(op::GENSCEN, 1).op(op::ENDROW, 3);
  EXPECT_EQ(run(scene).status, 0);
  EXPECT_EQ(solve_calls.back().mode, 20);
  EXPECT_TRUE(solve_calls.back().submodels.empty());
  EXPECT_EQ(solve_calls.back().argument, 3);
  // A time-limit stop ends the section only when the limit applies.
  stop_after_solve = 2;
  icell(engine.env(), prm::TIMLIM) = 0;
  EXPECT_EQ(run(c).status, run_status::TIME_LIMIT);
  icell(engine.env(), prm::TIMLIM) = 100;
  // The clock stands at 3 of 100 seconds, so the limit of the whole run is not reached. The stop
  // belongs to that one solve: its code is cleared and the section goes on.
  EXPECT_EQ(run(c).status, 0);
  EXPECT_EQ(engine.env().host.stop_code, 0);
  stop_after_solve = 1;
  // An interrupt ends the section although the time limit is still far away.
  EXPECT_EQ(run(c).status, run_status::INTERRUPTED);
}

TEST_F(Executor, SeparateExpressionCodeRunsByNumber) {
  const std::int32_t x = model.add_variable("X", 0.0, false);
  Code main_code;
  main_code.op(op::NOP);
  main_code.install(engine.ws(), engine.env());
  // Noted so that the end of the test can show that running a separate block leaves the main code
  // block in its place.
  const std::int32_t main_block = main_code_block(engine.env());
  // Two expressions in a code block of their own: X = 5 and X = X * 3.
  Code exprs = assign(x, num(5));
  // The position after the first expression, which is where the second one begins once its words
  // are appended.
  const std::int32_t second = exprs.here();
  Code times = assign(x, Code().op(op::PUSHV, x).num(3).op(op::MUL));
  exprs.words.insert(exprs.words.end(), times.words.begin(), times.words.end());
  std::int32_t block = 0, starts = 0, err = 0;
  std::int64_t size = static_cast<std::int64_t>(exprs.words.size());
  SETBLK(BT_INT, size, engine.ws(), engine.env(), block, err);
  std::copy(exprs.words.begin(), exprs.words.end(), block_words(engine.ws(), engine.env(), block));
  size = 3;
  SETBLK(BT_INT, size, engine.ws(), engine.env(), starts, err);
  std::int32_t* s = block_words(engine.ws(), engine.env(), starts);
  // Expression n begins at entry n of this table and ends just before the next one, so two
  // expressions need a third entry one past the last word. Positions count from 1.
  s[0] = 1;
  s[1] = second;
  s[2] = exprs.here();
  std::int32_t status = -1;
  RUN_XECUTES_EXPR(engine.ws(), engine.env(), block, starts, 1, status, &model);
  EXPECT_EQ(status, 0);
  RUN_XECUTES_EXPR(engine.ws(), engine.env(), block, starts, 2, status, &model);
  // 5 * 3: the second expression reads what the first one stored, so the result shows that each
  // number ran its own words.
  EXPECT_EQ(model.values[x - 1], 15.0);
  EXPECT_EQ(main_code_block(engine.env()), main_block);
}

// @DEBUG reaches the model debugger, which finds no model text here.
TEST_F(Executor, DebugStatementRunsTheModelDebugger) {
  Code c;
  c.op(op::BEGROW).op(op::DEBUG, 0).op(op::ENDROW, 3);
  c.install(engine.ws(), engine.env());
  Outcome r;
  std::int32_t last = c.last();
  // Set to a number other than the expected 5, so the check shows that this run issued the
  // message. The status is 0 all the same: the lack of model text is reported and does not fail
  // the run.
  engine.env().host.last_message_number = -1;
  XECUTES_P(engine.ws(), engine.env(), 1, last, true, r.cells, r.record, r.status, &model);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(engine.env().host.last_message_number, 5);
}
