// load_bench [--families F,...] [--sizes N,...] [--threads T,...] [--runs R]
//            [--loads clp,code,rows,ready]
//
// Loads linear programs of the three benchmark families (transport,
// facility location, multicommodity flow; ../shared/bench/models.sh) into
// the solver library as the model generator hands them over: the whole
// instruction code at once (PXloadNLPCode) and row by row (the row-wise
// family), on 1 and 8 threads. Beside it, in the same run, CLP loads the
// same LP from CSR arrays (ClpSimplex::loadProblem). For each load it prints
// the time per nonzero, nonzeros per second and the peak memory it added per
// nonzero, and their ratios to CLP's. Then the way from the instruction code
// in hand until CLP can iterate (the load on the most threads given, and a
// dual simplex stopped at iteration 0, presolve off; integer variables
// taken as continuous) against CLP's own load and the same stop.
//
// Nonzeros count every coefficient, the objective's included. The code
// follows the generator's shapes: every row opens with the marker pair
// (USER -101); a term is PUSHVAR j, or PUSHNUM k PUSHVAR j MULTIPLY; sums
// add term by term; a row is "lhs rhs MINUS" with its constants in the
// row's own part of the pool. Inputs are built before the clock starts.
#include <ClpSimplex.hpp>
#include <CoinPackedMatrix.hpp>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pelka.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// ------------------------------------------------------------------ memory

long status_kb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0) return std::atol(line.c_str() + n + 1);
  return 0;
}

// The peak of resident memory that a measured step adds: the resident size
// before it and the high-water mark after it (reset before the step).
struct Peak {
  long before_kb = 0;
  void start() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    before_kb = status_kb("VmRSS:");
  }
  double bytes() const { return 1024.0 * static_cast<double>(status_kb("VmHWM:") - before_kb); }
};

// ------------------------------------------------------------------ models

struct Term {
  int var;
  double coef;
};

// A linear program as the generator hands it over, and the same LP in CSR
// form for CLP.
struct Model {
  std::string name;
  int n_vars = 0;
  std::vector<char> var_type;
  std::vector<double> lower, upper;
  // Instruction code: objective, then the rows.
  std::vector<int> code;
  std::vector<double> numbers;
  int obj_start = 0, obj_length = 0;
  std::vector<int> row_start, row_length;
  std::vector<char> row_type;
  // The constants of the objective (0) and of each row (1 ...) start here;
  // the last entry ends them.
  std::vector<int> number_start;
  // CSR of the rows, the objective and the row bounds.
  std::vector<CoinBigIndex> csr_start{0};
  std::vector<int> csr_index;
  std::vector<double> csr_value, obj, row_lower, row_upper;
  long long nonzeros = 0;  // objective and rows
  long long obj_nonzeros = 0;

  double input_bytes() const {
    return 4.0 * static_cast<double>(code.size() + 3 * row_start.size()) + 8.0 * static_cast<double>(numbers.size()) +
           static_cast<double>(row_type.size()) + 17.0 * n_vars;
  }
};

// Writes rows the way the generator does.
class Emitter {
 public:
  explicit Emitter(Model& m) : m_(m) {}

  int var(int j) {
    m_.code.insert(m_.code.end(), {PX_INS_PUSHVAR, j});
    return 1;
  }
  void num(double v) {
    m_.code.insert(m_.code.end(), {PX_INS_PUSHNUM, static_cast<int>(m_.numbers.size())});
    m_.numbers.push_back(v);
  }
  void op(int c) { m_.code.push_back(c); }
  // coef * x_j (as PUSHVAR alone when coef is 1), added to the sum so far.
  void term(double coef, int j) {
    if (coef == 1.0) {
      var(j);
    } else {
      num(coef);
      var(j);
      op(PX_INS_MULTIPLY);
    }
    if (terms_++ > 0) op(PX_INS_PLUS);
  }
  // A sum of terms (the constant 0 when there is none).
  void sum(const std::vector<Term>& terms) {
    terms_ = 0;
    for (const Term& t : terms) term(t.coef, t.var);
    if (terms.empty()) num(0.0);
  }

