// SMPS and SMPI of a stochastic model: the core, time and stochastic files
// with their master file. The set is read back by the reader below into the
// deterministic equivalent it describes, written as a free MPS file, which
// the engine (FRMPS) and glpsol each solve to the stochastic solve's
// expected objective.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "solve_helpers.h"
#include "support/model_helpers.h"
#include "support/recording_host.h"
#include "support/stochastic_models.h"
#include "support/temp_files.h"

namespace {

using Lines = std::vector<std::string>;
using tvtest::FARMER;
using tvtest::NEWSVENDOR;
using tvtest::THREE_STAGES;
using Words = std::vector<std::string>;

// The lines of a file as words; a section head (a line that starts in
// column 1) begins with "#".
std::vector<Words> read_words(const std::string& file) {
  std::ifstream in(file);
  std::vector<Words> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    Words w;
    for (std::string x; s >> x;) w.push_back(x);
    if (w.empty()) continue;
    // Only a head starts in column 1, so with the marker in front w[1] is the section's name and
    // w[2], if present, its option. Data lines keep their first field at w[0].
    if (line[0] != ' ') w.insert(w.begin(), "#");
    lines.push_back(w);
  }
  return lines;
}

// A linear model as the core's free MPS file holds it.
struct Lp {
  // Stays false when the core has no OBJSENSE section, since MPS minimises by default.
  bool maximize = false;
  std::string objective;
  std::vector<std::string> rows, cols;
  std::map<std::string, char> type;                         // row: N L G E
  std::map<std::pair<std::string, std::string>, double> a;  // (column or RHS, row)
  std::map<std::string, double> lower, upper;
};

// Walks the core once, remembering the last section head and reading each data line by that
// section's layout. Rows and columns keep their file order, which deteq_of needs to assign
// periods.
Lp read_core(const std::string& file) {
  Lp lp;
  std::string section;
  for (const Words& w : read_words(file)) {
    if (w[0] == "#") {
      section = w[1];
      continue;
    }
    if (section == "OBJSENSE") lp.maximize = w[0] == "MAX" || w[0] == "MAXIMIZE";
    if (section == "ROWS") {
      // The N row is kept out of rows, because deteq_of copies those once per node while the
      // objective is summed over the leaves.
      if (w[0] == "N") lp.objective = w[1];
      else lp.rows.push_back(w[1]);
      lp.type[w[1]] = w[0][0];
    }
    if (section == "COLUMNS") {
      // The entries of a column stand together in an MPS file, so comparing with the last name is
      // enough to list each column once.
      if (lp.cols.empty() || lp.cols.back() != w[0]) lp.cols.push_back(w[0]);
      // A line holds one or more row and value pairs after the column's name; the step of 2 takes
      // them all.
      for (std::size_t k = 1; k + 1 < w.size(); k += 2) lp.a[{w[0], w[k]}] = std::stod(w[k + 1]);
    }
    if (section == "RHS")
      for (std::size_t k = 1; k + 1 < w.size(); k += 2) lp.a[{"RHS", w[k]}] = std::stod(w[k + 1]);
    if (section == "BOUNDS") {
      const std::string& c = w[2];
      // FR, MI and PL lines may end at the column's name, so the value is read only when a fourth
      // word is there.
      const double v = w.size() > 3 ? std::stod(w[3]) : 0.0;
      if (w[0] == "UP") lp.upper[c] = v;
      if (w[0] == "LO") lp.lower[c] = v;
      if (w[0] == "FX") lp.lower[c] = lp.upper[c] = v;
      if (w[0] == "FR" || w[0] == "MI") lp.lower[c] = -INFINITY;
      if (w[0] == "FR" || w[0] == "PL") lp.upper[c] = INFINITY;
    }
  }
  return lp;
}

// The deterministic equivalent the set describes, as a free MPS file of a
// minimisation (a maximised objective negated); its objective's sign.
struct Deteq {
  std::string mps;
  double sign = 1.0;
};

