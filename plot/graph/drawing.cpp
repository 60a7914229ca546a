#include "plot/graph/drawing.h"

#include <algorithm>
#include <cstdlib>

#include "platform/pixel_walk.h"

namespace halvora::drawing {

// Dash patterns of the pen styles, in pixels (on, off, …), as a 1-pixel cosmetic pen draws them.
QVector<qreal> DashPattern(TPenStyle style) {
  switch (style) {
    case psDash:
      return {18, 6};
    case psDot:
      return {3, 3};
    case psDashDot:
      return {9, 6, 3, 6};
    case psDashDotDot:
      return {9, 3, 3, 3, 3, 3};
    default:
      return {};
  }
}

// Flat caps: like the drawing layer the stored layouts were made for, a line leaves out its end
// point.
QPen MakePen(TColor color, TPenStyle style, int width) {
  QPen pen(ToQColor(color));
  pen.setWidth(width);
  pen.setCapStyle(Qt::FlatCap);
  if (style != psSolid) pen.setDashPattern(DashPattern(style));
  return pen;
}

void DrawSymbol(QPainter& p, TPointShape shape, int x, int y, int r) {
  switch (shape) {
    case pt_Square: {
      const QPoint square[] = {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}};
      p.drawPolygon(square, 4);
      break;
    }
    case pt_Circle:
      // The box (x−r, y−r)–(x+r, y+r) with its right and bottom edges outside the ellipse.
      p.drawEllipse(QRect(x - r, y - r, 2 * r - 1 + (r == 0), 2 * r - 1 + (r == 0)));
      break;
    case pt_Diamond: {
      const QPoint diamond[] = {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}};
      p.drawPolygon(diamond, 4);
      break;
    }
    case pt_Cross:
      p.drawLine(x - r, y, x + r, y);
      p.drawLine(x, y - r, x, y + r);
      break;
    default:
      break;
  }
}

TStamp MakeStamp(TPointShape shape, int r, QColor pen, QColor brush) {
  const int size = 2 * r + 5, c = r + 2;
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setPen(QPen(pen, 1));
    p.setBrush(brush);
    DrawSymbol(p, shape, c, c, r);
  }
  TStamp stamp;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const QRgb v = image.pixel(x, y);
      if (qAlpha(v) == 0) continue;
      stamp.Pixels.push_back({x - c, y - c, v | 0xFF000000u});
      stamp.Reach = std::max({stamp.Reach, std::abs(x - c), std::abs(y - c)});
    }
  return stamp;
}

void PutStamp(QImage& image, const TStamp& stamp, int x, int y, TDrawnRows* drawn) {
  const int w = image.width(), h = image.height();
  if (drawn) drawn->Add(x - stamp.Reach, y - stamp.Reach, x + stamp.Reach, y + stamp.Reach);
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / 4;
  if (x - stamp.Reach >= 0 && y - stamp.Reach >= 0 && x + stamp.Reach < w && y + stamp.Reach < h) {
    for (const auto& px : stamp.Pixels) bits[(y + px.Dy) * stride + x + px.Dx] = px.Colour;
    return;
  }
  for (const auto& px : stamp.Pixels) {
    const int tx = x + px.Dx, ty = y + px.Dy;
    if (tx >= 0 && ty >= 0 && tx < w && ty < h) bits[ty * stride + tx] = px.Colour;
  }
}

// Writes text with its top-left corner at (x, y); an opaque background when one is given.
void WriteText(QPainter& p, const QFontMetrics& metrics, int x, int y, const QString& text,
               const QFont& font, const QColor* background) {
  if (p.font() != font) p.setFont(font);
  if (background)
    p.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), *background);
  p.setPen(Qt::black);
  p.drawText(x, y + metrics.ascent(), text);
}

void WriteText(QPainter& p, int x, int y, const QString& text, const QFont& font,
               const QColor* background) {
  WriteText(p, QFontMetrics(font), x, y, text, font, background);
}

