#include "executor/xecutes.h"

#include <omp.h>

#include <algorithm>

#include "compiler/instruction_list.h"
#include "executor/functions.h"
#include "executor/loops.h"
#include "executor/run_frame.h"
#include "executor/run_stops.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/stop_check.h"
#include "pelka_constants.h"

namespace tv {

namespace {

constexpr std::int32_t OPCODE_SKIPPED_WITH_OPERAND = PX_INS_USER_MARKER;
constexpr std::int32_t STATUS_ITEM_ALIVE = 9;  // keeps the status window alive, no figure
constexpr std::int32_t UNDEFINED_PUSH_TOLERATED = -2;
constexpr std::int32_t ROW_MAXIMIZE = 2;
constexpr std::int32_t ROW_MINIMIZE = -2;

// A full stack ends the run with status 100; the caller's error map reports
// it as message 85, so that the message shows once.
std::int32_t stack_overflow(RunFrame&) { return run_status::STACK_OVERFLOW; }

void mark_variable(RunFrame& f, std::int32_t v) {
  XecutesCells& c = f.cells;
  if (c.marked_list == nullptr || c.marked_count >= c.marked_capacity) return;
  c.marked_list[c.marked_count++] = v;
}

// Pushes variable v: its value, or an unresolved slot when it has none yet
// (in a symbolic run such a variable belongs to the row being defined).
void push_variable(RunFrame& f, std::int32_t v) {
  Slot s{f.model.variable_value(v), tag::SCALAR, v, 0};
  const bool known = f.m.execute ? f.model.variable_has_value(v) : f.model.variable_is_fixed(v);
  if (!known) {
    s.value = 0.0;
    s.pending = 1;
    if (!f.m.execute && std::find(f.row_vars.begin(), f.row_vars.end(), v) == f.row_vars.end()) f.row_vars.push_back(v);
  }
  f.m.stack[++f.m.sp] = s;
  if (!f.m.execute) mark_variable(f, v);
}

// A symbolic run meets a value it cannot know yet: the expression is
// unfinished; the record names the variable (or -1).
void stop_unfinished(RunFrame& f, std::int32_t variable) {
  f.cells.unfinished = 1;
  f.m.record.code[1] = variable > 0 ? variable : -1;
  f.m.record.code[2] = f.m.position;
  f.stopped_unfinished = true;
}

// PUSHS attribute set: the member tuple on top becomes the attribute element.
std::int32_t push_attribute_element(RunFrame& f, std::int32_t attribute, std::int32_t set) {
  const std::int32_t st = ensure_generated(f.m, f.model, set);
  if (st != run_status::OK) return st;
  const std::int32_t v = attribute_element_of_tuple(f.m, f.model, attribute, set);
  if (v < 1) {
    f.m.stack[++f.m.sp] = Slot{0.0, tag::UNRESOLVED, -1, 1};
    if (v == 0 && !f.m.execute) stop_unfinished(f, -1);  // a subscript not known yet
    return v == 0 ? run_status::OK : run_status::MISSING_VARIABLE;
  }
  push_variable(f, v);
  return run_status::OK;
}

// A captured error: the failing instruction's arguments become one error
// slot that notes the entry, and the run goes on.
bool capture(RunFrame& f, std::int32_t op, std::int32_t w1, std::int32_t status) {
  Machine& m = f.m;
  const int n = std::max(function_arity(op, w1), 0);
  ErrorEntry e;
  e.status = status;
  for (int k = 0; k < 4; ++k) e.code[k] = m.record.code[k];
  // The row being run (counted from 1 in this expression).
  if (e.code[3] == 0) e.code[3] = f.cells.rows_ended + 1;
  e.position = m.position;
  for (int k = 0; k < 5; ++k) e.value[k] = m.record.value[k];
  // The extra value: 1 when every operand was a numeric constant.
  bool constants = n > 0;
  for (int i = 0; i < n && i < m.sp; ++i) constants = constants && m.stack[m.sp - i].tag == tag::NUMBER;
  e.extra = constants ? 1.0 : 0.0;
  const std::int32_t number = CAPTURE_EXEC_ERROR(m.ws, m.env, f.errors, e);
  if (number == 0) return false;
  m.sp -= std::min(n, m.sp);
  m.stack[++m.sp] = Slot{0.0, tag::UNRESOLVED, 0, number};
  return true;
}

// IFGOTO's test of an undefined value: the run ends with the error captured
// for it, or with status 4 when the value is merely not known.
std::int32_t undefined_condition(RunFrame& f, const Slot& s) {
  if (s.ref == 0 && s.pending >= 1 && s.pending <= f.errors.count) {
    const ErrorEntry e = FETCH_EXEC_ERROR(f.m.ws, f.m.env, f.errors, s.pending);
    for (int k = 0; k < 4; ++k) f.m.record.code[k] = e.code[k];
    for (int k = 0; k < 5; ++k) f.m.record.value[k] = e.value[k];
    return e.status;
  }
  return run_status::WRONG_KIND;
}

// One run of the dispatch loop over first..last.
void dispatch(RunFrame& f, std::int32_t first, std::int32_t& last, std::int32_t& status) {
  Machine& m = f.m;
  TVKTYPE& env = m.env;
  const int k = env.constants.words_per_double > 0 ? env.constants.words_per_double : 2;
  if (env.trace_level >= 3)
    PRINT_LINE(env, env.io.output_unit, "      XECUTES: IP, IEND=" + fmt_i(first, 12) + fmt_i(last, 12));
  status = run_status::OK;
  for (std::int32_t ip = first; ip <= last; ++ip) {
    if (m.sp >= VALUE_STACK_SLOTS) {
      status = stack_overflow(f);
      return;
    }
    const std::int32_t op = f.word(ip);
    m.position = ip;
    if (!is_opcode(op)) {
      if (op == OPCODE_SKIPPED_WITH_OPERAND) {
        ++ip;
        continue;
      }
      PRINT_LINE(env, env.io.screen_unit, " Unsupported function code: " + fmt_i(op, 10));
      status = run_status::UNSUPPORTED;
      return;
    }
    std::int32_t st = run_status::OK;
    std::int32_t w1 = 0;
    const Operands layout = opcode_info(op).operands;
    if (layout != Operands::None && layout != Operands::NoInstruction && layout != Operands::Double && ip < last + 8)
      w1 = f.word(ip + 1);
    switch (op) {
      // PUSHN K words: a double constant.
      case op::PUSHN:
        m.push_number(INTS_TO_DOUBLE(f.words_at(ip + 1), k));
        ip += k;
        break;
      // PUSHV v: the variable's value; v < 1 is undefined (status 2 unless -2).
      case op::PUSHV:
        ++ip;
        if (w1 >= 1) {
          push_variable(f, w1);
        } else {
          m.stack[++m.sp] = Slot{0.0, tag::UNRESOLVED, -1, 1};
          if (w1 != UNDEFINED_PUSH_TOLERATED) {
            m.record.code[2] = ip;
            st = run_status::MISSING_VARIABLE;
          }
        }
        break;
      // PUSHS attribute set: the member tuple on top becomes the element.
      case op::PUSHS: {
        const std::int32_t set = f.word(ip + 2);
        ip += 2;
        st = push_attribute_element(f, w1, set);
        break;
      }
      // PUSHX i: loop index i as a constant.
      case op::PUSHX:
        ++ip;
        if (w1 < 1 || w1 > m.index_count) internal_stop("INDEX FRAME POSITION");
        m.push_number(m.index[w1]);
        break;
      // PUSHZ n: n zeros.
      case op::PUSHZ:
        ++ip;
        if (m.sp + w1 >= VALUE_STACK_SLOTS + 1) {
          status = stack_overflow(f);
          return;
        }
        for (std::int32_t i = 0; i < w1; ++i) m.push_number(0.0);
        break;
      // SETUP set: opens a loop over the set.
      // (A calculation loop of assignments runs on the fast numeric code.)
      case op::SETUP:
        if (m.execute && run_fast_loop(f, ip, ip, last, st)) {
          if (st == run_status::STACK_OVERFLOW) {
            status = st;
            return;
          }
          break;
        }
        ++ip;
        st = open_loop(m, f.model, w1);
        if (st == run_status::STACK_OVERFLOW) {
          status = st;
          return;
        }
        break;
      // GETNEXT offset: the next member, or out of the loop.
      case op::GETNEXT:
        ++ip;
        if (!next_member(m, f.model)) ip = ip + w1 - 1;
        break;
      // GOTO offset; every 100,000 jumps the stop code is polled.
      case op::GOTO:
        ++ip;
        if (++f.jumps >= JUMPS_PER_STOP_CHECK) {
          const std::int32_t code = CHECK_STOP(env);
          if (code != STOP_NONE) {
            status = STOP_RUN_STATUS(code);
            return;
          }
          f.jumps = 0;
        }
        ip = ip + w1 - 1;
        break;
      // IFGOTO offset: pops the condition; zero jumps.
      case op::IFGOTO: {
        ++ip;
        if (m.execute) {
          const double none = 0.0;
          host().STATUPD(&env.host.host_handle, &STATUS_ITEM_ALIVE, &none);
        }
        const Slot c = m.top();
        --m.sp;
        if (c.tag == tag::TEXT) {
          status = run_status::WRONG_KIND;
          return;
        }
        if (c.tag == tag::UNRESOLVED || c.pending > 0) {
          const bool captured = c.ref == 0 && c.pending >= 1 && c.pending <= f.errors.count;
          if (!m.execute && !captured) {
            stop_unfinished(f, c.tag == tag::SCALAR ? c.ref : -1);
            return;
          }
          status = undefined_condition(f, c);
          return;
        }
        if (c.value == 0.0) ip = ip + w1 - 1;
        break;
      }
      // POPSET: closes the innermost loop.
      case op::POPSET: close_loop(m); break;
      // PUSH INF: the engine's infinity.
      case op::PUSH_INF: m.push_number(env.constants.infinity > 0.0 ? env.constants.infinity : ENGINE_INFINITY); break;
      // PUSH STR L text-words: a text temporary.
      case op::PUSH_STR: {
        const std::int32_t length = w1;
        // A copy: making the temporary may compact the workspace, which
        // moves the code block.
        const std::string text(reinterpret_cast<const char*>(f.words_at(ip + 2)),
                               static_cast<std::size_t>(std::max(length, 0)));
        std::int32_t block;
        st = m.new_text(text, block);
        if (st == run_status::OK) m.stack[++m.sp] = Slot{static_cast<double>(length), tag::TEXT, block, 0};
        ip += text_operand_words(length);
        if (st != run_status::OK) {
          status = st;
          return;
        }
        break;
      }
      // PUSHSETN set: 1 when the tuple on top is a member of the set.
      case op::PUSHSETN:
        ++ip;
        if (w1 > 0) {
          st = ensure_generated(m, f.model, w1);
          if (st == run_status::OK && !apply_function(m, f.model, op::PUSHSETN, w1, st)) st = run_status::UNSUPPORTED;
        } else {
          m.push_number(0.0);
        }
        break;
      // PSHATREF a / PSHSTREF s / PROCPTR p: whole objects as arguments.
      case op::PSHATREF:
        ++ip;
        m.stack[++m.sp] = Slot{0.0, tag::ATTRIBUTE, w1, 0};
        break;
      case op::PSHSTREF:
        ++ip;
        m.stack[++m.sp] = Slot{0.0, tag::SET, w1, 0};
        break;
      case op::PROCPTR:
        ++ip;
        m.stack[++m.sp] = Slot{0.0, tag::PROCEDURE, w1, 0};
        break;
      // PUSHDEFARG: an argument left empty.
      case op::PUSHDEFARG: m.stack[++m.sp] = Slot{0.0, tag::OMITTED, -1, 0}; break;
      default: {
        if (op >= op::NEGATE && apply_function(m, f.model, op, w1, st)) {
          if (layout != Operands::None) ++ip;
          break;
        }
        if (!run_statement(f, op, ip, st)) {
          PRINT_LINE(env, env.io.screen_unit, " Unsupported function code: " + fmt_i(op, 10));
          status = run_status::UNSUPPORTED;
          return;
        }
        break;
      }
    }
    if (st != run_status::OK) {
      // Domain errors of the symbolic run are captured and the run goes on.
      if (!m.execute && st == run_status::DOMAIN && capture(f, op, w1, st)) {
        for (auto& c : m.record.code) c = 0;
        for (auto& v : m.record.value) v = 0.0;
        continue;
      }
      status = st;
      return;
    }
    if (f.stopped_unfinished) return;
  }
}

// End of a run: the temporary blocks go, the marked variables get their marks.
void finish(RunFrame& f) {
  f.m.release_texts();
  RELEASE_ERROR_LIST(f.m.env, f.errors);
  XecutesCells& c = f.cells;
  if (c.markers != nullptr && c.marked_list != nullptr)
    for (std::int32_t i = 0; i < c.marked_count; ++i) c.markers[c.marked_list[i] - 1] = 1;
}

void copy_record(const EXEC_ERROR_RECORD& from, EXEC_ERROR_RECORD& to) {
  for (int k = 0; k < 4; ++k)
    if (from.code[k] != 0) to.code[k] = from.code[k];
  for (int k = 0; k < 5; ++k)
    if (from.value[k] != 0.0) to.value[k] = from.value[k];
  to.first_text = from.first_text;
  to.second_text = from.second_text;
}

}  // namespace

void define_row(RunFrame& f, std::int32_t type) {
  XecutesCells& c = f.cells;
  auto& rows = c.rows;
  for (int i = 1; i <= f.m.index_count; ++i) rows[RL_FRAME].push_back(f.m.index[i]);
  rows[RL_FRAME_END].push_back(static_cast<std::int32_t>(rows[RL_FRAME].size()));
  rows[RL_EXPRESSION].push_back(c.expression);
  rows[RL_FRAME_HALF].push_back(0);
  rows[RL_TYPE].push_back(type);
  rows[RL_VARS].insert(rows[RL_VARS].end(), f.row_vars.begin(), f.row_vars.end());
  rows[RL_VARS_END].push_back(static_cast<std::int32_t>(rows[RL_VARS].size()));
  ++c.rows_ended;
  if (type == ROW_MAXIMIZE || type == ROW_MINIMIZE) c.objective_row = c.rows_ended;
  f.row_vars.clear();
}

void run_range(RunFrame& parent, std::int32_t block, std::int32_t first, std::int32_t last, std::int32_t& status) {
  RunFrame f(parent.m.ws, parent.m.env, parent.model, parent.cells, parent.record, block);
  f.m.execute = parent.m.execute;
  f.depth = parent.depth + 1;
  CLEAR_EXEC_ERROR(f.m.record);
  if (f.depth > PROCEDURE_DEPTH_LIMIT) {
    parent.m.record.code[0] = PROCEDURE_DEPTH_LIMIT;
    status = run_status::RECURSION;
    return;
  }
  try {
    dispatch(f, first, last, status);
  } catch (...) {
    RELEASE_ERROR_LIST(f.m.env, f.errors);
    throw;
  }
  copy_record(f.m.record, parent.m.record);
  // A failure inside a procedure is reported at the procedure's line.
  if (status != run_status::OK && f.m.line > 0) parent.m.line = f.m.line;
  f.m.release_texts();
  RELEASE_ERROR_LIST(f.m.env, f.errors);
}

void XECUTES_P(std::int32_t* ws, TVKTYPE& env, std::int32_t first, std::int32_t& last, bool execute,
               XecutesCells& cells, EXEC_ERROR_RECORD& record, std::int32_t& status, ModelAccess* model) {
  cells.rows_ended = cells.marked_count = cells.objective_row = cells.unfinished = 0;
  cells.convexity = cells.statements_run = cells.line_reached = 0;
  for (auto& list : cells.rows) list.clear();
  ModelAccess& tables = model != nullptr ? *model : model_tables(ws, env);
  RunFrame f(ws, env, tables, cells, record, main_code_block(env));
  f.m.execute = execute;
  CLEAR_EXEC_ERROR(f.m.record);
  f.m.record.first_text = record.first_text;
  f.m.record.second_text = record.second_text;
  try {
    dispatch(f, first, last, status);
  } catch (...) {
    finish(f);
    throw;
  }
  copy_record(f.m.record, record);
  cells.line_reached = f.m.line;
  finish(f);
}

void RUN_XECUTES_P(std::int32_t* ws, TVKTYPE& env, std::int32_t first, std::int32_t last, std::int32_t& status,
                   ModelAccess* model) {
  EXEC_ERROR_RECORD record;
  CLEAR_EXEC_ERROR(record);
  XecutesCells cells;
  XECUTES_P(ws, env, first, last, true, cells, record, status, model);
  if (status != run_status::OK) {
    // The message of this failure shows its own inserts, never those that an
    // earlier error left in the record.
    for (int k = 1; k <= 4; ++k) env.run_error.msg_int[k] = 0;
    for (double& v : env.run_error.msg_real) v = 0.0;
    for (double& v : env.executor.run_error_value45) v = 0.0;
    env.text.msg_text1.blank();
    env.text.msg_text2.blank();
    MERGE_EXEC_ERROR(ws, env, record);
    // The message lists the model line of the failing statement (none when
    // the run met no line mark, never a line of an earlier message).
    env.host.error_line = cells.line_reached;
    env.host.error_line_known = cells.line_reached > 0 ? 1 : 0;
  }
  env.executor.last_run_result = cells.statements_run;
}

void RUN_XECUTES_EXPR(std::int32_t* ws, TVKTYPE& env, std::int32_t code_block, std::int32_t start_block, std::int32_t k,
                      std::int32_t& status, ModelAccess* model) {
  const std::int32_t* starts = block_words(ws, env, start_block);
  const std::int32_t first = starts[k - 1];
  const std::int32_t last = starts[k] - 1;
  std::int32_t& cell = main_code_block(env);
  const std::int32_t saved = cell;
  cell = code_block;
  try {
    RUN_XECUTES_P(ws, env, first, last, status, model);
  } catch (...) {
    cell = saved;
    throw;
  }
  cell = saved;
}

}  // namespace tv
