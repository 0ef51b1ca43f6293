// Cells of the environment record behind the compile buffer: the reader of
// the model text and the include files it expands.
#pragma once

#include <cstdint>

namespace tv {

inline constexpr int INCLUDE_SLOTS = 256;  // the open-file table's slots
inline constexpr int INCLUDE_LINE_CAPACITY = 808;

struct TextInputState {
  std::int32_t text_cursor;  // model text: position of the last character read
  std::int32_t text_end;     // last position of the model text
  std::int32_t text_line;    // model line of the character last read from the text
  // Characters NEXT_MODEL_CHAR hands out on its next calls.
  char pushback[8];
  std::int32_t pushback_length;
  std::int32_t pushback_left;
  char quote;  // 0 outside quotes, else the quote character that opened the text
  // Include files: the slot being read (0 = the model text), whether
  // directives are recognised (while 0 or more; 1 at start-up), the number of
  // directives met, the comment state of the include lines.
  std::int32_t include_slot;
  std::int32_t include_allowed;
  std::int32_t include_count;
  std::int32_t include_in_comment;
  // Per open-file slot: length and read position of its current line.
  std::int32_t slot_line_length[INCLUDE_SLOTS + 1];
  std::int32_t slot_line_position[INCLUDE_SLOTS + 1];
  std::int8_t slot_is_include[INCLUDE_SLOTS + 1];  // the slot holds an include file
  // The current line of the include being read.
  char include_line[INCLUDE_LINE_CAPACITY];
};

}  // namespace tv
