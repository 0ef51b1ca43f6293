/*
 * Prints the linear model held by the solver library as model text over three sets.
 * GEN_VECTOR_MODEL checks the dimensions, loads the names and reads the whole program into one
 * VectorLp before the first line goes out. The data section then codes column and row types as
 * numbers, and write_relations prints generic statements that test those codes, so the two must
 * change together. Names are fetched while the data is printed, so a failure there returns 0 with
 * the earlier lines already out.
 */
#include "solver/vector_model.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "compiler/model_text_writer.h"
#include "generator/generate_model.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"

namespace tv {

namespace {

constexpr std::int32_t TRUE_VALUE = -1, FALSE_VALUE = 0;

std::string number(double x) { return number_text(x); }

// The linear program of the loaded model as the library hands it out.
struct VectorLp {
  // The caller sets vars and cons before read_lp, which sizes the arrays from them.
  std::int32_t vars = 0, cons = 0, sense = PX_MIN, objectives = 0;
  double constant = 0.0;
  std::vector<double> obj, lower, upper, rhs, values;
  std::vector<char> var_type, row_type;
  // Nonzeros are stored by column: those of column j lie at col_start[j] up to, but not including,
  // col_start[j + 1]. With starts 0, 2, 3, column 0 owns entries 0 and 1, and column 1 owns entry
  // 2.
  std::vector<std::int32_t> col_start, row_index;
};

// False (the library's failure reported) when it cannot be read.
bool read_lp(std::int32_t* ws, TVKTYPE& env, std::int64_t model, std::int32_t nz, VectorLp& lp) {
  // The spare element keeps each array non-empty, so data() gives a real address even for a model
  // that has rows but no columns.
  const auto V = static_cast<std::size_t>(lp.vars) + 1;
  lp.obj.assign(V, 0.0);
  lp.lower.assign(V, 0.0);
  lp.upper.assign(V, 0.0);
  lp.rhs.assign(static_cast<std::size_t>(lp.cons) + 1, 0.0);
  lp.values.assign(static_cast<std::size_t>(nz) + 1, 0.0);
  lp.var_type.assign(V + 1, 0);
  lp.row_type.assign(lp.rhs.size() + 1, 0);
  lp.col_start.assign(V + 1, 0);
  lp.row_index.assign(lp.values.size(), 0);
  // Once a call fails the later ones are skipped, so the code reported is that of the first
  // failure.
  int rc = PXGETLPDATA_OBJ_F(model, lp.sense, lp.constant, lp.obj.data());
  if (rc == 0) rc = PXGETLPDATA_BOUNDS_F(model, lp.lower.data(), lp.upper.data());
  if (rc == 0) rc = PXGETLPDATA_RHS_F(model, lp.rhs.data());
  if (rc == 0) rc = PXGETLPDATA_CONTYPES_F(model, lp.row_type.data());
  if (rc == 0) rc = PXGETLPDATA_MATRIX_F(model, lp.col_start.data(), lp.row_index.data(), lp.values.data());
  if (rc != 0) {
    API_FAILURE(ws, env, rc, "PXgetLPData");
    return false;
  }
  if (const int got = PXGETVARTYPE_F(model, lp.var_type.data()); got != 0) {
    API_FAILURE(ws, env, got, "PXgetLPData");
    return false;
  }
  // A failed query is not an error here: one objective is assumed, and the objective line is still
  // printed.
  if (PXGETINFO_F(model, PX_IINFO_NUM_OBJS, &lp.objectives) != 0) lp.objectives = 1;
  return true;
}

// The objective (with its constant) and the relations, the integer
// columns and the bounds, over the data section's sets.
void write_relations(TVKTYPE& env, const VectorLp& lp) {
  const std::int64_t unit = env.io.output_unit;
  auto line = [&](const std::string& text) { PRINT_LINE(env, unit, text); };
  auto blank = [&] { PRINT_BLANK_LINES(env, unit, 1); };
  if (lp.objectives > 0 && (lp.sense == PX_MIN || lp.sense == PX_MAX)) {
    blank();
    std::string objective = lp.sense == PX_MIN ? " MIN" : " MAX";
    objective += " = @SUM( COL( J): OBJ( J) * X( J))";
    // The sign is written as an operator and the number without it: a constant of -5 becomes a
    // minus followed by 5.
    if (lp.constant != 0.0) objective += (lp.constant < 0.0 ? " - " : " + ") + number(std::fabs(lp.constant));
    line(objective + ";");
  }
  for (const char* relation : {"#GT#", "#EQ#", "#LT#"}) {
    // The test is on the sign of TYPER, not on the relation itself: an L row is stored as 1, so
    // #GT# 0 selects the <= rows, and a G row as -1, so #LT# 0 selects the >= rows. Other rows
    // carry 0 and become equalities.
    const std::string op = relation[1] == 'G' ? "<=" : relation[1] == 'E' ? "=" : ">=";
    blank();
    line(std::string(" @FOR( ROW( I) | TYPER( I) ") + relation + " 0:");
    line("    @SUM( NONZ( I, J): COEF( I, J) * X( J)) " + op + " RHS( I)");
    line(" );");
  }
  blank();
  // Codes 1 (binary) and 2 (integer) both fall below 3. A binary column is declared just integer
  // here; its range comes from the bounds statement that follows.
  line(" @FOR( COL( J) | TYPEC( J) #LT# 3:");
  line("    @GIN( X( J))");
  line(" );");
  blank();
  line(" @FOR( COL( J):");
  line("    @BND( SLB( J), X( J), SUB( J))");
  line(" );");
  blank();
  line("END");
}

}  // namespace

std::int32_t GEN_VECTOR_MODEL(std::int32_t* ws, TVKTYPE& env) {
  const std::int64_t model = env.run.px_model;
  if (model == 0) return FALSE_VALUE;
  std::int32_t vars = 0, cons = 0, nz = 0, qc = 0, cone = 0, nl = 0, nl_obj = 0, var_chars = 0, con_chars = 0,
               cone_chars = 0;
  if (const int rc = PXGETDIMENSIONS_F(model, vars, cons, nz, qc, cone, nl, nl_obj, var_chars, con_chars, cone_chars);
      rc != 0) {
    API_FAILURE(ws, env, rc, "PXgetDimensions");
    return FALSE_VALUE;
  }
  // Rows alone or columns alone are enough to go on. A model turned away here gets no message,
  // unlike a library failure.
  if ((vars < 1 && cons < 1) || qc > 0 || nl > 0 || nl_obj > 0) return FALSE_VALUE;

  std::int32_t status = 0;
  // Status 1 is a lack of memory; status 2 is a library failure whose code is left in msg_int[0].
  LOADNAMES(ws, env, icell(env, prm::RCMPSN), status);
  if (status == 1) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    return FALSE_VALUE;
  }
  if (status == 2) {
    API_FAILURE(ws, env, env.run_error.msg_int[0], "PXloadNames");
    return FALSE_VALUE;
  }
  VectorLp lp;
  lp.vars = vars;
  lp.cons = cons;
  if (!read_lp(ws, env, model, nz, lp)) return FALSE_VALUE;
  const std::vector<double>&obj = lp.obj, &lower = lp.lower, &upper = lp.upper, &rhs = lp.rhs, &values = lp.values;
  const std::vector<char>&var_type = lp.var_type, &row_type = lp.row_type;
  const std::vector<std::int32_t>&col_start = lp.col_start, &row_index = lp.row_index;
  // One buffer serves column and row names, so it takes the larger count. The 0 in the maximum
  // keeps a negative count from turning into a huge size.
  std::string buffer(static_cast<std::size_t>(std::max({var_chars, con_chars, 0})) + 1024, '\0');
  auto library_name = [&](bool column, std::int32_t k, std::string& out) {
    // Cleared before each call, so a short name cannot pick up the tail of a longer one read
    // before it.
    buffer.assign(buffer.size(), '\0');
    const int got = column ? PXGETVARIABLENAMEJ_F(model, k, buffer.data())
                           : PXGETCONSTRAINTNAMEI_F(model, k, buffer.data());
    if (got != 0) {
      API_FAILURE(ws, env, got, column ? "PXgetVariableNameJ" : "PXgetConstraintNameI");
      return false;
    }
    out.assign(buffer.c_str());
    return true;
  };

