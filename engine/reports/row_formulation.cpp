/*
 * Prints a generated row as model text, choosing between two writers. row_is_nonlinear sends the
 * row either to write_linear_row, which asks the solver library for coefficients and joins the
 * pieces through Line, or to write_nonlinear_row, which has the instruction list turned into text
 * on an expression stack. Both take their names from a FormulationNames object, which the caller
 * builds once the model is generated and passes to successive calls. Row 1 is the objective and
 * row i is library constraint i - 2. The status that comes back goes to report_row_status for its
 * message.
 */
#include "reports/row_formulation.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "binding/binding.h"
#include "data/model_facts.h"
#include "generator/row_text.h"
#include "generator/scalar_model.h"
#include "kernel/expr_text.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/text_format.h"
#include "model/model_names.h"
#include "model/model_tables.h"

namespace tv {

namespace {

// Cone kinds of a constraint property.
std::int32_t cone_kind(const TVKTYPE& env, std::int32_t c) {
  // A failed query counts as kind 0, so the row is still written, with its plain relation.
  std::int32_t property = 0;
  if (PXGETCONSTRAINTPROPERTY_F(env.run.px_model, c, property) != 0) return 0;
  return property == 3 || property == 5 ? 1 : property == 4 || property == 6 ? 2 : 0;
}

// Kind 1 changes the text of types E and L, kind 2 that of G. A kind that does not fit the type
// gives the plain sign: type L with kind 2 is "<=".
std::string_view relation_text(char type, std::int32_t kind) {
  switch (type) {
    case 'E': return kind == 1 ? "=C=" : "=";
    case 'G': return kind == 2 ? ">C=" : ">=";
    case 'L': return kind == 1 ? "<C=" : "<=";
    default: return "=";
  }
}

// Leaves the code and the routine's name in the message inserts and hands back the status, so that
// a writer can fail in one return statement. The inserts must stay as they are until
// report_row_status is called.
std::int32_t library_failure(TVKTYPE& env, int rc, const char* routine) {
  env.run_error.msg_int[0] = rc;
  env.text.msg_text1.set(routine);
  return ROW_FORM_LIBRARY;
}

// The statement being built: pieces added after a gap of blanks; a line
// that would pass LINLEN is printed first. A piece is never cut.
struct Line {
  TVKTYPE& env;
  std::string text;
  std::size_t width;

