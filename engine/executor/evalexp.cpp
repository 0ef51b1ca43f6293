/*
 * Runs the instructions of a code block from first to last on a value stack and hands back the
 * bottom slot as the result. EVALEXP deals with row and line markers and refused codes itself and
 * gives the rest to Evaluator::step, which tries its own cases, then the solution queries, then
 * the general functions. Failures come in two strengths: a deferred error takes a stack slot and
 * the run goes on, while a status other than OK in the Evaluator ends the run. A deferred error
 * reaches the caller only if its slot is on top of the stack at the end.
 */
#include "executor/evalexp.h"

#include <algorithm>

#include "compiler/instruction_list.h"
#include "executor/exec_error.h"
#include "executor/functions.h"
#include "executor/loops.h"
#include "executor/solution_queries.h"
#include "executor/value_stack.h"
#include "kernel/fortran_format.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/upward_services.h"

namespace tv {

namespace {

constexpr std::int32_t REFUSED_ENTRY_CODE = 2;
// Variables of a kind below this value set free_variable, which EVALEXP returns.
constexpr std::int32_t FIXED_KIND = 4;

// The instructions of expressions; every other code above 0 is refused.
bool accepted(std::int32_t op) {
  // EVALEXP asks this before it calls step, so a case in step is reached only if its code is also
  // listed here. The ranges rely on the numeric order of the op codes.
  return (op >= op::PUSHN && op <= op::PUSHSR) || op == op::NEGATE || op == op::NOT || (op >= op::ADD && op <= op::MIN) ||
         (op >= op::ABS && op <= op::INDEX) || (op >= op::NORMSINV && op <= op::OBJBND) || op == op::SPNMSCEN ||
         op == op::SPPRSCEN || op == op::SIZE || op == op::DUPETOS || (op >= op::PBETAPDF && op <= op::PSMSTCDF) ||
         (op >= op::CONVEXROW && op <= op::CONCAVEROW) || (op >= op::YMD2STM && op <= op::STMNOW) ||
         (op >= op::INT && op <= op::ROUNDDOWN);
}

struct Evaluator {
  Evaluator(std::int32_t* w, TVKTYPE& e, ModelAccess& md, std::int32_t block) : m(w, e), model(md), code_block(block) {}

  Machine m;
  ModelAccess& model;
  std::int32_t code_block;
  ErrorList errors;
  bool free_variable = false;
  std::int32_t status = eval_status::OK;

  // Positions count from 1, so word(1) is the first word of the block. The block's address is
  // looked up on each call because the workspace can move; a pointer from words_at must not be
  // kept across a call that may allocate.
  std::int32_t word(std::int32_t p) const { return block_words(m.ws, m.env, code_block)[p - 1]; }
  const std::int32_t* words_at(std::int32_t p) const { return block_words(m.ws, m.env, code_block) + (p - 1); }

  // Records a deferred error and leaves one error slot in place of n
  // arguments; false when the list cannot grow (status 7).
  bool defer(std::int32_t code, int n) {
    ErrorEntry e;
    e.status = code;
    for (int k = 0; k < 4; ++k) e.code[k] = m.record.code[k];
    e.position = m.line;
    for (int k = 0; k < 5; ++k) e.value[k] = m.record.value[k];
    CLEAR_EXEC_ERROR(m.record);
    const std::int32_t number = CAPTURE_EXEC_ERROR(m.ws, m.env, errors, e);
    if (number == 0) {
      status = eval_status::LIST_FULL;
      return false;
    }
    // Clamped so that the pop cannot go below an empty stack. With sp = 3 and n = 2, sp drops to 1
    // and the error lands in slot 2. Callers with no argument to replace push 0.0 first and pass
    // 1.
    n = std::min(std::max(n, 0), m.sp);
    m.sp -= n;
    // A pending number together with ref 0 marks an error slot; IFGOTO and the end of EVALEXP test
    // for this pair.
    m.stack[++m.sp] = Slot{0.0, tag::UNRESOLVED, 0, number};
    return true;
  }

  bool overflow() {
    ERRMSH(m.ws, m.env, Msg::ValueStackOverflow);
    status = eval_status::STACK_FULL;
    return false;
  }

  void push_variable(std::int32_t v) {
    double value = model.variable_value(v);
    upward().get_var_solution(m.ws, m.env, v, value);
    if (model.variable_kind(v) < FIXED_KIND) free_variable = true;
    m.stack[++m.sp] = Slot{value, tag::SCALAR, v, 0};
  }

