// The global solver: spatial branch and bound over the instruction code.
//
// Every node is a box of the variables. Bounds are tightened by interval
// propagation through the rows (forward ranges, backward narrowing); a
// linear relaxation of the box, built from the rows' trees with McCormick
// envelopes for products and quotients, tangents and secants for convex and
// concave functions and the ranges of every other function, gives a lower
// bound from CLP; points of the relaxation and local solves on Ipopt give
// incumbents. A box whose bound does not beat the incumbent by the gap
// tolerance is dropped; the others are split on an integer variable that is
// fractional, else on a variable of the worst-relaxed function. The
// solution is "Global optimal" (OPTIMAL) only when the gap has closed.
// A function without an interval form gives PXERR_UNSUPPORTED_FUNCTION.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <queue>

#include "../../backends/lp_backend.h"
#include "analysis/analysis.h"
#include "analysis/lp_form.h"
#include "code/interval.h"
#include "solve/nonlinear.h"
#include "store/params.h"

namespace pelka {
namespace {

constexpr int REFINE_ROUNDS = 4;  // rounds of tangents at the relaxation's point
// A cap on the passes tighten makes over the rows; it stops sooner once a pass moves no bound
// noticeably.
constexpr int TIGHTEN_ROUNDS = 8;
// Relative mismatch between a relaxed function's column and its true value below which
// branch_variable does not treat it as worth splitting for.
constexpr double VIOLATION_TOL = 1e-7;

struct Term {
  std::int32_t col;
  double coef;
};

// An affine form over the relaxation's columns.
struct Affine {
  // A column may occur more than once until compress has run; add just appends.
  std::vector<Term> terms;
  double c = 0.0;
  // Adds s times o. o must be another object, since appending to the vector being walked would
  // invalidate the loop.
  void add(const Affine& o, double s) {
    for (const Term& t : o.terms) terms.push_back({t.col, s * t.coef});
    c += s * o.c;
  }
  // Sorts by column, sums repeated columns and drops those that cancel, in place: {2: 1, 0: 3, 2:
  // -1} becomes {0: 3}. The write index k never passes the read index i, so nothing unread is
  // overwritten. The constant c is left as it is.
  void compress() {
    std::sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) { return a.col < b.col; });
    std::size_t k = 0;
    for (std::size_t i = 0; i < terms.size();) {
      Term t = terms[i++];
      while (i < terms.size() && terms[i].col == t.col) t.coef += terms[i++].coef;
      if (t.coef != 0.0) terms[k++] = t;
    }
    terms.resize(k);
  }
  // x has to cover the auxiliary columns too when the form uses them, so a relaxation's point fits
  // here but a point of the model's variables alone may not.
  double at(const std::vector<double>& x) const {
    double v = c;
    for (const Term& t : terms) v += t.coef * x[static_cast<std::size_t>(t.col)];
    return v;
  }
};

// A function of the model: linear terms, or a tree.
struct Function {
  bool linear = true;
  double constant = 0.0;
  std::vector<LinearTerm> lin;
  RowTape tape;
  double lo = -IV_INF, up = IV_INF;  // the range its value must lie in (rows)
};

// A node's relaxed function: where its value lives and how it was relaxed.
struct Relaxed {
  // 0 is the objective and i + 1 is row i, the same numbering as iv_.
  std::int32_t fn = 0;
  std::int32_t node = 0;
  std::int32_t col = 0;  // the auxiliary column of its value
  // May differ from the tape's instruction: a product of two equal factors is stored as PX_INS_SQR
  // with one argument.
  int op = 0;
  std::vector<Affine> args;  // the arguments' forms
  std::int32_t uni = -1;     // the one variable argument of a one-argument function
  // The constant argument where there is one: p in x ^ p, c in c ^ x, the numerator in c / x.
  double param = 0.0;
  bool const_base = false;  // c ^ x
  // With Shape::none and no product, quotient, max or min row, the value is held by its column's
  // range alone.
  Shape shape = Shape::none;
};

// Means lo <= form <= up with the form's own constant included; relax_and_solve moves that
// constant into the bounds when it fills the LP.
struct Row {
  double lo, up;
  Affine form;
};

// The bound is in the minimised sense and comes from the parent's relaxation. It stays valid for a
// child because the child's box lies inside the parent's.
struct Node {
  std::vector<Interval> box;
  double bound = -IV_INF;
  int depth = 0;
};

// A priority_queue keeps the greatest element on top, so comparing with > puts the least bound
// there.
struct NodeOrder {
  bool operator()(const Node& a, const Node& b) const { return a.bound > b.bound; }
};

// The form of an affine instruction (a sum, a difference, a multiple, a
// quotient by a constant) from its arguments' forms, in forms[k]. False
// for any other instruction.
bool affine_node(const RowTape& t, std::size_t k, std::vector<Affine>& forms) {
  const int op = t.op(k);
  auto arg = [&](std::int32_t i) { return static_cast<std::size_t>(t.arg(k, i)); };
  auto is_const = [&](std::int32_t i) { return t.is_constant(arg(i)); };
  Affine out;
  switch (op) {
    case PX_INS_PLUS:
    case PX_INS_SUM:
    case PX_INS_MINUS:
    case PX_INS_AVG: {
      // For an average both sides are halved: 2x + 4 and 6 give x + 2 and then x + 5.
      const double s = op == PX_INS_AVG ? 0.5 : 1.0;
      // Takes the first argument's form by move, so forms[arg(0)] must not be needed again after
      // this.
      out = std::move(forms[arg(0)]);
      if (s != 1.0) {
        for (Term& term : out.terms) term.coef *= s;
        out.c *= s;
      }
      out.add(forms[arg(1)], op == PX_INS_MINUS ? -1.0 : s);
      forms[k] = std::move(out);
      return true;
    }
    case PX_INS_NEGATE:
    case PX_INS_POSATE:
    case PX_INS_PERCENT: {
      const double s = op == PX_INS_NEGATE ? -1.0 : (op == PX_INS_PERCENT ? 0.01 : 1.0);
      out.add(forms[arg(0)], s);
      forms[k] = std::move(out);
      return true;
    }
    case PX_INS_MULTIPLY:
    case PX_INS_MULTMULT:
      // When both factors are constant the first is taken as the multiplier and the other's form
      // holds just a constant, so 3 * 4 becomes the form 12 without terms.
      if (is_const(0) || is_const(1)) {
        const std::int32_t c = is_const(0) ? 0 : 1;
        out.add(forms[arg(1 - c)], t.constant(arg(c)));
        forms[k] = std::move(out);
        return true;
      }
      break;
    case PX_INS_DIVIDE:
      // A zero divisor is not folded, as 1 / 0 would put an infinite coefficient in the form; the
      // instruction is then handled as a nonlinear one.
      if (is_const(1) && t.constant(arg(1)) != 0.0) {
        out.add(forms[arg(0)], 1.0 / t.constant(arg(1)));
        forms[k] = std::move(out);
        return true;
      }
      break;
    default: break;
  }
  return false;
}

// The search itself. run calls setup once and then, for each box it takes, tighten,
// relax_and_solve, the two ways to find points (try_point and local_solve) and branch_variable.
// These share iv_, lp_rows_ and relaxed_, which describe the box last worked on, so
// branch_variable has to follow the relaxation of the same box. Bounds and incumbent values are
// kept in the minimised sense throughout and turned back with sense_ when they leave the class.
class GlobalSolver {
 public:
  GlobalSolver(Model& m) : m_(m), ctx_(solve_context(m)) {}
  int run(int* status);

