// Uniform random numbers: the pure function of a seed behind @RAND, a seeded
// generator with state, and stratified samples over the unit cube.
#pragma once

#include <cstdint>

namespace tv {

// @RAND: the same seed always gives the same number in (0, 1). The fractional
// part of |seed| is written back into seed.
void RAND_FROM_SEED(double& seed, double& result);

// Advances the generator state (1 .. 2^31 - 2) by both multiplicative steps and
// returns the new state times 4.656612875e-10.
double RANDOM_STEP(std::int32_t& state);

// n points of dimension d stored point after point into points (n * d values
// in (0, 1)); every dimension's values are stratified over equal cells.
// counts holds d integers and values n doubles of work space. Returns 0.
std::int32_t STRATIFIED_SAMPLE(std::int32_t n, std::int32_t d, double* points, std::int32_t& state,
                               std::int32_t* counts, double* values);

}  // namespace tv
