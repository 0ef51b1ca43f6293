// Test problems written as text, turned into the library's instruction code
// (so that the library is tested through PXloadNLPCode, and the same text
// can later be written as a model). One statement a line; "#" starts a
// comment:
//
//   VAR name [lower upper [start]]   a continuous variable (bounds: numbers,
//                                    -inf, inf; default 0 inf)
//   INT name [lower upper [start]]   an integer variable
//   BIN name [start]                 a binary variable
//   MIN = expression                 the objective (or MAX = ...)
//   ROW expression >= expression     a row (also <= and =)
//   POSD n a11 a21 a22 a31 ...       a positive-semidefinite n x n matrix of
//                                    variables, its lower triangle row by row
//
// Expressions: numbers, variables, + - * / ^, unary minus, parentheses and
// functions by the instruction's name, case ignored (exp(x), ln(x),
// max(a, b, c), user(a, b), ...).
#pragma once

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "library_fixture.h"

namespace pxtest {

// Index j means the same variable in names, in start and in the model's lower, upper and var_type
// arrays, because parse_problem() appends to all of them together. start has a value for each
// variable even when the text gives none; has_start tells load() whether to hand them on.
struct ProblemText {
  CodeModel model;
  std::vector<std::string> names;
  std::vector<double> start;
  bool has_start = false;
  bool has_objective = false;

  // Linear and case sensitive; the first match wins if a name was declared twice. The expression
  // parser and the POSD statement test for the -1 of an unknown name.
  int var(const std::string& name) const {
    for (std::size_t j = 0; j < names.size(); ++j)
      if (names[j] == name) return static_cast<int>(j);
    return -1;
  }

  // Returns the library's own result code unchanged. One given start is enough for the whole start
  // array to be passed, so the other variables then go along with their default values.
  int load(pxModel m) const {
    const int n_objs = has_objective ? 1 : 0;
    return PXloadNLPCode(m, static_cast<int>(model.row_type.size()), n_objs, model.n_vars,
                         static_cast<int>(model.b.numbers.size()), &model.sense, model.b.numbers.data(),
                         model.b.code.data(), model.row_start.data(), static_cast<int>(model.b.code.size()), nullptr,
                         model.row_length.data(), has_start ? start.data() : nullptr, &model.obj_start, &model.obj_length,
                         model.row_type.data(), model.var_type.data(), model.lower.data(), model.upper.data());
  }
};

namespace detail {

// Recursive descent that writes postfix code while it reads, with no tree in between: 2 - 3 * x
// becomes push 2, push 3, push x, MULTIPLY, MINUS. sum(), product(), unary(), power() and atom()
// each leave exactly one value on the stack, which is what lets them nest. p_ and b_ are
// references and must outlive the parser.
class ExprParser {
 public:
  ExprParser(const std::string& text, const ProblemText& p, CodeBuilder& b) : s_(text), p_(p), b_(b) {}
  void parse() {
    sum();
    skip();
    // sum() stops at the first character it cannot use, so leftover text is an error: for "x y" it
    // returns after x and "y" is reported.
    if (at_ < s_.size()) fail("unexpected '" + s_.substr(at_) + "'");
  }

 private:
  // Throws, so it does not return; atom() relies on that when it uses info and j right after
  // checking them.
  void fail(const std::string& what) const { throw std::runtime_error(what + " in: " + s_); }
  void skip() {
    while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
  }
  bool eat(char c) {
    skip();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void sum() {
    product();
    for (;;) {
      if (eat('+')) {
        product();
        b_.op(PX_INS_PLUS);
      } else if (eat('-')) {
        product();
        b_.op(PX_INS_MINUS);
      } else return;
    }
  }
  void product() {
    unary();
    for (;;) {
      if (eat('*')) {
        unary();
        b_.op(PX_INS_MULTIPLY);
      } else if (eat('/')) {
        unary();
        b_.op(PX_INS_DIVIDE);
      } else return;
    }
  }
  // The minus binds looser than ^, since its operand goes on to power(): -x^2 gives x, 2, POWER,
  // NEGATE, which is -(x^2).
  void unary() {
    if (eat('-')) {
      unary();
      b_.op(PX_INS_NEGATE);
      return;
    }
    power();
  }
  void power() {
    atom();
    if (eat('^')) {
      // Starting again at unary() also admits a signed exponent such as 2^-3; x^y^z emits x, y, z,
      // POWER, POWER.
      unary();  // right associative
      b_.op(PX_INS_POWER);
    }
  }
  void atom() {
    skip();
    if (eat('(')) {
      sum();
      if (!eat(')')) fail("missing )");
      return;
    }
    // A leading sign does not get here, because unary() has taken it. stod reads an exponent too,
    // so 2.5e3 is one number, and used says how far to move on.
    if (at_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[at_])) || s_[at_] == '.')) {
      std::size_t used = 0;
      const double v = std::stod(s_.substr(at_), &used);
      at_ += used;
      b_.num(v);
      return;
    }
    std::string word;
    while (at_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[at_])) || s_[at_] == '_')) word += s_[at_++];
    if (word.empty()) fail("expected a term");
    // A word followed by a parenthesis is taken as a function even if a variable has the same
    // name.
    if (eat('(')) {
      std::string upper = word;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const pelka::InstructionInfo* info = nullptr;
      for (const pelka::InstructionInfo& i : pelka::INSTRUCTIONS)
        if (upper == i.name && i.code != PX_INS_USER_MARKER) {
          info = &i;
          break;
        }
      if (info == nullptr) fail("unknown function " + word);
      int n = 0;
      if (!eat(')')) {
        do {
          sum();
          ++n;
        } while (eat(','));
        if (!eat(')')) fail("missing ) after arguments of " + word);
      }
      // -1 marks an instruction that takes a free number of arguments and needs the count with it:
      // max(a, b, c) gives a, b, c and then MAX with 3.
      if (info->stack_args == -1) b_.op(info->code, n);
      else if (info->stack_args != n) fail("wrong argument count for " + word);
      else b_.op(info->code);
      return;
    }
    const int j = p_.var(word);
    if (j < 0) fail("unknown variable " + word);
    b_.var(j);
  }

  std::string s_;
  std::size_t at_ = 0;
  const ProblemText& p_;
  CodeBuilder& b_;
};

