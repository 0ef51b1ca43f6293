/*
 * Model text is loaded into an engine, split into lines and read back, and small queries and the
 * refusals of a range request are checked against the same environment. The fixture's load leaves
 * the text and its line table in the environment, and the two readers beside it only look at that
 * state, so a load has to come first. The later tests build their own engine and set the model or
 * solver state by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/internal_stop.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/host_model.h"
#include "support/model_fixture.h"

namespace {

struct Text : ::testing::Test {
  tvtest::Engine e{50000};
  void load(const std::string& t) { tv::LOADMODEL(e.ws(), e.env(), t, static_cast<std::int32_t>(t.size())); }
  // Returns one entry more than there are lines: the two lines of "a\r\nb" give the three entries
  // 1, 2, 3.
  std::vector<std::int32_t> entries() {
    const std::int32_t* w = tv::block_words(e.ws(), e.env(), e.env().model.line_table_id);
    return std::vector<std::int32_t>(w, w + e.env().model.line_count + 1);
  }
  // GTLINE advances pos by the line and the two characters of its line end, so "a" leaves pos at 3
  // and its length is 3 - 2 = 1. pos restarts at 0 for each line. A line has to fit the 200
  // characters, since pos would otherwise stay 0 and give no valid length.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (std::int32_t n = 1; n <= e.env().model.line_count; ++n) {
      char buf[200];
      std::int32_t pos = 0;
      tv::GTLINE(e.ws(), e.env(), n, pos, buf, 200);
      out.emplace_back(buf, static_cast<std::size_t>(pos - 2));
    }
    return out;
  }
};

TEST_F(Text, LineEnds) {
  using L = std::vector<std::string>;
  struct Case {
    std::string text;
    L lines;
  };
  // One or more \r with an optional \n end a line, while a \n with no \r before it stays in the
  // text. A tab comes back as a blank, and a line end closing the text adds no empty line after
  // it.
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\r\r\nb", {"a", "b"}},
      {"a\r\rb", {"a", "b"}},
      {"a\nb\r\n", {"a\nb"}},
      {"x\ty\r\n\r\nz", {"x y", "", "z"}},
      {"\r\n", {""}},
  };
  for (const Case& c : cases) {
    load(c.text);
    EXPECT_EQ(lines(), c.lines) << c.text;
  }
  load("a\r\nb");
  EXPECT_EQ(entries(), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(e.env().model.line_table_cap, 4) << "trimmed to count + 2";
}

TEST_F(Text, ManyLinesGrowTheLineTable) {
  std::string t;
  for (int k = 0; k < 100; ++k) t += "line" + std::to_string(k) + "\r\n";
  load(t);
  ASSERT_EQ(e.env().model.line_count, 100);
  EXPECT_EQ(lines()[99], "line99");
}

TEST_F(Text, TheCountBoundsTheTextAndTheSameTextIsKept) {
  const std::string t = "MAX = X;\r\nX < 4;\0junk";
  // The count of 8 covers just "MAX = X;", so the second line is not loaded although the string
  // holds it.
  tv::LOADMODEL(e.ws(), e.env(), t, 8);
  EXPECT_EQ(lines(), (std::vector<std::string>{"MAX = X;"}));
  load("A\r\nB");
  const std::int32_t text_id = e.env().model.text_id;
  const std::int64_t used = e.env().blocks.total - e.env().blocks.free;
  // The final line end changes neither of the two lines, so this counts as the same text and the
  // block id has to survive.
  load("A\r\nB\r\n");
  EXPECT_EQ(e.env().model.text_id, text_id);
  EXPECT_EQ(e.env().blocks.total - e.env().blocks.free, used) << "nothing was loaded again";
  load("");
  EXPECT_EQ(e.env().model.line_count, 0);
}

TEST_F(Text, GtlineStopsAtTheBuffer) {
  load("abc\r\nd");
  char buf[6] = {};
  std::int32_t pos = 0;
  tv::GTLINE(e.ws(), e.env(), 1, pos, buf, 6);
  EXPECT_EQ(pos, 5);
  tv::GTLINE(e.ws(), e.env(), 2, pos, buf, 6);
  EXPECT_EQ(pos, 5) << "a line that does not fit is not written";
  tv::GTLINE(e.ws(), e.env(), 3, pos, buf, 6);
  EXPECT_EQ(pos, 5);
}

TEST(HostQueries, NamesAndClasses) {
  tvtest::Engine e(100000);
  tvtest::ModelFixture m(e);
  m.scalar("Z", 7);
  m.primitive_set("WH", {"WH1"});
  m.row("BAL");
  EXPECT_EQ(tv::GETSCALARCLASS(e.ws(), e.env(), "Z"), 7);
  EXPECT_EQ(tv::GETSCALARCLASS(e.ws(), e.env(), "WH"), -1);
  EXPECT_EQ(tv::GETSCALARCLASS(e.ws(), e.env(), "NONE"), -1);
  char buf[80] = "untouched";
  std::int32_t len = -1;
  tv::GTSCLR(e.ws(), e.env(), 1, buf, 80, len);
  EXPECT_EQ(len, 1);
  EXPECT_EQ(buf[0], 'Z');
  tv::GTROWN(e.ws(), e.env(), 1, buf, 80, len);
  EXPECT_EQ(std::string(buf, 3), "BAL");
  // The buffer is refilled because the calls above wrote to it. Only one scalar exists, so index 2
  // must set the length to 0 and leave the text as it was.
  std::strcpy(buf, "untouched");
  tv::GTSCLR(e.ws(), e.env(), 2, buf, 80, len);
  EXPECT_EQ(len, 0);
  EXPECT_STREQ(buf, "untouched");
  const std::int32_t id = e.env().compiler.tables.scalar_class_id;
  EXPECT_EQ(tv::GETBLKADDR(e.ws(), e.env(), id), reinterpret_cast<std::int64_t>(tv::block_words(e.ws(), e.env(), id)));
  EXPECT_EQ(tv::GETBLKADDR(e.ws(), e.env(), 99999), 0);
}

TEST(Range, ChecksInOrder) {
  tvtest::Engine e(50000);
  // The number is reset first so that a message from an earlier call cannot pass for a new one.
  // The stop may be swallowed because the number is read from the host state afterwards.
  auto refusal = [&] {
    e.env().host.last_message_number = -1;
    try {
      tv::DORANGE(e.ws(), e.env());
    } catch (const tv::InternalStop&) {
      // A message whose catalogue text is still missing.
    }
    return e.env().host.last_message_number;
  };
  EXPECT_EQ(refusal(), 5);
  const std::string t = "MAX = X;";
  tv::LOADMODEL(e.ws(), e.env(), t, 8);
  EXPECT_EQ(refusal(), 88);
  // From here each step clears the condition that caused the last refusal and sets up the next, so
  // the numbers also prove the order of the checks.
  e.env().solver.solution_count1 = 1;
  e.env().generator.integer_var_count = 2;
  EXPECT_EQ(refusal(), 121);
  e.env().generator.integer_var_count = 0;
  e.env().generator.quadratic = 1;
  EXPECT_EQ(refusal(), 232);
  e.env().generator.quadratic = 0;
  tv::icell(e.env(), tv::prm::DUALCO) = 1;
  EXPECT_EQ(refusal(), 122);
  tv::icell(e.env(), tv::prm::DUALCO) = 2;
  // The checks passed: without a solve no ranges were fetched.
  EXPECT_EQ(refusal(), 237);
}

}  // namespace
