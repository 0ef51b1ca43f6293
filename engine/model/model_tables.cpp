#include "model/model_tables.h"

#include <omp.h>
#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <cstring>
#include <utility>
#include <vector>

#include "kernel/cmem.h"
#include "kernel/params.h"
#include "kernel/thread_count.h"

namespace tv {
namespace {

constexpr std::int32_t MIN_GROWTH = 256;
constexpr std::int32_t SET_GROWTH = 32;
constexpr std::int32_t WORDS_PER_NAME = NAME_WIDTH / 8;

// Sizes one block to `entries` elements; 0 or less releases it.
std::int32_t size_block(std::int32_t* ws, TVKTYPE& env, std::int32_t type, std::int32_t& id, std::int64_t entries) {
  if (entries <= 0) {
    RLSBLK(env, id);
    return MEM_OK;
  }
  std::int32_t err = MEM_OK;
  SETBLK(type, entries, ws, env, id, err);
  return err;
}

// The block ids of one group of variable tables.
struct VarIds {
  std::int32_t ints[VAR_INT_TABLES];
  std::int32_t reals[VAR_REAL_TABLES];
  std::int32_t stoc[VAR_STOC_TABLES];
};

VarIds ids_of(const VariableTables& v) {
  VarIds ids;
  std::copy(std::begin(v.int_id), std::end(v.int_id), ids.ints);
  std::copy(std::begin(v.real_id), std::end(v.real_id), ids.reals);
  std::copy(std::begin(v.stoc_id), std::end(v.stoc_id), ids.stoc);
  return ids;
}

void set_ids(VariableTables& v, const VarIds& ids) {
  std::copy(std::begin(ids.ints), std::end(ids.ints), v.int_id);
  std::copy(std::begin(ids.reals), std::end(ids.reals), v.real_id);
  std::copy(std::begin(ids.stoc), std::end(ids.stoc), v.stoc_id);
}

// Sets n entries to v. Bits are compared, not values: -0.0 is no zero entry.
// The whole pages of a long run of zeros go back to the system unread (they
// read as zeros after that); the entries reaching past them, and a short run,
// are written. No entry is read first: reading a page never touched would map
// the system's shared zero page there, so that the first store into it (a
// calculation loop's, on any thread) would copy that page and stop every
// thread of the run to flush the old mapping.
template <typename T>
void fill_entries(T* p, std::size_t n, T v) {
  using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
  static_assert(sizeof(T) == sizeof(Bits));
  if (std::bit_cast<Bits>(v) != 0) {
    std::fill_n(p, n, v);
    return;
  }
  auto clear = [p](std::size_t from, std::size_t to) { std::fill(p + from, p + to, T{}); };
  constexpr std::uintptr_t PAGE = 4096, RETURNED_MIN = 16 * PAGE;
  const auto first = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t end = first + n * sizeof(T);
  const std::uintptr_t lo = (first + PAGE - 1) & ~(PAGE - 1), hi = end & ~(PAGE - 1);
  if (hi < lo + RETURNED_MIN || madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED) != 0) {
    clear(0, n);
    return;
  }
  // The entries that reach below and above those pages, as any other.
  clear(0, (lo - first + sizeof(T) - 1) / sizeof(T));
  clear((hi - first) / sizeof(T), n);
}

// The values of a new variable entry.
struct VarInit {
  std::int32_t ints[VAR_INT_TABLES] = {0, 0, 0};
  double reals[VAR_REAL_TABLES] = {VAR_VALUE_UNSET, 0.0, 0.0};
  std::int32_t stoc[VAR_STOC_TABLES] = {UNSET_MARK, 0, 0};
};

VarInit var_init(const TVKTYPE& env) {
  VarInit init;
  init.reals[VT_DEFAULT_BOUND] = UPPER_STORED(icell(env, prm::NONNEG) == 1 ? env.constants.infinity
                                                                           : -env.constants.infinity);
  return init;
}

// The entries from..to (1-based) of every table take their initial values,
// table by table.
void init_vars(std::int32_t* ws, const TVKTYPE& env, const VarIds& ids, std::int32_t from, std::int32_t to,
               const VarInit& init) {
  if (to < from) return;
  const auto n = static_cast<std::int64_t>(to - from + 1);
  // Large tables are filled on every thread: their pages are first touched
  // there too. Each thread takes one stretch of parts, so that no two threads
  // fault in the same large page (they would wait on its table's lock).
  constexpr std::int64_t PART = 1 << 16;
  const std::int64_t parts = (n + PART - 1) / PART;
  const int threads = n >= (1 << 18) ? THREAD_COUNT(env) : 1;
#pragma omp parallel for schedule(static) num_threads(threads)
  for (std::int64_t part = 0; part < parts; ++part) {
    const std::int64_t lo = part * PART, hi = std::min(n, lo + PART);
    const auto count = static_cast<std::size_t>(hi - lo);
    const std::int64_t at = from - 1 + lo;
    auto fill_ints = [&](std::int32_t id, std::int32_t v) {
      if (id > 0) fill_entries(block_words(ws, env, id) + at, count, v);
    };
    for (int t = 0; t < VAR_INT_TABLES; ++t) fill_ints(ids.ints[t], init.ints[t]);
    for (int t = 0; t < VAR_REAL_TABLES; ++t)
      if (ids.reals[t] > 0)
        fill_entries(reinterpret_cast<double*>(block_words(ws, env, ids.reals[t])) + at, count, init.reals[t]);
    if (is_stochastic(env))
      for (int t = 0; t < VAR_STOC_TABLES; ++t) fill_ints(ids.stoc[t], init.stoc[t]);
  }
}

// Moves `bytes` bytes from `from` to `to` (the two may overlap). A large move
// runs on the threads, each a stretch of it: where the two overlap, in rounds
// of at most the distance moved, from the end the bytes move towards, so that
// no round writes bytes a later round has still to read.
void move_bytes(char* to, const char* from, std::size_t bytes, int threads) {
  constexpr std::size_t ON_THREADS = std::size_t{1} << 20;
  const std::size_t distance = to > from ? static_cast<std::size_t>(to - from) : static_cast<std::size_t>(from - to);
  const std::size_t round = std::min(bytes, distance);
  if (threads <= 1 || round < ON_THREADS || omp_in_parallel()) {
    std::memmove(to, from, bytes);
    return;
  }
  for (std::size_t done = 0; done < bytes; done += round) {
    const std::size_t n = std::min(round, bytes - done), at = to > from ? bytes - done - n : done;
#pragma omp parallel num_threads(threads)
    {
      const auto k = static_cast<std::size_t>(omp_get_thread_num()),
                 team = static_cast<std::size_t>(omp_get_num_threads());
      const std::size_t lo = n * k / team, hi = n * (k + 1) / team;
      if (hi > lo) std::memcpy(to + at + lo, from + at + lo, hi - lo);
    }
  }
}

// Copies count entries of every table from position `from` of one group to
// position `to` of another (or the same) group; large tables on every thread.
void copy_vars(std::int32_t* ws, const TVKTYPE& env, const VarIds& src, std::int32_t from, const VarIds& dst,
               std::int32_t to, std::int32_t count) {
  const int threads = THREAD_COUNT(env);
  auto copy = [&](std::int32_t s, std::int32_t d, std::size_t bytes) {
    if (s <= 0 || d <= 0 || count <= 0) return;
    const char* a = reinterpret_cast<const char*>(block_words(ws, env, s)) +
                    (from - 1) * static_cast<std::int64_t>(bytes);
    char* b = reinterpret_cast<char*>(block_words(ws, env, d)) + (to - 1) * static_cast<std::int64_t>(bytes);
    move_bytes(b, a, bytes * static_cast<std::size_t>(count), threads);
  };
  for (int t = 0; t < VAR_INT_TABLES; ++t) copy(src.ints[t], dst.ints[t], 4);
  for (int t = 0; t < VAR_REAL_TABLES; ++t) copy(src.reals[t], dst.reals[t], 8);
  if (is_stochastic(env))
    for (int t = 0; t < VAR_STOC_TABLES; ++t) copy(src.stoc[t], dst.stoc[t], 4);
}

std::int32_t size_var_group(std::int32_t* ws, TVKTYPE& env, VarIds& ids, std::int32_t size) {
  for (std::int32_t& id : ids.ints)
    if (const std::int32_t e = size_block(ws, env, BT_INT, id, size); e > 0) return e;
  for (std::int32_t& id : ids.reals)
    if (const std::int32_t e = size_block(ws, env, BT_DOUBLE, id, size); e > 0) return e;
  if (is_stochastic(env) || size <= 0)
    for (std::int32_t& id : ids.stoc)
      if (const std::int32_t e = size_block(ws, env, BT_INT, id, size); e > 0) return e;
  return MEM_OK;
}

void release_var_group(TVKTYPE& env, VarIds& ids) {
  for (std::int32_t& id : ids.ints) RLSBLK(env, id);
  for (std::int32_t& id : ids.reals) RLSBLK(env, id);
  for (std::int32_t& id : ids.stoc) RLSBLK(env, id);
}

// Adds `shift` to every entry above `threshold` of a list of variable numbers.
void shift_list(std::int32_t* ws, const TVKTYPE& env, const IntList& list, std::int32_t threshold, std::int32_t shift) {
  if (list.id <= 0) return;
  std::int32_t* w = block_words(ws, env, list.id);
  for (std::int32_t k = 0; k < list.count; ++k)
    if (w[k] > threshold) w[k] += shift;
}

// The number of attributes and members of set s.
std::int64_t attribute_elements(std::int32_t* ws, const TVKTYPE& env, std::int32_t s) {
  const CompiledTables& c = env.compiler.tables;
  if (c.set_table_id[ST_LASTUB] <= 0 || env.generator.tables.set_hash_id[SH_IHSMNMEMS] <= 0) return 0;
  const std::int64_t attributes = set_entry(ws, env, ST_LASTUB, s + 1) - set_entry(ws, env, ST_LASTUB, s);
  return std::max<std::int64_t>(0, attributes) * std::max(0, hash_entry(ws, env, SH_IHSMNMEMS, s));
}

}  // namespace

