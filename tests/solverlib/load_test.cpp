// Loading through the library's interface: the same model on one thread and
// on eight, at once and row by row, gives the same answers to every query;
// the code the library hands back loads as the model it came from.
#include "library_fixture.h"

namespace {

using pxtest::CodeBuilder;
using pxtest::CodeModel;
using pxtest::Library;

// What the queries say about a loaded model.
struct Snapshot {
  int dims[6] = {};  // variables, rows, nonzeros, quadratic, nonlinear, nonlinear in the objective
  int sense = 0;
  double obj_const = 0;
  std::vector<double> obj, rhs, values, lower, upper;
  std::vector<char> row_type, var_type;
  std::vector<int> col_start, col_length, row_index;
  std::vector<std::string> row_names, var_names;
  std::vector<int> qc_row, qc_var1, qc_var2;
  std::vector<double> qc_coef;
  std::vector<int> nl_col_start, nl_row_index, nl_col_nnz, nl_vars, nl_obj_vars;
  std::vector<char> nonlinear_rows;
  std::vector<int> code, obj_start, obj_length, row_start, row_length;
  std::vector<double> numbers;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(pxModel m) {
  Snapshot s;
  int* d = s.dims;
  EXPECT_EQ(PXgetDimensions(m, &d[0], &d[1], nullptr, &d[2], &d[3], nullptr, &d[4], &d[5], nullptr, nullptr, nullptr), 0);
  const auto vars = static_cast<std::size_t>(d[0]), rows = static_cast<std::size_t>(d[1]);
  s.obj.resize(vars);
  s.rhs.resize(rows);
  s.row_type.resize(rows);
  s.col_start.resize(vars + 1);
  s.col_length.resize(vars);
  s.values.resize(static_cast<std::size_t>(d[2]));
  s.row_index.resize(static_cast<std::size_t>(d[2]));
  s.lower.resize(vars);
  s.upper.resize(vars);
  EXPECT_EQ(PXgetLPData(m, &s.sense, &s.obj_const, s.obj.data(), s.rhs.data(), s.row_type.data(), s.col_start.data(),
                        s.col_length.data(), s.values.data(), s.row_index.data(), s.lower.data(), s.upper.data()),
            0);
  s.var_type.resize(vars);
  EXPECT_EQ(PXgetVarType(m, s.var_type.data()), 0);
  char name[256];
  for (int i = 0; i < d[1]; ++i) {
    EXPECT_EQ(PXgetConstraintNamei(m, i, name), 0);
    s.row_names.emplace_back(name);
  }
  for (int j = 0; j < d[0]; ++j) {
    EXPECT_EQ(PXgetVariableNamej(m, j, name), 0);
    s.var_names.emplace_back(name);
  }
  const auto qc = static_cast<std::size_t>(d[3]);
  s.qc_row.resize(qc);
  s.qc_var1.resize(qc);
  s.qc_var2.resize(qc);
  s.qc_coef.resize(qc);
  if (qc > 0) {
    EXPECT_EQ(PXgetQCData(m, s.qc_row.data(), s.qc_var1.data(), s.qc_var2.data(), s.qc_coef.data()), 0);
  }
  s.nl_col_start.resize(vars + 1);
  s.nl_row_index.resize(static_cast<std::size_t>(d[4]));
  s.nl_col_nnz.resize(vars);
  s.nl_vars.resize(vars);
  s.nl_obj_vars.resize(vars);
  s.nonlinear_rows.resize(rows);
  int n_nl_vars = 0, n_obj = 0, n_nl_rows = 0;
  EXPECT_EQ(PXgetNLPData(m, s.nl_col_start.data(), s.nl_row_index.data(), s.nl_col_nnz.data(), &n_nl_vars,
                         s.nl_vars.data(), &n_obj, s.nl_obj_vars.data(), &n_nl_rows, s.nonlinear_rows.data()),
            0);
  s.nl_vars.resize(static_cast<std::size_t>(n_nl_vars));
  s.nl_obj_vars.resize(static_cast<std::size_t>(n_obj));
  int words = 0, numbers = 0, objs = 0;
  PXgetInfo(m, PX_IINFO_NUM_CODE_WORDS, &words);
  PXgetInfo(m, PX_IINFO_NUM_NUMBERS, &numbers);
  PXgetInfo(m, PX_IINFO_NUM_OBJS, &objs);
  s.code.resize(static_cast<std::size_t>(words));
  s.numbers.resize(static_cast<std::size_t>(numbers));
  s.obj_start.resize(static_cast<std::size_t>(objs));
  s.obj_length.resize(static_cast<std::size_t>(objs));
  s.row_start.resize(rows);
  s.row_length.resize(rows);
  EXPECT_EQ(PXgetInstruct(m, nullptr, nullptr, nullptr, s.code.data(), s.numbers.data(), nullptr, s.obj_start.data(),
                          s.obj_length.data(), s.row_start.data(), s.row_length.data(), nullptr, nullptr),
            0);
  return s;
}

// A linear program with a long objective (cut into pieces on eight
// threads), rows of many terms and many rows of a few, in the shapes the
// generator writes: a marker pair first, PUSHVAR alone for a coefficient 1.
CodeModel large_lp() {
  const int n = 120, extra = 60000;
  CodeModel cm;
  cm.variables(n * n + extra + 1, 0.0, 1e30);
  for (int j = 0; j < extra; j += 7) cm.var_type[static_cast<std::size_t>(j)] = 'I';
  cm.lower[5] = -1e30;
  cm.upper[9] = 4.5;
  auto x = [n](int i, int j) { return i * n + j; };
  cm.objective(PX_MAX, [&](CodeBuilder& b) {
    b.op(PX_INS_USER_MARKER, -101);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        b.num(1 + (i * 7 + j * 13) % 100).var(x(i, j)).op(PX_INS_MULTIPLY);
        if (i + j > 0) b.op(PX_INS_PLUS);
      }
    b.num(2.5).op(PX_INS_PLUS);
  });
  for (int i = 0; i < n; ++i)
    cm.row('L', [&](CodeBuilder& b) {
      b.op(PX_INS_USER_MARKER, -101);
      for (int j = 0; j < n; ++j) {
        b.var(x(i, j));
        if (j > 0) b.op(PX_INS_PLUS);
      }
      b.num(100).op(PX_INS_MINUS);
    });
  for (int k = 0; k < extra; ++k)
    cm.row("GLEN"[k % 4], [&](CodeBuilder& b) {
      const int v = n * n + k;
      b.op(PX_INS_USER_MARKER, -101);
      if (k % 3 == 0) b.var(v + 1).var(v).num(2).op(PX_INS_MULTIPLY).op(PX_INS_MINUS);    // unsorted
      else if (k % 3 == 1) b.num(0.5).var(v).op(PX_INS_MULTIPLY).var(v).op(PX_INS_PLUS);  // repeated
      else b.var(v).op(PX_INS_NEGATE).num(k).op(PX_INS_MINUS);
      b.num(k % 11).op(PX_INS_MINUS);
    });
  return cm;
}

int load_with_threads(const CodeModel& cm, pxModel m, int threads) {
  EXPECT_EQ(PXsetModelIntParameter(m, 1048, threads), 0);
  return cm.load(m);
}

void name_everything(pxModel m, int rows, int vars) {
  std::vector<std::string> rn, vn;
  for (int i = 0; i < rows; ++i) rn.push_back("ROW" + std::to_string(i));
  for (int j = 0; j < vars; ++j) vn.push_back(j % 3 == 0 ? "" : "X" + std::to_string(j));
  std::vector<char*> rp, vp;
  for (std::string& s : rn) rp.push_back(s.data());
  for (std::string& s : vn) vp.push_back(s.data());
  ASSERT_EQ(PXloadNameData(m, "T", "PROFIT", nullptr, nullptr, nullptr, rp.data(), vp.data(), nullptr), 0);
}

TEST(Load, OneThreadAndEightGiveTheSameModel) {
  const CodeModel cm = large_lp();
  Library one, eight;
  ASSERT_EQ(load_with_threads(cm, one.model, 1), 0);
  ASSERT_EQ(load_with_threads(cm, eight.model, 8), 0);
  const int rows = static_cast<int>(cm.row_type.size());
  name_everything(one.model, rows, cm.n_vars);
  name_everything(eight.model, rows, cm.n_vars);
  const Snapshot s1 = snapshot(one.model);
  EXPECT_EQ(s1.dims[1], rows);
  EXPECT_EQ(s1.dims[2], 120 * 120 + 60000 / 3 * 4);
  EXPECT_TRUE(snapshot(eight.model) == s1);

  // A model of every kind of row: quadratic ones turn nonlinear beside a
  // nonlinear one; the row of a random value keeps its code.
  CodeModel mixed;
  mixed.variables(4);
  mixed.objective(
      PX_MIN, [](auto& b) { b.var(0).var(1).op(PX_INS_MULTIPLY).num(2).var(2).op(PX_INS_MULTIPLY).op(PX_INS_PLUS); });
  mixed.row('L', [](auto& b) { b.linear({{0, 1.0}, {3, -2.0}}, 1.0); });
  mixed.row('G', [](auto& b) { b.var(0).num(2).op(PX_INS_POWER).var(3).op(PX_INS_PLUS); });
  mixed.row('E', [](auto& b) {
    b.num(3).var(1).op(PX_INS_MULTIPLY).var(2).op(PX_INS_SIN).op(PX_INS_PLUS).num(1).op(PX_INS_MINUS);
  });
  mixed.row('L', [](auto& b) { b.var(3).op(PX_INS_PUSHRNDV, 0).op(PX_INS_MULTIPLY).var(2).op(PX_INS_PLUS); });
  Library m1, m8;
  ASSERT_EQ(load_with_threads(mixed, m1.model, 1), 0);
  ASSERT_EQ(load_with_threads(mixed, m8.model, 8), 0);
  const Snapshot x1 = snapshot(m1.model);
  EXPECT_EQ(x1.dims[4], 2);  // x0 in row 1, x2 in row 2
  EXPECT_EQ(x1.dims[5], 2);  // x0, x1 in the objective
  EXPECT_TRUE(snapshot(m8.model) == x1);

  // Many quadratic rows, and then many nonlinear ones, spread over the
  // threads: their terms and variables come back in row order.
  for (const bool nonlinear : {false, true}) {
    CodeModel many;
    many.variables(30001);
    many.objective(PX_MIN, [](auto& b) { b.var(0); });
    for (int i = 0; i < 30000; ++i)
      many.row('L', [&](auto& b) {
        b.var(i).var(i + 1).op(PX_INS_MULTIPLY).num(i % 5).var(i).op(PX_INS_MULTIPLY).op(PX_INS_PLUS);
        if (nonlinear && i % 3 == 0) b.var(i + 1).op(PX_INS_LN).op(PX_INS_PLUS);
        b.num(1).op(PX_INS_MINUS);
      });
    Library q1, q8;
    ASSERT_EQ(load_with_threads(many, q1.model, 1), 0);
    ASSERT_EQ(load_with_threads(many, q8.model, 8), 0);
    const Snapshot y1 = snapshot(q1.model);
    EXPECT_EQ(y1.dims[3], nonlinear ? 0 : 30000);
    EXPECT_EQ(y1.dims[4], nonlinear ? 60000 : 0);
    EXPECT_TRUE(snapshot(q8.model) == y1) << (nonlinear ? "nonlinear" : "quadratic");
  }
}

// The share of words of v that read zero.
template <class T>
double zero_share(const std::vector<T>& v) {
  return static_cast<double>(std::count(v.begin(), v.end(), T{})) /
         static_cast<double>(std::max<std::size_t>(v.size(), 1));
}

// Whether every element of v that lies in a whole page of v's storage
// reads zero (the pages given back), the others as in `was`.
bool whole_pages_given_back(const std::vector<double>& v, const std::vector<double>& was) {
  constexpr std::uintptr_t PAGE = 4096;
  const auto begin = reinterpret_cast<std::uintptr_t>(v.data()), end = begin + v.size() * sizeof(double);
  const std::uintptr_t first = (begin + PAGE - 1) / PAGE * PAGE, last = end / PAGE * PAGE;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto at = reinterpret_cast<std::uintptr_t>(&v[i]);
    const bool inside = at >= first && at + sizeof(double) <= last;
    if (inside ? v[i] != 0.0 : std::memcmp(&v[i], &was[i], sizeof(double)) != 0) return false;
  }
  return true;
}

