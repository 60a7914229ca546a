/*
 * Checks the pixel helpers on a QImage. XorLine must invert colours, so the same line drawn twice,
 * in either direction, gives back the image it started from. DrawLine must leave out its end point
 * and draw dotted lines in runs of three. DrawAtom must fill a five-pixel circle and clip it at
 * the image's edges.
 */
#include <gtest/gtest.h>

#include "app/pixels.h"

namespace halvora {
namespace {

QImage Canvas() {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(QColor(212, 208, 200));
  // Some detail under the lines, so that a wrong inversion cannot pass by chance.
  DrawAtom(image, 10, 10, colors::Red);
  DrawLine(image, {0, 20}, {40, 20}, colors::Blue, TLineStyle::Dotted);
  return image;
}

TEST(XorLine, DrawnTwiceInEitherDirectionRestoresTheImage) {
  const QImage before = Canvas();
  const std::pair<QPoint, QPoint> lines[] = {
      {{3, 2}, {37, 27}}, {{12, 5}, {12, 60}}, {{30, 25}, {-5, 1}}, {{0, 0}, {0, 0}}};
  for (const auto& [a, b] : lines) {
    QImage image = before;
    XorLine(image, a, b);
    if (a != b) {
      EXPECT_NE(image, before);
    }
    XorLine(image, b, a);
    EXPECT_EQ(image, before) << a.x() << "," << a.y() << " " << b.x() << "," << b.y();
  }
}

TEST(XorLine, InvertsColoursAndKeepsTheImageOpaque) {
  QImage image = Canvas();
  XorLine(image, {12, 0}, {12, 30});
  EXPECT_EQ(image.pixel(12, 5), qRgb(255 - 212, 255 - 208, 255 - 200));
  // The atom drawn at (10, 10) covers 10..14 on each axis, so (12, 12) is its centre; red (255, 0,
  // 0) inverted gives (0, 255, 255).
  EXPECT_EQ(image.pixel(12, 12), qRgb(0, 255, 255));  // the red atom, inverted
}

TEST(DrawLine, LeavesOutItsEndPointAndDotsInRunsOfThree) {
  QImage image(10, 3, QImage::Format_RGB32);
  image.fill(Qt::white);
  DrawLine(image, {0, 1}, {9, 1}, colors::Black, TLineStyle::Dotted);
  QString row;
  for (int x = 0; x < 10; ++x) row += image.pixel(x, 1) == qRgb(0, 0, 0) ? '#' : '.';
  // From x 0 to 9: pixels 0–2 drawn, 3–5 skipped, 6–8 drawn, and 9 is the end point, so it is left
  // out.
  EXPECT_EQ(row, QStringLiteral("###...###."));
  DrawLine(image, {0, 0}, {5, 0}, colors::Black);
  EXPECT_EQ(image.pixel(4, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(5, 0), qRgb(255, 255, 255));
}

TEST(DrawAtom, FillsTheFivePixelCircleAndClipsAtTheEdges) {
  QImage image(6, 6, QImage::Format_RGB32);
  image.fill(Qt::white);
  DrawAtom(image, 0, 0, colors::Blue);
  // Its box spans x −3..1 and y 5..9, so it lies below the five rows checked; this case only shows
  // that it does not fault.
  DrawAtom(image, -3, 5, colors::Blue);  // partly outside: clipped, no fault
  QStringList rows;
  for (int y = 0; y < 5; ++y) {
    QString row;
    for (int x = 0; x < 5; ++x) row += image.pixel(x, y) == qRgb(0, 0, 255) ? '#' : '.';
    rows << row;
  }
  // DrawAtom's (x, y) is the top left of a 5 × 5 box, and the four corners stay unfilled.
  EXPECT_EQ(rows.join('|'), QStringLiteral(".###.|#####|#####|#####|.###."));
}

}  // namespace
}  // namespace halvora
