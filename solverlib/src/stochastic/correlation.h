// Correlations among random variables: the target matrix of the normal
// scores that a Pearson, Kendall or Spearman matrix asks for, and the
// three measures on samples.
#pragma once

#include <cstdint>
#include <vector>

#include "stochastic/stoc_data.h"

namespace pelka::stoc {

struct TargetMatrix {
  std::vector<std::int32_t> vars;  // the random variables correlated, ascending
  std::vector<double> c;           // k x k (row-major): correlation of their normal scores
  std::vector<double> factor;      // k x k: c = factor * factor^T
  bool positive_semidefinite = false;
};

// The normal scores' correlation r of a target: Pearson r itself, Kendall
// tau sin(pi tau / 2), Spearman rho 2 sin(pi rho / 6); 1 on the diagonal,
// 0 where no pair is given.
TargetMatrix target_matrix(const Correlation& c);

// The correlation of x and y (n values each, x[i * stride]) by measure
// (PX_CORR_*): Pearson's r, Spearman's rho (Pearson's r of the ranks, ties
// at their mean rank), Kendall's tau-b.
double measure_correlation(int type, const double* x, const double* y, std::int64_t n, std::int64_t stride);

// Symmetric k x k matrix a (row-major): its eigenvalues (ascending) and
// eigenvectors (columns of v), by Jacobi rotations.
void symmetric_eigen(std::vector<double> a, int k, std::vector<double>& values, std::vector<double>& v);

}  // namespace pelka::stoc
