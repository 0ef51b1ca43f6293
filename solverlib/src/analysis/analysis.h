// Recognition of the structure of instruction code: which rows are linear,
// quadratic or nonlinear, with their coefficients, quadratic terms and the
// variables of their nonlinear parts.
//
// A row is recognised by the linear scanner when it has one of the shapes
// that linear rows come in (sums and differences of variables, constants
// and their multiples), and by the full recognizer otherwise; both give the
// same form. A whole program is recognised in parallel over its rows, and a
// long linear row (an objective over every variable) over pieces of itself.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "code/evaluator.h"
#include "store/store.h"

namespace pelka {

// What the recognition found in one row. The linear terms went to the
// caller's buffer; the quadratic terms and nonlinear variables lie in the
// recognizer's scratch until its next row.
struct RowResult {
  RowKind kind = RowKind::linear;
  double constant = 0.0;
  std::int64_t n_lin = 0;
  const QuadTerm* quad = nullptr;
  std::int64_t n_quad = 0;
  const std::int32_t* nl = nullptr;
  std::int64_t n_nl = 0;
  bool random = false;        // the row refers to random variables
  bool semidefinite = false;  // the row is semidefinite blocks alone
};

// An upper bound of the linear terms that the recognition of a row gives:
// the words equal to PUSHVAR in it (every term is a variable pushed), at
// most half its words.
std::int64_t linear_bound(const std::int32_t* code, std::int64_t length);

// The full recognizer: the row's program runs once on symbolic values.
class Recognizer {
 public:
  // Recognises the row code[0 .. length-1]; its linear terms go to lin
  // (room for linear_bound(code, length) terms). Returns 0, or
  // PXERR_INVALID_INSTRUCTION for code that does not evaluate, or
  // PXERR_NUMERIC_ERROR for a constant part outside a function's domain.
  int recognize(const EvalContext& ctx, const std::int32_t* code, std::int64_t length, LinearTerm* lin, RowResult& out);

  // The visitor of walk_row (code_walk.h).
  int depth() const { return static_cast<int>(stack_.size()); }
  int number(double v);
  int variable(std::int32_t j);
  int random(double v);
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
  // The normal form of the last row.
  std::vector<QuadTerm> quad_out_;
  std::vector<std::int32_t> nl_out_;
  bool semidefinite_ = false;
  bool random_ = false;
  Sym posd_;
};

// The linear scanner: a stack machine over constants and linear forms whose
// terms are written straight to the caller's buffer, in code order.
class LinearScanner {
 public:
  // Recognises a row of the linear shapes into lin (room for
  // linear_bound(code, length) terms); false for any other row, which the
  // full recognizer then takes (and reports, when it does not evaluate).
  bool scan(const EvalContext& ctx, const std::int32_t* code, std::int64_t length, LinearTerm* lin, RowResult& out);

  // The pieces of a long row (analysis.cpp).
  struct Entry {
    double c;
    std::int64_t begin, count;  // terms in the buffer
    bool linear;
  };
  struct UOp {  // an addition to the value below a piece
    double c;
    std::int32_t op;  // PX_INS_PLUS or PX_INS_MINUS
    bool linear;
  };
  // Runs code[0 .. length-1] on the stack as it stands (over `below`
  // values that the code may add to but not see: their additions go to
  // uops); false when the code leaves the linear shapes.
  bool run(const EvalContext& ctx, const std::int32_t* code, std::int64_t length, LinearTerm* lin, std::int64_t& n,
           bool below, std::vector<UOp>* uops);
  int depth() const { return depth_; }
  const Entry& top() const { return stack_[depth_ - 1]; }
  void clear() { depth_ = 0; }