  void objective(const std::vector<Term>& terms) {
    m_.obj_start = static_cast<int>(m_.code.size());
    m_.number_start.assign(1, static_cast<int>(m_.numbers.size()));
    marker();
    sum(terms);
    m_.obj_length = static_cast<int>(m_.code.size()) - m_.obj_start;
    m_.obj.assign(static_cast<std::size_t>(m_.n_vars), 0.0);
    for (const Term& t : terms) m_.obj[static_cast<std::size_t>(t.var)] += t.coef;
    m_.number_start.push_back(static_cast<int>(m_.numbers.size()));
    m_.nonzeros += static_cast<long long>(terms.size());
    m_.obj_nonzeros = static_cast<long long>(terms.size());
  }

  // A row "code of lhs, rhs, MINUS" of the given type; `terms` and
  // `constant` are its linear form (lhs - rhs = terms + constant) for CLP.
  void row(char type, const std::function<void()>& lhs_and_rhs, const std::vector<Term>& terms,
           double constant) {
    m_.row_start.push_back(static_cast<int>(m_.code.size()));
    marker();
    lhs_and_rhs();
    op(PX_INS_MINUS);
    m_.number_start.push_back(static_cast<int>(m_.numbers.size()));
    m_.row_length.push_back(static_cast<int>(m_.code.size()) - m_.row_start.back());
    m_.row_type.push_back(type);
    for (const Term& t : terms) {
      m_.csr_index.push_back(t.var);
      m_.csr_value.push_back(t.coef);
    }
    m_.csr_start.push_back(static_cast<CoinBigIndex>(m_.csr_index.size()));
    const double rhs = -constant;
    m_.row_lower.push_back(type == 'L' ? -COIN_DBL_MAX : rhs);
    m_.row_upper.push_back(type == 'G' ? COIN_DBL_MAX : rhs);
    m_.nonzeros += static_cast<long long>(terms.size());
  }

 private:
  void marker() { m_.code.insert(m_.code.end(), {PX_INS_USER_MARKER, -101}); }
  Model& m_;
  int terms_ = 0;
};

void variables(Model& m, int n) {
  m.n_vars = n;
  m.var_type.assign(static_cast<std::size_t>(n), 'C');
  m.lower.assign(static_cast<std::size_t>(n), 0.0);
  m.upper.assign(static_cast<std::size_t>(n), 1e30);
}

// transport N: N x N links, 3 N^2 nonzeros.
Model transport(int n) {
  Model m;
  m.name = "transport";
  variables(m, n * n);
  Emitter e(m);
  auto x = [n](int i, int j) { return (i - 1) * n + (j - 1); };
  std::vector<Term> terms;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) terms.push_back({x(i, j), 1.0 + (i * 7 + j * 13) % 100});
  e.objective(terms);
  for (int i = 1; i <= n; ++i) {
    terms.clear();
    for (int j = 1; j <= n; ++j) terms.push_back({x(i, j), 1.0});
    e.row('L', [&] { e.sum(terms); e.num(100.0); }, terms, -100.0);
  }
  for (int j = 1; j <= n; ++j) {
    terms.clear();
    for (int i = 1; i <= n; ++i) terms.push_back({x(i, j), 1.0});
    e.row('G', [&] { e.sum(terms); e.num(100.0); }, terms, -100.0);
  }
  return m;
}

