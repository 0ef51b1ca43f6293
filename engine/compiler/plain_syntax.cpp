/*
 * Turns the plain row syntax into instruction code with a table-driven state machine.
 * PARSE_PLAIN_MODEL reads one statement per call: GETSYM tries the tokens that PLAIN_STATES lists
 * for the current state, the matching entry gives the next state, and Plain::act does that state's
 * work. A row becomes a running sum of signed terms from which the right-hand side is subtracted,
 * so its relation is against zero. The state outlives the call in the caller's variable, while the
 * other values of Plain start afresh for each statement.
 */
#include "compiler/plain_syntax.h"

#include <cmath>
#include <string>

#include "compiler/compile_context.h"
#include "compiler/getsym.h"
#include "compiler/model_objects.h"
#include "compiler/model_text_input.h"
#include "compiler/model_title.h"
#include "kernel/char_readers.h"
#include "model/name_lookup.h"
#include "model/value_storage.h"

namespace tv {
namespace {

// The keyword table: one packed text and the start of each keyword.
constexpr char KEYWORD_TEXT[] = "!1!2+-MAXMINS.T.STSUBJECTTOEND<=<=>=>TITLEINTGINFREESUBSLBMAXIMIZEMINIMIZE";
// Starts count from 1, and keyword k runs from entry k up to entry k + 1. MAX is keyword 5:
// entries 7 and 10 give characters 7 to 9. The last entry is one past the text, 75 for 74
// characters, which equals sizeof because of the closing zero.
constexpr std::int32_t KEYWORD_START[25] = {0,  1,  3,  5,  6,  7,  10, 13, 17, 19, 28, 31, 33,
                                            34, 35, 37, 38, 43, 46, 49, 53, 56, 59, 67, 75};
constexpr TokenTexts PLAIN_KEYWORDS{KEYWORD_TEXT, KEYWORD_START, 23};
static_assert(KEYWORD_START[24] == sizeof KEYWORD_TEXT, "the last keyword ends the text");

// The values are positions in KEYWORD_START, so both must change together. K_INT to K_SLB must
// stay consecutive, because the reader tests them as a range.
enum Keyword : std::int32_t {
  K_NUMBER = 1, K_NAME = 2, K_PLUS = 3, K_MINUS = 4, K_MAX = 5, K_MIN = 6, K_ST_DOTS = 7,
  K_ST = 8, K_SUBJECTTO = 9, K_END = 10, K_LE = 11, K_LT = 12, K_EQ = 13, K_GE = 14, K_GT = 15,
  K_TITLE = 16, K_INT = 17, K_GIN = 18, K_FREE = 19, K_SUB = 20, K_SLB = 21, K_MAXIMIZE = 22,
  K_MINIMIZE = 23,
};

// next is both the state to enter and the case that act runs on entering it. In the lists a longer
// token stands ahead of one that begins it (MAXIMIZE before MAX, <= before <), and the word
// keywords ahead of K_NAME, since a keyword also reads as a name.
struct Transition {
  std::int32_t token, next;
};

// The lists of the 15 states, in the order in which they are tried.
const std::vector<Transition> PLAIN_STATES[16] = {
    {},
    {{K_NUMBER, 9}, {K_MAXIMIZE, 2}, {K_MINIMIZE, 2}, {K_TITLE, 11}, {K_END, 5}, {K_MAX, 2},
     {K_MIN, 2}, {K_NAME, 3}, {K_MINUS, 10}, {K_PLUS, 10}},
    {{K_END, 5}, {K_NUMBER, 9}, {K_ST_DOTS, 4}, {K_ST, 4}, {K_SUBJECTTO, 4}, {K_NAME, 3},
     {K_PLUS, 10}, {K_MINUS, 10}},
    {{K_PLUS, 8}, {K_MINUS, 8}, {K_LE, 6}, {K_LT, 6}, {K_EQ, 6}, {K_GE, 6}, {K_GT, 6},
     {K_ST_DOTS, 4}, {K_ST, 4}, {K_SUBJECTTO, 4}},
    {{K_END, 5}, {K_NUMBER, 9}, {K_NAME, 3}, {K_PLUS, 10}, {K_MINUS, 10}},
    {{K_END, 5}, {K_INT, 12}, {K_GIN, 12}, {K_FREE, 12}, {K_SUB, 12}, {K_SLB, 12}},
    {{K_NUMBER, 7}, {K_PLUS, 10}, {K_MINUS, 10}},
    {{K_END, 5}, {K_NUMBER, 9}, {K_NAME, 3}, {K_PLUS, 10}, {K_MINUS, 10}},
    {{K_NUMBER, 9}, {K_NAME, 3}, {K_PLUS, 10}, {K_MINUS, 10}},
    {{K_NAME, 3}},
    {{K_NUMBER, 9}, {K_NAME, 3}, {K_PLUS, 10}, {K_MINUS, 10}},
    {{K_NUMBER, 9}, {K_MAXIMIZE, 2}, {K_MINIMIZE, 2}, {K_MAX, 2}, {K_MIN, 2}, {K_NAME, 3},
     {K_MINUS, 10}, {K_PLUS, 10}},
    {{K_NAME, 13}, {K_NUMBER, 14}},
    {{K_INT, 12}, {K_GIN, 12}, {K_FREE, 12}, {K_SUB, 12}, {K_SLB, 12}, {K_NUMBER, 14},
     {K_PLUS, 15}, {K_MINUS, 15}},
    {{K_INT, 12}, {K_GIN, 12}, {K_FREE, 12}, {K_SUB, 12}, {K_SLB, 12}},
    {{K_NUMBER, 14}, {K_PLUS, 15}, {K_MINUS, 15}},
};

// Neither a relation nor an objective has been seen. Act refuses a relation once kind has left
// this value, so an objective cannot take one and a row takes one at most.
constexpr std::int32_t ROW_KIND_UNSET = -16;
constexpr std::int32_t PLAIN_GROWTH_MARGIN = 64;
constexpr std::int32_t MIN_PLAIN_CODE = 1000;
constexpr int TITLE_LIMIT = 800;

// The working values of one statement.
struct Plain {
  cmp::Call& c;
  std::int32_t state;
  // The state before the current token, by which label_follows knows whether a row could start
  // there.
  std::int32_t previous = 0;
  double sign = 1.0;
  double coefficient = 0.0;
  bool has_coefficient = false;
  std::int32_t kind = ROW_KIND_UNSET;
  bool rhs = false;
  // Terms written so far: the first one stands alone or is negated, later ones are added or
  // subtracted.
  std::int32_t terms = 0;
  std::int32_t declaration = 0;
  bool first_token = true;

