/*
 * Resolves a name to a kind and index, or a full reference down to one element number. LOOKUP_NAME
 * walks the kinds in a fixed order and stops at the first table that holds the name.
 * LOOKUP_NAME_REF drops blanks, resolves the leading name through LOOKUP_NAME and, for an
 * attribute, turns each subscript into a position within its parent set before SET_MEMBER_INDEX
 * gives the element. COMPARE_TUPLES stands apart and uses no model state.
 */
#include "model/name_lookup.h"

#include <algorithm>
#include <string>

#include "kernel/text_scan.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/support.h"

namespace tv {
namespace {

constexpr NameKind SEARCH_ORDER[] = {NK_SET, NK_INDEX,        NK_ATTRIBUTE, NK_SCALAR, NK_ROW,      NK_SUBMODEL,
                                     NK_SOS, NK_DISTRIBUTION, NK_INSTANCE,  NK_CHANCE, NK_PROCEDURE};

// Lower-case letters end a name, so Ab reads as A.
bool name_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// A name of name characters from position p of the text; p moves past it.
std::string read_name(std::string_view t, std::size_t& p) {
  const std::size_t from = p;
  while (p < t.size() && name_char(t[p])) ++p;
  return std::string(t.substr(from, p - from));
}

}  // namespace

NameRef LOOKUP_NAME(std::int32_t* ws, const TVKTYPE& env, std::string_view name) {
  // The explicit length 2 keeps the NUL among the stop characters; a plain literal would end
  // before it.
  const std::size_t end = name.find_first_of(std::string_view(" \0", 2));
  name = name.substr(0, std::min({end, name.size(), static_cast<std::size_t>(NAME_WIDTH)}));
  const CompiledTables& c = env.compiler.tables;
  for (NameKind kind : SEARCH_ORDER) {
    if (kind == NK_INDEX) {
      if (c.index_count <= 0) continue;
      std::string padded(name);
      padded.resize(NAME_WIDTH, ' ');
      const int k = FIND_NAME(padded, c.index_names, c.index_count, NAME_WIDTH);
      // A k above the count means a miss here, whereas NAMETAB_FIND signals one with zero or a
      // negative bucket.
      if (k <= c.index_count) return {kind, k};
      continue;
    }
    const NameTable& t = c.names[kind];
    if (t.count <= 0) continue;
    const std::int32_t k = NAMETAB_FIND(ws, env, t, name);
    if (k > 0) return {kind, k};
  }
  return {};
}

std::int32_t LOOKUP_NAME_REF(std::int32_t* ws, TVKTYPE& env, std::string_view text) {
  std::string t;
  for (char ch : text) {
    if (ch == '\0') break;
    if (ch != ' ') t.push_back(ch);
  }
  std::size_t p = 0;
  const std::string name = read_name(t, p);
  // LOOKUP_NAME would cut a longer name to NAME_WIDTH and could match another object, so it is
  // refused here.
  if (name.empty() || name.size() > NAME_WIDTH) return 0;
  const bool subscripted = p < t.size() && t[p] == '(';
  if (p < t.size() && !subscripted) return 0;
  const NameRef ref = LOOKUP_NAME(ws, env, name);
  if (ref.kind == NK_SCALAR) return subscripted ? 0 : ref.index;
  if (ref.kind != NK_ATTRIBUTE || !subscripted) return 0;

  const CompiledTables& c = env.compiler.tables;
  const std::int32_t set = int_entry(ws, env, c.idownr_id, ref.index);
  const std::int32_t d = OBJ_NDIM1(ws, env, set);
  if (d < 1 || d > INDEX_SCOPE_LIMIT) return 0;
  const bool primitive = OBJ_NDIM(ws, env, set) == 0;
  double indices[INDEX_SCOPE_LIMIT];
  ++p;  // past '('
  for (std::int32_t i = 0; i < d; ++i) {
    const std::string member = read_name(t, p);
    if (member.empty() || member.size() > NAME_WIDTH || p >= t.size()) return 0;
    if (t[p] != (i + 1 < d ? ',' : ')')) return 0;
    ++p;
    // A primitive set is its own only dimension; otherwise ndxstb lists the parents, starting at
    // the set's ST_LXSTUB.
    const std::int32_t parent = primitive ? set : int_entry(ws, env, c.ndxstb.id, set_entry(ws, env, ST_LXSTUB, set) + i);
    const std::int32_t first = set_entry(ws, env, ST_INXNTR, parent);
    // Sets share one member table, so the search is held to this parent's run; with first 11, a
    // member found at 13 becomes index 3.
    const std::int32_t found = NAMETAB_FIND_IN(ws, env, c.members, member, first,
                                               first + member_count(ws, env, parent) - 1);
    if (found <= 0) return 0;
    indices[i] = found - first + 1;
  }
  if (p != t.size()) return 0;
  const std::int32_t element = SET_MEMBER_INDEX(ws, env, set, indices, d);
  return element < 0 ? 0 : element;
}

int COMPARE_TUPLES(const std::int32_t* a, std::int64_t ia, const std::int32_t* b, std::int64_t ib, std::int32_t n) {
  for (std::int32_t k = 0; k < n; ++k) {
    if (a[ia + k] > b[ib + k]) return 1;
    if (a[ia + k] < b[ib + k]) return -1;
  }
  return 0;
}

}  // namespace tv
