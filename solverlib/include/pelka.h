/* The solver library's public C interface (libpelka64_9_0.so): its
 * functions. Its constants and types are in pelka_constants.h, which this
 * header includes.
 *
 * Scalars and handles pass by value, arrays by address; every function
 * returns a status, 0 for success, unless it is documented to return a
 * handle (then its status goes to an output argument). Texts handed in end in
 * a NUL; texts handed out are NUL-terminated. Arrays are 0-based. An optional
 * array may be passed as a null pointer; an output array that is not wanted
 * may be passed as null too. The library knows nothing of the engine that
 * calls it.
 *
 * Handles are never reused: a handle that was deleted, or a null handle,
 * gives PXERR_INVALID_HANDLE from every function. Deleting an environment
 * deletes every model created in it.
 */
#ifndef PELKA_H
#define PELKA_H

#include "pelka_constants.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PX_API __attribute__((visibility("default")))

/* ---------------------------------------------------------------- library */
/* Version and build texts, each written into a buffer of at least 800. */
PX_API int PXgetVersionInfo(char* version, char* build);
/* The text of an error code into a buffer of at least 1000 characters;
 * PXERR_INVALID_INPUT for a code without a text. env may be null. */
PX_API int PXgetErrorMessage(pxEnv env, int code, char* text);

/* ----------------------------------------------------- environment, model */
/* Creates an environment. status receives the status; product_code and
 * product_name (NUL-terminated, may be empty) are recorded; message
 * receives a NUL-terminated creation message (at least 256 characters). */
PX_API pxEnv PXcreateEnvProdCode(int* status, const int* product_code, const char* product_name, char* message);
/* Deletes the environment and every model of it; clears the cell. */
PX_API int PXdeleteEnv(pxEnv* env_cell);
/* A new empty model of the environment; it starts with the environment's
 * parameter values. */
PX_API pxModel PXcreateModel(pxEnv env, int* status);
/* Deletes the model; clears the cell. */
PX_API int PXdeleteModel(pxModel* model_cell);
/* A copy of the model in the same environment: data, parameters, names and
 * solution, and the callbacks with their user data (a callback learns which
 * model calls it from its first argument). */
PX_API pxModel PXcopyModel(pxModel model, int* status);
/* The row at which the last PXERR_NUMERIC_ERROR arose (-1 the objective). */
PX_API int PXgetErrorRowIndex(pxModel model, int* row);
/* The line (1-based, 0 when none) and the text of the last file-reading
 * error, or of the last refusal of a writer; the text's first four
 * characters are blank (at least 256). */
PX_API int PXgetFileError(pxModel model, int* line, char* text);

/* ------------------------------------------------------------- parameters */
/* Parameters are identified by number; each is an int or a double, of the
 * environment and model or of the stochastic solver. A model starts with
 * its environment's values. The numbers known are listed in params.cpp. */
PX_API int PXsetEnvIntParameter(pxEnv env, int param, int value);
PX_API int PXsetEnvDouParameter(pxEnv env, int param, double value);
PX_API int PXsetModelIntParameter(pxModel model, int param, int value);
PX_API int PXsetModelDouParameter(pxModel model, int param, double value);
PX_API int PXsetModelStocIntParameter(pxModel model, int param, int value);
PX_API int PXsetModelStocDouParameter(pxModel model, int param, double value);
PX_API int PXgetModelIntParameter(pxModel model, int param, int* value);
PX_API int PXgetModelDouParameter(pxModel model, int param, double* value);
/* Parameter files: one parameter a line, "number value"; lines starting
 * with "#" and blank lines are skipped. */
PX_API int PXreadModelParameter(pxModel model, const char* file);
PX_API int PXwriteModelParameter(pxModel model, const char* file);
PX_API int PXsetXSolverLibrary(pxEnv env, int solver, const char* path);

