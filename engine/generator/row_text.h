// A generated row's scalar instruction list written back as algebra of the
// modelling language: the inverse of the scalarizer, so that the text
// compiles to the same instructions. The formulation report writes the
// nonlinear rows with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kernel/expr_text.h"
#include "state/tvktype.h"

namespace tv {

// Statuses of ILIST_TO_TEXT.
enum RowTextStatus : std::int32_t {
  ROW_TEXT_OK = 0,
  ROW_TEXT_NO_MEMORY = 1,
  ROW_TEXT_NO_HEAP = 2,
  ROW_TEXT_BAD_CODE = 3,  // an instruction code it cannot write (MSG_INT1 holds it)
  ROW_TEXT_QUERY = 4,     // a solver-library query failed
  ROW_TEXT_STACK_FULL = 5,
};

// The legal name of 0-based column j of the generated model; in a
// stochastic model the random variables follow the solver's columns.
using ColumnName = std::function<std::string_view(std::int32_t column)>;

// Renders code[start .. start + length - 1] (0-based words; constant
// operands index `constants`) into `stack`, which then holds the statement
// as its single object: "lhs relation rhs" for a constraint (relation "<=",
// "=", ">=", or a cone form), the expression alone for an objective (empty
// relation). Every token is written after one blank.
std::int32_t ILIST_TO_TEXT(TVKTYPE& env, const std::int32_t* code, const double* constants, std::int32_t start,
                           std::int32_t length, std::string_view relation, const ColumnName& column_name,
                           ExprTextStack& stack);

}  // namespace tv
