#include <gtest/gtest.h>

#include <QPainter>
#include <random>

#include "platform/errors.h"
#include "plot/graph/drawing.h"
#include "plot/graph/plot_graph.h"
#include "plot/graph/point_mapper.h"
#include "plot/graph/symbol_marks.h"

namespace halvora {
namespace {

QRgb Rgb(TColor c) {
  return ToQColor(c).rgb();
}

int CountPixels(const QImage& image, QRgb colour, QRect area = QRect()) {
  if (area.isNull()) area = image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

TEST(Graph, SeriesByNumberWithTheirDefaults) {
  TPlotGraph graph;
  std::vector<int> created;
  graph.OnNewSeries = [&](TPlotGraph*, int number) { created.push_back(number); };
  TSeries& third = graph.Series(3);
  EXPECT_EQ(third.SeriesName(), QStringLiteral("Series 3"));
  EXPECT_EQ(third.LineColor(), colors::Red);
  EXPECT_EQ(third.PointColor(), colors::Red);
  EXPECT_EQ(third.PointShape(), pt_Diamond);
  EXPECT_EQ(third.LineStyle(), psDot);
  EXPECT_TRUE(third.FillPoints());
  EXPECT_EQ(third.Axis(), &graph.YAxis());
  EXPECT_EQ(&graph.Series(3), &third);
  graph.Series(1);
  graph.Series(6);
  EXPECT_EQ(graph.SeriesAt(0).Number(), 1);
  EXPECT_EQ(graph.SeriesAt(1).Number(), 3);
  EXPECT_EQ(graph.SeriesAt(2).Number(), 6);
  EXPECT_FALSE(graph.SeriesAt(2).FillPoints());
  EXPECT_EQ(graph.SeriesAt(2).LineColor(), colors::Green);
  EXPECT_EQ(created, (std::vector<int>{3, 1, 6}));

  const std::pair<int, int> sizes[] = {{3, 4}, {1, 2}, {6, 6}, {7, 8}};
  for (auto [asked, stored] : sizes) {
    third.SetPointSize(asked);
    EXPECT_EQ(third.PointSize(), stored) << asked;
  }
  third.SetPointShape(pt_Steps);
  third.SetPointSize(3);
  EXPECT_EQ(third.PointSize(), 3);

  int deleted = 0;
  graph.OnDeleteSeries = [&](TSeries*, int) { ++deleted; };
  graph.ClearAllSeries();
  EXPECT_EQ(graph.SeriesCount(), 0);
  EXPECT_EQ(deleted, 3);
}

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    graph_.resize(300, 200);
    graph_.SetPlotting(false);
    graph_.Appearance().SetShowGraphLabels(false);
    graph_.XAxis().SetMin(0);
    graph_.XAxis().SetMax(10);
    graph_.YAxis().SetMin(0);
    graph_.YAxis().SetMax(10);
    graph_.OnPaintEnd = [this](TPlotGraph*, QPainter&) { ++paints_; };
  }
  QImage Draw(QSize size = QSize(300, 200)) {
    QImage image(size, QImage::Format_RGB32);
    graph_.DrawToBitmap(image);
    return image;
  }
  TPlotGraph graph_;
  int paints_ = 0;
};

TEST_F(Drawing, PointsAtTheEdgesOfTheXRange) {
  TSeries& s = graph_.Series(2);  // blue circles
  s.SetShowLine(false);
  s.AddPoint(0, 5);      // exactly at Min: drawn
  s.AddPoint(10.01, 5);  // just past Max: not drawn
  graph_.SetPlotting(true);
  const QImage image = Draw();
  EXPECT_EQ(image.pixel(graph_.XToPixel(0), graph_.YToPixel(5)), Rgb(colors::Blue));
  EXPECT_EQ(CountPixels(image, Rgb(colors::Blue), QRect(200, 0, 100, 200)), 0);
}

TEST_F(Drawing, AnInvalidAxisShowsTheCaptionAndNoSeries) {
  graph_.YAxis().SetMin(10);
  graph_.YAxis().SetMax(1);
  TSeries& s = graph_.Series(3);
  s.AddPoint(5, 5);
  s.SetShowInLegend(4);
  graph_.Legend().Setvisible(true);
  graph_.SetPlotting(true);
  EXPECT_EQ(paints_, 0);  // the paint stops before its end
  const QImage image = Draw();
  EXPECT_FALSE(graph_.ScalesValid());
  EXPECT_EQ(CountPixels(image, Rgb(colors::Red)), 0);  // no series, no legend symbol
  const int before = paints_;
  graph_.Appearance().SetErrorCaption(QStringLiteral("BAD"));  // on display: repainted
  graph_.YAxis().SetMax(20);
  EXPECT_TRUE(graph_.ScalesValid());
  const int valid = paints_;
  graph_.Appearance().SetErrorCaption(QStringLiteral("BAD AGAIN"));  // not on display
  EXPECT_EQ(paints_, valid);
  EXPECT_GT(valid, before);
}

TEST_F(Drawing, AHiddenSecondAxisWithAnInvertedRangeInvalidatesTheGraph) {
  graph_.YAxis_Second().SetMin(3);
  graph_.YAxis_Second().SetMax(3);
  graph_.Series(1).AddPoint(5, 5);
  graph_.SetPlotting(true);
  Draw();
  EXPECT_FALSE(graph_.ScalesValid());
}

TEST_F(Drawing, LogErrorForAPointAtZeroOnALogAxis) {
  graph_.YAxis().SetLogScale(true);
  graph_.YAxis().SetMin(1);
  int errors = 0;
  graph_.OnLogError = [&](TSeries*, int number) {
    EXPECT_EQ(number, 4);
    ++errors;
  };
  TSeries& s = graph_.Series(4);
  s.AddPoint(1, 0);
  s.AddPoint(2, 5);
  graph_.Series(2).AddPoint(3, 3);
  graph_.SetPlotting(true);
  const int afterOn = errors;
  EXPECT_EQ(afterOn, 1);
  const QImage image = Draw();
  EXPECT_EQ(errors, 2);  // once a paint
  EXPECT_EQ(CountPixels(image, Rgb(colors::Gray)), 0);
  EXPECT_GT(CountPixels(image, Rgb(colors::Blue)), 0);  // the other series is drawn
}

TEST_F(Drawing, TheCrossAtZeroOnlyWhenZeroIsShown) {
  graph_.SetPlotting(true);
  QImage image = Draw();
  const int x0 = graph_.XToPixel(0), y0 = graph_.YToPixel(0);
  EXPECT_EQ(image.pixel(x0 + 4, y0), Rgb(colors::Red));
  EXPECT_EQ(image.pixel(x0, y0 - 4), Rgb(colors::Red));
  graph_.XAxis().SetMin(1);
  image = Draw();
  EXPECT_EQ(CountPixels(image, Rgb(colors::Red)), 0);
  graph_.Appearance().SetPlotOffGraph(true);
  image = Draw();
  EXPECT_GT(CountPixels(image, Rgb(colors::Red)), 0);
}

TEST_F(Drawing, LegendEntryWithoutALineWhenTheSeriesShowsNone) {
  TLegend& legend = graph_.Legend();
  legend.Setvisible(true);
  legend.SetLayout(lsDown);
  legend.Setleft(150);
  legend.Settop(20);
  legend.Setwidth(120);
  legend.Setheight(40);
  TSeries& s = graph_.Series(3);
  s.AddPoint(100, 100);  // off the plot: only the legend shows red
  s.SetShowInLegend(4);
  s.SetShowLine(false);
  graph_.SetPlotting(true);
  QImage image = Draw();
  const QRect box(150, 20, 120, 40);
  const int withoutLine = CountPixels(image, Rgb(colors::Red), box);
  EXPECT_GT(withoutLine, 0);  // the symbol
  s.SetShowLine(true);
  s.SetLineStyle(psSolid);
  image = Draw();
  EXPECT_GT(CountPixels(image, Rgb(colors::Red), box), withoutLine);

  const int before = paints_;
  legend.Settop(20);  // unchanged: no repaint
  EXPECT_EQ(paints_, before);
}

TEST_F(Drawing, ToABitmapOfAnotherSizeWithoutDisturbingTheControl) {
  graph_.Series(2).AddPoint(10, 10);
  graph_.SetPlotting(true);
  const QImage big = Draw(QSize(640, 480));
  ASSERT_EQ(big.size(), QSize(640, 480));
  // The point at the top-right corner of the plot area of the bitmap (640 − 15, 30).
  EXPECT_EQ(big.pixel(625, 30), Rgb(colors::Blue));
  EXPECT_EQ(graph_.XToPixel(10), 300 - 15);  // the control's own mapping again
}

// A printer page: the painter draws the symbols itself, and the background stays unpainted
// unless asked for.
TEST_F(Drawing, OntoAPrinterPage) {
  TSeries& s = graph_.Series(2);
  s.SetShowLine(false);
  s.AddPoint(5, 5);
  graph_.SetPlotting(true);
  graph_.Appearance().SetBackgroundColor(RGB(250, 250, 200));
  QImage page(300, 200, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    graph_.DrawGraph(painter, nullptr, 300, 200, true);
  }
  EXPECT_EQ(page.pixel(graph_.XToPixel(5), graph_.YToPixel(5)), Rgb(colors::Blue));
  EXPECT_EQ(page.pixel(200, 60), qRgb(255, 255, 255));
  graph_.Appearance().SetPrintBkgndColor(true);
  {
    QPainter painter(&page);
    graph_.DrawGraph(painter, nullptr, 300, 200, true);
  }
  EXPECT_EQ(page.pixel(200, 60), Rgb(RGB(250, 250, 200)));
}

TEST_F(Drawing, PlottingOffDrawsTheFrameOnly) {
  graph_.Series(3).AddPoint(5, 5);
  QImage image = Draw();
  EXPECT_EQ(CountPixels(image, Rgb(colors::Red)), 17);  // just the cross, 2 × 9 pixels
  graph_.SetPlotting(true);
  image = Draw();
  EXPECT_GT(CountPixels(image, Rgb(colors::Red)), 20);
}

TEST(GraphStream, ALoadPaintsOnceAndKeepsPlottingWhateverHappens) {
  TPlotGraph source, graph;
  source.Series(2).AddPoint(1, 1);
  QByteArray stream;
  source.SaveToStream(stream, true);
  int paints = 0;
  graph.OnPaintEnd = [&](TPlotGraph*, QPainter&) { ++paints; };
  graph.LoadFromStream(stream);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(graph.SeriesCount(), 1);
  EXPECT_THROW(graph.LoadFromStream(stream.left(40)), EPlotError);
  EXPECT_TRUE(graph.Plotting());
  graph.SetPlotting(false);
  graph.LoadFromStream(stream);
  EXPECT_FALSE(graph.Plotting());
}

TEST(Mapping, BothWaysAndTheFarClamp) {
  TPlotGraph graph;
  graph.resize(400, 300);
  graph.XAxis().SetMin(0);
  graph.XAxis().SetMax(10);
  graph.YAxis().SetMin(-5);
  graph.YAxis().SetMax(5);
  graph.Paint();
  // Plot area 40..385 across (345 px), 30..260 down (230 px).
  EXPECT_EQ(graph.XToPixel(0), 40);
  EXPECT_EQ(graph.XToPixel(10), 385);
  EXPECT_EQ(graph.YToPixel(5), 30);
  EXPECT_EQ(graph.YToPixel(-5), 260);
  EXPECT_EQ(graph.YToPixel(0), 145);
  EXPECT_NEAR(graph.PixelToX(385), 10, 1e-12);
  EXPECT_NEAR(graph.PixelToY(145), 0, 1e-12);
  EXPECT_EQ(graph.XToPixel(1e6), 20000);
  EXPECT_EQ(graph.XToPixel(-1e6), -20000);
}

// The reductions of many points must not change what is seen.
TEST(Reductions, SymbolsIdenticalAndSolidLinesAlmost) {
  for (int shape = 0; shape < 4; ++shape) {
    for (bool filled : {true, false}) {
      for (bool line : {false, true}) {
        TPlotGraph graph;
        graph.resize(400, 300);
        graph.SetPlotting(false);
        TSeries& s = graph.Series(1);
        s.SetMaxPoints(0);
        std::mt19937 random(shape * 4 + filled * 2 + line);
        std::normal_distribution<double> step(0, 1);
        double y = 0;
        for (int i = 0; i < 60000; ++i) s.AddPoint(i, y += step(random));
        s.RecalcBounds();
        graph.XAxis().SetMin(s.XMin());
        graph.XAxis().SetMax(s.XMax());
        graph.YAxis().SetMin(s.YMin());
        graph.YAxis().SetMax(s.YMax());
        s.SetPointShape(static_cast<TPointShape>(shape));
        s.SetFillPoints(filled);
        s.SetShowPoints(!line);
        s.SetShowLine(line);
        s.SetLineStyle(psSolid);
        graph.SetPlotting(true);
        QImage reduced(400, 300, QImage::Format_RGB32), full(400, 300, QImage::Format_RGB32);
        graph.DrawToBitmap(reduced);
        graph.SetDrawingReductions(false);
        graph.DrawToBitmap(full);
        if (!line) {
          EXPECT_EQ(reduced, full) << "shape " << shape << " filled " << filled;
          continue;
        }
        const QRgb colour = Rgb(s.LineColor());
        int linePixels = 0, differing = 0;
        for (int py = 0; py < 300; ++py)
          for (int px = 0; px < 400; ++px) {
            const bool a = reduced.pixel(px, py) == colour, b = full.pixel(px, py) == colour;
            linePixels += b;
            differing += a != b;
          }
        ASSERT_GT(linePixels, 1000);
        EXPECT_LE(differing, linePixels * 0.005) << differing << " of " << linePixels;
      }
    }
  }
}

// A column's run of values taken at once leaves the extremes and their order that taking them
// one by one leaves: a line through points whose X ascends (taken a column's run at a time) has
// the pixels of the same line walked point by point, for runs of every length around the vector
// width, with ties, NaN, and columns whose first value the run may or may not pass.
TEST(Reductions, AColumnsRunTakenAtOnceAsOneByOne) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> level(0, 6);  // few levels: many ties
  // One unit a pixel on both axes, so that each value has its own row.
  const TScaleMap identity;
  for (int count = 1; count <= 19; ++count)
    for (int trial = 0; trial < 40; ++trial) {
      std::vector<double> xs, values;
      for (int column = 1; column <= 5; ++column)
        for (int k = 0; k < count; ++k) {
          xs.push_back(column + 0.001 * k);
          values.push_back(level(random) == 6 ? std::nan("") : level(random));
        }
      const double zero = trial % 3 == 0 ? 1 : 0;
      const TPointMapper mapper(identity, identity, zero, {0, 1e9, 0, 1e9}, false, true);
      const std::vector<QPoint> runs =
          mapper.LinePixels(xs.data(), values.data(), xs.size(), true, false);
      const std::vector<QPoint> oneByOne =
          mapper.LinePixels(xs.data(), values.data(), xs.size(), false, false);
      ASSERT_EQ(runs, oneByOne) << count << " " << trial;
      ASSERT_GE(runs.size(), 5u);
    }
}