/* ---------------------------------------------------------------- loading */
/* Loads a whole model as instruction code, replacing what the model held.
 *  n_cons, n_objs (0 or 1), n_vars, n_numbers  counts
 *  obj_sense[n_objs]     PX_MIN or PX_MAX
 *  numbers[n_numbers]    the constants that PUSHNUM refers to
 *  code[n_code_words]    the instruction words of every row
 *  row_start[n_cons]     0-based position of each constraint's first word
 *  n_code_words          words in code
 *  row_property[n_cons]  optional: constraint properties as
 *                        PXsetConstraintProperty takes them
 *  row_length[n_cons]    words of each constraint
 *  start_point[n_vars]   optional: starting values
 *  obj_start[n_objs], obj_length[n_objs]  position and words of the
 *                        objectives
 *  row_type[n_cons]      'G', 'L', 'E' (or 'N' for a free row)
 *  var_type[n_vars]      'C', 'I', 'B'; null means all 'C'
 *  lower[n_vars], upper[n_vars]  bounds; +-1e30 and beyond are infinite
 * The rows are analysed at once (linear, quadratic or nonlinear), on the
 * threads of parameter 1048 when it was set (else OpenMP's default); the
 * result does not depend on the thread count. */
PX_API int PXloadNLPCode(pxModel model, int n_cons, int n_objs, int n_vars, int n_numbers, const int* obj_sense,
                         const double* numbers, const int* code, const int* row_start, int n_code_words,
                         const int* row_property, const int* row_length, const double* start_point,
                         const int* obj_start, const int* obj_length, const char* row_type, const char* var_type,
                         const double* lower, const double* upper);
/* The row-wise family: a linear program handed over row by row.
 * PXloadLPInstRowWise starts it (the hints are expected totals of numbers
 * and code words, 0 when unknown); PXaddLRWNumbers appends constants to the
 * model's pool (first_index, optional, receives the index of the first);
 * each objective or constraint refers to the pool by its 0-based indices;
 * PXbuildLRWModel ends it. A nonlinear row gives PXERR_NONLINEAR_ROW, a row
 * that does not evaluate PXERR_NUMERIC_ERROR; row_index (optional) receives
 * the row's index. */
PX_API int PXloadLPInstRowWise(pxModel model, int n_cons, int n_objs, int n_vars, const char* var_type,
                               int numbers_hint, int code_hint, const double* lower, const double* upper);
PX_API int PXaddLRWNumbers(pxModel model, int count, const double* values, int* first_index);
PX_API int PXaddLRWobjective(pxModel model, int sense, int length, const int* code, int* row_index);
PX_API int PXaddLRWconstraint(pxModel model, char sense, int length, const int* code, int* row_index);
PX_API int PXbuildLRWModel(pxModel model);
/* Names: any argument may be null; arrays hold one NUL-terminated name per
 * row, variable or cone. */
PX_API int PXloadNameData(pxModel model, const char* title, const char* obj_name, const char* rhs_name,
                          const char* range_name, const char* bound_name, char* const* row_names,
                          char* const* var_names, char* const* cone_names);
/* Special ordered and cardinality sets: per set its type (one byte: 1, 2, 3
 * SOS1..SOS3, 4 cardinality) and cardinality (optional); set_start has
 * n_sets + 1 entries, the 0-based first member of each set in set_members
 * and, last, the member count; set_members holds 0-based variables. */
PX_API int PXloadSETSData(pxModel model, int n_sets, const char* set_type, const int* set_card, const int* set_start,
                          const int* set_members);
PX_API int PXloadSemiContData(pxModel model, int n, const int* var, const double* lower, const double* upper);
/* Constraint properties: 0 none, 3 convex, 4 concave, 5 and 6 cone rows,
 * -100 unknown. */
PX_API int PXsetConstraintProperty(pxModel model, int row, int property);
PX_API int PXgetConstraintProperty(pxModel model, int row, int* property);
PX_API int PXloadVarStartPoint(pxModel model, const double* values);
PX_API int PXloadMIPVarStartPoint(pxModel model, const double* values);
PX_API int PXloadVarStartPointPartial(pxModel model, int n, const int* var, const double* values);
PX_API int PXloadMIPVarStartPointPartial(pxModel model, int n, const int* var, const double* values);
PX_API int PXloadVarPriorities(pxModel model, const int* priority);
PX_API int PXloadBlockStructure(pxModel model, int n_blocks, const int* row_block, const int* col_block, int type);

