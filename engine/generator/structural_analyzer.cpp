#include "generator/structural_analyzer.h"

#include <malloc.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <exception>
#include <map>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "compiler/instruction_list.h"
#include "executor/row_classifier.h"
#include "generator/fixed_reduction.h"
#include "generator/row_scalarizer.h"
#include "kernel/cmem.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/stop_check.h"
#include "kernel/thread_count.h"
#include "model/model_tables.h"
#include "model/value_storage.h"

namespace tv {

namespace {

using analysis::trace;
using std::size_t;

constexpr std::int32_t MAX_THREADS = 32;
// A second objective among the rows of one expression.
constexpr std::int32_t SECOND_OBJECTIVE_HERE = 200;
constexpr std::int32_t MIN_LIST = 512;
// Blocks from this size on are mappings of their own during a console's
// generation (settle_heap).
constexpr int GENERATION_MMAP_THRESHOLD = 32 << 20;

bool objective_type(std::int32_t type) { return type == row_type::MINIMIZE || type == row_type::MAXIMIZE; }

// The members of the expression's first set loop, 0 when a row statement
// comes before it or it has none.
std::int32_t first_loop_members(const ModelView& view, std::int32_t first, std::int32_t last) {
  for (std::int32_t p = first; p <= last;) {
    const std::int32_t c = view.word(p);
    if (c == op::BEGROW) return 0;
    if (c == op::SETUP) {
      const std::int32_t s = view.word(p + 1);
      return s >= 1 && s < static_cast<std::int32_t>(view.sets.size()) ? view.sets[static_cast<size_t>(s)].count : 0;
    }
    const std::int64_t n = instruction_words(view.words_at(1) - 1, p, view.words_per_double);
    p += n > 0 ? static_cast<std::int32_t>(n) : 1;
  }
  return 0;
}

// An expression whose first set loop has this many members runs in ranges
// of its members on every thread (the ranges' rows and declarations, laid
// end to end, are those of the whole loop): about eight ranges a thread, of
// at most so many members.
constexpr std::int32_t PARALLEL_DEFINE_MEMBERS = 64;
constexpr std::int32_t DEFINE_CHUNK_MEMBERS = 2048;
std::int32_t range_members(std::int32_t members, std::int32_t threads) {
  return std::clamp(members / (8 * threads), 1, DEFINE_CHUNK_MEMBERS);
}

// The declarations of one run, kept until the merge in little room: a
// model can declare a type or bound for millions of variables, and most
// declarations have one argument and no text or row. Each is made whole
// again as it is applied.
class DeclarationList {
 public:
  size_t size() const { return heads_.size(); }
  bool empty() const { return heads_.empty(); }
  std::int32_t opcode(size_t i) const { return heads_[i].opcode; }
  // The opcode of every declaration of the list (0 when it has none, -1
  // when they differ), and how many are @BLOCKROW.
  std::int32_t kind() const { return kind_; }
  size_t block_rows() const { return block_rows_; }
  std::int32_t line(size_t i) const { return heads_[i].line; }

  // Takes the declaration of `opcode` whose n arguments are the top of m's
  // stack.
  void add(std::int32_t opcode, Machine& m, std::int32_t n, RowRunner& runner) {
    Head h;
    h.opcode = opcode;
    h.n = n;
    h.line = m.line;
    h.first = static_cast<std::int64_t>(slots_.size());
    const std::int32_t base = m.sp - n;
    Extra extra;
    bool any = false;
    for (std::int32_t k = 1; k <= n; ++k) {
      const Slot& s = m.stack[base + k];
      slots_.push_back(s);
      if (s.tag == tag::TEXT) {
        any = true;
        if (extra.text.empty() && extra.text2.empty()) extra.text = m.text_of(s);
        else if (extra.text2.empty()) extra.text2 = m.text_of(s);
      }
      if (s.tag == tag::ROW && extra.row.empty()) {
        any = true;
        extra.row = runner.row_reference(s.ref);
      }
    }
    if (any) {
      h.extra = static_cast<std::int32_t>(extras_.size());
      extras_.push_back(std::move(extra));
    }
    heads_.push_back(h);
    kind_ = heads_.size() == 1 || kind_ == opcode ? opcode : -1;
    if (opcode == op::BLOCKROW) ++block_rows_;
  }

  // Declaration i as the driver applies it.
  DeferredDeclaration whole(size_t i) const {
    const Head& h = heads_[i];
    DeferredDeclaration d;
    d.opcode = h.opcode;
    d.n = h.n;
    d.line = h.line;
    for (std::int32_t k = 1; k <= h.n; ++k) {
      const Slot& s = slots_[static_cast<size_t>(h.first + k - 1)];
      if (k <= DECLARATION_ARGS) d.args[k] = s;
      else d.more.push_back(s);
    }
    if (h.extra >= 0) {
      const Extra& e = extras_[static_cast<size_t>(h.extra)];
      d.text = e.text;
      d.text2 = e.text2;
      d.row = e.row;
    }
    return d;
  }

 private:
  struct Head {
    std::int32_t opcode = 0, n = 0, line = 0;
    std::int32_t extra = -1;  // its texts and row in extras_, -1 none
    std::int64_t first = 0;   // its first argument in slots_
  };
  struct Extra {
    std::string text, text2;
    std::vector<std::int32_t> row;
  };
  std::vector<Head> heads_;
  std::vector<Slot> slots_;
  std::vector<Extra> extras_;
  std::int32_t kind_ = 0;
  size_t block_rows_ = 0;
};

// What one expression defined in the current pass, kept until the merge.
struct ExprRun {
  bool ran = false;
  bool unfinished = false;
  std::int32_t status = 0;  // a row status, or SECOND_OBJECTIVE_HERE
  RowResult result;
  std::int32_t objective = 0;  // the local number of its objective row
  std::vector<std::int32_t> begrow, type, name, frame_end, vars_end, frame, vars;
  DeclarationList declarations;
};

// While the runs are made and merged on several threads in a process that
// ends with the run (the console): their large buffers are mappings of their
// own, whose pages go back to the system as each run is placed in the tables
// (on the threads' heaps they would stay until the trim after the merge, and
// every run would stand beside the tables it fills). Afterwards the heap's
// settings of the generation again (settle_heap).
class RunHeap {
 public:
  RunHeap(const TVKTYPE& env, std::int32_t threads) : on_(env.host.process_ends != 0 && threads > 1) {
    if (on_) mallopt(M_MMAP_THRESHOLD, RUN_MMAP_THRESHOLD);
  }
  ~RunHeap() {
    if (on_) mallopt(M_MMAP_THRESHOLD, GENERATION_MMAP_THRESHOLD);
  }
  RunHeap(const RunHeap&) = delete;
  RunHeap& operator=(const RunHeap&) = delete;

 private:
  static constexpr int RUN_MMAP_THRESHOLD = 128 << 10;
  bool on_;
};

class Analyzer {
 public:
  Analyzer(std::int32_t* ws, TVKTYPE& env, ModelView& view, const AnalysisHooks& hooks, RowFailure& failure,
           bool skip_plain)
      : ws_(ws), env_(env), view_(view), hooks_(hooks), failure_(failure), skip_plain_(skip_plain) {}
  ~Analyzer() { join_trim(); }
  Analyzer(const Analyzer&) = delete;
  Analyzer& operator=(const Analyzer&) = delete;
  std::int64_t skipped() const { return skipped_.load(); }

  std::int32_t run(std::int32_t count, const std::int32_t* submodels);