 private:
  int setup();
  bool tighten(std::vector<Interval>& box);
  bool forward(std::size_t f, const std::vector<Interval>& box);
  bool relax_and_solve(const std::vector<Interval>& box, double& bound, std::vector<double>& x, bool& solved);
  void build(const std::vector<Interval>& box);
  void relax_node(std::size_t f, std::size_t k, std::vector<Affine>& forms);
  void add_uni_cut(const Relaxed& r, double t, bool below);
  void add_uni_cuts(const Relaxed& r, const Interval& ia);
  void add_mccormick(const Affine& x, const Interval& ix, const Affine& y, const Interval& iy, const Affine& w,
                     const Interval& iw);
  double true_value(const Relaxed& r, const std::vector<double>& x);
  int branch_variable(const std::vector<double>& x, const std::vector<Interval>& box, double& at);
  void try_point(std::vector<double> x, const std::vector<Interval>& box);
  void local_solve(const std::vector<double>& x0, const std::vector<Interval>& box);
  void take_incumbent(const std::vector<double>& x, double value, const backend::NlpResult* r);
  int report(std::int64_t open);
  bool limit_reached(std::int64_t open);
  int finish(int* status);
  double gap_target() const;
  // Any type other than 'C' counts as integer.
  bool integral(std::int32_t j) const { return nlp_.var_type[static_cast<std::size_t>(j)] != 'C'; }

  Model& m_;
  EvalContext ctx_;
  NlpProblem nlp_;
  std::int32_t n_ = 0;
  // Multiplying by it turns an objective value into the minimised sense, and multiplying again
  // turns it back.
  double sense_ = 1.0;
  Function obj_;
  std::vector<Function> rows_;
  // Slot 0 belongs to the objective and slot i + 1 to row i. forward fills a slot; tighten then
  // narrows it, and relax_node reads it.
  std::vector<std::vector<Interval>> iv_;  // per function: node ranges
  std::vector<Interval> root_box_;
  // local_solve writes a box into nlp_ and puts these back afterwards.
  std::vector<double> x_lower_, x_upper_;  // the model's own bounds
  double settled_floor_ = IV_INF;          // the least bound of boxes dropped unsplit
  // Defaults; setup replaces the relative gap and the feasibility tolerance when their parameters
  // are positive.
  double rel_gap_ = 1e-5, abs_gap_ = 1e-6, feas_tol_ = 1e-6;
  bool depth_first_ = false;

  // The relaxation of the current box.
  std::vector<double> col_lo_, col_up_;
  // Holds the model's rows mixed with envelope rows and cuts. Tangents found while refining are
  // appended, and build clears all of it for the next box.
  std::vector<Row> lp_rows_;
  Affine lp_obj_;
  // Left by the last build and read by branch_variable to find the function relaxed worst.
  std::vector<Relaxed> relaxed_;

  // The incumbent, in the minimised sense.
  bool have_incumbent_ = false;
  // Stays at IV_INF until a point is found, so taking the minimum with it changes nothing before
  // then.
  double incumbent_ = IV_INF;
  std::vector<double> best_x_;
  backend::NlpResult best_nlp_;
  bool best_has_duals_ = false;
  double lower_ = -IV_INF;

  SolveLimits limits_;
  std::int64_t iterations_ = 0, nodes_ = 0;
  int stop_ = 0;  // the library status of an early stop
  std::unique_ptr<backend::LpBackend> lp_ = backend::make_clp_backend();
  std::unique_ptr<backend::NlpBackend> local_ = backend::make_ipopt_backend();
};

// The interval code and the LP backend use different constants for infinity; this maps one to the
// other and passes finite bounds through.
double lp_bound(double v) { return v >= IV_INF ? backend::INF : (v <= -IV_INF ? -backend::INF : v); }

// Builds the nonlinear problem, then splits the objective and each row into a linear form or a
// recorded tape, and sets the root box, tolerances and limits. A nonzero return is a library
// status, and run must not go on to the search with it.
int GlobalSolver::setup() {
  const Program& p = m_.program;
  const Analysis& a = m_.analysis;
  NlpOptions o = nlp_options_of(m_.params);
  if (int rc = nlp_.build(m_, ctx_, o); rc != 0) return rc;
  n_ = p.n_vars;
  sense_ = nlp_.sense;
  auto make = [&](const RowForm& form, const RowCode& code, Function& f) {
    f.constant = form.constant;
    if (form.kind == RowKind::linear) {
      f.linear = true;
      for (std::int64_t k = 0; k < form.lin.count; ++k) f.lin.push_back(a.lin[form.lin.begin + k]);
      return 0;
    }
    f.linear = false;
    if (int rc = f.tape.record(ctx_, p.code.data() + code.start, code.length); rc != 0) return rc;
    // Every function of a variable must have an interval form.
    for (std::size_t k = 0; k < f.tape.size(); ++k) {
      if (f.tape.is_constant(k) || f.tape.is_variable(k)) continue;
      // This test comes before the one for inactive instructions, so a user function is refused
      // even when its arguments do not depend on a variable.
      if (f.tape.op(k) == PX_INS_USER) return PXERR_UNSUPPORTED_FUNCTION;
      if (!f.tape.is_active(k)) continue;
      // A trial call to learn whether the instruction has an interval form at all. Arguments get
      // the harmless range [1, 2] except constants, which keep their real value; any other error
      // code is ignored here, since it may depend on the trial ranges.
      std::vector<Interval> args(static_cast<std::size_t>(f.tape.n_args(k)), Interval{1.0, 2.0});
      for (std::int32_t i = 0; i < f.tape.n_args(k); ++i) {
        const auto at = static_cast<std::size_t>(f.tape.arg(k, i));
        if (f.tape.is_constant(at)) args[static_cast<std::size_t>(i)] = point(f.tape.constant(at));
      }
      Interval out;
      if (interval_apply(f.tape.op(k), args.data(), f.tape.n_args(k), out) == PXERR_UNSUPPORTED_FUNCTION)
        return PXERR_UNSUPPORTED_FUNCTION;
    }
    return 0;
  };
  // Without an objective obj_ keeps its defaults, a linear function with no terms, whose value is
  // 0.
  if (!p.objectives.empty())
    if (int rc = make(a.obj[0], p.objectives[0], obj_); rc != 0) return rc;
  rows_.resize(p.rows.size());
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    if (int rc = make(a.con[i], p.rows[i], rows_[i]); rc != 0) return rc;
    double lo, up;
    // Linear functions are held without their constant, trees with it.
    row_bounds(p.row_type[i], rows_[i].linear ? rows_[i].constant : 0.0, p.row_range.empty() ? 0.0 : p.row_range[i], lo,
               up);
    rows_[i].lo = lo <= -backend::INF ? -IV_INF : lo;
    rows_[i].up = up >= backend::INF ? IV_INF : up;
  }
  // One slot more than there are rows, for the objective in slot 0.
  iv_.resize(rows_.size() + 1);
  const double vbd = double_param(m_.params, PX_PARAM_GOP_VARIABLE_BOUND);
  // A variable without bounds is searched within plus or minus this limit, so the bound and the
  // claim of a global optimum hold for that box. With the parameter unset or not positive the
  // limit is 1e10.
  const double box_limit = vbd > 0 ? vbd : 1e10;
  root_box_.resize(static_cast<std::size_t>(n_));
  for (std::int32_t j = 0; j < n_; ++j) {
    const auto k = static_cast<std::size_t>(j);
    root_box_[k] = {std::max(nlp_.x_lower[k], -box_limit), std::min(nlp_.x_upper[k], box_limit)};
    // Rounds inward, as 1.2 to 3.7 becomes 2 to 3. The 1e-9 keeps a bound that is an integer but
    // for rounding: 2.0000000001 gives 2, not 3.
    if (integral(j)) root_box_[k] = {std::ceil(root_box_[k].lo - 1e-9), std::floor(root_box_[k].hi + 1e-9)};
  }
  const double rel = double_param(m_.params, PX_PARAM_GOP_REL_GAP);
  if (rel > 0) rel_gap_ = rel;
  const double feas = double_param(m_.params, PX_PARAM_NLP_FEASIBILITY_TOLERANCE);
  if (feas > 0) feas_tol_ = feas;
  // 0 selects depth first; any other value takes the open box of least bound.
  depth_first_ = int_param(m_.params, PX_PARAM_GOP_BOX_SELECTION) == 0;
  limits_ = limits_of(m_.params, SolverClass::global);
  // Copied here because local_solve overwrites the bounds in nlp_ from its first call on.
  x_lower_ = nlp_.x_lower;
  x_upper_ = nlp_.x_upper;
  return 0;
}

