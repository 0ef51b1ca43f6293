// The LP instances of the shared test set through every road into the
// library: MPS files (fixed and free), instruction code loaded at once, and
// the row-wise family; each solved with each method.
#include <cstdio>
#include <memory>

#include "library_fixture.h"
#include "problem_text.h"
#include "support/loaded_lp.h"

namespace {

using pxtest::Library;

using LpData = tvtest::LoadedLp;

LpData lp_data(pxModel m) { return tvtest::read_loaded_lp(m); }

// Per-row instruction lists of the LP, as the engine's generator writes
// them: sum of coefficient * variable, then minus the right-hand side.
struct RowLists {
  // One pool of constants for the whole model. The code in rows refers to it by index.
  std::vector<double> numbers;
  std::vector<std::vector<int>> rows;  // objective first
};

// Turns the column-wise matrix into one term list per row. Slot 0 is the objective and constraint
// i goes to slot i + 1, so an entry of column 2 in row 0 lands in terms[1]. Columns are walked in
// order, which leaves the variables of each list ascending.
RowLists row_lists(const LpData& d) {
  std::vector<std::vector<std::pair<int, double>>> terms(static_cast<std::size_t>(d.cons) + 1);
  for (int j = 0; j < d.vars; ++j) {
    if (d.obj[static_cast<std::size_t>(j)] != 0.0) terms[0].emplace_back(j, d.obj[static_cast<std::size_t>(j)]);
    // A column ends at its start plus its length, not at the start of the next column, so gaps
    // between columns do no harm.
    for (int k = d.starts[static_cast<std::size_t>(j)];
         k < d.starts[static_cast<std::size_t>(j)] + d.lengths[static_cast<std::size_t>(j)]; ++k)
      terms[static_cast<std::size_t>(d.rows[static_cast<std::size_t>(k)]) + 1].emplace_back(
          j, d.values[static_cast<std::size_t>(k)]);
  }
  RowLists out;
  // One builder serves all rows. Only its code is cleared between them; its numbers must stay,
  // because the indexes in rows already stored point into that pool, which is copied out after the
  // last row.
  pxtest::CodeBuilder b;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    b.code.clear();
    // The right-hand side moves into the expression, so x + y <= 4 is coded as x + y - 4 and
    // compared with zero. The objective takes its constant with the sign unchanged.
    b.linear(terms[i], i == 0 ? d.constant : -d.rhs[i - 1]);
    out.rows.push_back(b.code);
  }
  out.numbers = b.numbers;
  return out;
}

// Joins the row codes into one array and records where each begins and how long it is. Rows of 5,
// 7 and 4 words give starts 0, 5, 12 and lengths 5, 7, 4. Entry 0 belongs to the objective, so the
// constraints are passed as the same arrays shifted by one.
int load_at_once(pxModel m, const LpData& d, const RowLists& lists) {
  std::vector<int> code, start, length;
  for (const auto& row : lists.rows) {
    start.push_back(static_cast<int>(code.size()));
    length.push_back(static_cast<int>(row.size()));
    code.insert(code.end(), row.begin(), row.end());
  }
  return PXloadNLPCode(m, d.cons, 1, d.vars, static_cast<int>(lists.numbers.size()), &d.sense, lists.numbers.data(),
                       code.data(), start.data() + 1, static_cast<int>(code.size()), nullptr, length.data() + 1, nullptr,
                       start.data(), length.data(), d.types.data(), d.var_types.data(), d.lower.data(), d.upper.data());
}

