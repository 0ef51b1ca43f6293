/*
 * Answers the interpreters' questions about variables, sets, members, rows and procedures from the
 * compiled tables in the workspace. EngineTables keeps no copy of the model: it holds the
 * workspace pointer and the environment record and looks each block up by its id on use. Variable,
 * member and row numbers are one-based, and 0 commonly means "none". model_tables hands out a
 * single object per thread, which is rebuilt at each call.
 */
#include "executor/model_access.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "kernel/internal_stop.h"
#include "model/member_names.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/set_members.h"
#include "model/support.h"
#include "model/value_storage.h"

namespace tv {

namespace {

// The engine's own tables: the variable tables and set tables that the
// compiler fills (model/model_tables.h), the member hashes of the sets, and
// the names of variables and rows.
class EngineTables final : public ModelAccess {
 public:
  EngineTables(std::int32_t* w, TVKTYPE& e) : ws_(w), env_(e) {}

  std::int32_t variable_count() override { return vars().capacity; }
  double variable_value(std::int32_t v) override { return value_cell(v); }
  void set_variable_value(std::int32_t v, double x) override { value_cell(v) = x; }
  // Having a value is not a separate flag: a cell holding VAR_VALUE_UNSET is unset, so storing
  // that number makes the variable unset again.
  bool variable_has_value(std::int32_t v) override { return value_cell(v) != VAR_VALUE_UNSET; }
  // A variable without a value is not fixed, whatever its type or mark says.
  bool variable_is_fixed(std::int32_t v) override {
    return variable_has_value(v) &&
           (type_cell(v) >= VAR_TYPE_DATA || int_entry(ws_, env_, vars().int_id[VT_MARK], v) == MARK_SOLVED_OUT);
  }
  void fix_variable(std::int32_t v, double x) override {
    value_cell(v) = x;
    std::int32_t& type = type_cell(v);
    // The type is only ever raised, so a variable whose type is already above VAR_TYPE_DATA keeps
    // it.
    if (type < VAR_TYPE_DATA) type = VAR_TYPE_DATA;
  }
  void release_variable(std::int32_t v) override {
    std::int32_t& type = type_cell(v);
    // Only the type is reset. The value stays, so the variable still has a value after its
    // release.
    if (type >= VAR_TYPE_DATA) type = 0;
  }
  std::int32_t variable_kind(std::int32_t v) override { return type_cell(v); }

  std::int32_t attribute_element(std::int32_t a, std::int32_t m) override {
    const std::int32_t s = attribute_set(a);
    const std::int32_t first = set_entry(ws_, env_, ST_INANTR, s);
    if (first <= 0 || m < 1 || m > set_size(s)) return 0;
    const std::int32_t lo = set_entry(ws_, env_, ST_LASTUB, s);
    const std::int32_t attributes = set_entry(ws_, env_, ST_LASTUB, s + 1) - lo;
    // Elements are stored member by member, with all attributes of the set side by side. With
    // first = 10, three attributes, lo = 5, a = 6 and m = 2 the variable is 10 + 3 + 1 = 14. The
    // attribute count is the gap to the next set's entry, so the table needs an entry after the
    // last set.
    return first + (m - 1) * attributes + (a - lo);
  }
  std::int32_t attribute_set(std::int32_t a) override {
    return int_entry(ws_, env_, env_.compiler.tables.idownr_id, a);
  }

  std::int32_t set_count() override { return tv::set_count(env_); }
  std::int32_t set_dimension(std::int32_t s) override { return OBJ_NDIM1(ws_, env_, s); }
  bool set_is_primitive(std::int32_t s) override { return OBJ_NDIM(ws_, env_, s) == 0; }
  std::int32_t set_size(std::int32_t s) override { return member_count(ws_, env_, s); }
  bool set_generated(std::int32_t s) override {
    // A primitive set counts as generated at all times; a derived one has to be marked in
    // ST_GENERATED.
    return OBJ_NDIM(ws_, env_, s) == 0 || set_entry(ws_, env_, ST_GENERATED, s) > 0;
  }
  void set_member(std::int32_t s, std::int32_t m, std::int32_t* primitive) override {
    if (OBJ_NDIM(ws_, env_, s) == 0) {
      // In a primitive set a member's number is its own index, so no lookup is needed.
      primitive[0] = m;
      return;
    }
    std::int32_t dimension = 0;
    MEMBER_INDICES(ws_, env_, s, m, dimension, primitive);
    if (dimension < 0) internal_stop("MEMBER OF A SET OUT OF RANGE");
  }
  std::int32_t member_index(std::int32_t s, const std::int32_t* primitive) override {
    double indices[INDEX_SCOPE_LIMIT];
    const std::int32_t d = set_dimension(s);
    for (std::int32_t i = 0; i < d && i < INDEX_SCOPE_LIMIT; ++i) indices[i] = primitive[i];
    const std::int32_t m = SET_MEMBER_INDEX(ws_, env_, s, indices, d);
    // Negative results are folded into 0, so callers need to test for only one "no member" value.
    return m > 0 ? m : 0;
  }
  std::int32_t primitive_parent(std::int32_t s, std::int32_t k) override {
    if (OBJ_NDIM(ws_, env_, s) == 0) return s;
    // k counts from 1, so k = 1 reads the first entry of the set's stretch in the list.
    return int_entry(ws_, env_, env_.compiler.tables.ndxstb.id, set_entry(ws_, env_, ST_LXSTUB, s) + k - 1);
  }
  std::int32_t insert_member(std::int32_t s, const std::int32_t* primitive) override {
    std::int32_t status = 0;
    SET_HASH_ADD_MEMBER(ws_, env_, s, primitive, status);
    // The set's attributes have one more element each: the variable tables
    // are laid out again before the next statement.
    if (status == 0 && set_entry(ws_, env_, ST_INANTR, s) > 0) env_.compiler.tables.vars.relayout = 1;
    return status;
  }
  std::int32_t find_member(std::int32_t p, const std::string& name) override {
    // Member names are upper case: a name given in any case finds its member.
    std::string upper(name);
    // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
    // which plain char can give for bytes above 127.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::int32_t set = p, position = 0;
    FIND_MEMBER_NAME(ws_, env_, upper, set, position);
    return position;
  }

