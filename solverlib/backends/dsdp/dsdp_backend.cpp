// The cone backend on DSDP: semidefinite blocks as DSDP's SDP cone, the
// linear rows as its LP cone and the bounds as its bound cone. Its monitor,
// called once per iteration, carries progress, the limits and interrupts.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "dsdp_c.h"
#include "../backend_guard.h"
#include "../conic_backend.h"
#include "../backend_modules.h"

namespace pelka::backend {
namespace {

// The limit or request that made the monitor end the run. DSDP itself only records a user
// termination, so solve reads this value to tell the three cases apart; none means that DSDP ended
// by itself.
enum class Stop { none, iterations, time, interrupt };

// Shared between solve and the callback through DSDP's untyped data pointer. It lives on solve's
// stack and must stay there until DSDPSolve returns.
struct Monitor {
  const ConeSettings* settings;
  ConeObserver* observer;
  std::chrono::steady_clock::time_point started;
  Stop stop = Stop::none;
  std::int64_t iterations = 0;
};

// DSDP calls this through a C function pointer, so no exception may leave it. A limit that is met
// ends the run before the observer is asked, so the observer hears nothing of that iteration.
int monitor(DSDP dsdp, void* data) {
  auto* m = static_cast<Monitor*>(data);
  int its = 0;
  DSDPGetIts(dsdp, &its);
  m->iterations = its;
  auto halt = [&](Stop why) {
    m->stop = why;
    DSDPSetConvergenceFlag(dsdp, DSDP_USER_TERMINATION);
  };
  // A limit of 0 is a real limit and halts at the first call; a negative one switches the check
  // off.
  if (m->settings->iteration_limit >= 0 && its >= m->settings->iteration_limit) halt(Stop::iterations);
  else if (m->settings->time_limit >= 0 &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - m->started).count() > m->settings->time_limit)
    halt(Stop::time);
  else if (m->observer != nullptr) {
    double obj = 0.0;
    DSDPGetDObjective(dsdp, &obj);
    int go = 1;
    try {
      // A nonzero answer and an exception both end as an interrupt, since go is 0 in either case.
      go = m->observer->progress({its, obj}) == 0;
    } catch (...) {
      go = 0;
    }
    if (!go) halt(Stop::interrupt);
  }
  // Zero even when halting: the convergence flag set in halt is what ends the run.
  return 0;
}

// Releases the solver at the end of the scope.
struct Solver {
  // Null until DSDPCreate fills it, so the destructor has nothing to release before that.
  DSDP dsdp = nullptr;
  ~Solver() {
    if (dsdp != nullptr) DSDPDestroy(dsdp);
  }
};

class DsdpBackend : public ConeBackend {
 public:
  ConeResult solve(const ConeProblem& p, const ConeSettings& settings, ConeObserver* observer) noexcept override {
    return run_guarded<ConeResult>(ConeOutcome::out_of_memory, ConeOutcome::error, [&](ConeResult& result) {
      // DSDP keeps pointers to the data: it lives until the solver is gone.
      std::vector<std::vector<int>> sdp_index;
      // The outer vectors may grow while DSDP holds pointers into the inner ones: growing moves
      // the inner vectors, and their heap buffers stay where they are.
      std::vector<std::vector<double>> sdp_value;
      std::vector<int> lp_start, lp_row;
      std::vector<double> lp_value;
      Solver s;
      if (DSDPCreate(p.n, &s.dsdp) != 0) return;
      // DSDP numbers the variables from 1, as number 0 stands for the constant matrix C.
      // Entry::matrix counts the same way and is handed on unchanged below.
      for (std::int32_t i = 0; i < p.n; ++i) DSDPSetDualObjective(s.dsdp, i + 1, p.b[static_cast<std::size_t>(i)]);
      if (!p.blocks.empty()) {
        SDPCone cone;
        if (DSDPCreateSDPCone(s.dsdp, static_cast<int>(p.blocks.size()), &cone) != 0) return;
        for (std::size_t j = 0; j < p.blocks.size(); ++j) {
          const ConeProblem::Block& blk = p.blocks[j];
          SDPConeSetBlockSize(cone, static_cast<int>(j), blk.size);
          // A copy, because the entries are sorted and the caller's problem is const.
          std::vector<ConeProblem::Entry> e = blk.entries;
          // Position in the lower triangle stored row by row: row 2, column 1 gives 2 * 3 / 2 + 1
          // = 4. It relies on row >= col.
          auto packed = [](const ConeProblem::Entry& x) { return x.row * (x.row + 1) / 2 + x.col; };
          std::sort(e.begin(), e.end(), [&](const auto& a, const auto& c) {
            return a.matrix != c.matrix ? a.matrix < c.matrix : packed(a) < packed(c);
          });
          // Each pass takes the run of entries of one matrix; the inner loop advances k, so the
          // outer one has no step of its own.
          for (std::size_t k = 0; k < e.size();) {
            const std::int32_t matrix = e[k].matrix;
            std::vector<int> idx;
            std::vector<double> val;
            for (; k < e.size() && e[k].matrix == matrix; ++k) {
              // Entries at the same position are neighbours after the sort and are added up: 2 and
              // 3 at row 1, column 0 become a single 5.
              if (!idx.empty() && idx.back() == packed(e[k])) val.back() += e[k].value;
              else {
                idx.push_back(packed(e[k]));
                val.push_back(e[k].value);
              }
            }
            sdp_index.push_back(std::move(idx));
            sdp_value.push_back(std::move(val));
            SDPConeSetASparseVecMat(cone, static_cast<int>(j), matrix, blk.size, 1.0, 0, sdp_index.back().data(),
                                    sdp_value.back().data(), static_cast<int>(sdp_index.back().size()));
          }
        }
      }
      const std::size_t rows = p.lp_c.size();
      if (rows > 0) {
        // Column-wise: column 0 the constants, column i + 1 the coefficients of y_i.
        std::vector<std::vector<std::pair<int, double>>> cols(static_cast<std::size_t>(p.n) + 1);
        for (std::size_t k = 0; k < rows; ++k) {
          if (p.lp_c[k] != 0.0) cols[0].push_back({static_cast<int>(k), p.lp_c[k]});
          for (std::int64_t t = p.lp_start[k]; t < p.lp_start[k + 1]; ++t)
            cols[static_cast<std::size_t>(p.lp_var[static_cast<std::size_t>(t)]) + 1].push_back(
                {static_cast<int>(k), p.lp_val[static_cast<std::size_t>(t)]});
        }
        // One start per column and a closing end, n + 2 in all. Columns holding 2, 0 and 1 entries
        // give 0, 2, 2, 3, so an empty column repeats its start.
        lp_start.push_back(0);
        for (auto& c : cols) {
          std::sort(c.begin(), c.end());
          for (auto [r, v] : c) {
            lp_row.push_back(r);
            lp_value.push_back(v);
          }
          lp_start.push_back(static_cast<int>(lp_row.size()));
        }
        LPCone lp;
        if (DSDPCreateLPCone(s.dsdp, &lp) != 0) return;
        LPConeSetData(lp, static_cast<int>(rows), lp_start.data(), lp_row.data(), lp_value.data());
      }
      // Counts bounds, not variables: 0 <= y <= 5 adds 2 and a free variable adds 0. The bound
      // cone is allocated for exactly this number, so the tests here and in the loop that sets the
      // bounds must agree.
      int bounded = 0;
      for (std::int32_t i = 0; i < p.n; ++i)
        bounded += (p.lower[static_cast<std::size_t>(i)] > -CONE_INF) + (p.upper[static_cast<std::size_t>(i)] < CONE_INF);
      if (bounded > 0) {
        BCone bc;
        if (DSDPCreateBCone(s.dsdp, &bc) != 0) return;
        BConeAllocateBounds(bc, bounded);
        for (std::int32_t i = 0; i < p.n; ++i) {
          if (p.lower[static_cast<std::size_t>(i)] > -CONE_INF)
            BConeSetLowerBound(bc, i + 1, p.lower[static_cast<std::size_t>(i)]);
          if (p.upper[static_cast<std::size_t>(i)] < CONE_INF)
            BConeSetUpperBound(bc, i + 1, p.upper[static_cast<std::size_t>(i)]);
        }
      }
      DSDPSetGapTolerance(s.dsdp, settings.gap_tolerance);
      DSDPSetYBounds(s.dsdp, -1e9, 1e9);
      // This cap holds beside the caller's limit, which the monitor checks; a caller's limit above
      // 500 is not reached.
      DSDPSetMaxIts(s.dsdp, 500);
      Monitor mon{&settings, observer, std::chrono::steady_clock::now()};
      DSDPSetMonitor(s.dsdp, monitor, &mon);
      // Setup comes after all cones, bounds and the monitor are in place and before the solve.
      // When it fails, no y is read.
      if (DSDPSetup(s.dsdp) != 0) {
        result.outcome = ConeOutcome::failed;
        return;
      }
      const int solved = DSDPSolve(s.dsdp);
      result.iterations = mon.iterations;
      // DSDPGetY writes into the caller's array, so y gets its full length first. This happens
      // before the outcome is chosen, so a stopped run also gives back its last point.
      result.y.assign(static_cast<std::size_t>(p.n), 0.0);
      DSDPGetY(s.dsdp, result.y.data(), p.n);
      DSDPGetDObjective(s.dsdp, &result.objective);
      // Our own stop goes before DSDP's verdict, which would only say that the user ended the run.
      switch (mon.stop) {
        case Stop::iterations: result.outcome = ConeOutcome::iteration_limit; return;
        case Stop::time: result.outcome = ConeOutcome::time_limit; return;
        case Stop::interrupt: result.outcome = ConeOutcome::interrupted; return;
        case Stop::none: break;
      }
      DSDPTerminationReason reason = CONTINUE_ITERATING;
      DSDPStopReason(s.dsdp, &reason);
      DSDPSolutionType type = DSDP_PDUNKNOWN;
      DSDPGetSolutionType(s.dsdp, &type);
      // DSDP's infeasibility variable r still above its tolerance at the end:
      // no y meets the blocks, rows and bounds, whatever the type says.
      double r = 0.0, r_tolerance = 0.0;
      DSDPGetR(s.dsdp, &r);
      DSDPGetRTolerance(s.dsdp, &r_tolerance);
      // The order matters: the test on r stands before the optimal case, because a run that
      // converged with r above its tolerance would otherwise pass as optimal.
      if (type == DSDP_UNBOUNDED) result.outcome = ConeOutcome::unbounded;
      else if (type == DSDP_INFEASIBLE || (solved == 0 && reason == DSDP_CONVERGED && r > r_tolerance))
        result.outcome = ConeOutcome::infeasible;
      else if (solved == 0 && (reason == DSDP_CONVERGED || reason == DSDP_UPPERBOUND))
        result.outcome = ConeOutcome::optimal;
      else if (reason == DSDP_MAX_IT) result.outcome = ConeOutcome::iteration_limit;
      else result.outcome = ConeOutcome::failed;
    });
  }
};

}  // namespace

// The object comes from new and belongs to the caller.
PELKA_MODULE_ENTRY ConeBackend* pelka_make_dsdp_backend() { return new DsdpBackend(); }

}  // namespace pelka::backend
