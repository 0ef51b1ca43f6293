/*
 * Draws the nonzero structure of the loaded model as text and supplies the permutation, names and
 * row-wise cells this takes. PICTURE_REPORT reads the model back first, because PICTURE_CELLS and
 * the grid use the blocks of that read-back. It then calls GETPERM when a method is given, GETNOPT
 * for the names and PICTURE_CELLS for the entries, and prints the columns page by page. Results
 * travel as workspace block ids that the caller releases. Three row numberings meet here: library
 * constraint i from 0, read-back row i + 1 with the objective at 0, and the engine row that names
 * are looked up by.
 */
#include "solver/picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "generator/solver_model.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "model/model_maps.h"
#include "model/model_names.h"
#include "solver/solver_params.h"

namespace tv {

namespace {

// The zeros stand for an empty model: GETNOPT and PICTURE_CELLS fall back to them when the library
// query fails, so they return empty results instead of an error.
struct Dimensions {
  std::int32_t cols = 0, cons = 0;
};

int dimensions(const TVKTYPE& env, Dimensions& d) { return PXGETDIMENSIONS_COUNT_F(env.run.px_model, d.cols, d.cons); }

// Asks for at least one word, so that a model without columns, constraints or entries still gets a
// block. The error code is reduced to a bool, and each caller chooses its own status for it.
bool int_block(std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int64_t n) {
  std::int32_t err = 0;
  std::int64_t size = std::max<std::int64_t>(n, 1);
  SETBLK(BT_INT, size, ws, env, id, err);
  return err == 0;
}

// The name of library column j or of read-back row k (0 the objective, i + 1
// library constraint i), blanks removed.
std::string column_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t j) {
  std::int32_t v = MAPSOLVERVAR(ws, env, j);
  // A column that maps to no model variable is numbered after the model's own. With 10 variables
  // and 12 explicit columns, library column 12 becomes variable 10 + 12 - 12 + 1 = 11.
  if (v == 0) v = env.compiler.tables.vars.count + j - env.generator.explicit_vars + 1;
  std::string name(static_cast<std::size_t>(std::max(icell(env, prm::LINLEN), 1)), ' ');
  VAR_NAME(ws, env, v, name.data(), static_cast<std::int32_t>(name.size()));
  // Blanks inside the name go as well as the padding, so the size of the string is the exact
  // length that GETNOPT adds up.
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
}

std::string row_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t r) {
  std::string name(static_cast<std::size_t>(std::max(icell(env, prm::LINLEN), 1)), ' ');
  ROW_NAME(ws, env, r, name.data(), static_cast<std::int32_t>(name.size()));
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
}

// The engine row of every read-back row: entry 0 the objective, entry i + 1
// library constraint i (engine-made rows numbered after the model's own;
// the dummy row 0).
std::vector<std::int32_t> rows_of_read_back(std::int32_t* ws, const TVKTYPE& env, std::int32_t cons) {
  std::vector<std::int32_t> rows(static_cast<std::size_t>(cons) + 1, 0);
  rows[0] = env.generator.objective_row;
  const std::vector<std::int32_t> engine = ENGINE_ROWS(ws, env, cons);
  std::int32_t extra = env.compiler.tables.row_count;
  for (std::int32_t i = 0; i < cons; ++i) {
    std::int32_t r = engine[static_cast<std::size_t>(i)];
    // Constraints without an engine row take the numbers after row_count in library order. With
    // row_count 5 and engine rows 0, 2, 0 the result is 6, 2, 7; with a dummy row the first stays
    // 0 and the third becomes 6.
    if (r == 0 && !(i == 0 && env.generator.scalar.dummy_row != 0)) r = ++extra;
    rows[static_cast<std::size_t>(i) + 1] = r;
  }
  return rows;
}

// Work blocks released on every way out.
struct Blocks {
  // Holds the addresses of the ids, not their values, so a block obtained after construction is
  // released too. The ids must therefore be declared before this object and outlive it.
  TVKTYPE& env;
  std::vector<std::int32_t*> ids;
  ~Blocks() {
    for (std::int32_t* id : ids) RLSBLK(env, *id);
  }
};

}  // namespace

