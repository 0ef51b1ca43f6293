// Statements of calculation and procedure sections and the declaration
// opcodes, as XECUTES_P runs them.
#include <algorithm>
#include <cmath>
#include <string>

#include "binding/api_params.h"
#include "compiler/instruction_list.h"
#include "executor/charts.h"
#include "executor/exec_error.h"
#include "executor/functions.h"
#include "executor/helpers.h"
#include "executor/integrate.h"
#include "executor/link_statement.h"
#include "executor/rank_sort.h"
#include "executor/run_frame.h"
#include "executor/solution_queries.h"
#include "executor/system_command.h"
#include "kernel/diversion.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/params.h"
#include "kernel/run_time.h"
#include "kernel/stop_check.h"
#include "kernel/upward_services.h"
#include "model/object_names.h"
#include "model/stochastic_data.h"

namespace tv {

namespace {

constexpr std::int32_t ROW_ASSIGNMENT = 0;
constexpr std::int32_t STATUS_BAD_ASSIGNMENT = 18;  // (225) not a simple assignment
constexpr std::int32_t STATUS_DIVERT_FAILED = 75;   // (7) the file could not be opened
constexpr std::int32_t MODE_DEBUG = -1;
constexpr std::int32_t STATUS_WARN_MISUSED = 1;        // (65)
constexpr std::int32_t STATUS_DOMAIN_MISUSED = 8;      // (71) a variable-domain function
constexpr std::int32_t STATUS_BLOCKROW_MISUSED = 119;  // (358)

void drop(Machine& m, int n) { m.sp -= std::min(n, m.sp); }

// ---- assignments ----

std::int32_t end_statement(RunFrame& f, std::int32_t type) {
  Machine& m = f.m;
  ++f.cells.statements_run;
  if (!m.execute) {
    define_row(f, type);
    m.sp = 0;
    m.release_texts();
    return run_status::OK;
  }
  if (type == ROW_ASSIGNMENT) {
    if (m.sp < 2) return STATUS_BAD_ASSIGNMENT;
    const Slot target = m.below(1);
    const Slot value = m.top();
    if (target.tag != tag::SCALAR || target.ref < 1) return STATUS_BAD_ASSIGNMENT;
    if (value.tag == tag::TEXT) return run_status::WRONG_KIND;
    // A value that is not known (a name without a value): message 69 reads
    // its first integer insert as a row of the solver library, so nothing
    // is put there.
    if (value.tag == tag::UNRESOLVED || value.pending > 0) return run_status::DOMAIN;
    f.model.fix_variable(target.ref, value.value);
  }
  m.sp = 0;
  m.release_texts();
  return run_status::OK;
}

// ---- statements with counted arguments ----

std::int32_t stop_statement(RunFrame& f, int n) {
  Machine& m = f.m;
  m.record.second_text.set(joined_values(m, f.model, n));
  m.env.host.error_line = m.line;
  m.env.host.error_line_known = 1;
  drop(m, n);
  return run_status::STOPPED;
}

std::int32_t set_statement(RunFrame& f, int n) {
  Machine& m = f.m;
  if (n != 2 || m.below(1).tag != tag::TEXT || m.top().tag == tag::TEXT)
    return run_status::BAD_SET_ARGUMENT;
  std::string key = m.text_of(m.below(1));
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const double v = m.top().value;
  if (std::fabs(v) > 2147483640.0) return run_status::BAD_SET_ARGUMENT;
  const SetParamStatus st =
      SET_PARAM_BY_NAME(m.ws, m.env, key, static_cast<std::int32_t>(std::lround(v)), v);
  drop(m, n);
  return st == SetParamStatus::Set ? run_status::OK : run_status::BAD_SET_ARGUMENT;
}

std::int32_t message_box(RunFrame& f, int n, bool pause) {
  Machine& m = f.m;
  const std::string text = joined_values(m, f.model, n);
  drop(m, n);
  if (!pause) {
    host().SIGBOXF(text.c_str(), 1);
    return run_status::OK;
  }
  const auto len = static_cast<std::int32_t>(text.size());
  const int answer = host().PAWS(&m.env, text.c_str(), 1, &len);
  return answer == 1 ? run_status::INTERRUPTED : run_status::OK;
}

std::int32_t divert_statement(RunFrame& f, int n) {
  Machine& m = f.m;
  if (n == 0) {
    RVRTOUT(m.env);
    return run_status::OK;
  }
  if (m.below(n - 1).tag != tag::TEXT) return run_status::TEXT_EXPECTED;
  const std::string name = m.text_of(m.below(n - 1));
  drop(m, n);
  if (DVRTOUT(m.env, name) != DIVERT_OK) {
    m.record.first_text.set(name);
    return STATUS_DIVERT_FAILED;
  }
  return run_status::OK;
}

// @APISET( id, 'INT' | 'DOUBLE', value) adds to the custom solver-parameter
// list; @APISET( 'DEFAULT') empties it.
std::int32_t apiset_statement(RunFrame& f, int n) {
  Machine& m = f.m;
  if (n == 1 && m.top().tag == tag::TEXT) {
    std::string word = m.text_of(m.top());
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word != "DEFAULT") return run_status::BAD_APISET;
    APISET_CLEAR(m.env);
    drop(m, n);
    return run_status::OK;
  }
  if (n != 3 || m.below(2).tag == tag::TEXT || m.below(1).tag != tag::TEXT ||
      m.top().tag == tag::TEXT)
    return run_status::BAD_APISET;
  std::string type = m.text_of(m.below(1));
  for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (type != "INT" && type != "DOUBLE") return run_status::BAD_APISET;
  std::int32_t st = 0;
  APISET_STORE(m.ws, m.env, m.below(2).value, type == "INT" ? 0.0 : 1.0, m.top().value, st);
  drop(m, n);
  return st == 0 ? run_status::OK : run_status::NO_TEXT_MEMORY;
}

// @INSERT( S, i1, .., id): a new member of a derived set.
std::int32_t insert_statement(RunFrame& f, std::int32_t set) {
  Machine& m = f.m;
  const std::int32_t d = std::max(f.model.set_dimension(set), 1);
  if (m.sp < d) internal_stop("VALUE STACK UNDERFLOW");
  std::int32_t tuple[INDEX_FRAME_LIMIT];
  for (std::int32_t i = 0; i < d; ++i) {
    const Slot& s = m.stack[m.sp - d + 1 + i];
    if (s.tag == tag::TEXT || s.tag == tag::UNRESOLVED || s.pending > 0) return run_status::BAD_IN_INDEX;
    tuple[i] = static_cast<std::int32_t>(std::lround(s.value));
  }
  drop(m, d);
  m.record.code[1] = set;
  switch (f.model.insert_member(set, tuple)) {
    case 0: case 2: return run_status::OK;  // added, or a member already
    case 1: return run_status::NO_TEXT_MEMORY;
    default: return run_status::BAD_IN_INDEX;
  }
}

std::int32_t release_statement(RunFrame& f) {
  Machine& m = f.m;
  const Slot s = m.top();
  if (s.tag != tag::SCALAR || s.ref < 1) return run_status::BAD_RELEASE;
  f.model.release_variable(s.ref);
  drop(m, 1);
  return run_status::OK;
}

// ---- procedures and integrals ----

// Runs procedure p in a frame of its own over the procedure's code.
std::int32_t call_procedure(RunFrame& f, std::int32_t p) {
  std::int32_t block = 0, first = 0, last = 0;
  if (!f.model.procedure_code(p, block, first, last)) internal_stop("UNKNOWN PROCEDURE");
  std::int32_t st = run_status::OK;
  run_range(f, block > 0 ? block : f.code_block, first, last, st);
  return st;
}

// @INTEGRAL( PROC, X, A, B, Y): the procedure sets Y from X.
std::int32_t integral(RunFrame& f) {
  Machine& m = f.m;
  if (m.sp < 5) internal_stop("VALUE STACK UNDERFLOW");
  const Slot* a = &m.stack[m.sp - 4];
  auto bound = [](const Slot& s) { return s.tag == tag::SCALAR || s.tag == tag::NUMBER; };
  if (a[0].tag != tag::PROCEDURE || a[1].tag != tag::SCALAR || !bound(a[2]) || !bound(a[3]) ||
      a[4].tag != tag::SCALAR) {
    m.record.code[0] = 1;
    return run_status::BAD_CALC_COMMAND;
  }
  const std::int32_t proc = a[0].ref, x = a[1].ref, y = a[4].ref;
  const double lo = a[2].value, hi = a[3].value;
  const double saved_x = f.model.variable_value(x), saved_y = f.model.variable_value(y);
  const bool had_x = f.model.variable_has_value(x), had_y = f.model.variable_has_value(y);
  auto restore = [&] {
    if (had_x) f.model.set_variable_value(x, saved_x); else f.model.release_variable(x);
    if (had_y) f.model.set_variable_value(y, saved_y); else f.model.release_variable(y);
  };
  // PROCEDURE_VALUE: X and Y are put back after every evaluation.
  const Integrand fn = [&](double at, std::int32_t& status) {
    f.model.set_variable_value(x, at);
    status = call_procedure(f, proc);
    const double v = status == 0 ? f.model.variable_value(y) : 0.0;
    restore();
    return v;
  };
  std::int32_t st = run_status::OK;
  const double value = SIMPSON_INTEGRAL(fn, lo, hi, st);
  if (st != run_status::OK) return st;
  drop(m, 5);
  m.push_number(value);
  return run_status::OK;
}

// ---- statements that call the solve driver ----

std::int32_t solver_mode(std::int32_t op) {
  switch (op) {
    case op::SOLVE: return 8;
    case op::GEN: return 9;
    case op::PICTURE: return 10;
    case op::SMPI: return 11;
    case op::GENXDE: return 15;
    case op::GENDUAL: return 17;
    case op::SMPS: return 18;
    case op::GENSCEN: return 20;
    case op::STATS: return 21;
    default: return MODE_DEBUG;
  }
}

std::int32_t run_solver(RunFrame& f, std::int32_t op, std::int32_t count,
                        const std::int32_t* submodels, std::string_view file = {}, std::int32_t argument = 0) {
  Machine& m = f.m;
  TVKTYPE& env = m.env;
  if (m.sp + count >= VALUE_STACK_SLOTS) return run_status::STACK_OVERFLOW;
  std::int32_t list[VALUE_STACK_SLOTS];
  for (std::int32_t i = 0; i < count; ++i) list[i] = submodels[i];
  const double elapsed = std::round(CLOCKGETRUNTIME(env));
  const std::int32_t limit = icell(env, prm::TIMLIM);
  // Each solve that a section starts may show its stop message once.
  env.host.print_once_count = 0;
  if (op == op::DEBUG) {
    upward().dodebug(m.ws, env, MODE_DEBUG, count, list);
  } else {
    std::int32_t st = 0;
    upward().solver(m.ws, env, solver_mode(op), count, list, argument, file, st);
  }
  host().PRINTB();
  switch (env.host.stop_code) {
    case STOP_INTERRUPT: return run_status::INTERRUPTED;
    case STOP_TIME_LIMIT:
      if (limit <= 0 || elapsed >= limit) return run_status::TIME_LIMIT;
      break;
    case STOP_SOLVER:
      if (icell(env, prm::KILLSC) != 0) return run_status::SOLVER_STOP;
      break;
    default: break;
  }
  env.host.stop_code = STOP_NONE;
  env.host.print_once_count = 0;
  return run_status::OK;
}

// @SOLU( [show_all [, object [, caption]]]): the solution report, of every
// value (show_all 1, the default) or of the nonzero ones, for the object's
// names, under a caption.
std::int32_t solu_statement(RunFrame& f, int n) {
  Machine& m = f.m;
  if (n > m.sp) internal_stop("VALUE STACK UNDERFLOW");
  std::int32_t show_all = 1;
  std::string pattern, caption;
  const Slot* a = &m.stack[m.sp - n + 1];
  if (n >= 1) {
    if (a[0].tag == tag::TEXT) return run_status::WRONG_KIND;
    show_all = static_cast<std::int32_t>(std::lround(a[0].value));
  }
  if (n >= 2) {
    switch (a[1].tag) {
      case tag::ATTRIBUTE: pattern = object_name(m.ws, m.env, ObjectKind::Attribute, a[1].ref); break;
      case tag::SCALAR: pattern = f.model.variable_name(a[1].ref); break;
      case tag::ROW: pattern = f.model.row_name(a[1].ref); break;
      case tag::ROW_OBJECT: pattern = row_object_name(m.ws, m.env, a[1].ref); break;
      case tag::TEXT: pattern = m.text_of(a[1]); break;
      default: return run_status::NAME_ARGUMENT;
    }
  }
  if (n >= 3) {
    if (a[2].tag != tag::TEXT) return run_status::TEXT_EXPECTED;
    caption = m.text_of(a[2]);
  }
  drop(m, n);
  upward().solution_report(m.ws, m.env, show_all, caption, pattern, -1);
  host().PRINTB();
  return run_status::OK;
}

// The stochastic declarations: stages, distributions, outcome tables,
// correlations, sample sizes, chance-constrained sets.
bool is_stochastic_declaration(std::int32_t op) {
  return op == op::SPDISTTABLE || op == op::SPCHANCE || (op >= op::SPDISTSMST && op <= op::SPSTGVAR);
}

// The declarations that name a row, their last argument.
bool names_row(std::int32_t op) { return op == op::SPSTGROW || op == op::SPCHANCE; }

// PUSHSR row as the last argument of a stochastic declaration: the
// subscripts on top name the row, which need not be generated yet; the
// frame keeps the row object and the member numbers.
std::int32_t push_row_reference(RunFrame& f, std::int32_t object) {
  Machine& m = f.m;
  const std::int32_t d = f.model.row_dimension(object);
  if (d > m.sp) internal_stop("VALUE STACK UNDERFLOW");
  f.declaration_row.assign(1, object);
  for (std::int32_t k = 0; k < d; ++k) {
    const Slot& s = m.stack[m.sp - d + 1 + k];
    if (s.tag == tag::TEXT) return run_status::WRONG_KIND;
    const double x = s.tag == tag::UNRESOLVED || s.pending > 0 ? 0.0 : s.value;
    f.declaration_row.push_back(x >= 1.0 && x <= 2147483647.0 ? static_cast<std::int32_t>(std::lround(x)) : 0);
  }
  m.sp -= d;
  m.stack[++m.sp] = Slot{0.0, tag::ROW, -1, 0};
  return run_status::OK;
}

// A stochastic declaration that a calculation section or a procedure runs:
// its arguments as they stand are kept with the compiled model, and every
// generation applies them, before the model sections' own, as it applies
// those (the same checks and messages).
std::int32_t stochastic_declaration(RunFrame& f, std::int32_t op) {
  Machine& m = f.m;
  const std::int32_t n = m.sp - std::min(f.statement_sp, m.sp);
  RecordedDeclaration d;
  d.opcode = op;
  d.line = m.line;
  bool row_taken = false;
  for (std::int32_t k = 1; k <= n; ++k) {
    const Slot& s = m.stack[m.sp - n + k];
    d.args.push_back(RecordedArgument{s.value, s.tag, s.ref, s.pending});
    if (s.tag == tag::TEXT) {
      if (d.text.empty() && d.text2.empty()) d.text = m.text_of(s);
      else if (d.text2.empty()) d.text2 = m.text_of(s);
    }
    if (s.tag == tag::ROW && !row_taken) {
      d.row = f.declaration_row;
      row_taken = true;
    }
  }
  f.declaration_row.clear();
  drop(m, n);
  // A symbolic run declares nothing: the generator applies a model
  // section's declarations itself.
  if (!m.execute) return run_status::UNSUPPORTED;
  // (a workspace short of room: the generator's out-of-memory message)
  if (!RECORD_CALC_DECLARATION(m.ws, m.env, d)) return run_status::NO_TEXT_MEMORY;
  return run_status::OK;
}

// Declarations of model sections: their bodies store bounds, types, set
// memberships and distributions for the model generator.
bool is_generator_declaration(std::int32_t op) {
  return (op >= op::IMPORT && op <= op::SPSTGVAR && op != op::BEGSUBSCR &&
          op != op::ENDSUBSCR && op != op::SPDISTTABLE) ||
         op == op::PRIORITY || op == op::SEMIC || op == op::SLBND || op == op::SUBND ||
         op == op::BND || op == op::FREE || op == op::BIN || op == op::GIN;
}

// TEXT / POINTER / OLE / ODBC direction n m [pairs]: a data-interface
// statement. Input takes the n targets and the m arguments on top of the
// stack; output the n arguments, and m (object, item kind) pairs follow the
// instruction (pairs of object 0 are passed over).
std::int32_t data_io_statement(RunFrame& f, std::int32_t op, std::int32_t& ip) {
  Machine& m = f.m;
  const std::int32_t direction = f.word(ip + 1), n = f.word(ip + 2), count = f.word(ip + 3);
  if (direction == IO_BEGIN_WRITE_LIST) {
    ip += 3;
    if (m.execute) f.begin_io_capture();
    return run_status::OK;
  }
  DataIoRequest r;
  r.function = op == op::TEXT ? DataIoFunction::Text
               : op == op::POINTER ? DataIoFunction::Pointer
               : op == op::OLE ? DataIoFunction::Spreadsheet
                               : DataIoFunction::Database;
  r.section = DataIoSection::Calc;
  r.output = direction == 1;
  std::int32_t p = ip + 4;
  if (r.output)
    for (std::int32_t k = 0; k < count; p += 2) {
      const std::int32_t object = f.word(p), kind = f.word(p + 1);
      if (object == IO_SKIP_ITEM) continue;
      r.items.push_back({object, kind});
      ++k;
    }
  ip = p - 1;
  const std::int32_t targets = r.output ? 0 : n;
  const std::int32_t arguments = r.output ? n : count;
  if (targets + arguments > m.sp) return STATUS_BAD_ASSIGNMENT;
  const std::int32_t base = m.sp - targets - arguments;
  for (std::int32_t k = 1; k <= targets; ++k) {
    const Slot& s = m.stack[base + k];
    if (s.tag == tag::SCALAR) r.targets.push_back({NK_SCALAR, s.ref});
    else if (s.tag == tag::ATTRIBUTE) r.targets.push_back({NK_ATTRIBUTE, s.ref});
    else return STATUS_BAD_ASSIGNMENT;
  }
  const bool numbers = op == op::POINTER;
  for (std::int32_t k = 1; k <= arguments; ++k) {
    const Slot& s = m.stack[base + targets + k];
    const bool text = s.tag == tag::TEXT;
    if (text == numbers) return numbers ? run_status::NUMBER_EXPECTED : run_status::TEXT_EXPECTED;
    DataIoArgument a;
    a.is_text = text;
    a.number = s.value;
    if (text) a.text = m.text_of(s);
    r.arguments.push_back(std::move(a));
  }
  drop(m, targets + arguments);
  if (!m.execute) return run_status::OK;
  std::int32_t code = 0;
  upward().data_io(m.ws, m.env, r, code);
  f.end_io_capture();
  if (code != run_status::OK) LOAD_EXEC_ERROR(m.ws, m.env, m.record);
  return code;
}

}  // namespace

