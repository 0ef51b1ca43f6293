// Reading command arguments from the input line: prompting when the line holds
// nothing more, tokens, quoted texts, signs, numbers, row ranges, file names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Moves to the next token, prompting for a new line when none is left.
void PROMPT_LINE(TVKTYPE& env, std::string_view prompt);
// The next non-blank character, reading a new line (current prompt) at the
// end of the line or at the comment character.
char NEXT_CMD_CHAR(TVKTYPE& env);
// Position after the current token; stored as the cursor when store is true.
int SKIP_TOKEN(TVKTYPE& env, bool store);
// The rest of the line after the current token, blanks folded outside
// parentheses and dropped inside them.
std::string REST_OF_LINE(TVKTYPE& env);
// A text in ' or " right after the current token; empty when there is none.
std::string QUOTED_TEXT(TVKTYPE& env);
// +1 for '+', -1 for '-' (the cursor moves past it), 0 otherwise.
int SCAN_SIGN(TVKTYPE& env);
// A number from the cursor; on success the cursor moves to its last character.
bool SCAN_NUMBER(TVKTYPE& env, double& value);
// The next non-blank character after the cursor (blank at the end).
char SCAN_CHAR(TVKTYPE& env);
// LOOK-style line range: "n", "n-m", "n,m", "n m" or "ALL"; 0, 0 when none.
void ASK_ROW_RANGE(std::int32_t* ws, TVKTYPE& env, int& first, int& last);

// The rest of the command line in its typed case, leading blanks skipped, as
// a file name; "File name?" is asked when the line holds nothing more. Empty
// when none is given. too_long is set when the line was longer than the
// input line holds, so that the name read is only the start of the one typed.
std::string ASK_FILE_NAME(TVKTYPE& env, bool& too_long);

enum class FileMode { Read = 1, Write = 2 };
// Asks for a file name and opens it (as typed, then upper-cased); 0 when no
// name was given or it could not be opened or was cut by an overlong line
// (message 7).
std::int64_t ASK_FILE(std::int32_t* ws, TVKTYPE& env, FileMode mode);
// ASK_FILE in two steps, for a caller that may refuse before anything is
// opened: the name asked for (empty when none was given, or after message 7
// when an overlong line cut it), then the opening of that name (0 after
// message 7).
std::string ask_file_path(std::int32_t* ws, TVKTYPE& env);
std::int64_t open_asked_file(std::int32_t* ws, TVKTYPE& env, const std::string& name, FileMode mode);
// The rest of the command line in its typed case, leading blanks skipped.
std::string typed_rest_of_line(const TVKTYPE& env);
// 0 when a model text is stored; -1 otherwise (message 5 when report is set).
int CHECK_MODEL(std::int32_t* ws, TVKTYPE& env, bool report);
// Drops the rest of the command line.
void drop_rest_of_line(TVKTYPE& env);
// True when nothing but blanks (or a comment) follows the current token.
bool line_exhausted(TVKTYPE& env);
// True when the last prompt was answered: the cursor stands on a token. The
// QUIT that stands for a host that has closed answers no prompt.
inline bool answer_given(const TVKTYPE& env) {
  return env.io.input_end > 0 && env.io.input_cursor <= env.io.input_end && !env.host.host_quit;
}

char UPCASE1(char c);

}  // namespace tv