// fac G F: facility location, 16 (G+1)^2 F nonzeros in rows of 1 to 3 terms.
Model facility(int g, int f) {
  Model m;
  m.name = "facility";
  const int g1 = g + 1;
  const int cells = g1 * g1 * f;
  // D, Y(F, 2), Z(cell), S(cell), R(cell, 2)
  const int D = 0;
  auto Y = [](int ff, int k) { return 1 + 2 * (ff - 1) + (k - 1); };
  auto cell = [g1, f](int i, int j, int ff) { return ((i - 1) * g1 + (j - 1)) * f + (ff - 1); };
  auto Z = [&](int i, int j, int ff) { return 1 + 2 * f + cell(i, j, ff); };
  auto S = [&](int i, int j, int ff) { return 1 + 2 * f + cells + cell(i, j, ff); };
  auto R = [&](int i, int j, int ff, int k) { return 1 + 2 * f + 2 * cells + 2 * cell(i, j, ff) + (k - 1); };
  variables(m, 1 + 2 * f + 4 * cells);
  m.lower[D] = -1e30;
  for (int ff = 1; ff <= f; ++ff)
    for (int k = 1; k <= 2; ++k) m.upper[static_cast<std::size_t>(Y(ff, k))] = 1.0;
  for (int c = 0; c < cells; ++c) {
    m.var_type[static_cast<std::size_t>(1 + 2 * f + c)] = 'B';
    m.upper[static_cast<std::size_t>(1 + 2 * f + c)] = 1.0;
    m.lower[static_cast<std::size_t>(1 + 2 * f + 2 * cells + 2 * c)] = -1e30;
    m.lower[static_cast<std::size_t>(1 + 2 * f + 2 * cells + 2 * c + 1)] = -1e30;
  }
  Emitter e(m);
  e.objective({{D, 1.0}});
  std::vector<Term> terms;
  for (int i = 1; i <= g1; ++i)
    for (int j = 1; j <= g1; ++j) {
      terms.clear();
      for (int ff = 1; ff <= f; ++ff) terms.push_back({Z(i, j, ff), 1.0});
      e.row('E', [&] { e.sum(terms); e.num(1.0); }, terms, -1.0);
    }
  const double c = 2.8284271247461903;
  for (int i = 1; i <= g1; ++i)
    for (int j = 1; j <= g1; ++j)
      for (int ff = 1; ff <= f; ++ff) {
        // S = D + c * (1 - Z)
        e.row('E', [&] {
          e.var(S(i, j, ff));
          e.var(D);
          e.num(c);
          e.num(1.0);
          e.var(Z(i, j, ff));
          e.op(PX_INS_MINUS);
          e.op(PX_INS_MULTIPLY);
          e.op(PX_INS_PLUS);
        }, {{D, -1.0}, {Z(i, j, ff), c}, {S(i, j, ff), 1.0}}, -c);
      }
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= g1; ++i)
      for (int j = 1; j <= g1; ++j)
        for (int ff = 1; ff <= f; ++ff) {
          // R(k) = (I - 1) / G - Y(F, k)   (the quotient folded by the generator)
          const double v = static_cast<double>(k == 1 ? i - 1 : j - 1) / g;
          e.row('E', [&] {
            e.var(R(i, j, ff, k));
            e.num(v);
            e.var(Y(ff, k));
            e.op(PX_INS_MINUS);
          }, {{Y(ff, k), 1.0}, {R(i, j, ff, k), 1.0}}, -v);
        }
  for (int sign = 1; sign >= -1; sign -= 2)
    for (int i = 1; i <= g1; ++i)
      for (int j = 1; j <= g1; ++j)
        for (int ff = 1; ff <= f; ++ff)
          for (int k = 1; k <= 2; ++k) {
            // R <= S and -R <= S
            e.row('L', [&] {
              e.var(R(i, j, ff, k));
              if (sign < 0) e.op(PX_INS_NEGATE);
              e.var(S(i, j, ff));
            }, {{S(i, j, ff), -1.0}, {R(i, j, ff, k), 1.0 * sign}}, 0.0);
          }
  return m;
}

