// What the search for an irreducible infeasible or unbounded set found
// (irreducible.cpp), kept with the model until the next search or load.
#pragma once

#include <cstdint>
#include <vector>

namespace pelka {

struct Diagnosis {
  bool iis_found = false, ius_found = false;
  // The infeasible set: rows, then column bounds (-1 lower, 1 upper); the
  // sufficient members (dropping any one of them alone makes the whole
  // model feasible) first.
  std::int32_t suf_rows = 0, suf_bounds = 0;
  std::vector<std::int32_t> rows, bound_cols, bound_types;
  // The unbounded set: columns, the sufficient ones (bounding any one of
  // them alone makes the whole model bounded) first.
  std::int32_t suf_cols = 0;
  std::vector<std::int32_t> cols;
};

}  // namespace pelka
