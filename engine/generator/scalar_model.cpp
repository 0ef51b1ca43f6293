#include "generator/scalar_model.h"

#include <malloc.h>
#include <omp.h>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "binding/binding.h"
#include "generator/row_buffer.h"
#include "generator/row_scalarizer.h"
#include "kernel/cmem.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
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

// Gives part t of team parts of the bytes at p their pages at once, written
// (where the system can; else they come as they are written).
void populate_part(void* p, std::size_t bytes, std::size_t t, std::size_t team) {
  constexpr std::uintptr_t PAGE = 4096;
  const auto first = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t lo = (first + bytes * t / team + PAGE - 1) & ~(PAGE - 1);
  const std::uintptr_t hi = (first + bytes * (t + 1) / team + PAGE - 1) & ~(PAGE - 1);
  const std::uintptr_t end = (first + bytes) & ~(PAGE - 1);
  if (std::min(hi, end) > lo) madvise(reinterpret_cast<void*>(lo), std::min(hi, end) - lo, MADV_POPULATE_WRITE);
}

// The whole pages among the bytes at p back to the system (the pages at
// either end may hold other rows still to be read).
void give_back(const void* p, std::size_t bytes) {
  constexpr std::uintptr_t PAGE = 4096;
  const auto first = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t lo = (first + PAGE - 1) & ~(PAGE - 1);
  const std::uintptr_t hi = (first + bytes) & ~(PAGE - 1);
  if (hi > lo) madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED);
}

char row_letter(std::int32_t type) { return type == -1 ? 'G' : type == 1 ? 'L' : 'E'; }

}  // namespace

