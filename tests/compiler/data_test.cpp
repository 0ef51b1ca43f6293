// Data and INIT sections: values stored in the variables, set members given
// as data, question marks, data files, output operations.
#include <gtest/gtest.h>

#include <cmath>

#include "compile_fixture.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/value_storage.h"
#include "support/temp_files.h"

namespace {

using tvtest::CompiledModel;

double value_of(CompiledModel& m, int v) {
  return reinterpret_cast<const double*>(
      tv::block_words(m.ws(), m.env(), m.env().compiler.tables.vars.real_id[tv::VT_VALUE]))[v - 1];
}
int type_of(CompiledModel& m, int v) {
  return tv::block_words(m.ws(), m.env(), m.env().compiler.tables.vars.int_id[tv::VT_TYPE])[v - 1];
}
// The values of an attribute's variables, member by member.
std::vector<double> attribute_values(CompiledModel& m, int attribute) {
  std::vector<double> out;
  const int set = tv::int_entry(m.ws(), m.env(), m.env().compiler.tables.idownr_id, attribute);
  for (int k = 1; k <= tv::member_count(m.ws(), m.env(), set); ++k)
    out.push_back(value_of(m, tv::attribute_variable(m.ws(), m.env(), attribute, k)));
  return out;
}

TEST(DataSection, ValuesBecomeFixedDataAndInitValuesStartingPoints) {
  CompiledModel m({"SETS:", " S /A B C/: X, Y;", "ENDSETS", "DATA:", " X = 1 2 3;", " N = 4;", "ENDDATA",
                   "INIT:", " Y = -1 -2, -3;", "ENDINIT"});
  ASSERT_EQ(m.messages(), "");
  EXPECT_EQ(m.expressions(), 0);
  EXPECT_EQ(attribute_values(m, 1), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(attribute_values(m, 2), (std::vector<double>{-1, -2, -3}));
  const int x1 = tv::attribute_variable(m.ws(), m.env(), 1, 1);
  const int y1 = tv::attribute_variable(m.ws(), m.env(), 2, 1);
  EXPECT_EQ(type_of(m, x1), tv::VAR_TYPE_DATA);
  EXPECT_LT(type_of(m, y1), tv::VAR_TYPE_DATA);
  // The attribute elements are named by their attribute and member.
  char name[40];
  const int n = tv::VAR_NAME(m.ws(), m.env(), tv::attribute_variable(m.ws(), m.env(), 2, 3), name, 40);
  EXPECT_EQ(std::string(name, static_cast<std::size_t>(n)), "Y( C)");
  // The scalar N was entered by its first use.
  EXPECT_EQ(value_of(m, 1), 4.0);
}

TEST(DataSection, SeveralTargetsTakeTheirValuesInTurn) {
  CompiledModel m({"SETS:", " S: X, Y;", "ENDSETS", "DATA:", " S, X, Y = A 1 10 B 2 20;", "ENDDATA"});
  ASSERT_EQ(m.messages(), "");
  ASSERT_EQ(tv::member_count(m.ws(), m.env(), 1), 2);
  EXPECT_EQ(tv::member_name(m.ws(), m.env(), 1, 2), "B");
  EXPECT_EQ(attribute_values(m, 1), (std::vector<double>{1, 2}));
  EXPECT_EQ(attribute_values(m, 2), (std::vector<double>{10, 20}));
}

TEST(DataSection, NumbersAsMembersAndRangesOfMembers) {
  CompiledModel m({"SETS:", " S: X;", " T;", "ENDSETS", "DATA:", " S = 1 2 3;", " T = MON..WED;", "ENDDATA"});
  ASSERT_EQ(m.messages(), "");
  EXPECT_EQ(tv::member_name(m.ws(), m.env(), 1, 3), "3");
  EXPECT_EQ(tv::member_count(m.ws(), m.env(), 2), 3);
  EXPECT_EQ(tv::member_name(m.ws(), m.env(), 2, 2), "TUE");
}

TEST(DataSection, QuestionMarksAreMarkedListedAndDataValuesAsked) {
  CompiledModel m({"DATA:", " A = ?;", "ENDDATA", "INIT:", " B = ?;", "ENDINIT"}, false);
  tvtest::host().rtic_answers.push_back({7.5, 0});
  m.compile();
  EXPECT_NE(m.messages().find("Please input a value for the following set dimension:"), std::string::npos);
  // The data value was asked at the terminal; the starting value is asked later.
  EXPECT_EQ(value_of(m, 1), 7.5);
  EXPECT_GE(std::fabs(value_of(m, 2)), m.env().constants.infinity);
  const tv::CompiledTables& t = m.env().compiler.tables;
  ASSERT_EQ(t.qmark_data.count, 1);
  EXPECT_EQ(tv::block_words(m.ws(), m.env(), t.qmark_data.id)[0], 1);
  ASSERT_EQ(t.qmark_start.count, 1);
  EXPECT_EQ(tv::block_words(m.ws(), m.env(), t.qmark_start.id)[0], 2);
}

TEST(DataSection, ErrorsOfDataStatements) {
  // Each error with its message number and a line of its text that shows
  // the inserts.
  struct Case {
    std::vector<std::string> text;
    int message;
    const char* shows;
  };
  const std::vector<std::string> sets{"SETS:", " S /A B/: X;", " T: Y;", "ENDSETS"};
  auto with = [&](std::vector<std::string> lines) {
    std::vector<std::string> t = sets;
    t.insert(t.end(), lines.begin(), lines.end());
    return t;
  };
  const Case cases[] = {
      // code 19: the required count
      {with({"DATA:", " X = 1 2 3;", "ENDDATA"}), 29, "The required number of values is:           2."},
      {with({"DATA:", " X = 1 2;", " X = 3 4;", "ENDDATA"}), 214, ""},  // code 204: twice
      {with({"DATA:", " S = C D;", "ENDDATA"}), 154, ""},               // code 144: a set with members
      {with({"INIT:", " T = C D;", "ENDINIT"}), 153, ""},               // code 143: sets in INIT
      {with({"DATA:", " T = C D C;", "ENDDATA"}), 315, "\n    C\n  appears more than once in set:\n    T\n"},
      // code 146: no multiple of the targets
      {with({"DATA:", " T, Y = C 1 D;", "ENDDATA"}), 156,
       "multiple of:            2\n                 Number of arguments found:            3\n"
       "                                Parent set: T\n"},
      // code 73: @IMPORT reads no source of this system, refused where it stands
      {with({"DATA:", " X = @IMPORT( 'x.txt');", "ENDDATA"}), 83, "6]   X = @IMPORT( 'x.txt');\n               ^"},
  };
  for (const Case& c : cases) {
    CompiledModel m(c.text);
    EXPECT_EQ(m.message_numbers(), std::vector<int>{c.message}) << c.text[5] << "\n" << m.messages();
    EXPECT_NE(m.messages().find(c.shows), std::string::npos) << m.messages();
  }
}

// A set whose membership condition fails while a statement needs it (its
// attribute's data, members of a set derived from it, or the allocation of
// every set) reports the condition's error and the set's message, and no
// message of the statement after them.
TEST(DataSection, ASetWhoseConditionFailsIsReportedOnce) {
  const std::vector<std::string> sets{"SETS:", " N /1..5/;", " A(N, N) | 1 / 0 #GT# 0: X, C;", " B(A): Y;"};
  auto with = [&](std::vector<std::string> lines) {
    std::vector<std::string> t = sets;
    t.insert(t.end(), lines.begin(), lines.end());
    return t;
  };
  const std::vector<std::string> cases[] = {
      with({"ENDSETS", "MIN = @SUM(A(I, J): X(I, J));"}),
      with({"ENDSETS", "DATA:", " C = 1;", "ENDDATA"}),
      with({"ENDSETS", "DATA:", " B = 1 1;", "ENDDATA"}),
      with({" D(A) /1,1 2,3/;", "ENDSETS"}),
  };
  for (const std::vector<std::string>& text : cases) {
    CompiledModel m(text);
    EXPECT_EQ(m.message_numbers(), (std::vector<int>{69, 43})) << text[4] << "\n" << m.messages();
    EXPECT_NE(m.messages().find("set condition for set:\n     A\n"), std::string::npos) << m.messages();
  }
}

TEST(DataSection, TextDataFilesAreReadWhole) {
  tvtest::TempDir dir;
  // One line much longer than the engine's 800-character line buffer.
  std::string line;
  for (int k = 1; k <= 300; ++k) line += std::to_string(k) + " ";
  const std::string file = dir.write("values.txt", line + "\r\n");
  CompiledModel m({"SETS:", " S /1..300/: X;", "ENDSETS", "DATA:", " X = @TEXT( '" + file + "');", "ENDDATA"});
  ASSERT_EQ(m.messages(), "");
  const std::vector<double> v = attribute_values(m, 1);
  ASSERT_EQ(v.size(), 300u);
  EXPECT_EQ(v.front(), 1.0);
  EXPECT_EQ(v.back(), 300.0);
}

TEST(DataSection, TextDataFilesGiveSetMembersAndValues) {
  tvtest::TempDir dir;
  const std::string file = dir.write("rows.txt", "A 1\nB 2\n\nC 3\n");
  CompiledModel m({"SETS:", " S: X;", "ENDSETS", "DATA:", " S, X = @TEXT( '" + file + "');", "ENDDATA"});
  ASSERT_EQ(m.messages(), "");
  ASSERT_EQ(tv::member_count(m.ws(), m.env(), 1), 3);
  EXPECT_EQ(tv::member_name(m.ws(), m.env(), 1, 3), "C");
  EXPECT_EQ(attribute_values(m, 1), (std::vector<double>{1, 2, 3}));
  CompiledModel short_file({"SETS:", " T /1..4/: Y;", "ENDSETS", "DATA:", " Y = @TEXT( '" + file + "');", "ENDDATA"});
  EXPECT_EQ(short_file.message_numbers(), std::vector<int>{57});  // "A" is no number
}

TEST(DataSection, OutputStatementsAppendOutputOperations) {
  CompiledModel m({"SETS:", " S /A B/: X;", "ENDSETS", "DATA:", " @TEXT( 'out.txt') = X, @DUAL( X);",
                   " @POINTER( 3) = @STATUS();", "ENDDATA"});
  ASSERT_EQ(m.messages(), "");
  const tv::OutputOps& o = m.env().data.output;
  ASSERT_EQ(o.ends.count, 2);
  const std::int32_t* w = tv::block_words(m.ws(), m.env(), o.list.id);
  // Target 1, two objects (attribute X, plain and dual), the file name, the mode.
  const std::vector<std::int32_t> first(w, w + tv::block_words(m.ws(), m.env(), o.ends.id)[0]);
  std::vector<std::int32_t> expected{1, 2, 1, 1, 4, 5};
  for (char ch : std::string("out.txt")) expected.push_back(ch);
  expected.insert(expected.end(), {0, 'W'});
  EXPECT_EQ(first, expected);
  const std::int32_t second_end = tv::block_words(m.ws(), m.env(), o.ends.id)[1];
  const std::vector<std::int32_t> second(w + first.size(), w + second_end);
  EXPECT_EQ(second, (std::vector<std::int32_t>{5, -1, '3', 0}));
}

TEST(DataSection, QuasiRandomValuesAreStratifiedOverTheFirstParent) {
  CompiledModel m(
      {"SETS:", " P /1..4/;", " D /1..2/;", " PD(P, D): U;", "ENDSETS", "DATA:", " U = @QRAND( 5);", "ENDDATA"});
  ASSERT_EQ(m.messages(), "");
  const std::vector<double> u = attribute_values(m, 1);
  ASSERT_EQ(u.size(), 8u);
  for (int d = 0; d < 2; ++d) {
    std::vector<int> cells(4, 0);
    for (int p = 0; p < 4; ++p) {
      const double x = u[static_cast<std::size_t>(p * 2 + d)];
      ASSERT_GT(x, 0.0);
      ASSERT_LT(x, 1.0);
      cells[static_cast<std::size_t>(x * 4)] += 1;
    }
    EXPECT_EQ(cells, (std::vector<int>{1, 1, 1, 1}));
  }
  CompiledModel sparse({"SETS:", " P /1..4/;", " S(P) /1 3/: U;", "ENDSETS", "DATA:", " U = @QRAND( 5);", "ENDDATA"});
  EXPECT_EQ(sparse.message_numbers(), std::vector<int>{188});
}

TEST(DataSection, TablesAreOutputOperationsOfTheirOwnForm) {
  CompiledModel m({"SETS:", " P /1..4/;", " D /1..2/;", " PD(P, D): U, V;", "ENDSETS",
                   "DATA:", " @TEXT( 't.txt') = @TABLE( V, D, 3);", "ENDDATA"});
  ASSERT_EQ(m.messages(), "");
  const tv::OutputOps& o = m.env().data.output;
  ASSERT_EQ(o.ends.count, 1);
  const std::int32_t* w = tv::block_words(m.ws(), m.env(), o.list.id);
  const std::vector<std::int32_t> entry(w, w + o.list.count);
  // Target, count, form, set, object (V is PD's second attribute), layout
  // 4 (an order and a column count), the order (position 2), 3 columns.
  std::vector<std::int32_t> expected{1, 0, -3, 3, 2, 4, 2, 3};
  for (char ch : std::string("t.txt")) expected.push_back(ch);
  expected.insert(expected.end(), {0, 'W'});
  EXPECT_EQ(entry, expected);
}

}  // namespace
