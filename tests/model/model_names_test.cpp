/*
 * Small models with known sets, variables and rows are built, and the names, member texts and
 * index tuples derived from their tables are compared with values worked out by hand. The shared
 * fixture numbers its variables once the sets and attributes are in place; tests that need other
 * set sizes build a model of their own. Numbers of sets, members, variables and rows start at 1,
 * and most cases pair a valid number with one outside the range. Some tests change widths or table
 * entries directly to reach the special cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/object_names.h"
#include "model/outline.h"
#include "model/support.h"
#include "support/model_fixture.h"

namespace {

// SLOT(3): X; WH(2); CUST(3); LINKS(WH, CUST) dense: COST; ROUTES(WH, CUST)
// sparse; scalars Z, Y; rows BALANCE(WH1), an unnamed row, TOTAL.
struct Names : ::testing::Test {
  // The engine is declared before the model fixture because members are constructed in this order
  // and the fixture takes a reference to it.
  tvtest::Engine e{200000};
  tvtest::ModelFixture m{e};
  int slot = 0, wh = 0, cust = 0, links = 0, routes = 0;
  // The order of calls defines the model: an attribute belongs to the set added just before it.
  // That gives 2 scalars, 3 variables for X and 6 * 2 for COST and FLOW, 17 in total; ROUTES has
  // no attributes and adds none.
  void SetUp() override {
    m.scalar("Z");
    m.scalar("Y");
    slot = m.primitive_set("SLOT", {"SLOT1", "SLOT2", "SLOT3"});
    m.attribute("X");
    wh = m.primitive_set("WH", {"WH1", "WH2"});
    cust = m.primitive_set("CUST", {"C1", "C2", "C3"});
    links = m.derived_set("LINKS", {wh, cust}, true);
    m.attribute("COST");
    m.attribute("FLOW");
    routes = m.derived_set("ROUTES", {wh, cust}, false, {{2, 3}, {1, 1}});
    m.number_variables();
    m.row("BALANCE", {{wh, 1}});
    m.row("");
    m.row("TOTAL");
  }
  // The string is built from the returned length, so the name needs no terminating null in the
  // buffer.
  std::string var(int v, int capacity = 100) {
    char buf[100];
    return std::string(buf, static_cast<std::size_t>(tv::VAR_NAME(e.ws(), e.env(), v, buf, capacity)));
  }
  std::string row(int r) {
    char buf[100];
    return std::string(buf, static_cast<std::size_t>(tv::ROW_NAME(e.ws(), e.env(), r, buf, 100)));
  }
};

TEST_F(Names, Variables) {
  // 1..2 scalars; 3..5 X(SLOT); 6..17 COST and FLOW over LINKS, member-major.
  EXPECT_EQ(var(1), "Z");
  EXPECT_EQ(var(5), "X( SLOT3)");
  EXPECT_EQ(var(6), "COST( WH1, C1)");
  // Variable 9 lies 3 past the first of LINKS. With two attributes a member, 3 / 2 = 1 selects the
  // second member (WH1, C2) and the remainder 1 selects FLOW.
  EXPECT_EQ(var(9), "FLOW( WH1, C2)");
  EXPECT_EQ(var(17), "FLOW( WH2, C3)");
  EXPECT_EQ(var(6, 8), "COST( WH") << "cut at the capacity";
  e.env().generator.var_name_width = 5;
  // Number 24 is 7 past the last variable, and the width of 5 leaves three digits after "_C".
  EXPECT_EQ(var(17 + 7), "_C007");
  char buf[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  tv::VAR_NAME(e.ws(), e.env(), 1, buf, 8);
  EXPECT_EQ(std::string(buf, 8), "Z       ") << "the buffer is blank-filled";
}

// The text of a member for messages: a primitive member's name, a member
// of a set over several parents as "(a,b)", cut at the capacity; a set out
// or member out of range writes nothing (status 1).
TEST_F(Names, MemberTexts) {
  struct Case {
    int set, member, capacity;
    const char* text;
    int status;
  };
  // Member 1 of ROUTES is the pair listed first, {2, 3}, and not the lowest pair. SLOT has three
  // members, so its member 4 is refused just like the set numbers 0 and 99.
  const Case cases[] = {
      {slot, 2, 64, "SLOT2", 0},
      {links, 6, 64, "(WH2,C3)", 0},
      {routes, 1, 64, "(WH2,C3)", 0},
      {links, 2, 5, "(WH1,", 0},
      {0, 1, 64, "", 1},
      {99, 1, 64, "", 1},
      {slot, 4, 64, "", 1},
  };
  for (const Case& c : cases) {
    char text[64];
    // capacity passes the room in and brings the length of the text back, hence a fresh copy for
    // each case.
    std::int32_t capacity = c.capacity, status = -1;
    tv::MEMBER_TEXT(e.ws(), e.env(), c.set, c.member, text, capacity, status);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(capacity)), c.text) << c.set << " " << c.member;
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(Names, Rows) {
  EXPECT_EQ(row(1), "BALANCE( WH1)");
  // The row without a name is shown by its number. Row 5 is 2 past the three rows and so becomes
  // "_R02" at width 4.
  EXPECT_EQ(row(2), "2");
  EXPECT_EQ(row(3), "TOTAL");
  e.env().generator.row_name_width = 4;
  EXPECT_EQ(row(5), "_R02");
  EXPECT_EQ(row(0), "");
}

TEST_F(Names, SetShape) {
  // A primitive set has 0 dimensions by the first count and 1 by the second; set 0 gives -1 and 0.
  EXPECT_EQ(tv::OBJ_NDIM(e.ws(), e.env(), slot), 0);
  EXPECT_EQ(tv::OBJ_NDIM1(e.ws(), e.env(), slot), 1);
  EXPECT_EQ(tv::OBJ_NDIM(e.ws(), e.env(), links), 2);
  EXPECT_EQ(tv::OBJ_NDIM(e.ws(), e.env(), 0), -1);
  EXPECT_EQ(tv::OBJ_NDIM1(e.ws(), e.env(), 0), 0);
  std::int32_t dim = 0, idx[48] = {};
  tv::MEMBER_INDICES(e.ws(), e.env(), routes, 1, dim, idx);
  EXPECT_EQ(dim, 2);
  EXPECT_EQ(idx[0], 2);
  EXPECT_EQ(idx[1], 3);
  tv::MEMBER_INDICES(e.ws(), e.env(), slot, 1, dim, idx);
  EXPECT_EQ(dim, -1);
  // 49 dimensions are refused.
  tv::set_entry(e.ws(), e.env(), tv::ST_LXSTUB, routes + 1) = tv::set_entry(e.ws(), e.env(), tv::ST_LXSTUB, routes) + 49;
  tv::MEMBER_INDICES(e.ws(), e.env(), routes, 1, dim, idx);
  EXPECT_EQ(dim, -1);
}

TEST(MemberIndices, DenseMixedRadix) {
  tvtest::Engine e(100000);
  tvtest::ModelFixture m(e);
  const int a = m.primitive_set("A", {"A1", "A2", "A3"});
  const int b = m.primitive_set("B", {"B1", "B2", "B3", "B4"});
  const int ab = m.derived_set("AB", {a, b}, true);
  std::int32_t dim = 0, idx[48] = {};
  // The last index runs fastest: member 6 has offset 5, and 5 / 4 = 1 with remainder 1 gives the
  // 1-based pair (2, 2).
  tv::MEMBER_INDICES(e.ws(), e.env(), ab, 6, dim, idx);
  EXPECT_EQ(dim, 2);
  EXPECT_EQ(idx[0], 2);
  EXPECT_EQ(idx[1], 2);
  tv::MEMBER_INDICES(e.ws(), e.env(), ab, 12, dim, idx);
  EXPECT_EQ(idx[0], 3);
  EXPECT_EQ(idx[1], 4);
  // And back: the member number of each index tuple.
  const double t[2] = {3, 4}, outside[2] = {4, 1};
  // (3 - 1) * 4 + 4 = 12. The tuple (4, 1) exceeds the three members of A and gives -1, whereas a
  // set number that does not exist gives 0.
  EXPECT_EQ(tv::SET_MEMBER_INDEX(e.ws(), e.env(), ab, t, 2), 12);
  EXPECT_EQ(tv::SET_MEMBER_INDEX(e.ws(), e.env(), ab, outside, 2), -1);
  EXPECT_EQ(tv::SET_MEMBER_INDEX(e.ws(), e.env(), 9, t, 2), 0);
}

TEST_F(Names, MemberIndexOfSparseSets) {
  const double found[2] = {1, 1}, missing[2] = {1, 2};
  // The pair (1, 1) was listed second in ROUTES, so its member number is 2. A pair that is valid
  // but not listed gives 0, not the -1 of an index out of range.
  EXPECT_EQ(tv::SET_MEMBER_INDEX(e.ws(), e.env(), routes, found, 2), 2);
  EXPECT_EQ(tv::SET_MEMBER_INDEX(e.ws(), e.env(), routes, missing, 2), 0);
  const double one[1] = {2.2};
  EXPECT_EQ(tv::SET_MEMBER_INDEX(e.ws(), e.env(), slot, one, 1), 2) << "indices are rounded";
}

TEST_F(Names, ObjectNamesForMessages) {
  using K = tv::ObjectKind;
  EXPECT_EQ(tv::object_name(e.ws(), e.env(), K::Set, links), "LINKS");
  // Attributes and primitive members are numbered across the sets: X is attribute 1, so COST is 2,
  // and the three slots come before WH1, the fourth member.
  EXPECT_EQ(tv::object_name(e.ws(), e.env(), K::Attribute, 2), "COST");
  EXPECT_EQ(tv::object_name(e.ws(), e.env(), K::Row, 1), "BALANCE( WH1)");
  EXPECT_EQ(tv::object_name(e.ws(), e.env(), K::Variable, 3), "X( SLOT1)");
  EXPECT_EQ(tv::object_name(e.ws(), e.env(), K::PrimitiveMember, 4), "WH1");
  EXPECT_EQ(tv::object_name(e.ws(), e.env(), K::Set, 99), "");
}

TEST(NumberedName, Padding) {
  // The width counts the prefix too. Digits are never cut, so 123 exceeds a width of 2, and the
  // sign of a negative number is dropped.
  EXPECT_EQ(tv::NUMBERED_NAME("_C", 5, 7), "_C007");
  EXPECT_EQ(tv::NUMBERED_NAME("_C", 2, 123), "_C123");
  EXPECT_EQ(tv::NUMBERED_NAME("C", 4, -5), "C005");
}

}  // namespace
