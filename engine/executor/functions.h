// Operators and functions of compiled instruction lists that take their
// arguments from the value stack and leave one result there: arithmetic,
// comparisons and logic, text joins, the mathematical, probability,
// distribution, date and rounding functions, and the set queries. Both the
// parallel executor and the serial evaluator run them.
#pragma once

#include <cstdint>

#include "executor/model_access.h"
#include "executor/value_stack.h"

namespace tv {

// Applies opcode op (w1: its inline integer operand where it has one).
// Returns false when op is none of these instructions; otherwise status is
// 0 or a run-time status, with the details in the machine's error record.
bool apply_function(Machine& m, ModelAccess& model, std::int32_t op, std::int32_t w1, std::int32_t& status);

// The binary operators ADD..MIN on two numbers: status 0 with the result,
// or the run-time status of the operation (the details in the machine's
// error record).
std::int32_t numeric_binary(Machine& m, std::int32_t op, double x, double y, double& r);

// The number of arguments opcode op takes from the stack (w1 for the
// counted ones); -1 when it is none of apply_function's.
int function_arity(std::int32_t op, std::int32_t w1);

// Formats a value as @WRITE shows it: a number in the shortest form of up to
// 15 significant digits, a text as it stands.
// A set element is written as its member's name.
std::string written_value(const Machine& m, ModelAccess& model, const Slot& s);
// The values of the top n slots, joined.
std::string joined_values(const Machine& m, ModelAccess& model, int n);

// @WRITE: writes the top n slots to the output unit (they stay on the stack).
// Writes n values (@WRITE, @WRITEFOR: per_member) on the output unit, or
// collects them for the output operation whose write list runs.
void write_values(Machine& m, ModelAccess& model, int n, bool per_member = false);

}  // namespace tv
