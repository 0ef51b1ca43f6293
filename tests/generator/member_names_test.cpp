// Set members by name: legal names, the normaliser of incoming names, the
// finder of primitive members and the table loader that fills sets and
// attributes from rows of names and values.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "generator/generate_model.h"
#include "kernel/memory.h"
#include "kernel/text_scan.h"
#include "model/member_names.h"
#include "model/model_names.h"
#include "model/model_state.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "pelka.h"

namespace {

using tvtest::host;

// Runs LEGALIZE_NAME on a blank-padded buffer and returns the part covered by the length it hands
// back, so a name that grows or shrinks in place comes out at its new size. A text longer than the
// capacity would be cut by the resize before the call.
std::string legal(std::string text, bool prefix, bool& unchanged, int capacity = 80) {
  text.resize(static_cast<std::size_t>(capacity), ' ');
  // For a text of blanks alone find_last_not_of gives npos, and adding 1 wraps it to 0, so the
  // length passed in is 0.
  int length = static_cast<int>(text.find_last_not_of(' ') + 1);
  tv::LEGALIZE_NAME(text.data(), capacity, length, prefix, unchanged);
  return text.substr(0, static_cast<std::size_t>(length));
}

// The prefix flag decides whether a leading digit gets an underscore: "9AB" becomes "_9AB" with it
// and stays as it is without. Dropping leading blanks does not count as a change, so "  OK" yields
// "OK" with unchanged still true, while a change of case or a replaced character clears the flag.
TEST(LegalNames, LeadingBlanksDigitsCaseAndOtherCharacters) {
  const struct {
    const char* in;
    bool prefix;
    const char* out;
    bool unchanged;
  } cases[] = {
      {"  9ab c", true, "_9AB_C", false}, {"ABC", true, "ABC", true},  {"9AB", false, "9AB", true},
      {"x-1", false, "X_1", false},       {"  OK", false, "OK", true}, {"A.B(1)", true, "A_B_1_", false},
  };
  for (const auto& c : cases) {
    bool unchanged = false;
    EXPECT_EQ(legal(c.in, c.prefix, unchanged), c.out) << c.in;
    EXPECT_EQ(unchanged, c.unchanged) << c.in;
  }
  bool unchanged = false;
  // Letters that are all legal still count as changed when the name is cut: 70 characters come
  // back as 64.
  const std::string long_name(70, 'N');
  EXPECT_EQ(legal(long_name, false, unchanged), std::string(64, 'N'));
  EXPECT_FALSE(unchanged);
  EXPECT_EQ(legal("    ", true, unchanged), "");
  EXPECT_TRUE(unchanged);
}

// A model whose sets get their members from tables.
const std::vector<std::string> PLANT = {
    "MODEL:",
    "SETS:",
    " P: CAP, COST;",
    " Q /X Y/;",
    " L(P, Q): F, Z;",
    " R /B_2 W/;",
    "ENDSETS",
    "MIN = @SUM(L(I, J): F(I, J) * Z(I, J));",
    "END",
};

// Builds the blocks SET_ADD_MEMBER_NAMES reads and runs it. A set column carries its kind, the set
// it fills and the set its names belong to; an attribute column is {0, 0, attribute}. Names and
// numbers run row by row: with CAP and COST as columns, 10, 1.5, 20, 2.5 gives the first member 10
// and 1.5 and the second 20 and 2.5.
struct Table {
  tvtest::CompiledModel& m;
  std::int32_t object = 0, stride = 0, kind = 0, second = 0, names = 0, values = 0;