/* ---------------------------------------------------------- stochastic data */
/* The stochastic data of a model whose last n_params columns are its random
 * variables; solverlib/src/stochastic/README.md gives each argument. */
PX_API int PXsetNumStages(pxModel model, int n_stages);
PX_API int PXloadVariableStages(pxModel model, const int* stages);
PX_API int PXloadConstraintStages(pxModel model, const int* stages);
/* The stochastic parameters (random variables): n_params of them, each
 * with its stage code (-stage - 1) and its current value. */
PX_API int PXloadStocParData(pxModel model, int n_params, const int* stages, const double* values);
PX_API int PXloadSampleSizes(pxModel model, const int* sizes);
PX_API int PXaddDiscreteBlocks(pxModel model, int stage, int n_realizations, const double* probability, const int* start,
                               const int* rows, const int* cols, const int* params, const double* values, int mode);
PX_API int PXaddParamDistIndep(pxModel model, int distribution, int n_params, int param_index, int stage, int kind,
                               const double* params, int mode);
PX_API int PXloadCorrelationMatrix(pxModel model, int flag, int type, int n, const int* i, const int* j,
                                   const double* values);
PX_API int PXaddChanceConstraint(pxModel model, int sense, int n_rows, const int* rows, double probability,
                                 double weight);

/* ---------------------------------------------------------------- solving */
/* Every solve: status gets the solution status. Iteration and time limits
 * and interrupts from the progress callback end the search with
 * PXERR_ITERATION_LIMIT, PXERR_TIME_LIMIT or PXERR_USER_INTERRUPT; the
 * solution so far can then be read.
 *
 * PXoptimize solves a linear model with the method given (PX_METHOD_*); a
 * continuous model with quadratic or nonlinear rows is solved locally
 * (PX_STATUS_LOCAL_OPT; parameter 2521 above 1 gives that many starts), one
 * with semidefinite blocks by the cone solver. A model with integer
 * variables gives PXERR_NOT_SUPPORTED. */
PX_API int PXoptimize(pxModel model, int method, int* status);
/* Solves a quadratic program with linear rows and a convex quadratic
 * objective (convex for a minimisation, concave for a maximisation). A
 * factorisation of the quadratic matrix tests convexity first: a program
 * that is not convex gives PXERR_NOT_CONVEX and is not solved. Info item
 * 12956 says PX_KIND_CONVEX_QP after a solve. The other quadratic models go
 * to the nonlinear solvers: a cone program (second-order cones in the
 * quadratic rows, semidefinite blocks, with or without integer variables)
 * to the cone solver, an integer quadratic program to the integer
 * nonlinear solver, other quadratic rows to a local solve. */
PX_API int PXoptimizeQP(pxModel model, int* status);
/* Solves an integer program by branch and cut: integer and binary
 * variables, special ordered sets (types 1 and 2 as branching objects,
 * type 3 and cardinality sets reformulated with binaries), semicontinuous
 * variables and branching priorities (a larger priority branches first).
 * Rows with ABS, MIN, MAX, IF and logic over linear terms are linearised
 * (parameter 2514: 0 the library decides, 1 none, 2 ABS, MIN and MAX, 3
 * those and IF and logic; big M 5338, delta 5339). Parameters 5314 and
 * 5315 are the cut masks at the root and in the tree (bits: 2 GUB/clique,
 * 4 flow cover and mixed-integer rounding, 8 lift-and-project, 16 and 32
 * probing, 64 knapsack cover, 128 two-step rounding, 256 Gomory, 512
 * simple rounding, 1024 zero-half, 2048 objective integrality, 4096
 * reduce-and-split; 16384 is always set); 5319 the heuristic level; 5300
 * the time limit, 5342 the LP iteration limit, 3166 the branch limit.
 * A stop by a limit or a callback answers PXERR_TIME_LIMIT,
 * PXERR_ITERATION_LIMIT or PXERR_USER_INTERRUPT with the best solution
 * found (status FEASIBLE) readable. A program without an objective stops
 * at its first feasible solution (status FEASIBLE). A model with quadratic
 * parts or nonlinear rows that do not linearise goes to the integer
 * nonlinear solver (3166 then limits its nodes, 5342 its NLP iterations)
 * or, for cones, to the cone solver's branch and bound. */
