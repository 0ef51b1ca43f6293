// The road of the model text into the compile buffer: the model text is read
// character by character, comments removed, @FILE includes expanded, and every
// change of model line written into the stream as a line mark, so that any
// later reader knows the line of the character it reads.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Failures of the model-text reader; the file name is in MSG_TEXT1.
enum IncludeStatus : std::int32_t {
  INCLUDE_OK = 0,
  INCLUDE_BAD_DIRECTIVE = 1,  // name over 512 characters, or no ")" after a closing quote
  INCLUDE_NO_SLOT = 2,        // the open-file table is full, or no workspace for a suspended line
  INCLUDE_CANNOT_OPEN = 3,
  INCLUDE_READ_ERROR = 4,
};

inline constexpr int INCLUDE_NAME_LIMIT = 512;

// The next character of a text kept in a workspace byte block (positions
// 1..end). Outside quotes a single or double quote opens a quoted text, the
// same character closes it; comments (from the comment character to the next
// ';', consumed with it) are recognised outside quotes and not at all in the
// plain row syntax. Blanks are passed over unless stop_at_blank is set. A
// blank at the end.
char NEXT_BLOCK_CHAR(TVKTYPE& env, char comment, char& quote, std::string_view text, int& cursor, int end,
                     bool stop_at_blank);
// The next non-blank character of one text line (positions 1..length); CR and
// LF come back as blanks. A comment still open at the end of the line sets
// in_comment and returns a blank; the next line continues it up to ';'.
char NEXT_FIELD_CHAR(TVKTYPE& env, char comment, std::string_view line, int& position, int length,
                     std::int32_t& in_comment);
// The next character with no skipping at all; the line-mark byte at the end.
// A line mark sets the compile buffer's current line when line_tracking >= 0.
char NEXT_TEXT_CHAR(TVKTYPE& env, std::string_view text, int& cursor, int end, int line_tracking);
// Moves the cursor over the rest of the current word: 0 with the cursor on
// the blank that ends it, 1 when the text ends first.
int MATCH_WORD(TVKTYPE& env, char comment, std::string_view text, int& cursor, int end, int line_tracking);

// The next character of the model with comments and includes resolved. A
// change of line comes out as a line mark followed by a blank. pushed_left is
// the count of characters still to be handed out; end_of_text becomes -1 when
// the model text is exhausted.
char NEXT_MODEL_CHAR(std::int32_t* ws, TVKTYPE& env, char comment, std::int32_t& pushed_left, std::int32_t& end_of_text,
                     std::int32_t& status);

// Refills the compile buffer: a line mark with the current line, the unread
// characters, then model characters up to the capacity less 8.
void FILBUF(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

// True when fewer than the input line width + 9 characters remain unread in
// the compile buffer and more model text or an include remains.
bool compile_buffer_low(const TVKTYPE& env);
// True when the model text and every include are read and nothing waits in
// the compile buffer's pushback.
bool model_text_exhausted(const TVKTYPE& env);

// Prepares the reader for a new pass over the model text: cursor 0, line 1,
// empty compile buffer, no include.
void start_model_text(std::int32_t* ws, TVKTYPE& env);
// Closes an include still open (a failed compile) and frees its slot.
void close_includes(std::int32_t* ws, TVKTYPE& env);

// The compile buffer as a text (positions 1..end).
inline std::string_view compile_buffer(const TVKTYPE& env) {
  return {env.compiler.buffer, static_cast<std::size_t>(env.compiler.buffer_end)};
}

}  // namespace tv
