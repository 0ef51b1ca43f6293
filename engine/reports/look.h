// Listing of model-text lines (LOOK, SAVE, ALTER, the message writer) and the
// queries through which hosts read the model text and the names of sets and
// attributes.
#pragma once

#include <cstdint>
#include <span>

#include "kernel/model_lines.h"
#include "state/tvktype.h"

namespace tv {

// Lists lines first..last (clipped to the text) on OUTPUT_UNIT, in the form of
// the options (kernel/model_lines.h).
void LOOK2(std::int32_t* ws, TVKTYPE& env, int first, int last, const LookOptions& options);

// The buffer GETMODEL needs: the line count + 2 x (text length + 1), or
// what the text with its line ends and NUL takes when that is more.
std::int32_t GETMODELSIZE(std::int32_t* ws, const TVKTYPE& env);
// Every line followed by CR LF, then a NUL; never past the buffer: a text
// that does not fit is cut, and the last byte of the buffer is the NUL.
void GETMODEL(std::int32_t* ws, const TVKTYPE& env, std::span<char> buffer);

// The name of set i (attribute i): the 64 characters of its name cell, or as
// many as the buffer holds, and the name's length; 0 and the buffer left as
// it was for an i outside 1..count.
std::int32_t GETSETNAME(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, std::span<char> buffer);
std::int32_t GTATTR(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, std::span<char> buffer);

}  // namespace tv
