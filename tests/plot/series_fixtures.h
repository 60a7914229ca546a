#pragma once

// Series filled in one line for the statistics and regression tests.

#include <utility>
#include <vector>

#include "plot/model/data_series.h"

namespace halvora::testing {

// A series holding the points as given (duplicates allowed).
struct TSeriesOf : TDataSeries {
  explicit TSeriesOf(const std::vector<std::pair<double, double>>& points) {
    SetDuplicatesAllowed(true);
    for (auto [x, y] : points) AddPoint(x, y);
  }
};

// A series of the Y values at X = 0, 1, 2 ...
struct TSeriesOfY : TDataSeries {
  explicit TSeriesOfY(const std::vector<double>& ys) {
    for (std::size_t i = 0; i < ys.size(); ++i) AddPoint(double(i), ys[i]);
  }
};

}  // namespace halvora::testing
