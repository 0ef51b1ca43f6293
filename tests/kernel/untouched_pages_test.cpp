#include "kernel/untouched_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using Runs = std::vector<std::pair<std::size_t, std::size_t>>;

// A mapping of fresh pages of its own (small pages: a write faults in one).
struct Pages {
  static constexpr std::size_t PAGE = 4096, COUNT = 64, BYTES = PAGE * COUNT;
  char* base = static_cast<char*>(mmap(nullptr, BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  Pages() {
    if (base != MAP_FAILED) madvise(base, BYTES, MADV_NOHUGEPAGE);
  }
  ~Pages() { munmap(base, BYTES); }
  Runs runs(std::size_t offset, std::size_t size, std::size_t n) const {
    Runs r;
    tv::UntouchedPages().each_run(base + offset, size, n, [&](std::size_t a, std::size_t b) { r.emplace_back(a, b); });
    return r;
  }
};

// The elements that may hold other than zeros: those in pages written, read
// or given back to swap, with the elements reaching into such a page; every
// element where the page map cannot tell.
TEST(UntouchedPages, RunsCoverThePagesThatWereTouched) {
  Pages p;
  ASSERT_NE(p.base, MAP_FAILED);
  constexpr std::size_t PAGE = Pages::PAGE;
  EXPECT_EQ(p.runs(0, 4, 64 * PAGE / 4), Runs{}) << "nothing touched";
  p.base[3 * PAGE + 5] = 1;
  volatile char seen = p.base[10 * PAGE];  // read: the zero page is mapped there
  (void)seen;
  p.base[63 * PAGE] = 1;
  const std::size_t per_page = PAGE / 4;
  EXPECT_EQ(p.runs(0, 4, 64 * per_page),
            (Runs{{3 * per_page, 4 * per_page}, {10 * per_page, 11 * per_page}, {63 * per_page, 64 * per_page}}));
  // Elements of 8 bytes from 4 bytes into the mapping: the one reaching into
  // page 3 from page 2 and the one reaching out of it are in the run.
  const std::size_t in_page = PAGE / 8;
  const Runs straddling = p.runs(4, 8, 20 * in_page);
  ASSERT_GE(straddling.size(), 2u);
  EXPECT_EQ(straddling[0], (std::pair<std::size_t, std::size_t>{3 * in_page - 1, 4 * in_page}));
  EXPECT_EQ(straddling[1], (std::pair<std::size_t, std::size_t>{10 * in_page - 1, 11 * in_page}));
  // A stretch within one touched page, and one ending in untouched pages.
  EXPECT_EQ(p.runs(3 * PAGE + 100, 4, 10), (Runs{{0, 10}}));
  EXPECT_EQ(p.runs(63 * PAGE - 8, 4, 4), (Runs{{2, 4}}));
  // Page by page: the pages that may hold other than zeros, and an element's.
  const auto* ints = reinterpret_cast<const std::int32_t*>(p.base);
  const std::vector<char> touched = tv::UntouchedPages().touched(ints, 4, 64 * per_page);
  ASSERT_EQ(touched.size(), 64u);
  for (std::size_t page = 0; page < 64; ++page)
    EXPECT_EQ(touched[page] != 0, page == 3 || page == 10 || page == 63) << "page " << page;
  EXPECT_TRUE(tv::UntouchedPages::may_hold(touched, ints, 3 * per_page + 1));
  EXPECT_FALSE(tv::UntouchedPages::may_hold(touched, ints, 5 * per_page));
  EXPECT_TRUE(tv::UntouchedPages::may_hold(touched, ints, 64 * per_page)) << "beyond the pages it knows";
  // Pages given back read as zeros again and count as untouched.
  madvise(p.base, 64 * PAGE, MADV_DONTNEED);
  EXPECT_EQ(p.runs(0, 4, 64 * per_page), Runs{});
}

}  // namespace