// Forward ranges of function f's tree over the box; false when empty.
bool GlobalSolver::forward(std::size_t f, const std::vector<Interval>& box) {
  // The objective is f = 0, row i is f = i + 1.
  Function& fn = f == 0 ? obj_ : rows_[f - 1];
  std::vector<Interval>& iv = iv_[f];
  const RowTape& t = fn.tape;
  iv.resize(t.size());
  std::vector<Interval> args;
  // An instruction's arguments come before it on the tape, so one pass in order finds their ranges
  // ready. The results stay in iv_[f] for tighten and relax_node.
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (t.is_constant(k)) iv[k] = point(t.constant(k));
    else if (t.is_variable(k)) iv[k] = box[static_cast<std::size_t>(t.variable(k))];
    else {
      args.resize(static_cast<std::size_t>(t.n_args(k)));
      for (std::int32_t i = 0; i < t.n_args(k); ++i)
        args[static_cast<std::size_t>(i)] = iv[static_cast<std::size_t>(t.arg(k, i))];
      if (interval_apply(t.op(k), args.data(), t.n_args(k), iv[k]) != 0) iv[k] = Interval{};
      if (iv[k].empty()) return false;
    }
  }
  return true;
}

// Narrows the box in place with the rows alone; the objective and the incumbent play no part.
// False means some range became empty, so the box holds no feasible point and can be dropped. When
// it returns false the box is left half narrowed and must not be used further.
bool GlobalSolver::tighten(std::vector<Interval>& box) {
  for (int round = 0; round < TIGHTEN_ROUNDS; ++round) {
    // Kept to judge at the end of the round whether the pass was worth repeating.
    const std::vector<Interval> before = box;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      Function& f = rows_[i];
      if (f.linear) {
        // lo <= sum a_j x_j <= up: each term against the others' range.
        double min_sum = 0, max_sum = 0;
        // Infinite terms are counted apart from the finite sums, so that a row with a single
        // infinite term can still bound that term from the others.
        int min_inf = 0, max_inf = 0;
        for (const LinearTerm& t : f.lin) {
          const Interval& x = box[static_cast<std::size_t>(t.var)];
          // The least and greatest value of the term; a negative coefficient swaps which end of x
          // gives which.
          const double a = t.coef * (t.coef > 0 ? x.lo : x.hi), b = t.coef * (t.coef > 0 ? x.hi : x.lo);
          if (a <= -IV_INF / 2) ++min_inf;
          else min_sum += a;
          if (b >= IV_INF / 2) ++max_inf;
          else max_sum += b;
        }
        // The sums stay those of the box before this loop. Ranges narrowed meanwhile make them
        // wider than needed, which costs strength but no feasible point. For 2x + 3y <= 12 with
        // both variables in [0, 10], x drops to 6 and y to 4, apart from the small slack added
        // below.
        for (const LinearTerm& t : f.lin) {
          Interval& x = box[static_cast<std::size_t>(t.var)];
          const double a = t.coef * (t.coef > 0 ? x.lo : x.hi), b = t.coef * (t.coef > 0 ? x.hi : x.lo);
          // The others' range.
          const bool a_inf = a <= -IV_INF / 2, b_inf = b >= IV_INF / 2;
          // Takes the term's own share out of the sum; one other infinite term is enough to leave
          // no bound. In x + y <= 5 with x >= 1 and y unbounded below, y gets others_min = 1 and
          // so y <= 4, while x gets nothing.
          const double others_min = (min_inf - (a_inf ? 1 : 0)) > 0 ? -IV_INF : min_sum - (a_inf ? 0 : a);
          const double others_max = (max_inf - (b_inf ? 1 : 0)) > 0 ? IV_INF : max_sum - (b_inf ? 0 : b);
          double lo = f.up < IV_INF && others_min > -IV_INF ? f.up - others_min : IV_INF;   // a x <= lo
          double hi = f.lo > -IV_INF && others_max < IV_INF ? f.lo - others_max : -IV_INF;  // a x >= hi
          // The names cross over here: hi holds the lower limit of a x and lo the upper one, so
          // this is in the right order.
          Interval ax{hi, lo};
          if (ax.lo <= -IV_INF && ax.hi >= IV_INF) continue;
          // Dividing by a negative coefficient swaps the ends: -2x in [-8, 4] gives x in [-2, 4].
          // Infinite ends are set by hand so that they are not scaled into ordinary numbers.
          Interval xs = t.coef > 0 ? Interval{ax.lo <= -IV_INF ? -IV_INF : ax.lo / t.coef,
                                              ax.hi >= IV_INF ? IV_INF : ax.hi / t.coef}
                                   : Interval{ax.hi >= IV_INF ? -IV_INF : ax.hi / t.coef,
                                              ax.lo <= -IV_INF ? IV_INF : ax.lo / t.coef};
          // Widens the result by a relative 1e-9, so that rounding in the sums does not cut off a
          // point lying exactly on the row. Infinite ends count as 0 when the size is measured.
          const double e = 1e-9 * (1 + std::max(std::fabs(xs.lo < -IV_INF / 2 ? 0 : xs.lo),
                                                std::fabs(xs.hi > IV_INF / 2 ? 0 : xs.hi)));
          x = meet(x, {xs.lo - e, xs.hi + e});
          if (x.empty()) return false;
        }
        continue;
      }
      // Returns false as soon as the row's function has no value anywhere in the box.
      if (!forward(i + 1, box)) return false;
      std::vector<Interval>& iv = iv_[i + 1];
      const RowTape& t = f.tape;
      // The last instruction is the row's value, and it has to lie within the row's bounds. This
      // is where the row's restriction enters the tree.
      iv.back() = meet(iv.back(), {f.lo, f.up});
      if (iv.back().empty()) return false;
      std::vector<Interval> args;
      // Runs from the root down, so each instruction has its final range before it narrows its
      // arguments, and the narrowing reaches the variables in one pass.
      for (std::size_t k = t.size(); k-- > 0;) {
        if (t.is_constant(k)) continue;
        if (t.is_variable(k)) {
          Interval& x = box[static_cast<std::size_t>(t.variable(k))];
          // A variable may stand at several leaves; each one narrows the same box entry, and the
          // rows that follow in this round already see the result.
          x = meet(x, iv[k]);
          if (x.empty()) return false;
          continue;
        }
        if (!t.is_active(k)) continue;
        args.resize(static_cast<std::size_t>(t.n_args(k)));
        for (std::int32_t a = 0; a < t.n_args(k); ++a)
          args[static_cast<std::size_t>(a)] = iv[static_cast<std::size_t>(t.arg(k, a))];
        if (!interval_backward(t.op(k), args.data(), t.n_args(k), iv[k])) return false;
        for (std::int32_t a = 0; a < t.n_args(k); ++a) {
          Interval& target = iv[static_cast<std::size_t>(t.arg(k, a))];
          // Meets rather than assigns, so a range can shrink but not grow.
          target = meet(target, args[static_cast<std::size_t>(a)]);
          if (target.empty()) return false;
        }
      }
    }
    bool changed = false;
    for (std::int32_t j = 0; j < n_; ++j) {
      Interval& x = box[static_cast<std::size_t>(j)];
      if (integral(j)) {
        // Done after the rows of each round, so that the next round starts from whole-number ends,
        // which are often tighter.
        x = {std::ceil(x.lo - 1e-9), std::floor(x.hi + 1e-9)};
        if (x.empty()) return false;
      }
      const Interval& b = before[static_cast<std::size_t>(j)];
      // A move below a thousandth of the width does not count, which stops long runs of tiny
      // gains. From [0, 10] an upper end of 9.98 asks for another round and 9.995 does not, though
      // it is kept in the box.
      const double w = b.bounded() ? b.width() : 1.0;
      if (x.lo > b.lo + 1e-3 * w || x.hi < b.hi - 1e-3 * w) changed = true;
    }
    if (!changed) break;
  }
  return true;
}

