// The working state of one call of the compiler (one statement) and the
// helpers its actions share: writing code words, the operator stack, the
// loops and blocks that are open, the names and sets of the model.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "compiler/compile_codes.h"
#include "compiler/getsym.h"
#include "compiler/grammar.h"
#include "compiler/instruction_list.h"
#include "state/tvktype.h"

namespace tv::cmp {

inline constexpr int OPERATOR_STACK_LIMIT = 398;
inline constexpr int LOOP_LIMIT = 20;    // nested set loops
inline constexpr int FRAME_LIMIT = 60;   // loop indices in one frame
inline constexpr int PARENT_LIMIT = 48;  // parents of one set
inline constexpr int IFC_NESTING_LIMIT = 64;
inline constexpr int CODE_HEADROOM = 256;  // words of room kept before each token
inline constexpr std::int32_t NO_RELATION = -16;

// Thrown by an action to end the call with a compiler error code.
struct CompileError {
  std::int32_t code;
};
// Ends the call with the compile error that message m reports.
[[noreturn]] inline void fail(Msg m) { throw CompileError{compile_code(m)}; }
// Ends the call with a compile code that a routine of the compiler returned.
[[noreturn]] inline void fail_with(std::int32_t code) { throw CompileError{code}; }
// Ends the call with a failure whose messages are printed already.
[[noreturn]] inline void fail_reported() { throw CompileError{COMPILE_REPORTED}; }

// Kinds of operator-stack entries.
enum class Entry : std::int8_t {
  Operator = 0,   // an operator waiting for its right operand
  Subscript = 1,  // an open subscript list NAME(
  Arguments = 2,  // an open argument list of a function, or a parenthesis
  Block = 3,      // an open loop, @FOR, @IFC or @WHILE
};

struct StackEntry {
  Entry kind = Entry::Operator;
  std::int32_t token = 0;        // operator token, function token (44 for a parenthesis)
  std::int32_t count = 0;        // arguments or indices so far
  bool seen = false;             // an operand since the marker or the last comma
  std::int32_t object = 0;       // subscript: the object; arguments: a set or object the function names
  std::int32_t object_kind = 0;  // subscript: its NAME_KIND
  std::int32_t block = -1;       // Block: index into Call::blocks
  std::int32_t first_word = 0;   // code position where the arguments begin
};

// An open loop or control block.
struct Block {
  explicit Block(std::int32_t t) : token(t) {}
  std::int32_t token = 0;  // 38 @FOR, 39..43 set functions, 94 @IFC, 302 @WHILE
  enum Phase { Header, Indices, Condition, Body } phase = Header;
  std::int32_t set = 0;
  std::int32_t dimension = 0;
  std::int32_t frame_base = 0;   // frame positions before the loop
  std::int32_t scope_base = 0;   // index names in scope before the loop
  std::int32_t index_count = 0;  // index names the loop declared
  std::int32_t getnext = 0;      // position of the loop's GETNEXT
  std::int32_t jump = 0;         // operand of the forward IFGOTO of @IFC / @WHILE
  std::int32_t else_jump = 0;    // operand of the GOTO that skips the @ELSE branch
  std::int32_t top = 0;          // @WHILE: first word of the condition
  std::int32_t items = 0;        // @WRITEFOR: items of the body
  bool has_else = false;
  bool item_seen = false;
  std::vector<std::int32_t> breaks;  // operands of @BREAK jumps to the loop's end
  // Index names the loop shares with an outer loop: (its position, the outer
  // position); only members where the two agree take part.
  std::vector<std::pair<std::int32_t, std::int32_t>> shared;
};

struct Call {
  Call(std::int32_t* ws_, TVKTYPE& env_) : ws(ws_), env(env_) {}
  std::int32_t* ws;
  TVKTYPE& env;

  // The arguments of COMPILER.
  State state = State::ByAction;
  std::int32_t calc_mode = 0;
  std::int32_t procedure = 0;
  std::int32_t submodel = 0;
  std::int32_t outline_mode = 0;
  std::int32_t token_class = 1;
  std::int32_t unarym = 0;

  // The token just read.
  Symbol sym;
  std::int32_t token = 0;
  std::int32_t previous_token = 0;
  State next_state = State::ByAction;  // set by an action that chooses the next state
  bool end_call = false;               // an action ends the call (the statement is complete)

  // The statement.
  bool open = false;            // the statement is open
  bool no_row = false;          // it has no row of its own (@FOR, @IFC, ...)
  bool row_open = false;        // BEGROW was written for the current row
  bool row_named = false;       // the current row has a name
  bool lines_on = false;        // LINEMARKs follow the lines of the statement
  bool title = false;           // the statement is a TITLE
  bool declaration = false;     // the row is a declaration (type 3)
  bool stochastic = false;      // the row is a stochastic declaration (type 4)
  bool call_statement = false;  // a calculation statement that is a call alone
  bool data_context = false;    // a data-section or output context is open
  std::int32_t relation = NO_RELATION;
  std::int32_t row_type = 0;         // 2 MAX=, -2 MIN=, 0 none
  std::int32_t row_start = 0;        // code position of the row's BEGROW
  std::int32_t statement_start = 0;  // instruction count when the call began
  std::int32_t last_line = 0;        // the line of the last LINEMARK

