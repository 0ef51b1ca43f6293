// Instruction code: what the recognition finds in rows (coefficients,
// quadratic terms, nonlinear variables and the counts the engine reads),
// and that model classes not solved yet are refused.
#include "library_fixture.h"

namespace {

using pxtest::CodeModel;
using pxtest::Library;

struct Dimensions {
  int vars, cons, nonz, qc, nlp, nlp_obj;
};

Dimensions dimensions(pxModel m) {
  Dimensions d{};
  EXPECT_EQ(PXgetDimensions(m, &d.vars, &d.cons, nullptr, &d.nonz, &d.qc, nullptr, &d.nlp, &d.nlp_obj, nullptr, nullptr,
                            nullptr),
            0);
  return d;
}

TEST(Code, LinearRowsInAnyShapeGiveTheirCoefficientsAndRightHandSide) {
  // Each row is 2x - 3y + 4 written another way; as "L" its rhs is -4.
  std::vector<std::function<void(pxtest::CodeBuilder&)>> shapes = {
      [](auto& b) {
        b.linear({{0, 2.0}, {1, -3.0}}, 4.0);
      },
      [](auto& b) {  // (x + x) - 3 * y + 4
        b.var(0).var(0).op(PX_INS_PLUS).num(3).var(1).op(PX_INS_MULTIPLY).op(PX_INS_MINUS).num(4).op(PX_INS_PLUS);
      },
      [](auto& b) {  // -(3y - 2x) + 8 / 2, with a marker word pair in front
        b.op(PX_INS_USER_MARKER, -101).num(3).var(1).op(PX_INS_MULTIPLY).num(2).var(0).op(PX_INS_MULTIPLY);
        b.op(PX_INS_MINUS).op(PX_INS_NEGATE).num(8).num(2).op(PX_INS_DIVIDE).op(PX_INS_PLUS);
      },
      [](auto& b) {  // (x * 4 - y * 6) / 2 + @IF(1, 4, 5) + y * 0 * y
        b.var(0).num(4).op(PX_INS_MULTIPLY).var(1).num(6).op(PX_INS_MULTIPLY).op(PX_INS_MINUS);
        b.num(2).op(PX_INS_DIVIDE).num(1).num(4).num(5).op(PX_INS_IF).op(PX_INS_PLUS);
        b.var(1).num(0).op(PX_INS_MULTIPLY).var(1).op(PX_INS_MULTIPLY).op(PX_INS_PLUS);
      },
  };
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    CodeModel cm;
    cm.variables(2);
    cm.objective(PX_MIN, [](auto& b) { b.linear({}, 0.0); });
    cm.row('L', shapes[s]);
    Library lib;
    ASSERT_EQ(cm.load(lib.model), 0) << "shape " << s;
    char type = 0;
    double rhs = 0, values[2] = {0, 0};
    int nnz = 0, vars[2] = {-1, -1};
    ASSERT_EQ(PXgetLPConstraintDatai(lib.model, 0, &type, &rhs, &nnz, vars, values), 0);
    EXPECT_EQ(type, 'L');
    EXPECT_DOUBLE_EQ(rhs, -4.0) << "shape " << s;
    ASSERT_EQ(nnz, 2) << "shape " << s;
    EXPECT_EQ(vars[0], 0);
    EXPECT_DOUBLE_EQ(values[0], 2.0) << "shape " << s;
    EXPECT_EQ(vars[1], 1);
    EXPECT_DOUBLE_EQ(values[1], -3.0) << "shape " << s;
  }
}

// The name lengths count an unnamed row or variable by its default name
// (R1.., C1..) with its NUL, and a given name as it stands.
TEST(Code, NameLengthsCountDefaultNamesAndGivenOnes) {
  CodeModel cm;
  cm.variables(12);
  cm.objective(PX_MIN, [](auto& b) { b.var(0); });
  for (int i = 0; i < 11; ++i) cm.row('E', [&](auto& b) { b.var(i); });
  Library lib;
  ASSERT_EQ(cm.load(lib.model), 0);
  int var_chars = 0, row_chars = 0;
  auto lengths = [&] {
    ASSERT_EQ(PXgetDimensions(lib.model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              &var_chars, &row_chars, nullptr),
              0);
  };
  lengths();
  EXPECT_EQ(var_chars, 9 * 3 + 3 * 4);  // C1..C9, C10..C12
  EXPECT_EQ(row_chars, 9 * 3 + 2 * 4);  // R1..R9, R10, R11
  std::vector<std::string> names(12);
  std::vector<char*> cells;
  names[0] = "FIRST";
  for (std::string& n : names) cells.push_back(n.data());
  ASSERT_EQ(PXloadNameData(lib.model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, cells.data(), nullptr), 0);
  lengths();
  EXPECT_EQ(var_chars, 6 + 8 * 3 + 3 * 4);  // FIRST, then C2..C12
}

