/*
 * Carries one solve command from start to finish. SOLVER checks the submodel numbers and sets the
 * clock, then takes a Run through begin(), body() and end(), with end() reached even when an
 * exception passes. body() compiles and generates the model for the modes that start from its
 * text, and action() then solves, writes or reports according to the mode. Runs can nest:
 * solve_depth counts them, and host notices, saved parameters and closing of files belong to the
 * outermost one. ENDRUN and TSTOPT work afterwards on the solution left in the solver state.
 */
#include "solver/solve_driver.h"

#include <string>
#include <vector>

#include "binding/api_params.h"
#include "binding/binding.h"
#include "compiler/compile_services.h"
#include "database/db_connection.h"
#include "generator/generate_model.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "model/solution_values.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "kernel/scan.h"
#include "kernel/upward_services.h"
#include "model/model_state.h"
#include "model/model_tables.h"
#include "model/outline.h"
#include "pelka_constants.h"
#include "solver/derived_models.h"
#include "solver/model_files.h"
#include "solver/model_statistics.h"
#include "solver/picture.h"
#include "solver/result_summary.h"
#include "solver/solve_paths.h"
#include "solver/solve_stats.h"
#include "solver/stored_solutions.h"
#include "solver/vector_model.h"
#include "spreadsheet/sheet_args.h"

namespace tv {

namespace {

using namespace solver_mode;

constexpr std::int32_t TRUE_VALUE = -1, FALSE_VALUE = 0;

// The parameter values in force before a run (SAVE_SOLVE_PARAMS), the
// custom solver-parameter list with them.
struct SavedParams {
  // Stays false in a nested run, which makes its RESTORE_SOLVE_PARAMS do nothing.
  bool saved = false;
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<ApiParam> apiset;
  std::int32_t apiset_changed = 0;
};

void SAVE_SOLVE_PARAMS(std::int32_t* ws, TVKTYPE& env, SavedParams& p) {
  // The code here changes parameters through their cells, while the copy is taken from env.params,
  // so the cells must be brought over first.
  PARAMS_FROM_CELLS(env);
  p.ints.assign(env.params.ivalue, env.params.ivalue + PARAM_COUNT + 1);
  p.reals.assign(env.params.dvalue, env.params.dvalue + PARAM_COUNT + 1);
  p.apiset = APISET_SNAPSHOT(ws, env);
  p.apiset_changed = env.params.apiset_changed;
  p.saved = true;
}

void RESTORE_SOLVE_PARAMS(std::int32_t* ws, TVKTYPE& env, SavedParams& p) {
  if (!p.saved) return;
  // A model in the library's own syntax keeps what it set.
  if (env.host.model_syntax == 0) {
    std::copy(p.ints.begin(), p.ints.end(), env.params.ivalue);
    std::copy(p.reals.begin(), p.reals.end(), env.params.dvalue);
    PARAMS_TO_CELLS(env);
  }
  // The custom list goes back for either model syntax; only the plain parameter values depend on
  // it.
  APISET_PUT_BACK(ws, env, p.apiset, p.apiset_changed);
  p.saved = false;
}

bool compile_and_generate_mode(std::int32_t mode) {
  // The ranges rest on the numeric order of the mode constants, so a new mode placed inside one
  // joins it silently. Modes not named here skip COMPILE_AND_GENERATE and act on what is already
  // in memory.
  return (mode >= SOLVE && mode <= MPI_FILE) || mode == DUAL || mode == GENERATED_ONLY || mode == VECTOR ||
         mode == DETEQ || mode == SCENARIO || (mode >= NONLINEAR_ROWS && mode <= GENERATE_27);
}

bool submodel_family(std::int32_t mode) {
  // These modes share the GENERATE_MODEL path at the end of action(). SUB_SOLVE is absent because
  // it has a case of its own there.
  switch (mode) {
    case SUB_GEN:
    case SUB_PICTURE:
    case SUB_MPI:
    case SUB_DETEQ:
    case SUB_DUAL:
    case SUB_MPS:
    case SUB_SCENARIO:
    case SUB_STATISTICS:
    case FIXED_VARS: return true;
    default: return false;
  }
}

// Modes that only show, write or transform the model.
bool shows_model(std::int32_t mode) {
  return mode == FORMULATION || mode == MPS_FILE || mode == PICTURE || mode == MPI_FILE ||
         (mode >= SUB_GEN && mode <= DUAL) || (mode >= VECTOR && mode <= SUB_SCENARIO) ||
         (mode >= NONLINEAR_ROWS && mode <= FIXED_VARS);
}

// False when an output operation failed (its messages printed).
bool run_output_ops(std::int32_t* ws, TVKTYPE& env) {
  // A stochastic model writes the current scenario's solution: the first
  // after a solve (the scenario store makes it current).
  std::int32_t status = 0;
  upward().run_output_ops(ws, env, status);
  return status == 0;
}

void solution_report(std::int32_t* ws, TVKTYPE& env) { upward().solution_report(ws, env, 1, {}, {}, -1); }

bool has_generated_model(const TVKTYPE& env) {
  return env.generator.explicit_vars > 0 || env.generator.explicit_rows > 0;
}

// The list holds two entries for each submodel: 6 entries mean 3 submodels, numbered 1 to 3.
std::int32_t submodel_count(const TVKTYPE& env) { return env.compiler.cells.submodel_ranges.count / 2; }

void record_nested_extents(TVKTYPE& env) {
  // Notes how large the tables are once a submodel is generated. The enclosing run compares entry
  // 2 with the current count of output ends to learn whether output operations were added after
  // the last submodel.
  std::int32_t* x = env.solver.nested_extents;
  x[0] = env.compiler.tables.instruction_count - 1;
  x[1] = set_count(env);
  x[2] = env.data.output.ends.count;
  x[3] = env.generator.tables.numcon;
}

// A parameter cell set to a value while it lives, put back at its end
// (also when the scope is left by an exception).
class CellOverride {
 public:
  // cell_ refers to the live cell, and saved_ is initialized from it before the body writes the
  // new value. That depends on the declaration order of the two members.
  CellOverride(TVKTYPE& env, int param, std::int32_t value) : cell_(icell(env, param)), saved_(cell_) { cell_ = value; }
  ~CellOverride() { cell_ = saved_; }
  // A copy would put the old value back a second time, perhaps after a later change.
  CellOverride(const CellOverride&) = delete;
  CellOverride& operator=(const CellOverride&) = delete;

