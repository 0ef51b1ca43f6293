#include "model/set_members.h"

#include <omp.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "kernel/cmem.h"
#include "kernel/memory.h"
#include "kernel/thread_count.h"
#include "kernel/upward_services.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/set_hash.h"

namespace tv {
namespace {

constexpr std::int32_t FIRST_CAPACITY = 100;
constexpr std::int32_t MIN_VAR_GROWTH = 256;

std::int32_t dimension(std::int32_t* ws, const TVKTYPE& env, std::int32_t s) { return SET_DIMENSION(ws, env, s); }

std::int32_t* member_store(std::int32_t* ws, const TVKTYPE& env, std::int32_t set) {
  return block_words(ws, env, hash_entry(ws, env, SH_IHSMLIST, set));
}

// The text of a member: a primitive member's name, or its components' names
// in parentheses.
std::string member_text(std::int32_t* ws, const TVKTYPE& env, std::int32_t set, const std::int32_t* tuple) {
  const std::int32_t d = dimension(ws, env, set);
  const std::int32_t base = set_entry(ws, env, ST_LXSTUB, set);
  std::string out = "(";
  for (std::int32_t k = 0; k < d; ++k) {
    const std::int32_t p = block_words(ws, env, env.compiler.tables.ndxstb.id)[base + k - 1];
    if (k > 0) out += ",";
    out += member_name(ws, env, p, tuple[k]);
  }
  return out + ")";
}

void enter_bucket(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t m) {
  const std::int32_t d = dimension(ws, env, set);
  const std::int32_t b = hash_entry(ws, env, SH_BUCKET_COUNT, set);
  std::int32_t h = HASH_TUPLE(member_store(ws, env, set) + static_cast<std::ptrdiff_t>(d) * (m - 1), d, b);
  std::int32_t* buckets = block_words(ws, env, hash_entry(ws, env, SH_BUCKETS, set));
  for (std::int32_t k = 0; k < b; ++k) {
    if (buckets[h - 1] == 0) {
      buckets[h - 1] = m;
      return;
    }
    h = h == b ? 1 : h + 1;
  }
}

// Rebuilds the hash at the next capacity; false when the workspace is short.
bool grow_hash(std::int32_t* ws, TVKTYPE& env, std::int32_t set) {
  env.generator.tables.hash_rehashes += 1;
  const std::int32_t k = hash_entry(ws, env, SH_CAPACITY, set);
  const std::int32_t capacity = NEXT_PRIME(2 * k > FIRST_CAPACITY ? 2 * k : FIRST_CAPACITY);
  const std::int32_t buckets = NEXT_PRIME(2 * capacity);
  const std::int32_t d = dimension(ws, env, set);
  if (!resize_set_block(ws, env, SH_IHSMLIST, set, std::int64_t{capacity} * d)) return false;
  hash_entry(ws, env, SH_CAPACITY, set) = capacity;
  if (!resize_set_block(ws, env, SH_BUCKETS, set, buckets)) return false;
  hash_entry(ws, env, SH_BUCKET_COUNT, set) = buckets;
  std::fill_n(block_words(ws, env, hash_entry(ws, env, SH_BUCKETS, set)), buckets, 0);
  const std::int32_t c = hash_entry(ws, env, SH_IHSMNMEMS, set);
  for (std::int32_t m = 1; m <= c; ++m) enter_bucket(ws, env, set, m);
  return true;
}

// Large pages for the whole 2 MiB pages of [p, p + bytes) where the system
// gives them: a large table written in full soon after faults in a fraction
// of its pages.
void large_pages(void* p, std::size_t bytes) {
  constexpr std::uintptr_t LARGE = std::uintptr_t{2} << 20;
  if (bytes < 4 * LARGE) return;
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(p) + LARGE - 1) & ~(LARGE - 1);
  const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(LARGE - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// A table of words in a mapping of its own, written in full once and then
// dropped as a whole (large pages: few faults, one unmapping).
class ScratchWords {
 public:
  explicit ScratchWords(std::int64_t n) : bytes_(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)) * 4) {
    void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    words_ = static_cast<std::int32_t*>(p);
    large_pages(p, bytes_);
  }
  ~ScratchWords() { munmap(words_, bytes_); }
  ScratchWords(const ScratchWords&) = delete;
  ScratchWords& operator=(const ScratchWords&) = delete;
  std::int32_t& operator[](std::int64_t i) { return words_[i]; }

