#pragma once

// Measurements typed into the results table by the tools that take pictures of it.

#include <vector>

#include "studies/results_window.h"
#include "widgets/string_grid.h"

namespace halvora::tools {

// One row of measurements, a text a cell.
using TSample = std::vector<const char*>;

// The samples typed into the table's rows under its heading, then plotted, fitted and the graph
// fitted to the points.
inline void TypeSamples(TTableau& table, const std::vector<TSample>& samples) {
  TStringGrid& grid = *table.StringGrid1;
  grid.SetRowCount(int(samples.size()) + 2);
  for (int i = 0; i < int(samples.size()); ++i)
    for (int c = 0; c < int(samples[i].size()) && c < grid.ColCount(); ++c)
      grid.SetCell(c, i + 1, QString::fromLatin1(samples[i][c]));
  grid.SetCurrentCell(0, grid.RowCount() - 1);
  table.LayoutTable();
  table.PlotTable();
  table.Ajuster1Click();
  table.Recadrerlegraphique1Click();
}

}  // namespace halvora::tools