 private:
  bool select(std::int32_t count, const std::int32_t* submodels);
  std::int32_t passes();
  // One run of the symbolic-execution region; false when a stop was seen.
  bool region(std::int32_t threads, bool serial, std::int32_t& passed_over);
  void run_expression(RowRunner& runner, std::int32_t e, std::int32_t piece = -1, std::int32_t size = 0);
  std::int32_t merge();
  void trim_behind();
  void release_runs(std::vector<ExprRun>& parts);
  void join_trim() {
    if (trim_.joinable()) trim_.join();
  }
  std::int32_t merge_expression(std::int32_t e, std::vector<ExprRun>& parts);
  std::int32_t declare(const std::vector<ExprRun>& parts);
  std::int32_t reserve(std::int64_t rows, std::int64_t frame_need, std::int64_t var_need);
  void place(std::int32_t e, ExprRun& x, std::int64_t row0, std::int64_t frame0, std::int64_t vars0);
  std::int32_t append_rows(std::int32_t e, ExprRun* parts, size_t n);
  void classify(std::int32_t from);
  void forget_fixed_columns();
  std::int32_t final_order();
  std::int32_t list_skipped_rows();
  std::int32_t apply_block_rows();
  std::int32_t warn(const DeferredDeclaration& d);

  std::int32_t* ws_;
  TVKTYPE& env_;
  ModelView& view_;
  const AnalysisHooks& hooks_;
  RowFailure& failure_;
  const bool skip_plain_;
  std::atomic<std::int64_t> skipped_{0};
  std::int32_t numexp_ = 0;
  std::int32_t pass_ = 0;
  std::int32_t threads_ = 1;
  std::vector<char> todo_;  // per expression (1-based): still to be executed
  std::vector<ExprRun> runs_;
  // Per expression: its ranges' runs when it ran in ranges (empty
  // otherwise), and whether it must run whole (its ranges cannot stand alone).
  std::vector<std::vector<ExprRun>> pieces_;
  std::vector<char> whole_;
  std::vector<std::int32_t> finished_in_;  // per expression: the pass it finished in
  std::atomic<std::int32_t> pending_rows_{0};
  // The unfinished expressions of the pass: whether any, and the last one.
  bool unfinished_ = false;
  // Every unfinished expression of the pass waits for the condition of a @WARN.
  bool only_warnings_ = true;
  std::int32_t unfinished_expr_ = 0, unfinished_var_ = 0, unfinished_at_ = 0, unfinished_line_ = 0;
  // The @BLOCKROW declarations of the finished expressions, applied when
  // every row is defined.
  std::vector<DeferredDeclaration> block_rows_;
  // Equalities, singleton equalities and inequalities over all passes.
  std::int32_t equalities_ = 0, singletons_ = 0, inequalities_ = 0;
  std::thread trim_;  // gives the threads' heaps back behind the analysis
};

bool Analyzer::select(std::int32_t count, const std::int32_t* submodels) {
  // Without a list the expressions outside every submodel run; with one,
  // those of the listed submodels run as well.
  todo_.assign(static_cast<size_t>(numexp_) + 1, 1);
  todo_[0] = 0;
  const WordList& ranges = env_.compiler.cells.submodel_ranges;
  const std::int32_t* range = ranges.id > 0 ? block_words(ws_, env_, ranges.id) : nullptr;
  const std::int32_t subs = ranges.count / 2;
  for (std::int32_t k = 1; k <= subs; ++k)
    for (std::int32_t e = std::max(range[2 * k - 2], 1); e <= range[2 * k - 1] && e <= numexp_; ++e)
      todo_[static_cast<size_t>(e)] = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t k = submodels[i];
    if (k < 1 || k > subs) continue;
    if (range[2 * k - 1] < range[2 * k - 2]) return false;
    for (std::int32_t e = std::max(range[2 * k - 2], 1); e <= range[2 * k - 1] && e <= numexp_; ++e)
      todo_[static_cast<size_t>(e)] = 1;
  }
  return true;
}

void Analyzer::run_expression(RowRunner& runner, std::int32_t e, std::int32_t piece, std::int32_t size) {
  ExprRun& x = piece < 0 ? runs_[static_cast<size_t>(e)] : pieces_[static_cast<size_t>(e)][static_cast<size_t>(piece)];
  x = ExprRun{};
  x.ran = true;
  const std::int32_t* table = block_words(ws_, env_, env_.compiler.tables.expr_table_id);
  const std::int32_t first = table[e - 1], last = table[e] - 1;
  SumPiece range;
  if (piece >= 0) {
    range.from = piece * size;
    range.to = range.from + size;
  }
  auto row_sink = [&](std::int32_t begrow, std::int32_t type, const std::int32_t* frame, std::int32_t n,
                      const std::int32_t* vars, std::int32_t nvars) -> std::int32_t {
    const bool named = view_.word(begrow + 1) == op::ROWNAME;
    if (named) {
      // A named row keeps the primitive sets of its indices before its frame.
      std::int32_t sets[INDEX_FRAME_LIMIT];
      runner.frame_sets(sets);
      x.frame.insert(x.frame.end(), sets, sets + n);
    }
    x.frame.insert(x.frame.end(), frame, frame + n);
    x.frame_end.push_back(static_cast<std::int32_t>(x.frame.size()));
    x.vars.insert(x.vars.end(), vars, vars + nvars);
    x.vars_end.push_back(static_cast<std::int32_t>(x.vars.size()));
    x.begrow.push_back(begrow);
    x.type.push_back(type);
    x.name.push_back(named ? view_.word(begrow + 2) : 0);
    if (objective_type(type)) {
      if (x.objective != 0) return SECOND_OBJECTIVE_HERE;
      x.objective = static_cast<std::int32_t>(x.begrow.size());
    }
    return row_status::OK;
  };
  auto declaration_sink = [&](std::int32_t opcode, Machine& m, std::int32_t n) -> std::int32_t {
    x.declarations.add(opcode, m, n, runner);
    return row_status::OK;
  };
  runner.skip_plain_bodies(skip_plain_);
  std::int32_t st = runner.define(first, last, row_sink, declaration_sink, x.result, piece >= 0 ? &range : nullptr);
  skipped_.fetch_add(x.result.skipped, std::memory_order_relaxed);
  // (the status window's figure: counted once a run, not row by row from
  // every thread)
  pending_rows_.fetch_add(static_cast<std::int32_t>(x.begrow.size()), std::memory_order_relaxed);
  if (st == row_status::UNKNOWN) {
    x.unfinished = true;
    st = row_status::OK;
  }
  x.status = st;
}

bool Analyzer::region(std::int32_t threads, bool serial, std::int32_t& passed_over) {
  std::atomic<std::int32_t> finished{0}, passed{0}, stop{0}, failed_at{INT_MAX};
  std::exception_ptr error;
  const std::int32_t* safe = block_words(ws_, env_, env_.compiler.tables.expr_safe_id);
  // The work: whole expressions, and the ranges of the long ones (thread
  // safe, on several threads, not known to need running whole).
  struct Work {
    std::int32_t e, piece, size;  // a range: its number and its members
  };
  std::vector<Work> work;
  const std::int32_t* table = block_words(ws_, env_, env_.compiler.tables.expr_table_id);
  for (std::int32_t e = 1; e <= numexp_; ++e) {
    const bool is_safe = safe[e - 1] != 0;
    const bool whole = whole_[static_cast<size_t>(e)] != 0;
    if (serial ? is_safe && !whole : threads >= 2 && !is_safe) {
      if (!serial) passed.fetch_add(1, std::memory_order_relaxed);
      continue;
    }
    pieces_[static_cast<size_t>(e)].clear();
    const std::int32_t members = !serial && is_safe && !whole && todo_[static_cast<size_t>(e)] != 0
                                     ? first_loop_members(view_, table[e - 1], table[e] - 1)
                                     : 0;
    if (members < PARALLEL_DEFINE_MEMBERS) {
      work.push_back(Work{e, -1, 0});
      continue;
    }
    const std::int32_t size = range_members(members, threads);
    const std::int32_t chunks = (members + size - 1) / size;
    pieces_[static_cast<size_t>(e)].resize(static_cast<size_t>(chunks));
    for (std::int32_t c = 0; c < chunks; ++c) work.push_back(Work{e, c, size});
  }
  const auto items = static_cast<std::int32_t>(work.size());
#pragma omp parallel num_threads(threads)
  {
    RowRunner runner(view_);
#pragma omp for schedule(dynamic, 1)
    for (std::int32_t i = 0; i < items; ++i) {
      const std::int32_t e = work[static_cast<size_t>(i)].e, piece = work[static_cast<size_t>(i)].piece;
      const std::int32_t size = work[static_cast<size_t>(i)].size;
      // Expressions below the first failing one always run, so that the
      // failure reported does not depend on the threads' timing (and so do
      // all ranges of the failing one).
      const std::int32_t failed = failed_at.load(std::memory_order_relaxed);
      if (todo_[static_cast<size_t>(e)] != 0 && stop.load(std::memory_order_relaxed) == 0 &&
          (failed > e || (piece >= 0 && failed == e))) {
        ExprRun& x = piece < 0 ? runs_[static_cast<size_t>(e)]
                               : pieces_[static_cast<size_t>(e)][static_cast<size_t>(piece)];
        try {
          run_expression(runner, e, piece, size);
        } catch (...) {
#pragma omp critical(analysis_error)
          if (!error) error = std::current_exception();
          x.status = row_status::MEMORY;
        }
        if (x.status != 0) {
          std::int32_t seen = failed_at.load();
          while (e < seen && !failed_at.compare_exchange_weak(seen, e)) {
          }
        }
      }
      // (an expression counts as finished with its first range)
      const std::int32_t done = piece > 0 ? finished.load(std::memory_order_relaxed)
                                          : finished.fetch_add(1, std::memory_order_relaxed) + 1;
      if (omp_get_thread_num() == 0) {
        host().PXBUPDT(&done);
        analysis::status_figure(env_, 2, env_.generator.tables.numcon + pending_rows_.load(std::memory_order_relaxed));
        if (stop.load() == 0) {
          const std::int32_t code = CHECK_STOP(env_);
          if (code != STOP_NONE) stop.store(code);
        }
      }
    }
  }
  if (error) std::rethrow_exception(error);
  // An expression whose ranges cannot stand alone (rows or declarations
  // outside its first loop, an objective among them) runs again whole, on
  // the engine's thread.
  for (std::int32_t e = 1; e <= numexp_; ++e) {
    std::vector<ExprRun>& parts = pieces_[static_cast<size_t>(e)];
    bool broken = false;
    for (const ExprRun& x : parts) broken = broken || x.result.broken || x.objective != 0;
    if (!broken) continue;
    parts.clear();
    whole_[static_cast<size_t>(e)] = 1;
    passed.fetch_add(1, std::memory_order_relaxed);
  }
  passed_over = passed.load();
  return stop.load() == 0;
}

// Room in the row tables and lists for so many more rows, frame values and
// variables (grown to just that: the merge reserves for a whole pass).
std::int32_t Analyzer::reserve(std::int64_t rows, std::int64_t frame_need, std::int64_t var_need) {
  GeneratedTables& g = env_.generator.tables;
  std::int32_t err = 0;
  if (g.numcon + rows >= g.row_capacity) {
    if (g.numcon + rows >= CAP_LIMIT / 2) return analysis_status::WORKSPACE;
    ADD_ROWS(ws_, env_, static_cast<std::int32_t>(std::max<std::int64_t>(g.numcon + rows + 1, 256)), err);
    if (err != 0) return analysis_status::WORKSPACE;
  }
  if (g.frame_values_count + frame_need >= g.frame_values_capacity) {
    std::int64_t cap = std::max<std::int64_t>(MIN_LIST, g.frame_values_count + frame_need + 1);
    if (cap > CAP_LIMIT) cap = CAP_LIMIT;
    if (g.frame_values_count + frame_need >= cap) return analysis_status::WORKSPACE;
    SETBLK(BT_INT, cap, ws_, env_, g.frame_values_id, err);
    if (err != 0) return analysis_status::WORKSPACE;
    g.frame_values_capacity = static_cast<std::int32_t>(cap);
  }
  if (g.row_vars_count + var_need >= g.row_vars_capacity) {
    if (g.row_vars_count + var_need + 1 >= CAP_LIMIT) return analysis_status::ROW_VARS_FULL;
    const auto cap = static_cast<std::int32_t>(std::max<std::int64_t>(MIN_LIST, g.row_vars_count + var_need + 1));
    std::int64_t size = cap;
    SETBLK(BT_INT, size, ws_, env_, g.row_vars_id, err);
    if (err != 0) return analysis_status::WORKSPACE;
    g.row_vars_capacity = cap;
  }
  return 0;
}

namespace {

// to[0..n-1] = from[0..n-1], written only where they differ, page by page of
// to: a page that takes a value other than zero is written whole (it is
// written anyway, and a page that is read first and written after is copied
// by the system once more); on the others only the entries that differ, so
// that a page never written stays the system's zeros.
void write_differing(std::int32_t* to, const std::int32_t* from, std::int32_t n) {
  constexpr std::uintptr_t PAGE = 4096;
  std::int32_t k = 0;
  while (k < n) {
    const std::uintptr_t into = reinterpret_cast<std::uintptr_t>(to + k) & (PAGE - 1);
    const std::int32_t end = std::min<std::int32_t>(
        n, k + static_cast<std::int32_t>((PAGE - into) / sizeof(std::int32_t)));
    bool nonzero = false;
    for (std::int32_t i = k; i < end; ++i) nonzero = nonzero || from[i] != 0;
    if (nonzero) {
      std::copy(from + k, from + end, to + k);
    } else {
      for (std::int32_t i = k; i < end; ++i)
        if (to[i] != 0) to[i] = 0;
    }
    k = end;
  }
}

}  // namespace

// The rows of one run into the tables as rows numcon+row0+1.., their frame
// values from frame0 and variables from vars0 on (past the counts), which
// reserve() has made room for. The run's rows go as soon as they are in the
// tables.
void Analyzer::place(std::int32_t e, ExprRun& x, std::int64_t row0, std::int64_t frame0, std::int64_t vars0) {
  const GeneratedTables& g = env_.generator.tables;
  const auto n = static_cast<std::int32_t>(x.begrow.size());
  if (n == 0) return;
  const std::int64_t f0 = g.frame_values_count + frame0, v0 = g.row_vars_count + vars0;
  std::copy(x.frame.begin(), x.frame.end(), block_words(ws_, env_, g.frame_values_id) + f0);
  std::copy(x.vars.begin(), x.vars.end(), block_words(ws_, env_, g.row_vars_id) + v0);
  std::int32_t* frame_start = analysis::rows(ws_, env_, RT_FRAME_START);
  std::int32_t* vars_start = analysis::rows(ws_, env_, RT_VARS_START);
  std::int32_t* expr = analysis::rows(ws_, env_, RT_EXPR);
  std::int32_t* type = analysis::rows(ws_, env_, RT_TYPE);
  std::int32_t* half = analysis::rows(ws_, env_, RT_FRAME_HALF);
  std::int32_t* code = analysis::rows(ws_, env_, RT_CODE);
  const auto first = static_cast<std::int32_t>(g.numcon + row0);
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t r = first + k + 1;
    const auto u = static_cast<size_t>(k);
    frame_start[r] = static_cast<std::int32_t>(1 + f0 + x.frame_end[u]);
    vars_start[r] = static_cast<std::int32_t>(1 + v0 + x.vars_end[u]);
    expr[r - 1] = e;
    code[r - 1] = x.begrow[u];
  }
  // (the types and name objects written where they differ: the pages of
  // a model's equalities and unnamed rows stay as the system handed them
  // out, zeros)
  write_differing(type + first, x.type.data(), n);
  write_differing(half + first, x.name.data(), n);
  for (std::vector<std::int32_t>* v : {&x.begrow, &x.type, &x.name, &x.frame_end, &x.vars_end, &x.frame, &x.vars})
    std::vector<std::int32_t>().swap(*v);
}

