// Second-order cone and semidefinite programs on the cone backend, and
// mixed-integer cone programs by a branch and bound of our own over it.
//
// Recognition: a quadratic row is a second-order cone when its quadratic
// part is positive semidefinite (a convex quadratic row, written as a
// rotated cone) or has one negative eigenvalue whose direction keeps one
// sign over the variables' bounds (||F x + g|| <= h'x + s); a convex
// quadratic objective becomes a cone on an epigraph variable. A row of a
// semidefinite block (EP_POSD) makes its variables a positive-semidefinite
// matrix. Linear equality rows are eliminated first (the cone backend's
// form has none): x = x0 + N z over the variables that stay free.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "../../backends/conic_backend.h"
#include "analysis/lp_form.h"
#include "analysis/quadratic_forms.h"
#include "solve/nonlinear.h"
#include "store/params.h"

namespace pelka {
namespace {

using backend::CONE_INF;
using backend::ConeProblem;

constexpr double TOL = 1e-9;

struct Lin {
  std::vector<std::pair<std::int32_t, double>> terms;  // over the extended variables
  double c = 0.0;
};

// ||u|| <= w
struct ConeRow {
  std::vector<Lin> u;
  Lin w;
};

struct PsdBlock {
  std::int32_t size = 0;
  std::vector<std::array<std::int32_t, 3>> triples;  // variable, i, j (i >= j)
};

double bound_sum(const Lin& l, const Program& p, bool lower) {
  double s = l.c;
  for (auto [v, c] : l.terms) {
    const bool take_lower = (c > 0) == lower;
    const double b = take_lower ? p.lower[static_cast<std::size_t>(v)] : p.upper[static_cast<std::size_t>(v)];
    if (std::fabs(b) >= PX_INFINITY) return lower ? -CONE_INF : CONE_INF;
    s += c * b;
  }
  return s;
}

// The cone of a quadratic form q(x) + a'x + c <= 0, when it is one.
bool cone_of(const Model& m, const DenseQuadratic& q, const std::vector<std::pair<std::int32_t, double>>& lin, double c,
             ConeRow& out) {
  const std::size_t k = q.size();
  std::vector<double> values, v;
  if (k == 0 || !symmetric_eigen(q.q, k, values, v)) return false;
  double big = 0;
  for (double e : values) big = std::max(big, std::fabs(e));
  const double tol = 1e-9 * std::max(1.0, big);
  std::vector<std::size_t> neg;
  for (std::size_t e = 0; e < k; ++e)
    if (values[e] < -tol) neg.push_back(e);
  Lin L;
  L.terms = lin;
  L.c = c;
  out = ConeRow{};
  auto eig_row = [&](std::size_t e, double scale) {
    Lin r;
    for (std::size_t i = 0; i < k; ++i)
      if (std::fabs(v[i * k + e]) > 1e-14) r.terms.push_back({q.vars[i], scale * v[i * k + e]});
    return r;
  };
  if (neg.empty()) {
    // ||F x||^2 <= -L:  ||(2 F x, 1 + L)|| <= 1 - L.
    for (std::size_t e = 0; e < k; ++e)
      if (values[e] > tol) out.u.push_back(eig_row(e, 2 * std::sqrt(values[e])));
    Lin one_plus = L;
    one_plus.c += 1.0;
    out.u.push_back(one_plus);
    out.w = L;
    for (auto& t : out.w.terms) t.second = -t.second;
    out.w.c = 1.0 - L.c;
    return true;
  }
  if (neg.size() != 1) return false;
  // ||F x + g||^2 - (h'x + s)^2 + kk <= 0; the linear part must lie in the
  // span of the quadratic part.
  std::vector<double> a(k, 0.0);
  for (auto [var, coef] : lin) {
    const auto it = std::lower_bound(q.vars.begin(), q.vars.end(), var);
    if (it == q.vars.end() || *it != var) {
      if (std::fabs(coef) > TOL) return false;
      continue;
    }
    a[static_cast<std::size_t>(it - q.vars.begin())] += coef;
  }
  double kk = c, s = 0.0;
  const std::size_t ng = neg[0];
  for (std::size_t e = 0; e < k; ++e) {
    double va = 0;
    for (std::size_t i = 0; i < k; ++i) va += v[i * k + e] * a[i];
    if (e == ng) {
      const double root = std::sqrt(-values[e]);
      s = -va / (2 * root);
      kk += s * s;
    } else if (values[e] > tol) {
      const double root = std::sqrt(values[e]);
      Lin r = eig_row(e, root);
      r.c = va / (2 * root);
      kk -= r.c * r.c;
      out.u.push_back(std::move(r));
    } else if (std::fabs(va) > 1e-7 * (1 + std::fabs(c))) {
      return false;
    }
  }
  if (kk < -1e-9 * (1 + std::fabs(c))) return false;
  if (kk > 0) {
    Lin r;
    r.c = std::sqrt(kk);
    out.u.push_back(std::move(r));
  }
  Lin h = eig_row(ng, std::sqrt(-values[ng]));
  h.c = s;
  const Program& p = m.program;
  if (bound_sum(h, p, true) >= -TOL) {
    out.w = h;
  } else if (bound_sum(h, p, false) <= TOL) {
    for (auto& t : h.terms) t.second = -t.second;
    h.c = -h.c;
    out.w = h;
  } else {
    return false;
  }
  return true;
}

std::vector<std::pair<std::int32_t, double>> lin_terms(const Analysis& a, const RowForm& f) {
  std::vector<std::pair<std::int32_t, double>> t;
  for (std::int64_t k = 0; k < f.lin.count; ++k) {
    // The terms are packed: the fields are copied out, never bound by reference.
    const std::int32_t var = a.lin[f.lin.begin + k].var;
    const double coef = a.lin[f.lin.begin + k].coef;
    t.emplace_back(var, coef);
  }
  return t;
}

bool cone_of_row(const Model& m, std::size_t i, ConeRow& out) {
  const Program& p = m.program;
  const RowForm& f = m.analysis.con[i];
  const char type = p.row_type[i];
  if ((type != 'L' && type != 'G') || (!p.row_range.empty() && p.row_range[i] != 0.0)) return false;
  DenseQuadratic q = quadratic_of(m.analysis, f);
  auto lin = lin_terms(m.analysis, f);
  double c = f.constant;
  if (type == 'G') {
    for (double& x : q.q) x = -x;
    for (auto& t : lin) t.second = -t.second;
    c = -c;
  }
  return cone_of(m, q, lin, c, out);
}

// The semidefinite block of a row that holds only one.
bool psd_of_row(const Model& m, std::size_t i, PsdBlock& out) {
  const Program& p = m.program;
  const RowCode& r = p.rows[i];
  const std::int32_t* code = p.code.data() + r.start;
  if (r.length < 3 || code[0] != PX_INS_EP_POSD) return false;
  const std::int64_t n = code[2];
  if (r.length != 3 + 3 * n) return false;
  out.size = code[1];
  out.triples.clear();
  for (std::int64_t t = 0; t < n; ++t) {
    std::int32_t var = code[3 + 3 * t], a = code[4 + 3 * t], b = code[5 + 3 * t];
    if (a < b) std::swap(a, b);
    if (b < 0 || a >= out.size) return false;
    out.triples.push_back({var, a, b});
  }
  return true;
}

// The whole model in cone form over the extended variables.
struct ConicForm {
  std::int32_t n = 0;  // extended: the model's variables and the epigraph variable
  std::int32_t epigraph = -1;
  Lin objective;  // minimised
  std::vector<double> lower, upper;
  std::vector<char> integer;
  std::vector<Lin> eq;    // = 0
  std::vector<Lin> ineq;  // >= 0
  std::vector<ConeRow> cones;
  std::vector<PsdBlock> psd;
};

int conic_form(const Model& m, ConicForm& form) {
  const Program& p = m.program;
  const Analysis& a = m.analysis;
  form = ConicForm{};
  form.n = p.n_vars;
  const double sense = !p.obj_sense.empty() && p.obj_sense[0] == PX_MAX ? -1.0 : 1.0;
  for (std::int32_t j = 0; j < p.n_vars; ++j) {
    const auto k = static_cast<std::size_t>(j);
    form.lower.push_back(p.lower[k] <= -PX_INFINITY ? -CONE_INF : p.lower[k]);
    form.upper.push_back(p.upper[k] >= PX_INFINITY ? CONE_INF : p.upper[k]);
    form.integer.push_back(p.var_type.empty() || p.var_type[k] == 'C' ? 0 : 1);
  }
  if (!a.obj.empty()) {
    const RowForm& f = a.obj[0];
    if (f.kind == RowKind::nonlinear) return PXERR_NOT_SUPPORTED;
    auto lin = lin_terms(a, f);
    for (auto& t : lin) t.second *= sense;
    if (f.kind == RowKind::quadratic) {
      // min q(x) + a'x  as  min t  s.t.  q(x) + a'x - t <= 0.
      DenseQuadratic q = quadratic_of(a, f);
      for (double& x : q.q) x *= sense;
      form.epigraph = form.n++;
      form.lower.push_back(-CONE_INF);
      form.upper.push_back(CONE_INF);
      form.integer.push_back(0);
      auto with_t = lin;
      with_t.push_back({form.epigraph, -1.0});
      ConeRow cone;
      if (!cone_of(m, q, with_t, 0.0, cone)) return PXERR_NOT_CONVEX;
      form.cones.push_back(std::move(cone));
      form.objective.terms.push_back({form.epigraph, 1.0});
    } else {
      form.objective.terms = lin;
    }
    form.objective.c = sense * f.constant;
  }
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    const RowForm& f = a.con[i];
    if (f.kind == RowKind::quadratic) {
      ConeRow cone;
      if (!cone_of_row(m, i, cone)) return PXERR_NOT_CONVEX;
      form.cones.push_back(std::move(cone));
      continue;
    }
    if (f.kind == RowKind::nonlinear) {
      PsdBlock b;
      if (!psd_of_row(m, i, b)) return PXERR_NOT_SUPPORTED;
      form.psd.push_back(std::move(b));
      continue;
    }
    double lo, up;
    row_bounds(p.row_type[i], f.constant, p.row_range.empty() ? 0.0 : p.row_range[i], lo, up);
    Lin l;
    l.terms = lin_terms(a, f);
    if (lo == up) {
      l.c = -lo;
      form.eq.push_back(l);
      continue;
    }
    if (lo > -backend::INF) {
      Lin g = l;
      g.c = -lo;
      form.ineq.push_back(std::move(g));
    }
    if (up < backend::INF) {
      Lin g = l;
      for (auto& t : g.terms) t.second = -t.second;
      g.c = up;
      form.ineq.push_back(std::move(g));
    }
  }
  return 0;
}

// x = x0 + N z: each extended variable as an affine form over the free ones.
struct Elimination {
  std::vector<std::int32_t> free_vars;  // z_k is variable free_vars[k]
  std::vector<Lin> of;                  // per variable, over z
};

int eliminate(const ConicForm& form, Elimination& el) {
  const auto n = static_cast<std::size_t>(form.n);
  std::vector<std::vector<double>> rows;
  std::vector<double> rhs;
  for (const Lin& l : form.eq) {
    std::vector<double> r(n, 0.0);
    for (auto [v, c] : l.terms) r[static_cast<std::size_t>(v)] += c;
    rows.push_back(std::move(r));
    rhs.push_back(-l.c);
  }
  std::vector<std::int32_t> pivot_of_row;
  std::vector<char> basic(n, 0);
  std::vector<std::size_t> kept;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const std::size_t pr = kept[k];
      const double f = rows[r][static_cast<std::size_t>(pivot_of_row[k])];
      if (f == 0.0) continue;
      for (std::size_t j = 0; j < n; ++j) rows[r][j] -= f * rows[pr][j];
      rhs[r] -= f * rhs[pr];
    }
    std::size_t best = n;
    double big = 1e-9;
    for (std::size_t j = 0; j < n; ++j)
      if (!basic[j] && std::fabs(rows[r][j]) > big && !form.integer[j]) {
        big = std::fabs(rows[r][j]);
        best = j;
      }
    if (best == n)
      for (std::size_t j = 0; j < n; ++j)
        if (!basic[j] && std::fabs(rows[r][j]) > big) {
          big = std::fabs(rows[r][j]);
          best = j;
        }
    if (best == n) {
      if (std::fabs(rhs[r]) > 1e-7 * (1 + std::fabs(rhs[r]))) return PXERR_NO_SOLUTION;  // inconsistent
      continue;
    }
    const double pv = rows[r][best];
    for (double& x : rows[r]) x /= pv;
    rhs[r] /= pv;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const std::size_t pr = kept[k];
      const double f = rows[pr][best];
      if (f == 0.0) continue;
      for (std::size_t j = 0; j < n; ++j) rows[pr][j] -= f * rows[r][j];
      rhs[pr] -= f * rhs[r];
    }
    basic[best] = 1;
    kept.push_back(r);
    pivot_of_row.push_back(static_cast<std::int32_t>(best));
  }
  el.free_vars.clear();
  std::vector<std::int32_t> z_of(n, -1);
  for (std::size_t j = 0; j < n; ++j)
    if (!basic[j]) {
      z_of[j] = static_cast<std::int32_t>(el.free_vars.size());
      el.free_vars.push_back(static_cast<std::int32_t>(j));
    }
  el.of.assign(n, Lin{});
  for (std::size_t j = 0; j < n; ++j)
    if (!basic[j]) el.of[j].terms.push_back({z_of[j], 1.0});
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const std::size_t r = kept[k];
    Lin& l = el.of[static_cast<std::size_t>(pivot_of_row[k])];
    l.c = rhs[r];
    for (std::size_t j = 0; j < n; ++j)
      if (!basic[j] && std::fabs(rows[r][j]) > 1e-14) l.terms.push_back({z_of[j], -rows[r][j]});
  }
  return 0;
}

