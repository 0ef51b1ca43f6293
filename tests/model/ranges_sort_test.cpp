/*
 * Covers two separate helpers: the expansion of set ranges such as FRI..MON, and row sorts that
 * return an order and leave the rows where they are. For ranges, expand first asks RANGE_COUNT for
 * a byte size, then has RANGE_LIST fill a buffer of that size with NUL-terminated members. The
 * sorts return 1 and write row numbers, counted from 1, as doubles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "executor/row_sort.h"
#include "model/set_ranges.h"

namespace {

// The members of first..last, or {"INVALID"}; bytes receives the count.
std::vector<std::string> expand(std::string first, std::string last, int& bytes) {
  bytes = tv::RANGE_COUNT(first.data(), last.data());
  if (bytes < 0) return {"INVALID"};
  // The extra byte keeps the buffer non-empty and gives the walk below some slack; the '#' fill
  // makes unwritten bytes visible.
  std::vector<char> buf(static_cast<std::size_t>(bytes) + 1, '#');
  const int n = tv::RANGE_LIST(first.data(), last.data(), buf.data());
  std::vector<std::string> out;
  const char* p = buf.data();
  for (int k = 0; k < n; ++k) {
    out.emplace_back(p);
    p += out.back().size() + 1;
  }
  // The count is an upper bound. T01..T03 is counted as 3 x 4 = 12 bytes, but T1, T2 and T3 with
  // their NULs take 9.
  EXPECT_LE(p - buf.data(), bytes) << first << ".." << last;
  return out;
}

TEST(SetRanges, Kinds) {
  using V = std::vector<std::string>;
  struct Case {
    const char* first;
    const char* last;
    V members;
    int bytes;  // -1: not checked
  };
  // Weekdays and months wrap around, while single letters and months with a year must not run
  // backwards. Numbered names may run down, as WH3..WH1 does, but need the same prefix. Sizes
  // include a NUL per member: FRI..MON is 4 x (3 + 1) = 16.
  const Case cases[] = {
      {"FRI", "MON", {"FRI", "SAT", "SUN", "MON"}, 16},
      {"mon", "mon", {"MON"}, 4},
      {"NOV", "FEB", {"NOV", "DEC", "JAN", "FEB"}, 16},
      {"A", "A", {"A"}, 2},
      {"B", "D", {"B", "C", "D"}, 6},
      {"F", "A", {"INVALID"}, -1},
      {"NOV2015", "FEB2016", {"NOV2015", "DEC2015", "JAN2016", "FEB2016"}, 32},
      {"FEB2016", "NOV2015", {"INVALID"}, -1},
      {"WH1", "WH3", {"WH1", "WH2", "WH3"}, 12},
      {"WH3", "WH1", {"WH3", "WH2", "WH1"}, 12},
      {"T01", "T03", {"T1", "T2", "T3"}, 12},
      {"A1", "B3", {"INVALID"}, -1},
      {"1", "5", {"1", "2", "3", "4", "5"}, 10},
      {"XA", "YB", {"INVALID"}, -1},
      {"XA", "XA", {"XA"}, 3},
      {"MAR", "MON", {"INVALID"}, -1},
      {"W1", "W99999999999", {"INVALID"}, -1},
      {"W1", "W2147483647", {"INVALID"}, -1},  // the byte size does not fit
  };
  for (const Case& c : cases) {
    int bytes = 0;
    EXPECT_EQ(expand(c.first, c.last, bytes), c.members) << c.first << ".." << c.last;
    if (c.bytes >= 0) {
      EXPECT_EQ(bytes, c.bytes) << c.first << ".." << c.last;
    }
  }
}

TEST(SetRanges, Helpers) {
  // Both indexes start at 0, with Sunday first. A weekday must match as a whole, whereas a month
  // may be followed by its year.
  EXPECT_EQ(tv::WEEKDAY_INDEX("SAT"), 6);
  EXPECT_EQ(tv::WEEKDAY_INDEX("SATX"), -1);
  EXPECT_EQ(tv::MONTH_INDEX("DEC2015"), 11);
  char y[16];
  // Four digits is a minimum: shorter years get leading zeros, longer ones are not cut.
  tv::YEAR_TEXT4(15, y);
  EXPECT_STREQ(y, "0015");
  tv::YEAR_TEXT4(12345, y);
  EXPECT_STREQ(y, "12345");
}

std::vector<double> sort_dbl(int n, int m, std::vector<double> keys) {
  std::vector<double> r(static_cast<std::size_t>(n), -1);
  EXPECT_EQ(tv::SORT_ROWS_DBL(n, m, keys.data(), r.data()), 1);
  return r;
}

TEST(SortRows, Numbers) {
  using V = std::vector<double>;
  // The result lists rows in sorted order, not each row's rank: row 2 holds the smallest key, then
  // row 3, then row 1.
  EXPECT_EQ(sort_dbl(3, 1, {3, 1, 2}), (V{2, 3, 1}));
  // Keys are stored row by row: (1,5), (1,2), (0,9). The second column decides between the first
  // two rows.
  EXPECT_EQ(sort_dbl(3, 2, {1, 5, 1, 2, 0, 9}), (V{3, 2, 1}));
  EXPECT_EQ(sort_dbl(3, 1, {7, 7, 7}), (V{3, 1, 2})) << "equal rows in the partitioning's order";
  EXPECT_EQ(sort_dbl(1, 1, {4}), (V{1}));
  double untouched = -1;
  EXPECT_EQ(tv::SORT_ROWS_DBL(0, 1, nullptr, &untouched), 1);
  EXPECT_EQ(untouched, -1);
  // Sorted and reverse-sorted inputs (the first element as pivot makes them
  // the slow cases) come out sorted.
  const int n = 5000;
  V up(n), down(n);
  for (int k = 0; k < n; ++k) {
    up[static_cast<std::size_t>(k)] = k;
    down[static_cast<std::size_t>(k)] = n - k;
  }
  const V a = sort_dbl(n, 1, up), b = sort_dbl(n, 1, down);
  for (int k = 0; k < n; ++k) {
    ASSERT_EQ(a[static_cast<std::size_t>(k)], k + 1);
    // In the falling input row n holds the smallest key, so the order starts at 5000 and ends at
    // 1.
    ASSERT_EQ(b[static_cast<std::size_t>(k)], n - k);
  }
}

TEST(SortRows, Texts) {
  // Text keys lie back to back, each ended by its NUL, so a row is found only by walking over
  // those before it.
  const char packed[] = "B\0A\0AB\0b\0";
  std::vector<double> r(4);
  EXPECT_EQ(tv::SORT_ROWS_TEXT(4, 1, packed, r.data()), 1);
  EXPECT_EQ(r, (std::vector<double>{2, 3, 1, 4})) << "lower case after upper case";
  const char two[] =
      "X\0"
      "2\0"
      "X\0"
      "1\0";
  std::vector<double> r2(2);
  // Both rows begin with X, so the second text, 1 before 2, settles the order.
  EXPECT_EQ(tv::SORT_ROWS_TEXT(2, 2, two, r2.data()), 1);
  EXPECT_EQ(r2, (std::vector<double>{2, 1}));
}

}  // namespace
