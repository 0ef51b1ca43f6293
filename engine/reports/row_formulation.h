// One generated row written as a statement of the modelling language,
// labelled with the row's legal name in brackets: a linear row from the
// solver library's matrix, a nonlinear one by unparsing its scalar
// instruction list. The formulation report writes every row with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/tvktype.h"

namespace tv {

// Statuses of PRINT_ROW_FORMULATION.
enum RowFormulationStatus : std::int32_t {
  ROW_FORM_OK = 0,
  ROW_FORM_NO_MEMORY = 1,   // message 0
  ROW_FORM_LIBRARY = 2,     // message 191 (PX_ERROR_CODE and PX_ROUTINE_NAME set)
  ROW_FORM_NO_HEAP = 3,     // message 175
  ROW_FORM_BAD_CODE = 4,    // message 327
  ROW_FORM_STACK_FULL = 5,  // message 85
};

// The names of the generated model as model text writes them: legal names
// of the columns and the rows, each made once and kept for the report.
class FormulationNames {
 public:
  FormulationNames(std::int32_t* ws, const TVKTYPE& env);
  // The legal name of 0-based solver column j.
  std::string_view column(std::int32_t j);
  // The engine row behind 0-based library constraint c (0 for the dummy row).
  std::int32_t row_of_constraint(std::int32_t c) const;
  // The legal name of engine row r.
  std::string row(std::int32_t r) const;
  // The model variable of 0-based solver column j (beyond the model's own:
  // the number the name of an added variable takes).
  std::int32_t variable_of_column(std::int32_t j) const;

 private:
  std::int32_t* ws_;
  const TVKTYPE& env_;
  std::string arena_;
  std::vector<std::int64_t> start_;  // -1: not made yet
  std::vector<std::int32_t> length_;
  std::vector<std::int32_t> row_of_;
};

// Writes generated row i (1 the objective, i >= 2 library constraint i - 2)
// on OUTPUT_UNIT. A row outside the generated rows writes nothing.
void PRINT_ROW_FORMULATION(std::int32_t* ws, TVKTYPE& env, std::int32_t i, FormulationNames& names, std::int32_t& status);
// True when generated row i is not linear.
bool row_is_nonlinear(std::int32_t* ws, const TVKTYPE& env, std::int32_t i);

// The message of a row status (none for 0).
void report_row_status(std::int32_t* ws, TVKTYPE& env, std::int32_t status);

}  // namespace tv
