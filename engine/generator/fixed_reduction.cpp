/*
 * Finds variables whose values follow from the model's equality rows alone, so that they can be
 * fixed. REDUCE_FIXED builds one Reduction per pass, and its phases run in a strict order: rows
 * are sorted, variables matched to rows, the pairs arranged by dependency, and the pairs that can
 * be solved one at a time handed to the root solver. The phases share the pair arrays and the
 * order and position tables in the workspace; the variable position table changes meaning between
 * phases, so none can be moved or skipped. A stop request or a failure ends the pass early and
 * leaves through the outcome's status. The helpers in the analysis namespace do the tracing, stop
 * mapping, name reading and table access.
 */
#include "generator/fixed_reduction.h"

#include <algorithm>
#include <new>
#include <vector>

#include "executor/row_classifier.h"
#include "generator/root_solver.h"
#include "generator/structural_analyzer.h"
#include "generator/transversal.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/stop_check.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/value_storage.h"

namespace tv {

namespace analysis {

void trace(TVKTYPE& env, int level, const std::string& text) {
  if (env.trace_level < level) return;
  PRINT_LINE(env, env.io.output_unit, text);
  host().PRINTB();
}

// A code without a case of its own counts as the third kind of stop, so a nonzero stop code is not
// taken for "go on".
std::int32_t stop_status(std::int32_t code) {
  switch (code) {
    case STOP_NONE: return 0;
    case STOP_INTERRUPT: return analysis_status::INTERRUPT;
    case STOP_TIME_LIMIT: return analysis_status::TIME_LIMIT;
    default: return analysis_status::THIRD_STOP;
  }
}

std::int32_t check_stop(TVKTYPE& env) { return stop_status(CHECK_STOP(env)); }

// The host takes code and value by address; they are the by-value parameters here, so nothing the
// host might write reaches the caller's variables.
void status_figure(TVKTYPE& env, std::int32_t code, double value) {
  host().STATUPD(&env.host.host_handle, &code, &value);
}

namespace {
// A negative width leaves the name whole; width 0 gives an empty string.
std::string cut(std::string s, int width) {
  if (width >= 0 && static_cast<int>(s.size()) > width) s.resize(static_cast<std::size_t>(width));
  return s;
}
}  // namespace

// A negative length from ROW_NAME is read as an empty name, since its conversion to size_t would
// give a huge count.
std::string row_name(std::int32_t* ws, TVKTYPE& env, std::int32_t row, int width) {
  char buf[TEXT_LEN];
  const std::int32_t n = ROW_NAME(ws, env, row, buf, TEXT_LEN);
  return cut(std::string(buf, static_cast<std::size_t>(std::max(n, 0))), width);
}

std::string var_name(std::int32_t* ws, TVKTYPE& env, std::int32_t variable, int width) {
  char buf[TEXT_LEN];
  const std::int32_t n = VAR_NAME(ws, env, variable, buf, TEXT_LEN);
  return cut(std::string(buf, static_cast<std::size_t>(std::max(n, 0))), width);
}

// The result is a raw pointer into the workspace, indexed from 0 while rows are numbered from 1:
// the entry of row r is at r - 1.
std::int32_t* rows(std::int32_t* ws, TVKTYPE& env, int table) {
  return block_words(ws, env, env.generator.tables.row_int_id[table]);
}

std::int32_t* vars(std::int32_t* ws, TVKTYPE& env, int table) {
  return block_words(ws, env, env.compiler.tables.vars.int_id[table]);
}

}  // namespace analysis

namespace {

using analysis::trace;
using std::size_t;

// The variables of the attributes named in POSD declarations.
std::vector<char> posd_marks(std::int32_t* ws, TVKTYPE& env) {
  const CompiledTables& t = env.compiler.tables;
  const std::int32_t n = t.vars.count;
  // One slot more than there are variables, so that the marks are indexed by the variable number
  // itself.
  std::vector<char> marks(static_cast<size_t>(n) + 1, 0);
  trace(env, 1, "CREATING POSD VAR INDICATOR ARRAY...");
  const WordList& list = env.compiler.cells.posd_list;
  for (std::int32_t k = 0; k < list.count; ++k) {
    const std::int32_t a = block_words(ws, env, list.id)[k];
    const std::int32_t s = int_entry(ws, env, t.idownr_id, a);
    const std::int32_t first = set_entry(ws, env, ST_INANTR, s);
    const std::int32_t lo = set_entry(ws, env, ST_LASTUB, s);
    // The attributes of set s are numbered from lo up to the first one of set s + 1, so the
    // difference is the number of variables each member owns.
    const std::int32_t stride = set_entry(ws, env, ST_LASTUB, s + 1) - lo;
    if (first <= 0) continue;
    for (std::int32_t m = 1; m <= member_count(ws, env, s); ++m) {
      // Variables lie member by member, with the attributes in order within each. With first = 10,
      // lo = 4, stride = 3 and attribute a = 5, member 1 gives variable 11 and member 2 gives 14.
      const std::int32_t v = first + (m - 1) * stride + (a - lo);
      if (v < 1 || v > n) continue;
      marks[static_cast<size_t>(v)] = 1;
      trace(env, 1, " MARKING VARIABLE AS POSD: " + fmt_i(v, 10) + "   " + analysis::var_name(ws, env, v));
    }
  }
  return marks;
}

// One pass of the reduction: the equalities' variables assigned to rows,
// the pairs ordered so that each row is solved after the rows its other
// variables come from, the variables fixed in that order by their roots.
// A phase answers false when the pass ends there (the outcome says why).
class Reduction {
 public:
  Reduction(std::int32_t* ws, TVKTYPE& env, std::int32_t e, std::int32_t singles, std::int32_t pass)
      : ws_(ws),
        env_(env),
        gen_(env.generator),
        g_(gen_.tables),
        e_(e),
        singles_(singles),
        pass_(pass),
        numcon_(g_.numcon),
        nvar_(env.compiler.tables.vars.count) {}