PX_API int PXsolveMIP(pxModel model, int* status);
/* Finds the blocks of rows that share no column once the rows touching a
 * quarter of the columns or more are set aside as linking rows (n_blocks
 * -1 or 0: as many as fall apart; 1: the structure loaded with
 * PXloadBlockStructure; above 1: merged into that many), keeps them for
 * PXgetBlockStructure (block 0 the linking rows; the count includes it and
 * is 1 when the rows do not fall apart), and solves the program whole by
 * branch and cut as PXsolveMIP does. out_file is not used. */
PX_API int PXsolveMipBnp(pxModel model, int n_blocks, const char* out_file, int* status);
/* The global solver: PX_STATUS_OPTIMAL only when the gap between its
 * solution and its bound (info items 11600, 11604) has closed to the
 * tolerance (parameter 6400); PXERR_UNSUPPORTED_FUNCTION for a function of
 * the variables without an interval form, or a user function. */
PX_API int PXsolveGOP(pxModel model, int* status);
PX_API int PXsolveSP(pxModel model, int* status);
/* The next best solution of a K-best sequence that PXsolveMIP began: the
 * last solution found is excluded by a no-good row over the binary
 * variables (the model gains a constraint) and the program is solved
 * again. Each solution found is kept (PXgetKBestMIPSolution). */
PX_API int PXgetNextBestMIPSol(pxModel model, int* status);
/* Solution k (1-based) of the K-best sequence: its objective and values;
 * PXERR_INVALID_INDEX outside 1 .. info item 11306. */
PX_API int PXgetKBestMIPSolution(pxModel model, int k, double* objective, double* primal);

/* -------------------------------------------------------------- callbacks */
/* A null function removes the registration. The solution callbacks get
 * every new incumbent of the search (objective and values); a nonzero
 * result stops it. The usercalc evaluates the user function (USER) with
 * its argument count and values; a nonzero result is an evaluation error. */
PX_API int PXsetCallback(pxModel model, pxCallback callback, void* user_data);
PX_API int PXsetModelLogfunc(pxModel model, pxLogFunc log_func, void* user_data);
PX_API int PXsetMIPCallback(pxModel model, pxSolutionCallback callback, void* user_data);
PX_API int PXsetGOPCallback(pxModel model, pxSolutionCallback callback, void* user_data);
PX_API int PXsetUsercalc(pxModel model, pxUsercalc usercalc, void* user_data);
/* Inside a callback: an information item of the model being worked on
 * (an int or a double by item). location is the one the callback got. */
PX_API int PXgetCallbackInfo(pxModel model, int location, int item, void* result);
PX_API int PXgetQuickbackInfo(pxModel model, int location, int item, void* result);

/* --------------------------------------------------------------- solution */
PX_API int PXgetSolutionStatus(pxModel model, int* status);
PX_API int PXgetPrimalSolution(pxModel model, double* primal);
PX_API int PXgetDualSolution(pxModel model, double* dual);
/* Slacks: the amount by which each row's activity lies inside its bound,
 * -f(x) for "L" rows, f(x) for "G" rows, -f(x) for "E" rows. */
