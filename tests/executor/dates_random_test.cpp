// Dates and standard time; random numbers and stratified samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/dates.h"
#include "kernel/random.h"
#include "support/recording_host.h"

using namespace tv;

// Day 1 is 1 March 1800. A date before it, or one that does not exist such as 29 February 1900,
// gives 0 days; 2000 is a leap year, so its 29 February counts.
TEST(Dates, DayNumbersAndTheirInverse) {
  EXPECT_EQ(DAY_NUMBER(1800, 3, 1).days, 1);
  EXPECT_EQ(DAY_NUMBER(1900, 2, 29).days, 0);
  EXPECT_GT(DAY_NUMBER(2000, 2, 29).days, 0);
  EXPECT_EQ(DAY_NUMBER(1799, 12, 31).days, 0);
  // A step of 97 days is 6 modulo 7, so the weekday moves at each step and all seven are compared.
  // The range runs from 1800 to about 2046.
  for (std::int32_t d = 1; d < 90000; d += 97) {
    const DateFields f = DATE_OF_DAY_NUMBER(d);
    const DayNumber back = DAY_NUMBER(f.year, f.month, f.day);
    ASSERT_EQ(back.days, d) << f.year << "-" << f.month << "-" << f.day;
    EXPECT_EQ(back.weekday, f.weekday);
  }
  // Half an hour added to the hour number must come back as minute 30. The seconds are compared
  // loosely, because they are what remains of a fraction of an hour.
  const DateFields h = DATE_OF_HOUR_NUMBER(HOUR_NUMBER(2024, 2, 29, 13) + 0.5);
  EXPECT_EQ(h.year, 2024);
  EXPECT_EQ(h.month, 2);
  EXPECT_EQ(h.day, 29);
  EXPECT_EQ(h.hour, 13);
  EXPECT_EQ(h.minute, 30);
  EXPECT_NEAR(h.second, 0.0, 1e-5);
}

TEST(Dates, StandardTimeChecksAndNormalises) {
  tvtest::Engine e;
  const TVKTYPE& env = e.env();
  double stm;
  ASSERT_TRUE(YMDHMS_TO_STM(env, 2000, 1, 1, 0, 0, 0.0, stm));
  EXPECT_EQ(stm, 0.0);  // the base date of BASEYR 2000
  struct Bad {
    std::int32_t y, mo, d, h, mi;
    double s;
  };
  // Each case puts one field just outside its range and leaves the others valid. Second 60, hour
  // 24 and minute 60 are refused, not carried over.
  for (const Bad& b : {Bad{2024, 13, 1, 0, 0, 0}, Bad{2024, 1, 1, 0, 0, 60}, Bad{2024, 0, 1, 0, 0, 0},
                       Bad{2024, 1, 32, 0, 0, 0}, Bad{2024, 1, 1, 24, 0, 0}, Bad{2024, 1, 1, 0, 60, 0}}) {
    EXPECT_FALSE(YMDHMS_TO_STM(env, b.y, b.mo, b.d, b.h, b.mi, b.s, stm));
    EXPECT_EQ(stm, STM_FAILURE);
  }
  // 30 February passes the range checks and becomes 1 March.
  double feb30, mar1;
  ASSERT_TRUE(YMDHMS_TO_STM(env, 2024, 2, 30, 0, 0, 0.0, feb30));
  ASSERT_TRUE(YMDHMS_TO_STM(env, 2024, 3, 1, 0, 0, 0.0, mar1));
  EXPECT_EQ(feb30, mar1);
  // 59.999996 seconds round to 60 and carry into the next minute.
  double carried, next;
  // The carry has to run through every field, from second to year: 23:59 on 31 December 2023
  // becomes midnight on 1 January 2024.
  ASSERT_TRUE(YMDHMS_TO_STM(env, 2023, 12, 31, 23, 59, 59.999996, carried));
  ASSERT_TRUE(YMDHMS_TO_STM(env, 2024, 1, 1, 0, 0, 0.0, next));
  EXPECT_EQ(carried, next);
  DateFields f;
  // 18061.25 seconds after midnight are 5 hours, 1 minute and 1.25 seconds.
  ASSERT_TRUE(STM_TO_YMDHMS(env, next + 3600 * 5 + 61.25, f));
  EXPECT_EQ(f.year, 2024);
  EXPECT_EQ(f.month, 1);
  EXPECT_EQ(f.day, 1);
  EXPECT_EQ(f.hour, 5);
  EXPECT_EQ(f.minute, 1);
  EXPECT_DOUBLE_EQ(f.second, 1.25);
  EXPECT_EQ(f.weekday, 1);  // a Monday
  // A NaN is refused, yet the fields are still written: the year goes from the 2024 left by the
  // call above to 1.
  EXPECT_FALSE(STM_TO_YMDHMS(env, NAN, f));
  EXPECT_EQ(f.year, 1);
  // 7e8 seconds are about 22 years after the base date of 2000, so the bound holds for a clock set
  // later than early 2022.
  EXPECT_GT(STM_NOW(env), 7e8);
}