// The rows of runs parts[0..n-1] after the rows so far, in order (the runs'
// copies on every thread when they are many).
std::int32_t Analyzer::append_rows(std::int32_t e, ExprRun* parts, size_t n) {
  GeneratedTables& g = env_.generator.tables;
  std::vector<std::int64_t> rows(n + 1, 0), frames(n + 1, 0), vars(n + 1, 0);
  for (size_t k = 0; k < n; ++k) {
    rows[k + 1] = rows[k] + static_cast<std::int64_t>(parts[k].begrow.size());
    frames[k + 1] = frames[k] + static_cast<std::int64_t>(parts[k].frame.size());
    vars[k + 1] = vars[k] + static_cast<std::int64_t>(parts[k].vars.size());
  }
  if (rows[n] == 0) return 0;
  if (const std::int32_t st = reserve(rows[n], frames[n], vars[n]); st != 0) return st;
  if (g.numcon == 0) analysis::rows(ws_, env_, RT_FRAME_START)[0] = analysis::rows(ws_, env_, RT_VARS_START)[0] = 1;
  const auto count = static_cast<std::int32_t>(n);
  const std::int32_t threads = rows[n] >= (1 << 16) && count > 1 ? threads_ : 1;
  // Each thread places runs that follow one another, about as many words
  // as every other: the threads write apart in the tables, not page by page
  // side by side (whose faults wait on each other in the system).
  std::vector<std::int64_t> words(n + 1, 0);
  for (size_t k = 0; k <= n; ++k) words[k] = rows[k] + frames[k] + vars[k];
#pragma omp parallel num_threads(threads)
  {
    const std::int64_t t = omp_get_thread_num(), team = omp_get_num_threads();
    const std::int64_t lo = words[n] * t / team, hi = words[n] * (t + 1) / team;
    const auto k0 = static_cast<size_t>(std::lower_bound(words.begin(), words.end() - 1, lo) - words.begin());
    const auto k1 = static_cast<size_t>(std::lower_bound(words.begin(), words.end() - 1, hi) - words.begin());
    for (size_t u = k0; u < (t + 1 == team ? n : k1); ++u) place(e, parts[u], rows[u], frames[u], vars[u]);
  }
  g.frame_values_count += static_cast<std::int32_t>(frames[n]);
  g.row_vars_count += static_cast<std::int32_t>(vars[n]);
  g.numcon += static_cast<std::int32_t>(rows[n]);
  return 0;
}