Lin substitute(const Lin& l, const Elimination& el) {
  Lin out;
  out.c = l.c;
  std::vector<std::pair<std::int32_t, double>> acc;
  for (auto [v, c] : l.terms) {
    const Lin& x = el.of[static_cast<std::size_t>(v)];
    out.c += c * x.c;
    for (auto [z, d] : x.terms) acc.push_back({z, c * d});
  }
  std::sort(acc.begin(), acc.end());
  for (std::size_t i = 0; i < acc.size();) {
    auto t = acc[i++];
    while (i < acc.size() && acc[i].first == t.first) t.second += acc[i++].second;
    if (std::fabs(t.second) > 1e-15) out.terms.push_back(t);
  }
  return out;
}

// The free variables z of a node: those its box pins (lower equal to upper)
// go in as constants, since an interior point needs room on both sides of
// every variable; the others are the cone problem's y.
struct NodeVars {
  std::vector<std::int32_t> y_of;  // per z: its y, -1 when pinned
  std::vector<double> pinned;      // per z: its value when pinned
  std::int32_t n = 0;              // the y

  // z from the cone problem's y.
  std::vector<double> z_of(const std::vector<double>& y) const {
    std::vector<double> z(pinned);
    for (std::size_t k = 0; k < z.size(); ++k)
      if (y_of[k] >= 0) z[k] = y[static_cast<std::size_t>(y_of[k])];
    return z;
  }
  // A form over z as a form over y.
  Lin reduce(const Lin& l) const {
    Lin out;
    out.c = l.c;
    for (auto [z, c] : l.terms) {
      const std::int32_t y = y_of[static_cast<std::size_t>(z)];
      if (y < 0) out.c += c * pinned[static_cast<std::size_t>(z)];
      else out.terms.push_back({y, c});
    }
    return out;
  }
};

