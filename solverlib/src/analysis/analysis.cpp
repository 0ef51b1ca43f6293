// Recognition of linear, quadratic and nonlinear rows in instruction code.
//
// The full recognizer runs the row's program once on symbolic values: a
// constant, a linear form, a quadratic form, or a value with a nonlinear
// part (a linear part plus the set of variables that occur nonlinearly).
// Terms live in arenas that only grow while a row is recognised; in the
// usual postfix order the two operands of an addition lie side by side
// there, so sums join in place.
//
// The linear scanner does the same for constants and linear forms only, on
// a fixed stack, with the terms written straight into the caller's buffer:
// they stay in code order, the operands of every operation are the last
// spans written, and a form multiplied by zero is cut off the end. It
// computes every value as the full recognizer does, so both give the same
// form bit for bit; whatever it does not know it leaves to the full
// recognizer.
#include "analysis/analysis.h"

#include <omp.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <new>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif

namespace pelka {
namespace {

constexpr int CONST = 0, LINEAR = 1, QUADRATIC = 2, NONLINEAR = 3;
constexpr std::int64_t MAX_PRODUCT_TERMS = 1000000;  // larger products count as nonlinear

template <class V>
Span merge_spans(std::vector<V>& arena, Span a, Span b) {
  if (b.count == 0) return a;
  if (a.count == 0) return b;
  if (a.begin + a.count == b.begin) return {a.begin, a.count + b.count};
  const std::int64_t begin = static_cast<std::int64_t>(arena.size());
  arena.reserve(arena.size() + static_cast<std::size_t>(a.count + b.count));
  for (std::int64_t i = 0; i < a.count; ++i) arena.push_back(arena[static_cast<std::size_t>(a.begin + i)]);
  for (std::int64_t i = 0; i < b.count; ++i) arena.push_back(arena[static_cast<std::size_t>(b.begin + i)]);
  return {begin, a.count + b.count};
}

bool by_var(const LinearTerm& a, const LinearTerm& b) { return a.var < b.var; }

}  // namespace

std::int64_t linear_bound(const std::int32_t* code, std::int64_t length) {
  std::int64_t n = 0;
#pragma omp simd reduction(+ : n)
  for (std::int64_t i = 0; i < length; ++i) n += code[i] == PX_INS_PUSHVAR ? 1 : 0;
  // A PUSHVAR takes two words: operands equal to its code count no more.
  return std::min(n, length / 2);
}

std::int64_t normal_linear(LinearTerm* lin, std::int64_t n) {
  // Sorted already (the usual case): only zeros go. The join below adds
  // each coefficient to 0.0, which leaves every value but -0.0 as it is.
  // (Terms are read and written field by field: a whole packed term read
  // right after its fields were written would wait for the stores.)
  bool sorted = true, zeros = false;
  for (std::int64_t i = 0; i < n; ++i) {
    sorted = sorted && (i == 0 || lin[i - 1].var < lin[i].var);
    zeros = zeros || lin[i].coef == 0.0;
  }
  if (sorted && !zeros) return n;
  std::int64_t kept = 0;
  if (sorted) {
    for (std::int64_t i = 0; i < n; ++i)
      if (lin[i].coef != 0.0) {
        lin[kept].var = lin[i].var;
        lin[kept++].coef = lin[i].coef;
      }
    return kept;
  }
  constexpr std::int64_t FEW = 16;
  if (n > FEW) {
    std::sort(lin, lin + n, by_var);
    for (std::int64_t i = 0; i < n;) {
      const std::int32_t v = lin[i].var;
      double c = 0.0;
      for (; i < n && lin[i].var == v; ++i) c += lin[i].coef;
      if (c != 0.0) {
        lin[kept].var = v;
        lin[kept++].coef = c;
      }
    }
    return kept;
  }
  // What std::sort does with so few: a stable insertion sort.
  std::int32_t var[FEW];
  double coef[FEW];
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int32_t v = lin[i].var;
    const double c = lin[i].coef;
    std::int64_t j = i;
    for (; j > 0 && v < var[j - 1]; --j) {
      var[j] = var[j - 1];
      coef[j] = coef[j - 1];
    }
    var[j] = v;
    coef[j] = c;
  }
  for (std::int64_t i = 0; i < n;) {
    const std::int32_t v = var[i];
    double c = 0.0;
    for (; i < n && var[i] == v; ++i) c += coef[i];
    if (c != 0.0) {
      lin[kept].var = v;
      lin[kept++].coef = c;
    }
  }
  return kept;
}

// ---------------------------------------------------------------- full recognizer

Span Recognizer::merge_lin(Span a, Span b) { return merge_spans(lin_, a, b); }
Span Recognizer::merge_quad(Span a, Span b) { return merge_spans(quad_, a, b); }
Span Recognizer::merge_nl(Span a, Span b) { return merge_spans(nl_, a, b); }

void Recognizer::scale(Sym& v, double s) {
  v.c *= s;
  for (std::int64_t i = 0; i < v.lin.count; ++i) lin_[static_cast<std::size_t>(v.lin.begin + i)].coef *= s;
  for (std::int64_t i = 0; i < v.quad.count; ++i) quad_[static_cast<std::size_t>(v.quad.begin + i)].coef *= s;
}

void Recognizer::absorb(Sym& v) {
  const auto first = static_cast<std::int64_t>(nl_.size());
  for (std::int64_t i = 0; i < v.lin.count; ++i) nl_.push_back(lin_[static_cast<std::size_t>(v.lin.begin + i)].var);
  for (std::int64_t i = 0; i < v.quad.count; ++i) {
    nl_.push_back(quad_[static_cast<std::size_t>(v.quad.begin + i)].var1);
    nl_.push_back(quad_[static_cast<std::size_t>(v.quad.begin + i)].var2);
  }
  v.nl = merge_nl(v.nl, {first, static_cast<std::int64_t>(nl_.size()) - first});
  v.lin = {};
  v.quad = {};
  v.c = 0.0;
  v.kind = NONLINEAR;
}

Recognizer::Sym Recognizer::add(Sym a, Sym b) {
  Sym r;
  r.kind = std::max(a.kind, b.kind);
  r.c = a.c + b.c;
  r.lin = merge_lin(a.lin, b.lin);
  r.quad = merge_quad(a.quad, b.quad);
  r.nl = merge_nl(a.nl, b.nl);
  if (r.kind == NONLINEAR && r.quad.count > 0) {
    // The quadratic terms of a value with a nonlinear part are nonlinear.
    Sym q;
    q.quad = r.quad;
    absorb(q);
    r.quad = {};
    r.nl = merge_nl(r.nl, q.nl);
  }
  return r;
}

int Recognizer::multiply(Sym a, Sym b, Sym& r) {
  if (a.kind == CONST && b.kind == CONST) {
    r = a;
    r.c = a.c * b.c;
    return std::isfinite(r.c) ? 0 : PXERR_NUMERIC_ERROR;
  }
  if (b.kind == CONST) std::swap(a, b);
  if (a.kind == CONST) {
    if (a.c == 0.0) {
      // The form is gone; its terms, the last ones written, go too (so
      // that the sum around it still joins in place).
      if (b.lin.begin + b.lin.count == static_cast<std::int64_t>(lin_.size()))
        lin_.resize(static_cast<std::size_t>(b.lin.begin));
      r = Sym{};
      return 0;
    }
    r = b;
    scale(r, a.c);
    return 0;
  }
  if (a.kind == LINEAR && b.kind == LINEAR && a.lin.count * b.lin.count <= MAX_PRODUCT_TERMS) {
    // (a0 + sum a_i x_i)(b0 + sum b_j x_j)
    r = Sym{};
    r.kind = QUADRATIC;
    r.c = a.c * b.c;
    const auto lin_first = static_cast<std::int64_t>(lin_.size());
    for (std::int64_t i = 0; i < b.lin.count; ++i) {
      const LinearTerm t = lin_[static_cast<std::size_t>(b.lin.begin + i)];
      lin_.push_back({t.var, t.coef * a.c});
    }
    for (std::int64_t i = 0; i < a.lin.count; ++i) {
      const LinearTerm t = lin_[static_cast<std::size_t>(a.lin.begin + i)];
      lin_.push_back({t.var, t.coef * b.c});
    }
    r.lin = {lin_first, static_cast<std::int64_t>(lin_.size()) - lin_first};
    const auto quad_first = static_cast<std::int64_t>(quad_.size());
    for (std::int64_t i = 0; i < a.lin.count; ++i)
      for (std::int64_t j = 0; j < b.lin.count; ++j) {
        const LinearTerm s = lin_[static_cast<std::size_t>(a.lin.begin + i)];
        const LinearTerm t = lin_[static_cast<std::size_t>(b.lin.begin + j)];
        quad_.push_back({std::min(s.var, t.var), std::max(s.var, t.var), s.coef * t.coef});
      }
    r.quad = {quad_first, static_cast<std::int64_t>(quad_.size()) - quad_first};
    return 0;
  }
  absorb(a);
  absorb(b);
  r = a;
  r.nl = merge_nl(a.nl, b.nl);
  return 0;
}

