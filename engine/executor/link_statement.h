// The data-link statements of calculation sections, @OLE and @ODBC: the
// OLE and ODBC opcodes handed to the spreadsheet and the database handlers
// (engine/spreadsheet, engine/database). Both are one routine over the
// operands OP dir n m [pairs] at ip: input (dir 0) has n target slots, then m
// text slots; output has n text slots and m items (object, kind pairs after
// the opcode's words).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "executor/run_frame.h"
#include "model/link_records.h"

namespace tv {

inline constexpr std::int32_t LINK_REFERENCE_EXPECTED = 25;  // (222) an object is needed

// The texts, and the input targets or the output items, of the statement at
// ip; `slots` is the number of stack slots the statement holds. The run
// status: OK, TEXT_EXPECTED or LINK_REFERENCE_EXPECTED.
std::int32_t take_link_operands(RunFrame& f, std::int32_t ip, std::vector<std::string>& texts,
                                std::vector<InTarget>& targets, std::vector<LinkItem>& items, int& slots);

// The values of the index variables of the open loops, by frame position:
// the output items of kind IO_ITEM_INDEX_VALUE name them.
inline std::vector<double> index_values(const Machine& m) {
  return std::vector<double>(m.index + 1, m.index + 1 + m.index_count);
}

// OLE dir n m [pairs] at ip: spreadsheet input or output; output without
// items takes the section's write list (dir IO_BEGIN_WRITE_LIST starts it).
// ODBC dir n m [pairs]: database input or output. The slots are dropped;
// the run status of a failure (the handler's message inserts go with the
// run's record), else 0.
std::int32_t spreadsheet_statement(RunFrame& f, std::int32_t ip);
std::int32_t database_statement(RunFrame& f, std::int32_t ip);

}  // namespace tv
