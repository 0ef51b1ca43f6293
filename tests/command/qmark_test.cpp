// Values given as '?' and asked of the user.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_tables.h"
#include "model/qmark.h"
#include "support/model_fixture.h"
#include "support/recording_host.h"

namespace {

// The mark of a value that has not been given yet; its negative counts as missing too.
constexpr double UNSET = 1e308;

// Tables held in plain containers, so that the walk over the '?' entries can be tested without a
// compiled model. A test fills in only what it needs: a variable without a type code reads as 0.
struct FakeTables : tv::QmarkTables {
  std::vector<std::int32_t> list;
  std::map<std::int32_t, double> values;
  std::map<std::int32_t, std::int32_t> types;
  std::int32_t offset = 0;

  int entries() const override { return static_cast<int>(list.size()); }
  // The walk counts its entries from 1, the vector from 0.
  std::int32_t variable(int k) const override { return list[static_cast<std::size_t>(k - 1)]; }
  // A variable the test gave no value makes at() throw, so a wrongly computed number shows up at
  // once instead of reading as 0.
  double value(std::int32_t v) const override { return values.at(v); }
  void set_value(std::int32_t v, double x) override { values[v] = x; }
  std::int32_t type_code(std::int32_t v) const override { return types.count(v) ? types.at(v) : 0; }
  std::string name(std::int32_t v) const override { return "COST(WAREHOUSE_NUMBER_" + std::to_string(v) + ")"; }
  std::int32_t number_offset() const override { return offset; }
};

// Keeps only the questions from the host's call log, in order. Each holds a flag, 1 for a data
// value and 0 for a starting value, and the name shown to the user.
std::vector<std::string> prompts() {
  std::vector<std::string> out;
  for (const std::string& c : tvtest::host().calls)
    if (c.rfind("GETRTIC", 0) == 0) out.push_back(c);
  return out;
}

// Forgets earlier calls and output, then queues the host's answers. Each pair is the value and a
// cancel flag, where nonzero means cancelled; a question with no answer left in the queue counts
// as cancelled as well.
void start(std::vector<std::pair<double, int>> answers) {
  tvtest::host().calls.clear();
  tvtest::host().output.clear();
  tvtest::host().rtic_answers.assign(answers.begin(), answers.end());
}

TEST(QmarkValues, AsksForEveryMissingDataValue) {
  tvtest::Engine e;
  FakeTables t;
  t.list = {1, 2, 3};
  t.values = {{1, UNSET}, {2, 5.0}, {3, -UNSET}};  // 2 was given meanwhile
  start({{7.5, 0}, {-1.0, 0}});
  EXPECT_EQ(tv::ask_qmark_values(e.env(), t, tv::QmarkWhich::DataValues), 0);
  EXPECT_EQ(t.values[1], 7.5);
  EXPECT_EQ(t.values[2], 5.0);
  EXPECT_EQ(t.values[3], -1.0);
  EXPECT_EQ(prompts(),
            (std::vector<std::string>{"GETRTIC 1 COST(WAREHOUSE_NUMBER_1)", "GETRTIC 1 COST(WAREHOUSE_NUMBER_3)"}));
  EXPECT_EQ(tvtest::host().output, "\n Please input data values for the following variables:\n\n");
}

TEST(QmarkValues, ACancelEndsTheWalk) {
  tvtest::Engine e;
  FakeTables t;
  t.list = {1, 2, 3};
  t.values = {{1, UNSET}, {2, UNSET}, {3, UNSET}};
  start({{4.0, 0}, {9.0, 1}});
  EXPECT_EQ(tv::ask_qmark_values(e.env(), t, tv::QmarkWhich::DataValues), 1);
  EXPECT_EQ(t.values[1], 4.0);
  EXPECT_EQ(t.values[2], 9.0);  // what the host handed back is stored
  EXPECT_EQ(t.values[3], UNSET);
  EXPECT_EQ(prompts().size(), 2u);
}

TEST(QmarkValues, StartingValues) {
  tvtest::Engine e;
  FakeTables t;
  // With the offset of 10, entries 11 and 12 stand for variables 1 and 2, while 3 is not above the
  // offset and stays 3.
  t.list = {11, 12, 3};
  t.offset = 10;  // entries above the offset are reduced by it
  t.values = {{1, UNSET}, {2, UNSET}, {3, UNSET}};
  t.types = {{2, 4}};  // never asked, keeps its mark
  // Two answers are enough for three entries, because variable 2 is passed over for its type code.
  start({{1.0, 0}, {3.0, 0}});
  EXPECT_EQ(tv::ask_qmark_values(e.env(), t, tv::QmarkWhich::StartingValues), 0);
  EXPECT_EQ(t.values[1], 1.0);
  EXPECT_EQ(t.values[2], UNSET);
  EXPECT_EQ(t.values[3], 3.0);
  EXPECT_EQ(prompts().front(), "GETRTIC 0 COST(WAREHOUSE_NUMBER_1)");
  EXPECT_NE(tvtest::host().output.find(" Please input starting values"), std::string::npos);
}

TEST(QmarkValues, HeadingOnlyAtTheTerminal) {
  tvtest::Engine e;
  FakeTables t;
  t.list = {1};
  t.values = {{1, UNSET}};
  for (std::int32_t mode : {7, 8, 13, 14}) {
    e.env().host.output_mode = mode;
    start({{2.0, 0}});
    tv::ask_qmark_values(e.env(), t, tv::QmarkWhich::DataValues);
    EXPECT_EQ(tvtest::host().output, "") << mode;
    // The answer has just been stored, so the mark must be put back; otherwise the next mode would
    // find nothing to ask and its empty output would prove nothing.
    t.values[1] = UNSET;
  }
  e.env().host.output_mode = 0;
  e.env().io.input_unit = 12345;  // a take file: no heading, the host is still asked
  start({{2.0, 0}});
  tv::ask_qmark_values(e.env(), t, tv::QmarkWhich::DataValues);
  EXPECT_EQ(tvtest::host().output, "");
  EXPECT_EQ(t.values[1], 2.0);
  e.env().io.input_unit = e.env().io.host_console_code;
}

TEST(QmarkValues, OneValueForTheCompiler) {
  tvtest::Engine e;
  tv::icell(e.env(), tv::prm::LINLEN) = 12;  // the name is cut to the width less two
  FakeTables t;
  t.values = {{5, UNSET}, {6, 1.0}};
  start({{8.0, 0}});
  EXPECT_EQ(tv::ask_qmark_value(e.env(), t, 5, 1), 0);
  EXPECT_EQ(t.values[5], 8.0);
  // A width of 12 less two leaves 10 characters, and "COST(WAREH" is exactly that.
  EXPECT_EQ(prompts(), (std::vector<std::string>{"GETRTIC 1 COST(WAREH"}));
  start({});
  EXPECT_EQ(tv::ask_qmark_value(e.env(), t, 6, 1), 0);  // given: nothing asked
  EXPECT_TRUE(prompts().empty());
  // The queue is still empty from the start above, so the host cancels: the result is 1, and the
  // mark is replaced by 0.
  t.values[5] = UNSET;
  EXPECT_EQ(tv::ask_qmark_value(e.env(), t, 5, 1), 1);  // cancelled
  EXPECT_EQ(t.values[5], 0.0);
}

TEST(QmarkValues, TheModelsOwnLists) {
  tvtest::Engine e;
  tvtest::ModelFixture m(e);
  m.scalar("X");
  m.scalar("Y");
  m.scalar("Z");
  m.number_variables();
  std::int32_t err = 0;
  // The blocks for the three variables must exist before their values and type codes can be
  // reached below.
  tv::SIZE_VAR_BLKS(e.ws(), e.env(), 3, err);
  ASSERT_EQ(err, 0);
  tv::CompiledTables& c = e.env().compiler.tables;
  double* values = reinterpret_cast<double*>(tv::block_words(e.ws(), e.env(), c.vars.real_id[tv::VT_VALUE]));
  values[0] = UNSET;
  values[1] = 2.0;
  values[2] = UNSET;
  std::int32_t* types = tv::block_words(e.ws(), e.env(), c.vars.int_id[tv::VT_TYPE]);
  types[2] = 5;
  std::int64_t size = 3;
  // Both lists get the same three entries, so any difference between the two walks comes from the
  // kind of value asked for and not from the lists.
  for (tv::IntList* list : {&c.qmark_data, &c.qmark_start}) {
    tv::SETBLK(tv::BT_INT, size, e.ws(), e.env(), list->id, err);
    std::int32_t* entries = tv::block_words(e.ws(), e.env(), list->id);
    entries[0] = 1, entries[1] = 2, entries[2] = 3;
    list->count = 3;
  }
  start({{1.5, 0}, {2.5, 0}});
  // Y already has a value and is not asked. Z is, since its type code does not matter for data
  // values.
  EXPECT_EQ(tv::ASK_QMARK_VALUES(e.ws(), e.env(), 1), 0);
  EXPECT_EQ(prompts(), (std::vector<std::string>{"GETRTIC 1 X", "GETRTIC 1 Z"}));
  // The address is fetched again, so the check does not rely on the block having stayed in place
  // during the SETBLK calls and the walk.
  values = reinterpret_cast<double*>(tv::block_words(e.ws(), e.env(), c.vars.real_id[tv::VT_VALUE]));
  EXPECT_EQ(values[0], 1.5);
  EXPECT_EQ(values[2], 2.5);
  values[0] = UNSET;
  values[2] = UNSET;
  start({{4.0, 0}});
  EXPECT_EQ(tv::ASK_QMARK_VALUES(e.ws(), e.env(), 2), 0);  // Z's type code keeps it out
  EXPECT_EQ(prompts(), (std::vector<std::string>{"GETRTIC 0 X"}));
  start({{6.0, 0}});
  // Z still has its mark, as the walk over starting values left it out. Asked for singly as a data
  // value, it is not held back by its type code.
  EXPECT_EQ(tv::ASK_QMARK_VALUE(e.ws(), e.env(), 3, 1), 0);
  EXPECT_EQ(prompts(), (std::vector<std::string>{"GETRTIC 1 Z"}));
}

}  // namespace
