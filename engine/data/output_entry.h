// Reading an entry of the output-operations list, shared by the link
// targets: the texts an entry holds and the failure that prints the driver's
// message and gives its code.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/messages.h"
#include "state/tvktype.h"

namespace tv {

// A text field (character words ended by a word 0) from position p; p is
// left after its 0.
inline std::string output_entry_text(const std::int32_t* entry, std::int32_t length, std::int32_t& p) {
  std::string s;
  while (p < length && entry[p] != 0) s += static_cast<char>(entry[p++]);
  ++p;
  return s;
}

// Prints message m and gives the driver's failure code.
inline std::int32_t output_failure(std::int32_t* ws, TVKTYPE& env, Msg m, std::int32_t code) {
  ERRMSH(ws, env, m);
  return code;
}

}  // namespace tv
