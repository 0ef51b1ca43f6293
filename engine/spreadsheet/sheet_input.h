// @OLE input: sets filled from range cells (member names), scalars and
// attributes from numbers. OLE_IN serves calculation sections (the values
// are assigned) and data sections (the values become fixed data, or starting
// points in an INIT section).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/message_numbers.h"
#include "model/link_records.h"
#include "state/tvktype.h"

namespace tv::sheet {

// Statuses of OLE_IN (1..20 as the data handler's table; 21 and 22 only for
// data sections: a value given twice, an attribute of a set without members).
inline constexpr std::int32_t IN_DUPLICATE = 21, IN_EMPTY_SET = 22;

// Reads the ranges (texts: the workbook, then the range names) into the
// targets. The inserts of the messages are set before a status above 0.
std::int32_t OLE_IN(std::int32_t* ws, TVKTYPE& env, const std::vector<InTarget>& targets,
                    std::vector<std::string> texts, InputStore store);

// The members of a set of a sets section from the literals of
// SSARGS_DEFAULT: one range of member names (a derived set's components side
// by side), or one range per component, all of one length. OLE_IN's statuses.
std::int32_t OLE_SET_MEMBERS(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::vector<std::string>& literals);

// The message of an OLE_IN status.
Msg ole_in_message(std::int32_t status);

// The names of a range, blank cells left out; the link's result.
std::int32_t read_names(TVKTYPE& env, const std::string& range, std::vector<std::string>& names);
// The numbers of a range; the link's result.
std::int32_t read_values(TVKTYPE& env, const std::string& range, std::vector<double>& values);

}  // namespace tv::sheet
