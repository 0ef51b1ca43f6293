/*
 * Finds and prints the part of a model that makes it infeasible or unbounded. DODEBUG generates
 * the model anew, solves it quietly to learn its status, and then asks the library for the
 * matching set. The library fills index arrays in which the sufficient members come first and the
 * necessary ones follow, and the print functions rely on that order. Library indices are turned
 * into engine names on the way out. Restore and Hold objects undo the changes to parameters,
 * clock, callback and host window on each way out, including an exception.
 */
#include "solver/debugger.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "compiler/model_text_writer.h"
#include "kernel/file_layer.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "kernel/scan.h"
#include "kernel/stop_check.h"
#include "model/model_maps.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "solver/callbacks.h"
#include "solver/solve_driver.h"
#include "solver/solve_stats.h"

namespace tv {

namespace {

// Counts as infeasible alongside PX_STATUS_INFEASIBLE when DODEBUG chooses which set to look for.
constexpr std::int32_t STATUS_LCL_INFEAS = 9;
// Length of the blank-filled buffer that the name routines write into.
constexpr std::int32_t NAME_LIMIT = 200;

// After these codes the set found so far is still printed; another nonzero code ends the debugging
// with an error.
bool stopped_early(int rc) {
  return rc == PXERR_ITERATION_LIMIT || rc == PXERR_TIME_LIMIT || rc == PXERR_USER_INTERRUPT;
}

// What the debugger changes and must put back whatever happens.
struct Restore {
  TVKTYPE& env;
  // The clock is started only for the command, so only then is it stopped here.
  bool from_model;
  std::int32_t dbglvl;
  // It stays false until the callback is registered, so an early return puts back just the
  // parameter and the clock.
  bool running = false;  // the status window and the callback were set up
  ~Restore() {
    if (running) {
      const std::int32_t zero = 0, minus = -1;
      const double done = 1.0;
      host().STATUPD(&env.host.host_handle, &zero, &done);
      host().SETINTBUTTON(&zero);
      host().UPDATESOLVEBUTTONS(&minus);
      // The callback holds the environment's address, so it is taken off the model unless the
      // model handle is already 0.
      if (env.run.px_model != 0) set_progress_callback(env.run.px_model, nullptr, env);
      host().SETPANE0UNLOCK("", 0);
      host().PXBREMV();
    }
    icell(env, prm::DBGLVL) = dbglvl;
    if (!from_model) RUNCLOCK_STOP(env);
  }
};

// A parameter set for a while and put back.
struct Hold {
  // A reference to the live parameter, which must outlive this object. Nested holds unwind in
  // reverse order.
  std::int32_t& cell;
  std::int32_t saved;
  Hold(std::int32_t& c, std::int32_t value) : cell(c), saved(c) { cell = value; }
  ~Hold() { cell = saved; }
};

struct Printer {
  std::int32_t* ws;
  TVKTYPE& env;
  bool model_text;  // TERSEO 0: the output is model text
  std::int64_t unit() const { return env.io.output_unit; }
  void line(const std::string& text) const { PRINT_LINE(env, unit(), text); }
  void blank() const { PRINT_BLANK_LINES(env, unit(), 1); }
  // A heading, made a comment of the model text where that is wanted: the
  // comment begun by "!" on its first line ends at the ";" of its last.
  void heading(const std::vector<std::string>& lines) const {
    // The "!" goes in after the leading blank, so a first line needs at least one character: "
    // Sufficient Rows:" becomes " !Sufficient Rows:". A heading of a single line gets both the "!"
    // and the ";".
    for (std::size_t k = 0; k < lines.size(); ++k) {
      std::string text = lines[k];
      if (model_text && k == 0) text.insert(1, "!");
      if (model_text && k + 1 == lines.size()) text += ";";
      line(text);
    }
  }
};

std::string engine_name(std::int32_t* ws, const TVKTYPE& env, bool variable, std::int32_t k) {
  std::string name(NAME_LIMIT, ' ');
  if (variable) VAR_NAME(ws, env, k, name.data(), NAME_LIMIT);
  else ROW_NAME(ws, env, k, name.data(), NAME_LIMIT);
  // Cuts the blank padding. For an all-blank name the search gives npos, which plus 1 is 0, so the
  // result is empty.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// The engine variable of a library column (engine-made columns numbered
// after the model's own).
std::int32_t variable_of(std::int32_t* ws, const TVKTYPE& env, std::int32_t j) {
  // A map result of 0 marks an engine-made column. With 12 engine variables and 10 explicit ones,
  // column 10 (counted from 0) becomes 12 + 10 - 10 + 1 = 13, the first number after the model's
  // own.
  const std::int32_t v = MAPSOLVERVAR(ws, env, j);
  return v != 0 ? v : env.compiler.tables.vars.count + j - env.generator.explicit_vars + 1;
}

// The rows of the infeasible set. false when a row could not be written
// (its message given).
bool print_rows(Printer& p, std::int32_t sufficient, std::int32_t count, const std::vector<std::int32_t>& rows,
                std::int32_t cols) {
  // The count includes the sufficient rows. With sufficient 2 and count 5, entries 0 and 1 are
  // sufficient and 2 to 4 are necessary.
  if (count <= 0) return true;
  std::int32_t* ws = p.ws;
  TVKTYPE& env = p.env;
  // Indexed by library row, it gives the engine row whose name is printed.
  const std::vector<std::int32_t> engine = ENGINE_ROWS(ws, env, static_cast<std::int32_t>(rows.size()));
  std::vector<std::string> names;
  LegalNames legal;
  // The row texts mention variables, so names are prepared for all columns, by column index, and
  // only when model text is wanted.
  if (p.model_text)
    for (std::int32_t j = 0; j < cols; ++j) names.push_back(legal(engine_name(ws, env, true, variable_of(ws, env, j))));
  ModelTextWriter writer(ws, env, names);
  const bool integers = env.generator.integer_var_count > 0;
  for (std::int32_t k = 0; k < count; ++k) {
    if (k == 0 && sufficient > 0) {
      p.blank();
      p.heading({" Sufficient Rows:", " (Dropping any sufficient row will make the model feasible.)"});
    }
    // With no sufficient rows this heading comes first, at k = 0; when all rows are sufficient it
    // is never reached.
    if (k == sufficient) {
      p.blank();
      if (integers)
        p.heading({" Necessary Rows:", " (If none of the necessary and sufficient rows, or integrality",
                   "  requirements are dropped, then the model remains infeasible.)"});
      else
        p.heading({" Necessary Rows:", " (If none of the necessary and sufficient rows are dropped,",
                   "  then the model remains infeasible.)"});
    }
    const std::int32_t i = rows[static_cast<std::size_t>(k)];
    const std::string name = engine_name(ws, env, false, engine[static_cast<std::size_t>(i)]);
    if (!p.model_text) {
      p.line("  " + name);
      continue;
    }
    std::vector<std::string> text;
    const std::int32_t st = writer.row(i, legal(name), text);
    // Rows printed before the failure stay in the output; the caller stops on false.
    if (st != TEXT_OK) {
      ERRMSH(ws, env,
             st == TEXT_LIBRARY ? Msg::ApiError
             : st == TEXT_CODE  ? Msg::MpiCodeUnsupported
                                : Msg::ValueStackOverflow);
      return false;
    }
    for (const std::string& t : text) p.line("  " + t);
  }
  return true;
}

// The variable bounds of the infeasible set. false after a failure (its
// message given).
bool print_bounds(Printer& p, std::int32_t sufficient, std::int32_t count, const std::vector<std::int32_t>& cols,
                  const std::vector<std::int32_t>& bound_type, std::int32_t n_cols) {
  if (count <= 0) return true;
  std::int32_t* ws = p.ws;
  TVKTYPE& env = p.env;
  // The extra element keeps the arrays non-empty even for a model without columns.
  std::vector<double> lower(static_cast<std::size_t>(n_cols) + 1), upper(lower.size());
  // Prefilled with 'C', so a column whose type is not delivered counts as continuous.
  std::vector<char> types(lower.size() + 1, 'C');
  if (const int rc = PXGETLPDATA_BOUNDS_F(env.run.px_model, lower.data(), upper.data()); rc != 0) {
    API_FAILURE(ws, env, rc, "PXgetLPBounds");
    return false;
  }
  PXGETVARTYPE_F(env.run.px_model, types.data());
  LegalNames legal;
  for (std::int32_t k = 0; k < count; ++k) {
    if (k == 0 && sufficient > 0) {
      p.blank();
      p.heading({" Sufficient Variable Bounds:", " (Dropping any sufficient bound will make the model feasible.)"});
    }
    if (k == sufficient) {
      p.blank();
      p.heading({" Necessary Variable Bounds:", " (If none of the necessary and sufficient bounds are dropped,",
                 "  then the model remains infeasible.)"});
    }
    const std::int32_t j = cols[static_cast<std::size_t>(k)];
    std::string name = engine_name(ws, env, true, variable_of(ws, env, j));
    if (p.model_text) name = legal(name);
    // The library marks a lower bound with -1; other values are taken as the upper bound.
    const bool is_lower = bound_type[static_cast<std::size_t>(k)] == -1;
    const double b = is_lower ? lower[static_cast<std::size_t>(j)] : upper[static_cast<std::size_t>(j)];
    // A non-continuous column with bounds 0 and 1 is shown by its @BIN declaration, since that is
    // where both bounds come from in the model text.
    const bool binary = types[static_cast<std::size_t>(j)] != 'C' && lower[static_cast<std::size_t>(j)] == 0.0 &&
                        upper[static_cast<std::size_t>(j)] == 1.0;
    if (binary && (b == 0.0 || b == 1.0)) {
      p.line("  @BIN( " + name + ");");
      continue;
    }
    // The sign is written apart from the magnitude: for a lower bound of -5 the text is " >= ",
    // then "-", then number_text of 5.
    p.line("  " + name + (is_lower ? " >= " : " <= ") + (b < 0.0 ? "-" : " ") + number_text(std::fabs(b)) + ";");
  }
  return true;
}

// Uses the same split as the rows, but its headings are plain lines that are never turned into
// model comments. The caller has already printed the blank line above the first one.
void print_variables(Printer& p, std::int32_t sufficient, std::int32_t count, const std::vector<std::int32_t>& cols) {
  for (std::int32_t k = 0; k < count; ++k) {
    if (k == 0 && sufficient > 0) {
      p.line(" Sufficient Variables:");
      p.line(" (Dropping any sufficient variable will make the model bounded.)");
    }
    if (k == sufficient) {
      p.blank();
      p.line(" Necessary Variables:");
      p.line(" (If none of the necessary and sufficient variables are dropped,");
      p.line("  then the model remains unbounded.)");
    }
    p.line("  " + engine_name(p.ws, p.env, true, variable_of(p.ws, p.env, cols[static_cast<std::size_t>(k)])));
  }
}

}  // namespace

void DODEBUG(std::int32_t* ws, TVKTYPE& env, bool from_model, const std::int32_t* submodels, std::int32_t count) {
  if (!from_model) RUNCLOCK_START(env);
  // Must exist before the first return below, because it stops the clock that was just started.
  Restore restore{env, from_model, icell(env, prm::DBGLVL)};
  if (CHECK_MODEL(ws, env, true) != 0) return;

  // Generated for debugging: always anew, and not linearised.
  std::int32_t generated = 0;
  {
    // Held for the generation only; the user's value is back before the quiet solve.
    Hold mregen(icell(env, prm::MREGEN), 2);
    auto generate = [&] {
      Hold linear(icell(env, prm::LNRISE), 1);
      if (!from_model) return SOLVER(ws, env, solver_mode::GENERATE, 0, nullptr, 0, 0, " ", 0);
      std::int32_t& terse = icell(env, prm::TERSEO);
      // A TERSEO of 0 is raised to 1 while submodels are generated; higher settings stay as they
      // are.
      Hold quiet(terse, terse == 0 ? 1 : terse);
      return SOLVER(ws, env, solver_mode::SUB_SOLVE, count, submodels, 0, 0, " ", 0);
    };
    // Cleared first, so that a 72 found below must come from this attempt and not from an earlier
    // command.
    env.host.last_message_number = -1;
    generated = generate();
    // When generation fails with message 72 while SUBOUT is on, it is tried once more with SUBOUT
    // at 0.
    if (generated == 0 && icell(env, prm::SUBOUT) > 0 && env.host.last_message_number == 72) {
      Hold subout(icell(env, prm::SUBOUT), 0);
      generated = generate();
    }
  }
  const GeneratorState& g = env.generator;
  if (generated == 0 || env.run.px_model == 0) return ERRMSH(ws, env, Msg::SolutionUndefined);
  if (g.explicit_vars < 1 && g.explicit_rows < 1) return ERRMSH(ws, env, Msg::DebugNeedsInfeasibleModel);

  // This solve supplies the status that decides between the two searches. The stop codes are
  // checked first, because a solve cut short may not have reached a final status.
  SOLVER(ws, env, solver_mode::QUIET, 0, nullptr, 0, 0, " ", 0);
  switch (env.host.stop_code) {
    case STOP_INTERRUPT: return ERRMSH(ws, env, Msg::UserInterrupt);
    case STOP_TIME_LIMIT: return ERRMSH(ws, env, Msg::SolverTimeLimit);
    case STOP_SOLVER: return ERRMSH(ws, env, Msg::SolverIterationLimit);
    default: break;
  }
  const std::int32_t status = env.solver.solution_status;
  const bool infeasible = status == PX_STATUS_INFEASIBLE || status == STATUS_LCL_INFEAS;
  if (!infeasible && status != PX_STATUS_UNBOUNDED) return ERRMSH(ws, env, Msg::DebugNeedsInfeasibleModel);
  if (is_stochastic(env)) return ERRMSH(ws, env, Msg::DebugStochasticUnsupported);

  const std::int64_t model = env.run.px_model;
  std::int32_t cols = 0, cons = 0;
  if (const int rc = PXGETDIMENSIONS_COUNT_F(model, cols, cons); rc != 0)
    return API_FAILURE(ws, env, rc, "PXgetDimensions");
  // One spare element each, so data() points at real storage even when the model has no rows or no
  // columns.
  std::vector<std::int32_t> rows(static_cast<std::size_t>(cons) + 1), columns(static_cast<std::size_t>(cols) + 1),
      bound_type(columns.size());
  set_progress_callback(model, SOLVE_PROGRESS_CB, env);
  // Set straight after the registration: from here on, each way out has to remove the callback and
  // reset the window.
  restore.running = true;
  {
    const std::int32_t one = 1;
    host().SETINTBUTTON(&one);
    host().UPDATESOLVEBUTTONS(&one);
  }
  if (env.trace_level > 1)
    WRITE_REPLACING("TARVO.PAR", [&](const char* path) { return PXWRITEMODELPARAMETER_F(model, path); });
  {
    const std::int32_t range = 0;
    const char caption[] = " Debugging ...";
    host().PXBPOST(&env, &range, caption, static_cast<int>(sizeof caption - 1));
  }
  // Must be set before the search starts, as SOLVE_PROGRESS_CB looks at it to choose the
  // debugger's step counter and to leave the bounds alone.
  env.solver.solve_method = solve_method::DEBUGGER;
  const std::int32_t level = icell(env, prm::DBGLVL);
  // The unbounded search fills only the column counts, so the row counts remain 0 and the sums
  // below hold for both cases.
  std::int32_t suf_rows = 0, set_rows = 0, suf_cols = 0, set_cols = 0;
  const int rc = infeasible ? PXFINDIIS_F(model, suf_rows, set_rows, rows.data(), suf_cols, set_cols, columns.data(),
                                          bound_type.data(), level)
                            : PXFINDIUS_F(model, suf_cols, set_cols, columns.data(), level);
  // Comes before the return code is judged: a callback that threw also stops the library, and its
  // exception must win over the resulting code.
  rethrow_callback_failure(env);
  GET_SOLVE_STATS(env);
  host().SETPANE0UNLOCK("", 0);
  if (rc != 0 && !stopped_early(rc)) return API_FAILURE(ws, env, rc, infeasible ? "PXfindIIS" : "PXfindIUS");
  // After an early stop the message is given and the stop recorded, yet printing goes on with the
  // members found so far.
  if (rc != 0) {
    ERRMSH(ws, env, Msg::DebugInterrupted);
    SET_STOP_FROM_STATUS(env, rc);
  }

  // The holds are gone by now, so this sees the user's own TERSEO and not the raised value.
  Printer p{ws, env, icell(env, prm::TERSEO) == 0};
  if (set_rows + set_cols > 0) {
    p.blank();
    if (infeasible) {
      p.heading({" Constraints and bounds that cause an infeasibility:"});
    } else {
      p.line(" Variables that cause unboundedness:");
      p.blank();
    }
  }
  if (infeasible) {
    // The failed printer has already given its message, so nothing more is written here.
    if (!print_rows(p, suf_rows, set_rows, rows, cols)) return;
    if (!print_bounds(p, suf_cols, set_cols, columns, bound_type, cols)) return;
  } else {
    print_variables(p, suf_cols, set_cols, columns);
  }
  // An empty set gets a message in place of the closing blank line.
  if (set_rows + set_cols > 0) p.blank();
  else ERRMSH(ws, env, Msg::DebugFeasibleModel);
}

}  // namespace tv
