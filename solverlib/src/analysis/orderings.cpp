// Orderings of the rows and columns of a model's constraint matrix (its
// linear coefficients and its nonlinear occurrences): a lower-triangular
// one, and block orderings that bring the model's independent or
// weakly linked parts together.
//
// Lower-triangular: the row with the fewest columns not placed yet comes
// next, then those columns; a row with one is on the diagonal, a row with
// none lies wholly below it, a row with more leaves columns above it.
//
// Block orderings, by the decomposition of PX_PARAM_BLOCK_DECOMPOSITION:
//  1 (and 0) independent blocks: the connected parts of the matrix;
//  2 linking rows: the densest rows are set apart until the rest falls
//    into the requested number of blocks (two when fewer are asked);
//  4 linking columns: the same with columns;
//  5 the row blocks the model was given (PXloadBlockStructure): a column
//    of one block's rows belongs to it, one of several blocks' links them.
// Blocks are numbered from 1; the linking rows and columns are block 0 and
// come last. With a requested count of 2 or more, blocks beyond it are
// merged, the smallest into the smallest. The structure found becomes the
// model's block structure (PXgetBlockStructure: blocks + 1 with block 0).
#include <algorithm>
#include <numeric>
#include <queue>
#include <vector>

#include "store/guard.h"
#include "store/params.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

// The matrix pattern both ways.
struct Pattern {
  std::int32_t rows = 0, cols = 0;
  std::vector<std::int64_t> row_start, col_start;
  std::vector<std::int32_t> row_cols, col_rows;
};

Pattern pattern_of(const Model& m) {
  const Analysis& a = m.analysis;
  Pattern p;
  p.rows = static_cast<std::int32_t>(a.con.size());
  p.cols = m.program.n_vars;
  p.row_start.push_back(0);
  std::vector<std::int32_t> vars;
  for (const RowForm& f : a.con) {
    vars.clear();
    for (std::int64_t k = 0; k < f.lin.count; ++k) vars.push_back(a.lin[static_cast<std::size_t>(f.lin.begin + k)].var);
    for (std::int64_t k = 0; k < a.quad_of(f).count; ++k) {
      vars.push_back(a.quad[static_cast<std::size_t>(a.quad_of(f).begin + k)].var1);
      vars.push_back(a.quad[static_cast<std::size_t>(a.quad_of(f).begin + k)].var2);
    }
    for (std::int64_t k = 0; k < a.nl_of(f).count; ++k)
      vars.push_back(a.nl[static_cast<std::size_t>(a.nl_of(f).begin + k)]);
    std::sort(vars.begin(), vars.end());
    vars.erase(std::unique(vars.begin(), vars.end()), vars.end());
    p.row_cols.insert(p.row_cols.end(), vars.begin(), vars.end());
    p.row_start.push_back(static_cast<std::int64_t>(p.row_cols.size()));
  }
  std::vector<std::int64_t> count(static_cast<std::size_t>(p.cols) + 1, 0);
  for (std::int32_t j : p.row_cols) ++count[static_cast<std::size_t>(j) + 1];
  for (std::size_t j = 0; j + 1 < count.size(); ++j) count[j + 1] += count[j];
  p.col_start = count;
  p.col_rows.resize(p.row_cols.size());
  for (std::int32_t i = 0; i < p.rows; ++i)
    for (std::int64_t k = p.row_start[static_cast<std::size_t>(i)]; k < p.row_start[static_cast<std::size_t>(i) + 1]; ++k)
      p.col_rows[static_cast<std::size_t>(count[static_cast<std::size_t>(p.row_cols[static_cast<std::size_t>(k)])]++)] = i;
  return p;
}

struct Orders {
  std::vector<std::int32_t> col_order, row_order, col_position, row_position;
};

