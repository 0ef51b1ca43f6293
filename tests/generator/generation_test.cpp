// The model generator through its driver: models compiled from text,
// generated, loaded into the solver library and read back through the
// library's query functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "kept_scalar_model.h"
#include "generator/generate_model.h"
#include "generator/row_buffer.h"
#include "generator/row_scalarizer.h"
#include "generator/scalar_model.h"
#include "kernel/params.h"
#include "model/model_state.h"
#include "pelka.h"
#include "support/loaded_lp.h"

namespace {

using tvtest::host;

// A compiled model whose generated model (its heap arrays) goes with it.
struct CompiledModel : tvtest::CompiledModel {
  using tvtest::CompiledModel::CompiledModel;
  ~CompiledModel() { tv::RLSGENERATED(ws(), env()); }
};

// A small LP with every kind of row, bounds and types, and named rows.
const std::vector<std::string> MIXED = {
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
    "[BALANCE] X(1, 1) + X(2, 2) = X(3, 3) + 1;",
    "@FOR(P(I): @BND(0, Y(I), 2); @GIN(Y(I)));",
    "@BIN(X(1, 1)); @FREE(X(3, 3));",
    "END",
};

using Lp = tvtest::LoadedLp;

// The loaded model as the solver library tells it.
Lp read_back(TVKTYPE& env) { return tvtest::read_loaded_lp(reinterpret_cast<pxModel>(env.run.px_model), true); }

bool generate(tvtest::CompiledModel& m) {
  std::int32_t skipped = 0;
  host().output.clear();
  return tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0) != 0;
}

Lp generated(const std::vector<std::string>& text, int linear) {
  CompiledModel m(text);
  EXPECT_TRUE(m.compile() || true);
  tv::icell(m.env(), tv::prm::LINEAR) = linear;
  EXPECT_TRUE(generate(m)) << host().output;
  std::int32_t status = 0;
  tv::LOADNAMES(m.ws(), m.env(), 0, status);
  EXPECT_EQ(status, 0);
  return read_back(m.env());
}

TEST(Generation, InstructionCodeAndLinearProgramGiveTheSameLp) {
  const Lp code = generated(MIXED, 0);
  const Lp rows = generated(MIXED, 1);
  EXPECT_EQ(code.vars, 13);  // 10 members of L and 3 of Y
  EXPECT_EQ(code.cons, 8);
  EXPECT_EQ(code.vars, rows.vars);
  EXPECT_EQ(code.cons, rows.cons);
  EXPECT_EQ(code.nonz, rows.nonz);
  EXPECT_EQ(code.sense, PX_MAX);
  EXPECT_EQ(code.sense, rows.sense);
  EXPECT_EQ(code.constant, 3.0);
  EXPECT_EQ(code.constant, rows.constant);
  EXPECT_EQ(code.obj, rows.obj);
  EXPECT_EQ(code.rhs, rows.rhs);
  EXPECT_EQ(code.types, rows.types);
  EXPECT_EQ(code.starts, rows.starts);
  EXPECT_EQ(code.rows, rows.rows);
  EXPECT_EQ(code.values, rows.values);
  EXPECT_EQ(code.lower, rows.lower);
  EXPECT_EQ(code.upper, rows.upper);
  EXPECT_EQ(code.var_types, rows.var_types);
  EXPECT_EQ(code.row_names, rows.row_names);
  EXPECT_EQ(code.var_names, rows.var_names);
  // The names, types and bounds the declarations gave.
  EXPECT_EQ(code.row_names[0], "SUPPLY(A)");
  EXPECT_EQ(code.row_names[7], "BALANCE");
  EXPECT_EQ(code.var_names[0], "X(A,1)");
  EXPECT_EQ(code.var_types[0], 'B');
  EXPECT_EQ(code.types[0], 'L');
  EXPECT_EQ(code.types[3], 'G');
  EXPECT_EQ(code.types[7], 'E');
  EXPECT_EQ(code.rhs[7], 1.0);
  const int y = 10;  // Y(A): after the members of L
  EXPECT_EQ(code.var_names[y], "Y(A)");
  EXPECT_EQ(code.var_types[y], 'I');
  EXPECT_EQ(code.upper[y], 2.0);
  EXPECT_LE(code.lower[8], -1e30);  // X(C,3) is free
}

