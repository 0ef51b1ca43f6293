/*
 * Computes how far objective coefficients and right-hand sides may move with the basis unchanged,
 * and prints the result. GET_RANGES reads the loaded model back, has the library fill four blocks
 * and leaves their ids in env.solver. DORANGE_REPORT refuses to start without those blocks, so
 * GET_RANGES has to run first; it takes its figures from GETVARRANGE and GETROWRANGE and prints
 * each through RANGE_LINE. RANGE_UNLIMITED links the two halves: it is the value the blocks start
 * with and the one printed as INFINITY.
 */
#include "solver/ranges.h"

#include <algorithm>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "generator/solver_model.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "model/model_maps.h"
#include "model/model_names.h"
#include "model/model_state.h"
#include "model/model_tables.h"
#include "model/solution_values.h"
#include "solver/callbacks.h"
#include "solver/result_summary.h"
#include "solver/solve_driver.h"

namespace tv {

namespace {

double* reals(std::int32_t* ws, const TVKTYPE& env, std::int32_t id) {
  return reinterpret_cast<double*>(block_words(ws, env, id));
}

std::string blanks(std::int64_t n) { return std::string(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)), ' '); }

// The widths of the report: o a value column, t the three of them, u the
// name field.
struct Widths {
  std::int32_t o, t, u;
};

// The name field gets what the three value columns leave. With PRECIS 7 and LINLEN 85, o is 16, t
// is 48 and u is 85 - 48 - 9 = 28. A narrow line makes u zero or negative, which DORANGE_REPORT
// must reject before printing.
Widths widths(const TVKTYPE& env) {
  const std::int32_t o = std::max(icell(env, prm::PRECIS) + 9, 12);
  return {o, 3 * o, icell(env, prm::LINLEN) - 3 * o - 9};
}

void print(TVKTYPE& env, const std::string& text) { PRINT_LINE(env, env.io.output_unit, text); }

// The two heading lines; the second names the first column and the current
// value's column.
void headings(TVKTYPE& env, const Widths& w, const char* first, std::int32_t first_pad, const char* current,
              std::int32_t current_pad) {
  // The pads passed in are one less than the length of their word (7 for Variable, 10 for
  // Coefficient), which makes both heading lines end at the same places.
  print(env, " " + blanks(w.o + w.u - 5) + "Current" + blanks(w.o - 8) + "Allowable" + blanks(w.o - 8) + "Allowable");
  print(env, " " + (w.u >= first_pad + 1 ? blanks(w.u - first_pad) : std::string()) + first +
                 blanks(w.o - current_pad) + current + blanks(w.o - 7) + "Increase" + blanks(w.o - 7) + "Decrease");
}

// The value fields of a line, c characters each.
void append_value(const TVKTYPE& env, std::string& line, double x, std::int32_t c, const char* instead) {
  if (instead != nullptr) {
    const std::string word(instead);
    // A word ends four places before the end of its field, under the end of its heading. With c =
    // 17, INFINITY takes 5 blanks, 8 letters and 4 blanks.
    line += blanks(c - 4 - static_cast<std::int32_t>(word.size())) + word + blanks(4);
    return;
  }
  line += fmtnum(env, x, c, true);
}

}  // namespace