// The calls have a fixed order: open the instance, then for each row its constants and its code,
// and build the model last. The first nonzero code ends the load and is returned.
int load_row_wise(pxModel m, const LpData& d, const RowLists& lists) {
  if (int rc = PXloadLPInstRowWise(m, d.cons, 1, d.vars, d.var_types.data(), 0, 0, d.lower.data(), d.upper.data());
      rc != 0)
    return rc;
  // Every row hands over its own constants before its code, as the
  // engine's linear-program generator does.
  for (std::size_t i = 0; i < lists.rows.size(); ++i) {
    // A copy, since the operands are rewritten below while the caller's lists stay as they were.
    std::vector<int> code = lists.rows[i];
    std::vector<double> numbers;
    int base = 0;
    int first = -1;
    // PUSHNUM and PUSHVAR are followed by an operand word. Stepping over it keeps an index that
    // happens to equal an instruction's value from being taken for an instruction.
    for (std::size_t w = 0; w < code.size(); ++w)
      if (code[w] == PX_INS_PUSHNUM || code[w] == PX_INS_PUSHVAR) {
        if (code[w] == PX_INS_PUSHNUM) numbers.push_back(lists.numbers[static_cast<std::size_t>(code[w + 1])]);
        ++w;
      }
    if (int rc = PXaddLRWNumbers(m, static_cast<int>(numbers.size()), numbers.data(), &first); rc != 0) return rc;
    base = first;
    int k = 0;
    // This pass meets the constants in the same order as the one that collected them, so the k-th
    // one gets index base + k. Operands 7, 8, 9 become 20, 21, 22 when the library placed the
    // row's first constant at 20.
    for (std::size_t w = 0; w < code.size(); ++w)
      if (code[w] == PX_INS_PUSHNUM) code[++w] = base + k++;
      else if (code[w] == PX_INS_PUSHVAR) ++w;
    int index = -1;
    // Row 0 is the objective, so constraint types are looked up one place back.
    const int rc = i == 0 ? PXaddLRWobjective(m, d.sense, static_cast<int>(code.size()), code.data(), &index)
                          : PXaddLRWconstraint(m, d.types[i - 1], static_cast<int>(code.size()), code.data(), &index);
    if (rc != 0) return rc;
  }
  return PXbuildLRWModel(m);
}

struct Solved {
  int status = -1;
  double objective = 0.0;
  std::vector<double> dual, reduced;
};

// Uses EXPECT throughout, because the ASSERT macros return without a value and cannot stand in a
// function that returns a result. The vectors get one entry per row and per variable before the
// library writes into them.
Solved solve(pxModel m, int method, int n_vars, int n_cons) {
  Solved s;
  EXPECT_EQ(PXoptimize(m, method, &s.status), 0);
  EXPECT_EQ(PXgetInfo(m, PX_DINFO_POBJ, &s.objective), 0);
  s.dual.resize(static_cast<std::size_t>(n_cons));
  s.reduced.resize(static_cast<std::size_t>(n_vars));
  EXPECT_EQ(PXgetDualSolution(m, s.dual.data()), 0);
  EXPECT_EQ(PXgetReducedCosts(m, s.reduced.data()), 0);
  return s;
}

TEST(LpPaths, PublishedOptimaFromFixedAndFreeMpsWithEveryMethod) {
  SKIP_WITHOUT_NETLIB();
  for (const auto& [file, optimum] : pxtest::netlib_instances()) {
    Library fixed;
    ASSERT_EQ(PXreadMPSFile(fixed.model, (pxtest::netlib_dir() + "/" + file).c_str(), PX_MPS_FORMAT_FIXED), 0) << file;
    // The library writes the free file itself, so this also checks that its writer and its
    // free-form reader agree.
    const std::string free_file = pxtest::temp_file(file + ".free.mps");
    ASSERT_EQ(PXwriteMPSFile(fixed.model, free_file.c_str(), PX_MPS_FORMAT_FREE), 0) << file;
    Library free_form;
    ASSERT_EQ(PXreadMPSFile(free_form.model, free_file.c_str(), PX_MPS_FORMAT_FREE), 0) << file;
    // Each model is loaded once and solved by one method after another, so a solve must also leave
    // the model fit for the next. The loop relies on the method constants being consecutive from
    // PX_METHOD_FREE to PX_METHOD_BARRIER.
    for (pxModel m : {fixed.model, free_form.model})
      for (int method = PX_METHOD_FREE; method <= PX_METHOD_BARRIER; ++method) {
        int status = -1;
        ASSERT_EQ(PXoptimize(m, method, &status), 0) << file << " method " << method;
        double objective = 0.0;
        ASSERT_EQ(PXgetInfo(m, PX_DINFO_POBJ, &objective), 0);
        EXPECT_EQ(status, PX_STATUS_BASIC_OPT) << file << " method " << method;
        EXPECT_TRUE(pxtest::close_relative(objective, optimum))
            << file << " method " << method << ": " << objective << " vs " << optimum;
      }
  }
}

