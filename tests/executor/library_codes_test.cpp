// The solver library's instructions that the scalarizer never writes: no
// compiled opcode becomes one of them, and the library's fixed-argument
// meaning of each gives the value that the executor computes for the @
// expression of the same meaning.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "compiler/instruction_list.h"
#include "executor/evalexp.h"
#include "fake_model.h"
#include "generator/row_scalarizer.h"
#include "pelka.h"
#include "support/recording_host.h"

using namespace tv;
using tvtest::Code;

namespace {

// The instructions of fixed arguments (pelka.h).
constexpr int NEVER_WRITTEN[] = {
    PX_INS_SUM,     PX_INS_AVG,      PX_INS_NPV,      PX_INS_EXTAND,   PX_INS_EXTOR,   PX_INS_SUMPROD,
    PX_INS_SUMIF,   PX_INS_VLOOK,    PX_INS_PUSHNUM2, PX_INS_PUSHVAR2, PX_INS_MULTMULT, PX_INS_LOGX,
    PX_INS_LNX,     PX_INS_PUSHSTR,  PX_INS_VPUSHSTR, PX_INS_LSQ,      PX_INS_LNPSNX,  PX_INS_LNCPSN,
    PX_INS_XEXPNAX, PX_INS_XNEXPMX,  PX_INS_EP_MLTNMINV,
};

TEST(LibraryCodes, NoCompiledOpcodeBecomesAnInstructionOfFixedArguments) {
  // Both ends are included, so an opcode added above RIM stays outside this check until the bound
  // moves with it.
  for (std::int32_t opcode = op::CARD; opcode <= op::RIM; ++opcode)
    for (int code : NEVER_WRITTEN) EXPECT_NE(scalar_code(opcode), code) << "opcode " << opcode;
}

// The library's value of code applied to constant arguments: the row
// x - code(args) = 0 is linear once its constant part is folded at load.
double library_value(int code, const std::vector<double>& args) {
  int status = -1;
  pxEnv env = PXcreateEnvProdCode(&status, nullptr, "tests", nullptr);
  pxModel model = PXcreateModel(env, &status);
  // The row is in postfix order. x goes first so that the closing MINUS subtracts the library's
  // value from it: two arguments give PUSHVAR 0, PUSHNUM 0, PUSHNUM 1, code, MINUS.
  std::vector<int> row = {PX_INS_PUSHVAR, 0};
  for (int k = 0; k < static_cast<int>(args.size()); ++k) {
    row.push_back(PX_INS_PUSHNUM);
    // The operand is a place in the constant array handed to the loader, not the number itself, so
    // push k reads args[k].
    row.push_back(k);
  }
  row.push_back(code);
  row.push_back(PX_INS_MINUS);
  const int start = 0, length = static_cast<int>(row.size());
  const double lower = -1e30, upper = 1e30;
  // NAN stays when the load or the read-back fails or the row does not hold exactly one variable.
  // EXPECT_NEAR rejects a NAN, so such a failure cannot pass as agreement.
  double value = NAN;
  // With a single row, the length of the whole code and the length of that row are one number, so
  // length serves for both.
  if (PXloadNLPCode(model, 1, 0, 1, static_cast<int>(args.size()), nullptr, args.data(), row.data(), &start,
                    length, nullptr, &length, nullptr, nullptr, nullptr, "E", nullptr, &lower, &upper) == 0) {
    char type = 0;
    double rhs = 0, coef = 0;
    int nnz = 0, var = -1;
    // The folded row reads coef * x = rhs. Dividing makes the result independent of the scale and
    // sign the row was stored with: x - (2 + 3) = 0 gives 5 whether it is kept as x = 5 or as -x =
    // -5.
    if (PXgetLPConstraintDatai(model, 0, &type, &rhs, &nnz, &var, &coef) == 0 && nnz == 1) value = rhs / coef;
  }
  PXdeleteEnv(&env);
  return value;
}

class LibraryCodesAgree : public ::testing::Test {
 protected:
  // The recording host is shared by the tests, so output and flags left by an earlier one are
  // dropped first.
  void SetUp() override { tvtest::host().reset(); }
  // Evaluates words 1 to last of the installed code as one expression. The checks in it do not end
  // the test, so the caller still gets a value to compare and report.
  double executor_value(const Code& code) {
    code.install(engine.ws(), engine.env());
    bool free_variable = false;
    // A status of -1 and a result of NAN make an evaluation that sets neither of them fail the
    // checks.
    std::int32_t stopped_at = 0, status = -1;
    double aux = 1.0, result = NAN;
    free_variable = EVALEXP(engine.ws(), engine.env(), main_code_block(engine.env()), 1, code.last(), nullptr, 0,
                            0, 0, stopped_at, status, aux, result, &model);
    EXPECT_FALSE(free_variable);
    EXPECT_EQ(status, 0);
    return result;
  }
  tvtest::Engine engine;
  tvtest::FakeModel model;
};

using Args = std::vector<double>;

// Pushes the chosen arguments in the order of which, where an index may repeat or come out of
// order: {0, 0} pushes x twice for x * @LOG(x), and {1, 0} puts the second argument below the
// first.
Code args_of(const Args& a, std::initializer_list<int> which) {
  Code c;
  for (int k : which) c.num(a[static_cast<std::size_t>(k)]);
  return c;
}

TEST_F(LibraryCodesAgree, EachFixedArgumentMeaningGivesTheExecutorsValue) {
  struct Case {
    const char* what;
    int code;
    std::vector<Args> points;
    std::function<Code(const Args&)> expression;  // the @ expression of the same meaning
    double tolerance = 1e-13;                     // relative
  };
  // The points list the arguments in the library's order, and the expression reorders them where
  // needed. PX_INS_VLOOK takes r, x, k, v: {7, 5, 3, 9} tests 5 #GE# 3 and gives 9, {7, 2, 3, 9}
  // gives 7, and {7, 3, 3, 9} covers the tie, which gives 9.
  const Case cases[] = {
      {"a + b", PX_INS_SUM, {{2, 3}, {-1.5, 0.25}}, [](const Args& a) { return args_of(a, {0, 1}).op(op::ADD); }},
      {"(a + b) / 2", PX_INS_AVG, {{2, 3}, {-1.5, 0.25}},
       [](const Args& a) { return args_of(a, {0, 1}).op(op::ADD).num(2).op(op::DIV); }},
      {"v * @FPL(r, 1)", PX_INS_NPV, {{0.1, 110}, {0.05, -3}},
       [](const Args& a) { return args_of(a, {1, 0}).num(1).op(op::FPL).op(op::MUL); }},
      {"a #AND# b", PX_INS_EXTAND, {{0, 2}, {3, -1}, {0, 0}},
       [](const Args& a) { return args_of(a, {0, 1}).op(op::AND); }},
      {"a #OR# b", PX_INS_EXTOR, {{0, 2}, {3, -1}, {0, 0}},
       [](const Args& a) { return args_of(a, {0, 1}).op(op::OR); }},
      {"s + a * b", PX_INS_SUMPROD, {{1, 2, 3}, {-4, 0.5, 7}},
       [](const Args& a) { return args_of(a, {0, 1, 2}).op(op::MUL).op(op::ADD); }},
      {"s + @IF(c, v, 0)", PX_INS_SUMIF, {{1, 0, 5}, {1, 2, 5}},
       [](const Args& a) { return args_of(a, {0, 1, 2}).num(0).op(op::IF).op(op::ADD); }},
      {"@IF(x #GE# k, v, r)", PX_INS_VLOOK, {{7, 5, 3, 9}, {7, 2, 3, 9}, {7, 3, 3, 9}},
       [](const Args& a) { return args_of(a, {1, 2}).op(op::CMPGE).num(a[3]).num(a[0]).op(op::IF); }},
      {"a * b", PX_INS_MULTMULT, {{2, 3}, {-0.5, 6}}, [](const Args& a) { return args_of(a, {0, 1}).op(op::MUL); }},
      {"x * @LOG10(x)", PX_INS_LOGX, {{100}, {0.37}},
       [](const Args& a) { return args_of(a, {0, 0}).op(op::LOG10).op(op::MUL); }},
      {"x * @LOG(x)", PX_INS_LNX, {{std::exp(1.0)}, {0.37}, {12}},
       [](const Args& a) { return args_of(a, {0, 0}).op(op::LOG).op(op::MUL); }},
      {"@SQR(a - b)", PX_INS_LSQ, {{3, 1}, {-2, 0.5}},
       [](const Args& a) { return args_of(a, {0, 1}).op(op::SUB).op(op::SQR); }},
      // The executor's normal distribution is an approximation good to 1e-7.
      {"@LOG(@PSN(x))", PX_INS_LNPSNX, {{0}, {-2}, {1.5}},
       [](const Args& a) { return args_of(a, {0}).op(op::PSN).op(op::LOG); }, 1e-6},
      {"@LOG(1 - @PSN(x))", PX_INS_LNCPSN, {{0}, {2}, {-1.5}},
       [](const Args& a) { return Code().num(1).num(a[0]).op(op::PSN).op(op::SUB).op(op::LOG); }, 1e-6},
      {"x * @EXP(-a * x)", PX_INS_XEXPNAX, {{2, 0.5}, {-1, 3}},
       [](const Args& a) {
         // The points are x, a. For {2, 0.5} the stack holds 2 and -0.5, then 2 again; their
         // product -1 goes through EXP, and the 2 still waiting below gives 2 * exp(-1), about
         // 0.7358.
         return args_of(a, {0, 1}).op(op::NEGATE).num(a[0]).op(op::MUL).op(op::EXP).op(op::MUL);
       }},
      {"x ^ n * @EXP(-x)", PX_INS_XNEXPMX, {{2, 3}, {-2, 2}, {1.5, 0.5}},
       [](const Args& a) { return args_of(a, {0, 1}).op(op::POW).num(a[0]).op(op::NEGATE).op(op::EXP).op(op::MUL); }},
      // The first of 1 .. n, each of probability 1 / n, whose cumulative
      // probability reaches p (points off the steps, where the executor's
      // running sum of 1 / n may fall a rounding short).
      {"@MULTINV(p, 1/n, ..., 1/n, 1, ..., n)", PX_INS_EP_MLTNMINV, {{0.5, 4}, {0.3, 3}, {0.9, 5}, {0, 4}, {1, 3}},
       [](const Args& a) {
         const int n = static_cast<int>(a[1]);
         Code c;
         c.num(a[0]);
         for (int k = 0; k < n; ++k) c.num(1.0 / n);
         for (int k = 1; k <= n; ++k) c.num(k);
         // The operand counts p, the n probabilities and the n values, 9 for n = 4. The point
         // {0.5, 4} does lie on a step, but quarters are exact in binary, so the sum reaches 0.5
         // at the second value and the result is 2.
         return c.op(op::MULTINV, 2 * n + 1);
       }},
  };
  for (const Case& c : cases)
    for (const Args& p : c.points) {
      const double expected = executor_value(c.expression(p));
      const double got = library_value(c.code, p);
      // The tolerance is relative for values above 1 in size and absolute below that, so an
      // expected 0, as from a #AND# b at {0, 2}, still has a margin.
      EXPECT_NEAR(got, expected, c.tolerance * std::max(1.0, std::fabs(expected)))
          << c.what << " at " << ::testing::PrintToString(p);
    }
}

}  // namespace