TEST(Load, ALongRowsPiecesCloseUpAsOnOneThread) {
  // A long objective, cut into pieces on eight threads, whose pieces give
  // fewer terms than their shares hold (zero coefficients; a variable
  // whose index is the code of PUSHVAR): in the first piece, the middle
  // ones, the last, whole pieces, here and there. Its terms as on one
  // thread, whichever pieces leave room.
  const int n = 40000;
  struct Case {
    const char* what;
    std::function<bool(int)> zero;
  };
  const Case cases[] = {
      {"none", [](int) { return false; }},
      {"first", [](int j) { return j < 2000; }},
      {"middle", [](int j) { return j >= 20000 && j < 22000; }},
      {"last", [](int j) { return j >= 38000; }},
      {"whole pieces", [](int j) { return j >= 10000 && j < 25000; }},
      {"here and there", [](int j) { return j % 97 == 0 || (j >= 31000 && j < 31050); }},
  };
  for (const Case& c : cases) {
    CodeModel cm;
    cm.variables(n);
    std::vector<double> want(static_cast<std::size_t>(n), 0.0);
    cm.objective(PX_MIN, [&](auto& b) {
      for (int j = 0; j < n; ++j) {
        const double coef = c.zero(j) ? 0.0 : 1 + j % 9;
        b.num(coef).var(j).op(PX_INS_MULTIPLY);
        if (j > 0) b.op(PX_INS_PLUS);
        want[static_cast<std::size_t>(j)] = coef;
      }
    });
    cm.row('L', [](auto& b) { b.var(1063).num(1).op(PX_INS_MINUS); });
    Library one, eight;
    ASSERT_EQ(load_with_threads(cm, one.model, 1), 0);
    ASSERT_EQ(load_with_threads(cm, eight.model, 8), 0);
    const Snapshot s1 = snapshot(one.model);
    EXPECT_TRUE(s1.obj == want) << c.what;
    EXPECT_TRUE(snapshot(eight.model) == s1) << c.what;
  }
}

