#include "compiler/compile_services.h"

#include <string>

#include "binding/binding.h"
#include "binding/solver_files.h"
#include "kernel/fortran_format.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "kernel/user_library.h"
#include "model/model_names.h"
#include "model/model_state.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/outline.h"
#include "model/set_hash.h"

namespace tv {
namespace {

constexpr std::int32_t REGENERATE_ALWAYS = 2;
constexpr std::int32_t REGENERATE_EXTERNAL = 1;
constexpr char PRODUCT_NAME[] = "TARVO";

void line(TVKTYPE& env, const std::string& text) { PRINT_LINE(env, env.io.output_unit, text); }

std::string name8(std::string_view name) {
  std::string s(name.substr(0, 8));
  s.resize(8, ' ');
  return s;
}

}  // namespace

std::int32_t NEEDTOCOMPILE(std::int32_t* ws, TVKTYPE& env) {
  const CompileCells& cells = env.compiler.cells;
  if (icell(env, prm::MREGEN) >= REGENERATE_ALWAYS) return -1;
  if (cells.saved_text_id <= 0) return -1;
  if (GEN_PARAMS_CHANGED(env)) return -1;
  if (icell(env, prm::LOWMEM) > 0) return -1;
  if (!SAME_MODEL_TEXT(ws, env, cells.saved_text_id, cells.saved_text_len)) return -1;
  if (icell(env, prm::MREGEN) == REGENERATE_EXTERNAL && env.compiler.input.include_count > 0) return -1;
  return 0;
}

void RESET_MODEL_DATA(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  RLS_SET_DATA(ws, env);
  CompiledTables& t = env.compiler.tables;
  GeneratedTables& g = env.generator.tables;
  // Everything the compiler fills starts empty.
  t.names[NK_SET].count = 0;
  t.names[NK_ATTRIBUTE].count = 0;
  t.members.count = 0;
  t.ndxstb.count = 0;
  t.parent_list.count = 0;
  t.condition_code.count = 0;
  t.row_count = 0;
  t.vars.bottom_count = t.vars.top_count = t.vars.count = 0;
  t.qmark_data.count = 0;
  t.qmark_start.count = 0;
  t.stochastic = -1;
  t.index_count = 0;
  g.numcon = 0;
  g.nfixed = 0;
  CompileCells& cells = env.compiler.cells;
  cells.data_section = cells.sets_section = 0;
  cells.stochastic_declared = 0;
  cells.open_submodel = cells.open_procedure = cells.procedure_started = 0;
  cells.submodel_ranges.count = 0;
  cells.procedure_index.count = 0;
  cells.posd_list.count = 0;
  cells.row_dimension.count = 0;
  cells.text_literals.count = 0;
  env.compiler.input.include_count = 0;
  // A changed custom solver-parameter list forces generation only until the data is reset.
  env.params.apiset_changed = 0;
  OutputOps& o = env.data.output;
  o.list.count = o.ends.count = o.code.count = o.expr_starts.count = 0;
  // The first set compiled next starts its lists at position 1.
  if (t.set_table_id[ST_LXSTUB] > 0) {
    set_entry(ws, env, ST_LXSTUB, 1) = 1;
    set_entry(ws, env, ST_LASTUB, 1) = 1;
    set_entry(ws, env, ST_INXNTR, 1) = 1;
  }
  env.generator.var_name_width = 32;
  DELETEOUTLINE(ws, env);
  CLEAR_OBJVIEW(ws, env);
  std::int32_t err = 0;
  SIZE_VAR_BLKS(ws, env, 0, err);
  t.vars.capacity = 0;
  if (err > 0) {
    status = err;
    return;
  }
  // No scalar model of the model before stays beside the new one.
  release_scalar_model(env);
  PXDATESETBASEDATE_F(icell(env, prm::BASEYR), 1, 1);
}

std::int32_t RECREATE_PX_MODEL(TVKTYPE& env) {
  if (env.run.px_model != 0) {
    const int rc = PXDELETEMODEL_F(env.run.px_model);
    if (rc != 0) {
      env.run_error.msg_int[0] = rc;
      return 3;
    }
  }
  std::int32_t status = 0;
  if (env.run.px_env == 0) {
    // The first model of a run needs the library's environment.
    const std::int32_t product = 0;
    char message[1024] = {};
    env.run.px_env = PXCREATEENVPRODCODE_F(status, product, PRODUCT_NAME, message);
    if (status != 0 || env.run.px_env == 0) {
      env.run.px_env = 0;
      return 1;
    }
  }
  env.run.px_model = PXCREATEMODEL_F(env.run.px_env, status);
  if (status != 0 || env.run.px_model == 0) {
    env.run.px_model = 0;
    return 1;
  }
  const int log = SET_SOLVER_LOG(env);
  return log > 0 ? log + 1 : 0;
}

void DUMP_SETS(std::int32_t* ws, TVKTYPE& env) {
  const std::int32_t n = set_count(env);
  if (n <= 0) return;
  const CompiledTables& t = env.compiler.tables;
  const GeneratedTables& g = env.generator.tables;
  const std::int64_t unit = env.io.output_unit;
  PRINT_BLANK_LINES(env, unit, 2);
  line(env, "    SETS=" + fmt_i(n, 6) + " ATTRIBUTES=" + fmt_i(t.names[NK_ATTRIBUTE].count, 6) +
                " VARS =" + fmt_i(t.vars.count, 8));
  PRINT_BLANK_LINES(env, unit, 1);
  line(env, "    SET COLLISIONS=" + fmt_i(g.hash_collisions, 10) + " LOOKUPS=" + fmt_i(g.hash_lookups, 12) +
                " SET REHASHES=" + fmt_i(g.hash_rehashes, 6));
  PRINT_BLANK_LINES(env, unit, 1);
  line(env, "                     PTR TO      PTR TO      NO. OF   START OF  START OF");
  line(env, "    INDEX  SET NAME  INDEX STUB  ATTR STUB   ENTRIES  INDX ENT  ATTR ENT");
  line(env, "           (KSNAME)  (LXSTUB)    (LASTUB)    (IHSMNMEMS) (INXNTR)  (INANTR)  (ITSDNS)");
  line(env, "    " + std::string(78, '-'));
  for (std::int32_t s = 1; s <= n; ++s)
    line(env, fmt_i(s, 8) + ")   " + name8(name_cell(ws, env, t.names[NK_SET].names_id, s)) +
                  fmt_i(set_entry(ws, env, ST_LXSTUB, s), 8) + fmt_i(set_entry(ws, env, ST_LASTUB, s), 12) +
                  fmt_i(member_count(ws, env, s), 10) + fmt_i(set_entry(ws, env, ST_INXNTR, s), 10) +
                  fmt_i(set_entry(ws, env, ST_INANTR, s), 10) + fmt_i(set_entry(ws, env, ST_ITSDNS, s), 10));
  line(env, fmt_i(n + 1, 8) + ")   ---" + fmt_i(set_entry(ws, env, ST_LXSTUB, n + 1), 13) +
                fmt_i(set_entry(ws, env, ST_LASTUB, n + 1), 12));
  PRINT_BLANK_LINES(env, unit, 1);
  line(env, "    SET        PRIM SET ELEMENTS");
  line(env, "    (KSNAME)   (KPNAME)");
  line(env, "    " + std::string(28, '-'));
  for (std::int32_t s = 1; s <= n; ++s) {
    if (!SET_IS_PRIMITIVE(ws, env, s) || member_count(ws, env, s) <= 0) continue;
    line(env, "    " + std::string(name_cell(ws, env, t.names[NK_SET].names_id, s)));
    for (std::int32_t m = 1; m <= member_count(ws, env, s); ++m)
      line(env, std::string(15, ' ') + std::string(member_name(ws, env, s, m)));
  }
  PRINT_BLANK_LINES(env, unit, 1);
  line(env, "    DERIVED SET ELEMENTS (IHSMLIST)");
  line(env, "    -------------------------------");
  for (std::int32_t s = 1; s <= n; ++s) {
    if (SET_IS_PRIMITIVE(ws, env, s)) continue;
    line(env, "    " + std::string(name_cell(ws, env, t.names[NK_SET].names_id, s)));
    const std::int32_t store = hash_entry(ws, env, SH_IHSMLIST, s);
    const std::int64_t words = std::int64_t{member_count(ws, env, s)} * SET_DIMENSION(ws, env, s);
    for (std::int64_t k = 1; k <= words && store > 0; ++k)
      line(env, fmt_i(k, 8) + ")" + fmt_i(block_words(ws, env, store)[k - 1], 8));
  }
  PRINT_BLANK_LINES(env, unit, 1);
  line(env, "    INDEX STUB LIST:");
  line(env, "    INDEX     ID OF SET");
  line(env, std::string(14, ' ') + "(NDXSTB)");
  line(env, "    " + std::string(19, '-'));
  for (std::int32_t i = 1; i < set_entry(ws, env, ST_LXSTUB, n + 1); ++i)
    line(env, fmt_i(i, 8) + ")" + fmt_i(block_words(ws, env, t.ndxstb.id)[i - 1], 14));
  PRINT_BLANK_LINES(env, unit, 1);
  line(env, "    ATTRIBUTE STUB LIST:");
  line(env, "    INDEX   NAME     ID OF OWNER");
  line(env, std::string(12, ' ') + "(KANAME)    (IDOWNR)");
  line(env, "    " + std::string(28, '-'));
  for (std::int32_t a = 1; a <= t.names[NK_ATTRIBUTE].count; ++a)
    line(env, fmt_i(a, 8) + ")   " + name8(name_cell(ws, env, t.names[NK_ATTRIBUTE].names_id, a)) +
                  fmt_i(int_entry(ws, env, t.idownr_id, a), 12));
  PRINT_BLANK_LINES(env, unit, 1);
}

}  // namespace tv
