// The integer program of a model: its linear rows, the rows that
// linearisation rewrites (ABS, MIN, MAX, IF and logic over linear terms),
// special ordered sets of types 1 and 2 as they stand, SOS3 and cardinality
// sets and semicontinuous variables reformulated with binaries.
#pragma once

#include <cstdint>
#include <vector>

#include "../../backends/mip_backend.h"
#include "store/store.h"

namespace pelka {

// Linearisation levels (PX_PARAM_LINEARIZE).
inline constexpr int LINEARIZE_CHOICE = 0;  // the library decides: every form it knows
inline constexpr int LINEARIZE_NONE = 1;
inline constexpr int LINEARIZE_MATH = 2;   // ABS, MIN, MAX
inline constexpr int LINEARIZE_LOGIC = 3;  // and IF, comparisons, AND, OR, NOT

struct MipForm {
  backend::MipProblem problem;  // columns: the model's variables first, then the added ones
  double sense = 1.0;           // the model's objective = sense * (problem objective) + obj_const
  double obj_const = 0.0;
  bool has_objective = false;  // an objective with a variable in it
  std::int32_t added_rows = 0, added_cols = 0;
};

// Builds the integer program of the model. PXERR_NOT_SUPPORTED when a row
// is quadratic, or nonlinear in a way the linearisation level does not
// cover; PXERR_NUMERIC_ERROR when a number is not finite.
int build_mip(const Model& m, MipForm& out);

// The row of a row-wise program: sum of terms within [lower, upper].
struct SparseRow {
  std::vector<LinearTerm> terms;
  double lower = 0.0, upper = 0.0;
};

// A row-wise program that grows by rows and columns.
class RowBuilder {
 public:
  std::int32_t add_col(double lower, double upper, bool integer, double obj = 0.0);
  // A row of the model (kept in the model's order) and a row that a
  // reformulation adds (after all rows of the model).
  void add_row(std::vector<LinearTerm> terms, double lower, double upper);
  void add_extra_row(std::vector<LinearTerm> terms, double lower, double upper);
  std::int32_t n_cols() const { return static_cast<std::int32_t>(lower_.size()); }
  std::int32_t n_rows() const { return static_cast<std::int32_t>(rows_.size()); }
  double col_lower(std::int32_t j) const { return lower_[static_cast<std::size_t>(j)]; }
  double col_upper(std::int32_t j) const { return upper_[static_cast<std::size_t>(j)]; }
  bool col_integer(std::int32_t j) const { return integer_[static_cast<std::size_t>(j)] != 0; }
  void set_obj(std::int32_t j, double c) { obj_[static_cast<std::size_t>(j)] = c; }
  void set_bounds(std::int32_t j, double lower, double upper) {
    lower_[static_cast<std::size_t>(j)] = lower;
    upper_[static_cast<std::size_t>(j)] = upper;
  }
  void set_integer(std::int32_t j) { integer_[static_cast<std::size_t>(j)] = 1; }
  // The program column-wise (duplicate terms of a row added together).
  void finish(backend::MipProblem& out) const;

 private:
  std::vector<double> lower_, upper_, obj_;
  std::vector<char> integer_;
  std::vector<SparseRow> rows_, extra_;
};

}  // namespace pelka
