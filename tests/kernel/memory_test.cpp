#include <gtest/gtest.h>

#include <omp.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kernel/internal_stop.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_state.h"
#include "support/recording_host.h"

namespace {

using tv::BlockTable;

struct Mem {
  tvtest::Engine e;
  explicit Mem(std::int64_t words) : e(words) {}
  BlockTable& t() { return e.env().blocks; }
  std::int32_t alloc(std::int32_t type, std::int64_t size, std::int32_t* err_out = nullptr) {
    std::int32_t id = 0, err = 0;
    tv::SETBLK(type, size, e.ws(), e.env(), id, err);
    if (err_out) *err_out = err;
    return id;
  }
  std::int32_t resize(std::int32_t id, std::int32_t type, std::int64_t& size) {
    std::int32_t err = 0;
    tv::SETBLK(type, size, e.ws(), e.env(), id, err);
    return err;
  }
  void release(std::int32_t& id) { tv::RLSBLK(e.env(), id); }
  std::int32_t* words(std::int32_t id) { return tv::block_words(e.ws(), e.env(), id); }
};

// The chain runs from the bottom to the top sentinel in ascending order without
// overlaps, and FREE is the total less the block lengths.
void expect_consistent(BlockTable& t) {
  std::int64_t used = 0, end = 0;
  int b = t.first, steps = 0;
  ASSERT_EQ(b, tv::BOTTOM_SENTINEL);
  while (b != 0) {
    ASSERT_GE(t.start[b], end + 1) << "block " << b << " overlaps its predecessor";
    ASSERT_EQ(t.start[b] % 2, 1) << "blocks start at odd positions";
    ASSERT_EQ(t.length[b] % 2, 0) << "block lengths are even";
    end = t.start[b] + t.length[b] - 1;
    used += t.length[b];
    if (t.next[b] != 0) {
      ASSERT_EQ(t.prev[t.next[b]], b);
    }
    b = t.next[b];
    ASSERT_LT(++steps, 200000);
  }
  EXPECT_LE(end, t.total);
  EXPECT_EQ(t.free, t.total - used);
}

TEST(Memory, FreshWorkspaceReport) {
  Mem m(1000000);
  EXPECT_EQ(m.t().free, 1000000);
  EXPECT_EQ(m.t().free_min, 1000000);
  tvtest::host().output.clear();
  tv::MEM_REPORT(m.e.env());
  EXPECT_EQ(tvtest::host().output,
            "\n"
            "  Total generator memory               4000000\n"
            "  Peak generator memory usage                0\n"
            "  Current generator memory usage             0\n"
            "\n"
            "  Total handles                         100000\n"
            "  Peak handle usage                          2\n"
            "  Current handle usage                       2\n"
            "\n"
            "  Total bytes moved                          0\n"
            "  Total blocks moved                         0\n"
            "  Total heap compacts                        0\n"
            "\n"
            "  Fragmentation ratio                    0.000\n"
            "\n");
}

TEST(Memory, SizesRoundToWholeEightByteUnits) {
  struct Case {
    std::int32_t type;
    std::int64_t size, rounded, words;
  };
  for (const Case c :
       {Case{1, 5, 8, 2}, Case{6, 3, 3, 6}, Case{3, 1, 4, 2}, Case{2, 3, 4, 4}, Case{1, 8, 8, 2}, Case{8, 1, 1, 2}}) {
    Mem m(10000);
    std::int64_t size = c.size;
    std::int32_t id = 0, err = 0;
    tv::SETBLK(c.type, size, m.e.ws(), m.e.env(), id, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(size, c.rounded) << "type " << c.type << " size " << c.size;
    EXPECT_EQ(m.t().length[id], c.words) << "type " << c.type << " size " << c.size;
  }
}

TEST(Memory, GrowsInPlaceWhenTheNeighbourLeavesRoom) {
  Mem m(10000);
  std::int32_t a = m.alloc(2, 4), b = m.alloc(2, 8), c = m.alloc(2, 4);
  std::int32_t bb = b;
  m.release(bb);           // a gap of 8 words above a
  std::int64_t size = 12;  // exactly a's 4 plus the gap's 8
  const std::int64_t start = m.t().start[a];
  EXPECT_EQ(m.resize(a, 2, size), 0);
  EXPECT_EQ(m.t().start[a], start);
  EXPECT_EQ(m.t().length[a], 12);
  EXPECT_EQ(m.t().nmoves, 0);
  expect_consistent(m.t());
  (void)c;
}

TEST(Memory, GapOfExactlyTheNewLengthIsNotUsedForAMoveButFillsANewBlock) {
  Mem m(28);
  // a(4) b(8) c(4) d(4) and 8 free words at the top; releasing b leaves an
  // 8-word gap between a and c.
  std::int32_t a = m.alloc(2, 4), b = m.alloc(2, 8), c = m.alloc(2, 4), d = m.alloc(2, 4);
  (void)a;
  m.release(b);
  // Growing c to 8 words: its neighbour d leaves no room and both gaps are
  // exactly 8 words, so none is taken for a move.
  std::int64_t size = 8;
  const std::int64_t d_start = m.t().start[d];
  EXPECT_EQ(m.resize(c, 2, size), 0);
  // Not moved into the exact gap: the workspace was compacted and d shifted up.
  EXPECT_EQ(m.t().ncompact, 1);
  EXPECT_EQ(m.t().start[c] + m.t().length[c], m.t().start[d]);
  EXPECT_NE(m.t().start[d], d_start);
  expect_consistent(m.t());

  Mem n(100);
  std::int32_t p = n.alloc(2, 4), q = n.alloc(2, 8), r = n.alloc(2, 4);
  (void)p;
  (void)r;
  const std::int64_t q_start = n.t().start[q];
  n.release(q);
  std::int32_t s = n.alloc(2, 8);  // first fit accepts the exact gap
  EXPECT_EQ(n.t().start[s], q_start);
  EXPECT_EQ(n.t().ncompact, 0);
}

// A block that cannot grow in place moves into the first larger gap from the
// top; the MEM report counts the move, the peak and the fragmentation.
TEST(Memory, MoveIntoAGapAndTheReportFigures) {
  Mem m(100);
  std::int32_t a = m.alloc(2, 4), b = m.alloc(2, 4), c = m.alloc(2, 4);
  std::int64_t size = 10;
  EXPECT_EQ(m.resize(a, 2, size), 0);
  EXPECT_EQ(m.t().start[a], 13) << "above c, the topmost block";
  EXPECT_EQ(m.t().prev[tv::TOP_SENTINEL], a);
  EXPECT_EQ(m.t().compacted, 0);
  expect_consistent(m.t());
  auto report = [&] {
    tvtest::host().output.clear();
    tv::MEM_REPORT(m.e.env());
    return tvtest::host().output;
  };
  EXPECT_EQ(report(),
            "\n"
            "  Total generator memory                   400\n"
            "  Peak generator memory usage               72\n"
            "  Current generator memory usage            72\n"
            "\n"
            "  Total handles                         100000\n"
            "  Peak handle usage                          5\n"
            "  Current handle usage                       5\n"
            "\n"
            "  Total bytes moved                         16\n"
            "  Total blocks moved                         1\n"
            "  Total heap compacts                        0\n"
            "\n"
            "  Fragmentation ratio                    0.049\n"
            "\n");
  m.release(b);
  tv::CMPACT(m.e.ws(), m.e.env());
  EXPECT_EQ(m.t().start[c], 1);
  EXPECT_EQ(m.t().start[a], 5);
  const std::string after = report();
  for (const char* line :
       {"  Peak generator memory usage               72\n", "  Current generator memory usage            56\n",
        "  Current handle usage                       4\n", "  Total bytes moved                         72\n",
        "  Total blocks moved                         3\n", "  Total heap compacts                        1\n",
        "  Fragmentation ratio                    0.000\n"})
    EXPECT_NE(after.find(line), std::string::npos) << line << after;
}

TEST(Memory, ReleaseKeepsCompactedOnlyForTheTopmostBlock) {
  Mem m(1000);
  std::int32_t a = m.alloc(2, 4), b = m.alloc(2, 4);
  m.release(b);
  EXPECT_EQ(m.t().compacted, 1);
  EXPECT_EQ(b, 0);
  std::int32_t c = m.alloc(2, 4);
  (void)c;
  m.release(a);
  EXPECT_EQ(m.t().compacted, 0);
  std::int32_t zero = 0;
  m.release(zero);  // nothing happens
  EXPECT_EQ(zero, 0);
  expect_consistent(m.t());
}

TEST(Memory, PartialGrantThenExhausted) {
  Mem m(1000);
  std::int32_t a = m.alloc(2, 100);
  std::int32_t b = m.alloc(2, 100);
  m.release(a);  // a gap below b: the big request compacts first
  std::int64_t size = 5000;
  std::int32_t id = 0, err = 0;
  tv::SETBLK(6, size, m.e.ws(), m.e.env(), id, err);
  EXPECT_EQ(err, tv::MEM_PARTIAL);
  EXPECT_EQ(m.t().free, 0);
  EXPECT_EQ(size, (1000 - 100) / 2);  // all remaining words, as doubles
  EXPECT_GT(id, 0);
  std::int64_t more = 1;
  std::int32_t id2 = 0;
  tv::SETBLK(2, more, m.e.ws(), m.e.env(), id2, err);
  EXPECT_EQ(err, tv::MEM_EXHAUSTED);
  EXPECT_EQ(id2, 0);
  EXPECT_EQ(more, 1) << "the caller's size is restored";
  // Growing a block with nothing free leaves it as it was.
  std::int64_t grow = 200;
  EXPECT_EQ(m.resize(b, 2, grow), tv::MEM_EXHAUSTED);
  EXPECT_EQ(m.t().length[b], 100);
  expect_consistent(m.t());
}

TEST(Memory, PartialGrantOnGrowth) {
  Mem m(1000);
  std::int32_t a = m.alloc(2, 100), b = m.alloc(2, 100);
  (void)b;
  std::int64_t size = 2000;
  EXPECT_EQ(m.resize(a, 2, size), tv::MEM_PARTIAL);
  EXPECT_EQ(size, 900);
  EXPECT_EQ(m.t().free, 0);
  expect_consistent(m.t());
}

TEST(Memory, CopyBlock) {
  Mem m(1000);
  std::int32_t src = m.alloc(2, 6);
  for (int i = 0; i < 6; ++i) m.words(src)[i] = 100 + i;
  std::int32_t dst = 0, err = -1;
  tv::COPY_BLK(m.e.ws(), m.e.env(), src, dst, err);
  EXPECT_EQ(err, 0);
  ASSERT_GT(dst, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m.words(dst)[i], 100 + i);
  std::int32_t untouched = dst;
  tv::COPY_BLK(m.e.ws(), m.e.env(), 0, untouched, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(untouched, dst);
}

TEST(Memory, UnknownIdStopsTheRun) {
  Mem m(1000);
  std::int32_t bogus = 77;
  std::int64_t size = 4;
  std::int32_t err = 0;
  EXPECT_THROW(tv::SETBLK(2, size, m.e.ws(), m.e.env(), bogus, err), tv::InternalStop);
  EXPECT_THROW(tv::RLSBLK(m.e.env(), bogus), tv::InternalStop);
}

TEST(Memory, NoFreeIdLeft) {
  Mem m(2000000);
  m.t().nmax = 10;  // a small id table: ids 3..10
  tv::INTMEM(m.e.ws(), m.e.env());
  for (int i = 3; i <= 10; ++i) EXPECT_GT(m.alloc(2, 2), 0);
  std::int32_t err = 0;
  EXPECT_EQ(m.alloc(2, 2, &err), 0);
  EXPECT_EQ(err, tv::MEM_NO_ID);
  EXPECT_EQ(m.t().freeids, 0);
}

// Random allocations, resizes and releases keep every block's contents and
// the table's invariants, and the statistics add up.
TEST(Memory, RandomOperationsKeepContents) {
  Mem m(200000);
  std::mt19937 rng(12345);
  std::map<std::int32_t, std::vector<std::int32_t>> shadow;
  for (int step = 0; step < 5000; ++step) {
    const int op = static_cast<int>(rng() % 3);
    if (op == 0 || shadow.empty()) {
      std::int64_t size = 1 + rng() % 400;
      std::int32_t err = 0;
      const std::int32_t id = m.alloc(2, size, &err);
      if (err != 0) continue;
      std::vector<std::int32_t>& s = shadow[id];
      s.resize(static_cast<std::size_t>(size));
      for (auto& w : s) w = static_cast<std::int32_t>(rng());
      std::copy(s.begin(), s.end(), m.words(id));
    } else {
      auto it = shadow.begin();
      std::advance(it, rng() % shadow.size());
      std::int32_t id = it->first;
      if (op == 1) {
        m.release(id);
        shadow.erase(it);
      } else {
        std::int64_t size = 1 + rng() % 800;
        std::int64_t asked = size;
        const std::int32_t err = m.resize(id, 2, size);
        if (err != 0) continue;
        std::vector<std::int32_t>& s = it->second;
        const std::size_t keep = std::min<std::size_t>(s.size(), static_cast<std::size_t>(size));
        s.resize(static_cast<std::size_t>(size));
        for (std::size_t k = keep; k < s.size(); ++k) s[k] = m.words(id)[k] = static_cast<std::int32_t>(k);
        (void)asked;
      }
    }
    if (step % 250 == 0) {
      expect_consistent(m.t());
      for (auto& [id, s] : shadow)
        ASSERT_TRUE(std::equal(s.begin(), s.end(), m.words(id))) << "block " << id << " step " << step;
    }
  }
  expect_consistent(m.t());
  for (auto& [id, s] : shadow) ASSERT_TRUE(std::equal(s.begin(), s.end(), m.words(id)));
  EXPECT_GT(m.t().nmoves, 0);
  EXPECT_EQ(m.t().nmax - m.t().freeids, static_cast<int>(shadow.size()) + 2);
}

// Eight threads allocate, grow, shrink and release blocks together, as the
// executor's runs do in a parallel region: every change of the block table
// takes the one lock, so the chain stays whole and no thread's words are
// touched by another. Growth may move the thread's own block into free words;
// no other block moves. (Plain threads, which the thread sanitizer follows.)
TEST(Memory, EightThreadsChangeTheTableTogether) {
  Mem m(4000000);
  constexpr int THREADS = 8, STEPS = 4000, LIVE = 24;
  std::atomic<int> faults{0};
  std::atomic<int> stops{0};
  const std::int32_t ids_before = m.t().freeids;
  auto worker = [&](int me) {
    std::mt19937 rng(static_cast<unsigned>(1234 + me));
    std::vector<std::pair<std::int32_t, std::int64_t>> mine;  // id, words in use
    // Word k of a block of thread t holds t * 1000003 + k.
    auto stamp = [&](std::int32_t id, std::int64_t from, std::int64_t to) {
      std::int32_t* w = m.words(id);
      for (std::int64_t k = from; k < to; ++k) w[k] = static_cast<std::int32_t>(me * 1000003 + k);
    };
    auto intact = [&](std::int32_t id, std::int64_t n) {
      const std::int32_t* w = m.words(id);
      for (std::int64_t k = 0; k < n; ++k)
        if (w[k] != static_cast<std::int32_t>(me * 1000003 + k)) return false;
      return true;
    };
    try {
      for (int step = 0; step < STEPS; ++step) {
        const unsigned op = rng() % 4;
        if (mine.size() < LIVE && (op == 0 || mine.empty())) {
          std::int64_t size = 2 + rng() % 64;
          std::int32_t id = 0, err = 0;
          if (rng() % 2) tv::GETBLK(tv::BT_INT, size, m.e.ws(), m.e.env(), id, err);
          else tv::SETBLK(tv::BT_INT, size, m.e.ws(), m.e.env(), id, err);
          if (err != 0 || id == 0) {
            ++faults;
            continue;
          }
          stamp(id, 0, size);
          mine.emplace_back(id, size);
          continue;
        }
        const std::size_t pick = rng() % mine.size();
        auto& [id, n] = mine[pick];
        if (!intact(id, n)) ++faults;
        if (op == 1) {
          tv::RLSBLK(m.e.env(), id);
          if (id != 0) ++faults;
          mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(pick));
        } else {
          std::int64_t size = op == 2 ? std::max<std::int64_t>(2, n / 2) : n + 2 + rng() % 64;
          std::int32_t err = 0;
          tv::SETBLK(tv::BT_INT, size, m.e.ws(), m.e.env(), id, err);
          if (err != 0) {
            ++faults;
            continue;
          }
          if (!intact(id, std::min(n, size))) ++faults;
          if (size > n) stamp(id, n, size);
          n = size;
        }
      }
      for (auto& [id, n] : mine) {
        if (!intact(id, n)) ++faults;
        tv::RLSBLK(m.e.env(), id);
      }
    } catch (const tv::InternalStop&) {
      ++stops;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) threads.emplace_back(worker, t);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(stops.load(), 0);
  EXPECT_EQ(faults.load(), 0);
  expect_consistent(m.t());
  EXPECT_EQ(m.t().ncompact, 0) << "no block but the one resized moved";
  EXPECT_EQ(m.t().freeids, ids_before);
  EXPECT_EQ(m.t().free, m.t().total);
}

// A compaction would move other threads' blocks under them: inside a
// parallel region it stops the run; outside one the same growth compacts.
TEST(Memory, NoBlockMovesUnderAParallelRegion) {
  auto fragmented = [](Mem& m, std::int32_t& grown) {
    std::int32_t a = m.alloc(tv::BT_INT, 4000);
    std::int32_t hole = m.alloc(tv::BT_INT, 2000);
    grown = m.alloc(tv::BT_INT, 3000);
    m.release(hole);
    (void)a;
  };
  Mem serial(10000);
  std::int32_t c = 0;
  fragmented(serial, c);
  std::int64_t size = 4500;
  EXPECT_EQ(serial.resize(c, tv::BT_INT, size), tv::MEM_OK);
  EXPECT_EQ(serial.t().ncompact, 1);

  Mem m(10000);
  fragmented(m, c);
  std::string stop;
  std::int32_t err = 0;
#pragma omp parallel num_threads(2)
  {
    if (omp_get_thread_num() == 0) {
      try {
        std::int64_t grow = 4500;
        tv::SETBLK(tv::BT_INT, grow, m.e.ws(), m.e.env(), c, err);
      } catch (const tv::InternalStop& s) {
        stop = s.what();
      }
    }
  }
  EXPECT_EQ(stop, "WORKSPACE BLOCK MOVED IN A PARALLEL REGION");
  EXPECT_EQ(m.t().ncompact, 1);  // the compaction began and stopped at its first move
  expect_consistent(m.t());
  // A move of the resized block alone, into free words, is its owner's.
  Mem own(10000);
  std::int32_t x = own.alloc(tv::BT_INT, 100), y = own.alloc(tv::BT_INT, 100);
  (void)y;
  std::int32_t moved_err = -1;
#pragma omp parallel num_threads(2)
  {
    if (omp_get_thread_num() == 0) {
      std::int64_t grow = 200;
      tv::SETBLK(tv::BT_INT, grow, own.e.ws(), own.e.env(), x, moved_err);
    }
  }
  EXPECT_EQ(moved_err, tv::MEM_OK);
  EXPECT_EQ(own.t().nmoves, 1);
  expect_consistent(own.t());
}

}  // namespace

// A zeroed block reads zeros from end to end, whatever its size and
// alignment (its whole pages go back to the system, the rest is written),
// and the blocks beside it keep their words.
// (A very large one is given back on the engine's threads, each a stretch;
// so is what a shrinking block leaves.)
TEST(Memory, ZeroBlockClearsItsWordsOnly) {
  for (const std::int32_t threads : {1, 8}) {
    Mem m(8000000);
    tv::icell(m.e.env(), tv::prm::NTHRDS) = threads;
    const std::int32_t before = m.alloc(tv::BT_INT, 3), small = m.alloc(tv::BT_INT, 100);
    const std::int32_t large = m.alloc(tv::BT_INT, 1500001), huge = m.alloc(tv::BT_INT, 3000001);
    const std::int32_t after = m.alloc(tv::BT_INT, 5);
    for (const std::int32_t id : {before, small, large, huge, after})
      std::fill_n(m.words(id), m.t().length[id], id == before || id == after ? 5 : 7);
    for (const std::int32_t id : {small, large, huge}) {
      tv::ZERO_BLOCK(m.e.ws(), m.e.env(), id);
      const std::int32_t* w = m.words(id);
      EXPECT_TRUE(std::all_of(w, w + m.t().length[id], [](std::int32_t x) { return x == 0; })) << id << " " << threads;
    }
    for (const std::int32_t id : {before, after}) {
      const std::int32_t* w = m.words(id);
      EXPECT_TRUE(std::all_of(w, w + m.t().length[id], [](std::int32_t x) { return x == 5; })) << id << " " << threads;
    }
    // A shrunk block keeps its first words; grown again, the words it gave
    // up read zeros.
    std::fill_n(m.words(huge), m.t().length[huge], 9);
    std::int64_t size = 7;
    ASSERT_EQ(m.resize(huge, tv::BT_INT, size), 0);
    size = 3000001;
    ASSERT_EQ(m.resize(huge, tv::BT_INT, size), 0);
    const std::int32_t* w = m.words(huge);
    EXPECT_TRUE(std::all_of(w, w + 7, [](std::int32_t x) { return x == 9; })) << threads;
    EXPECT_EQ(std::count_if(w + 7, w + m.t().length[huge], [](std::int32_t x) { return x != 0 && x != 9; }), 0);
    EXPECT_GT(std::count(w + 7, w + m.t().length[huge], 0), 2990000) << threads;
    expect_consistent(m.t());
  }
}

// Before a process ends, the workspace's pages go back to the system on the
// engine's threads: every whole page as far as the blocks have reached (the
// pages of released blocks above the blocks in use too, whether a block got
// there new or by growing out of its place); none is in memory after, and
// the blocks read zeros. On one thread nothing is given back (the end of
// the process frees the pages alike).
TEST(Memory, ReturnedWorkspaceHoldsNoPage) {
  for (const bool grown : {false, true}) {
    for (const std::int32_t threads : {1, 8}) {
      // (40 pieces of the part the threads take in turn.)
      Mem m(40000000);
      tv::icell(m.e.env(), tv::prm::NTHRDS) = threads;
      const std::int32_t low = m.alloc(tv::BT_INT, 3000001);
      std::int32_t high = grown ? m.alloc(tv::BT_INT, 1000001) : 0;
      const std::int32_t kept = m.alloc(tv::BT_INT, 11);
      if (grown) {
        std::int64_t size = 9000001;
        ASSERT_EQ(m.resize(high, tv::BT_INT, size), 0);
        ASSERT_GT(m.t().start[high], m.t().start[kept]) << "the grown block moves above the others";
      } else {
        high = m.alloc(tv::BT_INT, 5000001);
      }
      const std::int64_t high_words = m.t().length[high];
      for (const std::int32_t id : {low, kept, high}) std::fill_n(m.words(id), m.t().length[id], 7);
      m.release(high);
      std::int32_t* ws = m.e.ws();
      tv::RETURN_WORKSPACE_PAGES(ws, m.e.env());
      const long page = sysconf(_SC_PAGESIZE);
      const auto base = reinterpret_cast<std::uintptr_t>(ws);
      const std::uintptr_t lo = (base + page - 1) / page * page,
                           hi = (base + static_cast<std::uintptr_t>(m.t().total) * 4) / page * page;
      std::vector<unsigned char> in_memory((hi - lo) / page);
      ASSERT_EQ(mincore(reinterpret_cast<void*>(lo), hi - lo, in_memory.data()), 0);
      const auto resident = std::count_if(in_memory.begin(), in_memory.end(),
                                          [](unsigned char c) { return (c & 1) != 0; });
      const std::int32_t* first_whole = reinterpret_cast<const std::int32_t*>(lo);
      const auto sevens = std::count(first_whole, static_cast<const std::int32_t*>(ws + m.t().total), 7);
      if (threads == 1) {
        EXPECT_GE(resident, (3000002 + high_words) * 4 / page - 2) << grown;
        EXPECT_EQ(sevens, 3000002 + 12 + high_words - (first_whole - ws)) << grown;
      } else {
        EXPECT_EQ(resident, 0) << grown;
        EXPECT_EQ(sevens, 0) << grown;
      }
      expect_consistent(m.t());
    }
  }
}
