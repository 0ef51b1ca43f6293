// What the generator driver does around loading the model into the solver
// library: the read-back of the loaded model, the host's progress services
// (from the engine's thread only), an interrupt asked for while the library
// loads, the status-window figures, the MPI flag, and the set listing and
// model-data reset that stand around the generated model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command/state_access.h"
#include "compile_fixture.h"
#include "compiler/compile_services.h"
#include "compiler/instruction_list.h"
#include "generator/generate_model.h"
#include "generator/solver_model.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_state.h"
#include "model/model_tables.h"
#include "pelka.h"
#include "support/loaded_lp.h"

namespace {

using tvtest::host;

struct CompiledModel : tvtest::CompiledModel {
  using tvtest::CompiledModel::CompiledModel;
  ~CompiledModel() { tv::RLSGENERATED(ws(), env()); }
  bool generate() {
    std::int32_t skipped = 0;
    host().output.clear();
    host().figures.clear();
    return tv::COMPILE_AND_GENERATE(ws(), env(), 0, nullptr, true, skipped, 0) != 0;
  }
  std::vector<std::int32_t> ints(tv::SolverModelBlock b, std::size_t n) {
    const std::int32_t* w = tv::block_words(ws(), env(), env().generator.solver_model_id[b]);
    return {w, w + n};
  }
  std::vector<double> reals(tv::SolverModelBlock b, std::size_t n) {
    const auto* w = reinterpret_cast<const double*>(tv::block_words(ws(), env(), env().generator.solver_model_id[b]));
    return {w, w + n};
  }
  pxModel model() { return reinterpret_cast<pxModel>(env().run.px_model); }
};

const std::vector<std::string> PLAN = {
    "MODEL:",
    "SETS:",
    " P /A B C/: CAP, Y;",
    " Q /1..4/: D;",
    " L(P, Q) | &1 + &2 #NE# 3: W, X;",
    "ENDSETS",
    "DATA:",
    " CAP = 10 20 30;",
    " D = 4 5 6 7;",
    "ENDDATA",
    "CALC:",
    " @FOR(L(I, J): W(I, J) = 1 + I * J / 4);",
    "ENDCALC",
    "MAX = @SUM(L(I, J): W(I, J) * X(I, J)) - 2 * @SUM(P(I): Y(I)) + 3;",
    "@FOR(P(I): [SUPPLY] @SUM(L(I, J): X(I, J)) <= CAP(I) * Y(I));",
    "@FOR(Q(J): [DEMAND] @SUM(L(I, J): X(I, J)) >= D(J));",
    "@FOR(P(I): @BND(1, Y(I), 4); @GIN(Y(I)));",
    "@SEMIC(2, X(1, 1), 5);",
    "END",
};

TEST(Loading, TheReadBackHoldsTheLoadedModelColumnByColumn) {
  CompiledModel m(PLAN);
  ASSERT_TRUE(m.generate()) << host().output;
  // The generation leaves the read-back to the first that asks for it.
  EXPECT_EQ(m.env().generator.solver_model_id[tv::SMB_STARTS], 0);
  std::int32_t st = -1;
  tv::SOLVER_MODEL_READ_BACK(m.ws(), m.env(), st);
  ASSERT_EQ(st, 0);
  // It is made once: the next that asks finds the same blocks.
  const std::int32_t starts_block = m.env().generator.solver_model_id[tv::SMB_STARTS];
  EXPECT_EQ(m.env().generator.read_back_due, 0);
  tv::SOLVER_MODEL_READ_BACK(m.ws(), m.env(), st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(m.env().generator.solver_model_id[tv::SMB_STARTS], starts_block);
  const tvtest::LoadedLp lp = tvtest::read_loaded_lp(m.model());
  const int vars = lp.vars, cons = lp.cons;
  const std::vector<double>&obj = lp.obj, &values = lp.values;
  const std::vector<char>& types = lp.types;
  const std::vector<int>&starts = lp.starts, &lengths = lp.lengths, &rows = lp.rows;
  // Column by column: the objective entry (negated, the model maximizes),
  // then the coefficients with their rows counted from 2.
  std::vector<double> want_values;
  std::vector<std::int32_t> want_codes, want_starts;
  for (int j = 0; j < vars; ++j) {
    want_starts.push_back(static_cast<std::int32_t>(want_values.size()) + 1);
    if (obj[j] != 0.0) {
      want_values.push_back(-obj[j]);
      want_codes.push_back(1);
    }
    for (int k = starts[j]; k < starts[j] + lengths[j]; ++k) {
      want_values.push_back(values[k]);
      want_codes.push_back(rows[k] + 2);
    }
  }
  want_starts.push_back(static_cast<std::int32_t>(want_values.size()) + 1);
  const std::size_t n = want_values.size();
  EXPECT_EQ(m.ints(tv::SMB_STARTS, vars + 1), want_starts);
  EXPECT_EQ(m.reals(tv::SMB_VALUES, n), want_values);
  EXPECT_EQ(m.ints(tv::SMB_CODES, n), want_codes);
  // The objective first (it maximizes), then the rows; the constant first.
  const std::vector<std::int32_t> row_types = m.ints(tv::SMB_ROW_TYPES, cons + 1);
  EXPECT_EQ(row_types[0], -1);
  for (int i = 0; i < cons; ++i) EXPECT_EQ(row_types[i + 1], types[i] == 'L' ? 1 : types[i] == 'G' ? -1 : 0);
  EXPECT_EQ(m.reals(tv::SMB_RHS, 1)[0], 3.0);
  // Finite upper bounds as ranges over the lower bound: Y in 1..4.
  const std::vector<double> up = m.reals(tv::SMB_UPPER, vars), lo = m.reals(tv::SMB_LOWER, vars);
  const int y = vars - 3;
  EXPECT_EQ(lo[y], 1.0);
  EXPECT_EQ(up[y], 3.0);
  EXPECT_EQ(up[0], m.env().constants.infinity);
  EXPECT_EQ(m.ints(tv::SMB_NONLINEAR_VARS, vars), std::vector<std::int32_t>(vars, 0));
  EXPECT_EQ(m.env().generator.empty_columns, 0);
  // The state accessor passes the first three blocks through (reading the
  // model back when it has not been) and tells the objective's sense.
  double d = 0;
  std::int32_t i = 0;
  ASSERT_TRUE(m.generate()) << host().output;
  EXPECT_EQ(m.env().generator.solver_model_id[tv::SMB_STARTS], 0);
  tv::LINKTOTARV(m.ws(), m.env(), 0, 54, d, i);
  EXPECT_GT(i, 0);
  EXPECT_EQ(i, m.env().generator.solver_model_id[tv::SMB_STARTS]);
  EXPECT_EQ(m.ints(tv::SMB_STARTS, vars + 1), want_starts);
  tv::LINKTOTARV(m.ws(), m.env(), 0, 65, d, i);
  EXPECT_EQ(i, 1);
  // Released with the generated model.
  tv::RLSGENERATED(m.ws(), m.env());
  for (std::int32_t id : m.env().generator.solver_model_id) EXPECT_EQ(id, 0);
  tv::LINKTOTARV(m.ws(), m.env(), 0, 54, d, i);
  EXPECT_EQ(i, 0);
  tv::LINKTOTARV(m.ws(), m.env(), 0, 65, d, i);
  EXPECT_EQ(i, 0);
}

TEST(Loading, NonlinearOccurrencesAreMarkedInTheirColumns) {
  CompiledModel m({"MODEL:", "SETS:", " S /1..3/: X;", "ENDSETS", "MIN = @SUM(S(I): X(I)) + X(1) * X(2);",
                   "@FOR(S(I): [C] X(I) ^ 2 + X(I) <= 4 + I);", "[E] X(1) + X(3) >= 1;", "END"});
  ASSERT_TRUE(m.generate()) << host().output;
  std::int32_t st = -1;
  tv::SOLVER_MODEL_READ_BACK(m.ws(), m.env(), st);
  ASSERT_EQ(st, 0);
  const std::int32_t vars = m.env().generator.solver_vars;
  const std::vector<std::int32_t> starts = m.ints(tv::SMB_STARTS, vars + 1);
  const std::vector<std::int32_t> codes = m.ints(tv::SMB_CODES, starts[vars] - 1);
  const std::vector<std::int32_t> flags = m.ints(tv::SMB_NONLINEAR_VARS, vars);
  std::int32_t flagged = 0;
  for (std::int32_t j = 0; j < vars; ++j) {
    std::vector<std::int32_t> column(codes.begin() + starts[j] - 1, codes.begin() + starts[j + 1] - 1);
    // X(I) occurs nonlinearly in its row C(I); X(1) and X(2) in the objective.
    const bool in_objective = j < 2;
    EXPECT_EQ(column.front(), in_objective ? -1 : 1) << j;
    EXPECT_NE(std::find(column.begin(), column.end(), -(j + 2)), column.end()) << j;
    EXPECT_NE(std::find(column.begin(), column.end(), j + 2), column.end()) << j;
    flagged += flags[j];
  }
  EXPECT_EQ(flagged, 3);
  EXPECT_EQ(m.env().generator.nonlinear_vars, 3);
}

// A model of many rows, so that every thread of the row region takes some.
std::vector<std::string> many_rows() {
  return {"MODEL:",
          "SETS:",
          " S /1..3000/: X;",
          "ENDSETS",
          "MIN = @SUM(S(I): X(I));",
          "@FOR(S(I) | I #GT# 1: [R] X(I) + X(I - 1) >= @MOD(I, 7));",
          "END"};
}

TEST(Loading, OnlyTheEngineThreadTouchesTheHostsProgressServices) {
  CompiledModel m(many_rows());
  tv::icell(m.env(), tv::prm::NTHRDS) = 8;
  tvtest::clear_foreign_thread_calls();
  host().interrupt_polls = host().progress_updates = host().status_relays = host().loading_reports = 0;
  ASSERT_TRUE(m.generate()) << host().output;
  EXPECT_EQ(tvtest::foreign_thread_calls(), 0);
  // On one thread the engine's thread scalarizes every row and polls.
  tv::icell(m.env(), tv::prm::NTHRDS) = 1;
  ASSERT_TRUE(m.generate()) << host().output;
  EXPECT_GT(host().progress_updates, 1);
  EXPECT_GT(host().status_relays, 0);
  EXPECT_GT(host().interrupt_polls, 0);
  // The library's loading reaches the status window through the progress
  // callback, which is gone once the model is loaded.
  EXPECT_GT(host().loading_reports, 0);
  EXPECT_EQ(m.env().solver.status_record[7], 3000);  // variables loaded
  const int before = host().loading_reports;
  int status = 0;
  PXoptimize(m.model(), 0, &status);
  EXPECT_EQ(host().loading_reports, before);
}

TEST(Loading, AnInterruptAskedWhileTheLibraryLoadsStopsTheGeneration) {
  CompiledModel m(many_rows());
  host().calls.clear();
  host().interrupt_while_loading = true;
  EXPECT_FALSE(m.generate());
  host().interrupt_while_loading = false;
  EXPECT_NE(host().output.find("A user interrupt occurred."), std::string::npos) << host().output;
  EXPECT_EQ(m.env().generator.scalar.code, 0);
  EXPECT_EQ(tv::NEEDTOGENERATE(m.ws(), m.env()), -1);
  // Once the host withdraws the request the model generates again.
  m.env().host.stop_code = 0;
  EXPECT_TRUE(m.generate()) << host().output;
}

TEST(Loading, TheEightFiguresComeLastAndCountTheSemicontinuousVariables) {
  CompiledModel m(PLAN);
  m.env().solver.mpi_output = 1;
  ASSERT_TRUE(m.generate()) << host().output;
  const std::vector<std::pair<int, double>>& f = host().figures;
  ASSERT_GE(f.size(), 8u);
  const std::vector<std::pair<int, double>> last(f.end() - 8, f.end());
  const tv::GeneratorState& g = m.env().generator;
  EXPECT_EQ(g.integer_var_count, 4);  // three @GIN and one @SEMIC
  const std::vector<std::pair<int, double>> want = {{-1, 13}, {-2, 8}, {-3, g.nonzeros}, {-4, 4},
                                                    {-5, 0},  {-6, 0}, {-7, 0},          {-8, g.model_class}};
  EXPECT_EQ(last, want);
  // Before them: the variables not yet known to be data (a figure the host
  // may skip), down to the explicit ones.
  EXPECT_EQ(f[0].first, 1);
  EXPECT_EQ(f[1], (std::pair<int, double>{1, 13}));
  // Names of variables and rows beyond the model's own get widths from the
  // counts: int(log10(13) + 3) and int(log10(7 + 2) + 3).
  EXPECT_EQ(g.var_name_width, 4);
  EXPECT_EQ(g.row_name_width, 3);
  int mpi = -1;
  ASSERT_EQ(PXgetModelIntParameter(m.model(), 1039, &mpi), 0);
  EXPECT_EQ(mpi, 1);
}

// The listing of the sets: the set table, the members of primitive sets, the
// member stores of derived sets (a dense one with ITSDNS -1, a sparse one
// with 0), the index stub list and the attributes with their owners.
TEST(SetListing, ListsTheSetTableMembersStubsAndAttributes) {
  CompiledModel m({"MODEL:", "SETS:", " S /A B/: W;", " D(S, S);", " E(S, S) | &1 #LT# &2: V;", "ENDSETS",
                   "MIN = @SUM(E(I, J): V(I, J));", "@FOR(E(I, J): V(I, J) >= W(I));", "DATA:", " W = 1 2;", "ENDDATA",
                   "END"});
  ASSERT_TRUE(m.generate()) << host().output;
  host().output.clear();
  tv::DUMP_SETS(m.ws(), m.env());
  const std::string want =
      "\n\n    SETS=     3 ATTRIBUTES=     2 VARS =       3\n"
      "\n    SET COLLISIONS=         0 LOOKUPS=           1 SET REHASHES=     1\n"
      "\n                     PTR TO      PTR TO      NO. OF   START OF  START OF\n"
      "    INDEX  SET NAME  INDEX STUB  ATTR STUB   ENTRIES  INDX ENT  ATTR ENT\n"
      "           (KSNAME)  (LXSTUB)    (LASTUB)    (IHSMNMEMS) (INXNTR)  (INANTR)  (ITSDNS)\n"
      "    ------------------------------------------------------------------------------\n"
      "       1)   S              1           1         2         1         2        -1\n"
      "       2)   D              1           2         4         0         2        -1\n"
      "       3)   E              3           2         1         0         1         0\n"
      "       4)   ---            5           3\n"
      "\n    SET        PRIM SET ELEMENTS\n"
      "    (KSNAME)   (KPNAME)\n"
      "    ----------------------------\n"
      "    S\n"
      "               A\n"
      "               B\n"
      "\n    DERIVED SET ELEMENTS (IHSMLIST)\n"
      "    -------------------------------\n"
      "    D\n"
      "       1)       1\n       2)       1\n       3)       1\n       4)       2\n"
      "       5)       2\n       6)       1\n       7)       2\n       8)       2\n"
      "    E\n"
      "       1)       1\n       2)       2\n"
      "\n    INDEX STUB LIST:\n"
      "    INDEX     ID OF SET\n"
      "              (NDXSTB)\n"
      "    -------------------\n"
      "       1)             1\n       2)             1\n       3)             1\n       4)             1\n"
      "\n    ATTRIBUTE STUB LIST:\n"
      "    INDEX   NAME     ID OF OWNER\n"
      "            (KANAME)    (IDOWNR)\n"
      "    ----------------------------\n"
      "       1)   W                  1\n"
      "       2)   V                  3\n\n";
  EXPECT_EQ(host().output, want);
  // The driver lists the sets at trace level 1; a model without sets lists nothing.
  m.env().trace_level = 1;
  ASSERT_TRUE(m.generate());
  EXPECT_NE(host().output.find("    SETS=     3 ATTRIBUTES="), std::string::npos);
  CompiledModel plain({"MODEL:", "MIN = X;", "X >= 1;", "END"});
  host().output.clear();
  tv::DUMP_SETS(plain.ws(), plain.env());
  EXPECT_EQ(host().output, "");
}

TEST(SetListing, TheResetEmptiesTheSetTableAndReleasesTheScalarModel) {
  CompiledModel m(PLAN);
  ASSERT_TRUE(m.generate());
  // The library holds the model: of the scalar model only the row map is left.
  EXPECT_EQ(m.env().generator.scalar.code, 0);
  EXPECT_EQ(m.env().generator.scalar.lower, 0);
  ASSERT_NE(m.env().generator.scalar.row_map_built, 0);
  std::int32_t status = -1;
  tv::RESET_MODEL_DATA(m.ws(), m.env(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tv::set_count(m.env()), 0);
  for (tv::SetTable t : {tv::ST_LXSTUB, tv::ST_LASTUB, tv::ST_INXNTR})
    EXPECT_EQ(tv::set_entry(m.ws(), m.env(), t, 1), 1);
  EXPECT_EQ(m.env().generator.scalar.row_map_built, 0);
  EXPECT_EQ(m.env().generator.var_name_width, 32);
  // The next model compiles and generates from there.
  m.load(PLAN);
  ASSERT_TRUE(m.compile()) << m.messages();
  EXPECT_TRUE(m.generate()) << host().output;
}

}  // namespace
