/*
 * Builds the menus, the shared pop-up and the stacked three-graph area that the study windows have
 * in common, and provides their graph helpers: zoom following, label scaling, the pointer readout,
 * copying and saving. BuildStudyChrome connects each graph's mouse callbacks to the caller's
 * handlers, the shared pop-up and the settings dialog, then hands the graph to FollowDisplay.
 * SaveGraphPicture picks a format from the chosen name or filter. It then writes the file in one
 * WriteWholeFile call, through WriteGraphSvg, WriteGraphPdf or a QImageWriter fed by GraphBitmap.
 */
#include "studies/study_graphs.h"

#include <QApplication>

#include <QActionGroup>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/whole_file.h"
#include "plot/design/plot_edit.h"

namespace halvora {

namespace {

// The action is owned by `menu`, carries an object name so callers can find it, and is added to
// `menu`. The lambda holds its own copy of `handler`, so the caller's function object need not
// outlive the call. With `menu` as the context, the connection ends when the menu is destroyed.
QAction* Action(QWidget* menu, const char* name, const QString& text,
                const std::function<void()>& handler) {
  auto* action = new QAction(text, menu);
  action->setObjectName(QString::fromLatin1(name));
  menu->addAction(action);
  QObject::connect(action, &QAction::triggered, menu, [handler] { handler(); });
  return action;
}

}  // namespace

TStudyChrome BuildStudyChrome(QMainWindow& window, TDisplay& display, const TChromeNames& names,
                              const std::array<TGraphTitles, 3>& titles,
                              const TChromeHandlers& on) {
  TStudyChrome c{};
  QMenuBar* bar = window.menuBar();
  // "Quitter" is placed directly on the menu bar as an action of its own, not inside a menu.
  c.Quitter = Action(bar, "Quitter1", QStringLiteral("Quitter"), on.Quit);
  QMenu* view = bar->addMenu(QStringLiteral("Affichage"));
  // A menu gets an object name only when the caller supplies one; a null name leaves Qt's default.
  if (names.ViewMenu) view->setObjectName(QString::fromLatin1(names.ViewMenu));
  // Owned by the window; once the three view actions are checkable, the group keeps only one of
  // them checked.
  auto* views = new QActionGroup(&window);
  for (int i = 0; i < 3; ++i) {
    c.Views[i] = Action(view, names.ViewNames[i], QString::fromUtf8(names.ViewTexts[i]),
                        [show = on.Show, i] { show(i + 1); });
    c.Views[i]->setCheckable(true);
    views->addAction(c.Views[i]);
  }
  QMenu* edit = bar->addMenu(QStringLiteral("Edition"));
  if (names.EditMenu) edit->setObjectName(QString::fromLatin1(names.EditMenu));
  c.EditCopy = Action(edit, names.EditCopy, QStringLiteral("Copier le graphique"), on.Copy);
  // A single pop-up menu serves all three graphs, and its copy and save entries call the same
  // handlers as those in "Edition".
  c.Popup = new QMenu(&window);
  c.Popup->setObjectName(QStringLiteral("PopupMenu1"));
  c.PopupCopy = Action(c.Popup, names.PopupCopy, QStringLiteral("copier le &graphique"), on.Copy);
  c.EditSave = Action(edit, "Enregistrerlegraphique1", QStringLiteral("&Enregistrer le graphique…"),
                      on.Save);
  c.PopupSave = Action(c.Popup, "Enregistrerlegraphique2",
                       QStringLiteral("&Enregistrer le graphique…"), on.Save);

  // The area is created without a parent and returned; the layout or widget it is later put into
  // becomes its owner.
  c.GraphArea = new QWidget;
  c.Stack = new QStackedLayout(c.GraphArea);
  for (int i = 0; i < 3; ++i) {
    c.Panels[i] = new QWidget;
    c.Panels[i]->setObjectName(QStringLiteral("gr%1").arg(i + 1));
    auto* graph = new TPlotGraph;
    graph->setObjectName(QStringLiteral("Graph%1").arg(i + 1));
    c.Graphs[i] = graph;
    auto* layout = new QVBoxLayout(c.Panels[i]);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(graph);
    c.Stack->addWidget(c.Panels[i]);
    // Mouse tracking delivers move events with no button held, so the readout handler runs
    // whenever the pointer moves over a graph.
    graph->setMouseTracking(true);
    graph->SetDragAllowed(false);
    graph->SetPlotting(false);
    graph->Appearance().SetGraphTitle(QString::fromUtf8(titles[i].Title));
    graph->XAxis().SetTitle(QString::fromUtf8(titles[i].XTitle));
    graph->YAxis().SetTitle(QString::fromUtf8(titles[i].YTitle));
    // The event's floating-point position is rounded to an integer point; the handler also
    // receives the graph that the pointer is over.
    graph->OnMouseMove = [move = on.MouseMove](TPlotGraph* over, QMouseEvent* e) {
      move(over, e->position().toPoint());
    };
    // Only a right-button press opens the shared pop-up, at the pointer's screen position; other
    // buttons do nothing here.
    graph->OnMouseDown = [popup = c.Popup](TPlotGraph*, QMouseEvent* e) {
      if (e->button() == Qt::RightButton) popup->popup(e->globalPosition().toPoint());
    };
    // The window is captured by reference, so it must outlive the graph's double-click callback.
    graph->OnDblClick = [&window](TPlotGraph* clicked) { EditGraph(&window, *clicked); };
    FollowDisplay(*graph, display);
  }
  return c;
}

void ScaleTexts(const QList<QLabel*>& labels, int zoom) {
  static const char* const kBase = "halvoraBaseFont";
  for (QLabel* label : labels) {
    // The first call stores the label's current font as a dynamic property. Later calls scale from
    // that stored font, so zooms never compound: a 10 pt label scaled by 2 and then by 3 ends at
    // 30 pt, not 60.
    if (!label->property(kBase).isValid()) label->setProperty(kBase, label->font());
    QFont font = label->property(kBase).value<QFont>();
    // A font sized in pixels stays in pixels; otherwise its point size is scaled. Because `zoom`
    // is an integer, a zoom of 1 brings back the stored size.
    if (font.pixelSize() > 0)
      font.setPixelSize(font.pixelSize() * zoom);
    else
      font.setPointSizeF(font.pointSizeF() * zoom);
    label->setFont(font);
  }
}

void FollowDisplay(TPlotGraph& graph, TDisplay& display) {
  // `display` is captured by reference and must outlive the graph. The zoom is applied once now
  // and again on each Changed signal, and the connection ends with the graph, which is its
  // context.
  graph.ZoomFor = [&display](QSize size) { return display.Zoom(size); };
  graph.UpdateZoom();
  QObject::connect(&display, &TDisplay::Changed, &graph, [&graph] { graph.UpdateZoom(); });
}

bool InPlottingArea(const TPlotGraph& graph, QPoint at) {
  const TDimensions& d = graph.Model().Dimensions();
  const QSize units = graph.UnitsSize();
  // The limits are the graph's size in units minus the model's four margins, with the edges
  // counted as inside. For example, a width of 400 with left 50 and right 20 accepts x from 50 to
  // 380.
  return at.x() >= d.LeftMargin() && at.x() <= units.width() - d.RightMargin() &&
         at.y() >= d.TopMargin() && at.y() <= units.height() - d.BottomMargin();
}

QString PlotReadout(const TPlotGraph& graph, QPoint at, int yExponentDigits) {
  // Returning an empty string outside the area lets the caller clear its readout with this same
  // call.
  if (!InPlottingArea(graph, at)) return QString();
  const TGraphModel& m = graph.Model();
  return m.XAxis().Title() + QStringLiteral(" : ") +
         FloatToStrGeneral(graph.PixelToX(at.x()), 3, 0) + QStringLiteral(" - ") +
         m.YAxis().Title() + QStringLiteral(" : ") +
         FloatToStrGeneral(graph.PixelToY(at.y()), 4, yExponentDigits);
}

QImage GraphBitmap(TPlotGraph& graph) {
  // The image takes the widget's current size, in a 32-bit RGB format with no alpha channel.
  QImage bitmap(graph.size(), QImage::Format_RGB32);
  graph.DrawToBitmap(bitmap);
  return bitmap;
}

void CopyGraph(TPlotGraph& graph) {
  Desktop().SetClipboardImage(GraphBitmap(graph));
}

namespace {

// Passed to the SVG and PDF writers as their resolution, so that one graph pixel counts as a 96th
// of an inch.
constexpr int kScreenDpi = 96;

QString GraphTitle(const TPlotGraph& graph) {
  const QString title = graph.Model().Appearance().GraphTitle();
  // The title goes into the document metadata, with the program's name when the graph has no
  // title.
  return title.isEmpty() ? QStringLiteral("Halvora") : title;
}

// The graph's size, never empty: the size of its vector page.
QSize PageSize(const TPlotGraph& graph) {
  // expandedTo keeps each side at least 1, so a graph with an empty size still gives a valid page.
  return graph.size().expandedTo(QSize(1, 1));
}

// The graph drawn on a vector device at its own size; false when the device refused it.
bool DrawOnDevice(TPlotGraph& graph, QPaintDevice& device) {
  const QSize size = PageSize(graph);
  QPainter painter;
  // Nothing is drawn when painting cannot start. The result of end() then reports whether the
  // device finished the drawing.
  if (!painter.begin(&device)) return false;
  graph.DrawToDevice(painter, size.width(), size.height());
  return painter.end();
}

}  // namespace

bool WriteGraphSvg(TPlotGraph& graph, QIODevice& device, const QString& description) {
  const QSize size = PageSize(graph);
  QSvgGenerator svg;
  svg.setOutputDevice(&device);
  svg.setSize(size);
  // The view box equals the pixel size, so one SVG user unit matches one graph pixel.
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(kScreenDpi);
  svg.setTitle(GraphTitle(graph));
  svg.setDescription(description.isEmpty()
                         ? QStringLiteral("Graphique de Halvora")
                         : QStringLiteral("Graphique de Halvora — ") + description);
  return DrawOnDevice(graph, svg);
}

bool WriteGraphPdf(TPlotGraph& graph, QIODevice& device, const QString& description) {
  const QSize size = PageSize(graph);
  QPdfWriter pdf(&device);
  pdf.setCreator(QStringLiteral("Halvora"));
  pdf.setTitle(description.isEmpty() ? GraphTitle(graph)
                                     : GraphTitle(graph) + QStringLiteral(" — ") + description);
  pdf.setResolution(kScreenDpi);
  // The page size is in points, pixels × 72 / 96: an 800×600 graph gives a 600×450 pt page.
  // ExactMatch keeps this custom size instead of snapping to a standard paper size.
  pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / kScreenDpi, QPageSize::Point,
                            QStringLiteral("Graphique"), QPageSize::ExactMatch));
  // Zero margins let the drawing fill the page exactly.
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  return DrawOnDevice(graph, pdf);
}

