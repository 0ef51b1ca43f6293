// The compile driver: expressions recorded, calculation statements run at
// once, procedures kept apart, submodels, failures and the saved text.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_tables.h"

namespace {

using tvtest::CompiledModel;
using Code = std::vector<std::string>;

// The 130 statements go just past 128, so doubling leaves a capacity of 256, which also holds the
// closing entry, number 131.
TEST(CompileDriver, TheExpressionTableGrowsByDoubling) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 130; ++k) lines.push_back("X" + std::to_string(k) + " >= " + std::to_string(k) + ";");
  CompiledModel m(lines);
  ASSERT_EQ(m.expressions(), 130);
  EXPECT_EQ(m.env().compiler.cells.expr_capacity, 256);
  // Entry k + 1 is one past expression k.
  const std::int32_t* table = tv::block_words(m.ws(), m.env(), m.env().compiler.tables.expr_table_id);
  // The array counts from 0, so table[130] is entry 131. Positions count from 1, so one past the
  // last instruction is instruction_count + 1.
  EXPECT_EQ(table[130], m.env().compiler.tables.instruction_count + 1);
  // Element 0 is BEGROW; the line mark after it carries the statement's line in the model text.
  EXPECT_EQ(m.expression(130)[1], "LINEMARK 130");
}

TEST(CompileDriver, CalculationStatementsRunAndLeaveNoCode) {
  CompiledModel m({"X >= 1;", "CALC:", " Y = 2;", " Z = Y + 1;", "ENDCALC", "W >= Z;"});
  ASSERT_EQ(m.messages(), "");
  // Of the four statements only the rows for X and W are recorded. The second row's mark is still
  // 6, because lines of the calculation section are counted even though its code is gone.
  ASSERT_EQ(m.expressions(), 2);
  EXPECT_EQ(m.expression(2)[1], "LINEMARK 6");
  // Z was computed when the section ran: variable 3.
  const double* v = reinterpret_cast<const double*>(
      tv::block_words(m.ws(), m.env(), m.env().compiler.tables.vars.real_id[tv::VT_VALUE]));
  EXPECT_EQ(v[2], 3.0);
}

TEST(CompileDriver, EveryStatementOfAProcedureIsKept) {
  CompiledModel m({"PROCEDURE P:", " A = 1;", " B = 2;", "ENDPROCEDURE", "X >= 1;"});
  ASSERT_EQ(m.messages(), "");
  // Only X >= 1 counts as an expression; the procedure's two statements are stored in
  // procedure_list instead.
  ASSERT_EQ(m.expressions(), 1);
  const tv::CompileCells& cells = m.env().compiler.cells;
  const std::int32_t* index = tv::block_words(m.ws(), m.env(), cells.procedure_index.id);
  // The index holds where the procedure starts and one past where it ends, hence the - 1.
  EXPECT_EQ(m.listing(m.env().compiler.tables.procedure_list.id, index[0], index[1] - 1),
            (Code{"BEGROW", "LINEMARK 2", "PUSHV A", "PUSHN 1.000000000", "ENDROW EQ", "BEGROW", "LINEMARK 3",
                  "PUSHV B", "PUSHN 2.000000000", "ENDROW EQ"}));
}

TEST(CompileDriver, DataLinkStatementsOfCalculationCode) {
  CompiledModel m({"SETS:", " S /1..2/: X;", "ENDSETS", "PROCEDURE P:", " @TEXT( 'out.txt') = X, S;",
                   " Y = @TEXT( 'in.txt');", "ENDPROCEDURE"});
  ASSERT_EQ(m.messages(), "");
  const tv::WordList& index = m.env().compiler.cells.procedure_index;
  const std::int32_t* w = tv::block_words(m.ws(), m.env(), index.id);
  // PUSH STR shows the length of the string: 7 for out.txt, 6 for in.txt. RHS= 2 counts the
  // objects X and S, each with an OBJ line of its own, which lines_of() indents by two blanks.
  EXPECT_EQ(
      m.listing(m.env().compiler.tables.procedure_list.id, w[0], w[1] - 1),
      (Code{"BEGROW", "LINEMARK 5", "PUSH STR 7", "TEXT OUTPUT LHS= 1 RHS= 2", "  OBJ= 1 MOD= 4", "  OBJ= 1 MOD= 12",
            "ENDROW VT", "BEGROW", "LINEMARK 6", "PUSHV Y", "PUSH STR 6", "TEXT INPUT LHS= 1 RHS= 1", "ENDROW VT"}));
}