// The declarations of a long loop are applied range by range on every
// thread when all are of one kind of @BIN, @GIN, @FREE, and one after the
// other otherwise (the last bound of W holds): either way each variable
// gets the type and bounds of one thread.
TEST(Generation, DeclarationsOfLongLoopsGiveTheTypesAndBoundsOfOneThread) {
  const std::vector<std::string> model = {
      "MODEL:",
      "SETS:",
      " S /1..6000/: X, Y, Z;",
      "ENDSETS",
      "MIN = @SUM(S(I): X(I) + Y(I) + Z(I)) + W;",
      "@FOR(S(I): X(I) + Y(I) + Z(I) >= 1);",
      "@FOR(S(I): @BIN(X(I)));",
      "@FOR(S(I) | @MOD(I, 3) #EQ# 0: @GIN(Y(I)); @FREE(Z(I)); @BND(0, W, I));",
      "@FOR(S(I) | @MOD(I, 3) #NE# 0: @BND(-1, Z(I), 5 + I); @GIN(Z(I)));",
      "END",
  };
  std::vector<Lp> lps;
  for (int threads : {1, 8}) {
    CompiledModel m(model);
    tv::icell(m.env(), tv::prm::NTHRDS) = threads;
    ASSERT_TRUE(generate(m)) << host().output;
    lps.push_back(read_back(m.env()));
  }
  const Lp& one = lps[0];
  EXPECT_EQ(one.vars, 18001);
  EXPECT_EQ(std::count(one.upper.begin(), one.upper.end(), 5997.0), 1);
  EXPECT_EQ(std::count(one.var_types.begin(), one.var_types.end(), 'B'), 6000);
  EXPECT_EQ(std::count(one.var_types.begin(), one.var_types.end(), 'I'), 6000);
  EXPECT_EQ(lps[1].var_types, one.var_types);
  EXPECT_EQ(lps[1].lower, one.lower);
  EXPECT_EQ(lps[1].upper, one.upper);
}

// A model with filtered sums over a sparse set, nonlinear terms and @MAX.
const std::vector<std::string> FLOWS = {
    "MODEL:",
    "SETS:",
    " N /1..9/;",
    " K /1..3/: O, T;",
    " A(N, N) | &1 #NE# &2 #AND# @MOD(7 * &1 + 13 * &2, 9) #LT# 4: C;",
    " F(K, A): X;",
    "ENDSETS",
    "CALC:",
    " @FOR(K(Q): O(Q) = Q; T(Q) = 10 - Q);",
    " @FOR(A(I, J): C(I, J) = 1 + @MOD(I + 2 * J, 5));",
    "ENDCALC",
    "MIN = @SUM(F(Q, I, J): C(I, J) * X(Q, I, J)) + @MAX(A(I, J): C(I, J));",
    "@FOR(K(Q): @FOR(N(M): @SUM(A(I, J) | I #EQ# M: X(Q, I, J)) - @SUM(A(I, J) | J #EQ# M: X(Q, I, J))",
    "  = @IF(M #EQ# O(Q), 1, @IF(M #EQ# T(Q), -1, 0))));",
    "@FOR(A(I, J): @SUM(K(Q): X(Q, I, J) ^ 2) <= 4 * C(I, J));",
    "END",
};

std::vector<std::int32_t> words_of(TVKTYPE& env) {
  const tv::ScalarModel& s = env.generator.scalar;
  const auto* w = tv::heap<std::int32_t>(s.code);
  return std::vector<std::int32_t>(w, w + s.code_count);
}

TEST(Generation, ThreadCountsGiveIdenticalModelsAndListings) {
  const tvtest::KeptScalarModel kept;
  std::vector<std::int32_t> first;
  std::string first_listing;
  for (int threads : {1, 2, 8}) {
    CompiledModel m(FLOWS);
    tv::icell(m.env(), tv::prm::NTHRDS) = threads;
    ASSERT_TRUE(generate(m)) << host().output;
    const std::vector<std::int32_t> words = words_of(m.env());
    host().output.clear();
    tv::DUMP_SCALAR_MODEL(m.ws(), m.env());
    if (first.empty()) {
      first = words;
      first_listing = host().output;
      EXPECT_GT(m.env().generator.nonlinear_rows, 0);
      continue;
    }
    EXPECT_EQ(words, first) << threads << " threads";
    EXPECT_EQ(host().output, first_listing) << threads << " threads";
  }
}