  // One instruction at ip (left at its last word); false ends the evaluation.
  bool step(std::int32_t op, std::int32_t& ip) {
    const int k = m.env.constants.words_per_double > 0 ? m.env.constants.words_per_double : 2;
    const Operands layout = opcode_info(op).operands;
    // Read only when the layout has an integer operand; otherwise the next word belongs to a
    // literal or to the following instruction.
    const std::int32_t w1 = layout != Operands::None && layout != Operands::Double ? word(ip + 1) : 0;
    // Guarantees one free slot to the cases below; PUSHZ can push more and so checks again for
    // each.
    if (m.sp >= VALUE_STACK_SLOTS) return overflow();
    std::int32_t st = run_status::OK;
    switch (op) {
      case op::PUSHN:
        m.push_number(INTS_TO_DOUBLE(words_at(ip + 1), k));
        ip += k;
        return true;
      case op::PUSHV:
        ++ip;
        if (w1 >= 1) {
          push_variable(w1);
          return true;
        }
        m.record.code[2] = ip;
        // This slot is the one defer turns into the error, so the instruction still adds exactly
        // one slot.
        m.push_number(0.0);
        return defer(run_status::MISSING_VARIABLE, 1);
      case op::PUSHS: {
        const std::int32_t set = word(ip + 2);
        ip += 2;
        st = ensure_generated(m, model, set);
        if (st != run_status::OK) return set_not_ready(set);
        const std::int32_t v = attribute_element_of_tuple(m, model, w1, set);
        if (v > 0) {
          push_variable(v);
          return true;
        }
        m.push_number(0.0);
        return defer(run_status::MISSING_VARIABLE, 1);
      }
      // PUSHX k, and PUSH ATX k: the k-th primitive index of the candidate
      // member of a set condition (the frame holds the candidate).
      case op::PUSHX:
      case op::PUSH_ATX:
        ++ip;
        m.push_number(w1 >= 1 && w1 <= m.index_count ? m.index[w1] : 0.0);
        return true;
      case op::PUSHZ:
        ++ip;
        for (std::int32_t i = 0; i < w1; ++i) {
          if (m.sp >= VALUE_STACK_SLOTS) return overflow();
          m.push_number(0.0);
        }
        return true;
      case op::SETUP:
        ++ip;
        st = open_loop(m, model, w1);
        if (st == run_status::STACK_OVERFLOW) return overflow();
        return st == run_status::OK || set_not_ready(w1);
      case op::GETNEXT:
        ++ip;
        // Jump offsets count from the operand word, and the -1 allows for the ++ip of the loop in
        // EVALEXP. With GETNEXT at 10 and an operand of 5 at 11, ip becomes 15 and the next
        // instruction is read at 16.
        if (!next_member(m, model)) ip = ip + w1 - 1;
        return true;
      case op::GOTO:
        ++ip;
        ip = ip + w1 - 1;
        return true;
      case op::IFGOTO: {
        ++ip;
        const Slot c = m.top();
        --m.sp;
        // Returning false with status still OK ends the run with the error on top, where EVALEXP
        // finds and reports it.
        if (c.pending > 0 && c.ref == 0) {
          m.stack[++m.sp] = c;  // the error stands for the whole expression
          return false;
        }
        if (c.tag == tag::TEXT) {
          m.push_number(0.0);
          defer(run_status::WRONG_KIND, 1);
          return false;  // the error stands for the whole expression
        }
        if (c.value == 0.0) ip = ip + w1 - 1;
        return true;
      }
      case op::POPSET: close_loop(m); return true;
      case op::PUSH_INF:
        m.push_number(m.env.constants.infinity > 0.0 ? m.env.constants.infinity : ENGINE_INFINITY);
        return true;
      case op::PUSH_STR: {
        // A copy: making the temporary may compact the workspace, which
        // moves the code block.
        const std::string text(reinterpret_cast<const char*>(words_at(ip + 2)),
                               static_cast<std::size_t>(std::max(w1, 0)));
        std::int32_t block;
        st = m.new_text(text, block);
        // Moved on before st is tested, so that after a deferred error the run resumes behind the
        // text and not inside it.
        ip += text_operand_words(w1);
        if (st != run_status::OK) {
          m.push_number(0.0);
          return defer(st, 1);
        }
        m.stack[++m.sp] = Slot{static_cast<double>(w1), tag::TEXT, block, 0};
        return true;
      }
      case op::WRITE:
      case op::WRITEFOR:
        ++ip;
        write_values(m, model, w1, op == op::WRITEFOR);
        m.sp -= std::min(w1, m.sp);
        return true;
      case op::PUSHSETN:
        ++ip;
        if (w1 <= 0) {
          m.push_number(0.0);
          return true;
        }
        st = ensure_generated(m, model, w1);
        if (st != run_status::OK) return set_not_ready(w1);
        apply_function(m, model, op::PUSHSETN, w1, st);
        return st == run_status::OK || defer(st, 1);
      case op::CONVEXROW:
      case op::QCONVEXROW:
      case op::CONCAVEROW: return true;
      default: break;
    }
    // A negative arity means the code is not a solution query; otherwise q is also the number of
    // arguments an error slot replaces.
    if (const int q = solution_query_arity(model, op, w1); q >= 0) {
      if (layout != Operands::None) ++ip;
      solution_query(m, model, op, w1, st);
      return st == run_status::OK || defer(st, q);
    }
    const int n = std::max(function_arity(op, w1), 0);
    // ip must still be at the code here, because refuse measures the instruction from that word;
    // the operand is stepped over only afterwards.
    if (!apply_function(m, model, op, w1, st)) return refuse(op, ip);
    if (layout != Operands::None) ++ip;
    if (st == run_status::STACK_OVERFLOW) return overflow();
    return st == run_status::OK || defer(st, n);
  }