bool SaveGraphPicture(TPlotGraph& graph, const QString& description) {
  // Indexed by the dialog's filter number, in the same order as the four filters listed below.
  static const char* const kFormats[] = {"png", "bmp", "svg", "pdf"};
  const std::optional<TSaveAnswer> answer = Desktop().SaveFileName(
      {QStringLiteral("Enregistrement du schéma"),
       {QStringLiteral("Fichier PNG (*.png)"), QStringLiteral("Fichier BMP (*.bmp)"),
        QStringLiteral("Fichier SVG (*.svg)"), QStringLiteral("Fichier PDF (*.pdf)")},
       0,
       QStringLiteral("png"),
       QStringLiteral("figures")});
  // No answer or an empty path means the dialog was cancelled, and nothing is written.
  if (!answer || answer->Path.isEmpty()) return false;
  QString path = answer->Path;
  QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
  // "jpeg" becomes "jpg", so either spelling passes the check against the short list below.
  if (format == "jpeg") format = "jpg";
  const bool vector = format == "svg" || format == "pdf";
  // A bitmap format is kept only if Qt can write it and it is png, bmp or jpg. Otherwise, for
  // example with "fig.gif" and the BMP filter chosen, the name becomes "fig.bmp". A filter index
  // outside 0..3 falls back to png.
  if (!vector && (!QImageWriter::supportedImageFormats().contains(format) ||
                  !QList<QByteArray>{"png", "bmp", "jpg"}.contains(format))) {
    // The bytes and the name agree: another program opening the file can read it.
    format = kFormats[answer->Filter >= 0 && answer->Filter < 4 ? answer->Filter : 0];
    const QString suffix = QFileInfo(path).suffix();
    // chop removes the old extension and its dot; a name without an extension simply gets one
    // appended.
    if (!suffix.isEmpty()) path.chop(suffix.size() + 1);
    path += QLatin1Char('.') + QString::fromLatin1(format);
  }
  // The check runs on the final path, after any change of extension, so the question is about the
  // file actually written.
  if (!MayReplace(path)) return false;
  // The lambda reports whether the content was written. `why` holds the reason text when
  // WriteWholeFile failed.
  const std::optional<QString> why = WriteWholeFile(path, [&](QIODevice& file) {
    if (format == "svg") return WriteGraphSvg(graph, file, description);
    if (format == "pdf") return WriteGraphPdf(graph, file, description);
    QImageWriter writer(&file, format);
    if (!description.isEmpty()) writer.setText(QStringLiteral("Description"), description);
    return writer.write(GraphBitmap(graph));
  });
  if (why) {
    // The message names the path and the reason, and the function then returns false.
    Desktop().MessageBox(
        QStringLiteral("Le graphique n'a pas pu être enregistré dans %1\u00a0: %2").arg(path, *why),
        TMsgIcon::Error, TMsgButtons::Ok);
    return false;
  }
  return true;
}

}  // namespace halvora