  // EXPECT is used here because a gtest ASSERT can only stand in a function that returns void.
  std::int32_t ints(const std::vector<std::int32_t>& v) {
    std::int32_t id = 0, err = 0;
    std::int64_t n = static_cast<std::int64_t>(v.size());
    tv::SETBLK(tv::BT_INT, n, m.ws(), m.env(), id, err);
    EXPECT_EQ(err, 0);
    std::copy(v.begin(), v.end(), tv::block_words(m.ws(), m.env(), id));
    return id;
  }
  // columns: (kind, object, second object); names and values in row order.
  std::int32_t load(const std::vector<std::array<std::int32_t, 3>>& columns, const std::vector<std::string>& cells,
                    const std::vector<double>& numbers, std::int32_t rows, std::int32_t mode) {
    // The column triples are split into parallel blocks, one entry per column. The strides in z
    // stay 0 for all columns.
    std::vector<std::int32_t> k, o, s, z(columns.size(), 0);
    for (const auto& c : columns) {
      k.push_back(c[0]);
      o.push_back(c[1]);
      s.push_back(c[2]);
    }
    kind = ints(k);
    object = ints(o);
    second = ints(s);
    stride = ints(z);
    std::int32_t err = 0;
    // A name cell is 64 bytes, that is 8 units of this block type, so three names ask for 24
    // units. The minimum of 1 keeps the request above zero for a table without names.
    std::int64_t n = std::max<std::int64_t>(1, static_cast<std::int64_t>(cells.size()) * 8);
    // The field still holds the id of the previous load, so it goes back to 0 before SETBLK gets
    // it, as values does below.
    names = 0;
    tv::SETBLK(tv::BT_EIGHT, n, m.ws(), m.env(), names, err);
    char* text = reinterpret_cast<char*>(tv::block_words(m.ws(), m.env(), names));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // Cells have no terminator; blanks mark the end of a name. A cell text must not exceed 64
      // characters, or the copy would run into the next cell.
      std::memset(text + 64 * i, ' ', 64);
      std::memcpy(text + 64 * i, cells[i].data(), cells[i].size());
    }
    n = std::max<std::int64_t>(1, static_cast<std::int64_t>(numbers.size()));
    values = 0;
    tv::SETBLK(tv::BT_DOUBLE, n, m.ws(), m.env(), values, err);
    std::copy(numbers.begin(), numbers.end(), reinterpret_cast<double*>(tv::block_words(m.ws(), m.env(), values)));
    // Starting from -1 means that a returned 0 was really set by the call.
    std::int32_t status = -1;
    tv::SET_ADD_MEMBER_NAMES(m.ws(), m.env(), object, stride, kind, second, names, values, rows,
                             static_cast<std::int32_t>(columns.size()), mode, status);
    return status;
  }
};

std::int32_t set_number(tvtest::CompiledModel& m, const char* name) {
  return tv::NAMETAB_FIND(m.ws(), m.env(), m.env().compiler.tables.names[tv::NK_SET], name);
}
std::int32_t attribute_number(tvtest::CompiledModel& m, const char* name) {
  return tv::NAMETAB_FIND(m.ws(), m.env(), m.env().compiler.tables.names[tv::NK_ATTRIBUTE], name);
}
// Variables are numbered from 1 and the value column from 0, so v must be at least 1.
double value_of(tvtest::CompiledModel& m, std::int32_t v) {
  return reinterpret_cast<const double*>(
      tv::block_words(m.ws(), m.env(), m.env().compiler.tables.vars.real_id[tv::VT_VALUE]))[v - 1];
}
std::int32_t kind_of(tvtest::CompiledModel& m, std::int32_t v) {
  return tv::block_words(m.ws(), m.env(), m.env().compiler.tables.vars.int_id[tv::VT_TYPE])[v - 1];
}