PX_API int PXgetSlacks(pxModel model, double* slacks);
PX_API int PXgetReducedCosts(pxModel model, double* reduced_costs);
PX_API int PXgetMIPSolution(pxModel model, double* objective, double* primal);
PX_API int PXgetMIPSlacks(pxModel model, double* slacks);
/* The duals of an integer solution: the LP with the integers fixed at
 * their values is solved again; its primal values, row duals, reduced
 * costs and basis status (PX_BASIS_*) per column and row. After an integer
 * nonlinear or cone search they are those of the continuous program at the
 * integer values, solved with the search, and the status tells where each
 * value and row activity lies. When that solve found no duals (it failed,
 * or a semidefinite program has none to give) the call writes nothing and
 * gives PXERR_NO_SOLUTION. */
PX_API int PXgetDualMIPsolution(pxModel model, double* primal, double* dual, double* reduced_costs, int* col_status,
                                int* row_status);
/* Figures of the current MIP solution, after a search or inside a callback
 * while it runs: objective, bound, branches, LP iterations, open nodes,
 * row infeasibility, integrality infeasibility, relative gap; the other 17
 * are 0. */
PX_API int PXgetCurrentMIPSolutionInfo(pxModel model, double* objective, double* bound, double* f3, double* f4,
                                       double* f5, double* f6, double* f7, double* f8, double* f9, double* f10,
                                       double* f11, double* f12, double* f13, double* f14, double* f15, double* f16,
                                       double* f17, double* f18, double* f19, double* f20, double* f21, double* f22,
                                       double* f23, double* f24, double* f25);
PX_API int PXgetInfo(pxModel model, int item, void* result);

/* ---------------------------------------------------------- model queries */
/* Dimensions: variables, constraints, cones, linear nonzeros of the
 * constraints, quadratic terms, cone nonzeros, nonlinear nonzeros of the
 * constraints, nonlinear nonzeros of the objective, and the characters
 * (NULs included) of the variable, constraint and cone names. The cones
 * are the semidefinite rows (constraints whose code is EP_POSD blocks
 * alone) and the cone nonzeros their variables, each once a row; these
 * rows are no nonlinear constraints (nor part of PXgetNLPData), and
 * PXgetConeDatai and PXgetConeNamei answer PXERR_NOT_SUPPORTED for them
 * (their code, PXgetInstruct, is their whole content). Second-order cones
 * are quadratic rows. */
PX_API int PXgetDimensions(pxModel model, int* n_vars, int* n_cons, int* n_cones, int* n_nonz, int* n_qc_nonz,
                           int* n_cone_nonz, int* n_nlp_nonz, int* n_nlp_obj_nonz, int* var_name_len, int* con_name_len,
                           int* cone_name_len);
/* The linear part of the model: objective sense, constant and
 * coefficients; right-hand sides and row types; the matrix column-wise
 * (col_start has n_vars + 1 entries); bounds. */
PX_API int PXgetLPData(pxModel model, int* obj_sense, double* obj_const, double* obj, double* rhs, char* row_type,
                       int* col_start, int* col_length, double* values, int* row_index, double* lower, double* upper);
/* The range of every constraint, 0 for one that is not ranged: a ranged
 * row lies between its right-hand side and the right-hand side plus the
 * range's magnitude ("G", and "E" with a positive range) or minus it ("L",
 * and "E" with a negative range). */
PX_API int PXgetConstraintRangeData(pxModel model, double* range);
PX_API int PXgetLPConstraintDatai(pxModel model, int row, char* row_type, double* rhs, int* nnz, int* var,
                                  double* values);
/* One constraint: its type, 1 in nonlinear when it is not linear, and the
 * right-hand side of its linear form (0 for a nonlinear row). */
PX_API int PXgetConstraintDatai(pxModel model, int row, char* row_type, char* nonlinear, double* rhs);
/* Quadratic terms: per term its row (-1 the objective), its two variables
 * (var1 <= var2) and its coefficient in the row. */
