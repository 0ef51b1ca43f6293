#include "solver/model_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "generator/generate_model.h"
#include "kernel/file_layer.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/scan.h"
#include "model/model_state.h"
#include "model/model_tables.h"

namespace tv {

void WRITE_MODEL_FILE(std::int32_t* ws, TVKTYPE& env, std::string_view file, std::int32_t format) {
  if (CHECK_MODEL(ws, env, true) != 0) return;
  const GeneratorState& gen = env.generator;
  if (gen.explicit_vars < 1 && gen.tables.numcon - gen.tables.nfixed < 1) return ERRMSH(ws, env, Msg::ModelEntirelyFixed);
  if (is_stochastic(env)) not_built("the stochastic model files (SMPS and SMPI sets)");
  {
    const std::int32_t item = 0;
    const double value = 1.0;
    host().STATUPD(&env.host.host_handle, &item, &value);
  }
  const std::string name(file.substr(0, file.find_last_not_of(' ') + 1));
  const char* routine = format == MODEL_FILE_MPS ? "PXwriteMPSFile" : "PXwriteMPIFile";
  std::int32_t status = 0;
  LOADNAMES(ws, env, icell(env, prm::RCMPSN), status);
  if (status == 1) return ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
  if (status == 2) return API_FAILURE(ws, env, env.run_error.msg_int[0], "PXloadNames");
  // The bounds are fetched as a check that the library holds the model.
  std::int32_t cols = 0, cons = 0;
  int rc = PXGETDIMENSIONS_COUNT_F(env.run.px_model, cols, cons);
  if (rc == 0) {
    std::vector<double> lower(static_cast<std::size_t>(std::max(cols, 1))), upper(lower.size());
    rc = PXGETLPDATA_BOUNDS_F(env.run.px_model, lower.data(), upper.data());
  }
  if (rc != 0) return API_FAILURE(ws, env, rc, routine);
  // The library writes beside a file already there, which is replaced only
  // by a file written whole.
  ReplacingFile out(name);
  if (!out.ready()) {
    env.text.msg_text1.set(name);
    return ERRMSH(ws, env, Msg::CannotOpenFile);
  }
  const char* path = out.path().c_str();
  switch (format) {
    case MODEL_FILE_MPS: rc = PXWRITEMPSFILE_F(env.run.px_model, path, PX_MPS_FORMAT_FREE); break;
    case MODEL_FILE_MPI: rc = PXWRITEMPIFILE_F(env.run.px_model, path); break;
    default: rc = WRITEMODELFILE3_STUB(env.run.px_model, path); break;
  }
  // The file to write was there: a file the library could not finish is a
  // failed write, not one that would not open.
  if (rc == PXERR_UNABLE_TO_OPEN_FILE && !out.in_place()) ERRMSH(ws, env, Msg::FileWriteFailed);
  else if (rc != 0) API_FAILURE(ws, env, rc, routine);
  else if (!out.commit()) ERRMSH(ws, env, Msg::FileWriteFailed);
  if (icell(env, prm::LOWMEM) == 1) release_scalar_model(env);
}

}  // namespace tv