// Reads the periods, then the outcomes of each period, builds the scenario tree from them, and
// writes one copy of every row and column for each node of its own period.
Deteq deteq_of(const std::string& core, const std::string& time, const std::string& stoc) {
  const Lp lp = read_core(core);
  // Periods, and the period of each column and row.
  std::vector<std::string> periods;
  std::map<std::string, int> period_of;
  std::string section;
  // In the implicit form a line gives the first column and first row of a period; with EXPLICIT,
  // periods are listed alone and later sections give each name its period.
  bool implicit = true;
  for (const Words& w : read_words(time)) {
    if (w[0] == "#") {
      section = w[1];
      if (section == "PERIODS") implicit = w.size() < 3 || w[2] != "EXPLICIT";
      continue;
    }
    if (section == "PERIODS" && implicit) {
      period_of[w[0]] = period_of[w[1]] = static_cast<int>(periods.size());
      periods.push_back(w[2]);
    } else if (section == "PERIODS") {
      periods.push_back(w[0]);
    } else {
      period_of[w[0]] = static_cast<int>(std::find(periods.begin(), periods.end(), w[1]) - periods.begin());
    }
  }
  auto periods_in_order = [&](const std::vector<std::string>& names) {
    std::map<std::string, int> p;
    int current = 0;
    // In the implicit form an unlisted name takes the period of the name before it: with X1 marked
    // 0 and X3 marked 1, the columns X1 X2 X3 X4 get 0 0 1 1. In the explicit form it gets period
    // 0.
    for (const std::string& n : names) p[n] = current = period_of.count(n) ? period_of[n] : (implicit ? current : 0);
    return p;
  };
  const std::map<std::string, int> cp = periods_in_order(lp.cols), rp = periods_in_order(lp.rows);
  // Each period's outcomes: a probability and the entries it changes.
  struct Outcome {
    double p;
    std::map<std::pair<std::string, std::string>, double> a;
  };
  const int T = static_cast<int>(periods.size());
  std::vector<std::vector<Outcome>> outcomes(T);
  for (const Words& w : read_words(stoc)) {
    if (w[0] == "#") {
      section = w[1];
      continue;
    }
    if (section != "BLOCKS") continue;
    // A BL line opens a new outcome: block name, period, probability. All BL lines of one period
    // are alternatives to each other, whatever their block's name.
    if (w[0] == "BL") {
      const int t = static_cast<int>(std::find(periods.begin(), periods.end(), w[2]) - periods.begin());
      outcomes[t].push_back({std::stod(w[3]), {}});
    } else {
      // An entry line belongs to the BL line before it, found here as the last outcome of the
      // latest period that has any. This relies on the blocks coming in order of period.
      for (int t = T - 1; t >= 0; --t)
        if (!outcomes[t].empty()) {
          outcomes[t].back().a[{w[0], w[1]}] = std::stod(w[2]);
          break;
        }
    }
  }
  // A period without randomness gets one certain outcome that changes nothing, so the products
  // below keep their value and the remainders never divide by zero.
  for (auto& o : outcomes)
    if (o.empty()) o.push_back({1.0, {}});
  // The tree: a node of level t is its path of outcomes, the last varying
  // fastest; nodes(t) of them.
  std::vector<int> nodes(T, 1);
  for (int t = 1; t < T; ++t) nodes[t] = nodes[t - 1] * static_cast<int>(outcomes[t].size());
  // With two outcomes in each of two stages, nodes is 1 2 4. Leaf 3 has the ancestor 3 / (4 / 2) =
  // 1 in period 1; the remainder by the number of outcomes then tells which outcome led to a node.
  auto ancestor = [&](int t, int node, int u) { return node / (nodes[t] / nodes[u]); };
  auto entry = [&](const std::string& c, const std::string& r, int t, int node) {
    // The latest change on the path wins, and the core's value stands if there is none. Testing
    // for presence, not for nonzero, lets an outcome set an entry to 0.
    for (int u = t; u >= 1; --u) {
      const Outcome& o = outcomes[u][ancestor(t, node, u) % outcomes[u].size()];
      if (auto it = o.a.find({c, r}); it != o.a.end()) return it->second;
    }
    auto it = lp.a.find({c, r});
    return it == lp.a.end() ? 0.0 : it->second;
  };
  // A column is named by the node of its own period, so all scenarios with the same history up to
  // then share one decision.
  auto col_name = [&](const std::string& c, int t, int node) {
    return c + "_" + std::to_string(ancestor(t, node, cp.at(c)));
  };
  Deteq d;
  d.sign = lp.maximize ? -1.0 : 1.0;
  std::ostringstream out;
  // 17 digits bring a double back unchanged from text.
  out.precision(17);
  out << "NAME DETEQ\nROWS\n N OBJ\n";
  // Entries are found row by row, but MPS wants each column's entries together, so they are
  // gathered here first.
  std::map<std::string, std::vector<std::pair<std::string, double>>> columns;
  std::vector<std::pair<std::string, double>> rhs;
  for (const std::string& r : lp.rows) {
    const int t = rp.at(r);
    for (int node = 0; node < nodes[t]; ++node) {
      const std::string name = r + "_" + std::to_string(node);
      out << " " << lp.type.at(r) << " " << name << "\n";
      // Columns of a later period than the row are left out: they have no single copy at this
      // node, and ancestor would divide by zero where the tree branches in between.
      for (const std::string& c : lp.cols)
        if (cp.at(c) <= t)
          if (const double v = entry(c, r, t, node); v != 0.0) columns[col_name(c, t, node)].push_back({name, v});
      if (const double b = entry("RHS", r, t, node); b != 0.0) rhs.push_back({name, b});
    }
  }
  // The objective: the probability-weighted sum over the leaves.
  for (int leaf = 0; leaf < nodes[T - 1]; ++leaf) {
    double p = 1.0;
    // A leaf reached by outcomes of 0.5 and 0.4 weighs 0.2.
    for (int u = 1; u < T; ++u) p *= outcomes[u][ancestor(T - 1, leaf, u) % outcomes[u].size()].p;
    for (const std::string& c : lp.cols)
      if (const double v = entry(c, lp.objective, T - 1, leaf); v != 0.0)
        columns[col_name(c, T - 1, leaf)].push_back({"OBJ", d.sign * p * v});
  }
  out << "COLUMNS\n";
  std::map<std::string, double> merged;
  for (const auto& [c, list] : columns) {
    merged.clear();
    // An early column gets one OBJ entry per leaf, and these must become one: a cost of 4 under
    // probabilities 0.3 0.5 0.2 gives 1.2 + 2 + 0.8 = 4.
    for (const auto& [r, v] : list) merged[r] += v;
    for (const auto& [r, v] : merged) out << " " << c << " " << r << " " << v << "\n";
  }
  out << "RHS\n";
  for (const auto& [r, v] : rhs) out << " RHS " << r << " " << v << "\n";
  out << "BOUNDS\n";
  for (const std::string& c : lp.cols)
    for (int node = 0; node < nodes[cp.at(c)]; ++node) {
      const std::string name = c + "_" + std::to_string(node);
      // Bounds absent from the core take the MPS defaults, 0 and infinity; only departures from
      // these are written. A fixed column comes out as equal LO and UP.
      const double lo = lp.lower.count(c) ? lp.lower.at(c) : 0.0;
      const double up = lp.upper.count(c) ? lp.upper.at(c) : INFINITY;
      if (std::isinf(lo) && std::isinf(up)) out << " FR BND " << name << "\n";
      else if (std::isinf(lo)) out << " MI BND " << name << "\n";
      else if (lo != 0.0) out << " LO BND " << name << " " << lo << "\n";
      if (!std::isinf(up)) out << " UP BND " << name << " " << up << "\n";
    }
  out << "ENDATA\n";
  d.mps = out.str();
  return d;
}

