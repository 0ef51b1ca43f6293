// The integer program of a model, with its reformulations.
//
// Linearisation runs a nonlinear row's program on affine values (terms, a
// constant and the interval the value lies in). ABS, MIN, MAX, IF, the
// comparisons and AND, OR, NOT over such values become new columns and
// rows: binaries that say which case holds, tied to the values by big-M
// rows. M is the interval's bound where that is finite, else the big-M
// parameter; a strict comparison keeps the delta parameter apart.
#include "analysis/mip_form.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "analysis/lp_form.h"
#include "code/code_walk.h"
#include "code/functions.h"
#include "store/params.h"

namespace pelka {

using backend::INF;

namespace {

// Bounds pass through here before they reach the builder, so the code below needs to test against
// INF alone.
double to_backend(double v) { return v >= PX_INFINITY ? INF : (v <= -PX_INFINITY ? -INF : v); }
bool finite(double v) { return v > -INF && v < INF; }

// An infinite operand gives exactly INF or -INF, so finite() still recognises the result after
// further sums.
double add_bound(double x, double y) {
  if (x >= INF || y >= INF) return INF;
  if (x <= -INF || y <= -INF) return -INF;
  return x + y;
}

// A factor of 0 gives 0 even for an infinite bound, where plain multiplication would give NaN. A
// negative factor turns INF into -INF.
double mul_bound(double s, double v) {
  if (s == 0.0) return 0.0;
  if (!finite(v)) return (s > 0) == (v > 0) ? INF : -INF;
  return s * v;
}

// An affine value over the columns and the interval it lies in.
struct Affine {
  // The terms are in no order and may name a variable twice; merged() joins them when a row is
  // stored. A value whose terms cancel, such as x - x, therefore does not count as constant().
  std::vector<LinearTerm> terms;
  double c = 0.0;
  // The interval includes the constant c. It may be wider than the values really taken, but big-M
  // values rest on it, so it must not be narrower.
  double lo = 0.0, hi = 0.0;
  bool boolean = false;  // takes only the values 0 and 1
  bool constant() const { return terms.empty(); }
};

Affine constant_value(double v) {
  Affine a;
  a.c = a.lo = a.hi = v;
  a.boolean = v == 0.0 || v == 1.0;
  return a;
}

// A negative factor swaps the ends: [2, 5] times -1 gives -2 and -5, put in order as [-5, -2]. The
// boolean mark is lost unless the value is a constant 0 or 1.
Affine scaled(Affine a, double s) {
  for (LinearTerm& t : a.terms) t.coef *= s;
  a.c *= s;
  const double lo = mul_bound(s, a.lo), hi = mul_bound(s, a.hi);
  a.lo = std::min(lo, hi);
  a.hi = std::max(lo, hi);
  a.boolean = a.constant() && (a.c == 0.0 || a.c == 1.0);
  return a;
}

// Gives a + sb b. A negative sb takes b's upper end for the lower bound: [0, 10] minus [2, 5] is
// [-5, 8]. The operands are treated as independent, so x - x over [0, 1] gets [-1, 1].
Affine sum(Affine a, const Affine& b, double sb = 1.0) {
  for (const LinearTerm& t : b.terms) a.terms.push_back({t.var, sb * t.coef});
  a.c += sb * b.c;
  const double blo = mul_bound(sb, sb >= 0 ? b.lo : b.hi), bhi = mul_bound(sb, sb >= 0 ? b.hi : b.lo);
  a.lo = add_bound(a.lo, blo);
  a.hi = add_bound(a.hi, bhi);
  a.boolean = a.constant() && (a.c == 0.0 || a.c == 1.0);
  return a;
}

class Linearizer {
 public:
  // Without logic_ the arithmetic, ABS, MIN and MAX are still handled, but comparisons, AND, OR,
  // NOT, IF and products of two variable values are refused. A big-M or delta that is not positive
  // falls back to the default given here.
  Linearizer(RowBuilder& b, int level, double big_m, double delta)
      : b_(b),
        logic_(level == LINEARIZE_LOGIC || level == LINEARIZE_CHOICE),
        big_m_(big_m > 0 ? big_m : 1e5),
        delta_(delta > 0 ? delta : 1e-6) {}