PX_API int PXgetQCData(pxModel model, int* row, int* var1, int* var2, double* coef);
PX_API int PXgetQCDatai(pxModel model, int row, int* n_terms, int* var1, int* var2, double* coef);
/* The nonlinear structure, column by column: for variable j the rows in
 * which it occurs nonlinearly are row_index[col_start[j] ..
 * col_start[j] + col_nnz[j] - 1]; the variables that occur nonlinearly
 * anywhere; the variables of the nonlinear part of the objective; the
 * nonlinear constraints, and one flag byte per constraint. Quadratic and
 * semidefinite rows are not part of it. */
PX_API int PXgetNLPData(pxModel model, int* col_start, int* row_index, int* col_nnz, int* n_nlp_vars, int* nlp_vars,
                        int* n_obj_vars, int* obj_vars, int* n_nlp_cons, char* con_nonlinear);
PX_API int PXgetNLPObjectiveData(pxModel model, int* n_obj_vars, int* obj_vars, char* var_in_objective);
/* The model as instruction code (see PXloadNLPCode for each array): the
 * code of each row that is not linear as it was loaded, with its own
 * constants, and each linear row written out from its coefficients; the
 * sizes come from PXgetDimensions and info items 11019, 11020, 11061. */
PX_API int PXgetInstruct(pxModel model, int* obj_sense, char* row_type, char* var_type, int* code, double* numbers,
                         double* start_point, int* obj_start, int* obj_length, int* row_start, int* row_length,
                         double* lower, double* upper);
PX_API int PXgetConeDatai(pxModel model, int cone, char* cone_type, int* nnz, int* vars);
PX_API int PXgetConeNamei(pxModel model, int cone, char* name);
PX_API int PXgetVarType(pxModel model, char* var_type);
PX_API int PXgetVariableNamej(pxModel model, int var, char* name);
PX_API int PXgetConstraintNamei(pxModel model, int row, char* name);
/* Every name: the title, objective, right-hand-side, range and bound names,
 * then the row and variable names as NUL-terminated texts side by side in
 * the text buffers, with the start of each in the address arrays. */
PX_API int PXgetNameData(pxModel model, char* title, char* obj_name, char* rhs_name, char* range_name, char* bound_name,
                         char** row_name_addr, char* row_name_text, char** var_name_addr, char* var_name_text);
PX_API int PXgetSETSData(pxModel model, int* n_sets, int* n_members, int* set_type, int* set_card, int* set_start,
                         int* set_count, int* set_members);
PX_API int PXgetSemiContData(pxModel model, int* n, int* var, double* lower, double* upper);
PX_API int PXgetBlockStructure(pxModel model, int* n_blocks, int* row_block, int* col_block, int* type);

/* ------------------------------------------------------ stochastic queries */
PX_API int PXgetVariableStages(pxModel model, int* stages);
PX_API int PXgetConstraintStages(pxModel model, int* stages);
PX_API int PXgetStocParData(pxModel model, int* stages, double* values);
PX_API int PXgetCorrelationMatrix(pxModel model, int flag, int type, int* n, int* i, int* j, double* values);
PX_API int PXgetStocInfo(pxModel model, int item, int index, void* result);
PX_API int PXgetStocParOutcomes(pxModel model, int scenario, double* values, double* probability);
PX_API int PXgetChanceConstraint(pxModel model, int set, char* sense, int* n_rows, int* rows, double* probability,
                                 double* weight);
PX_API int PXgetStocCCPInfo(pxModel model, int query, int scenario, int set, void* result);
PX_API int PXgetHistogram(pxModel model, int n_sample, const double* sample, const double* weight, double low,
                          double high, int* n_bins, int* counts, double* probabilities, double* value_low,
                          double* value_high, double* left_edge, double* right_edge);
PX_API pxModel PXgetDeteqModel(pxModel model, int kind, int* status);
PX_API pxModel PXgetDeteqModelPtr(pxModel model, int kind, int* status);
PX_API pxModel PXgetScenarioModel(pxModel model, int scenario, int* status);
/* The dual of a linear program (continuous, linear rows and objective)
 * replaces the data of the second model: one variable per finite side of
 * each row (named after the row; a ranged row's two get _L and _U) and per
 * finite bound of a variable other than a lone bound at 0 (the variable's
 * name with _B, or _LB and _UB), one row per variable named after it, the
 * objective in the opposite sense. PXERR_NOT_SUPPORTED for integer,
 * quadratic or nonlinear models. */
