// Numbered access to engine state for the host: direction 1 sets, any other
// gets. Items without an entry get -1 and -1.0 and ignore a set; items that
// only report ignore a set.
#include <array>
#include <cstdint>
#include <iterator>

#include "command/state_access.h"
#include "compiler/model_syntax.h"
#include "generator/solver_model.h"
#include "kernel/memory.h"
#include "kernel/params.h"

namespace tv {
namespace {

enum class Kind {
  None,    // no entry
  Int,     // a 32-bit cell
  Wide,    // a 64-bit cell: truncated on get, sign-extended on set
  Double,  // a double cell
  Report,  // a value computed for a get; a set is ignored
  Syntax,  // the model-syntax flag: a set goes through the compiler's setter
  Stable,  // the stability flag: -1 or 0 in the record, 1 or 0 to the host
};

struct Item {
  Kind kind = Kind::None;
  std::int32_t* i32 = nullptr;
  std::int64_t* i64 = nullptr;
  double* d = nullptr;
  std::int64_t report = 0;
  bool parameter = false;  // a working cell of the parameter table
};

// How the table below reaches an item.
struct Entry {
  int item = 0;
  Kind kind = Kind::None;
  int param = 0;                                                  // a parameter's cell
  std::int32_t& (*cell)(TVKTYPE&) = nullptr;                      // Int
  std::int64_t& (*wide)(TVKTYPE&) = nullptr;                      // Wide
  std::int64_t (*value)(std::int32_t*, TVKTYPE&) = nullptr;       // Report
  std::int32_t& (*read_back)(std::int32_t*, TVKTYPE&) = nullptr;  // Int, made on the first get
  bool double_param = false;
};

constexpr Entry param_int(int item, int p) { return {.item = item, .kind = Kind::Int, .param = p}; }
constexpr Entry param_double(int item, int p) {
  return {.item = item, .kind = Kind::Double, .param = p, .double_param = true};
}
constexpr Entry int_cell(int item, std::int32_t& (*cell)(TVKTYPE&)) {
  return {.item = item, .kind = Kind::Int, .cell = cell};
}
constexpr Entry wide_cell(int item, std::int64_t& (*wide)(TVKTYPE&)) {
  return {.item = item, .kind = Kind::Wide, .wide = wide};
}
constexpr Entry report(int item, std::int64_t (*value)(std::int32_t*, TVKTYPE&)) {
  return {.item = item, .kind = Kind::Report, .value = value};
}
constexpr Entry read_back(int item, std::int32_t& (*cell)(std::int32_t*, TVKTYPE&)) {
  return {.item = item, .kind = Kind::Int, .read_back = cell};
}

// The workspace position of a block, 0 when there is none.
std::int64_t block_position(const TVKTYPE& env, std::int32_t id) { return id > 0 ? block_start(env, id) : 0; }

// Characters of the model text: the line table's entry after the last line, less one.
std::int64_t text_length(std::int32_t* ws, TVKTYPE& env) {
  const ModelHeader& m = env.model;
  if (m.line_count <= 0 || m.line_table_id <= 0) return 0;
  if (ws == nullptr) ws = workspace(env);
  return block_words(ws, env, m.line_table_id)[m.line_count] - 1;
}

// Half the objective row's type code: -1 minimize, 1 maximize.
std::int64_t objective_sense(std::int32_t* ws, TVKTYPE& env) {
  const GeneratorState& g = env.generator;
  const std::int32_t r = g.objective_row;
  const std::int32_t types = g.tables.row_int_id[RT_TYPE];
  if (r <= 0 || r > g.tables.numcon || types <= 0) return 0;
  if (ws == nullptr) ws = workspace(env);
  return block_words(ws, env, types)[r - 1] / 2;
}

// A block of the read-back of the loaded model, made when the host first asks for it.
template <SolverModelBlock B>
std::int32_t& solver_model_block(std::int32_t* ws, TVKTYPE& env) {
  std::int32_t st = 0;
  SOLVER_MODEL_READ_BACK(ws != nullptr ? ws : workspace(env), env, st);
  return env.generator.solver_model_id[B];
}

// The columns or rows (the objective row and the constraints) of the
// read-back matrix, made when the host first asks.
template <bool Rows>
std::int32_t& matrix_size(std::int32_t* ws, TVKTYPE& env) {
  std::int32_t st = 0;
  SOLVER_MODEL_READ_BACK(ws != nullptr ? ws : workspace(env), env, st);
  return Rows ? env.generator.matrix_rows : env.generator.matrix_columns;
}

using E = TVKTYPE;
// Every item the host reaches by number. The counters 25, 28, 40, 51 and 61
// are the host's own, kept here for later parts of the engine. Positions in
// the workspace belong to the memory manager, and the counts of the compiled
// model's name tables to the compiler: reported only, since a count set from
// outside would send readers of the names past their blocks.
constexpr Entry ENTRIES[] = {
    param_int(1, prm::TERSEO),
    param_double(2, prm::IPTOLR),
    param_int(3, prm::HURDLE),
    param_double(4, prm::HURDLE),
    int_cell(5, [](E& e) -> std::int32_t& { return e.model.line_count; }),
    int_cell(6, [](E& e) -> std::int32_t& { return e.solver.solution_count1; }),
    int_cell(7, [](E& e) -> std::int32_t& { return e.solver.solution_count2; }),
    int_cell(8, [](E& e) -> std::int32_t& { return e.generator.integer_var_count; }),
    report(10, [](std::int32_t*, E& e) -> std::int64_t { return (e.blocks.total - e.blocks.free) % (1LL << 30); }),
    report(11, [](std::int32_t*, E& e) -> std::int64_t { return e.blocks.total; }),
    int_cell(14, [](E& e) -> std::int32_t& { return e.io.host_console_code; }),
    wide_cell(15, [](E& e) -> std::int64_t& { return e.io.input_unit; }),
    param_int(16, prm::LINLEN),
    param_double(17, prm::ILFTOL),
    param_double(18, prm::FLFTOL),
    param_double(19, prm::INFTOL),
    param_double(20, prm::FNFTOL),
    report(21, [](std::int32_t*, E& e) { return block_position(e, e.model.line_table_id); }),
    report(22, [](std::int32_t*, E& e) { return block_position(e, e.model.text_id); }),
    param_double(23, prm::RELINT),
    param_int(24, prm::LENPAG),
    int_cell(25, [](E& e) -> std::int32_t& { return e.host.linked_counters[0]; }),
    int_cell(26, [](E& e) -> std::int32_t& { return e.host.hidden_state; }),
    int_cell(27, [](E& e) -> std::int32_t& { return e.generator.objective_row; }),
    int_cell(28, [](E& e) -> std::int32_t& { return e.host.linked_counters[1]; }),
    int_cell(29, [](E& e) -> std::int32_t& { return e.trace_level; }),
    report(30, text_length),
    report(31, [](std::int32_t*, E& e) -> std::int64_t { return e.compiler.tables.names[NK_SCALAR].count; }),
    report(32, [](std::int32_t*, E& e) -> std::int64_t { return e.compiler.tables.names[NK_ATTRIBUTE].count; }),
    report(33, [](std::int32_t*, E& e) -> std::int64_t { return e.compiler.tables.names[NK_ROW].count; }),
    param_int(34, prm::OROUTE),
    param_int(35, prm::STAWIN),
    param_int(36, prm::WNLINE),
    param_int(37, prm::WNTRIM),
    param_int(38, prm::ITRLIM),
    param_int(39, prm::TIMLIM),
    int_cell(40, [](E& e) -> std::int32_t& { return e.host.linked_counters[2]; }),
    param_int(41, prm::ERRDLG),
    wide_cell(42, [](E& e) -> std::int64_t& { return e.io.output_unit; }),
    wide_cell(43, [](E& e) -> std::int64_t& { return e.io.screen_unit; }),
    int_cell(51, [](E& e) -> std::int32_t& { return e.host.linked_counters[3]; }),
    read_back(52, solver_model_block<SMB_VALUES>),
    read_back(53, solver_model_block<SMB_CODES>),
    read_back(54, solver_model_block<SMB_STARTS>),
    param_int(60, prm::SCLRLM),
    int_cell(61, [](E& e) -> std::int32_t& { return e.host.linked_counters[4]; }),
    param_int(62, prm::SCLRDL),
    param_int(63, prm::PRNCLR),
    param_double(64, prm::CUTOFF),
    report(65, objective_sense),
    param_int(66, prm::MXMEMB),
    read_back(67, matrix_size<false>),
    read_back(68, matrix_size<true>),
    report(69,
           [](std::int32_t*, E& e) -> std::int64_t {
             return e.generator.global_count >= 1 && icell(e, prm::GLOBAL) >= 1 ? 1 : 0;
           }),
    int_cell(70, [](E& e) -> std::int32_t& { return e.run_error.msg_int[0]; }),
    Entry{.item = 72, .kind = Kind::Syntax},
    param_int(73, prm::LNRISE),
    report(75, [](std::int32_t*, E& e) -> std::int64_t { return e.blocks.total / (1LL << 20) * 4; }),
    int_cell(76, [](E& e) -> std::int32_t& { return e.host.command_width; }),
    report(77, [](std::int32_t*, E& e) -> std::int64_t { return e.compiler.tables.names[NK_SET].count; }),
    param_int(78, prm::MREGEN),
    int_cell(79, [](E& e) -> std::int32_t& { return e.solver.stored_solution_count; }),
    report(80, [](std::int32_t*, E& e) -> std::int64_t { return (e.blocks.total - e.blocks.free) / (1LL << 30); }),
    int_cell(81, [](E& e) -> std::int32_t& { return e.host.output_suppressed; }),
    int_cell(83, [](E& e) -> std::int32_t& { return e.model.title_len; }),
    int_cell(85, [](E& e) -> std::int32_t& { return e.solver.solve_depth; }),
    int_cell(86, [](E& e) -> std::int32_t& { return e.generator.posd_rows; }),
    Entry{.item = 87, .kind = Kind::Stable},
    int_cell(88, [](E& e) -> std::int32_t& { return e.generator.extra_rows; }),
};

constexpr int LAST_ITEM = 88;
constexpr bool entries_in_order() {
  for (std::size_t k = 1; k < std::size(ENTRIES); ++k)
    if (ENTRIES[k].item <= ENTRIES[k - 1].item) return false;
  return ENTRIES[std::size(ENTRIES) - 1].item == LAST_ITEM;
}
static_assert(entries_in_order(), "one entry per item, in item order");

// The entry of each item number, -1 where there is none.
constexpr std::array<std::int8_t, LAST_ITEM + 1> entry_index() {
  std::array<std::int8_t, LAST_ITEM + 1> r{};
  r.fill(-1);
  for (std::size_t k = 0; k < std::size(ENTRIES); ++k)
    r[static_cast<std::size_t>(ENTRIES[k].item)] = static_cast<std::int8_t>(k);
  return r;
}
constexpr std::array<std::int8_t, LAST_ITEM + 1> ENTRY_OF = entry_index();

Item item_of(std::int32_t* ws, TVKTYPE& env, int item) {
  if (item < 0 || item > LAST_ITEM || ENTRY_OF[static_cast<std::size_t>(item)] < 0) return {};
  const Entry& e = ENTRIES[static_cast<std::size_t>(ENTRY_OF[static_cast<std::size_t>(item)])];
  Item it;
  it.kind = e.kind;
  if (e.param != 0) {
    it.parameter = true;
    if (e.double_param) it.d = &dcell(env, e.param);
    else it.i32 = &icell(env, e.param);
  } else if (e.cell != nullptr) {
    it.i32 = &e.cell(env);
  } else if (e.read_back != nullptr) {
    it.i32 = &e.read_back(ws, env);
  } else if (e.wide != nullptr) {
    it.i64 = &e.wide(env);
  } else if (e.value != nullptr) {
    it.report = e.value(ws, env);
  }
  return it;
}

}  // namespace

int LINKTOTARV(std::int32_t* ws, TVKTYPE& env, int direction, int item, double& dvalue, std::int32_t& ivalue) {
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
      if (set) *it.i32 = ivalue;
      else ivalue = *it.i32;
      break;
    case Kind::Wide:
      if (set) *it.i64 = ivalue;
      else ivalue = static_cast<std::int32_t>(*it.i64);
      break;
    case Kind::Double:
      if (set) *it.d = dvalue;
      else dvalue = *it.d;
      break;
    case Kind::Report:
      if (!set) ivalue = static_cast<std::int32_t>(it.report);
      break;
    case Kind::Syntax:
      if (set) SET_MODEL_SYNTAX(env, ivalue);
      else ivalue = env.host.model_syntax;
      break;
    case Kind::Stable:
      if (set) env.host.stability = ivalue != 0 ? -1 : 0;
      else ivalue = env.host.stability != 0 ? 1 : 0;
      break;
  }
  // A parameter changed here counts for the regeneration test as one changed by SET.
  if (set && it.parameter) PARAMS_FROM_CELLS(env);
  return 0;
}

}  // namespace tv
