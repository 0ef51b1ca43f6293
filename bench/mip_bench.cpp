// mip_bench [FOLDER]: solves every instance of FOLDER/VALUES.tsv (by
// default the shared MIPLIB instances) through the library (PXsolveMIP with
// its default parameters, the file read by PXreadMPSFile beforehand) and
// with CBC called directly on the very problem the library holds (taken
// back from it with PXgetLPData and PXgetVarType, so that both searches
// start from the same rows in the same order) with the same settings (the
// library's default parameters: cut generators, heuristics, tolerances and
// limits), and prints each time, the branches and objectives of both
// searches and the ratio of the library's time to CBC's. Neither time
// includes reading the file. CBC's search depends on the state the process
// has reached (its random numbers and the tunings it keeps), so every
// solve runs in a fresh child process: both searches start alike, take the
// same branches, and the times differ by what the library adds. Each time
// is the median of RUNS solves (3 by default, the second argument).
#include <CbcModel.hpp>
#include <OsiClpSolverInterface.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cbc/cbc_setup.h"
#include "pelka.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The settings PXsolveMIP takes from the model's parameters (their
// defaults here), as the integer solver reads them.
pelka::backend::MipSettings library_settings(pxModel model) {
  auto i = [&](int param) {
    int v = 0;
    PXgetModelIntParameter(model, param, &v);
    return v;
  };
  auto d = [&](int param) {
    double v = 0;
    PXgetModelDouParameter(model, param, &v);
    return v;
  };
  pelka::backend::MipSettings s;
  s.root_cuts = i(5314);
  s.node_cuts = i(5315);
  if (i(5303) == 0) {
    s.root_cuts &= ~(pelka::backend::cuts::PLANT | pelka::backend::cuts::DISAGGREGATION);
    s.node_cuts &= ~(pelka::backend::cuts::PLANT | pelka::backend::cuts::DISAGGREGATION);
  }
  s.heuristics = i(5319);
  s.node_selection = i(5304);
  s.strong_branching = i(5324);
  s.root_passes = i(5309);
  s.tree_passes = i(5310);
  s.relative_gap = std::max(0.0, d(5308));
  s.absolute_gap = std::max(0.0, d(5347));
  if (d(5305) > 0) s.integer_tolerance = d(5305);
  if (d(1254) > 0) s.lp.primal_tolerance = d(1254);
  if (d(1257) > 0) s.lp.dual_tolerance = d(1257);
  return s;
}

struct Timing {
  double seconds = 0, objective = 0;
  long branches = 0;
  bool solved = false;
};

pxModel read_model(pxEnv env, const std::string& file) {
  int status = 0;
  pxModel model = PXcreateModel(env, &status);
  if (model != nullptr && PXreadMPSFile(model, file.c_str(), PX_MPS_FORMAT_FIXED) != 0) PXdeleteModel(&model);
  return model;
}

Timing through_library(pxEnv env, const std::string& file) {
  Timing t;
  pxModel model = read_model(env, file);
  if (model == nullptr) return t;
  int status = 0;
  const auto t0 = Clock::now();
  if (PXsolveMIP(model, &status) == 0) {
    t.seconds = seconds_since(t0);
    t.solved = true;
    PXgetInfo(model, PX_DINFO_MIP_OBJ, &t.objective);
    int branches = 0;
    PXgetInfo(model, PX_IINFO_MIP_BRANCHCOUNT, &branches);
    t.branches = branches;
  }
  PXdeleteModel(&model);
  return t;
}

// The linear program the library holds, in CBC's terms (minimised).
struct Problem {
  int rows = 0, cols = 0;
  double sense = 1.0, constant = 0.0;
  std::vector<double> obj, row_lower, row_upper, col_lower, col_upper, values;
  std::vector<int> starts, lengths, row_index;
  std::vector<char> types;
};