bool simple_var(const Lin& x) { return x.terms.size() == 1 && x.c == 0.0 && x.terms[0].second == 1.0; }

NodeVars node_vars(const Elimination& el, const std::vector<double>& lower, const std::vector<double>& upper) {
  NodeVars nv;
  nv.y_of.assign(el.free_vars.size(), 0);
  nv.pinned.assign(el.free_vars.size(), 0.0);
  for (std::size_t j = 0; j < lower.size(); ++j)
    if (simple_var(el.of[j]) && lower[j] == upper[j]) {
      const auto z = static_cast<std::size_t>(el.of[j].terms[0].first);
      nv.y_of[z] = -1;
      nv.pinned[z] = lower[j];
    }
  for (std::int32_t& y : nv.y_of)
    if (y >= 0) y = nv.n++;
  return nv;
}

// The cone problem of the form for the given bounds of the variables.
ConeProblem cone_problem(const ConicForm& form, const Elimination& el, const NodeVars& nv,
                         const std::vector<double>& lower, const std::vector<double>& upper) {
  ConeProblem cp;
  cp.n = nv.n;
  auto over_y = [&](const Lin& l) { return nv.reduce(substitute(l, el)); };
  const Lin obj = over_y(form.objective);
  cp.b.assign(static_cast<std::size_t>(cp.n), 0.0);
  for (auto [z, c] : obj.terms) cp.b[static_cast<std::size_t>(z)] = -c;  // maximise -objective
  cp.lower.assign(static_cast<std::size_t>(cp.n), -CONE_INF);
  cp.upper.assign(static_cast<std::size_t>(cp.n), CONE_INF);
  auto add_ge = [&](const Lin& l) {  // l >= 0:  l.c - sum(-coef) z >= 0
    cp.lp_c.push_back(l.c);
    for (auto [z, c] : l.terms) {
      cp.lp_var.push_back(z);
      cp.lp_val.push_back(-c);
    }
    cp.lp_start.push_back(static_cast<std::int64_t>(cp.lp_var.size()));
  };
  for (std::size_t j = 0; j < lower.size(); ++j) {
    if (simple_var(el.of[j])) {
      const std::int32_t y = nv.y_of[static_cast<std::size_t>(el.of[j].terms[0].first)];
      if (y >= 0) {
        cp.lower[static_cast<std::size_t>(y)] = lower[j];
        cp.upper[static_cast<std::size_t>(y)] = upper[j];
      }
      continue;
    }
    const Lin x = nv.reduce(el.of[j]);
    if (lower[j] > -CONE_INF) {
      Lin g = x;
      g.c -= lower[j];
      add_ge(g);
    }
    if (upper[j] < CONE_INF) {
      Lin g = x;
      for (auto& t : g.terms) t.second = -t.second;
      g.c = upper[j] - x.c;
      add_ge(g);
    }
  }
  for (const Lin& l : form.ineq) add_ge(over_y(l));
  // M(z) = M0 + sum z_i M_i >= 0 in the backend's form C - sum z_i A_i.
  auto put = [&](ConeProblem::Block& b, std::int32_t r, std::int32_t c, const Lin& l) {
    if (l.c != 0.0) b.entries.push_back({0, r, c, l.c});
    for (auto [z, d] : l.terms) b.entries.push_back({z + 1, r, c, -d});
  };
  for (const ConeRow& cone : form.cones) {
    ConeProblem::Block b;
    b.size = static_cast<std::int32_t>(cone.u.size()) + 1;
    const Lin w = over_y(cone.w);
    for (std::int32_t d = 0; d < b.size; ++d) put(b, d, d, w);
    for (std::size_t r = 0; r < cone.u.size(); ++r) put(b, static_cast<std::int32_t>(r) + 1, 0, over_y(cone.u[r]));
    cp.blocks.push_back(std::move(b));
  }
  for (const PsdBlock& psd : form.psd) {
    ConeProblem::Block b;
    b.size = psd.size;
    for (const auto& t : psd.triples) {
      Lin x;
      x.terms.push_back({t[0], 1.0});
      put(b, t[1], t[2], over_y(x));
    }
    cp.blocks.push_back(std::move(b));
  }
  return cp;
}

