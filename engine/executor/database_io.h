// @ODBC statements of calculation sections: the ODBC opcode handed to the
// database handlers (engine/database).
#pragma once

#include <cstdint>

#include "executor/run_frame.h"

namespace tv {

// ODBC dir n m [pairs] at ip: input (dir 0: n target slots, then m text
// slots) or output (n text slots, m items). The slots are dropped; the run
// status of a failure, else 0.
std::int32_t database_statement(RunFrame& f, std::int32_t ip);

}  // namespace tv
