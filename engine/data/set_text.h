// A set as one text: the names of its members (of each member's components
// for a derived set), each followed by a separator, the whole ended by NUL;
// how a set travels to the calling program's memory.
#pragma once

#include <cstdint>
#include <string>

#include "state/tvktype.h"

namespace tv {

enum SetTextStatus : std::int32_t {
  SET_TEXT_OK = 0,
  SET_TEXT_NO_MEMORY = 1,
  SET_TEXT_NO_SET = 2,  // the set number is 0, negative or beyond the sets: the text is empty
};

// text receives the member text with its NUL (its size counts every
// character, the NUL included).
std::int32_t STREAMSET(std::int32_t* ws, TVKTYPE& env, std::int32_t set, char separator, std::string& text);

}  // namespace tv
