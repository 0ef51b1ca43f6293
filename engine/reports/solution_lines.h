// The line machinery that the solution report's builders (the ordinary one
// and the stochastic one) and the scenario reports share: the widths of the
// name and value columns, the variable lines (PRINT_VAR_LINE) with their
// header, the hand-over of each name and its values to the host (RECVAR),
// the progress box and the interrupt poll.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "state/tvktype.h"

namespace tv {

struct SolutionLines {
  SolutionLines(std::int32_t* w, TVKTYPE& e, std::string_view p);

  std::int32_t* ws;
  TVKTYPE& env;
  std::string_view pattern;
  std::int32_t precision;  // PRECIS, 1..17
  std::int32_t lines = 0;  // lines printed, for the progress box
  bool interrupted = false;
  std::vector<char> name;  // the name field being built
  std::string line;        // the line being built

  std::int64_t unit() const { return env.io.output_unit; }
  // The LINLEN working cell (the stochastic report lowers it for a while).
  std::int32_t width() const;
  // Each value field is PRECIS + 13 wide.
  int field() const { return precision + 13; }
  // The name column beside one or two value columns (below 1: too narrow).
  int name_width(bool two_columns) const;
  void print(const std::string& text);
  // The report's line count to the host's progress box.
  void progress();
  // Every 100 variables or rows examined: a stop asked by the host ends the
  // report with "<...truncated...>" and message 73 (true).
  bool poll(std::int64_t count);
  // The name field of variable or row `object` at width n.
  void variable_name(std::int32_t v, int n);
  void row_name(std::int32_t r, int n);
  // The name field and two values to the host; with index above 0 the
  // name gets "[index]" (nothing is handed over when that does not fit the
  // host's name limit).
  void hand_to_host(double a, double b, std::int32_t index = 0);
  // A value field appended to the line: FMTNUM's, or N/A placed as a fixed
  // number for a figure that is not available (minus the engine's infinity).
  void append_number(double x, int width, bool align = true);
};

// What PRINT_VAR_LINE is asked for.
struct VarLine {
  bool duals = false;             // a second value column is allowed
  bool* header_done = nullptr;    // the column header was printed (in and out)
  bool full_lines = true;         // false: the value column only (under a caption)
  std::string_view label;         // the header's name column title; empty: "Variable"
  std::int32_t recvar_index = 0;  // above 0: the host gets "name[index]"
  bool show_all = true;           // false: a variable whose value is 0 is left out
  bool print = true;              // false: only handed to the host
};

// PRINT_VAR_LINE: variable v's line (name, value and, with two columns, the
// reduced cost). A zero exponent (E+00) of the line is blanked.
void PRINT_VAR_LINE(SolutionLines& out, std::int32_t v, const VarLine& how);

// A row's line of the solution report (slack or surplus and, with two
// columns, the dual price), before the first one a blank line and (unless
// value_only) the row header. A row whose slack is not 0 is left out unless
// show_all; a name the pattern refuses too.
void PRINT_ROW_LINE(SolutionLines& out, std::int32_t r, bool two_columns, bool show_all, bool value_only,
                    bool& header_done);

// The variables of the report in its order: one name's variables when the
// pattern is that one word (a scalar, or an attribute stepping through its
// set's block), else all of them in table order (scalars, then set by set,
// attribute by attribute, member by member). visit(v, count examined)
// returns false to stop the walk (then ok is false too); a missing set
// table gives message 88 (when warnings) and ok false.
void for_each_variable(SolutionLines& out, bool warnings, const std::function<bool(std::int32_t, std::int64_t)>& visit,
                       bool& ok);

// TSTOPT's advice before a report: message 92 when the solution is no
// usable optimum, else 66 when fixed rows had roots that were not unique.
void report_warnings(std::int32_t* ws, TVKTYPE& env, bool warnings);

// The opening of a solution report once its checks passed: false (nothing
// printed) when nothing could be concluded and the model has no variables;
// else the warnings, the progress box, then a blank line and the model's
// title, or the caption (under which the headers count as printed), and the
// solution's vectors slid into place.
bool open_solution_report(SolutionLines& out, bool warnings, std::string_view caption, bool& var_header_done,
                          bool& row_header_done);

// True for a variable the report lists with the fixed variables and
// parameters: fixed by the structural analysis, or data.
bool fixed_or_parameter(std::int32_t* ws, const TVKTYPE& env, std::int32_t v);

}  // namespace tv