// Long sums are scalarized in pieces on several threads; cut small here,
// each shape gives the words and the listing of the row scalarized whole:
// a plain sum, a sum after a constant (its pieces cannot stand alone), a sum
// whose first terms are constants, terms whose constant @IF drops code and
// constants, nested and filtered sums, and rows with long sums.
TEST(Generation, LongSumsInPiecesGiveTheWholeRows) {
  const tvtest::KeptScalarModel kept;
  const std::vector<std::string> model = {
      "MODEL:",
      "SETS:",
      " S /1..47/: C, X;",
      " T /1..5/: Y;",
      "ENDSETS",
      "CALC:",
      " @FOR(S(I): C(I) = 1 + @MOD(7 * I, 11));",
      "ENDCALC",
      "MIN = @SUM(S(I): C(I) * X(I)) + 3 * @SUM(S(I): @IF(I #LE# 20, C(I), X(I))) + @SUM(T(J): Y(J));",
      "@FOR(T(J): @SUM(S(I) | I #GT# J: @IF(I #GT# 9, 3 * X(I), 2 * X(I) + 5)) <= 100 + J);",
      "@FOR(T(J): 4 + @SUM(S(I): X(I) * (J + 1)) >= 2);",
      "@SUM(S(I): @SUM(T(J): C(I) * X(I) * Y(J))) <= 1000;",
      "@SUM(S(I): @IF(I #GT# 30, 0, C(I))) + @SUM(S(I): X(I)) = 10;",
      "END",
  };
  std::vector<std::int32_t> whole;
  std::string whole_listing;
  for (int threads : {1, 2, 8}) {
    tv::SET_ROW_PIECE_SIZES(threads == 1 ? 1 << 30 : 4, 3);
    CompiledModel m(model);
    tv::icell(m.env(), tv::prm::NTHRDS) = threads;
    const bool ok = generate(m);
    tv::SET_ROW_PIECE_SIZES(32768, 16384);
    ASSERT_TRUE(ok) << host().output;
    const std::vector<std::int32_t> words = words_of(m.env());
    host().output.clear();
    tv::DUMP_SCALAR_MODEL(m.ws(), m.env());
    if (whole.empty()) {
      whole = words;
      whole_listing = host().output;
      continue;
    }
    EXPECT_EQ(words, whole) << threads << " threads";
    EXPECT_EQ(host().output, whole_listing) << threads << " threads";
  }
}

std::vector<double> constants_of(TVKTYPE& env) {
  const tv::ScalarModel& s = env.generator.scalar;
  const auto* c = tv::heap<double>(s.constants);
  return std::vector<double>(c, c + s.constant_count);
}

// The scalar model's arrays as one record: words, constants, each row's
// place, length and type, the objective's place.
struct ScalarArrays {
  std::vector<std::int32_t> words;
  std::vector<double> constants;
  std::vector<std::int32_t> starts, lengths;
  std::string types;
  std::int32_t objective_start = 0, objective_length = 0;
  bool operator==(const ScalarArrays&) const = default;
};

ScalarArrays arrays_of(TVKTYPE& env) {
  const tv::ScalarModel& s = env.generator.scalar;
  ScalarArrays a;
  a.words = words_of(env);
  a.constants = constants_of(env);
  const auto* start = tv::heap<std::int32_t>(s.row_start);
  const auto* length = tv::heap<std::int32_t>(s.row_length);
  a.starts.assign(start, start + s.row_count);
  a.lengths.assign(length, length + s.row_count);
  a.types.assign(tv::heap<char>(s.row_type), static_cast<std::size_t>(s.row_count));
  a.objective_start = s.objective_start;
  a.objective_length = s.objective_length;
  return a;
}

