/*
 * Paints three parts of the frame from the appearance and dimensions: the background, the graph
 * title and the cross at zero. Each part draws through target.Painter(), which marks the target as
 * written anywhere while it is noting writes.
 */
#include "plot/graph/frame_painter.h"

namespace halvora {

using namespace drawing;

void TFramePainter::DrawBackground(TDrawTarget& target) const {
  QPainter& painter = target.Painter();
  const int width = target.W, height = target.H;
  // The plot area is cut to the picture, so margins larger than the picture still leave valid
  // fills. When nothing is left, the whole picture takes the margin colour.
  const QRect plot = target.PlotArea & QRect(0, 0, width, height);
  const QColor margin = ToQColor(a_.MarginColor());
  if (plot.isEmpty()) {
    painter.fillRect(QRect(0, 0, width, height), margin);
    return;
  }
  // The top and bottom bands run the full width. The left and right bands cover only the plot
  // area's rows. For a 100×80 picture with a plot area from (10,5) to (89,69), the bands are rows
  // 0–4, rows 70–79, columns 0–9 and columns 90–99.
  painter.fillRect(QRect(0, 0, width, plot.top()), margin);
  painter.fillRect(QRect(0, plot.bottom() + 1, width, height - plot.bottom() - 1), margin);
  painter.fillRect(QRect(0, plot.top(), plot.left(), plot.height()), margin);
  painter.fillRect(QRect(plot.right() + 1, plot.top(), width - plot.right() - 1, plot.height()),
                   margin);
  painter.fillRect(plot, ToQColor(a_.BackgroundColor()));
}

void TFramePainter::DrawTitle(TDrawTarget& target) const {
  if (!a_.ShowGraphLabels() || a_.GraphTitle().isEmpty()) return;
  const QString title = target.Fitting(a_.GraphTitle());
  const QFontMetrics metrics(a_.CaptionFont());
  const QRect plot = target.PlotArea;
  const int textWidth = metrics.horizontalAdvance(title);
  const QColor margin = ToQColor(a_.MarginColor());
  // The title is centred on the plot area. Its bottom edge sits GraphTitleOffset pixels above the
  // plot area's top, and the margin colour behind it covers whatever lay there.
  WriteText(target.Painter(), plot.left() + (plot.width() - textWidth) / 2,
            plot.top() - Pixels(d_.GraphTitleOffset()) - metrics.height(), title, a_.CaptionFont(),
            &margin);
}

void TFramePainter::DrawCross(TDrawTarget& target, const TAxis& x, const TAxis& y,
                              const TScaleMap& mapX, const TScaleMap& mapY) const {
  if (!a_.CrossAtZero() || x.LogScale() || y.LogScale()) return;
  const bool zeroShown = x.Min() <= 0 && x.Max() >= 0 && y.Min() <= 0 && y.Max() >= 0;
  // With PlotOffGraph set, the cross is drawn even when zero lies outside a range, wherever the
  // maps place 0.
  if (!a_.PlotOffGraph() && !zeroShown) return;
  const int c = static_cast<int>(std::lrint(a_.Crosslength() * 1.0));
  const int x0 = mapX(0), y0 = mapY(0);
  QPainter& p = target.Painter();
  p.setPen(MakePen(a_.CrossColor(), psSolid));
  // Flat-capped lines leave out their end point: each arm runs c pixels either side.
  p.drawLine(x0, y0 + c, x0, y0 - c - 1);
  p.drawLine(x0 - c, y0, x0 + c + 1, y0);
}

}  // namespace halvora
