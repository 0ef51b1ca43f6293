// The generated rows of one row object (a named constraint, perhaps defined
// over a set and so generated as many scalar rows) with their solution
// values, in increasing row order: what the pointer gatherers, the list
// reports, the table exports and the row queries report of constraints.
#pragma once

#include <cstdint>
#include <vector>

#include "state/tvktype.h"

namespace tv {

// Statuses of GATHER_ROWS.
enum GatherStatus : std::int32_t {
  GATHER_OK = 0,
  GATHER_BAD_OBJECT = 1,  // the index is no row object
  GATHER_NO_MEMORY = 2,
  GATHER_TOO_MANY_INDICES = 3,  // the object's rows carry more than 32 index components
  GATHER_SUBSTITUTED = 4,       // done, but a row was substituted out (its ranges are 0)
};

struct RowGather {
  std::vector<std::int32_t> rows;  // generated row numbers
  std::vector<double> slack;
  std::vector<double> dual;
  std::vector<double> range_up;    // allowable increase of the right-hand side
  std::vector<double> range_down;  // allowable decrease
  std::int32_t count() const { return static_cast<std::int32_t>(rows.size()); }
};

std::int32_t GATHER_ROWS(std::int32_t* ws, const TVKTYPE& env, std::int32_t object, RowGather& out);

// The row object (a named row's name index) that generated row r belongs
// to; 0 for an unnamed row.
std::int32_t row_object_of(std::int32_t* ws, const TVKTYPE& env, std::int32_t r);
// The index components (subscripts) of generated row r.
std::int32_t row_dimension(std::int32_t* ws, const TVKTYPE& env, std::int32_t r);
// The allowable increase and decrease of generated row r's right-hand side
// as the last solve's range analysis left them: 1e30 for the objective, 0
// when no ranges were fetched.
void row_ranges(std::int32_t* ws, const TVKTYPE& env, std::int32_t r, double& up, double& down);
// True when generated row r was substituted out of the solver model by the
// structural analysis.
bool row_substituted(std::int32_t* ws, const TVKTYPE& env, std::int32_t r);

}  // namespace tv
