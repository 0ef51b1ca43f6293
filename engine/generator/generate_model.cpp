#include "generator/generate_model.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "binding/api_params.h"
#include "binding/binding.h"
#include "compiler/compile.h"
#include "compiler/compile_services.h"
#include "compiler/instruction_list.h"
#include "compiler/listing.h"
#include "generator/model_view.h"
#include "generator/posd_rows.h"
#include "generator/progress_callback.h"
#include "generator/row_scalarizer.h"
#include "generator/scalar_model.h"
#include "generator/set_generation.h"
#include "generator/solver_model.h"
#include "generator/stochastic_declarations.h"
#include "generator/stochastic_handover.h"
#include "generator/structural_analyzer.h"
#include "kernel/cmem.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "kernel/run_time.h"
#include "kernel/scan.h"
#include "model/stochastic_data.h"
#include "kernel/stop_check.h"
#include "kernel/thread_count.h"
#include "kernel/untouched_pages.h"
#include "kernel/upward_services.h"
#include "model/model_names.h"
#include "model/model_state.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/qmark.h"
#include "model/value_storage.h"

namespace tv {
namespace {

constexpr std::int32_t TRUE_VALUE = -1, FALSE_VALUE = 0;
constexpr std::int32_t STATUS_UNKNOWN = 12;  // solution status before a solve
constexpr std::int32_t DATA_VARS_PER_FIGURE = 4096;

void trace(TVKTYPE& env, int level, const std::string& text) {
  if (env.trace_level < level) return;
  PRINT_LINE(env, env.io.output_unit, text);
  host().PRINTB();
}

// A stop check between the steps: the stop's message and false on a stop.
bool stopped(std::int32_t* ws, TVKTYPE& env) {
  const std::int32_t code = CHECK_STOP(env);
  if (code == STOP_NONE) return false;
  ERRMSH(ws, env,
         code == STOP_INTERRUPT    ? Msg::UserInterrupt
         : code == STOP_TIME_LIMIT ? Msg::SolverTimeLimit
                                   : Msg::SolverIterationLimit);
  return true;
}

void out_of_memory(std::int32_t* ws, TVKTYPE& env) { ERRMSH(ws, env, Msg::GeneratorOutOfMemory); }

// SETBLK of a block to n elements; err as SETBLK.
void set_block(std::int32_t type, std::int64_t n, std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int32_t& err) {
  SETBLK(type, n, ws, env, id, err);
}

std::string_view trim_name(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Shows the model line of a failure with the next message.
void at_line(TVKTYPE& env, std::int32_t line) {
  env.host.error_line = line;
  env.host.error_line_known = line > 0 ? 1 : 0;
}

// The message of a failing row: its own message, then the row (message 86)
// when the row is known.
void row_failure(std::int32_t* ws, TVKTYPE& env, std::int32_t status, const RowFailure& f, bool lp) {
  at_line(env, f.line);
  auto with_row = [&] {
    if (f.row <= 0) return;
    env.run_error.msg_int[1] = f.row;
    at_line(env, f.line);
    ERRMSH(ws, env, Msg::RowArithmeticError);
  };
  switch (status) {
    case 1: out_of_memory(ws, env); break;
    case 2:
    case 3:
    case 4: ERRMSH(ws, env, Msg::ValueStackOverflow); break;
    case 5:
      ERRMSH(ws, env, Msg::GenerationArithmeticError);
      with_row();
      break;
    case 6: ERRMSH(ws, env, Msg::SystemMemoryShort); break;
    case 7: ERRMSH(ws, env, Msg::ApiError); break;
    case 8: {
      // The message names the row in its text.
      env.run_error.msg_int[1] = f.row;
      char name[TEXT_LEN];
      const std::int32_t n = f.row > 0 ? ROW_NAME(ws, env, f.row, name, static_cast<std::int32_t>(sizeof name)) : 0;
      env.text.msg_text1.set(std::string_view(name, static_cast<std::size_t>(std::max(n, 0))));
      ERRMSH(ws, env, Msg::NonlinearAsLinear);
      break;
    }
    case 9: ERRMSH(ws, env, Msg::UserInterrupt); break;
    case 10: ERRMSH(ws, env, Msg::SolverTimeLimit); break;
    case 11: ERRMSH(ws, env, Msg::SolverIterationLimit); break;
    case 12: ERRMSH(ws, env, Msg::VacuousMaxMin); break;
    case 13: ERRMSH(ws, env, Msg::SetReferenceInvalid); break;
    case 14: ERRMSH(ws, env, Msg::FunctionCodeInvalid); break;
    case 15: ERRMSH(ws, env, Msg::StringArithmeticUnsupported); break;
    case 16:
      if (lp) with_row();
      else ERRMSH(ws, env, Msg::NumericArgumentExpected);
      break;
    case row_status::SUBSCRIPT:
      env.run_error.msg_int[1] = f.variable;
      ERRMSH(ws, env, Msg::AttributeSubscriptOutOfRange);
      with_row();
      break;
    case row_status::DECLARATION: ERRMSH(ws, env, Msg::DomainFunctionMisused); break;
    case row_status::UNKNOWN:
      env.run_error.msg_int[1] = f.row;
      ERRMSH(ws, env, Msg::ModelIllDefined);
      break;
    default: ERRMSH(ws, env, Msg::UnexpectedError); break;
  }
  env.host.error_line_known = 0;
}

// ------------------------------------------------------------ the variables

double* reals(std::int32_t* ws, TVKTYPE& env, int table) {
  return reinterpret_cast<double*>(block_words(ws, env, env.compiler.tables.vars.real_id[table]));
}
std::int32_t* ints(std::int32_t* ws, TVKTYPE& env, int table) {
  return block_words(ws, env, env.compiler.tables.vars.int_id[table]);
}

// Every variable starts a generation continuous, unfixed, with its default
// bounds; the declarations of the model's rows set them again. The tables
// that read zeros are written only where they differ, and not read where
// they were never written (their untouched pages stay so); many variables
// in parts on every thread.
void reset_domains(std::int32_t* ws, TVKTYPE& env) {
  const VariableTables& v = env.compiler.tables.vars;
  if (v.count <= 0) return;
  const double inf = env.constants.infinity;
  const double upper = UPPER_STORED(icell(env, prm::NONNEG) == 1 ? inf : -inf);
  const auto upper_bits = std::bit_cast<std::uint64_t>(upper);
  std::int32_t* type = ints(ws, env, VT_TYPE);
  std::int32_t* mark = ints(ws, env, VT_MARK);
  std::int32_t* pass = ints(ws, env, VT_FIXED_PASS);
  double* lo = reals(ws, env, VT_LOWER);
  double* up = reals(ws, env, VT_UPPER);
  const UntouchedPages pages;
  constexpr std::int32_t PART = 1 << 16;
  const std::int32_t parts = (v.count + PART - 1) / PART;
  const std::int32_t threads = v.count >= 4 * PART ? THREAD_COUNT(env) : 1;
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
  for (std::int32_t part = 0; part < parts; ++part) {
    const std::int32_t k0 = part * PART;
    const auto n = static_cast<std::size_t>(std::min(v.count - k0, PART));
    std::int32_t* t = type + k0;
    pages.each_run(t, sizeof *t, n, [t](std::size_t a, std::size_t b) {
      for (std::size_t k = a; k < b; ++k)
        if (t[k] > 0 && t[k] < VAR_TYPE_DATA) t[k] = 0;
    });
    double* l = lo + k0;
    pages.each_run(l, sizeof *l, n, [l](std::size_t a, std::size_t b) {
      for (std::size_t k = a; k < b; ++k)
        if (l[k] != 0.0) l[k] = 0.0;
    });
    double* u = up + k0;
    auto reset_upper = [u, upper, upper_bits](std::size_t a, std::size_t b) {
      for (std::size_t k = a; k < b; ++k)
        if (std::bit_cast<std::uint64_t>(u[k]) != upper_bits) u[k] = upper;
    };
    // (A zero entry stays only where the default bound is one.)
    if (upper_bits == 0) pages.each_run(u, sizeof *u, n, reset_upper);
    else reset_upper(0, n);
    // No variable is fixed until the analysis of this generation fixes it.
    std::int32_t* m = mark + k0;
    pages.each_run(m, sizeof *m, n, [m](std::size_t a, std::size_t b) {
      for (std::size_t k = a; k < b; ++k)
        if (m[k] != 0) m[k] = 0;
    });
    std::int32_t* f = pass + k0;
    pages.each_run(f, sizeof *f, n, [f](std::size_t a, std::size_t b) {
      for (std::size_t k = a; k < b; ++k)
        if (f[k] != 0) f[k] = FIXED_PASS_STORED(UNSET_MARK);
    });
  }
}

bool grow_list(std::int32_t* ws, TVKTYPE& env, GenList& l, std::int32_t type, std::int32_t need) {
  if (l.count + need <= l.capacity) return true;
  std::int64_t cap = std::max<std::int64_t>(64, 2 * (static_cast<std::int64_t>(l.capacity) + need));
  std::int32_t err = 0;
  set_block(type, cap, ws, env, l.id, err);
  if (err != 0) return false;
  l.capacity = static_cast<std::int32_t>(cap);
  return true;
}

// One variable-domain declaration, with its arguments as the statement gave them.
std::int32_t apply_declaration(std::int32_t* ws, TVKTYPE& env, const ModelView& view, const DeferredDeclaration& decl) {
  const std::int32_t opcode = decl.opcode, n = decl.n;
  static const Slot none{};
  auto arg = [&](std::int32_t k) -> const Slot& { return k <= DECLARATION_ARGS ? decl.args[k] : none; };
  auto variable = [&](std::int32_t k) -> std::int32_t {
    const Slot& s = arg(k);
    return s.tag == tag::SCALAR && s.ref >= 1 && s.ref <= view.variables && view.column_of(s.ref) >= 0 ? s.ref : 0;
  };
  auto number = [&](std::int32_t k, double& x) {
    const Slot& s = arg(k);
    if (s.tag != tag::NUMBER) return false;
    x = s.value;
    return true;
  };
  const double inf = env.constants.infinity;
  Declarations& d = env.generator.declarations;
  switch (opcode) {
    case op::BIN:
    case op::GIN:
    case op::FREE: {
      if (n != 1) return row_status::DECLARATION;
      const std::int32_t v = variable(1);
      if (v == 0) return row_status::DECLARATION;
      if (opcode == op::FREE) {
        reals(ws, env, VT_LOWER)[v - 1] = -inf;
        reals(ws, env, VT_UPPER)[v - 1] = UPPER_STORED(inf);
        return row_status::OK;
      }
      ints(ws, env, VT_TYPE)[v - 1] = VAR_TYPE_INTEGER;
      if (opcode == op::BIN) {
        reals(ws, env, VT_LOWER)[v - 1] = 0.0;
        reals(ws, env, VT_UPPER)[v - 1] = UPPER_STORED(1.0);
      }
      return row_status::OK;
    }
    case op::BND:
    case op::SEMIC: {
      double l = 0.0, u = 0.0;
      const std::int32_t v = n == 3 ? variable(2) : 0;
      if (v == 0 || !number(1, l) || !number(3, u)) return row_status::DECLARATION;
      if (opcode == op::BND) {
        reals(ws, env, VT_LOWER)[v - 1] = l;
        reals(ws, env, VT_UPPER)[v - 1] = UPPER_STORED(u);
        return row_status::OK;
      }
      if (!grow_list(ws, env, d.semic_vars, BT_INT, 1) || !grow_list(ws, env, d.semic_bounds, BT_DOUBLE, 2))
        return row_status::WORKSPACE;
      block_words(ws, env, d.semic_vars.id)[d.semic_vars.count++] = v;
      auto* b = reinterpret_cast<double*>(block_words(ws, env, d.semic_bounds.id));
      b[d.semic_bounds.count++] = l;
      b[d.semic_bounds.count++] = u;
      return row_status::OK;
    }
    case op::SLBND:
    case op::SUBND: {
      double x = 0.0;
      const std::int32_t v = n == 2 ? variable(1) : 0;
      if (v == 0 || !number(2, x)) return row_status::DECLARATION;
      if (opcode == op::SLBND) reals(ws, env, VT_LOWER)[v - 1] = x;
      else reals(ws, env, VT_UPPER)[v - 1] = UPPER_STORED(x);
      return row_status::OK;
    }
    case op::PRIORITY: {
      double p = 0.0;
      const std::int32_t v = n == 2 ? variable(1) : 0;
      if (v == 0 || !number(2, p)) return row_status::DECLARATION;
      if (!grow_list(ws, env, d.priorities, BT_INT, 2)) return row_status::WORKSPACE;
      std::int32_t* w = block_words(ws, env, d.priorities.id);
      w[d.priorities.count++] = v;
      w[d.priorities.count++] = static_cast<std::int32_t>(p);
      return row_status::OK;
    }
    case op::SOS1:
    case op::SOS2:
    case op::SOS3:
    case op::CARD: {
      if (n < 2 || arg(1).tag != tag::TEXT) return row_status::DECLARATION;
      const std::int32_t set = NAMETAB_FIND(ws, env, env.compiler.tables.names[NK_SOS], decl.text);
      if (set <= 0) return row_status::DECLARATION;
      const std::int32_t type = opcode == op::SOS1 ? 1 : opcode == op::SOS2 ? 2 : opcode == op::SOS3 ? 3 : 4;
      if (!grow_list(ws, env, d.sos_type, BT_INT, set) || !grow_list(ws, env, d.sos_card, BT_INT, set))
        return row_status::WORKSPACE;
      while (d.sos_type.count < set) {
        block_words(ws, env, d.sos_type.id)[d.sos_type.count++] = 0;
        block_words(ws, env, d.sos_card.id)[d.sos_card.count++] = -1;
      }
      block_words(ws, env, d.sos_type.id)[set - 1] = type;
      const std::int32_t v = variable(2);
      double x = 0.0;
      if (v == 0 && opcode == op::CARD && number(2, x)) {
        block_words(ws, env, d.sos_card.id)[set - 1] = static_cast<std::int32_t>(x);
        return row_status::OK;
      }
      if (v == 0) return row_status::DECLARATION;
      if (!grow_list(ws, env, d.sos_members, BT_INT, 2)) return row_status::WORKSPACE;
      std::int32_t* w = block_words(ws, env, d.sos_members.id);
      w[d.sos_members.count++] = set;
      w[d.sos_members.count++] = v;
      return row_status::OK;
    }
    default:
      if (is_stochastic_declaration(opcode)) return APPLY_SP_DECLARATION(ws, env, view, decl);
      return row_status::CODE;
  }
}

// ------------------------------------------------------------ the analysis

// The messages of the structural analysis's statuses.
constexpr std::int16_t ANALYSIS_MESSAGES[][2] = {
    {1, 62},    {2, 63},    {3, 65},    {4, 70},    {5, 269},   {6, 67},    {7, 69},    {9, 353},   {10, 71},
    {11, 279},  {12, 73},   {13, 74},   {14, 75},   {15, 64},   {17, 68},   {18, 87},   {20, 225},  {21, 175},
    {22, 121},  {23, 221},  {24, 0},    {25, 217},  {26, 184},  {27, 222},  {28, 236},  {29, 216},  {30, 212},
    {31, 257},  {32, 258},  {33, 261},  {34, 90},   {35, 109},  {36, 262},  {37, 267},  {38, 268},  {39, 72},
    {40, 147},  {41, 66},   {42, 33},   {43, 143},  {44, 226},  {45, 149},  {46, 30},   {47, 48},   {48, 53},
    {49, 227},  {50, 54},   {51, 164},  {52, 34},   {53, 36},   {54, 27},   {55, 163},  {56, 177},  {57, 154},
    {58, 40},   {59, 159},  {60, 102},  {61, 133},  {62, 141},  {63, 142},  {64, 167},  {65, 162},  {66, 166},
    {67, 126},  {68, 38},   {69, 45},   {70, 124},  {71, 16},   {72, 55},   {73, 56},   {74, 57},   {75, 29},
    {76, 156},  {77, 59},   {78, 138},  {79, 139},  {80, 7},    {81, 144},  {82, 107},  {83, 283},  {84, 286},
    {85, 287},  {86, 288},  {87, 289},  {88, 290},  {89, 291},  {90, 292},  {91, 293},  {92, 294},  {93, 295},
    {94, 296},  {95, 297},  {96, 298},  {97, 299},  {98, 300},  {99, 301},  {100, 302}, {101, 312}, {102, 313},
    {103, 314}, {104, 320}, {105, 85},  {106, 255}, {107, 306}, {108, 183}, {109, 224}, {110, 105}, {111, 149},
    {112, 47},  {113, 329}, {114, 330}, {115, 331}, {116, 335}, {117, 338}, {118, 339}, {119, 100}, {120, 247},
    {121, 315}, {122, 355}, {123, 358}, {124, 358}, {125, 361}, {126, 191}, {127, 94},
};

// The message of an analysis that failed: that of its status, or the rows'
// interpreter's with the row.
void analysis_failure(std::int32_t* ws, TVKTYPE& env, std::int32_t status, const RowFailure& f) {
  if (status >= analysis_status::ROW_FAILURE)
    return row_failure(ws, env, status - analysis_status::ROW_FAILURE, f, false);
  std::int32_t message = static_cast<std::int32_t>(Msg::UnexpectedError);
  for (const auto& entry : ANALYSIS_MESSAGES)
    if (entry[0] == status) message = entry[1];
  at_line(env, f.line);
  ERRMSH(ws, env, static_cast<Msg>(message));
  if (status == analysis_status::NO_ROOT && env.run_error.msg_int[4] > 0) {
    env.run_error.msg_int[1] = env.run_error.msg_int[4];
    ERRMSH(ws, env, Msg::RowArithmeticError);
  }
  env.host.error_line_known = 0;
}

// After non-unique roots: the variables are marked not to be solved out in
// the next attempt. False when the marks cannot be had.
bool mark_non_unique(std::int32_t* ws, TVKTYPE& env) {
  GeneratorState& gen = env.generator;
  const std::int32_t n = env.compiler.tables.vars.count;
  trace(env, 1, "NON-UNIQUE ROOTS FOUND...RESTARTING REDUCTION...");
  if (gen.keep_marks == 0) {
    if (CMEM_ALLOC(gen.keep_marks, std::max(n, 1)) != 0) return false;
    std::memset(heap<char>(gen.keep_marks), 0, static_cast<std::size_t>(std::max(n, 1)));
  }
  const std::int32_t* pairs = block_words(ws, env, gen.nonunique_roots_id);
  for (std::int32_t k = 0; k < gen.nonunique_roots_count; ++k) {
    const std::int32_t v = pairs[2 * k + 1];
    heap<char>(gen.keep_marks)[v - 1] = 1;
    if (env.trace_level >= 1) {
      char name[TEXT_LEN];
      const std::int32_t len = VAR_NAME(ws, env, v, name, TEXT_LEN);
      trace(env, 1,
            "UNABLE TO SUB OUT " + std::string(name, static_cast<std::size_t>(std::min(len, 200))) +
                " DUE TO NON-UNIQUE ROOTS...");
    }
  }
  gen.restart_count += gen.nonunique_roots_count;
  gen.nonunique_roots_count = 0;
  return true;
}

}  // namespace

namespace {

// The variable order: the model's explicit variables first in their own
// order, then the data variables (the first found last).
bool order_variables(std::int32_t* ws, TVKTYPE& env, ModelView& view) {
  GeneratorState& gen = env.generator;
  const std::int32_t n = env.compiler.tables.vars.count;
  std::int32_t err = 0;
  const std::int64_t size = std::max(n, 1);
  set_block(BT_INT, size, ws, env, gen.var_order_id, err);
  if (err == 0) set_block(BT_INT, size, ws, env, gen.var_position_id, err);
  if (err != 0) return false;
  gen.var_order_count = n;
  std::int32_t* order = block_words(ws, env, gen.var_order_id);
  std::int32_t* position = block_words(ws, env, gen.var_position_id);
  const std::int32_t* type = n > 0 ? ints(ws, env, VT_TYPE) : nullptr;
  // The status window follows the variables not yet known to be data (a
  // figure the host shows at its own pace: posted every so many of them).
  const std::int32_t figure = 1;
  auto post_unknown = [&](std::int32_t last) {
    const double unknown = last;
    host().STATUPD(&env.host.host_handle, &figure, &unknown);
  };
  // In chunks on every thread: the data variables of each chunk counted,
  // then each chunk's variables put in their places, each thread a stretch
  // of chunks (the tables' new pages are first touched there, each thread's
  // apart from the others').
  constexpr std::int32_t CHUNK = 1 << 16;
  const std::int32_t chunks = (n + CHUNK - 1) / CHUNK;
  std::vector<std::int32_t> data_before(static_cast<std::size_t>(chunks) + 1, 0);
  const std::int32_t threads = n >= 4 * CHUNK ? THREAD_COUNT(env) : 1;
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
  for (std::int32_t k = 0; k < chunks; ++k) {
    std::int32_t data = 0;
    for (std::int32_t v = k * CHUNK + 1; v <= std::min(n, (k + 1) * CHUNK); ++v) data += type[v - 1] >= VAR_TYPE_DATA;
    data_before[static_cast<std::size_t>(k) + 1] = data;
  }
  for (std::int32_t k = 0; k < chunks; ++k)
    data_before[static_cast<std::size_t>(k) + 1] += data_before[static_cast<std::size_t>(k)];
  // The figure after the data variable of each so many.
  for (std::int32_t d = 1; d <= data_before[static_cast<std::size_t>(chunks)]; d += DATA_VARS_PER_FIGURE)
    post_unknown(n - d);
#pragma omp parallel for schedule(static) num_threads(threads)
  for (std::int32_t k = 0; k < chunks; ++k) {
    std::int32_t data = data_before[static_cast<std::size_t>(k)];
    std::int32_t explicit_count = k * CHUNK - data;
    for (std::int32_t v = k * CHUNK + 1; v <= std::min(n, (k + 1) * CHUNK); ++v) {
      if (type[v - 1] >= VAR_TYPE_DATA) {
        const std::int32_t last = n - data++;
        order[last - 1] = v;
        position[v - 1] = last;
        continue;
      }
      order[explicit_count] = v;
      position[v - 1] = ++explicit_count;
    }
  }
  const std::int32_t data = chunks > 0 ? data_before[static_cast<std::size_t>(chunks)] : 0;
  if (data > 0) post_unknown(n - data);
  const std::int32_t explicit_count = n - data;
  gen.explicit_vars = explicit_count;
  view.set_columns(explicit_count);
  return true;
}

// After the analysis: each row keeps only its fixed variables, and the data
// variables go to the end of the order (the first found last); the
// explicit variables between them get the solver's columns.
bool order_after_analysis(std::int32_t* ws, TVKTYPE& env, ModelView& view) {
  GeneratorState& gen = env.generator;
  GeneratedTables& g = gen.tables;
  const std::int32_t f = g.nfixed, n = env.compiler.tables.vars.count;
  trace(env, 2, "FREEING UP UNUSED CONSTRAINT SPACE...");
  std::int32_t err = 0;
  SIZE_ROW_BLKS(ws, env, g.numcon + 1, err);
  if (err == 0) g.row_capacity = g.numcon + 1;
  trace(env, 2, "SEPARATING EXP & FIXED COL LISTS...");
  if (g.row_vars_id > 0 && f == 0) {
    // No variable is fixed: every row's list is empty (equal starts, zeros
    // whose pages go back to the system).
    ZERO_BLOCK(ws, env, g.row_int_id[RT_VARS_START]);
    g.row_vars_count = 0;
    std::int64_t size = 1;
    SETBLK(BT_INT, size, ws, env, g.row_vars_id, err);
    if (err == 0) g.row_vars_capacity = static_cast<std::int32_t>(size);
  } else if (g.row_vars_id > 0) {
    const std::int32_t* position = block_words(ws, env, gen.var_position_id);
    std::int32_t* start = block_words(ws, env, g.row_int_id[RT_VARS_START]);
    std::int32_t* list = block_words(ws, env, g.row_vars_id);
    std::int32_t at = 1;
    for (std::int32_t r = 1; r <= g.numcon; ++r) {
      const std::int32_t from = start[r - 1], to = start[r];
      start[r - 1] = at;
      for (std::int32_t k = from; k < to; ++k)
        if (position[list[k - 1] - 1] <= f) list[at++ - 1] = list[k - 1];
    }
    start[g.numcon] = at;
    g.row_vars_count = at - 1;
    std::int64_t size = at;
    SETBLK(BT_INT, size, ws, env, g.row_vars_id, err);
    if (err == 0) g.row_vars_capacity = static_cast<std::int32_t>(size);
  }
  trace(env, 2, "PERMUTING PARAMS TO END OF VAR LISTS...");
  // In chunks of the order on every thread: each chunk's data variables
  // counted, then its explicit variables given their places in their order
  // and its data variables from the end (the first found last), then each
  // variable put at its place. The order and the positions are each
  // other's inverse (the fixed variables first), so the places are written
  // into the positions and the order follows from them: no third table.
  // (The threads take a megabyte of the tables at a time.)
  std::int32_t* vorder = block_words(ws, env, gen.var_order_id);
  std::int32_t* position = block_words(ws, env, gen.var_position_id);
  const std::int32_t* type = n > 0 ? ints(ws, env, VT_TYPE) : nullptr;
  const std::int32_t m = std::max(n - f, 0);
  constexpr std::int32_t CHUNK = 1 << 16;
  const std::int32_t chunks = (m + CHUNK - 1) / CHUNK;
  const std::int32_t threads = m >= 4 * CHUNK ? THREAD_COUNT(env) : 1;
  std::vector<std::int32_t> data_before(static_cast<std::size_t>(chunks) + 1, 0);
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
  for (std::int32_t k = 0; k < chunks; ++k) {
    std::int32_t data = 0;
    for (std::int32_t p = f + k * CHUNK + 1; p <= std::min(n, f + (k + 1) * CHUNK); ++p)
      data += type[vorder[p - 1] - 1] >= VAR_TYPE_DATA;
    data_before[static_cast<std::size_t>(k) + 1] = data;
  }
  for (std::int32_t k = 0; k < chunks; ++k)
    data_before[static_cast<std::size_t>(k) + 1] += data_before[static_cast<std::size_t>(k)];
  const std::int32_t data = chunks > 0 ? data_before[static_cast<std::size_t>(chunks)] : 0;
  gen.explicit_vars = m - data;
#pragma omp parallel for schedule(dynamic, 4) num_threads(threads)
  for (std::int32_t k = 0; k < chunks; ++k) {
    std::int32_t d = data_before[static_cast<std::size_t>(k)];
    std::int32_t e = k * CHUNK - d;
    for (std::int32_t p = f + k * CHUNK + 1; p <= std::min(n, f + (k + 1) * CHUNK); ++p) {
      const std::int32_t v = vorder[p - 1];
      position[v - 1] = f + 1 + (type[v - 1] >= VAR_TYPE_DATA ? m - 1 - d++ : e++);
    }
  }
  // The status window: the variables not known to be data yet, after the
  // data variable of each so many.
  const auto post_left = [&](std::int32_t d) {
    const std::int32_t one = 1;
    const double left = m - d;
    host().STATUPD(&env.host.host_handle, &one, &left);
  };
  for (std::int32_t d = 1; d <= data; d += DATA_VARS_PER_FIGURE) post_left(d);
  if (data > 0 && data % DATA_VARS_PER_FIGURE != 1) post_left(data);
#pragma omp parallel for schedule(dynamic, 1 << 18) num_threads(threads)
  for (std::int32_t v = 1; v <= n; ++v)
    if (const std::int32_t p = position[v - 1]; p > f) vorder[p - 1] = v;
  // The explicit variables' columns follow their positions after the fixed ones.
  view.columns_by_position(f, gen.explicit_vars);
  return true;
}

// The compiled model's row table names the generated rows: a named row's
// name with the members of its frame.
bool name_rows(std::int32_t* ws, TVKTYPE& env) {
  CompiledTables& c = env.compiler.tables;
  const GeneratedTables& g = env.generator.tables;
  const std::int32_t n = g.numcon;
  std::int32_t err = 0;
  set_block(BT_INT, std::max(n, 1), ws, env, c.row_name_id, err);
  if (err != 0) return false;
  const std::int32_t* half = block_words(ws, env, g.row_int_id[RT_FRAME_HALF]);
  const std::int32_t* start = block_words(ws, env, g.row_int_id[RT_FRAME_START]);
  // In chunks of rows on every thread: each chunk's subscripts counted, then
  // its rows named from there.
  constexpr std::int32_t CHUNK = 1 << 16;
  const std::int32_t chunks = (n + CHUNK - 1) / CHUNK;
  const std::int32_t threads = n >= 4 * CHUNK ? THREAD_COUNT(env) : 1;
  std::vector<std::int64_t> before(static_cast<std::size_t>(chunks) + 1, 0);
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
  for (std::int32_t k = 0; k < chunks; ++k) {
    std::int64_t w = 0;
    for (std::int32_t r = k * CHUNK + 1; r <= std::min(n, (k + 1) * CHUNK); ++r)
      if (half[r - 1] > 0) w += start[r] - start[r - 1];
    before[static_cast<std::size_t>(k) + 1] = w;
  }
  for (std::int32_t k = 0; k < chunks; ++k)
    before[static_cast<std::size_t>(k) + 1] += before[static_cast<std::size_t>(k)];
  const std::int64_t words = before[static_cast<std::size_t>(chunks)];
  // Without a named row no row has subscripts: the table of their starts
  // is left out (its readers take a missing table as none).
  if (words == 0) RLSBLK(env, c.row_subscript_start_id);
  else set_block(BT_INT, n + 1, ws, env, c.row_subscript_start_id, err);
  if (err == 0) set_block(BT_INT, std::max<std::int64_t>(words, 1), ws, env, c.row_subscripts.id, err);
  if (err != 0) return false;
  c.row_subscripts.capacity = static_cast<std::int32_t>(std::max<std::int64_t>(words, 1));
  half = block_words(ws, env, g.row_int_id[RT_FRAME_HALF]);
  start = block_words(ws, env, g.row_int_id[RT_FRAME_START]);
  const std::int32_t* values = g.frame_values_id > 0 ? block_words(ws, env, g.frame_values_id) : nullptr;
  std::int32_t* names = block_words(ws, env, c.row_name_id);
  std::int32_t* subs = words > 0 ? block_words(ws, env, c.row_subscript_start_id) : nullptr;
  std::int32_t* list = block_words(ws, env, c.row_subscripts.id);
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
  for (std::int32_t k = 0; k < chunks; ++k) {
    auto at = static_cast<std::int32_t>(1 + before[static_cast<std::size_t>(k)]);
    for (std::int32_t r = k * CHUNK + 1; r <= std::min(n, (k + 1) * CHUNK); ++r) {
      // (written where it differs: the pages of unnamed rows stay zeros)
      if (names[r - 1] != half[r - 1]) names[r - 1] = half[r - 1];
      if (subs != nullptr) subs[r - 1] = at;
      if (half[r - 1] > 0)
        for (std::int32_t i = start[r - 1]; i < start[r]; ++i) list[at++ - 1] = values[i - 1];
    }
  }
  const auto at = static_cast<std::int32_t>(1 + words);
  if (subs != nullptr) subs[n] = at;
  c.row_subscripts.count = at - 1;
  c.row_count = n;
  return true;
}

// SOS and cardinality sets for the solver library: types, cardinalities,
// starts and 0-based columns. status 0; 1 workspace; 2 a member is fixed;
// 3 a cardinality set without cardinality; 4 a member's bounds do not fit.
std::int32_t load_sos_sets(std::int32_t* ws, TVKTYPE& env, const ModelView& view) {
  const Declarations& d = env.generator.declarations;
  const std::int32_t sets = d.sos_type.count;
  if (sets <= 0 || d.sos_members.count <= 0) return 0;
  const std::int32_t* type = block_words(ws, env, d.sos_type.id);
  const std::int32_t* card = block_words(ws, env, d.sos_card.id);
  for (std::int32_t k = 0; k < sets; ++k)
    if (type[k] == 4 && card[k] == -1) {
      env.run_error.msg_int[1] = k + 1;
      return 3;
    }
  const std::int32_t members = d.sos_members.count / 2;
  std::vector<std::int32_t> start(static_cast<std::size_t>(sets) + 1, 0), columns(static_cast<std::size_t>(members));
  const std::int32_t* pairs = block_words(ws, env, d.sos_members.id);
  for (std::int32_t k = 0; k < members; ++k) ++start[static_cast<std::size_t>(pairs[2 * k])];
  for (std::int32_t k = 1; k <= sets; ++k) start[static_cast<std::size_t>(k)] += start[static_cast<std::size_t>(k - 1)];
  std::vector<std::int32_t> next(start.begin(), start.end() - 1);
  const double* lo = reals(ws, env, VT_LOWER);
  const double* up = reals(ws, env, VT_UPPER);
  for (std::int32_t k = 0; k < members; ++k) {
    const std::int32_t set = pairs[2 * k], v = pairs[2 * k + 1];
    const std::int32_t col = view.column_of(v);
    env.run_error.msg_int[1] = set;
    env.run_error.msg_int[2] = v;
    if (col < 0) return 2;
    const double l = lo[v - 1], u = UPPER_OF(up[v - 1]);
    const bool free_marker = l == 0.0 && u == -env.constants.infinity;
    if (!free_marker && (l > 0.0 || u < 0.0 || l > u || (type[set - 1] == 3 && u < 1.0))) return 4;
    columns[static_cast<std::size_t>(next[static_cast<std::size_t>(set - 1)]++)] = col;
  }
  std::vector<char> types(static_cast<std::size_t>(sets));
  std::vector<std::int32_t> cards(card, card + sets);
  for (std::int32_t k = 0; k < sets; ++k) types[static_cast<std::size_t>(k)] = static_cast<char>(type[k]);
  const int rc = PXLOADSETSDATA_F(env.run.px_model, sets, types.data(), cards.data(), start.data(), columns.data());
  if (rc != 0) {
    env.run_error.msg_int[0] = rc;
    env.text.msg_text1.set("PXloadSetsData");
    return 5;
  }
  return 0;
}

// Semicontinuous variables: a fixed or data variable must lie within its
// bounds (message 135); the others go to the solver library.
bool load_semicontinuous(std::int32_t* ws, TVKTYPE& env, const ModelView& view) {
  Declarations& d = env.generator.declarations;
  const std::int32_t n = d.semic_vars.count;
  if (n <= 0) return true;
  const double tol = dcell(env, prm::FLFTOL);
  std::vector<std::int32_t> cols;
  std::vector<double> lower, upper;
  const std::int32_t* vars = block_words(ws, env, d.semic_vars.id);
  const auto* bounds = reinterpret_cast<const double*>(block_words(ws, env, d.semic_bounds.id));
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t v = vars[k];
    const double l = bounds[2 * k], u = bounds[2 * k + 1];
    const std::int32_t col = view.column_of(v);
    if (col < 0) {
      const double x = view.value(v);
      if (std::fabs(x) > tol && (x < l - tol || x > u + tol)) {
        env.run_error.msg_int[1] = v;
        env.run_error.msg_real[0] = x;
        env.run_error.msg_real[1] = l;
        env.run_error.msg_real[2] = u;
        ERRMSH(ws, env, Msg::FixedVariableViolatesSemicontinuous);
        return false;
      }
      continue;
    }
    cols.push_back(col);
    lower.push_back(l);
    upper.push_back(u);
  }
  if (!cols.empty()) {
    const auto count = static_cast<std::int32_t>(cols.size());
    const int rc = PXLOADSEMICONTDATA_F(env.run.px_model, count, cols.data(), lower.data(), upper.data());
    if (rc == PXERR_BOUNDS_OUT_OF_RANGE) {
      ERRMSH(ws, env, Msg::SemicontinuousBoundsOutOfRange);
      return false;
    }
    if (rc == PXERR_DUPLICATE_VARIABLES) {
      ERRMSH(ws, env, Msg::SemicontinuousDuplicates);
      return false;
    }
    if (rc != 0) {
      env.run_error.msg_int[0] = rc;
      env.text.msg_text1.set("PXloadSemicontData");
      ERRMSH(ws, env, Msg::ApiError);
      return false;
    }
    env.generator.integer_var_count += count;
  }
  return true;
}

bool load_priorities(std::int32_t* ws, TVKTYPE& env, const ModelView& view) {
  const Declarations& d = env.generator.declarations;
  const std::int32_t columns = solver_columns(env);
  if (d.priorities.count <= 0 || columns <= 0) return true;
  std::vector<std::int32_t> priority(static_cast<std::size_t>(columns), 0);
  const std::int32_t* w = block_words(ws, env, d.priorities.id);
  for (std::int32_t k = 0; k + 1 < d.priorities.count; k += 2) {
    const std::int32_t col = view.column_of(w[k]);
    if (col >= 0 && col < columns) priority[static_cast<std::size_t>(col)] = w[k + 1];
  }
  const int rc = PXLOADVARPRIORITIES_F(env.run.px_model, priority.data());
  if (rc != 0) {
    env.run_error.msg_int[0] = rc;
    env.text.msg_text1.set("PXloadVarPriorities");
    ERRMSH(ws, env, Msg::ApiError);
    return false;
  }
  return true;
}

bool library_failure(std::int32_t* ws, TVKTYPE& env, int rc, const char* routine) {
  env.run_error.msg_int[0] = rc;
  env.text.msg_text1.set(routine);
  ERRMSH(ws, env, Msg::ApiError);
  return false;
}

// The start point handed to the library: zeros from the first. A large one
// lies on pages of its own, fresh from the system (the heap's calloc clears
// the memory it takes again, page by page on one thread).
class StartPoint {
 public:
  StartPoint() = default;
  StartPoint(const StartPoint&) = delete;
  StartPoint& operator=(const StartPoint&) = delete;
  ~StartPoint() { release(); }
  bool allocate(std::size_t n) {
    bytes_ = n * sizeof(double);
    if (bytes_ >= OWN_PAGES) {
      void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      data_ = p == MAP_FAILED ? nullptr : static_cast<double*>(p);
    } else {
      data_ = static_cast<double*>(std::calloc(n, sizeof(double)));
    }
    return data_ != nullptr;
  }
  double* data() const { return data_; }
  void release() {
    if (data_ == nullptr) return;
    if (bytes_ >= OWN_PAGES) munmap(data_, bytes_);
    else std::free(data_);
    data_ = nullptr;
  }

