#pragma once

// What the study windows do alike with their graphs: the pointer readout, the copy and the file
// a graph is saved to.

#include <QIODevice>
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

// The graph drawn at its own size as an SVG document: lines, symbols and texts as vector
// elements, `description` (what the graph shows) in its description. False when the device
// refused the writing.
bool WriteGraphSvg(TPlotGraph& graph, QIODevice& device, const QString& description = {});

// The graph drawn at its own size on a PDF page of its shape (a screen pixel a 96th of an inch),
// lines and texts as vectors.
// `description` goes into the document's subject.
bool WriteGraphPdf(TPlotGraph& graph, QIODevice& device, const QString& description = {});

// Asks where to save the graph ("Fichier PNG", "Fichier BMP", "Fichier SVG" or "Fichier PDF"),
// asks before replacing a file, and writes it whole or not at all. The file's extension chooses
// the format (png, bmp, jpg, svg, pdf); a name whose extension names none of them takes the
// filter's format and extension. `description`, what the graph shows, goes into the file's own
// description (SVG and PNG) or subject (PDF). False when nothing was written.
bool SaveGraphPicture(TPlotGraph& graph, const QString& description = {});

}  // namespace halvora
