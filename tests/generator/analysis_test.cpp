// The structural analysis through the generator driver: which variables the
// equalities fix, in which order and with which values, what it reports when
// it cannot, and that the threads do not change the result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "generator/generate_model.h"
#include "generator/root_solver.h"
#include "generator/scalar_model.h"
#include "kernel/fortran_format.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_names.h"
#include "model/model_state.h"
#include "model/value_storage.h"
#include "pelka.h"
#include "support/loaded_lp.h"

namespace {

using tvtest::host;

struct CompiledModel : tvtest::CompiledModel {
  using tvtest::CompiledModel::CompiledModel;
  ~CompiledModel() { tv::RLSGENERATED(ws(), env()); }
};

struct Outcome {
  bool generated = false;
  std::vector<int> messages;
  // "NAME=VALUE@ROW" of each fixed variable, in solve order.
  std::vector<std::string> fixed;
  std::int32_t explicit_vars = 0;
};

std::string name(CompiledModel& m, bool row, std::int32_t k) {
  char buf[800];
  const std::int32_t n = row ? tv::ROW_NAME(m.ws(), m.env(), k, buf, 800) : tv::VAR_NAME(m.ws(), m.env(), k, buf, 800);
  return std::string(buf, static_cast<std::size_t>(n));
}

Outcome generate(CompiledModel& m) {
  Outcome o;
  host().output.clear();
  host().calls.clear();
  std::int32_t skipped = 0;
  o.generated = tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0) != 0;
  for (const std::string& call : host().calls)
    if (call.rfind("EBOX ", 0) == 0) o.messages.push_back(std::stoi(call.substr(5)));
  if (!o.generated) return o;
  const tv::GeneratorState& g = m.env().generator;
  const std::int32_t* vars = tv::block_words(m.ws(), m.env(), g.var_order_id);
  const std::int32_t* rows = tv::block_words(m.ws(), m.env(), g.tables.row_int_id[tv::RT_ORDER]);
  const auto* values = reinterpret_cast<const double*>(
      tv::block_words(m.ws(), m.env(), m.env().compiler.tables.vars.real_id[tv::VT_VALUE]));
  for (std::int32_t k = 0; k < g.tables.nfixed; ++k)
    o.fixed.push_back(name(m, false, vars[k]) + "=" + tv::shortest_real(values[vars[k] - 1]) + "@" +
                      name(m, true, rows[k]));
  o.explicit_vars = g.explicit_vars;
  return o;
}

std::vector<std::string> model(const std::vector<std::string>& rows) {
  std::vector<std::string> text = {"MODEL:", "SETS:", " S /1..4/: Y;", "ENDSETS"};
  text.insert(text.end(), rows.begin(), rows.end());
  text.push_back("END");
  return text;
}

TEST(Analysis, AChainOfEqualitiesIsSolvedInDependencyOrder) {
  CompiledModel m({"MODEL:", "MIN = Z;", "Z = X + Q;", "Q = 2 * X;", "[ONE] X = 1;", "END"});
  const Outcome o = generate(m);
  ASSERT_TRUE(o.generated) << host().output;
  EXPECT_EQ(o.fixed, (std::vector<std::string>{"X=1@ONE", "Q=2@3", "Z=3@2"}));
  EXPECT_EQ(o.explicit_vars, 0);
  TVKTYPE& env = m.env();
  // Positions 1..3 of both orders, mark 4, fixed in pass 1; the objective
  // is the only row left, a constant for the solver.
  const std::int32_t* position = tv::block_words(m.ws(), env, env.generator.var_position_id);
  const std::int32_t* mark = tv::block_words(m.ws(), env, env.compiler.tables.vars.int_id[tv::VT_MARK]);
  const std::int32_t* when = tv::block_words(m.ws(), env, env.compiler.tables.vars.int_id[tv::VT_FIXED_PASS]);
  for (std::int32_t v = 1; v <= env.compiler.tables.vars.count; ++v) {
    EXPECT_LE(position[v - 1], 3);
    EXPECT_EQ(mark[v - 1], 4);
    EXPECT_EQ(tv::FIXED_PASS_OF(when[v - 1]), 1);
  }
  EXPECT_EQ(env.generator.explicit_rows, 1);
  EXPECT_EQ(tvtest::read_loaded_lp(reinterpret_cast<pxModel>(env.run.px_model)).constant, 3.0);
}

