// The row scalarizer: one generated row (its statement in the compiled code
// and its frame of loop-index values) becomes a scalar instruction list in
// the solver library's instruction code, its loops unrolled over the set
// members and every sub-expression that can be computed at generation time
// folded into a constant. The same interpreter defines the rows of an
// expression (its loops and conditions run, each row statement recorded with
// its frame) and applies the variable-domain declarations it meets.
//
// One RowRunner belongs to one thread: it writes only its own buffers and
// reads the model through a ModelView.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "executor/model_access.h"
#include "executor/value_stack.h"
#include "generator/model_view.h"
#include "generator/row_buffer.h"
#include "pelka_constants.h"

namespace tv {

// Statuses of a row (the generator driver turns them into messages).
namespace row_status {
inline constexpr std::int32_t OK = 0;
inline constexpr std::int32_t WORKSPACE = 1;
inline constexpr std::int32_t STACK_FULL = 2;
inline constexpr std::int32_t LOOPS = 3;       // more than 20 nested loops
inline constexpr std::int32_t FRAME = 4;       // a frame longer than 60
inline constexpr std::int32_t DOMAIN = 5;      // a folded value outside its domain
inline constexpr std::int32_t MEMORY = 6;      // memory exhausted, or too many texts
inline constexpr std::int32_t HALTED = 9;      // the user halted the run (Cancel on a @WARN)
inline constexpr std::int32_t EMPTY_MAX = 12;  // @MAX or @MIN over an empty set
inline constexpr std::int32_t SET_NAME = 13;   // a set where a value is needed
inline constexpr std::int32_t CODE = 14;       // an instruction with no scalar form
inline constexpr std::int32_t TEXT = 15;       // a text where a number is needed
inline constexpr std::int32_t DATE = 16;
inline constexpr std::int32_t SUBSCRIPT = 17;    // an attribute subscript outside its set
inline constexpr std::int32_t DECLARATION = 18;  // a variable-domain function misused
inline constexpr std::int32_t UNKNOWN = 19;      // a condition on a value not known yet
// Not a failure: the row's top-level sum is long enough to be cut into
// pieces (RowResult::split_setup, split_count); nothing of the row is kept.
inline constexpr std::int32_t SPLIT = 99;
}  // namespace row_status

// The solver library's instruction codes the scalarizer writes itself.
namespace sc {
inline constexpr std::int32_t PLUS = PX_INS_PLUS, MINUS = PX_INS_MINUS, MULTIPLY = PX_INS_MULTIPLY, MIN = PX_INS_MIN,
                              MAX = PX_INS_MAX, PUSHNUM = PX_INS_PUSHNUM, PUSHVAR = PX_INS_PUSHVAR,
                              MARKER = PX_INS_USER_MARKER, PUSHRNDV = PX_INS_PUSHRNDV, USER = PX_INS_USER,
                              MULTINV = PX_INS_MULTINV, POSD = PX_INS_EP_POSD;
inline constexpr std::int32_t ROW_OPEN = -101, MAX_CLOSE = -200, POWER_FN = -201;
}  // namespace sc

// The scalar code of a compiled opcode in emit mode, 0 when it has none.
std::int32_t scalar_code(std::int32_t opcode);

struct RowResult {
  std::int32_t convexity = 0;    // 1 convex, 2 concave
  std::int32_t line = 0;         // the model line reached
  std::int32_t position = 0;     // the instruction position of a failure
  std::int32_t variable = 0;     // the variable a failure names
  std::int32_t split_setup = 0;  // SPLIT: the sum's SETUP and its member count
  std::int32_t split_count = 0;
  bool dirty = false;  // constants were dropped from the code
  // A piece (SumPiece): it wrote below its start (it cannot stand alone),
  // and whether its sum ended as code.
  bool broken = false;
  bool ends_in_code = false;
  // UNKNOWN: the variable whose value a condition or a subscript needed, -1
  // when no one variable is named.
  std::int32_t unknown = -1;
  // UNKNOWN: the value not known yet is the condition of a @WARN.
  bool warning = false;
  // A failure inside a row statement while defining: the row was handed to
  // the row sink first (so that the message can name it).
  bool in_row = false;
  // Defining: the rows handed over without their variables (skip_plain_bodies).
  std::int64_t skipped = 0;
  // The row refers to a random variable (PUSHRNDV).
  bool random = false;
};

// One piece of a row whose top-level sum at `setup` is cut into pieces: the
// members from..to-1 (counted from 0) of the sum. The first piece holds what
// comes before the sum, the last what follows it; each piece but the first
// starts from the sum so far as code. Laid end to end the pieces' words are
// the row's words when every piece but the last ends with its sum as code and
// none is broken (RowResult).
struct SumPiece {
  std::int32_t setup = 0;
  std::int32_t from = 0, to = 0;
  bool first = true, last = true;
};

// Renumbers the constants of a stretch of instruction words (operands
// counted from base) in the order the words refer to them, keeping only
// those referred to; returns their count. The constants are rewritten in
// place.
std::int32_t compact_code_constants(std::int32_t* code, std::size_t words, double* constants, std::size_t count,
                                    std::int32_t base);

// A stamp per variable, on pages of their own that the system hands out as
// zeros: only the pages of the variables stamped are ever touched (a runner
// meets few long rows), and only those go back when the stamps go. A page is
// written before any of its stamps is read: a first read would map the
// system's shared zero page, and the write after it would copy that and stop
// every thread of the run to flush the old mapping.
class VariableStamps {
 public:
  VariableStamps() = default;
  VariableStamps(const VariableStamps&) = delete;
  VariableStamps& operator=(const VariableStamps&) = delete;
  ~VariableStamps();
  bool empty() const { return data_ == nullptr; }
  // n zero stamps (std::bad_alloc when the system has no room).
  void allocate(std::size_t n);
  std::int32_t& operator[](std::size_t i) {
    if (const std::size_t page = i / STAMPS_PER_PAGE; !written_[page]) [[unlikely]]
      write_page(page);
    return data_[i];
  }