  bool set_not_ready(std::int32_t set) {
    status = eval_status::SET_NOT_READY;
    // EVALEXP returns this set number as the result along with the status.
    m.record.code[0] = set;
    return false;
  }

  // A refused code: its line, and a deferred error on the top slot.
  bool refuse(std::int32_t op, std::int32_t& ip) {
    PRINT_LINE(m.env, m.env.io.screen_unit, "UNSUPPORTED FUNCTION: " + fmt_i(op, 10));
    m.record.code[2] = ip - 2;
    const std::int64_t words = instruction_words(words_at(ip) - 1, 1, 2);
    // At least one word is counted, so the run always advances. A length of 3 adds 2 here, and the
    // loop's ++ip then reaches the next instruction.
    ip += static_cast<std::int32_t>(std::max<std::int64_t>(words, 1)) - 1;
    if (m.sp == 0) m.push_number(0.0);
    return defer(REFUSED_ENTRY_CODE, 1);
  }
};

}  // namespace

// Evaluates words first to last, both included. On entry a positive stop_position makes the run
// end at the first BEGROW; on return it holds the position where the run ended, except that a bad
// frame_count returns early and leaves it unchanged. The return value tells whether a variable of
// a free kind was pushed.
bool EVALEXP(std::int32_t* ws, TVKTYPE& env, std::int32_t code_block, std::int32_t first, std::int32_t last,
             const std::int32_t* frame, std::int32_t frame_count, std::int32_t, std::int32_t,
             std::int32_t& stop_position, std::int32_t& status, double& aux, double& result, ModelAccess* model) {
  aux = 0.0;
  result = 0.0;
  status = eval_status::OK;
  ModelAccess& tables = model != nullptr ? *model : model_tables(ws, env);
  Evaluator ev(ws, env, tables, code_block);
  Machine& m = ev.m;
  CLEAR_EXEC_ERROR(m.record);
  if (frame_count > INDEX_FRAME_LIMIT || frame_count < 0) {
    ERRMSH(ws, env, Msg::ValueStackOverflow);
    status = eval_status::STACK_FULL;
    return false;
  }
  // The frame counts from 0 and the index from 1, so frame[0] is what PUSHX 1 pushes.
  for (std::int32_t i = 0; i < frame_count; ++i) m.index[i + 1] = frame[i];
  m.index_count = frame_count;
  const bool stop_at_row = stop_position > 0;
  std::int32_t ip = first;
  for (; ip <= last; ++ip) {
    const std::int32_t op = ev.word(ip);
    m.position = ip;
    if (op <= 0 && is_opcode(op)) {
      if (op == op::ENDROW) break;
      if (op == op::BEGROW) {
        if (stop_at_row) break;
        continue;
      }
      if (op == op::LINEMARK) {
        // defer copies this line into each error it records, so the error can be reported at its
        // own line later.
        m.line = ev.word(ip + 1);
        env.executor.current_line = m.line;
      }
      ip += static_cast<std::int32_t>(instruction_words(ev.words_at(ip) - 1, 1, 2)) - 1;
      continue;
    }
    if (op > op::ROUNDDOWN || !is_opcode(op) || !accepted(op)) {
      if (!ev.refuse(op, ip)) break;
      continue;
    }
    if (!ev.step(op, ip)) break;
  }
  stop_position = ip;
  // Only the top slot is examined. The entry has to be fetched before RELEASE_ERROR_LIST below.
  if (ev.status == eval_status::OK && m.sp > 0 && m.top().pending > 0 && m.top().ref == 0) {
    const ErrorEntry e = FETCH_EXEC_ERROR(ws, env, ev.errors, m.top().pending);
    for (int k = 0; k < 4; ++k) env.run_error.msg_int[k + 1] = e.code[k];
    for (int k = 0; k < 3; ++k) env.run_error.msg_real[k] = e.value[k];
    for (int k = 3; k < 5; ++k) env.executor.run_error_value45[k - 3] = e.value[k];
    env.executor.current_line = e.position;
    status = e.status;
    // What result means depends on status: the first recorded real for DOMAIN, the set number for
    // SET_NOT_READY, otherwise the bottom slot's value.
    if (status == eval_status::DOMAIN) result = env.run_error.msg_real[0];
    else if (status == eval_status::SET_NOT_READY) result = env.run_error.msg_int[1];
    else result = m.stack[1].value;
  } else if (ev.status == eval_status::SET_NOT_READY) {
    status = ev.status;
    result = m.record.code[0];
  } else {
    status = ev.status;
    // Slot 1 is the bottom, since pushes increment sp first; an empty stack leaves the result at
    // 0.0.
    if (m.sp > 0) result = m.stack[1].value;
  }
  m.release_texts();
  RELEASE_ERROR_LIST(env, ev.errors);
  return ev.free_variable;
}

}  // namespace tv
