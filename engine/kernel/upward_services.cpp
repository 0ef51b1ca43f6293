/*
 * Holds the process-wide table of function pointers through which lower floors call higher ones,
 * and the routines it starts with. The first call of upward() builds the table from
 * unfilled_upward_services(); start-up then overwrites entries through the returned reference, and
 * callers use that same reference. Until then an entry stops the run with a message naming its
 * service, except two with plain defaults: the solver-row lookup gives 0 and the solution-value
 * lookup leaves the caller's value alone.
 */
#include "kernel/upward_services.h"

#include <cstdio>

#include "kernel/internal_stop.h"

namespace tv {

namespace {

// What every entry holds until the top floor fills it: start-up fills them
// all, so a call of one of these is a fault of the program that set the
// engine up (a test host that skipped INIT).
[[noreturn]] void unfilled(const char* what) {
  // The text can live on this stack frame because internal_stop does not come back; snprintf would
  // cut it at 159 characters.
  char text[160];
  std::snprintf(text, sizeof text, "UPWARD SERVICE NOT FILLED: %s", what);
  internal_stop(text);
}

void list_model_lines_missing(std::int32_t*, TVKTYPE&, int, int, const LookOptions&) {
  unfilled("the listing of model lines (LOOK2)");
}
// No return statement is needed, since unfilled is [[noreturn]]; the other stopping stubs with a
// result rely on this too.
bool takes_secret_argument_missing(std::string_view) { unfilled("the command table (secret arguments)"); }
void run_calc_code_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t, std::int32_t&) {
  unfilled("calculation sections (RUN_XECUTES_P)");
}
void generate_set_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t&) {
  unfilled("derived-set generation (GENERATE_SET)");
}
void eval_row_missing(std::int32_t*, TVKTYPE&, std::int32_t, double&, std::int32_t&) {
  unfilled("the row evaluator (EVAL_ROW)");
}
void solver_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t, const std::int32_t*, std::int32_t,
                    std::string_view, std::int32_t&) {
  unfilled("the solve driver (SOLVER)");
}
void solution_report_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::string_view, std::string_view, std::int32_t) {
  unfilled("the solution report (OUTSOL)");
}
void fixed_var_report_missing(std::int32_t*, TVKTYPE&) { unfilled("the fixed-variable report (FIXED_VAR_REPORT)"); }
void report_name_list_missing(std::int32_t*, TVKTYPE&) {
  unfilled("the check for model names in the data (REPORT_NAME_LIST)");
}
void run_output_ops_missing(std::int32_t*, TVKTYPE&, std::int32_t&) {
  unfilled("the output operations (RUN_OUTPUT_OPS)");
}
void formulation_report_missing(std::int32_t*, TVKTYPE&, bool) {
  unfilled("the formulation report (FORMULATION_REPORT)");
}
void data_io_missing(std::int32_t*, TVKTYPE&, const DataIoRequest&, std::int32_t&) {
  unfilled("the data-interface statements (@TEXT, @POINTER, @OLE, @ODBC)");
}
// Stops instead of giving false, because false already means that the library has no text for the
// code.
bool library_error_text_missing(const TVKTYPE&, int, std::string&) {
  unfilled("the solver library's error texts (LIBRARY_ERROR_TEXT)");
}
std::string object_name_missing(std::int32_t*, TVKTYPE&, ObjectKind, int) {
  unfilled("the names of model objects (object_name)");
}
// No solve has named a row yet.
std::int32_t no_solver_row(std::int32_t*, TVKTYPE&, std::int32_t) { return 0; }
void dodebug_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t, const std::int32_t*) {
  unfilled("the model debugger (DODEBUG)");
}
// A nonzero result would reach the solver library as an evaluation error and hide the unfilled
// entry, so this stops as well.
int usercalc_relay_missing(TVKTYPE&, std::int32_t, const double*, double&) {
  unfilled("the evaluation of @USER during a solve (USERCALC_RELAY)");
}
void range_report_missing(std::int32_t*, TVKTYPE&) { unfilled("the range report (DORANGE_REPORT)"); }
// status is never set here: an unfilled entry does not come back as a status the caller could
// handle.
void store_scenarios_missing(std::int32_t*, TVKTYPE&, std::int32_t&) {
  unfilled("the scenario solution store (SAVE_SCENARIO_SOLUTIONS)");
}
void select_scenario_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t&) {
  unfilled("the scenario solution store (SELECT_SCENARIO_SOLUTION)");
}
void scenario_stats_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t, double*, std::int32_t&) {
  unfilled("the scenario statistics (SCENARIO_STATS)");
}
// The variable tables hold the value.
void variable_table_value(std::int32_t*, TVKTYPE&, std::int32_t, double&) {}

}  // namespace

UpwardServices unfilled_upward_services() {
  // Designated initializers must follow the order of the struct's members. An entry left out here
  // would be a null pointer, and a call through it would miss the message.
  return UpwardServices{
      .list_model_lines = list_model_lines_missing,
      .solution_report = solution_report_missing,
      .formulation_report = formulation_report_missing,
      .fixed_var_report = fixed_var_report_missing,
      .report_name_list = report_name_list_missing,
      .store_scenarios = store_scenarios_missing,
      .select_scenario = select_scenario_missing,
      .scenario_stats = scenario_stats_missing,
      .library_error_text = library_error_text_missing,
      .object_name = object_name_missing,
      .run_output_ops = run_output_ops_missing,
      .data_io = data_io_missing,
      .takes_secret_argument = takes_secret_argument_missing,
      .run_calc_code = run_calc_code_missing,
      .generate_set = generate_set_missing,
      .eval_row = eval_row_missing,
      .solver = solver_missing,
      .dodebug = dodebug_missing,
      .range_report = range_report_missing,
      .get_var_solution = variable_table_value,
      .model_row_of_solver_row = no_solver_row,
      .usercalc_relay = usercalc_relay_missing,
  };
}

UpwardServices& upward() {
  // Built on the first call, so it is ready even while other static objects are being set up. The
  // language guards only this initialization, not later writes to the entries, so the filling must
  // come before parallel work uses them.
  static UpwardServices table = unfilled_upward_services();
  return table;
}

}  // namespace tv
