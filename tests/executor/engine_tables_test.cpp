// The interpreters on the engine's own model tables, as the compiler lays
// them out: scalars, attribute elements of primitive and derived sets.
#include <gtest/gtest.h>

#include "executor/helpers.h"
#include "executor/value_stack.h"
#include "executor/xecutes.h"
#include "fake_model.h"
#include "kernel/upward_services.h"
#include "model/model_tables.h"
#include "support/model_fixture.h"
#include "support/scoped.h"

using namespace tv;
using tvtest::Code;

// These tests build small models through ModelFixture and run hand-assembled code or a derivative
// routine against the engine's real tables. The set-up order matters: sets and attributes come
// first, number_variables follows, and ADD_VARS then makes room for the variables. Results are
// read back through model_tables, so each check covers both the executor's writes and the table
// lookup.
TEST(EngineTables, CalculationStatementsReadAndWriteTheVariableTables) {
  tvtest::Engine e;
  tvtest::ModelFixture f(e);
  const int cities = f.primitive_set("CITIES", {"AMS", "BER", "PAR"});
  const int demand = f.attribute("DEMAND");
  // Member 1 is (AMS, BER) and member 2 is (PAR, AMS), so COST(3, 1) below is element 2 of COST.
  const int links = f.derived_set("LINKS", {cities, cities}, false, {{1, 2}, {3, 1}});
  const int cost = f.attribute("COST");
  const int total = f.scalar("TOTAL");
  f.number_variables();
  std::int32_t err = 0;
  ADD_VARS(e.ws(), e.env(), e.env().compiler.tables.vars.count, err);
  ASSERT_EQ(err, 0);
  set_entry(e.ws(), e.env(), ST_GENERATED, links) = 1;

  // DEMAND(2) = 7; COST(3, 1) = 2.5; TOTAL = DEMAND(2) * COST(3, 1) + @INDEX(CITIES, 'par').
  Code c;
  // An assignment pushes its subscripts, resolves the target with PUSHS, then pushes the value;
  // ENDROW with operand 0 stores it.
  c.op(op::BEGROW).num(2).op(op::PUSHS, demand, cities).num(7).op(op::ENDROW, 0);
  c.op(op::BEGROW).num(3).num(1).op(op::PUSHS, cost, links).num(2.5).op(op::ENDROW, 0);
  c.op(op::BEGROW).op(op::PUSHV, total).num(2).op(op::PUSHS, demand, cities).num(3).num(1);
  c.op(op::PUSHS, cost, links).op(op::MUL).text("par").op(op::INDEX, cities).op(op::ADD);
  c.op(op::ENDROW, 0);
  c.install(e.ws(), e.env());
  std::int32_t status = -1;
  RUN_XECUTES_P(e.ws(), e.env(), 1, c.last(), status);
  ASSERT_EQ(status, 0);
  ModelAccess& tables = model_tables(e.ws(), e.env());
  // The product is 17.5 and 'par' matches PAR, member 3, despite its case, giving 20.5.
  EXPECT_EQ(tables.variable_value(total), 7 * 2.5 + 3);
  EXPECT_EQ(tables.variable_value(tables.attribute_element(cost, 2)), 2.5);
  // Only the assigned tuple gains a value; its neighbour in the same attribute stays unset.
  EXPECT_FALSE(tables.variable_has_value(tables.attribute_element(cost, 1)));
  EXPECT_EQ(tables.variable_name(tables.attribute_element(cost, 2)), "COST( PAR, AMS)");

  // A tuple that is no member of the derived set.
  Code bad;
  // The pair (2, 2) fails at the PUSHS lookup, and the error record carries the number of the set
  // that was searched.
  bad.op(op::BEGROW).num(2).num(2).op(op::PUSHS, cost, links).op(op::ENDROW, 3);
  bad.install(e.ws(), e.env());
  RUN_XECUTES_P(e.ws(), e.env(), 1, bad.last(), status);
  EXPECT_EQ(status, run_status::MISSING_VARIABLE);
  EXPECT_EQ(e.env().run_error.msg_int[2], links);
}

TEST(EngineTables, RowDerivativeByForwardDifference) {
  tvtest::Engine e;
  tvtest::ModelFixture f(e);
  const int x = f.scalar("X");
  f.number_variables();
  std::int32_t err = 0;
  ADD_VARS(e.ws(), e.env(), 1, err);
  ASSERT_EQ(err, 0);
  GeneratedTables& g = e.env().generator.tables;
  std::int64_t size = 4;
  SETBLK(BT_DOUBLE, size, e.ws(), e.env(), g.row_real_id[RT_RESIDUAL], err);
  g.numcon = 1;
  ModelAccess& tables = model_tables(e.ws(), e.env());
  tables.set_variable_value(x, 2.0);
  // The stored residual agrees with the row function at X = 2, so the difference quotient has a
  // consistent base.
  reinterpret_cast<double*>(block_words(e.ws(), e.env(), g.row_real_id[RT_RESIDUAL]))[0] = 12.0;  // 3 x^2
  const tvtest::Scoped<decltype(upward().eval_row)> eval_row(upward().eval_row);
  upward().eval_row = [](std::int32_t* ws, TVKTYPE& env, std::int32_t, double& value, std::int32_t& st) {
    const double v = model_tables(ws, env).variable_value(1);
    value = 3 * v * v;
    st = 0;
  };
  double d = 0.0;
  std::int32_t status = -1;
  ROW_DERIVATIVE(e.ws(), e.env(), 1, x, d, status);
  EXPECT_EQ(status, 0);
  // The step is 2^-12, which is exact in binary; the quotient is 12 + 3h, about 12.00073, not the
  // analytic 12.
  const double h = 0.000244140625;
  EXPECT_DOUBLE_EQ(d, (3 * (2 + h) * (2 + h) - 12.0) / h);
  EXPECT_EQ(tables.variable_value(x), 2.0);
  // The evaluator's own status 3 is reported by ROW_DERIVATIVE as 1.
  upward().eval_row = [](std::int32_t*, TVKTYPE&, std::int32_t, double&, std::int32_t& st) { st = 3; };
  ROW_DERIVATIVE(e.ws(), e.env(), 1, x, d, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(tables.variable_value(x), 2.0) << "the value comes back after a failure too";
}
