// The rows of @POSD statements: one semidefinite block a statement with one
// triple per element of the lower triangle, a symmetry row per off-diagonal
// pair of a square matrix, and the matrices that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_fixture.h"
#include "generator/generate_model.h"
#include "generator/scalar_model.h"
#include "kernel/params.h"
#include "model/model_state.h"
#include "pelka.h"

namespace {

using tvtest::host;

struct Matrix {
  const char* name;
  const char* set;  // the membership of M(V, V)
  int triples;      // elements of the block
  int symmetry;     // symmetry rows
};

std::vector<std::string> model(const char* set, const char* extra = "") {
  return {"MODEL:",
          "SETS:",
          " V /1..3/;",
          std::string(" M(V, V)") + set + ": X;",
          "ENDSETS",
          "MAX = @SUM(M(I, J): X(I, J));",
          "@SUM(V(I): X(I, I)) = 1;",
          extra,
          "@POSD(X);",
          "END"};
}

struct Generated {
  tvtest::CompiledModel m;
  bool ok;
  explicit Generated(const std::vector<std::string>& lines) : m(lines) {
    std::int32_t skipped = 0;
    host().output.clear();
    ok = tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0) != 0;
  }
  ~Generated() { tv::RLSGENERATED(m.ws(), m.env()); }
};

// Each shape gives one block whose triples (variable, i, j) lie in the
// lower triangle, i >= j, every element once.
TEST(PosdRows, EachMatrixGivesOneBlockOfItsLowerTriangle) {
  const std::vector<Matrix> cases = {
      {"square", "", 6, 3},
      {"lower", " | &2 #LE# &1", 6, 0},
      {"upper, passed transposed", " | &2 #GE# &1", 6, 0},
      {"sparse lower", " | &2 #EQ# &1 #OR# &1 #EQ# 3", 5, 0},
      {"diagonal, as lower", " | &2 #EQ# &1", 3, 0},
  };
  for (const Matrix& c : cases) {
    Generated g(model(c.set));
    ASSERT_TRUE(g.ok) << c.name << "\n" << host().output;
    const tv::GeneratorState& gen = g.m.env().generator;
    const tv::ScalarModel& s = gen.scalar;
    EXPECT_EQ(gen.posd_rows, 1) << c.name;
    EXPECT_EQ(gen.extra_rows, c.symmetry) << c.name;
    const std::int32_t* code = tv::heap<std::int32_t>(s.code);
    const std::int32_t* start = tv::heap<std::int32_t>(s.row_start);
    const std::int32_t* length = tv::heap<std::int32_t>(s.row_length);
    const char* type = tv::heap<char>(s.row_type);
    // The block follows the model's row, then the symmetry rows.
    const std::int32_t block = s.row_count - 1 - c.symmetry;
    ASSERT_GE(block, 1) << c.name;
    const std::int32_t* b = code + start[block];
    EXPECT_EQ(type[block], 'G');
    EXPECT_EQ(b[0], PX_INS_EP_POSD) << c.name;
    EXPECT_EQ(b[1], 3) << c.name;
    EXPECT_EQ(b[2], c.triples) << c.name;
    EXPECT_EQ(length[block], 3 * c.triples + 3) << c.name;
    std::vector<bool> seen(9, false);
    for (int t = 0; t < c.triples; ++t) {
      const std::int32_t i = b[3 + 3 * t + 1], j = b[3 + 3 * t + 2];
      EXPECT_GE(i, j) << c.name;
      EXPECT_FALSE(seen[static_cast<std::size_t>(3 * i + j)]) << c.name;
      seen[static_cast<std::size_t>(3 * i + j)] = true;
    }
    for (std::int32_t r = block + 1; r < s.row_count; ++r) {
      EXPECT_EQ(type[r], 'E');
      EXPECT_EQ(length[r], 5);
      EXPECT_EQ(code[start[r]], PX_INS_PUSHVAR);
      EXPECT_EQ(code[start[r] + 4], PX_INS_MINUS);
    }
    // The library counts the block as a cone row, not as a nonlinear one.
    int vars = 0, cons = 0, cones = 0, nz = 0, qc = 0, cone_nz = 0, nl = 0, nlo = 0, a = 0, bb = 0, cc = 0;
    ASSERT_EQ(PXgetDimensions(reinterpret_cast<pxModel>(g.m.env().run.px_model), &vars, &cons, &cones, &nz, &qc,
                              &cone_nz, &nl, &nlo, &a, &bb, &cc),
              0);
    EXPECT_EQ(cones, 1) << c.name;
    EXPECT_EQ(cone_nz, c.triples) << c.name;
    EXPECT_EQ(nl, 0) << c.name;
  }
}

// A matrix with elements on both sides of the diagonal that is not the
// whole square, and a matrix of data, are refused with message 362; a model
// loaded row by row as a linear program cannot carry a block (message 235).
TEST(PosdRows, MatricesThatAreNoneAreRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* text;
  };
  std::vector<std::string> data = model("");
  data.insert(data.begin() + 5, {"DATA:", " X = 1 0 0 0 1 0 0 0 1;", "ENDDATA"});
  const std::vector<Case> cases = {
      {"both sides", model(" | &2 #NE# &1 #OR# &1 #EQ# 1"), "  Invalid use of @POSD."},
      {"data", data, "  Invalid use of @POSD."},
  };
  for (const Case& c : cases) {
    Generated g(c.lines);
    EXPECT_FALSE(g.ok) << c.name;
    EXPECT_NE(host().output.find(c.text), std::string::npos) << c.name << "\n" << host().output;
  }
  tvtest::CompiledModel m(model(" | &2 #LE# &1"));
  tv::icell(m.env(), tv::prm::LINEAR) = 1;
  std::int32_t skipped = 0;
  host().output.clear();
  EXPECT_EQ(tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0), 0);
  EXPECT_NE(host().output.find("may not be generated as a\n  linear program"), std::string::npos) << host().output;
  tv::RLSGENERATED(m.ws(), m.env());
}

}  // namespace
