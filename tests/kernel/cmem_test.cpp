/*
 * Checks the resizable arrays, the capacity rules and the raw memory accessors of the kernel. An
 * array is known by an address in a 64-bit integer, and CMEM_ARRAY takes the wanted count and
 * hands back the granted one through the same variable. The tests follow that pair through
 * allocation, growth, a refused request and release, then try the capacity rules near the 32-bit
 * limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "kernel/cmem.h"
#include "kernel/memory.h"

namespace {

TEST(CmemArray, RoundsToMultiplesOf32) {
  struct Case {
    std::int32_t type, n, rounded;
  };
  for (const Case c :
       {Case{tv::BT_DOUBLE, 1, 32}, Case{tv::BT_DOUBLE, 0, 0}, Case{tv::BT_INT, 33, 64}, Case{tv::BT_CHAR, 32, 32}}) {
    std::int64_t p = 0;
    // Starting err at -1 shows that the call itself writes the 0.
    std::int32_t n = c.n, err = -1;
    tv::CMEM_ARRAY(c.type, n, p, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(n, c.rounded) << c.n;
    EXPECT_NE(p, 0) << "an empty array still gets an allocation";
    tv::CMEM_RELEASE(p);
  }
}

TEST(CmemArray, GrowingKeepsElementsAndFailureKeepsTheOldArray) {
  std::int64_t p = 0;
  std::int32_t n = 10, err = 0;
  tv::CMEM_ARRAY(tv::BT_INT, n, p, err);
  // Ten elements were asked for and 32 granted, so indices 1 to 32 all lie inside the array.
  for (std::int32_t i = 1; i <= 32; ++i) tv::PUT4P(p, i, i * 7);
  n = 1000;
  tv::CMEM_ARRAY(tv::BT_INT, n, p, err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(n, 1024);
  std::int32_t v = 0;
  tv::GET4P(p, 32, v);
  EXPECT_EQ(v, 224);
  // A request that cannot be met: err 1, count 0, the old array still usable.
  const std::int64_t before = p;
  // This is 2147483644. The next multiple of 32 is 2147483648, one more than a 32-bit count can
  // hold.
  n = std::numeric_limits<std::int32_t>::max() - 3;
  tv::CMEM_ARRAY(tv::BT_DOUBLE, n, p, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(p, before);
  tv::GET4P(p, 5, v);
  EXPECT_EQ(v, 35);
  tv::CMEM_RELEASE(p);
  EXPECT_EQ(p, 0);
  tv::CMEM_RELEASE(p);  // a second release does nothing
}

TEST(CapacityRules, DoubleAndGrow) {
  struct Case {
    std::int32_t before, after;
  };
  // Twice 1073741820 is exactly the ceiling 2147483640; twice 1073741821 would be 2147483642 and
  // is held at the ceiling.
  for (const Case c : {Case{1073741820, 2147483640}, Case{1073741821, 2147483640}, Case{5, 10}}) {
    std::int32_t cap = c.before;
    tv::CAP_DOUBLE(cap);
    EXPECT_EQ(cap, c.after) << c.before;
  }
  std::int32_t cap = 100;
  EXPECT_TRUE(tv::CAP_GROW(cap, 50));
  EXPECT_EQ(cap, 300);
  cap = 200000000;
  EXPECT_TRUE(tv::CAP_GROW(cap, 10));
  EXPECT_EQ(cap, 200000000 + 134217727);
  cap = 2000000000;
  // The sum 2200000000 does not fit in 32 bits, so the answer is false, yet the capacity is still
  // raised to the ceiling. A caller must look at the result and not only at the capacity.
  EXPECT_FALSE(tv::CAP_GROW(cap, 200000000));
  EXPECT_EQ(cap, 2147483640);
}

TEST(Accessors, CopyBitsUnchanged) {
  double d[4] = {};
  const double x = -0.1;
  tv::PUT8(d, 3, x);
  double y = 0;
  tv::GET8(d, 3, y);
  EXPECT_EQ(std::memcmp(&x, &y, 8), 0);
  std::int64_t big = -1234567890123LL, got = 0;
  tv::PUT8(d, 1, big);
  tv::GET8(d, 1, got);
  EXPECT_EQ(got, big);
  unsigned char bytes[8] = {};
  tv::PUT1(bytes, 2, static_cast<unsigned char>(200));
  unsigned char b = 0;
  tv::GET1(bytes, 2, b);
  EXPECT_EQ(b, 200);
  std::int64_t address = 0, moved = 0;
  tv::ADDR_OF(bytes, address);
  // The offset counts bytes and may be negative.
  tv::ADDR_ADD(address, -1, moved);
  EXPECT_EQ(moved, reinterpret_cast<std::int64_t>(bytes) - 1);
}

}  // namespace