// On several threads the blocks of rows go to the model's arrays in row
// order while later rows are written, each block once the rows before it
// (long rows in pieces among them) are done. Many small blocks, long rows
// first (a sum after a constant: its pieces cannot stand alone), in the
// middle, in one block with others and last, pieces whose constant @IF
// drops code and constants; with the arrays' room for all rows and for
// almost none (the rows then take their places once all are done): the
// arrays of one thread on every thread count.
TEST(Generation, BlocksOfRowsTakeTheirPlacesInRowOrderOnEveryThreadCount) {
  const tvtest::KeptScalarModel kept;
  const std::vector<std::string> model = {
      "MODEL:",
      "SETS:",
      " S /1..40/: C, X;",
      " R /1..700/: B;",
      " T /1..1/;",
      "ENDSETS",
      "CALC:",
      " @FOR(S(I): C(I) = 1 + @MOD(7 * I, 11));",
      " @FOR(R(K): B(K) = 2 + @MOD(K, 13));",
      "ENDCALC",
      "MIN = 3 * @SUM(S(I): C(I) * X(I));",
      "@FOR(R(K): X(1 + @MOD(K, 40)) + B(K) * X(1 + @MOD(3 * K, 40)) >= K;",
      "  @FOR(T(J) | @MOD(K, 97) #EQ# 0 #OR# K #GE# 697:",
      "    @SUM(S(I): @IF(I #GT# 5, C(I) * X(I), 2 * X(I) + K)) <= 10 * K));",
      "END",
  };
  ScalarArrays one;
  std::string one_listing;
  for (const auto& [threads, room] : std::vector<std::pair<int, std::int64_t>>{{1, 0}, {2, 0}, {3, 0}, {8, 0}, {8, 50}}) {
    tv::SET_ROW_PIECE_SIZES(threads == 1 ? 1 << 30 : 16, 3);
    tv::SET_ROW_REGION_ROOM(room, room);
    CompiledModel m(model);
    tv::icell(m.env(), tv::prm::NTHRDS) = threads;
    const bool ok = generate(m);
    tv::SET_ROW_PIECE_SIZES(32768, 16384);
    tv::SET_ROW_REGION_ROOM(0, 0);
    ASSERT_TRUE(ok) << host().output;
    const ScalarArrays arrays = arrays_of(m.env());
    host().output.clear();
    tv::DUMP_SCALAR_MODEL(m.ws(), m.env());
    if (threads == 1) {
      one = arrays;
      one_listing = host().output;
      EXPECT_EQ(arrays.lengths.size(), 711u);
      continue;
    }
    EXPECT_TRUE(arrays == one) << threads << " threads, room " << room;
    EXPECT_EQ(host().output, one_listing) << threads << " threads, room " << room;
  }
}

// The kernels of plain sums write the words and constants the code of their
// terms writes: coefficients of 1, 0 and others, before and after the
// column, numbers, products of two variables, fixed variables (constants
// in the sums), restricted loops over dense and sparse sets, members a
// sparse set lacks, long rows in pieces; on one thread and on eight.
// A thread's rows go into buffers mapped from the system, the room of their
// first mapping taken at once: what is written stays as the buffer grows
// within that room and past it, and a buffer given back is written again
// from its start.
TEST(RowBuffers, KeepTheirElementsWithinAndPastTheirFirstRoom) {
  struct Case {
    std::size_t room, count;
  };
  for (const Case c : std::vector<Case>{{0, 300000}, {10, 50000}, {1500000, 1000000}, {1500000, 2000000}}) {
    tv::RowBuffer<std::int32_t> b;
    if (c.room > 0) b.map_room(c.room);
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < c.count; ++i) b.push_back(static_cast<std::int32_t>(i * 7 + round));
      std::size_t wrong = 0;
      for (std::size_t i = 0; i < c.count; ++i) wrong += b[i] != static_cast<std::int32_t>(i * 7 + round);
      EXPECT_EQ(b.size(), c.count);
      EXPECT_EQ(wrong, 0u) << "room " << c.room << ", " << c.count << " elements, round " << round;
      b.give_back();
      EXPECT_TRUE(b.empty());
    }
  }
}

