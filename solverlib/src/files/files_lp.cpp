// The reader of LP files, the widespread algebraic form of linear and
// quadratic programs:
//
//   \ a comment to the end of the line
//   Maximize
//    obj: 3 x + 2 y - 4 + [ x ^ 2 + 2 x * y ] / 2
//   Subject To
//    c1: x + y <= 4
//    -2 <= x - y <= 8
//   Bounds
//    y <= 10
//    -inf <= z <= 5
//    w free
//   Generals
//    x
//   Binaries
//    b
//   Semi-continuous
//    s
//   SOS
//    set1: S1:: x:1 y:2
//   End
//
// Section words stand first on their line, in any case (MIN, minimise,
// "subject to", s.t., st, ...). Variables take the default bounds [0,
// inf) and the order in which they first appear; a variable named twice
// in a row gets the sum of its coefficients. A constraint between two
// numbers becomes a ranged row. A semi-continuous variable is 0 or lies
// within its bounds. Every complaint names its line.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "files/line_source.h"
#include "files/name_index.h"
#include "store/guard.h"
#include "store/number_text.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

enum class Kind { number, name, op };

// `value` counts only for numbers. `text` keeps the case of the file, since variable names are
// case-sensitive; keywords are lowered where they are compared. `first` is what lets a word open a
// section.
struct Token {
  Kind kind;
  std::string text;  // for an operator its characters: + - * ^ / [ ] : <= >= =
  double value = 0.0;
  int line = 0;
  bool first = false;  // the first token of its line
};

enum class Section { none, objective, constraints, bounds, generals, binaries, semis, sos, end };

// Bytes from 0x80 up belong to names, so UTF-8 names pass whole, while blanks, control characters
// and the operator characters end a name. Digits and dots are allowed too, but `scan` tries a
// number first: "x2" is one name, "2x" is the number 2 and the name x.
bool name_char(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u <= ' ' || u >= 0x7f) return u >= 0x80;
  return std::string_view("+-*^/[]:<>=\\").find(c) == std::string_view::npos;
}

