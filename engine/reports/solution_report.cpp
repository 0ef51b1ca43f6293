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
#include "solver/result_summary.h"
#include "solver/solve_driver.h"

namespace tv {

namespace {

constexpr int POLL_EVERY = 100;

struct Report {
  std::int32_t* ws;
  TVKTYPE& env;
  bool show_all;
  bool warnings;
  std::string_view caption;
  std::string_view pattern;
  std::int32_t precision = 7;
  std::int32_t width = 85;   // LINLEN
  bool two_columns = false;  // value and reduced cost (dual price)
  int name_width = 0;
  bool var_header_done = false;
  bool row_header_done = false;
  bool interrupted = false;
  std::int32_t lines = 0;
  std::vector<char> name;    // the name field, name_width characters
  std::string line;          // the line being built
  std::string host_name;     // the name handed to the host

  std::int64_t unit() const { return env.io.output_unit; }
  int field() const { return precision + 13; }
  void print(const std::string& text) { PRINT_LINE(env, unit(), text); }

  void progress() {
    ++lines;
    host().PXBUPDT(&lines);
  }
  // Every 100 variables or rows the host is asked for an interrupt.
  bool poll(std::int64_t count) {
    if (count % POLL_EVERY != 0) return false;
    std::int32_t flag = 0;
    host().USERINTERRUPT(&env.host.host_handle, &flag);
    if (flag == 0) return false;
    PRINT_BLANK_LINES(env, unit(), 1);
    print("<...truncated...>");
    PRINT_BLANK_LINES(env, unit(), 1);
    ERRMSH(ws, env, Msg::UserInterrupt);
    interrupted = true;
    return true;
  }

  // The name and two values to the host: the name field and a NUL.
  void hand_to_host(double a, double b) {
    host_name.assign(name.data(), name.size());
    host_name.push_back('\0');
    host().RECVAR(host_name.data(), 1, &a, &b);
  }

  void variable_header() {
    std::string h;
    if (name_width >= 9) h.append(static_cast<std::size_t>(name_width - 8), ' ');
    h += "Variable";
    h.append(static_cast<std::size_t>(precision + 4), ' ');
    h += "Value";
    if (two_columns) {
      h.append(static_cast<std::size_t>(precision + 1), ' ');
      h += "Reduced Cost";
    }
    print(" " + h);
  }

  void row_header() {
    std::string h;
    if (name_width >= 4) h.append(static_cast<std::size_t>(name_width - 3), ' ');
    h += "Row";
    h.append(static_cast<std::size_t>(std::max(precision - 3, 1)), ' ');
    h += "Slack or Surplus";
    if (two_columns) {
      h.append(static_cast<std::size_t>(std::max(precision - 1, 0)), ' ');
      h += "Dual Price";
    }
    print(" " + h);
  }

  // Appends a value field to the line. A figure that is not available
  // (minus the infinity value) shows as N/A, placed as a number in fixed
  // notation.
  void append_number(double x) {
    const std::size_t at = line.size();
    line.append(static_cast<std::size_t>(field()), ' ');
    if (x <= -env.constants.infinity) {
      std::memcpy(line.data() + line.size() - 7, "N/A", 3);
      return;
    }
    FMTNUM(env, x, line.data() + at, field(), true);
  }

  // The start of a line: the name, or nothing under a caption.
  void start_line() {
    line.assign(1, ' ');
    if (caption.empty()) line.append(name.data(), name.size());
  }

  // PRINT_VAR_LINE for one variable.
  void variable_line(std::int32_t v) {
    double value = 0.0, cost = 0.0;
    GET_VAR_SOLUTION(ws, env, v, value, cost, -1);
    if (value == 0.0 && !show_all) return;
    VAR_NAME(ws, env, v, name.data(), name_width);
    if (!NAME_MATCHES(pattern, std::string_view(name.data(), name.size()))) return;
    hand_to_host(value, cost);
    if (!var_header_done) {
      var_header_done = true;
      variable_header();
    }
    RIGHT_JUSTIFY(name.data(), name_width);
    // Under a caption a line carries the value only.
    start_line();
    append_number(value);
    if (two_columns && caption.empty()) append_number(cost);
    // A zero exponent (E+00) of a value is left out.
    const std::size_t reach = width > 3 ? static_cast<std::size_t>(width - 3) : 0;
    for (std::size_t p = line.find("E+00"); p != std::string::npos && p < reach; p = line.find("E+00", p + 4))
      line.replace(p, 4, "    ");
    print(line);
    progress();
  }

