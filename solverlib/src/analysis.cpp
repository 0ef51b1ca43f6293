// Recognition of linear, quadratic and nonlinear rows in instruction code.
//
// The row's program runs once on symbolic values: a constant, a linear form,
// a quadratic form, or a value with a nonlinear part (a linear part plus the
// set of variables that occur nonlinearly). Terms live in arenas that only
// grow while a row is recognised; in the usual postfix order the two
// operands of an addition lie side by side there, so sums join in place.
#include "analysis.h"

#include <algorithm>
#include <cmath>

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
  for (std::int64_t i = 0; i < a.count; ++i) arena.push_back(arena[a.begin + i]);
  for (std::int64_t i = 0; i < b.count; ++i) arena.push_back(arena[b.begin + i]);
  return {begin, a.count + b.count};
}

}  // namespace

Span Recognizer::merge_lin(Span a, Span b) { return merge_spans(lin_, a, b); }
Span Recognizer::merge_quad(Span a, Span b) { return merge_spans(quad_, a, b); }
Span Recognizer::merge_nl(Span a, Span b) { return merge_spans(nl_, a, b); }

void Recognizer::scale(Sym& v, double s) {
  v.c *= s;
  for (std::int64_t i = 0; i < v.lin.count; ++i) lin_[v.lin.begin + i].coef *= s;
  for (std::int64_t i = 0; i < v.quad.count; ++i) quad_[v.quad.begin + i].coef *= s;
}

void Recognizer::absorb(Sym& v) {
  Span vars{static_cast<std::int64_t>(nl_.size()), 0};
  for (std::int64_t i = 0; i < v.lin.count; ++i) nl_.push_back(lin_[v.lin.begin + i].var);
  for (std::int64_t i = 0; i < v.quad.count; ++i) {
    nl_.push_back(quad_[v.quad.begin + i].var1);
    nl_.push_back(quad_[v.quad.begin + i].var2);
  }
  vars.count = static_cast<std::int64_t>(nl_.size()) - vars.begin;
  v.nl = merge_nl(v.nl, vars);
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
    r.lin.begin = static_cast<std::int64_t>(lin_.size());
    for (std::int64_t i = 0; i < b.lin.count; ++i) {
      LinearTerm t = lin_[b.lin.begin + i];
      lin_.push_back({t.var, t.coef * a.c});
    }
    for (std::int64_t i = 0; i < a.lin.count; ++i) {
      LinearTerm t = lin_[a.lin.begin + i];
      lin_.push_back({t.var, t.coef * b.c});
    }
    r.lin.count = static_cast<std::int64_t>(lin_.size()) - r.lin.begin;
    r.quad.begin = static_cast<std::int64_t>(quad_.size());
    for (std::int64_t i = 0; i < a.lin.count; ++i)
      for (std::int64_t j = 0; j < b.lin.count; ++j) {
        const LinearTerm s = lin_[a.lin.begin + i], t = lin_[b.lin.begin + j];
        quad_.push_back({std::min(s.var, t.var), std::max(s.var, t.var), s.coef * t.coef});
      }
    r.quad.count = static_cast<std::int64_t>(quad_.size()) - r.quad.begin;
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
    case PX_INS_MINUS: scale(args[1], -1.0); r = add(args[0], args[1]); return 0;
    case PX_INS_NEGATE: r = args[0]; scale(r, -1.0); return 0;
    case PX_INS_POSATE: r = args[0]; return 0;
    case PX_INS_PERCENT: r = args[0]; scale(r, 0.01); return 0;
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
          const LinearTerm t = lin_[args[0].lin.begin + i];
          lin_.push_back(t);
        }
        return multiply(args[0], copy, r);
      }
      break;
    case PX_INS_POWER:
      if (args[1].kind == CONST) {
        if (args[1].c == 1.0) { r = args[0]; return 0; }
        if (args[1].c == 2.0 && args[0].kind == LINEAR) {
          Sym x = args[0];
          return combine(PX_INS_SQR, &x, 1, r);
        }
      }
      break;
    case PX_INS_IF:
      if (args[0].kind == CONST) { r = args[0].c != 0.0 ? args[1] : args[2]; return 0; }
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
  Span s{static_cast<std::int64_t>(nl_.size()), n};
  for (std::int64_t t = 0; t < n; ++t) nl_.push_back(code[pos + 3 + 3 * t]);
  return s;
}