  ReductionOutcome run() {
    trace(env_, 1, "MODEL HAS EQUALITIES, SOLVE FOR FIXED VARS...");
    // Zero means "not assigned". record_pairs fills in only the assigned variables, and
    // dependency_graph relies on the zeros of the others.
    std::int32_t* var_position = block_words(ws_, env_, gen_.var_position_id);
    std::fill(var_position, var_position + nvar_, 0);
    order_rows();
    if (!mark_posd() || !assign()) return out_;
    record_pairs();
    // With nothing fixed the pass ends here, before a block is sized for the roots.
    if (!dependency_graph() || !sweep() || nfixed_ == 0 || !solve_roots()) return out_;
    trace_values();
    return out_;
  }

 private:
  // Each call overwrites the status, with 0 when no stop is pending. A phase that sets a failure
  // status must therefore return without calling this again, or the failure is lost.
  bool stopped() { return (out_.status = analysis::check_stop(env_)) != 0; }

  // Singleton equalities first, then the other equalities, then the rest;
  // the incidence of the equalities, by position.
  void order_rows() {
    trace(env_, 1, "PERMUTING ROWS, SNG 1ST, EQ 2ND, THEN INEQS...");
    std::int64_t incidences = 0;
    {
      std::int32_t* order = analysis::rows(ws_, env_, RT_ORDER);
      std::int32_t* position = analysis::rows(ws_, env_, RT_POSITION);
      const std::int32_t* eqvars = analysis::rows(ws_, env_, RT_EQVARS);
      // One write cursor per group, each starting where the group before it ends. This holds only
      // if singles_ counts the rows with exactly one entry in RT_EQVARS and e_ those with at least
      // one. With counts 2, 0, 1, 3, 1 for rows 1 to 5, singles_ is 2, e_ is 4 and the order
      // becomes 3, 5, 1, 4, 2.
      std::int32_t next[3] = {0, singles_, e_};
      for (std::int32_t r = 1; r <= numcon_; ++r) {
        const std::int32_t n = eqvars[r - 1];
        const int group = n == 1 ? 0 : n >= 2 ? 1 : 2;
        order[next[group]] = r;
        // The cursor is raised before it is stored, so positions count from 1 while the order
        // table is indexed from 0.
        position[r - 1] = ++next[group];
        incidences += n;
      }
    }
    start_.resize(static_cast<size_t>(e_));
    length_.resize(static_cast<size_t>(e_));
    row_at_.resize(static_cast<size_t>(e_));
    const std::int32_t* order = analysis::rows(ws_, env_, RT_ORDER);
    const std::int32_t* vstart = analysis::rows(ws_, env_, RT_VARS_START);
    const std::int32_t* eqvars = analysis::rows(ws_, env_, RT_EQVARS);
    const std::int32_t* values = block_words(ws_, env_, g_.row_vars_id);
    entries_.reserve(static_cast<size_t>(incidences));
    for (std::int32_t p = 0; p < e_; ++p) {
      const std::int32_t r = order[p];
      row_at_[static_cast<size_t>(p)] = r;
      start_[static_cast<size_t>(p)] = static_cast<std::int32_t>(entries_.size());
      length_[static_cast<size_t>(p)] = eqvars[r - 1];
      // The table's starts count from 1, those in start_ from 0. The variables are copied out of
      // the workspace, so the matching works on storage this object owns.
      entries_.insert(entries_.end(), values + vstart[r - 1] - 1, values + vstart[r - 1] - 1 + eqvars[r - 1]);
    }
  }

