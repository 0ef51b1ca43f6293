// Quadratic parts of rows as dense symmetric matrices over their own
// variables: convexity, and a factor Q = F' F for the cone solvers.
#pragma once

#include <cstdint>
#include <vector>

#include "store/store.h"

namespace pelka {

// x' Q x over `vars` (Q symmetric, row-major, k x k with k = vars.size()).
struct DenseQuadratic {
  std::vector<std::int32_t> vars;
  std::vector<double> q;
  std::size_t size() const { return vars.size(); }
};

DenseQuadratic quadratic_of(const Analysis& a, const RowForm& f);

// The eigenvalues (ascending order not promised) and eigenvectors (columns
// of v, row-major k x k) of a symmetric matrix. False when it is too large
// for the dense method.
bool symmetric_eigen(const std::vector<double>& q, std::size_t k, std::vector<double>& values, std::vector<double>& v);

// True when x' Q x >= 0 (sign 1) or <= 0 (sign -1) for all x, within a
// tolerance relative to the matrix's size.
bool semidefinite(const DenseQuadratic& q, double sign);

// A factor of a positive semidefinite Q: rows f_r with x' Q x = sum_r (f_r x)^2.
// False when Q is not semidefinite or too large.
bool square_factor(const DenseQuadratic& q, std::vector<std::vector<double>>& rows);

// True when every row and the objective are linear or quadratic and each
// is convex in its own sense: a minimised objective (maximised: concave),
// "L" rows convex, "G" rows concave, "E" rows linear.
bool convex_quadratic_model(const Model& m);

}  // namespace pelka
