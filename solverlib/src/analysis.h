// Recognition of the structure of instruction code: which rows are linear,
// quadratic or nonlinear, with their coefficients, quadratic terms and the
// variables of their nonlinear parts.
#pragma once

#include <cstdint>
#include <vector>

#include "evaluator.h"
#include "store.h"

namespace pelka {

class Recognizer {
 public:
  // Recognises the row code[0 .. length-1] and appends its form to `out`
  // (the spans of `form` point into out's arenas). Returns 0, or
  // PXERR_INVALID_INSTRUCTION for code that does not evaluate, or
  // PXERR_NUMERIC_ERROR for a constant part outside a function's domain.
  int recognize(const EvalContext& ctx, const std::int32_t* code, std::int64_t length,
                RowForm& form, Analysis& out);

 public:
  // The visitor of walk_row (code_walk.h).
  int depth() const { return static_cast<int>(stack_.size()); }
  int number(double v);
  int variable(std::int32_t j);
  int random(double v) { return number(v); }
  int semidefinite(const std::int32_t* code, std::int64_t pos);
  int apply(int op, int n);

 private:
  struct Sym {
    int kind = 0;  // 0 constant, 1 linear, 2 quadratic, 3 nonlinear
    double c = 0.0;
    Span lin, quad, nl;
  };
  Span merge_lin(Span a, Span b);
  Span merge_quad(Span a, Span b);
  Span merge_nl(Span a, Span b);
  void scale(Sym& v, double s);
  void absorb(Sym& v);  // every variable of v becomes a nonlinear one
  Sym add(Sym a, Sym b);
  int multiply(Sym a, Sym b, Sym& r);
  int combine(int op, Sym* args, int n, Sym& r);
  Span nl_of_triples(const std::int32_t* code, std::int64_t pos);

  std::vector<Sym> stack_;
  std::vector<LinearTerm> lin_;
  std::vector<QuadTerm> quad_;
  std::vector<std::int32_t> nl_;
  std::vector<double> values_;
  bool semidefinite_ = false;
  Sym posd_;
};

// Completes an analysis once every row is recognised: in a model with a
// nonlinear row, quadratic rows count as nonlinear too; then the counts.
void finish_analysis(Analysis& analysis);

// The analysis of a whole program (every objective, then every row).
// On failure, *error_row receives the row (-1 for the objective).
int analyse_program(const Program& program, const EvalContext& ctx, Analysis& analysis,
                    std::int32_t* error_row);

// The evaluation context of a model's program (no user function).
EvalContext context_of(const Program& program);

}  // namespace pelka