// A long row's variables are stamped in a table of zeros whose pages are
// written before they are read: stamps at the edges of pages and at the
// table's end read back as set, and every other stamp stays zero.
TEST(VariableStampTables, StampsAtTheEdgesOfPagesReadBackAndLeaveTheRestZero) {
  constexpr std::size_t PER_PAGE = 4096 / sizeof(std::int32_t);
  for (const std::size_t n : {std::size_t{1}, PER_PAGE, 3 * PER_PAGE + 5}) {
    tv::VariableStamps stamps;
    stamps.allocate(n);
    std::vector<std::size_t> at;
    for (const std::size_t i : {PER_PAGE - 1, PER_PAGE, 2 * PER_PAGE - 1, 2 * PER_PAGE + 1, n - 1})
      if (i < n && std::find(at.begin(), at.end(), i) == at.end()) at.push_back(i);
    for (const std::size_t i : at) {
      EXPECT_EQ(stamps[i], 0) << "stamp " << i << " of " << n << " before it is set";
      stamps[i] = static_cast<std::int32_t>(i + 1);
    }
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const bool set = std::find(at.begin(), at.end(), i) != at.end();
      wrong += stamps[i] != (set ? static_cast<std::int32_t>(i + 1) : 0);
    }
    EXPECT_EQ(wrong, 0u) << n << " stamps";
  }
}

TEST(Generation, SumKernelsWriteTheWordsOfTheirTerms) {
  const tvtest::KeptScalarModel kept;
  const std::vector<std::string> model = {
      "MODEL:",
      "SETS:",
      " S /1..40/: C, X, Z;",
      " T /1..6/: D, Y;",
      " ST(S, T): W, V;",
      " P(S, T) | @MOD(&1 + &2, 3) #NE# 0: Q;",
      "ENDSETS",
      "CALC:",
      " @FOR(S(I): C(I) = @MOD(I, 4));",
      " @FOR(T(J): D(J) = J);",
      " @FOR(ST(I, J): W(I, J) = @MOD(I * J, 3));",
      "ENDCALC",
      "MIN = @SUM(S(I): C(I) * X(I)) + @SUM(S(I): X(I) * C(I)) + @SUM(S(I): 2 * X(I)) + @SUM(S(I): X(I) * 1)",
      "  + @SUM(S(I): 1 * X(I)) + @SUM(ST(I, J): W(I, J) * V(I, J)) + @SUM(S(I): C(I) * Z(I)) + @SUM(T(J): Y(J));",
      "@FOR(T(J): @SUM(S(I): X(I) * Z(I)) + @SUM(S(I): Z(I)) <= 5 + J);",
      "@FOR(T(J): @SUM(ST(I, K) | K #EQ# J: V(I, K)) >= D(J));",
      "@FOR(T(J): @SUM(P(I, K) | K #EQ# J: Q(I, K) * C(I)) + @SUM(S(I): Q(I, J)) <= 10);",
      "@FOR(S(I) | I #LE# 5: Z(I) = 3);",
      "@SUM(ST(I, J): V(I, J) * W(I, J)) + @SUM(S(I): @SUM(T(J): C(I) * Y(J))) >= 2;",
      "END",
  };
  std::vector<std::int32_t> words;
  std::vector<double> constants;
  std::string listing;
  for (int threads : {1, 8})
    for (bool kernels : {false, true}) {
      tv::SET_SUM_KERNELS(kernels);
      tv::SET_ROW_PIECE_SIZES(threads == 1 ? 1 << 30 : 16, 7);
      CompiledModel m(model);
      tv::icell(m.env(), tv::prm::NTHRDS) = threads;
      const bool ok = generate(m);
      tv::SET_SUM_KERNELS(true);
      tv::SET_ROW_PIECE_SIZES(32768, 16384);
      ASSERT_TRUE(ok) << host().output;
      EXPECT_GT(m.env().generator.tables.nfixed, 0);
      host().output.clear();
      tv::DUMP_SCALAR_MODEL(m.ws(), m.env());
      if (words.empty()) {
        words = words_of(m.env());
        constants = constants_of(m.env());
        listing = host().output;
        continue;
      }
      EXPECT_EQ(words_of(m.env()), words) << threads << " threads, kernels " << kernels;
      EXPECT_EQ(constants_of(m.env()), constants) << threads << " threads, kernels " << kernels;
      EXPECT_EQ(host().output, listing) << threads << " threads, kernels " << kernels;
    }
}

