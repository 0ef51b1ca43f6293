#include "model/model_state.h"

#include <cstring>

#include "kernel/cmem.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "model/model_tables.h"
#include "model/outline.h"
#include "model/stochastic_data.h"

namespace tv {
namespace {

void release_list(TVKTYPE& env, IntList& list) {
  RLSBLK(env, list.id);
  list.count = 0;
  list.capacity = 0;
}

void release_names(TVKTYPE& env, NameTable& t) {
  RLSBLK(env, t.names_id);
  RLSBLK(env, t.hash_id);
  t = NameTable{};
}

}  // namespace

void INTMEM(std::int32_t* ws, TVKTYPE& env) {
  release_set_data(env);
  LAYOUT_BLOCKS(ws, env);
  reset_model_state(env);
}

void reset_model_state(TVKTYPE& env) {
  // The generator's arrays on the C heap are no workspace blocks: they are
  // given back before their cells are forgotten (the blocks are void anyway).
  release_scalar_model(env);
  release_convex_rows(env);
  CMEM_RELEASE(env.generator.keep_marks);
  std::memset(&env.model, 0, sizeof env.model);
  std::memset(&env.compiler.tables, 0, sizeof env.compiler.tables);
  std::memset(&env.generator, 0, sizeof env.generator);
  env.compiler.tables.stochastic = -1;
  {
    // No stochastic data, no figures of a stochastic solve.
    StochasticData& d = env.generator.stochastic;
    d.infeasible_scenario = -1;
    d.ev = d.ws = d.evpi = d.em = d.evmu = -ENGINE_INFINITY;
    for (std::int32_t& n : d.deteq_counts) n = -1;
  }
  std::memset(&env.compiler.cells, 0, sizeof env.compiler.cells);
  std::memset(&env.data.output, 0, sizeof env.data.output);
  // The custom solver-parameter list lived in the old workspace too.
  env.params.apiset_count = 0;
  env.params.apiset_block_id = 0;
  // So did the blocks of the solution.
  SolverState& s = env.solver;
  s.reduced_cost_id = s.row_value_id = s.row_dual_id = s.solve_text_id = 0;
  s.reduced_cost_count = s.row_value_count = 0;
  for (std::int32_t& id : s.stored_id) id = 0;
  s.stored_solution_count = s.stored_vars = s.stored_rows = 0;
  s.solve_text_len = 0;
  s.solution_count1 = s.solution_count2 = 0;
  s.primal_available = s.duals_available = 0;
  s.range_cost_dec_id = s.range_cost_inc_id = s.range_rhs_dec_id = s.range_rhs_inc_id = 0;
  s.range_columns = s.range_rows = 0;
}

void RLS_RANGES(TVKTYPE& env) {
  SolverState& s = env.solver;
  for (std::int32_t* id : {&s.range_cost_dec_id, &s.range_cost_inc_id, &s.range_rhs_dec_id, &s.range_rhs_inc_id})
    RLSBLK(env, *id);
  s.range_columns = s.range_rows = 0;
}

void release_set_data(TVKTYPE& env) {
  if (set_count(env) > 0) RLS_SET_DATA(workspace(env), env);
}

void release_scalar_model(TVKTYPE& env) {
  ScalarModel& s = env.generator.scalar;
  for (std::int64_t* cell :
       {&s.constants, &s.code, &s.row_start, &s.row_length, &s.row_type, &s.var_type, &s.lower, &s.upper})
    CMEM_RELEASE(*cell);
  s = ScalarModel{};
}

void RLS_SOLVER_MODEL(TVKTYPE& env) {
  for (std::int32_t& id : env.generator.solver_model_id) RLSBLK(env, id);
  env.generator.read_back_due = 0;
}

void release_convex_rows(TVKTYPE& env) {
  ConvexRows& c = env.generator.convex;
  CMEM_RELEASE(c.rows);
  CMEM_RELEASE(c.kinds);
  c = ConvexRows{};
}

// The generated model goes, the compiled model stays: a new generation needs
// no compilation. The row tables keep their capacity for the next generation.
void RLSGENERATED(std::int32_t* ws, TVKTYPE& env) {
  (void)ws;
  GeneratorState& gen = env.generator;
  GeneratedTables& g = gen.tables;
  // The counts of the generated model, and the generation's copy of the
  // model text and the variable order with their counts.
  gen.explicit_vars = gen.explicit_rows = 0;
  gen.solver_vars = gen.solver_cons = gen.nonzeros = 0;
  gen.model_class = 0;
  gen.matrix_columns = gen.matrix_rows = gen.posd_rows = gen.extra_rows = 0;
  gen.integer_var_count = gen.quadratic = gen.objective_row = gen.global_count = 0;
  g.numcon = 0;
  g.nfixed = 0;
  g.frame_values_count = 0;
  g.row_vars_count = 0;
  env.compiler.tables.row_count = 0;
  RLSBLK(env, gen.saved_text_id);
  gen.saved_text_len = 0;
  RLSBLK(env, gen.var_order_id);
  RLSBLK(env, gen.var_position_id);
  gen.var_order_count = 0;
  // The blocks of the generated model: its declarations.
  for (GenList* l : {&gen.declarations.semic_vars, &gen.declarations.semic_bounds, &gen.declarations.sos_members,
                     &gen.declarations.sos_type, &gen.declarations.sos_card, &gen.declarations.priorities}) {
    RLSBLK(env, l->id);
    *l = GenList{};
  }
  // The scalar model and the read-back of the model the solver library holds.
  release_scalar_model(env);
  RLS_SOLVER_MODEL(env);
  // The solution of the generated model.
  SolverState& s = env.solver;
  RLSBLK(env, s.reduced_cost_id);
  RLSBLK(env, s.row_value_id);
  RLSBLK(env, s.row_dual_id);
  RLSBLK(env, s.solve_text_id);
  s.solve_text_len = 0;
  s.reduced_cost_count = s.row_value_count = 0;
  s.solution_count1 = s.solution_count2 = 0;
  s.primal_available = s.duals_available = 0;
  RLS_RANGES(env);
  // The stochastic data of the generation (stages, distributions, chance
  // sets, the figures of its solve) go with it: the next generation records
  // them again.
  RESET_STOCDATA(env);

  // The convex-row lists, and last the rows whose fixed variable had no
  // unique root.
  release_convex_rows(env);
  RLSBLK(env, gen.nonunique_roots_id);
  gen.nonunique_roots_count = 0;
}

void RLSCOMPANDGEN(std::int32_t* ws, TVKTYPE& env) {
  if (ws == nullptr) ws = workspace(env);
  CompiledTables& c = env.compiler.tables;
  GeneratedTables& g = env.generator.tables;
  RLSGENERATED(ws, env);
  // The stochastic declarations of the calculation sections go with the
  // compiled model, not with a generation.
  RLS_CALC_DECLARATIONS(env);

  std::int32_t err = 0;
  SIZE_VAR_BLKS(ws, env, 0, err);
  c.vars = VariableTables{};

  RLSBLK(env, c.expr_table_id);
  RLSBLK(env, c.expr_safe_id);
  c.numexp = 0;
  RLSBLK(env, c.scalar_class_id);

  RLS_SET_DATA(ws, env);
  for (std::int32_t& id : c.set_table_id) RLSBLK(env, id);
  RLS_SET_HASHES(ws, env);
  g.hash_lookups = g.hash_collisions = g.hash_rehashes = 0;
  release_names(env, c.names[NK_SET]);
  RLSBLK(env, c.idownr_id);
  release_names(env, c.names[NK_ATTRIBUTE]);

  // Rows of the compiled and of the generated model.
  RLSBLK(env, c.row_name_id);
  RLSBLK(env, c.row_subscript_start_id);
  release_list(env, c.row_subscripts);
  c.row_count = 0;
  SIZE_ROW_BLKS(ws, env, 0, err);
  g.row_capacity = 0;
  RLSBLK(env, g.frame_values_id);
  g.frame_values_capacity = 0;
  RLSBLK(env, g.row_vars_id);
  g.row_vars_capacity = 0;
  g.row_block_count = 0;

  RLSBLK(env, env.model.title_id);
  env.model.title_len = 0;
  for (NameTable& t : c.names) release_names(env, t);
  release_names(env, c.members);
  c.index_count = 0;
  release_list(env, c.ndxstb);
  release_list(env, c.parent_list);
  release_list(env, c.condition_code);
  if (c.object_blocks.id > 0) {
    std::int32_t* ids = block_words(ws, env, c.object_blocks.id);
    for (std::int32_t k = 0; k < c.object_blocks.count; ++k) {
      std::int32_t id = ids[k];
      if (id > 0 && id <= env.blocks.nmax && env.blocks.start[id] > 0) RLSBLK(env, id);
      ids = block_words(ws, env, c.object_blocks.id);
    }
  }
  release_list(env, c.object_blocks);
  release_list(env, c.calc_list);
  release_list(env, c.procedure_list);
  release_list(env, c.qmark_data);
  release_list(env, c.qmark_start);
  // The compiler's own lists, the compile copy of the text and the output
  // operations of the data sections.
  CompileCells& cells = env.compiler.cells;
  for (WordList* l :
       {&cells.submodel_ranges, &cells.procedure_index, &cells.posd_list, &cells.row_dimension, &cells.text_literals}) {
    RLSBLK(env, l->id);
    *l = WordList{};
  }
  RLSBLK(env, cells.saved_text_id);
  cells.saved_text_len = 0;
  cells.expr_capacity = 0;
  OutputOps& out = env.data.output;
  for (OutputWords* l : {&out.list, &out.ends, &out.code, &out.expr_starts}) {
    RLSBLK(env, l->id);
    *l = OutputWords{};
  }
  c.stochastic = -1;
  // The model browser's lists describe the model that goes.
  DELETEOUTLINE(ws, env);
  CLEAR_OBJVIEW(ws, env);
  // The stored alternative solutions go with the model.
  for (std::int32_t& id : env.solver.stored_id) RLSBLK(env, id);
  env.solver.stored_solution_count = env.solver.stored_vars = env.solver.stored_rows = 0;

  // A fresh, empty compiled-code block.
  c.instruction_count = 0;
  c.code_capacity = INITIAL_CODE_CAPACITY;
  std::int64_t size = INITIAL_CODE_CAPACITY;
  RLSBLK(env, c.code_block_id);
  SETBLK(BT_INT, size, ws, env, c.code_block_id, err);
  if (err != 0) ERRMSH(ws, env, Msg::UnexpectedError);
}

}  // namespace tv
