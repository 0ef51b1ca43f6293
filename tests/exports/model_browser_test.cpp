// The model browser's lists through the exported readers: the outline that
// a compilation with the outline mode fills, the object view that a solve
// run rebuilds, the readers' answers out of range, and the release of both.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "small_host.h"

namespace {

using smallhost::Engine;
using smallhost::host;

const char* const MODEL_TEXT =
    "MODEL:\r\n"
    "TITLE Plan;\r\n"
    "SETS:\r\n"
    " S /A B/: X, C;\r\n"
    " T /1..2/;\r\n"
    " ST(S, T) | &1 #GE# 1: Y;\r\n"
    "ENDSETS\r\n"
    "DATA:\r\n"
    " C = 3 4;\r\n"
    "ENDDATA\r\n"
    "INIT:\r\n"
    " X = 1 1;\r\n"
    "ENDINIT\r\n"
    "PROCEDURE P:\r\n"
    " Z = 2;\r\n"
    "ENDPROCEDURE\r\n"
    "CALC:\r\n"
    " P;\r\n"
    "ENDCALC\r\n"
    "MAX = @SUM(S: C * X);\r\n"
    "@FOR(S(i): [CAP] X(i) <= 10);\r\n"
    "X(1) + X(2) <= 15;\r\n"
    "SUBMODEL SUB:\r\n"
    " [LIM] X(1) <= 4;\r\n"
    "ENDSUBMODEL\r\n"
    "END\r\n";

struct Entry {
  int32_t kind, level, line;
  std::string name;
  bool operator==(const Entry& o) const {
    return kind == o.kind && level == o.level && line == o.line && name == o.name;
  }
};
std::ostream& operator<<(std::ostream& o, const Entry& e) {
  return o << "{" << e.kind << ", " << e.level << ", " << e.line << ", \"" << e.name << "\"}";
}

std::vector<Entry> outline(Engine& e) {
  std::vector<Entry> out;
  const int32_t n = GETOUTLOBJCOUNT(e.env());
  for (int32_t i = 1; i <= n; ++i) {
    Entry x{};
    char text[256];
    GETOUTLOBJ(e.ws(), e.env(), &i, &x.kind, &x.level, &x.line, text, 256);
    x.name = text;
    out.push_back(x);
  }
  return out;
}

std::vector<Entry> object_view(Engine& e) {
  std::vector<Entry> out;
  const int32_t n = GETOBJVWCOUNT(e.env());
  for (int32_t i = 1; i <= n; ++i) {
    Entry x{};
    char text[256];
    GETOBJVWOBJ(e.ws(), e.env(), &i, &x.kind, &x.level, text, 256);
    x.name = text;
    out.push_back(x);
  }
  return out;
}

void load(Engine& e, const std::string& text) {
  const int32_t count = static_cast<int32_t>(text.size());
  LOADMODEL(e.ws(), e.env(), text.c_str(), count + 1, &count);
}

int32_t solve(Engine& e, int32_t outline_request) {
  const int32_t mode = 0, none = 0, flags = 1;
  char file[200];
  std::memset(file, ' ', sizeof file);
  return SOLVER(e.ws(), e.env(), &mode, &none, nullptr, &outline_request, &none, file, 200, &flags);
}

const std::vector<Entry> OUTLINE = {
    {6, 0, 1, "MODEL:"},
    {2, 1, 3, "SETS:"},
    {7, 2, 4, "S"},
    {8, 3, 4, "X"},
    {8, 3, 4, "C"},
    {7, 2, 5, "T"},
    {7, 2, 6, "ST( S, T)"},
    {16, 3, 6, "<CONDITION>"},
    {8, 3, 6, "Y"},
    {9, 1, 8, "DATA:"},
    {10, 1, 11, "INIT:"},
    {12, 1, 14, "PROCEDURE P:"},
    {5, 1, 17, "CALC:"},
    {3, 1, 20, "MODEL BLOCK:"},
    {14, 2, 20, "<UNNAMED ROW>"},
    {13, 2, 21, "CAP"},
    {14, 2, 22, "<UNNAMED ROW>"},
    {4, 1, 23, "SUBMODEL SUB:"},
    {13, 2, 24, "LIM"},
};

// Generated rows 1 (the objective) and 4 have no name.
const std::vector<Entry> OBJECT_VIEW = {
    {1, 0, 0, "MODEL Plan:"}, {2, 1, 0, "SETS:"}, {7, 2, 0, "S"},         {8, 3, 0, "X"},
    {8, 3, 0, "C"},           {7, 2, 0, "T"},     {7, 2, 0, "ST( S, T)"}, {8, 3, 0, "Y"},
    {18, 1, 0, "ROWS:"},      {13, 2, 0, "CAP"},  {13, 2, 0, "LIM"},      {14, 2, 0, "<UNNAMED ROWS>"},
    {13, 3, 0, "1"},          {13, 3, 0, "4"},    {17, 1, 0, "SCALARS:"}, {11, 2, 0, "Z"},
};

int32_t words_in_use(Engine& e) { return e.get_int(10); }

TEST(ModelBrowser, TheOutlineOfACompilationAndTheObjectViewOfASolve) {
  Engine e;
  load(e, MODEL_TEXT);
  RLSCOMPANDGEN(e.ws(), e.env());
  const int32_t released = words_in_use(e);
  const int32_t outline_mode = 2;
  ASSERT_EQ(COMPILE(e.ws(), e.env(), &outline_mode), -1) << host().output;
  EXPECT_EQ(outline(e), OUTLINE);
  EXPECT_EQ(GETOBJVWCOUNT(e.env()), 0);  // built by a solve run

  host().calls.clear();
  EXPECT_EQ(solve(e, 2), -1) << host().output;
  EXPECT_EQ(outline(e), OUTLINE);
  EXPECT_EQ(object_view(e), OBJECT_VIEW);
  EXPECT_EQ(std::count(host().calls.begin(), host().calls.end(), "NEWOUTLINESREADY"), 1);

  // Entries out of range: an empty name and -1 codes.
  for (const int32_t i : {0, -3, static_cast<int32_t>(OUTLINE.size()) + 1}) {
    Entry x{7, 7, 7, ""};
    char text[256] = "old";
    GETOUTLOBJ(e.ws(), e.env(), &i, &x.kind, &x.level, &x.line, text, 256);
    EXPECT_EQ(x.kind, -1);
    EXPECT_EQ(x.level, -1);
    EXPECT_EQ(x.line, -1);
    EXPECT_EQ(text[0], '\0');
    std::strcpy(text, "old");
    GETOBJVWOBJ(e.ws(), e.env(), &i, &x.kind, &x.level, text, 256);
    EXPECT_EQ(x.kind, -1);
    EXPECT_EQ(text[0], '\0');
  }

  // DELETEOUTLINE leaves the object view; releasing the model leaves no
  // block of either.
  DELETEOUTLINE(e.ws(), e.env());
  EXPECT_EQ(GETOUTLOBJCOUNT(e.env()), 0);
  EXPECT_EQ(GETOBJVWCOUNT(e.env()), static_cast<int32_t>(OBJECT_VIEW.size()));
  RLSCOMPANDGEN(e.ws(), e.env());
  EXPECT_EQ(GETOBJVWCOUNT(e.env()), 0);
  EXPECT_EQ(words_in_use(e), released);
}

// A solve run without the outline mode rebuilds the object view only; a
// model without a title or sets has the plain root and still its rows.
TEST(ModelBrowser, ASolveWithoutTheOutlineModeGivesTheObjectViewAlone) {
  Engine e;
  const std::string long_name(70, 'R');
  load(e, "MAX = X;\r\n[" + long_name.substr(0, 64) + "] X <= 1;\r\n");
  host().calls.clear();
  EXPECT_EQ(solve(e, 1), -1) << host().output;
  EXPECT_EQ(GETOUTLOBJCOUNT(e.env()), 0);
  EXPECT_EQ(object_view(e), (std::vector<Entry>{{1, 0, 0, "MODEL:"},
                                                {18, 1, 0, "ROWS:"},
                                                {13, 2, 0, long_name.substr(0, 64)},
                                                {14, 2, 0, "<UNNAMED ROWS>"},
                                                {13, 3, 0, "1"},
                                                {17, 1, 0, "SCALARS:"},
                                                {11, 2, 0, "X"}}));
  EXPECT_EQ(std::count(host().calls.begin(), host().calls.end(), "NEWOUTLINESREADY"), 1);
  // Without the outline request nothing is rebuilt or announced.
  host().calls.clear();
  load(e, "MAX = Y;\r\nY <= 1;\r\n");
  EXPECT_EQ(solve(e, 0), -1) << host().output;
  EXPECT_EQ(std::count(host().calls.begin(), host().calls.end(), "NEWOUTLINESREADY"), 0);
}

// RLSGENERATED alone gives back every block of the generated model and its
// solution: what stays is the compiled model, which solves again at once.
TEST(ModelBrowser, ReleasingTheGeneratedModelKeepsOnlyTheCompiledOne) {
  Engine e;
  load(e, MODEL_TEXT);
  EXPECT_EQ(solve(e, 0), -1) << host().output;
  RLSGENERATED(e.ws(), e.env());
  const int32_t compiled = words_in_use(e);
  EXPECT_EQ(solve(e, 0), -1) << host().output;
  EXPECT_GT(words_in_use(e), compiled);
  RLSGENERATED(e.ws(), e.env());
  EXPECT_EQ(words_in_use(e), compiled);
  host().output.clear();
  EXPECT_EQ(solve(e, 0), -1);
  EXPECT_NE(host().output.find("Objective value:"), std::string::npos) << host().output;
}

}  // namespace
