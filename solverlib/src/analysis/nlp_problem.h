// A model as a smooth nonlinear program: the objective and the rows as
// functions of the variables with their first and second derivatives, in
// the sparse form that the NLP solvers take (backends/nlp_backend.h).
//
// Each row i is g_i(x) = f_i(x) - c_i, where f_i is the row's program and
// c_i the constant the analysis found in it, with the bounds that its type
// (and an MPS range) give: G rows [-c_i, inf), L rows (-inf, -c_i], E rows
// [-c_i, -c_i]. Linear and quadratic rows use the analysis' coefficients;
// nonlinear rows run their program on a tape (derivatives.h). The solver
// minimises: a maximised objective is negated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../../backends/nlp_backend.h"
#include "code/derivatives.h"
#include "store/store.h"

namespace pelka {

// How first derivatives are computed.
enum class DerivativeMethod { reverse, forward, forward_differences, central_differences };

// Second derivatives: exact, or a quasi-Newton approximation of the
// solver's, or the library's choice (exact unless a function has kinks).
enum class HessianChoice { library, exact, quasi_newton };

struct NlpOptions {
  DerivativeMethod method = DerivativeMethod::reverse;
  HessianChoice hessian = HessianChoice::library;
  std::size_t hessian_limit = 5'000'000;  // more entries: no exact Hessian
};

class NlpProblem : public backend::NlpFunctions {
 public:
  // Builds the functions of the model's first objective and every row.
  // Returns 0, PXERR_NOT_SUPPORTED for a semidefinite block, or the error of
  // code that does not record.
  int build(const Model& model, const EvalContext& ctx, const NlpOptions& options);

  // The bounds the solver sees; the global solver narrows them.
  std::vector<double> x_lower, x_upper, g_lower, g_upper;
  std::vector<double> start_point;
  double sense = 1.0;          // 1 minimise, -1 maximise the model's objective
  std::vector<char> var_type;  // 'C', 'I', 'B'
  bool nonsmooth = false;      // a row or the objective holds a kink or a jump
  bool has_objective = false;
  bool uses_user_function = false;
  std::int32_t error_row = -1;  // the row of the last evaluation error (-1 objective)
  std::int32_t last_error = 0;  // its code

  // The objective in the model's own sense (constant included) and a row's
  // program value f_i(x) (constant included).
  int objective_value(const double* x, double& f);
  int row_value(std::int32_t i, const double* x, double& f);
  // The constant of row i (see above).
  double row_constant(std::int32_t i) const { return rows_[static_cast<std::size_t>(i)].constant; }
  bool row_is_linear(std::int32_t i) const { return rows_[static_cast<std::size_t>(i)].kind == RowKind::linear; }
  bool objective_is_linear() const { return obj_.kind == RowKind::linear; }
  // The maximal violation of the rows and bounds at x (0 when feasible),
  // or a negative value when a row does not evaluate.
  double infeasibility(const double* x);

  // backend::NlpFunctions
  std::int32_t n() const override { return n_; }
  std::int32_t m() const override { return static_cast<std::int32_t>(rows_.size()); }
  void bounds(double* xl, double* xu, double* gl, double* gu) const override;
  void start(double* x) const override;
  std::int64_t jacobian_nonzeros() const override { return static_cast<std::int64_t>(jac_col_.size()); }
  void jacobian_structure(std::int32_t* rows, std::int32_t* cols) const override;
  std::int64_t hessian_nonzeros() const override {
    return exact_hessian_ ? static_cast<std::int64_t>(hess_row_.size()) : -1;
  }
  void hessian_structure(std::int32_t* rows, std::int32_t* cols) const override;
  bool linear_row(std::int32_t i) const override { return row_is_linear(i); }
  bool eval_f(const double* x, double& f) override;
  bool eval_grad_f(const double* x, double* grad) override;
  bool eval_g(const double* x, double* g) override;
  bool eval_jac(const double* x, double* values) override;
  bool eval_hess(const double* x, double obj_factor, const double* lambda, double* values) override;

 private:
  struct HessEntry {
    std::int32_t i, j;  // local indices (tape) or the two terms' variables (quadratic)
    std::int64_t pos;   // in the Lagrangian's Hessian values
    double coef;        // quadratic rows: the constant second derivative
  };
  struct Function {
    RowKind kind = RowKind::linear;
    double constant = 0.0;
    std::vector<std::int32_t> vars;      // the gradient's variables, sorted
    std::vector<double> lin;             // per vars: linear coefficient
    std::vector<QuadTerm> quad;          // var1, var2 as positions in vars
    RowTape tape;                        // nonlinear functions
    const std::int32_t* code = nullptr;  // nonlinear: its program, for the other methods
    std::int64_t length = 0;
    std::vector<HessEntry> hess;             // grouped by the colour of j (tapes)
    std::vector<std::int32_t> colour_start;  // tapes: entries of colour c from colour_start[c]
    std::vector<std::int32_t> colour;        // tapes: colour of each local column
  };

  int build_function(const Model& model, const RowForm& form, const RowCode& code, Function& f);
  // The Hessian of the Lagrangian: its entries, and where each function's
  // own go (leaves exact_hessian_ false when it is not to be had).
  void build_hessian(const NlpOptions& options);
  int value_of(Function& f, const double* x, double& v);
  // The gradient of f at x; the forward and difference methods read the
  // point that prepare_point(x) laid out for them.
  int gradient_of(Function& f, const double* x, double* grad);
  void prepare_point(const double* x);
  void add_hessian(Function& f, const double* x, double weight, double* values, bool& ok);
  bool fail(std::int32_t row, int rc) {
    error_row = row;
    last_error = rc;
    return false;
  }

  EvalContext ctx_;
  NlpOptions options_;
  std::int32_t n_ = 0;
  Function obj_;
  std::vector<Function> rows_;
  std::vector<std::int32_t> jac_col_;
  std::vector<std::int32_t> jac_row_start_;
  bool exact_hessian_ = false;
  std::vector<std::int32_t> hess_row_, hess_col_;
  std::vector<double> work_, work2_, xwork_, value_stack_;
  std::vector<Tangent> tangent_x_, tangent_stack_;
};

// The evaluation context of a model for a solve: its constants and the
// user function registered with PXsetUsercalc.
EvalContext solve_context(const Model& model);

}  // namespace pelka
