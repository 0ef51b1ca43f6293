// Helpers of the solver-library tests: an environment with one model, and
// a builder of instruction code.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <thread>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "pelka.h"

namespace pxtest {

struct Library {
  Library() {
    int status = -1;
    env = PXcreateEnvProdCode(&status, nullptr, "tests", nullptr);
    EXPECT_EQ(status, 0);
    model = PXcreateModel(env, &status);
    EXPECT_EQ(status, 0);
  }
  ~Library() { PXdeleteEnv(&env); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  pxEnv env = nullptr;
  pxModel model = nullptr;
};

// Builds rows of instruction code over one pool of constants.
struct CodeBuilder {
  std::vector<double> numbers;
  std::vector<int> code;
  CodeBuilder& num(double v) {
    code.push_back(PX_INS_PUSHNUM);
    code.push_back(static_cast<int>(numbers.size()));
    numbers.push_back(v);
    return *this;
  }
  CodeBuilder& var(int j) {
    code.push_back(PX_INS_PUSHVAR);
    code.push_back(j);
    return *this;
  }
  CodeBuilder& rv(int k) {  // random variable k of a stochastic model
    code.push_back(PX_INS_PUSHRNDV);
    code.push_back(k);
    return *this;
  }
  CodeBuilder& op(int c) {
    code.push_back(c);
    return *this;
  }
  CodeBuilder& op(int c, int operand) {
    code.push_back(c);
    code.push_back(operand);
    return *this;
  }
  // sum coef * x_var + constant.
  CodeBuilder& linear(const std::vector<std::pair<int, double>>& terms, double constant) {
    bool first = true;
    for (auto [j, c] : terms) {
      num(c).var(j).op(PX_INS_MULTIPLY);
      if (!first) op(PX_INS_PLUS);
      first = false;
    }
    num(constant);
    if (!first) op(PX_INS_PLUS);
    return *this;
  }
};

// A model in instruction code: an objective and constraints, each a span of
// the builder's code.
struct CodeModel {
  CodeBuilder b;
  int sense = PX_MIN;
  int obj_start = 0, obj_length = 0;
  std::vector<int> row_start, row_length;
  std::vector<char> row_type;
  int n_vars = 0;
  std::vector<double> lower, upper;
  std::vector<char> var_type;

  void objective(int s, const std::function<void(CodeBuilder&)>& f) {
    sense = s;
    obj_start = static_cast<int>(b.code.size());
    f(b);
    obj_length = static_cast<int>(b.code.size()) - obj_start;
  }
  void row(char type, const std::function<void(CodeBuilder&)>& f) {
    row_start.push_back(static_cast<int>(b.code.size()));
    f(b);
    row_length.push_back(static_cast<int>(b.code.size()) - row_start.back());
    row_type.push_back(type);
  }
  void variables(int n, double lo = 0.0, double up = 1e30) {
    n_vars = n;
    lower.assign(static_cast<std::size_t>(n), lo);
    upper.assign(static_cast<std::size_t>(n), up);
    var_type.assign(static_cast<std::size_t>(n), 'C');
  }
  int load(pxModel m) const {
    return PXloadNLPCode(m, static_cast<int>(row_type.size()), 1, n_vars, static_cast<int>(b.numbers.size()), &sense,
                         b.numbers.data(), b.code.data(), row_start.data(), static_cast<int>(b.code.size()), nullptr,
                         row_length.data(), nullptr, &obj_start, &obj_length, row_type.data(), var_type.data(),
                         lower.data(), upper.data());
  }
};

// The optimum of a linear program solved as it stands (the solve and its
// status checked).
inline double lp_optimum(pxModel m) {
  int status = -1;
  EXPECT_EQ(PXoptimize(m, PX_METHOD_FREE, &status), 0);
  EXPECT_EQ(status, PX_STATUS_BASIC_OPT);
  double objective = 0.0;
  EXPECT_EQ(PXgetInfo(m, PX_DINFO_POBJ, &objective), 0);
  return objective;
}

inline std::string data_dir() { return TARVO_TEST_DATA; }

inline std::string netlib_dir() { return data_dir() + "/netlib"; }

// The instances of a folder's VALUES.tsv with their reference values.
inline std::vector<std::pair<std::string, double>> instances(const std::string& dir) {
  std::vector<std::pair<std::string, double>> out;
  std::ifstream in(dir + "/VALUES.tsv");
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    out.emplace_back(line.substr(0, tab), std::stod(line.substr(tab + 1)));
  }
  return out;
}

// The instances of netlib/VALUES.tsv with their published optimum.
inline std::vector<std::pair<std::string, double>> netlib_instances() { return instances(netlib_dir()); }

// The processor time of this process, which a search waiting for the
// processor on a busy machine does not take.
inline double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline bool close_relative(double a, double b, double tol = 1e-6) {
  return std::fabs(a - b) <= tol * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// A temporary file name in the test's own folder.
inline std::string temp_file(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("pxtest_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

}  // namespace pxtest

#define SKIP_WITHOUT_NETLIB()                                                 \
  do {                                                                        \
    if (!std::filesystem::exists(pxtest::netlib_dir() + "/VALUES.tsv"))       \
      GTEST_SKIP() << "test instances not found in " << pxtest::netlib_dir(); \
  } while (0)
