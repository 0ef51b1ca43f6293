/*
 * Executes a row's instruction words on a stack of symbolic slots, so that what is left at ENDROW
 * tells how the row depends on its variables. SCAN_ROW_TERMS decodes the words; its Scanner keeps
 * the slots, while a Machine inside it holds the set loops and the index frame. The loops run for
 * real, so a sum over three members adds three terms. Arithmetic goes to add, multiply and divide,
 * other operators to function, which folds constants through apply_function. The top slot is
 * finally read by row_result, or by kind_for when the scan has a target variable.
 */
#include "executor/row_classifier.h"

#include <algorithm>
#include <cmath>

#include "compiler/instruction_list.h"
#include "executor/functions.h"
#include "executor/loops.h"
#include "executor/value_stack.h"
#include "kernel/internal_stop.h"
#include "kernel/memory.h"

namespace tv {

namespace {

constexpr int SYMBOLIC_SLOTS = 512;
// Applies to a constant divided by a constant; the other terms test the divisor against exact
// zero.
constexpr double DIVISOR_TINY = 1e-30;
// Also the least |coefficient| with which kind_for still counts x as present.
constexpr double CONSTANT_PART_TINY = 1e-30;
// A constant part this small relative to a divisor below 1 may be divided.
constexpr double ZERO_TOLERANCE = 1e-10;

struct Scanner {
  Scanner(std::int32_t* w, TVKTYPE& e, ModelAccess& md, std::int32_t block)
      : frame(w, e), model(md), code_block(block) {}

  Machine frame;  // loops and the index frame
  ModelAccess& model;
  std::int32_t code_block;
  // The one variable the scan is made for (0: every variable is a term of
  // its own).
  std::int32_t target = 0;
  // 1-based: sp is the index of the top slot and stack[0] stays unused, so push stops the engine
  // once 511 slots are filled.
  SymbolicSlot stack[SYMBOLIC_SLOTS + 2];
  int sp = 0;

  // Looks the block up by id on each call, since the block may move between two reads.
  std::int32_t word(std::int32_t p) const {
    return block_words(frame.ws, frame.env, code_block)[p - 1];
  }

  void push(const SymbolicSlot& s) {
    if (sp >= SYMBOLIC_SLOTS - 1) internal_stop("SYMBOLIC STACK OVERFLOW");
    stack[++sp] = s;
  }
  void push_constant(double v) { push(SymbolicSlot{TC_CONSTANT, v, 0.0, 0}); }
  // A scan for one variable: that variable is the single-variable term, a
  // fixed one (data, or solved out) a constant with its value, any other an
  // unknown linear part.
  void push_variable(std::int32_t v) {
    if (target == 0 || v == target) return push(SymbolicSlot{TC_SINGLE, 0.0, 1.0, v});
    if (model.variable_is_fixed(v)) return push_constant(model.variable_value(v));
    push(SymbolicSlot{TC_LINEAR, 0.0, 0.0, 0});
  }

  // Replaces n operands by one slot of class c.
  void leave(int n, std::int32_t c, double value = 0.0) {
    // Needs n of at least 1: with n = 0 this would raise sp past the overflow check in push, which
    // is why function pushes its result in that case.
    sp -= n - 1;
    stack[sp] = SymbolicSlot{c, value, 0.0, 0};
  }

  // Works in place: the result overwrites the left operand. 2x + 3 and 5x - 1 give 7x + 2, with
  // value and coefficient added separately.
  void add(bool subtract) {
    SymbolicSlot& a = stack[sp - 1];
    SymbolicSlot b = stack[sp];
    if (subtract) {
      b.value = -b.value;
      b.coefficient = -b.coefficient;
    }
    --sp;
    const bool a_simple = a.term_class == TC_CONSTANT || a.term_class == TC_SINGLE;
    const bool b_simple = b.term_class == TC_CONSTANT || b.term_class == TC_SINGLE;
    const bool same_variable = a.term_class != TC_SINGLE || b.term_class != TC_SINGLE ||
                               a.variable == b.variable;
    if (a_simple && b_simple && same_variable) {
      a.value += b.value;
      if (b.term_class == TC_SINGLE) {
        a.coefficient = (a.term_class == TC_SINGLE ? a.coefficient : 0.0) + b.coefficient;
        a.variable = b.variable;
        a.term_class = TC_SINGLE;
      }
      // Cancelled terms become a constant again: 3x + 5 minus 3x leaves 5, which can still serve
      // as a factor, a divisor or a loop condition.
      if (a.term_class == TC_SINGLE && a.coefficient == 0.0) a = SymbolicSlot{TC_CONSTANT, a.value, 0.0, 0};
      return;
    }
    // Two single-variable terms of different variables are linear in both.
    std::int32_t c = std::max(a.term_class, b.term_class);
    const std::int32_t smaller = std::min(a.term_class, b.term_class);
    // The maximum alone would hide the second unknown: x (3) plus an unknown linear part (2) gives
    // 3 but must be 4. From here on no coefficients are kept, so x + y - y stays TC_MULTI_LINEAR.
    if (c == TC_SINGLE && (smaller == TC_LINEAR || smaller == TC_SINGLE)) c = TC_MULTI_LINEAR;
    a = SymbolicSlot{c, 0.0, 0.0, 0};
  }

