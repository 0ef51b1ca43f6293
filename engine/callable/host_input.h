// The callable build's input: command lines from the host (GETCALLINPUT),
// and the few questions of a run (a pause, the plain row syntax, the value
// of a '?' entry) asked at the console and answered by the host's next line.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv::callable {

// The next line of the console input level: a prompt of more than one pair
// of characters is written on standard output first. false when the host
// has no more lines.
bool HOST_LINE(TVKTYPE& env, std::string_view prompt, int pairs, char* line, int capacity, std::int32_t& count);

// PAWS: the text (exactly text_len characters) as a prompt, then a reply
// line, which is read and dropped; 0: the run goes on.
int PAWS(TVKTYPE* env, const char* text, int len, const std::int32_t* text_len);

// MARKASPELKAMODEL: asks whether the model is compiled with the plain row
// syntax; 1 when the reply starts with an upper-case Y.
int MARKASPELKAMODEL(TVKTYPE* env);

// The value of a '?' entry, asked by its name: 0 with the value, 1 when the
// reply is no number (the run stops).
int ASK_VALUE(TVKTYPE& env, const char* name, std::int32_t kind, double& value);

}  // namespace tv::callable
