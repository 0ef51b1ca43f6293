// The linear program that a model of the solver library holds, read back
// through the library's queries (dimensions, LP data, variable types,
// names): what the loading and generation tests compare.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelka.h"

namespace tvtest {

struct LoadedLp {
  int vars = 0, cons = 0, nonz = 0;
  int sense = 0;
  double constant = 0.0;
  std::vector<double> obj, rhs, values, lower, upper;
  std::vector<char> types, var_types;             // row types 'L' 'G' 'E'; 'C' 'B' 'I'
  std::vector<int> starts, lengths, rows;         // the columns: start, length, row of each entry
  std::vector<std::string> var_names, row_names;  // when asked for
  bool operator==(const LoadedLp&) const = default;
};

// Every query must succeed (a failure fails the test).
inline LoadedLp read_loaded_lp(pxModel model, bool names = false) {
  LoadedLp lp;
  EXPECT_EQ(PXgetDimensions(model, &lp.vars, &lp.cons, nullptr, &lp.nonz, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr),
            0);
  const auto n = static_cast<std::size_t>(lp.vars), m = static_cast<std::size_t>(lp.cons);
  const auto nz = static_cast<std::size_t>(lp.nonz);
  lp.obj.resize(n);
  lp.rhs.resize(m);
  lp.types.resize(m);
  lp.starts.resize(n + 1);
  lp.lengths.resize(n);
  lp.values.resize(nz);
  lp.rows.resize(nz);
  lp.lower.resize(n);
  lp.upper.resize(n);
  lp.var_types.resize(n);
  EXPECT_EQ(PXgetLPData(model, &lp.sense, &lp.constant, lp.obj.data(), lp.rhs.data(), lp.types.data(), lp.starts.data(),
                        lp.lengths.data(), lp.values.data(), lp.rows.data(), lp.lower.data(), lp.upper.data()),
            0);
  EXPECT_EQ(PXgetVarType(model, lp.var_types.data()), 0);
  if (!names) return lp;
  char name[1024];
  for (int i = 0; i < lp.cons; ++i) {
    EXPECT_EQ(PXgetConstraintNamei(model, i, name), 0);
    lp.row_names.emplace_back(name);
  }
  for (int j = 0; j < lp.vars; ++j) {
    EXPECT_EQ(PXgetVariableNamej(model, j, name), 0);
    lp.var_names.emplace_back(name);
  }
  return lp;
}

}  // namespace tvtest
