#include "kernel/memory.h"

#include <omp.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/thread_count.h"

namespace tv {
namespace {

// One lock for every change of the block table: SETBLK, GETBLK, RLSBLK,
// CMPACT and INTMEM take it; the routines they call one another through run
// unlocked under it.
std::mutex g_block_table_lock;

// Words a block of n elements of the type needs; n is rounded up to whole
// 8-byte units first and written back.
std::int64_t round_to_words(std::int32_t type, std::int64_t& n) {
  const std::int64_t e = BLOCK_ELEMENT_SIZE[type];
  const std::int64_t per_unit = 8 / e;
  n = ((n - 1) / per_unit + 1) * per_unit;
  return n * e / BLOCK_ELEMENT_SIZE[BT_INT];
}

void check_type(std::int32_t type) {
  if (type < 1 || type > 8) internal_stop("INVALID BLOCK TYPE");
}

void report_memory(const BlockTable& t) { host().STSMEM(&t.free, &t.total); }

void link_between(BlockTable& t, std::int32_t id, std::int32_t lower) {
  const std::int32_t upper = t.next[lower];
  t.next[lower] = id;
  t.prev[id] = lower;
  t.next[id] = upper;
  t.prev[upper] = id;
}

void unlink(BlockTable& t, std::int32_t id) {
  const std::int32_t p = t.prev[id], n = t.next[id];
  if (p > 0) t.next[p] = n;
  else t.first = n;
  if (n > 0) t.prev[n] = p;
}

// The threads of a parallel region read blocks by address, so no block may
// move under them while one runs. There the memory manager moves at most the
// block being resized, into free words (its owner holds it by id); a
// compaction or a shift of other blocks stops the run.
void check_no_parallel_readers() {
  if (omp_in_parallel()) internal_stop("WORKSPACE BLOCK MOVED IN A PARALLEL REGION");
}

// Words that a block left (moved or shrunk) give their whole pages back to
// the system when they are many: a model's peak memory is what its blocks
// hold, not every place they have been. The pages read as zeros when a block
// is laid there again. Only where the caller hands the workspace in: a
// release may come after the host has replaced the workspace.
constexpr std::int64_t RETURN_PAGES_BYTES = 1 << 20;
const std::int64_t PAGE_BYTES = sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096;

// The pages lo .. hi-1 (on page bounds) given back; a large range on the
// engine's threads, each a stretch of its pages (one thread freeing many
// pages alone has the others wait). False when the system refused.
bool give_back_range(const TVKTYPE& env, std::uintptr_t lo, std::uintptr_t hi) {
  constexpr std::uintptr_t ON_THREADS_BYTES = std::uintptr_t{8} << 20;
  const auto page = static_cast<std::uintptr_t>(PAGE_BYTES);
  const int threads = hi - lo >= ON_THREADS_BYTES && !omp_in_parallel() ? THREAD_COUNT(env) : 1;
  if (threads <= 1) return madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED) == 0;
  const std::uintptr_t pages = (hi - lo) / page;
  bool refused = false;
#pragma omp parallel for num_threads(threads) schedule(static, 1) reduction(|| : refused)
  for (int k = 0; k < threads; ++k) {
    const std::uintptr_t from = lo + pages * static_cast<std::uintptr_t>(k) / static_cast<std::uintptr_t>(threads) * page,
                         to = lo +
                              pages * static_cast<std::uintptr_t>(k + 1) / static_cast<std::uintptr_t>(threads) * page;
    if (to > from) refused = madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) != 0 || refused;
  }
  return !refused;
}

void return_pages(const TVKTYPE& env, const std::int32_t* ws, std::int64_t from, std::int64_t words) {
  if (ws == nullptr || words * 4 < RETURN_PAGES_BYTES) return;
  const auto page = static_cast<std::uintptr_t>(PAGE_BYTES);
  const auto first = reinterpret_cast<std::uintptr_t>(ws + (from - 1));
  const std::uintptr_t end = first + static_cast<std::uintptr_t>(words) * 4;
  const std::uintptr_t lo = (first + page - 1) / page * page, hi = end / page * page;
  if (hi > lo) give_back_range(env, lo, hi);
}

