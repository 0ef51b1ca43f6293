// GEN: the formulation report is model text that compiles and generates to
// the same scalar model. Every model of the tests, the examples and the
// bench models at small sizes goes through GEN; its text is taken back into
// a fresh engine, whose GEN must print the same text and whose solve must
// give the same statistics and objective value as the original's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/params.h"
#include "support/recording_host.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The formulation text in the output of GEN: "MODEL:" up to the last "END".
std::string formulation(const std::string& out) {
  const std::size_t from = out.find("MODEL:\n");
  const std::size_t to = out.rfind("\nEND\n");
  if (from == std::string::npos || to == std::string::npos || to < from) return {};
  return out.substr(from, to + 5 - from);
}

// The statements of a formulation with their sums' terms sorted, sorted
// themselves, comments left out: the model without the order in which
// the variables were met, which a compile of the text may change.
std::vector<std::string> canonical(const std::string& text) {
  std::string flat;
  for (const std::string& l : lines_of(text)) flat += l + " ";
  std::vector<std::string> statements;
  std::size_t from = 0;
  for (std::size_t p = flat.find(';'); p != std::string::npos; from = p + 1, p = flat.find(';', from)) {
    std::string st;
    for (const char ch : flat.substr(from, p - from))
      if (ch != ' ' || (!st.empty() && st.back() != ' ')) st += ch;
    while (!st.empty() && st.back() == ' ') st.pop_back();
    if (st.rfind("MODEL: ", 0) == 0) st.erase(0, 7);
    if (st.empty() || st[0] == '!') continue;
    // The label and the relation with its right-hand side stand apart; the
    // terms between are split at the signs between them, outside
    // parentheses, each with its sign.
    std::string head, tail;
    if (st[0] == '[') {
      const std::size_t close = st.find("] ");
      if (close != std::string::npos) {
        head = st.substr(0, close + 2);
        st.erase(0, close + 2);
      }
    }
    for (const char* rel : {"MAX= ", "MIN= "})
      if (st.rfind(rel, 0) == 0) {
        head += rel;
        st.erase(0, 5);
      }
    for (const char* rel : {" <= ", " >= ", " = "})
      if (const std::size_t at = st.rfind(rel); at != std::string::npos && tail.empty()) {
        tail = st.substr(at);
        st.erase(at);
      }
    if (st.rfind("- ", 0) != 0) st = "+ " + st;
    std::vector<std::string> terms;
    std::string term;
    int depth = 0;
    for (std::size_t k = 0; k < st.size(); ++k) {
      const char ch = st[k];
      depth += ch == '(' ? 1 : ch == ')' ? -1 : 0;
      const bool sign = depth == 0 && (ch == '+' || ch == '-') && k > 0 && st[k - 1] == ' ' && k + 1 < st.size() &&
                        st[k + 1] == ' ';
      if (sign) {
        while (!term.empty() && term.back() == ' ') term.pop_back();
        if (!term.empty()) terms.push_back(term);
        term.clear();
      }
      term += ch;
    }
    while (!term.empty() && term.back() == ' ') term.pop_back();
    terms.push_back(term);
    std::sort(terms.begin(), terms.end());
    std::string joined = head + "{";
    for (const std::string& t : terms) joined += t + "|";
    joined += "}" + tail;
    statements.push_back(joined);
  }
  std::sort(statements.begin(), statements.end());
  return statements;
}

// What a solve tells of the model: the statistics lines and the objective.
// (Not the variable count: a variable that stands in no row and no
// declaration leaves no word in the text.)
std::string solve_figures(const std::string& out) {
  static const char* const KEYS[] = {
      "Objective value:",   "Model Class:",           "Nonlinear variables:", "Integer variables:",
      "Total constraints:", "Nonlinear constraints:", "Total nonzeros:",      "Nonlinear nonzeros:"};
  std::string figures;
  for (const std::string& l : lines_of(out))
    for (const char* k : KEYS)
      if (has(l, k)) figures += l + "\n";
  return figures;
}

struct Engine : tvtest::Engine {
  Engine() { tv::icell(env(), tv::prm::ERRDLG) = 0; }
};