  void multiply() {
    SymbolicSlot& a = stack[sp - 1];
    const SymbolicSlot b = stack[sp];
    --sp;
    if (a.term_class == TC_CONSTANT && b.term_class == TC_CONSTANT) {
      a.value *= b.value;
      return;
    }
    // A constant factor scales a single-variable term and leaves the class of any other term as it
    // is. 0 * (2x + 3) becomes the constant 0.
    const SymbolicSlot* k = a.term_class == TC_CONSTANT ? &a : (b.term_class == TC_CONSTANT ? &b : nullptr);
    if (k != nullptr) {
      const double factor = k->value;
      SymbolicSlot term = a.term_class == TC_CONSTANT ? b : a;
      if (term.term_class == TC_SINGLE) {
        term.value *= factor;
        term.coefficient *= factor;
        if (term.coefficient == 0.0) term = SymbolicSlot{TC_CONSTANT, term.value, 0.0, 0};
      }
      a = term;
      return;
    }
    // Even two unknown linear parts make a nonlinear product, so a scan for x can end in
    // KIND_NONLINEAR through a product of other variables. TC_UNDEFINED outranks it and is kept.
    const std::int32_t c = std::max(a.term_class, b.term_class);
    a = SymbolicSlot{c < TC_NONLINEAR ? TC_NONLINEAR : c, 0.0, 0.0, 0};
  }

  void divide() {
    SymbolicSlot& a = stack[sp - 1];
    const SymbolicSlot b = stack[sp];
    --sp;
    if (b.term_class != TC_CONSTANT) {
      const std::int32_t c = std::max(a.term_class, b.term_class);
      a = SymbolicSlot{c < TC_NONLINEAR ? TC_NONLINEAR : c, 0.0, 0.0, 0};
      return;
    }
    const double d = b.value;
    if (a.term_class == TC_CONSTANT) {
      if (std::fabs(d) >= DIVISOR_TINY) a.value /= d;
      else a = SymbolicSlot{TC_UNDEFINED, 0.0, 0.0, 0};
      return;
    }
    if (a.term_class == TC_SINGLE) {
      // A divisor below 1 in size is accepted only with a negligible constant part: 2x / 0.5 gives
      // 4x and (2x + 3) / 2 gives x + 1.5, but (2x + 3) / 0.5 is undefined because 3 exceeds 1e-10
      // * 0.5.
      if (d == 0.0 || (std::fabs(d) < 1.0 && std::fabs(a.value) > ZERO_TOLERANCE * std::fabs(d))) {
        a = SymbolicSlot{TC_UNDEFINED, 0.0, 0.0, 0};
      } else {
        a.value /= d;
        a.coefficient /= d;
      }
      return;
    }
    if (d == 0.0) a = SymbolicSlot{TC_UNDEFINED, 0.0, 0.0, 0};
  }

