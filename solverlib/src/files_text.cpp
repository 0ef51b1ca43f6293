// The library's own text format: the plain row syntax (an objective, named
// rows of linear terms with a relation and a constant, END, then the
// variable declarations). A row that is not linear is written in infix
// form after its name, for a reader to see.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis.h"
#include "guard.h"
#include "lp_form.h"
#include "model_file.h"
#include "names.h"
#include "store.h"

using namespace pelka;

namespace pelka {
namespace {

// A name of the plain syntax: letters, digits and "_", not starting with
// a digit.
std::string plain_name(const std::string& s) {
  std::string out;
  for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
  if (out.empty() || std::isdigit(static_cast<unsigned char>(out[0]))) out = "_" + out;
  return out;
}

// A number as the plain row syntax reads it: 15 significant digits and no
// exponent part.
std::string number(double v) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  if (std::strchr(buf, 'e') == nullptr) return buf;
  const int digits = std::max(0, 14 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  std::string text = buf;
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// The infix text of a row's code, operators in parentheses.
class Infix {
 public:
  Infix(const Model& m) : m_(m) {}
  int depth() const { return static_cast<int>(stack_.size()); }
  int number(double v) { return push(pelka::number(v)); }
  int variable(std::int32_t j) { return push(plain_name(var_name(m_, j))); }
  int random(double v) { return number(v); }
  int semidefinite(const std::int32_t*, std::int64_t) { return push("@POSD( ...)"); }
  int apply(int op, int n) {
    static const struct { int code; const char* text; } OPERATORS[] = {
        {PX_INS_PLUS, " + "},    {PX_INS_MINUS, " - "},    {PX_INS_MULTIPLY, " * "},
        {PX_INS_DIVIDE, " / "},  {PX_INS_POWER, " ^ "},    {PX_INS_EQUAL, " #EQ# "},
        {PX_INS_NOTEQUAL, " #NE# "}, {PX_INS_LTOREQ, " #LE# "}, {PX_INS_GTOREQ, " #GE# "},
        {PX_INS_LTHAN, " #LT# "}, {PX_INS_GTHAN, " #GT# "}, {PX_INS_AND, " #AND# "},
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
  const Model& m_;
  std::vector<std::string> stack_;
};

class TextWriter {
 public:
  TextWriter(std::FILE* out, const Model& m) : out_(out), m_(m) {}

  void write() {
    const Program& p = m_.program;
    const Analysis& a = m_.analysis;
    if (!m_.names.title.empty()) std::fprintf(out_, "TITLE %s\n", m_.names.title.c_str());
    if (!a.obj.empty()) {
      std::fprintf(out_, "%s ", p.obj_sense[0] == PX_MAX ? "MAX" : "MIN");
      body(p.objectives[0], a.obj[0]);
      std::fprintf(out_, "\n");
    }
    std::fprintf(out_, "ST\n");
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
      if (p.row_type[i] == 'N') continue;
      const std::string name = plain_name(row_name(m_, static_cast<std::int32_t>(i)));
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
      row(name + "_R", p.rows[i], f, "<=", up);
    }
    std::fprintf(out_, "END\n");
    for (std::int32_t j = 0; j < p.n_vars; ++j) declarations(j);
  }

 private:
  void row(const std::string& name, const RowCode& code, const RowForm& f, const char* rel,
           double rhs) {
    std::fprintf(out_, "%s) ", name.c_str());
    body(code, f);
    std::fprintf(out_, " %s %s\n", rel, number(rhs).c_str());
  }

  // The linear terms of a row, or the infix form of one that is not linear.
  void body(const RowCode& code, const RowForm& f) {
    if (f.kind != RowKind::linear) {
      Infix infix(m_);
      walk_row(context_of(m_.program), m_.program.code.data() + code.start, code.length, infix);
      std::fprintf(out_, "%s", infix.text().c_str());
      return;
    }
    const Analysis& a = m_.analysis;
    if (f.lin.count == 0) {
      std::fprintf(out_, "0 %s", plain_name(var_name(m_, 0)).c_str());
      return;
    }
    for (std::int64_t k = 0; k < f.lin.count; ++k) {
      const LinearTerm& t = a.lin[f.lin.begin + k];
      const double c = std::fabs(t.coef);
      std::fprintf(out_, "%s%s%s", k == 0 ? (t.coef < 0 ? "- " : "") : (t.coef < 0 ? " - " : " + "),
                   c == 1.0 ? "" : (number(c) + " ").c_str(), plain_name(var_name(m_, t.var)).c_str());
    }
  }

  void declarations(std::int32_t j) {
    const Program& p = m_.program;
    const auto k = static_cast<std::size_t>(j);
    const std::string name = plain_name(var_name(m_, j));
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
