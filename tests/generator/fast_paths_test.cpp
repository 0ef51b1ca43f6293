// The fast ways through the work of generation give what the general ones
// give: calculation loops on the fast numeric code (one thread and in
// parallel), set conditions evaluated on it in parallel, and long loops
// whose rows are defined in ranges. Each model is compared with the same
// model written so that the fast way cannot take it (a term that adds 0 and
// that the fast code does not cover), and on 1 and 8 threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_fixture.h"
#include "kept_scalar_model.h"
#include "executor/model_access.h"
#include "generator/generate_model.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_names.h"
#include "model/model_state.h"
#include "model/model_tables.h"
#include "model/name_table.h"

namespace {

using tvtest::host;

struct Model : tvtest::CompiledModel {
  // A workspace of 64 MB: the models are large enough to run in parallel.
  Model(const std::vector<std::string>& lines, int threads) : tvtest::CompiledModel(lines, false, 16000000) {
    tv::icell(env(), tv::prm::NTHRDS) = threads;
    tv::PARAMS_FROM_CELLS(env());
    compiled = compile();
  }
  ~Model() { tv::RLSGENERATED(ws(), env()); }
  bool compiled = false;
  // The values of an attribute's elements in member order (unset ones as
  // the unset mark).
  std::vector<double> values(const std::string& attribute) {
    tv::ModelAccess& t = tv::model_tables(ws(), env());
    const std::int32_t a = tv::NAMETAB_FIND(ws(), env(), env().compiler.tables.names[tv::NK_ATTRIBUTE], attribute);
    EXPECT_GT(a, 0) << attribute;
    std::vector<double> out;
    if (a <= 0) return out;
    const std::int32_t s = t.attribute_set(a);
    for (std::int32_t m = 1; m <= t.set_size(s); ++m) out.push_back(t.variable_value(t.attribute_element(a, m)));
    return out;
  }
  // The members of a set as tuples of primitive member numbers.
  // The bucket array of a set's member hash.
  std::vector<std::int32_t> buckets(const std::string& set) {
    const std::int32_t s = tv::NAMETAB_FIND(ws(), env(), env().compiler.tables.names[tv::NK_SET], set);
    const std::int32_t id = tv::hash_entry(ws(), env(), tv::SH_BUCKETS, s);
    const std::int32_t n = tv::hash_entry(ws(), env(), tv::SH_BUCKET_COUNT, s);
    if (id <= 0 || n <= 0) return {};
    const std::int32_t* b = tv::block_words(ws(), env(), id);
    return std::vector<std::int32_t>(b, b + n);
  }
  std::vector<std::int32_t> members(const std::string& set) {
    const std::int32_t s = tv::NAMETAB_FIND(ws(), env(), env().compiler.tables.names[tv::NK_SET], set);
    std::vector<std::int32_t> out;
    for (std::int32_t m = 1; m <= tv::member_count(ws(), env(), s); ++m) {
      std::int32_t dim = 0, idx[64];
      tv::MEMBER_INDICES(ws(), env(), s, m, dim, idx);
      out.insert(out.end(), idx, idx + dim);
    }
    return out;
  }
};

std::vector<std::string> with(std::vector<std::string> lines, std::size_t at, const std::string& line) {
  lines[at] = line;
  return lines;
}

// 40,000 members: enough for the loops to run in parallel on 8 threads.
const std::vector<std::string> CALCULATIONS = {
    "MODEL:",
    "SETS:",
    " S /1..200/: P, Q;",
    " L(S, S): A, B, C, D;",
    "ENDSETS",
    "CALC:",
    " @FOR(S(I): P(I) = I * 3; Q(I) = @IF(I #LT# 50, P(I) / 2, -P(I)));",
    " @FOR(L(I, J): A(I, J) = 1 + @MOD(I * 7 + J * 13, 100) + @FLOOR(P(J) / 7));",
    " @FOR(L(I, J) | I #NE# J #AND# @MOD(I + J, 3) #EQ# 0: B(I, J) = A(J, I) ^ 2 - Q(I));",
    " @FOR(L(I, J): C(I, J) = I - J; D(I, J) = C(I, J) * 2 + A(I, J));",
    " @FOR(S(I): @FOR(S(J) | J #LE# I: C(I, J) = C(I, J) + @SQRT(I * J)));",
    "ENDCALC",
    "END",
};

TEST(FastPaths, CalculationLoopsStoreWhatTheInterpreterStores) {
  // The same statements through the dispatch loop: @SIZE is no fast code.
  std::vector<std::string> general = CALCULATIONS;
  general[7] = " @FOR(L(I, J): A(I, J) = 1 + @MOD(I * 7 + J * 13, 100) + @FLOOR(P(J) / 7) + 0 * @SIZE(S));";
  general[8] = " @FOR(L(I, J) | I #NE# J #AND# @MOD(I + J, 3) #EQ# 0 + 0 * @SIZE(S): B(I, J) = A(J, I) ^ 2 - Q(I));";
  general[9] = " @FOR(L(I, J): C(I, J) = I - J + 0 * @SIZE(S); D(I, J) = C(I, J) * 2 + A(I, J));";
  Model reference(general, 1);
  ASSERT_TRUE(reference.compiled) << reference.messages();
  for (int threads : {1, 8}) {
    Model m(CALCULATIONS, threads);
    ASSERT_TRUE(m.compiled) << m.messages();
    for (const char* a : {"P", "Q", "A", "B", "C", "D"})
      EXPECT_EQ(m.values(a), reference.values(a)) << a << " on " << threads << " threads";
    EXPECT_EQ(m.env().executor.last_run_result, reference.env().executor.last_run_result);
  }
}

TEST(FastPaths, ACalculationThatFailsStopsAtTheSameStatement) {
  // The members before the failing one are stored, and the failing one's
  // assignments before the failing assignment; the message is the
  // interpreter's. A failing condition stores nothing of its member.
  struct Case {
    std::string fast, general;
  };
  const std::vector<Case> cases = {
      {" @FOR(L(I, J): C(I, J) = I; D(I, J) = 1 / (I * 200 + J - 30123));",
       " @FOR(L(I, J): C(I, J) = I + 0 * @SIZE(S); D(I, J) = 1 / (I * 200 + J - 30123));"},
      {" @FOR(L(I, J) | 1 / (I * 200 + J - 30123) #NE# 7: C(I, J) = I; D(I, J) = J);",
       " @FOR(L(I, J) | 1 / (I * 200 + J - 30123) #NE# 7 + 0 * @SIZE(S): C(I, J) = I; D(I, J) = J);"},
  };
  for (const Case& c : cases) {
    Model reference(with(CALCULATIONS, 9, c.general), 1);
    ASSERT_FALSE(reference.compiled);
    ASSERT_EQ(reference.message_numbers(), std::vector<int>{69});
    for (int threads : {1, 8}) {
      Model m(with(CALCULATIONS, 9, c.fast), threads);
      EXPECT_FALSE(m.compiled);
      // (The line the message lists is the model's own.)
      EXPECT_EQ(m.message_numbers(), reference.message_numbers()) << threads << " threads";
      EXPECT_NE(m.messages().find("     10]" + c.fast.substr(0, 20)), std::string::npos) << m.messages();
      EXPECT_EQ(m.values("C"), reference.values("C")) << c.fast << " on " << threads << " threads";
      EXPECT_EQ(m.values("D"), reference.values("D")) << c.fast << " on " << threads << " threads";
    }
  }
}

const std::vector<std::string> ARCS = {
    "MODEL:",
    "SETS:",
    " N /1..150/: W;",
    " A(N, N) | &1 #NE# &2 #AND# @MOD(7 * &1 + 13 * &2, 150) #LT# 9: X;",
    " F(N, A): Y;",
    "ENDSETS",
    "MIN = @SUM(F(K, I, J): Y(K, I, J));",
    "END",
};

TEST(FastPaths, SetConditionsGiveTheMembersOfTheSerialEvaluator) {
  // (F with a condition the fast code does not cover: its members enter one
  // by one.)
  const std::vector<std::string> general = with(
      with(ARCS, 3, " A(N, N) | &1 #NE# &2 #AND# @MOD(7 * &1 + 13 * &2, 150) #LT# 9 + 0 * @SIZE(N): X;"), 4,
      " F(N, A) | 1 + 0 * @SIZE(N): Y;");
  Model reference(general, 1);
  ASSERT_TRUE(reference.compiled) << reference.messages();
  std::int32_t skipped = 0;
  ASSERT_NE(tv::COMPILE_AND_GENERATE(reference.ws(), reference.env(), 0, nullptr, true, skipped, 0), 0);
  for (int threads : {1, 8}) {
    Model m(ARCS, threads);
    ASSERT_TRUE(m.compiled) << m.messages();
    ASSERT_NE(tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0), 0) << host().output;
    EXPECT_EQ(m.members("A"), reference.members("A")) << threads << " threads";
    EXPECT_EQ(m.members("F"), reference.members("F")) << threads << " threads";
    // The hash as one by one the members would have entered it.
    EXPECT_FALSE(m.buckets("F").empty());
    EXPECT_EQ(m.buckets("F"), reference.buckets("F")) << threads << " threads";
    EXPECT_EQ(m.buckets("A"), reference.buckets("A")) << threads << " threads";
    // The members are found by their tuples.
    tv::ModelAccess& t = tv::model_tables(m.ws(), m.env());
    const std::int32_t f = tv::NAMETAB_FIND(m.ws(), m.env(), m.env().compiler.tables.names[tv::NK_SET], "F");
    const std::vector<std::int32_t> tuples = m.members("F");
    for (std::size_t k = 0; k < tuples.size(); k += 3 * 97)
      EXPECT_EQ(t.member_index(f, &tuples[k]), static_cast<std::int32_t>(k / 3 + 1));
    EXPECT_EQ(m.env().generator.nonzeros, reference.env().generator.nonzeros);
  }
  // A condition that fails on one candidate fails as the serial evaluator
  // does: its message, then the set's.
  auto messages = [&](Model& m) {
    if (!m.compiled) return m.messages();
    host().output.clear();
    EXPECT_EQ(tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0), 0);
    return host().output;
  };
  Model failing(with(ARCS, 3, " A(N, N) | 1 / (&1 * 150 + &2 - 11000) #GT# 0: X;"), 8);
  Model serial(with(ARCS, 3, " A(N, N) | 1 / (&1 * 150 + &2 - 11000) #GT# 0 + 0 * @SIZE(N): X;"), 1);
  const std::string fast_messages = messages(failing);
  EXPECT_EQ(fast_messages, messages(serial));
  EXPECT_NE(fast_messages.find("Executor error in set condition"), std::string::npos) << fast_messages;
}

