// The tokenizer: it is handed the tokens acceptable in the current state and
// answers which of them, tried in the list's order, matches the compile buffer
// at its cursor.
#pragma once

#include <cstdint>
#include <string>

#include "compiler/token_table.h"
#include "state/fixed_text.h"
#include "state/tvktype.h"

namespace tv {

// The values read for a class token.
struct Symbol {
  std::int32_t index = 0;      // 1-based position in the list; 0 none matched; -1 input exhausted
  std::int32_t token = 0;      // the token number that matched
  double value = 0.0;          // "!1"
  std::int32_t int_value = 0;  // "!5"
  FixedText<NAME_WIDTH> name;  // "!2", blank padded
  std::int32_t name_length = 0;
  // The name matched goes on past NAME_WIDTH characters: callers refuse it
  // (a longer name is never cut into pieces).
  bool name_too_long = false;
  std::string text;  // "!3", "!4"
  int start = 0;     // compile-buffer position of the token's first character
};

// Options of one scan.
struct ScanOptions {
  bool no_numbers = false;       // the number class is not tried
  std::int32_t blank_after = 0;  // a token that must be followed by white space
  // Literal tokens that end in a letter match only when no name character
  // follows (the modelling language: ENDX is a name, not END and X).
  bool whole_words = false;
};

// Scans one token of the list (token numbers of `tokens`, tried in order).
// status: a refill failure of the model-text reader, which ends the scan.
// A list that is always the same for a number `screen` (a grammar state's,
// 1 to SCREENED_LISTS - 1) keeps, per first character, the tokens that can
// start with it: only those are tried (in the list's order).
inline constexpr int SCREENED_LISTS = 256;
void GETSYM(std::int32_t* ws, TVKTYPE& env, const TokenTexts& tokens, const std::int32_t* list, int count,
            const ScanOptions& options, Symbol& symbol, std::int32_t& status, int screen = 0);

// TRUE (-1) when the text of token t agrees with the next non-blank characters
// of the compile buffer (upper-cased); nothing is moved.
std::int32_t MATCH_TOKEN(TVKTYPE& env, std::int32_t t, int cursor);

// Moves the compile-buffer cursor over the rest of the current word,
// refilling when needed; 1 at the end of the input (the cursor stays).
int skip_word(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

// The next significant character of the compile buffer after its cursor,
// refilling when needed; a blank at the end of the input. The cursor stays.
char peek_char(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

}  // namespace tv
