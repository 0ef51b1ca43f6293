// The derived models and the file sets of a stochastic model: the
// deterministic equivalent and each scenario's model as models of their
// own, and SMPS and SMPI sets read back (by the reader below: the core
// through the library's MPS or MPI reader, the time and stochastic files
// here) into the deterministic equivalent they describe, which solves to
// the stochastic solve's objective.
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "stochastic_models.h"

namespace {

using pxtest::CodeBuilder;
using pxtest::CodeModel;
using pxtest::Library;
using pxtest::lp_optimum;

// Names go in as arrays of writable char pointers, rows before variables. The strings are
// therefore copied first, and the copies must stay alive and unchanged until the call returns. The
// objective's name matters too: the reader below finds random costs under it.
void load_names(pxModel m, const std::vector<std::string>& vars, const std::vector<std::string>& rows) {
  std::vector<char*> v, r;
  std::vector<std::string> vs = vars, rs = rows;
  for (auto& s : vs) v.push_back(s.data());
  for (auto& s : rs) r.push_back(s.data());
  ASSERT_EQ(PXloadNameData(m, "TEST", "PROFIT", nullptr, nullptr, nullptr, r.data(), v.data(), nullptr), 0);
}

// The farmer (stochastic_models.h): yields high, average or low.
void farmer(pxModel m) {
  const CodeModel cm = pxtest::farmer::rows();
  ASSERT_EQ(cm.load(m), 0);
  load_names(m, {"XW", "XC", "XB", "YW", "YC", "WW", "WC", "WB1", "WB2"}, {"LAND", "WHEAT", "CORN", "BEETS", "QUOTA"});
  ASSERT_EQ(PXsetNumStages(m, 2), 0);
  // The first three columns are decided before the yields are known. The other six form the second
  // stage, which the derived model repeats for each of the three scenarios.
  const int stages[10] = {0, 0, 0, -1, -1, -1, -1, -1, -1, PX_STAGE_END};
  ASSERT_EQ(PXloadVariableStages(m, stages), 0);
  const int codes[3] = {-2, -2, -2};
  ASSERT_EQ(PXloadStocParData(m, 3, codes, nullptr), 0);
  const double prob[3] = {1.0 / 3, 1.0 / 3, 1.0 / 3};
  // Block k owns the entries start[k] up to but not including start[k + 1]. Block 1 is entries 3
  // to 5 and sets parameters 0, 1 and 2 to 2.5, 3 and 20 together, so the three yields move as
  // one.
  const int start[4] = {0, 3, 6, 9}, params[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
  const double values[9] = {3, 3.6, 24, 2.5, 3, 20, 2, 2.4, 16};
  ASSERT_EQ(PXaddDiscreteBlocks(m, -2, 3, prob, start, nullptr, nullptr, params, values, 0), 0);
}

// Three stages (see stochastic_test.cpp), the second stage's demand
// random, the third's sampled from a uniform law.
void three_stages(pxModel m) {
  const CodeModel cm = pxtest::three_stage_rows();
  ASSERT_EQ(cm.load(m), 0);
  load_names(m, {"X0", "S1", "X1", "S2"}, {"D1", "C1", "D2", "C2"});
  ASSERT_EQ(PXsetNumStages(m, 3), 0);
  const int stages[5] = {0, 1, 1, 2, PX_STAGE_END};
  ASSERT_EQ(PXloadVariableStages(m, stages), 0);
  // Parameter 0 belongs to the second stage and parameter 1 to the third; the blocks below are
  // added under the same code -2.
  const int codes[2] = {-2, -3};
  ASSERT_EQ(PXloadStocParData(m, 2, codes, nullptr), 0);
  const double prob[2] = {0.5, 0.5}, values[2] = {1, 3};
  const int start[3] = {0, 1, 2}, params[2] = {0, 0};
  ASSERT_EQ(PXaddDiscreteBlocks(m, -2, 2, prob, start, nullptr, nullptr, params, values, 0), 0);
  const double uniform[2] = {1, 5};
  ASSERT_EQ(PXaddParamDistIndep(m, 816, 2, 1, 0, 0, uniform, 0), 0);
  const int sizes[4] = {1, 1, 3, -1};
  ASSERT_EQ(PXloadSampleSizes(m, sizes), 0);
}

// Solves the stochastic model and returns its expected objective. The checks are EXPECT because
// the ASSERT macros cannot be used in a function that returns a value.
double solve_sp(pxModel m) {
  int status = -1;
  EXPECT_EQ(PXsolveSP(m, &status), 0);
  EXPECT_EQ(status, PX_STATUS_OPTIMAL);
  double ev = 0;
  EXPECT_EQ(PXgetStocInfo(m, PX_DSINFO_EV, 0, &ev), 0);
  return ev;
}

// ---- A reader of the file sets into the deterministic equivalent they
// describe.

std::vector<std::vector<std::string>> words_of(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::vector<std::string>> lines;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::vector<std::string> w;
    std::string x;
    while (s >> x) w.push_back(x);
    if (!w.empty()) lines.push_back(w);
    // A line that does not start with a blank opens a section. The marker put in front moves its
    // name to w[1], so "CHANCE" becomes {"#section", "CHANCE"} and cannot be taken for data. Lines
    // without words are dropped.
    if (!line.empty() && line[0] != ' ') lines.back().insert(lines.back().begin(), "#section");
  }
  return lines;
}

// One joint outcome of a period's random data. It holds only the entries it replaces; whatever is
// not found here keeps its value from the core.
struct Realization {
  double prob = 0;
  std::map<std::pair<std::string, std::string>, double> entries;  // (column or RHS, row)
};

// A DE of the core (an LP read back), the periods and the blocks.
double deteq_of_files(pxEnv env, const std::string& core, const std::string& time, const std::string& stoc, bool mpi) {
  // Builds the equivalent in steps: read the core, assign columns and rows to periods, collect the
  // realizations, lay out the tree, then copy columns and rows for each node and weight the
  // objective by the leaves. The names must match between the files, since they are the only link.
  int status = 0;
  pxModel c = PXcreateModel(env, &status);
  EXPECT_EQ(mpi ? PXreadMPIFile(c, core.c_str()) : PXreadMPSFile(c, core.c_str(), PX_MPS_FORMAT_FREE), 0);
  int n = 0, m = 0, nnz = 0;
  EXPECT_EQ(PXgetDimensions(c, &n, &m, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  int sense = 0;
  double obj_const = 0;
  std::vector<double> obj(n), rhs(m), values(nnz), lower(n), upper(n);
  std::vector<char> type(m);
  std::vector<int> cs(n + 1), cl(n), ri(nnz);
  EXPECT_EQ(PXgetLPData(c, &sense, &obj_const, obj.data(), rhs.data(), type.data(), cs.data(), cl.data(), values.data(),
                        ri.data(), lower.data(), upper.data()),
            0);
  std::vector<std::string> col(n), row(m);
  char buf[1024];
  for (int j = 0; j < n; ++j) {
    PXgetVariableNamej(c, j, buf);
    col[j] = buf;
  }
  for (int i = 0; i < m; ++i) {
    PXgetConstraintNamei(c, i, buf);
    row[i] = buf;
  }
  char objname[1024];
  PXgetNameData(c, nullptr, objname, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Periods: implicit (the first column and row of each, in the core's
  // order) or explicit (every column and row with its period).
  std::vector<std::string> periods;
  std::map<std::string, int> col_period, row_period;
  std::vector<int> cp(n, -1), rp(m, -1);
  std::string tsection;
  bool implicit = true;
  for (const auto& w : words_of(time)) {
    if (w[0] == "#section") {
      tsection = w[1];
      // The words are the marker, the section's name and an optional keyword, so fewer than three
      // words means the implicit form.
      if (tsection == "PERIODS") implicit = w.size() < 3 || w[2] != "EXPLICIT";
      continue;
    }
    if (tsection == "PERIODS" && implicit && w.size() == 3) {
      // The size is taken before the period is appended, which makes it that period's index.
      col_period[w[0]] = row_period[w[1]] = static_cast<int>(periods.size());
      periods.push_back(w[2]);
    } else if (tsection == "PERIODS") {
      periods.push_back(w[0]);
    } else if (tsection == "COLUMNS" || tsection == "ROWS") {
      // The index is looked up in the list that the PERIODS section fills, so that section has to
      // come before these two.
      const int p = static_cast<int>(std::find(periods.begin(), periods.end(), w[1]) - periods.begin());
      (tsection == "COLUMNS" ? col_period : row_period)[w[0]] = p;
    }
  }
  // In the implicit form p carries the last period on: if the file names XW and YW, then XC and XB
  // stay in period 0 and the columns after YW in period 1. In the explicit form a column without
  // an entry gets -1, which the checks below report.
  for (int j = 0, p = 0; j < n; ++j) cp[j] = p = col_period.count(col[j]) ? col_period[col[j]] : (implicit ? p : -1);
  for (int i = 0, p = 0; i < m; ++i) rp[i] = p = row_period.count(row[i]) ? row_period[row[i]] : (implicit ? p : -1);
  for (int j = 0; j < n; ++j) EXPECT_GE(cp[j], 0) << col[j];
  for (int i = 0; i < m; ++i) EXPECT_GE(rp[i], 0) << row[i];
  // Blocks: per period its realizations, each with its entries.
  const int T = static_cast<int>(periods.size());
  std::vector<std::vector<Realization>> stage(T);
  std::string section;
  Realization* last = nullptr;
  for (const auto& w : words_of(stoc)) {
    if (w[0] == "#section") {
      section = w[1];
      continue;
    }
    if (section != "BLOCKS") continue;
    if (w[0] == "BL") {
      // A block line reads BL, block name, period, probability; " BL BLOCK1 PERIOD1 0.5" adds a
      // realization of probability 0.5 to PERIOD1.
      const int p = static_cast<int>(std::find(periods.begin(), periods.end(), w[2]) - periods.begin());
      stage[p].push_back({std::stod(w[3]), {}});
      // Taken anew after each append, because growing the vector may move its elements. The lines
      // that follow fill this realization until the next BL line.
      last = &stage[p].back();
    } else if (last != nullptr && w.size() == 3) {
      last->entries[{w[0], w[1]}] = std::stod(w[2]);
    }
  }
  for (int t = 0; t < T; ++t)
    if (stage[t].empty()) stage[t].push_back({1.0, {}});
  // The tree: level t's nodes are level t-1's times period t's realizations.
  std::vector<int> nodes(T, 1);
  // With 2 and 3 realizations in periods 1 and 2 the levels have 1, 2 and 6 nodes. Level 0 is a
  // single root.
  for (int t = 1; t < T; ++t) nodes[t] = nodes[t - 1] * static_cast<int>(stage[t].size());
  // Columns of the DE: per level, per node, the period's columns.
  std::vector<std::vector<int>> cols_of(T);
  for (int j = 0; j < n; ++j) cols_of[cp[j]].push_back(j);
  std::vector<int> offset(T + 1, 0), place(n);
  // For the farmer, 3 columns at the root and 6 at each of 3 nodes give the offsets 0, 3 and 21.
  for (int t = 0; t < T; ++t) offset[t + 1] = offset[t] + nodes[t] * static_cast<int>(cols_of[t].size());
  for (int t = 0; t < T; ++t)
    for (int k = 0; k < static_cast<int>(cols_of[t].size()); ++k) place[cols_of[t][k]] = k;
  // Finds the copy of core column j that node `node` of level t sees, namely the one at its
  // ancestor in the column's own period. With levels of 1, 2 and 6 nodes, leaf 4 has ancestor 4 /
  // (6 / 2) = 1 on level 1. The column's period must not be later than t, or the inner quotient
  // can become zero.
  auto de_col = [&](int j, int t, int node) {
    const int u = cp[j];
    const int anc = node / (nodes[t] / nodes[u]);
    return offset[u] + anc * static_cast<int>(cols_of[u].size()) + place[j];
  };
  // The value of a core entry at node `node` of level t: the realization of
  // the entry's period on the path, or the core's.
  auto value = [&](const std::string& c_or_rhs, const std::string& r, int t, int node, double core_value) {
    for (int u = t; u >= 1; --u) {
      const int anc = node / (nodes[t] / nodes[u]);
      // Children are numbered parent by parent, so the remainder is the realization: of 6 leaves
      // under 2 nodes, leaf 4 takes realization 4 % 3 = 1 of period 2 and, through ancestor 1,
      // realization 1 of period 1. The latest period that sets an entry wins.
      const Realization& real = stage[u][anc % stage[u].size()];
      const auto it = real.entries.find({c_or_rhs, r});
      if (it != real.entries.end()) return it->second;
    }
    return core_value;
  };
  CodeModel de;
  de.variables(offset[T]);
  for (int t = 0; t < T; ++t)
    for (int node = 0; node < nodes[t]; ++node)
      for (int j : cols_of[t]) {
        de.lower[de_col(j, t, node)] = lower[j];
        de.upper[de_col(j, t, node)] = upper[j];
      }
  // Rows: per level, per node, the period's rows.
  for (int i = 0; i < m; ++i)
    for (int node = 0; node < nodes[rp[i]]; ++node) {
      const int t = rp[i];
      std::vector<std::pair<int, double>> terms;
      for (int j = 0; j < n; ++j) {
        double a = 0;
        for (int k = cs[j]; k < cs[j] + cl[j]; ++k)
          if (ri[k] == i) a = values[k];
        // Looked up even where the core has no coefficient, since a realization may put one there.
        a = value(col[j], row[i], t, node, a);
        // The test for zero comes before de_col, which keeps columns of later periods, absent from
        // this row, out of its division.
        if (a != 0) terms.push_back({de_col(j, t, node), a});
      }
      const double b = value("RHS", row[i], t, node, rhs[i]);
      de.row(type[i], [&](CodeBuilder& cb) { cb.linear(terms, -b); });
    }
  // The objective: the expectation over the leaves.
  std::vector<double> coef(offset[T], 0.0);
  double constant = 0;
  for (int leaf = 0; leaf < nodes[T - 1]; ++leaf) {
    double p = 1;
    for (int u = 1; u < T; ++u) {
      const int anc = leaf / (nodes[T - 1] / nodes[u]);
      // A leaf's probability is the product along its path; the root adds no factor.
      p *= stage[u][anc % stage[u].size()].prob;
    }
    // An MPS file gives the objective's constant as a right-hand side with its sign turned. The
    // core's constant goes in negated and the result is negated back, so without a random entry it
    // comes out as it was.
    constant += p * -value("RHS", objname, T - 1, leaf, -obj_const);
    // A column of an early period is met once for every leaf below its node and gathers their
    // shares: a first-stage cost of the farmer is added three times at 1/3 and so comes back
    // whole.
    for (int j = 0; j < n; ++j) coef[de_col(j, T - 1, leaf)] += p * value(col[j], objname, T - 1, leaf, obj[j]);
  }
  std::vector<std::pair<int, double>> terms;
  for (int k = 0; k < offset[T]; ++k)
    if (coef[k] != 0) terms.push_back({k, coef[k]});
  de.objective(sense, [&](CodeBuilder& cb) { cb.linear(terms, constant); });
  pxModel d = PXcreateModel(env, &status);
  EXPECT_EQ(de.load(d), 0);
  const double optimum = lp_optimum(d);
  PXdeleteModel(&d);
  PXdeleteModel(&c);
  return optimum;
}

// Writes each model in both formats and solves what the reader makes of the files. Agreement with
// the stochastic solve shows that periods, blocks and probabilities all survived the trip.
TEST(StochasticFiles, SetsReadBackToTheSameObjective) {
  for (const bool mpi : {false, true})
    for (const auto& build : {farmer, three_stages}) {
      Library lib;
      build(lib.model);
      const double ev = solve_sp(lib.model);
      const std::string core = pxtest::temp_file("set.CORE"), time = pxtest::temp_file("set.TIME"),
                        stoc = pxtest::temp_file("set.STOC");
      ASSERT_EQ(mpi ? PXwriteSMPIFile(lib.model, core.c_str(), time.c_str(), stoc.c_str())
                    : PXwriteSMPSFile(lib.model, core.c_str(), time.c_str(), stoc.c_str(), PX_MPS_FORMAT_FREE),
                0);
      EXPECT_NEAR(deteq_of_files(lib.env, core, time, stoc, mpi), ev, 1e-6) << (mpi ? "SMPI" : "SMPS");
    }
}

TEST(StochasticFiles, ChanceSetsAndTheirRowsAreWritten) {
  Library lib;
  CodeModel cm;
  cm.variables(1);
  cm.objective(PX_MIN, [](CodeBuilder& b) { b.linear({{0, 1}}, 0.0); });
  // The row is in postfix order: x, the random parameter, minus. It states x - xi >= 0, with xi
  // either 1 or 2.
  cm.row('G', [](CodeBuilder& b) { b.var(0).rv(0).op(PX_INS_MINUS); });
  ASSERT_EQ(cm.load(lib.model), 0);
  load_names(lib.model, {"X"}, {"COVER"});
  ASSERT_EQ(PXsetNumStages(lib.model, 1), 0);
  const int code = -1;
  ASSERT_EQ(PXloadStocParData(lib.model, 1, &code, nullptr), 0);
  const double prob[2] = {0.5, 0.5}, values[2] = {1, 2};
  const int start[3] = {0, 1, 2}, params[2] = {0, 0};
  ASSERT_EQ(PXaddDiscreteBlocks(lib.model, -1, 2, prob, start, nullptr, nullptr, params, values, 0), 0);
  const int rows[1] = {0};
  ASSERT_EQ(PXaddChanceConstraint(lib.model, 'G', 1, rows, 0.5, 0.0), 0);
  const std::string core = pxtest::temp_file("cc.CORE"), time = pxtest::temp_file("cc.TIME"),
                    stoc = pxtest::temp_file("cc.STOC");
  ASSERT_EQ(PXwriteSMPSFile(lib.model, core.c_str(), time.c_str(), stoc.c_str(), PX_MPS_FORMAT_FREE), 0);
  std::ifstream in(stoc);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The parameter stands on the left in the model but has to be written as the right-hand side of
  // COVER, so the second block's value 2 appears there. Spacing and line ends are compared too.
  EXPECT_NE(text.find(" BL BLOCK1    PERIOD1    0.5\n    RHS       COVER     2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("CHANCE\n G  CC1    0.5\n    COVER\n"), std::string::npos) << text;
}

// The stochastic solver's iteration limit bounds the solve of its
// deterministic equivalent: the solve stops with the limit's status.
TEST(StochasticFiles, TheIterationLimitStopsTheSolve) {
  Library lib;
  farmer(lib.model);
  ASSERT_EQ(PXsetModelStocIntParameter(lib.model, 6606, 1), 0);
  int status = -1;
  EXPECT_EQ(PXsolveSP(lib.model, &status), PXERR_ITERATION_LIMIT);
  // With the limit lifted, the same model must still solve to its optimum after having been
  // stopped.
  ASSERT_EQ(PXsetModelStocIntParameter(lib.model, 6606, -1), 0);
  EXPECT_NEAR(solve_sp(lib.model), -108390, 1e-3);
}

TEST(StochasticFiles, DerivedModelsSolveToTheirFigures) {
  Library lib;
  farmer(lib.model);
  const double ev = solve_sp(lib.model);
  int status = -1;
  pxModel de = PXgetDeteqModel(lib.model, 1, &status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(lp_optimum(de), ev, 1e-6);
  char name[256];
  ASSERT_EQ(PXgetVariableNamej(de, 0, name), 0);
  EXPECT_STREQ(name, "XW");
  int n = 0;
  ASSERT_EQ(
      PXgetDimensions(de, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
      0);
  // Three first-stage columns stand once and the six of the second stage once per scenario, 21 in
  // all. Index 3 is therefore the first copied column.
  EXPECT_EQ(n, 3 + 3 * 6);
  ASSERT_EQ(PXgetVariableNamej(de, 3, name), 0);
  EXPECT_STREQ(name, "YW_1") << "a copy of the first stage-1 node";
  ASSERT_EQ(PXgetConstraintNamei(de, 1, name), 0);
  EXPECT_STREQ(name, "WHEAT_1");
  PXdeleteModel(&de);
  // Each scenario's model solves to its share of WS.
  double ws = 0;
  for (int s = 0; s < 3; ++s) {
    pxModel sc = PXgetScenarioModel(lib.model, s, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(PXgetVariableNamej(sc, 3, name), 0);
    // A scenario's model holds a single copy of every column, so the names need no node number.
    EXPECT_STREQ(name, "YW");
    // The scenarios are equally likely, so a third of each optimum adds up to the expected value
    // with perfect foresight.
    ws += lp_optimum(sc) / 3;
    PXdeleteModel(&sc);
  }
  double expected = 0;
  ASSERT_EQ(PXgetStocInfo(lib.model, PX_DSINFO_WS, 0, &expected), 0);
  EXPECT_NEAR(ws, expected, 1e-6);
  // Scenarios count from 0, which makes 3 the first index out of range. A refused request returns
  // no model and gives its reason in the status.
  EXPECT_EQ(PXgetScenarioModel(lib.model, 3, &status), nullptr);
  EXPECT_EQ(status, PXERR_INVALID_INDEX);
  EXPECT_EQ(PXgetDeteqModel(lib.model, 3, &status), nullptr);
  EXPECT_EQ(status, PXERR_INVALID_INPUT);
}

}  // namespace
