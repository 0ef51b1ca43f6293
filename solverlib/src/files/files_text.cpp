// The library's own text format: the plain row syntax (an objective, named
// rows of linear terms with a relation and a constant, END, then the
// variable declarations). A row that is not linear is written in infix
// form after its name, for a reader to see.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/lp_form.h"
#include "files/model_file.h"
#include "store/guard.h"
#include "store/names.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

// The names of the text: the plain syntax knows upper-case letters,
// digits and "_", a name does not start with a digit nor with a keyword
// that its reader tries before a name (END, ST, MAX, MIN, TITLE), and rows
// and variables share one set of names. A name is made so (blanks
// dropped, other characters "_", a "_" in front where needed) and, where
// two would meet, numbered apart; generated names (C1, R1) never take a
// name of the model.
class PlainNames {
 public:
  explicit PlainNames(const Model& m) {
    const std::size_t n_vars = static_cast<std::size_t>(m.program.n_vars);
    const std::size_t n_rows = m.program.rows.size();
    vars_.resize(n_vars);
    rows_.resize(n_rows);
    ranged_.resize(n_rows);
    auto own = [](const std::vector<std::string>& v, std::size_t k) {
      return k < v.size() ? legal(v[k]) : std::string();
    };
    // The model's names first, so that generated ones give way to them.
    for (std::size_t j = 0; j < n_vars; ++j)
      if (const std::string n = own(m.names.vars, j); !n.empty()) vars_[j] = unique(n);
    for (std::size_t i = 0; i < n_rows; ++i)
      if (const std::string n = own(m.names.rows, i); !n.empty()) rows_[i] = unique(n);
    for (std::size_t j = 0; j < n_vars; ++j)
      if (vars_[j].empty()) vars_[j] = unique("C" + std::to_string(j + 1));
    for (std::size_t i = 0; i < n_rows; ++i) {
      if (rows_[i].empty()) rows_[i] = unique("R" + std::to_string(i + 1));
      if (!m.program.row_range.empty() && m.program.row_range[i] != 0.0) ranged_[i] = unique(rows_[i] + "_R");
    }
    constant_ = unique("OBJECTIVE_CONSTANT");
  }
  const std::string& var(std::int32_t j) const { return vars_[static_cast<std::size_t>(j)]; }
  const std::string& row(std::size_t i) const { return rows_[i]; }
  const std::string& ranged(std::size_t i) const { return ranged_[i]; }
  const std::string& constant() const { return constant_; }

 private:
  static std::string legal(const std::string& s) {
    std::string out;
    for (char c : s) {
      const auto u = static_cast<unsigned char>(c);
      if (u == ' ' || u == '\t') continue;
      out += std::isalnum(u) && u < 0x80 ? static_cast<char>(std::toupper(u)) : '_';
    }
    if (out.empty()) return out;
    static const char* const KEYWORDS[] = {"END", "ST", "MAX", "MIN", "TITLE"};
    bool keyword = std::isdigit(static_cast<unsigned char>(out[0])) != 0;
    for (const char* k : KEYWORDS) keyword = keyword || out.rfind(k, 0) == 0;
    if (keyword) out = "_" + out;
    return out.substr(0, 60);
  }
  std::string unique(const std::string& base) {
    std::string name = base;
    for (int k = 2; !taken_.insert(name).second; ++k) name = base + "_" + std::to_string(k);
    return name;
  }
  std::unordered_set<std::string> taken_;
  std::vector<std::string> vars_, rows_, ranged_;
  std::string constant_;
};

