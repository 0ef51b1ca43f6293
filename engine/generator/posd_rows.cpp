/*
 * Turns each listed matrix attribute into rows at the end of the scalar model's shared code and
 * row arrays. The shape of its set is settled first, then the members are mapped through their
 * variables to columns and written as triples into one block row; a square matrix gets a second
 * pass that ties mirrored elements by equality rows. Space is reserved before anything is
 * appended, since the append helpers check no capacity, and the arrays are cut to size once the
 * whole list is done.
 */
#include "generator/posd_rows.h"

#include <algorithm>
#include <array>

#include "generator/row_scalarizer.h"
#include "generator/scalar_model.h"
#include "kernel/cmem.h"
#include "kernel/memory.h"

namespace tv {

namespace {

enum Shape : std::int32_t { NOT_USABLE = 0, SQUARE = 1, LOWER = 2, UPPER = 3 };
enum Status : std::int32_t { DONE = 0, HEAP_SHORT = 1, NOT_A_MATRIX = 2 };

// The matrix's set: two components of one size n; 0 when it is no such set.
std::int32_t matrix_size(const ModelView& view, std::int32_t attribute) {
  // attribute_set is 1-based with entry 0 unused, so its size is one past the last valid
  // attribute.
  if (attribute < 1 || attribute >= static_cast<std::int32_t>(view.attribute_set.size())) return 0;
  const SetView& s = view.sets[static_cast<std::size_t>(view.attribute_set[static_cast<std::size_t>(attribute)])];
  if (s.primitive || s.dim != 2 || s.component_count[0] != s.component_count[1]) return 0;
  return s.component_count[0];
}

// Does no checking of its own: matrix_size must have accepted the attribute first.
const SetView& matrix_set(const ModelView& view, std::int32_t attribute) {
  return view.sets[static_cast<std::size_t>(view.attribute_set[static_cast<std::size_t>(attribute)])];
}

std::int32_t set_of(const ModelView& view, std::int32_t attribute) {
  return view.attribute_set[static_cast<std::size_t>(attribute)];
}

// Room in the scalar model's code and row arrays, grown in steps while the
// rows are appended and trimmed to what they hold at the end.
struct Room {
  ScalarModel& s;
  std::int64_t code_capacity;
  std::int64_t row_capacity;

  // Room for `words` code words and `rows` rows in all; false when the heap is short.
  bool make(std::int64_t words, std::int64_t rows) {
    // The arguments are totals, not increments. Capacities start at the current counts, so the
    // first real growth reallocates: 1000 words held and 1030 asked for gives 9030, and later
    // blocks use up the slack without another allocation.
    if (words > code_capacity) {
      const std::int64_t want = std::min<std::int64_t>(words + 8000, CAP_LIMIT);
      if (words > CAP_LIMIT || CMEM_ALLOC(s.code, want * 4) != 0) return false;
      code_capacity = want;
    }
    if (rows > row_capacity) {
      const std::int64_t want = std::min<std::int64_t>(rows + 8000, CAP_LIMIT);
      // The three row arrays share one capacity, which is raised only when all of them have grown;
      // after a partial failure it still tells the size that each can hold.
      if (rows > CAP_LIMIT || CMEM_ALLOC(s.row_start, want * 4) != 0 || CMEM_ALLOC(s.row_length, want * 4) != 0 ||
          CMEM_ALLOC(s.row_type, want) != 0)
        return false;
      row_capacity = want;
    }
    return true;
  }
  bool trim() {
    // At least one element is kept, so an empty model never asks for a block of size zero.
    const std::int64_t rows = std::max(s.row_count, 1), words = std::max(s.code_count, 1);
    if (CMEM_ALLOC(s.row_start, rows * 4) != 0 || CMEM_ALLOC(s.row_length, rows * 4) != 0 ||
        CMEM_ALLOC(s.row_type, rows) != 0 || CMEM_ALLOC(s.code, words * 4) != 0)
      return false;
    s.code_capacity = s.code_count;
    return true;
  }
};

void append_word(ScalarModel& s, std::int32_t word) { heap<std::int32_t>(s.code)[s.code_count++] = word; }

void open_row(ScalarModel& s, char type, std::int32_t length) {
  // The row starts at the current end of the code, so it must be opened before its first word is
  // appended.
  heap<std::int32_t>(s.row_start)[s.row_count] = s.code_count;
  heap<std::int32_t>(s.row_length)[s.row_count] = length;
  heap<char>(s.row_type)[s.row_count] = type;
  ++s.row_count;
}

// The 0-based column of the variable of member m, -1 when it is no
// explicit variable (a data value or a variable the analysis fixed).
struct Columns {
  const ModelView& view;
  const std::int32_t* position;
  std::int32_t fixed, explicit_vars;