void SIZE_VAR_BLKS(std::int32_t* ws, TVKTYPE& env, std::int32_t size, std::int32_t& err) {
  VarIds ids = ids_of(env.compiler.tables.vars);
  err = size_var_group(ws, env, ids, size);
  set_ids(env.compiler.tables.vars, ids);
}

void ADD_VARS(std::int32_t* ws, TVKTYPE& env, std::int32_t n, std::int32_t& err) {
  VariableTables& v = env.compiler.tables.vars;
  err = MEM_OK;
  if (v.relayout > 0) {
    REBUILD_VARS(ws, env, n, err);
    if (err > 0) err = MEM_EXHAUSTED;
    return;
  }
  const std::int32_t a = v.capacity;
  const std::int64_t grown = static_cast<std::int64_t>(a) + std::max(MIN_GROWTH, n);
  if (grown > CAP_LIMIT) {
    err = MEM_EXHAUSTED;
    return;
  }
  const std::int32_t b = static_cast<std::int32_t>(grown);
  SIZE_VAR_BLKS(ws, env, b, err);
  if (err > 0) {
    err = MEM_EXHAUSTED;
    return;
  }
  v.capacity = b;
  const VarIds ids = ids_of(v);
  const VarInit init = var_init(env);
  const std::int32_t k = a > 0 ? std::min(v.top_count, a) : 0;
  if (k <= 0) {
    init_vars(ws, env, ids, a + 1, b, init);
    return;
  }
  // The variables reserved from the top move to the new top, every table
  // with them, and every reference to them follows; the entries they leave
  // take the initial values.
  copy_vars(ws, env, ids, a - k + 1, ids, b - k + 1, k);
  init_vars(ws, env, ids, a - k + 1, b - k, init);
  const std::int32_t threshold = a - k, shift = b - a;
  CompiledTables& c = env.compiler.tables;
  if (c.set_table_id[ST_INANTR] > 0)
    for (std::int32_t s = 1; s <= set_count(env); ++s) {
      std::int32_t& first = set_entry(ws, env, ST_INANTR, s);
      if (first > 0 && first > threshold) first += shift;
    }
  shift_list(ws, env, c.qmark_data, threshold, shift);
  shift_list(ws, env, c.qmark_start, threshold, shift);
}

