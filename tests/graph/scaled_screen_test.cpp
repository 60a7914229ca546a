// The graph on a screen of two pixels a unit (run with QT_SCALE_FACTOR=2): drawn at the screen's
// resolution, not a picture of the control's size blown up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cmath>

#include "plot/graph/plot_graph.h"

namespace halvora {
namespace {

// Among the 2 × 2 squares of `image` that hold ink, the share that are not of one colour: none
// in a picture enlarged pixel by pixel, many where lines and letters are drawn at full
// resolution.
double UnevenInkSquares(const QImage& image) {
  int ink = 0, uneven = 0;
  for (int y = 0; y + 1 < image.height(); y += 2)
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb a = image.pixel(x, y), b = image.pixel(x + 1, y), c = image.pixel(x, y + 1),
                 d = image.pixel(x + 1, y + 1);
      if (qGray(a) > 200 && qGray(b) > 200 && qGray(c) > 200 && qGray(d) > 200) continue;
      ++ink;
      uneven += !(a == b && b == c && c == d);
    }
  return ink == 0 ? 0 : double(uneven) / ink;
}

TEST(ScaledScreen, TheGraphIsDrawnAtTheScreensResolution) {
  ASSERT_EQ(qApp->devicePixelRatio(), 2) << "run with QT_SCALE_FACTOR=2";
  TPlotGraph graph;
  graph.resize(500, 360);
  graph.Appearance().SetGraphTitle(QStringLiteral("Décroissance du 238 U"));
  graph.XAxis().SetTitle(QStringLiteral("temps (Ga)"));
  TSeries& series = graph.Series(1);
  for (int i = 0; i <= 120; ++i) series.AddPoint(i * 0.1, 100 * std::exp(-0.155125 * i * 0.1));
  graph.show();
  graph.Paint();

  const QImage& backing = graph.BackingImage();
  EXPECT_EQ(backing.size(), QSize(1000, 720));
  EXPECT_EQ(backing.devicePixelRatio(), 2);
  EXPECT_GT(UnevenInkSquares(backing), 0.3);

  // On screen, the same pixels: the control shows its picture without scaling it again.
  const QImage shown = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), backing.size());
  EXPECT_EQ(shown, backing.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace halvora