  std::int32_t operator()(std::int32_t attribute, std::int32_t m) const {
    const std::int32_t v = view.attribute_variable(attribute, m);
    if (v < 1 || v > view.variables) return -1;
    // With fixed = 10 and explicit_vars = 5, positions 11 to 15 give columns 0 to 4, and position
    // 10 or 16 gives -1.
    const std::int32_t p = position[v - 1];
    return p > fixed && p <= fixed + explicit_vars ? p - fixed - 1 : -1;
  }
};

}  // namespace

std::int32_t POSD_SHAPE(const ModelView& view, std::int32_t attribute) {
  if (matrix_size(view, attribute) < 1) return NOT_USABLE;
  const SetView& s = matrix_set(view, attribute);
  // A dense set holds every pair, so both triangles are there without looking at the members.
  if (s.dense) return SQUARE;
  std::int32_t shape = LOWER, side = 0;
  std::array<std::int32_t, 2> t{};
  for (std::int32_t m = 1; m <= s.count; ++m) {
    view.tuple_of(set_of(view, attribute), m, t.data());
    // Diagonal members fit either triangle and decide nothing; a set with only diagonal members
    // keeps the initial LOWER.
    if (t[0] == t[1]) continue;
    const std::int32_t here = t[1] < t[0] ? LOWER : UPPER;
    // The first off-diagonal member fixes the side, and a later one on the other side rejects the
    // set. A sparse set is therefore never SQUARE, even if it lists every pair.
    if (side == 0) shape = side = here;
    else if (here != side) return NOT_USABLE;
  }
  return shape;
}

void GENERATE_POSD_ROWS(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t& status) {
  status = DONE;
  GeneratorState& gen = env.generator;
  ScalarModel& s = gen.scalar;
  const WordList& list = env.compiler.cells.posd_list;
  if (list.count <= 0) return;
  Room room{s, s.code_count, s.row_count};
  if (!room.make(s.code_count, static_cast<std::int64_t>(s.row_count) + list.count)) {
    status = HEAP_SHORT;
    return;
  }
  const Columns column{view, block_words(ws, env, gen.var_position_id), gen.tables.nfixed, gen.explicit_vars};
  std::array<std::int32_t, 2> t{};
  for (std::int32_t k = 0; k < list.count; ++k) {
    const std::int32_t a = block_words(ws, env, list.id)[k];
    const std::int32_t shape = POSD_SHAPE(view, a);
    if (shape == NOT_USABLE) {
      status = NOT_A_MATRIX;
      return;
    }
    const std::int32_t n = matrix_size(view, a);
    const std::int32_t set = set_of(view, a);
    const std::int32_t members = matrix_set(view, a).count;
    // Upper bound for the block: three header words and three per member. The sums are formed in
    // 64 bits so that a huge set fails the limit test instead of wrapping.
    if (!room.make(static_cast<std::int64_t>(s.code_count) + 3LL * members + 3,
                   static_cast<std::int64_t>(s.row_count) + 1)) {
      status = HEAP_SHORT;
      return;
    }
    // The block: its dimension, its element count, then one triple per
    // element of the lower triangle (variable, row, column; 0-based).
    const std::int32_t row = s.row_count;
    // The length is unknown until the triples are counted; it and the element count, appended as 0
    // below, are filled in after the loop.
    open_row(s, 'G', 0);
    const std::int32_t first = s.code_count;
    append_word(s, sc::POSD);
    append_word(s, n);
    append_word(s, 0);
    std::int32_t elements = 0;
    for (std::int32_t m = 1; m <= members; ++m) {
      view.tuple_of(set, m, t.data());
      const std::int32_t i = t[0], j = t[1];
      const std::int32_t col = column(a, m);
      // Tested before the upper half of a square matrix is skipped, so those elements must be
      // explicit variables too.
      if (col < 0) {
        status = NOT_A_MATRIX;
        return;
      }
      if (shape == SQUARE && i < j) continue;
      const bool upper = shape == UPPER;
      append_word(s, col);
      // An upper matrix is transposed into the lower triangle: member (1, 3) is written as row 2,
      // column 0.
      append_word(s, (upper ? j : i) - 1);
      append_word(s, (upper ? i : j) - 1);
      ++elements;
    }
    heap<std::int32_t>(s.code)[first + 2] = elements;
    // For a square matrix with n = 3, six of the nine members are written, giving a length of 21
    // where 30 words were reserved.
    heap<std::int32_t>(s.row_length)[row] = 3 * elements + 3;
    ++gen.posd_rows;
    if (shape != SQUARE) continue;
    // A square matrix is symmetric: element (i, j) equals element (j, i).
    for (std::int32_t m = 1; m <= members; ++m) {
      view.tuple_of(set, m, t.data());
      // Only members above the diagonal open a row, so each pair is tied once: n = 3 gives three
      // rows.
      if (t[0] >= t[1]) continue;
      const std::array<std::int32_t, 2> mirror{t[1], t[0]};
      const std::int32_t other = view.member_of(set, mirror.data());
      // col needs no test here, because the first pass has already rejected a member without a
      // column.
      const std::int32_t col = column(a, m), mirror_col = other > 0 ? column(a, other) : -1;
      if (mirror_col < 0) {
        status = NOT_A_MATRIX;
        return;
      }
      if (!room.make(static_cast<std::int64_t>(s.code_count) + 5, static_cast<std::int64_t>(s.row_count) + 1)) {
        status = HEAP_SHORT;
        return;
      }
      // The five words compute x(i, j) - x(j, i), which the row type E holds at zero.
      open_row(s, 'E', 5);
      append_word(s, sc::PUSHVAR);
      append_word(s, col);
      append_word(s, sc::PUSHVAR);
      append_word(s, mirror_col);
      append_word(s, sc::MINUS);
      ++gen.extra_rows;
    }
  }
  if (!room.trim()) status = HEAP_SHORT;
}

}  // namespace tv
