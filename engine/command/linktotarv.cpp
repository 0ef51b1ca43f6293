// Numbered access to engine state for the host: direction 1 sets, any other
// gets. Items without an entry get -1 and -1.0 and ignore a set; items that
// only report ignore a set.
#include <cstdint>

#include "command/state_access.h"
#include "compiler/model_syntax.h"
#include "generator/solver_model.h"
#include "kernel/memory.h"
#include "kernel/params.h"

namespace tv {
namespace {

enum class Kind {
  None,     // no entry
  Int,      // a 32-bit cell
  Wide,     // a 64-bit cell: truncated on get, sign-extended on set
  Double,   // a double cell
  Report,   // a value computed for a get; a set is ignored
  Syntax,   // the model-syntax flag: a set goes through the compiler's setter
  Stable,   // the stability flag: -1 or 0 in the record, 1 or 0 to the host
};

struct Item {
  Kind kind = Kind::None;
  std::int32_t* i32 = nullptr;
  std::int64_t* i64 = nullptr;
  double* d = nullptr;
  std::int64_t report = 0;
  bool parameter = false;  // a working cell of the parameter table
};

Item int_cell(std::int32_t& c) { return {Kind::Int, &c}; }
Item report(std::int64_t v) {
  Item it;
  it.kind = Kind::Report;
  it.report = v;
  return it;
}

// The workspace position of a block, 0 when there is none.
std::int64_t block_position(const TVKTYPE& env, std::int32_t id) {
  return id > 0 ? block_start(env, id) : 0;
}

// Characters of the model text: the line table's entry after the last line, less one.
std::int64_t text_length(std::int32_t* ws, const TVKTYPE& env) {
  const ModelHeader& m = env.model;
  if (m.line_count <= 0 || m.line_table_id <= 0) return 0;
  if (ws == nullptr) ws = workspace(env);
  return block_words(ws, env, m.line_table_id)[m.line_count] - 1;
}

// Counters that the host reads and writes by number and that later parts of
// the engine give their meaning; kept here until then.
std::int32_t& linked_counter(TVKTYPE& env, int item) {
  switch (item) {
    case 25: return env.host.linked_counters[0];
    case 28: return env.host.linked_counters[1];
    case 40: return env.host.linked_counters[2];
    case 51: return env.host.linked_counters[3];
    default: return env.host.linked_counters[4];  // 61
  }
}

Item item_of(std::int32_t* ws, TVKTYPE& env, int item) {
  auto pi = [&](int p) { Item it{Kind::Int, &icell(env, p)}; it.parameter = true; return it; };
  auto pd = [&](int p) {
    Item it;
    it.kind = Kind::Double;
    it.d = &dcell(env, p);
    it.parameter = true;
    return it;
  };
  auto wide = [](std::int64_t& c) {
    Item it;
    it.kind = Kind::Wide;
    it.i64 = &c;
    return it;
  };
  const BlockTable& t = env.blocks;
  GeneratorState& g = env.generator;
  const NameTable* names = env.compiler.tables.names;
  switch (item) {
    case 1: return pi(prm::TERSEO);
    case 2: return pd(prm::IPTOLR);
    case 3: return pi(prm::HURDLE);
    case 4: return pd(prm::HURDLE);
    case 5: return int_cell(env.model.line_count);
    case 6: return int_cell(env.solver.solution_count1);
    case 7: return int_cell(env.solver.solution_count2);
    case 8: return int_cell(g.integer_var_count);
    case 10: return report((t.total - t.free) % (1LL << 30));
    case 11: return report(t.total);
    case 14: return int_cell(env.io.host_console_code);
    case 15: return wide(env.io.input_unit);
    case 16: return pi(prm::LINLEN);
    case 17: return pd(prm::ILFTOL);
    case 18: return pd(prm::FLFTOL);
    case 19: return pd(prm::INFTOL);
    case 20: return pd(prm::FNFTOL);
    // Positions in the workspace belong to the memory manager: reported only.
    case 21: return report(block_position(env, env.model.line_table_id));
    case 22: return report(block_position(env, env.model.text_id));
    case 23: return pd(prm::RELINT);
    case 24: return pi(prm::LENPAG);
    case 25: case 28: case 40: case 51: case 61: return int_cell(linked_counter(env, item));
    case 26: return int_cell(env.host.hidden_state);
    case 27: return int_cell(g.objective_row);
    case 29: return int_cell(env.trace_level);
    case 30: return report(text_length(ws, env));
    // The counts of the compiled model's name tables belong to the compiler:
    // reported only, since a count set from outside would send readers of
    // the names past their blocks.
    case 31: return report(names[NK_SCALAR].count);
    case 32: return report(names[NK_ATTRIBUTE].count);
    case 33: return report(names[NK_ROW].count);
    case 34: return pi(prm::OROUTE);
    case 35: return pi(prm::STAWIN);
    case 36: return pi(prm::WNLINE);
    case 37: return pi(prm::WNTRIM);
    case 38: return pi(prm::ITRLIM);
    case 39: return pi(prm::TIMLIM);
    case 41: return pi(prm::ERRDLG);
    case 42: return wide(env.io.output_unit);
    case 43: return wide(env.io.screen_unit);
    case 52: case 53: case 54: {
      // The read-back is made when the host first asks for it.
      std::int32_t st = 0;
      SOLVER_MODEL_READ_BACK(ws != nullptr ? ws : workspace(env), env, st);
      if (item == 52) return int_cell(g.solver_model_id[SMB_VALUES]);
      return int_cell(g.solver_model_id[item == 53 ? SMB_CODES : SMB_STARTS]);
    }
    case 60: return pi(prm::SCLRLM);
    case 62: return pi(prm::SCLRDL);
    case 63: return pi(prm::PRNCLR);
    case 64: return pd(prm::CUTOFF);
    case 65: {
      // Half the objective row's type code: -1 minimize, 1 maximize.
      const std::int32_t r = g.objective_row;
      const std::int32_t types = g.tables.row_int_id[RT_TYPE];
      if (r <= 0 || r > g.tables.numcon || types <= 0) return report(0);
      if (ws == nullptr) ws = workspace(env);
      return report(block_words(ws, env, types)[r - 1] / 2);
    }
    case 66: return pi(prm::MXMEMB);
    case 67: return int_cell(g.matrix_columns);
    case 68: return int_cell(g.matrix_rows);
    case 69: return report(g.global_count >= 1 && icell(env, prm::GLOBAL) >= 1 ? 1 : 0);
    case 70: return int_cell(env.run_error.msg_int[0]);
    case 72: return Item{Kind::Syntax};
    case 73: return pi(prm::LNRISE);
    case 75: return report(t.total / (1LL << 20) * 4);
    case 76: return int_cell(env.host.command_width);
    case 77: return report(names[NK_SET].count);
    case 78: return pi(prm::MREGEN);
    case 79: return int_cell(env.solver.stored_solution_count);
    case 80: return report((t.total - t.free) / (1LL << 30));
    case 81: return int_cell(env.host.output_suppressed);
    case 83: return int_cell(env.model.title_len);
    case 85: return int_cell(env.solver.solve_depth);
    case 86: return int_cell(g.posd_rows);
    case 87: return Item{Kind::Stable};
    case 88: return int_cell(g.extra_rows);
    default: return {};
  }
}

}  // namespace

int LINKTOTARV(std::int32_t* ws, TVKTYPE& env, int direction, int item, double& dvalue,
               std::int32_t& ivalue) {
  const bool set = direction == 1;
  const Item it = item_of(ws, env, item);
  switch (it.kind) {
    case Kind::None:
      if (!set) {
        ivalue = -1;
        dvalue = -1.0;
      }
      break;
    case Kind::Int:
      if (set) *it.i32 = ivalue; else ivalue = *it.i32;
      break;
    case Kind::Wide:
      if (set) *it.i64 = ivalue; else ivalue = static_cast<std::int32_t>(*it.i64);
      break;
    case Kind::Double:
      if (set) *it.d = dvalue; else dvalue = *it.d;
      break;
    case Kind::Report:
      if (!set) ivalue = static_cast<std::int32_t>(it.report);
      break;
    case Kind::Syntax:
      if (set) SET_MODEL_SYNTAX(env, ivalue); else ivalue = env.host.model_syntax;
      break;
    case Kind::Stable:
      if (set) env.host.stability = ivalue != 0 ? -1 : 0; else ivalue = env.host.stability != 0 ? 1 : 0;
      break;
  }
  // A parameter changed here counts for the regeneration test as one changed by SET.
  if (set && it.parameter) PARAMS_FROM_CELLS(env);
  return 0;
}

}  // namespace tv