void getblk(std::int32_t type, std::int64_t& size, std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int32_t& err);
void rlsblk(TVKTYPE& env, std::int32_t& id);
void cmpact(std::int32_t* ws, TVKTYPE& env);

// How far the blocks of each block table have reached since they were laid
// out, in words from the workspace's start: the only part of the workspace
// whose pages can have been written (blocks fill it from the bottom, and a
// block that grows or moves goes to the free words just above the others).
struct Reach {
  const BlockTable* table;
  std::int64_t words;
};
std::vector<Reach> g_reach;  // under g_block_table_lock

// (The tables of the last engines a process laid out: one that has gone
// since leaves an entry, the oldest entries make room. A table whose entry
// went counts its reach anew: less of its workspace is given back early.)
std::int64_t& reach_of(const BlockTable& t) {
  constexpr std::size_t TABLES = 64;
  for (Reach& r : g_reach)
    if (r.table == &t) return r.words;
  if (g_reach.size() >= TABLES) g_reach.erase(g_reach.begin());
  g_reach.push_back({&t, 0});
  return g_reach.back().words;
}

// The reach after a change of the blocks: the end of the highest block.
void note_reach(const BlockTable& t) {
  const std::int32_t top = t.prev[TOP_SENTINEL];
  if (top < 1) return;
  std::int64_t& reach = reach_of(t);
  reach = std::max(reach, t.start[top] + t.length[top] - 1);
}

}  // namespace

void LAYOUT_BLOCKS(std::int32_t* ws, TVKTYPE& env) {
  (void)ws;
  BlockTable& t = env.blocks;
  std::lock_guard<std::mutex> lock(g_block_table_lock);
  t.free_min = t.total;
  t.total -= t.total % 2;
  t.start[BOTTOM_SENTINEL] = 1;
  t.length[BOTTOM_SENTINEL] = 0;
  t.prev[BOTTOM_SENTINEL] = 0;
  t.next[BOTTOM_SENTINEL] = TOP_SENTINEL;
  t.start[TOP_SENTINEL] = t.total + 1;
  t.length[TOP_SENTINEL] = 0;
  t.prev[TOP_SENTINEL] = BOTTOM_SENTINEL;
  t.next[TOP_SENTINEL] = 0;
  t.first = BOTTOM_SENTINEL;
  t.nmax = std::min(t.nmax > 0 ? t.nmax : BLOCK_ID_LIMIT, BLOCK_ID_LIMIT);
  // Every id in the list of free ids (linked by next alone). The entries
  // of a table laid out before are cleared; those of a new one, zeros
  // already, are only read: their pages are written when a block takes
  // one of their ids, and most never are.
  for (std::int32_t id = 3; id <= t.nmax; ++id) {
    if (t.start[id] != 0) t.start[id] = 0;
    if (t.length[id] != 0) t.length[id] = 0;
    t.next[id] = id + 1;
  }
  t.next[t.nmax] = 0;
  t.prev[3] = 0;
  t.freehead = 3;
  t.freeids = t.freeids_min = t.nmax - 2;
  t.free = t.total;
  t.length[0] = 0;
  t.ncompact = 0;
  t.nmoves = 0;
  t.compacted = 1;
  reach_of(t) = 0;
}