class ConeRelay : public backend::ConeObserver {
 public:
  ConeRelay(Model& m, double sense, double constant) : offset(constant), m_(m), sense_(sense) {}
  std::int64_t base = 0;
  double offset;  // the objective's constant in the node's problem
  int progress(const backend::ConeIterate& f) override {
    m_.live.iterations = base + f.iteration;
    m_.live.objective = sense_ * (-f.objective + offset);
    return report_progress(m_);
  }

 private:
  Model& m_;
  double sense_;
};

// A node whose box pins every free variable: its rows and blocks are
// constants, feasible or not.
backend::ConeResult constant_result(const ConeProblem& cp) {
  backend::ConeResult r;
  r.outcome = backend::ConeOutcome::optimal;
  for (double c : cp.lp_c)
    if (c < -1e-9 * (1 + std::fabs(c))) r.outcome = backend::ConeOutcome::infeasible;
  for (const ConeProblem::Block& b : cp.blocks) {
    // C + eps I has a Cholesky factor when C is positive semidefinite.
    const auto n = static_cast<std::size_t>(b.size);
    std::vector<double> a(n * n, 0.0);
    double scale = 0.0;
    for (const ConeProblem::Entry& e : b.entries) {
      if (e.matrix != 0) continue;
      a[static_cast<std::size_t>(e.row) * n + static_cast<std::size_t>(e.col)] += e.value;
      scale = std::max(scale, std::fabs(e.value));
    }
    const double eps = 1e-9 * (1 + scale);
    for (std::size_t i = 0; i < n && r.outcome == backend::ConeOutcome::optimal; ++i) {
      for (std::size_t j = 0; j <= i; ++j) {
        double v = a[i * n + j] + (i == j ? eps : 0.0);
        for (std::size_t k = 0; k < j; ++k) v -= a[i * n + k] * a[j * n + k];
        if (i == j) {
          if (v <= 0.0) {
            r.outcome = backend::ConeOutcome::infeasible;
            break;
          }
          a[i * n + i] = std::sqrt(v);
        } else {
          a[i * n + j] = v / a[j * n + j];
        }
      }
    }
  }
  return r;
}