// The merge, expression by expression in ascending order, so that the rows'
// numbers do not depend on the threads' timing.
std::int32_t Analyzer::merge() {
  // Room for every row the pass defined (the tables grow once).
  std::int64_t rows = 0, frames = 0, vars = 0;
  for (std::int32_t e = 1; e <= numexp_; ++e) {
    const std::vector<ExprRun>& parts = pieces_[static_cast<size_t>(e)];
    auto count = [&](const ExprRun& x) {
      rows += static_cast<std::int64_t>(x.begrow.size());
      frames += static_cast<std::int64_t>(x.frame.size());
      vars += static_cast<std::int64_t>(x.vars.size());
    };
    if (parts.empty()) count(runs_[static_cast<size_t>(e)]);
    for (const ExprRun& x : parts) count(x);
  }
  std::int32_t status = rows > 0 ? reserve(rows, frames, vars) : 0;
  for (std::int32_t e = 1; e <= numexp_ && status == 0; ++e) {
    std::vector<ExprRun>& parts = pieces_[static_cast<size_t>(e)];
    if (parts.empty()) {
      ExprRun& x = runs_[static_cast<size_t>(e)];
      if (!x.ran) continue;
      parts.push_back(std::move(x));
      x = ExprRun{};
    }
    status = merge_expression(e, parts);
    release_runs(parts);
  }
  for (ExprRun& x : runs_) x = ExprRun{};
  for (std::vector<ExprRun>& parts : pieces_) parts.clear();
  pending_rows_.store(0);
  // The runs grew on the threads' own heaps, which keep what is freed there:
  // it goes back to the system now, not at the end of the generation (on one
  // thread the heap gives back its top itself, and a trim costs more than it
  // saves).
  if (threads_ > 1) trim_behind();
  view_.refresh();
  return status;
}

// The runs go on every thread when they are many (what is left of them
// after the merge: the declarations, which can be one per row or variable).
void Analyzer::release_runs(std::vector<ExprRun>& parts) {
  const auto count = static_cast<std::int32_t>(parts.size());
#pragma omp parallel for schedule(dynamic, 1) num_threads(count >= 64 ? threads_ : 1)
  for (std::int32_t k = 0; k < count; ++k) parts[static_cast<size_t>(k)] = ExprRun{};
  parts.clear();
}

// The trim on a thread of its own while the analysis goes on (it gives back
// page after page, tens of milliseconds on a large model); the analysis
// waits for it before it ends.
void Analyzer::trim_behind() {
  join_trim();
  try {
    trim_ = std::thread([] { malloc_trim(0); });
  } catch (const std::system_error&) {
    malloc_trim(0);
  }
}

// @WARN( 'text', condition): a condition that holds shows the text; the
// user's Cancel halts the run.
std::int32_t Analyzer::warn(const DeferredDeclaration& d) {
  if (d.n != 2 || d.args[1].tag != tag::TEXT || d.args[2].tag != tag::NUMBER) return row_status::DECLARATION;
  const double c = d.args[2].value;
  if (c == 0.0 || c != c) return row_status::OK;
  if (WARN_BOX(env_, d.text.c_str(), 1, static_cast<int>(d.text.size())) == 1) return row_status::HALTED;
  return row_status::OK;
}

// The declarations of an expression's runs, in order. Many of one kind
// only of @BIN, @GIN and @FREE (each sets its variable's type or bounds,
// whatever the order) are applied run by run on every thread; the first
// that fails in their order is the one reported.
std::int32_t Analyzer::declare(const std::vector<ExprRun>& parts) {
  std::int64_t total = 0;
  std::int32_t kind = 0;
  bool commute = true;
  for (const ExprRun& x : parts) {
    total += static_cast<std::int64_t>(x.declarations.size());
    const std::int32_t opcode = x.declarations.kind();
    if (opcode == 0) continue;
    commute = (opcode == op::BIN || opcode == op::GIN || opcode == op::FREE) && (kind == 0 || kind == opcode);
    kind = opcode;
    if (!commute) break;
  }
  if (total == 0) return 0;
  const auto count = static_cast<std::int32_t>(parts.size());
  const std::int32_t threads = commute && count > 1 && total >= 4096 ? threads_ : 1;
  // Per run: the first declaration that failed (its index and status).
  std::vector<std::int32_t> failed_at(parts.size(), -1), failed_status(parts.size(), 0);
  auto apply = [&](std::int32_t k) {
    const auto u = static_cast<size_t>(k);
    const DeclarationList& list = parts[u].declarations;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list.opcode(i) == op::BLOCKROW) continue;  // applied once every row is defined
      const DeferredDeclaration d = list.whole(i);
      const std::int32_t st = d.opcode == op::WARN ? warn(d) : hooks_.declare(d);
      if (st == row_status::OK) continue;
      failed_at[u] = static_cast<std::int32_t>(i);
      failed_status[u] = st;
      return false;
    }
    return true;
  };
  if (threads == 1) {
    // One by one: the first failure ends them.
    for (std::int32_t k = 0; k < count && apply(k); ++k) {
    }
  } else {
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (std::int32_t k = 0; k < count; ++k) apply(k);
  }
  for (size_t k = 0; k < parts.size(); ++k) {
    if (failed_at[k] < 0) continue;
    failure_ = RowFailure{};
    failure_.line = parts[k].declarations.line(static_cast<size_t>(failed_at[k]));
    if (failed_status[k] < 0) return -failed_status[k];
    return analysis_status::ROW_FAILURE + failed_status[k];
  }
  return 0;
}

