/*
 * Prints a table of the variables solved out of the model, each line giving a variable, its key
 * row and its value. Two parallel lists, of variables and of rows, are read at the same position,
 * and the finished line goes to the output unit. The line width parameter is raised while the body
 * prints and put back on both the normal and the exception path.
 */
#include "reports/fixed_var_report.h"

#include <algorithm>
#include <string>

#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_names.h"
#include "model/solution_values.h"
#include "solver/result_summary.h"

namespace tv {

namespace {

// The last `width` characters' worth of a name, right-justified (a longer
// name is cut to the width).
std::string right_justified(std::string name, int width) {
  if (width <= 0) return {};
  // resize keeps the leading characters: ABCDEF at width 4 gives ABCD, while AB gives two blanks
  // and then AB.
  if (static_cast<int>(name.size()) > width) name.resize(static_cast<std::size_t>(width));
  return std::string(static_cast<std::size_t>(width) - name.size(), ' ') + name;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

}  // namespace

void FIXED_VAR_REPORT(std::int32_t* ws, TVKTYPE& env) {
  const GeneratorState& gen = env.generator;
  const std::int32_t fixed = gen.tables.nfixed;
  if (fixed <= 0 || gen.var_order_id <= 0) return;
  std::int32_t& linlen = icell(env, prm::LINLEN);
  const int width = linlen, digits = icell(env, prm::PRECIS);
  // With a width of 80 and 7 digits, half is (80 - 7 - 10) / 2 = 31 and field is 20, so a line
  // takes 1 + 31 + 31 + 20 = 83 columns, within the 84 set below.
  const int half = std::max(width - digits - 10, 0) / 2;
  const int field = digits + 13;
  const std::int64_t unit = env.io.output_unit;
  PRINT_BLANK_LINES(env, unit, 1);
  const std::string lead = " " + blanks((width - 22) / 2);
  PRINT_LINE(env, unit, lead + "Fixed Variable Report");
  PRINT_LINE(env, unit, lead + "---------------------");
  PRINT_BLANK_LINES(env, unit, 1);
  PRINT_LINE(env, unit,
             " " + blanks(half - 8) + "Variable" + blanks(half - 7) + "Key Row" + blanks(digits + 4) + "Value");
  // The value's four columns past the line width hold a number's exponent.
  const std::int32_t saved = linlen;
  linlen = width + 4;
  try {
    for (std::int32_t k = 0; k < fixed; ++k) {
      const std::int32_t v = block_words(ws, env, gen.var_order_id)[k];
      const std::int32_t r = block_words(ws, env, gen.tables.row_int_id[RT_ORDER])[k];
      double value = 0.0, cost = 0.0;
      GET_VAR_SOLUTION(ws, env, v, value, cost, -1);
      char name[TEXT_LEN];
      const std::int32_t nv = VAR_NAME(ws, env, v, name, TEXT_LEN);
      std::string line = " " + right_justified(std::string(name, static_cast<std::size_t>(nv)), half);
      const std::int32_t nr = ROW_NAME(ws, env, r, name, TEXT_LEN);
      line += right_justified(std::string(name, static_cast<std::size_t>(nr)), half);
      line += fmtnum(env, value, field, true);
      PRINT_LINE(env, unit, line);
    }
  } catch (...) {
    // Without this, a throw from a lookup or a print would leave the wider setting in force for
    // later output.
    linlen = saved;
    throw;
  }
  linlen = saved;
  PRINT_BLANK_LINES(env, unit, 1);
}

}  // namespace tv