 private:
  std::size_t bytes_;
  std::int32_t* words_;
};

// Enters members from..to (1-based) of the store into the hash in their
// order by linear probing, each member's home found a few members ahead
// of its turn so that its bucket is on its way meanwhile.
void enter_in_order(std::int32_t* bucket, std::int32_t buckets, const std::int32_t* store, std::int32_t d,
                    std::int64_t from, std::int64_t to) {
  constexpr std::int64_t AHEAD = 16;
  std::int32_t ahead[AHEAD];
  for (std::int64_t m = from; m <= to && m < from + AHEAD; ++m)
    ahead[(m - from) % AHEAD] = HASH_TUPLE(store + d * (m - 1), d, buckets);
  for (std::int64_t m = from; m <= to; ++m) {
    std::int32_t& slot = ahead[(m - from) % AHEAD];
    std::int32_t h = slot;
    if (m + AHEAD <= to) {
      slot = HASH_TUPLE(store + d * (m + AHEAD - 1), d, buckets);
      __builtin_prefetch(bucket + slot - 1, 1);
    }
    while (bucket[h - 1] != 0) h = h == buckets ? 1 : h + 1;
    bucket[h - 1] = static_cast<std::int32_t>(m);
  }
}

// The same for members 1..total on several threads: the buckets fall into
// one stretch a thread; each thread finds the homes of a range of the
// members and hands each member to the thread of its home's stretch (in
// the members' order, through counts of every range and stretch); then
// each thread enters the members of its stretch in their order, which is
// where one by one they would go as long as no run of full buckets crosses
// from one stretch into the next. False when one does (the buckets are
// then left as they are).
bool enter_on_threads(std::int32_t* bucket, std::int32_t buckets, const std::int32_t* store, std::int32_t d,
                      std::int64_t total, std::int32_t threads) {
  // Neither table is read before it is written: no zeros to fault in on
  // one thread.
  ScratchWords home(total), handed(total);
  std::vector<std::int64_t> counts(static_cast<std::size_t>(threads) * static_cast<std::size_t>(threads));
  std::vector<std::int64_t> first(static_cast<std::size_t>(threads) + 1);
  std::atomic<bool> spill{false};
#pragma omp parallel num_threads(threads)
  {
    const std::int64_t parts = omp_get_num_threads(), part = omp_get_thread_num();
    // Bucket h lies in stretch (h * parts - 1) / buckets: lo..hi below.
    const auto stretch = [&](std::int32_t h) { return (h * parts - 1) / buckets; };
    const std::int64_t m_lo = total * part / parts, m_hi = total * (part + 1) / parts;
    std::int64_t* mine = counts.data() + part * parts;
    std::fill_n(mine, parts, 0);
    for (std::int64_t m = m_lo; m < m_hi; ++m) {
      const std::int32_t h = HASH_TUPLE(store + d * m, d, buckets);
      home[m] = h;
      ++mine[stretch(h)];
    }
    const auto lo = static_cast<std::int32_t>(1 + buckets * part / parts);
    const auto hi = static_cast<std::int32_t>(buckets * (part + 1) / parts);
    std::fill(bucket + lo - 1, bucket + hi, 0);
#pragma omp barrier
#pragma omp single
    {
      std::int64_t at = 0;
      for (std::int64_t s = 0; s < parts; ++s) {
        first[static_cast<std::size_t>(s)] = at;
        for (std::int64_t r = 0; r < parts; ++r) {
          std::int64_t& c = counts[static_cast<std::size_t>(r * parts + s)];
          const std::int64_t n = c;
          c = at;
          at += n;
        }
      }
      first[static_cast<std::size_t>(parts)] = at;
    }
    for (std::int64_t m = m_lo; m < m_hi; ++m) handed[mine[stretch(home[m])]++] = static_cast<std::int32_t>(m + 1);
#pragma omp barrier
    constexpr std::int64_t AHEAD = 16;
    const std::int64_t end = first[static_cast<std::size_t>(part + 1)];
    for (std::int64_t e = first[static_cast<std::size_t>(part)]; e < end; ++e) {
      if ((e & 1023) == 0 && spill.load(std::memory_order_relaxed)) break;
      if (e + AHEAD < end) __builtin_prefetch(bucket + home[static_cast<std::size_t>(handed[e + AHEAD] - 1)] - 1, 1);
      const std::int32_t m = handed[e];
      std::int32_t h = home[m - 1];
      while (h <= hi && bucket[h - 1] != 0) ++h;
      if (h > hi) {
        spill.store(true);
        break;
      }
      bucket[h - 1] = m;
    }
  }
  return !spill.load();
}

}  // namespace

