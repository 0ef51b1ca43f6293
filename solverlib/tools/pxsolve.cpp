// pxsolve [-m METHOD] [-f FORMAT] [-t SECONDS] [-p PARAMS] [-s SOLVE] [-v] FILE:
// reads an MPS file (or, for a name ending in ".mpi", an MPI file of
// instruction code) through the library, solves it and prints "STATUS name"
// and "OBJECTIVE value". Without SOLVE a file with integer columns is solved
// by branch and cut, one with a quadratic objective (QUADOBJ) as a QP,
// others as an LP (or, with nonlinear rows, locally); SOLVE "optimize",
// "qp", "mip" or "global" names the entry.
// METHOD is 0 (the library's choice), 1 primal, 2 dual, 3 barrier;
// FORMAT is "fixed" (the default) or "free"; SECONDS a time limit of an
// integer solve; PARAMS a parameter file of the library read before the
// solve; -v writes the library's log (the solves run and the checks of
// their answers) to standard error. Exit status 0 only when the solve ended optimal (a local optimum
// for a local solve); 1 otherwise (an error, or a status such as
// INFEASIBLE, UNBOUNDED or FEASIBLE at a limit).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pelka.h"

namespace {

const char* status_name(int status) {
  static const char* const NAMES[] = {"UNKNOWN",  "OPTIMAL",  "BASIC_OPT", "INFEASIBLE", "UNBOUNDED",
                                      "FEASIBLE", "INFORUNB", "NEAR_OPT",  "LOCAL_OPT",  "LCL_INFEAS",
                                      "CUTOFF",   "NUM_ERR",  "UNKNOWN",   "UNLOADED",   "LOADED"};
  return status >= 0 && status <= 14 ? NAMES[status] : "UNKNOWN";
}

int log_to_stderr(pxModel, const char* line, void*) { return std::fputs(line, stderr) < 0 ? 1 : 0; }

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
  int seconds = -1;
  const char* params = nullptr;
  const char* file = nullptr;
  const char* solve = nullptr;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-m") == 0 && i + 1 < argc) method = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc) solve = argv[++i];
    else if (std::strcmp(argv[i], "-t") == 0 && i + 1 < argc) seconds = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "-p") == 0 && i + 1 < argc) params = argv[++i];
    else if (std::strcmp(argv[i], "-v") == 0) verbose = true;
    else if (std::strcmp(argv[i], "-f") == 0 && i + 1 < argc)
      format = std::strcmp(argv[++i], "free") == 0 ? PX_MPS_FORMAT_FREE : PX_MPS_FORMAT_FIXED;
    else file = argv[i];
  }
  if (file == nullptr) {
    std::fprintf(stderr,
                 "usage: pxsolve [-m METHOD] [-f fixed|free] [-t SECONDS] [-p PARAMS] "
                 "[-s optimize|qp|mip|global] [-v] FILE\n");
    return 2;
  }
  int status = 0;
  pxEnv env = PXcreateEnvProdCode(&status, nullptr, "pxsolve", nullptr);
  if (env == nullptr) return fail(nullptr, status, "PXcreateEnvProdCode");
  pxModel model = PXcreateModel(env, &status);
  if (model == nullptr) return fail(nullptr, status, "PXcreateModel");
  const std::size_t length = std::strlen(file);
  const bool mpi = length > 4 && std::strcmp(file + length - 4, ".mpi") == 0;
  if (verbose) PXsetModelLogfunc(model, log_to_stderr, nullptr);
  int rc = mpi ? PXreadMPIFile(model, file) : PXreadMPSFile(model, file, format);
  if (rc != 0) return fail(model, rc, mpi ? "PXreadMPIFile" : "PXreadMPSFile");
  if (params != nullptr && (rc = PXreadModelParameter(model, params)) != 0)
    return fail(model, rc, "PXreadModelParameter");
  int solution_status = 0;
  if (solve == nullptr) {
    int binaries = 0, integers = 0, quadratic = 0;
    PXgetInfo(model, PX_IINFO_NUM_BIN, &binaries);
    PXgetInfo(model, PX_IINFO_NUM_INT, &integers);
    PXgetInfo(model, PX_IINFO_NUM_QC_NONZ, &quadratic);
    solve = binaries + integers > 0 ? "mip" : (quadratic > 0 ? "qp" : "optimize");
  }
  double objective = 0.0;
  const char* routine = "PXoptimize";
  if (std::strcmp(solve, "mip") == 0) {
    routine = "PXsolveMIP";
    if (seconds >= 0) PXsetModelIntParameter(model, 5300, seconds);
    rc = PXsolveMIP(model, &solution_status);
    PXgetInfo(model, PX_DINFO_MIP_OBJ, &objective);
  } else if (std::strcmp(solve, "global") == 0) {
    routine = "PXsolveGOP";
    rc = PXsolveGOP(model, &solution_status);
    PXgetInfo(model, PX_DINFO_GOP_OBJ, &objective);
  } else {
    const bool qp = std::strcmp(solve, "qp") == 0;
    if (qp) routine = "PXoptimizeQP";
    rc = qp ? PXoptimizeQP(model, &solution_status) : PXoptimize(model, method, &solution_status);
    PXgetInfo(model, PX_DINFO_POBJ, &objective);
  }
  std::printf("STATUS %s\n", status_name(solution_status));
  std::printf("OBJECTIVE %.12g\n", objective);
  if (rc != 0) fail(model, rc, routine);
  PXdeleteEnv(&env);
  const bool optimal = solution_status == PX_STATUS_OPTIMAL || solution_status == PX_STATUS_BASIC_OPT ||
                       solution_status == PX_STATUS_LOCAL_OPT;
  return rc == 0 && optimal ? 0 : 1;
}
