// The @ functions as the compiler treats them: the instruction each one
// compiles to and the argument counts it accepts.
#pragma once

#include <cstdint>

#include "compiler/instruction_list.h"
#include "compiler/token_table.h"

namespace tv {

inline constexpr std::int16_t ANY_COUNT = 999;

enum FunctionFlags : std::uint16_t {
  FN_COUNT_WORD = 1,     // the instruction carries the argument count as w1
  FN_DECLARATION = 2,    // a statement of its own: a row of type 3 (variable domains, ...)
  FN_STOCHASTIC = 4,     // a stochastic declaration: a row of type 4
  FN_WHOLE_OBJECTS = 8,  // attributes and sets may be passed whole
  FN_STATEMENT = 16,     // a statement of calculation sections (no value)
};

struct FunctionInfo {
  std::int16_t token;
  std::int16_t opcode;
  std::int16_t min_args;
  std::int16_t max_args;
  std::uint16_t flags;
};

namespace detail {

// Parameters (before X) of the 24 distribution families in token order.
inline constexpr std::int16_t DISTRIBUTION_PARAMETERS[24] = {2, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2,
                                                             1, 3, 2, 2, 2, 1, 3, 1, 2, 1, 3, 1};

// The stochastic declarations in token order (223..260 without 258).
constexpr std::int16_t stochastic_opcode(int token) {
  if (token == tok::SPDISTTABLE) return static_cast<std::int16_t>(op::SPDISTTABLE);
  const int k = token - tok::FIRST_STOCHASTIC - (token > tok::SPDISTTABLE ? 1 : 0);
  return static_cast<std::int16_t>(-20 - k);
}

struct Arity {
  std::int16_t token, min, max;
  std::uint16_t flags;
};

// Functions whose argument counts or flags are not the default of one argument.
inline constexpr Arity ARITIES[] = {
    {51, 2, 2, 0},  {52, 2, 2, 0},  {55, 3, 3, 0},  {56, 2, 2, 0},  {57, 2, 2, 0},
    {58, 2, 2, 0},  {59, 2, 2, 0},  {60, 3, 3, 0},  {61, 2, 2, 0},  {62, 2, 2, 0},
    {63, 3, 3, 0},  {67, 4, 4, 0},  {68, 2, 2, 0},  {69, 1, ANY_COUNT, FN_COUNT_WORD},
    {70, 1, ANY_COUNT, FN_COUNT_WORD}, {72, 0, ANY_COUNT, FN_COUNT_WORD}, {74, 3, 3, 0},
    {76, 2, 2, 0},  {78, 2, 2, 0},  {80, 0, 0, 0},  {83, 2, 2, 0},  {85, 0, 1, 0},
    {87, 0, 0, 0},  {89, 0, ANY_COUNT, FN_COUNT_WORD | FN_STATEMENT},
    {90, 0, ANY_COUNT, 0},
    {95, 1, 2, FN_COUNT_WORD | FN_STATEMENT}, {96, 0, ANY_COUNT, FN_COUNT_WORD | FN_STATEMENT},
    {97, 0, ANY_COUNT, FN_COUNT_WORD | FN_STATEMENT}, {98, 0, ANY_COUNT, FN_COUNT_WORD | FN_STATEMENT},
    {99, 0, 1, FN_COUNT_WORD | FN_STATEMENT}, {100, 1, 1, FN_STATEMENT},
    {101, 1, 3, FN_COUNT_WORD | FN_STATEMENT}, {104, 0, 0, 0}, {105, 2, 2, 0},
    {110, 3, 3, 0}, {111, 4, 4, 0}, {112, 2, 2, 0}, {113, 3, 3, 0},
    {114, 3, ANY_COUNT, FN_COUNT_WORD}, {121, 2, 2, 0}, {122, 6, 6, 0}, {130, 0, 0, 0},
    {204, 1, 2, 0}, {205, 1, 2, 0}, {206, 1, 2, 0}, {207, 0, 0, 0}, {208, 0, 0, 0},
    {209, 0, 3, FN_COUNT_WORD | FN_STATEMENT | FN_WHOLE_OBJECTS}, {211, 0, 0, 0}, {212, 0, 1, 0},
    {213, 1, 1, FN_DECLARATION}, {214, 3, 3, FN_DECLARATION}, {215, 1, 1, FN_DECLARATION},
    {216, 2, 2, FN_DECLARATION}, {217, 1, 1, FN_DECLARATION}, {218, 3, 3, FN_DECLARATION},
    {219, 2, 3, FN_DECLARATION}, {220, 2, 3, FN_DECLARATION}, {221, 2, 3, FN_DECLARATION},
    {222, 2, 2, FN_DECLARATION},
    {223, 2, 2, FN_STOCHASTIC}, {224, 2, 2, FN_STOCHASTIC}, {225, 3, 3, FN_STOCHASTIC},
    {226, 2, ANY_COUNT, FN_STOCHASTIC}, {227, 2, ANY_COUNT, FN_STOCHASTIC},
    {228, 2, 2, FN_STOCHASTIC}, {229, 3, 3, FN_STOCHASTIC}, {230, 2, 2, FN_STOCHASTIC},
    {231, 2, 2, FN_STOCHASTIC}, {232, 3, 3, FN_STOCHASTIC}, {233, 3, 3, FN_STOCHASTIC},
    {234, 3, 3, FN_STOCHASTIC}, {235, 3, 3, FN_STOCHASTIC}, {236, 4, 4, FN_STOCHASTIC},
    {237, 3, 3, FN_STOCHASTIC}, {238, 2, 2, FN_STOCHASTIC}, {239, 2, 2, FN_STOCHASTIC},
    {240, 2, 2, FN_STOCHASTIC}, {241, 3, 3, FN_STOCHASTIC}, {242, 2, 2, FN_STOCHASTIC},
    {243, 4, 4, FN_STOCHASTIC}, {244, 2, 2, FN_STOCHASTIC}, {245, 3, 3, FN_STOCHASTIC},
    {246, 2, 2, FN_STOCHASTIC}, {247, 3, 3, FN_STOCHASTIC}, {248, 3, 3, FN_STOCHASTIC},
    {249, 3, 3, FN_STOCHASTIC}, {250, 3, 3, FN_STOCHASTIC}, {251, 3, 3, FN_STOCHASTIC},
    {252, 3, 3, FN_STOCHASTIC}, {253, 3, 3, FN_STOCHASTIC}, {254, 3, 3, FN_STOCHASTIC},
    {255, 2, 5, FN_STOCHASTIC}, {256, 3, 3, FN_STOCHASTIC}, {257, 2, 3, FN_STOCHASTIC},
    {258, 2, 3, FN_STOCHASTIC | FN_COUNT_WORD | FN_WHOLE_OBJECTS}, {259, 3, 4, FN_STOCHASTIC},
    {260, 2, 2, FN_STOCHASTIC},
    {265, 2, 2, FN_DECLARATION}, {312, 1, ANY_COUNT, FN_COUNT_WORD | FN_STATEMENT | FN_WHOLE_OBJECTS},
    {313, 2, 4, FN_STOCHASTIC | FN_COUNT_WORD}, {314, 0, 0, FN_STATEMENT},
    {318, 2, 2, FN_DECLARATION}, {335, 5, 5, FN_WHOLE_OBJECTS},
    {298, 1, 2, FN_COUNT_WORD | FN_STATEMENT}, {309, 1, 2, FN_COUNT_WORD | FN_STATEMENT},
    {310, 1, 1, FN_COUNT_WORD | FN_STATEMENT},
};

constexpr std::int16_t function_opcode(int t) {
  if (t >= 45 && t <= 85) return static_cast<std::int16_t>(t + 6);
  switch (t) {
    case 86: return op::SYSTEM;
    case 87: return op::ITERS;
    case 88: return op::NAME;
    case 89: return op::WRITE;
    case 90: return op::RIM;
    case tok::GIN: return op::GIN;
    case tok::BND: return op::BND;
    case tok::BIN: return op::BIN;
    case tok::PRIORITY: return op::PRIORITY;
    case tok::FREE: return op::FREE;
    case tok::SEMIC: return op::SEMIC;
    case tok::SOS1: return op::SOS1;
    case tok::SOS2: return op::SOS2;
    case tok::SOS3: return op::SOS3;
    case tok::CARD: return op::CARD;
    case tok::WARN: return op::WARN;
    case tok::IMPORT: return op::IMPORT;
    case tok::INDEX: return op::INDEX;
    case tok::CHART: return op::CHART;
    case tok::SPCHANCE: return op::SPCHANCE;
    case tok::INSERT: return op::INSERT;
    case tok::BLOCKROW: return op::BLOCKROW;
    case tok::INTEGRAL: return op::INTEGRAL;
    case tok::SMPI: return op::SMPI;
    case tok::SMPS: return op::SMPS;
    case tok::GENSCENE: return op::GENSCEN;
    case tok::SIZE: return op::SIZE;
    case tok::IN: return op::IN;
  }
  if (t >= 91 && t <= 121) return static_cast<std::int16_t>(t + 5);
  if (t >= 122 && t <= 130) return static_cast<std::int16_t>(t + 158);
  if (t >= 131 && t <= 202) return static_cast<std::int16_t>(t + 40);
  if (t >= 203 && t <= 206) return static_cast<std::int16_t>(t + 93);
  if (t >= 207 && t <= 212) return static_cast<std::int16_t>(t - 80);
  if (t >= tok::FIRST_STOCHASTIC && t <= 260) return stochastic_opcode(t);
  if (t >= 261 && t <= 264) return static_cast<std::int16_t>(t + 40);
  if (t >= tok::FIRST_CHART_KIND && t <= tok::LAST_CHART_KIND) return static_cast<std::int16_t>(t - 63);
  return 0;
}

constexpr FunctionInfo function_info(int t) {
  FunctionInfo f{static_cast<std::int16_t>(t), function_opcode(t), 1, 1, 0};
  if (t >= tok::FIRST_DISTRIBUTION && t <= tok::LAST_DISTRIBUTION) {
    const std::int16_t n = DISTRIBUTION_PARAMETERS[(t - tok::FIRST_DISTRIBUTION) % 24];
    f.min_args = f.max_args = static_cast<std::int16_t>(n + 1);
  }
  if (t >= tok::FIRST_CHART_KIND && t <= tok::LAST_CHART_KIND) {
    f.min_args = 1;
    f.max_args = ANY_COUNT;
    f.flags = FN_COUNT_WORD | FN_STATEMENT | FN_WHOLE_OBJECTS;
  }
  for (const Arity& a : ARITIES)
    if (a.token == t) {
      f.min_args = a.min;
      f.max_args = a.max;
      f.flags = a.flags;
    }
  if (opcode_info(f.opcode).operands == Operands::Integer) f.flags |= FN_COUNT_WORD;
  return f;
}

constexpr bool table_is_consistent() {
  for (int t = 45; t <= 264; ++t) {
    if (t == tok::IFC) continue;
    if (function_opcode(t) == 0) return false;
    if (!is_opcode(function_opcode(t))) return false;
    if (opcode_info(function_opcode(t)).operands == Operands::NoInstruction) return false;
  }
  return function_opcode(tok::SPDISTTABLE) == -60 && function_opcode(260) == -56 &&
         function_opcode(223) == -20 && function_opcode(334) == 271 && function_opcode(335) == 295;
}
static_assert(table_is_consistent(), "every function token compiles to an instruction");

}  // namespace detail

using detail::function_info;

}  // namespace tv
