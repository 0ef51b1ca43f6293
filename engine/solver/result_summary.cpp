/*
 * Turns the state left by the last solve into the printed result summary, and holds the number
 * formatting and name lookups that other reports share. RESULTSUMMARY reads TERSEO, builds a
 * Summary over the environment and calls run(), which picks messages and lines by solver status
 * and then adds notes on model class, blocks and expected values. Numbered messages go through
 * ERRMSH at TERSEO 2 as well, while plain lines pass through print(), which drops them there.
 * Numbers take one path: fmtnum calls FMTNUM, which lays out the text made by report_number_text.
 */
#include "solver/result_summary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "binding/binding.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/run_time.h"
#include "solver/solve_stats.h"

namespace tv {

namespace {

// The index is the status number itself, so the order must follow the library's codes. Entries 0
// and 12 share one text, so a name cannot be turned back into a number.
constexpr std::string_view STATUS_NAMES[15] = {"   UNKNOWN", "   OPTIMAL", " BASIC_OPT", "INFEASIBLE", " UNBOUNDED",
                                               "  FEASIBLE", "  INFORUNB", "  NEAR_OPT", " LOCAL_OPT", "LCL_INFEAS",
                                               "    CUTOFF", "   NUM_ERR", "   UNKNOWN", "  UNLOADED", "    LOADED"};
// Indexed by model_class. run() tests the same numbers as ranges: 4 to 6 are the quadratic classes
// and 10 to 12 the cone classes, so reordering this table means changing those tests too.
constexpr std::string_view CLASS_NAMES[13] = {"   . . .", "      LP", "    PILP", "    MILP", "      QP",
                                              "    PIQP", "    MIQP", "     NLP", "   PINLP", "   MINLP",
                                              "    CONE", "  PICONE", "  MICONE"};

// The widest field FMTNUM accepts; its local buffer is sized by it, so the width check there also
// guards the buffer.
constexpr int WORK_FIELD = 32;

// Pads but never cuts: a label longer than n keeps its full text and pushes the number after it to
// the right.
std::string padded(std::string_view text, std::size_t n) {
  std::string s(text);
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

void line(TVKTYPE& env, const std::string& text) { PRINT_LINE(env, env.io.output_unit, text); }

struct Summary {
  std::int32_t* ws;
  TVKTYPE& env;
  bool printed;  // TERSEO at 1 or less

  const SolverState& s() const { return env.solver; }
  // Minus infinity marks a figure that does not exist. SOLVER's run sets objective, bound and
  // infeasibility to it at the start, so a figure the solve never filled in is left out of the
  // summary.
  bool available(double x) const { return x > -env.constants.infinity; }
  std::int32_t method() const { return env.solver.solve_method; }
  bool tree() const {
    const std::int32_t m = method();
    return m == solve_method::BRANCH_AND_BOUND || m == solve_method::BRANCH_AND_PRICE;
  }

  void print(const std::string& text) {
    if (printed) line(env, text);
  }
  // The line is 1 + 31 + 28 = 60 columns, but with align set a fixed-notation number ends 4
  // columns earlier, at column 56. The integer and time lines below are padded to end there too
  // (38 + 18, 41 + 15, 30 + 26), so a changed label width needs a matching field width.
  void value_line(std::string_view label, double x) { print(" " + padded(label, 31) + fmtnum(env, x, 28, true)); }

  void objective_line() {
    if (!has_objective(env)) return;
    // A stochastic model's objective is its expected value.
    value_line(" Objective value:", env.compiler.tables.stochastic != -1 ? env.generator.stochastic.ev : s().objective);
  }
  void bound_line() {
    const std::int32_t m = method();
    // A bound is shown for the global solver and the two tree searches, and then just when the
    // solve delivered one.
    if (!has_objective(env) || !(m == solve_method::GLOBAL || tree()) || !available(s().bound)) return;
    value_line(" Objective bound:", s().bound);
  }
  void infeasibility_line() {
    if (available(s().infeasibility)) value_line(" Infeasibilities:", s().infeasibility);
  }
  void iteration_lines() {
    const std::int32_t m = method();
    const std::int32_t steps = s().status_record[status_item::STEPS];
    if ((m == solve_method::GLOBAL || m == solve_method::MULTISTART || tree()) && steps >= 0)
      print(padded("  Extended solver steps:", 38) + fmt_i(steps, 18));
    if (m == solve_method::MULTISTART && s().multistart_best_step > 0)
      print(padded("  Best multistart solution found at step:", 41) + fmt_i(s().multistart_best_step, 15));
    print(padded("  Total solver iterations:", 38) + fmt_i(s().status_record[status_item::ITERATIONS], 18));
  }
  void runtime_line() { print(padded("  Elapsed runtime seconds:", 30) + fmt_f(CLOCKGETRUNTIME(env), 26, 2)); }
  void tolerance_notes() {
    if (!has_objective(env)) return;
    bool first = false;
    const std::int32_t m = method();
    // The note needs both a tolerance looser than 0.00001 and a gap that is really left, so a run
    // that closed its gap prints nothing even under a loose tolerance.
    const bool applies = (tree() && dcell(env, prm::IPTOLR) > 0.00001) ||
                         (m == solve_method::GLOBAL && dcell(env, prm::GLBOPT) > 0.00001);
    if (applies) {
      const double g = std::fabs(s().objective - s().bound);
      // The gap is measured against the smaller magnitude. With objective 100 and bound 100.002
      // the limit is 0.001 and the gap 0.002, so the note appears; with bound 100.0005 it does
      // not. If either figure is 0 the limit is 0 and every nonzero gap counts.
      const double t = 0.00001 * std::min(std::fabs(s().objective), std::fabs(s().bound));
      if (g > t) {
        print("");
        print("* Relative optimality tolerance in effect. Better solutions may exist. *");
        first = true;
      }
    }
    if (m == solve_method::BRANCH_AND_BOUND && icell(env, prm::XSOLVR) == 4 && icell(env, prm::TIM2RL) > 0) {
      // One blank line sets off the notes: it is printed here only if the first note has not
      // already done so.
      if (!first) print("");
      print("* Time to Relative Optimality tolerance not supported by chosen external solver. *");
    }
  }
  // The expected-value figures of a stochastic model with stages.
  void expected_values() {
    const std::int32_t last = env.compiler.tables.stochastic;
    if (last <= 0 || icell(env, prm::SPEXPV) <= 0 || !printed) return;
    const StochasticData& d = env.generator.stochastic;
    auto figure = [&](std::string_view label, double x) {
      // The N/A text fills the same 28 columns as a number, 25 blanks and 3 letters, so the right
      // edge of the column holds.
      print(" " + padded(label, 44) + (available(x) ? fmtnum(env, x, 28, true) : std::string(25, ' ') + "N/A"));
    };
    print("");
    print("  Expected value of: ");
    figure("    Objective (EV):", d.ev);
    figure("    Wait-and-see model's objective (WS):", d.ws);
    figure("    Perfect information (EVPI = |EV - WS|): ", d.evpi);
    if (last == 1) {
      figure("    Policy based on mean outcome (EM):", d.em);
      figure("    Modeling uncertainty (EVMU = |EM - EV|):", d.evmu);
    }
  }
  void numeric_error() {
    std::int32_t row = -1;
    // An objective that overflowed names the objective row itself.
    if (std::isfinite(s().objective) && (PXGETERRORROWINDEX_F(env.run.px_model, row) != 0 || row < -1)) {
      ERRMSH(ws, env, Msg::InternalSolverError);
      return;
    }
    // The library's 0-based row (-1 the objective); the message names it.
    env.run_error.msg_int[1] = row;
    env.run_error.msg_int[3] = 0;
    env.host.error_line_known = 0;
    // While the message is written its insert is a row of the solver library.
    struct Named {
      std::int32_t& cell;
      explicit Named(std::int32_t& c) : cell(c) { cell = -1; }
      ~Named() { cell = 0; }
    } named(env.solver.numeric_row_named);
    ERRMSH(ws, env, Msg::UndefinedArithmetic);
  }

  void run() {
    const std::int32_t status = s().solution_status;
    switch (status) {
      case PX_STATUS_INFEASIBLE:
        ERRMSH(ws, env, Msg::NoFeasibleSolution);
        print("  No feasible solution found.");
        if (env.compiler.tables.stochastic > 0) {
          // A positive value is the index of the failing scenario, 0 blames the non-anticipativity
          // constraints, and a negative value adds no line.
          const std::int32_t cause = env.generator.stochastic.infeasible_scenario;
          if (cause > 0) print(padded("  Infeasible scenario index:", 38) + fmt_i(cause, 18));
          else if (cause == 0) print("  Infeasibilities found in non-anticipativity constraints.");
        }
        infeasibility_line();
        iteration_lines();
        runtime_line();
        break;
      case PX_STATUS_LCL_INFEAS:
        ERRMSH(ws, env, Msg::LocallyInfeasible);
        print("  Solution is locally infeasible");
        // When output is diverted to another unit, this status is repeated on the screen unit so
        // that it is seen there as well.
        if (printed && env.io.output_unit != env.io.screen_unit)
          PRINT_LINE(env, env.io.screen_unit, "  Solution is locally infeasible");
        infeasibility_line();
        iteration_lines();
        runtime_line();
        break;
      case PX_STATUS_UNBOUNDED:
        ERRMSH(ws, env, Msg::UnboundedSolution);
        print("  Model is unbounded");
        break;
      case PX_STATUS_FEASIBLE:
      case PX_STATUS_CUTOFF:
        print("  Feasible solution found.");
        objective_line();
        bound_line();
        infeasibility_line();
        iteration_lines();
        runtime_line();
        break;
      case PX_STATUS_OPTIMAL:
      case PX_STATUS_LOCAL_OPT:
        print(status == PX_STATUS_OPTIMAL ? "  Global optimal solution found." : "  Local optimal solution found.");
        objective_line();
        bound_line();
        infeasibility_line();
        iteration_lines();
        runtime_line();
        tolerance_notes();
        break;
      case PX_STATUS_INFORUNB: ERRMSH(ws, env, Msg::SolutionUnavailable); break;
      case PX_STATUS_NUM_ERR: numeric_error(); break;
      // The default case returns, skipping the class, block and expected-value lines and the
      // closing blank line. The other cases break and go on to them, including those that print
      // nothing but a message.
      default: ERRMSH(ws, env, Msg::SolutionUnavailable); return;
    }
    const std::int32_t cls = env.generator.model_class;
    if (cls >= 4 && cls <= 6 && s().convex_model != 0)
      print(env.generator.posd_rows > 0 ? " Model is convex SDP." : " Model is convex quadratic");
    if (cls >= 10 && cls <= 12) print(" Model is a second-order cone");
    if (printed && env.run.px_model != 0) {
      std::int32_t blocks = 0;
      const bool bnp = method() == solve_method::BRANCH_AND_PRICE;
      if (PXGETBLOCKSTRUCTURE_COUNT_F(env.run.px_model, blocks) == 0) {
        // The figure shown is one less than the library's count. A count of 3 prints 2; a count of
        // 2 gives 1, which is printed for branch-and-price but not as a decomposition.
        const std::int32_t n = blocks - 1;
        if (bnp) print(" " + padded(" Number of branch-and-price blocks:", 43) + fmt_i(n, 12));
        else if (n > 1) print(" " + padded(" Number of decomposition blocks:", 43) + fmt_i(n, 12));
      } else if (bnp) {
        print(" " + padded(" Number of branch-and-price blocks:", 52) + "???");
      }
    }
    expected_values();
    print("");
  }
};

}  // namespace

// Numbers outside the table give the UNKNOWN entry. The view points at static text, so callers may
// keep it.
std::string_view STATUS_NAME(std::int32_t status) {
  return status >= 0 && status <= 14 ? STATUS_NAMES[status] : STATUS_NAMES[0];
}

std::string_view MODEL_CLASS_NAME(std::int32_t model_class) {
  return model_class >= 0 && model_class <= 12 ? CLASS_NAMES[model_class] : CLASS_NAMES[0];
}

// Builds the digits once in scientific form and then only places the point, so rounding happens a
// single time. With 7 digits, 123456.789 becomes 1.234568e+05 and prints as 123456.8; 0.05 prints
// as 0.5000000E-01. Negative zero equals 0.0 and so loses its sign. Non-finite values take their
// text from nonfinite_text and count as fixed.
std::string report_number_text(double value, int digits, bool* fixed) {
  digits = std::clamp(digits, 1, 17);
  std::string text;
  bool fixed_form = true;
  if (value == 0.0) {
    text = "0.";
    text.append(static_cast<std::size_t>(digits - 1), '0');
  } else if (!std::isfinite(value)) {
    text = nonfinite_text(value);
  } else {
    // One conversion gives the digits rounded to `digits` significant ones
    // and the exponent of the rounded number: 10^exponent <= N.
    char buf[48];
    // to_chars writes no terminator, so one byte is held back for the zero that the scan and atoi
    // below depend on.
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value),
                                                 std::chars_format::scientific, digits - 1);
    *r.ptr = '\0';
    char mantissa[20];
    int n = 0;
    const char* p = buf;
    for (; *p != 'e' && *p != '\0'; ++p)
      if (*p >= '0' && *p <= '9') mantissa[n++] = *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    if (value < 0.0) text += '-';
    // The test uses the exponent after rounding. With 7 digits, 9999999.6 rounds to 1.000000e+07;
    // exponent 7 is not below 7, so it prints as 0.1000000E+08 rather than as eight integer
    // digits.
    if (exponent >= -1 && exponent < digits) {
      // Fixed notation: the integer digits, the point, the rest.
      if (exponent < 0) {
        text += "0.";
        text.append(mantissa, static_cast<std::size_t>(n));
      } else {
        text.append(mantissa, static_cast<std::size_t>(exponent + 1));
        text += '.';
        text.append(mantissa + exponent + 1, static_cast<std::size_t>(n - exponent - 1));
      }
    } else {
      fixed_form = false;
      // The mantissa is written as 0.ddd instead of d.dd, which raises the exponent by one.
      const int x = exponent + 1;
      const int m = std::abs(x);
      char ex[16];
      // A three-digit exponent drops the E, so the exponent part stays four characters: 1.5e120
      // ends in +121.
      if (m >= 100) std::snprintf(ex, sizeof ex, "%c%d", x < 0 ? '-' : '+', m);
      else std::snprintf(ex, sizeof ex, "E%c%02d", x < 0 ? '-' : '+', m);
      text += "0.";
      text.append(mantissa, static_cast<std::size_t>(n));
      text += ex;
    }
  }
  if (fixed != nullptr) *fixed = fixed_form;
  return text;
}

