// The model store's tables of mostly zero entries.
#include <gtest/gtest.h>

#include <cstdint>

#include "store/store.h"

namespace pelka {
namespace {

// New entries read zero however the table's memory was used before: fresh,
// after a shrink below entries that were written, and after growing into
// new memory.
TEST(ZeroPageTable, NewEntriesAreZero) {
  RowCodes spans;
  spans.resize(1000);
  for (const RowCode& r : spans) EXPECT_TRUE(r.start == 0 && r.length == 0);
  for (std::size_t i = 0; i < spans.size(); ++i) spans[i] = {static_cast<std::int64_t>(i) + 1, 7};
  spans.resize(10);
  spans.resize(1000);
  for (std::size_t i = 10; i < spans.size(); ++i) ASSERT_TRUE(spans[i].start == 0 && spans[i].length == 0) << i;
  EXPECT_EQ(spans[9].start, 10);
  spans.resize(100000);
  EXPECT_EQ(spans[9].start, 10);
  EXPECT_EQ(spans[99999].length, 0);

  std::vector<std::int32_t, ZeroPageAllocator<std::int32_t>> properties(5, 3);
  properties.resize(2);
  properties.resize(5);
  EXPECT_EQ(properties[1], 3);
  EXPECT_EQ(properties[4], 0);
  properties.push_back(8);
  EXPECT_EQ(properties.back(), 8);
}

}  // namespace
}  // namespace pelka