int Recognizer::combine(int op, Sym* args, int n, Sym& r) {
  bool all_const = true;
  for (int i = 0; i < n; ++i) all_const = all_const && args[i].kind == CONST;
  if (all_const && op != PX_INS_USER) {
    values_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) values_[static_cast<std::size_t>(i)] = args[i].c;
    r = Sym{};
    return apply_function(op, values_.data(), n, r.c);
  }
  switch (op) {
    case PX_INS_PLUS: r = add(args[0], args[1]); return 0;
    case PX_INS_MINUS:
      scale(args[1], -1.0);
      r = add(args[0], args[1]);
      return 0;
    case PX_INS_NEGATE:
      r = args[0];
      scale(r, -1.0);
      return 0;
    case PX_INS_POSATE: r = args[0]; return 0;
    case PX_INS_PERCENT:
      r = args[0];
      scale(r, 0.01);
      return 0;
    case PX_INS_MULTIPLY: return multiply(args[0], args[1], r);
    case PX_INS_DIVIDE:
      if (args[1].kind == CONST) {
        if (args[1].c == 0.0) return PXERR_NUMERIC_ERROR;
        r = args[0];
        scale(r, 1.0 / args[1].c);
        return 0;
      }
      break;
    case PX_INS_SQR:
      if (args[0].kind == LINEAR) {
        // x * x with a second copy of the linear form.
        Sym copy = args[0];
        copy.lin = {static_cast<std::int64_t>(lin_.size()), args[0].lin.count};
        for (std::int64_t i = 0; i < args[0].lin.count; ++i) {
          const LinearTerm t = lin_[static_cast<std::size_t>(args[0].lin.begin + i)];
          lin_.push_back(t);
        }
        return multiply(args[0], copy, r);
      }
      break;
    case PX_INS_POWER:
      if (args[1].kind == CONST) {
        if (args[1].c == 1.0) {
          r = args[0];
          return 0;
        }
        if (args[1].c == 2.0 && args[0].kind == LINEAR) {
          Sym x = args[0];
          return combine(PX_INS_SQR, &x, 1, r);
        }
      }
      break;
    case PX_INS_IF:
      if (args[0].kind == CONST) {
        r = args[0].c != 0.0 ? args[1] : args[2];
        return 0;
      }
      break;
    default: break;
  }
  if (n == 0) {
    // A user function of no arguments: a value the library cannot see into.
    r = Sym{};
    r.kind = NONLINEAR;
    return 0;
  }
  r = args[0];
  absorb(r);
  for (int i = 1; i < n; ++i) {
    absorb(args[i]);
    r.nl = merge_nl(r.nl, args[i].nl);
  }
  return 0;
}

Span Recognizer::nl_of_triples(const std::int32_t* code, std::int64_t pos) {
  const std::int64_t n = code[pos + 2];
  const Span s{static_cast<std::int64_t>(nl_.size()), n};
  for (std::int64_t t = 0; t < n; ++t) nl_.push_back(code[pos + 3 + 3 * t]);
  return s;
}

int Recognizer::number(double v) {
  Sym s;
  s.c = v;
  stack_.push_back(s);
  return 0;
}

int Recognizer::random(double v) {
  random_ = true;
  return number(v);
}

int Recognizer::variable(std::int32_t j) {
  Sym s;
  s.kind = LINEAR;
  s.lin = {static_cast<std::int64_t>(lin_.size()), 1};
  lin_.push_back({j, 1.0});
  stack_.push_back(s);
  return 0;
}

int Recognizer::semidefinite(const std::int32_t* code, std::int64_t pos) {
  // A semidefinite-matrix block: every variable of it is nonlinear.
  semidefinite_ = true;
  posd_.kind = NONLINEAR;
  posd_.nl = merge_nl(posd_.nl, nl_of_triples(code, pos));
  return 0;
}

int Recognizer::apply(int op, int n) {
  Sym r;
  const int rc = combine(op, stack_.data() + (stack_.size() - static_cast<std::size_t>(n)), n, r);
  if (rc != 0) return rc;
  stack_.resize(stack_.size() - static_cast<std::size_t>(n));
  stack_.push_back(r);
  return 0;
}

int Recognizer::recognize(const EvalContext& ctx, const std::int32_t* code, std::int64_t length, LinearTerm* lin,
                          RowResult& out) {
  stack_.clear();
  lin_.clear();
  quad_.clear();
  nl_.clear();
  semidefinite_ = false;
  random_ = false;
  posd_ = Sym{};
  if (int rc = walk_row(ctx, code, length, *this); rc != 0) return rc;
  Sym result;
  if (semidefinite_ && stack_.empty()) {
    result = posd_;
  } else {
    if (stack_.size() != 1) return PXERR_INVALID_INSTRUCTION;
    result = stack_.back();
    if (semidefinite_) result = add(result, posd_);
  }

  // Normal form: sorted, duplicates joined, zeros dropped.
  out = RowResult{};
  out.constant = result.c;
  out.random = random_;
  const auto nl_first = nl_.begin() + result.nl.begin;
  nl_out_.assign(nl_first, nl_first + result.nl.count);
  std::sort(nl_out_.begin(), nl_out_.end());
  nl_out_.erase(std::unique(nl_out_.begin(), nl_out_.end()), nl_out_.end());

  LinearTerm* lin_first = lin_.data() + result.lin.begin;
  std::sort(lin_first, lin_first + result.lin.count, by_var);
  for (std::int64_t i = 0; i < result.lin.count;) {
    const std::int32_t var = lin_first[i].var;
    double coef = 0.0;
    for (; i < result.lin.count && lin_first[i].var == var; ++i) coef += lin_first[i].coef;
    if (coef != 0.0 && !std::binary_search(nl_out_.begin(), nl_out_.end(), var)) lin[out.n_lin++] = {var, coef};
  }

  const auto quad_first = quad_.begin() + result.quad.begin;
  std::sort(quad_first, quad_first + result.quad.count,
            [](const QuadTerm& a, const QuadTerm& b) { return a.var1 != b.var1 ? a.var1 < b.var1 : a.var2 < b.var2; });
  quad_out_.clear();
  for (std::int64_t i = 0; i < result.quad.count;) {
    const QuadTerm first = quad_first[i];
    double coef = 0.0;
    for (; i < result.quad.count && quad_first[i].var1 == first.var1 && quad_first[i].var2 == first.var2; ++i)
      coef += quad_first[i].coef;
    if (coef != 0.0) quad_out_.push_back({first.var1, first.var2, coef});
  }
  out.quad = quad_out_.data();
  out.n_quad = static_cast<std::int64_t>(quad_out_.size());
  out.nl = nl_out_.data();
  out.n_nl = static_cast<std::int64_t>(nl_out_.size());

  if (result.kind == NONLINEAR) out.kind = RowKind::nonlinear;
  else if (out.n_quad > 0) out.kind = RowKind::quadratic;
  else out.kind = RowKind::linear;
  out.semidefinite = semidefinite_ && stack_.empty();
  return 0;
}

// ---------------------------------------------------------------- linear scanner