  // The variables of semidefinite blocks, which are never solved out.
  bool mark_posd() {
    if (env_.compiler.cells.posd_list.count <= 0) return true;
    try {
      posd_ = posd_marks(ws_, env_);
    } catch (const std::bad_alloc&) {
      // Caught here to give this failure its own status; left to REDUCE_FIXED it would be reported
      // as a general workspace failure.
      out_.status = analysis_status::POSD_MARKS;
      return false;
    }
    return true;
  }

  // The variable-to-row assignment (a transversal of the incidence).
  bool assign() {
    trace(env_, 1, "CALL TRNREC TO ASSIGN VARS TO ROWS...");
    stochastic_ = is_stochastic(env_);
    const std::int32_t subout = icell(env_, prm::SUBOUT);
    // SUBOUT 3 restricts the matching to linear occurrences in every case, SUBOUT 2 only when
    // GLOBAL is above 0 or MULTIS above 1.
    const bool linear_only = subout == 3 ||
                             (subout == 2 && (icell(env_, prm::GLOBAL) > 0 || icell(env_, prm::MULTIS) > 1));
    const char* keep = gen_.keep_marks != 0 ? reinterpret_cast<const char*>(gen_.keep_marks) : nullptr;
    // Answers 1 when variable v may be solved from the row at position p, 0 when it may not, and
    // -1 when the row classifier has no class for the pair. The position p counts from 1 and is
    // not a row number, hence the lookup in row_at_.
    auto eligible = [&](std::int32_t p, std::int32_t v) -> int {
      if (stochastic_) {
        const std::int32_t stage = int_entry(ws_, env_, env_.compiler.tables.vars.stoc_id[VT_STAGE], v);
        // solve_roots stores UNSET_MARK as the stage of a variable it has fixed, so this test also
        // refuses such a variable if it is offered again.
        if (stage < 0 || stage >= UNSET_MARK) return 0;
      }
      // The keep marks are indexed from 0, the semidefinite marks below by the variable number.
      if (keep != nullptr && keep[v - 1] != 0) return 0;
      if (!posd_.empty() && posd_[static_cast<size_t>(v)] != 0) return 0;
      if (!linear_only) return 1;
      const std::int32_t kind = ROW_KIND_FOR(ws_, env_, row_at_[static_cast<size_t>(p - 1)], v);
      if (kind == KIND_UNCLASSED) return -1;
      return kind == KIND_LINEAR_ALONE || kind == KIND_LINEAR_WITH_OTHERS ? 1 : 0;
    };
    // Only tells TRNREC whether to give up; the status of the outcome is set by stopped() after
    // the call.
    auto poll = [&]() {
      host().WINDOZ();
      return CHECK_STOP(env_) != STOP_NONE;
    };
    Incidence in{nvar_, e_, entries_.data(), start_.data(), length_.data()};
    t_ = TRNREC(in, eligible, poll);
    if (t_.overlong) trace(env_, 1, "TROUBLE FINDING TRANSVERSAL...EXITING...");
    out_.unclassed = t_.unclassed;
    if (stopped()) return false;
    a_ = t_.pairs;
    if (a_ == 0) {
      // Nothing matched: nothing is fixed in this pass.
      g_.nfixed = 0;
      out_.none_assigned = true;
      return false;
    }
    return true;
  }

