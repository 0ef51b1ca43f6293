/*
 * Compiles the model text into instruction code with a table of expression boundaries, then builds
 * the model's sets. COMPILE first settles whether there is anything to do, clears what the last
 * compilation left and hands over to Driver, whose run reads the statements, generates the sets,
 * trims the blocks and checks the result. Statements of a calculation section are executed as soon
 * as they are read and their code is dropped; those of a procedure are moved to a list of their
 * own. Nearly all state is shared through env, so the resets must come before the first statement
 * is read. The cleanup at the end of COMPILE runs whether or not the driver succeeded.
 */
#include "compiler/compile.h"

#include <algorithm>
#include <string>

#include "compiler/compile_codes.h"
#include "compiler/compile_services.h"
#include "compiler/compiler.h"
#include "compiler/getsym.h"
#include "compiler/listing.h"
#include "compiler/model_objects.h"
#include "compiler/model_syntax.h"
#include "compiler/model_text_input.h"
#include "compiler/plain_syntax.h"
#include "kernel/char_readers.h"
#include "kernel/diversion.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/model_lines.h"
#include "kernel/run_clock.h"
#include "kernel/scan.h"
#include "kernel/stop_check.h"
#include "kernel/thread_count.h"
#include "kernel/upward_services.h"
#include "model/model_state.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/outline.h"
#include "spreadsheet/sheet_args.h"

