#include "generator/structural_analyzer.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <new>
#include <vector>

#include "compiler/instruction_list.h"
#include "compiler/value_storage.h"
#include "executor/row_classifier.h"
#include "generator/fixed_reduction.h"
#include "generator/row_scalarizer.h"
#include "kernel/cmem.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/model_tables.h"
#include "kernel/stop_check.h"
#include "kernel/thread_count.h"

namespace tv {

namespace {

using analysis::trace;
using std::size_t;

constexpr std::int32_t MAX_THREADS = 32;
// A second objective among the rows of one expression.
constexpr std::int32_t SECOND_OBJECTIVE_HERE = 200;
constexpr std::int32_t MIN_LIST = 512;

bool objective_type(std::int32_t type) { return type == row_type::MINIMIZE || type == row_type::MAXIMIZE; }

// What one expression defined in the current pass, kept until the merge.
struct ExprRun {
  bool ran = false;
  bool unfinished = false;
  std::int32_t status = 0;  // a row status, or SECOND_OBJECTIVE_HERE
  RowResult result;
  std::int32_t objective = 0;  // the local number of its objective row
  std::vector<std::int32_t> begrow, type, name, frame_end, vars_end, frame, vars;
  std::vector<DeferredDeclaration> declarations;
};

class Analyzer {
 public:
  Analyzer(std::int32_t* ws, TVKTYPE& env, ModelView& view, const AnalysisHooks& hooks, RowFailure& failure)
      : ws_(ws), env_(env), view_(view), hooks_(hooks), failure_(failure) {}

  std::int32_t run(std::int32_t count, const std::int32_t* submodels);

 private:
  bool select(std::int32_t count, const std::int32_t* submodels);
  std::int32_t passes();
  // One run of the symbolic-execution region; false when a stop was seen.
  bool region(std::int32_t threads, bool serial, std::int32_t& passed_over);
  void run_expression(RowRunner& runner, std::int32_t e);
  std::int32_t merge();
  std::int32_t append_rows(std::int32_t e, const ExprRun& x);
  void classify(std::int32_t from);
  void forget_fixed_columns();
  std::int32_t final_order();

