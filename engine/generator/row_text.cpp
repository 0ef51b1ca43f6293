#include "generator/row_text.h"

#include <array>
#include <string>
#include <vector>

#include "compiler/function_table.h"
#include "compiler/instruction_list.h"
#include "generator/row_scalarizer.h"
#include "kernel/text_format.h"
#include "model/stochastic_data.h"
#include "pelka_constants.h"

namespace tv {

namespace {

// Priorities as the compiler reads operators (a higher number binds
// tighter); operands of these priorities take parentheses below an operator.
constexpr int P_ATOM = 100;
constexpr int P_SIGNED = 1;  // a negation or a negative number: bracketed under any operator
constexpr int P_OR = 2, P_COMPARE = 4, P_ADD = 6, P_MUL = 8, P_POW = 10;

struct Operator {
  std::int32_t code;
  const char* text;
  int priority;
};

constexpr Operator BINARY[] = {
    {PX_INS_PLUS, " +", P_ADD},
    {PX_INS_MINUS, " -", P_ADD},
    {PX_INS_MULTIPLY, " *", P_MUL},
    {PX_INS_DIVIDE, " /", P_MUL},
    {PX_INS_POWER, " ^", P_POW},
    {PX_INS_EQUAL, " #EQ#", P_COMPARE},
    {PX_INS_NOTEQUAL, " #NE#", P_COMPARE},
    {PX_INS_LTOREQ, " #LE#", P_COMPARE},
    {PX_INS_GTOREQ, " #GE#", P_COMPARE},
    {PX_INS_LTHAN, " #LT#", P_COMPARE},
    {PX_INS_GTHAN, " #GT#", P_COMPARE},
    {PX_INS_AND, " #AND#", P_OR},
    {PX_INS_OR, " #OR#", P_OR},
};
constexpr std::int32_t NOT_CODE = PX_INS_NOT, NEGATE_CODE = PX_INS_NEGATE, POWER_CODE = PX_INS_POWER;

// The function that each library code comes from: the compiled opcode whose
// scalar code it is (the first in opcode order), NO_OPCODE when none. (Opcodes
// run from FIRST_OPCODE, below 0: no opcode number can stand for none.)
constexpr std::int16_t NO_OPCODE = FIRST_OPCODE - 1;
struct CodeFunctions {
  std::array<std::int16_t, PX_INS_COUNT> opcode{};
  CodeFunctions() {
    opcode.fill(NO_OPCODE);
    for (std::int32_t op = FIRST_OPCODE; op <= LAST_OPCODE; ++op) {
      if (function_row(op) < 0) continue;
      const std::int32_t c = scalar_code(op);
      if (c >= PX_INS_FIRST && c <= PX_INS_LAST && opcode[static_cast<std::size_t>(c - PX_INS_FIRST)] == NO_OPCODE)
        opcode[static_cast<std::size_t>(c - PX_INS_FIRST)] = static_cast<std::int16_t>(op);
    }
    // @POW( and ^ share the power code; the operator is written unless the
    // marker of the function follows.
    opcode[static_cast<std::size_t>(POWER_CODE - PX_INS_FIRST)] = NO_OPCODE;
  }
};

const CodeFunctions& code_functions() {
  static const CodeFunctions table;
  return table;
}

// The "@NAME(" text of the function of a library code, empty when none.
std::string_view function_text(std::int32_t code) {
  if (code < PX_INS_FIRST || code > PX_INS_LAST) return {};
  const std::int32_t op = code_functions().opcode[static_cast<std::size_t>(code - PX_INS_FIRST)];
  if (op == NO_OPCODE) return {};
  const int row = function_row(op);
  if (row < 0) return {};  // an opcode that is no function of the table
  return token_text(AT_FUNCTIONS[static_cast<std::size_t>(row)].token);
}

// The number of arguments a library code takes from the stack (w1: its
// count word), -1 for a code that is no function.
int arity(std::int32_t code, std::int32_t w1) {
  switch (code) {
#define PX_INS_ARITY(id, number, name, operands, args) \
  case number: return args < 0 ? w1 : args;
    PX_INSTRUCTION_LIST(PX_INS_ARITY)
#undef PX_INS_ARITY
    default: return -1;
  }
}

bool counted_code(std::int32_t code) {
  return code == sc::USER || code == sc::MIN || code == sc::MAX || code == sc::MULTINV;
}

struct Unparser {
  TVKTYPE& env;
  const ColumnName& name;
  ExprTextStack& stack;
  std::vector<int> priority;
  std::int32_t status = ROW_TEXT_OK;

