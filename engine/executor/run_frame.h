// The frame of one run of XECUTES_P, shared by the dispatch loop and the
// statements of calculation sections.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "executor/exec_error.h"
#include "executor/model_access.h"
#include "executor/value_stack.h"
#include "executor/xecutes.h"
#include "kernel/memory.h"
#include "kernel/write_items.h"

namespace tv {

struct RunFrame {
  RunFrame(std::int32_t* w, TVKTYPE& e, ModelAccess& md, XecutesCells& c, EXEC_ERROR_RECORD& r, std::int32_t block)
      : m(w, e), model(md), cells(c), record(r), code_block(block) {}

  Machine m;
  ModelAccess& model;
  XecutesCells& cells;
  EXEC_ERROR_RECORD& record;  // the caller's: the machine's record is copied in at the end
  ErrorList errors;           // errors captured during a symbolic run
  std::int32_t jumps = 0;
  std::int32_t depth = 0;  // nesting of procedure calls
  // The block of the code this frame runs (held by id: the block may move).
  std::int32_t code_block;
  // A symbolic run: the variables of the current row whose values are not
  // known, and whether the run stopped at such a value.
  std::vector<std::int32_t> row_vars;
  bool stopped_unfinished = false;
  // The stack height where the current statement began (its BEGROW), and
  // the row a stochastic declaration names: the row object, then the
  // member numbers of its subscripts.
  std::int32_t statement_sp = 0;
  std::vector<std::int32_t> declaration_row;
  // The items a data-link output's write list collects (@TEXT( ..) or
  // @OLE( ..) = @WRITE( ..)), and the collector they replaced, given back
  // when the output ran or the frame ends.
  std::unique_ptr<WriteItems> io_items;
  std::intptr_t io_saved_capture = 0;
  void begin_io_capture() {
    end_io_capture();
    io_items = std::make_unique<WriteItems>();
    io_saved_capture = m.env.executor.write_capture;
    m.env.executor.write_capture = reinterpret_cast<std::intptr_t>(io_items.get());
  }
  void end_io_capture() {
    if (!io_items) return;
    m.env.executor.write_capture = io_saved_capture;
    io_items.reset();
  }
  ~RunFrame() { end_io_capture(); }

  // The word at instruction position p.
  std::int32_t word(std::int32_t p) const { return block_words(m.ws, m.env, code_block)[p - 1]; }
  const std::int32_t* words_at(std::int32_t p) const { return block_words(m.ws, m.env, code_block) + (p - 1); }
};

// Runs a statement of a calculation or procedure section (execute mode) or a
// declaration opcode; ip points at the opcode and is left at its last word.
// Returns false when op is no statement.
bool run_statement(RunFrame& f, std::int32_t op, std::int32_t& ip, std::int32_t& status);

// Ends the current row of a symbolic run (ENDROW type): its frame, expression,
// type and variables go to the caller's row lists.
void define_row(RunFrame& f, std::int32_t type);

// A set loop of a calculation section at `setup` whose body is an optional
// condition and assignments of numeric expressions: opens the loop and runs
// its members on the fast numeric code (fast_loop.cpp). False when the frame
// is no execute run (nothing done). Otherwise ip is left before the next
// instruction the dispatch loop runs (the loop's POPSET, or the statement of
// a member the fast code gave up on, or GETNEXT when the loop is of another
// kind), and status holds a failure of opening the loop or a stop.
bool run_fast_loop(RunFrame& f, std::int32_t setup, std::int32_t& ip, std::int32_t last, std::int32_t& status);

// Runs positions first..last of a code block in a frame of its own
// (procedures).
void run_range(RunFrame& parent, std::int32_t block, std::int32_t first, std::int32_t last, std::int32_t& status);

}  // namespace tv
