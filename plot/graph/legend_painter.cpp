#include "plot/graph/legend_painter.h"

namespace halvora {

using namespace drawing;

void TLegendPainter::Draw(TDrawTarget& target) const {
  std::vector<const TSeries*> listed;
  for (int i = 0; i < graph_.SeriesCount(); ++i)
    if (graph_.SeriesAt(i).ShowInLegend() != leHidden) listed.push_back(&graph_.SeriesAt(i));
  if (listed.empty()) return;
  QPainter& p = target.P;
  const TLegend& l = graph_.Legend();
  const QColor fill = ToQColor(l.color());
  p.setPen(l.borderStyle() == bsSingle ? QColor(Qt::black) : fill);
  p.setBrush(fill);
  p.drawRect(QRect(l.left(), l.top(), l.width() - 1, l.height() - 1));
  p.setBrush(Qt::NoBrush);
  const int n = static_cast<int>(listed.size());
  const int space = l.SymbolSpace();
  const QFontMetrics metrics(l.font());
  const int th = metrics.height();
  const int stepX = l.Layout() == lsAcross ? (l.width() - 2 * l.XMargin()) / n : 0;
  const int stepY = l.Layout() == lsDown ? (l.height() - 2 * l.YMargin()) / n : 0;
  for (int k = 0; k < n; ++k) {
    const TSeries& s = *listed[k];
    const int x = l.left() + l.XMargin() + k * stepX;
    const int y = l.top() + l.YMargin() + k * stepY;
    WriteText(p, x + space + 2, y, s.SeriesName(), l.font());
    const int yc = y + th / 2;
    const bool line = s.ShowInLegend() == leNameAndLine || s.ShowInLegend() == leNameLineAndSymbol;
    const bool symbol =
        s.ShowInLegend() == leNameAndSymbol || s.ShowInLegend() == leNameLineAndSymbol;
    if (line && s.ShowLine()) {
      p.setPen(MakePen(s.LineColor(), s.LineStyle()));
      p.drawLine(x, yc, x + space, yc);
    }
    if (symbol && s.ShowPoints() && s.PointShape() != pt_Steps) {
      const QColor colour = ToQColor(s.PointColor());
      p.setPen(QPen(colour, 1));
      p.setBrush(colour);
      DrawSymbol(p, s.PointShape(), x + space / 2, yc, s.PointSize() / 2);
      p.setBrush(Qt::NoBrush);
    }
  }
}

}  // namespace halvora
