// The sets section and the set loops over it: declarations, parents,
// attributes, member lists, ranges, conditions; @FOR, @SUM, @MAX and friends.
#include <gtest/gtest.h>

#include <algorithm>

#include "compile_fixture.h"
#include "generator/set_generation.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"

namespace {

using tvtest::CompiledModel;
using Code = std::vector<std::string>;

// Members are numbered from 1, so the loop includes member_count itself. The names come back in
// set order, which lets the tests check the order as well as the content.
std::vector<std::string> members(CompiledModel& m, int set) {
  std::vector<std::string> out;
  for (int k = 1; k <= tv::member_count(m.ws(), m.env(), set); ++k)
    out.emplace_back(tv::member_name(m.ws(), m.env(), set, k));
  return out;
}

// A set's parents lie in one run of the ndxstb block, from its own ST_LXSTUB entry up to, but not
// including, that of the next set; the last set therefore needs an entry after it too. The entries
// count from 1 and the block's words from 0, hence k - 1.
std::vector<int> primitive_parents(CompiledModel& m, int set) {
  std::vector<int> out;
  const int a = tv::set_entry(m.ws(), m.env(), tv::ST_LXSTUB, set);
  const int b = tv::set_entry(m.ws(), m.env(), tv::ST_LXSTUB, set + 1);
  for (int k = a; k < b; ++k) out.push_back(tv::block_words(m.ws(), m.env(), m.env().compiler.tables.ndxstb.id)[k - 1]);
  return out;
}

TEST(SetsSection, DeclarationsFillTheSetAndAttributeTables) {
  CompiledModel m(
      {"SETS:", " A /A1 A2/: X, Y;", " B /1..3/;", " AB(A, B): Z;", " ABB(AB, B);", " AA(A, A);", "ENDSETS"});
  ASSERT_EQ(m.messages(), "");
  EXPECT_EQ(m.expressions(), 0);
  EXPECT_EQ(members(m, 1), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(members(m, 2), (std::vector<std::string>{"1", "2", "3"}));
  // Dimensions: a derived parent is replaced by its own primitive parents.
  EXPECT_EQ(tv::OBJ_NDIM1(m.ws(), m.env(), 1), 1);
  // AB has the parents A and B, sets 1 and 2. ABB names AB, which opens into 1, 2, and B adds
  // another 2. AA keeps its repeated parent twice.
  EXPECT_EQ(primitive_parents(m, 3), (std::vector<int>{1, 2}));
  EXPECT_EQ(primitive_parents(m, 4), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(primitive_parents(m, 5), (std::vector<int>{1, 1}));
  // Attributes are numbered set by set; each names its defining set.
  const tv::CompiledTables& t = m.env().compiler.tables;
  // X and Y belong to set 1 and Z to set 3, so attribute 3 is the first one of AB and the
  // ST_LASTUB entry of AB is 3. B has no attributes and uses up no number.
  ASSERT_EQ(t.names[tv::NK_ATTRIBUTE].count, 3);
  EXPECT_EQ(tv::int_entry(m.ws(), m.env(), t.idownr_id, 1), 1);
  EXPECT_EQ(tv::int_entry(m.ws(), m.env(), t.idownr_id, 3), 3);
  EXPECT_EQ(tv::set_entry(m.ws(), m.env(), tv::ST_LASTUB, 3), 3);
  // Generated at the end: AB is dense with 6 members, ABB with 18.
  EXPECT_EQ(tv::member_count(m.ws(), m.env(), 3), 6);
  // The 2 members of A times the 3 of B give 6, and each of these pairs with the 3 of B again: 18.
  EXPECT_EQ(tv::member_count(m.ws(), m.env(), 4), 18);
  EXPECT_LT(tv::set_entry(m.ws(), m.env(), tv::ST_ITSDNS, 3), 0);
  // Variables: 2 x 2 for A, 6 for AB.
  EXPECT_EQ(t.vars.count, 10);
}

TEST(SetsSection, RangesExpandIntoMembers) {
  struct Case {
    const char* list;
    std::vector<std::string> members;
  };
  // Weekdays and months with a year step through the calendar, a numbered name may count down as
  // in WH3..WH1, and a range may follow plain names in the same list: A B C..E gives five members.
  const Case cases[] = {
      {"MON..WED", {"MON", "TUE", "WED"}},
      {"WH3..WH1", {"WH3", "WH2", "WH1"}},
      {"JAN2026..MAR2026", {"JAN2026", "FEB2026", "MAR2026"}},
      {"A B C..E", {"A", "B", "C", "D", "E"}},
  };
  for (const Case& c : cases) {
    CompiledModel m({"SETS:", std::string(" S /") + c.list + "/;", "ENDSETS"});
    ASSERT_EQ(m.messages(), "") << c.list;
    EXPECT_EQ(members(m, 1), c.members) << c.list;
  }
}

TEST(SetsSection, DerivedMemberListsTakeTuplesOfTheDimension) {
  CompiledModel m({"SETS:", " A /A1 A2/;", " B /B1 B2/;", " S(A, B) /A1 B1, A2 B2/;", "ENDSETS"});
  ASSERT_EQ(m.messages(), "");
  // Two listed tuples, not the 2 x 2 = 4 of the full product. Member 2 is A2 B2, so its indices
  // are place 2 in A and place 2 in B; in a full set that tuple would come last, as number 4.
  ASSERT_EQ(tv::member_count(m.ws(), m.env(), 3), 2);
  std::int32_t d = 0, idx[2] = {};
  tv::MEMBER_INDICES(m.ws(), m.env(), 3, 2, d, idx);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(idx[0], 2);
  EXPECT_EQ(idx[1], 2);
}

TEST(SetsSection, DeclarationErrorsHaveTheirCodes) {
  struct Case {
    std::vector<std::string> text;
    int message;
  };
  // Where a case notes a code, the message number is the code plus 10: code 30 prints as 40. A1 B1
  // A2 leaves a tuple of two half filled, B1 B1 puts a member of B in the place of A, and &2 asks
  // for a second parent of a set that has one.
  const Case cases[] = {
      {{"SETS:", " A /A1 A2/;", " B /B1/;", " S(A, B) /A1 B1 A2/;", "ENDSETS"}, 40},  // code 30
      {{"SETS:", " A /A1 A2/;", " B /B1/;", " S(A, B) /B1 B1/;", "ENDSETS"}, 39},     // code 29
      {{"SETS:", " A /A1 A2/;", " B /B1/;", " S(A, B) /A1 B1 A1 B1/;", "ENDSETS"}, 315},
      {{"SETS:", " A /A1 A2 A1/;", "ENDSETS"}, 315},          // a member listed twice
      {{"SETS:", " A /A1/: X;", " X /X1/;", "ENDSETS"}, 37},  // code 27: a name in use
      {{"SETS:", " A /A1/: A;", "ENDSETS"}, 37},
      {{"SETS:", " S(Q);", "ENDSETS"}, 24},  // code 14: no such parent
      {{"SETS:", " A /A1/;", " S(A) | &2 #GT# 0;", "ENDSETS"}, 11},
      {{"SETS:", " S /2..5/;", "ENDSETS"}, 190},  // code 180: digits other than 1
      {{"SUBMODEL M:", "SETS:", "ENDSETS", "ENDSUBMODEL"}, 78},
  };
  for (const Case& c : cases) {
    CompiledModel m(c.text);
    // The whole vector is compared, so an error that set off further messages would fail too. The
    // label shows the fourth line of longer texts, where the first cases declare S, and the second
    // line of texts with only three.
    EXPECT_EQ(m.message_numbers(), std::vector<int>{c.message}) << c.text[c.text.size() > 3 ? 3 : 1] << "\n"
                                                                << m.messages();
  }
}

// A name of more than 64 characters is refused with message 291, never cut
// into a name of 64 characters and a second name of the rest; 64 characters
// are a name.
TEST(SetsSection, NamesLongerThan64CharactersAreRefused) {
  const std::string n64(64, 'M'), n65 = std::string(65, 'N'), n70(70, 'M');
  const std::vector<std::vector<std::string>> refused = {
      {"SETS:", " S /" + n70 + " B/;", "ENDSETS"},  // a member
      {"SETS:", " S;", "ENDSETS", "DATA:", " S = " + n70 + " B;", "ENDDATA"},
      {"SETS:", " " + n65 + " /A B/;", "ENDSETS"},                             // a set
      {"SETS:", " S /A B/: " + n65 + ";", "ENDSETS"},                          // an attribute
      {n65 + " = 3;"},                                                         // a scalar
      {"SETS:", " S /A B/: X;", "ENDSETS", "@FOR( S( " + n65 + "): X = 1);"},  // an index
  };
  for (const auto& text : refused) {
    CompiledModel m(text);
    EXPECT_EQ(m.message_numbers(), std::vector<int>{291}) << text[1] << "\n" << m.messages();
    EXPECT_NE(m.messages().find("Name is too long.  Max allowed length is:          64"), std::string::npos);
  }
  // The set and its first member may share one name. The attribute takes another letter, because
  // an attribute named like its set is refused with message 37.
  CompiledModel m({"SETS:", " " + n64 + " /" + n64 + " B/: " + std::string(64, 'A') + ";", "ENDSETS",
                   std::string(64, 'X') + " = 3;"});
  EXPECT_TRUE(m.message_numbers().empty()) << m.messages();
  EXPECT_EQ(members(m, 1), (std::vector<std::string>{n64, "B"}));
}

TEST(SetsSection, DuplicateMemberMessageNamesTheMemberAndTheSet) {
  CompiledModel m({"SETS:", " COLORS /RED BLUE RED/;", "ENDSETS"});
  EXPECT_NE(m.messages().find("RED"), std::string::npos) << m.messages();
  EXPECT_NE(m.messages().find("appears more than once in set:"), std::string::npos);
  EXPECT_NE(m.messages().find("COLORS"), std::string::npos);
  // The message lists the model line of the member given again, in a member
  // list and in a data section.
  CompiledModel lines({"SETS:", " COLORS /RED BLUE", "   RED/;", " SHAPES;", "ENDSETS", "DATA:", " SHAPES = BOX",
                       " BALL BOX;", "ENDDATA"});
  EXPECT_NE(lines.messages().find("  The error occurred on or near the following line:\n     3]   RED/;\n"), std::string::npos)
      << lines.messages();
  CompiledModel data({"SETS:", " SHAPES;", "ENDSETS", "DATA:", " SHAPES = BOX", " BALL BOX;", "ENDDATA"});
  EXPECT_NE(data.messages().find("following line:\n     6] BALL BOX;\n"), std::string::npos) << data.messages();
  // A tuple of a derived member list given twice: its names and the set.
  CompiledModel d({"SETS:", " A /A1 A2/;", " B /B1/;", " S(A, B) /A2 B1 A2 B1/;", "ENDSETS"});
  // For a tuple the message gives all its names on one line, in the order of the parents.
  EXPECT_NE(d.messages().find("member:\n    A2 B1\n  appears more than once in set:\n    S\n"), std::string::npos)
      << d.messages();
}

TEST(SetsSection, MembersFromAPointerOfTheCaller) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> set;
    int message;
  };
  // Message 0 stands for a compile without messages. Three names cannot fill tuples of two (40),
  // and Q is no member of Y (39): the same numbers as for lists written in the model text.
  const Case cases[] = {
      {{"A1", "A2"}, {" S /@POINTER( 1)/;"}, 0},
      {{"A1", "A1"}, {" S /@POINTER( 1)/;"}, 315},                                        // a member given twice
      {{"X1", "Y1", "X2"}, {" X /X1 X2/;", " Y /Y1/;", " S(X, Y) /@POINTER( 1)/;"}, 40},  // code 30
      {{"X1", "Q"}, {" X /X1 X2/;", " Y /Y1/;", " S(X, Y) /@POINTER( 1)/;"}, 39},         // code 29
  };
  for (const Case& c : cases) {
    std::vector<std::string> text{"SETS:"};
    text.insert(text.end(), c.set.begin(), c.set.end());
    text.push_back("ENDSETS");
    // With false the compile waits for the call below, because the host's names must be in place
    // before @POINTER asks for them.
    CompiledModel m(text, false);
    tvtest::host().pointer_names = c.names;
    m.compile();
    EXPECT_EQ(m.message_numbers(), c.message == 0 ? std::vector<int>{} : std::vector<int>{c.message})
        << c.names[1] << "\n"
        << m.messages();
    if (c.message == 0) {
      EXPECT_EQ(members(m, 1), c.names);
    }
  }
}

TEST(SetsSection, AConditionMovesOutOfTheMainCode) {
  CompiledModel m({"SETS:", " A /1..4/;", " S(A) | &1 #GT# 2;", "ENDSETS", "MIN = 1;"}, false);
  m.compile();
  // Only the objective counts as an expression, and its code opens with its own BEGROW: the set's
  // condition leaves nothing in front of it.
  ASSERT_EQ(m.expressions(), 1) << m.messages();
  EXPECT_EQ(m.expression(1), (Code{"BEGROW", "LINEMARK 5", "PUSHN 1.000000000", "ENDROW MN"}));
  const tv::CompiledTables& t = m.env().compiler.tables;
  EXPECT_EQ(m.listing(t.condition_code.id, 1, t.condition_code.count),
            (Code{"LINEMARK 3", "PUSH ATX 1", "PUSHN 2.000000000", "CMPGT"}));
}

TEST(SetsSection, AConditionMayOpenWithAQuotedText) {
  CompiledModel m({"SETS:", " A /A1 A2/;", " T(A) | 'A' #EQ# 'A';", " V(A) | 'A' #EQ# 'B';",
                   " W(A) | 'A1' #EQ# 'A1' #AND# &1 #GE# 2;", "ENDSETS", "MIN = @SUM( A(I) | 'A' #EQ# 'A': 1);"});
  ASSERT_EQ(m.messages(), "");
  // Pairs of set number and expected member count; A itself is set 1. An equal comparison keeps
  // both members, an unequal one none, and W keeps only A2, whose index 2 passes &1 #GE# 2.
  for (const auto& [set, count] : {std::pair{2, 2}, std::pair{3, 0}, std::pair{4, 1}}) {
    // Starting from -1 makes the 0 checked below a value that GENERATE_SET has written.
    std::int32_t status = -1;
    tv::GENERATE_SET(m.ws(), m.env(), set, status);
    ASSERT_EQ(status, 0) << set;
    EXPECT_EQ(tv::member_count(m.ws(), m.env(), set), count) << set;
  }
}

TEST(SetLoops, SumForAndImplicitSubscripts) {
  CompiledModel m({"SETS:", " S /S1 S2/: X, C;", "ENDSETS", "MIN = @SUM( S(I): C(I) * X);",
                   "@FOR( S(I) | C(I) #GT# 0: X(I) >= 1);"});
  ASSERT_EQ(m.messages(), "");
  // X without a subscript compiles just like X(I), with the loop's index. Jumps count code words
  // from their own operand: GETNEXT 19 leads past the GOTO to POPSET once the members run out, and
  // GOTO -19 leads back to GETNEXT.
  EXPECT_EQ(m.expression(1), (Code{"BEGROW", "LINEMARK 4", "PUSHZ 1", "SETUP S", "GETNEXT 19", "BEGSUBSCR", "PUSHX 1",
                                   "ENDSUBSCR", "PUSHS C", "BEGSUBSCR", "PUSHX 1", "ENDSUBSCR", "PUSHS X", "MUL", "ADD",
                                   "GOTO -19", "POPSET", "ENDROW MN"}));
  // A member that fails the condition goes back to GETNEXT by IFGOTO -16 before BEGROW is reached,
  // so it makes no row. Each member that passes opens and closes a row of its own inside the loop.
  EXPECT_EQ(m.expression(2), (Code{"BEGFOR",    "LINEMARK 5", "SETUP S",    "GETNEXT 34", "BEGCND",
                                   "BEGSUBSCR", "PUSHX 1",    "ENDSUBSCR",  "PUSHS C",    "PUSHN 0.000000000",
                                   "CMPGT",     "ENDCND",     "IFGOTO -16", "BEGROW",     "LINEMARK 5",
                                   "BEGSUBSCR", "PUSHX 1",    "ENDSUBSCR",  "PUSHS X",    "PUSHN 1.000000000",
                                   "SUB",       "ENDROW GT",  "GOTO -34",   "POPSET",     "ENDFOR"}));
}

TEST(SetLoops, MaxMinAndProdStartFromTheirNeutralValues) {
  struct Case {
    const char* function;
    Code head;
    const char* op;
    Code tail;
  };
  // The start value must give way to the first member or leave it unchanged: minus infinity for
  // @MAX, infinity for @MIN and 1 for @PROD.
  const Case cases[] = {
      {"@MAX", {"PUSH INF", "NEGATE"}, "MAX", {"NOP ) 44"}},
      {"@MIN", {"PUSH INF"}, "MIN", {"NOP ) 45"}},
      {"@PROD", {"PUSHN 1.000000000"}, "MUL", {}},
  };
  for (const Case& c : cases) {
    CompiledModel m({"SETS:", " S /S1 S2/: X;", "ENDSETS", std::string("Z = ") + c.function + "( S: X);"});
    ASSERT_EQ(m.messages(), "") << c.function;
    Code expected{"BEGROW", "LINEMARK 4", "PUSHV Z"};
    expected.insert(expected.end(), c.head.begin(), c.head.end());
    // Only the operator differs between the three loops, and it takes one word in each, so the
    // jump length 11 serves every case. S names no index here, yet X still gets the loop's index
    // through PUSHX 1.
    expected.insert(expected.end(), {"SETUP S", "GETNEXT 11", "BEGSUBSCR", "PUSHX 1", "ENDSUBSCR", "PUSHS X", c.op,
                                     "GOTO -11", "POPSET"});
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    expected.insert(expected.end(), {"SUB", "ENDROW EQ"});
    EXPECT_EQ(m.expression(1), expected) << c.function;
  }
}

TEST(SetLoops, ErrorsOfLoopsAndIndices) {
  struct Case {
    std::vector<std::string> text;
    int message;
  };
  const std::vector<std::string> sets{"SETS:", " S /S1 S2/: X;", " T /T1/: Y;", " ST(S, T): Z;", "ENDSETS"};
  auto with = [&](const std::string& line) {
    std::vector<std::string> t = sets;
    t.push_back(line);
    return t;
  };
  // ST has two parents, so ST(I) is one index short, while X(I, I) gives two subscripts to an
  // attribute of a set with one parent. In the loop over T a bare X cannot take the index, as X
  // belongs to S.
  const Case cases[] = {
      {with("@FOR( Q(I): X(I) >= 1);"), 24},          // code 14: no such set
      {with("@FOR( ST(I): Z(I) >= 1);"), 26},         // code 16: too few indices
      {with("@FOR( S(I): X(I, I) >= 1);"), 26},       // a subscript of the wrong length
      {with("@FOR( T(J): X >= 1);"), 16},             // code 6: another parent set
      {with("X >= 1;"), 21},                          // code 11: an attribute outside loops
      {with("@SUM( S(X): X) >= 1;"), 161},            // code 151: an index that is a name
      {with("W = @SUM( S: @FOR( T: Y >= 1));"), 50},  // code 40
  };
  for (const Case& c : cases) {
    CompiledModel m(c.text);
    EXPECT_EQ(m.message_numbers(), std::vector<int>{c.message}) << c.text.back() << "\n" << m.messages();
  }
}

TEST(SetLoops, NestedForStatementsWithTheirSemicolonsAreOneExpression) {
  CompiledModel m({"SETS:", " S /A B/: X;", " T(S, S): Y;", "ENDSETS",
                   "@FOR( S(I): @FOR( S(J): Y(I, J) <= X(I);); X(I) >= 1;);", ";", "Z >= 0;"});
  ASSERT_EQ(m.messages(), "");
  // The outer @FOR with everything in it is one expression and Z >= 0 is the other; the bare
  // semicolon between them makes none.
  ASSERT_EQ(m.expressions(), 2);
  const Code code = m.expression(1);
  EXPECT_EQ(std::count(code.begin(), code.end(), "BEGFOR"), 2);
  EXPECT_EQ(std::count(code.begin(), code.end(), "ENDFOR"), 2);
  // One BEGROW for each row statement: Y <= X in the inner loop ends in LT, and X >= 1 in the
  // outer loop ends in GT. The semicolon after the inner @FOR does not close the outer loop, whose
  // ENDFOR comes last.
  EXPECT_EQ(std::count(code.begin(), code.end(), "BEGROW"), 2);
  EXPECT_EQ(std::count(code.begin(), code.end(), "ENDROW LT"), 1);
  EXPECT_EQ(std::count(code.begin(), code.end(), "ENDROW GT"), 1);
  EXPECT_EQ(code.back(), "ENDFOR");
}

TEST(SetLoops, AnIndexReusedByAnInnerLoopIsTheSameIndex) {
  // The inner loop takes only the members that agree with the outer index.
  CompiledModel m({"SETS:", " S /S1 S2/;", " L(S, S): X;", "ENDSETS", "@FOR( S(I): @SUM( L(I, J): X(I, J)) >= 1);"});
  ASSERT_EQ(m.messages(), "");
  const Code code = m.expression(1);
  const Code condition{"SETUP L", "GETNEXT 22", "BEGCND", "PUSHX 2", "PUSHX 1", "CMPEQ", "ENDCND", "IFGOTO -10"};
  EXPECT_NE(std::search(code.begin(), code.end(), condition.begin(), condition.end()), code.end());
}

}  // namespace