void SETBLK(std::int32_t type, std::int64_t& size, std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int32_t& err) {
  check_type(type);
  std::lock_guard<std::mutex> lock(g_block_table_lock);
  if (size <= 0) {
    rlsblk(env, id);
    err = MEM_OK;
    return;
  }
  if (id <= 0) {
    const std::int64_t asked = size;
    getblk(type, size, ws, env, id, err);
    if (err == MEM_EXHAUSTED || err == MEM_NO_ID) size = asked;
    return;
  }
  BlockTable& t = env.blocks;
  if (id > t.nmax || t.start[id] < 1) internal_stop("SETBLK");

  const std::int64_t w = round_to_words(type, size);
  const std::int64_t d = w - t.length[id];
  err = MEM_OK;
  if (d < 0) {
    return_pages(env, ws, t.start[id] + w, -d);
    t.length[id] = w;
    t.free -= d;
    if (t.next[id] != TOP_SENTINEL) t.compacted = 0;
  } else if (d == 0) {
    // nothing to do
  } else if (t.start[t.next[id]] - t.start[id] >= w) {
    t.length[id] = w;
    t.free -= d;
  } else {
    // Seek a gap larger than the new length, from the top down.
    std::int32_t upper = TOP_SENTINEL, lower = t.prev[upper];
    bool found = false;
    while (lower > 0) {
      if (t.start[upper] - t.start[lower] - t.length[lower] > w) {
        found = true;
        break;
      }
      upper = lower;
      lower = t.prev[upper];
    }
    if (found) {
      const std::int64_t to = t.start[lower] + t.length[lower];
      const std::int64_t old = t.length[id];
      MOVBLK(ws, env, to, t.start[id], old);
      return_pages(env, ws, t.start[id], old);
      t.nmoves += 1;
      t.length[0] += old;
      if (lower != t.prev[id]) {
        unlink(t, id);
        link_between(t, id, lower);
      }
      t.start[id] = to;
      t.length[id] = w;
      t.free -= d;
      t.compacted = 0;
    } else {
      cmpact(ws, env);
      if (t.free <= 0) {
        err = MEM_EXHAUSTED;
        report_memory(t);
        return;
      }
      std::int64_t g = d, new_length = w;
      if (d > t.free) {
        g = t.free;
        new_length = t.length[id] + t.free;
        err = MEM_PARTIAL;
        size = new_length * BLOCK_ELEMENT_SIZE[BT_INT] / BLOCK_ELEMENT_SIZE[type];
      }
      if (t.prev[TOP_SENTINEL] != id) {
        check_no_parallel_readers();
        const std::int32_t top = t.prev[TOP_SENTINEL];
        const std::int64_t from = t.start[t.next[id]];
        const std::int64_t end = t.start[top] + t.length[top] - 1;
        const std::int64_t count = end - from + 1;
        SHIFTUP(ws, end + g, end, count);
        t.length[0] += count;
        for (std::int32_t b = t.next[id]; b != TOP_SENTINEL; b = t.next[b]) {
          t.start[b] += g;
          t.nmoves += 1;
        }
      }
      t.length[id] = new_length;
      t.free -= g;
    }
  }
  t.free_min = std::min(t.free_min, t.free);
  note_reach(t);
  report_memory(t);
}

void GETBLK(std::int32_t type, std::int64_t& size, std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int32_t& err) {
  check_type(type);
  std::lock_guard<std::mutex> lock(g_block_table_lock);
  getblk(type, size, ws, env, id, err);
}

void ZERO_BLOCK(std::int32_t* ws, const TVKTYPE& env, std::int32_t id) {
  const BlockTable& t = env.blocks;
  if (id < 1 || id > t.nmax || t.start[id] < 1 || t.length[id] <= 0) return;
  std::int32_t* const first = ws + (t.start[id] - 1);
  std::int32_t* const end = first + t.length[id];
  const auto page = static_cast<std::uintptr_t>(PAGE_BYTES);
  const auto a = reinterpret_cast<std::uintptr_t>(first), b = reinterpret_cast<std::uintptr_t>(end);
  const std::uintptr_t lo = (a + page - 1) / page * page, hi = b / page * page;
  // The workspace is private anonymous memory (malloc): a page given back
  // reads as zeros.
  if (hi < lo + RETURN_PAGES_BYTES || !give_back_range(env, lo, hi)) {
    std::fill(first, end, 0);
    return;
  }
  std::fill(first, reinterpret_cast<std::int32_t*>(lo), 0);
  std::fill(reinterpret_cast<std::int32_t*>(hi), end, 0);
}