bool FMTNUM(const TVKTYPE& env, double value, char* out, int width, bool align) {
  const int digits = std::clamp(icell(env, prm::PRECIS), 1, 17);
  // The longest text is a sign, "0.", the digits and a four-character exponent, which is digits +
  // 7.
  if (width < digits + 7 || width > WORK_FIELD) return false;
  if (std::fabs(value) <= dcell(env, prm::CUTOFF)) value = 0.0;
  const std::string text = report_number_text(value, digits, nullptr);
  if (static_cast<int>(text.size()) > width) return false;
  char field[WORK_FIELD + 1];
  std::memset(field, ' ', static_cast<std::size_t>(width));
  std::memcpy(field + width - static_cast<int>(text.size()), text.data(), text.size());
  if (align) {
    const char c = field[width - 4];
    const int leading = width - static_cast<int>(text.size());
    // A two-digit exponent such as E+08 has its E at width - 4, so an E there means the text
    // already fills the last four columns. The shift needs at least four leading blanks, or the
    // move would drop characters. In a field of 28, 123456.8 has 20 blanks before it and ends at
    // column 24.
    if (c != 'E' && c != 'e' && c != 'D' && c != 'd' && leading >= 4) {
      std::memmove(field, field + 4, static_cast<std::size_t>(width - 4));
      std::memset(field + width - 4, ' ', 4);
    }
  }
  std::memcpy(out, field, static_cast<std::size_t>(width));
  return true;
}