TEST(RandomNumbers, SeededAndReproducible) {
  double s0 = 0.0, s1 = 1.0, r0, r1;
  RAND_FROM_SEED(s0, r0);
  RAND_FROM_SEED(s1, r1);
  EXPECT_EQ(r0, r1);  // both start from state 1
  // Only the fraction of a seed counts, and the seed variable is overwritten: 2.5 draws as 0.5
  // does and is left holding 0.5. Below, the sign is ignored too.
  double a = 2.5, b = 0.5, ra, rb;
  RAND_FROM_SEED(a, ra);
  RAND_FROM_SEED(b, rb);
  EXPECT_EQ(ra, rb);
  EXPECT_EQ(a, 0.5);
  double n = -0.25, p = 0.25, rn, rp;
  RAND_FROM_SEED(n, rn);
  RAND_FROM_SEED(p, rp);
  EXPECT_EQ(rn, rp);
  EXPECT_GT(r0, 0.0);
  EXPECT_LT(r0, 1.0);
  // Both multiplicative steps, by 64-bit arithmetic.
  std::int64_t s = 1;
  s = s * 21309 % 2147483647;
  s = s * 34865 % 2147483647;
  // The two generators scale the same state by constants that differ in the last digits, so each
  // exact comparison needs its own.
  EXPECT_EQ(r0, static_cast<double>(s) * 4.656612873077393e-10);
  std::int32_t state = 1;
  EXPECT_EQ(RANDOM_STEP(state), static_cast<double>(s) * 4.656612875e-10);
  EXPECT_EQ(state, s);
}

TEST(RandomNumbers, StratifiedSamplesFillEveryCell) {
  std::int32_t state = 12345, counts[3];
  std::vector<double> points(12), work(12);
  EXPECT_EQ(STRATIFIED_SAMPLE(0, 1, points.data(), state, counts, work.data()), 0);
  EXPECT_EQ(state, 12345);
  STRATIFIED_SAMPLE(12, 1, points.data(), state, counts, work.data());
  std::vector<int> cells(12, 0);
  for (double v : points) {
    ASSERT_GT(v, 0.0);
    ASSERT_LT(v, 1.0);
    // The bounds asserted above keep this index within 0 to 11.
    ++cells[static_cast<std::size_t>(v * 12)];
  }
  EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [](int c) { return c == 1; }));
  // Two dimensions, 12 points: 3 x 4 strata in one round; each dimension's
  // values hold one per cell of its twelve.
  std::vector<double> pts(24), w2(12);
  std::int32_t c2[2];
  state = 777;
  STRATIFIED_SAMPLE(12, 2, pts.data(), state, c2, w2.data());
  for (int d = 0; d < 2; ++d) {
    std::vector<int> hit(12, 0);
    // Points lie one after another, so coordinate d of point i is at 2 * i + d.
    for (int i = 0; i < 12; ++i) ++hit[static_cast<std::size_t>(pts[2 * i + d] * 12)];
    EXPECT_TRUE(std::all_of(hit.begin(), hit.end(), [](int c) { return c == 1; })) << d;
  }
  // The same state gives the same sample.
  std::vector<double> again(24);
  // Sampling advances the state, so it must be set back before the repeat.
  state = 777;
  STRATIFIED_SAMPLE(12, 2, again.data(), state, c2, w2.data());
  EXPECT_EQ(again, pts);
}
