/*
 * Matches rows to variables by augmenting paths, splits a directed graph into strongly connected
 * blocks, and rearranges such blocks around those with several nodes. The three functions share no
 * state. BLOCK_REORDER relies on the order STRONG_COMPONENTS produces for the same graph, every
 * edge leading into its own or an earlier block. The searches keep their own stacks in vectors, so
 * a long chain of rows or nodes does not deepen the call stack.
 */
#include "generator/transversal.h"

#include <algorithm>

namespace tv {

// Rows are 0-based inside, but the eligibility test and the assignment see p + 1, which leaves 0
// free to mean an unassigned variable.
Transversal TRNREC(const Incidence& in, const EligibleFn& eligible, const PollFn& poll) {
  Transversal t;
  const std::int32_t n = in.variables, e = in.rows;
  t.assignment.assign(static_cast<std::size_t>(n) + 1, 0);
  if (e < 1) return t;
  auto at = [](std::vector<std::int32_t>& v, std::int32_t i) -> std::int32_t& { return v[static_cast<std::size_t>(i)]; };
  // look: the next entry of each row for the cheap scan; scan: the next
  // entry of a row on the search path; pred and via: the row before it on
  // the path and the variable that led from there.
  std::vector<std::int32_t> look(static_cast<std::size_t>(e), 0), scan(static_cast<std::size_t>(e), 0),
      pred(static_cast<std::size_t>(e), 0), via(static_cast<std::size_t>(e), 0),
      visit(static_cast<std::size_t>(n) + 1, 0), path;
  const std::int32_t enough = std::min(n, e);
  // A row that cannot be classed only sets the flag and counts as not eligible; the matching goes
  // on.
  auto ok = [&](std::int32_t p, std::int32_t v) {
    const int r = eligible(p + 1, v);
    if (r < 0) t.unclassed = true;
    return r > 0;
  };
  auto entry = [&](std::int32_t p, std::int32_t k) { return in.entries[in.start[p] + k]; };
  // The first eligible free variable after those examined before; 0 none.
  auto cheap = [&](std::int32_t p) -> std::int32_t {
    // The cursor is never reset: a variable once assigned may change rows but never becomes free
    // again, so entries passed over need no second look, given an eligibility test that keeps its
    // answers.
    std::int32_t& k = at(look, p);
    while (k < in.length[p]) {
      const std::int32_t v = entry(p, k++);
      if (t.assignment[static_cast<std::size_t>(v)] == 0 && ok(p, v)) return v;
    }
    return 0;
  };
  for (std::int32_t p = 0; p < e; ++p) {
    if (poll()) {
      t.stopped = true;
      t.pairs = 0;
      return t;
    }
    std::int32_t found_row = -1, found_var = cheap(p);
    if (found_var != 0) found_row = p;
    if (found_row < 0) {
      path.assign(1, p);
      at(scan, p) = 0;
      std::int32_t steps = 0;
      while (!path.empty()) {
        const std::int32_t r = path.back();
        if (at(scan, r) >= in.length[r]) {
          path.pop_back();
          continue;
        }
        const std::int32_t v = entry(r, at(scan, r)++);
        // Stamping with p + 1 makes marks of earlier searches stale without clearing them. An
        // ineligible variable stays unstamped, because another row on the path may still be
        // allowed to take it.
        if (at(visit, v) == p + 1 || !ok(r, v)) continue;
        at(visit, v) = p + 1;
        const std::int32_t r2 = t.assignment[static_cast<std::size_t>(v)] - 1;
        if (r2 < 0) {
          found_row = r;
          found_var = v;
          break;
        }
        // Each step takes a new variable and with it another matched row, and at most p rows are
        // matched before row p, so a consistent matching stays within this limit. Crossing it
        // discards all pairs and flags.
        if (++steps > p + 1) {
          t = Transversal{};
          t.assignment.assign(static_cast<std::size_t>(n) + 1, 0);
          t.overlong = true;
          return t;
        }
        at(pred, r2) = r;
        at(via, r2) = v;
        if (const std::int32_t w = cheap(r2); w != 0) {
          found_row = r2;
          found_var = w;
          break;
        }
        at(scan, r2) = 0;
        path.push_back(r2);
      }
    }
    if (found_row < 0) continue;
    // The path turns round: each row on it takes the variable through which
    // the path left it.
    for (std::int32_t r = found_row, v = found_var;;) {
      // Example: row 0 has variables 1 and 2 and holds 1, row 1 has only 1. The search for row 1
      // reaches row 0 through variable 1, and the cheap scan there finds 2. Row 0 then takes 2,
      // and row 1 takes the released 1.
      const std::int32_t held = r == p ? 0 : at(via, r);
      t.assignment[static_cast<std::size_t>(v)] = r + 1;
      if (r == p) break;
      v = held;
      r = at(pred, r);
    }
    if (++t.pairs >= enough) break;
  }
  return t;
}

// Edges 1->2, 2->1 and 2->3 give order 3, 2, 1 with block_start 0, 1, 3: node 3 closes first
// because nothing leads back from it.
Blocks STRONG_COMPONENTS(const Graph& g) {
  const std::int32_t n = g.nodes;
  Blocks b;
  b.order.assign(static_cast<std::size_t>(n), 0);
  std::vector<std::int32_t> number(static_cast<std::size_t>(n) + 1, 0), low(static_cast<std::size_t>(n) + 1, 0), stack,
      frames, next_edge(static_cast<std::size_t>(n) + 1, 0);
  std::vector<char> on_stack(static_cast<std::size_t>(n) + 1, 0);
  std::int32_t counter = 0, position = 0;
  auto enter = [&](std::int32_t v) {
    number[static_cast<std::size_t>(v)] = low[static_cast<std::size_t>(v)] = ++counter;
    stack.push_back(v);
    on_stack[static_cast<std::size_t>(v)] = 1;
    next_edge[static_cast<std::size_t>(v)] = g.first[v - 1];
    frames.push_back(v);
  };
  for (std::int32_t root = 1; root <= n; ++root) {
    if (number[static_cast<std::size_t>(root)] != 0) continue;
    enter(root);
    while (!frames.empty()) {
      const std::int32_t v = frames.back();
      std::int32_t& k = next_edge[static_cast<std::size_t>(v)];
      if (k <= g.last[v - 1]) {
        // The cursor moves on before the descent, so that v resumes at its next edge when w is
        // finished.
        const std::int32_t w = g.edges[k++];
        if (number[static_cast<std::size_t>(w)] == 0) enter(w);
        else if (on_stack[static_cast<std::size_t>(w)])
          low[static_cast<std::size_t>(v)] = std::min(low[static_cast<std::size_t>(v)],
                                                      number[static_cast<std::size_t>(w)]);
        continue;
      }
      frames.pop_back();
      // No node reached from v leads back above it, so everything stacked since v forms one block.
      if (low[static_cast<std::size_t>(v)] == number[static_cast<std::size_t>(v)]) {
        b.block_start.push_back(position);
        std::int32_t w = 0;
        do {
          w = stack.back();
          stack.pop_back();
          on_stack[static_cast<std::size_t>(w)] = 0;
          b.order[static_cast<std::size_t>(position++)] = w;
        } while (w != v);
      }
      if (!frames.empty()) {
        const std::int32_t u = frames.back();
        // The step a recursive version would do on return. If v has just closed its own block, its
        // low exceeds that of u and changes nothing.
        low[static_cast<std::size_t>(u)] = std::min(low[static_cast<std::size_t>(u)], low[static_cast<std::size_t>(v)]);
      }
    }
  }
  b.count = static_cast<std::int32_t>(b.block_start.size());
  b.block_start.push_back(n);
  return b;
}

// Example: blocks {1}, {2,3}, {4}, {5,6}, {7}, {8}, where 4 and 7 need 2, 5 needs 4, and 8 needs
// nothing. The result is 1, 8, {2,3}, 4, {5,6}, 7, with block_start 0, 1, 2, 4, 5, 7, 8.
void BLOCK_REORDER(const Graph& g, Blocks& b) {
  const std::int32_t n = g.nodes;
  if (b.count >= n - 1) return;
  // Marks: 2 a node a multi-node block needs (its own nodes among them), 1 a
  // single node that depends on one, -1 a single node already placed.
  std::vector<std::int32_t> mark(static_cast<std::size_t>(n) + 1, 0);
  auto size = [&](std::int32_t k) {
    return b.block_start[static_cast<std::size_t>(k) + 1] - b.block_start[static_cast<std::size_t>(k)];
  };
  auto node_at = [&](std::int32_t p) { return b.order[static_cast<std::size_t>(p)]; };
  std::vector<std::int32_t> order(static_cast<std::size_t>(n), 0), starts;
  std::vector<std::int32_t> back_order;  // single nodes after everything, in reverse
  std::int32_t front = 0, first_multi = -1;
  for (std::int32_t k = 0; k < b.count; ++k) {
    const std::int32_t from = b.block_start[static_cast<std::size_t>(k)];
    if (size(k) > 1) {
      for (std::int32_t p = from; p < from + size(k); ++p) mark[static_cast<std::size_t>(node_at(p))] = 2;
      if (first_multi < 0) first_multi = k;
      continue;
    }
    const std::int32_t v = node_at(from);
    mark[static_cast<std::size_t>(v)] = -1;
    // Targets lie in earlier blocks and are already marked, so one look at the direct edges also
    // catches indirect dependence.
    if (first_multi >= 0)
      for (std::int32_t e = g.first[v - 1]; e <= g.last[v - 1]; ++e)
        if (mark[static_cast<std::size_t>(g.edges[e])] > 0) {
          mark[static_cast<std::size_t>(v)] = 1;
          break;
        }
    if (mark[static_cast<std::size_t>(v)] == -1) {
      starts.push_back(front);
      order[static_cast<std::size_t>(front++)] = v;
    }
  }
  // Nothing in b has been changed yet; without a block after the first multi-node one, the order
  // already fits.
  if (first_multi < 0 || first_multi == b.count - 1) return;
  // Backwards from the block after the first multi-node block: a multi-node
  // block's needs become 2; the dependent single nodes go to the back.
  for (std::int32_t p = n - 1; p >= b.block_start[static_cast<std::size_t>(first_multi) + 1]; --p) {
    const std::int32_t v = node_at(p);
    const std::int32_t m = mark[static_cast<std::size_t>(v)];
    if (m == 2) {
      for (std::int32_t e = g.first[v - 1]; e <= g.last[v - 1]; ++e)
        if (mark[static_cast<std::size_t>(g.edges[e])] > 0) mark[static_cast<std::size_t>(g.edges[e])] = 2;
    } else if (m == 1 || m == 0) {
      back_order.push_back(v);
    }
  }
  // Going forwards keeps the blocks in their old relative order, so dependencies still come first.
  for (std::int32_t k = first_multi; k < b.count; ++k) {
    const std::int32_t from = b.block_start[static_cast<std::size_t>(k)];
    if (mark[static_cast<std::size_t>(node_at(from))] != 2) continue;
    starts.push_back(front);
    for (std::int32_t p = from; p < from + size(k); ++p) order[static_cast<std::size_t>(front++)] = node_at(p);
  }
  for (auto it = back_order.rbegin(); it != back_order.rend(); ++it) {
    starts.push_back(front);
    order[static_cast<std::size_t>(front++)] = *it;
  }
  b.order = std::move(order);
  starts.push_back(n);
  b.block_start = std::move(starts);
  b.count = static_cast<std::int32_t>(b.block_start.size()) - 1;
}

}  // namespace tv
