/*
 * Exercises the name table from its hash and prime helpers up to growth, lookup and a workspace
 * that runs out. Table pairs an engine with an empty table, and its add and find hand the engine's
 * workspace and environment to NAMETAB_ADD and NAMETAB_FIND. A name's index is its place in the
 * order of addition, counted from 1, so the expected results depend on the order of the add calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "kernel/memory.h"
#include "model/name_table.h"
#include "support/recording_host.h"

namespace {

struct Table {
  tvtest::Engine e;
  tv::NameTable t{};
  explicit Table(std::int64_t words = 200000) : e(words) {}
  std::int32_t add(const std::string& name) {
    // The tests expect 0 for success and 1 for no room, so an err that was left unset shows up as
    // -1.
    std::int32_t err = -1;
    tv::NAMETAB_ADD(e.ws(), e.env(), t, name, err);
    return err;
  }
  std::int32_t find(const std::string& name) { return tv::NAMETAB_FIND(e.ws(), e.env(), t, name); }
};

TEST(HashName, Values) {
  // 'A' is 65: (65 x 256) mod 67 = 24, plus 1 gives 25. An empty name leaves 0 and so gets bucket
  // 1.
  EXPECT_EQ(tv::HASH_NAME("A", 67), 25);
  EXPECT_EQ(tv::HASH_NAME("", 67), 1);
  // A byte of 128 or more counts as a negative value.
  // 0xC8 is -56: (2^64 - 56) mod 67 = 28, and (28 x 256) mod 67 + 1 = 67.
  EXPECT_EQ(tv::HASH_NAME("\xC8", 67), 67);
  const std::int32_t tuple[3] = {1, 2, 3};
  EXPECT_EQ(tv::HASH_TUPLE(tuple, 3, 101), static_cast<int>(((1 * 65536 + 2 * 256 + 3) * 256ull) % 101) + 1);
  EXPECT_EQ(tv::HASH_TUPLE(tuple, 0, 101), 1);
  // Long names keep every bucket within 1..size.
  const std::string long_name(64, 'Z');
  const std::int32_t h = tv::HASH_NAME(long_name, 137);
  EXPECT_GE(h, 1);
  EXPECT_LE(h, 137);
}

TEST(NextPrime, ReturnsPrimes) {
  // A prime comes back unchanged. 9, 25, 49 and 121 are squares of primes, which a divisor search
  // ending just short of the square root would let through.
  const std::int32_t cases[][2] = {{64, 67}, {100, 101}, {404, 409}, {2, 2},     {3, 3},
                                   {9, 11},  {25, 29},   {49, 53},   {121, 127}, {134, 137}};
  for (const auto& c : cases) EXPECT_EQ(tv::NEXT_PRIME(c[0]), c[1]) << c[0];
}

TEST(NameTable, GrowsAndRehashesOnSchedule) {
  Table tab;
  ASSERT_EQ(tab.add("N1"), 0);
  EXPECT_EQ(tab.t.capacity, 64);
  EXPECT_EQ(tab.t.hash_size, 67);
  for (int k = 2; k <= 33; ++k) tab.add("N" + std::to_string(k));
  EXPECT_EQ(tab.t.hash_size, 67);
  // 33 names still fit half of 67 slots (2 x 33 = 66), but the 34th does not (68). The new size is
  // the next prime from 2 x 67 = 134, which is 137.
  tab.add("N34");
  EXPECT_EQ(tab.t.hash_size, 137);
  for (int k = 35; k <= 64; ++k) tab.add("N" + std::to_string(k));
  EXPECT_EQ(tab.t.capacity, 64);
  tab.add("N65");
  EXPECT_EQ(tab.t.capacity, 128);
  // Neither the rehash nor the larger names block may renumber entries.
  for (int k = 1; k <= 65; ++k) EXPECT_EQ(tab.find("N" + std::to_string(k)), k);
}

TEST(NameTable, FindsExactNames) {
  Table tab;
  const std::string n64(64, 'Q');
  tab.add("X");
  tab.add(n64);
  tab.add("XY");
  EXPECT_EQ(tab.find("X"), 1);
  EXPECT_EQ(tab.find("XY"), 3);
  EXPECT_EQ(tab.find("X "), 1) << "trailing blanks are not part of a name";
  EXPECT_EQ(tab.find(n64), 2);
  EXPECT_LT(tab.find("Y"), 0) << "not found: minus the empty slot";
  // A stored name of 64 characters must not match its own first 63.
  EXPECT_LT(tab.find(std::string(63, 'Q')), 0);
  // The range variant passes over entries outside low..high.
  EXPECT_LT(tv::NAMETAB_FIND_IN(tab.e.ws(), tab.e.env(), tab.t, "X", 2, 3), 0);
  EXPECT_EQ(tv::NAMETAB_FIND_IN(tab.e.ws(), tab.e.env(), tab.t, "XY", 2, 3), 3);
  tv::NameTable empty{};
  // A table without slots has no empty slot to report, so a miss is 0 here; callers must treat
  // zero and negative results alike.
  EXPECT_EQ(tv::NAMETAB_FIND(tab.e.ws(), tab.e.env(), empty, "X"), 0);
}

TEST(NameTable, FailedRehashLeavesTheOldTableInForce) {
  // A workspace with room for the names block and the hash before and after
  // the rehash.
  Table tab(1500);
  // 33 is the last count that fits the 67 slots, so the next add is the one that needs the rehash.
  for (int k = 1; k <= 33; ++k) ASSERT_EQ(tab.add("NAME" + std::to_string(k)), 0);
  const tv::NameTable before = tab.t;
  // Fill the workspace so that the rehash to 137 slots cannot be had.
  std::int32_t filler = 0, err = 0;
  std::int64_t size = tab.e.env().blocks.free - 100;
  tv::SETBLK(tv::BT_INT, size, tab.e.ws(), tab.e.env(), filler, err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(tab.add("NAME34"), 1);
  EXPECT_EQ(tab.t.hash_id, before.hash_id);
  EXPECT_EQ(tab.t.hash_size, 67);
  EXPECT_EQ(tab.t.count, 33);
  for (int k = 1; k <= 33; ++k) EXPECT_EQ(tab.find("NAME" + std::to_string(k)), k);
  // With room again the addition goes through.
  tv::RLSBLK(tab.e.env(), filler);
  EXPECT_EQ(tab.add("NAME34"), 0);
  EXPECT_EQ(tab.find("NAME34"), 34);
  EXPECT_EQ(tab.find("NAME1"), 1);
}

TEST(NameCells, PutAndGet) {
  char block[3 * 64];
  // Cells count from 1. Only 3 of the 6 characters are stored; the rest of the cell is blank, and
  // the returned length leaves the blanks out.
  tv::PUT_NAME(block, 2, "ABCDEF", 3);
  char out[70];
  EXPECT_EQ(tv::GET_NAME_W(block, 2, 64, out, 70), 3);
  EXPECT_EQ(std::string(out, 5), "ABC  ");
  char cells[4 * 10];
  // Cell 4 is the last of the array, so the 15 characters must be cut to the width of 10 to stay
  // inside it.
  tv::PUT_NAME_W(cells, 40, 4, "LONGER THAN TEN", 15, 10);
  EXPECT_EQ(tv::GET_NAME_W(cells, 4, 10, out, 4), 4) << "the buffer bounds the copy";
  EXPECT_EQ(std::string(out, 4), "LONG");
}

}  // namespace
