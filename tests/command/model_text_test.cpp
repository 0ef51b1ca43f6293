// Model text typed at the prompt, and its editing with DEL and ALTER.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/model_text.h"
#include "kernel/memory.h"
#include "model/host_model.h"
#include "support/model_helpers.h"
#include "support/temp_files.h"

namespace {

using tvtest::has_message;
using tvtest::Lines;
using tvtest::model_lines;

// The line table must describe the text block exactly: ascending starts,
// the next free position within the block's capacity.
void expect_consistent(tvtest::Engine& e) {
  const TVKTYPE& env = e.env();
  // Without a line table there is nothing to check, so a model that has not been given one passes.
  if (env.model.line_table_id <= 0) return;
  const std::int32_t* t = tv::block_words(e.ws(), env, env.model.line_table_id);
  EXPECT_EQ(t[0], 1);
  // Entry t[k - 1] is the start of line k, and the loop reads on to t[line_count], the next free
  // position. Equal neighbours pass, which leaves room for empty lines. This extra last entry is
  // why the capacity must be at least line_count + 1.
  for (int k = 1; k <= env.model.line_count; ++k) EXPECT_LE(t[k - 1], t[k]);
  EXPECT_LE(t[env.model.line_count] - 1, env.model.text_size);
  EXPECT_GE(env.model.line_table_cap, env.model.line_count + 1);
}

std::string run(tvtest::Engine& e, const Lines& lines) { return tvtest::run_lines(e, lines); }

TEST(ModelEntry, StoresLinesAsTypedUntilEnd) {
  struct Case {
    const char* name;
    Lines input;
    Lines expected;
  };
  // The entry ends at a line that is END alone, in any case and with blanks around or inside it,
  // so " end " and "E N D" end it while "END;" and "END  X" are stored. A number is dropped only
  // when the bracket follows it directly: "7]" leaves an empty line, but "3 ] y;" and "12 x;" stay
  // whole. Trailing blanks are cut and leading ones stay.
  const Case cases[] = {
      {"the command word alone stores nothing", {"MODEL:", "max = x;", "END"}, {"max = x;"}},
      {"text after the word stores the whole line", {"MODEL: max = x;", "x < 3;", "end"}, {"MODEL: max = x;", "x < 3;"}},
      {"the word without colon, then text", {"model x < 1;", "E N D"}, {"model x < 1;"}},
      {"blank lines are kept", {"MODEL:", "a;", "", "b;", "END"}, {"a;", "", "b;"}},
      {"END followed by more is text", {"MODEL:", "END;", "ENDX", "END  X", " end "}, {"END;", "ENDX", "END  X"}},
      {"line numbers as LOOK lists them are dropped",
       {"MODEL:", "  12]  x < 3;", "7]", "3 ] y;", "12 x;", "4]y;", "END"},
       {"  x < 3;", "", "3 ] y;", "12 x;", "y;"}},
      {"case and inner blanks are kept", {"MODEL:", "  Max = 2 * X;  ", "END"}, {"  Max = 2 * X;"}},
  };
  for (const Case& c : cases) {
    tvtest::Engine e;
    Lines input = c.input;
    // QUIT leaves the command loop by a command; without it the run would end through the closing
    // of the host, which is a case of its own below.
    input.push_back("QUIT");
    run(e, input);
    EXPECT_EQ(model_lines(e), c.expected) << c.name;
    // Text entered with MODEL: has syntax 0; a model typed directly as rows has 1.
    EXPECT_EQ(e.env().host.model_syntax, 0) << c.name;
    expect_consistent(e);
  }
}

TEST(ModelEntry, ReplacesAndExtends) {
  tvtest::Engine e;
  run(e, {"MODEL:", "a;", "b;", "END", "EXT", "c;", "END", "QUIT"});
  EXPECT_EQ(model_lines(e), (Lines{"a;", "b;", "c;"}));
  // The second run uses the same engine, so the three lines of the first are still stored when
  // MODEL: comes again, and all of them must give way to the one new line.
  run(e, {"MODEL:", "z;", "END", "QUIT"});
  EXPECT_EQ(model_lines(e), (Lines{"z;"}));
  expect_consistent(e);
}

TEST(ModelEntry, PlainRowSyntaxKeepsEndAndTakesRowForms) {
  tvtest::Engine e;
  // In plain row syntax "end" does not close an entry: it is stored as a line, and the INT and GIN
  // lines typed after it are added to the model below it.
  run(e, {"MAX 20X + 30Y", "ST", "X<50", "end", "INT X", "GIN Y", "QUIT"});
  EXPECT_EQ(model_lines(e), (Lines{"MAX 20X + 30Y", "ST", "X<50", "end", "INT X", "GIN Y"}));
  EXPECT_EQ(e.env().host.model_syntax, 1);
  // Row forms need a model in plain row syntax.
  tvtest::Engine f;
  // INT X is refused twice here, first with no model at all and then with one entered by MODEL:.
  // Messages 5 and 61 must both appear, and neither attempt may add a line to the text.
  std::string out = run(f, {"INT X", "MODEL:", "a;", "END", "INT X", "QUIT"});
  EXPECT_TRUE(has_message(5));
  EXPECT_TRUE(has_message(61));
  EXPECT_EQ(model_lines(f), (Lines{"a;"}));
}

TEST(ModelEntry, EndsWhenTheHostCloses) {
  tvtest::Engine e;
  run(e, {"MODEL:", "a;", "b;"});  // no END: the host closes while the entry waits
  // Lines taken before the close stay in the model, although the entry was never ended.
  EXPECT_EQ(model_lines(e), (Lines{"a;", "b;"}));
}

TEST(ModelEntry, GoesOnAtTheTerminalWhenATakeFileEnds) {
  tvtest::TempDir dir;
  // The file has no END, so the entry is still open when the file runs out. The next line from the
  // terminal, "c;", belongs to the same text, and the blank line inside the file is kept as a
  // line.
  const std::string path = dir.write("part.tvk", "MODEL:\na;\n\nb;\n");
  tvtest::Engine e;
  run(e, {"TAKE " + path, "c;", "END", "QUIT"});
  EXPECT_EQ(model_lines(e), (Lines{"a;", "", "b;", "c;"}));
}

TEST(ModelEntry, GrowsPastItsFirstBlocks) {
  tvtest::Engine e;
  Lines input{"MODEL:"};
  Lines expected;
  for (int i = 0; i < 300; ++i) {
    // Lengths run from 7 characters (row 0) to 98 (row 179), about 15000 in all over 300 lines, so
    // both the text block and the line table have to grow while the entry is going on.
    std::string line = "row" + std::to_string(i) + ") " + std::string(static_cast<std::size_t>(i % 90), 'x') + ";";
    input.push_back(line);
    expected.push_back(line);
  }
  input.push_back("END");
  input.push_back("QUIT");
  run(e, input);
  EXPECT_EQ(model_lines(e), expected);
  expect_consistent(e);
}

// A NUL byte in model text is refused at its line (message 11 showing the
// line), however the text came in: handed over by the host, typed at the
// prompt, read from a take file; in a statement, a comment or a quoted
// text. Nothing after it is lost unseen, nothing is solved. In an include
// file it makes the file unreadable (message 49).
TEST(ModelEntry, ANulByteIsRefusedAtItsLine) {
  using namespace std::string_literals;
  // The s suffix builds each string with its full length. Made from a plain literal, the string
  // would end at the NUL and the test would send harmless text.
  const std::vector<std::string> places = {"X <= 2\0;"s, "! a \0 comment;"s, "@WARN( 'a\0b', 0);"s};
  for (const std::string& place : places) {
    for (const char* way : {"host", "typed", "take"}) {
      const std::vector<std::string> model = {"MAX = X;", place, "X <= 3;"};
      tvtest::Engine e;
      tvtest::TempDir dir;
      std::string out;
      if (std::string(way) == "host") {
        std::string text;
        for (const std::string& l : model) text += l + "\r\n";
        // The size is passed explicitly and counts the NUL and what follows it, so the text
        // reaches the engine whole.
        tv::LOADMODEL(e.ws(), e.env(), text, static_cast<std::int32_t>(text.size()));
        out = run(e, {"GO"});
      } else if (std::string(way) == "typed") {
        out = run(e, {"MODEL:", model[0], model[1], model[2], "END", "GO"});
      } else {
        const std::string file = dir.write("model.tvf",
                                           "MODEL:\n" + model[0] + "\n" + model[1] + "\n" + model[2] + "\nEND\n");
        out = run(e, {"TAKE " + file, "GO"});
      }
      EXPECT_EQ(tvtest::host().count("EBOX 11"), 1) << way << ": " << place << "\n" << out;
      std::string shown = place.substr(0, place.find('\0'));
      shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_NE(out.find("      2] " + shown + "\n"), std::string::npos) << way << "\n" << out;
      EXPECT_EQ(out.find("solution found"), std::string::npos) << way << "\n" << out;
    }
  }
  tvtest::Engine e;
  tvtest::TempDir dir;
  const std::string include = dir.write("part.tvk", "X >= 1 \0;\n"s);
  const std::string out = run(e, {"MODEL:", "MAX = X;", "X <= 2;", "@FILE( '" + include + "')", "END", "GO"});
  EXPECT_EQ(tvtest::host().count("EBOX 49"), 1) << out;
  EXPECT_EQ(out.find("solution found"), std::string::npos) << out;
}

TEST(ModelEdit, DeleteRanges) {
  struct Case {
    const char* command;
    Lines expected;
  };
  // One number deletes that line. A range may be written with a blank, a comma or a hyphen between
  // its ends, and both ends are included: "DEL 2 4" takes b, c and d out.
  const Case cases[] = {
      {"DEL 2", {"a", "c", "d", "e"}},   {"DEL 2 4", {"a", "e"}}, {"DEL 4,5", {"a", "b", "c"}}, {"DEL ALL", {}},
      {"DEL 1-1", {"b", "c", "d", "e"}},
  };
  for (const Case& c : cases) {
    tvtest::Engine e;
    run(e, {"MODEL:", "a", "b", "c", "d", "e", "END", c.command, "QUIT"});
    EXPECT_EQ(model_lines(e), c.expected) << c.command;
    expect_consistent(e);
  }
}

TEST(ModelEdit, DeleteLinesClipsItsRange) {
  tvtest::Engine e;
  run(e, {"MODEL:", "a", "bb", "ccc", "END", "QUIT"});
  tv::DELETE_LINES(e.ws(), e.env(), 5, 9);  // beyond the last line: nothing
  EXPECT_EQ(model_lines(e), (Lines{"a", "bb", "ccc"}));
  tv::DELETE_LINES(e.ws(), e.env(), 2, 9);  // through the last line
  EXPECT_EQ(model_lines(e), (Lines{"a"}));
  tv::DELETE_LINES(e.ws(), e.env(), 0, 1);
  EXPECT_EQ(e.env().model.line_count, 0);
  expect_consistent(e);
}

TEST(ModelEdit, InsertLine) {
  tvtest::Engine e;
  run(e, {"MODEL:", "a", "c", "END", "QUIT"});
  EXPECT_EQ(tv::INSERT_LINE(e.ws(), e.env(), "b", 2), tv::InsertStatus::Done);
  // Three refusals that must leave the text alone: an empty line is answered with TableFull, while
  // position 5 in a model of three lines and a text of 801 characters are both OutOfRange.
  EXPECT_EQ(tv::INSERT_LINE(e.ws(), e.env(), "", 1), tv::InsertStatus::TableFull);
  EXPECT_EQ(tv::INSERT_LINE(e.ws(), e.env(), "x", 5), tv::InsertStatus::OutOfRange);
  EXPECT_EQ(tv::INSERT_LINE(e.ws(), e.env(), std::string(801, 'x'), 1), tv::InsertStatus::OutOfRange);
  EXPECT_EQ(model_lines(e), (Lines{"a", "b", "c"}));
  expect_consistent(e);
}

TEST(ModelEdit, ReplaceInLine) {
  struct Case {
    const char* old;
    const char* now;
    const char* line;
    std::size_t width;
    const char* text;
    int count;
    bool ok;
  };
  // Matching ignores case, so "x" is found three times in "x + X * max". The fourth number is the
  // greatest length of the result: "xx" with "yyyy" for each x would need 8 characters where 5 are
  // allowed, and fails. Finding nothing is a success with count 0, and so is an empty old string
  // when the line is empty too.
  const Case cases[] = {
      {"x", "y", "x + X * max", 800, "y + y * may", 3, true},
      {"aa", "b", "aaa", 800, "ba", 1, true},  // left to right, no overlaps
      {"ab", "", "abcab", 800, "c", 2, true},
      {"q", "z", "abc", 800, "abc", 0, true},
      {"x", "yyyy", "xx", 5, "", 0, false},
      {"", "y", "abc", 800, "", 0, false},  // an empty old string never ends
      {"", "", "abc", 800, "", 0, false},
      {"", "y", "", 800, "", 0, true},
  };
  for (const Case& c : cases) {
    const tv::Replacement r = tv::REPLACE_IN_LINE(c.old, c.now, c.line, c.width);
    EXPECT_EQ(r.ok, c.ok) << c.old << " in " << c.line;
    // After a failure the text and the count carry no promise, so they are compared only on
    // success.
    if (c.ok) {
      EXPECT_EQ(r.text, c.text) << c.old << " in " << c.line;
      EXPECT_EQ(r.count, c.count) << c.old << " in " << c.line;
    }
  }
}

TEST(ModelEdit, AlterReplacesAndListsChangedLines) {
  tvtest::Engine e;
  // The first character of the string is its delimiter: old text x, new text Zq. The old text is
  // found in either case, but the new one goes in exactly as typed.
  const std::string out = run(e, {"MODEL:", "max = x;", "y < 3;", "X > 1;", "END", "ALT ALL 'x'Zq'", "QUIT"});
  EXPECT_EQ(model_lines(e), (Lines{"maZq = Zq;", "y < 3;", "Zq > 1;"}));
  EXPECT_NE(out.find("\n1]maZq = Zq;\n3]Zq > 1;\n\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("2]y"), std::string::npos);
  expect_consistent(e);
}

TEST(ModelEdit, AlterStringForms) {
  struct Case {
    Lines answer;  // the command and its answers
    Lines expected;
    int message;  // 0: none
  };
  // The strings may follow the range or come as the answer to a prompt. Message 61 refuses the
  // form of the string, before any line is touched; 348 reports a replacement that failed on a
  // line. An empty old string gives 61 between single quotes, but between double quotes it gets as
  // far as the replacement and gives 348.
  const Case cases[] = {
      {{"ALT 1 2", "\"a\"b\""}, {"bb", "bx"}, 0}, {{"ALT 2", "'x''"}, {"ab", "a"}, 0},  // an empty new string deletes
      {{"ALT 1 'a b'"}, {"ab", "ax"}, 61},                                              // no closing delimiter
      {{"ALT 1 ''b'"}, {"ab", "ax"}, 61},                                               // empty old string
      {{"ALT 1 \"\"b\""}, {"ab", "ax"}, 348},  // matches before every character
      {{"ALT 1 \"\"\""}, {"ab", "ax"}, 348},      {{"ALT 1 x'a'b'"}, {"ab", "ax"}, 61},
      {{"ALT 1", ""}, {"ab", "ax"}, 61},          {{"ALT 1 'ab''"}, {"ab", "ax"}, 348},  // a line left empty
      {{"ALT 2 2 'X'Y'"}, {"ab", "aY"}, 0},
  };
  for (const Case& c : cases) {
    tvtest::Engine e;
    Lines input{"MODEL:", "ab", "ax", "END"};
    // The answers go in directly behind the command, so that its prompt reads them as the next
    // input lines.
    input.insert(input.end(), c.answer.begin(), c.answer.end());
    input.push_back("QUIT");
    const std::string out = run(e, input);
    EXPECT_EQ(model_lines(e), c.expected) << c.answer[0];
    // Both messages are checked in each case, so a 0 in the table demands that neither was shown.
    for (int m : {61, 348}) EXPECT_EQ(has_message(m), m == c.message) << c.answer[0] << " " << m;
    expect_consistent(e);
  }
}

TEST(ModelEdit, AlterStopsAtTheFailingLine) {
  tvtest::Engine e;
  const std::string out = run(e, {"MODEL:", "ab", "b", "ab", "END", "ALT ALL 'b''", "QUIT"});
  EXPECT_EQ(model_lines(e), (Lines{"a", "b", "ab"}));
  EXPECT_TRUE(has_message(348));
}

TEST(ModelEdit, AlterListsOnTheScreenWhileOutputIsDiverted) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  const std::string out = run(e, {"MODEL:", "ab", "ax", "END", "DIV " + dir.path() + "/divert.txt", "ALT 1 'a'c'",
                                  "LOOK 1", "ALT 2 'ax''", "LOOK 2", "RVRT"});
  auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  const std::string diverted = dir.read("divert.txt");
  EXPECT_EQ(count(out, "\n1]cb\n"), 1);       // the ALTER listing, on the screen only
  EXPECT_EQ(count(diverted, "\n1]cb\n"), 1);  // LOOK 1
  EXPECT_TRUE(has_message(348));
  EXPECT_EQ(count(diverted, "\n2]ax\n"), 1);  // LOOK 2, after the refusal
  // RVRT has ended the diversion, so output goes to the screen again.
  EXPECT_EQ(e.env().io.output_unit, e.env().io.screen_unit);
}

}  // namespace