// A model's formulation and solve figures, the model given as lines of
// commands (its text, or a TAKE of its file).
struct Generated {
  std::string text, figures, messages;
};
Generated generate(const std::vector<std::string>& model) {
  Engine e;
  Generated g;
  g.messages = e.run(model);
  g.text = formulation(e.run({"GEN"}));
  g.figures = solve_figures(e.run({"GO"}));
  return g;
}

// Round trip of one model; false when the model itself did not generate
// (or generated no statement: variables in no row leave no text).
bool round_trip(const std::string& label, const std::vector<std::string>& model) {
  const Generated a = generate(model);
  if (canonical(a.text).empty()) return false;
  const Generated b = generate(lines_of(a.text));
  EXPECT_FALSE(has(b.messages, "Error Code")) << label << "\n" << a.text << b.messages;
  EXPECT_EQ(canonical(b.text), canonical(a.text)) << label << "\n" << a.text << b.text;
  EXPECT_EQ(b.figures, a.figures) << label << "\n" << a.text;
  // The text of a text comes back letter for letter.
  EXPECT_EQ(generate(lines_of(b.text)).text, b.text) << label;
  return true;
}

std::vector<std::string> take(const fs::path& file) { return {"TAKE " + file.string()}; }

// The MODEL: .. END blocks of a command script.
std::vector<std::vector<std::string>> models_in_script(const fs::path& file) {
  std::vector<std::vector<std::string>> models;
  std::ifstream in(file);
  std::vector<std::string> cur;
  bool inside = false;
  for (std::string l; std::getline(in, l);) {
    std::string u = l;
    for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::size_t first = u.find_first_not_of(' ');
    const std::string w = first == std::string::npos ? std::string() : u.substr(first);
    if (!inside && w.rfind("MODEL:", 0) == 0) inside = true;
    if (inside) cur.push_back(l);
    if (inside && (w == "END" || w.rfind("END ", 0) == 0)) {
      models.push_back(cur);
      cur.clear();
      inside = false;
    }
  }
  return models;
}

std::string shell_output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(Formulation, ModelsOfTheTestsAndExamplesComeBackTheSame) {
  const fs::path root = TARVO_SOURCE_DIR;
  int done = 0;
  for (const char* folder : {"tests/generator/models", "tests/compiler/models", "tests/executor/models"}) {
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(root / folder))
      if (f.path().extension() == ".tvk") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) done += round_trip(f.string(), take(f)) ? 1 : 0;
  }
  for (const char* folder : {"examples", "tests/transcripts"}) {
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(root / folder))
      if (f.path().extension() == ".tvf") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
      for (const auto& m : models_in_script(f)) done += round_trip(f.string(), m) ? 1 : 0;
  }
  EXPECT_GE(done, 12);
}

TEST(Formulation, BenchModelsAtSmallSizesComeBackTheSame) {
  fs::path script = fs::path(TARVO_SOURCE_DIR) / "../shared/bench/models.sh";
  if (!fs::exists(script)) script = "/work/shared/bench/models.sh";
  if (!fs::exists(script)) GTEST_SKIP() << "the bench models are not here";
  for (const char* params : {"transport 4", "fac 2 2", "mcf 4 2 2"}) {
    const std::string text = shell_output("bash '" + script.string() + "' " + params);
    ASSERT_TRUE(has(text, "MODEL:")) << params;
    EXPECT_TRUE(round_trip(params, lines_of(text))) << params;
  }
}