// A condition over the operations the fast code runs on many candidates at
// once (@IF, #NOT#, negation, functions, division, remainders of negative
// and of fractional numbers) keeps the members the serial evaluator keeps,
// in its order.
TEST(FastPaths, ConditionsOfEveryOperationKeepTheSerialMembers) {
  const std::string condition =
      "@IF(#NOT# (&1 #LE# 20), -@ABS(&1 - &2) / (@MOD(&2 * 5, 11) + 1) #GT# -3, &2 #EQ# 1 #OR# &1 #EQ# 7)"
      " #OR# @MOD(&1 - 3 * &2, -7) #EQ# -2 #OR# @MOD(&1 / 4, 2.5) #GT# 2.2";
  auto model = [&](const std::string& extra) {
    return std::vector<std::string>{"MODEL:",
                                    "SETS:",
                                    " N /1..150/: W;",
                                    " A(N, N) | " + condition + extra + ": X;",
                                    "ENDSETS",
                                    "CALC:",
                                    " @FOR(N(I): W(I) = @MOD(I * 5, 11) + 1);",
                                    " @WRITE(@SIZE(A), @NEWLINE(1));",
                                    "ENDCALC",
                                    "END"};
  };
  Model reference(model(" + 0 * @SIZE(N)"), 1);
  ASSERT_TRUE(reference.compiled) << reference.messages();
  ASSERT_GT(reference.members("A").size(), 2000u);
  for (int threads : {1, 8}) {
    Model m(model(""), threads);
    ASSERT_TRUE(m.compiled) << m.messages();
    EXPECT_EQ(m.members("A"), reference.members("A")) << threads << " threads";
    EXPECT_EQ(m.messages(), reference.messages());
  }
}

