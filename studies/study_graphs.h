#pragma once

// What the study windows do alike with their graphs: the pointer readout and the copy.

#include <QPoint>
#include <QString>

#include "plot/graph/plot_graph.h"

namespace halvora {

// Inside the plotting area of `graph`: its X axis title, " : ", x with 3 significant digits,
// " - ", its Y axis title, " : ", y with 4 (an exponent of at least `yExponentDigits` digits);
// outside it, nothing.
QString PlotReadout(const TPlotGraph& graph, QPoint at, int yExponentDigits);

// The graph drawn at its own size, put on the clipboard.
void CopyGraph(TPlotGraph& graph);

}  // namespace halvora
