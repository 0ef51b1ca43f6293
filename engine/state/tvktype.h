// The environment record: one per engine instance, allocated by the host
// (SIZEOFTVKTYPE bytes, zero-filled) and never destroyed by the engine, so it
// must stay trivially destructible. Every engine routine receives it.
//
// Regions follow one another in a fixed order; each names its owner. Regions
// of other subsystems are defined in that subsystem's own *_state.h header.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "state/compiler_state.h"
#include "state/data_state.h"
#include "state/executor_state.h"
#include "state/fixed_text.h"
#include "state/generator_state.h"
#include "state/param_defs.h"
#include "state/reports_state.h"
#include "state/solver_state.h"

namespace tv {

inline constexpr int BLOCK_ID_LIMIT = 100000;  // ids 1..NMAX; 1 and 2 are sentinels
inline constexpr int INPUT_LINE_CAPACITY = 800;
inline constexpr int TEXT_LEN = 800;  // the usual text buffer
inline constexpr int OUTPUT_LINE_LEN = 802;
inline constexpr int STACK_LIMIT = 10;  // take and divert levels
inline constexpr int FILE_TABLE_SLOTS = 256;
inline constexpr std::int64_t MEMTEXT_UNIT = -32000;
inline constexpr double ENGINE_INFINITY = 1e307;
// The variables' upper bounds (VT_UPPER) are held with their bits crossed
// with those of ENGINE_INFINITY, so that the usual default, +infinity, is an
// entry of zeros: a table of default bounds takes no memory. UPPER_STORED
// gives the entry of a bound, UPPER_OF the bound of an entry.
inline double UPPER_STORED(double upper) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(upper) ^ std::bit_cast<std::uint64_t>(ENGINE_INFINITY));
}
inline double UPPER_OF(double stored) { return UPPER_STORED(stored); }

// Region 1: model header (model text and the main model tables).
struct ModelHeader {
  std::int32_t line_count;
  std::int32_t line_table_id;  // 4-byte entries: start of each line, then one past the end
  std::int32_t text_id;        // 1-byte block: the characters of all lines
  std::int64_t text_size;
  std::int32_t line_table_cap;
  std::int32_t title_id;
  std::int32_t title_len;
};

// Region 2: the workspace block table (memory manager).
struct BlockTable {
  std::int64_t start[BLOCK_ID_LIMIT + 1];  // entry 0: the workspace base address
  std::int64_t total;
  std::int64_t free_min;
  std::int64_t free;
  std::int64_t length[BLOCK_ID_LIMIT + 1];  // entry 0: running count of words moved
  std::int32_t next[BLOCK_ID_LIMIT + 1];
  std::int32_t prev[BLOCK_ID_LIMIT + 1];
  std::int32_t freehead;
  std::int32_t first;
  std::int32_t nmax;
  std::int32_t compacted;
  std::int32_t freeids_min;
  std::int32_t ncompact;
  std::int32_t nmoves;
  std::int32_t freeids;
};

// Region 4: input and output units and the command input line state.
struct IoUnits {
  std::int32_t input_end;     // last non-blank position of the input line, 0 = empty
  std::int32_t input_cursor;  // position of the current token
  std::int32_t host_console_code;
  std::int32_t page_line_count;
  std::int32_t batch_flag;
  std::int32_t input_capacity;
  std::int32_t take_depth;
  std::int32_t take_limit;
  std::int32_t divert_depth;
  std::int32_t divert_limit;
  std::int64_t input_unit;
  std::int64_t output_unit;
  std::int64_t take_stack[STACK_LIMIT + 1];  // 1-based levels
  // 1 where the level is a take file of its own (TAKE), 0 where it is an
  // in-memory level whose entry holds the unit that was current before it.
  std::int32_t take_is_file[STACK_LIMIT + 1];
  std::int64_t divert_stack[STACK_LIMIT + 1];
  std::int64_t screen_unit;
  // Set while the current input line lost characters at the line capacity: a
  // take-file line longer than it, or a line from the host that filled it.
  std::int32_t input_line_cut;
  // A failed file write is reported once per unit, and not while the report
  // itself is being written, so a failing divert file cannot make the message
  // writer report its own failed writes without end.
  std::int32_t write_failure_active;
  std::int64_t failed_unit;
  // Set while a password is read: the line is not echoed, and the console
  // host does not show it as it is typed.
  std::int32_t secret_input;
};

// Region 5: the open-file table of include files.
struct FileSlot {
  std::int64_t file;
  std::int32_t buffer_id;
  std::int32_t next;
  std::int32_t prev;
  FixedText<512> name;
};
struct FileTable {
  FileSlot slot[FILE_TABLE_SLOTS + 1];  // 1-based
  std::int32_t most_recent;
  std::int32_t first_free;
  std::int32_t capacity;
};

// Regions 7 and 8: parameter table and working cells.
inline constexpr int GEN_PARAM_COUNT = 20;
struct Parameters {
  std::int32_t ivalue[PARAM_COUNT + 1];
  double dvalue[PARAM_COUNT + 1];
  std::int32_t icell[INT_CELL_COUNT];
  double dcell[DOUBLE_CELL_COUNT];
  FixedText<TEXT_LEN> xsolvr_module;
  std::int32_t gen_saved_i[GEN_PARAM_COUNT];
  double gen_saved_d[GEN_PARAM_COUNT];
  std::int32_t apiset_changed;  // logical
  // The custom solver-parameter list: per entry three doubles (parameter id,
  // type 0 integer or 1 double, value) in one block of 8-byte elements.
  std::int32_t apiset_count;
  std::int32_t apiset_block_id;
  std::int32_t api_par_notice_done;  // the solver parameter file was announced
};