// A number as the plain row syntax reads it: 15 significant digits, no
// exponent part, and a point whatever the C locale.
std::string number(double v) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  if (std::find(buf, r.ptr, 'e') == r.ptr) return std::string(buf, r.ptr);
  const int digits = std::max(0, 14 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
  r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
  std::string text(buf, r.ptr);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// The infix text of a row's code, operators in parentheses.
class Infix {
 public:
  Infix(const PlainNames& names) : names_(names) {}
  int depth() const { return static_cast<int>(stack_.size()); }
  int number(double v) { return push(pelka::number(v)); }
  int variable(std::int32_t j) { return push(names_.var(j)); }
  int random(double v) { return number(v); }
  int semidefinite(const std::int32_t*, std::int64_t) { return push("@POSD( ...)"); }
  int apply(int op, int n) {
    static const struct {
      int code;
      const char* text;
    } OPERATORS[] = {{PX_INS_PLUS, " + "},        {PX_INS_MINUS, " - "},     {PX_INS_MULTIPLY, " * "},
                     {PX_INS_DIVIDE, " / "},      {PX_INS_POWER, " ^ "},     {PX_INS_EQUAL, " #EQ# "},
                     {PX_INS_NOTEQUAL, " #NE# "}, {PX_INS_LTOREQ, " #LE# "}, {PX_INS_GTOREQ, " #GE# "},
                     {PX_INS_LTHAN, " #LT# "},    {PX_INS_GTHAN, " #GT# "},  {PX_INS_AND, " #AND# "},
                     {PX_INS_OR, " #OR# "}};
    std::vector<std::string> args(stack_.end() - n, stack_.end());
    stack_.resize(stack_.size() - static_cast<std::size_t>(n));
    for (const auto& o : OPERATORS)
      if (o.code == op) return push("(" + args[0] + o.text + args[1] + ")");
    if (op == PX_INS_NEGATE) return push("(-" + args[0] + ")");
    std::string text = std::string("@") + instruction_info(op)->name + "(";
    for (std::size_t k = 0; k < args.size(); ++k) text += (k ? ", " : " ") + args[k];
    return push(text + ")");
  }
  std::string text() const { return stack_.empty() ? "0" : stack_.back(); }

 private:
  int push(std::string s) {
    stack_.push_back(std::move(s));
    return 0;
  }
  const PlainNames& names_;
  std::vector<std::string> stack_;
};

class TextWriter {
 public:
  TextWriter(std::FILE* out, const Model& m) : out_(out), m_(m), names_(m) {}

  void write() {
    const Program& p = m_.program;
    const Analysis& a = m_.analysis;
    if (!m_.names.title.empty()) std::fprintf(out_, "TITLE %s\n", m_.names.title.c_str());
    if (!a.obj.empty()) {
      std::fprintf(out_, "%s ", p.obj_sense[0] == PX_MAX ? "MAX" : "MIN");
      body(p.objectives[0], a.obj[0]);
      // The syntax has no constant term: the objective's constant is the
      // coefficient of a variable fixed at 1.
      const double constant = a.obj[0].constant;
      if (a.obj[0].kind == RowKind::linear && constant != 0.0) {
        std::fprintf(out_, " %s %s %s", constant < 0 ? "-" : "+", number(std::fabs(constant)).c_str(),
                     names_.constant().c_str());
        constant_used_ = true;
      }
      std::fprintf(out_, "\n");
    }
    std::fprintf(out_, "ST\n");
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
      if (p.row_type[i] == 'N') continue;
      const std::string& name = names_.row(i);
      const char* rel = p.row_type[i] == 'G' ? ">=" : (p.row_type[i] == 'L' ? "<=" : "=");
      const RowForm& f = a.con[i];
      const double range = p.row_range.empty() ? 0.0 : p.row_range[i];
      if (range == 0.0 || f.kind != RowKind::linear) {
        row(name, p.rows[i], f, rel, f.kind == RowKind::linear ? row_rhs(f) : 0.0);
        continue;
      }
      // A ranged row becomes its two sides.
      double lo, up;
      row_bounds(p.row_type[i], f.constant, range, lo, up);
      row(name, p.rows[i], f, ">=", lo);
      row(names_.ranged(i), p.rows[i], f, "<=", up);
    }
    std::fprintf(out_, "END\n");
    for (std::int32_t j = 0; j < p.n_vars; ++j) declarations(j);
    if (constant_used_)
      std::fprintf(out_, "SLB %s 1\nSUB %s 1\n", names_.constant().c_str(), names_.constant().c_str());
  }

 private:
  void row(const std::string& name, const RowCode& code, const RowForm& f, const char* rel, double rhs) {
    std::fprintf(out_, "%s) ", name.c_str());
    body(code, f);
    std::fprintf(out_, " %s %s\n", rel, number(rhs).c_str());
  }

  // The linear terms of a row, or the infix form of one that is not linear.
  void body(const RowCode& code, const RowForm& f) {
    if (f.kind != RowKind::linear) {
      Infix infix(names_);
      walk_row(context_of(m_.program), m_.program.code.data() + code.start, code.length, infix);
      std::fprintf(out_, "%s", infix.text().c_str());
      return;
    }
    const Analysis& a = m_.analysis;
    if (f.lin.count == 0) {
      std::fprintf(out_, "0 %s", m_.program.n_vars > 0 ? names_.var(0).c_str() : names_.constant().c_str());
      return;
    }
    for (std::int64_t k = 0; k < f.lin.count; ++k) {
      const LinearTerm& t = a.lin[f.lin.begin + k];
      const double c = std::fabs(t.coef);
      std::fprintf(out_, "%s%s%s", k == 0 ? (t.coef < 0 ? "- " : "") : (t.coef < 0 ? " - " : " + "),
                   c == 1.0 ? "" : (number(c) + " ").c_str(), names_.var(t.var).c_str());
    }
  }

  void declarations(std::int32_t j) {
    const Program& p = m_.program;
    const auto k = static_cast<std::size_t>(j);
    const std::string& name = names_.var(j);
    const double lo = p.lower[k], up = p.upper[k];
    if (p.var_type[k] == 'B') std::fprintf(out_, "INT %s\n", name.c_str());
    if (p.var_type[k] == 'I') std::fprintf(out_, "GIN %s\n", name.c_str());
    if (p.var_type[k] == 'B' && lo == 0.0 && up == 1.0) return;
    if (lo <= -PX_INFINITY) std::fprintf(out_, "FREE %s\n", name.c_str());
    else if (lo != 0.0) std::fprintf(out_, "SLB %s %s\n", name.c_str(), number(lo).c_str());
    if (up < PX_INFINITY) std::fprintf(out_, "SUB %s %s\n", name.c_str(), number(up).c_str());
  }

  std::FILE* out_;
  const Model& m_;
  PlainNames names_;
  bool constant_used_ = false;
};

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXwritePELKAFile(pxModel handle, const char* file) {
  return write_model_file(handle, file, [](std::FILE* out, const Model& m) { TextWriter(out, m).write(); });
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXwritePELKAFile(pxModel handle, const char* file) {
  return guarded([&] { return api::PXwritePELKAFile(handle, file); });
}
