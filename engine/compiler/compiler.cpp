#include "compiler/compiler.h"

#include <algorithm>
#include <string>

#include "compiler/actions.h"
#include "compiler/compile_context.h"
#include "compiler/grammar.h"
#include "kernel/fortran_format.h"
#include "kernel/line_writer.h"
#include "kernel/params.h"
#include "model/name_table.h"

namespace tv {
namespace {

constexpr std::int32_t TRACE_STATES = 2;
constexpr std::int32_t TRACE_TOKENS = 4;

using cmp::Call;

void trace(TVKTYPE& env, const std::string& line) { PRINT_LINE(env, env.io.output_unit, line); }

// A parenthesis is open: a subscript, an argument list or a loop.
bool parenthesis_open(const Call& c) {
  for (const cmp::StackEntry& e : c.stack)
    if (e.kind != cmp::Entry::Operator) return true;
  return false;
}

// The first token of a statement opens it.
void open_statement(Call& c, std::int32_t t, State next) {
  const bool model_header = next == State::ModelHeader || next == State::ModelName || next == State::ModelHeaderEnd;
  if (c.open || model_header) return;
  if (cmp::opens_without_code(next)) {
    c.open = true;
    return;
  }
  if (t == tok::FOR || t == tok::IFC || t == tok::SUBMODEL || t == tok::WHILE) {
    if (t == tok::FOR) c.outline_model_statement();
    c.open = true;
    c.no_row = true;
    return;
  }
  if (t == tok::END || t == tok::CALC_COLON || t == tok::CALC_BLANK || t == tok::ELSE || t == tok::ENDSUBMODEL) return;
  // The tokens that close a block or an empty statement open no row.
  if (t == tok::RPAREN || t == tok::SEMI || t == tok::RPAREN_SEMI) return;
  c.outline_model_statement();
  c.open_row();
}

// The name tables whose buckets the cache does not hold: a table of more
// buckets than this.
constexpr std::int32_t LARGE_HASH = 1 << 15;
// Characters of the next statement read ahead at most.
constexpr int LOOK_AHEAD = 512;

bool name_start(char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_'; }
bool name_part(char b) { return name_start(b) || (b >= '0' && b <= '9'); }
char upper_case(char b) { return b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : b; }

// A statement of a large model looks up each of its names in tables too
// large for the cache, and each search would wait for memory in turn. So
// when a statement begins, the names of the one after it (what the compile
// buffer holds of it, up to its ';') have their buckets asked for in every
// large table: their searches find them in the cache. A hint only: nothing
// is changed, and the compile reads the text as it always does.
void prefetch_next_statement(std::int32_t* ws, const TVKTYPE& env) {
  const NameTable* large[4];
  int n = 0;
  for (NameKind kind : {NK_SET, NK_ATTRIBUTE, NK_SCALAR, NK_ROW}) {
    const NameTable& t = env.compiler.tables.names[kind];
    if (t.hash_size > LARGE_HASH) large[n++] = &t;
  }
  if (n == 0) return;
  const CompilerState& cb = env.compiler;
  const char* b = cb.buffer;
  int p = std::max(cb.buffer_cursor, 0);
  const int end = std::min(cb.buffer_end, COMPILE_BUFFER_CAPACITY);
  while (p < end && b[p] != ';') ++p;
  const int stop = std::min(end, p + LOOK_AHEAD);
  for (++p; p < stop && b[p] != ';';) {
    if (!name_start(b[p])) {
      ++p;
      continue;
    }
    const bool function = b[p - 1] == '@';
    char name[NAME_WIDTH];
    int length = 0;
    for (; p < stop && name_part(b[p]); ++p)
      if (length < NAME_WIDTH) name[length++] = upper_case(b[p]);
    if (function) continue;
    const std::int32_t check = NAME_CHECK(std::string_view(name, static_cast<std::size_t>(length)));
    for (int k = 0; k < n; ++k) NAMETAB_PREFETCH(ws, env, *large[k], check);
  }
}

void read_symbol(Call& c, std::int32_t& status) {
  const State s = c.state;
  cmp::ScanSetup setup;
  cmp::scan_setup(c, setup);
  std::int32_t& mode = c.env.compiler.name_scan_mode;
  const std::int32_t saved = mode;
  if (setup.member_names) mode = 1;
  GETSYM(c.ws, c.env, MODEL_TOKENS, &TRANSITIONS.token[state_first(s)], state_length(s), setup.options, c.sym, status,
         static_cast<int>(s));
  mode = saved;
}

}  // namespace

void COMPILER(std::int32_t* ws, TVKTYPE& env, std::int32_t& state, std::int32_t& insert, std::int32_t& calc_mode,
              std::int32_t& procedure, std::int32_t& submodel, std::int32_t outline_mode, std::int32_t& thread_safe,
              std::int32_t& status) {
  Call c(ws, env);
  c.state = state_of(state);
  c.calc_mode = calc_mode;
  c.procedure = procedure;
  c.submodel = submodel;
  c.outline_mode = outline_mode;
  c.unarym = icell(env, prm::UNARYM);
  c.statement_start = c.count();
  c.last_line = env.compiler.buffer_line;
  thread_safe = 1;
  status = 0;
  prefetch_next_statement(ws, env);
  try {
    while (!c.end_call) {
      c.reserve(cmp::CODE_HEADROOM);
      std::int32_t scan_status = 0;
      read_symbol(c, scan_status);
      if (c.previous_token != 0 && c.lines_on && c.line() > c.last_line) c.emit_linemark();
      if (env.trace_level >= TRACE_TOKENS)
        trace(env, " BACK FROM GETSYM: SYM INDEX, VAL8, KWRK200B, NERR=" + fmt_i(c.sym.index, 8) + " " +
                       fmt_g(c.sym.value, 16, 8) + " " +
                       std::string(c.sym.name.c, static_cast<std::size_t>(c.sym.name_length)) + fmt_i(scan_status, 6));
      if (scan_status > 0) cmp::fail(include_message(scan_status));
      if (c.sym.index > 0 || c.sym.index == 0) insert = c.sym.start;
      if (c.sym.index <= 0)
        cmp::fail(c.sym.index < 0 && parenthesis_open(c) ? Msg::MissingRightParenthesis : Msg::SyntaxError);
      if (c.sym.name_too_long) cmp::fail(Msg::NameTooLong);
      const std::int32_t t = c.sym.token;
      if (c.calc_mode == 0 && !c.data_context && env.compiler.cells.data_section == 0 &&
          env.compiler.cells.sets_section == 0 && t >= 44 && !model_section_ok(t))
        cmp::fail(Msg::FunctionNotInModelSection);
      if (t >= tok::FIRST_STOCHASTIC && t <= tok::LAST_STOCHASTIC_DECLARATION)
        env.compiler.cells.stochastic_declared = 1;  // the declarations open a stochastic model
      if (c.token_class == 1) c.token_class = token_class(t);
      const State next = TRANSITIONS.next[state_first(c.state) + c.sym.index - 1];
      if (env.trace_level >= TRACE_TOKENS) trace(env, " NEW STATE:" + fmt_i(state_number(next), 6));
      c.previous_token = c.token;
      c.token = t;
      open_statement(c, t, next);
      if (env.trace_level >= TRACE_STATES) trace(env, "NEXT COMPILER STATE=" + fmt_i(state_number(next), 6));
      if (next == State::ByAction) break;
      c.state = next;
      c.next_state = State::ByAction;
      cmp::run_action(c, next);
      if (c.next_state != State::ByAction) c.state = c.next_state;
      if (static_cast<int>(c.stack.size()) >= cmp::OPERATOR_STACK_LIMIT) cmp::fail(Msg::OperatorStackFull);
    }
  } catch (const cmp::CompileError& e) {
    status = e.code;
    env.host.error_line = env.compiler.buffer_line;
    env.host.error_line_known = 1;
  }
  state = state_number(c.state);
  calc_mode = c.calc_mode;
  procedure = c.procedure;
  submodel = c.submodel;
  if (c.token_class == 0) thread_safe = 0;
}

}  // namespace tv
