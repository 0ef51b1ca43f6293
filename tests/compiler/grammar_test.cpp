// The grammar table: function families that every state opening them lists
// whole, and the statements that compile only when they do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_fixture.h"
#include "compiler/grammar.h"

namespace {

using namespace tv;
using tvtest::CompiledModel;

// The next state of token t in state s, or ByAction when s does not list it.
State next_of(State s, int t) {
  for (std::int32_t k = state_first(s); k < state_first(s) + state_length(s); ++k)
    if (TRANSITIONS.token[k] == t) return TRANSITIONS.next[k];
  return State::ByAction;
}

// A state that lists the first token of a family lists every token of it,
// each leading where the first one does.
TEST(Grammar, StatesListFunctionFamiliesWhole) {
  struct Family {
    const char* name;
    int first, last;
  };
  const Family families[] = {
      {"the distribution functions", 131, 202},
      {"@NORMSINV( .. @STMNOW(", 102, 130},
      {"the chart kinds", 319, 334},
  };
  for (const Family& f : families) {
    for (int n = 1; n <= STATE_COUNT; ++n) {
      const State s = state_of(n);
      const State lead = next_of(s, f.first);
      if (lead == State::ByAction) continue;
      for (int t = f.first + 1; t <= f.last; ++t)
        EXPECT_EQ(state_number(next_of(s, t)), state_number(lead)) << f.name << ": token " << t << " in state " << n;
    }
  }
  // @INTEGRAL( stands wherever @STMNOW( does.
  for (int n = 1; n <= STATE_COUNT; ++n) {
    if (next_of(state_of(n), 130) != State::ByAction) {
      EXPECT_EQ(state_number(next_of(state_of(n), 335)), state_number(next_of(state_of(n), 130))) << "state " << n;
    }
  }
}

// Statements whose function was missing from the state they begin in.
TEST(Grammar, FunctionsCompileInEveryStateThatOpensArguments) {
  struct Case {
    std::vector<std::string> text;
    std::vector<int> messages;
  };
  const Case cases[] = {
      // After an opening parenthesis and as an argument.
      {{"CALC:", " X = ( @PSMSTCDF( 2, 0.5));", " @WRITE( @PSMSTCDF( 2, 0.5));", "ENDCALC"}, {}},
      {{"MAX = X;", "@PSMSTINV( 0.5, 2) >= X;"}, {}},
      {{"CALC:", " X = 1;", "ENDCALC", "@PSMSTPDF( 2, X) <= 1;"}, {}},
      {{"CALC:", " X = 1;", "ENDCALC", "@PSMSTINV( 0.5, 2) <= X;"}, {}},
      {{"CALC:", " X = 1;", "ENDCALC", "@PSMSTCDF( 2, X) <= 1;"}, {}},
      {{"@STMNOW() >= X;"}, {}},
      {{"MODEL:", "@STMNOW() >= X;"}, {}},
      // A calculation function in a model section: message 83, no syntax error.
      {{"MODEL:", "@CHARTTORNADO( 'T', X);"}, {83}},
      {{"@INTEGRAL( P, X, 0, 1, Y);"}, {83}},
  };
  for (const Case& c : cases) {
    CompiledModel m(c.text);
    EXPECT_EQ(m.message_numbers(), c.messages) << c.text.back() << "\n" << m.messages();
  }
}

}  // namespace