 private:
  std::int32_t& cell_;
  std::int32_t saved_;
};

// The quiet solve of mode -1: no output, no regeneration, one LP core.
void quiet_solve(std::int32_t* ws, TVKTYPE& env) {
  // The three overrides last until SOLVEIT returns or throws. No summary follows, so the outcome
  // is read from the solver state.
  const CellOverride terse(env, prm::TERSEO, 3), mregen(env, prm::MREGEN, 0), cores(env, prm::LCORES, 1);
  SOLVEIT(ws, env);
}

bool kbest_applies(const TVKTYPE& env) {
  const GeneratorState& g = env.generator;
  // K-best needs at least two solutions asked for, a model without nonlinear variables or
  // quadratic terms, and a model loaded in the library. Below, one binary variable or more is
  // required and general integers rule it out, since the search is built on excluding binary
  // solutions.
  if (icell(env, prm::KBESTS) <= 1 || g.nonlinear_vars >= 1 || g.quadratic >= 1 || env.run.px_model == 0) return false;
  std::int32_t binaries = 0, general = 0;
  info_int(env.run.px_model, PX_IINFO_NUM_BIN, binaries);
  info_int(env.run.px_model, PX_IINFO_NUM_INT, general);
  return binaries >= 1 && general == 0;
}

// The status after which no solution report follows.
bool no_report_status(std::int32_t status) {
  return status == PX_STATUS_UNKNOWN2 || status == PX_STATUS_INFORUNB || status == PX_STATUS_NUM_ERR;
}

// A solution the K-best loop keeps: optimal, or feasible when the model has
// no objective (then every feasible solution counts).
bool kbest_accepts(const TVKTYPE& env) {
  const std::int32_t st = env.solver.solution_status;
  // A local optimum does not count, because a better solution might still follow and the ranking
  // would be wrong.
  return st == PX_STATUS_OPTIMAL || st == PX_STATUS_BASIC_OPT || (st == PX_STATUS_FEASIBLE && !has_objective(env));
}

void print_kbest_line(TVKTYPE& env, const char* text) {
  PRINT_LINE(env, env.io.output_unit, text);
  PRINT_BLANK_LINES(env, env.io.output_unit, 1);
  host().PRINTB();
}

// The constraints and linear nonzeros of the model in the library (each
// next-best solve adds a row that excludes the solutions found).
struct Size {
  std::int32_t constraints = 0;
  std::int32_t nonzeros = 0;
};

Size library_size(const TVKTYPE& env) {
  std::int32_t v = 0, c = 0, nz = 0, qc = 0, cone = 0, nl = 0, nlo = 0, a = 0, b = 0, d = 0;
  Size size;
  // A failed query leaves both figures at 0.
  if (PXGETDIMENSIONS_F(env.run.px_model, v, c, nz, qc, cone, nl, nlo, a, b, d) == 0) size = {c, nz};
  return size;
}

// The K best solutions of a binary program, one after the other: each solve
// after the first excludes the solutions found. False when a solution could
// not be stored or restored (message 0 given).
bool kbest_loop(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  const std::int32_t wanted = icell(env, prm::KBESTS);
  s.stored_solution_count = 0;
  // Written straight to the cell, not through CellOverride, so dual computations stay off after
  // the loop has ended.
  icell(env, prm::DUALCO) = 0;
  SOLVEIT(ws, env);
  // With 3 wanted, the solve above gives solution 1, two more solves follow inside the loop, and
  // the third pass stores without solving again. A solve whose status is not accepted ends the
  // loop early.
  while (s.stored_solution_count < wanted && kbest_accepts(env)) {
    {
      // Each solution's summary reaches the command window at once.
      const CellOverride route(env, prm::OROUTE, 1);
      RESULTSUMMARY(ws, env);
      host().PRINTB();
    }
    // The count rises before STOREMULTISOL, which is handed no solution number of its own.
    const std::int32_t k = ++s.stored_solution_count;
    if (env.trace_level >= 1) solution_report(ws, env);
    {
      const std::string text = " Solving for next best " + std::to_string(k) + "...";
      host().SETPANE0LOCK2(&env, text.c_str(), static_cast<int>(text.size()));
    }
    // Storing has to come before the next SOLVEIT, which replaces the current solution.
    if (STOREMULTISOL(ws, env) != 0) {
      ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
      return false;
    }
    const Size before = library_size(env);
    if (k < wanted) SOLVEIT(ws, env);
    const Size after = library_size(env);
    std::int32_t figures[16] = {};
    host().GETGENERATESTATUS(figures);
    // The host shows the generated size plus what the latest solve added: 40 generated rows and
    // one new row display as 41. In the last pass nothing is solved between the two measurements,
    // so the difference is 0.
    const double rows = figures[1] + (after.constraints - before.constraints);
    const std::int32_t nonzeros = figures[2] + (after.nonzeros - before.nonzeros);
    const std::int32_t rows_code = -2, nonzeros_code = -3;
    const double nonzeros_value = nonzeros;
    host().STATUPD(&env.host.host_handle, &rows_code, &rows);
    host().STATUPD(&env.host.host_handle, &nonzeros_code, &nonzeros_value);
    s.status_record[status_item::GEN_ROWS] = nonzeros;
  }
  const std::int32_t stored = s.stored_solution_count;
  // Taken before RESTOREMULTISOL makes solution 1 current, so that the termination cause below
  // describes the last solve.
  const std::int32_t last_status = s.solution_status;
  if (stored > 1 && RESTOREMULTISOL(ws, env, 1) != 0) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    return false;
  }
  // Nothing was accepted, so the ordinary summary tells why.
  if (stored == 0) {
    RESULTSUMMARY(ws, env);
    return true;
  }
  // The last solve may have ended without a solution, yet a stored one is there to use; TSTOPT
  // would take 0 here as no solution.
  s.primal_available = -1;
  icell(env, prm::OROUTE) = 1;
  if (icell(env, prm::TERSEO) <= 1) {
    const std::int32_t st = last_status;
    if (stored >= wanted) print_kbest_line(env, " K-Best termination cause: Solution limit reached.");
    else if (has_objective(env) && st != PX_STATUS_OPTIMAL && st != PX_STATUS_BASIC_OPT)
      print_kbest_line(env, " K-Best termination cause: Solution not globally optimal.");
    else if (!has_objective(env) && st != PX_STATUS_OPTIMAL)
      print_kbest_line(env, " K-Best termination cause: No feasible solution found.");
  }
  host().SELECTMULTIMIPSOLUTION();
  return true;
}

// The state of one SOLVER call. begin() must come first and end() exactly once after it, or
// solve_depth stays wrong for later runs. submodels and file are borrowed from the caller and must
// outlive the run.
struct Run {
  std::int32_t* ws;
  TVKTYPE& env;
  std::int32_t mode;
  std::int32_t count;
  const std::int32_t* submodels;
  std::int32_t outline;
  std::int32_t argument;
  std::string_view file;
  SavedParams params;
  std::int32_t saved_code_block = 0;
  // Starts as failure. Compiling or generating sets it, and failed output operations or a workbook
  // that cannot be saved turn it back to failure.
  std::int32_t result = FALSE_VALUE;
  bool outermost = false;
  std::int32_t compilations = 0;  // the compile count when the run began