bool have_glpsol() { return std::system("command -v glpsol > /dev/null 2>&1") == 0; }

TEST(StochasticFiles, TheSmpsSetReadBackSolvesToTheExpectedObjective) {
  const struct {
    const char* name;
    const Lines& model;
  } cases[] = {{"newsvendor", NEWSVENDOR}, {"farmer", FARMER}, {"three stages", THREE_STAGES}};
  for (const auto& c : cases) {
    tvtest::TempDir dir;
    const std::string base = dir.path() + "/plan";
    tvtest::Engine e;
    // The solve comes first because its expected objective is the reference for both checks below.
    tvtest::run_lines(e, tvtest::with_model(c.model, {"SET TERSEO 1", "GO", "SET TERSEO 0"}));
    const double ev = e.env().generator.stochastic.ev;
    // The second set has its own base name, as both commands write .CORE, .TIME and .STOC files
    // and would otherwise share them.
    const std::string out = tvtest::run_lines(e, {"SMPS " + base + ".mps", "SMPI " + base + "b.mpi"});
    EXPECT_NE(out.find("SP model written to the following files:\n    " + base + ".SMPS\n    " + base + ".CORE\n    " +
                       base + ".TIME\n    " + base + ".STOC\n"),
              std::string::npos)
        << c.name << "\n"
        << out;
    EXPECT_EQ(dir.read("plan.SMPS"), "    " + base + ".CORE\n    " + base + ".TIME\n    " + base + ".STOC\n");
    for (const char* f : {"planb.SMPI", "planb.CORE", "planb.TIME", "planb.STOC"})
      EXPECT_FALSE(dir.read(f).empty()) << c.name << " " << f;
    // Our reader's equivalent, solved by the engine and by glpsol.
    const Deteq d = deteq_of(base + ".CORE", base + ".TIME", base + ".STOC");
    const std::string mps = dir.write("deteq.mps", d.mps);
    // A fresh engine, so nothing of the stochastic model carries over into this solve.
    tvtest::Engine r;
    const std::string solved = tvtest::run_lines(r, {"FRMPS " + mps, "SET TERSEO 1", "GO"});
    const std::vector<double> found = tvtest::objectives(solved);
    ASSERT_EQ(found.size(), 1u) << c.name << "\n" << d.mps << solved;
    // The sign undoes the negation: a maximum of 392 is solved as a minimum of -392. The tolerance
    // is relative, but never below 1e-6.
    EXPECT_NEAR(d.sign * r.env().solver.objective, ev, 1e-6 * std::max(1.0, std::fabs(ev))) << c.name << "\n" << d.mps;
    // Without glpsol on the path the engine's own check still counts.
    if (!have_glpsol()) continue;
    const std::string report = dir.path() + "/deteq.sol";
    const std::string command = "glpsol --freemps " + mps + " -o " + report + " > " + dir.path() + "/glpsol.out";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::smatch m;
    const std::string text = dir.read("deteq.sol");
    // The report's objective line gives the row's name, an equals sign and the value, which is the
    // captured group.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("Objective: +\\S+ = (\\S+)"))) << text;
    EXPECT_NEAR(d.sign * std::stod(m[1]), ev, 1e-6 * std::max(1.0, std::fabs(ev))) << c.name << " glpsol\n" << text;
  }
}

// The files that cannot be created: message 7 names the set, and no file
// of it is left half written.
TEST(StochasticFiles, ASetThatCannotBeWrittenIsNamed) {
  tvtest::Engine e;
  // The folder does not exist, so creating the files fails. No GO is given, so the message does
  // not depend on a solve.
  const std::string out = tvtest::run_lines(e, tvtest::with_model(NEWSVENDOR, {"SMPS /no/such/folder/plan.mps"}));
  EXPECT_TRUE(tvtest::has_message(7)) << out;
}

}  // namespace