// Resizes the per-set block whose id stands in hash table t (the id is
// copied out first: the table itself may move).
bool resize_set_block(std::int32_t* ws, TVKTYPE& env, SetHashTable t, std::int32_t set, std::int64_t words) {
  std::int32_t id = hash_entry(ws, env, t, set);
  std::int32_t err = 0;
  SETBLK(BT_INT, words, ws, env, id, err);
  if (err != 0) return false;
  hash_entry(ws, env, t, set) = id;
  return true;
}

bool SET_TUPLE_VALID(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::int32_t* tuple) {
  if (SET_IS_PRIMITIVE(ws, env, set)) return tuple[0] >= 1 && tuple[0] <= member_count(ws, env, set);
  const CompiledTables& t = env.compiler.tables;
  const std::int32_t a = set_entry(ws, env, ST_PARENT_START, set);
  const std::int32_t b = set_entry(ws, env, ST_PARENT_START, set + 1);
  const std::int32_t* slice = tuple;
  for (std::int32_t k = a; k < b; ++k) {
    const std::int32_t p = block_words(ws, env, t.parent_list.id)[k - 1];
    const std::int32_t d = dimension(ws, env, p);
    if (SET_IS_PRIMITIVE(ws, env, p)) {
      if (slice[0] < 1 || slice[0] > member_count(ws, env, p)) return false;
    } else if (set_entry(ws, env, ST_ITSDNS, p) >= 0) {
      std::int32_t out = 0;
      if (!SET_HASH_FIND(ws, env, p, slice, out)) return false;
    } else {
      const std::int32_t base = set_entry(ws, env, ST_LXSTUB, p);
      for (std::int32_t i = 0; i < d; ++i) {
        const std::int32_t q = block_words(ws, env, t.ndxstb.id)[base + i - 1];
        if (slice[i] < 1 || slice[i] > member_count(ws, env, q)) return false;
      }
    }
    slice += d;
  }
  return true;
}

void SET_HASH_ADD_MEMBER(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::int32_t* tuple,
                         std::int32_t& status) {
  status = 0;
  if (SET_IS_PRIMITIVE(ws, env, set)) {
    status = 5;
    return;
  }
  GENERATE_PARENT_SETS(ws, env, set, status);
  if (status != 0) {
    status = 3;
    return;
  }
  if (!SET_TUPLE_VALID(ws, env, set, tuple)) {
    status = 4;
    return;
  }
  const std::int32_t c = hash_entry(ws, env, SH_IHSMNMEMS, set);
  // A set without buckets (dense, or appended to while it looked dense)
  // gets its hash built from every member it has before the new one comes.
  const bool no_hash = hash_entry(ws, env, SH_BUCKET_COUNT, set) <= 0;
  if ((no_hash || c >= hash_entry(ws, env, SH_CAPACITY, set) / 2) && !grow_hash(ws, env, set)) {
    status = 1;
    return;
  }
  std::int32_t out = 0;
  if (SET_HASH_FIND(ws, env, set, tuple, out)) {
    const std::string text = member_text(
        ws, env, set, member_store(ws, env, set) + static_cast<std::ptrdiff_t>(dimension(ws, env, set)) * (out - 1));
    env.text.msg_text2.set(text);
    env.run_error.msg_int[0] = env.run_error.msg_int[2] = static_cast<std::int32_t>(text.size());
    env.run_error.msg_int[1] = set;
    status = 2;
    return;
  }
  const std::int32_t d = dimension(ws, env, set);
  hash_entry(ws, env, SH_IHSMNMEMS, set) = c + 1;
  block_words(ws, env, hash_entry(ws, env, SH_BUCKETS, set))[out - 1] = c + 1;
  std::copy_n(tuple, d, member_store(ws, env, set) + static_cast<std::ptrdiff_t>(d) * c);
}

