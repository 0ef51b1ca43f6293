// One data-interface statement as the executor and the compiler hand it to
// the data interfaces (through the upward service `data_io`): the function
// (@TEXT, @POINTER, @OLE, @ODBC), its own arguments, and either the targets
// that receive values (input) or the items whose values go out (output).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/tvktype.h"

namespace tv {

enum class DataIoFunction : std::int32_t { Text, Pointer, Spreadsheet, Database };

// Where the statement runs: values read by a calculation section are
// assignments (the variables become data); values of a data section are the
// model's data, given once.
enum class DataIoSection : std::int32_t { Calc, Data };

struct DataIoArgument {
  bool is_text = false;
  double number = 0.0;
  std::string text;
};

struct DataIoTarget {
  NameKind kind = NK_UNKNOWN;  // NK_SCALAR or NK_ATTRIBUTE
  std::int32_t index = 0;
};

// An output item: an object (or, at or below 0, a special figure: -1 status,
// -2 iterations, -3 run time, -4 objective bound) and what of it goes out
// (the item kinds of the list report).
struct DataIoItem {
  std::int32_t object = 0;
  std::int32_t kind = 0;
};

struct DataIoRequest {
  DataIoFunction function = DataIoFunction::Text;
  DataIoSection section = DataIoSection::Calc;
  bool output = false;
  std::vector<DataIoArgument> arguments;
  std::vector<DataIoTarget> targets;
  std::vector<DataIoItem> items;
  // Input of a data section: the values read are handed back here, member
  // by member with the targets in turn, for the compiler to store (null: the
  // handler stores them, as assignments of a calculation section).
  std::vector<double>* read_values = nullptr;
};

}  // namespace tv