namespace {

void scale_entry(LinearScanner::Entry& e, double s, LinearTerm* lin) {
  e.c *= s;
  for (std::int64_t i = e.begin; i < e.begin + e.count; ++i) lin[i].coef *= s;
}

// The last zero addition of uops, when it is one: a run of additions of
// linear forms with a zero constant acts as one (0.0 when any of them adds
// 0.0, which turns a constant of -0.0 into 0.0; else -0.0, which changes
// nothing).
bool join_zero(std::vector<LinearScanner::UOp>& uops, double c) {
  if (c != 0.0 || uops.empty()) return false;
  LinearScanner::UOp& last = uops.back();
  if (!last.linear || last.c != 0.0) return false;
  if (!std::signbit(c)) last.c = 0.0;
  return true;
}

// An arithmetic instruction on the scanner's stack st (depth entries, n
// terms so far): a sum or difference adds the forms, a product or quotient
// scales one by a constant, two constants give their value as the
// evaluator computes it. False when the result leaves the linear shapes.
// Called from one place, where it is inlined: the depth and the count stay
// in the caller's locals.
inline bool arithmetic(int op, LinearScanner::Entry* st, int& depth, std::int64_t& n, LinearTerm* lin, bool below,
                       std::vector<LinearScanner::UOp>* uops) {
  const bool sum = op == PX_INS_PLUS || op == PX_INS_MINUS;
  if (sum && depth == 1 && below) {
    // An addition to the value below the piece.
    LinearScanner::Entry& b = st[0];
    if (b.linear) {
      if (op == PX_INS_MINUS) scale_entry(b, -1.0, lin);
      if (!join_zero(*uops, b.c)) uops->push_back({b.c, PX_INS_PLUS, true});
    } else {
      uops->push_back({b.c, op, false});
    }
    depth = 0;
    return true;
  }
  if (depth < 2) return false;
  LinearScanner::Entry& a = st[depth - 2];
  LinearScanner::Entry& b = st[depth - 1];
  --depth;
  if (!a.linear && !b.linear) {
    const double args[2] = {a.c, b.c};
    return apply_function(op, args, 2, a.c) == 0;
  }
  if (sum) {
    if (op == PX_INS_MINUS) scale_entry(b, -1.0, lin);
    a.c = a.c + b.c;
    a.count += b.count;
    a.linear = true;
    return true;
  }
  if (b.linear && (op == PX_INS_DIVIDE || a.linear)) return false;  // a product of forms, or a quotient by one
  if (op == PX_INS_DIVIDE) {
    if (b.c == 0.0) return false;
    scale_entry(a, 1.0 / b.c, lin);
    return true;
  }
  const double s = a.linear ? b.c : a.c;
  if (s == 0.0) {
    n = a.begin;  // the form is gone: cut its terms off
    a = {0.0, a.begin, 0, false};
  } else {
    LinearScanner::Entry f = a.linear ? a : b;
    scale_entry(f, s, lin);
    a = {f.c, a.begin, f.count, true};
  }
  return true;
}

}  // namespace

bool LinearScanner::run(const EvalContext& ctx, const std::int32_t* code, std::int64_t length, LinearTerm* lin,
                        std::int64_t& n_terms, bool below, std::vector<UOp>* uops) {
  // The stack, its depth and the term count live in locals: the compiler
  // cannot know that the terms written do not alias them.
  Entry* const st = stack_;
  int depth = depth_;
  std::int64_t n = n_terms;
  const std::int32_t n_vars = ctx.n_vars;
  const std::int64_t n_numbers = ctx.n_numbers;
  bool ok = true;
  // A PLUS right after a term that was pushed adds it at once (a sum); a
  // PLUS of two constants is left to the switch.
  auto plus_follows = [&](std::int64_t at) {
    if (at + 1 >= length || code[at + 1] != PX_INS_PLUS || depth < 2) return false;
    Entry& a = st[depth - 2];
    const Entry& b = st[depth - 1];
    if (!a.linear && !b.linear) return false;
    a.c = a.c + b.c;
    a.count += b.count;
    a.linear = true;
    --depth;
    return true;
  };
  for (std::int64_t pos = 0; pos < length && ok; ++pos) {
    const int op = code[pos];
    // The pushes first, ahead of the switch: a chain of tests is predicted
    // better than its jump table.
    if (op == PX_INS_PUSHVAR) {
      if (pos + 1 >= length || depth == DEPTH) {
        ok = false;
        break;
      }
      const std::int32_t j = code[++pos];
      if (j < 0 || j >= n_vars) {
        ok = false;
        break;
      }
      lin[n] = {j, 1.0};
      st[depth++] = {0.0, n, 1, true};
      ++n;
      if (plus_follows(pos)) ++pos;
      continue;
    }
    if (op == PX_INS_PUSHNUM) {
      if (pos + 1 >= length || depth == DEPTH) {
        ok = false;
        break;
      }
      const std::int64_t k = code[++pos];
      if (k < 0 || k >= n_numbers) {
        ok = false;
        break;
      }
      const double v = ctx.numbers[k];
      // PUSHNUM k PUSHVAR j MULTIPLY: the term v x_j at once, its values
      // computed as the three instructions compute them.
      if (pos + 3 < length && code[pos + 1] == PX_INS_PUSHVAR && code[pos + 3] == PX_INS_MULTIPLY) {
        const std::int32_t j = code[pos + 2];
        if (j >= 0 && j < n_vars) {
          pos += 3;
          if (v == 0.0) {
            st[depth++] = {0.0, n, 0, false};
          } else {
            lin[n] = {j, 1.0 * v};
            st[depth++] = {0.0 * v, n, 1, true};
            ++n;
          }
          if (plus_follows(pos)) ++pos;
          continue;
        }
      }
      st[depth++] = {v, n, 0, false};
      continue;
    }
    switch (op) {
      case PX_INS_NOOP: break;
      case PX_INS_USER_MARKER: {
        if (pos + 1 >= length) {
          ok = false;
          break;
        }
        const int words = code[pos + 1] == 0 ? 3 : 1;
        if (pos + words >= length) {
          ok = false;
          break;
        }
        pos += words;
        break;
      }
      case PX_INS_PLUS:
      case PX_INS_MINUS:
      case PX_INS_MULTIPLY:
      case PX_INS_DIVIDE: ok = arithmetic(op, st, depth, n, lin, below, uops); break;
      case PX_INS_NEGATE:
      case PX_INS_POSATE: {
        if (depth < 1) {
          ok = false;
          break;
        }
        Entry& a = st[depth - 1];
        if (!a.linear) {
          const double arg = a.c;
          if (apply_function(op, &arg, 1, a.c) != 0) {
            ok = false;
            break;
          }
        } else if (op == PX_INS_NEGATE) {
          scale_entry(a, -1.0, lin);
        }
        break;
      }
      default: ok = false; break;
    }
  }
  depth_ = depth;
  n_terms = n;
  return ok;
}

bool LinearScanner::scan(const EvalContext& ctx, const std::int32_t* code, std::int64_t length, LinearTerm* lin,
                         RowResult& out) {
  depth_ = 0;
  std::int64_t n = 0;
  if (!run(ctx, code, length, lin, n, false, nullptr) || depth_ != 1) return false;
  out = RowResult{};
  out.constant = stack_[0].c;
  out.n_lin = normal_linear(lin, stack_[0].count);
  return true;
}

// ---------------------------------------------------------------- whole programs