Orders lower_triangular(const Pattern& p) {
  Orders o;
  o.col_position.assign(static_cast<std::size_t>(p.cols), -1);
  o.row_position.assign(static_cast<std::size_t>(p.rows), -1);
  std::vector<std::int64_t> left(static_cast<std::size_t>(p.rows));
  using Entry = std::pair<std::int64_t, std::int32_t>;  // columns left, row
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> next;
  for (std::int32_t i = 0; i < p.rows; ++i) {
    left[static_cast<std::size_t>(i)] = p.row_start[static_cast<std::size_t>(i) + 1] -
                                        p.row_start[static_cast<std::size_t>(i)];
    next.push({left[static_cast<std::size_t>(i)], i});
  }
  while (!next.empty()) {
    const auto [count, i] = next.top();
    next.pop();
    const auto r = static_cast<std::size_t>(i);
    if (o.row_position[r] >= 0 || count != left[r]) continue;  // placed, or an old entry
    o.row_position[r] = static_cast<std::int32_t>(o.row_order.size());
    o.row_order.push_back(i);
    for (std::int64_t k = p.row_start[r]; k < p.row_start[r + 1]; ++k) {
      const std::int32_t j = p.row_cols[static_cast<std::size_t>(k)];
      if (o.col_position[static_cast<std::size_t>(j)] >= 0) continue;
      o.col_position[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(o.col_order.size());
      o.col_order.push_back(j);
      for (std::int64_t q = p.col_start[static_cast<std::size_t>(j)]; q < p.col_start[static_cast<std::size_t>(j) + 1];
           ++q) {
        const auto other = static_cast<std::size_t>(p.col_rows[static_cast<std::size_t>(q)]);
        if (o.row_position[other] < 0) next.push({--left[other], static_cast<std::int32_t>(other)});
      }
    }
  }
  for (std::int32_t j = 0; j < p.cols; ++j)
    if (o.col_position[static_cast<std::size_t>(j)] < 0) {
      o.col_position[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(o.col_order.size());
      o.col_order.push_back(j);
    }
  return o;
}

struct UnionFind {
  std::vector<std::int32_t> parent;
  explicit UnionFind(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  std::int32_t find(std::int32_t x) {
    while (parent[static_cast<std::size_t>(x)] != x) {
      parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
      x = parent[static_cast<std::size_t>(x)];
    }
    return x;
  }
};

// Blocks of "items" (rows, or columns for linking columns) over the
// elements they hold: the items outside `linked` (by the order given, the
// first `kept` of them) join the elements they share into blocks. Returns
// per item and per element its block (0: linking or none).
void blocks_of(std::int32_t n_items, std::int32_t n_elements, const std::vector<std::int64_t>& start,
               const std::vector<std::int32_t>& elements, const std::vector<std::int32_t>& order, std::size_t kept,
               std::vector<std::int32_t>& item_block, std::vector<std::int32_t>& element_block, std::int32_t& blocks) {
  UnionFind uf(static_cast<std::size_t>(n_elements) + static_cast<std::size_t>(n_items));
  const auto item_node = [&](std::int32_t i) { return n_elements + i; };
  for (std::size_t k = 0; k < kept; ++k) {
    const std::int32_t i = order[k];
    for (std::int64_t q = start[static_cast<std::size_t>(i)]; q < start[static_cast<std::size_t>(i) + 1]; ++q)
      uf.parent[static_cast<std::size_t>(uf.find(elements[static_cast<std::size_t>(q)]))] = uf.find(item_node(i));
  }
  std::vector<std::int32_t> number(uf.parent.size(), 0);
  item_block.assign(static_cast<std::size_t>(n_items), 0);
  element_block.assign(static_cast<std::size_t>(n_elements), 0);
  blocks = 0;
  std::vector<char> in_block(static_cast<std::size_t>(n_items), 0);
  for (std::size_t k = 0; k < kept; ++k) in_block[static_cast<std::size_t>(order[k])] = 1;
  for (std::int32_t i = 0; i < n_items; ++i) {
    if (!in_block[static_cast<std::size_t>(i)]) continue;
    std::int32_t& b = number[static_cast<std::size_t>(uf.find(item_node(i)))];
    if (b == 0) b = ++blocks;
    item_block[static_cast<std::size_t>(i)] = b;
  }
  for (std::int32_t e = 0; e < n_elements; ++e)
    element_block[static_cast<std::size_t>(e)] = number[static_cast<std::size_t>(uf.find(e))];
}

// The number of blocks the first k items of the order make, for every k.
std::vector<std::int32_t> block_counts(std::int32_t n_items, std::int32_t n_elements,
                                       const std::vector<std::int64_t>& start, const std::vector<std::int32_t>& elements,
                                       const std::vector<std::int32_t>& order) {
  UnionFind uf(static_cast<std::size_t>(n_elements) + static_cast<std::size_t>(n_items));
  std::vector<char> has_item(uf.parent.size(), 0);
  std::vector<std::int32_t> counts{0};
  std::int32_t count = 0;
  std::vector<std::int32_t> roots;
  for (std::int32_t i : order) {
    roots.clear();
    for (std::int64_t q = start[static_cast<std::size_t>(i)]; q < start[static_cast<std::size_t>(i) + 1]; ++q)
      roots.push_back(uf.find(elements[static_cast<std::size_t>(q)]));
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    const std::int32_t node = n_elements + i;
    for (std::int32_t r : roots) {
      if (has_item[static_cast<std::size_t>(r)]) --count;
      uf.parent[static_cast<std::size_t>(r)] = node;
    }
    has_item[static_cast<std::size_t>(node)] = 1;
    ++count;
    counts.push_back(count);
  }
  (void)n_items;
  return counts;
}

// Merges blocks beyond `wanted` (the smallest into the smallest).
void merge_blocks(std::vector<std::int32_t>& a, std::vector<std::int32_t>& b, std::int32_t& blocks, std::int32_t wanted) {
  if (wanted < 2 || blocks <= wanted) return;
  std::vector<std::int64_t> size(static_cast<std::size_t>(blocks) + 1, 0);
  for (std::int32_t x : a) ++size[static_cast<std::size_t>(x)];
  for (std::int32_t x : b) ++size[static_cast<std::size_t>(x)];
  std::vector<std::int32_t> by_size(static_cast<std::size_t>(blocks));
  std::iota(by_size.begin(), by_size.end(), 1);
  std::stable_sort(by_size.begin(), by_size.end(), [&](std::int32_t x, std::int32_t y) {
    return size[static_cast<std::size_t>(x)] > size[static_cast<std::size_t>(y)];
  });
  std::vector<std::int32_t> target(static_cast<std::size_t>(blocks) + 1, 0);
  std::vector<std::int64_t> load(static_cast<std::size_t>(wanted) + 1, 0);
  for (std::int32_t blk : by_size) {
    std::int32_t best = 1;
    for (std::int32_t t = 2; t <= wanted; ++t)
      if (load[static_cast<std::size_t>(t)] < load[static_cast<std::size_t>(best)]) best = t;
    target[static_cast<std::size_t>(blk)] = best;
    load[static_cast<std::size_t>(best)] += size[static_cast<std::size_t>(blk)];
  }
  for (std::int32_t& x : a) x = target[static_cast<std::size_t>(x)];
  for (std::int32_t& x : b) x = target[static_cast<std::size_t>(x)];
  blocks = wanted;
}

// Blocks with linking items: the densest items are set apart until the
// others make at least `wanted` blocks.
void linked_blocks(std::int32_t n_items, std::int32_t n_elements, const std::vector<std::int64_t>& start,
                   const std::vector<std::int32_t>& elements, std::int32_t wanted, std::vector<std::int32_t>& item_block,
                   std::vector<std::int32_t>& element_block, std::int32_t& blocks) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(n_items));
  std::iota(order.begin(), order.end(), 0);
  auto size = [&](std::int32_t i) { return start[static_cast<std::size_t>(i) + 1] - start[static_cast<std::size_t>(i)]; };
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) { return size(x) < size(y); });
  const std::vector<std::int32_t> counts = block_counts(n_items, n_elements, start, elements, order);
  const std::int32_t target = std::max(wanted, 2);
  std::size_t kept = 0;
  for (std::size_t k = counts.size(); k-- > 0;)
    if (counts[k] >= target) {
      kept = k;
      break;
    }
  if (kept == 0) kept = order.size();  // the matrix does not split so: one block
  blocks_of(n_items, n_elements, start, elements, order, kept, item_block, element_block, blocks);
}