  void begin() {
    SolverState& s = env.solver;
    ++s.solve_depth;
    outermost = s.solve_depth == 1;
    s.stored_solution_count = 0;
    // Minus infinity means "no figure yet"; the result summary leaves out figures that still hold
    // it.
    const double na = -env.constants.infinity;
    s.objective = s.infeasibility = s.bound = na;
    // Nested runs stop here. They share the parameters, stop code and host state of the outermost
    // run and must not reset them.
    if (!outermost) return;
    // Kept so that refresh_browser_lists can tell whether this run compiled anything.
    compilations = env.compiler.cells.compilations;
    env.host.stop_code = 0;
    env.host.print_once_count = 0;
    const std::int32_t zero = 0, one = 1;
    const double value = 0.0;
    host().STATUPD(&env.host.host_handle, &zero, &value);
    host().SETINTBUTTON(&one);
    SAVE_SOLVE_PARAMS(ws, env, params);
    FILETAB_INIT(env);
  }

  void end() {
    SolverState& s = env.solver;
    SLIDE_VECTORS(ws, env);
    const std::int64_t free_words = -env.blocks.free, total = env.blocks.total;
    host().STSMEM(&free_words, &total);
    const std::int32_t bar = icell(env, prm::STABAR);
    host().DISPLAYSTATUSBAR(&bar);
    if (s.stored_solution_count > 0) {
      // The K-best cuts have changed the library's model: the next run
      // generates the model again. The solution tables stay, so that the
      // stored solutions can still be made current and reported.
      RLSBLK(env, env.generator.saved_text_id);
      env.generator.saved_text_len = 0;
      SAVE_MODEL_TEXT(ws, env, s.solve_text_id, s.solve_text_len);
    }
    // Matches the increment in begin(). Only at zero does the block below close connections and
    // files and restore parameters, so a nested run leaves them open for the run around it.
    --s.solve_depth;
    if (s.solve_depth <= 0) {
      s.solve_depth = 0;
      const std::int32_t zero = 0;
      const double one = 1.0;
      host().STATUPD(&env.host.host_handle, &zero, &one);
      host().SETINTBUTTON(&zero);
      // The run is over: the database connection ends, a workbook written
      // to is saved (a run whose results could not be saved has failed).
      db::ODBC_CLOSE(env);
      CLOSE_FILES_TO(env, 0);
      if (!sheet::end_spreadsheet_link(env)) result = FALSE_VALUE;
      RESTORE_SOLVE_PARAMS(ws, env, params);
      env.host.print_once_count = 0;
      // Has to precede refresh_browser_lists, which does nothing unless the model is marked as
      // compiled.
      if (s.submodel_solves > 0) env.compiler.cells.compiled = 1;
      refresh_browser_lists();
      RUNCLOCK_STOP(env);
    }
    const std::int32_t figure = -8;
    const double cls = env.generator.model_class;
    host().STATUPD(&env.host.host_handle, &figure, &cls);
    env.compiler.tables.code_block_id = saved_code_block;
  }

