// pxsolve [-m METHOD] [-f FORMAT] [-s SOLVE] FILE: reads an MPS file (or,
// for a name ending in ".mpi", an MPI file of instruction code) through the
// library, solves it and prints "STATUS name" and "OBJECTIVE value".
// METHOD is 0 (the library's choice), 1 primal, 2 dual, 3 barrier;
// FORMAT is "fixed" (the default) or "free"; SOLVE is "optimize" (the
// default: PXoptimize with METHOD), "qp", "mip" or "global". Exit status 0
// only when the solve ended optimal (a local optimum for a local solve); 1
// otherwise (an error, or a status such as INFEASIBLE or UNBOUNDED).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pelka.h"

namespace {

const char* status_name(int status) {
  static const char* const NAMES[] = {"UNKNOWN",  "OPTIMAL",   "BASIC_OPT", "INFEASIBLE",
                                      "UNBOUNDED", "FEASIBLE", "INFORUNB",  "NEAR_OPT",
                                      "LOCAL_OPT", "LCL_INFEAS", "CUTOFF",  "NUM_ERR",
                                      "UNKNOWN",  "UNLOADED",  "LOADED"};
  return status >= 0 && status <= 14 ? NAMES[status] : "UNKNOWN";
}

int fail(pxModel model, int code, const char* what) {
  char text[1000] = "";
  PXgetErrorMessage(nullptr, code, text);
  std::printf("ERROR %d %s: %s\n", code, what, text);
  int line = 0;
  char detail[256] = "";
  if (model != nullptr && PXgetFileError(model, &line, detail) == 0 && detail[0] != '\0')
    std::printf("LINE %d%s\n", line, detail);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int method = PX_METHOD_FREE;
  int format = PX_MPS_FORMAT_FIXED;
  const char* file = nullptr;
  const char* solve = "optimize";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-m") == 0 && i + 1 < argc) method = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc) solve = argv[++i];
    else if (std::strcmp(argv[i], "-f") == 0 && i + 1 < argc)
      format = std::strcmp(argv[++i], "free") == 0 ? PX_MPS_FORMAT_FREE : PX_MPS_FORMAT_FIXED;
    else file = argv[i];
  }
  if (file == nullptr) {
    std::fprintf(stderr, "usage: pxsolve [-m METHOD] [-f fixed|free] [-s optimize|qp|mip|global] FILE\n");
    return 2;
  }
  int status = 0;
  pxEnv env = PXcreateEnvProdCode(&status, nullptr, "pxsolve", nullptr);
  if (env == nullptr) return fail(nullptr, status, "PXcreateEnvProdCode");
  pxModel model = PXcreateModel(env, &status);
  if (model == nullptr) return fail(nullptr, status, "PXcreateModel");
  const std::size_t length = std::strlen(file);
  const bool mpi = length > 4 && std::strcmp(file + length - 4, ".mpi") == 0;
  int rc = mpi ? PXreadMPIFile(model, file) : PXreadMPSFile(model, file, format);
  if (rc != 0) return fail(model, rc, mpi ? "PXreadMPIFile" : "PXreadMPSFile");
  int solution_status = 0;
  int objective_item = PX_DINFO_POBJ;
  if (std::strcmp(solve, "qp") == 0) {
    rc = PXoptimizeQP(model, &solution_status);
  } else if (std::strcmp(solve, "mip") == 0) {
    rc = PXsolveMIP(model, &solution_status);
    objective_item = PX_DINFO_MIP_OBJ;
  } else if (std::strcmp(solve, "global") == 0) {
    rc = PXsolveGOP(model, &solution_status);
    objective_item = PX_DINFO_GOP_OBJ;
  } else {
    rc = PXoptimize(model, method, &solution_status);
  }
  double objective = 0.0;
  PXgetInfo(model, objective_item, &objective);
  std::printf("STATUS %s\n", status_name(solution_status));
  std::printf("OBJECTIVE %.12g\n", objective);
  if (rc != 0) fail(model, rc, "the solve");
  PXdeleteEnv(&env);
  const bool optimal = solution_status == PX_STATUS_OPTIMAL || solution_status == PX_STATUS_BASIC_OPT ||
                       solution_status == PX_STATUS_LOCAL_OPT;
  return rc == 0 && optimal ? 0 : 1;
}
