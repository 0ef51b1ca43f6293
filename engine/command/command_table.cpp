/*
 * Looks up command entries by code and turns typed words into codes.
 */
#include "command/command_table.h"

namespace tv {

const CommandEntry* command_entry(int code) {
  for (const CommandEntry& e : COMMAND_TABLE)
    if (e.code == code) return &e;
  return nullptr;
}

int match_command_word(std::string_view text) {
  auto at = [&](std::size_t i) { return i < text.size() ? text[i] : ' '; };
  int candidate = 0;
  for (const CommandEntry& e : COMMAND_TABLE) {
    const std::string_view name = e.name;
    std::size_t i = 0;
    while (i < name.size() && at(i) != ' ' && at(i) == name[i]) ++i;
    // Returning here beats an earlier prefix match: GEN first makes GENL the candidate, then
    // matches in full.
    if (i == name.size()) return e.code;
    if (i > 0 && at(i) == ' ') {
      // DE fits both DEL and DEBUG.
      if (candidate != 0) return -1;
      candidate = e.code;
    }
  }
  return candidate;
}

bool takes_secret_argument(int code) { return code == cmd::HIDE || code == cmd::DBPWD; }

}  // namespace tv