  void add(std::string_view piece, std::size_t gap) {
    if (piece.empty()) return;
    // The test for more than one character keeps a fresh line, which is a single blank, from being
    // printed empty when a piece is wider than the line. With width 80, a text of 70 characters, a
    // gap of 1 and a piece of 9 reach 80, so the line is broken first.
    if (text.size() > 1 && text.size() + piece.size() + gap >= width) {
      PRINT_LONG_LINE(env, env.io.output_unit, text);
      text.assign(1, ' ');
    }
    text.append(gap, ' ');
    text.append(piece);
  }
  void finish() {
    if (!text.empty()) PRINT_LONG_LINE(env, env.io.output_unit, text);
  }
};

// Scratch arrays of the linear rows, reused from row to row.
struct LinearScratch {
  std::vector<std::int32_t> columns;
  std::vector<double> values;
};

// One set of arrays per thread. The contents hold until the next write_linear_row on that thread,
// while the capacity stays for later rows.
LinearScratch& scratch() {
  static thread_local LinearScratch s;
  return s;
}

std::int32_t write_linear_row(std::int32_t* ws, TVKTYPE& env, std::int32_t i, FormulationNames& names) {
  const HandleCell& model = env.run.px_model;
  LinearScratch& s = scratch();
  std::int32_t nnz = 0;
  double rhs = 0.0, constant = 0.0;
  std::int32_t sense = 1;
  char type = 'E';
  std::int32_t r = env.generator.objective_row;
  try {
    if (i == 1) {
      const std::int32_t n = std::max(env.generator.solver_vars, 2);
      s.values.resize(static_cast<std::size_t>(n));
      if (int rc = PXGETLPDATA_OBJ_F(model, sense, constant, s.values.data()); rc != 0)
        return library_failure(env, rc, "PXgetLPData");
      s.columns.clear();
      // Packs the nonzeros to the front of the same array. The write position is the number of
      // columns found so far and cannot pass j, so no unread value is overwritten: 0, 5, 0, 2
      // becomes 5, 2 with columns 1 and 3.
      for (std::int32_t j = 0; j < env.generator.solver_vars; ++j)
        if (s.values[static_cast<std::size_t>(j)] != 0.0) {
          s.values[s.columns.size()] = s.values[static_cast<std::size_t>(j)];
          s.columns.push_back(j);
        }
      nnz = static_cast<std::int32_t>(s.columns.size());
    } else {
      const std::int32_t c = i - 2;
      // This call yields the count that sizes the arrays for the second one. An empty row still
      // gets one element, so that data() has storage behind it.
      if (int rc = PXGETLPCONSTRAINTDATAI_NNZ_F(model, c, nnz); rc != 0)
        return library_failure(env, rc, "PXgetLPConstraintDataI");
      s.columns.resize(static_cast<std::size_t>(std::max(nnz, 1)));
      s.values.resize(static_cast<std::size_t>(std::max(nnz, 1)));
      if (int rc = PXGETLPCONSTRAINTDATAI_F(model, c, &type, rhs, nnz, s.columns.data(), s.values.data()); rc != 0)
        return library_failure(env, rc, "PXgetLPConstraintDataI");
      r = names.row_of_constraint(c);
    }
  } catch (const std::bad_alloc&) {
    return ROW_FORM_NO_MEMORY;
  }
  Line line{env, std::string(1, ' '), static_cast<std::size_t>(std::max(icell(env, prm::LINLEN), 4))};
  std::string label = r > 0 ? names.row(r) : std::string();
  // A name that begins with a digit gets no label here; write_nonlinear_row puts an underscore
  // before it instead.
  if (!label.empty() && (label[0] < '0' || label[0] > '9')) line.text = " [" + label + "]";
  if (i == 1) line.add(sense == -1 ? "MAX=" : "MIN=", 1);
  if (nnz == 0) line.add("0", 1);
  // Signs are pieces of their own before the magnitude, and a magnitude of 1 is left out:
  // coefficients 1 and -2.5 on X and Y give "X - 2.5 * Y".
  for (std::int32_t k = 0; k < nnz; ++k) {
    const double v = s.values[static_cast<std::size_t>(k)];
    if (v == 0.0) continue;
    if (v > 0.0 && k > 0) line.add("+", 1);
    if (v < 0.0) line.add("-", 1);
    if (std::fabs(v) != 1.0) {
      line.add(EXACT_REAL_TEXT(std::fabs(v)), 1);
      line.add("*", 1);
    }
    line.add(names.column(s.columns[static_cast<std::size_t>(k)]), 1);
  }
  if (i == 1) {
    if (constant != 0.0) {
      line.add(constant > 0.0 ? "+" : "-", 1);
      line.add(EXACT_REAL_TEXT(std::fabs(constant)), 1);
    }
  } else {
    line.add(relation_text(type, cone_kind(env, i - 2)), 1);
    if (rhs < 0.0) line.add("-", 1);
    line.add(EXACT_REAL_TEXT(std::fabs(rhs)), 1);
  }
  line.add(";", 0);
  line.finish();
  (void)ws;
  return ROW_FORM_OK;
}

std::int32_t write_nonlinear_row(std::int32_t* ws, TVKTYPE& env, std::int32_t i, FormulationNames& names) {
  const ScalarModel& sm = env.generator.scalar;
  if (sm.code == 0) return library_failure(env, PXERR_INVALID_INDEX, "PXgetInstruct");
  std::int32_t start = 0, length = 0, r = env.generator.objective_row;
  std::string relation;
  if (i == 1) {
    start = sm.objective_start;
    length = sm.objective_length;
  } else {
    const std::int32_t c = i - 2;
    start = heap<std::int32_t>(sm.row_start)[c];
    length = heap<std::int32_t>(sm.row_length)[c];
    relation = relation_text(heap<char>(sm.row_type)[c], cone_kind(env, c));
    r = names.row_of_constraint(c);
  }
  ExprTextStack stack(env);
  const ColumnName column = [&names](std::int32_t j) { return names.column(j); };
  const std::int32_t st = ILIST_TO_TEXT(env, heap<std::int32_t>(sm.code), heap<double>(sm.constants), start, length,
                                        relation, column, stack);
  switch (st) {
    case ROW_TEXT_OK: break;
    case ROW_TEXT_NO_MEMORY: return ROW_FORM_NO_HEAP;  // the rows' code lives in the C heap
    case ROW_TEXT_NO_HEAP: return ROW_FORM_NO_HEAP;
    case ROW_TEXT_BAD_CODE: return ROW_FORM_BAD_CODE;
    case ROW_TEXT_QUERY: return ROW_FORM_LIBRARY;
    default: return ROW_FORM_STACK_FULL;
  }
  // The finished text is object 1 of the stack. The objective was unparsed with an empty relation
  // and gets its MAX or MIN in front after the body is built.
  if (stack.APPENDSTRINGTOOBJ(1, ";") != EXPR_TEXT_OK) return ROW_FORM_NO_HEAP;
  if (i == 1 && stack.PREPENDSTRINGTOOBJ(1, sm.objective_sense == -1 ? " MAX=" : " MIN=") != EXPR_TEXT_OK)
    return ROW_FORM_NO_HEAP;
  std::string label = r > 0 ? names.row(r) : std::string();
  if (!label.empty() && label[0] >= '0' && label[0] <= '9') label.insert(label.begin(), '_');
  PRINT_WRAPPED_TEXT(env, label, stack.object(1));
  (void)ws;
  return ROW_FORM_OK;
}

}  // namespace

// Keeps a reference to env, which must outlive the object. The tables are sized here from the
// current counts, so a newly generated model needs a new object.
FormulationNames::FormulationNames(std::int32_t* ws, const TVKTYPE& env) : ws_(ws), env_(env) {
  const GeneratorState& g = env.generator;
  // The random variables of a stochastic model are named after the
  // solver's columns.
  start_.assign(static_cast<std::size_t>(std::max({g.solver_vars, g.explicit_vars, 0})), -1);
  length_.assign(start_.size(), 0);
  row_of_.assign(static_cast<std::size_t>(std::max(g.solver_cons, 0)), 0);
  // Inverts library_row, which leads from engine rows to constraints. A constraint that no engine
  // row claims stays 0, and the writers then print no label.
  for (std::int32_t r = 1; r <= g.tables.numcon; ++r) {
    const std::int32_t c = library_row(ws, env, r);
    if (c >= 0 && c < static_cast<std::int32_t>(row_of_.size())) row_of_[static_cast<std::size_t>(c)] = r;
  }
}

std::int32_t FormulationNames::variable_of_column(std::int32_t j) const {
  const GeneratorState& g = env_.generator;
  // Columns follow the fixed variables in the generated order: with nfixed 2, column 0 is entry 3.
  // Past explicit_vars the numbers run on after the variable count: with 5 explicit columns and a
  // count of 8, column 5 is variable 9.
  if (j < g.explicit_vars && g.var_order_id > 0) return int_entry(ws_, env_, g.var_order_id, g.tables.nfixed + j + 1);
  return env_.compiler.tables.vars.count + (j - g.explicit_vars) + 1;
}

std::string_view FormulationNames::column(std::int32_t j) {
  if (j < 0 || j >= static_cast<std::int32_t>(start_.size())) return {};
  const auto k = static_cast<std::size_t>(j);
  // Offsets are stored because arena_ may move as it grows. For the same reason the returned view
  // holds only until a call that makes another name; Line::add copies it at once.
  if (start_[k] < 0) {
    char name[TEXT_LEN];
    const std::int32_t n = VAR_NAME(ws_, env_, variable_of_column(j), name, TEXT_LEN);
    const std::string legal = MAKE_NAME_LEGAL(std::string_view(name, static_cast<std::size_t>(std::max(n, 0))));
    start_[k] = static_cast<std::int64_t>(arena_.size());
    length_[k] = static_cast<std::int32_t>(legal.size());
    arena_ += legal;
  }
  return std::string_view(arena_).substr(static_cast<std::size_t>(start_[k]), static_cast<std::size_t>(length_[k]));
}

std::int32_t FormulationNames::row_of_constraint(std::int32_t c) const {
  return c >= 0 && c < static_cast<std::int32_t>(row_of_.size()) ? row_of_[static_cast<std::size_t>(c)] : 0;
}

std::string FormulationNames::row(std::int32_t r) const {
  char name[TEXT_LEN];
  const std::int32_t n = ROW_NAME(ws_, env_, r, name, TEXT_LEN);
  return MAKE_NAME_LEGAL(std::string_view(name, static_cast<std::size_t>(std::max(n, 0))));
}

bool row_is_nonlinear(std::int32_t* ws, const TVKTYPE& env, std::int32_t i) {
  // In a stochastic model even the linear rows are written from the instruction list.
  if (is_stochastic(env)) return true;
  return i == 1 ? objective_nonlinear(ws, env) : library_row_nonlinear(env, i - 2);
}

void PRINT_ROW_FORMULATION(std::int32_t* ws, TVKTYPE& env, std::int32_t i, FormulationNames& names, std::int32_t& status) {
  const GeneratorState& g = env.generator;
  // An index out of range leaves status as it was, so the caller sets it beforehand.
  if (i < 1 || i > g.solver_cons + 1) return;
  status = row_is_nonlinear(ws, env, i) ? write_nonlinear_row(ws, env, i, names) : write_linear_row(ws, env, i, names);
}

void report_row_status(std::int32_t* ws, TVKTYPE& env, std::int32_t status) {
  // Entry 0 is a filler that lets the status index the table directly.
  static constexpr Msg MESSAGES[] = {Msg::GeneratorOutOfMemory, Msg::GeneratorOutOfMemory, Msg::ApiError,
                                     Msg::SystemMemoryShort,    Msg::MpiCodeUnsupported,   Msg::ValueStackOverflow};
  if (status >= 1 && status <= 5) ERRMSH(ws, env, MESSAGES[status]);
}

}  // namespace tv
