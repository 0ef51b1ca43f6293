// Rows and expressions of model sections: the code each form compiles to.
#include <gtest/gtest.h>

#include <algorithm>

#include "compile_fixture.h"
#include "kernel/params.h"

namespace {

using tvtest::CompiledModel;
using Code = std::vector<std::string>;

TEST(Rows, ObjectiveAndConstraintsHoldLeftMinusRight) {
  CompiledModel m({"MAX = 3 * X + 2 * Y;", "[C1] X + Y <= 4;", "X - Y >= -1;"});
  ASSERT_EQ(m.messages(), "");
  ASSERT_EQ(m.expressions(), 3);
  EXPECT_EQ(m.expression(1), (Code{"BEGROW", "LINEMARK 1", "PUSHN 3.000000000", "PUSHV X", "MUL", "PUSHN 2.000000000",
                                   "PUSHV Y", "MUL", "ADD", "ENDROW MX"}));
  EXPECT_EQ(m.expression(2), (Code{"BEGROW", "ROWNAME C1", "LINEMARK 2", "PUSHV X", "PUSHV Y", "ADD",
                                   "PUSHN 4.000000000", "SUB", "ENDROW LT"}));
  EXPECT_EQ(m.expression(3), (Code{"BEGROW", "LINEMARK 3", "PUSHV X", "PUSHV Y", "SUB", "PUSHN 1.000000000", "NEGATE",
                                   "SUB", "ENDROW GT"}));
}

TEST(Rows, EveryRelationGivesItsSenseAndConvexityMark) {
  struct Case {
    const char* relation;
    const char* type;
    const char* mark;
  };
  const Case cases[] = {{"<=", "LT", nullptr},       {"<", "LT", nullptr},       {"=", "EQ", nullptr},
                        {">=", "GT", nullptr},       {">", "GT", nullptr},       {"<C=", "LT", "CONVEXROW"},
                        {"=C=", "EQ", "QCONVEXROW"}, {">C=", "GT", "CONCAVEROW"}};
  for (const Case& c : cases) {
    CompiledModel m({std::string("X ") + c.relation + " Y;"});
    Code expected{"BEGROW", "LINEMARK 1", "PUSHV X"};
    // The mark is written when the relation is read, before the right-hand side.
    if (c.mark != nullptr) expected.push_back(c.mark);
    expected.insert(expected.end(), {"PUSHV Y", "SUB", std::string("ENDROW ") + c.type});
    EXPECT_EQ(m.expression(1), expected) << c.relation;
  }
}

TEST(Expressions, BinaryOperatorsGroupFromTheLeftByPriority) {
  struct Case {
    const char* expression;
    Code code;
  };
  const Case cases[] = {
      {"A - B - C", {"PUSHV A", "PUSHV B", "SUB", "PUSHV C", "SUB"}},
      {"A ^ B ^ C", {"PUSHV A", "PUSHV B", "POW", "PUSHV C", "POW"}},
      {"A + B * C", {"PUSHV A", "PUSHV B", "PUSHV C", "MUL", "ADD"}},
      {"A / B * C", {"PUSHV A", "PUSHV B", "DIV", "PUSHV C", "MUL"}},
      {"A #OR# B #AND# C", {"PUSHV A", "PUSHV B", "OR", "PUSHV C", "AND"}},
      {"A #AND# B #OR# C", {"PUSHV A", "PUSHV B", "AND", "PUSHV C", "OR"}},
      {"A + B #GT# C", {"PUSHV A", "PUSHV B", "ADD", "PUSHV C", "CMPGT"}},
      {"#NOT# A #EQ# B", {"PUSHV A", "NOT", "PUSHV B", "CMPEQ"}},
      {"( A + B ) * C", {"PUSHV A", "PUSHV B", "ADD", "PUSHV C", "MUL"}},
      {"+ A", {"PUSHV A"}},
  };
  for (const Case& c : cases) {
    CompiledModel m({std::string("Z = ") + c.expression + ";"});
    Code expected{"BEGROW", "LINEMARK 1", "PUSHV Z"};
    expected.insert(expected.end(), c.code.begin(), c.code.end());
    expected.insert(expected.end(), {"SUB", "ENDROW EQ"});
    EXPECT_EQ(m.expression(1), expected) << c.expression;
  }
}

TEST(Expressions, UnaryMinusBindsByTheUnarymParameter) {
  // UNARYM 0: the power comes first, -(2^2); UNARYM 1: (-2)^2.
  const Code before_power{"BEGROW", "LINEMARK 1", "PUSHV Z", "PUSHN 2.000000000", "PUSHN 2.000000000",
                          "POW",    "NEGATE",     "SUB",     "ENDROW EQ"};
  const Code after_power{"BEGROW", "LINEMARK 1", "PUSHV Z",  "PUSHN 2.000000000", "NEGATE", "PUSHN 2.000000000",
                         "POW",    "SUB",        "ENDROW EQ"};
  for (int unarym : {0, 1}) {
    CompiledModel m({"Z = -2 ^ 2;"}, false);
    tv::icell(m.env(), tv::prm::UNARYM) = unarym;
    ASSERT_TRUE(m.compile());
    EXPECT_EQ(m.expression(1), unarym == 0 ? before_power : after_power);
  }
}

TEST(Expressions, FunctionsPushTheirArgumentsThenTheirInstruction) {
  struct Case {
    const char* call;
    Code code;
  };
  const Case cases[] = {
      {"@ABS( X)", {"PUSHV X", "ABS"}},
      {"@LOG( X)", {"PUSHV X", "LOG"}},
      {"@POW( X, 2)", {"PUSHV X", "PUSHN 2.000000000", "POW"}},
      {"@IF( X #GT# 1, X, 1)", {"PUSHV X", "PUSHN 1.000000000", "CMPGT", "PUSHV X", "PUSHN 1.000000000", "IF"}},
      {"@SMAX( X, Y, 3)", {"PUSHV X", "PUSHV Y", "PUSHN 3.000000000", "SMAX 3"}},
      {"@USER( X)", {"PUSHV X", "USER 1"}},
      {"@PNORMCDF( 0, 1, X)", {"PUSHN 0.000000000", "PUSHN 1.000000000", "PUSHV X", "PNORMCDF"}},
      {"@PI()", {"PI"}},
      {"@ ABS ( X )", {"PUSHV X", "ABS"}},
  };
  for (const Case& c : cases) {
    CompiledModel m({std::string("Z = ") + c.call + ";"});
    ASSERT_EQ(m.messages(), "") << c.call;
    Code expected{"BEGROW", "LINEMARK 1", "PUSHV Z"};
    expected.insert(expected.end(), c.code.begin(), c.code.end());
    expected.insert(expected.end(), {"SUB", "ENDROW EQ"});
    EXPECT_EQ(m.expression(1), expected) << c.call;
  }
  // A statement may begin with a function right after ENDSETS too.
  CompiledModel after_sets({"SETS:", " S /1..2/;", "ENDSETS", "@SQRT( X) <= 2;"});
  ASSERT_EQ(after_sets.messages(), "");
  EXPECT_EQ(after_sets.expression(1),
            (Code{"BEGROW", "LINEMARK 4", "PUSHV X", "SQRT", "PUSHN 2.000000000", "SUB", "ENDROW LT"}));
  // And an objective with the last distribution function.
  CompiledModel objective({"MAX = @PSMSTCDF( 1, X);"});
  ASSERT_EQ(objective.messages(), "");
  EXPECT_EQ(objective.expression(1)[4], "PSMSTCDF");
}

TEST(Expressions, CompileErrorsPrintTheirMessageNumber) {
  struct Case {
    std::vector<std::string> text;
    int message;
  };
  const Case cases[] = {
      {{"X <= Y <= Z;"}, 22},     // code 12: a second relation
      {{"X + Y;"}, 15},           // code 5: no relational operator
      {{"X + [R] Y <= 1;"}, 11},  // the bracket is no token here
      {{"X = Y);"}, 207},         // code 197: nothing open
      {{"X = @DUAL( Y);"}, 83},   // code 73: not in a model section
      {{"X = @POW( Y);"}, 23},    // code 13: arguments
      {{"X = @ABS( Y, 2);"}, 23},
      {{"X >= 1;", "@PSMSTINV( 1, 2);"}, 15},  // a function row without a relation
      {{"X = (Y + 2;"}, 12},                   // code 2 at the end of the text
      // The counts the function library takes: @ROUND( X, N), @NEWLINE( N).
      {{"CALC:", " X = @ROUND( 2.6);"}, 23},
      {{"CALC:", " X = @ROUNDUP( 2.6);"}, 23},
      {{"CALC:", " @WRITE( 1, @NEWLINE());"}, 23},
      // @INDEX( set, member): a first argument that names no set.
      {{"SETS:", " Q /Q1 Q2/;", "ENDSETS", "CALC:", " X = @INDEX( QQ, Q1);"}, 157},
      {{"SETS:", " Q /Q1 Q2/;", "ENDSETS", "CALC:", " X = @INDEX( 'Q', Q1);"}, 19},
  };
  for (const Case& c : cases) {
    CompiledModel m(c.text);
    ASSERT_EQ(m.message_numbers(), std::vector<int>{c.message}) << c.text[0] << "\n" << m.messages();
  }
}

// An attribute or a set without a subscript outside loops is refused in
// @WRITE as everywhere else (messages 21 and 20); inside a loop it takes the
// loop's index.
TEST(Expressions, AWrittenAttributeOrSetNeedsASubscriptOutsideLoops) {
  const std::vector<std::string> sets = {"SETS:", " C /A B/: DEMAND;", "ENDSETS", "CALC:"};
  struct Case {
    std::string statement;
    int message;
  };
  const Case cases[] = {
      {"@WRITE( DEMAND);", 21},
      {"@WRITE( 'D ', DEMAND, @NEWLINE(1));", 21},
      {"@WRITE( C);", 20},
      {"X = DEMAND;", 21},
  };
  for (const Case& c : cases) {
    std::vector<std::string> text = sets;
    text.push_back(c.statement);
    text.push_back("ENDCALC");
    CompiledModel m(text);
    EXPECT_EQ(m.message_numbers(), std::vector<int>{c.message}) << c.statement << "\n" << m.messages();
  }
  std::vector<std::string> text = sets;
  text.push_back("@WRITEFOR( C(I): DEMAND);");
  text.push_back("ENDCALC");
  CompiledModel m(text);
  EXPECT_TRUE(m.message_numbers().empty()) << m.messages();
}

// A row over sets named without subscripts outside loops and outside the
// arguments that take whole objects is refused (message 28); inside a loop
// it is the row of the loop's member.
TEST(Expressions, ARowOverSetsWithoutSubscriptsOutsideLoopsIsRefused) {
  auto messages = [](const std::string& statement) {
    CompiledModel m({"SETS:", " S /A B/: X;", "ENDSETS", "@FOR(S(i): [CAP] X(i) <= 1);", "CALC:", statement, "ENDCALC"});
    return m.message_numbers();
  };
  EXPECT_EQ(messages("Y = @DUAL( CAP);"), std::vector<int>{28});
  const std::vector<int> in_loop = messages("@FOR(S(j): Y = @DUAL( CAP));");
  EXPECT_EQ(std::count(in_loop.begin(), in_loop.end(), 28), 0);
}

TEST(Expressions, AMessageShowsItsModelLine) {
  CompiledModel m({"MIN = X;", "X >= 1;", "X <= Y <= 2;"});
  EXPECT_EQ(m.message_numbers(), std::vector<int>{22});
  EXPECT_NE(m.messages().find("X <= Y <= 2;"), std::string::npos) << m.messages();
}

TEST(Expressions, CommentsRunToTheSemicolonAndLinesAreMarked) {
  CompiledModel m({"! a comment; MIN = X ! another", "  one; + Y;", "", "Y >= 2;"});
  ASSERT_EQ(m.messages(), "");
  EXPECT_EQ(m.expression(1), (Code{"BEGROW", "LINEMARK 1", "PUSHV X", "LINEMARK 2", "PUSHV Y", "ADD", "ENDROW MN"}));
  EXPECT_EQ(m.expression(2)[1], "LINEMARK 4");
}

}  // namespace
