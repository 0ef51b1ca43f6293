// The stochastic solver's benchmark, all figures in one run:
//  1. building the deterministic equivalent (DE) of a newsvendor of normal
//     demand at 1e3, 1e4 and 1e5 sampled scenarios (sampling included, on
//     one thread): microseconds per scenario at each size (constant when
//     the build is linear);
//  2. GO through the console program on that newsvendor, against CLP's own
//     program `clp` solving the same DE from an MPS file written here (both
//     timed as processes, the model's compilation taken off GO's time by a
//     run without GO): the ratios GO / clp for clp's own choice of method
//     (`-solve`) and for the method the library takes on that DE (the
//     barrier without presolve);
//  3. scenario sampling (ten random variables of a stage, 1e5 points) on 1
//     and 8 threads: the speed-up.
// The machine is shared: the load average is printed before and after.
//
// usage: sp_bench [MAX_SCENARIOS [SAMPLE_POINTS]]   (defaults 100000, 100000;
// MAX_SCENARIOS 0 runs the sampling alone)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pelka.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

// Runs a command line, its output into `out`; the wall time in seconds.
double run(const std::string& command, std::string& out) {
  const auto t0 = Clock::now();
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  out.clear();
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  const int rc = pclose(p);
  const double t = seconds_since(t0);
  return rc == 0 ? t : -t;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The number after `label` on the first line that holds it.
double number_after(const std::string& text, const std::string& label) {
  const auto at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(text.c_str() + at + label.size(), nullptr);
}

struct Lib {
  pxEnv env = nullptr;
  pxModel model = nullptr;
  Lib() {
    int status = 0;
    env = PXcreateEnvProdCode(&status, nullptr, "sp_bench", nullptr);
    model = PXcreateModel(env, &status);
  }
  ~Lib() { PXdeleteEnv(&env); }
};

// Instruction code of the rows.
struct Code {
  std::vector<double> numbers;
  std::vector<int> code, start, length;
  std::vector<char> type;
  void num(double v) {
    code.push_back(PX_INS_PUSHNUM);
    code.push_back(static_cast<int>(numbers.size()));
    numbers.push_back(v);
  }
  void var(int j) { code.insert(code.end(), {PX_INS_PUSHVAR, j}); }
  void rv(int k) { code.insert(code.end(), {PX_INS_PUSHRNDV, k}); }
  void op(int c) { code.push_back(c); }
  void row(char t, const std::function<void()>& f) {
    start.push_back(static_cast<int>(code.size()));
    f();
    length.push_back(static_cast<int>(code.size()) - start.back());
    type.push_back(t);
  }
};

// The newsvendor: buy at 4 before the demand is known, sell at 10 and keep
// what is left at 1; the demand normal (100, 20) sampled at `n` points.
// Columns BUY, SOLD, LEFT; the cost minimised (clp reads no objective sense
// from a file).
void newsvendor(pxModel m, int n) {
  Code c;
  c.row('L', [&] { c.var(1); c.var(0); c.op(PX_INS_MINUS); });
  c.row('L', [&] { c.var(1); c.rv(0); c.op(PX_INS_MINUS); });
  c.row('E', [&] { c.var(2); c.var(0); c.op(PX_INS_MINUS); c.var(1); c.op(PX_INS_PLUS); });
  const int obj_start = static_cast<int>(c.code.size());
  c.num(4); c.var(0); c.op(PX_INS_MULTIPLY);
  c.num(10); c.var(1); c.op(PX_INS_MULTIPLY); c.op(PX_INS_MINUS);
  c.var(2); c.op(PX_INS_MINUS);
  const int obj_length = static_cast<int>(c.code.size()) - obj_start;
  const int sense = PX_MIN;
  const std::vector<double> lower(3, 0.0), upper(3, 1e30);
  const std::vector<char> vt(3, 'C');
  PXloadNLPCode(m, 3, 1, 3, static_cast<int>(c.numbers.size()), &sense, c.numbers.data(), c.code.data(),
                c.start.data(), static_cast<int>(c.code.size()), nullptr, c.length.data(), nullptr, &obj_start,
                &obj_length, c.type.data(), vt.data(), lower.data(), upper.data());
  PXsetNumStages(m, 2);
  const int stages[4] = {0, PX_STAGE_NONE, PX_STAGE_NONE, PX_STAGE_END};
  PXloadVariableStages(m, stages);
  const int code = -2;
  PXloadStocParData(m, 1, &code, nullptr);
  const double params[2] = {100, 20};
  PXaddParamDistIndep(m, 811, 2, 0, 0, 0, params, 0);
  const int sizes[2] = {1, n};
  PXloadSampleSizes(m, sizes);
}

std::string console_script(int n, bool go) {
  std::ostringstream s;
  s << "MODEL:\n"
       "MIN = 4*BUY - 10*SOLD - LEFT;\n"
       "[SUP] SOLD <= BUY;\n"
       "[CAPD] SOLD <= DEMAND;\n"
       "[INV] LEFT = BUY - SOLD;\n"
       "@SPSTGVAR(0, BUY);\n"
       "@SPSTGRNDV(1, DEMAND);\n"
       "@SPDISTNORM(100, 20, DEMAND);\n"
       "@SPSAMPSIZE(1, "
    << n << ");\nEND\nSET SPEXPV 0\n"
    << (go ? "GO\n" : "") << "QUIT\n";
  return s.str();
}

void write(const std::string& file, const std::string& text) {
  std::ofstream(file) << text;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int most = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::string dir = std::filesystem::temp_directory_path() / ("sp_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::printf("load average before: %s\n", load_average().c_str());

  // 1 and 2: the DE's build, GO against clp.
  std::vector<int> sizes;
  for (int n = 1000; most > 0 && n <= most; n *= 10) sizes.push_back(n);
  std::printf("\n%10s %14s %10s %10s %10s %10s %10s %16s %16s\n", "scenarios", "build us/scen", "GO s", "clp s",
              "GO/clp", "clp bar s", "GO/clpbar", "GO objective", "clp objective");
  double first_per_scenario = 0, last_per_scenario = 0;
  for (const int n : sizes) {
    std::vector<double> build;
    std::string mps = dir + "/deteq_" + std::to_string(n) + ".mps";
    for (int r = 0; r < 3; ++r) {
      Lib lib;
      newsvendor(lib.model, n);
      PXsetModelIntParameter(lib.model, 1048, 1);  // the console's default thread count
      const auto t0 = Clock::now();
      int status = 0;
      pxModel de = PXgetDeteqModelPtr(lib.model, 1, &status);
      build.push_back(seconds_since(t0));
      if (de == nullptr || status != 0) {
        std::printf("the deterministic equivalent was not built: status %d\n", status);
        return 1;
      }
      if (r == 0) PXwriteMPSFile(de, mps.c_str(), PX_MPS_FORMAT_FREE);
    }
    const double per = median(build) / n * 1e6;
    if (n == sizes.front()) first_per_scenario = per;
    last_per_scenario = per;

    const std::string go = dir + "/go_" + std::to_string(n) + ".tvf", nogo = dir + "/nogo_" + std::to_string(n) + ".tvf";
    write(go, console_script(n, true));
    write(nogo, console_script(n, false));
    std::vector<double> with, without, clp, bar;
    std::string out, go_out, clp_out;
    // Medians of 3 runs, interleaved; clp's own choice (the simplex, whose
    // work grows with the square of the scenarios) once at 1e5.
    for (int r = 0; r < 3; ++r) {
      with.push_back(run(std::string(TARVO_PATH) + " " + go, go_out));
      without.push_back(run(std::string(TARVO_PATH) + " " + nogo, out));
      bar.push_back(run("clp " + mps + " -presolve off -barrier", out));
      if (n < 100000 || r == 0) clp.push_back(run("clp " + mps + " -solve", clp_out));
    }
    const double go_time = median(with) - median(without), clp_time = median(clp), bar_time = median(bar);
    std::printf("%10d %14.3f %10.3f %10.3f %10.2f %10.3f %10.2f %16.6f %16.6f\n", n, per, go_time, clp_time,
                go_time / clp_time, bar_time, go_time / bar_time, number_after(go_out, "Objective value:"),
                number_after(clp_out, "Optimal objective"));
  }
  if (!sizes.empty())
    std::printf("build per scenario, %d against %d scenarios: %.2f (1.0: linear)\n", sizes.back(), sizes.front(),
                last_per_scenario / first_per_scenario);

  // 3: sampling ten random variables (five normal, five gamma) of a stage.
  const int points = argc > 2 ? std::atoi(argv[2]) : 100000;
  auto sample_time = [&](int threads) {
    std::vector<double> t;
    for (int r = 0; r < 3; ++r) {
      Lib lib;
      Code c;
      c.row('G', [&] {
        c.var(0);
        c.var(1);
        c.op(PX_INS_PLUS);
        for (int k = 0; k < 10; ++k) {
          c.rv(k);
          c.op(PX_INS_MINUS);
        }
      });
      const int obj_start = static_cast<int>(c.code.size());
      c.var(0);
      c.var(1);
      c.op(PX_INS_PLUS);
      const int obj_length = static_cast<int>(c.code.size()) - obj_start;
      const int sense = PX_MIN;
      const double lower[2] = {0, 0}, upper[2] = {1e30, 1e30};
      const char vt[2] = {'C', 'C'};
      PXloadNLPCode(lib.model, 1, 1, 2, static_cast<int>(c.numbers.size()), &sense, c.numbers.data(), c.code.data(),
                    c.start.data(), static_cast<int>(c.code.size()), nullptr, c.length.data(), nullptr, &obj_start,
                    &obj_length, c.type.data(), vt, lower, upper);
      PXsetModelIntParameter(lib.model, 1048, threads);
      PXsetNumStages(lib.model, 2);
      const int stages[3] = {0, 1, PX_STAGE_END};
      PXloadVariableStages(lib.model, stages);
      std::vector<int> codes(10, -2);
      PXloadStocParData(lib.model, 10, codes.data(), nullptr);
      for (int k = 0; k < 10; ++k) {
        const double normal[2] = {10.0 + k, 2.0}, gamma[2] = {2.0, 1.5 + k};
        PXaddParamDistIndep(lib.model, k < 5 ? 811 : 806, 2, k, 0, 0, k < 5 ? normal : gamma, 0);
      }
      const int ss[2] = {1, points};
      PXloadSampleSizes(lib.model, ss);
      const auto t0 = Clock::now();
      double v[10], p = 0;
      PXgetStocParOutcomes(lib.model, 0, v, &p);  // the tree is sampled on demand
      t.push_back(seconds_since(t0));
    }
    return median(t);
  };
  const double one = sample_time(1), eight = sample_time(8);
  std::printf("\nsampling 10 random variables x %d points: 1 thread %.4f s, 8 threads %.4f s, speed-up %.2f\n", points,
              one, eight, one / eight);
  std::printf("load average after: %s\n", load_average().c_str());
  std::filesystem::remove_all(dir);
  return 0;
}
