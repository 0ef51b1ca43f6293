// The generator region of the environment record: the member hash of each
// set and the tables of the generated rows.
//
// Like the compiler's tables these are workspace blocks held by id; the
// kernel's model object tables (model/model_tables.h) size each group
// together, RLSCOMPANDGEN releases them and INTMEM forgets them.
#pragma once

#include <cstdint>

#include "state/stochastic_state.h"

namespace tv {

// SET_HASH: per-set int32 tables beside the compiler's SET_TABLE, one block
// each, grown with it (set capacity entries).
enum SetHashTable : int {
  SH_IHSMNMEMS,     // member count
  SH_IHSMLIST,      // id of the set's member store: member m's tuple at
                    // dimension x (m-1) + 1 .. dimension x m
  SH_CAPACITY,      // members the member store can hold
  SH_BUCKETS,       // id of the set's bucket array (0 = empty, else a member number)
  SH_BUCKET_COUNT,  // buckets; a prime once created
  SH_AUX_ID,        // id of the executor's auxiliary member block of the set
  SH_AUX_SIZE,      // its size
  SET_HASH_TABLES
};

// Generated rows 1..numcon. Every table holds row_capacity entries, the
// frame starts and the variable starts row_capacity + 1.
enum RowIntTable : int {
  RT_FRAME_START,  // ROW_FRAME start: row r's frame values from start(r) to start(r+1)-1
  RT_EXPR,         // ROW_EXPR: the expression that defined the row
  RT_TYPE,         // NRTYPE: the row type code, 0 an equality
  RT_ORDER,        // ROW_ORDER: position to row
  RT_POSITION,     // ROW_POSITION: row to position
  RT_FRAME_HALF,   // ROW_FRAME_HALF: positive when the frame holds two halves
  RT_VARS_START,   // ROW_VARS start: row r's variables from start(r) to start(r+1)-1
  RT_EQVARS,       // ROW_EQVARS: the row's variable count for an equality, else 0
  RT_CODE,         // the position of the row's BEGROW in the compiled code, where the
                   // row scalarizer starts
  RT_RANDOM,       // 1 when the row refers to a random variable
  ROW_INT_TABLES
};
// The entries that start as zeros are written only where they differ (a
// table no row gives a value keeps its pages untouched).
enum RowRealTable : int {
  RT_RESIDUAL,  // ROW_RESIDUAL: the row value at the last root; new entries 0.0
  ROW_REAL_TABLES
};
enum RowStocTable : int {  // only while the model has stages (stochastic >= 0)
  RT_STAGE,                // ROW_STAGE: new entries 2147483640 (no stage yet)
  RT_STAGE_SET,            // ROW_STAGE_SET: 1 once a stage is assigned; new entries 0
  RT_STAGE3,               // a third code per row; new entries 0
  ROW_STOC_TABLES
};

struct GeneratedTables {
  std::int32_t set_hash_id[SET_HASH_TABLES];  // type 2 blocks; see SetHashTable
  std::int64_t hash_lookups;
  std::int64_t hash_collisions;
  std::int64_t hash_rehashes;

