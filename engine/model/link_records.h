// What the data links (the spreadsheet and the database link, in data,
// sets and calculation sections) are handed: the targets of input, where the
// values go, and the items of output.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// A target of input: a scalar, an attribute or a set by its number in its
// name table.
struct InTarget {
  NameKind kind;  // NK_SCALAR, NK_ATTRIBUTE or NK_SET
  std::int32_t index;
};

// How input values are stored: assigned (calculation sections), fixed data
// (data sections) or starting points (INIT sections).
enum class InputStore { Calc, Data, Init };

// One item of output: the object's number in its name table (at or below 0 a
// special output code) and its class (IO_ITEM_KIND).
struct LinkItem {
  std::int32_t object = 0;
  std::int32_t kind = 0;
};

}  // namespace tv
