// A caller of the engine library, through the public C headers only:
// @POINTER arrays handed to a model and filled by its output operations
// after the solve; then the names and values of rows and attributes, sets
// and their members, the model text, the browser's list report and list
// table; bad indices and short buffers get their statuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "small_host.h"

namespace {

using smallhost::Engine;
using smallhost::host;

const std::vector<std::string> MODEL = {
    "MODEL:",
    "SETS:",
    " S /A B C/: C, X;",
    "ENDSETS",
    "DATA:",
    " C = @POINTER(1);",
    " @POINTER(2) = X;",
    " @POINTER(3) = X, C;",
    "ENDDATA",
    "MAX = @SUM(S: C * X);",
    "@FOR(S(I): [CAP] X(I) <= I);",
    "END",
    "GO",
};

// The NUL-separated names of a list.
std::vector<std::string> names_of(const std::string& buffer, int32_t count) {
  std::vector<std::string> out;
  std::size_t p = 0;
  for (int32_t k = 0; k < count && p < buffer.size(); ++k) {
    out.emplace_back(buffer.c_str() + p);
    p += out.back().size() + 1;
  }
  return out;
}

struct Solved : ::testing::Test {
  Engine e;
  std::string out;
  void SetUp() override {
    host().pointers.clear();
    host().pointers[1] = {4, 5, 6};
    out = e.run(MODEL);
  }
};

TEST_F(Solved, PointersTakeDataAndResults) {
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  EXPECT_EQ(host().pointers[2], (std::vector<double>{1, 2, 3}));
  // Two objects to one pointer: member by member, the objects in turn.
  EXPECT_EQ(host().pointers[3], (std::vector<double>{1, 4, 2, 5, 3, 6}));
}

TEST_F(Solved, RowsAndAttributes) {
  int32_t object = 0;
  EXPECT_EQ(GETROWLENGTH(e.ws(), e.env(), "CAP", 1, &object), 3);
  EXPECT_GT(object, 0);
  std::string names(64, '#');
  int64_t address = reinterpret_cast<int64_t>(names.data());
  int32_t capacity = 64, flags = 0, count = 0, status = -1;
  GETROWNAMES(e.ws(), e.env(), &object, &address, &capacity, &flags, &count, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(names_of(names, count), (std::vector<std::string>{"CAP( A)", "CAP( B)", "CAP( C)"}));
  // Too short a buffer: status 2, the characters needed, nothing past it.
  std::string shorter(8, '#');
  address = reinterpret_cast<int64_t>(shorter.data());
  int32_t needed = 5;
  GETROWNAMES(e.ws(), e.env(), &object, &address, &needed, &flags, &count, &status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(needed, capacity);
  EXPECT_EQ(shorter.substr(5), "###");
  std::vector<double> values(3, -1);
  GETROWVALUES(e.ws(), e.env(), &object, &flags, &count, values.data(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(values, (std::vector<double>{0, 0, 0}));

  int32_t attribute = 0;
  EXPECT_EQ(GETATTRLENGTH(e.ws(), e.env(), "X", 1, &attribute), 3);
  GETATTRVALUES(e.ws(), e.env(), &attribute, &flags, &count, values.data(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3}));
  std::string anames(64, '#');
  address = reinterpret_cast<int64_t>(anames.data());
  capacity = 64;
  int32_t overflow = -1;
  EXPECT_EQ(GETATTRNAMES(e.ws(), e.env(), &attribute, &address, &capacity, &flags, &count, &overflow), 1);
  EXPECT_EQ(overflow, 0);
  EXPECT_EQ(names_of(anames, count), (std::vector<std::string>{"X( A)", "X( B)", "X( C)"}));
  // An attribute number outside the attributes: count 0, status 1 / result 0.
  for (const int32_t bad : {0, 99}) {
    count = 7;
    GETATTRVALUES(e.ws(), e.env(), &bad, &flags, &count, values.data(), &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(count, 0);
    count = 7;
    capacity = 64;
    EXPECT_EQ(GETATTRNAMES(e.ws(), e.env(), &bad, &address, &capacity, &flags, &count, &overflow), 0);
    EXPECT_EQ(count, 0);
  }
}

TEST_F(Solved, SetsAndMembers) {
  const int32_t set = GETSETINDEX(e.ws(), e.env(), "S", 1);
  EXPECT_GT(set, 0);
  EXPECT_EQ(GETSETINDEX(e.ws(), e.env(), "NOSUCH", 1), 0);
  EXPECT_EQ(GETSETLENGTH(e.ws(), e.env(), &set), 3);
  char text[16] = {};
  int32_t capacity = 16;
  const int32_t second = 2;
  EXPECT_EQ(GETSETMEMBERNAME(e.ws(), e.env(), &set, &second, &capacity, text, 16), 1);
  EXPECT_STREQ(text, "B");
  // Room for the NUL alone: an empty name, nothing written past it.
  char tiny[4] = "xyz";
  capacity = 1;
  GETSETMEMBERNAME(e.ws(), e.env(), &set, &second, &capacity, tiny, 4);
  EXPECT_EQ(std::string(tiny, 4), std::string("\0yz\0", 4));
  EXPECT_EQ(GETATTRSET(e.ws(), e.env(), "X", 1), set);
  EXPECT_GT(GETATTRINDEX(e.ws(), e.env(), "C", 1), 0);
  // A name that is no attribute: not above 0 (minus the free slot of the name table).
  EXPECT_LE(GETATTRINDEX(e.ws(), e.env(), "S", 1), 0);
  char name[8] = "keep";
  int32_t length = -1;
  const int32_t bad = 99;
  GETSETNAME(e.ws(), e.env(), &bad, name, 8, &length);
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(name, "keep");
  GETSETNAME(e.ws(), e.env(), &set, name, 8, &length);
  EXPECT_EQ(std::string(name, static_cast<std::size_t>(length)), "S");
}

TEST_F(Solved, ModelTextListReportAndListTable) {
  int32_t size = 0;
  GETMODELSIZE(e.ws(), e.env(), &size);
  std::string text(static_cast<std::size_t>(size), '#');
  GETMODEL(e.ws(), e.env(), text.data(), size);
  EXPECT_NE(text.find("@FOR(S(I): [CAP] X(I) <= I);"), std::string::npos) << text;

  host().output.clear();
  int32_t results[8] = {};
  int32_t capacity = 8;
  const int32_t attributes = 3, flag = 0;
  EXPECT_EQ(SETLISTREPORT(e.ws(), e.env(), &attributes, &flag, results, &capacity, "X", 1), -1);
  EXPECT_NE(host().output.find("X"), std::string::npos) << host().output;

  int32_t kinds = 0, index = 0, texts = 0, values = 0, titles = 0, title_at = 0, rows = 0, columns = 0, text_bytes = 0,
          value_count = 0;
  ASSERT_EQ(BUILDLISTTABLE(e.ws(), e.env(), &attributes, "X", 1, &kinds, &index, &texts, &values, &titles, &title_at,
                           &rows, &columns, &text_bytes, &value_count),
            -1);
  EXPECT_EQ(rows, 3);
  int64_t at = 0;
  GETBLKADDR(e.ws(), e.env(), &values, &at);
  const double* v = reinterpret_cast<const double*>(at);
  std::vector<double> shown(v, v + value_count);
  EXPECT_NE(std::find(shown.begin(), shown.end(), 3.0), shown.end());
  for (int32_t* id : {&kinds, &index, &texts, &values, &titles, &title_at}) RLSBLK(e.env(), id);
  // An object the model lacks: false, its message.
  host().output.clear();
  EXPECT_EQ(BUILDLISTTABLE(e.ws(), e.env(), &attributes, "NOSUCH", 1, &kinds, &index, &texts, &values, &titles,
                           &title_at, &rows, &columns, &text_bytes, &value_count),
            0);
  EXPECT_NE(host().output.find("NOSUCH"), std::string::npos) << host().output;
}

// The browser's tables and the value queries of a two-dimensional model.
TEST(Browser, TablesAndValues) {
  Engine e;
  host().pointers.clear();
  e.run({"MODEL:", "SETS:", " R /R1 R2/;", " K /K1 K2 K3/;", " RK(R, K): V;", "ENDSETS",
         "CALC:", " @FOR(RK(I, J): V(I, J) = 10 * I + J);", "ENDCALC", "MAX = X;", "X <= @SUM(RK: V);", "END", "GO"});
  host().output.clear();
  int32_t results[4] = {};
  int32_t flag = 4;
  ATTRTABLEREPORT(e.ws(), e.env(), "V", 1, &flag, results);
  EXPECT_EQ(flag, 1);
  // Rows by the first index, columns by the second.
  const std::string table = host().output;
  EXPECT_NE(table.find(" V:"), std::string::npos) << table;
  EXPECT_NE(table.find("K1"), std::string::npos) << table;
  EXPECT_NE(table.find("R2"), std::string::npos) << table;
  EXPECT_NE(table.find("23"), std::string::npos) << table;
  host().output.clear();
  int32_t count = 4;
  SETTABLEREPORT(e.ws(), e.env(), "SETS:", 1, &count, results);
  EXPECT_EQ(count, 3) << host().output;

  std::vector<double> values(6, -1);
  EXPECT_EQ(GETVARPRIMAL(e.env(), "V", 1, values.data()), 0);
  EXPECT_EQ(values, (std::vector<double>{11, 12, 13, 21, 22, 23}));
  EXPECT_EQ(GETVARPRIMAL(e.env(), "NOSUCH", 1, values.data()), 1);

  char text[64] = {};
  const int32_t capacity = 64;
  int32_t dimension = 0, labels = 0;
  const int32_t used = GETINDEXSET(e.ws(), e.env(), "V", 1, &capacity, text, 64, &dimension, &labels);
  EXPECT_EQ(labels, 2);
  EXPECT_EQ(std::string(text, static_cast<std::size_t>(used)), std::string("R1\0R2\0", 6));
}

// Before a model is compiled and solved the attribute queries have nothing
// to read: count 0, status 1.
TEST(Unsolved, AttributeQueriesGiveNothing) {
  Engine e;
  std::vector<std::string> model(MODEL.begin(), MODEL.end() - 1);
  e.run(model);
  int32_t attribute = 1, flags = 0, count = 7, status = 0;
  std::vector<double> values(3, -1);
  GETATTRVALUES(e.ws(), e.env(), &attribute, &flags, &count, values.data(), &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(count, 0);
}

}  // namespace
