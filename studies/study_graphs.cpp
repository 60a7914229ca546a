#include "studies/study_graphs.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "platform/desktop.h"
#include "platform/format.h"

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

bool SaveGraphPicture(TPlotGraph& graph) {
  static const char* const kFormats[] = {"png", "bmp"};
  const std::optional<TSaveAnswer> answer = Desktop().SaveFileName(
      {QStringLiteral("Enregistrement du schéma"),
       {QStringLiteral("Fichier PNG (*.png)"), QStringLiteral("Fichier BMP (*.bmp)")},
       0,
       QStringLiteral("png")});
  if (!answer || answer->Path.isEmpty()) return false;
  QString path = answer->Path;
  QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
  if (format == "jpeg") format = "jpg";
  if (!QImageWriter::supportedImageFormats().contains(format) ||
      !QList<QByteArray>{"png", "bmp", "jpg"}.contains(format)) {
    // The bytes and the name agree: another program opening the file can read it.
    format = kFormats[answer->Filter == 1 ? 1 : 0];
    const QString suffix = QFileInfo(path).suffix();
    if (!suffix.isEmpty()) path.chop(suffix.size() + 1);
    path += QLatin1Char('.') + QString::fromLatin1(format);
  }
  if (!MayReplace(path)) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !GraphBitmap(graph).save(&file, format.constData()) ||
      !file.commit()) {
    Desktop().MessageBox(QStringLiteral("Le graphique n'a pas pu être enregistré dans %1 : %2")
                             .arg(path, file.errorString()),
                         TMsgIcon::Error, TMsgButtons::Ok);
    return false;
  }
  return true;
}

}  // namespace halvora
