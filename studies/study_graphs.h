#pragma once

// What the study windows do alike with their graphs: the pointer readout, the copy and the file
// a graph is saved to.

#include <QPoint>
#include <QString>

#include "plot/graph/plot_graph.h"

namespace halvora {

// Whether `at` (control pixels) lies in the plotting area, its edges included.
bool InPlottingArea(const TPlotGraph& graph, QPoint at);

// Inside the plotting area of `graph`: its X axis title, " : ", x with 3 significant digits,
// " - ", its Y axis title, " : ", y with 4 (an exponent of at least `yExponentDigits` digits);
// outside it, nothing.
QString PlotReadout(const TPlotGraph& graph, QPoint at, int yExponentDigits);

// The graph drawn at its own size.
QImage GraphBitmap(TPlotGraph& graph);

// The graph drawn at its own size, put on the clipboard.
void CopyGraph(TPlotGraph& graph);

// Asks where to save the graph as a picture ("Fichier PNG" or "Fichier BMP"), asks before
// replacing a file, and writes it whole or not at all. A name whose extension names no picture
// format Qt writes takes the filter's format and extension. False when nothing was written.
bool SaveGraphPicture(TPlotGraph& graph);

}  // namespace halvora
