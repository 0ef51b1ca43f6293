// The compiler's region of the environment record.
#pragma once

#include <cstdint>

namespace tv {

inline constexpr int COMPILE_BUFFER_CAPACITY = 3200;
// A change of model line in the compile buffer: NUL, the line number as a
// 32-bit little-endian integer, NUL.
inline constexpr int LINE_MARK_LEN = 6;

struct CompilerState {
  // The compile buffer: a window of the model text as the compiler reads it,
  // with line marks (1-based positions).
  char buffer[COMPILE_BUFFER_CAPACITY + 16];
  std::int32_t buffer_capacity;  // 3,200 at start-up
  std::int32_t buffer_cursor;
  std::int32_t buffer_end;
  std::int32_t buffer_line;
  // 1 lets a name begin with a digit (member names), 11 otherwise.
  std::int32_t name_scan_mode;
  std::int32_t include_line_number;
  // The compiled-code block: instruction words of the compiled model.
  std::int32_t code_block_id;
  std::int32_t instruction_count;
  std::int32_t code_capacity;
};

}  // namespace tv
