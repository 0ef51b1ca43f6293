// mip_bench [FOLDER]: solves every instance of FOLDER/VALUES.tsv (by
// default the shared MIPLIB instances) through the library (PXreadMPSFile,
// PXsolveMIP with its default parameters) and with CBC called directly on
// the same file with the very same settings (read by CoinMpsIO, each
// column's rows in increasing order as the library hands them over, the
// same cut generators, heuristics and limits), and prints each time, the branches of
// both searches and the ratio of the library's time to CBC's.
#include <CbcModel.hpp>
#include <CoinMpsIO.hpp>
#include <OsiClpSolverInterface.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cbc/cbc_setup.h"
#include "pelka.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The settings PXsolveMIP takes from the library's default parameters.
pelka::backend::MipSettings library_defaults() {
  pelka::backend::MipSettings s;
  s.root_cuts = 24574;
  s.node_cuts = 20478;
  s.heuristics = 3;
  s.node_selection = 4;
  s.strong_branching = 10;
  s.root_passes = 100;
  s.tree_passes = 2;
  s.relative_gap = 1e-6;
  s.absolute_gap = 0.0;
  s.integer_tolerance = 1e-6;
  return s;
}

struct Timing {
  double seconds = 0, objective = 0;
  long branches = 0;
};

Timing through_library(pxEnv env, const std::string& file) {
  int status = 0;
  pxModel model = PXcreateModel(env, &status);
  const auto t0 = Clock::now();
  Timing t;
  if (PXreadMPSFile(model, file.c_str(), PX_MPS_FORMAT_FIXED) == 0 && PXsolveMIP(model, &status) == 0) {
    t.seconds = seconds_since(t0);
    PXgetInfo(model, PX_DINFO_MIP_OBJ, &t.objective);
    int branches = 0;
    PXgetInfo(model, PX_IINFO_MIP_BRANCHCOUNT, &branches);
    t.branches = branches;
  }
  PXdeleteModel(&model);
  return t;
}

Timing cbc_directly(const std::string& file) {
  const auto t0 = Clock::now();
  CoinMpsIO mps;
  mps.messageHandler()->setLogLevel(0);
  mps.readMps(file.c_str(), "");
  // The rows of each column in increasing order, as the library hands them
  // over (the order steers CLP's pivots and so the search).
  CoinPackedMatrix matrix(*mps.getMatrixByCol());
  matrix.orderMatrix();
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.getModelPtr()->setLogLevel(0);
  solver.loadProblem(matrix, mps.getColLower(), mps.getColUpper(), mps.getObjCoefficients(), mps.getRowLower(),
                     mps.getRowUpper());
  for (int j = 0; j < mps.getNumCols(); ++j)
    if (mps.isInteger(j)) solver.setInteger(j);
  solver.setHintParam(OsiDoReducePrint, true, OsiHintTry);
  CbcModel model(solver);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  model.solver()->messageHandler()->setLogLevel(0);
  pelka::backend::configure_cbc(model, library_defaults());
  model.findIntegers(false);
  if (model.numberBeforeTrust() > 0) model.convertToDynamic();
  model.branchAndBound();
  Timing t;
  t.seconds = seconds_since(t0);
  t.objective = model.getObjValue();
  t.branches = model.getNodeCount();
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "";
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
  std::printf("%-16s %10s %10s %9s %9s %7s\n", "instance", "library s", "CBC s", "branches", "CBC br.", "ratio");
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string name = line.substr(0, tab), file = dir + "/" + name;
    const Timing lib = through_library(env, file);
    const Timing cbc = cbc_directly(file);
    total_library += lib.seconds;
    total_cbc += cbc.seconds;
    std::printf("%-16s %10.3f %10.3f %9ld %9ld %7.3f\n", name.c_str(), lib.seconds, cbc.seconds, lib.branches,
                cbc.branches, cbc.seconds > 0 ? lib.seconds / cbc.seconds : 0.0);
  }
  std::printf("%-16s %10.3f %10.3f %9s %9s %7.3f\n", "all", total_library, total_cbc, "", "",
              total_cbc > 0 ? total_library / total_cbc : 0.0);
  PXdeleteEnv(&env);
  return 0;
}
