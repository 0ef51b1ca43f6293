// The model text at the command prompt: entry of typed or taken lines
// (MODEL, EXT, MIN, MAX, the row-form commands, HMODEL, HEXT) and the line
// editing of DEL and ALTER. The text lives in two workspace blocks named in
// env.model: the line table (entry k: 1-based start of line k in the text
// block; entry count + 1: the next free position) and the text block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "command/hidden_cipher.h"
#include "kernel/model_lines.h"
#include "state/fixed_text.h"
#include "state/tvktype.h"

namespace tv {

using HeldPassword = FixedText<HIDDEN_PASSWORD_MAX>;

// What ENTER_MODEL_TEXT is asked to do.
enum class EntryMode { Replace = 0, Append = 1 };
enum class EntryKind { Plain = 0, OldHidden = 1, Hidden = 2 };
inline constexpr int ENTRY_COMMAND_LINE_ONLY = 1;  // flags bit 0

// Reads model lines up to a line holding only END and stores them; every
// failure is reported with its numbered message.
void ENTER_MODEL_TEXT(std::int32_t* ws, TVKTYPE& env, EntryMode mode, EntryKind kind, std::int32_t syntax, int flags,
                      HeldPassword& password, int& password_len);

// Removes lines first..last (clipped to the text); removing every line
// makes the model visible again.
void DELETE_LINES(std::int32_t* ws, TVKTYPE& env, int first, int last);

enum class InsertStatus { Done = 0, OutOfRange = 1, TableFull = 2, TextFull = 3 };
// Inserts the text as line r (1 <= r <= count + 1).
InsertStatus INSERT_LINE(std::int32_t* ws, TVKTYPE& env, std::string_view text, int r);

// One line with every occurrence of old replaced by new_text, left to right
// (letters compared without case). ok is false when the result would pass
// the width.
struct Replacement {
  std::string text;
  int count = 0;
  bool ok = true;
};
Replacement REPLACE_IN_LINE(std::string_view old, std::string_view new_text, std::string_view line, std::size_t width);

// The ALTER command after its word: line range, strings, replacement and the
// listing of every changed line.
void ALTER(std::int32_t* ws, TVKTYPE& env);

// Low-level pieces shared with the hidden-model decoder.
enum class StoreStatus { Stored = 0, TooManyLines = 1, TooManyCharacters = 2, NoMemory = 3 };
// Appends one line (message 1, 2 or 0 on failure, the lines stored so far kept).
StoreStatus append_model_line(std::int32_t* ws, TVKTYPE& env, std::string_view text);
// Sizes the line table to count + 2 entries and the text block to the next
// free position.
void trim_model_blocks(std::int32_t* ws, TVKTYPE& env);
// Resizes only the text block to the next free position.
void trim_text_block(std::int32_t* ws, TVKTYPE& env);

inline constexpr std::int32_t MAX_MODEL_LINES = 2147483639;
inline constexpr std::int64_t MAX_TEXT_POSITION = 2147483640 / 2;
inline constexpr std::int32_t NEW_TEXT_CAPACITY = 512;
inline constexpr std::int32_t NEW_LINE_TABLE_CAPACITY = 32;

}  // namespace tv