  // The visitor of walk_row.
  int depth() const { return static_cast<int>(stack_.size()); }
  int number(double v) {
    stack_.push_back(constant_value(v));
    return 0;
  }
  int random(double v) { return number(v); }
  int semidefinite(const std::int32_t*, std::int64_t) { return PXERR_NOT_SUPPORTED; }
  // The interval comes from the builder's column, so the column must exist with its bounds before
  // a row that uses it is linearised.
  int variable(std::int32_t j) {
    Affine a;
    a.terms.push_back({j, 1.0});
    a.lo = b_.col_lower(j);
    a.hi = b_.col_upper(j);
    a.boolean = b_.col_integer(j) && a.lo >= 0.0 && a.hi <= 1.0;
    stack_.push_back(std::move(a));
    return 0;
  }
  // The last n values become the arguments in the order they were pushed, so args[0] is the left
  // operand. They leave the stack before combine runs, and one result takes their place.
  int apply(int op, int n) {
    const auto first = stack_.end() - n;
    std::vector<Affine> args(std::make_move_iterator(first), std::make_move_iterator(stack_.end()));
    stack_.erase(first, stack_.end());
    Affine r;
    if (int rc = combine(op, args, r); rc != 0) return rc;
    stack_.push_back(std::move(r));
    return 0;
  }

  Affine result() { return stack_.back(); }

 private:
  // The M for a bound: its size when finite, else the parameter.
  double m_or_big(double v) const { return finite(v) ? std::max(std::fabs(v), 0.0) : big_m_; }

  std::int32_t binary() { return b_.add_col(0.0, 1.0, true); }
  std::int32_t column(double lo, double hi) { return b_.add_col(finite(lo) ? lo : -INF, finite(hi) ? hi : INF, false); }
  Affine column_value(std::int32_t j, bool boolean = false) {
    Affine a;
    a.terms.push_back({j, 1.0});
    a.lo = b_.col_lower(j);
    a.hi = b_.col_upper(j);
    a.boolean = boolean;
    return a;
  }
  // Adds the row lower <= e <= upper (e's constant moved to the bounds).
  void row(const Affine& e, double lower, double upper) {
    // With e = z + 3, the row e <= 10 is stored as z <= 7. An infinite side is passed on
    // unshifted.
    b_.add_extra_row(e.terms, lower <= -INF ? -INF : lower - e.c, upper >= INF ? INF : upper - e.c);
  }

  int combine(int op, std::vector<Affine>& a, Affine& r) {
    const int n = static_cast<int>(a.size());
    // Constant arguments are evaluated directly, before the operator or the level is looked at. So
    // a function with no linear form is accepted here when its arguments are constants, and MAX(2,
    // 5) gives 5 without a column.
    if (std::all_of(a.begin(), a.end(), [](const Affine& v) { return v.constant(); })) {
      std::vector<double> v;
      for (const Affine& x : a) v.push_back(x.c);
      double out = 0.0;
      if (int rc = apply_function(op, v.data(), n, out); rc != 0) return rc;
      r = constant_value(out);
      return 0;
    }
    switch (op) {
      case PX_INS_PLUS: r = sum(std::move(a[0]), a[1]); return 0;
      case PX_INS_MINUS: r = sum(std::move(a[0]), a[1], -1.0); return 0;
      case PX_INS_NEGATE: r = scaled(std::move(a[0]), -1.0); return 0;
      case PX_INS_POSATE: r = std::move(a[0]); return 0;
      case PX_INS_PERCENT: r = scaled(std::move(a[0]), 0.01); return 0;
      case PX_INS_MULTIPLY: return multiply(a[0], a[1], r);
      case PX_INS_DIVIDE:
        if (!a[1].constant() || a[1].c == 0.0) return PXERR_NOT_SUPPORTED;
        r = scaled(std::move(a[0]), 1.0 / a[1].c);
        return 0;
      case PX_INS_ABS: r = absolute(a[0]); return 0;
      case PX_INS_MIN: r = extreme(a, false); return 0;
      case PX_INS_MAX: r = extreme(a, true); return 0;
      default: break;
    }
    if (!logic_) return PXERR_NOT_SUPPORTED;
    switch (op) {
      // Each comparison becomes a difference tested against a threshold: x >= y as x - y >= 0, x >
      // y as x - y >= delta. For <= and < the operands change places.
      case PX_INS_GTOREQ: r = at_least(sum(a[0], a[1], -1.0), 0.0); return 0;
      case PX_INS_GTHAN: r = at_least(sum(a[0], a[1], -1.0), delta_); return 0;
      case PX_INS_LTOREQ: r = at_least(sum(a[1], a[0], -1.0), 0.0); return 0;
      case PX_INS_LTHAN: r = at_least(sum(a[1], a[0], -1.0), delta_); return 0;
      case PX_INS_EQUAL: r = equal(a[0], a[1]); return 0;
      case PX_INS_NOTEQUAL: r = negation(equal(a[0], a[1])); return 0;
      case PX_INS_AND: r = conjunction(as_boolean(a[0]), as_boolean(a[1])); return 0;
      // x OR y is built as NOT (NOT x AND NOT y), so one set of rows, that of conjunction, serves
      // both operators.
      case PX_INS_OR: r = negation(conjunction(negation(as_boolean(a[0])), negation(as_boolean(a[1])))); return 0;
      case PX_INS_NOT: r = negation(as_boolean(a[0])); return 0;
      // Both branches have been evaluated by now, so any columns and rows they needed are in the
      // model whichever way the condition falls.
      case PX_INS_IF: r = choice(as_boolean(a[0]), a[1], a[2]); return 0;
      default: return PXERR_NOT_SUPPORTED;
    }
  }

