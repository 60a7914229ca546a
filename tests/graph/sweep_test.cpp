// The graph across its settings: a seeded sample of a grid of axes (linear, log, dates), ranges
// across magnitudes and signs, label decimals, divisions, fonts, legends, point shapes and sizes
// and sizes of the graph, each drawn and held to what holds for every one of them.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <random>
#include <string>

#include "platform/format.h"
#include "plot/graph/plot_graph.h"
#include "plot/model/scale_engine.h"
#include "support/guards.h"
#include "support/recording_printer.h"

namespace halvora {
namespace {

struct TSettings {
  int Kind;  // 0 linear, 1 log, 2 dates
  double Min, Max;
  bool AutoDecimals;
  int Decimals, Divisions, FontSize, Shape, PointSize;
  bool Legend;
  QSize Size;

  std::string Name() const {
    return "kind " + std::to_string(Kind) + ", " + std::to_string(Min) + ".." +
           std::to_string(Max) + (AutoDecimals ? ", auto" : ", decimals " + std::to_string(Decimals)) +
           ", divisions " + std::to_string(Divisions) + ", font " + std::to_string(FontSize) +
           ", shape " + std::to_string(Shape) + ", size " + std::to_string(Size.width()) + "×" +
           std::to_string(Size.height());
  }
};

TSettings Draw(std::mt19937& random) {
  auto pick = [&random](int n) { return int(random() % unsigned(n)); };
  TSettings s{};
  s.Kind = pick(3);
  const double magnitude = std::pow(10.0, pick(13) - 6);  // 1e-6 … 1e6
  switch (s.Kind) {
    case 0: {
      const double signs[][2] = {{0, 1}, {-1, 1}, {-1, -0.1}, {0.3, 7.7}, {-2.5, 0}};
      const auto& r = signs[pick(5)];
      s.Min = r[0] * magnitude;
      s.Max = r[1] * magnitude;
      break;
    }
    case 1:
      s.Min = magnitude;
      s.Max = magnitude * std::pow(10.0, 1 + pick(6));
      break;
    default:
      s.Min = 44000 + pick(2000);
      s.Max = s.Min + std::pow(10.0, pick(4));
      break;
  }
  s.AutoDecimals = pick(2) == 0;
  s.Decimals = pick(5);
  const int divisions[] = {1, 2, 5, 9};
  s.Divisions = divisions[pick(4)];
  s.FontSize = 6 + pick(15);
  s.Shape = pick(4);
  s.PointSize = 1 + pick(12);
  s.Legend = pick(2) == 0;
  const QSize sizes[] = {{60, 40}, {160, 120}, {320, 240}, {640, 480}, {1200, 800}, {90, 600}};
  s.Size = sizes[pick(6)];
  return s;
}

void Configure(TPlotGraph& graph, const TSettings& s) {
  graph.resize(s.Size);
  graph.SetPlotting(false);
  TAxis& x = graph.XAxis();
  x.SetLogScale(s.Kind == 1);
  x.SetShowAsTime(s.Kind == 2);
  if (s.Kind == 1) x.SetLogCycleDivisions(std::uint16_t(s.Divisions));
  x.SetMax(s.Max);
  x.SetMin(s.Min);
  x.SetAutoLabelDecimals(s.AutoDecimals);
  x.SetLabelDecimals(s.Decimals);
  graph.YAxis().SetMin(-1);
  graph.YAxis().SetMax(1);
  QFont font = graph.Appearance().LabelFont();
  font.setPixelSize(s.FontSize);
  graph.Appearance().SetLabelFont(font);
  graph.Legend().Setvisible(s.Legend);
  TSeries& points = graph.Series(1);
  points.SetMaxPoints(0);
  points.SetPointShape(TPointShape(s.Shape));
  points.SetPointSize(std::uint16_t(s.PointSize));
  points.SetShowPoints(true);
  for (int i = 0; i <= 60; ++i) {
    const double t = i / 60.0;
    const double at = s.Kind == 1 ? s.Min * std::pow(s.Max / s.Min, t) : s.Min + (s.Max - s.Min) * t;
    points.AddPoint(at, std::sin(7 * t));
  }
  graph.SetPlotting(true);
}

TEST(GraphSweep, EverySettingDrawsLabelsThatReadBackApartAndWithinTheGraph) {
  const testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  std::mt19937 random(1789);
  const QRgb outside = qRgb(255, 0, 255);
  for (int sample = 0; sample < 120; ++sample) {
    const TSettings s = Draw(random);
    SCOPED_TRACE(s.Name());
    TPlotGraph graph;
    Configure(graph, s);
    TAxis& x = graph.XAxis();
    if (!graph.Model().UpdateScales(true).Valid) continue;  // the graph says it cannot draw
    const TScaleDiv div = graph.Model().DivideScale(x);

    // Every label reads back as the value it stands for, to its last digit shown.
    for (const TScaleTick& t : div.Ticks) {
      if (!t.Labelled) continue;
      const QString text = x.LabelText(t.Value, t.Decimals);
      if (s.Kind != 2) {
        const std::optional<double> read = TryStrToFloat(text);
        ASSERT_TRUE(read) << text.toStdString();
        if (text.contains(QLatin1Char('E'))) {
          EXPECT_NEAR(*read, t.Value, 0.051 * std::abs(t.Value)) << text.toStdString();
        } else {
          const qsizetype comma = text.indexOf(QLatin1Char(','));
          const int shown = comma < 0 ? 0 : int(text.size() - comma - 1);
          // A value a thousandth of the range from zero is written as zero on a linear axis.
          const double allowed = std::max(0.5 * std::pow(10.0, -shown),
                                          s.Kind == 0 ? 0.001 * (x.Max() - x.Min()) : 0.0);
          EXPECT_LE(std::abs(*read - t.Value), allowed * 1.0001) << text.toStdString();
        }
      }
    }

    // The texts written, as a vector device receives them: no two labels of an axis overlap.
    testing::TPrintJob job;
    {
      testing::TRecordingPrinter device(s.Size, job);
      QPainter* painter = device.BeginDoc();
      graph.DrawToDevice(*painter, s.Size.width(), s.Size.height());
      device.EndDoc();
    }
    ASSERT_EQ(job.Pages.size(), 1u);
    std::vector<QRectF> labels;
    QStringList written;
    for (const testing::TPrintedText& text : job.Pages[0].Texts) {
      const QFontMetricsF measure(graph.Appearance().LabelFont());
      const QRectF box(text.At.x(), text.At.y() - measure.ascent(),
                       measure.horizontalAdvance(text.Text), measure.height());
      // The labels along the X axis: written under the plot area, the titles aside.
      if (text.Text != x.Title() && text.Text != graph.Appearance().GraphTitle() &&
          box.top() >= graph.height() - graph.Dimensions().BottomMargin())
      {
        labels.push_back(box);
        written << text.Text;
      }
    }
    // And those of the Y axis: written left of the plot area, one above the other.
    std::vector<QRectF> yLabels;
    for (const testing::TPrintedText& text : job.Pages[0].Texts) {
      const QFontMetricsF measure(graph.Appearance().LabelFont());
      const QRectF box(text.At.x(), text.At.y() - measure.ascent(),
                       measure.horizontalAdvance(text.Text), measure.height());
      if (text.Text != graph.YAxis().Title() && text.Text != graph.Appearance().GraphTitle() &&
          box.right() <= graph.Dimensions().LeftMargin() &&
          box.top() < graph.height() - graph.Dimensions().BottomMargin())
        yLabels.push_back(box);
    }
    for (std::size_t i = 0; i < yLabels.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(yLabels[i].adjusted(0, 1, 0, -1).intersects(yLabels[j]))
            << yLabels[i].top() << " and " << yLabels[j].top();
    for (std::size_t i = 0; i < labels.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (std::abs(labels[i].top() - labels[j].top()) < 1) {  // one row of labels
          EXPECT_FALSE(labels[i].adjusted(1, 0, -1, 0).intersects(labels[j]))
              << written[int(i)].toStdString() << " at " << labels[i].left() << " and "
              << written[int(j)].toStdString() << " at " << labels[j].left();
        }

    // Nothing is drawn beyond the graph's own width and height.
    QImage canvas(s.Size + QSize(40, 40), QImage::Format_RGB32);
    canvas.fill(outside);
    {
      QPainter painter(&canvas);
      graph.DrawGraph(painter, &canvas, s.Size.width(), s.Size.height(), false);
    }
    int strayed = 0;
    for (int py = 0; py < canvas.height(); ++py)
      for (int px = 0; px < canvas.width(); ++px)
        if ((px >= s.Size.width() || py >= s.Size.height()) && canvas.pixel(px, py) != outside)
          ++strayed;
    EXPECT_EQ(strayed, 0);
    if (strayed && qEnvironmentVariableIsSet("SWEEP_DUMP"))
      canvas.save(QStringLiteral("/tmp/stray%1.png").arg(sample));

    // The shortcuts change no pixel.
    QImage shortcuts(s.Size, QImage::Format_RGB32), walked(s.Size, QImage::Format_RGB32);
    graph.DrawToBitmap(shortcuts);
    graph.SetDrawingShortcuts(false);
    graph.DrawToBitmap(walked);
    EXPECT_EQ(shortcuts, walked);
  }
}

}  // namespace
}  // namespace halvora
