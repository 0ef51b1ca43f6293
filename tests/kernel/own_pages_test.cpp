#include "kernel/own_pages.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Arrays from one element to large pages, with lengths off the pages'
// edges, given back on fewer and more threads than they have pages: they
// read as zeros and hold what is written to every element.
TEST(OwnPages, ReadZerosAndHoldWhatIsWrittenOnAnyThreads) {
  const std::size_t lengths[] = {1, 511, 513, 3 * 512 + 7, (std::size_t{9} << 20) / 8 + 3};
  for (const std::size_t n : lengths)
    for (const int threads : {1, 3, 8})
      for (const bool large : {false, true}) {
        SCOPED_TRACE(testing::Message() << n << " elements, " << threads << " threads, large pages " << large);
        const tv::OwnPages<std::int64_t> a(n, threads, large);
        std::size_t nonzero = 0;
        for (std::size_t i = 0; i < n; ++i) nonzero += a[i] != 0;
        EXPECT_EQ(nonzero, 0u);
        for (std::size_t i = 0; i < n; ++i) a[i] = static_cast<std::int64_t>(i) * 7 - 3;
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < n; ++i) wrong += a[i] != static_cast<std::int64_t>(i) * 7 - 3;
        EXPECT_EQ(wrong, 0u);
      }
}

}  // namespace
