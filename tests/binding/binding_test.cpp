// The binding layer: handles and values read from the engine's cells, the
// optional arrays passed as null, the name repacking and the counts
// computed on the engine side.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "binding/binding.h"

namespace {

using tv::HandleCell;
using tv::i32;

// An environment and a model held in cells, as the engine holds them.
struct Cells {
  Cells() {
    i32 status = -1;
    const i32 code = 0;
    char message[256];
    env = tv::PXCREATEENVPRODCODE_F(status, code, "", message);
    EXPECT_EQ(status, 0);
    model = tv::PXCREATEMODEL_F(env, status);
    EXPECT_EQ(status, 0);
  }
  ~Cells() { tv::PXDELETEENV_F(env); }
  HandleCell env = 0, model = 0;
};

// Instruction code of a small model: rows given as code, the objective
// first.
struct Program {
  std::vector<double> numbers;
  std::vector<i32> code, start, length;
  int add_number(double v) {
    numbers.push_back(v);
    return static_cast<int>(numbers.size()) - 1;
  }
  void row(std::initializer_list<i32> words) {
    start.push_back(static_cast<i32>(code.size()));
    code.insert(code.end(), words);
    length.push_back(static_cast<i32>(words.size()));
  }
  int load(const HandleCell& model, i32 n_vars, const char* row_types, i32 sense = PX_MIN) {
    const i32 n_cons = static_cast<i32>(start.size()) - 1, n_objs = 1;
    const i32 n_numbers = static_cast<i32>(numbers.size()), words = static_cast<i32>(code.size());
    const i32 no = 0;
    std::vector<char> types(static_cast<std::size_t>(n_vars), 'C');
    std::vector<double> lo(static_cast<std::size_t>(n_vars), 0.0), up(static_cast<std::size_t>(n_vars), 1e30);
    std::vector<char> rows(row_types, row_types + n_cons);
    return tv::PXLOADNLPCODE_F(model, n_cons, n_objs, n_vars, n_numbers, &sense, numbers.data(), code.data(),
                               start.data() + 1, words, no, nullptr, length.data() + 1, no, nullptr, start.data(),
                               length.data(), rows.data(), types.data(), lo.data(), up.data());
  }
};

constexpr i32 N = PX_INS_PUSHNUM, V = PX_INS_PUSHVAR;

TEST(Binding, ModelsLoadAndSolveThroughCellsAndAddressCells) {
  Cells c;
  // min x + y s.t. x + y >= 2, through the array form and the pointer form.
  Program p;
  const int one = p.add_number(1.0), two = p.add_number(2.0);
  p.row({V, 0, V, 1, PX_INS_PLUS});
  p.row({V, 0, V, 1, PX_INS_PLUS, N, two, PX_INS_MINUS});
  ASSERT_EQ(p.load(c.model, 2, "G"), 0);
  (void)one;
  i32 status = -1;
  const i32 dual = PX_METHOD_DUAL;
  ASSERT_EQ(tv::PXOPTIMIZE_F(c.model, dual, status), 0);
  EXPECT_EQ(status, PX_STATUS_BASIC_OPT);
  double objective = 0;
  const i32 item = PX_DINFO_POBJ;
  ASSERT_EQ(tv::PXGETINFO_F(c.model, item, &objective), 0);
  EXPECT_DOUBLE_EQ(objective, 2.0);

  HandleCell second = tv::PXCREATEMODEL_F(c.env, status);
  const i32 n_cons = 1, n_objs = 1, n_vars = 2, n_numbers = 2, words = static_cast<i32>(p.code.size());
  i32 sense = PX_MAX;
  char row_type[] = "L";
  char var_type[] = "CC";
  double lower[] = {0, 0}, upper[] = {3, 1e30};
  auto address = [](auto* array) { return reinterpret_cast<std::int64_t>(array); };
  const i32 no = 0;
  // max x + y s.t. x + y <= 2 with x <= 3.
  ASSERT_EQ(tv::PXLOADNLPCODEPTR_F(second, n_cons, n_objs, n_vars, n_numbers, &sense, address(p.numbers.data()),
                                   address(p.code.data()), address(p.start.data() + 1), words, no, nullptr,
                                   address(p.length.data() + 1), no, 0, p.start.data(), p.length.data(),
                                   address(row_type), address(var_type), address(lower), address(upper)),
            0);
  ASSERT_EQ(tv::PXOPTIMIZE_F(second, dual, status), 0);
  ASSERT_EQ(tv::PXGETINFO_F(second, item, &objective), 0);
  EXPECT_DOUBLE_EQ(objective, 2.0);

  // Deleting through a cell clears it; the deleted handle then fails.
  const HandleCell kept = second;
  ASSERT_EQ(tv::PXDELETEMODEL_F(second), 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(tv::PXOPTIMIZE_F(kept, dual, status), PXERR_INVALID_HANDLE);
}

TEST(Binding, RowWiseFamilyReadsTheSenseCharacterAndTheHints) {
  Cells c;
  const i32 n_cons = 1, n_objs = 1, n_vars = 1;
  char type[] = "C";
  double lo[] = {0}, up[] = {10};
  ASSERT_EQ(tv::PXLOADLPINSTROWWISE_F(c.model, n_cons, n_objs, n_vars, type, lo, up), 0);
  double numbers[] = {3.0};
  const i32 count = 1, sense = PX_MAX;
  ASSERT_EQ(tv::PXADDLRWNUMBERS_F(c.model, count, numbers), 0);
  i32 obj[] = {V, 0};
  i32 row[] = {V, 0, N, 0, PX_INS_MINUS};
  const i32 two = 2, five = 5;
  i32 index = -1;
  ASSERT_EQ(tv::PXADDLRWOBJECTIVE_F(c.model, sense, two, obj, index), 0);
  ASSERT_EQ(tv::PXADDLRWCONSTRAINT_F(c.model, "L   ", five, row, index), 0);
  EXPECT_EQ(index, 0);
  ASSERT_EQ(tv::PXBUILDLRWMODEL_F(c.model), 0);
  i32 status = -1;
  const i32 method = PX_METHOD_PRIMAL;
  ASSERT_EQ(tv::PXOPTIMIZE_F(c.model, method, status), 0);
  double x = 0;
  ASSERT_EQ(tv::PXGETPRIMALSOLUTION_F(c.model, &x), 0);
  EXPECT_DOUBLE_EQ(x, 3.0);
  char types[2] = {0, 0};
  ASSERT_EQ(tv::PXGETLPDATA_CONTYPES_F(c.model, types), 0);
  EXPECT_EQ(types[0], 'L');
}

TEST(Binding, PackNamesPutsThemSideBySide) {
  char buffer[32] = "ab\0c\0def";
  char* addresses[] = {buffer, buffer + 3, buffer + 5};
  i32 end[3] = {0, 0, 0};
  tv::PACK_NAMES(buffer, end, addresses, 3);
  EXPECT_EQ(std::string(buffer, 6), "abcdef");
  EXPECT_EQ(end[0], 2);
  EXPECT_EQ(end[1], 3);
  EXPECT_EQ(end[2], 6);
}

TEST(Binding, NameDataOfAModelWithoutRowsLeavesTheRowBufferAlone) {
  Cells c;
  Program p;
  p.row({V, 0, V, 1, PX_INS_PLUS});
  ASSERT_EQ(p.load(c.model, 2, ""), 0);
  char x_name[] = "ALPHA", y_name[] = "B";
  char* names[] = {x_name, y_name};
  ASSERT_EQ(tv::PXLOADNAMEDATA_VARNAMES_F(c.model, names), 0);
  char title[64], obj[64], rhs[64], rng[64], bnd[64];
  char row_text[16] = "untouched", var_text[64];
  i32 row_end[1] = {-7}, var_end[2] = {0, 0};
  ASSERT_EQ(tv::PXGETNAMEDATA_F(c.model, title, obj, rhs, rng, bnd, row_end, row_text, var_end, var_text), 0);
  EXPECT_EQ(std::string(var_text, 6), "ALPHAB");
  EXPECT_EQ(var_end[0], 5);
  EXPECT_EQ(var_end[1], 6);
  EXPECT_STREQ(row_text, "untouched");
  EXPECT_EQ(row_end[0], -7);
  HandleCell none = 0;
  EXPECT_EQ(tv::PXGETNAMEDATA_F(none, title, obj, rhs, rng, bnd, row_end, row_text, var_end, var_text),
            tv::PX_ENGINE_NAME_DIMENSIONS);
}

TEST(Binding, EngineSideCountsOfLinearQuadraticAndNonlinearModels) {
  struct Case {
    const char* what;
    Program program;
    const char* rows;
    i32 nlp_cons, nlp_vars, qc_vars, qc_rows, obj_nonz;
  };
  std::vector<Case> cases;
  {
    Case c{"linear", {}, "G", 0, 0, 0, 0, 2};
    const int k = c.program.add_number(3.0);
    c.program.row({N, k, V, 0, PX_INS_MULTIPLY, V, 2, PX_INS_PLUS});
    c.program.row({V, 0, V, 1, PX_INS_PLUS});
    cases.push_back(c);
  }
  {
    // Quadratic terms only in the objective: one row holds them.
    // The objective count takes the linear part; the quadratic terms are
    // counted apart (PXgetDimensions).
    Case c{"quadratic objective", {}, "G", 0, 0, 2, 1, 1};
    c.program.row({V, 0, V, 1, PX_INS_MULTIPLY, V, 2, PX_INS_PLUS});
    c.program.row({V, 0, V, 1, PX_INS_PLUS});
    cases.push_back(c);
  }
  {
    // x both linear and inside exp() of the objective counts once; the
    // row sin(y) + z is nonlinear in y.
    Case c{"nonlinear", {}, "L", 1, 2, 0, 0, 2};
    c.program.row({V, 0, V, 0, PX_INS_EXP, PX_INS_PLUS, V, 2, PX_INS_PLUS});
    c.program.row({V, 1, PX_INS_SIN, V, 2, PX_INS_PLUS});
    cases.push_back(c);
  }
  for (Case& c : cases) {
    Cells cells;
    ASSERT_EQ(c.program.load(cells.model, 3, c.rows), 0) << c.what;
    i32 n = -1;
    EXPECT_EQ(tv::PXGETNLPCONSTRAINTCOUNT_F(cells.model, n), 0);
    EXPECT_EQ(n, c.nlp_cons) << c.what;
    EXPECT_EQ(tv::PXGETNLPVARCOUNT_F(cells.model, n), 0);
    EXPECT_EQ(n, c.nlp_vars) << c.what;
    EXPECT_EQ(tv::PXGETQCVARCOUNT_F(cells.model, n), 0);
    EXPECT_EQ(n, c.qc_vars) << c.what;
    EXPECT_EQ(tv::PXGETQCEXPRESSIONCOUNT_F(cells.model, n), 0);
    EXPECT_EQ(n, c.qc_rows) << c.what;
    EXPECT_EQ(tv::PXGETOBJECTIVENZCOUNT_F(cells.model, n), 0);
    EXPECT_EQ(n, c.obj_nonz) << c.what;
    EXPECT_EQ(tv::PXGETCHANCECONSTRAINT_TOTAL_F(cells.model, n), 0);
    EXPECT_EQ(n, 0) << c.what;
  }
  // A failing library call leaves the count at 0.
  HandleCell none = 0;
  i32 n = 5;
  EXPECT_EQ(tv::PXGETNLPVARCOUNT_F(none, n), PXERR_INVALID_HANDLE);
  EXPECT_EQ(n, 0);
}

TEST(Binding, OptionalArraysAndUntouchedCells) {
  Cells c;
  Program p;
  p.row({V, 0, V, 1, PX_INS_PLUS});
  p.row({V, 0, V, 1, PX_INS_MINUS});
  p.row({V, 1});
  ASSERT_EQ(p.load(c.model, 2, "GG"), 0);
  // A column array that starts with -1 goes as null: the columns keep
  // their default block 0.
  i32 row_block[] = {1, 0}, col_block[] = {-1, 5};
  const i32 two = 2, type = 0;
  ASSERT_EQ(tv::PXLOADBLOCKSTRUCTURE_F(c.model, two, row_block, col_block, type), 0);
  i32 n_blocks = 0, got_type = -1, rows_out[2] = {9, 9}, cols_out[2] = {9, 9};
  ASSERT_EQ(tv::PXGETBLOCKSTRUCTURE_F(c.model, n_blocks, rows_out, cols_out, got_type), 0);
  EXPECT_EQ(n_blocks, 2);
  EXPECT_EQ(rows_out[0], 1);
  EXPECT_EQ(cols_out[1], 0);
  i32 count_only = 0;
  ASSERT_EQ(tv::PXGETBLOCKSTRUCTURE_COUNT_F(c.model, count_only), 0);
  EXPECT_EQ(count_only, 2);
  col_block[0] = 4;
  ASSERT_EQ(tv::PXLOADBLOCKSTRUCTURE_F(c.model, two, row_block, col_block, type), 0);
  ASSERT_EQ(tv::PXGETBLOCKSTRUCTURE_F(c.model, n_blocks, rows_out, cols_out, got_type), 0);
  EXPECT_EQ(cols_out[1], 5);

  // Special sets: the types come one byte each, as the generator builds
  // them; an SOS2 set of x and y and a cardinality set of y.
  char set_types[] = {2, 4};
  i32 cards[] = {-1, 1}, starts[] = {0, 2, 3}, members[] = {0, 1, 1};
  ASSERT_EQ(tv::PXLOADSETSDATA_F(c.model, two, set_types, cards, starts, members), 0);
  i32 n_sets = 0, n_members = 0, types_out[2] = {0, 0}, cards_out[2], starts_out[3], counts[2], members_out[3];
  ASSERT_EQ(tv::PXGETSETSDATA_F(c.model, n_sets, n_members, types_out, cards_out, starts_out, counts, members_out), 0);
  EXPECT_EQ(n_sets, 2);
  EXPECT_EQ(n_members, 3);
  EXPECT_EQ(types_out[0], 2);
  EXPECT_EQ(types_out[1], 4);
  EXPECT_EQ(counts[1], 1);
  char bad_type[] = {2, 9};
  EXPECT_EQ(tv::PXLOADSETSDATA_F(c.model, two, bad_type, cards, starts, members), PXERR_INVALID_INPUT);

  // Branch and price drops the library's status and leaves the cell alone.
  i32 untouched = 1234;
  EXPECT_EQ(tv::PXSOLVEMIPBNP_F(c.model, two, untouched), 0);
  EXPECT_EQ(untouched, 1234);
  // A search that fails outright (a nonlinear model is not searched)
  // hands over no set.
  Cells nonlinear;
  Program q;
  q.row({V, 0, PX_INS_EXP});
  q.row({V, 0, V, 1, PX_INS_PLUS});
  ASSERT_EQ(q.load(nonlinear.model, 2, "G"), 0);
  i32 n_suf = -1, n_iis = -1, n_suf_cols = -1, n_iis_cols = -1, level = 1;
  i32 rows[2], cols[2], bounds[2];
  EXPECT_EQ(tv::PXFINDIIS_F(nonlinear.model, n_suf, n_iis, rows, n_suf_cols, n_iis_cols, cols, bounds, level),
            PXERR_NOT_SUPPORTED);
  EXPECT_EQ(n_suf, -1);
  EXPECT_EQ(tv::WRITEMODELFILE3_STUB(c.model, "x"), 2029);
  // Classes that later solvers handle answer "not supported", never success;
  // a model without stochastic data is no stochastic program.
  i32 status = 0;
  EXPECT_EQ(tv::PXSOLVEGOP_F(c.model, status), 0);  // a linear program's optimum is global
  EXPECT_EQ(tv::PXSOLVESP_F(c.model, status), PXERR_STOC_NO_DATA);
  EXPECT_EQ(tv::PXOPTIMIZEQP_F(c.model, status), PXERR_NOT_SUPPORTED);
}

}  // namespace
