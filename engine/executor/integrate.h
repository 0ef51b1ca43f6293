// @INTEGRAL: Simpson's rule on successively halved panels over a function of
// one scalar that the model defines as a procedure.
#pragma once

#include <cstdint>
#include <functional>

namespace tv {

// f(x, status): the function's value; a status other than 0 stops the
// integration and is passed on.
using Integrand = std::function<double(double x, std::int32_t& status)>;

// The integral of f from a to b; status 0, or the status of a failed
// evaluation (the result is then 0).
double SIMPSON_INTEGRAL(const Integrand& f, double a, double b, std::int32_t& status);

}  // namespace tv