std::string lower(std::string s) {
  // The cast matters: `tolower` is undefined for a negative `char`, and name bytes may lie above
  // 0x7f.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reads one file into one model, in three steps: `scan` cuts the lines into `tokens_`, `parse`
// collects rows, bounds and lists in the members, and `build` writes the program from them.
// Variable names go into the model already during `parse`, so a failed read leaves it half filled
// and the caller has to reset it. An object serves one read, as nothing clears its members.
class LpReader {
 public:
  explicit LpReader(Model& m) : m_(m), vars_(m.names.vars) {}

  // All lines are scanned before parsing starts, because the parser looks up to two tokens ahead
  // and an expression may run over several lines.
  int read(LineSource& in) {
    std::string_view line;
    while (in.next(line))
      if (!scan(line, in.line_number())) return PXERR_BAD_FILE;
    // The loop above ends both at the end of the file and on a read error, so the two are told
    // apart only here.
    if (in.error() != 0) {
      line_ = in.line_number();
      text_ = in.error_text();
      return PXERR_BAD_FILE;
    }
    if (!parse()) return PXERR_BAD_FILE;
    return build();
  }

  // Both are meant for use after `read` has failed. The line stays 0 when the failure comes from
  // `build`, which works on rows that no longer know their lines.
  int line() const { return line_; }
  const std::string& text() const { return text_; }

 private:
  // Holds a constraint or the objective; type 'N' stays only on the objective. A ranged row is
  // kept as type 'G' with its lower end in `rhs` and the distance to the upper end in `range`.
  // `lin` may name a variable several times until `emit` merges it.
  struct Row {
    std::string name;
    char type = 'N';
    double rhs = 0.0, range = 0.0;
    std::vector<std::pair<std::int32_t, double>> lin;
    std::vector<std::tuple<std::int32_t, std::int32_t, double>> quad;
    double constant = 0.0;
  };

  // Returns false so that a parsing method can record the complaint and give up in one statement.
  bool fail(const std::string& what, int line) {
    line_ = line;
    text_ = "    " + what + " at line " + std::to_string(line);
    return false;
  }
  // Names the line of the current token, or the last line scanned when the tokens have run out, as
  // with a missing "]".
  bool fail(const std::string& what) { return fail(what, at_ < tokens_.size() ? tokens_[at_].line : last_line_); }

  // Tokens of one line.
  bool scan(std::string_view s, int line) {
    last_line_ = line;
    bool first = true;
    std::size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      // The backslash is no name character, so a comment also begins directly behind a name,
      // without a blank.
      if (c == '\\') break;  // a comment
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
        continue;
      }
      Token t{Kind::op, "", 0.0, line, first};
      first = false;
      // A sign is never part of a number here; it becomes an operator of its own, and the parser
      // folds it into the term or the bound.
      if (std::isdigit(static_cast<unsigned char>(c)) ||
          (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
        std::size_t j = i;
        while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
        if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
          // The exponent is taken only when a digit follows it: "3e+2" is 300, but "3ex" is the
          // number 3 and the name "ex". So a variable called e5 needs a blank after its
          // coefficient, since "3e5" reads as 300000.
          std::size_t k = j + 1;
          if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
          if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
            while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
            j = k;
          }
        }
        t.kind = Kind::number;
        t.text = std::string(s.substr(i, j - i));
        if (!parse_number(t.text, t.value)) return fail("Bad number " + t.text, line);
        i = j;
      } else if (name_char(c)) {
        std::size_t j = i;
        while (j < s.size() && name_char(s[j])) ++j;
        t.kind = Kind::name;
        t.text = std::string(s.substr(i, j - i));
        i = j;
      } else if ((c == '<' || c == '>' || c == '=') && i + 1 < s.size() &&
                 (s[i + 1] == '=' || s[i + 1] == '<' || s[i + 1] == '>')) {
        const char d = s[i + 1];
        // <=, =<, >=, =>; == is taken as =.
        t.text = (c == '<' || d == '<') ? "<=" : ((c == '>' || d == '>') ? ">=" : "=");
        i += 2;
      } else {
        // The strict signs are read as their closed forms. Colons stay single tokens, so "S1::"
        // arrives as a name and two colons, which `label` and `sos` rely on.
        t.text = std::string(1, c == '<' ? '<' : c);
        if (c == '<') t.text = "<=";
        if (c == '>') t.text = ">=";
        ++i;
      }
      tokens_.push_back(std::move(t));
    }
    return true;
  }

  bool at_end() const { return at_ >= tokens_.size(); }
  const Token& peek(std::size_t ahead = 0) const {
    // Stands in for tokens past the end: an operator with empty text equals no operator asked for
    // and is neither name nor number, so lookahead needs no bounds check of its own.
    static const Token none{Kind::op, "", 0.0, 0, true};
    return at_ + ahead < tokens_.size() ? tokens_[at_ + ahead] : none;
  }
  bool is_op(const Token& t, const char* op) const { return t.kind == Kind::op && t.text == op; }

  // A section word at the current token: the section, and the tokens it
  // takes; none when the token starts no section.
  Section section_here(std::size_t& words) const {
    const Token& t = peek();
    words = 1;
    // Only the first token of a line can open a section, so a variable called "bin" is an ordinary
    // name in mid-line. At the start of a continuation line the same word is taken as the section.
    if (!t.first || t.kind != Kind::name) return Section::none;
    const std::string w = lower(t.text);
    if (w == "min" || w == "minimize" || w == "minimise" || w == "minimum") return Section::objective;
    if (w == "max" || w == "maximize" || w == "maximise" || w == "maximum") return Section::objective;
    if (w == "st" || w == "s.t." || w == "st.") return Section::constraints;
    if ((w == "subject" || w == "such") && peek(1).kind == Kind::name && peek(1).line == t.line &&
        (lower(peek(1).text) == "to" || lower(peek(1).text) == "that")) {
      words = 2;
      return Section::constraints;
    }
    if (w == "bounds" || w == "bound") return Section::bounds;
    if (w == "general" || w == "generals" || w == "gen") return Section::generals;
    if (w == "binary" || w == "binaries" || w == "bin") return Section::binaries;
    if (w == "semis" || w == "semi-continuous") return Section::semis;
    // The scanner splits names at "-", so "Semi-continuous" arrives as three tokens, and all three
    // must be skipped.
    if (w == "semi") {
      if (is_op(peek(1), "-") && peek(2).kind == Kind::name && lower(peek(2).text) == "continuous") words = 3;
      return Section::semis;
    }
    if (w == "sos") return Section::sos;
    if (w == "end") return Section::end;
    return Section::none;
  }
  // Also true at the end of the tokens, which lets loops over a section's entries stop on this one
  // test.
  bool section_next() const {
    std::size_t words;
    return at_end() || section_here(words) != Section::none;
  }

  // Finds a variable or creates it on first mention, in whichever section that is. The names,
  // `lower_`, `upper_` and `type_` must grow together, because the index returned here is used in
  // all of them.
  std::int32_t variable(const std::string& name) {
    const int k = vars_.find(name);
    if (k >= 0) return k;
    m_.names.vars.push_back(name);
    vars_.add(static_cast<int>(m_.names.vars.size()) - 1);
    lower_.push_back(0.0);
    upper_.push_back(PX_INFINITY);
    type_.push_back('C');
    return static_cast<std::int32_t>(m_.names.vars.size()) - 1;
  }

  static bool infinity_word(const Token& t) {
    if (t.kind != Kind::name) return false;
    const std::string w = lower(t.text);
    return w == "inf" || w == "infinity";
  }

  // A signed number (or infinity) at the current token.
  bool signed_number(double& v) {
    // Signs multiply, so "- -3" gives 3. The tokens read are not given back on failure; a caller
    // that only tries for a number must save `at_` and restore it.
    double sign = 1.0;
    while (is_op(peek(), "+") || is_op(peek(), "-")) {
      if (is_op(peek(), "-")) sign = -sign;
      ++at_;
    }
    if (peek().kind == Kind::number) v = sign * peek().value;
    else if (infinity_word(peek())) v = sign * PX_INFINITY;
    else return false;
    ++at_;
    return true;
  }

  // Terms up to a relation, the end of the section or (in the objective)
  // the next section; `scale` multiplies every term.
  bool expression(Row& r, bool objective) {
    bool any = false;
    while (!at_end()) {
      if (section_next() && any) break;
      const Token& t = peek();
      if (t.kind == Kind::op && (t.text == "<=" || t.text == ">=" || t.text == "=")) break;
      // Lets the objective be empty: "Minimize" directly followed by "Subject To" ends here with
      // no term, and `emit` then writes the constant 0.
      if (objective && section_next()) break;
      double sign = 1.0;
      bool signed_term = false;
      while (is_op(peek(), "+") || is_op(peek(), "-")) {
        if (is_op(peek(), "-")) sign = -sign;
        signed_term = true;
        ++at_;
      }
      // Two terms need a sign between them, so "x y" is refused. So is "2 x * y" outside brackets,
      // because the "*" follows a finished term.
      if (any && !signed_term) return fail("A term without a sign before it");
      if (is_op(peek(), "[")) {
        ++at_;
        if (!quadratic(r, sign)) return false;
      } else {
        double coef = 1.0;
        bool number = false;
        if (peek().kind == Kind::number) {
          coef = peek().value;
          number = true;
          ++at_;
        }
        // A number may be followed by a section word on the next line, as in "x + 4" and then
        // "Subject To". Without the test the 4 would become the coefficient of a variable named
        // "Subject"; with it, the 4 is a constant.
        if (peek().kind == Kind::name && !(number && peek().first && section_next()) && !infinity_word(peek())) {
          r.lin.emplace_back(variable(peek().text), sign * coef);
          ++at_;
        } else if (number) {
          r.constant += sign * coef;
        } else {
          return fail("A term expected");
        }
      }
      any = true;
    }
    return true;
  }

  // The terms of [ ... ] (the "[" read), with "/ 2" after it.
  bool quadratic(Row& r, double outer) {
    // Marks where the terms of this bracket begin, so that its divisor leaves earlier brackets of
    // the same row alone.
    const std::size_t first = r.quad.size();
    bool any = false;
    while (!is_op(peek(), "]")) {
      // Past the end `peek` never yields "]", so without this check the loop could not tell an
      // unclosed bracket from a bad term.
      if (at_end()) return fail("The quadratic part does not end");
      double sign = 1.0;
      bool signed_term = false;
      while (is_op(peek(), "+") || is_op(peek(), "-")) {
        if (is_op(peek(), "-")) sign = -sign;
        signed_term = true;
        ++at_;
      }
      if (any && !signed_term) return fail("A term without a sign before it");
      double coef = 1.0;
      if (peek().kind == Kind::number) {
        coef = peek().value;
        ++at_;
      }
      if (peek().kind != Kind::name) return fail("A variable expected");
      const std::int32_t a = variable(peek().text);
      ++at_;
      std::int32_t b = -1;
      if (is_op(peek(), "^")) {
        ++at_;
        if (peek().kind != Kind::number || peek().value != 2.0) return fail("Only squares are read after ^");
        ++at_;
        b = a;
      } else if (is_op(peek(), "*")) {
        ++at_;
        if (peek().kind != Kind::name) return fail("A variable expected after *");
        b = variable(peek().text);
        ++at_;
      } else {
        return fail("A product or a square expected");
      }
      // A square is stored as the pair (a, a). For "- [ 4 x ^ 2 ] / 2" the term enters as -4 and
      // the division below makes it -2.
      r.quad.emplace_back(a, b, outer * sign * coef);
      any = true;
    }
    ++at_;  // ]
    // The divisor is optional and may be any number but 0; without it the coefficients stand as
    // written.
    if (is_op(peek(), "/")) {
      ++at_;
      if (peek().kind != Kind::number || peek().value == 0.0) return fail("A divisor expected");
      for (std::size_t k = first; k < r.quad.size(); ++k) std::get<2>(r.quad[k]) /= peek().value;
      ++at_;
    }
    return true;
  }

  // An optional "name:" label.
  std::string label() {
    // The third test keeps the "S1::" of an unnamed set from being taken for a label "S1".
    if (peek().kind == Kind::name && is_op(peek(1), ":") && !is_op(peek(2), ":")) {
      std::string name = peek().text;
      at_ += 2;
      return name;
    }
    return "";
  }

  static char relation(const std::string& op) { return op == "<=" ? 'L' : (op == ">=" ? 'G' : 'E'); }

  bool constraint() {
    Row r;
    r.name = label();
    // number op expression op number: a ranged row.
    std::size_t save = at_;
    double left = 0.0;
    bool ranged = false;
    char left_rel = 0;
    // A leading number may also be a coefficient, as in "3 x + y <= 4". Only a following "<=" or
    // ">=" makes it the left end of a row; otherwise the position goes back and `expression` reads
    // the number again.
    if (signed_number(left) && peek().kind == Kind::op && (peek().text == "<=" || peek().text == ">=")) {
      left_rel = relation(peek().text);
      ++at_;
      ranged = true;
    } else {
      at_ = save;
    }
    if (!expression(r, false)) return false;
    if (!(peek().kind == Kind::op && (peek().text == "<=" || peek().text == ">=" || peek().text == "="))) {
      if (!ranged) return fail("A relation expected");
      // number op expression: the bound on the left alone.
      r.type = left_rel == 'L' ? 'G' : 'L';
      // With the number on the left the relation turns round: "5 >= x + y" becomes type 'L' with
      // right-hand side 5.
      r.rhs = left;
    } else {
      const char rel = relation(peek().text);
      ++at_;
      double right = 0.0;
      if (!signed_number(right)) return fail("A right-hand side expected");
      if (ranged) {
        if (rel != left_rel || rel == 'E') return fail("The two relations of a ranged row differ");
        // Both directions give the same row: "-2 <= x - y <= 8" and "8 >= x - y >= -2" each yield
        // lo = -2 and up = 8, hence type 'G', rhs -2 and range 10.
        const double lo = rel == 'L' ? left : right, up = rel == 'L' ? right : left;
        if (up < lo) return fail("A ranged row whose ends are the wrong way round");
        // Equal ends make an equation with range 0, which `build` does not count as a ranged row.
        r.type = up == lo ? 'E' : 'G';
        r.rhs = lo;
        r.range = up - lo;
      } else {
        r.type = rel;
        r.rhs = right;
      }
    }
    // Constants among the terms move to the right: "x + 4 <= 10" gets rhs 6. In a ranged row only
    // the lower end shifts, since `range` is a width: "-2 <= x + 1 <= 8" gets rhs -3 and still
    // range 10.
    r.rhs -= r.constant;
    r.constant = 0.0;
    rows_.push_back(std::move(r));
    return true;
  }

  bool bound() {
    const int line = peek().line;
    double left = 0.0;
    std::size_t save = at_;
    bool has_left = false;
    char left_rel = 0;
    if (signed_number(left) && peek().kind == Kind::op) {
      left_rel = relation(peek().text);
      ++at_;
      has_left = true;
    } else {
      at_ = save;
    }
    if (peek().kind != Kind::name) return fail("A variable expected in a bound");
    const std::int32_t j = variable(peek().text);
    ++at_;
    // Sets only the end that the relation names, so "y <= 10" keeps the lower bound from before.
    // For "3 <= x" the variable stands on the right, 'L' turns into 'G', and the lower bound
    // becomes 3.
    auto apply = [&](char rel, double v, bool var_left) {
      // var_left: the variable stands left of the relation.
      const char r = var_left ? rel : (rel == 'L' ? 'G' : (rel == 'G' ? 'L' : 'E'));
      if (r == 'L') upper_[static_cast<std::size_t>(j)] = v;
      else if (r == 'G') lower_[static_cast<std::size_t>(j)] = v;
      else lower_[static_cast<std::size_t>(j)] = upper_[static_cast<std::size_t>(j)] = v;
    };
    if (has_left) apply(left_rel, left, false);
    if (peek().kind == Kind::name && lower(peek().text) == "free" && !has_left) {
      lower_[static_cast<std::size_t>(j)] = -PX_INFINITY;
      upper_[static_cast<std::size_t>(j)] = PX_INFINITY;
      ++at_;
      return true;
    }
    // The relation must stand on the line where the bound began; after "0 <= x" the entry may also
    // end here with just its left part.
    if (peek().kind == Kind::op && peek().line == line &&
        (peek().text == "<=" || peek().text == ">=" || peek().text == "=")) {
      const char rel = relation(peek().text);
      ++at_;
      double v;
      if (!signed_number(v)) return fail("A bound expected");
      apply(rel, v, true);
    } else if (!has_left) {
      return fail("A bound expected");
    }
    return true;
  }

  // Semi-continuous variables go into a list of their own instead of `type_`, so a variable can be
  // both integer and semi-continuous. Between generals and binaries the later mention wins.
  bool names_list(char type) {
    while (!section_next()) {
      if (peek().kind != Kind::name) return fail("A variable expected");
      const std::int32_t j = variable(peek().text);
      ++at_;
      if (type == 'S') semis_.push_back(j);
      else type_[static_cast<std::size_t>(j)] = type;
    }
    return true;
  }

  bool sos() {
    while (!section_next()) {
      label();
      if (peek().kind != Kind::name || !is_op(peek(1), ":") || !is_op(peek(2), ":"))
        return fail("S1:: or S2:: expected");
      const std::string kind = lower(peek().text);
      if (kind != "s1" && kind != "s2") return fail("S1:: or S2:: expected");
      at_ += 3;
      sets_.push_back(kind == "s1" ? 1 : 2);
      // Each set records where its members begin in the common list; `build` adds the closing
      // offset. Two sets with 2 and 3 members give 0, 2, 5.
      set_start_.push_back(static_cast<std::int32_t>(set_members_.size()));
      // A member is a name, a colon and a number. The label of the next set has a name after its
      // colon and "S2::" a second colon, so either ends the loop. Members stay in the order
      // written.
      while (peek().kind == Kind::name && is_op(peek(1), ":") && peek(2).kind == Kind::number && !section_next()) {
        set_members_.push_back(variable(peek().text));
        at_ += 3;
      }
    }
    return true;
  }

  // `constraint` and `bound` read one entry per call and rely on `section` being remembered, while
  // the list sections and `sos` run up to the next section word.
  bool parse() {
    Section section = Section::none;
    while (!at_end()) {
      std::size_t words = 0;
      const Section s = section_here(words);
      if (s != Section::none) {
        // The word is copied before `at_` moves on, because it alone tells maximize from minimize.
        const std::string w = lower(peek().text);
        at_ += words;
        section = s;
        if (s == Section::objective) {
          if (objective_seen_) return fail("A second objective");
          objective_seen_ = true;
          sense_ = w.rfind("max", 0) == 0 ? PX_MAX : PX_MIN;
          objective_.name = label();
          if (!expression(objective_, true)) return false;
        }
        // Text after "End" is not parsed, though it has already passed through `scan`.
        if (s == Section::end) break;
        continue;
      }
      bool ok = true;
      switch (section) {
        case Section::constraints: ok = constraint(); break;
        case Section::bounds: ok = bound(); break;
        case Section::generals: ok = names_list('I'); break;
        case Section::binaries: ok = names_list('B'); break;
        case Section::semis: ok = names_list('S'); break;
        case Section::sos: ok = sos(); break;
        // Reached by text before the first section, and by what an objective leaves over, such as
        // the relation in "obj: x <= 3".
        default: ok = fail("Text outside a section"); break;
      }
      if (!ok) return false;
    }
    return true;
  }

  // Appends the code of a row: linear terms merged by variable, quadratic
  // terms, then the constant.
  void emit(Program& p, const Row& r, double constant, RowCode& code) {
    // The code is postfix, for a stack: 3 x + 2 y becomes 3, x, MULTIPLY, 2, y, MULTIPLY, PLUS.
    // PUSHNUM carries an index into `p.numbers`, PUSHVAR the variable's index.
    code.start = static_cast<std::int64_t>(p.code.size());
    auto number = [&](double v) {
      p.code.push_back(PX_INS_PUSHNUM);
      p.code.push_back(static_cast<std::int32_t>(p.numbers.size()));
      p.numbers.push_back(v);
    };
    std::vector<std::pair<std::int32_t, double>> lin = r.lin;
    // Sorting brings repeated variables side by side for the merging loop: "x + y + 2 x" gives 3 x
    // + y. A sum of exactly 0, as from "x - x", writes no code.
    std::stable_sort(lin.begin(), lin.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    bool first = true;
    // Called after each term; the first one has nothing below it on the stack to be added to.
    auto plus = [&] {
      if (!first) p.code.push_back(PX_INS_PLUS);
      first = false;
    };
    for (std::size_t k = 0; k < lin.size();) {
      double c = 0.0;
      const std::int32_t j = lin[k].first;
      for (; k < lin.size() && lin[k].first == j; ++k) c += lin[k].second;
      if (c == 0.0) continue;
      number(c);
      p.code.insert(p.code.end(), {PX_INS_PUSHVAR, j, PX_INS_MULTIPLY});
      plus();
    }
    for (const auto& [a, b, c] : r.quad) {
      if (c == 0.0) continue;
      number(c);
      p.code.insert(p.code.end(), {PX_INS_PUSHVAR, a, PX_INS_PUSHVAR, b, PX_INS_MULTIPLY, PX_INS_MULTIPLY});
      plus();
    }
    // A row without any written term still pushes its constant, even 0, since its code must leave
    // one value.
    if (first || constant != 0.0) {
      number(constant);
      plus();
    }
    code.length = static_cast<std::int32_t>(static_cast<std::int64_t>(p.code.size()) - code.start);
  }

  int build() {
    Program& p = m_.program;
    p.n_vars = static_cast<std::int32_t>(m_.names.vars.size());
    p.lower.assign(lower_.begin(), lower_.end());
    p.upper.assign(upper_.begin(), upper_.end());
    p.var_type.assign(type_.begin(), type_.end());
    // Binaries are narrowed to [0, 1] only after the whole file is parsed, so it does not matter
    // whether Bounds or Binaries comes first.
    for (std::size_t j = 0; j < type_.size(); ++j)
      if (type_[j] == 'B') {
        p.lower[j] = std::max(p.lower[j], 0.0);
        p.upper[j] = std::min(p.upper[j], 1.0);
      }
    // There is one objective even when the file has none: `objective_` is then empty and gives the
    // constant 0, to be minimized.
    p.objectives.resize(1);
    p.obj_sense.push_back(sense_);
    emit(p, objective_, objective_.constant, p.objectives[0]);
    m_.names.obj_name = objective_.name;
    bool ranged = false;
    for (const Row& r : rows_) {
      p.rows.emplace_back();
      // The right-hand side is folded into the code as a constant: "x + y <= 4" is written as x +
      // y - 4 with type 'L'. The test for 0 avoids a negative zero.
      emit(p, r, r.rhs == 0.0 ? 0.0 : -r.rhs, p.rows.back());
      p.row_type.push_back(r.type);
      p.row_range.push_back(r.range);
      p.row_property.push_back(0);
      m_.names.rows.push_back(r.name);
      ranged = ranged || r.range != 0.0;
    }
    // `row_range` is either empty or has one entry for each row.
    if (!ranged) p.row_range.clear();
    std::int32_t row = -1;
    // Runs once all rows are written, as it works on the finished program.
    if (int rc = analyse_program(p, context_of(p), m_.analysis, &row); rc != 0) {
      text_ = "    The row " + std::to_string(row) + " does not evaluate";
      return rc;
    }
    // Semi-continuous variables: 0, or within their bounds.
    SideData& d = m_.side;
    for (std::int32_t j : semis_) {
      d.semicont_var.push_back(j);
      // The bounds are recorded before the lower one is pulled down to admit 0: with bounds [2,
      // 10] the side data keeps 2 and 10 and the program gets [0, 10]. A negative lower bound
      // stays as it is.
      d.semicont_lower.push_back(p.lower[static_cast<std::size_t>(j)]);
      d.semicont_upper.push_back(p.upper[static_cast<std::size_t>(j)]);
      p.lower[static_cast<std::size_t>(j)] = std::min(p.lower[static_cast<std::size_t>(j)], 0.0);
    }
    if (!sets_.empty()) {
      // The closing offset, so that set k runs from entry k up to entry k + 1.
      set_start_.push_back(static_cast<std::int32_t>(set_members_.size()));
      d.set_type = sets_;
      d.set_card.assign(sets_.size(), 0);
      d.set_start = set_start_;
      d.set_members = set_members_;
    }
    m_.loaded = true;
    return PXERR_NO_ERROR;
  }

  Model& m_;
  NameIndex vars_;
  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  int last_line_ = 0;
  int line_ = 0;
  std::string text_;
  bool objective_seen_ = false;
  int sense_ = PX_MIN;
  Row objective_;
  std::vector<Row> rows_;
  // Indexed by variable, in step with the names in the model.
  std::vector<double> lower_, upper_;
  std::vector<char> type_;
  std::vector<std::int32_t> semis_, sets_, set_start_, set_members_;
};

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXreadLPFile(pxModel handle, const char* file) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (file == nullptr) return PXERR_INVALID_NULL;
  // The handle and the file name are checked first, so a bad argument leaves the model untouched.
  // From here on the old contents are gone, even if the file does not open.
  reset_model_data(*m);
  m->file_error_line = 0;
  m->file_error_text.clear();
  LineSource in;
  if (int rc = in.open(file); rc != 0) {
    m->file_error_text = in.error_text();
    return rc;
  }
  LpReader reader(*m);
  const int rc = reader.read(in);
  if (rc != 0) {
    // Drops the names and code that the failed read has already stored; the complaint is copied
    // from the reader afterwards.
    reset_model_data(*m);
    m->file_error_line = reader.line();
    m->file_error_text = reader.text();
  }
  return rc;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXreadLPFile(pxModel handle, const char* file) {
  // The `api::` is needed: the plain name would mean this exported function and call it again
  // without end.
  return guarded([&] { return api::PXreadLPFile(handle, file); });
}
