/*
 * The tables of variables, sets and rows are grown, moved, laid out anew and released, and the
 * tests check which entries keep their values and which take initial ones. Attribute variables
 * occupy the top of the variable tables and scalars the bottom, so a growth has to shift the top
 * part and correct the numbers that refer to it. Most tests grow the tables first, then write
 * counts and values straight into the state, grow again and compare. The last test measures memory
 * use to show that a release returns to its starting point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "kernel/cmem.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_state.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "support/recording_host.h"

namespace {

// Wraps an engine with short accessors for the tables. They look up the block on each call and
// keep no pointer, so they stay usable after a growth has moved a table.
struct Model {
  tvtest::Engine e;
  explicit Model(std::int64_t words = 400000) : e(words) {}
  TVKTYPE& env() { return e.env(); }
  tv::CompiledTables& c() { return e.env().compiler.tables; }
  std::int64_t used() { return env().blocks.total - env().blocks.free; }
  double real(tv::VarRealTable t, std::int32_t i) {
    double v = 0;
    tv::GET8(tv::block_words(e.ws(), env(), c().vars.real_id[t]), i, v);
    return v;
  }
  void set_real(tv::VarRealTable t, std::int32_t i, double v) {
    tv::PUT8(tv::block_words(e.ws(), env(), c().vars.real_id[t]), i, v);
  }
  std::int32_t& integer(tv::VarIntTable t, std::int32_t i) {
    return tv::int_entry(e.ws(), env(), c().vars.int_id[t], i);
  }
  // The error starts at -1, so a result of 0 proves that ADD_VARS itself reported success.
  std::int32_t add_vars(std::int32_t n) {
    std::int32_t err = -1;
    tv::ADD_VARS(e.ws(), env(), n, err);
    return err;
  }
  // One set with `attributes` attributes and `members` members.
  void one_set(std::int32_t attributes, std::int32_t members) {
    // The set tables need room before a set can be added or its entries written.
    std::int32_t err = 0;
    tv::GROW_SET_TABLES(e.ws(), env(), err);
    ASSERT_EQ(err, 0);
    tv::NAMETAB_ADD(e.ws(), env(), c().names[tv::NK_SET], "S", err);
    // The attributes of set 1 run from its ST_LASTUB entry up to, but not including, the entry of
    // set 2: with two attributes the entries are 1 and 3.
    tv::set_entry(e.ws(), env(), tv::ST_LASTUB, 1) = 1;
    tv::set_entry(e.ws(), env(), tv::ST_LASTUB, 2) = 1 + attributes;
    tv::hash_entry(e.ws(), env(), tv::SH_IHSMNMEMS, 1) = members;
  }
  // The set's n attribute variables reserved from the top of 256 entries,
  // holding base, base + 1, ...
  void reserve_top(std::int32_t n, double base) {
    // Assumes a capacity of 256, as add_vars(1) leaves it. For n = 6 the variables are 251 to 256,
    // and the set's ST_INANTR entry names the first of them, 251.
    c().vars.top_count = n;
    c().vars.count = c().vars.bottom_count + n;
    tv::set_entry(e.ws(), env(), tv::ST_INANTR, 1) = 257 - n;
    for (int k = 0; k < n; ++k) set_real(tv::VT_VALUE, 257 - n + k, base + k);
  }
};

TEST(VariableTables, GrowthAndInitialValues) {
  Model m;
  ASSERT_EQ(m.add_vars(1), 0);
  EXPECT_EQ(m.c().vars.capacity, 256);
  ASSERT_EQ(m.add_vars(1000), 0);
  // The tables grow by the number asked for but by at least 256: 0 + 256, then 256 + 1000. The two
  // calls for one variable further down lead to 1512 and 1768 in the same way.
  EXPECT_EQ(m.c().vars.capacity, 1256);
  EXPECT_EQ(m.real(tv::VT_VALUE, 1256), 1.2345678806304932);
  EXPECT_EQ(tv::UPPER_OF(m.real(tv::VT_DEFAULT_BOUND, 300)), 1e307) << "NONNEG defaults to 1";
  // Compares the bits, because -0.0 would also be equal to 0.0. UPPER_OF turns the stored zero
  // into the bound of 1e307 checked above.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(m.real(tv::VT_DEFAULT_BOUND, 300)), 0u)
      << "the default upper bound is an entry of zeros: its pages stay untouched";
  EXPECT_EQ(tv::FIXED_PASS_OF(m.integer(tv::VT_FIXED_PASS, 1)), 2147483640) << "no pass fixed it";
  EXPECT_EQ(m.integer(tv::VT_MARK, 1), 0);
  EXPECT_EQ(m.c().vars.stoc_id[tv::VT_STAGE], 0) << "no stage tables without stochastic data";
  // The changed parameter applies to the entries added next, so the last new one, 1512, is
  // examined.
  tv::icell(m.env(), tv::prm::NONNEG) = 0;
  ASSERT_EQ(m.add_vars(1), 0);
  EXPECT_EQ(tv::UPPER_OF(m.real(tv::VT_DEFAULT_BOUND, 1512)), -1e307);
  // This value switches the stage tables on. They are created at the next growth, and the entry
  // read is the last one of the new capacity.
  m.c().stochastic = 0;
  ASSERT_EQ(m.add_vars(1), 0);
  std::int32_t stage = 0;
  tv::GET4(tv::block_words(m.e.ws(), m.env(), m.c().vars.stoc_id[tv::VT_STAGE]), 1768, stage);
  EXPECT_EQ(stage, 2147483640);
}

// New entries take their initial values whatever the words they are laid on
// held before: also where their zero entries cover whole pages (handed back
// to the system, not read) and at the entries reaching into the pages on
// either side.
TEST(VariableTables, NewEntriesOverUsedWordsTakeTheirInitialValues) {
  Model m(4000000);
  ASSERT_EQ(m.add_vars(1), 0);
  const tv::BlockTable& b = m.env().blocks;
  std::int64_t top = 0;
  // Finds the end of the highest block in use; a start beyond total does not mark a block inside
  // the memory. The words above it are filled with a pattern that is not zero, so an entry the
  // growth fails to initialise shows up.
  for (std::int32_t id = b.first; id > 0; id = b.next[id])
    if (b.start[id] <= b.total) top = std::max(top, b.start[id] + b.length[id]);
  std::fill(m.e.ws() + top, m.e.ws() + b.total, 0x5A5A5A5A);
  ASSERT_EQ(m.add_vars(300000), 0);
  const std::int32_t n = m.c().vars.capacity;
  ASSERT_GT(n, 300000);
  // Counts the entries that differ but reports only the first three, as a failure could otherwise
  // print hundreds of thousands of lines.
  std::int32_t wrong = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const bool as_new = m.integer(tv::VT_FIXED_PASS, i) == 0 && m.integer(tv::VT_MARK, i) == 0 &&
                        m.integer(tv::VT_TYPE, i) == 0 && m.real(tv::VT_VALUE, i) == tv::VAR_VALUE_UNSET &&
                        std::bit_cast<std::uint64_t>(m.real(tv::VT_REAL2, i)) == 0 &&
                        std::bit_cast<std::uint64_t>(m.real(tv::VT_DEFAULT_BOUND, i)) == 0;
    if (!as_new && ++wrong <= 3) ADD_FAILURE() << "variable " << i << " of " << n << " is not as new";
  }
  EXPECT_EQ(wrong, 0);
}

TEST(VariableTables, TopVariablesMoveWithTheirReferences) {
  Model m;
  m.one_set(2, 3);
  ASSERT_EQ(m.add_vars(1), 0);
  // Six attribute variables reserved from the top, a '?' value among them,
  // and one scalar variable at the bottom.
  auto& v = m.c().vars;
  // Scalar and attribute variables have to be counted apart: the bottom one must stay at 1 while
  // the 2 * 3 at the top move.
  v.bottom_count = 1;
  m.reserve_top(6, 10.0);
  m.integer(tv::VT_TYPE, 256) = 1;
  m.set_real(tv::VT_VALUE, 1, 99.0);
  std::int64_t size = 2;
  std::int32_t err = 0;
  tv::SETBLK(tv::BT_INT, size, m.e.ws(), m.env(), m.c().qmark_start.id, err);
  m.c().qmark_start.count = 2;
  tv::int_entry(m.e.ws(), m.env(), m.c().qmark_start.id, 1) = 1;
  // 253 is one of the top variables and 1 is the scalar, so the list holds one reference that has
  // to be corrected and one that must not be.
  tv::int_entry(m.e.ws(), m.env(), m.c().qmark_start.id, 2) = 253;

  ASSERT_EQ(m.add_vars(10), 0);
  EXPECT_EQ(v.capacity, 512);
  // The capacity rises from 256 to 512, so the top moves by 256: 251 becomes 507 and the '?'
  // reference 253 becomes 509. The entries left behind, such as 251 and 256, must look unused
  // again.
  EXPECT_EQ(tv::set_entry(m.e.ws(), m.env(), tv::ST_INANTR, 1), 507);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(m.real(tv::VT_VALUE, 507 + k), 10.0 + k);
  EXPECT_EQ(m.integer(tv::VT_TYPE, 512), 1) << "every table moves with the variable";
  EXPECT_EQ(m.real(tv::VT_VALUE, 251), tv::VAR_VALUE_UNSET);
  EXPECT_EQ(m.integer(tv::VT_TYPE, 256), 0);
  EXPECT_EQ(m.real(tv::VT_VALUE, 1), 99.0);
  EXPECT_EQ(tv::int_entry(m.e.ws(), m.env(), m.c().qmark_start.id, 1), 1);
  EXPECT_EQ(tv::int_entry(m.e.ws(), m.env(), m.c().qmark_start.id, 2), 509);
}

// Many variables reserved from the top move to the new top on every thread,
// each a stretch of every table: in rounds where the new top overlaps the old
// (the tables grow by less than the top holds), at once where it does not,
// on one thread where the move is short. Each entry lands as on one thread,
// and the entries the top leaves take their initial values.
TEST(VariableTables, ManyTopVariablesMoveAlikeOnAnyThreadCount) {
  // Against 600000 top variables, a growth of 300000 makes the old and new places overlap, 700000
  // separates them, and 1000 is the short move.
  constexpr std::int32_t TOP = 600000;
  for (const std::int32_t growth : {300000, 700000, 1000}) {
    for (const std::int32_t threads : {1, 8}) {
      Model m(40000000);
      tv::icell(m.env(), tv::prm::NTHRDS) = threads;
      ASSERT_EQ(m.add_vars(TOP + 100), 0);
      auto& v = m.c().vars;
      const std::int32_t a = v.capacity, first = a - TOP + 1;
      v.top_count = TOP;
      v.count = TOP;
      for (std::int32_t j = 0; j < TOP; ++j) {
        // Each table gets its own pattern based on j, so a stretch copied to the wrong place or
        // from the wrong table is noticed. The fractions are exact in binary, which allows
        // comparing with !=.
        m.integer(tv::VT_TYPE, first + j) = 7 * j + 1;
        m.integer(tv::VT_MARK, first + j) = -j;
        m.set_real(tv::VT_VALUE, first + j, j + 0.25);
        m.set_real(tv::VT_DEFAULT_BOUND, first + j, -j - 0.5);
      }
      ASSERT_EQ(m.add_vars(growth), 0);
      const std::int32_t b = v.capacity, moved = b - TOP + 1;
      ASSERT_EQ(b, a + growth);
      std::int32_t wrong = 0;
      for (std::int32_t j = 0; j < TOP; ++j)
        if (m.integer(tv::VT_TYPE, moved + j) != 7 * j + 1 || m.integer(tv::VT_MARK, moved + j) != -j ||
            m.real(tv::VT_VALUE, moved + j) != j + 0.25 || m.real(tv::VT_DEFAULT_BOUND, moved + j) != -j - 0.5)
          if (++wrong <= 3) ADD_FAILURE() << "top variable " << j << " growing by " << growth << " on " << threads;
      // Covers the entries from the old start of the top up to its new start. When growth exceeds
      // TOP this also includes new entries that lay between the two places.
      for (std::int32_t i = first; i < moved; ++i)
        if (m.integer(tv::VT_TYPE, i) != 0 || m.real(tv::VT_VALUE, i) != tv::VAR_VALUE_UNSET)
          if (++wrong <= 3) ADD_FAILURE() << "left entry " << i << " growing by " << growth << " on " << threads;
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(VariableTables, RebuildKeepsValuesWhenASetGrows) {
  Model m;
  m.one_set(2, 3);
  ASSERT_EQ(m.add_vars(1), 0);
  auto& v = m.c().vars;
  m.reserve_top(6, 1.0);
  // The member count changes from 3 to 4 before the group is marked, so the new layout needs 2 * 4
  // = 8 variables. Variables are ordered by member, so the six old values stay in front and the
  // two of the new member follow unset.
  tv::hash_entry(m.e.ws(), m.env(), tv::SH_IHSMNMEMS, 1) = 4;
  v.relayout = 1;
  ASSERT_EQ(m.add_vars(0), 0) << "a marked group is laid out anew";
  EXPECT_EQ(v.relayout, 0);
  EXPECT_EQ(v.top_count, 8);
  EXPECT_EQ(v.count, 8);
  const std::int32_t first = tv::set_entry(m.e.ws(), m.env(), tv::ST_INANTR, 1);
  EXPECT_EQ(first, v.capacity - 7);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(m.real(tv::VT_VALUE, first + k), 1.0 + k);
  EXPECT_EQ(m.real(tv::VT_VALUE, first + 6), tv::VAR_VALUE_UNSET);
}

TEST(VariableTables, FailedGrowthKeepsTheCapacity) {
  Model m(3000);
  ASSERT_EQ(m.add_vars(1), 0);
  // The small memory holds 256 variables but not 100000 more. The failed call returns 2 and must
  // leave the old tables usable up to their last entry.
  EXPECT_EQ(m.add_vars(100000), 2);
  EXPECT_EQ(m.c().vars.capacity, 256);
  EXPECT_EQ(m.real(tv::VT_VALUE, 256), tv::VAR_VALUE_UNSET);
}

TEST(SetTables, GrowBy32) {
  Model m;
  std::int32_t err = 0;
  tv::GROW_SET_TABLES(m.e.ws(), m.env(), err);
  tv::GROW_SET_TABLES(m.e.ws(), m.env(), err);
  ASSERT_EQ(err, 0);
  // Each call adds room for 32 sets, so two calls give 64, and the loops below require at least
  // one word for each of them in every set table.
  EXPECT_EQ(m.c().names[tv::NK_SET].capacity, 64);
  EXPECT_EQ(m.env().blocks.length[m.c().names[tv::NK_SET].names_id], 512 * 2) << "512 type-7 elements";
  for (std::int32_t id : m.c().set_table_id) EXPECT_GE(m.env().blocks.length[id], 64);
  for (std::int32_t id : m.env().generator.tables.set_hash_id) EXPECT_GE(m.env().blocks.length[id], 64);
}

TEST(RowTables, AddRows) {
  Model m;
  std::int32_t err = 0;
  tv::ADD_ROWS(m.e.ws(), m.env(), 8, err);
  ASSERT_EQ(err, 0);
  auto& g = m.env().generator.tables;
  EXPECT_EQ(g.row_capacity, 256);
  // The frame starts need one entry more than there are rows, and the odd 257 is rounded up to 258
  // words.
  EXPECT_EQ(m.env().blocks.length[g.row_int_id[tv::RT_FRAME_START]], 258) << "257 entries, rounded";
  EXPECT_EQ(m.env().blocks.length[g.row_int_id[tv::RT_EXPR]], 256);
  // The number passed is the total of rows wanted, not an increase: 100 fits in the 256 already
  // there, and 600 gives exactly 600.
  tv::ADD_ROWS(m.e.ws(), m.env(), 100, err);
  EXPECT_EQ(g.row_capacity, 256) << "never fewer rows than now";
  tv::ADD_ROWS(m.e.ws(), m.env(), 600, err);
  EXPECT_EQ(g.row_capacity, 600);
  // Starts at -1 so that the 0.0 must come from the table's last entry.
  double residual = -1;
  tv::GET8(tv::block_words(m.e.ws(), m.env(), g.row_real_id[tv::RT_RESIDUAL]), 600, residual);
  EXPECT_EQ(residual, 0.0);
}

TEST(Release, EverythingCompiledAndGenerated) {
  Model m;
  // Releasing an engine with nothing loaded gives the baseline; after the full release below, the
  // words and block ids in use must match it exactly.
  tv::RLSCOMPANDGEN(m.e.ws(), m.env());
  const std::int64_t empty = m.used();
  EXPECT_EQ(empty, 1000) << "only the 1000-word code block besides the sentinels";
  EXPECT_EQ(m.env().blocks.nmax - m.env().blocks.freeids, 3);
  m.one_set(1, 2);
  ASSERT_EQ(m.add_vars(1), 0);
  std::int32_t err = 0;
  tv::NAMETAB_ADD(m.e.ws(), m.env(), m.c().names[tv::NK_ATTRIBUTE], "X", err);
  tv::NAMETAB_ADD(m.e.ws(), m.env(), m.c().members, "M1", err);
  tv::ADD_ROWS(m.e.ws(), m.env(), 1, err);
  std::int64_t size = 5;
  // The ids of this block and the next end up in entries of the set tables. A release therefore
  // has to free them before it drops the tables that hold the ids, or the memory in use would not
  // return to the baseline.
  tv::SETBLK(tv::BT_INT, size, m.e.ws(), m.env(), tv::hash_entry(m.e.ws(), m.env(), tv::SH_IHSMLIST, 1), err);
  std::int32_t data = 0;
  tv::SETBLK(tv::BT_INT, size, m.e.ws(), m.env(), data, err);
  tv::set_entry(m.e.ws(), m.env(), tv::ST_ITSDNS, 1) = data;
  m.env().generator.tables.numcon = 7;
  EXPECT_GT(m.used(), empty);

  // Releases only the generated part: the row count is cleared, while the set added above is still
  // there until the full release.
  tv::RLSGENERATED(m.e.ws(), m.env());
  EXPECT_EQ(m.env().generator.tables.numcon, 0);
  EXPECT_EQ(m.c().names[tv::NK_SET].count, 1) << "the compiled model stays";

  tv::RLSCOMPANDGEN(m.e.ws(), m.env());
  EXPECT_EQ(m.used(), empty);
  EXPECT_EQ(m.env().blocks.nmax - m.env().blocks.freeids, 3);
  EXPECT_EQ(tv::set_count(m.env()), 0);
  EXPECT_EQ(m.c().vars.capacity, 0);
  EXPECT_EQ(m.env().generator.tables.row_capacity, 0);
  EXPECT_EQ(m.c().code_capacity, 1000);
}

}  // namespace
