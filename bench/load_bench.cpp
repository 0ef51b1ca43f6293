// load_bench [SUPPLIES DEMANDS]: loads a transportation LP (by default 500
// supplies x 1000 demands, 1,000,000 constraint nonzeros) into the solver
// library as instruction code at once (PXloadNLPCode) and row by row (the
// row-wise family), and builds the same matrix directly in CLP. Prints the
// load time per nonzero of each and the library's ratio against CLP, for
// the full size and for a quarter of it (the ratio of the two sizes shows
// that loading is linear). "--solve" also solves the full size.
#include <ClpSimplex.hpp>
#include <CoinPackedMatrix.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pelka.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// A dense transportation problem with data computed from the indices, so both library loads and
// CLP see the same numbers without storing them. Total supply is at least 2mn and total demand
// 1.9mn, so a feasible shipment exists for positive sizes. Each variable sits in one supply row
// and one demand row, hence 2mn nonzeros: 500 x 1000 gives 1,000,000. The objective's coefficients
// are not in that count.
struct Transportation {
  int m, n;  // supplies, demands; variable i*n + j ships from i to j
  double cost(int i, int j) const { return (i * 7 + j * 13) % 17 + 1; }
  double supply(int i) const { return 2.0 * n + i % 5; }
  double demand(int) const { return 1.9 * m; }
  // The 2LL comes first so that the whole product is computed in long long rather than int.
  long long nonzeros() const { return 2LL * m * n; }
};

// The engine's form of a linear row: coefficient, variable, MULTIPLY, PLUS
// ..., then minus the right-hand side.
void linear_row(std::vector<int>& code, std::vector<double>& numbers, const std::vector<int>& vars,
                const std::vector<double>& coefs, double rhs) {
  // Appends to both vectors, and constant operands are positions in `numbers` as it stands. With
  // an empty pool, variables 3 and 5, coefficients 2 and 4 and right-hand side 7 give PUSHNUM 0,
  // PUSHVAR 3, MULTIPLY, PUSHNUM 1, PUSHVAR 5, MULTIPLY, PLUS, PUSHNUM 2, MINUS, with constants 2,
  // 4, 7.
  for (std::size_t k = 0; k < vars.size(); ++k) {
    code.insert(code.end(), {PX_INS_PUSHNUM, static_cast<int>(numbers.size()), PX_INS_PUSHVAR, vars[k],
                             PX_INS_MULTIPLY});
    // Pushed after the operand was written, because the operand is the pool size before this
    // constant joins it.
    numbers.push_back(coefs[k]);
    // The first term has nothing to be added to, so k terms carry k - 1 PLUS.
    if (k > 0) code.push_back(PX_INS_PLUS);
  }
  code.insert(code.end(), {PX_INS_PUSHNUM, static_cast<int>(numbers.size()), PX_INS_MINUS});
  numbers.push_back(rhs);
}

// Four parallel vectors with one entry per row; vars[r] and coefs[r] also have equal lengths.
struct Rows {
  std::vector<std::vector<int>> vars;
  std::vector<std::vector<double>> coefs;
  std::vector<double> rhs;
  std::vector<char> type;
};

// Supply rows come first (0 to m - 1), then demand rows (m to m + n - 1). load_clp_into computes
// its row indices from this order, so the two must change together. For 2 x 3, supply row 1 holds
// variables 3, 4, 5, and the demand row for j = 2 is row 4 with variables 2 and 5.
Rows rows_of(const Transportation& t) {
  Rows r;
  for (int i = 0; i < t.m; ++i) {
    std::vector<int> v;
    for (int j = 0; j < t.n; ++j) v.push_back(i * t.n + j);
    r.vars.push_back(v);
    r.coefs.emplace_back(v.size(), 1.0);
    r.rhs.push_back(t.supply(i));
    r.type.push_back('L');
  }
  for (int j = 0; j < t.n; ++j) {
    std::vector<int> v;
    for (int i = 0; i < t.m; ++i) v.push_back(i * t.n + j);
    r.vars.push_back(v);
    r.coefs.emplace_back(v.size(), 1.0);
    r.rhs.push_back(t.demand(j));
    r.type.push_back('G');
  }
  return r;
}