// Conditions whose first rejection comes late (after the first block of a
// million candidates, at the very last candidate, never) keep the members
// and the hash of the serial evaluator: the members before the first
// rejection were appended while the set still looked dense.
TEST(FastPaths, LateRejectionsKeepTheSerialHash) {
  for (const std::string condition : {"&1 #LE# 1000", "&1 + &2 #LT# 2200", "&1 #GE# 1"}) {
    auto model = [&](const std::string& extra) {
      return std::vector<std::string>{"MODEL:",
                                      "SETS:",
                                      " N /1..1100/;",
                                      " A(N, N) | " + condition + extra + ";",
                                      "ENDSETS",
                                      "CALC:",
                                      " @WRITE(@SIZE(A), @NEWLINE(1));",
                                      "ENDCALC",
                                      "END"};
    };
    Model reference(model(" + 0 * @SIZE(N)"), 1);
    ASSERT_TRUE(reference.compiled) << reference.messages();
    ASSERT_GT(reference.members("A").size(), 2u * 1048576u) << condition;
    for (int threads : {1, 8}) {
      Model m(model(""), threads);
      ASSERT_TRUE(m.compiled) << m.messages();
      EXPECT_EQ(m.members("A"), reference.members("A")) << condition << ", " << threads << " threads";
      EXPECT_EQ(m.buckets("A"), reference.buckets("A")) << condition << ", " << threads << " threads";
      EXPECT_EQ(m.env().generator.tables.hash_lookups, reference.env().generator.tables.hash_lookups) << condition;
      EXPECT_EQ(m.env().generator.tables.hash_rehashes, reference.env().generator.tables.hash_rehashes) << condition;
    }
  }
}