  // A name or number before ")" is a label only where a row can start, which is after states 1, 2,
  // 4 and 7. Elsewhere it is part of a term.
  bool label_follows() {
    if (previous != 1 && previous != 2 && previous != 4 && previous != 7) return false;
    std::int32_t st = 0;
    return peek_char(c.ws, c.env, st) == ')';
  }
  void skip_label_end() {
    int p = c.env.compiler.buffer_cursor;
    std::int32_t st = 0;
    peek_char(c.ws, c.env, st);
    NEXT_CHAR(c.env, ' ', compile_buffer(c.env), p, c.env.compiler.buffer_end, 0);
    c.env.compiler.buffer_cursor = p;
  }
  void reset_term() {
    sign = 1.0;
    has_coefficient = false;
  }
  // Without a number the sign itself is the coefficient, so "- X" gives -1. With one, number() has
  // already multiplied the sign in, and it must not be applied again.
  double pending() const { return has_coefficient ? coefficient : sign; }

  // Rows declare variables by using them: an unknown name is entered as a scalar, a name of
  // another kind is an error.
  std::int32_t variable(std::string_view name) {
    const NameRef r = LOOKUP_NAME(c.ws, c.env, name);
    if (r.kind == NK_SCALAR) return r.index;
    if (r.kind != NK_UNKNOWN) cmp::fail(Msg::SyntaxError);
    std::int32_t status = 0;
    const std::int32_t v = enter_scalar(c.ws, c.env, name, status);
    if (status != 0) cmp::fail_with(status);
    return v;
  }

