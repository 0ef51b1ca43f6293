// Derivatives of instruction code, from the same evaluator that computes its
// values:
//  - local_partials: the first and second partial derivatives of one
//    instruction at its arguments (analytic where the function has a
//    closed form, central differences of the function otherwise);
//  - Tangent: a value type for the evaluator template that carries one
//    directional derivative (forward mode);
//  - RowTape: a row recorded once as a tree of instructions, for reverse
//    mode (the gradient in one backward sweep), Hessian-vector products
//    (forward over reverse) and the structure of the row's Hessian.
// Instructions with kinks or jumps are marked nonsmooth, so that a solver
// can choose how to treat a row that holds one.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "code/evaluator.h"

namespace pelka {

// How an instruction's second derivatives look: none (linear, piecewise
// linear or piecewise constant in its arguments), bilinear (a product of
// its first two arguments, as MULTIPLY), or full.
enum class Curvature : std::uint8_t { none, bilinear, full };

Curvature curvature_of(int op);

// True for an instruction with a kink or a jump somewhere in its domain.
bool is_nonsmooth(int op);

// The value of `op` at a[0 .. n-1] with its partial derivatives:
// grad[i] = d value / d a[i]; hess (when not null) the n x n matrix of
// second derivatives, row-major. A user function is differentiated
// numerically through the context's usercalc. Returns 0 or the error of
// the function at a.
int local_partials(const EvalContext& ctx, int op, const double* a, int n, double& value, double* grad, double* hess);

// A value with one directional derivative.
struct Tangent {
  double v = 0.0;
  double d = 0.0;
};

template <>
struct ValueOps<Tangent> {
  static Tangent constant(double v) { return {v, 0.0}; }
  static int apply(const EvalContext& ctx, int code, const Tangent* args, int n, Tangent& out);
};

// One row's program as a tree, recorded once; evaluations then run over
// the tree without walking the code again. Not safe for concurrent use:
// the sweeps keep their work arrays in the tape.
class RowTape {
 public:
  // Records code[0 .. length-1]. Constant subtrees are folded (a user
  // function is never folded). Returns 0, or PXERR_INVALID_INSTRUCTION,
  // PXERR_NUMERIC_ERROR (a constant part outside a domain) or
  // PXERR_NOT_SUPPORTED (a semidefinite block, which is no function).
  int record(const EvalContext& ctx, const std::int32_t* code, std::int64_t length);

  // The variables the row depends on, sorted; "local index" k is vars()[k].
  const std::vector<std::int32_t>& vars() const { return vars_; }
  bool nonsmooth() const { return nonsmooth_; }
  bool has_user_function() const { return has_user_; }

  // x is indexed by model variable. Each returns 0 or the error of the
  // first instruction that does not evaluate.
  int value(const EvalContext& ctx, const double* x, double& v);
  // grad: one entry per local index.
  int gradient(const EvalContext& ctx, const double* x, double& v, double* grad);
  // hs = H s, with s and hs per local index.
  int hessian_vector(const EvalContext& ctx, const double* x, const double* s, double* hs);

  // The tree, node by node (arguments before their instruction; the last
  // node is the row's value): for the solvers that reason about the
  // functions themselves.
  std::size_t size() const { return nodes_.size(); }
  bool is_constant(std::size_t k) const { return nodes_[k].op == CONST; }
  bool is_variable(std::size_t k) const { return nodes_[k].op == VAR; }
  bool is_active(std::size_t k) const { return nodes_[k].active; }
  int op(std::size_t k) const { return nodes_[k].op; }
  double constant(std::size_t k) const { return nodes_[k].constant; }
  std::int32_t variable(std::size_t k) const { return vars_[static_cast<std::size_t>(nodes_[k].local)]; }
  std::int32_t n_args(std::size_t k) const { return nodes_[k].n_args; }
  std::int32_t arg(std::size_t k, std::int32_t i) const { return args_[static_cast<std::size_t>(nodes_[k].first + i)]; }

  // The structure of the row's Hessian: local index pairs (i >= j).
  // False when it would hold more than `limit` entries.
  bool hessian_pattern(std::vector<std::pair<std::int32_t, std::int32_t>>& pattern, std::size_t limit) const;

 private:
  struct Node {
    std::int32_t op = 0;     // an instruction, or CONST / VAR below
    std::int32_t first = 0;  // first argument in args_
    std::int32_t n_args = 0;
    std::int32_t local = -1;  // VAR: local index
    std::int32_t slot = 0;    // first of its partials in grad_ (and its block in hess_)
    std::int32_t hess_slot = -1;
    bool active = false;    // depends on a variable
    double constant = 0.0;  // CONST: the value
  };
  static constexpr std::int32_t CONST = 0;
  static constexpr std::int32_t VAR = -1;

  int forward(const EvalContext& ctx, const double* x, bool partials, bool second);
  void collect_vars(std::int32_t node, std::vector<std::int32_t>& out) const;

  std::vector<Node> nodes_;
  std::vector<std::int32_t> args_;
  std::vector<std::int32_t> vars_;
  bool nonsmooth_ = false;
  bool has_user_ = false;
  std::int32_t n_slots_ = 0;
  std::int32_t n_hess_ = 0;
  // Work arrays of the sweeps.
  std::vector<double> val_, grad_, hess_, tan_, adj_, adj_tan_, argv_;
};

// A colouring of the columns of a symmetric sparsity pattern such that no
// two columns of one colour have a nonzero in the same row: H times the sum
// of a colour's unit vectors then gives every entry of those columns.
// Returns the number of colours; colour[k] for every local index k < n.
int colour_columns(std::int32_t n, const std::vector<std::pair<std::int32_t, std::int32_t>>& pattern,
                   std::vector<std::int32_t>& colour);

}  // namespace pelka
