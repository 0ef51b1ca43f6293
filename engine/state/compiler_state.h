// The compiler's region of the environment record: the compile buffer and the
// tables of the compiled model.
//
// Every table of the compiled model is a workspace block (1-based, addressed
// by its block id; never keep an address across a call that may allocate).
// The groups of parallel tables are sized together by the kernel's model
// object tables (model/model_tables.h) so that every block of a group holds
// the group's capacity; RLSCOMPANDGEN releases them all, INTMEM forgets them.
#pragma once

#include <cstdint>

#include "state/compile_cells.h"
#include "state/text_input_state.h"

namespace tv {

inline constexpr int COMPILE_BUFFER_CAPACITY = 3200;
// A change of model line in the compile buffer: NUL, the line number as a
// 32-bit little-endian integer, NUL.
inline constexpr int LINE_MARK_LEN = 6;

// Names are at most 64 characters; name cells are 64 characters, blank padded.
inline constexpr int NAME_WIDTH = 64;
// Index variables in scope at one time, and set dimensions.
inline constexpr int INDEX_SCOPE_LIMIT = 48;

// The kinds of named objects. A bare name is looked up in the order
// set, index variable, attribute, scalar, row, submodel, then 7..11.
enum NameKind : std::int32_t {
  NK_UNKNOWN = 0,
  NK_SET = 1,
  NK_ROW = 2,
  NK_INDEX = 3,  // index variables in scope: not a hashed table (index_scope below)
  NK_ATTRIBUTE = 4,
  NK_SCALAR = 5,
  NK_SUBMODEL = 6,
  NK_SOS = 7,           // SOS and cardinality sets
  NK_DISTRIBUTION = 8,  // stochastic distributions and outcome tables
  NK_INSTANCE = 9,      // distribution instances bound to random variables
  NK_CHANCE = 10,       // chance-constraint sets
  NK_PROCEDURE = 11,
};
inline constexpr int NAME_KIND_LAST = 11;

// A hashed table of names (model/name_table.h adds and finds).
struct NameTable {
  std::int32_t names_id;   // type 7 block, 8 elements (one 64-character cell) per name
  std::int32_t count;      // names stored; name k (1..count) is object k of the kind
  std::int32_t capacity;   // cells the names block (and the kind's parallel tables) hold
  std::int32_t hash_id;    // type 2 block: two words per bucket, a name index (or 0) and a check
                           // value, which gives the name's home bucket
  std::int32_t hash_size;  // buckets; a prime once the table exists
};

// A growing list of 32-bit integers in one block.
struct IntList {
  std::int32_t id;
  std::int32_t count;
  std::int32_t capacity;
};

// SET_TABLE: per-set int32 tables, each one block indexed by set number and
// holding the set capacity (names[NK_SET].capacity) entries; tables marked
// "+1" are read at set count + 1, so the compiler grows the group
// (GROW_SET_TABLES) when the set count reaches the capacity less 1. The
// member hash of each set (count, store, buckets) is the generator's
// (GeneratorState::set_hash_id), grown with this group.
enum SetTable : int {
  ST_LXSTUB,           // +1: set i's primitive parents are NDXSTB(LXSTUB(i)) .. NDXSTB(LXSTUB(i+1)-1);
                       // none for a primitive set. Dimension = the difference, 0 when primitive.
  ST_PARENT_START,     // +1: the same over parent_list (the parents as declared)
  ST_LASTUB,           // +1: set i's attributes are LASTUB(i) .. LASTUB(i+1)-1
  ST_INXNTR,           // primitive set: position of its first member in the member
                       // name table (member m is cell INXNTR + m - 1); 0 for a derived set
  ST_ITSDNS,           // density: negative = dense (all combinations of the parents'
                       // members, last dimension fastest); 0 = sparse (stored tuples);
                       // positive = a per-set data block that RLS_SET_DATA releases
  ST_INANTR,           // first variable of the set's attribute elements; 0 or less: none
  ST_CONDITION_START,  // +1: the membership condition is condition_code(start(i)) .. start(i+1)-1
  ST_GENERATED,        // above 0 once the set is generated
  ST_DECL_FLAG,        // 0 at the declaration and again at its ';'
  ST_DECL_WORD1,       // -1 at the declaration
  ST_DECL_WORD2,       // 0 at the declaration
  SET_TABLE_COUNT
};

// Variable tables: variables 1..bottom_count are the model's scalar variables
// (names[NK_SCALAR]); the attribute elements of sets are reserved from the
// top of the tables down (top_count of them, set by set from INANTR, member
// by member with the set's attributes inside each member). Every table holds
// `capacity` entries.
//
// The entries that start as zeros are written only where they differ: a
// table no variable gives a value keeps its pages untouched (they read as
// zeros and take no memory).
enum VarIntTable : int {
  VT_FIXED_PASS,  // new entries 0: no pass fixed the variable; else FIXED_PASS_STORED of the pass
  VT_MARK,        // new entries 0; 4 = fixed by the structural analysis
  VT_TYPE,        // new entries 0; the variable's type code (1 integer, ...)
  VAR_INT_TABLES
};
enum VarRealTable : int {
  VT_VALUE,          // new entries VAR_VALUE_UNSET: no value given
  VT_REAL2,          // new entries 0.0: the lower bound (VT_LOWER)
  VT_DEFAULT_BOUND,  // new entries +infinity when NONNEG is 1, -infinity otherwise: the
                     // upper bound (VT_UPPER), held as UPPER_STORED (state/tvktype.h)
                     // gives it; lower 0 with upper -infinity marks a free variable
  VAR_REAL_TABLES
};
inline constexpr int VT_LOWER = VT_REAL2;
inline constexpr int VT_UPPER = VT_DEFAULT_BOUND;
// VT_TYPE codes below the data codes (4 and above): 1 an integer variable
// (@GIN, @BIN), 0 a continuous one.
inline constexpr std::int32_t VAR_TYPE_INTEGER = 1;
enum VarStocTable : int {  // only while the model is stochastic (stochastic >= 0)
  VT_STAGE,                // new entries 2147483640: no stage assigned
  VT_STAGE2,               // new entries 0
  VT_STAGE3,               // new entries 0
  VAR_STOC_TABLES
};
// The single-precision number nearest 1.2345679, widened: a value not set.
inline constexpr double VAR_VALUE_UNSET = static_cast<double>(1.2345679f);
inline constexpr std::int32_t UNSET_MARK = 2147483640;
// VT_FIXED_PASS holds UNSET_MARK less the pass that fixed the variable: 0
// (a zero page) for a variable no pass fixed, whose pass reads UNSET_MARK.
constexpr std::int32_t FIXED_PASS_STORED(std::int32_t pass) { return UNSET_MARK - pass; }
constexpr std::int32_t FIXED_PASS_OF(std::int32_t stored) { return UNSET_MARK - stored; }

struct VariableTables {
  std::int32_t int_id[VAR_INT_TABLES];    // type 2 blocks
  std::int32_t real_id[VAR_REAL_TABLES];  // type 6 blocks
  std::int32_t stoc_id[VAR_STOC_TABLES];  // type 2 blocks
  std::int32_t capacity;
  std::int32_t bottom_count;  // the model's own variables, counted from 1
  std::int32_t top_count;     // reserved for set attributes, counted down from capacity
  std::int32_t count;         // bottom_count + top_count: the model's variable count V
  std::int32_t relayout;      // above 0: the attribute ranges changed; REBUILD_VARS re-lays
};

// The tables of the compiled model. INTMEM zeroes the whole group (the old
// ids are void); RLSCOMPANDGEN releases every block and zeroes the cells.
struct CompiledTables {
  // One name table per NAME_KIND (entries 0 and NK_INDEX unused), and the
  // table of primitive-set members, shared by all primitive sets: each set's
  // members are consecutive cells from its INXNTR, and one name may stand
  // once for each set.
  NameTable names[NAME_KIND_LAST + 1];
  NameTable members;