// mcf N K D: multicommodity flow, about 4 K D N nonzeros; node balances are
// sums over the arcs leaving and entering the node.
Model multicommodity(int n, int k, int d) {
  Model m;
  m.name = "multicommodity";
  struct Arc {
    int i, j;
  };
  std::vector<Arc> arcs;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      if (i != j && (7 * i + 13 * j) % n < d) arcs.push_back({i, j});
  const int a = static_cast<int>(arcs.size());
  auto X = [a](int q, int arc) { return (q - 1) * a + arc; };
  auto U = [a, k](int q) { return k * a + (q - 1); };
  variables(m, k * a + k);
  std::vector<std::vector<int>> out(static_cast<std::size_t>(n) + 1), in(static_cast<std::size_t>(n) + 1);
  for (int arc = 0; arc < a; ++arc) {
    out[static_cast<std::size_t>(arcs[static_cast<std::size_t>(arc)].i)].push_back(arc);
    in[static_cast<std::size_t>(arcs[static_cast<std::size_t>(arc)].j)].push_back(arc);
  }
  auto cap = [&](int arc) { return 20.0 + (3 * arcs[static_cast<std::size_t>(arc)].i + 5 * arcs[static_cast<std::size_t>(arc)].j) % 30; };
  auto cost = [&](int arc) { return 1.0 + (11 * arcs[static_cast<std::size_t>(arc)].i + 17 * arcs[static_cast<std::size_t>(arc)].j) % 20; };
  Emitter e(m);
  std::vector<Term> terms;
  for (int q = 1; q <= k; ++q)
    for (int arc = 0; arc < a; ++arc) terms.push_back({X(q, arc), cost(arc)});
  for (int q = 1; q <= k; ++q) terms.push_back({U(q), 1000.0});
  e.objective(terms);
  std::vector<Term> outs, ins, form;
  for (int q = 1; q <= k; ++q) {
    const int orig = 1 + (17 * q) % n, dest = 1 + (17 * q + n / 2) % n;
    const double amt = 10 + q % 7;
    for (int nn = 1; nn <= n; ++nn) {
      outs.clear();
      ins.clear();
      for (int arc : out[static_cast<std::size_t>(nn)]) outs.push_back({X(q, arc), 1.0});
      for (int arc : in[static_cast<std::size_t>(nn)]) ins.push_back({X(q, arc), 1.0});
      const double rhs = nn == orig ? amt : (nn == dest ? -amt : 0.0);
      form.clear();
      for (const Term& t : outs) form.push_back(t);
      for (const Term& t : ins) form.push_back({t.var, -1.0});
      double u = (nn == orig ? 1.0 : 0.0) - (nn == dest ? 1.0 : 0.0);
      if (u != 0.0) form.push_back({U(q), u});
      std::sort(form.begin(), form.end(), [](const Term& x, const Term& y) { return x.var < y.var; });
      e.row('E', [&] {
        e.sum(outs);
        e.sum(ins);
        e.op(PX_INS_MINUS);
        if (nn == orig) e.var(U(q)); else e.num(0.0);
        e.op(PX_INS_PLUS);
        if (nn == dest) e.var(U(q)); else e.num(0.0);
        e.op(PX_INS_MINUS);
        e.num(rhs);
      }, form, -rhs);
    }
  }
  for (int arc = 0; arc < a; ++arc) {
    terms.clear();
    for (int q = 1; q <= k; ++q) terms.push_back({X(q, arc), 1.0});
    e.row('L', [&] { e.sum(terms); e.num(cap(arc)); }, terms, -cap(arc));
  }
  return m;
}

// The family's model nearest to a nonzero count.
Model model_of(const std::string& family, double nonzeros) {
  if (family == "transport") return transport(static_cast<int>(std::lround(std::sqrt(nonzeros / 3))));
  if (family == "facility") {
    const int f = 10;
    return facility(std::max(1, static_cast<int>(std::lround(std::sqrt(nonzeros / (16.0 * f)))) - 1), f);
  }
  // N nodes, D = N / 10 arcs out of each, K commodities: 4 K D N = nonzeros.
  const int n = std::max(20, static_cast<int>(std::lround(std::cbrt(nonzeros / 0.4 / 4.0))));
  const int d = std::max(2, n / 10);
  const int k = std::max(1, static_cast<int>(std::lround(nonzeros / (4.0 * d * n))));
  return multicommodity(n, k, d);
}

// ------------------------------------------------------------------ loads

struct Measure {
  double seconds = 0.0;
  double bytes = 0.0;
  int rc = 0;
  int nonz = 0;  // constraint nonzeros the library counted
};

pxModel new_model(pxEnv env, int threads) {
  int status = 0;
  pxModel model = PXcreateModel(env, &status);
  PXsetModelIntParameter(model, 1048, threads);
  return model;
}

int constraint_nonzeros(pxModel model) {
  int nonz = 0;
  PXgetDimensions(model, nullptr, nullptr, nullptr, &nonz, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr);
  return nonz;
}

