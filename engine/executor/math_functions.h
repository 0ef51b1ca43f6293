// The functions of fixed arity that take numbers from the value stack and
// give one number: a table of kernels by opcode, shared by the interpreters.
// Their argument counts are those of the @ function table
// (compiler/function_table.h); each function it evaluates as a kernel has
// one here.
#pragma once

#include <cstdint>

#include "executor/value_stack.h"

namespace tv::math {

using Kernel = std::int32_t (*)(Machine& m, const double* x, double& r);

struct FixedFunction {
  std::int32_t op;
  Kernel kernel;
};

// The entry of an opcode, or nullptr.
const FixedFunction* find_fixed(std::int32_t code);

// Records a domain error of a function (its first argument, the position)
// and returns the domain status.
std::int32_t domain_error(Machine& m, double arg);
// x ^ y with the engine's overflow and domain rules.
std::int32_t power(Machine& m, double x, double y, double& r);
double infinity_of(const TVKTYPE& env);
// x - trunc(x / y) * y, bit for bit as fmod gives it (the sign of x, a zero
// too); whole numbers below 2^53 by integer division, which is exact there.
double remainder_of(double x, double y);

}  // namespace tv::math