  void row_line(std::int32_t r) {
    double slack = 0.0, dual = 0.0;
    GET_ROW_SOLUTION(ws, env, r, slack, dual, -1);
    if (!show_all && slack != 0.0) return;
    ROW_NAME(ws, env, r, name.data(), name_width);
    if (!NAME_MATCHES(pattern, std::string_view(name.data(), name.size()))) return;
    if (!row_header_done) {
      row_header_done = true;
      PRINT_BLANK_LINES(env, unit(), 1);
      if (caption.empty()) row_header();
    }
    hand_to_host(slack, dual);
    RIGHT_JUSTIFY(name.data(), name_width);
    start_line();
    append_number(slack);
    if (two_columns && caption.empty()) append_number(dual);
    print(line);
    progress();
  }

  // The variables of the report: one name's variables, or all of them in
  // table order (scalars, then set by set, attribute by attribute, member by
  // member).
  bool variables() {
    const CompiledTables& t = env.compiler.tables;
    const bool single_word = !pattern.empty() && pattern.find(' ') == std::string_view::npos &&
                             pattern.find('\0') == std::string_view::npos;
    if (single_word) {
      const NameRef ref = LOOKUP_NAME(ws, env, pattern);
      if (ref.kind == NK_SCALAR) {
        variable_line(ref.index);
        return !poll(ref.index);
      }
      if (ref.kind == NK_ATTRIBUTE) {
        const std::int32_t s = int_entry(ws, env, t.idownr_id, ref.index);
        const std::int32_t b = set_entry(ws, env, ST_INANTR, s);
        const std::int32_t lo = set_entry(ws, env, ST_LASTUB, s);
        const std::int32_t a = set_entry(ws, env, ST_LASTUB, s + 1) - lo;
        const std::int32_t m = member_count(ws, env, s);
        if (b <= 0 || a <= 0) return true;
        const std::int32_t first = b + (ref.index - lo);
        for (std::int64_t v = first; v <= first + static_cast<std::int64_t>(a) * m - 1; v += a) {
          variable_line(static_cast<std::int32_t>(v));
          if (poll(v)) return false;
        }
        return true;
      }
    }
    const std::int32_t scalars = t.names[NK_SCALAR].count;
    for (std::int32_t v = 1; v <= scalars; ++v) {
      variable_line(v);
      if (poll(v)) return false;
    }
    std::int64_t examined = 0;
    for (std::int32_t s = 1; s <= set_count(env); ++s) {
      if (t.set_table_id[ST_LASTUB] <= 0) {
        if (warnings) ERRMSH(ws, env, Msg::SolutionUndefined);
        return false;
      }
      const std::int32_t lo = set_entry(ws, env, ST_LASTUB, s);
      const std::int32_t a = set_entry(ws, env, ST_LASTUB, s + 1) - lo;
      const std::int32_t b = set_entry(ws, env, ST_INANTR, s);
      if (a <= 0 || b <= 0) continue;
      const std::int32_t m = member_count(ws, env, s);
      for (std::int32_t k = 1; k <= a; ++k)
        for (std::int32_t j = 1; j <= m; ++j) {
          variable_line(b + (j - 1) * a + k - 1);
          if (poll(++examined)) return false;
        }
    }
    return true;
  }

  void rows() {
    const std::int32_t n = env.compiler.tables.row_count;
    for (std::int32_t r = 1; r <= n; ++r) {
      if (poll(r)) return;
      row_line(r);
    }
  }