  bool ok(std::int32_t st) {
    if (st == EXPR_TEXT_FULL) status = ROW_TEXT_STACK_FULL;
    else if (st != EXPR_TEXT_OK) status = ROW_TEXT_NO_MEMORY;
    return status == ROW_TEXT_OK;
  }
  bool push(std::string_view text, int p) {
    if (!ok(stack.PUSHSTRING(text))) return false;
    priority.push_back(p);
    return true;
  }
  // Brackets object k (1-based) of the stack.
  bool bracket(std::int32_t k) {
    if (k == stack.count()) return ok(stack.WRAPTOPWITHPARENS());
    return ok(stack.PREPENDSTRINGTOOBJ(k, " (")) && ok(stack.APPENDSTRINGTOOBJ(k, ")"));
  }
  bool binary(const char* text, int q) {
    const std::int32_t n = stack.count();
    if (n < 2) return bad(0);
    if (priority[static_cast<std::size_t>(n - 2)] < q && !bracket(n - 1)) return false;
    if (priority[static_cast<std::size_t>(n - 1)] <= q && !bracket(n)) return false;
    if (!ok(stack.APPENDSTRINGTOOBJ(n - 1, text)) || !ok(stack.APPENDTOPTWOOBJS())) return false;
    priority.pop_back();
    priority.back() = q;
    return true;
  }
  bool prefix(const char* text) {
    const std::int32_t n = stack.count();
    if (n < 1) return bad(0);
    if (priority.back() < P_ATOM && !bracket(n)) return false;
    if (!ok(stack.PREPENDSTRINGTOOBJ(n, text))) return false;
    priority.back() = P_SIGNED;
    return true;
  }
  // "@NAME(" a, b, ... ")" over the top k objects.
  bool function(std::string_view head, int k) {
    const std::int32_t n = stack.count();
    if (k > n) return bad(0);
    std::string joined = " " + std::string(head);
    for (std::int32_t j = n - k + 1; j <= n; ++j) {
      joined += stack.object(j);
      if (j < n) joined += " ,";
    }
    joined += " )";
    stack.pop(k);
    priority.resize(priority.size() - static_cast<std::size_t>(k));
    return push(joined, P_ATOM);
  }
  bool bad(std::int32_t code) {
    env.run_error.msg_int[1] = code;
    status = ROW_TEXT_BAD_CODE;
    return false;
  }

  bool number(double x) { return push(" " + EXACT_REAL_TEXT(x), x < 0.0 ? P_SIGNED : P_ATOM); }

  bool run(const std::int32_t* code, const double* constants, std::int32_t start, std::int32_t length) {
    const std::int32_t end = start + length;
    for (std::int32_t p = start; p < end; ++p) {
      const std::int32_t w = code[p];
      const std::int32_t w1 = p + 1 < end ? code[p + 1] : 0;
      if (w == sc::MARKER) {
        // A marker computes nothing: its sub-code, and two more words for 0.
        p += w1 == 0 ? 3 : 1;
        continue;
      }
      if (w == sc::PUSHNUM) {
        if (!number(constants[w1])) return false;
        ++p;
        continue;
      }
      if (w == sc::PUSHVAR) {
        if (!push(" " + std::string(name(w1)), P_ATOM)) return false;
        ++p;
        continue;
      }
      // A random variable k of a stochastic model: its name stands after the
      // solver's columns.
      if (w == sc::PUSHRNDV) {
        if (!push(" " + std::string(name(solver_columns(env) + w1)), P_ATOM)) return false;
        ++p;
        continue;
      }
      if (w == NEGATE_CODE) {
        if (!prefix(" -")) return false;
        continue;
      }
      if (w == NOT_CODE) {
        if (!prefix(" #NOT#")) return false;
        continue;
      }
      if (w == POWER_CODE && p + 2 < end && code[p + 1] == sc::MARKER && code[p + 2] == sc::POWER_FN) {
        if (!function("@POW(", 2)) return false;
        p += 2;
        continue;
      }
      bool done = false;
      for (const Operator& o : BINARY)
        if (o.code == w) {
          if (!binary(o.text, o.priority)) return false;
          done = true;
          break;
        }
      if (done) continue;
      const std::string_view head = function_text(w);
      const int k = arity(w, w1);
      if (head.empty() || k < 0) return bad(w);
      if (!function(head, k)) return false;
      if (counted_code(w)) ++p;
    }
    return true;
  }
};

}  // namespace

std::int32_t ILIST_TO_TEXT(TVKTYPE& env, const std::int32_t* code, const double* constants, std::int32_t start,
                           std::int32_t length, std::string_view relation, const ColumnName& column_name,
                           ExprTextStack& stack) {
  stack.clear();
  Unparser u{env, column_name, stack, {}};
  // A constraint "lhs - rhs" is written "lhs relation rhs".
  std::int32_t len = length;
  const bool split = !relation.empty() && length >= 1 && code[start + length - 1] == sc::MINUS;
  if (split) --len;
  if (!u.run(code, constants, start, len)) return u.status;
  if (split) {
    if (stack.count() != 2) {
      u.bad(sc::MINUS);
      return u.status;
    }
    const std::string lhs = stack.object(1), rhs = stack.object(2);
    stack.clear();
    u.ok(stack.PUSHSTRING(lhs + " " + std::string(relation) + rhs));
    return u.status;
  }
  if (stack.count() != 1) {
    u.bad(0);
    return u.status;
  }
  if (!relation.empty() && !u.ok(stack.APPENDSTRINGTOOBJ(1, " " + std::string(relation) + " 0"))) return u.status;
  return ROW_TEXT_OK;
}

}  // namespace tv