  // A model compiled in this run: the host's browser gets its lists anew.
  void refresh_browser_lists() {
    // The lists are rebuilt only for a caller that asked for an outline, and only if the compile
    // count has moved since begin() and the model is now compiled.
    if (outline <= 0 || env.compiler.cells.compilations == compilations || env.compiler.cells.compiled != 1) return;
    TRIM_OUTLINE(ws, env);
    BUILD_OBJVIEW(ws, env);
    TRIM_OBJVIEW(ws, env);
    if (env.host.model_syntax != 1) host().NEWOUTLINESREADY();
  }

  // The run up to its action; false when the run stops before it.
  void body() {
    SolverState& s = env.solver;
    if (env.compiler.tables.vars.relayout > 0) {
      std::int32_t err = 0;
      REBUILD_VARS(ws, env, 0, err);
      if (err != 0) {
        ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
        return;
      }
    }
    s.convex_model = 0;
    s.stochastic_phase = 0;
    s.multistart_runs = 0;
    // The code block is allocated once, by an outermost run that finds none; later runs reuse it.
    if (outermost && env.compiler.tables.code_block_id <= 0) {
      std::int32_t err = 0;
      std::int64_t words = INITIAL_CODE_CAPACITY;
      SETBLK(BT_INT, words, ws, env, env.compiler.tables.code_block_id, err);
      if (err != 0) {
        ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
        return;
      }
      env.compiler.tables.code_capacity = INITIAL_CODE_CAPACITY;
    }
    // Read after the allocation above, so that end() puts back a block that exists.
    saved_code_block = env.compiler.tables.code_block_id;
    // An MPI file is always written from a model generated for it.
    if (mode == MPI_FILE || mode == SUB_MPI) RLSGENERATED(ws, env);
    if (CHECK_MODEL(ws, env, true) != 0) return;
    {
      const std::int32_t zero = 0;
      host().CLRSTS(&zero);
    }
    if (shows_model(mode) && env.trace_level == 0) icell(env, prm::LNRISE) = 1;
    if (compile_and_generate_mode(mode)) {
      s.submodel_solves = 0;
      std::int32_t skipped = 0;
      s.mpi_output = mode == MPI_FILE ? 1 : 0;
      // mpi_output lives in the shared solver state, so it is cleared on the exception path too;
      // left at 1, it would carry over into the next generation.
      try {
        result = COMPILE_AND_GENERATE(ws, env, 0, nullptr, mode == GENERATED_ONLY, skipped, outline);
      } catch (...) {
        s.mpi_output = 0;
        throw;
      }
      s.mpi_output = 0;
      // The excepted modes keep the scalar model because they still have a report to print from it
      // or return it as their result.
      if (icell(env, prm::LOWMEM) > 0 && mode != FORMULATION && mode != SUB_GEN && mode != NONLINEAR_ROWS)
        release_scalar_model(env);
      if (result == FALSE_VALUE) {
        // A plain solve still runs its output operations after a failed compile or generation;
        // then the generated model is released and the data reset, and the result stays failure.
        if (mode == SOLVE) run_output_ops(ws, env);
        RLSCOMPANDGEN(ws, env);
        std::int32_t st = 0;
        RESET_MODEL_DATA(ws, env, st);
        return;
      }
      if (s.submodel_solves > 0) {
        // The calculation sections did their own solving.
        if (env.data.output.ends.count != s.nested_extents[2] && !run_output_ops(ws, env)) result = FALSE_VALUE;
        return;
      }
    }
    if (mode == GENERATE) return;
    env.io.input_cursor = env.io.input_end + 1;
    // With FORCEB set, a zero from PRESOLVE_CHECK ends the run before its action, and result keeps
    // the value generation gave it.
    if (icell(env, prm::FORCEB) > 0 && PRESOLVE_CHECK(ws, env) == 0) return;
    action();
  }

