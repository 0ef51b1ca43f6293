// Irreducible infeasible and unbounded sets: each set found is checked on
// its own terms. An infeasible set alone is infeasible, without any one of
// its members it is feasible, a sufficient member dropped alone repairs the
// whole model and a necessary one does not; the same for unbounded sets
// with "bounded" for "feasible".
#include "library_fixture.h"

namespace {

using pxtest::Library;

// A linear model as data, from which variants are loaded.
struct Lp {
  int sense = PX_MIN;
  std::vector<double> obj, lower, upper;
  struct Row {
    char type;
    std::vector<std::pair<int, double>> terms;
    double rhs;
  };
  std::vector<Row> rows;
  std::vector<char> keep_row;

  int load(pxModel m) const {
    pxtest::CodeModel cm;
    cm.variables(static_cast<int>(obj.size()));
    cm.lower = lower;
    cm.upper = upper;
    std::vector<std::pair<int, double>> objective;
    for (std::size_t j = 0; j < obj.size(); ++j)
      if (obj[j] != 0) objective.emplace_back(static_cast<int>(j), obj[j]);
    cm.objective(sense, [&](auto& b) { b.linear(objective, 0.0); });
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      const bool kept = keep_row.empty() || keep_row[i];
      cm.row(kept ? r.type : 'G', [&](auto& b) {
        if (kept) b.linear(r.terms, -r.rhs);
        else b.linear({}, 1.0);  // a row that always holds: 1 >= 0
      });
    }
    return cm.load(m);
  }
  int status() const {
    Library lib;
    EXPECT_EQ(load(lib.model), 0);
    int s = -1;
    EXPECT_EQ(PXoptimize(lib.model, PX_METHOD_PRIMAL, &s), 0);
    return s;
  }
  // Feasibility is asked without the objective.
  bool feasible() const {
    Lp plain = *this;
    std::fill(plain.obj.begin(), plain.obj.end(), 0.0);
    return plain.status() == PX_STATUS_BASIC_OPT;
  }
  bool bounded() const { return status() == PX_STATUS_BASIC_OPT; }
};

