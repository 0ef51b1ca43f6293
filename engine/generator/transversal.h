// The combinatorial steps of the fixed-variable reduction: the matching of
// variables to equality rows (a maximum transversal of their incidence), the
// strongly connected blocks of the dependency graph of the matched pairs in
// dependency order, and the reordering that brings the single pairs that need
// no simultaneous block to the front. Plain arrays in, plain arrays out; the
// caller supplies the eligibility test and the stop check.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tv {

// The equality rows, by position p = 1..rows: row p's variables (numbers
// 1..variables) are entries[start[p-1] .. start[p-1] + length[p-1] - 1].
struct Incidence {
  std::int32_t variables = 0;
  std::int32_t rows = 0;
  const std::int32_t* entries = nullptr;
  const std::int32_t* start = nullptr;  // 0-based offsets into entries
  const std::int32_t* length = nullptr;
};

struct Transversal {
  // Per variable (1-based; entry 0 unused): the position it is assigned to,
  // 0 for none.
  std::vector<std::int32_t> assignment;
  std::int32_t pairs = 0;  // A
  bool unclassed = false;  // the eligibility test could not class some variable
  bool stopped = false;    // a stop was requested (pairs 0)
  bool overlong = false;   // an augmenting path grew too long (pairs 0)
};

// Eligibility of variable v for position p: 1 eligible, 0 not, -1 not
// because the row could not be classed for it.
using EligibleFn = std::function<int(std::int32_t p, std::int32_t v)>;
// Runs once per position before it is matched; true asks to stop.
using PollFn = std::function<bool()>;

// TRNREC: positions are taken in order; each tries the cheap assignment (the
// first eligible free variable after those examined before) and then a
// depth-first search for an augmenting path.
Transversal TRNREC(const Incidence& in, const EligibleFn& eligible, const PollFn& poll);

// A directed graph over nodes 1..n: node k's edges are
// edges[first[k-1] .. last[k-1]] (0-based, last < first for none), targets 1..n.
struct Graph {
  std::int32_t nodes = 0;
  const std::int32_t* first = nullptr;
  const std::int32_t* last = nullptr;
  const std::int32_t* edges = nullptr;
};

// Nodes in blocks: order[i] is the node at position i (0-based),
// block_start[b] the first position of block b (b = 0..count-1), followed by
// block_start[count] = nodes.
struct Blocks {
  std::vector<std::int32_t> order;
  std::vector<std::int32_t> block_start;
  std::int32_t count = 0;
};

// STRONG_COMPONENTS: Tarjan's algorithm without recursion. Every edge leads
// into its own block or an earlier one.
Blocks STRONG_COMPONENTS(const Graph& g);

// BLOCK_REORDER: single nodes that need no multi-node block first, then the
// multi-node blocks with the single nodes they need, then the single nodes
// that depend on a multi-node block.
void BLOCK_REORDER(const Graph& g, Blocks& b);

}  // namespace tv
