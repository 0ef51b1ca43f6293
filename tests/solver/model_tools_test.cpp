// The model tools through the command language: model files imported as
// model text (RMPS, FRMPS, RMPI, RLPF) and written (SMPS, SMPI), the
// vectorized model (VECTOR), range analysis (RANGE) against glpsol's
// sensitivity analysis, and the model debugger (DEBUG).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/file_layer.h"
#include "pelka.h"
#include "solver/picture.h"
#include "support/glpk_ranges.h"
#include "support/model_helpers.h"
#include "support/recording_host.h"
#include "support/temp_files.h"

namespace {

const std::string NETLIB = std::string(TARVO_TEST_DATA) + "/netlib";

bool have_glpsol() { return std::system("command -v glpsol > /dev/null 2>&1") == 0; }

using tvtest::objectives;

// A fresh engine's output for the commands (terse, with full precision).
std::string session(const std::vector<std::string>& commands) {
  tvtest::Engine e;
  std::vector<std::string> lines = {"SET TERSEO 1", "SET PRECIS 12"};
  lines.insert(lines.end(), commands.begin(), commands.end());
  return e.run(lines);
}

bool same_value(double a, double b) { return std::fabs(a - b) <= 1e-7 * (1 + std::fabs(b)); }

std::map<std::string, double> published_values() {
  std::map<std::string, double> values;
  std::ifstream in(NETLIB + "/VALUES.tsv");
  std::string file, value;
  std::getline(in, file);  // the heading
  while (in >> file >> value) values[file.substr(0, file.find('.'))] = std::stod(value);
  return values;
}

std::vector<std::string> netlib_instances() {
  std::vector<std::string> names;
  for (const auto& [name, value] : published_values()) names.push_back(name);
  if (names.empty()) names.push_back("none");  // the test skips
  return names;
}

// The text between "MODEL:" and "END" of a vectorized model in the output,
// as lines to be typed again.
std::vector<std::string> model_lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "MODEL:") inside = true;
    if (inside) lines.push_back(line);
    if (inside && line == "END") break;
  }
  return lines;
}

// Every Netlib instance through each import: the fixed MPS file as it is
// (RMPS), the free MPS file SMPS writes (FRMPS), the MPI file SMPI writes
// (RMPI) and the LP file glpsol writes of the same model (RLPF); and the
// vectorized text of the imported model typed in again. Each solves to the
// published optimum; the MPS file written of an imported model is the one
// written of it once more.
class NetlibImport : public testing::TestWithParam<std::string> {};

TEST_P(NetlibImport, EveryFormImportsAndSolvesToThePublishedOptimum) {
  const auto values = published_values();
  if (values.empty()) GTEST_SKIP() << "no instances in " << NETLIB;
  const std::string name = GetParam();
  const double optimum = values.at(name);
  tvtest::TempDir dir;
  const std::string gz = NETLIB + "/" + name + ".mps.gz", mps = dir.path() + "/a.mps", again = dir.path() + "/b.mps",
                    mpi = dir.path() + "/a.mpi", lp = dir.path() + "/a.lp";

  std::string out = session({"RMPS " + gz, "GO", "SMPS " + mps, "SMPI " + mpi});
  auto found = objectives(out);
  ASSERT_EQ(found.size(), 1u) << out;
  EXPECT_TRUE(same_value(found[0], optimum)) << name << " RMPS: " << found[0] << " for " << optimum;

  out = session({"FRMPS " + mps, "GO", "SMPS " + again});
  found = objectives(out);
  ASSERT_EQ(found.size(), 1u) << out;
  EXPECT_TRUE(same_value(found[0], optimum)) << name << " FRMPS: " << found[0] << " for " << optimum;
  EXPECT_EQ(dir.read("a.mps"), dir.read("b.mps")) << name << ": written and read back, the MPS file changes";

  out = session({"RMPI " + mpi, "GO"});
  found = objectives(out);
  ASSERT_EQ(found.size(), 1u) << out;
  EXPECT_TRUE(same_value(found[0], optimum)) << name << " RMPI: " << found[0] << " for " << optimum;

  out = session({"RMPS " + gz, "VECTOR"});
  const auto text = model_lines(out);
  ASSERT_GT(text.size(), 10u) << out;
  auto typed = text;
  typed.push_back("GO");
  out = session(typed);
  found = objectives(out);
  ASSERT_EQ(found.size(), 1u) << out;
  EXPECT_TRUE(same_value(found[0], optimum)) << name << " vectorized: " << found[0] << " for " << optimum;

  if (!have_glpsol()) GTEST_SKIP() << "glpsol (glpk-utils) is not installed: the LP form is not tried";
  const std::string command = "glpsol --freemps " + mps + " --check --wlp " + lp + " > " + dir.path() + "/glpsol.out";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  out = session({"RLPF " + lp, "GO"});
  found = objectives(out);
  ASSERT_EQ(found.size(), 1u) << out;
  EXPECT_TRUE(same_value(found[0], optimum)) << name << " RLPF: " << found[0] << " for " << optimum;
}