  // Expression compilation.
  std::vector<StackEntry> stack;
  std::vector<Block> blocks;
  std::int32_t frame_size = 0;                   // loop indices in the frame
  std::int32_t frame_set[FRAME_LIMIT + 1] = {};  // primitive set of each frame position
  std::int32_t index_position[64] = {};          // frame position of index name k (1-based)
  // A name read as an operand whose "(" follows: it opens a subscript.
  std::int32_t pending_kind = 0;
  std::int32_t pending_index = 0;

  // Sets section and data sections (per statement).
  std::int32_t decl_set = 0;  // the set being declared
  std::int32_t decl_dimension = 0;
  std::int32_t decl_members = 0;    // member names read in the list
  std::int32_t decl_component = 0;  // component k of the current tuple
  std::int32_t decl_tuple[PARENT_LIMIT + 1] = {};
  bool decl_condition = false;
  std::int32_t decl_condition_start = 0;
  bool decl_derived_list = false;
  bool decl_pointer = false;
  std::int32_t decl_source = 0;  // @OLE( or @ODBC( in place of the member list
  std::int32_t decl_pointer_number = 0;
  std::string range_first;  // first member of a range a..b

  // Data statements: the targets and the values read.
  struct Target {
    std::int32_t kind = 0;  // NAME_KIND
    std::int32_t index = 0;
  };
  std::vector<Target> targets;
  std::vector<double> values;           // numbers (and ? marks) in order
  std::vector<std::int8_t> value_kind;  // 0 number, 1 '?', 2 a member name
  std::vector<std::string> value_names;
  double value_sign = 1.0;
  std::int32_t data_source = 0;  // a data-source token on the right of '='
  std::vector<std::string> source_args;
  std::int32_t qrand_seed = 0;
  // Output statements: the output function and its arguments.
  std::int32_t output_token = 0;
  std::vector<std::string> output_args;
  struct OutputItem {
    std::int32_t object = 0;  // object number or special item
    std::int32_t kind = 0;    // IO_ITEM_KIND
  };
  std::vector<OutputItem> output_items;
  std::int32_t output_modifier = 0;
  // @TABLE( object [, set ..] [, columns]) as an output list.
  bool table = false;
  std::int32_t table_set = 0;
  std::int32_t table_object = 0;
  std::vector<std::int32_t> table_order;
  std::int32_t table_columns = -1;
  // A data-link statement of a calculation section: @TEXT( .. ) = X, Y;
  bool io_output = false;  // its argument list is closed, the '=' comes next
  bool io_list = false;    // the objects after the '=' are read
  std::int32_t io_token = 0;
  std::int32_t io_args = 0;
  // Input of a calculation section: X, Y = @TEXT( .. ); whole attributes and
  // the commas between the targets before the '='.
  std::int32_t io_targets = 0;  // the commas seen between targets
  bool whole_target = false;    // an attribute without subscript was taken as a target
  bool io_input = false;        // the statement was a data-link input
  bool io_write = false;        // the output's list is a write list (@WRITE, @WRITEFOR)

  // -- code words --------------------------------------------------------
  std::int32_t count() const;          // the instruction count
  std::int32_t& word(std::int32_t p);  // word p of the compiled code (valid until the next growth)
  void reserve(std::int32_t words);    // room for that many more words
  void emit(std::int32_t w);
  void emit(std::int32_t opcode, std::int32_t operand) {
    emit(opcode);
    emit(operand);
  }
  void emit_number(double value);
  void emit_text(std::string_view text);
  void take_back_to(std::int32_t count);  // drops the words after position count
  // Patches the jump operand at position operand to continue at target.
  void patch(std::int32_t operand, std::int32_t target);
  void emit_linemark();       // LINEMARK and the current line
  std::int32_t line() const;  // the model line of the token just read

  // -- the operator stack ------------------------------------------------
  void push(const StackEntry& e);
  StackEntry* top_marker();  // the innermost marker entry, or null
  // Pops and emits every operator above the innermost marker whose priority
  // is at least `priority` (0: all).
  void unwind(int priority);
  void operand_seen();  // an operand was emitted

  // -- the statement -----------------------------------------------------
  void open_row();            // BEGROW, LINEMARK
  void close_row();           // the row's closing code, when a row is open
  void reset_row();           // per-row flags for the next row of a block
  bool inside_block() const;  // a @FOR, @IFC or @WHILE is open
  bool loops_open() const { return frame_size > 0; }

  // -- the model outline (with the outline mode) ---------------------------
  // An entry of the outline at the current line; a failure ends the call.
  void outline(std::int32_t kind, std::int32_t level, std::string_view name);
  // Text appended to the name of the last entry.
  void outline_append(std::string_view text);
  // Model statements stand in a block of their own, a submodel's in its entry.
  void outline_model_statement();

  // -- names ---------------------------------------------------------------
  std::string_view name() const { return {sym.name.c, static_cast<std::size_t>(sym.name_length)}; }
  // The insert text of a message: the name up to its first blank.
  void set_insert_name(std::string_view name);
};

// Reads one more token of a single kind (the one-token matcher): true when it
// matched; the symbol holds its values.
bool read_token(Call& c, std::int32_t token, Symbol& out);

}  // namespace tv::cmp