  int multiply(Affine& x, Affine& y, Affine& r) {
    if (x.constant()) {
      r = scaled(std::move(y), x.c);
      return 0;
    }
    if (y.constant()) {
      r = scaled(std::move(x), y.c);
      return 0;
    }
    if (!logic_) return PXERR_NOT_SUPPORTED;
    // A binary times a bounded value: z = b e.
    Affine* bin = x.boolean ? &x : (y.boolean ? &y : nullptr);
    if (bin == nullptr) return PXERR_NOT_SUPPORTED;
    const Affine& e = bin == &x ? y : x;
    // Where e has no finite bound the parameter stands in, and the rows below then hold e itself
    // within that range.
    const double lo = finite(e.lo) ? e.lo : -big_m_, hi = finite(e.hi) ? e.hi : big_m_;
    // The range of z is stretched to include 0, the product's value when the binary is 0.
    const std::int32_t z = column(std::min(0.0, lo), std::max(0.0, hi));
    const Affine zv = column_value(z);
    // With e in [2, 5] and b = 1 the last two rows give z <= e and z >= e, so z = e. With b = 0
    // the first two give z = 0, and the others read z <= e - 2 and z >= e - 5, which hold for
    // every e in its range.
    row(sum(zv, *bin, -hi), -INF, 0.0);                // z <= hi b
    row(sum(zv, *bin, -lo), 0.0, INF);                 // z >= lo b
    row(sum(sum(zv, e, -1.0), *bin, -lo), -INF, -lo);  // z <= e - lo (1 - b)
    row(sum(sum(zv, e, -1.0), *bin, -hi), -hi, INF);   // z >= e - hi (1 - b)
    r = zv;
    return 0;
  }

  Affine absolute(const Affine& e) {
    // A value of known sign needs no binary.
    if (e.lo >= 0.0) return e;
    if (e.hi <= 0.0) return scaled(e, -1.0);
    // e = p - q with p, q >= 0 and one of them 0.
    const std::int32_t p = column(0.0, e.hi), q = column(0.0, -e.lo), y = binary();
    const Affine pv = column_value(p), qv = column_value(q), yv = column_value(y, true);
    row(sum(sum(e, pv, -1.0), qv), 0.0, 0.0);
    row(sum(pv, yv, -m_or_big(e.hi)), -INF, 0.0);
    const double mq = m_or_big(-e.lo);
    row(sum(qv, yv, mq), -INF, mq);
    Affine r = sum(pv, qv);
    // The sum would give the upper bound 5 + 3 = 8 for e in [-3, 5]. Since p or q is 0, the larger
    // of the two, 5, is enough.
    r.lo = 0.0;
    r.hi = std::max(e.hi, -e.lo);
    return r;
  }

