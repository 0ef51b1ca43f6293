// The operands of a data-link statement of a calculation section (@OLE,
// @ODBC): OP dir n m [pairs] at ip. Input (dir 0) has n target slots, then m
// text slots; output has n text slots and m items (object, kind pairs after
// the opcode's words).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/instruction_list.h"
#include "executor/run_frame.h"

namespace tv {

inline constexpr std::int32_t LINK_REFERENCE_EXPECTED = 25;  // (222) an object is needed

// The texts, and the input targets or the output items, of the statement at
// ip; `slots` is the number of stack slots the statement holds. The run
// status: OK, TEXT_EXPECTED or LINK_REFERENCE_EXPECTED. Target and Item are
// the link's own records, made as {kind, index} and {object, kind}.
template <class Target, class Item>
std::int32_t take_link_operands(RunFrame& f, std::int32_t ip, std::vector<std::string>& texts,
                                std::vector<Target>& targets, std::vector<Item>& items, int& slots) {
  Machine& m = f.m;
  const std::int32_t output = f.word(ip + 1), n = f.word(ip + 2), count = f.word(ip + 3);
  const int text_count = output != 0 ? n : count;
  slots = output != 0 ? n : n + count;
  if (slots > m.sp) return run_status::TEXT_EXPECTED;
  for (int k = text_count - 1; k >= 0; --k) {
    if (m.below(k).tag != tag::TEXT) return run_status::TEXT_EXPECTED;
    texts.push_back(m.text_of(m.below(k)));
  }
  if (output == 0) {
    for (int k = slots - 1; k >= count; --k) {
      const Slot& s = m.below(k);
      if (s.tag == tag::SCALAR) targets.push_back({NK_SCALAR, s.ref});
      else if (s.tag == tag::ATTRIBUTE) targets.push_back({NK_ATTRIBUTE, s.ref});
      else if (s.tag == tag::SET) targets.push_back({NK_SET, s.ref});
      else return LINK_REFERENCE_EXPECTED;
    }
    return run_status::OK;
  }
  for (std::int32_t p = ip + 4, r = 0; r < count; p += 2) {
    if (f.word(p) == IO_SKIP_ITEM) continue;
    items.push_back({f.word(p), f.word(p + 1)});
    ++r;
  }
  return run_status::OK;
}

// The values of the index variables of the open loops, by frame position:
// the output items of kind IO_ITEM_INDEX_VALUE name them.
inline std::vector<double> index_values(const Machine& m) {
  return std::vector<double>(m.index + 1, m.index + 1 + m.index_count);
}

}  // namespace tv
