#include "model/qmark.h"

#include <algorithm>
#include <cmath>

#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_names.h"

namespace tv {
namespace {

// Hosts whose output mode asks for no heading before the prompts.
bool heading_wanted(const TVKTYPE& env) {
  const std::int32_t mode = env.host.output_mode;
  return env.io.input_unit == env.io.host_console_code && mode != 7 && mode != 8 && mode != 13 && mode != 14;
}

bool missing(const TVKTYPE& env, double value) { return std::fabs(value) >= env.constants.infinity; }

// The host's prompt for one variable: its name, cut to the line width less
// two, as a terminated text.
int prompt_for(TVKTYPE& env, QmarkTables& tables, std::int32_t var, std::int32_t kind) {
  std::string name = tables.name(var);
  name.resize(std::min<std::size_t>(name.size(), static_cast<std::size_t>(std::max(0, icell(env, prm::LINLEN) - 2))));
  double value = 0;
  std::int32_t status = 0;
  if (const HostAdapter* adapter = host_adapter(); adapter != nullptr)
    status = adapter->ask_value(env, name.c_str(), kind, value);
  else host().GETRTIC(name.c_str(), 1, &kind, &value, &status);
  tables.set_value(var, value);
  return status;
}

// The model's own tables: a '?' list of the compiled model, the values and
// type codes of its variables and their names.
class ModelQmarkTables : public QmarkTables {
 public:
  ModelQmarkTables(std::int32_t* ws, TVKTYPE& env, const IntList& list)
      : ws_(ws != nullptr ? ws : workspace(env)), env_(env), list_(list) {}

  int entries() const override { return list_.id > 0 ? list_.count : 0; }
  std::int32_t variable(int k) const override { return block_words(ws_, env_, list_.id)[k - 1]; }
  double value(std::int32_t var) const override { return values()[var - 1]; }
  void set_value(std::int32_t var, double v) override { values()[var - 1] = v; }
  std::int32_t type_code(std::int32_t var) const override {
    return block_words(ws_, env_, vars().int_id[VT_TYPE])[var - 1];
  }
  std::string name(std::int32_t var) const override {
    char buffer[TEXT_LEN];
    const std::int32_t n = VAR_NAME(ws_, env_, var, buffer, TEXT_LEN);
    return std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, TEXT_LEN)));
  }
  // The offset is the generator's while it moves its vectors; it keeps no
  // cell of it yet, and 0 is its value at every other time.
  std::int32_t number_offset() const override { return 0; }

 private:
  const VariableTables& vars() const { return env_.compiler.tables.vars; }
  double* values() const { return reinterpret_cast<double*>(block_words(ws_, env_, vars().real_id[VT_VALUE])); }
  std::int32_t* ws_;
  TVKTYPE& env_;
  const IntList& list_;
};

}  // namespace

int ask_qmark_values(TVKTYPE& env, QmarkTables& tables, QmarkWhich which) {
  const bool data = which == QmarkWhich::DataValues;
  if (heading_wanted(env)) {
    const std::int64_t unit = env.io.screen_unit;
    PRINT_BLANK_LINES(env, unit, 1);
    PRINT_LINE(env, unit,
               data ? " Please input data values for the following variables:"
                    : " Please input starting values for the following variables:");
    PRINT_BLANK_LINES(env, unit, 1);
  }
  const std::int32_t offset = tables.number_offset();
  for (int k = 1; k <= tables.entries(); ++k) {
    std::int32_t var = tables.variable(k);
    if (var > offset) var -= offset;
    if (!data && tables.type_code(var) >= QMARK_MAX_STARTING_TYPE) continue;
    if (!missing(env, tables.value(var))) continue;
    if (prompt_for(env, tables, var, data ? QMARK_DATA_VALUE : QMARK_STARTING_VALUE) > 0) return 1;
  }
  return 0;
}

int ask_qmark_value(TVKTYPE& env, QmarkTables& tables, std::int32_t var, std::int32_t kind) {
  if (!missing(env, tables.value(var))) return 0;
  return prompt_for(env, tables, var, kind);
}

int ASK_QMARK_VALUES(std::int32_t* ws, TVKTYPE& env, int which) {
  const CompiledTables& c = env.compiler.tables;
  ModelQmarkTables tables(ws, env, which == 1 ? c.qmark_data : c.qmark_start);
  return ask_qmark_values(env, tables, which == 1 ? QmarkWhich::DataValues : QmarkWhich::StartingValues);
}

int ASK_QMARK_VALUE(std::int32_t* ws, TVKTYPE& env, std::int32_t var, std::int32_t kind) {
  ModelQmarkTables tables(ws, env, env.compiler.tables.qmark_data);
  return ask_qmark_value(env, tables, var, kind);
}

}  // namespace tv
