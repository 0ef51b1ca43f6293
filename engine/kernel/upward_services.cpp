#include "kernel/upward_services.h"

#include "kernel/internal_stop.h"

namespace tv {

namespace {

// What every entry holds until the top floor fills it.
void list_model_lines_missing(std::int32_t*, TVKTYPE&, int, int, const LookOptions&) {
  not_built("the listing of model lines (LOOK2)");
}
bool takes_secret_argument_missing(std::string_view) {
  not_built("the command table (secret arguments)");
}
void run_calc_code_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t, std::int32_t&) {
  not_built("calculation sections (RUN_XECUTES_P)");
}
void generate_set_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t&) {
  not_built("derived-set generation (GENERATE_SET)");
}
void eval_row_missing(std::int32_t*, TVKTYPE&, std::int32_t, double&, std::int32_t&) {
  not_built("the row evaluator (EVAL_ROW)");
}
void solver_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t, const std::int32_t*,
                    std::string_view, std::int32_t&) {
  not_built("the solve driver (SOLVER)");
}
void solution_report_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::string_view, std::string_view,
                             std::int32_t) {
  not_built("the solution report (OUTSOL)");
}
void fixed_var_report_missing(std::int32_t*, TVKTYPE&) { not_built("the fixed-variable report (FIXED_VAR_REPORT)"); }
void report_name_list_missing(std::int32_t*, TVKTYPE&) {
  not_built("the check for model names in the data (REPORT_NAME_LIST)");
}
void run_output_ops_missing(std::int32_t*, TVKTYPE&, std::int32_t&) {
  not_built("the output operations (RUN_OUTPUT_OPS)");
}
void formulation_report_missing(std::int32_t*, TVKTYPE&, bool) {
  not_built("the formulation report (FORMULATION_REPORT)");
}
void data_io_missing(std::int32_t*, TVKTYPE&, const DataIoRequest&, std::int32_t&) {
  not_built("the data-interface statements (@TEXT, @POINTER, @OLE, @ODBC)");
}
std::string object_name_missing(std::int32_t*, TVKTYPE&, ObjectKind, int) {
  not_built("the names of model objects (object_name)");
}
// No solve has named a row yet.
std::int32_t no_solver_row(std::int32_t*, TVKTYPE&, std::int32_t) { return 0; }
void dodebug_missing(std::int32_t*, TVKTYPE&, std::int32_t, std::int32_t, const std::int32_t*) {
  not_built("the model debugger (DODEBUG)");
}
int usercalc_relay_missing(TVKTYPE&, std::int32_t, const double*, double&) {
  not_built("the evaluation of @USER during a solve (USERCALC_RELAY)");
}
void range_report_missing(std::int32_t*, TVKTYPE&) { not_built("the range report (DORANGE_REPORT)"); }
// The variable tables hold the value.
void variable_table_value(std::int32_t*, TVKTYPE&, std::int32_t, double&) {}

}  // namespace

UpwardServices unfilled_upward_services() {
  return UpwardServices{
      .list_model_lines = list_model_lines_missing,
      .solution_report = solution_report_missing,
      .formulation_report = formulation_report_missing,
      .fixed_var_report = fixed_var_report_missing,
      .report_name_list = report_name_list_missing,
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
  static UpwardServices table = unfilled_upward_services();
  return table;
}

}  // namespace tv
