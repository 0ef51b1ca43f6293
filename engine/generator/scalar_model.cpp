#include "generator/scalar_model.h"

#include <malloc.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "binding/binding.h"
#include "generator/row_buffer.h"
#include "generator/row_scalarizer.h"
#include "kernel/cmem.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/run_clock.h"
#include "kernel/run_time.h"
#include "kernel/stop_check.h"
#include "kernel/thread_count.h"
#include "kernel/untouched_pages.h"
#include "model/stochastic_data.h"
#include "model/model_state.h"
#include "model/model_tables.h"

namespace tv {
namespace {

constexpr std::int32_t ROWS_PER_POLL = 256;
// A row whose top-level sum is long is scalarized in pieces on every thread
// (SumPiece): from that many members of the sum, in pieces of so many. The
// sizes do not depend on the thread count, and the row's words are the same
// whichever way it is scalarized.
std::int32_t g_split_minimum = 32768;
std::int32_t g_piece_members = 16384;
bool g_sum_kernels = true;
std::int64_t g_room_words = 0, g_room_constants = 0;
bool g_scalar_model_kept = false;

// Allocates (or resizes) a heap array of n elements of T; false when short.
template <typename T>
bool heap_array(std::int64_t& cell, std::int64_t n) {
  return CMEM_ALLOC(cell, std::max<std::int64_t>(n, 1) * static_cast<std::int64_t>(sizeof(T))) == 0;
}

std::int32_t* row_table(std::int32_t* ws, const TVKTYPE& env, RowIntTable t) {
  return block_words(ws, env, env.generator.tables.row_int_id[t]);
}

// The frame of row r: its values and their count (the second half of a
// named row's entries).
const std::int32_t* frame_of(const std::int32_t* starts, const std::int32_t* halves, const std::int32_t* values,
                             std::int32_t r, std::int32_t& length) {
  const std::int32_t a = starts[r - 1], b = starts[r];
  length = b - a;
  const std::int32_t* f = values != nullptr ? values + (a - 1) : nullptr;
  if (length > 0 && halves[r - 1] > 0) {
    length /= 2;
    f += length;
  }
  return f;
}

// The solver library's words of one row, with its constant operands moved to
// the model's constants from `offset` on (a row without constants is a copy).
void relocate(const std::int32_t* from, std::int32_t n, std::int32_t* to, std::int32_t offset, bool constants) {
  if (!constants) {
    std::copy_n(from, n, to);
    return;
  }
  for (std::int32_t p = 0; p < n; ++p) {
    const std::int32_t w = from[p];
    to[p] = w;
    if (p + 1 >= n) break;
    switch (w) {
      case sc::PUSHNUM:
        to[p + 1] = from[p + 1] + offset;
        ++p;
        break;
      case sc::PUSHVAR:
      case sc::PUSHRNDV:
      case sc::MARKER:
      case sc::MAX:
      case sc::MIN:
      case sc::USER:
      case sc::MULTINV:
        to[p + 1] = from[p + 1];
        ++p;
        break;
      default: break;
    }
  }
}

char row_letter(std::int32_t type) { return type == -1 ? 'G' : type == 1 ? 'L' : 'E'; }

}  // namespace

void SET_ROW_PIECE_SIZES(std::int32_t split_minimum, std::int32_t piece_members) {
  g_split_minimum = std::max(split_minimum, 1);
  g_piece_members = std::max(piece_members, 1);
}

void SET_ROW_REGION_ROOM(std::int64_t words, std::int64_t constants) {
  g_room_words = std::max<std::int64_t>(words, 0);
  g_room_constants = std::max<std::int64_t>(constants, 0);
}

void SET_SUM_KERNELS(bool on) { g_sum_kernels = on; }

void SET_SCALAR_MODEL_KEPT(bool on) { g_scalar_model_kept = on; }

bool SCALAR_MODEL_KEPT() { return g_scalar_model_kept; }

void RELEASE_LOADED_SCALAR_MODEL(TVKTYPE& env) {
  if (g_scalar_model_kept) return;
  ScalarModel& s = env.generator.scalar;
  for (std::int64_t* cell :
       {&s.constants, &s.code, &s.row_start, &s.row_length, &s.row_type, &s.var_type, &s.lower, &s.upper})
    CMEM_RELEASE(*cell);
  s.code_count = s.code_capacity = s.constant_count = s.constant_capacity = 0;
}

void RLS_SCALAR_MODEL(TVKTYPE& env) { release_scalar_model(env); }

void FREE_CONVEX_ROW_LISTS(TVKTYPE& env) { release_convex_rows(env); }

void ADD_CONVEX_ROW(TVKTYPE& env, std::int32_t row, std::int32_t convexity, std::int32_t& status) {
  status = 0;
  ConvexRows& c = env.generator.convex;
  if (c.count >= c.capacity) {
    const std::int32_t capacity = std::max(2 * c.capacity, 256);
    if (!heap_array<std::int32_t>(c.rows, capacity) || !heap_array<std::int32_t>(c.kinds, capacity)) {
      status = 1;
      return;
    }
    c.capacity = capacity;
  }
  heap<std::int32_t>(c.rows)[c.count] = row;
  heap<std::int32_t>(c.kinds)[c.count] = convexity;
  ++c.count;
}

std::int32_t SET_CONVEX_ROWS(std::int32_t* ws, TVKTYPE& env) {
  const ConvexRows& c = env.generator.convex;
  const GeneratedTables& g = env.generator.tables;
  const std::int32_t* position = row_table(ws, env, RT_POSITION);
  for (std::int32_t k = 0; k < c.count; ++k) {
    const std::int32_t r = heap<std::int32_t>(c.rows)[k];
    std::int32_t index = position[r - 1] - g.nfixed - 1 - (env.generator.objective_row != 0 ? 1 : 0) +
                         env.generator.scalar.dummy_row;
    const std::int32_t kind = heap<std::int32_t>(c.kinds)[k];
    const std::int32_t property = kind == 1 ? 3 : kind == 2 ? 4 : -100;
    const int rc = PXSETCONSTRAINTPROPERTY_F(env.run.px_model, index, property);
    if (rc != 0) return rc;
  }
  return 0;
}

void BUILDVTYPEARRAY_P(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  GeneratorState& gen = env.generator;
  ScalarModel& s = gen.scalar;
  // The random variables of a stochastic model are no columns.
  const std::int32_t v = solver_columns(env);
  const VariableTables& t = env.compiler.tables.vars;
  const std::int32_t* order = block_words(ws, env, gen.var_order_id);
  const std::int32_t* types = block_words(ws, env, t.int_id[VT_TYPE]);
  const auto* lower = reinterpret_cast<const double*>(block_words(ws, env, t.real_id[VT_LOWER]));
  const auto* upper = reinterpret_cast<const double*>(block_words(ws, env, t.real_id[VT_UPPER]));
  const double inf = env.constants.infinity > 0.0 ? env.constants.infinity : ENGINE_INFINITY;
  const std::int32_t f = gen.tables.nfixed;
  // The tables' pages never written read as zeros and are not read (reading
  // would map the system's zero page there, page by page).
  const auto entries = static_cast<std::size_t>(std::max(t.count, 0));
  const UntouchedPages pages;
  const std::vector<char> lower_pages = pages.touched(lower, sizeof *lower, entries);
  const std::vector<char> upper_pages = pages.touched(upper, sizeof *upper, entries);
  const std::vector<char> type_pages = pages.touched(types, sizeof *types, entries);
  auto entry = [](const std::vector<char>& touched, const auto* table, std::int32_t x) {
    const auto i = static_cast<std::size_t>(x - 1);
    return UntouchedPages::may_hold(touched, table, i) ? table[i] : std::remove_cvref_t<decltype(table[i])>{};
  };
  // Column j's type and bounds.
  auto column = [&](std::int32_t j, double& l, double& u) {
    const std::int32_t x = order[f + j - 1];
    l = entry(lower_pages, lower, x);
    u = UPPER_OF(entry(upper_pages, upper, x));
    if (l == 0.0 && u == -inf) {
      l = -inf;
      u = inf;
    }
    if (entry(type_pages, types, x) != VAR_TYPE_INTEGER) return 'C';
    return l == 0.0 && u == 1.0 ? 'B' : 'I';
  };
  const std::int32_t threads = v > 100 ? THREAD_COUNT(env) : 1;
  const std::int32_t t0 = CLOCK_HSEC();
  // Types and lower bounds that are all the library's own defaults
  // (continuous, 0) are not handed over: the arrays are neither made nor
  // filled.
  std::int32_t integers = 0, binaries = 0;
  bool lowered = false;
#pragma omp parallel for schedule(dynamic, 16384) num_threads(threads) reduction(+ : integers, binaries) reduction(|| : lowered)
  for (std::int32_t j = 1; j <= v; ++j) {
    double l = 0.0, u = 0.0;
    const char type = column(j, l, u);
    if (type != 'C') ++integers;
    if (type == 'B') ++binaries;
    lowered = lowered || l != 0.0 || std::signbit(l);
  }
  CMEM_RELEASE(s.var_type);
  CMEM_RELEASE(s.lower);
  if ((integers > 0 && !heap_array<char>(s.var_type, v + 1)) || (lowered && !heap_array<double>(s.lower, v + 1)) ||
      !heap_array<double>(s.upper, v + 1)) {
    status = 2;
    return;
  }
  s.var_count = v + 1;
  char* vt = s.var_type != 0 ? heap<char>(s.var_type) : nullptr;
  double* lo = s.lower != 0 ? heap<double>(s.lower) : nullptr;
  double* up = heap<double>(s.upper);
#pragma omp parallel for schedule(dynamic, 16384) num_threads(threads)
  for (std::int32_t j = 1; j <= v; ++j) {
    double l = 0.0, u = 0.0;
    const char type = column(j, l, u);
    if (vt != nullptr) vt[j - 1] = type;
    if (lo != nullptr) lo[j - 1] = l;
    up[j - 1] = u;
  }
  if (vt != nullptr) vt[v] = 'C';
  if (lo != nullptr) lo[v] = 0.0;
  up[v] = inf;
  gen.integer_var_count = integers;
  gen.binary_var_count = binaries;
  if (env.trace_level >= 1) {
    PRINT_LINE(env, env.io.output_unit, " Buildvtypearray loop time: " + fmt_f((CLOCK_HSEC() - t0) / 100.0, 10, 2));
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
  }
}

namespace {

// A thread writes its rows into a chain of chunks, a new chunk once one
// holds that many words. On several threads the model's arrays take a
// thread's rows soon after they are written, and a chunk whose rows they
// have all taken is written again from its start: a thread's rows go
// through the same few pages, already in memory.
constexpr std::size_t CHUNK_WORDS = std::size_t{1} << 21;

struct Chunk {
  // (Room for a chunk's rows and the block that crosses its size.)
  Chunk() {
    code.map_room(CHUNK_WORDS + CHUNK_WORDS / 4);
    constants.map_room(CHUNK_WORDS / 2);
  }
  RowBuffer<std::int32_t> code;
  RowBuffer<double> constants;
  std::atomic<std::int32_t> users{0};  // blocks and pieces not yet in the model's arrays
};

// The rows of one thread (each thread's on cache lines of its own).
struct alignas(64) Arena {
  std::vector<std::unique_ptr<Chunk>> chunks;
  bool one_chunk = false;  // every row in the first chunk
  // Its blocks not yet copied to the model's arrays, in row order; the
  // blocks from pieces_from on may hold long rows with pieces of its own
  // still to copy.
  std::vector<std::int32_t> pending;
  std::int32_t pieces_from = 0;
  // The chunk for the next block of rows or piece: the last one (from its
  // start again when none of its rows is still to be copied) until it holds
  // CHUNK_WORDS words, then one whose rows are all copied, or a new one.
  Chunk& for_block() {
    const auto unused = [](const std::unique_ptr<Chunk>& c) { return c->users.load(std::memory_order_acquire) == 0; };
    if (chunks.empty()) {
      chunks.push_back(std::make_unique<Chunk>());
    } else if (!one_chunk && unused(chunks.back())) {
      reuse(*chunks.back());
    } else if (!one_chunk && chunks.back()->code.size() >= CHUNK_WORDS) {
      const auto free = std::find_if(chunks.begin(), chunks.end(), unused);
      if (free == chunks.end()) {
        chunks.push_back(std::make_unique<Chunk>());
      } else {
        reuse(**free);
        std::rotate(free, free + 1, chunks.end());
      }
    }
    Chunk& c = *chunks.back();
    c.users.fetch_add(1, std::memory_order_relaxed);
    return c;
  }
  static void reuse(Chunk& c) {
    c.code.clear();
    c.constants.clear();
  }
};

// One piece of a long row: where it lies and which thread wrote it (that
// thread copies it), its place in the model's arrays, what it found.
struct PieceOutcome {
  Chunk* chunk = nullptr;
  std::size_t code_at = 0, const_at = 0;
  std::int32_t code_len = 0, const_len = 0;
  int thread = 0;
  bool compact = false;  // its constants to be renumbered
  std::int64_t code_to = 0, const_to = 0;
  RowResult result;
  std::int32_t status = 0;
};

// A row whose top-level sum is long, set aside by its block: its pieces go
// to every thread before any further block, and the thread that ends the
// last one assembles the row.
struct LongRow {
  std::int32_t k = 0, block = 0;
  // The words and constants of the block's other rows before it.
  std::size_t words_before = 0, consts_before = 0;
  std::vector<SumPiece> specs;
  std::vector<PieceOutcome> outcomes;
  std::size_t handed = 0;  // pieces handed out (under the lock of the long rows)
  std::atomic<std::size_t> done{0};
  // Pieces whose constants are still to be renumbered, each by the thread
  // that wrote it (which alone writes to its chunks); the thread that ends
  // the last one completes the row.
  std::atomic<std::size_t> compact_left{0};
  RowResult result;
};

// Rows k0..k1-1, scalarized one after another by one thread into one chunk
// from code_at and const_at on (a long row's words lie with its pieces). A
// block takes its place in the model's arrays right after the block before
// it, once its rows and its long rows are done.
struct Block {
  std::int32_t k0 = 0, k1 = 0;
  Chunk* chunk = nullptr;
  std::size_t code_at = 0, const_at = 0;
  std::int64_t words = 0, consts = 0;  // of its rows but the long ones
  std::vector<LongRow*> long_rows;     // in row order
  std::int64_t code_to = 0, const_to = 0;
  std::atomic<std::int32_t> waiting{1};  // its run, and each of its long rows not assembled
};

void swap_objective_first(std::int32_t* ws, TVKTYPE& env) {
  const std::int32_t obj = env.generator.objective_row;
  const std::int32_t f = env.generator.tables.nfixed;
  if (obj == 0) return;
  std::int32_t* order = row_table(ws, env, RT_ORDER);
  std::int32_t* position = row_table(ws, env, RT_POSITION);
  const std::int32_t p = position[obj - 1];
  if (p <= f + 1) return;
  const std::int32_t other = order[f];
  order[f] = obj;
  order[p - 1] = other;
  position[obj - 1] = f + 1;
  position[other - 1] = p;
}

}  // namespace

namespace {

// The run status of a stop code (CHECK_STOP).
std::int32_t stop_status(std::int32_t code) { return code == STOP_INTERRUPT ? 9 : code == STOP_TIME_LIMIT ? 10 : 11; }

// One run of the scalarizer over the generated rows, phase by phase; a
// phase that runs on the threads is one parallel region. A phase answers 0,
// or the status the run fails with (the failing row in `failure`); an
// exception thrown on a thread leaves the phase after its region.
class ModelScalarizer {
 public:
  ModelScalarizer(std::int32_t* ws, TVKTYPE& env, const ModelView& view)
      : ws_(ws),
        env_(env),
        view_(view),
        gen_(env.generator),
        f_(gen_.tables.nfixed),
        n_(gen_.tables.numcon - f_),
        threads_(THREAD_COUNT(env)),
        arenas_(static_cast<std::size_t>(threads_)),
        code_len_(new std::int32_t[static_cast<std::size_t>(std::max(n_, 0))]),
        const_len_(new std::int32_t[static_cast<std::size_t>(std::max(n_, 0))]),
        order_(row_table(ws, env, RT_ORDER)),
        starts_(row_table(ws, env, RT_FRAME_START)),
        halves_(row_table(ws, env, RT_FRAME_HALF)),
        code_at_(row_table(ws, env, RT_CODE)),
        values_(gen_.tables.frame_values_id > 0 ? block_words(ws, env, gen_.tables.frame_values_id) : nullptr),
        random_(row_table(ws, env, RT_RANDOM)),
        direct_(threads_ == 1) {
    // Written only where it differs: without random variables its pages
    // stay untouched (read on every thread).
    const std::int32_t numcon = gen_.tables.numcon;
#pragma omp parallel for schedule(static) num_threads(numcon >= (1 << 20) ? threads_ : 1)
    for (std::int32_t r = 0; r < numcon; ++r)
      if (random_[r] != 0) random_[r] = 0;
    if (direct_) begin_in_place();
  }

