#include "generator/fixed_reduction.h"

#include <algorithm>
#include <new>
#include <vector>

#include "executor/row_classifier.h"
#include "generator/root_solver.h"
#include "generator/structural_analyzer.h"
#include "generator/transversal.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/stop_check.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/value_storage.h"

namespace tv {

namespace analysis {

void trace(TVKTYPE& env, int level, const std::string& text) {
  if (env.trace_level < level) return;
  PRINT_LINE(env, env.io.output_unit, text);
  host().PRINTB();
}

std::int32_t stop_status(std::int32_t code) {
  switch (code) {
    case STOP_NONE: return 0;
    case STOP_INTERRUPT: return analysis_status::INTERRUPT;
    case STOP_TIME_LIMIT: return analysis_status::TIME_LIMIT;
    default: return analysis_status::THIRD_STOP;
  }
}

std::int32_t check_stop(TVKTYPE& env) { return stop_status(CHECK_STOP(env)); }

void status_figure(TVKTYPE& env, std::int32_t code, double value) {
  host().STATUPD(&env.host.host_handle, &code, &value);
}

namespace {
std::string cut(std::string s, int width) {
  if (width >= 0 && static_cast<int>(s.size()) > width) s.resize(static_cast<std::size_t>(width));
  return s;
}
}  // namespace

std::string row_name(std::int32_t* ws, TVKTYPE& env, std::int32_t row, int width) {
  char buf[TEXT_LEN];
  const std::int32_t n = ROW_NAME(ws, env, row, buf, TEXT_LEN);
  return cut(std::string(buf, static_cast<std::size_t>(std::max(n, 0))), width);
}

std::string var_name(std::int32_t* ws, TVKTYPE& env, std::int32_t variable, int width) {
  char buf[TEXT_LEN];
  const std::int32_t n = VAR_NAME(ws, env, variable, buf, TEXT_LEN);
  return cut(std::string(buf, static_cast<std::size_t>(std::max(n, 0))), width);
}

std::int32_t* rows(std::int32_t* ws, TVKTYPE& env, int table) {
  return block_words(ws, env, env.generator.tables.row_int_id[table]);
}

std::int32_t* vars(std::int32_t* ws, TVKTYPE& env, int table) {
  return block_words(ws, env, env.compiler.tables.vars.int_id[table]);
}

}  // namespace analysis

namespace {

using analysis::trace;
using std::size_t;

// The variables of the attributes named in POSD declarations.
std::vector<char> posd_marks(std::int32_t* ws, TVKTYPE& env) {
  const CompiledTables& t = env.compiler.tables;
  const std::int32_t n = t.vars.count;
  std::vector<char> marks(static_cast<size_t>(n) + 1, 0);
  trace(env, 1, "CREATING POSD VAR INDICATOR ARRAY...");
  const WordList& list = env.compiler.cells.posd_list;
  for (std::int32_t k = 0; k < list.count; ++k) {
    const std::int32_t a = block_words(ws, env, list.id)[k];
    const std::int32_t s = int_entry(ws, env, t.idownr_id, a);
    const std::int32_t first = set_entry(ws, env, ST_INANTR, s);
    const std::int32_t lo = set_entry(ws, env, ST_LASTUB, s);
    const std::int32_t stride = set_entry(ws, env, ST_LASTUB, s + 1) - lo;
    if (first <= 0) continue;
    for (std::int32_t m = 1; m <= member_count(ws, env, s); ++m) {
      const std::int32_t v = first + (m - 1) * stride + (a - lo);
      if (v < 1 || v > n) continue;
      marks[static_cast<size_t>(v)] = 1;
      trace(env, 1, " MARKING VARIABLE AS POSD: " + fmt_i(v, 10) + "   " + analysis::var_name(ws, env, v));
    }
  }
  return marks;
}

ReductionOutcome reduce(std::int32_t* ws, TVKTYPE& env, std::int32_t e, std::int32_t singles, std::int32_t pass) {
  ReductionOutcome out;
  GeneratorState& gen = env.generator;
  GeneratedTables& g = gen.tables;
  const std::int32_t numcon = g.numcon;
  const std::int32_t nvar = env.compiler.tables.vars.count;
  trace(env, 1, "MODEL HAS EQUALITIES, SOLVE FOR FIXED VARS...");
  std::int32_t* var_position = block_words(ws, env, gen.var_position_id);
  std::fill(var_position, var_position + nvar, 0);

  // Singleton equalities first, then the other equalities, then the rest.
  trace(env, 1, "PERMUTING ROWS, SNG 1ST, EQ 2ND, THEN INEQS...");
  std::int64_t incidences = 0;
  {
    std::int32_t* order = analysis::rows(ws, env, RT_ORDER);
    std::int32_t* position = analysis::rows(ws, env, RT_POSITION);
    const std::int32_t* eqvars = analysis::rows(ws, env, RT_EQVARS);
    std::int32_t next[3] = {0, singles, e};
    for (std::int32_t r = 1; r <= numcon; ++r) {
      const std::int32_t n = eqvars[r - 1];
      const int group = n == 1 ? 0 : n >= 2 ? 1 : 2;
      order[next[group]] = r;
      position[r - 1] = ++next[group];
      incidences += n;
    }
  }
  // The incidence of the equalities, by position.
  std::vector<std::int32_t> entries, start(static_cast<size_t>(e)), length(static_cast<size_t>(e)),
      row_at(static_cast<size_t>(e));
  {
    const std::int32_t* order = analysis::rows(ws, env, RT_ORDER);
    const std::int32_t* vstart = analysis::rows(ws, env, RT_VARS_START);
    const std::int32_t* eqvars = analysis::rows(ws, env, RT_EQVARS);
    const std::int32_t* values = block_words(ws, env, g.row_vars_id);
    entries.reserve(static_cast<size_t>(incidences));
    for (std::int32_t p = 0; p < e; ++p) {
      const std::int32_t r = order[p];
      row_at[static_cast<size_t>(p)] = r;
      start[static_cast<size_t>(p)] = static_cast<std::int32_t>(entries.size());
      length[static_cast<size_t>(p)] = eqvars[r - 1];
      entries.insert(entries.end(), values + vstart[r - 1] - 1, values + vstart[r - 1] - 1 + eqvars[r - 1]);
    }
  }
  std::vector<char> posd;
  if (env.compiler.cells.posd_list.count > 0) {
    try {
      posd = posd_marks(ws, env);
    } catch (const std::bad_alloc&) {
      out.status = analysis_status::POSD_MARKS;
      return out;
    }
  }

  // The variable-to-row assignment.
  trace(env, 1, "CALL TRNREC TO ASSIGN VARS TO ROWS...");
  const bool stochastic = is_stochastic(env);
  const std::int32_t subout = icell(env, prm::SUBOUT);
  const bool linear_only =
      subout == 3 || (subout == 2 && (icell(env, prm::GLOBAL) > 0 || icell(env, prm::MULTIS) > 1));
  const char* keep = gen.keep_marks != 0 ? reinterpret_cast<const char*>(gen.keep_marks) : nullptr;
  auto eligible = [&](std::int32_t p, std::int32_t v) -> int {
    if (stochastic) {
      const std::int32_t stage = int_entry(ws, env, env.compiler.tables.vars.stoc_id[VT_STAGE], v);
      if (stage < 0 || stage >= UNSET_MARK) return 0;
    }
    if (keep != nullptr && keep[v - 1] != 0) return 0;
    if (!posd.empty() && posd[static_cast<size_t>(v)] != 0) return 0;
    if (!linear_only) return 1;
    const std::int32_t kind = ROW_KIND_FOR(ws, env, row_at[static_cast<size_t>(p - 1)], v);
    if (kind == KIND_UNCLASSED) return -1;
    return kind == KIND_LINEAR_ALONE || kind == KIND_LINEAR_WITH_OTHERS ? 1 : 0;
  };
  auto poll = [&]() {
    host().WINDOZ();
    return CHECK_STOP(env) != STOP_NONE;
  };
  Incidence in{nvar, e, entries.data(), start.data(), length.data()};
  const Transversal t = TRNREC(in, eligible, poll);
  if (t.overlong) trace(env, 1, "TROUBLE FINDING TRANSVERSAL...EXITING...");
  out.unclassed = t.unclassed;
  if ((out.status = analysis::check_stop(env)) != 0) return out;
  const std::int32_t a = t.pairs;
  if (a == 0) {
    // Nothing matched: nothing is fixed in this pass.
    g.nfixed = 0;
    out.none_assigned = true;
    return out;
  }

  // The pairs in ascending variable number.
  trace(env, 1, "NO. OF VARS ASSIGNED IN TRNREC:" + fmt_i(a, 10));
  if (env.trace_level >= 1) {
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
    trace(env, 1, "TRNREC ASSIGNMENTS:");
  }
  std::vector<std::int32_t> pair_var(static_cast<size_t>(a) + 1), pair_row(static_cast<size_t>(a) + 1);
  {
    std::int32_t k = 0;
    for (std::int32_t v = 1; v <= nvar; ++v) {
      const std::int32_t p = t.assignment[static_cast<size_t>(v)];
      if (p == 0) continue;
      ++k;
      pair_var[static_cast<size_t>(k)] = v;
      pair_row[static_cast<size_t>(k)] = row_at[static_cast<size_t>(p - 1)];
    }
    std::int32_t* var_order = block_words(ws, env, gen.var_order_id);
    var_position = block_words(ws, env, gen.var_position_id);
    for (std::int32_t j = 1; j <= a; ++j) {
      var_order[j - 1] = pair_var[static_cast<size_t>(j)];
      var_position[pair_var[static_cast<size_t>(j)] - 1] = j;
    }
    if (env.trace_level >= 1)
      for (std::int32_t j = 1; j <= a; ++j)
        trace(env, 1, "    VARIABLE: " + analysis::var_name(ws, env, pair_var[static_cast<size_t>(j)], 20) +
                          " ASSIGNED TO ROW: " +
                          analysis::row_name(ws, env, pair_row[static_cast<size_t>(j)],
                                             std::max(icell(env, prm::LINLEN) - 20, 0)));
  }

  // The dependency graph of the pairs: pair k needs pair m when m's variable
  // is one of k's row's.
  std::vector<std::int32_t> first(static_cast<size_t>(a)), last(static_cast<size_t>(a)), edges;
  try {
    edges.reserve(512);
    const std::int32_t* vstart = analysis::rows(ws, env, RT_VARS_START);
    const std::int32_t* values = block_words(ws, env, g.row_vars_id);
    var_position = block_words(ws, env, gen.var_position_id);
    for (std::int32_t k = 1; k <= a; ++k) {
      const std::int32_t r = pair_row[static_cast<size_t>(k)];
      first[static_cast<size_t>(k - 1)] = static_cast<std::int32_t>(edges.size());
      for (std::int32_t i = vstart[r - 1]; i < vstart[r]; ++i) {
        const std::int32_t m = var_position[values[i - 1] - 1];
        if (m > 0) edges.push_back(m);
      }
      last[static_cast<size_t>(k - 1)] = static_cast<std::int32_t>(edges.size()) - 1;
    }
    edges.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    env.run_error.msg_int[1] = 4;
    out.status = analysis_status::WORKSPACE;
    return out;
  }
  g.nfixed = 0;
  trace(env, 1, "CALLING TRIANGULARIZATION ROUTINES...");
  const Graph graph{a, first.data(), last.data(), edges.data()};
  Blocks blocks = STRONG_COMPONENTS(graph);
  if ((out.status = analysis::check_stop(env)) != 0) return out;
  BLOCK_REORDER(graph, blocks);
  if ((out.status = analysis::check_stop(env)) != 0) return out;

  // The sweep: a pair whose row has no other unknown is solved.
  std::vector<std::int32_t> solve(static_cast<size_t>(a) + 1);
  std::vector<char> fixed(static_cast<size_t>(nvar) + 1, 0);
  std::int32_t spare = a;
  var_position = block_words(ws, env, gen.var_position_id);
  std::fill(var_position, var_position + nvar, 0);
  const double nvar_d = nvar, numcon_d = numcon;
  for (std::int32_t i = 0; i < a; ++i) {
    const std::int32_t k = blocks.order[static_cast<size_t>(i)];
    const std::int32_t r = pair_row[static_cast<size_t>(k)], v = pair_var[static_cast<size_t>(k)];
    const std::int32_t* vstart = analysis::rows(ws, env, RT_VARS_START);
    const std::int32_t* values = block_words(ws, env, g.row_vars_id);
    bool alone = true;
    for (std::int32_t j = vstart[r - 1]; j < vstart[r] && alone; ++j) {
      const std::int32_t w = values[j - 1];
      alone = w == v || fixed[static_cast<size_t>(w)] != 0;
    }
    if (!alone) {
      solve[static_cast<size_t>(spare--)] = k;
      continue;
    }
    ++g.nfixed;
    analysis::status_figure(env, 1, nvar_d - g.nfixed);
    analysis::status_figure(env, 2, numcon_d - g.nfixed);
    if ((out.status = analysis::check_stop(env)) != 0) return out;
    solve[static_cast<size_t>(g.nfixed)] = k;
    fixed[static_cast<size_t>(v)] = 1;
    var_position[v - 1] = 1;
  }
  const std::int32_t nfixed = g.nfixed;
  {
    std::int32_t* var_order = block_words(ws, env, gen.var_order_id);
    var_position = block_words(ws, env, gen.var_position_id);
    std::int32_t* order = analysis::rows(ws, env, RT_ORDER);
    std::int32_t* position = analysis::rows(ws, env, RT_POSITION);
    for (std::int32_t k = 1; k <= nfixed; ++k) {
      const std::int32_t v = pair_var[static_cast<size_t>(solve[static_cast<size_t>(k)])];
      var_order[k - 1] = v;
      var_position[v - 1] = k;
    }
    for (std::int32_t k = 1; k <= a; ++k) {
      const std::int32_t r = pair_row[static_cast<size_t>(solve[static_cast<size_t>(k)])];
      order[k - 1] = r;
      position[r - 1] = k;
    }
  }
  analysis::status_figure(env, -1, nvar_d - nfixed);
  analysis::status_figure(env, -2, numcon_d - nfixed);
  if ((out.status = analysis::check_stop(env)) != 0) return out;
  if (env.trace_level >= 2) {
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
    trace(env, 2, " NO. OF FIXED VARS FOUND:" + fmt_i(nfixed, 10));
  }
  if (nfixed == 0) return out;

  // The roots, in solve order.
  std::int32_t err = 0;
  std::int64_t size = 2 * static_cast<std::int64_t>(nfixed);
  SETBLK(BT_INT, size, ws, env, gen.nonunique_roots_id, err);
  if (err != 0) {
    env.run_error.msg_int[1] = 5;
    out.status = analysis_status::WORKSPACE;
    return out;
  }
  gen.nonunique_roots_count = 0;
  for (std::int32_t k = 1; k <= nfixed; ++k) {
    const std::int32_t r = analysis::rows(ws, env, RT_ORDER)[k - 1];
    const std::int32_t v = block_words(ws, env, gen.var_order_id)[k - 1];
    std::int32_t count = 0, result = 0;
    SECSLV(ws, env, r, v, count, result);
    if (result > 0) {
      env.run_error.msg_int[1] = r;
      env.run_error.msg_int[2] = v;
      env.run_error.msg_int[3] = count;
      env.run_error.msg_int[4] = count > 0 ? r : 0;
      out.status = analysis_status::NO_ROOT;
      return out;
    }
    if (result < 0) {
      std::int32_t* pairs = block_words(ws, env, gen.nonunique_roots_id);
      pairs[2 * gen.nonunique_roots_count] = r;
      pairs[2 * gen.nonunique_roots_count + 1] = v;
      ++gen.nonunique_roots_count;
    }
    std::int32_t& when = analysis::vars(ws, env, VT_FIXED_PASS)[v - 1];
    when = std::min(when, pass);
    analysis::vars(ws, env, VT_MARK)[v - 1] = 4;
    if (stochastic) {
      int_entry(ws, env, env.compiler.tables.vars.stoc_id[VT_STAGE], v) = UNSET_MARK;
      int_entry(ws, env, env.compiler.tables.vars.stoc_id[VT_STAGE2], v) = 0;
    }
    if ((out.status = analysis::check_stop(env)) != 0) return out;
  }
  if (env.trace_level >= 1) {
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
    trace(env, 1, " VARIABLE VALUES:");
    for (std::int32_t v = 1; v <= nvar; ++v) {
      const std::int32_t mark = analysis::vars(ws, env, VT_MARK)[v - 1];
      const double x = reinterpret_cast<const double*>(block_words(ws, env, env.compiler.tables.vars.real_id[VT_VALUE]))[v - 1];
      const std::int32_t when = analysis::vars(ws, env, VT_FIXED_PASS)[v - 1];
      trace(env, 1, std::string(" ") + (mark == 4 ? "F" : mark > 4 ? "P" : " ") + fmt_i(v, 8) + " " +
                        analysis::var_name(ws, env, v, 30) + fmt_g(x, 20, 10) + fmt_i(when, 12));
    }
  }
  return out;
}

}  // namespace

ReductionOutcome REDUCE_FIXED(std::int32_t* ws, TVKTYPE& env, std::int32_t equalities, std::int32_t singletons,
                              std::int32_t pass) {
  if (icell(env, prm::SUBOUT) == 0) {
    trace(env, 1, "SKIPPING REDUCTION DUE TO SUBOUT OPTION...");
    return {};
  }
  try {
    return reduce(ws, env, equalities, singletons, pass);
  } catch (const std::bad_alloc&) {
    env.run_error.msg_int[1] = 5;
    ReductionOutcome out;
    out.status = analysis_status::WORKSPACE;
    return out;
  }
}

}  // namespace tv