  // Each mode that is handled returns from its case. A mode without a case and outside
  // submodel_family falls through to internal_stop, so a new mode needs an entry here as well as
  // in the range tests above.
  void action() {
    SolverState& s = env.solver;
    switch (mode) {
      case QUIET: quiet_solve(ws, env); return;
      case SOLVE:
        // The K-best loop replaces the whole ordinary path, since it prints its own summaries and
        // picks the solution to leave current.
        if (kbest_applies(env)) {
          kbest_loop(ws, env);
          return;
        }
        SOLVEIT(ws, env);
        RESULTSUMMARY(ws, env);
        if (!run_output_ops(ws, env)) result = FALSE_VALUE;
        if (!no_report_status(s.solution_status) && s.solution_status != PX_STATUS_LOADED &&
            s.solution_status != PX_STATUS_UNLOADED && icell(env, prm::TERSEO) == 0) {
          // Stopped before the report is printed, so the clock does not run on through the
          // printing.
          RUNCLOCK_STOP(env);
          solution_report(ws, env);
        }
        return;
      case SUB_SOLVE: {
        // Raised before generation, so the enclosing run learns that a calculation section tried a
        // solve even if generating this submodel fails.
        ++s.submodel_solves;
        std::int32_t n = count;
        result = GENERATE_MODEL(ws, env, n, submodels);
        if (result == FALSE_VALUE) return;
        record_nested_extents(env);
        SOLVEIT(ws, env);
        RESULTSUMMARY(ws, env);
        if (!run_output_ops(ws, env)) result = FALSE_VALUE;
        if (!no_report_status(s.solution_status) && icell(env, prm::TERSEO) == 0) solution_report(ws, env);
        return;
      }
      case STATISTICS: STATS_CMD(ws, env); return;
      case MPS_FILE: WRITE_MODEL_FILE(ws, env, file, MODEL_FILE_MPS); return;
      case MPI_FILE: WRITE_MODEL_FILE(ws, env, file, MODEL_FILE_MPI); return;
      case PICTURE: PICTURE_REPORT(ws, env, 0, argument); return;
      case PICTURE_L: PICTURE_REPORT(ws, env, 1, argument); return;
      case PICTURE_B: PICTURE_REPORT(ws, env, 2, argument); return;
      case VECTOR: result = GEN_VECTOR_MODEL(ws, env); return;
      case DUAL:
        // A generation that left neither variables nor rows has nothing to transform, so the mode
        // ends quietly; the cases below do the same.
        if (has_generated_model(env)) GEN_DUAL_MODEL(ws, env);
        return;
      case DETEQ:
        if (has_generated_model(env)) GEN_DETEQ_MODEL(ws, env);
        return;
      case SCENARIO:
        if (has_generated_model(env)) GEN_SCENARIO_MODEL(ws, env, argument);
        return;
      case GENERATE:
      case COMPILE_ONLY:
      case GENERATED_ONLY:
      case GENERATE_25:
      case GENERATE_27: return;
      case FORMULATION:
      case NONLINEAR_ROWS:
        if (has_generated_model(env)) upward().formulation_report(ws, env, mode == NONLINEAR_ROWS);
        return;
      default: break;
    }
    if (submodel_family(mode)) {
      // FIXED_VARS passes a count of 0 and so names no submodels.
      std::int32_t n = mode == FIXED_VARS ? 0 : count;
      s.mpi_output = mode == SUB_MPI ? 1 : 0;
      try {
        result = GENERATE_MODEL(ws, env, n, submodels);
      } catch (...) {
        s.mpi_output = 0;
        throw;
      }
      s.mpi_output = 0;
      if (result == FALSE_VALUE) return;
      record_nested_extents(env);
      if (!has_generated_model(env)) return;
      // Counted only after generation gave a model with content, unlike SUB_SOLVE, which counts
      // first.
      ++s.submodel_solves;
      switch (mode) {
        case SUB_STATISTICS: STATS_CMD(ws, env); return;
        case SUB_PICTURE: PICTURE_REPORT(ws, env, 0, 0); return;
        case SUB_MPI: WRITE_MODEL_FILE(ws, env, file, MODEL_FILE_MPI); return;
        case SUB_MPS: WRITE_MODEL_FILE(ws, env, file, MODEL_FILE_MPS); return;
        case SUB_DUAL: GEN_DUAL_MODEL(ws, env); return;
        case SUB_DETEQ: GEN_DETEQ_MODEL(ws, env); return;
        case SUB_SCENARIO: GEN_SCENARIO_MODEL(ws, env, argument); return;
        default: break;
      }
      if (mode == SUB_GEN) {
        upward().formulation_report(ws, env, false);
        return;
      }
      if (mode == FIXED_VARS) {
        upward().fixed_var_report(ws, env);
        return;
      }
    }
    internal_stop("INVALID SOLVE MODE");
  }
};

}  // namespace