INSTANTIATE_TEST_SUITE_P(Netlib, NetlibImport, testing::ValuesIn(netlib_instances()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

// The picture's character of a coefficient, by magnitude.
TEST(Picture, EachCoefficientGetsItsCharacter) {
  const std::vector<std::pair<double, char>> cases = {{3, '3'},    {-3, '3'},    {9, '9'},    {3.5, 'A'},  {0.5, 'T'},
                                                      {1e6, 'G'},  {5e7, 'G'},   {1e-7, 'Z'}, {2e-6, 'Y'}, {2e-5, 'X'},
                                                      {2e-4, 'W'}, {2e-3, 'V'},  {0.02, 'U'}, {10, 'B'},   {150, 'C'},
                                                      {1500, 'D'}, {15000, 'E'}, {2e5, 'F'},  {12, 'B'},   {1.25, 'A'}};
  for (const auto& [value, letter] : cases) EXPECT_EQ(tv::PICTURE_LETTER(value), letter) << value;
}

// With LINLEN 80 and a row name of 10 characters a panel holds 33 columns;
// the last panel ends each row with its relation and right-hand side, the
// objective with its sense; names stand upright, aligned at the bottom.
TEST(Picture, PanelsFitTheLineWidth) {
  const std::string out = session({"SET LINLEN 80", "MODEL:", "SETS:", " S /1..40/: X;", "ENDSETS",
                                   "MIN = @SUM(S(I): I * X(I));", "[ROWNAME_10] @SUM(S(I): X(I)) >= 1;", "END",
                                   "PICTURE"});
  std::vector<std::string> rows;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.find("ROWNAME_10:") != std::string::npos || line.rfind("           1: ", 0) == 0) rows.push_back(line);
  ASSERT_EQ(rows.size(), 4u) << out;
  const std::string cells = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1";
  EXPECT_EQ(rows[1], "  ROWNAME_10: " + cells) << out;
  EXPECT_EQ(rows[0].substr(0, 32), "           1: 1 2 3 4 5 6 7 8 9 ") << out;
  EXPECT_EQ(rows[2], "           1: B B B B B B B  MIN") << out;
  EXPECT_EQ(rows[3], "  ROWNAME_10: 1 1 1 1 1 1 1  > 1") << out;
  EXPECT_NE(out.find("\n              1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3\n"), std::string::npos)
      << out;
}

// STATS counts row by row: ten rows over 10,000 columns weigh 80,000 each
// (every column overlaps in eight more rows), three short rows 8 each; ten
// of the heavy rows must go before no overlap is left, so three rows remain
// that can serve as generalized upper bounds.
TEST(Statistics, HeavyRowsLeaveTheGeneralizedUpperBounds) {
  const std::string out = session({"MODEL:", "SETS:", " S /1..10000/: X;", " K /1..10/;", "ENDSETS",
                                   "MAX = @SUM(S(I): X(I));", "@FOR(K(L): @SUM(S(I): X(I)) <= L);",
                                   "@FOR(S(I) | I #LE# 3: X(I) <= 1);", "END", "STATS"});
  EXPECT_NE(out.find("  Rows=      14 Vars=   10000  ( all are linear)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Nonzeros=   110016 Const nonz=   100003(   100003 are +- 1) Density= 0.786\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("  Smallest and largest elements in abs value=    1.00000        10.0000\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("  No. < :      13 No. =:       0 No. > :       0 Obj= MAX, GUBs <=       3\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("  Single cols=       0\n"), std::string::npos) << out;
}

// The lines of a STATS report of a model on `threads` threads (the whole
// output when there is none).
std::string stats_report(const std::string& threads, const std::vector<std::string>& model) {
  // A workspace of 512 MB, its pages touched only where the model lies.
  tvtest::Engine e(std::int64_t{1} << 27);
  std::vector<std::string> lines{"SET NTHRDS " + threads};
  lines.insert(lines.end(), model.begin(), model.end());
  lines.push_back("STATS");
  const std::string out = e.run(lines);
  const std::size_t at = out.find("  Rows=");
  const std::size_t singles = out.find("  Single cols=", at);
  return at == std::string::npos || singles == std::string::npos ? out : out.substr(at, out.find('\n', singles) - at);
}

// Every column in two rows weighs the same on each: the rows weigh by their
// lengths. The 513 rows of 2050 entries cover the overlap (a column each)
// alone, the 2050 rows of 513 remain, on one thread as on many.
TEST(Statistics, ColumnsOfOneWeightWeighRowsByLength) {
  const std::vector<std::string> model{"MODEL:",
                                       "SETS:",
                                       " S /1..513/;",
                                       " D /1..2050/;",
                                       " L(S, D): X;",
                                       "ENDSETS",
                                       "MIN = @SUM(L(I, J): X(I, J));",
                                       "@FOR(S(I): @SUM(D(J): X(I, J)) <= 3 * I);",
                                       "@FOR(D(J): @SUM(S(I): X(I, J)) >= J / 1000);",
                                       "END"};
  const std::string one = stats_report("1", model);
  EXPECT_NE(one.find("Vars= 1051650"), std::string::npos) << one;
  EXPECT_NE(one.find("GUBs <=    2050"), std::string::npos) << one;
  EXPECT_EQ(stats_report("8", model), one);
}

// Rows that hold the first s, 2s, 3s ... columns: the columns weigh from 0
// to 8, the rows from 8s up to far beyond the table of small weights (which
// grows as they come, one per thread, merged). The heaviest rows cover the
// overlap; those left are the same on one thread as on many.
TEST(Statistics, RowsOfEveryWeightCoverTheOverlap) {
  struct Case {
    int rows, step;
    const char *nonzeros, *gubs;
  };
  // (80 rows of 330 i entries weigh 2,640 to 199,320, 24 of them below
  // 65,536: the 69 heaviest cover the overlap of 8,314,680; 200 of 60 i
  // weigh 480 to 93,840: 181 cover 9,546,960.)
  for (const Case& c : {Case{80, 330, "Const nonz=  1069200", "GUBs <=      11"},
                        Case{200, 60, "Const nonz=  1206000", "GUBs <=      19"}}) {
    const std::vector<std::string> model{
        "MODEL:",
        "SETS:",
        " R /1.." + std::to_string(c.rows) + "/;",
        " C /1.." + std::to_string(c.rows * c.step) + "/: X;",
        "ENDSETS",
        "MIN = @SUM(C(K): X(K));",
        "@FOR(R(I): @SUM(C(K) | K #LE# " + std::to_string(c.step) + " * I: X(K)) <= I);",
        "END"};
    const std::string one = stats_report("1", model);
    EXPECT_NE(one.find(c.nonzeros), std::string::npos) << one;
    EXPECT_NE(one.find(c.gubs), std::string::npos) << one;
    EXPECT_EQ(stats_report("8", model), one) << c.rows;
  }
}

// A linear model of more than a million entries is counted on every thread:
// the report is the one a single thread gives, a column in every row of a
// family (Z) too.
TEST(Statistics, ManyThreadsCountAsOne) {
  // (Columns enough for the passes over the columns on every thread too.)
  auto stats = [](const char* threads) {
    return stats_report(
        threads,
        {"MODEL:", "SETS:", " S /1..1025/;", " D /1..1025/;", " L(S, D): X;", "ENDSETS",
         "MIN = @SUM(L(I, J): X(I, J)) + Z;", "@FOR(S(I): @SUM(D(J): (1 + @MOD(I + J, 7)) * X(I, J)) - Z <= 100 * I);",
         "@FOR(D(J): @SUM(S(I): X(I, J) / (1 + @MOD(J, 3))) >= J);", "@FOR(S(I) | I #LE# 2: X(I, I) <= 4);", "END"});
  };
  const std::string one = stats("1");
  EXPECT_NE(one.find("Vars= 1050626"), std::string::npos) << one;
  EXPECT_NE(one.find("Nonzeros=  3154955 Const nonz=  2102277(   500640 are +- 1)"), std::string::npos) << one;
  EXPECT_NE(one.find("Smallest and largest elements in abs value=   0.333333        102500."), std::string::npos) << one;
  EXPECT_NE(one.find("GUBs <=    1027"), std::string::npos) << one;
  EXPECT_EQ(stats("4"), one);
  // Short rows that all hold one column: its count (its overlap, the rows
  // that cover it) the same on any thread count.
  auto short_rows = [](const char* threads) {
    return stats_report(threads, {"MODEL:", "SETS:", " S /1..1025/;", " D /1..1025/;", " L(S, D): X;", "ENDSETS",
                                  "MIN = @SUM(L(I, J): X(I, J)) + Z;", "@FOR(L(I, J): X(I, J) - Z <= I + J);",
                                  "@FOR(S(I) | I #LE# 3: Z + X(I, 1) >= 1);", "END"});
  };
  const std::string short_one = short_rows("1");
  EXPECT_NE(short_one.find("Vars= 1050626"), std::string::npos) << short_one;
  EXPECT_EQ(short_rows("4"), short_one);
  EXPECT_EQ(short_rows("8"), short_one);
}

// The file name is the rest of the command line, blanks inside included.
TEST(ModelImport, AFileNameWithBlanksIsTakenWhole) {
  const auto values = published_values();
  if (!values.count("afiro")) GTEST_SKIP() << "no instances in " << NETLIB;
  tvtest::TempDir dir;
  const std::string copy = dir.path() + "/the af iro.mps.gz";
  std::filesystem::copy_file(NETLIB + "/afiro.mps.gz", copy);
  const auto found = objectives(session({"RMPS   " + copy, "GO"}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(same_value(found[0], values.at("afiro")));
}

// Whether a model file can be written is tried without emptying a file
// already there; a new file may be created by the try; a folder is refused
// with message 7 and SMPS then writes nothing.
TEST(ModelFiles, TheWriteCheckLeavesAnExistingFileAsItIs) {
  tvtest::TempDir dir;
  const std::string kept = dir.write("kept.mps", "what was there\n");
  EXPECT_TRUE(tv::FILE_WRITABLE(kept.c_str()));
  EXPECT_EQ(dir.read("kept.mps"), "what was there\n");
  EXPECT_TRUE(tv::FILE_WRITABLE((dir.path() + "/new.mps").c_str()));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/new.mps"));
  EXPECT_FALSE(tv::FILE_WRITABLE(dir.path().c_str()));
  EXPECT_FALSE(tv::FILE_WRITABLE((dir.path() + "/missing/a.mps").c_str()));

  tvtest::Engine e;
  tvtest::host().calls.clear();
  e.run({"MODEL:", "MAX = X;", "X <= 2;", "END", "SMPS " + dir.path()});
  EXPECT_EQ(tvtest::host().count("EBOX 7"), 1);
  e.run({"SMPS " + kept});
  EXPECT_NE(dir.read("kept.mps").find("ENDATA"), std::string::npos) << "the model replaces what was there";
}

// @SMPS, @SMPI and @PIC in a calculation section generate the submodel
// named and write or picture it.
TEST(ModelFiles, SubmodelStatementsWriteAndPictureTheSubmodel) {
  tvtest::TempDir dir;
  const std::string out = session({"MODEL:", "SUBMODEL M:", "MAX = 3*X + 2*Y;", "[C1] X + Y <= 4;", "ENDSUBMODEL",
                                   "CALC:", "@SMPS('" + dir.path() + "/m.mps', M);",
                                   "@SMPI('" + dir.path() + "/m.mpi', M);", "@PIC(M);", "ENDCALC", "END", "GO"});
  EXPECT_NE(out.find("  C1: 1 1  < 4"), std::string::npos) << out;
  const std::string mps = dir.read("m.mps");
  EXPECT_NE(mps.find("ENDATA"), std::string::npos) << mps;
  EXPECT_NE(mps.find("C1"), std::string::npos) << mps;
  const auto found = objectives(session({"RMPI " + dir.path() + "/m.mpi", "GO"}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(same_value(found[0], 12));
}

// The vectorized text keeps bounds, integers and the objective's constant.
TEST(VectorModel, TheTextTypedAgainSolvesTheSame) {
  const std::vector<std::string> model = {
      "MODEL:", "MAX = 3*X + 2*Y + 10 - Z;", "[CAP] X + Y <= 4.5;", "Z >= 1;", "@BND(0, X, 2.5);", "@GIN(Y);", "END"};
  auto lines = model;
  lines.push_back("GO");
  lines.push_back("VECTOR");
  const std::string out = session(lines);
  const auto found = objectives(out);
  ASSERT_EQ(found.size(), 1u) << out;
  EXPECT_TRUE(same_value(found[0], 3 * 2.5 + 2 * 2 + 10 - 1)) << out;
  auto typed = model_lines(out.substr(out.find("Objective value")));
  ASSERT_FALSE(typed.empty()) << out;
  typed.push_back("GO");
  const auto again = objectives(session(typed));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_TRUE(same_value(again[0], found[0])) << again[0];
}

// One line of the range report: the current value and the allowable
// increase and decrease (INFINITY as 1e30).
struct EngineRange {
  double current = 0, increase = 0, decrease = 0;
};

double report_number(const std::string& t) { return t == "INFINITY" ? 1e30 : std::stod(t); }

// The report's lines in order, by section.
using RangeLines = std::vector<std::pair<std::string, EngineRange>>;
void read_range_report(const std::string& out, RangeLines& vars, RangeLines& rows) {
  std::istringstream in(out);
  RangeLines* section = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.find("Objective Coefficient Ranges") != std::string::npos) section = &vars;
    if (line.find("Righthand Side Ranges") != std::string::npos) section = &rows;
    const auto t = tvtest::glpk_tokens(line);
    if (section == nullptr || t.size() != 4 || t[0] == "Current" || t[0] == "Variable" || t[0] == "Row") continue;
    section->push_back({t[0], {report_number(t[1]), report_number(t[2]), report_number(t[3])}});
  }
}

bool agrees(double ours, double theirs, double scale) {
  if (std::isinf(theirs)) return ours >= 1e30;
  return std::fabs(ours - theirs) <= 1e-5 * std::max(1.0, std::fabs(scale)) + 1e-5;
}

// RANGE after GO on Netlib instances: every line of the report is the range
// the solver library computed for that column or row of the loaded model;
// and where glpsol's solve of the same file ends on the same basis (the
// other instances are degenerate at the optimum, and the two solvers stop
// on different optimal bases; the library's own tests compare those from
// one basis), glpsol's sensitivity analysis gives the same ranges.
TEST(RangeReport, NetlibRangesAreTheLibrarysAndAgreeWithGlpsol) {
  if (published_values().empty()) GTEST_SKIP() << "no instances in " << NETLIB;
  tvtest::TempDir dir;
  int compared = 0;
  for (const std::string name : {"afiro", "sc50a", "sc50b", "sc105", "adlittle", "blend", "kb2", "share2b"}) {
    const std::string mps = dir.path() + "/" + name + ".mps", report = dir.path() + "/" + name + ".rng";
    tvtest::Engine e;
    const std::string out = e.run(
        {"SET TERSEO 1", "SET PRECIS 12", "RMPS " + NETLIB + "/" + name + ".mps.gz", "SET DUALCO 2", "GO", "RANGE"});
    RangeLines vars, rows;
    read_range_report(out, vars, rows);
    ASSERT_FALSE(vars.empty()) << out;
    ASSERT_FALSE(rows.empty()) << out;

    auto model = reinterpret_cast<pxModel>(e.env().run.px_model);
    ASSERT_NE(model, nullptr);
    int n = 0, m = 0;
    ASSERT_EQ(PXgetInfo(model, PX_IINFO_NUM_VARS, &n), 0);
    ASSERT_EQ(PXgetInfo(model, PX_IINFO_NUM_CONS, &m), 0);
    std::vector<double> obj_dec(n), obj_inc(n), rhs_dec(m), rhs_inc(m);
    ASSERT_EQ(PXgetObjectiveRanges(model, obj_dec.data(), obj_inc.data()), 0);
    ASSERT_EQ(PXgetConstraintRanges(model, rhs_dec.data(), rhs_inc.data()), 0);
    // The loaded model's columns and rows are the report's, in its order.
    ASSERT_EQ(vars.size(), static_cast<std::size_t>(n)) << name;
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(m)) << name;
    for (std::size_t j = 0; j < vars.size(); ++j) {
      const EngineRange& r = vars[j].second;
      EXPECT_TRUE(agrees(r.increase, obj_inc[j], obj_inc[j])) << name << " " << vars[j].first;
      EXPECT_TRUE(agrees(r.decrease, obj_dec[j], obj_dec[j])) << name << " " << vars[j].first;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const EngineRange& r = rows[i].second;
      EXPECT_TRUE(agrees(r.increase, rhs_inc[i], rhs_inc[i])) << name << " " << rows[i].first;
      EXPECT_TRUE(agrees(r.decrease, rhs_dec[i], rhs_dec[i])) << name << " " << rows[i].first;
    }
    if (name != "sc50b" && name != "kb2") continue;
    if (!have_glpsol()) GTEST_SKIP() << "glpsol (glpk-utils) is not installed";
    e.run({"SMPS " + mps});
    const std::string command = "glpsol --freemps " + mps + " --ranges " + report + " > " + dir.path() + "/glpsol.out";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::map<std::string, tvtest::GlpkRange> grows, gcols;
    tvtest::read_report(report, grows, gcols);
    ASSERT_EQ(gcols.size(), vars.size()) << name;
    for (const auto& [var, r] : vars) {
      const auto& g = gcols.at(var);
      EXPECT_TRUE(agrees(r.current, g.coef, g.coef)) << name << " " << var;
      EXPECT_TRUE(std::isinf(g.obj_low) ? r.decrease >= 1e30 : agrees(r.current - r.decrease, g.obj_low, g.coef))
          << name << " column " << var << ": decrease " << r.decrease << ", glpsol's low end " << g.obj_low;
      EXPECT_TRUE(std::isinf(g.obj_high) ? r.increase >= 1e30 : agrees(r.current + r.increase, g.obj_high, g.coef))
          << name << " column " << var << ": increase " << r.increase << ", glpsol's high end " << g.obj_high;
      ++compared;
    }
    for (const auto& [row, r] : rows) {
      const auto it = grows.find(row);
      ASSERT_NE(it, grows.end()) << name << " " << row;
      const auto& g = it->second;
      if (g.status == "BS") continue;  // glpsol's range of a basic row is not its right-hand side's
      EXPECT_TRUE(std::isinf(g.act_low) ? r.decrease >= 1e30 : agrees(g.activity - r.decrease, g.act_low, g.activity))
          << name << " row " << row << ": decrease " << r.decrease << ", glpsol's low end " << g.act_low;
      EXPECT_TRUE(std::isinf(g.act_high) ? r.increase >= 1e30 : agrees(g.activity + r.increase, g.act_high, g.activity))
          << name << " row " << row << ": increase " << r.increase << ", glpsol's high end " << g.act_high;
      ++compared;
    }
  }
  EXPECT_GT(compared, 100);
}

// @RANGEU and @RANGED read the ranges of a variable's objective coefficient
// and of a row's right-hand side after a solve in a calculation section;
// unlimited where none were computed.
TEST(RangeReport, RangeFunctionsReadTheFetchedRanges) {
  const std::string out = session({"SET DUALCO 2", "MODEL:", "MAX = 3*X + 2*Y;", "[C1] X + Y <= 4;",
                                   "[C2] X + 3*Y <= 9;", "X <= 3;", "CALC:", "@SOLVE();",
                                   "@WRITE('RANGES', @FORMAT(@RANGEU(X), '.6g'), ' ', @FORMAT(@RANGED(X), '.6g'), ' ',"
                                   " @FORMAT(@RANGEU(Y), '.6g'), ' ', @FORMAT(@RANGED(Y), '.6g'), ' ',"
                                   " @FORMAT(@RANGEU(C1), '.6g'), ' ', @FORMAT(@RANGED(C1), '.6g'), ' ',"
                                   " @FORMAT(@RANGEU(C2), '.6g'), ' ', @FORMAT(@RANGED(C2), '.6g'), @NEWLINE(1));",
                                   "ENDCALC", "END", "GO"});
  const auto at = out.find("RANGES");
  ASSERT_NE(at, std::string::npos) << out;
  std::istringstream in(out.substr(at + 6));
  std::vector<double> got;
  for (double v; got.size() < 8 && in >> v;) got.push_back(v);
  const std::vector<double> expected = {1e30, 1, 1, 2, 1, 1, 1e30, 3};
  ASSERT_EQ(got.size(), expected.size()) << out;
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-6 * std::max(1.0, expected[k])) << k;

  // A quadratic model has no ranges computed: every one is unlimited.
  const std::string quadratic = session({"SET DUALCO 2", "MODEL:", "MIN = X*X + Y;", "[C1] X + Y >= 1;", "@FREE(X);",
                                         "CALC:", "@SOLVE();",
                                         "@WRITE('RANGES', @RANGEU(X), ' ', @RANGED(X), ' ', @RANGEU(Y), ' ',"
                                         " @RANGED(C1), @NEWLINE(1));",
                                         "ENDCALC", "END", "GO"});
  ASSERT_NE(quadratic.find("RANGES1e+30 1e+30 1e+30 1e+30\n"), std::string::npos) << quadratic;
}

// The sets of a debugger report by section ("Sufficient Rows", "Necessary
// Variables", ...): the names listed under each heading.
std::map<std::string, std::vector<std::string>> debug_sets(const std::string& out) {
  std::map<std::string, std::vector<std::string>> sets;
  std::istringstream in(out);
  std::string section;
  const std::regex heading("^ (Sufficient|Necessary) (Rows|Variable Bounds|Variables):$");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, heading)) {
      section = m[1].str() + " " + m[2].str();
      continue;
    }
    if (line.empty()) continue;
    if (line[0] != ' ' || line.rfind(" (", 0) == 0) {
      if (line[0] != ' ') section.clear();
      continue;
    }
    const std::string name = line.substr(line.find_first_not_of(' '));
    if (!section.empty() && name.back() != ')') sets[section].push_back(name);
  }
  return sets;
}

// A model of named rows, some left out, solved: its summary or status.
struct RowModel {
  std::string objective;
  std::vector<std::pair<std::string, std::string>> rows;  // name, text

  std::string solve(const std::set<std::string>& left_out, const std::string& extra = "") const {
    std::vector<std::string> lines = {"MODEL:", objective};
    for (const auto& [name, text] : rows)
      if (!left_out.count(name)) lines.push_back("[" + name + "] " + text);
    if (!extra.empty()) lines.push_back(extra);
    lines.push_back("END");
    lines.push_back("GO");
    return session(lines);
  }
  std::set<std::string> all_but(const std::set<std::string>& kept) const {
    std::set<std::string> out;
    for (const auto& [name, text] : rows)
      if (!kept.count(name)) out.insert(name);
    return out;
  }
};

bool optimal(const std::string& out) { return out.find("Global optimal solution found.") != std::string::npos; }

// An infeasible model with two infeasible parts: DEBUG names one of them;
// its rows alone stay infeasible and without any one of them are feasible;
// with the other part present every member is necessary. Dropped, DEBUG
// names the other part, whose members are each sufficient; dropping both
// parts makes the model feasible.
TEST(Debugger, InfeasibleSetsAreIrreducibleNecessaryAndSufficient) {
  const RowModel model{"MIN = X + Y + Z + W;",
                       {{"R1", "X + Y >= 10;"},
                        {"R2", "X <= 3;"},
                        {"R3", "Y <= 4;"},
                        {"R4", "Z + W >= 10;"},
                        {"R5", "Z <= 2;"},
                        {"R6", "W <= 3;"},
                        {"R7", "X + Z <= 100;"},
                        {"R8", "Y + W >= 1;"}}};
  ASSERT_NE(model.solve({}).find("No feasible solution found."), std::string::npos);
  std::set<std::string> dropped;
  for (const char* kind : {"Necessary Rows", "Sufficient Rows"}) {
    std::vector<std::string> lines = {"MODEL:", model.objective};
    for (const auto& [name, text] : model.rows)
      if (!dropped.count(name)) lines.push_back("[" + name + "] " + text);
    lines.push_back("END");
    lines.push_back("DEBUG");
    const std::string out = session(lines);
    auto sets = debug_sets(out);
    ASSERT_EQ(sets.size(), 1u) << out;
    ASSERT_EQ(sets.count(kind), 1u) << out;
    const std::vector<std::string>& found = sets[kind];
    ASSERT_EQ(found.size(), 3u) << out;
    const std::set<std::string> set(found.begin(), found.end());
    EXPECT_FALSE(optimal(model.solve(model.all_but(set)))) << "the set alone is feasible: " << out;
    for (const auto& member : found) {
      std::set<std::string> kept = set;
      kept.erase(member);
      EXPECT_TRUE(optimal(model.solve(model.all_but(kept)))) << member << " is not needed: " << out;
      std::set<std::string> without = dropped;
      without.insert(member);
      EXPECT_EQ(optimal(model.solve(without)), std::string(kind) == "Sufficient Rows")
          << "dropping " << member << " alone: " << out;
    }
    dropped.insert(set.begin(), set.end());
  }
  EXPECT_TRUE(optimal(model.solve(dropped)));
}

// An unbounded model: fixing any sufficient variable at zero bounds it,
// and with every variable outside the set fixed it stays unbounded.
TEST(Debugger, UnboundedSetsAreIrreducibleAndEnough) {
  const RowModel model{"MAX = X + Y + Z + W;",
                       {{"C1", "X - Y <= 2;"}, {"C2", "Z <= 4;"}, {"C3", "X + Z <= 10 + Y;"}, {"C4", "W <= 7 + Z;"}}};
  ASSERT_NE(model.solve({}).find("Unbounded solution."), std::string::npos);
  std::vector<std::string> lines = {"MODEL:", model.objective};
  for (const auto& [name, text] : model.rows) lines.push_back("[" + name + "] " + text);
  lines.push_back("END");
  lines.push_back("DEBUG");
  const std::string out = session(lines);
  auto sets = debug_sets(out);
  ASSERT_FALSE(sets["Sufficient Variables"].empty()) << out;
  std::set<std::string> members;
  for (const auto& [kind, names] : sets) members.insert(names.begin(), names.end());
  for (const auto& v : sets["Sufficient Variables"])
    EXPECT_TRUE(optimal(model.solve({}, "@BND(0, " + v + ", 0);"))) << v << " fixed: " << out;
  std::string fix_others;
  for (const char* v : {"X", "Y", "Z", "W"})
    if (!members.count(v)) fix_others += "@BND(0, " + std::string(v) + ", 0);";
  EXPECT_NE(model.solve({}, fix_others).find("Unbounded solution."), std::string::npos) << fix_others << "\n" << out;
}

}  // namespace
