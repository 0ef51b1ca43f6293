// The value stack and the frame of one run of an interpreter of compiled
// instruction lists: stack slots, text temporaries, loop frames and the index
// frame. Each run owns one Machine; nothing in it is shared between threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "executor/exec_error.h"
#include "state/tvktype.h"

namespace tv {

// Kind tags of value-stack slots, compared by value.
namespace tag {
inline constexpr std::int32_t NUMBER = -16000;      // a constant number
inline constexpr std::int32_t TEXT = -16001;        // a text: ref is its block, value its length
inline constexpr std::int32_t SCALAR = -16003;      // a variable of the model: ref is its number
inline constexpr std::int32_t MEMBER = -16004;      // a set element: value 1 (a member) or 0;
                                                    // ref is the set, member its number
inline constexpr std::int32_t ATTRIBUTE = -16005;   // a whole attribute: ref is its number
inline constexpr std::int32_t SET = -16006;         // a whole set: ref is its number
inline constexpr std::int32_t ROW = -16007;         // a row: ref is its number
inline constexpr std::int32_t SUBMODEL = -16008;    // a submodel: ref is its number
inline constexpr std::int32_t OMITTED = -16009;     // an omitted argument
inline constexpr std::int32_t PROCEDURE = -16010;   // a procedure: ref is its number
inline constexpr std::int32_t ROW_OBJECT = -16011;  // a row over sets, whole: ref is the row's number
inline constexpr std::int32_t UNRESOLVED = -100;    // an error or a value not known yet
}  // namespace tag

inline constexpr int VALUE_STACK_SLOTS = 510;
inline constexpr int TEXT_TEMPORARY_LIMIT = 128;
inline constexpr int LOOP_FRAME_LIMIT = 20;
inline constexpr int INDEX_FRAME_LIMIT = 60;

// Run-time statuses of the interpreters; the compile driver's error map turns
// each into its numbered message (in brackets).
namespace run_status {
inline constexpr std::int32_t OK = 0;
inline constexpr std::int32_t MISSING_VARIABLE = 2;       // (70) no such attribute element
inline constexpr std::int32_t WRONG_KIND = 4;             // (67) a text where a number is needed
inline constexpr std::int32_t DOMAIN = 5;                 // (69) undefined arithmetic operation
inline constexpr std::int32_t RECURSION = 7;              // (353) procedures call each other too deep
inline constexpr std::int32_t INTERRUPTED = 10;           // (73)
inline constexpr std::int32_t BAD_IN_INDEX = 16;          // (87) @IN or @INDEX of a non-member
inline constexpr std::int32_t RANGE_ON_INTEGERS = 17;     // (121) @RANGEU/@RANGED of an integer model
inline constexpr std::int32_t DUALS_DISABLED = 20;        // (140) @DUAL while DUALCO is 0
inline constexpr std::int32_t RANGES_DISABLED = 24;       // (184) @RANGEU/@RANGED while DUALCO is not 2
inline constexpr std::int32_t TOO_MANY_TEXTS = 21;        // (221)
inline constexpr std::int32_t NO_TEXT_MEMORY = 22;        // (0)
inline constexpr std::int32_t NUMBER_EXPECTED = 23;       // (217)
inline constexpr std::int32_t NAME_ARGUMENT = 25;         // (222) @NAME of a value
inline constexpr std::int32_t BAD_FORMAT = 26;            // (236) @FORMAT's pattern
inline constexpr std::int32_t TEXT_EXPECTED = 27;         // (216)
inline constexpr std::int32_t BAD_SET_ARGUMENT = 29;      // (257) @SET
inline constexpr std::int32_t STOPPED = 30;               // (258) @STOP
inline constexpr std::int32_t BAD_RELEASE = 31;           // (261) @RELEASE
inline constexpr std::int32_t TIME_LIMIT = 32;            // (90)
inline constexpr std::int32_t SOLVER_STOP = 33;           // (109)
inline constexpr std::int32_t BAD_APISET = 34;            // (262) @APISET
inline constexpr std::int32_t SET_NOT_GENERATED = 51;     // (177)
inline constexpr std::int32_t RANGE_ROW_SOLVED_OUT = 57;  // (141) the ranges of a row not in the model
inline constexpr std::int32_t UNSUPPORTED = 58;           // (142) also: a row instance the model lacks
inline constexpr std::int32_t SCENARIO_INDEX = 97;        // (313) a scenario number not integral or out of range
inline constexpr std::int32_t SCENARIO_NOT_STORED = 99;   // (320) @SPLOADSCENE of a scenario not stored
inline constexpr std::int32_t LIBRARY_FAILURE = 121;      // (191) a solver-library call failed
inline constexpr std::int32_t SCENARIOS_MISSING = 123;    // (319) a scenario's solution is not available
inline constexpr std::int32_t STACK_OVERFLOW = 100;       // (85)
inline constexpr std::int32_t BAD_CALC_COMMAND = 101;     // (255)
}  // namespace run_status

struct Slot {
  double value = 0.0;
  std::int32_t tag = tag::NUMBER;
  std::int32_t ref = -1;     // variable, text block or object number; -1 none
  std::int32_t pending = 0;  // unresolved count (XECUTES_P) or error reference (EVALEXP)
  std::int32_t member = 0;   // the member number of a set element
};

// One open set loop.
struct LoopFrame {
  std::int32_t step;      // -1 for a primitive set, d for a derived set of dimension d
  std::int32_t position;  // 0, or 1 - d
  std::int32_t limit;     // n, or d * n
  std::int32_t set;
};

struct Machine {
  Machine(std::int32_t* w, TVKTYPE& e) : ws(w), env(e) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();

  std::int32_t* ws;
  TVKTYPE& env;
  bool execute = true;        // false: the symbolic run of the structural analysis
  std::int32_t line = 0;      // the model line of the running statement (LINEMARK)
  std::int32_t position = 0;  // the instruction position of the running opcode

  Slot stack[VALUE_STACK_SLOTS + 2];  // 1-based
  int sp = 0;

  std::int32_t texts[TEXT_TEMPORARY_LIMIT];
  int text_count = 0;

  LoopFrame loops[LOOP_FRAME_LIMIT];
  int loop_count = 0;
  std::int32_t index[INDEX_FRAME_LIMIT + 1];  // 1-based
  int index_count = 0;

  EXEC_ERROR_RECORD record{};

  Slot& top() { return stack[sp]; }
  Slot& below(int k) { return stack[sp - k]; }
  bool room(int n) const { return sp + n <= VALUE_STACK_SLOTS; }
  void push_number(double v) { stack[++sp] = Slot{v, tag::NUMBER, -1, 0}; }

  // Text temporaries: a new block of n + 1 bytes (status 21 or 22 on failure).
  // The limit counts live temporaries only: when it is reached, those that no
  // slot of the stack holds any more (texts of finished loop iterations, used
  // operands) are released first. Callers keep the texts they still need on
  // the stack until new_text returns.
  std::int32_t new_text(std::string_view text, std::int32_t& block);
  std::string text_of(const Slot& s) const;
  // Releases a text temporary when it is the most recent one.
  void drop_text_if_latest(std::int32_t block);
  void release_dead_texts();
  void release_texts();
};

}  // namespace tv
