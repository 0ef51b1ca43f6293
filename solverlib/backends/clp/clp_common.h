// What the CLP files of the backend share: loading a program into CLP.
#pragma once

#include <ClpSimplex.hpp>

#include "../lp_backend.h"

namespace pelka::backend {

// The scale that keeps the objective's coefficients within CLP's reach.
double clp_objective_scale(const LpProblem& p);

// Loads the program, its objective multiplied by `scale`.
void load_into_clp(ClpSimplex& clp, const LpProblem& p, double scale);

// An optimal basis from the basis given (or from scratch when none is
// given), and its ranges (clp_ranges.cpp).
Outcome lp_ranges(const LpProblem& problem, const LpSettings& settings, const std::vector<std::uint8_t>& col_status,
                  const std::vector<std::uint8_t>& row_status, LpRanges& ranges) noexcept;

// CLP with its output switched off and the settings' tolerances.
inline void quiet_clp(ClpSimplex& clp, const LpSettings& settings) {
  clp.setLogLevel(0);
  clp.messageHandler()->setLogLevel(0);
  clp.setPrimalTolerance(settings.primal_tolerance);
  clp.setDualTolerance(settings.dual_tolerance);
  clp.scaling(settings.scaling ? 3 : 0);
}

}  // namespace pelka::backend
