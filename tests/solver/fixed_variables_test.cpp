// Variables the structural analysis fixed, through the command language:
// LISTFIX's fixed-variable report, and GO solving with them fixed, the dual
// prices of their rows recovered as a solve without the reduction gives them.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/recording_host.h"

namespace {

// Takes the model by value, so inserting the frame around it leaves a shared constant such as
// CHAIN unchanged for the next test. The commands follow END and so run on the finished model.
std::vector<std::string> with_model(std::vector<std::string> model, const std::vector<std::string>& commands) {
  model.insert(model.begin(), "MODEL:");
  model.push_back("END");
  model.insert(model.end(), commands.begin(), commands.end());
  return model;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The line that holds `what`, or "".
std::string line_with(const std::string& text, const std::string& what) {
  // The first match wins. On a miss the empty string makes a later find return npos, so the
  // caller's column check fails instead of crashing.
  for (const std::string& l : lines_of(text))
    if (l.find(what) != std::string::npos) return l;
  return {};
}

// Each row follows from the one before: X = 1, Y = 2, Z = 3. The objective counts as row 1, so X's
// row is 2, Y's is 3, and Z's goes by its name.
const std::vector<std::string> CHAIN = {"MIN = Z;", "X = 1;", "Y = 2 * X;", "[ZROW] Z = X + Y;"};

TEST(FixedVariables, ListfixReportsEachVariableWithItsKeyRowAndValue) {
  tvtest::Engine e;
  const std::string out = e.run(with_model(CHAIN, {"LISTFIX"}));
  // LINLEN 85, PRECIS 7: names in 34 columns each, values in 20.
  const std::string title = line_with(out, "Fixed Variable Report");
  // Centred in 85 columns: the title has 21 characters, and (85 - 21) / 2 = 32.
  EXPECT_EQ(title.find('F'), 32u) << out;
  EXPECT_NE(line_with(out, "---------------------").find('-'), std::string::npos);
  const std::string header = line_with(out, "Key Row");
  // Headings are right-aligned over their columns, ending at 35, 69 and 85, where the expected
  // lines below end their fields too.
  EXPECT_EQ(header.find("Variable"), 27u);
  EXPECT_EQ(header.find("Key Row"), 62u);
  EXPECT_EQ(header.find("Value"), 80u);
  const std::vector<std::string> expected = {
      std::string(34, ' ') + "X" + std::string(33, ' ') + "2" + "        1.000000",
      std::string(34, ' ') + "Y" + std::string(33, ' ') + "3" + "        2.000000",
      std::string(34, ' ') + "Z" + std::string(30, ' ') + "ZROW" + "        3.000000",
  };
  for (const std::string& l : expected) EXPECT_NE(out.find(l + "\n"), std::string::npos) << l << "\n" << out;
}

TEST(FixedVariables, ReportLinesKeepAValuesExponentAndNothingFixedPrintsNothing) {
  tvtest::Engine e;
  const std::string out = e.run(with_model({"MIN = Z;", "X = 1.5e25;", "Z >= X;"}, {"LISTFIX"}));
  const std::string line = line_with(out, "0.1500000E+26");
  // The exponent E+26 is kept whole and pushes the line from 85 to 89 characters.
  EXPECT_EQ(line.size(), 89u) << "four columns past the line width\n" << out;
  // A lone inequality determines neither X nor Y, so there is nothing to report.
  tvtest::Engine none;
  const std::string nothing = none.run(with_model({"MIN = X + Y;", "X + Y >= 1;"}, {"LISTFIX"}));
  EXPECT_EQ(nothing.find("Fixed Variable Report"), std::string::npos) << nothing;
}

// The solution report's values and dual prices, by name.
struct Report {
  std::vector<std::pair<std::string, double>> values, duals;
};

Report report_of(const std::string& out) {
  Report r;
  // A name and exactly two numbers; headings and text lines don't match.
  const std::regex row(R"(^ +(\S+) +([-0-9.E+]+) +([-0-9.E+]+)$)");
  int part = 0;  // 1 the variables, 2 the rows
  for (const std::string& l : lines_of(out)) {
    // Headings switch the part; lines before the first one are skipped. A variable's value is the
    // first number, a row's dual price the second.
    if (l.find("Slack or Surplus") != std::string::npos) part = 2;
    if (l.find("Reduced Cost") != std::string::npos) part = 1;
    std::smatch m;
    if (part == 0 || !std::regex_match(l, m, row)) continue;
    (part == 2 ? r.duals : r.values).emplace_back(m[1], std::stod(m[part == 2 ? 3 : 2]));
  }
  return r;
}

TEST(FixedVariables, GoSolvesWithThemFixedAndRecoversTheirRowsDuals) {
  const std::vector<std::string> model = {
      "MAX = 3 * A + 2 * B - Z;", "A + B <= 4 + X;", "A <= 2 * Y;", "X = 1;", "Y = X + 0.5;", "Z = X * Y;"};
  tvtest::Engine reduced;
  const Report fixed = report_of(reduced.run(with_model(model, {"GO"})));
  tvtest::Engine whole;
  const Report solved = report_of(whole.run(with_model(model, {"SET SUBOUT 0", "GO"})));
  ASSERT_EQ(fixed.values.size(), 5u);
  // Five variables, and six rows with the objective; the fixed positions read below rely on this
  // count.
  ASSERT_EQ(fixed.duals.size(), 6u);
  ASSERT_EQ(solved.duals.size(), 6u);
  for (std::size_t k = 0; k < fixed.values.size(); ++k) {
    EXPECT_EQ(fixed.values[k].first, solved.values[k].first);
    EXPECT_NEAR(fixed.values[k].second, solved.values[k].second, 1e-6) << fixed.values[k].first;
  }
  for (std::size_t k = 0; k < fixed.duals.size(); ++k)
    EXPECT_NEAR(fixed.duals[k].second, solved.duals[k].second, 1e-6) << "row " << fixed.duals[k].first;
  // X, Y and Z were fixed; their rows' duals came from the recovery.
  EXPECT_EQ(fixed.duals[3].second, 1.5);
  // Raising the right-hand side of X = 1 by one gains 2 through A + B, 2 through A <= 2 * Y, and
  // costs Y + X = 2.5 through Z: 1.5. One more Z costs 1.
  EXPECT_EQ(fixed.duals[5].second, -1.0);
}

TEST(FixedVariables, AChainSolvesToItsRootsWithTheirDuals) {
  tvtest::Engine e;
  const Report r = report_of(e.run(with_model(CHAIN, {"GO"})));
  const std::vector<std::pair<std::string, double>> values = {{"Z", 3.0}, {"X", 1.0}, {"Y", 2.0}};
  // In a minimization a rise in Z counts as negative. One more X adds 1 directly and 2 through Y,
  // hence -3.
  const std::vector<std::pair<std::string, double>> duals = {{"1", -1.0}, {"2", -3.0}, {"3", -1.0}, {"ZROW", -1.0}};
  EXPECT_EQ(r.values, values);
  EXPECT_EQ(r.duals, duals);
}

}  // namespace