// One expression's runs (its ranges in order, or its one run whole) as if
// it had run whole: the first range that failed or met a value not known yet
// ends it, as that member would have ended the whole run.
std::int32_t Analyzer::merge_expression(std::int32_t e, std::vector<ExprRun>& parts) {
  GeneratorState& gen = env_.generator;
  size_t end = parts.size();
  for (size_t k = 0; k < parts.size(); ++k)
    if (!parts[k].ran || parts[k].status != 0 || parts[k].unfinished) {
      end = k;
      break;
    }
  ExprRun* last = end < parts.size() ? &parts[end] : &parts.back();
  host().WINDOZ();
  if (env_.trace_level >= 1) {
    std::int64_t defined = 0;
    for (size_t k = 0; k < std::min(end + 1, parts.size()); ++k)
      defined += static_cast<std::int64_t>(parts[k].begrow.size());
    trace(env_, 1, "PERFORM SYM EXEC FOR EXP:" + fmt_i(e, 8));
    trace(env_, 1,
          "BACK FROM XECUTES_P, NEXP, NERR2, NUMDEF=" + fmt_i(e, 8) + fmt_i(end < parts.size() ? last->status : 0, 8) +
              fmt_i(defined, 8));
  }
  if (end < parts.size() && last->status != 0) {
    // The rows defined so far stay; the failure names the row it lies in.
    failure_ = RowFailure{};
    failure_.line = last->result.line;
    failure_.position = last->result.position;
    failure_.variable = last->result.variable;
    if (last->status == SECOND_OBJECTIVE_HERE) return analysis_status::SECOND_OBJECTIVE;
    if (const std::int32_t st = append_rows(e, parts.data(), end + 1); st != 0) return st;
    if (last->result.in_row) failure_.row = gen.tables.numcon;
    return analysis_status::ROW_FAILURE + last->status;
  }
  if (end < parts.size()) {
    trace(env_, 1, "EXPRESSION NOT FINISHED, REQUIRES ANOTHER PASS...");
    // Its rows and declarations come again when it finishes.
    unfinished_ = true;
    if (!last->result.warning) only_warnings_ = false;
    unfinished_expr_ = e;
    unfinished_var_ = last->result.unknown;
    unfinished_at_ = last->result.position;
    unfinished_line_ = last->result.line;
    return 0;
  }
  trace(env_, 1, "MARKING EXPRESSION AS DONE...");
  if (const std::int32_t st = declare(parts); st != 0) return st;
  for (const ExprRun& x : parts)
    for (size_t i = 0; i < x.declarations.size() && x.declarations.block_rows() > 0; ++i)
      if (x.declarations.opcode(i) == op::BLOCKROW) block_rows_.push_back(x.declarations.whole(i));
  const std::int32_t first_new = gen.tables.numcon + 1;
  std::int32_t before = 0;
  for (const ExprRun& x : parts) {
    if (x.objective != 0) {
      if (gen.objective_row != 0) {
        failure_ = RowFailure{};
        failure_.line = x.result.line;
        return analysis_status::SECOND_OBJECTIVE;
      }
      gen.objective_row = gen.tables.numcon + before + x.objective;
    }
    before += static_cast<std::int32_t>(x.begrow.size());
  }
  if (const std::int32_t st = append_rows(e, parts.data(), parts.size()); st != 0) return st;
  if (env_.trace_level >= 1) {
    const std::int32_t* start = analysis::rows(ws_, env_, RT_FRAME_START);
    const std::int32_t* values = gen.tables.frame_values_id > 0 ? block_words(ws_, env_, gen.tables.frame_values_id)
                                                                : nullptr;
    for (std::int32_t r = first_new; r <= gen.tables.numcon; ++r) {
      trace(env_, 1, "FRAME FOR NEWLY DEFINED ROW: " + fmt_i(r - first_new + 1, 8));
      for (std::int32_t k = start[r - 1]; k < start[r]; ++k) trace(env_, 1, fmt_i(values[k - 1], 12));
    }
  }
  todo_[static_cast<size_t>(e)] = 0;
  finished_in_[static_cast<size_t>(e)] = pass_;
  return 0;
}

void Analyzer::classify(std::int32_t from) {
  GeneratedTables& g = env_.generator.tables;
  if (env_.trace_level >= 1) {
    trace(env_, 1, "BUILDING COLUMN LISTS FOR NEWLY DEFINED ROWS...");
    trace(env_, 1, "NDFSAV, NUMCON=" + fmt_i(from, 10) + fmt_i(g.numcon, 10));
  }
  const std::int32_t* type = analysis::rows(ws_, env_, RT_TYPE);
  const std::int32_t* start = analysis::rows(ws_, env_, RT_VARS_START);
  std::int32_t* eqvars = analysis::rows(ws_, env_, RT_EQVARS);
  if (env_.trace_level < 2 && g.numcon - from >= (1 << 16)) {
    // On every thread (the counts are sums), in steps of 1024 rows: the
    // rows' counts written as write_differing writes them (the pages of
    // inequalities stay zeros).
    constexpr std::int32_t STEP = 1024;
    std::int32_t none = 0, one = 0, more = 0;
#pragma omp parallel for schedule(static) num_threads(threads_) reduction(+ : none, one, more)
    for (std::int32_t r0 = from + 1; r0 <= g.numcon; r0 += STEP) {
      std::int32_t counts[STEP];
      const std::int32_t r1 = std::min(g.numcon + 1, r0 + STEP);
      for (std::int32_t r = r0; r < r1; ++r) {
        const std::int32_t n = type[r - 1] == 0 ? start[r] - start[r - 1] : 0;
        counts[r - r0] = n;
        none += n == 0 ? 1 : 0;
        one += n == 1 ? 1 : 0;
        more += n > 1 ? 1 : 0;
      }
      write_differing(eqvars + r0 - 1, counts, r1 - r0);
    }
    inequalities_ += none;
    singletons_ += one;
    equalities_ += more;
  }
  for (std::int32_t r = env_.trace_level < 2 && g.numcon - from >= (1 << 16) ? g.numcon + 1 : from + 1; r <= g.numcon;
       ++r) {
    const std::int32_t n = type[r - 1] == 0 ? start[r] - start[r - 1] : 0;
    eqvars[r - 1] = n;
    std::int32_t& counter = n == 0 ? inequalities_ : n == 1 ? singletons_ : equalities_;
    ++counter;
    if (env_.trace_level >= 2) {
      trace(env_, 2, "   I, NRTYPE( I):" + fmt_i(r, 10) + fmt_i(type[r - 1], 10));
      trace(env_, 2, "   NUMBER OF VARS IN THE ROW:" + fmt_i(start[r] - start[r - 1], 10));
      trace(env_, 2,
            std::string(n == 0   ? "   INEQUALITY:"
                        : n == 1 ? "   SINGLETON EQUALITY:"
                                 : "   NON-SINGLETON EQUALITY:") +
                fmt_i(counter, 10));
    }
  }
  trace(env_, 1,
        "EQUALITIES, SNF EQ, INEQUALITIES:" + fmt_i(equalities_ + singletons_, 10) + fmt_i(singletons_, 10) +
            fmt_i(inequalities_, 10));
}

