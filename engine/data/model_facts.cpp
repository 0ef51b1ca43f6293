/*
 * Looks up facts in the compiled tables and the generated model, with sets, attributes, variables
 * and rows numbered from 1 and library columns and rows from 0. The set queries work on runs: a
 * set's entry gives the start of its run and the next set's entry the start of the one after. The
 * column and row queries subtract the fixed count from a position to reach the library's
 * numbering. column_nonlinear and objective_nonlinear first go through read_back, which may fill a
 * cache inside env.
 */
#include "data/model_facts.h"

#include "binding/binding.h"
#include "generator/solver_model.h"
#include "kernel/memory.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"

namespace tv {

std::int32_t attribute_set(std::int32_t* ws, const TVKTYPE& env, std::int32_t a) {
  return int_entry(ws, env, env.compiler.tables.idownr_id, a);
}

std::int32_t attribute_place(std::int32_t* ws, const TVKTYPE& env, std::int32_t a) {
  // ST_LASTUB holds the number of the set's first attribute: with 5 there, attribute 7 has place 7
  // - 5 + 1 = 3.
  return a - set_entry(ws, env, ST_LASTUB, attribute_set(ws, env, a)) + 1;
}

std::int32_t set_attribute_count(std::int32_t* ws, const TVKTYPE& env, std::int32_t s) {
  return set_entry(ws, env, ST_LASTUB, s + 1) - set_entry(ws, env, ST_LASTUB, s);
}

std::int32_t index_sets(std::int32_t* ws, const TVKTYPE& env, std::int32_t s, std::int32_t* out) {
  const std::int32_t a = set_entry(ws, env, ST_LXSTUB, s), b = set_entry(ws, env, ST_LXSTUB, s + 1);
  if (b <= a) {
    out[0] = s;
    return 1;
  }
  // The cap bounds what is written to out, so a caller's array of INDEX_SCOPE_LIMIT entries is
  // large enough.
  const std::int32_t n = std::min(b - a, INDEX_SCOPE_LIMIT);
  for (std::int32_t k = 0; k < n; ++k) out[k] = int_entry(ws, env, env.compiler.tables.ndxstb.id, a + k);
  return n;
}

std::int32_t member_components(std::int32_t* ws, const TVKTYPE& env, std::int32_t s, std::int32_t m, std::int32_t* out) {
  if (OBJ_NDIM(ws, env, s) <= 0) {
    out[0] = m;
    return 1;
  }
  std::int32_t d = 0;
  MEMBER_INDICES(ws, env, s, m, d, out);
  // A negative count from MEMBER_INDICES becomes 0, so a caller can loop over the result without
  // testing it.
  return d < 0 ? 0 : d;
}

std::string_view primitive_member_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t p, std::int32_t i) {
  return member_name(ws, env, p, i);
}

std::string_view object_table_name(std::int32_t* ws, const TVKTYPE& env, NameKind kind, std::int32_t i) {
  const NameTable& t = env.compiler.tables.names[kind];
  if (i < 1 || i > t.count) return {};
  return name_cell(ws, env, t.names_id, i);
}

std::int32_t variable_column(std::int32_t* ws, const TVKTYPE& env, std::int32_t v) {
  const GeneratorState& g = env.generator;
  if (g.var_position_id <= 0 || v < 1 || v > g.var_order_count) return -1;
  // With 3 fixed variables, position 5 gives p = 2 and column 1, while position 3 gives p = 0 and
  // so -1.
  const std::int32_t p = int_entry(ws, env, g.var_position_id, v) - g.tables.nfixed;
  return p >= 1 && p <= g.explicit_vars ? p - 1 : -1;
}

namespace {

// The read-back of the loaded model, made when a report first asks for it:
// it fills the generator's cache of the loaded model (the one state these
// queries change). False when it cannot be had.
bool read_back(std::int32_t* ws, const TVKTYPE& env) {
  if (env.generator.read_back_due == 0) return true;
  std::int32_t status = 0;
  // The cast lets a query on a const env fill the cache, so env must not refer to an object
  // defined const.
  SOLVER_MODEL_READ_BACK(ws, const_cast<TVKTYPE&>(env), status);
  return status == 0;
}

}  // namespace

bool column_nonlinear(std::int32_t* ws, const TVKTYPE& env, std::int32_t j) {
  if (!read_back(ws, env)) return false;
  const GeneratorState& g = env.generator;
  const std::int32_t id = g.solver_model_id[SMB_NONLINEAR_VARS];
  if (id <= 0 || j < 0 || j >= g.solver_vars) return false;
  return int_entry(ws, env, id, j + 1) != 0;
}

std::int32_t library_row(std::int32_t* ws, const TVKTYPE& env, std::int32_t r) {
  const GeneratorState& g = env.generator;
  const GeneratedTables& t = g.tables;
  if (t.row_int_id[RT_POSITION] <= 0 || r < 1 || r > t.numcon) return -2;
  if (r == g.objective_row) return -1;
  const std::int32_t p = int_entry(ws, env, t.row_int_id[RT_POSITION], r);
  // Positions up to nfixed are rows outside the library's model. With dummy_row 0, nfixed 2 and an
  // objective, position 5 gives 0 + 2 - 1 = 1.
  if (p <= t.nfixed) return -2;
  // The objective stands first among the rows the library holds.
  return g.scalar.dummy_row + (p - t.nfixed - 1) - (g.objective_row != 0 ? 1 : 0);
}

bool library_row_nonlinear(const TVKTYPE& env, std::int32_t i) {
  char type = 0, nonlinear = 0;
  double rhs = 0.0;
  if (env.run.px_model == 0 || PXGETCONSTRAINTDATAI_F(env.run.px_model, i, &type, &nonlinear, rhs) != 0) return false;
  return nonlinear != 0;
}

bool objective_nonlinear(std::int32_t* ws, const TVKTYPE& env) {
  if (!read_back(ws, env)) return false;
  const GeneratorState& g = env.generator;
  const std::int32_t quadratic = g.solver_model_id[SMB_QUADRATIC_ROWS];
  if (quadratic > 0 && int_entry(ws, env, quadratic, 1) != 0) return true;
  const std::int32_t codes = g.solver_model_id[SMB_CODES], starts = g.solver_model_id[SMB_STARTS];
  if (codes <= 0 || starts <= 0) return false;
  // The start that follows the last column, less 1, is the entry count: starts 1, 3, 6 for two
  // variables give 5 entries.
  const std::int32_t entries = int_entry(ws, env, starts, g.solver_vars + 1) - 1;
  const std::int32_t* c = block_words(ws, env, codes);
  for (std::int32_t k = 0; k < entries; ++k)
    if (c[k] == -1) return true;
  return false;
}

}  // namespace tv
