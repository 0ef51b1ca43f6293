/*
 * Applies one operator, function or set query to the tagged slots on top of the value stack, and
 * turns slots into written text. apply_function finds the argument count, then hands the top slots
 * to a routine that checks their kinds, computes, and leaves one result where the first argument
 * stood. Numeric functions share one path, numeric(), which copies the arguments into a plain
 * array once no operand is wrong or unresolved. Failures travel back as run_status codes, and
 * unresolved operands flow on as unresolved results instead of errors. Writing goes from
 * written_value through write_values, which carries blanks over from call to call in env.
 */
#include "executor/functions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "compiler/function_table.h"
#include "compiler/instruction_list.h"
#include "executor/distributions.h"
#include "executor/helpers.h"
#include "executor/loops.h"
#include "executor/math_functions.h"
#include "executor/run_stops.h"
#include "executor/user_function.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/write_items.h"
#include "kernel/params.h"

namespace tv {

namespace {

using math::domain_error;
using math::find_fixed;
using math::FixedFunction;
using math::infinity_of;
using math::Kernel;
using math::power;

// An argument list lies wholly on the value stack, so local arrays of this size hold it without a
// check of their own.
constexpr int MAX_ARGS = VALUE_STACK_SLOTS;

// A view of the top count slots, not a copy: with sp = 7 and count = 3, s[0] is stack[5] and s[2]
// is stack[7]. The pointer is fixed at construction, so leaving a result overwrites s[0]; whatever
// is still needed from that slot must be read before.
struct Args {
  Machine& m;
  int n;
  Slot* s;  // s[0] .. s[n-1]
  Args(Machine& mm, int count) : m(mm), n(count), s(&mm.stack[mm.sp - count + 1]) {}
  double v(int i) const { return s[i].value; }
  bool text(int i) const { return s[i].tag == tag::TEXT; }
};

// Records a domain error of a function: the first argument and the position.
void leave_result(Machine& m, int n, const Slot& result) {
  // The result takes the first argument's slot: with sp = 7 and n = 3 it lands in stack[5], and
  // the two slots above are dropped.
  m.sp -= n - 1;
  m.stack[m.sp] = result;
}
void leave_number(Machine& m, int n, double v) { leave_result(m, n, Slot{v, tag::NUMBER, -1, 0}); }

// The result of operands some of which are not known: an error slot (ref 0)
// carries the latest captured error among its operands; otherwise the result
// is merely unresolved.
Slot unresolved_result(const Slot* s, int n) {
  // Example: an error slot with pending 4 beside an operand with pending 9 gives ref 0 and pending
  // 4. Without the error slot the result would have ref -1 and pending 9.
  Slot r{0.0, tag::UNRESOLVED, -1, 1};
  bool error = false;
  // Starting at 1 keeps a merely unresolved result from having pending 0, which would read as a
  // known value.
  std::int32_t largest_error = 0, largest = 1;
  for (int i = 0; i < n; ++i) {
    if (s[i].tag == tag::UNRESOLVED && s[i].ref == 0) {
      error = true;
      largest_error = std::max(largest_error, s[i].pending);
    }
    largest = std::max(largest, s[i].pending);
  }
  if (error) {
    r.ref = 0;
    r.pending = largest_error;
  } else {
    r.pending = largest;
  }
  return r;
}

// Kind check shared by the numeric functions: a text, a whole attribute, a
// set or a procedure is the wrong kind; an unresolved operand makes the
// result unresolved without computing it.
enum class Check { Compute, Unresolved, Wrong };
// Wrong kinds are looked for in all operands first, so a text beside an unresolved operand is
// still reported as the wrong kind.
Check check_numeric(const Args& a, std::int32_t& pending) {
  pending = 0;
  for (int i = 0; i < a.n; ++i) {
    const std::int32_t t = a.s[i].tag;
    if (t == tag::TEXT || t == tag::ATTRIBUTE || t == tag::SET || t == tag::PROCEDURE || t == tag::SUBMODEL)
      return Check::Wrong;
  }
  const std::int32_t kind = RESULT_KIND(a.s, a.n, pending);
  if (kind == tag::UNRESOLVED) {
    if (pending < 1) pending = 1;
    return Check::Unresolved;
  }
  return Check::Compute;
}

// ---- binary operators ----

}  // namespace

// Works on plain numbers and leaves the stack alone, so it also serves callers that keep no slots.
// r is a result only when the status is OK; a domain error records the left operand x.
std::int32_t numeric_binary(Machine& m, std::int32_t op, double x, double y, double& r) {
  r = 0.0;
  switch (op) {
    case op::ADD: r = x + y; break;
    case op::SUB: r = x - y; break;
    case op::MUL: r = x * y; break;
    case op::DIV:
      // Tests whether the quotient would exceed the infinity value, without dividing. With
      // infinity 1e30, x = 1e12 and y = 1e-20, the product 1e10 is below 1e12, so it is an error.
      // A zero y fails for every nonzero x, while 0/0 passes here and is caught by the finite test
      // below. For |y| >= 1 the quotient cannot be larger than x.
      if (std::fabs(y) < 1.0 && std::fabs(y) * infinity_of(m.env) < std::fabs(x)) return domain_error(m, x);
      r = x / y;
      break;
    case op::POW: {
      const std::int32_t st = power(m, x, y, r);
      if (st != run_status::OK) return st;
      break;
    }
    case op::CMPEQ: r = x == y; break;
    case op::CMPNE: r = x != y; break;
    case op::CMPLE: r = x <= y; break;
    case op::CMPGE: r = x >= y; break;
    case op::CMPLT: r = x < y; break;
    case op::CMPGT: r = x > y; break;
    // Any nonzero number counts as true, and the result is exactly 1 or 0.
    case op::AND: r = (x != 0.0 && y != 0.0); break;
    case op::OR: r = (x != 0.0 || y != 0.0); break;
    case op::MAX: r = std::fmax(x, y); break;
    case op::MIN: r = std::fmin(x, y); break;
    default: return run_status::UNSUPPORTED;
  }
  // 0/0 and every other operation that yields no number is an error.
  if (!std::isfinite(r)) return domain_error(m, x);
  return run_status::OK;
}

namespace {

std::int32_t text_join(Machine& m, bool subtract) {
  if (subtract) return run_status::WRONG_KIND;  // a text cannot be subtracted
  // The joined text is a copy made before the operands' blocks are dropped.
  const std::string joined = m.text_of(m.below(1)) + m.text_of(m.top());
  // Both operands are used up: their blocks go when they are the most recent
  // temporaries, so that a join inside a loop does not pile up texts.
  m.drop_text_if_latest(m.top().ref);
  // The upper operand goes first: only once its block is gone can the lower one be the latest.
  m.drop_text_if_latest(m.below(1).ref);
  std::int32_t block;
  const std::int32_t st = m.new_text(joined, block);
  if (st != run_status::OK) return st;
  // A text slot carries its length as its value; fn_strlen relies on this and never reads the
  // text.
  leave_result(m, 2, Slot{static_cast<double>(joined.size()), tag::TEXT, block, 0});
  return run_status::OK;
}

// Only the sign of the comparison matters, and any operator outside the six comparisons is the
// wrong kind for texts.
std::int32_t text_compare(Machine& m, std::int32_t op) {
  const int c = WILDCARD_COMPARE(m.text_of(m.below(1)), m.text_of(m.top()));
  bool r = false;
  switch (op) {
    case op::CMPEQ: r = c == 0; break;
    case op::CMPNE: r = c != 0; break;
    case op::CMPLE: r = c <= 0; break;
    case op::CMPGE: r = c >= 0; break;
    case op::CMPLT: r = c < 0; break;
    case op::CMPGT: r = c > 0; break;
    default: return run_status::WRONG_KIND;
  }
  leave_number(m, 2, r ? 1.0 : 0.0);
  return run_status::OK;
}

// Unresolved operands are tested before kinds, so a text with an unresolved operand gives an
// unresolved result here, unlike in numeric(). Two texts then go to join or compare, and a text
// with a number is refused.
std::int32_t binary(Machine& m, std::int32_t op) {
  Args a(m, 2);
  if (a.s[0].pending > 0 || a.s[1].pending > 0 || a.s[0].tag == tag::UNRESOLVED || a.s[1].tag == tag::UNRESOLVED) {
    leave_result(m, 2, unresolved_result(a.s, 2));
    return run_status::OK;
  }
  const bool t0 = a.text(0), t1 = a.text(1);
  if (t0 || t1) {
    if (!(t0 && t1)) return run_status::WRONG_KIND;
    if (op == op::ADD || op == op::SUB) return text_join(m, op == op::SUB);
    return text_compare(m, op);
  }
  std::int32_t pending;
  if (check_numeric(a, pending) == Check::Wrong) return run_status::WRONG_KIND;
  double r = 0.0;
  const std::int32_t st = numeric_binary(m, op, a.v(0), a.v(1), r);
  if (st != run_status::OK) return st;
  leave_number(m, 2, r);
  return run_status::OK;
}

// Relies on the distribution opcodes being contiguous from PBETAPDF to PSMSTCDF.
constexpr bool is_distribution(std::int32_t code) { return code >= op::PBETAPDF && code <= op::PSMSTCDF; }

// The distribution functions: 24 densities, 24 inverses, 24 distributions.
constexpr Family distribution_family(std::int32_t code) {
  // The families come in the same order within each group of 24, so the remainder is the family
  // and the quotient the group. Offset 50 gives family 2 of group 2, the distributions.
  return static_cast<Family>((code - op::PBETAPDF) % FAMILY_COUNT);
}

// The @ function table evaluates exactly these as distribution functions,
// each with its family's parameters and the point.
constexpr bool distribution_counts_agree() {
  // Checks both directions: each opcode in the range must have a matching row, and the total count
  // then rules out distribution rows for opcodes outside it.
  int rows = 0;
  for (const AtFunction& f : AT_FUNCTIONS) rows += f.eval == Eval::Distribution ? 1 : 0;
  for (std::int32_t code = op::PBETAPDF; code <= op::PSMSTCDF; ++code) {
    const int r = function_row(code);
    if (r < 0 || AT_FUNCTIONS[r].eval != Eval::Distribution) return false;
    // One argument more than the family's parameters, for the point.
    if (AT_FUNCTIONS[r].max_args != family_info(distribution_family(code)).params + 1) return false;
  }
  return rows == 3 * FAMILY_COUNT;
}
static_assert(distribution_counts_agree(), "the distribution functions' argument counts");
DistFunction distribution_function(std::int32_t code) {
  switch ((code - op::PBETAPDF) / FAMILY_COUNT) {
    case 0: return DistFunction::Density;
    case 1: return DistFunction::Inverse;
    default: return DistFunction::Distribution;
  }
}

// The stack changes only on success; on an error the arguments are still in place. The error
// records the first argument, or 0 when there is none.
std::int32_t numeric_call(Machine& m, int n, const double* x, const Kernel kernel) {
  double r = 0.0;
  const std::int32_t st = kernel(m, x, r);
  if (st != run_status::OK) return st;
  if (!std::isfinite(r)) return domain_error(m, n > 0 ? x[0] : 0.0);
  leave_number(m, n, r);
  return run_status::OK;
}

// Runs a numeric function over the top n slots.
template <class F>
std::int32_t numeric(Machine& m, int n, F f) {
  // f receives a copy of the values and must itself leave the result over the n slots. It runs
  // only when every operand is a known number.
  Args a(m, n);
  std::int32_t pending;
  switch (check_numeric(a, pending)) {
    case Check::Wrong: return run_status::WRONG_KIND;
    case Check::Unresolved: leave_result(m, n, unresolved_result(a.s, n)); return 0;
    case Check::Compute: break;
  }
  double x[MAX_ARGS];
  for (int i = 0; i < n; ++i) x[i] = a.v(i);
  return f(x);
}

// ---- text functions ----

std::int32_t push_text_result(Machine& m, int n, const std::string& text) {
  std::int32_t block;
  // The text is created before the slots are touched, so a failure leaves the arguments on the
  // stack.
  const std::int32_t st = m.new_text(text, block);
  if (st != run_status::OK) return st;
  leave_result(m, n, Slot{static_cast<double>(text.size()), tag::TEXT, block, 0});
  return run_status::OK;
}

std::int32_t fn_format(Machine& m) {
  Args a(m, 2);
  if (!a.text(1)) return run_status::BAD_FORMAT;
  std::string pattern = m.text_of(a.s[1]);
  // The percent sign may be left out: "8.2f" is read as "%8.2f".
  if (pattern.empty() || pattern[0] != '%') pattern.insert(pattern.begin(), '%');
  NumberFormat f;
  const bool is_text = a.text(0);
  if (CHECK_NUMBER_FORMAT(pattern, is_text, &f) < 0) return run_status::BAD_FORMAT;
  if (is_text) {
    if (f.conversion != 's') return run_status::BAD_FORMAT;
    return push_text_result(m, 2, apply_text_format(f, m.text_of(a.s[0])));
  }
  // Comes after the pattern check, so a bad format is reported even while the value is unresolved.
  // Only the value's slot decides the unresolved result.
  if (a.s[0].tag == tag::UNRESOLVED || a.s[0].pending > 0) {
    leave_result(m, 2, unresolved_result(a.s, 1));
    return run_status::OK;
  }
  if (f.conversion == 's') return run_status::BAD_FORMAT;
  return push_text_result(m, 2, apply_number_format(f, a.v(0)));
}

std::int32_t fn_newline(Machine& m) {
  Args a(m, 1);
  if (a.text(0)) return run_status::NUMBER_EXPECTED;
  // The count is held within 0 to 1000 and its fraction is cut: 2.7 gives two newlines, -3 gives
  // an empty text.
  const double n = std::fmax(0.0, std::fmin(a.v(0), 1000.0));
  return push_text_result(m, 1, std::string(static_cast<std::size_t>(n), '\n'));
}

std::int32_t fn_strlen(Machine& m) {
  Args a(m, 1);
  if (!a.text(0)) return run_status::TEXT_EXPECTED;
  const double len = a.v(0);
  // The block number must be taken before leave_number overwrites the slot that holds it.
  const std::int32_t block = a.s[0].ref;
  leave_number(m, 1, len);
  m.drop_text_if_latest(block);
  return run_status::OK;
}

std::int32_t fn_name(Machine& m, ModelAccess& model) {
  Args a(m, 1);
  std::string name;
  // Needs the slot's original tag and ref, because the name comes from the variable or row number
  // and not from the value.
  if (a.s[0].tag == tag::SCALAR && a.s[0].ref > 0) {
    name = model.variable_name(a.s[0].ref);
  } else if (a.s[0].tag == tag::ROW && a.s[0].ref > 0) {
    name = model.row_name(a.s[0].ref);
  } else {
    m.record.code[0] = 5;  // @NAME()
    return run_status::NAME_ARGUMENT;
  }
  return push_text_result(m, 1, name);
}

// ---- counted functions ----

std::int32_t fn_extreme(Machine& m, int n, bool largest) {
  if (n < 1) return run_status::BAD_CALC_COMMAND;
  return numeric(m, n, [&](const double* x) {
    double r = x[0];
    for (int i = 1; i < n; ++i) r = largest ? std::fmax(r, x[i]) : std::fmin(r, x[i]);
    leave_number(m, n, r);
    return run_status::OK;
  });
}

std::int32_t fn_user(Machine& m, int n) {
  return numeric(m, n, [&](const double* x) {
    double args[MAX_ARGS];
    // USER_DEFAULT gets its own copy, as x is read-only here.
    for (int i = 0; i < n; ++i) args[i] = x[i];
    const double r = USER_DEFAULT(m.env, n, args);
    if (!std::isfinite(r)) return domain_error(m, r);
    leave_number(m, n, r);
    return run_status::OK;
  });
}

// @MULTINV( P, p1..pk, v1..vk): the first value whose cumulative
// probability reaches P.
std::int32_t fn_multinv(Machine& m, int n) {
  // One P and k pairs make n = 2k + 1, so n must be odd and at least 3.
  if (n < 3 || (n - 1) % 2 != 0) return run_status::BAD_CALC_COMMAND;
  return numeric(m, n, [&](const double* x) {
    const int k = (n - 1) / 2;
    // The last value is the answer when the probabilities add up to less than P, for example
    // through rounding.
    double sum = 0.0, r = x[n - 1];
    for (int i = 0; i < k; ++i) {
      sum += x[1 + i];
      if (sum >= x[0]) {
        // Example: P = 0.6, probabilities 0.5, 0.3, 0.2 and values 10, 20, 30 give n = 7 and k =
        // 3. The sum reaches 0.8 at i = 1, so the result is x[5] = 20.
        r = x[1 + k + i];
        break;
      }
    }
    leave_number(m, n, r);
    return run_status::OK;
  });
}

// Both branches are already on the stack. The chosen slot is kept whole, with its tag, so a text
// or an unresolved branch passes through, and the state of the other branch does not matter.
std::int32_t fn_if(Machine& m) {
  Args a(m, 3);
  const Slot cond = a.s[0];
  if (cond.tag == tag::TEXT) return run_status::WRONG_KIND;
  if (cond.tag == tag::UNRESOLVED || cond.pending > 0) {
    leave_result(m, 3, unresolved_result(a.s, 1));
    return run_status::OK;
  }
  const Slot chosen = cond.value != 0.0 ? a.s[1] : a.s[2];
  leave_result(m, 3, chosen);
  return run_status::OK;
}

// ---- set queries ----

// @IN( S, tuple): 1 or 0. A set element S(tuple) (PUSHSETN) is the same
// value kept with its member, so that @WRITE shows the member's name.
std::int32_t fn_in(Machine& m, ModelAccess& model, std::int32_t set, bool element) {
  // The set must have been generated already; apply_function sees to that. One slot is used for
  // each dimension of the set.
  const int d = std::max(model.set_dimension(set), 1);
  Args a(m, d);
  std::int32_t pending;
  switch (check_numeric(a, pending)) {
    case Check::Wrong: return run_status::BAD_IN_INDEX;
    case Check::Unresolved: leave_result(m, d, unresolved_result(a.s, d)); return 0;
    case Check::Compute: break;
  }
  std::int32_t tuple[INDEX_FRAME_LIMIT];
  for (int i = 0; i < d; ++i) tuple[i] = static_cast<std::int32_t>(a.v(i));
  const std::int32_t member = model.member_index(set, tuple);
  // For a set element, ref holds the set and member its position, which written_value needs to
  // find the names again. A tuple outside the set gives the value 0.
  Slot r{member > 0 ? 1.0 : 0.0, element ? tag::MEMBER : tag::NUMBER, element ? set : -1, 0};
  if (element) r.member = member;
  leave_result(m, d, r);
  return run_status::OK;
}

// A number is left as it stands. A text is looked up in the set's primitive parent, or, when no
// set is given, in each one-dimensional set in turn, where the first match wins.
std::int32_t fn_index(Machine& m, ModelAccess& model, std::int32_t set) {
  Args a(m, 1);
  if (!a.text(0)) {
    // A member already given by its number.
    if (a.s[0].tag == tag::UNRESOLVED) return run_status::BAD_IN_INDEX;
    return run_status::OK;
  }
  const std::string name = m.text_of(a.s[0]);
  std::int32_t found = 0;
  if (set > 0) {
    found = model.find_member(model.primitive_parent(set, 1), name);
  } else {
    for (std::int32_t s = 1; s <= model.set_count() && found == 0; ++s)
      if (model.set_dimension(s) == 1) found = model.find_member(s, name);
  }
  if (found == 0) {
    m.record.code[0] = set;
    return run_status::BAD_IN_INDEX;
  }
  const std::int32_t block = a.s[0].ref;
  leave_number(m, 1, found);
  m.drop_text_if_latest(block);
  return run_status::OK;
}

}  // namespace

// Relies on the binary opcodes being contiguous from ADD to MIN. A negative count makes
// apply_function answer false.
int function_arity(std::int32_t code, std::int32_t w1) {
  if (code >= op::ADD && code <= op::MIN) return 2;
  if (code == op::NEGATE || code == op::NOT) return 1;
  return stack_arguments(code, w1);
}

// The return value says whether the code was handled here; failures of a handled code come back in
// status, so callers must look at both.
bool apply_function(Machine& m, ModelAccess& model, std::int32_t code, std::int32_t w1, std::int32_t& status) {
  status = run_status::OK;
  const int n = function_arity(code, w1);
  // Taken before the general argument count is used, since the number of slots depends on the
  // set's dimension.
  if (code == op::IN || code == op::PUSHSETN) {
    status = ensure_generated(m, model, w1);
    if (status == run_status::OK) status = fn_in(m, model, w1, code == op::PUSHSETN);
    return true;
  }
  if (code == op::INDEX) {
    status = fn_index(m, model, w1);
    return true;
  }
  if (code == op::SIZE) {
    if (!m.room(1)) {
      status = run_status::STACK_OVERFLOW;
      return true;
    }
    status = ensure_generated(m, model, w1);
    if (status == run_status::OK) m.push_number(model.set_size(w1));
    return true;
  }
  if (code == op::DUPETOS) {
    if (!m.room(1)) {
      status = run_status::STACK_OVERFLOW;
      return true;
    }
    ++m.sp;
    m.stack[m.sp] = m.stack[m.sp - 1];
    if (m.stack[m.sp].tag == tag::TEXT) {
      std::int32_t block;
      // A duplicated text gets a block of its own, so that using up one copy does not release the
      // text of the other.
      status = m.new_text(m.text_of(m.stack[m.sp - 1]), block);
      m.stack[m.sp].ref = block;
    }
    return true;
  }
  if (n < 0) return false;
  // Too few slots is a fault of the engine rather than of the model's data, so it stops instead of
  // setting a status.
  if (m.sp < n) internal_stop("VALUE STACK UNDERFLOW");
  if (n == 0) {
    // A function without arguments pushes its result.
    const FixedFunction* f = find_fixed(code);
    if (f == nullptr) {
      status = run_status::BAD_CALC_COMMAND;  // a counted function with no argument
      return true;
    }
    if (!m.room(1)) {
      status = run_status::STACK_OVERFLOW;
      return true;
    }
    double r = 0.0;
    // The kernel gets a null array here and must not read any argument.
    status = f->kernel(m, nullptr, r);
    if (status == run_status::OK) m.push_number(r);
    return true;
  }
  const int slots = n;
  if (code >= op::ADD && code <= op::MIN) {
    status = binary(m, code);
  } else if (code == op::NEGATE || code == op::NOT) {
    // Works in place, as one argument gives one result. An unresolved or pending operand simply
    // stays on the stack as the result.
    Slot& s = m.top();
    if (s.tag == tag::TEXT) {
      status = run_status::WRONG_KIND;
    } else if (s.tag != tag::UNRESOLVED && s.pending == 0) {
      s = Slot{code == op::NEGATE ? -s.value : (s.value == 0.0 ? 1.0 : 0.0), tag::NUMBER, -1, 0};
    }
  } else if (const FixedFunction* f = find_fixed(code)) {
    const Kernel k = f->kernel;
    status = numeric(m, slots, [&](const double* x) { return numeric_call(m, slots, x, k); });
  } else if (is_distribution(code)) {
    status = numeric(m, n, [&](const double* x) {
      double r;
      KernelStop stop = kernel_stop(m.env);
      // The last argument is the point, and the family's parameters stand before it.
      const DistStatus st = EVAL_DISTRIBUTION(distribution_family(code), distribution_function(code), x, x[n - 1], r,
                                              &stop);
      // The stop is tested before st, so that an interrupted evaluation is reported as a stop and
      // not as a domain error.
      if (stop.stopped()) return STOP_RUN_STATUS(m.env.host.stop_code);
      if (st != DistStatus::Ok) return domain_error(m, x[n - 1]);
      leave_number(m, n, r);
      return run_status::OK;
    });
  } else {
    switch (code) {
      case op::SMAX: status = fn_extreme(m, n, true); break;
      case op::SMIN: status = fn_extreme(m, n, false); break;
      case op::USER: status = fn_user(m, n); break;
      case op::MULTINV: status = fn_multinv(m, n); break;
      case op::IF: status = fn_if(m); break;
      case op::FORMAT: status = fn_format(m); break;
      case op::STRLEN: status = fn_strlen(m); break;
      case op::NEWLINE: status = fn_newline(m); break;
      case op::NAME: status = fn_name(m, model); break;
      default: return false;
    }
  }
  return true;
}

std::string written_value(const Machine& m, ModelAccess& model, const Slot& s) {
  if (s.tag == tag::TEXT) return m.text_of(s);
  // An element that is not in its set has member 0 and falls through to be written as the number
  // 0.
  if (s.tag == tag::MEMBER && s.member > 0) {
    const std::int32_t d = std::max(model.set_dimension(s.ref), 1);
    std::int32_t tuple[INDEX_FRAME_LIMIT];
    model.set_member(s.ref, s.member, tuple);
    std::string name;
    for (std::int32_t k = 0; k < d; ++k) {
      if (k > 0) name += ",";
      // A tuple's names are joined by commas without blanks, each looked up in the primitive
      // parent for its own position.
      name += model.member_name(model.primitive_parent(s.ref, k + 1), tuple[k]);
    }
    return name;
  }
  if (s.tag == tag::UNRESOLVED || s.pending > 0) return "?";
  char out[40];
  const double v = s.value == 0.0 ? 0.0 : s.value;  // no "-0"
  // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3. The longest such
  // number fits well within out.
  std::snprintf(out, sizeof out, "%.15g", v);
  return out;
}

}  // namespace tv