// Whole numbers are picked out first: 7 and -7 both give '7', while 7.5 goes on to the bounds and
// gives 'A'. The sign is lost here, and picture_row writes it separately.
char PICTURE_LETTER(double value) {
  const double x = std::fabs(value);
  if (x >= 1.0 && x <= 9.0 && x == std::floor(x)) return static_cast<char>('0' + static_cast<int>(x));
  if (x >= 1e6) return 'G';
  static constexpr double BOUNDS[] = {1e-6, 1e-5, 1e-4, 1e-3, 0.01, 0.1, 1.0, 10.0, 100.0, 1000.0, 1e4, 1e5, 1e6};
  static constexpr char LETTERS[] = "ZYXWVUTABCDEF";
  // The first bound above x decides, so the bounds must stay ascending and in step with the
  // letters. Bounds are exclusive: 0.05 is below 0.1 and gives 'U', 10 is not below 10 and gives
  // 'B', and 0 gives 'Z'.
  for (int k = 0; k < 13; ++k)
    if (x < BOUNDS[k]) return LETTERS[k];
  return 'Z';  // a NaN
}

// Sizes the four blocks from the library's dimensions, then lets the library fill them, either by
// the triangular ordering or by a block decomposition. On failure the blocks already obtained are
// not released here; the ids stay with the caller, as PICTURE_REPORT does with its Blocks object.
void GETPERM(std::int32_t* ws, TVKTYPE& env, std::int32_t method, std::int32_t requested, std::int32_t& blocks,
             std::int32_t& a, std::int32_t& b, std::int32_t& c, std::int32_t& d, std::int32_t& status) {
  status = 0;
  blocks = 0;
  const char permuting[] = "Permuting matrix...";
  host().SETPANE0LOCK2(&env, permuting, static_cast<int>(sizeof permuting - 1));
  // The destructor ends the pane lock on every return below, the error returns included.
  struct Unlock {
    ~Unlock() { host().SETPANE0UNLOCK("", 0); }
  } unlock;
  Dimensions dim;
  if (const int rc = dimensions(env, dim); rc != 0) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set("PXgetDimensions");
    status = 2;
    return;
  }
  // The arrays for columns (a, c) and constraints (b, d) differ in length, so swapping ids here or
  // in the library calls would overrun a block whenever the model is not square.
  if (!int_block(ws, env, c, dim.cols) || !int_block(ws, env, d, dim.cons) || !int_block(ws, env, a, dim.cols) ||
      !int_block(ws, env, b, dim.cons)) {
    status = 1;
    return;
  }
  const std::int64_t model = env.run.px_model;
  auto words = [&](std::int32_t id) { return block_words(ws, env, id); };
  // Stores the library's code and the routine name where the error message picks them up, and sets
  // status 2. The caller of the lambda still has to return.
  auto failed = [&](int rc, const char* routine) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set(routine);
    status = 2;
  };
  if (method == 1) {
    if (const int rc = PXFINDLTF_F(model, words(a), words(b), words(c), words(d)); rc != 0) failed(rc, "PXfindLTF");
    return;
  }
  // Methods 2 and 3 become decompositions 1 and 2, while 4 and 5 pass unchanged. No method leads
  // to decomposition 3.
  const std::int32_t decomposition = method == 2 ? 1 : method == 3 ? 2 : method;
  // The decomposition is set on the library environment and then on the model, before the
  // structure is requested; a failure of either ends the ordering with status 2.
  if (const int rc = PXSETENVINTPARAMETER_F(env.run.px_env, PX_PARAM_BLOCK_DECOMPOSITION, decomposition); rc != 0)
    return failed(rc, "PXsetEnvIntParameter");
  if (const int rc = PXSETMODELINTPARAMETER_F(model, PX_PARAM_BLOCK_DECOMPOSITION, decomposition); rc != 0)
    return failed(rc, "PXsetModelIntParameter");
  // The user's blocks have to be loaded before the structure is requested below. The loader's
  // status is handed on unchanged.
  if (method == 5) {
    std::int32_t st = 0;
    LOAD_BLOCK_STRUCTURE(ws, env, st);
    if (st != 0) {
      status = st;
      return;
    }
  }
  std::int32_t wanted = requested;
  // A failure here or in the count query means that no partition was found. It gives status 3 and
  // stores no library code, unlike the failures above.
  if (PXDISPLAYBLOCKSTRUCTURE_F(model, wanted, words(a), words(b), words(c), words(d)) != 0) {
    status = 3;
    return;
  }
  std::int32_t found = 0;
  if (PXGETBLOCKSTRUCTURE_COUNT_F(model, found) != 0) {
    status = 3;
    return;
  }
  blocks = found - 1;
}