pxModel new_model(pxEnv env) {
  int status = 0;
  return PXcreateModel(env, &status);
}

// Encodes the objective and all rows into one code array with one shared constant pool, then times
// only the library call. The model goes to the caller through `out`, also when loading fails, and
// the caller must delete it.
double load_at_once(pxEnv env, const Transportation& t, const Rows& rows, pxModel* out) {
  std::vector<int> code, start, length;
  std::vector<double> numbers;
  std::vector<int> obj_vars;
  std::vector<double> obj_coefs;
  for (int i = 0; i < t.m; ++i)
    for (int j = 0; j < t.n; ++j) {
      obj_vars.push_back(i * t.n + j);
      obj_coefs.push_back(t.cost(i, j));
    }
  linear_row(code, numbers, obj_vars, obj_coefs, 0.0);
  // The length is taken here, while the code array still holds nothing but the objective.
  const int obj_start = 0, obj_length = static_cast<int>(code.size()), sense = PX_MIN;
  for (std::size_t r = 0; r < rows.vars.size(); ++r) {
    start.push_back(static_cast<int>(code.size()));
    linear_row(code, numbers, rows.vars[r], rows.coefs[r], rows.rhs[r]);
    length.push_back(static_cast<int>(code.size()) - start.back());
  }
  const int n_vars = t.m * t.n;
  std::vector<char> var_type(static_cast<std::size_t>(n_vars), 'C');
  std::vector<double> lo(static_cast<std::size_t>(n_vars), 0.0), up(static_cast<std::size_t>(n_vars), 1e30);
  pxModel model = new_model(env);
  const auto t0 = Clock::now();
  const int rc = PXloadNLPCode(model, static_cast<int>(rows.type.size()), 1, n_vars,
                               static_cast<int>(numbers.size()), &sense, numbers.data(), code.data(),
                               start.data(), static_cast<int>(code.size()), nullptr, length.data(),
                               nullptr, &obj_start, &obj_length, rows.type.data(), var_type.data(),
                               lo.data(), up.data());
  // The clock is read before a failure is reported, so printing does not count.
  const double s = seconds_since(t0);
  if (rc != 0) std::fprintf(stderr, "PXloadNLPCode failed: %d\n", rc);
  *out = model;
  return s;
}