struct Case {
  const char* what;
  std::vector<std::string> rows;
  std::vector<std::string> fixed;
  std::vector<int> messages;
  std::function<void(TVKTYPE&)> setup;
};

TEST(Analysis, WhatTheEqualitiesFix) {
  const std::vector<Case> cases = {
      {"a 2x2 block stays for the solver, and so does a row that needs it",
       {"MIN = X + W;", "X + W = 3;", "X - W = 1;", "V = X + W;"},
       {},
       {},
       nullptr},
      {"a nonlinear row with one root",
       {"MIN = W;", "X ^ 3 = 8;", "@EXP(Q) = 5;", "W = X + Q;"},
       {"X=2@2", "Q=1.609437912434101@3", "W=3.609437912434101@4"},
       {},
       nullptr},
      {"a free variable's root may be negative", {"MIN = Q;", "@FREE(X);", "X + 5 = 0;", "Q >= X;"}, {"X=-5@2"}, {}, nullptr},
      {"a variable's bounds hold its root back", {"MIN = Q;", "X + 5 = 0;", "Q >= X;"}, {}, {72}, nullptr},
      {"an integer variable needs an integer root", {"MIN = Q;", "2 * X = 5;", "@GIN(X);", "Q >= X;"}, {}, {72}, nullptr},
      {"an integer root", {"MIN = Q;", "2 * X = 6;", "@GIN(X);", "Q >= X;"}, {"X=3@2"}, {}, nullptr},
      {"an integer variable whose bounds hold no integer",
       {"MIN = Q;", "X = 2.5;", "@GIN(X);", "@BND(2.2, X, 2.8);", "Q >= X;"},
       {},
       {72},
       nullptr},
      {"a row without a root", {"MIN = Q;", "X ^ 2 + 1 = 0;", "Q >= X;"}, {}, {72}, nullptr},
      {"roots that are not unique leave the variable to the solver",
       {"MIN = X + Q;", "@ABS(X - 2) + @ABS(X - 3) = 1;", "Q >= 1;"},
       {},
       {},
       nullptr},
      // Its rows follow those of the first pass.
      {"an expression waits for the value it needs",
       {"MIN = @SUM(S(I): Y(I));", "@FOR(S(I) | I #LE# X: Y(I) >= 1);", "X = 2;"},
       {"X=2@2"},
       {},
       nullptr},
      {"a value that is never fixed leaves the model ill defined",
       {"MIN = @SUM(S(I): Y(I));", "@FOR(S(I) | I #LE# X: Y(I) >= 1);", "X >= 2;"},
       {},
       {63},
       nullptr},
      // No equality has a single unknown: the reduction cannot fix X, and
      // the expression waiting for it leaves the model ill defined.
      {"equalities of two unknowns leave the value open",
       {"MIN = @SUM(S(I): Y(I));", "@FOR(S(I) | I #LE# X: Y(I) >= 1);", "X + W = 2;", "X - W = 0;"},
       {},
       {63},
       nullptr},
      // Unknowns are counted once however often they stand in the row.
      {"a variable written twice is a row's one unknown", {"MIN = Q;", "X + 3 * X = 8;", "Q >= X;"}, {"X=2@2"}, {}, nullptr},
      {"a subscript that is never fixed", {"MIN = @SUM(S(I): Y(I));", "Y(X) >= 1;", "X >= 2;"}, {}, {63}, nullptr},
      {"two objectives", {"MIN = X;", "MAX = Q;", "X >= 1;", "Q <= 2;"}, {}, {68}, nullptr},
      {"SUBOUT 0 fixes nothing",
       {"MIN = Q;", "X = 1;", "Q >= X;"},
       {},
       {},
       [](TVKTYPE& env) { tv::icell(env, tv::prm::SUBOUT) = 0; }},
      {"SUBOUT 3 solves only rows linear in their variable",
       {"MIN = Q + W;", "X ^ 2 = 4;", "W = 3 * X + 1;", "Q = 2;"},
       {"Q=2@4"},
       {},
       [](TVKTYPE& env) { tv::icell(env, tv::prm::SUBOUT) = 3; }},
      // Nothing can be matched, and an expression waits for X: the analysis
      // goes on to its ill-defined test instead of ending without the rows.
      {"an unmatched pass goes on with the passes",
       {"MIN = @SUM(S(I): Y(I));", "X ^ 2 = 4;", "@FOR(S(I) | I #LE# X: Y(I) >= 1);"},
       {},
       {63},
       [](TVKTYPE& env) { tv::icell(env, tv::prm::SUBOUT) = 3; }},
  };
  for (const Case& c : cases) {
    CompiledModel m(model(c.rows));
    if (c.setup) c.setup(m.env());
    const Outcome o = generate(m);
    EXPECT_EQ(o.generated, c.messages.empty()) << c.what << "\n" << host().output;
    EXPECT_EQ(o.fixed, c.fixed) << c.what;
    EXPECT_EQ(o.messages, c.messages) << c.what << "\n" << host().output;
  }
}

