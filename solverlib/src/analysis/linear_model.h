// Building a model from a linear program given column-wise (the MPS
// reader): the analysis of every row at once (linear rows keep no code).
#pragma once

#include <string>
#include <vector>

#include "store/store.h"

namespace pelka {

struct LinearModel {
  std::int32_t n_rows = 0, n_cols = 0;
  std::int32_t sense = PX_MIN;
  double obj_const = 0.0;
  std::vector<double> obj;
  std::vector<char> row_type;  // 'G', 'L', 'E', 'N'
  std::vector<double> rhs, range;
  std::vector<std::int64_t> col_start;  // n_cols + 1
  std::vector<std::int32_t> row_index;
  std::vector<double> values;
  std::vector<double> lower, upper;
  std::vector<char> var_type;
  std::vector<QuadTerm> quad_obj;  // quadratic terms of the objective (var1 <= var2)
  Names names;
};

// Replaces the model's data by the linear program.
void set_linear_model(Model& m, const LinearModel& lp);

// The linear program of a model whose rows are all linear (for the MPS
// writer); PXERR_NOT_SUPPORTED when a row is not linear.
int linear_model_of(const Model& m, LinearModel& lp);

}  // namespace pelka