std::int32_t SOLVER(std::int32_t* ws, TVKTYPE& env, std::int32_t mode, std::int32_t count, const std::int32_t* submodels,
                    std::int32_t outline, std::int32_t argument, std::string_view file, std::int32_t run_flags) {
  if ((run_flags & RUN_CLOCK_RESTART) != 0) RUNCLOCK_START(env);
  else RUNCLOCK_CONTINUE(env);
  // Submodel numbers start at 1. The check stands before begin(), so a stop here leaves no raised
  // depth or saved parameters to undo.
  for (std::int32_t i = 0; i < count; ++i)
    if (submodels[i] < 1 || submodels[i] > submodel_count(env)) {
      ERRMSH(ws, env, Msg::OptimizerFailure);
      internal_stop("SUBMODEL NUMBER OUT OF RANGE");
    }
  Run run{ws, env, mode, count, submodels, outline, argument, file, {}};
  run.begin();
  try {
    run.body();
  } catch (...) {
    // end() also runs when body() throws, so depth, parameters and connections are put in order
    // before the exception travels on. Its result is read only on the normal path, after end() may
    // have changed it.
    run.end();
    throw;
  }
  run.end();
  return run.result;
}

void ENDRUN(std::int32_t* ws, TVKTYPE& env) {
  // Forces full output whatever the user's TERSEO is; the old value returns when the function is
  // left.
  const CellOverride terse(env, prm::TERSEO, 0);
  RESULTSUMMARY(ws, env);
  if (!no_report_status(env.solver.solution_status)) solution_report(ws, env);
  run_output_ops(ws, env);
  host().PRINTB();
}

// Returns -1 when the last solution still answers the current model, else 0. It needs an available
// solution, a usable status and a model text that matches the one kept from the solve, so a
// changed text gives 0.
std::int32_t TSTOPT(std::int32_t* ws, TVKTYPE& env) {
  const SolverState& s = env.solver;
  if (s.primal_available == 0) return 0;
  const std::int32_t st = s.solution_status;
  const bool usable = st == PX_STATUS_OPTIMAL || st == PX_STATUS_LOCAL_OPT || st == PX_STATUS_CUTOFF ||
                      (st == PX_STATUS_FEASIBLE && !has_objective(env));
  if (!usable) return 0;
  return SAME_MODEL_TEXT(ws, env, s.solve_text_id, s.solve_text_len) ? -1 : 0;
}

}  // namespace tv
