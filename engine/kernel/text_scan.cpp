/*
 * Cuts identifiers out of text, finds names in tables of fixed-width cells, compares a text in
 * memory with one stored in a workspace block, and makes a text a legal name in place.
 * COMPARE_STORED_TEXT drives the two character readers, NEXT_CHAR_NO_LF and STORED_TEXT_CHAR, in
 * step until both give NUL or they differ. Cursors and lengths live in the caller's variables.
 * FIND_NAME compares case exactly, so names must have the table's case; SCAN_NAME gives upper
 * case.
 */
#include "kernel/text_scan.h"

#include <algorithm>

#include "kernel/char_readers.h"
#include "kernel/memory.h"

namespace tv {
namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '_'; }

constexpr std::int32_t DIGIT_NAMES_MODE = 1;

}  // namespace

int SCAN_NAME(TVKTYPE& env, std::string_view text, int& position, int end, int line_tracking,
              FixedText<NAME_WIDTH>& name) {
  name.blank();
  end = std::min(end, static_cast<int>(text.size()));
  const int entry = position;
  int p = position;
  const char first = upper(next_char(env, env.prompts.comment, text, p, end, line_tracking));
  const bool digit_first = env.compiler.name_scan_mode == DIGIT_NAMES_MODE && is_digit(first);
  if (!(is_letter(first) || first == '_' || digit_first)) {
    position = entry;
    return 0;
  }
  int count = 0;
  name.c[count++] = first;
  // A name over 64 characters is cut here: position stays on its 64th character and the rest is
  // left for the next read.
  while (count < NAME_WIDTH && p < end) {
    const char c = upper(text[static_cast<std::size_t>(p)]);
    if (!is_name_char(c)) break;
    name.c[count++] = c;
    ++p;
  }
  position = p;
  return count;
}

int FIND_NAME(std::string_view name, const char* table, int count, int width) {
  if (count <= 0) return 1;
  auto name_at = [&](int k) { return k < static_cast<int>(name.size()) ? name[static_cast<std::size_t>(k)] : ' '; };
  // Counting down lets the last of several equal cells win.
  for (int i = count; i >= 1; --i) {
    const char* cell = table + static_cast<std::int64_t>(i - 1) * width;
    bool match = true;
    for (int k = 0; k < width; ++k) {
      const char a = cell[k], b = name_at(k);
      // Two blanks at the same place end both names, so AB matches a padded cell AB at k = 2;
      // whatever follows is not compared.
      if (a == ' ' && b == ' ') break;
      if (a != b) {
        match = false;
        break;
      }
    }
    if (match) return i;
  }
  return count + 1;
}

char NEXT_CHAR_NO_LF(std::string_view text, int end, int& position) {
  end = std::min(end, static_cast<int>(text.size()));
  int p = std::max(position, 0) + 1;
  while (p <= end && text[static_cast<std::size_t>(p - 1)] == '\n') ++p;
  if (p > end) return '\0';
  position = p;
  return text[static_cast<std::size_t>(p - 1)];
}

char STORED_TEXT_CHAR(std::int32_t* ws, const TVKTYPE& env, std::int32_t text_id, const std::int32_t* line_ends,
                      std::int32_t last_line, std::int32_t& line, std::int32_t& position) {
  if (line < 1) line = 1;
  if (line > last_line) return '\0';
  // With line_ends {4, 6} the lines hold bytes 1 to 3 and 4 to 5. At position 3, 3 + 1 reaches 4:
  // the call gives the carriage return and moves only line, since no byte was used. The next call
  // reads byte 4.
  if (position + 1 >= line_ends[line - 1]) {
    line += 1;
    return '\r';
  }
  position += 1;
  return reinterpret_cast<const char*>(block_words(ws, env, text_id))[position - 1];
}

bool COMPARE_STORED_TEXT(std::int32_t* ws, const TVKTYPE& env, std::string_view text, int end, std::int32_t text_id,
                         const std::int32_t* line_ends, std::int32_t last_line) {
  int mem_pos = 0;
  std::int32_t line = 1, stored_pos = 0;
  bool passed_over = false;
  char a = NEXT_CHAR_NO_LF(text, end, mem_pos);
  char b = STORED_TEXT_CHAR(ws, env, text_id, line_ends, last_line, line, stored_pos);
  while (true) {
    if (a == b) {
      if (a == '\0') return true;
      a = NEXT_CHAR_NO_LF(text, end, mem_pos);
      b = STORED_TEXT_CHAR(ws, env, text_id, line_ends, last_line, line, stored_pos);
      continue;
    }
    // One final line end on one side only.
    if (!passed_over && a == '\0' && b == '\r') {
      // Only the side with the extra line end moves on; the other stays at NUL. Text A against a
      // stored line A gives NUL against a carriage return, then NUL against NUL: equal. A second
      // extra line end fails, as the flag is already set.
      passed_over = true;
      b = STORED_TEXT_CHAR(ws, env, text_id, line_ends, last_line, line, stored_pos);
      continue;
    }
    if (!passed_over && b == '\0' && a == '\r') {
      passed_over = true;
      a = NEXT_CHAR_NO_LF(text, end, mem_pos);
      continue;
    }
    return false;
  }
}

void LEGALIZE_NAME(char* text, int capacity, int& length, bool digit_prefix, bool& unchanged) {
  unchanged = true;
  length = std::clamp(length, 0, capacity);
  int lead = 0;
  while (lead < length && text[lead] == ' ') ++lead;
  if (lead == length) return;
  if (lead > 0) {
    std::copy(text + lead, text + length, text);
    std::fill(text + length - lead, text + length, ' ');
    length -= lead;
  }
  if (length > NAME_WIDTH) {
    std::fill(text + NAME_WIDTH, text + length, ' ');
    length = NAME_WIDTH;
    unchanged = false;
  }
  if (digit_prefix && text[0] >= '0' && text[0] <= '9') {
    // Leaves one place for the underscore: at length 64 and capacity 64, 63 characters move right
    // and the last is lost; at length 5, all 5 move and the length becomes 6.
    const int kept = std::min(length, std::min(NAME_WIDTH, capacity) - 1);
    if (kept >= 0) {
      std::copy_backward(text, text + kept, text + kept + 1);
      text[0] = '_';
      length = kept + 1;
      unchanged = false;
    }
  }
  for (int i = 0; i < length; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) c = '_';
    // Upper-casing counts as a change too: ab1 clears unchanged, AB1 does not.
    if (c != text[i]) {
      text[i] = c;
      unchanged = false;
    }
  }
}

}  // namespace tv
