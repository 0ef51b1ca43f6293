// Allocation failures inside the library: the function answers
// PXERR_OUT_OF_MEMORY (a creation function a null handle with that status),
// the process lives on, and the model holds either the whole result or
// none of it. This program replaces the global allocator so that the k-th
// allocation from a chosen moment fails; each test sweeps k over every
// allocation a sequence of calls makes. Allocations that CLP, CBC, Cgl,
// Osi or CoinUtils make (their frames on the stack) never fail: those libraries do not
// survive an exception of their own, and nothing of the library can mend
// that.
#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "library_fixture.h"

namespace {

std::atomic<long> g_allocations_left{-1};  // -1: no allocation fails

bool inside_coin() {
  thread_local bool walking = false;  // backtrace may allocate
  if (walking) return true;
  walking = true;
  void* frames[128];
  const int n = backtrace(frames, 128);
  bool coin = false;
  for (int i = 0; i < n && !coin; ++i) {
    Dl_info info;
    coin = dladdr(frames[i], &info) != 0 && info.dli_fname != nullptr &&
           (std::strstr(info.dli_fname, "/libClp") != nullptr || std::strstr(info.dli_fname, "/libCoin") != nullptr ||
            std::strstr(info.dli_fname, "/libCbc") != nullptr || std::strstr(info.dli_fname, "/libCgl") != nullptr ||
            std::strstr(info.dli_fname, "/libOsi") != nullptr);
  }
  walking = false;
  return coin;
}

void* allocate(std::size_t n) {
  if (g_allocations_left.load() >= 0 && !inside_coin() && g_allocations_left.fetch_sub(1) == 0) throw std::bad_alloc();
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

void* allocate_or_null(std::size_t n) noexcept {
  try {
    return allocate(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate_or_null(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate_or_null(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using pxtest::CodeModel;
using pxtest::Library;

// Runs calls with the k-th allocation failing, for k = 0, 1, ... until a run
// meets no failure; check(k) then looks at what the run left. Returns the
// number of runs that met a failure.
long sweep(const std::function<void()>& setup, const std::function<void()>& calls,
           const std::function<void(long)>& check) {
  for (long k = 0;; ++k) {
    setup();
    g_allocations_left = k;
    calls();
    const bool failed = g_allocations_left.load() < 0;
    g_allocations_left = -1;
    check(k);
    if (!failed) return k;
    if (::testing::Test::HasFailure()) return k;
  }
}

// min sum c x over a 3 x 3 transportation program.
CodeModel transportation() {
  CodeModel m;
  m.variables(9);
  m.objective(PX_MIN, [](auto& b) {
    std::vector<std::pair<int, double>> t;
    for (int j = 0; j < 9; ++j) t.emplace_back(j, j % 4 + 1.0);
    b.linear(t, 0.0);
  });
  for (int i = 0; i < 3; ++i)
    m.row('L', [&](auto& b) { b.linear({{3 * i, 1.0}, {3 * i + 1, 1.0}, {3 * i + 2, 1.0}}, -5.0); });
  for (int j = 0; j < 3; ++j) m.row('G', [&](auto& b) { b.linear({{j, 1.0}, {j + 3, 1.0}, {j + 6, 1.0}}, -4.0); });
  return m;
}

double objective_of(pxModel m) {
  double obj = -1;
  EXPECT_EQ(PXgetInfo(m, PX_DINFO_POBJ, &obj), 0);
  return obj;
}

TEST(Faults, CreationFunctionsAnswerANullHandleAndTheStatus) {
  Library lib;
  pxEnv env = nullptr;
  pxModel model = nullptr, copy = nullptr;
  int env_status = -1, model_status = -1, copy_status = -1;
  const long runs = sweep(
      [] {},
      [&] {
        env = PXcreateEnvProdCode(&env_status, nullptr, "faults", nullptr);
        model = PXcreateModel(lib.env, &model_status);
        copy = PXcopyModel(lib.model, &copy_status);
      },
      [&](long k) {
        for (auto [handle, status] :
             {std::pair<const void*, int>{env, env_status}, {model, model_status}, {copy, copy_status}}) {
          if (handle == nullptr) EXPECT_EQ(status, PXERR_OUT_OF_MEMORY) << "allocation " << k;
          else EXPECT_EQ(status, 0) << "allocation " << k;
        }
        PXdeleteEnv(&env);
        PXdeleteModel(&model);
        PXdeleteModel(&copy);
      });
  EXPECT_GT(runs, 2);
}

TEST(Faults, LoadAndSolveLeaveTheWholeResultOrNone) {
  const CodeModel lp = transportation();
  double optimum = 0;
  {
    Library lib;
    int status = -1;
    ASSERT_EQ(lp.load(lib.model), 0);
    ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_DUAL, &status), 0);
    optimum = objective_of(lib.model);
  }
  std::unique_ptr<Library> lib;
  int load_rc = -1, solve_rc = -1, status = -1;
  const long runs = sweep([&] { lib = std::make_unique<Library>(); },
                          [&] {
                            load_rc = lp.load(lib->model);
                            solve_rc = load_rc == 0 ? PXoptimize(lib->model, PX_METHOD_DUAL, &status) : -1;
                          },
                          [&](long k) {
                            SCOPED_TRACE("allocation " + std::to_string(k));
                            pxModel m = lib->model;
                            if (load_rc != 0) {
                              EXPECT_EQ(load_rc, PXERR_OUT_OF_MEMORY);
                              EXPECT_EQ(PXoptimize(m, PX_METHOD_DUAL, &status), PXERR_NO_MODEL_LOADED);
                              ASSERT_EQ(lp.load(m), 0);
                            } else if (solve_rc != 0) {
                              EXPECT_EQ(solve_rc, PXERR_OUT_OF_MEMORY);
                              std::vector<double> x(9);
                              EXPECT_EQ(PXgetPrimalSolution(m, x.data()), PXERR_NO_SOLUTION);
                            } else {
                              EXPECT_EQ(status, PX_STATUS_BASIC_OPT);
                              EXPECT_NEAR(objective_of(m), optimum, 1e-9);
                            }
                            // The model takes a solve again as if nothing had happened.
                            EXPECT_EQ(PXoptimize(m, PX_METHOD_DUAL, &status), 0);
                            EXPECT_NEAR(objective_of(m), optimum, 1e-9);
                          });
  EXPECT_GT(runs, 20);
}

TEST(Faults, ARowWiseLoadThatMeetsAFailureIsNeverBuiltShort) {
  // min x + 2y  s.t.  x + y >= 3,  y >= 1: optimum 4.
  std::unique_ptr<Library> lib;
  int build_rc = -1;
  const long runs = sweep(
      [&] { lib = std::make_unique<Library>(); },
      [&] {
        pxModel m = lib->model;
        const double lo[] = {0, 0}, up[] = {1e30, 1e30}, numbers[] = {3.0, 1.0, 2.0};
        const int obj[] = {PX_INS_PUSHVAR, 0, PX_INS_PUSHNUM, 2, PX_INS_PUSHVAR, 1, PX_INS_MULTIPLY, PX_INS_PLUS};
        const int row0[] = {PX_INS_PUSHVAR, 0, PX_INS_PUSHVAR, 1, PX_INS_PLUS, PX_INS_PUSHNUM, 0, PX_INS_MINUS};
        const int row1[] = {PX_INS_PUSHVAR, 1, PX_INS_PUSHNUM, 1, PX_INS_MINUS};
        PXloadLPInstRowWise(m, 2, 1, 2, nullptr, 0, 0, lo, up);
        PXaddLRWNumbers(m, 3, numbers, nullptr);
        PXaddLRWobjective(m, PX_MIN, 8, obj, nullptr);
        PXaddLRWconstraint(m, 'G', 8, row0, nullptr);
        PXaddLRWconstraint(m, 'G', 5, row1, nullptr);
        build_rc = PXbuildLRWModel(m);
      },
      [&](long k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        int status = -1;
        if (build_rc != 0) {
          EXPECT_EQ(PXoptimize(lib->model, PX_METHOD_DUAL, &status), PXERR_NO_MODEL_LOADED);
          return;
        }
        int vars = 0, cons = 0;
        EXPECT_EQ(PXgetDimensions(lib->model, &vars, &cons, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr),
                  0);
        EXPECT_EQ(cons, 2);
        EXPECT_EQ(PXoptimize(lib->model, PX_METHOD_DUAL, &status), 0);
        EXPECT_NEAR(objective_of(lib->model), 4.0, 1e-9);
      });
  EXPECT_GT(runs, 5);
}

// A K-best sequence whose next solution cannot be stored keeps the count
// it had, and its store answers only for the solutions it holds.
TEST(Faults, AKBestSolutionThatCannotBeStoredLeavesTheCountAsItWas) {
  CodeModel m;
  m.variables(4, 0.0, 1.0);
  m.var_type.assign(4, 'B');
  m.objective(PX_MAX, [](auto& b) { b.linear({{0, 5.0}, {1, 4.0}, {2, 3.0}, {3, 2.0}}, 0.0); });
  m.row('L', [](auto& b) { b.linear({{0, 3.0}, {1, 2.0}, {2, 2.0}, {3, 1.0}}, -5.0); });
  std::unique_ptr<Library> lib;
  int rc = -1, status = -1;
  const long runs = sweep(
      [&] {
        lib = std::make_unique<Library>();
        ASSERT_EQ(m.load(lib->model), 0);
        ASSERT_EQ(PXsolveMIP(lib->model, &status), 0);
      },
      [&] { rc = PXgetNextBestMIPSol(lib->model, &status); },
      [&](long k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        int count = -1;
        ASSERT_EQ(PXgetInfo(lib->model, PX_IINFO_MIP_NUM_KBEST, &count), 0);
        double objective = 0;
        if (rc == 0) {
          EXPECT_EQ(count, 2);
        } else {
          EXPECT_EQ(rc, PXERR_OUT_OF_MEMORY);
          EXPECT_LE(count, 2);
        }
        for (int s = 1; s <= count; ++s) EXPECT_EQ(PXgetKBestMIPSolution(lib->model, s, &objective, nullptr), 0);
        EXPECT_EQ(PXgetKBestMIPSolution(lib->model, count + 1, &objective, nullptr), PXERR_INVALID_INDEX);
      });
  EXPECT_GT(runs, 10);
}

}  // namespace
