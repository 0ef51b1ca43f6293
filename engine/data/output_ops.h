// The output operations of a model's data sections, run after every solve:
// the entries the compiler appended to the output-operations list, carried
// out in order and each sent to its target (a text file or the console, a
// spreadsheet, a database, the calling program's memory). The first
// failing entry ends the run with its numbered message and message 134.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kernel/write_items.h"
#include "state/tvktype.h"

namespace tv {

// OUTPUT_TARGET of an entry (its word 1).
enum OutputTarget : std::int32_t {
  OUTPUT_NONE = 0,         // the entry is skipped
  OUTPUT_TEXT = 1,         // a text file, or the current output unit
  OUTPUT_SPREADSHEET = 2,  // the active workbook
  OUTPUT_DATABASE = 3,
  OUTPUT_WORKBOOK = 4,  // a spreadsheet with a workbook file name
  OUTPUT_POINTER = 5,   // the calling program's memory
};

// Forms of an entry (its word 3); any other value begins an object list.
inline constexpr std::int32_t FORM_WRITE_LIST = -2;
inline constexpr std::int32_t FORM_TABLE = -3;

// The driver's failure codes (its status) that the links' operations reuse.
inline constexpr std::int32_t OUTPUT_NO_CODE = 100;

// Runs the pending output operations; status 0 when every entry ran, else
// the failure code of the first that failed (100 when it had none).
void RUN_OUTPUT_OPS(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

// One entry of the list: words 1.. of the entry (word 1 the target).
struct OutputEntry {
  std::int32_t number = 0;  // k, 1-based
  std::span<const std::int32_t> words;
  std::int32_t word(std::int32_t i) const {
    return i >= 1 && i <= static_cast<std::int32_t>(words.size()) ? words[static_cast<std::size_t>(i - 1)] : 0;
  }
  // The text field that starts at word `at`, and `at` moved past its 0.
  std::string text(std::int32_t& at) const;
  // The text fields from `at` up to the extra word 0 that ends a list.
  std::vector<std::string> text_list(std::int32_t& at) const;
};

// COUNT_TEXT_GROUPS: from position p of the list, the number of text fields
// of a list ended by an extra word 0.
std::int32_t COUNT_TEXT_GROUPS(const OutputEntry& entry, std::int32_t p);

// The spreadsheet and database targets plug in here: each link fills its
// entries when it is built (see engine/data/README.md). A handler prints its
// own failure's message and returns the driver's failure code (0 done); an
// entry still empty stops the run with "NOT BUILT YET". `items` is the
// write list's items (write lists), `names` and `kinds` the objects of an
// object list.
struct OutputTargetHandlers {
  std::int32_t (*spreadsheet_write_list)(std::int32_t* ws, TVKTYPE& env, const OutputEntry& entry,
                                         const WriteItems& items);
  std::int32_t (*spreadsheet_objects)(std::int32_t* ws, TVKTYPE& env, const OutputEntry& entry,
                                      const std::vector<std::string>& names, const std::vector<std::int32_t>& kinds);
  std::int32_t (*database_write_list)(std::int32_t* ws, TVKTYPE& env, const OutputEntry& entry, const WriteItems& items);
  std::int32_t (*database_objects)(std::int32_t* ws, TVKTYPE& env, const OutputEntry& entry,
                                   const std::vector<std::string>& names, const std::vector<std::int32_t>& kinds);
};
OutputTargetHandlers& output_target_handlers();

}  // namespace tv
