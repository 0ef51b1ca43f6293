// The stochastic declarations of a model as its rows are defined: stages of
// variables, random variables and rows; outcome tables, their outcomes,
// instances and random variables; the parametric distributions and the
// tables over attributes; correlations; sample sizes; chance-constrained
// sets. Each statement records its data in the stochastic data of the
// generation (state/stochastic_state.h) for the structure checks and the
// hand-over to the solver library.
#pragma once

#include <cstdint>

#include "compiler/instruction_list.h"
#include "generator/model_view.h"
#include "generator/structural_analyzer.h"
#include "state/tvktype.h"

namespace tv {

// Statuses of the analysis for a misused stochastic declaration (the
// driver's table gives each its message).
namespace sp_status {
inline constexpr std::int32_t STAGE_USAGE = 85;         // @SPSTGVAR/@SPSTGRNDV/@SPSTGROW misused, or no such row
inline constexpr std::int32_t STAGE_VALUE = 86;         // a stage that is no integer >= 0 (>= 1 for a random variable)
inline constexpr std::int32_t REPEATED = 87;            // a stage or sample size given twice
inline constexpr std::int32_t DISTRIBUTION = 88;        // a distribution declaration misused
inline constexpr std::int32_t NAME_LENGTH = 89;         // a name longer than 64
inline constexpr std::int32_t NAME_IN_USE = 90;         // insert text 2: the name
inline constexpr std::int32_t PARAMETER = 91;           // insert real 1: the parameter
inline constexpr std::int32_t OUTCOME_USAGE = 92;       // @SPTABLEOUTC misused
inline constexpr std::int32_t TABLE_UNDEFINED = 93;     // insert text 2: the table
inline constexpr std::int32_t OUTCOME_COUNT = 94;       // more outcome values than the shape holds
inline constexpr std::int32_t RANDOM_USAGE = 95;        // @SPTABLERNDV misused
inline constexpr std::int32_t NOT_RANDOM = 97;          // a variable bound to a distribution is not random
inline constexpr std::int32_t REBOUND = 98;             // a random variable bound twice
inline constexpr std::int32_t INSTANCE_USAGE = 99;      // @SPTABLEINST misused
inline constexpr std::int32_t SAMPLE_SIZE = 100;        // @SPSAMPSIZE misused
inline constexpr std::int32_t CORRELATION = 101;        // inserts: the coefficient, both variables
inline constexpr std::int32_t CORRELATION_MIXED = 107;  // two correlation types in one model
inline constexpr std::int32_t CHANCE_USAGE = 116;       // @SPCHANCE misused, or no such row
inline constexpr std::int32_t CHANCE_IN_USE = 117;      // a chance-constrained set declared twice
inline constexpr std::int32_t CHANCE_UNDEFINED = 118;   // a row put in a set not declared
}  // namespace sp_status

// The opcodes of the stochastic declarations (@SPSTGVAR .. @SPDISTSMST,
// @SPDISTTABLE, @SPCHANCE).
constexpr bool is_stochastic_declaration(std::int32_t opcode) {
  return opcode == op::SPDISTTABLE || opcode == op::SPCHANCE || (opcode >= op::SPDISTSMST && opcode <= op::SPSTGVAR);
}

// One stochastic declaration with its arguments: 0 done, a row status
// (row_status::WORKSPACE), or minus an sp_status (its inserts set).
std::int32_t APPLY_SP_DECLARATION(std::int32_t* ws, TVKTYPE& env, const ModelView& view, const DeferredDeclaration& decl);

// The stochastic declarations that calculation sections and procedures ran
// while the model was compiled (GeneratorState::stochastic_calc), applied
// in the order run, before the analysis applies the model sections' own.
// An argument that is a variable without a column of the solver library
// (data, or a variable the calculation fixed) counts as its value, as in a
// model section. Returns 0 or an analysis status (as APPLY_SP_DECLARATION's
// failures become in the analysis), with the declaration's model line in
// `line`.
std::int32_t APPLY_CALC_SP_DECLARATIONS(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t& line);

// After the analysis, once the generated rows have names: the declarations
// that name rows find them (row stages, rows of chance-constrained sets),
// and every variable bound to a distribution must be a random variable.
// Returns 0 or an analysis status (sp_status, or 1 for the workspace), with
// the declaration's model line in `line`.
std::int32_t FINISH_SP_DECLARATIONS(std::int32_t* ws, TVKTYPE& env, std::int32_t& line);

// The distribution kinds by number (dist_kind): the name of kind k
// (SPTABLESHAPE for 1, SPDISTNORM for 2, ..), the parameter counts a
// parametric kind takes, and its distribution code for the solver library.
struct DistributionKind {
  const char* name;
  std::int32_t opcode;
  std::int32_t min_params, max_params;
  std::int32_t library_code;
  std::int32_t family;  // executor Family, -1 none
};
const DistributionKind* distribution_kind(std::int32_t kind);
// The kind of a distribution declaration's opcode; 0 when it is none.
std::int32_t kind_of_opcode(std::int32_t opcode);

}  // namespace tv
