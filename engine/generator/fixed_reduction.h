// The fixed-variable reduction of one pass of the structural analyzer, and
// what it shares with the analyzer.
#pragma once

#include <cstdint>
#include <string>

#include "state/tvktype.h"

namespace tv {

struct ReductionOutcome {
  std::int32_t status = 0;     // an analysis_status
  bool unclassed = false;      // the linear-only test could not class some row for a variable
  bool none_assigned = false;  // no variable could be matched to an equality
};

// Matches variables to the equality rows generated so far, orders the pairs
// by their dependencies and solves, in that order, every pair whose row has
// no other unknown: NFIXED, the solve order at the head of VAR_ORDER and
// ROW_ORDER, the roots, VAR_MARK 4 and NONUNIQUE_ROOTS. equalities and
// singletons: the counts E and S of the equality rows.
ReductionOutcome REDUCE_FIXED(std::int32_t* ws, TVKTYPE& env, std::int32_t equalities, std::int32_t singletons,
                              std::int32_t pass);

namespace analysis {

// A trace line at the level or above (with the host's flush).
void trace(TVKTYPE& env, int level, const std::string& text);
// The status of a stop code (0 when none).
std::int32_t stop_status(std::int32_t code);
// A stop check: the status of a stop, 0 when none.
std::int32_t check_stop(TVKTYPE& env);
// A figure of the host's status window.
void status_figure(TVKTYPE& env, std::int32_t code, double value);
// The name of a row or a variable, at most `width` characters (-1: whole).
std::string row_name(std::int32_t* ws, TVKTYPE& env, std::int32_t row, int width = -1);
std::string var_name(std::int32_t* ws, TVKTYPE& env, std::int32_t variable, int width = -1);
// A per-row table of the generated rows and a per-variable table.
std::int32_t* rows(std::int32_t* ws, TVKTYPE& env, int table);
std::int32_t* vars(std::int32_t* ws, TVKTYPE& env, int table);

}  // namespace analysis

}  // namespace tv