int rc_of(backend::ConeOutcome o) {
  switch (o) {
    case backend::ConeOutcome::iteration_limit: return PXERR_ITERATION_LIMIT;
    case backend::ConeOutcome::time_limit: return PXERR_TIME_LIMIT;
    case backend::ConeOutcome::interrupted: return PXERR_USER_INTERRUPT;
    case backend::ConeOutcome::out_of_memory: return PXERR_OUT_OF_MEMORY;
    case backend::ConeOutcome::error: return PXERR_INTERNAL_ERROR;
    default: return 0;
  }
}

// The kind of program solved: a semidefinite program is a convex program of
// the quadratic family to the caller (PX_KIND_CONVEX_QP, with integers
// PX_KIND_CONVEX_IQP), a second-order cone program a cone program.
int conic_kind(const ConicForm& form, bool integers) {
  if (!form.psd.empty()) return integers ? PX_KIND_CONVEX_IQP : PX_KIND_CONVEX_QP;
  return integers ? PX_KIND_MICONE : PX_KIND_CONE;
}

// The model's point at the reduced variables z.
std::vector<double> point_of(const ConicForm& form, const Elimination& el, const std::vector<double>& z) {
  std::vector<double> x(static_cast<std::size_t>(form.n));
  for (std::size_t j = 0; j < x.size(); ++j) {
    const Lin& l = el.of[j];
    double v = l.c;
    for (auto [k, c] : l.terms) v += c * z[static_cast<std::size_t>(k)];
    x[j] = v;
  }
  return x;
}