void GlobalSolver::add_mccormick(const Affine& x, const Interval& ix, const Affine& y, const Interval& iy,
                                 const Affine& w, const Interval& iw) {
  // The envelope of w = x y over the box; rows whose coefficients are not
  // finite are left out.
  auto row = [&](double cy, double cx, double c, bool at_least) {
    if (!std::isfinite(cy) || !std::isfinite(cx) || !std::isfinite(c) || std::fabs(cy) >= IV_INF / 2 ||
        std::fabs(cx) >= IV_INF / 2 || std::fabs(c) >= 1e200)
      return;
    Row r;
    r.form.add(w, 1.0);
    r.form.add(y, -cy);
    r.form.add(x, -cx);
    r.form.c -= c;
    r.lo = at_least ? 0.0 : -IV_INF;
    r.up = at_least ? IV_INF : 0.0;
    lp_rows_.push_back(std::move(r));
  };
  (void)iw;
  // Two rows from below, then two from above. For x in [1, 3] and y in [2, 5] they are w >= y + 2x
  // - 2, w >= 3y + 5x - 15, w <= 3y + 2x - 6 and w <= y + 5x - 5. At x = 2, y = 3 that leaves w
  // between 5 and 7, around the true 6.
  row(ix.lo, iy.lo, -ix.lo * iy.lo, true);
  row(ix.hi, iy.hi, -ix.hi * iy.hi, true);
  row(ix.hi, iy.lo, -ix.hi * iy.lo, false);
  row(ix.lo, iy.hi, -ix.lo * iy.hi, false);
}

// Value and slope of a one-argument function at t. Where the instruction takes two arguments, the
// constant r.param is put back in its own place, first for c ^ x and c / x, second otherwise. A
// failed evaluation gives NaN and leaves slope untouched, so callers test the value first.
double uni_eval(const EvalContext& ctx, const Relaxed& r, double t, double& slope) {
  double a[2], g[2] = {0, 0}, v = 0.0;
  int n = 1;
  if (r.op == PX_INS_POWER || r.op == PX_INS_LOGB) {
    n = 2;
    if (r.const_base) {
      a[0] = r.param;
      a[1] = t;
    } else {
      a[0] = t;
      a[1] = r.param;
    }
  } else if (r.op == PX_INS_DIVIDE) {
    n = 2;
    a[0] = r.param;
    a[1] = t;
  } else {
    a[0] = t;
  }
  if (local_partials(ctx, r.op, a, n, v, g, nullptr) != 0) return std::nan("");
  // The partial derivative by the argument that moves, which is the second one when the constant
  // comes first.
  slope = r.const_base || r.op == PX_INS_DIVIDE ? g[1] : g[0];
  return v;
}

// Adds the tangent at t as a row, below the function for a convex one and above it for a concave
// one. For a square at t = 3 the value is 9 and the slope 6, giving w >= 6a - 9. The row is valid
// over the whole range on which the shape holds, wherever in it t lies.
void GlobalSolver::add_uni_cut(const Relaxed& r, double t, bool below) {
  double slope = 0.0;
  const double v = uni_eval(ctx_, r, t, slope);
  // Near a vertical tangent, as for a square root at 0, the cut is skipped; the others still hold
  // the value.
  if (!std::isfinite(v) || !std::isfinite(slope) || std::fabs(slope) >= 1e11) return;
  // w >= (or <=) v + slope (a - t)
  Row row;
  row.form.terms.push_back({r.col, 1.0});
  // a is the argument's affine form, not a bare variable, so the row ends up in the columns that
  // form is made of.
  row.form.add(r.args[static_cast<std::size_t>(r.uni)], -slope);
  row.form.c -= v - slope * t;
  row.lo = below ? 0.0 : -IV_INF;
  row.up = below ? IV_INF : 0.0;
  lp_rows_.push_back(std::move(row));
}

// The cuts of a one-argument function of known shape over its argument's
// range ia: tangents at the ends and the middle on the side the shape
// allows, and the secant between the ends on the other.
void GlobalSolver::add_uni_cuts(const Relaxed& r, const Interval& ia) {
  const bool convex = r.shape == Shape::convex;
  std::vector<double> at;
  // The finite ends and a midpoint. If both ends are infinite there is no tangent at first, and
  // the refinement in relax_and_solve is what can add them.
  if (ia.lo > -IV_INF) at.push_back(ia.lo);
  if (ia.hi < IV_INF) at.push_back(ia.hi);
  if (ia.bounded()) at.push_back(ia.mid());
  if (!ia.bounded() && (ia.lo > -IV_INF || ia.hi < IV_INF)) at.push_back(ia.mid());
  if (r.shape != Shape::linear) {
    for (double p : at) add_uni_cut(r, p, convex);
    // A secant needs two finite ends, and a zero width would divide by zero. For a square on [1,
    // 3] it is w <= 4a - 3, which allows 5 at a = 2 where the true value is 4; a narrower box
    // closes that gap.
    if (ia.bounded() && ia.width() > 0) {
      // The secant between the ends, on the other side.
      double s0 = 0, s1 = 0;
      const double v0 = uni_eval(ctx_, r, ia.lo, s0), v1 = uni_eval(ctx_, r, ia.hi, s1);
      if (std::isfinite(v0) && std::isfinite(v1)) {
        const double slope = (v1 - v0) / ia.width();
        Row row;
        row.form.terms.push_back({r.col, 1.0});
        row.form.add(r.args[static_cast<std::size_t>(r.uni)], -slope);
        row.form.c -= v0 - slope * ia.lo;
        // Loosens the secant a little, since rounding in the slope could otherwise cut off the
        // function's own value at an end.
        const double slack = 1e-9 * (1 + std::fabs(v0) + std::fabs(v1));
        row.lo = convex ? -IV_INF : -slack;
        row.up = convex ? slack : IV_INF;
        lp_rows_.push_back(std::move(row));
      }
    }
  }
}