void order_by_block(const std::vector<std::int32_t>& block, std::int32_t blocks, std::vector<std::int32_t>& order,
                    std::vector<std::int32_t>& position) {
  order.clear();
  position.assign(block.size(), 0);
  for (std::int32_t b = 1; b <= blocks + 1; ++b) {
    const std::int32_t want = b <= blocks ? b : 0;
    for (std::size_t k = 0; k < block.size(); ++k)
      if (block[k] == want) {
        position[k] = static_cast<std::int32_t>(order.size());
        order.push_back(static_cast<std::int32_t>(k));
      }
  }
}

int block_structure(Model& m, int wanted, Orders& o) {
  const Pattern p = pattern_of(m);
  const int type = int_param(m.params, PX_PARAM_BLOCK_DECOMPOSITION);
  std::vector<std::int32_t> row_block, col_block;
  std::int32_t blocks = 0;
  switch (type) {
    case 0:
    case 1: {
      std::vector<std::int32_t> all(static_cast<std::size_t>(p.rows));
      std::iota(all.begin(), all.end(), 0);
      blocks_of(p.rows, p.cols, p.row_start, p.row_cols, all, all.size(), row_block, col_block, blocks);
      merge_blocks(row_block, col_block, blocks, wanted);
      break;
    }
    case 2:
      linked_blocks(p.rows, p.cols, p.row_start, p.row_cols, wanted, row_block, col_block, blocks);
      merge_blocks(row_block, col_block, blocks, wanted);
      break;
    case 4:
      linked_blocks(p.cols, p.rows, p.col_start, p.col_rows, wanted, col_block, row_block, blocks);
      merge_blocks(col_block, row_block, blocks, wanted);
      break;
    case 5: {
      const SideData& d = m.side;
      row_block = d.row_block;
      row_block.resize(static_cast<std::size_t>(p.rows), 0);
      blocks = std::max(0, d.n_blocks - 1);
      col_block.assign(static_cast<std::size_t>(p.cols), 0);
      for (std::int32_t j = 0; j < p.cols; ++j) {
        std::int32_t b = -1;
        for (std::int64_t q = p.col_start[static_cast<std::size_t>(j)];
             q < p.col_start[static_cast<std::size_t>(j) + 1]; ++q) {
          const std::int32_t rb = row_block[static_cast<std::size_t>(p.col_rows[static_cast<std::size_t>(q)])];
          if (rb == 0) continue;
          b = b < 0 || b == rb ? rb : 0;
        }
        col_block[static_cast<std::size_t>(j)] = std::max(b, 0);
      }
      break;
    }
    default: return PXERR_INVALID_PARAMETER;
  }
  order_by_block(row_block, blocks, o.row_order, o.row_position);
  order_by_block(col_block, blocks, o.col_order, o.col_position);
  SideData& d = m.side;
  d.n_blocks = blocks + 1;
  d.row_block = row_block;
  d.col_block = col_block;
  d.block_type = type;
  return PXERR_NO_ERROR;
}