  // A function or another operator over n operands: constants fold, any
  // variable makes the result nonlinear.
  void function(std::int32_t op, std::int32_t w1, int n) {
    bool nonconstant = false;
    const std::int32_t c = combine_classes(&stack[sp - n + 1], n, nonconstant);
    // TC_EMPTY, the class of no operands, also comes here, so functions without arguments are
    // evaluated too. A separate Machine takes the values, which keeps the scan's loops and index
    // frame out of the call.
    if (c <= TC_CONSTANT) {
      Machine m(frame.ws, frame.env);
      for (int i = 0; i < n; ++i) m.push_number(stack[sp - n + 1 + i].value);
      std::int32_t status = 0;
      double value = 0.0;
      if (apply_function(m, model, op, w1, status) && status == 0 && m.sp > 0) value = m.top().value;
      const std::int32_t result = status == 0 ? TC_CONSTANT : TC_UNDEFINED;
      if (n == 0) push(SymbolicSlot{result, value, 0.0, 0});
      else leave(n, result, value);
      return;
    }
    leave(n, c >= TC_NONLINEAR ? c : TC_NONLINEAR);
  }
};

// For a scan with target 0: x - 5 gives ROW_SINGLE_WITH_CONSTANT, x alone ROW_OTHER. TC_LINEAR
// does not arise there, as push_variable makes it only under a target.
std::int32_t row_result(const SymbolicSlot& s) {
  switch (s.term_class) {
    case TC_SINGLE:
      return std::fabs(s.value) >= CONSTANT_PART_TINY ? ROW_SINGLE_WITH_CONSTANT : ROW_OTHER;
    case TC_MULTI_LINEAR: return ROW_LINEAR;
    case TC_NONLINEAR: return ROW_NONLINEAR;
    case TC_UNDEFINED: return ROW_UNDEFINED;
    default: return ROW_OTHER;
  }
}

// The kind of the row for the scan's one variable x.
std::int32_t kind_for(const SymbolicSlot& s) {
  switch (s.term_class) {
    case TC_SINGLE: return std::fabs(s.coefficient) >= CONSTANT_PART_TINY ? KIND_LINEAR_ALONE : KIND_ABSENT;
    case TC_MULTI_LINEAR: return KIND_LINEAR_WITH_OTHERS;
    case TC_NONLINEAR: return KIND_NONLINEAR;
    case TC_UNDEFINED: return KIND_UNDEFINED;
    default: return KIND_ABSENT;
  }
}

}  // namespace

std::int32_t combine_classes(const SymbolicSlot* s, int n, bool& nonconstant) {
  nonconstant = false;
  if (n <= 0) return TC_EMPTY;
  std::int32_t c = TC_EMPTY;
  // Remembered apart from the maximum, which would lose a TC_LINEAR operand beneath a TC_SINGLE
  // one.
  bool has_linear = false;
  for (int i = 0; i < n; ++i) {
    if (s[i].term_class < TC_EMPTY || s[i].term_class > TC_UNDEFINED)
      internal_stop("CORRUPT SYMBOLIC STACK");
    c = std::max(c, s[i].term_class);
    if (s[i].term_class == TC_LINEAR) has_linear = true;
  }
  if (c == TC_SINGLE && has_linear) c = TC_MULTI_LINEAR;
  nonconstant = c == TC_SINGLE || c == TC_MULTI_LINEAR || c == TC_NONLINEAR;
  return c;
}

std::int32_t SCAN_ROW_TERMS(std::int32_t* ws, TVKTYPE& env, std::int32_t code_block,
                            std::int32_t first, const std::int32_t* frame,
                            std::int32_t frame_count, ModelAccess* model, std::int32_t variable) {
  ModelAccess& tables = model != nullptr ? *model : model_tables(ws, env);
  Scanner s(ws, env, tables, code_block);
  s.target = variable;
  Machine& m = s.frame;
  // The caller's frame is 0-based, the machine's index frame 1-based; entries beyond
  // INDEX_FRAME_LIMIT are dropped.
  for (std::int32_t i = 0; i < frame_count && i < INDEX_FRAME_LIMIT; ++i) m.index[i + 1] = frame[i];
  m.index_count = std::min(frame_count, INDEX_FRAME_LIMIT);
  bool conditional = false;
  const int k = env.constants.words_per_double > 0 ? env.constants.words_per_double : 2;
  // Each case must leave ip on the last word of its instruction, because the loop's own ++ip steps
  // to the next opcode.
  for (std::int32_t ip = first;; ++ip) {
    const std::int32_t op = s.word(ip);
    if (!is_opcode(op) || op > op::ROUNDDOWN) internal_stop("INVALID INSTRUCTION CODE");
    const Operands layout = opcode_info(op).operands;
    if (layout == Operands::NoInstruction) internal_stop("INVALID INSTRUCTION CODE");
    // For a Double layout the following words are the number itself, so they are not read as an
    // operand.
    const std::int32_t w1 = layout != Operands::None && layout != Operands::Double ? s.word(ip + 1) : 0;
    if (op <= 0) {
      if (op == op::ENDROW) break;
      if (op == op::LINEMARK) m.line = w1;
      ip += static_cast<std::int32_t>(instruction_words(block_words(ws, env, code_block) + ip - 2, 1, k)) - 1;
      continue;
    }
    switch (op) {
      case op::PUSHN: {
        const std::int32_t* w = block_words(ws, env, code_block) + ip;
        s.push_constant(INTS_TO_DOUBLE(w, k));
        ip += k;
        break;
      }
      case op::PUSHV: ++ip; s.push_variable(w1); break;
      case op::PUSHS: {
        const std::int32_t set = s.word(ip + 2);
        ip += 2;
        // The top d slots are the subscripts; they enter the tuple in the order they were pushed
        // and are popped before the element found takes their place.
        const int d = std::max(tables.set_dimension(set), 1);
        Machine tuple(ws, env);
        for (int i = 0; i < d; ++i) tuple.push_number(s.stack[s.sp - d + 1 + i].value);
        s.sp -= d;
        const std::int32_t v = attribute_element_of_tuple(tuple, tables, w1, set);
        // No such element makes the slot undefined, and that class, being the largest, survives
        // all later arithmetic on it.
        if (v > 0) s.push_variable(v);
        else s.push(SymbolicSlot{TC_UNDEFINED, 0.0, 0.0, 0});
        break;
      }
      case op::PUSHX: ++ip; s.push_constant(w1 >= 1 && w1 <= m.index_count ? m.index[w1] : 0.0); break;
      case op::PUSHZ: ++ip; for (std::int32_t i = 0; i < w1; ++i) s.push_constant(0.0); break;
      case op::PUSH_INF: s.push_constant(ENGINE_INFINITY); break;
      case op::PUSH_STR: ip += text_operand_words(w1); s.push_constant(w1); break;
      case op::SETUP:
        ++ip;
        if (open_loop(m, tables, w1) != run_status::OK) internal_stop("SET LOOP OF A GENERATED ROW");
        break;
      // Jumps count from the operand word: with GETNEXT at 10 and w1 = 4, ip goes to 11, then 14,
      // and the loop's ++ip lands on 15. The jump is taken when no member is left.
      case op::GETNEXT: ++ip; if (!next_member(m, tables)) ip = ip + w1 - 1; break;
      case op::GOTO: ++ip; ip = ip + w1 - 1; break;
      case op::IFGOTO: {
        ++ip;
        // Zero takes the jump. A condition that is not constant never does: the scan goes on with
        // the next instruction and only marks the row as conditional.
        const SymbolicSlot c = s.stack[s.sp--];
        // A condition on variables makes the row depend on them nonlinearly.
        if (c.term_class != TC_CONSTANT) conditional = true;
        else if (c.value == 0.0) ip = ip + w1 - 1;
        break;
      }
      case op::POPSET: close_loop(m); break;
      case op::ADD: s.add(false); break;
      case op::SUB: s.add(true); break;
      case op::MUL: s.multiply(); break;
      case op::DIV: s.divide(); break;
      case op::NEGATE: case op::NOT: {
        SymbolicSlot& t = s.stack[s.sp];
        // Slots of other classes hold neither value nor coefficient, so there is nothing to
        // change.
        if (t.term_class == TC_CONSTANT || t.term_class == TC_SINGLE) {
          if (op == op::NOT && t.term_class == TC_CONSTANT) {
            t.value = t.value == 0.0 ? 1.0 : 0.0;
          } else {
            t.value = -t.value;
            t.coefficient = -t.coefficient;
          }
        }
        break;
      }
      case op::CONVEXROW: case op::QCONVEXROW: case op::CONCAVEROW: break;
      default: {
        const int n = function_arity(op, w1);
        if (n < 0) internal_stop("INVALID INSTRUCTION CODE");
        s.function(op, w1, n);
        if (layout != Operands::None) ++ip;
        break;
      }
    }
  }
  // A scan for one variable insists on exactly one remaining slot; a scan without a target classes
  // the top slot even if others lie below it.
  if (variable > 0 && s.sp != 1) return KIND_UNCLASSED;
  if (s.sp < 1) return ROW_OTHER;
  SymbolicSlot top = s.stack[s.sp];
  // Raises even a constant result, since which constant it is depends on the condition; nonlinear
  // and undefined rows keep their class.
  if (conditional && top.term_class < TC_NONLINEAR) top.term_class = TC_NONLINEAR;
  return variable > 0 ? kind_for(top) : row_result(top);
}

}  // namespace tv
