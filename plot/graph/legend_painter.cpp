/*
 * Draws the legend box onto a draw target: it collects the series not hidden from the legend,
 * fills and borders the box, then places the entries across or down it. Each entry gets its fitted
 * name, plus a line sample and a symbol as its ShowInLegend value and the series' own line and
 * point settings allow.
 */
#include "plot/graph/legend_painter.h"

#include <algorithm>

namespace halvora {

using namespace drawing;

void TLegendPainter::Draw(TDrawTarget& target) const {
  std::vector<const TSeries*> listed;
  for (int i = 0; i < graph_.SeriesCount(); ++i)
    if (graph_.SeriesAt(i).ShowInLegend() != leHidden) listed.push_back(&graph_.SeriesAt(i));
  if (listed.empty()) return;
  // Entries beyond one per pixel of the surface would only stand on one another.
  const int drawn = std::min(static_cast<int>(listed.size()), target.W + target.H);
  QPainter& p = target.Painter();
  const TLegend& legend = graph_.Legend();
  // The geometry as drawn: each value within the far clamp, so that sums cannot overflow.
  struct {
    int left, top, width, height, space, xMargin, yMargin;
  } const l{Pixels(legend.left()),   Pixels(legend.top()),         Pixels(legend.width()),
            Pixels(legend.height()), Pixels(legend.SymbolSpace()), Pixels(legend.XMargin()),
            Pixels(legend.YMargin())};
  const QColor fill = ToQColor(legend.color());
  // Without a single border the outline takes the fill colour, so the box shows no edge.
  p.setPen(legend.borderStyle() == bsSingle ? QColor(Qt::black) : fill);
  p.setBrush(fill);
  p.drawRect(QRect(l.left, l.top, l.width - 1, l.height - 1));
  p.setBrush(Qt::NoBrush);
  const int n = static_cast<int>(listed.size());
  const int space = l.space;
  const QFontMetrics metrics(legend.font());
  const int th = metrics.height();
  // E.g. width 200, xMargin 10 and 4 entries give a step of 45; any other layout leaves both steps
  // 0.
  const int stepX = legend.Layout() == lsAcross ? (l.width - 2 * l.xMargin) / n : 0;
  const int stepY = legend.Layout() == lsDown ? (l.height - 2 * l.yMargin) / n : 0;
  for (int k = 0; k < drawn; ++k) {
    const TSeries& s = *listed[k];
    const int x = l.left + l.xMargin + k * stepX;
    const int y = l.top + l.yMargin + k * stepY;
    // The name starts past the `space`-wide sample area plus a 2-pixel gap.
    WriteText(p, x + space + 2, y, target.Fitting(s.SeriesName()), legend.font());
    const int yc = y + th / 2;
    const bool line = s.ShowInLegend() == leNameAndLine || s.ShowInLegend() == leNameLineAndSymbol;
    const bool symbol =
        s.ShowInLegend() == leNameAndSymbol || s.ShowInLegend() == leNameLineAndSymbol;
    if (line && s.ShowLine()) {
      p.setPen(MakePen(s.LineColor(), s.LineStyle()));
      p.drawLine(x, yc, x + space, yc);
    }
    // Steps points get no legend symbol.
    if (symbol && s.ShowPoints() && s.PointShape() != pt_Steps) {
      const QColor colour = ToQColor(s.PointColor());
      p.setPen(QPen(colour, 1));
      p.setBrush(colour);
      DrawSymbol(p, s.PointShape(), x + space / 2, yc,
                 std::min(s.PointSize() / 2, target.W + target.H));
      p.setBrush(Qt::NoBrush);
    }
  }
}

}  // namespace halvora