// A fixed variable is a constant in the expressions of the next passes.
void Analyzer::forget_fixed_columns() {
  view_.keep_columns();
  const std::int32_t* mark = analysis::vars(ws_, env_, VT_MARK);
  for (std::int32_t v = 1; v <= view_.variables; ++v)
    if (mark[v - 1] == 4) view_.column[static_cast<size_t>(v)] = -1;
}

// The rows defined without running their bodies (skip_plain) get the
// variables every row keeps in the end, the fixed ones: those their bodies
// use that had not been fixed yet when their expressions finished (in that
// pass they were variables still). Nothing to do when nothing is fixed.
std::int32_t Analyzer::list_skipped_rows() {
  GeneratorState& gen = env_.generator;
  GeneratedTables& g = gen.tables;
  const std::int32_t f = g.nfixed, numcon = g.numcon;
  if (!skip_plain_ || skipped() == 0 || f == 0 || numcon == 0) return 0;
  trace(env_, 1, "LISTING THE FIXED VARIABLES OF THE ROWS DEFINED WITHOUT THEIR BODIES...");
  const std::int32_t* position = block_words(ws_, env_, gen.var_position_id);
  const std::int32_t* when = analysis::vars(ws_, env_, VT_FIXED_PASS);
  const std::int32_t* type = analysis::rows(ws_, env_, RT_TYPE);
  const std::int32_t* code = analysis::rows(ws_, env_, RT_CODE);
  const std::int32_t* expr = analysis::rows(ws_, env_, RT_EXPR);
  const std::int32_t* half = analysis::rows(ws_, env_, RT_FRAME_HALF);
  const std::int32_t* frame_start = analysis::rows(ws_, env_, RT_FRAME_START);
  const std::int32_t* frames = g.frame_values_id > 0 ? block_words(ws_, env_, g.frame_values_id) : nullptr;
  const std::int32_t* vstart = analysis::rows(ws_, env_, RT_VARS_START);
  const std::int32_t* values = g.row_vars_id > 0 ? block_words(ws_, env_, g.row_vars_id) : nullptr;
  // In chunks of rows on every thread: each row's list (its own, or the one
  // its body gives), then the lists laid end to end.
  constexpr std::int32_t CHUNK = 4096;
  const std::int32_t chunks = (numcon + CHUNK - 1) / CHUNK;
  std::vector<std::vector<std::int32_t>> lists(static_cast<size_t>(chunks)), ends(static_cast<size_t>(chunks));
  std::exception_ptr error;
#pragma omp parallel num_threads(numcon >= 4 * CHUNK ? threads_ : 1)
  {
    RowRunner runner(view_);
    std::vector<std::int32_t> found;
    std::int32_t pass = 0;
    const std::function<bool(std::int32_t)> listed = [&](std::int32_t v) {
      const std::int32_t p = position[v - 1];
      return p >= 1 && p <= f && FIXED_PASS_OF(when[v - 1]) >= pass;
    };
#pragma omp for schedule(dynamic, 1)
    for (std::int32_t c = 0; c < chunks; ++c) {
      try {
        std::vector<std::int32_t>& list = lists[static_cast<size_t>(c)];
        std::vector<std::int32_t>& end = ends[static_cast<size_t>(c)];
        for (std::int32_t r = c * CHUNK + 1; r <= std::min(numcon, (c + 1) * CHUNK); ++r) {
          const std::int32_t from = vstart[r - 1], to = vstart[r];
          if (to > from || type[r - 1] == row_type::EQUAL || !view_.plain_row(code[r - 1])) {
            list.insert(list.end(), values + from - 1, values + to - 1);
          } else {
            std::int32_t at = frame_start[r - 1], n = frame_start[r] - at;
            if (half[r - 1] > 0) {
              n /= 2;
              at += n;
            }
            pass = finished_in_[static_cast<size_t>(expr[r - 1])];
            runner.row_variables(code[r - 1], frames + at - 1, n, listed, found);
            list.insert(list.end(), found.begin(), found.end());
          }
          end.push_back(static_cast<std::int32_t>(list.size()));
        }
      } catch (...) {
#pragma omp critical(analysis_error)
        if (!error) error = std::current_exception();
      }
    }
  }
  if (error) std::rethrow_exception(error);
  std::int64_t total = 0;
  for (const auto& list : lists) total += static_cast<std::int64_t>(list.size());
  if (total + 1 >= CAP_LIMIT) return analysis_status::ROW_VARS_FULL;
  std::int32_t err = 0;
  std::int64_t size = std::max<std::int64_t>(total + 1, MIN_LIST);
  SETBLK(BT_INT, size, ws_, env_, g.row_vars_id, err);
  if (err != 0) return analysis_status::WORKSPACE;
  g.row_vars_capacity = static_cast<std::int32_t>(size);
  std::int32_t* out = block_words(ws_, env_, g.row_vars_id);
  std::int32_t* start = analysis::rows(ws_, env_, RT_VARS_START);
  std::int64_t at = 0;
  start[0] = 1;
  for (std::int32_t c = 0; c < chunks; ++c) {
    const std::vector<std::int32_t>& list = lists[static_cast<size_t>(c)];
    std::copy(list.begin(), list.end(), out + at);
    const std::vector<std::int32_t>& end = ends[static_cast<size_t>(c)];
    for (size_t k = 0; k < end.size(); ++k)
      start[c * CHUNK + static_cast<std::int32_t>(k) + 1] = static_cast<std::int32_t>(1 + at + end[k]);
    at += static_cast<std::int64_t>(list.size());
  }
  g.row_vars_count = static_cast<std::int32_t>(total);
  view_.refresh();
  return 0;
}