void REBUILD_VARS(std::int32_t* ws, TVKTYPE& env, std::int32_t n, std::int32_t& err) {
  err = MEM_OK;
  CompiledTables& c = env.compiler.tables;
  VariableTables& v = c.vars;
  // The sets whose attribute elements are reserved, by their old start.
  std::vector<std::pair<std::int32_t, std::int32_t>> reserved;  // start, set
  if (c.set_table_id[ST_INANTR] > 0)
    for (std::int32_t s = 1; s <= set_count(env); ++s)
      if (const std::int32_t first = set_entry(ws, env, ST_INANTR, s); first > 0) reserved.emplace_back(first, s);
  std::sort(reserved.begin(), reserved.end());
  std::vector<std::int32_t> old_start(static_cast<std::size_t>(set_count(env)) + 1, 0);
  std::vector<std::int32_t> old_extent(old_start.size(), 0);
  std::int64_t top = 0;
  for (std::size_t k = 0; k < reserved.size(); ++k) {
    const auto [first, s] = reserved[k];
    const std::int32_t next = k + 1 < reserved.size() ? reserved[k + 1].first : v.capacity + 1;
    old_start[static_cast<std::size_t>(s)] = first;
    old_extent[static_cast<std::size_t>(s)] = std::max(0, next - first);
    top += attribute_elements(ws, env, s);
  }
  const std::int64_t capacity = std::max<std::int64_t>(static_cast<std::int64_t>(v.capacity) + std::max(0, n),
                                                       v.bottom_count + top);
  if (capacity > CAP_LIMIT) {
    err = 1;
    return;
  }
  VarIds old_ids = ids_of(v), ids{};
  if (size_var_group(ws, env, ids, static_cast<std::int32_t>(capacity)) > 0) {
    release_var_group(env, ids);
    err = 1;
    return;
  }
  const VarInit init = var_init(env);
  init_vars(ws, env, ids, 1, static_cast<std::int32_t>(capacity), init);
  copy_vars(ws, env, old_ids, 1, ids, 1, std::min(v.bottom_count, v.capacity));
  std::int32_t position = static_cast<std::int32_t>(capacity) + 1;
  for (std::int32_t s = 1; s <= set_count(env); ++s) {
    if (old_start[static_cast<std::size_t>(s)] <= 0) continue;
    const auto q = static_cast<std::int32_t>(attribute_elements(ws, env, s));
    position -= q;
    copy_vars(ws, env, old_ids, old_start[static_cast<std::size_t>(s)], ids, position,
              std::min(q, old_extent[static_cast<std::size_t>(s)]));
    set_entry(ws, env, ST_INANTR, s) = position;
  }
  release_var_group(env, old_ids);
  set_ids(v, ids);
  v.capacity = static_cast<std::int32_t>(capacity);
  v.top_count = static_cast<std::int32_t>(top);
  v.count = v.bottom_count + v.top_count;
  v.relayout = 0;
}