namespace tv {
namespace {

constexpr std::int32_t TRUE_VALUE = -1;
constexpr std::int32_t FALSE_VALUE = 0;
constexpr std::int32_t TRACE_EXPRESSIONS = 1;
constexpr std::int32_t TRACE_STEPS = 2;
constexpr std::int32_t MIN_EXPRESSION_CAPACITY = 64;
constexpr std::int32_t MIN_TRIMMED_CODE = 1000;
constexpr std::int32_t PLAIN_START_STATE = 1;
constexpr int COMPILE_CAPTION_LENGTH = 21;
constexpr std::int32_t STATUS_NOT_AN_ASSIGNMENT = 18;  // (225) of a calculation statement

void trace(TVKTYPE& env, const std::string& text) { PRINT_LINE(env, env.io.output_unit, text); }

// Codes 1, 2 and 3 of CHECK_STOP and their messages.
bool stopped(std::int32_t* ws, TVKTYPE& env) {
  // Reports the stop as well as detecting it, so callers return without a message of their own.
  // Any other code counts as no stop.
  switch (CHECK_STOP(env)) {
    case STOP_INTERRUPT: ERRMSH(ws, env, Msg::UserInterrupt); return true;
    case STOP_TIME_LIMIT: ERRMSH(ws, env, Msg::SolverTimeLimit); return true;
    case STOP_SOLVER: ERRMSH(ws, env, Msg::SolverIterationLimit); return true;
  }
  return false;
}

// The compile-buffer position of the first character of model line `line`
// up to `limit` (the last token read), or `limit` when the buffer does not
// hold that line there.
std::int32_t line_start_position(const TVKTYPE& env, std::int32_t line, std::int32_t limit) {
  const CompilerState& cb = env.compiler;
  const int end = std::min({limit, cb.buffer_end, COMPILE_BUFFER_CAPACITY});
  std::int32_t found = 0;
  // Positions count from 1 and the buffer from 0, hence the p - 1. The bound keeps a whole line
  // mark inside the searched range, so line_mark_number is not asked about one that is cut off.
  for (int p = 1; p + LINE_MARK_LEN - 1 <= end; ++p) {
    if (cb.buffer[p - 1] != '\0' || line_mark_number(&cb.buffer[p - 1]) != line) continue;
    int q = p + LINE_MARK_LEN;
    while (q < end && cb.buffer[q - 1] == ' ') ++q;
    // The search goes on after a match, so the last mark of that line before the limit wins. If a
    // mark took 5 characters and stood at position 1, followed by two blanks, the result would be
    // 8.
    found = q;
    // Steps over the rest of the mark, so that its own bytes are not taken for the start of
    // another.
    p += LINE_MARK_LEN - 1;
  }
  return found > 0 ? found : limit;
}

// The plain row syntax is asked for when the text begins MAX or MIN without
// '=', or holds nothing but blanks and comments.
void detect_plain_syntax(std::int32_t* ws, TVKTYPE& env) {
  // A syntax already chosen is left alone, and without a text block there is nothing to look at.
  if (env.host.model_syntax != 0 || env.model.text_id <= 0) return;
  const std::string_view text(reinterpret_cast<const char*>(block_words(ws, env, env.model.text_id)),
                              static_cast<std::size_t>(env.compiler.input.text_end));
  const int end = env.compiler.input.text_end;
  char quote = 0;
  int cursor = 0;
  auto next = [&] {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char may hold.
    return static_cast<char>(std::toupper(
        static_cast<unsigned char>(NEXT_BLOCK_CHAR(env, env.prompts.comment, quote, text, cursor, end, false))));
  };
  // The text only raises the question. The host's answer decides, and zero leaves the syntax as it
  // was.
  auto ask = [&] {
    if (host().MARKASPELKAMODEL(&env) != 0) SET_MODEL_SYNTAX(env, 1);
  };
  if (next() == 'M') {
    const char a = next();
    const char b = next();
    if ((a == 'A' && b == 'X') || (a == 'I' && b == 'N')) {
      // A text that ends right after MAX or MIN does not move the cursor, so it does not count as
      // a plain objective. MAX followed by '=' does not either.
      const int before = cursor;
      const char c = next();
      if (cursor != before && c != '=') ask();
    }
  }
  // Reads again from the start, with the quote state cleared as well. A blank as the first
  // character returned means that nothing else was found.
  if (env.host.model_syntax == 0) {
    cursor = 0;
    quote = 0;
    if (next() == ' ' && end >= 4) ask();
  }
}

bool grow_expression_table(std::int32_t* ws, TVKTYPE& env) {
  CompiledTables& t = env.compiler.tables;
  CompileCells& cells = env.compiler.cells;
  // Doubles the capacity, with a floor for the first call: 0 becomes 64, 64 becomes 128.
  const std::int32_t capacity = std::max(MIN_EXPRESSION_CAPACITY, 2 * cells.expr_capacity);
  // One entry more than there are expressions, because the end of the last one is stored as well.
  // The safe flags need no such extra entry.
  std::int64_t size = capacity + 1;
  std::int32_t err = 0;
  SETBLK(BT_INT, size, ws, env, t.expr_table_id, err);
  if (err == 0) {
    size = capacity;
    SETBLK(BT_INT, size, ws, env, t.expr_safe_id, err);
  }
  if (err != 0) return false;
  // Recorded only after both blocks have grown; after a failure the old capacity still holds.
  cells.expr_capacity = capacity;
  return true;
}

// Moves the d instructions of a procedure statement to the procedure code.
bool store_procedure_statement(std::int32_t* ws, TVKTYPE& env, std::int32_t start, std::int32_t procedure) {
  CompiledTables& t = env.compiler.tables;
  CompileCells& cells = env.compiler.cells;
  WordList& index = cells.procedure_index;
  // Entries 1 to procedure + 1 must exist before they are written; those added start at 0.
  while (index.count < procedure + 1)
    if (!list_append(ws, env, index, 0)) return false;
  // Entry p is the procedure's first word (set by its first statement only),
  // entry p + 1 one past its end.
  if (cells.procedure_started == 0) {
    list_word(ws, env, index.id, procedure) = t.procedure_list.count + 1;
    cells.procedure_started = 1;
  }
  // If procedure 2 begins when the list holds 40 words and its first statement has 5, entry 2
  // becomes 41 and entry 3 becomes 46. A second statement of 3 words leaves entry 2 alone and
  // moves entry 3 to 49. The address of the code block is fetched for each word, so the loop does
  // not depend on list_append leaving the blocks in place.
  for (std::int32_t p = start + 1; p <= t.instruction_count; ++p)
    if (!list_append(ws, env, t.procedure_list, block_words(ws, env, t.code_block_id)[p - 1])) return false;
  list_word(ws, env, index.id, procedure + 1) = t.procedure_list.count + 1;
  // The moved words are given up in the main code, and the next statement is written over them.
  t.instruction_count = start;
  return true;
}

struct Driver {
  std::int32_t* ws;
  TVKTYPE& env;
  std::int32_t outline_mode;
  std::int32_t calc_mode = 0, procedure = 0, submodel = 0;
  bool run_stopped_by_limit = false;
  bool run_failed = false;
  bool sets_failed = false;  // a set of the model could not be built