bool SET_HASH_COMPLETE(std::int32_t* ws, TVKTYPE& env, std::int32_t set) {
  if (hash_entry(ws, env, SH_BUCKET_COUNT, set) > 0 || hash_entry(ws, env, SH_IHSMNMEMS, set) <= 0) return true;
  return grow_hash(ws, env, set);
}

void SET_HASH_APPEND(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::int32_t* tuple, std::int32_t& status) {
  status = 0;
  if (SET_IS_PRIMITIVE(ws, env, set)) {
    status = 5;
    return;
  }
  const std::int32_t c = hash_entry(ws, env, SH_IHSMNMEMS, set);
  const std::int32_t k = hash_entry(ws, env, SH_CAPACITY, set);
  const std::int32_t d = dimension(ws, env, set);
  if (c >= k) {
    const std::int32_t capacity = 2 * k > FIRST_CAPACITY ? 2 * k : FIRST_CAPACITY;
    if (!resize_set_block(ws, env, SH_IHSMLIST, set, std::int64_t{capacity} * d)) {
      status = 1;
      return;
    }
    hash_entry(ws, env, SH_CAPACITY, set) = capacity;
  }
  hash_entry(ws, env, SH_IHSMNMEMS, set) = c + 1;
  std::copy_n(tuple, d, member_store(ws, env, set) + static_cast<std::ptrdiff_t>(d) * c);
}

void SET_HASH_ADD_MEMBERS(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::int32_t* tuples,
                          std::int64_t count, std::int64_t appended, std::int32_t& status) {
  const std::int32_t d = dimension(ws, env, set);
  const std::int32_t threads = hash_entry(ws, env, SH_IHSMNMEMS, set) + count >= (1 << 16) ? THREAD_COUNT(env) : 1;
  SET_HASH_ADD_MEMBERS_FILLED(
      ws, env, set, count, appended,
      [&](std::int32_t* to) {
        const std::int64_t words = count * d;
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
        for (std::int64_t at = 0; at < words; at += 1 << 18)
          std::copy_n(tuples + at, std::min<std::int64_t>(1 << 18, words - at), to + at);
      },
      status);
}