  // The largest (or smallest) of the values: binaries choose the one that
  // the result equals.
  Affine extreme(const std::vector<Affine>& a, bool largest) {
    if (a.size() == 1) return a[0];
    // The starting ends are neutral for the maximum or minimum taken below. The maximum of values
    // in [0, 4] and [2, 3] lies in [2, 4]: it cannot fall below the largest lower end.
    double lo = largest ? -INF : INF, hi = largest ? -INF : INF;
    for (const Affine& v : a) {
      lo = largest ? std::max(lo, v.lo) : std::min(lo, v.lo);
      hi = largest ? std::max(hi, v.hi) : std::min(hi, v.hi);
    }
    const std::int32_t z = column(lo, hi);
    const Affine zv = column_value(z);
    Affine pick;
    for (const Affine& v : a) {
      const std::int32_t y = binary();
      const Affine yv = column_value(y, true);
      pick = sum(pick, yv);
      if (largest) {
        // The most by which z can exceed v, so that the second row is slack when this value is not
        // the chosen one. For v in [0, 4] and hi = 4, m is 4.
        const double m = m_or_big(add_bound(hi, -v.lo));
        row(sum(zv, v, -1.0), 0.0, INF);             // z >= v
        row(sum(sum(zv, v, -1.0), yv, m), -INF, m);  // z <= v + m (1 - y)
      } else {
        // The mirror case: the most by which v can exceed z.
        const double m = m_or_big(add_bound(v.hi, -lo));
        row(sum(zv, v, -1.0), -INF, 0.0);             // z <= v
        row(sum(sum(zv, v, -1.0), yv, -m), -m, INF);  // z >= v - m (1 - y)
      }
    }
    // Exactly one binary is 1, and its value is both a lower and an upper limit of z, hence equal
    // to it. On a tie either of the equal values may be picked.
    row(pick, 1.0, 1.0);
    return zv;
  }

  // The binary that is 1 exactly when d >= t.
  Affine at_least(const Affine& d, double t) {
    // When the interval already settles the comparison, the answer is a constant and no binary or
    // row is added.
    if (d.lo >= t) return constant_value(1.0);
    if (d.hi <= t - delta_) return constant_value(0.0);
    const double lo = finite(d.lo) ? d.lo : -big_m_, hi = finite(d.hi) ? d.hi : big_m_;
    const std::int32_t y = binary();
    const Affine yv = column_value(y, true);
    // For d in [0, 10], t = 4 and delta = 0.001, y = 1 gives d >= 4 and d <= 10, while y = 0 gives
    // d >= 0 and d <= 3.999. Values between 3.999 and 4 satisfy neither case. With t = delta, as
    // strict comparisons pass it, y = 0 means d <= 0.
    row(sum(d, yv, -(t - lo)), lo, INF);                    // y = 1: d >= t
    row(sum(d, yv, -(hi - t + delta_)), -INF, t - delta_);  // y = 0: d <= t - delta
    return yv;
  }

  // Equality holds when x - y >= 0 and y - x >= 0 both do. A difference that is not 0 but smaller
  // than delta fits neither answer, so the rows exclude it.
  Affine equal(const Affine& x, const Affine& y) {
    return conjunction(at_least(sum(x, y, -1.0), 0.0), at_least(sum(y, x, -1.0), 0.0));
  }

  // Any nonzero value counts as true, so a value that is not already 0 or 1 becomes NOT (v = 0),
  // at the cost of the binaries of equal.
  Affine as_boolean(const Affine& v) {
    if (v.boolean) return v;
    if (v.constant()) return constant_value(v.c != 0.0 ? 1.0 : 0.0);
    return negation(equal(v, constant_value(0.0)));
  }

  // Takes 1 - v, so v must be 0 or 1. No column is needed, but sum clears the boolean mark for a
  // value with terms, and it is set again here.
  Affine negation(const Affine& v) {
    Affine r = sum(constant_value(1.0), v, -1.0);
    r.boolean = true;
    return r;
  }

