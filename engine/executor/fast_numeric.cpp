/*
 * Translates the postfix code of a numeric expression into a short list of operations and runs it
 * on a value stack, for one member or for a batch of members side by side. Element references are
 * resolved once, at compile time, to a first variable, a stride and an offset, so that evaluation
 * needs little more than arithmetic to find a variable. Whatever is not supported makes compile
 * return false, and a value that cannot be given makes evaluation report failure, leaving the
 * caller to use another route. Evaluation relies on a successful compile, which has already
 * checked operand counts, frame slots and stack depth.
 */
#include "executor/fast_numeric.h"

#include <algorithm>
#include <cmath>

#include "compiler/instruction_list.h"
#include "executor/functions.h"
#include "kernel/memory.h"
#include "kernel/upward_services.h"
#include "model/model_tables.h"

namespace tv {
namespace {

// The deepest stack compile accepts. The evaluators do not test for overflow themselves; their
// fixed arrays rely on this bound.
constexpr int FAST_STACK = 64;

// The functions of fixed arity whose value depends on their arguments alone
// (no random numbers, clock or stop checks).
bool pure_kernel(std::int32_t op) {
  switch (op) {
    case op::ABS: case op::SIN: case op::COS: case op::TAN: case op::LOG: case op::EXP:
    case op::SIGN: case op::FLOOR: case op::WRAP: case op::SQRT: case op::POW_FN: case op::SQR:
    case op::MOD: case op::LOG10: case op::PI: case op::ATAN2: case op::ATAN: case op::ASIN:
    case op::ACOS: case op::SINH: case op::COSH: case op::TANH: case op::ASINH: case op::ACOSH:
    case op::ATANH: case op::LOGB: case op::INT: case op::ROUND: case op::ROUNDUP:
    case op::ROUNDDOWN: case op::NORMSINV: case op::NORMSDENS:
      return true;
    default: return false;
  }
}

}  // namespace

// On success p stands on the last word of the reference, so the caller's own step moves to the
// next instruction. On failure p is unchanged, but e may be partly filled.
bool compile_fast_element(std::int32_t* ws, TVKTYPE& env, ModelAccess& model, const std::int32_t* code,
                          std::int32_t& p, std::int32_t last, std::int32_t frame_count,
                          std::int32_t loop_set, std::int32_t loop_base, FastElement& e) {
  // Code positions count from 1, hence the shift by one.
  auto word = [&](std::int32_t q) { return code[q - 1]; };
  e = FastElement{};
  if (p + 1 <= last && word(p) == op::PUSHV) {
    if (word(p + 1) < 1 || word(p + 1) > model.variable_count()) return false;
    e.scalar = word(p + 1);
    ++p;
    return true;
  }
  if (word(p) != op::BEGSUBSCR) return false;
  std::int32_t q = p + 1;
  while (q + 1 <= last && word(q) == op::PUSHX) {
    if (e.dim >= INDEX_FRAME_LIMIT) return false;
    // Slots are checked here because fast_element_variable later indexes the frame with them
    // unchecked.
    const std::int32_t k = word(q + 1);
    if (k < 1 || k > frame_count) return false;
    e.slots[e.dim++] = k;
    q += 2;
  }
  // With BEGSUBSCR at 10 and two PUSHX pairs at 11 and 13, q is 15: ENDSUBSCR at 15, PUSHS at 16,
  // the attribute at 17 and the set at 18, which is q + 3 and must not pass last.
  if (e.dim == 0 || q + 3 > last || word(q) != op::ENDSUBSCR || word(q + 1) != op::PUSHS) return false;
  e.attribute = word(q + 2);
  e.set = word(q + 3);
  // The set must be generated already, since its size and first variable are copied into e and not
  // read again.
  if (e.set < 1 || e.set > model.set_count() || !model.set_generated(e.set)) return false;
  if (model.set_dimension(e.set) != e.dim) return false;
  if (e.attribute < 1 || model.attribute_set(e.attribute) != e.set) return false;
  e.first = set_entry(ws, env, ST_INANTR, e.set);
  if (e.first <= 0) return false;
  const std::int32_t lo = set_entry(ws, env, ST_LASTUB, e.set);
  // A member's variables are stride apart from the next member's. With first 100, lo 7 and a next
  // entry of 10, the stride is 3 and attribute 8 has offset 1, so member 4 is variable 100 + 3 * 3
  // + 1 = 110.
  e.stride = set_entry(ws, env, ST_LASTUB, e.set + 1) - lo;
  e.offset = e.attribute - lo;
  e.members = model.set_size(e.set);
  // The element is the loop's own when its subscripts are the loop's indices in their order; its
  // member number is then known without a lookup. With loop_base 1 and two dimensions, slots 2, 3
  // qualify but 3, 2 do not.
  if (loop_set == e.set) {
    e.own = true;
    for (std::int32_t k = 0; k < e.dim && e.own; ++k) e.own = e.slots[k] == loop_base + 1 + k;
  }
  p = q + 3;
  return true;
}

// Returns 0 when the member number falls outside 1..members, which the evaluators treat as a
// failure. The member argument matters only for an own element; otherwise the number is looked up
// from the index values in the frame.
std::int32_t fast_element_variable(const FastElement& e, ModelAccess& model, const std::int32_t* index,
                                   std::int32_t member) {
  if (e.scalar > 0) return e.scalar;
  if (!e.own) {
    std::int32_t tuple[INDEX_FRAME_LIMIT];
    for (std::int32_t k = 0; k < e.dim; ++k) tuple[k] = index[e.slots[k]];
    member = model.member_index(e.set, tuple);
  }
  if (member < 1 || member > e.members) return 0;
  return e.first + (member - 1) * e.stride + e.offset;
}

// Walks the code once while tracking how deep the stack would be at each point. Operators that
// would take more values than are present are refused, so evaluation cannot run below the stack.
bool FastExpression::compile(std::int32_t* ws, TVKTYPE& env, ModelAccess& model, const std::int32_t* code,
                             std::int32_t first, std::int32_t last, std::int32_t frame_count,
                             std::int32_t loop_set, std::int32_t loop_base, FastMode mode) {
  ops_.clear();
  elements_.clear();
  mode_ = mode;
  values_ = nullptr;
  const int k = env.constants.words_per_double > 0 ? env.constants.words_per_double : 2;
  auto word = [&](std::int32_t q) { return code[q - 1]; };
  int depth = 0;
  depth_ = 0;
  auto push = [&](Op o) {
    ops_.push_back(o);
    // The greatest depth is kept because evaluate_batch sizes its scratch space from it.
    depth_ = std::max(depth_, ++depth);
    return depth <= FAST_STACK;
  };
  for (std::int32_t p = first; p <= last; ++p) {
    const std::int32_t c = word(p);
    if (!is_opcode(c)) return false;
    switch (c) {
      case op::PUSHN:
        if (p + k > last) return false;
        // Since positions count from 1, code + p addresses the word after the opcode, where the k
        // words of the constant begin.
        if (!push(Op{CONST, 0, INTS_TO_DOUBLE(code + p, k), nullptr})) return false;
        p += k;
        continue;
      case op::PUSHX: case op::PUSH_ATX:
        if (p + 1 > last || (c == op::PUSH_ATX && mode != FastMode::Condition)) return false;
        if (word(p + 1) < 1 || word(p + 1) > frame_count) return false;
        if (!push(Op{FRAME, word(p + 1), 0.0, nullptr})) return false;
        ++p;
        continue;
      case op::PUSHZ:
        if (p + 1 > last || word(p + 1) < 0) return false;
        // Each zero goes through push, so a large count is stopped by the stack limit.
        for (std::int32_t i = 0; i < word(p + 1); ++i)
          if (!push(Op{CONST, 0, 0.0, nullptr})) return false;
        ++p;
        continue;
      case op::PUSH_INF:
        if (!push(Op{CONST, 0, env.constants.infinity > 0.0 ? env.constants.infinity : ENGINE_INFINITY, nullptr}))
          return false;
        continue;
      case op::PUSHV: case op::BEGSUBSCR: {
        FastElement e;
        if (!compile_fast_element(ws, env, model, code, p, last, frame_count, loop_set, loop_base, e)) return false;
        elements_.push_back(e);
        if (!push(Op{ELEMENT, static_cast<std::int32_t>(elements_.size()) - 1, 0.0, nullptr})) return false;
        continue;
      }
      case op::NEGATE: case op::NOT:
        if (depth < 1) return false;
        ops_.push_back(Op{c == op::NEGATE ? NEGATE : NOT, 0, 0.0, nullptr});
        continue;
      // Condition and both branches are on the stack by now, so both have been evaluated; a
      // failure in the branch not taken still fails the expression.
      case op::IF:
        if (depth < 3) return false;
        ops_.push_back(Op{IF, 0, 0.0, nullptr});
        depth -= 2;
        continue;
      case op::LINEMARK:
        // A condition's line marks only tell where it stands.
        if (mode != FastMode::Condition) return false;
        ++p;
        continue;
      default: break;
    }
    // A range test, so it depends on the two-operand operators being numbered together from ADD to
    // MIN.
    if (c >= op::ADD && c <= op::MIN) {
      if (depth < 2) return false;
      ops_.push_back(Op{BINARY, c, 0.0, nullptr});
      --depth;
      continue;
    }
    const math::FixedFunction* f = math::find_fixed(c);
    if (f == nullptr || !pure_kernel(c)) return false;
    const int n = function_arity(c, 0);
    // A function that carries operand words of its own is refused, because this walk would read
    // them as instructions.
    if (n < 0 || depth < n || opcode_info(c).operands != Operands::None) return false;
    if (n == 0) {
      if (!push(Op{KERNEL, 0, 0.0, f->kernel})) return false;
    } else {
      // A two-argument MOD gets its own kind only for the integer shortcut in evaluate_batch;
      // evaluate calls the kernel for both kinds.
      ops_.push_back(Op{c == op::MOD && n == 2 ? REMAINDER : KERNEL, n, 0.0, f->kernel});
      depth -= n - 1;
    }
  }
  // Exactly one value must remain, or the range was not one complete expression.
  if (depth != 1) return false;
  if (mode == FastMode::Calculation) {
    const VariableTables& v = env.compiler.tables.vars;
    if (v.real_id[VT_VALUE] <= 0) return false;
    // The address is kept, so the value block must stay in place until the last evaluation. The
    // values behind it may change between evaluations.
    values_ = reinterpret_cast<const double*>(block_words(ws, env, v.real_id[VT_VALUE]));
  }
  return true;
}

// Places count from 1, so sp is also the number of values held. The result is written only on
// success; after false the caller's value is as it was.
bool FastExpression::evaluate(Machine& m, ModelAccess& model, const std::int32_t* index, std::int32_t member,
                              double& value) const {
  double s[FAST_STACK + 1];
  int sp = 0;
  for (const Op& o : ops_) {
    switch (o.kind) {
      case CONST: s[++sp] = o.c; break;
      case FRAME: s[++sp] = index[o.a]; break;
      case ELEMENT: {
        const std::int32_t v = fast_element_variable(elements_[static_cast<std::size_t>(o.a)], model, index, member);
        if (v < 1) return false;
        double x;
        if (mode_ == FastMode::Calculation) {
          x = values_[v - 1];
          // An unset variable has no value to give, so the expression fails rather than computing
          // with the marker.
          if (x == VAR_VALUE_UNSET) return false;
        } else {
          x = model.variable_value(v);
          upward().get_var_solution(m.ws, m.env, v, x);
        }
        s[++sp] = x;
        break;
      }
      case BINARY: {
        // The operators that cannot fail but by overflow here; the others
        // (division, power) as the interpreters compute them.
        const double x = s[sp - 1], y = s[sp];
        double r;
        switch (o.a) {
          case op::ADD: r = x + y; break;
          case op::SUB: r = x - y; break;
          case op::MUL: r = x * y; break;
          case op::CMPEQ: r = x == y; break;
          case op::CMPNE: r = x != y; break;
          case op::CMPLE: r = x <= y; break;
          case op::CMPGE: r = x >= y; break;
          case op::CMPLT: r = x < y; break;
          case op::CMPGT: r = x > y; break;
          case op::AND: r = x != 0.0 && y != 0.0; break;
          case op::OR: r = x != 0.0 || y != 0.0; break;
          default:
            if (numeric_binary(m, o.a, x, y, r) != run_status::OK) return false;
            break;
        }
        // Catches overflow and not-a-number at the operation that produced it, before a comparison
        // could turn it into an ordinary 0 or 1.
        if (!std::isfinite(r)) return false;
        s[--sp] = r;
        break;
      }
      case NEGATE: s[sp] = -s[sp]; break;
      case NOT: s[sp] = s[sp] == 0.0 ? 1.0 : 0.0; break;
      case IF:
        // With sp 5, the condition is at 3 and the branches at 4 and 5; the chosen one replaces
        // the condition and sp becomes 3.
        sp -= 2;
        s[sp] = s[sp] != 0.0 ? s[sp + 1] : s[sp + 2];
        break;
      case KERNEL: case REMAINDER: {
        double r;
        const int n = o.a;
        // The arguments lie in order at the top of the stack: with sp 5 and n 2 the kernel reads
        // places 4 and 5, and the result goes to 4.
        if (o.kernel(m, s + sp - n + 1, r) != run_status::OK || !std::isfinite(r)) return false;
        sp -= n - 1;  // a function without arguments pushes its value
        s[sp] = r;
        break;
      }
    }
  }
  value = s[sp];
  return true;
}

// Each stack level is a row with one double per lane, and lane l reads its frame at frames + l *
// width. n must not exceed FAST_BATCH. The value of a lane whose ok is 0 has no meaning. Without
// members, own elements fail because their member number is passed as 0.
void FastExpression::evaluate_batch(Machine& m, ModelAccess& model, const std::int32_t* frames, std::int32_t width,
                                    const std::int32_t* members, std::int32_t n, std::vector<double>& scratch,
                                    double* value, std::uint8_t* ok) const {
  constexpr std::size_t B = FAST_BATCH;
  // Row 0 holds the sums of the finiteness test and slot d is row d + 1. A depth of 3 therefore
  // needs five rows, the last being slot 3.
  scratch.resize(static_cast<std::size_t>(depth_ + 2) * B);
  auto slot = [&](int d) { return scratch.data() + static_cast<std::size_t>(d + 1) * B; };
  const auto lanes = static_cast<std::size_t>(n);
  std::fill_n(ok, lanes, std::uint8_t{1});
  int sp = 0;
  // A lane that has failed stays failed; the operations that cannot fail run
  // on every lane, the others only where nothing has failed yet, as
  // evaluate stops at the first failure. A result that is not finite adds
  // x * 0 (not a number) to the lane's sum, which stays 0 while every result
  // is finite; the sums are folded into ok before an operation that tests it.
  double* unfinite = scratch.data();
  std::fill_n(unfinite, lanes, 0.0);
  bool pending = false;
  auto finite = [&](const double* r) {
#pragma omp simd
    // This relies on infinity times 0 being not a number. Compiler options that assume finite
    // arithmetic could reduce the product to 0 and lose the test.
    for (std::size_t l = 0; l < lanes; ++l) unfinite[l] += r[l] * 0.0;
    pending = true;
  };
  auto fold = [&] {
    if (!pending) return;
#pragma omp simd
    // The mask can only clear ok, so a lane that failed earlier is not revived by a clean sum.
    for (std::size_t l = 0; l < lanes; ++l) ok[l] &= static_cast<std::uint8_t>(unfinite[l] == 0.0);
    pending = false;
  };
  for (const Op& o : ops_) {
    switch (o.kind) {
      case CONST: std::fill_n(slot(++sp), lanes, o.c); break;
      case FRAME: {
        double* t = slot(++sp);
        const std::int32_t* f = frames + o.a;
#pragma omp simd
        for (std::size_t l = 0; l < lanes; ++l) t[l] = f[l * static_cast<std::size_t>(width)];
        break;
      }
      case ELEMENT: {
        double* t = slot(++sp);
        const FastElement& e = elements_[static_cast<std::size_t>(o.a)];
        fold();
        for (std::size_t l = 0; l < lanes; ++l) {
          // Failed lanes still get a number, because later vector operations read every lane.
          t[l] = 0.0;
          if (!ok[l]) continue;
          const std::int32_t v = fast_element_variable(e, model, frames + l * static_cast<std::size_t>(width),
                                                       members != nullptr ? members[l] : 0);
          if (v < 1) {
            ok[l] = 0;
            continue;
          }
          double x;
          if (mode_ == FastMode::Calculation) {
            x = values_[v - 1];
            if (x == VAR_VALUE_UNSET) {
              ok[l] = 0;
              continue;
            }
          } else {
            x = model.variable_value(v);
            upward().get_var_solution(m.ws, m.env, v, x);
          }
          t[l] = x;
        }
        break;
      }
      case BINARY: {
        double* x = slot(sp - 1);
        const double* y = slot(sp);
        --sp;
        auto each = [&](auto f) {
#pragma omp simd
          for (std::size_t l = 0; l < lanes; ++l) x[l] = f(x[l], y[l]);
        };
        switch (o.a) {
          case op::ADD: each([](double a, double b) { return a + b; }); break;
          case op::SUB: each([](double a, double b) { return a - b; }); break;
          case op::MUL: each([](double a, double b) { return a * b; }); break;
          case op::CMPEQ: each([](double a, double b) { return a == b ? 1.0 : 0.0; }); break;
          case op::CMPNE: each([](double a, double b) { return a != b ? 1.0 : 0.0; }); break;
          case op::CMPLE: each([](double a, double b) { return a <= b ? 1.0 : 0.0; }); break;
          case op::CMPGE: each([](double a, double b) { return a >= b ? 1.0 : 0.0; }); break;
          case op::CMPLT: each([](double a, double b) { return a < b ? 1.0 : 0.0; }); break;
          case op::CMPGT: each([](double a, double b) { return a > b ? 1.0 : 0.0; }); break;
          case op::AND: each([](double a, double b) { return a != 0.0 && b != 0.0 ? 1.0 : 0.0; }); break;
          case op::OR: each([](double a, double b) { return a != 0.0 || b != 0.0 ? 1.0 : 0.0; }); break;
          default:
            // The sums must be folded first, so that a lane already not finite is not handed to
            // numeric_binary.
            fold();
            for (std::size_t l = 0; l < lanes; ++l) {
              double r = 0.0;
              if (ok[l] && numeric_binary(m, o.a, x[l], y[l], r) != run_status::OK) ok[l] = 0;
              x[l] = r;
            }
            break;
        }
        finite(x);
        break;
      }
      case NEGATE: {
        double* x = slot(sp);
#pragma omp simd
        for (std::size_t l = 0; l < lanes; ++l) x[l] = -x[l];
        break;
      }
      case NOT: {
        double* x = slot(sp);
#pragma omp simd
        for (std::size_t l = 0; l < lanes; ++l) x[l] = x[l] == 0.0 ? 1.0 : 0.0;
        break;
      }
      case IF: {
        sp -= 2;
        double* c = slot(sp);
        const double* a = slot(sp + 1);
        const double* b = slot(sp + 2);
#pragma omp simd
        for (std::size_t l = 0; l < lanes; ++l) c[l] = c[l] != 0.0 ? a[l] : b[l];
        break;
      }
      case REMAINDER: {
        // Whole numbers of 32 bits as the kernel divides them; any other
        // pair through the kernel itself.
        double* x = slot(sp - 1);
        const double* y = slot(sp);
        --sp;
        fold();
        constexpr double NARROW = 2147483647.0;
        for (std::size_t l = 0; l < lanes; ++l) {
          double r = 0.0;
          if (ok[l]) {
            const double a = x[l], b = y[l];
            // The size tests come before the casts because converting a double outside the integer
            // range is undefined. They also keep out the smallest 32-bit integer, whose remainder
            // by -1 would overflow. A zero divisor is left to the kernel.
            if (std::fabs(a) < NARROW && std::fabs(b) < NARROW && b != 0.0 &&
                static_cast<double>(static_cast<std::int32_t>(a)) == a &&
                static_cast<double>(static_cast<std::int32_t>(b)) == b) {
              const std::int32_t q = static_cast<std::int32_t>(a) % static_cast<std::int32_t>(b);
              // The remainder takes the dividend's sign: -7 by 3 gives -1, and -6 by 3 gives -0.0,
              // a sign that integer zero cannot hold.
              r = q != 0 ? static_cast<double>(q) : std::copysign(0.0, a);
            } else {
              const double args[2] = {a, b};
              if (o.kernel(m, args, r) != run_status::OK || !std::isfinite(r)) ok[l] = 0;
            }
          }
          x[l] = r;
        }
        break;
      }
      case KERNEL: {
        const int k = o.a;
        // The result row is that of the first argument: with sp 5 and three arguments it is 3.
        // Writing over it is possible because a lane's arguments are gathered into args before its
        // result is stored.
        const int to = k == 0 ? ++sp : sp - k + 1;
        double* r = slot(to);
        double args[FAST_STACK];
        fold();
        for (std::size_t l = 0; l < lanes; ++l) {
          double x = 0.0;
          if (ok[l]) {
            for (int j = 0; j < k; ++j) args[j] = slot(to + j)[l];
            if (o.kernel(m, args, x) != run_status::OK || !std::isfinite(x)) ok[l] = 0;
          }
          r[l] = x;
        }
        sp = to;
        break;
      }
    }
  }
  // The last operation may have left sums untested; without this fold an infinite result would be
  // returned with ok still 1.
  fold();
  std::copy_n(slot(sp), lanes, value);
}

}  // namespace tv