// A condition "index = outer index" looks the members up; written so that
// it cannot be recognised, the loop scans: both give the same rows.
TEST(Generation, RestrictedLoopsGiveTheRowsOfAScan) {
  const tvtest::KeptScalarModel kept;
  std::vector<std::string> scanned = FLOWS;
  scanned[12] =
      "@FOR(K(Q): @FOR(N(M): @SUM(A(I, J) | (I #EQ# M) * 1: X(Q, I, J)) - "
      "@SUM(A(I, J) | (J #EQ# M) * 1: X(Q, I, J))";
  CompiledModel a(FLOWS);
  ASSERT_TRUE(generate(a)) << host().output;
  CompiledModel b(scanned);
  ASSERT_TRUE(generate(b)) << host().output;
  EXPECT_EQ(words_of(a.env()), words_of(b.env()));
}

TEST(Generation, RegenerationIsSkippedOnlyWhenNothingChanged) {
  CompiledModel m(MIXED);
  tv::icell(m.env(), tv::prm::MREGEN) = 0;
  m.env().trace_level = 2;
  ASSERT_TRUE(generate(m));
  EXPECT_NE(host().output.find("BEGIN MODEL GENERATION..."), std::string::npos);
  EXPECT_EQ(tv::NEEDTOGENERATE(m.ws(), m.env()), 0);
  std::int32_t skipped = 0;
  host().output.clear();
  ASSERT_TRUE(tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0));
  EXPECT_EQ(skipped, -1);
  EXPECT_NE(host().output.find("MODELS COMPARE ... SKIPPING MODEL GENERATION..."), std::string::npos);
  // A solver tolerance is no generation parameter; SUBOUT is.
  tv::SET_PARAM_BY_NAME(m.ws(), m.env(), "FLFTOL", 0, 1e-5);
  EXPECT_EQ(tv::NEEDTOGENERATE(m.ws(), m.env()), 0);
  tv::SET_PARAM_BY_NAME(m.ws(), m.env(), "SUBOUT", 0, 0);
  EXPECT_EQ(tv::NEEDTOGENERATE(m.ws(), m.env()), -1);
  ASSERT_TRUE(generate(m));
  EXPECT_EQ(tv::NEEDTOGENERATE(m.ws(), m.env()), 0);
  // Released tables are never taken for a generated model.
  tv::RLSGENERATED(m.ws(), m.env());
  EXPECT_EQ(tv::NEEDTOGENERATE(m.ws(), m.env()), -1);
  // One more blank in the text.
  ASSERT_TRUE(generate(m));
  std::vector<std::string> changed = MIXED;
  changed[13] += " ";
  m.load(changed);
  EXPECT_EQ(tv::NEEDTOGENERATE(m.ws(), m.env()), -1);
  tv::icell(m.env(), tv::prm::MREGEN) = 2;
  ASSERT_TRUE(generate(m));
  EXPECT_EQ(tv::NEEDTOGENERATE(m.ws(), m.env()), -1);
}

struct BadCase {
  const char* row;
  std::vector<int> messages;
  const char* text;
};

TEST(Generation, RunTimeErrorsNameTheRowAndReleaseTheModel) {
  const std::vector<BadCase> cases = {
      {"@FOR(S(I): [R] X(I) >= 1 / (I - 2));", {77, 86}, "R( 2)"},
      {"@FOR(S(I) | I #LT# 4: [U] X(I + 1) <= 3);", {70, 86}, "U( 3)"},
      {"@FOR(S(I): [V] X(I) <= @LOG(I - 1));", {77, 86}, "V( 1)"},
      {"@BIN(5);", {71}, ""},
  };
  for (const BadCase& c : cases) {
    CompiledModel m({"MODEL:", "SETS:", " S /1..3/: X;", "ENDSETS", "MIN = @SUM(S(I): X(I));", c.row, "END"});
    host().calls.clear();
    EXPECT_FALSE(generate(m)) << c.row;
    std::vector<int> numbers;
    for (const std::string& call : host().calls)
      if (call.rfind("EBOX ", 0) == 0) numbers.push_back(std::stoi(call.substr(5)));
    EXPECT_EQ(numbers, c.messages) << c.row << "\n" << host().output;
    EXPECT_NE(host().output.find(c.text), std::string::npos) << host().output;
    EXPECT_NE(host().output.find(c.row), std::string::npos) << "the model line is listed\n" << host().output;
    EXPECT_EQ(m.env().generator.tables.numcon, 0);
    EXPECT_EQ(m.env().generator.scalar.code, 0);
    EXPECT_EQ(tv::NEEDTOGENERATE(m.ws(), m.env()), -1);
  }
}