PX_API int PXgetDualModel(pxModel model, pxModel dual);
PX_API int PXgetScenarioPrimalSolution(pxModel model, int scenario, double* primal, double* objective);
PX_API int PXgetScenarioDualSolution(pxModel model, int scenario, double* dual);
PX_API int PXgetScenarioReducedCost(pxModel model, int scenario, double* reduced_costs);
PX_API int PXwriteScenarioSolutionFile(pxModel model, int scenario, const char* file);

/* --------------------------------------------------------------- analysis */
/* Ranges of the optimal solution: per variable how far its objective
 * coefficient, per constraint how far its right-hand side (a ranged row's
 * two ends together) may fall (decrease) or rise (increase) before the
 * optimal basis changes; 1e30 for no limit. A linear model is ranged on the
 * basis of its last solve; a nonlinear one on its linearisation at its
 * (local) optimum; a quadratic model gets 1e30 everywhere. Without an
 * optimal solution: PXERR_NO_SOLUTION; a model with integer variables:
 * PXERR_NOT_SUPPORTED. */
PX_API int PXgetObjectiveRanges(pxModel model, double* decrease, double* increase);
PX_API int PXgetConstraintRanges(pxModel model, double* decrease, double* increase);
/* The same ranges in one call: a the right-hand sides, b the objective
 * coefficients; c is reserved and must be null. kind receives 1 for the
 * ranges of a linear model, 2 for those of a linearisation, 0 when none
 * were computed (all 1e30). */
PX_API int PXgetNLPRanges(pxModel model, int* kind, double* a_dec, double* a_inc, double* b_dec, double* b_inc,
                          double* c_dec, double* c_inc);
/* Irreducible infeasible set of a linear model (its continuous relaxation
 * when it has integers; a nonlinear model: PXERR_NOT_SUPPORTED): rows and
 * column bounds that together are infeasible, and feasible without any
 * one of them. Sufficient members (dropping one of them alone makes the
 * whole model feasible) come first, then the necessary ones; bound_type
 * is -1 for a lower bound, 1 for an upper bound. A feasible model gives
 * an empty set. level (1..15) is the detail of the lines handed to the
 * model's log function. The progress callback, the time limit and the
 * iteration limit stop the search with PXERR_USER_INTERRUPT,
 * PXERR_TIME_LIMIT or PXERR_ITERATION_LIMIT; PXgetIIS then gives the set
 * found so far. Before a search PXgetIIS gives PXERR_NO_SOLUTION. */
PX_API int PXfindIIS(pxModel model, int level);
PX_API int PXgetIIS(pxModel model, int* n_suf_rows, int* n_iis_rows, int* rows, int* n_suf_cols, int* n_iis_cols,
                    int* cols, int* bound_type);
/* Irreducible unbounded set: the columns along which the objective falls
 * without limit, such that with any one of them bounded no such direction
 * is left; the sufficient ones (bounding one of them alone makes the whole
 * model bounded) first. As PXfindIIS otherwise. */
PX_API int PXfindIUS(pxModel model, int level);
PX_API int PXgetIUS(pxModel model, int* n_suf, int* n_ius, int* cols);
/* Orderings of the constraint matrix (linear coefficients and nonlinear
 * occurrences; the objective is not part of it): the columns and rows in
 * display order, and the display position of each column and row.
 * PXfindLtf orders it as near to lower-triangular as it can.
 * PXdisplayBlockStructure orders it into blocks by the decomposition of
 * model parameter 8016: 1 independent blocks, 2 blocks with linking rows,
 * 4 blocks with linking columns, 5 the row blocks given by
 * PXloadBlockStructure (another value: PXERR_INVALID_PARAMETER); *n_blocks
 * is the number of blocks wanted (below 2: as the matrix falls apart, for
 * linking rows or columns two). Blocks come in order, the linking part
 * last; the structure found becomes the model's (PXgetBlockStructure: the
 * blocks + 1, block 0 the linking rows and columns). */