// Symbols of one colour stamped as the union of their marks set the pixels that stamping each
// mark in turn sets: every shape, small to the largest reach, marks on and past the image's
// edges, marks in the discard row left out, and the marks of one use gone by the next.
TEST(Reductions, SymbolsStampedAsAUnionAsOneByOne) {
  const QRgb ink = 0xFF204080, paper = 0xFFFFFFFF;
  std::mt19937 random(11);
  TSymbolMarks marks;
  for (TPointShape shape : {pt_Circle, pt_Square, pt_Diamond, pt_Cross})
    for (int r : {0, 1, 3, 7, 29}) {
      const drawing::TStamp stamp = drawing::MakeStamp(shape, r, QColor(ink), QColor(ink));
      ASSERT_LE(stamp.Reach, TSymbolMarks::kMaxReach);
      for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(testing::Message() << shape << " r=" << r << " use " << use);
        // Past every edge of a 150 × 90 image; the second use marks a few pixels only.
        const int left = -stamp.Reach, right = 150 + stamp.Reach, top = -4, rows = 100;
        marks.Reset(left, right, top, rows);
        QImage united(150, 90, QImage::Format_RGB32), single(150, 90, QImage::Format_RGB32);
        united.fill(paper);
        single.fill(paper);
        std::uniform_int_distribution<int> column(left, right), row(top, top + rows - 1);
        std::uniform_int_distribution<int> step(-2, 2);
        const int count = use == 0 ? 300 : 40;
        int walk = top + rows / 2;
        for (int k = 0; k < count; ++k) {
          // A walk along the columns, scattered marks, and a few discarded ones.
          walk = std::clamp(walk + step(random), top, top + rows - 1);
          const bool scattered = k % 3 == 0;
          const int x = scattered ? column(random) : left + k % (right - left + 1);
          const int y = k % 7 == 0 ? marks.DiscardRow() : scattered ? row(random) : walk;
          marks.Column(x).Mark(y);
          marks.NoteRows(y, y);
          if (y != marks.DiscardRow()) drawing::PutStamp(single, stamp, x, y);
        }
        marks.Stamp(united, stamp);
        ASSERT_EQ(united, single);
      }
    }
}

