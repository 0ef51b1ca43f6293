/*
 * Turns variable and row numbers into readable names such as an attribute followed by its member
 * names in brackets. A number is first placed in its table, then split into an object and a
 * member, and the member is resolved into one index per primitive parent set. Objects the
 * generator added get numbered names counted from the end of the compiled tables. The final text
 * goes out through deliver, which pads with blanks and adds no NUL, so callers must use the
 * returned length.
 */
#include "model/model_names.h"

#include <algorithm>
#include <cstring>

#include "kernel/text_format.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/support.h"

namespace tv {
namespace {

// The primitive parent i (0-based) of set k.
std::int32_t parent(std::int32_t* ws, const TVKTYPE& env, std::int32_t k, std::int32_t i) {
  return int_entry(ws, env, env.compiler.tables.ndxstb.id, set_entry(ws, env, ST_LXSTUB, k) + i);
}

// The text written into a name buffer, cut at its capacity, blanks after it.
std::int32_t deliver(const std::string& text, char* name, std::int32_t capacity) {
  if (capacity <= 0) return 0;
  std::memset(name, ' ', static_cast<std::size_t>(capacity));
  const auto n = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity)));
  std::memcpy(name, text.data(), static_cast<std::size_t>(n));
  return n;
}

// "( M1, M2)" for the member indices of the primitive sets.
std::string subscripts(std::int32_t* ws, const TVKTYPE& env, const std::int32_t* sets, const std::int32_t* indices,
                       std::int32_t n) {
  std::string out = "( ";
  for (std::int32_t i = 0; i < n; ++i) {
    if (i > 0) out += ", ";
    out += member_name(ws, env, sets[i], indices[i]);
  }
  return out + ")";
}

}  // namespace

std::int32_t OBJ_NDIM(std::int32_t* ws, const TVKTYPE& env, std::int32_t k) {
  if (k < 1 || k > set_count(env)) return -1;
  // Parent lists lie one after another, so the next set's start ends this one; the table therefore
  // needs an entry behind the last set. A primitive set has no parents and yields 0.
  return set_entry(ws, env, ST_LXSTUB, k + 1) - set_entry(ws, env, ST_LXSTUB, k);
}

std::int32_t OBJ_NDIM1(std::int32_t* ws, const TVKTYPE& env, std::int32_t k) {
  const std::int32_t n = OBJ_NDIM(ws, env, k);
  // A primitive set counts as one index, its own member, and an invalid set number as none.
  return n < 0 ? 0 : std::max(n, 1);
}

std::int32_t member_count(std::int32_t* ws, const TVKTYPE& env, std::int32_t k) {
  // Before the hash tables exist, every set counts as empty.
  if (env.generator.tables.set_hash_id[SH_IHSMNMEMS] <= 0) return 0;
  return hash_entry(ws, env, SH_IHSMNMEMS, k);
}

std::string_view member_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t p, std::int32_t m) {
  const NameTable& members = env.compiler.tables.members;
  // The members of a primitive set are consecutive cells: with the first at 5, member 2 is cell 6.
  // m must lie within the set's own count, as only the limits of the whole table are tested below.
  const std::int32_t cell = set_entry(ws, env, ST_INXNTR, p) + m - 1;
  if (cell < 1 || cell > members.count) return {};
  return name_cell(ws, env, members.names_id, cell);
}

void MEMBER_INDICES(std::int32_t* ws, const TVKTYPE& env, std::int32_t k, std::int32_t m, std::int32_t& dimension,
                    std::int32_t* indices) {
  const std::int32_t n = OBJ_NDIM(ws, env, k);
  // Primitive sets are refused too, so VAR_NAME handles them itself. The upper limit protects the
  // caller's index array.
  if (n < 1 || n > INDEX_SCOPE_LIMIT) {
    dimension = -1;
    return;
  }
  dimension = n;
  if (set_entry(ws, env, ST_ITSDNS, k) >= 0) {
    // A set that is not dense lists its members as tuples of n words: for n = 2, member 3 is at
    // words 4 and 5.
    const std::int32_t* store = block_words(ws, env, hash_entry(ws, env, SH_IHSMLIST, k));
    std::copy(store + static_cast<std::int64_t>(n) * (m - 1), store + static_cast<std::int64_t>(n) * m, indices);
    return;
  }
  // Dense: mixed radix over the primitive parents' member counts.
  std::int64_t w[INDEX_SCOPE_LIMIT];
  w[n - 1] = 1;
  // The weights are built from the right, each from its neighbour, so the last index runs fastest.
  // Parents of 2 and 3 members give weights 3 and 1, and member 5 becomes (2, 2): 4 / 3 + 1 = 2,
  // with 4 % 3 + 1 = 2 left over.
  for (std::int32_t i = n - 2; i >= 0; --i) w[i] = w[i + 1] * member_count(ws, env, parent(ws, env, k, i + 1));
  std::int64_t rest = m;
  for (std::int32_t i = 0; i < n; ++i) {
    indices[i] = static_cast<std::int32_t>((rest - 1) / w[i] + 1);
    rest = (rest - 1) % w[i] + 1;
  }
}

