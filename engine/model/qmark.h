// Values given as '?' in a model, asked of the user when the model runs:
// data values before the model is generated, starting values before it is
// solved, and single values on behalf of the compiler. Every value is asked
// through the host's numeric prompt GETRTIC.
#pragma once

#include <cstdint>
#include <string>

#include "state/tvktype.h"

namespace tv {

// What a walk over one '?' list reads and writes: the list of variable
// numbers, the variables' values (a magnitude of at least the engine's
// infinity marks a value not given yet), their type codes and names. The
// compiler's lists and the generator's vectors stand behind it.
class QmarkTables {
 public:
  virtual ~QmarkTables() = default;
  virtual int entries() const = 0;
  virtual std::int32_t variable(int k) const = 0;  // entry k, 1-based
  virtual double value(std::int32_t var) const = 0;
  virtual void set_value(std::int32_t var, double v) = 0;
  virtual std::int32_t type_code(std::int32_t var) const = 0;
  virtual std::string name(std::int32_t var) const = 0;  // the full name
  // The generator's variable-number offset while it moves its vectors:
  // list entries above it are reduced by it.
  virtual std::int32_t number_offset() const = 0;
};

enum class QmarkWhich { DataValues = 1, StartingValues = 2 };
enum QmarkKind : std::int32_t { QMARK_STARTING_VALUE = 0, QMARK_DATA_VALUE = 1 };

// Asks for every value of the list still missing. Returns 0 when done, 1
// when the user cancelled a prompt (the value then stored is 0, and the
// later entries are not asked).
int ask_qmark_values(TVKTYPE& env, QmarkTables& tables, QmarkWhich which);
// One value; 0 when done or nothing to ask, else the host's status.
int ask_qmark_value(TVKTYPE& env, QmarkTables& tables, std::int32_t var, std::int32_t kind);

// The same over the model's own lists (which: 1 data values, else starting
// values), as the generator and the solve step call them.
int ASK_QMARK_VALUES(std::int32_t* ws, TVKTYPE& env, int which);
int ASK_QMARK_VALUE(std::int32_t* ws, TVKTYPE& env, std::int32_t var, std::int32_t kind);

// Starting values are asked only for type codes below this.
inline constexpr std::int32_t QMARK_MAX_STARTING_TYPE = 4;

}  // namespace tv