TEST(MemberNames, TablesFillPrimitiveAndDerivedSetsAndTheirAttributes) {
  tvtest::CompiledModel m(PLANT);
  ASSERT_TRUE(m.compile()) << m.messages();
  const std::int32_t p = set_number(m, "P"), q = set_number(m, "Q"), l = set_number(m, "L");
  const std::int32_t cap = attribute_number(m, "CAP"), cost = attribute_number(m, "COST");
  const std::int32_t f = attribute_number(m, "F");
  Table t{m};
  // Three plants by name, their capacities and costs as data.
  ASSERT_EQ(t.load({{tv::TABLE_PRIMITIVE_NAMES, p, p}, {0, 0, cap}, {0, 0, cost}}, {"a", "b-2", "C"},
                   {10, 1.5, 20, 2.5, 30, 3.5}, 3, 1),
            0);
  EXPECT_EQ(tv::member_count(m.ws(), m.env(), p), 3);
  // The loader stores legalised names: "b-2" was given, "B_2" is kept.
  EXPECT_EQ(tv::member_name(m.ws(), m.env(), p, 2), "B_2");
  const std::int32_t first = tv::set_entry(m.ws(), m.env(), tv::ST_INANTR, p);
  ASSERT_GT(first, 0);
  // Member by member, the set's attributes inside each member.
  EXPECT_EQ(value_of(m, first + 0), 10);
  EXPECT_EQ(value_of(m, first + 1), 1.5);
  // P has two attributes, so attribute a (from 0) of member i lies at first + (i - 1) * 2 + a.
  // COST of the third member is at 2 * 2 + 1 = 5.
  EXPECT_EQ(value_of(m, first + 5), 3.5);
  // Offset 4 is CAP of the third member. Mode 1 leaves type 6 on a loaded value, where mode 0
  // leaves 0.
  EXPECT_EQ(kind_of(m, first + 4), 6);

  // Two members of L by the names of their components, and F of each.
  ASSERT_EQ(t.load({{tv::TABLE_TUPLE_COMPONENT, l, p}, {tv::TABLE_TUPLE_COMPONENT, l, q}, {0, 0, f}},
                   {"A", "X", "C", "Y"}, {7, 9}, 2, 1),
            0);
  EXPECT_EQ(tv::member_count(m.ws(), m.env(), l), 2);
  EXPECT_EQ(tv::set_entry(m.ws(), m.env(), tv::ST_ITSDNS, l), 0);  // sparse
  std::int32_t d = 0, tuple[2] = {};
  // Turns member 2 of L back into positions within its parent sets: C is third in P and Y second
  // in Q.
  tv::MEMBER_INDICES(m.ws(), m.env(), l, 2, d, tuple);
  EXPECT_EQ(tuple[0], 3);
  EXPECT_EQ(tuple[1], 2);

  // The model generates over the members loaded: F is data, Z the columns.
  std::int32_t skipped = 0;
  ASSERT_NE(tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0), 0) << host().output;
  auto model = reinterpret_cast<pxModel>(m.env().run.px_model);
  int vars = 0, cons = 0, cones = 0, nz = 0, qc = 0, cnz = 0, nl = 0, nlo = 0, a = 0, b = 0, c = 0;
  ASSERT_EQ(PXgetDimensions(model, &vars, &cons, &cones, &nz, &qc, &cnz, &nl, &nlo, &a, &b, &c), 0);
  EXPECT_EQ(vars, 3);  // the two members of L and the dummy row's variable
  std::vector<double> obj(3);
  int sense = 0;
  double constant = 0;
  ASSERT_EQ(PXgetLPData(model, &sense, &constant, obj.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr),
            0);
  // The loaded F values have become the objective coefficients of the two Z columns; the dummy
  // row's variable has 0.
  EXPECT_EQ(obj, (std::vector<double>{7, 9, 0}));
  tv::RLSGENERATED(m.ws(), m.env());
}

TEST(MemberNames, TableFailuresStopWithTheirStatus) {
  tvtest::CompiledModel m(PLANT);
  ASSERT_TRUE(m.compile()) << m.messages();
  const std::int32_t p = set_number(m, "P"), q = set_number(m, "Q"), l = set_number(m, "L");
  const std::int32_t cap = attribute_number(m, "CAP"), f = attribute_number(m, "F");
  Table t{m};
  // P holds only A and B from here on, which is what makes D an unknown component below.
  ASSERT_EQ(t.load({{tv::TABLE_PRIMITIVE_NAMES, p, p}}, {"A", "B"}, {}, 2, 1), 0);
  // A component that is no member of its set: status 2 with the name.
  EXPECT_EQ(
      t.load({{tv::TABLE_TUPLE_COMPONENT, l, p}, {tv::TABLE_TUPLE_COMPONENT, l, q}}, {"A", "X", "D", "X"}, {}, 2, 1), 2);
  // The blank after D shows that the message text holds the whole name and not a longer one
  // starting with D.
  EXPECT_EQ(std::string(m.env().text.msg_text2.view()).substr(0, 2), "D ");
  // The rows before the failure stay loaded; a tuple given twice: status 4.
  EXPECT_EQ(tv::member_count(m.ws(), m.env(), l), 1);
  EXPECT_EQ(t.load({{tv::TABLE_TUPLE_COMPONENT, l, p}, {tv::TABLE_TUPLE_COMPONENT, l, q}, {0, 0, f}},
                   {"B", "Y", "B", "Y"}, {1, 2}, 2, 1),
            4);
  // Mode 0 gives starting values, mode -1 stores no value.
  ASSERT_EQ(t.load({{tv::TABLE_PRIMITIVE_NAMES, p, p}, {0, 0, cap}}, {"A", "B"}, {5, 6}, 2, 0), 0);
  std::int32_t first = tv::set_entry(m.ws(), m.env(), tv::ST_INANTR, p);
  // CAP of member 2 sits at offset 2 because COST of member 1 lies between.
  EXPECT_EQ(value_of(m, first + 2), 6);
  EXPECT_EQ(kind_of(m, first + 2), 0);
  ASSERT_EQ(t.load({{tv::TABLE_PRIMITIVE_NAMES, p, p}, {0, 0, cap}}, {"A", "B"}, {7, 8}, 2, -1), 0);
  first = tv::set_entry(m.ws(), m.env(), tv::ST_INANTR, p);
  // Neither the 7 given here nor the 5 of the load before shows up; the variable reads as unset.
  EXPECT_EQ(value_of(m, first), tv::VAR_VALUE_UNSET);
  // A table with attribute values and no set column names no member.
  EXPECT_EQ(t.load({{0, 0, cap}}, {}, {1}, 1, 1), 2);
}

