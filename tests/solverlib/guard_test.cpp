// The guard of the exports and the LP backend's boundary: every exception
// becomes a status or an outcome, and none unwinds through CLP.
#include <gtest/gtest.h>

#include <CoinError.hpp>

#include <functional>
#include <new>
#include <stdexcept>

#include "../backends/lp_backend.h"
#include "store/guard.h"

namespace {

using namespace pelka;

// One kind of exception with its two expected translations, since the export guard and the LP
// backend each map it to a result type of their own.
struct Thrown {
  const char* what;
  std::function<void()> raise;
  int status;                 // of the guard
  backend::Outcome outcome;   // of the backend
};

// The table is a function-local static, so the address of a case's raise that a ThrowingObserver
// keeps stays valid through the solve.
const std::vector<Thrown>& thrown() {
  static const std::vector<Thrown> cases = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, PXERR_OUT_OF_MEMORY,
       backend::Outcome::out_of_memory},
      {"length_error", [] { throw std::length_error("vector"); }, PXERR_OUT_OF_MEMORY,
       backend::Outcome::out_of_memory},
      {"CoinError", [] { throw CoinError("bad matrix", "loadProblem", "ClpModel"); },
       PXERR_INTERNAL_ERROR, backend::Outcome::error},
      {"runtime_error", [] { throw std::runtime_error("x"); }, PXERR_INTERNAL_ERROR,
       backend::Outcome::error},
      {"an int", [] { throw 7; }, PXERR_INTERNAL_ERROR, backend::Outcome::error},
  };
  return cases;
}

TEST(Guard, AnExceptionBecomesTheLibrarysStatus) {
  for (const Thrown& t : thrown()) {
    // The return is never reached, as every raise throws; it only gives the lambda its int result
    // type.
    EXPECT_EQ(guarded([&] { t.raise(); return 0; }), t.status) << t.what;
    int status = -1;
    int dummy = 0;
    EXPECT_EQ(guarded_create(&status, [&] { t.raise(); return &dummy; }), nullptr) << t.what;
    EXPECT_EQ(status, t.status) << t.what;
    // With no status to write to, the exception must still end in a null result.
    EXPECT_EQ(guarded_create(nullptr, [&] { t.raise(); return &dummy; }), nullptr) << t.what;
  }
  int status = -1, dummy = 0;
  // Without an exception the callable's own result passes through unchanged, even when it is an
  // error code.
  EXPECT_EQ(guarded([] { return PXERR_NO_MODEL_LOADED; }), PXERR_NO_MODEL_LOADED);
  EXPECT_EQ(guarded_create(&status, [&] { status = 0; return &dummy; }), &dummy);
  EXPECT_EQ(status, 0);
}

// An observer that throws on its first call, which comes from inside CLP.
class ThrowingObserver : public backend::LpObserver {
 public:
  // The pointer is borrowed, not owned; null makes an observer that only counts.
  explicit ThrowingObserver(const std::function<void()>* raise) : raise_(raise) {}
  int progress(const backend::LpFigures&) override {
    // Counted before raising, so the call that throws is included in the count.
    ++calls;
    if (raise_ != nullptr) (*raise_)();
    return 0;
  }
  int calls = 0;

 private:
  const std::function<void()>* raise_;
};

// min sum (i + 1) x_i  s.t.  sum x_i >= 1 and x_i - x_{i+1} <= 0.5, 0 <= x <= 1.
backend::LpProblem chain(int n) {
  // Stored by columns. For n = 3, col_start is 0, 2, 5, 7 and row_index is 0 1, 0 2 1, 0 2: rows
  // within a middle column are not in ascending order.
  backend::LpProblem p;
  p.n_cols = n;
  p.n_rows = n;  // row 0: the sum; row i: x_{i-1} - x_i
  for (int j = 0; j < n; ++j) {
    p.obj.push_back(j + 1.0);
    p.col_lower.push_back(0.0);
    p.col_upper.push_back(1.0);
    p.col_start.push_back(static_cast<std::int64_t>(p.values.size()));
    p.row_index.push_back(0);
    p.values.push_back(1.0);
    if (j + 1 < n) { p.row_index.push_back(j + 1); p.values.push_back(1.0); }
    if (j > 0) { p.row_index.push_back(j); p.values.push_back(-1.0); }
  }
  // The closing entry marks the end of the last column.
  p.col_start.push_back(static_cast<std::int64_t>(p.values.size()));
  p.row_lower.assign(static_cast<std::size_t>(n), -backend::INF);
  p.row_upper.assign(static_cast<std::size_t>(n), 0.5);
  // Row 0 replaces the limits just assigned to every row, so n must be at least 1.
  p.row_lower[0] = 1.0;
  p.row_upper[0] = backend::INF;
  return p;
}

TEST(Guard, TheLpBackendTurnsAnExceptionWhileCLPRunsIntoAnOutcome) {
  const backend::LpProblem p = chain(12);
  backend::LpSettings settings;
  settings.presolve = false;
  for (backend::Method method : {backend::Method::dual, backend::Method::primal,
                                 backend::Method::barrier}) {
    settings.method = method;
    for (const Thrown& t : thrown()) {
      ThrowingObserver observer(&t.raise);
      const backend::LpResult r = backend::make_clp_backend()->solve(p, settings, &observer);
      // Exactly one call: the observer was reached, and not called again after it threw.
      EXPECT_EQ(observer.calls, 1) << t.what;
      EXPECT_EQ(r.outcome, t.outcome) << t.what;
      EXPECT_TRUE(r.x.empty()) << t.what;
    }
    // The control run: the same problem and method without a throw reach the optimum and still
    // call the observer, so the outcomes above come from the exceptions.
    ThrowingObserver quiet(nullptr);
    const backend::LpResult r = backend::make_clp_backend()->solve(p, settings, &quiet);
    EXPECT_EQ(r.outcome, backend::Outcome::optimal);
    EXPECT_GE(quiet.calls, 1);
  }
}

}  // namespace
