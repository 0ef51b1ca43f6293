// Set loops (@FOR, @SUM, @PROD, @MAX, @MIN, @WRITEFOR) and the control blocks
// of calculation sections (@IFC, @ELSE, @WHILE, @BREAK).
#include "compiler/actions.h"
#include "compiler/model_objects.h"
#include "model/model_names.h"
#include "model/name_lookup.h"
#include "model/name_table.h"

namespace tv::cmp {
namespace {

// The stack entry holds an index and not a pointer, so it stays right when push_block makes
// c.blocks grow.
Block& block_of(Call& c, const StackEntry& e) { return c.blocks[static_cast<std::size_t>(e.block)]; }

// The innermost open block, or null.
StackEntry* innermost_block(Call& c) {
  for (auto it = c.stack.rbegin(); it != c.stack.rend(); ++it)
    if (it->kind == Entry::Block) return &*it;
  return nullptr;
}

// A block counts from the moment loop_set gives it a set. loop_set compares the count with
// LOOP_LIMIT before it does so, which means the loop being opened is not yet in the number.
int open_loops(const Call& c) {
  int n = 0;
  for (const Block& b : c.blocks)
    if (b.set > 0) ++n;
  return n;
}

// The block is stored before its stack entry is made, since the entry's index is the new size less
// one.
void push_block(Call& c, const Block& b) {
  c.blocks.push_back(b);
  StackEntry e{Entry::Block, b.token};
  e.block = static_cast<std::int32_t>(c.blocks.size()) - 1;
  c.push(e);
}

// @FOR( opens a statement loop.
void for_loop(Call& c) {
  // A @FOR may stand at the top level or directly inside a @FOR, @IFC or @WHILE. Inside @SUM the
  // outer token is SUM and it is refused; a marker that is no block gives 0 and is refused as
  // well.
  if (StackEntry* m = c.top_marker(); m != nullptr) {
    const std::int32_t outer = m->kind == Entry::Block ? block_of(c, *m).token : 0;
    if (outer != tok::FOR && outer != tok::IFC && outer != tok::WHILE) fail(Msg::ForMisused);
  }
  if (c.row_open) fail(Msg::ForMisused);
  c.emit(op::BEGFOR);
  c.emit_linemark();
  c.lines_on = true;
  push_block(c, Block(tok::FOR));
}

// @SUM( @MAX( @MIN( @PROD( @WRITEFOR( open a loop inside an expression.
void set_function(Call& c) {
  // The starting value goes on the stack before the loop, and close_loop writes the operator that
  // folds each pass into it. For @SUM over 4 and 5 the stack holds 0, then 4, then 9. A set
  // without members leaves the starting value as the result, such as 1 for @PROD.
  switch (c.token) {
    case tok::SUM: c.emit(op::PUSHZ, 1); break;
    case tok::PROD: c.emit_number(1.0); break;
    case tok::MAX:
      c.emit(op::PUSH_INF);
      c.emit(op::NEGATE);
      break;
    case tok::MIN: c.emit(op::PUSH_INF); break;
    case tok::WRITEFOR:
      if (c.calc_mode == 0 && !c.data_context) fail(Msg::WriteforOutsideDataCalc);
      io_write_list(c);
      c.call_statement = true;
      break;
    default: fail(Msg::SyntaxError);  // a function token that opens no set loop
  }
  push_block(c, Block(c.token));
}

// The top marker itself must be a block, so a parenthesis still open inside the loop is an error
// here. The pointer is used right after the test, which relies on fail not returning.
StackEntry& current_loop(Call& c) {
  StackEntry* m = c.top_marker();
  if (m == nullptr || m->kind != Entry::Block) fail(Msg::SyntaxError);
  return *m;
}

void index_name(Call& c) {
  Block& b = block_of(c, current_loop(c));
  const std::string_view name = c.name();
  const NameRef r = LOOKUP_NAME(c.ws, c.env, name);
  // A name already used as an index may be used again; a name that belongs to another kind of
  // object may not.
  if (r.kind != NK_UNKNOWN && r.kind != NK_INDEX) fail(Msg::IndexNameShared);
  if (b.index_count >= b.dimension) fail(Msg::IndexCountWrong);
  const std::int32_t k = push_index(c.env, name);
  if (k == 0) fail(Msg::IndexStackFull);
  b.index_count += 1;
  // Frame positions count from 1 above the loop's base, hence the increment first: with frame_base
  // 3, the second index gets position 5.
  c.index_position[k] = b.frame_base + b.index_count;
  // The same name as an outer loop's index: the same index.
  const std::int32_t earlier = c.env.compiler.tables.index_link[k - 1];
  if (earlier > 0) b.shared.emplace_back(c.index_position[k], c.index_position[earlier]);
}

// The members of a loop whose index is an outer loop's agree with it there.
void emit_shared_indices(Call& c, const Block& b) {
  // Leaves a single truth value however many pairs there are: two pairs give compare, compare,
  // AND. Without pairs it writes nothing, so callers test b.shared first.
  for (std::size_t i = 0; i < b.shared.size(); ++i) {
    c.emit(op::PUSHX, b.shared[i].first);
    c.emit(op::PUSHX, b.shared[i].second);
    c.emit(op::CMPEQ);
    if (i > 0) c.emit(op::AND);
  }
}

void index_list_end(Call& c) {
  // Only a list that is too short can fail here, because index_name has already refused a name too
  // many.
  const Block& b = block_of(c, current_loop(c));
  if (b.index_count != b.dimension) fail(Msg::IndexCountWrong);
}

void condition(Call& c) {
  Block& b = block_of(c, current_loop(c));
  // A condition needs a set to range over, and may come once, before the body.
  if (b.set == 0 || b.phase == Block::Condition || b.phase == Block::Body) fail(Msg::SyntaxError);
  b.phase = Block::Condition;
  c.emit(op::BEGCND);
  if (!b.shared.empty()) {
    emit_shared_indices(c, b);
    // The AND waits on the operator stack until the written condition is complete; the unwind in
    // body then joins it to the index comparison already emitted.
    c.push({Entry::Operator, tok::AND});
  }
}

// The colon that opens the body of a loop or block, or ends a set's
// membership condition before its attributes.
void body(Call& c) {
  // Operators still waiting belong to the condition and must be written before the ENDCND or the
  // jump that follows it.
  c.unwind(0);
  if (c.decl_condition && c.stack.empty()) {
    finish_condition(c);
    c.next_state = S::AttributeList;
    return;
  }
  StackEntry& m = current_loop(c);
  Block& b = block_of(c, m);
  if (b.phase == Block::Body) fail(Msg::SyntaxError);
  if (b.set > 0) {
    if (b.phase == Block::Condition) {
      if (!m.seen) fail(Msg::ConditionUnterminated);
    } else if (!b.shared.empty()) {
      c.emit(op::BEGCND);
      emit_shared_indices(c, b);
    }
    // A member that fails the condition goes back to GETNEXT for the next one. The jump's operand
    // is the last word written, which is where c.count() points, so it can be patched at once.
    if (b.phase == Block::Condition || !b.shared.empty()) {
      c.emit(op::ENDCND);
      c.emit(op::IFGOTO, 0);
      c.patch(c.count(), b.getnext);
    }
  } else {
    // @IFC and @WHILE: the condition decides whether the body runs.
    if (!m.seen) fail(b.token == tok::WHILE ? Msg::WhileOutsideCalc : Msg::IfcMisused);
    // Where a failed condition leads is not known yet. b.jump keeps the operand's position until
    // else_branch or close_block patches it.
    c.emit(op::IFGOTO, 0);
    b.jump = c.count();
  }
  b.phase = Block::Body;
  // Until now seen told that a condition was read; from here it tells whether the body has given a
  // value, which close_block tests.
  m.seen = false;
  if (b.token == tok::FOR || b.token == tok::IFC || b.token == tok::WHILE) c.reset_row();
}

void close_loop(Call& c, StackEntry e, Block& b) {
  switch (b.token) {
    case tok::SUM: c.emit(op::ADD); break;
    case tok::PROD: c.emit(op::MUL); break;
    case tok::MAX: c.emit(op::MAX); break;
    case tok::MIN: c.emit(op::MIN); break;
    case tok::WRITEFOR: c.emit(op::WRITEFOR, b.items + (e.seen ? 1 : 0)); break;
  }
  // With GETNEXT at 20 and this GOTO at 40, its operand at 41 gets 20 and end is 42. GETNEXT's
  // operand at 21 then gets 42, where POPSET stands, so running out of members and @BREAK both
  // release the set.
  c.emit(op::GOTO, 0);
  c.patch(c.count(), b.getnext);
  const std::int32_t end = c.count() + 1;
  c.patch(b.getnext + 1, end);
  for (std::int32_t operand : b.breaks) c.patch(operand, end);
  c.emit(op::POPSET);
  if (b.token == tok::MAX || b.token == tok::MIN) c.emit(op::NOP_RPAREN, b.token == tok::MAX ? op::MAX : op::MIN);
  if (b.token == tok::FOR) c.emit(op::ENDFOR);
  // Gives the loop's frame positions and index names back, so that the next loop at this level
  // starts from the same base.
  c.frame_size = b.frame_base;
  pop_indices(c.env, b.scope_base);
}

// The entry is copied because it is popped before close_loop needs its seen flag. The block stays
// in c.blocks, so the reference outlives the pop.
void close_block(Call& c) {
  StackEntry e = current_loop(c);
  Block& b = block_of(c, e);
  if (b.phase != Block::Body) fail(b.set > 0 || b.token == tok::FOR ? Msg::SyntaxError : Msg::IfcMisused);
  const bool statement_block = b.token == tok::FOR || b.token == tok::IFC || b.token == tok::WHILE;
  // The body's last statement, when ")" ends it without ";": a data-link
  // output is complete with its list.
  if (statement_block && (c.io_list || c.io_write)) end_io_statement(c);
  if (statement_block) c.close_row();
  else if (!e.seen && b.token != tok::WRITEFOR) fail(Msg::SyntaxError);
  c.stack.pop_back();
  if (b.set > 0) {
    close_loop(c, e, b);
  } else if (b.token == tok::IFC) {
    // With an @ELSE, the failed condition was already sent to the second branch, and what remains
    // is the jump that ends the first branch.
    c.patch(b.has_else ? b.else_jump : b.jump, c.count() + 1);
  } else if (b.token == tok::WHILE) {
    // Goes back to the condition, not to the body, so it is evaluated on each pass. If this GOTO
    // takes words 50 and 51, a failed condition and each @BREAK continue at 52.
    c.emit(op::GOTO, 0);
    c.patch(c.count(), b.top);
    c.patch(b.jump, c.count() + 1);
    for (std::int32_t operand : b.breaks) c.patch(operand, c.count() + 1);
  }
  // A closed @SUM is an operand of the expression around it; a closed statement block gives no
  // value.
  if (statement_block) {
    c.open = true;
    c.no_row = true;
  } else {
    c.operand_seen();
  }
}

void else_branch(Call& c) {
  StackEntry* m = innermost_block(c);
  // Both tests are needed: the block must be the top marker too, or a parenthesis is still open in
  // the first branch.
  if (m == nullptr || c.top_marker() != m) fail(Msg::IfcMisused);
  Block& b = block_of(c, *m);
  if (b.token != tok::IFC || b.phase != Block::Body) fail(Msg::IfcMisused);
  if (b.has_else) fail(Msg::MultipleElse);
  if (c.io_list || c.io_write) end_io_statement(c);
  c.close_row();
  // The first branch must jump over the second, and the failed condition must land behind that
  // jump. With GOTO at 30 and its operand at 31, else_jump is 31 and b.jump is patched to 32.
  c.emit(op::GOTO, 0);
  b.else_jump = c.count();
  c.patch(b.jump, c.count() + 1);
  b.has_else = true;
  c.reset_row();
}

void while_block(Call& c) {
  if (c.calc_mode == 0) fail(Msg::WhileOutsideCalc);
  Block b(tok::WHILE);
  b.phase = Block::Condition;
  // The first word of the condition's code, taken before any of it is written; close_block jumps
  // back here.
  b.top = c.count() + 1;
  push_block(c, b);
  c.next_state = S::FunctionOpen;
}

void ifc_block(Call& c) {
  if (c.calc_mode == 0) fail(Msg::IfcOutsideCalc);
  int depth = 0;
  for (const Block& b : c.blocks)
    if (b.token == tok::IFC) ++depth;
  if (depth >= IFC_NESTING_LIMIT) {
    // The limit is stored before fail because nothing after that call runs.
    c.env.run_error.msg_int[2] = IFC_NESTING_LIMIT;
    fail(Msg::IfcNestingTooDeep);
  }
  Block b(tok::IFC);
  b.phase = Block::Condition;
  push_block(c, b);
  c.next_state = S::FunctionOpen;
}

void break_statement(Call& c) {
  if (c.calc_mode == 0) fail(Msg::BreakOutsideLoop);
  // Looks outward past parentheses, @IFC and loops inside expressions to the nearest @FOR or
  // @WHILE: a @BREAK in an @IFC leaves the loop around it. The operand is noted in that block and
  // patched when it closes.
  for (auto it = c.stack.rbegin(); it != c.stack.rend(); ++it) {
    if (it->kind != Entry::Block) continue;
    Block& b = block_of(c, *it);
    if (b.token != tok::WHILE && b.token != tok::FOR) continue;
    c.emit(op::GOTO, 0);
    b.breaks.push_back(c.count());
    c.call_statement = true;
    return;
  }
  fail(Msg::BreakOutsideLoop);
}

}  // namespace

void loop_set(Call& c) {
  StackEntry& m = current_loop(c);
  Block& b = block_of(c, m);
  const std::string_view name = c.name();
  const NameTable& sets = c.env.compiler.tables.names[NK_SET];
  const std::int32_t s = sets.count > 0 ? NAMETAB_FIND(c.ws, c.env, sets, name) : 0;
  if (s <= 0) {
    c.set_insert_name(name);
    fail(Msg::SetNameInvalid);
  }
  if (open_loops(c) >= LOOP_LIMIT) fail(Msg::SetStackFull);
  const std::int32_t d = OBJ_NDIM1(c.ws, c.env, s);
  if (c.frame_size + d > FRAME_LIMIT) fail(Msg::SetStackFull);
  b.set = s;
  b.dimension = d;
  // Both bases are taken before the loop adds anything, as close_loop restores them.
  b.frame_base = c.frame_size;
  b.scope_base = c.env.compiler.tables.index_count;
  std::int32_t prim[PARENT_LIMIT + 1] = {};
  primitive_sets(c, s, prim);
  // The frame has one position for each primitive set, counted from 1: with frame_size 2 and a set
  // of two dimensions, positions 3 and 4 are filled and frame_size becomes 4.
  for (std::int32_t k = 0; k < d; ++k) c.frame_set[c.frame_size + 1 + k] = prim[k];
  c.frame_size += d;
  c.emit(op::SETUP, s);
  // Position of the GETNEXT about to be written; its operand is the word after, and stays 0 until
  // close_loop knows the end.
  b.getnext = c.count() + 1;
  c.emit(op::GETNEXT, 0);
}

void block_action(Call& c, State state) {
  switch (state) {
    case S::SetFunction: set_function(c); return;
    case S::LoopSet: loop_set(c); return;
    case S::IndexListOpen: block_of(c, current_loop(c)).phase = Block::Indices; return;
    case S::IndexName: index_name(c); return;
    case S::IndexListClose: index_list_end(c); return;
    case S::LoopBody: body(c); return;
    // run_action does not lead here, as FAMILY puts S::CloseParenthesis under Expression; this
    // case serves a direct call with that state.
    case S::CloseParenthesis: close_block(c); return;
    case S::ForLoop: for_loop(c); return;
    case S::LoopCondition: condition(c); return;
    case S::Else: else_branch(c); return;
    case S::While: while_block(c); return;
    case S::Break: break_statement(c); return;
    case S::Ifc: ifc_block(c); return;
    default: return;  // S::IndexComma
  }
}

}  // namespace tv::cmp
