#include "compiler/compile_context.h"

#include <algorithm>

#include "compiler/grammar.h"
#include "kernel/memory.h"
#include "model/outline.h"

namespace tv::cmp {
namespace {

constexpr std::int32_t MIN_CODE_CAPACITY = 1000;

CompiledTables& tables(TVKTYPE& env) { return env.compiler.tables; }

}  // namespace

std::int32_t Call::count() const { return env.compiler.tables.instruction_count; }

std::int32_t& Call::word(std::int32_t p) { return block_words(ws, env, tables(env).code_block_id)[p - 1]; }

void Call::reserve(std::int32_t words) {
  CompiledTables& t = tables(env);
  if (t.code_block_id > 0 && t.instruction_count + words <= t.code_capacity) return;
  std::int64_t size = std::max<std::int64_t>({2 * static_cast<std::int64_t>(t.code_capacity), MIN_CODE_CAPACITY,
                                              static_cast<std::int64_t>(t.instruction_count) + words + CODE_HEADROOM});
  std::int32_t err = 0;
  SETBLK(BT_INT, size, ws, env, t.code_block_id, err);
  if (err != 0) fail(Msg::CompilerOutOfMemory);
  t.code_capacity = static_cast<std::int32_t>(size);
}

void Call::emit(std::int32_t w) {
  reserve(1);
  CompiledTables& t = tables(env);
  t.instruction_count += 1;
  word(t.instruction_count) = w;
}

void Call::emit_number(double value) {
  const int k = env.constants.words_per_double > 0 ? env.constants.words_per_double : 2;
  reserve(1 + k);
  emit(op::PUSHN);
  std::int32_t w[4] = {0, 0, 0, 0};
  DOUBLE_TO_INTS(value, w, k);
  for (int i = 0; i < k; ++i) emit(w[i]);
}

void Call::emit_text(std::string_view text) {
  const auto n = static_cast<std::int32_t>(text.size());
  reserve(1 + text_operand_words(n));
  emit(op::PUSH_STR, n);
  for (std::int32_t i = 0; i < n; i += 4) {
    std::uint32_t w = 0;
    for (std::int32_t k = 0; k < 4 && i + k < n; ++k)
      w |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[static_cast<std::size_t>(i + k)])) << (8 * k);
    emit(static_cast<std::int32_t>(w));
  }
}

void Call::take_back_to(std::int32_t n) { tables(env).instruction_count = n; }

void Call::patch(std::int32_t operand, std::int32_t target) { word(operand) = target - operand; }

std::int32_t Call::line() const { return env.compiler.buffer_line; }

void Call::emit_linemark() {
  emit(op::LINEMARK, line());
  last_line = line();
}

void Call::push(const StackEntry& e) {
  if (static_cast<int>(stack.size()) >= OPERATOR_STACK_LIMIT) fail(Msg::OperatorStackFull);
  stack.push_back(e);
}

StackEntry* Call::top_marker() {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (it->kind != Entry::Operator) return &*it;
  return nullptr;
}

void Call::unwind(int priority) {
  while (!stack.empty()) {
    const StackEntry& e = stack.back();
    if (e.kind != Entry::Operator || e.token > 37) return;
    if (priority > 0 && operator_priority(e.token, unarym) < priority) return;
    const std::int32_t opcode = operator_opcode(e.token);
    stack.pop_back();
    emit(opcode);
  }
}

void Call::operand_seen() {
  if (StackEntry* m = top_marker()) m->seen = true;
}

void Call::outline(std::int32_t kind, std::int32_t level, std::string_view name) {
  if (outline_mode < 2) return;
  if (OUTLINE_ADD(ws, env, kind, level, line(), name) != 0) fail(Msg::CompilerOutOfMemory);
}

void Call::outline_append(std::string_view text) {
  if (outline_mode < 2) return;
  if (ADDOBJTOOUTLINE(ws, env, text) != 0) fail(Msg::CompilerOutOfMemory);
}

void Call::outline_model_statement() {
  if (outline_mode < 2 || calc_mode != 0 || procedure != 0 || submodel != 0 || data_context) return;
  const CompileCells& cells = env.compiler.cells;
  if (cells.data_section != 0 || cells.sets_section != 0) return;
  const std::int32_t section = cells.browser.section_kind;
  if (section == browser_kind::MODEL_BLOCK || section == browser_kind::SUBMODEL) return;
  outline(browser_kind::MODEL_BLOCK, 1, "MODEL BLOCK:");
}

void Call::open_row() {
  row_named = false;
  row_start = count() + 1;
  emit(op::BEGROW);
  emit_linemark();
  row_open = true;
  lines_on = true;
  open = true;
}

bool Call::inside_block() const {
  for (const StackEntry& e : stack)
    if (e.kind == Entry::Block) return true;
  return false;
}

void Call::close_row() {
  unwind(0);
  if (StackEntry* m = top_marker(); m != nullptr && m->kind != Entry::Block) fail(Msg::MissingRightParenthesis);
  if (!row_open) return;
  if (calc_mode != 0) {
    if (relation == 0) emit(op::ENDROW, row_type::EQUAL);
    else if (call_statement || declaration || stochastic) emit(op::ENDROW, row_type::DECLARATION);
    else fail(Msg::CalcExpressionInvalid);
  } else if (row_type != 0 || relation != NO_RELATION) {
    if (!row_named) outline(browser_kind::UNNAMED_ROWS, 2, "<UNNAMED ROW>");
    if (row_type != 0) {
      emit(op::ENDROW, row_type);
    } else {
      emit(op::SUB);
      emit(op::ENDROW, relation);
    }
  } else if (declaration || call_statement) {
    emit(op::ENDROW, row_type::DECLARATION);
  } else if (stochastic) {
    emit(op::ENDROW, row_type::STOCHASTIC);
  } else {
    fail(Msg::NoRelationalOperator);
  }
  row_open = false;
}

void Call::reset_row() {
  relation = NO_RELATION;
  row_type = 0;
  declaration = stochastic = call_statement = false;
  open = false;
  no_row = false;
  io_targets = 0;
  whole_target = io_input = false;
}

void Call::set_insert_name(std::string_view n) {
  const std::size_t blank = n.find(' ');
  env.text.msg_text2.set(n.substr(0, blank));
  env.run_error.msg_int[3] = static_cast<std::int32_t>(std::min(n.size(), blank));
}

bool read_token(Call& c, std::int32_t token, Symbol& out) {
  std::int32_t status = 0;
  const std::int32_t list[1] = {token};
  ScanOptions options;
  options.whole_words = true;
  GETSYM(c.ws, c.env, MODEL_TOKENS, list, 1, options, out, status);
  if (status > 0) fail(include_message(status));
  return out.index == 1;
}

}  // namespace tv::cmp
