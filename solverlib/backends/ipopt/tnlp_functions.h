// The problem's functions as Ipopt's TNLP interface asks for them: sizes,
// bounds, row linearity, the values and the first and second derivatives.
// The Ipopt backend's TNLP and the Bonmin backend's TMINLP (Bonmin builds on
// Ipopt) both answer these from NlpFunctions; each adapter keeps its own
// starting point, progress checks and solution. Solver, the adapter class,
// gives guard(body) (an exception of ours stops the solve, false) and
// eval(body) (an evaluation, which the adapter may refuse once it stops).
#pragma once

#include <cstdint>

#include "IpTNLP.hpp"
#include "../nlp_backend.h"

namespace pelka::backend {

template <class Base, class Solver>
class TnlpFunctions : public Base {
 public:
  using Index = Ipopt::Index;
  using Number = Ipopt::Number;

  explicit TnlpFunctions(NlpFunctions& f) : f_(f) {}

  bool get_nlp_info(Index& n, Index& m, Index& nnz_jac, Index& nnz_h, Ipopt::TNLP::IndexStyleEnum& style) override {
    return self().guard([&] {
      n = f_.n();
      m = f_.m();
      nnz_jac = static_cast<Index>(f_.jacobian_nonzeros());
      const std::int64_t h = f_.hessian_nonzeros();
      nnz_h = h < 0 ? 0 : static_cast<Index>(h);
      style = Ipopt::TNLP::C_STYLE;
      return true;
    });
  }
  bool get_bounds_info(Index, Number* xl, Number* xu, Index, Number* gl, Number* gu) override {
    return self().guard([&] {
      f_.bounds(xl, xu, gl, gu);
      return true;
    });
  }
  bool get_constraints_linearity(Index m, Ipopt::TNLP::LinearityType* types) override {
    return self().guard([&] {
      for (Index i = 0; i < m; ++i) types[i] = f_.linear_row(i) ? Ipopt::TNLP::LINEAR : Ipopt::TNLP::NON_LINEAR;
      return true;
    });
  }
  bool eval_f(Index, const Number* x, bool, Number& obj) override {
    return self().eval([&] { return f_.eval_f(x, obj); });
  }
  bool eval_g(Index, const Number* x, bool, Index, Number* g) override {
    return self().eval([&] { return f_.eval_g(x, g); });
  }
  // Without values: the structure of the Jacobian.
  bool eval_jac_g(Index, const Number* x, bool, Index, Index, Index* rows, Index* cols, Number* values) override {
    if (values == nullptr)
      return self().guard([&] {
        f_.jacobian_structure(rows, cols);
        return true;
      });
    return self().eval([&] { return f_.eval_jac(x, values); });
  }
  // Without values: the structure of the Hessian of the Lagrangian.
  bool eval_h(Index, const Number* x, bool, Number obj_factor, Index, const Number* lambda, bool, Index, Index* rows,
              Index* cols, Number* values) override {
    if (values == nullptr)
      return self().guard([&] {
        f_.hessian_structure(rows, cols);
        return true;
      });
    return self().eval([&] { return f_.eval_hess(x, obj_factor, lambda, values); });
  }

 protected:
  NlpFunctions& f_;

 private:
  Solver& self() { return static_cast<Solver&>(*this); }
};

}  // namespace pelka::backend
