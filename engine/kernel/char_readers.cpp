/*
 * Scans compiler text one significant character at a time, skipping blanks, comments and the
 * binary line marks embedded between lines. The mark writer and reader share one byte layout, and
 * the scanner uses the reader to keep the compiler's current line number in step with the cursor.
 */
#include "kernel/char_readers.h"

#include <algorithm>
#include <string>

#include "kernel/fortran_format.h"
#include "kernel/line_writer.h"

namespace tv {
namespace {

constexpr std::int32_t TRACE_READERS = TRACE_EVERY_READING;
constexpr int TRACE_TEXT_MIN = 60;

void trace(TVKTYPE& env, std::string_view text, int cursor, int end, char c) {
  std::string shown(
      text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(end, TRACE_TEXT_MIN)))));
  for (char& ch : shown)
    if (ch == '\0') ch = 'o';
  const std::int64_t unit = env.io.output_unit;
  PRINT_LINE(env, unit, " NEXT_CHAR:" + fmt_i(cursor, 8) + fmt_i(end, 8));
  PRINT_LINE(env, unit, " " + shown);
  PRINT_LINE(env, unit, std::string(" CHARACTER: ") + c);
}

}  // namespace

void put_line_mark(char* mark, std::int32_t line) {
  const auto u = static_cast<std::uint32_t>(line);
  mark[0] = '\0';
  for (int k = 0; k < 4; ++k) mark[1 + k] = static_cast<char>((u >> (8 * k)) & 0xFFu);
  mark[5] = '\0';
}

std::int32_t line_mark_number(const char* mark) {
  std::uint32_t u = 0;
  // The cast to unsigned char keeps bytes above 127 from sign-extending over the higher ones.
  for (int k = 3; k >= 0; --k) u = (u << 8) | static_cast<unsigned char>(mark[1 + k]);
  return static_cast<std::int32_t>(u);
}

// The cursor counts characters consumed; a blank result means the end was reached, since blanks in
// the text are skipped.
char NEXT_CHAR(TVKTYPE& env, char comment, std::string_view text, int& cursor, int end, int line_tracking) {
  end = std::min(end, static_cast<int>(text.size()));
  int p = std::clamp(cursor, 0, std::max(end, 0));
  // The common case at once: the next byte is itself the character.
  if (p < end && env.trace_level < TRACE_READERS) {
    const char b = text[static_cast<std::size_t>(p)];
    if (b != ' ' && b != '\0' && b != comment) {
      cursor = p + 1;
      return b;
    }
  }
  bool in_comment = false;
  char c = ' ';
  while (true) {
    ++p;
    if (p > end) {
      p = std::max(end, 0);
      c = ' ';
      break;
    }
    const char b = text[static_cast<std::size_t>(p - 1)];
    if (b == '\0') {
      // A line mark: its line number, then the text goes on after the mark.
      if (line_tracking >= 0 && p + 4 <= end)
        env.compiler.buffer_line = line_mark_number(&text[static_cast<std::size_t>(p - 1)]);
      p += LINE_MARK_LEN - 1;
      continue;
    }
    if (in_comment) {
      if (b == ';') in_comment = false;
      continue;
    }
    if (b == ' ') continue;
    if (comment != ' ' && b == comment) {
      in_comment = true;
      continue;
    }
    c = b;
    break;
  }
  cursor = p;
  if (env.trace_level >= TRACE_READERS) trace(env, text, cursor, end, c);
  return c;
}

}  // namespace tv