namespace tv {

// Newlines end lines; blanks at the end of the text are held back until more
// text follows on the same line, so that the line writer's trimming keeps
// them.
std::string joined_values(const Machine& m, ModelAccess& model, int n) {
  std::string text;
  // Runs from the deepest of the n slots up to the top, which is the order in which they were
  // pushed. The slots are not popped.
  for (int i = n - 1; i >= 0; --i) text += written_value(m, model, m.stack[m.sp - i]);
  return text;
}

namespace {

// Written text is cut into pieces of at most the engine's text-line width
// less 2, each written with the line width raised to the text-line width, so
// that text past the terminal width is not lost.
void write_piece(TVKTYPE& env, std::string_view text) {
  constexpr std::size_t PIECE = INPUT_LINE_CAPACITY - 2;
  // A reference to the live cell, so the line writer sees the raised width until the saved one is
  // put back at the end.
  std::int32_t& linlen = icell(env, prm::LINLEN);
  const std::int32_t saved = linlen;
  linlen = INPUT_LINE_CAPACITY;
  std::size_t at = 0;
  while (at < text.size()) {
    std::string_view piece = text.substr(at, PIECE);
    // Blanks at the end of a piece begin the next one, so that the line
    // writer's trimming does not drop them.
    const std::size_t last = piece.find_last_not_of(' ');
    // The last piece keeps its trailing blanks. A piece of blanks alone is not shortened either:
    // it would become empty, at would not advance, and the loop would never end.
    if (at + piece.size() < text.size() && last != std::string_view::npos) piece = piece.substr(0, last + 1);
    PRINT_TEXT(env, env.io.output_unit, piece, false);
    at += piece.size();
  }
  linlen = saved;
}

}  // namespace

// Reads the top n slots and leaves them on the stack. With a capture active nothing is printed;
// otherwise the values are joined and written line by line.
void write_values(Machine& m, ModelAccess& model, int n, bool per_member) {
  TVKTYPE& env = m.env;
  if (WriteItems* capture = write_capture(env)) {
    // An output operation's write list: the items go to its target.
    for (int i = n - 1; i >= 0; --i) {
      const Slot& s = m.stack[m.sp - i];
      WriteItem item;
      // Only a plain known number is captured as a number, at full precision; the rest goes as the
      // text that would be printed.
      if (s.tag == tag::TEXT || s.tag == tag::MEMBER || s.tag == tag::UNRESOLVED || s.pending > 0) {
        item.is_text = true;
        item.text = written_value(m, model, s);
      } else {
        item.number = s.value;
      }
      capture->items.push_back(std::move(item));
    }
    if (per_member && n > 0) capture->per_row = n;
    return;
  }
  const std::string text = joined_values(m, model, n);
  // Lives in env, so blanks survive from one call to the next: writing "AB  " and then "C" prints
  // "AB" first and "  C" second.
  std::int32_t& blanks = env.executor.write_pending_blanks;
  std::size_t start = 0;
  // The test includes start == size, so a text that ends in a newline gets one last empty piece
  // and leaves through the break.
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view piece = std::string_view(text).substr(
        start, nl == std::string::npos ? std::string::npos : nl - start);
    std::size_t keep = piece.size();
    while (keep > 0 && piece[keep - 1] == ' ') --keep;
    if (keep > 0) {
      std::string out(static_cast<std::size_t>(blanks), ' ');
      out.append(piece.substr(0, keep));
      write_piece(env, out);
      blanks = 0;
    }
    // A piece of blanks alone adds to the count and prints nothing; a newline then discards the
    // blanks held so far.
    blanks += static_cast<std::int32_t>(piece.size() - keep);
    if (nl == std::string::npos) break;
    PRINT_TEXT(env, env.io.output_unit, "", true);
    blanks = 0;
    start = nl + 1;
  }
}

}  // namespace tv
