/*
 * Builds a set's member text in the caller's string and, when tracing is on, also prints it to the
 * output unit.
 */
#include "data/set_text.h"

#include <algorithm>
#include <new>

#include "data/model_facts.h"
#include "kernel/line_writer.h"
#include "kernel/params.h"
#include "model/model_names.h"
#include "model/model_tables.h"

namespace tv {

std::int32_t STREAMSET(std::int32_t* ws, TVKTYPE& env, std::int32_t set, char separator, std::string& text) {
  text.clear();
  if (set < 1 || set > set_count(env)) return SET_TEXT_NO_SET;
  try {
    std::int32_t sets[INDEX_SCOPE_LIMIT], comp[INDEX_SCOPE_LIMIT];
    const std::int32_t d = index_sets(ws, env, set, sets);
    const std::int32_t n = member_count(ws, env, set);
    for (std::int32_t m = 1; m <= n; ++m) {
      const std::int32_t k = member_components(ws, env, set, m, comp);
      // A member of a derived set adds one field per component, so the pair (A, B) with a line
      // feed gives two lines, not one.
      for (std::int32_t i = 0; i < std::min(d, k); ++i) {
        text += primitive_member_name(ws, env, sets[i], comp[i]);
        text += separator;
      }
    }
    // Added even for an empty set, whose text then has size 1.
    text += '\0';
  } catch (const std::bad_alloc&) {
    return SET_TEXT_NO_MEMORY;
  }
  if (env.trace_level > 0) {
    const std::int64_t unit = env.io.output_unit;
    PRINT_LINE(env, unit, "STREAMSET OUTPUT:");
    // At least 1, or the loop below would never advance. At width 80, 200 characters print as 80,
    // 80 and 40, without the NUL.
    const std::size_t w = static_cast<std::size_t>(std::max(icell(env, prm::LINLEN), 1));
    const std::string_view shown(text.data(), text.size() - 1);
    for (std::size_t at = 0; at < shown.size(); at += w) PRINT_LINE(env, unit, shown.substr(at, w));
  }
  return SET_TEXT_OK;
}

}  // namespace tv
