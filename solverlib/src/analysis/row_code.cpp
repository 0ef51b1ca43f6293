// The instruction code of rows that a model keeps no code of (row_code.h).
#include "analysis/row_code.h"

#include <cmath>

#include "analysis/analysis.h"
#include "code/evaluator.h"

namespace pelka {
namespace {

// The words and constants that emit_linear writes.
void linear_size(std::int64_t count, double constant, std::int64_t& words, std::int64_t& numbers) {
  // Must stay in step with emit_linear. A term takes five words, and each term after the first one
  // more for its PLUS. Three terms and a constant make 15 + 2 + 3 = 20 words and 4 numbers; an
  // empty row still makes 2 words and 1 number.
  const bool with_constant = count == 0 || constant != 0.0;
  words = 5 * count + (count > 0 ? count - 1 : 0) + (with_constant ? 2 + (count > 0 ? 1 : 0) : 0);
  numbers = count + (with_constant ? 1 : 0);
}

// Pairs each piece of code with the analysis of the same index, so obj and con need at least as
// many entries as objectives and rows.
template <class F>
void for_each_row(const Model& m, F&& f) {
  const Program& p = m.program;
  for (std::size_t k = 0; k < p.objectives.size(); ++k) f(p.objectives[k], m.analysis.obj[k]);
  for (std::size_t i = 0; i < p.rows.size(); ++i) f(p.rows[i], m.analysis.con[i]);
}

bool every_row_keeps_code(const Model& m) {
  bool all = true;
  for_each_row(m, [&](const RowCode& r, const RowForm&) { all = all && keeps_code(r); });
  return all;
}

}  // namespace

void emit_linear(std::vector<std::int32_t>& code, std::vector<double>& numbers, const LinearTerm* terms,
                 std::int64_t count, double constant) {
  auto push_number = [&](double v) {
    code.push_back(PX_INS_PUSHNUM);
    // The index is taken before the constant is appended, so it points at the new entry.
    code.push_back(static_cast<std::int32_t>(numbers.size()));
    numbers.push_back(v);
  };
  for (std::int64_t k = 0; k < count; ++k) {
    push_number(terms[k].coef);
    code.push_back(PX_INS_PUSHVAR);
    code.push_back(terms[k].var);
    code.push_back(PX_INS_MULTIPLY);
    // Adding after each term keeps the evaluation stack at three values or fewer, however long the
    // row is.
    if (k > 0) code.push_back(PX_INS_PLUS);
  }
  if (count == 0 || constant != 0.0) {
    push_number(constant);
    if (count > 0) code.push_back(PX_INS_PLUS);
  }
}

const Program& program_with_code(const Model& m, Program& whole) {
  // The result refers to m.program or to whole, so both have to outlive its use. On this path
  // whole keeps what it held before.
  if (every_row_keeps_code(m)) return m.program;
  const Program& p = m.program;
  std::int64_t words = 0, numbers = 0;
  program_code_size(m, words, numbers);
  whole = Program{};
  whole.n_vars = p.n_vars;
  whole.obj_sense = p.obj_sense;
  whole.row_type = p.row_type;
  whole.row_range = p.row_range;
  whole.row_property = p.row_property;
  whole.var_type = p.var_type;
  whole.lower = p.lower;
  whole.upper = p.upper;
  whole.start_point = p.start_point;
  whole.code.reserve(static_cast<std::size_t>(words));
  whole.numbers.reserve(static_cast<std::size_t>(numbers));
  whole.numbers = p.numbers;
  auto add = [&](const RowCode& r, const RowForm& f) {
    // The start is noted before anything is appended and the length follows from the growth: with
    // 40 words present, a single term without constant gets start 40 and length 5.
    RowCode out{static_cast<std::int64_t>(whole.code.size()), 0};
    if (keeps_code(r))
      whole.code.insert(whole.code.end(), p.code.begin() + r.start, p.code.begin() + r.start + r.length);
    else emit_linear(whole.code, whole.numbers, m.analysis.lin.data() + f.lin.begin, f.lin.count, f.constant);
    out.length = static_cast<std::int32_t>(static_cast<std::int64_t>(whole.code.size()) - out.start);
    return out;
  };
  for (std::size_t k = 0; k < p.objectives.size(); ++k)
    whole.objectives.push_back(add(p.objectives[k], m.analysis.obj[k]));
  whole.rows.reserve(p.rows.size());
  for (std::size_t i = 0; i < p.rows.size(); ++i) whole.rows.push_back(add(p.rows[i], m.analysis.con[i]));
  return whole;
}

void program_code_size(const Model& m, std::int64_t& words, std::int64_t& numbers) {
  words = 0;
  // Begins with all constants of the model, as program_with_code copies them whole; rows that keep
  // their code therefore add words but no numbers below.
  numbers = static_cast<std::int64_t>(m.program.numbers.size());
  for_each_row(m, [&](const RowCode& r, const RowForm& f) {
    if (keeps_code(r)) {
      words += r.length;
      return;
    }
    std::int64_t w = 0, n = 0;
    linear_size(f.lin.count, f.constant, w, n);
    words += w;
    numbers += n;
  });
}

int row_value(const Model& m, const RowCode& code, const RowForm& form, const double* x, std::vector<double>& stack,
              double& value) {
  if (keeps_code(code))
    return evaluate(context_of(m.program), m.program.code.data() + code.start, code.length, x, value, stack);
  // In the order of the code emit_linear writes: the terms, then the constant.
  double v = 0.0;
  for (std::int64_t k = 0; k < form.lin.count; ++k) {
    const LinearTerm& t = m.analysis.lin[static_cast<std::size_t>(form.lin.begin + k)];
    // The first product is not added to 0.0, because the written code has no such addition either;
    // a result of -0.0 keeps its sign.
    v = k == 0 ? t.coef * x[t.var] : v + t.coef * x[t.var];
  }
  if (form.lin.count == 0 || form.constant != 0.0) v = form.lin.count == 0 ? form.constant : v + form.constant;
  // The check comes before the assignment, so value is left untouched when the sum is refused.
  if (std::isnan(v) || std::fabs(v) > 1e307) return PXERR_NUMERIC_ERROR;
  value = v;
  return 0;
}

}  // namespace pelka