  std::int32_t row_int_id[ROW_INT_TABLES];    // type 2 blocks
  std::int32_t row_real_id[ROW_REAL_TABLES];  // type 6 blocks
  std::int32_t row_stoc_id[ROW_STOC_TABLES];  // type 2 blocks
  // ROW_BLOCK: the decomposition block of each row; exists while
  // row_block_count (the block declarations applied) is above 0.
  std::int32_t row_block_id;
  std::int32_t row_block_count;
  std::int32_t row_capacity;
  std::int32_t numcon;  // NUMCON: generated rows
  std::int32_t nfixed;  // NFIXED: variables fixed by the structural analysis
  // ROW_FRAME values (type 2 block): row r's frame is entries
  // RT_FRAME_START(r) .. RT_FRAME_START(r+1)-1.
  std::int32_t frame_values_id;
  std::int32_t frame_values_count;
  std::int32_t frame_values_capacity;
  // ROW_VARS values (type 2 block): row r's variables are entries
  // RT_VARS_START(r) .. RT_VARS_START(r+1)-1. While the structural analysis
  // runs they are the variables of each row not known yet; after it, the
  // fixed variables of each row only.
  std::int32_t row_vars_id;
  std::int32_t row_vars_count;
  std::int32_t row_vars_capacity;
};

// SCALAR_MODEL: the generated model as one instruction program in the
// solver library's instruction code. The arrays are heap arrays (8-byte
// pointer cells, 0 when not allocated); indices written into the code and
// the row and objective starts are 0-based.
struct ScalarModel {
  std::int32_t constant_capacity;
  std::int32_t constant_count;
  std::int32_t code_capacity;
  std::int32_t code_count;
  std::int32_t objective_sense;  // 1 minimize, -1 maximize
  std::int32_t constant_base;    // added to every constant operand as it is emitted
  std::int64_t constants;        // doubles
  std::int64_t code;             // 32-bit instruction words
  std::int64_t row_start;        // 32-bit, per solver row
  std::int64_t row_length;       // 32-bit, per solver row
  std::int64_t row_type;         // bytes 'G', 'L', 'E'
  std::int64_t var_type;         // VTYPE_ARRAY: bytes 'C', 'I', 'B'; 0 when every one is 'C'
  std::int64_t lower;            // doubles per variable; 0 when every one is 0
  std::int64_t upper;            // doubles per variable
  // The row map (model_maps.cpp): per row position (the dummy row first)
  // the solver's row + 1, 0 for the objective; the positions are the
  // library's rows in order but for the objective's.
  std::int32_t row_map_built;       // 1 once the model is loaded
  std::int32_t objective_position;  // the objective's position, -1 when none has one
  std::int32_t objective_start;
  std::int32_t objective_length;
  std::int32_t row_count;  // solver rows held (the dummy row and the constraints)
  std::int32_t var_count;  // variables described (v + 1 entries)
  std::int32_t dummy_row;  // 1 when the model got the dummy equality row
};

// Rows declared convex (1) or concave (2): two heap arrays with one count.
struct ConvexRows {
  std::int64_t rows;
  std::int64_t kinds;
  std::int32_t count;
  std::int32_t capacity;
};

// The declarations of variable domains gathered while the rows are defined.
struct Declarations {
  GenList semic_vars;    // @SEMIC: the variables (4-byte)
  GenList semic_bounds;  // their lower and upper bounds, two doubles each
  GenList sos_members;   // @SOS1..3, @CARD: (set, variable) pairs (4-byte)
  GenList sos_type;      // per SOS set: its type 1..4 (4-byte)
  GenList sos_card;      // per SOS set: its cardinality, -1 none (4-byte)
  GenList priorities;    // @PRIORITY: (variable, priority) pairs (4-byte)
};

// The model loaded in the solver library read back column by column, one
// workspace block each. Rows count from the objective: entry 1 of the row
// tables is the objective, entry i + 1 the library's constraint i (0-based).
enum SolverModelBlock : int {
  SMB_VALUES,          // doubles: the entries of every column, column after column
  SMB_CODES,           // int32 per entry: 1 (-1 nonlinear) the objective, row + 2 a
                       // linear coefficient of constraint row (0-based), -(row + 2) a
                       // nonlinear occurrence
  SMB_STARTS,          // int32, columns + 1: 1-based position of each column's first entry
  SMB_RHS,             // doubles: the objective constant, then each row's right-hand side
  SMB_ROW_TYPES,       // int32: the objective (1 minimize or no objective, -1 maximize),
                       // then each row: 1 "L", -1 "G", 0 otherwise
  SMB_LOWER,           // doubles per column
  SMB_UPPER,           // doubles per column: upper minus lower, infinite bounds kept
  SMB_QUADRATIC_ROWS,  // int32: the objective, then each row: 1 when it holds quadratic terms
  SMB_SPARE,           // not allocated by the reader; released with the others
  SMB_NONLINEAR_VARS,  // int32 per column: 1 when it occurs nonlinearly
  SMB_OBJECTIVE,       // doubles per column: its objective coefficient
  SOLVER_MODEL_BLOCKS
};

struct GeneratorState {
  GeneratedTables tables;
  ScalarModel scalar;
  ConvexRows convex;
  Declarations declarations;
  // VAR_ORDER (position to variable) and VAR_POSITION (variable to
  // position), 4-byte blocks of the variable count.
  std::int32_t var_order_id;
  std::int32_t var_position_id;
  std::int32_t var_order_count;
  // Counts of the generated model: explicit variables E, rows R, the
  // solver's variables and constraints, nonzeros and the model class.
  std::int32_t explicit_vars;
  std::int32_t explicit_rows;
  std::int32_t solver_vars;
  std::int32_t solver_cons;
  std::int32_t nonzeros;
  std::int32_t nonlinear_nonzeros;
  std::int32_t nonlinear_rows;
  std::int32_t nonlinear_vars;
  std::int32_t quadratic_nonzeros;
  std::int32_t binary_var_count;
  std::int32_t model_class;
  std::int32_t row_print_width;
  std::int32_t var_print_width;
  std::int32_t empty_columns;  // valid once the loaded model is read back
  // The generation copy of the model text (NEEDTOGENERATE compares with it).
  std::int32_t saved_text_id;
  std::int64_t saved_text_len;
  // The error-context mark: while 1, messages show where in the model text an
  // error lies.
  std::int32_t error_context;
  // Widths of the numbered names of variables (_C...) and rows (_R...) that
  // the generator adds beyond the model's own.
  std::int32_t var_name_width;
  std::int32_t row_name_width;
  // Figures of the generated model that the host reads by number.
  std::int32_t integer_var_count;  // integer variables of the generated model
  std::int32_t quadratic;          // above 0: the generated model is quadratic
  std::int32_t objective_row;      // the objective row, 0 when there is none
  // The read-back of the model loaded in the solver library (see
  // SolverModelBlock). It is made when it is first asked for
  // (SOLVER_MODEL_READ_BACK): read_back_due is 1 from the loading until then.
  std::int32_t solver_model_id[SOLVER_MODEL_BLOCKS];
  std::int32_t read_back_due;
  std::int32_t matrix_columns;
  std::int32_t matrix_rows;   // including the extra rows below
  std::int32_t posd_rows;     // extra rows of semidefinite terms
  std::int32_t extra_rows;    // further extra rows
  std::int32_t global_count;  // the generated model's count for the global solver
  // Rows whose fixed variable had no unique root: (row, variable) pairs of
  // 4-byte integers in one block, and their count.
  std::int32_t nonunique_roots_id;
  std::int32_t nonunique_roots_count;
  // The variables that the structural analysis must not solve out (their
  // roots were not unique in an earlier attempt of this generation): a heap
  // byte array of the variable count, 1 = marked; and the count of variables
  // marked so far. Both are dropped when the generation ends.
  std::int64_t keep_marks;
  std::int32_t restart_count;
  // In a stochastic model: the random variables among the unfixed
  // variables, placed after all others.
  std::int32_t unstaged_count;
  // The stochastic data of the model (state/stochastic_state.h).
  StochasticData stochastic;
  // The stochastic declarations that calculation sections and procedures
  // ran while the model was compiled; every generation applies them again.
  CalcDeclarations stochastic_calc;
};

}  // namespace tv