std::int32_t VAR_NAME(std::int32_t* ws, const TVKTYPE& env, std::int32_t v, char* name, std::int32_t capacity) {
  const CompiledTables& c = env.compiler.tables;
  const std::int32_t scalars = c.names[NK_SCALAR].count;
  if (v < 1) return deliver({}, name, capacity);
  if (v <= scalars) return deliver(std::string(name_cell(ws, env, c.names[NK_SCALAR].names_id, v)), name, capacity);
  // While the model compiles, the attribute elements lie at the top of the
  // variable tables, above the count: they are looked for before a number
  // above the count is taken for a variable the generator added.
  for (std::int32_t k = 1; k <= set_count(env); ++k) {
    const std::int32_t first = set_entry(ws, env, ST_INANTR, k);
    const std::int32_t attrs = set_entry(ws, env, ST_LASTUB, k + 1) - set_entry(ws, env, ST_LASTUB, k);
    if (first <= 0 || attrs <= 0) continue;
    // A set's variables lie member by member with all its attributes side by side. With first = 10
    // and two attributes, variable 15 has offset 5: the second attribute (5 % 2 = 1) of member 3
    // (5 / 2 + 1).
    const std::int64_t o = static_cast<std::int64_t>(v) - first;
    if (o < 0 || o >= static_cast<std::int64_t>(attrs) * member_count(ws, env, k)) continue;
    const auto attribute = static_cast<std::int32_t>(set_entry(ws, env, ST_LASTUB, k) + o % attrs);
    const auto m = static_cast<std::int32_t>(o / attrs + 1);
    std::string text(name_cell(ws, env, c.names[NK_ATTRIBUTE].names_id, attribute));
    std::int32_t dimension = 0, indices[INDEX_SCOPE_LIMIT], sets[INDEX_SCOPE_LIMIT];
    if (OBJ_NDIM(ws, env, k) == 0) {
      sets[0] = k;
      indices[0] = m;
      dimension = 1;
    } else {
      MEMBER_INDICES(ws, env, k, m, dimension, indices);
      for (std::int32_t i = 0; i < dimension; ++i) sets[i] = parent(ws, env, k, i);
    }
    // A dimension of -1 is taken as 0, leaving empty brackets after the attribute.
    return deliver(text + subscripts(ws, env, sets, indices, std::max(0, dimension)), name, capacity);
  }
  if (v > c.vars.count)
    return deliver(NUMBERED_NAME("_C", env.generator.var_name_width, v - c.vars.count), name, capacity);
  return deliver({}, name, capacity);
}

std::int32_t ROW_NAME(std::int32_t* ws, const TVKTYPE& env, std::int32_t r, char* name, std::int32_t capacity) {
  const CompiledTables& c = env.compiler.tables;
  // Unlike the other exits, this one leaves the buffer untouched.
  if (r < 1) return 0;
  if (r > c.row_count)
    return deliver(NUMBERED_NAME("_R", env.generator.row_name_width, r - c.row_count), name, capacity);
  const std::int32_t number = int_entry(ws, env, c.row_name_id, r);
  // A row without a name is shown by its number.
  if (number <= 0) return deliver(DBL_TO_TEXT(r), name, capacity);
  std::string text(name_cell(ws, env, c.names[NK_ROW].names_id, number));
  if (c.row_subscript_start_id <= 0) return deliver(text, name, capacity);
  const std::int32_t start = int_entry(ws, env, c.row_subscript_start_id, r);
  // The list holds h set numbers and then h member indices, hence the half: starts 1 and 5 give h
  // = 2, with the sets in words 1 and 2 and the members in 3 and 4.
  const std::int32_t h = (int_entry(ws, env, c.row_subscript_start_id, r + 1) - start) / 2;
  if (h > 0 && c.row_subscripts.id > 0) {
    const std::int32_t* list = block_words(ws, env, c.row_subscripts.id) + (start - 1);
    text += subscripts(ws, env, list, list + h, h);
  }
  return deliver(text, name, capacity);
}

}  // namespace tv