  // The pairs in ascending variable number, the first of the variable order.
  void record_pairs() {
    trace(env_, 1, "NO. OF VARS ASSIGNED IN TRNREC:" + fmt_i(a_, 10));
    if (env_.trace_level >= 1) {
      PRINT_BLANK_LINES(env_, env_.io.output_unit, 1);
      trace(env_, 1, "TRNREC ASSIGNMENTS:");
    }
    pair_var_.assign(static_cast<size_t>(a_) + 1, 0);
    pair_row_.assign(static_cast<size_t>(a_) + 1, 0);
    std::int32_t k = 0;
    for (std::int32_t v = 1; v <= nvar_; ++v) {
      // The assignment holds a position among the equalities, 0 for none; row_at_ turns it into
      // the row number.
      const std::int32_t p = t_.assignment[static_cast<size_t>(v)];
      if (p == 0) continue;
      ++k;
      pair_var_[static_cast<size_t>(k)] = v;
      pair_row_[static_cast<size_t>(k)] = row_at_[static_cast<size_t>(p - 1)];
    }
    std::int32_t* var_order = block_words(ws_, env_, gen_.var_order_id);
    std::int32_t* var_position = block_words(ws_, env_, gen_.var_position_id);
    for (std::int32_t j = 1; j <= a_; ++j) {
      var_order[j - 1] = pair_var_[static_cast<size_t>(j)];
      // The position table now maps a variable to its pair number. If variables 3 and 7 are the
      // ones assigned, they become pairs 1 and 2, and dependency_graph reads these numbers as
      // graph nodes.
      var_position[pair_var_[static_cast<size_t>(j)] - 1] = j;
    }
    if (env_.trace_level >= 1)
      for (std::int32_t j = 1; j <= a_; ++j)
        trace(env_, 1,
              "    VARIABLE: " + analysis::var_name(ws_, env_, pair_var_[static_cast<size_t>(j)], 20) +
                  " ASSIGNED TO ROW: " +
                  analysis::row_name(ws_, env_, pair_row_[static_cast<size_t>(j)],
                                     std::max(icell(env_, prm::LINLEN) - 20, 0)));
  }

  // The dependency graph of the pairs (pair k needs pair m when m's
  // variable is one of k's row's), its strong components in solve order.
  bool dependency_graph() {
    std::vector<std::int32_t> first(static_cast<size_t>(a_)), last(static_cast<size_t>(a_)), edges;
    try {
      edges.reserve(512);
      const std::int32_t* vstart = analysis::rows(ws_, env_, RT_VARS_START);
      const std::int32_t* values = block_words(ws_, env_, g_.row_vars_id);
      const std::int32_t* var_position = block_words(ws_, env_, gen_.var_position_id);
      for (std::int32_t k = 1; k <= a_; ++k) {
        const std::int32_t r = pair_row_[static_cast<size_t>(k)];
        first[static_cast<size_t>(k - 1)] = static_cast<std::int32_t>(edges.size());
        // The row's whole variable list is walked up to the start of the next row. If it holds
        // variables 3, 7 and 9, with 3 in pair 1, 7 in pair 2 and 9 unassigned, the edges added
        // are 1 and 2.
        for (std::int32_t i = vstart[r - 1]; i < vstart[r]; ++i) {
          const std::int32_t m = var_position[values[i - 1] - 1];
          if (m > 0) edges.push_back(m);
        }
        // Both ends are inclusive, so a pair without edges has last one below first.
        last[static_cast<size_t>(k - 1)] = static_cast<std::int32_t>(edges.size()) - 1;
      }
      edges.shrink_to_fit();
    } catch (const std::bad_alloc&) {
      // Code 4 marks a failure while the edge list grows; the other workspace failures of the
      // reduction carry 5.
      env_.run_error.msg_int[1] = 4;
      out_.status = analysis_status::WORKSPACE;
      return false;
    }
    g_.nfixed = 0;
    trace(env_, 1, "CALLING TRIANGULARIZATION ROUTINES...");
    // The graph only points into the vectors, so they must not grow from here on.
    const Graph graph{a_, first.data(), last.data(), edges.data()};
    blocks_ = STRONG_COMPONENTS(graph);
    if (stopped()) return false;
    BLOCK_REORDER(graph, blocks_);
    return !stopped();
  }

