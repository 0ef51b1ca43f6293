// mps_bench [SUPPLIES DEMANDS]: reads MPS files through the solver library
// (PXreadMPSFile: the reading and the model it builds, instruction code
// and the analysis of its rows included) and through CoinUtils' reader
// (CoinMpsIO::readMps), and prints the time of each and the library's
// ratio: first for a transportation LP it writes (500 x 1000, 1,000,000
// nonzeros by default), fixed and free form, then for the Netlib
// instances found beside the checkout, each read 20 times.
#include <CoinMessageHandler.hpp>
#include <CoinMpsIO.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pelka.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A transportation LP in MPS, fixed columns (names of 8 characters at most).
void write_transportation(const std::string& file, int m, int n) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  std::fprintf(out, "NAME          TRANSP\nROWS\n N  COST\n");
  for (int i = 0; i < m; ++i) std::fprintf(out, " L  S%d\n", i);
  for (int j = 0; j < n; ++j) std::fprintf(out, " G  D%d\n", j);
  std::fprintf(out, "COLUMNS\n");
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) {
      char name[24], s[16], d[16];
      std::snprintf(name, sizeof name, "X%d_%d", i, j);
      std::snprintf(s, sizeof s, "S%d", i);
      std::snprintf(d, sizeof d, "D%d", j);
      std::fprintf(out, "    %-8s  %-8s  %12d   %-8s  %12d\n", name, "COST", (i * 7 + j * 13) % 17 + 1, s, 1);
      std::fprintf(out, "    %-8s  %-8s  %12d\n", name, d, 1);
    }
  std::fprintf(out, "RHS\n");
  for (int i = 0; i < m; ++i) std::fprintf(out, "    RHS       S%-7d  %12d\n", i, 2 * n);
  for (int j = 0; j < n; ++j) std::fprintf(out, "    RHS       D%-7d  %12d\n", j, m);
  std::fprintf(out, "ENDATA\n");
  std::fclose(out);
}

double library_read(const std::string& file, int format, int times) {
  int status = 0;
  pxEnv env = PXcreateEnvProdCode(&status, nullptr, "mps_bench", nullptr);
  pxModel model = PXcreateModel(env, &status);
  const auto t = Clock::now();
  for (int k = 0; k < times; ++k)
    if (PXreadMPSFile(model, file.c_str(), format) != 0) std::fprintf(stderr, "cannot read %s\n", file.c_str());
  const double s = seconds_since(t) / times;
  PXdeleteEnv(&env);
  return s;
}

// CoinMpsIO tells the free form from the fixed one itself.
double coin_read(const std::string& file, int times) {
  const auto t = Clock::now();
  for (int k = 0; k < times; ++k) {
    CoinMpsIO io;
    CoinMessageHandler quiet;
    quiet.setLogLevel(0);
    io.passInMessageHandler(&quiet);
    if (io.readMps(file.c_str(), "") != 0) std::fprintf(stderr, "CoinMpsIO cannot read %s\n", file.c_str());
  }
  return seconds_since(t) / times;
}

void line(const char* what, double ours, double peer) {
  std::printf("%-28s library %9.4f ms   CoinMpsIO %9.4f ms   ratio %.2f\n", what, ours * 1e3, peer * 1e3, ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
  const int m = argc > 2 ? std::atoi(argv[1]) : 500, n = argc > 2 ? std::atoi(argv[2]) : 1000;
  const std::string dir = std::filesystem::temp_directory_path() / ("mps_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string fixed = dir + "/transp.mps";
  write_transportation(fixed, m, n);
  std::printf("transportation LP %d x %d, %lld nonzeros\n", m, n, 2LL * m * n);
  line("fixed form", library_read(fixed, PX_MPS_FORMAT_FIXED, 1), coin_read(fixed, 1));
  line("free form", library_read(fixed, PX_MPS_FORMAT_FREE, 1), coin_read(fixed, 1));

  std::string netlib = std::string(TARVO_SOURCE_DIR) + "/../shared/data/netlib";
  if (!std::filesystem::exists(netlib)) netlib = "/work/shared/data/netlib";
  double ours = 0, peer = 0;
  for (const auto& entry : std::filesystem::directory_iterator(netlib)) {
    const std::string file = entry.path().string();
    if (file.size() < 7 || file.substr(file.size() - 7) != ".mps.gz") continue;
    const double a = library_read(file, PX_MPS_FORMAT_FIXED, 20), b = coin_read(file, 20);
    line(entry.path().filename().c_str(), a, b);
    ours += a;
    peer += b;
  }
  if (peer > 0) line("Netlib, all", ours, peer);
  std::filesystem::remove_all(dir);
  return 0;
}