  // Runs a calculation statement at once; false ends the compilation.
  bool run_calculation(std::int32_t start, std::int32_t& insert, std::int32_t& result) {
    CompiledTables& t = env.compiler.tables;
    // Remembered so that output the statement diverted and did not restore can be brought back to
    // this level after the run, whether it succeeded or not.
    const std::int32_t divert_level = env.io.divert_depth;
    // The two flags change places for the run: the model is executing, not compiling. On success
    // both are set back before the next statement is read.
    env.host.compiling = 0;
    env.compiler.cells.calc_running = 1;
    std::int32_t status = 0;
    upward().run_calc_code(ws, env, start + 1, t.instruction_count, status);
    // Kept apart from run_failed because a stop at one of these codes may still leave a usable
    // model, which usable_after_stop decides.
    if (status == 9 || status == 10 || status == 11) run_stopped_by_limit = true;
    // The variables are rebuilt before the next statement is compiled, and even when the run
    // itself failed.
    if (t.vars.relayout > 0) {
      std::int32_t err = 0;
      REBUILD_VARS(ws, env, 0, err);
      if (err != 0) {
        ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
        result = FALSE_VALUE;
        return false;
      }
    }
    while (env.io.divert_depth > divert_level) DORVRT(env);
    host().PRINTB();
    if (status > 0) {
      if (status == STATUS_NOT_AN_ASSIGNMENT) {
        // Message 225 shows the statement in the compile buffer: the start
        // of the line the run failed on.
        env.run_error.msg_int[1] = env.host.error_line_known == 1 ? line_start_position(env, env.host.error_line, insert)
                                                                  : insert;
        env.host.compiling = 1;
      }
      COMPILE_ERRMSG(ws, env, status);
      env.compiler.cells.calc_running = 0;
      run_failed = true;
      result = FALSE_VALUE;
      return false;
    }
    env.host.compiling = 1;
    // The code has done its work. Resetting the count lets the next statement reuse the space.
    t.instruction_count = start;
    env.compiler.cells.calc_running = 0;
    return true;
  }

