// The hand-over of a model's stochastic data to the solver library, after
// the scalar model is loaded and its class known: the order of the chance
// rows by set, the stages of variables and rows (the library completes
// those the model left open and hands them back), the names, the random
// variables as stochastic parameters, their distributions, correlations,
// the chance constraints and the sample sizes. Every array goes with its
// count; the library never looks for an end mark.
//
// The structure checks (SP_STRUCTURE_CHECK) and the stage table and dump
// (STAGE_TABLE, SP_DATA_DUMP) read the same data.
#pragma once

#include <cstdint>
#include <vector>

#include "generator/model_view.h"
#include "state/tvktype.h"

namespace tv {

// The hand-over of GENERATE_MODEL; false after its message.
bool STOCHASTIC_HANDOVER(std::int32_t* ws, TVKTYPE& env, const ModelView& view);

// The structure checks of the stochastic data: 0 when the model is a
// consistent stochastic program (or has no stages), else the status of the
// first inconsistency after its numbered message.
std::int32_t SP_STRUCTURE_CHECK(std::int32_t* ws, TVKTYPE& env, const ModelView& view);

// Trace listings (nothing for a model without stages): the stage of every
// variable and constraint; everything the stochastic data hold.
void STAGE_TABLE(std::int32_t* ws, TVKTYPE& env);
void SP_DATA_DUMP(std::int32_t* ws, TVKTYPE& env);

// The outcomes of a distribution as the library takes them: n outcomes of c
// values each with their probabilities.
struct Outcomes {
  std::int32_t n = 0, c = 0;
  std::vector<double> probability;  // n
  std::vector<double> values;       // n * c, outcome after outcome
};

// The random variables bound to each instance, in the order bound (1-based
// by instance).
std::vector<std::vector<std::int32_t>> instance_randoms(std::int32_t* ws, const TVKTYPE& env);

}  // namespace tv
