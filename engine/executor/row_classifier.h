// SCAN_ROW_TERMS: runs the compiled code of one generated row symbolically
// and classes how the row depends on its variables.
#pragma once

#include <cstdint>

#include "executor/model_access.h"
#include "state/tvktype.h"

namespace tv {

// Classes of symbolic values.
enum TermClass : std::int32_t {
  TC_EMPTY = 0,  // no operands
  TC_CONSTANT = 1,
  TC_LINEAR = 2,        // linear, as a term list kept by the caller
  TC_SINGLE = 3,        // coefficient * variable + constant
  TC_MULTI_LINEAR = 4,  // linear in several variables
  TC_NONLINEAR = 5,
  TC_UNDEFINED = 6,  // a division that cannot be carried out
};

// Row results of the scan.
enum RowClass : std::int32_t {
  ROW_SINGLE_WITH_CONSTANT = 0,  // one variable and a constant part
  ROW_LINEAR = 1,                // linear in several variables
  ROW_NONLINEAR = 3,
  ROW_OTHER = 4,  // a single variable alone, or no variable
  ROW_UNDEFINED = 5,
};

struct SymbolicSlot {
  std::int32_t term_class = TC_CONSTANT;
  double value = 0.0;        // the constant, or the constant part
  double coefficient = 0.0;  // of a single-variable term
  std::int32_t variable = 0;
};

// The combined class of n operands (largest class; 3 with a 2 becomes 4);
// nonlinear is set when the result is 3, 4 or 5.
std::int32_t combine_classes(const SymbolicSlot* s, int n, bool& nonconstant);

// How a row depends on one variable x (a scan for that variable).
enum VariableKind : std::int32_t {
  KIND_LINEAR_ALONE = 0,        // c*x + d with known c and d, |c| at least 1e-30
  KIND_LINEAR_WITH_OTHERS = 1,  // linear in x together with other unknowns
  KIND_UNCLASSED = 2,           // the symbolic stack did not reduce to one value
  KIND_NONLINEAR = 3,           // x enters nonlinearly
  KIND_ABSENT = 4,              // x absent, or its coefficient below 1e-30
  KIND_UNDEFINED = 5,           // a division that cannot be carried out
};

// Scans positions first.. of the code in code_block to its ENDROW with the
// row's index frame and returns the row's class (RowClass). With a variable
// above 0 the scan is made for that variable alone: the fixed variables are
// constants with their values, the others unknowns, and the result is the
// row's VariableKind for it.
std::int32_t SCAN_ROW_TERMS(std::int32_t* ws, TVKTYPE& env, std::int32_t code_block, std::int32_t first,
                            const std::int32_t* frame, std::int32_t frame_count, ModelAccess* model = nullptr,
                            std::int32_t variable = 0);

}  // namespace tv
