// The combinatorial steps of the fixed-variable reduction on small graphs, and
// the integer roundings of the root search.
#include <gtest/gtest.h>

#include <vector>

#include "generator/root_solver.h"
#include "generator/transversal.h"

namespace {

// Rows given as lists of variables.
struct Rows {
  explicit Rows(const std::vector<std::vector<std::int32_t>>& rows, std::int32_t variables) {
    for (const auto& r : rows) {
      start.push_back(static_cast<std::int32_t>(entries.size()));
      length.push_back(static_cast<std::int32_t>(r.size()));
      entries.insert(entries.end(), r.begin(), r.end());
    }
    in = tv::Incidence{variables, static_cast<std::int32_t>(rows.size()), entries.data(), start.data(), length.data()};
  }
  std::vector<std::int32_t> entries, start, length;
  tv::Incidence in;
};

const tv::EligibleFn every = [](std::int32_t, std::int32_t) { return 1; };
const tv::PollFn never = [] { return false; };

TEST(Transversal, MatchesAsManyRowsAsItCan) {
  // Two rows with the one same variable: it goes to one of them.
  Rows same({{1}, {1}}, 1);
  tv::Transversal t = tv::TRNREC(same.in, every, never);
  EXPECT_EQ(t.pairs, 1);
  EXPECT_EQ(t.assignment[1], 1);
  // Row 1 takes x1 cheaply; row 2 = {x1} needs the augmenting path that
  // moves row 1 to x2.
  Rows path({{1, 2}, {1}}, 2);
  t = tv::TRNREC(path.in, every, never);
  EXPECT_EQ(t.pairs, 2);
  EXPECT_EQ(t.assignment[1], 2);
  EXPECT_EQ(t.assignment[2], 1);
  // An ineligible variable is never taken; a row that cannot be classed
  // for a variable says so.
  t = tv::TRNREC(
      path.in, [](std::int32_t p, std::int32_t v) { return p == 1 && v == 2 ? -1 : 1; }, never);
  EXPECT_EQ(t.pairs, 1);
  EXPECT_TRUE(t.unclassed);
  EXPECT_EQ(t.assignment[2], 0);
  // A stop ends the search with nothing matched.
  t = tv::TRNREC(path.in, every, [] { return true; });
  EXPECT_TRUE(t.stopped);
  EXPECT_EQ(t.pairs, 0);
}

// A graph from lists of edges per node.
struct Edges {
  explicit Edges(const std::vector<std::vector<std::int32_t>>& lists) {
    for (const auto& l : lists) {
      first.push_back(static_cast<std::int32_t>(edges.size()));
      edges.insert(edges.end(), l.begin(), l.end());
      last.push_back(static_cast<std::int32_t>(edges.size()) - 1);
    }
    g = tv::Graph{static_cast<std::int32_t>(lists.size()), first.data(), last.data(), edges.data()};
  }
  std::vector<std::int32_t> first, last, edges;
  tv::Graph g;
};

TEST(Blocks, DependenciesComeFirst) {
  // A chain: node k needs node k - 1.
  Edges chain({{1}, {1, 2}, {2, 3}, {3, 4}});
  tv::Blocks b = tv::STRONG_COMPONENTS(chain.g);
  EXPECT_EQ(b.count, 4);
  EXPECT_EQ(b.order, (std::vector<std::int32_t>{1, 2, 3, 4}));
  // A cycle of two is one block.
  Edges cycle({{2}, {1}});
  b = tv::STRONG_COMPONENTS(cycle.g);
  EXPECT_EQ(b.count, 1);
  EXPECT_EQ(b.block_start, (std::vector<std::int32_t>{0, 2}));
}

TEST(Blocks, SingleNodesThatNeedNoBlockMoveToTheFront) {
  // Nodes 1 and 2 form a block, and so do 6 and 7; 3 needs the first; 4
  // needs nothing; 5 needs 3.
  Edges g({{2}, {1}, {1, 3}, {4}, {3, 5}, {7}, {6}});
  tv::Blocks b = tv::STRONG_COMPONENTS(g.g);
  ASSERT_EQ(b.count, 5);
  EXPECT_EQ(b.order, (std::vector<std::int32_t>{2, 1, 3, 4, 5, 7, 6}));
  tv::BLOCK_REORDER(g.g, b);
  EXPECT_EQ(b.order, (std::vector<std::int32_t>{4, 2, 1, 7, 6, 3, 5}));
  EXPECT_EQ(b.block_start, (std::vector<std::int32_t>{0, 1, 3, 5, 6, 7}));
  // Nothing moves when the first multi-node block is the last one, or when
  // there are n - 1 blocks or more.
  Edges last({{1}, {3}, {4}, {2}});
  b = tv::STRONG_COMPONENTS(last.g);
  ASSERT_EQ(b.count, 2);
  const std::vector<std::int32_t> before = b.order;
  tv::BLOCK_REORDER(last.g, b);
  EXPECT_EQ(b.order, before);
  Edges singles({{1}, {2}});
  tv::Blocks s = tv::STRONG_COMPONENTS(singles.g);
  tv::BLOCK_REORDER(singles.g, s);
  EXPECT_EQ(s.order, (std::vector<std::int32_t>{1, 2}));
}

TEST(Roundings, HalvesAwayFromZeroAndBounded) {
  EXPECT_EQ(tv::ROUND_INT(2.5), 3.0);
  EXPECT_EQ(tv::ROUND_INT(-2.5), -3.0);
  EXPECT_EQ(tv::CEIL_INT(2.1), 3.0);
  EXPECT_EQ(tv::CEIL_INT(-2.1), -2.0);
  EXPECT_EQ(tv::FLOOR_INT(-2.1), -3.0);
  EXPECT_EQ(tv::FLOOR_INT(2.9), 2.0);
  EXPECT_EQ(tv::ROUND_INT(1e12), 2147483640.0);
  EXPECT_EQ(tv::CEIL_INT(-1e12), -2147483640.0);
  EXPECT_EQ(tv::FLOOR_INT(1e300), 2147483640.0);
}

}  // namespace
