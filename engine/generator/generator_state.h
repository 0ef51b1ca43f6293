// The generator region of the environment record.
#pragma once

#include <cstdint>

namespace tv {

struct GeneratorState {
  // Figures of the generated model that the host reads by number.
  std::int32_t integer_var_count;  // integer variables of the generated model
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
