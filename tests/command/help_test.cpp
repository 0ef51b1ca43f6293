// The HELP texts and the HELP command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command_table.h"
#include "command/help.h"
#include "command/help_texts.h"
#include "kernel/params.h"
#include "support/model_helpers.h"
#include "support/temp_files.h"

namespace {

using tvtest::has_message;
using tvtest::Lines;

// The lines HELP writes for a code on the screen.
Lines help_output(int code, int linlen = 85) {
  tvtest::Engine e;
  tv::icell(e.env(), tv::prm::LINLEN) = linlen;
  tvtest::host().output.clear();
  tv::HELP(e.ws(), e.env(), code, e.env().io.screen_unit);
  EXPECT_EQ(tv::icell(e.env(), tv::prm::LINLEN), linlen);
  Lines lines;
  std::string all = tvtest::host().output;
  std::size_t from = 0;
  for (std::size_t nl; (nl = all.find('\n', from)) != std::string::npos; from = nl + 1)
    lines.push_back(all.substr(from, nl - from));
  return lines;
}

TEST(Help, EveryTextHasItsFrame) {
  struct Case {
    int code;
    const char* first;  // the line after the opening blank line
    const char* last;   // the line before the closing blank line
  };
  const Case cases[] = {
      {tv::cmd::LOOK, " LOOK command:", " shows lines line1 through line2."},
      {tv::cmd::DEL, " DELETE command:", "    LINENUMBER1 LINENUMBER2"},
      {tv::cmd::ALT, " ALTER command:", "    LINENUMBER1 LINENUMBER2"},
      {tv::cmd::COM, " COMMAND command:", " Lists all the TARVO commands by category."},
      {tv::cmd::RVRT, " RVRT command:", " divert file is open."},
      {tv::cmd::REV, " RVRT command:", " divert file is open."},
      {tv::cmd::MIN, " MIN/MAX commands:", " PELKA syntax are accepted."},
      {tv::cmd::MAX, " MIN/MAX commands:", " PELKA syntax are accepted."},
      {tv::cmd::EDIT, " Switches  TARVO  to full  screen  edit  mode.   Cursor keys,",
       " Note:  EDIT is only available on PC DOS versions of TARVO."},
      {tv::cmd::IPTOL, " Form is:  IPTOL  F;   where  F  is a  nonnegative  fraction.", " are considered."},
      {tv::cmd::WIDTH, " WIDTH command", " solution report, be shown in full."},
      {tv::cmd::STATS, " STATS command:", " properties of the generated model."},
      {tv::cmd::SOLU, " SOLUTION command:", " match the NAME string are printed."},
      {tv::cmd::NONZ, " NONZEROES command:", " match the NAME string are printed."},
      {tv::cmd::SMPI, " SMPI command:", " keeps models in the native TARVO format."},
      {tv::cmd::RMPI, " RMPI command:", " keeps models in the native TARVO format."},
      {tv::cmd::GO, " GO command:", " Solves the current model."},
      {tv::cmd::MODEL, " MODEL command:", "     END"},
  };
  for (const Case& c : cases) {
    const Lines out = help_output(c.code);
    ASSERT_GE(out.size(), 4u) << c.code;
    EXPECT_EQ(out.front(), "") << c.code;
    EXPECT_EQ(out[1], c.first) << c.code;
    EXPECT_EQ(out[out.size() - 2], c.last) << c.code;
    EXPECT_EQ(out.back(), "") << c.code;
  }
}

TEST(Help, CommandsWithoutTextGetTheDefault) {
  const Lines expected = {"", "", " No help available on this command", ""};
  for (int code : std::initializer_list<int>{tv::cmd::TRACE, tv::cmd::CLRMEM, tv::cmd::HMODEL, tv::cmd::INT,
                                             tv::cmd::SUB, tv::cmd::VECTOR, tv::cmd::SCENE, tv::cmd::HEXT,
                                             tv::cmd::SLPF, tv::cmd::SOLVERLOG, tv::cmd::SOLVERPAR, 71, 500})
    EXPECT_EQ(help_output(code), expected) << code;
  // Every command with a text of its own, and only those, is in the table.
  int own = 0;
  for (const tv::CommandEntry& e : tv::COMMAND_TABLE) own += !tv::help_text(e.code).empty();
  EXPECT_EQ(own, 51);
}

TEST(Help, LinesFitTheirWidths) {
  std::vector<std::string> all;
  for (const tv::HelpText& t : tv::help_texts())
    for (std::string_view l : tv::help_lines(t.text)) all.emplace_back(l);
  for (std::string_view m : {tv::help_marker::LINE_RANGE, tv::help_marker::SOLUTION_REPORT, tv::help_marker::MPI_FORMAT})
    for (std::string_view l : tv::help_lines(tv::help_passage(m))) all.emplace_back(l);
  const std::vector<std::string> model = tv::model_help_lines();
  all.insert(all.end(), model.begin(), model.end());
  std::size_t longest = 0;
  for (const std::string& l : all) {
    std::string trimmed = l.substr(0, l.find_last_not_of(' ') + 1);
    longest = std::max(longest, trimmed.size());
    const bool prose = trimmed.size() > 1 && trimmed[0] == ' ' && trimmed[1] != ' ';
    if (prose) {
      EXPECT_LE(trimmed.size(), 63u) << trimmed;
    }
  }
  EXPECT_EQ(longest, 88u);
}

TEST(Help, ModelTextListsTheFunctionsByCategory) {
  const Lines out = help_output(tv::cmd::MODEL, 64);
  const std::string headings[] = {"Charting",      "Date, Time and Calendar",
                                  "Distributions", "External Files",
                                  "Financial",     "Mathematical",
                                  "Probabilty",    "Programming",
                                  "Report",        "Set Handling",
                                  "Set Looping",   "Stochastic",
                                  "Trigonometric", "Variable Domain",
                                  "Other"};
  const int counts[] = {13, 9, 72, 5, 2, 20, 7, 20, 13, 5, 5, 39, 14, 9, 6};
  std::size_t at = 0;
  for (std::size_t h = 0; h < std::size(headings); ++h) {
    while (at < out.size() && out[at] != "    " + headings[h] + ":") ++at;
    ASSERT_LT(at, out.size()) << headings[h];
    EXPECT_EQ(out[at - 1], "") << headings[h];
    int entries = 0, separators = 0;
    for (++at; at < out.size() && !out[at].empty(); ++at) {
      if (out[at] == "          ---") {
        ++separators;
        continue;
      }
      EXPECT_EQ(out[at].substr(0, 6), "     @") << out[at];
      ++entries;
    }
    EXPECT_EQ(entries, counts[h]) << headings[h];
    EXPECT_EQ(separators, h == 11 ? 6 : 0) << headings[h];
  }
  const auto find = [&](const std::string& line) { return std::find(out.begin(), out.end(), line) != out.end(); };
  EXPECT_TRUE(find("     @CHARTTORNADO( 'TITLE', 'X-AXIS', 'Y-AXIS',' BASE, 'LEGENDH', HIGH, 'LEGENDL', LOW)"));
  EXPECT_TRUE(find("     @PGMBLCDF( LOC, SCALE, X)"));
  EXPECT_TRUE(find("     @PGMBLINV( LOC, SHAPE, X)"));
  EXPECT_TRUE(find("     @SPDISTGAMM( SHAPE, SCALE, RNDV)"));
  const auto bino = std::find(out.begin(), out.end(), "     @SPDISTBINO( N, P, RNDV)");
  ASSERT_NE(bino, out.end());
  EXPECT_EQ(*(bino + 1), "     @SPDISTBTBN( N, ALPHA, BETA)");
  EXPECT_EQ(*(bino - 1), "     @SPDISTBETA( A, B, RNDV)");
}

TEST(Help, PictureTableColumns) {
  const Lines out = help_output(tv::cmd::PICTURE);
  int rows = 0;
  for (const std::string& l : out) {
    if (l.size() < 10 || l.substr(0, 9) != std::string(9, ' ') || l[9] == ' ' || l.size() < 25) continue;
    ++rows;
    if (l[9] == 'G') {
      EXPECT_EQ(l.substr(28), ">= 1.0e+6");
    } else {
      EXPECT_TRUE(l[24] == '(' || l[24] == '[') << l;
    }
  }
  EXPECT_EQ(rows, 14);
}

TEST(Help, CommandWordsAreMatchedLikeCommands) {
  struct Case {
    const char* line;
    const char* first;  // first line after the opening blank; empty: a refusal
    int message;
  };
  const Case cases[] = {
      {"HELP COMMANDS", " COMMAND command:", 0},
      {"HELP DELETE", " DELETE command:", 0},
      {"help del", " DELETE command:", 0},
      {"HELP HELP", " HELP command:", 0},
      {"HELP GO NOW", " GO command:", 0},
      {"HELP QQ", "", 117},
      {"HELP G", "", 118},
  };
  for (const Case& c : cases) {
    tvtest::Engine e;
    const std::string out = tvtest::run_lines(e, {c.line});
    if (c.message != 0) {
      EXPECT_TRUE(has_message(c.message)) << c.line;
      EXPECT_EQ(out.find(" command:\n\n"), std::string::npos) << c.line;
    } else {
      EXPECT_NE(out.find(std::string("\n") + c.first + "\n"), std::string::npos) << c.line;
    }
  }
}

TEST(Help, ShownWhileHiddenAndOnTheDivertFile) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  const std::string path = dir.path() + "/divert.txt";
  const std::string out = tvtest::run_lines(
      e, {"MODEL:", std::string(70, 'x'), "END", "HIDE", "pw", "pw", "HELP LOOK", "DIV " + path, "HELP GO", "RVRT"});
  EXPECT_NE(out.find(" LOOK command:"), std::string::npos);
  EXPECT_FALSE(has_message(111));
  EXPECT_NE(out.find(" GO command:"), std::string::npos);
  FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[256] = {};
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "\n GO command:\n\n Solves the current model.\n\n");
}

