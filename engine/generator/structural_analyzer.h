// The structural analyzer, the first half of model generation: every model
// expression defines its generated rows (run symbolically, in parallel), and
// after each pass the equalities that fix a variable (one unknown left once
// the others are known) are solved for it, so that the expressions that need
// such a value can be finished in the next pass. At the end the fixed
// variables and their rows come first in the variable and row orders, in
// solve order; the scalarizer and the reports treat a fixed variable as a
// constant with its root as its value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "executor/value_stack.h"
#include "generator/model_view.h"
#include "generator/scalar_model.h"
#include "state/tvktype.h"

namespace tv {

// Statuses of the analysis (the generator driver prints the message of each).
namespace analysis_status {
inline constexpr std::int32_t OK = 0;
inline constexpr std::int32_t WORKSPACE = 1;             // first insert: 3 graph, 4 edge growth, 5 ordering
inline constexpr std::int32_t ILL_DEFINED = 2;           // an unfinished expression and nothing new
inline constexpr std::int32_t ILL_DEFINED_UNNAMED = 10;  // as 2, no variable named
inline constexpr std::int32_t INTERRUPT = 12;
inline constexpr std::int32_t POSD_MARKS = 14;
inline constexpr std::int32_t SECOND_OBJECTIVE = 17;
inline constexpr std::int32_t HEAP = 21;
inline constexpr std::int32_t TIME_LIMIT = 34;
inline constexpr std::int32_t THIRD_STOP = 35;
inline constexpr std::int32_t NO_ROOT = 39;             // inserts: row, variable, failed evaluations
inline constexpr std::int32_t NON_UNIQUE = 41;          // the pairs in NONUNIQUE_ROOTS
inline constexpr std::int32_t WARN_UNRESOLVED = 40;     // a @WARN condition on variables no row fixes
inline constexpr std::int32_t BLOCK_ROW_UNKNOWN = 123;  // @BLOCKROW names no generated row
inline constexpr std::int32_t BLOCK_ROW_MISUSED = 124;  // @BLOCKROW( block, row) given other arguments
inline constexpr std::int32_t ROW_VARS_FULL = 127;
// A failure of the rows' interpreter: this base plus its row status, with
// the row (when the failure lies in one) in RowFailure.
inline constexpr std::int32_t ROW_FAILURE = 1000;
}  // namespace analysis_status

// A declaration statement met while the expressions run, applied once its
// expression is finished (in expression order, on the engine's thread).
inline constexpr int DECLARATION_ARGS = 4;
struct DeferredDeclaration {
  std::int32_t opcode = 0;
  std::int32_t n = 0;                    // arguments given (the first DECLARATION_ARGS in args)
  std::int32_t line = 0;                 // the model line
  Slot args[DECLARATION_ARGS + 1] = {};  // 1-based
  std::string text;                      // the text of the first text argument
  std::string text2;                     // the text of the second text argument
  std::vector<Slot> more;                // the arguments after the first DECLARATION_ARGS
  // A row argument (a ROW slot): the row object, then the member numbers
  // of its subscripts.
  std::vector<std::int32_t> row;
};
// What the driver does for the analysis: apply a declaration (a row status,
// 0 done, or minus a status of the analysis with its own message), and name
// the generated rows so far (false when short of memory; traces and
// messages name rows).
struct AnalysisHooks {
  std::function<std::int32_t(const DeferredDeclaration&)> declare;
  std::function<bool()> name_rows;
};

// STRUCK_P: the analysis of the model's expressions (count 0) or of those
// of the model and the listed submodels. The driver has created VAR_ORDER
// and VAR_POSITION and reset the variables' marks; `view` has every explicit
// variable with a column (fixed ones lose it here). Returns a status of
// analysis_status.
// With skip_plain, the rows that are no equalities and whose bodies are
// plain (ModelView::plain_row) are defined without running their bodies:
// they fix nothing and cannot leave an expression unfinished, so the analysis
// comes to the same fixed variables; when it fixes some, the bodies of those
// rows run once at the end for the fixed variables they use (the variables
// each row keeps).
std::int32_t STRUCK_P(std::int32_t* ws, TVKTYPE& env, ModelView& view, std::int32_t count,
                      const std::int32_t* submodels, const AnalysisHooks& hooks, RowFailure& failure, bool skip_plain);

// The kind of row `row` for variable `variable` (SCAN_ROW_TERMS).
std::int32_t ROW_KIND_FOR(std::int32_t* ws, TVKTYPE& env, std::int32_t row, std::int32_t variable);

}  // namespace tv
