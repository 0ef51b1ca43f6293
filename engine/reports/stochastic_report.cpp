/*
 * Builds the report of a stochastic model in one fixed sequence, from the statistics down to the
 * scenarios. StochasticReport::run makes the checks, walks the variable table once for the
 * ordinary and once for the fixed variables of stage 0, with the shared rows in between, and then
 * hands over to the staging, distribution and scenario reports. The passes share one SolutionLines
 * object and the header flags; a stop request makes a pass return false, which ends the run.
 */
#include "reports/stochastic_report.h"

#include <algorithm>
#include <string>

#include "data/name_patterns.h"
#include "generator/generate_model.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "model/model_tables.h"
#include "pelka_constants.h"
#include "reports/scenario_reports.h"
#include "reports/scenario_store.h"
#include "reports/solution_lines.h"
#include "reports/solution_report.h"
#include "reports/stochastic_sections.h"

namespace tv {

namespace {

// The first five members are set by position in STOCHASTIC_SOLUTION_REPORT, so their order must
// match the braced list there.
struct StochasticReport {
  SolutionLines out;
  bool show_all;
  bool warnings;
  std::string_view caption;
  bool chart_skip;
  bool duals = false;
  bool var_header_done = false;
  bool row_header_done = false;

  std::int32_t* ws() { return out.ws; }
  TVKTYPE& env() { return out.env; }
  bool whole() const { return out.pattern.empty() || out.pattern == "*"; }
  std::int32_t state() { return env().compiler.tables.stochastic; }

  // Without a stage table each variable counts as stage 0. Random variables hold the complement of
  // their stage, so one of stage 1 reads as -2 and is not taken for stage 0.
  std::int32_t stage_of(std::int32_t v) {
    const std::int32_t id = env().compiler.tables.vars.stoc_id[VT_STAGE];
    return id > 0 ? block_words(ws(), env(), id)[v - 1] : 0;
  }

  // One pass over the variables: those of stage 0, ordinary or fixed.
  bool variables(bool fixed_pass) {
    bool ok = true;
    for_each_variable(
        out, warnings,
        [&](std::int32_t v, std::int64_t examined) {
          // chart_skip drops variables from the ordinary pass alone; the fixed pass lists its own
          // regardless.
          if (stage_of(v) == 0 && fixed_or_parameter(ws(), env(), v) == fixed_pass && (fixed_pass || !chart_skip)) {
            VarLine how;
            how.duals = duals && !fixed_pass;
            how.header_done = &var_header_done;
            how.full_lines = caption.empty();
            how.show_all = show_all;
            PRINT_VAR_LINE(out, v, how);
          }
          // Polled for skipped variables as well, so a long run of later-stage ones can still be
          // interrupted.
          return !out.poll(examined);
        },
        ok);
    return ok;
  }

  // The rows of stage 0 that the scenarios share.
  bool rows() {
    TVKTYPE& e = env();
    const GeneratedTables& g = e.generator.tables;
    // With nothing generated beyond the fixed rows there is nothing to list, which counts as
    // success.
    if (g.numcon <= g.nfixed) return true;
    const bool two = e.generator.objective_row != 0 && duals;
    for (std::int32_t r = 1; r <= e.compiler.tables.row_count; ++r) {
      if (out.poll(r)) return false;
      // In a chance-constrained model, rows marked as random differ by scenario and are left out
      // here.
      if (state() == 0 && g.row_int_id[RT_RANDOM] > 0 && block_words(ws(), e, g.row_int_id[RT_RANDOM])[r - 1] >= 1)
        continue;
      // The range test must come first: rows beyond numcon are not looked up in the position
      // table.
      if (r > g.numcon || block_words(ws(), e, g.row_int_id[RT_POSITION])[r - 1] <= g.nfixed) continue;
      if (r == e.generator.objective_row) continue;
      // Without a row stage table no row is skipped on this ground.
      if (g.row_stoc_id[RT_STAGE] > 0 && block_words(ws(), e, g.row_stoc_id[RT_STAGE])[r - 1] != 0) continue;
      PRINT_ROW_LINE(out, r, two, show_all, !caption.empty(), row_header_done);
    }
    return true;
  }

  void list_heading(const char* title, const char* rule) {
    out.print(std::string(" ") + title);
    out.print(std::string(" ") + rule);
    PRINT_BLANK_LINES(env(), out.unit(), 1);
  }

  // Looks at the whole variable table, whatever the pattern, to decide on the second heading.
  bool any_fixed_or_parameter() {
    for (std::int32_t v = 1; v <= env().compiler.tables.vars.count; ++v)
      if (fixed_or_parameter(ws(), env(), v)) return true;
    return false;
  }