namespace {

constexpr int MAX_THREADS = 64;
constexpr std::int64_t LONG_ROW_WORDS = 1 << 16;        // rows this long are cut into pieces
constexpr std::int64_t PIECE_WORDS = 1 << 14;           // at least this long each
constexpr std::int64_t CUT_SEARCH = 1 << 12;            // words searched for a cut
constexpr std::int64_t CHUNK_WORDS = 1 << 13;           // words a thread takes at a time
constexpr std::int64_t PLAN_ON_THREADS_ROWS = 1 << 18;  // rows planned on the threads from so many
constexpr std::int64_t PROGRESS_ROWS = 10000;           // rows between progress calls

// The words equal to PUSHVAR (a piece's bound: pieces cut through
// instructions when the cut is not one, so no halving).
std::int64_t pushvar_words(const std::int32_t* code, std::int64_t length) {
  std::int64_t n = 0;
#pragma omp simd reduction(+ : n)
  for (std::int64_t i = 0; i < length; ++i) n += code[i] == PX_INS_PUSHVAR ? 1 : 0;
  return n;
}

// One thread's share: its recognizer, the quadratic terms and nonlinear
// variables of the rows it recognised (and which rows those are), its
// counts, and what went wrong.
struct Worker {
  RowRecognizer rec;
  std::vector<QuadTerm> quad;
  std::vector<std::int32_t> nl;
  std::vector<RowExtra> extra;
  std::vector<std::int64_t> extra_rows;  // rows with quadratic terms or nonlinear variables
  std::int64_t con_nonz = 0, qc_nonz = 0, nlp_con_nonz = 0, nlp_obj_nonz = 0, nlp_cons = 0;
  bool nonlinear = false;
  std::int64_t failed_row = std::numeric_limits<std::int64_t>::max();
  int failed_rc = 0;
  std::exception_ptr error;
};

// A share of the work that a thread takes at once: rows first .. last-1,
// or one piece of a long row (words from .. to-1 of row `first`). Its terms
// go to the arena from `base`, `bound` of them at most.
struct Chunk {
  std::int64_t first = 0, last = 0;
  std::int64_t from = 0, to = 0;
  bool piece = false;
  std::int64_t base = 0, bound = 0;
  // What a piece gave: its terms, the value it left (the first piece) or
  // the additions it made to the value before it (the others).
  std::int64_t n = 0;
  bool ok = false, sorted = false;
  // The constants its code refers to lie in numbers_lo .. numbers_hi (a
  // range never narrower; empty when hi < lo): giving the caller's tables
  // back.
  std::int64_t numbers_lo = 0, numbers_hi = -1;
  LinearScanner::Entry top{};
  std::vector<LinearScanner::UOp> uops;
};

// A row cut into pieces: chunks first .. first + count - 1.
struct LongRow {
  std::int64_t row = 0, first = 0, count = 0;
};

// The constants the instructions of code[0 .. length-1] push widen
// lo .. hi; false when a word is no instruction.
bool number_range(const std::int32_t* code, std::int64_t length, std::int64_t& lo, std::int64_t& hi) {
  for (std::int64_t pos = 0; pos < length; ++pos) {
    // (the instructions of a linear row first, without the table)
    const std::int32_t op = code[pos];
    if (op == PX_INS_PUSHVAR && pos + 1 < length) {
      ++pos;
      continue;
    }
    if (op == PX_INS_PLUS || op == PX_INS_MINUS || op == PX_INS_MULTIPLY) continue;
    const int words = operand_words(code, pos, length);
    if (words < 0) return false;
    if (code[pos] == PX_INS_PUSHNUM) {
      const std::int64_t k = code[pos + 1];
      if (hi < lo) lo = hi = k;
      lo = std::min(lo, k);
      hi = std::max(hi, k);
    }
    pos += words;
  }
  return true;
}

// A table of the caller's read in order and given back stretch by stretch
// (give_back_pages): the pages that lie wholly inside a run of stretches
// that may go, a megabyte or more at a time.
class GiveBack {
 public:
  GiveBack() = default;
  GiveBack(const void* base, std::size_t element) : base_(static_cast<const char*>(base)), element_(element) {}

  // Elements from .. to-1, read; they may go or not.
  void take(std::int64_t from, std::int64_t to, bool may_go) {
    if (base_ == nullptr) return;
    if (!may_go) {
      flush();
      run_ = -1;
      return;
    }
    if (run_ < 0) {
      run_ = from;
      start_ = std::max(page_up(base_ + from * static_cast<std::int64_t>(element_)), done_);
    }
    end_ = page_down(base_ + to * static_cast<std::int64_t>(element_));
    if (end_ >= start_ + BATCH) flush();
  }

  void flush() {
    if (run_ < 0 || end_ <= start_) return;
    give_back_pages(reinterpret_cast<const void*>(start_), end_ - start_);
    done_ = start_ = end_;
  }

 private:
  static constexpr std::uintptr_t PAGE = 4096, BATCH = std::uintptr_t{1} << 20;
  static std::uintptr_t page_up(const char* p) {
    return (reinterpret_cast<std::uintptr_t>(p) + PAGE - 1) & ~(PAGE - 1);
  }
  static std::uintptr_t page_down(const char* p) { return reinterpret_cast<std::uintptr_t>(p) & ~(PAGE - 1); }

  const char* base_ = nullptr;
  std::size_t element_ = 0;
  std::int64_t run_ = -1;
  std::uintptr_t start_ = 0, end_ = 0, done_ = 0;
};

class Recognition {
 public:
  Recognition(const EvalContext& ctx, const std::int32_t* code, const CodeRows& rows, int threads, Analysis& a,
              std::vector<std::uint8_t>& keep)
      : ctx_(ctx),
        code_(code),
        rows_(rows),
        n_obj_(rows.n_obj),
        total_(rows.n_obj + std::int64_t{rows.n_rows}),
        threads_(std::clamp(threads, 1, MAX_THREADS)),
        a_(a),
        keep_(keep),
        workers_(static_cast<std::size_t>(threads_)) {}

  // Two passes over the chunks, each one parallel region: the bounds (and
  // from them each chunk's share of the arena), then the rows and pieces;
  // then, on the calling thread, the long rows are joined up.
  int run(const RecognitionProgress& progress, std::int32_t* error_row) {
    size_arrays();
    if (progress && progress(0, 0) != 0) return stop(error_row, -1, PXERR_USER_INTERRUPT);
    plan();
    const auto n_chunks = static_cast<std::int64_t>(chunks_.size());
#pragma omp parallel for num_threads(threads_) if (threads_ > 1 && n_chunks > 1) schedule(dynamic, 1)
    for (std::int64_t c = 0; c < n_chunks; ++c) {
      Chunk& ch = chunks_[static_cast<std::size_t>(c)];
      ch.bound = ch.piece ? pushvar_words(code_of(ch.first) + ch.from, ch.to - ch.from) : chunk_bound(ch.first, ch.last);
      if (chunk_read_) {
        bool known = true;
        if (ch.piece) known = number_range(code_of(ch.first) + ch.from, ch.to - ch.from, ch.numbers_lo, ch.numbers_hi);
        for (std::int64_t r = ch.first; r < ch.last && known && !ch.piece; ++r)
          known = number_range(code_of(r), length(r), ch.numbers_lo, ch.numbers_hi);
        // (a row that is no code fails its recognition: nothing goes)
        if (!known) ch.numbers_lo = 0, ch.numbers_hi = std::numeric_limits<std::int64_t>::max();
      }
    }
    plan_numbers_back();
    const std::int64_t used = place_chunks();
    // (the rows' spans reach so many terms: Analysis::fits)
    if (used >= std::int64_t{1} << 32) throw std::bad_alloc();
    a_.lin.resize(static_cast<std::size_t>(used));
    // On several threads in large pages: far fewer pages to populate (the
    // threads populating small ones wait on the system's lists of pages),
    // and to free when the model goes (often at the program's exit, on one
    // thread). On one thread no wait is saved, and a large page the system
    // must first take back from its host, populated serially, costs more
    // than the exit saves.
    if (threads_ > 1) large_pages(a_.lin.data(), a_.lin.size() * sizeof(LinearTerm));
    if (!recognise_chunks(progress)) return stop(error_row, -1, PXERR_USER_INTERRUPT);
    rethrow();
    give_back_read(true);
    for (const LongRow& l : long_rows_)
      if (l.row < first_failure().first) join(l);
    const auto [failed, rc] = first_failure();
    if (rc != 0) return stop(error_row, failed < n_obj_ ? -1 : failed - n_obj_, rc);
    gather();
    counts();
    return 0;
  }

