/*
 * Builds the variable and row lines of the solution reports, prints them and hands the same names
 * and values to the host. A report is opened first, which slides the solution vectors into place
 * and settles whether column headers are still wanted. A walk over the variables then calls back
 * once per variable, and the line routines filter by name pattern and value before they print.
 * They share one SolutionLines object, whose name and line buffers are overwritten for every line,
 * so nothing in them outlives the next call.
 */
#include "reports/solution_lines.h"

#include <algorithm>
#include <cstring>

#include "data/name_patterns.h"
#include "generator/generate_model.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/text_format.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/solution_values.h"
#include "model/value_storage.h"
#include "pelka_constants.h"
#include "reports/solution_report.h"
#include "solver/result_summary.h"
#include "solver/solve_driver.h"

namespace tv {

namespace {

constexpr int POLL_EVERY = 100;

// The title ends where the right-justified names end. "Value" then closes precision + 9 columns
// later, 4 short of the field's end, because a value field keeps its last 4 columns for an
// exponent. "Reduced Cost" ends at the same place in the second field.
void variable_header(SolutionLines& out, int n, bool two_columns, std::string_view label) {
  std::string h;
  const std::string_view title = label.empty() ? std::string_view("Variable") : label;
  if (n > static_cast<int>(title.size())) h.append(static_cast<std::size_t>(n) - title.size(), ' ');
  h += title;
  h.append(static_cast<std::size_t>(out.precision + 4), ' ');
  h += "Value";
  if (two_columns) {
    h.append(static_cast<std::size_t>(out.precision + 1), ' ');
    h += "Reduced Cost";
  }
  out.print(" " + h);
}

void row_header(SolutionLines& out, int n, bool two_columns) {
  std::string h;
  if (n >= 4) h.append(static_cast<std::size_t>(n - 3), ' ');
  h += "Row";
  h.append(static_cast<std::size_t>(std::max(out.precision - 3, 1)), ' ');
  h += "Slack or Surplus";
  if (two_columns) {
    h.append(static_cast<std::size_t>(std::max(out.precision - 1, 0)), ' ');
    h += "Dual Price";
  }
  out.print(" " + h);
}

}  // namespace

// The pattern is only a view, so the caller's text must live as long as this object. The precision
// is read once and clamped here, whereas width() reads its cell again at each call.
SolutionLines::SolutionLines(std::int32_t* w, TVKTYPE& e, std::string_view p)
    : ws(w), env(e), pattern(p), precision(std::clamp(icell(e, prm::PRECIS), 1, 17)) {}

std::int32_t SolutionLines::width() const { return icell(env, prm::LINLEN); }

// What remains after the leading blank, the value fields of precision + 13 and 5 spare columns.
// With width 80 and precision 7, two columns leave 80 - 14 - 32 = 34 for the name, and the line is
// 1 + 34 + 20 + 20 = 75 long.
int SolutionLines::name_width(bool two_columns) const {
  return two_columns ? width() - 2 * precision - 32 : width() - precision - 19;
}

void SolutionLines::print(const std::string& text) { PRINT_LINE(env, unit(), text); }

void SolutionLines::progress() {
  ++lines;
  host().PXBUPDT(&lines);
}

bool SolutionLines::poll(std::int64_t count) {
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

// The buffer is exactly n characters, blank-filled and without a terminating zero. At n of 0 or
// less it is empty, and the pattern is then matched against an empty name.
void SolutionLines::variable_name(std::int32_t v, int n) {
  name.assign(static_cast<std::size_t>(std::max(n, 0)), ' ');
  if (n > 0) VAR_NAME(ws, env, v, name.data(), n);
}

void SolutionLines::row_name(std::int32_t r, int n) {
  name.assign(static_cast<std::size_t>(std::max(n, 0)), ' ');
  if (n > 0) ROW_NAME(ws, env, r, name.data(), n);
}

void SolutionLines::hand_to_host(double a, double b, std::int32_t index) {
  std::string host_name(name.data(), name.size());
  if (index > 0) {
    char digits[ABS_INT_FIELD + 1] = {};
    const int d = ABS_INT_TEXT(index, digits, ABS_INT_FIELD);
    const int limit = env.host.command_width;
    // The test takes the whole name field, trailing blanks included, plus the digits, two brackets
    // and the terminating zero. A field of 34 with index 12 needs 34 + 2 + 3 = 39.
    if (static_cast<int>(name.size()) + d + 3 > limit) return;
    host_name.resize(std::min<std::size_t>(host_name.size(), static_cast<std::size_t>(std::max(limit, 0))));
    // The name without its trailing blanks, then the scenario.
    host_name.erase(host_name.find_last_not_of(' ') + 1);
    host_name += "[" + std::string(digits, static_cast<std::size_t>(d)) + "]";
  }
  host_name.push_back('\0');
  host().RECVAR(host_name.data(), 1, &a, &b);
}

void SolutionLines::append_number(double x, int w, bool align) {
  // Kept as an offset, not a pointer, since the append below may move the line's storage.
  const std::size_t at = line.size();
  line.append(static_cast<std::size_t>(std::max(w, 0)), ' ');
  if (x <= -env.constants.infinity) {
    // In a field of 20 the text takes positions 13 to 15 and leaves 4 blanks, which puts it under
    // the end of "Value".
    if (w >= 7) std::memcpy(line.data() + line.size() - 7, "N/A", 3);
    return;
  }
  FMTNUM(env, x, line.data() + at, w, align);
}

void PRINT_VAR_LINE(SolutionLines& out, std::int32_t v, const VarLine& how) {
  TVKTYPE& env = out.env;
  const bool two = env.generator.objective_row != 0 && how.duals && env.compiler.tables.stochastic != 0;
  const int n = std::max(out.name_width(two), 0);
  out.variable_name(v, n);
  if (!NAME_MATCHES(out.pattern, std::string_view(out.name.data(), out.name.size()))) return;
  double value = 0.0, cost = 0.0;
  GET_VAR_SOLUTION(out.ws, env, v, value, cost, -1);
  if (value == 0.0 && !how.show_all) return;
  // Handed over before the print test, so a caller that wants no printed line still feeds the
  // host, and before RIGHT_JUSTIFY rearranges the name buffer in place.
  out.hand_to_host(value, cost, how.recvar_index);
  if (!how.print) return;
  if (how.header_done != nullptr && !*how.header_done) {
    *how.header_done = true;
    variable_header(out, n, two, how.label);
  }
  RIGHT_JUSTIFY(out.name.data(), n);
  out.line.assign(1, ' ');
  if (how.full_lines) out.line.append(out.name.data(), out.name.size());
  out.append_number(value, out.field());
  if (two && how.full_lines) out.append_number(cost, out.field());
  // A zero exponent (E+00) of a value is left out.
  const std::int32_t w = out.width();
  const std::size_t reach = w > 3 ? static_cast<std::size_t>(w - 3) : 0;
  // Four blanks replace four characters, so the columns keep their places.
  for (std::size_t p = out.line.find("E+00"); p != std::string::npos && p < reach; p = out.line.find("E+00", p + 4))
    out.line.replace(p, 4, "    ");
  out.print(out.line);
  out.progress();
}

void PRINT_ROW_LINE(SolutionLines& out, std::int32_t r, bool two_columns, bool show_all, bool value_only,
                    bool& header_done) {
  TVKTYPE& env = out.env;
  double slack = 0.0, dual = 0.0;
  GET_ROW_SOLUTION(out.ws, env, r, slack, dual, -1);
  // Tested before the name is built, so a row left out here reaches neither the printer nor the
  // host.
  if (!show_all && slack != 0.0) return;
  const int n = std::max(out.name_width(two_columns), 0);
  out.row_name(r, n);
  if (!NAME_MATCHES(out.pattern, std::string_view(out.name.data(), out.name.size()))) return;
  if (!header_done) {
    header_done = true;
    PRINT_BLANK_LINES(env, out.unit(), 1);
    if (!value_only) row_header(out, n, two_columns);
  }
  out.hand_to_host(slack, dual);
  RIGHT_JUSTIFY(out.name.data(), n);
  out.line.assign(1, ' ');
  if (!value_only) out.line.append(out.name.data(), out.name.size());
  out.append_number(slack, out.field());
  if (two_columns && !value_only) out.append_number(dual, out.field());
  out.print(out.line);
  out.progress();
}

void for_each_variable(SolutionLines& out, bool warnings, const std::function<bool(std::int32_t, std::int64_t)>& visit,
                       bool& ok) {
  std::int32_t* ws = out.ws;
  TVKTYPE& env = out.env;
  const CompiledTables& t = env.compiler.tables;
  const std::string_view pattern = out.pattern;
  ok = true;
  const bool single_word = !pattern.empty() && pattern.find(' ') == std::string_view::npos &&
                           pattern.find('\0') == std::string_view::npos;
  if (single_word) {
    // A word that is neither a scalar nor an attribute falls through to the full walk, where the
    // visitor's own pattern test does the choosing.
    const NameRef ref = LOOKUP_NAME(ws, env, pattern);
    if (ref.kind == NK_SCALAR) {
      ok = visit(ref.index, ref.index);
      return;
    }
    if (ref.kind == NK_ATTRIBUTE) {
      const std::int32_t s = int_entry(ws, env, t.idownr_id, ref.index);
      const std::int32_t b = set_entry(ws, env, ST_INANTR, s);
      const std::int32_t lo = set_entry(ws, env, ST_LASTUB, s);
      const std::int32_t a = set_entry(ws, env, ST_LASTUB, s + 1) - lo;
      const std::int32_t m = member_count(ws, env, s);
      if (b <= 0 || a <= 0) return;
      // A set's block holds its members one after another, each with its a attributes side by
      // side, so one attribute recurs every a variables. With b = 11, a = 3, m = 4 and the set's
      // second attribute, the walk visits 12, 15, 18 and 21. An empty set gives a bound below
      // first and no visit.
      const std::int32_t first = b + (ref.index - lo);
      for (std::int64_t v = first; v <= first + static_cast<std::int64_t>(a) * m - 1; v += a)
        if (!visit(static_cast<std::int32_t>(v), v)) {
          ok = false;
          return;
        }
      return;
    }
  }
  const std::int32_t scalars = t.names[NK_SCALAR].count;
  for (std::int32_t v = 1; v <= scalars; ++v)
    if (!visit(v, v)) {
      ok = false;
      return;
    }
  std::int64_t examined = 0;
  for (std::int32_t s = 1; s <= set_count(env); ++s) {
    // Checked inside the loop, so a model without sets passes without the message.
    if (t.set_table_id[ST_LASTUB] <= 0) {
      if (warnings) ERRMSH(ws, env, Msg::SolutionUndefined);
      ok = false;
      return;
    }
    const std::int32_t lo = set_entry(ws, env, ST_LASTUB, s);
    // Entry s + 1 closes the range of set s, so the table must hold one entry beyond the last set.
    const std::int32_t a = set_entry(ws, env, ST_LASTUB, s + 1) - lo;
    const std::int32_t b = set_entry(ws, env, ST_INANTR, s);
    if (a <= 0 || b <= 0) continue;
    const std::int32_t m = member_count(ws, env, s);
    for (std::int32_t k = 1; k <= a; ++k)
      for (std::int32_t j = 1; j <= m; ++j)
        if (!visit(b + (j - 1) * a + k - 1, ++examined)) {
          ok = false;
          return;
        }
  }
}

void report_warnings(std::int32_t* ws, TVKTYPE& env, bool warnings) {
  if (TSTOPT(ws, env) == 0) {
    if (warnings) ERRMSH(ws, env, Msg::SolutionMayBeNonoptimal);
  } else if (env.generator.nonunique_roots_count > 0 && warnings) {
    ERRMSH(ws, env, Msg::NonUniqueRoots);
  }
}

bool open_solution_report(SolutionLines& out, bool warnings, std::string_view caption, bool& var_header_done,
                          bool& row_header_done) {
  TVKTYPE& e = out.env;
  if (e.solver.solution_status == PX_STATUS_UNKNOWN2 && e.compiler.tables.vars.count == 0) return false;
  report_warnings(out.ws, e, warnings);
  const std::int32_t kind = e.compiler.tables.vars.count + e.compiler.tables.row_count;
  // The length 30 is the 29 characters of the text and its terminating zero.
  host().PXBPOST(&e, &kind, " Building solution report ...", 30);
  if (caption.empty()) {
    PRINT_BLANK_LINES(e, out.unit(), 1);
    PRINT_MODEL_TITLE(out.ws, e, out.unit(), 1);
  } else {
    out.print(" " + std::string(caption));
    // With both flags set, the line routines skip their headers, and the row lines also skip the
    // blank line before theirs.
    var_header_done = row_header_done = true;
  }
  SLIDE_VECTORS(out.ws, e);
  return true;
}

// Variable numbers start at 1 and the table words at 0, hence v - 1. A table whose id is not
// positive is passed over, so with neither table present the answer is false.
bool fixed_or_parameter(std::int32_t* ws, const TVKTYPE& env, std::int32_t v) {
  const VariableTables& t = env.compiler.tables.vars;
  if (t.int_id[VT_MARK] > 0 && block_words(ws, env, t.int_id[VT_MARK])[v - 1] == 4) return true;
  return t.int_id[VT_TYPE] > 0 && block_words(ws, env, t.int_id[VT_TYPE])[v - 1] >= VAR_TYPE_DATA;
}

}  // namespace tv
