// compile_bench [STATEMENTS]: compiles a model text of STATEMENTS statements
// (100,000 by default; rows over scalars with row names, set loops, sums) and
// a tenth of it, and prints the compile time per statement of both and their
// ratio: a ratio near 1 shows that compile time grows linearly with the text.
// Then an explicit model of named rows over scalars (three variables a row,
// each named once or more) at 100,000 and 1,000,000 rows, the same figures
// and the machine's load average.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compiler/compile.h"
#include "console_host.h"
#include "exports/startup.h"
#include "kernel/memory.h"
#include "model/host_model.h"
#include "model/model_state.h"

namespace {

constexpr std::int64_t WORKSPACE_WORDS = 768LL * 1024 * 1024;  // 3 GiB, touched as used

// A model of n statements after a small sets section.
std::string model_text(int n) {
  std::string t = "MODEL:\r\nSETS:\r\n S /1..50/: C, Z;\r\n T /1..20/;\r\n ST(S, T): W;\r\nENDSETS\r\n";
  t += "MIN = @SUM( ST( I, J): W( I, J));\r\n";
  for (int k = 1; k < n; ++k) {
    switch (k % 4) {
      case 0:
        t += "[R" + std::to_string(k) + "] X" + std::to_string(k) + " + 2 * Y" + std::to_string(k % 997) +
             " <= " + std::to_string(k) + ";\r\n";
        break;
      case 1: t += "X" + std::to_string(k) + " - @SUM( S( I): C( I) * Z( I)) >= -" + std::to_string(k) + ";\r\n"; break;
      case 2:
        t += "@FOR( T( J): @SUM( S( I): W( I, J)) <= " + std::to_string(k) + " * V" + std::to_string(k) + ");\r\n";
        break;
      default:
        t += "U" + std::to_string(k) + " = @LOG( 1 + X" + std::to_string(k - 1) + " ^ 2) / ( 3 + Y" +
             std::to_string(k % 991) + ");\r\n";
        break;
    }
  }
  return t + "END\r\n";
}

// An explicit model of n named rows: [Rk] a Xk + 2.5 Yb - Zc <= d.
std::string explicit_text(int n) {
  std::string t = "MODEL:\r\nMAX = X1 + X2;\r\n";
  for (int k = 1; k <= n; ++k) {
    const long b = static_cast<long>(k) * 7 % n + 1, c = static_cast<long>(k) * 13 % n + 1;
    t += "[R" + std::to_string(k) + "] " + std::to_string(1 + k % 9) + " * X" + std::to_string(k) + " + 2.5 * Y" +
         std::to_string(b) + " - Z" + std::to_string(c) + " <= " + std::to_string(k % 100 + 1) + ";\r\n";
  }
  return t + "END\r\n";
}

double load_average() {
  double a = 0.0;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &a) != 1) a = 0.0;
    std::fclose(f);
  }
  return a;
}

// Seconds to compile the text in a fresh engine; the expressions compiled.
double compile_seconds(const std::string& text, std::int32_t& expressions) {
  auto* env = static_cast<TVKTYPE*>(std::calloc(1, sizeof(TVKTYPE)));
  auto* ws = static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(WORKSPACE_WORDS), 4));
  if (env == nullptr || ws == nullptr) {
    std::fprintf(stderr, "compile_bench: not enough memory\n");
    std::exit(1);
  }
  tv::INIT(*env);
  console::start(env, nullptr);
  tv::TARVHEAPSZ(*env, WORKSPACE_WORDS * 4);
  tv::INTMEM(ws, *env);
  tv::RLSCOMPANDGEN(ws, *env);
  tv::LOADMODEL(ws, *env, text, static_cast<std::int32_t>(text.size()));
  const auto start = std::chrono::steady_clock::now();
  const std::int32_t ok = tv::COMPILE(ws, *env, 0);
  const auto end = std::chrono::steady_clock::now();
  console::finish();
  expressions = env->compiler.tables.numexp;
  if (ok == 0) {
    std::fprintf(stderr, "compile_bench: the model did not compile\n");
    std::exit(1);
  }
  std::free(ws);
  std::free(env);
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (n < 10) {
    std::fprintf(stderr, "usage: compile_bench [STATEMENTS (10 or more)]\n");
    return 2;
  }
  const int small = n / 10;
  std::int32_t e_small = 0, e_large = 0;
  const double t_small = compile_seconds(model_text(small), e_small);
  const double t_large = compile_seconds(model_text(n), e_large);
  const double per_small = t_small / small * 1e6, per_large = t_large / n * 1e6;
  std::printf("statements %9d  expressions %9d  seconds %8.3f  microseconds per statement %8.2f\n", small, e_small,
              t_small, per_small);
  std::printf("statements %9d  expressions %9d  seconds %8.3f  microseconds per statement %8.2f\n", n, e_large, t_large,
              per_large);
  std::printf("ratio of the time per statement, large to small: %.2f\n", per_large / per_small);
  // The explicit models of named rows.
  double per[2] = {0.0, 0.0};
  for (int i = 0; i < 2; ++i) {
    const int rows = i == 0 ? 100000 : 1000000;
    const double load = load_average();
    std::int32_t e = 0;
    const double t = compile_seconds(explicit_text(rows), e);
    per[i] = t / rows * 1e6;
    std::printf("named rows %9d  expressions %9d  seconds %8.3f  microseconds per statement %8.2f  load %.1f\n", rows,
                e, t, per[i], load);
  }
  std::printf("ratio of the time per named row, 1e6 to 1e5: %.2f\n", per[1] / per[0]);
  return 0;
}