std::int32_t Analyzer::final_order() {
  GeneratorState& gen = env_.generator;
  const GeneratedTables& g = gen.tables;
  const std::int32_t nvar = env_.compiler.tables.vars.count, f = g.nfixed;
  std::int32_t* var_order = block_words(ws_, env_, gen.var_order_id);
  std::int32_t* var_position = block_words(ws_, env_, gen.var_position_id);
  std::int32_t* row_order = analysis::rows(ws_, env_, RT_ORDER);
  std::int32_t* row_position = analysis::rows(ws_, env_, RT_POSITION);
  std::int32_t* mark = analysis::vars(ws_, env_, VT_MARK);
  // VAR_POSITION changes here. The columns are still read after this only
  // when variables are fixed (their rows run for them), and then they are
  // in their table since the reduction; nothing else reads them before the
  // order after the analysis gives the final ones.
  if (f > 0) view_.keep_columns();
  // The fixed ones first, in their order; then the others in theirs, chunk
  // by chunk on every thread (each chunk's place from the counts of the
  // chunks before it). With none fixed, each in its own place.
  constexpr std::int32_t CHUNK = 1 << 16;
  const std::int32_t most = std::max(nvar, g.numcon);
  const std::int32_t threads = most >= 4 * CHUNK ? threads_ : 1;
  const std::int32_t chunks = (most + CHUNK - 1) / CHUNK;
  std::vector<std::int32_t> var_before(static_cast<size_t>(chunks) + 1, 0), row_before(var_before);
  if (f == 0) {
#pragma omp parallel for schedule(static) num_threads(threads)
    for (std::int32_t c = 0; c < chunks; ++c) {
      const std::int32_t lo = c * CHUNK, hi = std::min(most, lo + CHUNK);
      for (std::int32_t v = lo + 1; v <= std::min(hi, nvar); ++v) {
        // Fixed in an earlier pass but not in the last one: a variable again.
        if (mark[v - 1] == 4) mark[v - 1] = 0;
        var_order[v - 1] = var_position[v - 1] = v;
      }
      for (std::int32_t r = lo + 1; r <= std::min(hi, g.numcon); ++r) row_order[r - 1] = row_position[r - 1] = r;
    }
  } else {
#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(static)
      for (std::int32_t c = 0; c < chunks; ++c) {
        const std::int32_t lo = c * CHUNK, hi = std::min(most, lo + CHUNK);
        if (lo < nvar) std::fill(var_position + lo, var_position + std::min(hi, nvar), 0);
        if (lo < g.numcon) std::fill(row_position + lo, row_position + std::min(hi, g.numcon), 0);
      }
#pragma omp single
      for (std::int32_t k = 1; k <= f; ++k) {
        row_position[row_order[k - 1] - 1] = k;
        var_position[var_order[k - 1] - 1] = k;
      }
#pragma omp for schedule(static)
      for (std::int32_t c = 0; c < chunks; ++c) {
        const std::int32_t lo = c * CHUNK, hi = std::min(most, lo + CHUNK);
        std::int32_t nv = 0, nr = 0;
        for (std::int32_t v = lo + 1; v <= std::min(hi, nvar); ++v) nv += var_position[v - 1] == 0 ? 1 : 0;
        for (std::int32_t r = lo + 1; r <= std::min(hi, g.numcon); ++r) nr += row_position[r - 1] == 0 ? 1 : 0;
        var_before[static_cast<size_t>(c) + 1] = nv;
        row_before[static_cast<size_t>(c) + 1] = nr;
      }
#pragma omp single
      for (std::int32_t c = 0; c < chunks; ++c) {
        var_before[static_cast<size_t>(c) + 1] += var_before[static_cast<size_t>(c)];
        row_before[static_cast<size_t>(c) + 1] += row_before[static_cast<size_t>(c)];
      }
#pragma omp for schedule(static)
      for (std::int32_t c = 0; c < chunks; ++c) {
        const std::int32_t lo = c * CHUNK, hi = std::min(most, lo + CHUNK);
        std::int32_t p = f + var_before[static_cast<size_t>(c)];
        for (std::int32_t v = lo + 1; v <= std::min(hi, nvar); ++v) {
          if (var_position[v - 1] != 0) continue;
          // Fixed in an earlier pass but not in the last one: a variable again.
          if (mark[v - 1] == 4) mark[v - 1] = 0;
          var_order[p] = v;
          var_position[v - 1] = ++p;
        }
        p = f + row_before[static_cast<size_t>(c)];
        for (std::int32_t r = lo + 1; r <= std::min(hi, g.numcon); ++r) {
          if (row_position[r - 1] != 0) continue;
          row_order[p] = r;
          row_position[r - 1] = ++p;
        }
      }
    }
  }
  gen.unstaged_count = 0;
  if (is_stochastic(env_) && nvar > f) {
    // The random variables last, in their order: the solver library takes
    // them as the model's stochastic parameters.
    std::vector<std::int32_t> staged, unstaged;
    try {
      for (std::int32_t k = f; k < nvar; ++k) {
        const std::int32_t v = var_order[k];
        const std::int32_t stage = int_entry(ws_, env_, env_.compiler.tables.vars.stoc_id[VT_STAGE], v);
        // A random variable's stage is the one's complement of its stage.
        (stage >= 0 ? staged : unstaged).push_back(v);
      }
    } catch (const std::bad_alloc&) {
      return analysis_status::HEAP;
    }
    std::copy(staged.begin(), staged.end(), var_order + f);
    std::copy(unstaged.begin(), unstaged.end(), var_order + f + staged.size());
    for (std::int32_t k = f; k < nvar; ++k) var_position[var_order[k] - 1] = k + 1;
    gen.unstaged_count = static_cast<std::int32_t>(unstaged.size());
  }
  return 0;
}

std::int32_t Analyzer::passes() {
  GeneratorState& gen = env_.generator;
  GeneratedTables& g = gen.tables;
  while (true) {
    ++pass_;
    host().PXBREMV();
    const std::string caption = "Structural analysis, pass " + std::to_string(pass_) + " ..." + std::string(1, '\0');
    host().PXBPOST(&env_, &numexp_, caption.c_str(), static_cast<int>(caption.size()));
    if (env_.trace_level >= 1) {
      PRINT_BLANK_LINES(env_, env_.io.output_unit, 1);
      trace(env_, 1, std::string(78, '-'));
      trace(env_, 1, "BEGIN S.A. PASS:" + fmt_i(pass_, 6));
      trace(env_, 1, std::string(78, '-'));
    }
    const std::int32_t before = g.numcon, fixed_before = g.nfixed;
    unfinished_ = false;
    only_warnings_ = true;
    if (g.row_capacity == 0) {
      std::int32_t err = 0;
      ADD_ROWS(ws_, env_, 8, err);
      if (err != 0) return analysis_status::WORKSPACE;
      view_.refresh();
    }
    std::int32_t passed = 0;
    std::int32_t merged = 0;
    bool going = false;
    {
      const RunHeap heap(env_, threads_);
      going = region(threads_, false, passed);
      // Expressions that are not thread safe run afterwards, one at a time.
      if (going && threads_ >= 2 && passed > 0) going = region(1, true, passed);
      trace(env_, 1, "EXIT FROM SYM EXEC LOOP...");
      merged = merge();
    }
    if (merged != 0) return merged;
    if (!going) return analysis::stop_status(CHECK_STOP(env_));
    if (const std::int32_t st = analysis::check_stop(env_); st != 0) return st;
    analysis::status_figure(env_, -2, g.numcon);
    if (env_.trace_level >= 1) {
      trace(env_, 1,
            " NUMBER OF NEW ROWS DEFINED:" + fmt_i(g.numcon - before, 10) +
                "   TOTAL ROWS DEFINED:" + fmt_i(g.numcon, 10));
      trace(env_, 1, " INDEX OF OBJECTIVE (0 IF NONE) =" + fmt_i(gen.objective_row, 10));
    }
    if (g.numcon == before && unfinished_ && only_warnings_) {
      // The conditions of @WARN on variables that no row fixes.
      failure_ = RowFailure{};
      failure_.line = unfinished_line_;
      return analysis_status::WARN_UNRESOLVED;
    }
    if (g.numcon == before && unfinished_) {
      trace(env_, 1, "MODEL IS ILL-DEFINED.  EXITING...");
      for (std::int32_t& k : env_.run_error.msg_int) k = 0;
      failure_ = RowFailure{};
      failure_.line = unfinished_line_;
      if (unfinished_var_ <= 0) {
        env_.run_error.msg_int[3] = unfinished_at_;
        return analysis_status::ILL_DEFINED_UNNAMED;
      }
      env_.run_error.msg_int[1] = unfinished_expr_;
      env_.run_error.msg_int[3] = unfinished_var_;
      env_.run_error.msg_int[4] = unfinished_at_;
      return analysis_status::ILL_DEFINED;
    }
    if (g.numcon != before) classify(before);
    bool unclassed = false;
    // The reduction starts every pass from no fixed variable, so the first
    // variable it fixes is the one unknown of a singleton equality: without
    // one among the rows so far it fixes nothing (it runs for its traces).
    if (singletons_ > 0 || (equalities_ > 0 && env_.trace_level >= 1)) {
      // The traces of the reduction name rows.
      if (env_.trace_level >= 1 && !hooks_.name_rows()) return analysis_status::WORKSPACE;
      // (The reduction works in VAR_POSITION: the columns keep a table.)
      view_.keep_columns();
      const ReductionOutcome r = REDUCE_FIXED(ws_, env_, equalities_ + singletons_, singletons_, pass_);
      view_.refresh();
      if (r.status != 0) return r.status;
      unclassed = r.unclassed;
      forget_fixed_columns();
    }
    if (unfinished_) {
      trace(env_, 1, "UNDEFINED EXPRESSIONS REMAIN.  TRY AGAIN...");
      if (const std::int32_t st = analysis::check_stop(env_); st != 0) return st;
      continue;
    }
    if (unclassed && g.nfixed > fixed_before) {
      trace(env_, 1, "ADDITIONAL FIXED VARS FOUND IN LINEAR RED MODE...TRY AGAIN...");
      continue;
    }
    trace(env_, 1, "ALL EXPRESSIONS NOW DEFINED...RE-PERMUTING...");
    if (const std::int32_t st = final_order(); st != 0) return st;
    return list_skipped_rows();
  }
}

