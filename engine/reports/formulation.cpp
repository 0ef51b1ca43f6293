/*
 * Writes the generated model back as model text by querying the loaded solver model. The rows come
 * first, then the declarations that cannot be told from the rows: semicontinuous ranges, special
 * sets, types and bounds, priorities, row blocks and stochastic data. The sections share one name
 * table and one text buffer; a section adds its items to the buffer and flushes it before the next
 * one starts. A section that fails issues a message and stops the report, so the closing END is
 * printed only after a complete listing. With nonlinear_only the work ends after the title and the
 * nonlinear rows.
 */
#include "reports/formulation.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "data/model_facts.h"
#include "kernel/expr_text.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/text_format.h"
#include "model/model_tables.h"
#include "reports/formulation_text.h"
#include "reports/row_formulation.h"
#include "solver/picture.h"

namespace tv {

namespace {

constexpr double INFINITE_BOUND = 1e30;
constexpr std::int32_t PROGRESS_HOST_KIND_A = 13, PROGRESS_HOST_KIND_B = 14;
// GETPERM's method that takes the blocks the model declares.
constexpr std::int32_t BLOCK_STRUCTURE_METHOD = 5;

constexpr const char* FIXED_WARNING[] = {
    " !                       *** WARNING ***                        ;",
    " ! Fixed variables have been substituted out of the formulation.;",
    " ! To include fixed variables in the formulation you must go to ;",
    " ! the TARVO|Options|Model Generator tab and set the \"Fixed Var ;",
    " ! Reduction\" option to \"None\" and regenerate the model. Be sure;",
    " ! to return this option to its default setting before solving. ;",
};

// A bound as the declarations write it: the library's infinity is 1e30.
std::string bound_text(double x) {
  // Both tests include the limit itself, so a bound of 1e31 is also written as 1e+30.
  if (x <= -INFINITE_BOUND) return "-1e+30";
  if (x >= INFINITE_BOUND) return "1e+30";
  return EXACT_REAL_TEXT(x);
}

std::string magnitude_text(std::int32_t n) {
  char field[ABS_INT_FIELD + 1] = {};
  const int len = ABS_INT_TEXT(n, field, ABS_INT_FIELD);
  // The string is built from the returned length, not from a terminator.
  return std::string(field, static_cast<std::size_t>(len));
}

// Holds what the sections share for one report. The bool methods return false once a message has
// been issued, and run() then stops.
struct Report {
  std::int32_t* ws;
  TVKTYPE& env;
  FormulationNames names;
  DeclarationText out;

  // A failed library query: its status and name for message 191.
  bool library(int rc, const char* routine) {
    if (rc == 0) return true;
    // The status and the routine name must be stored before ERRMSH is called, as they are the
    // message's arguments.
    env.run_error.msg_int[0] = rc;
    env.text.msg_text1.set(routine);
    ERRMSH(ws, env, Msg::ApiError);
    return false;
  }

  bool semicontinuous() {
    const HandleCell& model = env.run.px_model;
    std::int32_t n = 0;
    if (!library(PXGETSEMICONTDATA_COUNT_F(model, n), "PXgetSemiContData") || n <= 0) return true;
    // The first query gave only the count; the arrays are sized from it so that the second query
    // can fill them.
    std::vector<std::int32_t> var(static_cast<std::size_t>(n));
    std::vector<double> lower(static_cast<std::size_t>(n)), upper(static_cast<std::size_t>(n));
    if (!library(PXGETSEMICONTDATA_F(model, n, var.data(), lower.data(), upper.data()), "PXgetSemiContData"))
      return false;
    for (std::int32_t k = 0; k < n; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const std::string l = bound_text(lower[i]), u = bound_text(upper[i]);
      const std::string_view v = names.column(var[i]);
      // The last two arguments decide the line break. For bounds 2 and 10 on X the variable parts
      // have 4 characters, so at a line width of 80 the item starts a new line once the buffer
      // holds more than 80 - 4 - 23 = 53.
      out.add("@SEMIC( " + l + ", " + std::string(v) + ", " + u + "); ", l.size() + v.size() + u.size(), 23);
    }
    out.flush();
    return true;
  }

