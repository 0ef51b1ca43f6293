/*
 * Prints the solution of a stochastic model scenario by scenario and hands its values to the host.
 * SCENARIO_SOLUTIONS gets the count from the solver library and calls SCENARIO_REPORT from 1
 * upwards until a status is not 0. SCENARIO_REPORT builds a ScenarioReport, whose run loads the
 * scenario into the current-solution blocks and then prints the sections from them. The load must
 * come first: the sections read what it leaves, and the parts it reports missing decide which of
 * them appear. PRECIS and LINLEN are shared parameter cells that are changed for a moment and put
 * back.
 */
#include "reports/scenario_reports.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "binding/binding.h"
#include "data/name_patterns.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/stop_check.h"
#include "kernel/text_format.h"
#include "model/model_names.h"
#include "model/name_table.h"
#include "model/solution_values.h"
#include "pelka_constants.h"
#include "reports/scenario_store.h"
#include "reports/solution_lines.h"
#include "solver/result_summary.h"

namespace tv {

namespace {

// Number of items between two looks at the stop check.
constexpr int STOP_EVERY = 100;
constexpr int PROBABILITY_FIELD = 24;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

// A number as the header shows it: the report field, left-justified and
// trimmed.
std::string header_number(const TVKTYPE& env, double x) {
  std::string s = fmtnum(env, x, PROBABILITY_FIELD, false);
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// One object serves one scenario. The variable sections pass the address of header_done with each
// line, so they share one heading state until run clears it.
struct ScenarioReport {
  SolutionLines out;
  std::int32_t k;
  bool all;
  bool dual_column = false;
  std::int32_t parts = 0;
  bool header_done = false;

  TVKTYPE& env() { return out.env; }
  std::int32_t state() { return env().compiler.tables.stochastic; }
  void item_line(const std::string& text) { out.print(" " + text); }
  bool stopped() { return CHECK_STOP(env()) != STOP_NONE; }

  // The header, with the objective when the scenario loaded whole
  // in a model with stages. False when the line is too narrow for it.
  bool header() {
    TVKTYPE& e = env();
    const std::string number = std::to_string(k);
    std::string p = header_number(e, e.generator.stochastic.scenario_probability);
    if (parts != 0 || state() == 0) {
      item_line(" Scenario: " + number + "   Probability: " + p);
      item_line(" " + std::string(number.size() + p.size() + 26, '-'));
      return true;
    }
    const double objective = e.generator.stochastic.scenario_objective;
    std::string t = header_number(e, objective);
    const int linlen = icell(e, prm::LINLEN);
    // The 42 is the fixed text of the line with its two leading blanks, so need is the full width
    // of the header line.
    const int need = static_cast<int>(number.size() + p.size() + t.size()) + 42;
    if (linlen < need) {
      // Two numbers can give up digits, so the excess is made even and halved: a need of 85
      // against a LINLEN of 80 gives 5, rounded up to 6, and PRECIS drops by 3. Below 3 the header
      // is given up. Both paths restore PRECIS before they print.
      int excess = need - linlen;
      if (excess % 2 != 0) ++excess;
      std::int32_t& precision = icell(e, prm::PRECIS);
      const std::int32_t saved = precision;
      precision -= excess / 2;
      if (precision < 3) {
        precision = saved;
        out.print(" <WARNING: Output field width too small>");
        return false;
      }
      p = header_number(e, e.generator.stochastic.scenario_probability);
      t = header_number(e, objective);
      precision = saved;
    }
    item_line(" Scenario: " + number + "   Probability: " + p + "   Objective: " + t);
    item_line(" " + std::string(number.size() + p.size() + t.size() + 40, '-'));
    return true;
  }

  int name_width() const { return out.name_width(dual_column); }

  // The outcomes of the random variables.
  bool random_variables() {
    TVKTYPE& e = env();
    const GeneratorState& g = e.generator;
    // The random variables take the last m explicit positions of the order. With nfixed 2,
    // explicit_vars 7 and m 3, first is 6 and positions 7 to 9 are read.
    const std::int32_t m = g.stochastic.random_count, first = g.tables.nfixed + g.explicit_vars - m;
    std::int32_t& linlen = icell(e, prm::LINLEN);
    for (std::int32_t j = 1; j <= m; ++j) {
      VarLine how;
      how.header_done = &header_done;
      how.label = "Random Variable";
      how.recvar_index = k;
      // The name column keeps the width it has beside a dual column.
      if (dual_column) linlen -= out.precision + 13;
      PRINT_VAR_LINE(out, block_words(out.ws, e, g.var_order_id)[first + j - 1], how);
      // Undone before the stop test, where the loop may return and would otherwise leave LINLEN
      // narrowed.
      if (dual_column) linlen += out.precision + 13;
      if (j % STOP_EVERY == 0 && stopped()) return false;
    }
    return true;
  }

  // The decision variables (only handed to the host in a model of
  // chance-constrained sets alone, whose sets show instead).
  bool decisions(bool ccp_only) {
    TVKTYPE& e = env();
    const GeneratorState& g = e.generator;
    // The order holds the fixed variables before these columns and the random variables after
    // them; the loop passes over both.
    const std::int32_t f = g.tables.nfixed, columns = g.explicit_vars - g.stochastic.random_count;
    for (std::int32_t p = f + 1; p <= f + columns; ++p) {
      const std::int32_t x = block_words(out.ws, e, g.var_order_id)[p - 1];
      double value = 0.0, cost = 0.0;
      GET_VAR_SOLUTION(out.ws, e, x, value, cost, -1);
      // Without all, a zero value is kept from the host as well as from the report.
      if (all || value != 0.0) {
        VarLine how;
        how.duals = dual_column;
        how.header_done = &header_done;
        how.recvar_index = k;
        how.print = !ccp_only;
        PRINT_VAR_LINE(out, x, how);
      }
      if ((p - f) % STOP_EVERY == 0 && stopped()) return false;
    }
    return true;
  }

  // Each chance-constrained set satisfied or not in the scenario.
  void ccp_status() {
    TVKTYPE& e = env();
    const StochasticData& d = e.generator.stochastic;
    const int j = name_width(), precision = out.precision;
    // The paddings differ so that the words end in one column, precision + 9 past the name: 3 + 6
    // for "Status", 2 + 7 for "UNKNOWN", 0 + 9 for "SATISFIED" and -2 + 11 for "UNSATISFIED".
    item_line(blanks(j - 7) + "CCP Set" + blanks(precision + 3) + "Status");
    for (std::int32_t c = 1; c <= d.chance_sets.count; ++c) {
      const std::string name(name_cell(out.ws, e, d.chance_sets.names_id, c));
      const std::string lead = blanks(j - static_cast<int>(name.size())) + name;
      double v = 0.0;
      // The library counts scenarios and sets from 0. A failed query marks this set alone and the
      // list goes on; a violation within ABSINT counts as satisfied.
      if (PXGETSTOCCCPINFO_F(e.run.px_model, PX_DSINFO_CCP_VIOLATION, k - 1, c - 1, &v) != 0)
        item_line(lead + blanks(precision + 2) + "UNKNOWN");
      else if (std::fabs(v) <= dcell(e, prm::ABSINT)) item_line(lead + blanks(precision) + "SATISFIED");
      else item_line(lead + blanks(precision - 2) + "UNSATISFIED");
    }
  }

  // The rows, the objective's only handed to the host.
  bool rows() {
    TVKTYPE& e = env();
    const GeneratorState& g = e.generator;
    const GeneratedTables& t = g.tables;
    const int j = name_width(), precision = out.precision;
    const bool duals = (e.solver.duals_available & 1) != 0;
    const std::int32_t random_id = t.row_int_id[RT_RANDOM];
    bool row_header = false;
    for (std::int32_t p = t.nfixed + 1; p <= t.numcon; ++p) {
      const std::int32_t r = block_words(out.ws, e, t.row_int_id[RT_ORDER])[p - 1];
      // A model of chance-constrained sets alone shows the rows that hold
      // random variables: the others are the same in every scenario.
      const bool shown = !(state() == 0 && random_id > 0 && block_words(out.ws, e, random_id)[r - 1] == 0);
      double slack = 0.0, dual = 0.0;
      GET_ROW_SOLUTION(out.ws, e, r, slack, dual, -1);
      if (all || slack == 0.0) {
        char buffer[800];
        const int n = std::max(ROW_NAME(out.ws, e, r, buffer, static_cast<int>(sizeof buffer)), 0);
        const std::string name(buffer, static_cast<std::size_t>(n));
        out.name.assign(name.begin(), name.end());
        // The pattern is tested against the full name, before it is cut for the line or for the
        // host.
        if (NAME_MATCHES(out.pattern, name)) {
          // A row that fails this test is still handed to the host below.
          if (r != g.objective_row && shown) {
            // The heading waits for the first printed row, so a pattern that matches nothing
            // leaves no empty table.
            if (!row_header) {
              row_header = true;
              PRINT_BLANK_LINES(e, out.unit(), 1);
              std::string h = blanks(j - 3) + "Row" + blanks(precision + 4) + "Value";
              if (duals) h += blanks(precision + 3) + "Dual Price";
              item_line(h);
            }
            // With j = 8, a name of 10 characters prints its characters 1 to 8, while the host
            // gets 3 to 10.
            out.line = " " + blanks(j - n) + name.substr(0, static_cast<std::size_t>(std::min(j, n))) + "    ";
            out.append_number(slack, precision + 9);
            if (duals) out.append_number(dual, precision + 13);
            out.print(out.line);
            out.progress();
          }
          // The host gets the name's last J characters and the scenario.
          out.name.assign(name.begin() + std::max(n - j, 0), name.end());
          out.hand_to_host(slack, 0.0, k);
        }
      }
      if ((p - t.nfixed) % STOP_EVERY == 0 && stopped()) return false;
    }
    return true;
  }

  std::int32_t run() {
    TVKTYPE& e = env();
    // Bit 0 is tested because available duals are marked with -1, which has that bit set. Models
    // without stages or with integer variables are left out, as the load fetches no duals for
    // them.
    dual_column = icell(e, prm::DUALCO) == 1 && e.generator.objective_row != 0 && (e.solver.duals_available & 1) != 0 &&
                  e.generator.integer_var_count < 1 && state() > 0;
    std::int32_t status = 0;
    // A failed load ends the report before anything is printed.
    LOAD_SCENARIO_SOLUTION(out.ws, e, k, parts, status);
    if (status != 0) return status;
    PRINT_BLANK_LINES(e, out.unit(), 1);
    // Too narrow a line drops this scenario's report but returns 0, so SCENARIO_SOLUTIONS goes on
    // to the next one.
    if (!header()) return 0;
    if (parts > 0) out.print(" <WARNING: All or part of scenario's solution not available>");
    PRINT_BLANK_LINES(e, out.unit(), 1);
    if (parts != scenario_parts::OUTCOMES && parts != scenario_parts::NOTHING_LOADED && !random_variables())
      return SCENARIO_REPORT_STOPPED;
    PRINT_BLANK_LINES(e, out.unit(), 1);
    // Cleared so that the decision variables can get a heading of their own after the random
    // variables.
    header_done = false;
    // A pattern other than "*" turns this off: the matching variables are then printed and the
    // status of the sets is not.
    const bool ccp_only = e.generator.stochastic.chance_sets.count > 0 && state() == 0 &&
                          (out.pattern.empty() || out.pattern == "*");
    if (parts < scenario_parts::PRIMAL && !decisions(ccp_only)) return SCENARIO_REPORT_STOPPED;
    if (parts <= scenario_parts::OUTCOMES) {
      if (ccp_only) ccp_status();
      header_done = false;
      if (!rows()) return SCENARIO_REPORT_STOPPED;
    }
    return 0;
  }
};

}  // namespace

void SCENARIO_REPORT(std::int32_t* ws, TVKTYPE& env, std::int32_t k, bool all, std::string_view pattern,
                     std::int32_t& status) {
  // Leaves status untouched for a model that is not stochastic, so the caller sets it first.
  if (env.compiler.tables.stochastic < 0) return;
  std::int32_t& precision = icell(env, prm::PRECIS);
  const std::int32_t saved = precision;
  ScenarioReport report{SolutionLines(ws, env, pattern), k, all};
  // PRECIS is put back whether run returns or throws, since later output reads the same cell.
  try {
    status = report.run();
  } catch (...) {
    precision = saved;
    throw;
  }
  precision = saved;
}

void SCENARIO_SOLUTIONS(std::int32_t* ws, TVKTYPE& env, bool all, std::string_view pattern, std::int32_t& status) {
  status = 0;
  // Called on each way out, also where no progress box was posted.
  auto finish = [] { host().PXBREMV(); };
  if (env.compiler.tables.stochastic >= 0) {
    double count = 0.0;
    if (const int rc = PXGETSTOCINFO_F(env.run.px_model, PX_DSINFO_NUM_SCENARIOS, 0, &count); rc > 0) {
      env.run_error.msg_int[1] = rc;
      env.text.msg_text1.set("PXgetStocInfo");
      status = scenario_status::LIBRARY;
      finish();
      return;
    }
    // Bounded before the cast, because converting a double beyond the 32-bit range is undefined.
    const auto n = static_cast<std::int32_t>(std::min(count, 2147483647.0));
    // The 26 counts the 25 characters of the text and the NUL written out in the literal.
    host().PXBPOST(&env, &n, " Processing scenarios ...\0", 26);
    try {
      for (std::int32_t i = 1, done = 0; i <= n; ++i) {
        SCENARIO_REPORT(ws, env, i, all, pattern, status);
        if (status != 0) break;
        // Counts finished reports, so the box does not advance for a scenario that failed or was
        // stopped.
        ++done;
        host().PXBUPDT(&done);
      }
    } catch (...) {
      finish();
      throw;
    }
  }
  finish();
}

}  // namespace tv