// The most fractional integer variable at x (-1: every one is whole
// within the tolerance).
std::int32_t most_fractional(const ConicForm& form, const std::vector<double>& x, double tolerance) {
  std::int32_t branch = -1;
  double worst = tolerance;
  for (std::int32_t j = 0; j < form.n; ++j) {
    if (!form.integer[static_cast<std::size_t>(j)]) continue;
    const double f = std::fabs(x[static_cast<std::size_t>(j)] - std::round(x[static_cast<std::size_t>(j)]));
    if (f > worst) {
      worst = f;
      branch = j;
    }
  }
  return branch;
}

// A node of the branch and bound: the bounds of its box and the bound of
// its parent's relaxation.
struct Box {
  std::vector<double> lower, upper;
  double bound;
};

// Puts the two children of the box, split at x[b], among the open nodes
// (those whose box is not empty), bounded by value. False when x[b] lies
// outside the box, so that a split would give the box again.
bool branch_on(const Box& box, std::size_t b, const std::vector<double>& x, double value, std::vector<Box>& open) {
  const double v = x[b];
  if (std::floor(v) >= box.upper[b] || std::ceil(v) <= box.lower[b]) return false;
  Box down = box, up = box;
  down.upper[b] = std::floor(v);
  up.lower[b] = std::ceil(v);
  down.bound = up.bound = value;
  if (down.upper[b] >= down.lower[b]) open.push_back(std::move(down));
  if (up.lower[b] <= up.upper[b]) open.push_back(std::move(up));
  return true;
}