  // Every statement of the text. false ends the compilation with
  // `result`; true when the text was read to its end.
  bool statements(std::int32_t& result) {
    // Each pass handles one statement: compile it, report progress, look for a stop, then record,
    // store or run the code it added. The state carries over from one pass to the next.
    CompiledTables& t = env.compiler.tables;
    std::int32_t state = env.host.model_syntax == 1 ? PLAIN_START_STATE : START_STATE;
    while (true) {
      if (env.trace_level >= TRACE_STEPS)
        trace(env, "BEGIN COMPILATION AT BUFFPTR, NUMINS:" + fmt_i(env.compiler.buffer_cursor, 8) +
                       fmt_i(t.instruction_count, 10));
      // The instruction count before the statement; whatever lies above it afterwards is this
      // statement's code.
      const std::int32_t start = t.instruction_count;
      std::int32_t insert = 0, safe = 1, status = 0;
      if (env.host.model_syntax == 1) {
        PARSE_PLAIN_MODEL(ws, env, state, insert, status);
        safe = 1;
        // In the plain syntax the end of the text is reported as status -1. The other syntax ends
        // below, by END_STATE or by running out of text.
        if (status == -1) return true;
      } else {
        COMPILER(ws, env, state, insert, calc_mode, procedure, submodel, outline_mode, safe, status);
      }
      if (env.trace_level >= TRACE_STEPS)
        trace(env, "BACK FROM COMPILER, NERR, NUMINS, VARS=" + fmt_i(status, 6) + fmt_i(t.instruction_count, 10) +
                       fmt_i(t.vars.count, 10));
      const std::int32_t position = env.compiler.input.text_cursor;
      host().PXBUPDT(&position);
      const double vars = t.vars.count;
      const std::int32_t item = 1;
      host().STATUPD(&env.host.host_handle, &item, &vars);
      // Tested after each statement, so a long text can be interrupted between statements.
      if (stopped(ws, env)) {
        result = FALSE_VALUE;
        return false;
      }
      if (status > 0) {
        host().PXBREMV();
        // Stored before the message is issued, since the message takes the position of the error
        // from there.
        env.run_error.msg_int[1] = insert;
        // COMPILE_REPORTED means that the message is already out, and a second one is not wanted.
        if (status != COMPILE_REPORTED) ERRMSH(ws, env, compile_message(status));
        std::int32_t reset = 0;
        RESET_MODEL_DATA(ws, env, reset);
        result = FALSE_VALUE;
        return false;
      }
      // Zero for a statement that wrote no code, such as a declaration. Nothing is then recorded
      // or run.
      const std::int32_t d = t.instruction_count - start;
      if (d >= 1 && !record_expression(start, safe, result)) return false;
      if (d >= 1 && calc_mode != 0) {
        // record_expression has just counted the statement, but calculation code is no expression
        // of the model. Taking the count back lets the next expression overwrite its table entry.
        t.numexp -= 1;
        if (env.trace_level >= TRACE_EXPRESSIONS) {
          DUMP_SETS(ws, env);
          PRINT_BLANK_LINES(env, env.io.output_unit, 1);
          trace(env, " CALC/PROC SECTION I-LIST:");
          LIST_ILIST(ws, env, t.code_block_id, start + 1, t.instruction_count);
          PRINT_BLANK_LINES(env, env.io.output_unit, 1);
        }
        // Inside a procedure the code is kept for later calls; elsewhere in a calculation section
        // it runs now.
        if (procedure > 0) {
          if (!store_procedure_statement(ws, env, start, procedure)) {
            ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
            result = FALSE_VALUE;
            return false;
          }
        } else if (!run_calculation(start, insert, result)) {
          return false;
        }
      }
      if (state == END_STATE) return true;
      std::int32_t st = 0;
      const char next = peek_char(ws, env, st);
      if (st > 0) {
        env.run_error.msg_int[1] = insert;
        ERRMSH(ws, env, include_message(st));
        result = FALSE_VALUE;
        return false;
      }
      // A blank can be a real character or the sign that nothing is left, so the second test is
      // needed to tell them apart.
      if (next == ' ' && model_text_exhausted(env)) return true;
    }
  }

  bool record_expression(std::int32_t start, std::int32_t safe, std::int32_t& result) {
    CompiledTables& t = env.compiler.tables;
    t.numexp += 1;
    if (env.trace_level >= TRACE_EXPRESSIONS) {
      trace(env, "HAVE A NEW EXPRESSION, NUMEXP=" + fmt_i(t.numexp, 8));
      if (env.host.model_syntax == 0)
        trace(env, safe == 1 ? "EXPRESSION IS THREAD SAFE" : "EXPRESSION IS *NOT* THREAD SAFE");
    }
    // The comparison is made before writing and includes equality, so table[numexp] always has
    // room. With capacity 64, the 64th expression makes the tables grow.
    if (t.numexp >= env.compiler.cells.expr_capacity && !grow_expression_table(ws, env)) {
      host().PXBREMV();
      ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
      result = FALSE_VALUE;
      return false;
    }
    // Fetched after the possible growth, because a block may move when its size changes.
    std::int32_t* table = block_words(ws, env, t.expr_table_id);
    // Neighbouring expressions share a boundary. A first expression of 7 words sets table[0] to 1
    // and table[1] to 8, and the next one, starting at word 8, writes the same 8 again before
    // adding its own end.
    table[t.numexp - 1] = start + 1;
    table[t.numexp] = t.instruction_count + 1;
    block_words(ws, env, t.expr_safe_id)[t.numexp - 1] = safe;
    return true;
  }

