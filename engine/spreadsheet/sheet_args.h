// The arguments of @OLE in their normal form: literal 1 the workbook (the
// active one when none is named), literal k + 1 the range of object k (the
// object's own name when none is given; one range cut through the link into
// one block of columns per object), and the calls of the spreadsheet link
// that open a workbook.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/tvktype.h"

namespace tv::sheet {

// Item classes (IO_ITEM_KIND) and set forms of an object list.
inline constexpr std::int32_t CLASS_SCALAR = 0, CLASS_ATTRIBUTE = 4, CLASS_ROW = 8, CLASS_SET = 12, CLASS_NUMBER = 26;
inline constexpr std::int32_t FORM_PRIMITIVE = 4, FORM_DERIVED = 5;

struct IoItem {
  std::int32_t object = 0;  // number in its name table (a set item: the set)
  std::int32_t kind = 0;    // IO_ITEM_KIND
  std::int32_t set = 0;     // a set item's set
  std::int32_t form = 0;    // FORM_PRIMITIVE, FORM_DERIVED or 0
};

// Statuses of SSARGS and SSARGS_DEFAULT.
enum ArgStatus : std::int32_t {
  ARGS_OK = 0,
  ARGS_NO_MEMORY = 1,
  ARGS_COUNT_WRONG = 2,    // the number of literals fits no accepted count
  ARGS_NO_WORKBOOK = 4,    // none named and none active
  ARGS_NO_DEFAULT = 5,     // a default range for an item known by number
  ARGS_LINK_FAILED = 6,    // link not ready, range query or build failed
  ARGS_OPEN_FAILED = 7,    // the workbook did not open (name in MSG_TEXT1)
  ARGS_NO_RANGE = 8,       // no such range (name in MSG_TEXT2)
  ARGS_COLUMNS_WRONG = 9,  // the range's columns are not the items (MSG_TEXT2, MSG_INT2)
};

// A derived set of dimension d becomes d entries (j-th primitive parent,
// class 12, the derived set, form 5); other items are copied.
std::vector<IoItem> EXPAND_SET_ARGS(std::int32_t* ws, const TVKTYPE& env, const std::vector<IoItem>& items);

// Brings the literals into their normal form for the items (input: each item
// one object of one column) and gives the object count.
std::int32_t SSARGS(std::int32_t* ws, TVKTYPE& env, bool input, const std::vector<IoItem>& items,
                    std::vector<std::string>& literals, std::int32_t& objects);

// The literals of a set read in a sets section: statuses 0, 2 or 6.
std::int32_t SSARGS_DEFAULT(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::vector<std::string>& literals);

// True, and the name, when the link is ready and a workbook is active.
bool ACTIVE_WORKBOOK(TVKTYPE& env, std::string& name);

enum class OpenStatus { Open, LinkFailed, NotOpen };
// Starts the link and opens the workbook (it becomes the active one). A name
// that does not fit the link's text buffer does not open: it is never cut to
// a shorter name. The name goes to MSG_TEXT1 either way. Another workbook
// active before is saved first (end_spreadsheet_link); when that fails, the
// failure is reported and kept for the end of the run.
OpenStatus open_workbook(TVKTYPE& env, const std::string& name);

// Ends the link's use: the workbook written to is saved. At the end of a
// run. False (message 195 printed) when it could not be saved, or when a
// workbook of the run could not be saved as the link switched to another:
// what was written into it is lost, and the run has failed.
bool end_spreadsheet_link(TVKTYPE& env);

// The name of a scalar, attribute, row or set item (class 0-12); empty for
// any other class.
std::string item_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t kind, std::int32_t object);

}  // namespace tv::sheet
