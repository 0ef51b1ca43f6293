#include "command/command_table.h"

namespace tv {

const CommandEntry* command_entry(int code) {
  for (const CommandEntry& e : COMMAND_TABLE)
    if (e.code == code) return &e;
  return nullptr;
}

}  // namespace tv