// The library writes straight into the caller's arrays, so they must already have room for every
// constraint and column. The block count and type are required by the call and then dropped.
void GETPERMBLOCKS(std::int32_t*, TVKTYPE& env, std::int32_t* row_block, std::int32_t* column_block,
                   std::int32_t& status) {
  status = 0;
  std::int32_t blocks = 0, type = 0;
  if (const int rc = PXGETBLOCKSTRUCTURE_F(env.run.px_model, blocks, row_block, column_block, type); rc != 0) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set("PXgetBlockStructure");
    status = 2;
  }
}

// Collects the names as strings first, because the character block can be sized only once their
// total length is known. For the names AB and C the text is "ABC" and the ends are 2 and 3.
void GETNOPT(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t& text_id, std::int32_t& end_id,
             std::int32_t& count, std::int32_t& longest, std::int32_t& status) {
  status = 0;
  count = longest = 0;
  Dimensions dim;
  if (dimensions(env, dim) != 0) dim = {};
  std::vector<std::string> names;
  if (kind == 1) {
    for (std::int32_t j = 0; j < dim.cols; ++j) names.push_back(column_name(ws, env, j));
  } else {
    const std::vector<std::int32_t> rows = rows_of_read_back(ws, env, dim.cons);
    // Entry 0 is skipped when the model has no objective row. The dummy row keeps its place in the
    // list, so that PictureGrid::row_name can find a name by read-back row alone; order_grid is
    // what leaves it out of the picture.
    for (std::size_t k = rows[0] == 0 ? 1 : 0; k < rows.size(); ++k) names.push_back(row_name(ws, env, rows[k]));
  }
  std::int64_t characters = 0;
  for (const std::string& n : names) characters += static_cast<std::int64_t>(n.size());
  std::int64_t size = std::max<std::int64_t>(characters, 1);
  SETBLK(BT_CHAR, size, ws, env, text_id, status);
  if (status != 0) return;
  // Without the ends the text cannot be divided into names, so the text block is given back before
  // the error return.
  if (!int_block(ws, env, end_id, static_cast<std::int64_t>(names.size()))) {
    status = 2;
    RLSBLK(env, text_id);
    return;
  }
  char* text = reinterpret_cast<char*>(block_words(ws, env, text_id));
  std::int32_t* ends = block_words(ws, env, end_id);
  std::int64_t at = 0;
  for (const std::string& n : names) {
    std::copy(n.begin(), n.end(), text + at);
    at += static_cast<std::int64_t>(n.size());
    ends[count++] = static_cast<std::int32_t>(at);
    longest = std::max(longest, static_cast<std::int32_t>(n.size()));
  }
}