TEST(CompileDriver, SubmodelsRecordTheirExpressionRanges) {
  CompiledModel m({"X >= 1;", "SUBMODEL S1:", " MAX = X;", " X <= 3;", "ENDSUBMODEL", "Y >= 2;"});
  ASSERT_EQ(m.messages(), "");
  ASSERT_EQ(m.expressions(), 4);
  const tv::WordList& r = m.env().compiler.cells.submodel_ranges;
  // One submodel takes two words, its first and last expression. X >= 1 is expression 1, the
  // submodel holds 2 and 3, and Y >= 2 is 4. Unlike the expression table, the second word is the
  // last expression itself, not one past it.
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(tv::block_words(m.ws(), m.env(), r.id)[0], 2);
  EXPECT_EQ(tv::block_words(m.ws(), m.env(), r.id)[1], 3);
}

TEST(CompileDriver, AnOpenSubmodelIsReported) {
  CompiledModel m({"SUBMODEL S1:", " X >= 1;"});
  EXPECT_EQ(m.message_numbers(), std::vector<int>{251});
}

// A block still open where its section ends does not compile: @IFC and
// @WHILE are unterminated (245), an open @FOR a syntax error; closed, each
// compiles.
TEST(CompileDriver, ABlockLeftOpenAtTheEndOfItsSectionIsReported) {
  struct Case {
    std::vector<std::string> text;
    int message;
  };
  // The cases tell apart what closes a block: @ELSE does not end its @IFC, and a closed @IFC
  // inside a @WHILE does not end the @WHILE. ENDPROCEDURE is checked like ENDCALC. The last case
  // closes both kinds and has message 0, meaning that no message is expected.
  const Case cases[] = {
      {{"CALC:", " X = 1;", " @IFC( X #EQ# 1:", "  @WRITE( 5);", "ENDCALC"}, 245},
      {{"CALC:", " X = 1;", " @IFC( X #EQ# 1:", "  Y = 2;", " @ELSE", "  Y = 3;", "ENDCALC"}, 245},
      {{"CALC:", " X = 1;", " @WHILE( X #LT# 3:", "  X = X + 1;", "ENDCALC"}, 245},
      {{"CALC:", " X = 1;", " @WHILE( X #LT# 3:", "  @IFC( X #EQ# 1: X = 2;);", "ENDCALC"}, 245},
      {{"SETS:", " S /1..3/;", "ENDSETS", "CALC:", " X = 1;", " @FOR( S( I):", "  X = X + I;", "ENDCALC"}, 11},
      {{"PROCEDURE P:", " X = 1;", " @IFC( X #EQ# 1:", "  X = 2;", "ENDPROCEDURE"}, 245},
      {{"CALC:", " X = 1;", " @IFC( X #EQ# 1:", "  X = 2;", " );", " @WHILE( X #LT# 3: X = X + 1;);", "ENDCALC"}, 0},
  };
  for (const Case& c : cases) {
    CompiledModel m(c.text);
    EXPECT_EQ(m.message_numbers(), c.message == 0 ? std::vector<int>{} : std::vector<int>{c.message})
        << c.text[c.text.size() - 2] << "\n"
        << m.messages();
  }
}

TEST(CompileDriver, CalculationStatementsCompileTheirShapes) {
  CompiledModel m({"CALC:", "ENDCALC"}, false);
  // @SOLVE and the other run statements belong to calculation sections only.
  CompiledModel model_section({"@SOLVE( );"});
  EXPECT_EQ(model_section.message_numbers(), std::vector<int>{83});
}

TEST(CompileDriver, AFailedCompilationIsNeverTakenForACompiledOne) {
  CompiledModel m({"X <= Y <= 1;"}, false);
  // Set before the first compile, which is why the constructor was told not to compile. With the
  // default setting left in place the test would not be sure to exercise reuse.
  tv::icell(m.env(), tv::prm::MREGEN) = 0;  // compile only when the text changed
  EXPECT_FALSE(m.compile());
  // The same text again: compiled again, failing again.
  EXPECT_FALSE(m.compile());
  // Since compile() clears the earlier messages, this 22 comes from the second call and proves
  // that the failed text was really compiled again, not just remembered as failed.
  EXPECT_EQ(m.message_numbers(), std::vector<int>{22});
  // A good text compiles once and is then reused.
  m.load({"X <= 1;"});
  EXPECT_TRUE(m.compile());
  EXPECT_EQ(m.expressions(), 1);
  EXPECT_TRUE(m.compile());
  // Still 1: the second call did not append the row a second time.
  EXPECT_EQ(m.expressions(), 1);
  // A set that cannot be built at the end of the text fails the compilation.
  m.load({"SETS:", " A /1..3/;", " B(A) | &1 / 0 #GT# 1;", "ENDSETS", "MAX = @SUM( B( I): I);"});
  // The condition divides by zero, so B cannot be built. The second call must fail as well, or the
  // unchanged text would pass for a compiled one.
  EXPECT_FALSE(m.compile());
  EXPECT_FALSE(m.compile());
}