  std::int32_t rows() const { return n_; }
  std::int32_t scalarize_rows(RowFailure& failure);
  void count_words();
  std::int32_t allocate_model();
  void place_rows();
  void finish();

 private:
  const std::int32_t* frame(std::int32_t r, std::int32_t& length) const {
    return frame_of(starts_, halves_, values_, r, length);
  }
  // Thread 0 asks whether the run is to stop; the first stop holds.
  void check_stop() {
    const std::int32_t code = CHECK_STOP(env_);
#pragma omp critical(generator_stop)
    if (code != STOP_NONE && stop_.load() == 0) stop_.store(code);
  }
  void keep_error() {
#pragma omp critical(generator_error)
    if (!error_) error_ = std::current_exception();
  }
  // The first row that fails holds.
  void keep_failure(std::int32_t st, std::int32_t r, const RowResult& result) {
#pragma omp critical(generator_error)
    if (row_status_seen_.load() == 0) {
      row_status_seen_.store(st);
      failed_row_ = r;
      failed_ = result;
    }
  }
  bool going() const {
    return row_status_seen_.load(std::memory_order_relaxed) == 0 && stop_.load(std::memory_order_relaxed) == 0;
  }
  // One row into a chunk (exceptions become statuses); a piece of a long
  // row when `piece` is given.
  std::int32_t scalarize_one(RowRunner& runner, std::int32_t r, Chunk& c, std::int32_t base, RowResult& result,
                             std::int32_t split_minimum, const SumPiece* piece = nullptr);
  void scalarize_block(int t, RowRunner& runner, std::int32_t b, std::int32_t& own_rows);
  void set_aside(Block& block, std::int32_t b, std::int32_t k, const RowResult& result, std::size_t words_before,
                 std::size_t consts_before);
  bool take_piece(int t, RowRunner& runner, std::int32_t& own_pieces);
  void assemble_long_row(int t, RowRunner& runner, LongRow& l);
  void compact_pieces(int t);
  void complete_long_row(LongRow& l);
  void row_found(std::int32_t r, const RowResult& result);
  void block_done(Block& block);
  // The blocks done in row order after those placed take their places in
  // the model's arrays (as far as these have room).
  void advance();
  bool reserve_model();
  bool place_rest();
  void copy_placed(int t);
  void copy_block(const Block& block);
  void copy_piece(const PieceOutcome& o);
  std::int64_t block_words_of(const Block& block) const;
  std::int64_t block_consts_of(const Block& block) const;
  // The model's rows before the generated ones: the objective's constant 0
  // when the model has none, the dummy row when it has no row or column.
  bool no_objective() const { return gen_.objective_row == 0; }
  std::int32_t dummy_row() const {
    const std::int32_t m = gen_.objective_row != 0 ? n_ - 1 : n_;
    return solver_columns(env_) < 1 || m < 1 ? 1 : 0;
  }
  void begin_in_place();

