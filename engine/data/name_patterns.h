// The name patterns that restrict the solution report: the rest of a SOLU or
// NONZ line, the argument of @SOLU. A pattern is words separated by single
// blanks; a name is reported when any word matches it. A word may hold one
// "*" (one or more characters), and a word without parentheses also matches
// the members of an attribute: X selects X(1) and X(2, 3).
#pragma once

#include <cstdint>
#include <string_view>

namespace tv {

// True when the name field (blank-padded, right or left aligned) matches the
// pattern; an empty pattern matches everything.
bool NAME_MATCHES(std::string_view pattern, std::string_view name);

// True when a word of the pattern holds two or more "*" (message 328).
bool pattern_has_double_wildcard(std::string_view pattern);

// Moves the non-blank part of text[0..width) to its right end.
void RIGHT_JUSTIFY(char* text, int width);

}  // namespace tv
