// The listing of model lines and the model-text queries of the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/params.h"
#include "reports/look.h"
#include "support/model_fixture.h"
#include "support/model_helpers.h"
#include "tarvo.h"

namespace {

using tvtest::Lines;

void enter(tvtest::Engine& e, const Lines& lines) {
  Lines input{"MODEL:"};
  input.insert(input.end(), lines.begin(), lines.end());
  input.push_back("END");
  tvtest::run_lines(e, input);
}

std::string look(tvtest::Engine& e, int first, int last, const tv::LookOptions& o) {
  // The recording host gathers output across calls, so it is emptied first and the returned text
  // holds this listing alone.
  tvtest::host().output.clear();
  tvtest::host().calls.clear();
  tv::LOOK2(e.ws(), e.env(), first, last, o);
  return tvtest::host().output;
}

tv::LookOptions numbered() {
  tv::LookOptions o;
  o.numbers = true;
  return o;
}

TEST(Look, ClipsAndNumbers) {
  tvtest::Engine e;
  Lines many;
  for (int i = 1; i <= 120; ++i) many.push_back("r" + std::to_string(i) + ";");
  enter(e, many);
  EXPECT_EQ(look(e, 7, 7, numbered()), "7]r7;\n");
  EXPECT_EQ(look(e, 1, 120, numbered()).substr(0, 10), "  1]r1;\n  ");
  // The range is clipped to the lines that exist, and numbers are padded to the width of the last
  // one listed: 1..120 needs three places, 7..7 just one.
  EXPECT_EQ(look(e, 119, 500, numbered()), "119]r119;\n120]r120;\n");
  EXPECT_EQ(look(e, -3, 1, numbered()), "1]r1;\n");
  tv::LookOptions framed = numbered();
  framed.wrapper = true;
  EXPECT_EQ(look(e, 130, 140, framed), "");  // nothing, not even the frame
  EXPECT_EQ(look(e, 2, 3, framed), " MODEL:\n2]r2;\n3]r3;\n END\n");
  framed.indent = 5;
  // The indent adds to the number's width, 5 + 2 = 7 places here, and leaves the MODEL: and END
  // lines where they were.
  EXPECT_EQ(look(e, 9, 10, framed), " MODEL:\n      9]r9;\n     10]r10;\n END\n");
}

TEST(Look, PlainRowSyntaxHasNoNumbersNorFrame) {
  tvtest::Engine e;
  // This model is entered without MODEL:, and for such text both the numbers and the wrapper
  // options have no effect.
  tvtest::run_lines(e, {"MAX 2X", "END"});
  tv::LookOptions o = numbered();
  o.wrapper = true;
  EXPECT_EQ(look(e, 1, 2, o), "MAX 2X\nEND\n");
}

TEST(Look, LongLines) {
  tvtest::Engine e;
  tv::icell(e.env(), tv::prm::LINLEN) = 64;
  // The number prefix counts towards the width of 64: "1]" with 61 characters makes 63 and fits,
  // while "2]" with 62 makes 64 and is already too long.
  const std::string fits(61, 'a'), too_long(62, 'b'), longer(150, 'c');
  enter(e, {fits, too_long, longer});
  EXPECT_EQ(look(e, 1, 1, numbered()), "1]" + fits + "\n");
  // A line reaching the width stops the listing with message 113.
  const std::string out = look(e, 1, 3, numbered());
  EXPECT_EQ(out.substr(0, 64), "1]" + fits + "\n");
  EXPECT_NE(out.find("too long:       2"), std::string::npos);
  // Nothing of the offending line is printed, not even its beginning; the message gives its number
  // instead.
  EXPECT_EQ(out.find("bbb"), std::string::npos);
  EXPECT_TRUE(tvtest::has_message(113));
  // The message writer's display cuts it instead.
  tv::LookOptions cut = numbered();
  cut.cut_long = true;
  EXPECT_EQ(look(e, 3, 3, cut), "3]" + std::string(62, 'c') + "\n");
  // A negative allowance lets a long line follow in pieces of the width.
  tv::LookOptions pieces = numbered();
  pieces.width_allowance = -100;
  // The prefix takes 2 places of the first piece only, so the 150 characters split into 62 + 64 +
  // 24.
  EXPECT_EQ(look(e, 3, 3, pieces),
            "3]" + std::string(62, 'c') + "\n" + std::string(64, 'c') + "\n" + std::string(24, 'c') + "\n");
}

TEST(ModelQueries, TextForTheHost) {
  tvtest::Engine e;
  std::int32_t size = 0;
  GETMODELSIZE(e.ws(), &e.env(), &size);
  // Even with no model a size is reported that has room for the NUL, and GETMODEL then writes an
  // empty string.
  EXPECT_EQ(size, 2);
  char small[4] = {'x', 'x', 'x', 'x'};
  GETMODEL(e.ws(), &e.env(), small, 4);
  EXPECT_EQ(small[0], '\0');

  enter(e, {"ab", "", "cde"});
  GETMODELSIZE(e.ws(), &e.env(), &size);
  // The size is a bound, not the exact length: 15 bytes are reported, while the text takes 5
  // characters, three line ends of 2 and a NUL, 12 in all.
  EXPECT_EQ(size, 3 + 2 * (5 + 1));
  std::vector<char> buf(static_cast<std::size_t>(size), '#');
  GETMODEL(e.ws(), &e.env(), buf.data(), size);
  EXPECT_STREQ(buf.data(), "ab\r\n\r\ncde\r\n");
  // A buffer too short gets what fits and its NUL, nothing beyond it.
  char cut[7];
  std::fill(std::begin(cut), std::end(cut), '#');
  // "ab" with its line end and the NUL fills the 5 bytes exactly, so the empty second line is
  // dropped.
  GETMODEL(e.ws(), &e.env(), cut, 5);
  EXPECT_STREQ(cut, "ab\r\n");
  EXPECT_EQ(cut[5], '#');
  // Empty lines: the size still holds every line end and the NUL.
  enter(e, {"", "", "", "", "x"});
  GETMODELSIZE(e.ws(), &e.env(), &size);
  // Here the sum used for the first model would give 5 + 2 x (1 + 1) = 9, too little for the 12
  // bytes that the text needs.
  EXPECT_EQ(size, 1 + 2 * 5 + 1);
  buf.assign(static_cast<std::size_t>(size), '#');
  GETMODEL(e.ws(), &e.env(), buf.data(), size);
  EXPECT_STREQ(buf.data(), "\r\n\r\n\r\n\r\nx\r\n");
}

TEST(ModelQueries, SecretInputWhileAPasswordIsRead) {
  tvtest::Engine e;
  EXPECT_EQ(SECRETINPUT(&e.env()), 0);
  e.env().io.secret_input = 1;
  // The host gets -1, not 1, while the flag is set.
  EXPECT_EQ(SECRETINPUT(&e.env()), -1);
}

TEST(ModelQueries, SetAndAttributeNames) {
  tvtest::Engine e;
  std::int32_t length = -1;
  char buf[80];
  std::fill(std::begin(buf), std::end(buf), '#');
  const std::int32_t one = 1;
  GETSETNAME(e.ws(), &e.env(), &one, buf, 66, &length);  // no sets yet
  // With no such set the length becomes 0 and the buffer is left alone, so a caller must look at
  // the length before reading the text.
  EXPECT_EQ(length, 0);
  EXPECT_EQ(buf[0], '#');

  tvtest::ModelFixture m(e);
  // Each attribute is declared right after its set; sets and attributes are numbered separately,
  // both from 1.
  m.primitive_set("WAREHOUSES", {"WH1", "WH2"});
  m.attribute("CAPACITY");
  const std::string long_name(64, 'L');
  m.primitive_set(long_name, {"A"});
  m.attribute("COST");
  m.number_variables();
  struct Case {
    bool set;
    std::int32_t i;
    int len;
    std::int32_t length;
    std::string text;
  };
  // The returned length is the smallest of the name's length, the 64 of the cell and the buffer
  // length passed in. The case passing 300 claims more than the 80 bytes of buf, so it relies on
  // the copy ending at 64.
  const Case cases[] = {
      {true, 1, 66, 10, "WAREHOUSES"},
      {true, 2, 300, 64, long_name},
      {true, 2, 10, 10, std::string(10, 'L')},
      {true, 0, 66, 0, ""},
      {true, 3, 66, 0, ""},
      {false, 1, 66, 8, "CAPACITY"},
      {false, 2, 66, 4, "COST"},
      {false, 3, 66, 0, ""},
  };
  for (const Case& c : cases) {
    std::fill(std::begin(buf), std::end(buf), '#');
    length = -1;
    if (c.set) GETSETNAME(e.ws(), &e.env(), &c.i, buf, c.len, &length);
    else GTATTR(e.ws(), &e.env(), &c.i, buf, c.len, &length);
    EXPECT_EQ(length, c.length) << c.i;
    EXPECT_EQ(std::string(buf, c.text.size()), c.text) << c.i;
    // Never past the buffer, and never past the 64 characters of the cell.
    const std::size_t written = std::min<std::size_t>(static_cast<std::size_t>(c.len), 64);
    // After a name the byte just past the permitted area must still be '#', at 64 for a length of
    // 66 and at 10 for a length of 10. For an index out of range even the first byte stays.
    EXPECT_EQ(buf[c.length > 0 ? written : 0], '#') << c.i;
  }
}

}  // namespace