  Affine conjunction(const Affine& x, const Affine& y) {
    // A true constant leaves the other operand as the result; a false one settles it as 0.
    if (x.constant()) return x.c != 0.0 ? y : constant_value(0.0);
    if (y.constant()) return y.c != 0.0 ? x : constant_value(0.0);
    // The column need not be integer: z <= x, z <= y and z >= x + y - 1 fix it once x and y are 0
    // or 1. For 1 and 0 the second row gives z = 0; for 1 and 1 the last gives z = 1.
    const Affine zv = column_value(column(0.0, 1.0), true);
    row(sum(zv, x, -1.0), -INF, 0.0);
    row(sum(zv, y, -1.0), -INF, 0.0);
    row(sum(sum(zv, x, -1.0), y, -1.0), -1.0, INF);
    return zv;
  }

  Affine choice(const Affine& c, const Affine& x, const Affine& y) {
    if (c.constant()) return c.c != 0.0 ? x : y;
    // Two constant branches need no new column: IF c THEN 7 ELSE 3 is 3 + 4 c.
    if (x.constant() && y.constant()) return sum(y, c, x.c - y.c);  // y + (x - y) c
    const double lo = std::min(x.lo, y.lo), hi = std::max(x.hi, y.hi);
    const Affine zv = column_value(column(lo, hi));
    // Each M bounds the difference that its own row limits: m1 for z - x, m2 for x - z, m3 for z -
    // y, m4 for y - z. That makes the two rows of the branch not taken slack, while those of the
    // branch taken force z to equal it.
    const double m1 = m_or_big(add_bound(hi, -x.lo)), m2 = m_or_big(add_bound(x.hi, -lo));
    const double m3 = m_or_big(add_bound(hi, -y.lo)), m4 = m_or_big(add_bound(y.hi, -lo));
    row(sum(sum(zv, x, -1.0), c, m1), -INF, m1);    // c = 1: z <= x
    row(sum(sum(x, zv, -1.0), c, m2), -INF, m2);    // c = 1: z >= x
    row(sum(sum(zv, y, -1.0), c, -m3), -INF, 0.0);  // c = 0: z <= y
    row(sum(sum(y, zv, -1.0), c, -m4), -INF, 0.0);  // c = 0: z >= y
    return zv;
  }