bool problem_of(pxEnv env, const std::string& file, Problem& p) {
  pxModel model = read_model(env, file);
  if (model == nullptr) return false;
  int nz = 0;
  bool ok = PXgetDimensions(model, &p.cols, &p.rows, nullptr, &nz, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == 0;
  if (ok) {
    const auto n = static_cast<std::size_t>(p.cols), m = static_cast<std::size_t>(p.rows);
    p.obj.resize(n);
    p.col_lower.resize(n);
    p.col_upper.resize(n);
    p.starts.resize(n + 1);
    p.lengths.resize(n);
    p.values.resize(static_cast<std::size_t>(nz));
    p.row_index.resize(static_cast<std::size_t>(nz));
    p.types.resize(n);
    std::vector<double> rhs(m);
    std::vector<char> row_type(m);
    int sense = PX_MIN;
    ok = PXgetLPData(model, &sense, &p.constant, p.obj.data(), rhs.data(), row_type.data(), p.starts.data(),
                     p.lengths.data(), p.values.data(), p.row_index.data(), p.col_lower.data(),
                     p.col_upper.data()) == 0 &&
         PXgetVarType(model, p.types.data()) == 0;
    p.sense = sense == PX_MAX ? -1.0 : 1.0;
    for (double& c : p.obj) c *= p.sense;
    auto bound = [](double v) { return v >= 1e30 ? COIN_DBL_MAX : (v <= -1e30 ? -COIN_DBL_MAX : v); };
    for (double& v : p.col_lower) v = bound(v);
    for (double& v : p.col_upper) v = bound(v);
    p.row_lower.assign(m, -COIN_DBL_MAX);
    p.row_upper.assign(m, COIN_DBL_MAX);
    for (std::size_t r = 0; r < m; ++r) {
      if (row_type[r] != 'L') p.row_lower[r] = rhs[r];
      if (row_type[r] != 'G') p.row_upper[r] = rhs[r];
    }
  }
  PXdeleteModel(&model);
  return ok;
}

Timing cbc_directly(const Problem& p, const pelka::backend::MipSettings& settings) {
  Timing t;
  const auto t0 = Clock::now();
  CoinPackedMatrix matrix(true, p.rows, p.cols, static_cast<CoinBigIndex>(p.values.size()), p.values.data(),
                          p.row_index.data(), p.starts.data(), p.lengths.data());
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.getModelPtr()->setLogLevel(0);
  solver.loadProblem(matrix, p.col_lower.data(), p.col_upper.data(), p.obj.data(), p.row_lower.data(),
                     p.row_upper.data());
  for (int j = 0; j < p.cols; ++j)
    if (p.types[static_cast<std::size_t>(j)] != 'C') solver.setInteger(j);
  solver.setDblParam(OsiPrimalTolerance, settings.lp.primal_tolerance);
  solver.setDblParam(OsiDualTolerance, settings.lp.dual_tolerance);
  solver.setHintParam(OsiDoReducePrint, true, OsiHintTry);
  CbcModel model(solver);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  model.solver()->messageHandler()->setLogLevel(0);
  pelka::backend::configure_cbc(model, settings);
  model.findIntegers(false);
  if (model.numberBeforeTrust() > 0) model.convertToDynamic();
  model.branchAndBound();
  t.seconds = seconds_since(t0);
  t.solved = model.bestSolution() != nullptr;
  t.objective = p.sense * model.getObjValue() + p.constant;
  t.branches = model.getNodeCount();
  return t;
}

// One solve in a child process of its own (see the top of the file); the
// median of `runs` of them.
template <class Solve>
Timing isolated(int runs, Solve solve) {
  std::vector<Timing> all;
  for (int r = 0; r < runs; ++r) {
    int fds[2];
    if (pipe(fds) != 0) break;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (child == 0) {
      close(fds[0]);
      const Timing t = solve();
      const ssize_t written = write(fds[1], &t, sizeof t);
      _exit(written == static_cast<ssize_t>(sizeof t) ? 0 : 1);
    }
    close(fds[1]);
    Timing t;
    const bool got = read(fds[0], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got && t.solved) all.push_back(t);
  }
  if (all.empty()) return Timing{};
  std::sort(all.begin(), all.end(), [](const Timing& a, const Timing& b) { return a.seconds < b.seconds; });
  return all[all.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "";
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  if (dir.empty()) dir = std::ifstream("../shared/data/miplib/VALUES.tsv") ? "../shared/data/miplib" : "/work/shared/data/miplib";
  std::ifstream in(dir + "/VALUES.tsv");
  if (!in) {
    std::fprintf(stderr, "mip_bench: no %s/VALUES.tsv\n", dir.c_str());
    return 1;
  }
  int status = 0;
  pxEnv env = PXcreateEnvProdCode(&status, nullptr, "mip_bench", nullptr);
  std::string line;
  std::getline(in, line);
  double total_library = 0, total_cbc = 0;
  std::printf("%-16s %10s %10s %9s %9s %15s %15s %7s\n", "instance", "library s", "CBC s", "branches", "CBC br.",
              "objective", "CBC objective", "ratio");
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string name = line.substr(0, tab), file = dir + "/" + name;
    Problem problem;
    pxModel defaults = PXcreateModel(env, &status);
    const pelka::backend::MipSettings settings = library_settings(defaults);
    PXdeleteModel(&defaults);
    if (!problem_of(env, file, problem)) {
      std::printf("%-16s not read\n", name.c_str());
      continue;
    }
    const Timing lib = isolated(runs, [&] {
      int st = 0;
      pxEnv own = PXcreateEnvProdCode(&st, nullptr, "mip_bench", nullptr);
      const Timing t = through_library(own, file);
      PXdeleteEnv(&own);
      return t;
    });
    const Timing cbc = isolated(runs, [&] { return cbc_directly(problem, settings); });
    total_library += lib.seconds;
    total_cbc += cbc.seconds;
    std::printf("%-16s %10.3f %10.3f %9ld %9ld %15.8g %15.8g %7.3f\n", name.c_str(), lib.seconds, cbc.seconds,
                lib.branches, cbc.branches, lib.objective, cbc.objective,
                cbc.seconds > 0 ? lib.seconds / cbc.seconds : 0.0);
  }
  std::printf("%-16s %10.3f %10.3f %9s %9s %15s %15s %7.3f\n", "all", total_library, total_cbc, "", "", "", "",
              total_cbc > 0 ? total_library / total_cbc : 0.0);
  PXdeleteEnv(&env);
  return 0;
}
