/*
 * Translates between engine numbers and solver library indices in both directions. The generator
 * orders variables and rows with the fixed ones first, so each translation takes the place in that
 * order and subtracts nfixed. Rows need two more corrections: a dummy row in front shifts them up,
 * and the objective, which is no library row, closes the gap behind it. The results hold only for
 * the model generated last.
 */
#include "model/model_maps.h"

#include <algorithm>

#include "kernel/memory.h"

namespace tv {

namespace {

// The generated rows in position order are the library's rows: per
// position (the dummy row first) the library row + 1, 0 for the objective.
bool has_row_map(const TVKTYPE& env) { return env.generator.scalar.row_map_built != 0; }

// With the objective at position 1, positions 0, 1, 2, 3 give 1, 0, 2, 3: rows after the objective
// move down by one. A negative objective position means no gap, and each position gives i + 1.
std::int32_t mapped_row(const TVKTYPE& env, std::int32_t i) {
  const std::int32_t objective = env.generator.scalar.objective_position;
  if (i == objective) return 0;
  return objective >= 0 && i > objective ? i : i + 1;
}

std::int32_t positions(const TVKTYPE& env) {
  const GeneratorState& g = env.generator;
  return g.tables.numcon - g.tables.nfixed + g.scalar.dummy_row;
}

}  // namespace

std::int32_t SOLVER_COLUMN(std::int32_t* ws, const TVKTYPE& env, std::int32_t v) {
  const GeneratorState& g = env.generator;
  if (g.var_position_id <= 0 || v < 1 || v > g.var_order_count) return -1;
  // Stored positions are 1-based. With nfixed 3, position 5 is column 1, and MAPSOLVERVAR goes
  // back through order entry 3 + 1, the fifth.
  const std::int32_t column = block_words(ws, env, g.var_position_id)[v - 1] - g.tables.nfixed - 1;
  return column >= 0 && column < g.explicit_vars ? column : -1;
}

std::int32_t MAPSOLVERVAR(std::int32_t* ws, const TVKTYPE& env, std::int32_t column) {
  const GeneratorState& g = env.generator;
  if (g.var_order_id <= 0 || column < 0 || column >= g.explicit_vars) return 0;
  const std::int32_t at = g.tables.nfixed + column;
  return at < g.var_order_count ? block_words(ws, env, g.var_order_id)[at] : 0;
}

std::int32_t SOLVER_ROW(std::int32_t* ws, const TVKTYPE& env, std::int32_t r) {
  const GeneratorState& g = env.generator;
  if (!has_row_map(env) || g.tables.row_int_id[RT_POSITION] <= 0 || r < 1 || r > g.tables.numcon)
    return SOLVER_ROW_NONE;
  const std::int32_t i = block_words(ws, env, g.tables.row_int_id[RT_POSITION])[r - 1] - 1 - g.tables.nfixed +
                         g.scalar.dummy_row;
  // A position below the dummy row offset belongs to one of the fixed rows.
  if (i < g.scalar.dummy_row || i >= positions(env)) return SOLVER_ROW_NONE;
  // The objective's 0 becomes -1 here, which is SOLVER_ROW_OBJECTIVE.
  return mapped_row(env, i) - 1;
}

std::vector<std::int32_t> ENGINE_ROWS(std::int32_t* ws, const TVKTYPE& env, std::int32_t n) {
  std::vector<std::int32_t> rows(static_cast<std::size_t>(std::max(n, 0)), 0);
  const GeneratorState& g = env.generator;
  if (!has_row_map(env) || g.tables.row_int_id[RT_ORDER] <= 0) return rows;
  const std::int32_t* order = block_words(ws, env, g.tables.row_int_id[RT_ORDER]);
  // Starting behind the dummy row leaves its library entry at 0.
  for (std::int32_t i = g.scalar.dummy_row; i < positions(env); ++i) {
    const std::int32_t library = mapped_row(env, i) - 1;
    // The objective comes out as -1 and is skipped.
    if (library < 0 || library >= n) continue;
    rows[static_cast<std::size_t>(library)] = order[g.tables.nfixed + i - g.scalar.dummy_row];
  }
  return rows;
}

}  // namespace tv
