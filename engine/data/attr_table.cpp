/*
 * Prints a set as a text table, showing either one attribute's values or an X for each member. The
 * index positions are split into row positions on the left and column positions across the top,
 * and columns that do not fit the line length continue on further pages. ATTR_TABLE_WRITER first
 * fills a Table with the order of positions, then measures the widths, and then counts through
 * rows and columns. Each cell's numbers are decoded into a tuple, the tuple is looked up as a
 * member, and the member leads to the value and its text.
 */
#include "data/attr_table.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/model_facts.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/support.h"
#include "solver/result_summary.h"

namespace tv {

namespace {

constexpr int VALUE_FIELD = 32;

// Longest member name, 0 for an empty set. It covers the whole set and not one page, so columns
// keep their width from page to page.
std::int32_t name_width(std::int32_t* ws, const TVKTYPE& env, std::int32_t set) {
  std::size_t w = 0;
  const std::int32_t n = member_count(ws, env, set);
  for (std::int32_t m = 1; m <= n; ++m) w = std::max(w, primitive_member_name(ws, env, set, m).size());
  return static_cast<std::int32_t>(w);
}

// The value as a cell shows it: FMTNUM in 32 characters, leading blanks
// dropped; a magnitude at the engine's infinity shows as +INFINITY or -INFINITY.
std::string value_text(const TVKTYPE& env, double x) {
  const double inf = env.constants.infinity > 0.0 ? env.constants.infinity : ENGINE_INFINITY;
  if (std::fabs(x) >= inf) return x > 0.0 ? "+INFINITY" : "-INFINITY";
  std::string f = fmtnum(env, x, VALUE_FIELD, false);
  // An all-blank field becomes an empty text; substr would throw if given npos.
  const std::size_t first = f.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : f.substr(first);
}

// Borrows the workspace and environment. The writer must fill d and the position arrays before
// member_at is called; value_of needs only the set and object.
struct Table {
  std::int32_t* ws;
  TVKTYPE& env;
  std::int32_t set;
  // 1-based number of the attribute to show; 0 or less asks for the membership table.
  std::int32_t object;
  std::int32_t d = 0;
  std::int32_t columns = 0;
  std::int32_t shown[TABLE_POSITION_LIMIT] = {};   // the index set of each table position
  std::int32_t count[TABLE_POSITION_LIMIT] = {};   // its member count
  std::int32_t own_of[TABLE_POSITION_LIMIT] = {};  // the set's own position of each table position

  // Values lie member by member, with all attributes of a member together. With first = 101 and 3
  // attributes, attribute 3 of member 2 is 101 + 3 + 2 = 106, read at values[105]. Member and
  // object must be at least 1.
  double value_of(std::int32_t member) const {
    const std::int32_t first = set_entry(ws, env, ST_INANTR, set);
    const std::int32_t v = first + (member - 1) * set_attribute_count(ws, env, set) + (object - 1);
    const auto* values = reinterpret_cast<const double*>(block_words(ws, env, env.compiler.tables.vars.real_id[VT_VALUE]));
    const double x = values[v - 1];
    return x == VAR_VALUE_UNSET ? 0.0 : x;
  }

  std::int32_t value_width() const {
    std::size_t w = 0;
    const std::int32_t n = member_count(ws, env, set);
    for (std::int32_t m = 1; m <= n; ++m) w = std::max(w, value_text(env, value_of(m)).size());
    return static_cast<std::int32_t>(w);
  }