void put_orders(const Orders& o, int* col_order, int* row_order, int* col_position, int* row_position) {
  put(col_order, o.col_order);
  put(row_order, o.row_order);
  put(col_position, o.col_position);
  put(row_position, o.row_position);
}

Model* loaded(pxModel handle, int& rc) {
  Model* m = find_model(handle);
  rc = m == nullptr ? PXERR_INVALID_HANDLE : (!m->loaded ? PXERR_NO_MODEL_LOADED : 0);
  return rc == 0 ? m : nullptr;
}

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXfindLtf(pxModel handle, int* col_order, int* row_order, int* col_position, int* row_position) {
  int rc;
  Model* m = loaded(handle, rc);
  if (m == nullptr) return rc;
  put_orders(lower_triangular(pattern_of(*m)), col_order, row_order, col_position, row_position);
  return PXERR_NO_ERROR;
}

int PXdisplayBlockStructure(pxModel handle, int* n_blocks, int* col_order, int* row_order, int* col_position,
                            int* row_position) {
  int rc;
  Model* m = loaded(handle, rc);
  if (m == nullptr) return rc;
  Orders o;
  if (int status = block_structure(*m, n_blocks != nullptr ? *n_blocks : 0, o); status != 0) return status;
  put_orders(o, col_order, row_order, col_position, row_position);
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXfindLtf(pxModel handle, int* col_order, int* row_order, int* col_position, int* row_position) {
  return guarded([&] { return api::PXfindLtf(handle, col_order, row_order, col_position, row_position); });
}
extern "C" int PXdisplayBlockStructure(pxModel handle, int* n_blocks, int* col_order, int* row_order, int* col_position,
                                       int* row_position) {
  return guarded(
      [&] { return api::PXdisplayBlockStructure(handle, n_blocks, col_order, row_order, col_position, row_position); });
}
