// The model text as the host hands it in and reads it back line by line, the
// title and object names for the host, and the small queries around them.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Replaces the stored model text with the first `count` characters of the
// text (up to its NUL) unless it is unchanged: lines end at a carriage
// return (further returns and one line feed after them belong to the same
// line end), a tab is stored as a blank. Message 0 when the workspace cannot
// hold it.
void LOADMODEL(std::int32_t* ws, TVKTYPE& env, std::string_view text, std::int32_t count);
// Appends line n and CR LF to the buffer after `position` characters and
// advances the position; nothing for a line number outside 1..line count, or
// when the line does not fit the buffer.
void GTLINE(std::int32_t* ws, const TVKTYPE& env, std::int32_t n, std::int32_t& position, char* buffer,
            std::int32_t capacity);
// Copies the title's characters to the start of the buffer; their number.
std::int32_t GETTITLE(std::int32_t* ws, const TVKTYPE& env, char* buffer, std::int32_t capacity);
// The name of scalar i (row name i) into the buffer and its trimmed length;
// length 0 and the buffer untouched for an index outside the table.
void GTSCLR(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, char* buffer, std::int32_t capacity,
            std::int32_t& length);
void GTROWN(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, char* buffer, std::int32_t capacity,
            std::int32_t& length);
// The class code of the named scalar; -1 when the name is no scalar.
std::int32_t GETSCALARCLASS(std::int32_t* ws, const TVKTYPE& env, std::string_view name);
// The machine address of the first word of a live block; 0 for any other id.
std::int64_t GETBLKADDR(std::int32_t* ws, const TVKTYPE& env, std::int32_t id);
// The checks of the RANGE command before the range report.
void DORANGE(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