// Every row keeps the fixed variables it uses (the dual prices of the rows
// that fixed them are recovered through them), also the rows that fix
// nothing and are defined without running their bodies while nothing is
// fixed yet.
TEST(Analysis, EveryRowKeepsItsFixedVariables) {
  CompiledModel m(
      model({"MIN = Q + X + W;", "X = 1;", "W = X + 2;", "Q + 2 * X >= 3;", "Q <= 5;", "@FOR(S(I): Y(I) <= W * I);"}));
  const Outcome o = generate(m);
  ASSERT_TRUE(o.generated) << host().output;
  ASSERT_EQ(o.fixed, (std::vector<std::string>{"X=1@2", "W=3@3"}));
  const tv::GeneratedTables& g = m.env().generator.tables;
  const std::int32_t* start = tv::block_words(m.ws(), m.env(), g.row_int_id[tv::RT_VARS_START]);
  const std::int32_t* list = g.row_vars_id > 0 ? tv::block_words(m.ws(), m.env(), g.row_vars_id) : nullptr;
  std::vector<std::string> rows;
  for (std::int32_t r = 1; r <= g.numcon; ++r) {
    std::string line = std::to_string(r) + ":";
    for (std::int32_t k = start[r - 1]; k < start[r]; ++k) line += " " + name(m, false, list[k - 1]);
    rows.push_back(line);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"1: X W", "2: X", "3: W X", "4: X", "5:", "6: W", "7: W", "8: W", "9: W"}));
  // Rows of an expression that waited for X were defined with X known: a
  // constant of theirs, not a variable they keep.
  CompiledModel waited(model({"MIN = @SUM(S(I): Y(I)) + X;", "@FOR(S(I) | I #LE# X: Y(I) >= X);", "X = 2;"}));
  const Outcome w = generate(waited);
  ASSERT_TRUE(w.generated) << host().output;
  ASSERT_EQ(w.fixed, (std::vector<std::string>{"X=2@2"}));
  const tv::GeneratedTables& h = waited.env().generator.tables;
  const std::int32_t* hs = tv::block_words(waited.ws(), waited.env(), h.row_int_id[tv::RT_VARS_START]);
  std::vector<std::int32_t> lengths;
  for (std::int32_t r = 1; r <= h.numcon; ++r) lengths.push_back(hs[r] - hs[r - 1]);
  EXPECT_EQ(lengths, (std::vector<std::int32_t>{1, 1, 0, 0}));  // the objective, X = 2, the two waiting rows
}