bool run_statement(RunFrame& f, std::int32_t op, std::int32_t& ip, std::int32_t& status) {
  Machine& m = f.m;
  const Operands layout = opcode_info(op).operands;
  const std::int32_t w1 = layout != Operands::None && layout != Operands::NoInstruction ? f.word(ip + 1) : 0;
  status = run_status::OK;
  switch (op) {
    // LINEMARK line: the model line of what follows.
    case op::LINEMARK: m.line = w1; ++ip; return true;
    // NOP ) w, ROWNAME r: one operand, nothing to do here.
    case op::NOP_RPAREN: case op::ROWNAME: ++ip; return true;
    // Markers of statements, conditions, subscripts and generation.
    // BEGROW: a new row (its variables are collected from here).
    case op::BEGROW:
      f.row_vars.clear();
      f.statement_sp = m.sp;
      return true;
    case op::BEGFOR: case op::ENDFOR: case op::BEGCND: case op::ENDCND:
    case op::BEGSUBSCR: case op::ENDSUBSCR: case op::NOP: case op::STOPGEN: case op::BEGINGEN:
      return true;
    // ENDROW type: an assignment stores its value; every statement drops the stack.
    case op::ENDROW: ++ip; status = end_statement(f, w1); return true;
    // CONVEXROW, QCONVEXROW, CONCAVEROW: the relation's convexity.
    case op::CONVEXROW: case op::QCONVEXROW: case op::CONCAVEROW:
      f.cells.convexity = op;
      return true;
    // WRITE n / WRITEFOR n: writes n values.
    case op::WRITE: case op::WRITEFOR:
      ++ip;
      if (m.execute) write_values(m, f.model, w1, op == op::WRITEFOR);
      drop(m, w1);
      return true;
    case op::STOP: ++ip; status = stop_statement(f, w1); return true;
    case op::SET: ++ip; status = set_statement(f, w1); return true;
    case op::OKBOX: ++ip; status = message_box(f, w1, false); return true;
    case op::PAUSE: ++ip; status = message_box(f, w1, true); return true;
    case op::DIVERT: ++ip; status = divert_statement(f, w1); return true;
    case op::RELEASE: status = release_statement(f); return true;
    // EXECPROC p: runs procedure p.
    case op::EXECPROC: ++ip; status = call_procedure(f, w1); return true;
    case op::INTEGRAL: status = integral(f); return true;
    // SOLVE n m1..mn and the other statements of the solve driver.
    case op::SOLVE: case op::GEN: case op::PICTURE: case op::GENXDE: case op::GENDUAL:
    case op::STATS: case op::DEBUG: {
      const std::int32_t n = std::max(w1, 0);
      status = run_solver(f, op, n, f.words_at(ip + 2));
      ip += 1 + n;
      return true;
    }
    // SMPS n / SMPI n: the file name and submodels are arguments.
    case op::SMPS: case op::SMPI: {
      ++ip;
      std::int32_t subs[VALUE_STACK_SLOTS];
      int count = 0;
      std::string file;
      for (int i = w1 - 1; i >= 0; --i) {
        const Slot& s = m.stack[m.sp - i];
        if (s.tag == tag::TEXT) file = m.text_of(s);
        else subs[count++] = static_cast<std::int32_t>(s.value);
      }
      drop(m, w1);
      status = run_solver(f, op, count, subs, file);
      return true;
    }
    // GENSCEN 1: the scenario number is the argument; the whole model.
    case op::GENSCEN: {
      ++ip;
      const Slot s = m.top();
      drop(m, w1);
      if (s.tag == tag::TEXT) {
        status = run_status::WRONG_KIND;
        return true;
      }
      const double k = std::clamp(s.value, -2147483648.0, 2147483647.0);
      status = run_solver(f, op, 0, nullptr, {}, static_cast<std::int32_t>(std::lround(k)));
      return true;
    }
    case op::APISET: ++ip; status = apiset_statement(f, w1); return true;
    case op::SOLU: ++ip; status = solu_statement(f, w1); return true;
    // RANK n / SORT n, then n (object, order code) pairs.
    case op::RANK: case op::SORT: {
      const std::int32_t n = std::max(w1, 0);
      status = rank_sort_statement(f, op, n, f.words_at(ip + 2));
      ip += 1 + 2 * n;
      return true;
    }
    case op::INSERT: ++ip; status = insert_statement(f, w1); return true;
    // OLE dir n m [pairs]: spreadsheet input (n targets, m texts) or output
    // (n texts, m items).
    case op::OLE:
      status = spreadsheet_statement(f, ip);
      ip += static_cast<std::int32_t>(instruction_words(f.words_at(ip) - 1, 1, 2)) - 1;
      return true;
    // ODBC dir n m [pairs]: database input (n targets, m texts) or output
    // (n texts, m items).
    case op::ODBC:
      status = database_statement(f, ip);
      ip += static_cast<std::int32_t>(instruction_words(f.words_at(ip) - 1, 1, 2)) - 1;
      return true;
    case op::TEXT: case op::POINTER:
      status = data_io_statement(f, op, ip);
      return true;
    case op::CHART: case op::CHARTBAR: case op::CHARTBUBBLE: case op::CHARTCONTOUR:
    case op::CHARTCURVE: case op::CHARTHIST: case op::CHARTLINE: case op::CHARTNETARC:
    case op::CHARTNETNODE: case op::CHARTPIE: case op::CHARTRADAR: case op::CHARTSCATTER:
    case op::CHARTSURFACE: case op::CHARTPCURVE: case op::CHARTPCONTOU: case op::CHARTPSURFAC:
    case op::CHARTTORNADO:
      ++ip;
      status = chart_statement(f, op, w1);
      return true;
    case op::DUAL: case op::STATUS: case op::RANGEU: case op::RANGED: case op::ITERS: case op::OBJBND:
      solution_query(m, f.model, op, w1, status);
      return true;
    // PUSHSR row: the row of the subscripts on top, with its slack or surplus.
    case op::PUSHSR:
      ++ip;
      if (names_row(f.word(ip + 1))) status = push_row_reference(f, w1);
      else solution_query(m, f.model, op, w1, status);
      return true;
    // ROWVEC r: a row over sets, whole, as an argument.
    case op::ROWVEC:
      ++ip;
      m.stack[++m.sp] = Slot{0.0, tag::ROW_OBJECT, w1, 0};
      return true;
    // PUSHSUBM s: a submodel as the argument of a statement.
    case op::PUSHSUBM:
      ++ip;
      m.stack[++m.sp] = Slot{static_cast<double>(w1), tag::SUBMODEL, w1, 0};
      return true;
    // SPLOADSCENE: the scenario number on top; its stored solution becomes current.
    case op::SPLOADSCENE:
      if (m.execute) status = load_scenario_statement(m);
      else drop(m, 1);
      return true;
    case op::SPNMSCEN: case op::SPPRSCEN: case op::SPMEAN: case op::SPSTDDEV: case op::SPMIN: case op::SPMAX:
      solution_query(m, f.model, op, w1, status);
      return true;
    // SPDISTTABLE n, SPCHANCE n: stochastic declarations with a count.
    case op::SPDISTTABLE: case op::SPCHANCE:
      ++ip;
      status = stochastic_declaration(f, op);
      return true;
    // SYSTEM: the command text on top becomes the command's exit status.
    case op::SYSTEM: {
      if (m.sp < 1) internal_stop("VALUE STACK UNDERFLOW");
      Slot& arg = m.top();
      if (arg.tag != tag::TEXT) { status = run_status::TEXT_EXPECTED; return true; }
      const double code = m.execute ? RUN_SYSTEM_COMMAND(m.text_of(arg)) : 0.0;
      arg = Slot{code, tag::NUMBER, -1, 0};
      return true;
    }
    default: break;
  }
  if (is_stochastic_declaration(op)) {
    status = stochastic_declaration(f, op);
    return true;
  }
  if (is_generator_declaration(op)) {
    // The model generator applies the variable domains of model sections; a
    // calculation or procedure section has no model to declare them for.
    status = op == op::BLOCKROW ? STATUS_BLOCKROW_MISUSED
             : op == op::WARN   ? STATUS_WARN_MISUSED
             : op == op::IMPORT ? run_status::UNSUPPORTED
                                : STATUS_DOMAIN_MISUSED;
    return true;
  }
  return false;
}

}  // namespace tv