// The solution at the best point of the search (the integer variables
// rounded): with the rows' duals from a local solve there, the integers
// fixed, when the program is one of functions and that solve reaches the
// same objective; else the point and the slacks of its linear rows.
void store_cone_solution(Model& m, const ConicForm& form, const std::vector<double>& best_x, double sense, double best,
                         const SolveLimits& limits, Solution& s) {
  const Program& p = m.program;
  std::vector<double> x(best_x.begin(), best_x.begin() + p.n_vars);
  for (std::int32_t j = 0; j < p.n_vars; ++j)
    if (form.integer[static_cast<std::size_t>(j)])
      x[static_cast<std::size_t>(j)] = std::round(x[static_cast<std::size_t>(j)]);
  NlpProblem nlp;
  const EvalContext ctx = solve_context(m);
  const bool functions = form.psd.empty() && nlp.build(m, ctx, nlp_options_of(m.params)) == 0;
  if (functions) {
    // The duals of the rows from a local solve at the cone solution, the
    // integer variables fixed.
    nlp.start_point = x;
    for (std::size_t j = 0; j < x.size(); ++j)
      if (form.integer[j]) nlp.x_lower[j] = nlp.x_upper[j] = x[j];
    backend::NlpSettings ns = nlp_settings_of(m.params);
    ns.time_limit = limits.after_search(10.0);
    backend::NlpResult d;
    if (const auto ipopt = backend::make_ipopt_backend(); ipopt != nullptr && ns.time_limit > 0)
      d = ipopt->solve(nlp, ns, nullptr);
    double fd = 0.0;
    const bool same = d.outcome == backend::NlpOutcome::optimal && nlp.objective_value(d.x.data(), fd) == 0 &&
                      std::fabs(sense * fd - best) <= 1e-6 * (1 + std::fabs(best));
    if (same) store_point(m, nlp, x, d.lambda.data(), d.z_lower.data(), d.z_upper.data(), s);
    else store_point(m, nlp, x, nullptr, nullptr, nullptr, s);
  } else {
    s.primal = x;
    s.primal_available = true;
    s.objective = sense * best;
    s.slack.assign(p.rows.size(), 0.0);
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
      const RowForm& f = m.analysis.con[i];
      if (f.kind != RowKind::linear) continue;
      double v = f.constant;
      for (std::int64_t k = 0; k < f.lin.count; ++k)
        v += m.analysis.lin[f.lin.begin + k].coef * x[static_cast<std::size_t>(m.analysis.lin[f.lin.begin + k].var)];
      s.slack[i] = p.row_type[i] == 'G' ? v : -v;
    }
  }
}

// The limit the search has reached before its next node: the time limit,
// or the iteration or node limit; 0 while it may go on.
int limit_reached(const SolveLimits& limits, std::int64_t iterations, std::int64_t nodes) {
  if (limits.out_of_time()) return PXERR_TIME_LIMIT;
  if (limits.iterations >= 0 && iterations >= limits.iterations) return PXERR_ITERATION_LIMIT;
  if (limits.nodes >= 0 && nodes >= limits.nodes) return PXERR_ITERATION_LIMIT;
  return 0;
}

}  // namespace

bool conic_model(const Model& m) {
  if (!quadratic_only(m.analysis)) return false;
  ConicForm form;
  return conic_form(m, form) == 0 && !form.cones.empty();
}

