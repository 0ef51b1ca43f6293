// The pieces every report shares: the number field FMTNUM, the name
// patterns, and the solution accessors' rules (snapping, signs, duals).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "data/name_patterns.h"
#include "kernel/fortran_format.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/text_format.h"
#include "model/solution_values.h"
#include "solver/result_summary.h"
#include "support/recording_host.h"

namespace {

TEST(Fmtnum, FixedAndExponentFormsInTheirColumns) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  struct Case {
    double value;
    int width;
    bool align;
    const char* field;
  };
  // With align set, a fixed number leaves four blank columns at its right, where an exponent such
  // as E+11 would stand, so its last digit falls under the last mantissa digit of an exponent
  // form. Without it the number ends at the field's edge: 1234.567 in 20 columns has 12 blanks
  // before it. 9.99999996 tests the carry: seven significant digits round it up to 10.00000, still
  // seven digits.
  const Case cases[] = {
      {1234.567, 28, true, "                1234.567    "},
      {1.0e10, 28, true, "               0.1000000E+11"},
      {12345678.0, 28, true, "               0.1234568E+08"},
      {0.00012, 28, true, "               0.1200000E-03"},
      {1.0e100, 28, false, "               0.1000000+101"},  // 0.1 x 10^101
      {0.5, 28, true, "               0.5000000    "},
      {-2.5, 20, true, "       -2.500000    "},
      {0.0, 20, true, "        0.000000    "},
      {1.0e-9, 20, true, "        0.000000    "},  // within CUTOFF
      {9.99999996, 20, false, "            10.00000"},
      {1234.567, 20, false, "            1234.567"},
  };
  for (const Case& c : cases) EXPECT_EQ(tv::fmtnum(env, c.value, c.width, c.align), c.field) << c.value;
  // Below PRECIS + 7 columns the field is refused and left as it was.
  char buffer[14];
  std::memset(buffer, 'x', sizeof buffer);
  // PRECIS is 7 here, which makes 14 the narrowest accepted width and 13 the widest refused one.
  // The fill of x shows whether a refused call wrote anything.
  EXPECT_FALSE(tv::FMTNUM(env, 1.0, buffer, 13, true));
  EXPECT_EQ(std::string(buffer, 13), std::string(13, 'x'));
  // Three significant digits lower the limit to 10 columns, so a width of 12 is accepted.
  tv::icell(env, tv::prm::PRECIS) = 3;
  EXPECT_EQ(tv::fmtnum(env, 3.14159, 12, false), "        3.14");
}

// Every number writer takes a value that is no finite number: the report
// fields and the model statistics give the engine's forms Inf, -Inf and NaN
// in their columns, the writers of exact texts the C library's forms.
TEST(NumberWriters, InfinitiesAndNaNAreWrittenNotLost) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Writer {
    const char* name;
    std::function<std::string(double)> write;
    bool engine_forms;  // Inf, -Inf, NaN; else the C library's inf, -inf, nan
  };
  const Writer writers[] = {
      {"report field", [&](double v) { return tv::fmtnum(env, v, 28, true); }, true},
      {"report field, not aligned", [&](double v) { return tv::fmtnum(env, v, 20, false); }, true},
      {"report number", [](double v) { return tv::report_number_text(v, 7, nullptr); }, true},
      {"F16.8", [](double v) { return tv::fmt_f(v, 16, 8); }, true},
      {"E16.8", [](double v) { return tv::fmt_e(v, 16, 8); }, true},
      {"G16.8", [](double v) { return tv::fmt_g(v, 16, 8); }, true},
      {"free form", [](double v) { return tv::free_real(v); }, true},
      {"shortest", [](double v) { return tv::shortest_real(v); }, false},
      {"exact text", [](double v) { return tv::DBL_TO_TEXT(v); }, false},
      {"exact real", [](double v) { return tv::EXACT_REAL_TEXT(v); }, false},
      {"format",
       [](double v) {
         char out[256];
         // A refusal becomes a text of its own, because out may hold nothing readable when
         // DBL_FORMAT returns false.
         return tv::DBL_FORMAT(out, "%12.4f", v) ? std::string(out) : std::string("refused");
       },
       false},
  };
  for (const Writer& w : writers) {
    for (double v : {inf, -inf, nan}) {
      std::string text = w.write(v);
      // The padding differs between writers, so only the bare text is compared. On an all-blank
      // field the first erase empties the text, and npos + 1 wraps to 0 in the second, which
      // leaves an empty text that fails the comparison.
      text.erase(0, text.find_first_not_of(' '));
      text.erase(text.find_last_not_of(' ') + 1);
      if (std::isnan(v) && !text.empty() && text[0] == '-') text.erase(0, 1);  // a NaN's sign bit
      // For the engine forms the expected text comes from nonfinite_text itself, so this loop
      // shows that the writers agree with it; the literal spellings of -Inf and Inf are checked
      // after the loop.
      const std::string want = w.engine_forms  ? std::string(tv::nonfinite_text(v))
                               : std::isnan(v) ? "nan"
                               : v < 0         ? "-inf"
                                               : "inf";
      EXPECT_EQ(text, want) << w.name;
    }
  }
  EXPECT_EQ(tv::fmtnum(env, -inf, 20, false), "                -Inf");
  bool fixed = false;
  EXPECT_EQ(tv::report_number_text(inf, 7, &fixed), "Inf");
  EXPECT_TRUE(fixed);  // aligned as a fixed number is
}

