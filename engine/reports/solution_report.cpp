/*
 * Prints the solution of an ordinary model and the smaller text blocks that accompany it. OUTSOL
 * forwards to OUTSOL_CHARTS, which saves the stop code and the line length, picks the stochastic
 * builder or the Report struct by the stochastic state, and puts both values back on normal and
 * exceptional exit. Report makes its checks first, then lists variables, then rows, all through
 * one SolutionLines object that carries the pattern, the output unit and the interruption state.
 * The statistics block takes its figures from MODEL_DIMENSIONS and serves the stochastic builder
 * too. The title and name-clash functions stand apart from that path.
 */
#include "reports/solution_report.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "data/name_patterns.h"
#include "generator/generate_model.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/stop_check.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/name_table.h"
#include "model/solution_values.h"
#include "reports/solution_lines.h"
#include "reports/stochastic_report.h"
#include "solver/result_summary.h"
#include "solver/solve_driver.h"

namespace tv {

namespace {

// The ordinary builder: every variable in table order, then every row.
struct Report {
  // OUTSOL_CHARTS fills the first four members by position in a braced list, so their order must
  // match that call.
  SolutionLines out;
  bool show_all;
  bool warnings;
  std::string_view caption;
  bool two_columns = false;  // value and reduced cost (dual price)
  bool var_header_done = false;
  bool row_header_done = false;

  std::int32_t* ws() { return out.ws; }
  TVKTYPE& env() { return out.env; }

  // The header flag goes in by address, so its state carries over from one variable line to the
  // next. A caption turns full lines off.
  void variable_line(std::int32_t v) {
    VarLine how;
    how.duals = two_columns;
    how.header_done = &var_header_done;
    how.full_lines = caption.empty();
    how.show_all = show_all;
    PRINT_VAR_LINE(out, v, how);
  }

  // The callback returns false to end the walk once poll asks for a stop. The result tells run()
  // whether it may go on to the rows.
  bool variables() {
    bool ok = true;
    for_each_variable(
        out, warnings,
        [&](std::int32_t v, std::int64_t examined) {
          variable_line(v);
          return !out.poll(examined);
        },
        ok);
    return ok;
  }

  void rows() {
    const std::int32_t n = env().compiler.tables.row_count;
    for (std::int32_t r = 1; r <= n; ++r) {
      if (out.poll(r)) return;
      PRINT_ROW_LINE(out, r, two_columns, show_all, !caption.empty(), row_header_done);
    }
  }

