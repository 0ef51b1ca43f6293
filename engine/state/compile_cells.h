// Cells of the environment record that the compiler keeps from one statement
// to the next, and tables of the compiled model beside those of
// CompiledTables.
#pragma once

#include <cstdint>

namespace tv {

// A growing list of 32-bit integers in one workspace block (the same layout
// as CompiledTables' lists).
struct WordList {
  std::int32_t id;
  std::int32_t count;
  std::int32_t capacity;
};

struct CompileCells {
  // The compile driver.
  std::int32_t expr_capacity;   // entries the expression table can hold
  std::int32_t calc_running;    // 1 while a calculation section runs
  std::int32_t outline_block;   // the two outline cells of a compilation
  std::int32_t outline_entry;
  std::int32_t saved_text_id;   // the compile copy of the model text
  std::int64_t saved_text_len;
  std::int32_t compiled;        // the last compilation succeeded
  // Sections between statements.
  std::int32_t data_section;         // 0 none, 1 DATA, 2 INIT
  std::int32_t sets_section;         // 1 inside a SETS section
  std::int32_t stochastic_declared;  // a stochastic declaration was met
  std::int32_t open_submodel;        // the submodel being compiled, 0 none
  std::int32_t open_procedure;       // the procedure being compiled, 0 none
  std::int32_t procedure_started;    // its first statement is stored
  // Per submodel k: words 2k-1 and 2k hold its first and last expression.
  WordList submodel_ranges;
  // Word p: the first word of procedure p in the procedure code; word p+1
  // one past its end.
  WordList procedure_index;
  // The attribute of each @POSD declaration.
  WordList posd_list;
  // Per row name: the number of loop indices where the row is defined.
  WordList row_dimension;
  // The text literals of output lists, each ended by a NUL (byte block).
  WordList text_literals;
};

}  // namespace tv
