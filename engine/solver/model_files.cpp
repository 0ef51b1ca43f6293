#include "solver/model_files.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "generator/generate_model.h"
#include "kernel/file_layer.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/scan.h"
#include "model/model_state.h"
#include "model/model_tables.h"

namespace tv {

namespace {

// The file set of a stochastic model: the core, time and stochastic files
// the library writes, named from the given name without its extension, and
// the master file that lists them. Every file replaces one of its name only
// when the whole set was written.
void write_stochastic_files(std::int32_t* ws, TVKTYPE& env, const std::string& name, std::int32_t format,
                            const char* routine) {
  const std::size_t dot = name.find_last_of('.'), slash = name.find_last_of('/');
  const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot)
                                                                                                   : name;
  const std::string names[4] = {base + (format == MODEL_FILE_MPS ? ".SMPS" : ".SMPI"), base + ".CORE", base + ".TIME",
                                base + ".STOC"};
  ReplacingFile master(names[0]), core(names[1]), time(names[2]), stoc(names[3]);
  for (const ReplacingFile* f : {&master, &core, &time, &stoc})
    if (!f->ready()) {
      env.text.msg_text1.set(base);
      return ERRMSH(ws, env, Msg::CannotOpenFile);
    }
  const int rc = format == MODEL_FILE_MPS
                     ? PXWRITESMPSFILE_F(env.run.px_model, core.path().c_str(), time.path().c_str(),
                                         stoc.path().c_str(), PX_MPS_FORMAT_FREE)
                     : PXWRITESMPIFILE_F(env.run.px_model, core.path().c_str(), time.path().c_str(), stoc.path().c_str());
  if (rc != 0) return API_FAILURE(ws, env, rc, routine);
  std::FILE* out = std::fopen(master.path().c_str(), "w");
  bool written = out != nullptr;
  if (out != nullptr) {
    for (int k = 1; k <= 3; ++k) written = std::fprintf(out, "    %s\n", names[k].c_str()) > 0 && written;
    written = std::fclose(out) == 0 && written;
  }
  if (!written) return API_FAILURE(ws, env, PXERR_UNABLE_TO_OPEN_FILE, routine);
  for (ReplacingFile* f : {&core, &time, &stoc, &master})
    if (!f->commit()) return ERRMSH(ws, env, Msg::FileWriteFailed);
  if (icell(env, prm::TERSEO) > 0) return;
  const std::int64_t unit = env.io.output_unit;
  PRINT_LINE(env, unit, "SP model written to the following files:");
  for (const std::string& n : names) PRINT_LINE(env, unit, "    " + n);
  PRINT_BLANK_LINES(env, unit, 1);
  host().PRINTB();
}

}  // namespace

void WRITE_MODEL_FILE(std::int32_t* ws, TVKTYPE& env, std::string_view file, std::int32_t format) {
  if (CHECK_MODEL(ws, env, true) != 0) return;
  const GeneratorState& gen = env.generator;
  if (gen.explicit_vars < 1 && gen.tables.numcon - gen.tables.nfixed < 1)
    return ERRMSH(ws, env, Msg::ModelEntirelyFixed);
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
  if (is_stochastic(env)) {
    write_stochastic_files(ws, env, name, format, routine);
    if (icell(env, prm::LOWMEM) == 1) release_scalar_model(env);
    return;
  }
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