TEST(Help, GeneralText) {
  const Lines out = help_output(0);
  ASSERT_EQ(out.size(), 13u);
  EXPECT_EQ(out[0], "");
  EXPECT_EQ(out[1].substr(0, 6), " TARVO");
  EXPECT_EQ(out[4], "");
  EXPECT_NE(out[6].find("\"HELP name\""), std::string::npos);
  EXPECT_NE(out[8].find("\"HELP MODEL\""), std::string::npos);
  for (std::size_t i = 9; i < out.size(); ++i) EXPECT_EQ(out[i], "") << i;  // no location recorded
}

TEST(Help, SetTextShowsTheWidthInForceAndGoesToTheDivertFile) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  const std::string out = tvtest::run_lines(
      e, {"WIDTH 70", "DIV " + dir.path() + "/divert.txt", "HELP SET DEFAULT", "RVRT"});
  const std::string diverted = dir.read("divert.txt");
  for (const std::string& text : {out, diverted}) {
    EXPECT_NE(text.find(" SET command:\n"), std::string::npos);
    EXPECT_NE(text.find("LINLEN              70"), std::string::npos);
    EXPECT_NE(text.find("    SET <tolerance-index>\n\n The FREEZE"), std::string::npos);
  }
  EXPECT_EQ(tv::icell(e.env(), tv::prm::LINLEN), 70);
  EXPECT_EQ(tv::dcell(e.env(), tv::prm::ILFTOL), 3e-6);  // SET DEFAULT is not run
}

TEST(Help, ApisetListingStaysOnTheScreen) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  const std::string out = tvtest::run_lines(
      e, {"APISET 1234 INT 7", "DIV " + dir.path() + "/divert.txt", "HELP APISET", "RVRT"});
  const std::string diverted = dir.read("divert.txt");
  EXPECT_NE(diverted.find(" APISET command:\n"), std::string::npos);
  EXPECT_EQ(diverted.find("1234"), std::string::npos);
  // Both calls list it on the screen: after the text, and after its copy.
  const std::size_t first = out.find(" APISET command:\n");
  ASSERT_NE(first, std::string::npos);
  const std::size_t listed = out.find("1234", first);
  ASSERT_NE(listed, std::string::npos);
  EXPECT_NE(out.find("1234", listed + 1), std::string::npos);
}

}  // namespace