int Recognizer::number(double v) {
  Sym s;
  s.c = v;
  stack_.push_back(s);
  return 0;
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

int Recognizer::recognize(const EvalContext& ctx, const std::int32_t* code, std::int64_t length,
                          RowForm& form, Analysis& out) {
  stack_.clear();
  lin_.clear();
  quad_.clear();
  nl_.clear();
  semidefinite_ = false;
  posd_ = Sym{};
  if (int rc = walk_row(ctx, code, length, *this); rc != 0) return rc;
  const bool semidefinite = semidefinite_;
  const Sym posd = posd_;
  Sym result;
  if (semidefinite && stack_.empty()) {
    result = posd;
  } else {
    if (stack_.size() != 1) return PXERR_INVALID_INSTRUCTION;
    result = stack_.back();
    if (semidefinite) result = add(result, posd);
  }

  // Normal form: sorted, duplicates joined, zeros dropped.
  form = RowForm{};
  form.constant = result.c;
  std::vector<std::int32_t> nl(nl_.begin() + result.nl.begin,
                               nl_.begin() + result.nl.begin + result.nl.count);
  std::sort(nl.begin(), nl.end());
  nl.erase(std::unique(nl.begin(), nl.end()), nl.end());

  auto lin_first = lin_.begin() + result.lin.begin;
  std::sort(lin_first, lin_first + result.lin.count,
            [](const LinearTerm& a, const LinearTerm& b) { return a.var < b.var; });
  form.lin.begin = static_cast<std::int64_t>(out.lin.size());
  for (std::int64_t i = 0; i < result.lin.count;) {
    const std::int32_t var = lin_[result.lin.begin + i].var;
    double coef = 0.0;
    for (; i < result.lin.count && lin_[result.lin.begin + i].var == var; ++i)
      coef += lin_[result.lin.begin + i].coef;
    if (coef != 0.0 && !std::binary_search(nl.begin(), nl.end(), var))
      out.lin.push_back({var, coef});
  }
  form.lin.count = static_cast<std::int64_t>(out.lin.size()) - form.lin.begin;

  auto quad_first = quad_.begin() + result.quad.begin;
  std::sort(quad_first, quad_first + result.quad.count, [](const QuadTerm& a, const QuadTerm& b) {
    return a.var1 != b.var1 ? a.var1 < b.var1 : a.var2 < b.var2;
  });
  form.quad.begin = static_cast<std::int64_t>(out.quad.size());
  for (std::int64_t i = 0; i < result.quad.count;) {
    const QuadTerm first = quad_[result.quad.begin + i];
    double coef = 0.0;
    for (; i < result.quad.count && quad_[result.quad.begin + i].var1 == first.var1 &&
           quad_[result.quad.begin + i].var2 == first.var2;
         ++i)
      coef += quad_[result.quad.begin + i].coef;
    if (coef != 0.0) out.quad.push_back({first.var1, first.var2, coef});
  }
  form.quad.count = static_cast<std::int64_t>(out.quad.size()) - form.quad.begin;

  form.nl.begin = static_cast<std::int64_t>(out.nl.size());
  out.nl.insert(out.nl.end(), nl.begin(), nl.end());
  form.nl.count = static_cast<std::int64_t>(nl.size());

  if (result.kind == NONLINEAR) form.kind = RowKind::nonlinear;
  else if (form.quad.count > 0) form.kind = RowKind::quadratic;
  else form.kind = RowKind::linear;
  return 0;
}

namespace {

void demote_quadratic(RowForm& f, Analysis& a) {
  if (f.kind != RowKind::quadratic) return;
  std::vector<std::int32_t> vars;
  for (std::int64_t i = 0; i < f.quad.count; ++i) {
    vars.push_back(a.quad[f.quad.begin + i].var1);
    vars.push_back(a.quad[f.quad.begin + i].var2);
  }
  std::sort(vars.begin(), vars.end());
  vars.erase(std::unique(vars.begin(), vars.end()), vars.end());
  // Linear terms of a variable that is now nonlinear leave the linear part.
  std::int64_t kept = 0;
  for (std::int64_t i = 0; i < f.lin.count; ++i) {
    const LinearTerm t = a.lin[f.lin.begin + i];
    if (!std::binary_search(vars.begin(), vars.end(), t.var)) a.lin[f.lin.begin + kept++] = t;
  }
  f.lin.count = kept;
  f.nl = {static_cast<std::int64_t>(a.nl.size()), static_cast<std::int64_t>(vars.size())};
  a.nl.insert(a.nl.end(), vars.begin(), vars.end());
  f.quad = {};
  f.kind = RowKind::nonlinear;
}

}  // namespace

void finish_analysis(Analysis& a) {
  a.any_nonlinear = false;
  for (const RowForm& f : a.obj) a.any_nonlinear = a.any_nonlinear || f.kind == RowKind::nonlinear;
  for (const RowForm& f : a.con) a.any_nonlinear = a.any_nonlinear || f.kind == RowKind::nonlinear;
  if (a.any_nonlinear) {
    for (RowForm& f : a.obj) demote_quadratic(f, a);
    for (RowForm& f : a.con) demote_quadratic(f, a);
  }
  a.con_nonz = a.qc_nonz = a.nlp_con_nonz = a.nlp_obj_nonz = 0;
  a.nlp_cons = 0;
  for (const RowForm& f : a.obj) {
    a.qc_nonz += f.quad.count;
    a.nlp_obj_nonz += f.nl.count;
  }
  for (const RowForm& f : a.con) {
    a.con_nonz += f.lin.count;
    a.qc_nonz += f.quad.count;
    a.nlp_con_nonz += f.nl.count;
    if (f.kind == RowKind::nonlinear) ++a.nlp_cons;
  }
}

EvalContext context_of(const Program& p) {
  EvalContext ctx;
  ctx.numbers = p.numbers.data();
  ctx.n_numbers = static_cast<std::int64_t>(p.numbers.size());
  ctx.n_vars = p.n_vars;
  return ctx;
}

int analyse_program(const Program& p, const EvalContext& ctx, Analysis& a,
                    std::int32_t* error_row) {
  a = Analysis{};
  Recognizer rec;
  a.obj.resize(p.objectives.size());
  a.con.resize(p.rows.size());
  for (std::size_t i = 0; i < p.objectives.size(); ++i) {
    const RowCode& r = p.objectives[i];
    const int rc = rec.recognize(ctx, p.code.data() + r.start, r.length, a.obj[i], a);
    if (rc != 0) {
      if (error_row) *error_row = -1;
      return rc;
    }
  }
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    const RowCode& r = p.rows[i];
    const int rc = rec.recognize(ctx, p.code.data() + r.start, r.length, a.con[i], a);
    if (rc != 0) {
      if (error_row) *error_row = static_cast<std::int32_t>(i);
      return rc;
    }
  }
  finish_analysis(a);
  return 0;
}

}  // namespace pelka
