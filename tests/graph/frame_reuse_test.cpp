#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <random>

#include "platform/format.h"
#include "plot/graph/plot_graph.h"

namespace halvora {
namespace {

// A graph drawn again on its own picture puts its frame back where the last paint wrote above
// it instead of drawing it anew. Through changes of the series, of the settings, of the size and
// of the picture itself, every picture must be the one a drawing from nothing gives, and the
// frame must be put back whenever only the series changed.
class FrameReuse : public ::testing::Test {
 protected:
  void SetUp() override {
    graph_.resize(400, 300);
    graph_.SetPlotting(false);
    graph_.XAxis().SetMin(0);
    graph_.XAxis().SetMax(100);
    graph_.YAxis().SetMin(-2.5);  // labels with decimals
    graph_.YAxis().SetMax(2.5);
    TSeries& s = graph_.Series(1);
    s.SetShowPoints(false);
    s.SetLineStyle(psSolid);
    Walk(s, 0, 50);
    graph_.SetPlotting(true);
  }
  void Walk(TSeries& s, double from, double to) {
    std::normal_distribution<double> step(0, 0.1);
    for (double x = from; x < to; x += 0.05)
      s.AddPoint(x, y_ = std::clamp(y_ + step(random_), -2.4, 2.4));
  }
  // The picture drawn from nothing, on a new image; DrawToBitmap calls the paint-end handler
  // once more at its end.
  QImage Fresh(QSize size, bool endAgain) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    graph_.DrawGraph(painter, &image, size.width(), size.height(), false);
    if (endAgain && graph_.OnPaintEnd) graph_.OnPaintEnd(&graph_, painter);
    return image;
  }
  // Draws four times on the two pictures DrawToBitmap takes turns with, and once on the
  // control's own; each must be the picture drawn from nothing. Returns the frames drawn.
  int DrawAndCompare() {
    int frames = 0;
    for (int k = 0; k < 4; ++k) {
      const int before = graph_.FramesDrawn();
      graph_.DrawToBitmap(bitmap_);
      frames += graph_.FramesDrawn() - before;
      EXPECT_EQ(bitmap_, Fresh(bitmap_.size(), true)) << "draw " << k;
    }
    graph_.Paint();
    EXPECT_EQ(graph_.BackingImage(), Fresh(graph_.size(), false));
    return frames;
  }

  TPlotGraph graph_;
  QImage bitmap_{400, 300, QImage::Format_RGB32};
  std::mt19937 random_{5};
  double y_ = 0;
};

TEST_F(FrameReuse, EveryPictureAsDrawnFromNothing) {
  TSeries& s = graph_.Series(1);
  struct TStep {
    const char* Name;
    std::function<void()> Change;
    bool SeriesOnly;  // the frame stays: it must be put back, never drawn
  };
  const TStep steps[] = {
      {"unchanged", [] {}, false},  // the first paints keep the frame
      {"unchanged again", [] {}, true},
      {"points added", [&] { Walk(s, 50, 100); }, true},
      {"line colour", [&] { s.SetLineColor(colors::Red); }, true},
      {"squares",
       [&] {
         s.SetShowPoints(true);
         s.SetPointShape(pt_Square);
         s.SetFillPoints(true);
       },
       true},
      {"open circles",
       [&] {
         s.SetPointShape(pt_Circle);
         s.SetFillPoints(false);
       },
       true},
      {"series cleared and redrawn",
       [&] {
         s.Clear();
         Walk(s, 20, 40);
       },
       true},
      {"dashed second series",
       [&] {
         TSeries& t = graph_.Series(2);
         t.SetLineStyle(psDash);
         t.AddPoint(10, -2);
         t.AddPoint(90, 2);
       },
       false},
      {"second series solid", [&] { graph_.Series(2).SetLineStyle(psSolid); }, false},
      {"second series removed", [&] { graph_.DeleteSeries(2); }, false},
      {"decimal separator", [] { SetDecimalSeparator(QLatin1Char(',')); }, false},
      {"separator back", [] { SetDecimalSeparator(QChar()); }, false},
      {"x range", [&] { graph_.XAxis().SetMax(60); }, false},
      {"graph title", [&] { graph_.Appearance().SetGraphTitle("Titre"); }, false},
      {"grid colour", [&] { graph_.Appearance().SetGridColor(colors::Blue); }, false},
      {"label font changed in place, untold",
       [&] { graph_.Appearance().LabelFontRef().setPixelSize(15); }, false},
      {"y range follows new data",
       [&] {
         graph_.YAxis().SetAutoSizing(true);
         s.AddPoint(59, 35);
       },
       false},
      {"picture written on by its owner",
       [&] { QPainter(&bitmap_).fillRect(QRect(100, 50, 200, 150), Qt::green); }, false},
      {"picture resized", [&] { bitmap_ = QImage(330, 260, QImage::Format_RGB32); }, false},
      {"legend shown", [&] { graph_.Legend().Setvisible(true); }, false},
      {"legend hidden", [&] { graph_.Legend().Setvisible(false); }, false},
      {"mark",
       [&] {
         graph_.Appearance().SetShowMarks(true);
         graph_.SetMark(1, colors::Green, 30, 0, 30, 0, "m", mkVertical, 1);
       },
       false},
      {"marks hidden", [&] { graph_.Appearance().SetShowMarks(false); }, false},
      {"paint-end handler",
       [&] {
         // With the pen and font the frame left: a paint that puts the frame back leaves them.
         graph_.OnPaintEnd = [](TPlotGraph*, QPainter& p) {
           p.fillRect(0, 0, 60, 30, Qt::white);
           p.drawText(5, 20, "fin");
         };
       },
       false},
      {"no handler", [&] { graph_.OnPaintEnd = nullptr; }, false},
      {"plotting off", [&] { graph_.SetPlotting(false); }, false},
      {"plotting on", [&] { graph_.SetPlotting(true); }, false},
      {"picture at the control's size", [&] { bitmap_ = QImage(400, 300, QImage::Format_RGB32); },
       false},
      {"series only again", [&] { s.SetLineColor(colors::Green); }, true},
      {"margins", [&] { graph_.Dimensions().SetLeftMargin(70); }, false},
      {"graph read back from a stream with other settings",
       [&] {
         TPlotGraph other;
         other.Appearance().SetGraphTitle("Autre");
         other.Appearance().SetGridColor(colors::Red);
         other.XAxis().SetMin(10);
         other.XAxis().SetMax(20);
         other.Series(1).AddPoint(12, 0);
         other.Series(1).AddPoint(18, 1);
         QByteArray stream;
         other.SaveToStream(stream, true);
         graph_.LoadFromStream(stream);
       },
       false},
      {"series of the stream's graph only", [&] { graph_.Series(1).SetLineColor(colors::Red); },
       true},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Change();
    const int frames = DrawAndCompare();
    if (step.SeriesOnly) {
      EXPECT_EQ(frames, 0);
    }
  }
}

}  // namespace
}  // namespace halvora