void PICTURE_CELLS(std::int32_t* ws, TVKTYPE& env, std::int32_t& starts_id, std::int32_t& columns_id,
                   std::int32_t& entries_id, std::int32_t& status) {
  status = 0;
  const GeneratorState& g = env.generator;
  Dimensions dim;
  // A failed query or a read-back without column starts is treated as a model without entries: the
  // result is an empty objective row and status 0.
  if (dimensions(env, dim) != 0 || g.solver_model_id[SMB_STARTS] <= 0) dim = {};
  const std::int32_t rows = dim.cons + 1;
  // The column starts are 1-based, so the start after the last column, less one, is the number of
  // entries.
  const std::int32_t entries = dim.cols > 0 ? block_words(ws, env, g.solver_model_id[SMB_STARTS])[dim.cols] - 1 : 0;
  if (!int_block(ws, env, starts_id, rows + 1) || !int_block(ws, env, columns_id, entries) ||
      !int_block(ws, env, entries_id, entries)) {
    RLSBLK(env, starts_id);
    RLSBLK(env, columns_id);
    RLSBLK(env, entries_id);
    status = 1;
    return;
  }
  std::int32_t* start = block_words(ws, env, starts_id);
  std::fill_n(start, rows + 1, 0);
  // With every start at 1 each row spans an empty range, and callers need no special case.
  if (entries <= 0) {
    std::fill_n(start, rows + 1, 1);
    return;
  }
  const std::int32_t* col_start = block_words(ws, env, g.solver_model_id[SMB_STARTS]);
  const std::int32_t* code = block_words(ws, env, g.solver_model_id[SMB_CODES]);
  // Counting sort: the entries of each row, the 1-based row starts, then
  // each entry at the next free place of its row (so in column order).
  auto row_of = [&](std::int32_t e) { return std::abs(code[e]) - 1; };
  // Counts go one place up, so that the running sum turns them into starts. Codes 1, 2, -2 in two
  // rows give the counts 0, 1, 2 and then the starts 1, 2, 4: row 0 owns cell 1, row 1 owns cells
  // 2 and 3.
  for (std::int32_t e = 0; e < entries; ++e) ++start[row_of(e) + 1];
  start[0] = 1;
  for (std::int32_t k = 1; k <= rows; ++k) start[k] += start[k - 1];
  // The fill advances this copy, because the starts themselves are part of the result and must not
  // move.
  std::vector<std::int32_t> next(start, start + rows);
  std::int32_t* column = block_words(ws, env, columns_id);
  std::int32_t* entry = block_words(ws, env, entries_id);
  for (std::int32_t j = 0; j < dim.cols; ++j)
    for (std::int32_t e = col_start[j] - 1; e < col_start[j + 1] - 1; ++e) {
      const std::int32_t at = next[static_cast<std::size_t>(row_of(e))]++ - 1;
      column[at] = j;
      entry[at] = e + 1;
    }
}

namespace {

// The picture's grid: the names and cells from the blocks of GETNOPT and
// PICTURE_CELLS, the rows and columns in display order, and the loaded
// model's values, row types and right-hand sides.
struct PictureGrid {
  std::int32_t* ws;
  TVKTYPE& env;
  std::int32_t col_text, col_end, row_text, row_end, columns, entries;
  std::int32_t col_longest = 0, bw = 0;  // the longest column name; the width of the row names
  bool has_objective = false, maximize = false;
  std::vector<std::int32_t> display{};    // the display rows: read-back rows (0 the objective)
  std::vector<std::int32_t> position{};   // per column: its display position
  std::vector<std::int32_t> column_at{};  // per display position: its column
  const std::int32_t *start = nullptr, *code = nullptr, *types = nullptr;
  const double *value = nullptr, *rhs = nullptr;