  // The sweep in solve order: a pair whose row has no other unknown is
  // solved; the solved pairs lead the variable and row orders.
  bool sweep() {
    std::vector<std::int32_t> solve(static_cast<size_t>(a_) + 1);
    std::vector<char> fixed(static_cast<size_t>(nvar_) + 1, 0);
    // The list is filled from both ends: solvable pairs from slot 1 up, the others from slot a_
    // down. If the solve order is 2, 1, 4, 3 and only pair 1 cannot be solved, the list becomes 2,
    // 4, 3, 1.
    std::int32_t spare = a_;
    std::int32_t* var_position = block_words(ws_, env_, gen_.var_position_id);
    // The pair numbers have served the graph; from here a nonzero position means a fixed variable.
    std::fill(var_position, var_position + nvar_, 0);
    const double nvar_d = nvar_, numcon_d = numcon_;
    for (std::int32_t i = 0; i < a_; ++i) {
      const std::int32_t k = blocks_.order[static_cast<size_t>(i)];
      const std::int32_t r = pair_row_[static_cast<size_t>(k)], v = pair_var_[static_cast<size_t>(k)];
      const std::int32_t* vstart = analysis::rows(ws_, env_, RT_VARS_START);
      const std::int32_t* values = block_words(ws_, env_, g_.row_vars_id);
      bool alone = true;
      for (std::int32_t j = vstart[r - 1]; j < vstart[r] && alone; ++j) {
        const std::int32_t w = values[j - 1];
        // Every other variable of the row must have been fixed earlier in this sweep. Pairs that
        // need each other, as in x + y = 5 and x - y = 1, both fail the test and stay unsolved.
        alone = w == v || fixed[static_cast<size_t>(w)] != 0;
      }
      if (!alone) {
        solve[static_cast<size_t>(spare--)] = k;
        continue;
      }
      ++g_.nfixed;
      // Each fixed variable uses up one row, so both remaining counts fall by the same number.
      analysis::status_figure(env_, 1, nvar_d - g_.nfixed);
      analysis::status_figure(env_, 2, numcon_d - g_.nfixed);
      if (stopped()) return false;
      solve[static_cast<size_t>(g_.nfixed)] = k;
      fixed[static_cast<size_t>(v)] = 1;
      var_position[v - 1] = 1;
    }
    nfixed_ = g_.nfixed;
    std::int32_t* var_order = block_words(ws_, env_, gen_.var_order_id);
    var_position = block_words(ws_, env_, gen_.var_position_id);
    std::int32_t* order = analysis::rows(ws_, env_, RT_ORDER);
    std::int32_t* position = analysis::rows(ws_, env_, RT_POSITION);
    // Variable k and row k of the two orders must belong to the same pair, because solve_roots
    // reads them side by side. The variable order takes the fixed pairs alone, the row order also
    // the unsolved ones behind them.
    for (std::int32_t k = 1; k <= nfixed_; ++k) {
      const std::int32_t v = pair_var_[static_cast<size_t>(solve[static_cast<size_t>(k)])];
      var_order[k - 1] = v;
      var_position[v - 1] = k;
    }
    for (std::int32_t k = 1; k <= a_; ++k) {
      const std::int32_t r = pair_row_[static_cast<size_t>(solve[static_cast<size_t>(k)])];
      order[k - 1] = r;
      position[r - 1] = k;
    }
    analysis::status_figure(env_, -1, nvar_d - nfixed_);
    analysis::status_figure(env_, -2, numcon_d - nfixed_);
    if (stopped()) return false;
    if (env_.trace_level >= 2) {
      PRINT_BLANK_LINES(env_, env_.io.output_unit, 1);
      trace(env_, 2, " NO. OF FIXED VARS FOUND:" + fmt_i(nfixed_, 10));
    }
    return true;
  }

