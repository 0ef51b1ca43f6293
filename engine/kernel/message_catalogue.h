// The message catalogue: one entry per message number, as data. A body is
// its lines separated by '\n'; inserts stand in braces:
//   {T1} {T2}           MSG_TEXT1 / MSG_TEXT2 (blank-padded; the writer trims)
//   {T1:n} {T2:n}       the first n characters of the text
//   {W2}                the first word of MSG_TEXT2
//   {I0:w} .. {I4:w}    MSG_INT0..4 right-aligned in w columns (asterisks when too wide)
//   {R1} {R2} {R3}      MSG_REAL1..3 in the 24-column free form
//   {CAP:w}             the input line capacity
//   {LINES:w}           the model-text line count
// Entries whose text depends on more than inserts are marked custom and are
// built by code beside the table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/tvktype.h"

namespace tv {

enum class MsgEnding : std::uint8_t {
  Plain,     // one blank line
  Position,  // the compile-error position marker, then a blank line
  Line,      // the offending model line, then two blank lines
};

struct MessageEntry {
  std::int16_t number;
  MsgEnding ending;
  bool custom;
  const char* body;
};

// The entry of a number, or nullptr for numbers that print the generic text.
const MessageEntry* find_message(int number);
bool is_retired_message(int number);
// The body lines of an entry with its inserts filled in.
void render_message_body(std::int32_t* ws, TVKTYPE& env, const MessageEntry& entry,
                         std::vector<std::string>& lines);

inline constexpr int LAST_CATALOGUE_NUMBER = 364;
inline constexpr int SOLVER_FAILURE_BASE = 9999;

}  // namespace tv
