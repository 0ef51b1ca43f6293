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

// One list of the model browser: per entry a kind, a tree level (0 the
// root), a third code (the outline only: the model line of the entry) and
// the end of its name in the text block, where the names stand back to back.
struct OutlineList {
  std::int32_t count;
  std::int32_t capacity;  // entries the per-entry blocks hold
  std::int32_t kind_id;   // type 2 blocks, `capacity` entries each
  std::int32_t level_id;
  std::int32_t extra_id;     // the outline only
  std::int32_t name_end_id;  // 1-based position of the name's last character
  std::int32_t text_id;      // type 1 block of name characters
  std::int32_t text_capacity;
};

// The model outline, filled while a model is compiled with the outline
// mode, and the object view, rebuilt from the model tables after a solve.
struct OutlineState {
  OutlineList outline;
  OutlineList objview;
  // The kind of the last entry of level 1 added to either list; -1 after
  // DELETEOUTLINE and when a compilation starts.
  std::int32_t section_kind;
};

struct CompileCells {
  // The compile driver.
  std::int32_t expr_capacity;  // entries the expression table can hold
  std::int32_t calc_running;   // 1 while a calculation section runs
  std::int32_t outline_block;  // the two outline cells of a compilation
  std::int32_t outline_entry;
  std::int32_t saved_text_id;  // the compile copy of the model text
  std::int64_t saved_text_len;
  std::int32_t compiled;      // the last compilation succeeded
  std::int32_t compilations;  // compilations begun since start-up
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
  OutlineState browser;
};

}  // namespace tv
