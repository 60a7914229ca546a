/*
 * Checks how the TAppearance and TDimensions setters accept, reject or clamp values, and the
 * defaults of a new TPlotGraph. It also checks that the appearance's duplicate setting reaches
 * every series at once.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "plot/graph/plot_graph.h"

namespace halvora {
namespace {

TEST(Settings, StepLimitsPrintPercentagesAndTicks) {
  TPlotGraph graph;
  TAppearance& a = graph.Appearance();
  a.SetMinSteps(19);
  EXPECT_EQ(a.MinSteps(), 19);
  a.SetMinSteps(20);  // 50 / 2.5 = 20 is not above 20
  EXPECT_EQ(a.MinSteps(), 19);
  // A rejected value leaves the previous one in place rather than being clamped: 20 and 0 both
  // keep 19, 12 keeps 50 and 91 keeps 13.
  a.SetMinSteps(0);
  EXPECT_EQ(a.MinSteps(), 19);
  a.SetMinSteps(5);
  a.SetMaxSteps(12);
  EXPECT_EQ(a.MaxSteps(), 50);
  a.SetMaxSteps(13);
  EXPECT_EQ(a.MaxSteps(), 13);
  a.SetMaxSteps(91);
  EXPECT_EQ(a.MaxSteps(), 13);

  TDimensions& d = graph.Dimensions();
  // Print percentages are clamped instead: 10 becomes 20, while 150 and 120 become 100.
  d.SetPrintScalePct(10);
  EXPECT_EQ(d.PrintScalePct(), 20);
  d.SetPrintScalePct(150);
  EXPECT_EQ(d.PrintScalePct(), 100);
  d.SetPrintXOffsetPct(120);
  EXPECT_EQ(d.PrintXOffsetPct(), 100);
  d.SetTickLength(0);
  EXPECT_FALSE(a.ShowTicks());
  // After a zero length has turned ticks off, setting a non-zero length leaves ShowTicks false.
  d.SetTickLength(4);
  EXPECT_FALSE(a.ShowTicks());
}

TEST(Settings, DefaultsAndDuplicatesPassedToEverySeries) {
  TPlotGraph graph;
  EXPECT_EQ(graph.Appearance().ErrorCaption(), QStringLiteral("MAX/MIN VALUES INCONSISTENT"));
  EXPECT_EQ(graph.Appearance().GraphTitle(), QStringLiteral("PlotGraph 3.01"));
  EXPECT_EQ(graph.Appearance().GridColor(), colors::Silver);
  EXPECT_EQ(graph.Dimensions().LeftMargin(), 40);
  EXPECT_EQ(graph.Legend().width(), 180);
  EXPECT_EQ(graph.XAxis().Title(), QStringLiteral("X axis"));
  EXPECT_FALSE(graph.YAxis_Second().ShowAxis());
  EXPECT_TRUE(graph.YAxis_Second().Reversed());
  EXPECT_EQ(graph.YAxis_Second().OffsetType(), ao_Maximum);

  TSeries& s = graph.Series(1);
  s.SetDuplicatesAllowed(true);
  s.AddPoint(1, 1);
  s.AddPoint(1, 2);
  int paints = 0;
  graph.SetPlotting(false);
  graph.OnPaintEnd = [&](TPlotGraph*, QPainter&) { ++paints; };
  // Turning duplicates off in the appearance at once drops series 1's second point at x = 1, and
  // the setting reaches series 2 as well.
  graph.Appearance().SetAllowDuplicates(false);
  EXPECT_EQ(s.Count(), 1);
  EXPECT_FALSE(graph.Series(2).DuplicatesAllowed());
  EXPECT_EQ(paints, 0);  // painted at once, though with Plotting off not to its end
}

}  // namespace
}  // namespace halvora
