#include "generator/scalar_model.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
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
const std::int32_t* frame_of(const std::int32_t* starts, const std::int32_t* halves,
                             const std::int32_t* values, std::int32_t r, std::int32_t& length) {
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
// the model's constants from `offset` on.
void relocate(const std::int32_t* from, std::int32_t n, std::int32_t* to, std::int32_t offset) {
  for (std::int32_t p = 0; p < n; ++p) {
    const std::int32_t w = from[p];
    to[p] = w;
    if (p + 1 >= n) break;
    switch (w) {
      case sc::PUSHNUM: to[p + 1] = from[p + 1] + offset; ++p; break;
      case sc::PUSHVAR: case sc::PUSHRNDV: case sc::MARKER: case sc::MAX: case sc::MIN:
      case sc::USER: case sc::MULTINV:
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
  const std::int32_t v = gen.explicit_vars;
  if (!heap_array<char>(s.var_type, v + 1) || !heap_array<double>(s.lower, v + 1) ||
      !heap_array<double>(s.upper, v + 1)) {
    status = 2;
    return;
  }
  s.var_count = v + 1;
  const VariableTables& t = env.compiler.tables.vars;
  const std::int32_t* order = block_words(ws, env, gen.var_order_id);
  const std::int32_t* types = block_words(ws, env, t.int_id[VT_TYPE]);
  const auto* lower = reinterpret_cast<const double*>(block_words(ws, env, t.real_id[VT_LOWER]));
  const auto* upper = reinterpret_cast<const double*>(block_words(ws, env, t.real_id[VT_UPPER]));
  const double inf = env.constants.infinity > 0.0 ? env.constants.infinity : ENGINE_INFINITY;
  char* vt = heap<char>(s.var_type);
  double* lo = heap<double>(s.lower);
  double* up = heap<double>(s.upper);
  const std::int32_t f = gen.tables.nfixed;
  std::atomic<std::int32_t> integers{0}, binaries{0};
  const std::int32_t threads = v > 100 ? THREAD_COUNT(env) : 1;
  const std::int32_t t0 = CLOCK_HSEC();
#pragma omp parallel for schedule(dynamic, 16384) num_threads(threads)
  for (std::int32_t j = 1; j <= v; ++j) {
    const std::int32_t x = order[f + j - 1];
    double l = lower[x - 1], u = upper[x - 1];
    if (l == 0.0 && u == -inf) {
      l = -inf;
      u = inf;
    }
    char type = 'C';
    if (types[x - 1] == VAR_TYPE_INTEGER) {
      integers.fetch_add(1, std::memory_order_relaxed);
      type = l == 0.0 && u == 1.0 ? 'B' : 'I';
      if (type == 'B') binaries.fetch_add(1, std::memory_order_relaxed);
    }
    vt[j - 1] = type;
    lo[j - 1] = l;
    up[j - 1] = u;
  }
  vt[v] = 'C';
  lo[v] = 0.0;
  up[v] = inf;
  gen.integer_var_count = integers.load();
  gen.binary_var_count = binaries.load();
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
  // The chunk for the next block of rows.
  Chunk& for_block() {
    if (chunks.empty() || chunks.back()->code.size() >= CHUNK_WORDS) chunks.push_back(std::make_unique<Chunk>());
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

void SCALARIZEMODEL_P(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t& status,
                      RowFailure& failure) {
  status = 0;
  GeneratorState& gen = env.generator;
  ScalarModel& s = gen.scalar;
  if (env.host.use_cmem == 0) {
    PRINT_LINE(env, env.io.output_unit, " MUST USE C MEMORY ALLOCATIONS");
    status = 6;
    return;
  }
  FREE_CONVEX_ROW_LISTS(env);
  RLS_SCALAR_MODEL(env);
  swap_objective_first(ws, env);
  const GeneratedTables& g = gen.tables;
  const std::int32_t f = g.nfixed;
  const std::int32_t n = g.numcon - f;
  s.objective_sense = 0;
  const std::int32_t range = n;
  host().PXBPOST(&env, &range, " Scalarizing model ...", 21);

  const std::int32_t threads = THREAD_COUNT(env);
  std::vector<Arena> arenas(static_cast<std::size_t>(threads));
  // Each row's words and constants (a long row's: of all its pieces).
  std::vector<std::int32_t> code_len(static_cast<std::size_t>(std::max(n, 0))),
      const_len(static_cast<std::size_t>(std::max(n, 0)));
  std::vector<std::vector<Block>> thread_blocks(static_cast<std::size_t>(threads));
  const std::int32_t* order = row_table(ws, env, RT_ORDER);
  const std::int32_t* starts = row_table(ws, env, RT_FRAME_START);
  const std::int32_t* halves = row_table(ws, env, RT_FRAME_HALF);
  const std::int32_t* code_at = row_table(ws, env, RT_CODE);
  const std::int32_t* values = g.frame_values_id > 0 ? block_words(ws, env, g.frame_values_id) : nullptr;
  std::atomic<std::int32_t> row_status_seen{0}, stop{0}, progress{0}, next_row{0};
  std::int32_t failed_row = 0;
  RowResult failed;
  std::exception_ptr error;
  const std::int32_t chunk = std::max(1, std::min(4096, n / (threads * 64)));
  // On one thread a long row is no better in pieces; nor is it while the
  // rows are traced.
  const std::int32_t split_minimum = threads > 1 && env.trace_level < 1 ? g_split_minimum : 0;
  const double t0 = CLOCKGETRUNTIME(env);
  const bool trace_frames = env.trace_level >= 1, trace_threads = env.trace_level >= 4;
  // Rows are handed out in blocks of `chunk` rows; a block's rows lie one
  // after another in one chunk of its thread.
#pragma omp parallel num_threads(threads)
  {
    const int t = omp_get_thread_num();
    RowRunner runner(view);
    Arena& arena = arenas[static_cast<std::size_t>(t)];
    std::vector<Block>& blocks = thread_blocks[static_cast<std::size_t>(t)];
    std::int32_t own_rows = 0;
    while (true) {
      const std::int32_t k0 = next_row.fetch_add(chunk, std::memory_order_relaxed);
      if (k0 >= n) break;
      const std::int32_t k1 = std::min(n, k0 + chunk);
      if (row_status_seen.load(std::memory_order_relaxed) != 0 || stop.load(std::memory_order_relaxed) != 0) continue;
      Chunk& c = arena.for_block();
      blocks.push_back(Block{k0, k1, &c, c.code.size(), c.constants.size()});
      for (std::int32_t k = k0; k < k1; ++k) {
        if (row_status_seen.load(std::memory_order_relaxed) != 0 || stop.load(std::memory_order_relaxed) != 0) break;
        if (trace_threads) {
#pragma omp critical(generator_trace)
          PRINT_LINE(env, env.io.output_unit, "(row,thread): " + std::to_string(f + k + 1) + " " + std::to_string(t));
        }
        // Rows started, counted in batches: a counter that every thread
        // wrote for every row would pass its cache line around.
        if (++own_rows % ROWS_PER_POLL == 0) progress.fetch_add(ROWS_PER_POLL, std::memory_order_relaxed);
        // Only thread 0 touches the host: the progress box, the status
        // window and the interrupt poll, every so many of its rows.
        if (t == 0 && own_rows % ROWS_PER_POLL == 1) {
          const std::int32_t done = progress.load(std::memory_order_relaxed) + own_rows % ROWS_PER_POLL;
          host().PXBUPDT(&done);
          NZELKUPC_RELAY(env);
          if (stop.load() == 0) {
            const std::int32_t code = CHECK_STOP(env);
#pragma omp critical(generator_stop)
            if (code != STOP_NONE && stop.load() == 0) stop.store(code);
          }
        }
        const std::int32_t r = order[f + k];
        std::int32_t length = 0;
        const std::int32_t* frame = frame_of(starts, halves, values, r, length);
        if (trace_frames) {
          std::string shown = "FRAME:";
          for (std::int32_t p = 0; p < std::min(length, 5); ++p) shown += " " + std::to_string(frame[p]);
#pragma omp critical(generator_trace)
          {
            PRINT_LINE(env, env.io.output_unit,
                       "LOADING FRAME FOR ROW, FRAME LENGTH =" + fmt_i(r, 10) + fmt_i(length, 6));
            PRINT_LINE(env, env.io.output_unit, shown);
          }
          if (t == 0) host().PRINTB();
        }
        const std::size_t cw0 = c.code.size(), cc0 = c.constants.size();
        RowResult result;
        std::int32_t st = row_status::OK;
        try {
          st = runner.scalarize(code_at[r - 1], frame, length, c.code, c.constants, 0, result, split_minimum);
        } catch (const std::bad_alloc&) {
          st = row_status::MEMORY;
        } catch (...) {
#pragma omp critical(generator_error)
          if (!error) error = std::current_exception();
          st = row_status::MEMORY;
        }
        if (st == row_status::SPLIT) {
          // Scalarized in pieces below.
          c.code.resize(cw0);
          c.constants.resize(cc0);
          arena.long_rows.push_back(LongRow{k, result.split_setup, result.split_count});
        }
        code_len[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(c.code.size() - cw0);
        const_len[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(c.constants.size() - cc0);
        if (st == row_status::SPLIT) continue;
        if (st != row_status::OK) {
#pragma omp critical(generator_error)
          if (row_status_seen.load() == 0) {
            row_status_seen.store(st);
            failed_row = r;
            failed = result;
          }
          break;
        }
        if (result.convexity > 0) {
          std::int32_t cst = 0;
#pragma omp critical(generator_convex)
          ADD_CONVEX_ROW(env, r, result.convexity, cst);
          if (cst != 0) row_status_seen.store(row_status::MEMORY);
        }
      }
    }
    progress.fetch_add(own_rows % ROWS_PER_POLL, std::memory_order_relaxed);
  }
  const std::int32_t done = progress.load();
  host().PXBUPDT(&done);
  if (error) std::rethrow_exception(error);
  auto fail = [&](std::int32_t st) {
    status = st;
    host().PXBREMV();
    RLS_SCALAR_MODEL(env);
    FREE_CONVEX_ROW_LISTS(env);
  };
  if (row_status_seen.load() != 0) {
    failure.row = failed_row;
    failure.line = failed.line;
    failure.position = failed.position;
    failure.variable = failed.variable;
    return fail(row_status_seen.load());
  }
  if (stop.load() != 0) return fail(stop.load() == STOP_INTERRUPT ? 9 : stop.load() == STOP_TIME_LIMIT ? 10 : 11);
  std::vector<Block> blocks;
  for (std::vector<Block>& b : thread_blocks) {
    blocks.insert(blocks.end(), b.begin(), b.end());
    std::vector<Block>().swap(b);
  }
  std::sort(blocks.begin(), blocks.end(), [](const Block& x, const Block& y) { return x.k0 < y.k0; });

  // The long rows, in pieces on every thread. A row whose pieces do not
  // stand alone (RowResult) is scalarized whole on this thread.
  std::vector<LongRow> long_rows;
  for (Arena& a : arenas) long_rows.insert(long_rows.end(), a.long_rows.begin(), a.long_rows.end());
  std::sort(long_rows.begin(), long_rows.end(), [](const LongRow& x, const LongRow& y) { return x.k < y.k; });
  // The pieces of every long row, row after row (a long row scalarized whole
  // is one piece).
  std::vector<PieceOutcome> outcomes;
  std::vector<std::int32_t> long_begin;  // per long row: its first piece
  if (!long_rows.empty()) {
    std::vector<SumPiece> specs;
    std::vector<std::int32_t> spec_row;
    for (std::size_t i = 0; i < long_rows.size(); ++i) {
      const LongRow& l = long_rows[i];
      long_begin.push_back(static_cast<std::int32_t>(specs.size()));
      for (std::int32_t from = 0; from < l.count; from += g_piece_members) {
        SumPiece sp;
        sp.setup = l.setup;
        sp.from = from;
        sp.to = std::min<std::int32_t>(l.count, from + g_piece_members);
        sp.first = from == 0;
        sp.last = sp.to == l.count;
        specs.push_back(sp);
        spec_row.push_back(static_cast<std::int32_t>(i));
      }
    }
    long_begin.push_back(static_cast<std::int32_t>(specs.size()));
    outcomes.resize(specs.size());
    const auto pieces_n = static_cast<std::int32_t>(specs.size());
#pragma omp parallel num_threads(threads)
    {
      const int t = omp_get_thread_num();
      RowRunner runner(view);
      Arena& arena = arenas[static_cast<std::size_t>(t)];
      std::int32_t own = 0;
#pragma omp for schedule(dynamic, 1)
      for (std::int32_t j = 0; j < pieces_n; ++j) {
        if (stop.load(std::memory_order_relaxed) != 0) continue;
        if (t == 0 && own++ % 64 == 0) {
          NZELKUPC_RELAY(env);
          const std::int32_t code = CHECK_STOP(env);
#pragma omp critical(generator_stop)
          if (code != STOP_NONE && stop.load() == 0) stop.store(code);
        }
        const LongRow& l = long_rows[static_cast<std::size_t>(spec_row[static_cast<std::size_t>(j)])];
        const std::int32_t r = order[f + l.k];
        std::int32_t length = 0;
        const std::int32_t* frame = frame_of(starts, halves, values, r, length);
        PieceOutcome& o = outcomes[static_cast<std::size_t>(j)];
        Chunk& c = arena.for_block();
        o.chunk = &c;
        o.code_at = c.code.size();
        o.const_at = c.constants.size();
        try {
          o.status = runner.scalarize(code_at[r - 1], frame, length, c.code, c.constants, 0, o.result, 0,
                                      &specs[static_cast<std::size_t>(j)]);
        } catch (const std::bad_alloc&) {
          o.status = row_status::MEMORY;
        } catch (...) {
#pragma omp critical(generator_error)
          if (!error) error = std::current_exception();
          o.status = row_status::MEMORY;
        }
        o.code_len = static_cast<std::int32_t>(c.code.size() - o.code_at);
        o.const_len = static_cast<std::int32_t>(c.constants.size() - o.const_at);
      }
    }
    if (error) std::rethrow_exception(error);
    if (stop.load() != 0) return fail(stop.load() == STOP_INTERRUPT ? 9 : stop.load() == STOP_TIME_LIMIT ? 10 : 11);
    RowRunner runner(view);
    for (std::size_t i = 0; i < long_rows.size(); ++i) {
      const std::int32_t k = long_rows[i].k;
      const std::int32_t b = long_begin[i], e = long_begin[i + 1];
      bool whole = true, dirty = false;
      for (std::int32_t j = b; j < e && whole; ++j) {
        const PieceOutcome& o = outcomes[static_cast<std::size_t>(j)];
        whole = o.status == row_status::OK && !o.result.broken && (j == e - 1 || o.result.ends_in_code);
        dirty = dirty || o.result.dirty;
      }
      const std::int32_t r = order[f + k];
      RowResult result = outcomes[static_cast<std::size_t>(e - 1)].result;
      if (whole && dirty) {
        // The row's constants in the order its words use them, as a whole
        // row keeps them.
        for (std::int32_t j = b; j < e; ++j) {
          PieceOutcome& o = outcomes[static_cast<std::size_t>(j)];
          o.const_len = compact_code_constants(o.chunk->code.data() + o.code_at, static_cast<std::size_t>(o.code_len),
                                               o.chunk->constants.data() + o.const_at,
                                               static_cast<std::size_t>(o.const_len), 0);
        }
      }
      if (!whole) {
        // The row whole, as its only piece.
        for (std::int32_t j = b + 1; j < e; ++j) outcomes[static_cast<std::size_t>(j)].chunk->used_up();
        PieceOutcome& o = outcomes[static_cast<std::size_t>(b)];
        o.chunk->used_up();
        std::int32_t length = 0;
        const std::int32_t* frame = frame_of(starts, halves, values, r, length);
        Chunk& c = arenas[0].for_block();
        o.chunk = &c;
        o.code_at = c.code.size();
        o.const_at = c.constants.size();
        const std::int32_t st = runner.scalarize(code_at[r - 1], frame, length, c.code, c.constants, 0, result);
        o.code_len = static_cast<std::int32_t>(c.code.size() - o.code_at);
        o.const_len = static_cast<std::int32_t>(c.constants.size() - o.const_at);
        if (st != row_status::OK) {
          failure.row = r;
          failure.line = result.line;
          failure.position = result.position;
          failure.variable = result.variable;
          return fail(st);
        }
        for (std::int32_t j = b + 1; j < e; ++j) outcomes[static_cast<std::size_t>(j)].chunk = nullptr;
      }
      std::int32_t words = 0, consts = 0;
      for (std::int32_t j = b; j < e; ++j) {
        const PieceOutcome& o = outcomes[static_cast<std::size_t>(j)];
        if (o.chunk == nullptr) continue;
        words += o.code_len;
        consts += o.const_len;
      }
      code_len[static_cast<std::size_t>(k)] = words;
      const_len[static_cast<std::size_t>(k)] = consts;
      if (result.convexity > 0) {
        std::int32_t cst = 0;
        ADD_CONVEX_ROW(env, r, result.convexity, cst);
        if (cst != 0) return fail(row_status::MEMORY);
      }
    }
  }
  if (env.trace_level >= 1) {
    PRINT_LINE(env, env.io.output_unit, " SCALARIZATION LOOP 1 TIME: " + fmt_f(CLOCKGETRUNTIME(env) - t0, 10, 2));
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
  }
  std::int32_t vst = 0;
  BUILDVTYPEARRAY_P(ws, env, vst);
  if (vst != 0) return fail(6);

  // The objective, the dummy row, then the rows in position order.
  const std::int32_t obj = gen.objective_row;
  const std::int32_t m = obj != 0 ? n - 1 : n;
  s.dummy_row = gen.explicit_vars < 1 || m < 1 ? 1 : 0;
  const std::int32_t rows = m + s.dummy_row;
  std::int64_t words = 2 + 2 * s.dummy_row, constants = 1;
  for (std::int32_t k = 0; k < n; ++k) {
    words += code_len[static_cast<std::size_t>(k)];
    constants += const_len[static_cast<std::size_t>(k)];
  }
  if (words > 2147483000 || constants > 2147483000) return fail(6);
  if (!heap_array<std::int32_t>(s.code, words) || !heap_array<double>(s.constants, constants) ||
      !heap_array<std::int32_t>(s.row_start, rows) || !heap_array<std::int32_t>(s.row_length, rows) ||
      !heap_array<char>(s.row_type, rows))
    return fail(6);
  std::int32_t* code = heap<std::int32_t>(s.code);
  double* consts = heap<double>(s.constants);
  std::int32_t cw = 0, cc = 0;
  std::int32_t slot = 0;
  if (obj == 0) {
    s.objective_sense = 1;
    s.objective_start = 0;
    s.objective_length = 2;
    consts[cc] = 0.0;
    code[cw++] = sc::PUSHNUM;
    code[cw++] = cc++;
  }
  if (s.dummy_row != 0) {
    heap<std::int32_t>(s.row_start)[slot] = cw;
    heap<std::int32_t>(s.row_length)[slot] = 2;
    heap<char>(s.row_type)[slot] = 'E';
    ++slot;
    code[cw++] = sc::PUSHVAR;
    code[cw++] = gen.explicit_vars;
  }
  // Where every block and every long row begins in the model's arrays.
  std::vector<std::int32_t> block_code(blocks.size()), block_const(blocks.size());
  std::vector<std::int32_t> long_code(long_rows.size()), long_const(long_rows.size());
  const std::int32_t* types = row_table(ws, env, RT_TYPE);
  std::int32_t* row_start = heap<std::int32_t>(s.row_start);
  std::int32_t* row_length = heap<std::int32_t>(s.row_length);
  char* row_type = heap<char>(s.row_type);
  {
    // In chunks of rows on every thread: each chunk's words and constants
    // summed, then its rows laid from there.
    constexpr std::int32_t CHUNK = 1 << 15;
    const std::int32_t chunks = (n + CHUNK - 1) / CHUNK;
    std::vector<std::int64_t> words_before(static_cast<std::size_t>(chunks) + 1, 0),
        consts_before(static_cast<std::size_t>(chunks) + 1, 0);
    const std::int32_t layout_threads = n >= 4 * CHUNK ? threads : 1;
#pragma omp parallel for schedule(dynamic, 1) num_threads(layout_threads)
    for (std::int32_t c = 0; c < chunks; ++c) {
      std::int64_t w = 0, q = 0;
      for (std::int32_t k = c * CHUNK; k < std::min(n, (c + 1) * CHUNK); ++k) {
        w += code_len[static_cast<std::size_t>(k)];
        q += const_len[static_cast<std::size_t>(k)];
      }
      words_before[static_cast<std::size_t>(c) + 1] = w;
      consts_before[static_cast<std::size_t>(c) + 1] = q;
    }
    words_before[0] = cw;
    consts_before[0] = cc;
    for (std::int32_t c = 0; c < chunks; ++c) {
      words_before[static_cast<std::size_t>(c) + 1] += words_before[static_cast<std::size_t>(c)];
      consts_before[static_cast<std::size_t>(c) + 1] += consts_before[static_cast<std::size_t>(c)];
    }
    // The objective is the first row when there is one.
    const bool objective_first = n > 0 && obj != 0 && order[f] == obj;
    const std::int32_t first_slot = slot;
#pragma omp parallel for schedule(dynamic, 1) num_threads(layout_threads)
    for (std::int32_t c = 0; c < chunks; ++c) {
      auto w = static_cast<std::int32_t>(words_before[static_cast<std::size_t>(c)]);
      auto q = static_cast<std::int32_t>(consts_before[static_cast<std::size_t>(c)]);
      const std::int32_t k0 = c * CHUNK, k1 = std::min(n, (c + 1) * CHUNK);
      std::size_t bi = static_cast<std::size_t>(
          std::lower_bound(blocks.begin(), blocks.end(), k0, [](const Block& b, std::int32_t k) { return b.k0 < k; }) -
          blocks.begin());
      std::size_t li = static_cast<std::size_t>(
          std::lower_bound(long_rows.begin(), long_rows.end(), k0, [](const LongRow& l, std::int32_t k) { return l.k < k; }) -
          long_rows.begin());
      for (std::int32_t k = k0; k < k1; ++k) {
        while (bi < blocks.size() && blocks[bi].k0 == k) {
          block_code[bi] = w;
          block_const[bi] = q;
          ++bi;
        }
        if (li < long_rows.size() && long_rows[li].k == k) {
          long_code[li] = w;
          long_const[li] = q;
          ++li;
        }
        const std::int32_t len = code_len[static_cast<std::size_t>(k)];
        const std::int32_t r = order[f + k];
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
        q += const_len[static_cast<std::size_t>(k)];
      }
    }
    slot = first_slot + n - (obj != 0 ? 1 : 0);
    cw = static_cast<std::int32_t>(words_before[static_cast<std::size_t>(chunks)]);
    cc = static_cast<std::int32_t>(consts_before[static_cast<std::size_t>(chunks)]);
  }
  const double t1 = CLOCKGETRUNTIME(env);
  // The gather: every block's rows and every long row's pieces to their
  // places; a chunk goes as soon as it is taken over.
  const auto blocks_n = static_cast<std::int64_t>(blocks.size());
  const auto tasks = blocks_n + static_cast<std::int64_t>(long_rows.size());
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
  for (std::int64_t i = 0; i < tasks; ++i) {
    if (i < blocks_n) {
      const Block& b = blocks[static_cast<std::size_t>(i)];
      const std::int32_t* from = b.chunk->code.data() + b.code_at;
      const double* cfrom = b.chunk->constants.data() + b.const_at;
      std::int32_t to = block_code[static_cast<std::size_t>(i)], cto = block_const[static_cast<std::size_t>(i)];
      std::int32_t words_in = 0, consts_in = 0;
      for (std::int32_t k = b.k0; k < b.k1; ++k) {
        const std::int32_t len = code_len[static_cast<std::size_t>(k)], cl = const_len[static_cast<std::size_t>(k)];
        if (std::binary_search(long_rows.begin(), long_rows.end(), LongRow{k, 0, 0},
                               [](const LongRow& x, const LongRow& y) { return x.k < y.k; })) {
          // Its pieces lie elsewhere.
          to += len;
          cto += cl;
          continue;
        }
        relocate(from + words_in, len, code + to, cto);
        std::copy_n(cfrom + consts_in, cl, consts + cto);
        words_in += len;
        consts_in += cl;
        to += len;
        cto += cl;
      }
      b.chunk->used_up();
      continue;
    }
    const auto li = static_cast<std::size_t>(i - blocks_n);
    std::int32_t to = long_code[li], cto = long_const[li];
    for (std::int32_t j = long_begin[li]; j < long_begin[li + 1]; ++j) {
      const PieceOutcome& o = outcomes[static_cast<std::size_t>(j)];
      if (o.chunk == nullptr) continue;
      relocate(o.chunk->code.data() + o.code_at, o.code_len, code + to, cto);
      std::copy_n(o.chunk->constants.data() + o.const_at, o.const_len, consts + cto);
      to += o.code_len;
      cto += o.const_len;
      o.chunk->used_up();
    }
  }
  s.code_count = s.code_capacity = cw;
  s.constant_count = s.constant_capacity = cc;
  s.row_count = rows;
  if (env.trace_level >= 1) {
    PRINT_LINE(env, env.io.output_unit, " SCALARIZATION LOOP 2 TIME: " + fmt_f(CLOCKGETRUNTIME(env) - t1, 10, 2));
    PRINT_BLANK_LINES(env, env.io.output_unit, 1);
  }
  host().PXBREMV();
}

void BUILD_ROW_MAP(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  GeneratorState& gen = env.generator;
  ScalarModel& s = gen.scalar;
  const std::int32_t positions = gen.tables.numcon - gen.tables.nfixed + s.dummy_row;
  if (!heap_array<std::int32_t>(s.row_map, positions)) {
    status = 1;
    return;
  }
  std::int32_t* map = heap<std::int32_t>(s.row_map);
  const std::int32_t* order = row_table(ws, env, RT_ORDER);
  std::int32_t running = 0;
  for (std::int32_t i = 0; i < positions; ++i) {
    const std::int32_t k = i - s.dummy_row;
    const bool objective = k >= 0 && order[gen.tables.nfixed + k] == gen.objective_row && gen.objective_row != 0;
    map[i] = objective ? 0 : ++running;
  }
}

// ---------------------------------------------------------- the linear path

void GENERATE_LP(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t& status,
                 RowFailure& failure) {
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
  auto library = [&](int rc, const char* routine) {
    env.run_error.msg_int[0] = rc;
    env.text.msg_text1.set(routine);
    status = 7;
  };
  const HandleCell& model = env.run.px_model;
  const std::int32_t cons = m + dummy, objs = 1, vars = v + dummy;
  if (int rc = PXLOADLPINSTROWWISEPTR_F(model, cons, objs, vars, s.var_type, s.lower, s.upper); rc != 0)
    return library(rc, "PXloadLPInstRowWise");
  swap_objective_first(ws, env);
  std::int32_t base = 0;
  std::int32_t index = 0;
  if (obj == 0) {
    double zero = 0.0;
    const std::int32_t one = 1, two = 2, sense = 1;
    if (int rc = PXADDLRWNUMBERS_F(model, one, &zero); rc != 0) return library(rc, "PXaddLRWNumbers");
    std::int32_t code[2] = {sc::PUSHNUM, 0};
    if (int rc = PXADDLRWOBJECTIVE_F(model, sense, two, code, index); rc != 0) return library(rc, "PXaddLRWobjective");
    base = 1;
  }
  // The dummy row is the first constraint, as on the path of instruction
  // code: the names and the read-back of the solution count on it.
  auto add_dummy = [&] {
    if (dummy == 0 || status != 0) return;
    std::int32_t code2[2] = {sc::PUSHVAR, v};
    const std::int32_t two = 2;
    if (int rc = PXADDLRWCONSTRAINT_F(model, "E", two, code2, index); rc != 0) library(rc, "PXaddLRWconstraint");
  };
  if (obj == 0) add_dummy();
  const std::int32_t range = g.numcon - f;
  host().PXBPOST(&env, &range, " Generating linear program ...", 30);
  const std::int32_t* order = row_table(ws, env, RT_ORDER);
  const std::int32_t* starts = row_table(ws, env, RT_FRAME_START);
  const std::int32_t* halves = row_table(ws, env, RT_FRAME_HALF);
  const std::int32_t* code_at = row_table(ws, env, RT_CODE);
  const std::int32_t* types = row_table(ws, env, RT_TYPE);
  const std::int32_t* values = g.frame_values_id > 0 ? block_words(ws, env, g.frame_values_id) : nullptr;
  RowRunner runner(view);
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
    const auto count = static_cast<std::int32_t>(constants.size());
    if (count > 0) {
      if (int rc = PXADDLRWNUMBERS_F(model, count, constants.data()); rc != 0) {
        library(rc, "PXaddLRWNumbers");
        break;
      }
    }
    base += count;
    const auto length_words = static_cast<std::int32_t>(code.size());
    int rc = 0;
    if (t == f + 1 && obj != 0) {
      const std::int32_t sense = types[r - 1] == -2 ? 1 : -1;
      rc = PXADDLRWOBJECTIVE_F(model, sense, length_words, code.data(), index);
      if (rc != 0 && rc != PXERR_NONLINEAR_ROW) {
        library(rc, "PXaddLRWobjective");
        break;
      }
      if (rc == 0) add_dummy();
    } else {
      const char sense[2] = {row_letter(types[r - 1]), '\0'};
      rc = PXADDLRWCONSTRAINT_F(model, sense, length_words, code.data(), index);
      if (rc == 11 || rc == PXERR_NUMERIC_ERROR) {
        env.run_error.msg_int[0] = r;
        failure.row = r;
        status = 16;
        break;
      }
      if (rc != 0 && rc != PXERR_NONLINEAR_ROW) {
        library(rc, "PXaddLRWconstraint");
        break;
      }
    }
    if (rc == PXERR_NONLINEAR_ROW) {
      failure.row = r;
      failure.line = result.line;
      status = 8;
      break;
    }
    if (result.convexity > 0) {
      std::int32_t cst = 0;
      ADD_CONVEX_ROW(env, r, result.convexity, cst);
    }
  }
  if (status == 0) {
    if (int rc = PXBUILDLRWMODEL_F(model); rc != 0) library(rc, "PXbuildLRWModel");
  }
  host().PXBREMV();
  // The model lives in the solver library only; the variable types stay for
  // the listings and the statistics.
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

}  // namespace tv
