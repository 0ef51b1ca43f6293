// The compiler's data tables: tokens, opcodes and their operand layouts.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "compiler/instruction_list.h"
#include "compiler/token_table.h"

namespace {

using namespace tv;

// The samples run from token 1 to token 336, so an entry added or dropped early in the packed text
// shows up as wrong texts for the later tokens. The streamed number names the token that failed.
TEST(TokenTable, PackedTextAndOffsetsGiveEveryToken) {
  struct Case { int token; const char* text; };
  const Case cases[] = {{1, "!1"},      {2, "!2"},         {3, "!3"},      {18, "MAX="},
                        {21, ";"},      {39, "@SUM("},     {44, "("},      {275, "DATA "},
                        {281, "1.."},   {287, "!4"},       {288, ".."},    {289, "!5"},
                        {293, ");"},    {334, "@CHARTTORNADO("}, {336, "@POSD("}};
  for (const Case& c : cases) EXPECT_EQ(token_text(c.token), c.text) << c.token;
  // Offsets are 1-based, so the first token starts at 1 and not at 0.
  EXPECT_EQ(MODEL_TOKENS.start[1], 1);
  // The entry after the last token is an end mark, one past the final character. With it the last
  // token's length comes from the next start, as for the others.
  EXPECT_EQ(PACKED_TOKENS.start[TOKEN_COUNT + 1] - 1, static_cast<int>(std::strlen(PACKED_TOKENS.text)));
}

TEST(OpcodeTable, NamesAndLayoutsOfTheFixedCodes) {
  struct Case { std::int32_t code; const char* name; Operands operands; };
  const Case cases[] = {
      {-66, "IMPORT", Operands::None},       {-60, "SPDISTTABLE", Operands::Integer},
      {-59, "BEGSUBSCR", Operands::None},    {-58, "ENDSUBSCR", Operands::None},
      {-16, "LINEMARK", Operands::Integer},  {-15, "NOP )", Operands::Integer},
      {-7, "ROWNAME", Operands::Row},        {-5, "BEGCND", Operands::None},
      {-3, "BEGFOR", Operands::None},        {-1, "BEGROW", Operands::None},
      {0, "ENDROW", Operands::RowType},      {1, "PUSHN", Operands::Double},
      {3, "PUSHS", Operands::AttributeSet},  {13, "PUSH STR", Operands::Text},
      {17, "SOLVE", Operands::SubmodelList}, {18, "X", Operands::NoInstruction},
      {21, "NEGATE", Operands::None},        {31, "ADD", Operands::None},
      {43, "OR", Operands::None},            {45, "MIN", Operands::None},
      {51, "ABS", Operands::None},           {55, "LOG", Operands::None},
      {79, "IN", Operands::Set},             {81, "SQRT", Operands::None},
      {82, "POW", Operands::None},           {94, "WRITE", Operands::Integer},
      {95, "INDEX", Operands::SetOrNone},    {107, "NORMSINV", Operands::None},
      {126, "LOGB", Operands::None},         {128, "OBJBND", Operands::None},
      {129, "SOLU", Operands::Integer},      {131, "SPNMSCEN", Operands::None},
      {141, "OLE", Operands::DataIO},        {154, "RANK", Operands::RankList},
      {161, "SIZE", Operands::Set},          {167, "PUSHSUBM", Operands::Submodel},
      {171, "PBETAPDF", Operands::None},     {242, "PSMSTCDF", Operands::None},
      {250, "CONVEXROW", Operands::None},    {269, "CHARTPCONTOU", Operands::Integer},
      {280, "YMD2STM", Operands::None},      {288, "STMNOW", Operands::None},
      {295, "INTEGRAL", Operands::None},     {299, "ROUNDDOWN", Operands::None},
      {305, "SORT", Operands::RankList}};
  for (const Case& c : cases) {
    EXPECT_EQ(opcode_name(c.code), c.name) << c.code;
    EXPECT_EQ(opcode_info(c.code).operands, c.operands) << c.code;
  }
}

TEST(OpcodeTable, CodesWithoutInstructionMatchTheReservedRanges) {
  // Collects the codes in ascending order over the whole range. The expected list must therefore
  // be built in ascending order too, since the vectors are compared element by element.
  std::vector<std::int32_t> none;
  for (std::int32_t c = FIRST_OPCODE; c <= LAST_OPCODE; ++c)
    if (opcode_info(c).operands == Operands::NoInstruction) none.push_back(c);
  std::vector<std::int32_t> expected;
  // Both ends are included: add(18, 20) gives 18, 19 and 20.
  auto add = [&](int a, int b) { for (int c = a; c <= b; ++c) expected.push_back(c); };
  add(18, 20); add(23, 30); add(46, 50); add(133, 139); add(144, 149); add(157, 158);
  add(243, 249); add(273, 279); add(289, 294);  // 272: PUSHDEFARG
  // Equality works in both directions: a reserved code that gains an operand layout fails, and so
  // does a used code that loses its own.
  EXPECT_EQ(none, expected);
}

TEST(InstructionWords, LengthFollowsTheOperandLayout) {
  // code[0] is unused: positions are 1-based.
  auto words = [](std::vector<std::int32_t> v) {
    // Moves the opcode to index 1, the position passed on the next line. The vector is taken by
    // value, so the insertion touches only the lambda's copy.
    v.insert(v.begin(), 0);
    return instruction_words(v.data(), 1, 2);
  };
  // A text takes the opcode, a length word and one word for every four characters, rounded up.
  // Length 0 gives 2 words, length 4 gives 3, and length 5 already needs 4.
  EXPECT_EQ(words({op::PUSH_STR, 0}), 2);
  EXPECT_EQ(words({op::PUSH_STR, 4, 0}), 3);
  EXPECT_EQ(words({op::PUSH_STR, 5, 0, 0}), 4);
  EXPECT_EQ(words({op::SOLVE, 0}), 2);
  // The count word is followed by that many single words: 2 + 2 = 4.
  EXPECT_EQ(words({op::SOLVE, 2, 1, 2}), 4);
  // Here the count is of pairs, not words: 2 + 2 * 2 = 6.
  EXPECT_EQ(words({op::RANK, 2, 1, 4, 2, -1}), 6);
  EXPECT_EQ(words({op::PUSHN, 0, 0}), 3);
  EXPECT_EQ(words({op::PUSHS, 1, 1}), 3);
  EXPECT_EQ(words({op::ADD}), 1);
  // Zero means there is no instruction here. A loop that steps through code by this length has to
  // test for it, or it would stay on the same position.
  EXPECT_EQ(words({18}), 0);
  EXPECT_EQ(words({400}), 0);
  // Input: no pairs. Output: pairs until the right-hand count is reached,
  // skip markers not counted.
  EXPECT_EQ(words({op::TEXT, 0, 1, 2}), 4);
  // The right-hand count is 2. The pair 5, 4 is the first, the skip marker is passed over and the
  // status pair is the second, so three pairs follow the four leading words: 4 + 3 * 2 = 10.
  EXPECT_EQ(words({op::TEXT, 1, 1, 2, 5, 4, IO_SKIP_ITEM, 0, IO_STATUS, 0}), 10);
}

TEST(DoubleWords, BitsRoundTripExactly) {
  // These are the values a conversion by arithmetic could spoil: the sign of -0.0, the subnormal
  // 1e-310, the infinities and a NaN.
  const double values[] = {0.0, -0.0, 1.0, -2.5, 1e-310, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 1e307};
  for (double v : values) {
    std::int32_t w[2];
    DOUBLE_TO_INTS(v, w, 2);
    const double back = INTS_TO_DOUBLE(w, 2);
    // Compares bit patterns because == on doubles would fail for the NaN, which equals nothing,
    // and would let -0.0 pass as 0.0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(v));
  }
}

}  // namespace