void SIZE_ROW_BLKS(std::int32_t* ws, TVKTYPE& env, std::int32_t size, std::int32_t& err) {
  GeneratedTables& g = env.generator.tables;
  const std::int64_t entries = size;
  for (int t = 0; t < ROW_INT_TABLES; ++t) {
    const std::int64_t n = (t == RT_FRAME_START || t == RT_VARS_START) && size > 0 ? entries + 1 : entries;
    if ((err = size_block(ws, env, BT_INT, g.row_int_id[t], n)) > 0) return;
  }
  for (std::int32_t& id : g.row_real_id)
    if ((err = size_block(ws, env, BT_DOUBLE, id, entries)) > 0) return;
  if (is_stochastic(env) || size <= 0)
    for (std::int32_t& id : g.row_stoc_id)
      if ((err = size_block(ws, env, BT_INT, id, entries)) > 0) return;
  if (g.row_block_count > 0 || size <= 0)
    if ((err = size_block(ws, env, BT_INT, g.row_block_id, entries)) > 0) return;
  err = MEM_OK;
}

void ADD_ROWS(std::int32_t* ws, TVKTYPE& env, std::int32_t n, std::int32_t& err) {
  GeneratedTables& g = env.generator.tables;
  const std::int32_t a = g.row_capacity;
  const std::int32_t capacity = std::max({MIN_GROWTH, n, a});
  SIZE_ROW_BLKS(ws, env, capacity, err);
  if (err > 0) return;
  g.row_capacity = capacity;
  if (capacity <= a) return;
  const auto added = static_cast<std::size_t>(capacity - a);
  for (std::int32_t id : g.row_real_id)
    if (id > 0) fill_entries(reinterpret_cast<double*>(block_words(ws, env, id)) + a, added, 0.0);
  auto fill = [&](std::int32_t id, std::int32_t v) {
    if (id > 0) fill_entries(block_words(ws, env, id) + a, added, v);
  };
  fill(g.row_stoc_id[RT_STAGE], UNSET_MARK);
  fill(g.row_stoc_id[RT_STAGE_SET], 0);
  fill(g.row_block_id, 0);
}

