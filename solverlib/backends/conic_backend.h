// The interface behind which the library's cone solver sits: a program in
// the dual form of semidefinite programming,
//   maximise b'y  s.t.  C_j - sum_i y_i A_ij  positive semidefinite (blocks j),
//                       c - A'y >= 0 (linear rows),  lower <= y <= upper.
// Second-order cones reach it as arrow-matrix blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pelka::backend {

inline constexpr double CONE_INF = 1e20;

struct ConeProblem {
  std::int32_t n = 0;                // variables y
  std::vector<double> b;             // n
  std::vector<double> lower, upper;  // n; beyond +-CONE_INF: none
  // Linear rows k: lp_c[k] - sum_t lp_val[t] y[lp_var[t]] >= 0 for t in
  // lp_start[k] .. lp_start[k+1]-1.
  std::vector<double> lp_c;
  std::vector<std::int64_t> lp_start{0};
  std::vector<std::int32_t> lp_var;
  std::vector<double> lp_val;
  struct Entry {
    std::int32_t matrix;    // 0 the constant C, i + 1 the matrix of y_i
    std::int32_t row, col;  // row >= col
    double value;
  };
  struct Block {
    std::int32_t size = 0;
    std::vector<Entry> entries;
  };
  std::vector<Block> blocks;
};

struct ConeSettings {
  std::int64_t iteration_limit = -1;  // -1: none
  double time_limit = -1.0;           // seconds of wall time; -1: none
  double gap_tolerance = 1e-7;        // relative
};

struct ConeIterate {
  std::int64_t iteration = 0;
  double objective = 0.0;  // b'y
};

class ConeObserver {
 public:
  virtual ~ConeObserver() = default;
  virtual int progress(const ConeIterate& figures) = 0;  // nonzero stops
};

enum class ConeOutcome {
  optimal,
  infeasible,
  unbounded,
  iteration_limit,
  time_limit,
  interrupted,
  failed,
  out_of_memory,
  error
};

struct ConeResult {
  ConeOutcome outcome = ConeOutcome::failed;
  std::vector<double> y;
  double objective = 0.0;
  std::int64_t iterations = 0;
};

class ConeBackend {
 public:
  virtual ~ConeBackend() = default;
  virtual ConeResult solve(const ConeProblem& problem, const ConeSettings& settings, ConeObserver* observer) noexcept = 0;
};

// In the module libpelka64_9_0_dsdp.so, opened on first use (backend_modules.cpp):
// null when it cannot be loaded.
std::unique_ptr<ConeBackend> make_dsdp_backend();

}  // namespace pelka::backend