// The fixed variables are constants of both load paths: the instruction
// code and the linear program give one LP.
TEST(Analysis, BothLoadPathsTakeTheFixedVariablesAsConstants) {
  const std::vector<std::string> text = {"MODEL:",     "MIN = Z + 2 * W;", "X = 1;",      "Y = 2 * X;",
                                         "Z = X + Y;", "W + V >= Z * Y;",  "V <= X + 4;", "END"};
  std::vector<double> objective[2], rhs[2];
  for (int linear : {0, 1}) {
    CompiledModel m(text);
    tv::icell(m.env(), tv::prm::LINEAR) = linear;
    const Outcome o = generate(m);
    ASSERT_TRUE(o.generated) << host().output;
    EXPECT_EQ(o.fixed.size(), 3u);
    const tvtest::LoadedLp lp = tvtest::read_loaded_lp(reinterpret_cast<pxModel>(m.env().run.px_model));
    ASSERT_EQ(lp.vars, 2);
    ASSERT_EQ(lp.cons, 2);
    objective[linear] = lp.obj;
    rhs[linear] = lp.rhs;
    EXPECT_EQ(lp.constant, 3.0);
  }
  EXPECT_EQ(objective[0], objective[1]);
  EXPECT_EQ(rhs[0], rhs[1]);
  EXPECT_EQ(rhs[0], (std::vector<double>{6.0, 5.0}));
}

// A fixed variable that a semicontinuous declaration names must lie in its
// range.
TEST(Analysis, AFixedSemicontinuousVariableKeepsItsRange) {
  for (const char* bounds : {"@SEMIC(10, X, 20);", "@SEMIC(2, X, 20);"}) {
    CompiledModel m({"MODEL:", "MIN = Q;", "X = 5;", bounds, "Q >= X;", "END"});
    const Outcome o = generate(m);
    const bool inside = std::string(bounds).find("(2,") != std::string::npos;
    EXPECT_EQ(o.generated, inside) << bounds << "\n" << host().output;
    EXPECT_EQ(o.messages, inside ? std::vector<int>{} : std::vector<int>{135}) << bounds;
  }
}

TEST(Analysis, NonUniqueRootsRestartTheReduction) {
  CompiledModel m(model({"MIN = X + Q;", "@ABS(X - 2) + @ABS(X - 3) = 1;", "Q = 1;"}));
  m.env().trace_level = 1;
  const Outcome o = generate(m);
  ASSERT_TRUE(o.generated) << host().output;
  EXPECT_NE(host().output.find("NON-UNIQUE ROOTS FOUND...RESTARTING REDUCTION..."), std::string::npos);
  EXPECT_NE(host().output.find("UNABLE TO SUB OUT X DUE TO NON-UNIQUE ROOTS..."), std::string::npos);
  EXPECT_EQ(o.fixed, (std::vector<std::string>{"Q=1@3"}));
  EXPECT_EQ(o.explicit_vars, 5);  // X and the four Y
  EXPECT_EQ(m.env().generator.keep_marks, 0);
}

// The value of a generated row: a named row's frame is its second half.
TEST(Analysis, RowsEvaluateAtTheCurrentValues) {
  CompiledModel m(model({"MIN = @SUM(S(I): Y(I));", "@FOR(S(I): [R] 2 * Y(I) - I >= 0);"}));
  ASSERT_TRUE(generate(m).generated) << host().output;
  TVKTYPE& env = m.env();
  auto* values = reinterpret_cast<double*>(tv::block_words(m.ws(), env, env.compiler.tables.vars.real_id[tv::VT_VALUE]));
  for (std::int32_t v = 1; v <= 4; ++v) values[v - 1] = 10.0 * v;
  for (std::int32_t r = 2; r <= 5; ++r) {
    double value = 0.0, aux = 0.0;
    std::int32_t status = -1;
    tv::EVAL_ROW(m.ws(), env, r, value, status, aux);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(value, 20.0 * (r - 1) - (r - 1)) << name(m, true, r);
  }
}