TEST(NamePatterns, WordsWildcardsAndAttributeMembers) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Blanks separate the words of a pattern, and one matching word is enough: A B takes B( 2) but
  // not C. A plain word also takes the members of an attribute, and a star needs at least one
  // character, so X* takes XY but not X. Case, blanks before the name and blanks inside the
  // parentheses do not count. An empty pattern, or one that starts with a blank, takes ANY
  // whatever follows.
  const Case cases[] = {
      {"X", "X", true},         {"X", "X( 1, 2)", true},     {"X", "XY", false},           {"X*", "XY", true},
      {"X*", "X( 1, 2)", true}, {"X*", "X", false},          {"X(*)", "X( 1, 2)", true},   {"*Y", "XY( 3)", true},
      {"x", "   X( A)", true},  {"A B", "B( 2)", true},      {"A B", "C", false},          {" Q", "ANY", true},
      {"", "ANY", true},        {"LIM(B)", "LIM( B)", true}, {"LIM(B)", "LIM( C)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(tv::NAME_MATCHES(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  EXPECT_TRUE(tv::pattern_has_double_wildcard("A X**"));
  EXPECT_TRUE(tv::pattern_has_double_wildcard("*X*"));
  // Two stars count only within one word; here each word has one.
  EXPECT_FALSE(tv::pattern_has_double_wildcard("*X Y*"));
}

// Rows of the three relations with a stored slack of 0.5 and a dual of 2.
struct RowFixture {
  tvtest::Engine e;
  RowFixture() {
    TVKTYPE& env = e.env();
    std::int32_t err = 0;
    std::int64_t n = 3;
    tv::SETBLK(tv::BT_INT, n, e.ws(), env, env.generator.tables.row_int_id[tv::RT_TYPE], err);
    std::int32_t* type = tv::block_words(e.ws(), env, env.generator.tables.row_int_id[tv::RT_TYPE]);
    // Rows are numbered from 1, so row 1 has type 1, row 2 type 0 and row 3 type -1; the sign
    // tests depend on this order.
    type[0] = 1;
    type[1] = 0;
    type[2] = -1;
    env.generator.tables.numcon = 3;
    tv::SETBLK(tv::BT_DOUBLE, n, e.ws(), env, env.solver.row_value_id, err);
    tv::SETBLK(tv::BT_DOUBLE, n, e.ws(), env, env.solver.row_dual_id, err);
    env.solver.row_value_count = 3;
    // Both pointers are fetched after the last SETBLK call, so neither is held while blocks are
    // still being set up.
    auto* slack = reinterpret_cast<double*>(tv::block_words(e.ws(), env, env.solver.row_value_id));
    auto* dual = reinterpret_cast<double*>(tv::block_words(e.ws(), env, env.solver.row_dual_id));
    for (int i = 0; i < 3; ++i) {
      slack[i] = 0.5;
      dual[i] = 2.0;
    }
  }
  std::pair<double, double> row(std::int32_t r, std::int32_t flags = -1) {
    double slack = 0.0, dual = 0.0;
    tv::GET_ROW_SOLUTION(e.ws(), e.env(), r, slack, dual, flags);
    return {slack, dual};
  }
};

TEST(SolutionValues, RowSignsAfterASolveAndDualsOnlyWhenComputed) {
  RowFixture f;
  TVKTYPE& env = f.e.env();
  // With no primal solution available the stored slack comes back unchanged for all three types.
  env.solver.primal_available = 0;
  for (std::int32_t r = 1; r <= 3; ++r) EXPECT_EQ(f.row(r).first, 0.5) << r;
  // Now the type decides the sign: type 1 keeps 0.5, while types 0 and -1 return -0.5.
  env.solver.primal_available = -1;
  EXPECT_EQ(f.row(1).first, 0.5);
  EXPECT_EQ(f.row(2).first, -0.5);
  EXPECT_EQ(f.row(3).first, -0.5);
  EXPECT_EQ(f.row(3).second, 2.0);
  // The dual block still holds 2.0; DUALCO alone makes the accessor return 0.
  tv::icell(env, tv::prm::DUALCO) = 0;
  EXPECT_EQ(f.row(3).second, 0.0);
}

TEST(SolutionValues, SnapsWithinTheCutoff) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  // The cutoff is inclusive: 1e-9 itself becomes zero, 1.1e-9 stays.
  double x = 1e-9, y = 1.1e-9;
  tv::SNAP_TO_ZERO(env, x);
  tv::SNAP_TO_ZERO(env, y);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 1.1e-9);
  tv::dcell(env, tv::prm::CUTOFF) = 0.0;
  double z = -0.0, w = 1e-300;
  tv::SNAP_TO_ZERO(env, z);
  tv::SNAP_TO_ZERO(env, w);
  // A comparison with 0.0 would also accept -0.0, so the sign bit is read directly. Even a cutoff
  // of zero must clear it.
  EXPECT_FALSE(std::signbit(z));
  EXPECT_EQ(w, 1e-300);
  EXPECT_EQ(tv::UPPER_CHAR('z'), 'Z');
  // The brace follows z in ASCII, so it catches a range check that reaches one character too far.
  EXPECT_EQ(tv::UPPER_CHAR('{'), '{');
  EXPECT_EQ(tv::UPPER_CHAR(static_cast<char>(0xE9)), static_cast<char>(0xE9));
}

TEST(SolutionValues, StatusCodesOfTheModel) {
  tvtest::Engine e;
  // Several statuses share a code: 0, 2, 7 and 12 all give 3, so the status cannot be recovered
  // from it.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 3}, {3, 1},  {4, 2},  {5, 4},  {6, 5}, {7, 3},
                                       {8, 6}, {9, 7}, {10, 8}, {11, 9}, {12, 3}, {0, 3}};
  for (const auto& [status, code] : cases) {
    e.env().solver.solution_status = status;
    EXPECT_EQ(tv::STATUS_CODE(e.env()), code) << status;
  }
}

}  // namespace
