// The evaluator of instruction code: runs one row's program on a point.
// It is a template over the value type so that a type that carries
// derivatives can run the same code.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "code/code_walk.h"
#include "code/functions.h"
#include "pelka.h"

namespace pelka {

inline constexpr int EVAL_STACK_LIMIT = 1 << 20;

// Operations on the value type; the double form is the evaluator's own.
template <class T>
struct ValueOps;

template <>
struct ValueOps<double> {
  static double constant(double v) { return v; }
  static int apply(const EvalContext&, int code, const double* args, int n, double& out) {
    return apply_function(code, args, n, out);
  }
};

// Evaluates code[0 .. length-1] at x. Returns 0 with the row's value, or an
// error code: PXERR_NUMERIC_ERROR, PXERR_INVALID_INSTRUCTION,
// PXERR_UNSUPPORTED_FUNCTION (a user function without a usercalc).
template <class T>
class Evaluation {
 public:
  Evaluation(const EvalContext& ctx, const T* x, std::vector<T>& stack) : ctx_(ctx), x_(x), stack_(stack) {}
  int depth() const { return static_cast<int>(stack_.size()); }
  int number(double v) { return push(ValueOps<T>::constant(v)); }
  int variable(std::int32_t j) { return push(x_[j]); }
  int random(double v) { return push(ValueOps<T>::constant(v)); }
  int semidefinite(const std::int32_t*, std::int64_t) { return 0; }  // a declaration
  int apply(int op, int n) {
    T* args = stack_.data() + (stack_.size() - static_cast<std::size_t>(n));
    T out{};
    int rc;
    if constexpr (std::is_same_v<T, double>) {
      if (op == PX_INS_USER) {
        if (ctx_.usercalc == nullptr) return PXERR_UNSUPPORTED_FUNCTION;
        rc = ctx_.usercalc(ctx_.handle, n, args, ctx_.usercalc_data, &out) == 0 ? 0 : PXERR_NUMERIC_ERROR;
      } else {
        rc = ValueOps<T>::apply(ctx_, op, args, n, out);
      }
    } else {
      // Other value types see the user function through the context too.
      rc = ValueOps<T>::apply(ctx_, op, args, n, out);
    }
    if (rc != 0) return rc;
    stack_.resize(stack_.size() - static_cast<std::size_t>(n));
    return push(out);
  }

 private:
  int push(const T& v) {
    if (stack_.size() >= static_cast<std::size_t>(EVAL_STACK_LIMIT)) return PXERR_INVALID_INSTRUCTION;
    stack_.push_back(v);
    return 0;
  }
  const EvalContext& ctx_;
  const T* x_;
  std::vector<T>& stack_;
};

template <class T>
int evaluate(const EvalContext& ctx, const std::int32_t* code, std::int64_t length, const T* x, T& value,
             std::vector<T>& stack) {
  stack.clear();
  Evaluation<T> e(ctx, x, stack);
  if (int rc = walk_row(ctx, code, length, e); rc != 0) return rc;
  if (stack.size() != 1) return PXERR_INVALID_INSTRUCTION;
  value = stack.back();
  return PXERR_NO_ERROR;
}

}  // namespace pelka
