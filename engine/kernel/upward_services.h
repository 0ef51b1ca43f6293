// The one table of upward services: the calls that a lower floor of the
// engine makes into a higher one (engine/README.md holds the floors). A lower
// floor knows the routine only through its entry here; the top floor fills
// every entry with the routine of the floor that owns it when the engine
// starts (exports/fill_services.cpp, called by INIT). An entry that nobody
// filled is a fault of the program that set the engine up: it stops the
// run with "UPWARD SERVICE NOT FILLED: ..." naming the routine it stands for.
//
// A new upward service is one entry here, its missing routine in
// upward_services.cpp and one line in the filling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/data_io_call.h"
#include "kernel/model_lines.h"
#include "kernel/object_kind.h"
#include "state/tvktype.h"

namespace tv {

struct UpwardServices {
  // --- of the reports
  // LOOK2: lists model lines first..last on OUTPUT_UNIT. Called by the
  // message writer for the model line near an error.
  void (*list_model_lines)(std::int32_t* ws, TVKTYPE& env, int first, int last, const LookOptions& options);

  // OUTSOL: the solution report of the current solution on OUTPUT_UNIT.
  // show_all bit 0: every variable and row (else the NONZ form); a caption
  // (empty: none) replaces the title and the column headers; the pattern
  // (empty: all) selects names; warnings bit 0 prints the advisory messages.
  // Called by the solve driver after a solve and by the executor's @SOLU.
  void (*solution_report)(std::int32_t* ws, TVKTYPE& env, std::int32_t show_all, std::string_view caption,
                          std::string_view pattern, std::int32_t warnings);
  // FORMULATION_REPORT: the generated model written back as model text on
  // OUTPUT_UNIT (nonlinear_only: the nonlinear rows alone). Called by the
  // solve driver.
  void (*formulation_report)(std::int32_t* ws, TVKTYPE& env, bool nonlinear_only);

  // FIXED_VAR_REPORT: the variables the structural analysis fixed, with
  // their key rows and values, on OUTPUT_UNIT. Called by the solve driver
  // (LISTFIX).
  void (*fixed_var_report)(std::int32_t* ws, TVKTYPE& env);

  // REPORT_NAME_LIST: message 146 naming up to three primitive set members
  // whose names are also names of model objects; nothing when none is.
  // Called by the generator when CHKDUP is 1.
  void (*report_name_list)(std::int32_t* ws, TVKTYPE& env);

  // SAVE_SCENARIO_SOLUTIONS then LOAD_SCENARIO_SOLUTION of scenario 1: every
  // scenario's solution of a stochastic solve kept by the engine, the first
  // made the current solution; status 0, 1 workspace, 2 a library failure,
  // 3 a row that could not be evaluated. Called by the stochastic solve path.
  void (*store_scenarios)(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);
  // SELECT_SCENARIO_SOLUTION: stored scenario k (1-based) made the current
  // solution; status 1 when k is not stored (nothing changed). Called by
  // the executor's @SPLOADSCENE.
  void (*select_scenario)(std::int32_t* ws, TVKTYPE& env, std::int32_t k, std::int32_t& status);
  // SCENARIO_STATS: mean, standard deviation, minimum and maximum over the
  // scenarios of variable `object` (kind 1) or of row `object`'s slack
  // (other kinds); minus the engine's infinity for a figure that is not
  // available. status 0, else the scenario loader's. Called by the
  // executor's @SPMEAN, @SPSTDDEV, @SPMIN, @SPMAX.
  void (*scenario_stats)(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t object, double figures[4],
                         std::int32_t& status);

  // --- of the binding layer
  // The solver library's text for an error code (of the engine's library
  // environment); false when the library has none. Called by the message
  // writer.
  bool (*library_error_text)(const TVKTYPE& env, int code, std::string& text);

  // --- of the model store
  // The name of model object `index` of the kind, without trailing blanks.
  // Called by the message writer for the objects a message names.
  std::string (*object_name)(std::int32_t* ws, TVKTYPE& env, ObjectKind kind, int index);