 private:
  int stop(std::int32_t* error_row, std::int64_t row, int rc) {
    if (error_row) *error_row = static_cast<std::int32_t>(row);
    return rc;
  }

  // The first row that failed and its status (0 when none did).
  std::pair<std::int64_t, int> first_failure() const {
    std::pair<std::int64_t, int> first{std::numeric_limits<std::int64_t>::max(), 0};
    for (const Worker& w : workers_)
      if (w.failed_row < first.first) first = {w.failed_row, w.failed_rc};
    return first;
  }

  RowForm& form(std::int64_t r) {
    return r < n_obj_ ? a_.obj[static_cast<std::size_t>(r)] : a_.con[static_cast<std::size_t>(r - n_obj_)];
  }
  const std::int32_t* code_of(std::int64_t r) const {
    return code_ + (r < n_obj_ ? rows_.obj_start[r] : rows_.row_start[r - n_obj_]);
  }
  std::int64_t length(std::int64_t r) const { return r < n_obj_ ? rows_.obj_length[r] : rows_.row_length[r - n_obj_]; }

  // The forms and flags, in memory populated at once.
  void size_arrays() {
    a_ = Analysis{};
    const auto n_rows = static_cast<std::size_t>(rows_.n_rows);
    a_.obj.resize(static_cast<std::size_t>(n_obj_));
    resize_fresh(a_.con, n_rows);
    keep_.reserve(static_cast<std::size_t>(total_));
    // While the caller's code goes, the forms take their pages chunk by
    // chunk (recognise_chunks), as they are first written (not one read
    // before); in large pages, so that the threads writing them seldom meet.
    const std::size_t form_bytes = n_rows * sizeof(RowForm);
    if (rows_.give_back) large_pages(a_.con.data(), form_bytes);
    prefault_all({{a_.con.data(), rows_.give_back ? 0 : form_bytes}, {keep_.data(), static_cast<std::size_t>(total_)}},
                 threads_);
    keep_.assign(static_cast<std::size_t>(total_), 0);
  }

  // The chunks: rows in turn, about CHUNK_WORDS words each; a long row (on
  // more than one thread) in pieces, each but the first starting right
  // after a PLUS or MINUS and before a push. Such a cut is checked as the
  // pieces run: the piece before must end on it.
  // Many rows are planned on the threads, each a stretch of them that
  // starts a chunk of its own; the stretches' chunks then follow each other.
  void plan() {
    chunks_.clear();
    long_rows_.clear();
    const int parts = threads_ > 1 && total_ >= PLAN_ON_THREADS_ROWS ? threads_ : 1;
    if (parts == 1) {
      plan_give_back(plan_rows(0, total_, chunks_, long_rows_));
      return;
    }
    std::vector<std::vector<Chunk>> part_chunks(static_cast<std::size_t>(parts));
    std::vector<std::vector<LongRow>> part_long(static_cast<std::size_t>(parts));
    std::vector<std::exception_ptr> failed(static_cast<std::size_t>(parts));
    bool in_order = true;
#pragma omp parallel for num_threads(parts) schedule(static, 1) reduction(&& : in_order)
    for (int t = 0; t < parts; ++t) {
      const auto k = static_cast<std::size_t>(t);
      try {
        in_order = plan_rows(total_ * t / parts, total_ * (t + 1) / parts, part_chunks[k], part_long[k]) && in_order;
      } catch (...) {
        failed[k] = std::current_exception();
      }
    }
    for (const std::exception_ptr& e : failed)
      if (e) std::rethrow_exception(e);
    std::size_t n_chunks = 0, n_long = 0;
    for (int t = 0; t < parts; ++t) {
      n_chunks += part_chunks[static_cast<std::size_t>(t)].size();
      n_long += part_long[static_cast<std::size_t>(t)].size();
    }
    chunks_.reserve(n_chunks);
    long_rows_.reserve(n_long);
    for (int t = 0; t < parts; ++t) {
      const auto k = static_cast<std::size_t>(t);
      const auto before = static_cast<std::int64_t>(chunks_.size());
      for (LongRow& l : part_long[k]) long_rows_.push_back({l.row, l.first + before, l.count});
      std::move(part_chunks[k].begin(), part_chunks[k].end(), std::back_inserter(chunks_));
      std::vector<Chunk>().swap(part_chunks[k]);
    }
    plan_give_back(in_order);
  }

  // The chunks of rows lo .. hi-1 appended to `chunks` (the long rows among
  // them to `long_rows`); whether their code lies in row order.
  bool plan_rows(std::int64_t lo, std::int64_t hi, std::vector<Chunk>& chunks, std::vector<LongRow>& long_rows) const {
    std::int64_t words = 0;
    bool in_order = true;
    for (std::int64_t r = lo; r < hi; ++r) {
      const std::int64_t length = this->length(r);
      in_order = in_order && (r == 0 || code_of(r) >= code_of(r - 1) + this->length(r - 1));
      if (threads_ > 1 && length >= LONG_ROW_WORDS && cut(r, chunks, long_rows)) {
        words = 0;
        continue;
      }
      if (words == 0 || words + length > CHUNK_WORDS) {
        chunks.emplace_back();
        chunks.back().first = r;
        words = 0;
      }
      chunks.back().last = r + 1;
      words += length;
    }
    return in_order;
  }

  // What the caller's tables give back as the rows are read: nothing
  // unless asked and the rows follow each other in the code.
  void plan_give_back(bool in_order) {
    give_code_ = give_starts_ = give_lengths_ = GiveBack{};
    read_ = 0;
    if (!rows_.give_back || !in_order || chunks_.empty()) return;
    chunk_read_ = std::make_unique<std::atomic<std::uint8_t>[]>(chunks_.size());
    for (std::size_t c = 0; c < chunks_.size(); ++c) chunk_read_[c].store(UNREAD, std::memory_order_relaxed);
    give_code_ = GiveBack(code_, sizeof(std::int32_t));
    if (rows_.n_rows > 0) {
      give_starts_ = GiveBack(rows_.row_start, sizeof(std::int32_t));
      give_lengths_ = GiveBack(rows_.row_length, sizeof(std::int32_t));
    }
  }

  // The constants go too where every chunk's lie above the chunks' before.
  void plan_numbers_back() {
    give_numbers_ = GiveBack{};
    if (!chunk_read_ || ctx_.numbers == nullptr) return;
    std::int64_t below = -1;
    for (const Chunk& ch : chunks_) {
      if (ch.numbers_hi < ch.numbers_lo) continue;
      if (ch.numbers_lo <= below || ch.numbers_hi >= ctx_.n_numbers) return;
      below = ch.numbers_hi;
    }
    give_numbers_ = GiveBack(ctx_.numbers, sizeof(double));
  }

  // Chunk c is read: its code and spans may go or must stay. The chunks
  // read so far in order are given back by whichever thread finds the
  // lock free (all of them at the end).
  void chunk_read(std::int64_t c, bool may_go) {
    if (!chunk_read_) return;
    chunk_read_[static_cast<std::size_t>(c)].store(may_go ? MAY_GO : STAYS, std::memory_order_release);
    give_back_read(false);
  }