PX_API int PXfindLtf(pxModel model, int* col_order, int* row_order, int* col_position, int* row_position);
PX_API int PXdisplayBlockStructure(pxModel model, int* n_blocks, int* col_order, int* row_order, int* col_position,
                                   int* row_position);

/* ------------------------------------------------------------------ files */
/* Readers take plain or gzip-compressed files. A file that cannot be
 * opened (or a folder) gives PXERR_UNABLE_TO_OPEN_FILE, one that cannot be
 * read PXERR_BAD_FILE; PXgetFileError tells why and where. A writer checks
 * everything before it opens its file: a refusal leaves a file already
 * there as it was. Numbers in every file (parameter files too) are read
 * correctly rounded and written with a decimal point, whatever the host's
 * C locale. */
/* MPS files, fixed or free (PX_MPS_FORMAT_*). The fixed form reads a line
 * laid out in its columns by the columns (names may hold blanks), others
 * by their words. A duplicate matrix entry and a coefficient that is not
 * finite are refused. The writer keeps the model's names; rows and columns
 * without one get R1, C1, OBJ (numbered on where the model uses those);
 * the fixed form writes such names for all when the model's do not fit
 * its columns, the free form refuses a name with a blank, and a name given
 * twice, with PXERR_NAMES_NOT_WRITABLE. */
PX_API int PXreadMPSFile(pxModel model, const char* file, int format);
PX_API int PXwriteMPSFile(pxModel model, const char* file, int format);
/* MPI files: the model's instruction code as text. */
PX_API int PXreadMPIFile(pxModel model, const char* file);
PX_API int PXwriteMPIFile(pxModel model, const char* file);
/* LP files: the algebraic form of linear and quadratic programs
 * (objective, constraints, bounds, general, binary and semi-continuous
 * variables, SOS sets); see files_lp.cpp. */
PX_API int PXreadLPFile(pxModel model, const char* file);
/* The library's own text format: the plain row syntax; names are made
 * names of the syntax and kept apart, the objective's constant is the
 * coefficient of a variable fixed at 1. */
PX_API int PXwritePELKAFile(pxModel model, const char* file);
PX_API int PXwriteSMPSFile(pxModel model, const char* core, const char* time, const char* stoc, int format);
PX_API int PXwriteSMPIFile(pxModel model, const char* core, const char* time, const char* stoc);

/* --------------------------------------------------------------- sampling */
PX_API pxSampler PXsampCreate(pxEnv env, int distribution, int* status);
PX_API int PXsampDelete(pxSampler* sampler_cell);
PX_API int PXsampSetDistrParam(pxSampler sampler, int index, double value);
PX_API int PXsampEvalDistr(pxSampler sampler, int function, double x, double* result);

/* ------------------------------------------------------------------ dates */
/* Standard time counts seconds from the base date (default 2000-01-01). */
PX_API int PXdateIsLeapYear(int year); /* 1 for a leap year, else 0 */
PX_API int PXdateSetBaseDate(int year, int month, int day);
/* The seconds from the first date and time to the second. */
PX_API int PXdateDiffSecs(int year1, int month1, int day1, int hour1, int minute1, double second1, int year2,
                          int month2, int day2, int hour2, int minute2, double second2, double* seconds);
/* The date and time that lies the given seconds after the date given;
 * the weekday counts from 0 for Sunday. */
PX_API int PXdateYmdhms(double seconds, int year, int month, int day, int hour, int minute, double second, int* out_year,
                        int* out_month, int* out_day, int* out_hour, int* out_minute, double* out_second, int* weekday);
PX_API int PXdateToday(int* year, int* month, int* day, int* hour, int* minute, double* second, int* weekday);
#ifdef __cplusplus
}
#endif

#endif