void GET_RANGES(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  // The ranges' current values come from the read-back of the loaded model.
  std::int32_t read = 0;
  SOLVER_MODEL_READ_BACK(ws, env, read);
  if (read != 0) {
    // The read-back leaves its code in slot 0, while the other failures here report theirs in slot
    // 1, so it is copied across.
    if (read != 1) env.run_error.msg_int[1] = env.run_error.msg_int[0];
    status = read == 1 ? 1 : 3;
    return;
  }
  SolverState& s = env.solver;
  const std::int64_t model = env.run.px_model;
  // Ranges of an earlier solve are dropped before new blocks are requested under the same ids.
  RLS_RANGES(env);
  set_progress_callback(model, INTERRUPT_CB, env);
  // Removes the interrupt callback on every return, so it stays installed only while this routine
  // runs.
  struct Clear {
    TVKTYPE& env;
    std::int64_t model;
    ~Clear() { set_progress_callback(model, nullptr, env); }
  } clear{env, model};
  std::int32_t cols = 0, cons = 0;
  if (const int rc = PXGETDIMENSIONS_COUNT_F(model, cols, cons); rc != 0) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set("PXgetDimensions");
    status = 3;
    return;
  }
  std::int32_t err = 0;
  // If one block cannot be had, those already obtained are released too, so no partial set remains
  // for the report.
  for (auto [id, n] : {std::pair{&s.range_cost_inc_id, cols}, std::pair{&s.range_cost_dec_id, cols},
                       std::pair{&s.range_rhs_inc_id, cons + 1}, std::pair{&s.range_rhs_dec_id, cons + 1}}) {
    std::int64_t size = std::max(n, 1);
    SETBLK(BT_DOUBLE, size, ws, env, *id, err);
    if (err != 0) {
      RLS_RANGES(env);
      status = 1;
      return;
    }
  }
  // Nothing computed stays unlimited.
  for (std::int32_t id : {s.range_cost_inc_id, s.range_cost_dec_id})
    std::fill_n(reals(ws, env, id), std::max(cols, 1), RANGE_UNLIMITED);
  for (std::int32_t id : {s.range_rhs_inc_id, s.range_rhs_dec_id})
    std::fill_n(reals(ws, env, id), cons + 1, RANGE_UNLIMITED);
  s.range_columns = cols;
  s.range_rows = cons;
  int rc = 0;
  const char* routine = "";
  // A model that is neither flagged linear nor has a quadratic level below 1 gets no library call:
  // it ends with status 0 and all ranges unlimited. The linear routines take the decreases before
  // the increases.
  if (icell(env, prm::LINEAR) >= 1) {
    rc = PXGETOBJECTIVERANGES_F(model, reals(ws, env, s.range_cost_dec_id), reals(ws, env, s.range_cost_inc_id));
    routine = "PXgetObjectiveRanges";
    if (rc == 0) {
      rc = PXGETCONSTRAINTRANGES_F(model, reals(ws, env, s.range_rhs_dec_id), reals(ws, env, s.range_rhs_inc_id));
      routine = "PXgetConstraintRanges";
    }
  } else if (env.generator.quadratic < 1) {
    std::int32_t kind = 0;
    rc = PXGETNLPRANGES_F(model, &kind, 1, reals(ws, env, s.range_rhs_dec_id), reals(ws, env, s.range_rhs_inc_id), 1,
                          reals(ws, env, s.range_cost_dec_id), reals(ws, env, s.range_cost_inc_id), 0, nullptr, nullptr);
    routine = "PXgetNLPRanges";
  }
  if (rc != 0) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set(routine);
    RLS_RANGES(env);
    status = 3;
  }
}

// A positive index is a variable; otherwise its negative is the row. The name is moved to the
// right of its field: COST in a width of 8 gets four leading blanks. NONLINEAR replaces only the
// current value.
void RANGE_LINE(std::int32_t* ws, TVKTYPE& env, std::int32_t name_width, std::int32_t index, double current,
                double increase, double decrease, bool nonlinear) {
  std::string name(static_cast<std::size_t>(std::max(name_width, 0)), ' ');
  if (index > 0) VAR_NAME(ws, env, index, name.data(), name_width);
  else ROW_NAME(ws, env, -index, name.data(), name_width);
  const std::size_t end = name.find_last_not_of(' ');
  name = end == std::string::npos ? blanks(name_width)
                                  : blanks(name_width - static_cast<std::int32_t>(end) - 1) + name.substr(0, end + 1);
  const std::int32_t c = icell(env, prm::PRECIS) + 10;
  std::string line = "  " + name + blanks(4);
  append_value(env, line, current, c, nonlinear ? "NONLINEAR" : nullptr);
  append_value(env, line, increase, c, increase >= RANGE_UNLIMITED ? "INFINITY" : nullptr);
  append_value(env, line, decrease, c, decrease >= RANGE_UNLIMITED ? "INFINITY" : nullptr);
  print(env, line);
}

