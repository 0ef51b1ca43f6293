/*
 * Resolves names and subscripted references against a small model of one scalar, three sets, two
 * attributes and a row. A name gives a kind and an index within that kind; a reference gives the
 * number of an element within its scalar or attribute, or 0 when it is refused. Googletest builds
 * the fixture anew for each test, so names and loop indices added in one are not seen by the next.
 * The comparison of tuples needs no model and is tested on plain arrays.
 */
#include <gtest/gtest.h>

#include "model/name_lookup.h"
#include "support/model_fixture.h"

namespace {

struct Lookup : ::testing::Test {
  tvtest::Engine e{200000};
  tvtest::ModelFixture m{e};
  int wh = 0, cust = 0, links = 0;
  // The order matters: attribute() names no set, and CAP belongs to WH and COST to LINKS because
  // they follow them.
  void SetUp() override {
    m.scalar("Z");
    wh = m.primitive_set("WH", {"WH1", "WH2"});
    m.attribute("CAP");
    cust = m.primitive_set("CUST", {"C1", "C2", "C3"});
    links = m.derived_set("LINKS", {wh, cust}, true);
    m.attribute("COST");
    m.number_variables();
    m.row("BAL");
  }
  tv::NameRef find(const char* name) { return tv::LOOKUP_NAME(e.ws(), e.env(), name); }
  std::int32_t ref(const char* text) { return tv::LOOKUP_NAME_REF(e.ws(), e.env(), text); }
};

TEST_F(Lookup, SearchOrder) {
  struct Case {
    const char* name;
    tv::NameKind kind;
    int index;
  };
  m.add_name(tv::NK_ATTRIBUTE, "WH");  // a set and an attribute of one name: the set wins
  m.add_name(tv::NK_PROCEDURE, "P1");
  // A name ends at a blank, so "COST MORE" finds COST, but a mere beginning such as "CO" finds
  // nothing.
  const Case cases[] = {
      {"WH", tv::NK_SET, 1},       {"COST", tv::NK_ATTRIBUTE, 2}, {"Z", tv::NK_SCALAR, 1},
      {"BAL", tv::NK_ROW, 1},      {"P1", tv::NK_PROCEDURE, 1},   {"COST MORE", tv::NK_ATTRIBUTE, 2},
      {"NONE", tv::NK_UNKNOWN, 0}, {"CO", tv::NK_UNKNOWN, 0},
  };
  for (const Case& c : cases) {
    const tv::NameRef r = find(c.name);
    EXPECT_EQ(r.kind, c.kind) << c.name;
    EXPECT_EQ(r.index, c.index) << c.name;
  }
}

TEST_F(Lookup, IndexVariablesHideOtherKinds) {
  m.push_index("I");
  m.push_index("COST");
  m.push_index("I");
  EXPECT_EQ(find("COST").kind, tv::NK_INDEX);
  EXPECT_EQ(find("I").index, 3) << "the innermost of two loops over the same name";
  EXPECT_EQ(find("WH").kind, tv::NK_SET);
}

TEST_F(Lookup, References) {
  // Z is scalar 1; CAP(WH1..WH2) and COST(LINKS) are elements within their attribute.
  EXPECT_EQ(ref("Z"), 1);
  EXPECT_EQ(ref(" Z "), 1);
  EXPECT_EQ(ref("CAP(WH2)"), 2);
  // LINKS holds all 2 x 3 pairs with the last subscript running fastest: (WH1,C2) is 0 * 3 + 2 = 2
  // and (WH2,C3) is 1 * 3 + 3 = 6.
  EXPECT_EQ(ref("COST( WH1 , C2 )"), 2);
  EXPECT_EQ(ref("COST(WH2,C3)"), 6);
  EXPECT_EQ(ref("COST(WH1)"), 0) << "too few subscripts";
  EXPECT_EQ(ref("COST(WH1,C2,C3)"), 0) << "too many subscripts";
  EXPECT_EQ(ref("COST(WH1,C2)X"), 0);
  EXPECT_EQ(ref("COST(WH1,)"), 0);
  EXPECT_EQ(ref("COST(C1,WH1)"), 0) << "members of the wrong parent";
  EXPECT_EQ(ref("COST"), 0) << "an attribute needs its subscripts";
  EXPECT_EQ(ref("Z(1)"), 0);
  EXPECT_EQ(ref("WH"), 0) << "a set is no reference";
  EXPECT_EQ(ref("BAL"), 0);
  EXPECT_EQ(ref("Z+"), 0);
}

TEST(CompareTuples, Order) {
  const std::int32_t a[3] = {1, 2, 3}, b[3] = {1, 3, 0};
  // The first difference decides: 2 against 3 gives -1, although the third elements, 3 and 0, are
  // the other way round.
  EXPECT_EQ(tv::COMPARE_TUPLES(a, 0, b, 0, 3), -1);
  EXPECT_EQ(tv::COMPARE_TUPLES(b, 0, a, 0, 3), 1);
  EXPECT_EQ(tv::COMPARE_TUPLES(a, 0, a, 0, 3), 0);
  EXPECT_EQ(tv::COMPARE_TUPLES(a, 0, b, 0, 0), 0);
  EXPECT_EQ(tv::COMPARE_TUPLES(a, 1, b, 0, 1), 1) << "offsets from the first elements";
}

}  // namespace