TEST(LpPaths, InstructionCodeAndRowWiseMatchTheMpsModel) {
  SKIP_WITHOUT_NETLIB();
  for (const auto& [file, optimum] : pxtest::netlib_instances()) {
    Library mps, at_once, row_wise;
    ASSERT_EQ(PXreadMPSFile(mps.model, (pxtest::netlib_dir() + "/" + file).c_str(), PX_MPS_FORMAT_FIXED), 0);
    // Both other roads are fed from the data read back out of the MPS model, so a difference in
    // the results points to the loading and not to the input.
    const LpData d = lp_data(mps.model);
    const RowLists lists = row_lists(d);
    ASSERT_EQ(load_at_once(at_once.model, d, lists), 0) << file;
    ASSERT_EQ(load_row_wise(row_wise.model, d, lists), 0) << file;
    // The dual method is used on both sides of the comparison. A linear program can have several
    // optimal dual vectors, and another method might correctly end at a different one.
    const Solved a = solve(mps.model, PX_METHOD_DUAL, d.vars, d.cons);
    for (pxModel m : {at_once.model, row_wise.model}) {
      int n_vars = 0, n_cons = 0, nnz = 0, nnz_mps = 0;
      PXgetDimensions(m, &n_vars, &n_cons, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
      PXgetDimensions(mps.model, nullptr, nullptr, nullptr, &nnz_mps, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr);
      // An equal count of nonzeros shows that no matrix entry was dropped, split or added on the
      // way through the instruction code.
      EXPECT_EQ(nnz, nnz_mps) << file;
      const Solved b = solve(m, PX_METHOD_DUAL, n_vars, n_cons);
      EXPECT_EQ(b.status, a.status) << file;
      EXPECT_TRUE(pxtest::close_relative(b.objective, optimum)) << file;
      // The tolerance is absolute near zero and relative for large values: a dual of 200 may
      // differ by 2.01e-4. The index runs over the MPS model's rows, so the other model must have
      // as many.
      for (std::size_t i = 0; i < a.dual.size(); ++i)
        EXPECT_NEAR(b.dual[i], a.dual[i], 1e-6 * (1 + std::fabs(a.dual[i]))) << file << " row " << i;
      for (std::size_t j = 0; j < a.reduced.size(); ++j)
        EXPECT_NEAR(b.reduced[j], a.reduced[j], 1e-6 * (1 + std::fabs(a.reduced[j]))) << file << " var " << j;
    }
  }
}

TEST(LpPaths, PxsolvePrintsStatusAndObjective) {
  SKIP_WITHOUT_NETLIB();
  for (const auto& [file, optimum] : pxtest::netlib_instances()) {
    Library fixed;
    ASSERT_EQ(PXreadMPSFile(fixed.model, (pxtest::netlib_dir() + "/" + file).c_str(), PX_MPS_FORMAT_FIXED), 0);
    const std::string free_file = pxtest::temp_file(file + ".pxsolve.mps");
    ASSERT_EQ(PXwriteMPSFile(fixed.model, free_file.c_str(), PX_MPS_FORMAT_FREE), 0);
    for (const auto& [path, format] :
         {std::pair{pxtest::netlib_dir() + "/" + file, "fixed"}, std::pair{free_file, "free"}})
      for (int method = 0; method <= 3; ++method) {
        // The quotes keep a path with spaces as one argument for the shell.
        const std::string command = std::string(PXSOLVE_PATH) + " -m " + std::to_string(method) + " -f " + format +
                                    " '" + path + "'";
        // The deleter closes the pipe on every way out, including an assertion that returns early.
        // It is not called for a null pointer, so a failed popen reaches the check below.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        ASSERT_TRUE(pipe);
        char status[64] = "";
        double objective = 0.0;
        // The width 63 leaves room for the terminating zero in status. A result of 2 means that
        // both the word and the number were found.
        ASSERT_EQ(std::fscanf(pipe.get(), "STATUS %63s OBJECTIVE %lf", status, &objective), 2) << command;
        EXPECT_STREQ(status, "BASIC_OPT") << command;
        EXPECT_TRUE(pxtest::close_relative(objective, optimum)) << command << ": " << objective;
      }
  }
}

// The presolve runs only where the program holds something to reduce; a
// program it skips gives the optimum it gives with the presolve switched off.
TEST(LpPaths, ThePresolveRunsOnlyWhereItCanReduce) {
  // Three sources of at most 100 supply three sinks of at least 80, so 300 covers 240 and the
  // program is feasible. Costs follow from the indexes: for x12, 7 + 26 = 33 leaves 3, plus 1
  // gives 4.
  std::string transport;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) transport += "VAR x" + std::to_string(i) + std::to_string(j) + "\n";
  // The leading 0 lets every term, the first included, be appended with a plus sign.
  transport += "MIN = 0";
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      transport += " + " + std::to_string(1 + (i * 7 + j * 13) % 10) + " * x" + std::to_string(i) + std::to_string(j);
  transport += "\n";
  for (int i = 0; i < 3; ++i)
    transport += "ROW x" + std::to_string(i) + "0 + x" + std::to_string(i) + "1 + x" + std::to_string(i) + "2 <= 100\n";
  for (int j = 0; j < 3; ++j)
    transport += "ROW x0" + std::to_string(j) + " + x1" + std::to_string(j) + " + x2" + std::to_string(j) + " >= 80\n";
  // The added rows each hold a single variable, which amounts to a bound or a fixed value; that
  // gives the presolve something to reduce.
  const struct {
    std::string text;
    bool skipped;
  } cases[] = {{transport, true}, {transport + "ROW x00 <= 30\n", false}, {transport + "ROW x11 = 0\n", false}};
  for (const auto& c : cases) {
    double objective[2] = {0.0, 0.0};
    for (const int presolve : {126, 0}) {
      Library lib;
      ASSERT_EQ(pxtest::parse_problem_text(c.text).load(lib.model), 0);
      ASSERT_EQ(PXsetModelIntParameter(lib.model, PX_PARAM_PRESOLVE, presolve), 0);
      std::string log;
      // A lambda without captures converts to a plain function pointer, so the string to append to
      // travels through the data argument.
      PXsetModelLogfunc(
          lib.model,
          [](pxModel, const char* line, void* data) {
            *static_cast<std::string*>(data) += line;
            return 0;
          },
          &log);
      int status = -1;
      ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_FREE, &status), 0);
      EXPECT_EQ(status, PX_STATUS_BASIC_OPT) << c.text;
      // The comparison serves as the index: slot 0 holds the optimum with the presolve on, slot 1
      // the one with it off.
      ASSERT_EQ(PXgetInfo(lib.model, PX_DINFO_POBJ, &objective[presolve == 0]), 0);
      const bool said = log.find("nothing for the presolve to reduce") != std::string::npos;
      // The message is expected only when the presolve is switched on and finds no work. With
      // parameter 0 it must be absent, even for the plain transport problem.
      EXPECT_EQ(said, presolve != 0 && c.skipped) << c.text << log;
    }
    EXPECT_DOUBLE_EQ(objective[0], objective[1]) << c.text;
  }
}

}  // namespace