  // The end of the previous name is the start of this one, and the first name starts at 0. Block
  // addresses are looked up on each call instead of being kept in the grid.
  std::string text_of(std::int32_t text_id, std::int32_t end_id, std::int32_t k) const {
    const char* t = reinterpret_cast<const char*>(block_words(ws, env, text_id));
    const std::int32_t* ends = block_words(ws, env, end_id);
    const std::int32_t from = k == 0 ? 0 : ends[k - 1];
    return std::string(t + from, t + ends[k]);
  }
  // A read-back row's name: the objective is the names' first when present.
  std::string row_name(std::int32_t k) const { return text_of(row_text, row_end, has_objective ? k : k - 1); }
  std::string column_name(std::int32_t at) const {
    return text_of(col_text, col_end, column_at[static_cast<std::size_t>(at)]);
  }
};

// The display order: read-back rows (0 the objective, i + 1 constraint i),
// the dummy row left out; with a permutation (blocks b and c of GETPERM)
// the constraints and columns in its order.
void order_grid(const TVKTYPE& env, const Dimensions& dim, const std::int32_t* row_order, const std::int32_t* col_order,
                PictureGrid& grid) {
  if (grid.has_objective) grid.display.push_back(0);
  for (std::int32_t k = 0; k < dim.cons; ++k) {
    const std::int32_t i = row_order != nullptr ? row_order[k] : k;
    // The dummy is tested by its library index, not by its place in the loop, since a permutation
    // may put constraint 0 anywhere.
    if (i == 0 && env.generator.scalar.dummy_row != 0) continue;
    grid.display.push_back(i + 1);
  }
  grid.position.resize(static_cast<std::size_t>(dim.cols));
  grid.column_at.resize(static_cast<std::size_t>(dim.cols));
  for (std::int32_t j = 0; j < dim.cols; ++j)
    grid.position[static_cast<std::size_t>(j)] = col_order != nullptr ? col_order[j] : j;
  // Inverts the positions, which must therefore be a permutation of 0 .. cols - 1. Positions 2, 0,
  // 1 give the columns 1, 2, 0 from left to right.
  for (std::int32_t j = 0; j < dim.cols; ++j)
    grid.column_at[static_cast<std::size_t>(grid.position[static_cast<std::size_t>(j)])] = j;
}

// The column names of display positions first .. first + p - 1, written
// downwards and flush with the grid.
void print_column_heads(const PictureGrid& grid, std::int64_t unit, std::int32_t first, std::int32_t p) {
  // The offset matches the lines of picture_row: two blanks, the name field, the colon and the
  // sign place of the first column make bw + 4. Changing one layout means changing the other.
  const std::int32_t grid_at = grid.bw + 4;  // the first column's print position
  for (std::int32_t h = 0; h < grid.col_longest; ++h) {
    std::string line(static_cast<std::size_t>(grid_at), ' ');
    for (std::int32_t k = 0; k < p; ++k) {
      const std::string name = grid.column_name(first + k);
      // Short names start lower so that they all end on the last heading line. With a longest name
      // of 3, AB has a blank, then A, then B.
      const std::int32_t skip = grid.col_longest - static_cast<std::int32_t>(name.size());
      line += h >= skip ? name[static_cast<std::size_t>(h - skip)] : ' ';
      line += ' ';
    }
    PRINT_LINE(grid.env, unit, line);
  }
}

// Display row v (number v + 1) over the columns at first .. first + p - 1:
// its name, a letter per entry ('?' for a nonlinear one), guide marks every
// third or sixth place, and on the last page its sense and right-hand side.
std::string picture_row(const PictureGrid& grid, std::size_t v, std::int32_t first, std::int32_t p, bool last) {
  const std::int32_t k = grid.display[v];
  const std::int32_t number = static_cast<std::int32_t>(v) + 1;
  std::string name = grid.row_name(k);
  if (static_cast<std::int32_t>(name.size()) < grid.bw)
    name.insert(0, static_cast<std::size_t>(grid.bw) - name.size(), ' ');
  std::string cells(static_cast<std::size_t>(2 * p + 1), ' ');  // one place before the first column
  const std::int32_t step = number % 3 == 0 ? 3 : 6;
  // Marks are written first so that entries can overwrite them. Step 6 marks every third column;
  // step 3 also marks the sign places halfway between those.
  for (std::int32_t q = 0; q < 2 * p; q += step) cells[static_cast<std::size_t>(q) + 1] = '\'';
  const std::int32_t* columns = block_words(grid.ws, grid.env, grid.columns);
  const std::int32_t* entries = block_words(grid.ws, grid.env, grid.entries);
  for (std::int32_t e = grid.start[k] - 1; e < grid.start[k + 1] - 1; ++e) {
    const std::int32_t at = grid.position[static_cast<std::size_t>(columns[e])] - first;
    if (at < 0 || at >= p) continue;
    const std::int32_t entry = entries[e] - 1;
    double x = grid.value[entry];
    // The objective's sign is turned back when maximizing, before both the letter and the minus
    // sign are chosen.
    if (k == 0 && grid.maximize) x = -x;
    const std::size_t place = static_cast<std::size_t>(2 * at) + 1;
    if (grid.code[entry] < 0) {
      cells[place] = '?';
    } else {
      cells[place] = PICTURE_LETTER(x);
      if (x < 0.0) cells[place - 1] = '-';
    }
  }
  std::string line = "  " + name + ":" + cells;
  if (!last) return line;
  line += ' ';
  if (k == 0) return line + (grid.maximize ? "MAX" : "MIN");
  // Row types and right-hand sides are indexed by read-back row k, not by display row v, so they
  // stay with their row under a permutation.
  const std::int32_t t = grid.types[k];
  line += t == 0 ? '=' : t == 1 ? '<' : t == -1 ? '>' : ' ';
  const double r = grid.rhs[k];
  line += r < 0.0 ? '-' : ' ';
  // Zero is written out because PICTURE_LETTER would give it 'Z', the same as a tiny value.
  line += r == 0.0 ? '0' : PICTURE_LETTER(r);
  return line;
}

}  // namespace