  void run() {
    const SolverState& s = env.solver;
    if (pattern.empty() || pattern == "*") MODEL_STATS_LINES(ws, env, unit());
    if (pattern_has_double_wildcard(pattern)) {
      ERRMSH(ws, env, Msg::MultipleWildcards);
      return;
    }
    bool duals = s.stored_solution_count < 1 && icell(env, prm::DUALCO) > 0;
    if (!solution_loaded(env)) {
      if (warnings) ERRMSH(ws, env, Msg::SolutionUnavailable);
      return;
    }
    if (duals && (s.duals_available & 1) == 0) {
      duals = false;
      if (warnings) ERRMSH(ws, env, Msg::DualUnavailable);
    }
    two_columns = env.generator.objective_row > 0 && duals;
    name_width = two_columns ? width - 2 * precision - 32 : width - precision - 19;
    if (name_width < 1) {
      ERRMSH(ws, env, Msg::ReportTooWide);
      return;
    }
    name.assign(static_cast<std::size_t>(name_width), ' ');
    if (s.solution_status == PX_STATUS_UNKNOWN2 && env.compiler.tables.vars.count == 0) return;
    if (TSTOPT(ws, env) == 0) {
      if (warnings) ERRMSH(ws, env, Msg::SolutionMayBeNonoptimal);
    } else if (env.generator.nonunique_roots_count > 0 && warnings) {
      ERRMSH(ws, env, Msg::NonUniqueRoots);
    }
    const std::int32_t kind = env.compiler.tables.vars.count + env.compiler.tables.row_count;
    host().PXBPOST(&env, &kind, " Building solution report ...", 30);
    if (caption.empty()) {
      PRINT_BLANK_LINES(env, unit(), 1);
      PRINT_MODEL_TITLE(ws, env, unit(), 1);
    } else {
      print(" " + std::string(caption));
      var_header_done = row_header_done = true;
    }
    SLIDE_VECTORS(ws, env);
    if (!variables()) return;
    rows();
    if (interrupted) return;
    PRINT_BLANK_LINES(env, unit(), 1);
    host().PRINTB();
  }
};

}  // namespace

void OUTSOL(std::int32_t* ws, TVKTYPE& env, std::int32_t show_all, std::string_view caption,
            std::string_view pattern, std::int32_t warnings) {
  if (env.compiler.tables.stochastic >= 0) {
    // The statistics of the model and of its deterministic equivalent; the
    // report of the scenarios' solutions is not built yet.
    if (pattern.empty() || pattern == "*") MODEL_STATS_LINES(ws, env, env.io.output_unit);
    not_built("the solution report of a stochastic model (its scenarios)");
  }
  const std::int32_t saved_stop = env.host.stop_code;
  std::int32_t& linlen = icell(env, prm::LINLEN);
  const std::int32_t saved_width = linlen;
  env.host.stop_code = 0;
  Report report{ws, env, (show_all & 1) != 0, (warnings & 1) != 0, caption, pattern, 7, 85, false, 0, false, false,
                false, 0, {}, {}, {}};
  report.precision = std::clamp(icell(env, prm::PRECIS), 1, 17);
  report.width = linlen;
  auto restore = [&] {
    host().PXBREMV();
    env.host.stop_code = saved_stop;
    linlen = saved_width;
  };
  try {
    report.run();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void MODEL_DIMENSIONS(const TVKTYPE& env, std::int32_t counts[8]) {
  std::fill(counts, counts + 8, 0);
  std::int32_t vars = 0, cons = 0, objs = 0;
  if (PXGETDIMENSIONS_COUNT_F(env.run.px_model, vars, cons) != 0) return;
  if (PXGETINFO_F(env.run.px_model, PX_IINFO_NUM_OBJS, &objs) != 0) return;
  const GeneratorState& gen = env.generator;
  const std::int32_t added = gen.scalar.dummy_row;
  counts[0] = std::max(0, vars - added);
  counts[1] = gen.nonlinear_vars;
  counts[2] = gen.integer_var_count;
  // Rows the library added to the loaded model (the cuts that exclude the
  // solutions a K-best run found) are not the model's constraints.
  cons = std::min(cons, gen.solver_cons);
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
  const std::size_t pad = 48 - label.size();
  if (env.generator.posd_rows >= 1) line(label + std::string(pad - 5, ' ') + cls + "/POSD");
  else line(label + std::string(pad, ' ') + cls);
  PRINT_BLANK_LINES(env, unit, 1);
  if (stochastic) {
    line("  Total scenarios/leaf nodes:             " + fmt_i(sp.scenario_count, 14));
    line("  Total random variables:                 " + fmt_i(sp.random_count, 14));
    if (state > 0) line("  Total stages:                           " + fmt_i(state, 14));
    PRINT_BLANK_LINES(env, unit, 1);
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
  if (n[5] > 0) count("  POSD constraints:       ", n[5], n[5] * sp.scenario_count);
  PRINT_BLANK_LINES(env, unit, 1);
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
  const std::string title(reinterpret_cast<const char*>(block_words(ws, env, env.model.title_id)),
                          static_cast<std::size_t>(length));
  const std::int32_t linlen = icell(env, prm::LINLEN);
  if (style == 3) {
    PRINT_LINE(env, unit, " TITLE " + title.substr(0, static_cast<std::size_t>(std::max(linlen - 7, 0))) + ";");
    return;
  }
  PRINT_LINE(env, unit, "  Model Title: " + title.substr(0, static_cast<std::size_t>(std::max(linlen - 14, 0))));
}

void REPORT_NAME_LIST(std::int32_t* ws, TVKTYPE& env) {
  const NameTable& members = env.compiler.tables.members;
  std::int32_t* inserts = env.run_error.msg_int;
  std::int32_t clashes = 0;
  for (std::int32_t k = 1; k <= members.count && clashes < 3; ++k)
    if (LOOKUP_NAME(ws, env, name_cell(ws, env, members.names_id, k)).kind != NK_UNKNOWN) inserts[++clashes] = k;
  if (clashes == 0) return;
  for (std::int32_t k = clashes + 1; k <= 3; ++k) inserts[k] = 0;
  ERRMSH(ws, env, Msg::NamesInModelAndData);
}

}  // namespace tv