void SET_HASH_ADD_MEMBERS_FILLED(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int64_t count,
                                 std::int64_t appended, const std::function<void(std::int32_t*)>& fill,
                                 std::int32_t& status) {
  status = 0;
  if (count <= 0) return;
  const std::int32_t d = dimension(ws, env, set);
  const std::int64_t c0 = hash_entry(ws, env, SH_IHSMNMEMS, set);
  if (c0 + count > CAP_LIMIT) {
    status = 1;
    return;
  }
  // The capacities the one-by-one calls would go through: the store grows
  // when a member appended without hash finds it full, the hash when a
  // hashed member finds it half full (or the set has none yet).
  std::int64_t k = hash_entry(ws, env, SH_CAPACITY, set);
  bool hashed = hash_entry(ws, env, SH_BUCKET_COUNT, set) > 0;
  std::int64_t rehashes = 0;
  const std::int64_t plain = std::clamp<std::int64_t>(appended, 0, count);
  for (std::int64_t i = 0;;) {
    const std::int64_t at = std::max(i, k - c0);
    if (at >= plain) break;
    k = 2 * k > FIRST_CAPACITY ? 2 * k : FIRST_CAPACITY;
    i = at + 1;
  }
  for (std::int64_t i = plain;;) {
    const std::int64_t at = hashed ? std::max(i, k / 2 - c0) : i;
    if (at >= count) break;
    k = NEXT_PRIME(static_cast<std::int32_t>(2 * k > FIRST_CAPACITY ? 2 * k : FIRST_CAPACITY));
    hashed = true;
    ++rehashes;
    i = at + 1;
  }
  if (!resize_set_block(ws, env, SH_IHSMLIST, set, std::max<std::int64_t>(k, c0 + count) * d)) {
    status = 1;
    return;
  }
  const std::int32_t threads = c0 + count >= (1 << 16) ? THREAD_COUNT(env) : 1;
  // (A set without hash keeps no more than its tuples: its pages as they come.)
  if (hashed) large_pages(member_store(ws, env, set) + c0 * d, static_cast<std::size_t>(count * d) * 4);
  fill(member_store(ws, env, set) + c0 * d);
  hash_entry(ws, env, SH_CAPACITY, set) = static_cast<std::int32_t>(k);
  hash_entry(ws, env, SH_IHSMNMEMS, set) = static_cast<std::int32_t>(c0 + count);
  if (!hashed) return;
  const std::int32_t buckets = NEXT_PRIME(static_cast<std::int32_t>(2 * k));
  if (!resize_set_block(ws, env, SH_BUCKETS, set, buckets)) {
    status = 1;
    return;
  }
  hash_entry(ws, env, SH_BUCKET_COUNT, set) = buckets;
  std::int32_t* bucket = block_words(ws, env, hash_entry(ws, env, SH_BUCKETS, set));
  large_pages(bucket, static_cast<std::size_t>(buckets) * 4);
  const std::int32_t* store = member_store(ws, env, set);
  const std::int64_t total = c0 + count;
  if (threads == 1 || !enter_on_threads(bucket, buckets, store, d, total, threads)) {
    std::fill_n(bucket, buckets, 0);
    enter_in_order(bucket, buckets, store, d, 1, total);
  }
  GeneratedTables& g = env.generator.tables;
  g.hash_rehashes += rehashes;
  g.hash_lookups += count - std::min(count, appended);
}

bool RESERVE_SET_ATTRIBUTES(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int64_t members) {
  VariableTables& v = env.compiler.tables.vars;
  const std::int64_t attrs = set_entry(ws, env, ST_LASTUB, set + 1) - set_entry(ws, env, ST_LASTUB, set);
  const std::int64_t q = attrs * members;
  // (The tables may be full: a set that just fits takes the last entries.)
  if (v.capacity < v.bottom_count + q + v.top_count) {
    set_entry(ws, env, ST_INANTR, set) = 0;
    // Room for the set at least, else half the capacity again: many small
    // sets still grow the tables geometrically, and a large set takes no
    // more than it needs (every entry of the tables is written when they
    // grow, so room never used is memory lost).
    const std::int64_t need = std::max<std::int64_t>(
        {v.bottom_count + q + v.top_count - v.capacity, static_cast<std::int64_t>(v.capacity) / 2, MIN_VAR_GROWTH});
    if (v.bottom_count + q + v.top_count >= CAP_LIMIT) return false;
    std::int32_t err = 0;
    ADD_VARS(ws, env, static_cast<std::int32_t>(std::min<std::int64_t>(need, CAP_LIMIT)), err);
    if (err != 0) return false;
  }
  v.top_count += static_cast<std::int32_t>(q);
  v.count = v.bottom_count + v.top_count;
  set_entry(ws, env, ST_INANTR, set) = v.capacity - v.top_count + 1;
  return true;
}

void GENERATE_PARENT_SETS(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t& status) {
  status = 0;
  const std::int32_t a = set_entry(ws, env, ST_PARENT_START, set);
  const std::int32_t b = set_entry(ws, env, ST_PARENT_START, set + 1);
  for (std::int32_t k = a; k < b; ++k) {
    const std::int32_t p = block_words(ws, env, env.compiler.tables.parent_list.id)[k - 1];
    upward().generate_set(ws, env, p, status);
    if (status != 0) {
      env.run_error.msg_int[2] = p;
      status = 1;
      return;
    }
  }
}

}  // namespace tv