 private:
  static constexpr std::size_t STAMPS_PER_PAGE = 4096 / sizeof(std::int32_t);
  void write_page(std::size_t page);
  std::int32_t* data_ = nullptr;
  std::size_t bytes_ = 0;
  std::unique_ptr<bool[]> written_;  // per page of stamps
};

class RowRunner {
 public:
  explicit RowRunner(const ModelView& view);
  RowRunner(const RowRunner&) = delete;
  RowRunner& operator=(const RowRunner&) = delete;

  // Scalarizes the row whose statement opens at `begrow` with the frame:
  // appends its words to `code` and its constants to `constants`; every
  // constant operand is the constant's index in `constants` plus `base`.
  // A sum of at least split_minimum members at the top of the row stops the
  // row with status SPLIT (0: never); `piece` scalarizes one piece of it
  // (whose constants are then not compacted: RowResult::dirty).
  std::int32_t scalarize(std::int32_t begrow, const std::int32_t* frame, std::int32_t frame_len,
                         RowBuffer<std::int32_t>& code, RowBuffer<double>& constants, std::int32_t base,
                         RowResult& result, std::int32_t split_minimum = 0, const SumPiece* piece = nullptr);

  // The rows of positions first..last (one expression), as the structural
  // analysis defines them: the loops and conditions run, and so does the body
  // of each row statement, to learn the variables it uses whose values are not
  // known yet (the explicit variables: data and fixed variables are
  // constants). Each row statement goes to `row` with its type, frame and
  // those variables (each once, in the order met); each declaration statement
  // to `declaration` with its opcode and its arguments (machine slots 1..n).
  // A condition or subscript on a value not known yet ends the run with
  // UNKNOWN (the variable in RowResult::unknown).
  using RowSink = std::function<std::int32_t(std::int32_t begrow, std::int32_t type, const std::int32_t* frame,
                                             std::int32_t n, const std::int32_t* vars, std::int32_t nvars)>;
  using DeclarationSink = std::function<std::int32_t(std::int32_t opcode, Machine& m, std::int32_t n)>;
  // With `range`, only the members from..to-1 of the expression's first set
  // loop run (RowResult::broken: the expression does more than that loop, so
  // its ranges cannot stand alone).
  std::int32_t define(std::int32_t first, std::int32_t last, const RowSink& row, const DeclarationSink& declaration,
                      RowResult& result, const SumPiece* range = nullptr);
  // While defining, a row statement that is no equality and whose body is
  // plain (ModelView::plain_row) goes to the row sink without running its
  // body: no variables (RowResult::skipped counts them).
  void skip_plain_bodies(bool on) { skip_plain_ = on; }
  // The variables that `listed` picks among those the body of the row
  // statement opened at `begrow` uses with the frame (each once, in the
  // order met; the body runs as while defining, to its end or its first
  // failure).
  void row_variables(std::int32_t begrow, const std::int32_t* frame, std::int32_t frame_len,
                     const std::function<bool(std::int32_t)>& listed, std::vector<std::int32_t>& vars);
  // Sums of plain terms are written by their kernels (ModelView::sum_kernel)
  // unless this is off: the words are the same either way.
  void use_kernels(bool on) { kernels_ = on; }
  // The primitive set of each slot of the current frame (while `define` runs).
  void frame_sets(std::int32_t* sets) const;
  // A row named as an argument of the declaration statement running (a ROW
  // slot's reference, while `define` runs): the row object, then the member
  // numbers of its subscripts.
  std::vector<std::int32_t> row_reference(std::int32_t ref) const;

 private:
  enum Kind : std::uint8_t { K_CONST, K_CODE, K_VAR, K_TEXT };
  struct Loop {
    std::int32_t set, slots, dim, base;
    std::int32_t next, count;
    std::int32_t member;              // the current member
    std::int32_t skip_from, skip_to;  // a condition every member meets (LoopRestriction)
    const std::int32_t* list;         // restricted members, or null: 1..count
    std::int32_t single;              // a restricted primitive loop's one member, 0 none
    std::int32_t pending;             // @MAX (+) / @MIN (-) operands waiting
  };