// Gives instruction k its affine form in forms[k]. What affine_node cannot express gets an
// auxiliary column, rows that tie the column to the arguments' forms, and an entry in relaxed_.
// iv_[f] must hold the ranges of the current box and the arguments' forms must be ready.
void GlobalSolver::relax_node(std::size_t f, std::size_t k, std::vector<Affine>& forms) {
  Function& fn = f == 0 ? obj_ : rows_[f - 1];
  const RowTape& t = fn.tape;
  const std::vector<Interval>& iv = iv_[f];
  const int op = t.op(k);
  const std::int32_t n = t.n_args(k);
  auto arg = [&](std::int32_t i) { return static_cast<std::size_t>(t.arg(k, i)); };
  auto is_const = [&](std::int32_t i) { return t.is_constant(arg(i)); };
  if (affine_node(t, k, forms)) return;
  // A nonlinear instruction: its value gets a column of its own.
  Relaxed r;
  r.fn = static_cast<std::int32_t>(f);
  r.node = static_cast<std::int32_t>(k);
  r.op = op;
  // The index is read before the push below, so it is that of the column about to be added.
  r.col = static_cast<std::int32_t>(col_lo_.size());
  // The interval range alone already bounds the value, which is all that a function without known
  // shape gets.
  col_lo_.push_back(iv[k].lo);
  col_up_.push_back(iv[k].hi);
  Affine w;
  w.terms.push_back({r.col, 1.0});
  for (std::int32_t i = 0; i < n; ++i) r.args.push_back(forms[arg(i)]);
  std::int32_t active_args = 0;
  // uni ends as the last argument that is not a constant; it is meaningful just when there is one
  // such argument and is reset otherwise.
  for (std::int32_t i = 0; i < n; ++i)
    if (!is_const(i)) {
      ++active_args;
      r.uni = i;
    }
  // Recognises equal factors made of one column without a constant, such as 2x times 2x. As a
  // product, x in [-2, 2] would allow w = -4 at x = 0; as a square, the tangent at 0 gives w >= 0.
  const bool square = (op == PX_INS_MULTIPLY || op == PX_INS_MULTMULT) && active_args == 2 &&
                      r.args[0].terms.size() == 1 && r.args[1].terms.size() == 1 &&
                      r.args[0].terms[0].col == r.args[1].terms[0].col && r.args[0].c == 0 && r.args[1].c == 0 &&
                      r.args[0].terms[0].coef == r.args[1].terms[0].coef;
  if (square) {
    // From here on the entry has one argument; true_value and uni_eval go by this changed
    // instruction.
    r.op = PX_INS_SQR;
    r.uni = 0;
    r.args.resize(1);
    r.shape = Shape::convex;
  } else if (active_args == 1) {
    const Interval& ia = iv[arg(r.uni)];
    // A power with a positive constant base is convex for any exponent range. With a base of zero
    // or less the shape stays none.
    if (op == PX_INS_POWER && r.uni == 1 && is_const(0) && t.constant(arg(0)) > 0) {
      r.const_base = true;
      r.param = t.constant(arg(0));
      r.shape = Shape::convex;
    } else if (op == PX_INS_POWER || op == PX_INS_LOGB) {
      if (r.uni == 0) {
        r.param = t.constant(arg(1));
        // The shape can depend on the range: x ^ 3 is convex for x >= 0 and concave for x <= 0. A
        // function without a shape on this box may thus get one after a split.
        r.shape = shape_of(op, ia, r.param);
      }
    } else if (op == PX_INS_DIVIDE && r.uni == 1) {
      r.param = t.constant(arg(0));
      r.shape = shape_of(op, ia, r.param);
    } else if (n == 1) {
      r.shape = shape_of(op, ia, 0.0);
    }
  } else {
    r.uni = -1;
  }
  if (r.uni >= 0 && r.shape != Shape::none) {
    add_uni_cuts(r, iv[arg(square ? 0 : r.uni)]);
  } else if ((op == PX_INS_MULTIPLY || op == PX_INS_MULTMULT) && active_args == 2) {
    // Two arguments that vary; a product with a constant factor was already taken by affine_node.
    add_mccormick(r.args[0], iv[arg(0)], r.args[1], iv[arg(1)], w, iv[k]);
  } else if (op == PX_INS_DIVIDE && active_args == 2) {
    // x = w y
    add_mccormick(w, iv[k], r.args[1], iv[arg(1)], r.args[0], iv[arg(0)]);
  } else if (op == PX_INS_MAX || op == PX_INS_MIN) {
    // A maximum is at least each argument and a minimum at most each. The opposite side is held by
    // the column's range alone.
    for (const Affine& a : r.args) {
      Row row;
      row.form.terms.push_back({r.col, 1.0});
      row.form.add(a, -1.0);
      row.lo = op == PX_INS_MAX ? 0.0 : -IV_INF;
      row.up = op == PX_INS_MAX ? IV_INF : 0.0;
      lp_rows_.push_back(std::move(row));
    }
  }
  // r is moved away here, so its column has to be in w by now. To the instructions above, the
  // nonlinear value looks like a single variable.
  relaxed_.push_back(std::move(r));
  forms[k] = std::move(w);
}

// Sets up the columns and rows of the box's relaxation. Columns 0 to n_ - 1 are the model's
// variables and the auxiliary ones follow, so the first n_ entries of an LP solution are a point
// of the model.
void GlobalSolver::build(const std::vector<Interval>& box) {
  col_lo_.assign(static_cast<std::size_t>(n_), 0.0);
  col_up_.assign(static_cast<std::size_t>(n_), 0.0);
  for (std::int32_t j = 0; j < n_; ++j) {
    col_lo_[static_cast<std::size_t>(j)] = box[static_cast<std::size_t>(j)].lo;
    col_up_[static_cast<std::size_t>(j)] = box[static_cast<std::size_t>(j)].hi;
  }
  lp_rows_.clear();
  relaxed_.clear();
  lp_obj_ = Affine{};
  auto function_form = [&](std::size_t f, Affine& out) {
    Function& fn = f == 0 ? obj_ : rows_[f - 1];
    if (fn.linear) {
      for (const LinearTerm& t : fn.lin) out.terms.push_back({t.var, t.coef});
      // A row's constant is left out because setup took it into the row's bounds; the objective
      // has no bounds and keeps it.
      out.c = f == 0 ? fn.constant : 0.0;
      return;
    }
    const RowTape& t = fn.tape;
    std::vector<Affine> forms(t.size());
    // Tape order again, so the forms of the arguments exist when an instruction is relaxed.
    for (std::size_t k = 0; k < t.size(); ++k) {
      if (t.is_constant(k)) forms[k].c = t.constant(k);
      else if (t.is_variable(k)) forms[k].terms.push_back({t.variable(k), 1.0});
      else relax_node(f, k, forms);
    }
    out = std::move(forms.back());
  };
  if (nlp_.has_objective) {
    // relax_and_solve fills the ranges of the rows before calling build; those of the objective
    // are filled here, before relax_node reads them.
    if (!obj_.linear) forward(0, box);
    function_form(0, lp_obj_);
    lp_obj_.compress();
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row r;
    // Appends the envelope rows of this function before the row itself, so a row's place in the LP
    // is not its place in the model.
    function_form(i + 1, r.form);
    r.lo = rows_[i].lo;
    r.up = rows_[i].up;
    lp_rows_.push_back(std::move(r));
  }
}

