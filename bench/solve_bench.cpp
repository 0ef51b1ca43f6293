// solve_bench FILE [--report]: the solve of an LP through the engine against
// CLP called directly on the same LP. FILE is a model in the modelling
// language (.tvk) or an MPS file (.mps, .mps.gz: written out as model text
// first). The engine compiles and generates the model (timed apart), then
// GO solves it without generating again: the solve paths, the parameter
// push, the library's solve and the read-back of the solution. CLP gets the
// loaded model's linear program (the library's PXgetLPData) and solves it
// with the settings the library uses (dual simplex, presolve, scaling).
// Prints the seconds of each and the ratio. With --report it also writes the
// solution report and the NONZ report into a file and prints their seconds,
// the variables reported and the seconds per million variables.
#include <ClpSimplex.hpp>
#include <ClpSolve.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console_host.h"
#include "exports/startup.h"
#include "kernel/diversion.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "model/host_model.h"
#include "model/model_state.h"
#include "pelka.h"
#include "reports/solution_report.h"
#include "solver/solve_driver.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int REPEAT = 5;
constexpr std::int64_t WORKSPACE_WORDS = 4LL * 1024 * 1024 * 1024;  // 16 GiB, touched as used

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string number(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", x);
  return buf;
}

// The linear program of a loaded model as the library gives it.
struct LpData {
  int vars = 0, cons = 0, nz = 0, sense = 0;
  double constant = 0.0;
  std::vector<double> obj, rhs, values, lower, upper;
  std::vector<char> types;
  std::vector<int> starts, lengths, rows;
};

LpData lp_data(pxModel m) {
  LpData d;
  int cones = 0, a = 0, b = 0, c = 0, e = 0, f = 0, g = 0, h = 0;
  PXgetDimensions(m, &d.vars, &d.cons, &cones, &d.nz, &a, &b, &c, &e, &f, &g, &h);
  d.obj.resize(d.vars);
  d.rhs.resize(d.cons);
  d.values.resize(d.nz);
  d.lower.resize(d.vars);
  d.upper.resize(d.vars);
  d.types.resize(d.cons);
  d.starts.resize(d.vars + 1);
  d.lengths.resize(d.vars);
  d.rows.resize(d.nz);
  PXgetLPData(m, &d.sense, &d.constant, d.obj.data(), d.rhs.data(), d.types.data(), d.starts.data(), d.lengths.data(),
              d.values.data(), d.rows.data(), d.lower.data(), d.upper.data());
  return d;
}

// An LP of an MPS file as model text: one variable per column, one named
// row per constraint, the bounds as @BND, @FREE and bound rows.
bool mps_as_model(const std::string& file, std::string& text) {
  int status = 0;
  pxEnv env = PXcreateEnvProdCode(&status, &status, "bench", nullptr);
  pxModel m = PXcreateModel(env, &status);
  if (PXreadMPSFile(m, file.c_str(), PX_MPS_FORMAT_FREE) != 0 && PXreadMPSFile(m, file.c_str(), PX_MPS_FORMAT_FIXED) != 0)
    return false;
  LpData lp = lp_data(m);
  const int vars = lp.vars, cons = lp.cons, sense = lp.sense;
  const double constant = lp.constant;
  const std::vector<double>&obj = lp.obj, &rhs = lp.rhs, &values = lp.values, &lower = lp.lower, &upper = lp.upper;
  const std::vector<char>& types = lp.types;
  const std::vector<int>&starts = lp.starts, &rows = lp.rows;
  std::vector<std::string> terms(static_cast<std::size_t>(cons));
  for (int j = 0; j < vars; ++j)
    for (int k = starts[j]; k < starts[j + 1]; ++k)
      terms[rows[k]] += " + " + number(values[k]) + " * X" + std::to_string(j + 1);
  std::ostringstream out;
  out << "MODEL:\n" << (sense == PX_MAX ? "MAX = " : "MIN = ") << number(constant);
  for (int j = 0; j < vars; ++j)
    if (obj[j] != 0.0) out << " + " << number(obj[j]) << " * X" << j + 1;
  out << ";\n";
  for (int i = 0; i < cons; ++i) {
    if (terms[i].empty()) continue;
    const char* rel = types[i] == 'L' ? " <= " : types[i] == 'G' ? " >= " : " = ";
    out << "[R" << i + 1 << "] 0" << terms[i] << rel << number(rhs[i]) << ";\n";
  }
  for (int j = 0; j < vars; ++j) {
    const std::string x = "X" + std::to_string(j + 1);
    const bool lo = lower[j] > -1e30, up = upper[j] < 1e30;
    if (!lo) out << "@FREE(" << x << ");\n";
    if (lo && lower[j] != 0.0)
      out << "@BND(" << number(lower[j]) << ", " << x << ", " << (up ? number(upper[j]) : "1e30") << ");\n";
    else if (up) out << x << " <= " << number(upper[j]) << ";\n";
  }
  out << "END\n";
  text = out.str();
  PXdeleteEnv(&env);
  return true;
}

