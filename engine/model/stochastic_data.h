// The stochastic data of a model (state/stochastic_state.h): its reset, the
// growth of the stage tables, and the small list helpers its writers share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/tvktype.h"

namespace tv {

// Marks the model as having no stochastic data: the stage count becomes -1,
// every count and flag 0, every block of the data released (the stage tables
// of the variables and rows among them), the figures of the last stochastic
// solve minus the engine's infinity. RLSGENERATED calls it, so nothing of a
// released generation's stochastic data is read again.
void RESET_STOCDATA(TVKTYPE& env);

// Makes sure the stage tables exist (the variables' and the rows' at their
// capacities, new entries unset) and, for a stage of 0 or more, raises the
// stage count to it and the sample-size list to hold it. status 1 when a
// block cannot be had.
void GROW_SP_STAGES(std::int32_t* ws, TVKTYPE& env, std::int32_t stage, std::int32_t& status);

// Shrinks every list of the stochastic data to its count plus one, once the
// declarations are all recorded; false when a block could not be resized.
bool TRIM_STOCDATA(std::int32_t* ws, TVKTYPE& env);

// True while the generation recorded any stochastic declaration (stages, or
// chance-constrained sets without stages).
bool has_stochastic_data(const TVKTYPE& env);

// The columns the solver library gets: the explicit variables less the
// random variables (the stochastic parameters, which stand last).
inline std::int32_t solver_columns(const TVKTYPE& env) {
  return env.generator.explicit_vars - env.generator.stochastic.random_count;
}

// Room for `need` more entries of a list (4-byte BT_INT or 8-byte BT_DOUBLE
// blocks); false when the workspace has none.
bool grow_gen_list(std::int32_t* ws, TVKTYPE& env, GenList& list, std::int32_t type, std::int32_t need);
bool push_int(std::int32_t* ws, TVKTYPE& env, GenList& list, std::int32_t value);
bool push_double(std::int32_t* ws, TVKTYPE& env, GenList& list, double value);
// Entry k (0-based) of a list (valid until the next allocation).
std::int32_t* int_list(std::int32_t* ws, const TVKTYPE& env, const GenList& list);
double* double_list(std::int32_t* ws, const TVKTYPE& env, const GenList& list);

// A stochastic declaration as a calculation section ran it: its opcode, its
// model line, its arguments as they stood on the value stack (tag, object
// or variable number, unresolved count, value), the texts of its first two
// text arguments and, for a row argument, the row object and the member
// numbers of its subscripts.
struct RecordedArgument {
  double value;
  std::int32_t tag, ref, pending;
};
struct RecordedDeclaration {
  std::int32_t opcode = 0;
  std::int32_t line = 0;
  std::vector<RecordedArgument> args;
  std::string text, text2;
  std::vector<std::int32_t> row;
};

// Appends a declaration to the compiled model's list
// (GeneratorState::stochastic_calc); false when the workspace has no room.
bool RECORD_CALC_DECLARATION(std::int32_t* ws, TVKTYPE& env, const RecordedDeclaration& d);
// The declaration whose record starts at word `at` of the list; `at` moves
// to the next record. False at the end of the list.
bool READ_CALC_DECLARATION(std::int32_t* ws, const TVKTYPE& env, std::int32_t& at, RecordedDeclaration& d);
// The variables of the model are numbered anew when the attribute vectors
// slide down (SLIDE_VECTORS): in every argument of tag `variable_tag`, a
// number above `below` becomes `by` less.
void SLIDE_CALC_DECLARATIONS(std::int32_t* ws, TVKTYPE& env, std::int32_t variable_tag, std::int32_t below,
                             std::int32_t by);
// Releases the list: a new compilation or a new model runs its
// calculation sections again.
void RLS_CALC_DECLARATIONS(TVKTYPE& env);

}  // namespace tv