// Region 9: model-wide constants.
struct ModelConstants {
  double infinity;
  double log_infinity;
  std::int32_t words_per_double;
};

// Region 10 (part): the run-time error record. Its integers and first doubles
// are also the message inserts MSG_INT0..MSG_INT4 and MSG_REAL1..MSG_REAL3.
struct RunErrorRecord {
  std::int32_t msg_int[5];
  double msg_real[3];
};

// Region 10: run state.
struct RunState {
  double start_seconds;      // time of day at INIT
  std::int32_t start_day;    // day number at INIT
  std::int64_t px_env;       // solver-library environment handle, 0 when none
  std::int64_t px_model;     // solver-library model handle, 0 when none
  std::int64_t user_module;  // user function library handle
  std::int64_t user_function;
  std::int32_t solver_log_flag;
  FixedText<TEXT_LEN> solver_log_path;
  std::int32_t solver_par_flag;
  FixedText<TEXT_LEN> solver_par_path;
};

// Region 11: exchange with the host and message state.
inline constexpr int OUTCAPTURE_LIMIT = 4096;
struct HostExchange {
  std::int64_t host_handle;
  std::int32_t outcapture_flag;
  std::int32_t outcapture_len;
  std::int32_t outcapture_limit;
  char outcapture[OUTCAPTURE_LIMIT];
  std::int32_t last_message_number;
  std::int32_t captured_message_number;
  std::int32_t print_once_count;
  std::int32_t truncated_count;
  std::int32_t output_suppressed;
  std::int32_t use_cmem;             // logical
  std::int32_t model_syntax;         // 0 modelling language, 1 plain row syntax
  std::int32_t model_syntax_forced;  // the first switch to 1 has adjusted TERSEO and DUALCO
  std::int32_t stop_code;
  std::int32_t stability;      // logical: -1 while a command runs
  std::int32_t user_question;  // @USER asks through the host dialog
  std::int32_t error_line;
  std::int32_t error_line_known;
  std::int32_t compiling;
  std::int32_t hidden_state;        // 0 plain, 2 hidden
  std::int32_t command_width;       // upper bound of WIDTH
  std::int32_t host_echoes_prompt;  // the host's console echoes the prompt
  std::int32_t host_quit;           // the host has closed: lines read are its QUIT
  std::int32_t run_stopped;         // an internal stop ended the command loop
  std::int32_t process_ends;        // the host's process ends as TARVO returns (ENDSPROCESS)
  std::int32_t output_mode;         // the host's output mode (HOST_KIND), set by the host side
  // Counters the host reads and writes by number (state items 25, 28, 40, 51
  // and 61) for parts of the engine that give them their meaning.
  std::int32_t linked_counters[5];
};

// Region 12: text buffers.
struct TextBuffers {
  FixedText<INPUT_LINE_CAPACITY> input_line;
  FixedText<INPUT_LINE_CAPACITY> input_echo;  // the line as read, before upper-casing
  FixedText<OUTPUT_LINE_LEN> output_line;
  FixedText<TEXT_LEN> msg_text1;  // also PX_ROUTINE_NAME and file names
  FixedText<TEXT_LEN> msg_text2;
};

// Region 13: prompts and special characters.
struct Prompts {
  char question[2];  // "? "
  char colon[2];     // ": "
  char colon2[2];    // second copy of ": "
  char current[2];   // the prompt of the next command line
  char bracket;      // ']'
  char star;         // '*'
  char comment;      // '!'
  char cr, lf, nul, tilde;
  FixedText<32> cnf_file_name;  // "TARVO.CNF", NUL-terminated
  FixedText<TEXT_LEN> cnf_location;
};

// Region 14: run clock.
struct RunClock {
  double start;
  double end;
  double elapsed;
};

}  // namespace tv

struct TVKTYPE {
  tv::ModelHeader model;         // 1
  tv::BlockTable blocks;         // 2
  std::int32_t trace_level;      // 3
  tv::IoUnits io;                // 4
  tv::FileTable files;           // 5
  tv::CompilerState compiler;    // 6 and the compiler's tables
  tv::Parameters params;         // 7, 8
  tv::ModelConstants constants;  // 9
  tv::ExecutorState executor;
  tv::GeneratorState generator;
  tv::RunErrorRecord run_error;  // 10
  tv::RunState run;
  tv::SolverState solver;
  tv::DataState data;
  tv::ReportsState reports;
  tv::HostExchange host;                    // 11
  tv::TextBuffers text;                     // 12
  tv::Prompts prompts;                      // 13
  tv::RunClock clock;                       // 14
  tv::FixedText<tv::TEXT_LEN> xsolvr_path;  // 15
};

static_assert(std::is_trivially_destructible_v<TVKTYPE>, "the host frees the record");
static_assert(std::is_standard_layout_v<TVKTYPE>, "flat record");
