/*
 * Turns the engine's parameter cells into settings of the solver library and loads the start point
 * and the block structure into the model. PUSH_SOLVER_PARAMS runs the groups of settings in
 * sequence through one Push object, which sets a value on the library environment, the model or
 * both and collects the failures. Several cells use another numbering than the library and are
 * mapped on the way, with out-of-range values clamped or replaced by a default. PUSH_SOLVER_LIMITS
 * can also run alone, as it works out the remaining time at each call. The two loaders translate
 * engine rows and variables, numbered from 1, into the library's positions, numbered from 0.
 */
#include "solver/solver_params.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/run_time.h"
#include "kernel/text_format.h"
#include "kernel/thread_count.h"
#include "model/model_names.h"
#include "model/stochastic_data.h"
#include "solver/solve_stats.h"

namespace tv {

namespace {

// The calls of one routine: each status goes to REPORT_API_ERROR, whose flag
// lets only the first failure print.
struct Push {
  TVKTYPE& env;
  // Belongs to one Push object: PUSH_SOLVER_LIMITS creates its own, so a failure there is tracked
  // apart from those of PUSH_SOLVER_PARAMS.
  int flags = 0;
  std::int64_t env_handle() const { return env.run.px_env; }
  std::int64_t model() const { return env.run.px_model; }
  // A failure does not stop the sequence; the remaining parameters are still pushed.
  void report(int rc) { REPORT_API_ERROR(env, rc, flags); }
  void env_int(std::int32_t p, std::int32_t v) { report(PXSETENVINTPARAMETER_F(env_handle(), p, v)); }
  void env_dou(std::int32_t p, double v) { report(PXSETENVDOUPARAMETER_F(env_handle(), p, v)); }
  void model_int(std::int32_t p, std::int32_t v) { report(PXSETMODELINTPARAMETER_F(model(), p, v)); }
  void model_dou(std::int32_t p, double v) { report(PXSETMODELDOUPARAMETER_F(model(), p, v)); }
  void stoc_int(std::int32_t p, std::int32_t v) { report(PXSETMODELSTOCINTPARAMETER_F(model(), p, v)); }
  void stoc_dou(std::int32_t p, double v) { report(PXSETMODELSTOCDOUPARAMETER_F(model(), p, v)); }
  // The two calls report separately, so a refusal by the environment does not keep the model from
  // getting the value.
  void both_int(std::int32_t p, std::int32_t v) {
    env_int(p, v);
    model_int(p, v);
  }
  void both_dou(std::int32_t p, double v) {
    env_dou(p, v);
    model_dou(p, v);
  }
};

std::int32_t ic(const TVKTYPE& env, int p) { return icell(env, p); }
double dc(const TVKTYPE& env, int p) { return dcell(env, p); }

void stochastic_params(Push& push, const TVKTYPE& env) {
  const std::int32_t last = env.compiler.tables.stochastic;
  // A model without stochastic parts gets only the big M; the other settings below are for
  // stochastic models.
  if (last == -1) {
    push.stoc_dou(PX_PARAM_SP_BIG_M, dc(env, prm::SPBIGM));
    return;
  }
  push.stoc_int(PX_PARAM_SP_SAMPLE_SIZE, ic(env, prm::SPSMSZ));
  // Outcome tables are enumerated and only continuous distributions sampled
  // unless SPSCON says otherwise (every stochastic model has its declaration
  // flag set, so the flag cannot decide this).
  push.stoc_int(PX_PARAM_SP_SAMPLE_CONTINUOUS, ic(env, prm::SPSCON));
  push.stoc_int(PX_PARAM_SP_SEED, ic(env, prm::SPSEED));
  // The cell is one above the library's method number, so 1 is passed as 0. Cell values 2 and 4
  // also switch on the Benders setting in the next push.
  push.stoc_int(PX_PARAM_SP_METHOD, ic(env, prm::SPMTHD) - 1);
  push.stoc_int(PX_PARAM_SP_BENDERS, ic(env, prm::SPMTHD) == 2 || ic(env, prm::SPMTHD) == 4 ? 1 : 0);
  // Expected values are asked for only when the stochastic value is above 0; at 0 they are turned
  // off and the chance method is set instead.
  push.stoc_int(PX_PARAM_SP_EXPECTED_VALUES, last > 0 ? ic(env, prm::SPEXPV) : 0);
  if (last == 0) push.stoc_int(PX_PARAM_SP_CHANCE_METHOD, -5);
  push.stoc_int(PX_PARAM_SP_MAX_SCENARIOS, ic(env, prm::SPMAXS));
  push.stoc_dou(PX_PARAM_SP_BIG_M, dc(env, prm::SPBIGM));
}

}  // namespace

// Without nonlinear variables the answer is 1. A nonzero MULTIS wins next, then a nonzero NSLPSV
// gives 0. Otherwise size decides: 4 rows and 8 variables make 12 and give 5, while one more
// variable gives 1.
std::int32_t multistart_cell(const TVKTYPE& env) {
  if (!has_nonlinear_vars(env)) return 1;
  if (ic(env, prm::MULTIS) != 0) return ic(env, prm::MULTIS);
  if (ic(env, prm::NSLPSV) != 0) return 0;
  const std::int32_t size = env.generator.explicit_rows + env.generator.explicit_vars;
  return size <= 12 ? 5 : 1;
}

std::int32_t cut_mask(const TVKTYPE& env, bool with_basis_cuts) {
  // Each cell must be 0 or 1, since a 2 would carry into the next cut's bit. Bit 16384 is always
  // set: with only GUBCTS and GOMCTS on, the mask is 2 + 256 + 16384 = 16642.
  return 2 * ic(env, prm::GUBCTS) + 4 * ic(env, prm::FLWCTS) + 8 * ic(env, prm::LFTCTS) + 16 * ic(env, prm::PLOCTS) +
         32 * ic(env, prm::DISCTS) + 64 * ic(env, prm::KNPCTS) + 128 * ic(env, prm::LATCTS) +
         256 * ic(env, prm::GOMCTS) + 512 * ic(env, prm::COFCTS) + 1024 * ic(env, prm::GCDCTS) +
         2048 * ic(env, prm::OBJCTS) + (with_basis_cuts ? 4096 * ic(env, prm::BASCTS) : 0) + 16384;
}

namespace {

// The crossover, the global solver, the feasibility and optimality
// tolerances, the derivatives and the limits.
void tolerance_params(Push& push, TVKTYPE& env, std::int32_t threads) {
  // A first value only: lp_params later sets the crossover from BCROSS.
  push.both_int(PX_PARAM_BARRIER_CROSSOVER, 1);
  push.both_int(PX_PARAM_RESERVED_1053, 0);
  // On unless there is one thread or MTMODE is 2: 8 threads with MTMODE 0 give 1, with MTMODE 2
  // they give 0.
  push.both_int(PX_PARAM_MIP_PARALLEL, threads != 1 && ic(env, prm::MTMODE) != 2 ? 1 : 0);
  push.both_int(PX_PARAM_RESERVED_2550, 1);
  push.model_int(PX_PARAM_RESERVED_1034, 0);
  push.both_int(PX_PARAM_GLOBAL_SOLVER, ic(env, prm::GLOBAL));
  push.both_dou(PX_PARAM_PRIMAL_TOLERANCE, dc(env, prm::FLFTOL));
  push.both_dou(PX_PARAM_NLP_FEASIBILITY_TOLERANCE, dc(env, prm::FNFTOL));
  push.both_dou(PX_PARAM_MIP_RELATIVE_INTEGRALITY, dc(env, prm::RELINT));
  push.both_dou(PX_PARAM_NLP_OPTIMALITY_TOLERANCE, dc(env, prm::NOPTOL));
  // Each row holds the derivative setting and then the difference setting. DERCMP 3 gives 0 and 3;
  // the clamp keeps the index in the table, so 7 is read as 4 and gives 0 and 1.
  static constexpr std::int32_t deriv[5][2] = {{2, 0}, {2, 0}, {1, 0}, {0, 3}, {0, 1}};
  const std::int32_t d = std::clamp(ic(env, prm::DERCMP), 0, 4);
  push.both_int(PX_PARAM_DERIVATIVES, deriv[d][0]);
  push.both_int(PX_PARAM_DIFFERENCES, deriv[d][1]);
  // Mode 0 puts all the limits in force.
  PUSH_SOLVER_LIMITS(env, 0);
}

// The branch-and-bound search: cut levels, integrality, heuristics, the
// hurdle, the gaps and the node selection.
void mip_search_params(Push& push, const TVKTYPE& env) {
  // Pairs of root and tree level by CUTAPP: 0 gives no cuts, 1 gives level 1 in the tree alone, 2
  // gives 5 at the root and 10 in the tree.
  static constexpr std::int32_t cuts[3][2] = {{0, 0}, {0, 1}, {5, 10}};
  const std::int32_t c = std::clamp(ic(env, prm::CUTAPP), 0, 2);
  push.both_int(PX_PARAM_MIP_CUT_LEVEL_ROOT, cuts[c][0]);
  push.both_int(PX_PARAM_MIP_CUT_LEVEL_TREE, cuts[c][1]);
  push.both_dou(PX_PARAM_MIP_INTEGRALITY_TOLERANCE, dc(env, prm::ABSINT));
  push.both_int(PX_PARAM_MIP_HEURISTICS, ic(env, prm::HEURIS));
  // The integer cell decides whether there is a hurdle and the real cell supplies it. Without one
  // the set flag is written as 0, so a hurdle from an earlier push does not stay in force.
  if (ic(env, prm::HURDLE) != 0) push.model_dou(PX_PARAM_MIP_HURDLE, dc(env, prm::HURDLE));
  else push.model_int(PX_PARAM_MIP_HURDLE_SET, 0);
  push.both_dou(PX_PARAM_MIP_ABS_GAP, dc(env, prm::IPTOLA));
  push.both_dou(PX_PARAM_MIP_REL_GAP, dc(env, prm::IPTOLR));
  push.env_int(PX_PARAM_MIP_TIME_TO_RELATIVE_GAP, ic(env, prm::TIM2RL));
  if (env.solver.solve_method == solve_method::BRANCH_AND_BOUND && ic(env, prm::XSOLVR) == 4)
    push.model_dou(PX_PARAM_MIP_EXTERNAL_REL_GAP, dc(env, prm::IPTOLR));
  push.model_int(PX_PARAM_MIP_TIME_TO_RELATIVE_GAP, ic(env, prm::TIM2RL));
  const std::int32_t n = ic(env, prm::NODESL);
  // Values outside 1 to 6 fall back to 4, so both 0 and 7 select rule 4.
  push.both_int(PX_PARAM_MIP_NODE_SELECTION, n >= 1 && n <= 6 ? n : 4);
}

// The nonlinear solver's search, probing, presolve, scaling and pricing,
// branching, the start methods and the cuts.
void method_params(Push& push, const TVKTYPE& env) {
  push.both_int(PX_PARAM_NLP_STEEPEST_EDGE, ic(env, prm::NSTEEP));
  push.both_int(PX_PARAM_NLP_CRASH, ic(env, prm::NCRASH));
  push.both_int(PX_PARAM_NLP_SLP_DIRECTION, ic(env, prm::NSLPDR));
  push.both_int(PX_PARAM_SELECTIVE_EVALUATION, ic(env, prm::SELCON));
  const std::int32_t probing = ic(env, prm::PRBLVL);
  // Level 0 takes the default mask 1022 and level 1 turns probing off. From level 2 the mask grows
  // by one bit a level: 2 gives 64 - 2 = 62, 3 gives 126, 7 gives 2046, and higher levels such as
  // 8 (4094) are cut to 2046.
  push.both_int(PX_PARAM_MIP_PROBING_LEVEL, probing == 0                      ? 1022
                                            : probing == 1                    ? 0
                                            : (1 << (probing + 4)) - 2 > 2046 ? 2046
                                                                              : (1 << (probing + 4)) - 2);
  push.both_int(PX_PARAM_PRESOLVE, ic(env, prm::REDUCE) != 0 ? 126 : 0);
  push.both_int(PX_PARAM_LP_SCALING, ic(env, prm::SCALEM));
  const std::int32_t primal = ic(env, prm::PRIMPR);
  // The first two choices are swapped against the library's numbers: 1 stays 1, 2 becomes 0, and
  // other values leave the choice to -1.
  push.both_int(PX_PARAM_PRIMAL_PRICING, primal == 1 ? 1 : primal == 2 ? 0 : -1);
  const std::int32_t dual = ic(env, prm::DUALPR);
  // Shifted down by one, so 3 is passed as 2; outside 1 to 4 it is -1.
  push.both_int(PX_PARAM_DUAL_PRICING, dual >= 1 && dual <= 4 ? dual - 1 : -1);
  push.both_int(PX_PARAM_MIP_BRANCH_DIRECTION, ic(env, prm::BRANDR));
  push.both_int(PX_PARAM_MIP_BRANCH_PRIORITY, ic(env, prm::BRANPR) != 0 ? 4 : 0);
  push.both_int(PX_PARAM_MIP_STRONG_BRANCHING, ic(env, prm::STRONG));
  const std::int32_t cls = env.generator.model_class;
  // Classes 4 to 6 have their warm start method fixed at 3 whatever REOPTB says; the cold start
  // method follows REOPTX for every class.
  push.both_int(PX_PARAM_MIP_WARM_START_METHOD, cls >= 4 && cls <= 6 ? 3 : ic(env, prm::REOPTB));
  push.both_int(PX_PARAM_MIP_COLD_START_METHOD, ic(env, prm::REOPTX));
  push.both_int(PX_PARAM_MIP_ROOT_CUT_PASSES, ic(env, prm::MAXCTP));
  push.both_dou(PX_PARAM_MIP_RELATIVE_CUT_LIMIT, dc(env, prm::RCTLIM));
  // Basis cuts enter the root mask only; the tree mask leaves out their bit 4096.
  push.both_int(PX_PARAM_MIP_ROOT_CUTS, cut_mask(env, true));
  push.both_int(PX_PARAM_MIP_TREE_CUTS, cut_mask(env, false));
}

// Multistart, the recognition and linearization of the model's forms, the
// decomposition and the global solver's search.
void form_params(Push& push, const TVKTYPE& env) {
  push.both_int(PX_PARAM_MULTISTART, multistart_cell(env));
  push.model_int(PX_PARAM_QUADRATIC_RECOGNITION, ic(env, prm::USEQPR));
  // The global solver and models with a stochastic value above 0 force level 1; LNRISE counts only
  // for the others.
  push.model_int(PX_PARAM_LINEARIZE,
                 ic(env, prm::GLOBAL) == 1 || env.compiler.tables.stochastic > 0 ? 1 : ic(env, prm::LNRISE));
  push.model_dou(PX_PARAM_LINEARIZE_BIG_M, dc(env, prm::LNBIGM));
  push.model_dou(PX_PARAM_LINEARIZE_DELTA, dc(env, prm::LNDLTA));
  push.model_int(PX_PARAM_MIP_TREE_CUT_PASSES, ic(env, prm::MAXCTR));
  push.model_int(PX_PARAM_MIP_HEURISTIC_MIN_TIME, ic(env, prm::HUMNTM));
  push.model_int(PX_PARAM_DECOMPOSITION, ic(env, prm::DECOMP) == 1 ? 2 : 1);
  push.both_dou(PX_PARAM_GOP_REL_GAP, dc(env, prm::GLBOPT));
  push.both_dou(PX_PARAM_GOP_DELTA, dc(env, prm::GLBDLT));
  push.both_dou(PX_PARAM_GOP_VARIABLE_BOUND, dc(env, prm::GLBVBD));
  push.both_int(PX_PARAM_GOP_BOUND_USE, ic(env, prm::GLBUBD));
  push.both_int(PX_PARAM_GOP_BRANCH_SELECTION, ic(env, prm::GLBBRN));
  push.both_int(PX_PARAM_GOP_BOX_SELECTION, ic(env, prm::GLBBXS));
  // GLBREF picks the library's mask, 2 giving 6; the clamp sends values beyond 3 to 18 and
  // negative ones to 0.
  static constexpr std::int32_t refs[4] = {0, 2, 6, 18};
  push.both_int(PX_PARAM_GOP_REFORMULATION, refs[std::clamp(ic(env, prm::GLBREF), 0, 3)]);
}

// The debugger's methods, the simplex and barrier settings.
void lp_params(Push& push, const TVKTYPE& env) {
  push.both_int(PX_PARAM_DEBUG_COLD_METHOD, ic(env, prm::DBGCLD));
  push.both_int(PX_PARAM_DEBUG_WARM_METHOD, ic(env, prm::DBGWRM));
  push.both_int(PX_PARAM_LP_CRASH, ic(env, prm::LCRASH));
  // One cell drives two opposite settings: BCROSS 1 gives 0 here and 1 in the next push. They must
  // change together, and must come after tolerance_params, which sets the crossover to 1.
  push.both_int(PX_PARAM_BARRIER_NO_CROSSOVER, 1 - ic(env, prm::BCROSS));
  push.both_int(PX_PARAM_BARRIER_CROSSOVER, ic(env, prm::BCROSS));
  push.both_dou(PX_PARAM_OPTIMALITY_TOLERANCE, dc(env, prm::LOPTOL));
  push.both_int(PX_PARAM_SECOND_ORDER, ic(env, prm::SECORD));
  push.both_dou(PX_PARAM_MIP_BIG_M, dc(env, prm::BIGMVL));
  // A cell of 0 stands for the default of 200.
  push.both_int(PX_PARAM_REFACTOR_FREQUENCY, ic(env, prm::REFRAQ) == 0 ? 200 : ic(env, prm::REFRAQ));
}

// The threads and their mode (one for a continuous linear model when the
// linear cores ask for it), and the block decomposition.
void thread_params(Push& push, const TVKTYPE& env, std::int32_t threads) {
  std::int32_t count = threads;
  if (!has_integers(env) && !has_nonlinear_vars(env) && ic(env, prm::LCORES) >= 2) count = 1;
  const std::int32_t mode = ic(env, prm::MTMODE);
  // Mode 0 runs one thread. Mode 2 runs one for model class 1 and the full count otherwise, so 8
  // threads give 8 in class 3. Other modes take the count as it is.
  const std::int32_t value = mode == 0 ? 1 : mode == 2 ? (env.generator.model_class == 1 ? 1 : count) : count;
  push.both_int(PX_PARAM_THREADS, value);
  push.both_int(PX_PARAM_THREAD_MODE, mode);
  const std::int32_t b = ic(env, prm::BNPBLK);
  // BNPBLK -1 and 1 select the fixed settings 4 and 5; with other values BNPHEU decides.
  push.both_int(PX_PARAM_BLOCK_DECOMPOSITION, b == -1 ? 4 : b == 1 ? 5 : ic(env, prm::BNPHEU));
}

// The external solver, the fixed heuristic settings and reproducibility.
void run_params(Push& push, const TVKTYPE& env) {
  push.model_int(PX_PARAM_MIP_HEURISTIC_CUTOFF, ic(env, prm::HEUCUT));
  push.model_int(PX_PARAM_EXTERNAL_SOLVER, ic(env, prm::XSOLVR));
  if (ic(env, prm::XSOLVR) > 0) {
    // The trimmed text is copied into a string because the library call takes a null-terminated
    // path.
    std::string path(env.xsolvr_path.trimmed());
    push.report(PXSETXSOLVERLIBRARY_F(env.run.px_env, ic(env, prm::XSOLVR), path.c_str()));
  }
  push.model_int(PX_PARAM_MIP_HEURISTIC_CUTOFF, 2);
  push.both_dou(PX_PARAM_RESERVED_5383, -1.0);
  push.model_int(PX_PARAM_MIP_HEURISTIC_MIN_TIME, 0);
  if (ic(env, prm::REPROD) > 0) {
    push.model_int(PX_PARAM_MIP_REPRODUCIBLE, 2);
    push.both_int(PX_PARAM_NLP_WORK_LIMIT, 400);
    push.both_dou(PX_PARAM_RESERVED_5378, -1.0);
  } else {
    // The other branch writes its settings out in full, so the reproducibility flag and the work
    // limit of 400 from an earlier push are replaced.
    push.both_int(PX_PARAM_MIP_TIME_TO_RELATIVE_GAP, ic(env, prm::TIM2RL));
    push.model_int(PX_PARAM_MIP_REPRODUCIBLE, 0);
    push.both_int(PX_PARAM_NLP_WORK_LIMIT, -1);
  }
}

}  // namespace

// The pushes run in a fixed order: a later push of a parameter overrides an
// earlier one, and only the first failure is reported.
void PUSH_SOLVER_PARAMS(std::int32_t* ws, TVKTYPE& env) {
  (void)ws;
  env.text.msg_text1.set("PXsetParameter");
  Push push{env};
  // Counted once, so that the parallel flag in tolerance_params and the thread settings work from
  // the same number.
  const std::int32_t threads = THREAD_COUNT(env);
  tolerance_params(push, env, threads);
  mip_search_params(push, env);
  method_params(push, env);
  form_params(push, env);
  lp_params(push, env);
  if (env.trace_level > 0) push.model_int(PX_PARAM_SP_FILE_FORMAT, 7);
  stochastic_params(push, env);
  push.both_int(PX_PARAM_NLP_SOLVER, ic(env, prm::NSLPSV) == 0 ? 9 : 8);
  thread_params(push, env, threads);
  run_params(push, env);
}

// Bit 0 of mode lifts the iteration and time limits of the single solvers. The hard iteration
// limit and the overall time limit stay in force, and the iteration limit goes to the debugger's
// setting as well.
void PUSH_SOLVER_LIMITS(TVKTYPE& env, std::int32_t mode) {
  Push push{env};
  const bool off = (mode & 1) != 0;
  const std::int32_t limit = ic(env, prm::ITRLIM) == 0 ? -1 : ic(env, prm::ITRLIM);
  // The hard limit gets a very large count in place of -1 when ITRLIM is 0.
  const std::int32_t branches = limit == -1 ? 2147483640 : limit;
  push.model_int(PX_PARAM_LP_ITERATION_LIMIT, off ? -1 : limit);
  push.model_dou(PX_PARAM_MIP_ITERATION_LIMIT, off ? -1.0 : limit);
  push.model_int(PX_PARAM_HARD_ITERATION_LIMIT, branches);
  push.model_int(PX_PARAM_NLP_ITERATION_LIMIT, off ? -1 : limit);
  push.stoc_int(PX_PARAM_SP_ITERATION_LIMIT, off ? -1 : limit);
  if (off) push.model_dou(PX_PARAM_DEBUG_ITERATION_LIMIT, limit);
  std::int32_t t = -1;
  if (ic(env, prm::TIMLIM) > 0) {
    const auto used = static_cast<std::int32_t>(std::trunc(CLOCKGETRUNTIME(env)));
    // The library gets the time that is left, not the whole limit: with TIMLIM 60 and 12.7 seconds
    // used it is 60 - 12 = 48. Once the time is spent the result is held at 1, because a
    // difference of -1 would read as no limit.
    t = std::max(ic(env, prm::TIMLIM) - used, 1);
  }
  const std::int32_t limited = off ? -1 : t;
  push.both_int(PX_PARAM_MIP_TIME_LIMIT, limited);
  push.both_int(PX_PARAM_LP_TIME_LIMIT, limited);
  push.both_int(PX_PARAM_GOP_TIME_LIMIT, limited);
  push.both_int(PX_PARAM_ALL_TIME_LIMIT, t);
  push.stoc_dou(PX_PARAM_SP_TIME_LIMIT, limited);
}

void LOAD_START_POINT(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  const std::int32_t mode = ic(env, prm::IPSTRT);
  const GeneratorState& gen = env.generator;
  // A continuous model without nonlinear rows takes no start point, and neither does IPSTRT at 0
  // or below.
  if (gen.nonlinear_rows < 1 && !has_integers(env)) return;
  if (mode <= 0) return;
  // The library's columns: a stochastic model's random variables stand last
  // among the explicit variables and are no columns of its own.
  const std::int32_t columns = solver_columns(env);
  // Number of extra columns behind the explicit ones that belong to the dummy row; with 10 columns
  // and 1 extra, the last index is 10.
  const std::int32_t extra = gen.scalar.dummy_row;
  std::vector<double> values;
  std::vector<std::int32_t> indices;
  values.reserve(static_cast<std::size_t>(columns + extra));
  indices.reserve(static_cast<std::size_t>(columns + extra));
  const std::int32_t* order = gen.var_order_id > 0 ? block_words(ws, env, gen.var_order_id) : nullptr;
  const auto* held = reinterpret_cast<const double*>(block_words(ws, env, env.compiler.tables.vars.real_id[VT_VALUE]));
  const bool given_only = mode == 5 || mode == 6;
  for (std::int32_t j = 1; j <= columns; ++j) {
    // The order lists the fixed variables first, and they are skipped: with 3 fixed, column 1
    // reads order[3]. Without an order, column j is variable j.
    const std::int32_t v = order != nullptr ? order[gen.tables.nfixed + j - 1] : j;
    const double x = held[v - 1];
    const bool given = x != VAR_VALUE_UNSET;
    // Modes 5 and 6 pass only variables that have a value. The other modes put 0 for an unset one,
    // which modes 1 and 2 need because their calls get no index list and take the values by
    // position.
    if (given_only && !given) continue;
    values.push_back(given ? x : 0.0);
    indices.push_back(j - 1);
    if (env.trace_level > 0) {
      char name[TEXT_LEN];
      const std::int32_t n = VAR_NAME(ws, env, v, name, TEXT_LEN);
      PRINT_LINE(env, env.io.output_unit,
                 " PASSING POINT: " + std::string(name, static_cast<std::size_t>(n)) + " " + DBL_TO_TEXT(values.back()));
    }
  }
  if (extra > 0 && mode >= 1 && mode <= 4) {
    values.push_back(0.0);
    indices.push_back(columns + extra - 1);
  }
  // Truncation is toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
  if (mode == 4 || mode == 6)
    for (double& x : values) x = std::trunc(x);
  const std::int64_t model = env.run.px_model;
  const auto n = static_cast<std::int32_t>(values.size());
  int rc = 0;
  // Modes 1 and 2 load a full point, 3 and 5 a partial one by index; the truncating modes 4 and 6
  // reach the default and load a partial integer point.
  switch (mode) {
    case 1: rc = PXLOADVARSTARTPOINT_F(model, values.data()); break;
    case 2: rc = PXLOADMIPVARSTARTPOINT_F(model, values.data()); break;
    case 3:
    case 5: rc = PXLOADVARSTARTPOINTPARTIAL_F(model, n, indices.data(), values.data()); break;
    default: rc = PXLOADMIPVARSTARTPOINTPARTIAL_F(model, n, indices.data(), values.data()); break;
  }
  if (rc != 0) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set("PXloadVarStartPoint");
    ERRMSH(ws, env, Msg::ApiError);
  }
}

