#include "compiler/actions.h"

#include <array>

#include "kernel/model_tables.h"

namespace tv::cmp {
namespace {

enum class Family : std::uint8_t { None, Expression, Block, Statement, Sets, Data, CalcIo };

constexpr std::array<Family, 151> family_table() {
  std::array<Family, 151> f{};
  auto set = [&f](std::initializer_list<int> states, Family fam) {
    for (int s : states) f[static_cast<std::size_t>(s)] = fam;
  };
  set({2, 3, 4, 5, 6, 7, 16, 17, 18, 21, 22, 23, 24, 57, 59, 61, 80, 81, 82, 83, 118, 140, 141, 142},
      Family::Expression);
  set({8, 9, 10, 11, 12, 13, 14, 19, 20, 106, 113, 122, 125}, Family::Block);
  set({1, 15, 33, 60, 99, 100, 105, 108, 109, 110, 111, 112, 116, 117, 123, 126, 127, 128, 129, 130,
       131, 132, 133, 139, 143, 144, 145, 146, 147, 148, 149, 150},
      Family::Statement);
  set({35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 49, 50, 51, 52, 54, 55, 56, 62, 87, 88,
       136, 137, 138},
      Family::Sets);
  set({25, 26, 27, 28, 30, 31, 32, 34, 58, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,
       78, 79, 85, 86, 89, 90, 91, 92, 95, 96, 97, 101, 102, 103, 104},
      Family::Data);
  set({134, 135}, Family::CalcIo);
  return f;
}

constexpr std::array<Family, 151> FAMILY = family_table();

constexpr bool member_name_state(std::int32_t s) {
  return (s >= 45 && s <= 47) || (s >= 49 && s <= 51) || s == 87 || s == 88 || s == 96;
}

}  // namespace

ScanSetup scan_setup(const Call& c) {
  ScanSetup s;
  s.options.blank_after = tok::END;
  s.options.whole_words = true;
  const std::int32_t st = c.state;
  if (member_name_state(st)) s.member_names = true;
  if ((st == 28 || st == 30 || st == 31 || st == 32 || st == 58 || st == 85) && !c.targets.empty() &&
      c.targets[c.value_kind.size() % c.targets.size()].kind == NK_SET) {
    s.options.no_numbers = true;
    s.member_names = true;
  }
  return s;
}

bool opens_without_code(std::int32_t state) {
  switch (state) {
    case 25: case 26: case 27: case 33: case 34: case 35: case 36: case 44: case 55: case 63:
    case 67: case 95: case 99: case 100: case 105: case 110: case 111: case 143: case 144:
    case 146:
      return true;
  }
  return false;
}

void run_action(Call& c, std::int32_t state) {
  switch (FAMILY[static_cast<std::size_t>(state)]) {
    case Family::Expression: expression_action(c, state); return;
    case Family::Block: block_action(c, state); return;
    case Family::Statement: statement_action(c, state); return;
    case Family::Sets: sets_action(c, state); return;
    case Family::Data: data_action(c, state); return;
    case Family::CalcIo: expression_action(c, state); return;
    case Family::None: return;
  }
}

}  // namespace tv::cmp