// Rows of many terms, long names and labels, every kind of declaration, a
// constant in the objective, nonlinear rows: all written in full.
TEST(Formulation, LongRowsAndNamesLoseNoCharacter) {
  const std::string long_set = "A_SET_WHOSE_NAME_IS_RATHER_LONG_FOR_ITS_PURPOSE";
  const std::string long_attr = "AN_ATTRIBUTE_NAME_OF_FIFTY_CHARACTERS_AND_MORE_X";
  const std::vector<std::string> model = {
      "MODEL:",
      "TITLE The title keeps its semicolon;",
      "SETS:",
      " " + long_set + " /1..40/: " + long_attr + ", C;",
      " P /A B C/: Y;",
      "ENDSETS",
      "CALC:",
      " @FOR(" + long_set + "(I): C(I) = 1 + I / 7);",
      "ENDCALC",
      "MAX = @SUM(" + long_set + "(I): C(I) * " + long_attr + "(I)) + 2 * @SUM(P: Y) + 3.25;",
      "[A_ROW_LABEL_THAT_IS_LONG_ENOUGH_TO_MATTER_ON_A_LINE_OF_ITS_OWN] @SUM(" + long_set + "(I): " + long_attr +
          "(I)) <= 100;",
      "@FOR(P(J): [ROWS_OF_P] Y(J) - @SUM(" + long_set + "(I) | I #LE# 3: " + long_attr + "(I)) >= -5);",
      "@FOR(" + long_set + "(I): @BND(0, " + long_attr + "(I), 4));",
      "@GIN(Y(1)); @BIN(Y(3)); @FREE(Y(2)); @BND(-1, Y(2), 3);",
      "END",
  };
  ASSERT_TRUE(round_trip("long rows", model));
  const std::string text = generate(model).text;
  EXPECT_TRUE(has(text, "TITLE The title keeps its semicolon;")) << text;
  EXPECT_TRUE(has(text, "[A_ROW_LABEL_THAT_IS_LONG_ENOUGH_TO_MATTER_ON_A_LINE_OF_ITS_OWN]")) << text;
  for (int i : {1, 17, 40}) EXPECT_TRUE(has(text, long_attr + "_" + std::to_string(i))) << text;
  EXPECT_TRUE(has(text, "3.25")) << text;
}

// A word longer than a line (a variable of a derived set of long members)
// goes whole on a line of its own; a long label stays whole. (Names past
// the language's 64 characters cannot compile back: no round trip here.)
TEST(Formulation, WordsLongerThanALineStayWhole) {
  const std::string m1 = "FIRST_MEMBER_WHOSE_NAME_IS_THIRTY_TWO", m2 = "SECOND_MEMBER_WHOSE_NAME_IS_LONGER";
  const std::string attr = "A_VARIABLE_ATTRIBUTE_WITH_A_VERY_LONG_NAME";
  const std::string row = "A_ROW_OBJECT_WHOSE_NAME_TAKES_MOST_OF_A_LINE_BY_ITSELF";
  const std::vector<std::string> model = {
      "MODEL:",
      "SETS:",
      " M /" + m1 + " " + m2 + "/;",
      " MM(M, M): " + attr + ";",
      "ENDSETS",
      "MAX = @SUM(MM(I, J): " + attr + "(I, J));",
      "@FOR(M(I): [" + row + "] @SUM(M(J): " + attr + "(I, J)) <= 1);",
      "END",
  };
  const std::string text = generate(model).text;
  const std::string word = attr + "_" + m2 + "_" + m1;
  const std::string label = "[" + row + "_" + m2 + "]";
  ASSERT_GT(word.size(), 80u);
  EXPECT_TRUE(has(text, "\n  " + word + "\n")) << text;
  EXPECT_TRUE(has(text, "\n " + label + "\n")) << text;
  EXPECT_EQ(canonical(text).size(), 3u) << text;
}

// Nonlinear rows are written from their instructions, functions and all.
TEST(Formulation, NonlinearRowsComeBackTheSame) {
  const std::vector<std::string> model = {
      "MODEL:",
      "SETS:",
      " P /A B C/: Y;",
      "ENDSETS",
      "MIN = (Y(1) - 2)^2 + @EXP(Y(2) / 4) - @LOG(1 + Y(3));",
      "[NL] @SQRT(1 + Y(1)^2) + Y(2) * Y(3) <= 5;",
      "[MIXED] 2 * Y(1) + Y(2)^3 - 3 * Y(3) >= -4;",
      "[LIN] Y(1) + Y(2) <= 5;",
      "@FOR(P: @BND(0, Y, 3));",
      "END",
  };
  EXPECT_TRUE(round_trip("nonlinear", model));
  // SHOWNL: the nonlinear rows alone, without the framing and declarations.
  Engine e;
  e.run(model);
  const std::string shown = e.run({"SHOWNL"});
  EXPECT_TRUE(has(shown, "[NL] ") && has(shown, "[MIXED] ")) << shown;
  EXPECT_FALSE(has(shown, "[LIN]") || has(shown, "MODEL:") || has(shown, "@BND")) << shown;
}

}  // namespace