  void give_back_read(bool last) {
    if (!chunk_read_) return;
    std::unique_lock lock(give_mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;
    for (; read_ < chunks_.size(); ++read_) {
      const std::uint8_t state = chunk_read_[read_].load(std::memory_order_acquire);
      if (state == UNREAD) break;
      const Chunk& ch = chunks_[read_];
      const bool may_go = state == MAY_GO;
      give_code_.take(code_of(ch.first) - code_, code_of(ch.last - 1) + length(ch.last - 1) - code_, may_go);
      if (ch.numbers_hi >= ch.numbers_lo) give_numbers_.take(ch.numbers_lo, ch.numbers_hi + 1, may_go);
      if (ch.last > n_obj_) {
        const std::int64_t from = std::max(ch.first, n_obj_) - n_obj_, to = ch.last - n_obj_;
        give_starts_.take(from, to, may_go);
        give_lengths_.take(from, to, may_go);
      }
    }
    if (last) {
      give_code_.flush();
      give_numbers_.flush();
      give_starts_.flush();
      give_lengths_.flush();
    }
  }

  // Each chunk's share of the arena; the arena's size. The threads take the
  // chunks in turn and populate their shares as they start them: shares
  // side by side would have them wait on the lock of one page table (one
  // per 2 MB). So, on more than one thread, the shares lie in stripes, the
  // chunks (a long row's pieces as one) dealt out to them in turn: the
  // chunks under way at once lie a stripe apart. Each stripe starts on a
  // page of its own (in an arena that starts on one).
  std::int64_t place_chunks() {
    constexpr std::int64_t ALIGN = 1024;  // terms: 12 KB, three pages
    const std::size_t stripes = threads_ > 1 ? static_cast<std::size_t>(threads_) : 1;
    std::vector<std::int64_t> start(stripes, 0);
    std::vector<std::uint8_t> stripe_of(chunks_.size());
    std::size_t s = stripes - 1;
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
      Chunk& ch = chunks_[c];
      if (!ch.piece || ch.from == 0) s = (s + 1) % stripes;
      stripe_of[c] = static_cast<std::uint8_t>(s);
      ch.base = start[s];
      start[s] += ch.bound;
    }
    std::int64_t used = 0;
    for (std::int64_t& at : start) {
      const std::int64_t terms = at;
      at = used;
      used += stripes > 1 ? (terms + ALIGN - 1) / ALIGN * ALIGN : terms;
    }
    for (std::size_t c = 0; c < chunks_.size(); ++c) chunks_[c].base += start[stripe_of[c]];
    return used;
  }

  // Cuts row r into pieces; false when it has no cuts where they belong.
  bool cut(std::int64_t r, std::vector<Chunk>& chunks, std::vector<LongRow>& long_rows) const {
    const std::int32_t* code = code_of(r);
    const std::int64_t length = this->length(r);
    const auto n_pieces = std::min<std::int64_t>(threads_, length / PIECE_WORDS);
    std::vector<std::int64_t> cuts{0};
    for (std::int64_t t = 1; t < n_pieces; ++t) {
      std::int64_t q = std::max(cuts.back() + 1, length * t / n_pieces);
      const std::int64_t end = std::min(length, q + CUT_SEARCH);
      for (; q < end; ++q)
        if ((code[q - 1] == PX_INS_PLUS || code[q - 1] == PX_INS_MINUS) &&
            (code[q] == PX_INS_PUSHNUM || code[q] == PX_INS_PUSHVAR))
          break;
      if (q >= end) return false;
      cuts.push_back(q);
    }
    cuts.push_back(length);
    long_rows.push_back({r, static_cast<std::int64_t>(chunks.size()), n_pieces});
    for (std::int64_t t = 0; t < n_pieces; ++t) {
      Chunk& ch = chunks.emplace_back();
      ch.first = r;
      ch.last = r + 1;
      ch.piece = true;
      ch.from = cuts[static_cast<std::size_t>(t)];
      ch.to = cuts[static_cast<std::size_t>(t) + 1];
    }
    return true;
  }

  // The terms that rows first .. last-1 can give: counted over their code
  // at once when the rows follow each other in it, else row by row.
  std::int64_t chunk_bound(std::int64_t first, std::int64_t last) const {
    bool together = true;
    for (std::int64_t r = first + 1; r < last && together; ++r) together = code_of(r) == code_of(r - 1) + length(r - 1);
    if (together) return linear_bound(code_of(first), code_of(last - 1) + length(last - 1) - code_of(first));
    std::int64_t bound = 0;
    for (std::int64_t r = first; r < last; ++r) bound += linear_bound(code_of(r), length(r));
    return bound;
  }

  // The rows and pieces of every chunk, which the threads take in turn; the
  // calling thread tells the progress callback between its chunks. A row
  // that fails stops the chunks after it. False when the callback asked to
  // stop.
  bool recognise_chunks(const RecognitionProgress& progress) {
    const auto n_chunks = static_cast<std::int64_t>(chunks_.size());
    std::atomic<std::int64_t> next{0}, rows_done{0}, nonz_done{0};
    std::atomic<std::int64_t> failed{std::numeric_limits<std::int64_t>::max()};
    std::atomic<bool> stopped{false};
    std::int64_t reported = 0;
#pragma omp parallel num_threads(threads_) if (threads_ > 1 && n_chunks > 1)
    {
      const int id = omp_get_thread_num();
      Worker& w = workers_[static_cast<std::size_t>(id)];
      for (std::int64_t c; !stopped.load(std::memory_order_relaxed) && (c = next.fetch_add(1)) < n_chunks;) {
        Chunk& ch = chunks_[static_cast<std::size_t>(c)];
        if (ch.first > failed.load() || w.error) continue;
        try {
          LinearTerm* lin = a_.lin.data() + ch.base;
          populate_pages(lin, static_cast<std::size_t>(ch.bound) * sizeof(LinearTerm));
          if (ch.piece) {
            run_piece(w, ch, lin);
            // (joined up later: the row may be read again)
            chunk_read(c, false);
            continue;
          }
          if (rows_.give_back && ch.last > n_obj_) {
            const std::int64_t from = std::max(ch.first, n_obj_) - n_obj_;
            populate_pages(a_.con.data() + from, static_cast<std::size_t>(ch.last - n_obj_ - from) * sizeof(RowForm));
          }
          const std::int64_t nonz_before = w.con_nonz;
          bool may_go = true;
          for (std::int64_t r = ch.first, at = ch.base; r < ch.last; ++r) {
            std::int64_t n = 0;
            if (one_row(w, id, r, at, n) != 0) {
              std::int64_t seen = failed.load();
              while (r < seen && !failed.compare_exchange_weak(seen, r)) {
              }
              may_go = false;
              break;
            }
            may_go = may_go && keep_[static_cast<std::size_t>(r)] == 0;
            at += n;
          }
          chunk_read(c, may_go);
          rows_done.fetch_add(ch.last - ch.first, std::memory_order_relaxed);
          nonz_done.fetch_add(w.con_nonz - nonz_before, std::memory_order_relaxed);
        } catch (...) {
          w.error = std::current_exception();
        }
        if (id == 0 && progress) {
          const std::int64_t done = rows_done.load(std::memory_order_relaxed);
          if (done - reported >= PROGRESS_ROWS) {
            reported = done;
            const auto rows = static_cast<std::int32_t>(std::max<std::int64_t>(0, done - n_obj_));
            if (progress(rows, nonz_done.load(std::memory_order_relaxed)) != 0) stopped = true;
          }
        }
      }
    }
    return !stopped.load();
  }

  void rethrow() {
    for (Worker& w : workers_)
      if (w.error) std::rethrow_exception(std::exchange(w.error, nullptr));
  }

  // Recognises row r on worker w, its terms to the arena from `at`; n
  // receives their count.
  int one_row(Worker& w, int id, std::int64_t r, std::int64_t at, std::int64_t& n) {
    RowResult res;
    const int rc = w.rec.recognize(ctx_, code_of(r), length(r), a_.lin.data() + at, res);
    if (rc != 0) {
      if (r < w.failed_row) {
        w.failed_row = r;
        w.failed_rc = rc;
      }
      return rc;
    }
    store(w, id, r, at, res);
    n = res.n_lin;
    return 0;
  }

  void store(Worker& w, int id, std::int64_t r, std::int64_t at, const RowResult& res) {
    RowForm& f = form(r);
    f.kind = res.kind;
    f.semidefinite = res.semidefinite;
    f.constant = res.constant;
    f.lin = {at, res.n_lin};
    if (res.n_quad > 0 || res.n_nl > 0) {
      // Into the worker's arenas for now (f.extra numbers the worker's
      // entry): gather() puts them in row order.
      w.extra.push_back({{static_cast<std::int64_t>(w.quad.size()), res.n_quad},
                         {static_cast<std::int64_t>(w.nl.size()), res.n_nl}});
      f.extra = static_cast<std::int32_t>(w.extra.size());
      w.quad.insert(w.quad.end(), res.quad, res.quad + res.n_quad);
      w.nl.insert(w.nl.end(), res.nl, res.nl + res.n_nl);
      w.extra_rows.push_back(r * MAX_THREADS + id);
    }
    if (res.kind != RowKind::linear || res.random) keep_[static_cast<std::size_t>(r)] = 1;
    w.nonlinear = w.nonlinear || res.kind == RowKind::nonlinear;
    w.qc_nonz += res.n_quad;
    if (r < n_obj_) {
      w.nlp_obj_nonz += res.n_nl;
    } else {
      w.con_nonz += res.n_lin;
      w.nlp_con_nonz += res.n_nl;
      w.nlp_cons += res.kind == RowKind::nonlinear;
    }
  }

