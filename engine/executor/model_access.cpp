#include "executor/model_access.h"

#include "kernel/internal_stop.h"

namespace tv {

namespace {

// The engine's model tables: the variable, set and attribute tables that the
// compiler fills. They come with the kernel's model object tables; until then
// every access stops the run and says so.
class EngineTables final : public ModelAccess {
 public:
  [[noreturn]] static void missing() { not_built("the model tables of variables, sets and attributes"); }
  std::int32_t variable_count() override { missing(); }
  double variable_value(std::int32_t) override { missing(); }
  void set_variable_value(std::int32_t, double) override { missing(); }
  bool variable_has_value(std::int32_t) override { missing(); }
  void release_variable(std::int32_t) override { missing(); }
  std::int32_t attribute_element(std::int32_t, std::int32_t) override { missing(); }
  std::int32_t attribute_set(std::int32_t) override { missing(); }
  std::int32_t set_count() override { missing(); }
  std::int32_t set_dimension(std::int32_t) override { missing(); }
  std::int32_t set_size(std::int32_t) override { missing(); }
  bool set_generated(std::int32_t) override { missing(); }
  void set_member(std::int32_t, std::int32_t, std::int32_t*) override { missing(); }
  std::int32_t member_index(std::int32_t, const std::int32_t*) override { missing(); }
  std::int32_t primitive_parent(std::int32_t, std::int32_t) override { missing(); }
  std::int32_t find_member(std::int32_t, const std::string&) override { missing(); }
  std::string variable_name(std::int32_t) override { missing(); }
  std::string row_name(std::int32_t) override { missing(); }
  std::string member_name(std::int32_t, std::int32_t) override { missing(); }
  bool procedure_range(std::int32_t, std::int32_t&, std::int32_t&) override { missing(); }
};

}  // namespace

std::int32_t& main_code_block(TVKTYPE& env) { return env.compiler.tables.code_block_id; }

ModelAccess& model_tables(std::int32_t*, TVKTYPE&) {
  static EngineTables tables;
  return tables;
}

}  // namespace tv
