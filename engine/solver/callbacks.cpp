/*
 * Each callback takes the environment from the user data pointer that set_progress_callback
 * registered, and thread 0 alone does the host work. Bodies that can throw run inside
 * guarded_callback, which stores the exception under the environment's address and returns a stop
 * value. The code that made the library call must then call rethrow_callback_failure, which takes
 * the stored exception out and throws it. During a solve the figures flow from library queries
 * into the solver state's status record and values, and NZELKUPC_RELAY is called once they are
 * complete.
 */
#include "solver/callbacks.h"

#include <omp.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "binding/binding.h"
#include "executor/user_function.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "solver/solve_stats.h"

namespace tv {

namespace {

// What a callback threw, kept by environment until its library call
// returns: environments that solve at once on other threads keep their own.
std::mutex failure_lock;
// An entry lives from the first failure until rethrow_callback_failure erases it. One left behind
// would surface after a later, unrelated library call of the same environment.
std::unordered_map<const TVKTYPE*, std::exception_ptr> failures;

// The library's stop value of a callback that has failed.
constexpr int STOP_ASKED = -1;

// The body must return an int, which goes to the library unchanged when nothing is thrown.
template <typename F>
int guarded_callback(const TVKTYPE& env, F&& body) {
  try {
    return body();
  } catch (...) {
    std::lock_guard guard(failure_lock);
    std::exception_ptr& kept = failures[&env];
    // The first failure wins: the library may call back again before it stops, and a later
    // exception must not hide the cause.
    if (!kept) kept = std::current_exception();
    return STOP_ASKED;
  }
}

// The pointer must be the address of a live TVKTYPE, as there is no check for null.
TVKTYPE& env_of(void* data) { return *static_cast<TVKTYPE*>(data); }
std::int64_t cell_of(pxModel model) { return reinterpret_cast<std::int64_t>(model); }

void post_box(TVKTYPE& env, std::int32_t range, const char* text) {
  host().PXBPOST(&env, &range, text, static_cast<int>(std::char_traits<char>::length(text)));
}

// The stochastic phases of a progress callback (locations 17, 18, 19).
void stochastic_phase(TVKTYPE& env, pxModel model, int location, const char* box_text) {
  // Location 17 opens the progress box, 18 moves it and 19 removes it.
  const std::int64_t cell = cell_of(model);
  if ((location == 17 || location == 19) && env.trace_level >= 1 && omp_get_thread_num() == 0) {
    PRINT_LINE(env, env.io.output_unit, location == 17 ? " SP GENERATION START" : " SP GENERATION END");
    host().PRINTB();
  }
  if (location == 17) {
    double scenarios = 0.0;
    std::int32_t count = 0;
    // This is the range when a query fails or the product is too large. With 1000 scenarios and
    // 500 variables the range is 500000; with 100000 and 50000 the product of 5e9 keeps this
    // limit. The product is formed in double, so it cannot overflow before the comparison.
    std::int32_t range = 2147483640;
    if (PXGETSTOCINFO_F(cell, 13221, 0, &scenarios) == 0 &&
        PXGETCALLBACKINFO_F(cell, location, PX_IINFO_NUM_VARS, &count) == 0 && scenarios * count < 2147483640.0)
      range = static_cast<std::int32_t>(scenarios * count);
    post_box(env, range, box_text);
  } else if (location == 18) {
    std::int32_t count = 0;
    if (PXGETCALLBACKINFO_F(cell, location, PX_IINFO_NUM_VARS, &count) == 0) host().PXBUPDT(&count);
  } else if (location == 19) {
    host().PXBREMV();
  }
}

}  // namespace

void rethrow_callback_failure(const TVKTYPE& env) {
  std::exception_ptr e;
  {
    // The lock covers only the lookup and removal and is released before the throw. Erasing the
    // entry makes sure that one failure is passed on once.
    std::lock_guard guard(failure_lock);
    auto it = failures.find(&env);
    if (it == failures.end()) return;
    e = std::move(it->second);
    failures.erase(it);
  }
  if (e) std::rethrow_exception(e);
}

// The environment travels as a plain address, so it must outlive the registration. A null callback
// becomes 0.
int set_progress_callback(std::int64_t model, pxCallback callback, TVKTYPE& env) {
  return PXSETCALLBACK_F(model, reinterpret_cast<std::int64_t>(callback), reinterpret_cast<std::int64_t>(&env));
}

int SOLVE_PROGRESS_CB(pxModel model, int location, void* data) {
  TVKTYPE& env = env_of(data);
  SolverState& s = env.solver;
  // A core of a concurrent solve on a worker thread only looks at the stop
  // (the user's interrupt reaches the core of thread 0, whose return raises it).
  if (omp_get_thread_num() != 0) return concurrent_stop_raised(env) ? -1 : 0;
  return guarded_callback(env, [&] {
    const std::int64_t cell = cell_of(model);
    s.status_record[status_item::METHOD] = s.solve_method;
    s.status_record[status_item::CLASS] = env.generator.model_class;
    std::int32_t status = 0, iterations = 0, steps = 0, further = 0;
    double x = 0.0;
    // Each figure is stored only when its query succeeds, so a failed query leaves the previous
    // value on show.
    if (PXGETQUICKBACKINFO_F(cell, location, PX_IINFO_CUR_STATUS, &status) == 0) {
      s.status_record[status_item::STATUS] = status;
      s.solution_status = status;
    }
    // The larger count is kept: a report of 40 after one of 120 leaves 120, so the figure does not
    // run backwards.
    if (PXGETQUICKBACKINFO_F(cell, location, PX_IINFO_CUR_ITER, &iterations) == 0)
      s.status_record[status_item::ITERATIONS] = std::max(s.status_record[status_item::ITERATIONS], iterations);
    if (PXGETQUICKBACKINFO_F(cell, location, PX_DINFO_CUR_INFEAS, &x) == 0)
      s.status_values[status_item::INFEASIBILITY] = x;
    if (has_objective(env) && PXGETQUICKBACKINFO_F(cell, location, PX_DINFO_CUR_OBJ, &x) == 0)
      s.status_values[status_item::OBJECTIVE] = x;
    const std::int32_t m = s.solve_method;
    if (m == solve_method::GLOBAL || m == solve_method::MULTISTART || m == solve_method::BRANCH_AND_BOUND ||
        m == solve_method::BRANCH_AND_PRICE) {
      if (PXGETQUICKBACKINFO_F(cell, location, PX_IINFO_CUR_STEPS, &steps) == 0)
        s.status_record[status_item::STEPS] = std::max(s.status_record[status_item::STEPS], steps);
      // Between locations 22 and 23, or 24 and 25, the phase is -1 and the bounds are left alone,
      // since another solver is running then. The phase changes further down, so it takes effect
      // from the next call.
      if (s.stochastic_phase == 0) {
        if (PXGETQUICKBACKINFO_F(cell, location, PX_DINFO_CUR_BEST_BOUND, &x) == 0)
          s.status_values[status_item::BEST_BOUND] = x;
        if (PXGETQUICKBACKINFO_F(cell, location, PX_DINFO_CUR_BOUND, &x) == 0) s.status_values[status_item::BOUND] = x;
        if (PXGETQUICKBACKINFO_F(cell, location, PX_IINFO_CUR_ACTIVE, &further) == 0)
          s.status_record[status_item::FURTHER] = further;
      }
    } else if (m == solve_method::DEBUGGER) {
      // The debugger run has its own step counter, and here the value simply replaces the old one.
      if (info_int(cell, 11858, steps) == 0) s.status_record[status_item::STEPS] = steps;
    } else {
      // Other methods have no bounds or steps to show, so infinity and -1 are written on every
      // call to cover leftovers of an earlier method.
      s.status_values[status_item::BEST_BOUND] = env.constants.infinity;
      s.status_values[status_item::BOUND] = env.constants.infinity;
      s.status_record[status_item::STEPS] = -1;
      s.status_record[status_item::FURTHER] = -1;
    }
    // This must follow the bound updates above, as it copies the best bound over the objective
    // just stored.
    if (s.status_record[status_item::FINAL] != 0 && env.generator.model_class > 0)
      s.status_values[status_item::OBJECTIVE] = s.status_values[status_item::BEST_BOUND];
    if (env.compiler.tables.stochastic >= 0) {
      switch (location) {
        case 17:
        case 18: stochastic_phase(env, model, location, " Generating deterministic equivalent ..."); break;
        case 19: {
          stochastic_phase(env, model, location, "");
          const char text[] = "Solving ...";
          host().SETPANE0LOCK2(&env, text, static_cast<int>(sizeof text - 1));
          break;
        }
        case 22:
          s.stochastic_phase = -1;
          post_box(env, 0, " Running wait-and-see solver ...");
          break;
        case 24:
          s.stochastic_phase = -1;
          post_box(env, 0, " Running benchmark solver ...");
          break;
        case 23:
        case 25:
          s.stochastic_phase = 0;
          host().PXBREMV();
          break;
        default: break;
      }
    }
    // Only the displayed record changes; solution_status keeps the value read from the library.
    // The replacement has to come before the relay below.
    if (s.status_record[status_item::STATUS] == PX_STATUS_LOADED)
      s.status_record[status_item::STATUS] = PX_STATUS_UNKNOWN2;
    NZELKUPC_RELAY(env);
    // The interrupt item is read after the relay, so a request entered during it counts at once. A
    // request of 1 returns -1, while 0 lets the solve go on.
    return concurrent_stop_raised(env) ? -1 : -s.status_record[status_item::INTERRUPT];
  });
}

int INTERRUPT_CB(pxModel, int, void* data) {
  TVKTYPE& env = env_of(data);
  if (omp_get_thread_num() != 0) return 0;
  return guarded_callback(env, [&] {
    // The host runs first, so that a stop code set while it handles its events is returned by this
    // same call.
    host().WINDOZ();
    return env.host.stop_code;
  });
}

int CONCURRENT_STOP_CB(pxModel, int, void* data) {
  TVKTYPE& env = env_of(data);
  if (omp_get_thread_num() == 0) guarded_callback(env, [&] { return host().WINDOZ(); });
  return concurrent_stop_raised(env) ? -1 : 0;
}

int NEW_SOLUTION_CB(pxModel, void*, double, const double*) { return 0; }

// When the user function throws, result keeps its former value and the nonzero return tells the
// library so.
int USERCALC_RELAY(TVKTYPE& env, std::int32_t count, const double* values, double& result) {
  return guarded_callback(env, [&] {
    // The user function takes its arguments by reference; it gets a copy
    // (on the stack for the usual few).
    const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
    // Up to 16 arguments use this array; from 17 on the vector holds them. A negative count copies
    // nothing.
    double few[16];
    std::vector<double> many;
    double* arguments = few;
    if (n > std::size(few)) {
      many.resize(n);
      arguments = many.data();
    }
    std::copy(values, values + n, arguments);
    result = USER_DEFAULT(env, count, arguments);
    return 0;
  });
}

std::int32_t CREATEPELKA(TVKTYPE& env) {
  // The model handle is cleared before the old environment goes, so a failed creation leaves both
  // handles 0 and the next call has nothing to delete.
  env.run.px_model = 0;
  if (env.run.px_env != 0) PXDELETEENV_F(env.run.px_env);
  std::int32_t status = 0;
  const std::int32_t product = 0;
  char message[1024] = {};
  env.run.px_env = PXCREATEENVPRODCODE_F(status, product, "TARVO", message);
  if (status != 0 || env.run.px_env == 0) {
    env.run.px_env = 0;
    return 0;
  }
  return 1;
}

}  // namespace tv
