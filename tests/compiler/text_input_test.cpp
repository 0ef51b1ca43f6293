// The model text on its way into the compile buffer (line marks, comments,
// @FILE includes) and the tokenizer reading it.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "compiler/getsym.h"
#include "compiler/model_text_input.h"
#include "model/model_names.h"
#include "support/temp_files.h"

namespace {

using tvtest::CompiledModel;
using Code = std::vector<std::string>;

// The compile buffer after the first refill, line marks shown as <n>.
std::string staged(CompiledModel& m) {
  // Sets the reading position to the start of the model text; FILBUF then fills the buffer from
  // there.
  tv::start_model_text(m.ws(), m.env());
  std::int32_t status = 0;
  tv::FILBUF(m.ws(), m.env(), status);
  EXPECT_EQ(status, 0);
  std::string out;
  const std::string_view b = tv::compile_buffer(m.env());
  for (std::size_t p = 0; p < b.size(); ++p) {
    // A mark is six bytes long: a zero, four bytes of line number and one closing byte. A zero
    // with fewer than five bytes after it is copied as ordinary text.
    if (b[p] == '\0' && p + 5 < b.size()) {
      std::uint32_t line = 0;
      for (int k = 4; k >= 1; --k) line = (line << 8) | static_cast<unsigned char>(b[p + k]);
      out += "<" + std::to_string(line) + ">";
      // Skips five bytes; the loop's own increment passes the sixth.
      p += 5;
    } else {
      out += b[p];
    }
  }
  return out;
}

TEST(ModelText, LineMarksAndCommentsInTheCompileBuffer) {
  CompiledModel m({"A ! note; B", "", "C 'x ! y' D", "E ! to the end"}, false);
  EXPECT_EQ(staged(m), "<1>A  B<3> C 'x ! y' D<4> E  ");
}

TEST(ModelText, ARefillStartsWithTheMarkOfTheLineBeingRead) {
  std::vector<std::string> lines;
  // One statement a line, so expression k stands on line k and a line count lost on the way would
  // show in the last mark.
  for (int k = 0; k < 400; ++k) lines.push_back("X" + std::to_string(k) + " >= 1;");
  CompiledModel m(lines);
  ASSERT_EQ(m.messages(), "");
  ASSERT_EQ(m.expressions(), 400);
  EXPECT_EQ(m.expression(400)[1], "LINEMARK 400");
}

TEST(ModelText, IncludeFilesAreReadInSectionsUpToTheTilde) {
  tvtest::TempDir dir;
  // Three sections; the last line has no line end.
  const std::string file = dir.write("part.txt", "1 2\r\n~ 3  4\n~\n5 ! comment;6");
  // The four spellings (blank after the parenthesis, lower case without quotes, double and single
  // quotes) must lead to the same open file, or the later sets would start again at its first
  // section.
  const std::vector<std::string> text{"SETS:",
                                      " A /@FILE( '" + file + "')/;",
                                      " B /@file(" + file + ")/;",
                                      " C /@FILE(\"" + file + "\")/;",
                                      " D /@FILE('" + file + "')/;",
                                      "ENDSETS"};
  CompiledModel m(text);
  ASSERT_EQ(m.messages(), "");
  // Counts each include, also those that go on reading a file already open.
  EXPECT_EQ(m.env().compiler.input.include_count, 4);
  auto members = [&](int set) {
    std::vector<std::string> out;
    for (int k = 1; k <= tv::member_count(m.ws(), m.env(), set); ++k)
      out.emplace_back(tv::member_name(m.ws(), m.env(), set, k));
    return out;
  };
  EXPECT_EQ(members(1), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(members(2), (std::vector<std::string>{"3", "4"}));
  EXPECT_EQ(members(3), (std::vector<std::string>{"5", "6"}));
  // The file was closed at its end: a fourth include starts at the top.
  EXPECT_EQ(members(4), (std::vector<std::string>{"1", "2"}));
}

TEST(ModelText, AtFileWithoutParenthesisIsText) {
  // Inside the quotes a further letter follows @FILE, and at the end nothing does. Neither has an
  // opening parenthesis, so the text passes unchanged.
  CompiledModel m({"'A @FILES' @FILE"}, false);
  EXPECT_EQ(staged(m), "<1>'A @FILES' @FILE");
}

TEST(ModelText, AMissingIncludeFileIsReported) {
  CompiledModel m({"X = @FILE( 'no-such-file.txt');"});
  // Exactly one message: the statement left without its value must not add a second error.
  EXPECT_EQ(m.message_numbers(), std::vector<int>{48});
  EXPECT_NE(m.messages().find("no-such-file.txt"), std::string::npos);
}

// The tokenizer on one text.
tv::Symbol scan(CompiledModel& m, std::vector<std::int32_t> list, tv::ScanOptions options = {}) {
  // Starts the text again on each call, so one model can be scanned several times with different
  // lists or options.
  tv::start_model_text(m.ws(), m.env());
  tv::Symbol s;
  std::int32_t status = 0;
  tv::GETSYM(m.ws(), m.env(), tv::MODEL_TOKENS, list.data(), static_cast<int>(list.size()), options, s, status);
  // A list without a match is no error: the status stays 0 and the index tells the outcome.
  EXPECT_EQ(status, 0);
  return s;
}

TEST(Tokenizer, TheListOrderDecidesAndBlanksArePassedOver) {
  struct Case {
    const char* text;
    std::vector<std::int32_t> list;
    std::int32_t index;
  };
  // The index is the 1-based place in the list, with 0 for no match. For DATA: the form with a
  // blank fails and the second entry matches, giving 2; a name cannot start with a digit, so 12
  // also gives 2.
  const Case cases[] = {
      {"<= 1", {tv::tok::REL_LE, tv::tok::REL_LT}, 1},
      {"<= 1", {tv::tok::REL_LT, tv::tok::REL_LE}, 1},  // "<" matches first and leaves "="
      {"MAX  = X", {tv::tok::MAX_EQ}, 1},
      {"@ SUM ( S", {tv::tok::SUM}, 1},
      {"DATA:", {tv::tok::DATA_BLANK, tv::tok::DATA_COLON}, 2},
      {"'abc", {tv::tok::QUOTED_TEXT}, 0},  // a text that runs past its line
      {"12", {tv::tok::NAME, tv::tok::NUMBER}, 2},
  };
  for (const Case& c : cases) {
    CompiledModel m({c.text}, false);
    EXPECT_EQ(scan(m, c.list).index, c.index) << c.text;
  }
}

TEST(Tokenizer, ClassTokensReturnTheirValues) {
  CompiledModel m({"  x_1+2"}, false);
  tv::Symbol s = scan(m, {tv::tok::NAME});
  // Names come back in upper case, without the leading blanks, and end at the plus sign. The copy
  // is bounded by the stored length.
  EXPECT_EQ(std::string(s.name.c, static_cast<std::size_t>(s.name_length)), "X_1");
  CompiledModel t({"My title, more"}, false);
  s = scan(t, {tv::tok::RAW_TEXT});
  // Raw text keeps its case and inner blanks and stops at the comma.
  EXPECT_EQ(s.text, "My title");
  CompiledModel n({"12.5E-3"}, false);
  EXPECT_DOUBLE_EQ(scan(n, {tv::tok::NUMBER}).value, 0.0125);
  tv::ScanOptions no_numbers;
  no_numbers.no_numbers = true;
  // The same text matched as a number just before, so only the option can cause the 0.
  EXPECT_EQ(scan(n, {tv::tok::NUMBER}, no_numbers).index, 0);
}

TEST(Tokenizer, AKeywordDoesNotMatchTheStartOfAName) {
  CompiledModel m({"ENDX >= 1;", "END"});
  ASSERT_EQ(m.messages(), "");
  // Had END matched the first letters, the model would have ended here and no variable ENDX would
  // be pushed.
  EXPECT_EQ(m.expression(1)[2], "PUSHV ENDX");
}

TEST(Tokenizer, TheEndOfTheTextIsMinusOne) {
  CompiledModel m({"   ! nothing but a comment;"}, false);
  // Distinct from 0, which means that text is left but nothing in the list fits it.
  EXPECT_EQ(scan(m, {tv::tok::NAME}).index, -1);
}

}  // namespace
