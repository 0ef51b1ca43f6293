// Derived sets whose membership condition accepts and rejects their
// candidates in every order: each member is found by every lookup (@IN,
// the member's name, an attribute's element in a sum), each rejected
// candidate by none. Every pattern runs on one and two dimensions, with a
// condition that the fast numeric code takes (the members enter at once)
// and with one it does not (they enter one by one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_fixture.h"

namespace {

struct Pattern {
  const char* name;
  const char* keep;  // one character a candidate, the last parent varying fastest: 1 kept, 0 rejected
};

// Nine candidates: three members of A by three of B, or nine of A alone.
constexpr Pattern PATTERNS[] = {
    {"first only", "100000000"},        {"first run", "110000000"}, {"accept then reject the rest", "111100000"},
    {"last only", "000000001"},         {"last run", "000000111"},  {"reject first", "011111111"},
    {"reject last", "111111110"},       {"runs", "110011100"},      {"alternating", "101010101"},
    {"other alternation", "010101010"}, {"all", "111111111"},       {"none", "000000000"},
};

std::string data_list(const std::string& keep) {
  std::string out;
  for (char k : keep) out += std::string(out.empty() ? "" : " ") + (k == '1' ? "1" : "-1");
  return out;
}

// What the calculation section prints for a pattern: the size, @IN of each
// candidate, the names of the members, the sum of the members' numbers.
std::string expected(const std::string& keep, bool two) {
  std::string in, names;
  int size = 0, sum = 0;
  for (std::size_t i = 0; i < keep.size(); ++i) {
    in += keep[i] == '1' ? " 1" : " 0";
    if (keep[i] != '1') continue;
    ++size;
    sum += static_cast<int>(i) + 1;
    names += two ? " A" + std::to_string(i / 3 + 1) + ",B" + std::to_string(i % 3 + 1) : " A" + std::to_string(i + 1);
  }
  return std::to_string(size) + " |" + in + " |" + names + " | " + std::to_string(sum) + "\n";
}

std::vector<std::string> model(const std::string& keep, bool two, bool serial) {
  // A term the fast numeric code does not cover sends the condition to the
  // serial evaluator.
  const std::string slow = serial ? " + 0 * @SIZE( A)" : "";
  std::vector<std::string> lines = {"MODEL:", "SETS:"};
  if (two) {
    lines.insert(
        lines.end(),
        {" A /A1..A3/;", " B /B1..B3/;", " L( A, B): K, N;", " E( A, B) | K( &1, &2) #GT# 0" + slow + ": Q;", "ENDSETS",
         "DATA:", " K = " + data_list(keep) + ";", "ENDDATA", "CALC:", " @FOR( L( I, J): N( I, J) = 3 * ( I - 1) + J);",
         " @WRITE( @SIZE( E), ' |');", " @FOR( L( I, J): @WRITE( ' ', @IN( E, I, J)));", " @WRITE( ' |');",
         " @WRITEFOR( E( I, J): ' ', A( I), ',', B( J));", " @FOR( E( I, J): Q( I, J) = N( I, J));",
         " @WRITE( ' | ', @SUM( E( I, J): Q( I, J)), @NEWLINE( 1));"});
  } else {
    lines.insert(lines.end(),
                 {" A /A1..A9/: K;", " E( A) | K( &1) #GT# 0" + slow + ": Q;", "ENDSETS",
                  "DATA:", " K = " + data_list(keep) + ";", "ENDDATA", "CALC:", " @WRITE( @SIZE( E), ' |');",
                  " @FOR( A( I): @WRITE( ' ', @IN( E, I)));", " @WRITE( ' |');", " @WRITEFOR( E( I): ' ', E( I));",
                  " @FOR( E( I): Q( I) = I);", " @WRITE( ' | ', @SUM( E( I): Q( I)), @NEWLINE( 1));"});
  }
  lines.insert(lines.end(), {"ENDCALC", "END"});
  return lines;
}

TEST(SetConditions, EveryLookupSeesEveryMemberWhateverOrderCandidatesComeIn) {
  for (const Pattern& p : PATTERNS) {
    for (bool two : {false, true}) {
      for (bool serial : {false, true}) {
        tvtest::CompiledModel m(model(p.keep, two, serial));
        EXPECT_EQ(m.messages(), expected(p.keep, two))
            << p.name << (two ? ", two dimensions" : ", one dimension") << (serial ? ", one by one" : ", at once");
      }
    }
  }
}

// The conditions of the report that found the fault: a constant condition
// that accepts the first two of five, and one on two dimensions that
// rejects a run at the end.
TEST(SetConditions, ConditionsOnMemberNumbersKeepTheirMembersFindable) {
  tvtest::CompiledModel first({"MODEL:", "SETS:", " A /A1..A5/;", " E( A) | &1 #LE# 2: Q;", "ENDSETS", "CALC:",
                               " @WRITE( @SIZE( E), ' ', @IN( E, 1), ' ', @IN( E, 2), ' ', @IN( E, 3), @NEWLINE(1));",
                               " @WRITEFOR( E(I): E(I), ' ');", " @FOR( E(I): Q(I) = 7);",
                               " @WRITE( @NEWLINE(1), @SUM( E(I): Q(I)), @NEWLINE(1));", "ENDCALC", "END"});
  EXPECT_EQ(first.messages(), "2 1 1 0\nA1 A2\n14\n");
  tvtest::CompiledModel two(
      {"MODEL:", "SETS:", " A /A1..A3/;", " B /B1..B3/;", " F( A, B) | &1 #NE# 3 #OR# &2 #EQ# 1: R;", "ENDSETS",
       "CALC:", " @FOR( F(I,J): R(I,J) = 1);", " @WRITE( @SUM( F(I,J): R(I,J)), ' ', @IN( F, 3, 1),",
       "   ' ', @IN( F, 3, 2), @NEWLINE(1));", "ENDCALC", "END"});
  EXPECT_EQ(two.messages(), "7 1 0\n");
}

}  // namespace