// The set argument goes in and out. With 0 the primitive sets are searched in order and the number
// of the set that holds the name comes back: B is found in set 1 although set 2 has it too. With
// -1 the search also reaches C in set 2, but the argument stays -1. A positive number confines the
// search to that set; the derived set 3 and the number 4, past the last set, find nothing.
// Position 0 means not found, and trailing blanks in the name are ignored.
TEST(MemberNames, TheFinderLooksInOnePrimitiveSetOrInAllInSetOrder) {
  tvtest::CompiledModel m({"MODEL:", "SETS:", " S1 /A B/;", " S2 /B C/;", " D(S1, S2);", "ENDSETS", "END"});
  ASSERT_TRUE(m.compile()) << m.messages();
  const struct {
    const char* name;
    std::int32_t set, position, set_after;
  } cases[] = {
      {"B", 0, 2, 1},   {"C", 0, 2, 2}, {"B", 2, 1, 2}, {"C", 1, 0, 1}, {"B   ", 2, 1, 2},
      {"C", -1, 2, -1}, {"Z", 0, 0, 0}, {"B", 3, 0, 3}, {"B", 4, 0, 4},
  };
  for (const auto& c : cases) {
    std::int32_t set = c.set, position = -1;
    tv::FIND_MEMBER_NAME(m.ws(), m.env(), c.name, set, position);
    EXPECT_EQ(position, c.position) << c.name << " in " << c.set;
    EXPECT_EQ(set, c.set_after) << c.name << " in " << c.set;
  }
}

TEST(MemberNames, TheNormaliserRewritesOnlyNamesThatChange) {
  tvtest::CompiledModel m({"MODEL:", "END"});
  // Already 64 characters long, so the underscore put before the digit pushes the last X out.
  const std::string long_digits = "1" + std::string(63, 'X');
  const std::vector<std::string> in = {"9ab", "abc", "GOOD", "", "a-b", long_digits, "  OK"};
  std::int32_t id = 0, err = 0;
  std::int64_t n = static_cast<std::int64_t>(in.size()) * 8;
  tv::SETBLK(tv::BT_EIGHT, n, m.ws(), m.env(), id, err);
  char* cells = reinterpret_cast<char*>(tv::block_words(m.ws(), m.env(), id));
  for (std::size_t i = 0; i < in.size(); ++i) {
    std::memset(cells + 64 * i, ' ', 64);
    std::memcpy(cells + 64 * i, in[i].data(), in[i].size());
  }
  std::int32_t blank = 0, changed = 0;
  tv::NORMALIZE_MEMBER_NAMES(m.ws(), m.env(), id, static_cast<std::int32_t>(in.size()), true, blank, changed);
  EXPECT_EQ(blank, -1);
  // The four are "9ab", "abc", "a-b" and the long one. The empty cell is reported through blank
  // instead.
  EXPECT_EQ(changed, 4);
  // "  OK" keeps its leading blanks: they alone do not make a name changed, and an unchanged cell
  // is not written back.
  const std::vector<std::string> out = {"_9AB", "ABC", "GOOD", "", "A_B", "_1" + std::string(62, 'X'), "  OK"};
  for (std::size_t i = 0; i < in.size(); ++i)
    EXPECT_EQ(std::string(tv::name_cell(m.ws(), m.env(), id, static_cast<std::int32_t>(i + 1))), out[i]) << in[i];
}

}  // namespace