void PICTURE_REPORT(std::int32_t* ws, TVKTYPE& env, std::int32_t method, std::int32_t requested) {
  // The picture is drawn from the read-back of the loaded model.
  std::int32_t read = 0;
  SOLVER_MODEL_READ_BACK(ws, env, read);
  if (read == 1) return ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
  if (read != 0) return ERRMSH(ws, env, Msg::ApiError);
  const GeneratorState& g = env.generator;
  std::int32_t a = 0, b = 0, c = 0, d = 0, col_text = 0, col_end = 0, row_text = 0, row_end = 0, starts = 0,
               columns = 0, entries = 0;
  // Declared before the first block is requested, so each early return below releases what has
  // been obtained.
  Blocks release{env, {&a, &b, &c, &d, &col_text, &col_end, &row_text, &row_end, &starts, &columns, &entries}};
  if (method >= 1) {
    host().WINDOZ();
    std::int32_t blocks = 0, status = 0;
    GETPERM(ws, env, method, requested, blocks, a, b, c, d, status);
    if (status == 1) return ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    if (status == 2) return ERRMSH(ws, env, Msg::ApiError);
    if (status == 3) return ERRMSH(ws, env, Msg::BlockPartitionNotFound);
  }
  std::int32_t n_cols = 0, col_longest = 0, n_rows = 0, row_longest = 0, st = 0;
  GETNOPT(ws, env, 1, col_text, col_end, n_cols, col_longest, st);
  if (st == 0) GETNOPT(ws, env, 2, row_text, row_end, n_rows, row_longest, st);
  if (st == 0) PICTURE_CELLS(ws, env, starts, columns, entries, st);
  if (st != 0) return ERRMSH(ws, env, Msg::GeneratorOutOfMemory);

  Dimensions dim;
  dimensions(env, dim);
  const std::int32_t linlen = icell(env, prm::LINLEN);
  PictureGrid grid{ws, env, col_text, col_end, row_text, row_end, columns, entries};
  grid.col_longest = col_longest;
  grid.bw = std::min(row_longest, linlen / 2);
  grid.has_objective = g.objective_row != 0;
  // The two orders run in opposite directions: b lists the constraint at each display place,
  // whereas c gives the display place of each column. order_grid copies both into its own vectors.
  order_grid(env, dim, method >= 1 ? block_words(ws, env, b) : nullptr, method >= 1 ? block_words(ws, env, c) : nullptr,
             grid);
  grid.start = block_words(ws, env, starts);
  // Values and codes may be null; picture_row reads them only inside its loop over entries.
  grid.value = g.solver_model_id[SMB_VALUES] > 0
                   ? reinterpret_cast<const double*>(block_words(ws, env, g.solver_model_id[SMB_VALUES]))
                   : nullptr;
  grid.code = g.solver_model_id[SMB_CODES] > 0 ? block_words(ws, env, g.solver_model_id[SMB_CODES]) : nullptr;
  grid.rhs = reinterpret_cast<const double*>(block_words(ws, env, g.solver_model_id[SMB_RHS]));
  grid.types = block_words(ws, env, g.solver_model_id[SMB_ROW_TYPES]);
  grid.maximize = grid.types[0] == -1;
  const std::int64_t unit = env.io.output_unit;

  // Page by page: as many columns as the line holds (two places each).
  std::int32_t first = 0;
  // A model without columns still gets one page, with its row names, senses and right-hand sides;
  // the break below ends it.
  while (first < dim.cols || (first == 0 && dim.cols == 0)) {
    // The margin takes bw + 3 places and each column two. With a line length of 85 and bw 8, a
    // page holds (85 - 8 - 3) / 2 = 37 columns; a line that is too short still gets one, so the
    // loop advances.
    std::int32_t p = std::min(dim.cols - first, std::max((linlen - grid.bw - 3) / 2, 1));
    bool last = first + p >= dim.cols;
    if (last && linlen < grid.bw + 7 && p > 2) {
      p -= 2;
      last = false;
    }
    PRINT_BLANK_LINES(env, unit, 1);
    print_column_heads(grid, unit, first, p);
    PRINT_BLANK_LINES(env, unit, 1);
    for (std::size_t v = 0; v < grid.display.size(); ++v) PRINT_LINE(env, unit, picture_row(grid, v, first, p, last));
    if (dim.cols == 0) break;
    first += p;
  }
  PRINT_BLANK_LINES(env, unit, 1);
  host().PRINTB();
}

}  // namespace tv
