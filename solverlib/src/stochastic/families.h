// The parametric distributions of the stochastic solver and of the
// samplers, by the library's distribution code (7xx discrete, 8xx
// continuous): their parameter count and check, and their density,
// distribution function and inverse through the instruction code's
// distribution functions (one order of parameters for both).
#pragma once

#include <vector>

namespace pelka::stoc {

struct FamilyInfo {
  int code;
  int n_params;    // parameters at most
  int min_params;  // parameters at least; those left out take their defaults
  bool discrete;
  int pdf_ins, cdf_ins, inv_ins;  // instruction codes, 0 when the family has none
};

// The family of a distribution code, or null.
const FamilyInfo* family_of(int code);

// The family's n_params parameters from the n given (min_params .. n_params),
// the rest at their defaults.
std::vector<double> full_params(const FamilyInfo& f, const double* given, int n);

// The density (a probability for a discrete family at a whole number),
// distribution function and inverse; 0 or PXERR_NUMERIC_ERROR for
// parameters or a point outside the domain.
int family_density(const FamilyInfo& f, const double* params, double x, double& out);
int family_cdf(const FamilyInfo& f, const double* params, double x, double& out);
int family_inverse(const FamilyInfo& f, const double* params, double p, double& out);

// True when the parameters lie in the family's domain.
bool family_valid(const FamilyInfo& f, const double* params);

// Draws values by inversion, fast for every family: a closed form where
// there is one, a table of the distribution function for a discrete
// family, bisection otherwise. Built once per distribution, then used from
// any number of threads.
class Inverter {
 public:
  Inverter(const FamilyInfo& f, const std::vector<double>& params);
  // F^-1(u) for u in (0, 1).
  double operator()(double u) const;

 private:
  const FamilyInfo* f_;
  std::vector<double> p_;
  std::vector<double> cdf_;  // discrete: the distribution function at low, low + 1, ...
  double low_ = 0.0;
};

}  // namespace pelka::stoc
