#pragma once

namespace console {

// The program's memory is freed after the program has ended, on another
// processor, not while the user waits for the end (memory_keeper.cpp). The
// last call before the program ends: nothing may be written or read after
// it but the program's end.
void leave_memory_to_keeper();

}  // namespace console