 private:
  static constexpr int DEPTH = 64;
  Entry stack_[DEPTH];
  int depth_ = 0;
};

// One thread's recognition of rows: the scanner first, then the recognizer.
class RowRecognizer {
 public:
  int recognize(const EvalContext& ctx, const std::int32_t* code, std::int64_t length, LinearTerm* lin, RowResult& out) {
    if (scanner_.scan(ctx, code, length, lin, out)) return 0;
    return full_.recognize(ctx, code, length, lin, out);
  }
  LinearScanner& scanner() { return scanner_; }

 private:
  LinearScanner scanner_;
  Recognizer full_;
};

// Puts the linear terms lin[0 .. n-1] (in code order) into normal form in
// place: sorted by variable, duplicates joined, zeros dropped. Returns the
// terms kept.
std::int64_t normal_linear(LinearTerm* lin, std::int64_t n);

// Called now and then, on the calling thread, with the rows and linear
// nonzeros done so far; nonzero stops the recognition (PXERR_USER_INTERRUPT).
using RecognitionProgress = std::function<int(std::int32_t rows, std::int64_t nonzeros)>;

// Where the rows of a program lie in its code: each objective and each
// constraint a span of words.
struct CodeRows {
  const std::int32_t* obj_start = nullptr;
  const std::int32_t* obj_length = nullptr;
  std::int32_t n_obj = 0;
  const std::int32_t* row_start = nullptr;
  const std::int32_t* row_length = nullptr;
  std::int32_t n_rows = 0;
  // The caller's code, constants and row spans may be given back to the
  // system as they are read (give_back_pages): the code of a stretch of
  // rows that all stay linear, their constants and their spans, once the
  // rows are recognised. Only when the rows follow each other in the code
  // (and their constants in the constants); the code, constants and spans
  // of a row whose code is kept (and of a long row cut into pieces) stay.
  bool give_back = false;
};

// Recognises every objective and row of a program whose code is `code` on
// `threads` threads, into `a` (replaced, with its counts). keep[r]
// (objectives first) is 1 for a row whose code the model must keep: not
// linear, or referring to random values. The result is the same for every
// thread count. On failure *error_row is the first row that failed (-1 for
// the objective or a stop).
int recognise_rows(const EvalContext& ctx, const std::int32_t* code, const CodeRows& rows, int threads,
                   const RecognitionProgress& progress, Analysis& a, std::vector<std::uint8_t>& keep,
                   std::int32_t* error_row);

// Completes an analysis once every row is recognised: in a model with a
// nonlinear row, quadratic rows count as nonlinear too; then the counts.
void finish_analysis(Analysis& analysis, int threads = 1);

// The analysis of a whole program (every objective, then every row), on
// one thread. On failure, *error_row receives the row (-1 for the
// objective).
int analyse_program(const Program& program, const EvalContext& ctx, Analysis& analysis, std::int32_t* error_row);

// The evaluation context of a model's program (no user function).
EvalContext context_of(const Program& program);

// Populates the pages of fresh allocations (of a megabyte or more) before
// they are written, on `threads` threads: first touch is the dearest part of
// filling memory, and a serial fill then runs at the speed of memory. In
// large pages where the system gives them (fewer pages to populate and to
// free), unless asked for small ones: a caller's table keeps the advice its
// owner gave it, and a large page that comes from memory the system handed
// back to its host is slow to come.
enum class PageSize { large, small };
void prefault(void* data, std::size_t bytes, int threads, PageSize size = PageSize::large);
void prefault_all(std::initializer_list<std::pair<void*, std::size_t>> ranges, int threads,
                  PageSize size = PageSize::large);

// Asks for large pages over the large pages inside [data, data + bytes)
// (a range of at least two).
void large_pages(void* data, std::size_t bytes);

// Populates the whole pages inside [data, data + bytes), on the calling
// thread, in the page size the range has.
void populate_pages(void* data, std::size_t bytes);

// Gives the whole pages inside [data, data + bytes) back to the system:
// they read as zeros after. The range's first and last partial pages stay.
void give_back_pages(const void* data, std::size_t bytes);

}  // namespace pelka
