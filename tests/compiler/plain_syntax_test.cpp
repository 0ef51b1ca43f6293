// The solver library's plain row syntax: the host is asked, then each row
// and declaration compiles to the same instruction lists as the modelling
// language.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "compiler/model_syntax.h"

namespace {

using tvtest::CompiledModel;
using Code = std::vector<std::string>;

// Compiles a plain-syntax model: the host answers yes when asked.
void compile_plain(CompiledModel& m) {
  tvtest::host().plain_syntax_answer = 1;
  m.compile();
}

TEST(PlainSyntax, TheHostIsAskedWhenTheTextBeginsMaxOrMinWithoutEquals) {
  struct Case {
    std::vector<std::string> text;
    bool asked;
  };
  const Case cases[] = {
      {{"MAX 3 X", "ST", "X <= 1", "END"}, true}, {{"min x", "st", "x >= 1", "end"}, true},
      {{"MAX = X;", "X <= 1;"}, false},           {{"MAX= X;"}, false},
      {{"! only a comment here;"}, true},         {{"X <= 1;"}, false},
  };
  for (const Case& c : cases) {
    CompiledModel m(c.text, false);
    tvtest::host().plain_syntax_answer = 0;
    m.compile();
    EXPECT_EQ(tvtest::host().count("MARKASPELKAMODEL"), c.asked ? 1 : 0) << c.text[0];
    tv::SET_MODEL_SYNTAX(m.env(), 0);
  }
}

TEST(PlainSyntax, RowsCompileAsLeftMinusRight) {
  CompiledModel m({"MAX 3 X + 2 Y", "ST", "C1) X + Y <= 4", "2) X - Y >= -1", "END"}, false);
  compile_plain(m);
  ASSERT_EQ(m.messages(), "");
  ASSERT_EQ(m.expressions(), 3);
  EXPECT_EQ(m.expression(1), (Code{"BEGROW", "LINEMARK 1", "PUSHN 3.000000000", "PUSHV X", "MUL", "PUSHN 2.000000000",
                                   "PUSHV Y", "MUL", "ADD", "ENDROW MX"}));
  EXPECT_EQ(m.expression(2), (Code{"BEGROW", "LINEMARK 3", "ROWNAME C1", "PUSHV X", "PUSHV Y", "ADD",
                                   "PUSHN 4.000000000", "SUB", "ENDROW LT"}));
  // A numbered label names no row; a unit coefficient writes no PUSHN.
  EXPECT_EQ(m.expression(3), (Code{"BEGROW", "LINEMARK 4", "PUSHV X", "PUSHV Y", "SUB", "PUSHN 1.000000000", "NEGATE",
                                   "SUB", "ENDROW GT"}));
  tv::SET_MODEL_SYNTAX(m.env(), 0);
}

TEST(PlainSyntax, TermsOnTheRightMoveToTheLeftWithTheirSignTurned) {
  // X >= - Y + 3 is X + Y >= 3.
  CompiledModel m({"MIN X", "ST", "X >= - Y + 3", "END"}, false);
  compile_plain(m);
  ASSERT_EQ(m.messages(), "");
  EXPECT_EQ(m.expression(2),
            (Code{"BEGROW", "LINEMARK 3", "PUSHV X", "PUSHV Y", "ADD", "PUSHN 3.000000000", "SUB", "ENDROW GT"}));
  tv::SET_MODEL_SYNTAX(m.env(), 0);
}

TEST(PlainSyntax, DeclarationsAfterEnd) {
  CompiledModel m({"MAX X + 0 Z + Y", "ST", "X + Y <= 4", "END", "INTEGER X", "SUB Y -5", "INT 2", "FREE Y"}, false);
  compile_plain(m);
  ASSERT_EQ(m.messages(), "");
  const Code code = m.code();
  // A zero coefficient writes nothing and makes no variable.
  EXPECT_EQ(m.expression(1), (Code{"BEGROW", "LINEMARK 1", "PUSHV X", "PUSHV Y", "ADD", "ENDROW MX"}));
  EXPECT_EQ(m.expression(3), (Code{"BEGROW", "LINEMARK 5", "PUSHV X", "BIN", "ENDROW VT"}));
  EXPECT_EQ(m.expression(4), (Code{"BEGROW", "LINEMARK 6", "PUSHV Y", "PUSHN -5.000000000", "SUBND", "ENDROW VT"}));
  EXPECT_EQ(m.expression(5),
            (Code{"BEGROW", "LINEMARK 7", "PUSHV X", "BIN", "ENDROW VT", "PUSHV Y", "BIN", "ENDROW VT"}));
  EXPECT_EQ(m.expression(6), (Code{"BEGROW", "LINEMARK 8", "PUSHV Y", "FREE", "ENDROW VT"}));
  tv::SET_MODEL_SYNTAX(m.env(), 0);
}

TEST(PlainSyntax, ErrorsOfThePlainSyntax) {
  struct Case {
    std::vector<std::string> text;
    int message;
  };
  const Case cases[] = {
      {{"MAX X", "ST", "C1) X <= 1", "C1) X >= 0", "END"}, 37},  // code 27: a label repeated
      {{"MAX X <= 3", "ST", "END"}, 22},                         // code 12: a relation in the objective
      {{"MAX X", "ST", "X <= 1", "END", "INT 3"}, 11},           // code 1: more than the variables
      {{"MAX X", "ST", "X <= <= 1", "END"}, 11},
      {{"MAX X", "ST", std::string(65, 'Y') + " <= 1", "END"}, 291},  // a name too long
  };
  for (const Case& c : cases) {
    CompiledModel m(c.text, false);
    compile_plain(m);
    EXPECT_EQ(m.message_numbers(), std::vector<int>{c.message}) << c.text[2] << "\n" << m.messages();
    tv::SET_MODEL_SYNTAX(m.env(), 0);
  }
}

}  // namespace