// A grid line follows its dash pattern from its first pixel, in either direction, clipped to
// the image: on for the pattern's even runs, the gap colour for its odd ones.
TEST(Reductions, GridLinesFollowTheirDashPattern) {
  const QRgb ink = 0xFF102030, gap = 0xFFE0E0E0, paper = 0xFFFFFFFF;
  for (TPenStyle style : {psSolid, psDash, psDot, psDashDot, psDashDotDot}) {
    const QVector<qreal> pattern = drawing::DashPattern(style);
    auto expected = [&](int index) {
      int period = 0;
      for (qreal run : pattern) period += int(run);
      if (period == 0) return ink;
      int at = index % period;
      for (int k = 0; k < pattern.size(); ++k)
        if ((at -= int(pattern[k])) < 0) return k % 2 == 0 ? ink : gap;
      return ink;
    };
    QImage image(60, 3, QImage::Format_RGB32);
    image.fill(paper);
    drawing::RasterGridLine(image, {-5, 1}, {70, 1}, ink, gap, style);  // from off the image
    for (int x = 0; x < 60; ++x) ASSERT_EQ(image.pixel(x, 1), expected(x + 5)) << style << " " << x;
    image.fill(paper);
    drawing::RasterGridLine(image, {50, 2}, {10, 2}, ink, gap, style);  // right to left
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(image.pixel(x, 2), x > 50 || x < 10 ? paper : expected(50 - x))
          << style << " " << x;
    for (int x = 0; x < 60; ++x) ASSERT_EQ(image.pixel(x, 0), paper);
  }
}

