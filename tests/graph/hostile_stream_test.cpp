// Every value a stream can put into a graph, at its extremes: each is written into a stream with
// the writer's own items, loaded, then drawn at three sizes. Loading or drawing may refuse it
// with a plot error; nothing else may happen (no other exception, no hang, and under the
// sanitizers no undefined behaviour).

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "plot/graph/graph_renderer.h"
#include "plot/model/graph_stream.h"

namespace halvora {
namespace {

enum TSection { kAppearance, kDimensions, kXAxis, kYAxis, kY2Axis, kLegend, kSeries, kData, kMark };

struct THostile {
  TSection Section;
  int Tag;
  char Type;  // 'D' takes Float, 'I' Integer
  double Float = 0;
  std::int32_t Integer = 0;
};

// A graph of one series of three points and one mark; `hostile` is the last item of its section,
// the data section first asks for `fit`.
QByteArray StreamWith(const THostile& hostile, std::uint8_t fit) {
  QByteArray s;
  typed::WriteString(s, QStringLiteral("plgr03.01"));
  TPlotWriter w(s);
  auto end = [&](TSection section) {
    if (section != hostile.Section) {
      w.WriteEndOfSection();
      return;
    }
    if (hostile.Type == 'D')
      w.WriteFloatItem(hostile.Tag, QString(), hostile.Float);
    else
      w.WriteIntegerItem(hostile.Tag, QString(), hostile.Integer);
    w.WriteEndOfSection();
  };
  for (TSection section : {kAppearance, kDimensions, kXAxis, kYAxis, kY2Axis, kLegend}) {
    // Axes sized from the data, so that data values reach the scaling too.
    if (section >= kXAxis && section <= kY2Axis) w.WriteBooleanItem(18, QString(), true);
    end(section);
  }
  typed::WriteString(s, QStringLiteral("I"));
  typed::WriteInteger(s, 1);
  typed::WriteString(s, QStringLiteral("I"));
  typed::WriteInteger(s, 1);
  w.WriteIntegerItem(14, QString(), bmAllSigmas);
  w.WriteIntegerItem(18, QString(), leNameLineAndSymbol);
  end(kSeries);
  w.WriteIntegerItem(6, QString(), fit);
  end(kData);
  w.WritePointsHeader(3);
  for (double x : {1.0, 2.0, 3.0}) w.WritePoint(x, x * x);
  w.WriteIntegerItem(8, QString(), mkSquare);
  end(kMark);
  s.append(QByteArray(4, '\0'));
  return s;
}

template <typename Object>
void AddItems(std::vector<THostile>& cases, TSection section, const TStreamTable<Object>& items) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double doubles[] = {std::nan(""), inf, -inf, 1e308, -1e308, 5e-324, -5e-324, 0};
  const std::int32_t integers[] = {std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max(), -1, 0, 65536};
  for (const TStreamItem<Object>& item : items) {
    if (item.Type == 'D')
      for (double v : doubles) cases.push_back({section, item.Tag, 'D', v, 0});
    if (item.Type == 'I')
      for (std::int32_t v : integers) cases.push_back({section, item.Tag, 'I', 0, v});
  }
}

void Draw(TGraphModel& graph, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  TGraphRenderer renderer(graph);
  try {
    renderer.Draw(painter, &image, width, height, false);
  } catch (const EPlotError&) {
  }
}

TEST(HostileStream, EveryExtremeValueLoadsOrIsRefusedAndDraws) {
  std::vector<THostile> cases;
  AddItems(cases, kAppearance, AppearanceItems());
  AddItems(cases, kDimensions, DimensionsItems());
  for (TSection axis : {kXAxis, kYAxis, kY2Axis}) AddItems(cases, axis, AxisItems());
  AddItems(cases, kLegend, LegendItems());
  AddItems(cases, kSeries, SeriesItems());
  AddItems(cases, kData, TDataSeries::StreamItems());
  AddItems(cases, kMark, MarkItems());
  int loaded = 0, refused = 0;
  for (const THostile& c : cases) {
    for (std::uint8_t fit : {rtSpline, rtLocalWeighted, rtRunningAverage}) {
      TGraphModel graph;
      try {
        LoadFromStream(graph, StreamWith(c, fit));
      } catch (const EPlotError&) {
        ++refused;
        continue;
      }
      ++loaded;
      for (QSize size : {QSize(3, 2), QSize(200, 150), QSize(640, 480)})
        Draw(graph, size.width(), size.height());
    }
  }
  EXPECT_GT(loaded, 1000);
  EXPECT_GT(refused, 0);  // the non-finite axis values
}

TEST(HostileStream, CountsWithoutDataAndAbsurdSeriesCounts) {
  for (std::int32_t count : {1, 5, 70000}) {
    QByteArray s;
    typed::WriteString(s, QStringLiteral("plgr03.01"));
    TPlotWriter w(s);
    for (int k = 0; k < 6; ++k) w.WriteEndOfSection();
    typed::WriteString(s, QStringLiteral("I"));
    typed::WriteInteger(s, count);
    typed::WriteString(s, QStringLiteral("I"));
    typed::WriteInteger(s, 0);
    s.append(QByteArray(count == 70000 ? 4 * count : 4, '\0'));  // bytes, but no records
    TGraphModel graph;
    EXPECT_THROW(LoadFromStream(graph, s), EPlotError) << count;
  }
}

TEST(HostileStream, PointsAtTheExtremesOfTheDoubles) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double values[] = {std::nan(""), inf, -inf, 1e308, -1e308, 5e-324, 0, 1e-300};
  for (double v : values) {
    TGraphModel graph;
    graph.XAxis().SetAutoSizing(true);
    graph.YAxis().SetAutoSizing(true);
    TSeries& s = graph.Series(1);
    s.SetRegressionType(rtSpline);
    s.AddPoint(0, 1);
    s.AddPoint(v, v);
    s.AddPoint(2, -v);
    QByteArray stream;
    SaveToStream(graph, stream, true);
    TGraphModel read;
    LoadFromStream(read, stream);
    for (QSize size : {QSize(3, 2), QSize(640, 480)}) Draw(read, size.width(), size.height());
  }
}

}  // namespace
}  // namespace halvora
