// The generator region of the environment record: the member hash of each
// set and the tables of the generated rows.
//
// Like the compiler's tables these are workspace blocks held by id; the
// kernel's model object tables (kernel/model_tables.h) size each group
// together, RLSCOMPANDGEN releases them and INTMEM forgets them.
#pragma once

#include <cstdint>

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
// frame starts row_capacity + 1.
enum RowIntTable : int {
  RT_FRAME_START,  // ROW_FRAME start: row r's frame values from start(r) to start(r+1)-1
  RT_EXPR,         // ROW_EXPR: the expression that defined the row
  RT_TYPE,         // NRTYPE: the row type code, 0 an equality
  RT_ORDER,        // ROW_ORDER: position to row
  RT_POSITION,     // ROW_POSITION: row to position
  RT_FRAME_HALF,   // ROW_FRAME_HALF: positive when the frame holds two halves
  RT_VARS_START,   // ROW_VARS start
  RT_EQVARS,       // ROW_EQVARS: the row's variable count for an equality, else 0
  ROW_INT_TABLES
};
enum RowRealTable : int {
  RT_RESIDUAL,  // ROW_RESIDUAL: the row value at the last root; new entries 0.0
  RT_REAL2,     // a second per-row value; new entries 0.0
  ROW_REAL_TABLES
};
enum RowStocTable : int {  // only while the model is stochastic
  RT_STAGE,      // ROW_STAGE: new entries 2147483640 (no stage yet)
  RT_STAGE_SET,  // ROW_STAGE_SET: 1 once a stage is assigned; new entries 0
  RT_STAGE3,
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
};

struct GeneratorState {
  GeneratedTables tables;
  // Widths of the numbered names of variables (_C...) and rows (_R...) that
  // the generator adds beyond the model's own.
  std::int32_t var_name_width;
  std::int32_t row_name_width;
  // Figures of the generated model that the host reads by number.
  std::int32_t integer_var_count;  // integer variables of the generated model
  std::int32_t quadratic;          // above 0: the generated model is quadratic
  std::int32_t objective_row;      // the objective row, 0 when there is none
  std::int32_t matrix_value_id;    // generated matrix: values (doubles)
  std::int32_t matrix_row_id;      // row indices, negative for a nonlinear entry
  std::int32_t matrix_start_id;    // column starts (columns + 1 entries, 1-based)
  std::int32_t matrix_columns;
  std::int32_t matrix_rows;        // including the extra rows below
  std::int32_t posd_rows;          // extra rows of semidefinite terms
  std::int32_t extra_rows;         // further extra rows
  std::int32_t global_count;       // the generated model's count for the global solver
  // Rows whose fixed variable had no unique root: (row, variable) pairs of
  // 4-byte integers in one block, and their count.
  std::int32_t nonunique_roots_id;
  std::int32_t nonunique_roots_count;
};

}  // namespace tv
