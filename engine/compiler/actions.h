// The actions of the compiler states: each runs when its state is entered by
// the token just read. They are grouped by the part of the language they
// read; run_action dispatches.
#pragma once

#include <cstdint>

#include "compiler/compile_context.h"

namespace tv::cmp {

using S = State;

struct ScanSetup {
  ScanOptions options;
  bool member_names = false;  // names may begin with a digit
};
// How the tokenizer reads the next token in the call's current state
// (written into the caller's record, which the tokenizer then reads).
void scan_setup(const Call& c, ScanSetup& s);

// States whose token opens a statement without writing code (sections,
// declarations, data statements).
bool opens_without_code(State state);

void run_action(Call& c, State state);

// Families (one file each).
void expression_action(Call& c, State state);
void block_action(Call& c, State state);
void statement_action(Call& c, State state);
void sets_action(Call& c, State state);
void data_action(Call& c, State state);
// True when the next value of the data statement being read is a set's
// member name (values come in rows: one member of each target in turn).
bool next_value_is_member(const Call& c);

// Shared pieces.
void close_parenthesis(Call& c);              // State::CloseParenthesis
void end_of_statement(Call& c);               // State::StatementEnd
void open_function(Call& c, std::int32_t t);  // State::FunctionOpen
void output_write_list_end(Call& c);          // ';' after an output write list
void end_io_statement(Call& c);               // ';' after a calculation data-link output
// @WRITE( or @WRITEFOR( after the '=' of a calculation data-link output:
// true when it begins the statement's write list (collecting begins) for
// @TEXT and @OLE; refused after @ODBC, @POINTER and any other relation.
bool io_write_list(Call& c);
void finish_condition(Call& c);  // the end of a set's membership condition
std::int32_t data_io_opcode(std::int32_t token);
// The set of the loop index names that open a set loop: the set name just read.
void loop_set(Call& c);
// The primitive sets of set s in order (the set itself when it is primitive).
std::int32_t primitive_sets(Call& c, std::int32_t s, std::int32_t* out);
// Dimension of a model object that takes subscripts.
std::int32_t object_dimension(Call& c, std::int32_t kind, std::int32_t index);
// The defining set of an attribute.
std::int32_t attribute_set(Call& c, std::int32_t attribute);

}  // namespace tv::cmp