// Times the row-wise calls in their order: declare the model, hand over constants and code for the
// objective and each row, then build. The model is deleted here, after the clock is read.
double load_row_wise(pxEnv env, const Transportation& t, const Rows& rows) {
  const int n_vars = t.m * t.n;
  std::vector<char> var_type(static_cast<std::size_t>(n_vars), 'C');
  std::vector<double> lo(static_cast<std::size_t>(n_vars), 0.0), up(static_cast<std::size_t>(n_vars), 1e30);
  // Each row's code and constants as the engine's linear generator hands
  // them over, prepared before the clock starts.
  std::vector<std::vector<int>> codes;
  std::vector<std::vector<double>> numbers;
  // Constants handed over by earlier entries. For 2 x 3 the objective brings 6 coefficients and
  // its 0, so the first supply row's constants start at 7, and the second's at 11.
  int base = 0;
  auto prepare = [&](const std::vector<int>& v, const std::vector<double>& c, double rhs) {
    std::vector<int> code;
    std::vector<double> nums;
    linear_row(code, nums, v, c, rhs);
    // linear_row numbered the constants from 0 for this row alone; this pass shifts them by
    // `base`.
    for (std::size_t w = 0; w + 1 < code.size(); ++w) {
      if (code[w] == PX_INS_PUSHNUM) code[w + 1] += base;
      // Operands are skipped because a variable or constant index may equal the PUSHNUM opcode and
      // would then be shifted by mistake.
      if (code[w] == PX_INS_PUSHNUM || code[w] == PX_INS_PUSHVAR) ++w;  // over the operand
    }
    base += static_cast<int>(nums.size());
    codes.push_back(code);
    numbers.push_back(nums);
  };
  std::vector<int> obj_vars;
  std::vector<double> obj_coefs;
  for (int i = 0; i < t.m; ++i)
    for (int j = 0; j < t.n; ++j) {
      obj_vars.push_back(i * t.n + j);
      obj_coefs.push_back(t.cost(i, j));
    }
  // The objective must be prepared first: it becomes entry 0, and its constants head the
  // numbering.
  prepare(obj_vars, obj_coefs, 0.0);
  for (std::size_t r = 0; r < rows.vars.size(); ++r) prepare(rows.vars[r], rows.coefs[r], rows.rhs[r]);

  pxModel model = new_model(env);
  const auto t0 = Clock::now();
  int rc = PXloadLPInstRowWise(model, static_cast<int>(rows.type.size()), 1, n_vars, var_type.data(),
                               0, 0, lo.data(), up.data());
  for (std::size_t r = 0; r < codes.size() && rc == 0; ++r) {
    rc = PXaddLRWNumbers(model, static_cast<int>(numbers[r].size()), numbers[r].data(), nullptr);
    // Leaves before the next call can overwrite the failing code.
    if (rc != 0) break;
    int index = 0;
    // Entry 0 is the objective, so entry r belongs to constraint r - 1.
    rc = r == 0 ? PXaddLRWobjective(model, PX_MIN, static_cast<int>(codes[r].size()), codes[r].data(), &index)
                : PXaddLRWconstraint(model, rows.type[r - 1], static_cast<int>(codes[r].size()), codes[r].data(), &index);
  }
  if (rc == 0) rc = PXbuildLRWModel(model);
  const double s = seconds_since(t0);
  if (rc != 0) std::fprintf(stderr, "row-wise loading failed: %d\n", rc);
  PXdeleteModel(&model);
  return s;
}

// Declared ahead because load_clp calls it before its definition.
void load_clp_into(ClpSimplex& clp, const Transportation& t, const Rows& rows);

double load_clp(const Transportation& t, const Rows& rows) {
  const auto t0 = Clock::now();
  ClpSimplex clp;
  load_clp_into(clp, t, rows);
  // The elapsed time is computed before `clp` is destroyed, so freeing it is not counted.
  return seconds_since(t0);
}

// The matrix is laid out column-wise first, as CLP takes it: that work
// counts as CLP's load.
void load_clp_into(ClpSimplex& clp, const Transportation& t, const Rows& rows) {
  const int n_vars = t.m * t.n, n_rows = static_cast<int>(rows.type.size());
  // The same matrix, column-wise, as CLP takes it; prepared before timing.
  std::vector<CoinBigIndex> starts;
  std::vector<int> index;
  std::vector<double> values, obj(static_cast<std::size_t>(n_vars)), rl, ru;
  // This loop order visits columns in variable order i*n + j. Each column has two entries, supply
  // row i and demand row m + j; in 2 x 3, variable 5 has rows 1 and 4 and starts at position 10.
  for (int i = 0; i < t.m; ++i)
    for (int j = 0; j < t.n; ++j) {
      starts.push_back(static_cast<CoinBigIndex>(index.size()));
      index.push_back(i);
      values.push_back(1.0);
      index.push_back(t.m + j);
      values.push_back(1.0);
      obj[static_cast<std::size_t>(i * t.n + j)] = t.cost(i, j);
    }
  // The closing entry marks the end of the last column, so `starts` has n_vars + 1 entries.
  starts.push_back(static_cast<CoinBigIndex>(index.size()));
  for (int r = 0; r < n_rows; ++r) {
    const bool le = rows.type[static_cast<std::size_t>(r)] == 'L';
    // An 'L' row is bounded above by its right-hand side, any other row below by it; the open side
    // is infinite.
    rl.push_back(le ? -COIN_DBL_MAX : rows.rhs[static_cast<std::size_t>(r)]);
    ru.push_back(le ? rows.rhs[static_cast<std::size_t>(r)] : COIN_DBL_MAX);
  }
  std::vector<double> lo(static_cast<std::size_t>(n_vars), 0.0), up(static_cast<std::size_t>(n_vars), COIN_DBL_MAX);
  clp.loadProblem(n_vars, n_rows, starts.data(), index.data(), values.data(), lo.data(), up.data(),
                  obj.data(), rl.data(), ru.data());
}

