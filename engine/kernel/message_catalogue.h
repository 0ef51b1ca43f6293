// The message catalogue: one entry per message number, as data. A body is
// its lines separated by '\n'; inserts stand in braces:
//   {T1} {T2}           MSG_TEXT1 / MSG_TEXT2 up to a NUL (blank-padded; the writer trims)
//   {T1:n} {T2:n}       the first n characters of the text, padded to n
//   {W2}                the first word of MSG_TEXT2
//   {I0:w} .. {I4:w}    MSG_INT0..4 right-aligned in w columns (asterisks when too wide)
//   {ABS:k}             the magnitude of MSG_INTk as digits
//   {R1} {R2} {R3}      MSG_REAL1..3 in the 24-column free form
//   {RS1} {RS2}         MSG_REAL1..2 in the shortest exact form
//   {SET:k} {ROW:k} {VAR:k} {ATTR:k} {SOS:k} {CHANCE:k}
//                       the name of the set, row, variable, attribute, SOS or
//                       cardinality set, chance-constraint set whose index is
//                       MSG_INTk; {VAR:k:n} at most n characters of it
//   {OWNER:k}           the attribute that owns variable MSG_INTk
//   {CAP:w}             the input line capacity
//   {LINES:w}           the model-text line count
//   {ELINE:w}           the model line of the statement in work (ERROR_LINE)
//   {INPUT}             the input line, at most the line width less 5 and at most 196
//   {IWORD}             the first word of the input line
//   {INF}               the engine's infinity in the 12-column exponent form
//   {INFG} {TRUNC}      the infinity value ("%.3g") and the count of truncated numbers
//   {POS}               (a line of its own) the compile-error position marker
// Entries whose lines depend on more than inserts are marked custom: code
// beside the table chooses among their lines (in the order the table gives
// them) and adds what the inserts cannot say.
#pragma once

#include <cstdint>

#include "kernel/message_numbers.h"
#include "state/tvktype.h"

namespace tv {

enum class MsgEnding : std::uint8_t {
  Plain,     // one blank line
  Position,  // the compile-error position marker, then a blank line
  Line,      // the offending model line, then two blank lines
};

struct MessageEntry {
  Msg id;
  MsgEnding ending;
  bool custom;
  const char* body;

  constexpr int number() const { return message_number(id); }
};

// The entry of a number, or nullptr for numbers that print the generic text
// (retired numbers and numbers the catalogue does not hold).
const MessageEntry* find_message(int number);
bool is_retired_message(int number);
// Writes the body lines of an entry, its inserts filled in, to the unit.
void write_message_body(std::int32_t* ws, TVKTYPE& env, std::int64_t unit, const MessageEntry& entry);

inline constexpr int LAST_CATALOGUE_NUMBER = 364;
inline constexpr int SOLVER_FAILURE_BASE = message_number(Msg::OptimizerFailure);
inline constexpr int CATALOGUE_SIZE = 340;  // entries 0..364 less retired and unused numbers

}  // namespace tv