void SET_ROW_PIECE_SIZES(std::int32_t split_minimum, std::int32_t piece_members) {
  g_split_minimum = std::max(split_minimum, 1);
  g_piece_members = std::max(piece_members, 1);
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

struct LongRow {
  std::int32_t k, setup, count;
};

// A thread writes its rows into a chain of chunks, a new chunk once one
// holds that many words; a chunk goes back to the system as soon as the
// model's arrays have taken every row in it.
constexpr std::size_t CHUNK_WORDS = std::size_t{1} << 21;

struct Chunk {
  RowBuffer<std::int32_t> code;
  RowBuffer<double> constants;
  std::atomic<std::int32_t> users{0};  // blocks and pieces not yet gathered
  void used_up() {
    if (users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      code.release();
      constants.release();
    }
  }
};

// The rows of one thread (each thread's on cache lines of its own).
struct alignas(64) Arena {
  std::vector<std::unique_ptr<Chunk>> chunks;
  std::vector<LongRow> long_rows;
  bool one_chunk = false;  // every row in the first chunk
  // The chunk for the next block of rows.
  Chunk& for_block() {
    if (chunks.empty() || (!one_chunk && chunks.back()->code.size() >= CHUNK_WORDS))
      chunks.push_back(std::make_unique<Chunk>());
    Chunk& c = *chunks.back();
    c.users.fetch_add(1, std::memory_order_relaxed);
    return c;
  }
};

// Rows k0..k1-1 of the row region, scalarized one after another by one
// thread into one chunk from code_at and const_at on.
struct Block {
  std::int32_t k0, k1;
  Chunk* chunk;
  std::size_t code_at, const_at;
};

// One piece of a long row: where it lies and what it found.
struct PieceOutcome {
  Chunk* chunk = nullptr;
  std::size_t code_at = 0, const_at = 0;
  std::int32_t code_len = 0, const_len = 0;
  RowResult result;
  std::int32_t status = 0;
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

bool by_row(const LongRow& x, const LongRow& y) { return x.k < y.k; }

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
  std::int32_t scalarize_long_rows(RowFailure& failure);
  std::int32_t allocate_model();
  void count_words();
  void place_rows();
  void gather();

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
  void scalarize_block(int t, RowRunner& runner, std::int32_t k0, std::int32_t k1, std::int32_t& own_rows);
  // The model's rows before the generated ones: the objective's constant 0
  // when the model has none, the dummy row when it has no row or column.
  bool no_objective() const { return gen_.objective_row == 0; }
  std::int32_t dummy_row() const {
    const std::int32_t m = gen_.objective_row != 0 ? n_ - 1 : n_;
    return solver_columns(env_) < 1 || m < 1 ? 1 : 0;
  }
  void begin_in_place();
  void scalarize_piece(RowRunner& runner, Arena& arena, std::int32_t j);
  std::int32_t assemble_long_row(RowRunner& runner, std::size_t i, RowFailure& failure);

  std::int32_t* ws_;
  TVKTYPE& env_;
  const ModelView& view_;
  GeneratorState& gen_;
  const std::int32_t f_, n_, threads_;
  std::vector<Arena> arenas_;
  // Each row's words and constants (a long row's: of all its pieces).
  // Each row's words and constants, written as the rows are scalarized
  // (every row is, before any is read; not zeroed first on one thread).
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
  // The blocks of rows in row order; the long rows in row order, their
  // pieces row after row (a long row scalarized whole is one piece), and
  // per long row its first piece.
  std::vector<std::vector<Block>> thread_blocks_;
  std::vector<Block> blocks_;
  std::vector<LongRow> long_rows_;
  std::vector<SumPiece> specs_;
  std::vector<std::int32_t> spec_row_;
  std::vector<PieceOutcome> outcomes_;
  std::vector<std::int32_t> long_begin_;
  // The model's arrays, where the next word and constant go, the next row slot.
  std::int32_t* code_ = nullptr;
  double* consts_ = nullptr;
  std::int32_t cw_ = 0, cc_ = 0, slot_ = 0;
  // Where every chunk of rows, every block and every long row begins in them.
  std::vector<std::int64_t> words_before_, consts_before_;
  std::vector<std::int32_t> block_code_, block_const_, long_code_, long_const_;
  // On one thread the rows come in their order, none in pieces: they are
  // written where the model's arrays hold them (one chunk on the heap, the
  // model's first rows before them), and nothing is gathered.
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

// Rows k0..k1-1 on thread t, one after another into one chunk of its arena.
void ModelScalarizer::scalarize_block(int t, RowRunner& runner, std::int32_t k0, std::int32_t k1, std::int32_t& own_rows) {
  Arena& arena = arenas_[static_cast<std::size_t>(t)];
  Chunk& c = arena.for_block();
  thread_blocks_[static_cast<std::size_t>(t)].push_back(Block{k0, k1, &c, c.code.size(), c.constants.size()});
  for (std::int32_t k = k0; k < k1; ++k) {
    if (row_status_seen_.load(std::memory_order_relaxed) != 0 || stop_.load(std::memory_order_relaxed) != 0) break;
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
    std::int32_t length = 0;
    const std::int32_t* row_frame = frame(r, length);
    if (trace_frames_) {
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
    std::int32_t st = row_status::OK;
    try {
      // (In place, the constants are numbered as the model's arrays hold them.)
      const auto base = direct_ ? static_cast<std::int32_t>(cc0) : 0;
      st = runner.scalarize(code_at_[r - 1], row_frame, length, c.code, c.constants, base, result, split_minimum_);
    } catch (const std::bad_alloc&) {
      st = row_status::MEMORY;
    } catch (...) {
      keep_error();
      st = row_status::MEMORY;
    }
    if (st == row_status::SPLIT) {
      // Scalarized in pieces later.
      c.code.resize(cw0);
      c.constants.resize(cc0);
      arena.long_rows.push_back(LongRow{k, result.split_setup, result.split_count});
    }
    code_len_[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(c.code.size() - cw0);
    const_len_[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(c.constants.size() - cc0);
    if (st == row_status::SPLIT) continue;
    if (st != row_status::OK) {
#pragma omp critical(generator_error)
      if (row_status_seen_.load() == 0) {
        row_status_seen_.store(st);
        failed_row_ = r;
        failed_ = result;
      }
      break;
    }
    if (result.random) random_[r - 1] = 1;
    if (result.convexity > 0) {
      std::int32_t cst = 0;
#pragma omp critical(generator_convex)
      ADD_CONVEX_ROW(env_, r, result.convexity, cst);
      if (cst != 0) row_status_seen_.store(row_status::MEMORY);
    }
  }
}

// Every row on every thread, handed out in blocks of rows; a row whose
// top-level sum is long is set aside for the pieces.
std::int32_t ModelScalarizer::scalarize_rows(RowFailure& failure) {
  thread_blocks_.assign(static_cast<std::size_t>(threads_), {});
  const std::int32_t chunk = std::max(1, std::min(4096, n_ / (threads_ * 64)));
  // On one thread a long row is no better in pieces; nor is it while the
  // rows are traced.
  split_minimum_ = threads_ > 1 && env_.trace_level < 1 ? g_split_minimum : 0;
  trace_frames_ = env_.trace_level >= 1;
  trace_threads_ = env_.trace_level >= 4;
#pragma omp parallel num_threads(threads_)
  {
    const int t = omp_get_thread_num();
    RowRunner runner(view_);
    runner.use_kernels(g_sum_kernels);
    std::int32_t own_rows = 0;
    while (true) {
      const std::int32_t k0 = next_row_.fetch_add(chunk, std::memory_order_relaxed);
      if (k0 >= n_) break;
      const std::int32_t k1 = std::min(n_, k0 + chunk);
      if (row_status_seen_.load(std::memory_order_relaxed) != 0 || stop_.load(std::memory_order_relaxed) != 0) continue;
      scalarize_block(t, runner, k0, k1, own_rows);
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
  for (std::vector<Block>& b : thread_blocks_) {
    blocks_.insert(blocks_.end(), b.begin(), b.end());
    std::vector<Block>().swap(b);
  }
  std::sort(blocks_.begin(), blocks_.end(), [](const Block& x, const Block& y) { return x.k0 < y.k0; });
  for (Arena& a : arenas_) long_rows_.insert(long_rows_.end(), a.long_rows.begin(), a.long_rows.end());
  std::sort(long_rows_.begin(), long_rows_.end(), by_row);
  return 0;
}

// Piece j of the long rows into a chunk of the thread's arena.
void ModelScalarizer::scalarize_piece(RowRunner& runner, Arena& arena, std::int32_t j) {
  const LongRow& l = long_rows_[static_cast<std::size_t>(spec_row_[static_cast<std::size_t>(j)])];
  const std::int32_t r = order_[f_ + l.k];
  std::int32_t length = 0;
  const std::int32_t* row_frame = frame(r, length);
  PieceOutcome& o = outcomes_[static_cast<std::size_t>(j)];
  Chunk& c = arena.for_block();
  o.chunk = &c;
  o.code_at = c.code.size();
  o.const_at = c.constants.size();
  try {
    o.status = runner.scalarize(code_at_[r - 1], row_frame, length, c.code, c.constants, 0, o.result, 0,
                                &specs_[static_cast<std::size_t>(j)]);
  } catch (const std::bad_alloc&) {
    o.status = row_status::MEMORY;
  } catch (...) {
    keep_error();
    o.status = row_status::MEMORY;
  }
  o.code_len = static_cast<std::int32_t>(c.code.size() - o.code_at);
  o.const_len = static_cast<std::int32_t>(c.constants.size() - o.const_at);
}

// Long row i from its pieces: their constants in the order its words use
// them, or, when the pieces do not stand alone (RowResult), the row
// scalarized whole on this thread as its only piece.
std::int32_t ModelScalarizer::assemble_long_row(RowRunner& runner, std::size_t i, RowFailure& failure) {
  const std::int32_t k = long_rows_[i].k;
  const std::int32_t b = long_begin_[i], e = long_begin_[i + 1];
  bool whole = true, dirty = false;
  for (std::int32_t j = b; j < e && whole; ++j) {
    const PieceOutcome& o = outcomes_[static_cast<std::size_t>(j)];
    whole = o.status == row_status::OK && !o.result.broken && (j == e - 1 || o.result.ends_in_code);
    dirty = dirty || o.result.dirty;
  }
  const std::int32_t r = order_[f_ + k];
  RowResult result = outcomes_[static_cast<std::size_t>(e - 1)].result;
  if (whole && dirty) {
    for (std::int32_t j = b; j < e; ++j) {
      PieceOutcome& o = outcomes_[static_cast<std::size_t>(j)];
      o.const_len = compact_code_constants(o.chunk->code.data() + o.code_at, static_cast<std::size_t>(o.code_len),
                                           o.chunk->constants.data() + o.const_at,
                                           static_cast<std::size_t>(o.const_len), 0);
    }
  }
  if (!whole) {
    for (std::int32_t j = b + 1; j < e; ++j) outcomes_[static_cast<std::size_t>(j)].chunk->used_up();
    PieceOutcome& o = outcomes_[static_cast<std::size_t>(b)];
    o.chunk->used_up();
    std::int32_t length = 0;
    const std::int32_t* row_frame = frame(r, length);
    Chunk& c = arenas_[0].for_block();
    o.chunk = &c;
    o.code_at = c.code.size();
    o.const_at = c.constants.size();
    const std::int32_t st = runner.scalarize(code_at_[r - 1], row_frame, length, c.code, c.constants, 0, result);
    o.code_len = static_cast<std::int32_t>(c.code.size() - o.code_at);
    o.const_len = static_cast<std::int32_t>(c.constants.size() - o.const_at);
    if (st != row_status::OK) {
      failure.row = r;
      failure.line = result.line;
      failure.position = result.position;
      failure.variable = result.variable;
      return st;
    }
    for (std::int32_t j = b + 1; j < e; ++j) outcomes_[static_cast<std::size_t>(j)].chunk = nullptr;
  }
  std::int32_t words = 0, consts = 0;
  for (std::int32_t j = b; j < e; ++j) {
    const PieceOutcome& o = outcomes_[static_cast<std::size_t>(j)];
    if (o.chunk == nullptr) continue;
    words += o.code_len;
    consts += o.const_len;
  }
  code_len_[static_cast<std::size_t>(k)] = words;
  const_len_[static_cast<std::size_t>(k)] = consts;
  for (std::int32_t j = b; j < e; ++j)
    if (outcomes_[static_cast<std::size_t>(j)].result.random) result.random = true;
  if (result.random) random_[r - 1] = 1;
  if (result.convexity > 0) {
    std::int32_t cst = 0;
    ADD_CONVEX_ROW(env_, r, result.convexity, cst);
    if (cst != 0) return row_status::MEMORY;
  }
  return 0;
}

// The long rows, in pieces on every thread, then each assembled.
std::int32_t ModelScalarizer::scalarize_long_rows(RowFailure& failure) {
  if (long_rows_.empty()) return 0;
  for (std::size_t i = 0; i < long_rows_.size(); ++i) {
    const LongRow& l = long_rows_[i];
    long_begin_.push_back(static_cast<std::int32_t>(specs_.size()));
    for (std::int32_t from = 0; from < l.count; from += g_piece_members) {
      SumPiece sp;
      sp.setup = l.setup;
      sp.from = from;
      sp.to = std::min<std::int32_t>(l.count, from + g_piece_members);
      sp.first = from == 0;
      sp.last = sp.to == l.count;
      specs_.push_back(sp);
      spec_row_.push_back(static_cast<std::int32_t>(i));
    }
  }
  long_begin_.push_back(static_cast<std::int32_t>(specs_.size()));
  outcomes_.resize(specs_.size());
  const auto pieces_n = static_cast<std::int32_t>(specs_.size());
#pragma omp parallel num_threads(threads_)
  {
    const int t = omp_get_thread_num();
    RowRunner runner(view_);
    runner.use_kernels(g_sum_kernels);
    Arena& arena = arenas_[static_cast<std::size_t>(t)];
    std::int32_t own = 0;
#pragma omp for schedule(dynamic, 1)
    for (std::int32_t j = 0; j < pieces_n; ++j) {
      if (stop_.load(std::memory_order_relaxed) != 0) continue;
      if (t == 0 && own++ % 64 == 0) {
        NZELKUPC_RELAY(env_);
        check_stop();
      }
      scalarize_piece(runner, arena, j);
    }
  }
  if (error_) std::rethrow_exception(error_);
  if (stop_.load() != 0) return stop_status(stop_.load());
  RowRunner runner(view_);
  runner.use_kernels(g_sum_kernels);
  for (std::size_t i = 0; i < long_rows_.size(); ++i)
    if (const std::int32_t st = assemble_long_row(runner, i, failure); st != 0) return st;
  return 0;
}

// The model's arrays, with the objective (when the model has none: the
// constant 0) and the dummy row first.
std::int32_t ModelScalarizer::allocate_model() {
  ScalarModel& s = gen_.scalar;
  const std::int32_t obj = gen_.objective_row;
  const std::int32_t m = obj != 0 ? n_ - 1 : n_;
  s.dummy_row = dummy_row();
  const std::int32_t rows = m + s.dummy_row;
  std::int64_t words = 2 + 2 * s.dummy_row, constants = 1;
  for (std::int32_t k = 0; k < n_; ++k) {
    words += code_len_[static_cast<std::size_t>(k)];
    constants += const_len_[static_cast<std::size_t>(k)];
  }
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
  return 0;
}

// The words and constants before each chunk of rows, the chunks summed on
// every thread.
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
  words_before_[0] = cw_;
  consts_before_[0] = cc_;
  for (std::int32_t c = 0; c < chunks; ++c) {
    words_before_[static_cast<std::size_t>(c) + 1] += words_before_[static_cast<std::size_t>(c)];
    consts_before_[static_cast<std::size_t>(c) + 1] += consts_before_[static_cast<std::size_t>(c)];
  }
}

// Each row's place in the model's arrays (the objective's apart), and where
// every block and every long row begins, chunk by chunk on every thread.
void ModelScalarizer::place_rows() {
  ScalarModel& s = gen_.scalar;
  const std::int32_t obj = gen_.objective_row;
  const std::int32_t chunks = (n_ + LAYOUT_CHUNK - 1) / LAYOUT_CHUNK;
  const std::int32_t layout_threads = n_ >= 4 * LAYOUT_CHUNK ? threads_ : 1;
  block_code_.assign(blocks_.size(), 0);
  block_const_.assign(blocks_.size(), 0);
  long_code_.assign(long_rows_.size(), 0);
  long_const_.assign(long_rows_.size(), 0);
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
    std::size_t bi = static_cast<std::size_t>(
        std::lower_bound(blocks_.begin(), blocks_.end(), k0, [](const Block& b, std::int32_t k) { return b.k0 < k; }) -
        blocks_.begin());
    std::size_t li = static_cast<std::size_t>(std::lower_bound(long_rows_.begin(), long_rows_.end(), k0,
                                                               [](const LongRow& l, std::int32_t k) { return l.k < k; }) -
                                              long_rows_.begin());
    for (std::int32_t k = k0; k < k1; ++k) {
      while (bi < blocks_.size() && blocks_[bi].k0 == k) {
        block_code_[bi] = w;
        block_const_[bi] = q;
        ++bi;
      }
      if (li < long_rows_.size() && long_rows_[li].k == k) {
        long_code_[li] = w;
        long_const_[li] = q;
        ++li;
      }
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

// Every block's rows and every piece of a long row to their places, on
// every thread (a long row's pieces apart: one row can hold most of the
// model); a chunk goes as soon as it is taken over.
void ModelScalarizer::gather() {
  ScalarModel& s = gen_.scalar;
  s.code_count = s.code_capacity = cw_;
  s.constant_count = s.constant_capacity = cc_;
  if (direct_) return;
  const auto blocks_n = static_cast<std::int64_t>(blocks_.size());
  // Where each piece goes: its long row's place, then piece after piece.
  const std::size_t pieces_n = long_begin_.empty() ? 0 : static_cast<std::size_t>(long_begin_.back());
  std::vector<std::int32_t> piece_code(pieces_n), piece_const(pieces_n);
  for (std::size_t li = 0; li < long_rows_.size(); ++li) {
    std::int32_t to = long_code_[li], cto = long_const_[li];
    for (std::int32_t j = long_begin_[li]; j < long_begin_[li + 1]; ++j) {
      const PieceOutcome& o = outcomes_[static_cast<std::size_t>(j)];
      piece_code[static_cast<std::size_t>(j)] = to;
      piece_const[static_cast<std::size_t>(j)] = cto;
      if (o.chunk == nullptr) continue;
      to += o.code_len;
      cto += o.const_len;
    }
  }
  const auto tasks = blocks_n + static_cast<std::int64_t>(pieces_n);
  // The stretch of the model's arrays a block or piece is copied to gets
  // its pages at once before the copy (on the thread that copies): the
  // system's pages come in a few large requests instead of one fault after
  // another under the copying, and no sooner than the rows' arenas go.
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads_)
  for (std::int64_t i = 0; i < tasks; ++i) {
    if (i < blocks_n) {
      const Block& b = blocks_[static_cast<std::size_t>(i)];
      const std::int32_t* from = b.chunk->code.data() + b.code_at;
      const double* cfrom = b.chunk->constants.data() + b.const_at;
      std::int32_t to = block_code_[static_cast<std::size_t>(i)], cto = block_const_[static_cast<std::size_t>(i)];
      {
        // The stretches between the block's long rows: a long row's place
        // gets its pages with its pieces, on the threads that copy them.
        std::int32_t at = to, cat = cto, w = to, c = cto;
        for (std::int32_t k = b.k0; k <= b.k1; ++k) {
          const bool end = k == b.k1;
          if (end || std::binary_search(long_rows_.begin(), long_rows_.end(), LongRow{k, 0, 0}, by_row)) {
            populate_part(code_ + at, static_cast<std::size_t>(w - at) * sizeof(std::int32_t), 0, 1);
            populate_part(consts_ + cat, static_cast<std::size_t>(c - cat) * sizeof(double), 0, 1);
            if (end) break;
            at = w + code_len_[static_cast<std::size_t>(k)];
            cat = c + const_len_[static_cast<std::size_t>(k)];
          }
          w += code_len_[static_cast<std::size_t>(k)];
          c += const_len_[static_cast<std::size_t>(k)];
        }
      }
      std::int32_t words_in = 0, consts_in = 0;
      for (std::int32_t k = b.k0; k < b.k1; ++k) {
        const std::int32_t len = code_len_[static_cast<std::size_t>(k)], cl = const_len_[static_cast<std::size_t>(k)];
        if (std::binary_search(long_rows_.begin(), long_rows_.end(), LongRow{k, 0, 0}, by_row)) {
          // Its pieces lie elsewhere.
          to += len;
          cto += cl;
          continue;
        }
        relocate(from + words_in, len, code_ + to, cto, cl > 0);
        std::copy_n(cfrom + consts_in, cl, consts_ + cto);
        words_in += len;
        consts_in += cl;
        to += len;
        cto += cl;
      }
      // The block's pages go now, not with the last block of its chunk:
      // while every thread copies, each holds a chunk partly copied.
      give_back(from, static_cast<std::size_t>(words_in) * sizeof(std::int32_t));
      give_back(cfrom, static_cast<std::size_t>(consts_in) * sizeof(double));
      b.chunk->used_up();
      continue;
    }
    const auto j = static_cast<std::size_t>(i - blocks_n);
    const PieceOutcome& o = outcomes_[j];
    if (o.chunk == nullptr) continue;
    populate_part(code_ + piece_code[j], static_cast<std::size_t>(o.code_len) * sizeof(std::int32_t), 0, 1);
    populate_part(consts_ + piece_const[j], static_cast<std::size_t>(o.const_len) * sizeof(double), 0, 1);
    relocate(o.chunk->code.data() + o.code_at, o.code_len, code_ + piece_code[j], piece_const[j], o.const_len > 0);
    std::copy_n(o.chunk->constants.data() + o.const_at, o.const_len, consts_ + piece_const[j]);
    give_back(o.chunk->code.data() + o.code_at, static_cast<std::size_t>(o.code_len) * sizeof(std::int32_t));
    give_back(o.chunk->constants.data() + o.const_at, static_cast<std::size_t>(o.const_len) * sizeof(double));
    o.chunk->used_up();
  }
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
  if (const std::int32_t st = run.scalarize_long_rows(failure); st != 0) return fail(st);
  trace_time(env, " SCALARIZATION LOOP 1 TIME: ", t0);
  std::int32_t vst = 0;
  BUILDVTYPEARRAY_P(ws, env, vst);
  if (vst != 0) return fail(6);
  if (run.allocate_model() != 0) return fail(6);
  run.count_words();
  run.place_rows();
  const double t1 = CLOCKGETRUNTIME(env);
  run.gather();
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
