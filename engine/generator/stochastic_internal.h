// What the hand-over, the structure checks and the dumps of the stochastic
// data share: the statuses of the checks and readers of the data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generator/model_view.h"
#include "generator/stochastic_handover.h"
#include "state/tvktype.h"

namespace tv {

// Statuses of SP_STRUCTURE_CHECK (the message of each in report_check).
namespace check_status {
inline constexpr std::int32_t EMPTY_TABLE = 1;             // 304: an outcome table without outcomes
inline constexpr std::int32_t PROBABILITIES = 2;           // 303: probabilities do not sum to 1
inline constexpr std::int32_t STAGE_NO_RANDOM = 3;         // 305
inline constexpr std::int32_t RANDOM_COUNT = 4;            // 298
inline constexpr std::int32_t TWO_STAGES = 5;              // 307
inline constexpr std::int32_t CORRELATED_NON_RANDOM = 6;   // 311
inline constexpr std::int32_t UNBOUND_RANDOM = 7;          // 323
inline constexpr std::int32_t ATTRIBUTE_STAGES = 8;        // 324
inline constexpr std::int32_t NOT_CONSTANT = 9;            // 325
inline constexpr std::int32_t NO_RECOURSE = 10;            // 334
inline constexpr std::int32_t CHANCE_STAGES = 11;          // 336
inline constexpr std::int32_t CHANCE_EMPTY = 12;           // 337
inline constexpr std::int32_t CHANCE_NO_RANDOM = 13;       // 340
inline constexpr std::int32_t CHANCE_OBJECTIVE = 14;       // 341
inline constexpr std::int32_t ASSUME_LINEAR = 15;          // 342
inline constexpr std::int32_t RANDOM_OUTSIDE_CHANCE = 16;  // 344
inline constexpr std::int32_t TWO_CHANCE_SETS = 17;        // 345
inline constexpr std::int32_t OUTCOME_COUNT = 18;          // 296: the outcomes given differ from the shape
inline constexpr std::int32_t DECLARATION = 19;            // 290: an attribute table of no usable shape
}  // namespace check_status

// Prints the message of a check status (its inserts set by the check).
void report_check(std::int32_t* ws, TVKTYPE& env, std::int32_t status);

// The outcome values declared for each outcome table (by definition
// number, 1-based), in the order given.
using OutcomeStreams = std::vector<std::vector<double>>;
OutcomeStreams outcome_streams(std::int32_t* ws, const TVKTYPE& env);

// The outcomes of a definition (an outcome table or a table over
// attributes): 0, or a check status with its inserts set.
std::int32_t definition_outcomes(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t definition,
                                 const OutcomeStreams& streams, Outcomes& out);

namespace sp_detail {
std::vector<double> definition_data(std::int32_t* ws, const TVKTYPE& env, std::int32_t definition);
std::string definition_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t definition);
std::string instance_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t instance);
std::int32_t instance_definition(std::int32_t* ws, const TVKTYPE& env, std::int32_t instance);
// The random variables a definition takes: c for an outcome table, 1 for a
// parametric distribution (an attribute table's come from its attribute).
std::int32_t random_variables_of(const std::vector<double>& def);
std::int32_t var_kind(std::int32_t* ws, const TVKTYPE& env, std::int32_t v);
std::int32_t& var_stage(std::int32_t* ws, const TVKTYPE& env, std::int32_t v);
std::int32_t& row_stage(std::int32_t* ws, const TVKTYPE& env, std::int32_t r);
}  // namespace sp_detail

}  // namespace tv
