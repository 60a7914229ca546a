// A zoomed graph is the same graph drawn larger: over a grid of zooms and sizes, what the mouse
// does, what the handlers are told and where the picture puts a value all agree with the graph
// drawn unzoomed at the size in units.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

#include "platform/color.h"
#include "plot/graph/plot_graph.h"

namespace halvora {
namespace {

void Fill(TPlotGraph& graph, QSize units, double zoom) {
  graph.resize((QSizeF(units) * zoom).toSize());
  graph.SetZoom(zoom);
  for (TAxis* axis : {&graph.XAxis(), &graph.YAxis()}) axis->SetAutoSizing(false);
  graph.XAxis().SetMin(0);
  graph.XAxis().SetMax(100);
  graph.YAxis().SetMin(0);
  graph.YAxis().SetMax(50);
  // A red line from corner to corner.
  TSeries& line = graph.Series(1);
  line.AddPoint(0, 0);
  line.AddPoint(100, 50);
  line.SetShowPoints(false);
  line.SetShowLine(true);
  line.SetLineStyle(psSolid);
  line.SetLineColor(colors::Red);
  graph.Paint();
}

// The columns of the picture's row `y` that are red.
std::vector<int> RedColumns(const QImage& picture, int y) {
  std::vector<int> columns;
  for (int x = 0; x < picture.width(); ++x) {
    const QColor c = picture.pixelColor(x, y);
    if (c.red() > 200 && c.green() < 120 && c.blue() < 120) columns.push_back(x);
  }
  return columns;
}

void ShiftDrag(TPlotGraph& graph, QPoint from, QPoint to) {
  QTest::mousePress(&graph, Qt::LeftButton, Qt::ShiftModifier, from);
  QTest::mouseMove(&graph, to);
  QTest::mouseRelease(&graph, Qt::LeftButton, Qt::ShiftModifier, to);
}

TEST(Zoom, TheMouseThePictureAndTheMappingAgreeAtEveryZoom) {
  const QSize unitSizes[] = {{440, 330}, {300, 500}, {800, 420}};
  for (const double zoom : {1.0, 1.5, 2.0, 3.0})
    for (const QSize units : unitSizes) {
      SCOPED_TRACE(testing::Message()
                   << "zoom " << zoom << ", " << units.width() << "×" << units.height());
      TPlotGraph plain, zoomed;
      Fill(plain, units, 1);
      Fill(zoomed, units, zoom);
      ASSERT_EQ(zoomed.UnitsSize(), units);
      EXPECT_EQ(zoomed.BackingImage().size(), zoomed.size());
      for (const double x : {0.0, 50.0, 100.0}) EXPECT_EQ(zoomed.XToPixel(x), plain.XToPixel(x));

      // The line crosses y = 25 where the mapping puts x = 50, zoomed.
      const int row = int(std::lrint(zoomed.YToPixel(25) * zoom));
      const std::vector<int> red = RedColumns(zoomed.BackingImage(), row);
      ASSERT_FALSE(red.empty());
      const double at = zoomed.XToPixel(50) * zoom;
      EXPECT_LE(std::abs(red.front() - at), 2 * zoom + 1);
      EXPECT_LE(red.back() - red.front(), 4 * zoom);

      // The handlers are told units, and a Shift-drag zooms on the values under the pointer.
      QPoint told;
      zoomed.setMouseTracking(true);
      zoomed.OnMouseMove = [&told](TPlotGraph*, QMouseEvent* e) { told = e->position().toPoint(); };
      const QPoint a(100, 60), b(260, 200);
      auto px = [zoom](QPoint p) { return (QPointF(p) * zoom).toPoint(); };
      QMouseEvent over(QEvent::MouseMove, QPointF(px(b)), QPointF(px(b)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&zoomed, &over);
      EXPECT_LE((told - b).manhattanLength(), 1);
      ShiftDrag(plain, a, b);
      ShiftDrag(zoomed, px(a), px(b));
      EXPECT_NEAR(zoomed.XAxis().Min(), plain.XAxis().Min(), 0.5);
      EXPECT_NEAR(zoomed.XAxis().Max(), plain.XAxis().Max(), 0.5);
      EXPECT_NEAR(zoomed.YAxis().Min(), plain.YAxis().Min(), 0.25);
      EXPECT_NEAR(zoomed.YAxis().Max(), plain.YAxis().Max(), 0.25);
      // The feedback rectangle follows the pointer on the zoomed picture: the larger one drawn
      // first leaves no trace outside the smaller one that replaces it.
      const QImage before = zoomed.BackingImage();
      const QPoint c(140, 90);
      QTest::mousePress(&zoomed, Qt::LeftButton, Qt::ShiftModifier, px(a));
      QTest::mouseMove(&zoomed, px(b));
      EXPECT_NE(zoomed.BackingImage(), before);
      QTest::mouseMove(&zoomed, px(c));
      const QRect kept = QRect(px(a), px(c)).adjusted(-3, -3, 3, 3);
      const QImage& after = zoomed.BackingImage();
      int traces = 0;
      for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
          if (!kept.contains(x, y) && after.pixel(x, y) != before.pixel(x, y)) ++traces;
      EXPECT_EQ(traces, 0);
      QTest::mouseRelease(&zoomed, Qt::LeftButton, Qt::ShiftModifier, px(c));
    }
}

TEST(Zoom, FollowsItsPolicyOnEveryResizeAndRefusesNonsense) {
  TPlotGraph graph;
  graph.ZoomFor = [](QSize size) { return size.width() >= 1000 ? 2.0 : 1.0; };
  graph.resize(800, 600);
  graph.show();
  graph.UpdateZoom();
  EXPECT_EQ(graph.Zoom(), 1);
  graph.resize(1200, 600);
  EXPECT_EQ(graph.Zoom(), 2);
  EXPECT_EQ(graph.UnitsSize(), QSize(600, 300));
  for (const double nonsense : {0.0, -3.0, std::nan(""), 1e9}) {
    graph.SetZoom(nonsense);
    EXPECT_GE(graph.Zoom(), 1);
    EXPECT_LE(graph.Zoom(), 8);
  }
}

}  // namespace
}  // namespace halvora
