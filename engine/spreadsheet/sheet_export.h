// Model results written into named ranges: EXPORTX (numbers with
// XLXPUTVALUES, set members with XLXPUTSET), the workbook export summary, and
// @OLE output of calculation sections (OLE_OUT).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kernel/message_numbers.h"
#include "model/link_records.h"
#include "state/tvktype.h"

namespace tv::sheet {

struct ExportPair {
  std::string name;   // the object's name
  std::int32_t kind;  // IO_ITEM_KIND
};

// Statuses of EXPORTX (each with its message, printed when `report` holds).
enum ExportStatus : std::int32_t {
  EX_OK = 0,
  EX_OPEN = 1,
  EX_UNKNOWN = 2,
  EX_MEMORY = 3,
  EX_LINK = 6,
  EX_DUALS = 8,
  EX_SUBSTITUTED = 9,
  EX_UNEXPECTED = 10,
  EX_RANGES = 11,
  EX_RANGE_VALUES = 15,
  EX_PUT = 16,
  EX_TOO_SMALL = 17,
  EX_NO_RANGE = 18,
  EX_AREAS = 19,
  EX_SYSTEM_MEMORY = 20,
};
Msg export_message(std::int32_t status);

// special: 0, or -1 .. -4 (the solver status, the iterations, the run time,
// the objective bound: one value into the first range).
// A pair of kind 26 names a position (from 1) in caller_values: an index
// variable's value where the statement ran (none: such a name is unknown).
std::int32_t EXPORTX(std::int32_t* ws, TVKTYPE& env, const std::string& workbook, std::int32_t special,
                     const std::vector<ExportPair>& pairs, const std::vector<std::string>& ranges, bool report,
                     std::span<const double> caller_values = {});

// The workbook export summary (nothing while TERSEO is above 0).
void export_summary(TVKTYPE& env, const std::string& workbook, const std::vector<std::string>& ranges,
                    std::int32_t found, std::int32_t mismatches, std::int32_t transferred);

// @OLE( texts ) = items in a calculation section. Without items the texts
// are the workbook and its ranges, and the items of the section's write list
// (= @WRITE( ..), = @WRITEFOR( ..), collected while it ran) go there.
// Statuses as the handler's table (ole_out_message).
std::int32_t OLE_OUT(std::int32_t* ws, TVKTYPE& env, std::vector<std::string> texts, const std::vector<LinkItem>& items,
                     std::span<const double> caller_values = {});
Msg ole_out_message(std::int32_t status);

}  // namespace tv::sheet