// Bounds the objective over the box from below. False means the box is proved empty. True with
// solved unset means no LP reached an optimum, and bound is still the parent's. Otherwise x is the
// last optimal point, auxiliary columns included, and bound has been raised where the LP allowed
// it.
bool GlobalSolver::relax_and_solve(const std::vector<Interval>& box, double& bound, std::vector<double>& x, bool& solved) {
  solved = false;
  // Ranges are computed again because the box may have been narrowed by later rows after tighten
  // last used a row's ranges.
  for (std::size_t f = 1; f <= rows_.size(); ++f)
    if (!rows_[f - 1].linear && !forward(f, box)) return false;
  build(box);
  // Up to REFINE_ROUNDS + 1 solves, as the last round solves but adds no more tangents.
  for (int round = 0; round <= REFINE_ROUNDS; ++round) {
    backend::LpProblem lp;
    lp.n_cols = static_cast<std::int32_t>(col_lo_.size());
    lp.n_rows = static_cast<std::int32_t>(lp_rows_.size());
    lp.obj.assign(col_lo_.size(), 0.0);
    for (const Term& t : lp_obj_.terms) lp.obj[static_cast<std::size_t>(t.col)] += sense_ * t.coef;
    lp.col_lower.resize(col_lo_.size());
    lp.col_upper.resize(col_lo_.size());
    for (std::size_t j = 0; j < col_lo_.size(); ++j) {
      lp.col_lower[j] = lp_bound(col_lo_[j]);
      lp.col_upper[j] = lp_bound(col_up_[j]);
    }
    // Counts entries one place up, so that a running sum gives the column starts: columns with 2
    // and 1 entries give 0, 2, 3.
    std::vector<std::int64_t> count(col_lo_.size() + 1, 0);
    for (Row& r : lp_rows_) {
      // Has to come before the counting: the matrix must hold a column once per row, and the
      // counts must match the terms written below.
      r.form.compress();
      for (const Term& t : r.form.terms) ++count[static_cast<std::size_t>(t.col) + 1];
      // The form's constant goes to the other side: w - 6a + 9 >= 0 becomes w - 6a >= -9. Infinite
      // sides are left alone.
      lp.row_lower.push_back(lp_bound(r.lo <= -IV_INF ? -IV_INF : r.lo - r.form.c));
      lp.row_upper.push_back(lp_bound(r.up >= IV_INF ? IV_INF : r.up - r.form.c));
    }
    lp.col_start.assign(col_lo_.size() + 1, 0);
    for (std::size_t j = 0; j < col_lo_.size(); ++j) lp.col_start[j + 1] = lp.col_start[j] + count[j + 1];
    lp.row_index.resize(static_cast<std::size_t>(lp.col_start.back()));
    lp.values.resize(static_cast<std::size_t>(lp.col_start.back()));
    // The next free place of each column. Rows are walked in order, so row indices rise within a
    // column.
    std::vector<std::int64_t> next(lp.col_start.begin(), lp.col_start.end() - 1);
    for (std::size_t i = 0; i < lp_rows_.size(); ++i)
      for (const Term& t : lp_rows_[i].form.terms) {
        const std::int64_t at = next[static_cast<std::size_t>(t.col)]++;
        lp.row_index[static_cast<std::size_t>(at)] = static_cast<std::int32_t>(i);
        lp.values[static_cast<std::size_t>(at)] = t.coef;
      }
    backend::LpSettings settings;
    settings.presolve = false;
    const backend::LpResult r = lp_->solve(lp, settings, nullptr);
    iterations_ += r.iterations;
    // The relaxation contains each feasible point of the box, so if it is empty the box is too.
    if (r.outcome == backend::Outcome::infeasible) return false;
    // After an earlier round succeeded, its x, solved and bound are kept.
    if (r.outcome != backend::Outcome::optimal) {
      // Unbounded or failed: no bound from this box, but it may hold points.
      if (r.outcome == backend::Outcome::unbounded) bound = std::max(bound, -IV_INF);
      return true;
    }
    double value = sense_ * lp_obj_.c;
    for (std::size_t j = 0; j < r.x.size(); ++j) value += lp.obj[j] * r.x[j];
    // Taken slightly low to allow for rounding in the LP, by about 1e-7 for a value of 100. The
    // maximum keeps the parent's bound when that is stronger.
    bound = std::max(bound, value - 1e-9 * (1 + std::fabs(value)));
    x = r.x;
    solved = true;
    if (round == REFINE_ROUNDS) break;
    // Tangents at the relaxation's point where it lies on the wrong side
    // of a convex or concave function.
    bool added = false;
    for (const Relaxed& rel : relaxed_) {
      if (rel.uni < 0 || rel.shape == Shape::none || rel.shape == Shape::linear) continue;
      const double a = rel.args[static_cast<std::size_t>(rel.uni)].at(x);
      double slope = 0;
      const double f = uni_eval(ctx_, rel, a, slope);
      const double w = x[static_cast<std::size_t>(rel.col)];
      if (!std::isfinite(f)) continue;
      const bool convex = rel.shape == Shape::convex;
      // With a square at a = 2 and w = 3 the true value is 4, so the tangent w >= 4a - 4 is added
      // and cuts this point off. An error on the secant's side cannot be mended by a tangent and
      // is left to splitting.
      if ((convex && w < f - 1e-7 * (1 + std::fabs(f))) || (!convex && w > f + 1e-7 * (1 + std::fabs(f)))) {
        add_uni_cut(rel, a, convex);
        added = true;
      }
    }
    if (!added) break;
  }
  return true;
}

// Evaluates the function at its arguments' values in the relaxation. An inner function thus enters
// with its column's value, so the error measured is that of this function alone. NaN means it
// could not be evaluated.
double GlobalSolver::true_value(const Relaxed& r, const std::vector<double>& x) {
  std::vector<double> a(r.args.size());
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = r.args[i].at(x);
  double v = 0.0;
  if (r.op == PX_INS_SQR) return a[0] * a[0];
  if (apply_function(r.op, a.data(), static_cast<int>(a.size()), v) != 0) return std::nan("");
  return v;
}

// Chooses the variable to split and sets at to the point; -1 means there is nothing left worth
// splitting, and at is then of no use. x may be empty, when no LP was solved.
int GlobalSolver::branch_variable(const std::vector<double>& x, const std::vector<Interval>& box, double& at) {
  // A fractional integer variable first.
  int best = -1;
  double worst = 1e-6;
  for (std::int32_t j = 0; j < n_; ++j) {
    if (!integral(j) || x.empty()) continue;
    const double v = x[static_cast<std::size_t>(j)];
    const double frac = std::fabs(v - std::round(v));
    if (frac > worst) {
      worst = frac;
      best = j;
      // Halfway between the neighbours: 2.3 gives 2.5, from which run makes the boxes up to 2 and
      // from 3.
      at = std::floor(v) + 0.5;
    }
  }
  if (best >= 0) return best;
  // The variable of the worst-relaxed function with the widest box.
  auto width_of = [&](std::int32_t j) {
    const Interval& b = box[static_cast<std::size_t>(j)];
    const Interval& r = root_box_[static_cast<std::size_t>(j)];
    const double w = b.bounded() ? b.width() : IV_INF;
    return r.bounded() && r.width() > 0 ? w / r.width() : w;
  };
  // A box already as thin as rounding is not split again, and an integer variable needs two values
  // left; without this the search could split for ever.
  auto splittable = [&](std::int32_t j) {
    const Interval& b = box[static_cast<std::size_t>(j)];
    return b.width() > 1e-9 * (1 + std::fabs(b.lo) + std::fabs(b.hi)) && (!integral(j) || b.width() >= 1);
  };
  double worst_violation = VIOLATION_TOL;
  const Relaxed* culprit = nullptr;
  if (!x.empty())
    for (const Relaxed& r : relaxed_) {
      const double f = true_value(r, x);
      const double w = x[static_cast<std::size_t>(r.col)];
      // Relative for large values and absolute near 0. A function that cannot be evaluated at the
      // point counts as infinitely wrong and goes first.
      const double v = std::isfinite(f) ? std::fabs(w - f) / (1 + std::fabs(f)) : IV_INF;
      if (v > worst_violation) {
        worst_violation = v;
        culprit = &r;
      }
    }
  // Stays empty when the relaxation's point satisfies all functions within the tolerance; best is
  // then -1 and the box is settled.
  std::vector<std::int32_t> candidates;
  if (culprit != nullptr) {
    const Function& fn = culprit->fn == 0 ? obj_ : rows_[static_cast<std::size_t>(culprit->fn) - 1];
    // Walks the culprit's subtree with a stack and collects its variables. One that occurs twice
    // is listed twice, which does no harm to a search for the widest.
    std::vector<std::size_t> todo{static_cast<std::size_t>(culprit->node)};
    while (!todo.empty()) {
      const std::size_t k = todo.back();
      todo.pop_back();
      if (fn.tape.is_variable(k)) candidates.push_back(fn.tape.variable(k));
      else if (!fn.tape.is_constant(k))
        for (std::int32_t i = 0; i < fn.tape.n_args(k); ++i)
          todo.push_back(static_cast<std::size_t>(fn.tape.arg(k, i)));
    }
  } else if (x.empty()) {
    for (std::int32_t j = 0; j < n_; ++j) candidates.push_back(j);
  }
  double widest = 0.0;
  for (std::int32_t j : candidates) {
    if (!splittable(j)) continue;
    const double w = width_of(j);
    if (w > widest) {
      widest = w;
      best = j;
    }
  }
  if (best < 0 && culprit != nullptr) {
    // Every variable of that function is settled: split the widest of all.
    for (std::int32_t j = 0; j < n_; ++j) {
      if (!splittable(j) || nlp_.var_type.empty()) continue;
      const double w = width_of(j);
      if (w > widest) {
        widest = w;
        best = j;
      }
    }
  }
  if (best < 0) return -1;
  const Interval& b = box[static_cast<std::size_t>(best)];
  const double v = x.empty() ? b.mid() : x[static_cast<std::size_t>(best)];
  if (b.bounded()) {
    // The relaxation's point is used when it falls in the middle 60 percent, otherwise the
    // midpoint, so neither child is a sliver: in [0, 10] a point at 3 stays, one at 1 becomes 5.
    const double lo = b.lo + 0.2 * b.width(), hi = b.hi - 0.2 * b.width();
    at = v > lo && v < hi ? v : b.mid();
  } else {
    at = b.mid();
  }
  // Half-integral, so that rounding down and up in run gives two different neighbours and no
  // integer is lost or shared.
  if (integral(best)) at = std::floor(at) + 0.5;
  return best;
}

