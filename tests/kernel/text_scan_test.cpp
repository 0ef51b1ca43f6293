/*
 * Checks the character-level readers under the compiler: names, single characters, numbers in
 * workspace bytes, and model lines stored as one block. The readers move a position passed by
 * reference, and passing a line mark inside the text also sets the compiler's buffer line. Names
 * are then looked up in a table of fixed-width cells, and stored lines are read back or compared
 * with a text whose line ends may differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/char_readers.h"
#include "kernel/memory.h"
#include "kernel/number_parse.h"
#include "kernel/text_scan.h"
#include "support/recording_host.h"

namespace {

using namespace std::string_literals;

// Scans up to the end of the text and hands back the name without the blanks that pad its
// fixed-width cell.
int scan(tvtest::Engine& e, const std::string& text, int& pos, std::string& name) {
  tv::FixedText<tv::NAME_WIDTH> cell;
  const int n = tv::SCAN_NAME(e.env(), text, pos, static_cast<int>(text.size()), 0, cell);
  name = std::string(cell.trimmed());
  return n;
}

TEST(ScanName, Cases) {
  tvtest::Engine e(10000);
  struct Case {
    std::string text;
    int count;
    const char* name;
    int position;  // after the call; it starts at 0
  };
  // Names come back in upper case. Blanks and a closed comment before the name are consumed with
  // it: the ';' stands at 11 and Abc at 13 to 15, so the position becomes 16. When no name is
  // found the position does not move, even past blanks.
  const Case cases[] = {
      {"  x_1+2", 3, "X_1", 5}, {"1ABC", 0, "", 0},
      {"_a", 2, "_A", 2},       {"! a comment; Abc", 3, "ABC", 16},
      {"   ", 0, "", 0},        {std::string(65, 'K'), 64, nullptr, 64},  // the 65th character stays unread
  };
  for (const Case& c : cases) {
    int pos = 0;
    std::string name;
    EXPECT_EQ(scan(e, c.text, pos, name), c.count) << c.text;
    EXPECT_EQ(pos, c.position) << c.text;
    // The row of 65 letters has no name to compare; its count and position show the cut at 64.
    if (c.name) {
      EXPECT_EQ(name, c.name) << c.text;
    }
  }
  // In this mode a name may begin with a digit, which the table above shows refused.
  e.env().compiler.name_scan_mode = 1;
  int pos = 0;
  std::string name;
  EXPECT_EQ(scan(e, "1abc", pos, name), 4);
  EXPECT_EQ(name, "1ABC");
}

TEST(ScanName, PassesLineMarks) {
  tvtest::Engine e(10000);
  std::string text = "      NAME";
  // The mark is written over the leading blanks and lies inside the comment once the '!' is put in
  // front. Its bytes must be skipped as a unit, or the 59 would end the comment too early.
  tv::put_line_mark(text.data(), 59);  // 59 is ';' as a byte: not a comment end
  text = "!" + text + "; B";
  int pos = 0;
  std::string name;
  EXPECT_EQ(scan(e, text, pos, name), 1) << "the comment ran past the mark to the real ';'";
  EXPECT_EQ(name, "B");
  EXPECT_EQ(e.env().compiler.buffer_line, 59);
  EXPECT_EQ(tv::line_mark_number(text.data() + 1), 59);
}

TEST(NextChar, CommentsMarksAndTheEnd) {
  tvtest::Engine e(10000);
  struct Case {
    std::string text;
    char c;
    int cursor;
  };
  std::string marked = "       X";
  tv::put_line_mark(marked.data() + 1, 7);
  // A comment that is never closed runs to the end and gives a blank, as a text of blanks does.
  // The cursor then equals the length, 14 or 3.
  const Case cases[] = {
      {"  a", 'a', 3}, {"! note ; b", 'b', 10}, {"! never closed", ' ', 14}, {"   ", ' ', 3}, {marked, 'X', 8},
  };
  for (const Case& c : cases) {
    int cursor = 0;
    EXPECT_EQ(tv::NEXT_CHAR(e.env(), '!', c.text, cursor, static_cast<int>(c.text.size()), 0), c.c) << c.text;
    EXPECT_EQ(cursor, c.cursor) << c.text;
  }
  EXPECT_EQ(e.env().compiler.buffer_line, 7);
  int cursor = 0;
  tv::put_line_mark(marked.data() + 1, 9);
  // The mark now says 9, but with -1 as the last argument it is passed without being recorded.
  tv::NEXT_CHAR(e.env(), '!', marked, cursor, 8, -1);
  EXPECT_EQ(e.env().compiler.buffer_line, 7) << "line tracking off";
  cursor = 0;
  EXPECT_EQ(tv::NEXT_CHAR(e.env(), ' ', "! x", cursor, 3, 0), '!') << "a blank comment character: no comments";
}

TEST(FindName, LatestEntryWins) {
  const std::string n64(64, 'M');
  std::string table = std::string("I") + std::string(63, ' ') + "J" + std::string(63, ' ') + n64 + "I" +
                      std::string(63, ' ');
  // Positions count from 1. The name stands in cells 1 and 4, and the later one is found.
  EXPECT_EQ(tv::FIND_NAME("I" + std::string(63, ' '), table.data(), 4, 64), 4);
  // A short name matches a cell padded with blanks.
  EXPECT_EQ(tv::FIND_NAME("J", table.data(), 4, 64), 2);
  EXPECT_EQ(tv::FIND_NAME(n64, table.data(), 4, 64), 3);
  // A name not found gives the count plus one: 5 for four cells, 1 for an empty table.
  EXPECT_EQ(tv::FIND_NAME("K", table.data(), 4, 64), 5);
  EXPECT_EQ(tv::FIND_NAME("I", table.data(), 0, 64), 1);
}

TEST(ParseDoubleWs, ReadsWorkspaceBytesWithItsOwnExponentSwitch) {
  tvtest::Engine e(10000);
  const char bytes[] = "2E1 5";
  int pos = 0;
  double v = 0;
  // The 0 lets the exponent count, so "2E1" is 20; with 1 in its place the reader stops at the E.
  EXPECT_EQ(tv::PARSE_DOUBLE_WS(e.env(), "", bytes, pos, 5, 0, true, v), tv::NUM_OK);
  EXPECT_EQ(v, 20);
  pos = 0;
  EXPECT_EQ(tv::PARSE_DOUBLE_WS(e.env(), "", bytes, pos, 5, 1, true, v), tv::NUM_OK);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(pos, 1);
  // From the text, the model-syntax flag decides, and the end bounds the read.
  e.env().host.model_syntax = 1;
  pos = 0;
  EXPECT_EQ(tv::PARSE_DOUBLE_WS(e.env(), "12E1", nullptr, pos, 1, 0, false, v), tv::NUM_OK);
  EXPECT_EQ(v, 1);
}

// Holds model lines as the kernel stores them: the characters joined without separators in one
// workspace block, and an array telling where each line ends.
struct Stored {
  tvtest::Engine e{20000};
  std::int32_t text_id = 0;
  std::vector<std::int32_t> ends;
  explicit Stored(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) {
      all += l;
      // The end is one past the line's last character, counted from 1. The lines "ab", "" and "c"
      // give 3, 3 and 4, so an empty line repeats the end before it.
      ends.push_back(static_cast<std::int32_t>(all.size()) + 1);
    }
    // Lines without any characters still ask for a block of one byte.
    std::int64_t size = std::max<std::int64_t>(1, static_cast<std::int64_t>(all.size()));
    std::int32_t err = 0;
    tv::SETBLK(tv::BT_CHAR, size, e.ws(), e.env(), text_id, err);
    std::copy(all.begin(), all.end(), reinterpret_cast<char*>(tv::block_words(e.ws(), e.env(), text_id)));
  }
  bool same(const std::string& t) {
    return tv::COMPARE_STORED_TEXT(e.ws(), e.env(), t, static_cast<int>(t.size()), text_id, ends.data(),
                                   static_cast<std::int32_t>(ends.size()));
  }
};

TEST(StoredText, ReadsLinesWithCarriageReturns) {
  Stored s({"ab", "", "c"});
  std::string got;
  std::int32_t line = 1, pos = 0;
  for (int k = 0; k < 8; ++k) got += tv::STORED_TEXT_CHAR(s.e.ws(), s.e.env(), s.text_id, s.ends.data(), 3, line, pos);
  // Each line is followed by a carriage return, also the empty one, and reads past the last line
  // give nulls. The s suffix keeps those nulls, at which a plain literal would end.
  EXPECT_EQ(got, "ab\r\rc\r\0\0"s);
}

TEST(StoredText, Compare) {
  Stored s({"ab", "c"});
  EXPECT_TRUE(s.same("ab\r\nc\r\n"));
  EXPECT_TRUE(s.same("ab\rc")) << "one final line end on one side only";
  EXPECT_TRUE(s.same("a\nb\rc")) << "line feeds are ignored";
  EXPECT_FALSE(s.same("ab\rd"));
  EXPECT_TRUE(s.same("ab\rc\r\r")) << "the extra return is passed over, as a load would";
  EXPECT_FALSE(s.same("ab\rc\rd"));
  EXPECT_FALSE(s.same("ab"));
}

TEST(NextCharNoLf, SkipsLineFeeds) {
  int pos = 0;
  EXPECT_EQ(tv::NEXT_CHAR_NO_LF("\n\nx", 3, pos), 'x');
  // The position counts the two line feeds passed over as well as the x.
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(tv::NEXT_CHAR_NO_LF("\n\nx", 3, pos), '\0');
  pos = 0;
  EXPECT_EQ(tv::NEXT_CHAR_NO_LF("ab", 1, pos), 'a');
  EXPECT_EQ(tv::NEXT_CHAR_NO_LF("ab", 1, pos), '\0') << "the end bounds the read";
}

}  // namespace