void DORANGE_REPORT(std::int32_t* ws, TVKTYPE& env) {
  const SolverState& s = env.solver;
  if (s.range_cost_inc_id <= 0 || s.range_cost_dec_id <= 0 || s.range_rhs_inc_id <= 0 || s.range_rhs_dec_id <= 0)
    return ERRMSH(ws, env, Msg::RangeAnalysisUnavailable);
  const Widths w = widths(env);
  if (w.u <= 0) return ERRMSH(ws, env, Msg::ReportTooWide);
  const std::int64_t unit = env.io.output_unit;
  PRINT_BLANK_LINES(env, unit, 1);
  print(env, " Ranges in which the basis is unchanged:");
  PRINT_BLANK_LINES(env, unit, 1);
  // Centres the 29-character title over the three value columns; the 22 further down does the same
  // for the second title.
  print(env, " " + blanks(w.u + (w.t - 29) / 2 + 1) + "Objective Coefficient Ranges:");
  PRINT_BLANK_LINES(env, unit, 1);
  headings(env, w, "Variable", 7, "Coefficient", 10);

  // The variables as the solution report lists them: the scalars, then the
  // attributes set by set, member by member.
  auto variable_line = [&](std::int32_t v) {
    double current = 0.0, increase = 0.0, decrease = 0.0;
    const std::int32_t kind = GETVARRANGE(ws, env, v, 0, current, increase, decrease);
    // Kind 2 leaves the variable out of the report, and kind 1 prints NONLINEAR as its current
    // value.
    if (kind != 2) RANGE_LINE(ws, env, w.u, v, current, increase, decrease, kind == 1);
  };
  const CompiledTables& t = env.compiler.tables;
  for (std::int32_t v = 1; v <= t.names[NK_SCALAR].count; ++v) variable_line(v);
  for (std::int32_t set = 1; set <= set_count(env); ++set) {
    if (t.set_table_id[ST_LASTUB] <= 0) return ERRMSH(ws, env, Msg::SolutionUndefined);
    // The difference between neighbouring entries is the set's number of attributes, so the table
    // is also read one place past the last set.
    const std::int32_t lo = set_entry(ws, env, ST_LASTUB, set);
    const std::int32_t a = set_entry(ws, env, ST_LASTUB, set + 1) - lo;
    const std::int32_t b = set_entry(ws, env, ST_INANTR, set);
    if (a <= 0 || b <= 0) continue;
    const std::int32_t m = member_count(ws, env, set);
    for (std::int32_t k = 1; k <= a; ++k)
      for (std::int32_t j = 1; j <= m; ++j) variable_line(b + (j - 1) * a + k - 1);
  }

  const std::int32_t rows = t.row_count;
  if (rows > 0) {
    PRINT_BLANK_LINES(env, unit, 1);
    print(env, " " + blanks(w.u + (w.t - 22) / 2 + 1) + "Righthand Side Ranges:");
    PRINT_BLANK_LINES(env, unit, 1);
    headings(env, w, "Row", 2, "RHS", 2);
    for (std::int32_t r = 1; r <= rows; ++r) {
      if (r == env.generator.objective_row) continue;
      double current = 0.0, increase = 0.0, decrease = 0.0;
      const std::int32_t kind = GETROWRANGE(ws, env, r, 1, current, increase, decrease);
      // The negative index tells RANGE_LINE to look up a row name.
      if (kind != 2) RANGE_LINE(ws, env, w.u, -r, current, increase, decrease, kind == 1);
    }
  }
  PRINT_BLANK_LINES(env, unit, 1);
}

void RANGE_REPORT_CHECKED(std::int32_t* ws, TVKTYPE& env) {
  // The message is only a warning, and the report follows in either case.
  if (TSTOPT(ws, env) == 0) ERRMSH(ws, env, Msg::SolutionMayBeNonoptimal);
  DORANGE_REPORT(ws, env);
}

}  // namespace tv