  // --- of the data interfaces
  // RUN_OUTPUT_OPS: the pending output operations of the data sections;
  // status 0, else the failing operation's. Called by the solve driver.
  void (*run_output_ops)(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);
  // The data-interface statements of calculation and data sections
  // (@TEXT, @POINTER, @OLE, @ODBC, input and output): run_code 0, or the
  // run-time status whose message tells the failure (its inserts are in
  // the environment record's message cells). Called by the executor and, for
  // the data sources of data sections, by the compiler.
  void (*data_io)(std::int32_t* ws, TVKTYPE& env, const DataIoRequest& request, std::int32_t& run_code);

  // --- of the command interpreter
  // True when the upper-cased word that starts the text selects a command
  // whose argument is a password (the command table). Called by the command
  // line reader, which does not echo such an argument.
  bool (*takes_secret_argument)(std::string_view command_word);

  // --- of the executor
  // RUN_XECUTES_P: runs the compiled code first..last in execute mode, as a
  // calculation section; status 0, or the run's failure. Called by the
  // compile driver for each statement of a calculation section.
  void (*run_calc_code)(std::int32_t* ws, TVKTYPE& env, std::int32_t first, std::int32_t last, std::int32_t& status);

  // --- of the generator
  // GENERATE_SET: generates the members of a derived set, its parents
  // first; status 0 on success. Called by the kernel (the parents of a set
  // that takes a member), the compiler and the executor's set loops.
  void (*generate_set)(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t& status);
  // EVAL_ROW: the value of one generated row at the current variable values.
  // Called by the executor.
  void (*eval_row)(std::int32_t* ws, TVKTYPE& env, std::int32_t row, double& value, std::int32_t& status);

  // --- of the solver
  // SOLVER: the solve driver in a mode on n submodels (n = 0: the whole
  // model); argument is the mode's number (the scenario of @GENSCENE, 0
  // otherwise); file is the file name of the statements that write one
  // (empty otherwise). Called by the executor's run statements (@SOLVE,
  // @GEN, ...).
  void (*solver)(std::int32_t* ws, TVKTYPE& env, std::int32_t mode, std::int32_t count, const std::int32_t* submodels,
                 std::int32_t argument, std::string_view file, std::int32_t& status);
  // DODEBUG: the model debugger. Called by the executor's @DEBUG.
  void (*dodebug)(std::int32_t* ws, TVKTYPE& env, std::int32_t mode, std::int32_t count, const std::int32_t* submodels);
  // The range report of RANGE once its checks have passed (TSTOPT's warning
  // and DORANGE_REPORT). Called by the kernel's DORANGE.
  void (*range_report)(std::int32_t* ws, TVKTYPE& env);
  // GET_VAR_SOLUTION: the current solution value of a variable. Called by
  // the executor's serial evaluator for every variable it pushes. A solve
  // reads the values back into the variable tables, so the value the caller
  // read there is the current one; the entry starts as a routine that
  // leaves it as it is, and the solve driver fills it with the solution
  // accessor.
  void (*get_var_solution)(std::int32_t* ws, TVKTYPE& env, std::int32_t variable, double& value);
  // MAPSOLVERROW: the model row behind the 0-based row of the solver
  // library's model that the last solve reported a numerical error in (-1
  // the objective); 0 when no solve named one. Called by the message writer
  // (message 69).
  std::int32_t (*model_row_of_solver_row)(std::int32_t* ws, TVKTYPE& env, std::int32_t solver_row);
  // USERCALC_RELAY: the value of @USER for the solver library while it
  // evaluates a row, from the count argument values; 0, or nonzero when no
  // value could be had (the library takes it as an evaluation error).
  // Called by the binding layer's user-function callback.
  int (*usercalc_relay)(TVKTYPE& env, std::int32_t count, const double* values, double& result);
};

// The one table of the process: every engine instance calls the same routines.
UpwardServices& upward();
// The table as it stands before the filling: every entry its missing routine.
UpwardServices unfilled_upward_services();

}  // namespace tv