  // The sets of the model are built.
  bool finish_sets(std::int32_t& result) {
    CompiledTables& t = env.compiler.tables;
    if (env.trace_level >= TRACE_STEPS) trace(env, "COMPILATION COMPLETE...");
    // The text ended while a submodel was still open.
    if (submodel > 0) {
      ERRMSH(ws, env, Msg::SubmodelUnterminated);
      result = FALSE_VALUE;
      return false;
    }
    // Only a message; the compilation goes on.
    if (env.host.truncated_count > 0) ERRMSH(ws, env, Msg::NumbersTruncated);
    const std::int32_t before = t.vars.count;
    // Sets are built in the order of their numbers, and the first one that fails ends the loop.
    for (std::int32_t s = 1; s <= set_count(env); ++s) {
      if (env.trace_level >= TRACE_STEPS) {
        std::string name(name_cell(ws, env, t.names[NK_SET].names_id, s));
        trace(env, "ALLOCATE SET: " + fmt_i(s, 6) + "   (" + name + ")");
      }
      std::int32_t status = 0;
      upward().generate_set(ws, env, s, status);
      if (status > 0) {
        // The generator has reported it; the compilation fails once the blocks are trimmed.
        sets_failed = true;
        return true;
      }
      if (env.trace_level >= TRACE_STEPS) trace(env, "NUMBER OF VARS: " + fmt_i(t.vars.count, 10));
    }
    if (env.trace_level >= TRACE_STEPS)
      trace(env, "FINAL VAR COUNT, SC, VC, TTL: " + fmt_i(t.vars.bottom_count, 10) + fmt_i(t.vars.top_count, 10) +
                     fmt_i(t.vars.count, 10));
    const std::int32_t item = -1;
    // Only the variables that came with the sets: going from 100 to 130 reports 30.
    const double added = t.vars.count - before;
    host().STATUPD(&env.host.host_handle, &item, &added);
    return true;
  }

  // Every block the compiler grew is cut to its used size.
  void trim_blocks() {
    CompiledTables& t = env.compiler.tables;
    if (env.trace_level >= TRACE_STEPS) trace(env, "FREEING UP UNUSED COMPILATION SPACE...");
    std::int32_t err = 0;
    // The code block keeps at least 1000 words: 240 instructions leave it at 1000, 5000 cut it to
    // 5000.
    std::int64_t size = std::max(t.instruction_count, MIN_TRIMMED_CODE);
    SETBLK(BT_INT, size, ws, env, t.code_block_id, err);
    // The capacity changes only when the resize worked, here and in trim_list, so it never claims
    // a size the block does not have.
    if (err == 0) t.code_capacity = static_cast<std::int32_t>(size);
    auto trim_list = [&](auto& list) {
      // An empty list is left as it is, so no block is asked to shrink to nothing.
      if (list.id <= 0 || list.count <= 0) return;
      std::int64_t n = list.count;
      std::int32_t e = 0;
      SETBLK(BT_INT, n, ws, env, list.id, e);
      if (e == 0) list.capacity = static_cast<std::int32_t>(n);
    };
    trim_list(t.ndxstb);
    trim_list(t.parent_list);
    trim_list(t.condition_code);
    trim_list(t.procedure_list);
    trim_list(env.compiler.cells.procedure_index);
  }

  // After a calculation section stopped by a limit, a model that was solved
  // before stays usable.
  bool usable_after_stop() const {
    const std::int32_t status = env.solver.solution_status;
    return run_stopped_by_limit && (env.solver.solution_count1 > 0 || env.solver.solution_count2 > 0) && status != 0 &&
           status != 3 && status != 4 && status != 6;
  }

