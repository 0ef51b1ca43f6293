// The numeric semantics of the instructions that compute a value from
// their stack arguments (every code but the pushes, the marker, NOOP,
// EP_POSD and USER).
#pragma once

namespace pelka {

// Applies `code` to args[0 .. nargs-1] (the deepest stack value first).
// Returns 0, PXERR_NUMERIC_ERROR for an argument outside the function's
// domain or an overflow, PXERR_UNSUPPORTED_FUNCTION for a function that has
// no evaluation here, PXERR_INVALID_INSTRUCTION for a code without one.
int apply_function(int code, const double* args, int nargs, double& out);

// The probability distributions (distributions.cpp); same contract.
int apply_distribution(int code, const double* args, int nargs, double& out);

// The instructions the generator never writes (more_functions.cpp); same
// contract.
int apply_more_function(int code, const double* args, int nargs, double& out);

// The symmetric stable distribution of index alpha = p[0] (more_functions.cpp).
bool stable_valid(const double* p);
double stable_pdf(const double* p, double x);
double stable_cdf(const double* p, double x);

// The standard normal distribution, its density and its inverse.
double normal_cdf(double x);
double normal_density(double x);
double normal_inverse(double p);

}  // namespace pelka