// var_type, when given, replaces the model's variable types.
Measure load_code(pxEnv env, const Model& m, int threads, pxModel* keep = nullptr,
                  const char* var_type = nullptr) {
  pxModel model = new_model(env, threads);
  const int sense = PX_MIN;
  Measure r;
  Peak peak;
  peak.start();
  const auto t0 = Clock::now();
  r.rc = PXloadNLPCode(model, static_cast<int>(m.row_type.size()), 1, m.n_vars,
                       static_cast<int>(m.numbers.size()), &sense, m.numbers.data(), m.code.data(),
                       m.row_start.data(), static_cast<int>(m.code.size()), nullptr, m.row_length.data(),
                       nullptr, &m.obj_start, &m.obj_length, m.row_type.data(),
                       var_type != nullptr ? var_type : m.var_type.data(), m.lower.data(), m.upper.data());
  r.seconds = seconds_since(t0);
  r.bytes = peak.bytes();
  r.nonz = constraint_nonzeros(model);
  if (keep != nullptr) *keep = model;
  else PXdeleteModel(&model);
  return r;
}

// Row by row: each row's constants, then its code, whose constant operands
// count from the constants already handed over (as the generator's store
// keeps them).
Measure load_rows(pxEnv env, const Model& m, int threads) {
  pxModel model = new_model(env, threads);
  const auto rows = static_cast<int>(m.row_type.size());
  Measure r;
  Peak peak;
  peak.start();
  const auto t0 = Clock::now();
  r.rc = PXloadLPInstRowWise(model, rows, 1, m.n_vars, m.var_type.data(), 0, 0, m.lower.data(), m.upper.data());
  for (int i = -1; i < rows && r.rc == 0; ++i) {
    const int first = m.number_start[static_cast<std::size_t>(i + 1)];
    const int count = m.number_start[static_cast<std::size_t>(i + 2)] - first;
    if (count > 0) r.rc = PXaddLRWNumbers(model, count, m.numbers.data() + first, nullptr);
    if (r.rc != 0) break;
    int index = 0;
    r.rc = i < 0 ? PXaddLRWobjective(model, PX_MIN, m.obj_length, m.code.data() + m.obj_start, &index)
                 : PXaddLRWconstraint(model, m.row_type[static_cast<std::size_t>(i)], m.row_length[static_cast<std::size_t>(i)],
                                      m.code.data() + m.row_start[static_cast<std::size_t>(i)], &index);
  }
  if (r.rc == 0) r.rc = PXbuildLRWModel(model);
  r.seconds = seconds_since(t0);
  r.bytes = peak.bytes();
  r.nonz = constraint_nonzeros(model);
  PXdeleteModel(&model);
  return r;
}

// CLP's own load of the LP from CSR; with `iterate`, then its dual simplex
// stopped at iteration 0.
Measure load_clp(const Model& m, bool iterate = false) {
  const std::vector<double> lower(m.lower.size(), 0.0), upper(m.upper.size(), COIN_DBL_MAX);
  Measure r;
  Peak peak;
  peak.start();
  const auto t0 = Clock::now();
  {
    const auto rows = static_cast<int>(m.row_type.size());
    CoinPackedMatrix matrix(false, m.n_vars, rows, m.csr_start.back(), m.csr_value.data(), m.csr_index.data(),
                            m.csr_start.data(), nullptr);
    ClpSimplex clp;
    clp.setLogLevel(0);
    clp.loadProblem(matrix, lower.data(), upper.data(), m.obj.data(), m.row_lower.data(), m.row_upper.data());
    if (iterate) {
      clp.setMaximumIterations(0);
      clp.dual();
    }
    r.seconds = seconds_since(t0);
    r.nonz = clp.getNumElements();
  }
  r.bytes = peak.bytes();
  return r;
}

// From the instruction code in hand until CLP stands at its first
// iteration: the load, then PXoptimize stopped at iteration 0.
Measure code_until_clp_iterates(pxEnv env, const Model& m, int threads) {
  const std::vector<char> continuous(m.var_type.size(), 'C');
  Peak peak;
  peak.start();
  const auto t0 = Clock::now();
  pxModel model = nullptr;
  Measure r = load_code(env, m, threads, &model, continuous.data());
  PXsetModelIntParameter(model, 1030, 0);  // iteration limit
  PXsetModelIntParameter(model, 1041, 0);  // no presolve
  int status = 0;
  const int rc = PXoptimize(model, PX_METHOD_DUAL, &status);
  if (r.rc == 0 && rc != PXERR_ITERATION_LIMIT && rc != 0) r.rc = rc;
  r.seconds = seconds_since(t0);
  r.bytes = peak.bytes();
  PXdeleteModel(&model);
  return r;
}

