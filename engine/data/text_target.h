// Where the text operations of a run write: the current output unit, or a
// text file kept in the run's open-file table, so that a second operation on
// the same file in one run writes on after the first; and the writer that
// puts built text out in pieces that end at its line feeds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// The longest file name the run's open-file table holds.
inline constexpr std::size_t TARGET_NAME_LIMIT = 512;

// Statuses of opening a target.
enum TargetStatus : std::int32_t {
  TARGET_OK = 0,
  TARGET_CANNOT_OPEN = 1,     // also a name longer than the table's 512 characters; the name is in MSG_TEXT1
  TARGET_TOO_MANY_FILES = 2,  // the open-file table is full; the name is in MSG_TEXT1
};

// The unit for a file name: the current output unit for an empty name; else
// the handle that the run's open-file table holds for the name, or the file
// opened anew (append when `append`) and entered there. Outside a run
// (no solve under way) nothing keeps the file: `owned` is then true and the
// caller closes it with close_text_target.
std::int32_t open_text_target(TVKTYPE& env, std::string_view file, bool append, std::int64_t& unit, bool& owned);
// Closes a file the caller owns (CLOSE_WRITTEN_FILE: a failed write is
// reported, a file it was to replace stays as it was); false then.
bool close_text_target(TVKTYPE& env, std::int64_t& unit, bool owned);
// Closes a file the caller owns on a way out that did not finish it: a file
// it was to replace stays as it was.
void discard_text_target(std::int64_t& unit, bool owned);

// True for the mode characters that ask to append.
inline bool append_mode(char mode) { return mode == 'A' || mode == 'a'; }

// Writes text[0..] to the unit in pieces: up to and with each line feed
// found within `width` characters, else (when `final`) pieces of width - 2
// characters; without `final` an unfinished rest stays in `text` for the
// next call. Each piece is written with no line end of its own, the
// terminal width raised to `width` for it, and is followed by PRINTB.
// Blanks at the end of a piece are kept unless a line feed ends it.
void write_text_pieces(TVKTYPE& env, std::int64_t unit, std::string& text, std::int32_t width, bool final);

// The first position p in from..to (1-based) of the text that holds a line
// feed; to + 1 when there is none or when to is below from.
std::int32_t FIND_LINE_FEED(std::string_view text, std::int32_t from, std::int32_t to);

}  // namespace tv