// Accepts a feasible point if its value, in the minimised sense, is better by more than rounding.
// r is the local solve it came from, whose duals are kept; it is null for a point that was merely
// tested.
void GlobalSolver::take_incumbent(const std::vector<double>& x, double value, const backend::NlpResult* r) {
  if (value >= incumbent_ - 1e-12 * (1 + std::fabs(value))) return;
  incumbent_ = value;
  best_x_ = x;
  have_incumbent_ = true;
  best_has_duals_ = r != nullptr;
  if (r != nullptr) best_nlp_ = *r;
  // The callback sees the value in the model's own sense. A nonzero answer sets stop_, which the
  // main loop looks at before the next box.
  if (report_incumbent(m_, m_.callbacks.gop, m_.callbacks.gop_data, sense_ * value, x.data()) != 0)
    stop_ = PXERR_USER_INTERRUPT;
}

// Tests the relaxation's point as a solution: auxiliary columns cut off, moved into the box,
// integers rounded. It costs two evaluations, so run does it for each solved box.
void GlobalSolver::try_point(std::vector<double> x, const std::vector<Interval>& box) {
  x.resize(static_cast<std::size_t>(n_));
  for (std::int32_t j = 0; j < n_; ++j) {
    double& v = x[static_cast<std::size_t>(j)];
    v = std::clamp(v, box[static_cast<std::size_t>(j)].lo, box[static_cast<std::size_t>(j)].hi);
    if (integral(j)) v = std::round(v);
  }
  const double inf = nlp_.infeasibility(x.data());
  // A negative figure is refused as well as one above the tolerance.
  if (inf < 0 || inf > feas_tol_) return;
  double f = 0.0;
  if (nlp_.objective_value(x.data(), f) != 0) return;
  take_incumbent(x, sense_ * f, nullptr);
}

// Runs Ipopt inside the box from x0, or from the middle of the box when x0 is empty. It can supply
// an incumbent but no bound: a failed solve says nothing about the box.
void GlobalSolver::local_solve(const std::vector<double>& x0, const std::vector<Interval>& box) {
  for (std::int32_t j = 0; j < n_; ++j) {
    const auto k = static_cast<std::size_t>(j);
    double lo = box[k].lo, up = box[k].hi;
    double s = x0.empty() ? box[k].mid() : x0[k];
    s = std::clamp(s, lo, up);
    // Both bounds are set to the rounded start, so integer variables are fixed and Ipopt sees a
    // continuous problem.
    if (integral(j)) lo = up = s = std::round(s);
    nlp_.x_lower[k] = lo <= -IV_INF ? -backend::NLP_INF : lo;
    nlp_.x_upper[k] = up >= IV_INF ? backend::NLP_INF : up;
    nlp_.start_point[k] = s;
  }
  backend::NlpSettings settings = nlp_settings_of(m_.params);
  settings.constraint_tolerance = feas_tol_;
  settings.time_limit = limits_.remaining();
  const backend::NlpResult r = local_->solve(nlp_, settings, nullptr);
  // Restored before any return, because infeasibility tests and finish use nlp_ as the whole model
  // afterwards.
  nlp_.x_lower = x_lower_;
  nlp_.x_upper = x_upper_;
  iterations_ += r.iterations;
  if (r.outcome != backend::NlpOutcome::optimal || r.x.empty() || r.infeasibility > feas_tol_) return;
  double f = 0.0;
  if (nlp_.objective_value(r.x.data(), f) != 0) return;
  take_incumbent(r.x, sense_ * f, &r);
}

// The larger of the two tolerances: an incumbent of 200 gives 0.002 at the default relative gap,
// one of 0 gives the absolute 1e-6. It makes sense once there is an incumbent.
double GlobalSolver::gap_target() const { return std::max(abs_gap_, rel_gap_ * std::fabs(incumbent_)); }

// Hands the state of the search to the progress callback, turned back to the model's sense;
// nonzero asks for a stop.
int GlobalSolver::report(std::int64_t open) {
  LiveFigures& l = m_.live;
  l.iterations = iterations_;
  l.steps = nodes_;
  l.active = open;
  l.has_bound = true;
  l.objective = have_incumbent_ ? sense_ * incumbent_ : 0.0;
  l.bound = sense_ * lower_;
  l.status = have_incumbent_ ? PX_STATUS_FEASIBLE : PX_STATUS_UNKNOWN2;
  return report_progress(m_);
}