void RETURN_WORKSPACE_PAGES(std::int32_t* ws, const TVKTYPE& env) {
  const int threads = THREAD_COUNT(env);
  if (ws == nullptr || threads <= 1 || omp_in_parallel()) return;
  std::int64_t reach = 0;
  {
    std::lock_guard<std::mutex> lock(g_block_table_lock);
    reach = std::min(reach_of(env.blocks), env.blocks.total);
  }
  // The part the blocks have reached, in pieces that the threads take as
  // they come: pieces where few pages are in memory go by quickly.
  const auto page = static_cast<std::uintptr_t>(PAGE_BYTES);
  const auto first = reinterpret_cast<std::uintptr_t>(ws);
  const std::uintptr_t lo = (first + page - 1) / page * page,
                       hi = std::min((first + static_cast<std::uintptr_t>(reach) * 4 + page - 1) / page * page,
                                     (first + static_cast<std::uintptr_t>(env.blocks.total) * 4) / page * page);
  if (hi <= lo || hi - lo < RETURN_PAGES_BYTES) return;
  constexpr std::uintptr_t PIECE = std::uintptr_t{4} << 20;
  const auto pieces = static_cast<std::int64_t>((hi - lo + PIECE - 1) / PIECE);
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (std::int64_t k = 0; k < pieces; ++k) {
    const std::uintptr_t from = lo + static_cast<std::uintptr_t>(k) * PIECE, to = std::min(from + PIECE, hi);
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  }
}

void RLSBLK(TVKTYPE& env, std::int32_t& id) {
  if (id < 1) return;
  std::lock_guard<std::mutex> lock(g_block_table_lock);
  rlsblk(env, id);
}

void CMPACT(std::int32_t* ws, TVKTYPE& env) {
  std::lock_guard<std::mutex> lock(g_block_table_lock);
  cmpact(ws, env);
}

namespace {

void getblk(std::int32_t type, std::int64_t& size, std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int32_t& err) {
  BlockTable& t = env.blocks;
  if (t.free * 4 < 8) {
    err = MEM_EXHAUSTED;
    id = 0;
    size = 0;
    return;
  }
  if (t.freehead < 1) {
    err = MEM_NO_ID;
    id = 0;
    size = 0;
    return;
  }
  id = t.freehead;
  t.freehead = t.next[id];
  if (t.freehead > 0) t.prev[t.freehead] = 0;
  t.freeids -= 1;
  t.freeids_min = std::min(t.freeids_min, t.freeids);
  err = MEM_OK;

  const std::int64_t e = BLOCK_ELEMENT_SIZE[type];
  std::int64_t w = round_to_words(type, size);
  if (w > t.free) {
    cmpact(ws, env);
    if (w > t.free) {
      err = MEM_PARTIAL;
      size = 8 * ((4 * t.free) / 8) / e;
      w = size * e / BLOCK_ELEMENT_SIZE[BT_INT];
    }
  }
  // First fit from the bottom; an exact fit is accepted.
  for (int attempt = 0;; ++attempt) {
    std::int32_t prev = BOTTOM_SENTINEL;
    std::int64_t last = 0;
    bool placed = false;
    for (std::int32_t next = t.next[prev]; next > 0; next = t.next[prev]) {
      if (t.start[next] - last - 1 >= w) {
        placed = true;
        break;
      }
      prev = next;
      last = t.start[next] + t.length[next] - 1;
    }
    if (placed) {
      t.start[id] = last + 1;
      t.length[id] = w;
      t.free -= w;
      link_between(t, id, prev);
      break;
    }
    if (attempt > 0) internal_stop("GETBLK");
    cmpact(ws, env);
  }
  t.free_min = std::min(t.free_min, t.free);
  note_reach(t);
  report_memory(t);
}

void rlsblk(TVKTYPE& env, std::int32_t& id) {
  if (id < 1) return;
  BlockTable& t = env.blocks;
  if (id > t.nmax || t.start[id] < 1) internal_stop("RLSBLK");
  if (t.next[id] != TOP_SENTINEL) t.compacted = 0;
  t.free += t.length[id];
  t.start[id] = 0;
  t.length[id] = 0;
  unlink(t, id);
  t.next[id] = t.freehead;
  if (t.freehead > 0) t.prev[t.freehead] = id;
  t.freehead = id;
  t.prev[id] = 0;
  id = 0;
  t.freeids += 1;
  report_memory(t);
}

void cmpact(std::int32_t* ws, TVKTYPE& env) {
  BlockTable& t = env.blocks;
  if (t.compacted > 0) return;
  t.ncompact += 1;
  std::int64_t s = 0;
  for (std::int32_t b = t.first; b != TOP_SENTINEL && b > 0; b = t.next[b]) {
    if (t.start[b] != s + 1) {
      check_no_parallel_readers();
      MOVBLK(ws, env, s + 1, t.start[b], t.length[b]);
      t.start[b] = s + 1;
      t.length[0] += t.length[b];
      t.nmoves += 1;
    }
    s += t.length[b];
  }
  t.compacted = 1;
}

}  // namespace

