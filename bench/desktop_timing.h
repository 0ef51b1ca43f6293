// The timing helpers of the desktop program's benchmarks: the median of
// the runs and a timer's seconds.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace deskbench {

// The median of the runs' figures (0 without runs).
inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

inline double seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) * 1e-9; }

}  // namespace deskbench