  // A piece on the scanner: the first on its stack, the others adding to
  // the value below them; each checks that it starts and ends on a cut.
  void run_piece(Worker& w, Chunk& ch, LinearTerm* lin) {
    const bool first = ch.from == 0;
    LinearScanner& sc = w.rec.scanner();
    sc.clear();
    ch.uops.clear();
    ch.n = 0;
    ch.ok = sc.run(ctx_, code_of(ch.first) + ch.from, ch.to - ch.from, lin, ch.n, !first, &ch.uops) &&
            sc.depth() == (first ? 1 : 0);
    if (ch.ok && first) ch.top = sc.top();
    ch.sorted = true;
    for (std::int64_t i = 0; i < ch.n && ch.sorted; ++i)
      ch.sorted = lin[i].coef != 0.0 && (i == 0 || lin[i - 1].var < lin[i].var);
  }

  // A long row from its pieces: the constant is the first piece's value
  // with each addition replayed in order (so that it sums as in one pass),
  // the terms are joined up in code order. A row whose pieces left the
  // shapes they take (or a failed row before it) goes whole, on this thread.
  void join(const LongRow& l) {
    Worker& w = workers_[0];
    const auto first = chunks_.begin() + l.first, last = first + l.count;
    bool ok = true;
    for (auto ch = first; ch != last && ok; ++ch) ok = ch->ok;
    LinearScanner::Entry u = first->top;
    for (auto ch = first + 1; ch != last && ok; ++ch)
      for (const LinearScanner::UOp& op : ch->uops) {
        if (!u.linear && !op.linear) {
          const double args[2] = {u.c, op.c};
          if (apply_function(op.op, args, 2, u.c) != 0) ok = false;
        } else {
          u.c = u.c + (op.op == PX_INS_MINUS ? op.c * -1.0 : op.c);
          u.linear = true;
        }
      }
    if (!ok) {
      std::int64_t n = 0;
      one_row(w, 0, l.row, first->base, n);
      return;
    }
    // The pieces' terms close up into one run around the piece that leaves
    // the fewest terms to move: a piece whose share held more than its
    // terms leaves a gap after it, most often only the first.
    const auto pieces = static_cast<std::size_t>(l.count);
    auto moved = [&](std::size_t pivot, bool move) {
      std::int64_t terms = 0, end = first[pivot].base + first[pivot].n, start = first[pivot].base;
      for (std::size_t k = pivot + 1; k < pieces; ++k) {
        const Chunk& ch = first[k];
        if (ch.n > 0 && ch.base != end) {
          terms += ch.n;
          if (move)
            std::memmove(a_.lin.data() + end, a_.lin.data() + ch.base,
                         static_cast<std::size_t>(ch.n) * sizeof(LinearTerm));
        }
        end += ch.n;
      }
      for (std::size_t k = pivot; k-- > 0;) {
        const Chunk& ch = first[k];
        if (ch.n > 0 && ch.base + ch.n != start) {
          terms += ch.n;
          if (move)
            std::memmove(a_.lin.data() + start - ch.n, a_.lin.data() + ch.base,
                         static_cast<std::size_t>(ch.n) * sizeof(LinearTerm));
        }
        start -= ch.n;
      }
      return move ? start : terms;
    };
    std::size_t pivot = 0;
    for (std::size_t k = 1; k < pieces; ++k)
      if (first[k].n > 0 && (first[pivot].n == 0 || moved(k, false) < moved(pivot, false))) pivot = k;
    const std::int64_t begin = moved(pivot, true);
    LinearTerm* out = a_.lin.data() + begin;
    std::int64_t n = 0;
    bool sorted = true;
    for (auto ch = first; ch != last; ++ch) {
      if (ch->n == 0) continue;
      sorted = sorted && ch->sorted && (n == 0 || out[n - 1].var < out[n].var);
      n += ch->n;
    }
    RowResult res;
    res.constant = u.c;
    res.n_lin = sorted ? n : normal_linear(out, n);
    store(w, 0, l.row, begin, res);
  }

  // The quadratic terms and nonlinear variables of the workers, in row order.
  void gather() {
    std::size_t quad = 0, nl = 0;
    std::vector<std::int64_t> rows;
    for (const Worker& w : workers_) {
      quad += w.quad.size();
      nl += w.nl.size();
      rows.insert(rows.end(), w.extra_rows.begin(), w.extra_rows.end());
    }
    if (rows.empty()) return;
    // (the rows' spans reach so many entries: Analysis::fits)
    if (quad + a_.quad.size() >= std::size_t{1} << 31 || nl + a_.nl.size() >= std::size_t{1} << 31)
      throw std::bad_alloc();
    std::sort(rows.begin(), rows.end());
    a_.quad.reserve(quad);
    a_.nl.reserve(nl);
    a_.extra.reserve(a_.extra.size() + rows.size());
    for (const std::int64_t key : rows) {
      RowForm& f = form(key / MAX_THREADS);
      const Worker& w = workers_[static_cast<std::size_t>(key % MAX_THREADS)];
      RowExtra e = w.extra[static_cast<std::size_t>(f.extra - 1)];
      const auto q = w.quad.begin() + e.quad.begin;
      e.quad.begin = static_cast<std::int32_t>(a_.quad.size());
      a_.quad.insert(a_.quad.end(), q, q + e.quad.count);
      const auto v = w.nl.begin() + e.nl.begin;
      e.nl.begin = static_cast<std::int32_t>(a_.nl.size());
      a_.nl.insert(a_.nl.end(), v, v + e.nl.count);
      a_.extra.push_back(e);
      f.extra = static_cast<std::int32_t>(a_.extra.size());
    }
  }

  // The counts the engine reads; in a model with a nonlinear row (not a
  // semidefinite one) the quadratic rows turn nonlinear first
  // (finish_analysis).
  void counts() {
    bool nonlinear = false;
    for (const Worker& w : workers_) nonlinear = nonlinear || w.nonlinear;
    if (nonlinear) {
      finish_analysis(a_, threads_);
      return;
    }
    a_.any_nonlinear = false;
    a_.con_nonz = a_.qc_nonz = a_.nlp_con_nonz = a_.nlp_obj_nonz = a_.sdp_nonz = 0;
    a_.nlp_cons = a_.sdp_rows = 0;
    for (const Worker& w : workers_) {
      a_.con_nonz += w.con_nonz;
      a_.qc_nonz += w.qc_nonz;
      a_.nlp_con_nonz += w.nlp_con_nonz;
      a_.nlp_obj_nonz += w.nlp_obj_nonz;
      a_.nlp_cons += static_cast<std::int32_t>(w.nlp_cons);
    }
  }

  const EvalContext& ctx_;
  const std::int32_t* code_;
  CodeRows rows_;
  std::int64_t n_obj_, total_;
  int threads_;
  Analysis& a_;
  std::vector<std::uint8_t>& keep_;
  std::vector<Worker> workers_;
  std::vector<Chunk> chunks_;
  std::vector<LongRow> long_rows_;
  // Giving the caller's tables back (CodeRows::give_back): per chunk
  // whether it is read and may go, the chunks given back so far.
  static constexpr std::uint8_t UNREAD = 0, MAY_GO = 1, STAYS = 2;
  std::unique_ptr<std::atomic<std::uint8_t>[]> chunk_read_;
  std::mutex give_mutex_;
  std::size_t read_ = 0;
  GiveBack give_code_, give_numbers_, give_starts_, give_lengths_;
};

}  // namespace