TEST(Load, ManyVariablesAndRowsAsOnOneThread) {
  // Variables and rows enough for the load's tables to be read, checked,
  // counted and given back on the threads: a start point of zeros, minus
  // zeros and values, integer and binary types, a row per variable, the
  // rows' properties mostly zeros.
  const int n = (1 << 20) + 77;
  CodeModel cm;
  cm.variables(n, 1.5, 7.25);
  std::vector<int> property(static_cast<std::size_t>(n), 0);
  for (int i = 5; i < n; i += 262139) property[static_cast<std::size_t>(i)] = i % 7 + 1;
  property.back() = 3;
  std::vector<double> start(static_cast<std::size_t>(n), 0.0);
  for (int j = 0; j < n; j += 4099) {
    cm.var_type[static_cast<std::size_t>(j)] = j % 3 == 0 ? 'B' : 'I';
    start[static_cast<std::size_t>(j)] = j % 2 == 0 ? -0.0 : 0.5 * j;
  }
  cm.upper[static_cast<std::size_t>(n) - 1] = 9.0;
  // An objective over every third variable but the stretches of 10000
  // (its coefficients some zeros), and the last one: the table of its
  // coefficients written on the threads, each a stretch.
  std::vector<std::pair<int, double>> obj_terms;
  for (int j = 0; j < n; j += 3)
    if (j / 10000 % 7 != 3) obj_terms.emplace_back(j, j % 5 - 2.0);
  obj_terms.emplace_back(n - 1, 0.5);
  cm.objective(PX_MIN, [&](auto& b) { b.linear(obj_terms, 0.0); });
  for (int j = 0; j < n; ++j) cm.row("LGE"[j % 3], [&](auto& b) { b.var(j).num(j % 11).op(PX_INS_MINUS); });
  struct Seen {
    std::vector<double> start, lower, upper, rhs, obj;
    std::vector<char> row_type;
    std::vector<int> property;
    int bins = 0, ints = 0;
  };
  auto load = [&](int threads, int gives_back, CodeModel& given, std::vector<double>& start_given) {
    Library m;
    EXPECT_EQ(PXsetModelIntParameter(m.model, PX_PARAM_LOAD_GIVES_BACK, gives_back), 0);
    EXPECT_EQ(PXsetModelIntParameter(m.model, 1048, threads), 0);
    EXPECT_EQ(
        PXloadNLPCode(m.model, n, 1, n, static_cast<int>(given.b.numbers.size()), &given.sense, given.b.numbers.data(),
                      given.b.code.data(), given.row_start.data(), static_cast<int>(given.b.code.size()),
                      property.data(), given.row_length.data(), start_given.data(), &given.obj_start, &given.obj_length,
                      given.row_type.data(), given.var_type.data(), given.lower.data(), given.upper.data()),
        0);
    Seen s;
    s.start.resize(static_cast<std::size_t>(n));
    s.lower.resize(static_cast<std::size_t>(n));
    s.upper.resize(static_cast<std::size_t>(n));
    s.rhs.resize(static_cast<std::size_t>(n));
    s.row_type.resize(static_cast<std::size_t>(n));
    s.obj.assign(static_cast<std::size_t>(n), 7.0);
    EXPECT_EQ(PXgetInstruct(m.model, nullptr, nullptr, nullptr, nullptr, nullptr, s.start.data(), nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(PXgetLPData(m.model, nullptr, nullptr, s.obj.data(), s.rhs.data(), s.row_type.data(), nullptr, nullptr,
                          nullptr, nullptr, s.lower.data(), s.upper.data()),
              0);
    EXPECT_EQ(PXgetInfo(m.model, PX_IINFO_NUM_BIN, &s.bins), 0);
    EXPECT_EQ(PXgetInfo(m.model, PX_IINFO_NUM_INT, &s.ints), 0);
    s.property.assign(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(PXgetConstraintProperty(m.model, i, &s.property[static_cast<std::size_t>(i)]), 0);
    return s;
  };
  CodeModel plain = cm;
  std::vector<double> plain_start = start;
  const Seen want = load(1, 0, plain, plain_start);
  EXPECT_EQ(want.bins + want.ints, (n + 4098) / 4099);
  EXPECT_EQ(std::memcmp(want.start.data(), start.data(), start.size() * sizeof(double)), 0);
  EXPECT_EQ(want.upper.back(), 9.0);
  EXPECT_EQ(want.rhs[12], 1.0);
  EXPECT_EQ(want.row_type[13], 'G');
  EXPECT_TRUE(want.property == property);
  std::vector<double> obj(static_cast<std::size_t>(n), 0.0);
  for (auto [j, c] : obj_terms) obj[static_cast<std::size_t>(j)] = c;
  EXPECT_TRUE(want.obj == obj);
  for (const int threads : {1, 8}) {
    CodeModel given = cm;
    std::vector<double> start_given = start;
    const Seen got = load(threads, 1, given, start_given);
    EXPECT_EQ(std::memcmp(got.start.data(), want.start.data(), start.size() * sizeof(double)), 0) << threads;
    EXPECT_EQ(got.lower, want.lower) << threads;
    EXPECT_EQ(got.upper, want.upper) << threads;
    EXPECT_EQ(got.rhs, want.rhs) << threads;
    EXPECT_TRUE(got.obj == want.obj) << threads;
    EXPECT_EQ(got.row_type, want.row_type) << threads;
    EXPECT_TRUE(got.property == want.property) << threads;
    EXPECT_EQ(got.bins, want.bins) << threads;
    EXPECT_EQ(got.ints, want.ints) << threads;
    EXPECT_TRUE(whole_pages_given_back(given.lower, cm.lower)) << threads;
    EXPECT_TRUE(whole_pages_given_back(given.upper, cm.upper)) << threads;
    EXPECT_TRUE(whole_pages_given_back(start_given, start)) << threads;
  }
  // A type that is none fails the load on any thread count.
  CodeModel bad = cm;
  bad.var_type[static_cast<std::size_t>(n) - 5] = 'X';
  for (const int threads : {1, 8}) {
    Library m;
    EXPECT_EQ(PXsetModelIntParameter(m.model, 1048, threads), 0);
    EXPECT_EQ(bad.load(m.model), PXERR_INVALID_INPUT) << threads;
  }
}

TEST(Load, GivingTheCallersTablesBackLeavesTheSameModel) {
  // A linear program whose code, spans and bounds the library may give
  // back as it reads them: the same model on one thread and on eight (its
  // long objective cut into pieces there), and the caller's tables read as
  // zeros after, but for the stretches around rows that stay.
  const CodeModel cm = large_lp();
  Library plain;
  ASSERT_EQ(load_with_threads(cm, plain.model, 1), 0);
  const Snapshot want = snapshot(plain.model);
  for (const int threads : {1, 8}) {
    CodeModel given = cm;
    Library m;
    ASSERT_EQ(PXsetModelIntParameter(m.model, PX_PARAM_LOAD_GIVES_BACK, 1), 0);
    ASSERT_EQ(load_with_threads(given, m.model, threads), 0);
    EXPECT_TRUE(snapshot(m.model) == want) << threads;
    EXPECT_GT(zero_share(given.b.code), 0.8) << threads;
    EXPECT_GT(zero_share(given.b.numbers), 0.5) << threads;
    EXPECT_GT(zero_share(given.row_start), 0.8) << threads;
    EXPECT_GT(zero_share(given.upper), 0.8) << threads;
  }

  // Rows whose code the model keeps (not linear, a random value) among
  // many linear ones: their code and spans are the caller's still, the
  // model as without giving back. Without the parameter nothing goes.
  CodeModel mixed;
  mixed.variables(40001);
  mixed.objective(PX_MIN, [](auto& b) { b.var(0); });
  for (int i = 0; i < 40000; ++i)
    mixed.row("LGE"[i % 3], [&](auto& b) {
      b.var(i).num(i % 7 + 1).var(i + 1).op(PX_INS_MULTIPLY).op(PX_INS_PLUS);
      if (i == 9000) b.var(i).op(PX_INS_EXP).op(PX_INS_PLUS);
      if (i == 25000) b.var(i).op(PX_INS_PUSHRNDV, 0).op(PX_INS_MULTIPLY).op(PX_INS_PLUS);
      b.num(i % 5).op(PX_INS_MINUS);
    });
  Library mixed_plain;
  ASSERT_EQ(load_with_threads(mixed, mixed_plain.model, 1), 0);
  const Snapshot mixed_want = snapshot(mixed_plain.model);
  for (const int threads : {1, 8}) {
    for (const int gives_back : {0, 1}) {
      CodeModel given = mixed;
      Library m;
      ASSERT_EQ(PXsetModelIntParameter(m.model, PX_PARAM_LOAD_GIVES_BACK, gives_back), 0);
      ASSERT_EQ(load_with_threads(given, m.model, threads), 0);
      EXPECT_TRUE(snapshot(m.model) == mixed_want) << threads;
      for (const int row : {9000, 25000}) {
        const auto k = static_cast<std::size_t>(row);
        ASSERT_EQ(given.row_start[k], mixed.row_start[k]);
        ASSERT_EQ(given.row_length[k], mixed.row_length[k]);
        const auto from = mixed.b.code.begin() + mixed.row_start[k];
        EXPECT_TRUE(std::equal(from, from + mixed.row_length[k], given.b.code.begin() + given.row_start[k]))
            << row << " on " << threads;
        for (auto w = from; w + 1 < from + mixed.row_length[k]; ++w) {
          if (*w != PX_INS_PUSHNUM) continue;
          const auto at = static_cast<std::size_t>(w[1]);
          EXPECT_EQ(given.b.numbers[at], mixed.b.numbers[at]) << row;
        }
      }
      if (gives_back == 1) EXPECT_GT(zero_share(given.b.code), 0.5) << threads;
      else
        EXPECT_TRUE(given.b.code == mixed.b.code && given.b.numbers == mixed.b.numbers && given.upper == mixed.upper);
    }
  }
}

TEST(Load, TheVariablesOfManyStretchesComeOverWholeAndTheCallersCopiesGo) {
  // Bounds and types of more variables than several stretches of the copy
  // hold (a stretch's end inside a page): every one as given, the caller's
  // tables zeros after but for the pages at their ends.
  const int n = 1100001;
  CodeModel cm;
  cm.variables(n);
  for (int j = 0; j < n; ++j) {
    const auto k = static_cast<std::size_t>(j);
    cm.lower[k] = -(j % 13) - 0.25;
    cm.upper[k] = j + 0.5;
    cm.var_type[k] = "CIB"[j % 3];
  }
  cm.objective(PX_MIN, [](auto& b) { b.var(0); });
  cm.row('L', [](auto& b) { b.var(1).num(1).op(PX_INS_MINUS); });
  for (const int threads : {1, 8}) {
    CodeModel given = cm;
    Library m;
    ASSERT_EQ(PXsetModelIntParameter(m.model, PX_PARAM_LOAD_GIVES_BACK, 1), 0);
    ASSERT_EQ(load_with_threads(given, m.model, threads), 0);
    std::vector<double> lower(static_cast<std::size_t>(n)), upper(static_cast<std::size_t>(n));
    std::vector<char> types(static_cast<std::size_t>(n));
    ASSERT_EQ(PXgetInstruct(m.model, nullptr, nullptr, types.data(), nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, lower.data(), upper.data()),
              0);
    EXPECT_TRUE(lower == cm.lower) << threads;
    EXPECT_TRUE(upper == cm.upper) << threads;
    EXPECT_TRUE(types == cm.var_type) << threads;
    // (what stays: at most the two pages a table starts and ends in)
    auto left = [](const auto& v) {
      return static_cast<double>(v.size() * sizeof(v[0])) * (1.0 - zero_share(v)) / 8192.0;
    };
    EXPECT_LE(left(given.lower), 1.0) << threads;
    EXPECT_LE(left(given.upper), 1.0) << threads;
    EXPECT_LE(left(given.var_type), 1.0) << threads;
  }
  // A table not given takes its defaults (continuous, from 0 to infinity)
  // beside the tables given, on any thread count.
  for (const int threads : {1, 8})
    for (const int missing : {0, 1, 2}) {
      CodeModel given = cm;
      Library m;
      ASSERT_EQ(PXsetModelIntParameter(m.model, PX_PARAM_LOAD_GIVES_BACK, 1), 0);
      ASSERT_EQ(PXsetModelIntParameter(m.model, 1048, threads), 0);
      ASSERT_EQ(PXloadNLPCode(m.model, 1, 1, n, static_cast<int>(given.b.numbers.size()), &given.sense,
                              given.b.numbers.data(), given.b.code.data(), given.row_start.data(),
                              static_cast<int>(given.b.code.size()), nullptr, given.row_length.data(), nullptr,
                              &given.obj_start, &given.obj_length, given.row_type.data(),
                              missing == 0 ? nullptr : given.var_type.data(),
                              missing == 1 ? nullptr : given.lower.data(), missing == 2 ? nullptr : given.upper.data()),
                0);
      std::vector<double> lower(static_cast<std::size_t>(n)), upper(static_cast<std::size_t>(n));
      std::vector<char> types(static_cast<std::size_t>(n));
      ASSERT_EQ(PXgetInstruct(m.model, nullptr, nullptr, types.data(), nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, lower.data(), upper.data()),
                0);
      EXPECT_TRUE(types == (missing == 0 ? std::vector<char>(types.size(), 'C') : cm.var_type)) << threads;
      EXPECT_TRUE(lower == (missing == 1 ? std::vector<double>(lower.size(), 0.0) : cm.lower)) << threads;
      EXPECT_TRUE(upper == (missing == 2 ? std::vector<double>(upper.size(), 1e30) : cm.upper)) << threads;
    }
}

TEST(Load, AStartPointComesBackBitForBitAndTheCallersCopyGoes) {
  const int n = 100000;
  CodeModel cm;
  cm.variables(n);
  cm.objective(PX_MIN, [](auto& b) { b.var(0); });
  cm.row('L', [](auto& b) { b.var(1).num(1).op(PX_INS_MINUS); });
  std::vector<double> start(static_cast<std::size_t>(n), 1.0);
  start[7] = -0.0;
  start[11] = 0.0;
  start[5000] = -1e-300;
  for (const int gives_back : {0, 1}) {
    std::vector<double> given = start;
    Library m;
    ASSERT_EQ(PXsetModelIntParameter(m.model, PX_PARAM_LOAD_GIVES_BACK, gives_back), 0);
    ASSERT_EQ(PXloadNLPCode(m.model, 1, 1, n, static_cast<int>(cm.b.numbers.size()), &cm.sense, cm.b.numbers.data(),
                            cm.b.code.data(), cm.row_start.data(), static_cast<int>(cm.b.code.size()), nullptr,
                            cm.row_length.data(), given.data(), &cm.obj_start, &cm.obj_length, cm.row_type.data(),
                            cm.var_type.data(), cm.lower.data(), cm.upper.data()),
              0);
    std::vector<double> back(static_cast<std::size_t>(n), 9.0);
    ASSERT_EQ(PXgetInstruct(m.model, nullptr, nullptr, nullptr, nullptr, nullptr, back.data(), nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(std::memcmp(back.data(), start.data(), back.size() * sizeof(double)), 0) << gives_back;
    if (gives_back == 1) EXPECT_GT(zero_share(given), 0.9);
    else EXPECT_EQ(std::memcmp(given.data(), start.data(), given.size() * sizeof(double)), 0);
  }
}

TEST(Load, RowWiseAndAtOnceGiveTheSameLp) {
  CodeModel cm;
  cm.variables(2000);
  cm.var_type[3] = 'B';
  cm.upper[3] = 1.0;
  std::vector<int> number_start;  // each row's constants in the pool (objective first)
  number_start.push_back(0);
  cm.objective(PX_MIN, [](auto& b) {
    for (int j = 0; j < 2000; ++j) {
      b.num(j % 9 - 4).var(j).op(PX_INS_MULTIPLY);
      if (j > 0) b.op(PX_INS_PLUS);
    }
  });
  number_start.push_back(static_cast<int>(cm.b.numbers.size()));
  for (int i = 0; i < 1500; ++i) {
    cm.row("LGE"[i % 3], [&](auto& b) {
      b.op(PX_INS_USER_MARKER, -101).var((i * 7) % 2000).var((i * 13 + 5) % 2000).op(PX_INS_MINUS);
      if (i % 4 == 0) b.num(0.25).var(i).op(PX_INS_MULTIPLY).op(PX_INS_PLUS);
      b.num(i % 17).op(PX_INS_MINUS);
    });
    number_start.push_back(static_cast<int>(cm.b.numbers.size()));
  }
  Library at_once, row_wise;
  ASSERT_EQ(cm.load(at_once.model), 0);
  const int rows = static_cast<int>(cm.row_type.size());
  ASSERT_EQ(PXloadLPInstRowWise(row_wise.model, rows, 1, cm.n_vars, cm.var_type.data(), 0, 0, cm.lower.data(),
                                cm.upper.data()),
            0);
  for (int r = -1; r < rows; ++r) {
    const int first = number_start[static_cast<std::size_t>(r + 1)], last = number_start[static_cast<std::size_t>(r + 2)];
    ASSERT_EQ(PXaddLRWNumbers(row_wise.model, last - first, cm.b.numbers.data() + first, nullptr), 0);
    if (r < 0) {
      ASSERT_EQ(PXaddLRWobjective(row_wise.model, cm.sense, cm.obj_length, cm.b.code.data() + cm.obj_start, nullptr), 0);
    } else {
      const auto k = static_cast<std::size_t>(r);
      ASSERT_EQ(PXaddLRWconstraint(row_wise.model, cm.row_type[k], cm.row_length[k], cm.b.code.data() + cm.row_start[k],
                                   nullptr),
                0);
    }
  }
  ASSERT_EQ(PXbuildLRWModel(row_wise.model), 0);
  name_everything(at_once.model, rows, cm.n_vars);
  name_everything(row_wise.model, rows, cm.n_vars);
  EXPECT_TRUE(snapshot(row_wise.model) == snapshot(at_once.model));
}

TEST(Load, TheCodeHandedBackLoadsAsTheModelItCameFrom) {
  // Linear rows keep no code of their own: the library writes it out. The
  // code of the other rows comes back with its constants, a random value
  // with its own instruction.
  CodeModel cm;
  cm.variables(3);
  cm.objective(PX_MAX, [](auto& b) { b.linear({{0, 3.0}, {2, -1.0}}, 7.0); });
  cm.row('L', [](auto& b) { b.op(PX_INS_USER_MARKER, -101).var(1).var(0).op(PX_INS_MINUS).num(4).op(PX_INS_MINUS); });
  cm.row('G', [](auto& b) {
    b.num(2).var(0).op(PX_INS_MULTIPLY).var(1).op(PX_INS_EXP).op(PX_INS_PLUS).num(5).op(PX_INS_MINUS);
  });
  cm.row('E', [](auto& b) { b.num(9); });
  cm.row('L', [](auto& b) { b.var(2).op(PX_INS_PUSHRNDV, 0).op(PX_INS_PLUS); });
  Library first, second;
  ASSERT_EQ(cm.load(first.model), 0);
  const Snapshot s = snapshot(first.model);
  ASSERT_EQ(s.row_length.size(), 4u);
  const std::vector<int> random_row(s.code.begin() + s.row_start[3], s.code.begin() + s.row_start[3] + s.row_length[3]);
  EXPECT_EQ(random_row, (std::vector<int>{PX_INS_PUSHVAR, 2, PX_INS_PUSHRNDV, 0, PX_INS_PLUS}));

  const int sense = PX_MAX;
  ASSERT_EQ(PXloadNLPCode(second.model, 4, 1, 3, static_cast<int>(s.numbers.size()), &sense, s.numbers.data(),
                          s.code.data(), s.row_start.data(), static_cast<int>(s.code.size()), nullptr,
                          s.row_length.data(), nullptr, s.obj_start.data(), s.obj_length.data(), s.row_type.data(),
                          s.var_type.data(), s.lower.data(), s.upper.data()),
            0);
  EXPECT_TRUE(snapshot(second.model) == s);
  EXPECT_DOUBLE_EQ(s.obj_const, 7.0);
  EXPECT_DOUBLE_EQ(s.rhs[2], -9.0);
}

}  // namespace
