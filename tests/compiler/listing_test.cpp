// The compiled-code listing: the operand forms and the stops on bad code.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "compiler/instruction_list.h"
#include "compiler/listing.h"
#include "kernel/memory.h"

namespace {

using tvtest::CompiledModel;

// The listing of raw code words placed in a block of their own.
std::string list_words(CompiledModel& m, const std::vector<std::int32_t>& words) {
  std::int32_t id = 0, err = 0;
  std::int64_t size = static_cast<std::int64_t>(words.size());
  tv::SETBLK(tv::BT_INT, size, m.ws(), m.env(), id, err);
  EXPECT_EQ(err, 0);
  std::copy(words.begin(), words.end(), tv::block_words(m.ws(), m.env(), id));
  // Whatever the compile or an earlier listing left on the host is dropped here, so the returned
  // text and the call counts belong to this listing alone.
  tvtest::host().output.clear();
  tvtest::host().calls.clear();
  tv::LIST_ILIST(m.ws(), m.env(), id, 1, static_cast<std::int32_t>(words.size()));
  tv::RLSBLK(m.env(), id);
  return tvtest::host().output;
}

TEST(Listing, OperandFormsOfTheLayouts) {
  CompiledModel m({"SUBMODEL S1:", "X >= 1;", "ENDSUBMODEL"});
  ASSERT_EQ(m.messages(), "");
  // The number before each instruction is the 1-based position of its word: TEXT at 12 has eleven
  // operand words, so GETNEXT stands at 24. The IO_SKIP_ITEM pair prints no line, which leaves
  // three item lines, the same number as RHS=.
  const std::string out =
      list_words(m, {tv::op::ENDROW, -2, tv::op::ENDROW, 9, tv::op::PUSH_STR, 5, 0, 0, tv::op::SOLVE, 1, 1,
                     tv::op::TEXT, 1, 1, 3, -1, 0, tv::IO_SKIP_ITEM, 0, -3, 0, 7, 4, tv::op::GETNEXT, -12});
  EXPECT_EQ(out,
            "         1)   ENDROW      MN\n"
            "         3)   ENDROW               9\n"
            "         5)   PUSH STR             5\n"
            "         9)   SOLVE\n"
            "                    S1\n"
            "        12)   TEXT        OUTPUT     LHS=       1   RHS=       3\n"
            "                @STATUS()\n"
            "                @TIME()\n"
            "                OBJ=       7 MOD=       4\n"
            "        24)   GETNEXT            -12\n");
}

TEST(Listing, BadCodeEndsTheListing) {
  CompiledModel m({"X >= 1;"});
  // The exact comparison also shows that the ADD behind the bad operand is not listed.
  EXPECT_EQ(list_words(m, {tv::op::PUSHV, 0, tv::op::ADD}), "*** HALTING TRANSLATION DUE TO ERROR ***\n");
  EXPECT_EQ(list_words(m, {tv::op::PUSHS, 1, 0, tv::op::ADD}), " ********* I LIST BAD **********\n");
  // The 18 stands where an instruction is expected. The returned text is ignored; the stop is read
  // from the host's calls, which list_words cleared just before listing.
  list_words(m, {tv::op::ADD, 18, tv::op::ADD});
  EXPECT_EQ(tvtest::host().count("EBOX 9999"), 1);
}

}  // namespace