// The decomposition block of each row that a @BLOCKROW declaration names:
// the generated row of that row object whose subscripts are the ones given.
std::int32_t Analyzer::apply_block_rows() {
  if (block_rows_.empty()) return 0;
  GeneratedTables& g = env_.generator.tables;
  const std::int32_t n = g.numcon;
  // The named rows by object and subscripts.
  std::map<std::pair<std::int32_t, std::vector<std::int32_t>>, std::int32_t> rows;
  {
    const std::int32_t* half = analysis::rows(ws_, env_, RT_FRAME_HALF);
    const std::int32_t* start = analysis::rows(ws_, env_, RT_FRAME_START);
    const std::int32_t* values = g.frame_values_id > 0 ? block_words(ws_, env_, g.frame_values_id) : nullptr;
    for (std::int32_t r = 1; r <= n; ++r) {
      if (half[r - 1] <= 0) continue;
      const std::int32_t h = (start[r] - start[r - 1]) / 2;
      std::vector<std::int32_t> subscripts(static_cast<size_t>(h));
      for (std::int32_t k = 0; k < h; ++k) subscripts[static_cast<size_t>(k)] = values[start[r - 1] - 1 + h + k];
      rows.emplace(std::make_pair(half[r - 1], std::move(subscripts)), r);
    }
  }
  for (const DeferredDeclaration& d : block_rows_) {
    failure_ = RowFailure{};
    failure_.line = d.line;
    // The block number, then the row (its object and subscripts in d.row).
    if (d.n != 2 || d.args[1].tag != tag::NUMBER || d.args[2].tag != tag::ROW || d.row.empty())
      return analysis_status::BLOCK_ROW_MISUSED;
    const double block = d.args[1].value;
    if (block < 0.0 || block != std::floor(block) || block > 2147483647.0) return analysis_status::BLOCK_ROW_MISUSED;
    const auto found = rows.find(std::make_pair(d.row.front(), std::vector<std::int32_t>(d.row.begin() + 1, d.row.end())));
    if (found == rows.end()) return analysis_status::BLOCK_ROW_UNKNOWN;
    if (g.row_block_count == 0) {
      // The first declaration: every row starts in block 0.
      g.row_block_count = 1;
      std::int32_t err = 0;
      SIZE_ROW_BLKS(ws_, env_, g.row_capacity, err);
      if (err != 0) return analysis_status::WORKSPACE;
      std::fill_n(block_words(ws_, env_, g.row_block_id), g.row_capacity, 0);
      g.row_block_count = 0;
    }
    block_words(ws_, env_, g.row_block_id)[found->second - 1] = static_cast<std::int32_t>(block);
    ++g.row_block_count;
  }
  block_rows_.clear();
  view_.refresh();
  return 0;
}

std::int32_t Analyzer::run(std::int32_t count, const std::int32_t* submodels) {
  GeneratorState& gen = env_.generator;
  GeneratedTables& g = gen.tables;
  trace(env_, 1, "ENTER STRUCTURAL ANALYZER...");
  g.numcon = g.nfixed = g.frame_values_count = g.row_vars_count = g.row_block_count = 0;
  gen.objective_row = 0;
  gen.nonunique_roots_count = 0;
  numexp_ = env_.compiler.tables.numexp;
  threads_ = std::min(THREAD_COUNT(env_), MAX_THREADS);
  std::int32_t status = 0;
  try {
    runs_.resize(static_cast<size_t>(numexp_) + 1);
    pieces_.resize(static_cast<size_t>(numexp_) + 1);
    whole_.assign(static_cast<size_t>(numexp_) + 1, 0);
    finished_in_.assign(static_cast<size_t>(numexp_) + 1, 0);
    if (select(count, submodels)) status = passes();
    if (status == 0) status = apply_block_rows();
  } catch (const std::bad_alloc&) {
    status = analysis_status::HEAP;
  } catch (...) {
    runs_.clear();
    pieces_.clear();
    host().PXBREMV();
    throw;
  }
  runs_.clear();
  pieces_.clear();
  // The rows' expressions and the equalities' unknown counts serve the
  // analysis alone: their pages go back before the rows are scalarized.
  for (const int t : {RT_EXPR, RT_EQVARS}) ZERO_BLOCK(ws_, env_, g.row_int_id[t]);
  if (g.frame_values_id > 0) {
    std::int64_t size = g.frame_values_count + 1;
    std::int32_t err = 0;
    SETBLK(BT_INT, size, ws_, env_, g.frame_values_id, err);
    if (err == 0) g.frame_values_capacity = static_cast<std::int32_t>(size);
    view_.refresh();
  }
  host().PXBREMV();
  trace(env_, 1, "EXIT SYMBOLIC EXECUTOR");
  if (status == 0 && gen.nonunique_roots_count > 0) status = analysis_status::NON_UNIQUE;
  return status;
}

// The heap's settings for a generation in a process that ends with the run
// (the console). What the threads free (the analysis's runs, the rows'
// arenas) lies on their own heaps, whose free top the allocator keeps unless
// it passes the trim threshold; left to itself the allocator raises that
// threshold to 64 MiB as soon as a large block is freed, so that every
// thread's heap keeps tens of megabytes for the rest of the run. A fixed
// threshold gives them back; blocks up to 32 MiB still come from the heaps,
// as they would by then. (The solve sets its own and leaves the threshold
// at 64 MiB: each generation sets it again.) A host whose process lives on
// keeps its allocator as it has it.
void settle_heap(const TVKTYPE& env) {
  if (env.host.process_ends == 0) return;
  mallopt(M_MMAP_THRESHOLD, GENERATION_MMAP_THRESHOLD);
  mallopt(M_TRIM_THRESHOLD, 4 << 20);
}

}  // namespace

std::int32_t STRUCK_P(std::int32_t* ws, TVKTYPE& env, ModelView& view, std::int32_t count,
                      const std::int32_t* submodels, const AnalysisHooks& hooks, RowFailure& failure, bool skip_plain) {
  settle_heap(env);
  Analyzer a(ws, env, view, hooks, failure, skip_plain);
  return a.run(count, submodels);
}

std::int32_t ROW_KIND_FOR(std::int32_t* ws, TVKTYPE& env, std::int32_t row, std::int32_t variable) {
  const GeneratedTables& g = env.generator.tables;
  const std::int32_t* starts = block_words(ws, env, g.row_int_id[RT_FRAME_START]);
  const std::int32_t half = block_words(ws, env, g.row_int_id[RT_FRAME_HALF])[row - 1];
  const std::int32_t begrow = block_words(ws, env, g.row_int_id[RT_CODE])[row - 1];
  std::int32_t from = starts[row - 1], n = starts[row] - starts[row - 1];
  if (half > 0) {
    n /= 2;
    from += n;
  }
  std::vector<std::int32_t> frame(static_cast<size_t>(std::max(n, 0)));
  if (n > 0) std::copy_n(block_words(ws, env, g.frame_values_id) + (from - 1), n, frame.begin());
  return SCAN_ROW_TERMS(ws, env, env.compiler.tables.code_block_id, begrow + 1, frame.data(), n, nullptr, variable);
}

}  // namespace tv