// Many chains, some through expressions that are not thread safe (one with
// a priority declaration), one waiting for a second pass: every thread count fixes the same
// variables in the same order and loads the same code.
const std::vector<std::string> CHAINS = {
    "MODEL:",
    "SETS:",
    " N /1..60/: A, B, C, D;",
    "ENDSETS",
    "MIN = @SUM(N(I): C(I) + D(I));",
    "@FOR(N(I): A(I) = I);",
    "@FOR(N(I): B(I) = -A(I) + 2 * I; @PRIORITY(C(I), 1));",
    "@FOR(N(I) | I #GT# 1: C(I) >= B(I) + C(I - 1));",
    "@FOR(N(I) | B(I) #GT# 30: D(I) = B(I) ^ 2);",
    "@FOR(N(I) | B(I) #LE# 30: D(I) + C(I) >= @LOG(B(I) + 1));",
    "END",
};

TEST(Analysis, ThreadCountsGiveTheSameReducedModel) {
  std::vector<std::string> first;
  std::vector<std::int32_t> first_code;
  for (int threads : {1, 8}) {
    CompiledModel m(CHAINS);
    const std::int32_t* safe = tv::block_words(m.ws(), m.env(), m.env().compiler.tables.expr_safe_id);
    ASSERT_EQ(safe[2], 0) << "a priority: not thread safe";
    tv::icell(m.env(), tv::prm::NTHRDS) = threads;
    const Outcome o = generate(m);
    ASSERT_TRUE(o.generated) << host().output;
    const tv::ScalarModel& s = m.env().generator.scalar;
    const auto* w = tv::heap<std::int32_t>(s.code);
    std::vector<std::int32_t> code(w, w + s.code_count);
    if (first.empty()) {
      first = o.fixed;
      first_code = code;
      EXPECT_EQ(o.fixed.size(), 150u);  // A and B, and D where B > 30
      continue;
    }
    EXPECT_EQ(o.fixed, first) << threads << " threads";
    EXPECT_EQ(code, first_code) << threads << " threads";
  }
}

// A model large enough that the analysis merges, counts and orders its rows
// and variables on every thread (fixed variables and data among them): the
// same fixed variables, orders of rows and variables and code as on one
// thread, the order and the positions each other's inverse, the fixed
// variables first, then the others in ascending number, then the data (the
// first found last).
TEST(Analysis, LargeModelsMergeAndOrderAsOnOneThread) {
  const std::vector<std::string> text = {"MODEL:",
                                         "SETS:",
                                         " S /1..90000/: A, Y, Z, W, D;",
                                         "ENDSETS",
                                         "CALC:",
                                         "@FOR(S(I) | @MOD(I, 3) #NE# 1: D(I) = I);",
                                         "ENDCALC",
                                         "MIN = @SUM(S(I): Y(I) + Z(I) + W(I));",
                                         "@FOR(S(I): A(I) = I / 7);",
                                         "@FOR(S(I): [LIM] Y(I) >= A(I) + Z(I));",
                                         "@FOR(S(I) | I #LE# 40000 #OR# I #GT# 80000: Y(I) + Z(I) = 3 + A(I));",
                                         "END"};
  std::vector<std::string> first;
  std::vector<std::int32_t> first_code, first_rows, first_vars;
  for (int threads : {1, 8}) {
    CompiledModel m(text, true, 40000000);
    tv::icell(m.env(), tv::prm::NTHRDS) = threads;
    const Outcome o = generate(m);
    ASSERT_TRUE(o.generated) << host().output;
    const tv::GeneratorState& g = m.env().generator;
    const auto* w = tv::heap<std::int32_t>(g.scalar.code);
    std::vector<std::int32_t> code(w, w + g.scalar.code_count);
    const std::int32_t* rows = tv::block_words(m.ws(), m.env(), g.tables.row_int_id[tv::RT_ORDER]);
    const std::int32_t* vars = tv::block_words(m.ws(), m.env(), g.var_order_id);
    const std::vector<std::int32_t> row_order(rows, rows + g.tables.numcon);
    const std::int32_t n = m.env().compiler.tables.vars.count, f = g.tables.nfixed;
    const std::vector<std::int32_t> var_order(vars, vars + n);
    const std::int32_t* position = tv::block_words(m.ws(), m.env(), g.var_position_id);
    const std::int32_t* type = tv::block_words(m.ws(), m.env(), m.env().compiler.tables.vars.int_id[tv::VT_TYPE]);
    ASSERT_EQ(n, 5 * 90000);
    ASSERT_EQ(g.explicit_vars, n - f - 60000);  // D where I is not 1 modulo 3
    std::int32_t out_of_place = 0;
    for (std::int32_t k = 0; k < n; ++k) {
      const std::int32_t v = var_order[static_cast<std::size_t>(k)];
      const bool data = type[v - 1] >= tv::VAR_TYPE_DATA;
      const std::int32_t before = k > f ? var_order[static_cast<std::size_t>(k) - 1] : 0;
      out_of_place += position[v - 1] != k + 1;
      if (k >= f) out_of_place += data != (k >= f + g.explicit_vars);
      if (k > f && k != f + g.explicit_vars) out_of_place += data ? v > before : v < before;
    }
    EXPECT_EQ(out_of_place, 0) << threads << " threads";
    if (first.empty()) {
      EXPECT_EQ(o.fixed.size(), 90000u);  // A
      EXPECT_EQ(g.tables.numcon, 90000 + 90000 + 50000 + 1);
      first = o.fixed;
      first_code = code;
      first_rows = row_order;
      first_vars = var_order;
      continue;
    }
    EXPECT_EQ(o.fixed, first);
    EXPECT_EQ(row_order, first_rows);
    EXPECT_EQ(var_order, first_vars);
    EXPECT_EQ(code, first_code);
  }
}