 private:
  static constexpr std::size_t OWN_PAGES = std::size_t{1} << 20;
  double* data_ = nullptr;
  std::size_t bytes_ = 0;
};

// Loads the scalar model as instruction code.
bool load_code(std::int32_t* ws, TVKTYPE& env) {
  GeneratorState& gen = env.generator;
  ScalarModel& s = gen.scalar;
  const std::int32_t core = solver_columns(env);
  const std::int32_t vars = core + s.dummy_row;
  std::int64_t start = 0;
  const bool with_start = icell(env, prm::IPSTRT) != 0;
  StartPoint zeros;
  if (with_start) {
    // Zeros from the first: only the values that are set and not +0 are
    // written, so a start point of zeros touches no page of it (the library
    // copies only what is not zero).
    if (!zeros.allocate(static_cast<std::size_t>(std::max(vars, 1)))) {
      ERRMSH(ws, env, Msg::SystemMemoryShort);
      return false;
    }
    start = reinterpret_cast<std::int64_t>(zeros.data());
    double* x = zeros.data();
    const std::int32_t* order = block_words(ws, env, gen.var_order_id) + gen.tables.nfixed;
    const double* values = reals(ws, env, VT_VALUE);
    const int threads = core >= (1 << 20) ? THREAD_COUNT(env) : 1;
#pragma omp parallel for schedule(static) num_threads(threads)
    for (std::int32_t i = 0; i < core; ++i) {
      const double v = values[order[i] - 1];
      if (v != VAR_VALUE_UNSET && std::bit_cast<std::uint64_t>(v) != 0) x[i] = v;
    }
  }
  const std::int32_t range = 100;
  host().PXBPOST(&env, &range, " Generating nonzero matrix ...", 31);
  PXSETUSERCALC_F(env.run.px_model, env);
  const double t0 = CLOCKGETRUNTIME(env);
  std::int32_t sense = s.objective_sense, obj_start = s.objective_start, obj_length = s.objective_length;
  const std::int32_t one = 1, no = 0, yes = 1;
  const int rc = PXLOADNLPCODEPTR_F(env.run.px_model, s.row_count, one, vars, s.constant_count, &sense, s.constants,
                                    s.code, s.row_start, s.code_count, no, nullptr, s.row_length, with_start ? yes : no,
                                    start, &obj_start, &obj_length, s.row_type, s.var_type, s.lower, s.upper);
  zeros.release();
  if (env.trace_level >= 1)
    PRINT_LINE(env, env.io.output_unit, "Time to generate matrix = " + fmt_f(CLOCKGETRUNTIME(env) - t0, 10, 2));
  if (rc == 0) return true;
  if (rc == PXERR_USER_INTERRUPT) {
    SET_STOP_FROM_STATUS(env, rc);
    ERRMSH(ws, env, Msg::UserInterrupt);
    return false;
  }
  if (rc == PXERR_NUMERIC_ERROR) {
    std::int32_t row = 0;
    if (PXGETERRORROWINDEX_F(env.run.px_model, row) != 0)
      return library_failure(ws, env, rc, "PXgetRowIndexNumericError");
    const std::int32_t* order = block_words(ws, env, gen.tables.row_int_id[RT_ORDER]);
    const std::int32_t k = row < 0 ? 0 : row + (gen.objective_row != 0 ? 1 : 0) - s.dummy_row;
    const std::int32_t r = row < 0 ? gen.objective_row : (k >= 0 ? order[gen.tables.nfixed + k] : 0);
    env.run_error.msg_int[1] = r;
    env.host.error_line = -1;
    ERRMSH(ws, env, Msg::RowArithmeticError);
    return false;
  }
  return library_failure(ws, env, rc, "PXLoadNLPCode");
}

// Dimensions, counts and the model class of the loaded model.
bool model_statistics(std::int32_t* ws, TVKTYPE& env) {
  GeneratorState& gen = env.generator;
  const HandleCell& model = env.run.px_model;
  std::int32_t v = 0, c = 0, nz = 0, qc = 0, cone = 0, nl = 0, nl_obj = 0, a = 0, b = 0, d = 0;
  if (int rc = PXGETDIMENSIONS_F(model, v, c, nz, qc, cone, nl, nl_obj, a, b, d); rc != 0)
    return library_failure(ws, env, rc, "PXgetDimensions");
  const std::int32_t x = gen.scalar.dummy_row;
  gen.solver_vars = v;
  gen.solver_cons = c;
  gen.quadratic_nonzeros = qc;
  gen.nonlinear_nonzeros = nl + nl_obj + qc + cone;
  std::int32_t linear = 0, bins = 0, gins = 0, obj_nz = 0;
  if (int rc = PXGETINFO_F(model, PX_IINFO_NUM_NONZ, &linear); rc != 0)
    return library_failure(ws, env, rc, "PXgetInfoI");
  if (int rc = PXGETOBJECTIVENZCOUNT_F(model, obj_nz, THREAD_COUNT(env)); rc != 0)
    return library_failure(ws, env, rc, "PXgetObjectiveNZCount");
  if (int rc = PXGETINFO_F(model, PX_IINFO_NUM_BIN, &bins); rc != 0) return library_failure(ws, env, rc, "PXgetInfoI");
  if (int rc = PXGETINFO_F(model, PX_IINFO_NUM_INT, &gins); rc != 0) return library_failure(ws, env, rc, "PXgetInfoI");
  gen.nonzeros = linear + obj_nz + qc;
  std::int32_t nl_cons = 0, qc_rows = 0, nl_vars = 0, qc_vars = 0;
  PXGETNLPCONSTRAINTCOUNT_F(model, nl_cons);
  PXGETQCEXPRESSIONCOUNT_F(model, qc_rows);
  PXGETNLPVARCOUNT_F(model, nl_vars);
  PXGETQCVARCOUNT_F(model, qc_vars);
  gen.nonlinear_rows = (nl_obj > 0 ? 1 : 0) + nl_cons + qc_rows;
  gen.nonlinear_vars = nl_vars + qc_vars;
  // The members of ordered and cardinality sets count as integer
  // variables, so that the model goes to the integer solver.
  const Declarations& decl = gen.declarations;
  const std::int32_t set_members = decl.sos_type.count > 0 ? decl.sos_members.count / 2 : 0;
  gen.integer_var_count = bins + gins + set_members;
  // A single-stage stochastic model (chance constraints) counts one integer
  // more for its class: its chance rows are solved with binary variables.
  const StochasticData& sp = gen.stochastic;
  const bool single_stage = env.compiler.tables.stochastic == 0 ||
                            (env.compiler.tables.stochastic < 0 && sp.chance_sets.count > 0);
  gen.model_class = MODEL_CLASS_OF(qc, cone, nl + nl_obj, gen.integer_var_count + (single_stage ? 1 : 0), v);
  gen.quadratic = gen.model_class >= 4 && gen.model_class <= 6 ? 1 : 0;
  gen.row_print_width = static_cast<std::int32_t>(std::log10(static_cast<float>(c + 2)) + 3.0f);
  gen.var_print_width = static_cast<std::int32_t>(std::log10(static_cast<float>(std::max(v, 1))) + 3.0f);
  // Names made for variables and rows beyond the model's own (_C..., _R...)
  // take the same widths.
  gen.var_name_width = gen.var_print_width;
  gen.row_name_width = gen.row_print_width;
  const std::int32_t figures[2] = {v - x, (gen.objective_row != 0 ? 1 : 0) + c - x};
  for (std::int32_t k = 0; k < 2; ++k) {
    const std::int32_t code = -(k + 1);
    const double value = figures[k];
    host().STATUPD(&env.host.host_handle, &code, &value);
  }
  return true;
}

// The eight figures of the generated model in the host's status window,
// forced.
void post_figures(TVKTYPE& env) {
  const GeneratorState& gen = env.generator;
  const std::int32_t x = gen.scalar.dummy_row;
  const std::int32_t figures[8] = {gen.solver_vars - x,    (gen.objective_row != 0 ? 1 : 0) + gen.solver_cons - x,
                                   gen.nonzeros,           gen.integer_var_count,
                                   gen.nonlinear_nonzeros, gen.nonlinear_rows,
                                   gen.nonlinear_vars,     gen.model_class};
  for (std::int32_t k = 0; k < 8; ++k) {
    const std::int32_t code = -(k + 1);
    const double value = figures[k];
    host().STATUPD(&env.host.host_handle, &code, &value);
  }
}

// The steps before the analysis of one attempt: a new solver model, the
// sets, the '?' values and the variables' defaults.
bool prepare(std::int32_t* ws, TVKTYPE& env, std::int32_t count) {
  GeneratorState& gen = env.generator;
  env.solver.solution_status = STATUS_UNKNOWN;
  if (stopped(ws, env)) return false;
  RLSGENERATED(ws, env);
  if (icell(env, prm::CLRAPI) >= 1) {
    // A new solver environment for this generation.
    if (env.run.px_model != 0) PXDELETEMODEL_F(env.run.px_model);
    if (env.run.px_env != 0) PXDELETEENV_F(env.run.px_env);
    if (icell(env, prm::TERSEO) < 1) PRINT_LINE(env, env.io.screen_unit, " API environment cleared.");
  }
  if (RECREATE_PX_MODEL(env) >= 1) {
    ERRMSH(ws, env, Msg::ApiError);
    return false;
  }
  // Sets of the model (and of the submodels, which share its set table).
  if (count >= 0) {
    const std::int32_t n = set_count(env);
    for (std::int32_t s = 1; s <= n; ++s) {
      if (env.trace_level >= 2)
        trace(env, 2,
              "FOR SUBM: " + fmt_i(-1, 4) + " ALLOCATING SET IN GENERATOR: " + fmt_i(s, 8) + " " +
                  std::string(trim_name(name_cell(ws, env, env.compiler.tables.names[NK_SET].names_id, s))));
      std::int32_t st = 0;
      GENERATE_SET(ws, env, s, st);
      if (st != 0) return false;
    }
  }
  SLIDE_VECTORS(ws, env);
  if (env.compiler.tables.qmark_data.count > 0) {
    const std::int32_t asked = ASK_QMARK_VALUES(ws, env, 1);
    // The list goes whatever the answers were.
    RLSBLK(env, env.compiler.tables.qmark_data.id);
    env.compiler.tables.qmark_data = IntList{};
    if (asked > 0) {
      ERRMSH(ws, env, Msg::UserInterrupt);
      return false;
    }
  }
  if (env.trace_level >= 1) {
    DUMP_SETS(ws, env);
    LIST_MODEL_CODE(ws, env);
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
  }
  if (env.trace_level >= 2) {
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
    const GeneratedTables& g = gen.tables;
    trace(env, 2,
          "  SET HASH COLLISIONS=" + fmt_i(g.hash_collisions, 10) + "   TOTAL LOOKUPS=" + fmt_i(g.hash_lookups, 12) +
              "   SET REHASHSES=" + fmt_i(g.hash_rehashes, 6));
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
  }
  if (icell(env, prm::CHKDUP) == 1) {
    trace(env, 2, "CHECK FOR DUPE NAMES...");
    upward().report_name_list(ws, env);
  }
  reset_domains(ws, env);
  return true;
}

// The structural analysis of the model, after the calculation sections'
// stochastic declarations. An attempt whose analysis met non-unique roots is
// made again with those variables kept as variables (SUBOUT). nerr: the
// analysis's status; false when memory ran short (reported).
bool analyse_model(std::int32_t* ws, TVKTYPE& env, std::int32_t count, const std::int32_t* submodels,
                   std::optional<ModelView>& view, RowFailure& failure, std::int32_t& nerr) {
  while (true) {
    if (!prepare(ws, env, count)) return false;
    view.emplace(ws, env);
    if (!order_variables(ws, env, *view)) {
      out_of_memory(ws, env);
      return false;
    }
    view->study(1, env.compiler.tables.instruction_count);
    trace(env, 2, "CALL STRUCTURAL ANALYZER...");
    AnalysisHooks hooks;
    hooks.declare = [&](const DeferredDeclaration& d) { return apply_declaration(ws, env, *view, d); };
    hooks.name_rows = [&] { return name_rows(ws, env); };
    failure = RowFailure{};
    // The calculation sections' stochastic declarations come first: they ran
    // before the model was generated.
    nerr = APPLY_CALC_SP_DECLARATIONS(ws, env, *view, failure.line);
    if (nerr == 0) nerr = STRUCK_P(ws, env, *view, std::max(count, 0), submodels, hooks, failure, true);
    // Messages and traces name the rows.
    if (!name_rows(ws, env)) {
      out_of_memory(ws, env);
      return false;
    }
    if (nerr != analysis_status::NON_UNIQUE || icell(env, prm::SUBOUT) < 1) break;
    if (!mark_non_unique(ws, env)) {
      out_of_memory(ws, env);
      return false;
    }
  }
  return true;
}

// The library's settings for loading the model: progress through the
// callback, the MPI output, and the engine's thread count (NTHRDS) rather
// than OpenMP's default. False when the library refuses (reported).
bool prepare_library_loading(std::int32_t* ws, TVKTYPE& env) {
  // The library reports its loading through the progress callback.
  if (int rc = PXSETCALLBACK_F(env.run.px_model, reinterpret_cast<AddressCell>(&PROGRESS_CB),
                               reinterpret_cast<AddressCell>(&env));
      rc != 0)
    return library_failure(ws, env, rc, "PXsetCallback");
  host().WINDOZ();
  {
    PXSETMODELINTPARAMETER_F(env.run.px_model, PX_PARAM_MPI_OUTPUT, env.solver.mpi_output);
    // The library's loading runs on the engine's thread count, not on
    // OpenMP's default.
    PXSETMODELINTPARAMETER_F(env.run.px_model, PX_PARAM_THREADS, THREAD_COUNT(env));
    // The scalar model's code, row spans and bounds go to the system as the
    // library reads them where nothing reads them after the load: the code
    // of a linear model goes right after it (RELEASE_LOADED_SCALAR_MODEL);
    // a nonlinear model keeps the code of its nonlinear rows, the only
    // rows the formulation report writes from it.
    const bool gives_back = icell(env, prm::LINEAR) < 1 && !SCALAR_MODEL_KEPT() && !has_stochastic_data(env) &&
                            env.compiler.cells.posd_list.count == 0;
    PXSETMODELINTPARAMETER_F(env.run.px_model, PX_PARAM_LOAD_GIVES_BACK, gives_back ? 1 : 0);
  }
  return true;
}

// The rows scalarized: handed to the library row by row for a linear program
// (LINEAR), else into the scalar model with its semidefinite rows. False when
// that fails (reported); failure holds the row of a row's failure.
bool generate_rows(std::int32_t* ws, TVKTYPE& env, const ModelView& view, bool lp, RowFailure& failure) {
  GeneratorState& gen = env.generator;
  gen.error_context = 1;
  std::int32_t st = 0;
  if (lp && has_stochastic_data(env)) {
    // Random variables are no part of a linear program handed over row by
    // row.
    gen.error_context = 0;
    ERRMSH(ws, env, Msg::AssumeLinearOnStochastic);
    return false;
  }
  if (lp && env.compiler.cells.posd_list.count > 0) {
    // A semidefinite matrix is no linear row: the model cannot be
    // handed over row by row without losing it.
    gen.error_context = 0;
    env.run_error.msg_int[1] = 0;
    env.text.msg_text1.set("@POSD");
    ERRMSH(ws, env, Msg::NonlinearAsLinear);
    return false;
  }
  if (lp) {
    GENERATE_LP(ws, env, view, st, failure);
  } else {
    const std::int32_t t0 = CLOCK_HSEC();
    SCALARIZEMODEL_P(ws, env, view, st, failure);
    // What the scalarizing freed (the rows' arenas on the threads' own
    // heaps; on one thread, what the analysis freed in the middle of the
    // heap) goes back to the system before the library loads the model:
    // the load is the peak of the run.
    malloc_trim(0);
    if (st == 0 && env.compiler.cells.posd_list.count > 0) {
      std::int32_t posd = 0;
      GENERATE_POSD_ROWS(ws, env, view, posd);
      if (posd != 0) {
        gen.error_context = 0;
        ERRMSH(ws, env, posd == 1 ? Msg::SystemMemoryShort : Msg::PosdMisused);
        return false;
      }
    }
    if (env.trace_level >= 1) {
      trace(env, 1, "BACK FROM SCALARIZEMODEL, NERR=" + fmt_i(st, 6));
      trace(env, 1, "TIME TO SCALARIZE: " + fmt_f((CLOCK_HSEC() - t0) / 100.0, 10, 2));
      if (st == 0) DUMP_SCALAR_MODEL(ws, env);
    }
  }
  gen.error_context = 0;
  if (st != 0 && st <= 19) {
    row_failure(ws, env, st, failure, lp);
    return false;
  }
  return true;
}

// What the library takes after the rows: the instruction code of a
// nonlinear model, priorities, convex rows, SOS sets, the statistics, the
// stochastic data and the row map. False when that fails (reported).
bool load_after_rows(std::int32_t* ws, TVKTYPE& env, const ModelView& view, bool lp) {
  GeneratorState& gen = env.generator;
  if (!lp && !load_code(ws, env)) return false;
  if (stopped(ws, env)) return false;
  if (!load_priorities(ws, env, view)) return false;
  if (gen.convex.count > 0) {
    trace(env, 1, " NUMBER OF CONVEX ROWS: " + fmt_i(gen.convex.count, 8));
    if (int rc = SET_CONVEX_ROWS(ws, env); rc != 0) return library_failure(ws, env, rc, "PXsetConstraintProperty");
  }
  switch (load_sos_sets(ws, env, view)) {
    case 0: break;
    case 1: out_of_memory(ws, env); return false;
    case 2: ERRMSH(ws, env, Msg::SosFixedVariable); return false;
    case 3: ERRMSH(ws, env, Msg::CardinalityMissing); return false;
    case 4: ERRMSH(ws, env, Msg::SosInconsistentBounds); return false;
    default: ERRMSH(ws, env, Msg::ApiError); return false;
  }
  if (!model_statistics(ws, env)) return false;
  // A linear model lives in the library alone (its figures known now, its
  // code goes before anything more is allocated); the formulation report
  // writes nonlinear rows (and rows with random variables) from the scalar
  // model's code.
  if (!lp && gen.nonlinear_nonzeros == 0 && !has_stochastic_data(env)) {
    RELEASE_LOADED_SCALAR_MODEL(env);
    // What the scalar model leaves free in the middle of the heap goes back
    // too: the row map and the statistics come next.
    malloc_trim(0);
  }
  // The stochastic data and the chance constraints.
  if (has_stochastic_data(env) && !STOCHASTIC_HANDOVER(ws, env, view)) return false;
  std::int32_t mst = 0;
  BUILD_ROW_MAP(ws, env, mst);
  if (mst != 0) {
    ERRMSH(ws, env, Msg::SystemMemoryShort);
    return false;
  }
  // The read-back waits until a report asks for it.
  gen.read_back_due = 1;
  return true;
}

bool generate(std::int32_t* ws, TVKTYPE& env, std::int32_t count, const std::int32_t* submodels) {
  GeneratorState& gen = env.generator;
  gen.restart_count = 0;
  std::optional<ModelView> view;
  std::int32_t nerr = 0;
  RowFailure failure;
  if (!analyse_model(ws, env, count, submodels, view, failure, nerr)) return false;
  trace(env, 2,
        "BACK FROM STRUCTURAL ANALYZER, NERR:" + fmt_i(nerr, 6) +
            "   FIXED VARIABLE COUNT:" + fmt_i(gen.tables.nfixed, 10));
  if (stopped(ws, env)) return false;
  // The stochastic declarations that name rows find them now.
  if (nerr == 0 && has_stochastic_data(env)) {
    failure = RowFailure{};
    nerr = FINISH_SP_DECLARATIONS(ws, env, failure.line);
    // The lists hold what they will hold.
    if (nerr == 0 && !TRIM_STOCDATA(ws, env)) {
      out_of_memory(ws, env);
      return false;
    }
  }
  if (nerr > 0) {
    gen.error_context = 1;
    analysis_failure(ws, env, nerr, failure);
    return false;
  }
  env.host.error_line = 0;
  if (!order_after_analysis(ws, env, *view)) {
    out_of_memory(ws, env);
    return false;
  }
  // The random variables stand last among the explicit variables: the
  // solver library takes them as stochastic parameters, not as columns.
  if (is_stochastic(env)) {
    gen.stochastic.random_count = std::min(gen.unstaged_count, gen.explicit_vars);
    view->core_columns = solver_columns(env);
  }
  if (stopped(ws, env)) return false;
  gen.explicit_rows = gen.tables.numcon - gen.tables.nfixed;
  {
    const std::int32_t c1 = -1, c2 = -2;
    const double e = gen.explicit_vars, r = gen.explicit_rows;
    host().STATUPD(&env.host.host_handle, &c1, &e);
    host().STATUPD(&env.host.host_handle, &c2, &r);
  }
  trace(env, 2, "FINAL EXPLICIT VAR COUNT:" + fmt_i(gen.explicit_vars, 10));
  trace(env, 2, "FINAL EXPLICIT ROW COUNT:" + fmt_i(gen.explicit_rows, 10));
  trace(env, 2, "CALL MATRIX GENERATOR...");
  host().WINDOZ();
  if (stopped(ws, env)) return false;
  // The solver parameters of the engine's options reach the new model
  // through the solve driver; the parameter file's custom list here.
  READ_API_PARAMS(ws, env);
  gen.nonlinear_rows = gen.nonlinear_vars = gen.quadratic_nonzeros = gen.nonlinear_nonzeros = 0;
  if (!prepare_library_loading(ws, env)) return false;
  const std::int32_t e = gen.explicit_vars, r = gen.explicit_rows;
  if (e >= 1 || r >= 1) {
    const bool lp = icell(env, prm::LINEAR) >= 1;
    if (!generate_rows(ws, env, *view, lp, failure)) return false;
    if (!load_after_rows(ws, env, *view, lp)) return false;
  }
  if (!load_semicontinuous(ws, env, *view)) return false;
  post_figures(env);
  SAVE_MODEL_TEXT(ws, env, gen.saved_text_id, gen.saved_text_len);
  if (stopped(ws, env)) return false;
  return true;
}

}  // namespace

// Semidefinite rows count as cone nonzeros in the library; a model of them
// and linear (or quadratic) rows is solved as a convex program of the
// quadratic family.
std::int32_t MODEL_CLASS_OF(std::int32_t quadratic_nonzeros, std::int32_t cone_nonzeros,
                            std::int32_t nonlinear_nonzeros, std::int32_t integers, std::int32_t variables) {
  const bool quadratic = quadratic_nonzeros >= 1 || (cone_nonzeros >= 1 && nonlinear_nonzeros < 1);
  const std::int32_t family = quadratic ? 6 : nonlinear_nonzeros >= 1 ? 9 : 3;
  return integers < 1 ? family - 2 : integers >= variables ? family - 1 : family;
}

std::int32_t GENERATE_MODEL(std::int32_t* ws, TVKTYPE& env, std::int32_t& count, const std::int32_t* submodels) {
  bool ok = false;
  // The progress callback serves the loading only.
  auto unregister = [&] {
    if (env.run.px_model != 0) PXSETCALLBACK_F(env.run.px_model, 0, 0);
  };
  try {
    ok = generate(ws, env, count, submodels);
  } catch (...) {
    unregister();
    host().PXBREMV();
    env.generator.error_context = 0;
    CMEM_RELEASE(env.generator.keep_marks);
    env.generator.restart_count = 0;
    // A generation that did not finish leaves no generated model behind.
    RLSGENERATED(ws, env);
    throw;
  }
  unregister();
  host().PXBREMV();
  host().WINDOZ();
  env.generator.error_context = 0;
  env.host.error_line_known = 0;
  CMEM_RELEASE(env.generator.keep_marks);
  env.generator.restart_count = 0;
  if (!ok) {
    // The generated model is released, never half used.
    RLSGENERATED(ws, env);
    return FALSE_VALUE;
  }
  // Linearization is not applied to stochastic programs.
  if (icell(env, prm::LNRISE) >= 2 && is_stochastic(env)) ERRMSH(ws, env, Msg::LinearizationOnStochastic);
  return TRUE_VALUE;
}

std::int32_t NEEDTOGENERATE(std::int32_t* ws, TVKTYPE& env) {
  const GeneratorState& gen = env.generator;
  if (icell(env, prm::MREGEN) > 1) return TRUE_VALUE;
  if (gen.saved_text_id <= 0) return TRUE_VALUE;
  if (GEN_PARAMS_CHANGED(env)) return TRUE_VALUE;
  if (icell(env, prm::LOWMEM) > 0) return TRUE_VALUE;
  if (!SAME_MODEL_TEXT(ws, env, gen.saved_text_id, gen.saved_text_len)) return TRUE_VALUE;
  if (icell(env, prm::MREGEN) == 1 && env.compiler.input.include_count > 0) return TRUE_VALUE;
  return FALSE_VALUE;
}

std::int32_t COMPILE_AND_GENERATE(std::int32_t* ws, TVKTYPE& env, std::int32_t count, const std::int32_t* submodels,
                                  bool compiled, std::int32_t& skipped, std::int32_t compile_argument) {
  if (CHECK_MODEL(ws, env, true) != 0) return TRUE_VALUE;
  if (NEEDTOGENERATE(ws, env) == FALSE_VALUE) {
    trace(env, 2, "MODELS COMPARE ... SKIPPING MODEL GENERATION...");
    skipped = -1;
    return TRUE_VALUE;
  }
  trace(env, 2, "BEGIN MODEL GENERATION...");
  skipped = 0;
  GeneratorState& gen = env.generator;
  RLSBLK(env, gen.saved_text_id);
  gen.saved_text_len = 0;
  PARAMS_FROM_CELLS(env);
  SAVE_GEN_PARAMS(env);
  if (!compiled && COMPILE(ws, env, compile_argument) == FALSE_VALUE) return FALSE_VALUE;
  if (env.solver.submodel_solves <= 0) {
    std::int32_t n = count;
    if (GENERATE_MODEL(ws, env, n, submodels) == FALSE_VALUE) return FALSE_VALUE;
  }
  if (env.trace_level >= 1) {
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
    PRINT_LINE(env, env.io.output_unit, "   STAGE DETERMINATION AFTER COMPILATION:");
    SLIDE_VECTORS(ws, env);
    STAGE_TABLE(ws, env);
  }
  return TRUE_VALUE;
}

void SLIDE_VECTORS(std::int32_t* ws, TVKTYPE& env) {
  VariableTables& v = env.compiler.tables.vars;
  const std::int32_t s = v.bottom_count, n = v.count, c = v.capacity, t = v.top_count;
  const std::int32_t from = c - t + 1;
  if (s + 1 < from) {
    if (env.trace_level >= 2)
      trace(env, 2, "@@SLIDE VECTORS DOWN IN MEM, FROM, TO:" + fmt_i(from, 10) + fmt_i(s + 1, 10));
    auto slide = [&](std::int32_t id, std::size_t bytes) {
      if (id <= 0 || t <= 0) return;
      char* base = reinterpret_cast<char*>(block_words(ws, env, id));
      std::memmove(base + static_cast<std::size_t>(s) * bytes, base + static_cast<std::size_t>(from - 1) * bytes,
                   static_cast<std::size_t>(t) * bytes);
    };
    for (std::int32_t id : v.int_id) slide(id, 4);
    for (std::int32_t id : v.real_id) slide(id, 8);
    if (is_stochastic(env))
      for (std::int32_t id : v.stoc_id) slide(id, 4);
    const std::int32_t j = c - t - s;
    if (set_count(env) > 0) {
      trace(env, 2, "ADJUSTING ARRAY PTRS, JSLIDE:" + fmt_i(j, 10));
      for (std::int32_t k = 1; k <= set_count(env); ++k) {
        std::int32_t& first = set_entry(ws, env, ST_INANTR, k);
        if (first > 0) first -= j;
      }
    }
    for (IntList* l : {&env.compiler.tables.qmark_data, &env.compiler.tables.qmark_start}) {
      if (l->id <= 0) continue;
      std::int32_t* w = block_words(ws, env, l->id);
      for (std::int32_t k = 0; k < l->count; ++k)
        if (w[k] > s) w[k] -= j;
    }
    SLIDE_CALC_DECLARATIONS(ws, env, tag::SCALAR, s, j);
  }
  v.capacity = n;
  std::int32_t err = 0;
  SIZE_VAR_BLKS(ws, env, std::max(n, 1), err);
  if (n == 0) v.capacity = 0;
}

}  // namespace tv
