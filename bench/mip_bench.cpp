// mip_bench [DATA] [RUNS]: the solver library against the programs users
// compare it with, each run as a program of its own in the same run of
// the bench (so that a busy machine slows both alike):
// - every integer program of DATA/miplib and DATA/miplib-bench through
//   `pxsolve FILE` and `cbc FILE -solve` (CBC's own program at its
//   defaults, one thread each): the wall times (median of RUNS, 3 by
//   default, the two programs taking turns), their ratio and the geometric
//   mean of the ratios;
// - every convex QP of DATA/qp and DATA/qp-bench through `pxsolve FILE`
//   and `clp FILE -solve`: the objectives against the published values;
// - the cost of the check of every answer against the model (pxsolve -v
//   logs its time) beside the solve, on the integer programs, the QPs, the
//   Netlib LPs and a transportation LP of a million nonzeros that the
//   bench writes.
// The load average is printed with the figures. DATA defaults to the
// shared test data beside the checkout (or /work/shared/data).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double seconds = 0.0;
  std::string output;
  int exit = -1;
};

// Runs a program (no shell) and takes its standard output and error.
Run run(const std::vector<std::string>& argv) {
  Run r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  std::fflush(nullptr);
  const auto t0 = Clock::now();
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return r;
  }
  if (child == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) r.output.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

double number_after(const std::string& text, const std::string& pattern) {
  std::smatch m;
  if (std::regex_search(text, m, std::regex(pattern + R"(\s*([-+0-9.eE]+))"))) return std::stod(m[1]);
  return NAN;
}

// The seconds of every answer check that the library logged.
double check_seconds(const std::string& log) {
  double total = 0.0;
  const std::regex check(R"(check (?:passed|failed)[^\n]* in ([0-9.eE+-]+) s)");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), check); it != std::sregex_iterator(); ++it)
    total += std::stod((*it)[1]);
  return total;
}

struct Instance {
  std::string folder, file;
  double value = 0.0;
};

std::vector<Instance> instances(const std::string& data, const std::string& folder) {
  std::vector<Instance> out;
  std::ifstream in(data + "/" + folder + "/VALUES.tsv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Instance i;
    i.folder = folder;
    if (fields >> i.file >> i.value) out.push_back(i);
  }
  return out;
}

std::string name_of(const std::string& file) { return file.substr(0, file.find('.')); }

double median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool close_to(double got, double want) { return std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want)); }

// The integer programs: pxsolve against cbc FILE -solve.
void integer_table(const std::string& pxsolve, const std::string& data, int runs) {
  std::printf("Integer programs: pxsolve FILE and cbc FILE -solve, one thread each, wall seconds, median of %d\n", runs);
  std::printf("load average before: %s\n", load_average().c_str());
  std::printf("%-10s %14s %14s %14s %9s %9s %7s %10s %7s\n", "instance", "value", "pxsolve", "cbc", "pxsolve s",
              "cbc s", "ratio", "check s", "check%");
  double log_sum = 0.0, worst = 0.0;
  std::string worst_name;
  int counted = 0;
  for (const char* folder : {"miplib", "miplib-bench"}) {
    for (const Instance& inst : instances(data, folder)) {
      const std::string file = data + "/" + inst.folder + "/" + inst.file;
      std::vector<double> ours, theirs;
      double our_objective = NAN, their_objective = NAN, checks = NAN;
      bool our_optimal = true, their_optimal = true;
      for (int k = 0; k < runs; ++k) {
        const Run a = run({pxsolve, "-v", file});
        ours.push_back(a.seconds);
        our_objective = number_after(a.output, "OBJECTIVE");
        our_optimal = our_optimal && a.exit == 0 && a.output.find("STATUS OPTIMAL") != std::string::npos;
        checks = check_seconds(a.output);
        const Run b = run({"cbc", file, "-solve"});
        theirs.push_back(b.seconds);
        their_objective = number_after(b.output, "Objective value:");
        their_optimal = their_optimal && b.output.find("Result - Optimal solution found") != std::string::npos;
      }
      const double t_ours = median(ours), t_theirs = median(theirs), ratio = t_ours / t_theirs;
      std::printf("%-10s %14.10g %14.10g %14.10g %9.3f %9.3f %7.2f %10.6f %6.3f%%%s%s\n", name_of(inst.file).c_str(),
                  inst.value, our_objective, their_objective, t_ours, t_theirs, ratio, checks, 100.0 * checks / t_ours,
                  our_optimal && close_to(our_objective, inst.value) ? "" : "  pxsolve off",
                  their_optimal ? "" : "  cbc not optimal");
      if (std::isfinite(ratio) && ratio > 0) {
        log_sum += std::log(ratio);
        ++counted;
        if (ratio > worst) {
          worst = ratio;
          worst_name = name_of(inst.file);
        }
      }
    }
  }
  std::printf("geometric mean of the ratios: %.3f over %d instances; largest %.2f (%s)\n",
              counted > 0 ? std::exp(log_sum / counted) : NAN, counted, worst, worst_name.c_str());
  std::printf("load average after: %s\n\n", load_average().c_str());
}