int recognise_rows(const EvalContext& ctx, const std::int32_t* code, const CodeRows& rows, int threads,
                   const RecognitionProgress& progress, Analysis& a, std::vector<std::uint8_t>& keep,
                   std::int32_t* error_row) {
  Recognition rec(ctx, code, rows, threads, a, keep);
  return rec.run(progress, error_row);
}

void large_pages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t LARGE = std::uintptr_t{2} << 20;
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(data) + LARGE - 1) & ~(LARGE - 1);
  const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(LARGE - 1);
  if (data != nullptr && last >= first + 2 * LARGE)
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void populate_pages(void* data, std::size_t bytes) {
  // Populating a range in one call costs about half of faulting its pages
  // in one by one; where the kernel cannot, the pages are touched.
  constexpr std::uintptr_t PAGE = 4096;
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(data) + PAGE - 1) & ~(PAGE - 1);
  const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(PAGE - 1);
  if (data == nullptr || last <= first) return;
  if (madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0) return;
  for (std::uintptr_t at = first; at < last; at += PAGE) *reinterpret_cast<volatile unsigned char*>(at) = 0;
}

void prefault_all(std::initializer_list<std::pair<void*, std::size_t>> ranges, int threads, PageSize size) {
  constexpr std::size_t PART = std::size_t{1} << 20;
  struct Part {
    void* data;
    std::size_t bytes;
  };
  std::vector<Part> parts;
  for (const auto& [data, bytes] : ranges) {
    if (data == nullptr || bytes < PART) continue;
    // A large range in large pages where the system gives them: far fewer
    // pages to populate.
    if (size == PageSize::large) large_pages(data, bytes);
    for (std::size_t at = 0; at < bytes; at += PART)
      parts.push_back({static_cast<char*>(data) + at, std::min(PART, bytes - at)});
  }
  const auto n = static_cast<std::int64_t>(parts.size());
#pragma omp parallel for num_threads(std::clamp(threads, 1, MAX_THREADS)) if (threads > 1 && n > 1) schedule(dynamic, 1)
  for (std::int64_t k = 0; k < n; ++k)
    populate_pages(parts[static_cast<std::size_t>(k)].data, parts[static_cast<std::size_t>(k)].bytes);
}

void prefault(void* data, std::size_t bytes, int threads, PageSize size) {
  prefault_all({{data, bytes}}, threads, size);
}

void give_back_pages(const void* data, std::size_t bytes) {
  constexpr std::uintptr_t PAGE = 4096;
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(data) + PAGE - 1) & ~(PAGE - 1);
  const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(PAGE - 1);
  if (data == nullptr || last <= first) return;
  madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

namespace {

void demote_quadratic(RowForm& f, Analysis& a, std::vector<std::int32_t>& vars) {
  if (f.kind != RowKind::quadratic) return;
  vars.clear();
  const SmallSpan quad = a.quad_of(f);
  for (std::int64_t i = 0; i < quad.count; ++i) {
    vars.push_back(a.quad[static_cast<std::size_t>(quad.begin + i)].var1);
    vars.push_back(a.quad[static_cast<std::size_t>(quad.begin + i)].var2);
  }
  std::sort(vars.begin(), vars.end());
  vars.erase(std::unique(vars.begin(), vars.end()), vars.end());
  // Linear terms of a variable that is now nonlinear leave the linear part.
  std::int64_t kept = 0;
  for (std::int64_t i = 0; i < f.lin.count; ++i) {
    const LinearTerm t = a.lin[static_cast<std::size_t>(f.lin.begin + i)];
    if (!std::binary_search(vars.begin(), vars.end(), t.var)) a.lin[static_cast<std::size_t>(f.lin.begin + kept++)] = t;
  }
  f.lin.count = static_cast<std::int32_t>(kept);
  a.set_spans(f, {}, {static_cast<std::int64_t>(a.nl.size()), static_cast<std::int64_t>(vars.size())});
  a.nl.insert(a.nl.end(), vars.begin(), vars.end());
  f.kind = RowKind::nonlinear;
}

}  // namespace

void finish_analysis(Analysis& a, int threads) {
  const auto n_obj = static_cast<std::int64_t>(a.obj.size());
  const std::int64_t total = n_obj + static_cast<std::int64_t>(a.con.size());
  auto form = [&](std::int64_t r) -> RowForm& {
    return r < n_obj ? a.obj[static_cast<std::size_t>(r)] : a.con[static_cast<std::size_t>(r - n_obj)];
  };
  // Semidefinite blocks leave quadratic rows as they are: the cone solver
  // takes both. (An objective is never one.)
  for (RowForm& f : a.obj) f.semidefinite = false;
  bool any_nonlinear = false, general = false;
#pragma omp parallel for num_threads(std::max(threads, 1)) if (threads > 1) schedule(static) \
    reduction(||                                                                             \
              : any_nonlinear, general)
  for (std::int64_t r = 0; r < total; ++r) {
    const RowForm& f = form(r);
    any_nonlinear = any_nonlinear || f.kind == RowKind::nonlinear;
    general = general || (f.kind == RowKind::nonlinear && !f.semidefinite);
  }
  a.any_nonlinear = any_nonlinear;
  if (general) {
    std::vector<std::int32_t> vars;
    for (std::int64_t r = 0; r < total; ++r) demote_quadratic(form(r), a, vars);
    if (!a.fits()) throw std::bad_alloc();
  }
  std::int64_t con_nonz = 0, qc_nonz = 0, nlp_con_nonz = 0, nlp_obj_nonz = 0, nlp_cons = 0, sdp_rows = 0, sdp_nonz = 0;
#pragma omp parallel for num_threads(std::max(threads, 1)) if (threads > 1) schedule(static) \
    reduction(+ : con_nonz, qc_nonz, nlp_con_nonz, nlp_obj_nonz, nlp_cons, sdp_rows, sdp_nonz)
  for (std::int64_t r = 0; r < total; ++r) {
    const RowForm& f = form(r);
    const std::int64_t quad = a.quad_of(f).count, nl = a.nl_of(f).count;
    qc_nonz += quad;
    if (r < n_obj) {
      nlp_obj_nonz += nl;
      continue;
    }
    con_nonz += f.lin.count;
    if (f.semidefinite) {
      ++sdp_rows;
      sdp_nonz += nl;
      continue;
    }
    nlp_con_nonz += nl;
    nlp_cons += f.kind == RowKind::nonlinear;
  }
  a.con_nonz = con_nonz;
  a.qc_nonz = qc_nonz;
  a.nlp_con_nonz = nlp_con_nonz;
  a.nlp_obj_nonz = nlp_obj_nonz;
  a.nlp_cons = static_cast<std::int32_t>(nlp_cons);
  a.sdp_rows = static_cast<std::int32_t>(sdp_rows);
  a.sdp_nonz = sdp_nonz;
}

EvalContext context_of(const Program& p) {
  EvalContext ctx;
  ctx.numbers = p.numbers.data();
  ctx.n_numbers = static_cast<std::int64_t>(p.numbers.size());
  ctx.n_vars = p.n_vars;
  return ctx;
}

int analyse_program(const Program& p, const EvalContext& ctx, Analysis& a, std::int32_t* error_row) {
  // Where each row lies, as PXloadNLPCode is handed it.
  std::vector<std::int32_t> starts, lengths;
  for (const RowCodes* list : {&p.objectives, &p.rows})
    for (const RowCode& r : *list) {
      starts.push_back(static_cast<std::int32_t>(r.start));
      lengths.push_back(r.length);
    }
  CodeRows rows;
  rows.n_obj = static_cast<std::int32_t>(p.objectives.size());
  rows.n_rows = static_cast<std::int32_t>(p.rows.size());
  rows.obj_start = starts.data();
  rows.obj_length = lengths.data();
  rows.row_start = starts.data() + rows.n_obj;
  rows.row_length = lengths.data() + rows.n_obj;
  std::vector<std::uint8_t> keep;
  return recognise_rows(ctx, p.code.data(), rows, 1, nullptr, a, keep, error_row);
}

}  // namespace pelka