  // The roots, in solve order: each fixed variable's value from its row;
  // the pairs whose root is not unique are kept.
  bool solve_roots() {
    std::int32_t err = 0;
    // Room for a row and a variable per fixed pair, enough even if no root is unique.
    std::int64_t size = 2 * static_cast<std::int64_t>(nfixed_);
    SETBLK(BT_INT, size, ws_, env_, gen_.nonunique_roots_id, err);
    if (err != 0) {
      env_.run_error.msg_int[1] = 5;
      out_.status = analysis_status::WORKSPACE;
      return false;
    }
    gen_.nonunique_roots_count = 0;
    for (std::int32_t k = 1; k <= nfixed_; ++k) {
      const std::int32_t r = analysis::rows(ws_, env_, RT_ORDER)[k - 1];
      const std::int32_t v = block_words(ws_, env_, gen_.var_order_id)[k - 1];
      std::int32_t count = 0, result = 0;
      // A positive result means failure, a negative one a root that is not unique, and 0 needs no
      // further note. The calls must keep the solve order, since a row may contain variables fixed
      // by the rows before it.
      SECSLV(ws_, env_, r, v, count, result);
      if (result > 0) {
        env_.run_error.msg_int[1] = r;
        env_.run_error.msg_int[2] = v;
        env_.run_error.msg_int[3] = count;
        env_.run_error.msg_int[4] = count > 0 ? r : 0;
        out_.status = analysis_status::NO_ROOT;
        return false;
      }
      if (result < 0) {
        // Row and variable lie next to each other: entry number 0 fills words 0 and 1, entry
        // number 1 words 2 and 3.
        std::int32_t* pairs = block_words(ws_, env_, gen_.nonunique_roots_id);
        pairs[2 * gen_.nonunique_roots_count] = r;
        pairs[2 * gen_.nonunique_roots_count + 1] = v;
        ++gen_.nonunique_roots_count;
      }
      std::int32_t& when = analysis::vars(ws_, env_, VT_FIXED_PASS)[v - 1];
      // The earliest pass is kept: a variable recorded for pass 1 stays at 1 when pass 2 comes to
      // it. The stored form differs from the pass number, so it is converted both ways.
      when = FIXED_PASS_STORED(std::min(FIXED_PASS_OF(when), pass_));
      // Mark 4 stands for a fixed variable; trace_values prints it as F.
      analysis::vars(ws_, env_, VT_MARK)[v - 1] = 4;
      if (stochastic_) {
        // Takes the variable out of its stage, which makes assign refuse it from then on.
        int_entry(ws_, env_, env_.compiler.tables.vars.stoc_id[VT_STAGE], v) = UNSET_MARK;
        int_entry(ws_, env_, env_.compiler.tables.vars.stoc_id[VT_STAGE2], v) = 0;
      }
      if (stopped()) return false;
    }
    return true;
  }

  void trace_values() {
    if (env_.trace_level < 1) return;
    PRINT_BLANK_LINES(env_, env_.io.output_unit, 1);
    trace(env_, 1, " VARIABLE VALUES:");
    for (std::int32_t v = 1; v <= nvar_; ++v) {
      const std::int32_t mark = analysis::vars(ws_, env_, VT_MARK)[v - 1];
      // Reals live in the same word workspace, so the block is viewed as doubles before it is
      // indexed by variable.
      const double x = reinterpret_cast<const double*>(
          block_words(ws_, env_, env_.compiler.tables.vars.real_id[VT_VALUE]))[v - 1];
      const std::int32_t when = FIXED_PASS_OF(analysis::vars(ws_, env_, VT_FIXED_PASS)[v - 1]);
      trace(env_, 1,
            std::string(" ") +
                (mark == 4  ? "F"
                 : mark > 4 ? "P"
                            : " ") +
                fmt_i(v, 8) + " " + analysis::var_name(ws_, env_, v, 30) + fmt_g(x, 20, 10) + fmt_i(when, 12));
    }
  }

  std::int32_t* ws_;
  TVKTYPE& env_;
  GeneratorState& gen_;
  // Must stay declared after gen_ and before numcon_: members are initialised in the order of
  // declaration, and each of these reads the one before.
  GeneratedTables& g_;
  const std::int32_t e_, singles_, pass_, numcon_, nvar_;
  ReductionOutcome out_;
  // The incidence of the equalities by position, and each position's row.
  std::vector<std::int32_t> entries_, start_, length_, row_at_;
  // Empty when the model declares no semidefinite blocks, and assign then skips the test.
  std::vector<char> posd_;
  bool stochastic_ = false;
  Transversal t_;
  // Pairs assigned, and how many of them the sweep could solve; nfixed_ never exceeds a_.
  std::int32_t a_ = 0, nfixed_ = 0;
  // The assigned pairs (1-based) and their solve order.
  std::vector<std::int32_t> pair_var_, pair_row_;
  Blocks blocks_;
};

}  // namespace

// The two counts must agree with RT_EQVARS, because order_rows places the rows by them. With
// SUBOUT 0 the tables stay untouched and a default outcome is returned.
ReductionOutcome REDUCE_FIXED(std::int32_t* ws, TVKTYPE& env, std::int32_t equalities, std::int32_t singletons,
                              std::int32_t pass) {
  if (icell(env, prm::SUBOUT) == 0) {
    trace(env, 1, "SKIPPING REDUCTION DUE TO SUBOUT OPTION...");
    return {};
  }
  try {
    return Reduction(ws, env, equalities, singletons, pass).run();
  } catch (const std::bad_alloc&) {
    // Reached by the allocations that the phases do not catch themselves.
    env.run_error.msg_int[1] = 5;
    ReductionOutcome out;
    out.status = analysis_status::WORKSPACE;
    return out;
  }
}

}  // namespace tv