// From the instruction code in hand until CLP can iterate: the load with
// its recognition of the rows, then a solve stopped before the first
// iteration (no presolve), against CLP's own load and the same stop.
double code_until_iterating(pxEnv env, const Transportation& t, const Rows& rows) {
  pxModel model = nullptr;
  const auto t0 = Clock::now();
  load_at_once(env, t, rows, &model);
  PXsetModelIntParameter(model, 1041, 0);
  // With an iteration limit of 0 the solve ends before any pivoting.
  PXsetModelIntParameter(model, 1030, 0);
  int status = 0;
  PXoptimize(model, PX_METHOD_DUAL, &status);
  const double s = seconds_since(t0);
  PXdeleteModel(&model);
  return s;
}

double clp_until_iterating(const Transportation& t, const Rows& rows) {
  const auto t0 = Clock::now();
  ClpSimplex clp;
  clp.setLogLevel(0);
  load_clp_into(clp, t, rows);
  // The same stop as on the library's side, so that the two times can be compared.
  clp.setMaximumIterations(0);
  clp.dual();
  return seconds_since(t0);
}

// Runs every load on the same rows and prints times per constraint nonzero. The model from the
// first load stays alive to the end because the optional solve uses it.
void measure(pxEnv env, const Transportation& t, bool solve) {
  const Rows rows = rows_of(t);
  pxModel model = nullptr;
  const double at_once = load_at_once(env, t, rows, &model);
  const double row_wise = load_row_wise(env, t, rows);
  const double clp = load_clp(t, rows);
  const double nz = static_cast<double>(t.nonzeros());
  std::printf("transportation %d x %d: %lld constraint nonzeros\n", t.m, t.n, t.nonzeros());
  std::printf("  CLP loadProblem        %8.1f ns/nonzero\n", 1e9 * clp / nz);
  std::printf("  PXloadNLPCode          %8.1f ns/nonzero   ratio to CLP %6.1f\n", 1e9 * at_once / nz, at_once / clp);
  std::printf("  row-wise family        %8.1f ns/nonzero   ratio to CLP %6.1f\n", 1e9 * row_wise / nz, row_wise / clp);
  const double lib_ready = code_until_iterating(env, t, rows), clp_ready = clp_until_iterating(t, rows);
  std::printf("  until CLP iterates: library %8.1f ns/nonzero, CLP's own load %8.1f   ratio %6.1f\n",
              1e9 * lib_ready / nz, 1e9 * clp_ready / nz, lib_ready / clp_ready);
  if (solve) {
    int status = 0;
    const auto t0 = Clock::now();
    // This model never had its iteration limit or presolve setting changed; code_until_iterating
    // sets those on a model of its own.
    const int rc = PXoptimize(model, PX_METHOD_DUAL, &status);
    double objective = 0;
    PXgetInfo(model, PX_DINFO_POBJ, &objective);
    std::printf("  PXoptimize (dual)      %8.2f s  rc %d status %d objective %.10g\n", seconds_since(t0), rc,
                status, objective);
  }
  PXdeleteModel(&model);
}

}  // namespace

int main(int argc, char** argv) {
  bool solve = false;
  int m = 500, n = 1000;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--solve") == 0) solve = true;
    else sizes.push_back(std::atoi(argv[i]));
  }
  // Sizes take effect only as a pair; with any other count the defaults remain.
  if (sizes.size() == 2) {
    m = sizes[0];
    n = sizes[1];
  }
  int status = 0;
  pxEnv env = PXcreateEnvProdCode(&status, nullptr, "load_bench", nullptr);
  // Halving both sides quarters the nonzeros: 250 x 500 has 250,000. Odd sizes round down.
  measure(env, Transportation{m / 2, n / 2}, false);
  measure(env, Transportation{m, n}, solve);
  PXdeleteEnv(&env);
  return 0;
}
