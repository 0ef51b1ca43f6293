// tvkc FILE [--list] [--gen]: compiles a model file and prints the
// compiler's messages; --list prints the compiled code; --gen generates the
// model, loads it into the solver library and prints its dimensions and the
// scalar model. Exit status 0 when the model compiled (and generated), 1 when
// it did not, 2 on a usage or file error.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <cstdint>

#include "command/config.h"
#include "compiler/compile.h"
#include "compiler/listing.h"
#include "console_host.h"
#include "exports/startup.h"
#include "generator/generate_model.h"
#include "generator/scalar_model.h"
#include "kernel/fortran_format.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "model/host_model.h"
#include "model/model_names.h"
#include "model/model_state.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: tvkc MODEL-FILE [--list] [--gen]\n");
  return 2;
}

// Generates the compiled model and prints what the solver library holds.
std::int32_t generate(std::int32_t* ws, TVKTYPE& env) {
  std::int32_t skipped = 0;
  if (tv::COMPILE_AND_GENERATE(ws, env, 0, nullptr, true, skipped, 0) == 0) return 0;
  const tv::GeneratorState& g = env.generator;
  const auto put = [&](const std::string& text) { tv::PRINT_LINE(env, env.io.screen_unit, text); };
  put(" Generated rows: " + std::to_string(g.tables.numcon) + "  variables: " + std::to_string(g.explicit_vars));
  if (g.tables.nfixed > 0) {
    // The variables the structural analysis fixed, in solve order, each with its row.
    put(" Fixed variables: " + std::to_string(g.tables.nfixed));
    const std::int32_t* vars = tv::block_words(ws, env, g.var_order_id);
    const std::int32_t* rows = tv::block_words(ws, env, g.tables.row_int_id[tv::RT_ORDER]);
    const auto* values = reinterpret_cast<const double*>(
        tv::block_words(ws, env, env.compiler.tables.vars.real_id[tv::VT_VALUE]));
    char var[800], row[800];
    for (std::int32_t k = 0; k < g.tables.nfixed; ++k) {
      const std::int32_t nv = tv::VAR_NAME(ws, env, vars[k], var, sizeof var);
      const std::int32_t nr = tv::ROW_NAME(ws, env, rows[k], row, sizeof row);
      put("   " + std::string(var, static_cast<std::size_t>(nv)) + " = " + tv::shortest_real(values[vars[k] - 1]) +
          "  (row " + std::string(row, static_cast<std::size_t>(nr)) + ")");
    }
  }
  put(" Solver model: " + std::to_string(g.solver_vars) + " variables, " + std::to_string(g.solver_cons) +
      " constraints, " + std::to_string(g.nonzeros) + " nonzeros, " + std::to_string(g.integer_var_count) + " integer");
  put(" Nonlinear rows: " + std::to_string(g.nonlinear_rows) + "  model class: " + std::to_string(g.model_class));
  const std::int64_t unit = env.io.output_unit;
  env.io.output_unit = env.io.screen_unit;
  tv::DUMP_SCALAR_MODEL(ws, env);
  env.io.output_unit = unit;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  const char* file = nullptr;
  bool list = false, gen = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list") == 0) list = true;
    else if (std::strcmp(argv[i], "--gen") == 0) gen = true;
    else if (file == nullptr) file = argv[i];
    else return usage();
  }
  if (file == nullptr) return usage();
  // The scalar model stays after loading for its listing.
  if (gen) tv::SET_SCALAR_MODEL_KEPT(true);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tvkc: cannot read %s\n", file);
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The engine keeps model text as lines ended by carriage returns, as the
  // desktop editor hands it over.
  std::string model;
  for (char ch : text.str()) {
    if (ch == '\n') model += "\r\n";
    else if (ch != '\r') model += ch;
  }

  auto* env = static_cast<TVKTYPE*>(std::calloc(1, sizeof(TVKTYPE)));
  if (env == nullptr) {
    std::fprintf(stderr, "tvkc: not enough memory for the engine\n");
    return 2;
  }
  tv::INIT(*env);
  console::start(env, nullptr);
  // The configuration file and the workspace as the console engine takes
  // them (MXMEMB): a model that runs in one runs in the other.
  {
    std::int32_t found = 0, status = 0;
    tv::GETCONFIG(*env, "", "", found, status);
    if (status >= 1) tv::ERRMSH(nullptr, *env, tv::Msg::ConfigurationErrors);
  }
  const std::int64_t words = tv::workspace_words(tv::icell(*env, tv::prm::MXMEMB));
  auto* ws = words > 0 ? static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(words), 4)) : nullptr;
  if (ws == nullptr) {
    std::fprintf(stderr, "tvkc: no workspace could be allocated\n");
    std::free(env);
    return 2;
  }
  tv::TARVHEAPSZ(*env, words * 4);
  tv::INTMEM(ws, *env);
  tv::RLSCOMPANDGEN(ws, *env);
  tv::LOADMODEL(ws, *env, model, static_cast<std::int32_t>(model.size()));
  if (const char* trace = std::getenv("TVKC_TRACE")) env->trace_level = std::atoi(trace);
  std::int32_t compiled = 0;
  try {
    // As a run of the solve driver, the compilation starts the run clock, so
    // that calculation sections stop at the time limit.
    tv::RUNCLOCK_START(*env);
    compiled = tv::COMPILE(ws, *env, 0);
    if (list) tv::LIST_MODEL_CODE(ws, *env);
    if (compiled != 0 && gen) compiled = generate(ws, *env);
  } catch (const tv::InternalStop& stop) {
    // As the command loop reports a stop: its text on a line of its own.
    tv::PRINT_LINE(*env, env->io.screen_unit, stop.what());
    compiled = 0;
  }
  console::finish();
  std::free(ws);
  std::free(env);
  return compiled != 0 ? 0 : 1;
}