// Sets up, searches until no box is open, the gap has closed or a limit is met, and leaves the
// result to finish. Boxes wait in one of two containers, a stack for depth first or a heap by
// bound.
int GlobalSolver::run(int* status) {
  m_.error_row = -1;
  m_.live = LiveFigures{};
  if (local_ == nullptr || lp_ == nullptr) return solver_not_loaded(m_, status);
  if (int rc = setup(); rc != 0) {
    // A numeric error in the model is told through the status with return code 0 and the row at
    // fault; other errors are returned as their own code.
    if (rc == PXERR_NUMERIC_ERROR) {
      m_.error_row = nlp_.error_row;
      return fail_solve(m_, status, 0, PX_STATUS_NUM_ERR);
    }
    return fail_solve(m_, status, rc, PX_STATUS_UNKNOWN2);
  }
  char line[200];
  std::snprintf(line, sizeof line, "GOP: %d variables, %zu rows; gap tolerance %g", n_, rows_.size(), rel_gap_);
  log_line(m_, line);
  if (report(0) != 0) return fail_solve(m_, status, PXERR_USER_INTERRUPT, PX_STATUS_UNKNOWN2);

  std::priority_queue<Node, std::vector<Node>, NodeOrder> best_first;
  std::vector<Node> depth_first;
  auto push = [&](Node&& node) {
    if (depth_first_) depth_first.push_back(std::move(node));
    else best_first.push(std::move(node));
  };
  auto open = [&] { return static_cast<std::int64_t>(depth_first_ ? depth_first.size() : best_first.size()); };
  auto pop = [&] {
    Node node;
    if (depth_first_) {
      node = std::move(depth_first.back());
      depth_first.pop_back();
    } else {
      // top() gives a const reference, so the node is copied here and not moved.
      node = best_first.top();
      best_first.pop();
    }
    return node;
  };
  auto least_open = [&] {
    double b = IV_INF;
    // The stack is not ordered by bound, so all of it is scanned; the heap has its least on top.
    if (depth_first_)
      for (const Node& nd : depth_first) b = std::min(b, nd.bound);
    else if (!best_first.empty()) b = best_first.top().bound;
    return b;
  };
  Node root;
  root.box = root_box_;
  // An infeasible root is not pushed, so the loop does not run and finish reports the outcome
  // without an incumbent.
  bool infeasible_root = !tighten(root.box);
  if (!infeasible_root) {
    // Passes a copy of the start point, as local_solve writes to nlp_.start_point while reading
    // its argument.
    local_solve(nlp_.start_point.empty() ? std::vector<double>{} : std::vector<double>(nlp_.start_point), root.box);
    push(std::move(root));
  }
  bool exhausted = true;
  while (open() > 0) {
    if (stop_ != 0) {
      exhausted = false;
      break;
    }
    // No open box can hold anything below its own bound, so the least of them bounds what is still
    // to be found.
    lower_ = std::min(least_open(), incumbent_);
    if (have_incumbent_ && incumbent_ - lower_ <= gap_target()) break;
    if (limit_reached(open())) {
      exhausted = false;
      break;
    }
    Node node = pop();
    ++nodes_;
    // Tested again on leaving the queue, since the incumbent may have improved after the box was
    // pushed; it saves the LP solves.
    if (have_incumbent_ && node.bound >= incumbent_ - gap_target()) continue;
    if (!tighten(node.box)) continue;
    double bound = node.bound;
    std::vector<double> x;
    bool solved = false;
    if (!relax_and_solve(node.box, bound, x, solved)) continue;
    if (solved) try_point(x, node.box);
    // Local solves are dear, so they run near the root and then at every sixteenth node.
    if (node.depth < 3 || nodes_ % 16 == 0) local_solve(x, node.box);
    if (have_incumbent_ && bound >= incumbent_ - gap_target()) continue;
    double at = 0.0;
    const int j = branch_variable(x, node.box, at);
    if (j < 0) {
      // Nothing left to split: the box is as good as a point.
      if (solved) local_solve(x, node.box);
      // The box is given up without proof that it holds nothing better, so its bound is
      // remembered. With an incumbent of 10 and such a box at 9, the final bound is 9 and the
      // result is not called optimal.
      if (!have_incumbent_ || bound < incumbent_ - gap_target()) settled_floor_ = std::min(settled_floor_, bound);
      continue;
    }
    for (int side = 0; side < 2; ++side) {
      Node child;
      child.box = node.box;
      child.bound = bound;
      child.depth = node.depth + 1;
      Interval& b = child.box[static_cast<std::size_t>(j)];
      // A continuous variable has at as an end of both boxes, so no point falls between them; for
      // an integer one the gap between the neighbours holds no integer.
      if (side == 0) b.hi = integral(j) ? std::floor(at) : at;
      else b.lo = integral(j) ? std::ceil(at) : at;
      if (!b.empty()) push(std::move(child));
    }
  }
  // With no box left each was dropped as empty, split, or no better than the incumbent by more
  // than the gap; the exceptions come in through settled_floor_ below.
  if (open() == 0 && exhausted) lower_ = incumbent_;
  else lower_ = std::min(least_open(), incumbent_);
  lower_ = std::min(lower_, settled_floor_);

  return finish(status);
}

// The time or iteration limit reached, or an interrupt asked for by the
// progress callback: true, with stop_ telling which.
bool GlobalSolver::limit_reached(std::int64_t open) {
  // The first limit that applies names the stop. Iterations of CLP and Ipopt count together, and a
  // negative iteration limit means none.
  if (limits_.out_of_time()) stop_ = PXERR_TIME_LIMIT;
  else if (limits_.iterations >= 0 && iterations_ >= limits_.iterations) stop_ = PXERR_ITERATION_LIMIT;
  else if (report(open) != 0) stop_ = PXERR_USER_INTERRUPT;
  return stop_ != 0;
}

// The solution of the search as it ended: the incumbent with the duals of a
// local solve there, the bound reached, the status.
int GlobalSolver::finish(int* status) {
  Solution s;
  const bool integers = std::any_of(nlp_.var_type.begin(), nlp_.var_type.end(), [](char c) { return c != 'C'; });
  s.solved_kind = integers ? PX_KIND_GLOBAL_MINLP : PX_KIND_GLOBAL_NLP;
  s.steps = nodes_;
  if (have_incumbent_) {
    // Duals from a local solve at the incumbent, with integers fixed.
    if (!best_has_duals_) {
      std::vector<Interval> box = root_box_;
      local_solve(best_x_, box);
    }
    if (best_has_duals_)
      store_point(m_, nlp_, best_x_, best_nlp_.lambda.data(), best_nlp_.z_lower.data(), best_nlp_.z_upper.data(), s);
    else store_point(m_, nlp_, best_x_, nullptr, nullptr, nullptr, s);
    // An early stop rules out optimality even if the gap looks closed.
    const bool closed = stop_ == 0 && incumbent_ - lower_ <= gap_target();
    s.status = closed ? PX_STATUS_OPTIMAL : PX_STATUS_FEASIBLE;
    s.bound = sense_ * (closed ? std::max(lower_, incumbent_ - gap_target()) : lower_);
  } else {
    s.status = stop_ == 0 ? PX_STATUS_INFEASIBLE : PX_STATUS_UNKNOWN2;
    s.bound = sense_ * lower_;
  }
  // Turns the interval infinity into the one callers of the library know.
  if (std::fabs(s.bound) >= IV_INF) s.bound = s.bound > 0 ? PX_INFINITY : -PX_INFINITY;
  finish_solve(m_, std::move(s), "GOP", iterations_, status);
  // An integer program's result is read through the integer solution's
  // queries too.
  if (integers) publish_integer_solution(m_);
  // 0 for a search that ran to its end, else the code of the early stop, even if an incumbent was
  // stored.
  return stop_;
}

}  // namespace

int solve_global(Model& m, int* status) {
  GlobalSolver g(m);
  return g.run(status);
}

}  // namespace pelka

namespace pelka::api {

// Checks the handle before reading the model and the model before its program. Integer variables
// send even a linear model to the global search; a continuous linear one goes to the LP solver.
int PXsolveGOP(pxModel handle, int* status) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (!m->loaded) return PXERR_NO_MODEL_LOADED;
  const Program& p = m->program;
  const bool integers = std::any_of(p.var_type.begin(), p.var_type.end(), [](char t) { return t != 'C'; });
  auto linear = [](const RowForm& f) { return f.kind == RowKind::linear; };
  const Analysis& a = m->analysis;
  // A linear program's optimum is global.
  if (!integers && std::all_of(a.obj.begin(), a.obj.end(), linear) && std::all_of(a.con.begin(), a.con.end(), linear))
    return solve_lp(*m, PX_METHOD_FREE, status);
  return checked_answer(*m, solve_global(*m, status), "GOP", status);
}

}  // namespace pelka::api