// The convex QPs: pxsolve against clp FILE -solve, objectives beside the
// published values.
void quadratic_table(const std::string& pxsolve, const std::string& data) {
  std::printf("Convex QPs: pxsolve FILE and clp FILE -solve against the published optimum\n");
  std::printf("%-10s %15s %15s %9s %9s %10s %7s %15s %9s %9s\n", "instance", "value", "pxsolve", "rel.error",
              "pxsolve s", "check s", "check%", "clp", "rel.error", "clp s");
  for (const char* folder : {"qp", "qp-bench"}) {
    for (const Instance& inst : instances(data, folder)) {
      const std::string file = data + "/" + inst.folder + "/" + inst.file;
      const Run a = run({pxsolve, "-v", file});
      const double ours = number_after(a.output, "OBJECTIVE");
      const bool optimal = a.exit == 0 && a.output.find("STATUS OPTIMAL") != std::string::npos;
      const double checks = check_seconds(a.output);
      const Run b = run({"clp", file, "-solve"});
      const double theirs = number_after(b.output, "Optimal objective");
      auto error = [&](double v) { return std::fabs(v - inst.value) / std::max(1.0, std::fabs(inst.value)); };
      std::printf("%-10s %15.9g %15.9g %9.1e %9.3f %10.6f %6.3f%% %15.9g %9.1e %9.3f%s\n", name_of(inst.file).c_str(),
                  inst.value, ours, error(ours), a.seconds, checks, 100.0 * checks / a.seconds, theirs, error(theirs),
                  b.seconds, optimal ? "" : "  pxsolve not optimal");
    }
  }
  std::printf("\n");
}

// A transportation LP of sources x sinks in fixed MPS.
std::string write_transportation(int sources, int sinks) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("mip_bench_transport_" + std::to_string(getpid()) + ".mps")).string();
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return "";
  std::fprintf(f, "NAME          TRANSPORT\nROWS\n N  COST\n");
  for (int i = 0; i < sources; ++i) std::fprintf(f, " L  S%d\n", i);
  for (int j = 0; j < sinks; ++j) std::fprintf(f, " G  D%d\n", j);
  std::fprintf(f, "COLUMNS\n");
  for (int i = 0; i < sources; ++i)
    for (int j = 0; j < sinks; ++j)
      std::fprintf(f, "    X%d_%d  COST  %d  S%d  1\n    X%d_%d  D%d  1\n", i, j, 1 + (i * 7 + j * 13) % 97, i, i, j, j);
  std::fprintf(f, "RHS\n");
  for (int i = 0; i < sources; ++i) std::fprintf(f, "    RHS  S%d  %d\n", i, 120 + i % 7);
  for (int j = 0; j < sinks; ++j) std::fprintf(f, "    RHS  D%d  %d\n", j, 100 + j % 5);
  std::fprintf(f, "ENDATA\n");
  std::fclose(f);
  return path;
}

// The check's cost beside the LP solves.
void linear_checks(const std::string& pxsolve, const std::string& data) {
  std::printf("The answer check of LPs: its seconds beside pxsolve's\n");
  std::printf("%-10s %12s %10s %10s %7s\n", "instance", "rows x cols", "pxsolve s", "check s", "check%");
  std::vector<std::pair<std::string, std::string>> files;
  for (const Instance& inst : instances(data, "netlib"))
    files.emplace_back(name_of(inst.file), data + "/netlib/" + inst.file);
  const std::string transport = write_transportation(1000, 1000);
  if (!transport.empty()) files.emplace_back("transport", transport);
  for (const auto& [name, file] : files) {
    const Run a = run({pxsolve, "-v", "-f", "free", file});
    const double checks = check_seconds(a.output);
    std::smatch m;
    std::string shape = "?";
    if (std::regex_search(a.output, m, std::regex(R"(LP: (\d+) rows, (\d+) columns)")))
      shape = m[1].str() + " x " + m[2].str();
    std::printf("%-10s %12s %10.3f %10.6f %6.3f%%%s\n", name.c_str(), shape.c_str(), a.seconds, checks,
                100.0 * checks / a.seconds, a.exit == 0 ? "" : "  not optimal");
  }
  if (!transport.empty()) std::filesystem::remove(transport);
  std::printf("load average: %s\n", load_average().c_str());
}

std::string default_data() {
  const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  for (const std::filesystem::path& p : {here / "../../../../shared/data", std::filesystem::path("/work/shared/data")})
    if (std::filesystem::exists(p / "miplib/VALUES.tsv")) return std::filesystem::canonical(p).string();
  return "/work/shared/data";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string data = argc > 1 ? argv[1] : default_data();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string pxsolve = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pxsolve").string();
  if (!std::filesystem::exists(pxsolve)) {
    std::fprintf(stderr, "mip_bench: %s is missing (build the pxsolve target)\n", pxsolve.c_str());
    return 2;
  }
  if (run({"cbc", "-quit"}).exit != 0 || run({"clp", "-quit"}).exit != 0) {
    std::fprintf(stderr, "mip_bench: the programs cbc and clp are needed (coinor-cbc, coinor-clp)\n");
    return 2;
  }
  integer_table(pxsolve, data, runs);
  quadratic_table(pxsolve, data);
  linear_checks(pxsolve, data);
  return 0;
}