  std::int32_t* ws_;
  TVKTYPE& env_;
  ModelView& view_;
  const AnalysisHooks& hooks_;
  RowFailure& failure_;
  std::int32_t numexp_ = 0;
  std::int32_t pass_ = 0;
  std::int32_t threads_ = 1;
  std::vector<char> todo_;  // per expression (1-based): still to be executed
  std::vector<ExprRun> runs_;
  std::atomic<std::int32_t> pending_rows_{0};
  // The unfinished expressions of the pass: whether any, and the last one.
  bool unfinished_ = false;
  std::int32_t unfinished_expr_ = 0, unfinished_var_ = 0, unfinished_at_ = 0, unfinished_line_ = 0;
  // Equalities, singleton equalities and inequalities over all passes.
  std::int32_t equalities_ = 0, singletons_ = 0, inequalities_ = 0;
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

void Analyzer::run_expression(RowRunner& runner, std::int32_t e) {
  ExprRun& x = runs_[static_cast<size_t>(e)];
  x = ExprRun{};
  x.ran = true;
  const std::int32_t* table = block_words(ws_, env_, env_.compiler.tables.expr_table_id);
  const std::int32_t first = table[e - 1], last = table[e] - 1;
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
    pending_rows_.fetch_add(1, std::memory_order_relaxed);
    if (objective_type(type)) {
      if (x.objective != 0) return SECOND_OBJECTIVE_HERE;
      x.objective = static_cast<std::int32_t>(x.begrow.size());
    }
    return row_status::OK;
  };
  auto declaration_sink = [&](std::int32_t opcode, Machine& m, std::int32_t n) -> std::int32_t {
    DeferredDeclaration d;
    d.opcode = opcode;
    d.n = n;
    d.line = m.line;
    const std::int32_t base = m.sp - n;
    for (std::int32_t k = 1; k <= std::min(n, DECLARATION_ARGS); ++k) {
      d.args[k] = m.stack[base + k];
      if (d.args[k].tag == tag::TEXT && d.text.empty()) d.text = m.text_of(d.args[k]);
    }
    x.declarations.push_back(std::move(d));
    return row_status::OK;
  };
  std::int32_t st = runner.define(first, last, row_sink, declaration_sink, x.result);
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
#pragma omp parallel num_threads(threads)
  {
    RowRunner runner(view_);
#pragma omp for schedule(dynamic, 1)
    for (std::int32_t e = 1; e <= numexp_; ++e) {
      const bool is_safe = safe[e - 1] != 0;
      if (serial ? is_safe : threads >= 2 && !is_safe) {
        if (!serial) passed.fetch_add(1, std::memory_order_relaxed);
        continue;
      }
      // Expressions below the first failing one always run, so that the
      // failure reported does not depend on the threads' timing.
      if (todo_[static_cast<size_t>(e)] != 0 && stop.load(std::memory_order_relaxed) == 0 &&
          failed_at.load(std::memory_order_relaxed) > e) {
        try {
          run_expression(runner, e);
        } catch (...) {
#pragma omp critical(analysis_error)
          if (!error) error = std::current_exception();
          runs_[static_cast<size_t>(e)].status = row_status::MEMORY;
        }
        if (runs_[static_cast<size_t>(e)].status != 0) {
          std::int32_t seen = failed_at.load();
          while (e < seen && !failed_at.compare_exchange_weak(seen, e)) {
          }
        }
      }
      const std::int32_t done = finished.fetch_add(1, std::memory_order_relaxed) + 1;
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
  passed_over = passed.load();
  return stop.load() == 0;
}

std::int32_t Analyzer::append_rows(std::int32_t e, const ExprRun& x) {
  GeneratedTables& g = env_.generator.tables;
  const auto n = static_cast<std::int32_t>(x.begrow.size());
  if (n == 0) return 0;
  std::int32_t err = 0;
  if (g.numcon + n >= g.row_capacity) {
    ADD_ROWS(ws_, env_, std::max(2 * (g.numcon + n), 256), err);
    if (err != 0) return analysis_status::WORKSPACE;
  }
  const auto frame_need = static_cast<std::int64_t>(x.frame.size());
  if (g.frame_values_count + frame_need >= g.frame_values_capacity) {
    std::int64_t cap = std::max<std::int64_t>(MIN_LIST, 2 * (g.frame_values_capacity + frame_need));
    if (cap > CAP_LIMIT) cap = CAP_LIMIT;
    if (g.frame_values_count + frame_need >= cap) return analysis_status::WORKSPACE;
    SETBLK(BT_INT, cap, ws_, env_, g.frame_values_id, err);
    if (err != 0) return analysis_status::WORKSPACE;
    g.frame_values_capacity = static_cast<std::int32_t>(cap);
  }
  const auto var_need = static_cast<std::int32_t>(x.vars.size());
  if (static_cast<std::int64_t>(g.row_vars_count) + var_need >= g.row_vars_capacity) {
    std::int32_t cap = std::max(g.row_vars_capacity, MIN_LIST);
    if (!CAP_GROW(cap, g.row_vars_count + var_need + 1 - cap)) return analysis_status::ROW_VARS_FULL;
    cap = std::max(cap, MIN_LIST);
    std::int64_t size = cap;
    SETBLK(BT_INT, size, ws_, env_, g.row_vars_id, err);
    if (err != 0) return analysis_status::WORKSPACE;
    g.row_vars_capacity = cap;
  }
  std::copy(x.frame.begin(), x.frame.end(), block_words(ws_, env_, g.frame_values_id) + g.frame_values_count);
  std::copy(x.vars.begin(), x.vars.end(), block_words(ws_, env_, g.row_vars_id) + g.row_vars_count);
  std::int32_t* frame_start = analysis::rows(ws_, env_, RT_FRAME_START);
  std::int32_t* vars_start = analysis::rows(ws_, env_, RT_VARS_START);
  std::int32_t* expr = analysis::rows(ws_, env_, RT_EXPR);
  std::int32_t* type = analysis::rows(ws_, env_, RT_TYPE);
  std::int32_t* half = analysis::rows(ws_, env_, RT_FRAME_HALF);
  std::int32_t* code = analysis::rows(ws_, env_, RT_CODE);
  std::int32_t* eqvars = analysis::rows(ws_, env_, RT_EQVARS);
  if (g.numcon == 0) frame_start[0] = vars_start[0] = 1;
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t r = g.numcon + k + 1;
    const auto u = static_cast<size_t>(k);
    frame_start[r] = frame_start[0] + g.frame_values_count + x.frame_end[u];
    vars_start[r] = vars_start[0] + g.row_vars_count + x.vars_end[u];
    expr[r - 1] = e;
    type[r - 1] = x.type[u];
    half[r - 1] = x.name[u];
    code[r - 1] = x.begrow[u];
    eqvars[r - 1] = 0;
  }
  g.frame_values_count += static_cast<std::int32_t>(frame_need);
  g.row_vars_count += var_need;
  g.numcon += n;
  return 0;
}

// The merge, expression by expression in ascending order, so that the rows'
// numbers do not depend on the threads' timing.
std::int32_t Analyzer::merge() {
  GeneratorState& gen = env_.generator;
  std::int32_t status = 0;
  for (std::int32_t e = 1; e <= numexp_ && status == 0; ++e) {
    ExprRun& x = runs_[static_cast<size_t>(e)];
    if (!x.ran) continue;
    host().WINDOZ();
    if (env_.trace_level >= 1) {
      trace(env_, 1, "PERFORM SYM EXEC FOR EXP:" + fmt_i(e, 8));
      trace(env_, 1, "BACK FROM XECUTES_P, NEXP, NERR2, NUMDEF=" + fmt_i(e, 8) + fmt_i(x.status, 8) +
                         fmt_i(static_cast<std::int64_t>(x.begrow.size()), 8));
    }
    if (x.status != 0) {
      // The rows defined so far stay; the failure names the row it lies in.
      failure_ = RowFailure{};
      failure_.line = x.result.line;
      failure_.position = x.result.position;
      failure_.variable = x.result.variable;
      if (x.status == SECOND_OBJECTIVE_HERE) {
        status = analysis_status::SECOND_OBJECTIVE;
      } else {
        status = append_rows(e, x);
        if (status == 0) {
          if (x.result.in_row) failure_.row = gen.tables.numcon;
          status = analysis_status::ROW_FAILURE + x.status;
        }
      }
      break;
    }
    if (x.unfinished) {
      trace(env_, 1, "EXPRESSION NOT FINISHED, REQUIRES ANOTHER PASS...");
      // Its rows and declarations come again when it finishes.
      unfinished_ = true;
      unfinished_expr_ = e;
      unfinished_var_ = x.result.unknown;
      unfinished_at_ = x.result.position;
      unfinished_line_ = x.result.line;
      x = ExprRun{};
      continue;
    }
    trace(env_, 1, "MARKING EXPRESSION AS DONE...");
    for (const DeferredDeclaration& d : x.declarations) {
      const std::int32_t st = hooks_.declare(d);
      if (st == row_status::OK) continue;
      failure_ = RowFailure{};
      failure_.line = d.line;
      status = analysis_status::ROW_FAILURE + st;
      break;
    }
    if (status != 0) break;
    if (x.objective != 0) {
      if (gen.objective_row != 0) {
        failure_ = RowFailure{};
        failure_.line = x.result.line;
        status = analysis_status::SECOND_OBJECTIVE;
        break;
      }
      gen.objective_row = gen.tables.numcon + x.objective;
    }
    const std::int32_t first_new = gen.tables.numcon + 1;
    if ((status = append_rows(e, x)) != 0) break;
    if (env_.trace_level >= 1) {
      const std::int32_t* start = analysis::rows(ws_, env_, RT_FRAME_START);
      const std::int32_t* values = gen.tables.frame_values_id > 0 ? block_words(ws_, env_, gen.tables.frame_values_id) : nullptr;
      for (std::int32_t r = first_new; r <= gen.tables.numcon; ++r) {
        trace(env_, 1, "FRAME FOR NEWLY DEFINED ROW: " + fmt_i(r - first_new + 1, 8));
        for (std::int32_t k = start[r - 1]; k < start[r]; ++k) trace(env_, 1, fmt_i(values[k - 1], 12));
      }
    }
    todo_[static_cast<size_t>(e)] = 0;
    x = ExprRun{};
  }
  for (ExprRun& x : runs_) x = ExprRun{};
  pending_rows_.store(0);
  view_.refresh();
  return status;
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
  for (std::int32_t r = from + 1; r <= g.numcon; ++r) {
    const std::int32_t n = type[r - 1] == 0 ? start[r] - start[r - 1] : 0;
    eqvars[r - 1] = n;
    std::int32_t& counter = n == 0 ? inequalities_ : n == 1 ? singletons_ : equalities_;
    ++counter;
    if (env_.trace_level >= 2) {
      trace(env_, 2, "   I, NRTYPE( I):" + fmt_i(r, 10) + fmt_i(type[r - 1], 10));
      trace(env_, 2, "   NUMBER OF VARS IN THE ROW:" + fmt_i(start[r] - start[r - 1], 10));
      trace(env_, 2, std::string(n == 0 ? "   INEQUALITY:" : n == 1 ? "   SINGLETON EQUALITY:" : "   NON-SINGLETON EQUALITY:") +
                         fmt_i(counter, 10));
    }
  }
  trace(env_, 1, "EQUALITIES, SNF EQ, INEQUALITIES:" + fmt_i(equalities_ + singletons_, 10) + fmt_i(singletons_, 10) +
                     fmt_i(inequalities_, 10));
}

// A fixed variable is a constant in the expressions of the next passes.
void Analyzer::forget_fixed_columns() {
  const std::int32_t* mark = analysis::vars(ws_, env_, VT_MARK);
  for (std::int32_t v = 1; v <= view_.variables; ++v)
    if (mark[v - 1] == 4) view_.column[static_cast<size_t>(v)] = -1;
}

std::int32_t Analyzer::final_order() {
  GeneratorState& gen = env_.generator;
  const GeneratedTables& g = gen.tables;
  const std::int32_t nvar = env_.compiler.tables.vars.count, f = g.nfixed;
  std::int32_t* var_order = block_words(ws_, env_, gen.var_order_id);
  std::int32_t* var_position = block_words(ws_, env_, gen.var_position_id);
  std::int32_t* row_order = analysis::rows(ws_, env_, RT_ORDER);
  std::int32_t* row_position = analysis::rows(ws_, env_, RT_POSITION);
  std::fill(var_position, var_position + nvar, 0);
  std::fill(row_position, row_position + g.numcon, 0);
  for (std::int32_t k = 1; k <= f; ++k) {
    row_position[row_order[k - 1] - 1] = k;
    var_position[var_order[k - 1] - 1] = k;
  }
  std::int32_t p = f;
  std::int32_t* mark = analysis::vars(ws_, env_, VT_MARK);
  for (std::int32_t v = 1; v <= nvar; ++v) {
    if (var_position[v - 1] != 0) continue;
    // Fixed in an earlier pass but not in the last one: a variable again.
    if (mark[v - 1] == 4) mark[v - 1] = 0;
    var_order[p] = v;
    var_position[v - 1] = ++p;
  }
  p = f;
  for (std::int32_t r = 1; r <= g.numcon; ++r) {
    if (row_position[r - 1] != 0) continue;
    row_order[p] = r;
    row_position[r - 1] = ++p;
  }
  gen.unstaged_count = 0;
  if (is_stochastic(env_) && nvar > f) {
    // The variables with a stage first, those without one last.
    std::vector<std::int32_t> staged, unstaged;
    try {
      for (std::int32_t k = f; k < nvar; ++k) {
        const std::int32_t v = var_order[k];
        const std::int32_t stage = int_entry(ws_, env_, env_.compiler.tables.vars.stoc_id[VT_STAGE], v);
        (stage >= 0 && stage < UNSET_MARK ? staged : unstaged).push_back(v);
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
    if (g.row_capacity == 0) {
      std::int32_t err = 0;
      ADD_ROWS(ws_, env_, 8, err);
      if (err != 0) return analysis_status::WORKSPACE;
      view_.refresh();
    }
    std::int32_t passed = 0;
    bool going = region(threads_, false, passed);
    // Expressions that are not thread safe run afterwards, one at a time.
    if (going && threads_ >= 2 && passed > 0) going = region(1, true, passed);
    trace(env_, 1, "EXIT FROM SYM EXEC LOOP...");
    const std::int32_t merged = merge();
    if (merged != 0) return merged;
    if (!going) return analysis::stop_status(CHECK_STOP(env_));
    if (const std::int32_t st = analysis::check_stop(env_); st != 0) return st;
    analysis::status_figure(env_, -2, g.numcon);
    if (env_.trace_level >= 1) {
      trace(env_, 1, " NUMBER OF NEW ROWS DEFINED:" + fmt_i(g.numcon - before, 10) + "   TOTAL ROWS DEFINED:" +
                         fmt_i(g.numcon, 10));
      trace(env_, 1, " INDEX OF OBJECTIVE (0 IF NONE) =" + fmt_i(gen.objective_row, 10));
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
    if (equalities_ + singletons_ > 0) {
      // The traces of the reduction name rows.
      if (env_.trace_level >= 1 && !hooks_.name_rows()) return analysis_status::WORKSPACE;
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
    return final_order();
  }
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
    if (select(count, submodels)) status = passes();
  } catch (const std::bad_alloc&) {
    status = analysis_status::HEAP;
  } catch (...) {
    runs_.clear();
    host().PXBREMV();
    throw;
  }
  runs_.clear();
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

}  // namespace

std::int32_t STRUCK_P(std::int32_t* ws, TVKTYPE& env, ModelView& view, std::int32_t count,
                      const std::int32_t* submodels, const AnalysisHooks& hooks, RowFailure& failure) {
  Analyzer a(ws, env, view, hooks, failure);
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
