// Orderings of the matrix: permutations of rows and columns, the
// lower-triangular one, and the block orderings of each decomposition.
#include "library_fixture.h"

namespace {

using pxtest::CodeModel;
using pxtest::Library;

// A linear model of rows over variables, all coefficients 1.
int load_rows(pxModel m, int n_vars, const std::vector<std::vector<int>>& rows) {
  CodeModel cm;
  cm.variables(n_vars);
  // The objective uses variable 0 only. The orders and blocks expected below follow from the rows
  // alone.
  cm.objective(PX_MIN, [](auto& b) { b.linear({{0, 1.0}}, 0.0); });
  for (const auto& r : rows)
    cm.row('L', [&](auto& b) {
      std::vector<std::pair<int, double>> terms;
      for (int j : r) terms.emplace_back(j, 1.0);
      b.linear(terms, -1.0);
    });
  return cm.load(m);
}

// The four arrays an ordering call fills, sized here beforehand for n columns and m rows. An order
// array holds the index found at each place, and its position array is the inverse, giving the
// place of each index.
struct Orders {
  std::vector<int> col_order, row_order, col_position, row_position;
  Orders(int n, int m) : col_order(n), row_order(m), col_position(n), row_position(m) {}
};

// Sorting a copy of each order must give 0, 1, 2 and so on, so no index is missing or repeated.
// Then position[order[k]] must be k, which ties the two arrays together.
void expect_permutations(const Orders& o) {
  for (const auto& [order, position] :
       {std::pair{&o.col_order, &o.col_position}, std::pair{&o.row_order, &o.row_position}}) {
    std::vector<int> sorted = *order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < sorted.size(); ++k) EXPECT_EQ(sorted[k], static_cast<int>(k));
    for (std::size_t k = 0; k < order->size(); ++k)
      EXPECT_EQ((*position)[static_cast<std::size_t>((*order)[k])], static_cast<int>(k));
  }
}

TEST(Orderings, LowerTriangularOrderLeavesNothingAboveTheDiagonalOfATriangularMatrix) {
  // A triangular matrix with its rows and columns shuffled.
  const std::vector<std::vector<int>> rows = {{1, 3, 0}, {3}, {0, 2, 1, 3}, {3, 1}};
  Library lib;
  ASSERT_EQ(load_rows(lib.model, 4, rows), 0);
  Orders o(4, 4);
  ASSERT_EQ(PXfindLtf(lib.model, o.col_order.data(), o.row_order.data(), o.col_position.data(), o.row_position.data()),
            0);
  expect_permutations(o);
  // An entry lies on or below the diagonal when its column's place is not after its row's place.
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (int j : rows[i]) EXPECT_LE(o.col_position[j], o.row_position[i]) << "row " << i << " column " << j;
  // The order is forced: row 1 has a single entry, column 3, so both go first. Without column 3,
  // row 3 has only column 1 left, then row 0 has column 0 and row 2 has column 2.
  EXPECT_EQ(o.row_order[0], 1);
  EXPECT_EQ(o.col_order[0], 3);

  SKIP_WITHOUT_NETLIB();
  Library net;
  ASSERT_EQ(PXreadMPSFile(net.model, (pxtest::netlib_dir() + "/sc105.mps.gz").c_str(), PX_MPS_FORMAT_FIXED), 0);
  int n = 0, m = 0;
  PXgetInfo(net.model, PX_IINFO_NUM_VARS, &n);
  PXgetInfo(net.model, PX_IINFO_NUM_CONS, &m);
  Orders big(n, m);
  ASSERT_EQ(
      PXfindLtf(net.model, big.col_order.data(), big.row_order.data(), big.col_position.data(), big.row_position.data()),
      0);
  // Only the permutations are checked here, since a general matrix need not have a triangular
  // order.
  expect_permutations(big);
}