  // Handles a name, either as a row label or as a term. "2 X - 3 Y" writes 2, X, MUL, then 3, Y,
  // MUL, SUB: the size of the coefficient goes into the product and its sign picks the joining
  // operation. A coefficient of 1 or -1 needs no product.
  void term() {
    const std::string_view name = c.name();
    if (label_follows()) {
      if (LOOKUP_NAME(c.ws, c.env, name).kind != NK_UNKNOWN) {
        c.env.text.msg_text1.set(name);
        c.env.text.msg_text2.set(name);
        cmp::fail(Msg::NameInUse);
      }
      std::int32_t status = 0;
      const std::int32_t row = enter_name(c.ws, c.env, NK_ROW, name, status);
      if (status != 0) cmp::fail_with(status);
      c.emit(op::ROWNAME, row);
      skip_label_end();
      // The table has already moved to state 3; going back to 1 lets the row itself follow its
      // label.
      state = 1;
      return;
    }
    // A term on the right-hand side moves to the left with its sign turned.
    double a = pending() * (rhs ? -1.0 : 1.0);
    reset_term();
    if (a == 0.0) return;
    const std::int32_t v = variable(name);
    const bool scaled = std::fabs(a) != 1.0;
    if (scaled) c.emit_number(std::fabs(a));
    c.emit(op::PUSHV, v);
    if (scaled) c.emit(op::MUL);
    if (terms == 0) {
      if (a < 0) c.emit(op::NEGATE);
    } else {
      c.emit(a > 0 ? op::ADD : op::SUB);
    }
    terms += 1;
  }

  // Subtracts the constant and closes the row. "X >= -3" writes X, 3, NEGATE, SUB and an ENDROW of
  // kind -1, which reads X - (-3) >= 0.
  void right_hand_side() {
    c.emit_number(c.sym.value);
    if (sign < 0) c.emit(op::NEGATE);
    c.emit(op::SUB);
    c.emit(op::ENDROW, kind);
    c.end_call = true;
  }

  // After the relation a number is the constant that ends the row, and state 7 replaces the
  // table's 9 so that the next call starts a new row. Before it, a whole number with ")" is a
  // label that is passed over without a ROWNAME; other numbers become the coefficient of the name
  // to come.
  void number() {
    if (rhs) {
      right_hand_side();
      state = 7;
      return;
    }
    if (label_follows()) {
      std::int32_t n = 0;
      if (DOUBLE_TO_INT_EXACT(c.sym.value, n)) {
        skip_label_end();
        state = 1;
        return;
      }
    }
    coefficient = sign * c.sym.value;
    has_coefficient = true;
  }

  void title() {
    // The rest of the line, up to its line mark.
    std::string text;
    const std::string_view buf = compile_buffer(c.env);
    int p = c.env.compiler.buffer_cursor;
    while (p < c.env.compiler.buffer_end && buf[static_cast<std::size_t>(p)] != '\0' &&
           static_cast<int>(text.size()) < TITLE_LIMIT)
      text += buf[static_cast<std::size_t>(p++)];
    c.env.compiler.buffer_cursor = p;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    // An empty title keeps the earlier one; SET_MODEL_TITLE would release it.
    if (text.empty()) return;
    std::int32_t status = 0;
    SET_MODEL_TITLE(c.ws, c.env, text, status);
    if (status > 0) cmp::fail(Msg::CompilerOutOfMemory);
  }

  // Unlike variable(), this accepts only names that are scalars already. INT, GIN and FREE are
  // complete with the name; SUB and SLB leave the variable pushed and wait in state 13 for the
  // bound.
  void declared_name() {
    const NameRef r = LOOKUP_NAME(c.ws, c.env, c.name());
    if (r.kind != NK_SCALAR) cmp::fail(Msg::SyntaxError);
    c.emit(op::PUSHV, r.index);
    const std::int32_t opcode = declaration == K_INT ? op::BIN : declaration == K_GIN ? op::GIN
                                : declaration == K_FREE ? op::FREE : 0;
    if (opcode == 0) return;
    c.emit(opcode);
    c.emit(op::ENDROW, row_type::DECLARATION);
    c.end_call = true;
  }

  // The number is a bound after SUB or SLB ("SUB X 10"), but a count after INT or GIN: "INT 3"
  // declares variables 1 to 3, each closed by its own ENDROW.
  void declaration_number() {
    const double value = sign * c.sym.value;
    reset_term();
    if (declaration == K_SUB || declaration == K_SLB) {
      c.emit_number(value);
      c.emit(declaration == K_SUB ? op::SUBND : op::SLBND);
      c.emit(op::ENDROW, row_type::DECLARATION);
      c.end_call = true;
      return;
    }
    if (declaration == K_FREE) {
      c.end_call = true;
      return;
    }
    std::int32_t n = 0;
    const std::int32_t variables = c.env.compiler.tables.vars.bottom_count;
    if (!DOUBLE_TO_INT_EXACT(value, n) || n < 1 || n > variables) cmp::fail(Msg::SyntaxError);
    c.reserve(4 * n);
    for (std::int32_t v = 1; v <= n; ++v) {
      c.emit(op::PUSHV, v);
      c.emit(declaration == K_INT ? op::BIN : op::GIN);
      c.emit(op::ENDROW, row_type::DECLARATION);
    }
    c.end_call = true;
  }