// CLP on the loaded model's linear program, with the library's settings.
double clp_direct(std::int64_t handle, double& objective) {
  LpData lp = lp_data(reinterpret_cast<pxModel>(handle));
  const int vars = lp.vars, cons = lp.cons, sense = lp.sense;
  const double constant = lp.constant;
  std::vector<double>&obj = lp.obj, &rhs = lp.rhs, &values = lp.values, &lower = lp.lower, &upper = lp.upper;
  const std::vector<char>& types = lp.types;
  std::vector<int>&starts = lp.starts, &rows = lp.rows;
  std::vector<double> row_lower(cons), row_upper(cons);
  for (int i = 0; i < cons; ++i) {
    row_lower[i] = types[i] == 'L' ? -COIN_DBL_MAX : rhs[i];
    row_upper[i] = types[i] == 'G' ? COIN_DBL_MAX : rhs[i];
  }
  for (double& x : lower)
    if (x <= -1e30) x = -COIN_DBL_MAX;
  for (double& x : upper)
    if (x >= 1e30) x = COIN_DBL_MAX;
  if (sense == PX_MAX)
    for (double& x : obj) x = -x;
  std::vector<CoinBigIndex> col_start(starts.begin(), starts.end());
  const auto t = Clock::now();
  ClpSimplex clp;
  clp.setLogLevel(0);
  clp.loadProblem(vars, cons, col_start.data(), rows.data(), values.data(), lower.data(), upper.data(), obj.data(),
                  row_lower.data(), row_upper.data());
  ClpSolve options;
  options.setSolveType(ClpSolve::useDual);
  options.setPresolveType(ClpSolve::presolveOn);
  clp.initialSolve(options);
  const double s = seconds_since(t);
  objective = (sense == PX_MAX ? -clp.objectiveValue() : clp.objectiveValue()) + constant;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: solve_bench MODEL.tvk|FILE.mps[.gz] [--report]\n");
    return 2;
  }
  const std::string file = argv[1];
  const bool report = argc > 2 && std::strcmp(argv[2], "--report") == 0;
  std::string raw;
  if (ends_with(file, ".mps") || ends_with(file, ".mps.gz")) {
    if (!mps_as_model(file, raw)) {
      std::fprintf(stderr, "solve_bench: cannot read %s\n", file.c_str());
      return 2;
    }
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "solve_bench: cannot read %s\n", file.c_str());
      return 2;
    }
    std::stringstream s;
    s << in.rdbuf();
    raw = s.str();
  }
  std::string text;
  for (char c : raw) {
    if (c == '\n') text += "\r\n";
    else if (c != '\r') text += c;
  }
  auto* env = static_cast<TVKTYPE*>(std::calloc(1, sizeof(TVKTYPE)));
  auto* ws = static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(WORKSPACE_WORDS), 4));
  if (env == nullptr || ws == nullptr) return 1;
  tv::INIT(*env);
  console::start(env, nullptr);
  tv::TARVHEAPSZ(*env, WORKSPACE_WORDS * 4);
  tv::INTMEM(ws, *env);
  tv::RLSCOMPANDGEN(ws, *env);
  tv::icell(*env, tv::prm::TERSEO) = 3;
  tv::icell(*env, tv::prm::MREGEN) = 0;
  tv::PARAMS_FROM_CELLS(*env);
  tv::LOADMODEL(ws, *env, text, static_cast<std::int32_t>(text.size()));
  auto t = Clock::now();
  tv::SOLVER(ws, *env, tv::solver_mode::GENERATE, 0, nullptr, 0, 0, " ", -1);
  const double generate_s = seconds_since(t);
  if (env->generator.explicit_vars < 1) {
    std::fprintf(stderr, "solve_bench: the model did not generate\n");
    return 1;
  }
  // Each of the three is timed REPEAT times; the shortest counts.
  double go_s = 1e300, library_s = 1e300, clp_s = 1e300, theirs = 0.0;
  for (int k = 0; k < REPEAT; ++k) {
    clp_s = std::min(clp_s, clp_direct(env->run.px_model, theirs));
    t = Clock::now();
    int status = 0;
    PXoptimize(reinterpret_cast<pxModel>(env->run.px_model), PX_METHOD_FREE, &status);
    library_s = std::min(library_s, seconds_since(t));
    t = Clock::now();
    tv::SOLVER(ws, *env, tv::solver_mode::SOLVE, 0, nullptr, 0, 0, " ", -1);
    go_s = std::min(go_s, seconds_since(t));
  }
  const double ours = env->solver.objective;
  std::printf(
      "%-28s rows=%d cols=%d nnz=%d generate_s=%.3f go_minus_generation_s=%.3f library_solve_s=%.3f"
      " clp_direct_s=%.3f ratio=%.3f objective=%.10g clp_objective=%.10g\n",
      file.substr(file.find_last_of('/') + 1).c_str(), env->generator.solver_cons, env->generator.solver_vars,
      env->generator.nonzeros, generate_s, go_s, library_s, clp_s, go_s / (clp_s > 0 ? clp_s : 1e-9), ours, theirs);
  if (report) {
    tv::icell(*env, tv::prm::TERSEO) = 0;
    const std::string out = "/tmp/solve_bench_report_" + std::to_string(getpid()) + ".txt";
    tv::DVRTOUT(*env, out);
    t = Clock::now();
    tv::OUTSOL(ws, *env, 1, {}, {}, -1);
    const double solu_s = seconds_since(t);
    t = Clock::now();
    tv::OUTSOL(ws, *env, 0, {}, {}, -1);
    const double nonz_s = seconds_since(t);
    tv::DORVRT(*env);
    std::remove(out.c_str());
    const double vars = env->compiler.tables.vars.count;
    std::printf(
        "%-28s variables=%.0f solu_s=%.3f nonz_s=%.3f solu_per_million=%.3f nonz_per_million=%.3f"
        " solu_over_go=%.3f\n",
        "", vars, solu_s, nonz_s, solu_s / vars * 1e6, nonz_s / vars * 1e6, solu_s / (go_s > 0 ? go_s : 1e-9));
  }
  console::finish();
  return 0;
}