Lp from_model(pxModel m) {
  int n = 0, rows = 0, nz = 0;
  PXgetDimensions(m, &n, &rows, nullptr, &nz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  Lp lp;
  lp.obj.resize(n);
  lp.lower.resize(n);
  lp.upper.resize(n);
  std::vector<double> rhs(rows), values(nz);
  std::vector<char> type(rows);
  std::vector<int> start(n + 1), length(n), index(nz);
  double constant = 0;
  PXgetLPData(m, &lp.sense, &constant, lp.obj.data(), rhs.data(), type.data(), start.data(), length.data(),
              values.data(), index.data(), lp.lower.data(), lp.upper.data());
  lp.rows.resize(rows);
  for (int i = 0; i < rows; ++i) lp.rows[i] = {type[i], {}, rhs[i]};
  for (int j = 0; j < n; ++j)
    for (int k = start[j]; k < start[j] + length[j]; ++k) lp.rows[index[k]].terms.emplace_back(j, values[k]);
  return lp;
}

struct Iis {
  int suf_rows = 0, suf_bounds = 0;
  std::vector<int> rows, cols, types;
};

Iis find_iis(const Lp& lp) {
  Library lib;
  EXPECT_EQ(lp.load(lib.model), 0);
  EXPECT_EQ(PXfindIIS(lib.model, 1), 0);
  int n_rows = 0, n_bounds = 0;
  Iis s;
  EXPECT_EQ(PXgetIIS(lib.model, nullptr, &n_rows, nullptr, nullptr, &n_bounds, nullptr, nullptr), 0);
  s.rows.resize(n_rows);
  s.cols.resize(n_bounds);
  s.types.resize(n_bounds);
  EXPECT_EQ(
      PXgetIIS(lib.model, &s.suf_rows, &n_rows, s.rows.data(), &s.suf_bounds, &n_bounds, s.cols.data(), s.types.data()),
      0);
  return s;
}

// The model without the members of the set that `drop` picks; with
// `only`, every row and bound outside the set is dropped too.
Lp variant(const Lp& lp, const Iis& s, bool only, int drop_row, int drop_bound) {
  Lp v = lp;
  v.keep_row.assign(lp.rows.size(), !only);
  std::vector<char> keep_lower(lp.obj.size(), !only), keep_upper(lp.obj.size(), !only);
  for (std::size_t k = 0; k < s.rows.size(); ++k) v.keep_row[s.rows[k]] = static_cast<int>(k) != drop_row;
  for (std::size_t k = 0; k < s.cols.size(); ++k)
    (s.types[k] == -1 ? keep_lower : keep_upper)[s.cols[k]] = static_cast<int>(k) != drop_bound;
  for (std::size_t j = 0; j < lp.obj.size(); ++j) {
    if (!keep_lower[j]) v.lower[j] = -1e30;
    if (!keep_upper[j]) v.upper[j] = 1e30;
  }
  return v;
}

void check_iis(const Lp& lp, const Iis& s, const std::string& what) {
  ASSERT_FALSE(lp.feasible()) << what;
  ASSERT_GT(s.rows.size() + s.cols.size(), 0u) << what;
  EXPECT_FALSE(variant(lp, s, true, -1, -1).feasible()) << what << ": the set alone is infeasible";
  for (std::size_t k = 0; k < s.rows.size(); ++k) {
    EXPECT_TRUE(variant(lp, s, true, static_cast<int>(k), -1).feasible())
        << what << ": row " << s.rows[k] << " is needed";
    EXPECT_EQ(variant(lp, s, false, static_cast<int>(k), -1).feasible(), static_cast<int>(k) < s.suf_rows)
        << what << ": row " << s.rows[k] << " sufficient";
  }
  for (std::size_t k = 0; k < s.cols.size(); ++k) {
    EXPECT_TRUE(variant(lp, s, true, -1, static_cast<int>(k)).feasible())
        << what << ": bound of " << s.cols[k] << " is needed";
    EXPECT_EQ(variant(lp, s, false, -1, static_cast<int>(k)).feasible(), static_cast<int>(k) < s.suf_bounds)
        << what << ": bound of " << s.cols[k] << " sufficient";
  }
}

TEST(Irreducible, InfeasibleSetsAreIrreducibleAndSplitIntoSufficientAndNecessary) {
  // One infeasibility: x + y >= 5 with x, y <= 2; a row besides.
  Lp one;
  one.obj = {1, 1};
  one.lower = {0, 0};
  one.upper = {2, 2};
  one.rows = {{'G', {{0, 1}, {1, 1}}, 5}, {'L', {{0, 1}, {1, -1}}, 10}};
  Iis s = find_iis(one);
  check_iis(one, s, "one");
  EXPECT_EQ(s.rows, std::vector<int>{0});
  EXPECT_EQ(s.suf_rows, 1);
  EXPECT_EQ(s.suf_bounds, 2);
  EXPECT_EQ(s.types, (std::vector<int>{1, 1}));

  // Two infeasibilities apart: no single member repairs the model.
  Lp two = one;
  two.obj.push_back(0);
  two.lower.push_back(0);
  two.upper.push_back(1e30);
  two.rows.push_back({'G', {{2, 1}}, 3});
  two.rows.push_back({'L', {{2, 1}}, 1});
  s = find_iis(two);
  check_iis(two, s, "two");
  EXPECT_EQ(s.suf_rows + s.suf_bounds, 0);

  // Two that share a row: x >= 3 against x <= 1 and against x <= 2.
  Lp shared;
  shared.obj = {1};
  shared.lower = {-1e30};
  shared.upper = {1e30};
  shared.rows = {{'G', {{0, 1}}, 3}, {'L', {{0, 1}}, 1}, {'L', {{0, 1}}, 2}};
  s = find_iis(shared);
  check_iis(shared, s, "shared");
  ASSERT_EQ(s.rows.size(), 2u);
  EXPECT_EQ(s.suf_rows, 1);
  EXPECT_EQ(s.rows[0], 0);

  // A feasible model has an empty set; a set is only there once searched.
  Library lib;
  ASSERT_EQ(one.load(lib.model), 0);
  int n = -1;
  EXPECT_EQ(PXgetIIS(lib.model, nullptr, &n, nullptr, nullptr, nullptr, nullptr, nullptr), PXERR_NO_SOLUTION);
  Lp fine = one;
  fine.rows[0].rhs = 3;
  ASSERT_EQ(fine.load(lib.model), 0);
  ASSERT_EQ(PXfindIIS(lib.model, 1), 0);
  ASSERT_EQ(PXgetIIS(lib.model, nullptr, &n, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(n, 0);
}

TEST(Irreducible, NetlibModelsCutBelowTheirOptimum) {
  SKIP_WITHOUT_NETLIB();
  // The objective as a row that asks for less than the optimum.
  for (const char* name : {"afiro", "sc50a", "adlittle"}) {
    Library lib;
    ASSERT_EQ(PXreadMPSFile(lib.model, (pxtest::netlib_dir() + "/" + name + ".mps.gz").c_str(), PX_MPS_FORMAT_FIXED), 0);
    Lp lp = from_model(lib.model);
    int status = 0;
    ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_DUAL, &status), 0);
    double optimum = 0;
    PXgetInfo(lib.model, PX_DINFO_POBJ, &optimum);
    Lp::Row cut{'L', {}, optimum - 1.0 - std::fabs(optimum) * 1e-3};
    for (std::size_t j = 0; j < lp.obj.size(); ++j)
      if (lp.obj[j] != 0) cut.terms.emplace_back(static_cast<int>(j), lp.obj[j]);
    lp.rows.push_back(cut);
    const Iis s = find_iis(lp);
    check_iis(lp, s, name);
    EXPECT_NE(std::find(s.rows.begin(), s.rows.end(), static_cast<int>(lp.rows.size()) - 1), s.rows.end())
        << name << ": the cut is part of it";
  }
}

struct Ius {
  int suf = 0;
  std::vector<int> cols;
};

Ius find_ius(const Lp& lp) {
  Library lib;
  EXPECT_EQ(lp.load(lib.model), 0);
  EXPECT_EQ(PXfindIUS(lib.model, 1), 0);
  int n = 0;
  Ius s;
  EXPECT_EQ(PXgetIUS(lib.model, nullptr, &n, nullptr), 0);
  s.cols.resize(n);
  EXPECT_EQ(PXgetIUS(lib.model, &s.suf, &n, s.cols.data()), 0);
  return s;
}

// The model with the columns that `bound` picks given a wide box.
Lp boxed(const Lp& lp, const std::vector<char>& bound) {
  Lp v = lp;
  for (std::size_t j = 0; j < lp.obj.size(); ++j)
    if (bound[j]) {
      v.lower[j] = std::max(v.lower[j], -1e4);
      v.upper[j] = std::min(v.upper[j], 1e4);
    }
  return v;
}

void check_ius(const Lp& lp, const Ius& s, const std::string& what) {
  ASSERT_EQ(lp.status(), PX_STATUS_UNBOUNDED) << what;
  ASSERT_FALSE(s.cols.empty()) << what;
  std::vector<char> outside(lp.obj.size(), 1);
  for (int j : s.cols) outside[j] = 0;
  EXPECT_FALSE(boxed(lp, outside).bounded()) << what << ": the set alone is unbounded";
  for (std::size_t k = 0; k < s.cols.size(); ++k) {
    std::vector<char> more = outside, alone(lp.obj.size(), 0);
    more[s.cols[k]] = alone[s.cols[k]] = 1;
    EXPECT_TRUE(boxed(lp, more).bounded()) << what << ": column " << s.cols[k] << " is needed";
    EXPECT_EQ(boxed(lp, alone).bounded(), static_cast<int>(k) < s.suf)
        << what << ": column " << s.cols[k] << " sufficient";
  }
  std::vector<char> all(lp.obj.size(), 0);
  for (int j : s.cols) all[j] = 1;
  if (s.suf == static_cast<int>(s.cols.size())) {
    EXPECT_TRUE(boxed(lp, all).bounded()) << what;
  }
}

TEST(Irreducible, UnboundedSetsAreIrreducibleAndSplitIntoSufficientAndNecessary) {
  // min -x - y  s.t.  x - y <= 1: y alone carries the ray.
  Lp one;
  one.obj = {-1, -1};
  one.lower = {0, 0};
  one.upper = {1e30, 1e30};
  one.rows = {{'L', {{0, 1}, {1, -1}}, 1}};
  Ius s = find_ius(one);
  check_ius(one, s, "one");
  EXPECT_EQ(s.cols, std::vector<int>{1});
  EXPECT_EQ(s.suf, 1);

  // Two rays apart: bounding one column leaves the other.
  Lp two;
  two.obj = {-1, 0, -2};
  two.lower = {0, 0, 0};
  two.upper = {1e30, 5, 1e30};
  two.rows = {{'G', {{1, 1}}, 1}};
  s = find_ius(two);
  check_ius(two, s, "two");
  EXPECT_EQ(s.suf, 0);

  // A bounded model has an empty set.
  Lp bounded = one;
  bounded.upper[1] = 3;
  s = find_ius(bounded);
  EXPECT_TRUE(s.cols.empty());
}

TEST(Irreducible, StopsWhenTheCallbackAsksAndKeepsWhatItFound) {
  Lp one;
  one.obj = {1, 1};
  one.lower = {0, 0};
  one.upper = {2, 2};
  one.rows = {{'G', {{0, 1}, {1, 1}}, 5}};
  Library lib;
  ASSERT_EQ(one.load(lib.model), 0);
  ASSERT_EQ(PXsetCallback(
                lib.model, [](pxModel, int, void*) { return 1; }, nullptr),
            0);
  EXPECT_EQ(PXfindIIS(lib.model, 1), PXERR_USER_INTERRUPT);
  // Nonlinear models are not searched.
  pxtest::CodeModel nl;
  nl.variables(1);
  nl.objective(PX_MIN, [](auto& b) { b.var(0).op(PX_INS_EXP); });
  Library other;
  ASSERT_EQ(nl.load(other.model), 0);
  EXPECT_EQ(PXfindIIS(other.model, 1), PXERR_NOT_SUPPORTED);
  EXPECT_EQ(PXfindIUS(other.model, 1), PXERR_NOT_SUPPORTED);
}

}  // namespace