  std::int32_t run(std::int32_t ip, std::int32_t last, bool defining);
  // The run's larger steps, inlined into its loop.
  [[gnu::always_inline]] inline std::int32_t begin_statement(std::int32_t& ip, std::int32_t& statement_sp);
  [[gnu::always_inline]] inline std::int32_t push_text(std::int32_t& ip, std::int32_t length);
  [[gnu::always_inline]] inline std::int32_t branch_unless(std::int32_t& ip, std::int32_t offset);
  [[gnu::always_inline]] inline std::int32_t other_operator(std::int32_t opc, std::int32_t w1, bool has_operand,
                                                            bool defining, std::int32_t statement_sp, std::int32_t& ip);
  [[gnu::always_inline]] inline std::int32_t end_statement(std::int32_t type, std::int32_t statement_sp);
  [[gnu::always_inline]] inline std::int32_t end_expression();
  [[gnu::always_inline]] inline std::int32_t push_infinity(std::int32_t& ip, std::int32_t last);
  [[gnu::always_inline]] inline bool step_loop(std::int32_t& ip, std::int32_t offset);
  [[gnu::always_inline]] inline std::int32_t max_min(std::int32_t opc, std::int32_t w1);
  [[gnu::always_inline]] inline std::int32_t declare_warning(std::int32_t statement_sp);
  std::int32_t open_loop(std::int32_t ip);
  bool next_member();
  std::int32_t close_loop(std::int32_t ip);
  std::int32_t push_const(double v);
  std::int32_t push_variable(std::int32_t v);
  std::int32_t push_element(std::int32_t attribute, std::int32_t set);
  std::int32_t push_row_reference(std::int32_t object);
  std::int32_t push_site(const ElementSite& e);
  std::int32_t site_member(const ElementSite& e) const;
  bool site_term(const ElementSite& e, std::int32_t& column, double& value) const;
  void run_sum_kernel(const SumKernel& kr);
  std::int32_t push_site_member(const ElementSite& e, std::int32_t member);
  std::int32_t push_member_element(std::int32_t attribute, std::int32_t set, std::int32_t member);
  std::int32_t apply(std::int32_t op, std::int32_t w1);
  std::int32_t emit_op(std::int32_t op, std::int32_t w1, std::int32_t n);
  std::int32_t reduce(std::int32_t code, std::int32_t n);
  void materialize(std::int32_t k);
  void emit_constant(double v);
  bool emitting() const { return emit_ && depth_ == 0; }
  void compact_constants(std::size_t code_from, std::size_t const_from);
  bool below_piece(std::int32_t k) const { return piece_ != nullptr && !piece_->first && k <= floor_sp_; }

  const ModelView& v_;
  Machine m_;
  ModelAccess& model_;  // the engine's tables as this thread reads them
  Kind kind_[VALUE_STACK_SLOTS + 2];
  std::int32_t start_[VALUE_STACK_SLOTS + 2];
  Loop loops_[LOOP_FRAME_LIMIT];
  std::int32_t loop_count_ = 0;
  std::int32_t depth_ = 0;
  bool emit_ = false;
  bool dirty_ = false;
  RowBuffer<std::int32_t>* code_ = nullptr;
  RowBuffer<double>* constants_ = nullptr;
  std::size_t const_from_ = 0;
  std::int32_t base_ = 0;
  RowResult* result_ = nullptr;
  // Cutting a long row: the piece being scalarized, the stack slot of its
  // sum, where the row's words began.
  std::int32_t split_minimum_ = 0;
  const SumPiece* piece_ = nullptr;
  bool piece_started_ = false;
  std::int32_t floor_sp_ = 0;
  std::size_t row_code_from_ = 0;
  const RowSink* row_sink_ = nullptr;
  const DeclarationSink* declaration_sink_ = nullptr;
  // The row statement whose body runs while defining: its BEGROW, the stack
  // below it, and its unknown variables (stamped once per row).
  bool in_row_ = false;
  bool skip_plain_ = false;
  bool kernels_ = true;
  const std::function<bool(std::int32_t)>* listed_ = nullptr;  // row_variables
  // The rows named by the declaration statement running: object, subscript
  // count, subscripts, one after the other (ROW slots refer to their start).
  bool in_declaration_ = false;
  std::vector<std::int32_t> row_refs_;
  void start_row(const std::int32_t* frame, std::int32_t frame_len, bool emit, RowBuffer<std::int32_t>* code,
                 RowBuffer<double>* constants);
  std::int32_t row_begrow_ = 0;
  std::int32_t row_sp_ = 0;
  std::int32_t row_loops_ = 0;
  std::int32_t row_frame_count_ = 0;
  std::vector<std::int32_t> row_vars_;
  VariableStamps stamp_;
  std::int32_t stamp_now_ = 0;
  std::int32_t stamped_ = 0;  // the row (stamp_now_) whose variables are stamped
  void note_variable(std::int32_t var);
  std::int32_t end_row(std::int32_t type);
};

}  // namespace tv
