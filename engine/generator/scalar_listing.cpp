// The trace listings of the scalar model, and the names handed to the
// solver library.
#include <algorithm>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "generator/generate_model.h"
#include "generator/row_scalarizer.h"
#include "generator/scalar_model.h"
#include "kernel/fortran_format.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/stochastic_data.h"
#include "kernel/text_format.h"
#include "model/model_names.h"
#include "model/support.h"

namespace tv {
namespace {

// The 16-character name of instruction code w, "???" for no code.
std::string code_name(std::int32_t w) {
  // The names stand in the order of PX_INSTRUCTION_LIST and are looked up by distance from
  // PX_INS_FIRST, so the list has to run in code order without gaps.
  static constexpr const char* NAMES[PX_INS_COUNT] = {
#define PX_INS_NAME(id, code, name, operands, args) name,
      PX_INSTRUCTION_LIST(PX_INS_NAME)
#undef PX_INS_NAME
  };
  // The range test guards the table index; 0 is taken out before it and reads NOOP.
  std::string s = w == 0 ? "NOOP" : w >= PX_INS_FIRST && w <= PX_INS_LAST ? NAMES[w - PX_INS_FIRST] : "???";
  // Pads a short name and cuts a long one, so that operands line up in the listings.
  s.resize(16, ' ');
  return s;
}

void line(TVKTYPE& env, const std::string& text) { PRINT_LINE(env, env.io.output_unit, text); }

// The name of variable v, padded or cut to width characters; width 0 keeps its own length. The
// clamp turns a negative length into an empty name and keeps a long one inside the buffer.
std::string var_name(std::int32_t* ws, TVKTYPE& env, std::int32_t v, std::size_t width) {
  char buf[TEXT_LEN];
  const std::int32_t n = VAR_NAME(ws, env, v, buf, TEXT_LEN);
  std::string s(buf, static_cast<std::size_t>(std::clamp(n, 0, TEXT_LEN)));
  if (width > 0) s.resize(width, ' ');
  return s;
}

std::string row_name(std::int32_t* ws, TVKTYPE& env, std::int32_t r) {
  char buf[TEXT_LEN];
  const std::int32_t n = ROW_NAME(ws, env, r, buf, 799);
  return std::string(buf, static_cast<std::size_t>(std::clamp(n, 0, 799)));
}

// Puts text at a 1-based column by padding s with blanks first. If s already reaches that column,
// text follows it directly and nothing is cut.
std::string at_column(std::string s, std::size_t column, const std::string& text) {
  if (s.size() < column - 1) s.resize(column - 1, ' ');
  return s + text;
}

}  // namespace

// Lists the instruction words as bare numbers, the objective first and then each row. The number
// before a word is its 1-based position in the whole code array, not in its row: a row starting at
// offset 40 begins with 41.
void PRINT_SCALAR_ROW_HEAD(std::int32_t* ws, TVKTYPE& env) {
  (void)ws;
  const ScalarModel& s = env.generator.scalar;
  if (s.code == 0) return;
  const std::int32_t* code = heap<std::int32_t>(s.code);
  const std::int64_t unit = env.io.output_unit;
  PRINT_BLANK_LINES(env, unit, 2);
  line(env, " OBJECTIVE ROW:");
  for (std::int32_t i = s.objective_start + 1; i <= s.objective_start + s.objective_length; ++i)
    line(env, "   " + fmt_i(i, 8) + ")   " + fmt_i(code[i - 1], 11));
  PRINT_BLANK_LINES(env, unit, 2);
  // The rows of @POSD statements follow the constraints.
  const std::int32_t constraints = s.row_count - env.generator.posd_rows - env.generator.extra_rows;
  for (std::int32_t j = 1; j <= s.row_count; ++j) {
    line(env, j <= constraints ? " CONSTRAINT:" + fmt_i(j, 8) : " POSD:" + fmt_i(j - constraints, 8));
    const std::int32_t a = heap<std::int32_t>(s.row_start)[j - 1];
    const std::int32_t n = heap<std::int32_t>(s.row_length)[j - 1];
    for (std::int32_t i = a + 1; i <= a + n; ++i) line(env, "   " + fmt_i(i, 8) + ")   " + fmt_i(code[i - 1], 11));
    PRINT_BLANK_LINES(env, unit, 2);
  }
}

// Lists count words from the 0-based offset start, one instruction per line. p is the 1-based
// position of the word in hand, so code[p - 1] is that word and code[p++] reads and consumes the
// one after it. With start 10 and count 3, p runs from 11 to 13 over code[10] to code[12].
void LIST_SCALAR_CODE(std::int32_t* ws, TVKTYPE& env, std::int32_t start, std::int32_t count) {
  const ScalarModel& s = env.generator.scalar;
  const GeneratorState& gen = env.generator;
  const std::int32_t* code = heap<std::int32_t>(s.code);
  const double* consts = heap<double>(s.constants);
  const std::int32_t* order = block_words(ws, env, gen.var_order_id);
  for (std::int32_t p = start + 1; p <= start + count; ++p) {
    const std::int32_t w = code[p - 1];
    std::string text = "   " + code_name(w);
    // An operand is read only when a word is left in the stretch; an instruction cut off at the
    // end is listed by its name alone.
    const bool more = p < start + count;
    if (w == sc::MARKER && more) {
      // Sub-code 0 carries two more words: the first is printed, the second only stepped over.
      // Other sub-codes have no further words.
      const std::int32_t sub = code[p++];
      if (sub == 1) text = "   NOP )";
      else if (sub == 2) text = "   NOP ,";
      else if (sub == 0 && p + 1 <= start + count) {
        text = "    NOP (" + fmt_i(code[p], 10);
        p += 2;
      } else text = "  USER CODE:" + fmt_i(sub, 10);
    } else if (w == sc::PUSHNUM && more) {
      const std::int32_t k = code[p++];
      // An index outside the constant table is shown as 0.0 instead of being read.
      const double x = k >= 0 && k < s.constant_count ? consts[k] : 0.0;
      char field[25] = {};
      ABS_TEXT24(x, field, 24);
      std::string f(field, 24);
      // The minus sign goes into the last blank before the digits, which keeps the field at 24
      // characters for the cut below.
      if (x < 0.0) {
        const std::size_t first = f.find_first_not_of(' ');
        if (first != std::string::npos && first > 0) f[first - 1] = '-';
      }
      // Three blanks and the 16-character name fill 19 columns, so the number's last 15 characters
      // start at column 20 with no padding.
      text = at_column(text, 20, f.substr(9, 15));
    } else if ((w == sc::PUSHVAR || w == sc::PUSHRNDV) && more) {
      const std::int32_t k = code[p++];
      // A random variable stands after the solver's columns.
      const std::int32_t position = gen.tables.nfixed + k + 1 + (w == sc::PUSHRNDV ? solver_columns(env) : 0);
      // A position outside the table gives 0, which selects the bad-index text.
      const std::int32_t v = position >= 1 && position <= gen.var_order_count ? order[position - 1] : 0;
      if (v < 1) text = "  **** BAD VARIABLE INDEX = " + fmt_i(v, 10);
      else text = at_column(text, 28, var_name(ws, env, v, 0));
    } else if ((w == sc::MIN || w == sc::MAX || w == sc::MULTINV || w == sc::USER) && more) {
      const std::int32_t n = code[p++];
      // The count is shown without its sign; widening it first keeps the negation of the smallest
      // 32-bit value from overflowing.
      text = at_column(text, 28, std::to_string(n < 0 ? -static_cast<std::int64_t>(n) : n));
    } else if (w == sc::POSD && p + 2 <= start + count) {
      // The name is printed here so that the DIM and VAR lines come below it; the continue then
      // skips the common print at the end of the loop.
      line(env, text);
      const std::int32_t dim = code[p], n = code[p + 1];
      p += 2;
      line(env, "     DIM = " + fmt_i(dim, 8) + " NVARS =" + fmt_i(n, 8));
      for (std::int32_t k = 0; k < n && p + 2 <= start + count; ++k, p += 3)
        line(env, "     VAR = " + fmt_i(code[p], 8) + " I, J =" + fmt_i(code[p + 1], 6) + " " + fmt_i(code[p + 2], 6));
      --p;
      continue;
    }
    line(env, text);
  }
}

void DUMP_SCALAR_MODEL(std::int32_t* ws, TVKTYPE& env) {
  const ScalarModel& s = env.generator.scalar;
  const GeneratorState& gen = env.generator;
  if (s.code == 0) return;
  // A reference to the parameter cell itself: the 100 set below holds for everything called from
  // here until the saved value is put back at the end.
  std::int32_t& linlen = icell(env, prm::LINLEN);
  const std::int32_t saved = linlen;
  linlen = 100;
  env.generator.var_name_width = 8;
  env.generator.row_name_width = 8;
  const std::int64_t unit = env.io.output_unit;
  const std::string rule = " -----------------------------------------------------------";
  PRINT_SCALAR_ROW_HEAD(ws, env);
  PRINT_BLANK_LINES(env, unit, 2);
  line(env, " VARIABLES IN SCALAR MODEL:");
  line(env, "  VARIABLE    NAME            TYPE         LOWER                  UPPER");
  line(env, rule + "---------------");
  const std::int32_t* order = block_words(ws, env, gen.var_order_id);
  // Types default to C and lower bounds to 0 when their arrays are absent. Upper bounds have no
  // such default, so that array must exist whenever there is a column.
  for (std::int32_t j = 1; j <= solver_columns(env); ++j)
    line(env, fmt_i(j - 1, 10) + "  " + var_name(ws, env, order[gen.tables.nfixed + j - 1], 16) + "  " +
                  std::string(1, s.var_type != 0 ? heap<char>(s.var_type)[j - 1] : 'C') +
                  fmt_g(s.lower != 0 ? heap<double>(s.lower)[j - 1] : 0.0, 23, 15) +
                  fmt_g(heap<double>(s.upper)[j - 1], 23, 15));
  PRINT_BLANK_LINES(env, unit, 2);
  line(env, " CONSTANTS IN SCALAR MODEL:");
  line(env, "  INDEX    VALUE");
  line(env, rule + "---------------");
  // Indices are printed from 0, matching the PUSHNUM operands.
  for (std::int32_t k = 1; k <= s.constant_count; ++k)
    line(env, fmt_i(k - 1, 7) + fmt_g(heap<double>(s.constants)[k - 1], 24, 15));
  const std::int32_t* rorder = block_words(ws, env, gen.tables.row_int_id[RT_ORDER]);
  // g counts the constraints only, so the objective may stand anywhere in the row order without
  // shifting their numbers.
  std::int32_t g = 0;
  for (std::int32_t i = gen.tables.nfixed + 1; i <= gen.tables.numcon; ++i) {
    const std::int32_t r = rorder[i - 1];
    PRINT_BLANK_LINES(env, unit, 1);
    std::int32_t start = 0, count = 0;
    std::string type;
    if (r == gen.objective_row) {
      line(env, " *** OBJECTIVE FUNCTION SCALAR LIST ***");
      type = s.objective_sense == 1 ? "L" : s.objective_sense == -1 ? "G" : " ";
      start = s.objective_start;
      count = s.objective_length;
    } else {
      ++g;
      line(env, " CONSTRAINT SCALAR INS LIST   : " + fmt_i(g, 8));
      // A dummy row comes first in the solver's rows: with dummy_row 1, constraint 1 is row 2.
      const std::int32_t j = g + s.dummy_row;
      type = std::string(1, heap<char>(s.row_type)[j - 1]);
      start = heap<std::int32_t>(s.row_start)[j - 1];
      count = heap<std::int32_t>(s.row_length)[j - 1];
    }
    line(env, " TARVO INTERNAL ROW: " + fmt_i(r, 8));
    line(env, " TARVO ROW NAME    : " + row_name(ws, env, r));
    line(env, " ROW TYPE          : " + type);
    line(env, rule);
    LIST_SCALAR_CODE(ws, env, start, count);
  }
  linlen = saved;
}

// Hands the title, column, objective and row names to the solver library, in that order. Mode 1
// numbers columns and rows; any other mode uses the model's names with their blanks removed. The
// first failing call ends the work with status 2, its return code and the routine's name, and
// names loaded before it are not taken back.
void LOADNAMES(std::int32_t* ws, TVKTYPE& env, std::int32_t mode, std::int32_t& status) {
  status = 0;
  const HandleCell& model = env.run.px_model;
  GeneratorState& gen = env.generator;
  std::int32_t v = 0, c = 0, nz = 0, qc = 0, cone = 0, nl = 0, nl_obj = 0, a = 0, b = 0, d = 0;
  if (int rc = PXGETDIMENSIONS_F(model, v, c, nz, qc, cone, nl, nl_obj, a, b, d); rc != 0) {
    env.run_error.msg_int[0] = rc;
    env.text.msg_text1.set("PXgetDimensions");
    status = 2;
    return;
  }
  auto failed = [&](int rc) {
    env.run_error.msg_int[0] = rc;
    env.text.msg_text1.set("PXloadNameData");
    status = 2;
  };
  const std::int32_t x = gen.scalar.dummy_row;
  if (env.model.title_len >= 1 && env.model.title_id > 0) {
    std::string title(reinterpret_cast<const char*>(block_words(ws, env, env.model.title_id)),
                      static_cast<std::size_t>(std::min(env.model.title_len, 799)));
    // The title keeps its word breaks as underscores, whereas names lose their blanks altogether.
    std::replace(title.begin(), title.end(), ' ', '_');
    if (int rc = PXLOADNAMEDATA_TITLE_F(model, title.c_str()); rc != 0) return failed(rc);
  }
  auto clean = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
  };
  std::vector<std::string> names;
  const std::int32_t* order = block_words(ws, env, gen.var_order_id);
  // The dummy column, if there is one, is the last of the v columns, so the loop stops before it
  // and its name is added afterwards.
  for (std::int32_t i = 1; i <= v - x; ++i) {
    if (mode == 1) {
      names.push_back(NUMBERED_NAME("C", gen.var_print_width, i));
      continue;
    }
    const std::int32_t position = gen.tables.nfixed + i;
    const std::int32_t var = position <= gen.var_order_count ? order[position - 1] : position;
    names.push_back(clean(var_name(ws, env, var, 0)));
  }
  if (x == 1) names.push_back(mode == 1 ? NUMBERED_NAME("C", gen.var_print_width, v) : "<Dummy_Variable>");
  // Pointers are taken only once names is complete, since a push_back can move the strings. The
  // list must then stay untouched until the library call returns.
  std::vector<char*> pointers;
  for (std::string& n : names) pointers.push_back(n.data());
  if (int rc = PXLOADNAMEDATA_VARNAMES_F(model, pointers.data()); rc != 0) return failed(rc);
  const std::string objective = mode == 1                ? "ROBJ"
                                : gen.objective_row != 0 ? clean(row_name(ws, env, gen.objective_row))
                                                         : "<Dummy_Objective>";
  if (int rc = PXLOADNAMEDATA_OBJNAME_F(model, objective.c_str()); rc != 0) return failed(rc);
  names.clear();
  // Unlike the dummy column, the dummy constraint comes first.
  if (x == 1) names.push_back(mode == 1 ? "R1" : "<Dummy_Constraint>");
  const std::int32_t* rorder = block_words(ws, env, gen.tables.row_int_id[RT_ORDER]);
  // The row order includes the objective, which c does not count. With c 4, an objective and no
  // dummy, the walk covers 5 positions, and skipping the objective leaves 4 model names.
  const std::int32_t total = c + (gen.objective_row != 0 ? 1 : 0) - x;
  for (std::int32_t i = 1; i <= total; ++i) {
    if (mode == 1) {
      names.push_back(NUMBERED_NAME("R", gen.row_print_width, i));
      continue;
    }
    const std::int32_t position = gen.tables.nfixed + i;
    // Past the end of the row order, the position itself serves as the row number.
    const std::int32_t r = position <= gen.tables.numcon ? rorder[position - 1] : position;
    if (r == gen.objective_row) continue;
    names.push_back(clean(row_name(ws, env, r)));
  }
  pointers.clear();
  for (std::string& n : names) pointers.push_back(n.data());
  if (int rc = PXLOADNAMEDATA_ROWNAMES_F(model, pointers.data()); rc != 0) return failed(rc);
}

}  // namespace tv