  bool special_sets() {
    const HandleCell& model = env.run.px_model;
    std::int32_t sets = 0, members = 0;
    if (!library(PXGETSETSDATA_COUNT_F(model, sets, members), "PXgetSetsData") || sets <= 0) return true;
    // The member array has at least one element, so its data pointer is usable even when the sets
    // have no members.
    std::vector<std::int32_t> type(static_cast<std::size_t>(sets)), card(type.size()), start(type.size() + 1),
        count(type.size()), member(static_cast<std::size_t>(std::max(members, 1)));
    if (!library(
            PXGETSETSDATA_F(model, sets, members, type.data(), card.data(), start.data(), count.data(), member.data()),
            "PXgetSetsData"))
      return false;
    for (std::int32_t k = 0; k < sets; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const std::string name(object_table_name(ws, env, NK_SOS, k + 1));
      for (std::int32_t m = 0; m < count[i]; ++m) {
        // start[i] is the offset of set i in the shared member array and count[i] the number of
        // its members. With start 3 and count 2, members 3 and 4 belong to the set.
        const std::string_view v = names.column(member[static_cast<std::size_t>(start[i] + m)]);
        // A type from 1 to 3 becomes the digit of the keyword: a type 2 set S with members X and Y
        // gives @SOS2( 'S', X); @SOS2( 'S', Y);.
        if (type[i] >= 1 && type[i] <= 3)
          out.add("@SOS" + std::to_string(type[i]) + "( '" + name + "', " + std::string(v) + "); ",
                  name.size() + v.size(), 22);
        else out.add("@CARD( '" + name + "', " + std::string(v) + "); ", name.size() + v.size(), 22);
      }
      // A cardinality set needs one more declaration, which carries its limit in place of a member
      // name. The reserve of 0 keeps it in the current buffer whatever the width.
      if (type[i] >= 4) out.add("@CARD( '" + name + "', " + magnitude_text(card[i]) + "); ", 0, 0);
    }
    out.flush();
    return true;
  }

  bool types_and_bounds() {
    const HandleCell& model = env.run.px_model;
    const std::int32_t n = env.generator.solver_vars;
    if (n <= 0) return true;
    std::vector<double> lower(static_cast<std::size_t>(n)), upper(static_cast<std::size_t>(n));
    std::vector<char> type(static_cast<std::size_t>(n) + 1, 'C');
    if (!library(PXGETLPDATA_BOUNDS2_F(model, lower.data(), upper.data()), "PXgetLPData")) return false;
    if (!library(PXGETVARTYPE_F(model, type.data()), "PXgetVarType")) return false;
    const std::int32_t nonneg = icell(env, prm::NONNEG);
    for (std::int32_t j = 0; j < n; ++j) {
      const auto i = static_cast<std::size_t>(j);
      const std::string_view v = names.column(j);
      const double l = lower[i], u = upper[i];
      if (type[i] == 'B') {
        // A binary column is finished here; its bounds are not written.
        out.add("@BIN( " + std::string(v) + "); ", v.size(), 17);
        continue;
      }
      // An integer column goes on to the bound tests, so one with bounds 2 and 10 gets both @GIN
      // and @BND.
      if (type[i] == 'I') out.add("@GIN( " + std::string(v) + "); ", v.size(), 17);
      // A continuous column at the default bounds needs nothing while
      // variables are nonnegative by default.
      if (type[i] != 'I' && nonneg != 0 && l == 0.0 && u >= INFINITE_BOUND) continue;
      if (l <= -INFINITE_BOUND && u >= INFINITE_BOUND) {
        // A column unbounded on both sides is declared only when NONNEG is 1; in either case no
        // @BND follows.
        if (nonneg == 1) out.add("@FREE( " + std::string(v) + "); ", v.size(), 18);
        continue;
      }
      // Reached by integer columns at the default bounds, for which @GIN is enough.
      if (nonneg != 0 && l == 0.0 && u >= INFINITE_BOUND) continue;
      const std::string lt = bound_text(l), ut = bound_text(u);
      out.add("@BND( " + lt + ", " + std::string(v) + ", " + ut + "); ", lt.size() + v.size() + ut.size(), 21);
    }
    out.flush();
    return true;
  }

  void priorities() {
    const GenList& p = env.generator.declarations.priorities;
    if (p.count < 2 || p.id <= 0) return;
    // The list holds pairs of variable and priority, read through 1-based entries. A last entry
    // without a partner is ignored: with a count of 5, only entries 1 to 4 are used.
    for (std::int32_t k = 0; k + 1 < p.count; k += 2) {
      const std::int32_t v = int_entry(ws, env, p.id, k + 1), priority = int_entry(ws, env, p.id, k + 2);
      const std::int32_t j = variable_column(ws, env, v);
      // Priority 0 is not declared, and a variable that is no column has no name to declare it by.
      if (priority == 0 || j < 0) continue;
      const std::string_view name = names.column(j);
      const std::string pt = magnitude_text(priority);
      out.add("@PRIORITY( " + std::string(name) + ", " + pt + "); ", name.size() + pt.size(), 24);
    }
    out.flush();
  }