// Elements of product sets found from their parents' members: the loop's
// own member, a parent of the loop's set, a product's parents (a frame
// value, a loop's member, a lookup that finds nothing, a lookup whose
// component lies outside its set) give the rows of the general lookup (a
// subscript written as an expression).
TEST(FastPaths, ProductSetsFindTheirElementsAsTheHashDoes) {
  const tvtest::KeptScalarModel kept;
  const std::vector<std::string> model = {
      "MODEL:",
      "SETS:",
      " N /1..12/;",
      " K /1..3/: O;",
      " A(N, N) | &1 #NE# &2 #AND# @MOD(7 * &1 + 13 * &2, 12) #LT# 5: C;",
      " F(K, A): X;",
      "ENDSETS",
      "CALC:",
      " @FOR(A(I, J): C(I, J) = 1 + @MOD(I + 2 * J, 5));",
      " @FOR(K(Q): O(Q) = Q * 2);",
      "ENDCALC",
      "MIN = @SUM(F(Q, I, J): C(I, J) * X(Q, I, J));",
      "@FOR(K(Q): @FOR(N(M): @SUM(A(I, J) | I #EQ# M: X(Q, I, J) + 2 * X(Q, J, I)) >= O(Q)));",
      "@FOR(A(I, J): @SUM(K(Q): X(Q, I, J)) <= C(I, J));",
      "@FOR(K(Q): O(1) * X(Q, 2, 1) + C(1, 5) * X(Q, 1, 5) >= 1);",
      "END",
  };
  auto generated = [](const std::vector<std::string>& lines, std::vector<std::int32_t>& code, std::string& out) {
    Model m(lines, 1);
    ASSERT_TRUE(m.compiled) << m.messages();
    std::int32_t skipped = 0;
    host().output.clear();
    const bool ok = tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0) != 0;
    out = host().output;
    code.clear();
    if (!ok) return;
    const tv::ScalarModel& s = m.env().generator.scalar;
    const auto* w = reinterpret_cast<const std::int32_t*>(s.code);
    code.assign(w, w + s.code_count);
  };
  // The same subscripts as expressions, looked up in the set's hash.
  std::vector<std::string> looked_up = model;
  looked_up[11] = "MIN = @SUM(F(Q, I, J): C(I + 0, J) * X(Q + 0, I, J));";
  looked_up[12] = "@FOR(K(Q): @FOR(N(M): @SUM(A(I, J) | I #EQ# M: X(Q + 0, I, J) + 2 * X(Q + 0, J, I)) >= O(Q)));";
  // (whole numbers as subscripts, as expressions)
  looked_up[14] = "@FOR(K(Q): O(Q - Q + 1) * X(Q, Q - Q + 2, 1) + C(1, Q - Q + 5) * X(Q, Q - Q + 1, 5) >= 1);";
  std::vector<std::int32_t> fast, general;
  std::string fast_out, general_out;
  generated(model, fast, fast_out);
  generated(looked_up, general, general_out);
  ASSERT_FALSE(fast.empty()) << fast_out;
  EXPECT_EQ(fast, general);
  // A component outside its set: the same failure either way.
  std::vector<std::string> outside = model, outside_looked_up = model;
  outside[12] = "@FOR(N(Q): @SUM(A(I, J) | I #EQ# Q: X(Q, I, J)) >= 1);";
  outside_looked_up[12] = "@FOR(N(Q): @SUM(A(I, J) | I #EQ# Q: X(Q + 0, I, J)) >= 1);";
  generated(outside, fast, fast_out);
  generated(outside_looked_up, general, general_out);
  EXPECT_TRUE(fast.empty());
  // (but for the model line they list, which is the model's own)
  auto without_lines = [](std::string text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (line.find("13]") == std::string::npos && line.find("15]") == std::string::npos) out += line + "\n";
      at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
  };
  EXPECT_EQ(without_lines(fast_out), without_lines(general_out));
  EXPECT_NE(fast_out.find("Subscript out of range"), std::string::npos) << fast_out;
  // A whole number outside its set, likewise.
  outside = model, outside_looked_up = model;
  outside[14] = "@FOR(K(Q): X(Q, 13, 1) >= 1);";
  outside_looked_up[14] = "@FOR(K(Q): X(Q, Q - Q + 13, 1) >= 1);";
  generated(outside, fast, fast_out);
  generated(outside_looked_up, general, general_out);
  EXPECT_TRUE(fast.empty());
  EXPECT_EQ(without_lines(fast_out), without_lines(general_out));
  EXPECT_NE(fast_out.find("Subscript out of range"), std::string::npos) << fast_out;
}

