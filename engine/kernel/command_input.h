// Command input: the reader of command lines and the stack of input levels
// (take files and text pushed in by the host).
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Delivers the position of the next token of the input line (env.io.input_cursor),
// reading new lines as needed from the current input unit. prompt holds
// 2 * pairs characters. scan 1: command lines ('!' starts a comment, the line
// is upper-cased). On return an end of 0 means an empty line (the end of the
// outermost take file, or nothing typed).
void READ_CMDLINE(TVKTYPE& env, std::string_view prompt, int pairs, int scan);

// Opens a take file and makes it the input (message 6 at the depth limit, 7
// when it cannot be opened).
void TAKE(std::int32_t* ws, TVKTYPE& env, std::string_view name);
// Pushes a level whose lines the host supplies; status 1 at the depth limit.
int DOMEMTAKE(TVKTYPE& env);
void UNDOMEMTAKE(TVKTYPE& env);
// Console entry: AUTOTV.DAT in the current directory as level 1 when present.
void AUTOTV_OPEN(TVKTYPE& env);
// Closes every take file on the stack; the input returns to the host.
void CLOSE_TAKE_FILES(TVKTYPE& env);
// Pushes an opened take file as a new input level.
void push_take_file(TVKTYPE& env, std::int64_t file);

}  // namespace tv