  RowBuilder& b_;
  bool logic_;
  double big_m_, delta_;
  std::vector<Affine> stack_;
};

// The affine form of a row: its recognised linear part, or its
// linearisation.
int affine_of(const Model& m, const RowForm& f, const RowCode& code, int level, RowBuilder& b, Affine& out) {
  const Analysis& a = m.analysis;
  if (f.kind == RowKind::linear) {
    // The interval is left at 0 for a linear row. The caller may use only the terms and the
    // constant of the result.
    out = Affine{};
    out.c = f.constant;
    for (std::int64_t k = 0; k < f.lin.count; ++k) out.terms.push_back(a.lin[f.lin.begin + k]);
    return 0;
  }
  // A quadratic row is refused at every level; only nonlinear ones are linearised.
  if (f.kind == RowKind::quadratic || level == LINEARIZE_NONE) return PXERR_NOT_SUPPORTED;
  Linearizer lin(b, level, double_param(m.params, PX_PARAM_LINEARIZE_BIG_M),
                 double_param(m.params, PX_PARAM_LINEARIZE_DELTA));
  const EvalContext ctx = context_of(m.program);
  // Only malformed code keeps its own error; any other failure is reported as not supported.
  // Columns and rows added before the failure stay in b, so the caller must give up the builder.
  if (int rc = walk_row(ctx, m.program.code.data() + code.start, code.length, lin); rc != 0)
    return rc == PXERR_INVALID_INSTRUCTION ? rc : PXERR_NOT_SUPPORTED;
  if (lin.depth() != 1) return PXERR_INVALID_INSTRUCTION;
  out = lin.result();
  return 0;
}

}  // namespace

// Columns are only appended, so an index handed out stays valid while more are added.
std::int32_t RowBuilder::add_col(double lower, double upper, bool integer, double obj) {
  lower_.push_back(lower);
  upper_.push_back(upper);
  integer_.push_back(integer ? 1 : 0);
  obj_.push_back(obj);
  return n_cols() - 1;
}

namespace {

// Joins repeated variables and drops those that cancel: x + 2 y - x becomes 2 y. A row left
// without terms is still stored with its bounds.
SparseRow merged(std::vector<LinearTerm> terms, double lower, double upper) {
  std::sort(terms.begin(), terms.end(), [](const LinearTerm& x, const LinearTerm& y) { return x.var < y.var; });
  SparseRow r;
  for (const LinearTerm& t : terms) {
    if (!r.terms.empty() && r.terms.back().var == t.var) r.terms.back().coef += t.coef;
    else r.terms.push_back(t);
  }
  r.terms.erase(std::remove_if(r.terms.begin(), r.terms.end(), [](const LinearTerm& t) { return t.coef == 0.0; }),
                r.terms.end());
  r.lower = lower;
  r.upper = upper;
  return r;
}

}  // namespace

// The model's rows and the added ones are kept in two lists because linearising a model row adds
// rows before that row itself is stored. With finish() writing this list first, model row i stays
// row i of the result.
void RowBuilder::add_row(std::vector<LinearTerm> terms, double lower, double upper) {
  rows_.push_back(merged(std::move(terms), lower, upper));
}

void RowBuilder::add_extra_row(std::vector<LinearTerm> terms, double lower, double upper) {
  extra_.push_back(merged(std::move(terms), lower, upper));
}

void RowBuilder::finish(backend::MipProblem& out) const {
  backend::LpProblem& lp = out.lp;
  const std::size_t n = lower_.size();
  lp.n_cols = static_cast<std::int32_t>(n);
  lp.n_rows = static_cast<std::int32_t>(rows_.size() + extra_.size());
  lp.obj = obj_;
  lp.col_lower = lower_;
  lp.col_upper = upper_;
  out.integer = integer_;
  lp.row_lower.clear();
  lp.row_upper.clear();
  std::vector<std::int64_t> count(n + 1, 0);
  // Both passes go through this function, so they number the rows alike and the counts of the
  // first match the places filled by the second.
  auto each_row = [&](auto&& f) {
    std::int32_t i = 0;
    for (const SparseRow& r : rows_) f(i++, r);
    for (const SparseRow& r : extra_) f(i++, r);
  };
  each_row([&](std::int32_t, const SparseRow& r) {
    lp.row_lower.push_back(r.lower);
    lp.row_upper.push_back(r.upper);
    for (const LinearTerm& t : r.terms) ++count[static_cast<std::size_t>(t.var) + 1];
  });
  lp.col_start.assign(n + 1, 0);
  for (std::size_t j = 0; j < n; ++j) lp.col_start[j + 1] = lp.col_start[j] + count[j + 1];
  lp.row_index.resize(static_cast<std::size_t>(lp.col_start[n]));
  lp.values.resize(static_cast<std::size_t>(lp.col_start[n]));
  // The next free place of each column. The rows are visited in order, so the row indices in a
  // column ascend.
  std::vector<std::int64_t> next(lp.col_start.begin(), lp.col_start.end() - 1);
  each_row([&](std::int32_t i, const SparseRow& r) {
    for (const LinearTerm& t : r.terms) {
      const auto at = static_cast<std::size_t>(next[static_cast<std::size_t>(t.var)]++);
      lp.row_index[at] = i;
      lp.values[at] = t.coef;
    }
  });
}

namespace {

// Special ordered sets (types 1 and 2) as the search's branching objects;
// a set of type 3 (exactly one member 1, the others 0) and a cardinality
// set (at most card members nonzero) as binaries and rows.
void add_sets(const SideData& side, double big_m, RowBuilder& b, MipForm& out) {
  // The bound of a member for its switching rows, with big_m in place of a missing one.
  auto member_bound = [&](std::int32_t j, bool upper) {
    const double v = upper ? b.col_upper(j) : b.col_lower(j);
    return finite(v) ? v : (upper ? big_m : -big_m);
  };
  for (std::size_t k = 0; k < side.set_type.size(); ++k) {
    const auto first = side.set_members.begin() + side.set_start[k];
    const auto last = side.set_members.begin() + side.set_start[k + 1];
    const std::vector<std::int32_t> cols(first, last);
    switch (side.set_type[k]) {
      case 1:
      case 2: {
        backend::SosSet s;
        s.type = side.set_type[k];
        s.cols = cols;
        // The weights 1, 2, 3, ... record the order in which the members are listed.
        for (std::size_t w = 0; w < cols.size(); ++w) s.weights.push_back(static_cast<double>(w + 1));
        out.problem.sos.push_back(std::move(s));
        break;
      }
      case 3: {  // exactly one member is 1, the others 0
        std::vector<LinearTerm> one;
        for (std::int32_t j : cols) {
          b.set_integer(j);
          // The bounds are cut to [0, 1] and not replaced, so a variable the model has fixed at 0
          // or 1 remains fixed.
          b.set_bounds(j, std::max(0.0, b.col_lower(j)), std::min(1.0, b.col_upper(j)));
          one.push_back({j, 1.0});
        }
        b.add_extra_row(std::move(one), 1.0, 1.0);
        break;
      }
      default: {  // cardinality: at most card members are nonzero
        std::vector<LinearTerm> count;
        for (std::int32_t j : cols) {
          const std::int32_t z = b.add_col(0.0, 1.0, true);
          // The two rows say L z <= x <= U z, so z = 0 forces x = 0 and z = 1 allows the member's
          // range. As z may be 1 while x is 0, limiting the sum of the z to the cardinality bounds
          // the nonzero members from above.
          b.add_extra_row({{j, 1.0}, {z, -member_bound(j, true)}}, -INF, 0.0);
          b.add_extra_row({{j, 1.0}, {z, -member_bound(j, false)}}, 0.0, INF);
          count.push_back({z, 1.0});
        }
        b.add_extra_row(std::move(count), -INF, side.set_card[k]);
        break;
      }
    }
  }
}

// Semicontinuous variables: x = 0 or lower <= x <= upper, with a binary
// switch where the lower bound is above 0. Gives, per column, the model
// variable whose switch it is (-1 or beyond the end: none).
std::vector<std::int32_t> add_semicontinuous(const SideData& side, double big_m, RowBuilder& b) {
  std::vector<std::int32_t> owner;
  for (std::size_t k = 0; k < side.semicont_var.size(); ++k) {
    const std::int32_t j = side.semicont_var[k];
    const double lo = to_backend(side.semicont_lower[k]);
    const double up = std::min(to_backend(side.semicont_upper[k]), b.col_upper(j));
    // With no positive lower bound there is no gap between 0 and the range, so tighter bounds do
    // and no switch is added.
    if (lo <= 0.0) {
      b.set_bounds(j, std::max(lo, b.col_lower(j)), up);
      continue;
    }
    const std::int32_t y = b.add_col(0.0, 1.0, true);
    // The new switch is the last column, so the vector grows to end at it; columns passed over get
    // -1.
    owner.resize(static_cast<std::size_t>(y) + 1, -1);
    owner[static_cast<std::size_t>(y)] = j;
    // The lower bound must be 0 for x = 0 to be allowed; the switch rows restore the real one.
    // With the range [2, 10] they read x <= 10 y and x >= 2 y: y = 0 gives x = 0, y = 1 gives 2 <=
    // x <= 10.
    b.set_bounds(j, 0.0, up);
    b.add_extra_row({{j, 1.0}, {y, -(finite(up) ? up : big_m)}}, -INF, 0.0);
    b.add_extra_row({{j, 1.0}, {y, -lo}}, 0.0, INF);
  }
  return owner;
}

// Priorities: the user's, a switch taking its variable's; else binaries
// first when asked.
void set_priorities(const Model& m, const std::vector<std::int32_t>& owner, std::int32_t n_model, std::size_t n_cols,
                    MipForm& out) {
  const SideData& side = m.side;
  if (!side.priority.empty()) {
    out.problem.priority.assign(n_cols, 0);
    for (std::size_t j = 0; j < n_cols; ++j) {
      // A model column uses its own priority and a switch its variable's. Columns from
      // linearisation or from sets have no owner and keep 0.
      const std::int32_t of = j < static_cast<std::size_t>(n_model) ? static_cast<std::int32_t>(j)
                              : j < owner.size()                    ? owner[j]
                                                                    : -1;
      if (of >= 0) out.problem.priority[j] = side.priority[static_cast<std::size_t>(of)];
    }
  } else if (int_param(m.params, PX_PARAM_MIP_BRANCH_PRIORITY) == 4) {
    // Added binaries are included, since the test reads the finished problem and not the model.
    out.problem.priority.assign(n_cols, 0);
    for (std::size_t j = 0; j < n_cols; ++j)
      if (out.problem.integer[j] != 0 && out.problem.lp.col_lower[j] >= 0.0 && out.problem.lp.col_upper[j] <= 1.0)
        out.problem.priority[j] = 1;
  }
}

}  // namespace

// The model's variables become the first columns, so variable j is column j; whatever the
// reformulations add comes after them. On an error out is only partly filled.
int build_mip(const Model& m, MipForm& out) {
  const Program& p = m.program;
  const Analysis& a = m.analysis;
  const SideData& side = m.side;
  const int level = int_param(m.params, PX_PARAM_LINEARIZE);
  const double big_m = double_param(m.params, PX_PARAM_LINEARIZE_BIG_M) > 0
                           ? double_param(m.params, PX_PARAM_LINEARIZE_BIG_M)
                           : 1e5;
  out = MipForm{};
  RowBuilder b;
  for (std::int32_t j = 0; j < p.n_vars; ++j) {
    const auto k = static_cast<std::size_t>(j);
    b.add_col(to_backend(p.lower[k]), to_backend(p.upper[k]), p.var_type[k] != 'C');
  }
  const std::int32_t n_model = p.n_vars;

  // The problem is a minimisation, so a maximised objective has its coefficients negated below.
  // obj_const keeps the model's sign.
  out.sense = !p.obj_sense.empty() && p.obj_sense[0] == PX_MAX ? -1.0 : 1.0;
  if (!a.obj.empty()) {
    Affine obj;
    if (int rc = affine_of(m, a.obj[0], p.objectives[0], level, b, obj); rc != 0) return rc;
    out.obj_const = obj.c;
    // Sized only after affine_of, since linearising the objective may itself add columns. Adding
    // into the array joins repeated variables.
    std::vector<double> coef(static_cast<std::size_t>(b.n_cols()), 0.0);
    for (const LinearTerm& t : obj.terms) coef[static_cast<std::size_t>(t.var)] += out.sense * t.coef;
    for (std::size_t j = 0; j < coef.size(); ++j)
      if (coef[j] != 0.0) {
        b.set_obj(static_cast<std::int32_t>(j), coef[j]);
        // Stays false when every coefficient is zero or cancels.
        out.has_objective = true;
      }
  }
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    Affine row;
    if (int rc = affine_of(m, a.con[i], p.rows[i], level, b, row); rc != 0) return rc;
    double lo, up;
    // The row's constant gives its right-hand side, for a linearised row as for a linear one.
    row_bounds(p.row_type[i], row.c, p.row_range.empty() ? 0.0 : p.row_range[i], lo, up);
    b.add_row(std::move(row.terms), lo, up);
  }

  add_sets(side, big_m, b, out);
  const std::vector<std::int32_t> owner = add_semicontinuous(side, big_m, b);
  // Every column and row must be in the builder by now. set_priorities below reads the integer
  // marks and bounds that this call writes.
  b.finish(out.problem);
  out.added_cols = b.n_cols() - n_model;
  out.added_rows = out.problem.lp.n_rows - static_cast<std::int32_t>(p.rows.size());

  set_priorities(m, owner, n_model, static_cast<std::size_t>(b.n_cols()), out);
  // A start goes to the search only as it stands: not with the columns of a
  // reformulation, and not beside ordered sets, whose branching objects CBC
  // does not check a given point against (it would keep a point that
  // breaks a set and end the search with no feasible solution).
  if (!p.start_point.empty() && out.added_cols == 0 && out.problem.sos.empty())
    out.problem.start.assign(p.start_point.begin(), p.start_point.end());
  return PXERR_NO_ERROR;
}

}  // namespace pelka
