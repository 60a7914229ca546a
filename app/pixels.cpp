/*
 * Draws by writing 32-bit pixel values straight into the image's scan lines, so every shape comes
 * out pixel for pixel the same whatever the platform's painter would do. Every write is clipped
 * point by point (SetPixel) or row by row (FillSpan), so shapes may run off the image's edges.
 * Lines follow WalkLine's pixels, whose running index sets the dots, while the two text functions
 * use QPainter and measure the same rectangle from the font's metrics.
 */
#include "app/pixels.h"

#include "platform/pixel_walk.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>
#include <utility>

namespace halvora {

namespace {

// Dotted lines: three pixels on, three off, counted along the line.
constexpr int kDotRun = 3;

// Converts through QColor, so the value is opaque and fits the 32-bit pixels written below.
QRgb ToRgb(TColor color) {
  return ToQColor(color).rgb();
}

inline bool Inside(const QImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

// A point off the image is dropped, with no error.
inline void SetPixel(QImage& image, int x, int y, QRgb rgb) {
  if (Inside(image, x, y)) reinterpret_cast<QRgb*>(image.scanLine(y))[x] = rgb;
}

// Both ends are included: x0 = 2, x1 = 4 fills x = 2, 3 and 4. The span is clipped at both sides,
// and a row above or below the image draws nothing.
void FillSpan(QImage& image, int y, int x0, int x1, QRgb rgb) {
  if (y < 0 || y >= image.height()) return;
  auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
  for (int x = std::max(x0, 0); x <= x1 && x < image.width(); ++x) row[x] = rgb;
}

}  // namespace

void DrawLine(QImage& image, QPoint from, QPoint to, TColor color, TLineStyle style) {
  const QRgb rgb = ToRgb(color);
  WalkLine(from, to, [&](int x, int y, int index) {
    // The index counts pixels from `from`: (index / 3) % 2 draws indices 0–2, leaves out 3–5,
    // draws 6–8, so the dots restart at each line's start.
    if (style == TLineStyle::Solid || (index / kDotRun) % 2 == 0) SetPixel(image, x, y, rgb);
  });
}

void XorLine(QImage& image, QPoint a, QPoint b) {
  // Puts the points in (x, y) order, so both directions walk the same pixels and a second call
  // undoes the first.
  if (std::pair(b.x(), b.y()) < std::pair(a.x(), a.y())) std::swap(a, b);
  WalkLine(a, b, [&](int x, int y, int) {
    // Flips only the three colour bytes and keeps the top byte, so two flips give back the pixel
    // exactly.
    if (Inside(image, x, y)) reinterpret_cast<QRgb*>(image.scanLine(y))[x] ^= 0x00FFFFFFu;
  });
}

void DrawAtom(QImage& image, int x, int y, TColor color) {
  const QRgb rgb = ToRgb(color);
  // The top and bottom rows span x+1..x+3 and the three middle rows x..x+4, which leaves out the
  // four corners.
  FillSpan(image, y, x + 1, x + 3, rgb);
  for (int row = 1; row <= 3; ++row) FillSpan(image, y + row, x, x + 4, rgb);
  FillSpan(image, y + 4, x + 1, x + 3, rgb);
}

void DrawBlob(QImage& image, int x, int y, TColor color) {
  const QRgb rgb = ToRgb(color);
  for (int row = -1; row <= 1; ++row) FillSpan(image, y + row, x - 1, x + 1, rgb);
}

QFont SurfaceFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  return font;
}

void EraseText(QImage& image, int x, int y, const QString& text, QColor background,
               const QFont& font) {
  if (text.isEmpty()) return;
  const QFontMetrics metrics(font);
  QPainter painter(&image);
  // The same rectangle TextOut fills for the same text and font, so text written there is covered
  // whole.
  painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), background);
}

void TextOut(QImage& image, int x, int y, const QString& text, QColor background,
             const QFont& font) {
  if (text.isEmpty()) return;
  QPainter painter(&image);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), background);
  painter.setPen(Qt::black);
  // The baseline is placed `ascent` below y, so that y is the top of the text, as with the filled
  // rectangle.
  painter.drawText(x, y + metrics.ascent(), text);
}

}  // namespace halvora