// The library's infinity is 1e30, not the floating-point one. Other words must begin with a
// number, or stod throws.
inline double bound_value(const std::string& w) {
  if (w == "inf" || w == "+inf") return 1e30;
  if (w == "-inf") return -1e30;
  return std::stod(w);
}

}  // namespace detail

inline ProblemText parse_problem(std::istream& in) {
  ProblemText p;
  CodeModel& m = p.model;
  std::string line;
  auto declare = [&](const std::string& name, char type, double lo, double up, double start, bool started) {
    p.names.push_back(name);
    m.lower.push_back(lo);
    m.upper.push_back(up);
    m.var_type.push_back(type);
    p.start.push_back(start);
    p.has_start = p.has_start || started;
    m.n_vars = static_cast<int>(p.names.size());
  };
  while (std::getline(in, line)) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    if (key == "VAR" || key == "INT") {
      std::string name, lo = "0", up = "inf", st;
      words >> name;
      // When the words run out, lo and up keep their defaults and the stream stays failed, so the
      // read of the start below fails as well: "VAR x" gives 0 to inf without a start.
      words >> lo >> up;
      const bool started = static_cast<bool>(words >> st);
      const double l = detail::bound_value(lo), u = detail::bound_value(up);
      // A missing start becomes the point of the bounds nearest to 0, for example 2 for bounds 2
      // and 5.
      declare(name, key == "VAR" ? 'C' : 'I', l, u, started ? std::stod(st) : std::clamp(0.0, l, u), started);
    } else if (key == "BIN") {
      std::string name, st;
      words >> name;
      const bool started = static_cast<bool>(words >> st);
      declare(name, 'B', 0, 1, started ? std::stod(st) : 0.0, started);
    } else if (key == "MIN" || key == "MAX") {
      std::string rest;
      std::getline(words, rest);
      const auto eq = rest.find('=');
      if (eq == std::string::npos) throw std::runtime_error("objective without =: " + line);
      m.objective(key == "MIN" ? PX_MIN : PX_MAX,
                  [&](CodeBuilder& b) { detail::ExprParser(rest.substr(eq + 1), p, b).parse(); });
      p.has_objective = true;
    } else if (key == "ROW") {
      std::string rest;
      std::getline(words, rest);
      std::size_t at = std::string::npos;
      char type = 0;
      std::size_t width = 2;
      // The two-character relations are looked for first, because a search for = would also hit
      // inside >= and <=.
      if ((at = rest.find(">=")) != std::string::npos) type = 'G';
      else if ((at = rest.find("<=")) != std::string::npos) type = 'L';
      else if ((at = rest.find('=')) != std::string::npos) {
        type = 'E';
        width = 1;
      } else throw std::runtime_error("row without a relation: " + line);
      const std::string lhs = rest.substr(0, at), rhs = rest.substr(at + width);
      // A row is stored as left side minus right side and compared with zero: x + y >= 2 emits x,
      // y, PLUS, 2, MINUS with type G.
      m.row(type, [&](CodeBuilder& b) {
        detail::ExprParser(lhs, p, b).parse();
        detail::ExprParser(rhs, p, b).parse();
        b.op(PX_INS_MINUS);
      });
    } else if (key == "POSD") {
      int n = 0;
      words >> n;
      // Holds variable, row and column of each element, counted from 0: for n = 2 and the names a
      // b c these are (a,0,0), (b,1,0), (c,1,1). The names are checked before m.row() is called,
      // so a bad one throws before code for the row is written.
      std::vector<int> triples;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
          std::string name;
          if (!(words >> name) || p.var(name) < 0) throw std::runtime_error("bad POSD element: " + line);
          triples.insert(triples.end(), {p.var(name), i, j});
        }
      m.row('G', [&](CodeBuilder& b) {
        b.code.push_back(PX_INS_EP_POSD);
        b.code.push_back(n);
        b.code.push_back(static_cast<int>(triples.size() / 3));
        b.code.insert(b.code.end(), triples.begin(), triples.end());
      });
    } else {
      throw std::runtime_error("unknown statement: " + line);
    }
  }
  // Agrees with load(), which then announces zero objectives.
  if (!p.has_objective) m.obj_start = m.obj_length = 0;
  return p;
}

inline ProblemText parse_problem_file(const std::string& path) {
  std::ifstream in(path);
  // Without this check an unopened stream would just yield no lines, and the result would be an
  // empty problem instead of an error.
  if (!in) throw std::runtime_error("cannot open " + path);
  return parse_problem(in);
}

inline ProblemText parse_problem_text(const std::string& text) {
  std::istringstream in(text);
  return parse_problem(in);
}

}  // namespace pxtest