  // Index variables in scope, innermost last: a 64-character cell each, and
  // the position of an earlier entry of the same name (0 when the first).
  char index_names[INDEX_SCOPE_LIMIT * NAME_WIDTH];
  std::int32_t index_link[INDEX_SCOPE_LIMIT];
  std::int32_t index_count;

  // SET_TABLE.
  std::int32_t set_table_id[SET_TABLE_COUNT];  // type 2 blocks; see SetTable
  IntList ndxstb;                              // NDXSTB: primitive parents of every set, set after set
  IntList parent_list;                         // the parents as declared, set after set
  IntList condition_code;                      // compiled membership conditions, set after set

  // ATTR_TABLE: the attribute names are names[NK_ATTRIBUTE]; the defining
  // set of each attribute (IDOWNR) holds that table's capacity entries.
  std::int32_t idownr_id;

  // The variable tables (above).
  VariableTables vars;

  // Scalars: names[NK_SCALAR]; the class code of each scalar (its capacity entries).
  std::int32_t scalar_class_id;

  // ROW_TABLE of the compiled model: row r (1..row_count) has the name
  // names[NK_ROW] cell row_name(r) (0 = unnamed) and h subscripts in
  // row_subscripts(start(r)) .. start(r+1)-1: the h primitive sets, then the
  // h member indices within them.
  std::int32_t row_count;
  std::int32_t row_name_id;             // row_count entries
  std::int32_t row_subscript_start_id;  // row_count + 1 entries
  IntList row_subscripts;

  // The expression table of the compiled code: entry i is where expression
  // i begins, entry i+1 one past its end; a per-expression thread-safety flag.
  std::int32_t expr_table_id;
  std::int32_t numexp;
  std::int32_t expr_safe_id;
  // The calculation and procedure section lists of the compiled code.
  IntList calc_list;
  IntList procedure_list;
  // Blocks that belong to single model objects; each listed id is released
  // with the list.
  IntList object_blocks;

  // Question-mark values: the variable numbers of data values and of
  // starting values given as '?' (count = the cell beside the id).
  IntList qmark_data;
  IntList qmark_start;

  // The stochastic flag: -1 for a model without stochastic declarations,
  // else the highest stage number (0 or more).
  std::int32_t stochastic;

  // The compiled-code block: instruction words of the compiled model.
  std::int32_t code_block_id;
  std::int32_t instruction_count;
  std::int32_t code_capacity;
};

struct CompilerState {
  // The compile buffer: a window of the model text as the compiler reads it,
  // with line marks (1-based positions).
  char buffer[COMPILE_BUFFER_CAPACITY + 16];
  std::int32_t buffer_capacity;  // 3,200 at start-up
  std::int32_t buffer_cursor;
  std::int32_t buffer_end;
  std::int32_t buffer_line;  // model line of the character last read
  // 1 lets a name begin with a digit (member names), 11 otherwise.
  std::int32_t name_scan_mode;
  std::int32_t include_line_number;
  CompiledTables tables;
  TextInputState input;
  CompileCells cells;
};

}  // namespace tv
