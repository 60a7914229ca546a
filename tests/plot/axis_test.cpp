/*
 * Tests the axis model and its scale engines. Cases cover how a step is chosen from the range, how
 * automatic sizing rounds a data range out to whole steps, log-table values or decades, and how
 * setters switch automatic modes off and raise range events. They also cover how ticks and labels
 * come out for linear, logarithmic and date axes. Ticks come from the scale engine for the axis,
 * as a paint would take them. Labels are checked under a comma decimal separator set by a guard,
 * so they read the same on any locale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/errors.h"
#include "platform/format.h"
#include "plot/model/date_units.h"
#include "plot/model/graph_model.h"
#include "plot/model/scale_engine.h"
#include "support/guards.h"

namespace halvora {
namespace {

using testing::TDecimalSeparatorGuard;

// The ticks of the axis as a paint would take them, without the changes a paint stores.
TScaleDiv Ticks(const TAxis& axis) {
  return ScaleEngineFor(axis).Divide(axis, axis.StepSize());
}

TEST(Axis, GetStepAimsForTheLeastNumberOfSteps) {
  TGraphModel graph;
  TAxis& axis = graph.XAxis();
  axis.SetMin(0);
  axis.SetMax(1);
  // 0 to 1 gives a step of 0.2 and 0 to 999 gives 100; a range whose max equals its min has no
  // step and throws.
  EXPECT_DOUBLE_EQ(axis.GetStep(), 0.2);
  axis.SetMax(999);
  EXPECT_DOUBLE_EQ(axis.GetStep(), 100);
  axis.SetMax(0);
  EXPECT_THROW(axis.GetStep(), EPlotError);
}

TEST(Axis, SetMinMaxRoundsTheDataRange) {
  struct {
    double DataMin, DataMax;
    double Min, Max, Step;
  } const cases[] = {
      {0, 1, -0.2, 1.2, 0.2}, {3, 3, 0, 3.5, 0.5},  // 3.6 rounded down to the step
      {0, 0, -1, 1, 0.2},     {100, 101, 99.8, 101.2, 0.2},
      {2, 10, 0, 11, 1},  // 2/10 < 0.25: down to 0
      {3, 10, 2, 11, 1},
  };
  // Only DataMin and DataMax are set, with auto stepping on. SetMinMax picks a step and, in these
  // cases, leaves about one step of margin each side: 0..1 becomes -0.2..1.2 and 100..101 becomes
  // 99.8..101.2. A zero-width 0..0 is widened to -1..1.
  for (const auto& c : cases) {
    TGraphModel graph;
    TAxis& axis = graph.YAxis();
    axis.SetAutoStepping(true);
    axis.DataMin = c.DataMin;
    axis.DataMax = c.DataMax;
    axis.SetMinMax();
    EXPECT_NEAR(axis.Min(), c.Min, 1e-12) << c.DataMin << ".." << c.DataMax;
    EXPECT_NEAR(axis.Max(), c.Max, 1e-12) << c.DataMin << ".." << c.DataMax;
    EXPECT_NEAR(axis.StepSize(), c.Step, 1e-12) << c.DataMin << ".." << c.DataMax;
  }
  // Reversed data bounds are not reordered: SetMinMax throws, and the exact message text is
  // checked.
  TGraphModel graph;
  graph.YAxis().DataMin = 2;
  graph.YAxis().DataMax = 1;
  try {
    graph.YAxis().SetMinMax();
    ADD_FAILURE();
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "Impossible: oMin > oMax in SetMinMax!");
  }
}

TEST(Axis, SettersSwitchAutomaticSizingAndSteppingOff) {
  TGraphModel graph;
  TAxis& axis = graph.XAxis();
  int rescales = 0;
  graph.RegisterListener(&rescales, [&](const TGraphEvent& event) {
    if (event.Change == TGraphChange::Range) ++rescales;
  });
  axis.SetAutoSizing(true);
  axis.SetMax(axis.Max());  // unchanged, and still switches AutoSizing off
  EXPECT_FALSE(axis.AutoSizing());
  // An unchanged value sends no Range event even though the flag changes; only the change to 5
  // raises the count.
  EXPECT_EQ(rescales, 0);
  axis.SetMax(5);
  EXPECT_EQ(rescales, 1);
  axis.SetAutoStepping(true);
  // SetStepSize also switches AutoStepping off, and a new step counts as a Range change too.
  axis.SetStepSize(0.5);
  EXPECT_FALSE(axis.AutoStepping());
  EXPECT_EQ(rescales, 2);
}

TEST(Axis, LogDivisionTables) {
  TGraphModel graph;
  TAxis& axis = graph.XAxis();
  // Pairs of requested and stored division counts: 3 becomes 2, 4 and 6 become 5, 8 becomes 7, and
  // 12 is held at 9.
  const std::pair<int, int> normalised[] = {{0, 0}, {1, 1}, {3, 2}, {4, 5},
                                            {6, 5}, {8, 7}, {9, 9}, {12, 9}};
  for (auto [requested, n] : normalised) {
    axis.SetLogCycleDivisions(requested);
    EXPECT_EQ(axis.LogCycleDivisions(), n) << requested;
    // For any stored count n, entry 0 of the table is 1 and entry n + 1 is 10, so each table spans
    // one decade.
    EXPECT_EQ(axis.LogDivision(0), 1);
    EXPECT_EQ(axis.LogDivision(n + 1), 10);
  }
}

TEST(Axis, LogTicksOfOneToAThousand) {
  const TDecimalSeparatorGuard comma(QLatin1Char(','));
  TGraphModel graph;
  TAxis& axis = graph.XAxis();
  axis.SetLogScale(true);
  axis.SetMin(1);
  axis.SetMax(1000);
  axis.SetLogCycleDivisions(2);
  // With two divisions per decade the table is 1, 2, 5, so 1..1000 gives three ticks per decade
  // plus the closing 1000: ten ticks, each of them labelled.
  const TScaleDiv div = Ticks(axis);
  std::vector<double> ticks;
  QStringList labels;
  for (const TScaleTick& t : div.Ticks) {
    ticks.push_back(t.Value);
    if (t.Labelled) labels << axis.LabelText(t.Value, t.Decimals);
  }
  const std::vector<double> expected = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  ASSERT_EQ(ticks.size(), expected.size());
  // Tick values are compared within 1e-9 rather than exactly, leaving room for rounding in how
  // they are produced.
  for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], expected[i], 1e-9);
  EXPECT_EQ(labels, QStringList({"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}));
}

TEST(Axis, EachLogLabelReadsBackAsTheValueItStandsFor) {
  // Every decade keeps its own decimals: 0,02 beside 20 is not "0".
  const TDecimalSeparatorGuard comma(QLatin1Char(','));
  const double ranges[][2] = {{1e-6, 1e-3}, {0.02, 20}, {0.5, 50}, {1e-3, 1e3},
                              {0.1, 1e6},   {3e-5, 7e-2}, {1, 1e6}};
  for (const auto& range : ranges) {
    for (const int divisions : {2, 5, 9}) {
      TGraphModel graph;
      TAxis& axis = graph.XAxis();
      axis.SetLogScale(true);
      axis.SetMin(range[0]);
      axis.SetMax(range[1]);
      axis.SetLogCycleDivisions(std::uint16_t(divisions));
      const TScaleDiv div = Ticks(axis);
      ASSERT_FALSE(div.Ticks.empty());
      for (const TScaleTick& t : div.Ticks) {
        if (!t.Labelled) continue;
        const QString text = axis.LabelText(t.Value, t.Decimals);
        SCOPED_TRACE(text.toStdString() + " for " + std::to_string(t.Value) + ", " +
                     std::to_string(divisions) + " divisions");
        const std::optional<double> read = TryStrToFloat(text);
        ASSERT_TRUE(read);
        // Within half the last digit shown, and never a zero for a value that is none.
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        const int shown = text.contains(QLatin1Char('E')) || comma < 0
                              ? 0
                              : int(text.size() - comma - 1);
        if (!text.contains(QLatin1Char('E'))) {
          // Exponent labels skip this absolute check because their decimals belong to the
          // mantissa.
          EXPECT_LE(std::abs(*read - t.Value), 0.5 * std::pow(10.0, -shown) * 1.0001);
        }
        EXPECT_GT(*read, 0);
        // The relative check applies to every label, exponent forms included, and holds each
        // within 2% of its tick whatever its magnitude.
        EXPECT_NEAR(*read / t.Value, 1, 0.02);
      }
    }
  }
}

TEST(ScaleEngines, LogRangesEitherSideOfTheirThresholds) {
  // Below a factor of 4 the range is linear; from 4, the division table around the data (the
  // table of two divisions: 1, 2, 5, 10); from 30, whole decades.
  const struct {
    double DataMin, DataMax;
    bool Linear;
    double Min, Max;
  } cases[] = {
      {3, 11.9, true, 2, 12},     {3, 12, false, 2, 20},   {3, 12.1, false, 2, 20},
      {3, 89.9, false, 2, 100},   {3, 90, false, 1, 100},  {3, 91, false, 1, 100},
      {0.3, 8.97, false, 0.2, 10}, {0.3, 9, false, 0.1, 10}, {20, 700, false, 10, 1000},
  };
  const TLogScaleEngine engine;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.DataMin) + ".." + std::to_string(c.DataMax));
    TScaleRequest request;
    request.DataMin = c.DataMin;
    request.DataMax = c.DataMax;
    request.Step = 1;
    const std::optional<TScaleRange> range = engine.AutoScale(request);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->LinearTicks, c.Linear);
    EXPECT_NEAR(range->Min, c.Min, 1e-12);
    EXPECT_NEAR(range->Max, c.Max, 1e-12);
  }
  TScaleRequest none;
  none.DataMin = 0;
  EXPECT_FALSE(engine.AutoScale(none));  // no decade holds zero
}

TEST(ScaleEngines, LinearRangesRoundOutToTheirStep) {
  const TLinearScaleEngine engine;
  TScaleRequest request;
  request.AutoStepping = true;
  request.DataMin = 3;
  request.DataMax = 10;
  // 3..10 gets step 1 and one step of margin each side, 2..11, as on the axis.
  const TScaleRange range = *engine.AutoScale(request);
  EXPECT_DOUBLE_EQ(range.Min, 2);
  EXPECT_DOUBLE_EQ(range.Max, 11);
  EXPECT_DOUBLE_EQ(range.Step, 1);
  request.DataMin = 2;  // within a quarter of the range from zero: down to zero
  EXPECT_DOUBLE_EQ(engine.AutoScale(request)->Min, 0);
  // DataMin above DataMax throws from the engine itself, not only through the axis.
  request.DataMin = 11;
  EXPECT_THROW(engine.AutoScale(request), EPlotError);
}

TEST(Axis, LogAutoScaleByDecadesOrLinearlyForNarrowData) {
  TGraphModel graph;
  TAxis& axis = graph.YAxis();
  axis.SetLogScale(true);
  axis.SetAutoSizing(true);
  TSeries& s = graph.Series(1);
  s.AddPoint(1, 3);
  s.AddPoint(2, 700);
  axis.DataMin = 3;
  axis.DataMax = 700;
  // UpdateScale reports whether it rescaled; here it does, since all the data is above zero.
  EXPECT_TRUE(axis.UpdateScale());
  EXPECT_FALSE(axis.LinearTicks());
  EXPECT_DOUBLE_EQ(axis.Min(), 1);  // whole decades: the span is over 30
  EXPECT_DOUBLE_EQ(axis.Max(), 1000);
  axis.DataMin = 3;
  axis.DataMax = 40;  // a factor 13: table values around the data
  axis.UpdateScale();
  EXPECT_DOUBLE_EQ(axis.Min(), 2);
  EXPECT_DOUBLE_EQ(axis.Max(), 50);
  axis.DataMin = 2;
  axis.DataMax = 5;  // less than a factor 4: scaled and ticked linearly
  axis.UpdateScale();
  EXPECT_TRUE(axis.LinearTicks());
  EXPECT_LT(axis.Min(), 2);
  EXPECT_GT(axis.Max(), 5);
  const TScaleDiv div = Ticks(axis);
  ASSERT_GE(div.Ticks.size(), 2u);
  // In the linear case the ticks are spaced by the axis step, not by the log table.
  EXPECT_NEAR(div.Ticks[1].Value - div.Ticks[0].Value, axis.StepSize(), 1e-12);
  axis.DataMin = 0;  // data at or below zero: not autoscaled
  EXPECT_FALSE(axis.UpdateScale());
}

TEST(Axis, LabelsInFixedAndExponentNotation) {
  const TDecimalSeparatorGuard comma(QLatin1Char(','));
  TGraphModel graph;
  TAxis& axis = graph.XAxis();
  // With one fixed decimal, 12000 switches to exponent form while 5000 stays fixed. The form also
  // depends on the axis maximum: 0.0005 reads "0,0" under a maximum of 1 but "5,0E-4" under 0.002.
  axis.SetAutoLabelDecimals(false);
  axis.SetMax(20000);
  axis.SetLabelDecimals(1);
  EXPECT_EQ(axis.LabelText(12000), QStringLiteral("1,2E+4"));
  EXPECT_EQ(axis.LabelText(5000), QStringLiteral("5000,0"));
  axis.SetMax(1);
  EXPECT_EQ(axis.LabelText(0.0005), QStringLiteral("0,0"));  // counts as zero
  // -0.25 at one decimal rounds away from zero, to -0,3.
  EXPECT_EQ(axis.LabelText(-0.25), QStringLiteral("-0,3"));
  axis.SetMax(0.002);
  EXPECT_EQ(axis.LabelText(0.0005), QStringLiteral("5,0E-4"));
}

TEST(Axis, DateTicksArePromotedToFewerUnits) {
  TGraphModel graph;
  TAxis& axis = graph.XAxis();
  axis.SetShowAsTime(true);
  axis.SetDateTickType(dt_daily);
  axis.SetMin(45000);
  axis.SetMax(45200);
  // The scales are set first; Valid reports that they could be.
  ASSERT_TRUE(graph.UpdateScales(true).Valid);
  const TScaleDiv div = graph.DivideScale(axis);  // what a paint does before drawing the axis
  EXPECT_EQ(axis.DateTickType(), dt_weekly);      // 200 daily ticks are more than 50
  // Weeks start on Sunday: 45000 is Wednesday 15 March 2023, its week Sunday 12 March.
  EXPECT_EQ(DayOfWeek(DateOf(45000)), 4);
  // Promotion to weeks also moves Min back to the start of its week, 44997, three days before
  // 45000, and the ticks follow at seven-day steps.
  EXPECT_EQ(axis.Min(), 44997);
  ASSERT_GE(div.Ticks.size(), 2u);
  EXPECT_EQ(div.Ticks[0].Value, 44997);
  EXPECT_EQ(div.Ticks[1].Value, 45004);
  EXPECT_EQ(axis.LabelText(45004), QStringLiteral("19-mars"));
  // FloorToUnit and CeilToUnit snap a day value to a unit boundary. CeilToUnit leaves a value
  // already on a boundary as it is. Sub-day units work on fractions of a day: 47 minutes floor to
  // 30 for half-hours.
  EXPECT_EQ(FloorToUnit(45000.75, dt_monthly), DateValue(QDate(2023, 3, 1)));
  EXPECT_EQ(CeilToUnit(45000.75, dt_quarterly), DateValue(QDate(2023, 4, 1)));
  EXPECT_EQ(CeilToUnit(DateValue(QDate(2023, 4, 1)), dt_quarterly), DateValue(QDate(2023, 4, 1)));
  EXPECT_NEAR(FloorToUnit(45000.0 + 47.0 / 1440, dt_halfhourly), 45000.0 + 30.0 / 1440, 1e-9);
}

}  // namespace
}  // namespace halvora