// Finding the first point in view by halves changes no pixel: a long line, a zoomed window with
// points on both sides, a line with squares, symbols alone at a window's edge.
TEST(Reductions, ShortcutsChangeNoPixel) {
  struct TCase {
    const char* Name;
    bool Line, Points;
    TPointShape Shape;
    double From, To;  // the window, as fractions of the X range
    // Y on half pixels (one unit a pixel), some of them above and below the axis: rounding of
    // halves and values out of range.
    bool Halves = false;
  };
  const TCase cases[] = {{"line", true, false, pt_Square, 0, 1},
                         {"zoomed line and circles", true, true, pt_Circle, 0.4, 0.42},
                         {"line and squares", true, true, pt_Square, 0, 1},
                         {"squares at an edge", false, true, pt_Square, 0.3, 0.3004},
                         {"circles on half pixels", false, true, pt_Circle, 0, 1, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPlotGraph graph;
    graph.resize(400, 300);
    graph.SetPlotting(false);
    TSeries& s = graph.Series(1);
    s.SetMaxPoints(0);
    std::mt19937 random(7);
    std::normal_distribution<double> step(0, 1);
    double y = 0;
    for (int i = 0; i < 5000; ++i)
      s.AddPoint(i * 0.5, c.Halves ? (i * 7) % 240 - 4.5 : y += step(random));
    s.RecalcBounds();
    const double span = s.XMax() - s.XMin();
    graph.XAxis().SetMin(s.XMin() + c.From * span);
    graph.XAxis().SetMax(s.XMin() + c.To * span);
    graph.YAxis().SetMin(c.Halves ? 0 : s.YMin());
    graph.YAxis().SetMax(c.Halves ? 230 : s.YMax());  // 230 pixels high
    s.SetShowLine(c.Line);
    s.SetShowPoints(c.Points);
    s.SetPointShape(c.Shape);
    s.SetFillPoints(true);
    graph.SetPlotting(true);
    QImage shortcuts(400, 300, QImage::Format_RGB32), walked(400, 300, QImage::Format_RGB32);
    graph.DrawToBitmap(shortcuts);
    graph.SetDrawingShortcuts(false);
    graph.DrawToBitmap(walked);
    EXPECT_EQ(shortcuts, walked);
    if (c.Halves) {  // the offsets 129.5 and 128.5 go to the even pixels 130 and 128
      EXPECT_EQ(graph.YToPixel(100.5) - graph.YToPixel(101.5), 2);
    }
  }
}

// Along points whose X do not ascend (a point inserted within the tolerance of its successor),
// the line still runs from the last point before the window to the first after it.
TEST(Reductions, LinesCrossTheWindowsEdgesWhateverTheOrderOfX) {
  TPlotGraph graph;
  graph.resize(400, 300);
  graph.SetPlotting(false);
  TSeries& s = graph.Series(1);
  s.SetNumericalTolerance(1);
  s.SetDuplicatesAllowed(true);
  for (double x : {0.0, 4.0, 10.0}) s.AddPoint(x, x);
  s.AddPoint(4.5, 4.5);  // goes before 4: X runs 0, 4.5, 4, 10
  ASSERT_EQ(s.FirstPoint()->Next->X, 4.5);
  EXPECT_FALSE(s.Arrays().XAscending);
  s.SetShowPoints(false);
  graph.XAxis().SetMin(6);
  graph.XAxis().SetMax(8);
  graph.YAxis().SetMin(0);
  graph.YAxis().SetMax(10);
  graph.SetPlotting(true);
  QImage image(400, 300, QImage::Format_RGB32);
  graph.DrawToBitmap(image);
  const QRgb colour = Rgb(s.LineColor());
  for (double x : {6.0, 7.0, 8.0})
    EXPECT_EQ(image.pixel(graph.XToPixel(x), graph.YToPixel(x)), colour) << x;

  // Symbols stand at their own X, the one that goes back included.
  s.SetShowLine(false);
  s.SetShowPoints(true);
  s.SetPointShape(pt_Square);
  s.SetPointSize(2);
  graph.XAxis().SetMin(3.5);
  graph.XAxis().SetMax(5);
  graph.DrawToBitmap(image);
  for (double x : {4.0, 4.5})
    EXPECT_EQ(image.pixel(graph.XToPixel(x), graph.YToPixel(x)), Rgb(s.PointColor())) << x;
}

}  // namespace
}  // namespace halvora
