// Derivatives of instruction code: reverse mode, forward mode and
// differences agree; Hessian-vector products and the coloured recovery of
// a row's Hessian match differences of the gradient; kinks are marked.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "code/derivatives.h"
#include "problem_text.h"

namespace {

using pelka::EvalContext;
using pelka::RowTape;

// Holds the constants and the instruction code of one expression. The context from ctx() points
// into numbers, so it is usable only while this Row lives and numbers is not resized. n_vars is
// fixed at 3 to match the variables that row_of declares and the points of length 3.
struct Row {
  std::vector<double> numbers;
  std::vector<int> code;
  EvalContext ctx() const {
    EvalContext c;
    c.numbers = numbers.data();
    c.n_numbers = static_cast<std::int64_t>(numbers.size());
    c.n_vars = 3;
    return c;
  }
};

// Parses the expression as the objective of a problem in three free variables. All three are
// declared even if the expression leaves some out, so x1, x2, x3 always have indices 0, 1, 2.
Row row_of(const std::string& expression) {
  const pxtest::ProblemText p = pxtest::parse_problem_text("VAR x1 -inf inf\nVAR x2 -inf inf\nVAR x3 -inf inf\nMIN = " +
                                                           expression);
  Row r;
  // The constants are copied whole because the code refers to them by position; only the
  // objective's slice of the code is taken.
  r.numbers = p.model.b.numbers;
  r.code.assign(p.model.b.code.begin() + p.model.obj_start,
                p.model.b.code.begin() + p.model.obj_start + p.model.obj_length);
  return r;
}

// Evaluates the code directly, without a tape, which gives the tests a value that does not depend
// on RowTape.
double value_at(const Row& r, std::vector<double> x) {
  std::vector<double> stack;
  double v = 0;
  EXPECT_EQ(pelka::evaluate(r.ctx(), r.code.data(), static_cast<std::int64_t>(r.code.size()), x.data(), v, stack), 0);
  return v;
}

// The full gradient over x1..x3 from the tape.
std::vector<double> tape_gradient(RowTape& t, const Row& r, const std::vector<double>& x) {
  // The tape works on its own variables, in the order of vars(). The loop scatters local into the
  // full vector: with vars() = {0, 2}, local[1] goes to full[2] and full[1] stays 0.
  std::vector<double> local(t.vars().size()), full(3, 0.0);
  double v = 0;
  EXPECT_EQ(t.gradient(r.ctx(), x.data(), v, local.data()), 0);
  for (std::size_t k = 0; k < local.size(); ++k) full[static_cast<std::size_t>(t.vars()[k])] = local[k];
  return full;
}

// Points used with these rows must keep x2 nonzero (x1^3/x2) and x2 + 3 positive (logb and the
// power with exponent x3).
const char* const ROWS[] = {
    "x1*x2*exp(x3) + sin(x1)^2 - ln(x2 + 5)",
    "x1^3/x2 + sqrt(x3^2 + 1)",
    "atan2(x1, x2) + x3*x3*x1",
    "psn(x1) + (x2 + 3)^x3 + logb(x2 + 3, 2)",
    "sum(x1, x2)*avg(x2, x3) + lsq(x1, x3) + sumprod(1, x1, x2)",
    "ep_nrm(0, 2, x1)*x2 + tanh(x3)*cosh(x1)",
    "lnx(x2 + 4) + xexpnax(x1, x3) + npv(0.1, x1*x2)",
};

TEST(Derivatives, ReverseForwardAndDifferencesAgree) {
  const std::vector<std::vector<double>> points = {{0.7, 1.3, -0.4}, {-1.2, 2.5, 0.9}};
  for (const char* e : ROWS) {
    const Row r = row_of(e);
    RowTape t;
    ASSERT_EQ(t.record(r.ctx(), r.code.data(), static_cast<std::int64_t>(r.code.size())), 0) << e;
    // Recording takes no point, so one tape has to serve both points.
    for (const auto& x : points) {
      double v = 0;
      ASSERT_EQ(t.value(r.ctx(), x.data(), v), 0);
      EXPECT_NEAR(v, value_at(r, x), 1e-12 * (1 + std::fabs(v))) << e;
      const std::vector<double> g = tape_gradient(t, r, x);
      for (int j = 0; j < 3; ++j) {
        // Forward mode: one pass of the evaluator with a direction.
        std::vector<pelka::Tangent> tx = {{x[0], 0}, {x[1], 0}, {x[2], 0}};
        // Seeding direction j with 1 makes out.d the partial derivative by x(j+1). Three such
        // passes give what one reverse pass returned in g.
        tx[static_cast<std::size_t>(j)].d = 1;
        std::vector<pelka::Tangent> stack;
        pelka::Tangent out;
        ASSERT_EQ(
            pelka::evaluate(r.ctx(), r.code.data(), static_cast<std::int64_t>(r.code.size()), tx.data(), out, stack), 0);
        EXPECT_NEAR(out.d, g[static_cast<std::size_t>(j)], 1e-9 * (1 + std::fabs(out.d))) << e << " d/dx" << j + 1;
        // Central differences.
        const double h = 1e-6;
        std::vector<double> up = x, down = x;
        up[static_cast<std::size_t>(j)] += h;
        down[static_cast<std::size_t>(j)] -= h;
        const double fd = (value_at(r, up) - value_at(r, down)) / (2 * h);
        // The tolerance is looser than for forward mode: dividing by 2h magnifies rounding of
        // about 1e-16 in the values to about 1e-10, besides the truncation error of the
        // difference.
        EXPECT_NEAR(fd, g[static_cast<std::size_t>(j)], 1e-6 * (1 + std::fabs(fd))) << e << " d/dx" << j + 1;
      }
    }
  }
}

TEST(Derivatives, HessianProductsAndTheColouredHessianMatchDifferences) {
  const std::vector<double> x = {0.7, 1.3, -0.4};
  for (const char* e : ROWS) {
    const Row r = row_of(e);
    RowTape t;
    ASSERT_EQ(t.record(r.ctx(), r.code.data(), static_cast<std::int64_t>(r.code.size())), 0);
    // From here on rows and columns of the Hessian are positions in t.vars(), not model indices; x
    // itself stays indexed by the model's variables.
    const std::size_t k = t.vars().size();
    // The Hessian column by column from differences of the gradient.
    std::vector<std::vector<double>> h(k, std::vector<double>(k, 0.0));
    for (std::size_t c = 0; c < k; ++c) {
      const double step = 1e-5;
      std::vector<double> up = x, down = x;
      up[static_cast<std::size_t>(t.vars()[c])] += step;
      down[static_cast<std::size_t>(t.vars()[c])] -= step;
      // Only one level of differencing is needed, since the gradient comes from the tape; the
      // first test checks that gradient independently.
      const std::vector<double> gu = tape_gradient(t, r, up), gd = tape_gradient(t, r, down);
      for (std::size_t i = 0; i < k; ++i)
        h[i][c] = (gu[static_cast<std::size_t>(t.vars()[i])] - gd[static_cast<std::size_t>(t.vars()[i])]) / (2 * step);
    }
    // Products with unit vectors give the columns.
    for (std::size_t c = 0; c < k; ++c) {
      std::vector<double> s(k, 0.0), hs(k, 0.0);
      s[c] = 1;
      ASSERT_EQ(t.hessian_vector(r.ctx(), x.data(), s.data(), hs.data()), 0);
      for (std::size_t i = 0; i < k; ++i) EXPECT_NEAR(hs[i], h[i][c], 2e-5 * (1 + std::fabs(h[i][c]))) << e;
    }
    // Every nonzero lies in the pattern; one product per colour recovers it.
    std::vector<std::pair<std::int32_t, std::int32_t>> pattern;
    ASSERT_TRUE(t.hessian_pattern(pattern, 1000));
    // The pattern holds the lower triangle as (row, column), so only c <= i is looked up. The
    // check goes one way: the pattern may list entries that are zero at this x, and differences up
    // to 1e-6 count as noise.
    for (std::size_t i = 0; i < k; ++i)
      for (std::size_t c = 0; c <= i; ++c)
        if (std::fabs(h[i][c]) > 1e-6) {
          const auto at = std::make_pair(static_cast<std::int32_t>(i), static_cast<std::int32_t>(c));
          EXPECT_NE(std::find(pattern.begin(), pattern.end(), at), pattern.end()) << e << " (" << i << "," << c << ")";
        }
    std::vector<std::int32_t> colour;
    const int colours = pelka::colour_columns(static_cast<std::int32_t>(k), pattern, colour);
    for (int c = 0; c < colours; ++c) {
      std::vector<double> s(k, 0.0), hs(k, 0.0);
      // The seed is the sum of the unit vectors of all columns of colour c, so hs[i] is the sum of
      // row i's entries in those columns.
      for (std::size_t j = 0; j < k; ++j) s[j] = colour[j] == c ? 1.0 : 0.0;
      ASSERT_EQ(t.hessian_vector(r.ctx(), x.data(), s.data(), hs.data()), 0);
      for (auto [i, j] : pattern) {
        // An entry is read in the pass of its column's colour. There hs[i] equals H[i][j] only if
        // no other column of that colour has an entry in row i, counting the upper triangle as
        // well; a bad colouring would add a second entry and miss want.
        if (colour[static_cast<std::size_t>(j)] != c) continue;
        const double want = h[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        EXPECT_NEAR(hs[static_cast<std::size_t>(i)], want, 2e-5 * (1 + std::fabs(want))) << e;
      }
    }
  }
}

TEST(Derivatives, ColouringSharesColumnsThatNeverMeet) {
  // The same vector goes through calls with 5, 3 and 4 columns, so each call has to replace the
  // earlier result.
  std::vector<std::int32_t> colour;
  // A diagonal Hessian (a sum of squares) needs one product.
  EXPECT_EQ(pelka::colour_columns(5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, colour), 1);
  // A dense one needs one per column.
  EXPECT_EQ(pelka::colour_columns(3, {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}}, colour), 3);
  // A chain x0-x1-x2-x3: columns two apart still share row entries.
  const int chain = pelka::colour_columns(4, {{1, 0}, {2, 1}, {3, 2}}, colour);
  // Row 1 meets columns 0 and 2, and its own diagonal counts as taken although the pattern does
  // not list it, hence three colours. Without the diagonal two would do: 0, 0, 1, 1. Column 3
  // meets only columns 1 and 2, so it can reuse the colour of column 0.
  EXPECT_EQ(chain, 3);
  EXPECT_NE(colour[0], colour[2]);
  EXPECT_EQ(colour[0], colour[3]);
}

TEST(Derivatives, KinksAreMarkedAndConstantsFolded) {
  struct Case {
    const char* expression;
    bool nonsmooth;
  };
  // The mark belongs to the expression, not to a point: abs(x1) is marked wherever x1 lies. In the
  // last case abs(-3) folds to the constant 3, and no kink is left on the tape.
  for (const Case& c : {Case{"abs(x1) + x2", true}, Case{"max(x1, x2, x3)", true}, Case{"floor(x1)*x2", true},
                        Case{"x1*exp(x2)", false}, Case{"x1 + abs(-3)", false}}) {
    const Row r = row_of(c.expression);
    RowTape t;
    ASSERT_EQ(t.record(r.ctx(), r.code.data(), static_cast<std::int64_t>(r.code.size())), 0);
    EXPECT_EQ(t.nonsmooth(), c.nonsmooth) << c.expression;
  }
  // A constant part outside its domain cannot record.
  const Row bad = row_of("x1 + ln(0 - 1)");
  // 0 - 1 folds to -1, whose logarithm does not exist, so the error comes from record() before any
  // point is given.
  RowTape t;
  EXPECT_EQ(t.record(bad.ctx(), bad.code.data(), static_cast<std::int64_t>(bad.code.size())), PXERR_NUMERIC_ERROR);
}

}  // namespace
