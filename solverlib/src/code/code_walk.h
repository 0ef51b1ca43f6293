// Walking instruction code: how many operand words follow an instruction.
#pragma once

#include <cstdint>

#include "pelka.h"

namespace pelka {

// Operand words after the instruction at code[pos] (a row ends at `end`),
// or -1 when the word is no instruction or its operands run past the end.
inline int operand_words(const std::int32_t* code, std::int64_t pos, std::int64_t end) {
  const InstructionInfo* info = instruction_info(code[pos]);
  if (info == nullptr) return -1;
  int words = 0;
  switch (info->operands) {
    case Operands::none: words = 0; break;
    case Operands::one: words = 1; break;
    case Operands::marker:
      if (pos + 1 >= end) return -1;
      words = code[pos + 1] == 0 ? 3 : 1;
      break;
    case Operands::semidefinite: {
      if (pos + 2 >= end) return -1;
      const std::int64_t n = code[pos + 2];
      if (n < 0) return -1;
      words = static_cast<int>(2 + 3 * n);
      break;
    }
  }
  return pos + words < end ? words : -1;
}

// What a row's program refers to: the constants, the variable count, the
// values of random variables, and the user function.
struct EvalContext {
  const double* numbers = nullptr;
  std::int64_t n_numbers = 0;
  std::int32_t n_vars = 0;
  const double* random_values = nullptr;
  std::int32_t n_random = 0;
  pxModel handle = nullptr;
  pxUsercalc usercalc = nullptr;
  void* usercalc_data = nullptr;
};

// Runs the row code[0 .. length-1], handing each instruction to the
// visitor, which keeps the stack:
//   v.number(value), v.variable(j), v.random(k)   pushes
//   v.semidefinite(code, pos)                      an EP_POSD block
//   v.apply(op, n)                                 takes n values, leaves one
//   v.depth()                                      values on the stack
// It checks the operand words, the indices and the stack depth. Returns 0
// or the first error (PXERR_INVALID_INSTRUCTION or the visitor's).
template <class V>
int walk_row(const EvalContext& ctx, const std::int32_t* code, std::int64_t length, V& v) {
  for (std::int64_t pos = 0; pos < length; ++pos) {
    const int op = code[pos];
    const int words = operand_words(code, pos, length);
    if (words < 0) return PXERR_INVALID_INSTRUCTION;
    int rc = 0;
    switch (op) {
      case PX_INS_NOOP:
      case PX_INS_USER_MARKER: break;
      case PX_INS_EP_POSD:
        for (std::int64_t t = 0; t < code[pos + 2]; ++t) {
          const std::int32_t var = code[pos + 3 + 3 * t];
          if (var < 0 || var >= ctx.n_vars) return PXERR_INVALID_INSTRUCTION;
        }
        rc = v.semidefinite(code, pos);
        break;
      case PX_INS_PUSHNUM: {
        const std::int64_t k = code[pos + 1];
        if (k < 0 || k >= ctx.n_numbers) return PXERR_INVALID_INSTRUCTION;
        const int next = pos + 2 < length ? code[pos + 2] : 0;
        if (next == PX_INS_PUSHNUM2 || next == PX_INS_PUSHVAR2) {
          // The second forms: the constant is the index of what they push.
          const double index = ctx.numbers[k];
          const bool var = next == PX_INS_PUSHVAR2;
          const double limit = var ? ctx.n_vars : static_cast<double>(ctx.n_numbers);
          if (!(index >= 0 && index < limit) || index != static_cast<double>(static_cast<std::int64_t>(index)))
            return PXERR_INVALID_INSTRUCTION;
          const auto at = static_cast<std::int64_t>(index);
          rc = var ? v.variable(static_cast<std::int32_t>(at)) : v.number(ctx.numbers[at]);
          ++pos;
          break;
        }
        rc = v.number(ctx.numbers[k]);
        break;
      }
      case PX_INS_PUSHNUM2:
      case PX_INS_PUSHVAR2: return PXERR_INVALID_INSTRUCTION;  // an index that is no constant
      case PX_INS_PUSHVAR: {
        const std::int32_t j = code[pos + 1];
        if (j < 0 || j >= ctx.n_vars) return PXERR_INVALID_INSTRUCTION;
        rc = v.variable(j);
        break;
      }
      case PX_INS_PUSHRNDV: {
        const std::int32_t k = code[pos + 1];
        if (k < 0) return PXERR_INVALID_INSTRUCTION;
        rc = v.random(k < ctx.n_random ? ctx.random_values[k] : 0.0);
        break;
      }
      default: {
        const InstructionInfo* info = instruction_info(op);
        const int n = info->stack_args == -1 ? code[pos + 1] : info->stack_args;
        // MIN, MAX and MULTINV need a value; only a user function may take none.
        const int least = info->stack_args == -1 && op != PX_INS_USER ? 1 : 0;
        if (info->stack_args == PX_INS_UNDEFINED || n < least || v.depth() < n) return PXERR_INVALID_INSTRUCTION;
        rc = v.apply(op, n);
        break;
      }
    }
    if (rc != 0) return rc;
    pos += words;
  }
  return 0;
}

}  // namespace pelka