  // The scenarios' reports and how they ended.
  void scenarios() {
    TVKTYPE& e = env();
    std::int32_t status = 0;
    // A scenario that a calculation section selected is reported alone, and
    // stays the current one.
    if (const std::int32_t k = e.generator.stochastic.selected_scenario; k > 0) {
      SCENARIO_REPORT(ws(), e, k, show_all, out.pattern, status);
      e.generator.stochastic.selected_scenario = k;
    } else {
      SCENARIO_SOLUTIONS(ws(), e, show_all, out.pattern, status);
    }
    // Only status 0 reaches the closing lines below. The three named failures give a message
    // alone, while other codes count as an interruption and mark the listing as cut off.
    switch (status) {
      case 0: break;
      case scenario_status::WORKSPACE: ERRMSH(ws(), e, Msg::GeneratorOutOfMemory); return;
      case scenario_status::LIBRARY: ERRMSH(ws(), e, Msg::ApiError); return;
      case scenario_status::ROW_VALUE: ERRMSH(ws(), e, Msg::UndefinedArithmetic); return;
      default:
        PRINT_BLANK_LINES(e, out.unit(), 1);
        out.print("<...truncated...>");
        PRINT_BLANK_LINES(e, out.unit(), 1);
        ERRMSH(ws(), e, Msg::UserInterrupt);
        return;
    }
    PRINT_BLANK_LINES(e, out.unit(), 1);
    host().PRINTB();
  }

  void run() {
    TVKTYPE& e = env();
    const SolverState& s = e.solver;
    if (whole()) MODEL_STATS_LINES(ws(), e, out.unit());
    if (pattern_has_double_wildcard(out.pattern)) {
      ERRMSH(ws(), e, Msg::MultipleWildcards);
      return;
    }
    // Duals need a model without integer variables and a positive state, so a chance-constrained
    // model (state 0) has none.
    duals = icell(e, prm::DUALCO) > 0 && e.generator.integer_var_count < 1 && state() > 0;
    // Without a stochastic solve there are no scenarios to report.
    if (e.generator.stochastic.store.scenarios <= 0) {
      if (warnings) ERRMSH(ws(), e, Msg::SolutionUnavailable);
      return;
    }
    if (duals && (s.duals_available & 1) == 0) {
      duals = false;
      if (warnings) ERRMSH(ws(), e, Msg::DualUnavailable);
    }
    if (out.name_width(e.generator.objective_row != 0 && duals) < 1) {
      ERRMSH(ws(), e, Msg::ReportTooWide);
      return;
    }
    if (!open_solution_report(out, warnings, caption, var_header_done, row_header_done)) return;
    if (whole() && show_all) CCP_SETS_REPORT(ws(), e);
    list_heading(" Stage 0 Solution", " ----------------");
    if (!variables(false) || !rows()) return;
    if (any_fixed_or_parameter()) {
      PRINT_BLANK_LINES(e, out.unit(), 1);
      list_heading(" Fixed Variables/Parameters", " --------------------------");
      // One value column, its names as wide as beside two.
      std::int32_t& linlen = icell(e, prm::LINLEN);
      const std::int32_t width = linlen;
      // With precision 7 the line shrinks by 20, say from 80 to 60, in place of the missing dual
      // column.
      if (icell(e, prm::DUALCO) > 0) linlen -= out.precision + 13;
      // Cleared so that the second list can get its own column header; with a caption the flag
      // stays as it is.
      if (caption.empty()) var_header_done = false;
      const bool ok = variables(true);
      // Put back before the result is tested, so an interrupted pass leaves the width right too.
      // If an exception passes through, OUTSOL_CHARTS restores it.
      linlen = width;
      if (!ok) return;
    }
    const std::int32_t st = s.solution_status;
    // In these states the report ends with stage 0, without the staging, distribution and scenario
    // parts.
    if (st == PX_STATUS_UNKNOWN2 || st == PX_STATUS_UNLOADED || st == PX_STATUS_LOADED) {
      PRINT_BLANK_LINES(e, out.unit(), 1);
      host().PRINTB();
      return;
    }
    host().PXBREMV();
    // An empty pattern brings these reports whatever show_all says; "*" needs show_all as well.
    if (out.pattern.empty() || (out.pattern == "*" && show_all)) {
      STAGING_REPORT(ws(), e);
      RV_DISTRIBUTION_REPORT(ws(), e);
    }
    scenarios();
  }
};

}  // namespace

void STOCHASTIC_SOLUTION_REPORT(std::int32_t* ws, TVKTYPE& env, std::int32_t show_all, std::string_view caption,
                                std::string_view pattern, std::int32_t warnings, std::int32_t chart_skip) {
  StochasticReport report{SolutionLines(ws, env, pattern), (show_all & 1) != 0, (warnings & 1) != 0, caption,
                          (chart_skip & 1) != 0};
  report.run();
}

}  // namespace tv
