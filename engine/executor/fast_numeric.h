// Numeric expressions of compiled code run straight on numbers: the
// expressions of calculation loops and of set conditions that use only
// numbers, loop indices, attribute elements subscripted by loop indices, the
// arithmetic, comparison and logical operators, @IF and the pure functions of
// fixed arity. They are compiled once for a loop or a set and then run for
// every member without tags, stack checks or instruction dispatch.
//
// A fast run gives a value or gives up: on anything the interpreters would
// treat specially (a run-time error, an element that does not exist or has
// no value yet) evaluate() answers false and changes nothing, and the caller
// runs the general interpreter on the same member, which reports exactly as
// it always does. Every operator and function is the interpreters' own
// (numeric_binary, the kernels of math_functions.h), so both give the same
// numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "executor/math_functions.h"
#include "executor/model_access.h"
#include "executor/value_stack.h"
#include "state/tvktype.h"

namespace tv {

// How attribute elements read: in a calculation section an element without
// a value stops the fast run (the interpreter reports it); in a set
// condition an element reads as the serial evaluator reads it (its value,
// or its solution value once a solve keeps them).
enum class FastMode : std::uint8_t { Calculation, Condition };

// An attribute element subscripted by frame positions (its member computed
// from the frame, or given by the caller when it is the loop's own member).
struct FastElement {
  std::int32_t attribute = 0;
  std::int32_t set = 0;
  std::int32_t dim = 0;
  std::int32_t slots[INDEX_FRAME_LIMIT] = {};
  bool own = false;  // the slots are the innermost loop's, over the same set
  // The variable of member m is first + (m - 1) * stride + offset.
  std::int32_t first = 0, stride = 0, offset = 0, members = 0;
  std::int32_t scalar = 0;  // a PUSHV target: the variable itself
};

class FastExpression {
 public:
  // Compiles positions first..last of the code (position p is code[p - 1]),
  // an expression that leaves one value. frame_count: the frame positions
  // that exist; loop_set, loop_base: the innermost loop (its set and the
  // frame position before its slots; 0 when there is none). False when the
  // range holds anything outside the numeric subset.
  bool compile(std::int32_t* ws, TVKTYPE& env, ModelAccess& model, const std::int32_t* code, std::int32_t first,
               std::int32_t last, std::int32_t frame_count, std::int32_t loop_set, std::int32_t loop_base, FastMode mode);

  // The value for the frame index[1..] (member: the innermost loop's current
  // member); false when the general interpreter must evaluate it.
  bool evaluate(Machine& m, ModelAccess& model, const std::int32_t* index, std::int32_t member, double& value) const;

  // The value for n frames at once (n <= FAST_BATCH; frame l is
  // frames + l * width, read as evaluate reads index, its loop member
  // members[l], or 0 where members is null): each operation runs over all of
  // them in turn. ok[l] is 0 where evaluate would answer false (value[l] is
  // then meaningless), 1 where value[l] is what evaluate gives. scratch: the
  // caller's, reused from call to call.
  static constexpr std::int32_t FAST_BATCH = 256;
  void evaluate_batch(Machine& m, ModelAccess& model, const std::int32_t* frames, std::int32_t width,
                      const std::int32_t* members, std::int32_t n, std::vector<double>& scratch, double* value,
                      std::uint8_t* ok) const;

  // True when the expression reads an element of attribute a (any scalar
  // variable, for a = 0).
  bool reads(std::int32_t attribute) const {
    for (const FastElement& e : elements_)
      if (attribute == 0 ? e.scalar > 0 : e.attribute == attribute && e.scalar == 0) return true;
    return false;
  }

 private:
  enum Kind : std::uint8_t { CONST, FRAME, ELEMENT, BINARY, NEGATE, NOT, IF, KERNEL, REMAINDER /* @MOD's kernel */ };
  struct Op {
    Kind kind;
    std::int32_t a;  // frame position, element, opcode or argument count
    double c;
    math::Kernel kernel;
  };
  std::vector<Op> ops_;
  std::vector<FastElement> elements_;
  FastMode mode_ = FastMode::Calculation;
  int depth_ = 0;                   // the deepest the stack goes
  const double* values_ = nullptr;  // the variables' values (calculation mode)
};

// Compiles an element site BEGSUBSCR PUSHX.. ENDSUBSCR PUSHS at position p
// (or PUSHV v), leaving p at the site's last word; false when the words at p
// are no such site. The set must be generated.
bool compile_fast_element(std::int32_t* ws, TVKTYPE& env, ModelAccess& model, const std::int32_t* code, std::int32_t& p,
                          std::int32_t last, std::int32_t frame_count, std::int32_t loop_set, std::int32_t loop_base,
                          FastElement& e);

// The variable of a compiled element at the frame (0 when there is none).
std::int32_t fast_element_variable(const FastElement& e, ModelAccess& model, const std::int32_t* index,
                                   std::int32_t member);

}  // namespace tv