void GROW_SET_TABLES(std::int32_t* ws, TVKTYPE& env, std::int32_t& err) {
  CompiledTables& c = env.compiler.tables;
  NameTable& sets = c.names[NK_SET];
  const std::int32_t old = sets.capacity, capacity = old + SET_GROWTH;
  if ((err = size_block(ws, env, BT_EIGHT, sets.names_id, std::int64_t{capacity} * WORDS_PER_NAME)) > 0) return;
  auto grow = [&](std::int32_t& id) {
    if ((err = size_block(ws, env, BT_INT, id, capacity)) > 0) return false;
    std::int32_t* w = block_words(ws, env, id);
    std::fill(w + old, w + capacity, 0);
    return true;
  };
  for (std::int32_t& id : c.set_table_id)
    if (!grow(id)) return;
  for (std::int32_t& id : env.generator.tables.set_hash_id)
    if (!grow(id)) return;
  sets.capacity = capacity;
}

void RLS_SET_DATA(std::int32_t* ws, TVKTYPE& env) {
  const CompiledTables& c = env.compiler.tables;
  if (c.set_table_id[ST_ITSDNS] <= 0) return;
  const std::int32_t n = std::min(set_count(env), c.names[NK_SET].capacity);
  for (std::int32_t s = 1; s <= n; ++s) {
    std::int32_t id = set_entry(ws, env, ST_ITSDNS, s);
    if (id <= 0) continue;
    RLSBLK(env, id);
    set_entry(ws, env, ST_ITSDNS, s) = 0;
  }
}

void RLS_SET_HASHES(std::int32_t* ws, TVKTYPE& env) {
  GeneratedTables& g = env.generator.tables;
  const std::int32_t n = std::min(set_count(env), env.compiler.tables.names[NK_SET].capacity);
  for (SetHashTable t : {SH_IHSMLIST, SH_BUCKETS, SH_AUX_ID}) {
    if (g.set_hash_id[t] <= 0) continue;
    for (std::int32_t s = 1; s <= n; ++s) {
      std::int32_t id = hash_entry(ws, env, t, s);
      RLSBLK(env, id);
      hash_entry(ws, env, t, s) = 0;
    }
  }
  for (std::int32_t& id : g.set_hash_id) RLSBLK(env, id);
}

}  // namespace tv