TEST(Orderings, BlockOrderingsOfEachDecomposition) {
  struct Case {
    const char* what;
    int decomposition, requested;
    std::vector<std::vector<int>> rows;
    int n_vars;
    // Block 0 marks the linking part, and also a column that no row uses.
    std::vector<int> row_block, col_block;  // what the structure comes out as
  };
  // In the first case rows 0 and 2 share column 1, rows 1 and 3 share column 2, and column 4 is in
  // no row. In the third, row 4 touches columns 0 and 2 of different blocks, so it links them. In
  // the fourth, column 4 does so through rows 1 and 3.
  const std::vector<Case> cases = {
      {"independent", 1, 0, {{0, 1}, {2}, {1}, {3, 2}}, 5, {1, 2, 1, 2}, {1, 1, 2, 2, 0}},
      {"independent, merged", 1, 2, {{0}, {1}, {2}, {3}}, 4, {1, 2, 1, 2}, {1, 2, 1, 2}},
      {"linking row", 2, 2, {{0, 1}, {1}, {2, 3}, {3}, {0, 2}}, 4, {1, 1, 2, 2, 0}, {1, 1, 2, 2}},
      {"linking column", 4, 2, {{0, 1}, {1, 4}, {2, 3}, {3, 4}}, 5, {1, 1, 2, 2}, {1, 1, 2, 2, 0}},
  };
  for (const Case& c : cases) {
    Library lib;
    ASSERT_EQ(load_rows(lib.model, c.n_vars, c.rows), 0);
    ASSERT_EQ(PXsetModelIntParameter(lib.model, 8016, c.decomposition), 0);
    const int m = static_cast<int>(c.rows.size());
    Orders o(c.n_vars, m);
    // A copy, because the call takes a pointer to a modifiable int and the case is const.
    int requested = c.requested;
    ASSERT_EQ(PXdisplayBlockStructure(lib.model, &requested, o.col_order.data(), o.row_order.data(),
                                      o.col_position.data(), o.row_position.data()),
              0)
        << c.what;
    expect_permutations(o);
    int blocks = 0;
    std::vector<int> row_block(m), col_block(c.n_vars);
    ASSERT_EQ(PXgetBlockStructure(lib.model, &blocks, row_block.data(), col_block.data(), nullptr), 0);
    // Two blocks and the linking part, which counts even when it is empty, as in the merged case.
    EXPECT_EQ(blocks, 3) << c.what;
    EXPECT_EQ(row_block, c.row_block) << c.what;
    EXPECT_EQ(col_block, c.col_block) << c.what;
    // Block by block, the linking part last.
    auto rank = [](int b) { return b == 0 ? 1000 : b; };
    // Neighbours may share a block but never step back to a lower rank. Rank 1000 puts block 0
    // behind the numbered blocks.
    for (int k = 1; k < m; ++k)
      EXPECT_LE(rank(row_block[o.row_order[k - 1]]), rank(row_block[o.row_order[k]])) << c.what;
    for (int k = 1; k < c.n_vars; ++k)
      EXPECT_LE(rank(col_block[o.col_order[k - 1]]), rank(col_block[o.col_order[k]])) << c.what;
  }
  // The model's own row blocks: a column of two blocks links them.
  Library lib;
  ASSERT_EQ(load_rows(lib.model, 4, {{0, 1}, {1, 2}, {2, 3}}), 0);
  const int user[] = {1, 2, 2};
  // Only the rows get blocks, and the count of 3 includes the linking part. The columns' blocks
  // are derived from the rows.
  ASSERT_EQ(PXloadBlockStructure(lib.model, 3, user, nullptr, 0), 0);
  ASSERT_EQ(PXsetModelIntParameter(lib.model, 8016, 5), 0);
  Orders o(4, 3);
  int requested = 0;
  ASSERT_EQ(PXdisplayBlockStructure(lib.model, &requested, o.col_order.data(), o.row_order.data(),
                                    o.col_position.data(), o.row_position.data()),
            0);
  std::vector<int> col_block(4);
  int blocks = 0;
  ASSERT_EQ(PXgetBlockStructure(lib.model, &blocks, nullptr, col_block.data(), nullptr), 0);
  EXPECT_EQ(blocks, 3);
  // Column 1 is in row 0 of block 1 and row 1 of block 2, so it links. Column 2 is in rows 1 and
  // 2, both of block 2, and stays there.
  EXPECT_EQ(col_block, (std::vector<int>{1, 0, 2, 2}));
  EXPECT_EQ(o.col_order.back(), 1);
  // The same model and arrays were accepted with 5, so the refusal comes from the value 3 alone.
  ASSERT_EQ(PXsetModelIntParameter(lib.model, 8016, 3), 0);
  EXPECT_EQ(PXdisplayBlockStructure(lib.model, &requested, o.col_order.data(), o.row_order.data(),
                                    o.col_position.data(), o.row_position.data()),
            PXERR_INVALID_PARAMETER);
}

}  // namespace