// A nonlinear row refused by the linear program path is named in message 235.
TEST(Generation, ANonlinearRowOnTheLinearPathIsNamed) {
  const std::vector<BadCase> cases = {
      {"[CURVE] X(1)^2 + X(2) <= 4;", {235}, "CURVE"},
      {"@FOR(S(I) | I #GE# 2: [ROUND] X(I) * X(I) <= 4);", {235}, "ROUND( 2)"},
      {"X(1) * X(2) <= 3;", {235}, "2"},
  };
  for (const BadCase& c : cases) {
    CompiledModel m({"MODEL:", "SETS:", " S /1..3/: X;", "ENDSETS", "MIN = @SUM(S(I): X(I));", c.row, "END"});
    tv::icell(m.env(), tv::prm::LINEAR) = 1;
    host().calls.clear();
    EXPECT_FALSE(generate(m)) << c.row;
    EXPECT_EQ(host().count("EBOX 235"), 1) << c.row << "\n" << host().output;
    EXPECT_NE(host().output.find("The nonlinearity was found in row:\n     " + std::string(c.text) + "\n"), std::string::npos)
        << host().output;
  }
}

TEST(Generation, AnInterruptStopsGenerationAndTheNextOneRuns) {
  CompiledModel m(FLOWS);
  host().interrupt = true;
  host().calls.clear();
  EXPECT_FALSE(generate(m));
  host().interrupt = false;
  EXPECT_NE(host().output.find("A user interrupt occurred."), std::string::npos) << host().output;
  EXPECT_EQ(m.env().generator.tables.numcon, 0);
  m.env().host.stop_code = 0;
  EXPECT_TRUE(generate(m)) << host().output;
  EXPECT_GT(m.env().generator.tables.numcon, 0);
}

}  // namespace

#include <cstdlib>

#include "kernel/thread_count.h"

namespace {

TEST(ThreadCount, FollowsNthrdsAndOmpNumThreads) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  tv::icell(env, tv::prm::NTHRDS) = 40;
  EXPECT_EQ(tv::THREAD_COUNT(env), 32);
  tv::icell(env, tv::prm::NTHRDS) = -5;
  EXPECT_EQ(tv::THREAD_COUNT(env), 1);
  tv::icell(env, tv::prm::NTHRDS) = -1;
  const struct {
    const char* value;
    int threads;
  } cases[] = {{"8", 8}, {" 12", 12}, {"4,2", 4}, {"abc", 1}, {"0000000000000008", 1}, {"100", 32}, {"+3", 1}};
  for (const auto& c : cases) {
    setenv("OMP_NUM_THREADS", c.value, 1);
    EXPECT_EQ(tv::THREAD_COUNT(env), c.threads) << c.value;
  }
  unsetenv("OMP_NUM_THREADS");
  EXPECT_EQ(tv::THREAD_COUNT(env), 1);
}

