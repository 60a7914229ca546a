#pragma once

// What the study windows do alike with their graphs: the pointer readout, the copy and the file
// a graph is saved to.

#include <QAction>
#include <QIODevice>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QPoint>
#include <QStackedLayout>
#include <QString>
#include <array>
#include <functional>

#include "plot/graph/plot_graph.h"
#include "widgets/display.h"

class QLabel;

namespace halvora {

// The object names a model window gives the parts of its chrome, as its callers find them.
struct TChromeNames {
  const char* ViewMenu = nullptr;  // the "Affichage" and "Edition" menus, when they have one
  const char* EditMenu = nullptr;
  const char* EditCopy;   // "Copier le graphique" in "Edition"
  const char* PopupCopy;  // "copier le &graphique" in the graphs' pop-up menu
  // The three graphs' entries in "Affichage": their names and texts.
  std::array<const char*, 3> ViewNames{"Srft1", "Rbft1", "SrfRb1"};
  std::array<const char*, 3> ViewTexts{"Sr f(t)", "Rb f(t)", "Sr f(Rb)"};
};

struct TGraphTitles {
  const char* Title;
  const char* XTitle;
  const char* YTitle;
};

// What the window does when its chrome is used.
struct TChromeHandlers {
  std::function<void()> Quit, Copy, Save;
  std::function<void(int number)> Show;  // graph 1, 2 or 3
  std::function<void(TPlotGraph* over, QPoint at)> MouseMove;
};

// What the model windows share: "Quitter"; "Affichage" with the three graphs as views (by
// default Srft1, Rbft1, SrfRb1); "Edition" and the graphs' pop-up menu to copy and to save the
// graph shown; and the three graphs, stacked, titled, not dragged, their settings dialog on a
// double click. The graphs are left with plotting off, for the window to set their axes first.
struct TStudyChrome {
  QAction* Quitter;
  std::array<QAction*, 3> Views;
  QAction *EditCopy, *PopupCopy, *EditSave, *PopupSave;
  QMenu* Popup;
  QWidget* GraphArea;
  QStackedLayout* Stack;
  std::array<QWidget*, 3> Panels;  // gr1, gr2, gr3
  std::array<TPlotGraph*, 3> Graphs;
};
// The graphs zoom as `display` says.
TStudyChrome BuildStudyChrome(QMainWindow& window, TDisplay& display, const TChromeNames& names,
                              const std::array<TGraphTitles, 3>& titles, const TChromeHandlers& on);

// `graph` zooms as `display` says, from now on and at each of its changes.
void FollowDisplay(TPlotGraph& graph, TDisplay& display);
// The texts of `labels` at `zoom` times the size they were made with.
void ScaleTexts(const QList<QLabel*>& labels, int zoom);

// Whether `at` (in the graph's units) lies in the plotting area, its edges included.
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
