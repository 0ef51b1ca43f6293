// Expressions: operands, operators, relations, function calls, subscripts,
// row names.
#include "compiler/actions.h"
#include "compiler/function_table.h"
#include "compiler/getsym.h"
#include "compiler/grammar.h"
#include "compiler/model_objects.h"
#include "compiler/model_text_input.h"
#include "kernel/char_readers.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/outline.h"

namespace tv::cmp {
namespace {

// Nothing but open blocks on the operator stack, and the row just opened.
bool row_start_at_statement_level(Call& c) {
  // The two words after row_start are the line mark, so a count of row_start + 2 means the
  // statement has written no code of its own yet.
  if (!c.row_open || c.count() != c.row_start + 2) return false;
  for (const StackEntry& e : c.stack)
    if (e.kind != Entry::Block) return false;
  return true;
}

bool next_is_parenthesis(Call& c) {
  std::int32_t status = 0;
  const char ch = peek_char(c.ws, c.env, status);
  // Only a positive status stops the compile; the character itself stays in the buffer for the
  // scanner to read.
  if (status > 0) fail(include_message(status));
  return ch == '(';
}

// "= @OLE(" (or another data source) follows: the target of an input
// statement of a calculation section, which may be a whole attribute or set.
bool data_input_follows(Call& c) {
  std::int32_t status = 0;
  peek_char(c.ws, c.env, status);  // the buffer holds what follows
  if (status > 0) fail(include_message(status));
  const std::string_view text = compile_buffer(c.env);
  const int end = c.env.compiler.buffer_end;
  // The scan moves the copy p and leaves the compiler's own cursor alone. Positions count from 1,
  // hence text[q - 1] below.
  int p = c.env.compiler.buffer_cursor;
  if (NEXT_CHAR(c.env, ' ', text, p, end, -1) != '=') return false;
  if (NEXT_CHAR(c.env, ' ', text, p, end, -1) != '@') return false;
  std::string word;
  // Letters are folded to upper case, so @ole( matches too. Nine characters are enough because the
  // longest name, POINTER, has seven: POINTERS already differs at its eighth letter.
  for (int q = p + 1; q <= end && word.size() < 9; ++q) {
    const char ch = text[static_cast<std::size_t>(q - 1)];
    if (ch == '(') break;
    word += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
  }
  return word == "OLE" || word == "ODBC" || word == "TEXT" || word == "POINTER";
}

// The tests run from cheap to costly: the text ahead is examined only when a calculation statement
// has just begun with this name.
bool whole_target_allowed(Call& c) {
  return c.calc_mode != 0 && row_start_at_statement_level(c) && data_input_follows(c);
}

// Whole attributes and sets may stand here: an argument of a function that
// takes them.
bool whole_objects_allowed(Call& c) {
  StackEntry* m = c.top_marker();
  // The innermost marker decides. In F((A)) the plain parenthesis is on top, so A may not stand
  // whole there even if F takes whole objects.
  if (m == nullptr || m->kind != Entry::Arguments || m->token == tok::LPAREN) return false;
  return (function_info(m->token).flags & FN_WHOLE_OBJECTS) != 0;
}

// Before the '=' of a calculation statement, at the level of statements:
// where the targets of a data-link input stand.
bool calc_target_position(Call& c) {
  // Once relation() has stored a sense the statement is past its '=', and a name can no longer be
  // a target. An output statement and an objective have no targets either.
  if (c.calc_mode == 0 || c.relation != NO_RELATION || c.io_output || c.row_type != 0) return false;
  StackEntry* m = c.top_marker();
  if (m == nullptr) return true;
  return m->kind == Entry::Block && c.blocks[static_cast<std::size_t>(m->block)].token != tok::WRITEFOR;
}

// An attribute, set or row without subscript inside loops takes its indices
// from the innermost loops.
void implicit_subscript(Call& c, std::int32_t kind, std::int32_t index) {
  // The object takes the last d of the open loops. With three loops open and d = 2 the code below
  // pushes index positions 2 and 3; with fewer loops than d there is nothing to take them from.
  const std::int32_t d = object_dimension(c, kind, index);
  if (d > c.frame_size) fail(Msg::IndexCountWrong);
  // A row is exempt from the set check because row_name() records just the number of its loops,
  // not their sets. For the others each primitive set must match the set of its loop, in order:
  // with frame_size 3 and n = 2, frame_set[2] and frame_set[3] are compared.
  if (kind != NK_ROW) {
    const std::int32_t set = kind == NK_ATTRIBUTE ? attribute_set(c, index) : index;
    std::int32_t prim[PARENT_LIMIT + 1] = {};
    const std::int32_t n = primitive_sets(c, set, prim);
    for (std::int32_t k = 0; k < n; ++k)
      if (prim[k] != c.frame_set[c.frame_size - n + 1 + k]) fail(Msg::ParentSetsDiffer);
  }
  c.emit(op::BEGSUBSCR);
  for (std::int32_t p = c.frame_size - d + 1; p <= c.frame_size; ++p) c.emit(op::PUSHX, p);
  c.emit(op::ENDSUBSCR);
  switch (kind) {
    case NK_ATTRIBUTE:
      // PUSHS is followed by two words, the attribute and its set, here as in close_parenthesis();
      // both places must write the same layout.
      c.emit(op::PUSHS);
      c.emit(index);
      c.emit(attribute_set(c, index));
      break;
    case NK_SET:
      c.emit(op::PUSHSETN, index);
      c.token_class = 0;
      break;
    default: c.emit(op::PUSHSR, index); break;
  }
}

// An object of the output list of a calculation section's data-link statement.
void io_object(Call& c, const NameRef& r) {
  // The kind becomes the second word of the object's pair when end_io_statement() writes the list,
  // so nothing is emitted here.
  std::int32_t kind = 0;
  switch (r.kind) {
    case NK_SCALAR: kind = 0; break;
    case NK_ATTRIBUTE: kind = 4; break;
    case NK_ROW: kind = 8; break;
    case NK_SET: kind = 12; break;
    case NK_INDEX:
      // A workbook or a database takes the index's value where the
      // statement runs: its position in the index frame.
      if (c.io_token != tok::OLE && c.io_token != tok::ODBC) fail(Msg::CalcIoSyntax);
      c.output_items.push_back({c.index_position[r.index], IO_ITEM_INDEX_VALUE});
      return;
    default: fail(Msg::CalcIoSyntax);
  }
  c.output_items.push_back({r.index, kind});
}

// Compiles a name used as an operand. The name's kind chooses the instruction, and the
// surroundings (open loops, the enclosing function, the start of a calculation statement) decide
// whether an object over sets is indexed, taken whole or refused.
void name_operand(Call& c) {
  const std::string_view name = c.name();
  const NameRef r = LOOKUP_NAME(c.ws, c.env, name);
  if (c.io_list) {
    io_object(c, r);
    return;
  }
  // A name before '(' emits nothing yet: open_subscript() takes the pending kind and index, and
  // close_parenthesis() writes the push after the indices. Testing this before the switch also
  // keeps an unknown name with a subscript from being entered as a scalar; open_subscript()
  // refuses it.
  if (next_is_parenthesis(c)) {
    c.pending_kind = r.kind;
    c.pending_index = r.index;
    return;
  }
  std::int32_t status = 0;
  switch (r.kind) {
    // An unknown name becomes a new scalar at its first use.
    case NK_UNKNOWN: {
      const std::int32_t v = enter_scalar(c.ws, c.env, name, status);
      if (status != 0) fail_with(status);
      c.emit(op::PUSHV, scalar_variable(v));
      break;
    }
    case NK_SCALAR: c.emit(op::PUSHV, scalar_variable(r.index)); break;
    case NK_INDEX: c.emit(op::PUSHX, c.index_position[r.index]); break;
    case NK_ATTRIBUTE:
      // Open loops come first: inside a loop even an argument of a function that takes whole
      // objects means the single element of the current indices.
      if (c.loops_open()) implicit_subscript(c, NK_ATTRIBUTE, r.index);
      else if (whole_objects_allowed(c) || whole_target_allowed(c)) c.emit(op::PSHATREF, r.index);
      else if (calc_target_position(c)) {
        // In A, B = @OLE(..) a comma follows A, so data_input_follows() says no for it, and B no
        // longer opens the statement. Both are taken here on their position alone, and
        // whole_target records that.
        c.emit(op::PSHATREF, r.index);
        c.whole_target = true;
      } else fail(Msg::AttributeNameMisused);
      break;
    case NK_SET:
      if (c.loops_open()) implicit_subscript(c, NK_SET, r.index);
      else if (whole_objects_allowed(c) || whole_target_allowed(c)) c.emit(op::PSHSTREF, r.index);
      else fail(Msg::SetNameMisused);
      break;
    case NK_ROW:
      // A row of dimension 0 has no indices to take, so it is pushed plainly even inside loops.
      if (object_dimension(c, NK_ROW, r.index) == 0) c.emit(op::PUSHSR, r.index);
      else if (c.loops_open()) implicit_subscript(c, NK_ROW, r.index);
      // A row over sets, whole: the argument of a function that takes its rows.
      else if (whole_objects_allowed(c)) c.emit(op::ROWVEC, r.index);
      else fail(Msg::RowNameMisused);
      break;
    case NK_SUBMODEL: c.emit(op::PUSHSUBM, r.index); break;
    case NK_PROCEDURE:
      // A procedure's name that opens a calculation statement runs the procedure; anywhere else it
      // is an operand that refers to it.
      if (c.calc_mode != 0 && row_start_at_statement_level(c)) {
        c.emit(op::EXECPROC, r.index);
        c.call_statement = true;
      } else {
        c.emit(op::PROCPTR, r.index);
      }
      break;
    default:
      // SOS sets, distributions, instances and chance sets stand by their names.
      c.emit_text(name);
      break;
  }
  c.operand_seen();
}

// The label that opens an @SOS1..3 or @CARD declaration names an ordered
// or cardinality set: its first use enters it; a name of another kind is no
// label.
void sos_label(Call& c) {
  const StackEntry* m = c.top_marker();
  // Just the first argument can be a label: count is still 0 and seen still false. operand()
  // therefore calls this before it marks the text as an operand.
  if (m == nullptr || m->kind != Entry::Arguments || m->count != 0 || m->seen) return;
  if (m->token != tok::SOS1 && m->token != tok::SOS2 && m->token != tok::SOS3 && m->token != tok::CARD) return;
  const NameRef r = LOOKUP_NAME(c.ws, c.env, c.sym.text);
  if (r.kind == NK_SOS) return;
  if (r.kind != NK_UNKNOWN) fail(Msg::SosLabelExpected);
  std::int32_t status = 0;
  enter_name(c.ws, c.env, NK_SOS, c.sym.text, status);
  if (status != 0) fail_with(status);
}

void operand(Call& c) {
  switch (c.token) {
    case tok::NUMBER: c.emit_number(c.sym.value); break;
    case tok::QUOTED_TEXT:
    case tok::RAW_TEXT:
      sos_label(c);
      c.emit_text(c.sym.text);
      break;
    // name_operand() marks the operand itself, or leaves that to close_parenthesis() when a
    // subscript follows, so the operand_seen() below must not run for names.
    default: name_operand(c); return;
  }
  c.operand_seen();
}

// A prefix operator is stacked without unwinding, because its operand is still to come: in A * -B
// the product must wait until B is negated. Any other prefix token pushes nothing and leaves no
// code.
void unary(Call& c) {
  if (c.token == tok::MINUS) c.push({Entry::Operator, 3});
  else if (c.token == tok::NOT) c.push({Entry::Operator, 4});
}

void binary(Call& c) {
  // Waiting operators that bind more tightly are written first: in A * B + C the product is
  // emitted before the sum is stacked.
  c.unwind(operator_priority(c.token, c.unarym));
  c.push({Entry::Operator, c.token});
}

void objective(Call& c) {
  if (c.calc_mode != 0) fail(Msg::CalcExpressionInvalid);
  // A row holds one objective or one relation, not both; relation() makes the same test from its
  // side.
  if (c.relation != NO_RELATION || c.row_type != 0) fail(Msg::TooManyRelations);
  c.row_type = c.token == tok::MAX_EQ ? row_type::MAXIMIZE : row_type::MINIMIZE;
}

bool in_writefor(Call& c) {
  // The whole stack is searched, so a WRITEFOR is found even when other blocks have been opened
  // inside it.
  for (const StackEntry& e : c.stack)
    if (e.kind == Entry::Block && c.blocks[static_cast<std::size_t>(e.block)].token == tok::WRITEFOR) return true;
  return false;
}

void relation(Call& c) {
  // The first relation after a data-link output function opens its object list instead of
  // comparing anything. Nothing is emitted and c.relation stays unset.
  if (c.io_output && !c.io_list) {
    c.io_list = true;
    return;
  }
  // The left side's waiting operators must be written before the relation is recorded. If a
  // parenthesis or subscript is still open after that, the relation stands inside an unfinished
  // expression; an open block is allowed.
  c.unwind(0);
  if (StackEntry* m = c.top_marker(); m != nullptr && m->kind != Entry::Block) fail(Msg::SyntaxError);
  if (in_writefor(c)) fail(Msg::RelationInWritefor);
  if (c.relation != NO_RELATION || c.row_type != 0) fail(Msg::TooManyRelations);
  // The sense is 1 for <=, 0 for = and -1 for >=; the strict forms count as their non-strict ones.
  // The convex forms add a mark word after the code of the left side.
  std::int32_t sense = 0, mark = 0;
  switch (c.token) {
    case tok::REL_LE:
    case tok::REL_LT: sense = 1; break;
    case tok::REL_CONVEX_LE:
      sense = 1;
      mark = op::CONVEXROW;
      break;
    case tok::REL_EQ: sense = 0; break;
    case tok::REL_CONVEX_EQ:
      sense = 0;
      mark = op::QCONVEXROW;
      break;
    case tok::REL_GE:
    case tok::REL_GT: sense = -1; break;
    case tok::REL_CONVEX_GE:
      sense = -1;
      mark = op::CONCAVEROW;
      break;
  }
  if (c.calc_mode != 0 && c.token != tok::REL_EQ) fail(Msg::CalcExpressionInvalid);
  c.relation = sense;
  if (mark != 0) c.emit(mark);
}

void open_subscript(Call& c) {
  const std::int32_t kind = c.pending_kind;
  if (kind != NK_ATTRIBUTE && kind != NK_SET && kind != NK_ROW) fail(Msg::AttributeNameMisused);
  // The opening word precedes the code of the indices. The object moves from the pending fields to
  // the stack entry, so in A(B(I)) the inner subscript cannot overwrite the outer one's object.
  c.emit(op::BEGSUBSCR);
  StackEntry e{Entry::Subscript, tok::LPAREN};
  e.object = c.pending_index;
  e.object_kind = kind;
  c.push(e);
  c.pending_kind = c.pending_index = 0;
}

// A comma means different things by place, and the tests go from the special lists to ordinary
// arguments. Operators are unwound first so that the expression before the comma is complete.
void comma(Call& c) {
  c.unwind(0);
  if (c.io_list) return;          // between the objects of a data-link output list
  if (calc_target_position(c)) {  // between the targets of a data-link input
    // This counts commas, not targets: A, B, C = @OLE(..) gives 2, and close_parenthesis() writes
    // 2 + 1 = 3 targets.
    ++c.io_targets;
    return;
  }
  StackEntry* m = c.top_marker();
  if (m == nullptr) fail(Msg::SyntaxError);
  if (m->kind == Entry::Block) {
    // Of the blocks, just WRITEFOR separates items by commas, and an item must stand before each
    // comma.
    Block& b = c.blocks[static_cast<std::size_t>(m->block)];
    if (b.token != tok::WRITEFOR || !m->seen) fail(Msg::SyntaxError);
    b.items += 1;
    m->seen = false;
    return;
  }
  if (!m->seen) fail(Msg::SyntaxError);
  // A plain parenthesis holds one expression, so it takes no comma.
  if (m->token == tok::LPAREN && m->kind == Entry::Arguments) fail(Msg::SyntaxError);
  m->count += 1;
  m->seen = false;
}

void row_bracket(Call& c) {
  // A row name comes first in its statement: the line mark just written goes.
  if (!c.row_open || c.count() != c.row_start + 2) fail(Msg::RowNameMisused);
  // expression_action() writes a new line mark at the closing bracket, which puts ROWNAME ahead of
  // the mark.
  c.take_back_to(c.row_start);
}

void row_name(Call& c) {
  const std::string_view name = c.name();
  const NameRef r = LOOKUP_NAME(c.ws, c.env, name);
  if (r.kind != NK_UNKNOWN) {
    // The name must be set before fail(), which ends the action.
    c.set_insert_name(name);
    fail(Msg::NameInUse);
  }
  std::int32_t status = 0;
  const std::int32_t row = enter_name(c.ws, c.env, NK_ROW, name, status);
  if (status != 0) fail_with(status);
  WordList& dims = c.env.compiler.cells.row_dimension;
  // The list is indexed by row number, so rows without an entry are filled with 0 up to this one.
  // With 4 entries and row 7, three zeros are appended and the seventh is then overwritten.
  while (dims.count < row)
    if (!list_append(c.ws, c.env, dims, 0)) fail(Msg::CompilerOutOfMemory);
  // A row has as many dimensions as loops are open at its name; object_dimension() returns this
  // number when the row is used later.
  list_word(c.ws, c.env, dims.id, row) = c.frame_size;
  c.emit(op::ROWNAME, row);
  c.row_named = true;
  if (c.calc_mode == 0) c.outline(browser_kind::ROW, 2, name);
}

void size_function(Call& c) {
  Symbol s;
  // The set's name is read here directly, since name_operand() would index it or refuse it. The
  // entry starts as seen because its argument is already in, and close_parenthesis() needs just
  // e.object.
  if (!read_token(c, tok::NAME, s)) fail(Msg::SyntaxError);
  const NameRef r = LOOKUP_NAME(c.ws, c.env, std::string_view(s.name.c, static_cast<std::size_t>(s.name_length)));
  if (r.kind != NK_SET) fail(Msg::SetNameInvalid);
  StackEntry e{Entry::Arguments, tok::SIZE};
  e.object = r.index;
  e.seen = true;
  c.push(e);
}

// @IN( set, ..) and @INSERT( set, ..) read their set; @WARN( 'text', ..) its text.
void set_first_argument(Call& c) {
  Symbol s;
  if (c.token == tok::WARN) {
    if (!read_token(c, tok::QUOTED_TEXT, s)) fail(Msg::WarnMisused);
    StackEntry e{Entry::Arguments, tok::WARN};
    e.seen = true;
    c.declaration = true;
    c.push(e);
    c.emit_text(s.text);
    return;
  }
  if (!read_token(c, tok::NAME, s)) fail(Msg::InMisused);
  const NameRef r = LOOKUP_NAME(c.ws, c.env, std::string_view(s.name.c, static_cast<std::size_t>(s.name_length)));
  // read_token() fills s, so c.token still tells which function is being compiled and which
  // message fits.
  if (r.kind != NK_SET) fail(c.token == tok::IN ? Msg::InMisused : Msg::InsertMemberInvalid);
  StackEntry e{Entry::Arguments, c.token};
  e.object = r.index;
  // The set counts as the first argument, although it emits no code; close_parenthesis() subtracts
  // it again when it checks the member's indices.
  e.seen = true;
  if (c.token == tok::INSERT) c.call_statement = true;
  c.push(e);
}

// @INDEX( [set,] member ): the member's position, found by its name.
void index_function(Call& c, State state) {
  switch (state) {
    case S::IndexFunction: c.push({Entry::Arguments, tok::INDEX}); return;
    case S::IndexFirstArgument: {
      StackEntry* m = c.top_marker();
      const std::string_view name = c.token == tok::NAME ? c.name() : std::string_view(c.sym.text);
      const NameRef r = c.token == tok::NAME ? LOOKUP_NAME(c.ws, c.env, name) : NameRef{};
      if (r.kind == NK_SET) {
        // The set emits nothing and is kept for the INDEX instruction. object_kind is left alone
        // until a member's name follows, and the closing parenthesis accepts just the values 1 and
        // 2 given with a name.
        m->object = r.index;
        m->seen = true;
        return;
      }
      c.emit_text(name);
      m->seen = true;
      // (2: a name that is no set; a member's name if no set argument follows)
      m->object_kind = c.token == tok::NAME ? 2 : 1;
      return;
    }
    case S::IndexArgumentComma:
      // A first argument before a comma names the set: a name that is none
      // is an undefined set.
      if (c.top_marker()->object == 0)
        fail(c.top_marker()->object_kind == 2 ? Msg::IndexOnUndefinedSet : Msg::IndexFunctionMisused);
      return;
    default:  // S::IndexMemberName, S::IndexMemberText
      c.emit_text(c.token == tok::NAME ? c.name() : std::string_view(c.sym.text));
      c.top_marker()->object_kind = 1;
      return;
  }
}

// @TEXT( @OLE( @ODBC( @POINTER( in a calculation statement: input after
// an '=', output at the start of the statement.
void calc_io(Call& c, State state) {
  if (c.calc_mode == 0) fail(Msg::IoOutsideSections);
  StackEntry e{Entry::Arguments, c.token};
  // close_parenthesis() reads this flag: 0 writes an input instruction at once, 1 saves the call
  // for the output list that follows.
  e.object = state == S::CalcIoOutput ? 1 : 0;
  e.first_word = c.count();
  c.push(e);
  c.next_state = S::FunctionOpen;
}

void attribute_index(Call& c) {
  // An attribute index has a meaning just in the condition of a declaration. If no number can be
  // read, k stays 0 and the range test below refuses it; valid values run from 1 to
  // decl_dimension.
  if (!c.decl_condition) fail(Msg::SyntaxError);
  Symbol s;
  std::int32_t k = 0;
  if (read_token(c, tok::UNSIGNED, s)) k = s.int_value;
  if (k < 1 || k > c.decl_dimension) fail(Msg::SyntaxError);
  c.emit(op::PUSH_ATX, k);
  c.operand_seen();
}

}  // namespace

// Any token but the first three yields POINTER, so callers must pass a data-link token.
std::int32_t data_io_opcode(std::int32_t token) {
  switch (token) {
    case tok::OLE: return op::OLE;
    case tok::ODBC: return op::ODBC;
    case tok::TEXT: return op::TEXT;
    default: return op::POINTER;
  }
}

// Returns true when the write list belongs to a data-link output, after writing its header; false
// leaves the caller to treat it as an ordinary statement.
bool io_write_list(Call& c) {
  if (!c.io_list) {
    // A write list stands only where a statement begins or as the list of
    // a data-link output.
    if (c.relation != NO_RELATION && c.top_marker() == nullptr) fail(Msg::SyntaxError);
    return false;
  }
  // A database or the calling program's memory takes no write list here.
  if (c.io_token == tok::ODBC || c.io_token == tok::POINTER) fail(Msg::OdbcPointerInWrite);
  // An output list holds either named objects or one write list, so the list must still be empty.
  if (!c.output_items.empty()) fail(Msg::CalcIoSyntax);
  c.io_list = false;
  c.io_write = true;
  // The header has four words, as in end_io_statement(): opcode, a code for the form, and two
  // counts that are 0 here.
  c.emit(data_io_opcode(c.io_token));
  c.emit(IO_BEGIN_WRITE_LIST);
  c.emit(0);
  c.emit(0);
  return true;
}

// Writes the saved output call: opcode, 1, argument count, object count, then a pair for each
// object. One argument with a scalar and an attribute gives the counts 1 and 2, then the pairs
// (scalar, 0) and (attribute, 4). The list and flags are cleared so that the next statement starts
// fresh.
void end_io_statement(Call& c) {
  c.emit(data_io_opcode(c.io_token));
  c.emit(1);
  c.emit(c.io_args);
  c.emit(static_cast<std::int32_t>(c.output_items.size()));
  for (const Call::OutputItem& i : c.output_items) {
    c.emit(i.object);
    c.emit(i.kind);
  }
  c.output_items.clear();
  c.io_output = c.io_list = c.io_write = false;
  c.call_statement = true;
}

std::int32_t attribute_set(Call& c, std::int32_t attribute) {
  return int_entry(c.ws, c.env, c.env.compiler.tables.idownr_id, attribute);
}

// Fills out with the primitive sets of s and returns their number; out must have room for all of
// them. Entries s and s + 1 bound a half-open range: 5 and 7 select positions 5 and 6 and return
// 2. An empty range means s is primitive itself.
std::int32_t primitive_sets(Call& c, std::int32_t s, std::int32_t* out) {
  const std::int32_t a = set_entry(c.ws, c.env, ST_LXSTUB, s);
  const std::int32_t b = set_entry(c.ws, c.env, ST_LXSTUB, s + 1);
  if (b <= a) {
    out[0] = s;
    return 1;
  }
  const IntList& nd = c.env.compiler.tables.ndxstb;
  for (std::int32_t k = a; k < b; ++k) out[k - a] = list_word(c.ws, c.env, nd.id, k);
  return b - a;
}

std::int32_t object_dimension(Call& c, std::int32_t kind, std::int32_t index) {
  switch (kind) {
    case NK_ATTRIBUTE: return OBJ_NDIM1(c.ws, c.env, attribute_set(c, index));
    case NK_SET: return OBJ_NDIM1(c.ws, c.env, index);
    case NK_ROW: {
      const WordList& dims = c.env.compiler.cells.row_dimension;
      // The list grows only when a row is named, so a row beyond its end counts as having no
      // dimensions.
      return index <= dims.count ? list_word(c.ws, c.env, dims.id, index) : 0;
    }
  }
  return 0;
}

void open_function(Call& c, std::int32_t t) {
  if (t == tok::LPAREN) {
    c.push({Entry::Arguments, tok::LPAREN});
    return;
  }
  const AtFunction f = function_info(t);
  if ((f.flags & (FN_DECLARATION | FN_STOCHASTIC)) != 0) {
    // A declaration is a statement of its own.
    if (!row_start_at_statement_level(c)) fail(Msg::DomainFunctionMisused);
    if ((f.flags & FN_DECLARATION) != 0) c.declaration = true;
    else c.stochastic = true;
  } else if ((f.flags & FN_STATEMENT) != 0) {
    // io_write_list() must run first because it may write the header of an output, and by then the
    // row is no longer at its start. The entry's first_word, taken below, therefore lies after
    // that header.
    if (t == tok::WRITE && io_write_list(c)) c.call_statement = true;
    else if (row_start_at_statement_level(c)) c.call_statement = true;
  }
  StackEntry e{Entry::Arguments, t};
  e.first_word = c.count();
  c.push(e);
}

void close_parenthesis(Call& c) {
  c.unwind(0);
  StackEntry* m = c.top_marker();
  if (m == nullptr) fail(Msg::MissingLeftParenthesis);
  // With a block on top the parenthesis ends a loop, which is the block code's work.
  if (m->kind == Entry::Block) {
    block_action(c, S::CloseParenthesis);
    return;
  }
  // The entry is copied because pop_back() ends the life of what m points to.
  StackEntry e = *m;
  c.stack.pop_back();
  // Commas count the arguments before them, so the last one is added here: F(A, B) has 1 from its
  // comma and becomes 2, while F() stays at 0.
  if (e.seen) e.count += 1;
  if (e.kind == Entry::Subscript) {
    if (e.count != object_dimension(c, e.object_kind, e.object)) fail(Msg::IndexCountWrong);
    c.emit(op::ENDSUBSCR);
    if (e.object_kind == NK_ATTRIBUTE) {
      c.emit(op::PUSHS);
      c.emit(e.object);
      c.emit(attribute_set(c, e.object));
    } else if (e.object_kind == NK_SET) {
      c.emit(op::PUSHSETN, e.object);
    } else {
      c.emit(op::PUSHSR, e.object);
    }
    c.operand_seen();
    return;
  }
  if (e.token == tok::LPAREN) {
    if (e.count != 1) fail(Msg::SyntaxError);
    c.operand_seen();
    return;
  }
  const AtFunction f = function_info(e.token);
  switch (e.token) {
    case tok::SIZE:
      c.emit(op::SIZE, e.object);
      c.operand_seen();
      return;
    case tok::IN:
      // In @IN( S, I, J ) the count is 3 with the set; 3 - 1 = 2 must be the dimension of S.
      if (e.count - 1 != OBJ_NDIM1(c.ws, c.env, e.object)) fail(Msg::InMisused);
      c.emit(op::IN, e.object);
      c.operand_seen();
      return;
    case tok::INSERT:
      if (e.count - 1 != OBJ_NDIM1(c.ws, c.env, e.object)) fail(Msg::InsertMemberInvalid);
      c.emit(op::INSERT, e.object);
      // An insertion leaves no value, so it is not marked as an operand.
      return;
    case tok::INDEX:
      if (e.object_kind != 1 && e.object_kind != 2) fail(Msg::IndexFunctionMisused);
      c.emit(op::INDEX, e.object);
      c.operand_seen();
      return;
    case tok::OLE:
    case tok::ODBC:
    case tok::TEXT:
    case tok::POINTER:
      // For input the targets have been compiled already, so the instruction can be written now.
      // The '=' was part of the transfer, so the relation is withdrawn.
      if (e.object == 0) {
        c.emit(data_io_opcode(e.token));
        c.emit(0);
        c.emit(c.io_targets + 1);
        c.emit(e.count);
        c.io_input = true;
        c.relation = NO_RELATION;
        c.call_statement = true;
      } else {
        // For output the objects are still to come: the token and argument count wait for
        // relation() to open the list and end_io_statement() to write it.
        c.io_output = true;
        c.io_token = e.token;
        c.io_args = e.count;
      }
      return;
    case tok::BREAK_CALL:
      if (e.count != 0) fail(Msg::ArgumentCountWrong);
      block_action(c, S::Break);
      return;
  }
  if (e.count < f.min_args || e.count > f.max_args)
    fail(e.token == tok::WARN ? Msg::WarnMisused : Msg::ArgumentCountWrong);
  // @SPPRBSCENE() asks for the current scenario: scenario 0.
  if (e.token == tok::SPPRBSCENE && e.count == 0) c.emit_number(0.0);
  // A function that takes a varying number of arguments carries the count in the word after its
  // opcode.
  if ((f.flags & FN_COUNT_WORD) != 0) c.emit(f.opcode, e.count);
  else c.emit(f.opcode);
  // Declarations and statements yield no value, so just the remaining functions count as operands.
  if ((f.flags & (FN_DECLARATION | FN_STOCHASTIC | FN_STATEMENT)) == 0) c.operand_seen();
}

// arguments -> .. , , or .. , ): an empty argument. A chart function takes
// it as omitted (PUSHDEFARG); any other function refuses it.
void empty_argument(Call& c, State state) {
  StackEntry* m = c.top_marker();
  const bool chart = m != nullptr && m->kind == Entry::Arguments &&
                     (m->token == tok::CHART || (m->token >= tok::FIRST_CHART_KIND && m->token <= tok::LAST_CHART_KIND));
  if (!chart) fail(Msg::ArgumentCountWrong);
  c.emit(op::PUSHDEFARG);
  // Marking the omitted argument as seen lets comma() and close_parenthesis() count it like a
  // written one.
  c.operand_seen();
  if (state == S::EmptyArgumentComma) {
    comma(c);
    // The state is replaced by that of an ordinary comma, or of a closing parenthesis below, so
    // parsing goes on as if an argument had been written.
    c.next_state = S::ArgumentComma;
  } else {
    close_parenthesis(c);
    c.next_state = S::CloseParenthesis;
  }
}

// Runs the action that belongs to a parser state; states not listed here need none from this
// function.
void expression_action(Call& c, State state) {
  switch (state) {
    case S::UnaryOperator: unary(c); return;
    case S::Operand: operand(c); return;
    case S::BinaryOperator: binary(c); return;
    case S::Objective: objective(c); return;
    case S::Relation: relation(c); return;
    case S::FunctionOpen: open_function(c, c.token); return;
    case S::SubscriptOpen: open_subscript(c); return;
    case S::ArgumentComma: comma(c); return;
    case S::CloseParenthesis: close_parenthesis(c); return;
    case S::RowNameOpen: row_bracket(c); return;
    case S::RowName: row_name(c); return;
    case S::RowNameClose: c.emit_linemark(); return;
    case S::SizeFunction: size_function(c); return;
    case S::ConditionIndex: attribute_index(c); return;
    case S::SetFirstArgument:
    case S::WarnFunction: set_first_argument(c); return;
    case S::IndexFunction:
    case S::IndexFirstArgument:
    case S::IndexArgumentComma:
    case S::IndexMemberName:
    case S::IndexMemberText: index_function(c, state); return;
    case S::CalcIoInput:
    case S::CalcIoOutput: calc_io(c, state); return;
    case S::SpDistTable:
      open_function(c, c.token);
      // The table function opens like any other, so parsing continues from the common state for an
      // opened function.
      c.next_state = S::FunctionOpen;
      return;
    case S::EmptyArgumentComma:
    case S::EmptyArgumentClose: empty_argument(c, state); return;
    default: return;
  }
}

}  // namespace tv::cmp