std::string fmtnum(const TVKTYPE& env, double value, int width, bool align) {
  std::string s(static_cast<std::size_t>(std::max(width, 0)), ' ');
  if (width > 0) FMTNUM(env, value, s.data(), width, align);
  return s;
}

void USER_MODEL_COUNTS(const TVKTYPE& env, std::int32_t& constraints, std::int32_t& variables, std::int32_t& integers) {
  constraints = variables = integers = 0;
  const GeneratorState& g = env.generator;
  if (env.compiler.tables.stochastic >= 0 || (g.solver_vars < 1 && g.solver_cons < 1)) return;
  const std::int32_t dummy = g.scalar.dummy_row;
  // The user's own rows: all constraints less the fixed ones and the objective row. With 8
  // constraints, 2 of them fixed, and an objective, 5 remain; 12 solver rows with one dummy row
  // and one extra row then leave 12 - 1 - 5 - 1 = 5 added ones.
  const std::int32_t own_rows = g.tables.numcon - g.tables.nfixed - (g.objective_row > 0 ? 1 : 0);
  constraints = std::max(0, g.solver_cons - dummy - own_rows - g.posd_rows - g.extra_rows);
  variables = std::max(0, g.solver_vars - dummy - g.explicit_vars);
  integers = 0;
}

void RESULTSUMMARY(std::int32_t* ws, TVKTYPE& env) {
  const std::int32_t terse = icell(env, prm::TERSEO);
  if (terse >= 3) return;
  Summary summary{ws, env, terse <= 1};
  summary.run();
  host().PRINTB();
}

}  // namespace tv
