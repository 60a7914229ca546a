#include "plot/graph/marks_painter.h"

#include <optional>

#include <algorithm>
#include <cmath>
#include <vector>

namespace halvora {

using namespace drawing;

void TMarksPainter::RotatedCaption(QPainter& p, const QString& text, double angle, int x, int y,
                                   const QColor& colour) const {
  if (text.isEmpty()) return;  // nothing to write: no state to set and put back
  const QFont& font = graph_.Appearance().CaptionFont();
  const double size = (font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize()) + 5;
  const int tx = x - static_cast<int>(std::lrint(std::sin(angle) * size));
  const int ty = y - static_cast<int>(std::lrint(std::cos(angle) * size));
  p.save();
  p.translate(tx, ty);
  p.rotate(-angle * 180 / M_PI);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(0, QFontMetrics(font).ascent(), text);
  p.restore();
}

void TMarksPainter::Square(QPainter& p, const TGraphMark& m, const QString& caption,
                           const QColor& colour) const {
  // A half-size in pixels, held within the far clamp before it becomes an int.
  const int r = std::isnan(m.X2)
                    ? 0
                    : static_cast<int>(std::clamp(std::trunc(m.X2), 0.0, double(TScaleMap::kFar)));
  const int x = mapX_(m.X1), y = mapY_(m.Y1);
  p.drawRect(QRect(x - r, y - r, 2 * r, 2 * r));
  if (caption.isEmpty()) return;
  // The caption under its square, kept within the plotting area's width, on the graph's own
  // colour so that the lines it lies on do not cross it.
  const TAxis& xAxis = graph_.XAxis();
  const QFontMetrics metrics(p.font());
  const int width = metrics.horizontalAdvance(caption);
  const int low = std::min(mapX_(xAxis.Min()), mapX_(xAxis.Max()));
  const int high = std::max(mapX_(xAxis.Min()), mapX_(xAxis.Max()));
  const int left = std::clamp(x - r, low, std::max(low, high - width));
  const int top = y + r;
  p.fillRect(QRect(left, top, width, metrics.height()),
             ToQColor(graph_.Appearance().BackgroundColor()));
  p.setPen(colour);
  p.drawText(left, top + metrics.ascent(), caption);
}

void TMarksPainter::Draw(TDrawTarget& target, std::uint8_t whenDrawn) const {
  QPainter& p = target.Painter();
  const TAppearance& a = graph_.Appearance();
  const TAxis& xAxis = graph_.XAxis();
  const TAxis& yAxis = graph_.YAxis();
  const bool clip = !a.PlotOffGraph();
  if (clip) p.setClipRect(target.PlotArea.adjusted(0, 0, 1, 1));
  p.setBrush(Qt::NoBrush);
  // The pen of the last mark, kept while the next ones share its colour (error bars by the
  // thousand); a caption's pen is the text's, so the next mark sets its own again.
  std::optional<TColor> pen;
  // Segments without a caption in one pen are drawn together, in their order and by the
  // thousands: the same pixels for a fraction of the calls, in a buffer of a fixed size.
  constexpr std::size_t kLinesAtOnce = 8192;
  std::vector<QLine> lines;
  lines.reserve(kLinesAtOnce);
  const auto flush = [&p, &lines] {
    if (lines.empty()) return;
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    lines.clear();
  };
  for (int i = 0; i < graph_.MarkCount(); ++i) {
    const TGraphMark& m = graph_.MarkAt(i);
    if (m.WhenDrawn != whenDrawn) continue;
    if (pen != m.Color) {
      flush();
      p.setPen(MakePen(m.Color, psSolid));
      pen = m.Color;
    }
    if (m.MarkType == mkSegment && m.Caption.isEmpty()) {
      lines.emplace_back(mapX_(m.X1), mapY_(m.Y1), mapX_(m.X2), mapY_(m.Y2));
      if (lines.size() == kLinesAtOnce) flush();
      continue;
    }
    flush();
    const QString caption = m.Caption.isEmpty() ? QString() : target.Fitting(m.Caption);
    const QColor colour = ToQColor(m.Color);
    if (m.MarkType == mkHorizontal || m.MarkType == mkSquare) pen.reset();
    switch (m.MarkType) {
      case mkVertical: {
        const int x = mapX_(m.X1), bottom = mapY_(yAxis.Min());
        p.drawLine(x, bottom, x, mapY_(yAxis.Max()));
        RotatedCaption(p, caption, M_PI / 2, x, bottom - 3, colour);
        break;
      }
      case mkHorizontal: {
        const int y = mapY_(m.Y1);
        p.drawLine(mapX_(xAxis.Min()), y, mapX_(xAxis.Max()), y);
        const QFontMetrics metrics(a.CaptionFont());
        p.setFont(a.CaptionFont());
        p.setPen(colour);
        p.drawText(graph_.Dimensions().LeftMargin() + 10, y - 2 - metrics.descent(), caption);
        break;
      }
      case mkSquare:
        Square(p, m, caption, colour);
        break;
      case mkSegment: {
        QPoint first(mapX_(m.X1), mapY_(m.Y1)), second(mapX_(m.X2), mapY_(m.Y2));
        if (second.x() < first.x()) std::swap(first, second);
        p.drawLine(first, second);
        const int dx = second.x() - first.x(), dy = second.y() - first.y();
        const double angle = dx == 0 ? M_PI / 2 : -std::atan(static_cast<double>(dy) / dx);
        RotatedCaption(p, caption, angle, first.x(), first.y(), colour);
        break;
      }
      default:
        break;
    }
  }
  flush();
  if (clip) p.setClipping(false);
}

}  // namespace halvora