// A long loop is defined in ranges of its members on several threads: the
// same rows, fixed variables and code as on one thread, also when an
// expression waits for a value in every range and when a member in the
// middle of the loop fails (the failure of that member, as on one thread).
TEST(Analysis, LongLoopsDefinedInRangesGiveWhatOneThreadGives) {
  auto text = [](const std::string& row) {
    return std::vector<std::string>{"MODEL:",
                                    "SETS:",
                                    " S /1..300/: A, B, Y;",
                                    "ENDSETS",
                                    "MIN = @SUM(S(I): Y(I));",
                                    "@FOR(S(I): A(I) = I / 3);",
                                    "@FOR(S(I): Y(I) >= A(I) + B(I));",
                                    row,
                                    "END"};
  };
  const std::vector<std::string> rows = {
      "@FOR(S(I): B(I) = 2 * A(I) + Y(I));",
      "@FOR(S(I) | I #LT# 290 #OR# X #GT# 1: B(I) = Y(I) - 1); X = 2;",
      "@FOR(S(I): B(I) = Y(I) / (I - 170));",
  };
  for (const std::string& row : rows) {
    Outcome first;
    std::string first_output;
    std::vector<std::int32_t> first_code;
    for (int threads : {1, 2, 8}) {
      CompiledModel m(text(row));
      tv::icell(m.env(), tv::prm::NTHRDS) = threads;
      const Outcome o = generate(m);
      std::vector<std::int32_t> code;
      if (o.generated) {
        const tv::ScalarModel& sm = m.env().generator.scalar;
        const auto* w = tv::heap<std::int32_t>(sm.code);
        code.assign(w, w + sm.code_count);
      }
      if (threads == 1) {
        first = o;
        first_output = host().output;
        first_code = code;
        EXPECT_EQ(o.generated, row.find("170") == std::string::npos) << row << "\n" << host().output;
        continue;
      }
      EXPECT_EQ(o.generated, first.generated) << row << " " << threads;
      EXPECT_EQ(o.fixed, first.fixed) << row << " " << threads;
      EXPECT_EQ(o.messages, first.messages) << row << " " << threads;
      EXPECT_EQ(host().output, first_output) << row << " " << threads;
      EXPECT_EQ(code, first_code) << row << " " << threads;
    }
  }
}

}  // namespace