  // The set's member at the table tuple, 0 when the tuple is none.
  std::int32_t member_at(const std::int32_t* tuple) const {
    double own[TABLE_POSITION_LIMIT];
    // Turns the table's order back into the set's. With order 2, 1 the tuple (3, 5) becomes (5,
    // 3). The order must name each position once, since own is filled only through it.
    for (std::int32_t g = 0; g < d; ++g) own[own_of[g]] = tuple[g];
    // No lookup in this case: each tuple counts as present, and any positive result prints the X.
    if (object <= 0 && set_entry(ws, env, ST_ITSDNS, set) < 0) return 1;
    return std::max(SET_MEMBER_INDEX(ws, env, set, own, d), 0);
  }
};

// Index k (0-based) of a mixed-radix number over positions first..last-1,
// the last position fastest, into 1-based counters.
void decode(std::int64_t k, const std::int32_t* count, std::int32_t first, std::int32_t last, std::int32_t* tuple) {
  // With counts 2 and 3, k = 4 gives 4 % 3 + 1 = 2 and then 1 % 2 + 1 = 2, the tuple (2, 2).
  // Positions outside the range stay untouched, so rows and columns can share one tuple.
  for (std::int32_t g = last - 1; g >= first; --g) {
    const std::int32_t n = std::max(count[g], 1);
    tuple[g] = static_cast<std::int32_t>(k % n) + 1;
    k /= n;
  }
}

}  // namespace

std::int32_t default_table_columns(std::int32_t* ws, const TVKTYPE& env, std::int32_t s) {
  std::int32_t sets[INDEX_SCOPE_LIMIT];
  return index_sets(ws, env, s, sets) >= 2 ? 1 : 0;
}

std::int32_t ATTR_TABLE_WRITER(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t object,
                               std::span<const std::int32_t> order, std::int32_t columns, std::int64_t unit,
                               std::int32_t& lines) {
  lines = 0;
  Table t{ws, env, set, object};
  std::int32_t sets[INDEX_SCOPE_LIMIT];
  // Must come before the position arrays are filled, as they have room for just this many.
  if (OBJ_NDIM1(ws, env, set) > TABLE_POSITION_LIMIT) {
    env.run_error.msg_int[1] = TABLE_POSITION_LIMIT;
    return TABLE_TOO_MANY;
  }
  t.d = index_sets(ws, env, set, sets);
  const std::int32_t d = t.d;
  const std::int32_t c = std::clamp(columns, 0, d);
  for (std::int32_t g = 0; g < d; ++g) {
    // Positions beyond the end of order keep their own place.
    const std::int32_t own = g < static_cast<std::int32_t>(order.size())
                                 ? std::clamp(order[static_cast<std::size_t>(g)], 1, d)
                                 : g + 1;
    t.own_of[g] = own - 1;
    t.shown[g] = sets[own - 1];
    t.count[g] = member_count(ws, env, t.shown[g]);
  }
  std::int32_t w = 0, o = 0;
  for (std::int32_t g = d - c; g < d; ++g) w = std::max(w, name_width(ws, env, t.shown[g]));
  if (object > 0) w = std::max(w, t.value_width());
  for (std::int32_t g = 0; g < d - c; ++g) o = std::max(o, name_width(ws, env, t.shown[g]));
  const std::int32_t rows_positions = d - c;
  // Two blanks between neighbouring row names: 4 for three row positions, 0 for one or none.
  const std::int32_t gap = 2 * std::max(rows_positions, 1) - 2;
  const std::int32_t label = 3 + rows_positions * o + gap;
  // With line length 80, two row positions of width 5 and w = 8, this is (80 - 2 - 10 - 3) / 10 =
  // 6 columns.
  const std::int32_t per_page = (icell(env, prm::LINLEN) - gap - rows_positions * o - 3) / (w + 2);
  if (per_page < 1) return TABLE_TOO_WIDE;
  // Both start at 1, so a table without column positions still has one column of cells.
  std::int64_t cols = 1, rows = 1;
  for (std::int32_t g = 0; g < d; ++g) (g < rows_positions ? rows : cols) *= t.count[g];
  // An empty index set prints nothing and is no error.
  if (rows == 0 || cols == 0) return TABLE_OK;
  std::int32_t tuple[TABLE_POSITION_LIMIT];
  std::string line;
  auto put = [&] {
    PRINT_LINE(env, unit, line);
    ++lines;
  };
  auto right = [&](std::string_view text, std::int32_t width) {
    if (static_cast<std::int32_t>(text.size()) < width) line.append(static_cast<std::size_t>(width) - text.size(), ' ');
    line += text;
  };
  for (std::int64_t first = 0; first < cols; first += per_page) {
    const std::int64_t last = std::min<std::int64_t>(first + per_page, cols);
    // This blank line is not counted in lines, which only put advances.
    if (first > 0) PRINT_BLANK_LINES(env, unit, 1);
    for (std::int32_t g = rows_positions; g < d; ++g) {
      line.assign(static_cast<std::size_t>(label), ' ');
      for (std::int64_t k = first; k < last; ++k) {
        decode(k, t.count, rows_positions, d, tuple);
        right(primitive_member_name(ws, env, t.shown[g], tuple[g]), w + 2);
      }
      put();
    }
    for (std::int64_t r = 0; r < rows; ++r) {
      decode(r, t.count, 0, rows_positions, tuple);
      line.assign(3, ' ');
      for (std::int32_t g = 0; g < rows_positions; ++g) {
        std::string name(primitive_member_name(ws, env, t.shown[g], tuple[g]));
        // The last name gets no extra blanks, because each cell brings its own two. The row start
        // thus matches label, 3 + 7 + 5 = 15 for two names of width 5.
        if (g + 1 < rows_positions) name.resize(static_cast<std::size_t>(o) + 2, ' ');
        else name.resize(static_cast<std::size_t>(o), ' ');
        line += name;
      }
      for (std::int64_t k = first; k < last; ++k) {
        decode(k, t.count, rows_positions, d, tuple);
        const std::int32_t m = t.member_at(tuple);
        // A tuple outside the set still takes a full blank cell, which keeps later columns
        // aligned.
        if (m <= 0) right("", w + 2);
        else if (object > 0) right(value_text(env, t.value_of(m)), w + 2);
        else right("X", w + 2);
      }
      put();
    }
  }
  return TABLE_OK;
}

}  // namespace tv