// A solid 1-pixel polyline written straight into an RGB32 image, clipped to `clip`: each
// segment by Bresenham's walk, its end point left to the next segment (the last one drawn).
void RasterPolyline(QImage& image, const std::vector<QPoint>& points, QRgb colour, QRect clip,
                    TDrawnRows* drawn) {
  clip &= image.rect();
  if (points.empty() || clip.isEmpty()) return;
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / 4;
  const int left = clip.left(), right = clip.right(), top = clip.top(), bottom = clip.bottom();
  auto plot = [&](int x, int y) {
    if (x >= left && x <= right && y >= top && y <= bottom) bits[y * stride + x] = colour;
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    int x = points[i].x(), y = points[i].y();
    const int x1 = points[i + 1].x(), y1 = points[i + 1].y();
    if (std::max(x, x1) < left || std::min(x, x1) > right || std::max(y, y1) < top ||
        std::min(y, y1) > bottom)
      continue;
    if (drawn) drawn->Add(std::min(x, x1), std::min(y, y1), std::max(x, x1), std::max(y, y1));
    WalkLine({x, y}, {x1, y1}, [&](int px, int py, int) { plot(px, py); });
  }
  const QPoint last = points.back();
  if (drawn) drawn->Add(last.x(), last.y(), last.x(), last.y());
  plot(last.x(), last.y());
}

// A horizontal or vertical 1-pixel line from `a` to `b` (both included) in a pen style, its gaps
// filled with `gap`, written straight into an RGB32 image.
void RasterGridLine(QImage& image, QPoint a, QPoint b, QRgb colour, QRgb gap, TPenStyle style) {
  // The pattern's colour at each place of one period, looked up rather than worked out a pixel.
  const QVector<qreal> pattern = DashPattern(style);
  std::vector<QRgb> period;
  for (int k = 0; k < pattern.size(); ++k)
    period.insert(period.end(), static_cast<std::size_t>(std::max(0, int(pattern[k]))),
                  k % 2 == 0 ? colour : gap);
  if (period.empty()) period.push_back(colour);
  const int dx = b.x() > a.x() ? 1 : b.x() < a.x() ? -1 : 0;
  const int dy = b.y() > a.y() ? 1 : b.y() < a.y() ? -1 : 0;
  const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / 4;
  const int w = image.width(), h = image.height();
  const std::size_t length = period.size();
  std::size_t place = 0;
  for (int i = 0; i <= steps; ++i) {
    const int x = a.x() + i * dx, y = a.y() + i * dy;
    if (x >= 0 && y >= 0 && x < w && y < h) bits[y * stride + x] = period[place];
    if (++place == length) place = 0;
  }
}

// Issues a polyline in pieces of at most 15000 points that share their boundary points.
void DrawPolyline(QPainter& p, const std::vector<QPoint>& points) {
  constexpr std::size_t kPiece = 15000;
  for (std::size_t start = 0; start + 1 < points.size(); start += kPiece - 1) {
    const std::size_t count = std::min(kPiece, points.size() - start);
    p.drawPolyline(points.data() + start, static_cast<int>(count));
  }
  if (points.size() == 1) p.drawPoint(points.front());
}

// Inverts every other run of three pixels along the closed outline of `r`, its corners once each.
void XorDottedRectangle(QImage& image, const QRect& r) {
  const QPoint corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                            r.topLeft()};
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / 4;
  int index = 0;
  for (int k = 0; k < 4; ++k) {
    QPoint p = corners[k];
    const QPoint end = corners[k + 1];
    const int dx = end.x() > p.x() ? 1 : end.x() < p.x() ? -1 : 0;
    const int dy = end.y() > p.y() ? 1 : end.y() < p.y() ? -1 : 0;
    if (dx == 0 && dy == 0) continue;
    for (; p != end; p += QPoint(dx, dy), ++index)
      if ((index / 3) % 2 == 0 && image.rect().contains(p))
        bits[p.y() * stride + p.x()] ^= 0x00FFFFFFu;
  }
}

}  // namespace halvora::drawing

namespace halvora {

void TDrawTarget::Polyline(const std::vector<QPoint>& points, QRgb colour,
                           const QRect& clip) const {
  drawing::RasterPolyline(*Image, points, colour, clip, written_);
}

void TDrawTarget::Stamp(const drawing::TStamp& stamp, int x, int y) const {
  drawing::PutStamp(*Image, stamp, x, y, written_);
}

}  // namespace halvora