  // A failed calculation run does not end the work here. It skips the sets, trims the blocks and
  // may still give TRUE_VALUE when usable_after_stop accepts the solution. Other errors while
  // reading return at once with the result already set.
  std::int32_t run() {
    std::int32_t result = TRUE_VALUE;
    if (!statements(result) && !run_failed) return result;
    if (!run_failed && !finish_sets(result)) return result;
    if (stopped(ws, env)) return FALSE_VALUE;
    trim_blocks();
    if (sets_failed) return FALSE_VALUE;
    if (run_failed && !usable_after_stop()) return FALSE_VALUE;
    if (POST_COMPILE_CHECK(ws, env, -1)) return FALSE_VALUE;
    CompileCells& cells = env.compiler.cells;
    // The text is saved only after all checks have passed, together with the flag that marks the
    // model as compiled.
    SAVE_MODEL_TEXT(ws, env, cells.saved_text_id, cells.saved_text_len);
    cells.compiled = 1;
    return TRUE_VALUE;
  }
};

}  // namespace

namespace {

// A NUL byte is no character of model text (the compile buffer marks its
// lines with them): a text holding one is refused as a syntax error at its
// line, however the text came in (a host's text, lines typed or taken).
// The compile buffer holds that line up to the byte, so that the message
// shows where it stands. True when refused.
bool refuse_nul_byte(std::int32_t* ws, TVKTYPE& env) {
  // Stops at the first line that holds such a byte; later ones are not reported.
  for (int n = 1; n <= env.model.line_count; ++n) {
    const std::string_view line = model_line(ws, env, n);
    const std::size_t at = line.find('\0');
    if (at == std::string_view::npos) continue;
    CompilerState& cb = env.compiler;
    // Leaves room for the line mark and the blank written after the text, so buffer_end is at most
    // the capacity. A NUL as the fourth character gives shown 3 and buffer_end LINE_MARK_LEN + 4.
    const std::size_t shown = std::min<std::size_t>(at, COMPILE_BUFFER_CAPACITY - LINE_MARK_LEN - 1);
    put_line_mark(cb.buffer, n);
    std::copy_n(line.data(), shown, cb.buffer + LINE_MARK_LEN);
    cb.buffer[LINE_MARK_LEN + shown] = ' ';
    cb.buffer_end = LINE_MARK_LEN + static_cast<int>(shown) + 1;
    cb.buffer_cursor = cb.buffer_end;
    // Points at the blank that stands in the place of the byte.
    env.run_error.msg_int[1] = cb.buffer_end;
    ERRMSH(ws, env, Msg::SyntaxError);
    return true;
  }
  return false;
}

}  // namespace

// The return value is false whenever the function returns at all: a set out of order ends in
// internal_stop and is not reported to the caller.
bool POST_COMPILE_CHECK(std::int32_t* ws, TVKTYPE& env, std::int32_t flags) {
  (void)flags;
  // A sparse derived set keeps its members in the order they were added; a
  // dense one must hold them in odometer order.
  for (std::int32_t s = 1; s <= set_count(env); ++s) {
    // Only sets with a negative ST_ITSDNS and a non-empty stub range go on. The width of that
    // range is the number of words in each member.
    if (set_entry(ws, env, ST_ITSDNS, s) >= 0 || set_entry(ws, env, ST_LXSTUB, s + 1) == set_entry(ws, env, ST_LXSTUB, s))
      continue;
    const std::int32_t store = hash_entry(ws, env, SH_IHSMLIST, s);
    const std::int32_t n = hash_entry(ws, env, SH_IHSMNMEMS, s);
    const std::int32_t d = set_entry(ws, env, ST_LXSTUB, s + 1) - set_entry(ws, env, ST_LXSTUB, s);
    // Fewer than two members are in order by definition, and a set without a store has nothing to
    // compare.
    if (store <= 0 || n < 2) continue;
    const std::int32_t* w = block_words(ws, env, store);
    // Each member against the next, in stretches on every thread.
    const std::int32_t threads = n >= (1 << 18) ? THREAD_COUNT(env) : 1;
    // Each thread has its own copy, and the copies are joined with && at the end. The order must
    // be strict: with two words a member, (1,1), (1,3), (2,1) passes, while (1,3) twice in a row
    // fails because neither is less than the other.
    bool sorted = true;
#pragma omp parallel for schedule(static) num_threads(threads) reduction(&& : sorted)
    for (std::int32_t m = 1; m < n; ++m)
      sorted = sorted && std::lexicographical_compare(
                             w + static_cast<std::ptrdiff_t>(d) * (m - 1), w + static_cast<std::ptrdiff_t>(d) * m,
                             w + static_cast<std::ptrdiff_t>(d) * m, w + static_cast<std::ptrdiff_t>(d) * (m + 1));
    if (!sorted) internal_stop("UNSORTED SPARSE SET");
  }
  return false;
}

std::int32_t COMPILE(std::int32_t* ws, TVKTYPE& env, std::int32_t outline_mode) {
  CompileCells& cells = env.compiler.cells;
  env.host.compiling = 0;
  cells.compiled = 0;
  // A nonzero answer counts as success without compiling. The text is saved, but the compiled flag
  // stays 0.
  if (CHECK_MODEL(ws, env, true) != 0) {
    SAVE_MODEL_TEXT(ws, env, cells.saved_text_id, cells.saved_text_len);
    return TRUE_VALUE;
  }
  if (NEEDTOCOMPILE(ws, env) == 0) {
    cells.compiled = 1;
    return TRUE_VALUE;
  }
  // Counts real compilations only; the two early returns above do not reach it.
  ++cells.compilations;
  start_model_text(ws, env);
  // The length of the text is the full range of the progress display, which statements moves on
  // with the text cursor. That is why the text is started before anything is posted.
  const std::int32_t range = env.compiler.input.text_end;
  const char caption[COMPILE_CAPTION_LENGTH + 1] = " Compiling model ...";
  host().PXBPOST(&env, &range, caption, COMPILE_CAPTION_LENGTH);
  const std::int32_t all = -1;
  host().CLRSTAT(&all);

  // Failure is the starting value, so each early return in the lambda below counts as a failed
  // compilation without saying so.
  std::int32_t result = FALSE_VALUE;
  std::int32_t spare_block = 0;
  // The lambda lets the steps return early and still reach the cleanup after it, which must run on
  // every path.
  [&] {
    if (stopped(ws, env)) return;
    RLSCOMPANDGEN(ws, env);
    // With the capacity at 0, the first expression recorded makes grow_expression_table allocate
    // both tables.
    cells.expr_capacity = 0;
    switch (RECREATE_PX_MODEL(env)) {
      case 0: break;
      case 1: ERRMSH(ws, env, Msg::ModelStructureNotCreated); return;
      case 2: ERRMSH(ws, env, Msg::CannotOpenFile); return;
      case 3: ERRMSH(ws, env, Msg::ApiError); return;
      default: ERRMSH(ws, env, Msg::GeneratorOutOfMemory); return;
    }
    // Started again after the model has been recreated, and once more after detect_plain_syntax,
    // so that the compiler begins at the start of the text.
    start_model_text(ws, env);
    std::int32_t status = 0;
    RESET_MODEL_DATA(ws, env, status);
    if (status > 0) {
      ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
      return;
    }
    // statements adds to both counters, so they must be 0 before the driver starts.
    env.compiler.tables.numexp = 0;
    env.compiler.tables.instruction_count = 0;
    detect_plain_syntax(ws, env);
    start_model_text(ws, env);
    cells.outline_block = 0;
    cells.outline_entry = -1;
    cells.browser.section_kind = -1;
    cells.browser.objview.count = 0;
    if (outline_mode >= 2 && OUTLINE_ADD(ws, env, browser_kind::OUTLINE_ROOT, 0, 1, "MODEL:") != 0) {
      ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
      return;
    }
    env.host.compiling = 1;
    // Must come before the driver, because the line marks in the compile buffer are recognised by
    // their NUL byte.
    if (refuse_nul_byte(ws, env)) return;
    Driver driver{ws, env, outline_mode};
    result = driver.run();
  }();
  RLSBLK(env, spare_block);
  // Workbooks that the data and calculation sections wrote to are saved; a
  // workbook that could not be saved fails the compilation.
  if (!sheet::end_spreadsheet_link(env)) result = FALSE_VALUE;
  if (result != TRUE_VALUE) {
    // A failed compilation leaves no copy of the text: the next one compiles again.
    cells.compiled = 0;
    RLSBLK(env, cells.saved_text_id);
    cells.saved_text_len = 0;
  }
  close_includes(ws, env);
  host().PXBREMV();
  env.host.compiling = 0;
  return result;
}

}  // namespace tv
