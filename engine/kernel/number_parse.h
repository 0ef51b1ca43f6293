// Reading numbers out of blank-padded texts. Positions are 1-based and name
// the last character consumed (0 before the first); on success the position is
// left on the number's last character, on failure it is left as it was.
// Signs are not part of a number: callers read them.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

enum NumberStatus : int {
  NUM_OK = 0,
  NUM_NONE = 1,       // no number, or a malformed one
  NUM_TOO_LARGE = 2,  // above the engine's infinity: replaced by it
};

inline constexpr int MANTISSA_DIGIT_LIMIT = 128;
inline constexpr std::int32_t PARSE_INT_LIMIT = 2147483640;

// One unsigned decimal number; text[0] is position 1, end the last position.
// no_exponent: the plain row syntax, in which a number has no exponent part.
int PARSE_DOUBLE(const TVKTYPE& env, std::string_view text, int& position, double& value, bool no_exponent);
// As above, the exponent allowed unless the model-syntax flag is positive.
int PARSE_DOUBLE(const TVKTYPE& env, std::string_view text, int& position, double& value);
// The same number syntax over the first `end` characters of the text, or,
// when from_bytes is set, over the bytes of a workspace array (read through
// GET1), where no_exponent above 0 switches the exponent part off.
int PARSE_DOUBLE_WS(const TVKTYPE& env, std::string_view text, const void* bytes, int& position, int end,
                    int no_exponent, bool from_bytes, double& value);
// One unsigned decimal integer of at most 2147483640.
int PARSE_INT(std::string_view text, int& position, std::int32_t& value);

}  // namespace tv