  std::int32_t row_dimension(std::int32_t object) override {
    const WordList& dims = env_.compiler.cells.row_dimension;
    return object >= 1 && object <= dims.count ? block_words(ws_, env_, dims.id)[object - 1] : 0;
  }
  // The rows of one object are looked for from the row after the last one
  // found, so that a loop over an object's members finds each at once.
  std::int32_t row_instance(std::int32_t object, const std::int32_t* subscripts) override {
    const CompiledTables& c = env_.compiler.tables;
    const std::int32_t n = c.row_count;
    if (n <= 0 || c.row_name_id <= 0) return 0;
    const std::int32_t* names = block_words(ws_, env_, c.row_name_id);
    const std::int32_t* starts = c.row_subscript_start_id > 0 ? block_words(ws_, env_, c.row_subscript_start_id)
                                                              : nullptr;
    const std::int32_t* list = c.row_subscripts.id > 0 ? block_words(ws_, env_, c.row_subscripts.id) : nullptr;
    const std::int32_t d = row_dimension(object);
    for (std::int32_t step = 1; step <= n; ++step) {
      // Walks the n rows once in a circle. With n = 5 and last_row_ = 3 the order is 4, 5, 1, 2,
      // 3, so the row found last is tried last. The modulo keeps r in range even if the row count
      // has shrunk.
      const std::int32_t r = (last_row_ + step - 1) % n + 1;
      if (names[r - 1] != object) continue;
      bool same = true;
      if (d > 0) {
        if (starts == nullptr || list == nullptr) return 0;
        // A row's stretch of the list has two halves of equal length, and the subscript values are
        // the second. For d = 2 the stretch is 4 words and the values start 2 words in. starts[r]
        // is the next row's start, so the last row needs one entry after it.
        const std::int32_t h = (starts[r] - starts[r - 1]) / 2;
        if (h != d) continue;
        const std::int32_t* values = list + (starts[r - 1] - 1) + h;
        for (std::int32_t k = 0; k < d && same; ++k) same = values[k] == subscripts[k];
      }
      // An object of dimension 0 has no subscripts to compare, so its first row in the walk
      // matches.
      if (same) {
        last_row_ = r;
        return r;
      }
    }
    return 0;
  }

  std::string variable_name(std::int32_t v) override {
    char buf[TEXT_LEN];
    const std::int32_t n = VAR_NAME(ws_, env_, v, buf, TEXT_LEN);
    // The string is built from the returned length and does not rely on a terminating zero.
    return std::string(buf, static_cast<std::size_t>(n));
  }
  std::string row_name(std::int32_t r) override {
    char buf[TEXT_LEN];
    const std::int32_t n = ROW_NAME(ws_, env_, r, buf, TEXT_LEN);
    return std::string(buf, static_cast<std::size_t>(n));
  }
  std::string member_name(std::int32_t p, std::int32_t m) override {
    return std::string(tv::member_name(ws_, env_, p, m));
  }
  bool procedure_code(std::int32_t p, std::int32_t& block, std::int32_t& first, std::int32_t& last) override {
    const WordList& index = env_.compiler.cells.procedure_index;
    // The entry after p is needed to find its end, hence p + 1. With index words 1, 8, 20
    // procedure 1 covers 1 to 7 and procedure 2 covers 8 to 19.
    if (p < 1 || p + 1 > index.count || index.id <= 0) return false;
    const std::int32_t* words = block_words(ws_, env_, index.id);
    first = words[p - 1];
    last = words[p] - 1;
    block = env_.compiler.tables.procedure_list.id;
    return first >= 1;
  }

 private:
  const VariableTables& vars() const { return env_.compiler.tables.vars; }
  std::int32_t last_row_ = 0;
  static constexpr std::int32_t MARK_SOLVED_OUT = 4;
  std::int32_t& type_cell(std::int32_t v) {
    value_cell(v);  // checks the number
    return int_entry(ws_, env_, vars().int_id[VT_TYPE], v);
  }
  double& value_cell(std::int32_t v) {
    if (v < 1 || v > vars().capacity) internal_stop("VARIABLE NUMBER OUT OF RANGE");
    // The values are doubles kept in a workspace of 32-bit words, so the block is viewed as
    // doubles before the one-based number is applied.
    return reinterpret_cast<double*>(block_words(ws_, env_, vars().real_id[VT_VALUE]))[v - 1];
  }

  std::int32_t* ws_;
  TVKTYPE& env_;
};

}  // namespace

std::int32_t& main_code_block(TVKTYPE& env) { return env.compiler.tables.code_block_id; }

ModelAccess& model_tables(std::int32_t* ws, TVKTYPE& env) {
  // One per thread: the object holds only the workspace and the record.
  thread_local std::optional<EngineTables> tables;
  // Rebuilding also sets last_row_ back to 0. A reference from an earlier call on this thread is
  // to the same storage, so it must not be used for its old workspace after a call for another.
  tables.emplace(ws, env);
  return *tables;
}

}  // namespace tv