  std::int32_t* ws_;
  TVKTYPE& env_;
  const ModelView& view_;
  GeneratorState& gen_;
  const std::int32_t f_, n_, threads_;
  std::vector<Arena> arenas_;
  // Each row's words and constants (a long row's: of all its pieces),
  // written as the rows are scalarized (every row is, before any is read;
  // not zeroed first on one thread).
  std::unique_ptr<std::int32_t[]> code_len_, const_len_;
  const std::int32_t* order_;
  const std::int32_t* starts_;
  const std::int32_t* halves_;
  const std::int32_t* code_at_;
  const std::int32_t* values_;
  // Per row: 1 when it refers to a random variable (each row writes its own).
  std::int32_t* random_;
  std::atomic<std::int32_t> row_status_seen_{0}, stop_{0}, progress_{0}, next_row_{0};
  std::int32_t failed_row_ = 0;
  RowResult failed_;
  std::exception_ptr error_;
  std::int32_t split_minimum_ = 0;
  bool trace_frames_ = false, trace_threads_ = false;
  // The blocks of rows, handed out in row order.
  std::int32_t block_rows_ = 1, block_count_ = 0;
  std::unique_ptr<Block[]> blocks_;
  // The long rows met, in the order they were set aside; those before
  // first_open_ have handed out every piece (under long_mutex_).
  std::vector<std::unique_ptr<LongRow>> long_rows_;
  std::size_t first_open_ = 0;
  // The long rows whose pieces' constants are to be renumbered (under
  // long_mutex_), and the pieces still to renumber.
  std::vector<LongRow*> compacting_;
  std::mutex long_mutex_;
  // Pieces not handed out yet; blocks and pieces being scalarized.
  std::atomic<std::int32_t> open_pieces_{0}, compactions_open_{0};
  // Blocks and pieces not yet done (a piece's long row assembled).
  std::atomic<std::int64_t> unfinished_{0};
  // The blocks before placed_ have their places; the next goes at at_word_
  // and at_const_ (under frontier_mutex_), as long as the arrays' room holds it.
  std::mutex frontier_mutex_;
  std::atomic<std::int32_t> placed_{0};
  std::int64_t at_word_ = 0, at_const_ = 0, word_room_ = 0, const_room_ = 0;
  // The model's arrays, where the next word and constant go, the next row slot.
  std::int32_t* code_ = nullptr;
  double* consts_ = nullptr;
  std::int32_t cw_ = 0, cc_ = 0, slot_ = 0;
  // Where every chunk of rows begins in them.
  std::vector<std::int64_t> words_before_, consts_before_;
  // On one thread the rows come in their order, none in pieces: they are
  // written where the model's arrays hold them (one chunk on the heap, the
  // model's first rows before them). On several threads each block is
  // copied there as soon as the blocks before it are.
  const bool direct_;
  static constexpr std::int32_t LAYOUT_CHUNK = 1 << 15;
};

void ModelScalarizer::begin_in_place() {
  Arena& arena = arenas_[0];
  arena.one_chunk = true;
  arena.chunks.push_back(std::make_unique<Chunk>());
  Chunk& c = *arena.chunks.back();
  c.code.on_heap();
  c.constants.on_heap();
  if (no_objective()) {
    c.constants.push_back(0.0);
    c.code.push_back(sc::PUSHNUM);
    c.code.push_back(0);
  }
  if (dummy_row() != 0) {
    c.code.push_back(sc::PUSHVAR);
    c.code.push_back(solver_columns(env_));
  }
}

std::int32_t ModelScalarizer::scalarize_one(RowRunner& runner, std::int32_t r, Chunk& c, std::int32_t base,
                                            RowResult& result, std::int32_t split_minimum, const SumPiece* piece) {
  std::int32_t length = 0;
  const std::int32_t* row_frame = frame(r, length);
  try {
    return runner.scalarize(code_at_[r - 1], row_frame, length, c.code, c.constants, base, result, split_minimum, piece);
  } catch (const std::bad_alloc&) {
    return row_status::MEMORY;
  } catch (...) {
    keep_error();
    return row_status::MEMORY;
  }
}

// Block b on thread t, its rows one after another into one chunk of its arena.
void ModelScalarizer::scalarize_block(int t, RowRunner& runner, std::int32_t b, std::int32_t& own_rows) {
  Arena& arena = arenas_[static_cast<std::size_t>(t)];
  Block& block = blocks_[static_cast<std::size_t>(b)];
  block.k0 = b * block_rows_;
  block.k1 = std::min(n_, block.k0 + block_rows_);
  Chunk& c = arena.for_block();
  block.chunk = &c;
  block.code_at = c.code.size();
  block.const_at = c.constants.size();
  for (std::int32_t k = block.k0; k < block.k1; ++k) {
    // A block broken off never takes its place: the run fails or stops.
    if (!going()) return;
    if (trace_threads_) {
#pragma omp critical(generator_trace)
      PRINT_LINE(env_, env_.io.output_unit, "(row,thread): " + std::to_string(f_ + k + 1) + " " + std::to_string(t));
    }
    // Rows started, counted in batches: a counter that every thread
    // wrote for every row would pass its cache line around.
    if (++own_rows % ROWS_PER_POLL == 0) progress_.fetch_add(ROWS_PER_POLL, std::memory_order_relaxed);
    // Only thread 0 touches the host: the progress box, the status
    // window and the interrupt poll, every so many of its rows.
    if (t == 0 && own_rows % ROWS_PER_POLL == 1) {
      const std::int32_t done = progress_.load(std::memory_order_relaxed) + own_rows % ROWS_PER_POLL;
      host().PXBUPDT(&done);
      NZELKUPC_RELAY(env_);
      if (stop_.load() == 0) check_stop();
    }
    const std::int32_t r = order_[f_ + k];
    if (trace_frames_) {
      std::int32_t length = 0;
      const std::int32_t* row_frame = frame(r, length);
      std::string shown = "FRAME:";
      for (std::int32_t p = 0; p < std::min(length, 5); ++p) shown += " " + std::to_string(row_frame[p]);
#pragma omp critical(generator_trace)
      {
        PRINT_LINE(env_, env_.io.output_unit, "LOADING FRAME FOR ROW, FRAME LENGTH =" + fmt_i(r, 10) + fmt_i(length, 6));
        PRINT_LINE(env_, env_.io.output_unit, shown);
      }
      if (t == 0) host().PRINTB();
    }
    const std::size_t cw0 = c.code.size(), cc0 = c.constants.size();
    RowResult result;
    // (In place, the constants are numbered as the model's arrays hold them.)
    const auto base = direct_ ? static_cast<std::int32_t>(cc0) : 0;
    const std::int32_t st = scalarize_one(runner, r, c, base, result, split_minimum_);
    if (st == row_status::SPLIT) {
      // Scalarized in pieces (its words and constants counted when it is
      // assembled).
      c.code.resize(cw0);
      c.constants.resize(cc0);
      set_aside(block, b, k, result, cw0 - block.code_at, cc0 - block.const_at);
      continue;
    }
    code_len_[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(c.code.size() - cw0);
    const_len_[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(c.constants.size() - cc0);
    if (st != row_status::OK) {
      keep_failure(st, r, result);
      return;
    }
    row_found(r, result);
  }
  block.words = static_cast<std::int64_t>(c.code.size() - block.code_at);
  block.consts = static_cast<std::int64_t>(c.constants.size() - block.const_at);
  if (direct_) return;
  arena.pending.push_back(b);
  block_done(block);
}

// What a row found that the model keeps beside its words.
void ModelScalarizer::row_found(std::int32_t r, const RowResult& result) {
  if (result.random) random_[r - 1] = 1;
  if (result.convexity > 0) {
    std::int32_t cst = 0;
#pragma omp critical(generator_convex)
    ADD_CONVEX_ROW(env_, r, result.convexity, cst);
    if (cst != 0) row_status_seen_.store(row_status::MEMORY);
  }
}

// One more part of the block done (its run, or one of its long rows).
void ModelScalarizer::block_done(Block& block) {
  if (block.waiting.fetch_sub(1, std::memory_order_acq_rel) == 1) advance();
}

// Row k of block b, whose top-level sum at result.split_setup has
// result.split_count members, in pieces for every thread.
void ModelScalarizer::set_aside(Block& block, std::int32_t b, std::int32_t k, const RowResult& result,
                                std::size_t words_before, std::size_t consts_before) {
  auto l = std::make_unique<LongRow>();
  l->k = k;
  l->block = b;
  l->words_before = words_before;
  l->consts_before = consts_before;
  for (std::int32_t from = 0; from < result.split_count; from += g_piece_members) {
    SumPiece sp;
    sp.setup = result.split_setup;
    sp.from = from;
    sp.to = std::min<std::int32_t>(result.split_count, from + g_piece_members);
    sp.first = from == 0;
    sp.last = sp.to == result.split_count;
    l->specs.push_back(sp);
  }
  l->outcomes.resize(l->specs.size());
  const auto pieces = static_cast<std::int32_t>(l->specs.size());
  block.long_rows.push_back(l.get());
  block.waiting.fetch_add(1, std::memory_order_relaxed);
  {
    const std::lock_guard<std::mutex> lock(long_mutex_);
    long_rows_.push_back(std::move(l));
  }
  unfinished_.fetch_add(pieces, std::memory_order_relaxed);
  open_pieces_.fetch_add(pieces, std::memory_order_release);
}

// A piece of a long row on thread t, when one is still to be handed out;
// the thread that ends a row's last piece assembles the row.
bool ModelScalarizer::take_piece(int t, RowRunner& runner, std::int32_t& own_pieces) {
  if (open_pieces_.load(std::memory_order_acquire) <= 0) return false;
  LongRow* l = nullptr;
  std::size_t j = 0;
  {
    const std::lock_guard<std::mutex> lock(long_mutex_);
    while (first_open_ < long_rows_.size() && long_rows_[first_open_]->handed == long_rows_[first_open_]->specs.size())
      ++first_open_;
    if (first_open_ == long_rows_.size()) return false;
    l = long_rows_[first_open_].get();
    j = l->handed++;
  }
  open_pieces_.fetch_sub(1, std::memory_order_relaxed);
  if (t == 0 && own_pieces++ % 64 == 0) {
    NZELKUPC_RELAY(env_);
    check_stop();
  }
  if (going()) {
    PieceOutcome& o = l->outcomes[j];
    Chunk& c = arenas_[static_cast<std::size_t>(t)].for_block();
    o.chunk = &c;
    o.thread = t;
    o.code_at = c.code.size();
    o.const_at = c.constants.size();
    o.status = scalarize_one(runner, order_[f_ + l->k], c, 0, o.result, 0, &l->specs[j]);
    o.code_len = static_cast<std::int32_t>(c.code.size() - o.code_at);
    o.const_len = static_cast<std::int32_t>(c.constants.size() - o.const_at);
  }
  if (l->done.fetch_add(1, std::memory_order_acq_rel) + 1 == l->specs.size()) assemble_long_row(t, runner, *l);
  unfinished_.fetch_sub(1, std::memory_order_acq_rel);
  return true;
}

// Long row l from its pieces: their constants in the order its words use
// them (renumbered on the threads that wrote them), or, when the pieces do
// not stand alone (RowResult), the row scalarized whole on thread t as its
// only piece.
void ModelScalarizer::assemble_long_row(int t, RowRunner& runner, LongRow& l) {
  if (!going()) return;
  const std::size_t e = l.outcomes.size();
  bool whole = true, dirty = false;
  for (std::size_t j = 0; j < e && whole; ++j) {
    const PieceOutcome& o = l.outcomes[j];
    whole = o.status == row_status::OK && !o.result.broken && (j == e - 1 || o.result.ends_in_code);
    dirty = dirty || o.result.dirty;
  }
  const std::int32_t r = order_[f_ + l.k];
  l.result = l.outcomes[e - 1].result;
  if (!whole) {
    for (PieceOutcome& o : l.outcomes) {
      if (o.chunk != nullptr) o.chunk->users.fetch_sub(1, std::memory_order_release);
      o.chunk = nullptr;
    }
    PieceOutcome& o = l.outcomes[0];
    Chunk& c = arenas_[static_cast<std::size_t>(t)].for_block();
    o.chunk = &c;
    o.thread = t;
    o.code_at = c.code.size();
    o.const_at = c.constants.size();
    l.result = RowResult{};
    const std::int32_t st = scalarize_one(runner, r, c, 0, l.result, 0);
    o.code_len = static_cast<std::int32_t>(c.code.size() - o.code_at);
    o.const_len = static_cast<std::int32_t>(c.constants.size() - o.const_at);
    if (st != row_status::OK) {
      keep_failure(st, r, l.result);
      return;
    }
  }
  for (const PieceOutcome& o : l.outcomes)
    if (o.result.random) l.result.random = true;
  if (whole && dirty) {
    l.compact_left.store(e, std::memory_order_relaxed);
    for (PieceOutcome& o : l.outcomes) o.compact = true;
    {
      const std::lock_guard<std::mutex> lock(long_mutex_);
      compacting_.push_back(&l);
    }
    compactions_open_.fetch_add(static_cast<std::int32_t>(e), std::memory_order_release);
    return;
  }
  complete_long_row(l);
}

// Thread t renumbers the constants of its pieces of the long rows that ask
// for it.
void ModelScalarizer::compact_pieces(int t) {
  if (compactions_open_.load(std::memory_order_acquire) <= 0) return;
  std::vector<LongRow*> rows;
  {
    const std::lock_guard<std::mutex> lock(long_mutex_);
    rows = compacting_;
  }
  for (LongRow* l : rows) {
    for (PieceOutcome& o : l->outcomes) {
      if (o.thread != t || !o.compact) continue;
      o.compact = false;
      o.const_len = compact_code_constants(o.chunk->code.data() + o.code_at, static_cast<std::size_t>(o.code_len),
                                           o.chunk->constants.data() + o.const_at,
                                           static_cast<std::size_t>(o.const_len), 0);
      compactions_open_.fetch_sub(1, std::memory_order_relaxed);
      if (l->compact_left.fetch_sub(1, std::memory_order_acq_rel) == 1) complete_long_row(*l);
    }
  }
}

// The words and constants of long row l, its block one part nearer its place.
void ModelScalarizer::complete_long_row(LongRow& l) {
  const std::int32_t r = order_[f_ + l.k];
  std::int64_t words = 0, consts = 0;
  for (const PieceOutcome& o : l.outcomes) {
    if (o.chunk == nullptr) continue;
    words += o.code_len;
    consts += o.const_len;
  }
  if (words > 2147483000 || consts > 2147483000) {
    keep_failure(row_status::MEMORY, r, l.result);
    return;
  }
  code_len_[static_cast<std::size_t>(l.k)] = static_cast<std::int32_t>(words);
  const_len_[static_cast<std::size_t>(l.k)] = static_cast<std::int32_t>(consts);
  row_found(r, l.result);
  block_done(blocks_[static_cast<std::size_t>(l.block)]);
}

std::int64_t ModelScalarizer::block_words_of(const Block& block) const {
  std::int64_t words = block.words;
  for (const LongRow* l : block.long_rows) words += code_len_[static_cast<std::size_t>(l->k)];
  return words;
}

std::int64_t ModelScalarizer::block_consts_of(const Block& block) const {
  std::int64_t consts = block.consts;
  for (const LongRow* l : block.long_rows) consts += const_len_[static_cast<std::size_t>(l->k)];
  return consts;
}

void ModelScalarizer::advance() {
  const std::lock_guard<std::mutex> lock(frontier_mutex_);
  std::int32_t b = placed_.load(std::memory_order_relaxed);
  for (; b < block_count_; ++b) {
    Block& block = blocks_[static_cast<std::size_t>(b)];
    if (block.waiting.load(std::memory_order_acquire) != 0) break;
    const std::int64_t words = block_words_of(block), consts = block_consts_of(block);
    if (at_word_ + words > word_room_ || at_const_ + consts > const_room_) break;
    block.code_to = at_word_;
    block.const_to = at_const_;
    // Each long row where the block's rows before it end, its pieces one
    // after the other.
    std::int64_t long_words = 0, long_consts = 0;
    for (LongRow* l : block.long_rows) {
      std::int64_t to = at_word_ + static_cast<std::int64_t>(l->words_before) + long_words;
      std::int64_t cto = at_const_ + static_cast<std::int64_t>(l->consts_before) + long_consts;
      for (PieceOutcome& o : l->outcomes) {
        o.code_to = to;
        o.const_to = cto;
        if (o.chunk == nullptr) continue;
        to += o.code_len;
        cto += o.const_len;
      }
      long_words += code_len_[static_cast<std::size_t>(l->k)];
      long_consts += const_len_[static_cast<std::size_t>(l->k)];
    }
    at_word_ += words;
    at_const_ += consts;
  }
  placed_.store(b, std::memory_order_release);
}

// The model's arrays for the rows of several threads, before they are
// written: room for more than a model of these rows and columns is likely
// to need (only the pages written become the system's; the rest goes when
// the arrays are cut to their size). The rows of a model that needs more
// take their places when every row is done, the arrays grown first.
bool ModelScalarizer::reserve_model() {
  ScalarModel& s = gen_.scalar;
  const std::int64_t size = std::int64_t{n_} + solver_columns(env_);
  const std::int64_t words = g_room_words > 0 ? g_room_words : std::clamp<std::int64_t>(256 * size, 1 << 20, 1 << 28);
  const std::int64_t constants = g_room_constants > 0 ? g_room_constants
                                                      : std::clamp<std::int64_t>(32 * size, 1 << 18, 1 << 27);
  if (!heap_array<std::int32_t>(s.code, words) || !heap_array<double>(s.constants, constants)) {
    RLS_SCALAR_MODEL(env_);
    // Where the address space is short: the arrays grow when the rows are done.
    if (!heap_array<std::int32_t>(s.code, 1) || !heap_array<double>(s.constants, 1)) return false;
  } else {
    word_room_ = words;
    const_room_ = constants;
  }
  code_ = heap<std::int32_t>(s.code);
  consts_ = heap<double>(s.constants);
  // The rows follow the objective's constant 0 and the dummy row.
  at_word_ = (no_objective() ? 2 : 0) + 2 * dummy_row();
  at_const_ = no_objective() ? 1 : 0;
  return true;
}

// Once every row is done: the blocks without a place yet get theirs, the
// arrays grown for them first. False when the arrays cannot hold them.
bool ModelScalarizer::place_rest() {
  std::int64_t words = at_word_, consts = at_const_;
  for (std::int32_t b = placed_.load(); b < block_count_; ++b) {
    words += block_words_of(blocks_[static_cast<std::size_t>(b)]);
    consts += block_consts_of(blocks_[static_cast<std::size_t>(b)]);
  }
  if (words > 2147483000 || consts > 2147483000) return false;
  ScalarModel& s = gen_.scalar;
  if (words > word_room_) {
    if (!heap_array<std::int32_t>(s.code, words)) return false;
    word_room_ = words;
    code_ = heap<std::int32_t>(s.code);
  }
  if (consts > const_room_) {
    if (!heap_array<double>(s.constants, consts)) return false;
    const_room_ = consts;
    consts_ = heap<double>(s.constants);
  }
  advance();
  return placed_.load() == block_count_;
}

// Thread t copies its blocks and pieces that have their places.
void ModelScalarizer::copy_placed(int t) {
  Arena& arena = arenas_[static_cast<std::size_t>(t)];
  const std::int32_t placed = placed_.load(std::memory_order_acquire);
  std::size_t kept = 0;
  for (const std::int32_t b : arena.pending) {
    if (b < placed) copy_block(blocks_[static_cast<std::size_t>(b)]);
    else arena.pending[kept++] = b;
  }
  arena.pending.resize(kept);
  for (; arena.pieces_from < placed; ++arena.pieces_from)
    for (const LongRow* l : blocks_[static_cast<std::size_t>(arena.pieces_from)].long_rows)
      for (const PieceOutcome& o : l->outcomes)
        if (o.chunk != nullptr && o.thread == t) copy_piece(o);
}

void ModelScalarizer::copy_block(const Block& block) {
  const std::int32_t* from = block.chunk->code.data() + block.code_at;
  const double* cfrom = block.chunk->constants.data() + block.const_at;
  std::int64_t to = block.code_to, cto = block.const_to;
  std::size_t next_long = 0;
  for (std::int32_t k = block.k0; k < block.k1; ++k) {
    const std::int32_t len = code_len_[static_cast<std::size_t>(k)], cl = const_len_[static_cast<std::size_t>(k)];
    if (next_long < block.long_rows.size() && block.long_rows[next_long]->k == k) {
      // Its pieces lie elsewhere.
      ++next_long;
    } else {
      relocate(from, len, code_ + to, static_cast<std::int32_t>(cto), cl > 0);
      std::copy_n(cfrom, cl, consts_ + cto);
      from += len;
      cfrom += cl;
    }
    to += len;
    cto += cl;
  }
  block.chunk->users.fetch_sub(1, std::memory_order_release);
}

void ModelScalarizer::copy_piece(const PieceOutcome& o) {
  relocate(o.chunk->code.data() + o.code_at, o.code_len, code_ + o.code_to, static_cast<std::int32_t>(o.const_to),
           o.const_len > 0);
  std::copy_n(o.chunk->constants.data() + o.const_at, o.const_len, consts_ + o.const_to);
  o.chunk->users.fetch_sub(1, std::memory_order_release);
}

// Every row on every thread, handed out in blocks of rows in row order. On
// several threads a row whose top-level sum is long is set aside for pieces
// that every thread takes before a further block, and a block goes to its
// place in the model's arrays (on the thread that wrote it) as soon as the
// blocks before it are done: the arrays fill from the front while the rows
// are written.
std::int32_t ModelScalarizer::scalarize_rows(RowFailure& failure) {
  block_rows_ = std::max(1, std::min(4096, n_ / (threads_ * 64)));
  block_count_ = (n_ + block_rows_ - 1) / block_rows_;
  blocks_ = std::make_unique<Block[]>(static_cast<std::size_t>(block_count_));
  unfinished_.store(block_count_);
  // On one thread a long row is no better in pieces; nor is it while the
  // rows are traced.
  split_minimum_ = threads_ > 1 && env_.trace_level < 1 ? g_split_minimum : 0;
  trace_frames_ = env_.trace_level >= 1;
  trace_threads_ = env_.trace_level >= 4;
  if (!direct_ && !reserve_model()) return 6;
#pragma omp parallel num_threads(threads_)
  {
    const int t = omp_get_thread_num();
    RowRunner runner(view_);
    runner.use_kernels(g_sum_kernels);
    std::int32_t own_rows = 0, own_pieces = 0;
    while (true) {
      if (!direct_) {
        compact_pieces(t);
        copy_placed(t);
      }
      if (take_piece(t, runner, own_pieces)) continue;
      const std::int32_t k0 = next_row_.fetch_add(block_rows_, std::memory_order_relaxed);
      if (k0 < n_) {
        if (going()) scalarize_block(t, runner, k0 / block_rows_, own_rows);
        unfinished_.fetch_sub(1, std::memory_order_acq_rel);
        continue;
      }
      // No block left: a block or piece still running may yet set a long
      // row aside or ask for the renumbering of pieces of this thread.
      if (unfinished_.load(std::memory_order_acquire) == 0 && compactions_open_.load(std::memory_order_acquire) <= 0)
        break;
      std::this_thread::yield();
    }
    progress_.fetch_add(own_rows % ROWS_PER_POLL, std::memory_order_relaxed);
  }
  const std::int32_t done = progress_.load();
  host().PXBUPDT(&done);
  if (error_) std::rethrow_exception(error_);
  if (row_status_seen_.load() != 0) {
    failure.row = failed_row_;
    failure.line = failed_.line;
    failure.position = failed_.position;
    failure.variable = failed_.variable;
    return row_status_seen_.load();
  }
  if (stop_.load() != 0) return stop_status(stop_.load());
  if (direct_) return 0;
  // The blocks the arrays had no room for get their places; every thread
  // copies what it still holds, and its chunks' pages go back to the system
  // before the model's further arrays come.
  if (!place_rest()) return 6;
#pragma omp parallel num_threads(threads_)
  {
    const int t = omp_get_thread_num();
    copy_placed(t);
    for (const std::unique_ptr<Chunk>& c : arenas_[static_cast<std::size_t>(t)].chunks) {
      c->code.give_back();
      c->constants.give_back();
    }
  }
  return 0;
}

std::int32_t ModelScalarizer::allocate_model() {
  ScalarModel& s = gen_.scalar;
  const std::int32_t obj = gen_.objective_row;
  const std::int32_t m = obj != 0 ? n_ - 1 : n_;
  s.dummy_row = dummy_row();
  const std::int32_t rows = m + s.dummy_row;
  // (The rows' words and constants as count_words summed them.)
  const std::int64_t words = 2 + 2 * s.dummy_row + words_before_.back(), constants = 1 + consts_before_.back();
  if (words > 2147483000 || constants > 2147483000) return 6;
  if (direct_) {
    // The rows' chunk becomes the model's arrays.
    Chunk& c = *arenas_[0].chunks.front();
    s.code = c.code.take();
    s.constants = c.constants.take();
    if ((s.code == 0 && !heap_array<std::int32_t>(s.code, 1)) ||
        (s.constants == 0 && !heap_array<double>(s.constants, 1)))
      return 6;
  } else if (!heap_array<std::int32_t>(s.code, words) || !heap_array<double>(s.constants, constants)) {
    // (Cut to their size: the rows are in them already.)
    return 6;
  }
  if (!heap_array<std::int32_t>(s.row_start, rows) || !heap_array<std::int32_t>(s.row_length, rows) ||
      !heap_array<char>(s.row_type, rows))
    return 6;
  s.row_count = rows;
  code_ = heap<std::int32_t>(s.code);
  consts_ = heap<double>(s.constants);
  // (In place, the chunk holds these words already.)
  if (obj == 0) {
    s.objective_sense = 1;
    s.objective_start = 0;
    s.objective_length = 2;
    if (!direct_) {
      consts_[cc_] = 0.0;
      code_[cw_] = sc::PUSHNUM;
      code_[cw_ + 1] = cc_;
    }
    cw_ += 2;
    ++cc_;
  }
  if (s.dummy_row != 0) {
    heap<std::int32_t>(s.row_start)[slot_] = cw_;
    heap<std::int32_t>(s.row_length)[slot_] = 2;
    heap<char>(s.row_type)[slot_] = 'E';
    ++slot_;
    if (!direct_) {
      code_[cw_] = sc::PUSHVAR;
      code_[cw_ + 1] = solver_columns(env_);
    }
    cw_ += 2;
  }
  // The rows follow these words and constants.
  for (std::int64_t& w : words_before_) w += cw_;
  for (std::int64_t& q : consts_before_) q += cc_;
  return 0;
}

// The words and constants of the rows before each chunk of rows, the chunks
// summed on every thread (allocate_model adds what goes before the rows).
void ModelScalarizer::count_words() {
  const std::int32_t chunks = (n_ + LAYOUT_CHUNK - 1) / LAYOUT_CHUNK;
  words_before_.assign(static_cast<std::size_t>(chunks) + 1, 0);
  consts_before_.assign(static_cast<std::size_t>(chunks) + 1, 0);
  const std::int32_t layout_threads = n_ >= 4 * LAYOUT_CHUNK ? threads_ : 1;
#pragma omp parallel for schedule(dynamic, 1) num_threads(layout_threads)
  for (std::int32_t c = 0; c < chunks; ++c) {
    std::int64_t w = 0, q = 0;
    for (std::int32_t k = c * LAYOUT_CHUNK; k < std::min(n_, (c + 1) * LAYOUT_CHUNK); ++k) {
      w += code_len_[static_cast<std::size_t>(k)];
      q += const_len_[static_cast<std::size_t>(k)];
    }
    words_before_[static_cast<std::size_t>(c) + 1] = w;
    consts_before_[static_cast<std::size_t>(c) + 1] = q;
  }
  for (std::int32_t c = 0; c < chunks; ++c) {
    words_before_[static_cast<std::size_t>(c) + 1] += words_before_[static_cast<std::size_t>(c)];
    consts_before_[static_cast<std::size_t>(c) + 1] += consts_before_[static_cast<std::size_t>(c)];
  }
}

// Each row's place in the model's arrays (the objective's apart), chunk by
// chunk on every thread.
void ModelScalarizer::place_rows() {
  ScalarModel& s = gen_.scalar;
  const std::int32_t obj = gen_.objective_row;
  const std::int32_t chunks = (n_ + LAYOUT_CHUNK - 1) / LAYOUT_CHUNK;
  const std::int32_t layout_threads = n_ >= 4 * LAYOUT_CHUNK ? threads_ : 1;
  const std::int32_t* types = row_table(ws_, env_, RT_TYPE);
  std::int32_t* row_start = heap<std::int32_t>(s.row_start);
  std::int32_t* row_length = heap<std::int32_t>(s.row_length);
  char* row_type = heap<char>(s.row_type);
  // The objective is the first row when there is one.
  const bool objective_first = n_ > 0 && obj != 0 && order_[f_] == obj;
  const std::int32_t first_slot = slot_;
#pragma omp parallel for schedule(dynamic, 1) num_threads(layout_threads)
  for (std::int32_t c = 0; c < chunks; ++c) {
    auto w = static_cast<std::int32_t>(words_before_[static_cast<std::size_t>(c)]);
    auto q = static_cast<std::int32_t>(consts_before_[static_cast<std::size_t>(c)]);
    const std::int32_t k0 = c * LAYOUT_CHUNK, k1 = std::min(n_, (c + 1) * LAYOUT_CHUNK);
    for (std::int32_t k = k0; k < k1; ++k) {
      const std::int32_t len = code_len_[static_cast<std::size_t>(k)];
      const std::int32_t r = order_[f_ + k];
      if (r == obj) {
        s.objective_start = w;
        s.objective_length = len;
        s.objective_sense = types[r - 1] == -2 ? 1 : -1;
      } else {
        const std::int32_t at = first_slot + k - (objective_first ? 1 : 0);
        row_start[at] = w;
        row_length[at] = len;
        row_type[at] = row_letter(types[r - 1]);
      }
      w += len;
      q += const_len_[static_cast<std::size_t>(k)];
    }
  }
  slot_ = first_slot + n_ - (obj != 0 ? 1 : 0);
  cw_ = static_cast<std::int32_t>(words_before_[static_cast<std::size_t>(chunks)]);
  cc_ = static_cast<std::int32_t>(consts_before_[static_cast<std::size_t>(chunks)]);
}

// The counts of the model's arrays; on several threads the rows are in them
// already, where the layout above puts them.
void ModelScalarizer::finish() {
  ScalarModel& s = gen_.scalar;
  s.code_count = s.code_capacity = cw_;
  s.constant_count = s.constant_capacity = cc_;
  if (!direct_ && (cw_ != at_word_ || cc_ != at_const_)) internal_stop("SCALAR MODEL LAYOUT");
}

void trace_time(TVKTYPE& env, const char* what, double since) {
  if (env.trace_level < 1) return;
  PRINT_LINE(env, env.io.output_unit, std::string(what) + fmt_f(CLOCKGETRUNTIME(env) - since, 10, 2));
  PRINT_BLANK_LINES(env, env.io.output_unit, 1);
}

}  // namespace

void SCALARIZEMODEL_P(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t& status, RowFailure& failure) {
  status = 0;
  ScalarModel& s = env.generator.scalar;
  if (env.host.use_cmem == 0) {
    PRINT_LINE(env, env.io.output_unit, " MUST USE C MEMORY ALLOCATIONS");
    status = 6;
    return;
  }
  FREE_CONVEX_ROW_LISTS(env);
  RLS_SCALAR_MODEL(env);
  // What the analysis freed in the middle of the heap (on one thread it
  // frees there, pages still resident) goes back to the system before the
  // rows are written: they go into arrays of their own, and the peak of a
  // run on one thread would come here.
  malloc_trim(0);
  swap_objective_first(ws, env);
  s.objective_sense = 0;
  ModelScalarizer run(ws, env, view);
  const std::int32_t range = run.rows();
  host().PXBPOST(&env, &range, " Scalarizing model ...", 21);
  auto fail = [&](std::int32_t st) {
    status = st;
    host().PXBREMV();
    RLS_SCALAR_MODEL(env);
    FREE_CONVEX_ROW_LISTS(env);
  };
  const double t0 = CLOCKGETRUNTIME(env);
  if (const std::int32_t st = run.scalarize_rows(failure); st != 0) return fail(st);
  trace_time(env, " SCALARIZATION LOOP 1 TIME: ", t0);
  std::int32_t vst = 0;
  BUILDVTYPEARRAY_P(ws, env, vst);
  if (vst != 0) return fail(6);
  const double t1 = CLOCKGETRUNTIME(env);
  run.count_words();
  if (run.allocate_model() != 0) return fail(6);
  run.place_rows();
  run.finish();
  trace_time(env, " SCALARIZATION LOOP 2 TIME: ", t1);
  host().PXBREMV();
}

void BUILD_ROW_MAP(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  GeneratorState& gen = env.generator;
  ScalarModel& s = gen.scalar;
  const std::int32_t positions = gen.tables.numcon - gen.tables.nfixed + s.dummy_row;
  const std::int32_t* order = row_table(ws, env, RT_ORDER);
  // The library's rows follow the positions but for the objective's: its
  // position is all the map needs (model_maps.cpp).
  s.objective_position = -1;
  if (gen.objective_row != 0)
    for (std::int32_t i = s.dummy_row; i < positions && s.objective_position < 0; ++i)
      if (order[gen.tables.nfixed + i - s.dummy_row] == gen.objective_row) s.objective_position = i;
  s.row_map_built = 1;
}

// ---------------------------------------------------------- the linear path

namespace {

// The linear model handed to the solver library row by row. A failure of the
// library gives status 7 with its return code and the routine's name for the
// message.
struct LibraryRows {
  TVKTYPE& env;
  const HandleCell& model;
  std::int32_t& status;
  RowFailure& failure;
  bool dummy;  // the model has no row or no variable: one dummy row
  std::int32_t dummy_variable;
  std::int32_t index = 0;

  void library(int rc, const char* routine) {
    env.run_error.msg_int[0] = rc;
    env.text.msg_text1.set(routine);
    status = 7;
  }

  // The dummy row is the first constraint, as on the path of instruction
  // code: the names and the read-back of the solution count on it.
  void add_dummy() {
    if (!dummy || status != 0) return;
    std::int32_t code2[2] = {sc::PUSHVAR, dummy_variable};
    const std::int32_t two = 2;
    if (int rc = PXADDLRWCONSTRAINT_F(model, "E", two, code2, index); rc != 0) library(rc, "PXaddLRWconstraint");
  }

  // Row r, scalarized: its constants (numbered on from base), then the row
  // as the objective or as a constraint of the given type. False, with status
  // and failure set, when the library refuses it.
  bool add_row(std::int32_t r, bool objective, std::int32_t type, RowBuffer<std::int32_t>& code,
               RowBuffer<double>& constants, const RowResult& result, std::int32_t& base) {
    const auto count = static_cast<std::int32_t>(constants.size());
    if (count > 0) {
      if (int rc = PXADDLRWNUMBERS_F(model, count, constants.data()); rc != 0) {
        library(rc, "PXaddLRWNumbers");
        return false;
      }
    }
    base += count;
    const auto length_words = static_cast<std::int32_t>(code.size());
    int rc = 0;
    if (objective) {
      const std::int32_t sense = type == -2 ? 1 : -1;
      rc = PXADDLRWOBJECTIVE_F(model, sense, length_words, code.data(), index);
      if (rc != 0 && rc != PXERR_NONLINEAR_ROW) {
        library(rc, "PXaddLRWobjective");
        return false;
      }
      if (rc == 0) add_dummy();
    } else {
      const char sense[2] = {row_letter(type), '\0'};
      rc = PXADDLRWCONSTRAINT_F(model, sense, length_words, code.data(), index);
      if (rc == 11 || rc == PXERR_NUMERIC_ERROR) {
        env.run_error.msg_int[0] = r;
        failure.row = r;
        status = 16;
        return false;
      }
      if (rc != 0 && rc != PXERR_NONLINEAR_ROW) {
        library(rc, "PXaddLRWconstraint");
        return false;
      }
    }
    if (rc == PXERR_NONLINEAR_ROW) {
      failure.row = r;
      failure.line = result.line;
      status = 8;
      return false;
    }
    if (result.convexity > 0) {
      std::int32_t cst = 0;
      ADD_CONVEX_ROW(env, r, result.convexity, cst);
    }
    return true;
  }
};

// The model lives in the solver library only; the variable types stay for
// the listings and the statistics.
void release_all_but_variable_types(TVKTYPE& env) {
  ScalarModel& s = env.generator.scalar;
  const std::int64_t keep_types = s.var_type, keep_lower = s.lower, keep_upper = s.upper;
  const std::int32_t keep_count = s.var_count, keep_dummy = s.dummy_row;
  s.var_type = s.lower = s.upper = 0;
  RLS_SCALAR_MODEL(env);
  s.var_type = keep_types;
  s.lower = keep_lower;
  s.upper = keep_upper;
  s.var_count = keep_count;
  s.dummy_row = keep_dummy;
}

}  // namespace

void GENERATE_LP(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t& status, RowFailure& failure) {
  status = 0;
  GeneratorState& gen = env.generator;
  ScalarModel& s = gen.scalar;
  RLS_SCALAR_MODEL(env);
  FREE_CONVEX_ROW_LISTS(env);
  std::int32_t vst = 0;
  BUILDVTYPEARRAY_P(ws, env, vst);
  if (vst != 0) {
    status = 6;
    return;
  }
  const GeneratedTables& g = gen.tables;
  const std::int32_t f = g.nfixed;
  const std::int32_t obj = gen.objective_row;
  const std::int32_t m = g.numcon - f - (obj != 0 ? 1 : 0);
  const std::int32_t v = gen.explicit_vars;
  const std::int32_t dummy = m < 1 || v < 1 ? 1 : 0;
  s.dummy_row = dummy;
  const HandleCell& model = env.run.px_model;
  LibraryRows rows{env, model, status, failure, dummy != 0, v};
  const std::int32_t cons = m + dummy, objs = 1, vars = v + dummy;
  if (int rc = PXLOADLPINSTROWWISEPTR_F(model, cons, objs, vars, s.var_type, s.lower, s.upper); rc != 0)
    return rows.library(rc, "PXloadLPInstRowWise");
  swap_objective_first(ws, env);
  std::int32_t base = 0;
  if (obj == 0) {
    double zero = 0.0;
    const std::int32_t one = 1, two = 2, sense = 1;
    if (int rc = PXADDLRWNUMBERS_F(model, one, &zero); rc != 0) return rows.library(rc, "PXaddLRWNumbers");
    std::int32_t code[2] = {sc::PUSHNUM, 0};
    if (int rc = PXADDLRWOBJECTIVE_F(model, sense, two, code, rows.index); rc != 0)
      return rows.library(rc, "PXaddLRWobjective");
    base = 1;
    rows.add_dummy();
  }
  const std::int32_t range = g.numcon - f;
  host().PXBPOST(&env, &range, " Generating linear program ...", 30);
  const std::int32_t* order = row_table(ws, env, RT_ORDER);
  const std::int32_t* starts = row_table(ws, env, RT_FRAME_START);
  const std::int32_t* halves = row_table(ws, env, RT_FRAME_HALF);
  const std::int32_t* code_at = row_table(ws, env, RT_CODE);
  const std::int32_t* types = row_table(ws, env, RT_TYPE);
  const std::int32_t* values = g.frame_values_id > 0 ? block_words(ws, env, g.frame_values_id) : nullptr;
  RowRunner runner(view);
  runner.use_kernels(g_sum_kernels);
  RowBuffer<std::int32_t> code;
  RowBuffer<double> constants;
  for (std::int32_t t = f + 1; t <= g.numcon && status == 0; ++t) {
    const std::int32_t done = t - f;
    if (done % ROWS_PER_POLL == 1) {
      host().PXBUPDT(&done);
      NZELKUPC_RELAY(env);
      const std::int32_t stop = CHECK_STOP(env);
      if (stop != STOP_NONE) {
        status = stop == STOP_INTERRUPT ? 9 : stop == STOP_TIME_LIMIT ? 10 : 11;
        break;
      }
    }
    code.clear();
    constants.clear();
    const std::int32_t r = order[t - 1];
    std::int32_t length = 0;
    const std::int32_t* frame = frame_of(starts, halves, values, r, length);
    RowResult result;
    const std::int32_t st = runner.scalarize(code_at[r - 1], frame, length, code, constants, base, result);
    if (st != row_status::OK) {
      failure.row = r;
      failure.line = result.line;
      failure.position = result.position;
      failure.variable = result.variable;
      status = st;
      break;
    }
    if (!rows.add_row(r, t == f + 1 && obj != 0, types[r - 1], code, constants, result, base)) break;
  }
  if (status == 0) {
    if (int rc = PXBUILDLRWMODEL_F(model); rc != 0) rows.library(rc, "PXbuildLRWModel");
  }
  host().PXBREMV();
  release_all_but_variable_types(env);
}

}  // namespace tv