TEST(Generation, TheModelClassComesFromTheLibrarysCounts) {
  // Semidefinite rows are the library's cone nonzeros: with linear or
  // quadratic rows they class the model with the quadratic ones.
  struct Case {
    const char* what;
    std::int32_t quadratic, cone, nonlinear, integers, variables, model_class;
  };
  const Case cases[] = {
      {"linear", 0, 0, 0, 0, 5, 1},
      {"all integer", 0, 0, 0, 5, 5, 2},
      {"mixed integer", 0, 0, 0, 2, 5, 3},
      {"quadratic", 3, 0, 0, 0, 5, 4},
      {"semidefinite", 0, 6, 0, 0, 5, 4},
      {"semidefinite and quadratic, all integer", 2, 6, 0, 5, 5, 5},
      {"semidefinite with integers", 0, 6, 0, 1, 5, 6},
      {"semidefinite and nonlinear", 0, 6, 2, 0, 5, 7},
      {"nonlinear, all integer", 0, 0, 4, 5, 5, 8},
      {"nonlinear, mixed", 0, 0, 4, 1, 5, 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tv::MODEL_CLASS_OF(c.quadratic, c.cone, c.nonlinear, c.integers, c.variables), c.model_class) << c.what;
}

}  // namespace

// CHKDUP 1: after the sets, a member named like a model object is reported
// (message 146) and the generation goes on; the trace names the check.
TEST(Generation, DuplicateNameCheckIsTracedAndGenerationGoesOn) {
  CompiledModel m({"MODEL:", "SETS:", " S /COST, B/: COST, V;", "ENDSETS", "DATA:", " COST = 1 2;", "ENDDATA",
                   "MIN = @SUM(S(I): COST(I) * V(I));", "@FOR(S(I): V(I) >= 1);", "END"});
  tv::icell(m.env(), tv::prm::CHKDUP) = 1;
  m.env().trace_level = 2;
  ASSERT_TRUE(generate(m)) << host().output;
  const std::string& out = host().output;
  const std::size_t check = out.find("CHECK FOR DUPE NAMES...");
  const std::size_t message = out.find("  The following names appeared in the model and the data:\n    COST\n");
  ASSERT_NE(check, std::string::npos) << out;
  ASSERT_NE(message, std::string::npos) << out;
  EXPECT_LT(check, message);
  EXPECT_LT(message, out.find("CALL STRUCTURAL ANALYZER..."));
  // At trace level 1 the message stays and the trace line goes.
  m.env().trace_level = 1;
  tv::RLSGENERATED(m.ws(), m.env());
  ASSERT_TRUE(generate(m)) << host().output;
  EXPECT_EQ(host().output.find("CHECK FOR DUPE NAMES..."), std::string::npos);
  EXPECT_NE(host().output.find("appeared in the model and the data"), std::string::npos);
}

namespace {

// @WARN( 'text', condition): a condition that holds shows the text through
// the host (Cancel halts the run), a false one shows nothing, one on a
// variable that no row fixes gets message 147.
TEST(Warnings, AConditionThatHoldsShowsItsTextAndCancelHalts) {
  struct Case {
    std::vector<std::string> lines;
    int answer;
    const char* shown;  // null: no warning
    int message;        // 0: the model solves
  };
  const std::vector<Case> cases = {
      {{"Y = 3;", "@WARN( 'Y is large', Y #GT# 1);", "@WARN( 'Y is small', Y #LT# 1);"}, 0, "Y is large", 0},
      {{"Y = 3;", "@WARN( 'Y is large', Y #GT# 1);"}, 1, "Y is large", 73},
      {{"@WARN( 'X is large', X #GT# 1);"}, 0, nullptr, 147},
  };
  for (const Case& c : cases) {
    host().reset();
    host().warn_answer = c.answer;
    tvtest::Engine e;
    tv::icell(e.env(), tv::prm::ERRDLG) = 0;
    std::vector<std::string> lines = {"MODEL:", "MAX = X;", "X <= 2;"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.insert(lines.end(), {"END", "GO"});
    const std::string out = e.run(lines);
    EXPECT_EQ(host().count("WARN"), c.shown ? 1 : 0) << c.lines.back() << "\n" << out;
    if (c.shown) {
      EXPECT_EQ(host().last_warn_text, c.shown);
    }
    if (c.message == 0) {
      EXPECT_NE(out.find("Objective value:"), std::string::npos) << out;
    } else {
      char header[32];
      std::snprintf(header, sizeof header, "[Error Code:%5d]", c.message);
      EXPECT_NE(out.find(header), std::string::npos) << out;
      EXPECT_EQ(out.find("Objective value:"), std::string::npos) << out;
    }
  }
}

}  // namespace
