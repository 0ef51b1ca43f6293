// The scan for what a presolve could reduce: a small transport program has
// nothing, and each program made from it with one reducible feature has
// that feature found.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "solve/reductions.h"

namespace {

using pelka::backend::INF;

// A program by its entries, turned into the column-wise form.
struct Program {
  std::vector<double> obj, col_lower, col_upper, row_lower, row_upper;
  std::vector<std::tuple<int, int, double>> entries;  // row, column, value

  int column(double cost, double lower = 0.0, double upper = INF) {
    obj.push_back(cost);
    col_lower.push_back(lower);
    col_upper.push_back(upper);
    return static_cast<int>(obj.size()) - 1;
  }
  int row(double lower, double upper) {
    row_lower.push_back(lower);
    row_upper.push_back(upper);
    return static_cast<int>(row_lower.size()) - 1;
  }
  pelka::backend::LpProblem lp() const {
    pelka::backend::LpProblem p;
    p.n_cols = static_cast<int>(obj.size());
    p.n_rows = static_cast<int>(row_lower.size());
    p.obj = obj;
    p.col_lower = col_lower;
    p.col_upper = col_upper;
    p.row_lower = row_lower;
    p.row_upper = row_upper;
    p.col_start.push_back(0);
    for (int j = 0; j < p.n_cols; ++j) {
      for (const auto& [i, c, v] : entries)
        if (c == j) {
          p.row_index.push_back(i);
          p.values.push_back(v);
        }
      p.col_start.push_back(static_cast<std::int64_t>(p.values.size()));
    }
    return p;
  }
};

// Three sources of at most 100, three sinks of at least 80; x(i, j) is
// column 3i + j, the sources rows 0 to 2, the sinks rows 3 to 5.
Program transport() {
  Program p;
  for (int i = 0; i < 3; ++i) p.row(-INF, 100);
  for (int j = 0; j < 3; ++j) p.row(80, INF);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int x = p.column(1 + (i * 7 + j * 13) % 10);
      p.entries.emplace_back(i, x, 1.0);
      p.entries.emplace_back(3 + j, x, 1.0);
    }
  return p;
}

TEST(PresolveScan, ATransportProgramHasNothingToReduce) {
  EXPECT_EQ(pelka::first_reduction(transport().lp()), nullptr);
}

TEST(PresolveScan, EachReducibleFeatureIsFound) {
  struct Case {
    const char* found;
    std::function<void(Program&)> change;
  };
  const std::vector<Case> cases = {
      {"an empty column", [](Program& p) { p.column(1); }},
      {"a column singleton", [](Program& p) { p.entries.emplace_back(0, p.column(1), 1.0); }},
      {"a free column",
       [](Program& p) {
         p.col_lower[0] = -INF;
         p.col_upper[0] = INF;
       }},
      {"a fixed column", [](Program& p) { p.col_lower[0] = p.col_upper[0] = 5; }},
      {"a zero coefficient", [](Program& p) { p.entries.emplace_back(4, 0, 0.0); }},
      {"a free row",
       [](Program& p) {
         const int r = p.row(-INF, INF);
         for (int x : {0, 4, 8}) p.entries.emplace_back(r, x, 1.0);
       }},
      {"an empty row", [](Program& p) { p.row(0, 1); }},
      {"a row singleton", [](Program& p) { p.entries.emplace_back(p.row(-INF, 50), 0, 1.0); }},
      {"a row of two entries",
       [](Program& p) {
         const int r = p.row(-INF, 150);
         p.entries.emplace_back(r, 0, 1.0);
         p.entries.emplace_back(r, 4, 1.0);
       }},
      {"a tripleton equality",
       [](Program& p) {
         const int r = p.row(50, 50);
         for (int x : {0, 4, 8}) p.entries.emplace_back(r, x, 1.0 + x);
       }},
      {"an equality of equal coefficients",
       [](Program& p) {
         const int r = p.row(50, 50);
         for (int x : {0, 1, 4, 8}) p.entries.emplace_back(r, x, 1.0);
       }},
      {"duplicate columns",
       [](Program& p) {
         const int x = p.column(3);
         p.entries.emplace_back(0, x, 2.0);
         p.entries.emplace_back(3, x, 1.0);
       }},
      {"duplicate rows",  // parallel ones count
       [](Program& p) {
         const int r = p.row(-INF, 300);
         for (int x : {0, 1, 2}) p.entries.emplace_back(r, x, 2.0);
       }},
      {"an implied free column",  // z = x00 + x11 + x22 makes z >= 0 hold by itself
       [](Program& p) {
         const int z = p.column(1);
         const int r = p.row(0, 0);
         p.entries.emplace_back(r, z, 1.0);
         for (int x : {0, 4, 8}) p.entries.emplace_back(r, x, -1.0);
         p.entries.emplace_back(1, z, 1.0);
       }},
      {"a column its rows fix", [](Program& p) { p.row_upper[0] = 0; }},
      {"a column its cost fixes at its lower bound",  // less of w never hurts a row or the cost
       [](Program& p) {
         const int w = p.column(1);
         p.entries.emplace_back(0, w, 1.0);
         p.entries.emplace_back(1, w, 1.0);
         p.entries.emplace_back(3, w, -1.0);
       }},
      {"a column its cost fixes at its upper bound",
       [](Program& p) {
         const int w = p.column(-1, 0, 10);
         p.entries.emplace_back(3, w, 1.0);
         p.entries.emplace_back(4, w, 1.0);
         p.entries.emplace_back(0, w, -1.0);
       }},
      {"a column that bounds a row's dual",  // v >= 0 in a sink and an equality
       [](Program& p) {
         const int v = p.column(5);
         const int r = p.row(200, 200);
         p.entries.emplace_back(r, 0, 1.0);
         p.entries.emplace_back(r, 4, 2.0);
         p.entries.emplace_back(r, 8, 3.0);
         p.entries.emplace_back(r, v, 1.0);
         p.entries.emplace_back(3, v, 1.0);
       }},
      {"a row its bounds make redundant or forcing",  // a source that cannot bind
       [](Program& p) {
         for (int x : {0, 1, 2}) p.col_upper[static_cast<std::size_t>(x)] = 10;
       }},
      {"a column its rows fix",  // a sink met only with its columns at their bounds
       [](Program& p) {
         for (int x : {0, 3, 6}) p.col_upper[static_cast<std::size_t>(x)] = 10;
         p.row_lower[3] = 30;
       }},
  };
  for (const Case& c : cases) {
    Program p = transport();
    c.change(p);
    const char* found = pelka::first_reduction(p.lp());
    EXPECT_EQ(std::string(found == nullptr ? "nothing" : found), c.found);
  }
}

}  // namespace
