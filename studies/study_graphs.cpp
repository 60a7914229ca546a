#include "studies/study_graphs.h"

#include "platform/desktop.h"
#include "platform/format.h"

namespace halvora {

QString PlotReadout(const TPlotGraph& graph, QPoint at, int yExponentDigits) {
  const TDimensions& d = graph.Model().Dimensions();
  if (at.x() < d.LeftMargin() || at.x() > graph.width() - d.RightMargin() ||
      at.y() < d.TopMargin() || at.y() > graph.height() - d.BottomMargin())
    return QString();
  const TGraphModel& m = graph.Model();
  return m.XAxis().Title() + QStringLiteral(" : ") +
         FloatToStrGeneral(graph.PixelToX(at.x()), 3, 0) + QStringLiteral(" - ") +
         m.YAxis().Title() + QStringLiteral(" : ") +
         FloatToStrGeneral(graph.PixelToY(at.y()), 4, yExponentDigits);
}

void CopyGraph(TPlotGraph& graph) {
  QImage bitmap(graph.size(), QImage::Format_RGB32);
  graph.DrawToBitmap(bitmap);
  Desktop().SetClipboardImage(bitmap);
}

}  // namespace halvora
