// Hidden models at the prompt: HIDE, what a hidden model refuses, SAVE of
// the enciphered form and its reading back with TAKE, HMODEL and HEXT.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command/model_text.h"
#include "kernel/params.h"
#include "support/model_helpers.h"
#include "support/old_hidden_format.h"
#include "support/temp_files.h"

namespace {

using tvtest::has_message;
using tvtest::Lines;
using tvtest::model_lines;

std::string run(tvtest::Engine& e, Lines lines) {
  lines.push_back("QUIT");
  return tvtest::run_lines(e, lines);
}

// Files of one test, in a folder of its own.
class HiddenModel : public ::testing::Test {
 protected:
  std::string temp_file(const std::string& name) const { return dir_.path() + "/" + name; }

 private:
  tvtest::TempDir dir_;
};

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Lines file_lines(const std::string& path) {
  Lines out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A saved hidden model turned into lines that extend the model (HEXT).
void make_extension(const std::string& path) {
  Lines lines = file_lines(path);
  lines.front() = "HEXT";
  std::ofstream out(path);
  for (const std::string& l : lines) out << l << "\n";
}

// A model of more than 64 characters, blank lines included.
const Lines MODEL = {"MAX = 20 * X + 30 * Y;", "", "  X < 50; ! the first bound;", "Y < 60;", "X + 2 * Y < 120;", ""};

Lines with_model(const Lines& after) {
  Lines input{"MODEL:"};
  input.insert(input.end(), MODEL.begin(), MODEL.end());
  input.push_back("END");
  input.insert(input.end(), after.begin(), after.end());
  return input;
}

TEST_F(HiddenModel, HideDialogue) {
  struct Case {
    const char* name;
    Lines answers;
    int hidden;
    int message;
  };
  const std::string long_pw(57, 'q');
  const Case cases[] = {
      {"verified", {"HIDE", "Pass Word", "Pass Word"}, 2, 0},
      {"typed ahead", {"HIDE Pass", "Pass"}, 2, 0},
      {"verification differs in case", {"HIDE", "pass", "PASS"}, 0, 114},
      {"verification longer", {"HIDE", "pass", "passs"}, 0, 114},
      {"no password", {"HIDE", ""}, 0, 61},
      {"no verification", {"HIDE", "pass", ""}, 0, 61},
      {"too long, then asked again", {"HIDE", long_pw, "pass", "pass"}, 2, 110},
  };
  for (const Case& c : cases) {
    tvtest::Engine e;
    e.env().trace_level = 3;
    const std::string out = run(e, with_model(c.answers));
    EXPECT_EQ(e.env().host.hidden_state, c.hidden) << c.name;
    for (int m : {61, 110, 114}) EXPECT_EQ(has_message(m), m == c.message) << c.name << " " << m;
    EXPECT_EQ(out.find("\n Model is now hidden.\n\n") != std::string::npos, c.hidden == 2) << c.name;
    EXPECT_EQ(e.env().trace_level, c.hidden == 2 ? 0 : 3) << c.name;
  }
  tvtest::Engine empty;
  run(empty, {"HIDE", "pass", "pass"});
  EXPECT_TRUE(has_message(5));
  EXPECT_EQ(empty.env().host.hidden_state, 0);
}

TEST_F(HiddenModel, HiddenTextIsNotShownButStillEdited) {
  tvtest::Engine e;
  const std::string out = run(e, with_model({"HIDE", "pw", "pw", "LOOK ALL", "ALT 1 'X'Z'", "EXT"}));
  EXPECT_TRUE(has_message(111));
  EXPECT_TRUE(has_message(61));  // no plain lines onto a hidden model
  EXPECT_EQ(model_lines(e)[0], "MAZ = 20 * Z + 30 * Y;");
  EXPECT_EQ(out.find("20 * Z"), std::string::npos);
  EXPECT_EQ(out.find("20 * X"), std::string::npos);

  // A one-line model stays hidden through ALTER; deleting every line shows it.
  tvtest::Engine one;
  run(one, {"MODEL:", "max = x;", "END", "HIDE", "pw", "pw", "ALT 1 'x'y'"});
  EXPECT_EQ(model_lines(one), (Lines{"may = y;"}));
  EXPECT_EQ(one.env().host.hidden_state, 2);
  run(one, {"DEL ALL"});
  EXPECT_EQ(one.env().host.hidden_state, 0);
}

TEST_F(HiddenModel, UnhideNeedsTheHeldPassword) {
  tvtest::Engine e;
  const std::string out = run(e, with_model({"HIDE", "Pw", "Pw", "HIDE", "pw", "HIDE", "Pw", "LOOK 1"}));
  EXPECT_TRUE(has_message(112));
  EXPECT_EQ(e.env().host.hidden_state, 0);
  EXPECT_NE(out.find(" Model is no longer hidden."), std::string::npos);
  EXPECT_NE(out.find("1]MAX = 20"), std::string::npos);
}

TEST_F(HiddenModel, PasswordsAreNeverEchoed) {
  tvtest::Engine e;
  Lines input = with_model({"HIDE", "Sesame42", "Sesame42", "HIDE", "Sesame4"});
  input.insert(input.begin(), "BAT");
  const std::string out = run(e, input);
  EXPECT_EQ(e.env().host.hidden_state, 2);
  EXPECT_NE(out.find("MAX = 20"), std::string::npos);  // other lines are echoed
  EXPECT_EQ(out.find("Sesame4"), std::string::npos);
  EXPECT_EQ(std::string_view(e.env().text.input_echo.c, 16).find("Sesame"), std::string_view::npos);
}

TEST_F(HiddenModel, SaveAndTakeBack) {
  const std::string first = temp_file("a.tvk"), second = temp_file("b.tvk");
  tvtest::Engine e;
  run(e, with_model({"HIDE", "Open Sesame", "Open Sesame", "WIDTH 64", "SAVE " + first, "SAVE " + second}));
  const Lines saved = file_lines(first);
  ASSERT_GE(saved.size(), 3u);
  EXPECT_EQ(saved.front(), "HMODEL2:");
  EXPECT_EQ(saved.back(), "END");
  EXPECT_EQ(saved[1].size(), 80u);
  EXPECT_EQ(read_file(first), read_file(second));

  tvtest::Engine back;
  back.env().trace_level = 2;
  run(back, {"TAKE " + first, "HIDE", "open sesame"});
  EXPECT_EQ(model_lines(back), MODEL);
  EXPECT_EQ(back.env().host.hidden_state, 2);
  EXPECT_EQ(back.env().trace_level, 0);
  EXPECT_TRUE(has_message(112));
  run(back, {"TAKE " + first, "HIDE", "Open Sesame"});
  EXPECT_EQ(back.env().host.hidden_state, 0);
}

TEST_F(HiddenModel, SaveNeedsSixtyFourCharacters) {
  const std::string path = temp_file("short.tvk");
  for (int length : {63, 64}) {
    tvtest::Engine e;
    run(e, {"MODEL:", std::string(static_cast<std::size_t>(length - 10), 'x'), "0123456789", "END", "HIDE", "pw", "pw",
            "SAVE " + path});
    EXPECT_EQ(has_message(115), length == 63);
    EXPECT_EQ(read_file(path).empty(), length == 63) << "nothing is written";
  }
}

TEST_F(HiddenModel, VisibleSaveReadsBack) {
  const std::string path = temp_file("plain.tvk");
  tvtest::Engine e;
  run(e, with_model({"SAVE " + path}));
  const Lines saved = file_lines(path);
  EXPECT_EQ(saved.front(), " MODEL:");
  EXPECT_EQ(saved[1], "1]MAX = 20 * X + 30 * Y;");
  EXPECT_EQ(saved.back(), " END");
  tvtest::Engine back;
  run(back, {"TAKE " + path});
  EXPECT_EQ(model_lines(back), MODEL);
}

TEST_F(HiddenModel, DamagedOrForeignFilesAreRefused) {
  const std::string path = temp_file("good.tvk"), damaged = temp_file("bad.tvk");
  tvtest::Engine e;
  run(e, with_model({"HIDE", "pw", "pw", "SAVE " + path}));
  Lines lines = file_lines(path);
  {
    std::ofstream out(damaged);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string l = lines[i];
      if (i == 1)
        for (char& ch : l) ch = static_cast<char>(std::tolower(ch));  // a..f are no digits
      out << l << "\n";
    }
  }
  tvtest::Engine bad;
  run(bad, {"TAKE " + damaged});
  EXPECT_TRUE(has_message(137));
  EXPECT_EQ(bad.env().model.line_count, 0);
  EXPECT_EQ(bad.env().host.hidden_state, 0);

  // Extending a hidden model with lines hidden under another password.
  const std::string other = temp_file("other.tvk");
  tvtest::Engine o;
  run(o, with_model({"HIDE", "other", "other", "SAVE " + other}));
  make_extension(other);
  tvtest::Engine h;
  run(h, {"TAKE " + path, "TAKE " + other});
  EXPECT_TRUE(has_message(101));
  EXPECT_EQ(model_lines(h), MODEL);
  EXPECT_EQ(h.env().host.hidden_state, 2);

  // Enciphered lines do not go onto a visible model.
  tvtest::Engine v;
  run(v, with_model({"TAKE " + other}));
  EXPECT_TRUE(has_message(61));
  EXPECT_EQ(model_lines(v)[0], MODEL[0]);
}

TEST_F(HiddenModel, ExtendingAHiddenModelUnderItsPassword) {
  const std::string path = temp_file("ext.tvk");
  tvtest::Engine e;
  run(e, with_model({"HIDE", "pw", "pw", "SAVE " + path}));
  make_extension(path);
  run(e, {"TAKE " + path});
  Lines twice = MODEL;
  twice.insert(twice.end(), MODEL.begin(), MODEL.end());
  EXPECT_EQ(model_lines(e), twice);
  EXPECT_EQ(e.env().host.hidden_state, 2);
}

TEST_F(HiddenModel, OldFormatKeepsEightPasswordCharacters) {
  const Lines plain = {"MAX = X;", "X < 4;", "", "! note;", "Y < 5;", "Z < 6;", "W < 7;", "V < 8;", "U < 9;", "T < 1;"};
  const std::string password = "#ABCDEFGHIJ";  // line j carries character j; the first is dropped
  Lines input{"HMODEL:"};
  int key = 0;
  for (std::size_t j = 0; j < plain.size(); ++j)
    input.push_back(tvtest::encipher_old_line(plain[j], static_cast<int>(j), password[j], key));
  input.push_back("END");
  tvtest::Engine e;
  Lines unhide = input;
  unhide.insert(unhide.end(), {"HIDE", "ABCDEFGHI"});
  run(e, unhide);
  Lines expected = plain;
  expected.erase(expected.begin() + 2);  // a line left empty is not stored
  EXPECT_EQ(model_lines(e), expected);
  EXPECT_EQ(e.env().host.hidden_state, 2);
  EXPECT_TRUE(has_message(112));
  input.insert(input.end(), {"HIDE", "ABCDEFGH"});
  run(e, input);
  EXPECT_EQ(e.env().host.hidden_state, 0);
}

}  // namespace