  // State 5 has no case: END writes nothing, and the same call reads on into the first
  // declaration.
  void act(std::int32_t token, std::int32_t next) {
    switch (next) {
      case 2:
        kind = token == K_MAX || token == K_MAXIMIZE ? row_type::MAXIMIZE : row_type::MINIMIZE;
        reset_term();
        break;
      case 3: term(); break;
      case 4:
        c.emit(op::ENDROW, kind);
        c.end_call = true;
        break;
      case 6:
        if (kind != ROW_KIND_UNSET) cmp::fail(Msg::TooManyRelations);
        kind = token == K_LE || token == K_LT ? 1 : token == K_EQ ? 0 : -1;
        rhs = true;
        reset_term();
        break;
      case 7: right_hand_side(); break;
      // The sign between two terms sets the value, further signs flip it: in "X - - Y" the sign
      // goes to -1 and back to 1, so Y is added.
      case 8: if (token == K_MINUS) sign = -1.0; break;
      case 9: number(); break;
      case 10: case 15: if (token == K_MINUS) sign = -sign; break;
      case 11: title(); break;
      case 12: declaration = token; reset_term(); break;
      case 13: declared_name(); break;
      case 14: declaration_number(); break;
    }
  }
};

// Runs before each token, so that the code block exists and has more than the margin free when the
// token's instructions are written.
void grow_code(cmp::Call& c) {
  CompiledTables& t = c.env.compiler.tables;
  if (t.code_block_id <= 0) c.reserve(MIN_PLAIN_CODE);
  if (t.instruction_count + PLAIN_GROWTH_MARGIN >= t.code_capacity) c.reserve(t.code_capacity);
}

}  // namespace

void PARSE_PLAIN_MODEL(std::int32_t* ws, TVKTYPE& env, std::int32_t& state,
                       std::int32_t& position, std::int32_t& status) {
  cmp::Call c(ws, env);
  status = 0;
  const std::int32_t start = c.count();
  Plain p{c, state};
  try {
    grow_code(c);
    c.emit(op::BEGROW);
    c.last_line = 0;
    while (!c.end_call) {
      grow_code(c);
      const std::vector<Transition>& list = PLAIN_STATES[p.state];
      // The longest list has 10 entries; a list of more than 16 would overrun this array.
      std::int32_t tokens[16];
      for (std::size_t k = 0; k < list.size(); ++k) tokens[k] = list[k].token;
      ScanOptions options;
      std::int32_t scan = 0;
      GETSYM(ws, env, PLAIN_KEYWORDS, tokens, static_cast<int>(list.size()), options, c.sym, scan);
      if (scan > 0) cmp::fail(include_message(scan));
      // A negative index is the end of the text. Everything written since the call began, BEGROW
      // included, is taken back, so no half statement stays in the code.
      if (c.sym.index < 0) {
        c.take_back_to(start);
        status = -1;
        break;
      }
      position = c.sym.start;
      if (c.sym.index == 0) cmp::fail(Msg::SyntaxError);
      if (c.sym.name_too_long) cmp::fail(Msg::NameTooLong);
      // The index counts from 1 within the list that was offered, not within the keyword table.
      const Transition t = list[static_cast<std::size_t>(c.sym.index - 1)];
      // The line of each token that writes code is marked; the words that
      // end a statement or open the declarations write none.
      const bool writes_code = t.next != 4 && t.next != 5 && t.next != 12;
      if (writes_code && (p.first_token || c.line() > c.last_line)) {
        c.emit_linemark();
        p.first_token = false;
      }
      c.token = t.token;
      if (t.token >= K_INT && t.token <= K_SLB) {
        std::int32_t st = 0;
        skip_word(ws, env, st);
      }
      // Both are set before act, because term() and number() consult previous and may replace
      // state.
      p.previous = p.state;
      p.state = t.next;
      p.act(t.token, t.next);
    }
  } catch (const cmp::CompileError& e) {
    // Errors thrown anywhere in Plain arrive here and become the status; the state reached is
    // still handed back below.
    status = e.code;
    env.host.error_line = env.compiler.buffer_line;
    env.host.error_line_known = 1;
  }
  state = p.state;
}

}  // namespace tv