  // One step per column in the first list, one per row, and one per column again in the nonzero
  // list: 3 rows and 5 columns make 13 steps.
  const std::int32_t range = cons + 2 * vars;
  const char caption[] = " Generating vectorized equivalent...";
  host().PXBPOST(&env, &range, caption, static_cast<int>(sizeof caption - 1));
  // The destructor takes the progress display down on each way out from here, the early returns on
  // a failed name included.
  struct Remove {
    ~Remove() { host().PXBREMV(); }
  } remove;
  std::int32_t progress = 0;
  auto advance = [&] {
    ++progress;
    host().PXBUPDT(&progress);
  };
  const std::int64_t unit = env.io.output_unit;
  auto line = [&](const std::string& text) { PRINT_LINE(env, unit, text); };
  auto blank = [&] { PRINT_BLANK_LINES(env, unit, 1); };

  blank();
  line("MODEL:");
  // The title is taken by its stored length, not up to a zero byte.
  if (env.model.title_len > 0 && env.model.title_id > 0)
    line(" TITLE " +
         std::string(reinterpret_cast<const char*>(block_words(ws, env, env.model.title_id)),
                     static_cast<std::size_t>(env.model.title_len)) +
         ";");
  blank();
  for (const char* text :
       {" SETS:", "    COL: OBJ, SLB, SUB, TYPEC, X;", "    ROW: RHS, TYPER;", "    NONZ( ROW, COL): COEF;", " ENDSETS"})
    line(text);
  blank();
  line(" DATA:");
  line("    COL, OBJ, SLB, SUB, TYPEC =");
  // The converted names are kept because the nonzero list must spell each member just as the set's
  // own list did.
  LegalNames legal_columns, legal_rows;
  std::vector<std::string> col_names(static_cast<std::size_t>(vars)), row_names(static_cast<std::size_t>(cons));
  std::string name;
  for (std::int32_t j = 0; j < vars; ++j) {
    if (!library_name(true, j, name)) return FALSE_VALUE;
    col_names[static_cast<std::size_t>(j)] = legal_columns(name);
    const char t = var_type[static_cast<std::size_t>(j)];
    const char* code = t == 'B' ? "1" : t == 'I' ? "2" : "3";
    const auto u = static_cast<std::size_t>(j);
    line("       " + col_names[u] + ", " + number(obj[u]) + ", " + number(lower[u]) + ", " + number(upper[u]) + ", " +
         code);
    advance();
  }
  line("    ;");
  blank();
  line("    ROW, RHS, TYPER =");
  for (std::int32_t i = 0; i < cons; ++i) {
    if (!library_name(false, i, name)) return FALSE_VALUE;
    row_names[static_cast<std::size_t>(i)] = legal_rows(name);
    const char t = row_type[static_cast<std::size_t>(i)];
    const char* code = t == 'L' ? "1" : t == 'G' ? "-1" : "0";
    line("       " + row_names[static_cast<std::size_t>(i)] + ", " + number(rhs[static_cast<std::size_t>(i)]) + ", " +
         code);
    advance();
  }
  line("    ;");
  blank();
  line("    NONZ, COEF =");
  for (std::int32_t j = 0; j < vars; ++j) {
    // The row name comes first because NONZ is declared over ROW, COL. A column without nonzeros
    // prints nothing but still advances the progress count.
    for (std::int32_t k = col_start[static_cast<std::size_t>(j)]; k < col_start[static_cast<std::size_t>(j) + 1]; ++k)
      line("       " + row_names[static_cast<std::size_t>(row_index[static_cast<std::size_t>(k)])] + ", " +
           col_names[static_cast<std::size_t>(j)] + ", " + number(values[static_cast<std::size_t>(k)]));
    advance();
  }
  line("    ;");
  line(" ENDDATA");
  write_relations(env, lp);
  host().PRINTB();
  return TRUE_VALUE;
}

}  // namespace tv