void MOVBLK(std::int32_t* ws, TVKTYPE& env, std::int64_t to, std::int64_t from, std::int64_t length) {
  if (length <= 0 || to == from) return;
  // Work in 8-byte units: blocks start at odd word positions and hold an even
  // number of words.
  const std::int64_t to_unit = (to - 1) / 2, from_unit = (from - 1) / 2, units = length / 2;
  std::uint64_t* base = reinterpret_cast<std::uint64_t*>(ws);
  std::uint64_t* dst = base + to_unit;
  const std::uint64_t* src = base + from_unit;
  const bool overlap = to_unit < from_unit + units && from_unit < to_unit + units;
  if (overlap) {
    std::memmove(dst, src, static_cast<std::size_t>(units) * 8);
    return;
  }
  const int threads = THREAD_COUNT(env);
  // Small copies are not worth a parallel region.
#pragma omp parallel num_threads(threads) if (units >= (1 << 18))
  {
    const std::int64_t n = omp_get_num_threads(), k = omp_get_thread_num();
    const std::int64_t lo = units * k / n, hi = units * (k + 1) / n;
    if (hi > lo) std::memcpy(dst + lo, src + lo, static_cast<std::size_t>(hi - lo) * 8);
  }
}

void SHIFTUP(std::int32_t* ws, std::int64_t target_end, std::int64_t source_end, std::int64_t count) {
  if (count <= 0) return;
  std::memmove(ws + (target_end - count), ws + (source_end - count),
               static_cast<std::size_t>(count) * sizeof(std::int32_t));
}

void COPY_BLK(std::int32_t* ws, TVKTYPE& env, std::int32_t source, std::int32_t& target, std::int32_t& err) {
  err = MEM_OK;
  if (source == 0) return;
  std::int64_t size = env.blocks.length[source];
  SETBLK(BT_INT, size, ws, env, target, err);
  if (err > 0) {
    RLSBLK(env, target);
    err = 1;
    return;
  }
  const std::int64_t n = env.blocks.length[source];
  std::int32_t* dst = block_words(ws, env, target);
  const std::int32_t* src = block_words(ws, env, source);
  for (std::int64_t i = 0; i < n; ++i) dst[i] = src[i];
}

void MEM_REPORT(TVKTYPE& env) {
  const BlockTable& t = env.blocks;
  const std::int64_t unit = env.io.output_unit;
  auto line = [&](const char* label, std::string field) { PRINT_LINE(env, unit, std::string(label) + field); };
  PRINT_BLANK_LINES(env, unit, 1);
  line("  Total generator memory      ", fmt_i(t.total * 4, 16));
  line("  Peak generator memory usage ", fmt_i((t.total - t.free_min) * 4, 16));
  line("  Current generator memory usage", fmt_i((t.total - t.free) * 4, 14));
  PRINT_BLANK_LINES(env, unit, 1);
  line("  Total handles       ", fmt_i(t.nmax, 24));
  line("  Peak handle usage   ", fmt_i(t.nmax - t.freeids_min, 24));
  line("  Current handle usage", fmt_i(t.nmax - t.freeids, 24));
  PRINT_BLANK_LINES(env, unit, 1);
  line("  Total bytes moved   ", fmt_i(t.length[0] * 4, 24));
  line("  Total blocks moved  ", fmt_i(t.nmoves, 24));
  line("  Total heap compacts ", fmt_i(t.ncompact, 24));
  PRINT_BLANK_LINES(env, unit, 1);
  double ratio = 0.0;
  if (t.free >= 1) {
    const std::int32_t top = t.prev[TOP_SENTINEL];
    const std::int64_t above = t.start[TOP_SENTINEL] - t.start[top] - t.length[top];
    ratio = 1.0 - static_cast<double>(above) / static_cast<double>(t.free);
  }
  line("  Fragmentation ratio           ", fmt_f(ratio, 14, 3));
  PRINT_BLANK_LINES(env, unit, 1);
}

}  // namespace tv