  // The decomposition block of each row, as the block structure of the
  // loaded model gives it (the user's, with BNPBLK 1).
  bool block_structure() {
    const std::int32_t requested = icell(env, prm::BNPBLK);
    if (requested <= 0) return true;
    std::int32_t blocks = 0, a = 0, b = 0, c = 0, d = 0, status = 0;
    GETPERM(ws, env, BLOCK_STRUCTURE_METHOD, requested, blocks, a, b, c, d, status);
    // The four blocks that GETPERM hands back are not needed here. They are released before the
    // status is looked at, so the error returns do not leave them allocated.
    for (std::int32_t* id : {&a, &b, &c, &d}) RLSBLK(env, *id);
    switch (status) {
      case 0: break;
      case 1: ERRMSH(ws, env, Msg::GeneratorOutOfMemory); return false;
      case 2: ERRMSH(ws, env, Msg::ApiError); return false;
      default:
        env.run_error.msg_int[1] = requested;
        ERRMSH(ws, env, Msg::BlockPartitionNotFound);
        return false;
    }
    const HandleCell& model = env.run.px_model;
    std::int32_t vars = 0, cons = 0;
    if (!library(PXGETDIMENSIONS_COUNT_F(model, vars, cons), "PXgetBlockStructure")) return false;
    std::vector<std::int32_t> row_block(static_cast<std::size_t>(cons) + 1, 0), col_block(1, -1);
    std::int32_t n = 0, type = 0;
    if (!library(PXGETBLOCKSTRUCTURE_F(model, n, row_block.data(), col_block.data(), type), "PXgetBlockStructure"))
      return false;
    // Constraints before dummy_row are passed over, as in rows().
    for (std::int32_t k = env.generator.scalar.dummy_row; k < cons; ++k) {
      const std::int32_t r = names.row_of_constraint(k);
      // A constraint without a model row, or one that stands for the objective, gets no block
      // declaration.
      if (r <= 0 || r == env.generator.objective_row) continue;
      const std::string name = names.row(r), block = std::to_string(row_block[static_cast<std::size_t>(k)]);
      out.add("@BLOCKROW( " + block + ", " + name + "); ", block.size() + name.size(), 24);
    }
    out.flush();
    return true;
  }

  bool rows(bool nonlinear_only) {
    const GeneratorState& g = env.generator;
    auto write = [&](std::int32_t i) {
      // Progress is reported before the nonlinear test, so skipped rows advance it too.
      host().PXBUPDT(&i);
      if (nonlinear_only && !row_is_nonlinear(ws, env, i)) return true;
      std::int32_t status = 0;
      PRINT_ROW_FORMULATION(ws, env, i, names, status);
      if (status == 0) return true;
      report_row_status(ws, env, status);
      return false;
    };
    if (g.objective_row != 0 && !write(1)) return false;
    // Constraint c is written as row c + 2, because constraints count from 0 and row 1 is the
    // objective. With dummy_row 0 and three constraints, rows 2, 3 and 4 are written.
    for (std::int32_t c = g.scalar.dummy_row; c < g.solver_cons; ++c)
      if (!write(c + 2)) return false;
    return true;
  }

  void run(bool nonlinear_only) {
    const GeneratorState& g = env.generator;
    const std::int64_t unit = env.io.output_unit;
    if (env.host.output_mode == PROGRESS_HOST_KIND_A || env.host.output_mode == PROGRESS_HOST_KIND_B) {
      const std::int32_t range = g.tables.numcon;
      // The length of 33 counts the closing null character as well as the 32 visible ones.
      host().PXBPOST(&env, &range, " Building formulation report ...\0", 33);
    }
    if (!nonlinear_only) {
      PRINT_LINE(env, unit, "MODEL:");
      if (g.tables.nfixed > 0)
        for (const char* line : FIXED_WARNING) PRINT_LINE(env, unit, line);
    }
    if (env.model.title_len > 0 && env.model.title_id > 0) {
      // The title is stored as characters in a block of words, and its length comes from
      // title_len.
      const std::string title(reinterpret_cast<const char*>(block_words(ws, env, env.model.title_id)),
                              static_cast<std::size_t>(env.model.title_len));
      PRINT_LONG_LINE(env, unit, " TITLE " + title + ";");
    }
    // A failed row ends the report here, as does a listing of nonlinear rows that succeeded.
    if (!rows(nonlinear_only) || nonlinear_only) return;
    // The order of these calls is the order of the sections in the text; the first failure skips
    // the rest.
    if (!semicontinuous() || !special_sets() || !types_and_bounds()) return;
    priorities();
    if (!block_structure()) return;
    if (is_stochastic(env) && !STOCHASTIC_DECLARATIONS(ws, env, names, out)) return;
    PRINT_LINE(env, unit, "END");
    PRINT_BLANK_LINES(env, unit, 1);
  }
};

}  // namespace

void FORMULATION_REPORT(std::int32_t* ws, TVKTYPE& env, bool nonlinear_only) {
  if (ws == nullptr) ws = workspace(env);
  // Takes down the progress display and finishes the printing. It is run after a normal end, after
  // the out-of-memory message, and before another exception is passed on.
  auto finish = [&] {
    host().PXBREMV();
    host().PRINTB();
  };
  try {
    // The name table is built inside the try block, so running out of memory there is also
    // reported as a message.
    Report report{ws, env, FormulationNames(ws, env), DeclarationText{env, {}}};
    report.run(nonlinear_only);
  } catch (const std::bad_alloc&) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace tv
