/*
 * Sets each stored property of a graph model to a value other than its default: appearance,
 * dimensions, the three axes, the legend, three series with points, and marks. Several values sit
 * at the edges of their fields, among them a 300-character title, a negative subnormal X, 1e300, a
 * large negative label offset and non-ASCII text, so a stream round-trip exercises them.
 */
#pragma once

// A graph with something other than its defaults in every property the stream carries, built
// the same way by the test that compares its stream with the stored one.

#include <cmath>

#include "plot/model/graph_model.h"

namespace halvora::testing {

inline void DecorateEverything(TGraphModel& g) {
  TAppearance& a = g.Appearance();
  a.SetAllowDuplicates(true);
  a.SetAxesColor(RGB(1, 2, 3));
  a.SetBackgroundColor(RGB(250, 250, 200));
  a.SetMarginColor(RGB(200, 220, 240));
  a.SetPrintBkgndColor(true);
  a.SetGridColor(RGB(10, 20, 30));
  a.SetGridStyle(psDashDot);
  a.SetShowGraphLabels(false);
  a.SetPlotOffGraph(true);
  a.SetShowMarks(true);
  a.SetShowTicks(false);
  a.SetGraphTitle(QStringLiteral("Évolution du strontium"));
  a.SetMaxSteps(30);
  a.SetMinSteps(7);
  QFont title(QStringLiteral("Times New Roman"));
  title.setPointSize(12);
  title.setItalic(true);
  a.SetTitleFont(title);
  QFont caption(QStringLiteral("Arial"));
  caption.setPixelSize(14);
  caption.setBold(true);
  caption.setUnderline(true);
  a.SetCaptionFont(caption);
  QFont label(QStringLiteral("Courier New"));
  label.setPointSize(8);
  label.setStrikeOut(true);
  a.SetLabelFont(label);
  a.SetCrossAtZero(false);
  a.SetCrossColor(colors::Blue);
  a.SetCrosslength(9);
  a.SetPrintLineStyle(false);

  TDimensions& d = g.Dimensions();
  d.SetLeftMargin(55);
  d.SetRightMargin(21);
  d.SetTopMargin(33);
  d.SetBottomMargin(44);
  d.SetTickLength(6);
  d.SetXAxisTitleOffset(-3);
  d.SetYAxisTitleOffset(5);
  d.SetXAxisLabelOffset(300);
  d.SetYAxisLabelOffset(-40000);
  d.SetGraphTitleOffset(8);
  d.SetPrintScalePct(70);
  d.SetPrintXOffsetPct(11);
  d.SetPrintYOffsetPct(12);

  TAxis& x = g.XAxis();
  x.SetTitle(QStringLiteral("temps (Ma)"));
  x.SetLabelDecimals(3);
  x.SetAutoLabelDecimals(false);
  x.SetMin(0.5);
  x.SetMax(4500);
  x.SetStepSize(500);
  x.SetMinScaleLength(2.25);
  x.SetDateTimeFormat(QStringLiteral("yyyy"));
  x.SetDateTickType(dt_quarterly);
  x.SetReversed(true);
  x.SetOffsetType(ao_absolute);
  x.SetOffset(-1e-7);
  x.SetGridlines(false);
  // AutoStepping is set after SetStepSize, and AutoSizing after SetMax below, because those
  // setters switch the automatic modes off; in the other order they would be stored as false.
  x.SetAutoStepping(true);
  TAxis& y = g.YAxis();
  y.SetLogScale(true);
  y.SetLogCycleDivisions(7);
  y.SetMin(1);
  y.SetMax(1000);
  y.SetAutoSizing(true);
  y.SetShowAsTime(true);
  y.SetShowAxis(false);
  TAxis& y2 = g.YAxis_Second();
  y2.SetTitle(QString(300, QLatin1Char('w')));  // a long string
  y2.SetShowAxis(true);
  y2.SetOffsetType(ao_percentage);
  y2.SetOffset(40);
  // -123456789.125 is exactly representable as a double, so a stored copy can be compared bit for
  // bit.
  y2.SetMin(-123456789.125);
  y2.SetMax(6.02214076e23);

  TLegend& l = g.Legend();
  l.Setvisible(true);
  l.Setcolor(RGB(7, 8, 9));
  l.SetborderStyle(bsSingle);
  l.SetLayout(lsDown);
  l.Settop(-5);
  l.Setleft(77);
  l.Setwidth(240);
  l.Setheight(60);
  QFont legend(QStringLiteral("Liberation Sans"));
  legend.setPointSize(11);
  l.Setfont(legend);
  l.SetSymbolSpace(25);
  l.SetXMargin(3);
  l.SetYMargin(4);

  // Series 4 switches its drawing flags off and sets each import field the series holds, then gets
  // 50 points with small Y.
  TSeries& s = g.Series(4);
  s.SetActive(false);
  s.SetShowLine(false);
  s.SetShowPoints(false);
  s.SetFillPoints(false);
  s.SetLineColor(RGB(1, 2, 3));
  s.SetPointColor(RGB(4, 5, 6));
  s.SetBoundColor(RGB(7, 8, 9));
  s.SetPointShape(pt_Steps);
  s.SetLineStyle(psDashDotDot);
  s.SetPointSize(5);
  s.SetUpperBound(2.5);
  s.SetLowerBound(-2.5);
  s.SetBoundsMode(3);
  s.SetBoundLineMode(psDot);
  s.SetRegressionLineColor(RGB(90, 91, 92));
  s.SetRegressionLineStyle(psDash);
  s.SetShowInLegend(3);
  s.SetSeriesName(QStringLiteral("manteau"));
  s.SetNumericalTolerance(0.01);
  s.SetRegressionType(2);
  s.SetRegressionControlValue1(250);
  s.SetRegressionControlValue2(0.125);
  s.DataSource = 2;
  s.DatasourceInfo = QStringLiteral("mesures.txt");
  s.DivideTextByWidth = true;
  s.FileHasHeaders = 3;
  s.TextSeparators = QStringLiteral(";,");
  s.TextMarkers = QStringLiteral("\"");
  s.XDataColumn = QStringLiteral("âge");
  s.YDataColumn = QStringLiteral("(col 4)");
  s.RowSamplingFrequency = 5;
  s.ColumnWidth = 12;
  s.RowChoiceMode = 1;
  s.RowChoiceValue1 = 0.25;
  s.RowChoiceValue2 = 1e300;
  s.XFormat = 1;
  s.YFormat = 2;
  for (int i = 0; i < 50; ++i) s.AddPoint(i * 0.37, std::sqrt(i + 1.0) * 1e-3);
  TSeries& b = g.Series(9);
  b.SetAxis(&g.YAxis_Second());
  // AutoZero is set before the points are added, so the zero follows them as they arrive.
  b.SetAutoZero(true);
  b.AddPoint(1, 5);
  b.AddPoint(2, -3);
  // -1e-310 is a negative subnormal X, and it goes before the other two points in X order.
  b.AddPoint(-1e-310, 0.1);
  TSeries& c = g.Series(12);
  // Series 12 has an explicit zero of 0.5, with AutoZero left off.
  c.SetZeroValue(0.5);
  c.AddPoint(3, 4);

  // Three marks, one with a negative first argument and one with empty text, so the mark fields
  // differ from one another.
  g.SetMark(5, RGB(200, 0, 0), 1, 2, 3, 4, QStringLiteral("événement"), 3, 1);
  g.SetMark(2, colors::Blue, 10, 0, 0, 0, QStringLiteral("a"), 0, 0);
  g.SetMark(-7, colors::Green, -1.5, 2.75, 6, 0, QString(), 2, 0);
}

}  // namespace halvora::testing