TEST(Code, QuadraticAndNonlinearRowsGiveTheCountsTheEngineReads) {
  // Objective min x*y + 2z (quadratic); rows: 3x + sin(y) <= 1 (nonlinear
  // in y only), x + z >= 0 (linear).
  CodeModel cm;
  cm.variables(3);
  cm.objective(PX_MIN,
               [](auto& b) { b.var(0).var(1).op(PX_INS_MULTIPLY).num(2).var(2).op(PX_INS_MULTIPLY).op(PX_INS_PLUS); });
  cm.row('L', [](auto& b) {
    b.num(3).var(0).op(PX_INS_MULTIPLY).var(1).op(PX_INS_SIN).op(PX_INS_PLUS).num(1).op(PX_INS_MINUS);
  });
  cm.row('G', [](auto& b) { b.linear({{0, 1.0}, {2, 1.0}}, 0.0); });
  Library lib;
  ASSERT_EQ(cm.load(lib.model), 0);
  // With a nonlinear row in the model, the quadratic objective counts as
  // nonlinear too: x and y are its nonlinear variables.
  const Dimensions d = dimensions(lib.model);
  EXPECT_EQ(d.vars, 3);
  EXPECT_EQ(d.cons, 2);
  EXPECT_EQ(d.nonz, 3);  // 3x in row 0; x, z in row 1
  EXPECT_EQ(d.qc, 0);
  EXPECT_EQ(d.nlp, 1);      // y in row 0
  EXPECT_EQ(d.nlp_obj, 2);  // x, y in the objective
  int col_start[4], rows[8], col_nnz[3], n_nl_vars = 0, nl_vars[3], n_obj = 0, obj_vars[3], n_nl_cons = 0;
  char nonlinear[2] = {9, 9};
  ASSERT_EQ(
      PXgetNLPData(lib.model, col_start, rows, col_nnz, &n_nl_vars, nl_vars, &n_obj, obj_vars, &n_nl_cons, nonlinear), 0);
  EXPECT_EQ(col_nnz[0], 0);
  EXPECT_EQ(col_nnz[1], 1);
  EXPECT_EQ(rows[col_start[1]], 0);
  EXPECT_EQ(n_nl_vars, 2);
  EXPECT_EQ(n_obj, 2);
  EXPECT_EQ(n_nl_cons, 1);
  EXPECT_EQ(nonlinear[0], 1);
  EXPECT_EQ(nonlinear[1], 0);
  int status = -1;
  // A nonlinear model is solved locally.
  EXPECT_EQ(PXoptimize(lib.model, PX_METHOD_FREE, &status), 0);
  EXPECT_EQ(status, PX_STATUS_LOCAL_OPT);

  // Without the nonlinear row the model is quadratic: one term x*y.
  CodeModel qp;
  qp.variables(3);
  qp.objective(PX_MIN,
               [](auto& b) { b.var(0).var(1).op(PX_INS_MULTIPLY).num(2).var(2).op(PX_INS_MULTIPLY).op(PX_INS_PLUS); });
  qp.row('G', [](auto& b) { b.var(0).num(2).op(PX_INS_POWER).var(2).op(PX_INS_PLUS); });  // x^2 + z
  Library q;
  ASSERT_EQ(qp.load(q.model), 0);
  const Dimensions dq = dimensions(q.model);
  EXPECT_EQ(dq.qc, 2);
  EXPECT_EQ(dq.nlp + dq.nlp_obj, 0);
  int qrow[2], v1[2], v2[2];
  double coef[2];
  ASSERT_EQ(PXgetQCData(q.model, qrow, v1, v2, coef), 0);
  EXPECT_EQ(qrow[0], -1);
  EXPECT_EQ(v1[0], 0);
  EXPECT_EQ(v2[0], 1);
  EXPECT_DOUBLE_EQ(coef[0], 1.0);
  EXPECT_EQ(qrow[1], 0);
  EXPECT_EQ(v1[1], 0);
  EXPECT_EQ(v2[1], 0);
}