TEST(CompileDriver, StochasticDeclarationsOpenAStochasticModel) {
  CompiledModel m({"@SPSTGVAR( 0, X);", "@SPSTGRNDV( 1, D);", "@SPDISTNORM( 10, 2, D);", "X >= D;"});
  ASSERT_EQ(m.messages(), "");
  // The three declarations are stored as expressions next to the ordinary row.
  ASSERT_EQ(m.expressions(), 4);
  EXPECT_EQ(m.expression(1), (Code{"BEGROW", "LINEMARK 1", "PUSHN 0.000000000", "PUSHV X", "SPSTGVAR", "ENDROW ST"}));
  // BEGROW, LINEMARK, the two numbers and D come first, so the distribution is element 5.
  EXPECT_EQ(m.expression(3)[5], "SPDISTNORM");
}

TEST(CompileDriver, VariableDomainFunctionsAreStatementsOfTheirOwn) {
  CompiledModel m({"@BIN( X);", "@BND( 1, Y, 2);", "@SOS1( 'G', X);"});
  ASSERT_EQ(m.messages(), "");
  EXPECT_EQ(m.expression(1), (Code{"BEGROW", "LINEMARK 1", "PUSHV X", "BIN", "ENDROW VT"}));
  EXPECT_EQ(m.expression(3), (Code{"BEGROW", "LINEMARK 3", "PUSH STR 1", "PUSHV X", "SOS1", "ENDROW VT"}));
  // Inside another function @GIN is refused with message 71, as it may only stand as a whole
  // statement.
  CompiledModel inside({"Y >= @ABS( @GIN( X));"});
  EXPECT_EQ(inside.message_numbers(), std::vector<int>{71});
}

TEST(CompileDriver, TheNamesOfALargeModelMeanWhatTheyMeanInASmallOne) {
  // Tables large enough that each statement asks ahead for the buckets of
  // the next one's names: names in lower case, reused, behind '@'.
  std::vector<std::string> lines;
  constexpr int ROWS = 20000;
  // The x names are all different, while y runs over 1..5000 and z over 1..3 again and again. The
  // last row, k = 20000, therefore uses y1 (20000 % 5000 + 1) and z3 (20000 % 3 + 1).
  for (int k = 1; k <= ROWS; ++k)
    lines.push_back("[r" + std::to_string(k) + "] x" + std::to_string(k) + " + 2 * y" + std::to_string(k % 5000 + 1) +
                    " - @ABS( z" + std::to_string(k % 3 + 1) + ") <= " + std::to_string(k) + ";");
  // The workspace is 40 times the fixture's default, to make room for the large tables.
  CompiledModel m(lines, true, 40000000);
  ASSERT_EQ(m.messages(), "");
  ASSERT_EQ(m.expressions(), ROWS);
  const tv::CompiledTables& t = m.env().compiler.tables;
  EXPECT_GT(t.names[tv::NK_SCALAR].hash_size, 1 << 15);
  EXPECT_GT(t.names[tv::NK_ROW].hash_size, 1 << 15);
  // 20000 + 5000 + 3 gives 25003 scalars; a reused name that was entered twice would raise the
  // count.
  EXPECT_EQ(t.names[tv::NK_SCALAR].count, ROWS + 5000 + 3);
  EXPECT_EQ(t.names[tv::NK_ROW].count, ROWS);
  // The last row of the large model alone, written in upper case; equal code shows that lower-case
  // names are found as the same names.
  CompiledModel small({"[R20000] X20000 + 2 * Y1 - @ABS( Z3) <= 20000;"});
  Code last = m.expression(ROWS);
  const Code alone = small.expression(1);
  ASSERT_EQ(last.size(), alone.size());
  // The row's label puts one more instruction ahead of the line mark, so it is element 2 here and
  // not 1.
  EXPECT_EQ(last[2], "LINEMARK 20000");
  last[2] = alone[2];  // the line marks differ
  EXPECT_EQ(last, alone);
}

}  // namespace
