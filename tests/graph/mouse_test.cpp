/*
 * Drives a TPlotGraph with synthesized mouse events through Qt's test helpers, then checks the
 * scales, state flags and pictures that result. The fixture paints a graph with fixed axis ranges,
 * auto-sized X and one point, so pixel-to-value mappings are ready before any gesture. Shift-drags
 * zoom and short ones restore. A press on the legend drags the legend, a press with Ctrl calls the
 * designer callback, and a press in a margin corner moves or resizes the control. Two tests on
 * marks build their own graphs: one checks that setting a mark's number twice replaces it, the
 * other that marks are drawn only when shown.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "plot/graph/plot_graph.h"

namespace halvora {
namespace {

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    graph_.resize(440, 330);  // plot area 40..425 × 30..290
    graph_.XAxis().SetMin(0);
    graph_.XAxis().SetMax(100);
    graph_.YAxis().SetMin(0);
    graph_.YAxis().SetMax(50);
    // Auto-sizing is switched on after the fixed range is set, so the first test can check that a
    // restore brings it back together with the range it computes.
    graph_.XAxis().SetAutoSizing(true);
    graph_.Series(1).AddPoint(10, 10);
    // Painted once, so that the backing image and the plot area exist before any pixel is mapped
    // or compared.
    graph_.Paint();
  }
  void ShiftDrag(QPoint from, QPoint to) {
    QTest::mousePress(&graph_, Qt::LeftButton, Qt::ShiftModifier, from);
    QTest::mouseMove(&graph_, to);
    QTest::mouseRelease(&graph_, Qt::LeftButton, Qt::ShiftModifier, to);
  }
  TPlotGraph graph_;
};

TEST_F(Mouse, ZoomsTwiceAndOneShortClickUndoesBoth) {
  const double xMin = graph_.XAxis().Min(), xMax = graph_.XAxis().Max();
  ASSERT_TRUE(graph_.XAxis().AutoSizing());
  // The expected edges come from the drag's own corners. Pixel row 100 lies above row 200 on
  // screen, so it gives the top of Y.
  const double left = graph_.PixelToX(100), right = graph_.PixelToX(300);
  const double bottom = graph_.PixelToY(200), top = graph_.PixelToY(100);
  ShiftDrag({100, 100}, {300, 200});
  EXPECT_TRUE(graph_.ScaleSaved());
  EXPECT_FALSE(graph_.XAxis().AutoSizing());
  EXPECT_DOUBLE_EQ(graph_.XAxis().Min(), left);
  EXPECT_DOUBLE_EQ(graph_.XAxis().Max(), right);
  EXPECT_DOUBLE_EQ(graph_.YAxis().Min(), bottom);
  EXPECT_DOUBLE_EQ(graph_.YAxis().Max(), top);
  // This second zoom sits inside the first. The short drag below must undo both, so a restore
  // returns to the scales from before the first zoom, not to these.
  ShiftDrag({150, 150}, {250, 250});
  ShiftDrag({200, 200}, {202, 260});  // less than 5 pixels across: restore
  EXPECT_FALSE(graph_.ScaleSaved());
  // Y had a fixed range: it comes back; X was auto-sized: it is again, from the same data.
  EXPECT_EQ(graph_.YAxis().Min(), 0);
  EXPECT_EQ(graph_.YAxis().Max(), 50);
  EXPECT_TRUE(graph_.XAxis().AutoSizing());
  EXPECT_EQ(graph_.XAxis().Min(), xMin);
  EXPECT_EQ(graph_.XAxis().Max(), xMax);
}

TEST_F(Mouse, AZoomRectangleIsTheSameWhicheverWayItIsDragged) {
  QTest::mousePress(&graph_, Qt::LeftButton, Qt::ShiftModifier, {300, 200});
  QTest::mouseMove(&graph_, {100, 100});
  // The drag runs from bottom right to top left, yet the feedback rectangle is still reported with
  // its top-left corner first.
  EXPECT_EQ(graph_.FeedbackRect(), QRect(QPoint(100, 100), QPoint(300, 200)));
  QTest::mouseRelease(&graph_, Qt::LeftButton, Qt::ShiftModifier, {100, 100});
  const double xMin = graph_.XAxis().Min(), xMax = graph_.XAxis().Max();
  const double yMin = graph_.YAxis().Min(), yMax = graph_.YAxis().Max();
  ShiftDrag({200, 200}, {200, 200});  // a click: back to the first scales
  ShiftDrag({100, 100}, {300, 200});
  EXPECT_EQ(graph_.XAxis().Min(), xMin);
  EXPECT_EQ(graph_.XAxis().Max(), xMax);
  EXPECT_EQ(graph_.YAxis().Min(), yMin);
  EXPECT_EQ(graph_.YAxis().Max(), yMax);
}

TEST_F(Mouse, AZoomNeverNarrowerThanAThousandthOfTheRange) {
  graph_.XAxis().SetMin(0);
  graph_.XAxis().SetMax(100000);
  ShiftDrag({100, 100}, {105, 200});
  // The plot area is 385 pixels wide, so the first drag narrows X to about 100000 × 5 / 385 ≈
  // 1299. This one would narrow it to about 20, below the 100 the test expects as the narrowest.
  ShiftDrag({100, 100}, {106, 200});  // far narrower than 100 of 100000 in X
  EXPECT_NEAR(graph_.XAxis().Max() - graph_.XAxis().Min(), 100, 1e-6);
}

TEST_F(Mouse, TheFeedbackRectangleIsErasedWithoutTrace) {
  const QImage before = graph_.BackingImage();
  QTest::mousePress(&graph_, Qt::LeftButton, Qt::ShiftModifier, {100, 100});
  QTest::mouseMove(&graph_, {200, 180});
  EXPECT_TRUE(graph_.Zooming());
  EXPECT_EQ(graph_.FeedbackRect(), QRect(QPoint(100, 100), QPoint(200, 180)));
  // The rectangle is drawn into the backing image itself, so the image must differ while the drag
  // is on and match exactly once the rectangle collapses.
  EXPECT_NE(graph_.BackingImage(), before);
  QTest::mouseMove(&graph_, {100, 100});  // a zero-size rectangle: nothing drawn
  EXPECT_EQ(graph_.BackingImage(), before);
  QTest::mouseRelease(&graph_, Qt::LeftButton, Qt::ShiftModifier, {101, 101});
  EXPECT_FALSE(graph_.Zooming());
}

TEST_F(Mouse, TheLegendIsDraggedByItsCorner) {
  graph_.Legend().Setvisible(true);
  graph_.Legend().Setleft(50);
  graph_.Legend().Settop(40);
  // The press lands 4 pixels inside the legend's corner and takes precedence over the Shift zoom.
  // After the drag, the corner sits on the pointer itself, not 4 pixels off it.
  QTest::mousePress(&graph_, Qt::LeftButton, Qt::ShiftModifier, {54, 44});
  EXPECT_TRUE(graph_.LegendDragging());
  QTest::mouseMove(&graph_, {120, 90});
  QTest::mouseRelease(&graph_, Qt::LeftButton, Qt::ShiftModifier, {120, 90});
  EXPECT_EQ(graph_.Legend().left(), 120);
  EXPECT_EQ(graph_.Legend().top(), 90);
  EXPECT_FALSE(graph_.ScaleSaved());  // no zoom began
}

TEST_F(Mouse, CtrlAsksForTheDesignerAndNeverZooms) {
  int asked = 0;
  graph_.OnWantDesigner = [&](TPlotGraph*) { ++asked; };
  QTest::mousePress(&graph_, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, {100, 100});
  EXPECT_FALSE(graph_.Zooming());
  QTest::mouseRelease(&graph_, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, {300, 200});
  // Press and release together give a single call, and Ctrl wins over Shift: no zoom rectangle and
  // no saved scale.
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(graph_.ScaleSaved());
}

TEST_F(Mouse, MarginCornersMoveAndResizeTheControl) {
  QWidget parent;
  parent.resize(800, 600);
  // A parent gives the control a position that the margin corners can move and a size they can
  // change.
  graph_.setParent(&parent);
  graph_.setGeometry(10, 10, 440, 330);
  QTest::mousePress(&graph_, Qt::LeftButton, {}, {435, 325});  // bottom-right margin corner
  QTest::mouseMove(&graph_, {475, 345});
  QTest::mouseRelease(&graph_, Qt::LeftButton, {}, {475, 345});
  // A 40 × 20 drag from the bottom-right corner grows 440 × 330 to 480 × 350. The top-left drag
  // below moves the control from 10,10 by 20,10 to 30,20.
  EXPECT_EQ(graph_.size(), QSize(480, 350));
  QTest::mousePress(&graph_, Qt::LeftButton, {}, {5, 5});  // top-left margin corner
  QTest::mouseMove(&graph_, {25, 15});
  QTest::mouseRelease(&graph_, Qt::LeftButton, {}, {25, 15});
  EXPECT_EQ(graph_.pos(), QPoint(30, 20));

  graph_.SetDragAllowed(false);
  QTest::mousePress(&graph_, Qt::LeftButton, {}, {5, 5});
  QTest::mouseMove(&graph_, {45, 45});
  QTest::mouseRelease(&graph_, Qt::LeftButton, {}, {45, 45});
  EXPECT_EQ(graph_.pos(), QPoint(30, 20));
  // Detached before the local parent is destroyed, because a QWidget deletes its children and this
  // one is a fixture member, not a heap object.
  graph_.setParent(nullptr);
}

TEST(Marks, SetTwiceKeepsOneMarkWithTheLatestValues) {
  TPlotGraph graph;
  graph.SetMark(3, colors::Red, 1, 2, 3, 4, QStringLiteral("a"), 0, 0);
  graph.SetMark(1, colors::Blue, 0, 0, 0, 0, QStringLiteral("b"), 1, 1);
  graph.SetMark(3, colors::Green, 5, 6, 7, 8, QStringLiteral("c"), 2, 1);
  ASSERT_EQ(graph.MarkCount(), 2);
  // Number 3 was set before number 1, yet number 1 comes first in the list. The replaced mark
  // comes second and holds the last call's values.
  EXPECT_EQ(graph.MarkAt(0).Number, 1);
  EXPECT_EQ(graph.MarkAt(1).Caption, QStringLiteral("c"));
  EXPECT_EQ(graph.MarkAt(1).X1, 5);
  graph.ClearMarks();
  EXPECT_EQ(graph.MarkCount(), 0);
}

TEST(Marks, DrawnOnlyWhenShown) {
  TPlotGraph graph;
  graph.resize(300, 200);
  graph.XAxis().SetMin(0);
  graph.XAxis().SetMax(10);
  graph.YAxis().SetMin(1);
  graph.YAxis().SetMax(10);
  graph.SetMark(1, RGB(0, 200, 0), 5, 0, 0, 0, QStringLiteral("t"), 0, 1);
  graph.SetMark(2, RGB(0, 200, 0), 0, 5, 0, 0, QString(), 1, 0);
  QImage image(300, 200, QImage::Format_RGB32);
  graph.DrawToBitmap(image);
  const QRgb green = qRgb(0, 200, 0);
  // The green probes sit where the two marks should cross column x = 5 and row y = 5. With marks
  // hidden, nothing green is there.
  EXPECT_NE(image.pixel(graph.XToPixel(5), 100), green);
  graph.Appearance().SetShowMarks(true);
  graph.DrawToBitmap(image);
  EXPECT_EQ(image.pixel(graph.XToPixel(5), 100), green);
  EXPECT_EQ(image.pixel(100, graph.YToPixel(5)), green);
}

}  // namespace
}  // namespace halvora