template <class F>
Measure median(int runs, F&& f) {
  std::vector<Measure> all;
  for (int k = 0; k < runs; ++k) all.push_back(f());
  std::sort(all.begin(), all.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
  return all[all.size() / 2];
}

void print(const char* what, int threads, const Measure& r, const Measure& clp, double nz) {
  std::printf("  %-24s %2d  %7.1f ns/nz %7.2f M nz/s %6.1f B/nz   x%5.2f time  x%5.2f memory%s\n", what, threads,
              1e9 * r.seconds / nz, nz / r.seconds / 1e6, r.bytes / nz, r.seconds / clp.seconds,
              clp.bytes > 0 ? r.bytes / clp.bytes : 0.0, r.rc != 0 ? "   FAILED" : "");
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= s.size()) {
    const std::size_t comma = s.find(',', from);
    const std::size_t to = comma == std::string::npos ? s.size() : comma;
    if (to > from) out.push_back(s.substr(from, to - from));
    from = to + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> families = {"transport", "facility", "multicommodity"};
  std::vector<double> sizes = {1e5, 1e6, 1e7};
  std::vector<int> thread_counts = {1, 8};
  int runs = 3;
  std::vector<std::string> loads = {"clp", "code", "rows", "ready"};
  auto measured = [&](const char* what) { return std::find(loads.begin(), loads.end(), what) != loads.end(); };
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i], value = argv[i + 1];
    if (opt == "--families") families = split(value);
    else if (opt == "--sizes") { sizes.clear(); for (const std::string& v : split(value)) sizes.push_back(std::atof(v.c_str())); }
    else if (opt == "--threads") { thread_counts.clear(); for (const std::string& v : split(value)) thread_counts.push_back(std::atoi(v.c_str())); }
    else if (opt == "--loads") loads = split(value);
    else if (opt == "--runs") runs = std::max(1, std::atoi(value.c_str()));
    else { std::fprintf(stderr, "unknown option %s\n", opt.c_str()); return 2; }
  }
  int status = 0;
  pxEnv env = PXcreateEnvProdCode(&status, nullptr, "load_bench", nullptr);
  std::printf("ns/nz and M nz/s of the load, B/nz the resident memory it adds at its peak;\n"
              "x time and x memory are ratios to CLP's loadProblem of the same LP from CSR.\n");
  for (const std::string& family : families)
    for (double size : sizes) {
      const Model m = model_of(family, size);
      const double nz = static_cast<double>(m.nonzeros);
      const long long con_nz = m.nonzeros - m.obj_nonzeros;
      std::printf("\n%s: %lld nonzeros, %zu rows, %d variables; the generator's arrays %.1f B/nz\n",
                  m.name.c_str(), m.nonzeros, m.row_type.size(), m.n_vars, m.input_bytes() / nz);
      const int r = size >= 5e6 ? 1 : runs;
      const Measure clp = median(measured("clp") ? r : 1, [&] { return load_clp(m); });
      if (measured("clp")) print("CLP loadProblem (CSR)", 1, clp, clp, nz);
      for (int t : thread_counts) {
        if (!measured("code")) break;
        const Measure code = median(r, [&] { return load_code(env, m, t); });
        print("PXloadNLPCode", t, code, clp, nz);
        if (code.nonz != con_nz) std::printf("  the library counted %d constraint nonzeros, not %lld\n", code.nonz, con_nz);
      }
      for (int t : thread_counts) {
        if (!measured("rows")) break;
        const Measure rows = median(r, [&] { return load_rows(env, m, t); });
        print("row-wise family", t, rows, clp, nz);
        if (rows.nonz != con_nz) std::printf("  the library counted %d constraint nonzeros, not %lld\n", rows.nonz, con_nz);
      }
      if (!measured("ready")) continue;
      const Measure clp_ready = median(r, [&] { return load_clp(m, true); });
      print("CLP: load, iteration 0", 1, clp_ready, clp_ready, nz);
      const int t = thread_counts.back();
      const Measure ready = median(r, [&] { return code_until_clp_iterates(env, m, t); });
      print("code to CLP iteration 0", t, ready, clp_ready, nz);
    }
  PXdeleteEnv(&env);
  return 0;
}
