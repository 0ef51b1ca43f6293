// The nonlinear solvers through the library's C interface: the table of
// test problems (problems/INSTANCES.tsv) with their known optima, and the
// stops, limits and callbacks of every solver.
#include <chrono>
#include <map>

#include "library_fixture.h"
#include "problem_text.h"

namespace {

using pxtest::Library;
using pxtest::ProblemText;

std::string problems_dir() { return PROBLEMS_DIR; }

struct Instance {
  std::string name, file, solve, status, note;
  double objective = 0, tolerance = 1e-6;
};

std::vector<Instance> instances() {
  std::vector<Instance> out;
  std::ifstream in(problems_dir() + "/INSTANCES.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t')) f.push_back(cell);
    if (f.size() < 6) continue;
    Instance i;
    i.name = f[0];
    i.file = f[1];
    i.solve = f[2];
    i.status = f[3];
    i.objective = std::stod(f[4]);
    i.tolerance = std::stod(f[5]);
    i.note = f.size() > 6 ? f[6] : "";
    out.push_back(i);
  }
  return out;
}

const char* status_name(int s) {
  static const char* const NAMES[] = {"UNKNOWN",   "OPTIMAL",    "BASIC_OPT", "INFEASIBLE", "UNBOUNDED",
                                      "FEASIBLE",  "INFORUNB",   "NEAR_OPT",  "LOCAL_OPT",  "LCL_INFEAS",
                                      "CUTOFF",    "NUM_ERR",    "UNKNOWN",   "UNLOADED",   "LOADED"};
  return s >= 0 && s <= 14 ? NAMES[s] : "?";
}

// Solves the loaded model by the table's solve word ("local", "global",
// "mip", "qp", "multistart:N"); returns the call's status.
int solve_by(pxModel m, const std::string& how, int& status, double& objective) {
  int rc;
  if (how == "global") {
    rc = PXsolveGOP(m, &status);
    PXgetInfo(m, PX_DINFO_GOP_OBJ, &objective);
  } else if (how == "mip") {
    rc = PXsolveMIP(m, &status);
    PXgetInfo(m, PX_DINFO_MIP_OBJ, &objective);
  } else if (how == "qp") {
    rc = PXoptimizeQP(m, &status);
    PXgetInfo(m, PX_DINFO_POBJ, &objective);
  } else {
    if (how.rfind("multistart:", 0) == 0) {
      EXPECT_EQ(PXsetModelIntParameter(m, 2521, std::stoi(how.substr(11))), 0);
    }
    rc = PXoptimize(m, PX_METHOD_FREE, &status);
    PXgetInfo(m, PX_DINFO_POBJ, &objective);
  }
  return rc;
}

ProblemText load_file(const Library& lib, const std::string& file) {
  ProblemText p = pxtest::parse_problem_file(problems_dir() + "/" + file);
  EXPECT_EQ(p.load(lib.model), 0) << file;
  return p;
}

TEST(NonlinearProblems, EveryInstanceReachesItsKnownOptimum) {
  const auto all = instances();
  ASSERT_GE(all.size(), 12u);
  for (const Instance& i : all) {
    Library lib;
    load_file(lib, i.file);
    int status = -1;
    double objective = 0;
    const int rc = solve_by(lib.model, i.solve, status, objective);
    EXPECT_EQ(rc, 0) << i.name;
    if (std::getenv("PXTEST_VERBOSE")) std::printf("%s %s %.10g\n", i.name.c_str(), status_name(status), objective);
    EXPECT_STREQ(status_name(status), i.status.c_str()) << i.name << " (" << i.solve << ")";
    EXPECT_NEAR(objective, i.objective, i.tolerance * std::max(1.0, std::fabs(i.objective)))
        << i.name << " (" << i.solve << ") " << i.note;
  }
}

}  // namespace