TEST(FastPaths, LongLoopsDefineTheRowsOfOneThread) {
  const std::vector<std::string> model = {
      "MODEL:",
      "SETS:",
      " S /1..100/;",
      " C(S, S): X, Z, R;",
      "ENDSETS",
      "MIN = @SUM(C(I, J): X(I, J) + Z(I, J));",
      "@FOR(C(I, J) | I #NE# J: [ROW] X(I, J) + Z(J, I) >= I / J);",
      "@FOR(C(I, J): R(I, J) - X(I, J) <= 1; Z(I, J) <= 5);",
      "@FOR(C(I, J): @BIN(Z(I, J)));",
      "@FOR(C(I, J) | I #LT# J: @BND(-1, R(I, J), I));",
      "@FOR(C(I, J): @FREE(X(I, J)));",
      "END",
  };
  const tvtest::KeptScalarModel kept;
  std::vector<std::int32_t> first_code;
  std::string first_listing;
  for (int threads : {1, 8}) {
    Model m(model, threads);
    ASSERT_TRUE(m.compiled) << m.messages();
    std::int32_t skipped = 0;
    ASSERT_NE(tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0), 0) << host().output;
    const tv::ScalarModel& s = m.env().generator.scalar;
    const auto* w = reinterpret_cast<const std::int32_t*>(s.code);
    std::vector<std::int32_t> code(w, w + s.code_count);
    host().output.clear();
    tv::DUMP_SCALAR_MODEL(m.ws(), m.env());
    if (first_code.empty()) {
      first_code = code;
      first_listing = host().output;
      EXPECT_GT(m.env().generator.integer_var_count, 0);
      continue;
    }
    EXPECT_EQ(code, first_code);
    EXPECT_EQ(host().output, first_listing);
  }
}

}  // namespace
