#include "studies/study_graphs.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/whole_file.h"

namespace halvora {

bool InPlottingArea(const TPlotGraph& graph, QPoint at) {
  const TDimensions& d = graph.Model().Dimensions();
  return at.x() >= d.LeftMargin() && at.x() <= graph.width() - d.RightMargin() &&
         at.y() >= d.TopMargin() && at.y() <= graph.height() - d.BottomMargin();
}

QString PlotReadout(const TPlotGraph& graph, QPoint at, int yExponentDigits) {
  if (!InPlottingArea(graph, at)) return QString();
  const TGraphModel& m = graph.Model();
  return m.XAxis().Title() + QStringLiteral(" : ") +
         FloatToStrGeneral(graph.PixelToX(at.x()), 3, 0) + QStringLiteral(" - ") +
         m.YAxis().Title() + QStringLiteral(" : ") +
         FloatToStrGeneral(graph.PixelToY(at.y()), 4, yExponentDigits);
}

QImage GraphBitmap(TPlotGraph& graph) {
  QImage bitmap(graph.size(), QImage::Format_RGB32);
  graph.DrawToBitmap(bitmap);
  return bitmap;
}

void CopyGraph(TPlotGraph& graph) {
  Desktop().SetClipboardImage(GraphBitmap(graph));
}

namespace {

constexpr int kScreenDpi = 96;

QString GraphTitle(const TPlotGraph& graph) {
  const QString title = graph.Model().Appearance().GraphTitle();
  return title.isEmpty() ? QStringLiteral("Halvora") : title;
}

// The graph's size, never empty: the size of its vector page.
QSize PageSize(const TPlotGraph& graph) {
  return graph.size().expandedTo(QSize(1, 1));
}

// The graph drawn on a vector device at its own size; false when the device refused it.
bool DrawOnDevice(TPlotGraph& graph, QPaintDevice& device) {
  const QSize size = PageSize(graph);
  QPainter painter;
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
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(kScreenDpi);
  svg.setTitle(GraphTitle(graph));
  svg.setDescription(description.isEmpty() ? QStringLiteral("Graphique de Halvora")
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
  pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / kScreenDpi, QPageSize::Point,
                            QStringLiteral("Graphique"), QPageSize::ExactMatch));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  return DrawOnDevice(graph, pdf);
}

bool SaveGraphPicture(TPlotGraph& graph, const QString& description) {
  static const char* const kFormats[] = {"png", "bmp", "svg", "pdf"};
  const std::optional<TSaveAnswer> answer = Desktop().SaveFileName(
      {QStringLiteral("Enregistrement du schéma"),
       {QStringLiteral("Fichier PNG (*.png)"), QStringLiteral("Fichier BMP (*.bmp)"),
        QStringLiteral("Fichier SVG (*.svg)"), QStringLiteral("Fichier PDF (*.pdf)")},
       0,
       QStringLiteral("png")});
  if (!answer || answer->Path.isEmpty()) return false;
  QString path = answer->Path;
  QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
  if (format == "jpeg") format = "jpg";
  const bool vector = format == "svg" || format == "pdf";
  if (!vector && (!QImageWriter::supportedImageFormats().contains(format) ||
                  !QList<QByteArray>{"png", "bmp", "jpg"}.contains(format))) {
    // The bytes and the name agree: another program opening the file can read it.
    format = kFormats[answer->Filter >= 0 && answer->Filter < 4 ? answer->Filter : 0];
    const QString suffix = QFileInfo(path).suffix();
    if (!suffix.isEmpty()) path.chop(suffix.size() + 1);
    path += QLatin1Char('.') + QString::fromLatin1(format);
  }
  if (!MayReplace(path)) return false;
  const std::optional<QString> why = WriteWholeFile(path, [&](QIODevice& file) {
    if (format == "svg") return WriteGraphSvg(graph, file, description);
    if (format == "pdf") return WriteGraphPdf(graph, file, description);
    QImageWriter writer(&file, format);
    if (!description.isEmpty()) writer.setText(QStringLiteral("Description"), description);
    return writer.write(GraphBitmap(graph));
  });
  if (why) {
    Desktop().MessageBox(QStringLiteral("Le graphique n'a pas pu être enregistré dans %1\u00a0: %2")
                             .arg(path, *why),
                         TMsgIcon::Error, TMsgButtons::Ok);
    return false;
  }
  return true;
}

}  // namespace halvora
