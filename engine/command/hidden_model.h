// Hidden models: the HIDE dialogue, the enciphered "HMODEL2:" form that SAVE
// writes while the model is hidden, and its decoding when HMODEL or HEXT
// reads it back. The password is held by the command loop for one COMMND
// call; it is never echoed, printed or logged.
#pragma once

#include <cstdint>
#include <string>

#include "command/model_text.h"
#include "state/tvktype.h"

namespace tv {

enum class DecodeStatus {
  Done = 0,
  Memory = 1,   // a work buffer could not be had
  Format = 3,   // not in the proper format
  Stopped = 4,  // the deciphered lines could not all be stored (message given)
};
// Takes lines first_line..count (the enciphered digits) out of the model text
// and appends the model they stand for; the password they carry comes back.
DecodeStatus DECODE_HIDDEN_MODEL(std::int32_t* ws, TVKTYPE& env, int first_line, std::string& password);

enum class SaveStatus { Written = 0, Memory = 1, TooShort = 2 };
// Writes "HMODEL2:", the enciphered model in lines of 80 digits and "END" to
// OUTPUT_UNIT.
SaveStatus SAVE_HIDDEN_MODEL(std::int32_t* ws, TVKTYPE& env, const HeldPassword& password, int password_len);
inline constexpr int HIDDEN_DIGITS_PER_LINE = 80;
inline constexpr std::int64_t HIDDEN_MIN_CHARACTERS = 64;
// True when the model is too short to be enciphered (SAVE_HIDDEN_MODEL's
// TooShort).
bool hidden_model_too_short(std::int32_t* ws, const TVKTYPE& env);

// The HIDE command: hides the model behind a verified password, or shows it
// again when the held password is typed.
void HIDE_CMD(std::int32_t* ws, TVKTYPE& env, HeldPassword& password, int& password_len);

}  // namespace tv
