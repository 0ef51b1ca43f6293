/*
 * Captures what PARAM_LISTING prints through the recording host and compares it row by row. Both
 * tests start from a fresh engine, so a listing taken before SET_PARAM_BY_NAME shows untouched
 * values; after a change, listed parameters get a star and the text ends in a note. The listing()
 * helper empties the recorded output first, since two listings in one test share the same host.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command/set_command.h"
#include "kernel/params.h"
#include "support/recording_host.h"

namespace {

std::vector<std::string> listing(tvtest::Engine& e, std::int32_t linlen_shown) {
  tvtest::host().output.clear();
  tv::icell(e.env(), tv::prm::LINLEN) = 132;  // as HELP sets it while it prints
  // The width in row 22 comes from this argument, not from the cell: it prints 85 or 64 while
  // LINLEN holds 132.
  tv::PARAM_LISTING(e.env(), e.env().io.screen_unit, linlen_shown);
  std::vector<std::string> lines;
  std::istringstream in(tvtest::host().output);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(SetListing, LinesOfTheParameters) {
  tvtest::Engine e;
  std::vector<std::string> lines = listing(e, 85);
  ASSERT_EQ(lines.size(), 2u + 129u);  // header, a blank line, parameters 1..129
  EXPECT_EQ(lines[0], "  Index   Name           Value   Description");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "     1   ILFTOL     0.30000D-05   Initial linear feasibility tolerance");
  // Header and blank line take indexes 0 and 1, so parameter k stands at 1 + k.
  EXPECT_EQ(lines[1 + 16], "    16   HURDLE            NONE   IP hurdle value");
  EXPECT_EQ(lines[1 + 22], "    22   LINLEN              85   Terminal page width (0:none)");
  EXPECT_EQ(lines[1 + 101], "   101   BIGMVL         0.1D+09   Big M coef magnitude for integer programs");
  EXPECT_EQ(lines.back().substr(0, 20), "   129   REPROD     ");

  tv::SET_PARAM_BY_NAME(e.ws(), e.env(), "ITRLIM", 5000, 0);
  tv::SET_PARAM_BY_NAME(e.ws(), e.env(), "HURDLE", 1, 2.5);
  lines = listing(e, 64);
  ASSERT_EQ(lines.size(), 2u + 129u + 2u);
  EXPECT_EQ(lines[1 + 9], "  *  9   ITRLIM            5000   Iteration limit (0:no limit)");
  EXPECT_EQ(lines[1 + 16], "  * 16   HURDLE     0.25000D+01   IP hurdle value (use 'NONE' to disable)");
  EXPECT_EQ(lines[1 + 22], "  * 22   LINLEN              64   Terminal page width (0:none)");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back(), " (*) Tolerance not at default setting.");
}

// A change among the parameters that are not listed still shows the note.
TEST(SetListing, NoteForUnlistedParameters) {
  tvtest::Engine e;
  tv::SET_PARAM_BY_NAME(e.ws(), e.env(), "IPSTRT", 1, 0);
  // Passing 85 keeps LINLEN itself unstarred, so only IPSTRT can bring the note.
  const std::vector<std::string> lines = listing(e, 85);
  EXPECT_EQ(lines.back(), " (*) Tolerance not at default setting.");
}

}  // namespace