void LOAD_BLOCK_STRUCTURE(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  std::int32_t vars = 0, cons = 0;
  // Fills the message cells and sets status 2, but prints nothing itself.
  auto failed = [&](int rc) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set("PXloadBlockStructure");
    status = 2;
  };
  if (const int rc = PXGETDIMENSIONS_COUNT_F(env.run.px_model, vars, cons); rc != 0) return failed(rc);
  // One entry more than the library's row count, all in block 0 until assigned. The column list
  // has at least one entry, so its pointer is valid for a model without variables; columns all
  // stay in block 0.
  std::vector<std::int32_t> row_block(static_cast<std::size_t>(cons) + 1, 0);
  std::vector<std::int32_t> col_block(static_cast<std::size_t>(std::max(vars, 1)), 0);
  const GeneratedTables& t = env.generator.tables;
  std::int32_t largest = 0;
  if (t.row_block_count > 0 && t.row_block_id > 0) {
    const std::int32_t* order = block_words(ws, env, t.row_int_id[RT_ORDER]);
    const std::int32_t* blocks = block_words(ws, env, t.row_block_id);
    // Starts behind the dummy row when there is one, which leaves that row in block 0.
    std::int32_t index = env.generator.scalar.dummy_row;
    for (std::int32_t p = t.nfixed + 1; p <= t.numcon; ++p) {
      const std::int32_t r = order[p - 1];
      // The objective is skipped without advancing index, because it holds no position among the
      // library's rows. With a dummy row and the order 5, objective, 7, row 5 gets index 1 and row
      // 7 gets index 2.
      if (r == env.generator.objective_row) continue;
      const std::int32_t blk = blocks[r - 1];
      if (index <= cons) row_block[static_cast<std::size_t>(index)] = blk;
      largest = std::max(largest, blk);
      if (env.trace_level > 1) {
        char name[TEXT_LEN];
        const std::int32_t n = ROW_NAME(ws, env, r, name, TEXT_LEN);
        PRINT_LINE(env, env.io.output_unit,
                   " ASSIGN ROW: " + std::string(name, static_cast<std::size_t>(n)) +
                       " TO BLOCK: " + std::to_string(blk) + " API ROW INDEX: " + std::to_string(index));
      }
      ++index;
    }
  }
  // Block 0 counts as well: a highest block number of 3 makes 4 blocks, and a model without a
  // block table has 1.
  const std::int32_t n_blocks = largest + 1;
  env.solver.loaded_blocks = n_blocks;
  if (const int rc = PXLOADBLOCKSTRUCTURE_F(env.run.px_model, n_blocks, row_block.data(), col_block.data(), 0); rc != 0)
    return failed(rc);
}

}  // namespace tv