int solve_conic(Model& m, int* status) {
  m.error_row = -1;
  m.live = LiveFigures{};
  const Program& p = m.program;
  ConicForm form;
  if (int rc = conic_form(m, form); rc != 0)
    return fail_solve(m, status, rc == PXERR_NOT_CONVEX ? PXERR_NOT_SUPPORTED : rc, PX_STATUS_UNKNOWN2);
  const bool integers = std::any_of(form.integer.begin(), form.integer.end(), [](char c) { return c != 0; });
  Elimination el;
  if (eliminate(form, el) != 0) {
    Solution s;
    s.status = PX_STATUS_INFEASIBLE;
    s.solved_kind = conic_kind(form, integers);
    finish_solve(m, std::move(s), "CONE", 0, status);
    return 0;
  }
  const double sense = !p.obj_sense.empty() && p.obj_sense[0] == PX_MAX ? -1.0 : 1.0;
  const Lin obj = substitute(form.objective, el);
  SolveLimits limits = limits_of(m.params, SolverClass::minlp);
  if (!integers) limits = limits_of(m.params, SolverClass::nlp);
  char line[200];
  std::snprintf(line, sizeof line, "CONE: %d variables (%zu after %zu equalities), %zu cones, %zu semidefinite blocks",
                form.n, el.free_vars.size(), form.eq.size(), form.cones.size(), form.psd.size());
  log_line(m, line);
  if (report_progress(m) != 0) return fail_solve(m, status, PXERR_USER_INTERRUPT, PX_STATUS_UNKNOWN2);

  const std::unique_ptr<backend::ConeBackend> solver = backend::make_dsdp_backend();
  if (solver == nullptr || !backend::make_ipopt_backend()) return solver_not_loaded(m, status);
  ConeRelay relay(m, sense, obj.c);
  std::int64_t iterations = 0, nodes = 0;
  int rc = 0;
  // Branch and bound over the integer variables (one node without them).
  std::vector<Box> open{{form.lower, form.upper, -CONE_INF}};
  bool have = false, any_failed = false, unbounded = false;
  double best = CONE_INF, least_dropped = CONE_INF;
  std::vector<double> best_x;
  while (!open.empty()) {
    if (rc = limit_reached(limits, iterations, nodes); rc != 0) break;
    // Best bound first.
    auto it = std::min_element(open.begin(), open.end(), [](const Box& a, const Box& b) { return a.bound < b.bound; });
    Box box = std::move(*it);
    open.erase(it);
    if (have && box.bound >= best - 1e-7 * (1 + std::fabs(best))) continue;
    ++nodes;
    m.live.steps = nodes;
    backend::ConeSettings settings;
    settings.iteration_limit = limits.iterations < 0 ? -1 : std::max<std::int64_t>(0, limits.iterations - iterations);
    settings.time_limit = limits.remaining();
    relay.base = iterations;
    const NodeVars nv = node_vars(el, box.lower, box.upper);
    const ConeProblem cp = cone_problem(form, el, nv, box.lower, box.upper);
    relay.offset = nv.reduce(obj).c;
    const backend::ConeResult r = cp.n > 0 ? solver->solve(cp, settings, &relay) : constant_result(cp);
    iterations += r.iterations;
    if (int stop = rc_of(r.outcome); stop != 0) {
      rc = stop;
      break;
    }
    if (r.outcome == backend::ConeOutcome::infeasible) continue;
    if (r.outcome == backend::ConeOutcome::unbounded) {
      unbounded = true;
      break;
    }
    if (r.outcome != backend::ConeOutcome::optimal) {
      any_failed = true;
      least_dropped = std::min(least_dropped, box.bound);
      continue;
    }
    const std::vector<double> z = nv.z_of(r.y);
    const std::vector<double> x = point_of(form, el, z);
    double value = obj.c;
    for (auto [k, c] : obj.terms) value += c * z[static_cast<std::size_t>(k)];
    const std::int32_t branch = most_fractional(
        form, x, std::max(1e-6, double_param(m.params, PX_PARAM_MIP_INTEGRALITY_TOLERANCE)));
    if (branch < 0) {
      if (value < best) {
        best = value;
        best_x = x;
        have = true;
        if (integers && report_incumbent(m, m.callbacks.mip, m.callbacks.mip_data, sense * value, x.data()) != 0) {
          rc = PXERR_USER_INTERRUPT;
          break;
        }
      }
      continue;
    }
    if (!branch_on(box, static_cast<std::size_t>(branch), x, value, open)) {
      // The point lies outside the node's box: branching would give the
      // node again. The cone solver is not to be trusted here.
      any_failed = true;
      least_dropped = std::min(least_dropped, box.bound);
    }
  }
  double bound = best;
  for (const Box& b : open) bound = std::min(bound, b.bound);
  bound = std::min(bound, least_dropped);

  Solution s;
  s.solved_kind = conic_kind(form, integers);
  s.steps = nodes;
  if (have) {
    store_cone_solution(m, form, best_x, sense, best, limits, s);
    const bool closed = rc == 0 && !any_failed && open.empty();
    s.status = closed ? PX_STATUS_OPTIMAL : PX_STATUS_FEASIBLE;
    s.bound = sense * (closed ? best : bound);
  } else if (unbounded) {
    s.status = PX_STATUS_UNBOUNDED;
  } else {
    s.status = rc == 0 && !any_failed ? PX_STATUS_INFEASIBLE : PX_STATUS_UNKNOWN2;
  }
  finish_solve(m, std::move(s), "CONE", iterations, status);
  if (integers) publish_integer_solution(m);
  return rc;
}

}  // namespace pelka
