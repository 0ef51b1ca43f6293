// generate_bench MODEL-FILE [THREADS] [LINEAR] [SUBOUT]: compiles the model, generates
// it and loads it into the solver library (no solve), in a fresh engine
// whose workspace is sized for large models (the MXMEMB figure a user would
// set), and prints one line: the rows, columns and nonzeros of the loaded
// model, the seconds of each step, the wall time, the nonzeros per second and
// the peak resident memory. bench/generate_bench.sh runs it beside the peers.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "compiler/compile.h"
#include "console_host.h"
#include "exports/startup.h"
#include "generator/generate_model.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "model/host_model.h"
#include "model/model_state.h"

namespace {

// 16 GiB of workspace words: only the pages the model uses are touched.
constexpr std::int64_t WORKSPACE_WORDS = 4LL * 1024 * 1024 * 1024;

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: generate_bench MODEL-FILE [THREADS] [LINEAR] [SUBOUT]\n");
    return 2;
  }
  const auto t0 = std::chrono::steady_clock::now();
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "generate_bench: cannot read %s\n", argv[1]);
    return 2;
  }
  std::stringstream raw;
  raw << in.rdbuf();
  std::string text;
  for (char c : raw.str()) {
    if (c == '\n') text += "\r\n";
    else if (c != '\r') text += c;
  }
  auto* env = static_cast<TVKTYPE*>(std::calloc(1, sizeof(TVKTYPE)));
  auto* ws = static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(WORKSPACE_WORDS), 4));
  if (env == nullptr || ws == nullptr) {
    std::fprintf(stderr, "generate_bench: not enough memory\n");
    return 1;
  }
  tv::INIT(*env);
  console::start(env, nullptr);
  tv::TARVHEAPSZ(*env, WORKSPACE_WORDS * 4);
  tv::INTMEM(ws, *env);
  tv::RLSCOMPANDGEN(ws, *env);
  tv::icell(*env, tv::prm::NTHRDS) = argc > 2 ? std::atoi(argv[2]) : 1;
  tv::icell(*env, tv::prm::LINEAR) = argc > 3 ? std::atoi(argv[3]) : 0;
  if (argc > 4) tv::icell(*env, tv::prm::SUBOUT) = std::atoi(argv[4]);
  tv::PARAMS_FROM_CELLS(*env);
  tv::LOADMODEL(ws, *env, text, static_cast<std::int32_t>(text.size()));
  tv::RUNCLOCK_START(*env);
  const auto t1 = std::chrono::steady_clock::now();
  if (tv::COMPILE(ws, *env, 0) == 0) {
    std::fprintf(stderr, "generate_bench: the model did not compile\n");
    return 1;
  }
  const double compile_s = seconds_since(t1);
  const auto t2 = std::chrono::steady_clock::now();
  std::int32_t skipped = 0;
  if (tv::COMPILE_AND_GENERATE(ws, *env, 0, nullptr, true, skipped, 0) == 0) {
    std::fprintf(stderr, "generate_bench: the model did not generate\n");
    return 1;
  }
  const double generate_s = seconds_since(t2);
  const double wall = seconds_since(t0);
  const tv::GeneratorState& g = env->generator;
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  console::finish();
  std::printf("rows=%d cols=%d nnz=%d compile_s=%.3f generate_s=%.3f wall_s=%.3f nnz_per_s=%.0f rss_mib=%.1f\n",
              g.solver_cons, g.solver_vars, g.nonzeros, compile_s, generate_s, wall,
              g.nonzeros / (wall > 0 ? wall : 1e-9), static_cast<double>(ru.ru_maxrss) / 1024.0);
  return 0;
}
