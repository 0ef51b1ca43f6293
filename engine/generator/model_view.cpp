/*
 * Builds a read-only picture of the compiled model's sets, variables and instruction code, so that
 * generation can look members up and recognise simple loops without decoding the code each time.
 * The constructor copies the set figures and refresh() takes raw pointers into the workspace,
 * which the lookups between tuples, members and variables then use. study() walks a stretch of
 * code once, keeping stacks of the open rows and loops, and hands each loop start, subscripted
 * element and finished sum to the study functions. Their findings are kept in tables indexed by
 * code position, where 0 means that nothing was recognised. Studying a sum relies on the element
 * sites inside it and on its loop's restriction, so both are recorded before the sum closes.
 */
#include "generator/model_view.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "compiler/instruction_list.h"
#include "kernel/memory.h"
#include "kernel/thread_count.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/set_hash.h"

namespace tv {

// Fills the set views first, because refresh() loops over them and needs their bucket counts.
// Sets, attributes and code positions are numbered from 1, so the vectors have an extra entry and
// entry 0 stays unused.
ModelView::ModelView(std::int32_t* w, TVKTYPE& e) : ws(w), env(e) {
  const CompiledTables& t = env.compiler.tables;
  const std::int32_t n = set_count(env);
  sets.resize(static_cast<std::size_t>(n) + 1);
  for (std::int32_t s = 1; s <= n; ++s) {
    SetView& v = sets[static_cast<std::size_t>(s)];
    v.primitive = SET_IS_PRIMITIVE(ws, env, s);
    v.dim = SET_DIMENSION(ws, env, s);
    v.count = member_count(ws, env, s);
    // For a dense set the member number is computed from the tuple; any other set has to be
    // searched through its hash table.
    v.dense = v.primitive || set_entry(ws, env, ST_ITSDNS, s) < 0;
    v.first_var = set_entry(ws, env, ST_INANTR, s);
    v.first_attribute = set_entry(ws, env, ST_LASTUB, s);
    // The starts are cumulative, so a set's attribute count is the difference between the next
    // set's start and its own. This reads entry n + 1 for the last set.
    v.attributes = set_entry(ws, env, ST_LASTUB, s + 1) - v.first_attribute;
    if (v.primitive) {
      v.component_count[0] = v.count;
      v.component_set[0] = s;
      continue;
    }
    const std::int32_t a = set_entry(ws, env, ST_PARENT_START, s);
    // The count is capped because the parents go into a fixed array of SET_COMPONENT_LIMIT
    // entries. The starts are 1-based positions in the parent list, hence the -1 when the list is
    // read.
    v.parent_count = std::min(set_entry(ws, env, ST_PARENT_START, s + 1) - a, SET_COMPONENT_LIMIT);
    for (std::int32_t k = 0; k < v.parent_count; ++k) v.parents[k] = block_words(ws, env, t.parent_list.id)[a + k - 1];
    const std::int32_t base = set_entry(ws, env, ST_LXSTUB, s);
    for (std::int32_t k = 0; k < v.dim && k < SET_COMPONENT_LIMIT; ++k) {
      v.component_set[k] = block_words(ws, env, t.ndxstb.id)[base + k - 1];
      v.component_count[k] = member_count(ws, env, v.component_set[k]);
    }
    v.bucket_count = hash_entry(ws, env, SH_BUCKET_COUNT, s);
  }
  const std::int32_t na = t.names[NK_ATTRIBUTE].count;
  attribute_set.assign(static_cast<std::size_t>(na) + 1, 0);
  for (std::int32_t a = 1; a <= na; ++a)
    attribute_set[static_cast<std::size_t>(a)] = int_entry(ws, env, t.idownr_id, a);
  variables = t.vars.count;
  words_per_double = env.constants.words_per_double > 0 ? env.constants.words_per_double : 2;
  code_words_ = t.instruction_count;
  refresh();
  // These tables have one entry per code word, indexed by the position of the instruction that
  // opens the construct. They start at 0, which readers take as not found, so code that was never
  // studied simply has no shortcuts.
  endrow_.assign(static_cast<std::size_t>(code_words_) + 2, 0);
  restriction_.assign(static_cast<std::size_t>(code_words_) + 2, 0);
  element_.assign(static_cast<std::size_t>(code_words_) + 2, 0);
  sum_loop_.assign(static_cast<std::size_t>(code_words_) + 2, 0);
  plain_row_.assign(static_cast<std::size_t>(code_words_) + 2, 0);
  row_line_.assign(static_cast<std::size_t>(code_words_) + 2, 0);
}

// Looks up again every raw pointer into the workspace: tuple stores, hash buckets, variable
// values, code and column positions. Such pointers hold only while the blocks stay where they are,
// so the counts of moves and compactions are noted with them.
void ModelView::refresh() const {
  const CompiledTables& t = env.compiler.tables;
  for (std::size_t s = 1; s < sets.size(); ++s) {
    SetView& v = sets[s];
    if (v.primitive) continue;
    const auto k = static_cast<std::int32_t>(s);
    const std::int32_t store = hash_entry(ws, env, SH_IHSMLIST, k);
    v.store = store > 0 ? block_words(ws, env, store) : nullptr;
    const std::int32_t buckets = hash_entry(ws, env, SH_BUCKETS, k);
    // Left null when there are no buckets, which makes member_of answer 0 instead of hashing into
    // a table of size zero.
    v.buckets = buckets > 0 && v.bucket_count > 0 ? block_words(ws, env, buckets) : nullptr;
  }
  values = t.vars.real_id[VT_VALUE] > 0 ? reinterpret_cast<const double*>(block_words(ws, env, t.vars.real_id[VT_VALUE]))
                                        : nullptr;
  code_ = block_words(ws, env, t.code_block_id);
  moves_ = env.blocks.nmoves;
  compactions_ = env.blocks.ncompact;
  if (by_position_) position_ = block_words(ws, env, env.generator.var_position_id);
}

// munmap needs the length of the mapping, so the deleter carries the byte count that was given to
// mmap.
void UnmapTable::operator()(std::int32_t* p) const { munmap(p, bytes); }

// Switches to finding columns through the variable positions and drops any table made by
// keep_columns. The flag must be set before refresh(), which fetches the position pointer only in
// this mode.
void ModelView::columns_by_position(std::int32_t fixed, std::int32_t explicit_vars) {
  column.reset();
  by_position_ = true;
  column_base_ = fixed;
  column_count_ = explicit_vars;
  refresh();
}

void ModelView::set_columns(std::int32_t explicit_vars) { columns_by_position(0, explicit_vars); }

// Freezes the columns that follow from the variable positions into a table of its own outside the
// workspace, so later lookups no longer depend on the position block. Does nothing when the
// columns are not taken by position.
void ModelView::keep_columns() {
  if (!by_position_) return;
  refresh();
  const std::int32_t n = variables;
  // A mapping of its own, not cleared first: every entry is written below,
  // each page first by the thread that fills it. A table of millions of
  // variables lies in large pages where the system gives them: few faults
  // as it fills, and it goes back in a moment (on small pages, page by page
  // on the engine's thread).
  constexpr std::size_t LARGE = std::size_t{2} << 20;
  const std::size_t bytes = (static_cast<std::size_t>(n) + 1) * sizeof(std::int32_t);
  void* table = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (table == MAP_FAILED) throw std::bad_alloc();
  // Asked for before the first write, since pages get their size when first touched. The limit is
  // 8 MiB, reached at 2,097,151 variables with 4-byte entries plus entry 0.
  if (bytes >= 4 * LARGE) madvise(table, bytes, MADV_HUGEPAGE);
  column = std::unique_ptr<std::int32_t[], UnmapTable>(static_cast<std::int32_t*>(table), UnmapTable{bytes});
  // There is no variable 0; its entry is set by hand because the loop starts at 1.
  column[0] = -1;
  const std::int32_t threads = n >= (1 << 18) ? THREAD_COUNT(env) : 1;
#pragma omp parallel for schedule(static) num_threads(threads)
  for (std::int32_t v = 1; v <= n; ++v) column[static_cast<std::size_t>(v)] = column_of(v);
  // Cleared only after the loop, because column_of must still work from the positions while the
  // table is being filled.
  by_position_ = false;
}

// Gives the 1-based member number of a tuple, 0 when the indices are in range but the tuple is not
// in the set, and -1 when an index lies outside its component set. For a primitive set the index
// is itself the member number.
std::int32_t ModelView::member_of(std::int32_t set, const std::int32_t* tuple) const {
  const SetView& v = sets[static_cast<std::size_t>(set)];
  if (v.primitive) return tuple[0] >= 1 && tuple[0] <= v.count ? tuple[0] : -1;
  for (std::int32_t k = 0; k < v.dim; ++k)
    if (tuple[k] < 1 || tuple[k] > v.component_count[k]) return -1;
  // The tuple is read as a number in mixed base with the last index running fastest. With
  // component counts 3 and 4, tuple (2,3) gives 1 * 4 + 2 = 6, so member 7. The 64-bit sum keeps a
  // large product from overflowing before it is compared with the count.
  if (v.dense) {
    std::int64_t m = 0;
    for (std::int32_t k = 0; k < v.dim; ++k) m = m * v.component_count[k] + (tuple[k] - 1);
    return m < v.count ? static_cast<std::int32_t>(m + 1) : 0;
  }
  if (v.buckets == nullptr || v.count <= 0) return 0;
  std::int32_t h = HASH_TUPLE(tuple, v.dim, v.bucket_count);
  // Linear probing over buckets numbered from 1. A bucket of 0 ends the search, and the bound on
  // the probes ends it even when no bucket is empty.
  for (std::int32_t probe = 0; probe < v.bucket_count; ++probe) {
    const std::int32_t m = v.buckets[h - 1];
    if (m == 0) return 0;
    const std::int32_t* t = v.store + static_cast<std::int64_t>(v.dim) * (m - 1);
    bool same = true;
    for (std::int32_t k = 0; k < v.dim && same; ++k) same = t[k] == tuple[k];
    if (same) return m;
    h = h == v.bucket_count ? 1 : h + 1;
  }
  return 0;
}

// The reverse of member_of; m must be a valid member number, as it is not checked here. Stored
// tuples are copied, and a set without a store is decoded as a dense one.
void ModelView::tuple_of(std::int32_t set, std::int32_t m, std::int32_t* tuple) const {
  const SetView& v = sets[static_cast<std::size_t>(set)];
  if (v.primitive) {
    tuple[0] = m;
    return;
  }
  if (v.store != nullptr) {
    const std::int32_t* t = v.store + static_cast<std::int64_t>(v.dim) * (m - 1);
    std::copy(t, t + v.dim, tuple);
    return;
  }
  // Peels off the last index first. With component counts 3 and 4, member 7 leaves 6: 6 % 4 + 1 =
  // 3 for the last index, then 1 % 3 + 1 = 2 for the first, giving (2,3).
  std::int64_t rest = m - 1;
  for (std::int32_t k = v.dim - 1; k >= 0; --k) {
    const std::int32_t c = std::max(v.component_count[k], 1);
    tuple[k] = static_cast<std::int32_t>(rest % c) + 1;
    rest /= c;
  }
}

std::int32_t ModelView::attribute_variable(std::int32_t a, std::int32_t m) const {
  const SetView& v = sets[static_cast<std::size_t>(attribute_set[static_cast<std::size_t>(a)])];
  if (v.first_var <= 0 || m < 1 || m > v.count) return 0;
  // The variables lie member by member, all attributes of one member together. With first_var 10,
  // three attributes and the second of them wanted, member 4 has variable 10 + 3 * 3 + 1 = 20. A
  // result of 0 means there is no such variable.
  return v.first_var + (m - 1) * v.attributes + (a - v.first_attribute);
}

std::int32_t ModelView::endrow_of(std::int32_t p) const {
  return p >= 1 && p <= code_words_ ? endrow_[static_cast<std::size_t>(p)] : 0;
}

// The row type is the word right after ENDROW, so this works only for a BEGROW that study() has
// matched; otherwise it gives 0.
std::int32_t ModelView::row_type_of(std::int32_t p) const {
  const std::int32_t e = endrow_of(p);
  return e > 0 ? word(e + 1) : 0;
}

// The table holds the place in the list plus one, so that 0 can mean no restriction. Unlike
// endrow_of, p is not checked against the code length.
const LoopRestriction* ModelView::restriction_of(std::int32_t p) const {
  const std::int32_t r = restriction_[static_cast<std::size_t>(p)];
  return r > 0 ? &restrictions_[static_cast<std::size_t>(r - 1)] : nullptr;
}

// Groups the members of a set by the value of one component, with a counting sort, and keeps the
// result for later calls. The members with value x stand in members from start[x - 1] up to, but
// not including, start[x], in ascending order.
const ComponentIndex* ModelView::component_index(std::int32_t set, std::int32_t component) {
  auto key = std::make_pair(set, component);
  auto it = indexes_.find(key);
  if (it != indexes_.end()) return &it->second;
  const SetView& v = sets[static_cast<std::size_t>(set)];
  ComponentIndex& ix = indexes_[key];
  const std::int32_t distinct = v.component_count[component];
  ix.start.assign(static_cast<std::size_t>(distinct) + 1, 0);
  std::vector<std::int32_t> tuple(static_cast<std::size_t>(v.dim));
  for (std::int32_t m = 1; m <= v.count; ++m) {
    tuple_of(set, m, tuple.data());
    ++ix.start[static_cast<std::size_t>(tuple[static_cast<std::size_t>(component)])];
  }
  // Turns the counts into group ends. If members 1 to 4 have the values 2, 1, 2, 1, the counts 0,
  // 2, 2 become 0, 2, 4 and the members come out as 2, 4, 1, 3.
  for (std::int32_t k = 1; k <= distinct; ++k)
    ix.start[static_cast<std::size_t>(k)] += ix.start[static_cast<std::size_t>(k - 1)];
  ix.members.resize(static_cast<std::size_t>(v.count));
  // A running copy of the group starts, so that filling the groups leaves start itself intact.
  std::vector<std::int32_t> next(ix.start.begin(), ix.start.end() - 1);
  for (std::int32_t m = 1; m <= v.count; ++m) {
    tuple_of(set, m, tuple.data());
    ix.members[static_cast<std::size_t>(next[static_cast<std::size_t>(tuple[static_cast<std::size_t>(component)] - 1)]++)] = m;
  }
  return &ix;
}

namespace {

// A node of a condition read back from its postfix code.
struct CondNode {
  std::int32_t op = 0;
  std::int32_t operand = 0;  // PUSHX: the frame position
  double constant = 0.0;     // PUSHN
  // Places of the operands in the node list, -1 when there is none. Operands come before their
  // operator, as the code is postfix.
  std::int32_t left = -1, right = -1;
};

}  // namespace

// Looks in a loop's condition for an equality between one of the loop's own indices and a value
// already fixed outside it, so that only the matching members need visiting. Any unexpected code
// makes it return without a restriction, which leaves the loop running over the whole set.
void ModelView::study_loop(std::int32_t setup, std::int32_t frame_base) {
  const std::int32_t set = word(setup + 1);
  if (set < 1 || set >= static_cast<std::int32_t>(sets.size())) return;
  if (word(setup + 2) != op::GETNEXT || word(setup + 4) != op::BEGCND) return;
  // The condition: PUSHX, PUSHN and the operators of two or one operands.
  std::vector<CondNode> nodes;
  std::vector<std::int32_t> stack;
  std::int32_t p = setup + 5;
  for (; p <= code_words_ && word(p) != op::ENDCND;) {
    const std::int32_t c = word(p);
    CondNode n;
    n.op = c;
    if (c == op::PUSHX) {
      n.operand = word(p + 1);
      p += 2;
    } else if (c == op::PUSHN) {
      n.constant = INTS_TO_DOUBLE(words_at(p + 1), words_per_double);
      p += 1 + words_per_double;
    } else if (c >= op::ADD && c <= op::MIN) {
      if (stack.size() < 2) return;
      n.right = stack.back();
      stack.pop_back();
      n.left = stack.back();
      stack.pop_back();
      ++p;
    } else if (c == op::NEGATE || c == op::NOT) {
      if (stack.empty()) return;
      n.left = stack.back();
      stack.pop_back();
      ++p;
    } else {
      return;  // anything else: the loop runs over every member
    }
    nodes.push_back(n);
    stack.push_back(static_cast<std::int32_t>(nodes.size()) - 1);
  }
  if (stack.size() != 1) return;
  // Only when the equality is the entire condition does choosing the matching members answer it
  // completely. With further conjuncts the restriction merely narrows the loop and the condition
  // must still be tested.
  const bool single = nodes[static_cast<std::size_t>(stack.back())].op == op::CMPEQ && p + 2 <= code_words_ &&
                      word(p + 1) == op::IFGOTO;
  const SetView& v = sets[static_cast<std::size_t>(set)];
  // Frame positions of this loop's own indices. With two slots taken by outer loops, a set of
  // dimension 2 has positions 3 and 4; lower positions belong to the outer loops.
  const std::int32_t first = frame_base + 1, last = frame_base + v.dim;
  // Conjuncts of the condition.
  std::vector<std::int32_t> todo{stack.back()};
  while (!todo.empty()) {
    const CondNode n = nodes[static_cast<std::size_t>(todo.back())];
    todo.pop_back();
    // Only AND is taken apart, since both of its sides must hold. One side of an OR may be false
    // for a wanted member, so it cannot restrict the loop.
    if (n.op == op::AND) {
      todo.push_back(n.left);
      todo.push_back(n.right);
      continue;
    }
    if (n.op != op::CMPEQ) continue;
    const CondNode& a = nodes[static_cast<std::size_t>(n.left)];
    const CondNode& b = nodes[static_cast<std::size_t>(n.right)];
    auto own = [&](const CondNode& x) { return x.op == op::PUSHX && x.operand >= first && x.operand <= last; };
    auto outer = [&](const CondNode& x) {
      return (x.op == op::PUSHX && x.operand >= 1 && x.operand < first) || x.op == op::PUSHN;
    };
    const CondNode* mine = own(a) && outer(b) ? &a : own(b) && outer(a) ? &b : nullptr;
    if (mine == nullptr) continue;
    const CondNode& other = mine == &a ? b : a;
    LoopRestriction r;
    r.component = mine->operand - first;
    // Position 0 says that the index is compared with the constant instead of an outer index.
    r.outer_position = other.op == op::PUSHX ? other.operand : 0;
    r.constant = other.constant;
    if (single) {
      // The stretch to skip runs from BEGCND through the word after IFGOTO; p is at ENDCND here,
      // so p + 2 is its last word.
      r.skip_from = setup + 4;
      r.skip_to = p + 2;
    }
    // In a primitive set the index value is the member number, so no grouping is needed.
    if (!v.primitive) r.index = component_index(set, r.component);
    restrictions_.push_back(r);
    restriction_[static_cast<std::size_t>(setup)] = static_cast<std::int32_t>(restrictions_.size());
    // One restriction per loop is enough, so the search stops at the first conjunct that fits.
    return;
  }
}

// Tells whether a set holds every combination of its parents' members, in the order with the last
// parent running fastest. The answer is kept in product: 0 not yet known, 1 yes, -1 no.
bool ModelView::is_product(std::int32_t s) {
  SetView& v = sets[static_cast<std::size_t>(s)];
  if (v.product != 0) return v.product > 0;
  // Set before the tests so that each early return leaves the negative answer behind and the scan
  // is not repeated.
  v.product = -1;
  if (v.primitive || v.parent_count < 1) return false;
  std::int64_t n = 1;
  std::int32_t dims = 0;
  for (std::int32_t k = 0; k < v.parent_count; ++k) {
    const SetView& p = sets[static_cast<std::size_t>(v.parents[k])];
    n *= p.count;
    dims += p.primitive ? 1 : p.dim;
  }
  // A cheap test before the full scan: parents with 3 and 4 members need exactly 12 members here,
  // and the dimensions must add up too.
  if (n != v.count || dims != v.dim) return false;
  // Every member where the odometer over the parents puts it: on every
  // thread when the set is large, each from the member its stretch starts
  // at (the same answer on any number of threads).
  const std::int32_t count = v.count;
  const std::int32_t threads = count >= (1 << 18) ? THREAD_COUNT(env) : 1;
  std::atomic<bool> differs{false};
#pragma omp parallel for schedule(static, 1) num_threads(threads)
  for (std::int32_t t = 0; t < threads; ++t) {
    // Splits the members into adjoining stretches without gaps: 10 members on 4 threads give 1-2,
    // 3-5, 6-7 and 8-10. The product is formed in 64 bits because count times t can exceed 32.
    const auto first = static_cast<std::int32_t>(1 + static_cast<std::int64_t>(count) * t / threads);
    const auto last = static_cast<std::int32_t>(static_cast<std::int64_t>(count) * (t + 1) / threads);
    std::int32_t digit[SET_COMPONENT_LIMIT], want[SET_COMPONENT_LIMIT], got[SET_COMPONENT_LIMIT];
    std::int64_t rest = first - 1;
    for (std::int32_t k = v.parent_count - 1; k >= 0; --k) {
      const std::int32_t c = std::max(sets[static_cast<std::size_t>(v.parents[k])].count, 1);
      digit[k] = static_cast<std::int32_t>(rest % c) + 1;
      rest /= c;
    }
    for (std::int32_t m = first; m <= last; ++m) {
      // Looks at the shared flag only once in 4096 members, to keep it cheap. Relaxed order is
      // enough, as the flag carries no other data.
      if ((m & 4095) == 0 && differs.load(std::memory_order_relaxed)) break;
      std::int32_t* w = want;
      for (std::int32_t k = 0; k < v.parent_count; ++k) {
        const std::int32_t p = v.parents[k];
        tuple_of(p, digit[k], w);
        w += sets[static_cast<std::size_t>(p)].primitive ? 1 : sets[static_cast<std::size_t>(p)].dim;
      }
      tuple_of(s, m, got);
      if (!std::equal(got, got + v.dim, want)) {
        differs.store(true, std::memory_order_relaxed);
        break;
      }
      // Steps the odometer: the last parent advances, and a digit that passes its parent's count
      // returns to 1 and carries to the one before.
      for (std::int32_t k = v.parent_count - 1; k >= 0; --k) {
        if (++digit[k] <= sets[static_cast<std::size_t>(v.parents[k])].count) break;
        digit[k] = 1;
      }
    }
  }
  if (differs.load()) return false;
  v.product = 1;
  return true;
}

// Records a subscripted element whose indices are plain frame positions or whole constants, with
// what is needed to find its variable quickly. On any other shape it returns and the table keeps
// 0, which study() takes as a sign that the row is not plain.
void ModelView::study_element(std::int32_t p, const std::vector<std::int32_t>& loop_sets,
                              const std::vector<std::int32_t>& loop_bases) {
  ElementSite e;
  std::int32_t q = p + 1;
  // Frame positions, and whole numbers from 1 up (kept as their negatives).
  while (q + 1 <= code_words_ && e.dim < SET_COMPONENT_LIMIT) {
    if (word(q) == op::PUSHX) {
      e.slots[e.dim++] = word(q + 1);
      q += 2;
      continue;
    }
    if (word(q) != op::PUSHN || q + words_per_double > code_words_) break;
    const double x = INTS_TO_DOUBLE(words_at(q + 1), words_per_double);
    // Written as a negated test so that a NaN is turned away as well. The upper limit lets the
    // value and its negative fit in 32 bits.
    if (!(x >= 1.0 && x <= 2147483647.0 && x == std::floor(x))) return;
    e.slots[e.dim++] = -static_cast<std::int32_t>(x);
    q += 1 + words_per_double;
  }
  // After the indices must come ENDSUBSCR, PUSHS, the attribute and the set, which makes q + 3 the
  // last word of the element.
  if (e.dim == 0 || q + 3 > code_words_ || word(q) != op::ENDSUBSCR || word(q + 1) != op::PUSHS) return;
  e.attribute = word(q + 2);
  e.set = word(q + 3);
  if (e.set < 1 || e.set >= static_cast<std::int32_t>(sets.size()) || e.attribute < 1 ||
      e.attribute >= static_cast<std::int32_t>(attribute_set.size()))
    return;
  if (std::max(sets[static_cast<std::size_t>(e.set)].dim, 1) != e.dim) return;
  for (std::int32_t k = 0; k < e.dim; ++k)
    if (e.slots[k] == 0) return;
  e.pushs = q + 1;
  e.end = q + 3;
  const SetView& owner = sets[static_cast<std::size_t>(attribute_set[static_cast<std::size_t>(e.attribute)])];
  // These figures replace the lookup in attribute_variable: the variable of member m is first + (m
  // - 1) * stride + offset.
  e.first = owner.first_var;
  e.stride = owner.attributes;
  e.offset = e.attribute - owner.first_attribute;
  e.members = owner.count;
  // The member of an open loop over the same set whose indices these are.
  auto open_loop_of = [&](std::int32_t set, const std::int32_t* slots, std::int32_t dim) {
    // Searches from the innermost loop outwards and wants the element's slots to be exactly that
    // loop's positions in order. The result is the loop's frame base; the outermost loop has base
    // 0, hence -1 for none.
    for (std::size_t l = loop_sets.size(); l-- > 0;) {
      if (loop_sets[l] != set) continue;
      bool own = true;
      for (std::int32_t k = 0; k < dim && own; ++k) own = slots[k] == loop_bases[l] + 1 + k;
      if (own) return loop_bases[l];
    }
    return -1;
  };
  e.own_base = open_loop_of(e.set, e.slots, e.dim);
  const SetView& sv = sets[static_cast<std::size_t>(e.set)];
  if (e.own_base < 0 && !sv.primitive) {
    // The set as a parent of an open loop's product set, its indices those
    // of that parent in the loop.
    for (std::size_t l = loop_sets.size(); l-- > 0 && e.of_loop_base < 0;) {
      const std::int32_t ls = loop_sets[l];
      if (ls < 1 || ls >= static_cast<std::int32_t>(sets.size()) || sets[static_cast<std::size_t>(ls)].primitive)
        continue;
      const SetView& lv = sets[static_cast<std::size_t>(ls)];
      std::int64_t stride = 1;
      // Goes from the last parent to the first, so stride is the product of the counts of the
      // parents after this one. With parents of 3 and 4 members the first has stride 4, and loop
      // member 7 belongs to its member (7 - 1) / 4 % 3 + 1 = 2.
      for (std::int32_t k = lv.parent_count - 1; k >= 0; --k) {
        const SetView& pv = sets[static_cast<std::size_t>(lv.parents[k])];
        const std::int32_t pd = pv.primitive ? 1 : pv.dim;
        std::int32_t first_component = 0;
        for (std::int32_t j = 0; j < k; ++j) {
          const SetView& before = sets[static_cast<std::size_t>(lv.parents[j])];
          first_component += before.primitive ? 1 : before.dim;
        }
        bool same = lv.parents[k] == e.set && pd == e.dim;
        for (std::int32_t c = 0; c < e.dim && same; ++c) same = e.slots[c] == loop_bases[l] + 1 + first_component + c;
        // is_product comes last because it may scan the whole set. Without it the stride
        // arithmetic would not hold for a loop set that lacks some combinations or orders them
        // differently.
        if (same && stride <= 2147483647 && is_product(ls)) {
          e.of_loop_base = loop_bases[l];
          e.of_loop_set = ls;
          e.of_stride = static_cast<std::int32_t>(stride);
          e.of_count = pv.count;
          break;
        }
        stride *= std::max(pv.count, 1);
      }
    }
    // A dense set needs no factors, as its member follows directly from the indices.
    if (e.of_loop_base < 0 && !sv.dense && is_product(e.set)) {
      // A product: its member from its parents' members.
      std::int32_t c = 0;
      for (std::int32_t k = 0; k < sv.parent_count; ++k) {
        const SetView& pv = sets[static_cast<std::size_t>(sv.parents[k])];
        SiteFactor& f = e.factors[k];
        f.set = sv.parents[k];
        f.primitive = pv.primitive;
        f.dim = pv.primitive ? 1 : pv.dim;
        f.count = pv.count;
        f.first = c;
        // A primitive parent needs no loop, because its single index is already its member number.
        if (!pv.primitive) f.loop_base = open_loop_of(f.set, e.slots + c, f.dim);
        c += f.dim;
      }
      e.factor_count = sv.parent_count;
    }
  }
  elements_.push_back(e);
  element_[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(elements_.size());
}

// The sum loop of the SETUP at `setup` whose term ends with the ADD at `add`:
// its kernel when the term is a site, a site times a site, or a number and
// a site. A condition that the loop's restriction answers is skipped, as
// the scalarizer skips it.
void ModelView::study_sum(std::int32_t setup, std::int32_t add) {
  const std::int32_t getnext = setup + 2;
  if (word(getnext) != op::GETNEXT || element_.empty()) return;
  // The first word after GETNEXT and its operand. A condition that is not skipped leaves BEGCND
  // here, which matches none of the shapes below, so no kernel is made.
  std::int32_t q = getnext + 2;
  if (const LoopRestriction* r = restriction_of(setup); r != nullptr && r->skip_from == q && r->skip_to > q)
    q = r->skip_to + 1;
  SumKernel k;
  // The site opened at position `at` (its 1-based index), 0 none.
  auto site_at = [&](std::int32_t at) { return at >= 1 && at < add ? element_[static_cast<std::size_t>(at)] : 0; };
  auto end_of = [&](std::int32_t i) { return elements_[static_cast<std::size_t>(i - 1)].end; };
  auto number = [&](std::int32_t at, double& x) {
    if (at < 1 || at >= add || word(at) != op::PUSHN) return false;
    x = INTS_TO_DOUBLE(words_at(at + 1), words_per_double);
    return true;
  };
  if (const std::int32_t a = site_at(q); a > 0) {
    k.site = a;
    const std::int32_t after = end_of(a) + 1;
    if (after == add) {
      // the site alone
    } else if (const std::int32_t b = site_at(after); b > 0 && end_of(b) + 2 == add && word(end_of(b) + 1) == op::MUL) {
      k.second = b;
    } else if (number(after, k.value) && after + words_per_double + 1 == add - 1 && word(add - 1) == op::MUL) {
      // The number must be followed directly by MUL and then the closing ADD; anything left over
      // between them would be lost from the kernel.
      k.number = true;
    } else {
      return;
    }
  } else if (number(q, k.value)) {
    // The site must start right after the number: with two words per double, PUSHN at q puts it at
    // q + 3.
    const std::int32_t b = site_at(q + words_per_double + 1);
    if (b == 0 || end_of(b) + 2 != add || word(end_of(b) + 1) != op::MUL) return;
    k.site = b;
    k.number = k.number_first = true;
  } else {
    return;
  }
  kernels_.push_back(k);
  // Filed under the position of GETNEXT rather than SETUP, and with a place counted from 0, unlike
  // the site and restriction tables.
  kernel_at_[getnext] = static_cast<std::int32_t>(kernels_.size()) - 1;
}

// Walks the code once from first to last, which should start outside any open row or loop because
// the stacks begin empty. depth counts the frame slots taken by the open loops.
void ModelView::study(std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> rows;        // open BEGROWs
  std::vector<std::int32_t> loop_slots;  // frame slots of the open loops
  std::vector<std::int32_t> loop_sets, loop_bases;
  std::vector<std::int32_t> loop_setups;  // a sum's SETUP, or its negative
  std::int32_t depth = 0;
  bool plain = true;  // the open row: no condition, every element a site
  // The two instructions before the one at p.
  std::int32_t before = 0, before2 = 0;
  for (std::int32_t p = first; p <= last;) {
    const std::int32_t c = word(p);
    // Positions are 1-based, so the code pointer is moved back by one word.
    const std::int64_t n = instruction_words(code_ - 1, p, words_per_double);
    if (c == op::BEGSUBSCR) {
      study_element(p, loop_sets, loop_bases);
      if (element_[static_cast<std::size_t>(p)] == 0) plain = false;
    }
    // A condition makes the row not plain even when a loop restriction answers it.
    if (c == op::IFGOTO) plain = false;
    // Only the first line mark inside the row is kept.
    if (c == op::LINEMARK && !rows.empty() && row_line_[static_cast<std::size_t>(rows.back())] == 0)
      row_line_[static_cast<std::size_t>(rows.back())] = word(p + 1);
    if (c == op::BEGROW) {
      rows.push_back(p);
      plain = true;
    } else if (c == op::ENDROW && !rows.empty()) {
      endrow_[static_cast<std::size_t>(rows.back())] = p;
      plain_row_[static_cast<std::size_t>(rows.back())] = plain ? 1 : 0;
      rows.pop_back();
    } else if (c == op::SETUP) {
      const std::int32_t s = word(p + 1);
      const std::int32_t slots = s >= 1 && s < static_cast<std::int32_t>(sets.size())
                                     ? std::max(sets[static_cast<std::size_t>(s)].dim, 1)
                                     : 1;
      // Called before depth grows, since the loop's own indices start at the slot after the
      // current depth.
      study_loop(p, depth);
      loop_slots.push_back(slots);
      loop_sets.push_back(s);
      loop_bases.push_back(depth);
      // A sum starts with its zero (PUSHZ 1).
      const bool zero = before > 0 && word(before) == op::PUSHZ && word(before + 1) == 1;
      // The sign records whether this loop may be a sum, to be settled when its POPSET is reached.
      loop_setups.push_back(zero ? p : -p);
      depth += slots;
    } else if (c == op::POPSET && !loop_slots.empty()) {
      depth -= loop_slots.back();
      loop_slots.pop_back();
      loop_sets.pop_back();
      loop_bases.pop_back();
      // ... and adds each term before the jump back.
      const std::int32_t setup = loop_setups.back();
      loop_setups.pop_back();
      // A sum's body ends with ADD and then GOTO just before POPSET. By now the sites in the body
      // and the loop's restriction are known, which study_sum needs.
      if (setup > 0 && before > 0 && word(before) == op::GOTO && before2 > 0 && word(before2) == op::ADD) {
        sum_loop_[static_cast<std::size_t>(setup)] = 1;
        study_sum(setup, before2);
      }
    }
    before2 = before;
    before = p;
    // Moves on by at least one word, so the walk ends even when no length is given for an
    // instruction.
    p += n > 0 ? static_cast<std::int32_t>(n) : 1;
  }
}

}  // namespace tv