  void run() {
    TVKTYPE& e = env();
    const SolverState& s = e.solver;
    // The statistics come before the checks below, so a whole-model report shows them even when no
    // solution can be listed.
    if (out.pattern.empty() || out.pattern == "*") MODEL_STATS_LINES(ws(), e, out.unit());
    if (pattern_has_double_wildcard(out.pattern)) {
      ERRMSH(ws(), e, Msg::MultipleWildcards);
      return;
    }
    // Duals are wanted only while no solution is stored and DUALCO is positive; the availability
    // bit is tested separately below, so that its message appears just when duals were asked for.
    bool duals = s.stored_solution_count < 1 && icell(e, prm::DUALCO) > 0;
    if (!solution_loaded(e)) {
      if (warnings) ERRMSH(ws(), e, Msg::SolutionUnavailable);
      return;
    }
    // Missing duals do not end the report; it goes on with the value column alone.
    if (duals && (s.duals_available & 1) == 0) {
      duals = false;
      if (warnings) ERRMSH(ws(), e, Msg::DualUnavailable);
    }
    // Must be settled before name_width, because the second number column takes room away from the
    // names.
    two_columns = e.generator.objective_row > 0 && duals;
    if (out.name_width(two_columns) < 1) {
      ERRMSH(ws(), e, Msg::ReportTooWide);
      return;
    }
    if (!open_solution_report(out, warnings, caption, var_header_done, row_header_done)) return;
    if (!variables()) return;
    rows();
    // rows() returns nothing, so an interruption inside it is read from the shared state; the
    // closing blank line and the PRINTB call are then left out.
    if (out.interrupted) return;
    PRINT_BLANK_LINES(e, out.unit(), 1);
    host().PRINTB();
  }
};

}  // namespace

void OUTSOL(std::int32_t* ws, TVKTYPE& env, std::int32_t show_all, std::string_view caption, std::string_view pattern,
            std::int32_t warnings) {
  OUTSOL_CHARTS(ws, env, show_all, caption, pattern, warnings, 0);
}

void OUTSOL_CHARTS(std::int32_t* ws, TVKTYPE& env, std::int32_t show_all, std::string_view caption,
                   std::string_view pattern, std::int32_t warnings, std::int32_t chart_skip) {
  const std::int32_t saved_stop = env.host.stop_code;
  // A reference into the parameter table, so that restore() writes the saved width back to the
  // live cell. The stochastic builder narrows this cell for a while.
  std::int32_t& linlen = icell(env, prm::LINLEN);
  const std::int32_t saved_width = linlen;
  // Cleared so that a stop code left from earlier work does not count against this report; the old
  // code returns at the end.
  env.host.stop_code = 0;
  auto restore = [&] {
    host().PXBREMV();
    env.host.stop_code = saved_stop;
    linlen = saved_width;
  };
  try {
    if (env.compiler.tables.stochastic >= 0) {
      STOCHASTIC_SOLUTION_REPORT(ws, env, show_all, caption, pattern, warnings, chart_skip);
    } else {
      Report report{SolutionLines(ws, env, pattern), (show_all & 1) != 0, (warnings & 1) != 0, caption};
      report.run();
    }
  } catch (...) {
    // An exception passes on to the caller, but not before the stop code and line length are back
    // in place.
    restore();
    throw;
  }
  restore();
}

void MODEL_DIMENSIONS(const TVKTYPE& env, std::int32_t counts[8]) {
  // Zeroed first, so that either early return below leaves all eight counts at 0.
  std::fill(counts, counts + 8, 0);
  std::int32_t vars = 0, cons = 0, objs = 0;
  if (PXGETDIMENSIONS_COUNT_F(env.run.px_model, vars, cons) != 0) return;
  if (PXGETINFO_F(env.run.px_model, PX_IINFO_NUM_OBJS, &objs) != 0) return;
  const GeneratorState& gen = env.generator;
  // The added row is taken out of the variable, constraint and nonzero counts alike; std::max
  // keeps a small model from showing a negative figure.
  const std::int32_t added = gen.scalar.dummy_row;
  counts[0] = std::max(0, vars - added);
  counts[1] = gen.nonlinear_vars;
  counts[2] = gen.integer_var_count;
  // Rows the library added to the loaded model (the cuts that exclude the
  // solutions a K-best run found) are not the model's constraints.
  cons = std::min(cons, gen.solver_cons);
  // The objective row counts as a constraint. With 12 loaded rows, 10 generated, an objective and
  // dummy_row 1, the count is 10 + 1 - 1 = 10.
  counts[3] = std::max(0, cons + (gen.objective_row != 0 ? 1 : 0) - added);
  counts[4] = gen.nonlinear_rows;
  counts[5] = gen.posd_rows;
  counts[6] = std::max(0, gen.nonzeros - added);
  counts[7] = gen.nonlinear_nonzeros;
}

void MODEL_STATS_LINES(std::int32_t* ws, TVKTYPE& env, std::int64_t unit) {
  (void)ws;
  if (icell(env, prm::TERSEO) > 0) return;
  std::int32_t n[8];
  MODEL_DIMENSIONS(env, n);
  auto line = [&](const std::string& text) { PRINT_LINE(env, unit, text); };
  const std::string cls(MODEL_CLASS_NAME(env.generator.model_class));
  // A stochastic model: its kind, and the counts of its deterministic
  // equivalent beside the model's own.
  const std::int32_t state = env.compiler.tables.stochastic;
  const StochasticData& sp = env.generator.stochastic;
  const bool stochastic = state >= 0;
  if (stochastic)
    line("  Stochastic Model Class:" + std::string(state == 0   ? "             CHANCE-CONSTRAINED"
                                                   : state == 1 ? "        SINGLE-STAGE STOCHASTIC"
                                                                : "         MULTI-STAGE STOCHASTIC"));
  const std::string label = stochastic ? "  Deteq Model Class:" : "  Model Class:";
  // The class name starts after 48 columns under either label: 14 characters take 34 blanks, 20
  // take 28. With POSD rows five blanks fewer make room for the suffix "/POSD".
  const std::size_t pad = 48 - label.size();
  if (env.generator.posd_rows >= 1) line(label + std::string(pad - 5, ' ') + cls + "/POSD");
  else line(label + std::string(pad, ' ') + cls);
  PRINT_BLANK_LINES(env, unit, 1);
  if (stochastic) {
    line("  Total scenarios/leaf nodes:             " + fmt_i(sp.scenario_count, 14));
    line("  Total random variables:                 " + fmt_i(sp.random_count, 14));
    // The state doubles as the number of stages when positive; state 0, the chance-constrained
    // kind, has no such line.
    if (state > 0) line("  Total stages:                           " + fmt_i(state, 14));
    PRINT_BLANK_LINES(env, unit, 1);
    // The labels below are 26 characters long and the count fields 15 wide, so "Core" ends in
    // column 41 and "Deteq" in column 56, over the last digits.
    line(std::string(37, ' ') + "Core" + std::string(10, ' ') + "Deteq");
  }
  // The deterministic equivalent's count beside the model's.
  const std::int32_t* dq = sp.deteq_counts;
  auto count = [&](const char* text, std::int32_t own, std::int32_t deteq) {
    line(std::string(text) + fmt_i(own, 15) + (stochastic ? fmt_i(deteq, 15) : std::string()));
  };
  count("  Total variables:        ", n[0], dq[0]);
  count("  Nonlinear variables:    ", n[1], dq[1]);
  count("  Integer variables:      ", n[2], dq[2]);
  PRINT_BLANK_LINES(env, unit, 1);
  count("  Total constraints:      ", n[3], dq[3]);
  count("  Nonlinear constraints:  ", n[4], dq[4]);
  // The deterministic equivalent has no stored POSD count, so the model's own is multiplied by the
  // scenarios: 2 constraints over 5 scenarios give 10.
  if (n[5] > 0) count("  POSD constraints:       ", n[5], n[5] * sp.scenario_count);
  PRINT_BLANK_LINES(env, unit, 1);
  // From here the index into dq is one behind that into n, because dq has no POSD entry.
  count("  Total nonzeros:         ", n[6], dq[5]);
  count("  Nonlinear nonzeros:     ", n[7], dq[6]);
  PRINT_BLANK_LINES(env, unit, 1);
  if (icell(env, prm::TERSEO) == 0 && icell(env, prm::LNRISE) != 1) {
    std::int32_t constraints = 0, variables = 0, integers = 0;
    USER_MODEL_COUNTS(env, constraints, variables, integers);
    if (constraints + variables + integers > 0) {
      line(" Linearization components added:");
      if (constraints > 0) line(" " + std::string("     Constraints:           ") + free_int(constraints));
      if (variables > 0) line(" " + std::string("     Variables:             ") + free_int(variables));
      if (integers > 0) line(" " + std::string("     Integers:              ") + free_int(integers));
      PRINT_BLANK_LINES(env, unit, 1);
    }
  }
  PRINT_BLANK_LINES(env, unit, 1);
}

void PRINT_MODEL_TITLE(std::int32_t* ws, TVKTYPE& env, std::int64_t unit, std::int32_t style) {
  const std::int32_t length = env.model.title_len;
  if (length <= 0 || env.model.title_id <= 0) return;
  // The title is cut out of the workspace block by its stored length, so it needs no terminating
  // null.
  const std::string title(reinterpret_cast<const char*>(block_words(ws, env, env.model.title_id)),
                          static_cast<std::size_t>(length));
  const std::int32_t linlen = icell(env, prm::LINLEN);
  if (style == 3) {
    // std::max keeps a very short line length from going negative, which as an unsigned size would
    // let the whole title through.
    PRINT_LINE(env, unit, " TITLE " + title.substr(0, static_cast<std::size_t>(std::max(linlen - 7, 0))) + ";");
    return;
  }
  PRINT_LINE(env, unit, "  Model Title: " + title.substr(0, static_cast<std::size_t>(std::max(linlen - 14, 0))));
}

void REPORT_NAME_LIST(std::int32_t* ws, TVKTYPE& env) {
  const NameTable& members = env.compiler.tables.members;
  std::int32_t* inserts = env.run_error.msg_int;
  std::int32_t clashes = 0;
  // Stops at the third clash. The inserts are filled from index 1, hence the increment before use.
  for (std::int32_t k = 1; k <= members.count && clashes < 3; ++k)
    if (LOOKUP_NAME(ws, env, name_cell(ws, env, members.names_id, k)).kind != NK_UNKNOWN) inserts[++clashes] = k;
  if (clashes == 0) return;
  // Unused inserts are set to 0 so that no number from an earlier message remains. If members 4
  // and 9 clash, the three are 4, 9, 0.
  for (std::int32_t k = clashes + 1; k <= 3; ++k) inserts[k] = 0;
  ERRMSH(ws, env, Msg::NamesInModelAndData);
}

}  // namespace tv