TEST(Code, RowWiseFamilyRefusesNonlinearAndBrokenRows) {
  Library lib;
  char types[2] = {'C', 'C'};
  double lo[2] = {0, 0}, up[2] = {1e30, 1e30};
  ASSERT_EQ(PXloadLPInstRowWise(lib.model, 2, 1, 2, types, 0, 0, lo, up), 0);
  double numbers[] = {1.0, 0.0};
  ASSERT_EQ(PXaddLRWNumbers(lib.model, 2, numbers, nullptr), 0);
  const int obj[] = {PX_INS_PUSHVAR, 0};
  ASSERT_EQ(PXaddLRWobjective(lib.model, PX_MIN, 2, obj, nullptr), 0);
  const int nonlinear[] = {PX_INS_PUSHVAR, 0, PX_INS_EXP};
  EXPECT_EQ(PXaddLRWconstraint(lib.model, 'G', 3, nonlinear, nullptr), PXERR_NONLINEAR_ROW);
  const int divide_by_zero[] = {PX_INS_PUSHVAR, 0, PX_INS_PUSHNUM, 1, PX_INS_DIVIDE};
  EXPECT_EQ(PXaddLRWconstraint(lib.model, 'G', 5, divide_by_zero, nullptr), PXERR_NUMERIC_ERROR);
  int row = -2;
  EXPECT_EQ(PXgetErrorRowIndex(lib.model, &row), 0);
  EXPECT_EQ(row, 0);
  const int bad_index[] = {PX_INS_PUSHNUM, 7};
  EXPECT_EQ(PXaddLRWconstraint(lib.model, 'G', 2, bad_index, nullptr), PXERR_NUMERIC_ERROR);
  const int x_minus_one[] = {PX_INS_PUSHVAR, 0, PX_INS_PUSHNUM, 0, PX_INS_MINUS};
  const int y[] = {PX_INS_PUSHVAR, 1};
  int index = -1;
  ASSERT_EQ(PXaddLRWconstraint(lib.model, 'G', 5, x_minus_one, &index), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(PXbuildLRWModel(lib.model), PXERR_INVALID_INPUT) << "one row missing";
  ASSERT_EQ(PXaddLRWconstraint(lib.model, 'L', 2, y, &index), 0);
  ASSERT_EQ(PXbuildLRWModel(lib.model), 0);
  int status = -1;
  ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_DUAL, &status), 0);
  double objective = 0;
  PXgetInfo(lib.model, PX_DINFO_POBJ, &objective);
  EXPECT_DOUBLE_EQ(objective, 1.0);
}

TEST(Code, LoadingRejectsCodeThatDoesNotEvaluate) {
  struct Case {
    const char* what;
    std::vector<int> code;
  };
  const std::vector<Case> cases = {
      {"unknown code", {PX_INS_PUSHVAR, 0, 999}},
      {"operand missing", {PX_INS_PUSHVAR}},
      {"variable out of range", {PX_INS_PUSHVAR, 5}},
      {"stack underflow", {PX_INS_PUSHVAR, 0, PX_INS_PLUS}},
      {"two values left", {PX_INS_PUSHVAR, 0, PX_INS_PUSHVAR, 0}},
      {"an index that is no constant", {PX_INS_PUSHVAR, 0, PX_INS_PUSHVAR2}},
      {"smallest of no values", {PX_INS_PUSHVAR, 0, PX_INS_MIN, 0, PX_INS_PLUS}},
      {"largest of no values", {PX_INS_MAX, 0}},
  };
  for (const Case& c : cases) {
    CodeModel cm;
    cm.variables(1);
    cm.objective(PX_MIN, [](auto& b) { b.var(0); });
    cm.row('E', [&](auto& b) { b.code.insert(b.code.end(), c.code.begin(), c.code.end()); });
    Library lib;
    EXPECT_EQ(cm.load(lib.model), PXERR_INVALID_INSTRUCTION) << c.what;
    int row = -2;
    PXgetErrorRowIndex(lib.model, &row);
    EXPECT_EQ(row, 0) << c.what;
    int n = 0;
    EXPECT_EQ(PXgetDimensions(lib.model, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr),
              PXERR_NO_MODEL_LOADED)
        << c.what;
  }
}

}  // namespace
